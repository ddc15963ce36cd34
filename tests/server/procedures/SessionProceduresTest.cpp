// The session's procedures on the demo folder, called through connections as the login,
// the rights cache, the connection set-up and the log writer call them.

#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

QVariant decArg(const char *text)
{
    return dbvalue::fromDecimal(dec(text));
}

// Each test gets its own fixture, so the TestDataFolder and the three connections are built anew
// for every test; the rows a test inserts or updates are not seen by the other tests.
class SessionProcedures : public ::testing::Test {
protected:
    // The connection is opened before it is returned, so every member connection is ready to use.
    // All three log in as the same user with an empty password.
    std::unique_ptr<Connection> open(const char *database)
    {
        auto c = NewConnection(folder.server(), QString::fromLatin1(database), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }

    // The folder must stay declared above the three connections. Members are initialised in
    // declaration order, and open() reads folder.server(), so the folder has to exist before any
    // connection is built.
    TestDataFolder folder{TestDataFolder::WithDemo};
    std::unique_ptr<Connection> common = open("Common");
    std::unique_ptr<Connection> security = open("TorveloSecurity");
    std::unique_ptr<Connection> vemak = open("Vemak");
};

// ------------------------------------------------------------------ the user and his login

struct UserCase {
    // Case label, shown through SCOPED_TRACE when an expectation fails.
    const char *name;
    QString code;
    // Whether the login's record call returns a row for this code.
    bool row;
    bool programmer;
    // The status that _sp_GetAppUserInfo writes out. The cases use 1 for an active user, -1 for
    // the inactive one and 0 for a code that names no user.
    int status;
    // The expected user name out, empty when the code names no user.
    const char *userName;
};

TEST_F(SessionProcedures, UserRecordAndAppUserInfoByCode)
{
    // Adds an inactive user 4 so the inactive case has a row. The insert only reaches this test's
    // own folder.
    security->Execute(QStringLiteral("INSERT INTO Users (UserId, UserName, IsActive) VALUES (4, N'بازنشسته', 0)"));
    // Blanks around a code are ignored. Every other code that names no user, whether empty,
    // non-numeric, too large for 32 bits or negative, gives no row and status 0.
    const UserCase cases[] = {
        {"administrator, a programmer", QStringLiteral("1"), true, true, 1, "مدير سيستم"},
        {"clerk", QStringLiteral("2"), true, false, 1, "انباردار"},
        {"blanks around the code", QStringLiteral(" 3 "), true, false, 1, "كارشناس دو محل"},
        {"inactive user", QStringLiteral("4"), true, false, -1, "بازنشسته"},
        {"unknown code", QStringLiteral("99"), false, false, 0, ""},
        {"empty code", QString(), false, false, 0, ""},
        {"apostrophe", QStringLiteral("1' OR '1'='1"), false, false, 0, ""},
        {"beyond 32 bits", QStringLiteral("4294967297"), false, false, 0, ""},
        {"negative", QStringLiteral("-1"), false, false, 0, ""},
    };
    for (const UserCase &c : cases) {
        // Labels every failure in this iteration with the case name.
        SCOPED_TRACE(c.name);
        // The login's user-record call, with the code bound as a parameter.
        Recordset rs = common->Execute(QStringLiteral("exec ___spr_GetUserInfo '', ?"), {c.code});
        // ASSERT leaves the whole test, not just this case, so later cases are not run after a
        // row-count mismatch.
        ASSERT_EQ(rs.recordCount(), c.row ? 1 : 0);
        if (c.row) {
            EXPECT_EQ(rs.value(u"IsProgrammer").toInt() != 0, c.programmer);
        }

        // The outputs start with stale values, so an empty name or a status of 0 proves the
        // procedure wrote them. The in-out number is not checked afterwards.
        int number = 0;
        QString userName = QStringLiteral("stale");
        QString text = QStringLiteral("stale");
        short status = 99;
        // The leading 28, sent as a 16-bit value, is the system number that the location and
        // rights calls also pass.
        const int rc = security->CallSP(QStringLiteral("_sp_GetAppUserInfo"),
                                        {SpArg::in(28, DbType::Int16), SpArg::in(c.code), SpArg::inOut(number),
                                         SpArg::out(userName), SpArg::out(text), SpArg::out(status)});
        // The return code is 0 even for unknown or inactive users. Only the status out tells these
        // cases apart.
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(userName, QString::fromUtf8(c.userName));
        // The text out stays empty for every case, including the administrator.
        EXPECT_TRUE(text.isEmpty());
    }
}

// Here the code is written into the command text instead of being bound. The expected result is
// user 2's row, as in the bound form.
TEST_F(SessionProcedures, TheRecordCallWithALiteralCodeAsTheLoginSendsIt)
{
    Recordset rs = common->Execute(QStringLiteral("exec ___spr_GetUserInfo '',2"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(u"UserName").toString(), QStringLiteral("انباردار"));
    EXPECT_EQ(rs.value(u"IsProgrammer").toInt(), 0);
}

// ------------------------------------------------------------------ locations and company

struct LocationCase {
    const char *name;
    QString code;
    // Number of locations that _sp_Count_SystemLocation reports for system 28.
    int count;
    const char *first;      // key of the first location, "0" for none
    // Expected name out for the first location, empty when there is none.
    const char *firstName;
};

TEST_F(SessionProcedures, LocationsOfAUserForThisSystemOnly)
{
    const LocationCase cases[] = {
        {"administrator: one location", QStringLiteral("1"), 1, "1.101", "وماک كارخانه"},
        // The clerk's location in the accounting system does not count here.
        {"clerk: one location of this system", QStringLiteral("2"), 1, "1.101", "وماک كارخانه"},
        {"two locations", QStringLiteral("3"), 2, "1.101", "وماک كارخانه"},
        {"unknown user", QStringLiteral("77"), 0, "0", ""},
        {"apostrophe", QStringLiteral("3'"), 0, "0", ""},
    };
    for (const LocationCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1 so a count of 0 shows the procedure wrote it.
        short count = -1;
        common->CallSP(QStringLiteral("_sp_Count_SystemLocation"),
                       {SpArg::in(28, DbType::Int16), SpArg::in(c.code), SpArg::out(count)});
        EXPECT_EQ(count, c.count);

        // Seeded with 9.999 and "stale", so the expected "0" and empty name show that both outputs
        // were written.
        Decimal location = dec("9.999");
        QString name = QStringLiteral("stale");
        common->CallSP(QStringLiteral("_sp_GetSystemLocationInfo"),
                       {SpArg::in(28, DbType::Int16), SpArg::in(c.code), SpArg::out(location), SpArg::out(name)});
        // Only the first location comes back. For user 3, who holds 1.101 and 2.101, that is
        // 1.101.
        EXPECT_EQ(location, dec(c.first));
        EXPECT_EQ(name, QString::fromUtf8(c.firstName));
    }
    // Another system's number sees the accounting location only.
    short count = -1;
    // With system 12 instead of 28, user 2 has exactly one location, the accounting one.
    common->CallSP(QStringLiteral("_sp_Count_SystemLocation"),
                   {SpArg::in(12, DbType::Int16), SpArg::in(QStringLiteral("2")), SpArg::out(count)});
    EXPECT_EQ(count, 1);
}

TEST_F(SessionProcedures, ChooserViewListsTheUsersLocationsWithTheirColumns)
{
    // The filter picks user 3 in system 28 and company 12. Ordering by the key makes 1.101 the
    // first row and 2.101 the second.
    Recordset rs = common->Execute(
        QStringLiteral("Select * from V_UserSystemLocation WHERE UserId = 3 AND SystemNO = 28 AND CompanyNo = 12 "
                       "ORDER BY SystemLocationSN "));
    const QStringList columns{QStringLiteral("SystemLocationSN"), QStringLiteral("Sharh"), QStringLiteral("UserGroupSharh"),
                              QStringLiteral("CompanySharh"), QStringLiteral("Identifier"), QStringLiteral("ServerIP"),
                              QStringLiteral("ServerName"), QStringLiteral("UserID"), QStringLiteral("CompanyNO"),
                              QStringLiteral("SystemNO"), QStringLiteral("SystemLocationNo")};
    // The column order is checked and each name is compared without regard to letter case.
    ASSERT_EQ(rs.fieldCount(), columns.size());
    for (int i = 0; i < columns.size(); ++i)
        EXPECT_EQ(rs.fieldName(i).toLower(), columns[i].toLower());
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(u"UserGroupSharh").toString(), QStringLiteral("انبارداران"));
    // The second row is location 2.101, whose site identifier is 0.102 and whose user group
    // differs from the first row's.
    rs.moveNext();
    EXPECT_EQ(*dbvalue::toDecimal(rs.value(u"SystemLocationSN")), dec("2.101"));
    EXPECT_EQ(*dbvalue::toDecimal(rs.value(u"Identifier")), dec("0.102"));
    EXPECT_EQ(rs.value(u"UserGroupSharh").toString(), QStringLiteral("كارشناسان"));
}

struct SiteCase {
    const char *name;
    // Taken as a QVariant so that decArg can pass each key as a decimal.
    QVariant location;
    const char *company;
    int companyNo;
    // The expected site identifier, "0" when the location has none or does not exist.
    const char *identifier;
};

TEST_F(SessionProcedures, CompanyAndSiteIdentifierOfALocation)
{
    // Adds location 4.101 with a NULL Identifier, so the missing-site case has a row to read.
    common->Execute(QStringLiteral("INSERT INTO uSystemLocation (SystemLocationSN, SystemID, SystemLocationNo, Sharh, "
                                   "CompanyID, Identifier) VALUES (4.101, 1.101, 4, N'بي شناسه', 1.101, NULL)"));
    // Unknown locations and 0 give an empty company, number 0 and identifier 0. A location without
    // a site still reports its company.
    const SiteCase cases[] = {
        {"factory", decArg("1.101"), "نمونه صنعتي", 12, "0.101"},
        {"head office", decArg("2.101"), "نمونه صنعتي", 12, "0.102"},
        {"location without a site", decArg("4.101"), "نمونه صنعتي", 12, "0"},
        {"unknown location", decArg("8.101"), "", 0, "0"},
        {"no location chosen", decArg("0"), "", 0, "0"},
    };
    for (const SiteCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString company = QStringLiteral("stale");
        // Seeded with -1 and "stale" so the zero and empty results must be written.
        int number = -1;
        common->CallSP(QStringLiteral("_sp_GetCompanyID_A2"), {SpArg::in(c.location), SpArg::out(company), SpArg::out(number)});
        EXPECT_EQ(company, QString::fromUtf8(c.company));
        EXPECT_EQ(number, c.companyNo);
        // Seeded with 9.9 so a written 0 can be told apart from an untouched output.
        Decimal identifier = dec("9.9");
        common->CallSP(QStringLiteral("_sp_GetIdentifier"), {SpArg::in(c.location), SpArg::out(identifier)});
        EXPECT_EQ(identifier, dec(c.identifier));
    }
}

// ------------------------------------------------------------------ rights

struct RightsCase {
    const char *name;
    int user;
    const char *location;
    int rows;  // -1: every access item of the system
    QList<QPair<QString, int>> flags;  // name -> Enabled + 2 Ins + 4 Upd + 8 Del
    // Item names that must not be in the result.
    QStringList absent;
};

// Packs the four right columns into one number. Any non-zero column counts as set. For example,
// Enabled, Ins and Upd set with Del clear gives 1|2|4 = 7, the value expected for
// mnuMojavezAsVemak.
int flagsOf(const Recordset &rs)
{
    auto set = [&rs](const char16_t *column) { return rs.value(QStringView(column)).toInt() != 0; };
    return (set(u"Enabled") ? 1 : 0) | (set(u"Ins") ? 2 : 0) | (set(u"Upd") ? 4 : 0) | (set(u"Del") ? 8 : 0);
}

TEST_F(SessionProcedures, RightsListPerUserAndLocation)
{
    // Counts every access item of system 28 by joining each item to its system. The expected row
    // counts come from this data instead of fixed numbers.
    const int items = common->scalar(QStringLiteral("SELECT COUNT(*) FROM uAccess a INNER JOIN uSystem s "
                                                    "ON a.SystemID = s.SystemSN WHERE s.SystemNO = 28")).toInt();
    // Guards against a demo without system 28's items, where the counts below would be
    // meaningless.
    ASSERT_GT(items, 20);
    // The clerks' group holds the rows the demo gives it, whichever subsystems add them.
    const int clerkItems = common->scalar(QStringLiteral("SELECT COUNT(*) FROM uGroupAccess ga INNER JOIN uAccess a "
                                                         "ON ga.AccessID = a.AccessSN INNER JOIN uSystem s ON "
                                                         "a.SystemID = s.SystemSN WHERE s.SystemNO = 28 AND "
                                                         "ga.UserGroupID = 2.101")).toInt();
    // The clerks' group (2.101) must hold at least 14 of those items for its flag expectations to
    // apply.
    ASSERT_GE(clerkItems, 14);
    // User 3 at location 2.101 expects exactly 9 rows. mnuGheymatGozari with 0 means the row is
    // listed but every flag is clear. A location the user does not hold, or an unknown user, gives
    // no rows.
    const RightsCase cases[] = {
        // Every item but the programmers' empty menu item "****Make ini****", which no group holds.
        {"administrator: everything", 1, "1.101", items - 1,
         {{QStringLiteral("mnuLogs"), 15}, {QStringLiteral("AccessPrint"), 15}, {QStringLiteral("gSNFieldOption"), 15}},
         {QStringLiteral("mnuIni")}},
        {"clerk", 2, "1.101", clerkItems,
         {{QStringLiteral("mnuBarnameh"), 15}, {QStringLiteral("mnuMojavezAsVemak"), 7}, {QStringLiteral("mnuVemakSelect"), 1},
          {QStringLiteral("AccessPrint"), 1}},
         {QStringLiteral("mnuLogs"), QStringLiteral("mnuUserVemak"), QStringLiteral("gSNFieldOption")}},
        {"two locations, first", 3, "1.101", clerkItems, {{QStringLiteral("mnuBarnameh"), 15}}, {QStringLiteral("Mnu_TotalReport")}},
        {"two locations, second", 3, "2.101", 9,
         {{QStringLiteral("Mnu_TotalReport"), 1}, {QStringLiteral("mnuVemakSelect"), 15}, {QStringLiteral("mnuGheymatGozari"), 0}},
         {QStringLiteral("mnuBarnameh")}},
        {"a location the user does not hold", 2, "2.101", 0, {}, {}},
        {"unknown user", 50, "1.101", 0, {}, {}},
    };
    for (const RightsCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Arguments in order: the system number as a 16-bit value, the user as a 32-bit value, and
        // the location as a decimal.
        Recordset rs = common->SPRecordset(QStringLiteral("_spv_SystemUserAccess"),
                                           {SpArg::in(28, DbType::Int16), SpArg::in(c.user, DbType::Int32),
                                            SpArg::in(decArg(c.location))});
        // The six columns must be present even when the result has no rows.
        for (const char16_t *column : {u"ActionID", u"Name", u"Enabled", u"Ins", u"Upd", u"Del"})
            EXPECT_TRUE(rs.hasField(QStringView(column)));
        // A negative rows value would stand for every item of the system; every case here gives an
        // explicit count.
        EXPECT_EQ(rs.recordCount(), c.rows < 0 ? items : c.rows);
        QHash<QString, int> got;
        QSet<QString> names;
        // Starts from the first record because recordCount() has already been read.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString name = rs.value(u"Name").toString();
            // Each name may appear at most once, so items with the same name from another system
            // must not be merged in.
            EXPECT_FALSE(names.contains(name)) << name.toStdString();  // another system's item never doubles one
            names.insert(name);
            got.insert(name, flagsOf(rs));
        }
        for (const auto &[name, flags] : c.flags) {
            // ASSERT here leaves the whole test at the first missing name.
            ASSERT_TRUE(got.contains(name)) << name.toStdString();
            EXPECT_EQ(got.value(name), flags) << name.toStdString();
        }
        for (const QString &name : c.absent)
            EXPECT_FALSE(got.contains(name)) << name.toStdString();
    }
}

