// The cost window's result procedures and views on a computed version of the small cost
// fixture (CostComputationFixture.h): the cost rows per product or per bottle, the materials
// of the listed warehouses, and one product's detail per production receipt.

#include "reports/management/CostComputationFixture.h"

#include "reports/management/CostResultReports.h"
#include "reports/management/Frm_RptBahayTamamShodeh1.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportTestSupport.h"
#include "support/TempDir.h"
#include "support/gui/ExportDialogDriver.h"
#include "session/Rights.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace vemak;
using namespace vemak::test;

namespace {

class CostResultViewsTest : public CostFixture {
protected:
    // Used as the tolerance of every width and height check, so an expected width of 2500 passes
    // anywhere from 2485 to 2515.
    static constexpr int kPixel = 15;  // twips the grid may round a size by
    // Reads the cell's display text, after the column's format is applied. This is why the tests
    // compare against strings such as "4,000." rather than numbers.
    static QString shown(datalib::FlexGrid &g, int row, int col)
    {
        return g.Cell(datalib::FlexGrid::CellTextDisplay, row, col).toString();
    }
    // Runs the statement on the warehouse connection, with the ? markers taking the list's values
    // in order.
    datalib::Recordset run(const QString &sql, const QVariantList &params) { return warehouse().Execute(sql, params); }
    // Collects field names in result order, so the joined comparison in the first test checks
    // column order as well as presence.
    static QStringList columnsOf(const datalib::Recordset &rs)
    {
        QStringList names;
        for (int c = 0; c < rs.fieldCount(); ++c)
            names << rs.fieldName(c);
        return names;
    }
    // Opens the window and moves the versions view's current row to the one whose ID equals
    // version. If no row matches, the loop ends with the cursor on the last row. With no rows, as
    // in the last test with -1, the loop does not run at all.
    reports::Frm_RptBahayTamamShodeh1 &openOn(int version)
    {
        auto &f = openScreen<reports::Frm_RptBahayTamamShodeh1>("Frm_RptBahayTamamShodeh1");
        datalib::DataViewEngine &e = f.versionsView()->DataView().engine();
        for (qint64 r = 0; r < e.DataRows(); ++r) {
            e.moveTo(r);
            if ((*f.versionsView())(QStringLiteral("ID")).toInt() == version)
                break;
        }
        return f;
    }
    // Clicks through QTest, so a disabled button ignores the click as it would for a user. It then
    // processes pending events, so queued slots have run before the test reads the window.
    static void press(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Returns the text of every printed object with this name across all pages, one entry per
    // occurrence. A null report gives an empty list, so a missing report fails the comparison
    // instead of dereferencing null.
    static QStringList texts(reportman::Report *r, const char *name)
    {
        return r ? reportman::test::textsNamed(r->pages(), QString::fromLatin1(name)) : QStringList();
    }
    // The printed text as a reader copies it.
    QString pdfText(reportman::Report &r)
    {
        // Each call writes the same cost.pdf in the test's temporary directory. pdftotext gets "-"
        // as its output, so the text comes back on standard output.
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(QStringLiteral("cost.pdf")));
        pdf.Export(r.pages());
        return reportman::test::readable(reportman::test::runProgram(QStringLiteral("pdftotext"), {pdf.FileName(), QStringLiteral("-")}));
    }
    // ASSERT_NE in a void helper returns only from this helper. A caller keeps running after a
    // missing print button and must check the report it expects.
    void printGrid(reports::Frm_RptBahayTamamShodeh1 &f)
    {
        QAbstractButton *print = f.resultView()->DataView().commandButton(datalib::CmdPrint);
        ASSERT_NE(print, nullptr);
        press(print);
    }
    // Holds the PDF and spreadsheet files. Google Test builds a new fixture for each test, so
    // every test gets its own directory.
    TempDir dir;
    // An empty result sums to 0. This is how the zero-row cases below pass their sum check.
    static double sumOf(const datalib::Recordset &rs, const char *column)
    {
        double sum = 0;
        for (int r = 0; r < rs.recordCount(); ++r)
            sum += rs.rows().value(r, QString::fromLatin1(column)).toDouble();
        return sum;
    }
};

// Calls each result procedure directly with the parameter shapes the window uses. Each case checks
// the exact column list, the row count and one column's sum.
TEST_F(CostResultViewsTest, TheResultProceduresReadTheVersionsRows)
{
    // The returned ID is passed as the version argument. id + 1 stands for a version with no rows,
    // as the zero-row cases expect.
    const int id = compute("98", "5", 0);
    // P (9910) made 100 bottles in 1398/05: raw 4000, bottles 3000 and other 250 by its first
    // structure; Q only wages and overhead.
    const QString cost = QStringLiteral("exec Sp_Get_Tsp_BahaytamShodeh ?, ?");
    // With one argument the amounts are per product: P 7825 and Q 1125. Dividing by bottles gives
    // the per-bottle case, 7825 / 100 = 78.25 for P and 1125 / 300 = 3.75 for Q.
    const QString costAlone = QStringLiteral("exec Sp_Get_Tsp_BahaytamShodeh ?");
    const QString materials = QStringLiteral("exec dbo.Sp_MavadAvaliyehMasrafShodeDarTolid ?, ?");
    const QString detail = QStringLiteral("exec Std_Bahaytamamshodeh_RizT10 ?, ?");
    // The expected list is compared joined with commas, so one renamed, added or moved column
    // fails every cost case.
    const QString costColumns = QStringLiteral("Pk,Bt_MasterID,Indate,ForooshCode,MahsolCode,CostCode,GName,KalaName,NoInPackage,"
                                               "Tedadbotry,MavadAvaliyeh,Kartoon,Botry,Darb,Etiket,Other,dastmozd,Sarbar,Karmozd,"
                                               "Ghaymat,GhaymatVahed,Mprice,VaznMahsol,Goroohekala");
    const QString materialColumns = QStringLiteral("KalaCode,KalaName,VahedeSanjesh,NesbatMeghdar,NesbatRial,Nerkh,bt_masterid");
    const QString detailColumns = QStringLiteral("VemakName,Shomareh,MoaserDate,TedadBotry,NoInpackage,KalaCode,kalaName,"
                                                 "NesbatMeghdar,NesbatRial,Nerkh,Type");
    // ASSERT_EQ on the row count sits in the test body, so a wrong count ends the whole test, not
    // only that case. Worked sums: P's bottles per bottle 3000 / 100 = 30. Its materials 4000 +
    // 3000 + 250 = 7250 in NesbatRial. The warehouse text with spaces and a second key still gives
    // the same three rows.
    const struct {
        const char *what;
        QString sql;
        QVariantList params;
        const QString &columns;
        int rows;
        const char *sumColumn;
        double sum;
    } cases[] = {
        {"cost per product", cost, {id, 0}, costColumns, 2, "MavadAvaliyeh", 4000},
        {"cost, the print's one argument", costAlone, {id}, costColumns, 2, "Ghaymat", 7825 + 1125},
        {"cost per bottle", cost, {id, 1}, costColumns, 2, "Botry", 30},
        {"cost per bottle, the total", cost, {id, 1}, costColumns, 2, "Ghaymat", 78.25 + 1125.0 / 300},
        {"cost of no version", cost, {id + 1, 0}, costColumns, 0, "Ghaymat", 0},
        {"materials of the production warehouse", materials, {id, QStringLiteral("5.101")}, materialColumns, 3, "NesbatRial", 7250},
        {"materials, the window's list text", materials, {id, QStringLiteral(" 5.101 , 1.101")}, materialColumns, 3, "NesbatMeghdar",
         200 + 100 + 50},
        {"materials of another warehouse", materials, {id, QStringLiteral("1.101")}, materialColumns, 0, "NesbatRial", 0},
        {"materials of an empty list", materials, {id, QString()}, materialColumns, 0, "NesbatRial", 0},
        {"detail of P", detail, {id, QStringLiteral("9910")}, detailColumns, 3, "NesbatRial", 7250},
        {"detail of Q, no structure", detail, {id, QStringLiteral("9911")}, detailColumns, 0, "NesbatRial", 0},
        {"detail of another version", detail, {id + 1, QStringLiteral("9910")}, detailColumns, 0, "NesbatRial", 0},
    };
    // SCOPED_TRACE labels any failure inside the loop with the case's description.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const datalib::Recordset rs = run(c.sql, c.params);
        EXPECT_EQ(columnsOf(rs).join(u','), c.columns);
        ASSERT_EQ(rs.recordCount(), c.rows);
        EXPECT_NEAR(sumOf(rs, c.sumColumn), c.sum, 1e-6);
    }
    // The materials' average rate and the detail's receipt fields.
    const datalib::Recordset m = run(materials, {id, QStringLiteral("5.101")});
    // Row 0 of the production warehouse's materials is item 9901, at an average rate of 20.
    // bt_masterid echoes the version passed in.
    EXPECT_EQ(m.rows().value(0, QStringLiteral("KalaCode")).toString(), QStringLiteral("9901"));
    EXPECT_DOUBLE_EQ(m.rows().value(0, QStringLiteral("Nerkh")).toDouble(), 20);
    EXPECT_EQ(m.rows().value(0, QStringLiteral("bt_masterid")).toInt(), id);
    const datalib::Recordset d = run(detail, {id, QStringLiteral("9910")});
    // All of P's detail rows come from the one production receipt, number 908, dated "980510", for
    // 100 bottles.
    for (int r = 0; r < d.recordCount(); ++r) {
        EXPECT_EQ(d.rows().value(r, QStringLiteral("Shomareh")).toInt(), 908);
        EXPECT_EQ(d.rows().value(r, QStringLiteral("MoaserDate")).toString(), QStringLiteral("980510"));
        EXPECT_DOUBLE_EQ(d.rows().value(r, QStringLiteral("TedadBotry")).toDouble(), 100);
    }
}

