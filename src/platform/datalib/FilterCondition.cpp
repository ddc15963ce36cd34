#include "platform/datalib/FilterCondition.h"

#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "platform/base/StoredDateRange.h"
#include "platform/base/TextCollation.h"
#include "platform/datalib/TextSearch.h"

#include <algorithm>
#include <cmath>

namespace vemak::datalib {

namespace {

const QString kVersion = QStringLiteral("vf1");

QString unreadable()
{
    return QStringLiteral("متن فيلتر خوانا نيست.");
}

struct OperatorInfo {
    FilterOperator op;
    const char16_t *token;
    const char16_t *caption;
};

constexpr OperatorInfo kOperators[] = {
    {FilterOperator::Equal, u"=", u"برابر"},
    {FilterOperator::NotEqual, u"<>", u"مخالف"},
    {FilterOperator::Less, u"<", u"كمتر از"},
    {FilterOperator::LessOrEqual, u"<=", u"كمتر يا برابر"},
    {FilterOperator::Greater, u">", u"بيشتر از"},
    {FilterOperator::GreaterOrEqual, u">=", u"بيشتر يا برابر"},
    {FilterOperator::Contains, u"contains", u"شامل"},
    {FilterOperator::StartsWith, u"starts", u"شروع با"},
    {FilterOperator::IsEmpty, u"empty", u"خالي"},
    {FilterOperator::IsNotEmpty, u"notempty", u"خالي نباشد"},
};

const OperatorInfo &info(FilterOperator op)
{
    for (const OperatorInfo &i : kOperators) {
        if (i.op == op)
            return i;
    }
    return kOperators[0];
}

// --- reading the text form

struct Token {
    enum Kind { Open, Close, Key, Value, Word } kind;
    QString text;
};

// Reads a bracketed or quoted token whose closing character is written twice inside it.
bool readDelimited(const QString &clip, qsizetype &i, QChar closing, QString &out)
{
    for (++i; i < clip.size(); ++i) {
        if (clip[i] != closing) {
            out += clip[i];
            continue;
        }
        if (i + 1 < clip.size() && clip[i + 1] == closing) {
            out += closing;
            ++i;
            continue;
        }
        ++i;
        return true;
    }
    return false;
}

QList<Token> tokenize(const QString &clip)
{
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < clip.size()) {
        const QChar c = clip[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'(' || c == u')') {
            tokens.append({c == u'(' ? Token::Open : Token::Close, QString(c)});
            ++i;
        } else if (c == u'[' || c == u'"') {
            Token t{c == u'[' ? Token::Key : Token::Value, QString()};
            if (!readDelimited(clip, i, c == u'[' ? QChar(u']') : QChar(u'"'), t.text))
                throw FilterError(unreadable());
            tokens.append(t);
        } else {
            QString word;
            while (i < clip.size() && !clip[i].isSpace() && clip[i] != u'(' && clip[i] != u')' && clip[i] != u'[' &&
                   clip[i] != u'"')
                word += clip[i++];
            tokens.append({Token::Word, word.toLower()});
        }
    }
    return tokens;
}

// --- composing

// The text of a number or date as typed, in Latin digits and without the blanks and
// direction marks a right-to-left editor leaves around it.
QString typedPlain(const QString &value)
{
    QString out = latinDigits(value);
    auto ignored = [](QChar c) {
        const char16_t u = c.unicode();
        return c.isSpace() || u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) ||
               (u >= 0x2066 && u <= 0x2069);
    };
    while (!out.isEmpty() && ignored(out.front()))
        out.remove(0, 1);
    while (!out.isEmpty() && ignored(out.back()))
        out.chop(1);
    return out;
}

