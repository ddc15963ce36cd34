// The procedures of the login and the session: the user record, the user's system
// locations, company and site identifier, the rights list, the connection definitions of
// a location, the current warehouse, and the audit and usage log writer.
//
// User codes reach these procedures as the login typed them (text). A code counts only
// when it is a plain 32-bit number, blanks around it allowed as on the server; anything
// else (an apostrophe, letters, an empty text) is an unknown user: no rows, zero counts.
// Every value goes to the statements as a bound parameter.
//
// Passwords: no procedure here reads or returns a stored password. The login's store is
// the security component's (TorveloSecurity..SecCredential) and is changed only through
// SecurityAgent::changePassword; "_sp_GetUserInfo" and "_sp_ChangePassword" remain for
// callers of the older password dialog, answering "no stored password" and refusing.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/engine/Session.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace vemak::server {

namespace {

// The user code as the statements bind it: the number, or NULL (matching no row).
QVariant userCode(const QString &typed)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    const QString code = typed.trimmed();
    if (!digits.match(code).hasMatch())
        return QVariant();
    const qint64 value = code.toLongLong();
    return value <= std::numeric_limits<qint32>::max() ? QVariant(qint32(value)) : QVariant();
}

// The user's locations of one system, in key order.
const QString kUserLocations = QStringLiteral(
    "FROM Common..uUserAccess ua "
    "INNER JOIN Common..uSystemLocation l ON ua.SystemLocationID = l.SystemLocationSN "
    "INNER JOIN Common..uSystem s ON l.SystemID = s.SystemSN "
    "WHERE s.SystemNO = ? AND ua.UserID = ?");

// ___spr_GetUserInfo '', <user code>: the user's row (UserID, UserName, IsActive,
// IsProgrammer), none for an unknown code. The first argument is not used.
int getUserRecord(ProcContext &c)
{
    c.addResult(c.query(QStringLiteral("SELECT u.UserId AS UserID, u.UserName, u.IsActive, "
                                       "CAST(ISNULL(i.IsProgrammer, 0) AS bit) AS IsProgrammer "
                                       "FROM TorveloSecurity..Users u "
                                       "LEFT OUTER JOIN Common..uUserInfo i ON i.UserID = u.UserId "
                                       "WHERE u.UserId = ?"),
                        {userCode(c.text(1))}));
    return 0;
}

// _sp_GetAppUserInfo: the display name and a status, 1 for an active user, -1 for an
// inactive one, 0 for an unknown code. The number is handed back unchanged; the second
// text is not used. The credential itself is the security component's to check.
int getAppUserInfo(ProcContext &c)
{
    const ResultSet rs = c.query(QStringLiteral("SELECT UserName, IsActive FROM TorveloSecurity..Users WHERE UserId = ?"),
                                 {userCode(c.text(1))});
    c.setOut(2, c.arg(2));
    c.setOut(4, QString());
    if (rs.rowCount() == 0) {
        c.setOut(3, QString());
        c.setOut(5, 0);
        return 0;
    }
    c.setOut(3, rs.value(0, 0));
    c.setOut(5, rs.value(0, 1).toInt() != 0 ? 1 : -1);
    return 0;
}

int countSystemLocations(ProcContext &c)
{
    c.setOut(2, c.scalar(QStringLiteral("SELECT COUNT(DISTINCT ua.SystemLocationID) ") + kUserLocations,
                         {c.integer(0), userCode(c.text(1))}));
    return 0;
}

// The user's location when there is one; the first by key when there are several.
int getSystemLocationInfo(ProcContext &c)
{
    const ResultSet rs = c.query(QStringLiteral("SELECT TOP 1 l.SystemLocationSN, l.Sharh ") + kUserLocations +
                                     QStringLiteral(" ORDER BY l.SystemLocationSN"),
                                 {c.integer(0), userCode(c.text(1))});
    c.setOut(2, rs.rowCount() ? rs.value(0, 0) : decimalValue(Decimal()));
    c.setOut(3, rs.rowCount() ? rs.value(0, 1) : QVariant(QString()));
    return 0;
}

int getCompany(ProcContext &c)
{
    const ResultSet rs = c.query(QStringLiteral("SELECT c.Sharh, c.CompanyNO FROM Common..uSystemLocation l "
                                                "INNER JOIN Common..uCompany c ON l.CompanyID = c.CompanySN "
                                                "WHERE l.SystemLocationSN = ?"),
                                 {c.arg(0)});
    c.setOut(1, rs.rowCount() ? rs.value(0, 0) : QVariant(QString()));
    c.setOut(2, rs.rowCount() ? rs.value(0, 1) : QVariant(0));
    return 0;
}

