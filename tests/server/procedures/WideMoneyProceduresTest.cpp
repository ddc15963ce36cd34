// Money met by a quantity or a rate in the procedures at figures past Decimal's 64-bit
// mantissa: one purchase receipt row of 10,000,000 units worth 1e12 rials (100,000 a unit),
// with its procurement value, its invoice, and a request, a contractor's kardex, an opening
// document and a count of the same size, through each procedure that multiplies or divides
// such figures, each figure against the one worked by hand, or a refusal in Persian naming
// the procedure; and a figure past what Decimal holds reaching any procedure call refused in
// Persian, never in the library's English.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "server/engine/Procedures.h"
#include "server/procedures/DocumentTestSupport.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::refusalOf;
using vemak::test::TestDataFolder;

namespace {

class WideMoney : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Receipt 900.101 of the central warehouse's raw materials, final and handed to finance,
        // with one row of goods 1.101; receipt 901.101, of its spare parts, a row of goods 2.101
        // of a thousandth of a unit worth 9e14. The demo's own documents are of 1405.
        db->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, "
                                   "TarafeSanadID, Vaziyat, VaziyateMali, IUserId) "
                                   "VALUES (900.101, 1, 1.101, 1.101, '040310', '040315', 5.101, 4, 1, 1), "
                                   "(901.101, 1, 1.101, 2.101, '040310', '040315', 5.101, 4, 1, 1)"));
        db->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, Tartib) "
                                   "VALUES (900.101, 900.101, 1.101, 10000000, 1), (901.101, 901.101, 2.101, 0.001, 1)"));
        db->Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, "
                                   "GheymateDededizer, aNoehazineID) VALUES (900.101, 900.101, 900.101, 1000000000000, "
                                   "1000000000000, 1.101), (901.101, 901.101, 901.101, 900000000000000, 900000000000000, 1.101)"));
        // Its invoice: the row at 100,000 a unit, carriage 2,000,000, a packing of 150,000.
        db->Execute(QStringLiteral("INSERT INTO Dededizer..tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID) "
                                   "VALUES (900.111, 'F900', '040310', 5.101)"));
        db->Execute(QStringLiteral("INSERT INTO Dededizer..tFactorHa (FactorHaSN, FactorID, KalaID, Meghdar, FeeVahed, Mablagh) "
                                   "VALUES (900.111, 900.111, 1.101, 10000000, 100000, 1000000000000)"));
        db->Execute(QStringLiteral("INSERT INTO Dededizer..tHazinehFactor (HazinehFactorSN, FactorID, NoeHazineh, Mablagh) "
                                   "VALUES (900.111, 900.111, 1, 2000000)"));
        db->Execute(QStringLiteral("INSERT INTO Dededizer..tFactorHaAmaliat (FactorHaAmaliatSN, FactorHaID, NoeAmaliat, Mablagh) "
                                   "VALUES (900.111, 900.111, 1, 150000)"));
        db->Execute(QStringLiteral("INSERT INTO Dededizer..tfactorhaxsanad (shomareh, FactorHaXSanadSN, FactorHaID, SanadID, "
                                   "RadifeSanadID, Meghdar) VALUES ('900', 900.111, 900.111, 900.101, 900.101, 10000000)"));
        // A request of 10,000,000 units approved, 1e12 rials in all, of goods weighing 100,000 a unit.
        db->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, "
                                   "TarafeSanadID, Date, Vaziat, OR_Mojavez) VALUES (900.101, 9900, 1.101, 1.101, 116, 8.101, "
                                   "'040310', 4, 1)"));
        db->Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib, RialKol) "
                                   "VALUES (900.101, 900.101, 1.101, 10000000, 10000000, 1000000000000)"));
        db->Execute(QStringLiteral("UPDATE aKala SET Vazn = 100000 WHERE KalaSN = 1.101"));
    }

    // A value of the result set's row whose column `match` holds `key`.
    static QVariant valueWhere(const ResultSet &rs, const char *match, const Decimal &key, const char *column)
    {
        for (int r = 0; r < rs.rowCount(); ++r)
            if (dbvalue::toDecimal(rs.value(r, QString::fromUtf8(match))) == key)
                return rs.value(r, QString::fromUtf8(column));
        return QStringLiteral("<no row>");
    }

    TestDataFolder folder{TestDataFolder::WithDemo};
    std::unique_ptr<Connection> db_ = [this] {
        auto c = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }();
    Connection *db = db_.get();
};

