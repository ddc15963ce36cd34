// The daily profit and loss ("sp_RptSoodAndZiyan") in both modes and the monthly plan,
// production and sales report on the cost fixture (CostComputationFixture.h) with a production
// issue of 1398/05/11 worth 20000, a factory and its plans.
//
// 1398/05 with the fixture: P sold 80 bottles for 16000 and took 5 back for 1000 (75 net);
// average rates of the month A 30, B 20, C 0; P produced 100, Q 300 (commission of P 2 a
// bottle); standard use P 100 × 80 = 8000; wages 1000, overhead 500; expenses line 1 70,
// line 2 30.

#include "reports/management/CostComputationFixture.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "dataview/CXInterface.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Format.h"
#include "platform/reportman/Render.h"
#include "platform/reportman/ReportViewer.h"
#include "platform/reportman/ReportTestSupport.h"
#include "reports/management/Frm_RptSoodAndZiyan.h"
#include "reports/management/Frm_Tolid_Foroosh.h"
#include "reports/management/rptsodrozaneh.h"
#include "support/TempDir.h"
#include "support/corpus/Corpus.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>

using namespace vemak;
using namespace vemak::test;

namespace {

class ProfitAndLossTest : public CostFixture {
protected:
    // Adds to the cost fixture the production issue, factory and monthly plans that the header's
    // 1398/05 figures rely on.
    void SetUp() override
    {
        CostFixture::SetUp();
        // A document of transaction type 106 dated 980511, the production issue of the header.
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, "
                                           "TarafeSanadID, Vaziyat, IUserId) VALUES (950.101, 106, 5.101, 3.101, 950, '980511', '980511', "
                                           "1.101, 4, 1)"));
        // One row issuing 500 units of item 901.101.
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh) VALUES "
                                           "(950.101, 950.101, 901.101, 500)"));
        // Its rial amount of 20000 is the issued value in the goods test's variance: (20000 −
        // 8000) × 100 / 400 = 3000.
        warehouse().Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateSadereh) VALUES "
                                           "(950.101, 950.101, 950.101, 20000)"));
        // A factory for the plans to name; production without a plan shows none.
        warehouse().Execute(QStringLiteral("INSERT INTO ProductPlanning..pFactory (FactorySN, FactoryID, Name) VALUES "
                                           "(900.101, 90, N'كارخانه آزمون')"));
        // Plans: 910.101 with 90 in month 4 and 120 in month 5, 911.101 with 280 in month 5, and
        // 903.101 with 10 in month 7; the plan procedure shows them as items 9910, 9911 and 9903.
        warehouse().Execute(QStringLiteral("INSERT INTO ProductPlanning..pBarnamehTolidMahaneh (BarnamehSN, FactoryID, KalaID, Sal, Mah, "
                                           "Meghdar) VALUES (900.101, 900.101, 910.101, 1398, 4, 90), (901.101, 900.101, 910.101, 1398, 5, 120), "
                                           "(902.101, 900.101, 911.101, 1398, 5, 280), (903.101, 900.101, 903.101, 1398, 7, 10)"));
    }

    // Runs the daily profit procedure with an empty first argument, the range as yymmdd text
    // (empty for an open end) and the mode: 0 gives a row per sold product, 1 a single summary
    // row, and 2 raises an error.
    datalib::Recordset profit(const QString &from, const QString &to, int mode)
    {
        return warehouse().Execute(QStringLiteral("exec sp_RptSoodAndZiyan ?, ?, ?, ?"), {QString(), from, to, mode});
    }
    // The row of product P (code 9910).
    static int rowOf(const datalib::Recordset &rs, const char *code)
    {
        // Finds a row by its kalacode text through dbvalue::toText; returns −1 when none matches.
        for (int i = 0; i < rs.recordCount(); ++i)
            if (dbvalue::toText(rs.rows().value(i, QStringLiteral("kalacode"))) == QLatin1String(code))
                return i;
        return -1;
    }
};

