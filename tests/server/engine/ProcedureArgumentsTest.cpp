// Procedure arguments in the types their parameters declare: a value that converts is
// handed on in that type; one that does not convert or fit (a text that is no number, a
// fraction in a text for an integer, an integer out of range, more digits than a declared
// decimal holds, a text longer than the declared length) is refused in Persian naming the
// parameter, and the procedure does not run. NULL stays NULL.

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/engine/Session.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>
#include <functional>

using namespace vemak;

namespace {

const QString kEcho = QStringLiteral("test_ArgumentEcho");
// The name the echo procedure is registered and called under, both by session->call and by the SQL
// batch test.
int echoRuns = 0;  // how often the body ran

// Hands each argument back as the body received it, so a case sees the converted value.
void registerEcho()
{
    using server::declaredParam;
    // Registers eight parameters: seven inputs of different declared types at indexes 0 to 6, and
    // one output at index 7 that carries the echo back.
    server::registerProcedure(server::Procedure{
        kEcho,
        QStringLiteral("Vemak"),
        {declaredParam(QStringLiteral("@Count"), QStringLiteral("int")),
         declaredParam(QStringLiteral("@Small"), QStringLiteral("smallint")),
         declaredParam(QStringLiteral("@Amount"), QStringLiteral("decimal(18,3)")),
         declaredParam(QStringLiteral("@Ratio"), QStringLiteral("float")),
         declaredParam(QStringLiteral("@Code"), QStringLiteral("varchar(5)")),
         declaredParam(QStringLiteral("@Flag"), QStringLiteral("bit")),
         declaredParam(QStringLiteral("@Note"), QStringLiteral("nvarchar(max)")),
         declaredParam(QStringLiteral("@Echo"), QStringLiteral("nvarchar(max)"), ParamDirection::Out)},
        [](server::ProcContext &c) {
            ++echoRuns;
            QStringList values;
            // Only the seven inputs are echoed, since index 7 is the output itself. Each becomes
            // "NULL" or "type name:text", so " 12 " given for @Count comes back as "qlonglong:12",
            // showing the type the body really got.
            for (int i = 0; i < 7; ++i)
                values << (c.isNull(i) ? QStringLiteral("NULL")
                                       : QString::fromLatin1(c.arg(i).metaType().name()) + u':' + dbvalue::toText(c.arg(i)));
            // Joined with '|' so that echo can split the text and pick the one field it set. This
            // holds only while no tested value contains a '|'.
            c.setOut(7, values.join(u'|'));
            return 0;
        }});
}

// The message of the DbError that `work` throws; empty when it throws none.
QString refusalOf(const std::function<void()> &work)
{
    // Only DbError is caught here; any other exception passes through and fails the test.
    try {
        work();
    } catch (const DbError &e) {
        return e.message();
    }
    // An empty result means "no refusal", which is why echo reads an empty string as success.
    return {};
}

class ProcedureArguments : public ::testing::Test {
protected:
    // Registration is global and done once for the suite, so the procedure stays registered for
    // every test in the process.
    static void SetUpTestSuite() { registerEcho(); }
    // Each test gets a new session on the fixture's folder.
    void SetUp() override { session = folder.open(); }

    // The value the body received for parameter `index`, or the error's message.
    QString echo(int index, const QVariant &value, DbType type)
    {
        QList<ProcArg> args;
        // Every input except `index` is sent as NULL of type Null, so a call tests the conversion
        // of one parameter alone.
        for (int i = 0; i < 7; ++i)
            args.append(ProcArg{i == index ? type : DbType::Null, ParamDirection::In, i == index ? value : QVariant()});
        // The output slot at index 7 is sent empty; the call fills its value.
        args.append(ProcArg{DbType::Text, ParamDirection::Out, QVariant()});
        // args is captured by reference because the call writes the output value back into
        // args[7], which the next line reads.
        const QString refusal = refusalOf([&] { session->call(kEcho, args); });
        // On success it returns field `index` of the echo. For example, index 2 of
        // "NULL|NULL|vemak::Decimal:38.101|..." gives "vemak::Decimal:38.101". value() yields
        // empty text if the split has fewer fields.
        return refusal.isEmpty() ? args[7].value.toString().split(u'|').value(index) : refusal;
    }

