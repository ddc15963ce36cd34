// The grouped report screens and their kit, on a copy of the demo folder with a fixture of
// 1402 documents (the demo's lie in other years): the kit's layout, caption and total steps
// on a fixture grid; the four screens driven as the administrator (defaults, date checks,
// the statement each run composes, goods ends, buttons during a run, layout and totals,
// Excel); the procedures as tables of cases.

#include "admin/AdminFixture.h"

#include "core/ui/ShamsiD.h"
#include "dataview/KeyList.h"
#include "dataview/ReportGrid.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/reportman/Report.h"
#include "reports/management/Screens.h"
#include "reports/management/frm_TotalReport.h"
#include "reports/management/frm_forooshBeShobeh.h"
#include "reports/valuation/Screens.h"
#include "reports/valuation/frm_RptPricing.h"
#include "reports/valuation/frm_SanadBeMali.h"
#include "dataview/CXInterface.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/ReportForms.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/ReportTestSupport.h"
#include "support/corpus/Corpus.h"
#include "support/TempDir.h"
#include "support/gui/ExportDialogDriver.h"

#include <QCheckBox>
#include <QPushButton>
#include <functional>

using namespace vemak;
using vemak::test::AdminTest;
using dataview::GroupedReportFrame;

namespace {

// The fixture: two final products (901.101, 902.101) moved in 1402/05 in the central
// warehouse 1.101 and the product warehouse 5.101, requests to the demo branch 1.102 and to a
// branch of the test 901.101.
class GroupedReportsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        reports::registerManagementReportScreens();
        reports::registerValuationReportScreens();
        // Two final products with codes 990901 and 990902; only the first has a barcode.
        exec("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, NoeKalaID, GorooheKalaID, NoeMahsoolID, st3, "
             "NoInPackage, ForooshCode, barcode) VALUES (901.101, '990901', N'محصول آزمون يك', 1.101, 3.101, 1.101, 1.101, 1, "
             "12, 'F901', '6260901'), (902.101, '990902', N'محصول آزمون دو', 1.101, 3.101, 1.101, 2.101, 1, 6, 'F902', NULL)");
        // Vemak 901.101 is the test branch, flagged as a branch in aVemakOR.
        exec("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) VALUES (901.101, 901, N'شعبه آزمون', 0.101, 1)");
        exec("INSERT INTO aVemakOR (VemakID, IsIssuer, IsBranch) VALUES (901.101, 0, 1)");
        // Two type-116 requests: 901.101 names the demo branch 1.102 and 902.101 names the test
        // branch, so the documents that cite them count toward those branches.
        exec("INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, Date, Vaziat, VemakID_Interface) "
             "VALUES (901.101, 990901, 1.101, 1.101, 116, '020509', 4, 1.102), "
             "(902.101, 990902, 1.101, 1.101, 116, '020514', 4, 901.101)");
        // key, type, warehouse, date, request, state
        doc("901.101", 10, "1.101", "020501", nullptr, 4);
        doc("902.101", 116, "1.101", "020510", "901.101", 4);
        doc("903.101", 105, "1.101", "020510", nullptr, 4);
        doc("904.101", 5, "5.101", "020510", nullptr, 4);
        doc("905.101", 116, "1.101", "020515", "902.101", 4);
        // Document 906.101 has state 1 and an in of 999, a value that no expected procedure row
        // contains.
        doc("906.101", 1, "1.101", "020515", nullptr, 1);
        // key, document, goods, in, out
        row("901.101", "901.101", "901.101", 100, 0);
        row("902.101", "901.101", "902.101", 40, 0);
        row("903.101", "902.101", "901.101", 0, 30);
        row("904.101", "903.101", "901.101", 0, 20);
        row("905.101", "904.101", "901.101", 20, 0);
        row("906.101", "905.101", "901.101", 0, 10);
        row("907.101", "905.101", "902.101", 0, 5);
        row("908.101", "906.101", "901.101", 999, 0);
        // Messages raised while the fixture is built are dropped, so each test starts with no
        // boxes.
        boxes.clear();
    }
    void exec(const char *sql, const QVariantList &params = {}) { warehouse().Execute(QString::fromUtf8(sql), params); }
    void doc(const char *key, int type, const char *vemak, const char *date, const char *request, int state)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MojavezID, "
                                           "Shomareh, Vaziyat, IUserId) VALUES (?, ?, ?, 1.101, ?, ?, ?, ?, 1)"),
                            {test::key(key), type, test::key(vemak), QString::fromLatin1(date),
                             request ? test::key(request) : QVariant(), QString::fromLatin1(key).left(3).toLongLong() + 9000,
                             state});
    }
    void row(const char *key, const char *sanad, const char *kala, int in, int out)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                           "MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
                            {test::key(key), test::key(sanad), test::key(kala), in ? QVariant(in) : QVariant(),
                             out ? QVariant(out) : QVariant()});
    }
    // A procedure's rows, each as the texts of `columns` joined by "|".
    QStringList call(const QString &statement, const QVariantList &params, const QStringList &columns)
    {
        const datalib::Recordset rs = warehouse().Execute(statement, params);
        QStringList out;
        const ResultSet &r = rs.rows();
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList cells;
            for (const QString &c : columns)
                cells << dbvalue::toText(r.value(i, c));
            out << cells.join(u'|');
        }
        return out;
    }
    template <class T>
    T &open(const char *name)
    {
        // The screen's own default dates are replaced by the fixture's month 1402/05.
        T &w = openScreen<T>(name);
        w.Fdate->setDateString(QStringLiteral("020501"));
        w.TDate->setDateString(QStringLiteral("020531"));
        return w;
    }
    static void run(GroupedReportFrame &w)
    {
        // The click runs the report; processing events afterwards lets the queued grid updates
        // land before the checks.
        QTest::mouseClick(w.CmdCalc, Qt::LeftButton);
        QApplication::processEvents();
    }
    static QStringList columnTexts(GroupedReportFrame &w, const char *key)
    {
        datalib::FlexGrid &g = *w.DV_Report()->FlexGrid();
        const int col = g.ColIndex(QString::fromLatin1(key));
        QStringList out;
        // An unknown key makes col negative and gives an empty list; the list includes any total
        // row at the end.
        for (int r = g.FixedRows(); col >= 0 && r < g.Rows(); ++r)
            out << g.TextMatrix(r, col);
        return out;
    }
    static void pick(datalib::DataCombo *combo, const QString &key)
    {
        combo->setBoundText(key);
        // A failed ASSERT here returns only from pick, but it is still recorded as a fatal failure
        // of the running test.
        ASSERT_TRUE(combo->MatchedWithList()) << key.toStdString();
    }
};

