#pragma once
// The connections of the session: the security and common connections that the start-up
// file names (open before anybody logs in), the connections a system location defines
// under a key ("Main" the warehouse database, others for other systems' databases), and
// the warehouse connection `gConnection` with the options the data views rely on.
//
// Start-up file. `StartInfo.dbi` in the program's folder, section the executable's base
// name (gExeName): "ServerIP" (default: GetDefaultServerIP) and "ServerPassword", the SQL
// password enciphered as hex (default: the setting below). A key present with an empty
// value is the empty text, not the default.
//
// Settings (program settings, section "Connections"), read at every use, never written:
//   "SqlUser"          the SQL user of the start-up connections, default "kuzprogrammer"
//   "ServerPassword"   the enciphered password used when the start-up file has none,
//                      default the program's long-standing text
//   "ServerSiteTable"  the default-server table (see GetDefaultServerIP)
// No password, plain or enciphered, is ever logged, shown or written by these routines.
//
// Reuse of a location's connection. A connection the caller already holds is kept when
// its server, database, SQL user and password (as the connection was opened, that is
// after decryption) equal the definition's; otherwise it is closed and made anew. The
// warehouse connection, kept or new, always takes the site identifier and the view-only
// state of the session as it is now (`ApplySessionSite`).

#include "platform/base/Decimal.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace vemak::datalib {
class Connection;
}

namespace vemak::core {
class ReportManager;
}

namespace vemak::session {

// --- the workstation's network addresses

// The operating system's host name and the host's addresses, in the system's order.
class LocalNetwork {
public:
    virtual ~LocalNetwork() = default;
    // The host name; empty, with the system's error number in `error`, when it cannot be had.
    virtual QString hostName(int &error) const = 0;
    // The host's addresses; nullopt when they cannot be looked up.
    virtual std::optional<QList<QHostAddress>> hostAddresses() const = 0;
};

// The machine's own: the host name and the addresses of its interfaces.
class SystemLocalNetwork final : public LocalNetwork {
public:
    QString hostName(int &error) const override;
    std::optional<QList<QHostAddress>> hostAddresses() const override;
};

// The network the session asks; the machine's own unless a test installed another (not
// owned; nullptr restores the machine's).
const LocalNetwork &localNetwork();
void setLocalNetwork(const LocalNetwork *network);

// One IPv4 address of the workstation.
struct LocalIPAddress {
    quint8 ip1 = 0, ip2 = 0, ip3 = 0, ip4 = 0;
    QString hostName;
    QString dotted;
};

// The last IPv4 address of the host's list that is not a loopback address; nullopt when
// there is none, after a plain system message when the host name or the lookup failed.
std::optional<LocalIPAddress> GetLocalIPAddress();

// The default server of the start-up connections: the workstation's address with its
// fourth part taken from the site table by its third part, or the fifth command-line word
// when there is one. Empty when the workstation's address cannot be had, even with a
// fifth word.
QString GetDefaultServerIP();

// The site table: "third:fourth" pairs separated by ",", "*:fourth" for every other third
// part (absent: 1). Entries that do not read are left out.
QString serverSiteTable();
// The fourth part the table gives a third part.
int serverHostFor(const QString &table, int thirdPart);

// The low and the high byte of the socket library's 16-bit version word.
qint32 SocketsLoByte(qint16 value);
qint32 HighByte(qint16 value);

// --- the start-up connections

// The SQL user of the start-up connections and the enciphered password used when the
// start-up file holds none (settings, with the program's long-standing values by default).
QString startupSqlUser();
QString defaultServerPassword();

struct StartInfo {
    QString server;
    QString encryptedPassword;
};
// Reads the start-up file of `folder` (section `section`) with `defaultServer` as the
// server's default and the default password above.
StartInfo ReadStartInfo(const QString &folder, const QString &section, const QString &defaultServer);

// The start-up connections' password as the start-up file (or the setting) gives it and
// deciphered, for masking them in a message of the start; empty texts left out, and
// nothing when they cannot be read.
QStringList startupSecrets();

// Reads the start-up file and opens gSecurityConnection ("TorveloSecurity") and
// gCommonConnection ("Common") through the system object. A failure to open either passes
// to the caller as DbError.
void OpenSecurityConnections();
// Reads the start-up file and opens gSecurityConnection alone, as OpenSecurityConnections
// does: a later login makes it again after an earlier one closed it, while the common
// connection (which the rights cache's viewer is on) stays as it is.
void OpenSecurityConnection();

// --- the connections of a location

// Opens, or keeps, the connection the current location (gLocationSN) defines under `key`
// into `connection`, after the security component has accepted this version of the
// program for the location. `made` is true exactly when a new connection was made and
// opened. False (with "Connections not defined") when no connection is defined for the
// key, leaving `connection` as it was; false after the library's error for any failure;
// false after asking the program to end when the version is refused.
bool OpenLocationConnection(std::shared_ptr<datalib::Connection> &connection, const QString &key, bool &made);

// What a location defines under a key, as a connection is made from it (the password
// deciphered); `defined` false when the location has no such definition.
struct LocationDefinition {
    bool defined = false;
    QString server;
    QString database;
    QString user;
    QString password;
    qint32 connectTimeout = 0;
    qint32 commandTimeout = 0;
};
// Read through gCommonConnection, on its thread, for any location (not only the current
// one); throws DbError when it cannot be read.
LocationDefinition readLocationDefinition(const Decimal &location, const QString &key);
// A definition read above opened as OpenLocationConnection opens its own, but with no version
// check, no box and no system object, so from any thread (the connection then belongs to it);
// throws DbError when it is not defined or cannot be opened.
std::unique_ptr<datalib::Connection> openLocationDefinition(const LocationDefinition &definition);

// A server address a site setting names, as the warehouse connection would name it: for the
// embedded back end "embedded:" alone is the warehouse connection's own folder and a
// relative folder lies in it; other addresses go as given.
QString resolvedSiteServer(const QString &server, const datalib::Connection &warehouse);

// The workstation's name as the warehouse server sees it; empty (after a message) when
// the server gives none.
QString GetHostNameFromServer();

// --- the warehouse connection

// Opens or keeps gConnection for the session's location (without a location: one on the
// common connection's server), and on a new connection declares the field captions, the
// databases of the tables "pFactory" and "Users", and the key options. True when a new
// connection was made. Errors of the location's connection are shown by
// OpenLocationConnection; others pass to the caller.
bool OpenVemakConnection();

// Makes gReportMan anew from the installed factory (none without one) and sets it up on
// gConnection: the system object, the user with the print flag (view only on
// "AccessPrint"), the company and the default server, then the connection.
void CreateReportManager();
// The user now logged in, with the print flag of his "AccessPrint" right, his company and
// the default server, handed to a report manager: at its creation and at every later login
// that keeps the connection.
void GiveReportManagerTheUser(core::ReportManager &reports);
// Hands the working year and warehouse to the report manager before a report.
void InitReportBaseData();

// Gives `connection` the session's site identifier, and makes it view-only (8) when that
// identifier is 0 and editable (15) otherwise. For a kept warehouse connection and after
// the warehouse choice changes the identifier.
void ApplySessionSite(datalib::Connection &connection);
// ApplySessionSite on gConnection when there is one.
void ApplySessionSite();

}  // namespace vemak::session
