/*
 * Decides whether the program was started by the launcher by reading the parent process's entries
 * under /proc, and runs the login. The login checks the code, the launcher rule and the
 * credential. It then settles the location, fills the session state and opens the warehouse
 * connection. Finally it resolves and stores the warehouse, refreshes the main window and closes
 * the security connection. The order matters: the security connection must be open before the
 * credential check, the location must be set before the company and identifier are read, and the
 * identifier must be read before the warehouse connection is opened. Tests can replace the process
 * source and the post-login follow-up through function-local statics.
 */
#include "session/Login.h"
#include "session/FrmVemakAbout.h"

#include "core/SessionState.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"
#include "platform/security/SecurityAgent.h"
#include "session/Connections.h"
#include "session/MainWindowServices.h"
#include "session/Rights.h"
#include "session/Startup.h"
#include "session/frmAccess.h"
#include "session/frmUserSystemLocation.h"
#include "session/frmSelectVemak.h"
#include "session/frmXLogin.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <unistd.h>

namespace vemak::session {

using core::session;
using datalib::SpArg;

// --- the launcher rule

namespace {

// The installed source, not owned by this file; nullptr means processInfo falls back to the system
// source.
const ProcessInfo *&installedProcessInfo()
{
    static const ProcessInfo *info = nullptr;
    return info;
}

const QString kUnknownProcess = QStringLiteral("UnKnown");
// "-1" fails isProcessID, so a failed parent lookup passed on to GetProcessName yields
// kUnknownProcess.
const QString kNoProcess = QStringLiteral("-1");

// A process identifier as the /proc folder names it; nothing else reaches a file name.
bool isProcessID(const QString &id)
{
    bool ok = false;
    const qlonglong value = id.toLongLong(&ok);
    // The round trip accepts only canonical positive decimals: "42" gives 42 and then "42", which
    // is accepted, while "042", "+5", " 5", "0" and "../1" are all rejected. As a result only
    // digits ever reach a /proc path.
    return ok && value > 0 && id == QString::number(value);
}

}  // namespace

QString SystemProcessInfo::currentProcessID() const
{
    return QString::number(qint64(::getpid()));
}

QString SystemProcessInfo::GetParentProcessID(const QString &processID) const
{
    if (!isProcessID(processID))
        return kNoProcess;
    QFile stat(QStringLiteral("/proc/") + processID + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return kNoProcess;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so the fields
    // are counted from the last ")".
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return kNoProcess;
    // For "17 (a) b) S 1 ...", the last ")" is the one after b, and the rest splits into ["S",
    // "1", ...]. Field 1 is therefore the parent id.
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    if (fields.size() < 2 || !isProcessID(QString::fromLatin1(fields.at(1))))
        return kNoProcess;
    return QString::fromLatin1(fields.at(1));
}

QString SystemProcessInfo::GetProcessName(const QString &processID) const
{
    if (!isProcessID(processID))
        return kUnknownProcess;
    const QString folder = QStringLiteral("/proc/") + processID;
    // The target is empty when the link is missing or cannot be read.
    const QString target = QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget();
    if (!target.isEmpty())
        return QFileInfo(target).fileName();
    // Another user's process hides its executable; its command name is still readable
    // (cut to 15 characters by the kernel, long enough for the launcher's).
    QFile comm(folder + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly)) {
        const QString name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return kUnknownProcess;
}

const ProcessInfo &processInfo()
{
    static const SystemProcessInfo system;
    const ProcessInfo *installed = installedProcessInfo();
    return installed ? *installed : system;
}

void setProcessInfo(const ProcessInfo *info)
{
    installedProcessInfo() = info;
}

QString launcherName()
{
    // Read from program settings at every call: section "Launcher", key "Name".
    return os::GetSetting(os::programSettingsApp(), QStringLiteral("Launcher"), QStringLiteral("Name"),
                          QStringLiteral("KuzNet"));
}

bool isLauncherName(const QString &processName, const QString &launcher)
{
    // Strips blanks and a case-insensitive ".exe" suffix, so "Launcher.EXE" matches "launcher". An
    // empty process name never matches.
    auto bare = [](QString name) {
        name = name.trimmed();
        if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            name.chop(4);
        return name;
    };
    const QString name = bare(processName);
    return !name.isEmpty() && name.compare(bare(launcher), Qt::CaseInsensitive) == 0;
}

bool IsRunFromKuzNet()
{
    const ProcessInfo &info = processInfo();
    const QString parent = info.GetParentProcessID(info.currentProcessID());
    return isLauncherName(info.GetProcessName(parent), launcherName());
}

// --- the login

namespace {

// What the login shows while it works (the about window and the hourglass), taken back
// however the login ends.
class WorkingIndicator {
public:
    // Stopping in the destructor restores the cursor and removes the window on every return and on
    // any exception.
    ~WorkingIndicator() { stop(); }
    void start()
    {
        // Only a widget application gets the window and cursor. m_cursor records whether the
        // cursor was set, so stop restores it only in that case.
        if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
            m_about = std::make_unique<FrmVemakAbout>();
            m_about->show();
            // Lets the window paint before the login's blocking calls.
            QCoreApplication::processEvents();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_cursor = true;
        }
    }
    void stop()
    {
        if (m_cursor)
            QApplication::restoreOverrideCursor();
        m_cursor = false;
        // Deleting the window here is the only thing that removes it, since a click merely hides
        // it.
        m_about.reset();
    }

private:
    std::unique_ptr<FrmVemakAbout> m_about;
    bool m_cursor = false;
};

bool isProgrammer(const QString &userCode)
{
    const datalib::Recordset rows = session().gCommonConnection->SPRecordset(
        QStringLiteral("___spr_GetUserInfo"), {SpArg::in(QString(), DbType::Text), SpArg::in(userCode, DbType::Text)});
    // No rows or no IsProgrammer field means not a programmer, and a null value does too.
    if (rows.isEmpty() || !rows.hasField(u"IsProgrammer"))
        return false;
    const QVariant value = rows.value(u"IsProgrammer");
    return !dbvalue::isNull(value) && dbvalue::coerce(value, DbType::Bool).toBool();
}

bool credentialIsValid(qint16 systemNo, const QString &userCode, const QString &credential, qint32 &number)
{
    // An empty credential or code is rejected before any database call.
    if (credential.isEmpty() || userCode.isEmpty())
        return false;
    datalib::Connection &security = *session().gSecurityConnection;
    QString userName;
    QString unused;
    qint16 status = 0;
    const int result = security.CallSP(QStringLiteral("_sp_GetAppUserInfo"),
                                       {SpArg::in(systemNo, DbType::Int16), SpArg::in(userCode, DbType::Text),
                                        SpArg::inOut(number), SpArg::out(userName), SpArg::out(unused),
                                        SpArg::out(status)});
    // The user name is stored even when the check below fails.
    session().gUserName = userName;
    if (result != 0 || status <= 0)
        return false;
    // The status must be positive before the security agent checks the credential on the security
    // connection.
    return securityAgent().CheckUserLogin(security, userCode, credential);
}

// The name of the location the caller chose (the location change), when it is one of the
// user's locations of this system; a caller that chose none passes 0.
std::optional<QString> chosenLocationName(qint16 systemNo, const QString &userCode, const Decimal &location)
{
    const std::optional<qint32> user = security::SecurityAgent::userIdOf(userCode);
    // A zero location, or a code that gives no user id, skips the lookup.
    if (location.isZero() || !user)
        return std::nullopt;
    const datalib::Recordset rows = session().gCommonConnection->Execute(
        QStringLiteral("SELECT Sharh FROM V_UserSystemLocation WHERE UserID = ? AND SystemNO = ? AND SystemLocationSN = ?"),
        {*user, systemNo, dbvalue::fromDecimal(location)});
    if (rows.isEmpty())
        return std::nullopt;
    return dbvalue::toText(rows.value(0));
}

// The session's location: the one the caller chose, else the user's only one, else the
// user's choice among several. False when the program is to end (no location, or the
// chooser's return).
bool settleLocation(qint16 systemNo, const QString &userCode, Decimal &location)
{
    core::SessionState &s = session();
    // A valid location from the caller is taken without counting the user's locations.
    if (const std::optional<QString> chosen = chosenLocationName(systemNo, userCode, location)) {
        s.gLocationSN = location;
        s.gLocationName = *chosen;
        return true;
    }
    qint16 locations = 0;
    s.gCommonConnection->CallSP(QStringLiteral("_sp_Count_SystemLocation"),
                                {SpArg::in(systemNo, DbType::Int16), SpArg::in(userCode, DbType::Text),
                                 SpArg::out(locations)});
    // With two or more locations, only the chooser's exit request is read here.
    if (locations >= 2) {
        frmUserSystemLocation chooser;
        chooser.setaUserID(userCode);
        chooser.exec();
        return !chooser.exitRequested();
    }
    if (locations == 1) {
        QString name;
        s.gCommonConnection->CallSP(QStringLiteral("_sp_GetSystemLocationInfo"),
                                    {SpArg::in(systemNo, DbType::Int16), SpArg::in(userCode, DbType::Text),
                                     SpArg::out(location), SpArg::out(name)});
        s.gLocationSN = location;
        s.gLocationName = name;
        return true;
    }
    // A count of zero, or below, ends the program after the message.
    core::TemplateMsgBox(QString::fromUtf16(loginText::kNoLocation), os::MbRightAlign,
                         QString::fromUtf16(loginText::kErrorTitle));
    exitProgram(ExitNormal);
    return false;
}

void hideLoginDialog()
{
    if (frmXLogin *dialog = frmXLogin::openDialog())
        dialog->hide();
}

LoginFollowUp &installedFollowUp()
{
    // Empty until setLoginFollowUp installs one.
    static LoginFollowUp followUp;
    return followUp;
}

}  // namespace

void setLoginFollowUp(LoginFollowUp followUp)
{
    installedFollowUp() = std::move(followUp);
}

bool UserLogin(qint16 &systemNo, QString &userCode, QString &credential, qint32 &number, Decimal &location)
{
    // The working indicator lets events through: a close of the program waits for the login.
    const core::CloseWaits closeWaits;
    core::SessionState &s = session();
    MainWindowServices &mainWindow = mainWindowServices();
    const QString wrongPassword = QString::fromUtf16(loginText::kWrongPassword);
    const QString errorTitle = QString::fromUtf16(loginText::kErrorTitle);

    // A blank code names nobody: it is a wrong password, whoever started the program.
    if (userCode.trimmed().isEmpty()) {
        mainWindow.stopClock();
        core::TemplateMsgBox(wrongPassword, os::MbOkCancel | os::MbRightAlign, errorTitle);
        return false;
    }

    // A missing common connection is thrown rather than shown, because every later step uses it.
    if (!s.gCommonConnection)
        throw DbError(QStringLiteral("اتصال به بانك اطلاعات مشترك برقرار نيست"));
    // Short-circuit: the launcher check runs only for users who are not programmers.
    if (!isProgrammer(userCode) && !IsRunFromKuzNet()) {
        os::systemMessageBox(QString::fromUtf16(loginText::kNotFromLauncher), os::MbCritical,
                             QString::fromUtf16(loginText::kNotFromLauncherTitle));
        exitProgram(ExitNormal);
        return false;
    }

    // The clock is started again at the end of a successful login.
    mainWindow.stopClock();
    // Reopens the security connection when an earlier successful login closed it.
    if (!s.gSecurityConnection || s.gSecurityConnection->state() != datalib::Connection::Open)
        OpenSecurityConnection();

    if (!credentialIsValid(systemNo, userCode, credential, number)) {
        core::TemplateMsgBox(wrongPassword, os::MbOkCancel | os::MbRightAlign, errorTitle);
        return false;
    }

    if (!settleLocation(systemNo, userCode, location))
        return false;

    hideLoginDialog();
    WorkingIndicator working;
    working.start();

    QString companyName;
    qint32 companyNo = 0;
    s.gCommonConnection->CallSP(QStringLiteral("_sp_GetCompanyID_A2"),
                                {SpArg::in(dbvalue::fromDecimal(s.gLocationSN), DbType::Decimal),
                                 SpArg::out(companyName), SpArg::out(companyNo)});
    s.gCompanyID = QString::number(companyNo);
    // Company number 23 gets a fixed name instead of the one the procedure returns.
    s.gCompanyName = companyNo == 23 ? QString::fromUtf16(loginText::kTorveloGroup) : companyName;

    // gIdentifier must be read before OpenVemakConnection, which applies it to the warehouse
    // connection.
    s.gCommonConnection->CallSP(QStringLiteral("_sp_GetIdentifier"),
                                {SpArg::in(dbvalue::fromDecimal(s.gLocationSN), DbType::Decimal),
                                 SpArg::out(s.gIdentifier)});

    // The credential is stored exactly as passed in.
    s.gPasswordHash = credential;
    // The credential check accepted the code, so it reads as a number.
    s.gUserID = security::SecurityAgent::userIdOf(userCode).value_or(0);
    core::SetTemplateUserID(s.gUserID);

    // Runs after gUserID is set and before the warehouse connection is opened.
    frmAccess::instance().RefreshAccess();
    // Its return value is ignored; success is judged by gConnection alone.
    OpenVemakConnection();
    // Without a connection the user has been told why (the library's error, the missing
    // definition) or the program is ending: a second box would only repeat it.
    if (!s.gConnection)
        return false;
    if (s.gIdentifier.isZero())
        s.gConnection->setAccessRight(8);

    QString vemakName;
    // The procedure may change both gVemakSN and gIdentifier in place.
    s.gConnection->CallSP(QStringLiteral("sp_GetVemakSN"),
                          {SpArg::inOut(s.gVemakSN), SpArg::inOut(s.gIdentifier), SpArg::out(vemakName)});
    if (s.gVemakSN.isZero()) {
        // The window and hourglass are removed first so the message is not hidden behind them
        // before the program ends.
        working.stop();
        core::TemplateMsgBox(QString::fromUtf16(loginText::kNoWarehouse), os::MbCritical,
                             QString::fromUtf16(loginText::kSystemTitle));
        exitProgram(ExitNormal);
        return false;
    }
    s.gVemakName = vemakName;
    // The store the warehouse choice and the main window read.
    const QString app = warehouseSettingsApp();
    const QString section = QStringLiteral("Settings");
    os::SaveSetting(app, section, QStringLiteral("VemakSN"), s.gVemakSN.toString());
    os::SaveSetting(app, section, QStringLiteral("VemakName"), s.gVemakName);
    // Reading the values back makes the session hold exactly what settings store. An unparsable
    // number becomes Decimal(), which is zero.
    s.gVemakSN = Decimal::parse(os::GetSetting(app, section, QStringLiteral("VemakSN"), QStringLiteral("0")))
                     .value_or(Decimal());
    s.gVemakName = os::GetSetting(app, section, QStringLiteral("VemakName"));

    mainWindow.showAlerts();
    mainWindow.NewUserInfo();
    ApplyUserAccess();
    mainWindow.startClock();
    // The follow-up is called now, and any work it returns is deferred until the main window has
    // been shown. An empty follow-up or empty work does nothing.
    if (const LoginFollowUp &followUp = installedFollowUp())
        if (std::function<void()> work = followUp())
            mainWindow.afterShown(std::move(work));

    if (s.gSecurityConnection) {
        // The security connection is closed and released after success; the next login reopens it.
        s.gSecurityConnection->Close();
        s.gSecurityConnection.reset();
    }
    // Stopped explicitly before returning true; the destructor would also stop it.
    working.stop();
    return true;
}

}  // namespace vemak::session