// Presses each view button in turn on one window. For each view it checks captions by position,
// hidden and frozen columns, band colours, formats, widths, row heights, alignment and the detail
// button.
TEST_F(CostResultViewsTest, EachViewLaysOutItsGrid)
{
    const int id = compute("98", "5", 0);
    auto &f = openOn(id);
    // Colours are compared as the unsigned values the grid reports for CellBackColor. header is
    // expected on row 0 of every banded column.
    const quint32 header = 0xBCEBD8, yellow = 0xE4FEFD, green = 0xF9FFF4, lime = 0x00FF9B;
    // Grid column indexes are one more than the procedure's field indexes. For example,
    // NoInPackage is cost field 8 and grid column 9, and VaznMahsol is field 22 and grid column
    // 23. FrozenCols must equal the grid index of frozenUpTo.
    const struct {
        QPushButton *button;
        int kind;
        int rows;  // data rows
        const char *frozenUpTo;
        QList<std::pair<int, const char16_t *>> captions;
        QStringList hidden;
        QList<std::pair<const char *, quint32>> bands;
        QList<std::pair<const char *, const char *>> formats;
        QList<std::pair<const char *, int>> widths;
        bool right;  // every column right-aligned
        bool detail;
    } cases[] = {
        {f.Cmd_BahayTamamShode, 1, 2, "NoInPackage",
         {{4, u"كد فروش"}, {5, u"كد وماک"}, {9, u"تعداد در كارتن"}, {23, u"وزن محصول توليد شده"}},
         {QStringLiteral("Pk"), QStringLiteral("Bt_MasterID"), QStringLiteral("Indate")},
         {{"MavadAvaliyeh", yellow}, {"Kartoon", green}, {"Ghaymat", green}, {"VaznMahsol", lime}},
         {{"ForooshCode", ""}, {"CostCode", ""}, {"Botry", "#,#.##"}},
         {{"ForooshCode", 650}, {"KalaName", 2500}, {"Botry", 1600}},
         false, true},
        {f.Cmd_KalaSakhteShodeh, 2, 2, "NoInPackage",
         {{5, u"كد وماک"}, {9, u"موجودي اول دوره تعداد بطري"}, {14, u"توليد طي دوره مبلغ"}, {27, u"قيمت تمام شده كالاي فروش رفته"}},
         {QStringLiteral("ID"), QStringLiteral("Bt_MasterID"), QStringLiteral("Sarjam")},
         {{"MojodiAvaldore_Nerkh", green}, {"Tolid_Rial", yellow}, {"FinalMojodi_Rial", yellow}, {"Sale_Tedadbotry", 0}},
         {{"KalaCode", ""}, {"Sale_Rial", "#,#.##"}},
         {{"KalaName", 2500}, {"Sale_Rial", 1500}},
         false, false},
        {f.Cmd_MavadAvaliyehMasrafShodeDarTolid, 4, 3, "KalaName",
         {{1, u"كد مواد"}, {6, u"نرخ ميانگين"}},
         {QStringLiteral("bt_masterid")},
         {},
         {{"NesbatRial", ""}},
         {{"KalaName", 4000}, {"NesbatRial", 1800}},
         true, false},
        {f.Cmd_RialResid, 5, 6, "KalaName",
         {{2, u"وماک"}, {7, u"نام كالا"}, {11, u"نوع ثبت"}},
         {QStringLiteral("Bt_MasterID")},
         {},
         {{"Rial", ""}},
         {{"KalaName", 3000}, {"Rial", 1400}},
         true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        press(c.button);
        // A message box after a press means the view failed. Its texts are printed to show why,
        // and ASSERT ends the test there.
        ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(f.viewKind(), c.kind);
        EXPECT_EQ(f.LblTitle->text(), c.button->text());
        EXPECT_TRUE(f.ResultArea->isVisible());
        datalib::FlexGrid &g = *f.resultView()->FlexGrid();
        // Data rows exclude the fixed header rows, so the materials view must hold exactly the
        // three rows its procedure returned.
        ASSERT_EQ(g.Rows() - g.FixedRows(), c.rows);
        for (const auto &[pos, caption] : c.captions)
            EXPECT_EQ(g.TextMatrix(0, pos), QString::fromUtf16(caption)) << pos;
        for (const QString &column : c.hidden)
            EXPECT_TRUE(g.ColHidden(g.ColIndex(column))) << column.toStdString();
        EXPECT_EQ(g.FrozenCols(), g.ColIndex(QString::fromLatin1(c.frozenUpTo)));
        for (const auto &[column, colour] : c.bands) {
            const int col = g.ColIndex(QString::fromLatin1(column));
            ASSERT_GE(col, 0) << column;
            // Row 1 must carry the band colour and row 0 the shared header colour. A band value of
            // 0, as for Sale_Tedadbotry, expects a zero back colour on row 1.
            EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, 1, col).toUInt(), colour) << column;
            EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, 0, col).toUInt(), header) << column;
        }
        for (const auto &[column, format] : c.formats)
            EXPECT_EQ(g.ColFormat(g.ColIndex(QString::fromLatin1(column))), QString::fromLatin1(format)) << column;
        for (const auto &[column, width] : c.widths)
            EXPECT_NEAR(g.ColWidth(g.ColIndex(QString::fromLatin1(column))), width, kPixel) << column;
        // These sizes hold for every view: a narrow column 0, a header row 750 high for wrapped
        // captions, and first and last data rows of equal height.
        EXPECT_NEAR(g.ColWidth(0), 100, kPixel);
        EXPECT_NEAR(g.RowHeight(0), 750, kPixel);
        EXPECT_NEAR(g.RowHeight(1), 485, kPixel);
        EXPECT_NEAR(g.RowHeight(g.Rows() - 1), 485, kPixel);
        EXPECT_TRUE(g.WordWrap());
        EXPECT_EQ(g.ColAlignment(g.ColIndex(QStringLiteral("KalaName"))), datalib::FlexGrid::AlignRightCenter);
        // Column 2 is right-aligned exactly in the views marked right, the materials and receipts.
        // In the first two views it has another alignment, while KalaName is right-aligned
        // everywhere.
        EXPECT_EQ(g.ColAlignment(2) == datalib::FlexGrid::AlignRightCenter, c.right);
        // Only the cost view enables the per-product detail button.
        EXPECT_EQ(f.Cmd_Rpt_RizResiddaryaftmahsolaztolid->isEnabled(), c.detail);
    }
    // The receipts merge a repeated warehouse and goods item.
    datalib::FlexGrid &g = *f.resultView()->FlexGrid();
    EXPECT_EQ(g.MergeCells(), datalib::FlexGrid::MergeFree);
    for (const char *column : {"VemakName", "NoeVemakName", "KalaCode", "KalaName"})
        EXPECT_TRUE(g.MergeCol(g.ColIndex(QString::fromLatin1(column)))) << column;
    // The amount column is not merged, so equal amounts on adjacent rows stay in separate cells.
    EXPECT_FALSE(g.MergeCol(g.ColIndex(QStringLiteral("Rial"))));
}

