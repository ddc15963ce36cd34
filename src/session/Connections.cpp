#include "session/Connections.h"

#include "core/FieldCaptions.h"
#include "core/PasswordDecryption.h"
#include "core/ReportManager.h"
#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/datalib/Backend.h"
#include "platform/os/IniFile.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"
#include "platform/security/SecurityAgent.h"
#include "session/Rights.h"
#include "session/Startup.h"

#include <QDir>
#include <QHostInfo>
#include <QNetworkInterface>
#include <cerrno>
#include <unistd.h>

namespace vemak::session {

using core::session;
using datalib::Connection;
using datalib::SpArg;

namespace {

const QString kSettingsSection = QStringLiteral("Connections");
// The values the program has always been delivered with; a site overrides them in its
// settings.
const QString kDefaultSqlUser = QStringLiteral("kuzprogrammer");
const QString kDefaultServerPassword = QStringLiteral("9E1C07B3D58F26A4C0B9E7D1A3F5628C");
const QString kDefaultSiteTable = QStringLiteral("1:10,2:10,3:20,4:30,*:1");

constexpr int kStartupConnectionTimeout = 60;
// The data views' masks: view only, and everything.
constexpr int kViewOnlyRight = 8;
constexpr int kFullRight = 15;

const SystemLocalNetwork &systemNetwork()
{
    static const SystemLocalNetwork network;
    return network;
}

const LocalNetwork *&installedNetwork()
{
    static const LocalNetwork *network = nullptr;
    return network;
}

QString setting(const QString &key, const QString &fallback)
{
    return os::GetSetting(os::programSettingsApp(), kSettingsSection, key, fallback);
}

datalib::SystemObject &systemObject()
{
    datalib::SystemObject *object = session().gTemplate.get();
    if (!object)
        throw datalib::LibraryError(QStringLiteral("سيستم كتابخانه داده ساخته نشده است"));
    return *object;
}

std::shared_ptr<Connection> openStartupConnection(const QString &server, const QString &database,
                                                  const QString &password, const QString &folder)
{
    std::shared_ptr<Connection> connection = systemObject().NewConnection(server, database, startupSqlUser(), password);
    connection->setConnectionTimeout(kStartupConnectionTimeout);
    connection->setIniFileName(folder + QStringLiteral("Common.dbi"));
    connection->OpenConnection();
    return connection;
}

// The definition "_sp_GetConnectionInfo_A2" gives for a location and key.
struct ConnectionDefinition {
    QString server;
    QString provider;  // empty: nothing is defined for the key
    QString database;
    QString user;
    QString password;  // enciphered
    qint32 connectTimeout = 0;
    qint32 commandTimeout = 0;
};

ConnectionDefinition readDefinition(Connection &common, const Decimal &location, const QString &key)
{
    ConnectionDefinition d;
    Decimal locationArg = location;
    QString keyArg = key;
    bool unusedFlag = false;
    QString unusedNote;
    double unusedNumber = 0;
    common.CallSP(QStringLiteral("_sp_GetConnectionInfo_A2"),
                  {SpArg::inOut(locationArg), SpArg::inOut(keyArg), SpArg::out(d.server), SpArg::out(d.provider),
                   SpArg::out(d.database), SpArg::out(d.user), SpArg::out(d.password), SpArg::out(d.connectTimeout),
                   SpArg::out(d.commandTimeout), SpArg::out(unusedFlag), SpArg::out(unusedNote),
                   SpArg::out(unusedNumber)});
    return d;
}

QString noCommonConnection()
{
    return QStringLiteral("ارتباط با بانك اطلاعاتي مشترك برقرار نيست");
}

void showLibraryError()
{
    if (datalib::SystemObject *object = session().gTemplate.get())
        object->ShowError(0);
}

void release(std::shared_ptr<Connection> &connection)
{
    if (connection->state() != Connection::Closed)
        connection->Close();
    connection->Done();
    connection.reset();
}

}  // namespace

// --- the workstation's network addresses

QString SystemLocalNetwork::hostName(int &error) const
{
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0) {
        error = errno;
        return {};
    }
    error = 0;
    return QString::fromLocal8Bit(buffer);
}

std::optional<QList<QHostAddress>> SystemLocalNetwork::hostAddresses() const
{
    // The interfaces' own addresses: a host name lookup on a Linux desktop often gives
    // only the loopback entry of /etc/hosts.
    return QNetworkInterface::allAddresses();
}

