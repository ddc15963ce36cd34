// The SQL Server back end against the real driver stack (unixODBC + FreeTDS) talking to
// a scripted TDS 7.4 endpoint on 127.0.0.1 (support/tds/TdsEndpoint.h): what the driver puts on
// the wire for each binding, how results, output parameters, errors, timeouts and transactions
// come back.

#include "support/Golden.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/OdbcBackend.h"
#include "platform/datalib/OdbcSql.h"
#include "platform/datalib/RowStore.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/tds/TdsEndpoint.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

// ================================================================== tests

namespace {

using namespace vemak;
using namespace vemak::datalib;
using namespace vemak::test::tds;

// Builds the parameters every test starts from: the endpoint's own address, the database "Anbar"
// the login test checks, and 5-second connection and command timeouts so a hang fails the test
// instead of stalling it; callers copy the result and override single fields.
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



// The name is a file name within the "platform/datalib" golden group, e.g.
// "odbc_wire_execute.txt".
void expectWireGolden(const QString &name, const QString &actual)
{
    vemak::test::expectGolden(QStringLiteral("platform/datalib"), name, actual);
}

// Turns one request into golden text: "rpc " plus the procedure name, then each parameter's own
// text indented by two spaces, with a closing newline so files compare line by line.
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
        // Each column shows its name, the type the server declared and the DbType the back end
        // mapped it to, e.g. "Jam DECIMAL(18,3) decimal".
        for (const ColumnInfo &c : set.columns)
            header << QStringLiteral("%1 %2 %3").arg(c.name, c.declaredType, dbTypeName(c.type));
        lines << QStringLiteral("set: ") + header.join(QStringLiteral(" | "));
        for (const QVector<QVariant> &row : set.rows) {
            QStringList cells;
            for (const QVariant &v : row) {
                // Strings over 100 characters, such as the 22,500-character kLongPersian, are
                // shown only by length so the golden stays readable. Byte arrays are shown as hex.
                // Every other value is "type name:text", so a change in the Qt type a column
                // arrives as shows up in the golden.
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

// "متن بلند " is nine characters, repeated 2,500 times. That is far beyond 4,000 characters, the
// longest bounded nvarchar, so binding it needs nvarchar(max) and reading it back takes more than
// one piece.
const QString kLongPersian = QString(QStringLiteral("متن بلند ")).repeated(2500);  // 22,500 characters

TEST(OdbcWire, LoginSendsTheCredentialsExactlyOverTds74)
{
    // The values include characters that mean something in an ODBC connection string (semicolon,
    // braces, "=", a second PWD=), leading and trailing spaces, non-Latin text and an empty
    // password. Each must reach the server exactly as given, not split, cut short or trimmed.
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
        // One endpoint serves all cases, so the login just made is the last one; the count check
        // after the loop proves each open made exactly one login.
        const Request login = endpoint.logins().last();
        EXPECT_EQ(login.user, p.user) << c.password;
        EXPECT_EQ(login.password, p.password) << c.password;
        EXPECT_EQ(login.database, QStringLiteral("Anbar"));
        EXPECT_EQ(login.app, QStringLiteral("Vemak"));
        EXPECT_EQ(login.tdsVersion, 0x74000004u);
        // Only passwords longer than two characters are checked for absence. An empty or very
        // short password could match other text in the description by chance.
        EXPECT_TRUE(backend.connectionDescription().contains(QStringLiteral("PWD=***")));
        if (p.password.size() > 2) {
            EXPECT_FALSE(backend.connectionDescription().contains(p.password));
        }
        backend.close();
        EXPECT_FALSE(backend.isOpen());
    }
    EXPECT_EQ(endpoint.logins().size(), qsizetype(std::size(cases)));
}

// Walks the driver manager's list of installed drivers, SQL_FETCH_FIRST and then SQL_FETCH_NEXT
// until SQLDrivers stops succeeding, and reports whether any description equals name exactly. The
// environment handle is freed before returning.
bool driverRegistered(const char *name)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // The ODBC version attribute is set on the environment before it is used, as the driver
    // manager expects for ODBC 3 calls such as SQLDrivers.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    bool found = false;
    SQLCHAR description[256];
    SQLCHAR attributes[1024];
    SQLSMALLINT descriptionLength = 0, attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDrivers(env, direction, description, sizeof description, &descriptionLength, attributes,
                                    sizeof attributes, &attributesLength))) {
        // Once found is true, the compare is skipped, but the loop still runs to the end of the
        // list.
        found = found || qstrcmp(reinterpret_cast<const char *>(description), name) == 0;
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return found;
}

