// The platform's Format for report fields: digit placeholders "#" and "0", thousands
// separators, a decimal point that prints before the fraction digits there are, literals in
// place, and "positive;negative;zero" sections.

#include "platform/reportman/Format.h"

#include "platform/base/DbTypes.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace vemak::reportman {

namespace {

struct Token {
    bool placeholder = false;
    QChar ch;  // '#' or '0' for a placeholder, else the literal
};

struct FormatSection {
    QList<Token> integer;
    QList<Token> fraction;
    bool hasPoint = false;
    bool thousands = false;
    bool percent = false;
    int placeholders = 0;  // '#' and '0' of the whole section
};

QStringList splitSections(const QString &format)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'"')
            quoted = !quoted;
        if (c == u'\\' && i + 1 < format.size()) {
            cur += c;
            cur += format[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

FormatSection parseSection(const QString &text)
{
    FormatSection s;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        QList<Token> &part = s.hasPoint ? s.fraction : s.integer;
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else
                part.append({false, c});
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' && i + 1 < text.size()) {
            part.append({false, text[++i]});
        } else if (c == u'#' || c == u'0') {
            part.append({true, c});
            ++s.placeholders;
        } else if (c == u'.' && !s.hasPoint) {
            s.hasPoint = true;
        } else if (c == u',' && !s.hasPoint) {
            s.thousands = true;
        } else {
            if (c == u'%')
                s.percent = true;
            part.append({false, c});
        }
    }
    return s;
}

QString grouped(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// Digits of |value| rounded to `scale` fraction digits: the integer digits (no leading
// zeros; empty for 0) and exactly `scale` fraction digits.
void digitsOf(const Decimal &value, int scale, QString &integer, QString &fraction)
{
    QString all;
    try {
        const Decimal r = value.abs().rescaled(scale);
        all = QString::number(r.mantissa());
    } catch (const std::exception &) {
        // Beyond 18 digits: the double's digits are all there are anyway.
        all = QString::number(std::abs(value.toDouble()), 'f', scale).remove(u'.');
    }
    while (all.size() < scale + 1)
        all.prepend(u'0');
    integer = all.left(all.size() - scale);
    fraction = all.right(scale);
    while (integer.startsWith(u'0'))
        integer.remove(0, 1);
}

QString formatNumber(Decimal value, const FormatSection &s, bool withSign)
{
    if (s.percent)
        value = value * Decimal(100);
    int fracPlaces = 0;
    int fracZeros = 0;
    for (const Token &t : s.fraction) {
        if (t.placeholder) {
            ++fracPlaces;
            if (t.ch == u'0')
                fracZeros = fracPlaces;
        }
    }
    QString intDigits;
    QString fracDigits;
    digitsOf(value, fracPlaces, intDigits, fracDigits);
    const bool roundedZero = intDigits.isEmpty() && !fracDigits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // '#' places drop trailing zeros; '0' places keep theirs.
    while (fracDigits.size() > fracZeros && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);

    int intZeros = 0;
    bool innerLiteral = false;
    int firstPlaceholder = -1;
    int lastPlaceholder = -1;
    for (int i = 0; i < s.integer.size(); ++i) {
        if (s.integer[i].placeholder) {
            if (firstPlaceholder < 0)
                firstPlaceholder = i;
            lastPlaceholder = i;
        }
    }
    for (int i = firstPlaceholder + 1; i < lastPlaceholder; ++i) {
        if (!s.integer[i].placeholder)
            innerLiteral = true;
    }
    // The zeros a '0' placeholder asks for count from the right, as the platform's do.
    {
        int zerosFromRight = 0;
        int seen = 0;
        for (int i = int(s.integer.size()) - 1; i >= 0; --i) {
            if (!s.integer[i].placeholder)
                continue;
            ++seen;
            if (s.integer[i].ch == u'0')
                zerosFromRight = seen;
        }
        intZeros = zerosFromRight;
    }
    while (intDigits.size() < intZeros)
        intDigits.prepend(u'0');

    QString out;
    if (firstPlaceholder < 0) {
        // No integer placeholder: the integer digits go before the point.
        for (const Token &t : s.integer)
            out += t.ch;
        out += intDigits;
    } else if (!innerLiteral) {
        for (int i = 0; i < firstPlaceholder; ++i)
            out += s.integer[i].ch;
        QString integerText = s.thousands ? grouped(intDigits) : intDigits;
        // A figure with a point never starts with it: ".25" and "." read as no number at all.
        if (integerText.isEmpty() && s.hasPoint)
            integerText = QStringLiteral("0");
        out += integerText;
        for (int i = lastPlaceholder + 1; i < s.integer.size(); ++i)
            out += s.integer[i].ch;
    } else {
        // A mask: digits fill the placeholders from the right, literals stay in place and
        // the leftmost placeholder takes what is left over.
        QString built;
        int k = int(intDigits.size());
        for (int i = int(s.integer.size()) - 1; i >= 0; --i) {
            const Token &t = s.integer[i];
            if (!t.placeholder) {
                built.prepend(t.ch);
                continue;
            }
            if (i == firstPlaceholder) {
                built.prepend(intDigits.left(k));
                k = 0;
            } else if (k > 0) {
                built.prepend(intDigits[--k]);
            }
        }
        out = built;
    }
    if (s.hasPoint) {
        // The point prints only before a digit: a fraction rounded away leaves "1,169", not
        // "1,169.", which a reader takes for a typing slip and a workbook for a text.
        QString fraction;
        int f = 0;
        for (const Token &t : s.fraction) {
            if (!t.placeholder) {
                fraction += t.ch;
            } else if (f < fracDigits.size()) {
                fraction += fracDigits[f++];
            }
        }
        if (f > 0)
            out += u'.';
        out += fraction;
    }
    if (withSign && value.isNegative() && !roundedZero)
        out.prepend(u'-');
    return out;
}

// A text of digits as long as the mask's placeholders, put in place character by
// character (a stored date keeps its leading zero).
std::optional<QString> maskText(const QString &text, const QString &format)
{
    if (format.contains(u'.') || format.contains(u',') || format.contains(u';'))
        return std::nullopt;
    const FormatSection s = parseSection(format);
    if (s.placeholders == 0 || text.size() != s.placeholders)
        return std::nullopt;
    for (const QChar c : text) {
        if (!c.isDigit())
            return std::nullopt;
    }
    QString out;
    int k = 0;
    for (const Token &t : s.integer)
        out += t.placeholder ? text[k++] : t.ch;
    return out;
}

}  // namespace

QString formatValue(const QVariant &value, const QString &format)
{
    if (dbvalue::isNull(value))
        return {};
    if (format.isEmpty()) {
        // The plain text of a decimal has no trailing zeros, as the platform printed it.
        if (dbvalue::typeOf(value) == DbType::Decimal) {
            if (const auto d = dbvalue::toDecimal(value))
                return d->normalized().toString();
        }
        return dbvalue::toText(value);
    }
    const bool isText = value.typeId() == QMetaType::QString;
    if (isText) {
        if (auto masked = maskText(value.toString().trimmed(), format))
            return *masked;
    }
    const std::optional<Decimal> number = dbvalue::toDecimal(value);
    if (!number)
        return dbvalue::toText(value);

    const QStringList sections = splitSections(format);
    if (number->isNegative() && sections.size() >= 2 && !sections[1].isEmpty())
        return formatNumber(*number, parseSection(sections[1]), false);
    if (number->isZero() && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumber(*number, parseSection(sections[2]), false);
    return formatNumber(*number, parseSection(sections[0]), true);
}

}  // namespace vemak::reportman
