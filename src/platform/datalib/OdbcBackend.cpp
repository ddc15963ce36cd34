/*
 * Runs statements and stored procedures on SQL Server through the ODBC wide-character API. There
 * is one process-wide environment handle, one connection handle per OdbcBackend, and a fresh
 * statement handle for each execute or procedure call. Each call builds a Run, which owns the
 * statement, binds parameters, executes and drains every result, reading each value by the C type
 * columnTypeFor chose. Informational messages of the last statement collect in m_messages. Every
 * call goes through guarded, which drops a lost connection, and transactions are kept by switching
 * autocommit off and back on, tracked in m_inTransaction.
 */
#include "platform/datalib/OdbcBackend.h"

#include "platform/datalib/OdbcSql.h"

#include <QRegularExpression>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vemak::datalib {

using namespace odbc;

namespace {

// Text pieces are 8192 units (16384 bytes, 16382 usable). For a 10000-character value, the first
// call reports 20000 bytes and 8191 characters are taken. The second call reports the remaining
// 3618 bytes and the last 1809 characters are taken.
constexpr SQLLEN kTextChunkChars = 8192;
// A 40000-byte value arrives as 16384, 16384, then 7232 bytes.
constexpr SQLLEN kBinaryChunkBytes = 16384;

// Relies on SQLWCHAR being a 16-bit unit like QString's. The pointer is valid only while `text`
// lives unchanged, and const is cast away only because the ODBC signatures take non-const
// pointers.
SQLWCHAR *wide(const QString &text)
{
    return const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(text.utf16()));
}

// `length` counts 16-bit units, not bytes.
QString fromWide(const SQLWCHAR *text, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), length);
}

// Reads records 1, 2, … until SQLGetDiagRecW stops succeeding after the last one. A message longer
// than the 1024-unit buffer is read again into a buffer of length + 1, and `shown` clamps the
// length in case it is still cut. A null handle gives an empty list.
QList<DiagRecord> diagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    QList<DiagRecord> records;
    if (!handle)
        return records;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::vector<SQLWCHAR> text(1024);
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, state, &native, text.data(), SQLSMALLINT(text.size()), &length);
        if (rc == SQL_SUCCESS_WITH_INFO && length >= SQLSMALLINT(text.size())) {
            text.resize(std::size_t(length) + 1);
            rc = SQLGetDiagRecW(handleType, handle, i, state, &native, text.data(), SQLSMALLINT(text.size()), &length);
        }
        if (!SQL_SUCCEEDED(rc))
            break;
        const qsizetype shown = std::min<qsizetype>(length, qsizetype(text.size()) - 1);
        records.append({fromWide(state, 5), int(native), fromWide(text.data(), shown)});
    }
    return records;
}

// Turns the handle's diagnostics into a DbError carrying `context`; it always throws.
[[noreturn]] void fail(SQLSMALLINT handleType, SQLHANDLE handle, const QString &context = {})
{
    throw errorFrom(diagnostics(handleType, handle), context);
}