// Where the library is not at a usual path, the driver is named as unixODBC registers it.
TEST(OdbcWire, TheDriverCanBeNamedInsteadOfFound)
{
    // Skipped rather than failed where unixODBC has no driver registered as "FreeTDS", because the
    // variable below names that entry.
    if (!driverRegistered("FreeTDS"))
        GTEST_SKIP() << "no [FreeTDS] entry in odbcinst.ini";
    Endpoint endpoint;
    // The variable is set only around open(). EXPECT_NO_THROW catches any exception, so qunsetenv
    // still runs and later tests find the driver the usual way.
    qputenv("VEMAK_ODBC_DRIVER", "FreeTDS");
    OdbcBackend backend;
    EXPECT_NO_THROW(backend.open(paramsFor(endpoint)));
    qunsetenv("VEMAK_ODBC_DRIVER");
    // The description starts with the registered name rather than a library path, which shows the
    // variable was used.
    EXPECT_TRUE(backend.connectionDescription().startsWith(QLatin1String("DRIVER=FreeTDS;")));
    EXPECT_EQ(endpoint.logins().size(), 1);
}

TEST(OdbcWire, AServerThatNeverAnswersTheLoginTimesOut)
{
    Endpoint endpoint;
    endpoint.setSilent(true);
    ConnectionParams p = paramsFor(endpoint);
    // The silent endpoint never answers, so open() can only end by the 2-second login timeout. The
    // 6,000 ms bound fails if no timeout is applied, while leaving room for the driver's overhead.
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
    // Each case puts a closing brace into one connection field. Several also carry text that would
    // add or override a key (UID, PWD, DATABASE) if the brace ended a braced value.
    struct Case {
        const char *field;
        // A pointer to member, so one loop can set whichever field the case names through
        // p.*c.member.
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
        // ADD_FAILURE rather than FAIL, so the remaining cases still run after one is accepted.
        try {
            backend.open(p);
            ADD_FAILURE() << "accepted " << c.value;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.field))) << e.message().toStdString();
            // The error names the field by its label but must not echo the value, which for the
            // password cases is the secret itself.
            EXPECT_FALSE(e.message().contains(QString::fromUtf8(c.value))) << e.message().toStdString();
        }
        EXPECT_FALSE(backend.isOpen());
    }
    // No case got as far as a login, so the endpoint saw none at all.
    EXPECT_TRUE(endpoint.logins().isEmpty());
}

TEST(OdbcWire, RefusedLoginGivesTheServersMessageWithoutThePassword)
{
    Endpoint endpoint;
    // Every login is refused with error 18456 and this text. The password holds a semicolon, so
    // masking is checked on a value that needed quoting.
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
        // what() is checked separately from message(), since it is the text std::exception users
        // see.
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("Secret")));
    }
    EXPECT_FALSE(backend.isOpen());
}