// ------------------------------------------------------------------ connections

struct ConnectionCase {
    const char *name;
    const char *location;
    QString key;
    // Whether the location has a connection row for the key; the provider out being non-empty is
    // what shows it.
    bool defined;
    int connectTimeout;
    // The expected timeouts, 0 when no row matches.
    int commandTimeout;
};

TEST_F(SessionProcedures, ConnectionDefinitionOfALocation)
{
    // The key matches regardless of letter case ("MAIN"). A key the location lacks, a location
    // with no rows, and a key with an apostrophe all give empty results.
    const ConnectionCase cases[] = {
        {"factory, Main", "1.101", QStringLiteral("Main"), true, 60, 300},
        {"head office, Main", "2.101", QStringLiteral("Main"), true, 30, 600},
        {"key in another letter case", "1.101", QStringLiteral("MAIN"), true, 60, 300},
        {"key without a row", "2.101", QStringLiteral("MasterData"), false, 0, 0},
        {"location without rows", "3.101", QStringLiteral("Main"), false, 0, 0},
        {"key with an apostrophe", "1.101", QStringLiteral("Main' --"), false, 0, 0},
    };
    for (const ConnectionCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString server, provider, database, user, password, note;
        // The timeouts start at -1 so the zeros for undefined cases must be written. The flag,
        // note and number outputs are not checked.
        int connectTimeout = -1, commandTimeout = -1;
        bool flag = true;
        double number = 1;
        // Location and key are copied into variables because they are passed as in-out and may be
        // overwritten.
        QVariant location = decArg(c.location);
        QString key = c.key;
        // Every argument by reference, as the connection set-up passes them.
        common->CallSP(QStringLiteral("_sp_GetConnectionInfo_A2"),
                       {SpArg::inOut(location), SpArg::inOut(key), SpArg::out(server), SpArg::out(provider),
                        SpArg::out(database), SpArg::out(user), SpArg::out(password), SpArg::out(connectTimeout),
                        SpArg::out(commandTimeout), SpArg::out(flag), SpArg::out(note), SpArg::out(number)});
        EXPECT_EQ(!provider.isEmpty(), c.defined);
        EXPECT_EQ(connectTimeout, c.connectTimeout);
        EXPECT_EQ(commandTimeout, c.commandTimeout);
        if (c.defined) {
            EXPECT_EQ(server, folder.server());
            EXPECT_EQ(database, QStringLiteral("Vemak"));
            EXPECT_EQ(user, QStringLiteral("kuzprogrammer"));
            // The password out is compared as the exact stored text.
            EXPECT_EQ(password, QStringLiteral("1894B168F74B61AFF1BE023E4177F802"));
            // What the definition names opens: the demo folder's warehouse database.
            auto warehouse = NewConnection(server, database, user, QString());
            warehouse->OpenConnection();
            // The warehouse database of the demo has 5 rows in aVemak.
            EXPECT_EQ(warehouse->scalar(QStringLiteral("SELECT COUNT(*) FROM aVemak")).toInt(), 5);
        } else {
            EXPECT_TRUE(server.isEmpty() && database.isEmpty() && user.isEmpty() && password.isEmpty());
        }
    }
}

