// The report filter panel's screens as the administrator drives them: the document control
// (combo member, merged layout), the net consumption (list member, plain layout) and the
// selective summary (combo member with a transaction list). Documents of the tests' own on
// 1403/02/15: a final receipt on an arrival notice with its gate record (two goods rows), a
// production issue and a return. The clock is 1403/03/02.

#include "basedata/BaseDataFixture.h"

#include "core/ui/FormHelpers.h"
#include "dataview/CXInterface.h"
#include "dataview/KeyList.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "reports/management/Screens.h"
#include "reports/management/frmKhalesMasraf.h"
#include "reports/valuation/Screens.h"
#include "reports/valuation/frmControlAsnad.h"
#include "support/corpus/Corpus.h"
#include "support/gui/ColumnChooser.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vemak;
using dataview::ReportFilterPanel;

namespace {

// A member of the own-headings layout whose from goods fills the to goods on leaving: the net
// consumption's call under headings of its own.
class OwnHeadingsPanel : public ReportFilterPanel {
public:
    // The options set the caption, no checks, the on-leave goods fill, the own layout and the
    // stored headings. Splitting "|وماک |كد كالا| شرح كالا " on '|' gives four headings: an empty
    // one, then "وماک ", "كد كالا" and " شرح كالا ", with their spaces kept, as the headings test
    // expects.
    OwnHeadingsPanel()
        : ReportFilterPanel({.objectName = "OwnHeadingsPanel",
                             .caption = QStringLiteral("سرفصلهاي خود"),
                             .checks = Checks::Nothing,
                             .goodsFill = GoodsFill::OnFromLeave,
                             .layout = Layout::Own,
                             .headings = QStringLiteral("|وماک |كد كالا| شرح كالا ")})
    {
    }
    // Counts the calls to ownGridProperties, so a test can check that one run lays the grid out
    // once.
    int ownLayouts = 0;

protected:
    // Builds the call in the net consumption's argument order: warehouse keys, type keys, the from
    // and to texts, four nulls, then a 16-bit 4. Because the four slots are always null, this
    // member never passes a goods range of its own.
    dataview::ReportCall reportCall(const QString &from, const QString &to) override
    {
        using dataview::ReportArg;
        dataview::ReportCall call(QStringLiteral("spr_KhalesMasraf"));
        // The Spaced form joins the keys as " 1.101 , 5.101 , 1.102", the shape the net
        // consumption case expects from its warehouse list.
        call << ReportArg::text(lstVemak->joinedKeys(dataview::KeyListForm::Spaced))
             << ReportArg::text(lstNoeVemak->joinedKeys(dataview::KeyListForm::Spaced)) << ReportArg::text(from)
             << ReportArg::text(to) << ReportArg::null() << ReportArg::null() << ReportArg::null() << ReportArg::null()
             << ReportArg::int16(4);
        return call;
    }
    // Overriding this hook is how the own layout leaves the rest of the grid to the member; the
    // panel calls it once per run.
    void ownGridProperties(dataview::CXViewer &) override { ++ownLayouts; }
};

// Passed as the fixture's template argument, so these screens are registered before any test opens
// one by name. The test's own panel is registered under the same string openScreen later uses.
void registerFilterReportScreens()
{
    reports::registerManagementReportScreens();
    reports::registerValuationReportScreens();
    core::registerScreen<OwnHeadingsPanel>(QStringLiteral("OwnHeadingsPanel"));
}

// One row per screen under test: the screen name for openScreen, the procedure the spy watches,
// the expected window title, and whether warehouse and type are combos (dcbVemakID) or key lists
// (lstVemak).
struct FilterPanelKind {
    const char *name;
    const char *procedure;
    const char *caption;
    bool combos;
};
const FilterPanelKind kPanelControl{"frmControlAsnad", "spr_ControlAsnad_Date", "گزارش كنترل اسناد", true};
const FilterPanelKind kPanelKhales{"frmKhalesMasraf", "spr_KhalesMasraf", "گزارش خالص مصرف مقداري /ريالي واحدهاي توليدي", false};
const FilterPanelKind kPanelSarjam{"frmSarjamEnte1", "spr_SarjamEnte", "گزارش سرجمع انتخابي", true};
// The loops visit the screens in this order: document control, net consumption, selective summary.
const FilterPanelKind kPanelAll[] = {kPanelControl, kPanelKhales, kPanelSarjam};

// The warehouse and type texts chooseWarehouse picks in the combos. On the list screen the factory
// warehouse is also the first item in warehouse-code order.
const QString kPanelFactory = QStringLiteral("وماک مركزي كارخانه");
const QString kPanelRaw = QStringLiteral("مواد اوليه");

// Each test opens screens on a warehouse database that SetUp seeds with the same three documents.
// It reads message boxes through boxes and procedure calls through ProcedureSpy.
class ReportFilterPanelScreens : public vemak::test::RegisteredScreenTest<registerFilterReportScreens> {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, since the inserts below go into the database it prepares.
        RegisteredScreenTest::SetUp();
        auto &w = warehouse();
        // The gate record must exist before the notice, because the notice refers to it through
        // VoroodKhoroojId 900.101.
        w.Execute(QStringLiteral("INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, NameRanandeh, TimeVorood, DateVorood, "
                                 "VaznePor, VazneKhali) VALUES (900.101, 1.101, N'رضا', '08:30', '030215', 30000, 12000)"));
        w.Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, NameRanandeh, VoroodKhoroojId, "
                                 "Vaziyat, Tozih) VALUES (900.101, 9001, '030215', 1.101, N'رضا', 900.101, 2, N'بار سالم')"));
        // Each entry holds a document key, a transaction id and the notice key or null. Only
        // 901.101 hangs on the notice; 902.101 and 903.101 have none.
        const char *docs[][4] = {{"901.101", "1", "900.101", nullptr}, {"902.101", "106", nullptr, nullptr},
                                 {"903.101", "6", nullptr, nullptr}};
        // A null third field becomes an empty QVariant, which binds BarnamehID as NULL rather than
        // zero.
        for (const auto &d : docs)
            w.Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Vaziyat, "
                                     "BarnamehID, IUserId) VALUES (?, ?, 1.101, 1.101, '030215', '030215', 4, ?, 1)"),
                      {decValue(d[0]), QString::fromLatin1(d[1]).toInt(), d[2] ? decValue(d[2]) : QVariant()});
        // The receipt from the notice names its supplier, as every such receipt does: the sender
        // column comes before the driver's, and restricted merging needs it merged too.
        w.Execute(QStringLiteral("UPDATE aSanad SET TarafeSanadID = 5.101 WHERE SanadSN = 901.101"));
        // Each row holds a row key, its document, the goods, the quantity in and the quantity out;
        // an empty text binds as NULL. Document 901.101 gets two rows (10 and 5 in). 902.101
        // issues 40, and 903.101 takes 15 back: 40 minus 15 is the 25 the net consumption shows.
        const char *rows[][5] = {{"901.101", "901.101", "1.101", "10", ""}, {"902.101", "901.101", "2.101", "5", ""},
                                 {"903.101", "902.101", "1.101", "", "40"}, {"904.101", "903.101", "1.101", "15", ""}};
        for (const auto &r : rows)
            w.Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, "
                                     "IUserId) VALUES (?, ?, ?, ?, ?, 1)"),
                      {decValue(r[0]), decValue(r[1]), decValue(r[2]), *r[3] ? QVariant(QString::fromLatin1(r[3]).toInt()) : QVariant(),
                       *r[4] ? QVariant(QString::fromLatin1(r[4]).toInt()) : QVariant()});
        // Clears any boxes the setup raised, so each test counts only its own messages.
        boxes.clear();
    }
    ReportFilterPanel &open(const FilterPanelKind &k) { return openScreen<ReportFilterPanel>(k.name); }
    static datalib::FlexGrid &grid(ReportFilterPanel &s) { return *s.Viewer()->FlexGrid(); }
    // processEvents lets work the click queued finish before the test reads the grid, the boxes or
    // the spy.
    static void run(ReportFilterPanel &s)
    {
        QTest::mouseClick(s.cmdOK, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Only combo screens need a choice; the list screen is left as it opens.
    void chooseWarehouse(ReportFilterPanel &s)
    {
        if (s.dcbVemakID) {
            choose(s.dcbVemakID, kPanelFactory);
            choose(s.dcbNoeVemakID, kPanelRaw);
        }
    }
    // For a title with no column, returns a one-item marker list instead of reading column -1, so
    // the failure shows the missing title. Data rows start at FixedRows.
    static QStringList columnTexts(datalib::FlexGrid &g, const QString &title)
    {
        const int col = g.ColIndex(title);
        if (col < 0)
            return {QStringLiteral("(no column ") + title + u')'};
        QStringList texts;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            texts << g.TextMatrix(r, col);
        return texts;
    }
    static QStringList comboTexts(const datalib::DataCombo *combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    // The window is made active first, or setFocus may not take. qWaitFor covers asynchronous
    // focus delivery, and processEvents lets the focus-in and focus-out handlers, such as the
    // goods fill, run before the caller checks.
    static void focus(QWidget *box)
    {
        QApplication::setActiveWindow(box->window());
        box->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }));
        QApplication::processEvents();
    }
};

