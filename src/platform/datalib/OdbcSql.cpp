/*
 * Translates between the client's values and the ODBC C API for SQL Server: server addresses and
 * connection strings, procedure names and their call escape, parameter buffers, result column
 * types and driver diagnostics. bindingFor turns one argument into a ParamBinding with its buffer,
 * indicator and declared type set, and after the call outputValue reads that same binding back
 * once the driver has written into it. buildCallText puts a marker for the return code, which
 * returnCodeBinding describes, before one marker per argument in order. The functions keep no
 * state between calls, and failures are thrown as DbError.
 */
#include "platform/datalib/OdbcSql.h"

#include "platform/datalib/FieldSpec.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vemak::datalib::odbc {

// Text buffers are filled by copying QString's UTF-16 code units straight into SQLWCHAR storage
// and are read back the same way, which is only right when both units are two bytes wide.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC must use 2-byte SQLWCHAR (no SQL_WCHART_CONVERT)");

namespace {

// Inside brackets a space or a hyphen is harmless and some customers' objects use them.
bool isBracketedIdentifierChar(QChar c)
{
    // Used only for the bracketed parts of a procedure name, so [My Proc] passes while an
    // unbracketed My Proc is rejected by isIdentifierChar.
    return isIdentifierChar(c) || c == u' ' || c == u'-';
}

// SQL Server's limit for one part of an object name; quoteProcedureName checks each part against
// it.
constexpr int kMaxIdentifierLength = 128;
constexpr int kMaxNonMaxChars = 4000;   // nvarchar(n) without MAX
constexpr int kMaxNonMaxBytes = 8000;   // varbinary(n) without MAX
constexpr int kDecimalTextBytes = 64;   // sign, 38 digits, point and terminator fit

DbError invalidProcedureName(const QString &procedure, const QString &why)
{
    return DbError(QStringLiteral("'%1' is not a valid procedure name: %2").arg(procedure, why));
}

// Stores a plain value as its raw bytes and resizes the buffer to exactly sizeof(T), so the driver
// reads or writes that many bytes.
template <typename T>
void putValue(ParamBinding &b, const T &value)
{
    b.buffer.assign(sizeof(T), 0);
    std::memcpy(b.buffer.data(), &value, sizeof(T));
}

// A buffer shorter than T, for example an empty one, yields a value-initialized T (zero) instead
// of a read past the end.
template <typename T>
T takeValue(const ParamBinding &b)
{
    T value{};
    if (b.buffer.size() >= sizeof(T))
        std::memcpy(&value, b.buffer.data(), sizeof(T));
    return value;
}

// The trailing return covers a value outside the three enumerators.
SQLSMALLINT ioTypeFor(ParamDirection direction)
{
    switch (direction) {
    case ParamDirection::In: return SQL_PARAM_INPUT;
    case ParamDirection::Out: return SQL_PARAM_OUTPUT;
    case ParamDirection::InOut: return SQL_PARAM_INPUT_OUTPUT;
    }
    return SQL_PARAM_INPUT;
}

// The client type a typed null (QVariant(QMetaType)) stands for.
DbType typeOfNull(const QVariant &value)
{
    return dbvalue::typeOfMeta(value.metaType());
}

// Binds text as UTF-16. For an input of "abc" the declared size is 3, the buffer holds 4 units (8
// bytes, the last a terminator) and the indicator is 6 bytes. An empty string still declares size
// 1, so the declared size never drops to 0, and it sends length 0. A null keeps the same layout
// with SQL_NULL_DATA.
void bindText(ParamBinding &b, const QVariant &value)
{
    b.cType = SQL_C_WCHAR;
    const bool isNull = dbvalue::isNull(value);
    const QString text = isNull ? QString() : value.toString();
    const int length = int(text.size());
    const bool output = b.direction != ParamDirection::In;
    // An output needs room for whatever the procedure puts there; past 4000 characters
    // the driver declares the parameter nvarchar(max), so no bounded one is cut.
    const int declared = output ? std::max(length, kOutputTextChars) : std::max(length, 1);
    // An output buffer is as large as the declared size, so the driver can write up to that many
    // characters; an input buffer only needs the value itself plus the terminator.
    const int capacity = output ? declared : length;
    b.sqlType = declared > kMaxNonMaxChars ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
    b.columnSize = SQLULEN(declared);
    b.buffer.assign(std::size_t(capacity + 1) * sizeof(SQLWCHAR), 0);
    if (!text.isEmpty())
        std::memcpy(b.buffer.data(), text.utf16(), std::size_t(length) * sizeof(SQLWCHAR));
    b.indicator = isNull ? SQL_NULL_DATA : SQLLEN(length) * SQLLEN(sizeof(SQLWCHAR));
    // A pure output sends NULL whatever value was passed, while an InOut keeps the indicator of
    // the value it sends.
    if (b.direction == ParamDirection::Out)
        b.indicator = SQL_NULL_DATA;
}

// Counts the decimal digits of the mantissa's magnitude, with 0 counting as one digit. The
// negation happens in unsigned arithmetic, so the most negative int64 is counted (19 digits)
// without signed overflow.
int digitCount(std::int64_t mantissa)
{
    unsigned long long m = mantissa < 0 ? 0ULL - static_cast<unsigned long long>(mantissa)
                                        : static_cast<unsigned long long>(mantissa);
    int n = 1;
    while (m >= 10) {
        m /= 10;
        ++n;
    }
    return n;
}

// Decimals travel as text (SQL_C_CHAR) to an SQL_DECIMAL parameter, so no digits pass through
// binary floating point.
void bindDecimal(ParamBinding &b, const QVariant &value)
{
    b.cType = SQL_C_CHAR;
    b.sqlType = SQL_DECIMAL;
    const std::optional<Decimal> d = dbvalue::isNull(value) ? std::nullopt : dbvalue::toDecimal(value);
    if (b.direction == ParamDirection::In) {
        // Precision is the largest of the mantissa's digit count, the scale and 1. Mantissa 1250
        // with scale 2 (12.50) declares decimal(4,2), while mantissa 5 with scale 2 (0.05) has one
        // digit but needs decimal(2,2). A null input declares decimal(38,0).
        b.columnSize = d ? SQLULEN(std::max({digitCount(d->mantissa()), d->scale(), 1})) : 38;
        b.decimalDigits = d ? SQLSMALLINT(d->scale()) : 0;
    } else {
        // The server converts an output value to the declared type, so the declared scale
        // decides how many fraction digits come back: the value passed in states it.
        b.columnSize = 38;
        b.decimalDigits = SQLSMALLINT(d ? d->scale() : kOutputDecimalScale);
        // When no value was passed the scale is only a default, so outputValue later normalizes
        // the value to drop the padding that scale adds.
        b.normalizeOutput = !d;
    }
    // One fixed size for every direction, which is also all the room an output value has.
    b.buffer.assign(kDecimalTextBytes, 0);
    // Only a non-null In or InOut value is written; a pure output starts with a zeroed buffer and
    // SQL_NULL_DATA.
    if (d && b.direction != ParamDirection::Out) {
        const std::string text = d->toStdString();
        std::memcpy(b.buffer.data(), text.data(), text.size());
        b.indicator = SQLLEN(text.size());
    } else {
        b.indicator = SQL_NULL_DATA;
    }
}

// Binds bytes the way bindText binds characters, but without a terminator. An input of 10 bytes
// declares varbinary(10) with indicator 10. An output declares at least 8000 bytes, and anything
// longer than 8000 is declared SQL_LONGVARBINARY.
void bindBinary(ParamBinding &b, const QVariant &value)
{
    b.cType = SQL_C_BINARY;
    const bool isNull = dbvalue::isNull(value);
    const QByteArray bytes = isNull ? QByteArray() : value.toByteArray();
    const int length = int(bytes.size());
    const bool output = b.direction != ParamDirection::In;
    const int declared = output ? std::max(length, kMaxNonMaxBytes) : std::max(length, 1);
    b.sqlType = declared > kMaxNonMaxBytes ? SQL_LONGVARBINARY : SQL_VARBINARY;
    b.columnSize = SQLULEN(declared);
    // At least one byte is allocated, so even an empty or null value has a buffer to point at.
    b.buffer.assign(std::size_t(std::max(output ? declared : length, 1)), 0);
    if (length > 0)
        std::memcpy(b.buffer.data(), bytes.constData(), std::size_t(length));
    b.indicator = (isNull || b.direction == ParamDirection::Out) ? SQL_NULL_DATA : SQLLEN(length);
}

// Yields a date-time only when the value is unambiguous: a valid QDateTime as is, a valid QDate at
// the start of its day, or a string in one of five fixed formats. Everything else, invalid values
// included, yields nothing, and bindingFor then sends the value as text.
std::optional<QDateTime> dateTimeOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? std::optional(value.toDateTime()) : std::nullopt;
    case QMetaType::QDate:
        return value.toDate().isValid() ? std::optional(value.toDate().startOfDay()) : std::nullopt;
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        // Only the exact Gregorian forms: Qt's lenient ISO reading would take a Shamsi
        // "1403/01/01" for the year 1403; anything else goes to the server as text.
        for (const QString &format : {QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                      QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"),
                                      QStringLiteral("yyyy-MM-dd")}) {
            // fromString with an explicit format rejects text that does not match it in full, so a
            // date-only string matches only the last format and becomes midnight of that day.
            const QDateTime dt = QDateTime::fromString(s, format);
            if (dt.isValid())
                return dt;
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

}  // namespace

// ---------------------------------------------------------------- connection

ServerAddress parseServer(const QString &server)
{
    // Accepts host, host\instance, host,port and [IPv6] forms, with an optional tcp: prefix. For
    // example, "tcp:db1\INST, 1433" loses the prefix, takes port 1433 from after the last comma
    // and splits host db1 from instance INST. It then drops the instance, because a port is given.
    QString rest = server.trimmed();
    if (rest.isEmpty())
        throw DbError(QStringLiteral("No SQL Server name is given"));
    if (rest.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive))
        rest = rest.mid(4);
    ServerAddress address;
    const auto invalid = [&](const QString &why) {
        return DbError(QStringLiteral("'%1' is not a usable SQL Server address: %2").arg(server.trimmed(), why));
    };

