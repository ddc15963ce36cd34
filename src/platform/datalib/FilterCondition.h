#pragma once
// A user's filter over a data view's columns, apart from any widget: a list of conditions
// (column, operator, value) joined by "and" / "or", each with opening parentheses before it
// and closing ones after it. The filter editor, the saved filters and the audit-log viewer
// share it.
//
// The text form (the filter control's FilterClip, stored as it is in saved filters):
//
//   clip      := ""                                  (no filter)
//              | "vf1" { " " condition { " " join " " condition } }
//   condition := "("* key " " operator [ " " value ] ")"*
//   key       := "[" column key, "]" written twice "]"
//   value     := '"' the value as typed, '"' written twice '"'
//   operator  := "=" | "<>" | "<" | "<=" | ">" | ">=" | "contains" | "starts" | "empty" | "notempty"
//   join      := "and" | "or"
//
//   e.g.  vf1 ([ItemCode] = "A1" or [Qty] >= "5") and [Date1_Text] empty
//
// "vf1" names the version of the form; a text that starts otherwise is not a clip. Words
// are read in any letter case and blanks between tokens are free; print() writes the form
// above, so print(parse(x)) gives x back for every text print() made. A value is kept as
// the user typed it (Persian digits, yy/mm/dd dates): the clip holds no SQL, and reading it
// back restores the editor as it was. "empty" and "notempty" take no value, the others one.
//
// Composing: every key must be one of the view's filter columns (letter case free); one
// that is not is told by its condition's place and the saved filter's name, not by the key,
// a name the user never saw (a filter saved in another kind of the window names its
// columns). The SQL compared is the column's expression, never text from the clip, and
// every value is a bound parameter ("?"), so a filter can only narrow the rows. Values are
// checked by the column's kind:
//   Text     compared as a reader reads it in =, <>, "contains" and "starts": the two forms
//            of yeh and kaf one letter, digits of every form one digit, a figure's fraction
//            without its trailing zeros (TextSearch.h, TextDigits::AsRead: "contains" and
//            "starts" through LIKE with the typed %, _ and [ literal); only text columns and
//            those whose kind their values gave take those two. An order condition compares
//            the text typed, its digits read as Latin ones.
//   Integer  a whole number, Decimal an exact decimal (vemak::Decimal, never a double);
//            Persian or Arabic-Indic digits, the Arabic decimal separator and thousands
//            separators between groups of three («,» or «٬», as the grid writes them) are read.
//   Date     yy/mm/dd, yyyy/mm/dd, yymmdd or yyyymmdd (years 1350 to 1449), compared in the
//            stored yymmdd form; an order comparison is a range with one open end, made
//            as every date range on a stored column is (platform/base/StoredDateRange.h),
//            so that "< 1400/01/05" holds for 1399/12/29 (stored 991229) and an index on
//            the column serves it.
// A text or untyped column of a statement read whole (FilterColumn::byRow) is compared by the
// row test alone, its condition holding for every row: the embedded server has no conversion
// that cannot fail on a text holding no figure, and neither server orders dates written with
// one-digit months. The row test reads each value as what it is: an order condition keeps a
// figure against the figure typed, a date against the date typed, a text that is neither
// against a text typed; a dash or a blank is kept by none. "=" and "<>" read a typed date (digits
// alone too) against a value written with slashes by their days, any other value as a text, as a
// list's SQL compares its dates written whole. A list composed in SQL (paged, never read whole)
// reads two kinds from its first page (FilterColumn::byText): numbers of an untyped column,
// compared in SQL as figures with every text operator kept, and texts that are all Shamsi dates
// written whole (FilterColumn::writtenDates), compared in SQL as texts with the typed date
// written so, since they order as their days do.
// "empty" holds for NULL and, for text and dates, for the empty text; "notempty" for the
// rest. Parentheses nest at most 16 deep, and a filter holds at most 200 conditions. A
// failing check throws FilterError with a message for the user (Persian).
//
// The same filter also comes as a test of one row read (ComposedFilter::rowTest), for the
// rows of a statement sent as the screen set it (its own SELECT, a procedure's call): it keeps
// the rows the condition keeps on the embedded server, a comparison with NULL holding for none. Text is
// read as that server's collation compares it (platform/base/TextCollation.h): blanks only
// are empty, trailing blanks and letter case do not count, and the order operators follow
// the collation's order; the two forms of yeh and kaf are one letter in =, <>, "contains"
// and "starts", as in the condition, and apart in order. A customer's SQL Server orders
// Persian letters by its own collation, which this does not follow.

