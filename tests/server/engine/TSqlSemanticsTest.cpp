// T-SQL text in, the server's answer out: each construct the screens send and each value
// rule of T-SQL, run through the translator and the engine on a real SQLite file.

#include "platform/os/Clock.h"
#include "server/engine/Functions.h"
#include "server/engine/Session.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;

namespace {

struct Case {
    const char *tsql;
    const char *expected;  // first column of the first row as text; "<null>" for NULL, "<none>" for no row
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.tsql;
}

class TSqlSemantics : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        folder = new vemak::test::TestDataFolder(vemak::test::TestDataFolder::SchemaOnly);
        session = folder->open().release();
        session->execute(QStringLiteral(R"(
CREATE TABLE tKala (KalaSN decimal(18,3) NOT NULL PRIMARY KEY, Dsc varchar(50) NULL, Meghdar decimal(18,3) NULL,
                    ZaribDate char(6) NULL, Code int NULL)
INSERT INTO tKala VALUES (12.101, 'Bolt ', 1.001, '050922', 7)
INSERT INTO tKala VALUES (13.102, 'nut', 2.002, '021230', 12)
INSERT INTO tKala VALUES (14.101, N'پيچ', 3.003, '030101', NULL)
INSERT INTO tKala VALUES (15.101, 'Apple', 0.1, NULL, 3)
INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefInt1Value, PrefState)
VALUES ('PreventManualInsert', '12.101, 15.101 ,3', 1, 1)
)"));
        server::setHostNameForTests(QStringLiteral("CLERK-PC"));
    }
    static void TearDownTestSuite()
    {
        delete session;
        delete folder;
        server::setHostNameForTests(QString());
    }

    static vemak::test::TestDataFolder *folder;
    static server::Session *session;
};

vemak::test::TestDataFolder *TSqlSemantics::folder = nullptr;
server::Session *TSqlSemantics::session = nullptr;

QString firstValue(const BatchResult &r)
{
    if (r.resultSets.isEmpty() || r.resultSets.last().rowCount() == 0)
        return QStringLiteral("<none>");
    const QVariant &v = r.resultSets.last().value(0, 0);
    return dbvalue::isNull(v) ? QStringLiteral("<null>") : dbvalue::toText(v);
}

