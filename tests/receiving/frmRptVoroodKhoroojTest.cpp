// The gate register's report driven offscreen: the proposed dates and the user's
// warehouses, the message of missing inputs, runs with and without the text filters (typed
// % and apostrophes literal), print with and without a data row, the export dialog, the
// column choice kept across a close and a reopen, Enter as Tab, help and unload.

#include "GateFixture.h"

#include "core/ui/FormHelpers.h"
#include "dataview/CXInterface.h"
#include "dataview/frmShowHideCols.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "support/gui/ColumnChooser.h"


using namespace vemak;
using namespace vemak::test;
using receiving::frmRptVoroodKhorooj;

namespace {

// Expected flags of the missing-input box, compared as a raw value.
constexpr int kMissingInputFlags = 1572880;

class ReportTest : public GateTest {
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        // Adds three rows to the fixture's gate data before any test opens the report.
        for (const GateRecord &r : kMoreRows)
            addGateRow(r);
    }
    // 11.101 has a percent sign in the vehicle and an apostrophe in the driver. 12.101 is the same
    // text without them, so a wildcard or quoting slip would match both. 13.101 is dated in the
    // previous year and carries an exit.
    static constexpr GateRecord kMoreRows[] = {
        {"11.101", "1.101", "AB%1", "O'Neil", "030110", "07:30"},
        {"12.101", "1.101", "AB11", "ONeil", "030110", "08:30"},
        {"13.101", "1.101", "12 ب 999", "كاظم صادقي", "021220", "10:00", "021220", "16:00"},
    };

    frmRptVoroodKhorooj &w() { return *static_cast<frmRptVoroodKhorooj *>(screen.get()); }
    datalib::FlexGrid &grid() { return *w().Viewer()->FlexGrid(); }

