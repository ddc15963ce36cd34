// The stock-planning report procedures on a small fixture beside the demo's rows: which
// ordering-parameter row is in force at a day, the stock by the documents' rule (final receipts,
// every issue, the report day's year only), and each window and basis of the slow-moving rule.

#include "platform/datalib/Connection.h"
#include "platform/os/Clock.h"
#include "platform/base/ShamsiArithmetic.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

class StockPlanningReports : public ::testing::Test {
protected:
    // Today is 1403/06/15; goods 900-905 are the fixture's, in its warehouses 33 and 34.
    void SetUp() override
    {
        db->Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) VALUES "
                                   "(33.101, 33, N'وماک آزمون', 0.101, 1), (34.101, 34, N'وماک دوم', 0.101, 1)"));
        db->Execute(QStringLiteral(
            "INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID) VALUES "
            "(900.101, '9900001', N'الف', 1.101, 1.101), (901.101, '9900002', N'ب', 1.101, 2.101), (902.101, '9900003', N'ج', 1.101, 3.101), "
            "(903.101, '9900004', N'د', 1.101, 1.101), (904.101, '9900005', N'ه', 1.101, 1.101), (905.101, '9900006', N'و', 1.101, 1.101)"));
        // 900: a newer row in force, a future one not yet; the others one row each; 903 none.
        param("900.101", "900.101", "030101", 50);
        param("901.101", "900.101", "030501", 10);
        param("902.101", "900.101", "030701", 1000);
        param("903.101", "901.101", "030101", 20);
        param("904.101", "902.101", "030101", 5);
        param("905.101", "904.101", "030101", 5);
        doc("900.101", 1, "33.101", "030210", 4);  // final receipts
        row("900.101", "900.101", "900.101", 30, 0);
        row("901.101", "900.101", "901.101", 20, 0);
        row("902.101", "900.101", "902.101", 3, 0);
        row("903.101", "900.101", "905.101", 50, 0);
        doc("901.101", 1, "34.101", "030210", 4);
        row("904.101", "901.101", "902.101", 4, 0);
        doc("902.101", 101, "33.101", "030601", 4);  // an issue two weeks ago
        row("905.101", "902.101", "900.101", 0, 15);
        doc("903.101", 1, "33.101", "030220", 1);  // a temporary receipt moves nothing
        row("906.101", "903.101", "901.101", 100, 0);
        doc("904.101", 1, "33.101", "021110", 4);  // last year's receipt is not this year's stock
        row("907.101", "904.101", "901.101", 500, 0);
        doc("905.101", 1, "33.101", "030610", 4);  // a receipt five days ago
        row("908.101", "905.101", "904.101", 10, 0);
        doc("906.101", 101, "33.101", "030620", 4);  // an issue after the report day
        row("909.101", "906.101", "905.101", 0, 5);
        db->Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) VALUES "
                                   "(900.101, 900.101, 901.101, 2000), (901.101, 900.101, 903.101, 1000)"));
        db->Execute(QStringLiteral("INSERT INTO Dededizer..tTKhadamatXKala (TKhadamatXKalaSN, TKhadamatID, KalaID) VALUES (900.101, 2.111, 902.101)"));
    }
    void param(const char *key, const char *kala, const char *date, int point)
    {
        db->Execute(QStringLiteral("INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, MojoodiMin, SefareshPoint, MojoodiMax, "
                                   "SefareshOpt, Matlob) VALUES (?, ?, ?, 1, ?, 99, 7, 8)"),
                    {decValue(key), decValue(kala), QString::fromLatin1(date), point});
    }
    void doc(const char *key, int type, const char *vemak, const char *date, int state)
    {
        db->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat, IUserId) "
                                   "VALUES (?, ?, ?, 1.101, ?, ?, ?, 1)"),
                    {decValue(key), type, decValue(vemak), ++m_number, QString::fromLatin1(date), state});
    }
    void row(const char *key, const char *sanad, const char *kala, int in, int out)
    {
        db->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, IUserId) "
                                   "VALUES (?, ?, ?, ?, ?, 1)"),
                    {decValue(key), decValue(sanad), decValue(kala), in ? QVariant(in) : QVariant(), out ? QVariant(out) : QVariant()});
    }
    // The fixture's rows (codes 99000..) as their chosen columns joined by ":".
    static QStringList fixtureLines(const Recordset &rs, const QStringList &columns)
    {
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            // The slow-moving reports head the code in Persian.
            bool latin = false;
            for (int f = 0; f < rs.fieldCount(); ++f)
                latin = latin || rs.fieldName(f) == u"KalaCode";
            const QVariant code = rs.rows().value(r, latin ? QStringLiteral("KalaCode") : QStringLiteral("كد كالا"));
            if (!dbvalue::toText(code).startsWith(u"99000"))
                continue;
            QStringList cells;
            for (const QString &c : columns) {
                const QVariant &v = rs.rows().value(r, c);
                cells << (dbvalue::isNull(v) ? QStringLiteral("-") : dbvalue::toText(v));
            }
            out << cells.join(u':');
        }
        return out;
    }
    static SpArg text(const char *v) { return SpArg::in(v ? QVariant(QString::fromUtf8(v)) : QVariant(), DbType::Text); }
    static SpArg number(double v) { return SpArg::in(v < 0 ? QVariant() : QVariant(v), DbType::Double); }

    TestDataFolder folder{TestDataFolder::WithDemo};
    os::FixedClock clock{QDateTime(shamsi::toGregorian(shamsi::Date{1403, 6, 15}), QTime(10, 0))};
    os::ScopedClock clockInForce{clock};
    std::unique_ptr<Connection> db_ = [this] {
        auto c = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }();
    Connection *db = db_.get();
    qint64 m_number = 1600000000;
};

