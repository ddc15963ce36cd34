/*
 * Supplies the UTF-16 side of the shared collation: a surrogate-aware decoder for the header's
 * compare template, and case folding outside ASCII.
 */
#include "platform/base/TextCollation.h"

#include <QChar>

namespace vemak::collation {

namespace {

// A lone surrogate stands for itself.
char32_t decodeUtf16(const char16_t *&p, const char16_t *end)
{
    const char16_t c = *p++;
    if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
        return QChar::surrogateToUcs4(c, *p++);
    return c;
}

}  // namespace

char32_t foldCase(char32_t c)
{
    if (c < 0x80)
        return foldAscii(c);
    // Values past the Unicode range come back unchanged instead of reaching QChar.
    if (c > 0x10FFFF)
        return c;
    return QChar::toCaseFolded(c);
}

int compare(QStringView a, QStringView b)
{
    return compare(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size(), decodeUtf16);
}

}  // namespace vemak::collation
