// The request preparation screen's transaction layouts and header commands, driven offscreen:
// which controls each transaction shows and whether the request query shows "طبق درخواست",
// the checks of Save in their order, the to-date taken from the from-date, the number of a new
// request by the site's branch code and the request's date, the goods copied from an internal
// request, and the OR flag by the rights on "Chk_OR".

#include "RequestScreenFixture.h"
#include "support/db/SecondClerk.h"

using namespace vemak;
using namespace vemak::test;
using permits::Frm_ORRequests_Tanzim;

namespace {

// Adds nothing to the base fixture. The layout tests share its open(), press() and newRequest()
// helpers.
class RequestLayout : public RequestScreenTest {};

// A transaction together with the names of the controls it must show. Every other name in the
// checked set must be hidden.
struct LayoutCase {
    int tarakonesh;
    std::vector<const char *> shown;
};

TEST_F(RequestLayout, EachTransactionShowsItsControls)
{
    const LayoutCase cases[] = {
        {1, {"TxtFdate", "TxtTdate", "lblfdate", "lbltdate", "dbcTarafeSanad", "lblTarafeSanad"}},
        {105, {"dbcTVemak", "LblTVemak"}},
        {116, {"dbcTarafeSanad", "lblTarafeSanad"}},
        {117, {"Dbc_CustomerCity", "Dbc_CustomerCode", "Dbc_CustomerName", "LblCustomerName", "lblCustomerCode", "LblCustomerCity",
               "dbcTarafeSanad", "lblTarafeSanad"}},
        {109, {"dbcTarafeSanad", "lblTarafeSanad"}},
    };
    // This is the full set of transaction controls checked in every case, whether shown or hidden.
    const char *const controls[] = {"dbcTVemak", "dbcTarafeSanad", "DcbOr", "LblTVemak", "lblTarafeSanad", "Dbc_CustomerCity",
                                    "Dbc_CustomerCode", "Dbc_CustomerName", "LblCustomerName", "lblCustomerCode", "LblCustomerCity",
                                    "LblOr", "lblfdate", "lbltdate", "TxtFdate", "TxtTdate"};
    auto &s = open();
    // New is pressed first so that the layout calls act on a header being added.
    press(header(), datalib::CmdNew);
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.tarakonesh);
        // Every case passes the same warehouse and type, so only the transaction changes the
        // layout.
        s.ShowTransactionControls(c.tarakonesh, key("5.101"), key("3.101"), c.tarakonesh, false);
        for (const char *name : controls) {
            auto *control = s.findChild<QWidget *>(QString::fromLatin1(name));
            ASSERT_NE(control, nullptr) << name;
            // Names are compared with qstrcmp because they are C strings. Comparing pointers would
            // miss equal names that come from different literals.
            const bool expected = std::find_if(c.shown.begin(), c.shown.end(),
                                               [name](const char *n) { return qstrcmp(n, name) == 0; }) != c.shown.end();
            // isHidden reflects each widget's own hide flag. isVisible would be false for every
            // control while the window itself is not shown.
            EXPECT_EQ(!control->isHidden(), expected) << name;
        }
    }
}

TEST_F(RequestLayout, TheRequestQueryShowsOrHidesTheInternalRequest)
{
    // Consumption issues of the raw materials follow internal requests (the demo's rule), sales
    // of the products do not.
    struct Case {
        const char *noeVemak;
        const char *tarakonesh;
        bool shown;
    } cases[] = {{"1.101", "104", true}, {"3.101", "116", false}};
    auto &s = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tarakonesh);
        newRequest("34001.101", "5.101", c.noeVemak, c.tarakonesh);
        // The combo, its label and HaveDarkhast all follow the request query: all shown and
        // nonzero for 104, all hidden and zero for 116.
        EXPECT_EQ(!s.dbcDarkhast->isHidden(), c.shown);
        EXPECT_EQ(!s.Lbldarkhast->isHidden(), c.shown);
        EXPECT_EQ(s.HaveDarkhast != 0, c.shown);
        // Abort ends each new request so the next case starts a fresh one.
        press(header(), datalib::CmdAbort);
    }
}

