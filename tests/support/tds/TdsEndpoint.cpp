/*
 * Runs a scripted fake TDS server on the loopback interface for tests: one background thread
 * accepts a single connection at a time, reads client messages, decodes them into Request records
 * and writes back the token streams that Tokens builds. Encoding helpers write little-endian
 * integers and UTF-16 text. Tokens appends one token per call, and row() reuses the columns set by
 * the last columns() call. Decoding goes through Reader, which turns any overrun into empty
 * results instead of throwing. Recorded requests, logins, the script and the login error are
 * shared with the test thread under m_mutex.
 */
#include "support/tds/TdsEndpoint.h"

#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"

#include <QDateTime>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace vemak::test::tds {

// ------------------------------------------------------------------ encoding

namespace {

// Each writer below appends little-endian bytes, so u32(b, 0x01020304) appends 04 03 02 01.
void u8(QByteArray &b, quint8 v) { b.append(char(v)); }
void u16(QByteArray &b, quint16 v) { u8(b, quint8(v)); u8(b, quint8(v >> 8)); }
void u32(QByteArray &b, quint32 v) { u16(b, quint16(v)); u16(b, quint16(v >> 16)); }
void u64(QByteArray &b, quint64 v) { u32(b, quint32(v)); u32(b, quint32(v >> 32)); }
// Appends each UTF-16 code unit as two little-endian bytes; a character outside the BMP takes two
// units, so four bytes.
void utf16(QByteArray &b, const QString &s)
{
    for (QChar c : s)
        u16(b, c.unicode());
}
// The prefix counts characters, not bytes: "abc" gives 03 followed by six bytes.
void bVarChar(QByteArray &b, const QString &s) { u8(b, quint8(s.size())); utf16(b, s); }
void usVarChar(QByteArray &b, const QString &s) { u16(b, quint16(s.size())); utf16(b, s); }

const QByteArray kLatinCollation = QByteArray::fromHex("0904d00034");  // SQL_Latin1_General_CP1_CI_AS
const QByteArray kArabicCollation = QByteArray::fromHex("0104d00000");  // Arabic_CI_AS (code page 1256)

// Wire size of a decimal value: one sign byte plus a 4-, 8-, 12- or 16-byte magnitude, so
// precision 18 gives 9 and precision 5 gives 5.
int decimalBytes(int precision)
{
    return precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17;
}

// Writes the type byte and its length, precision or collation fields for one column; value() must
// write the data in the matching layout.
void typeInfo(QByteArray &b, const Col &c)
{
    switch (c.kind) {
    case Kind::Int: u8(b, 0x26); u8(b, 4); break;
    case Kind::BigInt: u8(b, 0x26); u8(b, 8); break;
    case Kind::SmallInt: u8(b, 0x26); u8(b, 2); break;
    case Kind::Bit: u8(b, 0x68); u8(b, 1); break;
    case Kind::Float: u8(b, 0x6D); u8(b, 8); break;
    case Kind::Decimal: u8(b, 0x6A); u8(b, quint8(decimalBytes(c.precision))); u8(b, quint8(c.precision)); u8(b, quint8(c.scale)); break;
    case Kind::Money: u8(b, 0x6E); u8(b, 8); break;
    // Col::length counts characters, so it is doubled to a byte length: 50 characters become 100.
    case Kind::NVarChar: u8(b, 0xE7); u16(b, quint16(c.length * 2)); b.append(kLatinCollation); break;
    case Kind::NVarCharMax: u8(b, 0xE7); u16(b, 0xFFFF); b.append(kLatinCollation); break;
    // Unlike NVarChar, this length is already in bytes, one per character of the single-byte code
    // page.
    case Kind::VarCharArabic: u8(b, 0xA7); u16(b, quint16(c.length)); b.append(kArabicCollation); break;
    case Kind::DateTime: u8(b, 0x6F); u8(b, 8); break;
    case Kind::VarBinary: u8(b, 0xA5); u16(b, quint16(c.length)); break;
    }
}

// Writes one value in the layout typeInfo() announced for the column. An invalid or null variant
// becomes the type's null marker: length 0 for one-byte-length types, 0xFFFF for two-byte-length
// types and all ones for the chunked max type.
void value(QByteArray &b, const Col &c, const QVariant &v)
{
    const bool isNull = !v.isValid() || v.isNull();
    switch (c.kind) {
    case Kind::Int:
    case Kind::BigInt:
    case Kind::SmallInt: {
        const int n = c.kind == Kind::Int ? 4 : c.kind == Kind::BigInt ? 8 : 2;
        if (isNull) { u8(b, 0); break; }
        u8(b, quint8(n));
        // Only the low n bytes are written, so -1 as Int gives ff ff ff ff.
        const quint64 x = quint64(v.toLongLong());
        for (int i = 0; i < n; ++i)
            u8(b, quint8(x >> (8 * i)));
        break;
    }
    case Kind::Bit:
        if (isNull) { u8(b, 0); break; }
        u8(b, 1);
        u8(b, v.toBool() ? 1 : 0);
        break;
    case Kind::Float: {
        if (isNull) { u8(b, 0); break; }
        u8(b, 8);
        const double d = v.toDouble();
        quint64 x;
        // Copies the IEEE bit pattern so the double's bits go on the wire unchanged.
        std::memcpy(&x, &d, 8);
        u64(b, x);
        break;
    }
    case Kind::Decimal: {
        if (isNull) { u8(b, 0); break; }
        // The mantissa is rescaled to the column's scale first: 38.1 in a decimal(5,3) column
        // becomes mantissa 38100.
        const Decimal d = dbvalue::toDecimal(v)->rescaled(c.scale);
        const int n = decimalBytes(c.precision);
        u8(b, quint8(n));
        u8(b, d.isNegative() ? 0 : 1);
        // The sign goes in its own byte (1 positive, 0 negative), and the magnitude is the
        // absolute mantissa: -38.101 gives sign 0 and magnitude 38101.
        const quint64 mag = d.isNegative() ? 0ULL - quint64(d.mantissa()) : quint64(d.mantissa());
        // Writes n-1 magnitude bytes, and any byte past the eighth is zero padding.
        for (int i = 0; i < n - 1; ++i)
            u8(b, i < 8 ? quint8(mag >> (8 * i)) : 0);
        break;
    }
    case Kind::Money: {
        if (isNull) { u8(b, 0); break; }
        // Money is a count of ten-thousandths, so 1.5 becomes 15000, written high 32 bits first
        // and then low 32 bits.
        const qint64 m = dbvalue::toDecimal(v)->rescaled(4).mantissa();
        u8(b, 8);
        u32(b, quint32(quint64(m) >> 32));
        u32(b, quint32(quint64(m)));
        break;
    }
    case Kind::NVarChar:
        if (isNull) { u16(b, 0xFFFF); break; }
        u16(b, quint16(v.toString().size() * 2));
        utf16(b, v.toString());
        break;
    case Kind::NVarCharMax: {
        // Writes the total byte length, then the data in chunks of up to 3000 bytes, each with a
        // 4-byte length, then a zero terminator: 7000 bytes go out as 3000, 3000, 1000, 0.
        if (isNull) { u64(b, ~0ULL); break; }
        QByteArray data;
        utf16(data, v.toString());
        u64(b, quint64(data.size()));
        for (qsizetype at = 0; at < data.size(); at += 3000) {
            const QByteArray chunk = data.mid(at, 3000);
            u32(b, quint32(chunk.size()));
            b.append(chunk);
        }
        u32(b, 0);
        break;
    }
    case Kind::VarCharArabic:
    case Kind::VarBinary:
        if (isNull) { u16(b, 0xFFFF); break; }
        // The variant's bytes go out as they are, so Arabic text must already be encoded in its
        // code page.
        u16(b, quint16(v.toByteArray().size()));
        b.append(v.toByteArray());
        break;
    case Kind::DateTime: {
        if (isNull) { u8(b, 0); break; }
        const QDateTime dt = v.toDateTime();
        // Days since 1900-01-01, then the time of day in ticks of 1/300 second, rounded to the
        // nearest tick: noon is 43200000 ms, giving (43200000*300+500)/1000 = 12960000 ticks.
        const qint32 days = qint32(QDate(1900, 1, 1).daysTo(dt.date()));
        const quint32 ticks = quint32((qint64(dt.time().msecsSinceStartOfDay()) * 300 + 500) / 1000);
        u8(b, 8);
        u32(b, quint32(days));
        u32(b, ticks);
        break;
    }
    }
}

}  // namespace