QString sqlOperator(FilterOperator op)
{
    switch (op) {
    case FilterOperator::NotEqual: return QStringLiteral("<>");
    case FilterOperator::Less: return QStringLiteral("<");
    case FilterOperator::LessOrEqual: return QStringLiteral("<=");
    case FilterOperator::Greater: return QStringLiteral(">");
    case FilterOperator::GreaterOrEqual: return QStringLiteral(">=");
    default: return QStringLiteral("=");
    }
}

// One condition: its SQL, and the same test of a value read.
struct TermSql {
    QString sql;
    QVariantList params;
    std::function<bool(const QVariant &)> test;
    bool testDecides = false;  // the SQL holds for every row (ComposedFilter::rowTestDecides)
};

// A date in any of its written forms (shamsi::parseText), a month or day written with one
// digit too (1400/1/5). Read without a copy: a filter's kinds read every row of a statement.
std::optional<shamsi::Date> writtenDate(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    if (!t.contains(u'/'))
        return shamsi::parseText(t.toString());
    int part[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int at = 0;
    for (const QChar c : t) {
        if (c == u'/') {
            if (++at > 2)
                return std::nullopt;
        } else if (c < u'0' || c > u'9' || ++digits[at] > 4) {
            return std::nullopt;
        } else {
            part[at] = part[at] * 10 + (c.unicode() - u'0');
        }
    }
    if (at != 2 || (digits[0] != 2 && digits[0] != 4) || digits[1] < 1 || digits[1] > 2 || digits[2] < 1 || digits[2] > 2)
        return std::nullopt;
    const int year = digits[0] == 2 ? shamsi::yearFromTwoDigits(part[0]) : part[0];
    if (!shamsi::isValidDate(year, part[1], part[2]))
        return std::nullopt;
    return shamsi::Date{year, part[1], part[2]};
}

bool holds(FilterOperator op, std::partial_ordering order)
{
    switch (op) {
    case FilterOperator::Equal: return order == 0;
    case FilterOperator::NotEqual: return order != 0 && order != std::partial_ordering::unordered;
    case FilterOperator::Less: return order < 0;
    case FilterOperator::LessOrEqual: return order <= 0;
    case FilterOperator::Greater: return order > 0;
    default: return order >= 0;
    }
}

// A text as a reader compares it: yeh and kaf in one form, Latin letter case aside.
QString readerForm(const QString &text)
{
    return foldLetters(text).toCaseFolded();
}

// An order comparison with a date is a range with one open end, on the stored form as
// every date range is (StoredDateRange.h): "< 1400/01/05" holds for 1399/12/29 too.
TermSql dateOrderSql(const QString &e, FilterOperator op, const shamsi::Date &date)
{
    const int day = shamsi::dayNumber(date);
    std::optional<shamsi::Date> from;
    std::optional<shamsi::Date> to;
    switch (op) {
    case FilterOperator::Less: to = shamsi::fromDayNumber(day - 1); break;
    case FilterOperator::LessOrEqual: to = date; break;
    case FilterOperator::Greater: from = shamsi::fromDayNumber(day + 1); break;
    default: from = date; break;
    }
    const shamsi::StoredCondition c = shamsi::storedRangeCondition(e, from, to);
    return {c.sql, c.params, {}};
}

// A figure as a clerk types it or a text holds it: blanks and direction marks aside, digits of
// any form, "." or the Arabic decimal separator, and thousands separators ("," or "٬", one kind)
// between groups of three as the grid writes them; none for a text that is no such figure.
std::optional<Decimal> figureOf(const QString &text)
{
    // Most texts a statement returns are plain figures or plain words: read those without a copy.
    bool plainFigure = !text.isEmpty();
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-')) {
            plainFigure = false;
            break;
        }
    }
    if (plainFigure)
        return Decimal::parse(text);
    QString plain = typedPlain(text);
    for (const QChar separator : {QChar(u','), QChar(0x066C)}) {
        if (!plain.contains(separator))
            continue;
        const qsizetype point = plain.indexOf(u'.');
        const QString integer = point < 0 ? plain : plain.left(point);
        const QStringList groups = integer.split(separator);
        const QString first = groups.front().startsWith(u'-') || groups.front().startsWith(u'+') ? groups.front().mid(1)
                                                                                                 : groups.front();
        if (first.isEmpty() || first.size() > 3 || (point >= 0 && plain.indexOf(separator, point) >= 0))
            return std::nullopt;
        for (qsizetype g = 1; g < groups.size(); ++g) {
            if (groups[g].size() != 3)
                return std::nullopt;
        }
        plain = groups.join(QString()) + (point < 0 ? QString() : plain.mid(point));
    }
    if (plain.contains(u'e', Qt::CaseInsensitive))
        return std::nullopt;
    return Decimal::parse(plain);
}

