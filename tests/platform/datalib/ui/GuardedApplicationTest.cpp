// The guard at the event boundary (the test program runs under the program's application
// object): an error escaping an event's delivery is logged and shown in the library's error
// box from the event loop right after, the event counts as not handled, and the program, a
// modal dialog's loop and the failing timer go on. Boxes are scripted and read back.

#include "platform/base/DbTypes.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/ui/GuardedApplication.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ProgramLog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vemak;
using datalib::GuardedApplication;

namespace {

constexpr int kErrorBoxFlags = os::MbCritical | os::MbRightAlign | os::MbRtlReading;
const QString kErrorBoxTitle = QStringLiteral("خطا");

// Runs the event loop until `done` or five seconds have passed.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QTest::qWait(5);
    return done();
}

// A widget whose handlers fail as the caller says.
class Failing : public QWidget {
public:
    std::function<void()> onKey;
    std::function<void()> onClose;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (onKey)
            onKey();
        QWidget::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        if (onClose)
            onClose();
        QWidget::closeEvent(event);
    }
};

bool anyLineHas(const QStringList &lines, const QString &text)
{
    for (const QString &line : lines)
        if (line.contains(text))
            return true;
    return false;
}

class GuardedApplicationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // No box of a test left for the next one.
        QCoreApplication::processEvents();
    }
    os::ScriptedMessageBoxes boxes;
    os::RecordedLog log;
};

}  // namespace

TEST_F(GuardedApplicationTest, TheTestProgramRunsUnderTheProgramsApplicationObject)
{
    EXPECT_NE(dynamic_cast<GuardedApplication *>(QCoreApplication::instance()), nullptr);
}

// A label's "&" shortcut draws no line under its letter (under a Persian letter it read as a
// stray underscore): the label looks as the same text without the "&" does; Alt with the
// letter still takes the user to the label's box.
TEST_F(GuardedApplicationTest, ShortcutLettersAreNotUnderlinedAndStillWork)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    auto *marked = new QLabel(QStringLiteral("&رمز ورود"), &window);
    auto *plain = new QLabel(QStringLiteral("رمز ورود"), &window);
    auto *box = new QLineEdit(&window);
    marked->setBuddy(box);
    for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(marked), static_cast<QWidget *>(plain),
                       static_cast<QWidget *>(box)})
        layout->addWidget(w);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(marked->size(), plain->size());
    EXPECT_EQ(marked->grab().toImage(), plain->grab().toImage()) << "the shortcut's letter is underlined";

    first->setFocus();
    QTest::sendKeyEvent(QTest::Click, first, Qt::Key(0x0631), QStringLiteral("ر"), Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), box);
}

TEST_F(GuardedApplicationTest, AnExceptionThatIsNoDbErrorShowsItsTextAndIsLogged)
{
    Failing w;
    w.onKey = [] { throw std::runtime_error("index out of range"); };
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    key.accept();
    EXPECT_FALSE(QCoreApplication::sendEvent(&w, &key));
    EXPECT_FALSE(key.isAccepted());
    // Logged at once; the box opens from the loop, not inside the failed delivery.
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines().first(),
              GuardedApplication::logLineOf(QStringLiteral("index out of range"), QEvent::KeyPress, "QWidget", {}));
    EXPECT_TRUE(log.lines().first().contains(QStringLiteral("KeyPress")));
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("index out of range"));
    EXPECT_EQ(boxes.shown().first().flags, kErrorBoxFlags);
    EXPECT_EQ(boxes.shown().first().title, kErrorBoxTitle);
    EXPECT_FALSE(boxes.shown().first().systemBox);
}