// ------------------------------------------------------------------ the current warehouse

struct VemakCase {
    const char *name;
    // The key and site identifier sent in; the procedure writes both back.
    const char *keyIn;
    const char *identifierIn;
    const char *key;
    const char *identifier;
    // The expected warehouse name, empty when the site has no warehouse.
    const char *vemakName;
};

TEST_F(SessionProcedures, CurrentWarehouseFromKeyAndSite)
{
    // Deactivates 5.101 only in this test's folder. The chooser-list test below still lists 5.101
    // for user 1.
    vemak->Execute(QStringLiteral("UPDATE aVemak SET IsActive = 0 WHERE VemakSN = 5.101"));
    // A key of 0 with a site gives that site's warehouse: 0.101 becomes 1.101 and 0.102 becomes
    // 1.102. A key from another site, or an unknown key, is replaced by the site's warehouse. With
    // site 0 the key is kept as given, even when inactive or without a site, and its own site is
    // written back. If both inputs are 0, the result is 1.101 at 0.101. A site without warehouses
    // gives 0, 0 and an empty name.
    const VemakCase cases[] = {
        {"first login at the factory", "0", "0.101", "1.101", "0.101", "وماک مركزي كارخانه"},
        {"first login at the head office", "0", "0.102", "1.102", "0.102", "وماک دفتر مركزي"},
        {"login keeps the current warehouse of the site", "1.101", "0.101", "1.101", "0.101", "وماک مركزي كارخانه"},
        {"login at another site moves to its warehouse", "1.101", "0.102", "1.102", "0.102", "وماک دفتر مركزي"},
        {"chooser: a warehouse of another site", "1.102", "0", "1.102", "0.102", "وماک دفتر مركزي"},
        {"chooser: an inactive warehouse chosen by key", "5.101", "0", "5.101", "0.101", "وماک توليد"},
        {"chooser: nothing chosen", "0", "0", "1.101", "0.101", "وماک مركزي كارخانه"},
        {"chooser: a warehouse without a site", "9.101", "0", "9.101", "0", "وماک اماني تامين كننده"},
        {"unknown key at the factory", "7.777", "0.101", "1.101", "0.101", "وماک مركزي كارخانه"},
        {"a site without warehouses", "0", "0.105", "0", "0", ""},
    };
    for (const VemakCase &c : cases) {
        SCOPED_TRACE(c.name);
        Decimal key = dec(c.keyIn);
        Decimal identifier = dec(c.identifierIn);
        // Seeded with "stale" so the empty name for a site without warehouses must be written.
        QString name = QStringLiteral("stale");
        vemak->CallSP(QStringLiteral("sp_GetVemakSN"), {SpArg::inOut(key), SpArg::inOut(identifier), SpArg::out(name)});
        EXPECT_EQ(key, dec(c.key));
        EXPECT_EQ(identifier, dec(c.identifier));
        EXPECT_EQ(name, QString::fromUtf8(c.vemakName));
    }
}

