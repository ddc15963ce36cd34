#include "platform/datalib/TextSearch.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vemak::datalib {

namespace {

constexpr char16_t kArabicYeh = 0x064A;
constexpr char16_t kPersianYeh = 0x06CC;
constexpr char16_t kArabicKaf = 0x0643;
constexpr char16_t kPersianKaf = 0x06A9;

constexpr char16_t kLikeEscape = u'!';

// An equality lists every spelling while they are this few (six letters of two forms), so
// that an index on the column still serves it; a longer text is compared through LIKE.
constexpr qsizetype kMaxSpellings = 64;

struct TwoForms {
    char16_t arabic;
    char16_t persian;
};
constexpr TwoForms kTwoForms[] = {{kArabicYeh, kPersianYeh}, {kArabicKaf, kPersianKaf}};

// The two forms `c` is one of, if it is a yeh or a kaf.
const TwoForms *twoFormsOf(QChar c)
{
    for (const TwoForms &f : kTwoForms) {
        if (c == QChar(f.arabic) || c == QChar(f.persian))
            return &f;
    }
    return nullptr;
}

// The digit 0-9 a character is in any of its three forms, -1 for another character.
int digitOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= 0x06F0 && u <= 0x06F9)
        return u - 0x06F0;
    if (u >= 0x0660 && u <= 0x0669)
        return u - 0x0660;
    return -1;
}

// The first character of each form of the digits: Latin, Persian, Arabic-Indic.
constexpr char16_t kDigitZeros[] = {u'0', 0x06F0, 0x0660};
constexpr char16_t kArabicDecimalSeparator = 0x066B;

bool hasDigits(const QString &text)
{
    for (const QChar c : text) {
        if (digitOf(c) >= 0)
            return true;
    }
    return false;
}

// The text of a figure in Latin digits (digits, an optional "-" before them, one decimal point,
// "." or the Arabic separator, with digits before it) split at its point, the fraction
// without its trailing zeros; none for a text that is no figure.
std::optional<std::pair<QString, QString>> figureParts(const QString &latin)
{
    qsizetype i = latin.startsWith(u'-') ? 1 : 0;
    const qsizetype whole = i;
    while (i < latin.size() && latin.at(i) >= u'0' && latin.at(i) <= u'9')
        ++i;
    if (i == whole)
        return std::nullopt;
    const QString integer = latin.left(i);
    if (i == latin.size())
        return std::pair{integer, QString()};
    if (latin.at(i) != u'.' && latin.at(i) != QChar(kArabicDecimalSeparator))
        return std::nullopt;
    QString fraction = latin.mid(i + 1);
    for (const QChar c : std::as_const(fraction)) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    return std::pair{integer, fraction};
}

// The text with each digit in the form that starts at `zero`, and the decimal point given.
QString inDigits(const QString &latin, char16_t zero, QChar point)
{
    QString out = latin;
    for (QChar &c : out) {
        if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(zero + (c.unicode() - u'0')));
        else if (c == u'.')
            c = point;
    }
    return out;
}

void appendClass(QString &out, const TwoForms &f)
{
    out += u'[';
    out += QChar(f.arabic);
    out += QChar(f.persian);
    out += u']';
}

QString literalPattern(const QString &typed, TextDigits digits)
{
    QString out;
    out.reserve(typed.size() + 8);
    for (const QChar c : typed) {
        if (const TwoForms *f = twoFormsOf(c)) {
            appendClass(out, *f);
            continue;
        }
        if (const int d = digitOf(c); d >= 0 && digits == TextDigits::AsRead) {
            out += u'[';
            for (const char16_t zero : kDigitZeros)
                out += QChar(char16_t(zero + d));
            out += u']';
            continue;
        }
        if (c == u'%' || c == u'_' || c == u'[' || c == kLikeEscape)
            out += kLikeEscape;
        out += c;
    }
    return out;
}

// A set's body as both servers read it: "a-b" is a range unless the "-" ends the body.
// Each letter of two forms that the set holds in one form only is added in the other,
// before the first item that does not start with "-" (a letter there cannot join a range,
// and the items before it read as they did), else at the end unless that is a "-".
QString foldedSetBody(const QString &body)
{
    struct Item {
        qsizetype start;
        char16_t lo, hi;
    };
    QList<Item> items;
    for (qsizetype j = 0; j < body.size();) {
        const char16_t lo = body.at(j).unicode();
        if (j + 2 < body.size() && body.at(j + 1) == u'-') {
            items.append({j, lo, body.at(j + 2).unicode()});
            j += 3;
        } else {
            items.append({j, lo, lo});
            ++j;
        }
    }
    const auto covers = [&](char16_t c) {
        for (const Item &i : items) {
            if (c >= i.lo && c <= i.hi)
                return true;
        }
        return false;
    };
    QString added;
    for (const TwoForms &f : kTwoForms) {
        const bool arabic = covers(f.arabic);
        if (arabic != covers(f.persian))
            added += QChar(arabic ? f.persian : f.arabic);
    }
    if (added.isEmpty())
        return body;
    for (const Item &i : items) {
        if (body.at(i.start) != u'-')
            return body.left(i.start) + added + body.mid(i.start);
    }
    return body.endsWith(u'-') ? body : body + added;
}