const LocalNetwork &localNetwork()
{
    const LocalNetwork *installed = installedNetwork();
    return installed ? *installed : systemNetwork();
}

void setLocalNetwork(const LocalNetwork *network)
{
    installedNetwork() = network;
}

std::optional<LocalIPAddress> GetLocalIPAddress()
{
    const LocalNetwork &network = localNetwork();
    int error = 0;
    const QString host = network.hostName(error);
    if (host.isEmpty()) {
        os::systemMessageBox(QStringLiteral("Windows Sockets error ") + QString::number(error));
        return std::nullopt;
    }
    const std::optional<QList<QHostAddress>> addresses = network.hostAddresses();
    if (!addresses) {
        os::systemMessageBox(QStringLiteral("Winsock.dll is not responding."));
        return std::nullopt;
    }
    std::optional<LocalIPAddress> last;
    for (const QHostAddress &address : *addresses) {
        bool isIPv4 = false;
        const quint32 value = address.toIPv4Address(&isIPv4);
        if (!isIPv4 || address.isLoopback())
            continue;
        LocalIPAddress a;
        a.ip1 = quint8(value >> 24);
        a.ip2 = quint8(value >> 16);
        a.ip3 = quint8(value >> 8);
        a.ip4 = quint8(value);
        a.hostName = host.trimmed();
        a.dotted = QStringLiteral("%1.%2.%3.%4").arg(a.ip1).arg(a.ip2).arg(a.ip3).arg(a.ip4);
        last = a;
    }
    return last;
}

QString serverSiteTable()
{
    return setting(QStringLiteral("ServerSiteTable"), kDefaultSiteTable);
}

int serverHostFor(const QString &table, int thirdPart)
{
    int fallback = 1;
    std::optional<int> listed;
    for (const QString &entry : table.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        if (parts.size() != 2)
            continue;
        bool hostOk = false;
        const int host = parts[1].trimmed().toInt(&hostOk);
        if (!hostOk || host < 0 || host > 255)
            continue;
        const QString third = parts[0].trimmed();
        if (third == QLatin1String("*")) {
            fallback = host;
            continue;
        }
        bool thirdOk = false;
        if (third.toInt(&thirdOk) == thirdPart && thirdOk && !listed)
            listed = host;
    }
    return listed.value_or(fallback);
}

QString GetDefaultServerIP()
{
    const std::optional<LocalIPAddress> address = GetLocalIPAddress();
    if (!address)
        return {};
    QString server = QStringLiteral("%1.%2.%3.%4")
                         .arg(address->ip1)
                         .arg(address->ip2)
                         .arg(address->ip3)
                         .arg(serverHostFor(serverSiteTable(), address->ip3));
    QStringList words(5);
    ParseCommandLine(words);
    if (!words[4].isEmpty())
        server = words[4];
    return server;
}

qint32 SocketsLoByte(qint16 value)
{
    return qint32(value) & 0xFF;
}

qint32 HighByte(qint16 value)
{
    return (qint32(value) / 256) & 0xFF;
}

// --- the start-up connections

QString startupSqlUser()
{
    return setting(QStringLiteral("SqlUser"), kDefaultSqlUser);
}

QString defaultServerPassword()
{
    return setting(QStringLiteral("ServerPassword"), kDefaultServerPassword);
}

StartInfo ReadStartInfo(const QString &folder, const QString &section, const QString &defaultServer)
{
    const os::IniFile file(folder + QStringLiteral("StartInfo.dbi"));
    StartInfo info;
    info.server = os::IniFile::withoutQuotes(file.value(section, QStringLiteral("ServerIP"), defaultServer));
    info.encryptedPassword =
        os::IniFile::withoutQuotes(file.value(section, QStringLiteral("ServerPassword"), defaultServerPassword()));
    return info;
}

QStringList startupSecrets()
{
    QStringList secrets;
    try {
        const StartInfo info = ReadStartInfo(programFolder(), session().gExeName, QString());
        for (const QString &secret : {info.encryptedPassword.trimmed(), core::DecryptPassword(info.encryptedPassword)}) {
            if (!secret.isEmpty())
                secrets << secret;
        }
    } catch (const std::exception &) {
        // The error being shown matters more than a second one on the way to it.
    }
    return secrets;
}

