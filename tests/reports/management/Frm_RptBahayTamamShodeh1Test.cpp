// The finished-goods cost window driven offscreen: compact at open, the versions list, the
// computation asked and answered (No runs nothing; Yes adds the current version; a failure says
// why), the call's text, the delete of a version by the holder of its right only, the rights
// of the frame and the buttons, the warehouse list's select all and clear, the result area's
// growing and shrinking, the fixed-price import opened modally, and the screen's corpus texts.

#include "reports/management/CostComputationFixture.h"

#include "reports/management/Frm_RptBahayTamamShodeh1.h"
#include "core/ui/FormHelpers.h"
#include "session/Rights.h"
#include "support/corpus/Corpus.h"
#include "support/db/Reopening.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

using namespace vemak;
using namespace vemak::test;
using reports::Frm_RptBahayTamamShodeh1;

namespace {

// Fixture over CostFixture. openCost opens the window through openScreen under its object name.
// w() casts the fixture's held screen back to the window type. Both w() and currentVersion are
// only meaningful after openCost and before screen is reset.
class Frm_RptBahayTamamShodeh1Test : public CostFixture {
protected:
    Frm_RptBahayTamamShodeh1 &openCost() { return openScreen<Frm_RptBahayTamamShodeh1>("Frm_RptBahayTamamShodeh1"); }
    Frm_RptBahayTamamShodeh1 &w() { return *static_cast<Frm_RptBahayTamamShodeh1 *>(screen.get()); }
    // Reads the ID column of the versions view's current row through the view's call operator. The
    // tests compare it with MAX(ID) to see which version is current.
    QVariant currentVersion() { return (*w().versionsView())(QStringLiteral("ID")); }
};

TEST_F(Frm_RptBahayTamamShodeh1Test, TheWindowOpensCompactWithTheVersionsAndTheComputationsChoices)
{
    Frm_RptBahayTamamShodeh1 &f = openCost();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("گزارش سيستم حسابداري"));
    // Integer quotients, so the compact window is 996 by 172. This compact height is also what
    // ShowResultArea(false) returns to in a later test.
    EXPECT_EQ(f.width(), 14940 / 15);
    EXPECT_EQ(f.height(), 2580 / 15);
    // The print box belongs to the result area, which is closed at open.
    EXPECT_FALSE(f.Chk_Print->isVisible());
    EXPECT_TRUE(f.Chk_Sarjam->isChecked());
    EXPECT_TRUE(f.OptMethod[0]->isChecked());
    EXPECT_EQ(f.chosenMethod(), 0);
    EXPECT_EQ(f.OptMethod[3]->text(), QStringLiteral("روش قيمت ثابت_آخرين فرمول"));
    // findText returns -1 for a missing entry, so GE 0 only proves the year is present, not where
    // it sits.
    EXPECT_GE(f.cmbSal->findText(QStringLiteral("1399")), 0);
    EXPECT_GE(f.cmbSal->findText(QStringLiteral("1404")), 0);
    EXPECT_EQ(f.cmbMah->count(), 12);

    // The demo's version of the previous month, newest first, with the declared captions.
    dataview::CXDataView &dv = *f.versionsView();
    // Counted straight from the table with the same filter, so the check holds however many
    // displayable versions the demo carries.
    EXPECT_EQ(dv.DataRows(), count(QStringLiteral("Tsp_BT_Master"), QStringLiteral("FlgDisplay = 1")));
    ASSERT_GE(dv.DataRows(), 1);
    datalib::FlexGrid &g = *dv.FlexGrid();
    // The ID column is hidden yet still readable, which is what currentVersion relies on.
    EXPECT_TRUE(g.ColHidden(column(dv, QStringLiteral("ID"))));
    const struct {
        const char *field;
        const char *caption;
    } captions[] = {{"Sal", "سال"}, {"Mah", "ماه"}, {"Version", "نسخه"}, {"MohasebehRial", "محاسبه ريال"}, {"Date", "تاريخ ساخت گزارش"}};
    // Row 0 holds the headers; streaming the field name tells which caption failed.
    for (const auto &c : captions)
        EXPECT_EQ(g.TextMatrix(0, column(dv, QString::fromLatin1(c.field))), QString::fromUtf8(c.caption)) << c.field;
    // The current row after open is the highest ID, the newest version.
    EXPECT_EQ(currentVersion().toInt(), scalar(QStringLiteral("SELECT MAX(ID) FROM Tsp_BT_Master")).toInt());

