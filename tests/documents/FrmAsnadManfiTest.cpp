// The negative-kardex control: "sp_AsnadManfi" on a small set of documents (temporary
// receipts not counted, temporary issues counted, rows before the range counted but not
// listed, goods codes compared as numbers), and the screen driven offscreen: the proposed
// dates and lists, the missing criteria in one box, the first goods filling the last, a bad
// date refused, the demo's negative kardex listed, a run without rows keeping the old ones,
// print, export, help and close.

#include "DocumentScreenFixture.h"

#include "core/ui/FormHelpers.h"
#include "dataview/CXInterface.h"
#include "documents/FrmAsnadManfi.h"
#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "support/gui/MdiAreaHost.h"

#include <QLineEdit>

using namespace vemak;
using namespace vemak::test;
using documents::FrmAsnadManfi;

namespace {

const QString kMissingAll = QStringLiteral("وماک مشخص نشده است\r\nنوع وماک مشخص نشده است\r\nاز كالا را مشخص نماييد\r\n"
                                           "تا كالا را مشخص نماييد\r\n");
// The flags expected on every report message box in these tests. Keeping them in one constant
// means the missing-criteria box and the no-data box are checked against the same value.
constexpr int kReportFlags = 524304;

// Adds three goods, six documents and eight rows on top of the DocumentScreenTest data. reportOf
// calls the procedure directly, while criteria, confirm and resultLines drive the screen itself.
class KardexTest : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that warehouse() and key() have a database to write into.
        DocumentScreenTest::SetUp();
        // Goods coded 9, 10 and 100: as texts "100" < "9", as numbers 9 < 10 < 100.
        for (const auto &[k, code] : {std::pair{"900.101", "9"}, {"901.101", "10"}, {"902.101", "100"}})
            warehouse().Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID) VALUES (?, ?, ?, 3.101)"),
                                {key(k), QString::fromLatin1(code), QString(QStringLiteral("كالاي آزمون ") + QString::fromLatin1(code))});
        // Dates are six-character short dates: "030110" is read back as 1403/01/10. Going by the
        // trailing labels, the second argument is 1 for a receipt and 104 for an issue, and the
        // last is 1 for temporary and 4 for final. 914.101 alone has 2.101 as its fourth argument.
        addDocument("910.101", 1, "030110", "1.101", "1.101", 1);    // a temporary receipt
        addDocument("911.101", 104, "030115", "1.101", "1.101", 4);  // a final issue
        addDocument("912.101", 1, "030120", "1.101", "1.101", 4);    // a final receipt
        addDocument("913.101", 104, "030105", "1.101", "1.101", 1);  // a temporary issue
        addDocument("914.101", 104, "030112", "2.101", "1.101", 4);  // an issue of another warehouse type
        addDocument("917.101", 1, "030117", "1.101", "1.101", 1);    // a temporary receipt while below zero
        // Arguments are row key, document key, goods key, quantity, and whether it is an in
        // quantity. Trace for goods 9: the +50 temporary receipt is ignored, 1/15 issues 20 for
        // -20 (listed), the 1/17 temporary +4 is ignored, and 1/20 receives 30 for +10. Only the
        // 1/15 row is expected.
        addMove("910.101", "910.101", "900.101", "50", true);
        addMove("911.101", "911.101", "900.101", "20", false);
        addMove("912.101", "912.101", "900.101", "30", true);
        // Trace for goods 10: the 1/05 temporary issue gives -5 (listed). Row 914.101 sits in
        // document 912.101, so on 1/20 it receives 2 and leaves -3, which is listed as well. A
        // receipt that stays below zero still shows.
        addMove("913.101", "913.101", "901.101", "5", false);
        addMove("914.101", "912.101", "901.101", "2", true);
        // Trace for goods 100: +7 on 1/20. The -100 sits in document 914.101 of the other
        // warehouse type and is not counted, so goods 100 never goes below zero.
        addMove("915.101", "912.101", "902.101", "7", true);
        addMove("916.101", "914.101", "902.101", "100", false);
        addMove("917.101", "917.101", "900.101", "4", true);
    }
    // A row has either an in or an out quantity; the other column is written as a null QVariant.
    void addMove(const char *row, const char *sanad, const char *kala, const char *quantity, bool in)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                           "MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
                            {key(row), key(sanad), key(kala), in ? key(quantity) : QVariant(), in ? QVariant() : key(quantity)});
    }
    // Document numbers are read back from aSanad because addDocument does not take them. The
    // expected lines are built with these values.
    QString number(const char *sanad)
    {
        return dbvalue::toText(scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {key(sanad)}));
    }

    FrmAsnadManfi &openReport() { return openScreen<FrmAsnadManfi>("FrmAsnadManfi"); }
    // Returns the text of the combo entry whose key equals k, or an empty string if none does.
    // choose() then selects by that text.
    static QString entryText(datalib::DataCombo *combo, const QVariant &k)
    {
        for (const datalib::DataCombo::Entry &e : combo->list()) {
            if (datalib::DataCombo::keysEqual(e.key, k))
                return e.text;
        }
        return {};
    }
    // Both warehouse criteria are set to 1.101, the same key reportOf passes to the procedure. The
    // goods are given by code.
    void criteria(FrmAsnadManfi &w, const char *first, const char *last)
    {
        choose(w.dcbVemakID, entryText(w.dcbVemakID, key("1.101")));
        choose(w.dcbNoeVemakID, entryText(w.dcbNoeVemakID, key("1.101")));
        choose(w.dcmbFKala, entryText(w.dcmbFKala, QString::fromLatin1(first)));
        choose(w.dcmbTKala, entryText(w.dcmbTKala, QString::fromLatin1(last)));
    }
    // processEvents lets the click's handlers and any message boxes finish before the caller
    // checks them.
    static void confirm(FrmAsnadManfi &w)
    {
        QTest::mouseClick(w.cmdTaeed, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Fixed rows and columns, and hidden columns, are skipped, so each line holds only the visible
    // data cells joined by '|'.
    static QStringList resultLines(FrmAsnadManfi &w)
    {
        datalib::FlexGrid &g = *w.VI_sp_AsnadManfi()->FlexGrid();
        QStringList lines;
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            QStringList cells;
            for (int c = g.FixedCols(); c < g.Cols(); ++c) {
                if (!g.ColHidden(c))
                    cells << g.TextMatrix(r, c);
            }
            lines << cells.join(u'|');
        }
        return lines;
    }
    // The report's rows as the procedure gives them: code, date, number, in, out, stock.
    QStringList reportOf(const char *from, const char *to, const char *first, const char *last)
    {
        const datalib::Recordset rs = warehouse().SPRecordset(
            QStringLiteral("sp_AsnadManfi"),
            {datalib::SpArg::in(QString::fromLatin1(from)), datalib::SpArg::in(QString::fromLatin1(to)),
             datalib::SpArg::in(key("1.101")), datalib::SpArg::in(key("1.101")), datalib::SpArg::in(QString::fromLatin1(first)),
             datalib::SpArg::in(QString::fromLatin1(last))});
        QStringList lines;
        for (const auto &row : rs.rows().rows) {
            QStringList cells;
            // Columns 1 (name) and 4 (transaction text) are left out here and checked once at the
            // end of the first test. A null cell becomes "-", so a missing in or out quantity
            // reads as a dash.
            for (int c : {0, 2, 3, 5, 6, 7})
                cells << (dbvalue::isNull(row[c]) ? QStringLiteral("-") : dbvalue::toText(row[c]));
            lines << cells.join(u'|');
        }
        return lines;
    }
};

