// The counterparty changes driven offscreen as the approver and the clerk drive them: the
// approval recorded from a typed number and a chosen counterparty, every refusal of the
// server shown with the entries kept and nothing stored, a counterparty outside the list
// refused before any call, letters kept out of the number box; then the change applied to
// the document and its finance part, once, and only for the current warehouse's documents
// with a pending approval.

#include "DocumentScreenFixture.h"

#include "documents/Frm_Accept_Edit_Sanad.h"
#include "documents/Frm_Sanad_Edit.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QLineEdit>

using namespace vemak;
using namespace vemak::test;
using documents::Frm_Accept_Edit_Sanad;
using documents::Frm_Sanad_Edit;

namespace {

// Both messages are compared whole, leading and trailing spaces included, so a trimmed copy of
// either text would fail every comparison that uses it.
const QString kWrongParty = QStringLiteral(" لطفا طرف سند را صحيح وارد نماييد ");
const QString kWrongDocument = QStringLiteral(" لطفا شماره سند را صحيح وارد نماييد ");
// Counterparties are picked by their full combo text. The spy's record of the approval shows that
// choosing kTrader sends key 6.101. kChemicals is the counterparty every seeded document holds,
// which is why the "present counterparty" case refuses it.
const QString kTrader = QStringLiteral("2002 - بازرگاني نوين قطعه");
const QString kChemicals = QStringLiteral("2001 - شركت پارس شيمي");

// The fixture seeds six documents whose keys the tests use by name. The numbers a user would type
// are always read back through number() and never written out, because each document's Shomareh
// comes from the data.
class CounterpartyChangeTest : public DocumentScreenTest {
protected:
    // Runs the base SetUp first, because warehouse(), addDocument and the screen helpers all rest
    // on what it prepares.
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        // A purchase from the chemical supplier, with its finance part; two documents of one
        // number in two warehouses; one handed to accounting; one with an approval pending;
        // one of the production warehouse.
        addDocument("901.101", 1, "030201", "1.101", "1.101", 4);
        addDocument("902.101", 1, "030202", "1.101", "1.101", 4);
        addDocument("903.101", 1, "030202", "3.101", "5.101", 4);
        addDocument("904.101", 1, "030203", "1.101", "1.101", 4);
        addDocument("905.101", 1, "030204", "1.101", "1.101", 4);
        addDocument("906.101", 1, "030205", "3.101", "5.101", 4);
        // Sets every seeded document's counterparty to 5.101. This is the kChemicals key, so
        // stateOf starts each document at 5.101 and the "present counterparty" refusal applies to
        // 901.101.
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET TarafeSanadID = 5.101 WHERE SanadSN >= 900.101"));
        // Gives 903.101 the number of 902.101. The server's lookup by number then finds two
        // documents. The correction list still leaves 903.101 out, because it belongs to another
        // warehouse.
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET Shomareh = (SELECT Shomareh FROM aSanad WHERE SanadSN = 902.101) "
                                           "WHERE SanadSN = 903.101"));
        // VaziyateMali = 4 is the state the "handed to accounting" refusal rests on, both when
        // approving and when applying.
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 4 WHERE SanadSN = 904.101"));
        // Only 901.101 gets a finance row. stateOf's second cell can therefore show the document
        // and its finance part changing together, while the other documents show "-" there.
        warehouse().Execute(QStringLiteral("INSERT INTO aSanadeMali (SanadeMaliSN, SanadID, TarafeSanadID, TarakoneshID) "
                                           "VALUES (901.101, 901.101, 5.101, 1)"));
        // Adds a pending approval (no ApplyDate) for 905.101, from old 5.101 to new 7.101. It
        // drives the "approval still pending" refusal and the single entry of the correction
        // screen's counterparty list.
        warehouse().Execute(QStringLiteral("INSERT INTO Tbl_Edit_OK (Edit_Ok_Sn, sanadsn, Tarafesanadsn, OldTarafesanadsn) "
                                           "VALUES (905.101, 905.101, 7.101, 5.101)"));
    }

    QString number(const char *sanad)
    {
        // Returns the number as text, so it can be typed into a box and placed into the spy's
        // expected strings unchanged.
        return dbvalue::toText(scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {key(sanad)}));
    }
    // Counts every approval in the table, the seeded 905.101 one included. Tests therefore compare
    // it with a value taken before, or with the whole list's row count.
    int approvals() { return scalar(QStringLiteral("SELECT COUNT(*) FROM Tbl_Edit_OK")).toInt(); }
    // A document's counterparty, its finance part's and its approval's state.
    QString stateOf(const char *sanad)
    {
        // Both joins are LEFT OUTER, so a document without a finance row or an approval still
        // yields a row, with NULLs there. For example, 905.101 gives "5.101|-|7.101|pending|-".
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT s.TarafeSanadID, m.TarafeSanadID, e.Tarafesanadsn, "
                           "CASE WHEN e.ApplyDate IS NULL THEN 'pending' ELSE 'applied' END, e.ApplyUserId "
                           "FROM aSanad s LEFT OUTER JOIN aSanadeMali m ON m.SanadID = s.SanadSN "
                           "LEFT OUTER JOIN Tbl_Edit_OK e ON e.sanadsn = s.SanadSN WHERE s.SanadSN = ?"),
            {key(sanad)});
        // The five cells are the document's counterparty, the finance part's counterparty, the
        // approved counterparty, pending or applied (decided by ApplyDate), and ApplyUserId. A
        // NULL cell prints as "-".
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c)
            cells << (dbvalue::isNull(rs.value(c)) ? QStringLiteral("-") : dbvalue::toText(rs.value(c)));
        return cells.join(u'|');
    }

    // The message of a call's refusal; empty when it ran.
    static QString refusal(const std::function<void()> &call)
    {
        // Only DbError is turned into a message. Any other exception leaves this helper and fails
        // the test.
        try {
            call();
        } catch (const DbError &e) {
            return e.message();
        }
        return {};
    }

    // The texts of a shown grid column by its title.
    static QStringList column(datalib::FlexGrid &g, const QString &title)
    {
        // Takes the first visible column whose header cell (row 0) holds the title, so a hidden
        // column of the same title is never read.
        int col = -1;
        for (int c = 0; c < g.Cols() && col < 0; ++c) {
            if (!g.ColHidden(c) && g.TextMatrix(0, c) == title)
                col = c;
        }
        // Returns a one-item marker list rather than an empty one. indexOf then still gives -1,
        // and a failed assertion prints the marker.
        if (col < 0)
            return {QStringLiteral("(no column)")};
        QStringList texts;
        // Starts after the fixed header rows. A position in the returned list is therefore the
        // same data row in every column read this way, which lets one row index be used across
        // columns.
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            texts << g.TextMatrix(r, col);
        return texts;
    }
    static QStringList entries(datalib::DataCombo *combo)
    {
        QStringList texts;
        // Keeps only the display texts, in list order; the keys are dropped.
        for (const datalib::DataCombo::Entry &e : combo->list())
            texts << e.text;
        return texts;
    }
    // Leaves a box as a user does, by moving the focus on.

};

