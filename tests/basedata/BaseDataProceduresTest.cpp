// The base data's procedures on the embedded server, called as the screens call them: the
// goods update procedures, the goods usage check, and the goods' procurement link.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/RowStore.h"
#include "platform/os/ProgramLog.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vemak;
using datalib::SpArg;
using vemak::test::TestDataFolder;

namespace {

class BaseDataProceduresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {}) { return conn->scalar(sql, params); }

    // The goods screen's update: every column it edits, as the data view passes them.
    QString update(const QString &procedure, const QVariant &kala, const QVariant &code, const QString &dsc = QStringLiteral("نام تازه"))
    {
        const QList<SpArg> args{SpArg::in(kala, DbType::Decimal),     SpArg::in(code, DbType::Text),
                                SpArg::in(dsc, DbType::Text),         SpArg::in(decValue("2.101"), DbType::Decimal),
                                SpArg::in(QStringLiteral("New name"), DbType::Text), SpArg::in(decValue("4.101"), DbType::Decimal),
                                SpArg::in(decValue("7.101"), DbType::Decimal), SpArg::in(QVariant(), DbType::Decimal),
                                SpArg::in(decValue("1.5"), DbType::Decimal), SpArg::in(QVariant(), DbType::Decimal),
                                SpArg::in(QStringLiteral("6260000000012"), DbType::Text), SpArg::in(2, DbType::Int16),
                                SpArg::in(3, DbType::Int16),          SpArg::in(2, DbType::Int16),
                                SpArg::in(1, DbType::Int16),          SpArg::in(1, DbType::Int16),
                                SpArg::in(QStringLiteral("نامتازه"), DbType::Text)};
        try {
            conn->CallSP(procedure, args);
        } catch (const DbError &e) {
            return e.message();
        }
        return {};
    }

    QString inUse(const QString &code)
    {
        QString message = QStringLiteral("<not set>");
        conn->CallSP(QStringLiteral("_sp_CheckExisitKala_2"), {SpArg::in(code, DbType::Text), SpArg::out(message)});
        return message;
    }

    TestDataFolder folder;
    std::unique_ptr<datalib::Connection> conn;
};

TEST_F(BaseDataProceduresTest, BothUpdateProceduresWriteTheColumnsTheGoodsScreenEdits)
{
    for (const char *procedure : {"aKala_Update", "X_aKala_Update"}) {
        SCOPED_TRACE(procedure);
        // Goods item 170 is an asset with a code of its own and a creation stamp.
        const QVariant kala = decValue("170.101");
        const QString before = scalar(QStringLiteral("SELECT st2 + '|' + DateEjad + '|' + UserID_Name FROM aKala WHERE KalaSN = ?"), {kala})
                                   .toString();
        ASSERT_EQ(update(QString::fromLatin1(procedure), kala, QStringLiteral(" 7770001 ")), QString());
        const datalib::Recordset row = conn->Execute(
            QStringLiteral("SELECT KalaCode, Dsc, VahedeSanjeshID, Moshakhasat, NoeKalaID, GorooheKalaID, NoeMahsoolID, Vazn, "
                           "barcode, NoeAmaliat, ManbaeTahiyeh, IsActive, st3, Azmayesh, Unqstr FROM aKala WHERE KalaSN = ?"),
            {kala});
        EXPECT_EQ(row.value(0).toString(), QStringLiteral("7770001"));
        EXPECT_EQ(row.value(1).toString(), QStringLiteral("نام تازه"));
        EXPECT_EQ(dbvalue::toText(row.value(2)), QStringLiteral("2.101"));
        EXPECT_EQ(row.value(3).toString(), QStringLiteral("New name"));
        EXPECT_EQ(dbvalue::toText(row.value(5)), QStringLiteral("7.101"));
        EXPECT_TRUE(dbvalue::isNull(row.value(6)));
        EXPECT_EQ(dbvalue::toText(row.value(7)), QStringLiteral("1.5"));
        EXPECT_EQ(row.value(9).toInt(), 2);
        EXPECT_EQ(row.value(11).toInt(), 2);
        EXPECT_EQ(row.value(14).toString(), QStringLiteral("نامتازه"));
        // The other screens' columns and the creation stamp stay.
        EXPECT_EQ(scalar(QStringLiteral("SELECT st2 + '|' + DateEjad + '|' + UserID_Name FROM aKala WHERE KalaSN = ?"), {kala}).toString(),
                  before);
    }
}

