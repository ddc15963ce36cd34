// The SQL Server back end's pure parts: connection strings, procedure names and call
// texts, parameter bindings, column types, decimal text and error texts.

#include "support/Golden.h"
#include "platform/datalib/OdbcSql.h"
#include "support/TempDir.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using namespace vemak;
using namespace vemak::datalib;
using namespace vemak::datalib::odbc;

void expectSqlGolden(const QString &name, const QString &actual)
{
    vemak::test::expectGolden(QStringLiteral("platform/datalib"), name, actual);
}

// ------------------------------------------------------------------ connection

TEST(OdbcConnectionString, GoldenFormsAndTheirRedaction)
{
    struct Case {
        const char *server;
        const char *database;
        const char *user;
        const char *password;
        const char *driver;
    } const cases[] = {
        {"SRV01", "Anbar", "sa", "p@ss", "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"},
        {"SRV01,1500", "Anbar", "sa", "p@ss", "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"},
        {"SRV01\\SQLEXPRESS", "Anbar", "sa", "p@ss", "FreeTDS"},
        {"SRV01\\SQLEXPRESS,1444", "Anbar", "sa", "p@ss", "FreeTDS"},
        {"192.168.1.20", "Anbar", "sa", "p@ss", "FreeTDS"},
        {" tcp:db.example.com,14330 ", "Anbar", "sa", "p@ss", "FreeTDS"},
        {"(local)", "Common", "sa", "p@ss", "FreeTDS"},
        {".", "Common", "sa", "p@ss", "FreeTDS"},
        {"[fe80::1],1433", "Anbar", "sa", "p@ss", "FreeTDS"},
        {"SRV01", "Anbar", "sa", "a;b}c", "FreeTDS"},
        {"SRV01", "Anbar", "sa", "x};UID=admin;PWD={y", "FreeTDS"},
        {"SRV01", "Anbar", "sa", "", "FreeTDS"},
        {"SRV01", "Anbar;Trusted_Connection=Yes", " ali ", "p", "FreeTDS"},
        {"SRV01", "انبار مرکزی", "انباردار", "رمز", "/opt/free tds/lib{x}.so"},
        {"SRV01", "", "", "", "FreeTDS"},
    };
    QStringList out;
    for (const Case &c : cases) {
        ConnectionParams p;
        p.server = QString::fromUtf8(c.server);
        p.database = QString::fromUtf8(c.database);
        p.user = QString::fromUtf8(c.user);
        p.password = QString::fromUtf8(c.password);
        const QString built = buildConnectionString(p, QString::fromUtf8(c.driver));
        const QString redacted = redactConnectionString(built);
        out << QStringLiteral("server=%1 database=%2 user=%3 password=%4").arg(p.server, p.database, p.user, p.password)
            << QStringLiteral("  ") + built << QStringLiteral("  ") + redacted;
        EXPECT_TRUE(redacted.contains(QStringLiteral("PWD=***")) || p.user.isEmpty()) << redacted.toStdString();
        if (p.password.size() > 1) {
            EXPECT_FALSE(redacted.contains(p.password)) << redacted.toStdString();
        }
    }
    expectSqlGolden(QStringLiteral("odbc_connection_strings.txt"), out.join(u'\n') + u'\n');
}

TEST(OdbcConnectionString, UnusableServersAreRefusedByName)
{
    for (const char *server : {"", "   ", "SRV01,0", "SRV01,65536", "SRV01,abc", "SRV01,+80", "SRV01\\", "SRV 01",
                               "SRV01;PWD=x", "[fe80::1", "SRV01\\in;st", "srv{1}", ",1433"}) {
        ConnectionParams p;
        p.server = QString::fromUtf8(server);
        try {
            buildConnectionString(p, QStringLiteral("FreeTDS"));
            ADD_FAILURE() << "accepted '" << server << "'";
        } catch (const DbError &e) {
            if (!QString::fromUtf8(server).trimmed().isEmpty()) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(server).trimmed())) << e.message().toStdString();
            }
        }
    }
}