TEST_P(TSqlSemantics, GivesTheServersAnswer)
{
    const os::FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(18, 45, 7, 250)));
    const os::ScopedClock scoped(clock);
    const Case &c = GetParam();
    try {
        EXPECT_EQ(firstValue(session->execute(QString::fromUtf8(c.tsql))), QString::fromUtf8(c.expected)) << c.tsql;
    } catch (const DbError &e) {
        ADD_FAILURE() << c.tsql << "\n  -> " << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TSqlSemantics, ::testing::Values(
    // "+" means what T-SQL means at run time.
    Case{"SELECT 'a' + 'b'", "ab"},
    Case{"SELECT '5' + '5'", "55"},
    Case{"SELECT 1 + 2", "3"},
    Case{"SELECT '12' + 3", "15"},
    Case{"SELECT NULL + 'x'", "<null>"},
    Case{"SELECT Dsc + '|' FROM tKala WHERE KalaSN = 13.102", "nut|"},
    Case{"SELECT CONVERT(varchar, Code) + ' - ' + Dsc FROM tKala WHERE KalaSN = 13.102", "12 - nut"},
    // Apostrophes and N'' literals.
    Case{"SELECT 'It''s' + N' ok'", "It's ok"},
    Case{"SELECT 'a''b' + ''''", "a'b'"},
    // Integer division stays integer; CAST to int truncates; decimals are exact.
    Case{"SELECT 7 / 2", "3"},
    Case{"SELECT 7 / 2 * 2", "6"},
    Case{"SELECT -7 / 2", "-3"},
    Case{"SELECT 7.0 / 2", "3.5"},
    Case{"SELECT CAST(2.7 AS int)", "2"},
    Case{"SELECT CAST(-2.7 AS int)", "-2"},
    Case{"SELECT CONVERT(int, '42')", "42"},
    Case{"SELECT COUNT(*) FROM tKala WHERE KalaSN - FLOOR(KalaSN) = 0.101", "3"},
    Case{"SELECT KalaSN - FLOOR(KalaSN) FROM tKala WHERE KalaSN = 13.102", "0.102"},
    Case{"SELECT SUM(Meghdar) FROM tKala WHERE KalaSN < 15", "6.006"},
    Case{"SELECT SUM(Meghdar) * 3 FROM tKala WHERE KalaSN = 15.101", "0.3"},
    Case{"SELECT SUM(Code) FROM tKala", "22"},
    Case{"SELECT SUM(Code) FROM tKala WHERE 1 = 2", "<null>"},
    Case{"SELECT CONVERT(DECIMAL(18,3), '12.1015')", "12.102"},
    // A whole DECIMAL divides as a DECIMAL, an int as an int.
    Case{"CREATE TABLE #d (q decimal(18,3), n int) INSERT INTO #d VALUES (13, 13) "
         "SELECT CONVERT(varchar, q / 2) + '|' + CONVERT(varchar, n / 2) FROM #d DROP TABLE #d", "6.5|6"},
    Case{"SELECT KalaSN FROM tKala WHERE KalaSN = CONVERT(DECIMAL(18,3), '12.101')", "12.101"},
    // char(n) pads and truncates, varchar(n) truncates, LEN ignores trailing blanks.
    Case{"SELECT CONVERT(char(5), 'ab') + '|'", "ab   |"},
    Case{"SELECT CONVERT(char(2), 'abcdef') + '|'", "ab|"},
    Case{"SELECT CONVERT(varchar(2), 'abcdef')", "ab"},
    Case{"SELECT LEN('ab  ')", "2"},
    Case{"SELECT LEN(Dsc) FROM tKala WHERE KalaSN = 12.101", "4"},
    // Nested CONVERT with date styles, on the program's clock.
    Case{"SELECT CONVERT(char(12), GETDATE(), 20)", "2026-12-13 1"},
    Case{"SELECT CONVERT(char(12),GETDATE(), 8)", "18:45:07    "},
    Case{"SELECT CONVERT(varchar(8), CONVERT(datetime, '2026-03-21 10:00:00'), 112)", "20260321"},
    Case{"SELECT CONVERT(varchar(10), CONVERT(decimal(18,3), CONVERT(varchar(10), 12.125)))", "12.125"},
    Case{"SELECT cast(month(getdate()) as varchar(2)) + '/' +   cast(day(getdate()) as varChar(2) ) + '/'+  "
         "cast(year(getdate()) as varChar(4)) AS SysDate", "12/13/2026"},
    // Text compares without regard to case and trailing blanks.
    Case{"SELECT KalaSN FROM tKala WHERE Dsc = 'bolt'", "12.101"},
    Case{"SELECT KalaSN FROM tKala WHERE Dsc = 'BOLT   '", "12.101"},
    Case{"SELECT COUNT(*) FROM tKala WHERE Dsc <> 'BOLT'", "3"},
    Case{"SELECT COUNT(*) FROM tKala WHERE Dsc IN ('NUT', 'apple')", "2"},
    Case{"SELECT COUNT(*) FROM tKala WHERE Dsc LIKE 'b%'", "1"},
    Case{"SELECT COUNT(*) FROM tKala WHERE Dsc LIKE '[a-n]%'", "3"},
    Case{"SELECT CASE WHEN 'ABC' = 'abc ' THEN 1 ELSE 0 END", "1"},
    Case{"SELECT COUNT(*) FROM tKala WHERE UPPER(Dsc) = 'nut'", "1"},
    Case{"SELECT TOP 1 Dsc FROM tKala WHERE KalaSN <> 14.101 ORDER BY Dsc", "Apple"},
    Case{"SELECT TOP 1 Dsc FROM tKala WHERE KalaSN <> 14.101 ORDER BY Dsc DESC", "nut"},
    Case{"SELECT KalaSN FROM tKala WHERE Dsc = N'پيچ'", "14.101"},
    // A text column against a bare number compares as numbers.
    Case{"SELECT COUNT(*) FROM tKala WHERE ZaribDate >= 030101", "2"},
    Case{"SELECT COUNT(*) FROM tKala WHERE ZaribDate BETWEEN 021230 AND 040000", "2"},
    Case{"SELECT COUNT(*) FROM tKala WHERE ZaribDate >= '030101'", "2"},
    // NULLs.
    Case{"SELECT COUNT(*) FROM tKala WHERE Code = NULL", "0"},
    Case{"SELECT COUNT(*) FROM tKala WHERE Code IS NULL", "1"},
    Case{"SELECT ISNULL(Code, -1) FROM tKala WHERE KalaSN = 14.101", "-1"},
    Case{"SELECT COUNT(Code) FROM tKala", "3"},
    // TOP, CASE, UNION, brackets, hints, Persian aliases, subqueries.
    Case{"SELECT TOP 2 KalaSN FROM tKala ORDER BY KalaSN DESC", "15.101"},
    Case{"SELECT KalaSN FROM tKala ORDER BY KalaSN OFFSET 1 ROWS FETCH NEXT 1 ROWS ONLY", "13.102"},
    Case{"SELECT COUNT(*) FROM (SELECT KalaSN FROM tKala ORDER BY KalaSN OFFSET 3 ROWS) t", "1"},
    Case{"SELECT COUNT(*) FROM (SELECT TOP 100 PERCENT KalaSN FROM tKala ORDER BY KalaSN) t", "4"},
    Case{"SELECT CASE WHEN Code > 5 THEN 'big' ELSE 'small' END FROM tKala WHERE KalaSN = 12.101", "big"},
    Case{"SELECT CASE Code WHEN 3 THEN 'three' END FROM tKala WHERE KalaSN = 15.101", "three"},
    Case{"SELECT COUNT(*) FROM (SELECT Dsc FROM tKala UNION SELECT 'NUT') u", "4"},
    Case{"SELECT COUNT(*) FROM (SELECT Dsc FROM tKala UNION ALL SELECT 'NUT') u", "5"},
    Case{"SELECT [t].[Dsc] AS [شرح كالا] FROM [dbo].[tKala] [t] WITH (NOLOCK) WHERE [t].[KalaSN] = 13.102", "nut"},
    Case{"SELECT k.Dsc 'نام' FROM tKala k (NOLOCK) WHERE k.KalaSN = 13.102", "nut"},
    Case{"SELECT Dsc FROM tKala WHERE KalaSN = (SELECT MAX(KalaSN) FROM tKala WHERE Code IS NOT NULL)", "Apple"},
    // Text functions on Persian text.
    Case{"SELECT LEFT(N'سلام دنيا', 4)", "سلام"},
    Case{"SELECT RIGHT(N'سلام دنيا', 4)", "دنيا"},
    Case{"SELECT SUBSTRING(N'سلام دنيا', 6, 2)", "دن"},
    Case{"SELECT CHARINDEX('B', 'abc')", "2"},
    Case{"SELECT LTRIM(RTRIM('  x  ')) + '|'", "x|"},
    Case{"SELECT Host_Name() AS HostName", "CLERK-PC"},
    // Batches: variables, a server table function, temporary tables.
    Case{" declare @p VARCHAR(8000) select @p=PrefVarCharValue from Preferences where PreferenceKey = 'PreventManualInsert'"
         " And PrefInt1Value = 1  And PrefState = 1 SELECT col1 FROM ( SELECT col1 from dbo.ator(@p)  )t WHERE "
         "CONVERT(DECIMAL(18,3),Col1)=15.101", "15.101"},
    Case{" declare @p VARCHAR(8000) select @p=PrefVarCharValue from Preferences where PreferenceKey = 'Nothing'"
         " SELECT col1 FROM ( SELECT col1 from dbo.ator(@p)  )t WHERE CONVERT(DECIMAL(18,3),Col1)=15.101", "<none>"},
    Case{"DECLARE @n int SET @n = 2 SELECT @n * 10", "20"},
    Case{"DECLARE @n int, @s varchar(3) SELECT @n = Code, @s = Dsc FROM tKala WHERE KalaSN = 15.101 SELECT @s + CONVERT(varchar, @n)", "App3"},
    Case{"IF Object_id('tempdb..#x') IS NOT NULL DROP TABLE #x\n"
         "CREATE TABLE #x (id int IDENTITY(1,1), name varchar(10) COLLATE Arabic_CI_AS NULL) ON [PRIMARY]\n"
         "INSERT INTO #x (name) SELECT Dsc FROM tKala WHERE Code IS NOT NULL\n"
         "SELECT COUNT(*) FROM tempdb..#x WHERE name = 'NUT' AND id > 0", "1"},
    Case{"IF 1 = 2 SELECT 'then' ELSE SELECT 'else'", "else"},
    Case{"SELECT KalaSN INTO #y FROM tKala WHERE Code > 5 SELECT COUNT(*) FROM #y", "2"},
    // A table made by SELECT INTO compares its text as the server does.
    Case{"SELECT Dsc, 'Fixed' AS Kind INTO #z FROM tKala WHERE Code IS NOT NULL "
         "SELECT COUNT(*) FROM #z WHERE Dsc = 'BOLT' AND Kind = 'fixed'", "1"}));

}  // namespace