// --- the kit

TEST_F(GroupedReportsTest, TheKitLaysOutCaptionsAndTotalsAFixtureGrid)
{
    auto view = dataview::NewXDataView(warehouse());
    QWidget box;
    view->Init(&box, nullptr, nullptr, nullptr, 64);
    // Two rows whose MizanErsal values 1200.5 and 300 must total 1500.5.
    const QString rows = QStringLiteral(
        "SELECT N'الف' AS Month_, 1402 AS Year_, 1200.5 AS MizanErsal, 7 AS Other UNION ALL SELECT N'ب', 1403, 300, 8");
    const struct {
        const char *name;
        QString select;
        bool hasRows;
    } cases[] = {{"rows", rows, true}, {"no rows", QStringLiteral("SELECT * FROM (%1) x WHERE 1 = 0").arg(rows), false}};
    // The key year_ matches the column Year_ only if letter case is ignored, and Missing matches
    // no column; the checks below show neither caption is applied.
    const dataview::ReportCaptions captions = {{QStringLiteral("year_"), QStringLiteral("سال")},
                                               {QStringLiteral("Month_"), QStringLiteral("ماه")},
                                               {QStringLiteral("MizanErsal"), QStringLiteral("ميزان ارسال")},
                                               {QStringLiteral("Missing"), QStringLiteral("هيچ")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        view->setSQLSelect(c.select);
        view->Refresh(false, false);
        datalib::FlexGrid &g = *view->FlexGrid();
        // Counted before layout, so the later +1 counts only the total row that is added.
        const int dataRows = g.Rows() - g.FixedRows();
        // The header is saved before captioning to prove that captioning leaves it unchanged.
        const QString yearHeader = g.TextMatrix(g.FixedRows() - 1, g.ColIndex(QStringLiteral("Year_")));
        // The layout returns whether the grid has rows; its last field, 2, shows up as the
        // FrozenCols checked below.
        EXPECT_EQ(dataview::layoutReportGrid(g, {{QStringLiteral("MizanErsal")}, {QStringLiteral("Month_")}, 2}), c.hasRows);
        dataview::captionReportGrid(g, captions);
        // Missing is not a column, and the total is still made for MizanErsal.
        dataview::totalReportGrid(g, {QStringLiteral("MizanErsal"), QStringLiteral("Missing")});
        const int header = g.FixedRows() - 1;
        // Month_ is in the table; Year_ differs from its key year_ only in letter case.
        EXPECT_EQ(g.TextMatrix(header, g.ColIndex(QStringLiteral("Month_"))), QStringLiteral("ماه"));
        EXPECT_EQ(g.TextMatrix(header, g.ColIndex(QStringLiteral("Year_"))), yearHeader);
        EXPECT_NE(yearHeader, QStringLiteral("سال"));
        EXPECT_EQ(g.TextMatrix(header, g.ColIndex(QStringLiteral("MizanErsal"))), QStringLiteral("ميزان ارسال"));
        // With no rows, the layout shows one OK-only box with an empty title, and no total row is
        // added.
        if (!c.hasRows) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().first().text, QStringLiteral("گزارشي براي نمايش وجود ندارد !"));
            EXPECT_EQ(boxes.shown().first().flags, os::MbOkOnly);
            EXPECT_TRUE(boxes.shown().first().title.isEmpty());
            EXPECT_EQ(g.Rows(), g.FixedRows());
            continue;
        }
        EXPECT_TRUE(boxes.shown().isEmpty());
        ASSERT_EQ(g.Rows() - g.FixedRows(), dataRows + 1) << "one grand total row";
        const int total = g.Rows() - 1;
        const int col = g.ColIndex(QStringLiteral("MizanErsal"));
        EXPECT_TRUE(g.IsSubtotal(total));
        // The total row sums both data rows: 1200.5 + 300 = 1500.5.
        EXPECT_EQ(g.TextMatrix(total, col), QStringLiteral("1500.5"));
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, total, col).toUInt(), dataview::kReportTotalColour);
        EXPECT_EQ(g.ColFormat(col), QStringLiteral("#,#"));
        // Only Month_, named in the layout's second list, merges equal cells.
        EXPECT_TRUE(g.MergeCol(g.ColIndex(QStringLiteral("Month_"))));
        EXPECT_FALSE(g.MergeCol(g.ColIndex(QStringLiteral("Year_"))));
        EXPECT_EQ(g.FrozenCols(), 2);
        EXPECT_EQ(g.BackColorFrozen(), dataview::kReportFrozenColour);
        EXPECT_EQ(g.BackColor(), 65280u);
        EXPECT_EQ(g.ColAlignment(col), datalib::FlexGrid::AlignRightCenter);
    }
    view->Done();
}