// Stores the columns so that later row() calls encode their values with these types. Each column
// gets a zero 4-byte user type, the nullable flag, its type info and its name.
Tokens &Tokens::columns(const QList<Col> &cols)
{
    m_cols = cols;
    u8(m_bytes, 0x81);
    u16(m_bytes, quint16(cols.size()));
    for (const Col &c : cols) {
        u32(m_bytes, 0);
        u16(m_bytes, 0x0001);  // nullable
        typeInfo(m_bytes, c);
        bVarChar(m_bytes, c.name);
    }
    return *this;
}

// Writes one value for every stored column. Missing trailing values are written as NULL, and
// values beyond the column count are ignored.
Tokens &Tokens::row(const QVariantList &values)
{
    u8(m_bytes, 0xD1);
    for (qsizetype i = 0; i < m_cols.size(); ++i)
        value(m_bytes, m_cols[i], i < values.size() ? values[i] : QVariant());
    return *this;
}

// The DONE variants share this layout: status flags (such as kCount to say the count is valid),
// the current-command code and a 64-bit row count.
Tokens &Tokens::doneToken(quint8 token, quint16 status, quint64 count)
{
    u8(m_bytes, token);
    u16(m_bytes, status);
    u16(m_bytes, 0xC1);  // current command: SELECT
    u64(m_bytes, count);
    return *this;
}

