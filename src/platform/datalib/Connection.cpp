/*
 * Holds the connection settings and, once opened, one Backend chosen by the address: a registered
 * factory, else an error for an embedded address, else the ODBC back end. Every call that needs
 * the session goes through openBackend, which refuses a closed one. Most calls also go through
 * guarded, which records a DbError's message and tells the error observer before rethrowing. The
 * class also keeps field captions, the database prefix of each table, and the serial-key settings
 * it pushes to every newly opened back end.
 */
#include "platform/datalib/Connection.h"

#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/OdbcBackend.h"
#include "platform/os/IniFile.h"

namespace vemak::datalib {

SpArg SpArg::in(const QVariant &value, DbType type)
{
    SpArg a;
    a.arg.direction = ParamDirection::In;
    // With no type given, the type is taken from the value itself.
    a.arg.type = type == DbType::Null ? dbvalue::typeOf(value) : type;
    a.arg.value = value;
    return a;
}

Connection::Connection(QString server, QString database, QString user, QString password)
{
    m_params.server = std::move(server);
    m_params.database = std::move(database);
    m_params.user = std::move(user);
    m_params.password = std::move(password);
}

Connection::~Connection() = default;

std::unique_ptr<Connection> NewConnection(const QString &server, const QString &database, const QString &user,
                                          const QString &password)
{
    return std::make_unique<Connection>(server, database, user, password);
}

// Returns work's result; only a DbError is recorded before it is rethrown, and any other exception
// passes through untouched.
template <class F>
auto Connection::guarded(F &&work) -> decltype(work())
{
    try {
        return work();
    } catch (const DbError &e) {
        recordError(e.message());
        throw;
    }
}

void Connection::recordError(const QString &message)
{
    m_lastError = message;
    if (m_errorObserver)
        m_errorObserver(message);
}

void Connection::OpenConnection()
{
    guarded([&] {
        if (m_backend && m_backend->isOpen())
            m_backend->close();
        std::unique_ptr<Backend> backend;
        // A registered factory comes before both built-in choices, so an embedded address opens
        // only after the embedded server has registered its prefix.
        if (const BackendFactory factory = registeredBackend(m_params.server))
            backend = factory();
        else if (isEmbeddedServer(m_params.server))
            throw DbError(QStringLiteral("The embedded server is not part of this program: \"%1\" cannot be opened.")
                              .arg(m_params.server));
        else
            backend = std::make_unique<OdbcBackend>();
        backend->open(m_params);
        // The new back end replaces the old one only after open succeeds; a failed open leaves
        // m_backend as it was, already closed, so state() reports Closed.
        m_backend = std::move(backend);
        applySerialKeys();
        return 0;
    });
}

void Connection::Close()
{
    if (m_backend)
        m_backend->close();
}

void Connection::Done()
{
    Close();
    // Unlike Close, this drops the back end, so nothing is applied to a session again until the
    // next OpenConnection.
    m_backend.reset();
}

Connection::State Connection::state() const
{
    return m_backend && m_backend->isOpen() ? Open : Closed;
}

void Connection::setCommandTimeout(int seconds)
{
    m_params.commandTimeout = seconds;
    // The value is kept in m_params, which the next open receives; only an open back end gets it
    // at once.
    if (m_backend && m_backend->isOpen())
        m_backend->setCommandTimeout(seconds);
}

Backend &Connection::openBackend()
{
    // A closed or never-opened connection makes every statement, procedure and transaction call
    // throw this error.
    if (!m_backend || !m_backend->isOpen())
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *m_backend;
}

void Connection::SaveAllIniData()
{
    if (m_iniFileName.isEmpty())
        return;
    // With m_iniSectionHasDbName set, the section is named after the database; the password is
    // never written.
    const QString section = m_iniSectionHasDbName ? m_params.database : QStringLiteral("Connection");
    os::IniFile ini(m_iniFileName);
    const bool ok = ini.setValues(section, {{QStringLiteral("Server"), m_params.server},
                                            {QStringLiteral("Database"), m_params.database},
                                            {QStringLiteral("User"), m_params.user},
                                            {QStringLiteral("ConnectionTimeout"), QString::number(m_params.connectionTimeout)},
                                            {QStringLiteral("CommandTimeout"), QString::number(m_params.commandTimeout)}});
    if (!ok) {
        recordError(QStringLiteral("Cannot write %1").arg(m_iniFileName));
        throw DbError(m_lastError);
    }
}

QString Connection::ConnectionString() const
{
    return QStringLiteral("Server=%1;Database=%2;User=%3;Connect Timeout=%4")
        .arg(m_params.server, m_params.database, m_params.user)
        .arg(m_params.connectionTimeout);
}

int Connection::CallSP(const QString &procedure, const QList<SpArg> &args)
{
    ++m_statementCount;
    return guarded([&] {
        QList<ProcArg> procArgs;
        procArgs.reserve(args.size());
        for (const SpArg &a : args)
            procArgs.append(a.arg);
        // callProcedure may change procArgs in place; because index i matches args[i], the loop
        // below can hand each out or in-out value to its sink.
        const int rc = openBackend().callProcedure(procedure, procArgs, nullptr);
        for (int i = 0; i < args.size(); ++i)
            if (args[i].sink && args[i].arg.direction != ParamDirection::In)
                args[i].sink(procArgs[i].value);
        return rc;
    });
}

Recordset Connection::SPRecordset(const QString &procedure, const QList<SpArg> &args)
{
    ++m_statementCount;
    return guarded([&] {
        QList<ProcArg> procArgs;
        procArgs.reserve(args.size());
        for (const SpArg &a : args)
            procArgs.append(a.arg);
        QList<ResultSet> results;
        // The return code is dropped here, and only the first result set becomes the Recordset.
        openBackend().callProcedure(procedure, procArgs, &results);
        for (int i = 0; i < args.size(); ++i)
            if (args[i].sink && args[i].arg.direction != ParamDirection::In)
                args[i].sink(procArgs[i].value);
        return results.isEmpty() ? Recordset() : Recordset(results.first());
    });
}

BatchResult Connection::executeBatch(const QString &sql, const QVariantList &params)
{
    ++m_statementCount;
    return guarded([&] { return openBackend().execute(sql, params); });
}

std::optional<QList<ProcParameter>> Connection::procedureParameters(const QString &procedure)
{
    return guarded([&] { return openBackend().procedureParameters(procedure); });
}

Recordset Connection::Execute(const QString &sql, const QVariantList &params)
{
    BatchResult r = executeBatch(sql, params);
    return r.resultSets.isEmpty() ? Recordset() : Recordset(r.resultSets.first());
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    const Recordset rs = Execute(sql, params);
    // No row or no column gives a null QVariant rather than an error.
    return rs.isEmpty() || rs.fieldCount() == 0 ? QVariant() : rs.value(0);
}

Recordset Connection::readForUpdate(const QString &table, const QString &columns, const QString &condition,
                                    const QVariantList &params)
{
    // Refuses only when the back end says for certain that no transaction is open; a back end that
    // cannot tell (nullopt) is let through.
    if (openBackend().transactionOpen() == false)
        throw ConfigurationError(
            QStringLiteral("the rows of %1 that decide a write are read inside its transaction").arg(table));
    // The UPDLOCK, ROWLOCK and HOLDLOCK hints keep the rows read locked against other writers
    // until the transaction ends; the prefix comes from DefineDatabaseOfTables and is empty when
    // none was set.
    return Execute(QStringLiteral("SELECT %1 FROM %2%3 WITH (UPDLOCK, ROWLOCK, HOLDLOCK) WHERE %4")
                       .arg(columns, databaseOfTable(table), bracketedName(table), condition),
                   params);
}

namespace {

// SQL Server's "snapshot isolation is not allowed in this database" (ALLOW_SNAPSHOT_ISOLATION
// OFF), given at the first read of such a database inside the transaction.
constexpr int kSnapshotNotAllowed = 3952;

}  // namespace

void Connection::readTogether(const std::function<void(bool oneState)> &reads)
{
    // On the embedded server the reads get a read transaction of their own, committed after them
    // and rolled back if they throw.
    if (isEmbeddedServer(m_params.server)) {
        // The caller's own transaction there holds every file already (or reads them as one);
        // a rollback of a nested one would end it.
        if (openBackend().transactionOpen() == true) {
            reads(true);
            return;
        }
        guarded([&] {
            openBackend().beginReadTransaction();
            return 0;
        });
        try {
            reads(true);
        } catch (...) {
            try {
                RollbackTrans();
            } catch (...) {  // NOLINT(bugprone-empty-catch): the read's own error is the one to tell
            }
            throw;
        }
        CommitTrans();
        return;
    }
    // Inside the caller's own transaction the isolation cannot change: its reads are plain.
    if (!m_snapshotRefused && openBackend().transactionOpen() != true) {
        Execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL SNAPSHOT"));
        // The session's reads go back to READ COMMITTED whatever happens below.
        struct Isolation {
            Connection &c;
            ~Isolation()
            {
                try {
                    c.Execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
                } catch (...) {  // NOLINT(bugprone-empty-catch): the read's own error is the one to tell
                }
            }
        } isolation{*this};
        // TransactionGuard is destroyed at the end of this try block, before Isolation's
        // destructor sets READ COMMITTED again.
        try {
            TransactionGuard transaction(*this);
            reads(true);
            transaction.commit();
            return;
        } catch (const DbError &e) {
            // Only error 3952 falls back; any other error propagates, with the isolation level
            // restored.
            if (e.code() != kSnapshotNotAllowed)
                throw;
            m_snapshotRefused = true;
        }
    }
    // Reached inside the caller's transaction, after an earlier refusal, or after error 3952 cut a
    // first pass short; in that last case reads runs a second time, now with oneState false.
    reads(false);
}

void Connection::BeginTrans()
{
    guarded([&] {
        openBackend().beginTransaction();
        return 0;
    });
}

void Connection::CommitTrans()
{
    guarded([&] {
        openBackend().commit();
        return 0;
    });
}

void Connection::RollbackTrans()
{
    guarded([&] {
        openBackend().rollback();
        return 0;
    });
}

void Connection::DefineField(const QString &field, const QString &caption)
{
    const QString f = field.trimmed().toLower();
    const int dot = f.lastIndexOf(u'.');
    QString column = f;
    // A dotted name sets m_captionTable, which later bare names go on using:
    // DefineField("aKala.Code", a) and then DefineField("Name", b) stores b under "akala.name".
    if (dot >= 0) {
        m_captionTable = f.left(dot);
        column = f.mid(dot + 1);
    }
    // Until some field has named a table, captions go only to the bare map.
    if (!m_captionTable.isEmpty())
        m_captions.insert(m_captionTable + u'.' + column, caption);
    // An empty caption (a key the screens never title) does not make a name ambiguous.
    if (caption.isEmpty() || m_ambiguousCaptions.contains(column))
        return;
    auto it = m_bareCaptions.constFind(column);
    // The first non-empty caption of a column is kept as its bare caption; a different caption
    // later removes it and marks the column ambiguous for good.
    if (it == m_bareCaptions.constEnd()) {
        m_bareCaptions.insert(column, caption);
    } else if (it.value() != caption) {
        m_bareCaptions.remove(column);
        m_ambiguousCaptions.insert(column);
    }
}

std::optional<QString> Connection::declaredCaption(const QString &table, const QString &column) const
{
    const QString c = column.trimmed().toLower();
    if (c.isEmpty())
        return std::nullopt;
    // With no table, only the bare map is searched, so an ambiguous column gives nullopt.
    if (table.trimmed().isEmpty()) {
        auto it = m_bareCaptions.constFind(c);
        return it != m_bareCaptions.constEnd() ? std::optional<QString>(it.value()) : std::nullopt;
    }
    auto it = m_captions.constFind(table.trimmed().toLower() + u'.' + c);
    return it != m_captions.constEnd() ? std::optional<QString>(it.value()) : std::nullopt;
}

void Connection::DefineDatabaseOfTables(const QString &databasePrefix, const QString &table)
{
    // The key is the lower-cased table name, and a later prefix for a table replaces the earlier
    // one.
    m_databaseOfTables.insert(table.trimmed().toLower(), databasePrefix.trimmed());
}

QString Connection::databaseOfTable(const QString &table) const
{
    return m_databaseOfTables.value(table.trimmed().toLower());
}

void Connection::setCreateSetSNTrigger(bool on)
{
    m_createSetSNTrigger = on;
    applySerialKeys();
}

void Connection::setIdentifier(const Decimal &identifier)
{
    m_identifier = identifier;
    applySerialKeys();
}

void Connection::applySerialKeys()
{
    // Does nothing while closed; OpenConnection calls this after opening, so values set earlier
    // still reach the session.
    if (m_backend && m_backend->isOpen()) {
        guarded([&] {
            m_backend->setSerialKeys(m_createSetSNTrigger, m_identifier);
            return 0;
        });
    }
}

QString refusalCause(const QString &message)
{
    // The two fixed phrases are tried in order, and the first one found after the message's start
    // cuts it; a phrase at position 0, or none found, leaves the message whole.
    for (const QString &refused : {QStringLiteral(" و اين تغيير ذخيره نشد؛"), QStringLiteral(" و اين كار انجام نشد؛")}) {
        const qsizetype at = message.indexOf(refused);
        if (at > 0)
            return message.left(at);
    }
    return message;
}

}  // namespace vemak::datalib
