#pragma once
// A scripted TDS 7.4 endpoint on 127.0.0.1 for the SQL Server back end's tests: the real driver
// stack (unixODBC + FreeTDS) talks to it as to a server.
//
// The endpoint is a test double, not a server: it answers PRELOGIN and LOGIN7 itself,
// records every later request decoded (login fields with the password de-obfuscated,
// batch text, RPC name and each parameter's declared type and value as sent), and answers
// each request with the token stream the test scripts. It knows only the tokens and types
// these tests use.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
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

// The catalogue's answers the data library reads a table by: its name as the server spells it
// ("SELECT OBJECT_NAME(OBJECT_ID(?))") and its columns (the INFORMATION_SCHEMA read), none with
// a default or generated.
struct TableColumn {
    QString name;
    QString declaredType;
    bool nullable = true;
    bool key = false;
};
Tokens tableNameAnswer(const QString &table);
Tokens tableColumnsAnswer(const QList<TableColumn> &columns);

// The requests as text, one line each, for a failure's message.
QString dump(const QList<Request> &requests);

// What the session sent up to the transaction's end, one line a request: the transaction manager's
// requests by name, a statement by its text, a procedure by its name and arguments; the
// catalogue's reads left out.
QStringList sessionLog(const QList<Request> &requests);

}  // namespace vemak::test::tds
