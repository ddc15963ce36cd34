// The usage-log writer on the demo folder: the session of a logged-in user with the
// warehouse connection open; every line is read back from aLogs.

#include "core/SessionState.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "session/AuditLog.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::session;
using vemak::test::TestDataFolder;

namespace {

// One aLogs row as newLine reads it back. The defaults are what a test gets when no single new row
// was found: an empty table name and a company app ID of -1, where a real row holds 0. A missing
// or doubled row then fails the field checks instead of passing them.
struct LogLine {
    qint64 userID = 0;
    QString tableName, primaryKey;
    int status = 0;
    QString fieldsName, oldValues, newValues, companyID;
    int companyAppID = -1;
    Decimal identifier;
};

// Each test starts from a reset session whose warehouse connection is open. The fixture sets user
// 2, company "12" and identifier 0.101, and the tests expect these exact values back in every row
// InsertLog writes.
class AuditLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetSession();
        // The connection is opened before it is moved into the session, since the writer and the
        // helpers below reach the database only through core::session().gConnection.
        auto c = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        core::SessionState &s = core::session();
        s.gConnection = std::move(c);
        s.gUserID = 2;
        s.gCompanyID = QStringLiteral("12");
        s.gIdentifier = dec("0.101");
        // Takes the LogSN of every row already in aLogs, compared as text, so that newLine can
        // tell the rows this test writes from the demo folder's own.
        for (datalib::Recordset rs = vemak().Execute(QStringLiteral("SELECT LogSN FROM aLogs")); !rs.eof(); rs.moveNext())
            m_seen.insert(dbvalue::toText(rs.value(u"LogSN")));
    }
    void TearDown() override { core::resetSession(); }

    // Dereferences the session's connection, so it is only usable while gConnection is set and
    // open; the failing-call test reopens or restores it before counting.
    datalib::Connection &vemak() { return *core::session().gConnection; }
    qint64 lineCount() { return vemak().scalar(QStringLiteral("SELECT COUNT(*) FROM aLogs")).toLongLong(); }

    // The line written since the last look (an empty line when there is none or several).
    LogLine newLine()
    {
        // Reads the whole table and subtracts the keys already seen, rather than ordering by
        // LogSN, so the result does not depend on how new keys sort against old ones.
        datalib::Recordset rs = vemak().Execute(
            QStringLiteral("SELECT LogSN, UserID, TableName, PrimaryKey, Status, FieldsName, FieldsValueOld, "
                           "FieldsValueNew, CompanyID, CompanyAppID, Identifier FROM aLogs"));
        LogLine l;
        int fresh = 0;
        for (; !rs.eof(); rs.moveNext()) {
            const QString key = dbvalue::toText(rs.value(u"LogSN"));
            // Rows seen by an earlier call are skipped, so each call reports only what was written
            // since the last one.
            if (m_seen.contains(key))
                continue;
            // Every new key is recorded, including a second or third, so extra rows do not show up
            // again in the next call.
            m_seen.insert(key);
            // Only the first new row fills l. The count still goes on, so that two new rows are
            // reported below rather than taken for one.
            if (++fresh > 1)
                continue;
            l.userID = rs.value(u"UserID").toLongLong();
            l.tableName = rs.value(u"TableName").toString();
            l.primaryKey = rs.value(u"PrimaryKey").toString();
            l.status = rs.value(u"Status").toInt();
            l.fieldsName = rs.value(u"FieldsName").toString();
            l.oldValues = rs.value(u"FieldsValueOld").toString();
            l.newValues = rs.value(u"FieldsValueNew").toString();
            l.companyID = rs.value(u"CompanyID").toString();
            l.companyAppID = rs.value(u"CompanyAppID").toInt();
            // An Identifier that cannot be read as a decimal becomes Decimal(), which then differs
            // from the session's 0.101.
            l.identifier = dbvalue::toDecimal(rs.value(u"Identifier")).value_or(Decimal());
        }
        // For example, two rows written by one call give fresh == 2: this expectation fails and
        // the empty LogLine is returned.
        EXPECT_EQ(fresh, 1) << "lines written since the last look";
        return fresh == 1 ? l : LogLine{};
    }

    // The LogSN keys of every row already accounted for: filled in SetUp, then grown by each
    // newLine.
    QSet<QString> m_seen;
    TestDataFolder folder{TestDataFolder::WithDemo};
};