// The cases use the SetUp data and the traces given there.
TEST_F(KardexTest, TheProcedureListsTheRowsAfterWhichTheStockIsBelowZero)
{
    const QString issue = number("911.101"), tempIssue = number("913.101"), receipt = number("912.101");
    const struct {
        const char *name;
        const char *from;
        const char *to;
        const char *first;
        const char *last;
        QStringList lines;
    } cases[] = {
        {"temporary receipt not counted, temporary issue counted, other types apart", "030101", "030302", "9", "100",
         {QStringLiteral("9|1403/01/15|%1|-|20|-20").arg(issue), QStringLiteral("10|1403/01/05|%1|-|5|-5").arg(tempIssue),
          QStringLiteral("10|1403/01/20|%1|2|-|-3").arg(receipt)}},
        {"rows before the range counted but not listed", "030116", "030302", "9", "100",
         {QStringLiteral("10|1403/01/20|%1|2|-|-3").arg(receipt)}},
        {"rows after the range neither", "030101", "030119", "10", "10", {QStringLiteral("10|1403/01/05|%1|-|5|-5").arg(tempIssue)}},
        {"codes compared as numbers", "030101", "030302", "9", "9", {QStringLiteral("9|1403/01/15|%1|-|20|-20").arg(issue)}},
        {"a range above every negative", "030101", "030302", "100", "100", {}},
        {"a range with first above last", "030101", "030302", "100", "9", {}},
        {"a new year starts afresh", "040101", "040302", "9", "100", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reportOf(c.from, c.to, c.first, c.last), c.lines);
    }
    // A second call over goods 9 alone yields a single row, the 1/15 issue. Its titles and the two
    // columns reportOf skips are checked on it.
    const datalib::Recordset rs = warehouse().SPRecordset(
        QStringLiteral("sp_AsnadManfi"), {datalib::SpArg::in(QStringLiteral("030101")), datalib::SpArg::in(QStringLiteral("030302")),
                                          datalib::SpArg::in(key("1.101")), datalib::SpArg::in(key("1.101")),
                                          datalib::SpArg::in(QStringLiteral("9")), datalib::SpArg::in(QStringLiteral("9"))});
    QStringList titles;
    for (const ColumnInfo &col : rs.rows().columns)
        titles << col.name;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("كد كالا"), QStringLiteral("نام كالا"), QStringLiteral("تاريخ"),
                                   QStringLiteral("شماره سند"), QStringLiteral("نوع تراكنش"), QStringLiteral("مقدار وارده"),
                                   QStringLiteral("مقدار صادره"), QStringLiteral("موجودي")}));
    EXPECT_EQ(dbvalue::toText(rs.rows().value(0, 1)), QStringLiteral("كالاي آزمون 9"));
    EXPECT_EQ(dbvalue::toText(rs.rows().value(0, 4)),
              scalar(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 104")).toString());
}

TEST_F(KardexTest, OpensWithTheYearAndTheUsersLists)
{
    FrmAsnadManfi &w = openReport();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("كنترل كاردكس"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("كاردكس منفي"));
    EXPECT_EQ(w.fromDate()->Value(), QStringLiteral("030101"));
    EXPECT_EQ(w.toDate()->Value(), QStringLiteral("030302"));
    // The design's height, or what the criteria need in a taller font: none of them squeezed,
    // the grid left out below them.
    EXPECT_EQ(w.height(), std::max(FrmAsnadManfi::kCriteriaHeight / 15, w.criteriaHeight()));
    EXPECT_EQ(squeezedControls(w), QStringList());
    EXPECT_FALSE(w.picGridDi->isVisible());
    EXPECT_FALSE(w.cmdNext->isVisibleTo(&w) && w.cmdNext->geometry().intersects(w.rect())) << "out of sight";
    EXPECT_EQ(w.cmdNext->focusPolicy(), Qt::NoFocus);
    // Enter in a field moves on to the next one, as the hidden default button does.
    QApplication::setActiveWindow(&w);
    w.txtFromDate->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w.txtFromDate; }));
    QTest::keyClick(w.txtFromDate, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txtToDate);
    w.txtFromDate->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w.txtFromDate; }));
    // Clicking the hidden button directly must give the same move as Return.
    QTest::mouseClick(w.cmdNext, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), w.txtToDate);
    // Goods by code as a number; each entry the code, " - " and the name.
    const QList<datalib::DataCombo::Entry> &goods = w.dcmbFKala->list();
    ASSERT_GE(goods.size(), 3);
    EXPECT_EQ(goods[0].text, QStringLiteral("9 - كالاي آزمون 9"));
    // The second entry's key is "10", so the list is ordered 9, 10, 100 by numeric value, not by
    // text.
    EXPECT_EQ(dbvalue::toText(goods[1].key), QStringLiteral("10"));
    EXPECT_FALSE(entryText(w.dcbNoeVemakID, key("1.101")).isEmpty());
    // The warehouse list must hold exactly the warehouses enabled for user 1 in aUserVemak.
    EXPECT_EQ(w.dcbVemakID->list().size(),
              scalar(QStringLiteral("SELECT COUNT(*) FROM aVemak WHERE VemakSN IN (SELECT VemakID FROM aUserVemak "
                                    "WHERE UserID = 1 AND Enabled = 1)"))
                  .toInt());
}

