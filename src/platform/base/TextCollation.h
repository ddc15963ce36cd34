#pragma once
// Text in the order of the servers' case-insensitive collation, as the embedded server's
// TSQL collation keeps it: blanks at the end do not count, each character stands for its
// Unicode simple case folding, and the folded characters are compared by code point.
// Persian has no letter case and compares as it is, the two forms of yeh and kaf apart.
// The embedded server sorts and compares its UTF-8 with it; the client tests rows a
// statement could not filter (a procedure's) with it on UTF-16, so that both keep the same
// rows. One template serves both encodings so that the two cannot drift apart; ASCII goes
// without decoding or a table look-up, since the server runs this in every sort.

#include <QStringView>

#include <type_traits>

namespace vemak::collation {

inline char32_t foldAscii(char32_t c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}
// Unicode simple case folding; ASCII without a table look-up.
char32_t foldCase(char32_t c);

// <0, 0 or >0 as [a, aEnd) sorts before, with or after [b, bEnd). `decode` reads one
// character and advances: `char32_t decode(const Unit *&p, const Unit *end)`.
template <typename Unit, typename Decode>
int compare(const Unit *a, const Unit *aEnd, const Unit *b, const Unit *bEnd, Decode decode)
{
    using Code = std::make_unsigned_t<Unit>;
    while (aEnd > a && aEnd[-1] == Unit(' '))
        --aEnd;
    while (bEnd > b && bEnd[-1] == Unit(' '))
        --bEnd;
    while (a < aEnd && b < bEnd) {
        const Code ca = static_cast<Code>(*a);
        const Code cb = static_cast<Code>(*b);
        if ((ca | cb) < 0x80) {
            if (ca != cb) {
                const char32_t fa = foldAscii(ca);
                const char32_t fb = foldAscii(cb);
                if (fa != fb)
                    return fa < fb ? -1 : 1;
            }
            ++a;
            ++b;
            continue;
        }
        const char32_t fa = foldCase(decode(a, aEnd));
        const char32_t fb = foldCase(decode(b, bEnd));
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (a < aEnd)
        return 1;
    if (b < bEnd)
        return -1;
    return 0;
}

// The same order over UTF-16.
int compare(QStringView a, QStringView b);

}  // namespace vemak::collation