Decimal dec(const char *text)
{
    return *Decimal::parse(std::string_view(text));
}

TEST_F(WideMoney, AFigureOfATrillionRialsThroughEachProcedure)
{
    const Decimal units = dec("10000000");
    const QString from = QStringLiteral("040301"), to = QStringLiteral("040331");
    const QString tooLarge = QStringLiteral("حاصل محاسبه رويه %1 بزرگتر از حد مجاز است");
    const auto procurementPrice = [&](const char *row, const char *asked) {
        QVariant price;
        db->CallSP(QStringLiteral("_sp_GetGheymateDededizer2"), {SpArg::in(decValue(row)), SpArg::in(decValue(asked)), SpArg::out(price)});
        return price;
    };
    const auto specialRates = [&](bool write) {
        QVariantList args{QString(), decValue("1.101"), decValue("1.101"), 1, decValue("5.101"), from, to, decValue("1.101"),
                          decValue("100000")};
        if (write)
            args << 1;
        args << QVariant() << QVariant() << 0;
        QList<SpArg> spArgs;
        for (const QVariant &a : args)
            spArgs << SpArg::in(a);
        return db->SPRecordset(write ? QStringLiteral("spm_Write_SetRialeAsnad") : QStringLiteral("spm_Read_SetRialeAsnad"), spArgs)
            .rows();
    };
    const auto preview = [&] {
        QList<SpArg> args;
        for (const QString &a : {QString(), QStringLiteral("1.101"), QStringLiteral("1.101"), QStringLiteral("1"), from, to,
                                 QString(), QString(), QString(), QString()})
            args << SpArg::in(a);
        return db->SPRecordset(QStringLiteral("spm_ViewRialeDededizer_Divided"), args).rows();
    };
    // A kardex of 1404 of the contractor 12.101: 10,000,000 of goods 1.101 issued to it for 1e12
    // rials (100,000 a unit); 10,000,000 of the product 3.101, of one unit of 1.101 each, returned
    // weighing 0.9 of its standard; the receipt row 900.101 imported as 10,000,000 of 1.101
    // brought back.
    db->Execute(QStringLiteral("INSERT INTO Dededizer..tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (900.101, 3.101, NULL)"));
    db->Execute(QStringLiteral("INSERT INTO Dededizer..tSakhtarRadif (SakhtarRadifSN, SakhtarID, KalaID, Meghdar) "
                               "VALUES (900.101, 900.101, 1.101, 1)"));
    db->Execute(QStringLiteral("INSERT INTO aPaykardex (PaykardexSn, TarafeSanadID, sal, DateStart, With_MohasebehMazad, UserID) "
                               "VALUES (900.101, 12.101, 1404, '040101', 0, 1)"));
    db->Execute(QStringLiteral("INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, "
                               "MeghdareSadereh, RialSadereh, MeghdareVaredeh, VaznAzmayesh, vaznStd, SakhtarID, RadifeSanadID, Status) "
                               "VALUES (910.101, 900.101, 1.101, 1.101, '040305', 10000000, 1000000000000, NULL, NULL, NULL, NULL, NULL, 1), "
                               "(911.101, 900.101, 3.101, 3.101, '040320', NULL, NULL, 10000000, 0.9, 1, 900.101, NULL, 1), "
                               "(912.101, 900.101, 1.101, 3.101, '040315', NULL, NULL, 10000000, NULL, NULL, NULL, 900.101, 2)"));
    const auto consumed = [&](const char *column) {
        db->CallSP(QStringLiteral("sp_Insert_apayMavadMasrafi"), {SpArg::in(decValue("0.101")), SpArg::in(decValue("911.101")), SpArg::in(1)});
        return db->Execute(QStringLiteral("SELECT %1 FROM apayMavadMasrafi WHERE PayRadifekardexID = 911.101").arg(QLatin1String(column)))
            .rows()
            .value(0, 0);
    };
    const auto broughtBack = [&](const char *column) {
        db->executeBatch(QStringLiteral("IF Object_ID('Tempdb..#TOutput') IS NOT NULL DROP TABLE #TOutput CREATE TABLE #TOutput "
                                        "(GKalaName varchar(200), KalaName varchar(500), MoaserDate varchar(10), Shomareh varchar(20), "
                                        "MeghdareVaredeh decimal(35,8), NesbatMeghdar decimal(35,8), moghayerat decimal(35,8))"));
        db->CallSP(QStringLiteral("Sp_GetKardexPayVemakInfo"), {SpArg::in(from), SpArg::in(to), SpArg::in(decValue("1.101"), DbType::Decimal),
                                                               SpArg::in(QStringLiteral("1.101")), SpArg::in(QStringLiteral("1"))});
        return valueWhere(db->Execute(QStringLiteral("SELECT * FROM #TOutput")).rows(), "MeghdareVaredeh", units, column);
    };
    // The raw materials' price of 100,000 a unit (goods 1.101's kind and unit), a tax of 10%.
    db->Execute(QStringLiteral("INSERT INTO aNoekalaRial (NoekalaRialSn, NoekalaID, VahedeSanjeshID, DateRial, Rial) "
                               "VALUES (900.101, 1.101, 3.101, '040301', 100000)"));
    db->Execute(QStringLiteral("UPDATE Preferences SET PrefInt1Value = 10 WHERE PreferenceKey = 'SoratKholaseTax'"));
    const auto summary = [&](const char *column) {
        db->executeBatch(QStringLiteral("IF Object_ID('Tempdb..#TSoratKholase') IS NOT NULL DROP TABLE #TSoratKholase "
                                        "CREATE TABLE #TSoratKholase (NoeKalaCode varchar(10), NoeKalaDsc varchar(200), "
                                        "aNoekalaRial_VahedeSanjeshDsc varchar(400), MeghdareVaredeh decimal(35,8), Rial decimal(35,8), "
                                        "RialTotal decimal(35,8), TAX decimal(35,8), KhalesDaryaft decimal(35,8))"));
        db->CallSP(QStringLiteral("Sp_SoratKholase"), {SpArg::in(from), SpArg::in(to), SpArg::in(QStringLiteral("1.101")),
                                                       SpArg::in(QStringLiteral("1")), SpArg::in(QStringLiteral("1.101")),
                                                       SpArg::in(QStringLiteral("1.101")), SpArg::in(qint16(1), DbType::Int16)});
        return valueWhere(db->Execute(QStringLiteral("SELECT * FROM #TSoratKholase")).rows(), "MeghdareVaredeh", units, column);
    };
    // Opening documents of 1405: 902.101 of 10,000,000 of the raw material 1.101, 903.101 of one
    // unit of goods 2.101 (a spare part), each in its goods' warehouse type.
    db->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, IUserId) "
                               "VALUES (902.101, 80, 5.101, 1.101, '050101', 4, 1), (903.101, 80, 5.101, 2.101, '050101', 4, 1)"));
    db->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, Tartib) "
                               "VALUES (902.101, 902.101, 1.101, 10000000, 1), (903.101, 903.101, 2.101, 1, 1)"));
    const auto openingValue = [&](const char *sanad) -> QVariant {
        QVariant message;
        db->CallSP(QStringLiteral("sp_InserRialeAvaleDoreh1"), {SpArg::in(decValue(sanad)), SpArg::out(message)});
        if (!message.toString().isEmpty())
            return message;
        return db->Execute(QStringLiteral("SELECT SUM(GheymateVaredeh) FROM aRialeSanad WHERE SanadID = ?"), {decValue(sanad)})
            .rows()
            .value(0, 0);
    };
    // Counts of 1404/03/20: the central warehouse's raw materials, 10,000,000 of 1.101 in the
    // book and 9,999,999.5 counted; the production warehouse's spare parts, one of 2.101.
    db->Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date) "
                               "VALUES (900.101, '900', N'آزمون', 1.101, 1.101, '040320'), (901.101, '901', N'آزمون', 5.101, 2.101, '040320')"));
    db->Execute(QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, Shomaresh1) "
                               "VALUES (900.101, 900.101, 1, 1.101, 10000000, 9999999.5), (901.101, 901.101, 1, 2.101, 1, 1)"));
    const auto countLine = [&](const char *vemak, const char *column) {
        const ResultSet rs =
            db->SPRecordset(QStringLiteral("spr_VemakGardaniShomareshRiali"), {SpArg::in(1404), SpArg::in(decValue(vemak))}).rows();
        return rs.rowCount() == 1 ? rs.value(0, QString::fromLatin1(column)) : QVariant(QStringLiteral("%1 rows").arg(rs.rowCount()));
    };
    const struct {
        const char *what;
        std::function<QVariant()> figure;
        const char *expected;  // the figure, or nullptr for a refusal
        const char *refusedBy;
    } cases[] = {
        // The row's procurement value for its whole quantity: 1e12 x 10,000,000 / 10,000,000.
        {"procurement price of the row", [&] { return procurementPrice("900.101", "10000000"); }, "1000000000000", nullptr},
        {"procurement price of a unit", [&] { return procurementPrice("900.101", "1"); }, "100000", nullptr},
        // 9e14 x 10,000,000 / 0.001 = 9e24 rials: no column holds it.
        {"procurement price past money", [&] { return procurementPrice("901.101", "10000000"); }, nullptr,
         "_sp_GetGheymateDededizer2"},
        {"rial report's rate", [&] {
             return valueWhere(db->SPRecordset(QStringLiteral("sp_srr"), {SpArg::in(decValue("900.101")), SpArg::in(0)}).rows(),
                               "meghdarevaredeh", units, "Nerkh_varedeh");
         }, "100000", nullptr},
        // 9e14 / 0.001 = 9e17 a unit, past any rate column.
        {"rial report's rate past a rate", [&] {
             return QVariant(db->SPRecordset(QStringLiteral("sp_srr"), {SpArg::in(decValue("901.101")), SpArg::in(0)}).rows().rowCount());
         }, nullptr, "sp_srr"},
        {"rial kardex's rate", [&] {
             return valueWhere(db->SPRecordset(QStringLiteral("spr_KardexRialiKala"),
                                               {SpArg::in(decValue("1.101")), SpArg::in(decValue("1.101")),
                                                SpArg::in(decValue("1.101")), SpArg::in(from), SpArg::in(to)})
                                   .rows(),
                               "MeghdarVaredeh", units, "Nerkh");
         }, "100000", nullptr},
        // Purchase 10,000,000 x 100,000; the invoice's carriage wholly the row's: 2,000,000,
        // 0.2 a unit, 0.0002% of the purchase (0.00 at two places).
        {"carriage report's purchase", [&] {
             return valueWhere(db->SPRecordset(QStringLiteral("spr_HazineHaml"), {SpArg::in(decValue("1.101")), SpArg::in(from),
                                                                                 SpArg::in(to), SpArg::in(QVariant())})
                                   .rows(),
                               "Meghdar", units, "MablaghKharid");
         }, "1000000000000", nullptr},
        {"carriage report's carriage a unit", [&] {
             return valueWhere(db->SPRecordset(QStringLiteral("spr_HazineHaml"), {SpArg::in(decValue("1.101")), SpArg::in(from),
                                                                                 SpArg::in(to), SpArg::in(QVariant())})
                                   .rows(),
                               "Meghdar", units, "HamlVahed");
         }, "0.2", nullptr},
        // Purchase 1e12 + the invoice's costs 2,000,000 + packing 150,000; 100,000.215 a unit.
        {"procurement value preview", [&] { return valueWhere(preview(), "MeghdareVaredeh", units, "RialDededizer"); },
         "1000002150000", nullptr},
        {"procurement value preview's rate", [&] { return valueWhere(preview(), "MeghdareVaredeh", units, "AvgNerkh"); },
         "100000.215", nullptr},
        {"special rate listing", [&] { return valueWhere(specialRates(false), "HiddenRadifeSanadSN", dec("900.101"), "نرخ"); }, "100000", nullptr},
        // 10,000,000 x 100,000 written as the row's money.
        {"special rate written", [&]() -> QVariant {
             specialRates(true);
             return db->Execute(QStringLiteral("SELECT SUM(GheymateVaredeh) FROM aRialeSanad WHERE RadifeSanadID = 900.101"))
                 .rows()
                 .value(0, 0);
         }, "1000000000000", nullptr},
        {"request's weight", [&] {
             double weight = -1;
             db->CallSP(QStringLiteral("SP_Weight_Total_Sanad_Multi"), {SpArg::in(QStringLiteral("900.101"), DbType::Text), SpArg::out(weight)});
             return QVariant(weight);
         }, "1000000000000", nullptr},
        {"request's amount", [&] {
             double price = -1;
             db->CallSP(QStringLiteral("SP_Price_Total_Sanad_Multi"), {SpArg::in(QStringLiteral("900.101"), DbType::Text), SpArg::out(price)});
             return QVariant(price);
         }, "1000000000000", nullptr},
        // The product's 10,000,000 weighed at 0.9 of the standard use 9,000,000 of the material
        // (9,000,000 x 1e12 / 10,000,000 rials), and save 1,000,000, half of it the contractor's.
        {"contractor's materials' rials", [&] { return consumed("Rial"); }, "900000000000", nullptr},
        {"contractor's share of the savings in rials", [&] { return consumed("Rial_m"); }, "50000000000", nullptr},
        // The kardex's use of the material, 9,000,000, all the receipt's: 9,000,000 x 10,000,000 /
        // 10,000,000, and 1,000,000 received beyond it.
        {"receipt's share of the kardex's use", [&] { return broughtBack("NesbatMeghdar"); }, "9000000", nullptr},
        {"receipt's received beyond its share", [&] { return broughtBack("moghayerat"); }, "1000000", nullptr},
        // 10,000,000 at the raw materials' 100,000, a tenth of it the tax.
        {"incoming-goods summary's amount", [&] { return summary("RialTotal"); }, "1000000000000", nullptr},
        {"incoming-goods summary's tax", [&] { return summary("TAX"); }, "100000000000", nullptr},
        {"incoming-goods summary's net", [&] { return summary("KhalesDaryaft"); }, "900000000000", nullptr},
        // 1404's closing rate of the raw material: the receipt's 1e12 and the demo's 100 at
        // 5,000,000 and 200 at 11,000,000, over 10,000,300 units: 99,998.600042 (six places);
        // 10,000,000 of it 999,986,000,420.
        {"opening document's money", [&] { return openingValue("902.101"); }, "999986000420", nullptr},
        // One unit of goods 2.101 at 9e14 / 0.001 = 9e17 a unit: past any rate and any money.
        {"opening document's money past a rate", [&] { return openingValue("903.101"); }, nullptr, "sp_InserRialeAvaleDoreh1"},
        // The same rate on the count's day: the book's 10,000,000 worth 999,986,000,420, the
        // counted 9,999,999.5 worth 999,985,950,420.699979, 999,985,950,421 in whole rials.
        {"count's book value", [&] { return countLine("1.101", "RialeMojoodi"); }, "999986000420", nullptr},
        {"count's difference in rials", [&] { return countLine("1.101", "EkhtelafRiali"); }, "-49999", nullptr},
        {"count's rate past a rate", [&] { return countLine("5.101", "Nerkh"); }, nullptr, "spr_VemakGardaniShomareshRiali"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QVariant figure;
        const QString refusal = refusalOf([&] { figure = c.figure(); });
        if (!c.expected) {
            EXPECT_EQ(refusal, tooLarge.arg(QString::fromLatin1(c.refusedBy)));
            continue;
        }
        EXPECT_EQ(refusal, QString());
        const std::optional<Decimal> got = dbvalue::toDecimal(figure);
        if (refusal.isEmpty() && !got)
            ADD_FAILURE() << figure.toString().toStdString();
        if (got)
            EXPECT_EQ(*got, dec(c.expected)) << got->toStdString();
    }
}

