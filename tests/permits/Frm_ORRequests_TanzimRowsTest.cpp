// The goods rows of a request on the preparation screen, as the demo's clerk types them in the
// grid: the goods list the sales check gives a row's goods cell, the approved count a saved row
// takes, a row without goods refused, the print command of the rows, which prints the whole
// request, and the closing of a row of an approved request.

#include "RequestScreenFixture.h"
#include "permits/Rpt_mojavezDarkhast.h"
#include "permits/mdlPublic.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/ReportTestSupport.h"
#include "support/gui/DataViewDriver.h"

using namespace vemak;
using namespace vemak::test;

namespace {

// A fixture that adds screen helpers on top of RequestScreenTest: it shows a request, reads a
// request's stored rows, starts a new grid row at its goods cell and looks up a goods' sale code.
// Every helper works on the screen that open() brings up.
class RequestRows : public RequestScreenTest {
protected:
    void TearDown() override
    {
        // Print windows that a test leaves open are closed first, before the base fixture's own
        // teardown runs.
        permits::closePermitPrints();
        RequestScreenTest::TearDown();
    }
    // A request of the clerk being prepared, shown on the screen.
    void showRequest(const char *request, int state)
    {
        // The request is added for type 3.101 with transaction 116, so its goods cell runs the
        // sales check. The sixth field is the request's user, as in the test that logs in as that
        // user.
        addRequest({request, "34001.101", "030301", state, 1, 2, "3.101", 116});
        open();
        showRowOf(header(), key(request));
        // Later steps act on the rows of whichever header record is current, so this assertion
        // makes sure the header really moved to the requested key.
        ASSERT_TRUE(datalib::DataCombo::keysEqual(header()(QStringLiteral("MojavezSN")), key(request)));
    }
    // Each stored row comes back as "KalaID/Tedad/TedadTasvib", sorted by goods. For example,
    // goods 216.101 requested 12 and approved 12 reads "216.101/12/12". A request with no rows
    // gives an empty list.
    QStringList storedRows(const char *request)
    {
        datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT KalaID, Tedad, TedadTasvib FROM tMojavezHa WHERE MojavezID = ? ORDER BY KalaID"),
            {key(request)});
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << dbvalue::toText(rs.value(0)) + u'/' + dbvalue::toText(rs.value(1)) + u'/' + dbvalue::toText(rs.value(2));
        return out;
    }
    // Starts a new row in the grid's entry row and enters its goods cell, as a click and F2 do.
    datalib::DataCombo *enterGoodsOfNewRow()
    {
        datalib::FlexGrid &g = *rows().FlexGrid();
        // Typing a count into the entry row starts a new row, which puts the rows in state 1
        // (adding) before the goods cell is opened.
        EXPECT_TRUE(typeInGridCell(g, entryRowOf(rows()), QStringLiteral("Tedad"), QStringLiteral("5")));
        EXPECT_EQ(rows().State(), 1);
        // The grid's window is made active so that the cell editor receives focus as it would
        // under a click.
        QApplication::setActiveWindow(g.window());
        // qobject_cast yields nullptr if the opened editor is not a DataCombo, and every caller
        // asserts against that.
        auto *combo = qobject_cast<datalib::DataCombo *>(openEditedCell(rows(), g.ColIndex(QStringLiteral("V_Merchandise_Filter_forooshcode"))));
        // Pending events are processed so the cell's got-focus handling, which runs the sales
        // check and fills the list, finishes before the combo is returned.
        QApplication::processEvents();
        return combo;
    }
    // The sale code is read from V_Merchandise_Filter so it can be compared with the grid's
    // forooshcode column after a goods is chosen.
    QString saleCodeOf(const char *goods)
    {
        return dbvalue::toText(warehouse().scalar(QStringLiteral("SELECT ForooshCode FROM V_Merchandise_Filter WHERE KalaSN = ?"),
                                                  {key(goods)}));
    }
};

