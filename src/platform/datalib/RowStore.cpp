#include "platform/datalib/RowStore.h"

#include "platform/datalib/Connection.h"
#include "platform/datalib/FieldSpec.h"
#include "platform/datalib/LibraryDates.h"
#include "platform/os/ProgramLog.h"

#include <QDateTime>
#include <algorithm>
#include <QSet>
#include <QVector>
#include <limits>

namespace vemak::datalib {

namespace {

// Every text the user sees from the store.
constexpr QStringView kNotANumber = u"مقدار «%1» بايد عدد باشد";
constexpr QStringView kTooManyDigits = u"مقدار «%1» بيش از حد مجاز رقم دارد";
constexpr QStringView kTooLong = u"طول «%1» بيش از %2 حرف است";
constexpr QStringView kRequired = u"مقدار «%1» وارد نشده است";
constexpr QStringView kNotADate = u"تاريخ وارد شده در «%1» صحيح نيست";
constexpr QStringView kWindowLeftEmpty =
    u"اين پنجره مقدار يكي از ستونهاي لازم را پر نكرده است و ذخيره ممكن نيست؛ با مسئول سيستم تماس بگيريد";
constexpr QStringView kRowMissing = u"ركورد جاري توسط كاربر ديگري حذف شده است";

// The client's Decimal holds 18 significant digits; a value needing more cannot be bound
// exactly, whatever the column allows.
constexpr int kMaxDecimalDigits = 18;

const ColumnSchema *findColumn(const QList<ColumnSchema> &schema, QStringView name)
{
    for (const ColumnSchema &c : schema) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

qsizetype indexOf(const RowValues &values, QStringView column)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values[i].column.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------- numbers

// A number as typed, reduced to Latin digits.
struct NumberText {
    bool negative = false;
    QString whole;     // without leading zeros
    QString fraction;  // without trailing zeros

    bool isZero() const { return whole.isEmpty() && fraction.isEmpty(); }
    QString latin() const
    {
        QString s = negative ? QStringLiteral("-") : QString();
        s += whole.isEmpty() ? QStringLiteral("0") : whole;
        if (!fraction.isEmpty())
            s += u'.' + fraction;
        return s;
    }
};

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= 0x06F0 && u <= 0x06F9)  // Persian
        return u - 0x06F0;
    if (u >= 0x0660 && u <= 0x0669)  // Arabic-Indic
        return u - 0x0660;
    return -1;
}

// Blanks and the direction marks a right-to-left editor or a paste leaves around a number.
bool ignoredAround(QChar c)
{
    const char16_t u = c.unicode();
    return c.isSpace() || u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

QStringView trimmedNumber(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && ignoredAround(text[begin]))
        ++begin;
    while (end > begin && ignoredAround(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Latin, Persian or Arabic-Indic digits, a leading sign, one "." or Persian decimal separator.
std::optional<NumberText> readNumber(QStringView typed)
{
    const QStringView text = trimmedNumber(typed);
    NumberText n;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'\u2212' || text[i] == u'+')) {
        n.negative = text[i] != u'+';
        ++i;
    }
    bool point = false;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' || c == u'\u066B') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        const int d = digitValue(c);
        if (d < 0)
            return std::nullopt;
        ++digits;
        (point ? n.fraction : n.whole).append(QChar(u'0' + d));
    }
    if (digits == 0)
        return std::nullopt;
    qsizetype lead = 0;
    while (lead < n.whole.size() && n.whole[lead] == u'0')
        ++lead;
    n.whole.remove(0, lead);
    while (n.fraction.endsWith(u'0'))
        n.fraction.chop(1);
    if (n.isZero())
        n.negative = false;
    return n;
}

// A value that is not text (one a screen set), written as a number text.
QString numberText(const QVariant &v)
{
    if (const std::optional<Decimal> d = dbvalue::toDecimal(v))
        return d->toString();
    return v.toString();
}

enum class NumberKind { None, Integer, Exact, Float, Bit };

NumberKind numberKind(const ColumnSchema &c)
{
    const QString &t = c.baseType;
    if (t == u"int" || t == u"integer" || t == u"bigint" || t == u"smallint" || t == u"tinyint")
        return NumberKind::Integer;
    if (t == u"decimal" || t == u"numeric" || t == u"money" || t == u"smallmoney")
        return NumberKind::Exact;
    if (t == u"float" || t == u"real" || t == u"double" || t == u"double precision")
        return NumberKind::Float;
    if (t == u"bit")
        return NumberKind::Bit;
    return NumberKind::None;
}

struct IntegerRange {
    qint64 min;
    qint64 max;
};

IntegerRange integerRange(const QString &baseType)
{
    if (baseType == u"tinyint")
        return {0, 255};
    if (baseType == u"smallint")
        return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    if (baseType == u"int")
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
}

ValueProblem problem(const ColumnSchema &c, ValueProblem::Kind kind, const QString &detail)
{
    return ValueProblem{c.name, kind, detail, kind == ValueProblem::Kind::TooLong ? c.maxLength : 0};
}

// Converts `value` (non-NULL) for a number column in place; the problem when it cannot.
std::optional<ValueProblem> convertNumber(const ColumnSchema &c, NumberKind kind, QVariant &value)
{
    using Kind = ValueProblem::Kind;
    const bool typed = value.metaType().id() == QMetaType::QString;
    const QString text = typed ? value.toString() : numberText(value);
    if (kind == NumberKind::Bit) {
        const QStringView word = trimmedNumber(text);
        if (word.compare(u"true", Qt::CaseInsensitive) == 0 || word.compare(u"false", Qt::CaseInsensitive) == 0) {
            value = qint64(word.compare(u"true", Qt::CaseInsensitive) == 0 ? 1 : 0);
            return std::nullopt;
        }
    }
    const std::optional<NumberText> n = readNumber(text);
    if (!n)
        return problem(c, Kind::NotANumber, QStringLiteral("'%1' is not a number").arg(text));
    switch (kind) {
    case NumberKind::Bit:
        // As the server converts: any number but zero is 1.
        value = qint64(n->isZero() ? 0 : 1);
        return std::nullopt;
    case NumberKind::Float: {
        bool ok = false;
        const double d = n->latin().toDouble(&ok);
        if (!ok)
            return problem(c, Kind::TooManyDigits, QStringLiteral("%1 is out of the range of %2").arg(text, c.baseType));
        value = d;
        return std::nullopt;
    }
    case NumberKind::Integer: {
        const IntegerRange range = integerRange(c.baseType);
        if (!n->fraction.isEmpty())
            return problem(c, Kind::TooManyDigits, QStringLiteral("%1 is not a whole number").arg(text));
        // readNumber drops leading zeros, so zero comes with no whole digits at all.
        bool inRange = n->whole.size() <= 19;
        quint64 magnitude = 0;
        if (inRange && !n->whole.isEmpty())
            magnitude = n->whole.toULongLong(&inRange);
        const quint64 limit = n->negative ? quint64(-(range.min + 1)) + 1 : quint64(range.max);
        if (!inRange || magnitude > limit)
            return problem(c, Kind::TooManyDigits, QStringLiteral("%1 is outside the range of %2").arg(text, c.baseType));
        value = n->negative ? qint64(0 - magnitude) : qint64(magnitude);
        return std::nullopt;
    }
    case NumberKind::Exact: {
        if (n->fraction.size() > c.scale)
            return problem(c, Kind::TooManyDigits,
                           QStringLiteral("%1 has more than %2 fraction digits").arg(text).arg(c.scale));
        if (n->whole.size() > c.precision - c.scale || n->whole.size() + n->fraction.size() > kMaxDecimalDigits)
            return problem(c, Kind::TooManyDigits,
                           QStringLiteral("%1 does not fit %2(%3,%4)").arg(text, c.baseType).arg(c.precision).arg(c.scale));
        const QString digits = n->whole + n->fraction;
        const qint64 mantissa = digits.isEmpty() ? 0 : digits.toLongLong();
        value = dbvalue::fromDecimal(Decimal::fromParts(n->negative ? -mantissa : mantissa, int(n->fraction.size())));
        return std::nullopt;
    }
    case NumberKind::None:
        break;
    }
    return std::nullopt;
}

// Converts one value for its column in place: an empty text becomes NULL.
std::optional<ValueProblem> convert(const ColumnSchema &c, QVariant &value)
{
    if (dbvalue::isNull(value))
        return std::nullopt;
    const NumberKind kind = numberKind(c);
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.isEmpty() || (kind != NumberKind::None && trimmedNumber(text).isEmpty())) {
            value = QVariant();
            return std::nullopt;
        }
    }
    if (kind != NumberKind::None)
        return convertNumber(c, kind, value);
    if (c.type == DbType::Text) {
        const QString text = value.metaType().id() == QMetaType::QString ? value.toString() : dbvalue::toText(value);
        // Characters as the server counts them in nvarchar: UTF-16 units (every Persian
        // letter is one).
        if (c.maxLength > 0 && text.size() > c.maxLength)
            return problem(c, ValueProblem::Kind::TooLong,
                           QStringLiteral("%1 characters, at most %2").arg(text.size()).arg(c.maxLength));
        value = text;
    }
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------- messages

