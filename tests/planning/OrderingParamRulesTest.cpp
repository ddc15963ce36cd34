// The seven rules of an ordering-parameter row as one table: the values typed, the date
// remembered at the last Edit, and the messages with the fields they are keyed to.

#include "planning/OrderingParamRules.h"
#include "platform/datalib/DataViewEngine.h"

#include <gtest/gtest.h>

using namespace vemak;
using planning::OrderingParamRow;
using planning::RuleMessage;

namespace {

// kR1 to kR7 appear in expected lists in this order, and the cases below show that the function
// reports in the same order. kR1 comes out when the reorder point or the maximum is not above 0.
// kR4 and kR5 come out when the maximum is below the reorder point or below the minimum. kR6 comes
// out when the reorder point is below the minimum.
const RuleMessage kR1{QStringLiteral("MojoodiMax"), QStringLiteral("مقادير حداکثرموجودي و نقطه سفارش بايد بزرگتر از صفر باشند")};
// kR2 comes out for a negative minimum or a negative safety stock, and either one alone is enough.
const RuleMessage kR2{QStringLiteral("MojoodiMin"), QStringLiteral("مقادير حداقل موجودي و ذخيره اطمينان بايد بزرگتر يا مساوي صفر باشند")};
// kR3 is the only rule that reads the remembered date. Every case with an empty remembered text
// leaves it out.
const RuleMessage kR3{QStringLiteral("SefareshDate"), QStringLiteral("تاريخ در مورد کالا هميشه روند صعودي دارد")};
const RuleMessage kR4{QStringLiteral("MojoodiMax"), QStringLiteral(" حداکثرموجودي بايد بزرگتر يا مساوي نقطه سفارش باشند")};
const RuleMessage kR5{QStringLiteral("MojoodiMax"), QStringLiteral(" حداکثرموجودي بايد بزرگتر يا مساوي حداقل موجودي باشند")};
const RuleMessage kR6{QStringLiteral("SefareshPoint"), QStringLiteral("نقطه سفارش بايد بزرگتر يا مساوي حداقل موجودي باشد")};
// kR7 comes out when the safety stock is above the minimum. For example, safety 12 against minimum
// 10 gives it, while safety -3 against minimum -2 does not.
const RuleMessage kR7{QStringLiteral("MojoodiMin"), QStringLiteral("ذخيره اطمينان بايد کوچکتر يا مساوي حداقل موجودي باشد")};

// The quantities are converted from UTF-8 so that cases with Persian digits can be written. The
// two dates hold Latin digits only and are converted from Latin-1.
struct RuleCase {
    const char *what;
    const char *etminan;
    const char *min;
    const char *point;
    const char *max;
    const char *date;
    const char *remembered;
    std::vector<RuleMessage> expected;
};

TEST(OrderingParamRules, TheSevenRules)
{
    // Worked case "every rule at once": safety -3, minimum -2, point -4, maximum -5. The point and
    // maximum are not above 0, so kR1. There are negatives, so kR2. 020101 is before 030101, so
    // kR3. -5 is below -4, so kR4. -5 is below -2, so kR5. -4 is below -2, so kR6. kR7 does not
    // come out because -3 is not above -2. Six-digit dates read 99 as 1399 and 03 as 1403. Text
    // counts by its leading number, so 12kg gives 12, while abc and empty give 0.
    const RuleCase cases[] = {
        {"a sound row", "5", "10", "20", "60", "030302", "", {}},
        {"all levels equal", "10", "10", "10", "10", "030302", "", {}},
        {"reorder point 0", "0", "0", "0", "20", "030302", "", {kR1}},
        {"empty minimum and safety stock count 0", "", "", "5", "20", "030302", "", {}},
        {"maximum 0 and reorder point 0", "", "", "", "", "030302", "", {kR1}},
        {"min 10, reorder 5, max 20", "0", "10", "5", "20", "030302", "", {kR6}},
        {"safety 12, min 10", "12", "10", "15", "20", "030302", "", {kR7}},
        {"min 30, reorder 25, max 20", "0", "30", "25", "20", "030302", "", {kR4, kR5, kR6}},
        {"a negative minimum", "-5", "-1", "5", "20", "030302", "", {kR2}},
        {"a negative safety stock only", "-1", "0", "5", "20", "030302", "", {kR2}},
        {"the leading number of 12kg", "12kg", "12kg", "12kg", "12kg", "030302", "", {}},
        {"abc counts 0", "abc", "abc", "abc", "abc", "030302", "", {kR1}},
        {"Persian digits", "۵", "۱۰", "۲۰", "۶۰", "030302", "", {}},
        {"a decimal point", "0.5", "1.5", "2.5", "2.25", "030302", "", {kR4}},
        {"date a month back", "5", "10", "20", "60", "030201", "030302", {kR3}},
        {"date a month on", "5", "10", "20", "60", "030402", "030302", {}},
        {"the same date", "5", "10", "20", "60", "030302", "030302", {}},
        {"1403 after 1399", "5", "10", "20", "60", "030101", "991230", {}},
        {"1399 after 1403", "5", "10", "20", "60", "991230", "030101", {kR3}},
        {"the eight-digit form", "5", "10", "20", "60", "14030101", "991230", {}},
        {"every rule at once", "-3", "-2", "-4", "-5", "020101", "030101", {kR1, kR2, kR3, kR4, kR5, kR6}},
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.what);
        const OrderingParamRow row{QString::fromUtf8(c.etminan), QString::fromUtf8(c.min), QString::fromUtf8(c.point),
                                   QString::fromUtf8(c.max), QString::fromLatin1(c.date)};
        const std::vector<RuleMessage> got = planning::orderingParamRuleMessages(row, QString::fromLatin1(c.remembered));
        // The size is checked first so the loop below never indexes past the expected list.
        // Because this is an ASSERT, a mismatch also ends the whole test, and the cases after it
        // do not run.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].field, c.expected[i].field) << i;
            EXPECT_EQ(got[i].message, c.expected[i].message) << i;
        }
    }
}