TEST(OdbcWire, ExecuteBindsEveryValueByItsType)
{
    Endpoint endpoint;
    OdbcBackend backend;
    backend.open(paramsFor(endpoint));
    // Typed nulls (a QVariant of QString, Decimal or int type holding no value) stand next to an
    // untyped QVariant(). Decimals vary in sign and scale, up to a 15-digit integer part, and
    // integers come in short, int and 64-bit. The golden pins the SQL type and literal sent for
    // each value.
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
    // One "?" per value; execute refuses a count that does not match, as
    // NothingIsSentForAnInvalidNameOrAMissingValue shows.
    for (qsizetype i = 0; i < values.size(); ++i)
        markers << QStringLiteral("?");
    backend.execute(QStringLiteral("SELECT ") + markers.join(QStringLiteral(", ")), values);
    expectWireGolden(QStringLiteral("odbc_wire_execute.txt"), paramLines(endpoint.requests().last()));

    backend.execute(QStringLiteral("SELECT ?"), {kLongPersian});
    // The first parameter of a request holds the statement text (the answer functions below read
    // it with params.value(0)), so last() is the bound value.
    const Param longText = endpoint.requests().last().params.last();
    // The whole text must be sent as an N'…' literal of nvarchar(max), with nothing cut off.
    EXPECT_EQ(longText.type, QStringLiteral("nvarchar(max)"));
    EXPECT_EQ(longText.value, QStringLiteral("N'") + kLongPersian + u'\'');
}