    // The warehouses of computed results: the demo's production warehouse.
    ASSERT_EQ(f.lstVemak->count(), 1);
    EXPECT_EQ(f.lstVemak->item(0)->text(), QStringLiteral("وماک توليد"));
    // warehouseKeys gives the Decimal keys behind the list items in list order, one key per item
    // here.
    EXPECT_EQ(f.warehouseKeys(), QList<Decimal>{dec("5.101")});

    // The chart does nothing.
    const qint64 versions = count(QStringLiteral("Tsp_BT_Master"));
    // Pressing the chart button shows no message box and stores no version row.
    click(f.Cmd_BahayeTamamShode_Nemodar);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(count(QStringLiteral("Tsp_BT_Master")), versions);
}

TEST_F(Frm_RptBahayTamamShodeh1Test, ComputeAsksAndNoRunsNothingWhileYesMakesTheNewVersionCurrent)
{
    Frm_RptBahayTamamShodeh1 &f = openCost();
    const qint64 versions = count(QStringLiteral("Tsp_BT_Master"));
    f.LblTitle->setText(QStringLiteral("پيش از محاسبه"));
    // The first round answers No. The checks below prove nothing was stored and the title label
    // kept its text, so the label is not cleared before the question.
    boxes.answer(os::MbResultNo);
    click(f.Cmd_Mohasebe);
    ASSERT_EQ(boxes.shown().size(), 1);
    const os::MessageRequest &ask = boxes.shown().first();
    EXPECT_EQ(ask.text, QStringLiteral("آيا براي عمل محاسبه مطمئن هستيد ؟"));
    EXPECT_EQ(ask.title, QStringLiteral("توجه"));
    EXPECT_EQ(ask.flags, os::MbYesNo | os::MbExclamation | os::MbRightAlign | os::MbRtlReading);
    EXPECT_TRUE(ask.systemBox);
    EXPECT_EQ(count(QStringLiteral("Tsp_BT_Master")), versions);
    EXPECT_EQ(f.LblTitle->text(), QStringLiteral("پيش از محاسبه"));

    // Clears the recorded requests so the next size check counts only this run. A successful Yes
    // run shows the question alone and no closing message.
    boxes.clear();
    choose(f.cmbSal, QStringLiteral("1398"));
    choose(f.cmbMah, QStringLiteral("مرداد"));
    click(f.OptMethod[2]);
    boxes.answer(os::MbResultYes);
    click(f.Cmd_Mohasebe);
    EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("Tsp_BT_Master")), versions + 1);
    const int newest = scalar(QStringLiteral("SELECT MAX(ID) FROM Tsp_BT_Master")).toInt();
    EXPECT_EQ(currentVersion().toInt(), newest);
    // Year and month packed as Sal * 100 + Mah: 1398 * 100 + 5 = 139805, so the month chosen above
    // is stored as 5.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Sal * 100 + Mah FROM Tsp_BT_Master WHERE ID = ?"), {newest}).toInt(), 139805);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Method FROM Tsp_BT_Master WHERE ID = ?"), {newest}).toInt(), 2);
    // cost() is the fixture's reader of the stored result for an item and column; under method 2
    // this item's Botry is 100 * 20 = 2000.
    EXPECT_DOUBLE_EQ(cost(newest, "910.101", "Botry"), 100 * 20.0);
    // After the run the label is emptied and no override cursor remains, so every cursor set was
    // undone.
    EXPECT_TRUE(f.LblTitle->text().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Frm_RptBahayTamamShodeh1Test, TheCallIsComposedFromYearMonthUserAndMethod)
{
    Frm_RptBahayTamamShodeh1 &f = openCost();
    // The session's user ID is global state shared with later tests, so it is saved here and put
    // back after the loop.
    const qint32 user = core::session().gUserID;
    const struct {
        const char *year;
        const char *month;
        int method;
        qint32 user;
        const char *text;
    } cases[] = {
        {"1399", "اسفند", 4, 5, "exec dbo._Sp_BahayTamamshodeh_Report '99' , '12',5,4"},
        {"1403", "مهر", 0, 1, "exec dbo._Sp_BahayTamamshodeh_Report '03' , '7',1,0"},
        {"1395", "مهر", 2, 12, "exec dbo._Sp_BahayTamamshodeh_Report '95' , '7',12,2"},
    };
    // Each case shows the call's shape: the year's last two digits and the month number, both
    // quoted, then the user and method unquoted. For example 1399, the twelfth month, user 5 and
    // method 4 give '99' , '12',5,4.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        core::session().gUserID = c.user;
        choose(f.cmbSal, QString::fromUtf8(c.year));
        choose(f.cmbMah, QString::fromUtf8(c.month));
        click(f.OptMethod[c.method]);
        // The text is checked before the click, then the run really executes and its stored row is
        // compared.
        EXPECT_EQ(f.computationText(), QString::fromUtf8(c.text));
        boxes.answer(os::MbResultYes);
        click(f.Cmd_Mohasebe);
        EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        boxes.clear();
        const int newest = scalar(QStringLiteral("SELECT MAX(ID) FROM Tsp_BT_Master")).toInt();
        // Joins Sal, Mah, Method and UserID of the newest row. The expected Sal is the full
        // four-digit year, not the two digits the call passes. The month number comes from
        // FillMonthCombo applied to the month's name.
        EXPECT_EQ(scalar(QStringLiteral("SELECT CONVERT(varchar(20), Sal) + '/' + CONVERT(varchar(20), Mah) + '/' + "
                                        "CONVERT(varchar(20), Method) + '/' + CONVERT(varchar(20), UserID) FROM Tsp_BT_Master WHERE ID = ?"),
                         {newest})
                      .toString(),
                  QStringLiteral("%1/%2/%3/%4")
                      .arg(QString::fromUtf8(c.year))
                      .arg(core::FillMonthCombo(nullptr, QString::fromUtf8(c.month), 0))
                      .arg(c.method)
                      .arg(c.user));
    }
    core::session().gUserID = user;
}

