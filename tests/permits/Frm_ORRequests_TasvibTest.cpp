// The request approval screen driven offscreen on the demo folder. The fixture's approver is
// user 3 (a clerk's rights), given an approve role on the sales requests (116, product type
// 3.101) of the product warehouse 5.101 and a supervision link over the administrator's
// confirm role there: requests the administrator confirmed are his to approve; those user 3
// confirmed himself are of another chain. The clock stands at 1403/03/02. Fixture requests
// use keys from 900.101.

#include "platform/datalib/ui/DateCtrl.h"
#include "RequestScreenFixture.h"
#include "permits/Frm_ORRequests_Tasvib.h"
#include "permits/Rpt_mojavezDarkhast.h"
#include "permits/StockFigures.h"
#include "permits/mdlPublic.h"
#include "platform/reportman/ReportTestSupport.h"
#include "support/corpus/Corpus.h"
#include "support/gui/DataViewDriver.h"

#include <QGroupBox>

using namespace vemak;
using namespace vemak::test;

namespace {

// The boxes the approval screen is expected to show, each as text, flags and title, handed to
// expectStageBoxes in the order they appear.
const StageBox kOrTasvibNoRows{"اين درخواست رديف ندارد", 524304, "خطا"};
const StageBox kOrTasvibAsk{"آيا درخواست تصويب شود ؟", 524564, "تصويب درخواست"};
const StageBox kOrTasvibVoidAsk{"آيا درخواست باطل شود ؟", 524564, "ابطال درخواست"};
const StageBox kOrTasvibReturnAsk{"آيا درخواست به مرحله تنظيم برگردد ؟", 524564, "بازگشت درخواست به مرحله تنظيم"};
const StageBox kOrTasvibCloseAsk{"آيا اين رديف درخواست بسته شود ؟", 524564, "بستن درخواست"};
const StageBox kOrTasvibNotApproved{"اين درخواست هنوز تصويب نشده است", 524304, "خطا"};

// Fixture for the approval screen: SetUp gives user 3 his approve role and supervision link and
// logs him in, so every screen opened in a test sees the requests as that approver; the helpers
// seed requests and rows and read the screen's two data views.
class RequestApproval : public RequestScreenTest {
protected:
    void SetUp() override
    {
        RequestScreenTest::SetUp();
        // User 3's one role row for the sales requests of warehouse 5.101 and type 3.101: the
        // prepare and confirm flags are 0 and only the approve flag is 1, so the approval buttons
        // can be on while the preparation and confirmation stages stay closed to him.
        warehouse().Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, "
                                           "DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f) VALUES (900.101, 3, 34001.101, 5.101, 3.101, 116, 0, 0, 1, 0, 1)"));
        // Links the row just inserted to role row 1.102 with FlgMojavez 2; this link is what lets
        // requests whose confirmer is user 1 reach user 3's list.
        warehouse().Execute(QStringLiteral("INSERT INTO TDastresiDarkhastUser2 (DastresiDarkhastUserSn, DastresiDarkhastID, DastresiDarkhastID2, "
                                           "FlgMojavez) VALUES (900.101, 900.101, 1.102, 2)"));
        // Logged in only after the role rows exist, so the session starts with them.
        loginAs(3);
    }
    // A sales request of the clerk, confirmed by `confirmer`.
    void addConfirmed(const char *request, int state, int confirmer = 1, QVariant orFlag = 1, const char *date = "030301")
    {
        // The preparer is always user 2, the clerk, and the request carries the given state, OR
        // value and date.
        addRequest({request, "34001.101", date, state, orFlag, 2});
        // The confirmer is set after insertion; the default, user 1, is the supervised one, while
        // 3 puts the request in another chain.
        warehouse().Execute(QStringLiteral("UPDATE tMojavez SET TaeedKonandehID = ? WHERE MojavezSN = ?"), {confirmer, key(request)});
    }
    double available(const char *goods)
    {
        // GetVaredehSadereh fills all four figures for warehouse 5.101, type 3.101 and the day
        // 030302; the result is the second less the third and the fourth.
        QVariant vn, vt, sn, st;
        permits::GetVaredehSadereh(vn, vt, sn, st, key("5.101"), key("3.101"), QStringLiteral("030302"), key(goods));
        return vt.toDouble() - sn.toDouble() - st.toDouble();
    }
    void rowOf(const char *rowKey, const char *request, double approved, int closed = 0)
    {
        // Every row is for goods 215.101 with a requested count of 1000 and a second count of 0;
        // the approved count is set separately below.
        addRow(rowKey, request, "215.101", 1000, 0);
        // Res1f marks the row closed: 1 when closed is non-zero, NULL otherwise.
        warehouse().Execute(QStringLiteral("UPDATE tMojavezHa SET TedadTasvib = ?, Res1f = ? WHERE MojavezHaSN = ?"),
                            {approved, closed ? QVariant(1) : QVariant(), key(rowKey)});
    }
    permits::Frm_ORRequests_Tasvib &open() { return openStage<permits::Frm_ORRequests_Tasvib>("Frm_ORRequests_Tasvib"); }
    // Valid only after open(), since it casts whatever screen currently holds.
    permits::Frm_ORRequests_Tasvib &w() { return *static_cast<permits::Frm_ORRequests_Tasvib *>(screen.get()); }
    dataview::CXDataView &header() { return *w().Dv_m(); }
    dataview::CXDataView &rows() { return *w().DV_D(); }
    QStringList listed() { return ours(rowKeys(header())); }
    void click(QPushButton *button)
    {
        // The events are processed so the click's handlers and any re-read finish before the test
        // asserts.
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    int storedState(const char *request)
    {
        // Reads the database, not the screen, so a refused change shows as the old state even if
        // the screen's view was updated.
        return scalar(QStringLiteral("SELECT Vaziat FROM tMojavez WHERE MojavezSN = ?"), {key(request)}).toInt();
    }
};

