// The program's entry: the start before any window (the system object, the program's
// names and files, the security and common connections, the working date), then the main
// window. Until the main window with its menu tree lands, a plain window stands in for it:
// it logs in from the launcher's words, or opens the login dialog, and offers the
// session's own commands.

#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/EmbeddedBackend.h"
#include "platform/datalib/ui/QtFileDialogs.h"
#include "platform/datalib/ui/QtMessageBoxes.h"
#include "platform/os/MessageBox.h"
#include "server/engine/DataFolder.h"
#include "server/procedures/ServerObjects.h"
#include "session/Login.h"
#include "session/Main.h"
#include "session/MainWindowServices.h"
#include "session/Startup.h"
#include "session/frmAccess.h"
#include "session/frmChgPassword.h"
#include "session/frmSelectVemak.h"
#include "session/frmXLogin.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>

namespace {

using namespace vemak;

int createDemo(const QString &folder)
{
    try {
        server::createDataFolder(folder, true);
    } catch (const DbError &e) {
        std::fprintf(stderr, "Vemak: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("Vemak: demo data folder made in %s\n", QDir::toNativeSeparators(folder).toLocal8Bit().constData());
    return 0;
}

// The window the program shows until the main window of the menu tree replaces it.
class StandInMainWindow final : public QMainWindow, public session::MainWindowServices {
public:
    StandInMainWindow()
    {
        setObjectName(QStringLiteral("mdiMain"));
        setWindowTitle(QString::fromUtf16(session::loginText::kSystemTitle));
        setLayoutDirection(Qt::RightToLeft);
        resize(1024, 700);
        QMenu *system = menuBar()->addMenu(QStringLiteral("سيستم"));
        system->addAction(QStringLiteral("ورود كاربر"), this, [] { session::frmXLogin::ShowLoginDialog(); });
        system->addAction(QStringLiteral("تغيير رمز ورود"), this, [this] { session::showChgPassword(this); });
        m_chooser = system->addAction(QStringLiteral("انتخاب وماک"), this,
                                      [this] { session::showSelectVemak(QStringLiteral("انتخاب وماک"), this); });
        m_chooser->setShortcut(Qt::Key_F4);
        system->addSeparator();
        system->addAction(QStringLiteral("خروج"), this, &QWidget::close);
        m_user = new QLabel(this);
        statusBar()->addWidget(m_user, 1);
        session::setMainWindowServices(this);
        DisableMenus();
    }
    ~StandInMainWindow() override { session::setMainWindowServices(nullptr); }

    // The launcher's words log in at once; otherwise the login dialog opens.
    void loginAtStart()
    {
        QStringList words(3);
        if (session::ParseCommandLine(words) >= 2) {
            core::SessionState &s = core::session();
            if (!words[2].isEmpty())
                s.gCompanyNo = core::TemplateDecodeStr(words[2]).toInt();
            qint16 system = session::kVemakSystemNo;
            Decimal location;
            s.gLoggedIn = session::UserLogin(system, words[0], words[1], s.gCompanyNo, location);
            return;
        }
        QTimer::singleShot(100, this, [] { session::frmXLogin::ShowLoginDialog(); });
    }

    void ShowHtmlHelp(const QString &, const QString &) override {}
    bool IsAllFormClosed(QWidget *) override { return true; }
    void DisableMenus() override
    {
        m_chooser->setEnabled(false);
        m_user->clear();
    }
    void NewUserInfo() override
    {
        const core::SessionState &s = core::session();
        m_chooser->setEnabled(s.gLocationSN > Decimal(0));
        m_user->setText(QStringLiteral("%1  |  %2  |  %3  |  %4")
                            .arg(s.gUserName, s.gLocationName, s.gVemakName, s.gWorkShamsiDate));
    }
    void stopClock() override {}
    void startClock() override {}
    void showAlerts() override {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        session::frmXLogin::release();
        session::frmAccess::Unload();
        QMainWindow::closeEvent(event);
    }

private:
    QAction *m_chooser = nullptr;
    QLabel *m_user = nullptr;
};

}  // namespace

int main(int argc, char **argv)
{
    server::registerServerObjects();
    if (argc == 3 && QByteArray(argv[1]) == "--create-demo") {
        QCoreApplication app(argc, argv);
        return createDemo(QString::fromLocal8Bit(argv[2]));
    }

    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    datalib::installQtMessageBoxes();
    datalib::installQtFileDialogs();
    try {
        if (!session::StartProgram())
            return 1;
    } catch (const DbError &e) {
        os::systemMessageBox(e.message(), os::MbCritical, QString::fromUtf16(session::loginText::kSystemTitle));
        return 1;
    }

    StandInMainWindow window;
    window.loginAtStart();
    window.show();
    const int code = app.exec();
    if (core::session().gTemplate)
        core::TemplateDone();
    return code;
}