TEST_F(GroupedReportsTest, TheDateChecksSayWhichDateIsMissing)
{
    const struct {
        const char *from, *to, *message;
    } cases[] = {{"", "020531", "لطفا تاريخ شروع محاسبه را صحيح وارد بفرماييد"},
                 {"      ", "020531", "لطفا تاريخ شروع محاسبه را صحيح وارد بفرماييد"},
                 {"020501", "   ", "لطفا تاريخ پايان محاسبه را صحيح وارد بفرماييد"},
                 {"020501", "020531", nullptr}};
    for (const auto &c : cases) {
        boxes.clear();
        // The check returns true only when no message was shown.
        EXPECT_EQ(dataview::checkReportDates(QString::fromLatin1(c.from), QString::fromLatin1(c.to)), c.message == nullptr);
        ASSERT_EQ(boxes.shown().size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(boxes.shown().first().text, QString::fromUtf8(c.message));
            EXPECT_EQ(boxes.shown().first().title, QStringLiteral("خطاي ورود داده کاربر"));
            EXPECT_EQ(boxes.shown().first().flags, os::MbCritical);
            // Date errors go out as a critical system box titled as a user data-entry error.
            EXPECT_TRUE(boxes.shown().first().systemBox);
        }
    }
}

// --- the screens

TEST_F(GroupedReportsTest, EachScreenOpensOnTheYearWithEveryRowMarkedAndChecksItsDates)
{
    const struct {
        const char *name, *caption;
        int lists;
        bool goods, box;
    } cases[] = {{"frm_RptPricing", "گزارش قيمت گذاري(غيرقابل استناد)", 2, true, false},
                 {"frm_SanadBeMali", "اسناد ارسال شده به حسابداري", 3, false, false},
                 {"frm_TotalReport", "گزارش موجودي، توليد و ارسال", 0, true, true},
                 {"frm_forooshBeShobeh", "گزارش ارسال به شعب شرکتهاي پخش", 0, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &w = openScreen<GroupedReportFrame>(c.name);
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
        // These opening dates are checked on every screen, whatever the fixture's dates.
        EXPECT_EQ(w.Fdate->DateString(), QStringLiteral("14030101"));
        EXPECT_EQ(w.TDate->DateString(), QStringLiteral("14030302"));
        int lists = 0;
        for (dataview::KeyList *list : {w.LstVemak, w.LstNoeVemak, w.lstTarakonesh}) {
            // Screens without a list leave that pointer null, so only the lists that exist are
            // counted.
            if (!list)
                continue;
            ++lists;
            EXPECT_GT(list->count(), 0);
            // At opening, every row of each list is marked.
            EXPECT_EQ(list->selection(), QVector<bool>(list->count(), true));
        }
        EXPECT_EQ(lists, c.lists);
        EXPECT_EQ(w.DcFkala != nullptr, c.goods);
        EXPECT_EQ(w.chkTarakonesh != nullptr, c.box);
        if (w.chkTarakonesh) {
            EXPECT_FALSE(w.chkTarakonesh->isChecked());
        }
        EXPECT_EQ(w.DV_Report()->AccessRight(), 8);
        // Enter moves on to the next field.
        QApplication::setActiveWindow(&w);
        w.Fdate->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
        QWidget *before = QApplication::focusWidget();
        QTest::keyClick(before, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), before);
        // With both dates blank, only the start-date message appears, so the start is checked
        // first; with only the end blank, the end-date message appears.
        for (const char *from : {"", "14030101"}) {
            boxes.clear();
            w.Fdate->setDateString(QString::fromLatin1(from));
            w.TDate->setDateString(QString());
            run(w);
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().first().text, *from ? QStringLiteral("لطفا تاريخ پايان محاسبه را صحيح وارد بفرماييد")
                                                        : QStringLiteral("لطفا تاريخ شروع محاسبه را صحيح وارد بفرماييد"));
            // An empty lastStatement shows that no procedure ran after a failed check.
            EXPECT_TRUE(w.lastStatement().isEmpty());
        }
        w.close();
    }
}

