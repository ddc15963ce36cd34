// The SQL Server back end against the real driver stack (unixODBC + FreeTDS) talking to
// a scripted TDS 7.4 endpoint on 127.0.0.1: what the driver puts on the wire for each
// binding, how results, output parameters, errors, timeouts and transactions come back.
//
// The endpoint is a test double, not a server: it answers PRELOGIN and LOGIN7 itself,
// records every later request decoded (login fields with the password de-obfuscated,
// batch text, RPC name and each parameter's declared type and value as sent), and answers
// each request with the token stream the test scripts. It knows only the tokens and types
// these tests use.

#include "support/Golden.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/OdbcBackend.h"
#include "platform/datalib/OdbcSql.h"
#include "platform/datalib/RowStore.h"
#include "support/TempDir.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vemak::test::tds {

enum class Kind { Int, BigInt, SmallInt, Bit, Float, Decimal, Money, NVarChar, NVarCharMax, VarCharArabic, DateTime, VarBinary };

struct Col {
    QString name;
    Kind kind = Kind::Int;
    int precision = 18;  // Decimal
    int scale = 0;       // Decimal
    int length = 50;     // characters for NVarChar/VarChar, bytes for VarBinary
};

// A response as TDS tokens.
class Tokens {
public:
    Tokens &columns(const QList<Col> &cols);
    Tokens &row(const QVariantList &values);
    Tokens &done(quint16 status = 0, quint64 count = 0) { return doneToken(0xFD, status, count); }
    Tokens &doneInProc(quint16 status = 0, quint64 count = 0) { return doneToken(0xFF, status, count); }
    Tokens &doneProc(quint16 status = 0, quint64 count = 0) { return doneToken(0xFE, status, count); }
    Tokens &returnStatus(qint32 value);
    Tokens &returnValue(int ordinal, const QString &name, const Col &type, const QVariant &value);
    Tokens &error(qint32 number, const QString &message, int severity = 16, int state = 1);
    Tokens &info(qint32 number, const QString &message);
    Tokens &envChange(quint8 type, const QByteArray &newValue, const QByteArray &oldValue);
    // Drops the connection instead of answering, as a server that went away.
    Tokens &hangUp() { m_hangUp = true; return *this; }
    bool hangsUp() const { return m_hangUp; }
    QByteArray bytes() const { return m_bytes; }

    static constexpr quint16 kMore = 0x01;
    static constexpr quint16 kError = 0x02;
    static constexpr quint16 kCount = 0x10;
    static constexpr quint16 kAttention = 0x20;

private:
    Tokens &doneToken(quint8 token, quint16 status, quint64 count);
    QByteArray m_bytes;
    QList<Col> m_cols;
    bool m_hangUp = false;
};

struct Param {
    QString name;
    bool output = false;
    QString type;   // "nvarchar(5)", "decimal(5,3)", "bigint", ...
    QString value;  // "N'abc'", "38.101", "NULL", "0x0102", ...
    QString text() const;  // "@P1 nvarchar(5) OUTPUT = N'abc'"
};

struct Request {
    quint8 type = 0;  // 0x12 prelogin, 0x10 login, 0x01 batch, 0x03 rpc, 0x0E transaction, 0x06 attention
    // LOGIN7
    quint32 tdsVersion = 0;
    QString user, password, app, database;
    // SQL batch
    QString sql;
    // RPC
    QString procedure;  // the name, or "#10" for a procedure id such as sp_executesql
    QList<Param> params;
    // transaction manager request: 5 begin, 7 commit, 8 rollback
    int transactionRequest = 0;
};

// What the script answers to one request: tokens, or nothing (the endpoint then waits,
// as a busy server would, until the client gives up and sends an attention).
using Answer = std::optional<Tokens>;
using Script = std::function<Answer(const Request &)>;

class Endpoint {
public:
    explicit Endpoint(Script script = {});
    ~Endpoint();
    Endpoint(const Endpoint &) = delete;
    Endpoint &operator=(const Endpoint &) = delete;

    int port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1,%1").arg(m_port); }
    void setScript(Script script);
    // Requests after the login, in order (logins are kept apart).
    QList<Request> requests() const;
    QList<Request> logins() const;
    void clear();
    // Refuses logins with this server error when set.
    void setLoginError(qint32 number, const QString &message);
    // Accepts connections and never answers anything, as a server that hangs.
    void setSilent(bool silent) { m_silent = silent; }

private:
    void run();
    void serve(int fd);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    mutable std::mutex m_mutex;
    Script m_script;
    QList<Request> m_requests;
    QList<Request> m_logins;
    std::optional<std::pair<qint32, QString>> m_loginError;
    std::thread m_thread;
};

// The default answer: an empty DONE for every batch, a DONEPROC for every RPC.
Answer defaultAnswer(const Request &request);


// ------------------------------------------------------------------ encoding

