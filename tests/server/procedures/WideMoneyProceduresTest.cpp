// Money met by a quantity or a rate in the procedures at figures past Decimal's 64-bit
// mantissa: one purchase receipt row of 10,000,000 units worth 1e12 rials (100,000 a unit),
// with its procurement value, its invoice and a request of the same size, through each
// procedure that multiplies or divides such figures, each figure against the one worked by
// hand, or a refusal in Persian naming the procedure; and a figure past what Decimal holds
// reaching any procedure call refused in Persian, never in the library's English.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "server/engine/Procedures.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

class WideMoney : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Receipt 900.101 of the central warehouse's raw materials, final and handed to finance,
        // with one row of goods 1.101; receipt 901.101's row is a thousandth of a unit worth 9e14.
        db->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, "
                                   "TarafeSanadID, Vaziyat, VaziyateMali, IUserId) "
                                   "VALUES (900.101, 1, 1.101, 1.101, '040310', '040315', 5.101, 4, 1, 1), "
                                   "(901.101, 1, 1.101, 1.101, '040310', '040315', 5.101, 4, 1, 1)"));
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

    // The error message of a call, empty when it ran.
    QString refusalOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const DbError &e) {
            return e.message().isEmpty() ? QStringLiteral("<error>") : e.message();
        }
        return {};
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
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QVariant figure;
        const QString refusal = refusalOf([&] { figure = c.figure(); });
        if (!c.expected) {
            EXPECT_EQ(refusal, tooLarge.arg(QString::fromLatin1(c.refusedBy)));
            continue;
        }
        ASSERT_EQ(refusal, QString());
        const std::optional<Decimal> got = dbvalue::toDecimal(figure);
        ASSERT_TRUE(got) << figure.toString().toStdString();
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