TEST_F(BaseDataProceduresTest, TheUpdateRefusesABadCodeOrAVanishedRow)
{
    const struct {
        const char *what;
        QVariant kala;
        QVariant code;
        QString message;
    } cases[] = {
        {"no code", decValue("5.101"), QVariant(), QStringLiteral("كد كالا را وارد نماييد")},
        {"blanks", decValue("5.101"), QStringLiteral("   "), QStringLiteral("كد كالا را وارد نماييد")},
        {"letters", decValue("5.101"), QStringLiteral("12A"), QStringLiteral("كد كالا بايد فقط از رقم تشكيل شود")},
        {"another goods item's code", decValue("5.101"), QStringLiteral("100001"),
         QStringLiteral("كد كالا 100001 براي كالاي ديگري ثبت شده است")},
        {"its own code again", decValue("1.101"), QStringLiteral("100001"), QString()},
        {"a row that is gone", decValue("9999.101"), QStringLiteral("8880001"), QStringLiteral("ركورد جاري توسط كاربر ديگري حذف شده است")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = ?"), {c.kala}).toString();
        EXPECT_EQ(update(QStringLiteral("aKala_Update"), c.kala, c.code), c.message);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = ?"), {c.kala}).toString(), code);
        }
    }
}

TEST_F(BaseDataProceduresTest, AGoodsItemIsInUseWhenARowCarriesItsKey)
{
    // 1.101: assigned to warehouses, bought by procurement, with importance factors, on the
    // demo's documents and identification cards, arrival notices, requests and permits.
    EXPECT_EQ(inUse(QStringLiteral("100001")),
              QStringLiteral("كالاي 100001 در «ضريب اهميت کالا»، «كالاهاي هر  وماک - نوع وماک»، «کارت شناسايي»، «كاردكس پيمانكاران»، "
                             "«كالاهاي تداركاتي هر وماک»، «اطلاعيه ورود»، «مجوز خروج كالا»، «اسناد وماک»، «وماک گرداني»، «درخواستها»، "
                             "«مجوزها» استفاده شده است و قابل حذف نيست"));
    // A goods item no row names (its procurement link does not count), and a code of none.
    const QString unused = scalar(QStringLiteral(
                                      "SELECT TOP 1 KalaCode FROM aKala k WHERE NOT EXISTS (SELECT 1 FROM aKalaVemak WHERE KalaID = k.KalaSN) "
                                      "AND NOT EXISTS (SELECT 1 FROM aPayVemakKala WHERE payKalaID = k.KalaSN) "
                                      "AND NOT EXISTS (SELECT 1 FROM aKalaImportant WHERE KalaId = k.KalaSN) "
                                      "AND NOT EXISTS (SELECT 1 FROM aKalaNoInpackage WHERE KalaID = k.KalaSN) "
                                      "AND EXISTS (SELECT 1 FROM Dededizer..tTKhadamatXKala WHERE KalaID = k.KalaSN) ORDER BY KalaSN"))
                               .toString();
    ASSERT_FALSE(unused.isEmpty());
    EXPECT_EQ(inUse(unused), QString());
    EXPECT_EQ(inUse(QStringLiteral("123")), QString());

    // The check grows with the schema: a later table with a KalaID column, or a declared
    // key under another name, counts as soon as it holds the goods item.
    const QVariant goods = scalar(QStringLiteral("SELECT KalaSN FROM aKala WHERE KalaCode = ?"), {unused});
    conn->Execute(QStringLiteral("CREATE TABLE aRadifeTest (RadifeTestSN decimal(18,3) NOT NULL PRIMARY KEY, KalaID decimal(18,3) NULL)"));
    conn->Execute(QStringLiteral("INSERT INTO aRadifeTest VALUES (1.101, ?)"), {goods});
    EXPECT_EQ(inUse(unused), QStringLiteral("كالاي %1 در «ساير اطلاعات سيستم» استفاده شده است و قابل حذف نيست").arg(unused));
    conn->Execute(QStringLiteral("DELETE FROM aRadifeTest"));
    conn->Execute(QStringLiteral("CREATE TABLE aMasrafTest (MasrafTestSN decimal(18,3) NOT NULL PRIMARY KEY, "
                                 "MasrafiID decimal(18,3) NULL REFERENCES aKala (KalaSN))"));
    EXPECT_EQ(inUse(unused), QString());
    conn->Execute(QStringLiteral("INSERT INTO aMasrafTest VALUES (1.101, ?)"), {goods});
    EXPECT_EQ(inUse(unused), QStringLiteral("كالاي %1 در «ساير اطلاعات سيستم» استفاده شده است و قابل حذف نيست").arg(unused));
}