namespace {

void u8(QByteArray &b, quint8 v) { b.append(char(v)); }
void u16(QByteArray &b, quint16 v) { u8(b, quint8(v)); u8(b, quint8(v >> 8)); }
void u32(QByteArray &b, quint32 v) { u16(b, quint16(v)); u16(b, quint16(v >> 16)); }
void u64(QByteArray &b, quint64 v) { u32(b, quint32(v)); u32(b, quint32(v >> 32)); }
void utf16(QByteArray &b, const QString &s)
{
    for (QChar c : s)
        u16(b, c.unicode());
}
void bVarChar(QByteArray &b, const QString &s) { u8(b, quint8(s.size())); utf16(b, s); }
void usVarChar(QByteArray &b, const QString &s) { u16(b, quint16(s.size())); utf16(b, s); }

const QByteArray kLatinCollation = QByteArray::fromHex("0904d00034");  // SQL_Latin1_General_CP1_CI_AS
const QByteArray kArabicCollation = QByteArray::fromHex("0104d00000");  // Arabic_CI_AS (code page 1256)

int decimalBytes(int precision)
{
    return precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17;
}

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
    case Kind::NVarChar: u8(b, 0xE7); u16(b, quint16(c.length * 2)); b.append(kLatinCollation); break;
    case Kind::NVarCharMax: u8(b, 0xE7); u16(b, 0xFFFF); b.append(kLatinCollation); break;
    case Kind::VarCharArabic: u8(b, 0xA7); u16(b, quint16(c.length)); b.append(kArabicCollation); break;
    case Kind::DateTime: u8(b, 0x6F); u8(b, 8); break;
    case Kind::VarBinary: u8(b, 0xA5); u16(b, quint16(c.length)); break;
    }
}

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
        std::memcpy(&x, &d, 8);
        u64(b, x);
        break;
    }
    case Kind::Decimal: {
        if (isNull) { u8(b, 0); break; }
        const Decimal d = dbvalue::toDecimal(v)->rescaled(c.scale);
        const int n = decimalBytes(c.precision);
        u8(b, quint8(n));
        u8(b, d.isNegative() ? 0 : 1);
        const quint64 mag = d.isNegative() ? 0ULL - quint64(d.mantissa()) : quint64(d.mantissa());
        for (int i = 0; i < n - 1; ++i)
            u8(b, i < 8 ? quint8(mag >> (8 * i)) : 0);
        break;
    }
    case Kind::Money: {
        if (isNull) { u8(b, 0); break; }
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
        u16(b, quint16(v.toByteArray().size()));
        b.append(v.toByteArray());
        break;
    case Kind::DateTime: {
        if (isNull) { u8(b, 0); break; }
        const QDateTime dt = v.toDateTime();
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

Tokens &Tokens::row(const QVariantList &values)
{
    u8(m_bytes, 0xD1);
    for (qsizetype i = 0; i < m_cols.size(); ++i)
        value(m_bytes, m_cols[i], i < values.size() ? values[i] : QVariant());
    return *this;
}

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
        for (qsizetype i = 0; i + 1 < b.size(); i += 2)
            s += QChar(quint16(quint8(b[i]) | (quint8(b[i + 1]) << 8)));
        return s;
    }
    QString bVarChar() { return utf16(u8()); }
    QByteArray plp()
    {
        const quint64 total = u64();
        if (total == ~0ULL)
            return QByteArray();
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

QString quoted(const QString &s, bool national)
{
    QString escaped = s;
    escaped.replace(u'\'', QStringLiteral("''"));
    return (national ? QStringLiteral("N'") : QStringLiteral("'")) + escaped + u'\'';
}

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
    p.name = r.bVarChar();
    p.output = (r.u8() & 0x01) != 0;
    const quint8 t = r.u8();
    const auto nullOr = [](quint64 len, const QString &v) { return len == 0 ? QStringLiteral("NULL") : v; };
    switch (t) {
    case 0x26: {  // INTN
        const int len = r.u8();
        p.type = len == 1 ? QStringLiteral("tinyint") : len == 2 ? QStringLiteral("smallint") : len == 4 ? QStringLiteral("int") : QStringLiteral("bigint");
        const int n = r.u8();
        const quint64 raw = r.uint(n);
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
        r.bytes(5);
        const QString base = t == 0xE7 ? QStringLiteral("nvarchar") : t == 0xEF ? QStringLiteral("nchar") : t == 0xA7 ? QStringLiteral("varchar") : QStringLiteral("char");
        QByteArray data;
        bool isNull = false;
        if (max == 0xFFFF) {
            p.type = base + QStringLiteral("(max)");
            data = r.plp();
            isNull = data.isNull();
        } else {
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
        p.type = QStringLiteral("type 0x%1").arg(t, 2, 16, QLatin1Char('0'));
        return false;
    }
}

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
    for (char &c : password) {
        const quint8 x = quint8(c) ^ 0xA5;
        c = char(quint8((x << 4) | (x >> 4)));
    }
    q.password = textOfUtf16(password);
    q.app = textOfUtf16(field(48));
    q.database = textOfUtf16(field(68));
}

qsizetype skipAllHeaders(const QByteArray &payload)
{
    Reader r(payload);
    const quint32 total = r.u32();
    return qsizetype(total);
}

void decodeRequest(quint8 type, const QByteArray &payload, Request &q)
{
    q.type = type;
    if (type == 0x01) {
        const qsizetype at = skipAllHeaders(payload);
        q.sql = textOfUtf16(payload.mid(at));
    } else if (type == 0x03) {
        Reader r(payload, skipAllHeaders(payload));
        const quint16 nameLength = r.u16();
        q.procedure = nameLength == 0xFFFF ? QStringLiteral("#%1").arg(r.u16()) : r.utf16(nameLength);
        r.u16();  // option flags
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

void Endpoint::serve(int fd)
{
    bool unanswered = false;
    for (;;) {
        if (unanswered) {
            // A client that never gives up would hang the test: answer after ten seconds.
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10000) == 0)
                writeMessage(fd, 0x04, Tokens().done().bytes());
            unanswered = false;
        }
        const auto message = readMessage(fd, m_stop);
        if (!message)
            return;
        const auto [type, payload] = *message;
        if (m_silent)
            continue;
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
                writeMessage(fd, 0x04, Tokens().error(refuse->first, refuse->second, 14, 1).done(Tokens::kError).bytes());
                return;
            }
            writeMessage(fd, 0x04, loginAnswer(q));
            continue;
        }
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
            script = m_script;
        }
        const Answer answer = script ? script(q) : defaultAnswer(q);
        if (answer && answer->hangsUp())
            return;
        if (answer)
            writeMessage(fd, 0x04, answer->bytes());
        unanswered = !answer;
    }
}

}  // namespace vemak::test::tds