// The process's one environment handle, made on first use and never freed: a backend
// destroyed during static destruction still needs it to free its connection.
SQLHENV environment()
{
    // The lambda runs once, through thread-safe static initialisation. A failed allocation is kept
    // as null, so every later call throws instead of retrying. ODBC 3 behaviour is set before any
    // connection is made from the handle.
    static const SQLHENV env = []() -> SQLHENV {
        SQLHENV h = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
            return SQL_NULL_HENV;
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    if (env == SQL_NULL_HENV)
        throw DbError(QStringLiteral("The ODBC driver manager (unixODBC) could not be initialised"));
    return env;
}

// The driver's tags ("[FreeTDS][SQL Server]") before a server message.
QString withoutDriverTags(QString text)
{
    // Strips any run of bracketed tags at the start, plus the spaces after them: "[A][B] text"
    // gives "text".
    static const QRegularExpression tags(QStringLiteral("^(\\[[^\\]]*\\])+\\s*"));
    return text.remove(tags);
}

// Owns one statement handle; copying is deleted because two owners would free it twice.
class StatementHandle {
public:
    StatementHandle(SQLHDBC dbc, int timeoutSeconds)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_handle))) {
            m_handle = SQL_NULL_HSTMT;
            fail(SQL_HANDLE_DBC, dbc, QStringLiteral("Cannot make a statement"));
        }
        // A negative timeout is clamped to 0, which ODBC takes as no time limit.
        const SQLRETURN rc = SQLSetStmtAttr(m_handle, SQL_ATTR_QUERY_TIMEOUT,
                                            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(timeoutSeconds, 0))),
                                            SQL_IS_UINTEGER);
        if (!SQL_SUCCEEDED(rc)) {
            // The destructor does not run for a constructor that throws.
            const DbError error = errorFrom(diagnostics(SQL_HANDLE_STMT, m_handle), QStringLiteral("Cannot set the command timeout"));
            SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
            throw error;
        }
    }
    ~StatementHandle()
    {
        if (m_handle != SQL_NULL_HSTMT) {
            // Closing first discards what is still pending on the session.
            SQLFreeStmt(m_handle, SQL_CLOSE);
            SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
        }
    }
    StatementHandle(const StatementHandle &) = delete;
    StatementHandle &operator=(const StatementHandle &) = delete;
    SQLHSTMT get() const { return m_handle; }

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

// Runs one statement and reads what it returns. Bindings stay alive (and unmoved) until
// the statement handle is gone, since the driver writes outputs into them.
class Run {
public:
    // Clears the backend's message list, so afterwards it holds only this statement's messages.
    Run(SQLHDBC dbc, int timeout, QStringList &messages) : m_statement(dbc, timeout), m_messages(messages)
    {
        m_messages.clear();
    }

    // Parameter numbers are 1-based. The driver keeps the addresses of each binding's buffer and
    // indicator, so the vector must not grow or move after this call; callers push every binding
    // first.
    void bind(std::vector<ParamBinding> &bindings)
    {
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            ParamBinding &b = bindings[i];
            const SQLRETURN rc = SQLBindParameter(st(), SQLUSMALLINT(i + 1), b.ioType, b.cType, b.sqlType, b.columnSize,
                                                  b.decimalDigits, b.data(), b.bufferLength(), &b.indicator);
            if (!SQL_SUCCEEDED(rc))
                fail(SQL_HANDLE_STMT, st(), QStringLiteral("Cannot bind parameter %1").arg(i + 1));
        }
    }

    // The driver counts the markers as it will read them (strings, quoted names and
    // comments skipped) without asking the server; a value without a marker would
    // otherwise be dropped silently.
    void checkMarkers(const QString &sql, qsizetype values)
    {
        // The statement is prepared only to count its markers and is then run with SQLExecDirectW,
        // not SQLExecute. "SELECT ? + ?" with one value throws here.
        check(SQLPrepareW(st(), wide(sql), SQLINTEGER(sql.size())));
        SQLSMALLINT markers = 0;
        check(SQLNumParams(st(), &markers));
        if (markers != values)
            throw DbError(QStringLiteral("The statement has %1 parameter markers but %2 values were given").arg(markers).arg(values));
    }

    // SQL_NO_DATA, as from an UPDATE or DELETE that touches no rows, is not an error; it is passed
    // on so drain still walks the later results.
    SQLRETURN executeDirect(const QString &sql)
    {
        const SQLRETURN rc = SQLExecDirectW(st(), wide(sql), SQLINTEGER(sql.size()));
        if (rc != SQL_NO_DATA)
            check(rc);
        return rc;
    }

    // Reads every result to the end. Rows of result sets go to `sets` when given, else the
    // driver discards them; row counts of the other results add to `rows`.
    void drain(SQLRETURN rc, QList<ResultSet> *sets, qint64 *rows)
    {
        // For a batch "UPDATE …; SELECT …", the update's count is added to `rows` and one set is
        // appended to `sets`. Counts of 0 or -1 (unknown) add nothing, and rows left unread are
        // discarded when SQLMoreResults moves on.
        for (;;) {
            if (rc != SQL_NO_DATA) {
                SQLSMALLINT columns = 0;
                check(SQLNumResultCols(st(), &columns));
                if (columns > 0) {
                    if (sets)
                        sets->append(readResultSet(columns));
                } else if (rows) {
                    SQLLEN count = -1;
                    if (SQL_SUCCEEDED(SQLRowCount(st(), &count)) && count > 0)
                        *rows += count;
                }
            }
            rc = SQLMoreResults(st());
            if (rc == SQL_NO_DATA)
                return;
            check(rc);
        }
    }