// The site identifier of a location; 0 when it has none (its warehouse work is view-only).
int getIdentifier(ProcContext &c)
{
    const QVariant identifier = c.scalar(
        QStringLiteral("SELECT ISNULL(Identifier, 0) FROM Common..uSystemLocation WHERE SystemLocationSN = ?"), {c.arg(0)});
    c.setOut(1, dbvalue::isNull(identifier) ? decimalValue(Decimal()) : identifier);
    return 0;
}

// The rights list: one row per access item of the system on which the user's group at
// the location holds a row (flags 0/1).
int systemUserAccess(ProcContext &c)
{
    c.addResult(c.query(QStringLiteral(
                            "SELECT a.AccessSN AS ActionID, a.Name, ga.Enable AS Enabled, ga.Ins, ga.Upd, ga.Del "
                            "FROM Common..uUserAccess ua "
                            "INNER JOIN Common..uSystemLocation l ON ua.SystemLocationID = l.SystemLocationSN "
                            "INNER JOIN Common..uSystem s ON l.SystemID = s.SystemSN "
                            "INNER JOIN Common..uGroupAccess ga ON ga.UserGroupID = ua.UserGroupID "
                            "INNER JOIN Common..uAccess a ON ga.AccessID = a.AccessSN AND a.SystemID = s.SystemSN "
                            "WHERE s.SystemNO = ? AND ua.UserID = ? AND ua.SystemLocationID = ? "
                            "ORDER BY a.AccessNO, a.AccessSN"),
                        {c.integer(0), c.isNull(1) ? QVariant() : QVariant(qint32(c.integer(1))), c.arg(2)}));
    return 0;
}

// _spv_SystemUserAccess_M2 (system, location, flag): fills the session's #UserAccess with the
// rights of every user of the location, one row per user and access item of the system, in
// the order of user and access item, and returns its rows. Flag 1 lists the items the
// user's group holds a row for, with its flags; 0 lists every item of the system for every
// user, with empty flags. The table is the caller's: without it the call fails.
int systemUserAccessList(ProcContext &c)
{
    const bool held = c.integer(2, 1) != 0;
    const QString fill = held
        ? QStringLiteral("SELECT ua.UserID, u.UserName, a.AccessSN, a.Name, ga.Enable, ga.Ins, ga.Upd, ga.Del, "
                         "CONVERT(varchar(1000), ga.Value) "
                         "FROM Common..uUserAccess ua "
                         "INNER JOIN Common..uSystemLocation l ON ua.SystemLocationID = l.SystemLocationSN "
                         "INNER JOIN Common..uSystem s ON l.SystemID = s.SystemSN "
                         "INNER JOIN Common..uGroupAccess ga ON ga.UserGroupID = ua.UserGroupID "
                         "INNER JOIN Common..uAccess a ON ga.AccessID = a.AccessSN AND a.SystemID = s.SystemSN "
                         "LEFT OUTER JOIN TorveloSecurity..Users u ON u.UserId = ua.UserID "
                         "WHERE s.SystemNO = ? AND ua.SystemLocationID = ? "
                         "ORDER BY ua.UserID, a.AccessNO, a.AccessSN")
        : QStringLiteral("SELECT ua.UserID, u.UserName, a.AccessSN, a.Name, NULL, NULL, NULL, NULL, NULL "
                         "FROM Common..uUserAccess ua "
                         "INNER JOIN Common..uSystemLocation l ON ua.SystemLocationID = l.SystemLocationSN "
                         "INNER JOIN Common..uSystem s ON l.SystemID = s.SystemSN "
                         "INNER JOIN Common..uAccess a ON a.SystemID = s.SystemSN "
                         "LEFT OUTER JOIN TorveloSecurity..Users u ON u.UserId = ua.UserID "
                         "WHERE s.SystemNO = ? AND ua.SystemLocationID = ? "
                         "ORDER BY ua.UserID, a.AccessNO, a.AccessSN");
    c.exec(QStringLiteral("INSERT INTO #UserAccess (UserID, UserName, AccessID, AcName, [Enable], Ins, Upd, Del, Value) ") + fill,
           {c.integer(0), c.arg(1)});
    c.addResult(c.query(QStringLiteral("SELECT UserID, UserName, AccessID, AcName, [Enable], Ins, Upd, Del, Value "
                                       "FROM #UserAccess ORDER BY TID")));
    return 0;
}

// Refuses the older password dialog's read of a stored password: the password comes back
// empty, always, and the name only tells whether the code is a user (0 either way).
int getUserInfo(ProcContext &c)
{
    const QVariant name = c.scalar(QStringLiteral("SELECT UserName FROM TorveloSecurity..Users WHERE UserId = ?"),
                                   {userCode(c.text(0))});
    c.setOut(1, dbvalue::isNull(name) ? QString() : name);
    c.setOut(2, QString());
    return 0;
}