TEST_F(Frm_RptBahayTamamShodeh1Test, AFailedComputationSaysWhyAndAddsNothing)
{
    // A SaleDB preference with the value 'x;y' is stored before the window opens. With it, the
    // computation fails with the SaleDB message below.
    warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefState) VALUES ('SaleDB', 'x;y', 1)"));
    Frm_RptBahayTamamShodeh1 &f = openCost();
    const qint64 versions = count(QStringLiteral("Tsp_BT_Master"));
    const QVariant current = currentVersion();
    boxes.answer(os::MbResultYes);
    click(f.Cmd_Mohasebe);
    // Two boxes: the confirmation first, then the error, hence last().
    ASSERT_EQ(boxes.shown().size(), 2);
    const os::MessageRequest &error = boxes.shown().last();
    EXPECT_EQ(error.title, QStringLiteral("هشدار"));
    EXPECT_EQ(error.text, QStringLiteral("نام پايگاه داده فروش (SaleDB) نادرست است"));
    EXPECT_EQ(error.flags, os::MbCritical | os::MbRightAlign | os::MbRtlReading);
    EXPECT_EQ(count(QStringLiteral("Tsp_BT_Master")), versions);
    // On failure the current row, the label and the cursor all end as on success, but no version
    // is added.
    EXPECT_EQ(currentVersion(), current);
    EXPECT_TRUE(f.LblTitle->text().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Frm_RptBahayTamamShodeh1Test, OnlyTheHolderOfTheDeleteRightDeletesAndAlwaysWithTheResults)
{
    // Makes an older version (year 98, month 5) before opening. The delete below then targets the
    // demo's newer current row and must leave this one's rows alone.
    const int kept = compute("98", "5", 0);
    const qint64 keptRows = resultRows(kept);
    Frm_RptBahayTamamShodeh1 &f = openCost();
    dataview::CXDataView &dv = *f.versionsView();
    // The administrator's view grants view and delete only. New and edit are never offered.
    EXPECT_EQ(dv.AccessRight(), session::RightView | session::RightDelete);
    EXPECT_EQ(dv.DeleteSPName(), QStringLiteral("Delete_BahayTamamshodeh_Danger"));
    EXPECT_FALSE(offered(dv, datalib::CmdNew));
    EXPECT_FALSE(offered(dv, datalib::CmdEdit));
    // The newest month's version first: the demo's.
    const int gone = currentVersion().toInt();
    ASSERT_NE(gone, kept);
    ASSERT_GT(resultRows(gone), 0);
    boxes.answer(os::MbResultYes);
    // The delete runs with Yes answered. The master row and all its result rows go, while the kept
    // version's result count is unchanged.
    press(dv, datalib::CmdDelete);
    EXPECT_EQ(count(QStringLiteral("Tsp_BT_Master"), QStringLiteral("ID = ?"), {gone}), 0);
    EXPECT_EQ(resultRows(gone), 0);
    EXPECT_EQ(resultRows(kept), keptRows);

    // The clerk only looks at the versions and cannot compute.
    loginAs(2);
    Frm_RptBahayTamamShodeh1 &c = openCost();
    EXPECT_EQ(c.versionsView()->AccessRight(), session::RightView);
    EXPECT_TRUE(c.versionsView()->DeleteSPName().isEmpty());
    EXPECT_FALSE(offered(*c.versionsView(), datalib::CmdDelete));
    // The clerk can still open the report while the whole computation frame is disabled.
    EXPECT_FALSE(c.Frm_Mohasebe->isEnabled());
    EXPECT_TRUE(c.Cmd_BahayTamamShode->isEnabled());
}