TEST_F(RequestLayout, AWarehouseOrTypeThatIsNoNumberAsksNothingAndTheLayoutStillFollows)
{
    RequestProcedureSpy query("_sp_HaveDarkhast_1");
    auto &s = open();
    press(header(), datalib::CmdNew);
    // HaveDarkhast is zeroed so the later value of 4 can only come from the one valid call.
    s.HaveDarkhast = 0;
    // The bad pairs are a null warehouse, an empty type, and a warehouse given as non-numeric
    // text.
    const QVariant bad[][2] = {{QVariant(), key("3.101")}, {key("5.101"), QString()}, {QStringLiteral("وماک"), key("3.101")}};
    for (const auto &pair : bad) {
        // For each bad pair, transaction 105's layout still applies (receiving warehouse shown,
        // counterparty hidden) without the query being called.
        s.ShowTransactionControls(105, pair[0], pair[1], 105, false);
        EXPECT_FALSE(s.dbcTVemak->isHidden());
        EXPECT_TRUE(s.dbcTarafeSanad->isHidden());
    }
    EXPECT_TRUE(query.calls.isEmpty());
    s.ShowTransactionControls(104, key("5.101"), key("1.101"), 104, false);
    ASSERT_EQ(query.calls.size(), 1);
    // Only the first three parameters are compared: warehouse, type and transaction.
    EXPECT_EQ(query.calls[0].mid(0, 3), (QStringList{QStringLiteral("5.101"), QStringLiteral("1.101"), QStringLiteral("104")}));
    EXPECT_EQ(s.HaveDarkhast, 4);
}

TEST_F(RequestLayout, LeavingTheReceivingWarehouseAsksAboutIt)
{
    // User 2 may request transaction 105 for department 34001.101 from warehouse 5.101. The
    // aAccessVemak row marks receiving warehouse 1.101 as following a request for that type and
    // transaction.
    warehouse().Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, "
                                       "TarakoneshID, DarkhastKonandeh, Disabled) VALUES (900.101, 2, 34001.101, 5.101, 3.101, 105, 1, 0)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, DarkhastForMojavez) "
                                       "VALUES (900.101, 1.101, 3.101, 105, 1)"));
    RequestProcedureSpy query("_sp_HaveDarkhast_1");
    auto &s = open();
    newRequest("34001.101", "5.101", "3.101", "105");
    EXPECT_TRUE(s.dbcDarkhast->isHidden()) << "the source warehouse follows no request";
    choose(s.dbcTVemak, "1.101");
    // Moving focus to the note leaves the receiving combo, and that is what sends the query for
    // the chosen warehouse.
    focus(s.txtTozih);
    ASSERT_FALSE(query.calls.isEmpty());
    // The last call is the one checked, because newRequest may already have queried the source
    // warehouse.
    EXPECT_EQ(query.calls.last().mid(0, 3), (QStringList{QStringLiteral("1.101"), QStringLiteral("3.101"), QStringLiteral("105")}));
    EXPECT_FALSE(s.dbcDarkhast->isHidden());
}

// ---- Save -----------------------------------------------------------------------------------

class RequestSave : public RequestScreenTest {
protected:
    // Counts every request row. The tests compare this count before and after a save.
    qint64 requests() { return count(QStringLiteral("tMojavez")); }
};

TEST_F(RequestSave, AnEmptyNewRequestGetsFourMessagesInOrderAndNothingIsReadOrStored)
{
    RequestProcedureSpy numbering("sp_GetShomarehMojavez");
    auto &s = open();
    const qint64 before = requests();
    press(header(), datalib::CmdNew);
    boxes.clear();
    // Saving an empty new request shows four boxes in a fixed order. The first three share one
    // flag value and the title "خطا", and the fourth has neither.
    save();
    ASSERT_EQ(boxes.shown().size(), 4) << boxes.texts().join(u'|').toStdString();
    const QString texts[] = {Frm_ORRequests_Tanzim::kNoVemak, Frm_ORRequests_Tanzim::kNoNoeVemak, Frm_ORRequests_Tanzim::kNoTarakonesh,
                             Frm_ORRequests_Tanzim::kNoDestination};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes.shown()[i].text, texts[i]);
        EXPECT_EQ(boxes.shown()[i].flags, i < 3 ? 1572880 : 0);
        EXPECT_EQ(boxes.shown()[i].title, i < 3 ? QStringLiteral("خطا") : QString());
    }
    EXPECT_EQ(header().State(), 1) << "the record stays in editing";
    EXPECT_EQ(requests(), before);
    // Neither the numbering procedure nor the branch code is touched, so the checks end the save
    // before anything is read.
    EXPECT_TRUE(numbering.calls.isEmpty());
    EXPECT_TRUE(s.RequestBranchCode.isEmpty());
}