QString valueProblemMessage(const ValueProblem &problem, const QString &caption)
{
    const QString name = caption.isEmpty() ? problem.column : caption;
    switch (problem.kind) {
    case ValueProblem::Kind::NotANumber: return kNotANumber.toString().arg(name);
    case ValueProblem::Kind::TooManyDigits: return kTooManyDigits.toString().arg(name);
    case ValueProblem::Kind::TooLong: return kTooLong.toString().arg(name).arg(problem.maxLength);
    case ValueProblem::Kind::Required: return kRequired.toString().arg(name);
    case ValueProblem::Kind::NotADate: return kNotADate.toString().arg(name);
    }
    return {};
}

QString windowLeftEmptyMessage(const QString &where, const QString &table, const QString &column)
{
    os::logLine(QStringLiteral("%1: ستون لازم %2 پر نشد").arg(where, table.isEmpty() ? column : table + u'.' + column));
    return kWindowLeftEmpty.toString();
}

namespace {

QString problemsText(const QList<ValueProblem> &problems)
{
    QStringList lines;
    for (const ValueProblem &p : problems) {
        const QString line = p.kind == ValueProblem::Kind::Required ? windowLeftEmptyMessage(QStringLiteral("ذخيره"), QString(), p.column)
                                                                    : valueProblemMessage(p, p.column);
        if (!lines.contains(line))
            lines.append(line);
    }
    return lines.join(u'\n');
}

}  // namespace