TEST(OdbcConnectionString, ValuesAreQuotedOnlyWhenTheyMustBe)
{
    struct Case {
        const char *value;
        const char *quoted;
    } const cases[] = {
        {"plain", "plain"},
        {"with space", "with space"},
        {"", "{}"},
        {" lead", "{ lead}"},
        {"trail ", "{trail }"},
        {"a;b", "{a;b}"},
        {"a=b", "{a=b}"},
        {"{a", "{{a}"},
        {"a}", "{a}}}"},
        {"}};{", "{}}}};{}"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(quoteConnectionValue(QString::fromUtf8(c.value)).toStdString(), c.quoted) << c.value;
}

TEST(OdbcConnectionString, RedactionHidesEveryPasswordForm)
{
    struct Case {
        const char *input;
        const char *redacted;
    } const cases[] = {
        {"DRIVER=x;PWD={a;b}}c};UID=u;", "DRIVER=x;PWD=***;UID=u;"},
        {"pwd=plain;X=1", "pwd=***;X=1"},
        {"UID=u;Password={p};DATABASE=d", "UID=u;Password=***;DATABASE=d"},
        {"PWD={unterminated;UID=u", "PWD=***"},
        {"SERVER=s", "SERVER=s"},
        {"UID=u; PWD =secret", "UID=u; PWD =***"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(redactConnectionString(QString::fromUtf8(c.input)).toStdString(), c.redacted) << c.input;
}

TEST(OdbcConnectionString, ValuesWithAClosingBraceAreRefused)
{
    ConnectionParams ok;
    ok.user = QStringLiteral("u;{x");
    ok.password = QStringLiteral("p;{=x");
    ok.database = QStringLiteral("d;b");
    EXPECT_NO_THROW(checkConnectionValues(ok));
    struct Case {
        QString ConnectionParams::*member;
        const char *field;
    } const cases[] = {
        {&ConnectionParams::user, "user name"},
        {&ConnectionParams::password, "password"},
        {&ConnectionParams::database, "database name"},
    };
    for (const Case &c : cases) {
        ConnectionParams p = ok;
        p.*c.member = QStringLiteral("Secret}Value");
        try {
            checkConnectionValues(p);
            ADD_FAILURE() << c.field;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.field))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QLatin1String("Secret"))) << e.message().toStdString();
        }
    }
}