TEST_F(RequestSave, ADateRangeTransactionNeedsTheFromDateAndTakesItAsTheToDate)
{
    warehouse().Execute(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, VemakID, NoeVemakID, "
                                       "TarakoneshID, DarkhastKonandeh, Disabled) VALUES (900.101, 2, 34001.101, 5.101, 3.101, 1, 1, 0)"));
    auto &s = open();
    const qint64 before = requests();
    newRequest("34001.101", "5.101", "3.101", "1");
    choose(s.dbcTarafeSanad, "8.101");
    boxes.clear();
    save();
    // The first save, without a from-date, shows only kNoFromDate and stores nothing.
    EXPECT_EQ(boxes.texts(), QStringList{Frm_ORRequests_Tanzim::kNoFromDate});
    EXPECT_EQ(requests(), before);
    // The date typed as "03/02/25" is stored as "030225" in both Fdate and Tdate, with state 0,
    // preparer 2 and the chosen department.
    retype(s.TxtFdate, QStringLiteral("03/02/25"));
    boxes.clear();
    save();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(requests(), before + 1);
    const datalib::Recordset rs = warehouse().Execute(
        QStringLiteral("SELECT Fdate, Tdate, Vaziat, TanzimKonandehID, DepID FROM tMojavez WHERE TarakoneshID = 1 AND TarafeSanadID = 8.101"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(dbvalue::toText(rs.value(0)), QStringLiteral("030225"));
    EXPECT_EQ(dbvalue::toText(rs.value(1)), QStringLiteral("030225"));
    EXPECT_EQ(rs.value(2).toInt(), 0);
    EXPECT_EQ(rs.value(3).toInt(), 2);
    EXPECT_EQ(dbvalue::toText(rs.value(4)), QStringLiteral("34001.101"));
    // After the save the header combos' conditions are emptied again.
    for (const char *field : {"FVemakID", "NoeVemakID", "TarafeSanadID", "TarakoneshID", "DepID"})
        EXPECT_TRUE(header().Fields()(QString::fromLatin1(field)).ComboWhereCondition().isEmpty()) << field;
}

TEST_F(RequestSave, NewOffersTheUnitsOfThePreparersRolesUntilAbort)
{
    open();
    press(header(), datalib::CmdNew);
    const datalib::DvField &dep = header().Fields()(QStringLiteral("DepID"));
    // While adding, the department combo is limited to the units where the logged-in user is an
    // enabled preparer. The user is bound through "?".
    EXPECT_EQ(dep.ComboWhereCondition(),
              QStringLiteral("DepID in ( SELECT DepID From tDastresiDarkhast Where UserID = ? AND DarkhastKonandeh = 1 AND Disabled = 0 )"));
    QStringList units;
    for (const datalib::ComboEntry &e : dep.comboList())
        units << dbvalue::toText(e.key);
    // The units are sorted because the test does not rely on the combo's order.
    units.sort();
    EXPECT_EQ(units, (QStringList{QStringLiteral("1.101"), QStringLiteral("34001.101")}));
    // A new request shows the counterparty and none of the other transaction controls.
    EXPECT_FALSE(w().dbcTarafeSanad->isHidden());
    EXPECT_TRUE(w().dbcTVemak->isHidden());
    EXPECT_TRUE(w().TxtFdate->isHidden());
    press(header(), datalib::CmdAbort);
    // Abort clears the condition again.
    EXPECT_TRUE(dep.ComboWhereCondition().isEmpty());
}

// A branch-code preference and the date, together with the seed the numbering procedure must get.
// A null seed means the save is refused.
struct NumberCase {
    const char *name;
    const char *today;       // yymmdd
    QVariant branchCode;     // null: no preference row
    int prefState = 1;
    const char *seed = nullptr;  // the seed passed; null: refused
};

TEST_F(RequestSave, ANewRequestIsNumberedByTheBranchCodeAndItsDate)
{
    const NumberCase cases[] = {
        {"0.807 in 1395", "951012", QStringLiteral("0.807"), 1, "151012"},
        {"0.644 in 1395", "951012", QStringLiteral("0.644"), 1, "251012"},
        {"0.111 in 1395", "951012", QStringLiteral("0.111"), 1, "451012"},
        {"0.221 in 1395", "951012", QStringLiteral("0.221"), 1, "551012"},
        {"0.152 in 1395", "951012", QStringLiteral("0.152"), 1, "651012"},
        {"0.153 in 1395", "951012", QStringLiteral("0.153"), 1, "751012"},
        {"0.807 in 1403", "031012", QStringLiteral("0.807"), 1, "-768988"},
        {"0.151 in 1403", "030302", QStringLiteral("0.151"), 1, "-669698"},
        {"0.153 in 1403", "030302", QStringLiteral("0.153"), 1, "-169698"},
        {"no row", "030302", QVariant(), 1},
        {"a row in state 0", "030302", QStringLiteral("0.151"), 0},
        {"an unlisted code", "030302", QStringLiteral("0.999"), 1},
        {"a code with a blank", "030302", QStringLiteral("0.151 "), 1},
        {"an empty code", "030302", QString(), 1},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The preference row is deleted in every case, so that "no row" really has none and each
        // other case has only its own.
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'CreateRequestNO'"));
        if (!c.branchCode.isNull())
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefVarCharValue, PrefState) "
                                               "VALUES ('CreateRequestNO', 1, ?, ?)"),
                                {c.branchCode, c.prefState});
        // Today's date is fixed before the screen opens, so the seed is built from this date.
        setShamsiToday(c.today);
        RequestProcedureSpy numbering("sp_GetShomarehMojavez");
        auto &s = open();
        const qint64 before = count(QStringLiteral("tMojavez"));
        newRequest("34001.101", "5.101", "3.101", "116");
        choose(s.dbcTarafeSanad, "8.101");
        boxes.clear();
        save();
        // A refused case shows one critical system warning. Numbering is not called, nothing is
        // stored, and the header stays in state 1.
        if (!c.seed) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, Frm_ORRequests_Tanzim::kNoBranchCode);
            EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("هشدار"));
            EXPECT_TRUE(boxes.shown()[0].systemBox);
            EXPECT_EQ(boxes.shown()[0].flags & os::MbCritical, os::MbCritical);
            EXPECT_TRUE(numbering.calls.isEmpty());
            EXPECT_EQ(count(QStringLiteral("tMojavez")), before);
            EXPECT_EQ(header().State(), 1);
            screen.reset();
            continue;
        }
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        ASSERT_EQ(numbering.calls.size(), 1);
        // The numbering procedure gets the seed, the warehouse, the type and the transaction.
        EXPECT_EQ(numbering.calls[0], (QStringList{QString::fromLatin1(c.seed), QStringLiteral("5.101"), QStringLiteral("3.101"),
                                                   QStringLiteral("116")}));
        ASSERT_EQ(count(QStringLiteral("tMojavez")), before + 1);
        // The seed's last six digits, kept non-negative. For "-768988": -768988 % 1000000 is
        // -768988, plus 1000000 gives 231012, and % 1000000 leaves "231012". For "151012" it gives
        // "151012".
        const QString six = QStringLiteral("%1").arg(((QString::fromLatin1(c.seed).toLongLong() % 1000000) + 1000000) % 1000000, 6, 10,
                                                     QLatin1Char('0'));
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT MojavezNo, Vaziat, Date, OR_Mojavez FROM tMojavez WHERE MojavezSN = (SELECT MAX(MojavezSN) FROM tMojavez "
                           "WHERE TarakoneshID = 116 AND DepID = 34001.101)"));
        ASSERT_FALSE(rs.eof());
        // The stored number is those six digits followed by "001", for example "231012001".
        EXPECT_EQ(dbvalue::toText(rs.value(0)), six + QStringLiteral("001"));
        EXPECT_EQ(rs.value(1).toInt(), 0);
        EXPECT_EQ(dbvalue::toText(rs.value(2)), QString::fromLatin1(c.today));
        // OR_Mojavez is filled in on a new request.
        EXPECT_FALSE(dbvalue::isNull(rs.value(3))) << "a request, not a permit";
        // RequestBranchCode holds the preference text exactly as it was read, for example "0.807".
        EXPECT_EQ(s.RequestBranchCode, c.branchCode.toString());
        screen.reset();
    }
}