private:
    SQLHSTMT st() const { return m_statement.get(); }

    // For SQLGetData, whose "01004 truncated" only says another piece follows.
    void checkData(SQLRETURN rc)
    {
        if (!SQL_SUCCEEDED(rc))
            fail(SQL_HANDLE_STMT, st());
    }

    void check(SQLRETURN rc)
    {
        // SQL_SUCCESS_WITH_INFO carries server messages such as PRINT text; they are kept without
        // driver tags and the call counts as a success.
        if (rc == SQL_SUCCESS_WITH_INFO) {
            for (const DiagRecord &r : diagnostics(SQL_HANDLE_STMT, st()))
                m_messages << withoutDriverTags(r.text);
            return;
        }
        if (!SQL_SUCCEEDED(rc))
            fail(SQL_HANDLE_STMT, st());
    }

    ResultSet readResultSet(SQLSMALLINT columnCount)
    {
        ResultSet set;
        std::vector<ColumnType> types;
        for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(columnCount); ++i) {
            std::vector<SQLWCHAR> name(256);
            SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            // A column name longer than 256 units is described again with a buffer of nameLength +
            // 1.
            SQLRETURN rc = SQLDescribeColW(st(), i, name.data(), SQLSMALLINT(name.size()), &nameLength, &sqlType, &size,
                                           &digits, &nullable);
            if (SQL_SUCCEEDED(rc) && nameLength >= SQLSMALLINT(name.size())) {
                name.resize(std::size_t(nameLength) + 1);
                rc = SQLDescribeColW(st(), i, name.data(), SQLSMALLINT(name.size()), &nameLength, &sqlType, &size, &digits,
                                     &nullable);
            }
            check(rc);
            SQLWCHAR typeName[128] = {};
            SQLSMALLINT typeNameBytes = 0;
            // The length comes back in bytes, and 128 units hold at most 127 characters plus a
            // terminator. A type name that cannot be read is passed on as empty.
            if (!SQL_SUCCEEDED(SQLColAttributeW(st(), i, SQL_DESC_TYPE_NAME, typeName, sizeof typeName, &typeNameBytes, nullptr)))
                typeNameBytes = 0;
            const qsizetype typeNameChars = std::min<qsizetype>(typeNameBytes / qsizetype(sizeof(SQLWCHAR)), 127);
            const ColumnType type = columnTypeFor(sqlType, fromWide(typeName, typeNameChars), size, digits);
            types.push_back(type);
            set.columns.append({fromWide(name.data(), std::min<qsizetype>(nameLength, qsizetype(name.size()) - 1)),
                                type.type, type.declared});
        }
        // Values are read column 1 to n in each row, since SQLGetData generally requires ascending
        // column order.
        for (;;) {
            const SQLRETURN rc = SQLFetch(st());
            if (rc == SQL_NO_DATA)
                break;
            check(rc);
            QVector<QVariant> row;
            row.reserve(columnCount);
            for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(columnCount); ++i)
                row.append(readValue(i, types[i - 1], set.columns[i - 1].name));
            set.rows.append(std::move(row));
        }
        return set;
    }

    template <typename T>
    std::optional<T> readFixed(SQLUSMALLINT column, SQLSMALLINT cType)
    {
        // The driver fills `value` whole; an SQL_NULL_DATA indicator becomes nullopt, which
        // readValue turns into a null QVariant.
        T value{};
        SQLLEN indicator = 0;
        checkData(SQLGetData(st(), column, cType, &value, sizeof value, &indicator));
        if (indicator == SQL_NULL_DATA)
            return std::nullopt;
        return value;
    }

    QVariant readValue(SQLUSMALLINT column, const ColumnType &type, const QString &columnName)
    {
        switch (type.readAs) {
        case SQL_C_BIT: {
            const auto v = readFixed<unsigned char>(column, SQL_C_BIT);
            return v ? QVariant(*v != 0) : QVariant();
        }
        case SQL_C_SBIGINT: {
            const auto v = readFixed<SQLBIGINT>(column, SQL_C_SBIGINT);
            return v ? QVariant(qint64(*v)) : QVariant();
        }
        case SQL_C_DOUBLE: {
            const auto v = readFixed<double>(column, SQL_C_DOUBLE);
            return v ? QVariant(*v) : QVariant();
        }
        case SQL_C_TYPE_TIMESTAMP: {
            const auto v = readFixed<SQL_TIMESTAMP_STRUCT>(column, SQL_C_TYPE_TIMESTAMP);
            return v ? QVariant(dateTimeFromStruct(*v)) : QVariant();
        }
        case SQL_C_TYPE_DATE: {
            const auto v = readFixed<SQL_DATE_STRUCT>(column, SQL_C_TYPE_DATE);
            return v ? QVariant(QDate(v->year, v->month, v->day)) : QVariant();
        }
        // Decimals arrive as text in an 80-byte buffer and are parsed by decimalFromServerText; a
        // value it rejects throws a DbError naming the column and the text.
        case SQL_C_CHAR: {
            char text[80] = {};
            SQLLEN indicator = 0;
            checkData(SQLGetData(st(), column, SQL_C_CHAR, text, sizeof text, &indicator));
            if (indicator == SQL_NULL_DATA)
                return QVariant();
            const std::size_t length = strnlen(text, sizeof text);
            const std::optional<Decimal> d = decimalFromServerText(std::string_view(text, length));
            if (!d)
                throw DbError(QStringLiteral("Column %1 holds %2, which does not fit the client's 18-digit decimal")
                                  .arg(columnName, QString::fromLatin1(text, qsizetype(length))));
            return dbvalue::fromDecimal(*d);
        }
        case SQL_C_BINARY:
            return readBinary(column);
        default:
            return readText(column);
        }
    }

    // Long text arrives in pieces: each call returns what fits and the driver keeps the rest.
    QVariant readText(SQLUSMALLINT column)
    {
        // 16384 bytes, less the terminator unit, leave 16382 bytes (`capacity`) for text.
        // `partial` is set when the driver reports the total as unknown or larger than that. The
        // buffer is reused for every value of the run.
        m_textChunk.resize(std::size_t(kTextChunkChars));
        const SQLLEN bufferBytes = kTextChunkChars * SQLLEN(sizeof(SQLWCHAR));
        const SQLLEN capacity = bufferBytes - SQLLEN(sizeof(SQLWCHAR));
        QString text = QStringLiteral("");  // an empty value is not NULL
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN rc = SQLGetData(st(), column, SQL_C_WCHAR, m_textChunk.data(), bufferBytes, &indicator);
            if (rc == SQL_NO_DATA)
                break;
            checkData(rc);
            if (indicator == SQL_NULL_DATA)
                return QVariant();
            const bool partial = indicator == SQL_NO_TOTAL || indicator > capacity;
            const SQLLEN bytes = partial ? capacity : indicator;
            text.append(fromWide(m_textChunk.data(), bytes / SQLLEN(sizeof(SQLWCHAR))));
            if (!partial)
                break;
        }
        return text;
    }

    // Binary data has no terminator, so each piece may fill all 16384 bytes.
    QVariant readBinary(SQLUSMALLINT column)
    {
        m_binaryChunk.resize(std::size_t(kBinaryChunkBytes));
        // Starts non-null so a zero-length value stays distinct from NULL; SQL_NO_DATA on a later
        // call also ends the loop.
        QByteArray bytes("");  // an empty value is not NULL
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN rc = SQLGetData(st(), column, SQL_C_BINARY, m_binaryChunk.data(), kBinaryChunkBytes, &indicator);
            if (rc == SQL_NO_DATA)
                break;
            checkData(rc);
            if (indicator == SQL_NULL_DATA)
                return QVariant();
            const bool partial = indicator == SQL_NO_TOTAL || indicator > kBinaryChunkBytes;
            bytes.append(m_binaryChunk.data(), qsizetype(partial ? kBinaryChunkBytes : indicator));
            if (!partial)
                break;
        }
        return bytes;
    }

    StatementHandle m_statement;
    QStringList &m_messages;
    std::vector<SQLWCHAR> m_textChunk;
    std::vector<char> m_binaryChunk;
};