// Refuses every change of the older password dialog (-1) and writes nothing: its store is
// not the one the login checks; passwords change through the security component.
int changePassword(ProcContext &)
{
    return -1;
}

// A location's connection under a key. A key without a row gives empty texts (the second
// text empty means "not defined"). The stored server "embedded:" is this data folder.
int getConnectionInfo(ProcContext &c)
{
    const ResultSet rs = c.query(QStringLiteral("SELECT ServerName, Provider, DatabaseName, SqlUser, SqlPassword, "
                                                "ConnectTimeout, CommandTimeout FROM Common..uConnection "
                                                "WHERE SystemLocationID = ? AND ConnectionKey = ?"),
                                 {c.arg(0), c.text(1).trimmed()});
    const bool found = rs.rowCount() > 0;
    QString server = found ? dbvalue::toText(rs.value(0, 0)) : QString();
    if (server.compare(QLatin1String("embedded:"), Qt::CaseInsensitive) == 0)
        server = QStringLiteral("embedded:") + c.session().folder();
    c.setOut(2, server);
    for (int column = 1; column <= 4; ++column)
        c.setOut(2 + column, found ? dbvalue::toText(rs.value(0, column)) : QString());
    c.setOut(7, found ? rs.value(0, 5) : QVariant(0));
    c.setOut(8, found ? rs.value(0, 6) : QVariant(0));
    c.setOut(9, false);
    c.setOut(10, QString());
    c.setOut(11, 0.0);
    return 0;
}

// The current warehouse (key in/out, site identifier in/out, name out):
//  - a known warehouse of one of our sites stays when the identifier going in is 0 or its
//    own (the chooser passes 0, a login its location's identifier);
//  - a known warehouse without a site comes back with identifier 0;
//  - otherwise the first active warehouse of the identifier's site (any of our sites when
//    the identifier is 0), so a login at another site moves to a warehouse of that site;
//  - no such warehouse: key 0, identifier 0, empty name.
int getVemakSN(ProcContext &c)
{
    const Decimal key = c.decimal(0).value_or(Decimal());
    const Decimal identifier = c.decimal(1).value_or(Decimal());
    auto answer = [&c](const QVariant &vemak, const QVariant &site, const QVariant &name) {
        c.setOut(0, vemak);
        c.setOut(1, site);
        c.setOut(2, dbvalue::isNull(name) ? QString() : name);
        return 0;
    };
    if (!key.isZero()) {
        const ResultSet rs = c.query(QStringLiteral("SELECT VemakSN, ISNULL(Identifier, 0), Dsc FROM Vemak..aVemak "
                                                    "WHERE VemakSN = ?"),
                                     {decimalValue(key)});
        if (rs.rowCount()) {
            const Decimal own = dbvalue::toDecimal(rs.value(0, 1)).value_or(Decimal());
            if (own.isZero() || identifier.isZero() || own == identifier)
                return answer(rs.value(0, 0), rs.value(0, 1), rs.value(0, 2));
        }
    }
    const ResultSet first =
        identifier.isZero()
            ? c.query(QStringLiteral("SELECT TOP 1 VemakSN, Identifier, Dsc FROM Vemak..aVemak WHERE Identifier <> 0 "
                                     "AND ISNULL(IsActive, 1) = 1 ORDER BY VemakSN"))
            : c.query(QStringLiteral("SELECT TOP 1 VemakSN, Identifier, Dsc FROM Vemak..aVemak WHERE Identifier = ? "
                                     "AND ISNULL(IsActive, 1) = 1 ORDER BY VemakSN"),
                      {decimalValue(identifier)});
    if (first.rowCount())
        return answer(first.value(0, 0), first.value(0, 1), first.value(0, 2));
    return answer(decimalValue(Decimal()), decimalValue(Decimal()), QString());
}

QString systemUser()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return user;
}

// One line of the audit and usage log. Its key is the next serial of the site whose
// identifier comes first (the same value as the last parameter, kept in Identifier), read as
// a key argument (keyArgument); a typed key still takes only its site.
int insertLog(ProcContext &c)
{
    const QVariant next = SerialKeys(c, QStringLiteral("Vemak..aLogs"), QStringLiteral("LogSN"),
                                     keyArgument(c, 0, QStringLiteral("گزارش")).site)
                              .next();
    const QString app = QCoreApplication::applicationName();
    c.exec(QStringLiteral("INSERT INTO Vemak..aLogs (LogSN, SysHostName, UserID, TableName, PrimaryKey, Status, "
                          "FieldsName, FieldsValueOld, FieldsValueNew, SysDateTime, SysUser, SysAppName, CompanyAppID, "
                          "CompanyID, Identifier) VALUES (?, HOST_NAME(), ?, ?, ?, ?, ?, ?, ?, GETDATE(), ?, ?, ?, ?, ?)"),
           {next, c.arg(1), c.arg(2), c.arg(3), c.arg(4), c.arg(5), c.arg(6), c.arg(7), systemUser(),
            app.isEmpty() ? QStringLiteral("Vemak") : app, c.arg(8), c.arg(9), c.arg(10)});
    return 0;
}

}  // namespace