TEST_F(RequestSave, ARequestBegunAfterMidnightTakesTheNewDay)
{
    auto &s = open();
    // Today is set after the screen is open, so the date shown comes from pressing New, not from
    // opening the screen.
    setShamsiToday("030303");
    newRequest("34001.101", "5.101", "3.101", "116");
    EXPECT_EQ(s.txtDate->text(), QStringLiteral("03/03/03"));
    // The date field is either disabled or read-only.
    EXPECT_FALSE(s.txtDate->isEnabled() && !s.txtDate->isReadOnly()) << "the date is not the user's to change";
    choose(s.dbcTarafeSanad, "8.101");
    save();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Date FROM tMojavez WHERE MojavezSN = (SELECT MAX(MojavezSN) FROM tMojavez "
                                                    "WHERE TarakoneshID = 116 AND DepID = 34001.101)"))),
              QStringLiteral("030303"));
}

TEST_F(RequestSave, AnEmptyNumberFromTheServerRefusesTheSave)
{
    RequestProcedureSpy numbering("sp_GetShomarehMojavez");
    // With an empty answer, numbering is called once, the save shows kNoNumber, nothing is stored,
    // and the header stays in state 1.
    numbering.emptyAnswer = true;
    auto &s = open();
    const qint64 before = count(QStringLiteral("tMojavez"));
    newRequest("34001.101", "5.101", "3.101", "116");
    choose(s.dbcTarafeSanad, "8.101");
    boxes.clear();
    save();
    EXPECT_EQ(boxes.texts(), QStringList{Frm_ORRequests_Tanzim::kNoNumber});
    EXPECT_EQ(numbering.calls.size(), 1);
    EXPECT_EQ(count(QStringLiteral("tMojavez")), before);
    EXPECT_EQ(header().State(), 1);
}

