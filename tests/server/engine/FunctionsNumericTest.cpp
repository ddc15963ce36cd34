// T-SQL arithmetic on SQLite: integer stays integer, REAL is a DECIMAL computed exactly,
// text meeting a number converts to it, and the server's errors fail the statement.

#include "FunctionsTestDb.h"

#include <charconv>
#include <map>

namespace vemak::server::test {
namespace {

std::string realText(double v)
{
    char buf[64];
    return "r:" + std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

TEST(FunctionsArithmetic, AddCoversEveryTypePair)
{
    FunctionsDb db;
    expectExpressions(db, {
        {"tsql_add(1, 2)", "i:3"},
        {"tsql_add(0.1, 0.2)", "r:0.3"},
        {"tsql_add(1, 0.5)", "r:1.5"},
        {"tsql_add(12.5, 0.5)", "r:13"},
        {"tsql_add('ab', 'cd')", "t:abcd"},
        {"tsql_add('کتاب', ' فارسی')", "t:کتاب فارسی"},
        {"tsql_add('', '')", "t:"},
        {"tsql_add('12', 3)", "i:15"},
        {"tsql_add(3, ' 12 ')", "i:15"},
        {"tsql_add('', 1)", "i:1"},
        {"tsql_add('12.5', 0.5)", "r:13"},
        {"tsql_add(0.25, '-0.125')", "r:0.125"},
        {"tsql_add('12.5', 1)", "error:Conversion failed when converting the varchar value '12.5' to data type int."},
        {"tsql_add('Code: ', 5)", "error:Conversion failed when converting the varchar value 'Code: ' to data type int."},
        {"tsql_add('abc', 0.5)", "error:Error converting data type varchar to numeric."},
        {"tsql_add('99999999999999999999', 1)",
         "error:The conversion of the varchar value '99999999999999999999' overflowed an int column."},
        {"tsql_add(NULL, 1)", "null"},
        {"tsql_add('a', NULL)", "null"},
        {"tsql_add(NULL, NULL)", "null"},
        {"tsql_add(X'6162', X'6364')", "b:abcd"},
        {"tsql_add(9223372036854775807, 1)",
         "error:Arithmetic overflow error converting expression to data type bigint."},
        {"tsql_add(1e300, 1e300)", "r:2e+300"},
    });
}

TEST(FunctionsArithmetic, SubtractMultiplyNegateAreExactOnDecimals)
{
    FunctionsDb db;
    expectExpressions(db, {
        // k - FLOOR(k) for a key with a site fraction: exactly the fraction.
        {"tsql_sub(12.101, tsql_floor(12.101))", "r:0.101"},
        {"tsql_sub(38.101, 38)", "r:0.101"},
        {"tsql_sub(0.3, 0.1)", "r:0.2"},
        {"tsql_sub(10, 3)", "i:7"},
        {"tsql_sub('10', 0.5)", "r:9.5"},
        {"tsql_sub('a', 'b')", "error:Operand data type varchar is invalid for subtract operator."},
        {"tsql_mul(1.1, 1.1)", "r:1.21"},
        {"tsql_mul(3, 4)", "i:12"},
        {"tsql_mul('3', 4)", "i:12"},
        {"tsql_mul(0.001, 1000)", "r:1"},
        {"tsql_mul('a', 'b')", "error:Operand data type varchar is invalid for multiply operator."},
        {"tsql_mul(4294967296, 4294967296)",
         "error:Arithmetic overflow error converting expression to data type bigint."},
        {"tsql_neg(5)", "i:-5"},
        {"tsql_neg(0.101)", "r:-0.101"},
        {"tsql_neg(NULL)", "null"},
        {"tsql_neg('a')", "error:Operand data type varchar is invalid for minus operator."},
        {"tsql_neg(-9223372036854775808)",
         "error:Arithmetic overflow error converting expression to data type bigint."},
    });
}

TEST(FunctionsArithmetic, DivisionAndModulo)
{
    FunctionsDb db;
    expectExpressions(db, {
        {"tsql_div(7, 2)", "i:3"},
        {"tsql_div(-7, 2)", "i:-3"},
        {"tsql_div(7, -2)", "i:-3"},
        {"tsql_div('9', 3)", "i:3"},
        {"tsql_div(7, 2.0)", "r:3.5"},
        {"tsql_div(1, 3.0)", "r:0.3333333333333333"},
        {"tsql_div(2, 3.0)", "r:0.6666666666666666"},
        {"tsql_div(-2.5, 0.5)", "r:-5"},
        {"tsql_div(100.001, 1000)", "r:0.100001"},
        {"tsql_div(7, 0)", "error:Divide by zero error encountered."},
        {"tsql_div(7.5, 0)", "error:Divide by zero error encountered."},
        {"tsql_div(7, '0')", "error:Divide by zero error encountered."},
        {"tsql_div(1e300, 0.0)", "error:Divide by zero error encountered."},
        {"tsql_div(-9223372036854775808, -1)",
         "error:Arithmetic overflow error converting expression to data type bigint."},
        {"tsql_div(NULL, 0)", "null"},
        {"tsql_div('a', 'b')", "error:Operand data type varchar is invalid for divide operator."},
        {"tsql_mod(7, 3)", "i:1"},
        {"tsql_mod(-7, 3)", "i:-1"},
        {"tsql_mod(7, -3)", "i:1"},
        {"tsql_mod(7.5, 2)", "r:1.5"},
        {"tsql_mod(-7.5, 2)", "r:-1.5"},
        {"tsql_mod(0.3, 0.1)", "r:0"},
        {"tsql_mod(7, 0)", "error:Divide by zero error encountered."},
        {"tsql_mod(-9223372036854775808, -1)", "i:0"},
    });
}

// A chain in one call gives what its links give one by one as nested calls: every pair of
// operators over every three values of the kinds T-SQL arithmetic meets (NULL, integers at
// their edge, decimals, floats, texts that read as numbers and texts that do not, blobs),
// the type of the value and the server's errors included.
TEST(FunctionsArithmetic, AChainInOneCallIsItsLinksOneByOne)
{
    FunctionsDb db;
    const char *const values[] = {"NULL", "7", "0", "9223372036854775807", "0.101", "-12.5",
                                  "1e300", "'12'", "' 0.25 '", "'ab'", "X'6162'"};
    const struct {
        char op;
        const char *function;
    } links[] = {{'+', "tsql_add"}, {'-', "tsql_sub"}, {'*', "tsql_mul"}, {'/', "tsql_div"}, {'%', "tsql_mod"}};
    std::map<std::string, int> kinds;  // how often each kind of answer came, so the table is not all one
    for (const auto &first : links) {
        for (const auto &second : links) {
            for (const char *a : values) {
                for (const char *b : values) {
                    for (const char *c : values) {
                        const std::string operands = std::string(a) + ", " + b + ", " + c;
                        const std::string chain =
                            std::string("SELECT tsql_arith('") + first.op + second.op + "', " + operands + ")";
                        const std::string nested = std::string("SELECT ") + second.function + '(' + first.function +
                                                   '(' + a + ", " + b + "), " + c + ')';
                        const std::string answer = db.value(nested);
                        ASSERT_EQ(db.value(chain), answer) << chain;
                        ++kinds[answer.substr(0, answer.find(':'))];
                    }
                }
            }
        }
    }
    for (const char *kind : {"i", "r", "t", "b", "null", "error"})
        EXPECT_GT(kinds[kind], 0) << kind;

    expectExpressions(db, {
        {"tsql_arith('+', 'a', 'b')", "t:ab"},
        {"tsql_arith('+++', 'a', 1, 'b', 'c')",
         "error:Conversion failed when converting the varchar value 'a' to data type int."},
        {"tsql_arith('++', 'a', NULL, 'b')", "null"},
        {"tsql_arith('+-', 1, 2, 0.5)", "r:2.5"},
        {"tsql_arith('', 1)", "error:tsql_arith takes its operators and one operand more than operators."},
        {"tsql_arith('++', 1, 2)", "error:tsql_arith takes its operators and one operand more than operators."},
        {"tsql_arith(NULL, 1, 2)", "error:tsql_arith takes its operators and one operand more than operators."},
        {"tsql_arith('^', 1, 2)", "error:tsql_arith has no operator ^."},
    });
}

TEST(FunctionsArithmetic, KeyFractionHoldsForStoredDecimalKeys)
{
    FunctionsDb db;
    db.exec("CREATE TABLE k(id DECIMAL(18,3));"
            "INSERT INTO k VALUES (12.101), (38.101), (5.999), (7), (1000000.101)");
    EXPECT_EQ(db.rows("SELECT tsql_convert('varchar', id, NULL) FROM k WHERE tsql_sub(id, tsql_floor(id)) = 0.101 "
                      "ORDER BY id"),
              (std::vector<std::string>{"t:12.101", "t:38.101", "t:1000000.101"}));
}

TEST(FunctionsAggregates, DecimalSumOfThreeDecimalQuantitiesIsExact)
{
    FunctionsDb db;
    db.exec("CREATE TABLE q(id INTEGER PRIMARY KEY, qty DECIMAL(18,3), grp INT);"
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 20000) "
            "INSERT INTO q(id, qty, grp) SELECT i, (((i * 7919) % 100000) - 20000) / 1000.0, i % 7 FROM c");
    // The exact sums in thousandths, computed here in integers.
    std::int64_t total = 0;
    std::map<int, std::int64_t> byGroup;
    for (std::int64_t i = 1; i <= 20000; ++i) {
        const std::int64_t thousandths = (i * 7919) % 100000 - 20000;
        total += thousandths;
        byGroup[int(i % 7)] += thousandths;
    }
    EXPECT_EQ(db.value("SELECT tsql_sum(qty) FROM q"), realText(double(total) / 1000.0));
    std::vector<std::string> expected;
    for (const auto &[group, sum] : byGroup)
        expected.push_back("i:" + std::to_string(group) + "|" + realText(double(sum) / 1000.0));
    EXPECT_EQ(db.rows("SELECT grp, tsql_sum(qty) FROM q GROUP BY grp ORDER BY grp"), expected);
}

TEST(FunctionsAggregates, SumKeepsTheServersTypesAndNulls)
{
    FunctionsDb db;
    db.exec("CREATE TABLE t(v DECIMAL(18,3));"
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 10000) "
            "INSERT INTO t SELECT 0.1 FROM c;"
            "CREATE TABLE n(v INT);"
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 100) "
            "INSERT INTO n SELECT CASE WHEN i % 10 = 0 THEN NULL ELSE i END FROM c;");
    expectExpressions(db, {
        {"tsql_sum(v) FROM t", "r:1000"},
        {"tsql_sum(v) FROM n", "i:4500"},
        {"tsql_sum(v) FROM n WHERE v IS NULL", "null"},
        {"tsql_sum(v) FROM n WHERE 0", "null"},
        {"tsql_sum(column1) FROM (VALUES (0.1), (0.2))", "r:0.3"},
        {"tsql_sum(column1) FROM (VALUES (1), (2.5))", "r:3.5"},
        {"tsql_sum(column1) FROM (VALUES (1e300), (1e300))", "r:2e+300"},
        {"tsql_sum(column1) FROM (VALUES (9223372036854775807), (1))",
         "error:Arithmetic overflow error converting expression to data type bigint."},
        {"tsql_sum(column1) FROM (VALUES (1), ('a'))", "error:Operand data type varchar is invalid for sum operator."},
    });
}