TEST_F(StockPlanningReports, TheReorderPointListTakesTheRowInForceAndStockOverEveryWarehouse)
{
    const Recordset rs = db->SPRecordset(QStringLiteral("SP_SefareshTime_Products"));
    ASSERT_GE(rs.fieldCount(), 7);
    QStringList names;
    for (int i = 0; i < 7; ++i)
        names << rs.fieldName(i);
    // The screen heads the first four by their keys; the other three come with the captions of
    // their columns.
    EXPECT_EQ(names, (QStringList{"KalaCode", "KalaDsc", "StockAmount", "SefareshPoint", QStringLiteral("حداقل موجودي"),
                                  QStringLiteral("حداكثر موجودي"), QStringLiteral("سطح مطلوب")}));
    // 900: 15 left over its point 10 (the 030101 row's 50 and the future row's 1000 not in force);
    // 901: 20 at its point, the temporary and last year's receipts left out; 902: 3 + 4 over 5.
    EXPECT_EQ(fixtureLines(rs, {"KalaCode", "StockAmount", "SefareshPoint"}), (QStringList{"9900002:20:20"}));
}

TEST_F(StockPlanningReports, TheOrderingParameterReportReadsItsSevenArguments)
{
    struct Case {
        const char *name, *date;
        double type;
        double toGroup, fromGroup, fromKala, toKala;
        const char *vemak;
        QStringList rows;
    } cases[] = {
        {"today's rows in one warehouse", "030615", 0, 0, 0, 0, 0, "33.101",
         {"9900001:15:10", "9900002:20:20", "9900003:3:5", "9900005:10:5"}},
        {"the older row in force before the newer", "030301", 0, 0, 0, 0, 0, "33.101",
         {"9900001:30:50", "9900002:20:20", "9900003:3:5", "9900005:0:5"}},
        {"eight-digit date of the year before: nothing in force", "14021229", 0, 0, 0, 0, 0, "33.101", {}},
        {"the other warehouse", "030615", 0, 0, 0, 0, 0, "34.101",
         {"9900001:0:10", "9900002:0:20", "9900003:4:5", "9900005:0:5"}},
        {"from goods only", "030615", 0, 0, 0, 9900003, 0, "33.101", {"9900003:3:5", "9900005:10:5"}},
        {"to group sent third", "030615", 0, 20, 0, 0, 0, "33.101", {"9900001:15:10", "9900002:20:20", "9900005:10:5"}},
        {"from group", "030615", 0, 0, 20, 0, 0, "33.101", {"9900002:20:20", "9900003:3:5"}},
        {"a request type", "030615", 2.111, 0, 0, 0, 0, "33.101", {"9900003:3:5"}},
    };
    for (const Case &c : cases) {
        const Recordset rs = db->SPRecordset(QStringLiteral("dbo.SP_SefareshParam_DarkhastKala"),
                                             {text(c.date), SpArg::in(QVariant(c.type), DbType::Double), number(c.toGroup), number(c.fromGroup),
                                              number(c.fromKala), number(c.toKala), SpArg::in(decValue(c.vemak), DbType::Decimal)});
        EXPECT_EQ(fixtureLines(rs, {"KalaCode", "Mojoodi", "SefareshPoint"}), c.rows) << c.name;
        QStringList levels = fixtureLines(rs, {"MojoodiMin", "MojoodiMax", "SefareshOpt", "Matlob"});
        levels.removeDuplicates();
        EXPECT_EQ(levels, c.rows.isEmpty() ? QStringList() : QStringList{"1:99:7:8"}) << c.name;
    }
}

