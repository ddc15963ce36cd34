#include "server/engine/Procedures.h"

#include "server/engine/Session.h"

#include <QHash>
#include <QReadWriteLock>
#include <memory>

namespace vemak::server {

namespace {

struct ProcedureRegistry {
    QReadWriteLock lock;
    QHash<QString, std::shared_ptr<const Procedure>> byName;  // lower-case names
};

ProcedureRegistry &procedureRegistry()
{
    static ProcedureRegistry r;
    return r;
}

struct ConstraintMessages {
    QReadWriteLock lock;
    QList<ConstraintMessage> providers;
};

ConstraintMessages &constraintMessages()
{
    static ConstraintMessages m;
    return m;
}

}  // namespace

void registerConstraintMessage(ConstraintMessage provider)
{
    auto &m = constraintMessages();
    QWriteLocker locker(&m.lock);
    m.providers.append(std::move(provider));
}

QString constraintMessage(sqlite3 *db, sqlite3_stmt *stmt, int code, const QString &message)
{
    QList<ConstraintMessage> providers;
    {
        auto &m = constraintMessages();
        QReadLocker locker(&m.lock);
        providers = m.providers;
    }
    for (const ConstraintMessage &provider : providers) {
        const QString answer = provider(db, stmt, code, message);
        if (!answer.isEmpty())
            return answer;
    }
    return {};
}

void registerProcedure(Procedure procedure)
{
    auto &r = procedureRegistry();
    QWriteLocker locker(&r.lock);
    const QString key = procedure.name.toLower();
    r.byName.insert(key, std::make_shared<const Procedure>(std::move(procedure)));
}

const Procedure *findProcedure(const QString &name)
{
    auto &r = procedureRegistry();
    QReadLocker locker(&r.lock);
    auto it = r.byName.constFind(name.toLower());
    // Registered procedures are never freed while the program runs, so the pointer stays valid.
    return it == r.byName.constEnd() ? nullptr : it.value().get();
}

ProcContext::ProcContext(Session &session, const Procedure &procedure, QVector<QVariant> &values,
                         QList<ResultSet> *results)
    : m_session(session), m_procedure(procedure), m_values(values), m_results(results)
{
}

const QVariant &ProcContext::arg(int index) const
{
    static const QVariant null;
    return index >= 0 && index < m_values.size() ? m_values[index] : null;
}

bool ProcContext::isNull(int index) const
{
    return dbvalue::isNull(arg(index));
}

QString ProcContext::text(int index) const
{
    return dbvalue::toText(arg(index));
}

std::optional<Decimal> ProcContext::decimal(int index) const
{
    return dbvalue::toDecimal(arg(index));
}

qint64 ProcContext::integer(int index, qint64 fallback) const
{
    auto d = decimal(index);
    return d ? d->truncated() : fallback;
}

void ProcContext::setOut(int index, const QVariant &value)
{
    if (index < 0 || index >= m_values.size())
        throw DbError(QStringLiteral("Procedure %1 has no parameter %2.").arg(m_procedure.name).arg(index + 1));
    const DbType type = m_procedure.params[index].type;
    m_values[index] = dbvalue::coerce(value, type);
}

void ProcContext::addResult(ResultSet rows)
{
    if (m_results)
        m_results->append(std::move(rows));
}

ResultSet ProcContext::query(const QString &tsql, const QVariantList &params)
{
    BatchResult r = m_session.execute(tsql, params);
    return r.resultSets.isEmpty() ? ResultSet() : r.resultSets.first();
}

QVariant ProcContext::scalar(const QString &tsql, const QVariantList &params)
{
    const ResultSet rs = query(tsql, params);
    return rs.value(0, 0);
}

qint64 ProcContext::exec(const QString &tsql, const QVariantList &params)
{
    return m_session.execute(tsql, params).rowsAffected;
}

}  // namespace vemak::server
