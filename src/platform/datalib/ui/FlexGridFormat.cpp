/*
 * Turns Decimal values into text by picture strings and reads cell text back as numbers.
 * formatNumber first resolves a named format, then cuts the picture into sections with sections()
 * and picks one by the value's sign and zero-ness. Next it either fills a digit mask with
 * fillMask(), or reads the section into a Picture with parse() and renders the magnitude with
 * apply(), putting a minus sign in front itself where no negative section exists. Any
 * std::exception raised on the way makes it fall back to the value's plain text.
 */
#include "platform/datalib/ui/FlexGridFormat.h"

#include <algorithm>
#include <QStringList>
#include <stdexcept>

namespace vemak::datalib::gridformat {

namespace {

// What parse() reads from one section. Literal text before the first placeholder or point goes to
// prefix, and literal text after it goes to suffix. intZeros counts only the "0"s before the
// point, because a "#" there never pads. After the point, "0"s and "#"s are counted apart. For
// "(#.#)": prefix "(", suffix ")", fracHashes 1, point true.
struct Picture {
    QString prefix;
    QString suffix;
    int intZeros = 0;
    int fracZeros = 0;
    int fracHashes = 0;
    bool grouping = false;
    bool point = false;
    bool percent = false;
};

// Splits only on a ";" outside double quotes and not escaped by a backslash. Quotes and escapes
// stay in the section's text for parse() to read. The last piece is always appended, so the list
// is never empty and parts.at(0) in formatNumber always exists. "0.00;(0.00);\"none\"" gives three
// sections.
QStringList sections(const QString &picture)
{
    QStringList out;
    QString current;
    bool quoted = false;
    for (int i = 0; i < picture.size(); ++i) {
        const QChar c = picture.at(i);
        // The quote state is flipped before the tests below, so a ";" between quotes is kept as
        // text.
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && c == u'\\' && i + 1 < picture.size()) {
            current += c;
            current += picture.at(++i);
            continue;
        }
        if (!quoted && c == u';') {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    out << current;
    return out;
}

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#';
}

// Trace of "#,##0.00": the first "#" sets digits; the "," then sees a placeholder after it and
// sets grouping; the next two "#" add nothing; "0" makes intZeros 1; "." sets point; the two "0"s
// make fracZeros 2. Prefix and suffix stay empty.
Picture parse(const QString &text)
{
    Picture p;
    bool digits = false;  // a placeholder or the point has been seen
    auto literal = [&](const QString &s) { (digits ? p.suffix : p.prefix) += s; };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            // With no closing quote, the rest of the text is literal and i jumps past the end,
            // which ends the loop.
            const int end = text.indexOf(u'"', i + 1);
            literal(text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1));
            i = end < 0 ? int(text.size()) : end;
        } else if (c == u'\\') {
            if (i + 1 < text.size())
                literal(QString(text.at(++i)));
        } else if (isPlaceholder(c)) {
            digits = true;
            if (p.point)
                (c == u'0' ? p.fracZeros : p.fracHashes) += 1;
            else if (c == u'0')
                ++p.intZeros;
        } else if (c == u'.' && !p.point) {
            digits = true;
            p.point = true;
        } else if (c == u',' && digits && !p.point && i + 1 < text.size() && isPlaceholder(text.at(i + 1))) {
            p.grouping = true;
        } else {
            if (c == u'%')
                p.percent = true;
            literal(QString(c));
        }
    }
    return p;
}

