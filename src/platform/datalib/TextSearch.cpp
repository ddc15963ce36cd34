#include "platform/datalib/TextSearch.h"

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

void appendClass(QString &out, const TwoForms &f)
{
    out += u'[';
    out += QChar(f.arabic);
    out += QChar(f.persian);
    out += u']';
}

QString literalPattern(const QString &typed)
{
    QString out;
    out.reserve(typed.size() + 8);
    for (const QChar c : typed) {
        if (const TwoForms *f = twoFormsOf(c)) {
            appendClass(out, *f);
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

// Every spelling of the text with each yeh and kaf in either form, the text itself first;
// none when there would be more than kMaxSpellings.
QStringList everySpelling(const QString &text)
{
    QStringList spellings{text};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const TwoForms *f = twoFormsOf(text.at(i));
        if (!f)
            continue;
        if (spellings.size() * 2 > kMaxSpellings)
            return {};
        const QChar other(text.at(i) == QChar(f->arabic) ? f->persian : f->arabic);
        for (qsizetype s = 0, n = spellings.size(); s < n; ++s)
            spellings.append(QString(spellings.at(s)).replace(i, 1, other));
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

TextCondition textCondition(const QString &expression, TextMatch match, const QString &typed)
{
    const QString like = QStringLiteral(" LIKE ? ESCAPE '!'");
    switch (match) {
    case TextMatch::Contains:
        return {expression + like, {QString(u'%' + literalPattern(typed) + u'%')}};
    case TextMatch::StartsWith:
        return {expression + like, {QString(literalPattern(typed) + u'%')}};
    case TextMatch::Equal:
    case TextMatch::NotEqual:
        break;
    }
    const bool equal = match == TextMatch::Equal;
    const QStringList spellings = everySpelling(typed);
    if (spellings.size() == 1)
        return {expression + (equal ? QStringLiteral(" = ?") : QStringLiteral(" <> ?")), {typed}};
    if (!spellings.isEmpty()) {
        QStringList markers(spellings.size(), QStringLiteral("?"));
        return {expression + (equal ? QStringLiteral(" IN (") : QStringLiteral(" NOT IN (")) + markers.join(u", ") + u')',
                QVariantList(spellings.cbegin(), spellings.cend())};
    }
    return {expression + (equal ? QString() : QStringLiteral(" NOT")) + like,
            {literalPattern(withoutTrailingBlanks(typed))}};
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
