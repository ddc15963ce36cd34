// The contractor summary and detailed report screen, the per-warehouse kardex computation
// and the material use per product: their procedures on a fixture kardex, the screens as the
// menu opens them (lists, typed filters, the arguments the procedures receive, grids,
// messages, exports), and their corpus texts on the demo folder.

#include "ContractorsFixture.h"

#include "contractors/Frm_KardexPayVemakInfo.h"
#include "contractors/KardexReportScreens.h"
#include "contractors/KardexSummaryReports.h"
#include "contractors/frmKardexPaimankaranMavad.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "dataview/Frm_ExportToExcel.h"
#include "dataview/KeyList.h"
#include "dataview/frmFilter.h"
#include "mainwindow/OneWindow.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FilterControl.h"
#include "platform/datalib/ui/FlexGridFormat.h"
#include "platform/os/FileDialog.h"
#include "platform/reportman/ReportTestSupport.h"
#include "platform/reportman/ReportViewer.h"
#include "support/ProcedureSpy.h"
#include "support/TempDir.h"
#include "support/corpus/Corpus.h"
#include "support/gui/FilterEditorDriver.h"
#include "support/gui/MdiAreaHost.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace vemak::test {

namespace {

using contractors::FrmSarjamTafziliPay;
using contractors::Frm_KardexPayVemakInfo;
using contractors::frmKardexPaimankaranMavad;
using contractors::SummaryMember;
using contractors::summaryReport;
using reportman::test::textsNamed;

// Fixture for the material reports. It adds one extra contractor kardex to the base fixture's
// warehouse data and keeps an MDI host alive while a test runs. TearDown closes every summary
// report so none of them outlives the test.
class MaterialReportsTest : public KardexTest {
protected:
    // Fills kardex 900.101 with a small set of receipts and consumptions. The expected rows of
    // every procedure case below are worked from these numbers.
    void SetUp() override
    {
        // The base setup runs first, because every insert below goes through warehouse().
        KardexTest::SetUp();
        // Screens opened from the menu need this host. TearDown resets it only after the reports
        // are closed.
        host = std::make_unique<MdiAreaHost>(QSize(1200, 800));
        // A kardex of 4003 for 1403: receipts of 100001 on 1403/03/01 (6 by a return and 4 by
        // a purchase receipt, both numbered 901 in the central warehouse), 10 on 03/02 in the
        // office warehouse (type 1.101), 2 of 100004 with the first return; a receipt of
        // 100002 of type 2.101 that no kardex imported. A product returned on 03/02 consumed
        // 8 of 100001 and 1 of 100004; one of last month consumed 100 of 100001.
        auto &w = warehouse();
        // Adds the kardex header that every aPayRadifekardex row below points at (PaykardexID
        // 900.101). Its year is 1403, its start is 030101, and its contractor side is 65001.101,
        // which is the key the procedures are later filtered by.
        w.Execute(QStringLiteral("INSERT INTO aPaykardex (PaykardexSn, TarafeSanadID, sal, DateStart, With_MohasebehMazad, UserID) "
                                 "VALUES (900.101, 65001.101, 1403, '030101', 0, 1)"));
        // Each document has a key, a transaction type (TarakoneshID), a warehouse (VemakID), a
        // document type (NoeVemakID), a date and a number. 900 and 901 share number 901 and the
        // day 030301 on purpose, so that the computation screen later folds them into one row.
        const struct {
            const char *key;
            int type;
            const char *vemak, *noe, *date;
            int number;
        } docs[] = {{"900.101", 9, "1.101", "1.101", "030301", 901},
                    {"901.101", 1, "1.101", "1.101", "030301", 901},
                    {"902.101", 9, "1.102", "1.101", "030302", 902},
                    {"903.101", 9, "1.101", "2.101", "030302", 903}};
        // Each document is inserted in state 4 for contractor side 65001.101. Date and MoaserDate
        // get the same value, so the shown date does not depend on which of the two a query reads.
        for (const auto &d : docs)
            w.Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, TarafeSanadID, "
                                     "Shomareh, Vaziyat, IUserId) VALUES (?, ?, ?, ?, ?, ?, 65001.101, ?, 4, 1)"),
                      {key(d.key), d.type, key(d.vemak), key(d.noe), QString::fromLatin1(d.date), QString::fromLatin1(d.date), d.number});
        // These are the document rows. Row 904.101 brings 5 of item 2.101 under document 903.101,
        // but no kardex line refers to it, so a warehouse type of 2.101 finds no imported
        // receipts.
        const struct {
            const char *key, *doc, *item;
            int quantity;
        } rows[] = {{"900.101", "900.101", "1.101", 6}, {"901.101", "900.101", "4.101", 2}, {"902.101", "901.101", "1.101", 4},
                    {"903.101", "902.101", "1.101", 10}, {"904.101", "903.101", "2.101", 5}};
        for (const auto &r : rows)
            w.Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, IUserId) VALUES (?, ?, ?, ?, 1)"),
                      {key(r.key), key(r.doc), key(r.item), r.quantity});
        const struct {
            const char *key, *item, *radif, *date;
            int returned, number;
            const char *reference;
        } lines[] = {{"900.101", "1.101", "900.101", "030301", 6, 901, nullptr}, {"901.101", "4.101", "901.101", "030301", 2, 901, "ق-900"},
                     {"902.101", "1.101", "902.101", "030301", 4, 901, nullptr}, {"903.101", "1.101", "903.101", "030302", 10, 902, nullptr},
                     {"904.101", "215.101", nullptr, "030302", 10, 77, nullptr}, {"905.101", "215.101", nullptr, "030201", 50, 77, nullptr}};
        // Every line carries 1000 rials, test weight 0.9 and standard weight 1. The product totals
        // later add these per product, so 2 lines give 2000 rials.
        for (const auto &l : lines)
            w.Execute(QStringLiteral("INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, "
                                     "ShomarehSanad, shomarehMarja, MeghdareVaredeh, RialVaredeh, VaznAzmayesh, vaznStd, Status, "
                                     "RadifeSanadID) VALUES (?, 900.101, ?, 3.101, ?, ?, ?, ?, 1000, 0.9, 1, ?, ?)"),
                      {key(l.key), key(l.item), QString::fromLatin1(l.date), l.number,
                       l.reference ? QVariant(QString::fromUtf8(l.reference)) : QVariant(), l.returned, l.radif ? 2 : 1,
                       l.radif ? key(l.radif) : QVariant()});
        const struct {
            const char *key, *row, *item;
            int used, rial;
        } used[] = {{"900.101", "904.101", "1.101", 8, 1840000}, {"901.101", "904.101", "4.101", 1, 80000},
                    {"902.101", "905.101", "1.101", 100, 23000000}};
        for (const auto &u : used)
            w.Execute(QStringLiteral("INSERT INTO apayMavadMasrafi (payMavadMasrafiSn, PayRadifekardexID, KalaID, Meghdare, Rial) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {key(u.key), key(u.row), key(u.item), u.used, u.rial});
        // Drops any message box recorded while the fixture was built, so each test sees only the
        // messages its own clicks produce.
        boxes.clear();
    }
    // Undoes SetUp in reverse order: the reports first, then the host, then the base fixture.
    void TearDown() override
    {
        // Closes the summary reports for member indices 0 to 7, whether or not a test opened them.
        for (int m = 0; m < 8; ++m)
            summaryReport(SummaryMember(m)).Close();
        // Releases the report objects only after each one has been closed.
        contractors::releaseSummaryReports();
        host.reset();
        KardexTest::TearDown();
    }

    // The screen as its menu item opens it: the one window, given the item's caption.
    template <class T>
    T &openFromMenu(const char *name, const QString &caption)
    {
        // Follows the menu's path: take the shared screen by name, give it the menu caption, show
        // it, then let events run so that the screen finishes loading before it is looked up.
        mainwindow::ScreenSteps &steps = mainwindow::screenSteps();
        QWidget *shared = steps.sharedScreen(QString::fromLatin1(name));
        steps.setTitle(shared, caption);
        steps.showScreen(shared);
        QApplication::processEvents();
        // The loaded screen is looked up again by name instead of casting the shared widget
        // directly, so a screen that failed to load shows up as null here.
        QWidget *w = core::findLoadedScreen(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr);
        return *static_cast<T *>(w);
    }
    // Ticks the picker row whose keyColumn cell equals keyText, searching below the fixed rows.
    // The ASSERT ends this helper at once if no such row exists.
    static void tickIn(dataview::CXDataView &picker, const char *keyColumn, const char *keyText)
    {
        datalib::FlexGrid &g = *picker.Grid();
        const int row = g.FindRow(QString::fromLatin1(keyText), g.FixedRows(), g.ColIndex(QString::fromLatin1(keyColumn)));
        ASSERT_GE(row, 0) << keyText;
        const QModelIndex index = g.modelIndex(row, g.ColIndex(QStringLiteral("Ok")));
        g.tableView()->scrollTo(index);
        // The tick is made by a real mouse click on the visible centre of the Ok cell, so the
        // grid's own click handling toggles it. The scrollTo before it makes sure the cell has an
        // on-screen rectangle.
        QTest::mouseClick(g.tableView()->viewport(), Qt::LeftButton, Qt::NoModifier, g.tableView()->visualRect(index).center());
        QApplication::processEvents();
    }
    // A report counts as shown only if it has a viewer and that viewer is visible. A report that
    // was run but never displayed does not count.
    static bool shown(reportman::Report &r) { return r.hasViewer() && r.viewer()->isVisible(); }
    // The #TOutput rows as "goods|date|number|received|consumed|difference", in goods and key order.
    QStringList outputRows()
    {
        // Reads the session's #TOutput. Rows with the same goods and number are ordered by
        // received quantity, so 100001's receipts of 4 and 6 numbered 901 always come out as 4
        // first, then 6.
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral(
            "SELECT KalaName, MoaserDate, Shomareh, MeghdareVaredeh, NesbatMeghdar, moghayerat FROM #TOutput ORDER BY KalaName, Shomareh, "
            "MeghdareVaredeh"));
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c) {
                const QVariant v = rs.rows().value(r, c);
                // Columns 3 to 5 are Decimal(35,8), so they are normalized: 1.60000000 prints as
                // 1.6 and 2.00000000 as 2. A value that is not a decimal falls back to its text.
                const std::optional<Decimal> d = c >= 3 ? dbvalue::toDecimal(v) : std::nullopt;
                cells << (d ? d->normalized().toString() : dbvalue::toText(v));
            }
            out << cells.join(u'|');
        }
        return out;
    }
    // The rows carry goods names rather than codes, so the expected rows are built from aKala's
    // Dsc for the item key.
    QString goodsName(const char *item) { return scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = ?"), {key(item)}).toString(); }

    std::unique_ptr<MdiAreaHost> host;
};