TEST_F(ProfitAndLossTest, GoodsModeGivesEachColumnByItsRule)
{
    // All of month 5 in goods mode.
    const datalib::Recordset rs = profit(QStringLiteral("980501"), QStringLiteral("980531"), 0);
    // The goods rows' 24 columns in this exact order; the names are also the keys read below.
    const QStringList keys = {"kalacode",      "forooshcode",        "KalaName",    "Sale",        "Bargasht",         "hazinehtabligh",
                              "Rialmavad",     "mavadavalie",        "rangvaesans", "kartoon",     "botry",            "darb",
                              "etiket",        "DastmozdSabet",      "DastmozdMotaghayer", "SarbarSabet", "SarbarMotaghayer", "EdariSabet",
                              "SaleSabet",     "MaliSabet",          "Moghayeratformul",   "ForooshMotaghayer", "karmozd", "profit"};
    ASSERT_EQ(rs.fieldCount(), keys.size());
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(rs.fieldName(i), keys[i]);
    ASSERT_EQ(rs.recordCount(), 1);  // Q was produced, not sold
    const int p = rowOf(rs, "9910");
    ASSERT_EQ(p, 0);
    // Worked from the header's figures: materials follow the 75 net bottles, 75 × 2 × 30 = 4500
    // for A and 75 × 20 = 1500 for bottles, making Rialmavad 6000; karmozd is 100 bottles produced
    // at 2; profit is 16000 − 1000 − 6000 − 3000 − 1000 − 500 − 70 − 30 − 200 = 4200.
    const struct {
        const char *column;
        double value;
    } cases[] = {
        {"Sale", 16000},           {"Bargasht", 1000},      {"mavadavalie", 75 * 2 * 30.0}, {"botry", 75 * 20.0},
        {"rangvaesans", 0},        {"kartoon", 0},          {"Rialmavad", 4500 + 1500},     {"DastmozdSabet", 1000},
        {"SarbarSabet", 500},      {"DastmozdMotaghayer", 0}, {"EdariSabet", 70},           {"SaleSabet", 30},
        {"MaliSabet", 0},          {"hazinehtabligh", 0},   {"karmozd", 200},
        // (20000 issued − 8000 standard) × P's 100 of 400 bottles produced
        {"Moghayeratformul", 3000},
        {"profit", 16000 - 1000 - 6000 - 3000 - 1000 - 500 - 70 - 30 - 200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_DOUBLE_EQ(rs.rows().value(p, QString::fromLatin1(c.column)).toDouble(), c.value);
    }
    // The sales code is the product code with an F in front.
    EXPECT_EQ(dbvalue::toText(rs.rows().value(p, QStringLiteral("forooshcode"))), QStringLiteral("F9910"));
}

TEST_F(ProfitAndLossTest, RangesSpreadAndProrateTheAmounts)
{
    // Variable wages and overhead, and expenses of the three other lines in month 5.
    warehouse().Execute(QStringLiteral("UPDATE Std_BackList SET DastmozdMotaghayer = 310, SarbarMotaghayer = 62 WHERE Sal = 1398 AND Mah = 5"));
    warehouse().Execute(QStringLiteral("INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (900.151, N'مالي'), (901.151, N'تبليغات'), "
                                       "(902.151, N'فروش متغير')"));
    warehouse().Execute(QStringLiteral("INSERT INTO Tsp_Std_HazinehSatr (Costtypeid, Satr) VALUES (900.151, 3), (901.151, 4), (902.151, 6)"));
    // Three ways to date a cost: 31 by the two-digit year 98 and month 5, 62 by year 1398 and
    // month 5, and 9 by a one-day range on 980516.
    warehouse().Execute(QStringLiteral("INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES "
                                       "(910.101, 900.151, 98, 5, NULL, NULL, 31), (911.101, 901.151, 1398, 5, NULL, NULL, 62), "
                                       "(912.101, 902.151, NULL, NULL, '980516', '980516', 9)"));
    // Each case is a range, a column of P's row and its value; month amounts are prorated by days,
    // e.g. fixed wages 1000 × 16 / 31 ≈ 516.13 for 05/16 to 05/31.
    const struct {
        const char *from, *to;
        const char *column;
        double value;
    } cases[] = {
        {"980501", "980531", "DastmozdMotaghayer", 310},
        {"980501", "980531", "SarbarMotaghayer", 62},
        {"980501", "980531", "MaliSabet", 31},  // a two-digit year of a monthly amount
        {"980501", "980531", "hazinehtabligh", 62},
        {"980501", "980531", "ForooshMotaghayer", 9},
        // 16 of the month's 31 days: only the return, so the sales basis is 0 and the bottles −5
        {"980516", "980531", "Sale", 0},
        {"980516", "980531", "Bargasht", 1000},
        {"980516", "980531", "DastmozdSabet", 1000.0 * 16 / 31},
        {"980516", "980531", "EdariSabet", 0},
        {"980516", "980531", "botry", -5 * 30.0},  // B's rate of 05/20 alone: 300 ÷ 10
        {"980516", "980531", "mavadavalie", 0},     // A has no receipt in the range
        // An open start: every month up to 05/31, rates since the first receipt
        {"", "980531", "DastmozdSabet", 1300},
        {"", "980531", "mavadavalie", 75 * 2 * 20.0},
        {"", "980531", "rangvaesans", 75 * 0.5 * 5},
        {"", "980531", "karmozd", 300},
    };
    // EXPECT_NEAR with 0.001 allows for the fractional prorated amounts.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "-" << c.to << " " << c.column);
        const datalib::Recordset rs = profit(QString::fromLatin1(c.from), QString::fromLatin1(c.to), 0);
        const int p = rowOf(rs, "9910");
        // Even a range holding only the return must give P a row.
        ASSERT_GE(p, 0);
        EXPECT_NEAR(rs.rows().value(p, QString::fromLatin1(c.column)).toDouble(), c.value, 0.001);
    }
    // No sales in the range: no rows, and a summary of zeros.
    EXPECT_EQ(profit(QStringLiteral("980601"), QStringLiteral("980631"), 0).recordCount(), 0);
    // Summary mode still returns one row, with sale and profit 0.
    const datalib::Recordset none = profit(QStringLiteral("980601"), QStringLiteral("980631"), 1);
    ASSERT_EQ(none.recordCount(), 1);
    EXPECT_DOUBLE_EQ(none.value(u"sale").toDouble(), 0);
    EXPECT_DOUBLE_EQ(none.value(u"sod").toDouble(), 0);
}

