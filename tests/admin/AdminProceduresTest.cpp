// The administration's procedures on the demo folder: the requirement flags in the call
// forms their callers use, the role flags of the permit stages, the closing of permit rows
// whose registration period has passed (across 1399/1400), the register of open sessions
// behind "sp_GetActivity", and the words for a second rule of the same warehouse, type and
// transaction.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/Clock.h"
#include "support/db/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace vemak;
using datalib::SpArg;

namespace {

// Turns a serial-number text such as "1.101" into the decimal database value the procedures take
// as a key. Every call in this file passes a literal number.
QVariant key(const char *text)
{
    return dbvalue::fromDecimal(*Decimal::parse(std::string_view(text)));
}

// Each test gets its own fixture, so its own TestDataFolder and connection. Members are destroyed
// in reverse order, so the connection closes before the folder and clock go away.
class AdminProceduresTest : public ::testing::Test {
protected:
    // Runs after all members are built, so the clock is already fixed when the connection opens.
    void SetUp() override { conn = connect(QStringLiteral("Vemak")); }

    // Opens a session with an empty user name and password. Because it returns a unique_ptr, the
    // session lasts only as long as that pointer; the activity test relies on this when its inner
    // block ends.
    std::unique_ptr<datalib::Connection> connect(const QString &database)
    {
        auto c = datalib::NewConnection(folder.server(), database, QString(), QString());
        c->OpenConnection();
        return c;
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {}) { return conn->scalar(sql, params); }