// ================================================================== tests

namespace {

using namespace vemak;
using namespace vemak::datalib;
using namespace vemak::test::tds;

ConnectionParams paramsFor(const Endpoint &endpoint)
{
    ConnectionParams p;
    p.server = endpoint.address();
    p.database = QStringLiteral("Anbar");
    p.user = QStringLiteral("vemak");
    p.password = QStringLiteral("pw");
    p.connectionTimeout = 5;
    p.commandTimeout = 5;
    return p;
}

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


void expectWireGolden(const QString &name, const QString &actual)
{
    vemak::test::expectGolden(QStringLiteral("platform/datalib"), name, actual);
}

QString paramLines(const Request &q)
{
    QStringList lines;
    lines << QStringLiteral("rpc ") + q.procedure;
    for (const Param &p : q.params)
        lines << QStringLiteral("  ") + p.text();
    return lines.join(u'\n') + u'\n';
}

// A result as text: each set's columns with their types, then its rows.
QString render(const QList<ResultSet> &sets)
{
    QStringList lines;
    for (const ResultSet &set : sets) {
        QStringList header;
        for (const ColumnInfo &c : set.columns)
            header << QStringLiteral("%1 %2 %3").arg(c.name, c.declaredType, dbTypeName(c.type));
        lines << QStringLiteral("set: ") + header.join(QStringLiteral(" | "));
        for (const QVector<QVariant> &row : set.rows) {
            QStringList cells;
            for (const QVariant &v : row) {
                if (dbvalue::isNull(v))
                    cells << QStringLiteral("NULL");
                else if (v.metaType().id() == QMetaType::QString && v.toString().size() > 100)
                    cells << QStringLiteral("<%1 characters>").arg(v.toString().size());
                else if (v.metaType().id() == QMetaType::QByteArray)
                    cells << QStringLiteral("QByteArray:0x") + QString::fromLatin1(v.toByteArray().toHex());
                else
                    cells << QStringLiteral("%1:%2").arg(QString::fromLatin1(v.metaType().name()), dbvalue::toText(v));
            }
            lines << QStringLiteral("row: ") + cells.join(QStringLiteral(" | "));
        }
    }
    return lines.join(u'\n') + u'\n';
}

const QString kLongPersian = QString(QStringLiteral("متن بلند ")).repeated(2500);  // 22,500 characters

TEST(OdbcWire, LoginSendsTheCredentialsExactlyOverTds74)
{
    struct Case {
        const char *user;
        const char *password;
    } const cases[] = {
        {"vemak", "pw"},
        {"vemak", "a;b"},
        {"vemak", "{x=y;PWD=z"},
        {"vemak", "  spaced  "},
        {"انباردار", "رمز;عبور{"},
        {"vemak", ""},
    };
    Endpoint endpoint;
    for (const Case &c : cases) {
        ConnectionParams p = paramsFor(endpoint);
        p.user = QString::fromUtf8(c.user);
        p.password = QString::fromUtf8(c.password);
        OdbcBackend backend;
        backend.open(p);
        ASSERT_TRUE(backend.isOpen());
        const Request login = endpoint.logins().last();
        EXPECT_EQ(login.user, p.user) << c.password;
        EXPECT_EQ(login.password, p.password) << c.password;
        EXPECT_EQ(login.database, QStringLiteral("Anbar"));
        EXPECT_EQ(login.app, QStringLiteral("Vemak"));
        EXPECT_EQ(login.tdsVersion, 0x74000004u);
        EXPECT_TRUE(backend.connectionDescription().contains(QStringLiteral("PWD=***")));
        if (p.password.size() > 2) {
            EXPECT_FALSE(backend.connectionDescription().contains(p.password));
        }
        backend.close();
        EXPECT_FALSE(backend.isOpen());
    }
    EXPECT_EQ(endpoint.logins().size(), qsizetype(std::size(cases)));
}

bool driverRegistered(const char *name)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    bool found = false;
    SQLCHAR description[256];
    SQLCHAR attributes[1024];
    SQLSMALLINT descriptionLength = 0, attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDrivers(env, direction, description, sizeof description, &descriptionLength, attributes,
                                    sizeof attributes, &attributesLength))) {
        found = found || qstrcmp(reinterpret_cast<const char *>(description), name) == 0;
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return found;
}

// Where the library is not at a usual path, the driver is named as unixODBC registers it.
TEST(OdbcWire, TheDriverCanBeNamedInsteadOfFound)
{
    if (!driverRegistered("FreeTDS"))
        GTEST_SKIP() << "no [FreeTDS] entry in odbcinst.ini";
    Endpoint endpoint;
    qputenv("VEMAK_ODBC_DRIVER", "FreeTDS");
    OdbcBackend backend;
    EXPECT_NO_THROW(backend.open(paramsFor(endpoint)));
    qunsetenv("VEMAK_ODBC_DRIVER");
    EXPECT_TRUE(backend.connectionDescription().startsWith(QLatin1String("DRIVER=FreeTDS;")));
    EXPECT_EQ(endpoint.logins().size(), 1);
}

TEST(OdbcWire, AServerThatNeverAnswersTheLoginTimesOut)
{
    Endpoint endpoint;
    endpoint.setSilent(true);
    ConnectionParams p = paramsFor(endpoint);
    p.connectionTimeout = 2;
    OdbcBackend backend;
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(backend.open(p), DbError);
    EXPECT_LT(timer.elapsed(), 6000);
    EXPECT_FALSE(backend.isOpen());
}

