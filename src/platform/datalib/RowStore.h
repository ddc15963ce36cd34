#pragma once
// Stores the rows of a data view. Each value is first checked against its column's declared
// type (SQLite enforces neither type nor length, and a SQL Server procedure parameter cuts a
// long text silently), then the row is written in one transaction: with the library's own
// INSERT, UPDATE or DELETE (every value a bound parameter), or with the named procedure the
// screen set. What ran is kept for the view's AfterSPExecute.
//
// The contract a customer's insert, update and delete procedures follow, and the checks with
// their messages, are written for the database people in docs/dataview-storing.md.
//
// Many clerks work on one database, so an edited row is stored over what the screen read,
// never blindly: given the row as read, an update writes only the columns whose value differs
// from it, and only where each of them still holds the value read; a delete removes the row
// only where the values shown are still stored. Otherwise nothing is written and
// StaleRowError says so. Both are checked inside the write's transaction (the embedded server
// takes its write lock at the start; on SQL Server the statement's own conditions hold it),
// as is a view's state guard (RowStateGuard).
//
// Invariants:
//  - Nothing is half-stored: on any error the transaction is rolled back before the DbError
//    (with the server's own message) reaches the caller.
//  - Names (tables, columns) come from the schema and the screen's configuration and go into
//    the text in brackets; values never do.

#include "platform/base/DbTypes.h"
#include "platform/datalib/LookupResolver.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace vemak::datalib {

class Connection;

// The numbers the view hands to AfterSPExecute as aSPKind.
enum class StoreKind { None = 0, Insert = 1, Update = 2, Delete = 3 };

struct ColumnValue {
    QString column;
    QVariant value;
    // The value must be a stored Shamsi date (yymmdd) or nothing: a date field's column.
    bool shamsiDate = false;

    friend bool operator==(const ColumnValue &, const ColumnValue &) = default;
};
using RowValues = QList<ColumnValue>;

class Recordset;
// Every row of a read, each column by its name: the rows a write that takes them with it is
// later held to (RowStore::holdRows).
QList<RowValues> rowValuesOf(const Recordset &rows);

struct ValueProblem {
    enum class Kind {
        NotANumber,     // text that is not a number in a number column
        TooManyDigits,  // beyond the column's precision or scale, or outside an integer type's range
        TooLong,        // more characters than the column's length
        Required,       // no value for a NOT NULL column
        NotADate,       // a date column's value that is not a stored Shamsi date
    };
    QString column;  // as the schema spells it
    Kind kind = Kind::NotANumber;
    QString detail;     // in English, for logs and tests
    int maxLength = 0;  // TooLong: the column's length in characters
};

// The Persian message shown for a problem; `caption` is the field's caption (the column's
// name when empty).
QString valueProblemMessage(const ValueProblem &problem, const QString &caption);
// A required column no field of the window lets the user fill: the window's own fault, told
// without the column's name (which goes to the program's log with `where`, the window or view).
QString windowLeftEmptyMessage(const QString &where, const QString &table, const QString &column);

struct CheckedRow {
    // The values to bind, in the order given: numbers as qint64 (bit 0/1) or Decimal (float
    // and real as double), text as typed, an empty text as NULL.
    RowValues values;
    QList<ValueProblem> problems;

    bool ok() const { return problems.isEmpty(); }
};

// Raised by a store whose values the check refuses (when the caller did not check first):
// nothing was sent. The message lists every problem, the column names standing as captions;
// an empty required column, which no window's field names here, is the caller's fault.
class RowCheckError : public DbError {
public:
    explicit RowCheckError(QList<ValueProblem> problems);
    const QList<ValueProblem> &problems() const { return m_problems; }

private:
    QList<ValueProblem> m_problems;
};

// An update or delete that found no row with its key: another user removed it meanwhile.
class RowMissingError : public DbError {
public:
    RowMissingError();
};