// A text as a reader compares it in "contains" and "starts": yeh and kaf in one form, Latin
// letter case aside, digits of every form one digit.
QString readerContent(const QString &text)
{
    return foldDigits(readerForm(text));
}

// A condition on a column of a statement read whole: the row test reads each value as what
// it is. An order condition compares a figure with the figure typed and a date with the date
// typed (digits alone read as both, so that 14050701 finds 1405/07/01 and 050101 either), a
// text that is neither with a typed text that is neither, by the collation; a blank or a value
// of another kind than the typed one is kept by none. "=" and "<>" read a typed date in any of
// its forms, digits alone too, against a cell written with slashes by their days, as a list's
// SQL reads its dates written whole; any other cell is compared as a reader reads a text
// (readTextKey), so stored six or eight digits keep their text equality.
TermSql rowTermSql(const FilterTerm &term, int index, const FilterColumn &column, const QString &caption)
{
    const FilterOperator op = term.op;
    const QString plain = typedPlain(term.value);
    const std::optional<Decimal> figure = figureOf(plain);
    std::optional<shamsi::Date> date = writtenDate(plain);
    if (date && (date->year < 1350 || date->year > 1449))
        date.reset();
    const bool order = op != FilterOperator::Equal && op != FilterOperator::NotEqual && op != FilterOperator::Contains &&
                       op != FilterOperator::StartsWith;
    // Over rows that are all figures (or all dates) now, a value no row could hold is told.
    const auto allOf = [&column](FilterColumn::Kind kind) { return column.valuesAllOf && column.valuesAllOf(kind); };
    if (order && !figure && allOf(FilterColumn::Kind::Decimal))
        throw FilterError(QStringLiteral("«%1» براي «%2» عدد نيست.").arg(term.value, caption), index);
    if (order && !date && allOf(FilterColumn::Kind::Date))
        throw FilterError(
            QStringLiteral("«%1» براي «%2» تاريخ نيست؛ تاريخ را به شكل سال/ماه/روز وارد كنيد.").arg(term.value, caption), index);
    std::function<bool(const QVariant &)> test;
    switch (op) {
    case FilterOperator::Contains:
    case FilterOperator::StartsWith: {
        const QString typed = readerContent(term.value);
        const bool contains = op == FilterOperator::Contains;
        test = [typed, contains](const QVariant &v) {
            if (dbvalue::isNull(v))
                return false;
            const QString text = readerContent(dbvalue::toText(v));
            return contains ? text.contains(typed) : text.startsWith(typed);
        };
        break;
    }
    case FilterOperator::Equal:
    case FilterOperator::NotEqual: {
        const QString typed = readTextKey(term.value);
        const std::optional<int> day = date ? std::optional<int>(shamsi::dayNumber(*date)) : std::nullopt;
        const bool equal = op == FilterOperator::Equal;
        test = [typed, day, equal](const QVariant &v) {
            if (dbvalue::isNull(v))
                return false;
            const QString text = dbvalue::toText(v);
            if (day && text.contains(u'/')) {
                if (const std::optional<shamsi::Date> read = writtenDate(text))
                    return (shamsi::dayNumber(*read) == *day) == equal;
            }
            return readsAs(text, typed) == equal;
        };
        break;
    }
    default: {
        const std::optional<int> day = date ? std::optional<int>(shamsi::dayNumber(*date)) : std::nullopt;
        const QString typed = latinDigits(term.value);
        const bool typedText = !figure && !day;
        test = [op, figure, day, typed, typedText](const QVariant &v) {
            if (dbvalue::isNull(v))
                return false;
            if (v.metaType().id() != QMetaType::QString) {
                const std::optional<Decimal> value = dbvalue::toDecimal(v);
                return value && figure && holds(op, *value <=> *figure);
            }
            const QString text = v.toString();
            if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); }))
                return false;
            const std::optional<Decimal> value = figureOf(text);
            if (value && figure)
                return holds(op, *value <=> *figure);
            if (day) {
                if (const std::optional<shamsi::Date> read = writtenDate(text))
                    return holds(op, shamsi::dayNumber(*read) <=> *day);
            }
            return typedText && !value && !writtenDate(text) && holds(op, collation::compare(text, typed) <=> 0);
        };
        break;
    }
    }
    return {QStringLiteral("1 = 1"), {}, std::move(test), true};
}

