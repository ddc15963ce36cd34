#pragma once
// A clerk's display, 1366x768, offscreen: a test runs itself again in a child of its program
// whose offscreen screen has that size (the test programs' own screen is Qt's offscreen
// default, 800x600), and the program's real message boxes shown there as a user meets them:
// each request made into the program's box over the window it takes as its owner, read while
// it is up (where it stands, its buttons, how long it took to come up, a picture) and answered
// with Enter.

#include "platform/datalib/ui/QtMessageBoxes.h"
#include "platform/os/MessageBox.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

namespace vemak::test {

inline constexpr QSize kClerksScreen{1366, 768};

inline bool onClerksScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->geometry().size() == kClerksScreen;
}

namespace clerks_screen {

inline const char kFilterVariable[] = "VEMAK_TEST_CLERKS_SCREEN";

// The child's body: the one test the parent names, through gtest as the parent runs it.
inline int runNamedTest()
{
    QByteArray filter = "--gtest_filter=" + qgetenv(kFilterVariable);
    char program[] = "clerks-screen";
    char *argv[] = {program, filter.data(), nullptr};
    int argc = 2;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

inline const ChildRoleRegistration kRole("clerks-screen", runNamedTest);

}  // namespace clerks_screen

// Runs the current test again in a child on a 1366x768 offscreen screen; passes when it passed
// there (the child's output in the failure).
inline ::testing::AssertionResult passesOnClerksScreen()
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const TempDir dir;
    const QString config = dir.file(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return ::testing::AssertionFailure() << "cannot write " << config.toStdString();
    file.write(QStringLiteral(R"({"screens": [{"name": "clerk", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96}]})")
                   .arg(kClerksScreen.width())
                   .arg(kClerksScreen.height())
                   .toUtf8());
    file.close();
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QString::fromLatin1(clerks_screen::kFilterVariable),
               QString::fromUtf8(info->test_suite_name()) + u'.' + QString::fromUtf8(info->name()));
    // The child runs the one test whatever share of the tests this program was given.
    env.insert(QStringLiteral("GTEST_TOTAL_SHARDS"), QStringLiteral("1"));
    env.insert(QStringLiteral("GTEST_SHARD_INDEX"), QStringLiteral("0"));
    LineChild child(QStringLiteral("clerks-screen"), env);
    const QString passed = child.waitFor(QStringLiteral("[  PASSED  ] 1 test"), 120000);
    if (!child.finish() || passed.isEmpty())
        return ::testing::AssertionFailure() << child.output();
    return ::testing::AssertionSuccess();
}

// A box as it was shown.
struct ShownBox {
    os::MessageRequest request;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QRect frame;              // the whole box with its frame, on the screen
    QRect button;             // its default button, on the screen
    qint64 milliseconds = 0;  // from the request to the box up on the screen
    QString message;          // the message's own label
    QString list;             // what is under the message, when the text is long: each heading and list
    QStringList headings;     // the message's and each further heading's text
    QList<QRect> headingAreas;  // where they stand, on the screen
    QList<int> rows;          // the rows each list shows
    bool wholeRows = true;    // no list shows part of a row
    QImage picture;
};

// The rows a list shows from its top, and whether each of them is whole (none is cut at the
// list's bottom edge), read where the clerk sees them.
inline std::pair<int, bool> rowsInView(const QPlainTextEdit &list)
{
    const int bottom = list.viewport()->height();
    int rows = 0;
    for (QTextBlock block = list.cursorForPosition(QPoint(1, 1)).block(); block.isValid(); block = block.next()) {
        QTextCursor first(block);
        QTextCursor last(block);
        last.movePosition(QTextCursor::EndOfBlock);
        const QRect top = list.cursorRect(first);
        const QRect end = list.cursorRect(last);
        if (top.top() >= bottom)
            break;
        if (end.bottom() >= bottom)
            return {rows, false};
        rows += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    }
    return {rows, true};
}

// The program's real boxes, each read while it is up and answered with Enter; installs itself
// for its lifetime.
class ClerksBoxes final : public os::MessageBoxHandler {
public:
    ClerksBoxes() : m_previous(os::messageBoxHandler()) { os::setMessageBoxHandler(this); }
    ~ClerksBoxes() override { os::setMessageBoxHandler(m_previous); }
    ClerksBoxes(const ClerksBoxes &) = delete;
    ClerksBoxes &operator=(const ClerksBoxes &) = delete;