// Drops the session's #TOutput if it exists and creates it again with its seven columns.
// Sp_GetKardexPayVemakInfo writes into this table and raises an error when it is missing.
const QString kTOutputBatch = QStringLiteral(
    "If (Select Object_ID('Tempdb..#TOutput')) is Not null Drop table #TOutput  Create Table #TOutput "
    "(GKalaName Varchar(200),KalaName Varchar(500),MoaserDate Varchar(10),Shomareh Varchar(20),"
    "MeghdareVaredeh Decimal(35,8),NesbatMeghdar Decimal(35,8),moghayerat Decimal(35,8) )");

// --- the procedures

TEST_F(MaterialReportsTest, TheComputationSharesTheKardexConsumptionByWhatEachReceiptBroughtBack)
{
    // The arguments are: from date, to date, warehouse key as a decimal (0 means every warehouse),
    // the warehouse-type list, and the transaction list (empty means every transaction).
    const auto call = [this](const char *from, const char *to, const char *vemak, const char *types, const char *transactions) {
        warehouse().CallSP(QStringLiteral("Sp_GetKardexPayVemakInfo"),
                           {datalib::SpArg::in(QString::fromLatin1(from)), datalib::SpArg::in(QString::fromLatin1(to)),
                            datalib::SpArg::in(key(vemak), DbType::Decimal), datalib::SpArg::in(QString::fromLatin1(types)),
                            datalib::SpArg::in(QString::fromLatin1(transactions))});
    };
    // Without the session's table the call says so.
    try {
        // No #TOutput has been created in this session yet, so the call must raise a DbError that
        // names the table.
        call("030301", "030302", "1.101", " 1.101", "");
        ADD_FAILURE() << "ran without #TOutput";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("#TOutput")));
    }
    const QString g1 = goodsName("1.101"), g4 = goodsName("4.101");
    // This is the date-and-number part of a row. The date comes back with slashes and the full
    // year, even when six-digit dates are sent.
    const QString first = QStringLiteral("|1403/03/01|901|"), second = QStringLiteral("|1403/03/02|902|");
    struct Case {
        const char *name, *from, *to, *vemak, *types, *transactions;
        QStringList rows;
    };
    // The consumption is shared out over the receipts of the same goods in the range, in
    // proportion to each receipt's quantity. For 100001 the receipts are 6+4+10=20 and the
    // consumption is 8, so 4 gets 8*4/20=1.6, 6 gets 2.4 and 10 gets 4. The difference is received
    // minus share. Warehouse 1.101 alone still divides by 20, and the single day 030302 divides 8
    // by its own 10.
    const Case cases[] = {
        {"one warehouse, one type, every transaction", "030301", "030302", "1.101", " 1.101", "",
         {g1 + first + "4|1.6|2.4", g1 + first + "6|2.4|3.6", g4 + first + "2|1|1"}},
        {"eight-digit dates alike", "14030301", "14030302", "1.101", " 1.101", "",
         {g1 + first + "4|1.6|2.4", g1 + first + "6|2.4|3.6", g4 + first + "2|1|1"}},
        {"returns only", "030301", "030302", "1.101", " 1.101 , 2.101", " 9",
         {g1 + first + "6|2.4|3.6", g4 + first + "2|1|1"}},
        {"every warehouse", "030301", "030302", "0", " 1.101", " 9 , 1",
         {g1 + first + "4|1.6|2.4", g1 + first + "6|2.4|3.6", g1 + second + "10|4|6", g4 + first + "2|1|1"}},
        {"a day: its consumption over its receipts", "14030302", "14030302", "0", " 1.101", "", {g1 + second + "10|8|2"}},
        {"a type without imported receipts", "030301", "030302", "1.101", " 2.101", "", {}},
    };
    // Each case starts with an empty #TOutput. Without the batch, a case's rows would add to the
    // rows the previous case left behind.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        warehouse().executeBatch(kTOutputBatch);
        call(c.from, c.to, c.vemak, c.types, c.transactions);
        EXPECT_EQ(outputRows(), c.rows);
    }
    // A list that is not a list of numbers must be refused with a DbError that quotes it. Nothing
    // else in it may run.
    for (const char *bad : {"1.101; DROP TABLE aSanad", "1.101,x"}) {
        SCOPED_TRACE(bad);
        try {
            call("030301", "030302", "1.101", bad, "");
            ADD_FAILURE() << "a malformed list was taken";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(bad).trimmed())) << e.message().toStdString();
        }
    }
    // The statement inside the list did not run: the aSanad row inserted in SetUp is still there.
    EXPECT_EQ(count(QStringLiteral("aSanad"), QStringLiteral("SanadSN = 900.101")), 1);
}

