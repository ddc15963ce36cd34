#pragma once
// The main window on a copy of the demo folder, the session started as the program's start
// leaves it (start-up file naming the copy, security and common connections open), with the
// operating system's answers replaced: the launcher is the parent process, the network is a
// fixed one, message boxes and file dialogs are scripted, exits are recorded, the machine's
// clock is never set and the lock keys are in a known state.

#include "core/SessionState.h"
#include "core/WorkingDate.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/TemplateWrappers.h"
#include "mainwindow/mdiMain.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/ClockSetter.h"
#include "platform/os/FileDialog.h"
#include "platform/os/KeyboardState.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"
#include "platform/security/SecurityAgent.h"
#include "session/Connections.h"
#include "session/Login.h"
#include "session/MainWindowServices.h"
#include "session/Rights.h"
#include "session/Startup.h"
#include "session/frmAccess.h"
#include "session/frmXLogin.h"
#include "support/Launcher.h"
#include "support/TempDir.h"
#include "support/db/TestDataFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHostAddress>
#include <QSettings>
#include <gtest/gtest.h>
#include <memory>

namespace vemak::test {

inline const QString kAdminPassword = QStringLiteral("Zq-admin-1942");
inline const QString kClerkPassword = QStringLiteral("Zq-anbar-7731");

class FixedNetwork final : public session::LocalNetwork {
public:
    QString hostName(int &error) const override
    {
        error = 0;
        return QStringLiteral("ws-1");
    }
    std::optional<QList<QHostAddress>> hostAddresses() const override
    {
        return QList<QHostAddress>{QHostAddress(QStringLiteral("192.168.1.20"))};
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::setClock(&pcClock);
        clearProgramSettings();
        core::resetSession();
        core::CreateTemplate();
        core::session().gTemplate->setLogFileName(programDir.file(QStringLiteral("Vemak.log")));
        core::session().gExeName = QStringLiteral("Vemak");
        core::SetWorkingDate(pcClock.now().date());
        session::setProgramFolder(programDir.path());
        session::setProgramExecutable(programDir.file(QStringLiteral("VemakExe")));
        session::setCommandLineText(QString());
        session::setLocalNetwork(&network);
        session::setProcessInfo(&processes);
        session::forgetLoginLine();
        session::frmXLogin::resetFailedAttempts();
        os::setClockSetter(&clockSetter);
        os::setKeyboardState(&keys);

        QFile file(programDir.file(QStringLiteral("StartInfo.dbi")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString("[Vemak]\r\nServerIP=" + folder.server() + "\r\nServerPassword=" + kDemoCipher + "\r\n").toUtf8());
        file.close();
        session::OpenSecurityConnections();
        session::securityAgent().setIterations(1000);
        datalib::Connection &security = *core::session().gSecurityConnection;
        ASSERT_TRUE(session::securityAgent().setPassword(security, 1, kAdminPassword));
        ASSERT_TRUE(session::securityAgent().setPassword(security, 2, kClerkPassword));
    }

    void TearDown() override
    {
        window.reset();
        // Windows a test left open (closed windows delete themselves on the next loop).
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->testAttribute(Qt::WA_DeleteOnClose))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session::frmXLogin::release();
        session::frmAccess::Unload();
        if (core::session().gTemplate)
            core::TemplateDone();
        core::resetSession();
        session::setProcessInfo(nullptr);
        session::setMainWindowServices(nullptr);
        session::setLocalNetwork(nullptr);
        session::setCommandLineText(std::nullopt);
        session::setProgramExecutable(QString());
        session::setProgramFolder(QString());
        session::securityAgent().setIterations(security::SecurityAgent::kDefaultIterations);
        session::forgetLoginLine();
        session::frmXLogin::resetFailedAttempts();
        mainwindow::setMenuBuilder({});
        os::setClockSetter(nullptr);
        os::setKeyboardState(nullptr);
        os::setClock(nullptr);
        clearProgramSettings();
    }

    static void clearProgramSettings()
    {
        QSettings settings(os::userSettingsFile(os::programSettingsApp()), QSettings::IniFormat);
        settings.clear();
    }

    // The launcher's words: user code, credential and, when given, the encoded company.
    void setLauncherWords(const QString &code, const QString &password, const QString &third = {})
    {
        QString line = code + QStringLiteral("  ") + session::securityAgent().credentialFor(code, password);
        if (!third.isEmpty())
            line += u' ' + third;
        session::setCommandLineText(line);
    }

    // The window made and loaded as the program does (its first show).
    mainwindow::mdiMain &makeWindow()
    {
        window = std::make_unique<mainwindow::mdiMain>();
        window->resize(1024, 700);
        window->Form_Load();
        return *window;
    }

    std::shared_ptr<datalib::Connection> openVemak()
    {
        std::shared_ptr<datalib::Connection> c =
            datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }
    std::shared_ptr<datalib::Connection> openCommon()
    {
        std::shared_ptr<datalib::Connection> c =
            datalib::NewConnection(folder.server(), QStringLiteral("Common"), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }

    // Gives a group of the demo a right on an access name (a new access item of this system).
    void grant(const QString &name, const char *group, bool enable, bool ins, bool upd, bool del)
    {
        static int next = 900;
        auto common = openCommon();
        const QString key = QString::number(++next) + QStringLiteral(".101");
        common->Execute(QStringLiteral("INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, "
                                       "DefaultEnable) VALUES (?, 1.101, ?, ?, ?, 'Mnu', 0)"),
                        {key.toDouble(), next, name, name});
        common->Execute(QStringLiteral("INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, "
                                       "Upd, Del, Value) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                        {key.toDouble() + 5000, QString::fromLatin1(group).toDouble(), key.toDouble(), int(enable),
                         int(ins), int(upd), int(del)});
    }

    // Chooses a menu item as a user does and returns the window of the screen it opened;
    // nullptr when the item is missing, hidden or disabled, or opened nothing of that name.
    static QWidget *openFromMenu(mainwindow::mdiMain &main, const char *item, const char *screen)
    {
        QAction *action = main.findMenuItem(QString::fromLatin1(item));
        EXPECT_NE(action, nullptr) << item;
        if (!action || !action->isEnabled() || !action->isVisible())
            return nullptr;
        action->trigger();
        QApplication::processEvents();
        return core::findLoadedScreen(QString::fromLatin1(screen));
    }

    qint64 logLines(const QString &object)
    {
        return openVemak()
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = ?"), {object})
            .toLongLong();
    }

    // 1404/12/19 (Esfand) at 10:15:30.
    os::FixedClock pcClock{QDateTime(QDate(2026, 3, 10), QTime(10, 15, 30))};
    TestDataFolder folder{TestDataFolder::WithDemo};
    TempDir programDir;
    FixedNetwork network;
    LauncherParent processes;
    os::RecordingClockSetter clockSetter;
    os::FixedKeyboardState keys{os::LockState::On, os::LockState::Off};
    os::ScriptedMessageBoxes boxes;
    os::ScriptedFileDialogs dialogs;
    session::RecordedExits exits;
    std::unique_ptr<mainwindow::mdiMain> window;
};

}  // namespace vemak::test