TEST_F(ProfitAndLossTest, SummaryModeSumsTheGoodsRowsAndItsTotalsAreTheirParts)
{
    // A sale of Q on 980525, 100 bottles for 9000, so goods mode has two rows to sum.
    warehouse().Execute(QStringLiteral("INSERT INTO Std_ForooshRoozaneh (ForooshRoozanehID, MahsolID, Date, Bargasht, Tedadbotry, "
                                       "TedadKartoon, Rial, Sood) VALUES (902, 911.101, '980525', 0, 100, 8, 9000, 900)"));
    // Non-zero variable wages and overhead, so their summary totals are not trivially zero.
    warehouse().Execute(QStringLiteral("UPDATE Std_BackList SET DastmozdMotaghayer = 50, SarbarMotaghayer = 25 WHERE Sal = 1398 AND Mah = 5"));
    // Month 5 and a range open at both ends, each run in both modes.
    for (const char *const *range : {std::array<const char *, 2>{"980501", "980531"}.data(),
                                     std::array<const char *, 2>{"", ""}.data()}) {
        SCOPED_TRACE(range[0]);
        const datalib::Recordset goods = profit(QString::fromLatin1(range[0]), QString::fromLatin1(range[1]), 0);
        const datalib::Recordset sum = profit(QString::fromLatin1(range[0]), QString::fromLatin1(range[1]), 1);
        ASSERT_EQ(sum.recordCount(), 1);
        // The summary row has 23 fields.
        EXPECT_EQ(sum.fieldCount(), 23);
        // Sums a goods column over all product rows of the same range.
        const auto total = [&](const char *column) {
            double t = 0;
            for (int i = 0; i < goods.recordCount(); ++i)
                t += goods.rows().value(i, QString::fromLatin1(column)).toDouble();
            return t;
        };
        // Reads a summary field by name.
        const auto field = [&](const char *column) { return sum.value(QString::fromLatin1(column)).toDouble(); };
        // Plain summary columns are sums of goods columns, sales net of returns and the two
        // materials joined; each subtotal must equal its parts as read from the summary itself,
        // and sod is checked both from its parts and against the goods' profit total.
        const struct {
            const char *summary;
            double expected;
        } cases[] = {
            {"sale", total("Sale")},
            {"SaleKhales", total("Sale") - total("Bargasht")},
            {"Mavad", total("mavadavalie") + total("rangvaesans")},
            {"kartoon", total("kartoon")},
            {"botry", total("botry")},
            {"darb", total("darb")},
            {"etiket", total("etiket")},
            {"Moghayeratformul", total("Moghayeratformul")},
            {"rialmavad", total("Rialmavad") + total("Moghayeratformul")},
            {"sarbarsabet", total("SarbarSabet")},
            {"sarbarmotaghayer", total("SarbarMotaghayer")},
            {"dastmozdsabet", total("DastmozdSabet")},
            {"dastmozdmotaghayer", total("DastmozdMotaghayer")},
            {"karmozd", total("karmozd")},
            {"edarisabet", total("EdariSabet")},
            {"salesabet", total("SaleSabet")},
            {"ForooshMotaghayer", total("ForooshMotaghayer")},
            {"malisabet", total("MaliSabet")},
            {"hazinehtabligh", total("hazinehtabligh")},
            {"jamhazinehabejozmavad", field("sarbarsabet") + field("sarbarmotaghayer") + field("dastmozdsabet")
                                          + field("dastmozdmotaghayer") + field("karmozd")},
            {"SodNakhales", field("SaleKhales") - field("rialmavad") - field("jamhazinehabejozmavad")},
            {"jamhazineha", field("edarisabet") + field("salesabet") + field("ForooshMotaghayer") + field("malisabet")
                                + field("hazinehtabligh")},
            {"sod", field("SodNakhales") - field("jamhazineha")},
            {"sod", total("profit")},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.summary);
            // 0.01 allows for rounding in summed doubles.
            EXPECT_NEAR(field(c.summary), c.expected, 0.01);
        }
        // At least two rows and non-zero sales, so no check passes as zero equal to zero.
        EXPECT_GE(goods.recordCount(), 2);
        EXPECT_NE(field("sale"), 0);
    }
    // Mode 2 is neither goods nor summary, and the procedure refuses it.
    EXPECT_THROW(profit(QStringLiteral("980501"), QStringLiteral("980531"), 2), DbError);
}