TEST_F(SessionProcedures, ChooserListOffersTheUsersEnabledWarehouses)
{
    // Each user maps to the keys of their enabled warehouses in ascending key order.
    const QPair<int, QStringList> cases[] = {
        {1, {QStringLiteral("1.101"), QStringLiteral("1.102"), QStringLiteral("5.101")}},
        {2, {QStringLiteral("1.101")}},
        {3, {QStringLiteral("1.101"), QStringLiteral("1.102")}},
    };
    for (const auto &[user, keys] : cases) {
        SCOPED_TRACE(user);
        // The list is filtered by the Enabled flag in aUserVemak, not by aVemak.IsActive. The user
        // is bound as a parameter.
        Recordset rs = vemak->Execute(QStringLiteral("SELECT VemakSN, Dsc, VemakCode, Identifier FROM aVemak "
                                                     "WHERE vemaksn IN(SELECT VemakID FROM aUserVemak WHERE UserID = ?"
                                                     "  And Enabled = 1 ) ORDER BY VemakSN"),
                                      {user});
        QStringList got;
        for (; !rs.eof(); rs.moveNext())
            got << dbvalue::toDecimal(rs.value(u"VemakSN"))->toString();
        EXPECT_EQ(got, keys);
    }
}

// ------------------------------------------------------------------ the log