// Each case removes one access item of group 2.101 in system 1.101 for the clerk. The empty item
// matches nothing and so records the clerk's baseline, where only the computation frame is off.
// Removing Cmd_BahayTamamShode also disables the four buttons listed with it.
TEST_F(Frm_RptBahayTamamShodeh1Test, EachRightEnablesItsControls)
{
    // The clerk holds the three report items; each is taken away in turn.
    const struct {
        const char *item;
        std::vector<const char *> disabled;
    } cases[] = {
        {"", {"Frm_Mohasebe"}},
        {"Cmd_BahayTamamShode",
         {"Frm_Mohasebe", "Cmd_BahayTamamShode", "cmdExcel", "Cmd_MavadAvaliyehMasrafShodeDarTolid", "Cmd_RialResid"}},
        {"Cmd_KalaSakhteShodeh", {"Frm_Mohasebe", "Cmd_KalaSakhteShodeh"}},
        {"Cmd_SodZiyan", {"Frm_Mohasebe", "Cmd_SodZiyan"}},
    };
    const char *const controls[] = {"Frm_Mohasebe", "Cmd_BahayTamamShode", "cmdExcel", "Cmd_MavadAvaliyehMasrafShodeDarTolid",
                                    "Cmd_RialResid", "Cmd_KalaSakhteShodeh", "Cmd_SodZiyan"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        // The guard lives for one iteration, so each removed right is rolled back before the next
        // case starts from the full set.
        datalib::TransactionGuard undo(*core::session().gCommonConnection);
        core::session().gCommonConnection->Execute(
            QStringLiteral("DELETE FROM uGroupAccess WHERE UserGroupID = 2.101 AND AccessID IN "
                           "(SELECT AccessSN FROM uAccess WHERE SystemID = 1.101 AND Name = ?)"),
            {QString::fromLatin1(c.item)});
        // Login follows the delete so the opened window is built for the reduced rights.
        loginAs(2);
        Frm_RptBahayTamamShodeh1 &f = openCost();
        for (const char *name : controls) {
            auto *control = f.findChild<QWidget *>(QString::fromLatin1(name));
            ASSERT_NE(control, nullptr) << name;
            // A control must be disabled exactly when its name is in the case's list, compared
            // with qstrcmp since both are C strings. Every other control must stay enabled.
            const bool off = std::find_if(c.disabled.begin(), c.disabled.end(),
                                          [&](const char *d) { return qstrcmp(d, name) == 0; }) != c.disabled.end();
            EXPECT_EQ(control->isEnabled(), !off) << name;
        }
        // Closes this case's window before the guard rolls back and the next case opens its own.
        screen.reset();
    }
    // The administrator holds all of them.
    loginAs(1);
    Frm_RptBahayTamamShodeh1 &a = openCost();
    for (const char *name : controls)
        EXPECT_TRUE(a.findChild<QWidget *>(QString::fromLatin1(name))->isEnabled()) << name;
    // Even with all rights, this button starts disabled when the window is shown.
    EXPECT_FALSE(a.Cmd_Rpt_RizResiddaryaftmahsolaztolid->isEnabled()) << "no cost view on show";
}