namespace {

// Text nested or chained beyond what the translator reads reaches the caller as the
// server's error, and the session goes on answering.
TEST(TSqlLimits, DeepNestingAndLongChainsAreTheServersErrors)
{
    const vemak::test::TestDataFolder folder(vemak::test::TestDataFolder::SchemaOnly);
    const std::unique_ptr<server::Session> session = folder.open();
    const QString texts[] = {
        QStringLiteral("SELECT 1") + QStringLiteral("+1").repeated(25000),
        QStringLiteral("SELECT ") + QString(12000, u'(') + QStringLiteral("1") + QString(12000, u')'),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.left(20).toStdString());
        try {
            session->execute(text);
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Incorrect syntax: nesting too deep at "))) << e.what();
        }
        EXPECT_EQ(firstValue(session->execute(QStringLiteral("SELECT 1 + 1"))), QStringLiteral("2"));
    }
}


// Every chain the translator takes runs on the server with the value T-SQL gives, however
// long: text joined in order with its parameters in their places, exact decimals, and a
// NULL anywhere making the whole NULL, as one link does.
TEST(TSqlLimits, LongChainsRunWithTheServersValue)
{
    const vemak::test::TestDataFolder folder(vemak::test::TestDataFolder::SchemaOnly);
    const std::unique_ptr<server::Session> session = folder.open();
    const auto run = [&](const QString &sql, const QVariantList &params = {}) -> QString {
        return firstValue(session->execute(sql, params));
    };
    // links + 1 operands: texts, every tenth a parameter; the joined text and the values.
    const auto textChain = [](int links, QString &joined, QVariantList &params) -> QString {
        QStringList operands;
        for (int i = 0; i <= links; ++i) {
            const QString part = QStringLiteral("k%1.").arg(i);
            joined += part;
            if (i % 10 == 5) {
                operands << QStringLiteral("?");
                params << part;
            } else {
                operands << u'\'' + part + u'\'';
            }
        }
        return QStringLiteral("SELECT ") + operands.join(QStringLiteral(" + "));
    };

    QString joined;
    QVariantList params;
    const QString text = textChain(150, joined, params);
    EXPECT_EQ(run(text, params), joined);

    // Decimals added and taken away by turns, and an integer chain of every operator.
    QString sum = QStringLiteral("SELECT 0.101");
    Decimal expected = dec("0.101");
    for (int i = 1; i <= 150; ++i) {
        sum += i % 2 ? QStringLiteral(" + 2.333") : QStringLiteral(" - 1.25");
        expected = i % 2 ? expected + dec("2.333") : expected - dec("1.25");
    }
    EXPECT_EQ(run(sum), expected.toString());
    // Integers multiplied, divided (truncating) and taken modulo by turns: one level of
    // precedence, so the chain runs from the left.
    QString integers = QStringLiteral("SELECT 1000");
    qint64 value = 1000;
    for (int i = 0; i < 150; ++i) {
        const char op = "*/%"[i % 3];
        const int operand = op == '*' ? 3 + i % 5 : op == '/' ? 2 + i % 3 : 5000 + i;
        integers += QStringLiteral(" %1 %2").arg(QLatin1Char(op)).arg(operand);
        value = op == '*' ? value * operand : op == '/' ? value / operand : value % operand;
    }
    ASSERT_GT(value, 100);
    EXPECT_EQ(run(integers), QString::number(value));

    // NULL in the middle, in the text and the numbers.
    const QString withNull = QString(text).replace(QStringLiteral("'k74.'"), QStringLiteral("NULL"));
    ASSERT_NE(withNull, text);
    EXPECT_EQ(run(withNull, params), QStringLiteral("<null>"));
    EXPECT_EQ(run(QString(sum).replace(QStringLiteral("+ 2.333 - 1.25 + 2.333"), QStringLiteral("+ NULL - 1.25 + 2.333"))),
              QStringLiteral("<null>"));
    // A link that fails fails the whole as it fails alone.
    try {
        run(QString(text).replace(QStringLiteral("'k74.'"), QStringLiteral("1")), params);
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Conversion failed when converting the varchar value 'k0.k1."))) << e.what();
    }

    // Up to the longest chain the translator takes.
    int longest = 0;
    for (int links = 200; links > 150 && longest == 0; --links) {
        QString all;
        QVariantList values;
        const QString chain = textChain(links, all, values);
        try {
            EXPECT_EQ(run(chain, values), all) << links;
            longest = links;
        } catch (const DbError &e) {
            ASSERT_TRUE(e.message().startsWith(QStringLiteral("Incorrect syntax: nesting too deep at "))) << links << ": " << e.what();
        }
    }
    EXPECT_GT(longest, 190);
}

}  // namespace
