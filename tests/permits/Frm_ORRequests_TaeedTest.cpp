// The request confirmation screen driven offscreen on the demo folder by user 3, who confirms
// the sales requests (116, product type 3.101) the clerk (user 2) prepares in the sales unit
// 34001.101 from the product warehouse 5.101. The clock stands at 1403/03/02. Fixture
// requests use keys from 900.101.

#include "platform/datalib/ui/DateCtrl.h"
#include "RequestScreenFixture.h"
#include "permits/Frm_ORRequests_Taeed.h"
#include "permits/Rpt_mojavezDarkhast.h"
#include "permits/mdlPublic.h"
#include "platform/reportman/ReportTestSupport.h"
#include "support/corpus/Corpus.h"
#include "support/gui/DataViewDriver.h"

#include <QLabel>

using namespace vemak;
using namespace vemak::test;

namespace {

// Drives the request confirmation screen offscreen as user 3, checking which requests it lists,
// which buttons it enables, and what confirm, void and return do. Each test seeds requests with
// addRequest and their rows with addRow, opens the screen, moves between records and clicks
// buttons with scripted message-box answers. It then checks the listed keys, the stored Vaziat,
// the calls caught by RequestProcedureSpy and the texts taken from the corpus. The StageBox
// constants are the expected boxes (text, a number, title), compared in order by expectStageBoxes.
// w(), header() and rows() cast the fixture's screen, so they are valid only after open().
const StageBox kTaeedNoRows{"اين درخواست رديف ندارد", 524304, "خطا"};
const StageBox kTaeedAsk{"آيا درخواست تاييد شود ؟", 524564, "تاييد درخواست"};
const StageBox kTaeedVoidAsk{"آيا درخواست باطل شود ؟", 524564, "ابطال درخواست"};
const StageBox kTaeedReturnAsk{"آيا درخواست به مرحله تنظيم برگردد ؟", 524564, "بازگشت درخواست به مرحله تنظيم"};
const StageBox kTaeedPriceAsk{"كالاي بدون قيمت در درخواست وجود دارد.آيا درخواست تائيد شود؟", 4, "تاييد درخواست"};

class RequestConfirmation : public RequestScreenTest {
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs before the login, so every screen opened later in the test
        // sees user 3.
        RequestScreenTest::SetUp();
        loginAs(3);
        // The product has a price for 1403, the second product none.
        warehouse().Execute(QStringLiteral("DELETE FROM aGheymateStandard WHERE KalaID IN (215.101, 216.101)"));
        // The delete just above clears both products' prices, so 216.101 stays unpriced while
        // 215.101 gets 125000 for 1403; the first test reads this value back from the hidden
        // price1 column.
        warehouse().Execute(QStringLiteral("INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES (900.101, 215.101, 1403, 125000)"));
    }
    permits::Frm_ORRequests_Taeed &open() { return openScreen<permits::Frm_ORRequests_Taeed>("Frm_ORRequests_Taeed"); }
    // The static_cast is unchecked: after screen.reset() it must not be called until open() has
    // built a new screen.
    permits::Frm_ORRequests_Taeed &w() { return *static_cast<permits::Frm_ORRequests_Taeed *>(screen.get()); }
    dataview::CXDataView &header() { return *w().Dv_m(); }
    dataview::CXDataView &rows() { return *w().DV_D(); }
    QStringList listed()
    {
        QStringList keys = ours(rowKeys(header()));
        return keys;
    }
    void click(QPushButton *button)
    {
        // The click alone may leave queued work pending; processEvents lets it run before the
        // caller checks buttons, boxes or the database.
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    int storedState(const char *request)
    {
        // Reads Vaziat straight from tMojavez, so the check sees what the workflow stored rather
        // than what the screen displays.
        return scalar(QStringLiteral("SELECT Vaziat FROM tMojavez WHERE MojavezSN = ?"), {key(request)}).toInt();
    }
};

// Requests only, of supervised preparers, past preparation; the check box keeps those sent
// for confirmation with the OR flag. User 3 supervises the sales roles of the clerk and of the
// administrator; his own preparer role, which no link of his reaches, lists nothing.
TEST_F(RequestConfirmation, ListsTheRequestsOfSupervisedPreparers)
{
    // Gives user 3 a preparer link of his own (DarkhastKonandeh 1) for the same unit, warehouse,
    // type and transaction, so the test can show that this link adds nothing to his list.
    warehouse().Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, TarakoneshID, "
                                       "DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, Disabled, res2f) VALUES (900.101, 3, 34001.101, 5.101, 3.101, 116, 1, 0, 0, 0, 1)"));
    // The fields are key, unit, date, state, OR flag and preparer user; 900.101 is in state 1 with
    // the flag, prepared by user 2.
    addRequest({"900.101", "34001.101", "030301", 1, 1, 2});
    addRequest({"901.101", "34001.101", "030301", 2, 1, 2});
    addRequest({"902.101", "34001.101", "030301", 0, 1, 2});          // being prepared
    addRequest({"903.101", "34001.101", "030301", 1, QVariant(), 2}); // a permit
    addRequest({"904.101", "34001.101", "030301", 1, 0, 2});          // without the OR flag
    addRequest({"905.101", "34001.101", "030301", 1, 1, 1});          // the administrator's
    addRequest({"906.101", "34001.101", "030220", 1, 1, 2});          // older than ten days
    addRequest({"907.101", "34001.101", "030301", 1, 1, 3});          // a preparer he does not supervise
    open();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("تاييد درخواست"));
    // The from-date lies ten days before the clock's 030302: 030302 back to 030231 is one day,
    // then down to 030223. This is why 906.101, dated 030220, is left out.
    EXPECT_EQ(w().FromDateCtrl()->Value(), QStringLiteral("030223"));
    EXPECT_EQ(listed(), (QStringList{"900.101", "901.101", "904.101", "905.101"}));
    // Checking the box drops 901.101 (state 2) and 904.101 (flag 0). Unchecking brings back
    // 901.101 but not 904.101; only a new filter restores the opening list.
    QTest::keyClick(w().chkOnly, Qt::Key_Space);
    EXPECT_EQ(listed(), (QStringList{"900.101", "905.101"}));
    QTest::keyClick(w().chkOnly, Qt::Key_Space);
    EXPECT_EQ(listed(), (QStringList{"900.101", "901.101", "905.101"}));
    QTest::mouseClick(w().cmdFilter, Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList{"900.101", "901.101", "904.101", "905.101"}));
    // The request's own captions and the header's unit and branch.
    const std::pair<const char *, const char *> captions[] = {
        {"Label3", "واحد صدور درخواست"}, {"lblNoeVemak", "نوع وماک مبدا"}, {"Label9", "وماک مبدا"},
        {"Label10", "وماک مقصد"},        {"Label6", "دليل  ابطال/ برگشت به مرحله تنظيم"}};
    for (const auto &[name, text] : captions)
        EXPECT_EQ(w().findChild<QLabel *>(QString::fromLatin1(name))->text(), QString::fromUtf8(text)) << name;
    // The unit combo follows the current header record, so the record is moved to 900.101 first.
    showRowOf(header(), key("900.101"));
    EXPECT_EQ(w().dbcDepID->currentText(), QStringLiteral("واحد فروش"));
    // The rows name the goods only, the price kept hidden.
    addRow("950.101", "900.101", "215.101", 10, 10);
    // The row is added after the screen opened, so the rows view must refresh before its grid
    // shows it.
    rows().Refresh(false, false);
    datalib::FlexGrid &grid = *rows().FlexGrid();
    QStringList shown;
    // Grid row 0 holds the captions and row 1 the first data row; each visible column is read as
    // caption=value.
    for (int c : shownGridColumns(grid))
        shown << grid.TextMatrix(0, c) + u'=' + grid.TextMatrix(1, c);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("كالا=") + scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 215.101")).toString(),
                                  QStringLiteral("مقدار=10"), QStringLiteral("مقدار تصويبي=10"), QStringLiteral("وضعيت رديف=باز"),
                                  QStringLiteral("توضيحات=")}));
    // price1 is not among the shown columns, yet it carries the 125000 stored in SetUp.
    EXPECT_EQ(grid.TextMatrix(1, grid.ColIndex(QStringLiteral("price1"))), QStringLiteral("125000"));
}