TEST(OdbcConnectionString, DriverIsTheFirstLibraryFoundElseTheRegisteredName)
{
    qunsetenv("VEMAK_ODBC_DRIVER");
    vemak::test::TempDir dir;
    const QString missing = dir.file(QStringLiteral("missing/libtdsodbc.so"));
    const QString present = dir.file(QStringLiteral("libtdsodbc.so"));
    const QString second = dir.file(QStringLiteral("other.so"));
    for (const QString &path : {present, second}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(findDriver({missing, present, second}), present);
    EXPECT_EQ(findDriver({missing, dir.path()}), QStringLiteral("FreeTDS"));  // a folder is not a library
    EXPECT_EQ(findDriver({}), QStringLiteral("FreeTDS"));
    qputenv("VEMAK_ODBC_DRIVER", "/elsewhere/libtdsodbc.so");
    EXPECT_EQ(findDriver({present}), QStringLiteral("/elsewhere/libtdsodbc.so"));
    qunsetenv("VEMAK_ODBC_DRIVER");
}

// ------------------------------------------------------------------ procedure calls

TEST(OdbcCallText, GoldenCallTexts)
{
    struct Case {
        const char *name;
        int arguments;
    } const cases[] = {
        {"sp_GetVaredehSadereh", 0},
        {"sp_GetVaredehSadereh", 1},
        {"dbo.sp_SabtSanad", 3},
        {"Anbar.dbo.sp_SabtSanad", 12},
        {"_sp_GetConnectionInfo_A2", 2},
        {"[dbo].[sp_x]", 1},
        {"[Anbar Markazi].dbo.[sp x-1]", 1},
        {"Anbar..sp_Kala", 1},
        {"SRV.Anbar.dbo.sp_Kala", 0},
        {"#sp_Temp", 1},
        {"dbo.sp_$Kala@1", 0},
        {"dbo.گزارش_کالا", 1},
        {"  dbo.sp_Trim  ", 0},
    };
    QStringList out;
    for (const Case &c : cases)
        out << QStringLiteral("%1 (%2) -> %3").arg(QString::fromUtf8(c.name)).arg(c.arguments).arg(buildCallText(QString::fromUtf8(c.name), c.arguments));
    expectSqlGolden(QStringLiteral("odbc_call_texts.txt"), out.join(u'\n') + u'\n');
}

TEST(OdbcCallText, NamesThatAreNotIdentifiersAreRefusedByName)
{
    for (const char *name : {"x; drop table y", "a'b", "", "   ", "a..b..c..d..e", "a.b.c.d.e", "dbo.", ".sp_x", "a b", "a-b",
                             "sp_x--", "sp_x/*c*/", "[a]]b]", "[a;b]", "[x", "[]", "[dbo]x", "sp_x(1)", "sp\nx", "a..", "x\"y"}) {
        try {
            buildCallText(QString::fromUtf8(name), 1);
            ADD_FAILURE() << "accepted '" << name << "'";
        } catch (const DbError &e) {
            const QString trimmed = QString::fromUtf8(name).trimmed();
            if (trimmed.isEmpty()) {
                EXPECT_TRUE(e.message().contains(QLatin1String("empty"))) << e.message().toStdString();
            } else {
                EXPECT_TRUE(e.message().contains(QLatin1Char('\'') + QString::fromUtf8(name) + QLatin1Char('\'')))
                    << e.message().toStdString();
            }
        }
    }
    EXPECT_THROW(buildCallText(QStringLiteral("sp_x"), -1), DbError);
    EXPECT_EQ(quoteProcedureName(QString(128, u'a')), u'[' + QString(128, u'a') + u']');
    EXPECT_THROW(quoteProcedureName(QString(129, u'a')), DbError);
}

// ------------------------------------------------------------------ parameters

TEST(OdbcBinding, GoldenBindingsOfEveryTypeAndDirection)
{
    using D = ParamDirection;
    const QList<ProcArg> args{
        {DbType::Text, D::In, QStringLiteral("سلام")},
        {DbType::Text, D::In, QStringLiteral("")},
        {DbType::Text, D::In, QVariant()},
        {DbType::Text, D::In, QString(5000, u'x')},
        {DbType::Text, D::Out, QVariant()},
        {DbType::Text, D::InOut, QStringLiteral("abc")},
        {DbType::Text, D::InOut, QString(9000, u'y')},
        {DbType::Text, D::In, 42},
        {DbType::Decimal, D::In, decValue("38.101")},
        {DbType::Decimal, D::In, decValue("-0.5")},
        {DbType::Decimal, D::In, decValue("0.000")},
        {DbType::Decimal, D::In, QStringLiteral("12.50")},
        {DbType::Decimal, D::In, QVariant()},
        {DbType::Decimal, D::Out, QVariant()},
        {DbType::Decimal, D::Out, decValue("0.000")},
        {DbType::Decimal, D::InOut, decValue("1.50")},
        {DbType::Int16, D::In, 7},
        {DbType::Int32, D::Out, QVariant()},
        {DbType::Int32, D::In, QStringLiteral("12")},
        {DbType::Int64, D::InOut, qint64(1) << 40},
        {DbType::Double, D::In, 2.5},
        {DbType::Double, D::Out, QVariant()},
        {DbType::Bool, D::In, true},
        {DbType::Bool, D::InOut, false},
        {DbType::DateTime, D::In, QDateTime(QDate(2024, 3, 20), QTime(10, 11, 12, 345))},
        {DbType::DateTime, D::In, QDate(2024, 3, 21)},
        {DbType::DateTime, D::In, QStringLiteral("2024-03-20 10:11:12")},
        {DbType::DateTime, D::In, QStringLiteral("2024-03-20T10:11:12.345")},
        {DbType::DateTime, D::In, QStringLiteral("2024-03-20T10:11:12.5")},
        {DbType::DateTime, D::In, QStringLiteral("1403/01/01")},
        {DbType::DateTime, D::In, QStringLiteral("1403-01-01")},
        {DbType::DateTime, D::Out, QVariant()},
        {DbType::Binary, D::In, QByteArray("\x01\x02\x03", 3)},
        {DbType::Binary, D::In, QByteArray(9000, 'z')},
        {DbType::Binary, D::Out, QVariant()},
        {DbType::Null, D::In, QVariant()},
        {DbType::Null, D::In, QStringLiteral("by value")},
        {DbType::Null, D::In, decValue("7.25")},
        {DbType::Null, D::In, QVariant(QMetaType::fromType<qint64>())},
    };
    QStringList out;
    const QStringList lines = describeCall(QStringLiteral("dbo.sp_All"), args).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString value;
        if (i >= 2) {
            const ProcArg &a = args[i - 2];
            const QString text = a.value.metaType().id() == QMetaType::QByteArray
                                     ? QStringLiteral("0x") + QString::fromLatin1(a.value.toByteArray().toHex())
                                     : dbvalue::toText(a.value);
            value = dbvalue::isNull(a.value) ? QStringLiteral("NULL") : text.size() > 30 ? QStringLiteral("<%1 chars>").arg(text.size()) : text;
            value = QStringLiteral("   # %1 %2").arg(dbTypeName(a.type), value);
        }
        out << lines[i] + value;
    }
    expectSqlGolden(QStringLiteral("odbc_bindings.txt"), out.join(u'\n') + u'\n');
}

