/*
 * Keeps two process-wide registries behind read-write locks: procedures keyed by lower-cased name,
 * and a list of constraint-message providers asked in registration order, where the first
 * non-empty answer wins. parseDeclaredType and declaredParam turn a T-SQL type text into a
 * parameter description. argumentValue then checks and converts a caller's value against that
 * description, throwing DbError when it does not fit. ProcContext is what a procedure body works
 * with: it reads and writes the shared argument vector, appends result sets to the caller's list,
 * and runs further T-SQL through the owning Session.
 */
#include "server/engine/Procedures.h"

#include "server/engine/Session.h"

#include <QHash>
#include <QReadWriteLock>
#include <cmath>
#include <limits>
#include <memory>

namespace vemak::server {

namespace {

// Keys are lower-cased by registerProcedure, so lookups ignore case.
struct ProcedureRegistry {
    QReadWriteLock lock;
    QHash<QString, std::shared_ptr<const Procedure>> byName;  // lower-case names
};

// A function-local static is built on first use, and C++ makes that initialisation thread-safe.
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

// An argument refused for its parameter; `what` completes "the value of parameter X in P".
[[noreturn]] void refuseArgument(const Procedure &procedure, const ProcParam &param, const QString &what)
{
    // Always throws. It fills the parameter name, the procedure name and `what` into the message,
    // in that order.
    throw DbError(QStringLiteral("مقدار پارامتر %1 در %2 %3").arg(param.name, procedure.name, what));
}

// QString, QByteArray and QChar count as text. Anything else, numbers included, is taken as
// already typed.
bool isTextValue(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// The number an argument gives; nullopt for an empty or blank text (no value, as an empty
// box sends it).
std::optional<Decimal> numberArgument(const Procedure &procedure, const ProcParam &param, const QVariant &value)
{
    // Blank text is no value. Any other value must convert to a number, or the argument is
    // refused.
    if (isTextValue(value) && value.toString().trimmed().isEmpty())
        return std::nullopt;
    std::optional<Decimal> d = dbvalue::toDecimal(value);
    if (!d)
        refuseArgument(procedure, param, QStringLiteral("عدد نيست"));
    return d;
}

int integerDigits(const Decimal &d)
{
    const std::int64_t whole = d.truncated();
    // The magnitude is taken in unsigned arithmetic, so even the most negative int64 has one.
    // Example: 123.45 truncates to 123 and gives 3; 0.5 gives 0.
    std::uint64_t rest = whole < 0 ? std::uint64_t(0) - std::uint64_t(whole) : std::uint64_t(whole);
    int digits = 0;
    for (; rest != 0; rest /= 10)
        ++digits;
    return digits;
}

}  // namespace

// Only the first '(' ... ')' is read, split on commas. Sizes that are missing, not numbers or not
// positive count as 0. Example: 'NVarChar(50)' gives Text with length 50, and 'varchar(max)' gives
// length 0. Unrecognised text leaves out as default-constructed.
DeclaredType parseDeclaredType(const QString &declaration)
{
    const QString t = declaration.trimmed().toLower();
    DeclaredType out;
    QStringList sizes;
    const qsizetype open = t.indexOf(u'(');
    const qsizetype close = t.indexOf(u')');
    if (open > 0 && close > open)
        sizes = t.mid(open + 1, close - open - 1).split(u',');
    const auto size = [&sizes](int i) {
        bool ok = false;
        const int n = i < sizes.size() ? sizes[i].trimmed().toInt(&ok) : 0;
        return ok && n > 0 ? n : 0;
    };
    if (t.startsWith(u"decimal") || t.startsWith(u"numeric")) {
        out.type = DbType::Decimal;
        // As on the server, a bare DECIMAL is DECIMAL(18,0).
        out.precision = sizes.isEmpty() ? 18 : size(0);
        out.scale = size(1);
    } else if (t.startsWith(u"smallmoney")) {
        out = DeclaredType{DbType::Decimal, 0, 10, 4};
    } else if (t.startsWith(u"money")) {
        out = DeclaredType{DbType::Decimal, 0, 19, 4};
    } else if (t.startsWith(u"bigint")) {
        out.type = DbType::Int64;
    } else if (t.startsWith(u"int")) {
        out.type = DbType::Int32;
    } else if (t.startsWith(u"smallint") || t.startsWith(u"tinyint")) {
        out.type = DbType::Int16;
    } else if (t.startsWith(u"bit")) {
        out.type = DbType::Bool;
    } else if (t.startsWith(u"float") || t.startsWith(u"real")) {
        out.type = DbType::Double;
    } else if (t.contains(u"date") || t.contains(u"time")) {
        out.type = DbType::DateTime;
    } else if (t.contains(u"char") || t.contains(u"text")) {
        out.type = DbType::Text;
        out.length = size(0);
    }
    return out;
}

ProcParam declaredParam(const QString &name, const QString &declaration, ParamDirection direction)
{
    const DeclaredType t = parseDeclaredType(declaration);
    return ProcParam{name, t.type, direction, t.length, t.precision, t.scale};
}

QVariant argumentValue(const Procedure &procedure, const ProcParam &param, const QVariant &value)
{
    // NULL in gives NULL out for every parameter type.
    if (dbvalue::isNull(value))
        return QVariant();
    switch (param.type) {
    case DbType::Null:
        return value;
    case DbType::Text: {
        const QString text = dbvalue::toText(value);
        if (param.length > 0 && text.size() > param.length)
            refuseArgument(procedure, param, QStringLiteral("بيش از %1 حرف است").arg(param.length));
        return text;
    }
    case DbType::Bool: {
        // 'true' and 'false' are accepted in any case. Other text must be a number, and any
        // non-zero number is true; blank text is NULL.
        if (isTextValue(value)) {
            const QString s = value.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
        }
        const std::optional<Decimal> d = numberArgument(procedure, param, value);
        return d ? QVariant(!d->isZero()) : QVariant();
    }
    case DbType::Int16:
    case DbType::Int32:
    case DbType::Int64: {
        const std::optional<Decimal> d = numberArgument(procedure, param, value);
        if (!d)
            return QVariant();
        // A number with a fraction is cut to its whole part as the server does; a text with
        // one is no integer there.
        if (isTextValue(value) && !d->isInteger())
            refuseArgument(procedure, param, QStringLiteral("بايد عدد صحيح باشد"));
        const qint64 whole = d->truncated();
        // Checked against the signed limits: Int16 accepts -32768..32767.
        const qint64 limit = param.type == DbType::Int16   ? std::numeric_limits<qint16>::max()
                             : param.type == DbType::Int32 ? std::numeric_limits<qint32>::max()
                                                           : std::numeric_limits<qint64>::max();
        if (whole > limit || whole < -limit - 1)
            refuseArgument(procedure, param, QStringLiteral("از محدوده نوع %1 بيرون است").arg(dbTypeName(param.type)));
        return QVariant(whole);
    }
    case DbType::Decimal: {
        const std::optional<Decimal> d = numberArgument(procedure, param, value);
        if (!d)
            return QVariant();
        // Checked only when a precision was declared. Example: DECIMAL(5,2) accepts 123.45 but
        // refuses 1.234 (three decimals) and 1234 (four whole digits, limit 3).
        if (param.precision > 0) {
            if (d->normalized().scale() > param.scale)
                refuseArgument(procedure, param, QStringLiteral("بيش از %1 رقم اعشار دارد").arg(param.scale));
            if (integerDigits(*d) > param.precision - param.scale)
                refuseArgument(procedure, param,
                               QStringLiteral("بيش از %1 رقم صحيح دارد").arg(param.precision - param.scale));
        }
        return dbvalue::fromDecimal(*d);
    }
    case DbType::Double: {
        if (!isTextValue(value))
            return dbvalue::coerce(value, DbType::Double);
        const QString s = value.toString().trimmed();
        if (s.isEmpty())
            return QVariant();
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            refuseArgument(procedure, param, QStringLiteral("عدد نيست"));
        return d;
    }
    case DbType::DateTime:
    case DbType::Binary:
        // DateTime and Binary are not range-checked here; the conversion is left to
        // dbvalue::coerce.
        return dbvalue::coerce(value, param.type);
    }
    return value;
}

void registerConstraintMessage(ConstraintMessage provider)
{
    auto &m = constraintMessages();
    QWriteLocker locker(&m.lock);
    m.providers.append(std::move(provider));
}

QString constraintMessage(sqlite3 *db, sqlite3_stmt *stmt, int code, const QString &message)
{
    // The list is copied under the read lock and the providers are called after it is released. A
    // provider may therefore register another without deadlocking. An empty result means no
    // provider had an answer.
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
    // A name that differs only in case replaces the earlier entry.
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

Decimal ProcContext::site() const
{
    // The fractional part of the session identifier. Example: 42.7 gives 0.7.
    const Decimal identifier = m_session.identifier();
    return identifier - identifier.floor();
}

ProcContext::ProcContext(Session &session, const Procedure &procedure, QVector<QVariant> &values,
                         QList<ResultSet> *results)
    : m_session(session), m_procedure(procedure), m_values(values), m_results(results)
{
}

const QVariant &ProcContext::arg(int index) const
{
    static const QVariant null;
    // An out-of-range index reads as a static NULL rather than failing, so omitted trailing
    // arguments behave as NULL.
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
    // Truncates toward zero; gives fallback when decimal() yields nothing.
    return d ? d->truncated() : fallback;
}

void ProcContext::setOut(int index, const QVariant &value)
{
    // The index is zero-based, but the message shows it one-based. params must hold an entry for
    // every index of m_values, and the value is coerced to that entry's declared type.
    if (index < 0 || index >= m_values.size())
        throw DbError(QStringLiteral("Procedure %1 has no parameter %2.").arg(m_procedure.name).arg(index + 1));
    const DbType type = m_procedure.params[index].type;
    m_values[index] = dbvalue::coerce(value, type);
}

void ProcContext::addResult(ResultSet rows)
{
    // Without a results list, result sets are dropped.
    if (m_results)
        m_results->append(std::move(rows));
}

ResultSet ProcContext::query(const QString &tsql, const QVariantList &params)
{
    BatchResult r = m_session.execute(tsql, params);
    // Only the first result set of the batch is returned; a batch with none gives an empty
    // ResultSet.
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

bool ProcContext::callerTableExists(const QString &table, const QString &remedy)
{
    // True when object_id finds the table in tempdb. Otherwise, if the session says reopening
    // dropped it, this throws the error the session builds from the table and remedy; if not, it
    // returns false.
    if (!dbvalue::isNull(scalar(QStringLiteral("SELECT object_id('tempdb..%1')").arg(table))))
        return true;
    if (m_session.droppedByReopening(table))
        throw m_session.droppedTableError(table, remedy);
    return false;
}

}  // namespace vemak::server