    // Sets the bound key directly instead of picking an item in the list.
    void chooseWarehouse(const char *warehouseKey) { w().dcbVemakID->setBoundText(key(warehouseKey)); }
    // Both filters are always retyped, so an empty argument clears what the previous run left.
    // Events are processed so the grid is filled before any check.
    void run(const QString &vehicle = {}, const QString &driver = {})
    {
        retype(w().txtShomareh, vehicle);
        retype(w().txtNameRanandeh, driver);
        QTest::mouseClick(w().cmdOK, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A column of the result by its title: every data row's text.
    QStringList columnTexts(const QString &title)
    {
        datalib::FlexGrid &g = grid();
        const int col = g.ColIndex(title);
        QStringList texts;
        // A title that is absent yields a marker value, so the comparison fails with readable
        // output instead of reading column -1.
        if (col < 0)
            return {QStringLiteral("(no column)")};
        // Starts at FixedRows to skip the header rows.
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            texts << g.TextMatrix(r, col);
        return texts;
    }
    // Null when the print command created no report control under the grid.
    static datalib::GridReportCtrl *printOf(datalib::FlexGrid &g) { return g.findChild<datalib::GridReportCtrl *>(); }
};

TEST_F(ReportTest, TheDatesAndTheUsersWarehousesAreProposed)
{
    const struct {
        qint32 user;
        QStringList warehouses;
    } cases[] = {
        {1, {QStringLiteral("وماک مركزي كارخانه"), QStringLiteral("وماک توليد"), QStringLiteral("وماک دفتر مركزي")}},
        {2, {QStringLiteral("وماک مركزي كارخانه")}},  // the production warehouse is not enabled for the clerk
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        // The login comes before openReport, so the warehouse list is built for that user.
        loginAs(c.user);
        frmRptVoroodKhorooj &s = openReport();
        EXPECT_EQ(s.windowTitle(), QStringLiteral("گزارش ورود خروج"));
        EXPECT_EQ(s.fromDate()->Value(), QStringLiteral("030101"));
        EXPECT_EQ(s.toDate()->Value(), QStringLiteral("030302"));
        EXPECT_EQ(s.txtFDate->text(), QStringLiteral("03/01/01"));
        QStringList listed;
        for (int i = 0; i < s.dcbVemakID->count(); ++i)
            listed << s.dcbVemakID->itemText(i);
        // Both lists are sorted because only the set of warehouses is checked, not their order.
        std::sort(listed.begin(), listed.end());
        QStringList expected = c.warehouses;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected);
        EXPECT_TRUE(dbvalue::isNull(s.dcbVemakID->BoundText())) << "no warehouse chosen";
        EXPECT_EQ(s.Viewer()->DataRows(), 0);
        // Closes the screen so the next case opens a fresh one for its user.
        screen.reset();
    }
}

// The range proposed is the first day of the PC clock's year to its today, in the stored
// form, in the 1300s and the 1400s alike.
TEST_F(ReportTest, TheProposedRangeIsThisYearUpToToday)
{
    const struct {
        QDate today;
        const char *from;
        const char *to;
    } cases[] = {
        {QDate(2020, 11, 5), "990101", "990815"},
        {QDate(2021, 3, 21), "000101", "000101"},
        {QDate(2026, 3, 10), "040101", "041219"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        // The clock is set before opening, since the range is proposed when the report opens.
        clock.set(QDateTime(c.today, QTime(9, 0)));
        frmRptVoroodKhorooj &s = openReport();
        EXPECT_EQ(s.fromDate()->Value(), QString::fromLatin1(c.from));
        EXPECT_EQ(s.toDate()->Value(), QString::fromLatin1(c.to));
        screen.reset();
    }
}

TEST_F(ReportTest, MissingInputsAreNamedInOneMessage)
{
    const struct {
        const char *name;
        bool from;
        bool to;
        const char *warehouse;
        QString message;
    } cases[] = {
        {"all three missing", false, false, nullptr,
         QStringLiteral("از تاريخ مشخص نشده است\nتا تاريخ مشخص نشده است\nوماک مشخص نشده است")},
        {"only the warehouse", true, true, nullptr, QStringLiteral("وماک مشخص نشده است")},
        {"only the to-date", true, false, "1.101", QStringLiteral("تا تاريخ مشخص نشده است")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmRptVoroodKhorooj &s = openReport();
        // Empty date boxes stand for the missing dates. The warehouse is missing whenever the case
        // gives none.
        if (!c.from)
            retype(s.txtFDate, QString());
        if (!c.to)
            retype(s.txtTDate, QString());
        if (c.warehouse)
            chooseWarehouse(c.warehouse);
        boxes.clear();
        run();
        ASSERT_EQ(boxes.shown().size(), 1);
        // All missing inputs come in a single box, one line each, in the order from, to,
        // warehouse.
        EXPECT_EQ(boxes.shown()[0].text, c.message);
        EXPECT_EQ(boxes.shown()[0].flags, kMissingInputFlags);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("گزارش ورود خروج"));
        EXPECT_EQ(s.Viewer()->DataRows(), 0) << "nothing ran";
        screen.reset();
    }
}

TEST_F(ReportTest, RunsWithAndWithoutTheTextFilters)
{
    frmRptVoroodKhorooj &s = openReport();
    chooseWarehouse("1.101");
    const struct {
        const char *name;
        QString vehicle;
        QString driver;
        QStringList vehicles;
    } cases[] = {
        {"both filters empty", {}, {},
         {QStringLiteral("78 س 912 ايران 33"), QStringLiteral("45 د 678 ايران 22"), QStringLiteral("12 ب 345 ايران 11"),
          QStringLiteral("AB11"), QStringLiteral("AB%1")}},
        {"part of a vehicle number", QStringLiteral("ايران 3"), {}, {QStringLiteral("78 س 912 ايران 33")}},
        {"a percent sign, literal", QStringLiteral("B%"), {}, {QStringLiteral("AB%1")}},
        {"an apostrophe, literal", {}, QStringLiteral("O'"), {QStringLiteral("AB%1")}},
        {"the driver typed with the Persian yeh", {}, QStringLiteral("علی"), {QStringLiteral("12 ب 345 ايران 11")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        run(c.vehicle, c.driver);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(columnTexts(QStringLiteral("شماره ماشين")), c.vehicles);
    }
    run();
    // The stored short date is shown in the long four-digit form.
    EXPECT_EQ(columnTexts(QStringLiteral("تاريخ ورود")).value(0), QStringLiteral("1403/03/01"));
    EXPECT_EQ(columnTexts(QStringLiteral("وماک")).value(0), QStringLiteral("وماک مركزي كارخانه"));
    // Last year's row is outside the proposed range until the range reaches it.
    retype(s.txtFDate, QStringLiteral("1402/12/01"));
    run(QStringLiteral("12 ب"));
    EXPECT_EQ(columnTexts(QStringLiteral("شماره ماشين")),
              (QStringList{QStringLiteral("12 ب 345 ايران 11"), QStringLiteral("12 ب 999")}));
    // The grid's font and explorer-bar setting are pinned as the report sets them.
    EXPECT_EQ(grid().Font().Size(), 9);
    EXPECT_EQ(grid().Font().Name(), QStringLiteral("Tahoma"));
    EXPECT_EQ(grid().ExplorerBar(), 7);
}

TEST_F(ReportTest, PrintNeedsADataRow)
{
    frmRptVoroodKhorooj &s = openReport();
    chooseWarehouse("1.101");
    // A filter that matches nothing leaves no data rows, so print has nothing to act on.
    run(QStringLiteral("no such vehicle"));
    ASSERT_EQ(s.Viewer()->DataRows(), 0);
    QTest::mouseClick(s.cmdPrint, Qt::LeftButton);
    EXPECT_EQ(printOf(grid()), nullptr) << "nothing to print";

    // The interface is set only around the print call and cleared right after, so it does not
    // outlive this test.
    core::session().gTemplate->setInterface(&dataview::programInterface());
    run(QStringLiteral("B%"));
    ASSERT_EQ(s.Viewer()->DataRows(), 1);
    QTest::mouseClick(s.cmdPrint, Qt::LeftButton);
    datalib::GridReportCtrl *print = printOf(grid());
    core::session().gTemplate->setInterface(nullptr);
    ASSERT_NE(print, nullptr) << "a one-row result prints";
    EXPECT_EQ(print->title(), QStringLiteral("گزارش ورود خروج"));
}

TEST_F(ReportTest, TheExportDialogGetsTheGrid)
{
    frmRptVoroodKhorooj &s = openReport();
    chooseWarehouse("1.101");
    run();
    core::GridExportRequest asked;
    // The handler records the request. It is removed right after the click.
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    QTest::mouseClick(s.cmdExcel, Qt::LeftButton);
    core::setGridExportDialog({});
    EXPECT_EQ(asked.form, &s);
    EXPECT_EQ(asked.grid, grid().tableView());
    // The request carries the grid's full row and column counts, header rows included.
    EXPECT_EQ(asked.rows, grid().Rows());
    EXPECT_EQ(asked.cols, grid().Cols());
    EXPECT_EQ(asked.style, 1);
    EXPECT_EQ(asked.sheetName, QString());
}

TEST_F(ReportTest, TheColumnChoiceHoldsAfterTheScreenIsReopened)
{
    frmRptVoroodKhorooj &s = openReport();
    chooseWarehouse("1.101");
    run();
    const QString driver = QStringLiteral("نام راننده");
    ASSERT_FALSE(grid().ColHidden(grid().ColIndex(driver)));
    // Returns false if the chooser dialog never appeared. In that case the column state below
    // means nothing.
    ASSERT_TRUE(flipColumnInChooser(s.cmdShowHideCols, driver)) << "the chooser was not shown";
    EXPECT_TRUE(grid().ColHidden(grid().ColIndex(driver)));

    // Closing and dropping the screen ends it fully, so the reopen below starts from a new
    // instance.
    s.close();
    screen.reset();
    openReport();
    chooseWarehouse("1.101");
    run();
    ASSERT_GT(w().Viewer()->DataRows(), 0);
    EXPECT_TRUE(grid().ColHidden(grid().ColIndex(driver)));
    // Only the column picked in the chooser stays hidden. Its neighbours stay shown.
    EXPECT_FALSE(grid().ColHidden(grid().ColIndex(QStringLiteral("شماره ماشين"))));
}

TEST_F(ReportTest, EnterMovesOnHelpAndUnload)
{
    frmRptVoroodKhorooj &s = openReport();
    // The window is activated and the focus awaited, since focus changes only land in the active
    // window.
    QApplication::setActiveWindow(&s);
    s.txtShomareh->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == s.txtShomareh; }));
    QTest::keyClick(s.txtShomareh, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), s.txtNameRanandeh) << "Enter moves on as Tab does";
    // Return moves the focus on and types nothing into the number box.
    EXPECT_EQ(s.txtShomareh->text(), QString());

    QTest::keyClick(&s, Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\Re Meghdari Vorood Exit.htm")});

    // Kept as a QPointer so the check below can see that closing deleted the date control.
    QPointer<datalib::DateCtrl> from = s.fromDate();
    s.close();
    // Closing releases the viewer and the date controls, and the screen's accessors return null
    // afterwards.
    EXPECT_EQ(s.Viewer(), nullptr);
    EXPECT_EQ(s.fromDate(), nullptr);
    EXPECT_TRUE(from.isNull());
}

}  // namespace