    // The procedures read "today" from this clock. Tests move it with clock.set, e.g. to
    // 1403/03/12 or to 2021 dates, and the next call sees the new time.
    os::FixedClock clock{QDateTime(QDate(2024, 5, 22), QTime(10, 30))};  // 1403/03/02
    os::ScopedClock scopedClock{clock};
    test::TestDataFolder folder;
    std::unique_ptr<datalib::Connection> conn;
};

// ------------------------------------------------------------------ sp_GetAccessVemak_3

TEST_F(AdminProceduresTest, TheRequirementFlagsComeFromTheOneRuleRowOrAreAllZero)
{
    // Each case is a warehouse, a type, a transaction and a counterparty, with the six flags
    // expected back. Types are given both as text and as Double, and transactions as text or
    // Int16, so the procedure must accept both forms. "consumption with a counterparty" and
    // "without" expect the same {0, 1, 1, 0, 3, 1}, so a counterparty does not change the flags of
    // 104.
    const struct {
        const char *what;
        QVariant vemak;
        SpArg type;
        SpArg transaction;
        SpArg counterparty;
        std::array<int, 6> flags;  // arrival notice, request, permit, reference, request type, entry-exit
    } cases[] = {
        {"receipt, type as text", key("1.101"), SpArg::in(QStringLiteral("1.101"), DbType::Text),
         SpArg::in(QStringLiteral("1"), DbType::Text), SpArg::in(QVariant()), {1, 0, 0, 0, 0, 0}},
        {"consumption with a counterparty", key("1.101"), SpArg::in(QStringLiteral("1.101"), DbType::Text),
         SpArg::in(QStringLiteral("104"), DbType::Text), SpArg::in(key("3.101"), DbType::Decimal), {0, 1, 1, 0, 3, 1}},
        {"consumption without", key("1.101"), SpArg::in(QStringLiteral("1.101"), DbType::Text),
         SpArg::in(QStringLiteral("104"), DbType::Text), SpArg::in(QVariant()), {0, 1, 1, 0, 3, 1}},
        {"transfer", key("1.101"), SpArg::in(QStringLiteral("1.101"), DbType::Text),
         SpArg::in(QStringLiteral("105"), DbType::Text), SpArg::in(QVariant()), {0, 0, 1, 0, 1, 0}},
        {"production receipt", key("5.101"), SpArg::in(QStringLiteral("1.101"), DbType::Text),
         SpArg::in(QStringLiteral("10"), DbType::Text), SpArg::in(QVariant()), {0, 0, 0, 1, 0, 0}},
        {"arrival notice: type 1.101 as a number, 9001", key("1.101"), SpArg::in(1.101, DbType::Double),
         SpArg::in(qint64(9001), DbType::Int16), SpArg::in(QVariant()), {0, 0, 0, 0, 0, 1}},
        {"gate exit permit: 9002", key("1.101"), SpArg::in(1.101, DbType::Double), SpArg::in(qint64(9002), DbType::Int16),
         SpArg::in(QVariant()), {0, 0, 0, 0, 0, 1}},
        {"the head office has no rules", key("1.102"), SpArg::in(1.101, DbType::Double),
         SpArg::in(qint64(9001), DbType::Int16), SpArg::in(QVariant()), {0, 0, 0, 0, 0, 0}},
        {"a type without rules", key("1.101"), SpArg::in(QStringLiteral("3.101"), DbType::Text),
         SpArg::in(QStringLiteral("104"), DbType::Text), SpArg::in(QVariant()), {0, 0, 0, 0, 0, 0}},
        {"no type chosen", key("1.101"), SpArg::in(QVariant()), SpArg::in(QStringLiteral("104"), DbType::Text),
         SpArg::in(QVariant()), {0, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Pre-filled with -1 so that a flag the procedure never writes fails the check. In the
        // all-zero cases this is what proves the zeros are actually written.
        qint16 v[6] = {-1, -1, -1, -1, -1, -1};
        // Four inputs, then the six outputs in the same order as the flags array.
        conn->CallSP(QStringLiteral("sp_GetAccessVemak_3"),
                     {SpArg::in(c.vemak, DbType::Decimal), c.type, c.transaction, c.counterparty, SpArg::out(v[0]),
                      SpArg::out(v[1]), SpArg::out(v[2]), SpArg::out(v[3]), SpArg::out(v[4]), SpArg::out(v[5])});
        // The message numbers the value from 1, so "value 5" is the request type.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(v[i], c.flags[size_t(i)]) << "value " << i + 1;
    }
    // A type that is no number is refused by name, not read as "no type".
    qint16 flag = -1;
    // Only one output is bound here. The call is expected to throw while converting "abc".
    try {
        conn->CallSP(QStringLiteral("sp_GetAccessVemak_3"),
                     {SpArg::in(key("1.101"), DbType::Decimal), SpArg::in(QStringLiteral("abc"), DbType::Text),
                      SpArg::in(QStringLiteral("104"), DbType::Text), SpArg::in(QVariant()), SpArg::out(flag)});
        // ADD_FAILURE does not stop the test, so the flag check below still runs if the call
        // wrongly succeeds.
        ADD_FAILURE() << "a type that is no number was taken";
    } catch (const DbError &e) {
        // The refusal must name the type's parameter, so the caller can tell a bad type from a
        // missing one.
        EXPECT_TRUE(e.message().contains(QStringLiteral("@NoeVemakID"))) << e.message().toStdString();
    }
    // A refused call writes no output, so the flag keeps its -1.
    EXPECT_EQ(flag, -1);
}

// The ten arguments are the four inputs, five nulls in the places of the first five outputs, and
// then one bound output. It is the same 1.101/9002 call that gives entry-exit 1 in the table
// above.
TEST_F(AdminProceduresTest, ACallerThatNeedsOneValuePassesNullForTheOthers)
{
    qint16 entryExit = -1;
    conn->CallSP(QStringLiteral("sp_GetAccessVemak_3"),
                 {SpArg::in(key("1.101"), DbType::Decimal), SpArg::in(1.101, DbType::Double), SpArg::in(qint64(9002), DbType::Int16),
                  SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(QVariant()),
                  SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::out(entryExit)});
    EXPECT_EQ(entryExit, 1);
}

TEST_F(AdminProceduresTest, ASecondRuleForTheSameWarehouseTypeAndTransactionIsRefusedInWords)
{
    // The whole text of each refusal is compared, so any change of wording fails here. The
    // aBarnamehMojavez and VemakSetting statements have no transaction column, and their messages
    // name different columns from the first two.
    const struct {
        const char *sql;
        const char *message;
    } cases[] = {
        {"INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID) VALUES (90.101, 1.101, 1.101, 104)",
         "براي اين وماک، نوع وماک و تراكنش قبلا رديفي ثبت شده است"},
        {"INSERT INTO ATAllowEdit (AtAllowEditSn, VemakID, NoeVemakID, TarakoneshID) VALUES (90.101, 1.101, 1.101, 1)",
         "براي اين وماک، نوع وماک و تراكنش قبلا رديفي ثبت شده است"},
        {"INSERT INTO aBarnamehMojavez (BarnameMojavezSn, VemakID, NoevemakId) VALUES (90.101, 1.101, 1.101)",
         "براي اين وماک و نوع وماک قبلا رديفي ثبت شده است"},
        {"INSERT INTO VemakSetting (VemakSettingSn, SettingId, VemakId, NoeVemakId) VALUES (90.101, 1, 1.101, 1.101)",
         "براي اين تنظيم، وماک و نوع وماک قبلا رديفي ثبت شده است"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        // Execute must throw. Reaching the next line means the repeated row was stored.
        try {
            conn->Execute(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "stored";
        } catch (const DbError &e) {
            // Compared exactly as UTF-8 text, not by containment.
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

// ------------------------------------------------------------------ _sp_GetDastresiDarkhast2

TEST_F(AdminProceduresTest, TheRoleFlagsComeFromTheRoleRowsInForce)
{
    // A second row of the administrator for the consumption issues adds the approval.
    conn->Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, "
                                 "TarakoneshID, DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f) "
                                 "VALUES (90.101, 1, 2.101, 1.101, 1.101, 104, 0, 0, 1, 1, 0)"));
    // The row inserted above gives user 1 the approval for 1.101/1.101/104, but it is switched off
    // (Disabled = 1). That is why the administrator's 104 case still expects approve false.
    const struct {
        const char *what;
        qint32 user;
        QVariant vemak;
        QVariant type;
        qint32 transaction;
        std::array<bool, 4> flags;  // prepare, confirm, approve, all goods groups
    } cases[] = {
        {"the clerk prepares", 2, key("1.101"), key("1.101"), 104, {true, false, false, false}},
        {"the administrator confirms; a switched-off row adds nothing", 1, key("1.101"), key("1.101"), 104,
         {false, true, false, true}},
        {"user 3 approves", 3, key("1.101"), key("1.101"), 104, {false, false, true, true}},
        {"the clerk's switched-off transfer role", 2, key("1.101"), key("1.101"), 105, {false, false, false, false}},
        {"every role of the administrator's transfers", 1, key("5.101"), key("1.101"), 105, {true, true, true, true}},
        {"another warehouse type", 2, key("1.101"), key("2.101"), 104, {false, false, false, false}},
        {"a user without roles", 9, key("1.101"), key("1.101"), 104, {false, false, false, false}},
    };
    // Each case is traced by its description, so a failing flag names the role case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Preset to true so that a flag left unwritten fails every false expectation.
        bool f[4] = {true, true, true, true};
        // User, warehouse and type, then the transaction, followed by the four outputs in the
        // order of the flags array.
        conn->CallSP(QStringLiteral("_sp_GetDastresiDarkhast2"),
                     {SpArg::in(c.user, DbType::Int32), SpArg::in(c.vemak, DbType::Decimal), SpArg::in(c.type, DbType::Decimal),
                      SpArg::in(c.transaction, DbType::Int16), SpArg::out(f[0]), SpArg::out(f[1]), SpArg::out(f[2]),
                      SpArg::out(f[3])});
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f[i], c.flags[size_t(i)]) << "flag " << i + 1;
    }
    // Switched on again, the second row approves.
    conn->Execute(QStringLiteral("UPDATE tDastresiDarkhast SET Disabled = 0 WHERE DastresiDarkhastSN = 90.101"));
    // Zero-initialised, so only flags the procedure sets to true pass the check below.
    bool f[4] = {};
    conn->CallSP(QStringLiteral("_sp_GetDastresiDarkhast2"),
                 {SpArg::in(1, DbType::Int32), SpArg::in(key("1.101"), DbType::Decimal), SpArg::in(key("1.101"), DbType::Decimal),
                  SpArg::in(104, DbType::Int16), SpArg::out(f[0]), SpArg::out(f[1]), SpArg::out(f[2]), SpArg::out(f[3])});
    // Confirm comes from the administrator's original row and approve from the re-enabled one, so
    // flags from several rows in force combine.
    EXPECT_TRUE(f[1] && f[2]);
}

// ------------------------------------------------------------------ sp_CloseRadifeMojavez

QString rowStates(datalib::Connection &c)
{
    // Builds "SN=Res1f" pairs in key order, such as "2.101=1". A null Res1f prints as nothing
    // ("1.101="), while a stored zero prints "0". Both count as open.
    QStringList states;
    // The ORDER BY keeps the text stable, so whole lists can be compared as single strings.
    const datalib::Recordset rows = c.Execute(QStringLiteral("SELECT MojavezHaSN, Res1f FROM tMojavezHa ORDER BY MojavezHaSN"));
    for (const auto &row : rows.rows().rows)
        states << dbvalue::toText(row.value(0)) + u'=' + dbvalue::toText(row.value(1));
    return states.join(u' ');
}

TEST_F(AdminProceduresTest, TheDemoPermitsPastTheirPeriodAreClosed)
{
    // 1403/01/05 + 15 days and 1399/12/25 + 10 days have passed by 1403/03/02; 1403/02/25 + 15
    // has not; the permit sent for confirmation is not closed; a closed row stays closed; the
    // permit of the demo folder's own year (6.101, 7.101) is later than the test's clock; the rows
    // of the records not approved and of the requests (8.101 to 15.101, 38001.101, 38002.101) are never closed; the
    // header look-ups' permits (40.101, 41.101) and the temporary documents' permits (42.101 to 45.101)
    // run to the end of the folder's year; the
    // distribution requests' rows (35001.101 on, 52000.101 on, 53000.101, 79000.101) are a request's and are never closed (39005.101
    // was closed by hand in the demo); the alerts tree's permits (73000.101 on) wait for a stage; the approved-permits
    // report's permits (76000.101 on) run to the end of the folder's year; the open-request reports'
    // requests (81000.101 on) are requests too, one row closed in the demo.
    EXPECT_EQ(rowStates(*conn), QStringLiteral("1.101= 2.101=1 3.101= 4.101= 5.101=0 6.101= 7.101= 8.101= 9.101= 10.101= 11.101= 12.101= 13.101= 14.101= 15.101= 40.101= 41.101= 42.101= 43.101= 44.101= 45.101= 35001.101= 35002.101= 35003.101= 35004.101= 35005.101= 35006.101= 35007.101= 35008.101= 35009.101= 38001.101= 38002.101= 39001.101= 39002.101= 39003.101= 39004.101= 39005.101=1 39006.101= 52000.101= 52001.101= 52002.101= 52003.101= 53000.101= 73000.101= 73001.101= 73002.101= 73003.101= 76000.101= 76001.101= 76002.101= 76003.101= 79000.101= 81000.101= 81001.101=1 81002.101= 81003.101="));
    // Returns 2 because only 1.101 (null) and 5.101 (0) change to 1. 2.101 was already 1 and is
    // not counted.
    EXPECT_EQ(conn->CallSP(QStringLiteral("sp_CloseRadifeMojavez")), 2);
    EXPECT_EQ(rowStates(*conn), QStringLiteral("1.101=1 2.101=1 3.101= 4.101= 5.101=1 6.101= 7.101= 8.101= 9.101= 10.101= 11.101= 12.101= 13.101= 14.101= 15.101= 40.101= 41.101= 42.101= 43.101= 44.101= 45.101= 35001.101= 35002.101= 35003.101= 35004.101= 35005.101= 35006.101= 35007.101= 35008.101= 35009.101= 38001.101= 38002.101= 39001.101= 39002.101= 39003.101= 39004.101= 39005.101=1 39006.101= 52000.101= 52001.101= 52002.101= 52003.101= 53000.101= 73000.101= 73001.101= 73002.101= 73003.101= 76000.101= 76001.101= 76002.101= 76003.101= 79000.101= 81000.101= 81001.101=1 81002.101= 81003.101="));
    // The same day again finds no newly passed rows, so the count is 0.
    EXPECT_EQ(conn->CallSP(QStringLiteral("sp_CloseRadifeMojavez")), 0) << "nothing is open any more";
    // A week later the second consumption permit has passed too.
    clock.set(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));  // 1403/03/12
    // Run as an exec statement rather than through CallSP; it closes rows just the same.
    conn->Execute(QStringLiteral("exec dbo.sp_CloseRadifeMojavez"));
    EXPECT_EQ(rowStates(*conn), QStringLiteral("1.101=1 2.101=1 3.101=1 4.101= 5.101=1 6.101= 7.101= 8.101= 9.101= 10.101= 11.101= 12.101= 13.101= 14.101= 15.101= 40.101= 41.101= 42.101= 43.101= 44.101= 45.101= 35001.101= 35002.101= 35003.101= 35004.101= 35005.101= 35006.101= 35007.101= 35008.101= 35009.101= 38001.101= 38002.101= 39001.101= 39002.101= 39003.101= 39004.101= 39005.101=1 39006.101= 52000.101= 52001.101= 52002.101= 52003.101= 53000.101= 73000.101= 73001.101= 73002.101= 73003.101= 76000.101= 76001.101= 76002.101= 76003.101= 79000.101= 81000.101= 81001.101=1 81002.101= 81003.101="));
}

TEST_F(AdminProceduresTest, PeriodsAndPermitDatesAreDaysAcross1399And1400)
{
    // Sales issues: 30 days from 1399/12/20, 2 days from 1400/01/10 (stored yymmdd: as text
    // "000110" sorts before "991220", as a date it is the later period).
    conn->Execute(QStringLiteral("INSERT INTO TMojavezTarakoneshRoz (MojavezTarakoneshRozSn, TarakoneshID, Fdate, Roz) "
                                 "VALUES (90.101, 116, '991220', 30)"));
    conn->Execute(QStringLiteral("INSERT INTO TMojavezTarakoneshRoz (MojavezTarakoneshRozSn, TarakoneshID, Fdate, Roz) "
                                 "VALUES (91.101, 116, '000110', 2)"));
    // Worked case: 1400/01/15 is after 1400/01/10, so its period is 2 days and the last open day
    // is 1400/01/17. It is still open on 2021-04-06 (1400/01/17) and closed on 2021-04-07
    // (1400/01/18). 1400/01/05 comes before 1400/01/10, so the 30-day 1399 period applies and the
    // permit runs to 1400/02/04.
    const struct {
        const char *what;
        const char *permitDate;
        QDate today;
        bool closed;
    } cases[] = {
        {"1399/12/25 + 30 days (1400/01/25) not yet on 1400/01/20", "991225", QDate(2021, 4, 9), false},
        {"1399/12/25 + 30 days passed on 1400/01/26", "991225", QDate(2021, 4, 15), true},
        {"1400/01/15 + 2 days passed on 1400/01/18", "000115", QDate(2021, 4, 7), true},
        {"1400/01/15 + 2 days: the last day 1400/01/17 is still open", "000115", QDate(2021, 4, 6), false},
        {"1400/01/05 under the 1399 period: open on 1400/01/20", "000105", QDate(2021, 4, 9), false},
        {"a permit before every period", "991210", QDate(2024, 5, 22), false},
        {"the calendar's eight-digit form reads the same", "14000115", QDate(2021, 4, 7), true},
    };
    // Keys start at 101.101 and count up, one fresh permit per case.
    int n = 100;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        // Builds key text such as "101.101" from the counter.
        const QVariant permit = key(QByteArray::number(n).append(".101").constData());
        // The header carries the date and the transaction 116 whose period applies. The row below,
        // with the same key, is the one that gets closed.
        conn->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, TarakoneshID, Date, Vaziat) VALUES (?, 116, ?, 4)"),
                      {permit, QString::fromLatin1(c.permitDate)});
        conn->Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, Tedad) VALUES (?, ?, 1)"), {permit, permit});
        // The clock moves for each case before the procedure runs.
        clock.set(QDateTime(c.today, QTime(9, 0)));
        conn->CallSP(QStringLiteral("sp_CloseRadifeMojavez"));
        // ISNULL makes an untouched row read as 0, the same as one stored open.
        EXPECT_EQ(scalar(QStringLiteral("SELECT ISNULL(Res1f, 0) FROM tMojavezHa WHERE MojavezHaSN = ?"), {permit}).toInt(),
                  c.closed ? 1 : 0);
        // Both rows are removed, the row before its header, so the next case's call sees only its
        // own permit.
        conn->Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = ?"), {permit});
        conn->Execute(QStringLiteral("DELETE FROM tMojavez WHERE MojavezSN = ?"), {permit});
    }
}