TEST_F(CounterpartyChangeTest, AnApprovalIsRecordedAndListed)
{
    auto &w = openScreen<Frm_Accept_Edit_Sanad>("Frm_Accept_Edit_Sanad");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("تاييد اصلاح سند"));
    // The spy records each call of the named procedure as its name and arguments joined by '|'.
    ProcedureSpy spy({QStringLiteral("Sp_Insert_Sanad")});
    typeInto(w.Txt_shomareh, number("901.101"));
    choose(w.Dc_Tarafesanad, kTrader);
    ASSERT_TRUE(w.Dc_Tarafesanad->MatchedWithList());
    click(w.Cmd_Insert);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // The procedure receives the typed number (not the document key), kTrader's key 6.101 and 1,
    // which matches the AcceptUserId stored below.
    EXPECT_EQ(spy.calls(), QStringList{QStringLiteral("Sp_Insert_Sanad|%1|6.101|1").arg(number("901.101"))});
    // Approving records only. The document and its finance part keep 5.101 until the correction
    // screen applies the change.
    EXPECT_EQ(stateOf("901.101"), QStringLiteral("5.101|5.101|6.101|pending|-"));
    // OldTarafesanadsn holds the document's counterparty at approval time, 5.101.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONVERT(varchar, OldTarafesanadsn) + '|' + CONVERT(varchar, AcceptUserId) "
                                    "FROM Tbl_Edit_OK WHERE sanadsn = 901.101"))
                  .toString(),
              QStringLiteral("5.101|1"));
    // Both entries are cleared after a stored approval, unlike after a refusal, where they are
    // kept.
    EXPECT_EQ(w.Txt_shomareh->text(), QString());
    EXPECT_EQ(w.Dc_Tarafesanad->Text(), QString());

    datalib::FlexGrid &g = *w.DV()->FlexGrid();
    // The row is located by the document-number column, and the same index is then read in the
    // other titled columns.
    const int row = int(column(g, QStringLiteral("شماره سند")).indexOf(number("901.101")));
    ASSERT_GE(row, 0) << "the list shows the new approval: "
                      << column(g, QStringLiteral("شماره سند")).join(u',').toStdString();
    EXPECT_EQ(column(g, QStringLiteral("وماک")).value(row), QStringLiteral("وماک مركزي كارخانه"));
    EXPECT_EQ(column(g, QStringLiteral("طرف حساب جديد")).value(row), QStringLiteral("بازرگاني نوين قطعه"));
    // The list's row count equals the table's full count, 905.101's seeded approval included, so
    // the list is not narrowed to the new row.
    EXPECT_EQ(w.DV()->DataRows(), approvals()) << "every approval is listed";
}