Tokens &Tokens::returnStatus(qint32 v)
{
    u8(m_bytes, 0x79);
    u32(m_bytes, quint32(v));
    return *this;
}

// Lays out an output parameter's value: ordinal, name, status, zero user type, flags, then type
// info and value, encoded as for a column.
Tokens &Tokens::returnValue(int ordinal, const QString &name, const Col &type, const QVariant &v)
{
    u8(m_bytes, 0xAC);
    u16(m_bytes, quint16(ordinal));
    bVarChar(m_bytes, name);
    u8(m_bytes, 0x01);  // output parameter
    u32(m_bytes, 0);
    u16(m_bytes, 0x0001);
    typeInfo(m_bytes, type);
    value(m_bytes, type, v);
    return *this;
}

static QByteArray messageToken(quint8 token, qint32 number, const QString &message, int severity, int state)
{
    QByteArray body;
    u32(body, quint32(number));
    u8(body, quint8(state));
    u8(body, quint8(severity));
    usVarChar(body, message);
    bVarChar(body, QStringLiteral("FAKE"));
    bVarChar(body, QString());
    u32(body, 1);
    QByteArray b;
    u8(b, token);
    u16(b, quint16(body.size()));
    return b + body;
}

Tokens &Tokens::error(qint32 number, const QString &message, int severity, int state)
{
    m_bytes += messageToken(0xAA, number, message, severity, state);
    return *this;
}

Tokens &Tokens::info(qint32 number, const QString &message)
{
    m_bytes += messageToken(0xAB, number, message, 0, 1);
    return *this;
}

// The caller passes newValue and oldValue already length-prefixed; this adds only the change type
// and the total length.
Tokens &Tokens::envChange(quint8 type, const QByteArray &newValue, const QByteArray &oldValue)
{
    QByteArray body;
    u8(body, type);
    body += newValue;
    body += oldValue;
    u8(m_bytes, 0xE3);
    u16(m_bytes, quint16(body.size()));
    m_bytes += body;
    return *this;
}

QString Param::text() const
{
    return name + u' ' + type + (output ? QStringLiteral(" OUTPUT") : QString()) + QStringLiteral(" = ") + value;
}

// An RPC is closed with DONEPROC, and everything else with a plain DONE.
Answer defaultAnswer(const Request &request)
{
    Tokens t;
    if (request.type == 0x03)
        t.doneProc();
    else
        t.done();
    return t;
}

// ------------------------------------------------------------------ decoding

