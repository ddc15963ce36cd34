#pragma once
// A database connection as the screens use it: procedure calls with typed in, out and
// in/out arguments and a return code, a procedure's rows as a recordset, plain
// statements, bound-parameter queries, transactions, and the options the data views read
// (field captions, database prefixes, the key trigger, the view-only right).
//
// The server address picks the back end: "embedded:<folder>" the embedded server (which
// registers itself, Backend.h), anything else SQL Server through ODBC. Errors are thrown
// as DbError with the server's message; the connection also keeps the last one for the
// system object's ShowError.

#include "platform/datalib/Backend.h"
#include "platform/datalib/Recordset.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace vemak::datalib {

// One argument of CallSP/SPRecordset. In arguments carry a value; out and in/out
// arguments write the procedure's value back into the caller's variable.
class SpArg {
public:
    static SpArg in(const QVariant &value, DbType type = DbType::Null);
    template <class T>
    static SpArg out(T &target) { return bound(target, ParamDirection::Out); }
    template <class T>
    static SpArg inOut(T &target) { return bound(target, ParamDirection::InOut); }

    ProcArg arg;
    std::function<void(const QVariant &)> sink;

private:
    template <class T>
    static SpArg bound(T &target, ParamDirection direction);
};

class Connection {
public:
    enum State { Closed = 0, Open = 1 };

    Connection(QString server, QString database, QString user, QString password);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // --- opening and closing
    void OpenConnection();
    void Close();
    void Done();  // closes and forgets the back end; the object may be opened again
    State state() const;
    int connectionTimeout() const { return m_params.connectionTimeout; }
    void setConnectionTimeout(int seconds) { m_params.connectionTimeout = seconds; }
    int commandTimeout() const { return m_params.commandTimeout; }
    void setCommandTimeout(int seconds);

    // --- the connection file (.dbi): what SaveAllIniData writes
    QString iniFileName() const { return m_iniFileName; }
    void setIniFileName(const QString &file) { m_iniFileName = file; }
    bool iniFileSectionHasDBName() const { return m_iniSectionHasDbName; }
    void setIniFileSectionHasDBName(bool on) { m_iniSectionHasDbName = on; }
    // Writes server, database, user and timeouts (never the password) to the .dbi file.
    void SaveAllIniData();
    // The connection's description without its password.
    QString ConnectionString() const;

    QString SQLServerName() const { return m_params.server; }
    QString SQLDatabaseName() const { return m_params.database; }
    QString SQLUserId() const { return m_params.user; }
    QString SQLPassword() const { return m_params.password; }

    // --- work
    // Runs a stored procedure; returns its return code. Out arguments are written back.
    int CallSP(const QString &procedure, const QList<SpArg> &args = {});
    // A procedure's first result set.
    Recordset SPRecordset(const QString &procedure, const QList<SpArg> &args = {});
    // A statement or batch; its first result set (empty when it returns none).
    Recordset Execute(const QString &sql, const QVariantList &params = {});
    // Every result set and the rows changed.
    BatchResult executeBatch(const QString &sql, const QVariantList &params = {});
    // The declared parameters of a procedure, in order; nullopt when none has that name.
    std::optional<QList<ProcParameter>> procedureParameters(const QString &procedure);
    // The first column of the first row, or a null QVariant.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    // Reads of several statements that wait for no other program's write and hold nothing a
    // write waits for. `reads(true)` runs inside one read transaction, its statements one state
    // of the data: on the embedded server a deferred transaction over every database of the
    // session; on SQL Server SNAPSHOT isolation. Where SQL Server refuses snapshot isolation
    // (its database does not allow it: error 3952, remembered for the session) it runs as
    // `reads(false)`: plain reads under READ COMMITTED, each seeing what is committed when it
    // runs, so the caller reads first what it will hold a later write to; so too inside a
    // transaction the caller has open on SQL Server.
    void readTogether(const std::function<void(bool oneState)> &reads);

    // Rows read inside the open transaction to decide one of its writes (a row's stored
    // values, a header's state, rows that must not appear meanwhile):
    // "SELECT <columns> FROM <table> WITH (UPDLOCK, ROWLOCK, HOLDLOCK) WHERE <condition>".
    // SQL Server holds the rows read, and the key range the condition covers, against every
    // other writer until the transaction ends, so the write replaces what was read; under
    // READ COMMITTED a plain read holds nothing once it returns. The embedded translator
    // drops the hint: the write transaction there already holds every file. Outside a
    // transaction it refuses (ConfigurationError), as the read would hold nothing.
    Recordset readForUpdate(const QString &table, const QString &columns, const QString &condition,
                            const QVariantList &params = {});

    // --- options read by the data views
    // A qualified field ("aKala.Dsc") names its table; a bare field that follows belongs
    // to the table of the last qualified one, as the caption list is grouped by table.
    void DefineField(const QString &field, const QString &caption);
    // The caption declared for a column of a table (letter case free); nullopt when the list
    // declares none for it, an empty text when it declares an empty one. A column belongs to
    // its table only: "Dsc" of a table outside the list takes no other table's caption. Without
    // a table (the columns of a statement or a recordset) a bare name takes the caption every
    // table that declares it agrees on, and none when they differ.
    std::optional<QString> declaredCaption(const QString &table, const QString &column) const;
    // The declared caption, empty when there is none.
    QString fieldCaption(const QString &table, const QString &column) const
    {
        return declaredCaption(table, column).value_or(QString());
    }
    void DefineDatabaseOfTables(const QString &databasePrefix, const QString &table);
    // "ProductPlanning.." for a table declared so; empty otherwise.
    QString databaseOfTable(const QString &table) const;

