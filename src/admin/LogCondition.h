#pragma once
// What the audit-log viewer takes from its text boxes, read safely: the typed condition of
// the log view and of "Delete All", the row limit, and the refresh interval.
//
// The condition. The administrator types SQL-like text (" 1= 1 ", " aLogs.UserID =  7",
// "WHERE Status = 4"); it is read into a condition over the columns of aLogs, never passed
// on as typed:
//
//   condition  := [ "WHERE" ] [ or ]                 (nothing: no condition)
//   or         := and { "OR" and }
//   and        := not { "AND" not }
//   not        := "NOT" not | "(" or ")" | predicate
//   predicate  := operand ( compare operand | [ "NOT" ] "LIKE" operand | "IS" [ "NOT" ] "NULL" )
//   compare    := "=" | "<>" | "!=" | "<" | "<=" | ">" | ">="
//   operand    := column | number | text
//   column     := [ "aLogs" "." ] name | "[" name "]" forms of the same   (a column of aLogs)
//   number     := [ "-" ] digits [ "." digits ]
//   text       := [ "N" ] "'" characters, "'" written twice "'"
//
// Words in any letter case. The composed condition names every column as aLogs.<column>,
// writes numbers in their plain form and binds every text as a "?" parameter, so it can
// only compare the log's own columns: a second statement, a sub-query, a function, a
// comment or an unknown name is refused with LogConditionError (a Persian message).
// A text compared with a column by = or <>, and a LIKE pattern, take either form of yeh
// and kaf for both (platform/datalib/TextSearch.h): such a comparison lists the text's
// spellings (IN), and a pattern's letters become classes of both forms.
// So is a text nested more than 16 parentheses deep or holding more than 200 comparisons:
// the server could not read it. The reading recurses only into parentheses; runs of NOT
// and chains of AND and OR are read by loops (NOT NOT x is written x).
//
// The row limit: the leading number of the text as the older text boxes read it (blanks
// first, a sign, digits, a fraction), taken as a whole number from 0 up, "Top <n>".
// The refresh interval: the leading number of seconds, in whole milliseconds when that is
// at least one, else 5,000; at most one day.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <stdexcept>

namespace vemak::admin {

class LogConditionError : public std::runtime_error {
public:
    explicit LogConditionError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

struct LogCondition {
    QString condition;  // empty: no condition
    QVariantList params;
};

// The columns of aLogs the condition may name.
const QStringList &logColumns();

// Throws LogConditionError.
LogCondition parseLogCondition(const QString &text);

// The leading number of a text (Persian digits read as Latin ones); 0 without one.
double leadingNumber(const QString &text);
// "Top <n>" for the row-limit box.
QString rowLimitOf(const QString &text);
// The refresh interval in milliseconds for the seconds box.
int refreshIntervalOf(const QString &text);

}  // namespace vemak::admin
