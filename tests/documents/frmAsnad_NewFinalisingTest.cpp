// What the document screen allows for the record it shows, the header's checks before a
// store, the server's date check, finalising with its follow-ups and sending to finance,
// driven as a user drives them on the demo folder. Rows the tests add use keys from 900.101.

#include "DocumentScreenFixture.h"

#include "documents/HeaderDisplay.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "support/ProcedureSpy.h"

#include <QCheckBox>
#include <QLabel>

using namespace vemak;
using namespace vemak::test;
using documents::DisplayInput;
using documents::DisplayRules;
using documents::frmAsnad_New;
using documents::kIssues;
using documents::kReceipts;

namespace {

// The caption cmdChangeVaziat carries while it would finalise. The display rule gives it for state
// "1" and kTemporary for "4", for the reserved "2" and for an unfetched new record, so comparing
// the button's text tells which way a click will switch.
const QString kFinalise = QStringLiteral("نهايي كردن");
const QString kTemporary = QStringLiteral("موقت كردن");
// The first box a click on cmdChangeVaziat shows for a temporary document that has rows;
// kSendQuestion plays the same part for cmdErsal.
const QString kFinaliseQuestion = QStringLiteral("آيا سند نهايي و ارسال به مالي گردد ؟");
const QString kSendQuestion = QStringLiteral("آيا سند در اختيار مالي قرار گيرد ؟");
// The message validate files under "Date" when the date lies after the server's today;
// kNoServerDate is filed instead when the clock gives a null QDateTime.
const QString kDateAfterToday = QStringLiteral("تاريخ وارده بزرگتر از تاريخ روز است");
const QString kNoServerDate = QStringLiteral("خطا در تهيه تاريخ سيستم");

// Adds to the shared fixture what the finalising tests need: reading one aSanad column back,
// flipping Preferences and site switches, and clicking a button with a canned answer to its
// question box.
class frmAsnad_NewFinalising : public DocumentScreenTest {
protected:
    // The column name is spliced into the SQL text and only the key is bound, so callers pass
    // literal column names only. The tests expect an unsent VaziyateMali to read back as empty
    // text.
    QString column(const QVariant &sanad, const char *name)
    {
        return dbvalue::toText(scalar(QStringLiteral("SELECT %1 FROM aSanad WHERE SanadSN = ?").arg(QLatin1String(name)), {sanad}));
    }
    // Converts the first value of a query to qint64; the tests use it for COUNT(*) queries before
    // and after an action to prove that nothing was stored.
    qint64 count(const QString &sql, const QVariantList &params = {}) { return scalar(sql, params).toLongLong(); }
    // The tests pass (0, 1) to turn a switch off and (1, 1) to turn it on. The follow-up test
    // resets every switch at the start of each case, so that one case's switch cannot reach the
    // next.
    void setPreference(const char *name, int int1, int state)
    {
        warehouse().Execute(QStringLiteral("UPDATE Preferences SET PrefInt1Value = ?, PrefState = ? WHERE PreferenceKey = ?"),
                            {int1, state, QLatin1String(name)});
    }
    // The raw-material receipts' site switch, for this site or another.
    void setSiteSwitch(bool here)
    {
        // "999" is any value that differs from this session's normalized gIdentifier, so the same
        // Reserve2 row can be pointed at this site or away from it.
        const QString site = here ? core::session().gIdentifier.normalized().toString() : QStringLiteral("999");
        warehouse().Execute(QStringLiteral("UPDATE tblsetting SET Reserve2 = ? WHERE PreferenceKey = 'SP_ResidMavad_Payekar'"),
                            {site});
    }
    // The user clicks a button and answers its question.
    void clickAnswering(QPushButton *button, int answer)
    {
        // Clearing first leaves boxes.shown() holding only this click's boxes, which the tests
        // index as [0] for the question and [1] for whatever follows it.
        boxes.clear();
        // The queued answer is what the question box returns; a click that shows no box leaves the
        // answer unused.
        boxes.answer(answer);
        // A disabled QPushButton ignores the mouse click, so without this the test would only
        // check the display rule and never reach the click handler's own refusals.
        button->setEnabled(true);  // the guards inside the click are the ones under test
        QTest::mouseClick(button, Qt::LeftButton);
        // Lets the click's queued work and its boxes finish before the caller reads the database
        // or the buttons.
        QApplication::processEvents();
    }
};

// ------------------------------------------------------------------ the display rule

TEST(HeaderDisplayRule, EachRecordGetsTheCommandsItsStateAndTheRightsAllow)
{
    // One row of the pure display rule's table: a named input, the caption expected on the change
    // button and ten on/off flags in the order the comment below gives.
    struct Case {
        const char *name;
        DisplayInput in;
        QString caption;
        // header Edit, Delete; rows New, Edit, Delete, Print; Darj, Ersal, ChangeVaziat; goods locked
        std::array<int, 10> expected;
    };
    // Builds a record with a key and type 1. Every case sets the four masks; per the case names,
    // 15 is the full right and 8 is view alone.
    const auto in = [](const char *vaziyat, const char *mali, bool fetched, int header, int rows, int print, int change) {
        DisplayInput d;
        d.vaziyat = QLatin1String(vaziyat);
        d.vaziyateMali = QLatin1String(mali);
        d.fetched = fetched;
        // The comma operator sets the four masks in one statement.
        d.headerMask = header, d.rowsMask = rows, d.printMask = print, d.changeMask = change;
        d.hasKey = true;
        d.type = 1;
        return d;
    };
    // Copies a base input and applies one lambda, so each case spells out only the one or two
    // fields it changes.
    const auto with = [](DisplayInput d, auto change) {
        change(d);
        return d;
    };
    // Worked case "temporary, every right": state "1", not sent, masks 15 except print 8. Header
    // edit and delete, rows new, edit and delete, and the change button are on, the caption is
    // kFinalise and row print is off. The same input at state "4" flips all of that and turns on
    // print and send. A print mask of 15 turns row print off again.
    const Case cases[] = {
        {"temporary, every right", in("1", "", true, 15, 15, 8, 15), kFinalise, {1, 1, 1, 1, 1, 0, 0, 0, 1, 0}},
        {"final unsent, print view alone", in("4", "", true, 15, 15, 8, 15), kTemporary, {0, 0, 0, 0, 0, 1, 0, 1, 0, 0}},
        {"final unsent, print 15", in("4", "", true, 15, 15, 15, 15), kTemporary, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"sent", in("4", "1", true, 15, 15, 8, 15), kTemporary, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"sent while temporary", in("1", "1", true, 15, 15, 8, 15), kFinalise, {0, 1, 1, 1, 1, 0, 0, 0, 0, 0}},
        {"header view alone", in("1", "", true, 8, 8, 8, 15), kFinalise, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"finalise mask below 15", in("1", "", true, 15, 15, 8, 7), kFinalise, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0}},
        {"reserved state", in("2", "", true, 15, 15, 8, 15), kTemporary, {1, 1, 1, 1, 1, 0, 0, 0, 1, 0}},
        {"not fetched (new)", in("", "", false, 15, 15, 8, 15), kTemporary, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0}},
        {"correction rows delete only", in("1", "", true, 15, 4, 8, 15), kFinalise, {1, 1, 0, 0, 1, 0, 0, 0, 1, 0}},
        {"correction rows view only", in("1", "", true, 7, 8, 8, 15), kFinalise, {1, 1, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"from a notice", with(in("1", "", true, 15, 15, 8, 15), [](DisplayInput &d) { d.fromNotice = true; }), kFinalise,
         {1, 1, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"final from a notice", with(in("4", "", true, 15, 15, 8, 15), [](DisplayInput &d) { d.fromNotice = true; }),
         kTemporary, {0, 0, 0, 0, 0, 1, 0, 1, 0, 0}},
        {"a request of type 10", with(in("1", "", true, 15, 15, 8, 15), [](DisplayInput &d) {
             // A request of type 10 changes nothing on the live screen, unlike the same input on
             // the older screen below.
             d.drawsOnRequestOrPermit = true;
             d.type = 10;
         }),
         kFinalise, {1, 1, 1, 1, 1, 0, 0, 0, 1, 0}},
        {"a request of type 109", with(in("1", "", true, 15, 15, 8, 15), [](DisplayInput &d) {
             // Type 109 drawing on a request also keeps rows New and Delete open.
             d.drawsOnRequestOrPermit = true;
             d.type = 109;
         }),
         kFinalise, {1, 1, 1, 1, 1, 0, 0, 0, 1, 0}},
        {"a permit of type 116", with(in("1", "", true, 15, 15, 8, 15), [](DisplayInput &d) {
             // Only type 116 among the live-screen cases closes rows New and sets goods locked.
             d.drawsOnRequestOrPermit = true;
             d.type = 116;
         }),
         kFinalise, {1, 1, 0, 1, 1, 0, 0, 0, 1, 1}},
        {"insert on a reference", with(in("1", "", true, 15, 15, 8, 15), [](DisplayInput &d) { d.hasReferenceOrNotice = true; }),
         kFinalise, {1, 1, 1, 1, 1, 0, 1, 0, 1, 0}},
        {"insert without a key", with(in("1", "", true, 15, 15, 8, 15), [](DisplayInput &d) {
             // Without a key the insert command (darj) stays off even though there is a reference
             // or notice.
             d.hasReferenceOrNotice = true;
             d.hasKey = false;
         }),
         kFinalise, {1, 1, 1, 1, 1, 0, 0, 0, 1, 0}},
        {"no insert once sent", with(in("4", "1", true, 15, 15, 8, 15), [](DisplayInput &d) { d.hasReferenceOrNotice = true; }),
         kTemporary, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        // The older screen: a request or permit closes rows New and Delete in every type.
        {"older, a request of type 10", with(in("1", "", true, 15, 15, 8, 15), [](DisplayInput &d) {
             // On the older screen a request or permit closes rows New and Delete whatever the
             // type, while type 10 stays open on the live one.
             d.older = true;
             d.drawsOnRequestOrPermit = true;
             d.type = 10;
         }),
         kFinalise, {1, 1, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"older, nothing drawn on", with(in("1", "", true, 15, 15, 8, 15), [](DisplayInput &d) { d.older = true; }), kFinalise,
         {1, 1, 1, 1, 1, 0, 0, 0, 1, 0}},
        // Its finance-side user: final and sent by the finance state "4"; never sends or finalises.
        {"finance user, final not handed over", with(in("4", "1", true, 8, 8, 8, 15), [](DisplayInput &d) {
             // With view-alone masks and finance state "1" the finance user gets nothing; the next
             // case shows that finance state "4" turns on row print alone.
             d.older = true;
             d.financeUser = true;
         }),
         kTemporary, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"finance user, handed over", with(in("4", "4", true, 8, 8, 8, 15), [](DisplayInput &d) {
             d.older = true;
             d.financeUser = true;
         }),
         kTemporary, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"finance user, rights and a temporary document", with(in("1", "", true, 15, 15, 8, 15), [](DisplayInput &d) {
             d.older = true;
             d.financeUser = true;
         }),
         kFinalise, {1, 1, 1, 1, 1, 0, 0, 0, 1, 0}},
    };
    // Each case also checks the four flags below, which follow straight from the input rather than
    // from the table.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // headerDisplay reads only its DisplayInput, so the rule is tested here with no window or
        // database.
        const DisplayRules r = documents::headerDisplay(c.in);
        EXPECT_EQ(r.changeCaption, c.caption);
        const std::array<int, 10> got = {r.headerEdit, r.headerDelete, r.rowsNew, r.rowsEdit,     r.rowsDelete,
                                         r.rowsPrint,  r.darj,         r.ersal,   r.changeVaziat, r.goodsLocked};
        EXPECT_EQ(got, c.expected);
        // The layout is applied only for a fetched record, never for a new one.
        EXPECT_EQ(r.applyLayout, c.in.fetched);
        // Goods stay open for insert unless the screen is the older one or the document draws on a
        // request or permit.
        EXPECT_EQ(r.goodsInsertUnlocked, !c.in.older && !c.in.drawsOnRequestOrPermit);
        EXPECT_EQ(r.goodsLocks, !c.in.older);
        // Only the finance user's screen hides the change button; the other flags do not depend on
        // it.
        EXPECT_EQ(r.changeHidden, c.in.financeUser);
    }
    // Reads the number at the start of a combo text such as "12.101 - x"; text that does not start
    // with a number gives 0.0.
    EXPECT_EQ(documents::leadingNumberOf(QStringLiteral("12.101 - x")), 12.101);
    EXPECT_EQ(documents::leadingNumberOf(QStringLiteral("x12")), 0.0);
}

// Three receipts: 901.101 final and unsent, 902.101 temporary, 903.101 final and sent to finance.
// They show the same three states as the rule's table, now through a real window.
TEST_F(frmAsnad_NewFinalising, TheWindowShowsWhatEachDocumentAllows)
{
    // The sixth argument is the document's state; the follow-up test passes its "from" state
    // there.
    addDocument("901.101", 1, "030215", "1.101", "1.101", 4);
    addDocument("902.101", 1, "030216");
    addDocument("903.101", 1, "030217", "1.101", "1.101", 4);
    // Marks 903.101 as sent to finance, which leaves it only row print.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN = 903.101"));
    frmAsnad_New &w = openOn(kReceipts);
    const struct {
        const char *sanad;
        QString caption;
        bool change, ersal, edit, rowsNew, rowsPrint;
    } cases[] = {
        {"901.101", kTemporary, false, true, false, false, true},
        {"902.101", kFinalise, true, false, true, true, false},
        {"903.101", kTemporary, false, false, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sanad);
        // Moving the view onto a record runs the display rule for it, so the buttons read below
        // are that record's.
        showRow(*w.DV_aSanad(), key(c.sanad));
        EXPECT_EQ(w.cmdChangeVaziat->text(), c.caption);
        EXPECT_EQ(w.cmdChangeVaziat->isEnabled(), c.change);
        EXPECT_EQ(w.cmdErsal->isEnabled(), c.ersal);
        EXPECT_EQ(w.DV_aSanad()->CommandEnabled(datalib::CmdEdit), c.edit);
        EXPECT_EQ(w.DV_aRadifeSanad()->CommandEnabled(datalib::CmdNew), c.rowsNew);
        EXPECT_EQ(w.DV_aRadifeSanad()->CommandEnabled(datalib::CmdPrint), c.rowsPrint);
    }
    // A print right beyond view alone prints nothing from the rows.
    setGroupRight("1.101", QStringLiteral("PrintResid"), true, false, false);
    // Grants both groups a print right beyond view alone.
    setGroupRight("3.101", QStringLiteral("PrintResid"), true, false, false);
    // Moving away and back makes the view show 901.101 again under the changed right; per the
    // rule's table, print 15 on a final unsent document turns row print off.
    showRow(*w.DV_aSanad(), key("902.101"));
    showRow(*w.DV_aSanad(), key("901.101"));
    EXPECT_FALSE(w.DV_aRadifeSanad()->CommandEnabled(datalib::CmdPrint));
}

// The reference combo takes every document of this warehouse (temporary, final, other types),
// while the replacement combo takes only the final one. 904.101 belongs to another warehouse and
// appears in neither.
TEST_F(frmAsnad_NewFinalising, ACorrectionWindowShowsEveryDocumentAsReferenceAndTheFinalOnesAsReplacement)
{
    addDocument("901.101", 101, "030215", "1.101", "1.101", 4);
    addDocument("902.101", 101, "030216");
    addDocument("903.101", 81, "030217");
    addDocument("904.101", 101, "030217", "1.101", "5.101", 4);  // another warehouse's
    frmAsnad_New &w = openOn(documents::kIssueCorrections);
    // Showing a record fills both combos for the correction window.
    showRow(*w.DV_aSanad(), key("903.101"));
    // Collects each combo entry's key as text for the contains checks.
    const auto keys = [](const datalib::DataCombo *combo) {
        QStringList out;
        for (const datalib::DataCombo::Entry &e : combo->list())
            out << dbvalue::toText(e.key);
        return out;
    };
    const QStringList references = keys(w.dcbMarjaSanadID);
    const QStringList replacements = keys(w.dcbESSanadID);
    for (const char *k : {"901.101", "902.101", "903.101"})
        EXPECT_TRUE(references.contains(QLatin1String(k))) << k;
    EXPECT_TRUE(replacements.contains(QStringLiteral("901.101")));
    for (const char *k : {"902.101", "903.101"})
        EXPECT_FALSE(replacements.contains(QLatin1String(k))) << k;
    EXPECT_FALSE(references.contains(QStringLiteral("904.101")));
}

// Type 104 on a permit locks goods updates and closes rows New. Type 109 and a type 101 with
// nothing drawn stay open. A receipt on a notice closes rows New and Delete without locking
// fields. Rows Edit stays open in all four.
TEST_F(frmAsnad_NewFinalising, ARequestOrNoticeDocumentLocksItsRowsAsItsTypeSays)
{
    // The demo's permit 40.101 and request 41.101; notice 2.101.
    addDocument("901.101", 104, "030215");
    // Both 901.101 and 902.101 draw on permit 40.101; only 901.101's type 104 locks.
    addDocument("902.101", 109, "030215");
    addDocument("903.101", 101, "030215");
    addDocument("904.101", 1, "030215");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MojavezID = 40.101 WHERE SanadSN IN (901.101, 902.101)"));
    // Ties the receipt 904.101 to notice 2.101.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET BarnamehID = 2.101 WHERE SanadSN = 904.101"));
    const struct {
        const char *sanad;
        qint32 family;
        int type;
        bool locked, rowsNew, rowsDelete;
    } cases[] = {
        {"901.101", kIssues, 104, true, false, true},
        {"902.101", kIssues, 109, false, true, true},
        {"903.101", kIssues, 101, false, true, true},
        {"904.101", kReceipts, 1, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sanad);
        frmAsnad_New &w = openOn(c.family);
        // QObject::setProperty returns true only for a declared property, so this also checks that
        // TarakoneshID is one.
        ASSERT_TRUE(w.setProperty("TarakoneshID", c.type));
        showRow(*w.DV_aSanad(), key(c.sanad));
        datalib::DataViewFields &rows = w.DV_aRadifeSanad()->Fields();
        for (const char *field : {"KalaID", "MeghdareDarkhasti"}) {
            EXPECT_EQ(rows(QLatin1String(field)).LockUpdate(), c.locked) << field;
            // LockInsert is checked only where updates are open and the type is not 109.
            if (!c.locked && c.type != 109)
                EXPECT_FALSE(rows(QLatin1String(field)).LockInsert()) << field;
        }
        EXPECT_EQ(w.DV_aRadifeSanad()->CommandEnabled(datalib::CmdNew), c.rowsNew);
        EXPECT_EQ(w.DV_aRadifeSanad()->CommandEnabled(datalib::CmdDelete), c.rowsDelete);
        EXPECT_TRUE(w.DV_aRadifeSanad()->CommandEnabled(datalib::CmdEdit));
        // Closes the window so the next case's openOn starts with a fresh one.
        screens.clear();
    }
}

// The kalamasterStatus column stays in the grid for every type, hidden for 101 and shown for 116
// and 117.
TEST_F(frmAsnad_NewFinalising, TheMasterDataColumnShowsForTheSalesLinkedTypesOnly)
{
    // One document of each type: the window takes the type of the document it shows.
    addDocument("901.101", 116, "030215");
    addRow("911.101", "901.101", "1.101", "2");
    addDocument("902.101", 101, "030215");
    addRow("912.101", "902.101", "1.101", "2");
    addDocument("903.101", 117, "030215");
    addRow("913.101", "903.101", "1.101", "2");
    frmAsnad_New &w = openOn(kIssues);
    datalib::FlexGrid *grid = w.DV_aRadifeSanad()->FlexGrid();
    for (const auto &[type, sanad] : {std::pair{116, "901.101"}, std::pair{101, "902.101"}, std::pair{117, "903.101"}}) {
        SCOPED_TRACE(type);
        showRow(*w.DV_aSanad(), key(sanad));
        // Fetching the current record sets the window's TarakoneshID from the document it shows,
        // which the next assertion checks.
        w.DV_aSanad()->FetchCurRecord();
        ASSERT_EQ(w.TarakoneshID(), type);
        // A negative index would mean the column is missing, which would make the hidden check
        // meaningless.
        const int col = grid->ColIndex(QStringLiteral("kalamasterStatus"));
        ASSERT_GE(col, 0);
        EXPECT_EQ(grid->ColHidden(col), type == 101);
    }
}

// ------------------------------------------------------------------ validation

// Both document screens run the same checks; the older one reads the requirement values at
// the check and differs where its own rules say.
class DocumentHeaderChecks : public OnBothDocumentScreens<frmAsnad_NewFinalising> {};

// Runs every TEST_P of this class once per document screen, named by documentScreenName.
INSTANTIATE_TEST_SUITE_P(BothScreens, DocumentHeaderChecks, bothDocumentScreens(), documentScreenName);

// validate's result is described as "Field=message" pairs joined by "|", as the "several at once"
// case shows. Each case gives the live screen's text and the older screen's, where "=" copies the
// live one and "-" skips the case for that screen.
TEST_P(DocumentHeaderChecks, EachCheckRefusesUnderItsFieldWithItsMessage)
{
    // The message ends with "\r\n"; the cases append a label caption after it.
    const QString incomplete = QStringLiteral("اطلاعات را كامل نماييد\r\n");
    const QString badNumber = QStringLiteral("Shomareh1=شماره ارجاع را درست وارد نماييد");
    const QString receiving = QStringLiteral("EDVemakId=وماک تحويل گيرنده و نوع وماک تحويل گيرنده را مشخص نماييد");
    // An expected text the same in both screens; "-": not a case of that screen. A trailing
    // "@1" / "@E" adds the caption of lblShomareh1 / lblEDVemakID as the type's layout left it.
    const QString same = QStringLiteral("=");
    const QString skip = QStringLiteral("-");
    struct Case {
        const char *name;
        qint32 family;
        int type;
        // Passed to setRequirements in this order after the type; a requirement of 1 makes the
        // field required, and the case with 2 shows that other values do not.
        std::array<int, 5> access;  // notice, request, permit, reference, request for permit
        QList<std::pair<const char *, QVariant>> values;
        QString live;
        QString older;
    };
    // A null QVariant and an empty QString are both tried for the notice; both are refused.
    const QVariant none;
    // A sales issue's receiving warehouse and its type, which the older screen asks for.
    const auto named = [](QList<std::pair<const char *, QVariant>> values) {
        values.prepend({"EDNoeVemakID", key("1.101")});
        values.prepend({"EDVemakID", key("5.101")});
        return values;
    };
    // The receipts' window of 1403 alone, so that a date of 1404 is outside it.
    warehouse().Execute(QStringLiteral("UPDATE aVemakTarakonesh SET MaxDate = '031229' WHERE TarakoneshId = 1"));
    // The outside-number cases accept only digits with a non-zero value: "120", "12" and empty
    // pass, while "12.5", "12.0", "000", "0" and "12a" fail with badNumber.
    const Case cases[] = {
        {"a valid receipt", kReceipts, 1, {0, 0, 0, 0, 0}, {}, {}, same},
        {"1 the server's date check", kReceipts, 1, {0, 0, 0, 0, 0}, {{"Date", QStringLiteral("021201")}},
         QStringLiteral("Date=تاريخ مورد نظر خارج از دوره فعال وماک مي باشد"), same},
        {"a permit for a request", kIssues, 104, {0, 0, 0, 0, 1}, {}, QStringLiteral("Mojavez=شماره مجوز را وارد نماييد"), same},
        {"a notice left unchosen (null)", kReceipts, 1, {1, 0, 0, 0, 0}, {{"BarnamehID", none}},
         QStringLiteral("BarnamehID=اطلاعيه ورود را وارد نماييد"), same},
        {"a notice emptied", kReceipts, 1, {1, 0, 0, 0, 0}, {{"BarnamehID", QString()}},
         QStringLiteral("BarnamehID=اطلاعيه ورود را وارد نماييد"), same},
        {"a notice chosen", kReceipts, 1, {1, 0, 0, 0, 0}, {{"BarnamehID", key("2.101")}}, {}, same},
        {"a requirement other than 1", kReceipts, 1, {2, 0, 0, 0, 0}, {}, {}, same},
        {"a request", kIssues, 101, {0, 1, 0, 0, 0}, {}, QStringLiteral("Darkhast=شماره درخواست را وارد نماييد"), same},
        {"a permit", kIssues, 101, {0, 0, 1, 0, 0}, {}, QStringLiteral("Mojavez=شماره مجوز را وارد نماييد"), same},
        {"a reference", kReceipts, 1, {0, 0, 0, 1, 0}, {}, QStringLiteral("MarjaSanadID=شماره سند مرجع را وارد نماييد"), same},
        {"a sales issue's receiver", kIssues, 116, {0, 0, 0, 0, 0}, {{"TarafeSanadID", none}},
         QStringLiteral("TarafeSanadID=تحويل گيرنده را مشخص نماييد"), receiving},
        {"a sales issue's receiving warehouse type", kIssues, 116, {0, 0, 0, 0, 0}, {{"EDVemakID", key("5.101")}}, skip,
         receiving},
        {"a sales issue's receiving warehouse", kIssues, 116, {0, 0, 0, 0, 0}, {{"EDNoeVemakID", key("1.101")}}, skip,
         receiving},
        {"a sales issue named by its warehouse", kIssues, 116, {0, 0, 0, 0, 0}, named({{"TarafeSanadID", none}}), skip, {}},
        {"an outside number with a point", kIssues, 116, {0, 0, 0, 0, 0}, named({{"Shomareh1", QStringLiteral("12.5")}}),
         badNumber, same},
        {"an outside number 12.0", kIssues, 117, {0, 0, 0, 0, 0}, {{"Shomareh1", QStringLiteral("12.0")}}, badNumber, same},
        {"an outside number of zero", kIssues, 117, {0, 0, 0, 0, 0}, {{"Shomareh1", QStringLiteral("000")}}, badNumber, same},
        {"an outside number 0", kIssues, 117, {0, 0, 0, 0, 0}, {{"Shomareh1", QStringLiteral("0")}}, badNumber, same},
        {"an outside number with letters", kIssues, 116, {0, 0, 0, 0, 0}, named({{"Shomareh1", QStringLiteral("12a")}}),
         badNumber, same},
        {"an outside number", kIssues, 116, {0, 0, 0, 0, 0}, named({{"Shomareh1", QStringLiteral("120")}}), {}, same},
        {"an outside number 12", kIssues, 117, {0, 0, 0, 0, 0}, {{"Shomareh1", QStringLiteral("12")}}, {}, same},
        {"no outside number", kIssues, 117, {0, 0, 0, 0, 0}, {{"Shomareh1", QString()}}, {}, same},
        {"a receipt's sender", kReceipts, 1, {0, 0, 0, 0, 0}, {{"TarafeSanadID", none}},
         QStringLiteral("TarafeSanadID=فرستنده را مشخص نماييد"), same},
        {"an issue's receiver", kIssues, 117, {0, 0, 0, 0, 0}, {{"TarafeSanadID", QString()}},
         QStringLiteral("TarafeSanadID=تحويل گيرنده را مشخص نماييد"), same},
        {"no counterparty check in type 101", kIssues, 101, {0, 0, 0, 0, 0}, {{"TarafeSanadID", none}}, {}, same},
        {"a transfer receipt's number", kReceipts, 5, {0, 0, 0, 0, 0}, {}, QStringLiteral("Shomareh1=") + incomplete + "@1", same},
        {"a transfer receipt's warehouse", kReceipts, 5, {0, 0, 0, 0, 0}, {{"Shomareh1", QStringLiteral("900001")}}, {},
         QStringLiteral("EDVemakID=") + incomplete + "@E"},
        {"a complete transfer receipt", kReceipts, 5, {0, 0, 0, 0, 0},
         {{"Shomareh1", QStringLiteral("900001")}, {"EDVemakID", key("5.101")}}, {}, same},
        {"a transfer issue's warehouse", kIssues, 105, {0, 0, 0, 0, 0}, {}, QStringLiteral("EDVemakID=") + incomplete + "@E",
         same},
        {"a type-3 receipt's number", kReceipts, 3, {0, 0, 0, 0, 0}, {}, {}, QStringLiteral("Shomareh1=") + incomplete + "@1"},
        {"several at once", kReceipts, 1, {1, 0, 0, 1, 0}, {{"TarafeSanadID", none}},
         QStringLiteral("BarnamehID=اطلاعيه ورود را وارد نماييد|MarjaSanadID=شماره سند مرجع را وارد نماييد|"
                        "TarafeSanadID=فرستنده را مشخص نماييد"),
         same},
        {"a date after today stops the number test", kReceipts, 1, {0, 0, 0, 0, 0},
         {{"Date", QStringLiteral("030303")}, {"Shomareh", QStringLiteral("5")}}, QStringLiteral("Date=") + kDateAfterToday, same},
        {"two date messages under one name: the later", kReceipts, 1, {0, 0, 0, 0, 0}, {{"Date", QStringLiteral("040101")}},
         QStringLiteral("Date=") + kDateAfterToday, same},
    };
    // Picks which column is expected and how the procedure spy is checked.
    const bool older = olderScreen();
    ProcedureSpy spy("sp_GetAccessVemak_3");
    for (const Case &c : cases) {
        // On the older screen its own text applies unless the case marks it "=", the same as the
        // live one.
        QString expected = older && c.older != same ? c.older : c.live;
        if (expected == skip)
            continue;
        SCOPED_TRACE(c.name);
        // Requirements are set before opening, since the live screen takes them when its layout
        // reads them.
        setRequirements(c.type, c.access[0], c.access[1], c.access[2], c.access[3], c.access[4]);
        frmAsnad_New &w = openOn(c.family);
        pickType(w, c.type);
        // The label texts come from the type's layout, so they are read only after pickType.
        if (expected.endsWith(QStringLiteral("@1")))
            expected = expected.chopped(2) + w.lblShomareh1->text();
        else if (expected.endsWith(QStringLiteral("@E")))
            expected = expected.chopped(2) + w.lblEDVemakID->text();
        // Leaves the spy holding only calls made by this validate.
        spy.clear();
        EXPECT_EQ(described(validate(w, c.values)), expected);
        // The older screen reads the requirement values at the check, by the record's type and
        // counterparty (Null when empty); the live one uses those its layout read.
        if (older) {
            // When the case does not touch TarafeSanadID, the fixture's counterparty 3.101 is
            // passed; a case that sets it null passes empty. For example, "a receipt's sender"
            // gives "1.101|1.101|1|".
            const bool party = std::none_of(c.values.begin(), c.values.end(), [](const auto &v) {
                return QLatin1String(v.first) == QLatin1String("TarafeSanadID");
            });
            EXPECT_EQ(spy.arguments(),
                      QStringList{QStringLiteral("1.101|1.101|%1|%2").arg(c.type).arg(party ? QStringLiteral("3.101") : QString())});
        } else {
            // The live screen calls the requirement procedure only while loading its layout, never
            // during the check.
            EXPECT_TRUE(spy.calls().isEmpty());
        }
        // Closes this case's window before the next case sets its own requirements.
        screens.clear();
    }
}

// The duplicate-number procedure receives the warehouse, the number, the type and the header's own
// key (0 for a new one), so a document is never refused for its own number.
TEST_P(DocumentHeaderChecks, ANumberIsTestedAgainstTheOtherDocumentsAndAPermitsCounterparty)
{
    setRequirements(1, 0, 0, 0, 0, 0);
    addDocument("901.101", 1, "030215");
    // Gives 901.101 the number 777 that the new header will collide with.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Shomareh = 777 WHERE SanadSN = 901.101"));
    frmAsnad_New &w = openOn(kReceipts);
    pickType(w, 1);
    // A new header, so the key passed to the procedure is 0.
    press(*w.DV_aSanad(), datalib::CmdNew);
    ProcedureSpy spy("sp_ShomarehSanadExists_1");
    EXPECT_EQ(described(validate(w, {{"Shomareh", QStringLiteral("777")}})), QStringLiteral("Shomareh=شماره سند تكراري ميباشد"));
    EXPECT_EQ(described(validate(w, {{"Shomareh", QStringLiteral("778")}})), QString());
    // A new header passes 0 for its key.
    EXPECT_EQ(spy.arguments(), (QStringList{QStringLiteral("1.101|777|1|0"), QStringLiteral("1.101|778|1|0")}));
    // A date after today: no number test.
    EXPECT_EQ(described(validate(w, {{"Shomareh", QStringLiteral("777")}, {"Date", QStringLiteral("030303")}})),
              QStringLiteral("Date=") + kDateAfterToday);
    // Leaves the new header before moving to a stored record.
    w.DV_aSanad()->DataView().engine().Abort();
    // An edited document keeps its own number.
    showRow(*w.DV_aSanad(), key("901.101"));
    press(*w.DV_aSanad(), datalib::CmdEdit);
    spy.clear();
    // The same 777 passes once the header's own key 901.101 is passed with it.
    EXPECT_EQ(described(validate(w, {{"Shomareh", QStringLiteral("777")}, {"SanadSN", key("901.101")}})), QString());
    EXPECT_EQ(spy.arguments(), QStringList{QStringLiteral("1.101|777|1|901.101")});
    // Leaves the edit, so the issues part starts from a browsing receipts window.
    w.DV_aSanad()->DataView().engine().Abort();

    // A type-104 issue's counterparty follows the chosen permit's (the demo's 40.101, of
    // counterparty 1.101), required or not.
    setRequirements(104, 0, 0, 0, 0, 0);
    // Gives the older screen's permit the same counterparty 1.101 as the live screen's 40.101, so
    // both screens reach the same outcomes.
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET TarafeSanadID = 1.101 WHERE MojavezSN = 92001.101"));
    frmAsnad_New &issues = openOn(kIssues);
    press(*issues.DV_aSanad(), datalib::CmdNew);
    datalib::DataViewFields &f = issues.DV_aSanad()->Fields();
    // Sets both the fields and the combos' bound text to the same keys, so the check sees them
    // either way.
    f(QStringLiteral("NoeVemakID")).setValue(key("1.101"));
    f(QStringLiteral("TarafeSanadID")).setValue(key("1.101"));
    issues.dcbNoeVemakID->setBoundText(key("1.101"));
    issues.dcbTarafeSanadID->setBoundText(key("1.101"));
    ASSERT_TRUE(issues.setProperty("TarakoneshID", 104));
    // With no permit chosen the counterparty passes, since the type's requirements are all off.
    EXPECT_EQ(described(validate(issues, {{"TarafeSanadID", key("1.101")}})), QString());
    issues.dcbMojavez->setVisible(true);
    // The older screen lists the type-8 permits leaving the warehouse (the demo's 92001.101,
    // given the same counterparty here).
    const char *permit = olderScreen() ? "92001.101" : "40.101";
    // Focus and processed events come before choosing the permit; the assertion then checks that
    // the key was found in the combo's list.
    issues.dcbMojavez->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    f(QStringLiteral("Mojavez")).setValue(key(permit));
    ASSERT_TRUE(issues.dcbMojavez->MatchedWithList());
    EXPECT_EQ(described(validate(issues, {{"Mojavez", key(permit)}, {"TarafeSanadID", key("1.101")}})), QString());
    // A counterparty other than the permit's 1.101 is refused under Mojavez, not under
    // TarafeSanadID.
    issues.dcbTarafeSanadID->setBoundText(key("3.101"));
    EXPECT_EQ(described(validate(issues, {{"Mojavez", key(permit)}, {"TarafeSanadID", key("3.101")}})),
              QStringLiteral("Mojavez=طرف حساب بايد طبق مجوز انتخاب گردد"));
    // Abandons the new issue header.
    issues.DV_aSanad()->DataView().engine().Abort();
}

// Each case sets the clock and validates a date: "991230" passes on its own day and fails the day
// before. "000101" fails in 1399 though it sorts before "991230" as text, so the comparison is by
// date and not by text. A null clock gives kNoServerDate.
TEST_P(DocumentHeaderChecks, TodayIsTheServersDayReadAtTheCheck)
{
    const struct {
        const char *name;
        QDateTime now;
        const char *date;
        QString expected;
    } cases[] = {
        {"1399: today", QDateTime(QDate(2021, 3, 20), QTime(9, 0)), "991230", {}},
        {"1399: tomorrow", QDateTime(QDate(2021, 3, 19), QTime(9, 0)), "991230", kDateAfterToday},
        {"1400: a 1399 date", QDateTime(QDate(2021, 3, 21), QTime(9, 0)), "991230", {}},
        {"1399: the next year's first day", QDateTime(QDate(2021, 3, 20), QTime(9, 0)), "000101", kDateAfterToday},
        {"1400: today", QDateTime(QDate(2021, 3, 21), QTime(9, 0)), "000101", {}},
        {"1405: today", QDateTime(QDate(2026, 12, 14), QTime(9, 0)), "050923", {}},
        {"1405: tomorrow", QDateTime(QDate(2026, 12, 14), QTime(9, 0)), "050924", kDateAfterToday},
        {"1405: next year", QDateTime(QDate(2026, 12, 14), QTime(9, 0)), "060101", kDateAfterToday},
        {"no server date", QDateTime(), "030301", kNoServerDate},
    };
    // Windows and period open for every year here; the deadline is the other check's.
    warehouse().Execute(QStringLiteral("UPDATE aVemakTarakonesh SET MinDate = NULL, MaxDate = NULL, MohlatVorood = NULL"));
    // With no period row and open windows, only the today check can refuse a date here.
    warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DorehVemak'"));
    setRequirements(1, 0, 0, 0, 0, 0);
    frmAsnad_New &w = openOn(kReceipts);
    pickType(w, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The check reads the server's time from this clock each time it runs.
        clock.set(c.now);
        boxes.clear();
        const datalib::ErrorList errors = validate(w, {{"Date", QString::fromLatin1(c.date)}});
        // An empty expectation means that validate returned no errors at all.
        EXPECT_EQ(described(errors), c.expected.isEmpty() ? QString() : QStringLiteral("Date=") + c.expected);
    }
    // A window opened before midnight takes the new day's documents after it.
    clock.set(QDateTime(QDate(2024, 5, 22), QTime(23, 59)));
    frmAsnad_New &evening = openOn(kReceipts);
    pickType(evening, 1);
    EXPECT_EQ(described(validate(evening, {{"Date", QStringLiteral("030303")}})), QStringLiteral("Date=") + kDateAfterToday);
    clock.set(QDateTime(QDate(2024, 5, 23), QTime(0, 1)));
    EXPECT_EQ(described(validate(evening, {{"Date", QStringLiteral("030303")}})), QString());
}

// A new receipt with a type but no sender fails the sender check when saved.
TEST_F(frmAsnad_NewFinalising, ASaveThatFailsACheckShowsItAndStoresNothing)
{
    setRequirements(1, 0, 0, 0, 0, 0);
    frmAsnad_New &w = openOn(kReceipts);
    press(*w.DV_aSanad(), datalib::CmdNew);
    w.DV_aSanad()->Fields()(QStringLiteral("NoeVemakID")).setValue(key("1.101"));
    w.dcbNoeVemakID->setBoundText(key("1.101"));
    pickType(w, 1);
    // The type is set in the field as well as through pickType, so that the save checks type 1's
    // rules.
    w.DV_aSanad()->Fields()(QStringLiteral("TarakoneshID")).setValue(1);
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM aSanad"));
    boxes.clear();
    // The save runs the checks and shows their messages in a box instead of storing.
    press(*w.DV_aSanad(), datalib::CmdSave);
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("فرستنده را مشخص نماييد"))) << boxes.texts().join(u'|').toStdString();
    // The view stays in state 1, the one CmdNew gave it, so the user can correct the header; the
    // row count is unchanged.
    EXPECT_EQ(w.DV_aSanad()->State(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanad")), before);
    // Abandons the refused header.
    w.DV_aSanad()->DataView().engine().Abort();
}

// ------------------------------------------------------------------ the server's date check

TEST_F(frmAsnad_NewFinalising, TheServerRefusesDatesOutsideThePeriodTheWindowAndTheDeadline)
{
    // For type 1 in this warehouse: a window of 1403 and a deadline of 15 days. Per the cases,
    // 030218 is the last accepted day and 030217 is refused unless the replacement flag is 1.
    warehouse().Execute(QStringLiteral("UPDATE aVemakTarakonesh SET MinDate = '030101', MaxDate = '031229', MohlatVorood = 15 "
                                       "WHERE TarakoneshId = 1 AND VemakID = 1.101 AND NoeVemakID = 1.101"));
    // The message the procedure gives for a date outside the period row's range.
    const QString period = QStringLiteral("تاريخ مورد نظر خارج از دوره فعال وماک مي باشد");
    const struct {
        const char *name;
        const char *date;
        int type;
        int replacement;
        const char *doreh;  // nullptr: no period row
        QString expected;
    } cases[] = {
        {"inside everything", "030301", 1, 0, "030101", {}},
        {"before the period", "021229", 1, 0, "030101", period},
        {"no period row, before the window", "021229", 1, 0, nullptr, QStringLiteral("تاريخ مورد نظر خارج از محدوده مجاز اين تراكنش در وماک مي باشد")},
        {"after the window", "040101", 1, 0, "030101", QStringLiteral("تاريخ مورد نظر خارج از محدوده مجاز اين تراكنش در وماک مي باشد")},
        {"a period of 1399 read as a day", "030301", 1, 0, "991201", {}},
        {"no window for the type", "030301", 7, 0, "030101", QStringLiteral("اين تراكنش در اين وماک و نوع وماک باز نيست")},
        {"the deadline's last day", "030218", 1, 0, "030101", {}},
        {"past the deadline", "030217", 1, 0, "030101", QStringLiteral("مهلت ورود سند با اين تاريخ گذشته است")},
        {"past the deadline, replacing", "030217", 1, 1, "030101", {}},
        {"no date", "", 1, 0, "030101", QStringLiteral("تاريخ سند را درست وارد نماييد")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no period row and adds one only if it names one.
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DorehVemak'"));
        if (c.doreh)
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefState) VALUES "
                                               "('DorehVemak', ?, 1)"),
                                {QLatin1String(c.doreh)});
        // Removes any type-7 window, so the "no window for the type" case holds.
        warehouse().Execute(QStringLiteral("DELETE FROM aVemakTarakonesh WHERE TarakoneshId = 7"));
        // Starts from a marker, so an expected empty message proves the procedure wrote the out
        // argument.
        QString message = QStringLiteral("<none>");
        // Arguments in order: the date, the warehouse, its type, the transaction type, the
        // replacement flag and the out message.
        warehouse().CallSP(QStringLiteral("sp_CheckDate_1"),
                           {datalib::SpArg::in(QString::fromLatin1(c.date)), datalib::SpArg::in(key("1.101")),
                            datalib::SpArg::in(key("1.101")), datalib::SpArg::in(c.type), datalib::SpArg::in(c.replacement),
                            datalib::SpArg::out(message)});
        EXPECT_EQ(message, c.expected);
    }
}