// A document holds one approval at a time: an applied one gives way to the new approval.
TEST_F(CounterpartyChangeTest, AnAppliedApprovalGivesWayToANewOne)
{
    // Seeds an applied approval (ApplyDate set) for 901.101 before the screen opens.
    warehouse().Execute(QStringLiteral("INSERT INTO Tbl_Edit_OK (Edit_Ok_Sn, sanadsn, Tarafesanadsn, OldTarafesanadsn, "
                                       "ApplyUserId, ApplyDate) VALUES (901.101, 901.101, 5.101, 7.101, 2, GETDATE())"));
    auto &w = openScreen<Frm_Accept_Edit_Sanad>("Frm_Accept_Edit_Sanad");
    typeInto(w.Txt_shomareh, number("901.101"));
    choose(w.Dc_Tarafesanad, kTrader);
    click(w.Cmd_Insert);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Still one row: the applied approval is replaced, not kept beside the new one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Tbl_Edit_OK WHERE sanadsn = 901.101")).toInt(), 1);
    // The new approval is pending with no ApplyUserId, and the earlier 7.101 approval no longer
    // shows.
    EXPECT_EQ(stateOf("901.101"), QStringLiteral("5.101|5.101|6.101|pending|-"));

    // The server refuses a counterparty that is not there, whatever the screen sent.
    EXPECT_EQ(refusal([this] {
                  // Calls the procedure directly, past the screen's own checks, with a key that
                  // names no counterparty.
                  warehouse().CallSP(QStringLiteral("Sp_Insert_Sanad"),
                                     {datalib::SpArg::in(number("906.101")), datalib::SpArg::in(key("999.101")),
                                      datalib::SpArg::in(1)});
              }),
              QStringLiteral("طرف حساب انتخاب شده وجود ندارد"));
    // "12a" is not a document number, and the server gives the same message as for an empty or
    // unknown number.
    EXPECT_EQ(refusal([this] {
                  warehouse().CallSP(QStringLiteral("Sp_Insert_Sanad"), {datalib::SpArg::in(QStringLiteral("12a")),
                                                                         datalib::SpArg::in(key("6.101")), datalib::SpArg::in(1)});
              }),
              QStringLiteral("شماره سند وجود ندارد"));
}