TEST_F(CostResultViewsTest, TheSwitchesChooseTheRowsAndTheFilterIsRefusedOnTheCostView)
{
    const int id = compute("98", "5", 0);
    auto &f = openOn(id);
    // The version stays a ? parameter, while Sarjam follows the checkbox. The checkbox starts
    // checked, since the first condition reads Sarjam = 1.
    EXPECT_EQ(f.SummaryRowsCondition(), QStringLiteral(" where Bt_MasterID = ? and  Sarjam = 1 "));
    f.Chk_Sarjam->setChecked(false);
    EXPECT_EQ(f.SummaryRowsCondition(), QStringLiteral(" where Bt_MasterID = ? and  Sarjam = 0 "));
    press(f.Cmd_KalaSakhteShodeh);
    datalib::FlexGrid &g = *f.resultView()->FlexGrid();
    // Row FixedRows is the first data row, P's, in every check of this test.
    const int opening = g.ColIndex(QStringLiteral("MojodiAvaldore_Tedadbotry"));
    // P's month opens with 50 bottles; its year with none.
    // "#,#.##" keeps its point on a whole number, as the grid's format does.
    EXPECT_EQ(shown(g, g.FixedRows(), opening), QStringLiteral("50."));
    f.Chk_Sarjam->setChecked(true);
    press(f.Cmd_KalaSakhteShodeh);
    EXPECT_EQ(g.TextMatrix(g.FixedRows(), opening).toDouble(), 0);

    // Per bottle: P's raw materials 40 a bottle, its total 78.25.
    f.ChkVahedbeVahed->setChecked(true);
    press(f.Cmd_BahayTamamShode);
    const int raw = g.ColIndex(QStringLiteral("MavadAvaliyeh"));
    // Derived from the per-product row: 4000 / 100 bottles = 40 and 7825 / 100 = 78.25.
    EXPECT_EQ(shown(g, g.FixedRows(), raw), QStringLiteral("40."));
    EXPECT_EQ(shown(g, g.FixedRows(), g.ColIndex(QStringLiteral("Ghaymat"))), QStringLiteral("78.25"));
    f.ChkVahedbeVahed->setChecked(false);
    press(f.Cmd_BahayTamamShode);
    // Unchecking and pressing again brings back the per-product amount. The switch is therefore
    // read at each press, not when it changes.
    EXPECT_EQ(shown(g, g.FixedRows(), raw), QStringLiteral("4,000."));

    // The warehouse list: none selected takes every one; the key text as the procedure reads it.
    EXPECT_EQ(f.warehouseKeyList(), QStringLiteral(" 5.101"));
    press(f.Cmd_MavadAvaliyehMasrafShodeDarTolid);
    // Three rows, the same count as calling the materials procedure with 5.101 directly.
    EXPECT_EQ(g.Rows() - g.FixedRows(), 3);

    // The filter of the cost view is refused through the library's box.
    press(f.Cmd_BahayTamamShode);
    QAbstractButton *filter = f.resultView()->DataView().commandButton(datalib::CmdFilter);
    ASSERT_NE(filter, nullptr);
    press(filter);
    // Exactly one box with this text. boxes.clear() then empties the recorder, so later emptiness
    // checks see only new boxes.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("امكان فيلتر براي گزارش بهاي تمام شده ميسر نميباشد"));
    boxes.clear();
    // After a filter of view 2 the layout again.
    press(f.Cmd_KalaSakhteShodeh);
    // Emitting the signals directly runs the filter hooks without a filter dialog. On view 2 the
    // before-hook must leave cancel false.
    bool cancel = false;
    Q_EMIT f.resultView()->CommandClick(datalib::CmdFilter, cancel);
    EXPECT_FALSE(cancel);
    // A width of 10 and an empty format string stand for a layout lost during filtering. KalaName
    // back at 2500 and the caption at column 4 show that the after-hook reapplies the layout.
    g.setColWidth(g.ColIndex(QStringLiteral("KalaName")), 10);
    g.setFormatString(QString());
    Q_EMIT f.resultView()->AfterCommandClick(datalib::CmdFilter);
    EXPECT_NEAR(g.ColWidth(g.ColIndex(QStringLiteral("KalaName"))), 2500, kPixel);
    EXPECT_EQ(g.TextMatrix(0, 4), QStringLiteral("كد فروش"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Without the right on the cost view the detail button stays off.
    core::session().gCommonConnection->Execute(
        QStringLiteral("DELETE FROM uGroupAccess WHERE UserGroupID = 2.101 AND AccessID IN "
                       "(SELECT AccessSN FROM uAccess WHERE SystemID = 1.101 AND Name = 'Cmd_BahayTamamShode')"));
    loginAs(2);
    auto &clerk = openOn(id);
    // Calling the click slot directly bypasses the button's enabled state. The cost view still
    // opens as kind 1, but without the right the detail button stays disabled.
    clerk.Cmd_BahayTamamShode_Click();
    EXPECT_EQ(clerk.viewKind(), 1);
    EXPECT_FALSE(clerk.Cmd_Rpt_RizResiddaryaftmahsolaztolid->isEnabled());
    // Restores the first user before the test ends.
    loginAs(1);
}

TEST_F(CostResultViewsTest, ThePrintCommandPrintsTheViewsLayoutWithItsPeriodTitle)
{
    const int id = compute("98", "5", 0);
    // Gives P's row a fraction, a half and a four-digit amount, so the printout's per-value
    // formatting can be seen.
    warehouse().Execute(QStringLiteral("UPDATE Tsp_BahaytamShodeh SET Kartoon = 0.25, Darb = 12.5, Etiket = 1500 "
                                       "WHERE Bt_MasterID = ? AND MahsolCode = '9910'"),
                        {id});
    auto &f = openOn(id);
    // The date label expected on every printout of this version; its spacing must match exactly.
    const QString period = QStringLiteral(" گزارش مرداد  ماه   سال 1398");
    // The cost printout ignores the unit switch and formats its amounts by value.
    f.ChkVahedbeVahed->setChecked(true);
    press(f.Cmd_BahayTamamShode);
    printGrid(f);
    reportman::Report *r = f.shownReport();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->objectName(), QStringLiteral("Rpt_BahayTamamShodeh"));
    EXPECT_TRUE(r->isMaximized());
    EXPECT_EQ(texts(r, "lblReportDate"), QStringList{period});
    // Each field prints twice, once per product, and P's comes first. F_mavadAvliyeh prints 4,000
    // although the grid was showing per-bottle amounts.
    const struct {
        const char *field;
        const char *text;  // P's, the first row
    } costCells[] = {{"F_mavadAvliyeh", "4,000"}, {"F_Kartoon", "0.25"}, {"F_Darb", "12.5"}, {"F_Etiket", "1,500"},
                     {"F_karmozd", "200"},        {"F_kalaCode", "9910"}, {"F_Tolid", "100"}};
    for (const auto &c : costCells) {
        const QStringList cells = texts(r, c.field);
        // Two cells per field means one per cost row, P and Q.
        ASSERT_EQ(cells.size(), 2) << c.field;
        EXPECT_EQ(cells.first(), QString::fromLatin1(c.text)) << c.field;
    }
    const QString printed = pdfText(*r);
    // These lines come from the printed PDF rather than the report objects, so they must survive
    // export as text a reader can copy.
    for (const char16_t *line : {u"شركت توليد و شيمياي تورلو _ سهامي خاص", u"قيمت تمام شده", u"امضاء رئيس حسابداري صنعتي"})
        EXPECT_TRUE(printed.contains(QString::fromUtf16(line))) << printed.toStdString();

    // The manufactured goods: the cumulative note follows the summary switch.
    for (const bool sarjam : {true, false}) {
        SCOPED_TRACE(sarjam);
        f.Chk_Sarjam->setChecked(sarjam);
        press(f.Cmd_KalaSakhteShodeh);
        printGrid(f);
        r = f.shownReport();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->objectName(), QStringLiteral("Rpt_kalaSakhtehShodeh"));
        EXPECT_EQ(texts(r, "lblReportDate"),
                  QStringList{period + QStringLiteral("  ") + (sarjam ? QStringLiteral("  سرجمع از اول سال ") : QString())});
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(texts(r, "F_MaliCode"), (QStringList{QString(), QString()}));
        EXPECT_EQ(texts(r, "F_Sale_Rial").first(), QStringLiteral("16,000"));
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// With Chk_Print checked, the cost and manufactured-goods views print the grid instead of their
// own layouts. The materials and receipts views print the grid either way.
TEST_F(CostResultViewsTest, TheSelectedPrintAndTheViewsWithoutALayoutPrintTheGrid)
{
    const int id = compute("98", "5", 0);
    auto &f = openOn(id);
    int gridPrints = 0;
    const struct {
        QPushButton *button;
        bool selected;  // "چاپ منتخب"
        bool grid;
    } cases[] = {{f.Cmd_BahayTamamShode, true, true},   {f.Cmd_KalaSakhteShodeh, true, true},
                 {f.Cmd_MavadAvaliyehMasrafShodeDarTolid, false, true}, {f.Cmd_RialResid, false, true},
                 {f.Cmd_BahayTamamShode, false, false}, {f.Cmd_KalaSakhteShodeh, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString() + (c.selected ? " selected" : ""));
        press(c.button);
        // printHook stands in for the engine's grid print and counts its calls for the case being
        // run.
        f.resultView()->DataView().engine().printHook = [&](datalib::DataViewEngine &) { ++gridPrints; };
        f.Chk_Print->setChecked(c.selected);
        const int before = gridPrints;
        reportman::Report *shown = f.shownReport();
        printGrid(f);
        EXPECT_EQ(gridPrints - before, c.grid ? 1 : 0);
        // A grid print leaves shownReport unchanged, while a layout print replaces it.
        EXPECT_EQ(f.shownReport() == shown, c.grid) << "a layout of its own only when the grid does not print";
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(CostResultViewsTest, TheExcelButtonSavesTheGridAsLaidOut)
{
    const int id = compute("98", "5", 0);
    auto &f = openOn(id);
    const struct {
        QPushButton *button;
        const char16_t *captions;  // the shown columns from the first caption on; hidden ones stay out
    } cases[] = {{f.Cmd_BahayTamamShode, u"كد فروش\tكد وماک\tكد مالي\tگروه كالا\tشرح كالا\tتعداد در كارتن"},
                 {f.Cmd_RialResid, u"وماک\tنوع وماک\tشماره سند\tتاريخ سند\tكد كالا\tنام كالا\tتعداد\tريال\tنرخ\tنوع ثبت"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        press(c.button);
        boxes.clear();
        bool opened = false;
        // The returned text is the saved file read back: tab-separated cells with CRLF line ends,
        // as the split below reads it. opened must come back true.
        const QString text = exportThroughDialog(f.cmdExcel, dir.file(c.button->objectName() + QStringLiteral(".xls")), &opened);
        EXPECT_TRUE(opened);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("فايل ذخيره شد")});
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        datalib::FlexGrid &g = *f.resultView()->FlexGrid();
        // One line per grid row, header row included, so no row may be lost or added in the
        // export.
        ASSERT_EQ(lines.size(), g.Rows());
        const QString captions = QString::fromUtf16(c.captions);
        // The captions start at ForooshCode because Pk, Bt_MasterID and Indate are hidden and stay
        // out of the file.
        EXPECT_TRUE(lines.first().contains(captions)) << lines.first().toStdString();
        EXPECT_FALSE(lines.first().contains(QStringLiteral("Bt_MasterID")));
        // Each row as the grid shows it, the amounts in the view's format.
        const int name = g.ColIndex(QStringLiteral("KalaName"));
        // Each data line must hold KalaName's display text as one of its tab-separated fields.
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            EXPECT_TRUE(lines.at(r).split(u'\t').contains(shown(g, r, name))) << lines.at(r).toStdString();
    }
}

TEST_F(CostResultViewsTest, TheStatementPrintsEachAmountInItsCellAndNoRowsSaysSo)
{
    const int id = compute("98", "5", 0);
    // 1234567.8 should print rounded as 1,234,568, and a zero R_Sale_Rial as an empty cell.
    warehouse().Execute(QStringLiteral("UPDATE TSP_std_SodZian SET Sale_Rial = 1234567.8, R_Sale_Rial = 0 WHERE Bt_MasterID = ?"), {id});
    auto &f = openOn(id);
    press(f.Cmd_RialResid);
    ASSERT_TRUE(f.ResultArea->isVisible());
    press(f.Cmd_SodZiyan);
    // The statement has no grid view: the press hides the result area and only shows the report.
    EXPECT_FALSE(f.ResultArea->isVisible());
    reportman::Report *r = f.shownReport();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->objectName(), QStringLiteral("Rpt_SodZiyan"));
    // Sarjam is still checked by default, so the cumulative note is appended.
    EXPECT_EQ(texts(r, "lblReportDate"), QStringList{QStringLiteral(" گزارش مرداد  ماه   سال 1398   سرجمع از اول سال ")});
    EXPECT_EQ(texts(r, "Sale_Rial"), QStringList{QStringLiteral("1,234,568")});
    EXPECT_EQ(texts(r, "R_Sale_Rial"), QStringList{QString()});
    EXPECT_EQ(texts(r, "Dastmozd"), QStringList{QStringLiteral("1,300")});
    const QString printed = pdfText(*r);
    EXPECT_TRUE(printed.contains(QStringLiteral("1,234,568"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("سود قبل از ماليات")));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // No statement rows: the message and no report.
    warehouse().Execute(QStringLiteral("DELETE FROM TSP_std_SodZian WHERE Bt_MasterID = ?"), {id});
    reportman::Report *before = f.shownReport();
    press(f.Cmd_SodZiyan);
    expectNothingToPrint();
    EXPECT_EQ(f.shownReport(), before);
}

TEST_F(CostResultViewsTest, TheDetailReportSumsEachDocumentAndRunsOverTheReport)
{
    const int id = compute("98", "5", 0);
    // Copies P's 9901 row as a second receipt, 999, of 750 rial. The report then sums two
    // documents: 7,250 + 750 = 8,000.
    warehouse().Execute(QStringLiteral("INSERT INTO Tsp_Std_RizT10 (Bt_MasterID, MahsolCode, VemakName, Shomareh, MoaserDate, TedadBotry, "
                                       "NoInpackage, KalaCode, kalaName, NesbatMeghdar, NesbatRial, Nerkh, Type) "
                                       "SELECT Bt_MasterID, MahsolCode, VemakName, 999, '980520', 10, 12, KalaCode, kalaName, 1, 750, 750, Type "
                                       "FROM Tsp_Std_RizT10 WHERE Bt_MasterID = ? AND MahsolCode = '9910' AND KalaCode = '9901'"),
                        {id});
    auto &f = openOn(id);
    press(f.Cmd_BahayTamamShode);
    ASSERT_TRUE(f.Cmd_Rpt_RizResiddaryaftmahsolaztolid->isEnabled());
    press(f.Cmd_Rpt_RizResiddaryaftmahsolaztolid);
    reportman::Report *r = f.shownReport();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->objectName(), QStringLiteral("Rpt_RizResiddaryaftmahsolaztolid"));
    EXPECT_EQ(texts(r, "lblMahsolName"), QStringList{QStringLiteral("كالا 9910")});
    EXPECT_EQ(texts(r, "F_Shomareh"), (QStringList{QStringLiteral("908"), QStringLiteral("999")}));
    EXPECT_EQ(texts(r, "F_RialS"), (QStringList{QStringLiteral("7,250"), QStringLiteral("750")}));
    EXPECT_EQ(texts(r, "F_RialSAll"), QStringList{QStringLiteral("8,000")});
    // Four item rows: P's three from receipt 908 and the copied one from 999.
    EXPECT_EQ(texts(r, "F_KalaCode").size(), 4);
    // Q has no detail rows: nothing happens, silently.
    f.resultView()->DataView().engine().moveTo(1);
    press(f.Cmd_Rpt_RizResiddaryaftmahsolaztolid);
    EXPECT_EQ(f.shownReport(), r);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(CostResultViewsTest, AFailingViewSaysWhyAndNoVersionDoesNothing)
{
    // With every version deleted, openOn(-1) finds no row and the view buttons have no version to
    // read.
    warehouse().Execute(QStringLiteral("DELETE FROM Tsp_BT_Master"));
    auto &empty = openOn(-1);
    ASSERT_EQ(empty.versionsView()->DataRows(), 0);
    // Each view press with no current version leaves viewKind at 0 and the result area hidden,
    // without any message.
    for (QPushButton *b : {empty.Cmd_BahayTamamShode, empty.Cmd_KalaSakhteShodeh, empty.Cmd_MavadAvaliyehMasrafShodeDarTolid,
                           empty.Cmd_RialResid}) {
        press(b);
        EXPECT_EQ(empty.viewKind(), 0);
        EXPECT_FALSE(empty.ResultArea->isVisible());
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
    const int id = compute("98", "5", 0);
    auto &f = openOn(id);
    // Dropping the view that the receipts button reads makes its query fail. The single box must
    // name V_Std_RialResid, and the grid is left with no data rows.
    warehouse().Execute(QStringLiteral("DROP VIEW V_Std_RialResid"));
    press(f.Cmd_RialResid);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("V_Std_RialResid"))) << boxes.shown().first().text.toStdString();
    datalib::FlexGrid &g = *f.resultView()->FlexGrid();
    EXPECT_EQ(g.Rows() - g.FixedRows(), 0);
}

}  // namespace