// The existing row has 7 requested and 3 approved. Retyping 12 puts the rows in state 2 (editing).
// After the save, both counts read 12, so the approved count follows the requested one instead of
// keeping 3.
TEST_F(RequestRows, ASavedRowIsApprovedForItsRequestedCount)
{
    addRequest({"900.101", "34001.101", "030301", 0, 1, 2, "3.101", 116});
    addRow("950.101", "900.101", "216.101", 7, 3);
    open();
    showRowOf(header(), key("900.101"));
    datalib::FlexGrid &g = *rows().FlexGrid();
    ASSERT_TRUE(retypeGridCell(g, g.FixedRows(), QStringLiteral("Tedad"), QStringLiteral("12")));
    ASSERT_EQ(rows().State(), 2);
    press(rows(), datalib::CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(storedRows("900.101"), QStringList{QStringLiteral("216.101/12/12")});
}

TEST_F(RequestRows, TheGoodsCellListsWhatTheSalesCheckAllows)
{
    const QString all = QStringLiteral("SELECT DISTINCT KalaSN FROM V_Merchandise_Filter");
    const QString master = QStringLiteral("SELECT DISTINCT KalaSN FROM V_Merchandise_Filter WHERE ISNULL(ForooshCode, '0') IN "
                                          "(SELECT ProductCode FROM VW_ProductMasterData)");
    // The master list must be non-empty and strictly smaller than the full list, so that the
    // "master" and "all" expectations cannot both pass on the same list.
    ASSERT_FALSE(keysOf(master).isEmpty());
    ASSERT_LT(keysOf(master).size(), keysOf(all).size());
    const struct {
        const char *name;
        const char *noeVemak;  // nullptr: none
        int tarakonesh;
        const char *call;      // the check's type and transaction
        const char *list;      // "master", "all", "unchanged" (the earlier list) or "empty"
        bool refused;          // "اجازه ثبت تراکنش را نداريد"
        bool error;            // the error's own text
    } cases[] = {
        {"sales issue: goods of the product master data", "3.101", 116, "3.101|116", "master", false, false},
        {"consumption issue: every goods", "1.101", 104, "1.101|104", "all", false, false},
        {"a transaction the type does not open", "3.101", 104, "3.101|104", "unchanged", true, false},
        {"no type in the header", nullptr, 116, nullptr, "empty", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        // Each case rebuilds request 900.101 from nothing: its rows are deleted before its header.
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101; DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        // The insert always needs a type, so the case without one inserts 3.101 and then clears
        // NoeVemakID.
        addRequest({"900.101", "34001.101", "030301", 0, 1, 2, c.noeVemak ? c.noeVemak : "3.101", c.tarakonesh});
        if (!c.noeVemak)
            warehouse().Execute(QStringLiteral("UPDATE tMojavez SET NoeVemakID = NULL WHERE MojavezSN = 900.101"));
        open();
        showRowOf(header(), key("900.101"));
        // The list an earlier visit of the cell left, which a refused check keeps.
        datalib::BindComponent(warehouse(), w().dbcKalaID,
                               QStringLiteral("SELECT KalaSN, KalaName, ForooshCode FROM V_Merchandise_Filter WHERE KalaSN = 215.101"),
                               QStringLiteral("KalaSN"), QStringLiteral("KalaName"), QStringLiteral("ForooshCode"));
        // The spy records each call's parameters, so "3.101|116" means the check got the header's
        // type and transaction.
        RequestProcedureSpy check("SP_CheckPermitSaleISS", 2);
        boxes.clear();
        datalib::DataCombo *combo = enterGoodsOfNewRow();
        ASSERT_NE(combo, nullptr);
        // When the header has a type, entering the cell calls the check exactly once. When it has
        // none, the check is not called and an error box is shown instead.
        if (c.call) {
            ASSERT_EQ(check.calls.size(), 1);
            EXPECT_EQ(check.calls[0].join(u'|'), QString::fromLatin1(c.call));
        } else {
            EXPECT_TRUE(check.calls.isEmpty());
        }
        const QString list = QString::fromLatin1(c.list);
        QStringList shown = comboKeys(combo);
        // In the "unchanged" case the refused check leaves the list bound above, which holds only
        // 215.101.
        if (list == u"master")
            EXPECT_EQ(shown, keysOf(master));
        else if (list == u"all")
            EXPECT_EQ(shown, keysOf(all));
        else if (list == u"empty")
            EXPECT_TRUE(shown.isEmpty());
        else
            EXPECT_EQ(shown, QStringList{QStringLiteral("215.101")});
        if (c.refused) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("اجازه ثبت تراکنش را نداريد"));
            EXPECT_EQ(boxes.shown()[0].flags, 16);
            EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("سيستم وماک"));
        } else if (c.error) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_FALSE(boxes.shown()[0].text.isEmpty());
            EXPECT_EQ(boxes.shown()[0].flags, 0);
            EXPECT_TRUE(boxes.shown()[0].title.isEmpty());
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        }
        // The cell edit is cancelled before Abort so that the unsaved row is dropped and not
        // committed.
        rows().FlexGrid()->cancelCellEdit();
        press(rows(), datalib::CmdAbort);
    }
    // Browsing, the goods list is not asked for.
    RequestProcedureSpy check("SP_CheckPermitSaleISS", 2);
    // After the last case's Abort the rows are browsing (state 0). Calling the got-focus handler
    // directly in that state must not run the check.
    ASSERT_EQ(rows().State(), 0);
    w().dbcKalaID_GotFocus();
    EXPECT_TRUE(check.calls.isEmpty());
}