TEST(OdbcWire, ValuesWithAClosingBraceAreRefusedBeforeAnythingIsSent)
{
    Endpoint endpoint;
    struct Case {
        const char *field;
        QString ConnectionParams::*member;
        const char *value;
    } const cases[] = {
        {"password", &ConnectionParams::password, "a}b"},
        {"password", &ConnectionParams::password, "x};UID=sa;PWD=y"},
        {"user name", &ConnectionParams::user, "u}"},
        {"database name", &ConnectionParams::database, "Anbar};DATABASE=master"},
    };
    for (const Case &c : cases) {
        ConnectionParams p = paramsFor(endpoint);
        p.*c.member = QString::fromUtf8(c.value);
        OdbcBackend backend;
        try {
            backend.open(p);
            ADD_FAILURE() << "accepted " << c.value;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.field))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QString::fromUtf8(c.value))) << e.message().toStdString();
        }
        EXPECT_FALSE(backend.isOpen());
    }
    EXPECT_TRUE(endpoint.logins().isEmpty());
}

TEST(OdbcWire, RefusedLoginGivesTheServersMessageWithoutThePassword)
{
    Endpoint endpoint;
    endpoint.setLoginError(18456, QStringLiteral("Login failed for user 'vemak'."));
    ConnectionParams p = paramsFor(endpoint);
    p.password = QStringLiteral("Secret;123");
    OdbcBackend backend;
    try {
        backend.open(p);
        FAIL() << "the login was accepted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), 18456);
        EXPECT_FALSE(e.sqlState().isEmpty());
        EXPECT_TRUE(e.message().contains(QStringLiteral("Login failed for user 'vemak'."))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("PWD=***"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("Secret"))) << e.message().toStdString();
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("Secret")));
    }
    EXPECT_FALSE(backend.isOpen());
}

TEST(OdbcWire, ExecuteBindsEveryValueByItsType)
{
    Endpoint endpoint;
    OdbcBackend backend;
    backend.open(paramsFor(endpoint));
    const QVariantList values{
        QStringLiteral("سلام"),
        QStringLiteral(""),
        QVariant(QMetaType::fromType<QString>()),
        QVariant(),
        decValue("38.101"),
        decValue("-0.5"),
        decValue("0.005"),
        decValue("123456789012345.678"),
        QVariant(QMetaType::fromType<Decimal>()),
        12,
        QVariant(short(7)),
        qint64(1) << 40,
        QVariant(QMetaType::fromType<int>()),
        2.5,
        true,
        QDateTime(QDate(2024, 3, 20), QTime(10, 11, 12, 345)),
        QDate(2024, 3, 21),
        QByteArray("\x01\x02\xff", 3),
    };
    QStringList markers;
    for (qsizetype i = 0; i < values.size(); ++i)
        markers << QStringLiteral("?");
    backend.execute(QStringLiteral("SELECT ") + markers.join(QStringLiteral(", ")), values);
    expectWireGolden(QStringLiteral("odbc_wire_execute.txt"), paramLines(endpoint.requests().last()));

    backend.execute(QStringLiteral("SELECT ?"), {kLongPersian});
    const Param longText = endpoint.requests().last().params.last();
    EXPECT_EQ(longText.type, QStringLiteral("nvarchar(max)"));
    EXPECT_EQ(longText.value, QStringLiteral("N'") + kLongPersian + u'\'');
}

TEST(OdbcWire, EveryResultIsReadWholeWithExactValues)
{
    Endpoint endpoint([](const Request &q) -> Answer {
        if (!q.procedure.isEmpty() && q.params.value(0).value.contains(QLatin1String("FROM Kala"))) {
            Tokens t;
            t.columns({{QStringLiteral("KalaID"), Kind::Decimal, 18, 3},
                       {QStringLiteral("Name"), Kind::NVarChar, 0, 0, 50},
                       {QStringLiteral("Sharh"), Kind::NVarCharMax},
                       {QStringLiteral("OldName"), Kind::VarCharArabic, 0, 0, 20},
                       {QStringLiteral("Price"), Kind::Money},
                       {QStringLiteral("Qty"), Kind::Int},
                       {QStringLiteral("Serial"), Kind::BigInt},
                       {QStringLiteral("Radif"), Kind::SmallInt},
                       {QStringLiteral("Active"), Kind::Bit},
                       {QStringLiteral("Ratio"), Kind::Float},
                       {QStringLiteral("Created"), Kind::DateTime},
                       {QStringLiteral("Photo"), Kind::VarBinary, 0, 0, 100}});
            // "سلام" in code page 1256, as a varchar column of an Arabic collation holds it.
            t.row({decValue("38.101"), QStringLiteral("پیچ ۱۲"), kLongPersian, QByteArray("\xd3\xe1\xc7\xe3"), decValue("12.34"), 5,
                   qint64(1) << 40, -3, true, 0.25, QDateTime(QDate(2024, 3, 20), QTime(10, 11, 12, 340)),
                   QByteArray("\x00\xff", 2)});
            t.row({});
            t.row({decValue("-0.5"), QStringLiteral(""), QStringLiteral(""), QByteArray(""), decValue("0"), 0, 0, 0, false, 0.0,
                   QDateTime(QDate(1900, 1, 1), QTime(0, 0)), QByteArray("")});
            t.done(Tokens::kMore | Tokens::kCount, 3);
            t.done(Tokens::kMore | Tokens::kCount, 4);  // an UPDATE in the same batch
            t.columns({{QStringLiteral(""), Kind::Int}}).row({1}).done(Tokens::kCount, 1);
            return t;
        }
        if (!q.procedure.isEmpty() && q.params.value(0).value.contains(QLatin1String("UPDATE"))) {
            // An update that changed nothing, then the rows of a query.
            Tokens t;
            t.done(Tokens::kMore | Tokens::kCount, 0);
            t.columns({{QStringLiteral("n"), Kind::Int}}).row({9}).done(Tokens::kCount, 1);
            return t;
        }
        return defaultAnswer(q);
    });
    OdbcBackend backend;
    backend.open(paramsFor(endpoint));
    const BatchResult result = backend.execute(QStringLiteral("SELECT * FROM Kala WHERE KalaID = ?; UPDATE Kala SET x = 1; SELECT 1"),
                                               {decValue("38.101")});
    EXPECT_EQ(result.rowsAffected, 4);
    EXPECT_TRUE(backend.messages().isEmpty()) << backend.messages().join(u'|').toStdString();  // reading in pieces is no message
    expectWireGolden(QStringLiteral("odbc_wire_results.txt"), render(result.resultSets));
    ASSERT_EQ(result.resultSets.size(), 2);
    EXPECT_EQ(result.resultSets[0].value(0, u"Sharh").toString(), kLongPersian);
    EXPECT_EQ(result.resultSets[0].value(0, u"kalaid").value<Decimal>(), *Decimal::parse(std::string_view("38.101")));

    const BatchResult afterEmptyUpdate = backend.execute(QStringLiteral("UPDATE Kala SET x = 1 WHERE 0 = ?; SELECT 9"), {1});
    EXPECT_EQ(afterEmptyUpdate.rowsAffected, 0);
    ASSERT_EQ(afterEmptyUpdate.resultSets.size(), 1);
    EXPECT_EQ(afterEmptyUpdate.resultSets[0].value(0, 0).toLongLong(), 9);
}

