// The data view's row store on a real embedded database: column schemas, the value checks
// and their messages, the own INSERT/UPDATE/DELETE with the key trigger, and the named
// procedures with parameters matched by name; nothing half-stored on any error.

#include "platform/datalib/Connection.h"
#include "server/backend/EmbeddedBackend.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/RowStore.h"
#include "server/engine/Procedures.h"
#include "server/engine/Session.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

// Wraps dec() in a decimal QVariant, so a case can hand the store a value that is already typed as
// a decimal instead of text. For example, decv("12.345") sends the scale check a real decimal with
// three fraction digits.
QVariant decv(const char *text)
{
    return dbvalue::fromDecimal(dec(text));
}

// Reads the literal as UTF-8. The Persian text, the Persian and Arabic-Indic digits and the Arabic
// decimal separator in the cases depend on this.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// Each test gets a fresh schema-only data folder, a connection to it, and a RowStore built on a
// LookupResolver over that connection. The resolver is built from *conn and the store from
// *resolver, so SetUp must configure the connection before making either of them.
class RowStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection is opened before any table is created, because every later statement in
        // SetUp runs through it.
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QStringLiteral("secret"));
        conn->OpenConnection();
        // The four tables cover the key kinds the tests need: a decimal key the trigger numbers, a
        // key the user types, an identity key, and a key in another database. tStoreItem also
        // mixes NOT NULL, UNIQUE, defaults and every column type the value checks convert.
        const char *statements[] = {
            "CREATE TABLE tStoreItem (ItemSN decimal(18,3) NOT NULL PRIMARY KEY, Code nvarchar(10) NOT NULL UNIQUE, "
            "Dsc nvarchar(20), Qty int, Price decimal(10,2), Small tinyint, IsActive bit NOT NULL DEFAULT 1, "
            "Kind int NOT NULL DEFAULT 0, Note nvarchar(max), Rate float)",
            // A key the user types: nothing assigns it.
            "CREATE TABLE tStoreUnit (UnitCode varchar(5) NOT NULL PRIMARY KEY, Dsc nvarchar(20))",
            "CREATE TABLE tStoreLog (LogID int IDENTITY(1,1) PRIMARY KEY, Msg nvarchar(50) NOT NULL)",
            // Another database: the session's key trigger does not reach it.
            "CREATE TABLE TorveloSecurity..tStoreGroup (GroupSN decimal(18,3) NOT NULL PRIMARY KEY, Dsc nvarchar(5))",
        };
        for (const char *sql : statements)
            conn->Execute(q(sql));
        // This places tStoreGroup in TorveloSecurity.., so the store can be called with the bare
        // name "tStoreGroup" while count() must use the qualified one.
        conn->DefineDatabaseOfTables(QStringLiteral("TorveloSecurity.."), QStringLiteral("tStoreGroup"));
        // The identifier gives serial keys their fraction. With it, the first two trigger-numbered
        // rows of tStoreItem read back as 1.101 and 2.101.
        conn->setIdentifier(dec("0.101"));
        // With the trigger on, tStoreItem's decimal key counts as serial and may be left out on
        // insert. Several tests switch it off part-way to see the key become required and stop
        // being serial.
        conn->setCreateSetSNTrigger(true);
        resolver = std::make_unique<LookupResolver>(*conn);
        store = std::make_unique<RowStore>(*resolver);
    }

    // Reads the embedded session's open-transaction count behind the connection. The tests expect
    // 0 after each store call, meaning the store closed any transaction it opened, whether it
    // stored or failed.
    int transactionCount() const
    {
        return dynamic_cast<EmbeddedBackend *>(conn->backend())->session()->transactionCount();
    }

    qint64 count(const QString &table)
    {
        // The table name is joined into the SQL rather than bound, so a database-qualified name
        // such as TorveloSecurity..tStoreGroup works here as well.
        return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }

    // One item row by key: Code, Dsc, Qty, Price, IsActive, Kind.
    QStringList item(const QVariant &key)
    {
        // The key is bound as a parameter, so a decimal key such as 1.101 matches exactly whatever
        // form it was returned in.
        const Recordset rs = conn->Execute(
            QStringLiteral("SELECT Code, Dsc, Qty, Price, IsActive, Kind FROM tStoreItem WHERE ItemSN = ?"), {key});
        QStringList out;
        // A missing row gives an empty list, which the delete tests read as "the row is gone".
        if (rs.isEmpty())
            return out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out.append(dbvalue::isNull(rs.value(i)) ? QStringLiteral("NULL") : dbvalue::toText(rs.value(i)));
        return out;
    }

    QString uniqueName(const char *stem)
    {
        // The counter is static, so it is shared by every test in the process. Each registered
        // procedure therefore gets a new name, such as test_rowstore_upd_3.
        static int next = 0;
        return QStringLiteral("test_rowstore_%1_%2").arg(QString::fromUtf8(stem)).arg(++next);
    }

    // Declared before conn, so it is destroyed after the connection that uses its server. Members
    // are destroyed in reverse order: store, resolver, conn, folder.
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
    std::unique_ptr<LookupResolver> resolver;
    std::unique_ptr<RowStore> store;
};

// ---------------------------------------------------------------------------- schema