TEST_F(KardexTest, MissingCriteriaInOneBoxAndABadDateRefused)
{
    FrmAsnadManfi &w = openReport();
    // The spy is set before the first confirm, so its empty call list at the end covers both
    // refused attempts.
    ProcedureSpy spy({QStringLiteral("sp_AsnadManfi")});
    confirm(w);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, kMissingAll);
    EXPECT_EQ(boxes.shown()[0].flags, kReportFlags);

    criteria(w, "9", "100");
    // Boxes are cleared so last() is the date refusal. Month 13 and day 45 both fall outside the
    // date ranges.
    boxes.clear();
    retype(w.txtFromDate, QStringLiteral("1403/13/45"));
    confirm(w);
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("تاريخ وارد شده صحيح نيست"));
    EXPECT_TRUE(spy.calls().isEmpty()) << "nothing runs";
    EXPECT_EQ(w.VI_sp_AsnadManfi()->DataRows(), 0);
}

TEST_F(KardexTest, TheFirstGoodsFillsAnEmptyLastGoods)
{
    FrmAsnadManfi &w = openReport();
    choose(w.dcmbFKala, entryText(w.dcmbFKala, QStringLiteral("10")));
    // The fill happens when focus leaves the first-goods combo, not when the entry is chosen.
    leave(w.dcmbFKala);
    EXPECT_EQ(dbvalue::toText(w.dcmbTKala->BoundText()), QStringLiteral("10"));

    choose(w.dcmbTKala, entryText(w.dcmbTKala, QStringLiteral("100")));
    // Here the last goods is chosen before the first, so leaving the first must not overwrite it.
    choose(w.dcmbFKala, entryText(w.dcmbFKala, QStringLiteral("9")));
    leave(w.dcmbFKala);
    EXPECT_EQ(dbvalue::toText(w.dcmbTKala->BoundText()), QStringLiteral("100")) << "a chosen last goods stays";
}