// Rows of one warehouse count in that warehouse only, before the goods' row without warehouse;
// the reorder list, over every warehouse, takes the goods' row without warehouse only.
TEST_F(StockPlanningReports, TheParametersInForceAreThoseOfTheWarehouseAsked)
{
    const auto warehouseParam = [this](const char *key, const char *vemak, const char *kala, const char *date, int point) {
        db->Execute(QStringLiteral("INSERT INTO aSefareshParam (SefareshParamSN, VemakID, KalaID, SefareshDate, MojoodiMin, SefareshPoint, "
                                   "MojoodiMax, SefareshOpt, Matlob) VALUES (?, ?, ?, ?, 1, ?, 99, 7, 8)"),
                    {decValue(key), decValue(vemak), decValue(kala), QString::fromLatin1(date), point});
    };
    warehouseParam("910.101", "34.101", "902.101", "030201", 2);   // newer than 902's own 5, warehouse 34's
    warehouseParam("911.101", "33.101", "904.101", "030301", 12);  // warehouse 33's, over 904's own 5
    warehouseParam("912.101", "34.101", "903.101", "030101", 20);  // 903 has no row of its own
    const struct {
        const char *vemak;
        QStringList rows;
    } cases[] = {
        // 900: 30 - 15; 901: 20; 902: 3 received in 33, 4 in 34; 904: 10 received five days ago.
        {"33.101", {"9900001:15:10", "9900002:20:20", "9900003:3:5", "9900005:10:12"}},
        {"34.101", {"9900001:0:10", "9900002:0:20", "9900003:4:2", "9900004:0:20", "9900005:0:5"}},
    };
    for (const auto &c : cases) {
        const Recordset rs = db->SPRecordset(QStringLiteral("dbo.SP_SefareshParam_DarkhastKala"),
                                             {text("030615"), SpArg::in(QVariant(0.0), DbType::Double), number(0), number(0), number(0),
                                              number(0), SpArg::in(decValue(c.vemak), DbType::Decimal)});
        EXPECT_EQ(fixtureLines(rs, {"KalaCode", "Mojoodi", "SefareshPoint"}), c.rows) << c.vemak;
    }
    // Over every warehouse: 904 at 10 over its own point 5 (warehouse 33's 12 does not count),
    // 903 without a row of its own is not listed.
    const Recordset all = db->SPRecordset(QStringLiteral("SP_SefareshTime_Products"));
    EXPECT_EQ(fixtureLines(all, {"KalaCode", "StockAmount", "SefareshPoint"}), (QStringList{"9900002:20:20"}));
}

// The demo's goods 100004 today in its two warehouses: the central warehouse has no row of its
// own, so the goods' row without warehouse in force since 1403/04/01 holds there (650, point
// 400, 220 to 1,100); the head office's own row of this year holds there, its level set by the
// demo at five times the stock (20 percent) and no limits.
TEST(StockPlanningReportsOnTheDemo, EachWarehouseGetsItsOwnParametersInForce)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    auto db = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
    db->OpenConnection();
    const auto report = [&db](const char *vemak) {
        const Recordset rs = db->SPRecordset(
            QStringLiteral("dbo.SP_SefareshParam_DarkhastKala"),
            {SpArg::in(QVariant(), DbType::Text), SpArg::in(QVariant(0.0), DbType::Double), SpArg::in(QVariant(), DbType::Double),
             SpArg::in(QVariant(), DbType::Double), SpArg::in(QVariant(100004.0), DbType::Double), SpArg::in(QVariant(100004.0), DbType::Double),
             SpArg::in(decValue(vemak), DbType::Decimal)});
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (const char *c : {"KalaCode", "Mojoodi", "MojoodiMin", "SefareshPoint", "MojoodiMax", "Matlob"}) {
                const QVariant &v = rs.rows().value(r, QString::fromLatin1(c));
                cells << (dbvalue::isNull(v) ? QStringLiteral("-") : dbvalue::toText(v));
            }
            out << cells.join(u':');
        }
        return out;
    };
    const QStringList central = report("1.101");
    ASSERT_EQ(central.size(), 1);
    EXPECT_EQ(central[0].section(u':', 2), QStringLiteral("220:400:1100:650")) << central[0].toStdString();
    const QStringList office = report("1.102");
    ASSERT_EQ(office.size(), 1);
    const QStringList cells = office[0].split(u':');
    EXPECT_EQ(cells.mid(2, 3), (QStringList{"-", "-", "-"})) << office[0].toStdString();
    EXPECT_GT(cells[1].toDouble(), 0);
    EXPECT_DOUBLE_EQ(cells[5].toDouble(), cells[1].toDouble() * 5) << office[0].toStdString();
}