TEST_F(Frm_RptBahayTamamShodeh1Test, SelectAllAndClearAndTheResultAreaGrowsAndShrinksOnce)
{
    compute("98", "5", 0);
    // A second warehouse in the results.
    warehouse().Execute(QStringLiteral("INSERT INTO Tsp_Std_MavadMasrafi (Bt_MasterID, VemakID, MavadID) "
                                       "SELECT MAX(ID), 1.101, 901.101 FROM Tsp_BT_Master"));
    Frm_RptBahayTamamShodeh1 &f = openCost();
    ASSERT_EQ(f.lstVemak->count(), 2);
    click(f.CmdSelect3);
    EXPECT_EQ(f.lstVemak->selectedItems().size(), 2);
    EXPECT_EQ(f.CmdSelect3->toolTip(), QStringLiteral("انتخاب همه"));
    // Moves the current row to 1 without selecting it. Clearing must then return the current row
    // to 0 as well as empty the selection.
    f.lstVemak->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    click(f.CmdSelect2);
    EXPECT_TRUE(f.lstVemak->selectedItems().isEmpty());
    EXPECT_EQ(f.lstVemak->currentRow(), 0);
    EXPECT_EQ(f.CmdSelect2->toolTip(), QStringLiteral("حذف انتخابها"));

    const int compact = f.height();
    // The result area's height, 6735 / 15 = 449 pixels.
    const int area = 6735 / 15;
    const struct {
        bool open;
        int height;
        bool print;
    } steps[] = {{true, compact + area, true}, {true, compact + area, true}, {false, compact, false}, {false, compact, false}};
    for (const auto &s : steps) {
        f.ShowResultArea(s.open);
        // Lets pending visibility and geometry changes apply before the height is read.
        QApplication::processEvents();
        EXPECT_EQ(f.height(), s.height);
        EXPECT_EQ(f.Chk_Print->isVisible(), s.print);
    }
}

TEST_F(Frm_RptBahayTamamShodeh1Test, FixedPricesOpenTheImportModally)
{
    Frm_RptBahayTamamShodeh1 &f = openCost();
    QString seen;
    // A zero timer only fires from an event loop. If the import is modal, it fires inside the
    // dialog's own loop while click is still running: it records the modality and closes the
    // window so click can return. If the window were modeless, click would return first and seen
    // would stay empty.
    QTimer::singleShot(0, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == u"FrmGetKalaFixedPrice" && top->isVisible()) {
                seen = top->isModal() ? QStringLiteral("modal") : QStringLiteral("modeless");
                top->close();
            }
        }
    });
    click(f.CmdGetKalaFixedPrice);
    EXPECT_EQ(seen, QStringLiteral("modal"));
}