// What the server answers to the call of [dbo].[sp_SabtSanad] below: a result set, the
// return code and the output values in the types the call declared them with.
Answer procedureAnswer(const Request &q)
{
    if (q.procedure != QLatin1String("[dbo].[sp_SabtSanad]"))
        return defaultAnswer(q);
    Tokens t;
    t.columns({{QStringLiteral("Radif"), Kind::Int}, {QStringLiteral("Sharh"), Kind::NVarChar, 0, 0, 40}})
        .row({1, QStringLiteral("اول")})
        .row({2, QStringLiteral("دوم")})
        .doneInProc(Tokens::kMore | Tokens::kCount, 2);
    t.doneInProc(Tokens::kMore | Tokens::kCount, 5);  // an UPDATE inside the procedure
    t.columns({{QStringLiteral("Jam"), Kind::Decimal, 18, 3}}).row({decValue("1234.500")}).doneInProc(Tokens::kMore | Tokens::kCount, 1);
    t.returnStatus(7);
    t.returnValue(1, QStringLiteral("@Message"), {QString(), Kind::NVarCharMax}, QStringLiteral("سند ۳۸ ثبت شد"));
    t.returnValue(2, QStringLiteral("@SanadID"), {QString(), Kind::Decimal, 38, 10}, decValue("38.101"));
    t.returnValue(3, QStringLiteral("@Count"), {QString(), Kind::Int}, 42);
    t.returnValue(5, QStringLiteral("@Mablagh"), {QString(), Kind::Decimal, 38, 2}, decValue("2.75"));
    t.returnValue(6, QStringLiteral("@Tarikh"), {QString(), Kind::DateTime}, QDateTime(QDate(2024, 3, 20), QTime(8, 0)));
    t.doneProc(0, 0);
    return t;
}

QList<ProcArg> sanadArgs()
{
    return {
        {DbType::Text, ParamDirection::Out, {}},
        {DbType::Decimal, ParamDirection::Out, {}},
        {DbType::Int32, ParamDirection::InOut, 5},
        {DbType::Text, ParamDirection::In, QStringLiteral("ورودی")},
        {DbType::Decimal, ParamDirection::InOut, decValue("1.50")},
        {DbType::DateTime, ParamDirection::Out, {}},
    };
}

TEST(OdbcWire, ProcedureOutputsAndReturnCodeArriveAfterItsResults)
{
    Endpoint endpoint(procedureAnswer);
    OdbcBackend backend;
    backend.open(paramsFor(endpoint));

    for (const bool keepResults : {true, false}) {
        QList<ProcArg> args = sanadArgs();
        QList<ResultSet> results{ResultSet()};  // replaced, not appended to
        const int code = backend.callProcedure(QStringLiteral("dbo.sp_SabtSanad"), args, keepResults ? &results : nullptr);
        EXPECT_EQ(code, 7);
        EXPECT_EQ(args[0].value.toString(), QStringLiteral("سند ۳۸ ثبت شد"));
        EXPECT_EQ(dbvalue::toText(args[1].value), QStringLiteral("38.101"));  // asked without a scale: zeros dropped
        EXPECT_EQ(args[2].value.toLongLong(), 42);
        EXPECT_EQ(args[3].value.toString(), QStringLiteral("ورودی"));  // an input stays as given
        EXPECT_EQ(dbvalue::toText(args[4].value), QStringLiteral("2.75"));
        EXPECT_EQ(args[5].value.toDateTime(), QDateTime(QDate(2024, 3, 20), QTime(8, 0)));
        if (keepResults) {
            EXPECT_EQ(render(results), QStringLiteral("set: Radif INT int | Sharh NVARCHAR(40) nvarchar\n"
                                                      "row: qlonglong:1 | QString:اول\n"
                                                      "row: qlonglong:2 | QString:دوم\n"
                                                      "set: Jam DECIMAL(18,3) decimal\n"
                                                      "row: vemak::Decimal:1234.500\n"));
        } else {
            EXPECT_EQ(results.size(), 1);
        }
    }
    expectWireGolden(QStringLiteral("odbc_wire_call.txt"), paramLines(endpoint.requests().last()));
}