RowCheckError::RowCheckError(QList<ValueProblem> problems)
    : DbError(problemsText(problems)), m_problems(std::move(problems))
{
}

RowMissingError::RowMissingError() : DbError(kRowMissing.toString()) {}

const QString kStaleRowMessage =
    QStringLiteral("اين رديف پس از خواندن، توسط كاربر ديگري تغيير كرده است. اطلاعات دوباره خوانده شد؛ تغييرات خود را دوباره وارد كنيد.");
const QString kStateChangedMessage = QStringLiteral("وضعيت اين رديف تغيير كرده است و قابل ويرايش نيست");

StaleRowError::StaleRowError() : DbError(kStaleRowMessage) {}

namespace {

// A date-time as read or typed: the server's text forms ("2025-03-01 10:20:30.000") or a
// value; invalid when it is neither.
QDateTime momentOf(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString text = dbvalue::toText(v).trimmed();
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(QString(text).replace(u' ', u'T'), Qt::ISODateWithMs);
    return t;
}

// Two values of a column as the store compares them: numbers by value, dates by their
// moment, text by its letters, NULL only with NULL.
bool sameStored(const ColumnSchema &c, const QVariant &a, const QVariant &b)
{
    const bool na = dbvalue::isNull(a);
    const bool nb = dbvalue::isNull(b);
    if (na || nb)
        return na == nb;
    if (c.type == DbType::DateTime) {
        const QDateTime x = momentOf(a);
        const QDateTime y = momentOf(b);
        if (x.isValid() && y.isValid())
            return x == y;
    }
    if (numberKind(c) != NumberKind::None || c.type == DbType::Decimal || c.type == DbType::Double) {
        const std::optional<Decimal> x = dbvalue::toDecimal(a);
        const std::optional<Decimal> y = dbvalue::toDecimal(b);
        if (x && y)
            return *x == *y;
    }
    return dbvalue::toText(a) == dbvalue::toText(b);
}

// A value as the store binds it for its column; one that does not convert stays as it is.
QVariant storedForm(const ColumnSchema &c, QVariant value)
{
    QVariant converted = value;
    return convert(c, converted) ? value : converted;
}

}  // namespace

bool StateSet::contains(const QVariant &state) const
{
    const bool listed =
        std::any_of(states.cbegin(), states.cend(), [&](const QVariant &s) { return dbvalue::sameValue(s, state); });
    return listed != except;
}

bool RowStateGuard::allowsEdit(const QVariant &state, const QStringList &columns) const
{
    if (!active() || edit.contains(state))
        return true;
    for (const LaterEdit &later : laterEdits) {
        if (!later.states.contains(state))
            continue;
        if (columns.isEmpty())
            return true;  // some column may still change: the edit may begin
        const bool inside = std::all_of(columns.cbegin(), columns.cend(), [&](const QString &c) {
            return later.columns.contains(c, Qt::CaseInsensitive);
        });
        if (inside)
            return true;
    }
    return false;
}

bool RowStateGuard::allowsDelete(const QVariant &state) const
{
    return !active() || remove.contains(state);
}

QString RowStateGuard::refusal() const
{
    return message.isEmpty() ? kStateChangedMessage : message;
}

// ---------------------------------------------------------------------------- the store

QList<RowValues> rowValuesOf(const Recordset &rows)
{
    QList<RowValues> out;
    for (int r = 0; r < rows.recordCount(); ++r) {
        RowValues row;
        for (int i = 0; i < rows.fieldCount(); ++i)
            row.append(ColumnValue{rows.fieldName(i), rows.rows().value(r, i)});
        out.append(std::move(row));
    }
    return out;
}

RowStore::RowStore(LookupResolver &resolver) : m_resolver(resolver) {}

Connection &RowStore::connection() const
{
    return m_resolver.connection();
}

QString RowStore::tableText(const QString &table) const
{
    return connection().databaseOfTable(table) + bracketedName(table);
}

