// "sp_MSG_5" on a copy of the demo folder: which notice a user is given, once, and the
// interval the programs are told to ask at.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/Clock.h"
#include "server/procedures/ServerObjects.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using datalib::SpArg;

namespace {

// Tests the "sp_MSG_5" stored procedure against a copy of the demo data, with the clock fixed at
// one moment. The fixture opens a connection, `post` inserts a row into aMessage, and `ask` calls
// the procedure and captures what it hands back: the in-out key and text, the out interval and the
// number of rows returned. When no notice is given, the text comes back as the "0.101" that was
// sent in. Every date window in the tests is judged against the fixed clock.
struct Answer {
    QString key;
    QString text;
    qint16 interval = -1;
    int rows = -1;
};

class NoticeProcedure : public ::testing::Test {
protected:
    // Server objects are registered and the fixed clock is installed before the connection is
    // opened.
    void SetUp() override
    {
        server::registerServerObjects();
        os::setClock(&clock);
        vemak = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        vemak->OpenConnection();
    }
    // Resetting the clock to null keeps the fixed time from reaching later tests.
    void TearDown() override { os::setClock(nullptr); }

    Answer ask(const char *category, qint32 user, const char *warehouse = "1.101", double version = 500230)
    {
        Answer a;
        a.key = QString::fromLatin1(category);
        // The text is seeded with "0.101" so the tests can tell "no notice given" apart from a
        // real notice text.
        a.text = QStringLiteral("0.101");
        // Warehouse, user and version are plain inputs; key and text go in and come back; interval
        // is only read back.
        const datalib::Recordset rows = vemak->SPRecordset(
            QStringLiteral("sp_MSG_5"),
            {SpArg::in(dbvalue::fromDecimal(*Decimal::parse(std::string_view(warehouse))), DbType::Decimal),
             SpArg::in(user, DbType::Int32), SpArg::in(version, DbType::Double), SpArg::inOut(a.key),
             SpArg::inOut(a.text), SpArg::out(a.interval)});
        // Only the row count of the returned recordset is kept.
        a.rows = rows.rows().rowCount();
        return a;
    }

    // A null QVariant leaves the warehouse, user or maximum version column null, which the tests
    // treat as matching any value. The key string is stored as a double in MessageSN, and `closes`
    // is stored as 0 or 1.
    void post(const char *key, const char *category, const QString &text, const QVariant &warehouse, const QVariant &user,
              const QVariant &maxVersion, const char *start, const char *end, bool closes, int interval)
    {
        vemak->Execute(QStringLiteral("INSERT INTO aMessage (MessageSN, Category, MessageText, VemakID, UserID, "
                                      "MaxVersion, StartDate, EndDate, CloseProgram, IntervalMinutes) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(key).toDouble(), QString::fromLatin1(category), text, warehouse, user,
                        maxVersion, QString::fromLatin1(start), QString::fromLatin1(end), int(closes), interval});
    }

    // Every start and end date used in the tests is placed around this moment.
    os::FixedClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    std::shared_ptr<datalib::Connection> vemak;
};

}  // namespace

TEST_F(NoticeProcedure, TheDemoHoldsNoNoticeAndTheAnswerKeepsWhatWentIn)
{
    const Answer a = ask("Vemak", 1);
    EXPECT_EQ(a.key, QStringLiteral("Vemak"));
    EXPECT_EQ(a.text, QStringLiteral("0.101"));
    // With no notices in the demo data, the procedure still reports an interval of 1.
    EXPECT_EQ(a.interval, 1);
    EXPECT_EQ(a.rows, 0);
}

TEST_F(NoticeProcedure, EachUserIsGivenAValidNoticeOnce)
{
    const QString notice = QStringLiteral("notice for everybody in the warehouse, about the count on Monday");
    post("1.101", "Vemak", notice, 1.101, QVariant(), QVariant(), "2026-03-01", "2026-03-20", false, 3);

    Answer first = ask("Vemak", 1);
    EXPECT_EQ(first.text, notice);
    EXPECT_EQ(first.key, QStringLiteral("Vemak"));
    EXPECT_EQ(first.interval, 3);
    EXPECT_EQ(first.rows, 1);
    // Once: the same user is not given it again; another user is.
    EXPECT_EQ(ask("Vemak", 1).text, QStringLiteral("0.101"));
    EXPECT_EQ(ask("Vemak", 2).text, notice);
    // Another category, another warehouse: nothing.
    EXPECT_EQ(ask("Darkhast", 3).text, QStringLiteral("0.101"));
    EXPECT_EQ(ask("Vemak", 3, "5.101").text, QStringLiteral("0.101"));
    // Two rows in aMessageUser: one for user 1 and one for user 2, the only users who were given
    // the notice.
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM aMessageUser")).toInt(), 2);
}

TEST_F(NoticeProcedure, TheWindowTheUserTheVersionAndTheEnd)
{
    const struct Case {
        const char *name;
        const char *start;
        const char *end;
        QVariant user;
        QVariant maxVersion;
        bool closes;
        bool given;
    } cases[] = {
        {"not yet valid", "2026-03-11", "2026-03-20", {}, {}, false, false},
        {"no longer valid", "2026-02-01", "2026-03-09", {}, {}, false, false},
        {"for another user", "2026-03-01", "2026-03-20", 2, {}, false, false},
        {"for this user", "2026-03-01", "2026-03-20", 1, {}, false, true},
        {"for older programs", "2026-03-01", "2026-03-20", {}, 500229.0, false, false},
        {"for this program and older", "2026-03-01", "2026-03-20", {}, 500230.0, false, true},
        {"closing the program", "2026-03-01", "2026-03-20", {}, {}, true, true},
    };
    // The counter gives each case its own MessageSN, such as "1.101", then "2.101", and so on.
    int key = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are cleared so that no earlier case's notice, or its record of being given,
        // carries over.
        vemak->Execute(QStringLiteral("DELETE FROM aMessageUser"));
        vemak->Execute(QStringLiteral("DELETE FROM aMessage"));
        const QString text = QStringLiteral("notice: ") + QString::fromLatin1(c.name);
        post(QString::number(++key).append(QStringLiteral(".101")).toLatin1().constData(), "Mojavez", text, QVariant(),
             c.user, c.maxVersion, c.start, c.end, c.closes, 1);
        const Answer a = ask("Mojavez", 1);
        EXPECT_EQ(a.text, c.given ? text : QStringLiteral("0.101"));
        // A notice that closes the program comes back with the key "END" instead of the category.
        EXPECT_EQ(a.key, c.closes ? QStringLiteral("END") : QStringLiteral("Mojavez"));
    }
}

TEST_F(NoticeProcedure, TheIntervalIsTheSmallestOfTheNoticesValidForTheUser)
{
    post("1.101", "Vemak", QStringLiteral("a"), QVariant(), QVariant(), QVariant(), "2026-03-01", "2026-03-20", false, 10);
    post("2.101", "Darkhast", QStringLiteral("b"), QVariant(), 1, QVariant(), "2026-03-01", "2026-03-20", false, 4);
    post("3.101", "Vemak", QStringLiteral("c"), QVariant(), QVariant(), QVariant(), "2026-01-01", "2026-02-01", false, 2);
    // For user 1, notices "a" (10) and "b" (4, meant for user 1) are valid and "c" has expired, so
    // the smallest is 4, even though "b" is in another category. For user 2, only "a" counts, so
    // the answer is 10.
    EXPECT_EQ(ask("Azmayesh", 1).interval, 4);
    EXPECT_EQ(ask("Azmayesh", 2).interval, 10);
}