// An update or delete that found its row changed by another session since the screen read
// it: nothing was written.
class StaleRowError : public DbError {
public:
    StaleRowError();

protected:
    // A refusal read again as this one is, told in words of its own.
    explicit StaleRowError(const QString &message) : DbError(message) {}
};

// An update or delete that the stored state of its row does not allow (RowStateGuard): the
// row reached that state after the screen read it, or was shown in it. Nothing was written.
class StateRefusedError : public DbError {
public:
    explicit StateRefusedError(const QString &message) : DbError(message) {}
};

// A set of a state column's values: those listed, or every value but those listed.
struct StateSet {
    QVariantList states;
    bool except = true;  // the default, "every value but none", allows every state

    static StateSet only(QVariantList states) { return StateSet{std::move(states), false}; }
    static StateSet allBut(QVariantList states) { return StateSet{std::move(states), true}; }
    // Numbers compared as numbers, NULL only with NULL.
    bool contains(const QVariant &state) const;
};

// What a view with states declares: its state column, the states in which a stored row may be
// edited or deleted, and, for later states, the columns that may still change there. The
// store reads the stored state inside the write's transaction and refuses with `message`
// (kStateChangedMessage when empty) what the stored state does not allow.
struct RowStateGuard {
    struct LaterEdit {
        StateSet states;
        QStringList columns;
    };
    QString column;  // empty: no guard
    StateSet edit;
    StateSet remove;
    QList<LaterEdit> laterEdits;
    QString message;

    // The usual guard: the same states allow an edit and a delete, no column later.
    static RowStateGuard editAndDeleteIn(const QString &column, StateSet states, const QString &message)
    {
        return RowStateGuard{column, states, states, {}, message};
    }

    bool active() const { return !column.isEmpty(); }
    // Whether a row stored in `state` may take changes to `columns` (every column when empty).
    bool allowsEdit(const QVariant &state, const QStringList &columns = {}) const;
    bool allowsDelete(const QVariant &state) const;
    QString refusal() const;
};

extern const QString kStateChangedMessage;
extern const QString kStaleRowMessage;

// What the last successful store ran: the view's AfterSPExecute(aSPKind, aCommand).
struct StoreCommand {
    StoreKind kind = StoreKind::None;
    QString procedure;        // empty for the library's own statement
    QString statement;        // the statement as sent, or the call written as "EXEC name @p = ?, ..."
    QVariantList parameters;  // the values bound, in order
};

// What a store hook is handed (RowStore::setStoreHook): the kind of store, the key as stored,
// the values written (checked and converted; the key alone for a delete) and the row as it
// stood before this save, read in the same transaction before the write (empty for a new row).
struct StoreHookCall {
    StoreKind kind = StoreKind::None;
    QVariant key;
    RowValues written;
    RowValues before;

    // A column's value written or stored before (letter case free); null when not there.
    QVariant writtenValue(const QString &column) const;
    QVariant beforeValue(const QString &column) const;
};
using StoreHook = std::function<void(const StoreHookCall &)>;

class RowStore {
public:
    // The resolver gives the schema of the resolver's connection; it must outlive the store.
    explicit RowStore(LookupResolver &resolver);

    Connection &connection() const;

    // The columns of `table`; ConfigurationError naming the table when it does not exist.
    QList<ColumnSchema> columnSchema(const QString &table);
    // Whether the connection's key trigger gives `keyColumn` of a new row of `table` its
    // serial (a single DECIMAL primary key, the trigger on; on the embedded server only
    // tables of the session's own database have the trigger).
    bool keyIsSerial(const QString &table, const QString &keyColumn);

    // Checks the values about to be stored and converts them for binding. A value marked as a
    // Shamsi date must be one (yymmdd of a day in the calendar) or nothing. On a new row every
    // NOT NULL column without a default must have a value (except a serial key); on an edited
    // row every NOT NULL column written, also through an update procedure. Through an insert
    // procedure nothing is required: it may fill columns itself. A column the table lacks is
    // a ConfigurationError.
    CheckedRow check(const QString &table, const QString &keyColumn, const RowValues &values, bool isNew,
                     bool byProcedure = false);