TEST_F(GuardedApplicationTest, ADbErrorShowsItsMessageAsItIsAndAnUnknownErrorIsNamed)
{
    const QString message = QStringLiteral("ارتباط با سرور قطع شد");
    QPushButton button(QStringLiteral("ثبت"));
    button.setObjectName(QStringLiteral("cmdSave"));
    QObject::connect(&button, &QPushButton::clicked, [message] { throw DbError(message, 11); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.texts(), QStringList{message});
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().contains(message));
    EXPECT_TRUE(log.lines().first().contains(QStringLiteral("QPushButton «cmdSave»")));

    // The button still answers a click.
    boxes.clear();
    int clicks = 0;
    QObject::disconnect(&button, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    QObject::connect(&button, &QPushButton::clicked, [] { throw 42; });
    QTest::mouseClick(&button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{GuardedApplication::unknownErrorText()});
}

// A fault of the program's own configuration reads in Persian; its technical words are in the
// log alone.
TEST_F(GuardedApplicationTest, AConfigurationErrorIsToldInPersianAndItsWordsAreLogged)
{
    const QString technical = QStringLiteral("a data view without a table, view or statement");
    QPushButton button(QStringLiteral("بازخواني"));
    button.setObjectName(QStringLiteral("cmdRefresh"));
    QObject::connect(&button, &QPushButton::clicked, [technical] { throw datalib::ConfigurationError(technical); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{datalib::configurationErrorNotice()});
    EXPECT_FALSE(boxes.texts().join(QString()).contains(QStringLiteral("view")));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines().first(),
              GuardedApplication::logLineOf(technical, QEvent::MouseButtonRelease, "QPushButton", QStringLiteral("cmdRefresh")));
}

TEST_F(GuardedApplicationTest, AConnectionsPasswordIsMaskedInTheBoxAndTheLog)
{
    QObject target;
    QTimer::singleShot(0, &target, [] { throw DbError(QStringLiteral("cannot open Server=x;UID=sa;PWD=Zq-77;")); });
    ASSERT_TRUE(waitFor([&] { return !boxes.shown().isEmpty(); }));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("cannot open Server=x;UID=sa;PWD=****;")});
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_FALSE(log.lines().first().contains(QStringLiteral("Zq-77")));
}

TEST_F(GuardedApplicationTest, AFailingTimerKeepsTickingAndIsShownAgainOnceItsBoxIsClosed)
{
    QTimer timer;
    timer.setInterval(5);
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] {
        ++ticks;
        throw DbError(QStringLiteral("تاريخ كاري خوانده نشد"));
    });
    timer.start();
    ASSERT_TRUE(waitFor([&] { return boxes.shown().size() >= 3; }));
    timer.stop();
    QCoreApplication::processEvents();
    // Every tick logged; a tick whose message was still waiting for its box adds no box.
    EXPECT_EQ(log.lines().size(), ticks);
    EXPECT_LE(boxes.shown().size(), ticks);
    EXPECT_TRUE(anyLineHas(log.lines(), QStringLiteral("Timer")));
}

TEST_F(GuardedApplicationTest, WhileItsBoxIsOpenFurtherErrorsAreLoggedAndOnlyANewMessageWaitsForTheNextBox)
{
    // A box that stays open a while, its loop running, as a user who has not yet read it.
    struct SlowBoxes final : os::MessageBoxHandler {
        os::MessageBoxHandler *previous = os::messageBoxHandler();
        QStringList texts;
        int open = 0;
        int mostOpen = 0;
        SlowBoxes() { os::setMessageBoxHandler(this); }
        ~SlowBoxes() override { os::setMessageBoxHandler(previous); }
        int show(const os::MessageRequest &request) override
        {
            texts << request.text;
            mostOpen = std::max(mostOpen, ++open);
            QTest::qWait(60);
            --open;
            return os::MbResultOk;
        }
    } slow;

    QTimer timer;
    timer.setInterval(5);
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] {
        ++ticks;
        // One other message among the repeated one.
        throw DbError(ticks == 4 ? QStringLiteral("second") : QStringLiteral("first"));
    });
    timer.start();
    ASSERT_TRUE(waitFor([&] { return slow.texts.size() >= 2; }));
    timer.stop();
    // Each error of the failing timer logged; the boxes one after the other, never one in another.
    EXPECT_EQ(slow.mostOpen, 1);
    EXPECT_EQ(slow.texts.mid(0, 2), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_GT(ticks, slow.texts.size());
    EXPECT_EQ(log.lines().size(), ticks);
    ASSERT_TRUE(waitFor([&] { return slow.open == 0; }));
}

TEST_F(GuardedApplicationTest, AnErrorInAModalDialogsHandlerLeavesTheDialogWorking)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *fails = new QPushButton(QStringLiteral("محاسبه"), &dialog);
    auto *ok = new QPushButton(QStringLiteral("تاييد"), &dialog);
    auto *edit = new QLineEdit(&dialog);
    layout->addWidget(edit);
    layout->addWidget(fails);
    layout->addWidget(ok);
    QObject::connect(fails, &QPushButton::clicked, [] { throw DbError(QStringLiteral("مانده كالا خوانده نشد")); });
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    QPointer<QWidget> ownerAtTheBox;
    struct OwnerBoxes final : os::MessageBoxHandler {
        os::MessageBoxHandler *previous = os::messageBoxHandler();
        std::function<void(const os::MessageRequest &)> seen;
        OwnerBoxes() { os::setMessageBoxHandler(this); }
        ~OwnerBoxes() override { os::setMessageBoxHandler(previous); }
        int show(const os::MessageRequest &request) override
        {
            seen(request);
            return os::MbResultOk;
        }
    } owner;
    QStringList shown;
    owner.seen = [&](const os::MessageRequest &request) {
        shown << request.text;
        ownerAtTheBox = QApplication::activeModalWidget();
    };

    bool stillOpenAfter = false;
    QTimer::singleShot(0, &dialog, [&] {
        QTest::mouseClick(fails, Qt::LeftButton);
        QTimer::singleShot(20, &dialog, [&] {
            stillOpenAfter = dialog.isVisible();
            QTest::keyClicks(edit, QStringLiteral("12"));
            QTest::mouseClick(ok, Qt::LeftButton);
        });
    });
    QTimer::singleShot(3000, &dialog, &QDialog::reject);  // a fault fails instead of hanging
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(stillOpenAfter);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("مانده كالا خوانده نشد")});
    EXPECT_EQ(ownerAtTheBox, &dialog);
}