namespace {

// Sequential little-endian reader over a borrowed buffer, which must outlive it. The first overrun
// clears ok() and moves the position to the end, so every later read returns empty or zero and
// atEnd() turns true, which stops the decoding loops.
class Reader {
public:
    explicit Reader(const QByteArray &data, qsizetype at = 0) : m_data(data), m_at(at) {}
    bool atEnd() const { return m_at >= m_data.size(); }
    bool ok() const { return m_ok; }
    qsizetype position() const { return m_at; }
    quint8 peek() const { return atEnd() ? 0 : quint8(m_data[m_at]); }
    QByteArray bytes(qsizetype n)
    {
        if (n < 0 || m_at + n > m_data.size()) {
            m_ok = false;
            m_at = m_data.size();
            return {};
        }
        const QByteArray out = m_data.mid(m_at, n);
        m_at += n;
        return out;
    }
    quint64 uint(int n)
    {
        const QByteArray b = bytes(n);
        quint64 v = 0;
        // Builds the value from the last byte backwards, so bytes 34 12 give 0x1234; a failed read
        // gives 0.
        for (qsizetype i = b.size() - 1; i >= 0; --i)
            v = (v << 8) | quint8(b[i]);
        return v;
    }
    quint8 u8() { return quint8(uint(1)); }
    quint16 u16() { return quint16(uint(2)); }
    quint32 u32() { return quint32(uint(4)); }
    quint64 u64() { return uint(8); }
    QString utf16(qsizetype chars)
    {
        const QByteArray b = bytes(chars * 2);
        QString s;
        // A trailing odd byte is ignored.
        for (qsizetype i = 0; i + 1 < b.size(); i += 2)
            s += QChar(quint16(quint8(b[i]) | (quint8(b[i + 1]) << 8)));
        return s;
    }
    QString bVarChar() { return utf16(u8()); }
    // Reads a chunked value: an all-ones total means NULL and returns a null QByteArray. Otherwise
    // chunks are read until a zero-length chunk or a failed read.
    QByteArray plp()
    {
        const quint64 total = u64();
        if (total == ~0ULL)
            return QByteArray();
        // Starts from "" so that an empty but present value stays non-null, and callers can tell
        // it from NULL with isNull().
        QByteArray out("");
        for (;;) {
            const quint32 n = u32();
            if (n == 0 || !m_ok)
                break;
            out += bytes(n);
        }
        return out;
    }

private:
    const QByteArray &m_data;
    qsizetype m_at = 0;
    bool m_ok = true;
};

QString textOfUtf16(const QByteArray &b)
{
    Reader r(b);
    return r.utf16(b.size() / 2);
}

// Renders text as an SQL literal by doubling embedded quotes: it's becomes 'it''s', or N'it''s'
// when national.
QString quoted(const QString &s, bool national)
{
    QString escaped = s;
    escaped.replace(u'\'', QStringLiteral("''"));
    return (national ? QStringLiteral("N'") : QStringLiteral("'")) + escaped + u'\'';
}

// Prints an unsigned little-endian magnitude of up to 16 bytes in decimal. 128 bits are needed
// because a 17-byte decimal carries a 16-byte magnitude.
QString decimalText(const QByteArray &magnitude, bool positive, int scale)
{
    unsigned __int128 m = 0;
    for (qsizetype i = magnitude.size() - 1; i >= 0; --i)
        m = (m << 8) | quint8(magnitude[i]);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m > 0);
    // Pads with leading zeros so at least one digit stays before the point: magnitude 5 at scale 3
    // becomes "0005" and then "0.005", and 38101 becomes "38.101".
    while (int(digits.size()) <= scale)
        digits.insert(digits.begin(), '0');
    if (scale > 0)
        digits.insert(digits.size() - std::size_t(scale), 1, '.');
    return QString::fromStdString((positive ? "" : "-") + digits);
}