TermSql termSql(const FilterTerm &term, int index, const FilterColumn &column)
{
    const QString &e = column.expression;
    const bool textual = column.kind == FilterColumn::Kind::Text || column.kind == FilterColumn::Kind::Date || column.byText ||
                         column.byRow;
    const auto empty = [textual](const QVariant &v) {
        return dbvalue::isNull(v) || (textual && withoutTrailingBlanks(dbvalue::toText(v)).isEmpty());
    };
    switch (term.op) {
    case FilterOperator::IsEmpty:
        if (column.byRow)
            return {QStringLiteral("1 = 1"), {}, empty, true};
        return {textual ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(e) : e + QStringLiteral(" IS NULL"), {}, empty};
    case FilterOperator::IsNotEmpty: {
        auto filled = [empty](const QVariant &v) { return !empty(v); };
        if (column.byRow)
            return {QStringLiteral("1 = 1"), {}, filled, true};
        return {textual ? QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(e) : e + QStringLiteral(" IS NOT NULL"), {}, filled};
    }
    default:
        break;
    }
    const QString caption = column.caption.isEmpty() ? column.key : column.caption;
    const bool textMatch = term.op == FilterOperator::Contains || term.op == FilterOperator::StartsWith;
    if (textMatch && column.kind != FilterColumn::Kind::Text && !column.byText && !column.byRow)
        throw FilterError(QStringLiteral("شرط «%1» براي «%2» قابل استفاده نيست.").arg(filterOperatorCaption(term.op), caption),
                          index);
    const QString plain = typedPlain(term.value);
    if (plain.isEmpty() && (column.kind != FilterColumn::Kind::Text || term.value.isEmpty()))
        throw FilterError(QStringLiteral("براي «%1» مقداري وارد نشده است.").arg(caption), index);
    if (column.byRow)
        return rowTermSql(term, index, column, caption);

    const QString compare = e + u' ' + sqlOperator(term.op) + QStringLiteral(" ?");
    const FilterOperator op = term.op;
    switch (textMatch ? FilterColumn::Kind::Text : column.kind) {
    case FilterColumn::Kind::Text: {
        std::optional<TextMatch> match;
        switch (term.op) {
        case FilterOperator::Equal: match = TextMatch::Equal; break;
        case FilterOperator::NotEqual: match = TextMatch::NotEqual; break;
        case FilterOperator::Contains: match = TextMatch::Contains; break;
        case FilterOperator::StartsWith: match = TextMatch::StartsWith; break;
        default: break;
        }
        if (!match) {
            // The program stores codes with Latin digits: a Persian keyboard's are read so.
            const QString typed = latinDigits(term.value);
            return {compare, {typed}, [op, typed](const QVariant &v) {
                        return !dbvalue::isNull(v) && holds(op, collation::compare(dbvalue::toText(v), typed) <=> 0);
                    }};
        }
        const TextCondition c = textCondition(e, *match, term.value, TextDigits::AsRead);
        if (*match == TextMatch::Contains || *match == TextMatch::StartsWith) {
            const QString typed = readerContent(term.value);
            return {c.sql, c.params, [contains = *match == TextMatch::Contains, typed](const QVariant &v) {
                        if (dbvalue::isNull(v))
                            return false;
                        const QString text = readerContent(dbvalue::toText(v));
                        return contains ? text.contains(typed) : text.startsWith(typed);
                    }};
        }
        const QString typed = readTextKey(term.value);
        const bool equal = *match == TextMatch::Equal;
        const auto test = [equal, typed](const QVariant &v) {
            return !dbvalue::isNull(v) && readsAs(dbvalue::toText(v), typed) == equal;
        };
        // An untyped column judged by rows that held no number (a filter kept only its empty
        // texts) may still hold numbers, which the embedded server never finds equal to a text.
        if (const std::optional<Decimal> number = column.byText ? figureOf(plain) : std::nullopt) {
            return {QStringLiteral("(%1 %2 %3 %4 ?)").arg(c.sql, equal ? u"OR"_qs : u"AND"_qs, e, equal ? u"="_qs : u"<>"_qs),
                    c.params + QVariantList{dbvalue::fromDecimal(*number)}, test};
        }
        return {c.sql, c.params, test};
    }
    case FilterColumn::Kind::Integer:
    case FilterColumn::Kind::Decimal: {
        const std::optional<Decimal> d = figureOf(plain);
        if (!d)
            throw FilterError(QStringLiteral("«%1» براي «%2» عدد نيست.").arg(term.value, caption), index);
        // An untyped column (byText) may hold texts beside its numbers: the embedded server puts
        // every text after every number, so an order condition leaves them out by name.
        const auto test = [op, typed = *d](const QVariant &v) {
            if (dbvalue::isNull(v))
                return false;
            const std::optional<Decimal> value = dbvalue::toDecimal(v);
            return value ? holds(op, *value <=> typed) : op == FilterOperator::NotEqual;
        };
        const QString sql = column.byText && op != FilterOperator::Equal && op != FilterOperator::NotEqual
                                ? QStringLiteral("(%1 <> '' AND %2)").arg(e, compare)
                                : compare;
        if (column.kind == FilterColumn::Kind::Decimal)
            return {sql, {dbvalue::fromDecimal(*d)}, test};
        if (!d->isInteger())
            throw FilterError(QStringLiteral("«%1» براي «%2» عدد صحيح نيست.").arg(term.value, caption), index);
        return {sql, {qint64(d->truncated())}, test};
    }
    case FilterColumn::Kind::Date: {
        const std::optional<shamsi::Date> date = writtenDate(plain);
        if (!date || date->year < 1350 || date->year > 1449)
            throw FilterError(
                QStringLiteral("«%1» براي «%2» تاريخ نيست؛ تاريخ را به شكل سال/ماه/روز وارد كنيد.").arg(term.value, caption),
                index);
        // A value read is a date in any of its written forms; a text that is none equals no
        // date and is in no range.
        const auto test = [op, day = shamsi::dayNumber(*date)](const QVariant &v) {
            if (dbvalue::isNull(v))
                return false;
            const std::optional<shamsi::Date> read = writtenDate(dbvalue::toText(v));
            return read ? holds(op, shamsi::dayNumber(*read) <=> day) : op == FilterOperator::NotEqual;
        };
        if (column.writtenDates) {
            // An empty text sorts before every date, and is none.
            const bool below = term.op == FilterOperator::Less || term.op == FilterOperator::LessOrEqual;
            return {below ? QStringLiteral("(%1 <> '' AND %2)").arg(e, compare) : compare,
                    {QStringLiteral("%1/%2/%3").arg(date->year).arg(date->month, 2, 10, QLatin1Char('0')).arg(date->day, 2, 10, QLatin1Char('0'))},
                    test};
        }
        if (term.op == FilterOperator::Equal || term.op == FilterOperator::NotEqual)
            return {compare, {shamsi::storedText(*date)}, test};
        TermSql range = dateOrderSql(e, term.op, *date);
        range.test = test;
        return range;
    }
    }
    return {compare, {term.value}, [](const QVariant &) { return false; }};
}

