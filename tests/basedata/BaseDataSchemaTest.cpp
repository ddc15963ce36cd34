// The base data's schema and demo rows on the embedded server: references refused with a
// Persian message that names what uses the row, the goods code's rules, the flags as their
// readers test them, the stand-in views of the procurement and master-data systems with only
// the columns their readers take, and demo rows that keep the screens' own rules.

#include "basedata/NormalizeText.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/LookupResolver.h"
#include "support/db/TestDataFolder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vemak;
using vemak::test::TestDataFolder;

namespace {

class BaseDataSchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        conn->setIdentifier(*Decimal::parse(QStringLiteral("0.101")));
        conn->setCreateSetSNTrigger(true);
    }
    // The message a refused statement gives; empty when it ran.
    QString refusal(const QString &sql, const QVariantList &params = {})
    {
        try {
            conn->Execute(sql, params);
        } catch (const DbError &e) {
            return e.message();
        }
        return {};
    }
    int count(const QString &sql, const QVariantList &params = {}) { return conn->scalar(sql, params).toInt(); }

    TestDataFolder folder;
    std::unique_ptr<datalib::Connection> conn;
};

TEST_F(BaseDataSchemaTest, AReferencedRowIsKeptAndTheMessageNamesWhatUsesIt)
{
    const struct {
        const char *what;
        QString sql;
        QString countSql;  // the rows that must stay
        QStringList named;
    } cases[] = {
        {"a unit of measure of goods", QStringLiteral("DELETE FROM aVahedeSanjesh WHERE VahedeSanjeshSN = 2.101"),
         QStringLiteral("SELECT COUNT(*) FROM aVahedeSanjesh"), {QStringLiteral("«كالا»")}},
        {"a goods item assigned to warehouses", QStringLiteral("DELETE FROM aKala WHERE KalaSN = 1.101"),
         QStringLiteral("SELECT COUNT(*) FROM aKala"),
         {QStringLiteral("«كالاهاي هر  وماک - نوع وماک»"), QStringLiteral("«ضريب اهميت کالا»"), QStringLiteral("«كالاهاي تداركاتي هر وماک»")}},
        {"a warehouse type", QStringLiteral("DELETE FROM aNoeVemak WHERE NoeVemakSN = 3.101"),
         QStringLiteral("SELECT COUNT(*) FROM aNoeVemak"),
         {QStringLiteral("«كالاهاي هر  وماک - نوع وماک»"), QStringLiteral("«تراكنشهاي هر وماک - نوع وماک»"),
          QStringLiteral("«طرف حساب هر وماک - نوع وماک»")}},
        {"a transaction type", QStringLiteral("DELETE FROM aTarakonesh WHERE TarakoneshID = 105"),
         QStringLiteral("SELECT COUNT(*) FROM aTarakonesh"), {QStringLiteral("«تراكنشهاي هر وماک - نوع وماک»")}},
        {"a counterparty's key changed", QStringLiteral("UPDATE aTarafeSanad SET TarafeSanadSN = 99.101 WHERE TarafeSanadSN = 1.101"),
         QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad WHERE TarafeSanadSN = 1.101"), {QStringLiteral("«وماک»")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = count(c.countSql);
        const QString message = refusal(c.sql);
        EXPECT_TRUE(message.startsWith(QStringLiteral("اين ركورد در "))) << message.toStdString();
        // Each window once, by the name a clerk knows.
        for (const QString &name : c.named)
            EXPECT_EQ(message.section(QStringLiteral("؛"), 0, 0).count(name), 1) << message.toStdString();
        EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << message.toStdString();
        EXPECT_EQ(count(c.countSql), before);
    }
}

TEST_F(BaseDataSchemaTest, ARowNamingAMissingRowIsRefusedInPersian)
{
    const QString message = refusal(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID) VALUES (0.101, '99999', N'آزمايشي', 3.101, 77.101)"));
    EXPECT_EQ(message, QStringLiteral("مقدار انتخاب شده در «aGorooheKala (GorooheKalaID)» وجود ندارد"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE KalaCode = '99999'")), 0);
}

TEST_F(BaseDataSchemaTest, TheMessageLeavesAnOpenTransactionAsItWas)
{
    conn->BeginTrans();
    conn->Execute(QStringLiteral("UPDATE aKala SET Dsc = N'تغيير' WHERE KalaSN = 1.101"));
    EXPECT_FALSE(refusal(QStringLiteral("DELETE FROM aGorooheKala WHERE GorooheKalaSN = 1.101")).isEmpty());
    // Still inside the transaction, with its own change and the keys enforced at once.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 1.101")).toString(), QStringLiteral("تغيير"));
    EXPECT_FALSE(refusal(QStringLiteral("DELETE FROM aNoeKala WHERE NoeKalaSN = 1.101")).isEmpty());
    conn->RollbackTrans();
    EXPECT_NE(conn->scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 1.101")).toString(), QStringLiteral("تغيير"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aGorooheKala")), 8);
}

TEST_F(BaseDataSchemaTest, TheGoodsCodeIsANonEmptyTextOfDigitsThatNamesOneGoodsItem)
{
    const struct {
        const char *what;
        QVariant code;
        QString message;  // empty: stored
    } cases[] = {
        {"digits", QStringLiteral("5550001"), QString()},
        {"letters", QStringLiteral("55A1"), QStringLiteral("كد كالا بايد فقط از رقم تشكيل شود")},
        {"a blank", QStringLiteral("55 1"), QStringLiteral("كد كالا بايد فقط از رقم تشكيل شود")},
        {"empty text", QStringLiteral(""), QStringLiteral("كد كالا بايد فقط از رقم تشكيل شود")},
        {"no code", QVariant(), QStringLiteral("كد كالا را وارد نماييد")},
        {"another goods item's code", QStringLiteral("100001"), QStringLiteral("اين كد كالا براي كالاي ديگري ثبت شده است")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM aKala"));
        const QString message = refusal(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID) VALUES (0.101, ?, N'آزمايشي', 3.101)"),
                                        {c.code});
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKala")), before + (c.message.isEmpty() ? 1 : 0));
    }
}

// Every table but the goods code's (which has its own words above) refuses a key or a
// unique value another row holds with one Persian message naming the field and the value.
TEST_F(BaseDataSchemaTest, ADuplicateKeyOrUniqueValueIsNamedAndNothingIsWritten)
{
    // The demo maps the goods 2.101 and 3.101.
    conn->Execute(QStringLiteral("INSERT INTO akalaConvert (kalaConvertSN, kalaID, goodID) VALUES (0.101, 1.101, 'C-1')"));
    const QString twoRows = QStringLiteral("INSERT INTO akalaConvert (kalaConvertSN, kalaID, goodID) VALUES (0.101, 4.101, 'C-3'), "
                                           "(0.101, 1.101, 'C-4')");
    const struct {
        const char *what;
        QString sql;
        QVariantList params;
        QString table;  // its rows must stay as they were
        QString message;
    } cases[] = {
        {"a typed key another goods item has",
         QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID) VALUES (1.101, '5550002', N'آزمايشي', 3.101)"),
         {}, QStringLiteral("aKala"), QStringLiteral("«aKala.KalaSN» \u20681.101\u2069 براي ركورد ديگري ثبت شده است و تكراري است")},
        {"a key typed as a bound value", QStringLiteral("INSERT INTO aVahedeSanjesh (VahedeSanjeshSN, Dsc) VALUES (?, N'واحد')"),
         {dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("2.101")))}, QStringLiteral("aVahedeSanjesh"),
         QStringLiteral("«aVahedeSanjesh.VahedeSanjeshSN» \u20682.101\u2069 براي ركورد ديگري ثبت شده است و تكراري است")},
        {"a second mapping of one goods item",
         QStringLiteral("INSERT INTO akalaConvert (kalaConvertSN, kalaID, goodID) VALUES (0.101, ?, 'C-9')"),
         {dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("2.101")))}, QStringLiteral("akalaConvert"),
         QStringLiteral("«akalaConvert.kalaID» \u20682.101\u2069 براي ركورد ديگري ثبت شده است و تكراري است")},
        {"a mapping changed to a goods item mapped already",
         QStringLiteral("UPDATE akalaConvert SET goodID = 'C-5', kalaID = 1.101 WHERE kalaID = 2.101"), {},
         QStringLiteral("akalaConvert"), QStringLiteral("«akalaConvert.kalaID» \u20681.101\u2069 براي ركورد ديگري ثبت شده است و تكراري است")},
        {"one of several rows, which is not told", twoRows, {}, QStringLiteral("akalaConvert"),
         QStringLiteral("«akalaConvert.kalaID» با اين مقدار براي ركورد ديگري ثبت شده است و تكراري است")},
        {"a pair of values a row holds",
         QStringLiteral("INSERT INTO Dededizer..tTKhadamatXKala (TKhadamatXKalaSN, TKhadamatID, KalaID) VALUES (0.101, 1.111, 1.101)"),
         {}, QStringLiteral("Dededizer..tTKhadamatXKala"),
         QStringLiteral("«tTKhadamatXKala.KalaID» \u20681.101\u2069 و «tTKhadamatXKala.TKhadamatID» \u20681.111\u2069 براي ركورد ديگري ثبت شده است و "
                        "تكراري است")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString rows = QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table);
        const int before = count(rows);
        EXPECT_EQ(refusal(c.sql, c.params), c.message);
        EXPECT_EQ(count(rows), before);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM akalaConvert WHERE goodID = 'TR-1002' AND kalaID = 2.101")), 1);
}