TEST_F(KardexTest, TheDemosNegativeKardexIsListedPrintedAndExported)
{
    FrmAsnadManfi &w = openReport();
    // The demo's glycerine was issued before its purchase came in, in the demo folder's year.
    const QString issued = scalar(QStringLiteral("SELECT Date FROM aSanad WHERE SanadSN = 310.101")).toString();
    // left(2) is the two-digit year of the stored date, so the range spans that whole year in the
    // slashed form the field takes.
    retype(w.txtFromDate, issued.left(2) + QStringLiteral("/01/01"));
    retype(w.txtToDate, issued.left(2) + QStringLiteral("/12/29"));
    criteria(w, "100013", "100013");
    confirm(w);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    datalib::FlexGrid &g = *w.VI_sp_AsnadManfi()->FlexGrid();
    ASSERT_EQ(w.VI_sp_AsnadManfi()->DataRows(), 1);
    const shamsi::Date day = *shamsi::parseText(issued);
    // Date cells are shown as full year/month/day with two-digit month and day. The in quantity is
    // an empty cell here, not the "-" that reportOf uses.
    EXPECT_EQ(resultLines(w), QStringList{QStringLiteral("100013|گليسيرين درجه يك|%1/%2/%3|%4|%5||30|-30")
                                              .arg(day.year)
                                              .arg(day.month, 2, 10, QLatin1Char('0'))
                                              .arg(day.day, 2, 10, QLatin1Char('0'))
                                              .arg(number("310.101"),
                                                   scalar(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 104"))
                                                       .toString())});
    EXPECT_GE(g.ColIndex(QStringLiteral("موجودي")), 0);
    EXPECT_EQ(w.height(), FrmAsnadManfi::kResultHeight / 15);
    EXPECT_TRUE(w.picGridDi->isVisible());
    EXPECT_EQ(squeezedControls(w), QStringList());

    // Print and export of the one-row result.
    core::session().gTemplate->setInterface(&dataview::programInterface());
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    core::session().gTemplate->setInterface(nullptr);
    // A successful print leaves a GridReportCtrl as a child of the grid. The test only looks for
    // that child.
    datalib::GridReportCtrl *print = g.findChild<datalib::GridReportCtrl *>();
    ASSERT_NE(print, nullptr) << "a one-row result prints";
    core::GridExportRequest asked;
    // The export dialog is replaced by a lambda that records the request, and the empty function
    // is restored after the click. The request must carry this form, its grid's view and the
    // grid's full size.
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    QTest::mouseClick(w.CmdExcel, Qt::LeftButton);
    core::setGridExportDialog({});
    EXPECT_EQ(asked.form, &w);
    EXPECT_EQ(asked.grid, g.tableView());
    EXPECT_EQ(asked.rows, g.Rows());
    EXPECT_EQ(asked.cols, g.Cols());
    EXPECT_EQ(asked.style, 1);

    // A range without negatives: the message, the old rows kept, the window shrunk.
    criteria(w, "100001", "100001");
    confirm(w);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("اطلاعاتي يافت نشد.")});
    EXPECT_EQ(boxes.shown().value(0).flags, kReportFlags);
    EXPECT_EQ(w.VI_sp_AsnadManfi()->DataRows(), 1);
    EXPECT_EQ(w.height(), std::max(FrmAsnadManfi::kCriteriaHeight / 15, w.criteriaHeight()));
    EXPECT_EQ(squeezedControls(w), QStringList());
}

TEST_F(KardexTest, PrintNeedsARowHelpAndClose)
{
    FrmAsnadManfi &w = openReport();
    core::session().gTemplate->setInterface(&dataview::programInterface());
    // With no rows, print must not create the report control.
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    core::session().gTemplate->setInterface(nullptr);
    EXPECT_EQ(w.VI_sp_AsnadManfi()->FlexGrid()->findChild<datalib::GridReportCtrl *>(), nullptr);

    // Only a plain F1 asks for help; Ctrl+F1 makes no service call.
    QTest::keyClick(&w, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_TRUE(services.calls.isEmpty());
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\Control Kardex.htm")});

    // Closing releases the result view and empties both warehouse combos.
    w.close();
    EXPECT_EQ(w.VI_sp_AsnadManfi(), nullptr);
    EXPECT_TRUE(w.dcbVemakID->list().isEmpty());
    EXPECT_TRUE(w.dcbNoeVemakID->list().isEmpty());
}

}  // namespace