// The filter's row test from its conditions' tests, read as SQL reads the condition: "and"
// binds before "or", parentheses as written (already checked to match). A comparison with
// NULL is unknown in SQL and false here: with no "not", a row the condition keeps is the
// row this keeps.
class RowTestBuilder {
public:
    using Test = std::function<bool(const FilterRowValue &)>;
    RowTestBuilder(const QList<FilterTerm> &terms, QList<Test> tests) : m_tests(std::move(tests))
    {
        for (qsizetype t = 0; t < terms.size(); ++t) {
            if (t > 0)
                m_tokens.append(terms[t].join == FilterJoin::Or ? Or : And);
            m_tokens.append(QList<int>(terms[t].open, Open));
            m_tokens.append(int(t));
            m_tokens.append(QList<int>(terms[t].close, Close));
        }
    }
    Test build() { return m_tokens.isEmpty() ? Test() : anyOf(); }

private:
    enum Token { Open = -1, Close = -2, And = -3, Or = -4 };

    // A list of what `next` reads joined by `join`: true when any holds (Or) or all do (And).
    Test joined(Token join, Test (RowTestBuilder::*next)())
    {
        QList<Test> parts{(this->*next)()};
        while (m_at < m_tokens.size() && m_tokens[m_at] == join) {
            ++m_at;
            parts.append((this->*next)());
        }
        if (parts.size() == 1)
            return parts.front();
        if (join == Or)
            return [parts](const FilterRowValue &v) { return std::any_of(parts.begin(), parts.end(), [&](const Test &p) { return p(v); }); };
        return [parts](const FilterRowValue &v) { return std::all_of(parts.begin(), parts.end(), [&](const Test &p) { return p(v); }); };
    }
    Test anyOf() { return joined(Or, &RowTestBuilder::allOf); }
    Test allOf() { return joined(And, &RowTestBuilder::one); }
    Test one()
    {
        if (m_tokens[m_at] == Open) {
            ++m_at;
            Test inner = anyOf();
            ++m_at;  // its Close
            return inner;
        }
        return m_tests[m_tokens[m_at++]];
    }