// state is passed to InsertLog, and logType is the Status the row must carry. oldKept and newKept
// tell whether that side's values are written or blanked.
struct StateCase {
    const char *name;
    qint32 state;
    int logType;  // 0: nothing written
    bool oldKept, newKept;
};

TEST_F(AuditLog, StatesGiveTheirLogTypesAndBlankTheValuesTheyDoNotHave)
{
    // States 0, 1 and 6 log as type 1 and keep only the new values. State 2 logs as 2 with both
    // sides, 3 logs as 3 with only the old side, and -1 logs as 4 with both. States 4, 5, 7 and -2
    // write no row.
    const StateCase cases[] = {
        {"data view state 0", 0, 1, false, true},
        {"insert", 1, 1, false, true},
        {"state 6 counts as an insert", 6, 1, false, true},
        {"update", 2, 2, true, true},
        {"delete", 3, 3, true, false},
        {"command", -1, 4, true, true},
        {"state 4", 4, 0, false, false},
        {"state 5", 5, 0, false, false},
        {"state 7", 7, 0, false, false},
        {"state -2", -2, 0, false, false},
    };
    // "<~>" joins the field names, and the value lists use the same separator, matched to the
    // names by position.
    const QString fields = QStringLiteral("VemakCode<~>Dsc");
    const QString oldValues = QStringLiteral("11<~>وماک مركزي كارخانه");
    const QString newValues = QStringLiteral("12<~>وماک جديد");
    for (const StateCase &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = lineCount();
        // The key dec("1.101") must come back as the text "1.101" in PrimaryKey.
        InsertLog(QStringLiteral("aVemak"), dec("1.101"), c.state, fields, oldValues, newValues);
        // logTypeOf gives no value for a state that writes nothing; value_or(0) maps that to the
        // table's 0.
        EXPECT_EQ(logTypeOf(c.state).value_or(0), c.logType);
        if (c.logType == 0) {
            EXPECT_EQ(lineCount(), before);
            continue;
        }
        // ASSERT stops this case when the row is missing, since newLine would only add a second
        // failure.
        ASSERT_EQ(lineCount(), before + 1);
        const LogLine l = newLine();
        EXPECT_EQ(l.status, c.logType);
        EXPECT_EQ(l.tableName, QStringLiteral("aVemak"));
        EXPECT_EQ(l.primaryKey, QStringLiteral("1.101"));
        EXPECT_EQ(l.fieldsName, fields);
        EXPECT_EQ(l.oldValues, c.oldKept ? oldValues : QString());
        EXPECT_EQ(l.newValues, c.newKept ? newValues : QString());
        EXPECT_EQ(l.userID, 2);
        EXPECT_EQ(l.companyID, QStringLiteral("12"));
        // The fixture sets no company app ID, and the row holds 0 for it.
        EXPECT_EQ(l.companyAppID, 0);
        EXPECT_EQ(l.identifier, dec("0.101"));
    }
}

struct CallerCase {
    const char *name;
    QString object;
    const char *key;
    QString fields, oldValues, newValues;
};