TEST_F(ProfitAndLossTest, PlanProcedureByYearAndMonths)
{
    // The grid's seven columns in bracketed form, as the screen keys them.
    const QStringList columns = {"[كارخانه]", "[عنوان كالا]", "[برنامه توليد]", "[ميزان توليد]", "[فروش كارتني]", "[فروش ريالي]",
                                 "[فروش ريالي با كسر مارجين]"};
    // Each case is a statement of two-digit year, first and last month, with the rows it must give
    // in this order; for month 5 P shows plan 120, production 100 and rial 15000, the 16000 sale
    // less the 1000 return, and for the whole year plan 90 + 120 = 210 and production 100 + 50 of
    // month 2.
    const struct {
        const char *statement;
        QStringList rows;  // code: plan|production|cartons|rial|less margin
    } cases[] = {
        {" exec sp_Mizan_Barnameh_Tolid_backup_ 98,5,5",
         {QStringLiteral("كارخانه آزمون|كالا 9910|120|100|6.25|15000|11250"), QStringLiteral("كارخانه آزمون|كالا 9911|280|300|0|0|0")}},
        // month 0 an open end: the whole year (the plan of month 7 of a material too)
        {" exec sp_Mizan_Barnameh_Tolid_backup_ 98,0,0",
         {QStringLiteral("كارخانه آزمون|كالا 9903|10|0|0|0|0"), QStringLiteral("كارخانه آزمون|كالا 9910|210|150|6.25|15000|11250"),
          QStringLiteral("كارخانه آزمون|كالا 9911|280|300|0|0|0")}},
        {" exec sp_Mizan_Barnameh_Tolid_backup_ 98,2,0",
         {QStringLiteral("كارخانه آزمون|كالا 9903|10|0|0|0|0"), QStringLiteral("كارخانه آزمون|كالا 9910|210|150|6.25|15000|11250"),
          QStringLiteral("كارخانه آزمون|كالا 9911|280|300|0|0|0")}},
        {" exec sp_Mizan_Barnameh_Tolid_backup_ 98,3,4", {QStringLiteral("كارخانه آزمون|كالا 9910|90|0|0|0|0")}},
        // production without a plan has no factory
        {" exec sp_Mizan_Barnameh_Tolid_backup_ 98,2,2", {QStringLiteral("|كالا 9910|0|50|0|0|0")}},
        {" exec sp_Mizan_Barnameh_Tolid_backup_ 98,6,4", {}},  // reversed: no month
        {" exec sp_Mizan_Barnameh_Tolid_backup_ 97,5,5", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statement);
        const datalib::Recordset rs = warehouse().Execute(QString::fromUtf8(c.statement));
        QStringList rows;
        for (int i = 0; i < rs.recordCount(); ++i) {
            QStringList cells;
            for (const QString &column : columns)
                cells << dbvalue::toText(rs.rows().value(i, column.mid(1, column.size() - 2)));
            rows << cells.join(u'|');
        }
        EXPECT_EQ(rows, c.rows);
    }
    // Month 13 is rejected by the procedure with a DbError.
    EXPECT_THROW(warehouse().Execute(QStringLiteral(" exec sp_Mizan_Barnameh_Tolid_backup_ 98,13,1")), DbError);
}

// --- the screens