void OpenSecurityConnections()
{
    const QString folder = programFolder();
    const QString defaultServer = GetDefaultServerIP();
    const StartInfo info = ReadStartInfo(folder, session().gExeName, defaultServer);
    const QString password = core::DecryptPassword(info.encryptedPassword);

    session().gSecurityConnection = openStartupConnection(info.server, QStringLiteral("TorveloSecurity"), password, folder);
    // Its dates follow the system object's format (0 from start-up on): our connections
    // keep no format of their own.
    session().gCommonConnection = openStartupConnection(info.server, QStringLiteral("Common"), password, folder);
}

void OpenSecurityConnection()
{
    const QString folder = programFolder();
    const StartInfo info = ReadStartInfo(folder, session().gExeName, GetDefaultServerIP());
    session().gSecurityConnection = openStartupConnection(info.server, QStringLiteral("TorveloSecurity"),
                                                          core::DecryptPassword(info.encryptedPassword), folder);
}

// --- the connections of a location

QString resolvedSiteServer(const QString &server, const Connection &warehouse)
{
    const QString embedded = datalib::kEmbeddedPrefix.toString();
    const QString s = server.trimmed();
    const QString own = warehouse.SQLServerName().trimmed();
    if (!s.startsWith(embedded, Qt::CaseInsensitive) || !own.startsWith(embedded, Qt::CaseInsensitive))
        return s;
    const QString path = s.mid(embedded.size()).trimmed();
    const QString ownFolder = own.mid(embedded.size()).trimmed();
    if (path.isEmpty())
        return embedded + ownFolder;
    if (QDir::isAbsolutePath(path))
        return embedded + QDir::cleanPath(path);
    return embedded + QDir::cleanPath(QDir(ownFolder).filePath(path));
}

bool OpenLocationConnection(std::shared_ptr<Connection> &connection, const QString &key, bool &made)
{
    made = false;
    try {
        Connection *common = session().gCommonConnection.get();
        if (!common)
            throw datalib::LibraryError(noCommonConnection());
        const ConnectionDefinition d = readDefinition(*common, session().gLocationSN, key);
        if (d.provider.isEmpty()) {
            core::TemplateMsgBox(QStringLiteral("Connections not defined"), 0);
            return false;
        }
        if (!securityAgent().CheckAppVersion(*common, session().gLocationSN.toString(), programVersion())) {
            exitProgram(ExitVersionRefused);
            return false;
        }
        // The connection holds the password it was opened with, so the definition is
        // compared in that same (decrypted) form: an unchanged definition keeps it.
        const QString password = core::DecryptPassword(d.password.trimmed());
        if (connection
            && (connection->SQLServerName() != d.server || connection->SQLDatabaseName() != d.database
                || connection->SQLUserId() != d.user || connection->SQLPassword() != password))
            release(connection);
        if (!connection) {
            std::shared_ptr<Connection> fresh = systemObject().NewConnection(d.server, d.database, d.user, password);
            fresh->setConnectionTimeout(d.connectTimeout);
            fresh->setCommandTimeout(d.commandTimeout);
            fresh->setIniFileSectionHasDBName(false);
            fresh->setIniFileName(programFolder() + QStringLiteral("Vemak.dbi"));
            // Only an open connection reaches the caller's variable: one that failed to
            // open would otherwise be kept by the next call's comparison.
            fresh->OpenConnection();
            connection = std::move(fresh);
            made = true;
        }
        return true;
    } catch (const DbError &) {
        showLibraryError();
        return false;
    }
}

LocationDefinition readLocationDefinition(const Decimal &location, const QString &key)
{
    Connection *common = session().gCommonConnection.get();
    if (!common)
        throw datalib::LibraryError(noCommonConnection());
    const ConnectionDefinition d = readDefinition(*common, location, key);
    LocationDefinition out;
    out.defined = !d.provider.isEmpty();
    if (!out.defined)
        return out;
    out.server = d.server;
    out.database = d.database;
    out.user = d.user;
    out.password = core::DecryptPassword(d.password.trimmed());
    out.connectTimeout = d.connectTimeout;
    out.commandTimeout = d.commandTimeout;
    return out;
}

