// The Qt message boxes: real dialogs, offscreen, answered with the keyboard and the mouse
// as a user would, and the scripted door that every other test uses.

#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/QtMessageBoxes.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/FileSizeLimit.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ShownPath.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"
#include "support/gui/ClerksScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QGlyphRun>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace vemak;

namespace {

// Calls `act` on the modal box (a message box, an input box) once it is up. A box that never
// comes up, or is left open by `act`, is closed after a few seconds so a fault fails instead
// of hanging.
template <class Box>
void whenShown(std::function<void(Box *)> act)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    auto acted = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act, acted] {
        auto *box = qobject_cast<Box *>(QApplication::activeModalWidget());
        if (box && !*acted) {
            *acted = true;
            act(box);
        }
        if (clock->elapsed() > 5000) {
            if (box) {
                ADD_FAILURE() << "the message box was left open";
                box->done(0);
            } else if (!*acted) {
                ADD_FAILURE() << "no message box came up";
            }
        }
        if ((*acted && !QApplication::activeModalWidget()) || clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
        }
    });
    timer->start(5);
}

void whenBoxShown(std::function<void(QMessageBox *)> act)
{
    whenShown<QMessageBox>(std::move(act));
}

void pressKey(QWidget *window, int key)
{
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != window)
        target = window;
    QTest::keyClick(target, Qt::Key(key));
}

void clickButton(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// The buttons of a box in the order they are counted (first, second, third).
QList<QAbstractButton *> buttonsInOrder(QMessageBox *box)
{
    QList<QAbstractButton *> out;
    for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Abort,
                                          QMessageBox::Retry, QMessageBox::Ignore, QMessageBox::Cancel})
        if (QAbstractButton *button = box->button(b))
            out << button;
    return out;
}

// Shows a real box through the installed Qt handler; `act` answers it.
int showRealBox(int flags, std::function<void(QMessageBox *)> act, const QString &text = QStringLiteral("پيام"))
{
    datalib::QtMessageBoxes handler;
    whenBoxShown(std::move(act));
    return handler.show(os::MessageRequest{text, flags, QStringLiteral("سيستم وماک"), false});
}

}  // namespace

TEST(QtMessageBoxes, KeyboardAnswersFollowDefaultAndEscapeButtons)
{
    struct Case {
        int flags;
        int key;
        int expected;
        const char *what;
    };
    const Case cases[] = {
        {16 + 4 + 256, Qt::Key_Return, os::MbResultNo, "stop Yes/No, No default: Enter says No"},
        {32 + 4 + 256 + 1048576, Qt::Key_Return, os::MbResultNo, "question Yes/No, No default, right to left"},
        {16 + 4 + 256 + 524288, Qt::Key_Enter, os::MbResultNo, "keypad Enter as well"},
        {4, Qt::Key_Return, os::MbResultYes, "Yes/No: Enter says Yes"},
        {0, Qt::Key_Return, os::MbResultOk, "OK alone: Enter"},
        {0, Qt::Key_Escape, os::MbResultOk, "OK alone: Esc answers OK"},
        {16 + 524288, Qt::Key_Escape, os::MbResultOk, "stop OK right-aligned: Esc answers OK"},
        {256 + 1048576, Qt::Key_Return, os::MbResultOk, "OK alone, second default: falls back to OK"},
        {1, Qt::Key_Return, os::MbResultOk, "OK/Cancel: Enter says OK"},
        {1 + 256, Qt::Key_Return, os::MbResultCancel, "OK/Cancel, second default: Enter says Cancel"},
        {1 + 524288, Qt::Key_Escape, os::MbResultCancel, "OK/Cancel: Esc says Cancel"},
        {3, Qt::Key_Escape, os::MbResultCancel, "Yes/No/Cancel: Esc says Cancel"},
        {3 + 256, Qt::Key_Return, os::MbResultNo, "Yes/No/Cancel, second default"},
        {3 + 512, Qt::Key_Return, os::MbResultCancel, "Yes/No/Cancel, third default"},
        {5, Qt::Key_Return, os::MbResultRetry, "Retry/Cancel: Enter says Retry"},
        {5, Qt::Key_Escape, os::MbResultCancel, "Retry/Cancel: Esc says Cancel"},
        {2, Qt::Key_Return, os::MbResultAbort, "Abort/Retry/Ignore: Enter says Abort"},
        {2 + 512, Qt::Key_Return, os::MbResultIgnore, "Abort/Retry/Ignore, third default"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int result = showRealBox(c.flags, [&](QMessageBox *box) { pressKey(box, c.key); });
        EXPECT_EQ(result, c.expected);
    }
}

TEST(QtMessageBoxes, EscapeCannotDismissABoxThatMustBeAnswered)
{
    for (const int flags : {4, 16 + 4 + 256 + 524288, 2}) {
        SCOPED_TRACE(flags);
        bool stillOpenAfterEscape = false;
        bool stillOpenAfterClose = false;
        const int result = showRealBox(flags, [&](QMessageBox *box) {
            pressKey(box, Qt::Key_Escape);
            stillOpenAfterEscape = box->isVisible();
            box->close();  // the window's close button
            stillOpenAfterClose = box->isVisible();
            clickButton(buttonsInOrder(box).last());
        });
        EXPECT_TRUE(stillOpenAfterEscape);
        EXPECT_TRUE(stillOpenAfterClose);
        EXPECT_EQ(result, flags == 2 ? os::MbResultIgnore : os::MbResultNo);
    }
}

TEST(QtMessageBoxes, EveryButtonOfEverySetReturnsItsCode)
{
    struct Set {
        int flags;
        QList<int> codes;
        QStringList captions;
    };
    const Set sets[] = {
        {0, {1}, {QStringLiteral("تاييد")}},
        {1, {1, 2}, {QStringLiteral("تاييد"), QStringLiteral("انصراف")}},
        {2, {3, 4, 5}, {QStringLiteral("لغو"), QStringLiteral("تلاش مجدد"), QStringLiteral("صرفنظر")}},
        {3, {6, 7, 2}, {QStringLiteral("بله"), QStringLiteral("خير"), QStringLiteral("انصراف")}},
        {4, {6, 7}, {QStringLiteral("بله"), QStringLiteral("خير")}},
        {5, {4, 2}, {QStringLiteral("تلاش مجدد"), QStringLiteral("انصراف")}},
    };
    for (const Set &set : sets) {
        for (int i = 0; i < set.codes.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("flags %1, button %2").arg(set.flags).arg(i + 1).toStdString());
            QStringList captions;
            const int result = showRealBox(set.flags, [&](QMessageBox *box) {
                const QList<QAbstractButton *> buttons = buttonsInOrder(box);
                for (QAbstractButton *b : buttons)
                    captions << b->text();
                if (i < buttons.size())
                    clickButton(buttons[i]);
                else
                    box->done(0);
            });
            EXPECT_EQ(captions, set.captions);
            EXPECT_EQ(result, set.codes[i]);
        }
    }
}