// With autocommit off, statements stay in one transaction until SQLEndTran; turning it back on
// returns to committing each statement.
SQLRETURN setAutocommit(SQLHDBC dbc, bool on)
{
    return SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT,
                             reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                             SQL_IS_UINTEGER);
}

}  // namespace

// close() goes through dropConnection, which rolls back an open transaction before disconnecting.
OdbcBackend::~OdbcBackend()
{
    close();
}

void OdbcBackend::open(const ConnectionParams &params)
{
    // Any earlier connection is dropped first, so a failed open leaves the backend closed.
    close();
    checkConnectionValues(params);
    const QString connectionString = buildConnectionString(params, findDriver());
    // Only the redacted string goes into error messages and m_description.
    const QString shown = redactConnectionString(connectionString);
    const QString context = QStringLiteral("Cannot connect to SQL Server (%1)").arg(shown);

    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment(), &dbc)))
        fail(SQL_HANDLE_ENV, environment(), context);
    // dbc is freed on every failure path below; m_dbc is set only after a successful connect.
    const auto freeDbc = [&dbc] {
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        dbc = SQL_NULL_HDBC;
    };
    // One clamped value serves as both the login and the connection timeout.
    const auto timeout = reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(params.connectionTimeout, 0)));
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, timeout, SQL_IS_UINTEGER))
        || !SQL_SUCCEEDED(SQLSetConnectAttr(dbc, SQL_ATTR_CONNECTION_TIMEOUT, timeout, SQL_IS_UINTEGER))) {
        const DbError error = errorFrom(diagnostics(SQL_HANDLE_DBC, dbc), context);
        freeDbc();
        throw error;
    }

    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, wide(connectionString), SQLSMALLINT(connectionString.size()),
                                           nullptr, 0, &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        // The password is removed from each driver message before the error is thrown.
        QList<DiagRecord> records = diagnostics(SQL_HANDLE_DBC, dbc);
        for (DiagRecord &r : records)
            r.text = scrubSecret(r.text, params.password);
        freeDbc();
        throw errorFrom(records, context);
    }
    m_dbc = dbc;
    m_commandTimeout = std::max(params.commandTimeout, 0);
    m_inTransaction = false;
    m_description = shown;
}