    // Declared before session, so the session is destroyed first and the folder after it.
    vemak::test::TestDataFolder folder{vemak::test::TestDataFolder::SchemaOnly};
    std::unique_ptr<server::Session> session;
};

TEST_F(ProcedureArguments, ValuesConvertToTheDeclaredTypeOrAreRefusedByName)
{
    // A template whose %1 each case fills with its parameter's name. int, decimal, float and bit
    // share this "not a number" message.
    const QString notNumber = QStringLiteral("مقدار پارامتر %1 در test_ArgumentEcho عدد نيست");
    const struct {
        const char *what;
        int param;
        QVariant value;
        DbType type;
        QString expected;  // "type:text" as the body got it, "NULL", or the whole message
    } cases[] = {
        {"a number as text to int", 0, QStringLiteral(" 12 "), DbType::Text, QStringLiteral("qlonglong:12")},
        {"text to int", 0, QStringLiteral("abc"), DbType::Text, notNumber.arg(QStringLiteral("@Count"))},
        {"a fraction as text to int", 0, QStringLiteral("12.5"), DbType::Text,
         u8("مقدار پارامتر @Count در test_ArgumentEcho بايد عدد صحيح باشد")},
        {"a fractional number to int is cut as on the server", 0, 12.9, DbType::Double, QStringLiteral("qlonglong:12")},
        {"beyond int", 0, QStringLiteral("3000000000"), DbType::Text,
         u8("مقدار پارامتر @Count در test_ArgumentEcho از محدوده نوع int بيرون است")},
        {"beyond smallint", 1, 40000, DbType::Int32,
         u8("مقدار پارامتر @Small در test_ArgumentEcho از محدوده نوع smallint بيرون است")},
        {"the smallest smallint", 1, -32768, DbType::Int32, QStringLiteral("qlonglong:-32768")},
        {"an empty box to int", 0, QStringLiteral(""), DbType::Text, QStringLiteral("NULL")},
        {"NULL to int", 0, QVariant(), DbType::Int32, QStringLiteral("NULL")},
        {"a key as text to decimal", 2, QStringLiteral("38.101"), DbType::Text, QStringLiteral("vemak::Decimal:38.101")},
        {"text to decimal", 2, QStringLiteral("12,5"), DbType::Text, notNumber.arg(QStringLiteral("@Amount"))},
        {"trailing zeros are no digits too many", 2, QStringLiteral("38.1010"), DbType::Text,
         QStringLiteral("vemak::Decimal:38.1010")},
        {"more fraction digits than the scale", 2, QStringLiteral("38.1015"), DbType::Text,
         u8("مقدار پارامتر @Amount در test_ArgumentEcho بيش از 3 رقم اعشار دارد")},
        {"more whole digits than the precision leaves", 2, QStringLiteral("1234567890123456"), DbType::Text,
         u8("مقدار پارامتر @Amount در test_ArgumentEcho بيش از 15 رقم صحيح دارد")},
        {"the largest that fits", 2, QStringLiteral("-999999999999999.999"), DbType::Text,
         QStringLiteral("vemak::Decimal:-999999999999999.999")},
        {"NULL to decimal", 2, QVariant(), DbType::Decimal, QStringLiteral("NULL")},
        {"a number as text to float", 3, QStringLiteral("1.5"), DbType::Text, QStringLiteral("double:1.5")},
        {"text to float", 3, QStringLiteral("x"), DbType::Text, notNumber.arg(QStringLiteral("@Ratio"))},
        {"text of the declared length", 4, u8("كالاي"), DbType::Text, u8("QString:كالاي")},
        {"text longer than declared", 4, QStringLiteral("abcdef"), DbType::Text,
         u8("مقدار پارامتر @Code در test_ArgumentEcho بيش از 5 حرف است")},
        {"a number longer than declared as text", 4, 123456, DbType::Int32,
         u8("مقدار پارامتر @Code در test_ArgumentEcho بيش از 5 حرف است")},
        {"NULL to text", 4, QVariant(), DbType::Text, QStringLiteral("NULL")},
        {"true to bit", 5, QStringLiteral("true"), DbType::Text, QStringLiteral("bool:1")},
        {"a number to bit", 5, 2, DbType::Int32, QStringLiteral("bool:1")},
        {"text to bit", 5, QStringLiteral("yes"), DbType::Text, notNumber.arg(QStringLiteral("@Flag"))},
        {"(max) sets no length", 6, QString(5000, u'x'), DbType::Text, u8("QString:") + QString(5000, u'x')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = echoRuns;
        EXPECT_EQ(echo(c.param, c.value, c.type), c.expected);
        // A case counts as refused when its expectation is a message, recognised by the leading
        // Persian word. Echoed values start with a type name or NULL, so they never match.
        const bool refused = c.expected.startsWith(QStringLiteral("مقدار"));
        // An accepted case must run the body exactly once; a refused one not at all.
        EXPECT_EQ(echoRuns - before, refused ? 0 : 1) << "the body runs only with every argument taken";
    }
}

// The same check holds when the call comes as an EXEC in an SQL batch. The unchanged counter
// afterwards shows the body did not run.
TEST_F(ProcedureArguments, AT_SqlCallIsRefusedLikeADirectOne)
{
    const int before = echoRuns;
    EXPECT_EQ(refusalOf([&] {
                  session->execute(QStringLiteral("DECLARE @e nvarchar(4000); EXEC test_ArgumentEcho @Count = 'abc', @Echo = @e OUTPUT"));
              }),
              u8("مقدار پارامتر @Count در test_ArgumentEcho عدد نيست"));
    EXPECT_EQ(echoRuns, before);
}

// parseDeclaredType is checked on its own, with no session. Length 0 stands for no declared limit,
// as for max and ntext. A bare decimal reads as precision 18, scale 0. Spaces and upper case are
// accepted, as "NVARCHAR (128)" shows. uniqueidentifier reads as DbType::Null.
TEST(ProcedureArgumentTypes, DeclaredTypesReadAsTheServerDeclaresThem)
{
    const struct {
        const char *declaration;
        DbType type;
        int length;
        int precision;
        int scale;
    } cases[] = {
        {"varchar(20)", DbType::Text, 20, 0, 0},     {"NVARCHAR (128)", DbType::Text, 128, 0, 0},
        {"nvarchar(max)", DbType::Text, 0, 0, 0},    {"char(6)", DbType::Text, 6, 0, 0},
        {"ntext", DbType::Text, 0, 0, 0},            {"decimal(18,3)", DbType::Decimal, 0, 18, 3},
        {"numeric(10)", DbType::Decimal, 0, 10, 0},  {"decimal", DbType::Decimal, 0, 18, 0},
        {"money", DbType::Decimal, 0, 19, 4},        {"smallmoney", DbType::Decimal, 0, 10, 4},
        {"int", DbType::Int32, 0, 0, 0},             {"smallint", DbType::Int16, 0, 0, 0},
        {"tinyint", DbType::Int16, 0, 0, 0},         {"bigint", DbType::Int64, 0, 0, 0},
        {"bit", DbType::Bool, 0, 0, 0},              {"float", DbType::Double, 0, 0, 0},
        {"smalldatetime", DbType::DateTime, 0, 0, 0}, {"uniqueidentifier", DbType::Null, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.declaration);
        const server::DeclaredType t = server::parseDeclaredType(QString::fromLatin1(c.declaration));
        EXPECT_EQ(t.type, c.type);
        EXPECT_EQ(t.length, c.length);
        EXPECT_EQ(t.precision, c.precision);
        EXPECT_EQ(t.scale, c.scale);
    }
}

// The procedures' own tables declare what their columns hold: an over-long goods code or
// log key is refused by name and nothing is written.
TEST(ProcedureArgumentTables, TheWarehouseProceduresRefuseWhatTheirColumnsCannotHold)
{
    // Uses the default folder rather than SchemaOnly, because the real warehouse procedures and
    // their tables are called.
    vemak::test::TestDataFolder folder;
    auto session = folder.open();
    // Returns the first cell of the first result set as a number; value() gives an empty QVariant,
    // and so 0, if either is missing.
    auto count = [&](const char *sql) {
        return session->execute(QString::fromLatin1(sql)).resultSets.value(0).value(0, 0).toLongLong();
    };
    const qint64 assigned = count("SELECT COUNT(*) FROM aKalaVemak");
    // Twenty-one characters, one more than the limit of 20 that the message names.
    const QString longCode(21, u'1');
    // The fifth argument is the over-long code, which the message names as @TKalaCode; the other
    // four are within their limits.
    QList<ProcArg> assign{{DbType::Decimal, ParamDirection::In, decValue("0.101")},
                          {DbType::Decimal, ParamDirection::In, decValue("5.101")},
                          {DbType::Decimal, ParamDirection::In, decValue("3.101")},
                          {DbType::Text, ParamDirection::In, QStringLiteral("1")},
                          {DbType::Text, ParamDirection::In, longCode}};
    EXPECT_EQ(refusalOf([&] { session->call(QStringLiteral("_sp_Insert_aKalaVemak"), assign); }),
              u8("مقدار پارامتر @TKalaCode در _sp_Insert_aKalaVemak بيش از 20 حرف است"));
    // An unchanged row count shows the refused call wrote nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM aKalaVemak"), assigned);

    const qint64 logged = count("SELECT COUNT(*) FROM aLogs");
    // "0.1011" has four fraction digits, one more than the three @Identifier's decimal allows.
    QList<ProcArg> log{{DbType::Decimal, ParamDirection::In, decValue("0.1011")}};
    EXPECT_EQ(refusalOf([&] { session->call(QStringLiteral("_aLogs_Insert"), log); }),
              u8("مقدار پارامتر @Identifier در _aLogs_Insert بيش از 3 رقم اعشار دارد"));
    // As with the goods item, the log keeps its row count, so the refusal left no line behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM aLogs"), logged);
}

}  // namespace
