// The arithmetic of date ranges on the stored form yymmdd: which text ranges hold a range
// of days, and the condition made of them (the rows each finds are tested on real tables
// by the client's and the server's tests).

#include "platform/base/StoredDateRange.h"

#include <gtest/gtest.h>

using namespace vemak;
using shamsi::StoredSpan;

namespace {

TEST(StoredDateRange, ARangeIsOneTextRangeWithinACenturyAndTwoAcrossTheChange)
{
    const struct {
        const char *from;
        const char *to;
        QList<StoredSpan> spans;
    } cases[] = {
        {"13750101", "13991215", {{"750101", "991215"}}},
        {"14000101", "14050110", {{"000101", "050110"}}},
        {"13991201", "14050110", {{"991201", "991231"}, {"000101", "050110"}}},
        {"13991230", "14000101", {{"991230", "991231"}, {"000101", "000101"}}},
        {"", "13991215", {{"500101", "991215"}}},
        {"", "14000101", {{"500101", "991231"}, {"000101", "000101"}}},
        {"14050111", "", {{"050111", "491230"}}},
        {"13991230", "", {{"991230", "991231"}, {"000101", "491230"}}},
        {"13400101", "13500101", {{"500101", "500101"}}},
        {"14491230", "14600101", {{"491230", "491230"}}},
        {"14050110", "13991201", {}},
        {"13400101", "13491229", {}},
        {"14500101", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " - " + c.to);
        EXPECT_EQ(shamsi::storedSpans(shamsi::rangeEnd(QString::fromLatin1(c.from)), shamsi::rangeEnd(QString::fromLatin1(c.to))),
                  c.spans);
    }
}

TEST(StoredDateRange, TheConditionComparesTheBareColumnWithBoundTexts)
{
    const auto condition = [](const char *from, const char *to) {
        return shamsi::storedRangeCondition(QStringLiteral("k.ZaribDate"), QString::fromLatin1(from), QString::fromLatin1(to));
    };
    shamsi::StoredCondition c = condition("991201", "050110");
    EXPECT_EQ(c.sql, QStringLiteral("((k.ZaribDate >= ? AND k.ZaribDate <= ?) OR (k.ZaribDate >= ? AND k.ZaribDate <= ?))"));
    EXPECT_EQ(c.params, (QVariantList{QStringLiteral("991201"), QStringLiteral("991231"), QStringLiteral("000101"),
                                      QStringLiteral("050110")}));
    c = condition("1403/01/01", "1403/12/30");
    EXPECT_EQ(c.sql, QStringLiteral("(k.ZaribDate >= ? AND k.ZaribDate <= ?)"));
    EXPECT_EQ(c.params, (QVariantList{QStringLiteral("030101"), QStringLiteral("031230")}));
    c = condition("", "");
    EXPECT_EQ(c.sql, QStringLiteral("1 = 1"));
    EXPECT_TRUE(c.params.isEmpty());
    c = condition("050110", "050109");
    EXPECT_EQ(c.sql, QStringLiteral("1 = 0"));
    EXPECT_TRUE(c.params.isEmpty());
}

}  // namespace