TEST_F(BaseDataSchemaTest, AMissingRequiredValueIsNamed)
{
    EXPECT_EQ(refusal(QStringLiteral("UPDATE aKala SET IsActive = NULL WHERE KalaSN = 1.101")),
              QStringLiteral("مقدار يكي از ستونهاي لازم «كالا» وارد نشده است"));
    EXPECT_EQ(refusal(QStringLiteral("UPDATE aKala SET KalaCode = NULL WHERE KalaSN = 1.101")),
              QStringLiteral("كد كالا را وارد نماييد"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE KalaSN = 1.101 AND IsActive = 1 AND KalaCode = '100001'")), 1);
}

TEST_F(BaseDataSchemaTest, FlagsAreStoredAsTheirReadersTestThem)
{
    // A warehouse type that keeps its documents to the assigned goods is -1, never 1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aNoeVemak WHERE KalaCheck = -1")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aNoeVemak WHERE KalaCheck NOT IN (-1, 0)")), 0);
    // Active and export counterparties are 1, as the document and permit lists ask.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad WHERE IsProjeh = 1 AND IsForExport = 1")), 1);
    // The old steel supplier and the contractor who no longer works for the factory.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad WHERE IsProjeh = 0")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad WHERE IsProjeh NOT IN (0, 1) OR IsForExport NOT IN (0, 1)")), 0);
    // A counterparty added without its flags is active and not for export.
    conn->Execute(QStringLiteral("INSERT INTO aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc) VALUES (0.101, '9001', N'جديد')"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad WHERE TarafeSanadCode = '9001' AND IsProjeh = 1 AND IsForExport = 0")), 1);
}

TEST_F(BaseDataSchemaTest, StandInViewsCarryOnlyTheColumnsTheirReadersTake)
{
    datalib::LookupResolver resolver(*conn);
    const struct {
        const char *view;
        QStringList columns;
    } cases[] = {
        {"VW_ShowDscMasterData", {"KalaSN", "MasterDsc", "MasterStatusDsc"}},
        {"VW_MDAccDetails", {"ACC_DET_CODE", "ACC_DET_DESC", "AccDetailsDsc"}},
        {"V_tTKhadamat", {"TKhadamatSN", "Sharh"}},
        {"V_TKhadamat", {"TKhadamatSn", "Sharh"}},
        {"v_tDarkhastXKala", {"DarkhastKalaSn", "TKhadamatID", "KalaID"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.view);
        EXPECT_EQ(resolver.columnsOf(QString::fromLatin1(c.view)), c.columns);
    }
    // The master-data view gives the sales products' descriptions of the goods that are sold.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VW_ShowDscMasterData")),
              count(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE ForooshCode IS NOT NULL")));
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM aKala k INNER JOIN VW_MDAccDetails d ON d.ACC_DET_CODE = k.kalaaccdetails")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM V_tTKhadamat")), 5);
    // The procurement table itself, by the name the asset screen reads it under.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Dededizer.dbo.tTKhadamat")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM v_tDarkhastXKala")),
              count(QStringLiteral("SELECT COUNT(*) FROM Dededizer..tTKhadamatXKala")));
}

TEST_F(BaseDataSchemaTest, TheLookUpsOfTheGoodsComeFromTheDeclaredKeys)
{
    datalib::LookupResolver resolver(*conn);
    const struct {
        const char *table;
        const char *column;
        const char *refTable;
        const char *refKey;
    } cases[] = {
        {"aKala", "VahedeSanjeshID", "aVahedeSanjesh", "VahedeSanjeshSN"},
        {"aKala", "GorooheKalaID", "aGorooheKala", "GorooheKalaSN"},
        {"aKala", "NoeKalaID", "aNoeKala", "NoeKalaSN"},
        {"aKala", "NoeMahsoolID", "aNoeMahsool", "NoeMahsoolSN"},
        {"aKalaVemak", "KalaID", "aKala", "KalaSN"},
        {"aVemakTarakonesh", "TarakoneshId", "aTarakonesh", "TarakoneshID"},
        {"aPayVemakKala", "payKalaID", "aKala", "KalaSN"},
        {"aTarafeSanad", "NoeVahedID", "aNoeVahed", "NoeVahedSN"},
        {"aTarafesanadWarehouse", "TarafesanadID", "aTarafeSanad", "TarafeSanadSN"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(QString::fromLatin1(c.table) + u'.' + QString::fromLatin1(c.column)).toStdString());
        const datalib::LookupTarget t = resolver.resolve(QString::fromLatin1(c.table), QString::fromLatin1(c.column));
        EXPECT_EQ(t.table, QString::fromLatin1(c.refTable));
        EXPECT_EQ(t.key, QString::fromLatin1(c.refKey));
        EXPECT_EQ(t.source, datalib::LookupTarget::Source::ForeignKey);
    }
}

TEST_F(BaseDataSchemaTest, DemoRowsKeepTheScreensRules)
{
    const int goods = count(QStringLiteral("SELECT COUNT(*) FROM aKala"));
    EXPECT_GE(goods, 200);
    EXPECT_LE(goods, 400);
    // Every goods item has a group and a kind, a code of at most ten digits, and the
    // uniqueness text the screen would write.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE GorooheKalaID IS NULL OR NoeKalaID IS NULL OR LEN(KalaCode) > 10")), 0);
    const datalib::Recordset rows = conn->Execute(QStringLiteral("SELECT Dsc, Unqstr FROM aKala"));
    for (const auto &row : rows.rows().rows)
        EXPECT_EQ(row.at(1).toString(), basedata::NormalizeText(row.at(0).toString())) << row.at(0).toString().toStdString();
    // The states, rial flags and laboratory rules all occur.
    for (int state : {1, 2, 3})
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE IsActive = ?"), {state}), 0) << state;
    for (int rule : {0, 1, 2})
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE Azmayesh = ?"), {rule}), 0) << rule;
    // Names use the Arabic yeh and kaf, as the system writes them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE Dsc LIKE N'%ی%' OR Dsc LIKE N'%ک%'")), 0);
    // Finally inactive goods are assigned to no warehouse; a goods item has at most one link.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKalaVemak kv INNER JOIN aKala k ON k.KalaSN = kv.KalaID WHERE k.IsActive = 3")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT KalaID FROM Dededizer..tTKhadamatXKala GROUP BY KalaID HAVING COUNT(*) > 1) d")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aMainCompany WHERE MainCompanyVal1 BETWEEN 1 AND 32767")), 1);
}

}  // namespace