TEST(QtMessageBoxes, AlignmentDirectionIconAndTitleFollowTheFlags)
{
    const QString persian = QStringLiteral("مبلغ <b>صفر</b> است");
    const QString latin = QStringLiteral("database is locked (خطا)");
    struct Case {
        int flags;
        QString text;
        bool rightAligned;  // the right-alignment flag's, or a text read right to left
        Qt::LayoutDirection reading;  // the text's; the box is always mirrored
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {0, persian, true, Qt::RightToLeft, QMessageBox::NoIcon},
        {0, latin, false, Qt::LeftToRight, QMessageBox::NoIcon},
        {524288, latin, true, Qt::LeftToRight, QMessageBox::NoIcon},
        {1048576, latin, true, Qt::RightToLeft, QMessageBox::NoIcon},
        {1048576, persian, true, Qt::RightToLeft, QMessageBox::NoIcon},
        {524288 + 1048576, persian, true, Qt::RightToLeft, QMessageBox::NoIcon},
        {16 + 524288, persian, true, Qt::RightToLeft, QMessageBox::Critical},
        {16 + 524288 + 1048576, persian, true, Qt::RightToLeft, QMessageBox::Critical},
        {32 + 4 + 256 + 1048576, persian, true, Qt::RightToLeft, QMessageBox::Question},
        {48 + 524288 + 1048576, persian, true, Qt::RightToLeft, QMessageBox::Warning},
        {64 + 1048576, persian, true, Qt::RightToLeft, QMessageBox::Information},
        {64, latin, false, Qt::LeftToRight, QMessageBox::Information},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        SCOPED_TRACE(c.text.toStdString());
        std::unique_ptr<QMessageBox> box(
            datalib::makeMessageBox(os::MessageRequest{c.text, c.flags, QStringLiteral("خطا"), false}));
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        const bool right = (label->alignment() & Qt::AlignRight) && (label->alignment() & Qt::AlignAbsolute);
        EXPECT_EQ(right, c.rightAligned);
        EXPECT_EQ(box->layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(label->layoutDirection(), c.reading);
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("خطا"));
        // The message is shown as written, markup characters and all.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), c.text);
    }
}

TEST(QtMessageBoxes, EveryBoxShowsItsIconAtTheRightAndItsFirstButtonRightmost)
{
    for (const int flags : {16, 16 + 524288, 16 + 1048576, 32 + 4 + 256 + 1048576, 48 + 524288 + 1048576, 64 + 1}) {
        SCOPED_TRACE(flags);
        QRect icon, text;
        QList<int> buttonsX;
        showRealBox(flags, [&](QMessageBox *box) {
            icon = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"))->geometry();
            text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->geometry();
            for (QAbstractButton *b : buttonsInOrder(box))
                buttonsX << b->mapTo(box, QPoint(0, 0)).x();
            pressKey(box, Qt::Key_Return);
        });
        EXPECT_GT(icon.left(), text.right()) << "the icon stands right of the text";
        for (qsizetype i = 1; i < buttonsX.size(); ++i)
            EXPECT_LT(buttonsX[i], buttonsX[i - 1]) << "the buttons run from the right";
    }
}

TEST(QtMessageBoxes, ABoxWithoutAnActiveWindowOpensOverTheMainWindow)
{
    QMainWindow main;
    // Away from the middle of the screen, where a box without an owner would open.
    main.setGeometry(10, 10, 420, 320);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_EQ(datalib::messageBoxOwner(), QApplication::activeWindow() ? QApplication::activeWindow() : &main);
    QPoint boxMiddle;
    whenBoxShown([&](QMessageBox *box) {
        boxMiddle = box->frameGeometry().center();
        pressKey(box, Qt::Key_Return);
    });
    datalib::QtMessageBoxes().show(os::MessageRequest{QStringLiteral("پيام"), 64, QString(), false});
    const QPoint mainMiddle = main.frameGeometry().center();
    EXPECT_LE(std::abs(boxMiddle.x() - mainMiddle.x()), 20) << boxMiddle.x() << " " << mainMiddle.x();
    EXPECT_LE(std::abs(boxMiddle.y() - mainMiddle.y()), 20) << boxMiddle.y() << " " << mainMiddle.y();
}