// A third argument names the field that kR6 is keyed to. Only kR6 moves; kR4 and kR7 keep their
// own fields.
TEST(OrderingParamRules, TheReorderPointBelowTheMinimumCanBeKeyedToTheMaximum)
{
    // The per-warehouse screen files that message under the maximum; the others stay where they are.
    const RuleMessage r6UnderMax{QStringLiteral("MojoodiMax"), kR6.message};
    const struct {
        const char *what;
        OrderingParamRow row;
        std::vector<RuleMessage> expected;
    } cases[] = {
        {"min 50, reorder 40", {QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("40"), QStringLiteral("100"), QStringLiteral("030302")},
         {r6UnderMax}},
        {"max 100, reorder 120", {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("120"), QStringLiteral("100"), QStringLiteral("030302")},
         {kR4}},
        {"safety 60, min 50", {QStringLiteral("60"), QStringLiteral("50"), QStringLiteral("60"), QStringLiteral("100"), QStringLiteral("030302")},
         {kR7}},
        {"min 30, reorder 25, max 20", {QStringLiteral("0"), QStringLiteral("30"), QStringLiteral("25"), QStringLiteral("20"), QStringLiteral("030302")},
         {kR4, kR5, r6UnderMax}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // An empty remembered date is passed, so kR3 cannot come out in these cases.
        EXPECT_EQ(planning::orderingParamRuleMessages(c.row, QString(), QStringLiteral("MojoodiMax")), c.expected);
    }
}

// The row arrives as field values keyed by column name, with numbers as integers and no safety
// stock at all.
TEST(OrderingParamRules, TheRowAsTheDataViewHandsItOver)
{
    datalib::FieldValues values;
    values.set(QStringLiteral("SefareshParamSN"), QStringLiteral("0.101"));
    values.set(QStringLiteral("MojoodiMin"), 30);
    values.set(QStringLiteral("SefareshPoint"), 25);
    values.set(QStringLiteral("MojoodiMax"), 20);
    // A null safety stock raises neither kR2 nor kR7 against the minimum of 30.
    values.set(QStringLiteral("Etminan"), QVariant());
    values.set(QStringLiteral("SefareshDate"), QStringLiteral("030101"));
    // The stored date 030101 is before the remembered 030201, so kR3 leads. Minimum 30, point 25
    // and maximum 20 then give kR4, kR5 and kR6, as in the table case with the same numbers.
    EXPECT_EQ(planning::orderingParamRuleMessages(values, QStringLiteral("030201")),
              (std::vector<RuleMessage>{kR3, kR4, kR5, kR6}));
    // A text that is no date is left to the date column's own check.
    EXPECT_FALSE(planning::dateGoesBack(QStringLiteral("030201"), QStringLiteral("13xx")));
    // An empty text on either side never counts as the date going back.
    EXPECT_FALSE(planning::dateGoesBack(QString(), QStringLiteral("030201")));
}

}  // namespace