// The two product-material procedures take a year, a contractor list and a to date. They read the
// product lines, which have no document row, together with their consumptions.
TEST_F(MaterialReportsTest, TheMaterialReportsSumTheProductsAndTheirMaterials)
{
    // The packing contractor's demo kardex as one of 1403 whose year is kept in two digits.
    warehouse().Execute(QStringLiteral("UPDATE aPaykardex SET sal = 3 WHERE PaykardexSn = 1.101"));
    // Moves the demo kardex's lines to 030215, so that they fall inside every to date used below
    // except the earlier 030301.
    warehouse().Execute(QStringLiteral("UPDATE aPayRadifekardex SET Date = '030215' WHERE PaykardexID = 1.101"));
    // Returns the procedure's recordset. The contractor list is sent as text, and an empty list
    // means every contractor.
    const auto run = [this](const char *procedure, const QVariant &year, const char *contractors, const char *to) {
        return warehouse().SPRecordset(QString::fromLatin1(procedure),
                                       {datalib::SpArg::in(year), datalib::SpArg::in(QString::fromLatin1(contractors)),
                                        datalib::SpArg::in(QString::fromLatin1(to))});
    };
    const char *total = "SP_RptKardexProductMaterial_TotalProduct";
    const char *perDoc = "SP_RptKardexProductMaterial_PerDoc";
    struct Case {
        const char *name, *procedure;
        QVariant year;
        const char *contractors, *to, *column;
        QStringList expected;
    };
    // Worked from SetUp: product 215.101 has lines of 10 and 50, so its quantity is 60 and its
    // rials are 2×1000, repeated on each material row. 100001 used 8+100=108 for
    // 1840000+23000000=24840000 rials. Up to 030301 only the 030201 line counts, so only 100 of
    // 100001 is left. Per document, there is one row per line and material: 100 for the line of
    // 1403/02/01, then 8 and 1 for the line of 1403/03/02.
    const Case cases[] = {
        {"totals: a product's quantity once per row", total, 3, " 65001.101", "030302", "MeghdareVaredeh", {"60", "60"}},
        {"totals: its rials", total, 3, " 65001.101", "030302", "RialVaredeh", {"2000", "2000"}},
        {"totals: the materials", total, 3, " 65001.101", "030302", "mavadCode", {"100001", "100004"}},
        {"totals: the material used", total, 3, " 65001.101", "030302", "meghdare", {"108", "1"}},
        {"totals: the material's rials", total, 3, " 65001.101", "030302", "Rial", {"24840000", "80000"}},
        {"a four-digit year alike", total, 1403, " 65001.101", "030302", "meghdare", {"108", "1"}},
        {"up to the date", total, 3, " 65001.101", "030301", "meghdare", {"100"}},
        {"an eight-digit date", total, 3, " 65001.101", "14030301", "meghdare", {"100"}},
        {"another year", total, 2, " 65001.101", "030302", "meghdare", {}},
        {"1399 is not 1403", total, 99, "", "030302", "meghdare", {}},
        {"a two-digit kept year too, every contractor", total, 3, "", "030302", "peymankar",
         {"پيمانكار بسته بندي مهر", "پيمانكار بسته بندي مهر", "پيمانكار رنگ آميزي ساحل", "پيمانكار رنگ آميزي ساحل"}},
        {"its products counted once a row", total, 3, " 11.101", "030302", "MeghdareVaredeh", {"68", "68"}},
        {"per document: numbers", perDoc, 3, " 65001.101", "030302", "shomarehsanad", {"77", "77", "77"}},
        {"per document: dates", perDoc, 3, " 65001.101", "030302", "DocDate", {"1403/02/01", "1403/03/02", "1403/03/02"}},
        {"per document: materials", perDoc, 3, " 65001.101", "030302", "MMeghdar", {"100", "8", "1"}},
        {"per document: weights", perDoc, 3, " 65001.101", "030302", "VaznAzmayesh", {"0.9", "0.9", "0.9"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(columnOf(run(c.procedure, c.year, c.contractors, c.to), c.column), c.expected);
    }
    // The columns of each report by name, in its order.
    const datalib::Recordset totals = run(total, 3, "", "030302");
    const datalib::Recordset docs = run(perDoc, 3, "", "030302");
    QStringList totalNames, docNames;
    for (int c = 0; c < totals.fieldCount(); ++c)
        totalNames << totals.fieldName(c);
    for (int c = 0; c < docs.fieldCount(); ++c)
        docNames << docs.fieldName(c);
    EXPECT_EQ(totalNames, (QStringList{"Sal", "peymankar", "productCode", "ProductDsc", "MeghdareVaredeh", "RialVaredeh", "mavadCode",
                                       "Mavad", "meghdare", "Rial"}));
    EXPECT_EQ(docNames, (QStringList{"Sal", "peymankar", "ProductCode", "product", "shomarehsanad", "DocDate", "MeghdareVaredeh",
                                     "Rial", "VaznStd", "VaznAzmayesh", "KalaCode", "Material", "MMeghdar", "MRial"}));
    // The year column reads 1403 although 3 was sent.
    EXPECT_EQ(columnOf(totals, "Sal").value(0), QStringLiteral("1403"));
    // A contractor list with a quote or a non-number must be refused with a DbError whose message
    // quotes the list.
    for (const char *bad : {"65001.101'--", "1,x"}) {
        try {
            run(total, 3, bad, "030302");
            ADD_FAILURE() << bad;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(bad))) << e.message().toStdString();
        }
    }
}

// --- the summary and detailed report screen