TEST(QtMessageBoxes, RightToLeftReadingIsAppliedOnTheShownBox)
{
    Qt::LayoutDirection shownDirection = Qt::LayoutDirectionAuto;
    Qt::Alignment shownAlignment;
    const int result = showRealBox(16 + 524288 + 1048576, [&](QMessageBox *box) {
        shownDirection = box->layoutDirection();
        shownAlignment = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->alignment();
        pressKey(box, Qt::Key_Return);
    });
    EXPECT_EQ(result, os::MbResultOk);
    EXPECT_EQ(shownDirection, Qt::RightToLeft);
    EXPECT_TRUE(shownAlignment & Qt::AlignRight);
}

// A short message under a long title: the box is as wide as its whole title and the title
// bar's icon and buttons beside it, where Qt's own sizing left it cut; a short title leaves
// the box as the message makes it.
TEST(QtMessageBoxes, TheWholeTitleFitsAboveTheMessage)
{
    const QFontMetrics titleBar(QApplication::font("QMdiSubWindowTitleBar"));
    const struct {
        const char *title;
        bool long_;
    } cases[] = {
        {"اعلام خروج وماک مركزي كارخانه شماره دو - انبار مواد اوليه و قطعات يدكي", true},
        {"خطا", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QString::fromUtf8(c.title);
        int width = 0;
        int messageWidth = 0;
        datalib::QtMessageBoxes handler;
        whenBoxShown([&](QMessageBox *box) {
            QApplication::processEvents();
            width = box->width();
            messageWidth = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->sizeHint().width();
            pressKey(box, Qt::Key_Return);
        });
        handler.show(os::MessageRequest{QStringLiteral("ثبت شد"), 0, title, false});
        if (c.long_)
            EXPECT_GE(width, titleBar.horizontalAdvance(title) + 100);
        else
            EXPECT_LT(width, titleBar.horizontalAdvance(QString::fromUtf8(cases[0].title)));
        EXPECT_GT(width, messageWidth);
    }
}

TEST(QtMessageBoxes, EmptyTitleShowsTheProgramName)
{
    const QString before = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("وماک"));
    std::unique_ptr<QMessageBox> box(datalib::makeMessageBox(os::MessageRequest{QStringLiteral("x"), 0, QString(), false}));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("وماک"));
    QGuiApplication::setApplicationDisplayName(before);
}

// A box or input box its caller leaves untitled names the program in its title bar: the
// display name the program set, else the system's name, never the executable's Latin name.
TEST(QtMessageBoxes, AnUntitledBoxOrInputBoxShowsTheProgramsNameAndATitledOneItsTitle)
{
    const QString before = QGuiApplication::applicationDisplayName();
    const struct {
        const char *displayName;  // null: the one Qt gives, the executable's name
        const char *title;
        const char *shown;
    } cases[] = {{nullptr, "", "سيستم وماک"},
                 {"", "", "سيستم وماک"},
                 {"وماک", "", "وماک"},
                 {nullptr, "خطا", "خطا"},
                 {"وماک", "ابطال مجوز", "ابطال مجوز"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        QGuiApplication::setApplicationDisplayName(c.displayName ? QString::fromUtf8(c.displayName) : QCoreApplication::applicationName());
        const QString title = QString::fromUtf8(c.title);
        std::unique_ptr<QMessageBox> box(datalib::makeMessageBox(os::MessageRequest{QStringLiteral("x"), 0, title, false}));
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.shown));
        QString inputTitle;
        whenShown<QInputDialog>([&](QInputDialog *input) {
            inputTitle = input->windowTitle();
            QTest::keyClick(input, Qt::Key_Escape);
        });
        datalib::QtInputBoxes inputs;
        inputs.ask(os::InputRequest{QStringLiteral("شماره"), title, QString()});
        EXPECT_EQ(inputTitle, QString::fromUtf8(c.shown));
    }
    QGuiApplication::setApplicationDisplayName(before);
}

TEST(QtMessageBoxes, InstalledHandlerServesTheProgramsDoor)
{
    os::MessageBoxHandler *before = os::messageBoxHandler();
    datalib::installQtMessageBoxes();
    ASSERT_NE(os::messageBoxHandler(), nullptr);
    QString shownText;
    QString shownTitle;
    whenBoxShown([&](QMessageBox *box) {
        shownText = box->text();
        shownTitle = box->windowTitle();
        pressKey(box, Qt::Key_Return);
    });
    const int result = os::messageBox(QStringLiteral("آيا مطمئن هستيد ؟"), 32 + 4 + 256 + 1048576, QStringLiteral("سيستم وماک"));
    os::setMessageBoxHandler(before);
    EXPECT_EQ(result, os::MbResultNo);
    EXPECT_EQ(shownText, QStringLiteral("آيا مطمئن هستيد ؟"));
    EXPECT_EQ(shownTitle, QStringLiteral("سيستم وماک"));
}

// A data view over a table of keys and unique codes, on a data folder of its own.
struct CodesView {
    explicit CodesView(const QString &table)
    {
        conn->OpenConnection();
        conn->setIdentifier(*Decimal::parse(QStringLiteral("0.101")));
        conn->setCreateSetSNTrigger(false);
        conn->Execute(QStringLiteral("CREATE TABLE %1 (BoxSN decimal(18,3) NOT NULL PRIMARY KEY, Code nvarchar(max) NOT NULL UNIQUE)").arg(table));
        view->setOptions(127);
        view->setTableName(table);
        view->addField(QStringLiteral("BoxSN"), datalib::ControlDescription(), 1);
        view->addField(QStringLiteral("Code"), datalib::parseControlKind(QStringLiteral("TextBox")));
    }
    test::TestDataFolder folder{test::TestDataFolder::SchemaOnly};
    std::shared_ptr<datalib::Connection> conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    std::unique_ptr<datalib::DataViewEngine> view = std::make_unique<datalib::DataViewEngine>(*conn);
};