void OdbcBackend::close()
{
    dropConnection();
}

// Called from the destructor and from guarded; ODBC return codes are ignored so that every cleanup
// step runs.
void OdbcBackend::dropConnection() noexcept
{
    if (!m_dbc)
        return;
    SQLHDBC dbc = m_dbc;
    if (m_inTransaction)
        SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    m_dbc = nullptr;
    m_inTransaction = false;
    m_description.clear();
}

bool OdbcBackend::isOpen() const
{
    return m_dbc != nullptr;
}

void OdbcBackend::requireOpen(const char *operation) const
{
    if (!m_dbc)
        throw DbError(QStringLiteral("Not connected to SQL Server: cannot %1").arg(QLatin1String(operation)));
}

// False when the backend is closed or when the driver cannot answer the attribute.
bool OdbcBackend::connectionDead() const
{
    SQLUINTEGER dead = SQL_CD_FALSE;
    return m_dbc && SQL_SUCCEEDED(SQLGetConnectAttr(m_dbc, SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr))
           && dead == SQL_CD_TRUE;
}

// A lost session is closed here so isOpen() tells the caller to log in again. FreeTDS
// reports some losses (the server closing the socket) only as "01000 Unexpected EOF",
// so the driver is asked whether the connection is dead as well.
template <typename F>
auto OdbcBackend::guarded(F &&work) -> decltype(work())
{
    try {
        return work();
    } catch (const DbError &e) {
        // A loss that the SQLSTATE already names is rethrown unchanged after the connection is
        // closed. An error with any other state is rethrown as 08S01 only when the driver confirms
        // the connection is dead; any other error keeps the connection.
        if (isConnectionLost(e.sqlState())) {
            dropConnection();
            throw;
        }
        if (connectionDead()) {
            dropConnection();
            throw DbError(QStringLiteral("The connection to SQL Server was lost: ") + e.message(), e.code(), QStringLiteral("08S01"));
        }
        throw;
    }
}