    int show(const os::MessageRequest &request) override
    {
        QElapsedTimer clock;
        clock.start();
        QPointer<QMessageBox> box = datalib::makeMessageBox(request, datalib::messageBoxOwner());
        QTimer::singleShot(0, box, [this, box, request, clock] {
            if (!QTest::qWaitForWindowExposed(box))
                ADD_FAILURE() << "the box never came up";
            QApplication::processEvents();
            ShownBox s;
            s.request = request;
            s.milliseconds = clock.elapsed();
            s.icon = box->icon();
            s.frame = box->frameGeometry();
            if (QAbstractButton *b = box->defaultButton())
                s.button = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                s.message = label->text();
                s.headings << label->text();
                s.headingAreas << QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
            }
            // Under the message, in the order they stand: further headings and the lists.
            QList<QWidget *> under;
            for (QWidget *w : box->findChildren<QWidget *>())
                if (w->objectName() == QStringLiteral("vemak_msgbox_heading") || w->objectName() == QStringLiteral("vemak_msgbox_list"))
                    under << w;
            std::sort(under.begin(), under.end(), [](QWidget *a, QWidget *b) { return a->mapToGlobal(QPoint(0, 0)).y() < b->mapToGlobal(QPoint(0, 0)).y(); });
            QStringList parts;
            for (QWidget *w : std::as_const(under)) {
                if (auto *heading = qobject_cast<QLabel *>(w)) {
                    parts << heading->text();
                    s.headings << heading->text();
                    s.headingAreas << QRect(heading->mapToGlobal(QPoint(0, 0)), heading->size());
                } else if (auto *list = qobject_cast<QPlainTextEdit *>(w)) {
                    parts << list->toPlainText();
                    const auto [rows, whole] = rowsInView(*list);
                    s.rows << rows;
                    s.wholeRows = s.wholeRows && whole;
                }
            }
            s.list = parts.join(u'\n');
            s.picture = box->grab().toImage();
            m_shown << s;
            QWidget *target = QApplication::focusWidget() && QApplication::focusWidget()->window() == box.data()
                                  ? QApplication::focusWidget()
                                  : box.data();
            QTest::keyClick(target, Qt::Key_Return);
            if (box && box->isVisible()) {
                ADD_FAILURE() << "Enter left the box open";
                box->done(0);
            }
        });
        box->exec();
        const int result = box ? datalib::messageBoxResult(*box) : 0;
        delete box.data();
        return result;
    }
    const QList<ShownBox> &shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    os::MessageBoxHandler *m_previous;
    QList<ShownBox> m_shown;
};

// Saves a picture under the tests' pictures folder (build/screenshots).
inline bool savePicture(const QImage &picture, const QString &name)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../screenshots"));
    return QDir().mkpath(folder) && picture.save(folder + u'/' + name + QStringLiteral(".png"));
}

// A heading of a box and the lines it names.
struct NamedLines {
    QString heading;
    QStringList lines;
};

// A box naming the lines of each of `parts` under its heading as a clerk's screen showed it:
// every line in it; once they are more than the box shows as they come, the first heading as
// the message and each further one under it, none inside a list; every heading in view, each
// list showing whole rows; the box and its default button on the screen; up within half a
// second. Its picture saved as `picture`.
inline void expectWholeOnClerksScreen(const ShownBox &box, const QList<NamedLines> &parts, const QString &picture)
{
    const auto plain = [](QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
    const QString whole = box.list.isEmpty() ? box.message : box.message + u'\n' + box.list;
    QStringList expected;
    QStringList headings;
    for (const NamedLines &part : parts) {
        expected << plain(part.heading) << part.lines;
        headings << plain(part.heading);
    }
    EXPECT_EQ(plain(whole), expected.join(u'\n'));
    const QRect screen(QPoint(0, 0), kClerksScreen);
    if (!box.list.isEmpty()) {
        QStringList shownHeadings;
        for (const QString &h : box.headings)
            shownHeadings << plain(h);
        EXPECT_EQ(shownHeadings, headings);
        for (const QRect &area : box.headingAreas)
            EXPECT_TRUE(box.frame.contains(area) && screen.contains(area)) << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        EXPECT_TRUE(box.wholeRows) << "a list shows part of a row";
        for (qsizetype i = 0; i < box.rows.size(); ++i)
            EXPECT_GT(box.rows[i], 0) << "list " << i;
    }
    EXPECT_TRUE(screen.contains(box.frame)) << box.frame.x() << "," << box.frame.y() << " " << box.frame.width() << "x" << box.frame.height();
    EXPECT_TRUE(screen.contains(box.button)) << box.button.x() << "," << box.button.y();
    EXPECT_LT(box.milliseconds, 500);
    EXPECT_TRUE(savePicture(box.picture, picture));
}

inline void expectWholeOnClerksScreen(const ShownBox &box, const QString &heading, const QStringList &lines, const QString &picture)
{
    expectWholeOnClerksScreen(box, {NamedLines{heading, lines}}, picture);
}

}  // namespace vemak::test