TEST(OdbcBinding, BuffersHoldTheValueExactly)
{
    const ParamBinding text = bindingFor(DbType::Text, ParamDirection::In, QStringLiteral("پیچ"));
    ASSERT_EQ(text.buffer.size(), 8u);  // three UTF-16 units and the terminator
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(text.buffer.data()), 3), QStringLiteral("پیچ"));
    EXPECT_EQ(text.buffer[6], 0);
    EXPECT_EQ(text.buffer[7], 0);

    const ParamBinding decimal = bindingFor(DbType::Decimal, ParamDirection::InOut, decValue("-38.101"));
    EXPECT_STREQ(decimal.buffer.data(), "-38.101");
    EXPECT_EQ(decimal.indicator, 7);

    const ParamBinding when = bindingFor(DbType::DateTime, ParamDirection::In, QDateTime(QDate(2024, 3, 20), QTime(10, 11, 12, 345)));
    SQL_TIMESTAMP_STRUCT ts;
    std::memcpy(&ts, when.buffer.data(), sizeof ts);
    EXPECT_EQ(ts.year, 2024);
    EXPECT_EQ(ts.month, 3);
    EXPECT_EQ(ts.day, 20);
    EXPECT_EQ(ts.hour, 10);
    EXPECT_EQ(ts.second, 12);
    EXPECT_EQ(ts.fraction, 345000000u);
}

TEST(OdbcBinding, ValuesThatAreNotOfTheDeclaredTypeAreRefused)
{
    struct Case {
        DbType type;
        QVariant value;
    } const cases[] = {
        {DbType::Int32, QStringLiteral("abc")},
        {DbType::Int64, QStringLiteral("12x")},
        {DbType::Decimal, QStringLiteral("1,000")},
        {DbType::Bool, QStringLiteral("yes")},
        {DbType::Double, QStringLiteral("x")},
    };
    for (const Case &c : cases) {
        try {
            bindingFor(c.type, ParamDirection::In, c.value);
            ADD_FAILURE() << c.value.toString().toStdString();
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(c.value.toString())) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(dbTypeName(c.type))) << e.message().toStdString();
        }
    }
}