// Supervised confirmed requests only, up to today; the check box and the filter keep requests.
TEST_F(RequestApproval, ListsTheConfirmedRequestsOfSupervisedConfirmers)
{
    addConfirmed("900.101", 2);
    addConfirmed("901.101", 4);
    // From here on each request is one the approver's list must leave out, for the reason noted
    // beside it.
    addConfirmed("902.101", 1);                             // sent, not confirmed
    addConfirmed("903.101", 2, 3);                          // another approver's chain
    addConfirmed("904.101", 2, 1, QVariant());              // a permit
    addConfirmed("905.101", 2, 1, 1, "030303");             // after today
    addConfirmed("906.101", 6, 1, 0);                       // another OR value
    // All seven requests exist before the screen opens, so the first list already applies the
    // conditions.
    open();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("تصويب درخواست"));
    // The from date starts at 030223 while the clock stands at 030302.
    EXPECT_EQ(w().FromDateCtrl()->Value(), QStringLiteral("030223"));
    // The confirmed (2), approved (4) and void (6, OR value 0) requests of the supervised chain
    // are listed.
    EXPECT_EQ(listed(), (QStringList{"900.101", "901.101", "906.101"}));
    // Checking chkOnly narrows the list to the request still waiting at state 2.
    QTest::keyClick(w().chkOnly, Qt::Key_Space);
    EXPECT_EQ(listed(), (QStringList{"900.101"}));
    QTest::keyClick(w().chkOnly, Qt::Key_Space);
    // Unchecking brings back the approved request but not the one with OR value 0; only the filter
    // button restores all three.
    EXPECT_EQ(listed(), (QStringList{"900.101", "901.101"}));
    click(w().cmdFilter);
    EXPECT_EQ(listed(), (QStringList{"900.101", "901.101", "906.101"}));
    // The clerk supervises no confirmer.
    loginAs(2);
    // Reopened as the clerk, whose role rows carry no supervision link.
    open();
    EXPECT_TRUE(listed().isEmpty());
}