TEST_F(CounterpartyChangeTest, EachRefusalIsShownAndKeepsTheEntries)
{
    // Each case types a number, chooses a party and expects exactly one box with the given
    // message. Everything else must stay as it was.
    const struct {
        const char *name;
        QString number;
        QString party;
        QString message;
    } cases[] = {
        {"no number", QString(), kTrader, QStringLiteral("شماره سند وجود ندارد")},
        {"an unknown number", QStringLiteral("123456789"), kTrader, QStringLiteral("شماره سند وجود ندارد")},
        {"a number of two documents", number("902.101"), kTrader,
         QStringLiteral("اين شماره سند در بيش از يك سند ثبت شده است")},
        {"the present counterparty", number("901.101"), kChemicals,
         QStringLiteral("طرف حساب جديد با طرف حساب فعلي سند يكي است")},
        {"handed to accounting", number("904.101"), kTrader,
         QStringLiteral("طرف حساب سند ارسال شده به حسابداري قابل تغيير نيست")},
        {"an approval still pending", number("905.101"), kTrader,
         QStringLiteral("براي اين سند تغيير طرف حساب تاييد شده و هنوز اعمال نشده است")},
    };
    auto &w = openScreen<Frm_Accept_Edit_Sanad>("Frm_Accept_Edit_Sanad");
    const int before = approvals();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the box by key events, as a user would, so the box's own input handling runs; the
        // same window is reused for every case.
        w.Txt_shomareh->selectAll();
        QTest::keyClick(w.Txt_shomareh, Qt::Key_Backspace);
        typeInto(w.Txt_shomareh, c.number);
        choose(w.Dc_Tarafesanad, c.party);
        // Boxes are cleared after typing and choosing, so only the boxes raised by pressing Insert
        // are counted.
        boxes.clear();
        click(w.Cmd_Insert);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, c.message);
        EXPECT_EQ(boxes.shown()[0].flags, 16);
        // A refusal keeps both entries as entered and adds no approval.
        EXPECT_EQ(w.Txt_shomareh->text(), c.number);
        EXPECT_EQ(w.Dc_Tarafesanad->Text(), c.party);
        EXPECT_EQ(approvals(), before);
    }
    // The refused retry on 905.101 left its seeded pending approval as it was.
    EXPECT_EQ(stateOf("905.101"), QStringLiteral("5.101|-|7.101|pending|-"));
}

TEST_F(CounterpartyChangeTest, APartyOutsideTheListAndLettersAreKeptOut)
{
    auto &w = openScreen<Frm_Accept_Edit_Sanad>("Frm_Accept_Edit_Sanad");
    ProcedureSpy spy({QStringLiteral("Sp_Insert_Sanad")});
    // Only digits pass the box's filter: Latin and Persian letters are dropped, so "12ab3س4"
    // becomes "1234".
    typeInto(w.Txt_shomareh, QStringLiteral("12ab3س4"));
    EXPECT_EQ(w.Txt_shomareh->text(), QStringLiteral("1234"));
    // A text that matches no list entry is refused on the screen, before any call reaches the
    // server.
    choose(w.Dc_Tarafesanad, QStringLiteral("طرف ناشناس"));
    click(w.Cmd_Insert);
    EXPECT_EQ(boxes.texts(), QStringList{kWrongParty});
    EXPECT_EQ(boxes.shown().value(0).flags, 16);
    EXPECT_TRUE(spy.calls().isEmpty()) << "nothing is asked of the server";
    EXPECT_EQ(w.Txt_shomareh->text(), QStringLiteral("1234"));

    // Enter in the number box moves on to the counterparty and types nothing.
    QApplication::setActiveWindow(&w);
    // The key event only reaches the box's handler once it really holds the focus, and qWaitFor
    // waits for that.
    w.Txt_shomareh->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w.Txt_shomareh; }));
    QTest::keyClick(w.Txt_shomareh, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.Dc_Tarafesanad);
    EXPECT_EQ(w.Txt_shomareh->text(), QStringLiteral("1234"));
}