struct LogCase {
    const char *name;
    // The site key the line is written for. It is passed both first and last.
    const char *identifier;
    int user;
    QString object;
    QString key;
    int logType;
    QString fields, oldValues, newValues;
    // The serial the new line is expected to get.
    const char *logSN;
};

TEST_F(SessionProcedures, LogLinesWithTheirTypesAndSiteKeys)
{
    // Serials are counted per site. Four lines at 0.101 get 1.101, 2.101, 3.101 and 4.101. The
    // line at 0.102 gets 1.102, and the line with site 0 gets 1. The case named insert uses type 1
    // and the one named delete uses 3.
    const LogCase cases[] = {
        {"login line", "0.101", 1, QStringLiteral("Login"), QStringLiteral("0"), 4, QStringLiteral("Login to System Vemak"),
         QStringLiteral("5.0.230"), QString(), "1.101"},
        {"insert", "0.101", 2, QStringLiteral("aVemak"), QStringLiteral("12.101"), 1,
         QStringLiteral("VemakSN<~>VemakCode<~>Dsc"), QString(), QStringLiteral("12.101<~>12<~>وماک جديد"), "2.101"},
        {"another site's serial", "0.102", 3, QStringLiteral("aVemak"), QStringLiteral("1.102"), 2,
         QStringLiteral("Dsc"), QStringLiteral("قديم"), QStringLiteral("جديد"), "1.102"},
        {"delete", "0.101", 2, QStringLiteral("aVemak"), QStringLiteral("12.101"), 3, QStringLiteral("Dsc"),
         QStringLiteral("وماک جديد"), QString(), "3.101"},
        // A user code beyond 16 bits is stored whole; an apostrophe is only text.
        {"large user code", "0.101", 70000, QStringLiteral("Form"), QStringLiteral("0"), 4,
         QStringLiteral("O'Brien's <~> menu"), QString(), QString(), "4.101"},
        {"no site", "0", 1, QStringLiteral("Date"), QStringLiteral("0"), 4, QStringLiteral("SysDate"),
         QStringLiteral("1403/01/01"), QStringLiteral("1403/01/02"), "1"},
    };
    for (const LogCase &c : cases) {
        SCOPED_TRACE(c.name);
        // After the identifier come the user as 32 bits, then object, key, type, field names, old
        // values and new values. Then come a 16-bit 0 and the text "12", which the checks below
        // expect in CompanyAppID and CompanyID. The identifier is passed again at the end.
        const int rc = vemak->CallSP(QStringLiteral("_aLogs_Insert"),
                                     {SpArg::in(decArg(c.identifier)), SpArg::in(c.user, DbType::Int32), SpArg::in(c.object),
                                      SpArg::in(c.key), SpArg::in(c.logType, DbType::Int32), SpArg::in(c.fields),
                                      SpArg::in(c.oldValues), SpArg::in(c.newValues), SpArg::in(0, DbType::Int16),
                                      SpArg::in(QStringLiteral("12")), SpArg::in(decArg(c.identifier))});
        EXPECT_EQ(rc, 0);
        // Reads the line back by its expected serial. Exactly one row must match.
        Recordset rs = vemak->Execute(QStringLiteral("SELECT * FROM aLogs WHERE LogSN = ?"), {decArg(c.logSN)});
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.value(u"UserID").toInt(), c.user);
        EXPECT_EQ(rs.value(u"TableName").toString(), c.object);
        EXPECT_EQ(rs.value(u"PrimaryKey").toString(), c.key);
        EXPECT_EQ(rs.value(u"Status").toInt(), c.logType);
        EXPECT_EQ(rs.value(u"FieldsName").toString(), c.fields);
        EXPECT_EQ(rs.value(u"FieldsValueOld").toString(), c.oldValues);
        EXPECT_EQ(rs.value(u"FieldsValueNew").toString(), c.newValues);
        EXPECT_EQ(rs.value(u"CompanyID").toString(), QStringLiteral("12"));
        EXPECT_EQ(rs.value(u"CompanyAppID").toInt(), 0);
        EXPECT_EQ(*dbvalue::toDecimal(rs.value(u"Identifier")), dec(c.identifier));
        // The date-time and host name are not passed in, yet both must be filled.
        EXPECT_FALSE(rs.value(u"SysDateTime").toString().isEmpty());
        EXPECT_FALSE(rs.value(u"SysHostName").toString().isEmpty());
    }
    // The table must hold exactly one line per case, so the demo starts with no log lines and each
    // call adds exactly one.
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM aLogs")).toInt(), int(std::size(cases)));
}