// The stage buttons, the view commands and the row button by state, flag, row and right.
TEST_F(RequestApproval, ButtonsAndCommandsFollowStateFlagRowAndRight)
{
    struct RuleCase {
        const char *request;
        int state;
        bool approveFlag;
        int closed;
        int rowsRights;
        bool approve, ret, edit, close;
    };
    // Each case: request, state, approve flag, closed row, rights on tMojavezHa, then the expected
    // approve/void, return, row edit and row close. Rights 13 instead of 15 turn off the row edit
    // and close while the stage buttons stay on.
    const RuleCase cases[] = {
        {"901.101", 2, true, 0, 15, true, true, true, true},
        {"902.101", 4, true, 0, 15, false, false, false, true},  {"903.101", 6, true, 0, 15, false, false, false, true},
        {"904.101", 2, false, 0, 15, false, false, true, false}, {"905.101", 4, true, 1, 15, false, false, false, false},
        {"906.101", 2, true, 0, 13, true, true, false, false},
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.request);
        // The screen is dropped before the role row and rights change, so the next open() reads
        // them afresh.
        screen.reset();
        warehouse().Execute(QStringLiteral("UPDATE tDastresiDarkhast SET TasvibKonandeh = ? WHERE DastresiDarkhastSN = 900.101"), {c.approveFlag ? 1 : 0});
        setClerkRights("tMojavezHa", c.rowsRights);
        addConfirmed(c.request, c.state);
        // The row key is the request key with "90" replaced by "95", for example 901.101 gives row
        // 951.101.
        rowOf(QByteArray(c.request).replace("90", "95").constData(), c.request, 1, c.closed);
        open();
        showRowOf(header(), key(c.request));
        EXPECT_EQ(w().cmdTasvib->isEnabled(), c.approve);
        // Void follows the same rule as approve in every case.
        EXPECT_EQ(w().cmdEbtal->isEnabled(), c.approve);
        EXPECT_EQ(w().Cmd_Ret_Tanzim->isEnabled(), c.ret);
        EXPECT_EQ(w().IsTasvibKonandeh(), c.approveFlag);
        EXPECT_EQ(rows().CommandEnabled(datalib::CmdEdit), c.edit);
        EXPECT_EQ(w().cmdCloseMojavezHa->isEnabled(), c.close);
        // Rows go before their request, and both are removed so the next case's list holds only
        // its own request.
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = ?"), {key(c.request)});
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavez WHERE MojavezSN = ?"), {key(c.request)});
    }
}