// A window's own statement or row write, outside its view's store, hears the same words: the
// windows that hold a row's users, an empty column by the window of its table or as the
// window's fault; the tables' and columns' names go to the program's log alone.
TEST_F(BaseDataProceduresTest, OutsideAViewsStoreARefusalNamesWhatAClerkKnows)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    conn->Execute(QStringLiteral("CREATE TABLE aRadifeTest (RadifeTestSN decimal(18,3) NOT NULL PRIMARY KEY, Dsc nvarchar(20) NOT NULL, "
                                 "PeymankarID decimal(18,3) NULL REFERENCES aPeymanKar (PeymanKarSN))"));
    datalib::LookupResolver resolver(*conn);
    datalib::RowStore store(resolver);
    const QString windowFault =
        QStringLiteral("اين پنجره مقدار يكي از ستونهاي لازم را پر نكرده است و ذخيره ممكن نيست؛ با مسئول سيستم تماس بگيريد");
    const struct {
        const char *what;
        std::function<void()> write;
        QString told;
        const char *logged;  // what the log names
    } cases[] = {
        {"a carrier in use deleted",
         [&] { conn->Execute(QStringLiteral("DELETE FROM aPeymanKar WHERE PeymanKarSN = 1.101")); },
         QStringLiteral("اين ركورد در «مجوز خروج كالا» استفاده شده است و حذف يا تغيير آن ممكن نيست؛ ركورد ارجاع دهنده: "
                        "«مجوز خروج كالا» شماره 050001"),
         nullptr},
        {"a carrier in use by a table no window holds too",
         [&] {
             conn->Execute(QStringLiteral("INSERT INTO aRadifeTest VALUES (1.101, N'آزمون', 1.101)"));
             conn->Execute(QStringLiteral("DELETE FROM aPeymanKar WHERE PeymanKarSN = 1.101"));
         },
         QStringLiteral("اين ركورد در «مجوز خروج كالا»، «ساير اطلاعات سيستم» استفاده شده است و حذف يا تغيير آن ممكن نيست؛ "
                        "ركورد ارجاع دهنده: «مجوز خروج كالا» شماره 050001"),
         "aRadifeTest"},
        {"a warehouse's user without the user",
         [&] { conn->Execute(QStringLiteral("INSERT INTO aUserVemakForparameter (ID, VemakID) VALUES (90.101, 1.101)")); },
         QStringLiteral("مقدار يكي از ستونهاي لازم «دسترسي وماک - پارامتر سفارش دهي» وارد نشده است"),
         "aUserVemakForparameter.UserID"},
        {"a table no window holds, its column empty",
         [&] { conn->Execute(QStringLiteral("INSERT INTO aRadifeTest (RadifeTestSN) VALUES (2.101)")); },
         QStringLiteral("مقدار يكي از ستونهاي لازم وارد نشده است"), "aRadifeTest.Dsc"},
        {"a row store's write leaving a required column empty",
         [&] { store.insert(QStringLiteral("aRadifeTest"), QStringLiteral("RadifeTestSN"), {{QStringLiteral("RadifeTestSN"), decValue("3.101")}}); },
         windowFault, "Dsc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        os::RecordedLog log;
        QString told;
        try {
            c.write();
        } catch (const DbError &e) {
            told = e.message();
        }
        EXPECT_EQ(told, c.told);
        EXPECT_FALSE(latin.match(told).hasMatch()) << told.toStdString();
        if (c.logged)
            EXPECT_FALSE(log.lines().filter(QString::fromLatin1(c.logged)).isEmpty()) << log.lines().join(u'\n').toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aPeymanKar WHERE PeymanKarSN = 1.101")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aUserVemakForparameter WHERE ID = 90.101")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeTest")).toInt(), 1);
}