TEST_F(GroupedReportsTest, EachRunComposesItsStatement)
{
    exec("INSERT INTO aVPricingDoc (VPricingDocSN, RadifeSanadID, SanadID, PricingTypeID, Fee, GheymateVaredeh) "
         "VALUES (901.101, 901.101, 901.101, 2, 1500, 150000)");
    exec("INSERT INTO atblasnadmali (AsnadErsalSN, accountid, sanadid) VALUES (901.101, 9901, 902.101)");
    const struct {
        const char *name;
        std::function<void(GroupedReportFrame &)> act;
        const char *statement;
    } cases[] = {
        {"frm_TotalReport", [](GroupedReportFrame &) {},
         " exec SP_Mojoodi_Tolid_Foroosh_Varedeh_Sadereh_Total_AllDocuments 020501,020531,0,999999.999"},
        {"frm_TotalReport", [](GroupedReportFrame &w) { w.chkTarakonesh->setChecked(true); },
         " exec SP_Mojoodi_Tolid_Foroosh_Varedeh_Sadereh_Total 020501,020531,0,999999.999"},
        {"frm_TotalReport", [](GroupedReportFrame &w) { pick(w.DcFkala, QStringLiteral("901.101")); },
         " exec SP_Mojoodi_Tolid_Foroosh_Varedeh_Sadereh_Total_AllDocuments 020501,020531,901.101,999999.999"},
        {"frm_TotalReport", [](GroupedReportFrame &w) { pick(w.DcTkala, QStringLiteral("902.101")); },
         " exec SP_Mojoodi_Tolid_Foroosh_Varedeh_Sadereh_Total_AllDocuments 020501,020531,0,902.101"},
        {"frm_forooshBeShobeh", [](GroupedReportFrame &) {}, " exec SP_MizanErsal_beShobe_Total 020501,020531,0.000,999999.999"},
        {"frm_forooshBeShobeh", [](GroupedReportFrame &w) {
             pick(w.DcFkala, QStringLiteral("901.101"));
             w.DcFkala_LostFocus();
         }, " exec SP_MizanErsal_beShobe_Total 020501,020531,901.101,901.101"},
        {"frm_RptPricing", [](GroupedReportFrame &) {}, nullptr},
        {"frm_RptPricing", [](GroupedReportFrame &w) {
             // Index 1 of these buttons is used here as the second way of changing the lists'
             // marks before the run; the statement is still rebuilt from the lists.
             w.CmdSelect_Click(1);
             w.CmdSelectNoeVemak_Click(1);
         }, nullptr},
        {"frm_SanadBeMali", [](GroupedReportFrame &) {}, nullptr},
        {"frm_SanadBeMali", [](GroupedReportFrame &w) {
             QTest::mouseClick(w.lstTarakonesh->cmdClear(), Qt::LeftButton);
             QTest::mouseClick(w.LstVemak->cmdClear(), Qt::LeftButton);
         }, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + (c.statement ? c.statement : ""));
        auto &w = open<GroupedReportFrame>(c.name);
        c.act(w);
        // Seen from the view while the procedure's rows come in: exit and Excel are off, the
        // run button too on the management screens.
        QList<bool> during;
        // GetGridProperties fires while the procedure's rows are loaded, so the lambda records the
        // button states in the middle of the run.
        QObject::connect(w.DV_Report(), &dataview::CXDataView::GetGridProperties, &w,
                         [&] { during << w.CmdCalc->isEnabled() << w.CmdExit->isEnabled() << w.CmdExportToExcell->isEnabled(); });
        run(w);
        const bool valuation = QByteArray(c.name) == "frm_RptPricing" || QByteArray(c.name) == "frm_SanadBeMali";
        // The valuation screens keep CmdCalc enabled while the rows load; the management screens
        // turn it off along with exit and Excel.
        EXPECT_EQ(during, (QList<bool>{valuation, false, false}));
        EXPECT_TRUE(w.CmdCalc->isEnabled() && w.CmdExit->isEnabled() && w.CmdExportToExcell->isEnabled());
        QString expected = c.statement ? QString::fromLatin1(c.statement) : QString();
        // For the valuation screens, the expected statement is rebuilt from each list's spaced
        // keys as they stand after the run.
        if (QByteArray(c.name) == "frm_RptPricing")
            expected = QStringLiteral(" exec SP_SHowPricingDoc '%1','%2',020501,020531,'',''")
                           .arg(w.LstVemak->joinedKeys(dataview::KeyListForm::Spaced),
                                w.LstNoeVemak->joinedKeys(dataview::KeyListForm::Spaced));
        if (QByteArray(c.name) == "frm_SanadBeMali")
            expected = QStringLiteral(" exec Sp_RptTotalInventoryDocs_Accounting 020501,020531,'%1','%2','%3'")
                           .arg(w.lstTarakonesh->joinedKeys(dataview::KeyListForm::Spaced),
                                w.LstVemak->joinedKeys(dataview::KeyListForm::Spaced),
                                w.LstNoeVemak->joinedKeys(dataview::KeyListForm::Spaced));
        EXPECT_EQ(w.lastStatement(), expected);
        if (w.LstVemak) {
            // Every row counts whether all or none are marked.
            QStringList all;
            for (int i = 0; i < w.LstVemak->count(); ++i)
                all << w.LstVemak->key(i).normalized().toString();
            // The spaced form is a leading space and keys joined by " , ", e.g. " 1.101 , 5.101";
            // it lists every row even after cmdClear has unmarked them all.
            EXPECT_EQ(w.LstVemak->joinedKeys(dataview::KeyListForm::Spaced), u' ' + all.join(QStringLiteral(" , ")));
        }
        w.close();
    }
}

TEST_F(GroupedReportsTest, TheStockReportRunsWithItsButtonsOffAndTotalsItsRows)
{
    auto &w = open<reports::frm_TotalReport>("frm_TotalReport");
    pick(w.DcFkala, QStringLiteral("901.101"));
    pick(w.DcTkala, QStringLiteral("902.101"));
    QList<bool> during;
    // Each firing records four enable flags and then whether the wait cursor is showing; only the
    // first firing's five values are checked.
    QObject::connect(w.DV_Report(), &dataview::CXDataView::GetGridProperties, &w, [&] {
        for (QWidget *b : std::initializer_list<QWidget *>{w.CmdCalc, w.CmdExit, w.CmdExportToExcell, w.chkTarakonesh})
            during << b->isEnabled();
        during << (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });
    run(w);
    ASSERT_FALSE(during.isEmpty());
    EXPECT_EQ(during.mid(0, 4), QList<bool>(4, false));
    EXPECT_TRUE(during.at(4)) << "the hourglass";
    for (QWidget *b : std::initializer_list<QWidget *>{w.CmdCalc, w.CmdExit, w.CmdExportToExcell, w.chkTarakonesh})
        EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(boxes.shown().isEmpty());
    datalib::FlexGrid &g = *w.DV_Report()->FlexGrid();
    // Three days of product 1, two of product 2, and the total row.
    EXPECT_EQ(columnTexts(w, "KalaCode"), (QStringList{"990901", "990902", "990901", "990901", "990902", ""}));
    EXPECT_EQ(g.FrozenCols(), 5);
    const int header = g.FixedRows() - 1;
    EXPECT_EQ(g.TextMatrix(header, g.ColIndex(QStringLiteral("Year_"))), QStringLiteral("سال"));
    EXPECT_EQ(g.TextMatrix(header, g.ColIndex(QStringLiteral("MojoodiEbteda"))), QStringLiteral("موجودي ابتداي دوره"));
    for (const char *key : {"MojoodiEbteda", "MojoodiEnteha", "Tolid", "MizanErsal", "Varedeh", "Sadereh"}) {
        SCOPED_TRACE(key);
        const int col = g.ColIndex(QString::fromLatin1(key));
        ASSERT_GE(col, 0);
        EXPECT_EQ(g.ColFormat(col), QStringLiteral("#,#"));
        double sum = 0;
        // The sum stops before the last row so the total row is not counted in its own check.
        for (int r = g.FixedRows(); r < g.Rows() - 1; ++r)
            sum += g.Cell(datalib::FlexGrid::CellValue, r, col).toDouble();
        EXPECT_TRUE(g.IsSubtotal(g.Rows() - 1));
        EXPECT_DOUBLE_EQ(g.Cell(datalib::FlexGrid::CellValue, g.Rows() - 1, col).toDouble(), sum);
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, g.Rows() - 1, col).toUInt(), dataview::kReportTotalColour);
    }

    // Excel: the export dialog's first format into the file the user names.
    test::TempDir dir;
    bool shown = false;
    // The helper fills in the dialog, exports to the named file, and returns the file's text;
    // `shown` reports whether the dialog appeared.
    const QString text = test::exportThroughDialog(w.CmdExportToExcell, dir.file(QStringLiteral("stock.xls")), &shown);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(text.contains(QStringLiteral("موجودي انتهاي دوره")));
    EXPECT_TRUE(text.contains(QStringLiteral("محصول آزمون يك")));
}

