/*
 * Maps between database type names, QVariant values and the program's DbType and Decimal. It
 * registers Decimal conversions with QMetaType, names and parses declared column types, and
 * provides the dbvalue helpers: null test, conversion to Decimal, coercion to a column type,
 * classification, text form and comparison. toDecimal is the shared numeric path: coerce,
 * sameValue and the Bool branch all fall back on it, so what counts as a number is decided there.
 * DbError adds a message, a code and an SQL state to std::runtime_error.
 */
#include "platform/base/DbTypes.h"

#include <QDateTime>

namespace vemak {

namespace {
// Runs during static initialisation so QVariant can turn a Decimal into QString or double; the
// returned id itself is never read.
[[maybe_unused]] const int kDecimalMetaType = [] {
    QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
    QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
    return qMetaTypeId<Decimal>();
}();
}  // namespace

QString dbTypeName(DbType type)
{
    switch (type) {
    case DbType::Null: return QStringLiteral("null");
    case DbType::Bool: return QStringLiteral("bit");
    case DbType::Int16: return QStringLiteral("smallint");
    case DbType::Int32: return QStringLiteral("int");
    case DbType::Int64: return QStringLiteral("bigint");
    case DbType::Decimal: return QStringLiteral("decimal");
    case DbType::Double: return QStringLiteral("float");
    case DbType::Text: return QStringLiteral("nvarchar");
    case DbType::DateTime: return QStringLiteral("datetime");
    case DbType::Binary: return QStringLiteral("varbinary");
    }
    // A DbType value outside the enum gets an empty name.
    return {};
}

// Matching is done on the lowercased declared text: "NUMERIC(18,2)" gives Decimal, "varchar(50)"
// gives Text, "varbinary" gives Binary, and null, empty or unknown text gives Null.
DbType declaredDbType(const char *declared)
{
    if (!declared || !*declared)
        return DbType::Null;
    const QByteArray t = QByteArray(declared).toLower();
    if (t.startsWith("decimal") || t.startsWith("numeric") || t.startsWith("money") || t.startsWith("smallmoney"))
        return DbType::Decimal;
    if (t.startsWith("bigint"))
        return DbType::Int64;
    if (t.startsWith("smallint") || t.startsWith("tinyint"))
        return DbType::Int16;
    if (t.startsWith("int") || t == "integer")
        return DbType::Int32;
    if (t.startsWith("bit"))
        return DbType::Bool;
    if (t.startsWith("float") || t.startsWith("real") || t.startsWith("double"))
        return DbType::Double;
    if (t.contains("date") || t.contains("time"))
        return DbType::DateTime;
    if (t.contains("char") || t.contains("text") || t.startsWith("uniqueidentifier"))
        return DbType::Text;
    if (t.contains("binary") || t.startsWith("image") || t.startsWith("blob"))
        return DbType::Binary;
    return DbType::Null;
}

DbError::DbError(const QString &message, int code, const QString &sqlState)
    : std::runtime_error(message.toStdString()), m_message(message), m_code(code), m_sqlState(sqlState)
{
}

namespace dbvalue {

bool isNull(const QVariant &v)
{
    // Both an invalid QVariant and a valid one holding null count as null.
    return !v.isValid() || v.isNull();
}

QVariant fromDecimal(const Decimal &d)
{
    return QVariant::fromValue(d);
}

std::optional<Decimal> toDecimal(const QVariant &v)
{
    if (isNull(v))
        return std::nullopt;
    // Integer types are widened through toLongLong and bool becomes 0 or 1. A double that
    // Decimal::fromDouble throws on yields nullopt, and text is left to Decimal::parse.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Decimal(v.toLongLong());
    case QMetaType::Bool:
        return Decimal(v.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        try {
            return Decimal::fromDouble(v.toDouble());
        } catch (const std::exception &) {
            return std::nullopt;
        }
    case QMetaType::QString:
        return Decimal::parse(v.toString());
    case QMetaType::QByteArray:
        return Decimal::parse(std::string_view(v.toByteArray().constData(), std::size_t(v.toByteArray().size())));
    default:
        if (v.metaType() == QMetaType::fromType<Decimal>())
            return v.value<Decimal>();
        return std::nullopt;
    }
}

QVariant coerce(const QVariant &v, DbType type)
{
    // Null input gives null output for every target type; DbType::Null passes the value through
    // unchanged.
    if (isNull(v))
        return QVariant();
    switch (type) {
    case DbType::Null:
        return v;
    case DbType::Bool: {
        // Text "true" or "false" is accepted in any case. Otherwise any nonzero number is true, so
        // "2" gives true, and text that is no number gives null.
        if (v.metaType().id() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
        }
        auto d = toDecimal(v);
        return d ? QVariant(!d->isZero()) : QVariant();
    }
    case DbType::Int16:
    case DbType::Int32:
    case DbType::Int64: {
        auto d = toDecimal(v);
        // All three integer widths come back as qint64, cut by truncated(): 3.9 gives 3.
        return d ? QVariant(qint64(d->truncated())) : QVariant();
    }
    case DbType::Decimal: {
        auto d = toDecimal(v);
        return d ? fromDecimal(*d) : QVariant();
    }
    case DbType::Double: {
        if (v.metaType() == QMetaType::fromType<Decimal>())
            return v.value<Decimal>().toDouble();
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case DbType::Text:
        return toText(v);
    case DbType::DateTime:
        // Only a QDateTime is kept as is; anything else, a QDate included, becomes its text.
        if (v.metaType().id() == QMetaType::QDateTime)
            return v;
        return QVariant(v.toString());
    case DbType::Binary:
        return v.toByteArray();
    }
    return v;
}

DbType typeOf(const QVariant &v)
{
    if (isNull(v))
        return DbType::Null;
    const DbType t = typeOfMeta(v.metaType());
    // A non-null value of a meta type with no mapping is classed as Text, so typeOf gives Null
    // only for null values.
    return t == DbType::Null ? DbType::Text : t;
}

DbType typeOfMeta(QMetaType type)
{
    if (!type.isValid())
        return DbType::Null;
    // Decimal is tested before the switch because its id is registered at run time and has no case
    // label.
    if (type == QMetaType::fromType<Decimal>())
        return DbType::Decimal;
    switch (type.id()) {
    case QMetaType::Bool: return DbType::Bool;
    case QMetaType::Short:
    case QMetaType::UShort: return DbType::Int16;
    case QMetaType::Int:
    case QMetaType::UInt: return DbType::Int32;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long: return DbType::Int64;
    case QMetaType::Double:
    case QMetaType::Float: return DbType::Double;
    case QMetaType::QDateTime:
    case QMetaType::QDate: return DbType::DateTime;
    case QMetaType::QByteArray: return DbType::Binary;
    case QMetaType::QString: return DbType::Text;
    default: return DbType::Null;
    }
}

QString toText(const QVariant &v)
{
    if (isNull(v))
        return QString();
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    switch (v.metaType().id()) {
    // Doubles are written through Decimal to get decimal notation, and fall back to QVariant's
    // text when fromDouble throws.
    case QMetaType::Double:
    case QMetaType::Float:
        try {
            return Decimal::fromDouble(v.toDouble()).toString();
        } catch (const std::exception &) {
            return v.toString();
        }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    default:
        return v.toString();
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool na = isNull(a);
    const bool nb = isNull(b);
    // Two nulls are equal; a null and a non-null value never are.
    if (na || nb)
        return na == nb;
    const auto da = toDecimal(a);
    const auto db = toDecimal(b);
    // When both sides read as numbers they are compared as Decimal, so int 5 and double 5.0 are
    // the same; otherwise their text is compared.
    if (da && db)
        return *da == *db;
    return a.toString() == b.toString();
}

}  // namespace dbvalue
}  // namespace vemak