void registerSessionProcedures()
{
    const QString common = QStringLiteral("Common");
    const QString security = QStringLiteral("TorveloSecurity");
    const QString vemak = QStringLiteral("Vemak");
    const ProcAccess reads = ProcAccess::ReadsOnly;
    registerProcedure({QStringLiteral("___spr_GetUserInfo"), common,
                       {in("@Dummy", DbType::Text), in("@UserID", DbType::Text)}, getUserRecord, reads});
    registerProcedure({QStringLiteral("_sp_GetAppUserInfo"), security,
                       {in("@SystemNo", DbType::Int16), in("@UserID", DbType::Text), inOut("@Number", DbType::Int32),
                        out("@UserName", DbType::Text), out("@Text", DbType::Text), out("@Status", DbType::Int16)},
                       getAppUserInfo, reads});
    registerProcedure({QStringLiteral("_sp_Count_SystemLocation"), common,
                       {in("@SystemNo", DbType::Int16), in("@UserID", DbType::Text), out("@Count", DbType::Int16)},
                       countSystemLocations, reads});
    registerProcedure({QStringLiteral("_sp_GetSystemLocationInfo"), common,
                       {in("@SystemNo", DbType::Int16), in("@UserID", DbType::Text),
                        out("@SystemLocationSN", DbType::Decimal), out("@Sharh", DbType::Text)},
                       getSystemLocationInfo, reads});
    registerProcedure({QStringLiteral("_sp_GetCompanyID_A2"), common,
                       {in("@SystemLocationSN", DbType::Decimal), out("@CompanyName", DbType::Text),
                        out("@CompanyNo", DbType::Int32)},
                       getCompany, reads});
    registerProcedure({QStringLiteral("_sp_GetIdentifier"), common,
                       {in("@SystemLocationSN", DbType::Decimal), out("@Identifier", DbType::Decimal)}, getIdentifier, reads});
    registerProcedure({QStringLiteral("_spv_SystemUserAccess"), common,
                       {in("@SystemNo", DbType::Int16), in("@UserID", DbType::Int32),
                        in("@SystemLocationSN", DbType::Decimal)},
                       systemUserAccess, reads});
    registerProcedure({QStringLiteral("_spv_SystemUserAccess_M2"), common,
                       {in("@SystemNo", DbType::Int16), in("@SystemLocationSN", DbType::Decimal), in("@Flag", DbType::Int16)},
                       systemUserAccessList, reads});
    registerProcedure({QStringLiteral("_sp_GetUserInfo"), common,
                       {in("@UserID", DbType::Text), out("@UserName", DbType::Text), out("@Password", DbType::Text)},
                       getUserInfo, reads});
    registerProcedure({QStringLiteral("_sp_ChangePassword"), common,
                       {in("@UserID", DbType::Text), in("@NewPassword", DbType::Text)}, changePassword, reads});
    registerProcedure({QStringLiteral("_sp_GetConnectionInfo_A2"), common,
                       {in("@SystemLocationSN", DbType::Decimal), in("@ConnectionKey", DbType::Text),
                        out("@Server", DbType::Text), out("@Provider", DbType::Text), out("@Database", DbType::Text),
                        out("@User", DbType::Text), out("@Password", DbType::Text),
                        out("@ConnectTimeout", DbType::Int32), out("@CommandTimeout", DbType::Int32),
                        out("@Flag", DbType::Bool), out("@Note", DbType::Text), out("@Number", DbType::Double)},
                       getConnectionInfo, reads});
    registerProcedure({QStringLiteral("sp_GetVemakSN"), vemak,
                       {inOut("@VemakSN", DbType::Decimal), inOut("@Identifier", DbType::Decimal),
                        out("@VemakName", DbType::Text)},
                       getVemakSN, reads});
    registerProcedure({QStringLiteral("_aLogs_Insert"), vemak,
                       {in("@Identifier", kKeyType), in("@UserID", "int"), in("@TableName", "nvarchar(128)"),
                        in("@PrimaryKey", "varchar(50)"), in("@Status", "int"), in("@FieldsName", "nvarchar(4000)"),
                        in("@FieldsValueOld", "nvarchar(4000)"), in("@FieldsValueNew", "nvarchar(4000)"),
                        in("@CompanyAppID", "smallint"), in("@CompanyID", "varchar(20)"), in("@Identifier2", kKeyType)},
                       insertLog});
}

}  // namespace vemak::server