class ProfitAndLossScreens : public ProfitAndLossTest {
protected:
    // Closes and deletes the summary report a test left open, found through
    // rptsodrozaneh::existing(), before the base teardown runs.
    void TearDown() override
    {
        if (reports::rptsodrozaneh *open = reports::rptsodrozaneh::existing()) {
            open->Close();
            delete open;
        }
        ProfitAndLossTest::TearDown();
    }
    // Clicks with the mouse and then processes pending events, so slots queued by the click have
    // run before the test looks.
    static void click(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Opens the daily screen, sets both dates as yymmdd text and runs it with OK.
    reports::Frm_RptSoodAndZiyan &runDaily(const char *from, const char *to)
    {
        auto &f = openScreen<reports::Frm_RptSoodAndZiyan>("Frm_RptSoodAndZiyan");
        f.txtAzDAte->setDateString(QString::fromLatin1(from));
        f.txtTaDate->setDateString(QString::fromLatin1(to));
        click(f.CmdOk);
        return f;
    }
    // The printed text of a report's pages as a reader copies it.
    QString pdfText(reportman::Report &r)
    {
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(QStringLiteral("sod.pdf")));
        pdf.Export(r.pages());
        // -layout keeps each printed line's words together on one line, so legend and heading
        // texts can be found whole.
        return reportman::test::readable(
            reportman::test::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")}));
    }
    // Reads a grid cell as a number through the screen's own gridAmount.
    static double amount(const datalib::FlexGrid &g, int row, int col) { return reports::Frm_RptSoodAndZiyan::gridAmount(g, row, col); }
    TempDir dir;
};

TEST_F(ProfitAndLossScreens, DailyReportLaysOutTotalsAndColoursTheRows)
{
    // Q sold below its share of the wages and of the variance (9000 of its 300 bottles made):
    // a loss, while P's profit keeps the total above 0.
    warehouse().Execute(QStringLiteral("INSERT INTO Std_ForooshRoozaneh (ForooshRoozanehID, MahsolID, Date, Bargasht, Tedadbotry, "
                                       "TedadKartoon, Rial, Sood) VALUES (903, 911.101, '980525', 0, 100, 8, 8000, 0)"));
    auto &f = openScreen<reports::Frm_RptSoodAndZiyan>("Frm_RptSoodAndZiyan");
    EXPECT_EQ(f.windowTitle(), QStringLiteral("گزارش سود و زيان"));
    // Default range: 840101 to today.
    EXPECT_EQ(f.txtAzDAte->DateString(), QStringLiteral("840101"));
    EXPECT_EQ(f.txtTaDate->DateString(), core::TodayShamsi());
    f.txtAzDAte->setDateString(QStringLiteral("980501"));
    f.txtTaDate->setDateString(QStringLiteral("980531"));
    click(f.CmdOk);
    datalib::FlexGrid &g = *f.Viewer()->FlexGrid();
    // kCaptions holds the header captions joined by '|'; the grid must have one column per
    // caption, in order.
    const QStringList captions = reports::Frm_RptSoodAndZiyan::kCaptions.split(u'|');
    ASSERT_EQ(g.Cols(), captions.size());
    for (int c = 0; c < g.Cols(); ++c)
        EXPECT_EQ(g.TextMatrix(0, c), captions[c]) << c;
    // Three frozen columns.
    EXPECT_EQ(g.FrozenCols(), 3);
    // Every column after the first uses the "(#,#)" amount format except the two code columns,
    // which stay unformatted.
    for (int c = 1; c < g.Cols(); ++c) {
        const QString key = g.ColKey(c);
        EXPECT_EQ(g.ColFormat(c), key == QLatin1String("kalacode") || key == QLatin1String("forooshcode") ? QString() : QStringLiteral("(#,#)"))
            << key.toStdString();
    }
    // Two products and the total row below them.
    ASSERT_EQ(g.Rows(), g.FixedRows() + 3);
    const int total = g.Rows() - 1;
    // The last row is a subtotal row whose kTotalKeys columns equal the sum of the product rows
    // above, within 0.01, on the total colour.
    EXPECT_TRUE(g.IsSubtotal(total));
    for (const QString &key : reports::Frm_RptSoodAndZiyan::kTotalKeys) {
        SCOPED_TRACE(key.toStdString());
        const int col = g.ColIndex(key);
        ASSERT_GE(col, 0);
        double sum = 0;
        for (int r = g.FixedRows(); r < total; ++r)
            sum += g.Cell(datalib::FlexGrid::CellValue, r, col).toDouble();
        EXPECT_NEAR(amount(g, total, col), sum, 0.01);
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, total, col).toUInt(), reports::Frm_RptSoodAndZiyan::kTotalColour);
    }
    const int profit = g.ColIndex(QStringLiteral("profit"));
    const int code = g.ColIndex(QStringLiteral("kalacode"));
    // The product code shows no thousands separator.
    EXPECT_EQ(g.Cell(datalib::FlexGrid::CellTextDisplay, g.FixedRows(), code).toString().contains(u','), false);
    // Each row, the total included, has its first and last columns in the loss colour exactly when
    // its profit is negative.
    for (int r = g.FixedRows(); r <= total; ++r) {
        const bool loss = amount(g, r, profit) < 0;
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellForeColor, r, 1).toUInt() == reports::Frm_RptSoodAndZiyan::kLossColour, loss) << r;
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellForeColor, r, g.Cols() - 1).toUInt() == reports::Frm_RptSoodAndZiyan::kLossColour, loss)
            << r;
    }
    // The second product row is Q, at a loss, while the total stays in profit.
    EXPECT_EQ(g.TextMatrix(g.FixedRows() + 1, code), QStringLiteral("9911"));
    EXPECT_LT(amount(g, g.FixedRows() + 1, profit), 0);
    EXPECT_GT(amount(g, total, profit), 0);

    // Only the return in the range: a loss in the total row too, red on yellow.
    f.txtAzDAte->setDateString(QStringLiteral("980516"));
    f.txtTaDate->setDateString(QStringLiteral("980524"));
    click(f.CmdOk);
    // Days 16 to 24 hold only P's return: one product row and the total, both below zero.
    ASSERT_EQ(g.Rows(), g.FixedRows() + 2);
    EXPECT_LT(amount(g, g.Rows() - 1, profit), 0);
    EXPECT_EQ(g.Cell(datalib::FlexGrid::CellForeColor, g.Rows() - 1, 1).toUInt(), reports::Frm_RptSoodAndZiyan::kLossColour);
    EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, g.Rows() - 1, 1).toUInt(), reports::Frm_RptSoodAndZiyan::kTotalColour);

    // The export gets the grid with its rows.
    core::GridExportRequest asked;
    // Replaces the export dialog with a lambda that keeps the request, then restores the default
    // by passing an empty function.
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    click(f.cmdExcel);
    core::setGridExportDialog({});
    // The request carries the grid's table view, its full row count and style 1.
    EXPECT_EQ(asked.grid, g.tableView());
    EXPECT_EQ(asked.rows, g.Rows());
    EXPECT_EQ(asked.style, 1);

    // F1 opens the screen's page; Enter moves on from the first date.
    QTest::keyClick(&f, Qt::Key_F1);
    // F1 asks the services stub for the screen's help page.
    EXPECT_EQ(services.calls.last(), QStringLiteral("ShowHtmlHelp:Html\\Re Riali Sood Zian Roozaneh.htm"));
    // Shown and activated so keyboard focus works offscreen; Return on the focused date field must
    // then move focus to another widget.
    f.show();
    f.activateWindow();
    f.txtTaDate->setFocus();
    QWidget *from = QApplication::focusWidget();
    ASSERT_NE(from, nullptr);
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), from);

    // Nothing sold: the header alone, no total row.
    f.txtAzDAte->setDateString(QStringLiteral("970101"));
    f.txtTaDate->setDateString(QStringLiteral("970131"));
    click(f.CmdOk);
    // 1397/01 has no sales: only the header rows remain, no total row, and no message box.
    EXPECT_EQ(g.Rows(), g.FixedRows());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ProfitAndLossScreens, SummaryPrintsSharesLegendAndBars)
{
    // Each case one record: the field set at `amount`, sale and net profit as given.
    const struct {
        const char *field;
        double sale, amount, sod;
        const char *percent;  // of `field`
        const char *legend;   // entry 11
        int bars;             // side by side on one line of the page
    } cases[] = {
        {"kartoon", 1000, 1.25, 125, "0.12", "11 *** 12.5", 11},  // a tie goes to the even digit
        {"kartoon", 1000, 3.75, 125, "0.38", "11 *** 12.5", 11},
        {"darb", 1000, -50, -20, "-5", "11 *** -2", 10},  // the loss's bar hangs below the line
        {"darb", 0, 50, 125, "", "11 *** ", 1},            // no bars: the legend's keys alone
    };
    // Each case feeds the summary report one record in the order of kLines: sale and sod as given,
    // field set to amount, every other column 10; a percent is amount over sale × 100, e.g. 1.25 /
    // 1000 × 100 = 0.125 shown as 0.12, and legend 11 carries sod's share, 125 / 1000 × 100 =
    // 12.5.
    QStringList columns;
    for (const auto &l : reports::rptsodrozaneh::kLines)
        columns << QString::fromLatin1(l.field);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.amount << " of " << c.sale);
        QVariantList row;
        for (const QString &column : columns)
            row << (column == QLatin1String("sale") ? QVariant(c.sale)
                    : column == QLatin1String("sod") ? QVariant(c.sod)
                    : column == QLatin1String(c.field) ? QVariant(c.amount)
                                                       : QVariant(10.0));
        // A report built here, apart from the screen's single instance, and run on the hand-made
        // recordset.
        reports::rptsodrozaneh r;
        r.dataControl().setRecordset(datalib::Recordset(reportman::test::rowsOf(columns, {row})));
        r.Run();
        const QString text = pdfText(r);
        const QStringList legend = reportman::test::textsNamed(r.pages(), QStringLiteral("lblLegend11"));
        EXPECT_EQ(legend, QStringList{QString::fromLatin1(c.legend)});
        EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("lblPercent_") + QString::fromLatin1(c.field)),
                  QStringList{QString::fromLatin1(c.percent)});
        // With sale 0 no share can be worked out: sod's percent is empty and legend 1 keeps only
        // its key.
        if (c.sale == 0) {
            EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("lblPercent_sod")), QStringList{QString()});
            EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("lblLegend1")), QStringList{QStringLiteral("1 *** ")});
        } else {
            EXPECT_TRUE(text.contains(QString::fromLatin1(c.legend))) << text.toStdString();
            // 10 of every other row is 1% of 1000.
            EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("lblPercent_sarbarsabet")), QStringList{QStringLiteral("1")});
        }
        EXPECT_TRUE(text.contains(QStringLiteral("گزارش سر جمع سود زيان روزانه")) || text.contains(QStringLiteral("سود زيان روزانه")));
        for (const char *heading : {"شرح", "ميليون ريال", "درصد", "نمودار"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;

        // The bars in the page as drawn: eleven coloured runs across the chart with a sale.
        const reportman::Page &page = r.pages().pages().first();
        QImage image(page.size / 15, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(1.0 / 15, 1.0 / 15);
        reportman::renderPage(painter, page);
        painter.end();
        int most = 0;
        for (int y = 0; y < image.height(); ++y) {
            int runs = 0;
            bool in = false;
            for (int x = 0; x < image.width(); ++x) {
                const QColor px = image.pixelColor(x, y);
                // Saturation and value above 100 leave out white, black and grey text and lines
                // and keep the bar colours.
                const bool bar = px.hsvSaturation() > 100 && px.value() > 100;
                runs += bar && !in;
                in = bar;
            }
            most = std::max(most, runs);
        }
        EXPECT_EQ(most, c.bars);
    }
    // The colour helpers read a 0x00BBGGRR value: red from the low byte, blue from the third.
    EXPECT_EQ(reports::rptsodrozaneh::RedFromRGB(0x00336699), 0x99);
    EXPECT_EQ(reports::rptsodrozaneh::GreenFromRGB(0x00336699), 0x66);
    EXPECT_EQ(reports::rptsodrozaneh::BlueFromRGB(0x00336699), 0x33);
}

// A sales database the server cannot read (SaleDB naming none, or not a plain name): the grid
// and the summary show the server's message in the library's error box, nothing is printed,
// and both run again once the setting is mended.
TEST_F(ProfitAndLossScreens, AFailingSalesDatabaseShowsTheServersMessageAndTheScreenGoesOn)
{
    // A first run fills the grid, whose row count must come back once the setting is removed.
    auto &f = runDaily("980501", "980531");
    datalib::FlexGrid &g = *f.Viewer()->FlexGrid();
    const int rows = g.Rows();
    ASSERT_GT(rows, g.FixedRows());
    // A database that does not exist, and a name with a semicolon that the server refuses with its
    // own message naming SaleDB.
    const struct {
        const char *saleDb;
        const char *message;  // a part of the server's message
    } cases[] = {{"NoSuchSales", "NoSuchSales"}, {"Sales;x", "نام پايگاه داده فروش (SaleDB) نادرست است"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saleDb);
        // Replaces the SaleDB preference with the case's name.
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'SaleDB'"));
        warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefState) VALUES ('SaleDB', ?, 1)"),
                            {QString::fromUtf8(c.saleDb)});
        // OK and the summary button must each show one error box with the server's text, restore
        // the cursor and keep the screen open.
        for (QAbstractButton *button : {static_cast<QAbstractButton *>(f.CmdOk), static_cast<QAbstractButton *>(f.CmdSarJAm)}) {
            SCOPED_TRACE(button->text().toStdString());
            boxes.clear();
            click(button);
            QApplication::processEvents();
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_TRUE(boxes.shown()[0].text.contains(QString::fromUtf8(c.message))) << boxes.shown()[0].text.toStdString();
            EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("خطا"));
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_TRUE(f.isVisible());
        }
        // Neither failure created the summary report.
        EXPECT_EQ(reports::rptsodrozaneh::existing(), nullptr) << "nothing printed";
    }
    // With the preference removed both buttons run again: no box, the grid back to its first row
    // count, and the summary's viewer visible.
    warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'SaleDB'"));
    boxes.clear();
    click(f.CmdOk);
    click(f.CmdSarJAm);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(g.Rows(), rows);
    ASSERT_NE(reports::rptsodrozaneh::existing(), nullptr);
    EXPECT_TRUE(reports::rptsodrozaneh::existing()->viewer()->isVisible());
}