// Stock short: the frame and no question; covered: Yes approves; stock taken between the
// check and the approval: the server refuses and nothing changes.
TEST_F(RequestApproval, ApprovalChecksTheStockOnTheScreenAndAgainOnTheServer)
{
    // Clamped at zero so a negative figure still leaves an approved count above the stock.
    const double stock = std::max(0.0, available("215.101"));
    addConfirmed("900.101", 2);
    // Approved five above the stock, so the screen's check must find this row short.
    rowOf("950.101", "900.101", stock + 5);
    open();
    showRowOf(header(), key("900.101"));
    boxes.clear();
    click(w().cmdTasvib);
    // When the stock is short, the screen shows no question; the frame with its one short row
    // replaces it and nothing is stored.
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(w().Fra_CheckMojoodiOK->isVisible());
    EXPECT_EQ(w().Fra_CheckMojoodiOK->title(), QStringLiteral("ليست كالاهايي كه مقدار تصويبي آنها بيشتر از موجودي ميباشند."));
    ASSERT_EQ(w().stockList()->DataRows(), 1);
    EXPECT_EQ(storedState("900.101"), 2);
    // Cmd_Exit closes the frame and leaves the request waiting.
    click(w().Cmd_Exit);
    EXPECT_FALSE(w().Fra_CheckMojoodiOK->isVisible());
    // Not approved yet: the print carries the "not valid" mark.
    press(rows(), datalib::CmdPrint);
    ASSERT_NE(permits::openRequestPrint(), nullptr);
    EXPECT_EQ(reportman::test::itemsNamed(permits::openRequestPrint()->pages(), QStringLiteral("lblAdamTasvib")).size(), 1);
    // The print windows are closed so the next print is the one opened below.
    permits::closePermitPrints();

    // The approved count typed in the grid while the request waits.
    showRowOf(rows(), key("950.101"));
    press(rows(), datalib::CmdEdit);
    ASSERT_EQ(rows().State(), 2);
    // The approved count becomes exactly the stock, so the screen's own check now passes.
    typeCell(rows(), QStringLiteral("TedadTasvib"), QString::number(stock));
    press(rows(), datalib::CmdSave);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TedadTasvib FROM tMojavezHa WHERE MojavezHaSN = 950.101")).toDouble(), stock);
    // Saving the edit leaves the requested count of 1000 untouched.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Tedad FROM tMojavezHa WHERE MojavezHaSN = 950.101")).toDouble(), 1000.0);

    // Another session takes the stock as the approver answers.
    {
        const server::Procedure original = *server::findProcedure(QStringLiteral("SP_Insert_OR"));
        server::Procedure raced = original;
        // The raced body adds 1 to the approved count before the original procedure runs, so the
        // server sees one more than the stock the screen just checked.
        raced.body = [original](server::ProcContext &c) {
            c.exec(QStringLiteral("UPDATE Vemak..tMojavezHa SET TedadTasvib = TedadTasvib + 1 WHERE MojavezHaSN = 950.101"), {});
            return original.body(c);
        };
        server::registerProcedure(raced);
        boxes.clear();
        boxes.answer(6);
        click(w().cmdTasvib);
        // The original is restored before any ASSERT, so a failed assertion cannot leave the raced
        // procedure registered for later tests.
        server::registerProcedure(original);
        // Two boxes: the question answered Yes, then the server's refusal naming the goods by its
        // Dsc.
        ASSERT_EQ(boxes.shown().size(), 2) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.shown()[1].text,
                  QStringLiteral("مقدار تصويبي كالاي %1 بيشتر از موجودي است؛ درخواست تصويب نشد")
                      .arg(scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 215.101")).toString()));
        EXPECT_EQ(boxes.shown()[1].flags, 524304);
        EXPECT_EQ(storedState("900.101"), 2);
    }
    // The approved count is put back at the stock, whatever the raced call left stored.
    warehouse().Execute(QStringLiteral("UPDATE tMojavezHa SET TedadTasvib = ? WHERE MojavezHaSN = 950.101"), {stock});
    boxes.clear();
    // No to the question: only the question shows and the state stays 2.
    boxes.answer(7);
    click(w().cmdTasvib);
    expectStageBoxes({kOrTasvibAsk});
    EXPECT_EQ(storedState("900.101"), 2);
    boxes.clear();
    boxes.answer(6);
    click(w().cmdTasvib);
    expectStageBoxes({kOrTasvibAsk});
    // Yes with the stock covered: the request is approved.
    EXPECT_EQ(storedState("900.101"), 4);
    // The approver recorded is the logged-in user 3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TasvibKonandehID FROM tMojavez WHERE MojavezSN = 900.101")).toInt(), 3);
    EXPECT_EQ(header()(QStringLiteral("Vaziat")).toInt(), 4);
    for (QPushButton *b : {w().cmdTasvib, w().cmdEbtal, w().Cmd_Ret_Tanzim})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Approved: the count is no longer typed, and the print carries no "not valid" mark.
    EXPECT_FALSE(rows().CommandEnabled(datalib::CmdEdit));
    press(rows(), datalib::CmdPrint);
    permits::Rpt_mojavezDarkhast *r = permits::openRequestPrint();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(reportman::test::itemsNamed(r->pages(), QStringLiteral("lblAdamTasvib")).isEmpty());
    permits::closePermitPrints();
}

struct OrTasvibActionCase {
    const char *name;
    int state;
    enum Action { Void, Return, Close } action;
    QList<int> answers;
    // nullptr leaves the input box unanswered, which the scripted boxes treat as cancelled.
    const char *reason;  // nullptr: the box cancelled
    QList<StageBox> boxes;
    int stateAfter;
    bool closedAfter = false;
};

// Void and return with a reason, an empty one and a cancelled box; closing a row before and
// after approval; a returned request leaves the list.
TEST_F(RequestApproval, VoidReturnAndRowClosingAskAndCallTheWorkflow)
{
    using A = OrTasvibActionCase;
    // A cancelled box still voids or returns the request; only No to the question keeps the state.
    const OrTasvibActionCase cases[] = {
        {"void with a reason", 2, A::Void, {6}, "ديرکرد", {kOrTasvibVoidAsk}, 6},
        {"void with an empty reason", 2, A::Void, {6}, "", {kOrTasvibVoidAsk}, 6},
        {"void cancelled box", 2, A::Void, {6}, nullptr, {kOrTasvibVoidAsk}, 6},
        {"void answered No", 2, A::Void, {7}, nullptr, {kOrTasvibVoidAsk}, 2},
        {"return with a reason", 2, A::Return, {6}, "کم شود", {kOrTasvibReturnAsk}, 0},
        {"return cancelled box", 2, A::Return, {6}, nullptr, {kOrTasvibReturnAsk}, 0},
        {"close before approval", 2, A::Close, {}, nullptr, {kOrTasvibNotApproved}, 2},
        {"close answered No", 4, A::Close, {7}, nullptr, {kOrTasvibCloseAsk}, 4},
        {"close", 4, A::Close, {6}, nullptr, {kOrTasvibCloseAsk}, 4, true},
    };
    for (const OrTasvibActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        addConfirmed("900.101", c.state);
        // Every case starts from one row approved at 1 and not closed.
        rowOf("950.101", "900.101", 1);
        open();
        showRowOf(header(), key("900.101"));
        // The row is selected so that closing acts on it.
        showRowOf(rows(), key("950.101"));
        os::ScriptedInputBoxes inputs;
        if (c.reason)
            inputs.answer(QString::fromUtf8(c.reason));
        boxes.clear();
        for (int a : c.answers)
            boxes.answer(a);
        // Closing goes through the handler itself; void and return go through their buttons.
        if (c.action == A::Close)
            w().cmdCloseMojavezHa_Click();
        else
            click(c.action == A::Void ? w().cmdEbtal : w().Cmd_Ret_Tanzim);
        expectStageBoxes(c.boxes);
        EXPECT_EQ(storedState("900.101"), c.stateAfter);
        // The reason is asked only for void or return answered Yes (6); for example "void answered
        // No" answers 7 and expects no input box.
        const bool asked = c.action != A::Close && c.answers.value(0) == 6;
        ASSERT_EQ(inputs.asked().size(), asked ? 1 : 0);
        if (asked) {
            EXPECT_EQ(inputs.asked()[0].prompt, c.action == A::Void ? QStringLiteral("لطفاً دلايل ابطال اين درخواست را وارد نماييد")
                                                                      : QStringLiteral("لطفاً دلايل برگشت درخواست به مرحله تنظيم  را وارد نماييد"));
            // The stored reason is compared as text, a cancelled box being expected to read as
            // empty.
            EXPECT_EQ(scalar(QStringLiteral("SELECT DalilEbtal FROM tMojavez WHERE MojavezSN = 900.101")).toString(),
                      QString::fromUtf8(c.reason ? c.reason : ""));
        }
        EXPECT_EQ(count(QStringLiteral("tMojavezHa"), QStringLiteral("MojavezHaSN = 950.101 AND Res1f = 1")), c.closedAfter ? 1 : 0);
        if (c.action == A::Close) {
            // The grid's VaziatBaz column shows the row's open or closed text after the close.
            EXPECT_EQ(rows()(QStringLiteral("VaziatBaz")).toString(), c.closedAfter ? QStringLiteral("بسته") : QStringLiteral("باز"));
        }
        // A request returned to preparation (state 0) is gone once the list is filtered again.
        if (c.stateAfter == 0) {
            click(w().cmdFilter);
            EXPECT_TRUE(listed().isEmpty());
        }
    }
}

// A double click shows the stock of the goods in one warehouse, or in both for a request with
// a receiving warehouse.
TEST_F(RequestApproval, ADoubleClickShowsTheStockOfTheRowsGoods)
{
    addConfirmed("900.101", 2);
    addConfirmed("901.101", 2);
    // Giving 901.101 a receiving warehouse makes its double click show both warehouses.
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET TVemakID = 1.101 WHERE MojavezSN = 901.101"));
    rowOf("950.101", "900.101", 1);
    rowOf("951.101", "901.101", 1);
    open();
    // doubleClickBoxes shows the request and row, double clicks it and returns the texts of the
    // boxes that appear.
    const auto clicked = [this](const char *request, const char *row) { return doubleClickBoxes(header(), rows(), request, row); };
    const QStringList one = clicked("900.101", "950.101");
    ASSERT_EQ(one.size(), 1);
    boxes.clear();
    // The expected text comes from calling the same stock function with the request's date 030301
    // rather than today.
    permits::ShowKalaMojoodi(key("5.101"), key("3.101"), QStringLiteral("030301"), key("215.101"));
    EXPECT_EQ(one, boxes.texts());
    const QStringList both = clicked("901.101", "951.101");
    ASSERT_EQ(both.size(), 1);
    boxes.clear();
    permits::ShowKalaMojoodiTransfer(key("5.101"), key("1.101"), key("3.101"), QStringLiteral("030301"), key("215.101"));
    EXPECT_EQ(both, boxes.texts());
    // The one-warehouse and two-warehouse texts must differ, or the comparisons above would prove
    // nothing.
    EXPECT_NE(one, both);
}

// The header's own commands, reached on a header made changeable, and the confirmation no
// button reaches.
TEST_F(RequestApproval, HeaderSaveGuardsNumberingAndTheConfirmation)
{
    // The approver also prepares, so the header's chain offers him the request's unit.
    warehouse().Execute(QStringLiteral("UPDATE tDastresiDarkhast SET DarkhastKonandeh = 1 WHERE DastresiDarkhastSN = 900.101"));
    addConfirmed("900.101", 2);
    rowOf("950.101", "900.101", 1);
    open();
    showRowOf(header(), key("900.101"));
    {
        RequestProcedureSpy spy("_sp_Change_Vaziyat_Mojavez", 5);
        boxes.clear();
        boxes.answer(6);
        // ConfirmRequest is called directly, since the approval screen offers no confirm button.
        w().ConfirmRequest();
        // A confirmed request is not confirmed again: the guard's refusal is shown.
        expectStageBoxes({{"آيا درخواست تاييد شود ؟", 524564, "تاييد درخواست"}, {"اين تغيير وضعيت مجاز نيست", 524304, "خطا"}});
        ASSERT_EQ(spy.calls.size(), 1);
        // The arguments: key, user 3, today's date, new state 2 and shown state 2; the guard
        // refuses because the request is already at state 2.
        EXPECT_EQ(spy.calls[0].join(u'|'), QStringLiteral("900.101|3|030302|2|2"));
        EXPECT_EQ(storedState("900.101"), 2);
    }

    header().setAccessRight(15);
    // The approval screen's header is made changeable here so that New can be pressed at all.
    header().setCommandEnabled(datalib::CmdNew, true);
    press(header(), datalib::CmdNew);
    ASSERT_EQ(header().State(), 1);
    EXPECT_TRUE(w().dbcFVemak->isEnabled());
    boxes.clear();
    press(header(), datalib::CmdSave);
    QStringList texts = boxes.texts();
    // An empty save lists its four missing choices in this order and stays in the add state.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("وماک انتخاب نشده است"), QStringLiteral("نوع وماک انتخاب نشده است"),
                                  QStringLiteral("نوع درخواست انتخاب نشده است"), QStringLiteral("وماک مقصد / طرف سند انتخاب نشده است. ")}));
    EXPECT_EQ(header().State(), 1);
    // sstParent is turned to its first page before the choices are made.
    w().sstParent->setCurrentIndex(0);
    choose(w().dbcDepID, "34001.101");
    choose(w().dbcFVemak, "5.101");
    choose(w().dbcNoeVemak, "3.101");
    choose(w().DbcTarakonesh, "116");
    choose(w().dbcTarafeSanad, "8.101");
    // The number is asked with the date's digits and the chain's keys; none given, nothing is
    // stored and the edit stays.
    RequestProcedureSpy numbering("sp_GetShomarehMojavez");
    const int requests = count(QStringLiteral("tMojavez"));
    // With an empty answer from the numbering procedure, the save must stop before inserting.
    numbering.emptyAnswer = true;
    boxes.clear();
    press(header(), datalib::CmdSave);
    expectStageBoxes({{"شماره درخواست ايجاد نشد", 524304, "خطا"}});
    EXPECT_EQ(header().State(), 1);
    // The request count is unchanged, so no row was inserted without a number.
    EXPECT_EQ(count(QStringLiteral("tMojavez")), requests);
    numbering.emptyAnswer = false;
    // Earlier calls are cleared so the one call checked below is the successful save's.
    numbering.calls.clear();
    boxes.clear();
    press(header(), datalib::CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(numbering.calls.size(), 1);
    EXPECT_EQ(numbering.calls[0].join(u'|'), QStringLiteral("030302|5.101|3.101|116"));
}