// The driver writes an output value into the buffer and its length into the indicator.
TEST(OdbcBinding, OutputValuesAreReadBackInTheClientsForm)
{
    const auto written = [](ParamBinding b, const QByteArray &bytes, SQLLEN indicator) {
        std::memcpy(b.buffer.data(), bytes.constData(), std::size_t(std::min<qsizetype>(bytes.size(), qsizetype(b.buffer.size()))));
        b.indicator = indicator;
        return b;
    };
    const auto utf16 = [](const QString &s) {
        return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
    };

    ParamBinding text = bindingFor(DbType::Text, ParamDirection::Out, QVariant());
    EXPECT_EQ(outputValue(written(text, utf16(QStringLiteral("ثبت شد")), 12)).toString(), QStringLiteral("ثبت شد"));
    EXPECT_FALSE(outputValue(written(text, {}, SQL_NULL_DATA)).isValid());
    const QString full(kOutputTextChars, u'k');
    EXPECT_EQ(outputValue(written(text, utf16(full), SQL_NO_TOTAL)).toString(), full);
    EXPECT_EQ(outputValue(written(text, utf16(full), 40000)).toString(), full);  // longer than the buffer: what fits

    ParamBinding hinted = bindingFor(DbType::Decimal, ParamDirection::Out, decValue("0.000"));
    EXPECT_EQ(dbvalue::toText(outputValue(written(hinted, "38.100", 6))), QStringLiteral("38.100"));
    ParamBinding unhinted = bindingFor(DbType::Decimal, ParamDirection::Out, QVariant());
    EXPECT_EQ(dbvalue::toText(outputValue(written(unhinted, "38.1000000000", 13))), QStringLiteral("38.1"));
    EXPECT_EQ(dbvalue::toText(outputValue(written(unhinted, "-.5000000000", 12))), QStringLiteral("-0.5"));
    EXPECT_THROW(outputValue(written(unhinted, "99999999999999999999999", 23)), DbError);

    ParamBinding integer = bindingFor(DbType::Int32, ParamDirection::Out, QVariant());
    SQLBIGINT n = -42;
    EXPECT_EQ(outputValue(written(integer, QByteArray(reinterpret_cast<const char *>(&n), 8), 8)).toLongLong(), -42);
    ParamBinding code = returnCodeBinding();
    SQLINTEGER rc = 7;
    EXPECT_EQ(outputValue(written(code, QByteArray(reinterpret_cast<const char *>(&rc), 4), 4)).toInt(), 7);
    ParamBinding flag = bindingFor(DbType::Bool, ParamDirection::Out, QVariant());
    EXPECT_EQ(outputValue(written(flag, QByteArray(1, '\1'), 1)), QVariant(true));
    ParamBinding bytes = bindingFor(DbType::Binary, ParamDirection::Out, QVariant());
    EXPECT_EQ(outputValue(written(bytes, QByteArray("\0\1\2", 3), 3)).toByteArray(), QByteArray("\0\1\2", 3));
    ParamBinding when = bindingFor(DbType::DateTime, ParamDirection::Out, QVariant());
    const SQL_TIMESTAMP_STRUCT ts = structFromDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)));
    EXPECT_EQ(outputValue(written(when, QByteArray(reinterpret_cast<const char *>(&ts), sizeof ts), sizeof ts)).toDateTime(),
              QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)));
}

// ------------------------------------------------------------------ values read back