TEST_F(ProfitAndLossScreens, SummaryButtonRunsTheRangeIntoTheOneInstance)
{
    auto &f = runDaily("980501", "980531");
    click(f.CmdSarJAm);
    reports::rptsodrozaneh *shown = reports::rptsodrozaneh::existing();
    ASSERT_NE(shown, nullptr);
    // The summary opens maximised at 100% zoom.
    EXPECT_TRUE(shown->isMaximized());
    EXPECT_EQ(shown->viewer()->zoom(), 100);
    const QString text = pdfText(*shown);
    // The printed range in short form and today's date in full.
    for (const char *date : {"98/05/01", "98/05/31", "1403/03/02"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(date))) << date;
    // The summary's sale and profit are the grid's totals.
    datalib::FlexGrid &g = *f.Viewer()->FlexGrid();
    // Sale of the grid's total row, which the summary prints in txt_sale with the "#,##0" format.
    const double sale = amount(g, g.Rows() - 1, g.ColIndex(QStringLiteral("Sale")));
    EXPECT_EQ(reportman::test::textsNamed(shown->pages(), QStringLiteral("txt_sale")), QStringList{reportman::formatValue(sale, QStringLiteral("#,##0"))});
    // A second click reuses the existing instance rather than making another.
    click(f.CmdSarJAm);
    EXPECT_EQ(reports::rptsodrozaneh::existing(), shown) << "one instance";
}