// The server's duplicate message as a data view's save hands it to the box: a value with its
// own direction controls or line breaks stands isolated, none of them inside, on one line, and
// the box is as high as for a plain value of as many characters.
TEST(QtMessageBoxes, ADuplicateValueOfAnyMakeShowsOnOneLineInABoxAsHighAsAPlainOnes)
{
    CodesView codes(QStringLiteral("tDupBox"));
    datalib::Connection *conn = codes.conn.get();
    datalib::DataViewEngine &view = *codes.view;

    os::MessageBoxHandler *before = os::messageBoxHandler();
    datalib::installQtMessageBoxes();
    // The text the save handed to the box and the box's height.
    const auto refused = [&](const QString &value) {
        conn->Execute(QStringLiteral("DELETE FROM tDupBox"));
        conn->Execute(QStringLiteral("INSERT INTO tDupBox (BoxSN, Code) VALUES (1.101, ?)"), {value});
        view.Refresh();
        std::pair<QString, int> shown;
        whenBoxShown([&](QMessageBox *box) {
            QApplication::processEvents();
            shown = {box->text(), box->height()};
            pressKey(box, Qt::Key_Return);
        });
        EXPECT_TRUE(view.AddNew());
        view.field(QStringLiteral("BoxSN")).setValue(decValue("2.101"));
        view.field(QStringLiteral("Code")).setValue(value);
        EXPECT_FALSE(view.Save());
        view.Abort();
        return shown;
    };
    const QString lro(QChar(0x202D)), pdi(QChar(0x2069)), fatha(QChar(0x064E));
    const struct {
        const char *name;
        QString value;
        int characters;  // what the box shows of it
    } cases[] = {
        {"an override cut at 50", QStringLiteral("ab") + lro + QString(70, u'x'), 60},
        {"an override in a 10-character value", u8("كد") + lro + QStringLiteral("ABC-12"), 8},
        {"a stray closing of an isolate", QStringLiteral("12") + pdi + u8("بب"), 4},
        {"marks only", fatha.repeated(60), 60},
        {"60 line feeds", QString(60, u'\n'), 60},
        {"CR LF", QStringLiteral("abc\r\ndef"), 7},
        {"a line separator", QStringLiteral("abc") + QChar(0x2028) + QStringLiteral("def"), 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [text, height] = refused(c.value);
        const auto [plainText, plainHeight] = refused(QString(c.characters, u'x'));
        ASSERT_FALSE(plainText.isEmpty());
        EXPECT_EQ(height, plainHeight) << text.toStdString();
        const qsizetype open = text.indexOf(QChar(0x2068));
        const qsizetype close = text.indexOf(QChar(0x2069));
        ASSERT_GE(open, 0) << text.toStdString();
        ASSERT_GT(close, open);
        EXPECT_EQ(text.count(QChar(0x2068)), 1);
        EXPECT_EQ(text.count(QChar(0x2069)), 1);
        EXPECT_TRUE(text.endsWith(QStringLiteral(" براي ركورد ديگري ثبت شده است و تكراري است")));
        for (const QChar ch : text.mid(open + 1, close - open - 1)) {
            EXPECT_FALSE(QStringView(u"\u202A\u202B\u202C\u202D\u202E\u200E\u200F\u061C\u2066\u2067\u2068").contains(ch))
                << "a direction control U+" << QString::number(ch.unicode(), 16).toStdString();
            EXPECT_FALSE(QStringView(u"\n\r\v\f\u0085\u2028\u2029").contains(ch))
                << "a line break U+" << QString::number(ch.unicode(), 16).toStdString();
        }
    }
    os::setMessageBoxHandler(before);
}

// A data view's write stored and a later step of it failed (the screen's step after the save):
// the program's box tells it with the warning's icon, a change it refused with the stop's.
TEST(QtMessageBoxes, AStoredChangeWhoseLaterStepFailedIsAWarningAndARefusalAStop)
{
    CodesView codes(QStringLiteral("tStoredBox"));
    codes.conn->Execute(QStringLiteral("INSERT INTO tStoredBox (BoxSN, Code) VALUES (1.101, 'A')"));
    datalib::DataViewEngine &view = *codes.view;
    // The screen's step after the save, as a log line refused for a full disk.
    struct AfterSave final : datalib::DataViewEvents {
        bool fail = false;
        void AfterSPExecute(int, const datalib::StoreCommand &) override
        {
            if (fail)
                throw DbError(QStringLiteral("خط گزارش تغييرات نوشته نشد: ") + os::fullDiskReason());
        }
    } events;
    view.setEvents(&events);
    view.Refresh();
    os::MessageBoxHandler *before = os::messageBoxHandler();
    datalib::installQtMessageBoxes();
    const struct {
        const char *what;
        const char *code;
        bool stored;
    } cases[] = {{"stored, its log line refused", "B", true}, {"refused: the code is another row's", "A", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        events.fail = c.stored;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool iconShown = false;
        whenBoxShown([&](QMessageBox *box) {
            text = box->text();
            icon = box->icon();
            const auto *iconLabel = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
            iconShown = iconLabel && iconLabel->isVisible() && !iconLabel->pixmap().isNull();
            pressKey(box, Qt::Key_Return);
        });
        ASSERT_TRUE(view.AddNew());
        view.field(QStringLiteral("BoxSN")).setValue(decValue(c.stored ? "2.101" : "3.101"));
        view.field(QStringLiteral("Code")).setValue(QString::fromLatin1(c.code));
        EXPECT_EQ(view.Save(), c.stored);
        if (!c.stored)
            view.Abort();
        EXPECT_EQ(text.startsWith(QStringLiteral("اين تغيير ذخيره شد؛")), c.stored) << text.toStdString();
        EXPECT_EQ(icon, c.stored ? QMessageBox::Warning : QMessageBox::Critical);
        EXPECT_TRUE(iconShown);
    }
    os::setMessageBoxHandler(before);
}

// The grid workbook's refusal as the clerk reads it, right to left: the file's path on a line of
// its own ends at the right edge as the Persian lines do, not alone at the left.
TEST(QtMessageBoxes, APathOnALineOfItsOwnIsAlignedWithThePersianLines)
{
    const QString text = QStringLiteral("فايل ذخيره نشد") + u'\n' + os::shownPath(QStringLiteral("/tmp/vemak/export.xlsx")) + u'\n' +
                         os::fullDiskReason();
    QImage picture;
    QRect labelArea;
    showRealBox(
        os::MbCritical | os::MbRtlReading,
        [&](QMessageBox *box) {
            QApplication::processEvents();
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            picture = label->grab().toImage();
            pressKey(box, Qt::Key_Return);
        },
        text);
    ASSERT_FALSE(picture.isNull());
    // Each band of rows with ink is a line of text; its rightmost ink is where it ends.
    const QRgb paper = picture.pixel(0, 0);
    QList<int> rightEnds;
    int inkRight = -1;
    for (int y = 0; y <= picture.height(); ++y) {
        int right = -1;
        for (int x = picture.width() - 1; y < picture.height() && x >= 0 && right < 0; --x)
            if (qGray(picture.pixel(x, y)) < qGray(paper) - 60)
                right = x;
        if (right >= 0) {
            inkRight = std::max(inkRight, right);
        } else if (inkRight >= 0) {
            rightEnds << inkRight;
            inkRight = -1;
        }
    }
    ASSERT_GE(rightEnds.size(), 3) << "a line for the message, the path and the reason";
    const auto [least, most] = std::minmax_element(rightEnds.begin(), rightEnds.end());
    EXPECT_LE(*most - *least, 4) << "the lines end at " << QStringList([&] {
        QStringList out;
        for (int r : rightEnds)
            out << QString::number(r);
        return out;
    }()).join(u' ').toStdString();
    EXPECT_TRUE(test::savePicture(picture, QStringLiteral("message-box-path-line")));
}

// A clerk copies a path out of a box (the saved file's notice, a long list of files): pasted,
// it is the path the file system names, which opens; the box still shows it set apart.
TEST(QtMessageBoxes, APathCopiedOutOfABoxOpens)
{
    const test::TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("داده‌ها/گزارش‌ها"))));
    QStringList files;
    for (int i = 0; i < 25; ++i) {
        files << dir.file(QStringLiteral("داده‌ها/گزارش‌ها/موجودي %1.xlsx").arg(i + 1));
        QFile file(files.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto opens = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly);
    };
    QClipboard *clipboard = QGuiApplication::clipboard();
    const auto copyWith = [](QWidget *widget) {
        QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
        QApplication::processEvents();
    };

    // The saved file's notice: the whole message selected, then the path alone.
    const QString saved = QStringLiteral("فايل ذخيره شد") + u'\n' + os::shownPath(files.first());
    for (const bool pathAlone : {false, true}) {
        SCOPED_TRACE(pathAlone ? "the path alone" : "the whole message");
        clipboard->clear();
        QString shown;
        showRealBox(
            os::MbInformation | os::MbRightAlign | os::MbRtlReading,
            [&](QMessageBox *box) {
                auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                shown = label->text();
                ASSERT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse) << "a clerk may select the message";
                if (pathAlone)
                    label->setSelection(int(shown.indexOf(u'\n')) + 1, int(shown.size() - shown.indexOf(u'\n') - 1));
                else
                    label->setSelection(0, int(shown.size()));
                copyWith(label);
                pressKey(box, Qt::Key_Return);
            },
            saved);
        EXPECT_EQ(shown, saved) << "shown set apart";
        const QString copied = clipboard->text();
        const QString path = pathAlone ? copied : copied.section(u'\n', 1);
        EXPECT_EQ(path, QDir::toNativeSeparators(files.first()));
        EXPECT_TRUE(opens(path)) << path.toStdString();
    }

    // A long list of files: every line copied, then one line alone.
    QStringList lines{QStringLiteral("اين فايلها ذخيره شد:")};
    for (const QString &file : std::as_const(files))
        lines << os::shownPath(file);
    for (const bool oneLine : {false, true}) {
        SCOPED_TRACE(oneLine ? "one line" : "every line");
        clipboard->clear();
        showRealBox(
            os::MbInformation | os::MbRightAlign | os::MbRtlReading,
            [&](QMessageBox *box) {
                auto *list = box->findChild<QPlainTextEdit *>(QStringLiteral("vemak_msgbox_list"));
                ASSERT_NE(list, nullptr);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
                if (oneLine) {
                    // The third line taken whole with a triple click.
                    const QPoint at = list->cursorRect(QTextCursor(list->document()->findBlockByNumber(2))).center() - QPoint(20, 0);
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                } else {
                    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
                }
                copyWith(list);
                pressKey(box, Qt::Key_Escape);
            },
            lines.join(QStringLiteral("\r\n")));
        const QStringList copied = clipboard->text().split(u'\n', Qt::SkipEmptyParts);
        QStringList expected;
        for (const QString &file : std::as_const(files))
            expected << QDir::toNativeSeparators(file);
        EXPECT_EQ(copied, oneLine ? expected.mid(2, 1) : expected);
        for (const QString &path : copied)
            EXPECT_TRUE(opens(path)) << path.toStdString();
    }
}

