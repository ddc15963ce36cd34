// A user at the real program, for the tests of its end: loaded into the program as it starts
// (LD_PRELOAD; the program itself is not changed and runs its own main), it acts on the
// program's windows as the lines on the program's standard input ask, as a user's clicks would
// reach them, and writes what it sees on the standard output. It links Qt alone, none of the
// program's libraries, so it finds the windows, menu items and buttons by their names.
//
// What it writes: "shown" when the main window first shows (with VEMAK_DRIVE_HOLD set it then
// waits for a line "go" before the window goes on, so a test can act at that moment), "box
// <text>" for every message box, "status <text>" for every message of the main window's
// status line, "ending <how>" just before it acts to end the program. With VEMAK_DRIVE_PICTURES
// naming a folder, each status message is also drawn there as the bar paints it
// (status-N.png) and told as "bar <x> <y> <file>" (the bar's place on the screen), so that a
// test can hold it against what the display shows.
// What it reads:
//   close                     the main window's close box
//   exit                      the menu item «خروج»
//   login <code> <password>   «مديريت سيستم» → «ورود كاربر», the code and password typed,
//                             «ورود» clicked and the close box at once, before the login has
//                             returned

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The standard input's next line; nothing at its end.
std::optional<std::string> readLine()
{
    std::string line;
    char c = 0;
    ssize_t got = 0;
    while ((got = ::read(STDIN_FILENO, &c, 1)) == 1 && c != '\n')
        line += c;
    if (got != 1 && line.empty())
        return std::nullopt;
    return line;
}

QMainWindow *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(w); main && main->isVisible())
            return main;
    return nullptr;
}

// The close box: what the window system delivers to the window when it is clicked.
void clickCloseBox(QWidget *window)
{
    window->winId();
    QCoreApplication::postEvent(window->windowHandle(), new QCloseEvent);
}

class Driver final : public QObject {
public:
    Driver()
    {
        qApp->installEventFilter(this);
        m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_input, &QSocketNotifier::activated, this, [this] {
            if (const std::optional<std::string> line = readLine())
                act(QString::fromStdString(*line).split(u' '));
            else
                m_input->setEnabled(false);  // the test has gone: the program is left to its own end
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                say(QStringLiteral("box ") + box->text().simplified());
            } else if (auto *main = qobject_cast<QMainWindow *>(watched); main && !m_shown) {
                m_shown = true;
                if (auto *bar = main->findChild<QStatusBar *>())
                    connect(bar, &QStatusBar::messageChanged, this, [this, bar](const QString &text) {
                        if (text.isEmpty())
                            return;
                        say(QStringLiteral("status ") + text.simplified());
                        drawStatusBar(bar);
                    });
                say(QStringLiteral("shown"));
                if (qEnvironmentVariableIsSet("VEMAK_DRIVE_HOLD") && readLine() != std::optional<std::string>("go"))
                    say(QStringLiteral("no go"));
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The bar as it is now, drawn off the screen: what the display should show once the
    // program has painted it.
    void drawStatusBar(QStatusBar *bar)
    {
        const QString folder = qEnvironmentVariable("VEMAK_DRIVE_PICTURES");
        if (folder.isEmpty())
            return;
        QImage picture(bar->size(), QImage::Format_RGB32);
        {
            // A painter of the picture's own starts left to right; the bar's paints as it is laid out.
            QPainter painter(&picture);
            painter.setLayoutDirection(bar->layoutDirection());
            bar->render(&painter);
        }
        const QString file = QDir(folder).filePath(QStringLiteral("status-%1.png").arg(++m_pictures));
        const QPoint at = bar->mapToGlobal(QPoint(0, 0));
        if (picture.save(file))
            say(QStringLiteral("bar %1 %2 %3").arg(at.x()).arg(at.y()).arg(file));
        else
            say(QStringLiteral("no picture ") + file);
    }

    void act(const QStringList &words)
    {
        QMainWindow *window = mainWindow();
        const QString what = words.value(0);
        if (!window) {
            say(QStringLiteral("no window for ") + what);
            return;
        }
        if (what == u"close") {
            say(QStringLiteral("ending close"));
            clickCloseBox(window);
        } else if (what == u"exit") {
            if (QAction *exit = item(window, "mnuExit")) {
                say(QStringLiteral("ending exit"));
                exit->trigger();
            }
        } else if (what == u"login" && words.size() == 3) {
            login(window, words[1], words[2]);
        } else if (!what.isEmpty()) {
            say(QStringLiteral("unknown ") + what);
        }
    }

    QAction *item(QMainWindow *window, const char *name)
    {
        auto *action = window->findChild<QAction *>(QString::fromLatin1(name));
        if (!action)
            say(QStringLiteral("no menu item ") + QString::fromLatin1(name));
        return action;
    }

    void login(QMainWindow *window, const QString &code, const QString &password)
    {
        QAction *menu = item(window, "mnuLogin");
        if (!menu)
            return;
        menu->trigger();
        QWidget *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"frmXLogin" && w->isVisible())
                dialog = w;
        auto *user = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("txtUserID")) : nullptr;
        auto *secret = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword")) : nullptr;
        auto *ok = dialog ? dialog->findChild<QAbstractButton *>(QStringLiteral("cmdOK")) : nullptr;
        if (!user || !secret || !ok) {
            say(QStringLiteral("no login dialog"));
            return;
        }
        user->clear();
        QTest::keyClicks(user, code);
        secret->clear();
        QTest::keyClicks(secret, password);
        say(QStringLiteral("ending login"));
        // Clicked while «ورود» is still at work: the window system holds it until the program
        // next takes its events.
        clickCloseBox(window);
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    QSocketNotifier *m_input = nullptr;
    bool m_shown = false;
    int m_pictures = 0;
};

void startDriver()
{
    // The program's demo creation has no windows.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        new Driver;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