TEST(DeclaredType, TextsOfBothBackEnds)
{
    struct Case {
        const char *declared;
        const char *base;
        DbType type;
        int maxLength;
        int precision;
        int scale;
    };
    // Upper-case names with a _REAL suffix and plain lower-case names map to the same base type. A
    // bare decimal defaults to precision 18 and scale 0, money to 19,4 and smallmoney to 10,4. A
    // text type with max, with no length, or ntext gets maxLength -1.
    const Case cases[] = {
        {"DECIMAL_REAL(18,3)", "decimal", DbType::Decimal, 0, 18, 3},
        {"decimal(10, 2)", "decimal", DbType::Decimal, 0, 10, 2},
        {"NUMERIC_REAL(7)", "numeric", DbType::Decimal, 0, 7, 0},
        {"decimal", "decimal", DbType::Decimal, 0, 18, 0},
        {"MONEY_REAL", "money", DbType::Decimal, 0, 19, 4},
        {"smallmoney", "smallmoney", DbType::Decimal, 0, 10, 4},
        {"NVARCHAR(10)", "nvarchar", DbType::Text, 10, 0, 0},
        {"nvarchar(max)", "nvarchar", DbType::Text, -1, 0, 0},
        {"NVARCHAR", "nvarchar", DbType::Text, -1, 0, 0},  // SQLite's form of (max)
        {"char(6)", "char", DbType::Text, 6, 0, 0},
        {"ntext", "ntext", DbType::Text, -1, 0, 0},
        {"TINYINT", "tinyint", DbType::Int16, 0, 0, 0},
        {"int", "int", DbType::Int32, 0, 0, 0},
        {"bit", "bit", DbType::Bool, 0, 0, 0},
        {"datetime", "datetime", DbType::DateTime, 0, 0, 0},
        {"varbinary(16)", "varbinary", DbType::Binary, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.declared);
        ColumnSchema column;
        // Only the type text is given, so all six fields come from parsing it. declaredType keeps
        // the text as written, case and spaces included, while baseType is lower-case.
        applyDeclaredType(column, q(c.declared));
        EXPECT_EQ(column.declaredType, q(c.declared));
        EXPECT_EQ(column.baseType, q(c.base));
        EXPECT_EQ(column.type, c.type);
        EXPECT_EQ(column.maxLength, c.maxLength);
        EXPECT_EQ(column.precision, c.precision);
        EXPECT_EQ(column.scale, c.scale);
    }
}

