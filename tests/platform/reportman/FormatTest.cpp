// The platform's output formats as report fields print them.

#include "ReportTestSupport.h"

#include "platform/reportman/Format.h"

#include <gtest/gtest.h>

namespace {

using namespace vemak;
using namespace vemak::reportman;

TEST(ReportFormat, NumbersMasksAndTexts)
{
    struct Case {
        QVariant value;
        const char *format;
        const char *expected;
    };
    const Case cases[] = {
        // The number rule of report fields: thousands for whole numbers, up to three
        // decimals; a point only before a fraction digit and never first.
        {decValue("1234"), "#,#", "1,234"},
        {decValue("1234.5"), "#,#.###", "1,234.5"},
        {decValue("0.25"), "0.###", "0.25"},
        {decValue("-1234.5"), "0.###", "-1234.5"},
        {decValue("0"), "#,#", ""},
        {decValue("1234.0001"), "#,#.###", "1,234"},
        {decValue("0.0004"), "0.###", "0"},
        {decValue("0.25"), "#,#.###", "0.25"},
        {decValue("0"), "#,#.###", "0"},
        {decValue("-0.0004"), "#,#.###", "0"},
        {decValue("5"), "#.## kg", "5 kg"},
        {decValue("-1234567"), "#,#", "-1,234,567"},
        {decValue("1234567.8915"), "#,#.###", "1,234,567.892"},
        {decValue("2.5"), "#,#", "3"},     // half away from zero
        {decValue("-2.5"), "#,#", "-3"},
        {decValue("999.9996"), "#,#.###", "1,000"},
        {decValue("12"), "#,###", "12"},
        {decValue("1500"), "#,###", "1,500"},
        {decValue("7"), "0.00", "7.00"},
        {decValue("7"), "000", "007"},
        {decValue("-3"), "#,#;(#,#)", "(3)"},
        {decValue("0"), "#,#;(#,#);\"-\"", "-"},
        {QVariant(qint64(42)), "#,#", "42"},
        {QVariant(1234.5), "#,#.###", "1,234.5"},
        {QVariant(QStringLiteral("1234")), "#,#", "1,234"},  // numeric text is a number
        // Masks: a stored Shamsi date keeps its leading zero.
        {QVariant(QStringLiteral("050922")), "##/##/##", "05/09/22"},
        {QVariant(QStringLiteral("991230")), "##/##/##", "99/12/30"},
        {QVariant(qint64(991230)), "##/##/##", "99/12/30"},
        {QVariant(QStringLiteral("14050922")), "####/##/##", "1405/09/22"},
        // Texts that are not numbers print as they are; NULL prints nothing.
        {QVariant(QStringLiteral("كالا")), "#,#", "كالا"},
        {QVariant(), "#,#", ""},
        {decValue("38.100"), "", "38.1"},
        {QVariant(QStringLiteral("abc")), "", "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value.toString().toStdString() << " / " << c.format);
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected));
    }
}

}  // namespace