    // The port is the text after the last comma; an IPv6 address in brackets holds no comma, so it
    // is left whole.
    const qsizetype comma = rest.lastIndexOf(u',');
    if (comma >= 0) {
        bool ok = false;
        const QString portText = rest.mid(comma + 1).trimmed();
        const int port = portText.toInt(&ok);
        // toInt accepts a leading '+', which is rejected here so that only plain digits pass; 0
        // and values above 65535 fail too.
        if (!ok || port < 1 || port > 65535 || portText.startsWith(u'+'))
            throw invalid(QStringLiteral("the port must be a number from 1 to 65535"));
        address.port = port;
        rest = rest.left(comma).trimmed();
    }

    // A bracketed host may contain colons (IPv6), so the instance separator is only looked for
    // after the closing bracket.
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0)
            throw invalid(QStringLiteral("an IPv6 address in brackets is not closed"));
        address.host = rest.mid(1, close - 1);
        rest = rest.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(u'\\'))
            throw invalid(QStringLiteral("unexpected text after the address"));
        if (rest.startsWith(u'\\'))
            address.instance = rest.mid(1);
    } else {
        const qsizetype slash = rest.indexOf(u'\\');
        address.host = slash >= 0 ? rest.left(slash) : rest;
        if (slash >= 0)
            address.instance = rest.mid(slash + 1);
    }
    address.host = address.host.trimmed();
    address.instance = address.instance.trimmed();

    if (address.host == QLatin1String(".") || address.host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        address.host = QStringLiteral("127.0.0.1");
    if (address.host.isEmpty())
        throw invalid(QStringLiteral("the host name is missing"));
    // Host and instance characters are restricted, so neither can carry ';', '{' or '=' into the
    // connection string.
    for (QChar c : std::as_const(address.host)) {
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u':'))
            throw invalid(QStringLiteral("the host name holds '%1'").arg(c));
    }
    // Checked against the original text, so "host\" with nothing after the backslash fails, even
    // when a port is also given and would have cleared the instance.
    if (server.contains(u'\\') && address.instance.isEmpty())
        throw invalid(QStringLiteral("the instance name is missing"));
    for (QChar c : std::as_const(address.instance)) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'-' || c == u'#'))
            throw invalid(QStringLiteral("the instance name holds '%1'").arg(c));
    }
    // A port names one listener; the instance would only be looked up to find it.
    if (address.port > 0)
        address.instance.clear();
    return address;
}

