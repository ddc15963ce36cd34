/*
 * Converts values between SQLite's storage classes and QVariant in both directions. Reads go
 * through fromSqlite for function arguments and columnFromSqlite for result columns, and both turn
 * a REAL into a Decimal through fromReal when it fits. RowReader wraps columnFromSqlite and, once
 * rowDone has counted kPlainRows rows, shares one decoded QString for each repeated text in a
 * column. Writes go through the single template store, which picks a storage class for a QVariant
 * and hands it either to a statement parameter (bindToSqlite) or to a function result
 * (resultToSqlite) through the Parameter and Result adapters.
 */
#include "server/engine/SqliteValue.h"

#include <QDateTime>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vemak::server {

namespace {

QString textOf(const unsigned char *text, int bytes)
{
    // The byte count from SQLite is passed explicitly, so the text is neither cut at a zero byte
    // nor read past its end.
    return QString::fromUtf8(reinterpret_cast<const char *>(text), bytes);
}

QVariant fromReal(double d)
{
    try {
        // Any std::exception from the conversion falls back to the double, so reading a REAL never
        // fails.
        return dbvalue::fromDecimal(Decimal::fromDouble(d));
    } catch (const std::exception &) {
        return d;  // beyond DECIMAL(18): keep the float
    }
}

}  // namespace

QVariant fromSqlite(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return qint64(sqlite3_value_int64(value));
    case SQLITE_FLOAT: return fromReal(sqlite3_value_double(value));
    case SQLITE_TEXT: return textOf(sqlite3_value_text(value), sqlite3_value_bytes(value));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    // SQLITE_NULL lands here and becomes a null QVariant.
    default: return QVariant();
    }
}

QVariant columnFromSqlite(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT: return fromReal(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: return textOf(sqlite3_column_text(stmt, column), sqlite3_column_bytes(stmt, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                          sqlite3_column_bytes(stmt, column));
    default: return QVariant();
    }
}

namespace {

// Rows read plainly before repeated texts are looked for: a short result gains nothing.
constexpr qint64 kPlainRows = 32;
// Distinct texts a column remembers.
constexpr std::size_t kMaxDistinct = 4096;
// Lookups after which a column that finds fewer than one text in four stops looking.
constexpr qint64 kTrialReads = 512;

// With is_transparent and std::equal_to<> on the map, seen.find takes a string_view straight from
// SQLite's buffer, without building a std::string for each lookup.
struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const noexcept { return std::hash<std::string_view>{}(bytes); }
};

}  // namespace

struct RowReader::TextColumn {
    // The column's latest text: a report sorted or grouped by it repeats it row after row.
    std::string lastBytes;
    QString last;
    std::unordered_map<std::string, QString, BytesHash, std::equal_to<>> seen;
    // Counts only lookups in seen: repeats of the last text and reads after the column is switched
    // off are not counted.
    qint64 reads = 0;
    qint64 hits = 0;
    // Once set it stays set for the reader's life, and seen is emptied to free its strings.
    bool off = false;
};

RowReader::RowReader() = default;
RowReader::~RowReader() = default;

// m_rows counts rows, not calls, so every column of the first 32 rows is read plainly; from the
// 33rd row on, only TEXT values take the sharing path.
QVariant RowReader::column(sqlite3_stmt *stmt, int column)
{
    if (m_rows < kPlainRows || sqlite3_column_type(stmt, column) != SQLITE_TEXT)
        return columnFromSqlite(stmt, column);
    // The text is fetched before its byte count, the order SQLite asks for, so the count is that
    // of the UTF-8 form just returned.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return text(column, bytes, sqlite3_column_bytes(stmt, column));
}