TEST_F(StockPlanningReports, TheSlowMovingRuleReadsEachWindowAndBasis)
{
    struct Case {
        const char *name, *to, *basis;
        double fromKala, toKala, most, mostCount, before, after, without;
        const char *types;
        QStringList rows;  // code:stock:consumed:issue documents, the first warehouse's rows first
    } cases[] = {
        {"the screen's defaults", "030615", "MASRAF", -1, -1, -1, -1, 20, -1, 30, " 1 , 2",
         {"9900002:20:0:0", "9900003:3:0:0", "9900006:50:0:0", "9900003:4:0:0"}},
        {"no days without consumption", "030615", "MASRAF", -1, -1, -1, -1, 20, -1, -1, " 1 , 2",
         {"9900001:15:15:1", "9900002:20:0:0", "9900003:3:0:0", "9900006:50:0:0", "9900003:4:0:0"}},
        {"at most 10 consumed", "030615", "MASRAF", -1, -1, 10, -1, 20, -1, -1, " 1 , 2",
         {"9900002:20:0:0", "9900003:3:0:0", "9900006:50:0:0", "9900003:4:0:0"}},
        {"issues of ten days after", "030615", "MASRAF", -1, -1, 4, -1, 20, 10, -1, " 1 , 2",
         {"9900002:20:0:0", "9900003:3:0:0", "9900003:4:0:0"}},
        {"at most no issue document", "030615", "GARDESH", -1, -1, 10, 0.5, -1, 10, -1, " 1 , 2",
         {"9900002:20:0:0", "9900003:3:0:0", "9900005:10:0:0", "9900003:4:0:0"}},
        {"receipts of another type only", "030615", "MASRAF", -1, -1, -1, -1, 20, -1, 30, " 2",
         {"9900002:20:0:0", "9900003:3:0:0", "9900005:10:0:0", "9900006:50:0:0", "9900003:4:0:0"}},
        {"before the recent receipt", "030605", "MASRAF", -1, -1, -1, -1, 20, -1, -1, " 1 , 2",
         {"9900001:15:15:1", "9900002:20:0:0", "9900003:3:0:0", "9900006:50:0:0", "9900003:4:0:0"}},
        {"a goods range", "030615", "MASRAF", 9900002, 9900003, -1, -1, 20, -1, 30, " 1 , 2",
         {"9900002:20:0:0", "9900003:3:0:0", "9900003:4:0:0"}},
    };
    for (const Case &c : cases) {
        const Recordset rs = db->SPRecordset(
            QStringLiteral("spr_KalaRaked_4"),
            {text(""), text(""), text("030101"), text(c.to), number(c.fromKala), number(c.toKala), number(-1), number(-1),
             SpArg::in(QVariant(qint16(4)), DbType::Int16), text(c.basis), number(c.most), number(c.mostCount), number(c.before),
             number(c.after), number(c.without), text(c.types)});
        EXPECT_EQ(fixtureLines(rs, {"كد كالا", "موجودي", "مصرف", "تعداد گردش"}), c.rows) << c.name;
    }
    const Recordset rs = db->SPRecordset(
        QStringLiteral("spr_KalaRaked_4"), {text(""), text(""), text("030101"), text("030615"), number(9900001), number(9900001),
                                            number(-1), number(-1), SpArg::in(QVariant(qint16(4)), DbType::Int16), text("MASRAF"),
                                            number(-1), number(-1), number(-1), number(-1), number(-1), text(" 1")});
    EXPECT_EQ(fixtureLines(rs, {"وماک", "كد كالا", "واحد", "تاريخ آخرين رسيد", "تاريخ آخرين مصرف"}).size(), 1);
    EXPECT_EQ(fixtureLines(rs, {"تاريخ آخرين رسيد", "تاريخ آخرين مصرف"}), (QStringList{"03/02/10:03/06/01"}));
}

TEST_F(StockPlanningReports, TheMoneyReportValuesTheStockAtTheAverageRateOfValuedReceipts)
{
    const Recordset rs = db->SPRecordset(
        QStringLiteral("spr_RialeKalaRaked_1"),
        {text("33.101"), text("1.101"), text("030101"), text("030615"), number(-1), number(-1), number(-1), number(-1),
         SpArg::in(QVariant(qint16(4)), DbType::Int16), text("MASRAF"), number(-1), number(-1), number(20), number(-1), number(30),
         text(" 1 , 2")});
    // The headings the report grid shows and merges on ("وماک").
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.fieldName(i);
    EXPECT_EQ(names, (QStringList{"وماک", "نوع وماک", "كد كالا", "نام كالا", "واحد", "موجودي", "مصرف", "تعداد گردش",
                                  "تاريخ آخرين رسيد", "تاريخ آخرين مصرف", "نرخ ميانگين", "ريال موجودي"}));
    // 901: 2000 over 20 received; 902 received without a value; 905: 1000 over 50. The rate and
    // the value with the six places the server's types give them.
    EXPECT_EQ(fixtureLines(rs, {"كد كالا", "موجودي", "نرخ ميانگين", "ريال موجودي"}),
              (QStringList{"9900002:20:100.000000:2000.000000", "9900003:3:0.000000:0.000000",
                           "9900006:50:20.000000:1000.000000"}));
}

}  // namespace