// The three buttons and the rows' Edit by the state and the confirm flag.
TEST_F(RequestConfirmation, ButtonsFollowTheStateAndTheConfirmFlag)
{
    // enabled is the expected state of all three buttons and of the rows' Edit command for that
    // record.
    struct ButtonCase {
        const char *key;
        int state;
        const char *type;
        int tarakonesh;
        bool enabled;
    };
    // Only 900.101 expects enabled buttons. 901, 902 and 903 are past state 1, and 904.101 is in
    // state 1 but belongs to the export role whose confirm flag is cleared below.
    const ButtonCase cases[] = {
        {"900.101", 1, "3.101", 116, true},  {"901.101", 2, "3.101", 116, false}, {"902.101", 4, "3.101", 116, false},
        {"903.101", 6, "3.101", 116, false},
        {"904.101", 1, "2.101", 117, false},  // no confirm flag for exports here
    };
    // The export request stays listed through user 3's link to the clerk's export role, but
    // with the confirm flag taken off his export role it is not his to confirm.
    warehouse().Execute(QStringLiteral("UPDATE tDastresiDarkhast SET TaeedKonandeh = 0 WHERE DastresiDarkhastSN = 34006.101"));
    for (const ButtonCase &c : cases) {
        addRequest({c.key, "34001.101", "030301", c.state, 1, 2, c.type, c.tarakonesh});
        // The row key replaces each "90" in the request key by "95", e.g. 900.101 gives 950.101
        // and 904.101 gives 954.101.
        addRow(QByteArray(c.key).replace("90", "95").constData(), c.key, "215.101", 5, 5);
    }
    open();
    EXPECT_EQ(listed().size(), 5);
    // The void button waits for the second record shown.
    EXPECT_FALSE(w().cmdEbtal->isEnabled());
    for (const ButtonCase &c : cases) {
        SCOPED_TRACE(c.key);
        // Another record (901.101 for the first case, otherwise 900.101) is shown first, so every
        // check follows a real change of record, which the void button needs.
        showRowOf(header(), key(c.key == cases[0].key ? cases[1].key : cases[0].key));
        showRowOf(header(), key(c.key));
        EXPECT_EQ(w().cmdTaeed->isEnabled(), c.enabled);
        EXPECT_EQ(w().cmdEbtal->isEnabled(), c.enabled);
        EXPECT_EQ(w().Cmd_Ret_Tanzim_2->isEnabled(), c.enabled);
        EXPECT_EQ(rows().CommandEnabled(datalib::CmdEdit), c.enabled);
    }
}