QList<ColumnSchema> RowStore::columnSchema(const QString &table)
{
    QList<ColumnSchema> schema = m_resolver.columnSchema(table);
    if (schema.isEmpty())
        throw ConfigurationError(QStringLiteral("the table %1 does not exist").arg(table));
    return schema;
}

bool RowStore::keyIsSerial(const QString &table, const QString &keyColumn)
{
    if (!connection().createSetSNTrigger() || keyColumn.isEmpty())
        return false;
    const QList<ColumnSchema> schema = m_resolver.columnSchema(table);
    const ColumnSchema *key = findColumn(schema, keyColumn);
    if (!key || key->type != DbType::Decimal || !key->primaryKey)
        return false;
    for (const ColumnSchema &c : schema) {
        if (c.primaryKey && &c != key)
            return false;
    }
    if (isEmbeddedServer(connection().SQLServerName())) {
        const QString database = connection().databaseOfTable(table).section(u'.', 0, 0).trimmed();
        return database.isEmpty() || database.compare(connection().SQLDatabaseName(), Qt::CaseInsensitive) == 0;
    }
    return true;
}

CheckedRow RowStore::check(const QString &table, const QString &keyColumn, const RowValues &values, bool isNew,
                           bool byProcedure)
{
    const QList<ColumnSchema> schema = columnSchema(table);
    const bool serial = isNew && keyIsSerial(table, keyColumn);
    const auto isKey = [&](const ColumnSchema &c) { return c.name.compare(keyColumn, Qt::CaseInsensitive) == 0; };
    const auto required = [](const ColumnSchema &c) {
        return problem(c, ValueProblem::Kind::Required, QStringLiteral("no value for the NOT NULL column %1").arg(c.name));
    };
    CheckedRow row;
    QSet<QString> given;
    for (const ColumnValue &cv : values) {
        const ColumnSchema *column = findColumn(schema, cv.column);
        if (!column)
            throw ConfigurationError(QStringLiteral("the table %1 has no column %2").arg(table, cv.column));
        if (given.contains(column->name.toLower()))
            throw ConfigurationError(QStringLiteral("the column %1.%2 is given twice").arg(table, column->name));
        given.insert(column->name.toLower());
        ColumnValue out{column->name, cv.value};
        if (!column->generated) {
            // A date that is no date would pass as text, and every date condition on the
            // column would then fail for every user.
            if (cv.shamsiDate && !dbvalue::toText(cv.value).isEmpty() && !isStoredDate(dbvalue::toText(cv.value))) {
                row.problems.append(problem(*column, ValueProblem::Kind::NotADate,
                                            QStringLiteral("%1 is not a Shamsi date yymmdd").arg(dbvalue::toText(cv.value))));
            } else if (std::optional<ValueProblem> p = convert(*column, out.value)) {
                row.problems.append(*p);
            } else if (dbvalue::isNull(out.value) && !(byProcedure && isNew) && !column->nullable) {
                // A new row's default fills the column; an edited row's key is not written.
                // An edited row held a value there, so an empty one is the user's: an update
                // procedure could only fail on it or keep the old value, dropping the edit.
                const bool missing = isNew ? !column->hasDefault && !(serial && isKey(*column)) : !isKey(*column);
                if (missing)
                    row.problems.append(required(*column));
            }
        }
        row.values.append(out);
    }
    if (isNew && !byProcedure) {
        for (const ColumnSchema &c : schema) {
            if (given.contains(c.name.toLower()) || c.nullable || c.hasDefault || c.generated || (serial && isKey(c)))
                continue;
            row.problems.append(required(c));
        }
    }
    return row;
}

namespace {

const ColumnSchema &keyColumnOf(const QList<ColumnSchema> &schema, const QString &table, const QString &keyColumn)
{
    if (keyColumn.isEmpty())
        throw ConfigurationError(QStringLiteral("a row of %1 cannot be found without a key column").arg(table));
    const ColumnSchema *key = findColumn(schema, keyColumn);
    if (!key)
        throw ConfigurationError(QStringLiteral("the table %1 has no key column %2").arg(table, keyColumn));
    return *key;
}

// The key as the column holds it; a key that does not convert goes as given (and finds no row).
QVariant keyValue(const ColumnSchema &key, const QVariant &value)
{
    const QVariant converted = dbvalue::coerce(value, key.type);
    return dbvalue::isNull(converted) ? value : converted;
}

// The row's values with the key set to `key`.
RowValues withKey(RowValues values, const ColumnSchema &key, const QVariant &value)
{
    const qsizetype at = indexOf(values, key.name);
    if (at >= 0)
        values[at].value = value;
    else
        values.append(ColumnValue{key.name, value});
    return values;
}

qint64 rowCountOf(const BatchResult &result)
{
    if (result.resultSets.isEmpty() || result.resultSets.last().isEmpty())
        return 0;
    return result.resultSets.last().value(0, 0).toLongLong();
}

}  // namespace