// Before any run, each screen shows its caption, a date range from 030101 to the clock's 030302,
// every goods item, its warehouse and type filters, and no data rows.
TEST_F(ReportFilterPanelScreens, EachScreenProposesItsFilters)
{
    for (const FilterPanelKind &k : kPanelAll) {
        SCOPED_TRACE(k.name);
        ReportFilterPanel &s = open(k);
        EXPECT_EQ(s.windowTitle(), QString::fromUtf8(k.caption));
        EXPECT_EQ(s.fromDate()->Value(), QStringLiteral("030101"));
        EXPECT_EQ(s.toDate()->Value(), QStringLiteral("030302"));
        EXPECT_EQ(s.dbcFKala->count(), count(QStringLiteral("SELECT COUNT(*) FROM aKala")));
        EXPECT_TRUE(s.dbcFKala->itemText(0).startsWith(QStringLiteral("100001 - ")));
        if (k.combos) {
            EXPECT_EQ(comboTexts(s.dcbVemakID).size(), 3) << "the user's enabled warehouses";
            EXPECT_EQ(comboTexts(s.dcbNoeVemakID), (QStringList{kPanelRaw, QStringLiteral("قطعات يدكي")}))
                << "the types of the session's warehouse";
        } else {
            EXPECT_EQ(s.lstVemak->count(), 3);
            EXPECT_EQ(s.lstVemak->itemText(0), kPanelFactory) << "warehouse-code order";
            EXPECT_EQ(s.lstNoeVemak->count(), 2);
        }
        EXPECT_EQ(s.Viewer()->DataRows(), 0);
    }
    // The summary's transaction list holds every enabled transaction, with none marked.
    auto &sarjam = openScreen<reports::frmSarjamEnte1>("frmSarjamEnte1");
    EXPECT_EQ(sarjam.lstTarakonesh1->count(), count(QStringLiteral("SELECT COUNT(*) FROM aTarakonesh WHERE Disabled = 0")));
    EXPECT_FALSE(sarjam.lstTarakonesh1->selection().contains(true));
}

