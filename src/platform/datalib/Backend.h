#pragma once
// What a connection needs of a database back end. Two exist: the embedded server
// (SQLite files, the default) and SQL Server through ODBC. The connection class holds
// one and adds what is the same for both (the library's options, captions, errors).

#include "platform/base/ResultSet.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace vemak::datalib {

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
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void setCommandTimeout(int seconds) = 0;
};

}  // namespace vemak::datalib