// One action scenario: name is the trace label, and answers are queued to the message boxes in
// order. stateAfter is the Vaziat expected afterwards, and call is the spy's joined arguments, or
// nullptr when no call is expected.
struct TaeedActionCase {
    const char *name;
    const char *preference;  // nullptr: no preference row
    const char *goods;       // the rows' goods, e.g. "215,216"; empty: no rows
    enum Action { Confirm, Void, Return } action;
    QList<int> answers;
    QList<StageBox> boxes;
    int stateAfter;
    const char *call = nullptr;
};

// Confirm with and without priced rows, void and return with their reasons cancelled.
TEST_F(RequestConfirmation, ConfirmVoidAndReturnAskAndCallTheWorkflow)
{
    using A = TaeedActionCase;
    // Answer 6 is the yes and 7 the no, as the case names show. The price question appears only
    // when the preference names the request's unit (shown as its sales unit) and some row has no
    // price, as 216.101 does. Without the preference, 215,216 confirms after one question.
    const TaeedActionCase cases[] = {
        {"confirm without rows", nullptr, "", A::Confirm, {}, {kTaeedNoRows}, 1},
        {"confirm without the preference", nullptr, "215,216", A::Confirm, {6}, {kTaeedAsk}, 2, "900.101|3|030302|2|1"},
        {"confirm, every row priced", "واحد فروش", "215", A::Confirm, {6}, {kTaeedAsk}, 2, "900.101|3|030302|2|1"},
        {"confirm, a row without price", "واحد خريد,واحد فروش", "215,216", A::Confirm, {6, 6}, {kTaeedAsk, kTaeedPriceAsk}, 2,
         "900.101|3|030302|2|1"},
        {"confirm, No to the price question", "واحد فروش", "216,215", A::Confirm, {6, 7}, {kTaeedAsk, kTaeedPriceAsk}, 1},
        {"void without rows", nullptr, "", A::Void, {}, {kTaeedNoRows}, 1},
        {"void answered No", nullptr, "215", A::Void, {7}, {kTaeedVoidAsk}, 1},
        {"void with the reason cancelled", nullptr, "215", A::Void, {6}, {kTaeedVoidAsk}, 6, "900.101|3|030302|6|1|"},
        {"return answered No", nullptr, "215", A::Return, {7}, {kTaeedReturnAsk}, 1},
        {"return with the reason cancelled", nullptr, "215", A::Return, {6}, {kTaeedReturnAsk}, 0, "900.101|3|030302|"},
    };
    for (const TaeedActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case closes the previous screen and deletes the request's rows and then the
        // request, so it starts from a single request in state 1.
        screen.reset();
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavezHa WHERE MojavezID = 900.101; DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        // The preference is deleted every time, so cases with nullptr really run without a
        // preference row.
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'MojavezKalaPrice'"));
        if (c.preference)
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefState) VALUES ('MojavezKalaPrice', ?, 1)"),
                                {QString::fromUtf8(c.preference)});
        addRequest({"900.101", "34001.101", "030301", 1, 1, 2});
        int row = 0;
        // Rows get keys 950.101, 951.101 and so on, in the listed order; "216,215" puts the
        // unpriced product first.
        for (const QString &goods : QString::fromLatin1(c.goods).split(u',', Qt::SkipEmptyParts))
            addRow(QByteArray::number(950 + row++).append(".101").constData(), "900.101", (goods + QStringLiteral(".101")).toLatin1().constData(), 10, 10);
        open();
        // The void button waits for the list's next display.
        EXPECT_FALSE(w().cmdEbtal->isEnabled());
        QTest::mouseClick(w().cmdFilter, Qt::LeftButton);
        showRowOf(header(), key("900.101"));
        QPushButton *button = c.action == A::Confirm ? w().cmdTaeed : c.action == A::Void ? w().cmdEbtal : w().Cmd_Ret_Tanzim_2;
        ASSERT_TRUE(button->isEnabled());
        // Return is watched on Sp_RetToTanzim and confirm and void on _sp_Change_Vaziyat_Mojavez;
        // the number differs per action as passed.
        RequestProcedureSpy spy(c.action == A::Return ? "Sp_RetToTanzim" : "_sp_Change_Vaziyat_Mojavez",
                                c.action == A::Void ? 6 : c.action == A::Return ? 4 : 5);
        // No input answers are scripted, so the reason prompt is cancelled. The void and return
        // cases show the workflow still runs with an empty reason, as the trailing empty field in
        // the void call shows.
        os::ScriptedInputBoxes inputs;
        boxes.clear();
        for (int a : c.answers)
            boxes.answer(a);
        click(button);
        expectStageBoxes(c.boxes);
        if (c.call) {
            ASSERT_EQ(spy.calls.size(), 1);
            EXPECT_EQ(spy.calls[0].join(u'|'), QString::fromUtf8(c.call));
        } else {
            EXPECT_TRUE(spy.calls.isEmpty());
        }
        // The reason prompt appears only for void or return once the workflow is reached; confirm
        // never asks for one.
        const bool asked = c.call && c.action != A::Confirm;
        ASSERT_EQ(inputs.asked().size(), asked ? 1 : 0);
        if (asked) {
            const os::InputRequest &r = inputs.asked()[0];
            EXPECT_EQ(r.prompt, c.action == A::Void ? QStringLiteral("لطفاً دلايل ابطال اين درخواست را وارد نماييد")
                                                    : QStringLiteral("لطفاً دلايل برگشت درخواست به مرحله تنظيم  را وارد نماييد"));
            EXPECT_EQ(r.title, c.action == A::Void ? QStringLiteral("ابطال درخواست") : QStringLiteral("برگشت درخواست به مرحله تنظيم"));
            EXPECT_EQ(scalar(QStringLiteral("SELECT DalilEbtal FROM tMojavez WHERE MojavezSN = 900.101")).toString(), QString());
        }
        EXPECT_EQ(storedState("900.101"), c.stateAfter);
        // The three buttons stay enabled only while the request remains in state 1.
        for (QPushButton *b : {w().cmdTaeed, w().cmdEbtal, w().Cmd_Ret_Tanzim_2})
            EXPECT_EQ(b->isEnabled(), c.stateAfter == 1) << b->objectName().toStdString();
        // Return sets state 0, which the list excludes, so re-filtering empties it.
        if (c.stateAfter == 0) {
            // A returned request leaves the list at the next choice.
            QTest::mouseClick(w().cmdFilter, Qt::LeftButton);
            EXPECT_TRUE(listed().isEmpty());
        }
    }
}