// The session's own lines use state -1, with the object name in TableName. The apostrophe case
// shows that quote marks in a value are written as plain text.
TEST_F(AuditLog, TheSessionsOwnLinesAsCommandEvents)
{
    const CallerCase cases[] = {
        {"menu command", QStringLiteral("Form"), "0", QStringLiteral("&وماک ها"), QString(), QString()},
        {"login", QStringLiteral("Login"), "0", QStringLiteral("Login to System Vemak"), QStringLiteral("5.0.230"), QString()},
        {"logout", QStringLiteral("LogOut"), "0", QStringLiteral("LogOut of System Vemak"), QString(), QString()},
        {"clock correction", QStringLiteral("Date"), "0", QStringLiteral("SysDate"), QStringLiteral("030105"),
         QStringLiteral("030106")},
        {"an apostrophe is only text", QStringLiteral("Form"), "0", QStringLiteral("O'Brien's list"), QString(), QString()},
        {"a fractional key", QStringLiteral("aKala"), "1234.5", QStringLiteral("Dsc"), QString(), QString()},
    };
    for (const CallerCase &c : cases) {
        SCOPED_TRACE(c.name);
        // dec("1234.5") must be logged as "1234.5", so a fractional key is not rounded or padded.
        InsertLog(c.object, dec(c.key), -1, c.fields, c.oldValues, c.newValues);
        const LogLine l = newLine();
        EXPECT_EQ(l.tableName, c.object);
        EXPECT_EQ(l.primaryKey, QString::fromLatin1(c.key));
        // State -1 writes LogEvent, the type 4 of the command row in the state table above.
        EXPECT_EQ(l.status, LogEvent);
        EXPECT_EQ(l.fieldsName, c.fields);
        EXPECT_EQ(l.oldValues, c.oldValues);
        EXPECT_EQ(l.newValues, c.newValues);
    }
}