// The clerk adds a row to a sales request, the administrator (the demo's approver) to the
// purchase unit's: the goods chosen by name from the cell's list, the requested count typed,
// saved with the same approved count.
TEST_F(RequestRows, ANewRowTakesTheGoodsChosenInItsCellAndIsApprovedForItsCount)
{
    const struct {
        int user;
        const char *dep;
        const char *goods;
    } cases[] = {{2, "34001.101", "216.101"}, {1, "3.101", "215.101"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        screen.reset();
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101; DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        addRequest({"900.101", c.dep, "030301", 0, 1, c.user});
        loginAs(c.user);
        open();
        showRowOf(header(), key("900.101"));
        datalib::DataCombo *combo = enterGoodsOfNewRow();
        ASSERT_NE(combo, nullptr);
        QString name;
        // The goods' display name is found by its key in the combo's list. The name is then typed
        // as a clerk would, and it must resolve back to the same key.
        for (const datalib::DataCombo::Entry &e : combo->list())
            if (datalib::DataCombo::keysEqual(e.key, key(c.goods)))
                name = e.text;
        ASSERT_FALSE(name.isEmpty());
        typeKeys(combo, name);
        ASSERT_TRUE(datalib::DataCombo::keysEqual(combo->BoundText(), key(c.goods)));
        // The edit is committed and events are processed so the grid's dependent columns (sale
        // code and name) are filled before they are read.
        rows().FlexGrid()->commitCellEdit();
        QApplication::processEvents();
        datalib::FlexGrid &g = *rows().FlexGrid();
        EXPECT_EQ(g.TextMatrix(editedGridRow(rows()), g.ColIndex(QStringLiteral("V_Merchandise_Filter_forooshcode"))), saleCodeOf(c.goods));
        EXPECT_EQ(g.TextMatrix(editedGridRow(rows()), g.ColIndex(QStringLiteral("V_Merchandise_Filter_kalaname"))), name);
        // The count is retyped to 14, so the stored row must read, for example, "216.101/14/14".
        ASSERT_TRUE(retypeGridCell(g, editedGridRow(rows()), QStringLiteral("Tedad"), QStringLiteral("14")));
        boxes.clear();
        press(rows(), datalib::CmdSave);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(storedRows("900.101"), QStringList{QString::fromLatin1(c.goods) + QStringLiteral("/14/14")});
    }
}

TEST_F(RequestRows, ARowWithoutGoodsIsRefusedAndNotStored)
{
    showRequest("900.101", 0);
    datalib::FlexGrid &g = *rows().FlexGrid();
    // Only the count is typed and the goods cell stays empty.
    ASSERT_TRUE(typeInGridCell(g, entryRowOf(rows()), QStringLiteral("Tedad"), QStringLiteral("5")));
    ASSERT_EQ(rows().State(), 1);
    // The save shows a single error box, the rows stay in state 1 (adding), and the request keeps
    // no rows.
    press(rows(), datalib::CmdSave);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral(" كالا به درستي وارد نشده است"));
    EXPECT_EQ(boxes.shown()[0].flags, 1048592);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("خطا"));
    EXPECT_EQ(rows().State(), 1);
    EXPECT_TRUE(storedRows("900.101").isEmpty());
}