// With both dates cleared, a run raises one box that lists each missing filter on its own line and
// makes no call. The combo screens also name the unchosen warehouse and type; the net consumption,
// whose lists are not empty, names only the dates.
TEST_F(ReportFilterPanelScreens, MissingFiltersGiveOneBoxAndNoCall)
{
    const struct {
        const FilterPanelKind *kind;
        QString text;
    } cases[] = {
        {&kPanelControl, QStringLiteral("از تاريخ مشخص نشده است\nتا تاريخ مشخص نشده است\nوماک مشخص نشده است\nنوع وماک مشخص نشده است")},
        {&kPanelSarjam, QStringLiteral("از تاريخ مشخص نشده است\nتا تاريخ مشخص نشده است\nوماک مشخص نشده است\nنوع وماک مشخص نشده است")},
        {&kPanelKhales, QStringLiteral("از تاريخ مشخص نشده است\nتا تاريخ مشخص نشده است")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind->name);
        vemak::test::ProcedureSpy spy({QString::fromLatin1(c.kind->procedure)});
        ReportFilterPanel &s = open(*c.kind);
        retype(s.txtFDate, QString());
        retype(s.txtTDate, QString());
        // retype can raise boxes of its own, so the count starts after it.
        boxes.clear();
        run(s);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, c.text);
        EXPECT_EQ(boxes.shown()[0].flags, 1572880);
        EXPECT_EQ(boxes.shown()[0].title, s.windowTitle());
        EXPECT_TRUE(spy.calls().isEmpty());
    }
}