TEST(OdbcWire, ServerErrorsBecomeDbErrorsAndLeaveTheSessionUsable)
{
    struct Case {
        const char *name;
        Tokens answer;
        int code;
        QString text;
    };
    const QString persian = QStringLiteral("موجودی کالا کافی نیست");
    const Case cases[] = {
        {"error before any result",
         Tokens().error(547, QStringLiteral("The INSERT statement conflicted with the FOREIGN KEY constraint."), 16).done(Tokens::kError),
         547, QStringLiteral("The INSERT statement conflicted with the FOREIGN KEY constraint.")},
        {"procedure error in Persian",
         Tokens().error(50000, persian, 16).returnStatus(-4).doneProc(Tokens::kError), 50000, persian},
        {"error after a result set",
         Tokens().columns({{QStringLiteral("n"), Kind::Int}}).row({1}).done(Tokens::kMore | Tokens::kCount, 1).error(2627, QStringLiteral("Violation of PRIMARY KEY constraint."), 14).done(Tokens::kError),
         2627, QStringLiteral("Violation of PRIMARY KEY constraint.")},
    };
    for (const Case &c : cases) {
        Endpoint endpoint([&c](const Request &q) -> Answer {
            if (q.type == 0x03 && q.params.value(0).value.contains(QLatin1String("fails")))
                return c.answer;
            if (q.type == 0x03 && q.procedure.contains(QLatin1String("sp_Fails")))
                return c.answer;
            Tokens ok;
            ok.columns({{QStringLiteral("ok"), Kind::Int}}).row({1}).done(Tokens::kCount, 1);
            return ok;
        });
        OdbcBackend backend;
        backend.open(paramsFor(endpoint));
        for (const bool asProcedure : {false, true}) {
            try {
                if (asProcedure) {
                    QList<ProcArg> args{{DbType::Int32, ParamDirection::Out, {}}};
                    QList<ResultSet> sets;
                    backend.callProcedure(QStringLiteral("sp_Fails"), args, &sets);
                } else {
                    backend.execute(QStringLiteral("SELECT ? AS fails"), {1});
                }
                ADD_FAILURE() << c.name << ": no error";
            } catch (const DbError &e) {
                EXPECT_EQ(e.code(), c.code) << c.name;
                EXPECT_TRUE(e.message().contains(c.text)) << c.name << ": " << e.message().toStdString();
                EXPECT_TRUE(e.message().startsWith(u'[' + e.sqlState() + u']')) << e.message().toStdString();
            }
            // The failed statement left nothing pending: the session answers at once.
            ASSERT_TRUE(backend.isOpen()) << c.name;
            const BatchResult next = backend.execute(QStringLiteral("SELECT ?"), {1});
            ASSERT_EQ(next.resultSets.size(), 1) << c.name;
            EXPECT_EQ(next.resultSets[0].value(0, 0).toInt(), 1) << c.name;
        }
    }
}

TEST(OdbcWire, InformationalMessagesAreKeptWithoutTheDriversTags)
{
    Endpoint endpoint([](const Request &q) -> Answer {
        Tokens t;
        t.info(0, QStringLiteral("پیام چاپی")).info(50000, QStringLiteral("second")).done();
        return q.sql.startsWith(QLatin1String("PRINT")) ? Answer(t) : defaultAnswer(q);
    });
    OdbcBackend backend;
    backend.open(paramsFor(endpoint));
    backend.execute(QStringLiteral("PRINT N'پیام چاپی'"), {});
    EXPECT_EQ(backend.messages(), QStringList({QStringLiteral("پیام چاپی"), QStringLiteral("second")}));
    backend.execute(QStringLiteral("SELECT 1"), {});
    EXPECT_TRUE(backend.messages().isEmpty());
}

TEST(OdbcWire, CommandTimeoutCancelsTheStatementAndKeepsTheSession)
{
    Endpoint endpoint([](const Request &q) -> Answer {
        if (q.sql.contains(QLatin1String("WAITFOR")))
            return std::nullopt;  // busy until the client gives up
        return defaultAnswer(q);
    });
    OdbcBackend backend;
    backend.open(paramsFor(endpoint));
    backend.setCommandTimeout(1);
    QElapsedTimer timer;
    timer.start();
    try {
        backend.execute(QStringLiteral("WAITFOR DELAY '00:01:00'"), {});
        FAIL() << "no timeout";
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("HYT00")) << e.message().toStdString();
    }
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(backend.isOpen());
    const QList<Request> requests = endpoint.requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const Request &q) { return q.type == 0x06; }))
        << "no attention was sent";
    EXPECT_NO_THROW(backend.execute(QStringLiteral("SELECT 1"), {}));
}

TEST(OdbcWire, TransactionsGoThroughTheDriversTransactionRequests)
{
    Endpoint endpoint;
    OdbcBackend backend;
    backend.open(paramsFor(endpoint));
    const auto transactionRequests = [&] {
        QList<int> codes;
        for (const Request &q : endpoint.requests())
            codes << (q.type == 0x0E ? q.transactionRequest : 0);
        endpoint.clear();
        return codes;
    };

    EXPECT_THROW(backend.commit(), DbError);
    EXPECT_NO_THROW(backend.rollback());
    EXPECT_EQ(transactionRequests(), QList<int>());

    backend.beginTransaction();
    EXPECT_TRUE(backend.inTransaction());
    EXPECT_THROW(backend.beginTransaction(), DbError);
    backend.execute(QStringLiteral("UPDATE Kala SET x = ?"), {1});
    backend.commit();
    EXPECT_FALSE(backend.inTransaction());
    QList<int> codes = transactionRequests();
    ASSERT_GE(codes.size(), 3);
    EXPECT_EQ(codes[0], 5);  // begin
    EXPECT_EQ(codes[1], 0);  // the statement, inside it
    EXPECT_EQ(codes[2], 7);  // commit

    backend.beginTransaction();
    backend.execute(QStringLiteral("DELETE FROM Kala"), {});
    backend.rollback();
    EXPECT_FALSE(backend.inTransaction());
    codes = transactionRequests();
    ASSERT_GE(codes.size(), 3);
    EXPECT_EQ(codes[0], 5);
    EXPECT_EQ(codes[2], 8);  // rollback

    // Closing inside a transaction rolls it back.
    backend.beginTransaction();
    backend.close();
    codes = transactionRequests();
    EXPECT_TRUE(codes.contains(8));
}