// Three cases stay open: 60.101 has OR_Mojavez set, 61.101's transaction 116 is expected to have
// no period in this folder, and 62.101's date "bad" is no yymmdd text. The call must not fail on
// it either.
TEST_F(AdminProceduresTest, RequestsAndPermitsOfATypeWithoutPeriodStayOpen)
{
    conn->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, TarakoneshID, Date, Vaziat, OR_Mojavez) VALUES (60.101, 104, '020101', 4, 1)"));
    conn->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, TarakoneshID, Date, Vaziat) VALUES (61.101, 116, '020101', 4)"));
    conn->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, TarakoneshID, Date, Vaziat) VALUES (62.101, 104, 'bad', 4)"));
    for (const char *m : {"60.101", "61.101", "62.101"})
        conn->Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID) VALUES (?, ?)"), {key(m), key(m)});
    conn->CallSP(QStringLiteral("sp_CloseRadifeMojavez"));
    // None of the three may be closed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa WHERE MojavezID IN (60.101, 61.101, 62.101) AND Res1f = 1")).toInt(), 0);
}

// ------------------------------------------------------------------ sp_GetActivity

struct Activity {
    // Holds columns 0, 2, 3, 4, 6 and 7 of the procedure's eight. Columns 1 and 5 are not read.
    QString spid, status, login, host, db, cmd;
};