QVariant RowStore::insert(const QString &table, const QString &keyColumn, const RowValues &values,
                          const QString &procedure)
{
    m_lastCommand = {};
    const QList<ColumnSchema> schema = columnSchema(table);
    const ColumnSchema *key = keyColumn.isEmpty() ? nullptr : &keyColumnOf(schema, table, keyColumn);
    CheckedRow row = check(table, keyColumn, values, true, !procedure.isEmpty());
    if (!row.ok())
        throw RowCheckError(row.problems);
    const bool serial = key && keyIsSerial(table, key->name);
    QVariant givenKey;
    if (key) {
        const qsizetype at = indexOf(row.values, key->name);
        givenKey = at >= 0 ? row.values[at].value : QVariant();
        if (serial && dbvalue::isNull(givenKey)) {
            givenKey = dbvalue::fromDecimal(Decimal(0));
            row.values = withKey(row.values, *key, givenKey);
        }
    }
    if (!procedure.isEmpty()) {
        TransactionGuard transaction(connection());
        runCheck(StoreKind::Insert, givenKey, row.values, {});
        const QVariant stored = callProcedure(StoreKind::Insert, procedure, key, row.values);
        runHook(StoreKind::Insert, stored, row.values, {});
        transaction.commit();
        return stored;
    }

    QStringList columns;
    QStringList markers;
    QVariantList params;
    for (const ColumnValue &cv : std::as_const(row.values)) {
        const ColumnSchema *c = findColumn(schema, cv.column);
        // A NULL for a column with a default lets the default fill it.
        if (c->generated || (dbvalue::isNull(cv.value) && c->hasDefault))
            continue;
        columns.append(bracketedName(c->name));
        markers.append(QStringLiteral("?"));
        params.append(cv.value);
    }
    const QString target = tableText(table);
    const QString statement =
        columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target)
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(target, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));

    // The stored key is read in the same batch and transaction as the insert.
    QString batch = statement;
    QVariantList batchParams = params;
    bool readBack = false;
    if (key) {
        const QString k = bracketedName(key->name);
        if (isEmbeddedServer(connection().SQLServerName())) {
            // Exact whatever the trigger did: the row is found by the rowid SQLite gave it.
            batch += QStringLiteral(";\nSELECT %1 FROM %2 WHERE rowid = @@IDENTITY").arg(k, target);
            readBack = true;
        } else if (key->generated) {
            batch += QStringLiteral(";\nSELECT SCOPE_IDENTITY()");
            readBack = true;
        } else if (const std::optional<Decimal> given = dbvalue::toDecimal(givenKey);
                   serial && given && *given >= Decimal(0) && *given < Decimal(1)) {
            // The trigger gave the row the site's next serial; until this transaction ends no
            // other session's trigger can pass it (its scan from the top waits on this row).
            const Decimal site = given->isZero() ? connection().identifier() : *given;
            batch += QStringLiteral(";\nSELECT MAX(%1) FROM %2 WHERE %1 >= 1 AND %1 - FLOOR(%1) = ?").arg(k, target);
            batchParams.append(dbvalue::fromDecimal(site));
            readBack = true;
        }
    }

    TransactionGuard transaction(connection());
    runCheck(StoreKind::Insert, givenKey, row.values, {});
    const BatchResult result = connection().executeBatch(batch, batchParams);
    QVariant stored = givenKey;
    if (readBack) {
        if (result.resultSets.isEmpty() || result.resultSets.last().isEmpty() ||
            dbvalue::isNull(result.resultSets.last().value(0, 0)))
            throw DbError(QStringLiteral("The key of the new row of %1 could not be read back.").arg(table));
        stored = result.resultSets.last().value(0, 0);
    }
    const QVariant storedKey = key ? dbvalue::coerce(stored, key->type) : QVariant();
    runHook(StoreKind::Insert, storedKey, row.values, {});
    transaction.commit();
    m_lastCommand = StoreCommand{StoreKind::Insert, QString(), statement, params};
    return storedKey;
}

void RowStore::update(const QString &table, const QString &keyColumn, const QVariant &key, const RowValues &values,
                      const RowValues &read, const QString &procedure)
{
    updateRow(table, keyColumn, key, values, &read, procedure);
}

void RowStore::update(const QString &table, const QString &keyColumn, const QVariant &key, const RowValues &values,
                      const QString &procedure)
{
    updateRow(table, keyColumn, key, values, nullptr, procedure);
}

void RowStore::remove(const QString &table, const QString &keyColumn, const QVariant &key, const RowValues &shown,
                      const QString &procedure)
{
    removeRow(table, keyColumn, key, &shown, procedure);
}

void RowStore::remove(const QString &table, const QString &keyColumn, const QVariant &key, const QString &procedure)
{
    removeRow(table, keyColumn, key, nullptr, procedure);
}