// ------------------------------------------------------------------ finalising and sending

TEST_P(DocumentHeaderChecks, FinalisingAsksChangesTheStateAndReadsTheDocumentAgain)
{
    // 902.101 has no rows and 903.101 has a row of zero, which the server refuses when finalising.
    addDocument("901.101", 1, "030301");
    addRow("911.101", "901.101", "1.101", "2");
    addDocument("902.101", 1, "030301");  // no rows
    addDocument("903.101", 1, "030301");
    addRow("913.101", "903.101", "1.101", "0");  // the server refuses a row of 0
    frmAsnad_New &w = openOn(kReceipts);
    // The question box's title includes the session's warehouse name.
    const QString title = QStringLiteral("ارسال اطلاعات از ") + core::session().gVemakName;

    // No rows: nothing, without a word.
    showRow(*w.DV_aSanad(), key("902.101"));
    // A document with no rows shows no box at all and stays in state "1".
    clickAnswering(w.cmdChangeVaziat, os::MbResultYes);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(column(key("902.101"), "Vaziyat"), QStringLiteral("1"));

    // No answered: nothing.
    showRow(*w.DV_aSanad(), key("901.101"));
    // Answering No shows only the question, with its title and flags, and leaves the state alone.
    clickAnswering(w.cmdChangeVaziat, os::MbResultNo);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, kFinaliseQuestion);
    EXPECT_EQ(boxes.shown()[0].title, title);
    EXPECT_EQ(boxes.shown()[0].flags, 1048868);
    EXPECT_EQ(column(key("901.101"), "Vaziyat"), QStringLiteral("1"));

    // Yes: final, and the window shows it.
    clickAnswering(w.cmdChangeVaziat, os::MbResultYes);
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(column(key("901.101"), "Vaziyat"), QStringLiteral("4"));
    EXPECT_EQ(w.cmdChangeVaziat->text(), kTemporary);
    EXPECT_TRUE(w.cmdErsal->isEnabled());

    // A refusal is the server's message; the state came back 1: the exclamation icon.
    showRow(*w.DV_aSanad(), key("903.101"));
    // The server refuses the zero row, so its message follows the question as a second box.
    clickAnswering(w.cmdChangeVaziat, os::MbResultYes);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("بايد بيشتر از صفر باشد")));
    EXPECT_EQ(boxes.shown()[1].flags, 524288 | 48);
    EXPECT_EQ(column(key("903.101"), "Vaziyat"), QStringLiteral("1"));

    // A message with any other state (the document gone meanwhile): the stop icon.
    showRow(*w.DV_aSanad(), key("901.101"));
    // The window shows 901.101 as temporary while another connection deletes it, so the finalising
    // call finds no document.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 1 WHERE SanadSN = 901.101"));
    w.DV_aSanad()->FetchCurRecord();
    open("Vemak")->Execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = 901.101"));
    clickAnswering(w.cmdChangeVaziat, os::MbResultYes);
    ASSERT_GE(boxes.shown().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("سند مورد نظر پيدا نشد"));
    EXPECT_EQ(boxes.shown()[1].flags, 524288 | 16);
    // Puts 901.101 back as a final document with a row for the later steps and refreshes the view
    // to see it.
    addDocument("901.101", 1, "030301", "1.101", "1.101", 4);
    addRow("911.101", "901.101", "1.101", "2");
    w.DV_aSanad()->Refresh(false, false);

    // A reserved document is made temporary, without a word.
    showRow(*w.DV_aSanad(), key("903.101"));
    // Reserved state 3 shows kTemporary. Clicking makes it "1" with only one box shown, and the
    // caption returns to kFinalise.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 3 WHERE SanadSN = 903.101"));
    w.DV_aSanad()->FetchCurRecord();
    ASSERT_EQ(w.cmdChangeVaziat->text(), kTemporary);
    clickAnswering(w.cmdChangeVaziat, os::MbResultYes);
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(column(key("903.101"), "Vaziyat"), QStringLiteral("1"));
    EXPECT_EQ(w.cmdChangeVaziat->text(), kFinalise);

    // Sent to finance: neither button acts.
    showRow(*w.DV_aSanad(), key("901.101"));
    // Once the document is sent to finance, neither button shows any box, even though
    // clickAnswering enables them.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN = 901.101"));
    w.DV_aSanad()->FetchCurRecord();
    for (QPushButton *b : {w.cmdChangeVaziat, w.cmdErsal}) {
        clickAnswering(b, os::MbResultYes);
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

// Sending asks first. It does nothing while the header is being edited, and otherwise marks
// VaziyateMali "1", adds one aSanadeMali row and disables cmdErsal.
TEST_P(DocumentHeaderChecks, SendingHandsAFinalDocumentToFinanceOnlyWhileBrowsing)
{
    addDocument("901.101", 1, "030301", "1.101", "1.101", 4);
    addRow("911.101", "901.101", "1.101", "2");
    frmAsnad_New &w = openOn(kReceipts);
    showRow(*w.DV_aSanad(), key("901.101"));

    // No leaves VaziyateMali empty.
    clickAnswering(w.cmdErsal, os::MbResultNo);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, kSendQuestion);
    EXPECT_EQ(boxes.shown()[0].flags, 1048868);
    EXPECT_EQ(column(key("901.101"), "VaziyateMali"), QString());

    // While the header is edited (the view lets an edit of a temporary one begin), nothing.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 1 WHERE SanadSN = 901.101"));
    w.DV_aSanad()->FetchCurRecord();
    press(*w.DV_aSanad(), datalib::CmdEdit);
    // State 2 is the edit state; the click must show no box while it lasts.
    ASSERT_EQ(w.DV_aSanad()->State(), 2);
    clickAnswering(w.cmdErsal, os::MbResultYes);
    EXPECT_TRUE(boxes.shown().isEmpty());
    w.DV_aSanad()->DataView().engine().Abort();

    // Back to final and browsing, so the send goes through.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 901.101"));
    w.DV_aSanad()->FetchCurRecord();
    clickAnswering(w.cmdErsal, os::MbResultYes);
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(column(key("901.101"), "VaziyateMali"), QStringLiteral("1"));
    EXPECT_FALSE(w.cmdErsal->isEnabled());
    // Exactly one finance row for the document.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanadeMali WHERE SanadID = 901.101")), 1);
}