TEST(OdbcWire, EveryResultIsReadWholeWithExactValues)
{
    Endpoint endpoint([](const Request &q) -> Answer {
        // Statements with values arrive as requests with a procedure, whose first parameter is the
        // SQL text. The answer is chosen by that text; everything else gets defaultAnswer.
        if (!q.procedure.isEmpty() && q.params.value(0).value.contains(QLatin1String("FROM Kala"))) {
            Tokens t;
            // The trailing numbers become the declared size: as the procedure test's rendering
            // shows, 18, 3 gives DECIMAL(18,3) and a last 40 gives NVARCHAR(40).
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
            // This row holds the smallest values: empty strings and bytes, zeros, false, and
            // 1900-01-01 at midnight, the zero point of SQL Server's datetime.
            t.row({decValue("-0.5"), QStringLiteral(""), QStringLiteral(""), QByteArray(""), decValue("0"), 0, 0, 0, false, 0.0,
                   QDateTime(QDate(1900, 1, 1), QTime(0, 0)), QByteArray("")});
            // The counts are 3 for the SELECT, 4 for the UPDATE and 1 for the final SELECT, yet
            // rowsAffected must be 4. Counts that close a result set are not reported, and the
            // UPDATE's done makes no set, so only two sets are expected.
            t.done(Tokens::kMore | Tokens::kCount, 3);
            t.done(Tokens::kMore | Tokens::kCount, 4);  // an UPDATE in the same batch
            t.columns({{QStringLiteral(""), Kind::Int}}).row({1}).done(Tokens::kCount, 1);
            return t;
        }
        // A done with count 0 and no columns, followed by a set: reading must go past an update
        // that changed nothing and still report 0.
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
    // The 22,500-character Sharh value is fetched in pieces; notices from such partial reads must
    // not show up among the messages.
    EXPECT_TRUE(backend.messages().isEmpty()) << backend.messages().join(u'|').toStdString();  // reading in pieces is no message
    expectWireGolden(QStringLiteral("odbc_wire_results.txt"), render(result.resultSets));
    ASSERT_EQ(result.resultSets.size(), 2);
    // Column lookup by name is not case-sensitive: "kalaid" finds the column declared as KalaID.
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
    // Only the bracketed name is answered. The call passes "dbo.sp_SabtSanad", so this also checks
    // that each part of the name is quoted before it is sent.
    if (q.procedure != QLatin1String("[dbo].[sp_SabtSanad]"))
        return defaultAnswer(q);
    Tokens t;
    t.columns({{QStringLiteral("Radif"), Kind::Int}, {QStringLiteral("Sharh"), Kind::NVarChar, 0, 0, 40}})
        .row({1, QStringLiteral("اول")})
        .row({2, QStringLiteral("دوم")})
        .doneInProc(Tokens::kMore | Tokens::kCount, 2);
    // A count with no columns, like an UPDATE, makes no result set, so the caller gets two sets:
    // Radif/Sharh and Jam.
    t.doneInProc(Tokens::kMore | Tokens::kCount, 5);  // an UPDATE inside the procedure
    t.columns({{QStringLiteral("Jam"), Kind::Decimal, 18, 3}}).row({decValue("1234.500")}).doneInProc(Tokens::kMore | Tokens::kCount, 1);
    // 7 is what callProcedure returns. The return values are numbered 1, 2, 3, 5 and 6 by
    // parameter position; 4 is missing because the fourth argument of sanadArgs is input-only.
    t.returnStatus(7);
    t.returnValue(1, QStringLiteral("@Message"), {QString(), Kind::NVarCharMax}, QStringLiteral("سند ۳۸ ثبت شد"));
    t.returnValue(2, QStringLiteral("@SanadID"), {QString(), Kind::Decimal, 38, 10}, decValue("38.101"));
    t.returnValue(3, QStringLiteral("@Count"), {QString(), Kind::Int}, 42);
    t.returnValue(5, QStringLiteral("@Mablagh"), {QString(), Kind::Decimal, 38, 2}, decValue("2.75"));
    t.returnValue(6, QStringLiteral("@Tarikh"), {QString(), Kind::DateTime}, QDateTime(QDate(2024, 3, 20), QTime(8, 0)));
    t.doneProc(0, 0);
    return t;
}

// Six arguments in parameter order. Out arguments carry no value, InOut ones carry the value sent
// in, and the one In argument must come back unchanged. A fresh list is built for each call
// because callProcedure writes the outputs into it.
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

    // Each call runs once keeping the result sets and once with a null results pointer. The
    // outputs and return code follow the sets on the wire, so they must arrive either way.
    for (const bool keepResults : {true, false}) {
        QList<ProcArg> args = sanadArgs();
        // Starts with one empty set. With results kept, the rendering shows exactly two sets,
        // proving the list was replaced; with nullptr, the size stays 1, proving it was left
        // alone.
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
    // The golden comes from the last request, the second call, and pins each parameter's declared
    // type and direction.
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
    // The errors come before any result, from inside a procedure along with a return status, and
    // after a complete result set. Each case runs through both execute and callProcedure on one
    // session.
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
        // c is captured by reference; the endpoint is created and destroyed within the same
        // iteration, so the reference stays valid. Both the statement (SQL text in the first
        // parameter) and the procedure call arrive as requests of type 0x03.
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
                // The message starts with the SQLSTATE in brackets, followed by the server's text.
                EXPECT_TRUE(e.message().startsWith(u'[' + e.sqlState() + u']')) << e.message().toStdString();
            }
            // The failed statement left nothing pending: the session answers at once.
            ASSERT_TRUE(backend.isOpen()) << c.name;
            // The next statement must return its own row, which would fail if unread tokens of the
            // failed one were still pending.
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
        // Statements run without values are matched on q.sql here and in the timeout test; those
        // with values are matched on the first parameter.
        return q.sql.startsWith(QLatin1String("PRINT")) ? Answer(t) : defaultAnswer(q);
    });
    OdbcBackend backend;
    backend.open(paramsFor(endpoint));
    backend.execute(QStringLiteral("PRINT N'پیام چاپی'"), {});
    // Both texts are kept in order, stripped of the bracketed tags the driver puts in front of
    // them.
    EXPECT_EQ(backend.messages(), QStringList({QStringLiteral("پیام چاپی"), QStringLiteral("second")}));
    // Messages belong to the last statement: the next execute starts with an empty list.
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
    // One second instead of the five from paramsFor. HYT00 is ODBC's timeout-expired state, and
    // the 5,000 ms bound fails if the timeout is not applied.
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
    // The cancel must reach the server as a request of type 0x06, and the same session must then
    // run SELECT 1.
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const Request &q) { return q.type == 0x06; }))
        << "no attention was sent";
    EXPECT_NO_THROW(backend.execute(QStringLiteral("SELECT 1"), {}));
}