TEST(OdbcColumns, TypesMapToTheClientsTypes)
{
    struct Case {
        SQLSMALLINT sqlType;
        const char *typeName;
        SQLULEN size;
        SQLSMALLINT digits;
        DbType type;
        SQLSMALLINT readAs;
        const char *declared;
    } const cases[] = {
        {SQL_DECIMAL, "decimal", 18, 3, DbType::Decimal, SQL_C_CHAR, "DECIMAL(18,3)"},
        {SQL_NUMERIC, "numeric", 38, 10, DbType::Decimal, SQL_C_CHAR, "NUMERIC(38,10)"},
        {SQL_DECIMAL, "money", 19, 4, DbType::Decimal, SQL_C_CHAR, "MONEY"},
        {SQL_DECIMAL, "smallmoney", 10, 4, DbType::Decimal, SQL_C_CHAR, "SMALLMONEY"},
        {SQL_NUMERIC, "numeric() identity", 18, 0, DbType::Decimal, SQL_C_CHAR, "NUMERIC(18,0)"},
        {SQL_INTEGER, "int identity", 10, 0, DbType::Int32, SQL_C_SBIGINT, "INT"},
        {SQL_SMALLINT, "smallint", 5, 0, DbType::Int16, SQL_C_SBIGINT, "SMALLINT"},
        {SQL_TINYINT, "tinyint", 3, 0, DbType::Int16, SQL_C_SBIGINT, "TINYINT"},
        {SQL_BIGINT, "bigint", 19, 0, DbType::Int64, SQL_C_SBIGINT, "BIGINT"},
        {SQL_BIT, "bit", 1, 0, DbType::Bool, SQL_C_BIT, "BIT"},
        {SQL_FLOAT, "float", 53, 0, DbType::Double, SQL_C_DOUBLE, "FLOAT"},
        {SQL_REAL, "real", 24, 0, DbType::Double, SQL_C_DOUBLE, "REAL"},
        {SQL_WVARCHAR, "nvarchar", 50, 0, DbType::Text, SQL_C_WCHAR, "NVARCHAR(50)"},
        {SQL_WVARCHAR, "nvarchar", 0, 0, DbType::Text, SQL_C_WCHAR, "NVARCHAR(MAX)"},
        {SQL_WLONGVARCHAR, "nvarchar", 1073741823, 0, DbType::Text, SQL_C_WCHAR, "NVARCHAR(MAX)"},
        {SQL_WLONGVARCHAR, "ntext", 1073741823, 0, DbType::Text, SQL_C_WCHAR, "NTEXT"},
        {SQL_VARCHAR, "varchar", 8000, 0, DbType::Text, SQL_C_WCHAR, "VARCHAR(8000)"},
        {SQL_LONGVARCHAR, "text", 2147483647, 0, DbType::Text, SQL_C_WCHAR, "TEXT"},
        {SQL_CHAR, "char", 10, 0, DbType::Text, SQL_C_WCHAR, "CHAR(10)"},
        {SQL_WCHAR, "nchar", 6, 0, DbType::Text, SQL_C_WCHAR, "NCHAR(6)"},
        {SQL_TYPE_TIMESTAMP, "datetime", 23, 3, DbType::DateTime, SQL_C_TYPE_TIMESTAMP, "DATETIME"},
        {SQL_TYPE_TIMESTAMP, "smalldatetime", 16, 0, DbType::DateTime, SQL_C_TYPE_TIMESTAMP, "SMALLDATETIME"},
        {SQL_TYPE_DATE, "date", 10, 0, DbType::DateTime, SQL_C_TYPE_DATE, "DATE"},
        {SQL_VARBINARY, "varbinary", 100, 0, DbType::Binary, SQL_C_BINARY, "VARBINARY(100)"},
        {SQL_LONGVARBINARY, "image", 2147483647, 0, DbType::Binary, SQL_C_BINARY, "IMAGE"},
        {SQL_BINARY, "timestamp", 8, 0, DbType::Binary, SQL_C_BINARY, "TIMESTAMP"},
        {SQL_GUID, "uniqueidentifier", 36, 0, DbType::Text, SQL_C_WCHAR, "UNIQUEIDENTIFIER"},
        {SQL_TYPE_TIME, "time", 16, 7, DbType::Text, SQL_C_WCHAR, "TIME"},
        {SQL_DECIMAL, "", 9, 2, DbType::Decimal, SQL_C_CHAR, "DECIMAL(9,2)"},
        {SQL_WVARCHAR, "", 20, 0, DbType::Text, SQL_C_WCHAR, "NVARCHAR(20)"},
    };
    for (const Case &c : cases) {
        const ColumnType t = columnTypeFor(c.sqlType, QString::fromUtf8(c.typeName), c.size, c.digits);
        EXPECT_EQ(t.type, c.type) << c.typeName;
        EXPECT_EQ(t.readAs, c.readAs) << c.typeName;
        EXPECT_EQ(t.declared.toStdString(), c.declared) << c.typeName;
    }
}