TEST(FunctionsAggregates, SumAsAWindowFunctionRemovesRowsExactly)
{
    FunctionsDb db;
    db.exec("CREATE TABLE w(id INTEGER PRIMARY KEY, v DECIMAL(18,3));"
            "INSERT INTO w(v) VALUES (0.1), (0.2), (0.3), (0.4), (NULL)");
    EXPECT_EQ(db.rows("SELECT tsql_sum(v) OVER (ORDER BY id ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM w"),
              (std::vector<std::string>{"r:0.1", "r:0.3", "r:0.5", "r:0.7", "r:0.4"}));
    EXPECT_EQ(db.rows("SELECT tsql_avg(v) OVER (ORDER BY id ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM w"),
              (std::vector<std::string>{"r:0.1", "r:0.15", "r:0.25", "r:0.35", "r:0.4"}));
}

TEST(FunctionsAggregates, AverageIsIntegerForIntegersAndExactForDecimals)
{
    FunctionsDb db;
    expectExpressions(db, {
        {"tsql_avg(column1) FROM (VALUES (1), (2), (2))", "i:1"},
        {"tsql_avg(column1) FROM (VALUES (-1), (-2))", "i:-1"},
        {"tsql_avg(column1) FROM (VALUES (0.1), (0.2))", "r:0.15"},
        {"tsql_avg(column1) FROM (VALUES (0.001), (0.002), (0.002))", "r:0.001666"},
        {"tsql_avg(column1) FROM (VALUES (1), (2.5))", "r:1.75"},
        {"tsql_avg(column1) FROM (VALUES (NULL), (4), (NULL))", "i:4"},
        {"tsql_avg(column1) FROM (VALUES (NULL))", "null"},
        {"tsql_avg(column1) FROM (VALUES ('a'))", "error:Operand data type varchar is invalid for avg operator."},
    });
}