TEST_F(BaseDataProceduresTest, TheProcurementLinkIsReadReplacedAndRemoved)
{
    auto read = [this](const QVariant &kala, const QVariant &group) {
        Decimal type;
        conn->CallSP(QStringLiteral("sp_GetTKhadamatID"),
                     {SpArg::in(kala, DbType::Decimal), SpArg::in(group, DbType::Decimal), SpArg::out(type)});
        return type.toString();
    };
    auto links = [this](const QVariant &kala) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM Dededizer..tTKhadamatXKala WHERE KalaID = ?"), {kala}).toInt();
    };
    // Goods item 40 is a spare part linked to the spare parts' request type.
    EXPECT_EQ(read(decValue("40.101"), decValue("2.101")), QStringLiteral("2.111"));
    // The link is found by the goods key, whatever the group passed.
    EXPECT_EQ(read(decValue("40.101"), decValue("5.101")), QStringLiteral("2.111"));
    EXPECT_EQ(read(decValue("6.101"), decValue("1.101")), QStringLiteral("0")) << "goods item 6 has no link";

    const QVariant top = scalar(QStringLiteral("SELECT MAX(FLOOR(TKhadamatXKalaSN)) FROM Dededizer..tTKhadamatXKala"));
    conn->CallSP(QStringLiteral("_tTKhadamatXKala_Delete"), {SpArg::in(decValue("2.101"), DbType::Decimal), SpArg::in(decValue("40.101"), DbType::Decimal)});
    EXPECT_EQ(links(decValue("40.101")), 0);
    EXPECT_EQ(read(decValue("40.101"), decValue("2.101")), QStringLiteral("0"));
    conn->CallSP(QStringLiteral("_tTKhadamatXKala_Insert"),
                 {SpArg::in(decValue("0.111"), DbType::Decimal), SpArg::in(QStringLiteral("4.111"), DbType::Decimal),
                  SpArg::in(decValue("2.101"), DbType::Decimal), SpArg::in(decValue("40.101"), DbType::Decimal)});
    EXPECT_EQ(read(decValue("40.101"), decValue("2.101")), QStringLiteral("4.111"));
    const datalib::Recordset row = conn->Execute(
        QStringLiteral("SELECT TKhadamatXKalaSN, GorooheKalaID FROM Dededizer..tTKhadamatXKala WHERE KalaID = 40.101"));
    EXPECT_EQ(dbvalue::toText(row.value(0)),
              (dbvalue::toDecimal(top).value_or(Decimal()) + Decimal(1) + dec("0.111")).toString());
    EXPECT_EQ(dbvalue::toText(row.value(1)), QStringLiteral("2.101"));
    // An insert without a delete before it still leaves one link; no request type is 0.
    conn->CallSP(QStringLiteral("_tTKhadamatXKala_Insert"),
                 {SpArg::in(decValue("0.111"), DbType::Decimal), SpArg::in(0, DbType::Decimal),
                  SpArg::in(decValue("2.101"), DbType::Decimal), SpArg::in(decValue("40.101"), DbType::Decimal)});
    EXPECT_EQ(links(decValue("40.101")), 1);
    EXPECT_EQ(read(decValue("40.101"), decValue("2.101")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM v_tDarkhastXKala WHERE KalaID = 40.101 AND TKhadamatID = 0")).toInt(), 1);
}

}  // namespace