TEST_F(MaterialReportsTest, TheSummaryScreenSendsItsListsAndTypedFilters)
{
    // Opens the screen the way its menu item does. The summary option is checked by default, and
    // every run below goes through dbo.GetPaymankaInfo.
    FrmSarjamTafziliPay &s = openFromMenu<FrmSarjamTafziliPay>("FrmSarjamTafziliPay", QStringLiteral("گزارش سرجمع و تفصيلي پيمانكاران"));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("گزارش سرجمع و تفصيلي پيمانكاران"));
    EXPECT_TRUE(s.OPtSarjam->isChecked());
    EXPECT_EQ(s.findChild<QGroupBox *>(QStringLiteral("fraKala"))->title(), QStringLiteral(" كالا "));
    // Both pairs of select buttons are icon-only: no text and a non-null icon.
    for (QPushButton *b : {s.CmdSelect[0], s.CmdSelect[1], s.CmdSelectTypes[0], s.CmdSelectTypes[1]})
        EXPECT_TRUE(b->text().isEmpty() && !b->icon().isNull()) << b->objectName().toStdString();
    // The types by priority, named by their display name where they have one.
    EXPECT_EQ(texts(*s.transactionTypePicker(), QStringLiteral("Name")),
              (QStringList{"ارسال مواد", "برگشت مواد از پيمانكار", "دريافت محصول", "مانده اول دوره نزد پيمانكار", "ضايعات",
                           "مانده پروژه", "افت مواد در پروژه", "برگشت مازاد"}));

    struct Case {
        const char *name;
        int state;
        QStringList contractorTicks, typeTicks;
        const char *contractors, *types;
    };
    // When nothing is ticked, the whole list is sent. Either way the list ends with -1, and the
    // type list starts with a space. State 2 of the activity option leaves only contractor
    // 65001.101. Arguments 1 and 9 carry the lists, 12 the warehouse (0 when none is chosen) and
    // 13 the mode.
    const Case cases[] = {
        {"nothing ticked: both lists whole", 0, {}, {}, "11.101,12.101,65001.101,-1", " 1.101,2.101,3.101,4.101,5.101,3,5,6,-1"},
        {"one type", 0, {}, {"3.101"}, "11.101,12.101,65001.101,-1", " 3.101,-1"},
        {"inactive contractors", 2, {}, {}, "65001.101,-1", " 1.101,2.101,3.101,4.101,5.101,3,5,6,-1"},
        {"ticks in both", 0, {"12.101"}, {"2.101", "5.101"}, "12.101,-1", " 2.101,5.101,-1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The activity option is set first. It decides which contractors the picker holds before
        // any tick is made.
        clickBox(s.OPtActiveDeactive[c.state]);
        // The second type button is clicked before ticking, so that each case's type ticks do not
        // add to those of the previous case.
        QTest::mouseClick(s.CmdSelectTypes[1], Qt::LeftButton);
        for (const QString &t : c.contractorTicks)
            tickIn(*s.contractorPicker(), "TarafesanadSn", t.toLatin1().constData());
        for (const QString &t : c.typeTicks)
            tickIn(*s.transactionTypePicker(), "PayTarakoneshSn", t.toLatin1().constData());
        // reportCall builds the procedure call from the screen's current state without running it.
        const contractors::KardexRunCall call = s.reportCall();
        EXPECT_EQ(call.procedure, QStringLiteral("dbo.GetPaymankaInfo"));
        EXPECT_EQ(call.arguments.at(1).toString(), QString::fromLatin1(c.contractors));
        EXPECT_EQ(call.arguments.at(9).toString(), QString::fromLatin1(c.types));
        EXPECT_EQ(dbvalue::toDecimal(call.arguments.at(12)), Decimal()) << "no warehouse: 0";
        EXPECT_EQ(call.arguments.at(13), QVariant(1));
    }
    clickBox(s.OPtActiveDeactive[0]);
    QTest::mouseClick(s.CmdSelectTypes[0], Qt::LeftButton);
    // After the first type button, the stored type list holds every type key ending in -1, with no
    // leading space.
    EXPECT_EQ(s.transactionTypeList(), QStringLiteral("1.101,2.101,3.101,4.101,5.101,3,5,6,-1"));
    s.Dcbvemak->setBoundText(QStringLiteral("5.101"));
    clickBox(s.OPtTafkikTarakonesh);
    // The typed document number is sent trimmed. Choosing warehouse 5.101 and the per-transaction
    // option changes argument 12 to that key and the mode to 2.
    retype(s.TxtShomarehSanad, QStringLiteral(" 6801 "));
    const contractors::KardexRunCall chosen = s.reportCall();
    EXPECT_EQ(dbvalue::toDecimal(chosen.arguments.at(12)), dec("5.101"));
    EXPECT_EQ(chosen.arguments.at(10), QVariant(QStringLiteral("6801")));
    EXPECT_EQ(chosen.arguments.at(13), QVariant(2));

    // F1 opens the screen's help topic.
    services.calls.clear();
    // Any help shown earlier is cleared first, so the only recorded call is the one F1 makes.
    QTest::keyClick(&s, Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\Kardex Peimankaran4.htm")});
}

TEST_F(MaterialReportsTest, TheSummaryScreenShowsEachModeAndFindsWhatIsTyped)
{
    FrmSarjamTafziliPay &s = openFromMenu<FrmSarjamTafziliPay>("FrmSarjamTafziliPay", QStringLiteral("گزارش سرجمع و تفصيلي پيمانكاران"));
    // The spy records each GetPaymankaInfo call's arguments joined by '|'. Later checks read their
    // tail: dates, status, types, number, reference, warehouse and mode.
    ProcedureSpy spy("GetPaymankaInfo");
    // Mode 1: the balance per contractor and item, with the state line.
    clickBox(s.OptStatus[0]);
    click(s.CmdOk);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Mode 1 fills the OnlySarjam member. Its caption follows the screen's title.
    contractors::KardexSummaryReport &only = summaryReport(SummaryMember::OnlySarjam);
    ASSERT_TRUE(shown(only));
    EXPECT_EQ(only.caption(), s.windowTitle());
    EXPECT_EQ(only.storedStatus(), 1);
    EXPECT_EQ(textsNamed(only.pages(), QStringLiteral("lblStatus")).value(0), QStringLiteral("وضعيت اسناد:موقت"));
    // Only the typed product rows are temporary: the product and the materials it consumed.
    EXPECT_EQ(textsNamed(only.pages(), QStringLiteral("Field10")), (QStringList{"100001", "100004", "600001"}));
    ASSERT_EQ(spy.arguments().size(), 1);
    // With nothing typed, the number and the reference go out empty, the warehouse goes out as 0
    // and the mode as 1.
    EXPECT_TRUE(spy.arguments()[0].endsWith(QStringLiteral("|14030101|14030302|1| 1.101,2.101,3.101,4.101,5.101,3,5,6,-1|||0|1")))
        << spy.arguments()[0].toStdString();

    // Mode 2: per item group, the rows numbered anew in each group.
    clickBox(s.OptStatus[1]);
    clickBox(s.OPtTafkikTarakonesh);
    click(s.CmdOk);
    contractors::KardexSummaryReport &types = summaryReport(SummaryMember::WithTarakonesh);
    ASSERT_TRUE(shown(types));
    EXPECT_EQ(textsNamed(types.pages(), QStringLiteral("lblStatus")).value(0), QStringLiteral("وضعيت اسناد:موقت و نهايي"));
    const QStringList groups = textsNamed(types.pages(), QStringLiteral("F_GorooheKalaCode"));
    const QStringList numbers = textsNamed(types.pages(), QStringLiteral("lblradif"));
    ASSERT_GE(groups.size(), 2);
    // Row numbers restart at 1 in each item group, so there are as many 1s as there are groups.
    // There are also more numbers than groups, so at least one group has several rows.
    EXPECT_EQ(numbers.count(QStringLiteral("1")), groups.size());
    EXPECT_GT(numbers.size(), groups.size());

    // The typed numbers: what they say is found; quotes and statements are only text.
    clickBox(s.OPtSarjam);
    // The kardex count taken here is compared after the typed texts have run, to show that none of
    // them changed the table.
    const qint64 kardexes = count(QStringLiteral("aPaykardex"));
    struct Typed {
        const char *name, *number, *reference;
        QStringList codes;
    };
    // Number 902 is the office-warehouse receipt of 100001 only. Number 901 covers the 100001 and
    // 100004 lines. The reference ق-900 is on the 100004 line only. A text with quotes or a
    // statement matches no document, so nothing is shown.
    const Typed typed[] = {
        {"a document number", "902", "", {"100001"}},
        {"another", "901", "", {"100001", "100004"}},
        {"a reference", "", "ق-900", {"100004"}},
        {"a quote", "902' OR '1'='1", "", {}},
        {"a statement", "1; DELETE FROM aPaykardex", "", {}},
        {"a reference with a quote", "", "ق-410'--", {}},
    };
    for (const Typed &t : typed) {
        SCOPED_TRACE(t.name);
        retype(s.TxtShomarehSanad, QString::fromUtf8(t.number));
        s.TxtShomarehErja->setText(QString::fromUtf8(t.reference));
        click(s.CmdOk);
        // The codes are de-duplicated and sorted, because a code can appear on several rows of the
        // report.
        QStringList codes = textsNamed(only.pages(), QStringLiteral("Field10"));
        codes.removeDuplicates();
        codes.sort();
        EXPECT_EQ(codes, t.codes);
    }
    // The statement typed into the document number did not delete anything.
    EXPECT_EQ(count(QStringLiteral("aPaykardex")), kardexes);

    // A failing call: its message, the filters kept.
    s.TxtTdate->setDateString(QStringLiteral("14031340"));
    boxes.clear();
    click(s.CmdOk);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, s.windowTitle());
    EXPECT_EQ(s.TxtShomarehErja->text(), QStringLiteral("ق-410'--"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The valid to date is restored so that the exports below can find rows.
    s.TxtTdate->setDateString(QStringLiteral("14030302"));

    // The export runs the mode chosen: nothing found says so; found rows are written.
    TempDir dir;
    os::ScriptedFileDialogs dialogs;
    boxes.clear();
    // The reference still holds the quoted text, so the export finds nothing. It shows the
    // no-report message and never asks for a file.
    click(s.cmdExcel);
    EXPECT_TRUE(spy.arguments().last().endsWith(QStringLiteral("|1")));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("گزارشي موجود نيست")});
    EXPECT_TRUE(dialogs.asked().isEmpty());
    // With the reference cleared, number 902 and mode 2 find the 100001 receipt. The export then
    // writes its rows, including the transaction name, to the file the scripted dialog returns.
    s.TxtShomarehErja->clear();
    retype(s.TxtShomarehSanad, QStringLiteral("902"));
    clickBox(s.OPtTafkikTarakonesh);
    const QString file = dir.file(QStringLiteral("summary.xls"));
    dialogs.answer(file);
    boxes.clear();
    click(s.cmdExcel);
    EXPECT_TRUE(spy.arguments().last().endsWith(QStringLiteral("|2")));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("عمليات انجام شد")});
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("100001")));
    EXPECT_TRUE(text.contains(QStringLiteral("دريافت محصول")));
    // 100004 was received only under number 901, so it must not appear in the file.
    EXPECT_FALSE(text.contains(QStringLiteral("100004")));
}