// Puts a comma wherever the count of digits still to come is a multiple of three. For "1234567" (n
// = 7) commas go before i = 1 and i = 4, giving "1,234,567".
QString grouped(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

// Expects a non-negative magnitude, since every caller passes abs(). For "#.##" and 0.5: "0.50" is
// split into whole "0" and fraction "50". The zero is stripped and not padded back, and the
// trailing "0" is chopped, giving ".5". For "0.00" and 1.5 the result is "1.50".
QString apply(const Picture &p, Decimal magnitude)
{
    if (p.percent)
        magnitude = magnitude * Decimal(100);
    const int decimals = p.fracZeros + p.fracHashes;
    const QString text = magnitude.rescaled(decimals).toString();
    const qsizetype dot = text.indexOf(u'.');
    QString whole = dot < 0 ? text : text.left(dot);
    QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    // Stripping all leading zeros and then padding to intZeros leaves exactly the zeros the
    // picture asks for; with no "0" before the point a zero whole part shows nothing.
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    while (whole.size() < p.intZeros)
        whole.prepend(u'0');
    if (p.grouping)
        whole = grouped(whole);
    // Only zeros beyond the "0" places are chopped, so "#" places vanish when they hold a trailing
    // zero.
    while (fraction.size() > p.fracZeros && fraction.endsWith(u'0'))
        fraction.chop(1);
    return p.prefix + whole + (p.point ? QStringLiteral(".") : QString()) + fraction + p.suffix;
}

// A picture of whole-number placeholders with literals between them ("####/##/##"): a
// digit mask, filled from the right; a "#" without a digit left shows nothing, a "0" a zero.
// So 14050921 shows as 1405/09/21, the stored dates held as numbers.
bool isDigitMask(const QString &picture)
{
    // first becomes the size when there is no placeholder, and last becomes -1, so the test below
    // rejects pictures with fewer than two placeholders.
    const qsizetype first = std::distance(picture.begin(), std::find_if(picture.begin(), picture.end(), isPlaceholder));
    const qsizetype last = picture.size() - 1 -
                           std::distance(picture.rbegin(), std::find_if(picture.rbegin(), picture.rend(), isPlaceholder));
    if (first >= last)
        return false;
    bool literal = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = picture.at(i);
        // Any of these between the placeholders makes it an ordinary number picture; "#,##0" and
        // "0.00" are not masks, and "00" is not one either for lack of a literal.
        if (c == u'.' || c == u'"' || c == u'\\' || c == u'%' || c == u',')
            return false;
        literal = literal || !isPlaceholder(c);
    }
    return literal;
}

// Trace of 921 in "####/##/##", from the right: "1", "21", "/21", "9/21". The two remaining "#"
// show nothing, the "/" makes "/9/21", and trimming the leading literal gives "9/21". Zero in this
// mask gives an empty text.
QString fillMask(const QString &picture, const Decimal &magnitude)
{
    // Only the integer part is placed; a fraction is dropped by the rescale to zero places.
    QString digits = magnitude.rescaled(0).toString();
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits == u"0")
        digits.clear();
    QString out;
    for (qsizetype i = picture.size() - 1; i >= 0; --i) {
        const QChar c = picture.at(i);
        if (!isPlaceholder(c)) {
            out.prepend(c);
        } else if (!digits.isEmpty()) {
            out.prepend(digits.back());
            digits.chop(1);
        } else if (c == u'0') {
            out.prepend(u'0');
        }
    }
    // Digits left over after the leftmost placeholder go in front, so a number longer than the
    // mask is not cut off.
    out.prepend(digits);
    // Literals standing before every digit shown are left out.
    qsizetype start = 0;
    while (start < out.size() && !out.at(start).isDigit())
        ++start;
    return out.mid(start);
}

QString named(const QString &picture)
{
    // The name match ignores case and surrounding blanks; a picture that is not a name comes back
    // untrimmed.
    const QString name = picture.trimmed().toLower();
    if (name == u"fixed")
        return QStringLiteral("0.00");
    if (name == u"standard")
        return QStringLiteral("#,##0.00");
    if (name == u"percent")
        return QStringLiteral("0.00%");
    return picture;
}

}  // namespace

std::optional<Decimal> parseNumber(const QString &text)
{
    // Commas are removed wherever they stand, so "1,2" reads as 12; everything else is left to
    // Decimal::parse.
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.remove(u',');
    return Decimal::parse(t);
}

QString formatNumber(const Decimal &value, const QString &picture)
{
    const QString resolved = named(picture);
    if (resolved.isEmpty() || resolved.trimmed().compare(u"general number", Qt::CaseInsensitive) == 0)
        return value.normalized().toString();
    const QStringList parts = sections(resolved);
    try {
        // The zero section is used only when a third section exists and is not empty; otherwise
        // zero goes to the first section.
        if (value.isZero() && parts.size() > 2 && !parts.at(2).isEmpty())
            return apply(parse(parts.at(2)), value);
        // The negative section gets the magnitude and no minus sign, so its own literals carry the
        // sign, as in "(0.00)".
        if (value.isNegative() && parts.size() > 1 && !parts.at(1).isEmpty())
            return apply(parse(parts.at(1)), value.abs());
        // Only the first section is tested as a digit mask; a negative value shown through it gets
        // a plain leading minus.
        if (isDigitMask(parts.at(0)))
            return (value.isNegative() ? QStringLiteral("-") : QString()) + fillMask(parts.at(0), value.abs());
        const Picture p = parse(parts.at(0));
        const QString shown = apply(p, value.abs());
        // With "0.00", -0.004 rescales to zero and shows as "0.00" rather than "-0.00".
        const bool roundsToZero = value.abs().rescaled(p.fracZeros + p.fracHashes).isZero();
        return value.isNegative() && !roundsToZero ? QStringLiteral("-") + shown : shown;
    } catch (const std::exception &) {
        return value.toString();
    }
}

}  // namespace vemak::datalib::gridformat