BatchResult OdbcBackend::execute(const QString &sql, const QVariantList &params)
{
    requireOpen("run a statement");
    // Each value is bound with DbType::Null, so its type comes from the QVariant; `bindings` is
    // filled completely before Run binds it.
    return guarded([&] {
        std::vector<ParamBinding> bindings;
        bindings.reserve(std::size_t(params.size()));
        for (const QVariant &value : params)
            bindings.push_back(bindingFor(DbType::Null, ParamDirection::In, value));
        BatchResult result;
        Run run(m_dbc, m_commandTimeout, m_messages);
        // Markers are checked before binding, so a count mismatch throws before anything is bound
        // or executed.
        run.checkMarkers(sql, params.size());
        run.bind(bindings);
        run.drain(run.executeDirect(sql), &result.resultSets, &result.rowsAffected);
        return result;
    });
}

int OdbcBackend::callProcedure(const QString &name, QList<ProcArg> &args, QList<ResultSet> *results)
{
    requireOpen("call a procedure");
    // Binding 0 receives the return code, and argument i uses binding i + 1.
    const QString callText = buildCallText(name, int(args.size()));
    return guarded([&] {
        std::vector<ParamBinding> bindings;
        bindings.reserve(std::size_t(args.size()) + 1);
        bindings.push_back(returnCodeBinding());
        for (const ProcArg &arg : std::as_const(args))
            bindings.push_back(bindingFor(arg.type, arg.direction, arg.value));
        QList<ResultSet> sets;
        {
            // The Run and its statement handle end with this block, after every result has been
            // drained. The `bindings` vector outlives it, so output values are read from it
            // afterwards.
            Run run(m_dbc, m_commandTimeout, m_messages);
            run.bind(bindings);
            // Outputs are written by the driver only once the last result has been read.
            run.drain(run.executeDirect(callText), results ? &sets : nullptr, nullptr);
        }
        // Only Out and InOut arguments are written back. An argument typed DbType::Null takes the
        // binding's type; if that is also Null the raw value is kept, otherwise the value is
        // coerced to the type.
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (args[i].direction == ParamDirection::In)
                continue;
            const QVariant value = outputValue(bindings[std::size_t(i) + 1]);
            const DbType type = args[i].type == DbType::Null ? bindings[std::size_t(i) + 1].type : args[i].type;
            args[i].value = type == DbType::Null ? value : dbvalue::coerce(value, type);
        }
        if (results)
            *results = std::move(sets);
        const QVariant code = outputValue(bindings.front());
        // A return code that was never written (an invalid QVariant) counts as 0.
        return code.isValid() ? code.toInt() : 0;
    });
}

// The LEFT JOIN from the one-row table t always keeps a row. A missing procedure gives a null id,
// and a procedure without parameters gives its id with a null name. parameter_id 0, a function's
// return value, is excluded.
QString OdbcBackend::procedureParametersQuery(const QString &database)
{
    // TYPE_NAME of the system type: an alias type of another database has no name here.
    return QStringLiteral(
               "SELECT t.id, p.name, TYPE_NAME(p.system_type_id) AS TypeName, p.is_output "
               "FROM (SELECT OBJECT_ID(?) AS id) t "
               "LEFT JOIN %1sys.parameters p ON p.object_id = t.id AND p.parameter_id > 0 "
               "ORDER BY p.parameter_id")
        .arg(database.isEmpty() ? QString() : database + u'.');
}