// ------------------------------------------------------------------ the older password calls

// Both calls of the older password dialog only refuse: the stored password never comes
// back, a change is refused (-1) for every code, and nothing of either store changes.
TEST_F(SessionProcedures, TheOlderPasswordCallsOnlyRefuse)
{
    const struct {
        const char *name;
        QString code;
        // The name out is empty for a code that names no user.
        const char *userName;  // the name out: empty for a code that names no user
    } cases[] = {
        {"a user", QStringLiteral("1"), "مدير سيستم"},
        {"a user with leading zeros", QStringLiteral("002"), "انباردار"},
        {"blanks around the code", QStringLiteral(" 3 "), "كارشناس دو محل"},
        {"unknown code", QStringLiteral("99"), ""},
        {"empty code", QString(), ""},
        {"apostrophe", QStringLiteral("1'--"), ""},
    };
    // Takes a snapshot of every row of both user stores and the Common user table as joined text.
    // All three tables are reached through the Common connection by database-qualified names.
    const auto everything = [&] {
        QStringList rows;
        for (const char *table : {"TorveloSecurity..Users", "TorveloSecurity..SecCredential", "Common..uUserInfo"}) {
            const Recordset rs = common->Execute(QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(table)));
            for (const auto &row : rs.rows().rows) {
                QStringList values;
                for (const QVariant &value : row)
                    values << dbvalue::toText(value);
                rows << values.join(u'|');
            }
        }
        return rows;
    };
    const QStringList before = everything();
    // At least 9 rows must be in the snapshot, so that an unchanged comparison covers real data.
    ASSERT_GE(before.size(), 9);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded with "stale" so the empty stored-password output must be written.
        QString name = QStringLiteral("stale"), stored = QStringLiteral("stale");
        // The call returns 0 for every code. A leading-zero code such as "002" still names user 2,
        // and blanks around a code are ignored.
        EXPECT_EQ(common->CallSP(QStringLiteral("_sp_GetUserInfo"), {SpArg::in(c.code), SpArg::out(name), SpArg::out(stored)}),
                  0);
        EXPECT_EQ(name, QString::fromUtf8(c.userName));
        EXPECT_TRUE(stored.isEmpty());
        // Both a new password and an empty one are refused with -1.
        for (const QString &next : {QStringLiteral("V00"), QString()})
            EXPECT_EQ(common->CallSP(QStringLiteral("_sp_ChangePassword"), {SpArg::in(c.code), SpArg::in(next)}), -1);
    }
    // The comparison runs once after all cases, so a write to any of the three tables by any call
    // makes it fail.
    EXPECT_EQ(everything(), before);
}

}  // namespace