// The command bar's Print: the library's grid print through the report engine, read back
// from its PDF as a reader copies it: the screen's caption, the translated headers, the rows.
TEST_F(GroupedReportsTest, ThePrintButtonPrintsTheLaidOutGrid)
{
    exec("INSERT INTO aVPricingDoc (VPricingDocSN, RadifeSanadID, SanadID, PricingTypeID, Fee, GheymateVaredeh) "
         "VALUES (901.101, 901.101, 901.101, 2, 1500, 150000)");
    exec("INSERT INTO atblasnadmali (AsnadErsalSN, accountid, sanadid) VALUES (901.101, 9901, 902.101)");
    test::TempDir dir;
    core::session().gTemplate->setInterface(&dataview::programInterface());
    // The print's program forms are process-wide: the next test starts without them.
    const std::unique_ptr<void, void (*)(void *)> forms(&dir, [](void *) { core::session().gTemplate->setInterface(nullptr); });
    const struct {
        const char *name, *header, *column, *value;
    } cases[] = {{"frm_RptPricing", "عنوان کالا", "KalaCode", "990901"},
                 {"frm_SanadBeMali", "سند وماک", "shomareh", "9902"},
                 {"frm_TotalReport", "شرکت", "KalaCode", "990901"},
                 {"frm_forooshBeShobeh", "به شعبه", "KalaCode", "990901"}};
    // The reader's order of the brackets and commas of a right-to-left caption is its own.
    const auto words = [](const QString &text) {
        // Every character that is not a letter or a digit becomes a space, and the spaces are then
        // collapsed, so only the order of the words is compared.
        QString out;
        for (const QChar ch : text)
            out += ch.isLetterOrNumber() ? ch : u' ';
        return out.simplified();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &w = open<GroupedReportFrame>(c.name);
        run(w);
        datalib::FlexGrid &g = *w.DV_Report()->FlexGrid();
        ASSERT_GT(g.Rows(), g.FixedRows());
        EXPECT_EQ(g.TextMatrix(g.FixedRows(), g.ColIndex(QString::fromLatin1(c.column))), QString::fromUtf8(c.value));
        press(*w.DV_Report(), datalib::CmdPrint);
        // Print leaves its GridReportCtrl as a child of the grid; its report pages are exported to
        // PDF and read back as text.
        auto *print = g.findChild<datalib::GridReportCtrl *>();
        ASSERT_NE(print, nullptr);
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(QString::fromLatin1(c.name) + QStringLiteral(".pdf")));
        pdf.Export(print->reportForm()->report().pages());
        const QString text =
            reportman::test::readable(reportman::test::runProgram(QStringLiteral("pdftotext"), {pdf.FileName(), QStringLiteral("-")}));
        // The first line of the extracted text must be the screen's caption.
        EXPECT_EQ(words(text.section(u'\n', 0, 0)), words(reportman::test::readable(w.windowTitle())));
        for (const char *expected : {c.header, c.value})
            EXPECT_TRUE(text.contains(reportman::test::readable(QString::fromUtf8(expected)))) << expected << "\n" << text.toStdString();
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        w.close();
    }
}