// Whatever procedure lets an overflow or a division by 0 of its arithmetic reach the call is
// refused in Persian naming it, and the call's transaction is rolled back.
TEST_F(WideMoney, AnOverflowReachingACallIsRefusedInPersianNamingTheProcedure)
{
    const struct {
        const char *name;
        std::function<void()> fault;
        QString message;
    } cases[] = {
        {"test_WideOverflow", [] { throw std::overflow_error("decimal overflow"); },
         QStringLiteral("حاصل محاسبه رويه test_WideOverflow بزرگتر از حد مجاز است")},
        {"test_WideDecimal", [] { (void)(Decimal(INT64_MAX) + Decimal(1)); },
         QStringLiteral("حاصل محاسبه رويه test_WideDecimal بزرگتر از حد مجاز است")},
        {"test_WideZero", [] { (void)Decimal::divide(Decimal(1), Decimal(), 2); },
         QStringLiteral("در محاسبه رويه test_WideZero عددي بر صفر تقسيم شد")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        server::registerProcedure(server::Procedure{name, QStringLiteral("Vemak"), {},
                                                    [fault = c.fault](server::ProcContext &ctx) {
                                                        ctx.exec(QStringLiteral("UPDATE aKala SET Vazn = 7 WHERE KalaSN = 1.101"));
                                                        fault();
                                                        return 0;
                                                    },
                                                    server::ProcAccess::Writes});
        EXPECT_EQ(refusalOf([&] { db->CallSP(name, {}); }), c.message);
        EXPECT_EQ(dbvalue::toDecimal(db->Execute(QStringLiteral("SELECT Vazn FROM aKala WHERE KalaSN = 1.101")).rows().value(0, 0)),
                  Decimal(100000));
    }
}

}  // namespace
