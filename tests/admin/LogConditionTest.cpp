// The audit-log viewer's typed texts: conditions read into bound conditions over aLogs (the
// Part's own texts among them) or refused, the row limit, and the refresh interval.

#include "admin/LogCondition.h"

#include <gtest/gtest.h>

using namespace vemak;
using admin::LogCondition;
using admin::LogConditionError;

namespace {

// Accepted text loses extra spaces and a leading WHERE. Column names are qualified with "aLogs."
// in canonical case without brackets, "!=" becomes "<>", and numbers stay inline. Each quoted text
// becomes "?" with its value in order: 'it''s' binds as it's, and a quoted semicolon stays inside
// its value.
TEST(LogCondition, ReadableConditionsBecomeBoundConditionsOverTheLog)
{
    const struct {
        const char *typed;
        const char *condition;
        QVariantList params;
    } cases[] = {
        {" 1= 1 ", "1 = 1", {}},
        {" aLogs.UserID =  7", "aLogs.UserID = 7", {}},
        {"WHERE Status = 4", "aLogs.Status = 4", {}},
        {"where status=4 and userid <> 2", "aLogs.Status = 4 AND aLogs.UserID <> 2", {}},
        {"", "", {}},
        {"   ", "", {}},
        {"WHERE", "", {}},
        {"TableName = 'aKala'", "aLogs.TableName = ?", {QStringLiteral("aKala")}},
        {"FieldsName LIKE N'%كد%'", "aLogs.FieldsName LIKE ?", {QStringLiteral("%[كک]د%")}},
        {"TableName NOT LIKE 'a%' OR SysUser IS NULL", "aLogs.TableName NOT LIKE ? OR aLogs.SysUser IS NULL",
         {QStringLiteral("a%")}},
        {"NOT (Status = 1 OR Status = 3) AND PrimaryKey IS NOT NULL",
         "NOT (aLogs.Status = 1 OR aLogs.Status = 3) AND aLogs.PrimaryKey IS NOT NULL", {}},
        {"[FieldsValueNew] != aLogs.[FieldsValueOld]", "aLogs.FieldsValueNew <> aLogs.FieldsValueOld", {}},
        {"LogSN >= 38.101 and LogSN < -1.5", "aLogs.LogSN >= 38.101 AND aLogs.LogSN < -1.5", {}},
        {"SysHostName = 'it''s'", "aLogs.SysHostName = ?", {QStringLiteral("it's")}},
        {"SysDateTime > '2024-05-01' AND TableName = 'Form; DROP TABLE aLogs'",
         "aLogs.SysDateTime > ? AND aLogs.TableName = ?",
         {QStringLiteral("2024-05-01"), QStringLiteral("Form; DROP TABLE aLogs")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const LogCondition parsed = admin::parseLogCondition(QString::fromUtf8(c.typed));
        EXPECT_EQ(parsed.condition, QString::fromUtf8(c.condition));
        EXPECT_EQ(parsed.params, c.params);
    }
}

// Texts compared with a column take both forms of yeh (ي U+064A, ی U+06CC) and kaf
// (ك U+0643, ک U+06A9); the rest of the condition reads as before.
TEST(LogCondition, TextsComparedWithAColumnTakeBothFormsOfYehAndKaf)
{
    const QString k = QStringLiteral("\u0643");   // ك
    const QString pk = QStringLiteral("\u06A9");  // ک
    const QString y = QStringLiteral("\u064A");   // ي
    const QString py = QStringLiteral("\u06CC");  // ی
    // Four kafs and three yehs give 2^7 = 128 spellings, too many to list. This one becomes a LIKE
    // with a bracket class per letter instead, while two letters give an IN of 4 and one letter an
    // IN of 2.
    const QString seven = pk + py + pk + py + pk + py + pk;
    QString sevenPattern;
    for (int i = 0; i < 7; ++i)
        sevenPattern += i % 2 ? QStringLiteral("[") + y + py + QStringLiteral("]") : QStringLiteral("[") + k + pk + QStringLiteral("]");
    const struct {
        QString typed;
        const char *condition;
        QVariantList params;
    } cases[] = {
        {QStringLiteral("FieldsName = '") + pk + py + u'\'', "aLogs.FieldsName IN (?, ?, ?, ?)",
         {QString(pk + py), QString(k + py), QString(pk + y), QString(k + y)}},
        {u'\'' + k + y + QStringLiteral("' <> FieldsName"), "aLogs.FieldsName NOT IN (?, ?, ?, ?)",
         {QString(k + y), QString(pk + y), QString(k + py), QString(pk + py)}},
        {QStringLiteral("FieldsName = '") + pk + QStringLiteral("_%'"), "aLogs.FieldsName IN (?, ?)",
         {QString(pk + QStringLiteral("_%")), QString(k + QStringLiteral("_%"))}},
        {QStringLiteral("FieldsName NOT LIKE '[") + py + QStringLiteral("]%'"), "aLogs.FieldsName NOT LIKE ?",
         {QString(QStringLiteral("[") + y + py + QStringLiteral("]%"))}},
        {QStringLiteral("Status = 4 AND FieldsName = 'Form'"), "aLogs.Status = 4 AND aLogs.FieldsName = ?",
         {QStringLiteral("Form")}},
        {QStringLiteral("FieldsName > '") + pk + u'\'', "aLogs.FieldsName > ?", {pk}},
        {u'\'' + pk + QStringLiteral("' = '") + k + QStringLiteral("' OR SysUser = '") + py + u'\'',
         "? = ? OR aLogs.SysUser IN (?, ?)", {pk, k, py, y}},
        {QStringLiteral("FieldsName = '") + seven + u'\'', "aLogs.FieldsName LIKE ? ESCAPE '!'", {sevenPattern}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const LogCondition parsed = admin::parseLogCondition(c.typed);
        EXPECT_EQ(parsed.condition, QString::fromUtf8(c.condition));
        EXPECT_EQ(parsed.params, c.params);
    }
}

// Each refusal starts with the same message and quotes the offending token in «». A text that ends
// too early is reported as «پايان شرط». Unknown columns, functions, subqueries, comments,
// variables, a semicolon outside quotes and two comparisons without a joining word are all
// refused.
TEST(LogCondition, AnythingElseIsRefusedWithAPersianMessage)
{
    const struct {
        const char *typed;
        const char *where;  // what the message points at
    } cases[] = {
        {"1=1; DELETE FROM aLogs", ";"},
        {"Status = 4; DROP TABLE aLogs", ";"},
        {"1=1 -- all", "-"},
        {"Status = 4 /* x */", "/"},
        {"UserID IN (SELECT UserId FROM Users)", "IN"},
        {"Password = 'x'", "Password"},
        {"Users.UserName = 'a'", "Users"},
        {"LEN(TableName) > 3", "LEN"},
        {"Status = 4 UNION SELECT 1", "UNION"},
        {"TableName = 'open", "'open"},
        {"(Status = 4", "پايان شرط"},
        {"Status =", "پايان شرط"},
        {"Status", "پايان شرط"},
        {"Status = 4 Status = 3", "Status"},
        {"4abc = 4", "4a"},
        {"Status = @x", "@"},
        {"EXEC sp_who", "EXEC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        try {
            admin::parseLogCondition(QString::fromUtf8(c.typed));
            ADD_FAILURE() << "accepted";
        } catch (const LogConditionError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("شرط وارد شده پذيرفته نيست")));
            EXPECT_TRUE(e.message().contains(u'«' + QString::fromUtf8(c.where) + u'»')) << e.message().toStdString();
        }
    }
}

// Pasted texts of any depth or length end in a message, never in a stack overflow (which
// would end this program): parentheses have a bound, runs of NOT and chains are loops.
TEST(LogCondition, DeepNestingAndLongChainsGetAMessage)
{
    const QString tooDeep = QStringLiteral("شرط وارد شده بيش از حد تو در تو است");
    const QString tooLong = QStringLiteral("شرط وارد شده بيش از حد طولاني است");
    const QString refused = QStringLiteral("شرط وارد شده پذيرفته نيست");
    // Wraps n copies of the opening text around one comparison and closes n parentheses.
    const auto nested = [](int n, const QString &open) -> QString {
        return open.repeated(n) + QStringLiteral("Status = 4") + QString(n, u')');
    };
    // Gives n comparisons: the first, followed by n-1 links.
    const auto chain = [](int n, const QString &link) -> QString {
        return QStringLiteral("Status = 4") + link.repeated(n - 1);
    };
    const struct {
        const char *name;
        QString typed;
        QString message;  // the message's opening; empty: accepted
    } cases[] = {
        {"12,000 parentheses", nested(12000, QStringLiteral("(")), tooDeep},
        {"17 parentheses", nested(17, QStringLiteral("(")), tooDeep},
        {"16 parentheses", nested(16, QStringLiteral("(")), {}},
        {"16 NOT and parentheses", nested(16, QStringLiteral("NOT (")), {}},
        {"17 AND and parentheses", nested(17, QStringLiteral("UserID = 1 AND (")), tooDeep},
        {"an unclosed run of parentheses", QString(12000, u'('), tooDeep},
        {"a chain of 25,000 sums", QStringLiteral("Status = 1") + QStringLiteral("+1").repeated(25000), refused},
        {"200 comparisons", chain(200, QStringLiteral(" OR Status = 4")), {}},
        {"201 comparisons", chain(201, QStringLiteral(" AND Status = 4")), tooLong},
        {"2,000 comparisons", chain(2000, QStringLiteral(" OR UserID = 1")), tooLong},
        {"25,000 NOTs", QStringLiteral("NOT ").repeated(25000) + QStringLiteral("Status = 4"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            admin::parseLogCondition(c.typed);
            EXPECT_TRUE(c.message.isEmpty()) << "accepted";
        } catch (const LogConditionError &e) {
            // An unexpected refusal fails here, because its expected message is empty.
            EXPECT_TRUE(!c.message.isEmpty() && e.message().startsWith(c.message)) << e.message().toStdString();
        }
    }
    // A run of NOTs leaves one NOT when it is odd, none when it is even.
    EXPECT_EQ(admin::parseLogCondition(QStringLiteral("NOT NOT NOT (Status = 4)")).condition,
              QStringLiteral("NOT (aLogs.Status = 4)"));
    EXPECT_EQ(admin::parseLogCondition(QStringLiteral("NOT ").repeated(25000) + QStringLiteral("Status = 4")).condition,
              QStringLiteral("aLogs.Status = 4"));
}

// The limit is the leading whole number after an optional plus sign, and Persian digits are read
// too. Anything after the number is ignored. A negative or missing number gives 0, and a number
// too large for an int is held at 2147483647.
TEST(LogCondition, TheRowLimitIsTheLeadingWholeNumber)
{
    const struct {
        const char *typed;
        const char *rows;
    } cases[] = {
        {"20", "Top 20"},     {"", "Top 0"},          {"abc", "Top 0"},         {"2.5", "Top 2"},
        {"-3", "Top 0"},      {" 15 rows", "Top 15"}, {"۳۰", "Top 30"},         {"+7", "Top 7"},
        {"1e3", "Top 1"},     {".", "Top 0"},         {"99999999999", "Top 2147483647"},
        {"0; DROP", "Top 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(admin::rowLimitOf(QString::fromUtf8(c.typed)), QString::fromUtf8(c.rows));
    }
}

// Seconds become milliseconds: 10 gives 10000, 2.5 gives 2500, 0.002 gives 2. Zero, negative,
// unreadable or sub-millisecond values (0.0001 s) fall back to 5000, and the result is capped at
// 86400000, one day.
TEST(LogCondition, TheRefreshIntervalFollowsTheSeconds)
{
    const struct {
        const char *typed;
        int ms;
    } cases[] = {
        {"10", 10000}, {"0", 5000},    {"", 5000},        {"abc", 5000},     {"2.5", 2500},
        {"-4", 5000},  {"0.0001", 5000}, {"0.002", 2},    {"120", 120000},   {"1000000", 86400000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(admin::refreshIntervalOf(QString::fromUtf8(c.typed)), c.ms);
    }
}

}  // namespace
