#pragma once
// What a connection needs of a database back end. Two exist: the embedded server
// (SQLite files, the default) and SQL Server through ODBC. The connection class holds
// one and adds what is the same for both (the library's options, captions, errors).
//
// The connection layer makes the SQL Server back end itself. The embedded server sits
// above this layer (src/server), so it registers its back end here under its address
// prefix (registerBackend), as its procedures register with its own registry.

#include "platform/base/ResultSet.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace vemak::datalib {

inline constexpr QStringView kEmbeddedPrefix = u"embedded:";

// Server address "embedded:<folder>": the embedded server on a data folder; a relative
// folder is taken from the program's folder.
bool isEmbeddedServer(const QString &server);
// The data folder an "embedded:" address names, absolute.
QString embeddedFolder(const QString &server);

struct ConnectionParams {
    QString server;      // "embedded:<folder>" selects the embedded back end
    QString database;
    QString user;
    QString password;
    int connectionTimeout = 15;  // seconds
    int commandTimeout = 30;     // seconds; 0 waits without limit
};

// One argument of a procedure call (defined with the value types, shared with the engine).
using ProcArg = vemak::ProcArg;

// One declared parameter of a stored procedure.
struct ProcParameter {
    QString name;  // with "@", as declared
    DbType type = DbType::Null;
    ParamDirection direction = ParamDirection::In;  // SQL Server's OUTPUT is InOut
};

// One column of a table as the schema declares it.
struct ColumnSchema {
    QString name;          // as the schema spells it
    DbType type = DbType::Null;
    QString declaredType;  // as the back end gives it: "DECIMAL_REAL(18,3)" on SQLite, "decimal(18,3)"
    QString baseType;      // the T-SQL type name, lower case, no arguments: "decimal", "nvarchar", "int"
    int maxLength = 0;     // characters of a char/varchar/nchar/nvarchar/text column; -1 unlimited; 0 others
    int precision = 0;     // decimal/numeric/money
    int scale = 0;
    bool nullable = true;
    bool hasDefault = false;
    bool primaryKey = false;  // part of the primary key
    bool generated = false;   // the server fills it (identity, computed, rowversion): never written
};

// A foreign key of one column.
struct ForeignKeyColumn {
    QString column;
    QString refTable;
    QString refKey;  // empty when the key refers to the table's primary key
};

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the session; throws DbError with the driver's or server's message.
    virtual void open(const ConnectionParams &params) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Runs a statement or batch with positional "?" parameters; every result set is read
    // to the end before this returns.
    virtual BatchResult execute(const QString &sql, const QVariantList &params) = 0;
    // Calls a stored procedure; returns its return code. Result sets go to `results` when
    // given (else they are read and dropped); out arguments are set after all of them.
    virtual int callProcedure(const QString &name, QList<ProcArg> &args, QList<ResultSet> *results) = 0;
    // The declared parameters of a procedure in order; nullopt when no procedure has that
    // name (a name may carry its database and owner, "Vemak.dbo.aKala_Update").
    virtual std::optional<QList<ProcParameter>> procedureParameters(const QString &name) = 0;
    virtual void beginTransaction() = 0;
    // A transaction of reads only that waits for no writer and holds nothing a writer waits
    // for, its statements one state of the data. A back end without one opens an ordinary
    // transaction. (SQL Server's, snapshot isolation, is set by the connection in SQL.)
    virtual void beginReadTransaction() { beginTransaction(); }
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void setCommandTimeout(int seconds) = 0;
    // Whether a transaction is open on the session; nullopt from a back end that cannot tell.
    virtual std::optional<bool> transactionOpen() const { return std::nullopt; }

    // The serial-key triggers of the session (docs/architecture.md, "Serial keys"). On SQL
    // Server they are the database's own objects, so only the embedded server makes them.
    virtual void setSerialKeys(bool on, const Decimal &identifier) {}

    // The catalogue, from a back end that reads it itself (the embedded server reads
    // SQLite's); nullopt from one whose catalogue the caller reads with SQL Server's
    // statements (LookupResolver). `database` names another database of the server; empty:
    // the session's own. A back end that is not open answers as if nothing existed.
    //
    // The name of the table or view `name` (matched without regard to case) as the schema
    // spells it; empty when none exists.
    virtual std::optional<QString> objectName(const QString &database, const QString &name) { return std::nullopt; }
    // The columns of a table or view in table order, with name, declaredType, nullable,
    // hasDefault, primaryKey and generated set (the caller reads the type from declaredType).
    virtual std::optional<QList<ColumnSchema>> columnSchema(const QString &database, const QString &table)
    {
        return std::nullopt;
    }
    // The table's foreign keys that are one column each (a look-up joins on one column).
    virtual std::optional<QList<ForeignKeyColumn>> foreignKeys(const QString &database, const QString &table)
    {
        return std::nullopt;
    }
};

// Makes a back end, not yet open.
using BackendFactory = std::function<std::unique_ptr<Backend>()>;

// Opens addresses that start with `prefix` (any letter case, leading blanks ignored)
// through `factory`, in place of the SQL Server back end; an empty factory removes it.
void registerBackend(const QString &prefix, BackendFactory factory);
// The factory registered for the address (the longest matching prefix); empty when none is.
BackendFactory registeredBackend(const QString &server);

}  // namespace vemak::datalib
