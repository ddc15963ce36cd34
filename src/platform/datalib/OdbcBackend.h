#pragma once
// SQL Server through the ODBC C API (unixODBC + FreeTDS, TDS 7.4, UTF-8 client charset).
//
// Invariants:
// - No cursor outlives a call: every statement handle is freed before the call returns,
//   on errors too, and every result set is read (or discarded) to the end first, since a
//   half-read result blocks the session and the session must stay one (#temp tables).
// - Every value is a bound parameter; the only text built here is the call escape, from
//   a validated and re-quoted procedure name.
// - Output parameters and the return code are read only after the last result set.
// - The password is used once, to connect, and kept nowhere.
// Single-threaded: one backend per session, used from one thread at a time.

#include "platform/datalib/Backend.h"

#include <QString>
#include <QStringList>

namespace vemak::datalib {

class OdbcBackend : public Backend {
public:
    OdbcBackend() = default;
    ~OdbcBackend() override;
    OdbcBackend(const OdbcBackend &) = delete;
    OdbcBackend &operator=(const OdbcBackend &) = delete;

    void open(const ConnectionParams &params) override;
    void close() override;
    bool isOpen() const override;
    BatchResult execute(const QString &sql, const QVariantList &params) override;
    // `results`, when given, is replaced by the call's result sets.
    int callProcedure(const QString &name, QList<ProcArg> &args, QList<ResultSet> *results) override;
    std::optional<QList<ProcParameter>> procedureParameters(const QString &name) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    void setCommandTimeout(int seconds) override;
    std::optional<bool> transactionOpen() const override { return m_inTransaction; }

    // The statement procedureParameters runs: one row with a NULL id when the procedure
    // does not exist, else one row per parameter (none: one row with a NULL name).
    // `database` is the bracketed database part of the name, or empty; parameter: the name.
    static QString procedureParametersQuery(const QString &database);

    bool inTransaction() const { return m_inTransaction; }
    int commandTimeout() const { return m_commandTimeout; }
    // The server's informational messages of the last statement (PRINT, RAISERROR with
    // severity 10 or less), without the driver's tags.
    const QStringList &messages() const { return m_messages; }
    // The connection string of the open session with the password hidden.
    const QString &connectionDescription() const { return m_description; }

private:
    void requireOpen(const char *operation) const;
    void dropConnection() noexcept;
    bool connectionDead() const;
    template <typename F>
    auto guarded(F &&work) -> decltype(work());

    void *m_dbc = nullptr;  // SQLHDBC; void* keeps <sql.h> out of this header
    int m_commandTimeout = 30;
    bool m_inTransaction = false;
    QStringList m_messages;
    QString m_description;
};

}  // namespace vemak::datalib