QString dateTimeText(const QDateTime &dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

// One parameter of an RPC; false when its type is not one the tests use.
bool readParam(Reader &r, Param &p)
{
    // Reads the name, the status byte whose low bit marks an output parameter, and the type byte,
    // and then each case reads that type's info and value. p.value is SQL literal text, or NULL
    // for a zero or all-ones length.
    p.name = r.bVarChar();
    p.output = (r.u8() & 0x01) != 0;
    const quint8 t = r.u8();
    const auto nullOr = [](quint64 len, const QString &v) { return len == 0 ? QStringLiteral("NULL") : v; };
    switch (t) {
    case 0x26: {  // INTN
        // For INTN the first byte is the declared size and the second is this value's size, 0 for
        // NULL.
        const int len = r.u8();
        p.type = len == 1 ? QStringLiteral("tinyint") : len == 2 ? QStringLiteral("smallint") : len == 4 ? QStringLiteral("int") : QStringLiteral("bigint");
        const int n = r.u8();
        const quint64 raw = r.uint(n);
        // Sign-extends by the actual size, so ff ff as two bytes gives -1. A one-byte value stays
        // unsigned.
        const qint64 v = n == 8 ? qint64(raw) : n == 4 ? qint64(qint32(raw)) : n == 2 ? qint64(qint16(raw)) : qint64(raw);
        p.value = nullOr(n, QString::number(v));
        return true;
    }
    case 0x68: {  // BITN
        r.u8();
        const int n = r.u8();
        p.type = QStringLiteral("bit");
        p.value = nullOr(n, QString::number(r.uint(n)));
        return true;
    }
    case 0x6D: {  // FLTN
        const int len = r.u8();
        const int n = r.u8();
        p.type = len == 4 ? QStringLiteral("real") : QStringLiteral("float");
        const quint64 raw = r.uint(n);
        double d = 0;
        if (n == 8)
            std::memcpy(&d, &raw, 8);
        p.value = nullOr(n, QString::number(d, 'g', 17));
        return true;
    }
    case 0x6A:
    case 0x6C: {  // DECIMALN, NUMERICN
        // The skipped byte is the declared maximum length; the value's own length byte follows
        // precision and scale.
        r.u8();
        const int precision = r.u8();
        const int scale = r.u8();
        p.type = QStringLiteral("%1(%2,%3)").arg(t == 0x6A ? "decimal" : "numeric").arg(precision).arg(scale);
        const int n = r.u8();
        if (n == 0) {
            p.value = QStringLiteral("NULL");
            return true;
        }
        const bool positive = r.u8() == 1;
        p.value = decimalText(r.bytes(n - 1), positive, scale);
        return true;
    }
    case 0x6F: {  // DATETIMN
        r.u8();
        const int n = r.u8();
        p.type = QStringLiteral("datetime");
        if (n == 0) {
            p.value = QStringLiteral("NULL");
            return true;
        }
        const qint32 days = qint32(r.u32());
        const quint32 ticks = r.u32();
        // Converts 1/300-second ticks back to milliseconds, rounding: 12960000 ticks give 43200000
        // ms, which is noon.
        p.value = dateTimeText(QDateTime(QDate(1900, 1, 1).addDays(days), QTime(0, 0).addMSecs(int((qint64(ticks) * 1000 + 150) / 300))));
        return true;
    }
    case 0x2A: {  // DATETIME2N
        const int scale = r.u8();
        p.type = QStringLiteral("datetime2(%1)").arg(scale);
        const int n = r.u8();
        if (n == 0) {
            p.value = QStringLiteral("NULL");
            return true;
        }
        // The time is a count of 10^-scale seconds and is scaled to milliseconds: at scale 7,
        // 123456789 becomes 12345 ms after four divisions, and at scale 0 it is multiplied by
        // 1000.
        quint64 units = r.uint(n - 3);
        const quint32 days = quint32(r.uint(3));
        for (int i = scale; i < 3; ++i)
            units *= 10;
        for (int i = 3; i < scale; ++i)
            units /= 10;
        p.value = dateTimeText(QDateTime(QDate(1, 1, 1).addDays(days), QTime(0, 0).addMSecs(int(units))));
        return true;
    }
    case 0xE7:
    case 0xEF:
    case 0xA7:
    case 0xAF: {  // NVARCHAR, NCHAR, BIGVARCHAR, BIGCHAR
        const bool national = t == 0xE7 || t == 0xEF;
        const quint16 max = r.u16();
        // Skips the 5-byte collation, which is not recorded.
        r.bytes(5);
        const QString base = t == 0xE7 ? QStringLiteral("nvarchar") : t == 0xEF ? QStringLiteral("nchar") : t == 0xA7 ? QStringLiteral("varchar") : QStringLiteral("char");
        QByteArray data;
        bool isNull = false;
        if (max == 0xFFFF) {
            p.type = base + QStringLiteral("(max)");
            data = r.plp();
            isNull = data.isNull();
        } else {
            // National types declare their size in bytes, so the size is halved to characters: a
            // maximum of 10 shows as nvarchar(5).
            p.type = base + QStringLiteral("(%1)").arg(national ? max / 2 : max);
            const quint16 n = r.u16();
            isNull = n == 0xFFFF;
            if (!isNull)
                data = r.bytes(n);
        }
        p.value = isNull ? QStringLiteral("NULL") : quoted(national ? textOfUtf16(data) : QString::fromLatin1(data), national);
        return true;
    }
    case 0x63:
    case 0x23:
    case 0x22: {  // NTEXT, TEXT, IMAGE
        // Skips the 4-byte declared maximum, plus the collation for the two text types.
        r.u32();
        if (t != 0x22)
            r.bytes(5);
        p.type = t == 0x63 ? QStringLiteral("ntext") : t == 0x23 ? QStringLiteral("text") : QStringLiteral("image");
        const quint32 n = r.u32();
        if (n == 0xFFFFFFFF) {
            p.value = QStringLiteral("NULL");
            return true;
        }
        const QByteArray data = r.bytes(n);
        p.value = t == 0x63 ? quoted(textOfUtf16(data), true) : t == 0x23 ? quoted(QString::fromLatin1(data), false) : QStringLiteral("0x") + QString::fromLatin1(data.toHex());
        return true;
    }
    case 0xA5:
    case 0xAD: {  // BIGVARBINARY, BIGBINARY
        const quint16 max = r.u16();
        QByteArray data;
        bool isNull = false;
        if (max == 0xFFFF) {
            p.type = QStringLiteral("varbinary(max)");
            data = r.plp();
            isNull = data.isNull();
        } else {
            p.type = QStringLiteral("%1(%2)").arg(t == 0xA5 ? "varbinary" : "binary").arg(max);
            const quint16 n = r.u16();
            isNull = n == 0xFFFF;
            if (!isNull)
                data = r.bytes(n);
        }
        p.value = isNull ? QStringLiteral("NULL") : QStringLiteral("0x") + QString::fromLatin1(data.toHex());
        return true;
    }
    default:
        // Returns false because the size of an unknown type's data cannot be known, so the caller
        // has to stop reading parameters.
        p.type = QStringLiteral("type 0x%1").arg(t, 2, 16, QLatin1Char('0'));
        return false;
    }
}

// Reads the TDS version from the fixed part, then each text field through an offset and
// character-count pair stored at a fixed position, and reads the field's UTF-16 bytes at that
// offset.
void decodeLogin(const QByteArray &payload, Request &q)
{
    Reader fixed(payload);
    fixed.u32();
    q.tdsVersion = fixed.u32();
    const auto field = [&](int at) {
        Reader r(payload, at);
        const quint16 offset = r.u16();
        const quint16 chars = r.u16();
        Reader s(payload, offset);
        return s.bytes(chars * 2);
    };
    q.user = textOfUtf16(field(40));
    QByteArray password = field(44);
    // Reverses the password scrambling: each byte is XORed with 0xA5 and its nibbles swapped, so
    // 0xB3 gives 0x16 and then 0x61.
    for (char &c : password) {
        const quint8 x = quint8(c) ^ 0xA5;
        c = char(quint8((x << 4) | (x >> 4)));
    }
    q.password = textOfUtf16(password);
    q.app = textOfUtf16(field(48));
    q.database = textOfUtf16(field(68));
}

// The first 4 bytes of the headers block hold its total length including themselves, so that
// length is also the offset of the body after it.
qsizetype skipAllHeaders(const QByteArray &payload)
{
    Reader r(payload);
    const quint32 total = r.u32();
    return qsizetype(total);
}

// Fills q from the payload by message type: the SQL text of a batch, the procedure and parameters
// of an RPC, or the request code of a transaction-manager message. Other types keep only the type.
void decodeRequest(quint8 type, const QByteArray &payload, Request &q)
{
    q.type = type;
    if (type == 0x01) {
        const qsizetype at = skipAllHeaders(payload);
        q.sql = textOfUtf16(payload.mid(at));
    } else if (type == 0x03) {
        Reader r(payload, skipAllHeaders(payload));
        const quint16 nameLength = r.u16();
        // A length of 0xFFFF means a numeric procedure id follows instead of a name, and it is
        // recorded as "#" plus the id, such as "#10".
        q.procedure = nameLength == 0xFFFF ? QStringLiteral("#%1").arg(r.u16()) : r.utf16(nameLength);
        r.u16();  // option flags
        // Stops at the end, after a failed read, at a 0x80 or 0xFF byte, or after the first
        // parameter of an unknown type, which is still recorded with its type.
        while (!r.atEnd() && r.ok() && r.peek() != 0x80 && r.peek() != 0xFF) {
            Param p;
            const bool known = readParam(r, p);
            q.params << p;
            if (!known)
                break;
        }
    } else if (type == 0x0E) {
        Reader r(payload, skipAllHeaders(payload));
        q.transactionRequest = r.u16();
    }
}

// ------------------------------------------------------------------ sockets

bool readExactly(int fd, char *data, std::size_t n, const std::atomic<bool> &stop)
{
    std::size_t got = 0;
    while (got < n) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        if (stop)
            return false;
        if (ready <= 0)
            continue;
        const ssize_t r = ::recv(fd, data + got, n - got, 0);
        if (r <= 0)
            return false;
        got += std::size_t(r);
    }
    return true;
}