// The fixed prices the clerk imported live on the window's session, which another screen's
// save opened again after the user mended a file every connection of the program had opened
// read-only: the run of a method that prices by them is refused, asking for the import again,
// and stores no version; imported again, the run prices by them.
class CostAfterReopening : public Frm_RptBahayTamamShodeh1Test {
protected:
    void SetUp() override
    {
        m_disk = std::make_unique<ClosedDisk>();  // before the program's connections open
        Frm_RptBahayTamamShodeh1Test::SetUp();
    }
    // Reverse of SetUp: the base teardown closes the program's connections before the disk object
    // is released.
    void TearDown() override
    {
        Frm_RptBahayTamamShodeh1Test::TearDown();
        m_disk.reset();
    }
    // What the import leaves on the session (FrmGetKalaFixedPrice's statements).
    void importPrices()
    {
        // Creates the session's temporary price table on the warehouse connection, dropping any
        // earlier one first, so a second call replaces the prices rather than adding to them.
        warehouse().Execute(QStringLiteral("If (Select object_ID('tempdb..#KalaFixedPrice')) is not null  Drop table #KalaFixedPrice "
                                           "Create Table #KalaFixedPrice  (   KalaCode varchar(10),   Price decimal(18,3), )"));
        // Three item codes with prices 7, 4 and 100; the first code keeps its leading zero as
        // text.
        for (const auto &[code, price] : {std::pair{"09901", 7}, {"9902", 4}, {"9910", 100}})
            warehouse().Execute(QStringLiteral("insert into #KalaFixedPrice (KalaCode, Price) values (?, ?)"),
                                {QString::fromLatin1(code), price});
    }
    // Owned here so it exists before and outlives every connection the base fixture opens.
    std::unique_ptr<ClosedDisk> m_disk;
};

TEST_F(CostAfterReopening, FixedPricesAReopeningDroppedRefuseTheRunUntilImportedAgain)
{
    Frm_RptBahayTamamShodeh1 &f = openCost();
    choose(f.cmbSal, QStringLiteral("1398"));
    choose(f.cmbMah, QStringLiteral("مرداد"));
    importPrices();
    // An empty string means every session reopened. A local temporary table belongs to the session
    // that made it, so the imported prices are gone after this.
    ASSERT_EQ(reopenEverySession(folder.path()), QString());
    const qint64 versions = count(QStringLiteral("Tsp_BT_Master"));
    const struct {
        int method;
        double materials;  // P's, by the prices
    } runs[] = {{3, 100 * 3 * 7.0}, {4, 100 * 100.0}};
    for (const auto &r : runs) {
        SCOPED_TRACE(testing::Message() << "method " << r.method);
        click(f.OptMethod[r.method]);
        boxes.clear();
        boxes.answer(os::MbResultYes);
        click(f.Cmd_Mohasebe);
        // Confirmation plus refusal. The refusal names the table and asks for the import again,
        // and the version count below proves nothing was stored.
        ASSERT_EQ(boxes.shown().size(), 2) << boxes.texts().join(u'|').toStdString();
        const QString refusal = boxes.shown().last().text;
        EXPECT_TRUE(refusal.contains(QStringLiteral("#KalaFixedPrice"))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("قيمتهاي ثابت را دوباره با «درج قيمت» وارد كنيد"))) << refusal.toStdString();
        EXPECT_EQ(count(QStringLiteral("Tsp_BT_Master")), versions) << "no version stored";
    }
    // Imported again on the reopened session. Each run then shows only the confirmation and stores
    // a version under its own method.
    importPrices();
    for (const auto &r : runs) {
        SCOPED_TRACE(testing::Message() << "method " << r.method << ", imported again");
        click(f.OptMethod[r.method]);
        boxes.clear();
        boxes.answer(os::MbResultYes);
        click(f.Cmd_Mohasebe);
        EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        const int newest = scalar(QStringLiteral("SELECT MAX(ID) FROM Tsp_BT_Master")).toInt();
        EXPECT_EQ(scalar(QStringLiteral("SELECT Method FROM Tsp_BT_Master WHERE ID = ?"), {newest}).toInt(), r.method);
        EXPECT_DOUBLE_EQ(cost(newest, "910.101", "MavadAvaliyeh"), r.materials);
    }
    // Exactly two versions, one per successful run; the refused runs added none.
    EXPECT_EQ(count(QStringLiteral("Tsp_BT_Master")), versions + 2);
    // Prices the clerk never imported (or the import dropped) price nothing, as before.
    warehouse().Execute(QStringLiteral("Drop table #KalaFixedPrice"));
    click(f.OptMethod[3]);
    boxes.clear();
    boxes.answer(os::MbResultYes);
    click(f.Cmd_Mohasebe);
    EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(cost(scalar(QStringLiteral("SELECT MAX(ID) FROM Tsp_BT_Master")).toInt(), "910.101", "MavadAvaliyeh"), 0);
}