namespace {

// One column's part of a write's condition: it still holds the value read. The row read in
// the transaction is held against other writers to the commit (readForUpdate), which is what
// keeps a procedure's write and a date-time column (its text form differs between back ends)
// safe; the other columns also go into the library's own statement.
struct Held {
    const ColumnSchema *column;
    QVariant value;
};

void addConditions(const QList<Held> &held, QString &where, QVariantList &params)
{
    for (const Held &h : held) {
        if (h.column->type == DbType::DateTime)
            continue;
        const QString c = bracketedName(h.column->name);
        if (dbvalue::isNull(h.value) && h.column->type == DbType::Text) {
            // An empty text is no value to the view, whichever of the two is stored.
            where += QStringLiteral(" AND (") + c + QStringLiteral(" IS NULL OR ") + c + QStringLiteral(" = '')");
        } else if (dbvalue::isNull(h.value)) {
            where += QStringLiteral(" AND ") + c + QStringLiteral(" IS NULL");
        } else {
            where += QStringLiteral(" AND ") + c + QStringLiteral(" = ?");
            params.append(h.value);
        }
    }
}

// Whether the row read in the transaction still holds every value held.
bool stillHeld(const QList<Held> &held, const RowValues &stored)
{
    for (const Held &h : held) {
        const qsizetype at = indexOf(stored, h.column->name);
        if (at < 0 || !sameStored(*h.column, storedForm(*h.column, stored[at].value), h.value))
            return false;
    }
    return true;
}

}  // namespace

void RowStore::updateRow(const QString &table, const QString &keyColumn, const QVariant &key, const RowValues &values,
                         const RowValues *read, const QString &procedure)
{
    m_lastCommand = {};
    const QList<ColumnSchema> schema = columnSchema(table);
    const ColumnSchema &keyCol = keyColumnOf(schema, table, keyColumn);
    const CheckedRow row = check(table, keyColumn, values, false, !procedure.isEmpty());
    if (!row.ok())
        throw RowCheckError(row.problems);
    const QVariant keyVal = keyValue(keyCol, key);
    const ColumnSchema *stateCol = nullptr;
    if (m_guard.active()) {
        stateCol = findColumn(schema, m_guard.column);
        if (!stateCol)
            throw ConfigurationError(QStringLiteral("the table %1 has no state column %2").arg(table, m_guard.column));
    }

    // The columns this save changes, each with the value the screen read there.
    QList<const ColumnValue *> changed;
    QList<Held> held;
    QStringList changedNames;
    for (const ColumnValue &cv : row.values) {
        const ColumnSchema *c = findColumn(schema, cv.column);
        if (c->generated || c == &keyCol)
            continue;
        const qsizetype at = read ? indexOf(*read, c->name) : -1;
        if (at >= 0) {
            const QVariant before = storedForm(*c, (*read)[at].value);
            if (sameStored(*c, cv.value, before))
                continue;
            held.append(Held{c, before});
        }
        changed.append(&cv);
        changedNames.append(c->name);
    }

    TransactionGuard transaction(connection());
    const RowValues before = rowBefore(table, keyCol, keyVal);
    if (before.isEmpty())
        throw RowMissingError();
    // A state that forbids the change says more than the conflict it usually comes with.
    QVariant storedState;
    if (stateCol) {
        storedState = before.value(indexOf(before, stateCol->name)).value;
        if (!m_guard.allowsEdit(storedState, changedNames))
            throw StateRefusedError(m_guard.refusal());
    }
    if (!stillHeld(held, before))
        throw StaleRowError();
    // The row as it will stand: the changes over what is stored now, so neither a procedure
    // nor a hook writes back a column another clerk changed meanwhile.
    RowValues merged;
    for (const ColumnValue &cv : row.values) {
        const bool isChanged =
            std::any_of(changed.cbegin(), changed.cend(), [&](const ColumnValue *c) { return c == &cv; });
        const qsizetype at = indexOf(before, cv.column);
        merged.append(isChanged || at < 0 || sameName(cv.column, keyCol.name)
                          ? cv
                          : ColumnValue{cv.column, before[at].value, cv.shamsiDate});
    }
    runCheck(StoreKind::Update, keyVal, withKey(merged, keyCol, keyVal), before);
    if (!procedure.isEmpty()) {
        const RowValues written = withKey(merged, keyCol, keyVal);
        callProcedure(StoreKind::Update, procedure, &keyCol, written);
        runHook(StoreKind::Update, keyVal, written, before);
        transaction.commit();
        return;
    }
    QStringList assignments;
    QVariantList params;
    for (const ColumnValue *cv : changed) {
        assignments.append(bracketedName(cv->column) + QStringLiteral(" = ?"));
        params.append(cv->value);
    }
    const QString k = bracketedName(keyCol.name);
    // With nothing to write the row is still touched, so the server's update triggers and
    // the hook see the save as before.
    if (assignments.isEmpty())
        assignments.append(k + QStringLiteral(" = ") + k);
    QString where = k + QStringLiteral(" = ?");
    params.append(keyVal);
    addConditions(held, where, params);
    if (stateCol && !changedNames.contains(stateCol->name, Qt::CaseInsensitive))
        addConditions({Held{stateCol, storedState}}, where, params);
    const QString statement = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                  .arg(tableText(table), assignments.join(QStringLiteral(", ")), where);
    if (rowCountOf(connection().executeBatch(statement + QStringLiteral(";\nSELECT @@ROWCOUNT"), params)) == 0)
        throw StaleRowError();
    runHook(StoreKind::Update, keyVal, merged, before);
    transaction.commit();
    m_lastCommand = StoreCommand{StoreKind::Update, QString(), statement, params};
}