// One client message (its packets joined); nullopt when the client has gone.
std::optional<std::pair<quint8, QByteArray>> readMessage(int fd, const std::atomic<bool> &stop)
{
    QByteArray payload;
    quint8 type = 0;
    for (;;) {
        char header[8];
        if (!readExactly(fd, header, 8, stop))
            return std::nullopt;
        type = quint8(header[0]);
        const int length = (quint8(header[2]) << 8) | quint8(header[3]);
        QByteArray body(length - 8, Qt::Uninitialized);
        if (length > 8 && !readExactly(fd, body.data(), std::size_t(length - 8), stop))
            return std::nullopt;
        payload += body;
        if (header[1] & 0x01)
            return std::make_pair(type, payload);
    }
}

// Splits the payload into packets of at most 4096 bytes including the 8-byte header, with
// increasing packet ids and the end flag only on the last. Because of the do-while, an empty
// payload still sends one header-only packet. A failed send abandons the rest quietly.
void writeMessage(int fd, quint8 type, const QByteArray &payload)
{
    constexpr qsizetype kMax = 4096 - 8;
    quint8 id = 1;
    qsizetype at = 0;
    do {
        const QByteArray part = payload.mid(at, kMax);
        at += part.size();
        QByteArray packet;
        packet.append(char(type));
        packet.append(char(at >= payload.size() ? 0x01 : 0x00));
        const int length = int(part.size()) + 8;
        // The packet length is big-endian, unlike the little-endian integers inside tokens.
        packet.append(char(length >> 8));
        packet.append(char(length & 0xFF));
        packet.append(char(0));
        packet.append(char(0x33));
        packet.append(char(id++));
        packet.append(char(0));
        packet += part;
        const char *data = packet.constData();
        qsizetype left = packet.size();
        while (left > 0) {
            const ssize_t w = ::send(fd, data, std::size_t(left), MSG_NOSIGNAL);
            if (w <= 0)
                return;
            data += w;
            left -= w;
        }
    } while (at < payload.size());
}