// The demo folder's own documents (dated from the folder's day, so the dates come from the
// data): the second branch's voucher sent to accounting, its accounting lines 200,000 short;
// the day's vouchers to both distribution branches.
TEST_F(GroupedReportsTest, TheDemoFolderShowsSentDocumentsAndBothBranches)
{
    // The demo's dates are read from document 79002.101 and must have six characters; the report
    // ranges below are built from it.
    const QString day = scalar(QStringLiteral("SELECT Date FROM aSanad WHERE SanadSN = 79002.101")).toString();
    ASSERT_EQ(day.size(), 6);
    // As the product warehouse's user: its type is among the listed ones.
    core::session().gVemakSN = dec("5.101");
    auto &sent = open<GroupedReportFrame>("frm_SanadBeMali");
    // The range starts on the first day of the same year, e.g. "020510" gives "020101".
    sent.Fdate->setDateString(day.left(2) + QStringLiteral("0101"));
    sent.TDate->setDateString(day);
    run(sent);
    datalib::FlexGrid &g = *sent.DV_Report()->FlexGrid();
    const struct {
        const char *key;
        const char *temporary;  // the accounting document's temporary number
        double difference;
    } cases[] = {{"79002.101", "7902", 200000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const QString number = scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {test::key(c.key)}).toString();
        // Rows are found by Shomareh, since the row order of the demo data is not fixed; FixedRows
        // is added to index the grid.
        const int row = columnTexts(sent, "shomareh").indexOf(number);
        ASSERT_GE(row, 0) << number.toStdString();
        EXPECT_EQ(g.TextMatrix(g.FixedRows() + row, g.ColIndex(QStringLiteral("acc_doc_temp_no"))), QString::fromLatin1(c.temporary));
        EXPECT_DOUBLE_EQ(g.Cell(datalib::FlexGrid::CellValue, g.FixedRows() + row, g.ColIndex(QStringLiteral("Moghayerat"))).toDouble(),
                         c.difference);
    }

    auto &branches = open<GroupedReportFrame>("frm_forooshBeShobeh");
    branches.Fdate->setDateString(day);
    branches.TDate->setDateString(day);
    run(branches);
    QStringList names = columnTexts(branches, "Branch");
    // Blank names, such as the total row's, and repeated names are dropped before the set of
    // branches is compared.
    names.removeAll(QString());
    names.removeDuplicates();
    names.sort();
    QStringList expected = {scalar(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 1.102")).toString(),
                            scalar(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 9.101")).toString()};
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(GroupedReportsTest, AnEmptyRunSaysSoTranslatesTheHeadersAndAddsNoTotal)
{
    auto &w = open<reports::frm_forooshBeShobeh>("frm_forooshBeShobeh");
    // 1401/01/01 to 1401/01/02 holds no documents in the fixture, so the run is empty.
    w.Fdate->setDateString(QStringLiteral("010101"));
    w.TDate->setDateString(QStringLiteral("010102"));
    run(w);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("گزارشي براي نمايش وجود ندارد !"));
    datalib::FlexGrid &g = *w.DV_Report()->FlexGrid();
    EXPECT_EQ(g.Rows(), g.FixedRows());
    // Even with no rows, the headers are translated.
    EXPECT_EQ(g.TextMatrix(g.FixedRows() - 1, g.ColIndex(QStringLiteral("Branch"))), QStringLiteral("به شعبه"));
    EXPECT_EQ(g.TextMatrix(g.FixedRows() - 1, g.ColIndex(QStringLiteral("year_"))), QStringLiteral("سال"));
    EXPECT_TRUE(w.CmdCalc->isEnabled());
    EXPECT_TRUE(w.CmdExit->isEnabled());
}

// --- the procedures

TEST_F(GroupedReportsTest, TheStockProceduresCountDaysProductionDispatchAndTransfers)
{
    const QStringList columns = {"dateEbteda", "KalaCode", "MojoodiEbteda", "MojoodiEnteha", "Tolid", "MizanErsal", "Varedeh",
                                 "Sadereh"};
    // Both stock procedures take a start date, an end date, and the lower and upper goods ends.
    const QString all = QStringLiteral("exec SP_Mojoodi_Tolid_Foroosh_Varedeh_Sadereh_Total_AllDocuments ?, ?, ?, ?");
    const QString without = QStringLiteral("exec SP_Mojoodi_Tolid_Foroosh_Varedeh_Sadereh_Total ?, ?, ?, ?");
    const struct {
        const char *name;
        QString statement;
        QVariantList params;
        QStringList rows;
    } cases[] = {
        {"every document", all, {"020501", "020531", test::key("901.101"), test::key("902.101")},
         {"1402/05/01|990901|0|100|100|0|100|0", "1402/05/01|990902|0|40|40|0|40|0",
          "1402/05/10|990901|100|70|0|30|20|50", "1402/05/15|990901|70|60|0|10|0|10", "1402/05/15|990902|40|35|0|5|0|5"}},
        {"without transfers", without, {"020501", "020531", test::key("901.101"), test::key("901.101")},
         {"1402/05/01|990901|0|100|100|0|100|0", "1402/05/10|990901|100|70|0|30|0|30",
          "1402/05/15|990901|70|60|0|10|0|10"}},
        {"stock carried into a later range", all, {"14020511", "14020531", test::key("901.101"), test::key("901.101")},
         {"1402/05/15|990901|70|60|0|10|0|10"}},
        {"open goods range of the screen's defaults", all, {"020512", "020531", "0", "999999.999"},
         {"1402/05/15|990901|70|60|0|10|0|10", "1402/05/15|990902|40|35|0|5|0|5"}},
        {"no product in the range", all, {"020501", "020531", test::key("903.101"), test::key("904.101")}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList got = call(c.statement, c.params, columns);
        // Demo products move in other years only; the open range may add none in 1402.
        EXPECT_EQ(got, c.rows);
    }
}

TEST_F(GroupedReportsTest, TheBranchProcedureSumsIssuesOnRequestsPerBranch)
{
    const QStringList columns = {"MoaserDate", "year_", "Month_", "Day_", "Company", "KalaCode", "MizanErsal", "Branch"};
    // The company's name is read from Common..uCompany; every row carries it.
    const QString company = scalar(QStringLiteral("SELECT Sharh FROM Common..uCompany WHERE CompanySN = 1.101")).toString();
    const QString demoBranch = scalar(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 1.102")).toString();
    const struct {
        const char *name;
        QVariantList params;
        QStringList rows;
    } cases[] = {
        {"both branches", {"020501", "020531", "0.000", "999999.999"},
         {QStringLiteral("1402/05/10|1402|5|10|%1|990901|30|%2").arg(company, demoBranch),
          QStringLiteral("1402/05/15|1402|5|15|%1|990901|10|شعبه آزمون").arg(company),
          QStringLiteral("1402/05/15|1402|5|15|%1|990902|5|شعبه آزمون").arg(company)}},
        {"one product", {"020511", "020531", test::key("902.101"), test::key("902.101")},
         {QStringLiteral("1402/05/15|1402|5|15|%1|990902|5|شعبه آزمون").arg(company)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(call(QStringLiteral("exec SP_MizanErsal_beShobe_Total ?, ?, ?, ?"), c.params, columns), c.rows);
    }
}

TEST_F(GroupedReportsTest, ThePricingAndAccountingProceduresReadTheirLinks)
{
    exec("INSERT INTO aVPricingDoc (VPricingDocSN, RadifeSanadID, SanadID, PricingTypeID, Fee, GheymateVaredeh, GheymateSadereh) "
         "VALUES (901.101, 901.101, 901.101, 2, 1500, 150000, NULL), (902.101, 903.101, 902.101, 2, 1600, NULL, 48000)");
    const QString method = scalar(QStringLiteral("SELECT Dsc FROM aPricingType WHERE PricingTypeSN = 2")).toString();
    const QStringList pricing = {"KalaCode", "Fee", "InputAmount", "InputRial", "OutPutAmount", "OutPutRial", "dsc"};
    const struct {
        const char *name;
        QVariantList params;
        QStringList rows;
    } pricingCases[] = {
        {"both rows", {" 1.101", " 1.101", "020501", "020531", "", ""},
         {"990901|1500|100|150000|0|0|" + method, "990901|1600|0|0|30|48000|" + method}},
        {"a goods range", {" 1.101 , 5.101", " 1.101", "020501", "020531", "990902", "990902"}, {}},
        {"another warehouse", {" 5.101", " 1.101", "020501", "020531", "", ""}, {}},
        {"a date range", {" 1.101", " 1.101", "020505", "020531", "", ""}, {"990901|1600|0|0|30|48000|" + method}},
    };
    for (const auto &c : pricingCases) {
        SCOPED_TRACE(c.name);
        // The accounting rows below give RialVemak from aRialeSanad and RialMali from the debit
        // side only: for 9901, 45000 of debit against 48000 of value leaves a difference of 3000.
        EXPECT_EQ(call(QStringLiteral("exec SP_SHowPricingDoc ?, ?, ?, ?, ?, ?"), c.params, pricing), c.rows);
    }

    // Document 902.101 sent to accounting document 9901 whose lines carry less than its value.
    exec("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateSadereh) VALUES (901.101, 902.101, 903.101, "
         "48000), (902.101, 905.101, 906.101, 9000)");
    exec("INSERT INTO atblasnadmali (AsnadErsalSN, accountid, sanadid, radifesanadid) VALUES (901.101, 9901, 902.101, "
         "903.101), (902.101, 9902, 905.101, 906.101)");
    exec("INSERT INTO Mali..VemakAccDoc (uniqueid, Acc_Doc_Temp_no, acc_doc_no, DocDate) VALUES (9901, 71, 1071, '1402/05/10'), "
         "(9902, 72, NULL, '1402/05/15')");
    exec("INSERT INTO Mali..VemakAccDocLine (uniqueid, LineNo, SanadSN, CodMoein, Bedehkar, Bestankar) VALUES "
         "(9901, 1, 902.101, '1', 45000, 0), (9901, 2, 902.101, '2', 0, 45000), (9902, 1, 905.101, '1', 9000, 0)");
    // The transfer 903.101 (600) sent to MasterData's document 9903 (debit 500) and in part to
    // Mali's 9902 (debit 50): both systems' lines count, Mali's numbers first where it has them.
    exec("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateSadereh) VALUES (903.101, 903.101, 904.101, 600)");
    // The transfer's 600 is set against 500 in MasterData plus 50 in Mali, 550 in all; its
    // temporary number 72 is Mali's, and 1073 comes from MasterData because Mali's 9902 has no
    // acc_doc_no.
    exec("INSERT INTO atblasnadmali (AsnadErsalSN, accountid, sanadid) VALUES (903.101, 9903, 903.101), (904.101, 9902, 903.101)");
    exec("INSERT INTO MasterData..VemakAccDoc (uniqueid, Acc_Doc_Temp_no, acc_doc_no, DocDate) VALUES (9903, 73, 1073, '1402/05/20')");
    exec("INSERT INTO MasterData..VemakAccDocLine (uniqueid, LineNo, SanadSN, CodMoein, Bedehkar, Bestankar) VALUES "
         "(9903, 1, 903.101, '1', 500, 0), (9903, 2, 903.101, '2', 0, 500)");
    exec("INSERT INTO Mali..VemakAccDocLine (uniqueid, LineNo, SanadSN, CodMoein, Bedehkar, Bestankar) VALUES "
         "(9902, 2, 903.101, '1', 50, 0)");
    const QStringList sent = {"shomareh", "RialVemak", "acc_doc_temp_no", "acc_doc_no", "RialMali", "Moghayerat"};
    const struct {
        const char *name;
        QVariantList params;
        QStringList rows;
    } sentCases[] = {
        {"both sent documents", {"020501", "020531", " 116", " 1.101", " 1.101"},
         {"9902|48000|71|1071|45000|3000", "9905|9000|72||9000|0"}},
        {"sent to both systems", {"020501", "020531", " 105", " 1.101", " 1.101"}, {"9903|600|72|1073|550|50"}},
        {"another transaction", {"020501", "020531", " 10", " 1.101", " 1.101"}, {}},
        {"an empty list", {"020501", "020531", " 116", "", " 1.101"}, {}},
    };
    for (const auto &c : sentCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(call(QStringLiteral("exec Sp_RptTotalInventoryDocs_Accounting ?, ?, ?, ?, ?"), c.params, sent), c.rows);
    }
}

// The documents-sent report and the rial discrepancy report read the same links in both
// accounting systems and count the same rows as sent (the whole document, or the rows a link
// names): per receipt on the demo (whatever its dates), the warehouse value, the accounting
// amount, the difference and the temporary number agree. The demo's two purchases are booked
// in Mali 500,000 under and in MasterData 600,000 over their values.
TEST_F(GroupedReportsTest, TheTwoAccountingReportsAgreeOnTheDemo)
{
    // Builds the spaced key list, " a , b", from the first column of a query so the sent report
    // covers every transaction, vemak and type.
    const auto keys = [this](const char *sql) {
        QStringList out;
        const datalib::Recordset rs = warehouse().Execute(QString::fromLatin1(sql));
        for (const auto &row : rs.rows().rows)
            out << dbvalue::toText(row.at(0));
        return QVariant(QStringLiteral(" ") + out.join(QStringLiteral(" , ")));
    };
    const QString from = QStringLiteral("900101");
    const QString to = QStringLiteral("091229");
    const datalib::Recordset sent =
        warehouse().Execute(QStringLiteral("exec Sp_RptTotalInventoryDocs_Accounting ?, ?, ?, ?, ?"),
                            QVariantList{from, to, keys("SELECT TarakoneshID FROM aTarakonesh"), keys("SELECT VemakSN FROM aVemak"),
                                         keys("SELECT NoeVemakSN FROM aNoeVemak")});
    // The sent report's rows are keyed by vemak name and number, holding the warehouse value, the
    // accounting amount, the difference and the temporary number.
    QHash<QString, QVariantList> sentRows;
    const ResultSet &sr = sent.rows();
    for (int i = 0; i < sr.rowCount(); ++i)
        sentRows.insert(dbvalue::toText(sr.value(i, QStringLiteral("vemakname"))) + u'|' +
                            dbvalue::toText(sr.value(i, QStringLiteral("shomareh"))),
                        {sr.value(i, QStringLiteral("RialVemak")), sr.value(i, QStringLiteral("RialMali")),
                         sr.value(i, QStringLiteral("Moghayerat")), sr.value(i, QStringLiteral("acc_doc_temp_no"))});
    // The discrepancy procedure is given the same range; its rows are then read from #TVemakMali_S
    // and summed per document.
    warehouse().Execute(QStringLiteral("Exec _Sp_GetMoghayerat_VemakMali1 %1,%2,'',''").arg(from, to));
    const datalib::Recordset rialRows =
        warehouse().Execute(QStringLiteral("SELECT VemakName, Shomareh, MIN(ACC_DOC_TEMP_NO), SUM(SumGheymateVaredeh), "
                                           "SUM(Debit_Amount), SUM(Mandeh) FROM #TVemakMali_S GROUP BY VemakName, Shomareh"));
    QStringList compared;
    for (const auto &row : rialRows.rows().rows) {
        // The number is trimmed so it matches the key built from the sent report.
        const QString doc = dbvalue::toText(row.at(0)) + u'|' + dbvalue::toText(row.at(1)).trimmed();
        SCOPED_TRACE(doc.toStdString());
        ASSERT_TRUE(sentRows.contains(doc));
        const QVariantList &other = sentRows[doc];
        // The three sums at result columns 3 to 5 must match the sent report's value, amount and
        // difference within 0.01; the temporary number is compared as text.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(dbvalue::toText(other.at(i)).toDouble(), dbvalue::toText(row.at(3 + i)).toDouble(), 0.01) << i;
        EXPECT_EQ(dbvalue::toText(other.at(3)), dbvalue::toText(row.at(2)).trimmed());
        compared << doc;
    }
    const auto documentOf = [this](const char *key) -> QString {
        return scalar(QStringLiteral("SELECT v.Dsc FROM aSanad s INNER JOIN aVemak v ON v.VemakSN = s.VemakID WHERE s.SanadSN = ?"),
                      {test::key(key)})
                   .toString() +
               u'|' + dbvalue::toText(scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {test::key(key)}));
    };
    // The demo's two purchases: a difference of 500000 and one of -600000, matching the amounts
    // booked in Mali and in MasterData.
    for (const auto &[key, difference] : {std::pair{"83000.101", 500000.0}, std::pair{"83001.101", -600000.0}}) {
        const QString doc = documentOf(key);
        EXPECT_TRUE(compared.contains(doc)) << key;
        EXPECT_DOUBLE_EQ(dbvalue::toText(sentRows.value(doc).value(2)).toDouble(), difference) << key;
    }
}

}  // namespace

namespace {

// The screens' corpus texts with the fixture's values: every list and exec runs on the
// embedded schema, and the execs give the fixture's rows.
TEST_F(GroupedReportsTest, TheCorpusTextsOfTheFourScreensRun)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    // Every placeholder the corpus texts use gets a fixture value; the ASSERT below fails if any
    // brace is left.
    const QList<std::pair<const char *, const char *>> values = {
        {"{gUserID}", "1"},
        {"{gVemakSN}", "1.101"},
        {"{LstVemak keys}", " 1.101 , 5.101"},
        {"{LstNoeVemak keys}", " 1.101"},
        {"{lstTarakonesh keys}", " 10 , 116"},
        {"{Fdate}", "14020501"},
        {"{TDate}", "14020531"},
        {"{toDate}", "14020531"},
        {"{DcFkala code}", "990901"},
        {"{DcTkala code}", "990901"},
        {"{DcFkala key}", "901.101"},
        {"{DcTkala key}", "902.101"},
    };
    exec("INSERT INTO aVPricingDoc (VPricingDocSN, RadifeSanadID, SanadID, PricingTypeID, Fee, GheymateVaredeh) "
         "VALUES (901.101, 901.101, 901.101, 2, 1500, 150000)");
    exec("INSERT INTO atblasnadmali (AsnadErsalSN, accountid, sanadid) VALUES (901.101, 9901, 902.101)");
    int ran = 0;
    const QStringList owners = {"frm_RptPricing", "frm_SanadBeMali", "frm_TotalReport", "frm_forooshBeShobeh"};
    for (const vemak::test::CorpusEntry &entry : vemak::test::corpusEntriesOf(owners)) {
        SCOPED_TRACE(vemak::test::corpusPlace(entry));
        vemak::test::CorpusEntry ours = entry;
        for (const auto &[name, value] : values)
            ours.text.replace(QString::fromLatin1(name), QString::fromLatin1(value));
        ASSERT_FALSE(ours.text.contains(u'{'));
        const datalib::Recordset rs = warehouse().Execute(vemak::test::concreteText(ours));
        // Every text must run on the schema and return at least one row with the fixture's values.
        EXPECT_GT(rs.recordCount(), 0);
        ++ran;
    }
    // Seventeen corpus texts in all belong to the four screens.
    EXPECT_EQ(ran, 17);
}

}  // namespace