TEST_F(RequestRows, PrintOnTheRowsPrintsTheRequestMarkedUnlessApproved)
{
    const struct {
        const char *request;
        int state;
        bool marked;
    } cases[] = {{"900.101", 0, true}, {"901.101", 2, true}, {"902.101", 4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        showRequest(c.request, c.state);
        // The row key comes from the request key with "90" replaced by "95": "900.101" gives
        // "950.101", and "902.101" gives "952.101".
        addRow(QByteArray(c.request).replace("90", "95").constData(), c.request, "216.101", 5, 4);
        // The grid is refreshed so it reads the row that was added straight into the database.
        rows().Refresh(false, false);
        press(rows(), datalib::CmdPrint);
        permits::Rpt_mojavezDarkhast *r = permits::openRequestPrint();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(reportman::test::textsNamed(r->pages(), QStringLiteral("F_KalaCode")), QStringList{dbvalue::toText(warehouse().scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 216.101")))});
        // The mark is looked for as the lblAdamTasvib item in the report's pages. It appears once
        // when marked and not at all otherwise.
        EXPECT_EQ(reportman::test::itemsNamed(r->pages(), QStringLiteral("lblAdamTasvib")).size(), c.marked ? 1 : 0);
        const QString pdf = config.path() + QStringLiteral("/request.pdf");
        reportman::PdfExport exporter;
        exporter.setFileName(pdf);
        exporter.Export(r->pages());
        // The exported PDF is turned back into text with pdftotext, so the check covers what is
        // actually printed and not just the report items.
        const QString text = reportman::test::readable(reportman::test::runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
        // The phrase is normalized to NFKC before the search, so it is matched in compatibility
        // form.
        EXPECT_EQ(text.contains(QStringLiteral("فاقد اعتبار").normalized(QString::NormalizationForm_KC)), c.marked) << text.toStdString();
        EXPECT_TRUE(text.contains(dbvalue::toText(warehouse().scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 216.101")))))
            << text.toStdString();
        // Prints are closed and the screen is reset so that each case opens its own screen and
        // report.
        permits::closePermitPrints();
        screen.reset();
    }
}

}  // namespace

namespace {

// CloseRequestRow, which no control calls: the rows check, the state check, the question, and
// the row closed by the workflow procedure.
TEST_F(RequestRows, CloseRequestRowClosesTheCurrentRowOfAnApprovedRequestOnYes)
{
    // The answers are queued replies to the question. Only the last two cases reach the question,
    // so only they queue one.
    const struct {
        const char *name;
        int state;
        bool rows;
        QList<int> answers;
        const char *box;
        int boxFlags;
        const char *boxTitle;
        bool closed;
    } cases[] = {
        {"no rows", 4, false, {}, "اين درخواست رديف ندارد", 524304, "خطا", false},
        {"not approved", 2, true, {}, "اين درخواست هنوز تصويب نشده است", 524304, "خطا", false},
        {"answered No", 4, true, {7}, "آيا اين رديف درخواست بسته شود ؟", 524564, "بستن درخواست", false},
        {"answered Yes", 4, true, {6}, "آيا اين رديف درخواست بسته شود ؟", 524564, "بستن درخواست", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101; DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        // Each case rebuilds request 900.101 in the given state, with two rows or none.
        addRequest({"900.101", "34001.101", "030301", c.state, 1, 2});
        if (c.rows) {
            addRow("950.101", "900.101", "215.101", 5, 5);
            addRow("951.101", "900.101", "216.101", 5, 5);
        }
        open();
        showRowOf(header(), key("900.101"));
        // The second row is made current, so the close must act on 951.101 and not on the first
        // row.
        if (c.rows)
            showRowOf(rows(), key("951.101"));
        RequestProcedureSpy close("_sp_Close_MojavezHa", 2);
        boxes.clear();
        for (int a : c.answers)
            boxes.answer(a);
        w().CloseRequestRow();
        // Each case ends with exactly one box: the two refusals stop before the question, and the
        // question is shown only once.
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.box));
        EXPECT_EQ(boxes.shown()[0].flags, c.boxFlags);
        EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.boxTitle));
        EXPECT_EQ(close.calls.size(), c.closed ? 1 : 0);
        if (c.closed) {
            // The workflow procedure gets the current row's key followed by 1. The grid then shows
            // the row's open-state column as "بسته".
            EXPECT_EQ(close.calls[0].join(u'|'), QStringLiteral("951.101|1"));
            EXPECT_EQ(rows()(QStringLiteral("VaziatBaz")).toString(), QStringLiteral("بسته"));
        }
        // Res1f = 1 is counted over the request's rows. It is set on exactly one row when closed,
        // and on none otherwise.
        EXPECT_EQ(count(QStringLiteral("tMojavezHa"), QStringLiteral("Res1f = 1 AND MojavezID = 900.101")), c.closed ? 1 : 0);
    }
}

}  // namespace