// The texts the approval sends, with the approver's values.
TEST_F(RequestApproval, TheScreensTextsTranslateAndRunOnTheSchema)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    addConfirmed("900.101", 2);
    addConfirmed("901.101", 4);
    const std::vector<CorpusEntry> entries = corpusEntriesOf({QStringLiteral("Frm_ORRequests_Tasvib")});
    // The screen's texts in the corpus number 22; a change in that count means the screen's texts
    // changed.
    ASSERT_EQ(entries.size(), 22u);
    int lists = 0;
    // Each entry is taken by value, so the replacements below alter only this loop's copy.
    for (CorpusEntry e : entries) {
        SCOPED_TRACE(corpusPlace(e));
        // The counterparty condition as this screen sends it, with the blank before "And".
        e.text.replace(QStringLiteral("}And"), QStringLiteral("} And"));
        EXPECT_NO_THROW(translateEntry(e));
        // Only the where-texts that filter on tMojavez.Vaziat are run against the schema.
        if (e.kind != u"where" || !e.text.contains(u"tMojavez.Vaziat"))
            continue;
        ++lists;
        QString text = e.text;
        // The placeholders get the approver's values: user 3, the from date 030223, today 030302
        // and no alert condition.
        const std::pair<const char *, const char *> values[] = {
            {"{gUserID}", "3"}, {"{FromDateCtrl}", "030223"}, {"{TodayShamsi}", "030302"}, {"{AlertWhere}", ""}};
        for (const auto &[placeholder, value] : values)
            text.replace(QString::fromLatin1(placeholder), QString::fromLatin1(value));
        // A text with "Vaziat = 2" lists only the waiting request; every other one lists both the
        // waiting and the approved request.
        EXPECT_EQ(ours(keysOf(QStringLiteral("SELECT MojavezSN FROM tMojavez WHERE ") + text)),
                  text.contains(u"Vaziat = 2") ? QStringList{"900.101"} : (QStringList{"900.101", "901.101"}));
    }
    EXPECT_EQ(lists, 4);
}

// The demo's approver (the administrator) sees the demo's confirmed requests, one short of
// stock and one covered.
TEST_F(RequestApproval, TheDemoHoldsRequestsForItsApprover)
{
    // The clock moves from the fixture's 1403/03/02 to the current date at 10:30 before the demo's
    // requests are listed.
    clock.set(QDateTime(QDate::currentDate(), QTime(10, 30)));
    loginAs(1);
    open();
    const QStringList demo{"39001.101", "39002.101", "39004.101"};
    for (const QString &k : demo)
        EXPECT_TRUE(rowKeys(header()).contains(k)) << k.toStdString();
    EXPECT_FALSE(rowKeys(header()).contains(QStringLiteral("39003.101")));
    EXPECT_FALSE(rowKeys(header()).contains(QStringLiteral("39005.101")));
    const auto shortRows = [this](const char *request) {
        // Sp_CheckMojoodiOK returns one record per row approved above its stock.
        return warehouse().SPRecordset(QStringLiteral("Sp_CheckMojoodiOK"), {datalib::SpArg::in(key(request), DbType::Decimal)}).recordCount();
    };
    EXPECT_EQ(shortRows("39001.101"), 1);
    EXPECT_EQ(shortRows("39002.101"), 0);
}

}  // namespace