TEST_F(RequestSave, ANewRequestTakesTheInternalRequestsLinesOnce)
{
    auto &s = open();
    newRequest("34001.101", "5.101", "1.101", "104");
    choose(s.dbcTarafeSanad, "12.101");
    // The internal request 34001.101 is chosen, and its lines are copied into the new request
    // during the save.
    choose(s.dbcDarkhast, "34001.101");
    save();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QVariant request = scalar(QStringLiteral("SELECT MojavezSN FROM tMojavez WHERE DarkhastID = 34001.101"));
    ASSERT_FALSE(dbvalue::isNull(request));
    datalib::Recordset rs = warehouse().Execute(
        QStringLiteral("SELECT KalaID, Tedad, TedadTasvib, DarkhastHaID FROM tMojavezHa WHERE MojavezID = ? ORDER BY DarkhastHaID"), {request});
    QStringList lines;
    for (; !rs.eof(); rs.moveNext())
        lines << QStringList{dbvalue::toText(rs.value(0)), dbvalue::toText(rs.value(1)), dbvalue::toText(rs.value(2)),
                             dbvalue::toText(rs.value(3))}
                     .join(u'/');
    // Each copied line keeps its count as both requested and approved, and DarkhastHaID points to
    // the internal request line it came from.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1.101/240/240/34001.101"), QStringLiteral("4.101/60/60/34002.101")}));
    // The re-read record shows them.
    EXPECT_EQ(rows().DataRows(), 2);
    // After the save the record is read again: two rows, with the header back to browsing.
    EXPECT_EQ(header().State(), 0);
}

// A new request's lines copied from its internal request are part of its save. The disk full
// from the first statement of the copy on: nothing of the request is left for a second session
// to read, and the clerk reads that it was not stored; with room the request is stored with
// its lines. An edit's save copies nothing: the fault is never reached and the edit is stored
// with the lines as they were.
class RequestSaveFullDisk : public RequestSave {
protected:
    ClosedDisk disk;
};

TEST_F(RequestSaveFullDisk, ANewRequestIsStoredWithItsLinesOrNotAtAll)
{
    // Reads through a second session, so it sees only what the screen's session left stored.
    SecondClerk b(folder.server());
    const auto storedLines = [&b] {
        return b.rows(QStringLiteral("SELECT MojavezHaSN, MojavezID, KalaID, Tedad FROM tMojavezHa ORDER BY MojavezHaSN"));
    };
    // The headers followed by the lines, the whole stored state that the full-disk helper
    // compares.
    const auto stored = [&b, &storedLines] {
        return b.rows(QStringLiteral("SELECT MojavezSN, DarkhastID, Tozih FROM tMojavez ORDER BY MojavezSN")) + storedLines();
    };
    auto &s = open();
    newRequest("34001.101", "5.101", "1.101", "104");
    choose(s.dbcTarafeSanad, "12.101");
    choose(s.dbcDarkhast, "34001.101");
    // The full disk starts from "sp_tmojavezha_insert". The save that follows, with room again,
    // must store the request and both lines.
    saveNewMeetingAFullDisk(s, {"sp_tmojavezha_insert"}, stored);
    boxes.clear();
    save();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QVariant request = scalar(QStringLiteral("SELECT MojavezSN FROM tMojavez WHERE DarkhastID = 34001.101"));
    EXPECT_EQ(b.rows(QStringLiteral("SELECT KalaID, Tedad, DarkhastHaID FROM tMojavezHa WHERE MojavezID = ? ORDER BY DarkhastHaID"), {request}),
              (QStringList{QStringLiteral("1.101|240|34001.101"), QStringLiteral("4.101|60|34002.101")}));
    EXPECT_EQ(rows().DataRows(), 2);

    // The lines are captured before the edit, so the edit's save can be shown to leave them
    // unchanged.
    const QStringList linesSaved = storedLines();
    editNoteMeetingNoCopy(s, "sp_tmojavezha_insert");
    EXPECT_EQ(b.scalar(QStringLiteral("SELECT Tozih FROM tMojavez WHERE MojavezSN = ?"), {request}).toString(), QStringLiteral("ارسال فوري"));
    EXPECT_EQ(storedLines(), linesSaved);
}

