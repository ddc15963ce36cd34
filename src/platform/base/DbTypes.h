#pragma once
// Values that cross the database boundary: the types a parameter or column can have,
// the error that a failed statement raises, and the helpers that move a QVariant between
// the client's types (Decimal for every DECIMAL) and the back ends' storage types.

#include "platform/base/Decimal.h"

#include <QString>
#include <QVariant>
#include <stdexcept>

namespace vemak {

enum class DbType {
    Null,      // unknown or untyped
    Bool,      // bit
    Int16,     // smallint
    Int32,     // int
    Int64,     // bigint
    Decimal,   // decimal/numeric/money: always vemak::Decimal in the client
    Double,    // float/real
    Text,      // char/varchar/nchar/nvarchar/text
    DateTime,  // datetime/smalldatetime
    Binary,    // image/varbinary
};

enum class ParamDirection { In, Out, InOut };

// One argument of a procedure call, by position. Out and InOut arguments receive the
// procedure's value in `value` after the call.
struct ProcArg {
    DbType type = DbType::Null;
    ParamDirection direction = ParamDirection::In;
    QVariant value;
};

QString dbTypeName(DbType type);
// The type a declared type names, as a schema, a catalogue or SQLite's declared type of a
// result column writes it ("decimal(18,3)", "DECIMAL_REAL(18,3)", "nvarchar(10)", "INTEGER");
// Null for no name (a result column that is an expression) and for a name it does not know.
DbType declaredDbType(const char *declaredType);

// An error of the database or of the server's procedures, with the server's own message.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, int code = 0, const QString &sqlState = {});
    const QString &message() const { return m_message; }
    int code() const { return m_code; }
    const QString &sqlState() const { return m_sqlState; }

private:
    QString m_message;
    int m_code = 0;
    QString m_sqlState;
};

// The code of the embedded server's answer to a statement on a session's temporary table
// that a reopening of the session dropped (a file of the folder mended meanwhile): the
// preview or report that made it must be made again. SQLite's own "no such table" (1) in
// its low byte, as SQLite's extended codes keep theirs.
inline constexpr int kDbSessionTableGone = 1 | (0xE0 << 8);

namespace dbvalue {

bool isNull(const QVariant &v);
// A QVariant holding vemak::Decimal.
QVariant fromDecimal(const Decimal &d);
// Reads any numeric or numeric-text value as a Decimal; nullopt for NULL or non-numbers.
std::optional<Decimal> toDecimal(const QVariant &v);
// Converts a value to the client form of a type (Decimal for DbType::Decimal, qint64 for
// the integers, QString for text). NULL stays NULL; an impossible conversion gives NULL.
QVariant coerce(const QVariant &v, DbType type);
// The type a QVariant naturally binds as.
DbType typeOf(const QVariant &v);
// The type a value of this meta type binds as, also for a typed null (QVariant(QMetaType)).
DbType typeOfMeta(QMetaType type);
// Text form as the grid and the audit log show it (Decimal without float noise).
QString toText(const QVariant &v);
// Two values as a key or a state compares them: numbers by value (38.1 is 38.100), anything
// else by its text, NULL only with NULL.
bool sameValue(const QVariant &a, const QVariant &b);

}  // namespace dbvalue

}  // namespace vemak