void RowStore::removeRow(const QString &table, const QString &keyColumn, const QVariant &key, const RowValues *shown,
                         const QString &procedure)
{
    m_lastCommand = {};
    const QList<ColumnSchema> schema = columnSchema(table);
    const ColumnSchema &keyCol = keyColumnOf(schema, table, keyColumn);
    const QVariant keyVal = keyValue(keyCol, key);
    const RowValues written{ColumnValue{keyCol.name, keyVal}};
    const ColumnSchema *stateCol = nullptr;
    if (m_guard.active()) {
        stateCol = findColumn(schema, m_guard.column);
        if (!stateCol)
            throw ConfigurationError(QStringLiteral("the table %1 has no state column %2").arg(table, m_guard.column));
    }
    QList<Held> held;
    if (shown) {
        for (const ColumnValue &cv : *shown) {
            const ColumnSchema *c = findColumn(schema, cv.column);
            if (!c)
                throw ConfigurationError(QStringLiteral("the table %1 has no column %2").arg(table, cv.column));
            if (c != &keyCol && !c->generated)
                held.append(Held{c, storedForm(*c, cv.value)});
        }
    }

    TransactionGuard transaction(connection());
    const RowValues before = rowBefore(table, keyCol, keyVal);
    if (before.isEmpty())
        throw RowMissingError();
    if (stateCol) {
        const QVariant storedState = before.value(indexOf(before, stateCol->name)).value;
        if (!m_guard.allowsDelete(storedState))
            throw StateRefusedError(m_guard.refusal());
        if (!std::any_of(held.cbegin(), held.cend(), [&](const Held &h) { return h.column == stateCol; }))
            held.append(Held{stateCol, storedForm(*stateCol, storedState)});
    }
    if (!stillHeld(held, before))
        throw StaleRowError();
    runCheck(StoreKind::Delete, keyVal, written, before);
    if (!procedure.isEmpty()) {
        callProcedure(StoreKind::Delete, procedure, &keyCol, written);
        runHook(StoreKind::Delete, keyVal, written, before);
        transaction.commit();
        return;
    }
    QString where = bracketedName(keyCol.name) + QStringLiteral(" = ?");
    QVariantList params{keyVal};
    addConditions(held, where, params);
    const QString statement = QStringLiteral("DELETE FROM %1 WHERE %2").arg(tableText(table), where);
    if (rowCountOf(connection().executeBatch(statement + QStringLiteral(";\nSELECT @@ROWCOUNT"), params)) == 0)
        throw StaleRowError();
    runHook(StoreKind::Delete, keyVal, written, before);
    transaction.commit();
    m_lastCommand = StoreCommand{StoreKind::Delete, QString(), statement, params};
}

void RowStore::holdRows(const QString &table, const QString &keyColumn, const QString &linkColumn, const QVariant &link,
                        const QList<RowValues> &shown)
{
    const QList<ColumnSchema> schema = columnSchema(table);
    const ColumnSchema &keyCol = keyColumnOf(schema, table, keyColumn);
    const ColumnSchema *linkCol = findColumn(schema, linkColumn);
    if (!linkCol)
        throw ConfigurationError(QStringLiteral("the table %1 has no column %2").arg(table, linkColumn));
    const Recordset rows = connection().readForUpdate(table, QStringLiteral("*"),
                                                      bracketedName(linkCol->name) + QStringLiteral(" = ?"),
                                                      {keyValue(*linkCol, link)});
    // A row another clerk added would go with what this write removes just as a changed one.
    if (rows.recordCount() != shown.size())
        throw StaleRowError();
    const QList<RowValues> stored = rowValuesOf(rows);
    for (const RowValues &values : shown) {
        QList<Held> held;
        QVariant key;
        for (const ColumnValue &cv : values) {
            const ColumnSchema *c = findColumn(schema, cv.column);
            if (!c)
                throw ConfigurationError(QStringLiteral("the table %1 has no column %2").arg(table, cv.column));
            if (c == &keyCol)
                key = keyValue(keyCol, cv.value);
            else if (!c->generated)
                held.append(Held{c, storedForm(*c, cv.value)});
        }
        const auto same = std::find_if(stored.cbegin(), stored.cend(), [&](const RowValues &s) {
            const qsizetype at = indexOf(s, keyCol.name);
            return at >= 0 && sameStored(keyCol, keyValue(keyCol, s[at].value), key);
        });
        if (same == stored.cend() || !stillHeld(held, *same))
            throw StaleRowError();
    }
}