// What a copy or the log takes from a message: every path set apart given back as the file
// system names it, a part of the message cut through a path too; a value the message quotes in
// its own isolate and a mark of the message's own stay.
TEST(ShownPaths, APathsMarksAndOnlyThemAreTakenOut)
{
    const QString first = QStringLiteral("/tmp/داده‌ها/انبار 1/Common.sqlite");
    const QString second = QStringLiteral("/home/clerk/گزارش.xlsx");
    const QString quoted = QChar(0x2068) + QStringLiteral("كد/12") + QChar(0x2069);
    const QString lrm(QChar(0x200E));
    const QString text = QStringLiteral("فايل %1 و %2 براي %3%4 ذخيره نشد").arg(os::shownPath(first), os::shownPaths({second}), quoted, lrm);
    const QString plain = QStringLiteral("فايل %1 و %2 براي %3%4 ذخيره نشد").arg(first, second, quoted, lrm);
    EXPECT_EQ(os::plainPaths(text), plain);
    EXPECT_EQ(os::plainPaths(plain), plain);
    // A selection from inside the first path to inside the second.
    const qsizetype from = text.indexOf(QStringLiteral("انبار"));
    const qsizetype to = text.indexOf(QStringLiteral("گزارش"));
    EXPECT_EQ(os::plainPaths(text, from, to - from), plain.mid(plain.indexOf(QStringLiteral("انبار")),
                                                                plain.indexOf(QStringLiteral("گزارش")) - plain.indexOf(QStringLiteral("انبار"))));
    // A terminal's line keeps each path's isolates, around the path as the file system names it.
    const QString isolated = QStringLiteral("فايل %1 و %2 براي %3%4 ذخيره نشد")
                                 .arg(QChar(0x2066) + first + QChar(0x2069), QChar(0x2066) + second + QChar(0x2069), quoted, lrm);
    EXPECT_EQ(os::terminalPaths(text), isolated);
    EXPECT_EQ(os::terminalPaths(isolated), isolated);
}