QByteArray preloginAnswer()
{
    QByteArray b;
    // VERSION at 11 (6 bytes), ENCRYPTION at 17 (1 byte: not supported), terminator.
    b.append(QByteArray::fromHex("00000b0006" "0100110001" "ff"));
    b.append(QByteArray::fromHex("0f0007d00000"));
    b.append(char(0x02));
    return b;
}

// Answers a login with environment changes for the database (the requested one, or master when
// none was given), the collation and the packet size, then a login acknowledgement token and DONE.
QByteArray loginAnswer(const Request &login)
{
    Tokens t;
    QByteArray db, master;
    bVarChar(db, login.database.isEmpty() ? QStringLiteral("master") : login.database);
    bVarChar(master, QStringLiteral("master"));
    t.envChange(1, db, master);
    QByteArray collation;
    u8(collation, 5);
    collation += kLatinCollation;
    // The new collation value carries a length byte of 5 before its five bytes, and the old value
    // is empty, which is one zero length byte.
    t.envChange(7, collation, QByteArray(1, '\0'));
    QByteArray size;
    bVarChar(size, QStringLiteral("4096"));
    t.envChange(4, size, size);
    QByteArray ack;
    u8(ack, 1);
    ack += QByteArray::fromHex("74000004");
    bVarChar(ack, QStringLiteral("Microsoft SQL Server"));
    ack += QByteArray::fromHex("0f0007d0");
    QByteArray token;
    u8(token, 0xAD);
    u16(token, quint16(ack.size()));
    return t.bytes() + token + ack + Tokens().done().bytes();
}

}  // namespace

// Binds to port 0 on loopback so the system picks a free port, which getsockname then reads back
// into m_port. The thread starts last, so run() sees the listening socket already in place.
Endpoint::Endpoint(Script script) : m_script(std::move(script))
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(m_listen, 4) != 0)
        throw std::runtime_error("the fake TDS endpoint cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { run(); });
}

// Setting m_stop ends run() and any blocking read within about 100 ms of polling, so join()
// returns. The socket is closed only after the thread can no longer use it.
Endpoint::~Endpoint()
{
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

void Endpoint::setScript(Script script)
{
    std::lock_guard lock(m_mutex);
    m_script = std::move(script);
}

QList<Request> Endpoint::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

QList<Request> Endpoint::logins() const
{
    std::lock_guard lock(m_mutex);
    return m_logins;
}

// Only the requests are cleared; recorded logins and the login error are kept.
void Endpoint::clear()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void Endpoint::setLoginError(qint32 number, const QString &message)
{
    std::lock_guard lock(m_mutex);
    m_loginError = std::make_pair(number, message);
}

// Serves one connection at a time: while serve() runs, further connections wait in the listen
// backlog of 4. Polling with a timeout lets the stop flag be checked between accepts.
void Endpoint::run()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            continue;
        serve(fd);
        ::close(fd);
    }
}

// Handles one connection until the client leaves, a login is refused or an answer hangs up; each
// of these returns, and run() then closes the socket.
void Endpoint::serve(int fd)
{
    bool unanswered = false;
    for (;;) {
        if (unanswered) {
            // A client that never gives up would hang the test: answer after ten seconds.
            pollfd p{fd, POLLIN, 0};
            // Only a timeout sends DONE; if the client sends something within ten seconds (such as
            // an attention), it is read normally below.
            if (::poll(&p, 1, 10000) == 0)
                writeMessage(fd, 0x04, Tokens().done().bytes());
            unanswered = false;
        }
        const auto message = readMessage(fd, m_stop);
        if (!message)
            return;
        const auto [type, payload] = *message;
        // A silent endpoint still reads every message, so the client sees no error, but it records
        // nothing and answers nothing.
        if (m_silent)
            continue;
        // PRELOGIN is answered directly and never recorded.
        if (type == 0x12) {
            writeMessage(fd, 0x04, preloginAnswer());
            continue;
        }
        Request q;
        q.type = type;
        if (type == 0x10) {
            decodeLogin(payload, q);
            std::optional<std::pair<qint32, QString>> refuse;
            {
                std::lock_guard lock(m_mutex);
                m_logins << q;
                refuse = m_loginError;
            }
            if (refuse) {
                // A refused login is answered with an error of severity 14 and a DONE with the
                // error flag, and then the connection is dropped.
                writeMessage(fd, 0x04, Tokens().error(refuse->first, refuse->second, 14, 1).done(Tokens::kError).bytes());
                return;
            }
            writeMessage(fd, 0x04, loginAnswer(q));
            continue;
        }
        // An attention is recorded undecoded and always acknowledged with a DONE carrying the
        // attention flag.
        if (type == 0x06) {
            {
                std::lock_guard lock(m_mutex);
                m_requests << q;
            }
            writeMessage(fd, 0x04, Tokens().done(Tokens::kAttention).bytes());
            continue;
        }
        decodeRequest(type, payload, q);
        Script script;
        {
            std::lock_guard lock(m_mutex);
            m_requests << q;
            // The script is copied under the lock and called after the lock is released, so it
            // runs without m_mutex held and setScript() can replace it meanwhile.
            script = m_script;
        }
        const Answer answer = script ? script(q) : defaultAnswer(q);
        if (answer && answer->hangsUp())
            return;
        if (answer)
            writeMessage(fd, 0x04, answer->bytes());
        // An empty answer sends nothing, and the next pass waits up to ten seconds before
        // answering on the script's behalf.
        unanswered = !answer;
    }
}