// ------------------------------------------------------------------ follow-ups

// The older screen finalises the same way and makes no follow-up document, nor closes a request.
TEST_P(DocumentHeaderChecks, TheFollowUpsOfEachTypeRunUnderTheirSwitchesAfterARealFinalising)
{
    // The work site: a warehouse standing for counterparty 3.101.
    warehouse().Execute(QStringLiteral("UPDATE aVemak SET TarafeSanadID = 3.101 WHERE VemakSN = 5.101"));
    // Two permits of type 116: 950.101 with OR_Mojavez 1 (the "on a request" cases) and 951.101
    // with 0. Each has one goods row of 5, whose Res1f marks it closed.
    warehouse().Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, FVemakID, NoeVemakID, TarakoneshID, Vaziat, OR_Mojavez) "
                                       "VALUES (950.101, 1.101, 1.101, 116, 3, 1), (951.101, 1.101, 1.101, 116, 3, 0)"));
    warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad) VALUES "
                                       "(950.101, 950.101, 1.101, 5), (951.101, 951.101, 1.101, 5)"));
    const struct {
        const char *name;
        qint32 family;
        int type;
        // "site" selects setSiteSwitch instead of a Preferences key.
        const char *switchKey;  // a Preferences switch turned on, "site" for the site switch
        const char *permit;
        int from;  // the state the document is in
        bool finalised;
        int madeType;  // 0: no automatic document
        bool closed;
    } cases[] = {
        {"1 on", kReceipts, 1, "IsCallsp_sp_AutoInsert_HavalehForoosh116", nullptr, 1, true, 116, false},
        {"1 off", kReceipts, 1, nullptr, nullptr, 1, true, 0, false},
        {"106 receipt switch", kIssues, 106, "AutoInsertResid_18", nullptr, 1, true, 18, false},
        {"106 site switch", kIssues, 106, "site", nullptr, 1, true, 18, false},
        {"106 off", kIssues, 106, nullptr, nullptr, 1, true, 0, false},
        {"116 on a request", kIssues, 116, nullptr, "950.101", 1, true, 0, true},
        {"116 on a permit", kIssues, 116, nullptr, "951.101", 1, true, 0, false},
        {"1 on, refused", kReceipts, 1, "IsCallsp_sp_AutoInsert_HavalehForoosh116", nullptr, 1, false, 0, false},
        {"116 on a request, refused", kIssues, 116, nullptr, "950.101", 1, false, 0, false},
        {"116 on a request, reserved made temporary", kIssues, 116, nullptr, "950.101", 2, false, 0, false},
    };
    // Numbers each case's document and row from 920.101 and 940.101, so keys never clash across
    // cases.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every switch is off before the case turns on its own.
        setPreference("IsCallsp_sp_AutoInsert_HavalehForoosh116", 0, 1);
        setPreference("AutoInsertResid_18", 0, 1);
        setSiteSwitch(false);
        if (c.switchKey && QLatin1String(c.switchKey) == QLatin1String("site"))
            setSiteSwitch(true);
        else if (c.switchKey)
            setPreference(c.switchKey, 1, 1);
        // Clears the closing marks left by earlier cases.
        warehouse().Execute(QStringLiteral("UPDATE tMojavezHa SET Res1f = NULL"));
        const QByteArray sanad = QByteArray::number(920 + n).append(".101");
        const QByteArray row = QByteArray::number(940 + n).append(".101");
        ++n;
        addDocument(sanad.constData(), c.type, "030301", "1.101", "1.101", c.from);
        // A row of "0" makes the server refuse, which gives the cases that stay temporary. A
        // reserved document keeps 3, since it is only made temporary.
        addRow(row.constData(), sanad.constData(), "1.101", c.finalised || c.from != 1 ? "3" : "0");
        // Counterparty 3.101, and the case's permit or null.
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET TarafeSanadID = 3.101, MojavezID = ? WHERE SanadSN = ?"),
                            {c.permit ? key(c.permit) : QVariant(), key(sanad.constData())});
        frmAsnad_New &w = openOn(c.family);
        ASSERT_TRUE(w.setProperty("TarakoneshID", c.type));
        showRow(*w.DV_aSanad(), key(sanad.constData()));
        clickAnswering(w.cmdChangeVaziat, os::MbResultYes);
        EXPECT_EQ(column(key(sanad.constData()), "Vaziyat"), c.finalised ? QStringLiteral("4") : QStringLiteral("1"));
        // A follow-up document refers back to the original through MarjaSanadID.
        const QVariant made = scalar(QStringLiteral("SELECT TarakoneshID FROM aSanad WHERE MarjaSanadID = ?"), {key(sanad.constData())});
        // The older screen never makes one.
        const int madeType = olderScreen() ? 0 : c.madeType;
        EXPECT_EQ(dbvalue::isNull(made) ? 0 : made.toInt(), madeType);
        if (madeType != 0) {
            // The follow-up must be temporary (state 1), numbered, and hold one row of the same 3
            // goods. Type 18 lands in 5.101 as incoming (column 4); type 116 stays in 1.101 as
            // outgoing (column 5).
            const ResultSet doc = warehouse().Execute(
                QStringLiteral("SELECT s.Vaziyat, s.Shomareh, s.VemakID, r.KalaID, r.MeghdareVaredeh, r.MeghdareSadereh "
                               "FROM aSanad s JOIN aRadifeSanad r ON r.SanadID = s.SanadSN WHERE s.MarjaSanadID = ?"),
                {key(sanad.constData())}).rows();
            ASSERT_EQ(doc.rowCount(), 1);
            EXPECT_EQ(doc.value(0, 0).toInt(), 1);
            EXPECT_FALSE(dbvalue::isNull(doc.value(0, 1)));
            EXPECT_EQ(dbvalue::toText(doc.value(0, 2)), c.madeType == 18 ? QStringLiteral("5.101") : QStringLiteral("1.101"));
            EXPECT_EQ(dbvalue::toDecimal(doc.value(0, c.madeType == 18 ? 4 : 5)), Decimal(3));
        }
        // Only finalising a type 116 on request 950.101 closes its permit row, and only on the
        // live screen.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa WHERE Res1f = 1")), c.closed && !olderScreen() ? 1 : 0);
        // Made temporary again by the server's hand and finalised again: never a second one.
        if (madeType != 0) {
            warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 1 WHERE SanadSN = ?"), {key(sanad.constData())});
            w.DV_aSanad()->FetchCurRecord();
            // For 106 the site switch is turned on as well before finalising again.
            if (c.type == 106)
                setSiteSwitch(true);
            clickAnswering(w.cmdChangeVaziat, os::MbResultYes);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE MarjaSanadID = ?"), {key(sanad.constData())}), 1);
        }
        // Closes the window before the next case.
        screens.clear();
    }
}