// The text of a long list's box as the program's notices join it: heading lines and lines
// under them, each list under its own heading.
QString joined(const QList<test::NamedLines> &parts)
{
    QStringList lines;
    for (const test::NamedLines &part : parts)
        lines << part.heading << part.lines;
    return lines.join(QStringLiteral("\r\n"));
}

// Two headings in one message, as two notices come joined: the write's documents kept for
// their handing over and those kept for their fixed rows; a preview's imbalance with its
// lines and the receipts it left out. On a clerk's display both headings stand in view, each
// list under its own, each showing whole rows.
TEST(QtMessageBoxes, TwoHeadingsOfOneMessageEachStandOverTheirOwnList)
{
    if (!test::onClerksScreen()) {
        EXPECT_TRUE(test::passesOnClerksScreen());
        return;
    }
    const auto documents = [](int count, int first) {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << QStringLiteral("سند شماره %1 وماک مركزي").arg(first + i);
        return out;
    };
    QStringList unbalanced;
    for (int i = 0; i < 1000; ++i)
        unbalanced << QStringLiteral("سند %1، نوع كالا «مواد اوليه»: رديف %2 ندارد").arg(70000 + i).arg(i % 2 ? QStringLiteral("بدهكار") : QStringLiteral("بستانكار"));
    const QString written = QStringLiteral("ريال تداركات در وماک ثبت شد\r\nاين اسناد پس از پيش نمايش به حسابداري ارسال شده اند و ريال آنها تغيير نكرد:");
    const QString fixed = QStringLiteral("ريال رديفهاي داراي قيمت ثابت اين اسناد تغيير نكرد:");
    const QString imbalance = QStringLiteral("اسناد پيش نمايش تراز نيستند: جمع بدهكار 16400000 و جمع بستانكار 8400000");
    const QString unpriced = QStringLiteral("قيمت تداركات اين رسيدها ثبت نشده است؛ در ارسال سند رسيد بدون فاکتور نمي آيند:");
    const struct {
        const char *name;
        QList<test::NamedLines> parts;
        int flags;
    } cases[] = {
        {"write-30-30", {{written, documents(30, 5000)}, {fixed, documents(30, 9000)}}, os::MbInformation | os::MbRtlReading | os::MbRightAlign},
        {"write-1000-30", {{written, documents(1000, 5000)}, {fixed, documents(30, 9000)}}, os::MbInformation | os::MbRtlReading | os::MbRightAlign},
        {"imbalance-30-30", {{imbalance, unbalanced.mid(0, 30)}, {unpriced, documents(30, 9000)}}, os::MbCritical | os::MbRtlReading | os::MbRightAlign},
        {"imbalance-1000-30", {{imbalance, unbalanced}, {unpriced, documents(30, 9000)}}, os::MbCritical | os::MbRtlReading | os::MbRightAlign},
    };
    test::ClerksBoxes boxes;
    // The program has shown Persian text before a notice comes: the process's first box pays
    // for loading the fonts that stand in for it.
    os::messageBox(written, os::MbInformation | os::MbRtlReading, QStringLiteral("سيستم وماک"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        EXPECT_EQ(os::messageBox(joined(c.parts), c.flags, QStringLiteral("سيستم وماک")), os::MbResultOk);
        ASSERT_EQ(boxes.shown().size(), 1);
        const test::ShownBox &shown = boxes.shown().first();
        EXPECT_EQ(shown.rows.size(), 2);
        test::expectWholeOnClerksScreen(shown, c.parts, QStringLiteral("message-box-two-headings-%1").arg(QString::fromLatin1(c.name)));
    }
}

// A message of a heading and a line a document, as the notices naming documents are: on a
// clerk's 1366x768 display the box and its button stand on the screen whatever the count, every
// line is in it (the first as the message, the others in a list beyond twenty), Enter answers
// it, and it comes up within half a second at a thousand lines.
TEST(QtMessageBoxes, ALongListStaysOnAClerksScreenWholeAndComesUpAtOnce)
{
    if (!test::onClerksScreen()) {
        EXPECT_TRUE(test::passesOnClerksScreen());
        return;
    }
    test::ClerksBoxes boxes;
    for (const int count : {1, 19, 20, 40, 1000}) {
        SCOPED_TRACE(count);
        QStringList lines{QStringLiteral("اين اسناد پس از پيش نمايش به حسابداري ارسال شده اند و ريال آنها تغيير نكرد:")};
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("سند شماره %1 وماک مركزي").arg(5000 + i);
        const int answer = os::messageBox(lines.join(QStringLiteral("\r\n")), os::MbInformation | os::MbRtlReading | os::MbRightAlign,
                                          QStringLiteral("سيستم وماک"));
        EXPECT_EQ(answer, os::MbResultOk);
        ASSERT_FALSE(boxes.shown().isEmpty());
        const test::ShownBox &shown = boxes.shown().last();
        EXPECT_EQ(shown.list.isEmpty(), lines.size() <= 20);
        test::expectWholeOnClerksScreen(shown, lines.first(), lines.mid(1), QStringLiteral("message-box-%1-lines").arg(count));
    }
}

// A clerk reading a long list clicks into it and presses End: the last line comes into
// view, and Enter still answers the box with its default button.
TEST(QtMessageBoxes, ALongListScrollsByKeyboardAndEnterStillAnswers)
{
    QStringList lines{QStringLiteral("قيمت تداركات اين رسيدها ثبت نشده است:")};
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("سند شماره %1 وماک توليد").arg(i + 1);
    bool lastInView = false;
    const int result = showRealBox(
        os::MbOkCancel | os::MbInformation,
        [&](QMessageBox *box) {
            auto *list = box->findChild<QPlainTextEdit *>(QStringLiteral("vemak_msgbox_list"));
            ASSERT_NE(list, nullptr);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
            QTest::keyClick(list, Qt::Key_End);
            QApplication::processEvents();
            const QTextBlock last = list->document()->lastBlock();
            lastInView = last.text() == lines.last() && list->cursorRect(QTextCursor(last)).bottom() <= list->viewport()->height();
            QTest::keyClick(list, Qt::Key_Return);
        },
        lines.join(QStringLiteral("\r\n")));
    EXPECT_TRUE(lastInView);
    EXPECT_EQ(result, os::MbResultOk);
}

TEST(ScriptedMessageBoxes, SystemObjectMsgBoxRecordsWhatWasShown)
{
    os::ScriptedMessageBoxes boxes;
    datalib::SystemObject system;
    boxes.answer(os::MbResultYes);
    EXPECT_EQ(system.MsgBox(QStringLiteral("حذف شود ؟"), 32 + 4 + 256 + 1048576, QStringLiteral("سيستم وماک")), 6);
    // Unanswered: the default button, the second one here.
    EXPECT_EQ(system.MsgBox(QStringLiteral("ادامه ؟"), 16 + 4 + 256 + 524288, QStringLiteral("خطا")), 7);
    // A prompt of another type shows as text; a missing title stays empty.
    EXPECT_EQ(system.MsgBox(1379, 0), 1);

    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("حذف شود ؟"));
    EXPECT_EQ(boxes.shown()[0].flags, 32 + 4 + 256 + 1048576);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("سيستم وماک"));
    EXPECT_FALSE(boxes.shown()[0].systemBox);
    EXPECT_EQ(boxes.shown()[1].flags, 16 + 4 + 256 + 524288);
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("خطا"));
    EXPECT_EQ(boxes.shown()[2].text, QStringLiteral("1379"));
    EXPECT_TRUE(boxes.shown()[2].title.isEmpty());
}