TEST_F(GuardedApplicationTest, AMenuItemWhoseSlotFailsWorksAgainFromItsMenuAndItsShortcut)
{
    QMainWindow window;
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("عمليات"));
    QAction *item = menu->addAction(QStringLiteral("انتخاب وماك"));
    item->setShortcut(QKeySequence(Qt::Key_F5));
    int runs = 0;
    QObject::connect(item, &QAction::triggered, [&runs] {
        ++runs;
        throw DbError(QStringLiteral("فهرست وماك خوانده نشد"));
    });
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(runs, 1);
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(runs, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown().size(), 1);  // the two failures waited for one box
    boxes.clear();

    for (int round = 3; round <= 4; ++round) {
        SCOPED_TRACE(round);
        menu->popup(window.mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        EXPECT_EQ(runs, round);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("فهرست وماك خوانده نشد")});
        boxes.clear();
    }
    // The offscreen platform leaves the closed popup the active window; a desktop gives it back.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(log.lines().size(), 5);
}

TEST_F(GuardedApplicationTest, AWindowWhoseCloseFailsStaysOpen)
{
    Failing w;
    w.onClose = [] { throw DbError(QStringLiteral("ذخيره نشد")); };
    w.show();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ذخيره نشد")});
    w.onClose = nullptr;
    EXPECT_TRUE(w.close());
}

TEST_F(GuardedApplicationTest, AnErrorCaughtInsideTheHandlerNeverReachesTheGuard)
{
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] {
        try {
            throw DbError(QStringLiteral("caught"));
        } catch (const DbError &e) {
            os::messageBox(e.message(), os::MbExclamation, QStringLiteral("screen"));
        }
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("screen"));
    EXPECT_EQ(boxes.shown().first().flags, int(os::MbExclamation));
    EXPECT_TRUE(log.lines().isEmpty());
}

namespace {

bool hasArabicLetters(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF)
            return true;
    return false;
}

}  // namespace

// Qt's own dialogs speak Persian: the catalogue Debian ships is found where Qt keeps its
// translations, turns the program right to left, and gives the standard buttons, the print
// preview's tools and the file dialog their Persian texts. Without a catalogue nothing is
// installed and Qt's texts stay as they are.
TEST(QtTranslations, QtsOwnDialogsSpeakPersianRightToLeft)
{
    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_TRUE(datalib::installQtTranslations(QStringLiteral("/nonexistent/translations")).isEmpty());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    const QList<QTranslator *> installed = datalib::installQtTranslations();
    ASSERT_EQ(installed.size(), 1) << "qtbase_fa.qm is not in Qt's translations folder (qt6-translations-l10n)";
    QCoreApplication::processEvents();  // the language change
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    const struct {
        const char *context;
        const char *source;
    } texts[] = {
        {"QPlatformTheme", "Cancel"},        {"QPlatformTheme", "OK"},
        {"QPrintPreviewDialog", "Print"},    {"QPrintPreviewDialog", "Page setup"},
        {"QPrintPreviewDialog", "Fit width"}, {"QPrintPreviewDialog", "Next page"},
        {"QPrintDialog", "Print"},           {"QFileDialog", "Look in:"},
    };
    for (const auto &t : texts) {
        SCOPED_TRACE(std::string(t.context) + " / " + t.source);
        EXPECT_TRUE(hasArabicLetters(QCoreApplication::translate(t.context, t.source)))
            << QCoreApplication::translate(t.context, t.source).toStdString();
    }
    // A button box of the platform's standard buttons, as a dialog shows it.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_TRUE(hasArabicLetters(box.button(QDialogButtonBox::Cancel)->text()));

    for (QTranslator *t : installed) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    QGuiApplication::setLayoutDirection(before);
}