    QList<Test> m_tests;
    QList<int> m_tokens;
    qsizetype m_at = 0;
};

}  // namespace

bool filterOperatorTakesValue(FilterOperator op)
{
    return op != FilterOperator::IsEmpty && op != FilterOperator::IsNotEmpty;
}

QList<FilterOperator> filterOperatorsFor(FilterColumn::Kind kind, bool byText)
{
    QList<FilterOperator> ops;
    for (const OperatorInfo &i : kOperators) {
        if ((i.op == FilterOperator::Contains || i.op == FilterOperator::StartsWith) && kind != FilterColumn::Kind::Text &&
            !byText)
            continue;
        ops.append(i.op);
    }
    return ops;
}

namespace {

// Whether every value not empty (NULL, or a text of blanks) is one `of` takes, the text's
// values given as texts: none when no value is, false at the first that is not.
std::optional<bool> everyValue(const std::function<QVariant(int row)> &value, int rows,
                               const std::function<bool(const QVariant &, const QString *text)> &of)
{
    bool any = false;
    for (int row = 0; row < rows; ++row) {
        const QVariant v = value(row);
        const bool isText = v.metaType().id() == QMetaType::QString;
        const QString text = isText ? v.toString() : QString();
        if (dbvalue::isNull(v) || (isText && text.trimmed().isEmpty()))
            continue;
        if (!of(v, isText ? &text : nullptr))
            return false;
        any = true;
    }
    return any ? std::optional(true) : std::nullopt;
}

}  // namespace