#include "platform/datalib/DataViewEngine.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <stdexcept>

namespace vemak::datalib {

// The bounds of a condition a user types or builds, here and in the audit-log viewer's
// typed condition: SQLite's parser gives up, with a message in English, on about 30
// parentheses nested inside conditions and on an OR chain of about a thousand comparisons
// ("Expression tree is too large"). Nobody writes either; a pasted or saved text that
// does gets a Persian message instead.
inline constexpr int kMaxConditionParentheses = 16;
inline constexpr int kMaxConditionComparisons = 200;

enum class FilterOperator {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Contains,
    StartsWith,
    IsEmpty,
    IsNotEmpty,
};

enum class FilterJoin { And, Or };

struct FilterTerm {
    FilterJoin join = FilterJoin::And;  // to the condition before; the first one's is not used
    int open = 0;                       // "(" before the condition
    QString column;                     // the filter column's key
    FilterOperator op = FilterOperator::Equal;
    QString value;                      // as typed; empty for IsEmpty and IsNotEmpty
    int close = 0;                      // ")" after it
    friend bool operator==(const FilterTerm &, const FilterTerm &) = default;
};

// A check that failed; the message is for the user. term: the condition at fault (from 0),
// -1 for the text as a whole.
class FilterError : public std::runtime_error {
public:
    explicit FilterError(const QString &message, int term = -1)
        : std::runtime_error(message.toStdString()), m_message(message), m_term(term) {}
    const QString &message() const { return m_message; }
    int term() const { return m_term; }

private:
    QString m_message;
    int m_term;
};

struct ComposedFilter {
    QString condition;  // empty: no filter
    QVariantList params;
    FilterRowTest rowTest;  // the same filter over a row read; true for every row when empty
    // An order or equality condition names a column whose kind its values gave (byText): the
    // condition holds it for every row and only the row test compares it.
    bool rowTestDecides = false;
    // Each condition's column as the filter named it (its key and the caption the list showed
    // it by), in the conditions' order: a later run that lacks it or shows it under another
    // caption is told (DataViewEngine::setFilter).
    QList<FilterColumn> columns;
};

class Filter {
public:
    QList<FilterTerm> terms;

    bool isEmpty() const { return terms.isEmpty(); }
    // Throws FilterError (the "not readable" message) for a text not in the form above.
    static Filter parse(const QString &clip);
    QString print() const;
    // The condition and its values over the view's columns; throws FilterError. name: the
    // saved filter the clip came from, empty for one typed or built.
    ComposedFilter compose(const QList<FilterColumn> &columns, const QString &name = QString()) const;

    friend bool operator==(const Filter &, const Filter &) = default;
};

// Whether the operator compares against a value.
bool filterOperatorTakesValue(FilterOperator op);
// The words for a condition (from 0) whose column the list does not have, by its place and the
// saved filter's name (empty for a clip typed or built), never by the key.
QString filterColumnMissing(int term, const QString &name = QString());
// The operators a column of the kind offers, in the editor's order; a column whose kind its
// values gave (byText) offers «شامل» and «شروع با» too.
QList<FilterOperator> filterOperatorsFor(FilterColumn::Kind kind, bool byText = false);
// The kind the values of an untyped column of a list show: Decimal when every value not empty
// is a number (a text, even of digits, makes it Text), none when no value is read.
std::optional<FilterColumn::Kind> filterKindOfValues(const std::function<QVariant(int row)> &value, int rows);
// Whether every value not empty is of the kind, and one is: Decimal a figure (a number, or a
// text holding one), Date a text of a Shamsi date written with slashes. Stops at the first
// value that is not.
bool filterValuesAllOf(FilterColumn::Kind kind, const std::function<QVariant(int row)> &value, int rows);
// Whether every value not empty is a text of a Shamsi date written whole (1405/07/01), and one
// is: such texts order as their days do (FilterColumn::writtenDates).
bool filterValuesWrittenDates(const std::function<QVariant(int row)> &value, int rows);
// The operator's word in the text form, and its caption in the editor.
QString filterOperatorToken(FilterOperator op);
QString filterOperatorCaption(FilterOperator op);

// Latin digits for Persian and Arabic-Indic ones, "." for the Arabic decimal separator.
QString latinDigits(const QString &text);
// The number a text begins with, as typed quantities are read: blanks, a sign, digits (Persian
// and Arabic-Indic ones too) and one decimal point; 0 when the text begins with none.
double leadingNumber(const QString &text);

}  // namespace vemak::datalib