// A counterparty list the server cannot give (here its view is gone) is told as a refusal,
// and the screen goes on with an empty list that Apply then refuses.
TEST_F(CounterpartyChangeTest, ACounterpartyListTheServerCannotGiveIsTold)
{
    auto &w = openScreen<Frm_Sanad_Edit>("Frm_Sanad_Edit");
    // The view is dropped after the screen opens, so its failure shows only when leaving the
    // number box reloads the counterparty list.
    warehouse().Execute(QStringLiteral("DROP VIEW V_Tarafesanad_Edit_ok"));
    w.Dc_shomareh->setFocus();
    choose(w.Dc_shomareh, number("905.101"));
    boxes.clear();
    leave(w.Dc_shomareh);
    ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
    // Only bit 16 of the flags is checked here.
    EXPECT_EQ(boxes.shown()[0].flags & 16, 16);
    // The screen's own box, not the program's guard for an error that escaped the handler.
    EXPECT_NE(boxes.shown()[0].title, QStringLiteral("خطا"));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("V_Tarafesanad_Edit_ok"), Qt::CaseInsensitive))
        << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(w.DC_Tarafesanad->list().isEmpty());
    boxes.clear();
    // Yes answers the confirmation question. The refusal is then the second box, index 1, after
    // the question at index 0.
    boxes.answer(os::MbResultYes);
    click(w.Cmd_Run);
    EXPECT_EQ(boxes.texts().value(1), kWrongParty);
}

TEST_F(CounterpartyChangeTest, OnlyTheWarehousesDocumentsWithTheirApprovalsAreOffered)
{
    auto &w = openScreen<Frm_Sanad_Edit>("Frm_Sanad_Edit");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("اصلاح سند"));
    QStringList keys;
    // Collects the document keys behind the number list, not their texts.
    for (const datalib::DataCombo::Entry &e : w.Dc_shomareh->list())
        keys << dbvalue::toText(e.key);
    EXPECT_TRUE(keys.contains(QStringLiteral("901.101")));
    EXPECT_FALSE(keys.contains(QStringLiteral("903.101"))) << "another warehouse's document";
    EXPECT_FALSE(keys.contains(QStringLiteral("906.101"))) << "another warehouse's document";
    // The list holds exactly the documents of warehouse 1.101, so no other warehouse's document is
    // offered.
    EXPECT_EQ(keys.size(), scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE VemakID = 1.101")).toInt());
    EXPECT_TRUE(w.DC_Tarafesanad->list().isEmpty()) << "empty until a document is chosen";

    w.Dc_shomareh->setFocus();
    choose(w.Dc_shomareh, number("905.101"));
    leave(w.Dc_shomareh);
    // The counterparty list holds only the approved counterparty of 905.101's pending approval.
    EXPECT_EQ(entries(w.DC_Tarafesanad), QStringList{QStringLiteral("2003 - صنايع برق آريا")});

    // A document without approval: an empty list, and Apply names the counterparty.
    choose(w.Dc_shomareh, number("901.101"));
    leave(w.Dc_shomareh);
    EXPECT_TRUE(w.DC_Tarafesanad->list().isEmpty());
    boxes.answer(os::MbResultYes);
    click(w.Cmd_Run);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("آيا مطمئن هستيد ؟"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("ويرايش سند "));
    // The question box's flags are compared exactly, not by bit.
    EXPECT_EQ(boxes.shown()[0].flags, 1048868);
    EXPECT_EQ(boxes.shown()[1].text, kWrongParty);
    EXPECT_EQ(boxes.shown()[1].flags, 16);

    // A number typed that is not in the list, after the question.
    boxes.clear();
    // A number typed outside the list passes the question and is then refused with kWrongDocument.
    choose(w.Dc_shomareh, QStringLiteral("99999"));
    boxes.answer(os::MbResultYes);
    click(w.Cmd_Run);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("آيا مطمئن هستيد ؟"), kWrongDocument}));
}