std::optional<FilterColumn::Kind> filterKindOfValues(const std::function<QVariant(int row)> &value, int rows)
{
    const std::optional<bool> numbers = everyValue(value, rows, [](const QVariant &v, const QString *text) {
        const DbType type = dbvalue::typeOf(v);
        return !text && (type == DbType::Int16 || type == DbType::Int32 || type == DbType::Int64 || type == DbType::Decimal ||
                         type == DbType::Double);
    });
    if (!numbers)
        return std::nullopt;
    return *numbers ? FilterColumn::Kind::Decimal : FilterColumn::Kind::Text;
}

bool filterValuesAllOf(FilterColumn::Kind kind, const std::function<QVariant(int row)> &value, int rows)
{
    return everyValue(value, rows, [kind](const QVariant &v, const QString *text) {
               if (kind == FilterColumn::Kind::Date)
                   return text && text->contains(u'/') && writtenDate(*text).has_value();
               return text ? figureOf(*text).has_value() : dbvalue::toDecimal(v).has_value();
           }).value_or(false);
}

bool filterValuesWrittenDates(const std::function<QVariant(int row)> &value, int rows)
{
    return everyValue(value, rows, [](const QVariant &, const QString *text) {
               return text && text->size() == 10 && text->at(4) == u'/' && text->at(7) == u'/' && writtenDate(*text);
           }).value_or(false);
}

QString filterOperatorToken(FilterOperator op)
{
    return QString::fromUtf16(info(op).token);
}

QString filterOperatorCaption(FilterOperator op)
{
    return QString::fromUtf16(info(op).caption);
}

QString latinDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
        else if (u == 0x066B)
            c = QChar(u'.');
    }
    return out;
}

Filter Filter::parse(const QString &clip)
{
    Filter filter;
    const QList<Token> tokens = tokenize(clip);
    if (tokens.isEmpty())
        return filter;
    if (tokens[0].kind != Token::Word || tokens[0].text != kVersion)
        throw FilterError(unreadable());
    qsizetype i = 1;
    auto at = [&](Token::Kind kind) { return i < tokens.size() && tokens[i].kind == kind; };
    while (i < tokens.size()) {
        FilterTerm term;
        if (!filter.terms.isEmpty()) {
            if (!at(Token::Word) || (tokens[i].text != u"and" && tokens[i].text != u"or"))
                throw FilterError(unreadable());
            term.join = tokens[i++].text == u"or" ? FilterJoin::Or : FilterJoin::And;
        }
        for (; at(Token::Open); ++i)
            ++term.open;
        if (!at(Token::Key))
            throw FilterError(unreadable());
        term.column = tokens[i++].text;
        if (!at(Token::Word))
            throw FilterError(unreadable());
        bool known = false;
        for (const OperatorInfo &o : kOperators) {
            if (tokens[i].text == QStringView(o.token)) {
                term.op = o.op;
                known = true;
            }
        }
        if (!known)
            throw FilterError(unreadable());
        ++i;
        if (filterOperatorTakesValue(term.op)) {
            if (!at(Token::Value))
                throw FilterError(unreadable());
            term.value = tokens[i++].text;
        }
        for (; at(Token::Close); ++i)
            ++term.close;
        filter.terms.append(term);
    }
    return filter;
}