// The spy records a call as the procedure and its arguments joined by '|', with a null as an empty
// field. The literal quotes texts and writes Null: "|||0" in the spy matches ",Null,Null,Null,0".
// The summary has no fixed call here; the block after the loop checks it.
TEST_F(ReportFilterPanelScreens, ARunSendsItsArgumentsAndShowsTheRows)
{
    const struct {
        const FilterPanelKind *kind;
        QString call;
        QString literal;
        QString column;
        QStringList texts;
    } cases[] = {
        {&kPanelControl, QStringLiteral("spr_ControlAsnad_Date|1.101|1.101|030101|030302||||0"),
         QStringLiteral("exec spr_ControlAsnad_Date '1.101','1.101','030101','030302',Null,Null,Null,0"),
         QStringLiteral("كد كالا"), {"100001", "100002", "100001"}},
        {&kPanelKhales, QStringLiteral("spr_KhalesMasraf| 1.101 , 5.101 , 1.102| 1.101 , 2.101|030101|030302|||||4"),
         QStringLiteral("exec spr_KhalesMasraf ' 1.101 , 5.101 , 1.102',' 1.101 , 2.101','030101','030302',Null,Null,Null,Null,4"),
         QStringLiteral("خالص مصرف"), {"25"}},
        {&kPanelSarjam, QString(), QString(), QStringLiteral("تعداد اسناد"), {"1", "1", "1", "1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind->name);
        vemak::test::ProcedureSpy spy({QString::fromLatin1(c.kind->procedure)});
        ReportFilterPanel &s = open(*c.kind);
        chooseWarehouse(s);
        run(s);
        EXPECT_TRUE(boxes.shown().isEmpty());
        ASSERT_EQ(spy.calls().size(), 1);
        if (!c.call.isEmpty()) {
            EXPECT_EQ(spy.calls()[0], c.call);
            ASSERT_NE(s.lastCall(), nullptr);
            EXPECT_EQ(s.lastCall()->literal(), c.literal);
        }
        EXPECT_EQ(columnTexts(grid(s), c.column), c.texts);
        // Every screen's grid uses Tahoma after a run.
        EXPECT_EQ(grid(s).Font().Name(), QStringLiteral("Tahoma"));
    }
    // The selective summary: every enabled transaction in Tartib order when none is marked,
    // the 16-bit 4 seventh.
    auto &sarjam = openScreen<reports::frmSarjamEnte1>("frmSarjamEnte1");
    // Marking the first transaction sends its key as " 1" last. Split on '|', the call gives
    // 1.101, 1.101, 030101, 030302, two empty fields, 4, " 1", so argument 6 is the 4 checked as
    // Int16. The rows are the receipt's 10 and 5.
    vemak::test::ProcedureSpy spy({QStringLiteral("spr_SarjamEnte")});
    chooseWarehouse(sarjam);
    sarjam.lstTarakonesh1->setSelected(0, true);
    run(sarjam);
    ASSERT_EQ(spy.calls().size(), 1);
    EXPECT_EQ(spy.calls()[0], QStringLiteral("spr_SarjamEnte|1.101|1.101|030101|030302|||4| 1"));
    EXPECT_EQ(sarjam.lastCall()->arguments().value(6).dbType(), DbType::Int16);
    EXPECT_EQ(columnTexts(grid(sarjam), QStringLiteral("مقدار وارده")), (QStringList{"10", "5"}));
}

// The option group "مغايرت بر اساس:" gives the document control's last argument.
TEST_F(ReportFilterPanelScreens, TheDocumentControlSendsTheChosenDateKind)
{
    // The same screen is run three times. The options are kept between cases, so the cases must
    // stay in this order: default, then option 1, then option 2.
    auto &s = openScreen<reports::frmControlAsnad>("frmControlAsnad");
    chooseWarehouse(s);
    const struct {
        QRadioButton *option;
        QString last;
    } cases[] = {{nullptr, QStringLiteral(",Null,0")}, {s.optVaziat1, QStringLiteral(",Null,1")}, {s.optVaziat2, QStringLiteral(",Null,2")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.last.toStdString());
        vemak::test::ProcedureSpy spy({QStringLiteral("spr_ControlAsnad_Date")});
        // The Space key selects the option the way a keyboard user would; the first case presses
        // nothing and keeps the default 0.
        if (c.option)
            QTest::keyClick(c.option, Qt::Key_Space);
        run(s);
        ASSERT_EQ(spy.calls().size(), 1);
        // right(1) takes the digit after ",Null," (0, 1 or 2), which is the spy's last field.
        EXPECT_TRUE(spy.calls()[0].endsWith(u'|' + c.last.right(1))) << spy.calls()[0].toStdString();
        EXPECT_TRUE(s.lastCall()->literal().endsWith(c.last));
        // The option changes only the last argument; all three runs give the same three rows.
        EXPECT_EQ(s.Viewer()->DataRows(), 3) << "the fixture's documents count from the day they were made";
    }
}

// The own-headings layout heads the columns from the fixed one on with the stored texts,
// blanks kept, and leaves the rest of the layout to the member.
TEST_F(ReportFilterPanelScreens, TheOwnHeadingsLayoutHeadsTheColumnsAsStored)
{
    auto &s = openScreen<OwnHeadingsPanel>("OwnHeadingsPanel");
    run(s);
    ASSERT_EQ(s.Viewer()->DataRows(), 1);
    datalib::FlexGrid &g = grid(s);
    // The headings sit on the last fixed row.
    const int heading = g.FixedRows() - 1;
    ASSERT_GE(g.Cols(), 4);
    EXPECT_EQ((QStringList{g.TextMatrix(heading, 0), g.TextMatrix(heading, 1), g.TextMatrix(heading, 2), g.TextMatrix(heading, 3)}),
              (QStringList{QString(), QStringLiteral("وماک "), QStringLiteral("كد كالا"), QStringLiteral(" شرح كالا ")}));
    EXPECT_EQ(s.ownLayouts, 1);
    EXPECT_EQ(g.AutoSizeMode(), 0);
    // Looking the column up by its key still works after the stored headings replace the captions.
    EXPECT_EQ(columnTexts(g, QStringLiteral("خالص مصرف")), QStringList{QStringLiteral("25")}) << "the columns keep their keys";
    EXPECT_EQ(g.TextMatrix(g.FixedRows(), 2), QStringLiteral("100001")) << "the goods code under its heading";
}

// The other goods fill: leaving the from goods with a choice fills a blank to goods, and
// entering a blank from goods takes nothing from the to goods.
TEST_F(ReportFilterPanelScreens, TheFromGoodsFillsTheToGoodsOnLeaving)
{
    // The first goods item's text starts with "100001 - "; the second is chosen in full.
    const QString first = QStringLiteral("100001 - "), second = QStringLiteral("100002 - اسيد سيتريك درجه دو");
    auto &s = openScreen<OwnHeadingsPanel>("OwnHeadingsPanel");
    choose(s.dbcFKala, second);
    // Focusing the from goods and then the to goods makes the from goods lose focus, which
    // triggers the on-leave fill.
    focus(s.dbcFKala);
    focus(s.dbcTKala);
    EXPECT_EQ(s.dbcTKala->currentText(), second) << "a blank to goods takes the from goods";
    // The to goods now holds a choice of its own, so leaving the from goods again must not
    // overwrite it.
    choose(s.dbcTKala, s.dbcTKala->itemText(0));
    focus(s.dbcFKala);
    focus(s.dbcTKala);
    EXPECT_TRUE(s.dbcTKala->currentText().startsWith(first)) << "a chosen to goods stays";

    // A fresh screen checks the other direction, starting with both goods blank.
    auto &again = openScreen<OwnHeadingsPanel>("OwnHeadingsPanel");
    choose(again.dbcTKala, second);
    focus(again.dbcTKala);
    focus(again.dbcFKala);
    EXPECT_EQ(again.dbcFKala->currentText(), QString()) << "the to goods does not fill the from goods";
}

// On every screen, leaving the from goods fills the to goods, and the run then sends that goods
// code, not the item's full text. In the split call, fields 5 and 6 (the procedure is field 0)
// hold the range.
TEST_F(ReportFilterPanelScreens, TheGoodsRangeFillsOnFocus)
{
    for (const FilterPanelKind &k : kPanelAll) {
        SCOPED_TRACE(k.name);
        vemak::test::ProcedureSpy spy({QString::fromLatin1(k.procedure)});
        ReportFilterPanel &s = open(k);
        chooseWarehouse(s);
        choose(s.dbcFKala, QStringLiteral("100002 - اسيد سيتريك درجه دو"));
        focus(s.dbcFKala);
        focus(s.dbcTKala);
        run(s);
        ASSERT_EQ(spy.calls().size(), 1);
        const QStringList args = spy.calls()[0].split(u'|');
        EXPECT_EQ(args.mid(5, 2), (QStringList{"100002", "100002"}));
    }
}

// The net consumption gives one row, which refresh, print and export all keep working with.
TEST_F(ReportFilterPanelScreens, RefreshExportPrintOneRowAndAFailingCall)
{
    ReportFilterPanel &s = open(kPanelKhales);
    run(s);
    ASSERT_EQ(s.Viewer()->DataRows(), 1);
    QTest::mouseClick(s.cmdRefresh, Qt::LeftButton);
    EXPECT_EQ(s.Viewer()->DataRows(), 1);
    // Printing needs the template's interface; it is set only around the click and unset
    // afterwards, so later tests are not affected.
    core::session().gTemplate->setInterface(&dataview::programInterface());
    QTest::mouseClick(s.cmdPrint, Qt::LeftButton);
    datalib::GridReportCtrl *print = grid(s).findChild<datalib::GridReportCtrl *>();
    core::session().gTemplate->setInterface(nullptr);
    EXPECT_NE(print, nullptr) << "a one-row result prints";
    core::GridExportRequest asked;
    // The hook captures the export request instead of opening a dialog; resetting it with {}
    // restores the default.
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    QTest::mouseClick(s.cmdExcel, Qt::LeftButton);
    core::setGridExportDialog({});
    EXPECT_EQ(asked.grid, grid(s).tableView());
    EXPECT_EQ(asked.rows, grid(s).Rows());

    // A call the server refuses (a table it reads is gone): its message, and the grid and the
    // filters stay.
    warehouse().Execute(QStringLiteral("DROP TABLE aRialeSanad"));
    boxes.clear();
    run(s);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, s.windowTitle());
    EXPECT_EQ(s.Viewer()->DataRows(), 1);
    EXPECT_EQ(s.fromDate()->Value(), QStringLiteral("030101"));
}

// The column choice is saved per screen and per user. The merged layout merges the driver column
// but not the goods column.
TEST_F(ReportFilterPanelScreens, TheColumnChoiceIsPerScreenAndTheMergedLayoutDrawsNeighboursOnce)
{
    const QString hidden = QStringLiteral("نام كالا");
    ReportFilterPanel &khales = open(kPanelKhales);
    run(khales);
    ASSERT_TRUE(vemak::test::flipColumnInChooser(khales.cmdShowHideCols, hidden));
    EXPECT_TRUE(grid(khales).ColHidden(grid(khales).ColIndex(hidden)));
    ReportFilterPanel &again = open(kPanelKhales);
    run(again);
    EXPECT_TRUE(grid(again).ColHidden(grid(again).ColIndex(hidden))) << "the next run of that screen";
    {
        // gUserID is changed only while the other user's screen opens and runs, then restored
        // before the checks, so later opens run as the administrator again.
        const qint32 administrator = core::session().gUserID;
        core::session().gUserID = administrator + 1;
        ReportFilterPanel &other = open(kPanelKhales);
        run(other);
        core::session().gUserID = administrator;
        EXPECT_FALSE(grid(other).ColHidden(grid(other).ColIndex(hidden))) << "another user keeps the columns";
    }

    ReportFilterPanel &control = open(kPanelControl);
    chooseWarehouse(control);
    run(control);
    datalib::FlexGrid &g = grid(control);
    EXPECT_FALSE(g.ColHidden(g.ColIndex(hidden))) << "another screen keeps its columns";
    ASSERT_EQ(control.Viewer()->DataRows(), 3);
    const int driver = g.ColIndex(QStringLiteral("نام راننده"));
    const int goods = g.ColIndex(QStringLiteral("كد كالا"));
    EXPECT_TRUE(g.MergeCol(driver));
    EXPECT_FALSE(g.MergeCol(goods));
    // processEvents lets the grid compute its merges before GetMergedRange reads them.
    QApplication::processEvents();
    int r1, c1, r2, c2;
    // The return from production may come first (its own number): find the notice's rows.
    const int first = g.FindRow(QStringLiteral("رضا"), g.FixedRows(), driver);
    ASSERT_GE(first, g.FixedRows());
    g.GetMergedRange(first, driver, r1, c1, r2, c2);
    // The notice's document has two rows with the same driver, so one merged range spans them (r2
    // minus r1 is 1). The goods codes differ, so each goods cell stands alone.
    EXPECT_EQ(r2 - r1, 1) << "one driver over both rows of the document";
    g.GetMergedRange(first, goods, r1, c1, r2, c2);
    EXPECT_EQ(r2 - r1, 0);
}

// The screens' texts as the corpus holds them, run on the embedded schema with the session's
// user and warehouse: each gives exactly the entries its control offers, in its order.
TEST_F(ReportFilterPanelScreens, TheCorpusTextsGiveWhatTheFiltersOffer)
{
    // Each corpus text of a screen is run with the session's user id and warehouse filled in. Its
    // Dsc column, or else its second column, must match, row for row, the entries of the control
    // whose table the text reads.
    VEMAK_SKIP_WITHOUT_CORPUS();
    int ran = 0;
    for (const FilterPanelKind &k : kPanelAll) {
        ReportFilterPanel &s = open(k);
        // The control is picked by the table named in the text. Any other text is matched against
        // the summary's transaction list, and a screen without one gives an empty list, which
        // fails the check. keyList accepts a null list.
        const auto listed = [&s](const QString &text) -> QStringList {
            const auto keyList = [](const dataview::KeyList *l) {
                QStringList texts;
                for (int i = 0; l && i < l->count(); ++i)
                    texts << l->itemText(i);
                return texts;
            };
            if (text.contains(QStringLiteral("From aVemak")))
                return s.dcbVemakID ? comboTexts(s.dcbVemakID) : keyList(s.lstVemak);
            if (text.contains(QStringLiteral("From aNoeVemak")))
                return s.dcbNoeVemakID ? comboTexts(s.dcbNoeVemakID) : keyList(s.lstNoeVemak);
            if (text.contains(QStringLiteral("From aKala")))
                return comboTexts(s.dbcFKala);
            if (auto *sarjam = qobject_cast<reports::frmSarjamEnte1 *>(&s))
                return keyList(sarjam->lstTarakonesh1);
            return {};
        };
        for (const vemak::test::CorpusEntry &entry : vemak::test::corpusEntriesOf({QString::fromLatin1(k.name)})) {
            SCOPED_TRACE(vemak::test::corpusPlace(entry));
            vemak::test::CorpusEntry ours = entry;
            ours.text.replace(QStringLiteral("{gUserID}"), QString::number(core::session().gUserID));
            ours.text.replace(QStringLiteral("{gVemakSN}"), core::session().gVemakSN.toString());
            const QString text = vemak::test::concreteText(ours);
            const datalib::Recordset rs = warehouse().Execute(text);
            const QString shown = rs.hasField(u"Dsc") ? QStringLiteral("Dsc") : rs.fieldName(1);
            QStringList texts;
            for (int r = 0; r < rs.recordCount(); ++r)
                texts << dbvalue::toText(rs.rows().value(r, shown));
            const QStringList offered = listed(text);
            EXPECT_FALSE(offered.isEmpty());
            EXPECT_EQ(texts, offered);
            ++ran;
        }
    }
    // The three screens' corpus texts together must come to ten, so a text that goes missing fails
    // the count.
    EXPECT_EQ(ran, 10);
}

}  // namespace