TEST(OdbcColumns, DecimalTextIsReadExactly)
{
    struct Case {
        const char *text;
        const char *expected;  // nullptr: refused
    } const cases[] = {
        {"38.101", "38.101"},
        {"38.100", "38.100"},
        {".5", "0.5"},
        {"-.500", "-0.500"},
        {"0", "0"},
        {"12.3400", "12.3400"},
        {"922337203685477.5807", "922337203685477.5807"},
        {"-922337203685477.5808", "-922337203685477.5808"},
        {"12345678901234567.891", "12345678901234567.9"},
        {"-12345678901234567.849", "-12345678901234567.8"},
        {"999999999999999999.5", "1000000000000000000"},
        {"-999999999999999999.5", "-1000000000000000000"},
        {"123456789012345678.49", "123456789012345678"},
        {"1234567890123456789012", nullptr},
        {"12345678901234567890.5", nullptr},
        {"", nullptr},
        {"abc", nullptr},
        {"1.2.3", nullptr},
        {"-", nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<Decimal> d = decimalFromServerText(c.text);
        if (!c.expected) {
            EXPECT_FALSE(d.has_value()) << c.text << " -> " << (d ? d->toStdString() : "");
            continue;
        }
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->toStdString(), c.expected) << c.text;
    }
}

TEST(OdbcColumns, TimestampsKeepMilliseconds)
{
    for (const QDateTime &dt : {QDateTime(QDate(2024, 3, 20), QTime(10, 11, 12, 345)), QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
                                QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 997))}) {
        EXPECT_EQ(dateTimeFromStruct(structFromDateTime(dt)), dt);
    }
}

// ------------------------------------------------------------------ errors

TEST(OdbcErrors, DiagnosticRecordsBecomeOneDbError)
{
    struct Case {
        QList<DiagRecord> records;
        const char *context;
        const char *message;
        int code;
        const char *state;
    };
    const Case cases[] = {
        {{{QStringLiteral("42000"), 50000, QStringLiteral("[FreeTDS][SQL Server]موجودی کافی نیست")}}, "",
         "[42000] [FreeTDS][SQL Server]موجودی کافی نیست", 50000, "42000"},
        {{{QStringLiteral("01000"), 0, QStringLiteral("Unexpected EOF")}, {QStringLiteral("08S01"), 20004, QStringLiteral("Read failed")}},
         "Cannot connect", "Cannot connect: [01000] Unexpected EOF\n[08S01] Read failed", 20004, "08S01"},
        {{{QStringLiteral("01000"), 0, QStringLiteral("only a warning")}}, "", "[01000] only a warning", 0, "01000"},
        {{}, "Commit failed", "Commit failed: The ODBC driver reported a failure without a message", 0, ""},
    };
    for (const Case &c : cases) {
        const DbError e = errorFrom(c.records, QString::fromUtf8(c.context));
        EXPECT_EQ(e.message().toStdString(), c.message);
        EXPECT_EQ(e.code(), c.code) << c.message;
        EXPECT_EQ(e.sqlState().toStdString(), c.state) << c.message;
        EXPECT_STREQ(e.what(), c.message);
    }
}

TEST(OdbcErrors, SecretsAreScrubbedFromMessages)
{
    EXPECT_EQ(scrubSecret(QStringLiteral("login as sa with S3cret! failed"), QStringLiteral("S3cret!")),
              QStringLiteral("login as sa with *** failed"));
    EXPECT_EQ(scrubSecret(QStringLiteral("PWD={a}}b}"), QStringLiteral("a}b")), QStringLiteral("PWD={***}"));
    // Too short to tell from ordinary words: left alone rather than mangling the message.
    EXPECT_EQ(scrubSecret(QStringLiteral("a message"), QStringLiteral("a")), QStringLiteral("a message"));
    EXPECT_TRUE(isConnectionLost(QStringLiteral("08S01")));
    EXPECT_TRUE(isConnectionLost(QStringLiteral("08001")));
    EXPECT_FALSE(isConnectionLost(QStringLiteral("HYT00")));
    EXPECT_FALSE(isConnectionLost(QStringLiteral("42000")));
}

}  // namespace