    // Stores a new row and returns its key as stored (after the key trigger or the
    // procedure); a NULL when `keyColumn` is empty. The key goes as given; a serial key not
    // given goes as 0 (the next serial of the connection's site).
    QVariant insert(const QString &table, const QString &keyColumn, const RowValues &values,
                    const QString &procedure = {});
    // Stores an edited row: `read` is the row as the screen read it (its stored columns).
    // Only the columns of `values` that differ from `read` are written, each where it still
    // holds the value read (a column missing from `read` is written as it is); StaleRowError
    // when one does not, RowMissingError when the row is gone. The key itself is not changed.
    // An update procedure and the store hook get the row as it will stand: the changed
    // columns, and the others as stored now.
    void update(const QString &table, const QString &keyColumn, const QVariant &key, const RowValues &values,
                const RowValues &read, const QString &procedure = {});
    // Writes every column of `values` whatever is stored (a tool's or a test's write).
    void update(const QString &table, const QString &keyColumn, const QVariant &key, const RowValues &values,
                const QString &procedure = {});
    // Deletes the row whose key is `key` where the values `shown` are still stored
    // (StaleRowError otherwise); RowMissingError when the row is gone.
    void remove(const QString &table, const QString &keyColumn, const QVariant &key, const RowValues &shown,
                const QString &procedure = {});
    void remove(const QString &table, const QString &keyColumn, const QVariant &key, const QString &procedure = {});
    // Inside a write's transaction (a store check or hook): the rows of `table` whose
    // `linkColumn` holds `link` are exactly those `shown` (each with its key), every value shown
    // still stored; StaleRowError otherwise. They are held against other writers to the commit,
    // so a write that takes them with it (a cascade, a procedure) loses no other clerk's change.
    void holdRows(const QString &table, const QString &keyColumn, const QString &linkColumn, const QVariant &link,
                  const QList<RowValues> &shown);

    // Whether the table still has a row with this key.
    bool rowExists(const QString &table, const QString &keyColumn, const QVariant &key);

    // A handler run inside each store's transaction, after the row's statement or procedure
    // and before the commit. A DbError it raises rolls the whole store back and reaches the
    // caller like a refusal of the server. Empty: none.
    void setStoreHook(StoreHook hook) { m_hook = std::move(hook); }
    // A handler run inside the same transaction before the row's statement or procedure, with
    // the row as it will stand (for a new row the key as given) and the row as stored now; a
    // DbError it raises rolls the store back as the hook's does. It says what the statement
    // would refuse in the server's own words (a unique index) in the screen's. Empty: none.
    void setStoreCheck(StoreHook check) { m_check = std::move(check); }
    // The guard of the rows this store writes; an inactive guard: none.
    void setStateGuard(RowStateGuard guard) { m_guard = std::move(guard); }

    // The last successful store; kind None after a failed one.
    const StoreCommand &lastCommand() const { return m_lastCommand; }

private:
    // Runs inside the caller's transaction.
    QVariant callProcedure(StoreKind kind, const QString &procedure, const ColumnSchema *key,
                           const RowValues &values);
    QString tableText(const QString &table) const;
    // The stored row of a key, every column, inside the open transaction; empty when gone.
    RowValues rowBefore(const QString &table, const ColumnSchema &key, const QVariant &keyValue);
    void updateRow(const QString &table, const QString &keyColumn, const QVariant &key, const RowValues &values,
                   const RowValues *read, const QString &procedure);
    void removeRow(const QString &table, const QString &keyColumn, const QVariant &key, const RowValues *shown,
                   const QString &procedure);
    void runHook(StoreKind kind, const QVariant &key, const RowValues &written, const RowValues &before);
    void runCheck(StoreKind kind, const QVariant &key, const RowValues &written, const RowValues &before);

    LookupResolver &m_resolver;
    StoreCommand m_lastCommand;
    StoreHook m_hook;
    StoreHook m_check;
    RowStateGuard m_guard;
};

}  // namespace vemak::datalib