TEST(FunctionsMath, FloorCeilingRoundAbsSignPower)
{
    FunctionsDb db;
    expectExpressions(db, {
        {"tsql_floor(12.101)", "r:12"},
        {"tsql_floor(-12.101)", "r:-13"},
        {"tsql_floor(5)", "i:5"},
        {"tsql_floor('12.5')", "r:12"},
        {"tsql_floor(NULL)", "null"},
        {"tsql_floor('x')", "error:Error converting data type varchar to float."},
        {"tsql_ceiling(12.101)", "r:13"},
        {"tsql_ceiling(-12.9)", "r:-12"},
        {"tsql_ceiling(7)", "i:7"},
        {"tsql_round(12.345, 2)", "r:12.35"},
        {"tsql_round(-12.345, 2)", "r:-12.35"},
        {"tsql_round(12.345, 2, 1)", "r:12.34"},
        {"tsql_round(2.675, 2)", "r:2.68"},
        {"tsql_round(0.5, 0)", "r:1"},
        {"tsql_round(-0.5, 0)", "r:-1"},
        {"tsql_round(12.3, 5)", "r:12.3"},
        {"tsql_round(748.58, -1)", "r:750"},
        {"tsql_round(1250, -2)", "i:1300"},
        {"tsql_round(-1250, -2)", "i:-1300"},
        {"tsql_round(1249, -2)", "i:1200"},
        {"tsql_round(1249, -2, 1)", "i:1200"},
        {"tsql_round(1234, 2)", "i:1234"},
        {"tsql_round(1000.0 / 3, 3)", "r:333.333"},
        {"tsql_round(12.345, NULL)", "null"},
        {"tsql_abs(-5)", "i:5"},
        {"tsql_abs(-0.101)", "r:0.101"},
        {"tsql_abs(-9223372036854775808)",
         "error:Arithmetic overflow error converting expression to data type bigint."},
        {"tsql_sign(-3)", "i:-1"},
        {"tsql_sign(0)", "i:0"},
        {"tsql_sign(2.5)", "r:1"},
        {"tsql_power(2, 10)", "i:1024"},
        {"tsql_power(-2, 3)", "i:-8"},
        {"tsql_power(-1, 7)", "i:-1"},
        {"tsql_power(2, -1)", "i:0"},
        {"tsql_power(2, 0.5)", "i:1"},
        {"tsql_power(1.1, 2)", "r:1.21"},
        {"tsql_power(2.0, -2)", "r:0.25"},
        {"tsql_power(0, -1)", "error:An invalid floating point operation occurred."},
        {"tsql_power(2, 63)", "error:Arithmetic overflow error converting expression to data type bigint."},
        {"tsql_power(NULL, 2)", "null"},
    });
}

TEST(FunctionsArithmetic, WrongArgumentCountsFailAtPrepare)
{
    FunctionsDb db;
    expectExpressions(db, {
        {"tsql_add(1)", "error:wrong number of arguments to function tsql_add()"},
        {"tsql_round(1)", "error:wrong number of arguments to function tsql_round()"},
        {"tsql_sum(1, 2)", "error:wrong number of arguments to function tsql_sum()"},
    });
}

}  // namespace
}  // namespace vemak::server::test