// A value stays bare only when it is non-empty, has no leading or trailing space and holds none of
// ';', '{', '}', '=' or a control character. Otherwise it is braced with each '}' doubled: "a;b"
// becomes {a;b}, "x}y" becomes {x}}y} and an empty value becomes {}.
QString quoteConnectionValue(const QString &value)
{
    bool plain = !value.isEmpty() && !value.front().isSpace() && !value.back().isSpace();
    for (QChar c : value) {
        if (!plain)
            break;
        if (c == u';' || c == u'{' || c == u'}' || c == u'=' || c.category() == QChar::Other_Control)
            plain = false;
    }
    if (plain)
        return value;
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

// parseServer throws before anything is built. For server db1, port 1433, database Sales and user
// u the result reads
// DRIVER=…;SERVER=db1;PORT=1433;DATABASE=Sales;UID=u;PWD={…};TDS_Version=7.4;ClientCharset=UTF-8;APP=Vemak;
// and ends with a semicolon.
QString buildConnectionString(const ConnectionParams &params, const QString &driver)
{
    const ServerAddress address = parseServer(params.server);
    QStringList parts;
    parts << QStringLiteral("DRIVER=") + quoteConnectionValue(driver);
    QString server = address.host;
    if (!address.instance.isEmpty())
        server += u'\\' + address.instance;
    parts << QStringLiteral("SERVER=") + quoteConnectionValue(server);
    if (address.port > 0)
        parts << QStringLiteral("PORT=%1").arg(address.port);
    // A blank database is left out entirely rather than sent empty, and a given one is sent
    // trimmed.
    if (!params.database.trimmed().isEmpty())
        parts << QStringLiteral("DATABASE=") + quoteConnectionValue(params.database.trimmed());
    // Without a user name no UID or PWD is written, and the password is not used at all.
    if (!params.user.isEmpty()) {
        parts << QStringLiteral("UID=") + quoteConnectionValue(params.user);
        // Always braced, so the form of the string never depends on the password.
        QString escaped = params.password;
        escaped.replace(u'}', QStringLiteral("}}"));
        parts << QStringLiteral("PWD={") + escaped + u'}';
    }
    parts << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8") << QStringLiteral("APP=Vemak");
    return parts.join(u';') + u';';
}

// Rejects '}' in the user name, password and database name before any connection string is built,
// although buildConnectionString could escape it by doubling. The message names the field, never
// its value.
void checkConnectionValues(const ConnectionParams &params)
{
    const auto check = [](const QString &value, const char *field) {
        if (value.contains(u'}'))
            throw DbError(QStringLiteral("The %1 contains '}', which the FreeTDS driver cannot receive reliably; "
                                         "choose one without it")
                              .arg(QLatin1String(field)));
    };
    check(params.user, "user name");
    check(params.password, "password");
    check(params.database, "database name");
}

// Walks the string key by key and copies it unchanged, except that the value of a PWD or Password
// key becomes ***. A braced value runs to the first single '}' and skips doubled '}}'. So
// UID=u;PWD={a;}}b}; becomes UID=u;PWD=***;, and the ';' inside the braces does not split the
// value.
QString redactConnectionString(const QString &connectionString)
{
    QString out;
    const QString &s = connectionString;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        if (s[i] == u';') {
            out += u';';
            ++i;
            continue;
        }
        const qsizetype eq = s.indexOf(u'=', i);
        // Text without '=' is copied as it stands and ends the walk.
        if (eq < 0) {
            out += s.mid(i);
            break;
        }
        const QString key = s.mid(i, eq - i);
        qsizetype end = eq + 1;
        if (end < n && s[end] == u'{') {
            ++end;
            while (end < n) {
                if (s[end] == u'}') {
                    if (end + 1 < n && s[end + 1] == u'}') {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
        } else {
            while (end < n && s[end] != u';')
                ++end;
        }
        // Keys are compared trimmed and case-insensitively, but the original key text is kept in
        // the output.
        const QString k = key.trimmed();
        if (k.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
            || k.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            out += key + QStringLiteral("=***");
        else
            out += s.mid(i, end - i);
        i = end;
    }
    return out;
}

// Install locations of the FreeTDS ODBC driver library on common Linux layouts and macOS package
// managers, which findDriver tries in this order.
QStringList defaultDriverPaths()
{
    return {
        QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"),
        QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so"),
        QStringLiteral("/usr/lib/i386-linux-gnu/odbc/libtdsodbc.so"),
        QStringLiteral("/usr/lib/odbc/libtdsodbc.so"),
        QStringLiteral("/usr/lib64/libtdsodbc.so.0"),
        QStringLiteral("/usr/lib64/libtdsodbc.so"),
        QStringLiteral("/usr/lib/libtdsodbc.so"),
        QStringLiteral("/usr/local/lib/libtdsodbc.so"),
        QStringLiteral("/opt/homebrew/lib/libtdsodbc.so"),
        QStringLiteral("/usr/local/opt/freetds/lib/libtdsodbc.so"),
    };
}

// Chooses the DRIVER value. The VEMAK_ODBC_DRIVER environment variable wins when it is set and not
// blank; next comes the first candidate that exists as a file. Last is the name FreeTDS, which the
// ODBC driver manager must then resolve from its own driver list.
QString findDriver(const QStringList &candidates)
{
    const QString forced = qEnvironmentVariable("VEMAK_ODBC_DRIVER").trimmed();
    if (!forced.isEmpty())
        return forced;
    for (const QString &path : candidates) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return QStringLiteral("FreeTDS");
}

// ---------------------------------------------------------------- procedure calls

QString quoteProcedureName(const QString &procedure)
{
    // Splits the name at dots into at most four parts and re-quotes each in brackets; every part
    // is either bracketed or made of identifier characters. dbo.GetItems becomes [dbo].[GetItems],
    // and Sales..[Get Items] becomes [Sales]..[Get Items], with the empty middle part staying
    // empty. A bracketed part ends at its first ']', so no part can hold one and each re-quoted
    // part stays a single identifier.
    const QString name = procedure.trimmed();
    if (name.isEmpty())
        throw DbError(QStringLiteral("The procedure name is empty"));
    QStringList parts;
    qsizetype i = 0;
    const qsizetype n = name.size();
    for (;;) {
        QString part;
        if (i < n && name[i] == u'[') {
            const qsizetype close = name.indexOf(u']', i + 1);
            if (close < 0)
                throw invalidProcedureName(procedure, QStringLiteral("a bracket is not closed"));
            part = name.mid(i + 1, close - i - 1);
            if (part.isEmpty())
                throw invalidProcedureName(procedure, QStringLiteral("empty brackets"));
            for (QChar c : std::as_const(part)) {
                if (!isBracketedIdentifierChar(c))
                    throw invalidProcedureName(procedure, QStringLiteral("it holds '%1'").arg(c));
            }
            i = close + 1;
            // After a closing bracket only a dot or the end may follow, so [a]b is rejected.
            if (i < n && name[i] != u'.')
                throw invalidProcedureName(procedure, QStringLiteral("it holds '%1'").arg(name[i]));
        } else {
            while (i < n && name[i] != u'.') {
                if (!isIdentifierChar(name[i]))
                    throw invalidProcedureName(procedure, QStringLiteral("it holds '%1'").arg(name[i]));
                part += name[i++];
            }
        }
        if (part.size() > kMaxIdentifierLength)
            throw invalidProcedureName(procedure, QStringLiteral("a part is longer than 128 characters"));
        parts << part;
        // Checked after each part is added, so a fifth part fails as soon as it is read.
        if (parts.size() > 4)
            throw invalidProcedureName(procedure, QStringLiteral("more than four parts"));
        if (i >= n)
            break;
        // A trailing dot leads to one more pass that reads an empty part, which the first/last
        // check below then rejects.
        ++i;  // the dot
    }
    // Only middle parts may be empty, as in database..procedure with the schema left out.
    if (parts.front().isEmpty() || parts.back().isEmpty())
        throw invalidProcedureName(procedure, QStringLiteral("a name part is missing"));
    QStringList quoted;
    for (const QString &part : std::as_const(parts))
        quoted << (part.isEmpty() ? QString() : u'[' + part + u']');
    return quoted.join(u'.');
}

// The leading ? receives the return code, so a call with two arguments reads {? = call
// [dbo].[P](?, ?)} and binds three markers in all. With no arguments the parentheses are left out.
QString buildCallText(const QString &procedure, int argumentCount)
{
    if (argumentCount < 0)
        throw DbError(QStringLiteral("A negative argument count for %1").arg(procedure));
    QString text = QStringLiteral("{? = call ") + quoteProcedureName(procedure);
    if (argumentCount > 0) {
        QStringList markers;
        for (int i = 0; i < argumentCount; ++i)
            markers << QStringLiteral("?");
        text += u'(' + markers.join(QStringLiteral(", ")) + u')';
    }
    return text + u'}';
}

// ---------------------------------------------------------------- parameters

ParamBinding bindingFor(DbType type, ParamDirection direction, const QVariant &value)
{
    // With DbType::Null the type comes from the value: a typed null's meta type, or the type of a
    // non-null value. A non-null value is first coerced to that type, and one that cannot be
    // coerced throws, naming the value and the type. Date-times are left as passed, so that
    // dateTimeOf can read strings itself.
    ParamBinding b;
    b.direction = direction;
    b.ioType = ioTypeFor(direction);
    const bool isNull = dbvalue::isNull(value);
    DbType t = type;
    if (t == DbType::Null)
        t = isNull ? typeOfNull(value) : dbvalue::typeOf(value);
    b.type = t;

    QVariant v;
    if (!isNull) {
        v = (t == DbType::DateTime) ? value : dbvalue::coerce(value, t);
        if (dbvalue::isNull(v))
            throw DbError(QStringLiteral("The value '%1' is not a %2").arg(dbvalue::toText(value), dbTypeName(t)));
    }
    // Nothing is sent for a null or a pure output; fixed-size types then carry a zeroed buffer and
    // SQL_NULL_DATA.
    const bool sendsValue = !isNull && direction != ParamDirection::Out;

    switch (t) {
    case DbType::Null:
    case DbType::Text:
        bindText(b, v);
        break;
    case DbType::Bool:
        b.cType = SQL_C_BIT;
        b.sqlType = SQL_BIT;
        b.columnSize = 1;
        // SQL_C_BIT is one byte holding 0 or 1.
        putValue<unsigned char>(b, sendsValue && v.toBool() ? 1 : 0);
        b.indicator = sendsValue ? SQLLEN(1) : SQL_NULL_DATA;
        break;
    case DbType::Int16:
    case DbType::Int32:
    case DbType::Int64:
        // Every integer size travels in a 64-bit C buffer; only the declared SQL type and its
        // digit count (5, 10 or 19) follow the client type, so outputValue reads each back as a
        // qint64.
        b.cType = SQL_C_SBIGINT;
        b.sqlType = t == DbType::Int16 ? SQL_SMALLINT : t == DbType::Int32 ? SQL_INTEGER : SQL_BIGINT;
        b.columnSize = t == DbType::Int16 ? 5 : t == DbType::Int32 ? 10 : 19;
        putValue<SQLBIGINT>(b, sendsValue ? SQLBIGINT(v.toLongLong()) : 0);
        b.indicator = sendsValue ? SQLLEN(sizeof(SQLBIGINT)) : SQL_NULL_DATA;
        break;
    case DbType::Decimal:
        bindDecimal(b, v);
        break;
    case DbType::Double:
        b.cType = SQL_C_DOUBLE;
        b.sqlType = SQL_DOUBLE;
        b.columnSize = 15;
        putValue<double>(b, sendsValue ? v.toDouble() : 0.0);
        b.indicator = sendsValue ? SQLLEN(sizeof(double)) : SQL_NULL_DATA;
        break;
    case DbType::DateTime: {
        const std::optional<QDateTime> dt = isNull ? std::nullopt : dateTimeOf(v);
        if (!isNull && !dt) {
            // Text the client cannot read as a date goes as text: the server's own
            // conversion decides, as it would for a literal.
            bindText(b, dbvalue::toText(v));
            break;
        }
        // Declared with precision 23 and 3 fraction digits, the millisecond resolution
        // structFromDateTime fills. A null keeps a zeroed struct with SQL_NULL_DATA.
        b.cType = SQL_C_TYPE_TIMESTAMP;
        b.sqlType = SQL_TYPE_TIMESTAMP;
        b.columnSize = 23;
        b.decimalDigits = 3;
        putValue<SQL_TIMESTAMP_STRUCT>(b, dt ? structFromDateTime(*dt) : SQL_TIMESTAMP_STRUCT{});
        b.indicator = (dt && sendsValue) ? SQLLEN(sizeof(SQL_TIMESTAMP_STRUCT)) : SQL_NULL_DATA;
        break;
    }
    case DbType::Binary:
        bindBinary(b, v);
        break;
    }
    return b;
}

// Binding for the leading ? of the call escape: a 4-byte output integer that starts as NULL and is
// filled in by the driver.
ParamBinding returnCodeBinding()
{
    ParamBinding b;
    b.direction = ParamDirection::Out;
    b.type = DbType::Int32;
    b.ioType = SQL_PARAM_OUTPUT;
    b.cType = SQL_C_SLONG;
    b.sqlType = SQL_INTEGER;
    b.columnSize = 10;
    putValue<SQLINTEGER>(b, 0);
    b.indicator = SQL_NULL_DATA;
    return b;
}

QVariant outputValue(const ParamBinding &b)
{
    // SQL_NULL_DATA reads as an invalid QVariant, whatever the type.
    if (b.indicator == SQL_NULL_DATA)
        return QVariant();
    switch (b.cType) {
    case SQL_C_WCHAR: {
        // The text length is clamped to the buffer minus its terminator. With bufferLength() 8 the
        // capacity is 6 bytes, so an indicator of 10 or SQL_NO_TOTAL yields the 3 characters that
        // fit, and a negative length gives an empty string.
        const SQLLEN capacity = b.bufferLength() - SQLLEN(sizeof(SQLWCHAR));
        const SQLLEN bytes = (b.indicator == SQL_NO_TOTAL || b.indicator > capacity) ? capacity : b.indicator;
        QString text(qsizetype(std::max<SQLLEN>(bytes, 0) / SQLLEN(sizeof(SQLWCHAR))), Qt::Uninitialized);
        std::memcpy(text.data(), b.buffer.data(), std::size_t(text.size()) * sizeof(SQLWCHAR));
        return text;
    }
    case SQL_C_CHAR: {
        const char *data = b.buffer.data();
        // strnlen bounded by the buffer size keeps the read inside the buffer even when no
        // terminator was written.
        const std::size_t length = strnlen(data, b.buffer.size());
        std::optional<Decimal> d = decimalFromServerText(std::string_view(data, length));
        if (!d)
            throw DbError(QStringLiteral("The server returned '%1', which is not a decimal the client can hold")
                              .arg(QString::fromLatin1(data, qsizetype(length))));
        // An output declared with the default scale is normalized, so zeros padded by that scale
        // do not reach the caller; one whose scale came from a passed value keeps it.
        return dbvalue::fromDecimal(b.normalizeOutput ? d->normalized() : *d);
    }
    case SQL_C_SBIGINT: return QVariant(qint64(takeValue<SQLBIGINT>(b)));
    case SQL_C_SLONG: return QVariant(int(takeValue<SQLINTEGER>(b)));
    case SQL_C_DOUBLE: return QVariant(takeValue<double>(b));
    case SQL_C_BIT: return QVariant(takeValue<unsigned char>(b) != 0);
    case SQL_C_TYPE_TIMESTAMP: return QVariant(dateTimeFromStruct(takeValue<SQL_TIMESTAMP_STRUCT>(b)));
    case SQL_C_BINARY: {
        // The binary length is clamped to the buffer in the same way as text, with no terminator
        // to subtract.
        const SQLLEN bytes = (b.indicator == SQL_NO_TOTAL || b.indicator > b.bufferLength()) ? b.bufferLength() : b.indicator;
        return QByteArray(b.buffer.data(), qsizetype(bytes));
    }
    // A C type the binders never produce reads as null.
    default:
        return QVariant();
    }
}

QString cTypeName(SQLSMALLINT cType)
{
    // Names used in diagnostics; an unlisted code prints as the prefix followed by its number, as
    // in sqlTypeName.
    switch (cType) {
    case SQL_C_WCHAR: return QStringLiteral("SQL_C_WCHAR");
    case SQL_C_CHAR: return QStringLiteral("SQL_C_CHAR");
    case SQL_C_SBIGINT: return QStringLiteral("SQL_C_SBIGINT");
    case SQL_C_SLONG: return QStringLiteral("SQL_C_SLONG");
    case SQL_C_DOUBLE: return QStringLiteral("SQL_C_DOUBLE");
    case SQL_C_BIT: return QStringLiteral("SQL_C_BIT");
    case SQL_C_TYPE_TIMESTAMP: return QStringLiteral("SQL_C_TYPE_TIMESTAMP");
    case SQL_C_TYPE_DATE: return QStringLiteral("SQL_C_TYPE_DATE");
    case SQL_C_BINARY: return QStringLiteral("SQL_C_BINARY");
    default: return QStringLiteral("SQL_C_%1").arg(cType);
    }
}

QString sqlTypeName(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_WVARCHAR: return QStringLiteral("SQL_WVARCHAR");
    case SQL_WLONGVARCHAR: return QStringLiteral("SQL_WLONGVARCHAR");
    case SQL_WCHAR: return QStringLiteral("SQL_WCHAR");
    case SQL_VARCHAR: return QStringLiteral("SQL_VARCHAR");
    case SQL_CHAR: return QStringLiteral("SQL_CHAR");
    case SQL_LONGVARCHAR: return QStringLiteral("SQL_LONGVARCHAR");
    case SQL_DECIMAL: return QStringLiteral("SQL_DECIMAL");
    case SQL_NUMERIC: return QStringLiteral("SQL_NUMERIC");
    case SQL_BIT: return QStringLiteral("SQL_BIT");
    case SQL_TINYINT: return QStringLiteral("SQL_TINYINT");
    case SQL_SMALLINT: return QStringLiteral("SQL_SMALLINT");
    case SQL_INTEGER: return QStringLiteral("SQL_INTEGER");
    case SQL_BIGINT: return QStringLiteral("SQL_BIGINT");
    case SQL_DOUBLE: return QStringLiteral("SQL_DOUBLE");
    case SQL_FLOAT: return QStringLiteral("SQL_FLOAT");
    case SQL_REAL: return QStringLiteral("SQL_REAL");
    case SQL_TYPE_TIMESTAMP: return QStringLiteral("SQL_TYPE_TIMESTAMP");
    case SQL_TYPE_DATE: return QStringLiteral("SQL_TYPE_DATE");
    case SQL_BINARY: return QStringLiteral("SQL_BINARY");
    case SQL_VARBINARY: return QStringLiteral("SQL_VARBINARY");
    case SQL_LONGVARBINARY: return QStringLiteral("SQL_LONGVARBINARY");
    default: return QStringLiteral("SQL_%1").arg(sqlType);
    }
}

QString describeBinding(const ParamBinding &b)
{
    // One line describing a binding as it would be bound: direction, C and SQL type, declared size
    // and digits, buffer bytes and indicator, with null shown for SQL_NULL_DATA.
    const QString direction = b.ioType == SQL_PARAM_INPUT ? QStringLiteral("INPUT")
                              : b.ioType == SQL_PARAM_OUTPUT ? QStringLiteral("OUTPUT")
                                                             : QStringLiteral("INPUT_OUTPUT");
    const QString length = b.indicator == SQL_NULL_DATA ? QStringLiteral("null") : QString::number(b.indicator);
    return QStringLiteral("%1 %2 %3 size=%4 digits=%5 buffer=%6 length=%7")
        .arg(direction, cTypeName(b.cType), sqlTypeName(b.sqlType))
        .arg(qulonglong(b.columnSize))
        .arg(b.decimalDigits)
        .arg(qlonglong(b.bufferLength()))
        .arg(length);
}

QString describeCall(const QString &procedure, const QList<ProcArg> &args)
{
    // Describes a call without running it. The bindings are built through bindingFor, so a value
    // that cannot be coerced throws here just as it would in the call.
    QStringList lines;
    lines << buildCallText(procedure, int(args.size()));
    lines << QStringLiteral("return ") + describeBinding(returnCodeBinding());
    for (qsizetype i = 0; i < args.size(); ++i)
        lines << QStringLiteral("arg %1 ").arg(i + 1) + describeBinding(bindingFor(args[i].type, args[i].direction, args[i].value));
    return lines.join(u'\n');
}

// ---------------------------------------------------------------- values read back

ColumnType columnTypeFor(SQLSMALLINT sqlType, const QString &typeName, SQLULEN size, SQLSMALLINT digits)
{
    // Maps a result column to the client type, the C type it is fetched as and a display type
    // name. The name is upper-cased and stripped of IDENTITY and empty parentheses: "numeric()
    // identity" becomes NUMERIC, which with size 18 and digits 0 reads NUMERIC(18,0).
    QString name = typeName.trimmed().toUpper();
    // "int identity", "numeric() identity": the declared type is what precedes.
    if (name.endsWith(QLatin1String(" IDENTITY")))
        name.chop(9);
    if (name.endsWith(QLatin1String("()")))
        name.chop(2);
    const auto named = [&](const char *fallback) { return name.isEmpty() ? QString::fromLatin1(fallback) : name; };
    // (MAX) types report a size the server never declares for a bounded column.
    const auto sized = [&](const char *fallback, SQLULEN limit) -> QString {
        const QString base = named(fallback);
        if (base == QLatin1String("TEXT") || base == QLatin1String("NTEXT") || base == QLatin1String("IMAGE")
            || base == QLatin1String("XML"))
            return base;
        // Size 0 or above the bounded limit marks a (MAX) type: NVARCHAR with size 4000 reads
        // NVARCHAR(4000), with any larger size NVARCHAR(MAX).
        if (size == 0 || size > limit)
            return base + QStringLiteral("(MAX)");
        return base + QStringLiteral("(%1)").arg(qulonglong(size));
    };

    ColumnType c;
    switch (sqlType) {
    case SQL_BIT:
        c = {DbType::Bool, SQL_C_BIT, named("BIT")};
        break;
    case SQL_TINYINT:
        // Integers of every width are fetched into a 64-bit buffer, and TINYINT counts as Int16.
        c = {DbType::Int16, SQL_C_SBIGINT, named("TINYINT")};
        break;
    case SQL_SMALLINT:
        c = {DbType::Int16, SQL_C_SBIGINT, named("SMALLINT")};
        break;
    case SQL_INTEGER:
        c = {DbType::Int32, SQL_C_SBIGINT, named("INT")};
        break;
    case SQL_BIGINT:
        c = {DbType::Int64, SQL_C_SBIGINT, named("BIGINT")};
        break;
    case SQL_DECIMAL:
    case SQL_NUMERIC: {
        QString declared = named(sqlType == SQL_NUMERIC ? "NUMERIC" : "DECIMAL");
        // MONEY and SMALLMONEY have a fixed precision, so their name gets no (p,s).
        if (declared != QLatin1String("MONEY") && declared != QLatin1String("SMALLMONEY"))
            declared += QStringLiteral("(%1,%2)").arg(qulonglong(size)).arg(digits);
        // Decimals are fetched as text, so every digit survives until decimalFromServerText parses
        // it.
        c = {DbType::Decimal, SQL_C_CHAR, declared};
        break;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
        c = {DbType::Double, SQL_C_DOUBLE, named("FLOAT")};
        break;
    case SQL_REAL:
        c = {DbType::Double, SQL_C_DOUBLE, named("REAL")};
        break;
    case SQL_CHAR:
        c = {DbType::Text, SQL_C_WCHAR, sized("CHAR", 8000)};
        break;
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
        c = {DbType::Text, SQL_C_WCHAR, sized(sqlType == SQL_VARCHAR ? "VARCHAR" : "TEXT", 8000)};
        break;
    case SQL_WCHAR:
        c = {DbType::Text, SQL_C_WCHAR, sized("NCHAR", 4000)};
        break;
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        c = {DbType::Text, SQL_C_WCHAR, sized(sqlType == SQL_WVARCHAR ? "NVARCHAR" : "NTEXT", 4000)};
        break;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        c = {DbType::DateTime, SQL_C_TYPE_TIMESTAMP, named("DATETIME")};
        break;
    case SQL_TYPE_DATE:
    case SQL_DATE:
        c = {DbType::DateTime, SQL_C_TYPE_DATE, named("DATE")};
        break;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        // TIMESTAMP and ROWVERSION take no length, so they keep their bare name.
        if (name == QLatin1String("TIMESTAMP") || name == QLatin1String("ROWVERSION"))
            c = {DbType::Binary, SQL_C_BINARY, name};
        else
            c = {DbType::Binary, SQL_C_BINARY,
                 sized(sqlType == SQL_BINARY ? "BINARY" : sqlType == SQL_VARBINARY ? "VARBINARY" : "IMAGE", 8000)};
        break;
    default:
        // uniqueidentifier, time, datetimeoffset, sql_variant, xml: their text is exact.
        c = {DbType::Text, SQL_C_WCHAR, name};
        break;
    }
    return c;
}

std::optional<Decimal> decimalFromServerText(std::string_view text)
{
    // Text that Decimal::parse accepts is returned as is. Otherwise, after spaces and a sign are
    // removed, a value whose fraction is too long is cut to 18 significant digits in all. It is
    // then rounded half away from zero on the first dropped digit; any other unreadable text
    // yields nothing.
    if (std::optional<Decimal> d = Decimal::parse(text))
        return d;
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    std::string_view integer = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto allDigits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if ((integer.empty() && fraction.empty()) || !allDigits(integer) || !allDigits(fraction))
        return std::nullopt;
    while (integer.size() > 1 && integer.front() == '0')
        integer.remove_prefix(1);
    // A zero integer part takes no digits, so 0.x keeps 18 fraction digits; leading zeros are
    // already stripped, so 007.5 counts one integer digit.
    const std::size_t kept = integer == "0" ? 0 : integer.size();
    constexpr std::size_t kDigits = 18;
    // Returns nothing when the integer part alone passes 18 digits, or when the fraction already
    // fits, since shortening it then cannot help the parse.
    if (kept > kDigits || fraction.size() <= kDigits - kept)
        return std::nullopt;
    // For 123.4567890123456789012 the integer keeps 3 digits and the fraction 15, giving
    // 123.456789012345678. The next digit is 9, so one unit of the 15th place is added, giving
    // 123.456789012345679.
    const std::size_t keepFraction = kDigits - kept;
    std::string truncated = std::string(negative ? "-" : "") + std::string(integer.empty() ? "0" : integer);
    if (keepFraction > 0)
        truncated += '.' + std::string(fraction.substr(0, keepFraction));
    std::optional<Decimal> d = Decimal::parse(truncated);
    if (!d)
        return std::nullopt;
    // The fraction is longer than keepFraction here, so the index is in range. For a negative
    // value the unit is subtracted so the magnitude grows, and an overflow yields nothing.
    if (fraction[keepFraction] >= '5') {
        try {
            const Decimal unit = Decimal::fromParts(1, int(keepFraction));
            d = negative ? *d - unit : *d + unit;
        } catch (const std::overflow_error &) {
            return std::nullopt;
        }
    }
    return d;
}

QDateTime dateTimeFromStruct(const SQL_TIMESTAMP_STRUCT &ts)
{
    const QDate date(ts.year, ts.month, ts.day);
    // ODBC timestamp fractions are nanoseconds; dividing by 1000000 keeps whole milliseconds and
    // drops finer digits.
    const QTime time(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000u));
    return QDateTime(date, time);
}

SQL_TIMESTAMP_STRUCT structFromDateTime(const QDateTime &dt)
{
    SQL_TIMESTAMP_STRUCT ts{};
    const QDate d = dt.date();
    const QTime t = dt.time();
    ts.year = SQLSMALLINT(d.year());
    ts.month = SQLUSMALLINT(d.month());
    ts.day = SQLUSMALLINT(d.day());
    ts.hour = SQLUSMALLINT(t.hour());
    ts.minute = SQLUSMALLINT(t.minute());
    ts.second = SQLUSMALLINT(t.second());
    // Milliseconds become the struct's nanosecond fraction. The fields are copied as dt shows
    // them, with no zone conversion.
    ts.fraction = SQLUINTEGER(t.msec()) * 1000000u;
    return ts;
}

// ---------------------------------------------------------------- errors

DbError errorFrom(const QList<DiagRecord> &records, const QString &context)
{
    // Each record becomes a [state] text line, and the first non-zero native error becomes the
    // code. With no records a generic message is used; a given context leads the message.
    QStringList lines;
    int code = 0;
    for (const DiagRecord &r : records) {
        lines << QStringLiteral("[%1] %2").arg(r.sqlState, r.text);
        if (code == 0 && r.nativeError != 0)
            code = r.nativeError;
    }
    QString message = lines.join(u'\n');
    if (message.isEmpty())
        message = QStringLiteral("The ODBC driver reported a failure without a message");
    if (!context.isEmpty())
        message = context + QStringLiteral(": ") + message;
    // A warning (class 01) may lead the records; the failure's own state is the first other.
    QString state = records.isEmpty() ? QString() : records.front().sqlState;
    // A class-01 warning followed by a class-42 error yields the class-42 state; if every record
    // is a warning, the first one's state is kept.
    for (const DiagRecord &r : records) {
        if (!r.sqlState.startsWith(QLatin1String("01"))) {
            state = r.sqlState;
            break;
        }
    }
    return DbError(message, code, state);
}

QString scrubSecret(QString text, const QString &secret)
{
    // A secret of fewer than 3 characters is left alone, since so short a string would also match
    // ordinary text.
    if (secret.size() < 3)
        return text;
    // The password appears with '}' doubled inside a braced connection value, so that form is
    // replaced as well as the plain one.
    QString escaped = secret;
    escaped.replace(u'}', QStringLiteral("}}"));
    text.replace(escaped, QStringLiteral("***"));
    text.replace(secret, QStringLiteral("***"));
    return text;
}

bool isConnectionLost(const QString &sqlState)
{
    // SQLSTATE class 08 is the connection-exception class, so any such state counts as a lost
    // connection.
    return sqlState.startsWith(QLatin1String("08"));
}

}  // namespace vemak::datalib::odbc
