#pragma once
// The stored procedures of the embedded server. On a real server they are the
// customer's own objects; here each is a C++ function registered by name (letter case
// ignored) with its typed parameters, running on the caller's session so that temporary
// tables and transactions are shared with the caller's other statements.

#include "platform/base/ResultSet.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace vemak::server {

class Session;

struct ProcParam {
    QString name;  // with '@', as the server declares it
    DbType type = DbType::Null;
    ParamDirection direction = ParamDirection::In;
    int length = 0;     // text: the most characters a value may have; 0 for no limit
    int precision = 0;  // decimal: digits in all; 0 for no limit
    int scale = 0;      // decimal: digits after the point, counted only with a precision
};

// A T-SQL type as the server declares it: "varchar(20)" is text of at most 20 characters,
// "decimal(18,3)" a decimal of 18 digits with 3 after the point, "smallint" Int16. "(max)"
// and a text type without a length set no limit; an unknown type is DbType::Null.
struct DeclaredType {
    DbType type = DbType::Null;
    int length = 0;
    int precision = 0;
    int scale = 0;
};
DeclaredType parseDeclaredType(const QString &declaration);
// A parameter with its T-SQL type: declaredParam("@KalaCode", "varchar(20)").
ProcParam declaredParam(const QString &name, const QString &declaration, ParamDirection direction = ParamDirection::In);

class ProcContext;

// Whether a procedure may write, which decides how a call that is not already inside a
// transaction begins its own:
//  - Writes: the call takes the write lock of every database of the folder before its first
//    statement (BEGIN IMMEDIATE), so while another program writes it waits for the lock
//    (up to the session's busy timeout) instead of failing at once when its first read
//    would have to turn into a write;
//  - ReadsOnly: the call takes no lock and waits for no writer, nor makes another program's
//    writer wait. It may write the session's own "#" tables (the connection's temporary
//    store, which no other connection sees), as a report does that fills one and selects
//    from it; a write to any table of the folder in it, its statements or the procedures it
//    calls, fails loudly naming the procedure and the table, and nothing of the call stays.
// Writes is the default: a procedure that nobody marked can at worst wait for a writer
// it need not have waited for, never lose a write. A procedure that writes no table of the
// folder is registered ReadsOnly, so that a long report never holds up another clerk's save.
enum class ProcAccess { Writes, ReadsOnly };

struct Procedure {
    QString name;
    QString database;  // the database that owns it on the server ("Vemak", "Common", ...)
    QVector<ProcParam> params;
    std::function<int(ProcContext &)> body;  // returns the procedure's return code
    ProcAccess access = ProcAccess::Writes;
};

// An argument in the type of its parameter, as a call hands it to the body. NULL stays
// NULL and an empty or blank text is NULL for a number; a value that does not convert
// (a text that is no number, a fraction in a text for an integer), does not fit (an
// integer out of its type's range, more digits than a declared decimal holds) or is longer
// than the declared length throws DbError in Persian naming the parameter and the procedure.
QVariant argumentValue(const Procedure &procedure, const ProcParam &param, const QVariant &value);

// What a procedure body sees: its arguments (in the declared types, see argumentValue), its
// outputs, the result sets it returns, and the caller's session for its statements.
class ProcContext {
public:
    ProcContext(Session &session, const Procedure &procedure, QVector<QVariant> &values, QList<ResultSet> *results);

    Session &session() { return m_session; }
    const Procedure &procedure() const { return m_procedure; }
    // The site fraction of the caller's connection (0.101); zero when it was given none.
    Decimal site() const;

    const QVariant &arg(int index) const;
    bool isNull(int index) const;
    QString text(int index) const;  // NULL gives an empty text
    std::optional<Decimal> decimal(int index) const;
    qint64 integer(int index, qint64 fallback = 0) const;
    void setOut(int index, const QVariant &value);

    void addResult(ResultSet rows);

    // Statements of the body, in T-SQL, on the caller's session.
    ResultSet query(const QString &tsql, const QVariantList &params = {});
    QVariant scalar(const QString &tsql, const QVariantList &params = {});
    qint64 exec(const QString &tsql, const QVariantList &params = {});

    // Whether the caller made the session table `table` ("#T"), which the body takes as "none"
    // when it did not (or dropped it). One a reopening of the session dropped is no "none":
    // the call is refused in Persian (Session::droppedTableError, `remedy` saying what to do).
    bool callerTableExists(const QString &table, const QString &remedy = {});

private:
    Session &m_session;
    const Procedure &m_procedure;
    QVector<QVariant> &m_values;
    QList<ResultSet> *m_results;
};

// Registers (or replaces) a procedure for every session.
void registerProcedure(Procedure procedure);
// nullptr when no procedure has that name.
const Procedure *findProcedure(const QString &name);

// A statement the server refused for a constraint (a foreign key, a unique index, a check,
// a NOT NULL): a provider gives the message the caller sees in place of SQLite's, or an
// empty text to leave it to the next provider (SQLite's own when none answers). It gets the
// connection, the failed statement with its values still bound (it may reset it and step it
// again inside a savepoint of its own that it rolls back), SQLite's extended result code
// and its message. Providers are asked in the order they were registered.
using ConstraintMessage = std::function<QString(sqlite3 *db, sqlite3_stmt *stmt, int code, const QString &message)>;
void registerConstraintMessage(ConstraintMessage provider);
// The first provider's answer; empty when none answers.
QString constraintMessage(sqlite3 *db, sqlite3_stmt *stmt, int code, const QString &message);

}  // namespace vemak::server