    bool createSetSNTrigger() const { return m_createSetSNTrigger; }
    void setCreateSetSNTrigger(bool on);
    bool removeSetSNTrigger() const { return m_removeSetSNTrigger; }
    void setRemoveSetSNTrigger(bool on) { m_removeSetSNTrigger = on; }
    bool autoMark() const { return m_autoMark; }
    void setAutoMark(bool on) { m_autoMark = on; }
    Decimal identifier() const { return m_identifier; }
    void setIdentifier(const Decimal &identifier);
    // 8: the data views on this connection only show rows.
    int accessRight() const { return m_accessRight; }
    void setAccessRight(int right) { m_accessRight = right; }
    bool isViewOnly() const { return m_accessRight == 8; }

    // Statements and procedure calls sent to the server so far (the cost of a screen or a
    // list can be fixed in tests by counting them).
    qint64 statementCount() const { return m_statementCount; }
    QString lastError() const { return m_lastError; }
    // Told of every error as it happens (the system object's error slot and log).
    void setErrorObserver(std::function<void(const QString &message)> observer) { m_errorObserver = std::move(observer); }
    Backend *backend() const { return m_backend.get(); }

private:
    Backend &openBackend();
    void applySerialKeys();
    template <class F>
    auto guarded(F &&work) -> decltype(work());
    void recordError(const QString &message);

    ConnectionParams m_params;
    std::unique_ptr<Backend> m_backend;
    QString m_iniFileName;
    bool m_iniSectionHasDbName = true;
    QHash<QString, QString> m_captions;          // lower-case "table.column" -> caption
    QHash<QString, QString> m_bareCaptions;      // lower-case "column" -> the caption its tables agree on
    QSet<QString> m_ambiguousCaptions;           // bare names whose tables give different captions
    QString m_captionTable;                      // table of the last qualified field
    QHash<QString, QString> m_databaseOfTables;  // lower-case table -> prefix
    bool m_createSetSNTrigger = false;
    bool m_removeSetSNTrigger = false;
    bool m_autoMark = false;
    Decimal m_identifier;
    int m_accessRight = 15;
    QString m_lastError;
    qint64 m_statementCount = 0;
    bool m_snapshotRefused = false;  // SQL Server's databases do not allow snapshot isolation
    std::function<void(const QString &)> m_errorObserver;
};

// One transaction of a connection for the length of a scope: begun on construction, rolled
// back on leaving the scope (an exception included) unless commit() was called first.
class TransactionGuard {
public:
    explicit TransactionGuard(Connection &connection) : m_connection(connection) { m_connection.BeginTrans(); }
    ~TransactionGuard()
    {
        if (m_open) {
            try {
                m_connection.RollbackTrans();
            } catch (...) {  // NOLINT(bugprone-empty-catch): the error that unwinds us is the one to report
            }
        }
    }
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    // A commit that fails (a deferred constraint, a lock) leaves the guard open, so the
    // work is rolled back when the scope ends.
    void commit()
    {
        m_connection.CommitTrans();
        m_open = false;
    }

private:
    Connection &m_connection;
    bool m_open = true;
};

// The cause a refusal of the embedded server names before it says that the change was not
// stored or the work not done ("ديسك ... پر است و اين تغيير ذخيره نشد؛ ..."), for a step that
// failed after a write was stored, whose refusal must not read as that write's. Any other
// text (another server's, a refusal that says more) whole.
QString refusalCause(const QString &message);

// Makes a connection; the system object's NewConnection.
std::unique_ptr<Connection> NewConnection(const QString &server, const QString &database, const QString &user,
                                          const QString &password);

template <class T>
SpArg SpArg::bound(T &target, ParamDirection direction)
{
    SpArg a;
    a.arg.direction = direction;
    if constexpr (std::is_same_v<T, QVariant>) {
        a.arg.type = dbvalue::typeOf(target);
        a.arg.value = target;
        a.sink = [&target](const QVariant &v) { target = v; };
    } else if constexpr (std::is_same_v<T, QString>) {
        a.arg.type = DbType::Text;
        a.arg.value = target;
        a.sink = [&target](const QVariant &v) { target = dbvalue::toText(v); };
    } else if constexpr (std::is_same_v<T, Decimal>) {
        a.arg.type = DbType::Decimal;
        a.arg.value = dbvalue::fromDecimal(target);
        a.sink = [&target](const QVariant &v) { target = dbvalue::toDecimal(v).value_or(Decimal()); };
    } else if constexpr (std::is_same_v<T, bool>) {
        a.arg.type = DbType::Bool;
        a.arg.value = target;
        a.sink = [&target](const QVariant &v) { target = !dbvalue::isNull(v) && dbvalue::coerce(v, DbType::Bool).toBool(); };
    } else if constexpr (std::is_same_v<T, double>) {
        a.arg.type = DbType::Double;
        a.arg.value = target;
        a.sink = [&target](const QVariant &v) { target = dbvalue::coerce(v, DbType::Double).toDouble(); };
    } else if constexpr (std::is_integral_v<T>) {
        a.arg.type = sizeof(T) <= 2 ? DbType::Int16 : sizeof(T) <= 4 ? DbType::Int32 : DbType::Int64;
        a.arg.value = qint64(target);
        a.sink = [&target](const QVariant &v) { target = T(dbvalue::coerce(v, DbType::Int64).toLongLong()); };
    } else {
        static_assert(sizeof(T) == 0, "SpArg::out/inOut: unsupported variable type");
    }
    return a;
}

}  // namespace vemak::datalib