// --- the per-warehouse computation

TEST_F(MaterialReportsTest, TheComputationScreenSendsItsListsAndGroupsTheGrid)
{
    // The spy is created before the screen opens, to prove that opening the screen runs nothing.
    ProcedureSpy spy("Sp_GetKardexPayVemakInfo");
    Frm_KardexPayVemakInfo &s = openFromMenu<Frm_KardexPayVemakInfo>("Frm_KardexPayVemakInfo",
                                                                       QStringLiteral("20 - گزارش محاسبات كاردكس پيمانكاري براي وماکها"));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("20 - گزارش محاسبات كاردكس پيمانكاري براي وماکها"));
    // The date range defaults to the fixture's two days. The warehouse-type list holds 1.101 and
    // 2.101. The transaction list holds sixteen keys, shown spaced.
    EXPECT_EQ(s.TxtFdate->DateString(), QStringLiteral("14030301"));
    EXPECT_EQ(s.TxtTdate->DateString(), QStringLiteral("14030302"));
    EXPECT_EQ(s.lstVemakType->keys(), (QVector<Decimal>{dec("1.101"), dec("2.101")}));
    const QString everyTransaction = QStringLiteral(" 1 , 2 , 3 , 4 , 5 , 6 , 7 , 9 , 11 , 14 , 16 , 18 , 20 , 80 , 81 , 90");
    EXPECT_EQ(s.lstTarakonesh->joinedKeys(dataview::KeyListForm::Spaced), everyTransaction);
    EXPECT_TRUE(spy.arguments().isEmpty()) << "nothing runs at opening";

    // A command of the view before any confirmation: the two texts empty.
    press(*s.DV(), datalib::CmdRefresh);
    ASSERT_EQ(spy.arguments().size(), 1);
    EXPECT_EQ(spy.arguments()[0], QStringLiteral("14030301|14030302|0||"));
    struct Case {
        const char *name;
        int type, transaction;
        const char *types, *transactions;
    };
    // When nothing is selected, every key is sent. Index 1 of the types is 2.101, and index 7 of
    // the transactions is 9, the eighth key in the list above.
    const Case cases[] = {
        {"none selected: every key", -1, -1, " 1.101 , 2.101", nullptr},
        {"one of each", 1, 7, " 2.101", " 9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < s.lstVemakType->count(); ++i)
            s.lstVemakType->setSelected(i, i == c.type);
        for (int i = 0; i < s.lstTarakonesh->count(); ++i)
            s.lstTarakonesh->setSelected(i, i == c.transaction);
        click(s.Cmd_Ok);
        EXPECT_EQ(spy.arguments().last(), QStringLiteral("14030301|14030302|0|%1|%2")
                                        .arg(QString::fromLatin1(c.types), c.transactions ? QString::fromLatin1(c.transactions) : everyTransaction));
    }

    // The central warehouse, every entry: 100001's two receipts numbered 901 on one day are one row.
    s.Dbc_Vemak->setBoundText(QStringLiteral("1.101"));
    for (dataview::KeyList *list : {s.lstVemakType, s.lstTarakonesh})
        for (int i = 0; i < list->count(); ++i)
            list->setSelected(i, false);
    click(s.Cmd_Ok);
    EXPECT_TRUE(spy.arguments().last().startsWith(QStringLiteral("14030301|14030302|1.101|"))) << spy.arguments().last().toStdString();
    datalib::FlexGrid &g = *s.DV()->FlexGrid();
    QStringList data;
    // Each data row adds its columns 5 to 7 to all three levels. A subtotal row checks only its
    // own level's sums and then resets them, so a goods total covers the rows since the last goods
    // total.
    std::map<int, Decimal> running[3];  // per level: goods group, goods, whole grid
    int totals[3] = {};
    // Outline level 1 is a goods-group total and level 2 a goods total. Any other level is taken
    // as the grand total.
    const auto level = [](int outline) { return outline == 1 ? 0 : outline == 2 ? 1 : 2; };
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (!g.IsSubtotal(r)) {
            data << QStringList{g.TextMatrix(r, 2), g.TextMatrix(r, 3), g.TextMatrix(r, 4), g.TextMatrix(r, 5), g.TextMatrix(r, 6),
                                g.TextMatrix(r, 7)}
                        .join(u'|');
            for (auto &sums : running)
                for (int c = 5; c <= 7; ++c)
                    sums[c] += Decimal::parse(QString(g.TextMatrix(r, c)).remove(u',')).value_or(Decimal());
            continue;
        }
        // Each total equals the sums of the rows it closes, in its own format.
        const int l = level(g.RowOutlineLevel(r));
        ++totals[l];
        for (int c = 5; c <= 7; ++c) {
            // The total must show exactly the formatted sum of the rows it closes, using the #,#
            // format.
            EXPECT_EQ(g.TextMatrix(r, c), datalib::gridformat::formatNumber(running[l][c], QStringLiteral("#,#"))) << r << ' ' << c;
            running[l][c] = Decimal();
        }
    }
    // Both lists are sorted, so the check does not depend on the grid's row order.
    data.sort();
    QStringList expected{goodsName("1.101") + QStringLiteral("|1403/03/01|901|10|4|6"), goodsName("4.101") + QStringLiteral("|1403/03/01|901|2|1|1")};
    expected.sort();
    EXPECT_EQ(data, expected);
    EXPECT_EQ(totals[1], 2) << "one total per goods";
    EXPECT_GE(totals[0], 1);
    EXPECT_EQ(totals[2], 1) << "one grand total";
    EXPECT_TRUE(g.IsSubtotal(g.Rows() - 1));
    EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, 0, 1).toUInt(), 253u + 254u * 256 + 228u * 65536);
    EXPECT_EQ(g.TextMatrix(0, 6), QStringLiteral("مقدار مصرفي"));
    EXPECT_EQ(g.ColFormat(5), QStringLiteral("#,#.##"));
    EXPECT_EQ(g.FrozenCols(), 4);
    EXPECT_EQ(g.ColWidth(0), 0);
    EXPECT_NEAR(g.ColWidth(1), 2000, 15);
    EXPECT_NEAR(g.ColWidth(2), 3000, 15);

    // A failing call: the message with the screen's title; the texts of the confirmation kept.
    s.TxtTdate->setDateString(QStringLiteral("14031340"));
    boxes.clear();
    click(s.Cmd_Ok);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, s.windowTitle());
    EXPECT_EQ(s.vemakTypeText(), QStringLiteral(" 1.101 , 2.101"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    s.TxtTdate->setDateString(QStringLiteral("14030302"));
    // Ok runs again with a valid date, so that the export below has a filled grid.
    click(s.Cmd_Ok);

    // The export: the grid's cells read back from the file the export dialog writes.
    TempDir dir;
    os::ScriptedFileDialogs dialogs;
    const QString file = dir.file(QStringLiteral("computation.xls"));
    dialogs.answer(file);
    core::GridExportRequest asked;
    // The export dialog is replaced by a hook that only records the request. It is reset right
    // after the click, so later exports use the normal dialog again.
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    click(s.cmdExcel);
    core::setGridExportDialog({});
    ASSERT_EQ(asked.grid, g.tableView());
    EXPECT_EQ(asked.rows, g.Rows());
    EXPECT_EQ(asked.style, 1);
    // The real export form is driven with the recorded request. ExportSaveGrid then writes to the
    // path the scripted file dialog returns.
    dataview::Frm_ExportToExcel dialog;
    dialog.inti(&s, &g, qint16(asked.rows), qint16(asked.cols), asked.style, asked.sheetName);
    boxes.clear();
    dialog.ExportSaveGrid();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Each grid row, the header included, becomes one line, with cells separated by tabs.
    const QStringList lines = QString::fromUtf8(written.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), g.Rows());
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("1403/03/01")));
    // The last line is the grand total. Its column 5 cell must appear as it is shown in the grid.
    EXPECT_TRUE(lines.last().split(u'\t').contains(g.TextMatrix(g.Rows() - 1, 5)));
}