TEST_F(frmAsnad_NewFinalising, AFollowUpThatFailsLeavesTheDocumentTemporaryAndMakesNothing)
{
    // Turns on the switch that makes a type-18 receipt when a type 106 issue is finalised.
    setPreference("AutoInsertResid_18", 1, 1);
    // The work site's code is longer than a document number holds: its receipt cannot be numbered.
    warehouse().Execute(QStringLiteral("UPDATE aVemak SET TarafeSanadID = 3.101, VemakCode = 987 WHERE VemakSN = 5.101"));
    // The issue has a row of 3, so the finalising itself would pass.
    addDocument("901.101", 106, "030301");
    addRow("911.101", "901.101", "1.101", "3");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET TarafeSanadID = 3.101 WHERE SanadSN = 901.101"));
    frmAsnad_New &w = openOn(kIssues);
    ASSERT_TRUE(w.setProperty("TarakoneshID", 106));
    showRow(*w.DV_aSanad(), key("901.101"));
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM aSanad"));
    clickAnswering(w.cmdChangeVaziat, os::MbResultYes);
    // The follow-up's failure shows a critical box after the question.
    ASSERT_EQ(boxes.shown().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.shown()[1].flags & os::MbCritical, os::MbCritical);
    // The document stays temporary and no document is added, so the failed follow-up takes the
    // finalising back with it. The caption stays kFinalise.
    EXPECT_EQ(column(key("901.101"), "Vaziyat"), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanad")), before);
    EXPECT_EQ(w.cmdChangeVaziat->text(), kFinalise);
}

}  // namespace