TEST_F(ProfitAndLossScreens, PlanReportChecksTheYearAndSendsTwoDigitsAndMonths)
{
    auto &f = openScreen<reports::Frm_Tolid_Foroosh>("Frm_Tolid_Foroosh");
    // Defaults: year 1403, both month lists on their third item, twelve months, and years starting
    // at 1385.
    EXPECT_EQ(f.cmb_sal->currentText(), QStringLiteral("1403"));
    EXPECT_EQ(f.cmbMah->currentIndex(), 2);  // 1403/03/02
    EXPECT_EQ(f.Cmb_Mah2->currentIndex(), 2);
    EXPECT_EQ(f.cmbMah->count(), 12);
    EXPECT_EQ(f.cmb_sal->itemText(0), QStringLiteral("1385"));
    // The first year after the list, which must be refused like 1384 before it.
    const QString beyond = QString::number(core::lastListedYear() + 1);
    // Month m's name from the list, or for 0 a text that names no month.
    const auto month = [&](int m) { return m ? f.cmbMah->itemText(m - 1) : QStringLiteral("بي نام"); };
    // Each case gives the year text, the two months, whether it is refused, the values bound to
    // the statement (two-digit year, then month numbers, 0 for a non-month) and the rows expected;
    // 1400 goes as "00".
    const struct {
        QString year;
        int from, to;  // 0: no month's name
        bool refused;
        QVariantList sent;
        int rows;
    } cases[] = {
        {QStringLiteral("1384"), 5, 5, true, {}, 0},
        {QString(), 5, 5, true, {}, 0},
        {beyond, 5, 5, true, {}, 0},
        {QStringLiteral("1398"), 5, 5, false, {QStringLiteral("98"), 5, 5}, 2},
        {QStringLiteral("1398"), 0, 7, false, {QStringLiteral("98"), 0, 7}, 3},
        {QStringLiteral("1398"), 6, 4, false, {QStringLiteral("98"), 6, 4}, 0},
        {QStringLiteral("1390"), 1, 12, false, {QStringLiteral("90"), 1, 12}, 0},
        {QStringLiteral("1400"), 1, 12, false, {QStringLiteral("00"), 1, 12}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.year.toStdString() << " " << c.from << "-" << c.to);
        boxes.clear();
        f.cmb_sal->setEditText(c.year);
        f.cmbMah->setEditText(month(c.from));
        f.Cmb_Mah2->setEditText(month(c.to));
        // Bound values of the previous call, to show that a refused case sends nothing.
        const QVariantList before = f.lastCall().boundValues();
        // Seen from the view while the rows come in: exit is off, the run button not.
        QList<bool> during;
        // Records the enabled state of the run and exit buttons each time the view emits
        // GetGridProperties while the rows load.
        const QMetaObject::Connection watch = QObject::connect(f.dataView(), &dataview::CXDataView::GetGridProperties, &f, [&] {
            during << f.Cmd_Run->isEnabled() << f.Cmd_Exit->isEnabled();
        });
        click(f.Cmd_Run);
        // Disconnected at once, so later runs record nothing.
        QObject::disconnect(watch);
        if (!c.refused)
            EXPECT_EQ(during, (QList<bool>{true, false}));
        if (c.refused) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("ورودي را درست انتخاب نماييد"));
            EXPECT_EQ(boxes.shown()[0].flags, int(os::MbOkOnly));
            EXPECT_EQ(f.lastCall().boundValues(), before);
            continue;
        }
        EXPECT_EQ(f.lastCall().boundValues(), c.sent);
        EXPECT_TRUE(f.Cmd_Exit->isEnabled());
        datalib::FlexGrid &g = *f.dataView()->FlexGrid();
        EXPECT_EQ(g.Rows() - g.FixedRows(), c.rows);
        // No rows is not a refusal: the values are sent, and then the no-report message is shown.
        if (c.rows == 0) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("گزارشي براي نمايش وجود ندارد !"));
            continue;
        }
        EXPECT_TRUE(boxes.shown().isEmpty());
        // Three frozen columns, the five amount columns in "(#,#)" and the item title unformatted.
        EXPECT_EQ(g.FrozenCols(), 3);
        for (const char *key : {"[برنامه توليد]", "[ميزان توليد]", "[فروش كارتني]", "[فروش ريالي]", "[فروش ريالي با كسر مارجين]"})
            EXPECT_EQ(g.ColFormat(g.ColIndex(QString::fromUtf8(key))), QStringLiteral("(#,#)")) << key;
        EXPECT_EQ(g.ColFormat(g.ColIndex(QStringLiteral("[عنوان كالا]"))), QString());
    }
    // The command bar's Print gives the grid's print-out.
    f.cmb_sal->setEditText(QStringLiteral("1398"));
    f.cmbMah->setEditText(month(5));
    f.Cmb_Mah2->setEditText(month(5));
    // A run that gives rows, so Print has something to print.
    click(f.Cmd_Run);
    // The session template gets the program interface, through which the command bar's Print
    // builds a GridReportCtrl under the grid.
    core::session().gTemplate->setInterface(&dataview::programInterface());
    press(*f.dataView(), datalib::CmdPrint);
    EXPECT_NE(f.dataView()->FlexGrid()->findChild<datalib::GridReportCtrl *>(), nullptr);
}