// Both names default to "Vemak". A null name widens the list: "Common" with null gives 1 session,
// and two nulls give every database, 3 sessions.
QList<Activity> activity(datalib::Connection &c, const QVariant &db1 = QStringLiteral("Vemak"),
                         const QVariant &db2 = QStringLiteral("Vemak"))
{
    const datalib::Recordset rs =
        c.SPRecordset(QStringLiteral("sp_GetActivity"), {SpArg::in(db1, DbType::Text), SpArg::in(db2, DbType::Text)});
    // Checked on every call, so a change in the column layout fails even in tests that only count
    // rows.
    EXPECT_EQ(rs.fieldCount(), 8);
    QList<Activity> list;
    for (const auto &row : rs.rows().rows)
        list.append({dbvalue::toText(row.value(0)), dbvalue::toText(row.value(2)), dbvalue::toText(row.value(3)),
                     dbvalue::toText(row.value(4)), dbvalue::toText(row.value(6)), dbvalue::toText(row.value(7))});
    return list;
}

// Reads the process start time from /proc/<pid>/stat. Scanning from the last ')' skips a command
// name that may hold spaces or brackets, and the +2 skips the ") ". The token list then starts at
// field 3 (state), so index 19 is field 22, starttime. It returns an empty string if the process
// has no stat file.
QString processStart(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QString line = QString::fromLatin1(stat.readAll());
    return line.mid(line.lastIndexOf(u')') + 2).split(u' ', Qt::SkipEmptyParts).value(19);
}