TEST_F(RequestSave, ANewRequestWithoutAnInternalRequestHasNoRows)
{
    auto &s = open();
    newRequest("34001.101", "5.101", "1.101", "104");
    choose(s.dbcTarafeSanad, "12.101");
    save();
    const QVariant request = scalar(QStringLiteral("SELECT MAX(MojavezSN) FROM tMojavez WHERE TarakoneshID = 104 AND DepID = 34001.101"));
    ASSERT_FALSE(dbvalue::isNull(request));
    EXPECT_EQ(count(QStringLiteral("tMojavezHa"), QStringLiteral("MojavezID = ?"), {request}), 0);
}

TEST_F(RequestSave, TheOrFlagIsSetExactlyWhenTheUserHoldsEveryRightOnChkOr)
{
    // A mask of 15 has the four low bits set, while 11 and 14 each lack one. Only 15 sets the
    // flag.
    const std::pair<int, int> cases[] = {{15, 1}, {11, 0}, {14, 0}};
    for (const auto &[mask, flag] : cases) {
        SCOPED_TRACE(mask);
        setClerkRights("Chk_OR", mask);
        auto &s = open();
        // The checkbox is never the user's to change. Its checked state comes from the rights
        // alone.
        EXPECT_FALSE(s.Chk_OR->isEnabled());
        newRequest("34001.101", "5.101", "3.101", "116");
        EXPECT_EQ(s.Chk_OR->isChecked(), flag == 1);
        choose(s.dbcTarafeSanad, "8.101");
        save();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        const QVariant stored = scalar(QStringLiteral("SELECT OR_Mojavez FROM tMojavez WHERE MojavezSN = (SELECT MAX(MojavezSN) FROM "
                                                      "tMojavez WHERE TarakoneshID = 116 AND DepID = 34001.101)"));
        // The stored OR_Mojavez matches the box: 1 for mask 15 and 0 for the others.
        EXPECT_EQ(stored.toInt(), flag);
        screen.reset();
    }
}

TEST_F(RequestSave, EditingARequestDisablesTheChainAndSavesWithoutANewNumber)
{
    addRequest({"900.101", "34001.101", "030301", 0, 1, 2});
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET MojavezNo = 230301007 WHERE MojavezSN = 900.101"));
    RequestProcedureSpy numbering("sp_GetShomarehMojavez");
    auto &s = open();
    showRow(header(), key("900.101"));
    press(header(), datalib::CmdEdit);
    // In an edit the warehouse, transaction, type, department and internal request combos are all
    // disabled.
    for (QWidget *c : std::initializer_list<QWidget *>{s.dbcFVemak, s.dbcTVemak, s.DbcTarakonesh, s.dbcNoeVemak, s.dbcDepID, s.dbcDarkhast})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    // The first tab is made current before the note is retyped.
    s.sstParent->setCurrentIndex(0);
    retype(s.txtTozih, QStringLiteral("ارسال فوري"));
    save();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Saving an edit does not call numbering and keeps the existing number, 230301007.
    EXPECT_TRUE(numbering.calls.isEmpty());
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MojavezNo FROM tMojavez WHERE MojavezSN = 900.101"))),
              QStringLiteral("230301007"));
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Tozih FROM tMojavez WHERE MojavezSN = 900.101"))),
              QStringLiteral("ارسال فوري"));
}

}  // namespace
