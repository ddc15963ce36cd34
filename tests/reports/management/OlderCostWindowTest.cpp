// The older form of the cost window (Frm_RptBahayTamamShodeh) driven offscreen on the small
// cost fixture: the versions list in its natural order, the computation by year and month
// alone (No runs nothing, Yes adds a method-0 version without a user and moves to it, 1403
// sent as 03, an empty month refused), the delete right and the computation frame's right,
// the three report buttons printing straight from the chosen version's rows, and the
// screen's corpus texts.

#include "reports/management/CostComputationFixture.h"

#include "core/ui/FormHelpers.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportTestSupport.h"
#include "reports/management/Frm_RptBahayTamamShodeh1.h"
#include "session/Rights.h"
#include "support/TempDir.h"
#include "support/corpus/Corpus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace vemak;
using namespace vemak::test;
using reports::Frm_RptBahayTamamShodeh1;

namespace {

// Fixture over the cost fixture that opens the older cost window and steers its versions list; the
// helpers below read whatever window openOlder last put in the fixture's screen.
class OlderCostWindowTest : public CostFixture {
protected:
    // Opens the window under the form name without the trailing 1, which is also the object name
    // the first test expects of it.
    Frm_RptBahayTamamShodeh1 &openOlder() { return openScreen<Frm_RptBahayTamamShodeh1>("Frm_RptBahayTamamShodeh"); }
    // Unchecked cast of the fixture's current screen, so w() and every helper built on it are
    // meaningful only after openOlder in the same test.
    Frm_RptBahayTamamShodeh1 &w() { return *static_cast<Frm_RptBahayTamamShodeh1 *>(screen.get()); }
    // The ID field of the row the versions view's cursor is on; moveTo and the tests compare it
    // with version IDs.
    QVariant currentVersion() { return (*w().versionsView())(QStringLiteral("ID")); }
    // Moves the versions view's cursor to the row whose ID is version, by stepping the engine from
    // row 0 and reading the ID after each move.
    void moveTo(int version)
    {
        datalib::DataViewEngine &e = w().versionsView()->DataView().engine();
        for (qint64 r = 0; r < e.DataRows(); ++r) {
            e.moveTo(r);
            if (currentVersion().toInt() == version)
                return;
        }
        // Reached only when no row matched; FAIL() ends just this helper, so the calling test goes
        // on with the cursor left on the last row.
        FAIL() << "no version " << version;
    }
    // The highest master ID, which the tests take as the version created last, whether by compute,
    // by the window or by a direct insert.
    int newest() { return scalar(QStringLiteral("SELECT MAX(ID) FROM Tsp_BT_Master")).toInt(); }
    // Texts of every printed item called name across the report's pages; a null report gives an
    // empty list, so a missing report fails the comparison instead of crashing.
    static QStringList texts(reportman::Report *r, const char *name)
    {
        return r ? reportman::test::textsNamed(r->pages(), QString::fromLatin1(name)) : QStringList();
    }
    // Temporary directory that receives the PDF exports of the printed-pages test.
    TempDir dir;
};

TEST_F(OlderCostWindowTest, TheVersionsInTheirOrderAndTheComputationsControls)
{
    // Month 5 is computed before month 2, so the newer version has the higher ID but the earlier
    // month; the list can then match the query below only if it sorts by period, not by ID.
    compute("98", "5", 0);
    compute("98", "2", 0);
    // Hides the month-2 version with FlgDisplay = 0; it must still be listed, since this window
    // shows hidden versions too.
    warehouse().Execute(QStringLiteral("UPDATE Tsp_BT_Master SET FlgDisplay = 0 WHERE ID = ?"), {newest()});
    Frm_RptBahayTamamShodeh1 &f = openOlder();
    // The object name carries no trailing 1 even though the class does.
    EXPECT_EQ(f.objectName(), QStringLiteral("Frm_RptBahayTamamShodeh"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("گزارش سيستم حسابداري"));
    EXPECT_EQ(f.Frm_Mohasebe->title(), QStringLiteral("محاسبه بهاي تمام شده تا تاريخ خاص"));
    EXPECT_EQ(f.Cmd_Mohasebe->text(), QStringLiteral("محاسبه بهاي تمام شده _ كالاهاي ساخته شده - سود و زيان"));
    EXPECT_EQ(f.Frame2->title(), QStringLiteral("نمايش گزارش"));
    EXPECT_EQ(f.Chk_Sarjam->text(), QStringLiteral(" محاسبه سرجمع"));
    EXPECT_EQ(f.Cmd_BahayTamamShode->text(), QStringLiteral("گزارش بهاي تمام شده"));
    EXPECT_EQ(f.Cmd_KalaSakhteShodeh->text(), QStringLiteral("گزارش كالاي ساخته شده"));
    EXPECT_EQ(f.Cmd_SodZiyan->text(), QStringLiteral("گزارش سود و زيان"));
    // None of the live window's own parts.
    for (QWidget *live : std::initializer_list<QWidget *>{f.OptMethod[0], f.CmdGetKalaFixedPrice, f.lstVemak, f.ChkVahedbeVahed,
                                                          f.Cmd_RialResid, f.Cmd_MavadAvaliyehMasrafShodeDarTolid, f.ResultArea})
        EXPECT_FALSE(live->isVisible()) << live->objectName().toStdString();
    // The older window has no result grid of its own; its reports print from the chosen version's
    // rows.
    EXPECT_EQ(f.resultView(), nullptr);

    // Every version, hidden ones too, by year, month and version.
    dataview::CXDataView &dv = *f.versionsView();
    // Built straight from the table with the same sort, so of the two versions above the month-2
    // one comes first despite its higher ID.
    QStringList expected;
    for (datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT ID FROM Tsp_BT_Master ORDER BY Sal, Mah, Version")); !rs.eof();
         rs.moveNext())
        expected << dbvalue::toText(rs.value(0));
    EXPECT_EQ(keys(dv), expected);
    datalib::FlexGrid &g = *dv.FlexGrid();
    // ID stays in the view for currentVersion and moveTo but its column is hidden.
    EXPECT_TRUE(g.ColHidden(column(dv, QStringLiteral("ID"))));
    // Header captions of the three visible columns, checked in row 0 of the grid.
    const struct {
        const char *field;
        const char *caption;
    } captions[] = {{"Sal", "سال"}, {"Mah", "ماه"}, {"Version", "نسخه"}};
    for (const auto &c : captions)
        EXPECT_EQ(g.TextMatrix(0, column(dv, QString::fromLatin1(c.field))), QString::fromUtf8(c.caption)) << c.field;
    // A negative index means the view has no MohasebehRial column at all.
    EXPECT_LT(column(dv, QStringLiteral("MohasebehRial")), 0);
    // The view offers neither New nor Edit; versions come only from the computation.
    EXPECT_FALSE(offered(dv, datalib::CmdNew));
    EXPECT_FALSE(offered(dv, datalib::CmdEdit));

    // The years up to the one after the working year, the current year and month chosen.
    EXPECT_EQ(f.cmbSal->itemText(0), QStringLiteral("1350"));
    // The year list ends at core::lastListedYear(), which must reach at least 1404 for the next
    // check to hold.
    EXPECT_EQ(f.cmbSal->itemText(f.cmbSal->count() - 1), QString::number(core::lastListedYear()));
    EXPECT_GE(f.cmbSal->findText(QStringLiteral("1404")), 0);
    // The session's year and month are preselected, and the total box starts unticked.
    EXPECT_EQ(f.cmbSal->currentText(), QStringLiteral("1403"));
    EXPECT_EQ(f.cmbMah->count(), 12);
    EXPECT_EQ(f.cmbMah->currentText(), QStringLiteral("خرداد"));
    EXPECT_FALSE(f.Chk_Sarjam->isChecked());
}

TEST_F(OlderCostWindowTest, TheComputationSendsYearAndMonthAloneAndMovesToTheNewVersion)
{
    Frm_RptBahayTamamShodeh1 &f = openOlder();
    // Versions before anything is answered, to show that No adds none.
    const qint64 versions = count(QStringLiteral("Tsp_BT_Master"));
    choose(f.cmbSal, QStringLiteral("1398"));
    choose(f.cmbMah, QStringLiteral("مرداد"));
    // The message-box stub answers the confirmation with No; the click must then show that one box
    // and run nothing.
    boxes.answer(os::MbResultNo);
    click(f.Cmd_Mohasebe);
    ASSERT_EQ(boxes.shown().size(), 1);
    const os::MessageRequest &ask = boxes.shown().first();
    EXPECT_EQ(ask.text, QStringLiteral("آيا براي عمل محاسبه مطمئن هستيد ؟"));
    EXPECT_EQ(ask.title, QStringLiteral("توجه"));
    // Yes/No with an exclamation icon, laid out right to left.
    EXPECT_EQ(ask.flags, os::MbYesNo | os::MbExclamation | os::MbRightAlign | os::MbRtlReading);
    EXPECT_EQ(count(QStringLiteral("Tsp_BT_Master")), versions);

    // Each case gives the combo texts and the statement they must build: the year by its last two
    // digits, so 1403 goes as 03 with its leading zero, and the month by its number in the list,
    // so the seventh month goes as 7.
    const struct {
        const char *year;
        const char *month;
        const char *text;
        int sal;
        int mah;
    } cases[] = {
        {"1395", "مهر", "exec dbo._Sp_BahayTamamshodeh_Report 95 , 7", 1395, 7},
        {"1403", "فروردين", "exec dbo._Sp_BahayTamamshodeh_Report 03 , 1", 1403, 1},
        {"1398", "مرداد", "exec dbo._Sp_BahayTamamshodeh_Report 98 , 5", 1398, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        boxes.clear();
        choose(f.cmbSal, QString::fromUtf8(c.year));
        choose(f.cmbMah, QString::fromUtf8(c.month));
        // Read before clicking, so it shows what the two combos alone produce.
        EXPECT_EQ(f.computationText(), QString::fromUtf8(c.text));
        boxes.answer(os::MbResultYes);
        click(f.Cmd_Mohasebe);
        // Only the confirmation may appear; an error box would make two, and all box texts are
        // printed on failure.
        EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        const int id = newest();
        // After the run the list's cursor sits on the new version.
        EXPECT_EQ(currentVersion().toInt(), id);
        // Year and month packed as Sal × 100 + Mah, e.g. 1395 and 7 give 139507, so one comparison
        // checks both and that the full four-digit year is stored from the two digits sent.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Sal * 100 + Mah FROM Tsp_BT_Master WHERE ID = ?"), {id}).toInt(), c.sal * 100 + c.mah);
        // The window's run stores method 0 and leaves UserID null.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Method FROM Tsp_BT_Master WHERE ID = ?"), {id}).toInt(), 0);
        EXPECT_TRUE(scalar(QStringLiteral("SELECT UserID FROM Tsp_BT_Master WHERE ID = ?"), {id}).isNull());
        // No override cursor is left behind after a successful run.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // One new version for each of the three cases.
    EXPECT_EQ(count(QStringLiteral("Tsp_BT_Master")), versions + 3);
    // The method-0 figures of the fixture's month: P's bottles at the year's average rate.
    EXPECT_DOUBLE_EQ(cost(newest(), "910.101", "Botry"), 100 * 30.0);
}

TEST_F(OlderCostWindowTest, AMonthThatIsNoMonthIsRefusedAndNothingIsComputed)
{
    Frm_RptBahayTamamShodeh1 &f = openOlder();
    const qint64 versions = count(QStringLiteral("Tsp_BT_Master"));
    const QVariant current = currentVersion();
    // An empty text and a word that names no month; both must come out as month 0.
    for (const char *month : {"", "ماه"}) {
        SCOPED_TRACE(month);
        boxes.clear();
        // Editable with no current index, so the combo can hold a text that is none of its twelve
        // items.
        f.cmbMah->setEditable(true);
        f.cmbMah->setCurrentIndex(-1);
        f.cmbMah->setEditText(QString::fromUtf8(month));
        // The year part is still 03 from the preselected 1403; only the month turns to 0.
        EXPECT_EQ(f.computationText(), QStringLiteral("exec dbo._Sp_BahayTamamshodeh_Report 03 , 0"));
        boxes.answer(os::MbResultYes);
        click(f.Cmd_Mohasebe);
        // Yes is given, so the first box is the confirmation and the second the refusal.
        ASSERT_EQ(boxes.shown().size(), 2);
        const os::MessageRequest &error = boxes.shown().last();
        // The refusal quotes the month value 0 that would have been sent.
        EXPECT_EQ(error.text, QStringLiteral("ماه «0» براي محاسبه بهاي تمام شده نادرست است"));
        EXPECT_EQ(error.flags, os::MbCritical | os::MbRightAlign | os::MbRtlReading);
        // Refused before anything is stored: no new version, the cursor where it was, and no
        // override cursor left.
        EXPECT_EQ(count(QStringLiteral("Tsp_BT_Master")), versions);
        EXPECT_EQ(currentVersion(), current);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(OlderCostWindowTest, DeleteIsTheDangerRightsHoldersAndTheFrameNeedsItsRight)
{
    // kept and gone are two versions with result rows; only gone is deleted below.
    const int kept = compute("98", "2", 0);
    const int gone = compute("98", "5", 0);
    // Result rows of kept, to show that deleting gone leaves them untouched.
    const qint64 keptRows = resultRows(kept);
    ASSERT_GT(resultRows(gone), 0);
    Frm_RptBahayTamamShodeh1 &f = openOlder();
    dataview::CXDataView &dv = *f.versionsView();
    EXPECT_TRUE(f.Frm_Mohasebe->isEnabled());
    // The administrator gets exactly view and delete on the list, in line with the absent New and
    // Edit of the first test.
    EXPECT_EQ(dv.AccessRight(), session::RightView | session::RightDelete);
    // Deletion goes through this stored procedure.
    EXPECT_EQ(dv.DeleteSPName(), QStringLiteral("Delete_BahayTamamshodeh_Danger"));
    moveTo(gone);
    // Yes answers the delete confirmation.
    boxes.answer(os::MbResultYes);
    press(dv, datalib::CmdDelete);
    // Both the master row and its result rows must be gone, while kept's count stays as it was.
    EXPECT_EQ(count(QStringLiteral("Tsp_BT_Master"), QStringLiteral("ID = ?"), {gone}), 0);
    EXPECT_EQ(resultRows(gone), 0) << "the results go with the version";
    EXPECT_EQ(resultRows(kept), keptRows);

    // The clerk holds neither the danger right nor the computation's.
    loginAs(2);
    // A fresh window for user 2, since the rights shape the window when it opens.
    Frm_RptBahayTamamShodeh1 &c = openOlder();
    // View alone, so Delete is not offered.
    EXPECT_EQ(c.versionsView()->AccessRight(), session::RightView);
    EXPECT_FALSE(offered(*c.versionsView(), datalib::CmdDelete));
    // Without its right the computation frame is disabled, while the three report buttons stay
    // usable.
    EXPECT_FALSE(c.Frm_Mohasebe->isEnabled());
    for (QPushButton *b : {c.Cmd_BahayTamamShode, c.Cmd_KalaSakhteShodeh, c.Cmd_SodZiyan})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // The frame follows "Frm_Mohasebe" alone: taken from the administrators, it is off.
    loginAs(1);
    {
        // The grant removal runs within this guard's scope; the window opened inside is closed by
        // screen.reset() before the scope ends, and the login after it reads the rights again.
        datalib::TransactionGuard undo(*core::session().gCommonConnection);
        // Removes every group's grant on the Frm_Mohasebe access entry of system 1.101, which
        // takes just this right from the administrator.
        core::session().gCommonConnection->Execute(
            QStringLiteral("DELETE FROM uGroupAccess WHERE AccessID IN (SELECT AccessSN FROM uAccess WHERE SystemID = 1.101 AND "
                           "Name = 'Frm_Mohasebe')"));
        // Logging in again makes the session read the changed rights before the window opens.
        loginAs(1);
        EXPECT_FALSE(openOlder().Frm_Mohasebe->isEnabled());
        screen.reset();
    }
    loginAs(1);
}

TEST_F(OlderCostWindowTest, EachReportButtonPrintsTheChosenVersionsRows)
{
    // Two versions with results, one per month, so the title and the rows must follow the chosen
    // one.
    const int id = compute("98", "5", 0);
    const int other = compute("98", "2", 0);
    // A version without any result row.
    warehouse().Execute(QStringLiteral("INSERT INTO Tsp_BT_Master (Sal, Mah, Version, Method, FlgDisplay, FromDate, ToDate) "
                                       "VALUES (1397, 1, 1, 0, 1, '970101', '970131')"));
    // ID of the 1397/1 version just inserted.
    const int empty = newest();
    Frm_RptBahayTamamShodeh1 &f = openOlder();
    // For each report button: the layout it must print, the result table its rows come from, and
    // whether those rows are filtered by the total box (Sarjam) as well as by version.
    const struct {
        QPushButton *button;
        const char *layout;
        const char *table;
        bool bySarjam;
    } buttons[] = {{f.Cmd_BahayTamamShode, "Rpt_BahayTamamShodeh", "Tsp_BahaytamShodeh", false},
                   {f.Cmd_KalaSakhteShodeh, "Rpt_kalaSakhtehShodeh", "TSP_std_kalaSakhtehShode", true},
                   {f.Cmd_SodZiyan, "Rpt_SodZiyan", "TSP_std_SodZian", true}};
    // Each case picks a version and the box state and gives the expected lblReportDate text; a
    // null title marks the empty version, for which nothing may be printed.
    const struct {
        int version;
        bool ticked;
        const char *title;
    } cases[] = {{id, true, " گزارش مرداد  ماه   سال 1398"},
                 {id, false, " گزارش مرداد  ماه   سال 1398"},
                 {other, true, " گزارش ارديبهشت  ماه   سال 1398"},
                 {empty, false, nullptr}};
    // Every button against every case, twelve runs in all, reusing the one window.
    for (const auto &b : buttons) {
        for (const auto &c : cases) {
            SCOPED_TRACE(b.button->objectName().toStdString() + " " + std::to_string(c.version) + (c.ticked ? " ticked" : ""));
            boxes.clear();
            moveTo(c.version);
            f.Chk_Sarjam->setChecked(c.ticked);
            // The report shown before the click, to prove that the empty version leaves it in
            // place.
            reportman::Report *before = f.shownReport();
            click(b.button);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            if (!c.title) {
                expectNothingToPrint();
                EXPECT_EQ(f.shownReport(), before);
                continue;
            }
            // A printed report comes without any message box.
            EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
            reportman::Report *r = f.shownReport();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->objectName(), QString::fromLatin1(b.layout));
            EXPECT_EQ(texts(r, "lblReportDate"), QStringList{QString::fromUtf8(c.title)});
            // The version's rows, of the summary the box asks for where the layout has one.
            const ResultSet rows = r->dataControl().read();
            // Tables filtered by Sarjam match on both version and box state; Tsp_BahaytamShodeh
            // matches on version alone, whatever the box says.
            const QString where = b.bySarjam ? QStringLiteral("Bt_MasterID = ? AND Sarjam = ?") : QStringLiteral("Bt_MasterID = ?");
            EXPECT_EQ(rows.rowCount(), count(QString::fromLatin1(b.table), where, {c.version, c.ticked ? 1 : 0}));
            // At least one row, so the loop below checks something in every case that prints.
            ASSERT_GT(rows.rowCount(), 0);
            for (int row = 0; row < rows.rowCount(); ++row) {
                EXPECT_EQ(rows.value(row, u"Bt_MasterID").toInt(), c.version);
                if (b.bySarjam)
                    EXPECT_EQ(rows.value(row, u"Sarjam").toInt(), c.ticked ? 1 : 0);
            }
        }
    }

    // No version at all: the buttons do nothing.
    warehouse().Execute(QStringLiteral("DELETE FROM Tsp_BT_Master"));
    // With the table emptied, a new window starts with an empty list.
    Frm_RptBahayTamamShodeh1 &bare = openOlder();
    ASSERT_EQ(bare.versionsView()->DataRows(), 0);
    boxes.clear();
    for (QPushButton *b : {bare.Cmd_BahayTamamShode, bare.Cmd_KalaSakhteShodeh, bare.Cmd_SodZiyan}) {
        click(b);
        // No version is current, so no report appears.
        EXPECT_EQ(bare.shownReport(), nullptr);
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(OlderCostWindowTest, ThePrintedPagesCarryThePeriodAndTheBoundColumns)
{
    const int id = compute("98", "5", 0);
    Frm_RptBahayTamamShodeh1 &f = openOlder();
    moveTo(id);
    // Each case lists pairs of a text-box name and the text its first printed row must show; an
    // empty text means the box prints blank.
    const struct {
        QPushButton *button;
        std::vector<const char *> cells;  // text box, the text of its first row
    } cases[] = {{f.Cmd_BahayTamamShode, {"F_kalaCode", "9910", "F_Tolid", "100", "F_mavadAvliyeh", "4,000", "F_karmozd", "200"}},
                 {f.Cmd_KalaSakhteShodeh, {"F_kalaCode", "9910", "F_Sale_Rial", "16,000", "F_MaliCode", ""}},
                 {f.Cmd_SodZiyan, {"Sale_Rial", "16,000", "Dastmozd", "1,000"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        click(c.button);
        reportman::Report *r = f.shownReport();
        ASSERT_NE(r, nullptr);
        // Steps through the pairs two at a time; i + 1 < size skips a trailing unpaired name.
        for (size_t i = 0; i + 1 < c.cells.size(); i += 2) {
            const QStringList cells = texts(r, c.cells[i]);
            ASSERT_FALSE(cells.isEmpty()) << c.cells[i];
            EXPECT_EQ(cells.first(), QString::fromUtf8(c.cells[i + 1])) << c.cells[i];
        }
        // Writes the pages to a PDF named after the button and extracts its text with pdftotext to
        // standard output, to check what a reader of the file sees.
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(c.button->objectName() + QStringLiteral(".pdf")));
        pdf.Export(r->pages());
        const QString printed = reportman::test::readable(
            reportman::test::runProgram(QStringLiteral("pdftotext"), {pdf.FileName(), QStringLiteral("-")}));
        // The chosen version's period, month name and year, is printed on each report.
        EXPECT_TRUE(printed.contains(QStringLiteral("مرداد"))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("1398"))) << printed.toStdString();
        // Only non-empty expected texts are searched for, since an empty string is contained in
        // any text.
        for (size_t i = 1; i < c.cells.size(); i += 2)
            if (*c.cells[i])
                EXPECT_TRUE(printed.contains(QString::fromUtf8(c.cells[i]))) << c.cells[i] << "\n" << printed.toStdString();
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(OlderCostWindowTest, TheScreensTextsRunOnTheEmbeddedSchema)
{
    // Skips the test when the corpus is not available.
    VEMAK_SKIP_WITHOUT_CORPUS();
    // One version of 1398/5, so the corpus texts have an ID to name.
    const int id = compute("98", "5", 0);
    int ran = 0;
    for (const CorpusEntry &entry : corpusEntriesOf({QStringLiteral("Frm_RptBahayTamamShodeh")})) {
        SCOPED_TRACE(corpusPlace(entry));
        QString text = entry.text;
        // Placeholders get the computed ID, year 98 and month 2, so an exec text computes a
        // further version for 1398/2.
        text.replace(QStringLiteral("{ID}"), QString::number(id))
            .replace(QStringLiteral("{year two digits}"), QStringLiteral("98"))
            .replace(QStringLiteral("{month number}"), QStringLiteral("2"));
        ++ran;
        // Order-by entries are only clauses; appended to a query of all IDs they must sort without
        // losing a row.
        if (entry.kind == u"orderby") {
            EXPECT_EQ(warehouse().Execute(QStringLiteral("SELECT ID FROM Tsp_BT_Master ORDER BY ") + text).recordCount(),
                      count(QStringLiteral("Tsp_BT_Master")));
            continue;
        }
        const datalib::Recordset rs = warehouse().Execute(text);
        // An exec text stores a version whose period packs to 1398 × 100 + 2 = 139802; a Max(Id)
        // text must return the newest ID; a result-table text gives two rows; any other text at
        // least one.
        if (text.startsWith(QStringLiteral("exec")))
            EXPECT_EQ(scalar(QStringLiteral("SELECT Sal * 100 + Mah FROM Tsp_BT_Master WHERE ID = ?"), {newest()}).toInt(), 139802);
        else if (text.contains(QStringLiteral("Max(Id)")))
            EXPECT_EQ(rs.rows().value(0, 0).toInt(), newest());
        else if (text.contains(QStringLiteral("Tsp_BahaytamShodeh")))
            EXPECT_EQ(rs.recordCount(), 2) << "P and Q";
        else
            EXPECT_GE(rs.recordCount(), 1);
    }
    // Exactly eight entries must have run, so adding or dropping corpus entries fails here.
    EXPECT_EQ(ran, 8);
}

}  // namespace
