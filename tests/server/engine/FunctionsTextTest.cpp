// Text as the server's case-insensitive collation sees it: the TSQL collation, LIKE, and
// the character functions, with Persian text counted in characters.

#include "FunctionsTestDb.h"
#include "platform/base/TextCollation.h"

#include <QString>

namespace vemak::server::test {
namespace {

TEST(FunctionsCollation, ComparesWithoutCaseAndTrailingBlanks)
{
    FunctionsDb db;
    expectExpressions(db, {
        {"'abc' = 'ABC' COLLATE TSQL", "i:1"},
        {"'abc' = 'abc   ' COLLATE TSQL", "i:1"},
        {"'abc  ' = 'ABC' COLLATE TSQL", "i:1"},
        {"'' = '   ' COLLATE TSQL", "i:1"},
        {"'abc' = ' abc' COLLATE TSQL", "i:0"},
        {"'abc' = 'abd' COLLATE TSQL", "i:0"},
        {"'abc' = ('abc' || char(9)) COLLATE TSQL", "i:0"},
        {"'a' < 'B' COLLATE TSQL", "i:1"},
        {"'B' < 'a' COLLATE TSQL", "i:0"},
        {"'ab' < 'abc' COLLATE TSQL", "i:1"},
        {"'ÄBC' = 'äbc' COLLATE TSQL", "i:1"},
        {"'Ab' < 'äa' COLLATE TSQL", "i:1"},
        {"'کتاب' = 'کتاب  ' COLLATE TSQL", "i:1"},
        {"'کتاب' = 'کتب' COLLATE TSQL", "i:0"},
        // Persian and Arabic Yeh and Kaf are different letters to the server's collation.
        {"('عل' || char(1740)) = ('عل' || char(1610)) COLLATE TSQL", "i:0"},
        {"(char(1705) || 'تاب') = (char(1603) || 'تاب') COLLATE TSQL", "i:0"},
        {"('عل' || char(1740)) = ('عل' || char(1740) || ' ') COLLATE TSQL", "i:1"},
    });
}

TEST(FunctionsCollation, OrdersGroupsAndIndexesAColumnDeclaredWithIt)
{
    FunctionsDb db;
    db.exec("CREATE TABLE names(id INTEGER PRIMARY KEY, name TEXT COLLATE TSQL);"
            "INSERT INTO names VALUES (1, 'banana'), (2, 'Apple'), (3, 'apple  '), (4, 'Cherry'), (5, 'BANANA'),"
            " (6, 'ب'), (7, 'الف'), (8, 'cherry');"
            "CREATE INDEX names_name ON names(name)");
    EXPECT_EQ(db.rows("SELECT id FROM names ORDER BY name, id"),
              (std::vector<std::string>{"i:2", "i:3", "i:1", "i:5", "i:4", "i:8", "i:7", "i:6"}));
    EXPECT_EQ(db.value("SELECT count(DISTINCT name) FROM names"), "i:5");
    EXPECT_EQ(db.rows("SELECT id FROM names WHERE name = 'APPLE' ORDER BY id"),
              (std::vector<std::string>{"i:2", "i:3"}));
    EXPECT_EQ(db.rows("SELECT id FROM names WHERE name = 'ب  '"), (std::vector<std::string>{"i:6"}));
}

// The client's row test orders UTF-16 by the same collation (platform/base/TextCollation.h):
// every two texts compare alike there and here, a character beyond U+FFFF too, whose UTF-16
// units sort before U+FF21 though its code point sorts after.
TEST(FunctionsCollation, OrdersUtf16AsItOrdersUtf8)
{
    FunctionsDb db;
    const std::vector<std::string> texts = {"",   "   ", "a",  "A ", "ab", "aB", "b",  "É",    "é ",     "ß",
                                            "ẞ",  "ي",   "ی",  "ك",  "ک",  "كتاب", "ＡＢ", "𝐀", "a\tb", "a b"};
    for (const std::string &a : texts) {
        for (const std::string &b : texts) {
            SCOPED_TRACE("'" + a + "' to '" + b + "'");
            const int client = collation::compare(QString::fromStdString(a), QString::fromStdString(b));
            const std::string server =
                db.value("SELECT CASE WHEN ?1 = ?2 COLLATE TSQL THEN 0 WHEN ?1 < ?2 COLLATE TSQL THEN -1 ELSE 1 END", {a, b});
            EXPECT_EQ("i:" + std::to_string((client > 0) - (client < 0)), server);
        }
    }
}

TEST(FunctionsLike, MatchesTsqlPatterns)
{
    FunctionsDb db;
    expectExpressions(db, {
        {"'abc' LIKE 'a%'", "i:1"},
        {"'ABC' LIKE 'a%'", "i:1"},
        {"'abc' LIKE 'A_C'", "i:1"},
        {"'abc' LIKE '_b'", "i:0"},
        {"'abc' LIKE '[a-c]bc'", "i:1"},
        {"'Bbc' LIKE '[a-c]bc'", "i:1"},
        {"'dbc' LIKE '[a-c]bc'", "i:0"},
        {"'dbc' LIKE '[^a-c]bc'", "i:1"},
        {"'abc' LIKE '[^a]bc'", "i:0"},
        {"'xbc' LIKE '[xyz]bc'", "i:1"},
        {"'50%' LIKE '50[%]'", "i:1"},
        {"'500' LIKE '50[%]'", "i:0"},
        {"'a_c' LIKE 'a[_]c'", "i:1"},
        {"'a%c' LIKE 'a!%c' ESCAPE '!'", "i:1"},
        {"'abc' LIKE 'a!%c' ESCAPE '!'", "i:0"},
        {"'a_c' LIKE 'a\\_c' ESCAPE '\\'", "i:1"},
        {"'abc' LIKE 'a\\_c' ESCAPE '\\'", "i:0"},
        {"'abc' LIKE 'abc!' ESCAPE '!'", "i:0"},
        {"'abc' LIKE 'a' ESCAPE 'ab'", "error:Invalid escape character \"ab\" was specified in a LIKE predicate."},
        {"'a[' LIKE 'a['", "i:1"},
        {"'ab' LIKE 'a['", "i:0"},
        // Trailing blanks of the value do not count; those of the pattern do.
        {"'abc   ' LIKE 'abc'", "i:1"},
        {"'abc   ' LIKE '%c'", "i:1"},
        {"'abc' LIKE 'abc '", "i:0"},
        {"' abc' LIKE 'abc'", "i:0"},
        {"'abc' LIKE '%'", "i:1"},
        {"'' LIKE '%'", "i:1"},
        {"'' LIKE '_'", "i:0"},
        {"'aXbXc' LIKE '%b%c'", "i:1"},
        {"'abcabd' LIKE '%abd'", "i:1"},
        {"'abcabc' LIKE '%abd'", "i:0"},
        {"'abc' NOT LIKE 'A%'", "i:0"},
        {"NULL LIKE 'a'", "null"},
        {"'a' LIKE NULL", "null"},
        {"12345 LIKE '123%'", "i:1"},
        {"38.101 LIKE '%.101'", "i:1"},
        {"'ÄBC' LIKE 'ä%'", "i:1"},
        {"'کتاب فارسی' LIKE '%فارس%'", "i:1"},
        {"'کتاب' LIKE 'ک_اب'", "i:1"},
        {"'کتاب' LIKE 'ک_ب'", "i:0"},
        {"'کتاب' LIKE '[آ-ی]%'", "i:1"},
    });
}

TEST(FunctionsLike, FiltersRowsWithAConstantOrAColumnPattern)
{
    FunctionsDb db;
    db.exec("CREATE TABLE goods(id INTEGER PRIMARY KEY, name TEXT COLLATE TSQL, pattern TEXT);"
            "INSERT INTO goods VALUES (1, 'Bolt M8', 'b%'), (2, 'bolt m10', '%10'), (3, 'Nut', '[mn]ut'),"
            " (4, 'پیچ', 'پ%')");
    EXPECT_EQ(db.rows("SELECT id FROM goods WHERE name LIKE 'BOLT%' ORDER BY id"),
              (std::vector<std::string>{"i:1", "i:2"}));
    EXPECT_EQ(db.rows("SELECT id FROM goods WHERE name LIKE pattern ORDER BY id"),
              (std::vector<std::string>{"i:1", "i:2", "i:3", "i:4"}));
    EXPECT_EQ(db.rows("SELECT id FROM goods WHERE name LIKE ? ORDER BY id", {"%m%"}),
              (std::vector<std::string>{"i:1", "i:2"}));
}

TEST(FunctionsText, LengthsAndPiecesCountCharacters)
{
    FunctionsDb db;
    expectExpressions(db, {
        {"tsql_len('abc  ')", "i:3"},
        {"tsql_len('  abc')", "i:5"},
        {"tsql_len('')", "i:0"},
        {"tsql_len('کتاب  ')", "i:4"},
        {"tsql_len(12345)", "i:5"},
        {"tsql_len(NULL)", "null"},
        {"tsql_left('کتابخانه', 4)", "t:کتاب"},
        {"tsql_left('abc', 10)", "t:abc"},
        {"tsql_left('abc', 0)", "t:"},
        {"tsql_left(12345, 2)", "t:12"},
        {"tsql_left('abc', -1)", "error:Invalid length parameter passed to the left function."},
        {"tsql_left(NULL, 2)", "null"},
        {"tsql_left('abc', NULL)", "null"},
        {"tsql_right('کتابخانه', 4)", "t:خانه"},
        {"tsql_right('abc ', 2)", "t:c "},
        {"tsql_right('abc', 5)", "t:abc"},
        {"tsql_right('abc', -1)", "error:Invalid length parameter passed to the right function."},
        {"tsql_substring('کتابخانه', 5, 4)", "t:خانه"},
        {"tsql_substring('abcdef', 2, 3)", "t:bcd"},
        {"tsql_substring('abcdef', 0, 3)", "t:ab"},
        {"tsql_substring('abcdef', -2, 5)", "t:ab"},
        {"tsql_substring('abc', 5, 2)", "t:"},
        {"tsql_substring('abc', 2, 9223372036854775807)", "t:bc"},
        {"tsql_substring('abc', 2, -1)", "error:Invalid length parameter passed to the substring function."},
        {"tsql_substring('abc', NULL, 1)", "null"},
        {"tsql_substring(20261213, 5, 2)", "t:12"},
        {"tsql_substring('abc', '2', 1)", "t:b"},
        {"tsql_substring('abc', 'x', 1)",
         "error:Conversion failed when converting the varchar value 'x' to data type int."},
    });
}

TEST(FunctionsText, SearchAndReplaceIgnoreCase)
{
    FunctionsDb db;
    expectExpressions(db, {
        {"tsql_charindex('B', 'abcabc')", "i:2"},
        {"tsql_charindex('b', 'abcabc', 3)", "i:5"},
        {"tsql_charindex('b', 'abcabc', -4)", "i:2"},
        {"tsql_charindex('x', 'abc')", "i:0"},
        {"tsql_charindex('', 'abc')", "i:0"},
        {"tsql_charindex(' ', 'a b')", "i:2"},
        {"tsql_charindex('خانه', 'کتابخانه')", "i:5"},
        {"tsql_charindex('ä', 'XÄY')", "i:2"},
        {"tsql_charindex(NULL, 'a')", "null"},
        {"tsql_charindex('a', 'a', NULL)", "null"},
        {"tsql_replace('aXbxc', 'x', '-')", "t:a-b-c"},
        {"tsql_replace('کتاب کتاب', 'کتاب', 'دفتر')", "t:دفتر دفتر"},
        {"tsql_replace('aaa', 'aa', 'b')", "t:ba"},
        {"tsql_replace('abc', '', 'x')", "t:abc"},
        {"tsql_replace('abc', 'B', '')", "t:ac"},
        {"tsql_replace('abc', NULL, 'x')", "null"},
        {"tsql_patindex('%b%', 'abc')", "i:2"},
        {"tsql_patindex('%B%', 'abc')", "i:2"},
        {"tsql_patindex('%[0-9]%', 'ab12')", "i:3"},
        {"tsql_patindex('%xyz%', 'abc')", "i:0"},
        {"tsql_patindex('ab%', 'abc')", "i:1"},
        {"tsql_patindex('b%', 'abc')", "i:0"},
        {"tsql_patindex('%c', 'abc')", "i:3"},
        {"tsql_patindex('%', 'abc')", "i:1"},
        {"tsql_patindex('%خانه%', 'کتابخانه')", "i:5"},
        {"tsql_patindex(NULL, 'a')", "null"},
    });
}

TEST(FunctionsText, PaddingTrimmingAndNumbersAsText)
{
    FunctionsDb db;
    expectExpressions(db, {
        {"tsql_replicate('ab', 3)", "t:ababab"},
        {"tsql_replicate('ی', 2)", "t:یی"},
        {"tsql_replicate('ab', 0)", "t:"},
        {"tsql_replicate('ab', -1)", "null"},
        {"tsql_len(tsql_replicate('ab', 9223372036854775807))", "i:8000"},
        {"tsql_len(tsql_replicate('کتاب', 2001))", "i:8000"},
        {"tsql_space(3)", "t:   "},
        {"tsql_space(-1)", "null"},
        {"length(tsql_space(9000))", "i:8000"},
        {"tsql_space(NULL)", "null"},
        {"tsql_ltrim('  a  ')", "t:a  "},
        {"tsql_rtrim('  a  ')", "t:  a"},
        {"tsql_rtrim('a' || char(9))", "t:a\t"},
        {"tsql_rtrim(NULL)", "null"},
        {"tsql_str(123.45, 6, 2)", "t:123.45"},
        {"tsql_str(123.45, 5, 2)", "t:123.5"},
        {"tsql_str(123.45)", "t:       123"},
        {"tsql_str(123456789012, 10)", "t:**********"},
        {"tsql_str(12.5, 2)", "t:13"},
        {"tsql_str(-1.5, 4)", "t:  -2"},
        {"tsql_str(3.14159, 7, 3)", "t:  3.142"},
        {"tsql_str(7, 5, 2)", "t: 7.00"},
        {"tsql_str('12.5', 5, 1)", "t: 12.5"},
        {"tsql_str(1, 0)", "null"},
        {"tsql_str(NULL)", "null"},
        {"tsql_str('x')", "error:Error converting data type varchar to float."},
        {"tsql_isnumeric('12')", "i:1"},
        {"tsql_isnumeric(' 12.5 ')", "i:1"},
        {"tsql_isnumeric('-12')", "i:1"},
        {"tsql_isnumeric('1e5')", "i:1"},
        {"tsql_isnumeric('$12')", "i:1"},
        {"tsql_isnumeric('1,000')", "i:1"},
        {"tsql_isnumeric(12)", "i:1"},
        {"tsql_isnumeric(1.5)", "i:1"},
        {"tsql_isnumeric('abc')", "i:0"},
        {"tsql_isnumeric('12a')", "i:0"},
        {"tsql_isnumeric('1e')", "i:0"},
        {"tsql_isnumeric('')", "i:0"},
        {"tsql_isnumeric(NULL)", "i:0"},
    });
}

}  // namespace
}  // namespace vemak::server::test
