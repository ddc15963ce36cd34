// The transfer summary and the transfer mismatch screens driven as a user drives them: the
// lists and dates proposed at load, the keys and goods codes that reach the procedures (a
// spy records each call), the lines of the demo's transfers, the message for missing
// dates, print with and without a data row, the export dialog, the column choice across a
// new run and a new window, the goods range's focus rule, the mismatch screen's
// receiving-first call, its permit box and its widening on a wide display.

#include "TransferReportsFixture.h"

#include "dataview/CXInterface.h"
#include "dataview/KeyList.h"
#include "dataview/frmShowHideCols.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "support/gui/ColumnChooser.h"
#include "stocktaking/frmSarjamVemakBeVemak.h"
#include "stocktaking/frmSarjamVemakBeVemak_Shomareh1.h"

#include <QCheckBox>
#include <QListWidget>

using namespace vemak;
using namespace vemak::test;
using stocktaking::frmSarjamVemakBeVemak;
using stocktaking::frmSarjamVemakBeVemak_Shomareh1;
using stocktaking::TransferReport;

namespace {

// The exact flags value the missing-date message box must carry; the test compares it as one whole
// number, not bit by bit.
constexpr int kMissingDateFlags = 1572880;
// These display texts are compared exactly with list items and grid cells, so the demo data's
// descriptions must match them character for character.
const QString kA = QStringLiteral("وماک مركزي كارخانه");
const QString kB = QStringLiteral("وماک دفتر مركزي");
const QString kP = QStringLiteral("وماک توليد");
const QString kAmani = QStringLiteral("وماک اماني تامين كننده");
// This type is used twice: as the first item of the summary's type list and as both warehouse
// types in chooseSides.
const QString kRawMaterials = QStringLiteral("مواد اوليه");

// Ties each screen to the procedure its spy records, so the shared tests further down can run
// against either screen.
struct ScreenKind {
    const char *name;
    const char *procedure;
    // The position is counted on the spy line split at '|', where index 0 is the procedure name.
    int fromGoodsArg;  // the position of the from-goods argument in the spy's line (name first)
};
// In the summary call, index 0 is the name, indexes 1 to 6 are the six key lists and indexes 7 and
// 8 are the dates, so the goods pair starts at index 9 (see the two empty fields in the expected
// call below).
const ScreenKind kSummary{"frmSarjamVemakBeVemak", "spr_SarjamVemakBeVemak3", 9};
// In the mismatch call, index 0 is the name, indexes 1 to 4 are the four warehouse and type keys
// and indexes 5 and 6 are the dates, so the goods pair starts at index 7.
const ScreenKind kMismatch{"frmSarjamVemakBeVemak_Shomareh1", "spr_VemakBeVemakOnShomareh1", 7};

class TransferReportScreens : public TransferScreenTest {
protected:
    // Returns the shared base type, so a test can drive both screens through the same members
    // (cmdOK, Viewer, dbcFKala and so on).
    TransferReport &open(const ScreenKind &kind) { return openScreen<TransferReport>(kind.name); }
    static datalib::FlexGrid &grid(TransferReport &s) { return *s.Viewer()->FlexGrid(); }
    // Processing events after the click lets the run fill the grid before the test reads it.
    static void run(TransferReport &s)
    {
        QTest::mouseClick(s.cmdOK, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The mismatch screen from one warehouse of raw materials to another.
    void chooseSides(frmSarjamVemakBeVemak_Shomareh1 &s, const QString &from, const QString &to)
    {
        choose(s.dcbVemak, from);
        choose(s.dcbNoeVemak, kRawMaterials);
        choose(s.dcbToVemak, to);
        choose(s.dcbToNoeVemak, kRawMaterials);
    }
    // Builds the counterparty argument the summary sends when every counterparty is selected: the
    // keys in the view's order, joined by " , " and led by one space. For example, keys 1 and 2
    // give " 1 , 2".
    QString everyCounterparty()
    {
        QStringList keys;
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT TarafeSanadSN , Dsc From VW_TarafeHesab  "));
        for (int r = 0; r < rs.recordCount(); ++r)
            keys << dbvalue::toText(rs.rows().value(r, 0));
        return u' ' + keys.join(QStringLiteral(" , "));
    }
};

TEST_F(TransferReportScreens, TheSummaryProposesItsListsAndDates)
{
    auto &s = openScreen<frmSarjamVemakBeVemak>("frmSarjamVemakBeVemak");
    EXPECT_EQ(s.windowTitle(), QStringLiteral("گزارش سرجمع انتقال بين وماکها"));
    // The proposed range runs from the year's first day to the fixture's working date.
    EXPECT_EQ(s.fromDate()->Value(), QStringLiteral("030101"));
    EXPECT_EQ(s.toDate()->Value(), QStringLiteral("030302"));
    const auto texts = [](const dataview::KeyList *l) {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->itemText(i);
        return t;
    };
    EXPECT_EQ(texts(s.lstVemak), (QStringList{kA, kP, kB})) << "the user's warehouses in code order";
    EXPECT_EQ(texts(s.lstNoeVemak), (QStringList{kRawMaterials, QStringLiteral("قطعات يدكي")}));
    // The receiving lists offer more entries than the user's own sending lists.
    EXPECT_EQ(s.lstToVemak->count(), 5);
    EXPECT_EQ(s.lstToNoeVemak->count(), 3);
    EXPECT_EQ(texts(s.lstTarakonesh1), (QStringList{QStringLiteral("حواله انتقال به وماک ديگر"), QStringLiteral("حواله فروش"),
                                                    QStringLiteral("حواله صادرات")}));
    // The four warehouse and type lists open with nothing selected.
    for (dataview::KeyList *l : {s.lstVemak, s.lstNoeVemak, s.lstToVemak, s.lstToNoeVemak})
        EXPECT_FALSE(l->selection().contains(true)) << l->objectName().toStdString();
    // The transaction and counterparty lists open fully selected: no entry is false.
    for (dataview::KeyList *l : {s.lstTarakonesh1, s.lslTarafeHesab})
        EXPECT_FALSE(l->selection().contains(false)) << l->objectName().toStdString();
    EXPECT_EQ(s.lslTarafeHesab->count(), scalar(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad")).toInt());
    EXPECT_EQ(s.dbcFKala->Text(), QString());
    EXPECT_EQ(s.Viewer()->DataRows(), 0);
}

TEST_F(TransferReportScreens, TheSummaryRunsWithTheChosenKeys)
{
    ProcedureSpy spy({QStringLiteral("spr_SarjamVemakBeVemak3")});
    auto &s = openScreen<frmSarjamVemakBeVemak>("frmSarjamVemakBeVemak");
    run(s);
    ASSERT_EQ(spy.calls().size(), 1);
    // No warehouse or type is selected, yet each list sends all of its keys in list order. The
    // goods pair is sent empty, and the call ends with "4".
    EXPECT_EQ(spy.calls()[0], QStringList({QStringLiteral("spr_SarjamVemakBeVemak3"), QStringLiteral(" 1.101 , 5.101 , 1.102"),
                                           QStringLiteral(" 1.101 , 2.101"), QStringLiteral(" 1.101 , 5.101 , 1.102 , 81000.101 , 9.101"),
                                           QStringLiteral(" 1.101 , 2.101 , 3.101"), QStringLiteral(" 105 , 116 , 117"),
                                           everyCounterparty(), QStringLiteral("030101"), QStringLiteral("030302"),
                                           QString(), QString(), QStringLiteral("4")})
                                  .join(u'|'));
    // Six rows. The first four have the consignment warehouse as receiver, and the last two have
    // an empty receiver cell.
    const QStringList sent{"100001", "100002", "100003", "100004", "100001", "100002"};
    EXPECT_EQ(columnTexts(grid(s), QStringLiteral("كد كالا")), sent);
    EXPECT_EQ(columnTexts(grid(s), QStringLiteral("وماک تحويل گيرنده")), (QStringList{kAmani, kAmani, kAmani, kAmani, "", ""}));
    EXPECT_EQ(grid(s).Font().Name(), QStringLiteral("Tahoma"));
    EXPECT_EQ(grid(s).ExplorerBar(), 7);

    // One sending warehouse chosen: the factory sent nothing, the head office everything.
    const struct {
        int item;
        const char *key;
        QStringList goods;
    } chosen[] = {{0, " 1.101", {}}, {2, " 1.102", sent}};
    for (const auto &c : chosen) {
        SCOPED_TRACE(c.key);
        // Selects exactly one item and clears all the others, so only that key is sent.
        for (int i = 0; i < s.lstVemak->count(); ++i)
            s.lstVemak->setSelected(i, i == c.item);
        // Clearing the spy makes calls()[0] belong to this run alone.
        spy.clear();
        run(s);
        ASSERT_EQ(spy.calls().size(), 1);
        // Index 1 is the sending-warehouse list, which is now narrowed to the single chosen key.
        EXPECT_EQ(spy.calls()[0].split(u'|').value(1), QString::fromLatin1(c.key));
        EXPECT_EQ(columnTexts(grid(s), QStringLiteral("كد كالا")), c.goods);
        EXPECT_EQ(columnTexts(grid(s), QStringLiteral("وماک فرستنده")), QStringList(c.goods.size(), kB));
    }
}

// The mismatch screen run from the head office to the consignment warehouse reaches the
// procedure receiving side first.
TEST_F(TransferReportScreens, TheMismatchScreenCallsReceivingSideFirst)
{
    ProcedureSpy spy({QStringLiteral("spr_VemakBeVemakOnShomareh1")});
    auto &s = openScreen<frmSarjamVemakBeVemak_Shomareh1>("frmSarjamVemakBeVemak_Shomareh1");
    chooseSides(s, kB, kAmani);
    const struct {
        const char *name;
        bool permit;
        QString call;
        QStringList goods;
    } cases[] = {
        {"every transfer", false,
         QStringLiteral("spr_VemakBeVemakOnShomareh1|9.101|1.101|1.102|1.101|030101|030302|||4|0"),
         {"100003", "100004"}},
        {"tied to a permit", true,
         QStringLiteral("spr_VemakBeVemakOnShomareh1|9.101|1.101|1.102|1.101|030101|030302|||4|1"), {"100003"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // With the permit box checked, the last argument becomes 1 and only goods 100003 remains.
        s.ChkMojavez->setChecked(c.permit);
        spy.clear();
        run(s);
        ASSERT_EQ(spy.calls().size(), 1);
        EXPECT_EQ(spy.calls()[0], c.call);
        EXPECT_EQ(columnTexts(grid(s), QStringLiteral("كد كالا")), c.goods);
        EXPECT_EQ(columnTexts(grid(s), QStringLiteral("وماک فرستنده")), QStringList(c.goods.size(), kB));
    }
    // The other way round, from the consignment warehouse's receiver to it: nothing.
    s.ChkMojavez->setChecked(false);
    chooseSides(s, kAmani, kB);
    spy.clear();
    run(s);
    // The sender choice fails, so its field is empty: the receiver is 1.102, its type is 1.101,
    // the sender is empty and the sender's type is 1.101.
    EXPECT_EQ(spy.calls().value(0), QStringLiteral("spr_VemakBeVemakOnShomareh1|1.102|1.101||1.101|030101|030302|||4|0"))
        << "the consignment warehouse has no site: it is not offered as a sender";
    // From the factory to the head office: no transfer, no line.
    chooseSides(s, kA, kB);
    run(s);
    EXPECT_EQ(columnTexts(grid(s), QStringLiteral("كد كالا")), QStringList{});
    // Nothing chosen: four unset values, every pair's mismatches.
    for (datalib::DataCombo *c : {s.dcbVemak, s.dcbNoeVemak, s.dcbToVemak, s.dcbToNoeVemak})
        choose(c, QString());
    spy.clear();
    run(s);
    EXPECT_EQ(spy.calls().value(0), QStringLiteral("spr_VemakBeVemakOnShomareh1|||||030101|030302|||4|0"));
    EXPECT_EQ(columnTexts(grid(s), QStringLiteral("كد كالا")), (QStringList{"100003", "100004", "100001"}));
}

TEST_F(TransferReportScreens, TheMismatchScreenOffersSendersWithASiteAndWidens)
{
    // Clearing this warehouse's Identifier removes it from the sender combo, while the receiver
    // combo still lists all five warehouses.
    warehouse().Execute(QStringLiteral("UPDATE aVemak SET Identifier = NULL WHERE VemakSN = 5.101"));
    QWidget main;
    // The main window is set only while the screen opens, because the width check below depends on
    // the size read at that moment.
    main.resize(1200, 700);
    core::setMainWindow(&main);
    auto &s = openScreen<frmSarjamVemakBeVemak_Shomareh1>("frmSarjamVemakBeVemak_Shomareh1");
    core::setMainWindow(nullptr);
    EXPECT_EQ(itemTexts(s.dcbVemak), (QStringList{kA, kB})) << "the production warehouse has no site";
    EXPECT_EQ(itemTexts(s.dcbToVemak).size(), 5);
    // 200 / 15 is integer division, so the expected width is 1200 - 13 = 1187.
    EXPECT_EQ(s.width(), 1200 - 200 / 15) << "a display wider than the window: the main window's width";
    EXPECT_EQ(s.windowTitle(), QStringLiteral(" گزارش انتقال بين وماکها بر اساس شماره ارجاع"));
}

// Both screens: the goods range as a table of what the user does and the codes sent.
TEST_F(TransferReportScreens, TheGoodsRangeReachesTheProcedure)
{
    for (const ScreenKind &kind : {kSummary, kMismatch}) {
        SCOPED_TRACE(kind.name);
        ProcedureSpy spy({QString::fromLatin1(kind.procedure)});
        TransferReport &s = open(kind);
        // On both screens an empty goods box sends an empty string, hence the empty QString passed
        // as the last argument.
        checkGoodsRange(s.dbcFKala, s.dbcTKala, spy, [&s] { run(s); }, kind.fromGoodsArg, QString());
        // Clearing the fixture's screens here means the next kind opens a fresh window.
        screens.clear();
    }
}

TEST_F(TransferReportScreens, BothDatesClearedGiveOneMessageAndNoCall)
{
    for (const ScreenKind &kind : {kSummary, kMismatch}) {
        SCOPED_TRACE(kind.name);
        ProcedureSpy spy({QString::fromLatin1(kind.procedure)});
        TransferReport &s = open(kind);
        // Both date boxes are emptied by typing, as a user would do.
        retype(s.txtFDate, QString());
        retype(s.txtTDate, QString());
        // Clearing the boxes first leaves only this run's messages to count.
        boxes.clear();
        run(s);
        ASSERT_EQ(boxes.shown().size(), 1);
        // One box reports both missing dates, each on its own line after a leading newline.
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("\nاز تاريخ مشخص نشده است\nتا تاريخ مشخص نشده است"));
        EXPECT_EQ(boxes.shown()[0].flags, kMissingDateFlags);
        EXPECT_EQ(boxes.shown()[0].title, s.windowTitle());
        // The date check stops the run before any procedure call is made.
        EXPECT_TRUE(spy.calls().isEmpty());
        screens.clear();
    }
}

TEST_F(TransferReportScreens, PrintNeedsADataRowAndExportOpensTheDialog)
{
    for (const ScreenKind &kind : {kSummary, kMismatch}) {
        SCOPED_TRACE(kind.name);
        TransferReport &s = open(kind);
        // Goods no transfer moved: no row, nothing printed.
        choose(s.dbcFKala, QStringLiteral("100005"));
        choose(s.dbcTKala, QStringLiteral("100005"));
        run(s);
        ASSERT_EQ(s.Viewer()->DataRows(), 0);
        QTest::mouseClick(s.cmdPrint, Qt::LeftButton);
        // Printing is checked by looking for a report control created as a child of the grid.
        EXPECT_EQ(grid(s).findChild<datalib::GridReportCtrl *>(), nullptr) << "nothing to print";

        choose(s.dbcFKala, QStringLiteral("100004 - سود سوزآور درجه يك"));
        choose(s.dbcTKala, QStringLiteral("100004 - سود سوزآور درجه يك"));
        run(s);
        ASSERT_EQ(s.Viewer()->DataRows(), 1);
        // The interface is set only around the print click and reset right after it.
        core::session().gTemplate->setInterface(&dataview::programInterface());
        QTest::mouseClick(s.cmdPrint, Qt::LeftButton);
        datalib::GridReportCtrl *print = grid(s).findChild<datalib::GridReportCtrl *>();
        core::session().gTemplate->setInterface(nullptr);
        ASSERT_NE(print, nullptr) << "a one-row result prints";
        // The title is trimmed because the mismatch screen's window title starts with a space.
        EXPECT_EQ(print->title(), s.windowTitle().trimmed());

        core::GridExportRequest asked;
        // The hook records the export request instead of opening a dialog, and it is removed right
        // after the click.
        core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
        QTest::mouseClick(s.cmdExcel, Qt::LeftButton);
        core::setGridExportDialog({});
        EXPECT_EQ(asked.form, &s);
        EXPECT_EQ(asked.grid, grid(s).tableView());
        EXPECT_EQ(asked.rows, grid(s).Rows());
        EXPECT_EQ(asked.style, 1);
        screens.clear();
    }
}

TEST_F(TransferReportScreens, TheColumnChoiceHoldsOverRunsAndWindows)
{
    const QString hidden = QStringLiteral("شرح كالا");
    for (const ScreenKind &kind : {kSummary, kMismatch}) {
        SCOPED_TRACE(kind.name);
        TransferReport &s = open(kind);
        run(s);
        ASSERT_GT(s.Viewer()->DataRows(), 0);
        // The column must start visible; otherwise flipping it would hide nothing.
        ASSERT_FALSE(grid(s).ColHidden(grid(s).ColIndex(hidden)));
        ASSERT_TRUE(flipColumnInChooser(s.cmdShowHideCols, hidden)) << "the chooser was not shown";
        EXPECT_TRUE(grid(s).ColHidden(grid(s).ColIndex(hidden)));
        run(s);
        EXPECT_TRUE(grid(s).ColHidden(grid(s).ColIndex(hidden))) << "a new run";
        // Closing the screen and clearing the fixture's screens forces a brand-new window, so the
        // choice has to be restored there.
        s.close();
        screens.clear();
        TransferReport &again = open(kind);
        run(again);
        ASSERT_GT(again.Viewer()->DataRows(), 0);
        EXPECT_TRUE(grid(again).ColHidden(grid(again).ColIndex(hidden))) << "a new window";
        // Only the flipped column stays hidden; the goods code column is still shown.
        EXPECT_FALSE(grid(again).ColHidden(grid(again).ColIndex(QStringLiteral("كد كالا"))));
        screens.clear();
    }
}

TEST_F(TransferReportScreens, EnterMovesOnHelpAndRefresh)
{
    const struct {
        const ScreenKind *kind;
        const char *help;
    } cases[] = {{&kSummary, "Html\\Re Meghdari Sarjam Enteghal bien Vemak.htm"},
                 {&kMismatch, "Html\\Re Meghdari Moghayerat Enteghal Bien Vemak.htm"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind->name);
        TransferReport &s = open(*c.kind);
        // The window is made active and the test waits for focus, because focus may not arrive at
        // once.
        QApplication::setActiveWindow(&s);
        s.txtFDate->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == s.txtFDate; }));
        QTest::keyClick(s.txtFDate, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), s.txtFDate) << "Enter moves on as Tab does";
        services.calls.clear();
        // F1 sends the screen's own help page to the recorded services.
        QTest::keyClick(&s, Qt::Key_F1);
        EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:") + QString::fromLatin1(c.help)});
        run(s);
        const qint64 rows = s.Viewer()->DataRows();
        // Refresh reruns the report with the same criteria, so the row count stays the same.
        QTest::mouseClick(s.cmdRefresh, Qt::LeftButton);
        EXPECT_EQ(s.Viewer()->DataRows(), rows);
        s.close();
        // Once the screen is closed, it no longer has a viewer.
        EXPECT_EQ(s.Viewer(), nullptr);
        screens.clear();
    }
}

}  // namespace