TEST(OdbcWire, TransactionsGoThroughTheDriversTransactionRequests)
{
    Endpoint endpoint;
    OdbcBackend backend;
    backend.open(paramsFor(endpoint));
    // Maps each request since the last clear to its transaction request code, or 0 for a request
    // of any other type. It then clears the endpoint, so each step sees only its own requests.
    const auto transactionRequests = [&] {
        QList<int> codes;
        for (const Request &q : endpoint.requests())
            codes << (q.type == 0x0E ? q.transactionRequest : 0);
        endpoint.clear();
        return codes;
    };

    // Commit without a transaction is an error, while rollback is accepted quietly; neither sends
    // anything.
    EXPECT_THROW(backend.commit(), DbError);
    EXPECT_NO_THROW(backend.rollback());
    EXPECT_EQ(transactionRequests(), QList<int>());

    backend.beginTransaction();
    EXPECT_TRUE(backend.inTransaction());
    EXPECT_THROW(backend.beginTransaction(), DbError);
    backend.execute(QStringLiteral("UPDATE Kala SET x = ?"), {1});
    backend.commit();
    EXPECT_FALSE(backend.inTransaction());
    // The order is the point: begin, then the statement as an ordinary request within it, then
    // commit. Only the first three codes are checked.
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
    // Only presence is checked: the rollback must be among the requests close() sends, wherever it
    // falls.
    EXPECT_TRUE(codes.contains(8));
}