// Filtered from its bar through the program's filter form, «مقدار وارده» among the conditions:
// the view sends the window's own statement as the window set it, no derived table around its
// ORDER BY and its three sums without a name (which SQL Server refuses in one), and the rows the
// filter keeps are those a hand filter keeps of the statement's rows, in the statement's order.
TEST_F(MaterialReportsTest, TheComputationFilteredSendsItsOwnStatementAndKeepsItsOrder)
{
    // The filter form needs the session's template, so one is created if none exists yet.
    if (!core::session().gTemplate)
        core::CreateTemplate();
    // The registered filter form is the one the view's filter command opens. The pointer keeps it
    // alive until the test ends.
    const std::unique_ptr<dataview::frmFilter> form = dataview::registerFilterForm();
    Frm_KardexPayVemakInfo &s = openFromMenu<Frm_KardexPayVemakInfo>("Frm_KardexPayVemakInfo",
                                                                       QStringLiteral("20 - گزارش محاسبات كاردكس پيمانكاري براي وماکها"));
    for (dataview::KeyList *list : {s.lstVemakType, s.lstTarakonesh})
        for (int i = 0; i < list->count(); ++i)
            list->setSelected(i, false);
    click(s.Cmd_Ok);
    // The statement the window gave its view is kept here, to check below that filtering leaves it
    // unchanged.
    datalib::DataViewEngine &e = s.DV()->DataView().engine();
    const QString statement = e.Sql();
    ASSERT_TRUE(statement.contains(QStringLiteral(" order by "))) << statement.toStdString();
    // The statement's own rows, in its order: the hand filter's.
    const auto cellsOf = [](const QVector<QVariant> &row) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << dbvalue::toText(v);
        return cells.join(u'|');
    };
    // Runs the statement directly. This gives the rows and order the filtered view must reproduce.
    const ResultSet every = warehouse().Execute(statement).rows();
    ASSERT_EQ(every.columns.size(), 7);
    QStringList kept;
    for (const QVector<QVariant> &row : every.rows) {
        // This applies the same conditions the filter form gets below: column 4 above 2, and
        // column 3 starting with 9.
        if (dbvalue::toDecimal(row[4]).value_or(Decimal()) > Decimal(2) && dbvalue::toText(row[3]).startsWith(u'9'))
            kept << cellsOf(row);
    }
    // The hand filter must keep at least two rows and drop at least one, otherwise the order and
    // the filtering would not be tested.
    ASSERT_GE(kept.size(), 2);
    ASSERT_LT(kept.size(), every.rowCount());

    boxes.clear();
    bool ran = false;
    // The timer is queued before the filter command, so its callback runs once the filter form's
    // loop is going. The flag shows it ran.
    QTimer::singleShot(0, [&] {
        ran = true;
        QList<QWidget *> rows = filterEditorRows(form->picFilter);
        ASSERT_EQ(rows.size(), 1);
        // The form opens with one empty condition row. Adding a condition gives a second row for
        // the document-number condition.
        fillFilterRow(rows.front(), QStringLiteral("مقدار وارده"), QStringLiteral("بيشتر از"), QStringLiteral("2"));
        QTest::mouseClick(form->picFilter->findChild<QToolButton *>(QStringLiteral("cmdAddCondition")), Qt::LeftButton);
        rows = filterEditorRows(form->picFilter);
        ASSERT_EQ(rows.size(), 2);
        fillFilterRow(rows.back(), QStringLiteral("شماره سند"), QStringLiteral("شروع با"), QStringLiteral("9"));
        QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
        // If the form is still open, Cancel closes it, so that the filter command returns.
        if (form->isVisible())
            QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    });
    // Opens the program's filter form on the view. The timer above fills it in and confirms it.
    press(*s.DV(), datalib::CmdFilter);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // The embedded server names a sum by its expression; SQL Server gives it no name.
    EXPECT_EQ(datalib::FilterControl::appliedClip(e),
              QStringLiteral("vf1 [%1] > \"2\" and [Shomareh] starts \"9\"").arg(e.columnKey(4)));
    // Filtering keeps the window's statement as it was, without wrapping it in a derived table.
    EXPECT_EQ(e.Sql(), statement);
    EXPECT_FALSE(e.Sql().contains(QStringLiteral(" AS q"), Qt::CaseInsensitive));
    QStringList shown;
    // The kept rows are read from the view model in display order, so the check also covers the
    // statement's order.
    for (qint64 r = 0; r < e.DataRows(); ++r) {
        QVector<QVariant> row;
        for (int c = 0; c < e.columnCount(); ++c)
            row << e.model().rawValue(int(r), c);
        shown << cellsOf(row);
    }
    EXPECT_EQ(shown, kept);
}