// User IDs above 65535, up to 2147483647, must reach UserID whole. Identifier follows whatever the
// session holds at the moment of each call.
TEST_F(AuditLog, UserCodesBeyondSixteenBitsAndTheSiteOfTheSession)
{
    const struct {
        qint32 user;
        const char *identifier;
    } cases[] = {{70000, "0.101"}, {2147483647, "0.102"}, {1, "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        // The session is changed between calls, and each InsertLog picks up the current user and
        // identifier.
        core::session().gUserID = c.user;
        core::session().gIdentifier = dec(c.identifier);
        InsertLog(QStringLiteral("Form"), Decimal(), -1, QStringLiteral("SysDate"), QString(), QString());
        const LogLine l = newLine();
        EXPECT_EQ(l.userID, c.user);
        EXPECT_EQ(l.identifier, dec(c.identifier));
    }
}

// Values at the position of a field whose name contains "password" or "credential", in any letter
// case, are logged as "***". An empty value stays empty. A position with no value stays as it is,
// so "only" under "Dsc<~>Password" is kept. "PassNo" is not masked. The state still blanks a side
// as usual, as with the insert of "x".
TEST_F(AuditLog, ValuesOfPasswordAndCredentialFieldsNeverReachTheLog)
{
    const struct {
        const char *name;
        qint32 state;
        QString fields, oldValues, newValues, oldLogged, newLogged;
    } cases[] = {
        {"a password among other fields", 2, QStringLiteral("UserName<~>Password<~>IsActive"),
         QStringLiteral("a<~>old-secret<~>1"), QStringLiteral("b<~>new-secret<~>0"), QStringLiteral("a<~>***<~>1"),
         QStringLiteral("b<~>***<~>0")},
        {"a credential field in any letter case", 1, QStringLiteral("SECCREDENTIAL"), QStringLiteral("x"),
         QStringLiteral("hash-value"), QString(), QStringLiteral("***")},
        {"an empty secret stays empty", 3, QStringLiteral("UserPassword<~>Dsc"), QStringLiteral("<~>gone"), QString(),
         QStringLiteral("***<~>gone"), QString()},
        {"fewer values than names", 2, QStringLiteral("Dsc<~>Password"), QStringLiteral("only"), QStringLiteral("only"),
         QStringLiteral("only"), QStringLiteral("only")},
        {"other fields untouched", 2, QStringLiteral("Dsc<~>PassNo"), QStringLiteral("p<~>7"), QStringLiteral("q<~>8"),
         QStringLiteral("p<~>7"), QStringLiteral("q<~>8")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        InsertLog(QStringLiteral("Users"), Decimal(4), c.state, c.fields, c.oldValues, c.newValues);
        const LogLine l = newLine();
        EXPECT_EQ(l.fieldsName, c.fields);
        EXPECT_EQ(l.oldValues, c.oldLogged);
        EXPECT_EQ(l.newValues, c.newLogged);
    }
}

// Names and values longer than their columns are cut to 4,000 characters, never through a
// character of two halves, and the line is written.
TEST_F(AuditLog, TextsLongerThanTheirColumnsAreCutAndTheLineIsWritten)
{
    const QString persian = QStringLiteral("كالاي انبار ");
    const QString pair = QStringLiteral("\U0001D11E");  // one character, two UTF-16 halves
    // Repeats the phrase past 5,000 UTF-16 units and cuts it to exactly 5,000, as checked just
    // below.
    const QString long5000 = persian.repeated(5000 / persian.size() + 1).left(5000);
    // Exactly 4,000 units is the longest text that must be written whole.
    const QString fourThousand = QString(4000, u'x');
    // The 3,999 y's end just before the pair, whose two halves fall at units 4,000 and 4,001. A
    // cut at 4,000 would split it, so the whole pair goes and 3,999 y's remain.
    const QString straddling = QString(3999, u'y') + pair + QStringLiteral("zz");
    ASSERT_EQ(long5000.size(), 5000);
    const struct {
        const char *name;
        QString fields, oldValues, newValues, fieldsLogged, oldLogged, newLogged;
    } cases[] = {
        {"a 5,000-character value", QStringLiteral("Dsc"), QStringLiteral("short"), long5000, QStringLiteral("Dsc"),
         QStringLiteral("short"), long5000.left(4000)},
        {"both sides and the names", long5000, long5000, long5000, long5000.left(4000), long5000.left(4000),
         long5000.left(4000)},
        {"exactly 4,000 stays whole", QStringLiteral("Dsc"), fourThousand, fourThousand, QStringLiteral("Dsc"),
         fourThousand, fourThousand},
        {"a character across the end", QStringLiteral("Dsc"), straddling, QStringLiteral("b"), QStringLiteral("Dsc"),
         QString(3999, u'y'), QStringLiteral("b")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = lineCount();
        // The overlong texts must neither throw nor stop the row being written.
        ASSERT_NO_THROW(InsertLog(QStringLiteral("aKala"), dec("7.101"), 2, c.fields, c.oldValues, c.newValues));
        ASSERT_EQ(lineCount(), before + 1);
        const LogLine l = newLine();
        EXPECT_EQ(l.fieldsName, c.fieldsLogged);
        EXPECT_EQ(l.oldValues, c.oldLogged);
        EXPECT_EQ(l.newValues, c.newLogged);
        EXPECT_EQ(l.primaryKey, QStringLiteral("7.101"));
    }
}

TEST_F(AuditLog, AFailingCallReachesTheCallerAndWritesNothing)
{
    const qint64 before = lineCount();
    // A closed connection makes InsertLog throw DbError. The connection is reopened before
    // lineCount, which needs it open.
    core::session().gConnection->Close();
    EXPECT_THROW(InsertLog(QStringLiteral("Form"), Decimal(), -1, QStringLiteral("x"), QString(), QString()), DbError);
    core::session().gConnection->OpenConnection();
    EXPECT_EQ(lineCount(), before);

    // A copy of the shared pointer keeps the connection alive while the session holds none, and it
    // is put back at 258.
    auto connection = core::session().gConnection;
    core::session().gConnection.reset();
    // With no connection at all the call throws DbError as well.
    EXPECT_THROW(InsertLog(QStringLiteral("Form"), Decimal(), -1, QStringLiteral("x"), QString(), QString()), DbError);
    // A state that writes nothing needs no connection at all.
    EXPECT_NO_THROW(InsertLog(QStringLiteral("Form"), Decimal(), 4, QStringLiteral("x"), QString(), QString()));
    core::session().gConnection = connection;
    // Neither failing call left a row behind.
    EXPECT_EQ(lineCount(), before);
}

}  // namespace