// The input box: what the user types and confirms comes back; Escape gives an empty answer,
// as a cancelled box does; the box reads right to left with its prompt and title.
TEST(QtInputBoxes, TheTypedTextComesBackAndACancelGivesNothing)
{
    os::InputBoxHandler *before = os::inputBoxHandler();
    os::MessageBoxHandler *messagesBefore = os::messageBoxHandler();
    datalib::installQtMessageBoxes();
    ASSERT_NE(os::inputBoxHandler(), nullptr);
    const struct {
        const char *typed;
        int key;
        const char *answer;
    } cases[] = {{"30105001", Qt::Key_Return, "30105001"}, {"30105001", Qt::Key_Escape, ""}, {"", Qt::Key_Return, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " " << c.key);
        QString prompt, title;
        bool rightToLeft = false;
        whenShown<QInputDialog>([&](QInputDialog *box) {
            prompt = box->labelText();
            title = box->windowTitle();
            rightToLeft = box->layoutDirection() == Qt::RightToLeft;
            auto *line = box->findChild<QLineEdit *>();
            ASSERT_NE(line, nullptr);
            QTest::keyClicks(line, QString::fromLatin1(c.typed));
            QTest::keyClick(line, Qt::Key(c.key));
        });
        const QString answer = os::inputBox(QStringLiteral("شماره مجوز را وارد نماييد ؟ "), QStringLiteral("اطلاعات مجوز"));
        EXPECT_EQ(answer, QString::fromLatin1(c.answer));
        EXPECT_EQ(prompt, QStringLiteral("شماره مجوز را وارد نماييد ؟ "));
        EXPECT_EQ(title, QStringLiteral("اطلاعات مجوز"));
        EXPECT_TRUE(rightToLeft);
    }
    os::setInputBoxHandler(before);
    os::setMessageBoxHandler(messagesBefore);
}

