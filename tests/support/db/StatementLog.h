#pragma once
// What a session sends its server, one line a request, on a real data folder: a back end
// registered under "sqlserver-log:" hands every request to the embedded server and writes it
// down first ("begin", "commit", "rollback", a statement's text, "call <procedure>"). Its
// address is not an embedded one, so the connection, the data view's store and the screens'
// hooks take the paths they take on SQL Server and send SQL Server's texts (update-lock hints
// kept; the embedded translator drops them on the way in): the log is what a SQL Server
// session would be sent, the answers are the folder's.
//
//     StatementLog log;
//     core::session().gConnection = log.open(folder.server(), "Vemak");
//     ...  // drive the screen
//     log.lines()
//
// `beforeEach` runs before each request is handed on, with its line: a second clerk's write
// placed at an exact point of a session's work (before its "begin", say).

#include "platform/datalib/Connection.h"
#include "server/backend/EmbeddedBackend.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace vemak::test {

class StatementLog {
public:
    static constexpr QStringView kPrefix = u"sqlserver-log:";

    StatementLog()
    {
        datalib::registerBackend(kPrefix.toString(), [this] { return std::make_unique<Logged>(*this); });
    }
    ~StatementLog() { datalib::registerBackend(kPrefix.toString(), {}); }
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    // A session on the embedded folder `server` ("embedded:<folder>") whose requests are logged.
    std::shared_ptr<datalib::Connection> open(const QString &server, const char *database,
                                              const QString &user = QStringLiteral("kuzprogrammer"))
    {
        std::shared_ptr<datalib::Connection> c =
            datalib::NewConnection(kPrefix.toString() + server, QString::fromLatin1(database), user, QString());
        c->OpenConnection();
        return c;
    }
    const QStringList &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    void beforeEach(std::function<void(const QString &line)> hook) { m_before = std::move(hook); }
    // The index of the first line at or after `from` that contains `text`; -1 when none does.
    qsizetype find(const QString &text, qsizetype from = 0) const
    {
        for (qsizetype i = from; i < m_lines.size(); ++i) {
            if (m_lines[i].contains(text, Qt::CaseInsensitive))
                return i;
        }
        return -1;
    }

private:
    class Logged final : public datalib::Backend {
    public:
        explicit Logged(StatementLog &log) : m_log(log) {}
        void open(const datalib::ConnectionParams &params) override
        {
            datalib::ConnectionParams embedded = params;
            embedded.server = params.server.mid(kPrefix.size());
            m_inner.open(embedded);
        }
        void close() override { m_inner.close(); }
        bool isOpen() const override { return m_inner.isOpen(); }
        BatchResult execute(const QString &sql, const QVariantList &params) override
        {
            note(sql);
            return m_inner.execute(sql, params);
        }
        int callProcedure(const QString &name, QList<ProcArg> &args, QList<ResultSet> *results) override
        {
            note(QStringLiteral("call ") + name);
            return m_inner.callProcedure(name, args, results);
        }
        std::optional<QList<datalib::ProcParameter>> procedureParameters(const QString &name) override
        {
            return m_inner.procedureParameters(name);
        }
        void beginTransaction() override
        {
            note(QStringLiteral("begin"));
            m_inner.beginTransaction();
        }
        void commit() override
        {
            note(QStringLiteral("commit"));
            m_inner.commit();
        }
        void rollback() override
        {
            note(QStringLiteral("rollback"));
            m_inner.rollback();
        }
        void setCommandTimeout(int seconds) override { m_inner.setCommandTimeout(seconds); }
        std::optional<bool> transactionOpen() const override { return m_inner.transactionOpen(); }
        void setSerialKeys(bool on, const Decimal &identifier) override { m_inner.setSerialKeys(on, identifier); }
        std::optional<QString> objectName(const QString &database, const QString &name) override
        {
            return m_inner.objectName(database, name);
        }
        std::optional<QList<datalib::ColumnSchema>> columnSchema(const QString &database, const QString &table) override
        {
            return m_inner.columnSchema(database, table);
        }
        std::optional<QList<datalib::ForeignKeyColumn>> foreignKeys(const QString &database, const QString &table) override
        {
            return m_inner.foreignKeys(database, table);
        }

    private:
        void note(const QString &line)
        {
            m_log.m_lines << line;
            if (m_log.m_before)
                m_log.m_before(line);
        }

        StatementLog &m_log;
        datalib::EmbeddedBackend m_inner;
    };

    QStringList m_lines;
    std::function<void(const QString &)> m_before;
};

}  // namespace vemak::test