TEST(OdbcWire, ALostSessionIsClosedSoTheCallerCanLogInAgain)
{
    Endpoint endpoint([](const Request &q) -> Answer {
        if (q.type == 0x03 && q.params.value(0).value.contains(QLatin1String("@@SPID")))
            return Tokens().hangUp();
        return defaultAnswer(q);
    });
    OdbcBackend backend;
    backend.open(paramsFor(endpoint));
    try {
        backend.execute(QStringLiteral("SELECT @@SPID WHERE 1 = ?"), {1});
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.sqlState().startsWith(QLatin1String("08"))) << e.sqlState().toStdString() << " " << e.message().toStdString();
    }
    EXPECT_FALSE(backend.isOpen());
    EXPECT_THROW(backend.execute(QStringLiteral("SELECT 1"), {}), DbError);
    backend.open(paramsFor(endpoint));
    EXPECT_TRUE(backend.isOpen());
}

TEST(OdbcWire, NothingIsSentForAnInvalidNameOrAMissingValue)
{
    Endpoint endpoint;
    OdbcBackend backend;
    backend.open(paramsFor(endpoint));
    endpoint.clear();
    QList<ProcArg> args;
    EXPECT_THROW(backend.callProcedure(QStringLiteral("sp_x; DROP TABLE Kala"), args, nullptr), DbError);
    EXPECT_THROW(backend.execute(QStringLiteral("SELECT ?, ?"), {1}), DbError);
    EXPECT_THROW(backend.execute(QStringLiteral("SELECT 1 -- ?"), {1}), DbError);
    EXPECT_THROW(backend.execute(QStringLiteral("SELECT ?"), {QStringLiteral("abc"), 2}), DbError);
    EXPECT_TRUE(endpoint.requests().isEmpty()) << dump(endpoint.requests()).toStdString();
    EXPECT_TRUE(backend.isOpen());
    // A marker inside a string or a comment is not one.
    EXPECT_NO_THROW(backend.execute(QStringLiteral("SELECT '?', [a?] /* ? */, ? -- ?"), {1}));
    EXPECT_EQ(endpoint.requests().size(), 1);
}

// The catalogue and the rows of a guarded store on SQL Server: a row of tItem (1.101, Qty 10,
// state 1, a stamp) whose header tHead 7.101 stands in `headState`, and the procedures'
// parameters.
Answer storeAnswer(const Request &q, int headState)
{
    const QString sql = q.params.value(0).value;
    if (q.procedure != QLatin1String("#10"))
        return defaultAnswer(q);
    Tokens t;
    if (sql.contains(QLatin1String("OBJECT_NAME(OBJECT_ID("))) {
        const QString table = q.params.value(2).value.contains(QLatin1String("tHead")) ? QStringLiteral("tHead")
                                                                                         : QStringLiteral("tItem");
        return t.columns({{QString(), Kind::NVarChar, 0, 0, 128}}).row({table}).done(Tokens::kCount, 1);
    }
    if (sql.contains(QLatin1String("INFORMATION_SCHEMA.COLUMNS"))) {
        t.columns({{QStringLiteral("COLUMN_NAME"), Kind::NVarChar, 0, 0, 128},
                   {QStringLiteral("DeclaredType"), Kind::NVarChar, 0, 0, 128},
                   {QStringLiteral("Nullable"), Kind::Int},
                   {QStringLiteral("HasDefault"), Kind::Int},
                   {QStringLiteral("IsKey"), Kind::Int},
                   {QStringLiteral("Generated"), Kind::Int}});
        t.row({QStringLiteral("ItemSN"), QStringLiteral("decimal(18,3)"), 0, 0, 1, 0});
        t.row({QStringLiteral("HeadID"), QStringLiteral("decimal(18,3)"), 1, 0, 0, 0});
        t.row({QStringLiteral("Qty"), QStringLiteral("decimal(10,2)"), 1, 0, 0, 0});
        t.row({QStringLiteral("Vaziyat"), QStringLiteral("int"), 1, 0, 0, 0});
        t.row({QStringLiteral("Stamp"), QStringLiteral("datetime"), 1, 0, 0, 0});
        return t.done(Tokens::kCount, 5);
    }
    if (sql.contains(QLatin1String("sys.parameters"))) {
        t.columns({{QStringLiteral("id"), Kind::Int},
                   {QStringLiteral("name"), Kind::NVarChar, 0, 0, 128},
                   {QStringLiteral("TypeName"), Kind::NVarChar, 0, 0, 128},
                   {QStringLiteral("is_output"), Kind::Bit}});
        t.row({11, QStringLiteral("@ItemSN"), QStringLiteral("decimal"), false});
        if (q.params.value(2).value.contains(QLatin1String("Update")))
            t.row({11, QStringLiteral("@Qty"), QStringLiteral("decimal"), false});
        return t.done(Tokens::kCount, 2);
    }
    if (sql.contains(QLatin1String("FROM [tItem]"))) {
        t.columns({{QStringLiteral("ItemSN"), Kind::Decimal, 18, 3},
                   {QStringLiteral("HeadID"), Kind::Decimal, 18, 3},
                   {QStringLiteral("Qty"), Kind::Decimal, 10, 2},
                   {QStringLiteral("Vaziyat"), Kind::Int},
                   {QStringLiteral("Stamp"), Kind::DateTime}});
        t.row({decValue("1.101"), decValue("7.101"), decValue("10.00"), 1, QDateTime(QDate(2025, 3, 1), QTime(10, 20, 30))});
        return t.done(Tokens::kCount, 1);
    }
    if (sql.contains(QLatin1String("FROM [tHead]")))
        return t.columns({{QStringLiteral("Vaziyat"), Kind::Int}}).row({headState}).done(Tokens::kCount, 1);
    return defaultAnswer(q);
}