// An edited row's requested count is also its approved count; the print marks a request not
// approved.
TEST_F(RequestConfirmation, AnEditedCountIsCopiedAndThePrintMarksTheRequest)
{
    addRequest({"900.101", "34001.101", "030301", 1, 1, 2});
    addRow("950.101", "900.101", "215.101", 10, 10);
    open();
    showRowOf(header(), key("900.101"));
    showRowOf(rows(), key("950.101"));
    press(rows(), datalib::CmdEdit);
    ASSERT_EQ(rows().State(), 2);
    // Only Tedad is typed, yet the saved row must show 8 in both Tedad and TedadTasvib.
    typeCell(rows(), QStringLiteral("Tedad"), QStringLiteral("8"));
    press(rows(), datalib::CmdSave);
    EXPECT_EQ(count(QStringLiteral("tMojavezHa"), QStringLiteral("MojavezHaSN = 950.101 AND Tedad = 8 AND TedadTasvib = 8")), 1);
    // Print from the rows opens the request report, which must carry one lblAdamTasvib item, and
    // no permit report. closePermitPrints closes what was opened.
    press(rows(), datalib::CmdPrint);
    permits::Rpt_mojavezDarkhast *r = permits::openRequestPrint();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(reportman::test::itemsNamed(r->pages(), QStringLiteral("lblAdamTasvib")).size(), 1);
    EXPECT_EQ(permits::openPermitPrint(), nullptr);
    permits::closePermitPrints();
}