TEST(ScriptedInputBoxes, AnswersInTurnThenCancelsAndKeepsWhatWasAsked)
{
    os::ScriptedInputBoxes inputs;
    inputs.answer(QStringLiteral("12"));
    EXPECT_EQ(os::inputBox(QStringLiteral("a"), QStringLiteral("t")), QStringLiteral("12"));
    EXPECT_EQ(os::inputBox(QStringLiteral("b")), QString());
    ASSERT_EQ(inputs.asked().size(), 2);
    EXPECT_EQ(inputs.asked().at(0).title, QStringLiteral("t"));
    EXPECT_EQ(inputs.asked().at(1).prompt, QStringLiteral("b"));
}

// A path in a Persian message, as the box lays it out on one line and wrapped: left to right in
// its own order, each folder's glyphs left of the next one's on its line and every separator
// between them, whatever its folders are called. Not set apart, none reads in its order (its
// leading separator goes to the right).
TEST(QtMessageBoxes, APathInAPersianMessageReadsInItsOrder)
{
    const struct {
        const char *what;
        QString path;
    } cases[] = {
        {"latin folders", QStringLiteral("/home/clerk/Vemak/data/Vemak.sqlite")},
        {"a first folder named in Persian", QStringLiteral("/داده‌ها/انبار مركزي/Common.sqlite-wal")},
        {"a Persian file name", QStringLiteral("/tmp/گزارش‌ها/موجودي انبار.xlsx")},
        {"two Persian folders in a row", QStringLiteral("/tmp/داده‌هاي انبار/گزارش‌ها/موجودي.xlsx")},
        {"latin and Persian folders mixed, with numbers",
         QStringLiteral("/home/clerk/داده‌ها/Vemak 2/انبار 1402/1403/گزارش‌ها/Common.sqlite")},
    };
    const QChar separator = QDir::separator();
    // The marks that set the path apart and keep its parts in order.
    const auto isMark = [](QChar c) { return c == QChar(0x200E) || (c >= QChar(0x2066) && c <= QChar(0x2069)); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString native = QDir::toNativeSeparators(c.path);
        for (const bool setApart : {true, false}) {
            SCOPED_TRACE(setApart ? "set apart" : "as it is");
            const QString shown = setApart ? os::shownPath(c.path) : native;
            const QString text = QStringLiteral("فايل پايگاه داده %1 ديگر در جاي خود نيست").arg(shown);
            std::unique_ptr<QMessageBox> box(datalib::makeMessageBox(
                os::MessageRequest{text, os::MbCritical | os::MbRightAlign | os::MbRtlReading, QStringLiteral("Vemak"), false}));
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            const int at = int(label->text().indexOf(shown));
            ASSERT_GE(at, 0) << "the path whole in the box";
            // On one line, and wrapped as the box wraps a long path (a third of that line wide):
            // where each part of the path (a folder, the file, a separator) lies by its glyphs,
            // each part wholly left of the next one on its line.
            qreal oneLine = 0;
            for (const bool wrapped : {false, true}) {
                SCOPED_TRACE(wrapped ? "wrapped" : "on one line");
                QTextLayout layout(label->text(), label->font());
                QTextOption option;
                option.setTextDirection(label->layoutDirection());
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                layout.setTextOption(option);
                layout.beginLayout();
                for (qreal y = 0;;) {
                    QTextLine line = layout.createLine();
                    if (!line.isValid())
                        break;
                    if (wrapped)
                        line.setLineWidth(oneLine / 3);
                    line.setPosition(QPointF(0, y));
                    y += line.height();
                }
                layout.endLayout();
                if (!wrapped) {
                    ASSERT_EQ(layout.lineCount(), 1);
                    oneLine = layout.lineAt(0).naturalTextWidth();
                } else {
                    ASSERT_GE(layout.lineCount(), 3);
                }
                struct Part {
                    QString text;
                    QRectF glyphs;
                    int line = -1;  // -1: over two lines
                };
                QList<Part> parts;
                for (int i = 0; i < shown.size();) {
                    if (isMark(shown.at(i))) {
                        ++i;
                        continue;
                    }
                    int end = i + 1;
                    if (shown.at(i) != separator)
                        while (end < shown.size() && shown.at(end) != separator && !isMark(shown.at(end)))
                            ++end;
                    Part part{shown.mid(i, end - i), {}};
                    for (const QGlyphRun &run : layout.glyphRuns(at + i, end - i))
                        part.glyphs |= run.boundingRect();
                    const int first = layout.lineForTextPosition(at + i).lineNumber();
                    part.line = first == layout.lineForTextPosition(at + end - 1).lineNumber() ? first : -1;
                    parts << part;
                    i = end;
                }
                QStringList read;
                for (const Part &part : std::as_const(parts))
                    read << part.text;
                ASSERT_EQ(read.join(QString()), native) << "the parts cover the path";
                bool inOrder = true;
                int compared = 0;
                for (qsizetype i = 1; i < parts.size(); ++i) {
                    ASSERT_FALSE(parts[i].glyphs.isEmpty()) << parts[i].text.toStdString();
                    if (parts[i].line < 0 || parts[i].line != parts[i - 1].line)
                        continue;
                    ++compared;
                    inOrder = inOrder && parts[i - 1].glyphs.right() <= parts[i].glyphs.left() + 0.5;
                    if (setApart)
                        EXPECT_LE(parts[i - 1].glyphs.right(), parts[i].glyphs.left() + 0.5)
                            << "«" << parts[i - 1].text.toStdString() << "» left of «" << parts[i].text.toStdString() << "»";
                }
                EXPECT_GE(compared, parts.size() / 2);
                if (!setApart && !wrapped)
                    EXPECT_FALSE(inOrder) << "the layout, as the test reads it, without the marks";
            }
        }
    }
}