TEST_F(ProfitAndLossScreens, CorpusEntriesRunOnTheEmbeddedSchema)
{
    // Skips the test when the corpus is not available.
    VEMAK_SKIP_WITHOUT_CORPUS();
    // Placeholder values for month 5 of 1398: yymmdd dates, a two-digit year and month numbers.
    const QList<std::pair<const char *, const char *>> values = {{"{from date}", "980501"},
                                                                 {"{to date}", "980531"},
                                                                 {"{year last two digits}", "98"},
                                                                 {"{first month number}", "5"},
                                                                 {"{last month number}", "5"}};
    int ran = 0;
    for (const vemak::test::CorpusEntry &entry : vemak::test::corpusEntriesOf({"Frm_RptSoodAndZiyan", "Frm_Tolid_Foroosh"})) {
        SCOPED_TRACE(vemak::test::corpusPlace(entry));
        vemak::test::CorpusEntry ours = entry;
        for (const auto &[name, value] : values)
            ours.text.replace(QString::fromLatin1(name), QString::fromLatin1(value));
        // Every placeholder must have been replaced before the text runs.
        ASSERT_FALSE(ours.text.contains(u'{'));
        const datalib::Recordset rs = warehouse().Execute(vemak::test::concreteText(ours));
        // Each text runs on the schema and gives rows with the fixture's data.
        EXPECT_GT(rs.recordCount(), 0);
        ++ran;
    }
    // Exactly two entries across both screens.
    EXPECT_EQ(ran, 2);
}

}  // namespace