TEST(OdbcWire, ALostSessionIsClosedSoTheCallerCanLogInAgain)
{
    Endpoint endpoint([](const Request &q) -> Answer {
        // The endpoint answers the @@SPID statement with Tokens().hangUp(), dropping the session
        // mid-statement.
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
        // SQLSTATE class 08 is ODBC's connection-exception class.
        EXPECT_TRUE(e.sqlState().startsWith(QLatin1String("08"))) << e.sqlState().toStdString() << " " << e.message().toStdString();
    }
    // The lost session is closed, so later calls throw until the caller opens again. The same
    // backend object can then log in anew.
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
    // Cleared after the login, so an empty request list proves the four refused calls sent
    // nothing.
    endpoint.clear();
    QList<ProcArg> args;
    // A name with ";" and a second statement is refused before any request is made.
    EXPECT_THROW(backend.callProcedure(QStringLiteral("sp_x; DROP TABLE Kala"), args, nullptr), DbError);
    EXPECT_THROW(backend.execute(QStringLiteral("SELECT ?, ?"), {1}), DbError);
    // The "?" after "--" is in a comment, so this statement has no markers for its one value.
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
    // The first parameter is the statement text. Requests through any procedure other than "#10"
    // get defaultAnswer.
    const QString sql = q.params.value(0).value;
    if (q.procedure != QLatin1String("#10"))
        return defaultAnswer(q);
    Tokens t;
    // The third parameter holds the name being looked up, so the name and parameter lookups tell
    // tHead from tItem, and Update from Delete, by it.
    if (sql.contains(QLatin1String("OBJECT_NAME(OBJECT_ID(")))
        return tableNameAnswer(q.params.value(2).value.contains(QLatin1String("tHead")) ? QStringLiteral("tHead")
                                                                                        : QStringLiteral("tItem"));
    if (sql.contains(QLatin1String("INFORMATION_SCHEMA.COLUMNS")))
        return tableColumnsAnswer({{QStringLiteral("ItemSN"), QStringLiteral("decimal(18,3)"), false, true},
                                   {QStringLiteral("HeadID"), QStringLiteral("decimal(18,3)")},
                                   {QStringLiteral("Qty"), QStringLiteral("decimal(10,2)")},
                                   {QStringLiteral("Vaziyat"), QStringLiteral("int")},
                                   {QStringLiteral("Stamp"), QStringLiteral("datetime")}});
    if (sql.contains(QLatin1String("sys.parameters"))) {
        t.columns({{QStringLiteral("id"), Kind::Int},
                   {QStringLiteral("name"), Kind::NVarChar, 0, 0, 128},
                   {QStringLiteral("TypeName"), Kind::NVarChar, 0, 0, 128},
                   {QStringLiteral("is_output"), Kind::Bit}});
        // Each procedure takes @ItemSN; only one whose name contains "Update" also takes @Qty.
        // This gives the calls "[tItem_Update] 1.101 15" and "[tItem_Delete] 1.101" expected
        // below.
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
        // The row matches the test's read values (Qty 10.00 and the same Stamp), and its Vaziyat 1
        // passes the state guard. Its HeadID 7.101 is the key the store check reads the header by.
        t.row({decValue("1.101"), decValue("7.101"), decValue("10.00"), 1, QDateTime(QDate(2025, 3, 1), QTime(10, 20, 30))});
        return t.done(Tokens::kCount, 1);
    }
    // The header's state comes from the caller. 0 lets the test's store check pass; any other
    // value makes it throw.
    if (sql.contains(QLatin1String("FROM [tHead]")))
        return t.columns({{QStringLiteral("Vaziyat"), Kind::Int}}).row({headState}).done(Tokens::kCount, 1);
    return defaultAnswer(q);
}


// An update or delete procedure gets no compare or state condition of its own: the row it
// replaces, and the header row the store check reads, are read inside the save's transaction
// under an update lock held to its end, so no other session's change lands in between.
TEST(OdbcWire, AStoreByProcedureHoldsTheRowsItDecidedOnUntilItsCommit)
{
    // Atomic so the endpoint's answer function can read each case's value while the test sets it
    // between cases.
    std::atomic<int> headState{0};
    Endpoint endpoint([&headState](const Request &q) { return storeAnswer(q, headState); });
    std::unique_ptr<Connection> connection = NewConnection(endpoint.address(), QStringLiteral("Anbar"), QStringLiteral("vemak"),
                                                           QStringLiteral("pw"));
    connection->OpenConnection();
    LookupResolver resolver(*connection);
    RowStore store(resolver);
    // The guard allows edit and remove only in state 1, which the tItem row always has. So in
    // every case only the store check decides.
    RowStateGuard guard;
    guard.column = QStringLiteral("Vaziyat");
    guard.edit = StateSet::only({1});
    guard.remove = StateSet::only({1});
    store.setStateGuard(guard);
    // Runs inside the save's transaction. It reads the header by the HeadID the row had before the
    // save (7.101), with an update lock, and refuses when the header is missing or its Vaziyat is
    // not 0.
    store.setStoreCheck([&](const StoreHookCall &call) {
        const Recordset head = connection->readForUpdate(QStringLiteral("tHead"), QStringLiteral("Vaziyat"),
                                                         QStringLiteral("HeadSN = ?"), {call.beforeValue(QStringLiteral("HeadID"))});
        if (head.eof() || head.value(0).toInt() != 0)
            throw DbError(QStringLiteral("the header moved on"));
    });
    const QVariant key = decValue("1.101");
    const RowValues read{{QStringLiteral("Qty"), decValue("10.00")},
                         {QStringLiteral("Stamp"), QDateTime(QDate(2025, 3, 1), QTime(10, 20, 30))}};
    // Both reads carry UPDLOCK, ROWLOCK and HOLDLOCK, so the locks last until commit. The "?" of
    // "HeadSN = ?" arrives as @P1.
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
        // The expected session is: begin, the row read, the header read, then the procedure call
        // and commit; or only rollback when the check refused, so no procedure is called.
        const QStringList end = c.procedure ? QStringList{QString::fromLatin1(c.procedure), QStringLiteral("commit")}
                                            : QStringList{QStringLiteral("rollback")};
        EXPECT_EQ(sessionLog(endpoint.requests()), QStringList({QStringLiteral("begin"), rowRead, headRead}) + end)
            << dump(endpoint.requests()).toStdString();
    }

    // Outside a transaction such a read would hold nothing: refused before anything is sent.
    endpoint.clear();
    // A read for update outside a transaction is a ConfigurationError, not a DbError, and is
    // raised before any request is sent.
    EXPECT_THROW(connection->readForUpdate(QStringLiteral("tHead"), QStringLiteral("Vaziyat"), QStringLiteral("HeadSN = ?"),
                                           {decValue("7.101")}),
                 ConfigurationError);
    EXPECT_TRUE(endpoint.requests().isEmpty()) << dump(endpoint.requests()).toStdString();
}

}  // namespace