// The texts the request confirmation sends, with the confirmer's values.
TEST_F(RequestConfirmation, TheScreensTextsTranslateAndRunOnTheSchema)
{
    // Without the corpus this test is skipped rather than failed.
    VEMAK_SKIP_WITHOUT_CORPUS();
    addRequest({"900.101", "34001.101", "030301", 1, 1, 2});
    addRequest({"901.101", "34001.101", "030301", 2, 1, 2});
    // The six entries are the screen's recorded queries and filters. Each must translate without
    // throwing and must run on the schema once its placeholders get this test's values.
    const std::vector<CorpusEntry> entries = corpusEntriesOf({QStringLiteral("Frm_ORRequests_Taeed")});
    ASSERT_EQ(entries.size(), 6u);
    for (const CorpusEntry &e : entries) {
        SCOPED_TRACE(corpusPlace(e));
        EXPECT_NO_THROW(translateEntry(e));
        QString text = e.text;
        const std::pair<const char *, const char *> values[] = {
            {"{user code}", "3"}, {"{from date}", "030223"}, {"{today}", "030302"}, {"{department}", "34001.101"}};
        for (const auto &[placeholder, value] : values)
            text.replace(QString::fromLatin1(placeholder), QString::fromLatin1(value));
        QStringList keys;
        // A where entry is appended to a select over tMojavez. An entry testing Vaziat = 1 matches
        // only 900.101, because 901.101 is in state 2.
        if (e.kind == u"where") {
            for (datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT MojavezSN FROM tMojavez WHERE ") + text); !rs.eof(); rs.moveNext())
                keys << dbvalue::toText(rs.value(0));
            EXPECT_EQ(ours(keys), e.text.contains(u"Vaziat = 1") ? QStringList{"900.101"} : (QStringList{"900.101", "901.101"}));
        } else {
            for (datalib::Recordset rs = warehouse().Execute(text); !rs.eof(); rs.moveNext())
                keys << dbvalue::toText(rs.value(0));
            // A 1<>1 query returns nothing, and the Vw_aVemakOR query returns the product
            // warehouse 5.101. Each of the rest must return exactly one row.
            if (e.text.contains(u"1<>1")) {
                EXPECT_TRUE(keys.isEmpty());
            } else if (e.text.contains(u"Vw_aVemakOR")) {
                EXPECT_EQ(keys, QStringList{"5.101"});
            } else {
                EXPECT_EQ(keys.size(), 1);
            }
        }
    }
}

}  // namespace
