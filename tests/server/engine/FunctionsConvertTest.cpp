// CONVERT/CAST as tsql_convert(type, value, style): the server's truncation, rounding,
// padding, overflow and date styles.

#include "FunctionsTestDb.h"

namespace vemak::server::test {
namespace {

// A moment with every field distinct, for the date styles.
const std::string kMomentText = "'2026-12-13 18:45:07.123'";

std::string convert(const std::string &type, const std::string &value, const std::string &style = "NULL")
{
    return "tsql_convert('" + type + "', " + value + ", " + style + ")";
}

void expectConversions(FunctionsDb &db, const std::vector<std::pair<std::string, std::string>> &cases)
{
    for (const auto &[expression, expected] : cases)
        EXPECT_EQ(db.value("SELECT " + expression), expected) << expression;
}

TEST(FunctionsConvert, ToIntegersTruncatesAndRefusesWhatTheServerRefuses)
{
    FunctionsDb db;
    expectConversions(db, {
        {convert("int", "'12'"), "i:12"},
        {convert("int", "' 12 '"), "i:12"},
        {convert("int", "'-7'"), "i:-7"},
        {convert("int", "''"), "i:0"},
        {convert("int", "12.9"), "i:12"},
        {convert("int", "-12.9"), "i:-12"},
        {convert("int", "'12.5'"), "error:Conversion failed when converting the varchar value '12.5' to data type int."},
        {convert("int", "'abc'"), "error:Conversion failed when converting the varchar value 'abc' to data type int."},
        {convert("int", "3000000000"), "error:Arithmetic overflow error converting expression to data type int."},
        {convert("int", "'3000000000'"),
         "error:The conversion of the varchar value '3000000000' overflowed an int column."},
        {convert("int", "1e300"), "error:Arithmetic overflow error converting expression to data type int."},
        {convert("bigint", "3000000000"), "i:3000000000"},
        {convert("bigint", "'38'"), "i:38"},
        {convert("smallint", "40000"), "error:Arithmetic overflow error converting expression to data type smallint."},
        {convert("smallint", "'40000'"),
         "error:The conversion of the varchar value '40000' overflowed a smallint column."},
        {convert("tinyint", "255"), "i:255"},
        {convert("tinyint", "-1"), "error:Arithmetic overflow error converting expression to data type tinyint."},
        {convert("int", "NULL"), "null"},
        {"tsql_convert('int', '7')", "i:7"},
        {convert("bit", "5"), "i:1"},
        {convert("bit", "0"), "i:0"},
        {convert("bit", "0.5"), "i:1"},
        {convert("bit", "'TRUE'"), "i:1"},
        {convert("bit", "'false'"), "i:0"},
        {convert("bit", "'0'"), "i:0"},
        {convert("bit", "'x'"), "error:Conversion failed when converting the varchar value 'x' to data type bit."},
    });
}

TEST(FunctionsConvert, ToDecimalRoundsToTheScale)
{
    FunctionsDb db;
    expectConversions(db, {
        {convert("decimal(18,3)", "'12.3456'"), "r:12.346"},
        {convert("decimal(18,3)", "12.3454"), "r:12.345"},
        {convert("decimal(18,2)", "-2.675"), "r:-2.68"},
        {convert("decimal(18,3)", "'38.101'"), "r:38.101"},
        {convert("decimal(18,3)", "38"), "r:38"},
        {convert("decimal(18,0)", "12.5"), "r:13"},
        {convert("decimal(18, 0)", "-12.5"), "r:-13"},
        {convert("numeric(18,0)", "'38'"), "r:38"},
        // A whole DECIMAL still divides as a DECIMAL.
        {"tsql_div(" + convert("decimal(18,0)", "13") + ", 2)", "r:6.5"},
        {convert("decimal", "12.7"), "r:13"},
        {convert("decimal(5,2)", "999.994"), "r:999.99"},
        {convert("decimal(5,2)", "999.995"), "error:Arithmetic overflow error converting numeric to data type numeric."},
        {convert("decimal(5,2)", "1234.5"), "error:Arithmetic overflow error converting numeric to data type numeric."},
        {convert("decimal(3,0)", "1000"), "error:Arithmetic overflow error converting int to data type numeric."},
        {convert("decimal(3,0)", "'1000'"), "error:Arithmetic overflow error converting varchar to data type numeric."},
        {convert("decimal(18,3)", "'abc'"), "error:Error converting data type varchar to numeric."},
        {convert("decimal(18,3)", "'1e3'"), "error:Error converting data type varchar to numeric."},
        {convert("money", "'$1,234.56789'"), "r:1234.5679"},
        {convert("money", "12"), "r:12"},
        {convert("smallmoney", "300000"), "error:Arithmetic overflow error converting expression to data type smallmoney."},
        {convert("float", "'1e3'"), "r:1000"},
        {convert("float", "12"), "r:12"},
        {convert("real", "'0.5'"), "r:0.5"},
        {convert("float", "'x'"), "error:Error converting data type varchar to float."},
    });
}

TEST(FunctionsConvert, ToTextPadsTruncatesAndPrintsNumbersAsTheServer)
{
    FunctionsDb db;
    expectConversions(db, {
        {convert("char(5)", "'ab'"), "t:ab   "},
        {convert("char(2)", "'abcd'"), "t:ab"},
        {convert("char", "'ab'"), "t:ab" + std::string(28, ' ')},
        {convert("varchar(2)", "'abcd'"), "t:ab"},
        {convert("varchar", "tsql_replicate('x', 40)"), "t:" + std::string(30, 'x')},
        {convert("nvarchar(max)", "tsql_replicate('x', 40)"), "t:" + std::string(40, 'x')},
        {convert("varchar(10)", "38.101"), "t:38.101"},
        {convert("varchar", "38"), "t:38"},
        {convert("varchar", "-0.5"), "t:-0.5"},
        {convert("varchar(2)", "123"), "t:*"},
        {convert("char(2)", "123"), "t:*"},
        {convert("nvarchar(2)", "123"), "error:Arithmetic overflow error converting int to data type nvarchar."},
        {convert("varchar(3)", "38.101"), "error:Arithmetic overflow error converting numeric to data type varchar."},
        {convert("nchar(4)", "'کت'"), "t:کت  "},
        {convert("varchar(3)", "'کتابخانه'"), "t:کتا"},
        {convert("char(3)", "NULL"), "null"},
        {convert("uniqueidentifier", "'abcdef01-2345-6789-abcd-ef0123456789'"),
         "t:ABCDEF01-2345-6789-ABCD-EF0123456789"},
        {convert("uniqueidentifier", "'nope'"),
         "error:Conversion failed when converting from a character string to uniqueidentifier."},
        {convert("varchar(8001)", "'a'"),
         "error:The size (8001) given to the type 'varchar' exceeds the maximum allowed for any data type (8000)."},
        {convert("nchar(4001)", "'a'"),
         "error:The size (4001) given to the type 'nchar' exceeds the maximum allowed for any data type (4000)."},
        {convert("char(8000)", "'a'"), "t:a" + std::string(7999, ' ')},
        {convert("foo", "1"), "error:Type foo is not a defined system type."},
        {convert("varchar(", "1"), "error:Type varchar( is not a defined system type."},
    });
}

TEST(FunctionsConvert, DatetimeToTextFollowsTheStyle)
{
    FunctionsDb db;
    expectConversions(db, {
        {convert("char(10)", kMomentText, "8"), "t:18:45:07  "},
        {convert("varchar", kMomentText, "108"), "t:18:45:07"},
        {convert("varchar", kMomentText, "120"), "t:2026-12-13 18:45:07"},
        {convert("char(12)", kMomentText, "20"), "t:2026-12-13 1"},
        {convert("char(10)", kMomentText, "20"), "t:2026-12-13"},
        {convert("varchar", kMomentText, "112"), "t:20261213"},
        {convert("varchar", kMomentText, "12"), "t:261213"},
        {convert("varchar", kMomentText, "111"), "t:2026/12/13"},
        {convert("varchar", kMomentText, "23"), "t:2026-12-13"},
        {convert("varchar", kMomentText, "103"), "t:13/12/2026"},
        {convert("varchar", kMomentText, "3"), "t:13/12/26"},
        {convert("varchar", kMomentText, "101"), "t:12/13/2026"},
        {convert("varchar", kMomentText, "121"), "t:2026-12-13 18:45:07.123"},
        {convert("varchar", kMomentText, "113"), "t:13 Dec 2026 18:45:07:123"},
        {convert("varchar", kMomentText, "126"), "t:2026-12-13T18:45:07.123"},
        {convert("varchar", kMomentText), "t:Dec 13 2026  6:45PM"},
        {convert("varchar", "'2026-01-05 09:05:00.000'"), "t:Jan  5 2026  9:05AM"},
        {convert("varchar", "'2026-01-05 00:30:00.000'", "100"), "t:Jan  5 2026 12:30AM"},
        {convert("varchar", kMomentText, "999"),
         "error:999 is not a valid style number when converting from datetime to a character string."},
        {convert("varchar", "'2026-12-13'", "103"), "t:13/12/2026"},
        {convert("varchar", "'2026-12-13'"), "t:2026-12-13"},
        {convert("varchar", "'hello'", "103"), "t:hello"},
    });
}

TEST(FunctionsConvert, TextToDatetimeReadsTheServersForms)
{
    FunctionsDb db;
    expectConversions(db, {
        {convert("datetime", "'20261213'"), "t:2026-12-13 00:00:00.000"},
        {convert("datetime", "'2026-12-13 18:45'"), "t:2026-12-13 18:45:00.000"},
        {convert("datetime", "'2026-12-13T18:45:07'"), "t:2026-12-13 18:45:07.000"},
        {convert("datetime", "'2026/12/13'"), "t:2026-12-13 00:00:00.000"},
        {convert("datetime", "'13/12/2026'", "103"), "t:2026-12-13 00:00:00.000"},
        {convert("datetime", "'12/13/2026'", "101"), "t:2026-12-13 00:00:00.000"},
        {convert("datetime", "'12/13/2026'"), "t:2026-12-13 00:00:00.000"},
        {convert("datetime", "'13 Dec 2026'", "106"), "t:2026-12-13 00:00:00.000"},
        {convert("datetime", "'Dec 13 2026  6:45PM'"), "t:2026-12-13 18:45:00.000"},
        {convert("datetime", "'18:45:07'"), "t:1900-01-01 18:45:07.000"},
        {convert("datetime", "0"), "t:1900-01-01 00:00:00.000"},
        {convert("datetime", "1.5"), "t:1900-01-02 12:00:00.000"},
        {convert("datetime", "'2026-02-30'"), "error:Conversion failed when converting date and/or time from character string."},
        {convert("datetime", "'2026-12-13 25:00'"), "error:Conversion failed when converting date and/or time from character string."},
        {convert("datetime", "'abc'"), "error:Conversion failed when converting date and/or time from character string."},
        {convert("smalldatetime", "'2026-12-13 18:45:31'"), "t:2026-12-13 18:46:00.000"},
        {convert("smalldatetime", "'2026-12-13 18:45:29.998'"), "t:2026-12-13 18:45:00.000"},
        {convert("smalldatetime", "'2026-12-31 23:59:59'"), "t:2027-01-01 00:00:00.000"},
        {convert("date", kMomentText), "t:2026-12-13"},
    });
}

TEST(FunctionsConvert, StyledTextReadsBackWithTheSameStyle)
{
    FunctionsDb db;
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "2026-12-13 18:45:00.000"},   {9, "2026-12-13 18:45:07.123"},   {20, "2026-12-13 18:45:07.000"},
        {23, "2026-12-13 00:00:00.000"},  {101, "2026-12-13 00:00:00.000"}, {103, "2026-12-13 00:00:00.000"},
        {104, "2026-12-13 00:00:00.000"}, {106, "2026-12-13 00:00:00.000"}, {111, "2026-12-13 00:00:00.000"},
        {112, "2026-12-13 00:00:00.000"}, {113, "2026-12-13 18:45:07.123"}, {121, "2026-12-13 18:45:07.123"},
        {126, "2026-12-13 18:45:07.123"},
    };
    for (const auto &[style, expected] : cases) {
        const std::string s = std::to_string(style);
        EXPECT_EQ(db.value("SELECT " + convert("datetime", convert("varchar", kMomentText, s), s)), "t:" + expected)
            << "style " << style;
    }
}

TEST(FunctionsConvert, NestedConversionsKeepDecimalMeaning)
{
    FunctionsDb db;
    expectConversions(db, {
        {convert("varchar(5)", convert("decimal(18,2)", "'12.345'")), "t:12.35"},
        {convert("int", convert("decimal(18,3)", "'12.9999'")), "i:13"},
        {convert("char(8)", convert("datetime", "'20261213'"), "112"), "t:20261213"},
        {"tsql_add(" + convert("varchar", "38") + ", ' - کالا')", "t:38 - کالا"},
        // A whole DECIMAL(18,3) still divides as a decimal, not as an integer.
        {"tsql_div(" + convert("decimal(18,3)", "13") + ", 2)", "r:6.5"},
    });
}

}  // namespace
}  // namespace vemak::server::test