// The texts a reader reads as `text` (TextDigits::AsRead) that an equality lists: the text,
// its uniform spellings in each form of the digits, and for a figure its forms with up to
// four fractional zeros (its point "." or, in Persian and Arabic-Indic digits, either point).
QStringList digitSpellings(const QString &text)
{
    const QString latin = foldDigits(text);
    const auto figure = figureParts(latin);
    QStringList forms{latin};
    if (figure) {
        forms = {figure->second.isEmpty() ? figure->first : figure->first + u'.' + figure->second};
        for (QString fraction = figure->second + u'0'; fraction.size() <= 4; fraction += u'0')
            forms << figure->first + u'.' + fraction;
    }
    QStringList out{text};
    for (const QString &form : std::as_const(forms)) {
        for (const char16_t zero : kDigitZeros) {
            out << inDigits(form, zero, QChar(u'.'));
            if (figure && zero != u'0' && form.contains(u'.'))
                out << inDigits(form, zero, QChar(kArabicDecimalSeparator));
        }
    }
    out.removeDuplicates();
    return out;
}

// Every spelling of the texts with each yeh and kaf in either form, the first text itself
// first; none when there would be more than kMaxSpellings.
QStringList everySpelling(const QStringList &texts)
{
    QStringList spellings;
    for (const QString &text : texts) {
        QStringList own{text};
        for (qsizetype i = 0; i < text.size(); ++i) {
            const TwoForms *f = twoFormsOf(text.at(i));
            if (!f)
                continue;
            if (spellings.size() + own.size() * 2 > kMaxSpellings)
                return {};
            const QChar other(text.at(i) == QChar(f->arabic) ? f->persian : f->arabic);
            for (qsizetype s = 0, n = own.size(); s < n; ++s)
                own.append(QString(own.at(s)).replace(i, 1, other));
        }
        spellings += own;
        if (spellings.size() > kMaxSpellings)
            return {};
    }
    return spellings;
}

}  // namespace

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n);
}

bool hasTwoFormLetters(const QString &text)
{
    for (const QChar c : text) {
        if (twoFormsOf(c))
            return true;
    }
    return false;
}

QString foldLetters(const QString &text)
{
    if (!hasTwoFormLetters(text))
        return text;
    QString out = text;
    for (QChar &c : out) {
        if (const TwoForms *f = twoFormsOf(c))
            c = QChar(f->arabic);
    }
    return out;
}

bool sameLetters(const QString &a, const QString &b)
{
    return foldLetters(a).compare(foldLetters(b), Qt::CaseInsensitive) == 0;
}

QString foldDigits(const QString &text)
{
    // Most texts hold Latin digits or none: those are given back as they are, uncopied.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return digitOf(c) >= 0 && c.unicode() > u'9'; }))
        return text;
    QString out = text;
    for (QChar &c : out) {
        if (const int d = digitOf(c); d >= 0)
            c = QChar(char16_t(u'0' + d));
    }
    return out;
}

QString readTextKey(const QString &text)
{
    const QString read = foldDigits(foldLetters(withoutTrailingBlanks(text)).toCaseFolded());
    const auto figure = figureParts(read);
    if (!figure)
        return read;
    return figure->second.isEmpty() ? figure->first : figure->first + u'.' + figure->second;
}

bool readsAs(const QString &text, const QString &key)
{
    // A text of Latin lower-case letters, digits and signs without a blank or a point is its
    // own reading.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x80 || u == u' ' || u == u'.' || (u >= u'A' && u <= u'Z');
    });
    return plain ? text == key : readTextKey(text) == key;
}

TextCondition textCondition(const QString &expression, TextMatch match, const QString &typed, TextDigits digits)
{
    const QString like = QStringLiteral(" LIKE ? ESCAPE '!'");
    switch (match) {
    case TextMatch::Contains:
        return {expression + like, {QString(u'%' + literalPattern(typed, digits) + u'%')}};
    case TextMatch::StartsWith:
        return {expression + like, {QString(literalPattern(typed, digits) + u'%')}};
    case TextMatch::Equal:
    case TextMatch::NotEqual:
        break;
    }
    const bool equal = match == TextMatch::Equal;
    // Read as a reader reads it, a text is compared without its trailing blanks, as "=" is.
    const QStringList spellings = everySpelling(digits == TextDigits::AsRead && hasDigits(typed)
                                                    ? digitSpellings(withoutTrailingBlanks(typed))
                                                    : QStringList{typed});
    if (spellings.size() == 1)
        return {expression + (equal ? QStringLiteral(" = ?") : QStringLiteral(" <> ?")), {typed}};
    if (!spellings.isEmpty()) {
        QStringList markers(spellings.size(), QStringLiteral("?"));
        return {expression + (equal ? QStringLiteral(" IN (") : QStringLiteral(" NOT IN (")) + markers.join(u", ") + u')',
                QVariantList(spellings.cbegin(), spellings.cend())};
    }
    return {expression + (equal ? QString() : QStringLiteral(" NOT")) + like,
            {literalPattern(withoutTrailingBlanks(typed), digits)}};
}

QString foldLikePattern(const QString &pattern)
{
    QString out;
    out.reserve(pattern.size() + 8);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (const TwoForms *f = twoFormsOf(c)) {
            appendClass(out, *f);
            continue;
        }
        if (c != u'[') {
            out += c;
            continue;
        }
        const bool negated = i + 1 < pattern.size() && pattern.at(i + 1) == u'^';
        const qsizetype bodyStart = i + 1 + (negated ? 1 : 0);
        const qsizetype close = pattern.indexOf(u']', bodyStart);
        if (close < 0) {
            out += QStringLiteral("[[]");
            continue;
        }
        out += u'[';
        if (negated)
            out += u'^';
        out += foldedSetBody(pattern.mid(bodyStart, close - bodyStart));
        out += u']';
        i = close;
    }
    return out;
}

}  // namespace vemak::datalib