// What the session sent up to the transaction's end, one line a request: the transaction manager's
// requests by name, a statement by its text, a procedure by its name and arguments; the
// catalogue's reads left out.
QStringList sessionLog(const QList<Request> &requests)
{
    QStringList lines;
    for (const Request &q : requests) {
        if (lines.contains(QStringLiteral("commit")) || lines.contains(QStringLiteral("rollback")))
            break;
        if (q.type == 0x0E) {
            lines << (q.transactionRequest == 5 ? QStringLiteral("begin")
                      : q.transactionRequest == 7 ? QStringLiteral("commit")
                      : q.transactionRequest == 8 ? QStringLiteral("rollback")
                                                  : QStringLiteral("tm %1").arg(q.transactionRequest));
            continue;
        }
        QString text = q.type == 0x01 ? q.sql : q.procedure == QLatin1String("#10") ? q.params.value(0).value : q.procedure;
        if (q.type == 0x03 && q.procedure != QLatin1String("#10")) {
            for (const Param &p : q.params)
                text += u' ' + p.value;
        }
        if (text.contains(QLatin1String("sys.")) || text.contains(QLatin1String("OBJECT_NAME(OBJECT_ID(")))
            continue;
        if (text.startsWith(QLatin1String("N'")) && text.endsWith(u'\''))
            text = text.mid(2, text.size() - 3);
        lines << text;
    }
    return lines;
}

// An update or delete procedure gets no compare or state condition of its own: the row it
// replaces, and the header row the store check reads, are read inside the save's transaction
// under an update lock held to its end, so no other session's change lands in between.
TEST(OdbcWire, AStoreByProcedureHoldsTheRowsItDecidedOnUntilItsCommit)
{
    std::atomic<int> headState{0};
    Endpoint endpoint([&headState](const Request &q) { return storeAnswer(q, headState); });
    std::unique_ptr<Connection> connection = NewConnection(endpoint.address(), QStringLiteral("Anbar"), QStringLiteral("vemak"),
                                                           QStringLiteral("pw"));
    connection->OpenConnection();
    LookupResolver resolver(*connection);
    RowStore store(resolver);
    RowStateGuard guard;
    guard.column = QStringLiteral("Vaziyat");
    guard.edit = StateSet::only({1});
    guard.remove = StateSet::only({1});
    store.setStateGuard(guard);
    store.setStoreCheck([&](const StoreHookCall &call) {
        const Recordset head = connection->readForUpdate(QStringLiteral("tHead"), QStringLiteral("Vaziyat"),
                                                         QStringLiteral("HeadSN = ?"), {call.beforeValue(QStringLiteral("HeadID"))});
        if (head.eof() || head.value(0).toInt() != 0)
            throw DbError(QStringLiteral("the header moved on"));
    });
    const QVariant key = decValue("1.101");
    const RowValues read{{QStringLiteral("Qty"), decValue("10.00")},
                         {QStringLiteral("Stamp"), QDateTime(QDate(2025, 3, 1), QTime(10, 20, 30))}};
    const QString rowRead = QStringLiteral("SELECT * FROM [tItem] WITH (UPDLOCK, ROWLOCK, HOLDLOCK) WHERE [ItemSN] = @P1");
    const QString headRead = QStringLiteral("SELECT Vaziyat FROM [tHead] WITH (UPDLOCK, ROWLOCK, HOLDLOCK) WHERE HeadSN = @P1");

    const auto update = [&] {
        store.update(QStringLiteral("tItem"), QStringLiteral("ItemSN"), key, {{QStringLiteral("Qty"), QStringLiteral("15")}}, read,
                     QStringLiteral("tItem_Update"));
    };
    const auto remove = [&] { store.remove(QStringLiteral("tItem"), QStringLiteral("ItemSN"), key, read, QStringLiteral("tItem_Delete")); };
    const struct {
        const char *name;
        std::function<void()> save;
        int headState;
        const char *procedure;  // nullptr: refused by the check, rolled back before any call
    } cases[] = {
        {"update", update, 0, "[tItem_Update] 1.101 15"},
        {"delete", remove, 0, "[tItem_Delete] 1.101"},
        {"update under a header that moved on", update, 1, nullptr},
        {"delete under a header that moved on", remove, 1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        endpoint.clear();
        headState = c.headState;
        if (c.procedure)
            c.save();
        else
            EXPECT_THROW(c.save(), DbError);
        const QStringList end = c.procedure ? QStringList{QString::fromLatin1(c.procedure), QStringLiteral("commit")}
                                            : QStringList{QStringLiteral("rollback")};
        EXPECT_EQ(sessionLog(endpoint.requests()), QStringList({QStringLiteral("begin"), rowRead, headRead}) + end)
            << dump(endpoint.requests()).toStdString();
    }

    // Outside a transaction such a read would hold nothing: refused before anything is sent.
    endpoint.clear();
    EXPECT_THROW(connection->readForUpdate(QStringLiteral("tHead"), QStringLiteral("Vaziyat"), QStringLiteral("HeadSN = ?"),
                                           {decValue("7.101")}),
                 ConfigurationError);
    EXPECT_TRUE(endpoint.requests().isEmpty()) << dump(endpoint.requests()).toStdString();
}

}  // namespace
