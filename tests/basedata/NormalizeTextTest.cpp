// The uniqueness text: exactly the four characters go, nothing else changes.

#include "basedata/NormalizeText.h"

#include <gtest/gtest.h>

using vemak::basedata::NormalizeText;

TEST(NormalizeText, RemovesTheFourCharactersAndNothingElse)
{
    // Only hyphen, blank, underscore and tatweel are removed. Look-alikes such as tab, no-break
    // space, zero-width non-joiner and en dash stay, and no letter is folded between its Arabic
    // and Persian forms.
    const struct {
        const char *what;
        QString text;
        QString expected;
    } cases[] = {
        {"hyphen", QStringLiteral("پيچ-M8"), QStringLiteral("پيچM8")},
        {"blank", QStringLiteral("پيچ M8"), QStringLiteral("پيچM8")},
        {"underscore", QStringLiteral("پيچ_M8"), QStringLiteral("پيچM8")},
        {"tatweel", QStringLiteral("پيـــچ"), QStringLiteral("پيچ")},
        {"all four together", QStringLiteral(" - پيچ _ ـ M8 - "), QStringLiteral("پيچM8")},
        {"only the four", QStringLiteral(" -_ـ- _"), QString()},
        {"empty", QString(), QString()},
        {"unchanged", QStringLiteral("پيچM8"), QStringLiteral("پيچM8")},
        {"a tab stays", QStringLiteral("پيچ\tM8\t"), QStringLiteral("پيچ\tM8\t")},
        {"a no-break space stays", QStringLiteral("پيچ\u00A0M8"), QStringLiteral("پيچ\u00A0M8")},
        {"a zero-width non-joiner stays", QStringLiteral("مي\u200Cشود"), QStringLiteral("مي\u200Cشود")},
        {"an en dash stays", QStringLiteral("پيچ\u2013M8"), QStringLiteral("پيچ\u2013M8")},
        {"Arabic yeh and kaf stay Arabic", QStringLiteral("كيلو يك"), QStringLiteral("كيلويك")},
        {"Persian yeh and kaf stay Persian", QStringLiteral("کيلو یک"), QStringLiteral("کيلویک")},
        {"leading and trailing blanks", QStringLiteral("   شير   "), QStringLiteral("شير")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's name shows in any failure, so a wrong character points straight to its rule.
        EXPECT_EQ(NormalizeText(c.text), c.expected);
    }
    // Arabic and Persian spellings of one name stay two uniqueness texts.
    EXPECT_NE(NormalizeText(QStringLiteral("كيلو")), NormalizeText(QStringLiteral("کیلو")));
}