std::unique_ptr<Connection> openLocationDefinition(const LocationDefinition &definition)
{
    if (!definition.defined)
        throw DbError(QStringLiteral("Connections not defined"));
    std::unique_ptr<Connection> connection =
        datalib::NewConnection(definition.server, definition.database, definition.user, definition.password);
    connection->setConnectionTimeout(definition.connectTimeout);
    connection->setCommandTimeout(definition.commandTimeout);
    connection->setIniFileSectionHasDBName(false);
    connection->OpenConnection();
    return connection;
}

QString GetHostNameFromServer()
{
    datalib::Recordset rs;
    if (Connection *warehouse = session().gConnection.get())
        rs = warehouse->Execute(QStringLiteral("SELECT Host_Name() AS HostName"));
    if (rs.isEmpty()) {
        core::TemplateMsgBox(QStringLiteral("خطا در تهيه نام دستگاه از سرور"), os::MbCritical, QStringLiteral("سيستم وماک"));
        return {};
    }
    return dbvalue::toText(rs.value(u"HostName"));
}

// --- the warehouse connection

bool OpenVemakConnection()
{
    core::SessionState &s = session();
    bool made = false;
    if (s.gLocationSN > Decimal(0)) {
        OpenLocationConnection(s.gConnection, QStringLiteral("Main"), made);
    } else if (!s.gConnection) {
        if (!s.gCommonConnection)
            throw datalib::LibraryError(noCommonConnection());
        const Connection &common = *s.gCommonConnection;
        std::shared_ptr<Connection> fresh = systemObject().NewConnection(
            common.SQLServerName(), QStringLiteral("Vemak"), common.SQLUserId(), common.SQLPassword());
        fresh->setConnectionTimeout(common.connectionTimeout());
        fresh->setIniFileName(programFolder() + exeBaseNameExactCase(programExecutable()) + QStringLiteral(".dbi"));
        fresh->setIniFileSectionHasDBName(false);
        fresh->OpenConnection();
        s.gConnection = std::move(fresh);
        made = true;
    }
    if (!s.gConnection)
        return false;
    Connection &warehouse = *s.gConnection;
    if (made) {
        CreateReportManager();
        core::DefineFieldCaptions(warehouse);
        warehouse.DefineDatabaseOfTables(QStringLiteral("ProductPlanning.."), QStringLiteral("pFactory"));
        warehouse.DefineDatabaseOfTables(QStringLiteral("TorveloSecurity.."), QStringLiteral("Users"));
        warehouse.setCreateSetSNTrigger(true);
        warehouse.setRemoveSetSNTrigger(false);
        warehouse.setAutoMark(false);
        systemObject().setCellTextInTooltip(true);
    } else if (s.gReportMan) {
        // A kept report manager would otherwise print and export with the rights of whoever
        // logged in when the connection was made.
        GiveReportManagerTheUser(*s.gReportMan);
    }
    // A kept connection follows the session too: new keys must carry the fraction of the
    // site the user now works at, and a site of 0 may only look.
    ApplySessionSite(warehouse);
    return made;
}

void CreateReportManager()
{
    core::SessionState &s = session();
    // The old manager is let go without its Done: its reports belong to the old connection.
    s.gReportMan = core::newReportManager();
    if (!s.gReportMan)
        return;
    core::ReportManager &reports = *s.gReportMan;
    reports.setTemplate(s.gTemplate);
    GiveReportManagerTheUser(reports);
    reports.DefineConnection(s.gConnection);
}

void GiveReportManagerTheUser(core::ReportManager &reports)
{
    const core::SessionState &s = session();
    const bool printFlag = GetAccessRight(QStringLiteral("AccessPrint")) == kViewOnlyRight;
    reports.SetUserID(s.gUserID, printFlag, s.gCompanyID, s.gCompanyName, GetDefaultServerIP());
}

void InitReportBaseData()
{
    core::SessionState &s = session();
    if (s.gReportMan)
        s.gReportMan->InitBaseData(s.gWorkYear, s.gVemakSN);
}

void ApplySessionSite(Connection &connection)
{
    const Decimal &identifier = session().gIdentifier;
    connection.setIdentifier(identifier);
    connection.setAccessRight(identifier.isZero() ? kViewOnlyRight : kFullRight);
}

void ApplySessionSite()
{
    if (Connection *warehouse = session().gConnection.get())
        ApplySessionSite(*warehouse);
}

}  // namespace vemak::session