QString Filter::print() const
{
    if (terms.isEmpty())
        return {};
    QString out = kVersion;
    for (qsizetype t = 0; t < terms.size(); ++t) {
        const FilterTerm &term = terms[t];
        out += u' ';
        if (t > 0)
            out += term.join == FilterJoin::Or ? QStringLiteral("or ") : QStringLiteral("and ");
        out += QString(term.open, u'(');
        out += u'[' + QString(term.column).replace(u']', QStringLiteral("]]")) + QStringLiteral("] ");
        out += filterOperatorToken(term.op);
        if (filterOperatorTakesValue(term.op))
            out += QStringLiteral(" \"") + QString(term.value).replace(u'"', QStringLiteral("\"\"")) + u'"';
        out += QString(term.close, u')');
    }
    return out;
}

QString filterColumnMissing(int term, const QString &name)
{
    const QString place = QString::number(term + 1);
    return name.isEmpty() ? QStringLiteral("ستون شرط %1 فيلتر در اين فهرست نيست.").arg(place)
                          : QStringLiteral("ستون شرط %1 فيلتر «%2» در اين فهرست نيست.").arg(place, name);
}

ComposedFilter Filter::compose(const QList<FilterColumn> &columns, const QString &name) const
{
    if (terms.size() > kMaxConditionComparisons)
        throw FilterError(
            QStringLiteral("فيلتر بيش از حد طولاني است: حداكثر %1 مقايسه پذيرفته مي شود.").arg(kMaxConditionComparisons),
            kMaxConditionComparisons);
    ComposedFilter composed;
    QList<RowTestBuilder::Test> tests;
    int depth = 0;
    for (qsizetype t = 0; t < terms.size(); ++t) {
        const FilterTerm &term = terms[t];
        const FilterColumn *column = nullptr;
        for (const FilterColumn &c : columns) {
            if (c.key.compare(term.column, Qt::CaseInsensitive) == 0) {
                column = &c;
                break;
            }
        }
        if (!column || column->expression.isEmpty())
            throw FilterError(filterColumnMissing(int(t), name), int(t));
        depth += term.open;
        if (depth > kMaxConditionParentheses)
            throw FilterError(
                QStringLiteral("پرانتزهاي فيلتر بيش از حد تو در تو است: حداكثر %1 پرانتز درون هم پذيرفته مي شود.")
                    .arg(kMaxConditionParentheses),
                int(t));
        if (term.open < 0 || term.close < 0 || (depth -= term.close) < 0)
            throw FilterError(QStringLiteral("پرانتزهاي باز و بسته فيلتر با هم جور نيستند."), int(t));
        const TermSql sql = termSql(term, int(t), *column);
        composed.rowTestDecides = composed.rowTestDecides || sql.testDecides;
        tests.append([key = column->key, test = sql.test](const FilterRowValue &value) { return test(value(key)); });
        if (t > 0)
            composed.condition += term.join == FilterJoin::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        composed.condition += QString(term.open, u'(') + sql.sql + QString(term.close, u')');
        composed.params += sql.params;
    }
    if (depth != 0)
        throw FilterError(QStringLiteral("پرانتزهاي باز و بسته فيلتر با هم جور نيستند."), int(terms.size()) - 1);
    composed.rowTest = RowTestBuilder(terms, tests).build();
    for (const FilterTerm &term : terms) {
        for (const FilterColumn &c : columns) {
            if (c.key.compare(term.column, Qt::CaseInsensitive) == 0) {
                composed.columns.append(c);
                break;
            }
        }
    }
    return composed;
}

double leadingNumber(const QString &text)
{
    const QString t = latinDigits(text);
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    while (i < t.size() && t.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        ++i;
    const qsizetype digitsFrom = i;
    while (i < t.size() && digit(t.at(i)))
        ++i;
    if (i < t.size() && t.at(i) == u'.') {
        ++i;
        while (i < t.size() && digit(t.at(i)))
            ++i;
    }
    if (i == digitsFrom || (i == digitsFrom + 1 && t.at(digitsFrom) == u'.'))
        return 0;
    bool ok = false;
    const double value = t.mid(start, i - start).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

}  // namespace vemak::datalib