QString RowReader::text(int column, const char *bytes, int size)
{
    // The vector grows to the highest column index that reached this path, and slots are created
    // only for columns that actually held text.
    if (m_texts.size() <= std::size_t(column))
        m_texts.resize(std::size_t(column) + 1);
    std::unique_ptr<TextColumn> &slot = m_texts[std::size_t(column)];
    if (!slot)
        slot = std::make_unique<TextColumn>();
    TextColumn &t = *slot;
    const std::string_view key(bytes, std::size_t(size));
    // A run of equal texts costs one comparison and shares one QString; the isNull test stops the
    // initial state, with nothing decoded yet, from matching.
    if (key == t.lastBytes && !t.last.isNull())
        return t.last;
    // A switched-off column still keeps the last-text shortcut but no longer uses the map.
    if (t.off) {
        t.last = textOf(reinterpret_cast<const unsigned char *>(bytes), size);
        t.lastBytes.assign(key);
        return t.last;
    }
    ++t.reads;
    if (const auto it = t.seen.find(key); it != t.seen.end()) {
        ++t.hits;
        t.last = it->second;
        t.lastBytes.assign(key);
        return t.last;
    }
    t.last = textOf(reinterpret_cast<const unsigned char *>(bytes), size);
    t.lastBytes.assign(key);
    // Checked only on a miss. For example, after 512 lookups with 127 hits, 508 < 512 switches the
    // column off, while 128 hits give 512, which is not below 512, so it keeps looking.
    if (t.reads >= kTrialReads && t.hits * 4 < t.reads) {
        t.off = true;
        t.seen = {};
    } else if (t.seen.size() < kMaxDistinct) {
        t.seen.emplace(key, t.last);
    }
    return t.last;
}

namespace {

// Hands a client value to SQLite in its storage class; `out` is a statement parameter or a
// function result.
template <class Out>
void store(const QVariant &value, Out &&out)
{
    if (dbvalue::isNull(value))
        return out.null();
    // Decimal is tested before the switch because it is not one of the built-in type ids; 5.000 is
    // stored as the integer 5 and 38.101 as a REAL.
    if (value.metaType() == QMetaType::fromType<Decimal>()) {
        const Decimal d = value.value<Decimal>();
        return d.isInteger() ? out.integer(d.truncated()) : out.real(d.toDouble());
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // A bool goes in as the integer 0 or 1.
        return out.integer(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        return out.integer(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return out.real(value.toDouble());
    case QMetaType::QByteArray:
        return out.blob(value.toByteArray());
    case QMetaType::QDateTime:
        // A fixed-width text with milliseconds, so values written in this form sort as text in
        // time order.
        return out.text(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8());
    default:
        // Every other type is stored as text through dbvalue::toText.
        return out.text(dbvalue::toText(value).toUtf8());
    }
}

struct Parameter {
    sqlite3_stmt *stmt;
    int index;
    void null() { sqlite3_bind_null(stmt, index); }
    void integer(qint64 v) { sqlite3_bind_int64(stmt, index, v); }
    void real(double v) { sqlite3_bind_double(stmt, index, v); }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because the QByteArray passed in is a
    // temporary that dies when store returns.
    void text(const QByteArray &t) { sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT); }
    void blob(const QByteArray &b) { sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT); }
};

struct Result {
    sqlite3_context *context;
    void null() { sqlite3_result_null(context); }
    void integer(qint64 v) { sqlite3_result_int64(context, v); }
    void real(double v) { sqlite3_result_double(context, v); }
    // Copied for the same reason as a bound parameter: the temporary QByteArray does not outlive
    // the call.
    void text(const QByteArray &t) { sqlite3_result_text(context, t.constData(), int(t.size()), SQLITE_TRANSIENT); }
    void blob(const QByteArray &b) { sqlite3_result_blob(context, b.constData(), int(b.size()), SQLITE_TRANSIENT); }
};

}  // namespace

void bindToSqlite(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    store(value, Parameter{stmt, index});
}

void resultToSqlite(sqlite3_context *context, const QVariant &value)
{
    store(value, Result{context});
}

}  // namespace vemak::server