QVariant RowStore::callProcedure(StoreKind kind, const QString &procedure, const ColumnSchema *key,
                                 const RowValues &values)
{
    Connection &c = connection();
    const std::optional<QList<ProcParameter>> params = c.procedureParameters(procedure);
    if (!params)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(procedure));

    // Parameter "@" + column, letter case free; a parameter without a column gets NULL, an
    // OUT parameter nothing.
    QVector<QVariant> outputs(params->size());
    QList<SpArg> args;
    QStringList shown;
    QVariantList bound;
    qsizetype keyOutput = -1;
    for (qsizetype i = 0; i < params->size(); ++i) {
        const ProcParameter &p = params->at(i);
        const QString column = p.name.startsWith(u'@') ? p.name.mid(1) : p.name;
        const qsizetype at = indexOf(values, column);
        SpArg arg;
        arg.arg.type = p.type;
        arg.arg.direction = p.direction;
        if (at >= 0 && p.direction != ParamDirection::Out)
            arg.arg.value = values[at].value;
        if (p.direction != ParamDirection::In) {
            QVariant *slot = &outputs[i];
            arg.sink = [slot](const QVariant &v) { *slot = v; };
            if (key && column.compare(key->name, Qt::CaseInsensitive) == 0)
                keyOutput = i;
        }
        shown.append(p.name + QStringLiteral(" = ?") +
                     (p.direction == ParamDirection::In ? QString() : QStringLiteral(" OUTPUT")));
        bound.append(arg.arg.value);
        args.append(std::move(arg));
    }

    const Recordset rows = c.SPRecordset(procedure, args);
    m_lastCommand = StoreCommand{kind, procedure,
                                 QStringLiteral("EXEC ") + procedure +
                                     (shown.isEmpty() ? QString() : u' ' + shown.join(QStringLiteral(", "))),
                                 bound};

    if (kind != StoreKind::Insert || !key)
        return {};
    if (keyOutput >= 0 && !dbvalue::isNull(outputs[keyOutput]))
        return dbvalue::coerce(outputs[keyOutput], key->type);
    if (!rows.isEmpty() && rows.fieldCount() > 0 && !dbvalue::isNull(rows.rows().value(0, 0)))
        return dbvalue::coerce(rows.rows().value(0, 0), key->type);
    const qsizetype at = indexOf(values, key->name);
    return at >= 0 ? dbvalue::coerce(values[at].value, key->type) : QVariant();
}

bool RowStore::rowExists(const QString &table, const QString &keyColumn, const QVariant &key)
{
    const QList<ColumnSchema> schema = columnSchema(table);
    const ColumnSchema &keyCol = keyColumnOf(schema, table, keyColumn);
    return !connection()
                .Execute(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tableText(table), bracketedName(keyCol.name)),
                         {keyValue(keyCol, key)})
                .eof();
}

RowValues RowStore::rowBefore(const QString &table, const ColumnSchema &key, const QVariant &keyValue)
{
    // Held from here to the commit, so the compare, the state guard, the procedure and the
    // hook all see what this save really replaces.
    const Recordset rows =
        connection().readForUpdate(table, QStringLiteral("*"), bracketedName(key.name) + QStringLiteral(" = ?"), {keyValue});
    RowValues before;
    if (rows.recordCount() == 0)
        return before;
    for (int i = 0; i < rows.fieldCount(); ++i)
        before.append(ColumnValue{rows.fieldName(i), rows.rows().value(0, i)});
    return before;
}

void RowStore::runHook(StoreKind kind, const QVariant &key, const RowValues &written, const RowValues &before)
{
    if (!m_hook)
        return;
    try {
        m_hook(StoreHookCall{kind, key, written, before});
    } catch (...) {
        m_lastCommand = {};
        throw;
    }
}

void RowStore::runCheck(StoreKind kind, const QVariant &key, const RowValues &written, const RowValues &before)
{
    if (m_check)
        m_check(StoreHookCall{kind, key, written, before});
}

QVariant StoreHookCall::writtenValue(const QString &column) const
{
    const qsizetype at = indexOf(written, column);
    return at >= 0 ? written[at].value : QVariant();
}

QVariant StoreHookCall::beforeValue(const QString &column) const
{
    const qsizetype at = indexOf(before, column);
    return at >= 0 ? before[at].value : QVariant();
}

}  // namespace vemak::datalib