TEST_F(RowStoreTest, ColumnSchemaOfTablesHereAndInOtherDatabases)
{
    struct Expected {
        const char *table;
        const char *name;
        const char *base;
        int maxLength;
        int precision;
        int scale;
        bool nullable;
        bool hasDefault;
        bool primaryKey;
        bool generated;
    };
    // Table names match in any letter case ("tstoreitem"). LogID, declared int IDENTITY, reads
    // back as base type "integer" and is flagged generated. IsActive's DEFAULT 1 shows as
    // hasDefault. tStoreGroup is found in the other database through the mapping made in SetUp.
    const Expected cases[] = {
        {"tstoreitem", "ItemSN", "decimal", 0, 18, 3, false, false, true, false},
        {"tstoreitem", "Code", "nvarchar", 10, 0, 0, false, false, false, false},
        {"tstoreitem", "Price", "decimal", 0, 10, 2, true, false, false, false},
        {"tstoreitem", "IsActive", "bit", 0, 0, 0, false, true, false, false},
        {"tstoreitem", "Note", "nvarchar", -1, 0, 0, true, false, false, false},
        {"tStoreUnit", "UnitCode", "varchar", 5, 0, 0, false, false, true, false},
        {"tStoreLog", "LogID", "integer", 0, 0, 0, false, false, true, true},
        {"tStoreGroup", "Dsc", "nvarchar", 5, 0, 0, true, false, false, false},
    };
    for (const Expected &e : cases) {
        SCOPED_TRACE(std::string(e.table) + "." + e.name);
        const QList<ColumnSchema> schema = resolver->columnSchema(q(e.table));
        const auto it = std::find_if(schema.begin(), schema.end(), [&](const ColumnSchema &c) { return c.name == q(e.name); });
        ASSERT_NE(it, schema.end());
        EXPECT_EQ(it->baseType, q(e.base));
        EXPECT_EQ(it->maxLength, e.maxLength);
        EXPECT_EQ(it->precision, e.precision);
        EXPECT_EQ(it->scale, e.scale);
        EXPECT_EQ(it->nullable, e.nullable);
        EXPECT_EQ(it->hasDefault, e.hasDefault);
        EXPECT_EQ(it->primaryKey, e.primaryKey);
        EXPECT_EQ(it->generated, e.generated);
    }
    // Ten is the number of columns in tStoreItem's CREATE TABLE.
    EXPECT_EQ(resolver->columnSchema(QStringLiteral("tStoreItem")).size(), 10);
    // For an unknown table the resolver returns an empty list, while the store turns the same
    // lookup into ConfigurationError.
    EXPECT_TRUE(resolver->columnSchema(QStringLiteral("NoSuchTable")).isEmpty());
    EXPECT_THROW(store->columnSchema(QStringLiteral("NoSuchTable")), ConfigurationError);

    // The key name matches in any case. Serial means a decimal primary key of this database while
    // the trigger is on. The typed text key, the other database's key and a non-key column all
    // answer false, and so does ItemSN once the trigger is switched off.
    EXPECT_TRUE(store->keyIsSerial(QStringLiteral("tStoreItem"), QStringLiteral("itemsn")));
    EXPECT_FALSE(store->keyIsSerial(QStringLiteral("tStoreUnit"), QStringLiteral("UnitCode")));
    EXPECT_FALSE(store->keyIsSerial(QStringLiteral("tStoreGroup"), QStringLiteral("GroupSN")));
    EXPECT_FALSE(store->keyIsSerial(QStringLiteral("tStoreItem"), QStringLiteral("Code")));
    conn->setCreateSetSNTrigger(false);
    EXPECT_FALSE(store->keyIsSerial(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN")));
}

// ---------------------------------------------------------------------------- checks

struct CheckCase {
    // A case label, shown by SCOPED_TRACE when the case fails.
    const char *what;
    const char *column;
    QVariant value;
    // Empty means the value must pass. Otherwise it is the one problem the check must report.
    std::optional<ValueProblem::Kind> problem;
    DbType convertedType;   // of the converted value; Null: NULL
    // Empty means the text is not compared directly (see the branch at the end of the loop).
    const char *converted;  // its text
};

TEST_F(RowStoreTest, ValuesAreCheckedAndConvertedPerColumnType)
{
    using K = ValueProblem::Kind;
    // Twenty letters exactly fill Dsc's nvarchar(20). Length is therefore counted in characters,
    // not in the 40 bytes their UTF-8 form takes.
    const QString persian20 = QString(20, QChar(0x0643));  // Kaf
    // Integer-family columns (int, tinyint, bit) convert to Int64. Outer blanks are trimmed but
    // inner ones are refused. Price is decimal(10,2), which leaves 8 whole digits, so 12345678.9
    // passes and 123456789 fails. Extra fraction digits are refused, never rounded. Empty or blank
    // text in a nullable column becomes NULL, but a NOT NULL column refuses it even with a
    // default.
    const CheckCase cases[] = {
        {"latin digits", "Qty", q("12"), {}, DbType::Int64, "12"},
        {"persian digits", "Qty", q("۱۲۳"), {}, DbType::Int64, "123"},
        {"arabic-indic digits and minus", "Qty", q("-٤٥"), {}, DbType::Int64, "-45"},
        {"blanks around", "Qty", q("  7 \t"), {}, DbType::Int64, "7"},
        {"a whole number with zero fraction", "Qty", q("8.000"), {}, DbType::Int64, "8"},
        {"letters", "Qty", q("12a"), K::NotANumber, DbType::Null, ""},
        {"blank inside", "Qty", q("1 2"), K::NotANumber, DbType::Null, ""},
        {"a lone minus", "Qty", q("-"), K::NotANumber, DbType::Null, ""},
        {"fraction in an int", "Qty", q("1.5"), K::TooManyDigits, DbType::Null, ""},
        {"int overflow", "Qty", q("2147483648"), K::TooManyDigits, DbType::Null, ""},
        {"int lower bound", "Qty", q("-2147483648"), {}, DbType::Int64, "-2147483648"},
        {"beyond 64 bits", "Qty", q("99999999999999999999999"), K::TooManyDigits, DbType::Null, ""},
        {"tinyint over", "Small", q("256"), K::TooManyDigits, DbType::Null, ""},
        {"tinyint negative", "Small", q("-1"), K::TooManyDigits, DbType::Null, ""},
        {"tinyint top", "Small", q("255"), {}, DbType::Int64, "255"},
        {"an integer value", "Qty", QVariant(qint64(5)), {}, DbType::Int64, "5"},
        {"zero", "Qty", QVariant(qint64(0)), {}, DbType::Int64, "0"},
        {"zero typed with leading zeros", "Qty", q("00"), {}, DbType::Int64, "0"},
        {"zero in a decimal", "Price", q("0"), {}, DbType::Decimal, "0"},
        {"decimal within scale", "Price", q("12.50"), {}, DbType::Decimal, "12.5"},
        {"persian decimal separator", "Price", q("۱۲٫۵"), {}, DbType::Decimal, "12.5"},
        {"decimal point first", "Price", q(".75"), {}, DbType::Decimal, "0.75"},
        {"more fraction than scale is refused, not rounded", "Price", q("12.345"), K::TooManyDigits, DbType::Null, ""},
        {"whole digits at precision", "Price", q("12345678.9"), {}, DbType::Decimal, "12345678.9"},
        {"whole digits beyond precision", "Price", q("123456789"), K::TooManyDigits, DbType::Null, ""},
        {"two points", "Price", q("1.2.3"), K::NotANumber, DbType::Null, ""},
        {"decimal value beyond scale", "Price", decv("12.345"), K::TooManyDigits, DbType::Null, ""},
        {"double value", "Price", QVariant(2.5), {}, DbType::Decimal, "2.5"},
        {"empty text is NULL", "Price", q(""), {}, DbType::Null, ""},
        {"blank text in a number is NULL", "Qty", q("   "), {}, DbType::Null, ""},
        {"float", "Rate", q("1.25"), {}, DbType::Double, "1.25"},
        {"bit one", "IsActive", q("1"), {}, DbType::Int64, "1"},
        {"bit zero", "IsActive", q("0"), {}, DbType::Int64, "0"},
        {"bit from bool", "IsActive", QVariant(true), {}, DbType::Int64, "1"},
        {"bit from text", "IsActive", q("x"), K::NotANumber, DbType::Null, ""},
        {"text as typed", "Dsc", q(" a b "), {}, DbType::Text, " a b "},
        {"persian letters at the length", "Dsc", persian20, {}, DbType::Text, ""},
        {"persian letters over the length", "Dsc", QString(persian20 + QChar(0x064A)), K::TooLong, DbType::Null, ""},
        {"unlimited text", "Note", QString(5000, u'x'), {}, DbType::Text, ""},
        {"a number into text", "Dsc", decv("38.101"), {}, DbType::Text, "38.101"},
        {"empty text into nullable text is NULL", "Dsc", q(""), {}, DbType::Null, ""},
        {"NULL written into NOT NULL", "Code", QVariant(), K::Required, DbType::Null, ""},
        {"empty text written into NOT NULL with a default", "Kind", q(""), K::Required, DbType::Null, ""},
    };
    // Each value is checked alone as an edited row (isNew false), so only the written column can
    // raise a problem. A refused case must give exactly one problem, on that column, with a
    // non-empty detail.
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.what);
        // An edited row: only the column written is checked for a value.
        const CheckedRow row = store->check(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"),
                                            {ColumnValue{q(c.column), c.value}}, false);
        ASSERT_EQ(row.values.size(), 1);
        EXPECT_EQ(row.values[0].column, q(c.column));
        if (c.problem) {
            ASSERT_EQ(row.problems.size(), 1);
            EXPECT_EQ(row.problems[0].kind, *c.problem);
            EXPECT_EQ(row.problems[0].column, q(c.column));
            EXPECT_FALSE(row.problems[0].detail.isEmpty());
            continue;
        }
        // On failure the first problem's detail is printed. QList::value gives an empty problem
        // when the list is empty, so this never reads out of range.
        EXPECT_TRUE(row.ok()) << row.problems.value(0).detail.toStdString();
        const QVariant &v = row.values[0].value;
        EXPECT_EQ(dbvalue::typeOf(v), c.convertedType);
        // Where no text is expected, text results must equal the input unchanged (the
        // 5000-character note, the 20 letters). Other types, such as a NULL result, are checked
        // only by type.
        if (*c.converted) {
            EXPECT_EQ(dbvalue::toText(v), q(c.converted));
        } else if (c.convertedType == DbType::Text) {
            EXPECT_EQ(v.toString(), c.value.toString());
        }
    }
}