// --- the material use per product

TEST_F(MaterialReportsTest, TheMaterialScreenChecksItsDatesAndSendsTheYear)
{
    // Only the totals procedure is spied on, because the totals option is the default.
    ProcedureSpy totalsSpy("SP_RptKardexProductMaterial_TotalProduct");
    frmKardexPaimankaranMavad &s = openScreen<frmKardexPaimankaranMavad>("frmKardexPaimankaranMavad");
    EXPECT_EQ(s.windowTitle(), frmKardexPaimankaranMavad::kCaption);
    EXPECT_TRUE(s.OptTotal->isChecked());
    EXPECT_EQ(s.fDate->DateString(), QStringLiteral("14030101"));
    EXPECT_EQ(s.TDate->DateString(), QStringLiteral("14030302"));
    // All three contractors are listed and all are selected at opening.
    EXPECT_EQ(s.LstVemak->keys(), (QVector<Decimal>{dec("11.101"), dec("12.101"), dec("65001.101")}));
    EXPECT_EQ(s.LstVemak->selection(), (QVector<bool>{true, true, true}));

    // Each empty date is refused with its message; nothing runs.
    struct Empty {
        core::ShamsiD *box;
        const char *message;
    };
    const Empty empties[] = {{s.fDate, "لطفا تاريخ شروع محاسبه را صحيح وارد بفرماييد"},
                             {s.TDate, "لطفا تاريخ پايان محاسبه را صحيح وارد بفرماييد"}};
    // Each date is emptied in turn and restored afterwards. The refusal is a critical, OK-only box
    // with the input-error title, and the procedure is never called.
    for (const Empty &e : empties) {
        SCOPED_TRACE(e.message);
        const QString kept = e.box->DateString();
        e.box->setDateString(QString());
        boxes.clear();
        click(s.CmdCalc);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, QString::fromUtf8(e.message));
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("خطاي ورود داده کاربر"));
        EXPECT_EQ(boxes.shown().first().flags, os::MbCritical | os::MbOkOnly);
        e.box->setDateString(kept);
    }
    EXPECT_TRUE(totalsSpy.arguments().isEmpty());

    struct Year {
        const char *from;
        bool selectNone;
        const char *sent;
    };
    // The year is sent as the from date's year modulo 100, without padding: 1403 gives 3 and 1399
    // gives 99. The to date is sent as its last six digits. Selecting no contractors still sends
    // all three.
    const Year years[] = {{"14030101", false, "3| 11.101 , 12.101 , 65001.101|030302"},
                          {"14040101", true, "4| 11.101 , 12.101 , 65001.101|030302"},
                          {"13991201", false, "99| 11.101 , 12.101 , 65001.101|030302"}};
    for (const Year &y : years) {
        SCOPED_TRACE(y.from);
        s.fDate->setDateString(QString::fromLatin1(y.from));
        if (y.selectNone)
            click(s.CmdSelect[1]);
        boxes.clear();
        click(s.CmdCalc);
        EXPECT_EQ(totalsSpy.arguments().last(), QString::fromUtf8(y.sent));
        // After each run, Exit and export are enabled again.
        EXPECT_TRUE(s.CmdExit->isEnabled() && s.CmdExportToExcell->isEnabled());
        // All contractors are selected again, so the next case starts from the default selection.
        click(s.CmdSelect[0]);
    }
    // 1399 has no kardex: the empty result's message.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("گزارشي براي نمايش وجود ندارد !")});
    EXPECT_EQ(s.DV()->DataRows(), 0);

    // A to date that is no day: the server's message, the buttons back, the filters kept.
    s.TDate->setDateString(QStringLiteral("14031340"));
    boxes.clear();
    click(s.CmdCalc);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(s.CmdExit->isEnabled() && s.CmdExportToExcell->isEnabled());
    EXPECT_EQ(s.TDate->DateString(), QStringLiteral("14031340"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The least width in the normal state.
    s.resize(400, s.height());
    QApplication::processEvents();
    EXPECT_EQ(s.width(), frmKardexPaimankaranMavad::kMinimumWidthTwips / 15);
}

TEST_F(MaterialReportsTest, TheMaterialScreenCaptionsAndFormatsEachReport)
{
    // Each option is run in turn, and each report's grid is checked for captions, money formats,
    // the merged contractor column and frozen columns.
    frmKardexPaimankaranMavad &s = openScreen<frmKardexPaimankaranMavad>("frmKardexPaimankaranMavad");
    struct Report {
        QRadioButton *option;
        QStringList captions;
        QStringList money;
    };
    const Report reports[] = {
        {s.OptTotal,
         {"سال", "پيمانکار", "کد محصول", "عنوان محصول", "مقدار محصول", "ريال محصول", "کد مواد", "مواداوليه", "مقدار مواد", "ريال مواد"},
         {"RialVaredeh", "Rial"}},
        {s.OptPerDoc,
         {"سال", "پيمانکار", "کد محصول", "محصول", "شماره سند", "تاريخ سند", " مقدار", "ريال", "وزن ساختار", "وزن آزمايش", "کد مواد",
          "مواد اوليه", "مقدار مواد اوليه", "ريال مواد اوليه"},
         {"Rial", "MRial"}},
    };
    for (const Report &r : reports) {
        SCOPED_TRACE(r.option->objectName().toStdString());
        clickBox(r.option);
        boxes.clear();
        click(s.CmdCalc);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        datalib::FlexGrid &g = *s.DV()->FlexGrid();
        ASSERT_GT(s.DV()->DataRows(), 0);
        QStringList captions;
        // Only columns that have a key count. The caption is read from the last fixed row.
        for (int c = 0; c < g.Cols(); ++c)
            if (!g.ColKey(c).isEmpty())
                captions << g.TextMatrix(g.FixedRows() - 1, c);
        EXPECT_EQ(captions, r.captions);
        // Only the rial columns carry the #,# format. Every other column has no format.
        for (int c = 0; c < g.Cols(); ++c)
            EXPECT_EQ(g.ColFormat(c), r.money.contains(g.ColKey(c)) ? QStringLiteral("#,#") : QString()) << g.ColKey(c).toStdString();
        EXPECT_TRUE(g.MergeCol(g.ColIndex(QStringLiteral("peymankar"))));
        EXPECT_EQ(g.FrozenCols(), 2);
    }
    // The totals: one row per material of the one product.
    clickBox(s.OptTotal);
    click(s.CmdCalc);
    EXPECT_EQ(texts(*s.DV(), QStringLiteral("productCode")), (QStringList{"600001", "600001"}));
    EXPECT_EQ(texts(*s.DV(), QStringLiteral("mavadCode")), (QStringList{"100001", "100004"}));

    // The export hands the view's grid on.
    core::GridExportRequest asked;
    // The export is checked by what it hands to the dialog hook, which is reset right after the
    // click.
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    click(s.CmdExportToExcell);
    core::setGridExportDialog({});
    EXPECT_EQ(asked.grid, s.DV()->FlexGrid()->tableView());
    EXPECT_EQ(asked.style, 1);
}

// --- corpus and rights

// The demo's kardexes are of the year the folder was made in (yy): the texts ask for it,
// and for the number of the demo month's first receipt.
QString materialValues(QString text, const QString &yy, const QString &number)
{
    // Placeholders are filled with the demo's keys. In the replacement values, yy becomes the
    // kardex's two-digit year and nnnn the document number. For year 1403, yy is 03, so the from
    // date becomes 030101.
    const std::pair<const char *, const char *> values[] = {
        {"{list B}", "11.101,12.101,-1"}, {"{from item code}", ""}, {"{to item code}", ""}, {"{from group code}", ""},
        {"{to group code}", ""}, {"{from date}", "yy0101"}, {"{to date}", "yy1229"}, {"{document state}", "4"},
        {"{transaction-type list}", "3.101,-1"}, {"{document number}", "nnnn"}, {"{reference number}", ""},
        {"{warehouse}", "1.102"}, {"{mode}", "1"}, {"{gUserID}", "1"}, {"{gVemakSN}", "1.101"}, {"{year}", "yy"},
        {"{contractor text}", " 11.101 , 12.101"},
    };
    for (const auto &[name, value] : values)
        text.replace(QString::fromLatin1(name),
                     QString::fromUtf8(value).replace(QStringLiteral("yy"), yy).replace(QStringLiteral("nnnn"), number));
    return text;
}

TEST_F(MaterialReportsTest, TheScreensTextsRunOnTheDemoFolder)
{
    // The test is skipped when the corpus folder is missing.
    VEMAK_SKIP_WITHOUT_CORPUS();
    const QStringList owners{QStringLiteral("FrmSarjamTafziliPay"), QStringLiteral("Frm_KardexPayVemakInfo"),
                             QStringLiteral("RunVemakKardexComputation"), QStringLiteral("BindContractorList"),
                             QStringLiteral("frmKardexPaimankaranMavad")};
    // The year is reduced to two digits and padded, so 1403 gives "03".
    const QString yy = QString::number(scalar(QStringLiteral("SELECT sal FROM aPaykardex WHERE PaykardexSn = 1.101")).toInt() % 100)
                           .rightJustified(2, u'0');
    const QString number = dbvalue::toText(scalar(QStringLiteral("SELECT ShomarehSanad FROM aPayRadifekardex WHERE PayRadifekardexSn = 68001.101")));
    ASSERT_FALSE(number.isEmpty());
    int ran = 0;
    // Only texts owned by these five screens and helpers are run. The count checked after the loop
    // shows that none were missed.
    for (const CorpusEntry &entry : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (!owners.contains(entry.owner))
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        const QString text = concreteText(CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, materialValues(entry.text, yy, number)});
        ++ran;
        // A batch text is the #TOutput creation, so the table must exist and be empty afterwards.
        if (entry.kind == u"batch") {
            warehouse().executeBatch(text);
            EXPECT_EQ(count(QStringLiteral("#TOutput")), 0);
            continue;
        }
        if (entry.kind == u"select" || entry.kind == u"exec") {
            // A select that reads #TOutput first gets it filled from the fixture's two days in the
            // central warehouse, so that it has rows to return.
            if (text.contains(QStringLiteral("#TOutput")))
                warehouse().CallSP(QStringLiteral("Sp_GetKardexPayVemakInfo"),
                                   {datalib::SpArg::in(QStringLiteral("030301")), datalib::SpArg::in(QStringLiteral("030302")),
                                    datalib::SpArg::in(key("1.101"), DbType::Decimal), datalib::SpArg::in(QStringLiteral(" 1.101")),
                                    datalib::SpArg::in(QString())});
            const datalib::Recordset rs = warehouse().Execute(text);
            EXPECT_GT(rs.recordCount(), 0);
            continue;
        }
        // The contractor and type pickers' conditions, order and check column.
        datalib::DataViewEngine view(warehouse());
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        // The text Olaviyat belongs to the transaction-type picker. Every other text is taken as a
        // contractor-picker text.
        const bool types = text == u"Olaviyat";
        view.setTableName(types ? QStringLiteral("V_aPayTarakonesh") : QStringLiteral("vw_aTarafeSanad"));
        view.addField(types ? QStringLiteral("PayTarakoneshSn") : QStringLiteral("TarafesanadSn"));
        if (entry.kind == u"where")
            view.setSQLWhere(text);
        else if (entry.kind == u"orderby")
            view.setSQLOrderBy(text);
        else
            view.addField(text);
        ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        EXPECT_GT(view.DataRows(), 0);
    }
    // Nineteen corpus texts are owned by these five owners.
    EXPECT_EQ(ran, 19);

    // The administrators hold the three menu items; the clerk none.
    for (const char *item : {"MnuRptSarjamTafzli", "Mnu_KardexPayVemakInfo", "Mnu_KardexPaimankaranMavad"}) {
        SCOPED_TRACE(item);
        // Counts enabled grants of the menu item to a user group.
        const auto holders = [&](const char *group) {
            return count(QStringLiteral("Common..uGroupAccess g INNER JOIN Common..uAccess a ON a.AccessSN = g.AccessID"),
                         QStringLiteral("g.UserGroupID = %1 AND g.Enable = 1 AND a.Name = ?").arg(QLatin1String(group)),
                         {QString::fromLatin1(item)});
        };
        // Group 1.101 holds each item once. Group 2.101 holds none.
        EXPECT_EQ(holders("1.101"), 1);
        EXPECT_EQ(holders("2.101"), 0);
    }
}

}  // namespace

}  // namespace vemak::test