std::optional<QList<ProcParameter>> OdbcBackend::procedureParameters(const QString &name)
{
    // The quoted name has at most four validated parts and no dot inside one.
    const QString quoted = quoteProcedureName(name);
    // The database is the third part from the end: a four-part name gives its second part, a
    // three-part name its first, and a shorter one none, so the connection's own catalogue is
    // read.
    const QStringList parts = quoted.split(u'.');
    const QString database = parts.size() >= 3 ? parts[parts.size() - 3] : QString();
    const BatchResult result = execute(procedureParametersQuery(database), {QVariant(quoted)});
    if (result.resultSets.isEmpty())
        return std::nullopt;
    const ResultSet &rows = result.resultSets.first();
    // No result, or a null id, means the procedure does not exist and gives nullopt. Rows with a
    // null name are the parameterless case, so such a procedure gives an empty list.
    if (rows.isEmpty() || dbvalue::isNull(rows.value(0, 0)))
        return std::nullopt;
    QList<ProcParameter> params;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (dbvalue::isNull(rows.value(r, 1)))
            continue;
        const QByteArray typeName = rows.value(r, 2).toString().toUtf8();
        // OUTPUT parameters also take a value in on SQL Server.
        params.append(ProcParameter{rows.value(r, 1).toString(), declaredDbType(typeName.constData()),
                                    rows.value(r, 3).toInt() != 0 ? ParamDirection::InOut : ParamDirection::In});
    }
    return params;
}

void OdbcBackend::beginTransaction()
{
    requireOpen("begin a transaction");
    // Nesting is refused; the flag is set only after autocommit has been switched off.
    if (m_inTransaction)
        throw DbError(QStringLiteral("A transaction is already open on this SQL Server session"));
    guarded([&] {
        if (!SQL_SUCCEEDED(setAutocommit(m_dbc, false)))
            fail(SQL_HANDLE_DBC, m_dbc, QStringLiteral("Cannot begin a transaction"));
        m_inTransaction = true;
    });
}

void OdbcBackend::commit()
{
    requireOpen("commit");
    if (!m_inTransaction)
        throw DbError(QStringLiteral("No transaction is open to commit"));
    guarded([&] {
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_COMMIT);
        // The flag is cleared before autocommit is restored, so a failure to restore it still
        // leaves no transaction recorded.
        if (SQL_SUCCEEDED(rc)) {
            m_inTransaction = false;
            if (!SQL_SUCCEEDED(setAutocommit(m_dbc, true)))
                fail(SQL_HANDLE_DBC, m_dbc, QStringLiteral("Committed, but cannot return to autocommit"));
            return;
        }
        // A failed commit leaves nothing half-done: roll back what is left and say so.
        const DbError error = errorFrom(diagnostics(SQL_HANDLE_DBC, m_dbc), QStringLiteral("Commit failed"));
        SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
        setAutocommit(m_dbc, true);
        m_inTransaction = false;
        throw error;
    });
}

void OdbcBackend::rollback()
{
    // Does nothing without a connection or an open transaction, so it can be called on any error
    // path.
    if (!m_dbc || !m_inTransaction)
        return;
    guarded([&] {
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
        // The diagnostics are read before setAutocommit replaces them, and the flag is cleared
        // whether or not the rollback succeeded.
        const QList<DiagRecord> records = SQL_SUCCEEDED(rc) ? QList<DiagRecord>() : diagnostics(SQL_HANDLE_DBC, m_dbc);
        m_inTransaction = false;
        setAutocommit(m_dbc, true);
        if (!SQL_SUCCEEDED(rc))
            throw errorFrom(records, QStringLiteral("Rollback failed"));
    });
}

void OdbcBackend::setCommandTimeout(int seconds)
{
    // Applies to statements made after this call, since each Run reads m_commandTimeout when it
    // builds its handle.
    m_commandTimeout = std::max(seconds, 0);
}

}  // namespace vemak::datalib