// Writes a row into the folder's register as another program would.
void registerRow(const QString &folder, qint64 pid, const QString &start, const char *db)
{
    // Opens the folder's Activity.register sqlite file directly, not through the procedures'
    // connection.
    sqlite3 *reg = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(folder).filePath(QStringLiteral("Activity.register")).toUtf8().constData(), &reg), SQLITE_OK);
    const QByteArray sql = "INSERT INTO Activity (Pid, ProcessStart, DbName, LoginName, HostName, Program) VALUES (" +
                           QByteArray::number(pid) + ", '" + start.toLatin1() + "', '" + db + "', 'other', 'pc2', 'Vemak')";
    // The program column is fixed to 'Vemak', with login 'other' and host 'pc2', so the test can
    // pick these rows out of the list.
    EXPECT_EQ(sqlite3_exec(reg, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(reg);
}

TEST_F(AdminProceduresTest, TheActivityListsEverySessionOfTheFolderOnTheDatabasesNamed)
{
    // With one session open, the caller's own session is runnable and shows EXECUTE. Host and
    // login come from the machine and from USER, or LOGNAME if USER is unset.
    const QList<Activity> alone = activity(*conn);
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone[0].status, QStringLiteral("runnable"));
    EXPECT_EQ(alone[0].cmd, QStringLiteral("EXECUTE"));
    EXPECT_EQ(alone[0].db, QStringLiteral("Vemak"));
    EXPECT_EQ(alone[0].host, QSysInfo::machineHostName());
    EXPECT_EQ(alone[0].login, qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME")));

    {
        // Two more sessions: second on Vemak and common on Common. Only second is counted under
        // the default names.
        auto second = connect(QStringLiteral("Vemak"));
        auto common = connect(QStringLiteral("Common"));
        const QList<Activity> three = activity(*conn);
        ASSERT_EQ(three.size(), 2) << "the common connection is on another database";
        // The first session keeps its spid and stays first in the list.
        EXPECT_EQ(three[0].spid, alone[0].spid);
        EXPECT_EQ(three[1].status, QStringLiteral("sleeping"));
        EXPECT_EQ(three[1].cmd, QStringLiteral("AWAITING COMMAND"));
        EXPECT_EQ(activity(*conn, QStringLiteral("Common"), QVariant()).size(), 1);
        EXPECT_EQ(activity(*conn, QVariant(), QVariant()).size(), 3) << "no name: every database";
        EXPECT_EQ(activity(*second).size(), 2);
        // Called through second, the runnable row is second's own session.
        EXPECT_EQ(activity(*second)[1].status, QStringLiteral("runnable")) << "each caller runs its own";
    }
    // The inner block's unique_ptrs have closed both extra sessions by now.
    EXPECT_EQ(activity(*conn).size(), 1) << "closed sessions leave the list";
}

TEST_F(AdminProceduresTest, AnotherProgramsSessionsShowAndThoseOfEndedProgramsAreDropped)
{
    ASSERT_EQ(activity(*conn).size(), 1);
    // The test's parent process is running, so a row with its pid and its true start time stands
    // for a live program.
    const qint64 parent = qint64(::getppid());
    registerRow(folder.path(), parent, processStart(parent), "Vemak");          // a program that runs
    // Same pid but a different start time: a reused id, treated as an ended program.
    registerRow(folder.path(), parent, QStringLiteral("1"), "Vemak");           // its id, another start: ended
    registerRow(folder.path(), 0, QStringLiteral("5"), "Vemak");                // no such process
    registerRow(folder.path(), qint64(::getpid()), processStart(::getpid()), "Vemak");  // ours, no such session
    // Only our own session and the parent's row remain.
    const QList<Activity> list = activity(*conn);
    // list[1] is the parent's row, showing the login and host written into the register.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].login, QStringLiteral("other"));
    EXPECT_EQ(list[1].host, QStringLiteral("pc2"));
    EXPECT_EQ(list[1].status, QStringLiteral("sleeping"));
    // The ended ones are gone from the register itself.
    sqlite3 *reg = nullptr;
    // The count is read straight from the sqlite file, so it checks that the call deleted the
    // ended rows rather than only hiding them.
    ASSERT_EQ(sqlite3_open(QDir(folder.path()).filePath(QStringLiteral("Activity.register")).toUtf8().constData(), &reg), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(reg, "SELECT COUNT(*) FROM Activity", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 2);
    sqlite3_finalize(stmt);
    sqlite3_close(reg);
}

}  // namespace