TEST_F(Frm_RptBahayTamamShodeh1Test, TheScreensTextsRunOnTheEmbeddedSchema)
{
    // Skips when the screen's corpus of texts is not available.
    VEMAK_SKIP_WITHOUT_CORPUS();
    const int id = compute("98", "5", 0);
    int ran = 0;
    for (const CorpusEntry &entry : corpusEntriesOf({QStringLiteral("Frm_RptBahayTamamShodeh1")})) {
        SCOPED_TRACE(corpusPlace(entry));
        QString text = entry.text;
        // Fills the placeholders. The version is the one just computed, but the month is 6 while
        // the computation used 5, and the warehouse list names both keys.
        text.replace(QStringLiteral("{ID}"), QString::number(id))
            .replace(QStringLiteral("{year}"), QStringLiteral("98"))
            .replace(QStringLiteral("{month}"), QStringLiteral("6"))
            .replace(QStringLiteral("{gUserID}"), QStringLiteral("1"))
            .replace(QStringLiteral("{method}"), QStringLiteral("1"))
            .replace(QStringLiteral("{unit switch}"), QStringLiteral("1"))
            .replace(QStringLiteral("{warehouse key list}"), QStringLiteral(" 5.101 , 1.101"));
        ++ran;
        // Where and order-by fragments are not full statements; each is appended to a SELECT on
        // Tsp_BT_Master just to prove it runs.
        if (entry.kind == u"where" || entry.kind == u"orderby") {
            warehouse().Execute(QStringLiteral("SELECT ID FROM Tsp_BT_Master ") + (entry.kind == u"where" ? QStringLiteral("WHERE ") : QStringLiteral("ORDER BY ")) + text);
            continue;
        }
        const datalib::Recordset rs = warehouse().Execute(text);
        // Only the first matching branch checks a text, so a text containing Max(Id) is tested for
        // that alone. Texts matching no branch only have to run without failing.
        if (text.contains(QStringLiteral("Max(Id)")))
            EXPECT_GT(rs.rows().value(0, 0).toInt(), id) << "after the computation's own text";
        else if (text.contains(QStringLiteral("TSP_std_kalaSakhtehShode")) || text.contains(QStringLiteral("TSP_std_SodZian")))
            EXPECT_GE(rs.recordCount(), 1);
        else if (text.contains(QStringLiteral("V_Std_RialResid")))
            EXPECT_EQ(rs.recordCount(), 6) << "the valued final receipts of 1398 up to the fifth month";
        else if (text.contains(QStringLiteral("aVemak")))
            EXPECT_GE(rs.recordCount(), 1);
        else if (text.contains(QStringLiteral("Sp_Get_Tsp_BahaytamShodeh")))
            EXPECT_EQ(rs.recordCount(), 2) << "P and Q";
        else if (text.contains(QStringLiteral("Sp_MavadAvaliyehMasrafShodeDarTolid")))
            EXPECT_EQ(rs.recordCount(), 3) << "the first structure's three materials";
    }
    // Counts every entry, fragments included, so an added or lost corpus text fails the test.
    EXPECT_EQ(ran, 16);
}

}  // namespace