// A date field's column takes the stored yymmdd of a real day or nothing; the flag, not the
// column's type, makes it a date (the same text is fine in a plain text column).
TEST_F(RowStoreTest, ADateColumnTakesOnlyAStoredShamsiDate)
{
    // The rows marked true must pass. Empty text and NULL count as no date and are allowed. All
    // other rows must fail, including text with separators, eight digits, a leading blank, Persian
    // digits, over-long text and an integer.
    const struct {
        QVariant value;
        bool date;
    } cases[] = {
        {q("030101"), true},       {q("991230"), true},          {q("031230"), true},  // 1403 is a leap year
        {q(""), true},             {QVariant(), true},
        {q("041230"), false},      {q("041301"), false},         {q("040100"), false},
        {q("1404/01/01"), false},  {q("14040101"), false},       {q(" 040101"), false},
        {q("abc"), false},         {q("'"), false},              {q("۰۴۰۱۰۱"), false},
        {q("a text far longer than the column"), false},         {qint64(40101), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(dbvalue::toText(c.value).toStdString());
        // The third ColumnValue member marks the value as a date. Dsc is plain text, so any
        // failure comes from the date rule.
        const CheckedRow row = store->check(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"),
                                            {ColumnValue{u"Dsc"_qs, c.value, true}}, false);
        if (c.date) {
            EXPECT_TRUE(row.ok()) << row.problems.value(0).detail.toStdString();
            continue;
        }
        // One problem, the date's, even where the text is also too long.
        ASSERT_EQ(row.problems.size(), 1);
        EXPECT_EQ(row.problems[0].kind, ValueProblem::Kind::NotADate);
        EXPECT_EQ(row.problems[0].column, u"Dsc"_qs);
    }
    // The same "abc" without the date flag is ordinary text and passes.
    EXPECT_TRUE(store->check(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"), {ColumnValue{u"Dsc"_qs, q("abc")}}, false).ok());

    // A store whose caller did not check refuses it too and sends nothing.
    const qint64 before = conn->statementCount();
    EXPECT_THROW(store->insert(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"),
                               {ColumnValue{u"Code"_qs, u"D"_qs}, ColumnValue{u"Dsc"_qs, u"1404/13/01"_qs, true}}),
                 RowCheckError);
    EXPECT_EQ(conn->statementCount(), before);
    EXPECT_EQ(count(QStringLiteral("tStoreItem")), 0);
}

TEST_F(RowStoreTest, RequiredColumnsOnInsertAndUpdate)
{
    // Asserts that every problem is Required and collects the columns in reported order, so a
    // wrong kind fails here even when the column list matches.
    const auto problemColumns = [](const CheckedRow &row) {
        QStringList columns;
        for (const ValueProblem &p : row.problems) {
            EXPECT_EQ(p.kind, ValueProblem::Kind::Required);
            columns.append(p.column);
        }
        return columns;
    };
    const QString table = QStringLiteral("tStoreItem");
    const QString key = QStringLiteral("ItemSN");
    // New: Code has no default; the serial key, IsActive and Kind are filled by the server.
    EXPECT_EQ(problemColumns(store->check(table, key, {ColumnValue{u"Dsc"_qs, u"x"_qs}}, true)), QStringList{u"Code"_qs});
    // "code" is matched in any case but reported as the table spells it, "Code". Empty IsActive on
    // a new row is not reported, because NULL there lets the default fill it.
    EXPECT_EQ(problemColumns(store->check(table, key, {ColumnValue{u"code"_qs, u""_qs}, ColumnValue{u"IsActive"_qs, u""_qs}}, true)),
              QStringList{u"Code"_qs});
    // Edited: columns not written are not asked for.
    EXPECT_TRUE(store->check(table, key, {ColumnValue{u"Dsc"_qs, u"x"_qs}}, false).ok());
    // Through an insert procedure nothing is required: it may fill columns itself.
    EXPECT_TRUE(store->check(table, key, {ColumnValue{u"Code"_qs, QVariant()}}, true, true).ok());
    // Through an update procedure a written column the user emptied is: the row held a value.
    EXPECT_EQ(problemColumns(store->check(table, key, {ColumnValue{u"Code"_qs, u""_qs}}, false, true)), QStringList{u"Code"_qs});
    EXPECT_TRUE(store->check(table, key, {ColumnValue{u"Dsc"_qs, u"x"_qs}}, false, true).ok());
    // Without the key trigger the key must be given.
    conn->setCreateSetSNTrigger(false);
    // With the trigger off, ItemSN cannot be left to the server, so a new row without it reports
    // the key itself.
    EXPECT_EQ(problemColumns(store->check(table, key, {ColumnValue{u"Code"_qs, u"A"_qs}}, true)), QStringList{u"ItemSN"_qs});
    // A column the table lacks is the screen's configuration at fault.
    EXPECT_THROW(store->check(table, key, {ColumnValue{u"NoSuchColumn"_qs, 1}}, true), ConfigurationError);
    // Dsc and DSC name the same column when case is ignored, so giving both is refused as a
    // duplicate.
    EXPECT_THROW(store->check(table, key, {ColumnValue{u"Dsc"_qs, 1}, ColumnValue{u"DSC"_qs, 2}}, true), ConfigurationError);
}

TEST(ValueProblemMessage, PersianTextsWithTheCaption)
{
    using K = ValueProblem::Kind;
    struct Case {
        K kind;
        int maxLength;
        const char *caption;
        const char *message;
    };
    const Case cases[] = {
        {K::NotANumber, 0, "مقدار كالا", "مقدار «مقدار كالا» بايد عدد باشد"},
        {K::TooManyDigits, 0, "قيمت", "مقدار «قيمت» بيش از حد مجاز رقم دارد"},
        {K::TooLong, 20, "شرح", "طول «شرح» بيش از 20 حرف است"},
        {K::Required, 0, "كد", "مقدار «كد» وارد نشده است"},
        {K::Required, 0, "", "مقدار «Code» وارد نشده است"},  // no caption: the column's name
        {K::NotADate, 0, "تاريخ ضريب", "تاريخ وارد شده در «تاريخ ضريب» صحيح نيست"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The caption goes inside «». TooLong also quotes the length from the fourth member (20
        // here). An empty caption falls back to the column given first, "Code".
        EXPECT_EQ(valueProblemMessage(ValueProblem{u"Code"_qs, c.kind, {}, c.maxLength}, q(c.caption)), q(c.message));
    }
}

// ---------------------------------------------------------------------------- own statements

TEST_F(RowStoreTest, InsertWithTheKeyTriggerReturnsTheStoredSerial)
{
    const QString table = QStringLiteral("tStoreItem");
    // A given key with a zero whole part, such as 0.101, is left for the trigger to number.
    // Persian "۵" is stored as 5, and empty IsActive is sent as NULL so the column's default of 1
    // fills it.
    const QVariant first = store->insert(table, QStringLiteral("ItemSN"),
                                         {ColumnValue{u"ItemSN"_qs, decv("0.101")}, ColumnValue{u"Code"_qs, u"A1"_qs},
                                          ColumnValue{u"Dsc"_qs, u"پيچ"_qs}, ColumnValue{u"Qty"_qs, u"۵"_qs},
                                          ColumnValue{u"Price"_qs, u"12.5"_qs}, ColumnValue{u"IsActive"_qs, u""_qs}});
    // The key not given asks for the next serial as 0 does.
    const QVariant second = store->insert(table, QStringLiteral("itemsn"), {ColumnValue{u"Code"_qs, u"A2"_qs}});
    // The keys returned are the serials the trigger assigned, not the placeholder 0.101 that was
    // passed.
    EXPECT_EQ(dbvalue::toDecimal(first), dec("1.101"));
    EXPECT_EQ(dbvalue::toDecimal(second), dec("2.101"));
    EXPECT_EQ(dbvalue::typeOf(first), DbType::Decimal);
    // Converted values stored; NULL for a column with a default lets the default fill it.
    EXPECT_EQ(item(first), (QStringList{u"A1"_qs, u"پيچ"_qs, u"5"_qs, u"12.5"_qs, u"1"_qs, u"0"_qs}));
    EXPECT_EQ(item(second), (QStringList{u"A2"_qs, u"NULL"_qs, u"NULL"_qs, u"NULL"_qs, u"1"_qs, u"0"_qs}));

    // lastCommand describes the last successful store. Its statement names only the columns given,
    // with the key column added last, and its parameters match the ? marks one for one.
    const StoreCommand &command = store->lastCommand();
    EXPECT_EQ(command.kind, StoreKind::Insert);
    EXPECT_TRUE(command.procedure.isEmpty());
    EXPECT_EQ(command.statement, u"INSERT INTO [tStoreItem] ([Code], [ItemSN]) VALUES (?, ?)");
    EXPECT_EQ(command.parameters.size(), 2);
    // The store's own transaction was closed after the insert.
    EXPECT_EQ(transactionCount(), 0);
}

// The key read back is the stored one also when the new row takes the serial after a deleted
// latest key (a schema table: its deleted keys are kept).
TEST_F(RowStoreTest, TheKeyReadBackAfterTheLatestRowWasDeletedIsTheNewRowsOwn)
{
    // aLogs comes from the data folder's schema, not from SetUp. Its deleted keys are kept, so a
    // freed serial is not reused.
    const QString table = QStringLiteral("aLogs");
    auto insert = [&](const char *object) {
        return dbvalue::toText(store->insert(table, QStringLiteral("LogSN"),
                                             {ColumnValue{u"LogSN"_qs, decv("0")}, ColumnValue{u"TableName"_qs, q(object)}}));
    };
    EXPECT_EQ(insert("first"), u"1.101");
    EXPECT_EQ(insert("second"), u"2.101");
    // After 2.101 is removed, the next serial is 3.101. Reading back 2.101, or any other row's
    // key, would fail the TableName check below.
    store->remove(table, QStringLiteral("LogSN"), decv("2.101"));
    EXPECT_EQ(insert("third"), u"3.101");
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT TableName FROM aLogs WHERE LogSN = 3.101")).toString(), u"third");
    // Two rows remain: "first" and "third".
    EXPECT_EQ(count(QStringLiteral("aLogs")), 2);
}

TEST_F(RowStoreTest, InsertReturnsKeysNotAssignedByTheTrigger)
{
    // A typed key comes back as given.
    EXPECT_EQ(store->insert(QStringLiteral("tStoreUnit"), QStringLiteral("UnitCode"),
                            {ColumnValue{u"UnitCode"_qs, u"KG"_qs}, ColumnValue{u"Dsc"_qs, u"كيلو"_qs}}),
              QVariant(u"KG"_qs));
    // An identity key is left to the server and read back.
    const QVariant log1 = store->insert(QStringLiteral("tStoreLog"), QStringLiteral("LogID"), {ColumnValue{u"Msg"_qs, u"a"_qs}});
    // The 99 given for LogID does not become the key: the row still gets the next identity, 2, and
    // its Msg is found under it.
    const QVariant log2 = store->insert(QStringLiteral("tStoreLog"), QStringLiteral("LogID"),
                                        {ColumnValue{u"LogID"_qs, 99}, ColumnValue{u"Msg"_qs, u"b"_qs}});
    EXPECT_EQ(log1.toLongLong(), 1);
    EXPECT_EQ(log2.toLongLong(), 2);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT Msg FROM tStoreLog WHERE LogID = ?"), {log2}).toString(), u"b");
    // Another database: its trigger does not number a placeholder there, and refuses it rather
    // than store it as the key; a typed key goes in as given; a whole key is never a serial
    // request.
    try {
        // Here the trigger does not reach, so the placeholder 0.101 is refused with a DbError
        // rather than stored as a real key.
        store->insert(QStringLiteral("tStoreGroup"), QStringLiteral("GroupSN"), {ColumnValue{u"GroupSN"_qs, u"0.101"_qs}});
        ADD_FAILURE() << "the placeholder stored as the key";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("كليد جدول TorveloSecurity..tStoreGroup نادرست است")))
            << e.message().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("TorveloSecurity..tStoreGroup")), 0);
    // A typed key with a whole part goes in unchanged and is returned as given.
    EXPECT_EQ(dbvalue::toDecimal(store->insert(QStringLiteral("tStoreGroup"), QStringLiteral("GroupSN"),
                                               {ColumnValue{u"GroupSN"_qs, u"7.101"_qs}})),
              dec("7.101"));
    // 40.101 has a whole part, so even with the trigger on it is not a serial request and is
    // stored as given.
    EXPECT_EQ(dbvalue::toDecimal(store->insert(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"),
                                               {ColumnValue{u"ItemSN"_qs, decv("40.101")}, ColumnValue{u"Code"_qs, u"B"_qs}})),
              dec("40.101"));
    EXPECT_EQ(count(QStringLiteral("TorveloSecurity..tStoreGroup")), 1);
}

TEST_F(RowStoreTest, UpdateAndDeleteByKey)
{
    const QString table = QStringLiteral("tStoreItem");
    const QString keyColumn = QStringLiteral("ItemSN");
    // Qty is given as an integer rather than text and is stored as 1.
    const QVariant key = store->insert(table, keyColumn, {ColumnValue{u"Code"_qs, u"A"_qs}, ColumnValue{u"Qty"_qs, 1}});
    const QVariant other = store->insert(table, keyColumn, {ColumnValue{u"Code"_qs, u"B"_qs}, ColumnValue{u"Qty"_qs, 2}});

    // The key in the values is not written: the row is found by `key`.
    store->update(table, keyColumn, dbvalue::toText(key),
                  {ColumnValue{u"ItemSN"_qs, decv("9.101")}, ColumnValue{u"Dsc"_qs, u"جديد"_qs},
                   ColumnValue{u"Qty"_qs, u"۴۲"_qs}, ColumnValue{u"Price"_qs, u""_qs}});
    EXPECT_EQ(item(key), (QStringList{u"A"_qs, u"جديد"_qs, u"42"_qs, u"NULL"_qs, u"1"_qs, u"0"_qs}));
    // The other row is untouched, showing the WHERE clause matched only the given key.
    EXPECT_EQ(item(other), (QStringList{u"B"_qs, u"NULL"_qs, u"2"_qs, u"NULL"_qs, u"1"_qs, u"0"_qs}));
    EXPECT_EQ(store->lastCommand().kind, StoreKind::Update);
    // The SET list keeps the given order without the key column. The key is bound last, giving
    // four parameters.
    EXPECT_EQ(store->lastCommand().statement, u"UPDATE [tStoreItem] SET [Dsc] = ?, [Qty] = ?, [Price] = ? WHERE [ItemSN] = ?");
    EXPECT_EQ(store->lastCommand().parameters.size(), 4);

    // The delete statement binds only the key, so just this row goes.
    store->remove(table, keyColumn, key);
    EXPECT_TRUE(item(key).isEmpty());
    EXPECT_FALSE(item(other).isEmpty());
    EXPECT_EQ(store->lastCommand().kind, StoreKind::Delete);
    EXPECT_EQ(store->lastCommand().statement, u"DELETE FROM [tStoreItem] WHERE [ItemSN] = ?");

    // The row is gone: another user's delete, as the view meets it.
    try {
        // No row matches the key, so update throws RowMissingError carrying its fixed Persian
        // message instead of silently changing nothing.
        store->update(table, keyColumn, key, {ColumnValue{u"Dsc"_qs, u"x"_qs}});
        ADD_FAILURE() << "updated a vanished row";
    } catch (const RowMissingError &e) {
        EXPECT_EQ(e.message(), u"ركورد جاري توسط كاربر ديگري حذف شده است");
    }
    // After a failed store, lastCommand reports None instead of keeping the earlier successful
    // one.
    EXPECT_EQ(store->lastCommand().kind, StoreKind::None);
    EXPECT_THROW(store->remove(table, keyColumn, key), RowMissingError);
    EXPECT_EQ(transactionCount(), 0);
    // Only the row under `other` is left.
    EXPECT_EQ(count(table), 1);

    // An empty key column, or a key column the table does not have, is a configuration fault found
    // before anything is sent.
    EXPECT_THROW(store->update(table, QString(), other, {ColumnValue{u"Dsc"_qs, u"x"_qs}}), ConfigurationError);
    EXPECT_THROW(store->remove(table, QStringLiteral("NoKey"), other), ConfigurationError);
}

TEST_F(RowStoreTest, FailuresStoreNothingAndCarryTheReason)
{
    const QString table = QStringLiteral("tStoreItem");
    const QString keyColumn = QStringLiteral("ItemSN");
    const QVariant key = store->insert(table, keyColumn, {ColumnValue{u"Code"_qs, u"A"_qs}});
    store->insert(table, keyColumn, {ColumnValue{u"Code"_qs, u"B"_qs}});

    // The server refuses: its own message (the field and the value another row holds) reaches
    // the caller, the transaction is gone.
    const auto refused = [&](auto &&work) {
        try {
            work();
        } catch (const RowCheckError &) {
            throw;
        } catch (const DbError &e) {
            return e.message();
        }
        return QString();
    };
    // The server's message names table.column in «» and wraps the value between U+2068 and U+2069.
    // Those Unicode isolate marks keep a Latin value in its own direction inside the right-to-left
    // sentence.
    EXPECT_TRUE(refused([&] { store->insert(table, keyColumn, {ColumnValue{u"Code"_qs, u"A"_qs}}); })
                    .startsWith(QStringLiteral("«tStoreItem.Code» \u2068A\u2069 براي ركورد ديگري ثبت شده است")));
    EXPECT_TRUE(refused([&] { store->update(table, keyColumn, key, {ColumnValue{u"Code"_qs, u"B"_qs}}); })
                    .startsWith(QStringLiteral("«tStoreItem.Code» \u2068B\u2069 براي ركورد ديگري ثبت شده است")));
    // The refused insert and update each left no transaction open, and row A still holds its own
    // Code.
    EXPECT_EQ(transactionCount(), 0);
    EXPECT_EQ(count(table), 2);
    EXPECT_EQ(item(key).value(0), u"A");
    // The connection keeps the latest server message, here the one from the refused update.
    EXPECT_EQ(conn->lastError().contains(QStringLiteral("«tStoreItem.Code» \u2068B\u2069")), true);

    // Values the check refuses never reach the server, also when the caller did not check.
    const qint64 before = conn->statementCount();
    try {
        // Eleven characters exceed Code's nvarchar(10), and "x" is not a number for Qty. Both are
        // gathered before anything is thrown.
        store->insert(table, keyColumn, {ColumnValue{u"Code"_qs, QString(11, u'x')}, ColumnValue{u"Qty"_qs, u"x"_qs}});
        ADD_FAILURE() << "stored refused values";
    } catch (const RowCheckError &e) {
        ASSERT_EQ(e.problems().size(), 2);
        EXPECT_EQ(e.problems()[0].kind, ValueProblem::Kind::TooLong);
        // The message joins each problem's text, in column order, one per line.
        EXPECT_EQ(e.message(), u"طول «Code» بيش از 10 حرف است\nمقدار «Qty» بايد عدد باشد");
    }
    // 1.234 has three fraction digits against Price's scale of 2, so the update is refused before
    // any statement is sent.
    EXPECT_THROW(store->update(table, keyColumn, key, {ColumnValue{u"Price"_qs, u"1.234"_qs}}), RowCheckError);
    EXPECT_EQ(conn->statementCount(), before);
    EXPECT_EQ(store->lastCommand().kind, StoreKind::None);

    // A store inside the caller's transaction leaves the caller's count as it was.
    conn->BeginTrans();
    // Inside the caller's transaction the store leaves it open. Rolling it back then undoes the
    // Dsc written here, which reads as NULL again.
    store->update(table, keyColumn, key, {ColumnValue{u"Dsc"_qs, u"in"_qs}});
    EXPECT_EQ(transactionCount(), 1);
    conn->RollbackTrans();
    EXPECT_EQ(item(key).value(1), u"NULL");
}

// ---------------------------------------------------------------------------- procedures

using Calls = std::shared_ptr<QList<QVector<QVariant>>>;

// Registers a procedure that records the values it received and then runs `body`.
QString registerRecording(const QString &name, QVector<server::ProcParam> params, Calls calls,
                          std::function<int(server::ProcContext &)> body)
{
    // The procedure records every argument before running its body, so the list also records
    // arguments of a body that later throws.
    server::registerProcedure(server::Procedure{
        name, QStringLiteral("Vemak"), std::move(params), [calls, body](server::ProcContext &c) {
            QVector<QVariant> received;
            // Every declared parameter is read, OUT-only ones included, so the test sees what the
            // store sent for each.
            for (int i = 0; i < c.procedure().params.size(); ++i)
                received.append(c.arg(i));
            calls->append(received);
            return body(c);
        }});
    return name;
}

// Parameters are input-only unless a direction is given.
server::ProcParam param(const char *name, DbType type, ParamDirection direction = ParamDirection::In)
{
    return server::ProcParam{q(name), type, direction};
}

TEST_F(RowStoreTest, InsertProcedureGetsColumnsByNameAndGivesTheKeyBack)
{
    auto calls = std::make_shared<QList<QVector<QVariant>>>();
    // The key comes back in the OUTPUT parameter named like it (another letter case).
    const QString byOutput = registerRecording(
        uniqueName("ins_out"),
        {param("@ITEMSN", DbType::Decimal, ParamDirection::InOut), param("@code", DbType::Text),
         param("@Extra", DbType::Int32), param("@Dsc", DbType::Text), param("@Note", DbType::Text, ParamDirection::Out)},
        calls, [](server::ProcContext &c) {
            // The body ignores the key it was given and stores its own 77.101. It writes that key
            // to @ITEMSN and a text value to @Note, and only the key's output must be returned.
            c.exec(QStringLiteral("INSERT INTO tStoreItem (ItemSN, Code, Dsc) VALUES (77.101, ?, ?)"), {c.arg(1), c.arg(3)});
            c.setOut(0, dbvalue::fromDecimal(dec("77.101")));
            c.setOut(4, QStringLiteral("ignored"));
            // A non-zero return code must not be treated as a failure.
            return 5;  // a return code is no error
        });
    const QVariant key = store->insert(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"),
                                       {ColumnValue{u"ItemSN"_qs, decv("0.101")}, ColumnValue{u"Code"_qs, u"P1"_qs},
                                        ColumnValue{u"Dsc"_qs, u"با رويه"_qs}, ColumnValue{u"Qty"_qs, 3}},
                                       byOutput);
    // The key returned is the output of @ITEMSN, which matches ItemSN when case is ignored.
    EXPECT_EQ(dbvalue::toDecimal(key), dec("77.101"));
    EXPECT_EQ(item(key).value(1), u"با رويه");
    ASSERT_EQ(calls->size(), 1);
    const QVector<QVariant> &in = calls->first();
    EXPECT_EQ(dbvalue::toDecimal(in[0]), dec("0.101"));  // the key as given
    EXPECT_EQ(in[1].toString(), u"P1");
    EXPECT_TRUE(dbvalue::isNull(in[2]));  // no such column: NULL
    EXPECT_EQ(in[3].toString(), u"با رويه");
    EXPECT_TRUE(dbvalue::isNull(in[4]));  // OUT only: nothing in, although Note is a column
    const StoreCommand &command = store->lastCommand();
    EXPECT_EQ(command.kind, StoreKind::Insert);
    EXPECT_EQ(command.procedure, byOutput);
    // Every procedure parameter appears in its declared order, named and marked OUTPUT when it is
    // Out or InOut. Values are therefore matched to parameters by name, not by position.
    EXPECT_EQ(command.statement, QStringLiteral("EXEC %1 @ITEMSN = ? OUTPUT, @code = ?, @Extra = ?, @Dsc = ?, @Note = ? OUTPUT")
                                     .arg(byOutput));
    EXPECT_EQ(command.parameters.size(), 5);

    // Without an output of the key's name: the first column of the first result row.
    const QString byRow = registerRecording(uniqueName("ins_row"), {param("@Code", DbType::Text)}, calls,
                                            [](server::ProcContext &c) {
                                                // Key 0 lets the trigger number the row, which
                                                // becomes 78.101, the next after 77.101. The SELECT
                                                // then returns that key as the first column of the
                                                // first row.
                                                c.exec(QStringLiteral("INSERT INTO tStoreItem (ItemSN, Code) VALUES (0, ?)"), {c.arg(0)});
                                                c.addResult(c.query(QStringLiteral("SELECT MAX(ItemSN) AS NewSN FROM tStoreItem")));
                                                return 0;
                                            });
    EXPECT_EQ(dbvalue::toDecimal(store->insert(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"),
                                               {ColumnValue{u"Code"_qs, u"P2"_qs}}, byRow)),
              dec("78.101"));
    // Neither: the key as given.
    const QString silent = registerRecording(uniqueName("ins_silent"), {param("@UnitCode", DbType::Text)}, calls,
                                             [](server::ProcContext &c) {
                                                 // The procedure neither outputs nor selects the key,
                                                 // so the typed UnitCode "M" is returned as given.
                                                 c.exec(QStringLiteral("INSERT INTO tStoreUnit (UnitCode) VALUES (?)"), {c.arg(0)});
                                                 return 0;
                                             });
    EXPECT_EQ(store->insert(QStringLiteral("tStoreUnit"), QStringLiteral("UnitCode"), {ColumnValue{u"UnitCode"_qs, u"M"_qs}}, silent),
              QVariant(u"M"_qs));
    EXPECT_EQ(count(QStringLiteral("tStoreUnit")), 1);
}

TEST_F(RowStoreTest, UpdateAndDeleteProceduresGetTheirColumns)
{
    const QVariant key = store->insert(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"), {ColumnValue{u"Code"_qs, u"A"_qs}});
    auto calls = std::make_shared<QList<QVector<QVariant>>>();
    const QVector<server::ProcParam> params{param("@ItemSN", DbType::Decimal), param("@Code", DbType::Text),
                                            param("@Qty", DbType::Int32)};
    // Both procedures share the same three parameters. Update's return code of -1 must not count
    // as a failure either.
    const QString update = registerRecording(uniqueName("upd"), params, calls, [](server::ProcContext &c) {
        c.exec(QStringLiteral("UPDATE tStoreItem SET Qty = ? WHERE ItemSN = ?"), {c.arg(2), c.arg(0)});
        return -1;
    });
    const QString remove = registerRecording(uniqueName("del"), params, calls, [](server::ProcContext &c) {
        c.exec(QStringLiteral("DELETE FROM tStoreItem WHERE ItemSN = ?"), {c.arg(0)});
        return 0;
    });
    // Every stored column, the key from `key` (not the values); Dsc has no parameter.
    store->update(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"), key,
                  {ColumnValue{u"Code"_qs, u"A"_qs}, ColumnValue{u"Qty"_qs, u"۹"_qs}, ColumnValue{u"Dsc"_qs, u"x"_qs}}, update);
    EXPECT_EQ(item(key).value(2), u"9");
    EXPECT_EQ(item(key).value(1), u"NULL");
    ASSERT_EQ(calls->size(), 1);
    EXPECT_EQ(dbvalue::toDecimal((*calls)[0][0]), dec("1.101"));
    EXPECT_EQ((*calls)[0][1].toString(), u"A");
    EXPECT_EQ((*calls)[0][2].toLongLong(), 9);
    EXPECT_EQ(store->lastCommand().kind, StoreKind::Update);
    EXPECT_EQ(store->lastCommand().procedure, update);

    // Delete: only the key.
    store->remove(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"), key, remove);
    ASSERT_EQ(calls->size(), 2);
    EXPECT_EQ(dbvalue::toDecimal((*calls)[1][0]), dec("1.101"));
    EXPECT_TRUE(dbvalue::isNull((*calls)[1][1]));
    EXPECT_TRUE(dbvalue::isNull((*calls)[1][2]));
    EXPECT_TRUE(item(key).isEmpty());
    EXPECT_EQ(store->lastCommand().kind, StoreKind::Delete);
}

TEST_F(RowStoreTest, FailingOrUnknownProcedureStoresNothing)
{
    const QVariant key = store->insert(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"), {ColumnValue{u"Code"_qs, u"A"_qs}});
    auto calls = std::make_shared<QList<QVector<QVariant>>>();
    // Writes, then fails half-way; the caller's transaction must take the written row with it.
    const QString failing = registerRecording(uniqueName("fail"), {param("@Code", DbType::Text)}, calls,
                                              [](server::ProcContext &c) -> int {
                                                  c.exec(QStringLiteral("INSERT INTO tStoreItem (ItemSN, Code) VALUES (0, ?)"), {c.arg(0)});
                                                  c.exec(QStringLiteral("UPDATE tStoreItem SET Dsc = 'half' WHERE Code = 'A'"));
                                                  throw DbError(QStringLiteral("موجودي كافي نيست"));
                                              });
    try {
        // The inserted row and the update of row A happen before the throw. The store's
        // transaction rolls back both, so the count stays 1 and A's Dsc stays NULL.
        store->insert(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"), {ColumnValue{u"Code"_qs, u"F"_qs}}, failing);
        ADD_FAILURE() << "the failing procedure stored";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), u"موجودي كافي نيست");
    }
    EXPECT_EQ(calls->size(), 1);
    EXPECT_EQ(count(QStringLiteral("tStoreItem")), 1);
    EXPECT_EQ(item(key).value(1), u"NULL");
    EXPECT_EQ(transactionCount(), 0);
    EXPECT_EQ(store->lastCommand().kind, StoreKind::None);

    // This name is never registered. Insert, update and remove must each fail with a DbError that
    // names it, and leave the row count and transaction count unchanged.
    const QString unknown = uniqueName("missing");
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        try {
            if (kind == 0)
                store->insert(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"), {ColumnValue{u"Code"_qs, u"U"_qs}}, unknown);
            else if (kind == 1)
                store->update(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"), key, {ColumnValue{u"Code"_qs, u"U"_qs}}, unknown);
            else
                store->remove(QStringLiteral("tStoreItem"), QStringLiteral("ItemSN"), key, unknown);
            ADD_FAILURE() << "an unknown procedure ran";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(unknown)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(count(QStringLiteral("tStoreItem")), 1);
    EXPECT_EQ(transactionCount(), 0);
}

}  // namespace