Tokens tableNameAnswer(const QString &table)
{
    Tokens t;
    // One unnamed nvarchar(128) column and one row holding the table name, closed with a DONE that
    // reports a count of 1.
    return t.columns({{QString(), Kind::NVarChar, 0, 0, 128}}).row({table}).done(Tokens::kCount, 1);
}

Tokens tableColumnsAnswer(const QList<TableColumn> &columns)
{
    Tokens t;
    t.columns({{QStringLiteral("COLUMN_NAME"), Kind::NVarChar, 0, 0, 128},
               {QStringLiteral("DeclaredType"), Kind::NVarChar, 0, 0, 128},
               {QStringLiteral("Nullable"), Kind::Int},
               {QStringLiteral("HasDefault"), Kind::Int},
               {QStringLiteral("IsKey"), Kind::Int},
               {QStringLiteral("Generated"), Kind::Int}});
    for (const TableColumn &c : columns)
        t.row({c.name, c.declaredType, int(c.nullable), 0, int(c.key), 0});
    return t.done(Tokens::kCount, quint64(columns.size()));
}

// Each request starts a new line with its type in hex plus any SQL, procedure or transaction code,
// and each parameter adds an indented line, so one request can span several lines.
QString dump(const QList<Request> &requests)
{
    QStringList lines;
    for (const Request &q : requests) {
        QString line = QStringLiteral("type=0x%1").arg(q.type, 2, 16, QLatin1Char('0'));
        if (!q.sql.isEmpty())
            line += QStringLiteral(" sql=") + q.sql;
        if (!q.procedure.isEmpty())
            line += QStringLiteral(" rpc=") + q.procedure;
        if (q.transactionRequest)
            line += QStringLiteral(" tm=%1").arg(q.transactionRequest);
        for (const Param &p : q.params)
            line += QStringLiteral("\n    ") + p.text();
        lines << line;
    }
    return lines.join(u'\n');
}

QStringList sessionLog(const QList<Request> &requests)
{
    QStringList lines;
    for (const Request &q : requests) {
        // The check comes before adding the next line, so the commit or rollback line itself is
        // included and everything after it is dropped.
        if (lines.contains(QStringLiteral("commit")) || lines.contains(QStringLiteral("rollback")))
            break;
        if (q.type == 0x0E) {
            lines << (q.transactionRequest == 5 ? QStringLiteral("begin")
                      : q.transactionRequest == 7 ? QStringLiteral("commit")
                      : q.transactionRequest == 8 ? QStringLiteral("rollback")
                                                  : QStringLiteral("tm %1").arg(q.transactionRequest));
            continue;
        }
        // For procedure "#10" the statement is the first parameter's value, and an RPC without
        // parameters then gives empty text. Any other RPC is its name followed by its parameters'
        // values.
        QString text = q.type == 0x01 ? q.sql : q.procedure == QLatin1String("#10") ? q.params.value(0).value : q.procedure;
        if (q.type == 0x03 && q.procedure != QLatin1String("#10")) {
            for (const Param &p : q.params)
                text += u' ' + p.value;
        }
        if (text.contains(QLatin1String("sys.")) || text.contains(QLatin1String("OBJECT_NAME(OBJECT_ID(")))
            continue;
        // Strips the national literal's quotes so "N'SELECT 1'" logs as SELECT 1; quotes doubled
        // inside stay doubled.
        if (text.startsWith(QLatin1String("N'")) && text.endsWith(u'\''))
            text = text.mid(2, text.size() - 3);
        lines << text;
    }
    return lines;
}

}  // namespace vemak::test::tds
