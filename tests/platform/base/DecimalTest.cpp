#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "support/Values.h"

#include <gtest/gtest.h>
#include <cstdlib>

using vemak::Decimal;

namespace {

struct ParseCase {
    const char *text;
    const char *canonical;  // nullptr: refused
};

class DecimalParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParse, ReadsAndPrintsExactly)
{
    const ParseCase &c = GetParam();
    auto d = Decimal::parse(std::string_view(c.text));
    if (!c.canonical) {
        EXPECT_FALSE(d.has_value()) << c.text;
        return;
    }
    ASSERT_TRUE(d.has_value()) << c.text;
    EXPECT_EQ(d->toStdString(), c.canonical);
}

INSTANTIATE_TEST_SUITE_P(Texts, DecimalParse,
                         ::testing::Values(ParseCase{"38.101", "38.101"}, ParseCase{"38.100", "38.100"},
                                           ParseCase{"-0.5", "-0.5"}, ParseCase{"+12", "12"},
                                           ParseCase{" 7 ", "7"}, ParseCase{".101", "0.101"},
                                           ParseCase{"1e-3", "0.001"}, ParseCase{"2.5E2", "250"},
                                           ParseCase{"0.000", "0.000"}, ParseCase{"-0", "0"},
                                           ParseCase{"999999999999999.999", "999999999999999.999"},
                                           ParseCase{"", nullptr}, ParseCase{"abc", nullptr},
                                           ParseCase{"1.2.3", nullptr}, ParseCase{"1,000", nullptr},
                                           ParseCase{"12a", nullptr}, ParseCase{"-", nullptr},
                                           ParseCase{"99999999999999999999999", nullptr}));

TEST(Decimal, KeysKeepTheirSiteFractionThroughDoubles)
{
    // A key read back from a REAL column must give its exact text, never float noise.
    for (const char *text : {"38.101", "12.101", "1.102", "123456.101", "0.101", "999999.999"}) {
        const Decimal d = dec(text);
        EXPECT_EQ(Decimal::fromDouble(d.toDouble()), d) << text;
        EXPECT_EQ(Decimal::fromDouble(d.toDouble()).toStdString(), std::string(text));
    }
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2).toStdString(), "0.30000000000000004");
}

TEST(Decimal, ToDoubleIsTheNearestDoubleOfItsText)
{
    // Short and long mantissas, every scale, both signs, and the edges of the exact range.
    for (const char *text : {"38.101", "-38.101", "0.001", "0.1", "0.3", "1.005", "2.675", "123456789.123", "9007199254740.991",
                             "9007199254740.993", "-9007199254740.993", "900719925474099.1", "0.000000000000000001",
                             "4503599627370495.5", "123.456789012345678", "999999999999999.999", "0.30000000000000004"}) {
        const Decimal d = dec(text);
        EXPECT_EQ(d.toDouble(), std::strtod(text, nullptr)) << text;
    }
}

TEST(Decimal, ArithmeticIsExact)
{
    const Decimal k = dec("12.101");
    EXPECT_EQ(k - k.floor(), dec("0.101"));
    EXPECT_EQ((k - k.floor()).toStdString(), "0.101");
    Decimal sum;
    for (int i = 0; i < 10000; ++i)
        sum += dec("0.1");
    EXPECT_EQ(sum, Decimal(1000));
    EXPECT_EQ((dec("1.5") * dec("2.25")).toStdString(), "3.375");
    EXPECT_EQ(Decimal::divide(Decimal(10), Decimal(4), 3).toStdString(), "2.500");
    EXPECT_EQ(Decimal::divide(Decimal(2), Decimal(3), 3).toStdString(), "0.667");
    EXPECT_EQ(Decimal::divide(Decimal(-2), Decimal(3), 3).toStdString(), "-0.667");
    EXPECT_THROW(Decimal::divide(Decimal(1), Decimal(0), 2), std::domain_error);
    EXPECT_THROW(Decimal(INT64_MAX) + Decimal(1), std::overflow_error);
}

TEST(Decimal, RoundingFloorAndComparison)
{
    struct Case {
        const char *value;
        int scale;
        const char *rounded;
        const char *truncated;
    } cases[] = {
        {"2.345", 2, "2.35", "2.34"}, {"-2.345", 2, "-2.35", "-2.34"}, {"2.5", 0, "3", "2"},
        {"7", 3, "7.000", "7.000"},   {"0.0049", 2, "0.00", "0.00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dec(c.value).rescaled(c.scale).toStdString(), c.rounded) << c.value;
        EXPECT_EQ(dec(c.value).truncatedTo(c.scale).toStdString(), c.truncated) << c.value;
    }
    EXPECT_EQ(dec("-1.5").floor(), Decimal(-2));
    EXPECT_EQ(dec("-1.5").ceil(), Decimal(-1));
    EXPECT_EQ(dec("-1.5").truncated(), -1);
    EXPECT_EQ(dec("38.1"), dec("38.100"));
    EXPECT_LT(dec("38.101"), dec("38.11"));
    EXPECT_GT(dec("-0.001"), dec("-0.01"));
    EXPECT_EQ(dec("38.100").normalized().toStdString(), "38.1");
}

TEST(DbValue, DecimalsSurviveQVariant)
{
    using namespace vemak;
    const QVariant v = dbvalue::fromDecimal(dec("38.101"));
    EXPECT_EQ(dbvalue::toText(v), QStringLiteral("38.101"));
    EXPECT_EQ(dbvalue::toDecimal(QVariant(QStringLiteral("12.5"))), dec("12.5"));
    EXPECT_EQ(dbvalue::toDecimal(QVariant(38.101)), dec("38.101"));
    EXPECT_FALSE(dbvalue::toDecimal(QVariant(QStringLiteral("x"))).has_value());
    EXPECT_FALSE(dbvalue::toDecimal(QVariant()).has_value());
    EXPECT_EQ(dbvalue::coerce(QVariant(QStringLiteral("12.9")), DbType::Int32).toLongLong(), 12);
    EXPECT_TRUE(dbvalue::isNull(dbvalue::coerce(QVariant(QStringLiteral("x")), DbType::Decimal)));
    EXPECT_EQ(dbvalue::toText(QVariant(0.1 * 3)), QStringLiteral("0.30000000000000004"));
}

}  // namespace