TEST_F(CounterpartyChangeTest, AnApprovedChangeIsAppliedOnceAndOnlyOnYes)
{
    auto &w = openScreen<Frm_Sanad_Edit>("Frm_Sanad_Edit");
    // Approves 901.101's change from 5.101 to 6.101, the kTrader key chosen below.
    warehouse().Execute(QStringLiteral("INSERT INTO Tbl_Edit_OK (Edit_Ok_Sn, sanadsn, Tarafesanadsn, OldTarafesanadsn) "
                                       "VALUES (901.101, 901.101, 6.101, 5.101)"));
    // Records each SP_Sanad_Edit call so the test can see whether, and with what, the change was
    // applied.
    ProcedureSpy spy({QStringLiteral("SP_Sanad_Edit")});
    choose(w.Dc_shomareh, number("901.101"));
    leave(w.Dc_shomareh);
    choose(w.DC_Tarafesanad, kTrader);
    ASSERT_TRUE(w.DC_Tarafesanad->MatchedWithList());

    // No stops the change after the question: nothing is called and the state is unchanged.
    boxes.answer(os::MbResultNo);
    click(w.Cmd_Run);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("آيا مطمئن هستيد ؟")});
    EXPECT_TRUE(spy.calls().isEmpty());
    EXPECT_EQ(stateOf("901.101"), QStringLiteral("5.101|5.101|6.101|pending|-"));

    boxes.clear();
    boxes.answer(os::MbResultYes);
    click(w.Cmd_Run);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("آيا مطمئن هستيد ؟")}) << "no word after the change";
    // Unlike Sp_Insert_Sanad, this procedure receives the document key 901.101, not the number,
    // then 6.101 and user 1.
    EXPECT_EQ(spy.calls(), QStringList{QStringLiteral("SP_Sanad_Edit|901.101|6.101|1")});
    // The document and its finance part both take 6.101, and the approval is marked applied by
    // user 1.
    EXPECT_EQ(stateOf("901.101"), QStringLiteral("6.101|6.101|6.101|applied|1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT UUserId FROM aSanad WHERE SanadSN = 901.101")).toInt(), 1);
    EXPECT_EQ(w.Dc_shomareh->Text(), number("901.101")) << "the choices stay";
    EXPECT_EQ(w.DC_Tarafesanad->Text(), kTrader);

    // The approval is used up: applying it again is refused and changes nothing.
    boxes.clear();
    boxes.answer(os::MbResultYes);
    click(w.Cmd_Run);
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("آيا مطمئن هستيد ؟"), QStringLiteral("اين طرف حساب براي سند تاييد نشده است")}));
    EXPECT_EQ(stateOf("901.101"), QStringLiteral("6.101|6.101|6.101|applied|1"));

    // A pending approval of a document handed to accounting since is refused too.
    warehouse().Execute(QStringLiteral("INSERT INTO Tbl_Edit_OK (Edit_Ok_Sn, sanadsn, Tarafesanadsn, OldTarafesanadsn) "
                                       "VALUES (904.101, 904.101, 6.101, 5.101)"));
    choose(w.Dc_shomareh, number("904.101"));
    leave(w.Dc_shomareh);
    choose(w.DC_Tarafesanad, kTrader);
    boxes.clear();
    boxes.answer(os::MbResultYes);
    click(w.Cmd_Run);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("آيا مطمئن هستيد ؟"),
                                          QStringLiteral("طرف حساب سند ارسال شده به حسابداري قابل تغيير نيست")}));
    // Nothing changes: the approval stays pending and the document keeps 5.101 (it has no finance
    // row).
    EXPECT_EQ(stateOf("904.101"), QStringLiteral("5.101|-|6.101|pending|-"));

    w.close();
    EXPECT_TRUE(w.DC_Tarafesanad->list().isEmpty()) << "closing unbinds the counterparty list";
}

}  // namespace
