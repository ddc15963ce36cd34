// The decision stage of slow-moving goods on the demo folder: the three checking procedures
// as tables of cases, one opinion chain walked through both screens by three users, the
// gating of the commands and columns by roles and states, the save-time checks against a
// forged edit, the opinions screen's list, and the opinion sheet printed to PDF.

#include "PlanningFixture.h"

#include "planning/Frm_KalaRaked_TaeenTaklifNew.h"
#include "planning/Frm_KalaRaked_TaeenTaklifNew_NotStarter.h"
#include "planning/Rpt_kalaRaked.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/ReportViewer.h"
#include "platform/reportman/ReportTestSupport.h"
#include "support/ProcedureSpy.h"
#include "support/TempDir.h"
#include "support/db/SecondClerk.h"
#include "support/db/StatementLog.h"
#include "support/corpus/Corpus.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace vemak;
using namespace vemak::test;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using planning::Frm_KalaRaked_TaeenTaklifNew;
using planning::Frm_KalaRaked_TaeenTaklifNew_NotStarter;
using planning::KalaRakedDecision;

namespace {

// Fixture for the decision stage of slow-moving goods. Its helpers log in as a given user, open
// either screen on its details page, call the checking procedures directly, and read or seed
// opinion rows. Each test can then mix screen actions with direct reads of the warehouse tables.
// Opinions seeded or saved here use Status 1 for a temporary opinion and 4 for a final one, as the
// asserts below show.
class SlowMovingDecisionTest : public PlanningTest {
protected:
    // The login comes first so that the screen opened afterwards is built for that user; calling
    // this again with another user opens the screen under the new login.
    Frm_KalaRaked_TaeenTaklifNew &openDecision(qint32 user)
    {
        loginAs(user);
        return toDetails(openScreen<Frm_KalaRaked_TaeenTaklifNew>("Frm_KalaRaked_TaeenTaklifNew"));
    }
    // Uses the same login-then-open order as openDecision, but for the opinions screen.
    Frm_KalaRaked_TaeenTaklifNew_NotStarter &openOpinions(qint32 user)
    {
        loginAs(user);
        return toDetails(openScreen<Frm_KalaRaked_TaeenTaklifNew_NotStarter>("Frm_KalaRaked_TaeenTaklifNew_NotStarter"));
    }
    // The screen opens on the opinions grid; the user turns to the details page, which holds
    // the opinions' command bar.
    template <class S>
    static S &toDetails(S &s)
    {
        // Asserts that the screen opened on tab index 1 (the opinions grid) before turning to
        // index 0. The processEvents call lets the tab change's handlers run before the caller
        // presses any command.
        EXPECT_EQ(s.SSTab1->currentIndex(), 1);
        s.SSTab1->setCurrentIndex(0);
        QApplication::processEvents();
        return s;
    }
    // Calls one checking procedure with the given inputs plus one output argument and returns that
    // output as a bool. A nonzero return from CallSP fails the test, but the output is still read.
    // Example: answer("dbo.Sp_CanInsertNazariyatKalaRaked", {key("72001.101"), 1}) passes the row
    // key and user 1, and returns whether user 1 may add an opinion there.
    bool answer(const char *procedure, std::initializer_list<QVariant> in)
    {
        QVariant out;
        QList<datalib::SpArg> args;
        for (const QVariant &v : in)
            args << datalib::SpArg::in(v, v.typeId() == QMetaType::Int ? DbType::Int32 : DbType::Decimal);
        // The output is appended after every input, so each procedure is called with its inputs
        // first and its answer last.
        args << datalib::SpArg::out(out);
        EXPECT_EQ(warehouse().CallSP(QString::fromLatin1(procedure), args), 0);
        return out.toBool();
    }
    // Returns the text the author and recipient combos show for a pair key, so that chooseText can
    // pick the entry by what the user sees.
    QString pairName(const char *pair)
    {
        return scalar(QStringLiteral("SELECT VahedUser FROM V_kalaRaked_Access WHERE akalaRaked_AccessSn = ?"), {key(pair)}).toString();
    }
    // Reads one column of one opinion as text and maps a database null to the literal "NULL". For
    // example, DateErsal of a temporary opinion compares equal to "NULL".
    QString opinionValue(const char *column, const QVariant &opinion)
    {
        const QVariant v = scalar(QStringLiteral("SELECT %1 FROM akalaRaked_Nazariyat WHERE kalaRaked_NazariyatSn = ?").arg(QString::fromLatin1(column)), {opinion});
        return dbvalue::isNull(v) ? QStringLiteral("NULL") : dbvalue::toText(v);
    }
    // Takes the largest key in the opinions table, so it names the row just saved only when that
    // save received the largest key.
    QVariant lastOpinion() { return scalar(QStringLiteral("SELECT MAX(kalaRaked_NazariyatSn) FROM akalaRaked_Nazariyat")); }
    // Seeds an opinion straight into the table. Here sn is its key, row is the slow-moving row,
    // author is the writing pair and forward is the recipient pair, with null meaning none. Tozih
    // is always N'test'.
    void addOpinion(const char *sn, const char *row, const char *author, const char *forward, int status)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO akalaRaked_Nazariyat (kalaRaked_NazariyatSn, KalaRakedHaSn, kalaRaked_AccessSn, "
                                           "kalaRaked_AccessSn_Forward, Tozih, Status) VALUES (?, ?, ?, ?, N'test', ?)"),
                            {key(sn), key(row), key(author), forward ? key(forward) : QVariant(), status});
    }
    // Writes an opinion in the detail pane: text, author, recipient (focused first, as a
    // user reaches it), prices, and the final option when asked.
    void writeOpinion(KalaRakedDecision &s, const char *text, const char *author, const char *recipient, const char *cost,
                      const char *market, bool final)
    {
        // The text is always retyped. Every other null argument leaves its field untouched, so an
        // Edit can change just the recipient.
        retype(s.txtTozih, QString::fromUtf8(text));
        if (author)
            chooseText(s.dcbVahedUser, pairName(author));
        // The recipient is chosen after the author because the chain test shows its list is empty
        // until an author is set.
        if (recipient)
            chooseText(s.dcbVahedUser2, pairName(recipient));
        if (cost)
            retype(s.txtRialBahayTamamShode, QString::fromLatin1(cost));
        if (market)
            retype(s.txtRialDededizer, QString::fromLatin1(market));
        // A false flag does nothing, so it never clears a final option chosen earlier on the same
        // record.
        if (final)
            clickBox(s.optNahaeeNazar);
        // Lets the retyped boxes' change and focus handlers run before the caller saves.
        QApplication::processEvents();
    }
    // Returns every message box shown since the last clear as one '|'-joined string, for contains
    // checks and failure output.
    QString shown() const { return boxes.texts().join(u'|'); }
};

// Checks the three checking procedures against the seeded rows as tables of cases. It also shows
// that a pair named by an opinion cannot be deleted.
TEST_F(SlowMovingDecisionTest, TheThreeCheckingProceduresAndThePairsOpinionsName)
{
    // Row 72002: the administrator's temporary opinion; 72003: final, forwarded to the
    // expert's pair 3.101; 72004: closed, its last final opinion without a recipient;
    // 72005: not slow-moving; 72006: a row of a finalised notice; 72001: no opinion yet.
    const struct {
        const char *row;
        qint32 user;
        // Gives the expected output of Sp_CanInsertNazariyatKalaRaked; canClose gives that of
        // Sp_CanChangeStatusKalaRaked for the same row and user.
        bool canInsert;
        bool canClose;
    } rows[] = {{"72001.101", 1, true, false},  {"72001.101", 3, false, false}, {"72001.101", 2, false, false},
                {"72002.101", 1, false, false}, {"72002.101", 3, false, false}, {"72003.101", 3, true, true},
                {"72003.101", 1, false, false}, {"72004.101", 1, false, true},  {"72004.101", 3, false, true},
                {"72005.101", 1, false, false}, {"72006.101", 1, false, true},  {"72007.101", 3, true, true},
                {"1.101", 1, true, false},      {"4.101", 1, false, false}};
    // Each case asks both procedures. SCOPED_TRACE labels a failure with its row and user, for
    // example "72003.101 user 3".
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.row) + " user " + std::to_string(r.user));
        EXPECT_EQ(answer("dbo.Sp_CanInsertNazariyatKalaRaked", {key(r.row), r.user}), r.canInsert);
        EXPECT_EQ(answer("dbo.Sp_CanChangeStatusKalaRaked", {key(r.row), r.user}), r.canClose);
    }
    // The expert's pair out of force: the row forwarded to it waits.
    warehouse().Execute(QStringLiteral("UPDATE akalaRaked_Access SET IsActive = 0 WHERE akalaRaked_AccessSn = 3.101"));
    // With pair 3.101 out of force, user 3 may neither add to nor close row 72003.101, although
    // the table above expected true for both.
    EXPECT_FALSE(answer("dbo.Sp_CanInsertNazariyatKalaRaked", {key("72003.101"), 3}));
    EXPECT_FALSE(answer("dbo.Sp_CanChangeStatusKalaRaked", {key("72003.101"), 3}));
    // Puts the pair back in force so that the notice cases and the delete below see the seeded
    // data.
    warehouse().Execute(QStringLiteral("UPDATE akalaRaked_Access SET IsActive = 1 WHERE akalaRaked_AccessSn = 3.101"));

    // Gives the cases of sp_CanChange_Status2KalaRaked, which takes only the notice key. The setUp
    // statements are not undone, so each case sees the changes of those before it, and the order
    // matters.
    const struct {
        const char *notice;
        const char *setUp;
        bool mayBeFinal;
    } notices[] = {{"72002.101", nullptr, true},
                   {"72001.101", nullptr, false},
                   {"72001.101", "UPDATE aKalaRakedHA SET CloseRecord = 4 WHERE KalaRakedID = 72001.101 AND NotIsRaked = 0", true},
                   {"72003.101", nullptr, false},
                   {"72003.101", "DELETE FROM akalaRaked_Nazariyat WHERE KalaRakedHaSn = 72007.101; DELETE FROM aKalaRakedHA WHERE KalaRakedID = 72003.101", false}};
    for (const auto &n : notices) {
        SCOPED_TRACE(std::string(n.notice) + " " + (n.setUp ? n.setUp : ""));
        // A setUp may hold several statements, which are split on ';' and run one by one; null
        // runs none. The last case first deletes the opinions of row 72007.101, then the rows of
        // notice 72003.101.
        for (const QString &statement : QString::fromLatin1(n.setUp ? n.setUp : "").split(u';', Qt::SkipEmptyParts))
            warehouse().Execute(statement);
        // The third case shows that closing every slow-moving row of notice 72001.101 turns its
        // answer from false to true.
        EXPECT_EQ(answer("dbo.sp_CanChange_Status2KalaRaked", {key(n.notice)}), n.mayBeFinal);
    }

    // A pair an opinion names is not deleted.
    QString refusal;
    // The delete should raise DbError. If it succeeds instead, refusal stays empty and both checks
    // below fail.
    try {
        warehouse().Execute(QStringLiteral("DELETE FROM akalaRaked_Access WHERE akalaRaked_AccessSn = 1.101"));
    } catch (const DbError &e) {
        refusal = e.message();
    }
    // Matches the message by a fragment, and then counts to show that the pair's row is still
    // stored.
    EXPECT_TRUE(refusal.contains(QStringLiteral("استفاده شده"))) << refusal.toStdString();
    EXPECT_EQ(count(QStringLiteral("akalaRaked_Access"), QStringLiteral("akalaRaked_AccessSn = 1.101")), 1);
}

// Walks one chain on row 72001.101. The administrator writes a temporary opinion and then makes it
// final, forwarded to the expert's pair. The expert answers on the opinions screen and forwards to
// 2.101. The administrator closes the row, and user 3 finalises the notice. Each block opens a new
// screen, so only the database carries state from one block to the next.
TEST_F(SlowMovingDecisionTest, AnOpinionChainThroughBothScreensToTheFinalisedNotice)
{
    const QVariant row = key("72001.101");
    // The starter (administrator) writes a temporary opinion.
    {
        Frm_KalaRaked_TaeenTaklifNew &s = openDecision(1);
        EXPECT_EQ(s.windowTitle(), QStringLiteral("تعيين تكليف كالاهاي راكد"));
        // Hide-final starts checked; this is why the finalised notice 72002.101 appears only after
        // the box is clicked at the end.
        EXPECT_TRUE(s.chkHideFinal->isChecked());
        EXPECT_TRUE(s.optMovaghat->isHidden());
        EXPECT_EQ(keys(*s.Dv_m), (QStringList{"1.101", "72001.101"}));
        showRow(*s.Dv_m, key("72001.101"));
        EXPECT_EQ(keys(*s.Dv_D), (QStringList{"72001.101", "72002.101", "72003.101", "72004.101", "72005.101"}));
        showRow(*s.Dv_D, row);
        // The opinions grid follows the row shown in Dv_D, so the administrator's seeded opinion
        // on 72002.101 is not listed here.
        EXPECT_EQ(s.Dv_Nazariyat->DataRows(), 0) << "the user's own opinions on other rows stay under their rows";
        ASSERT_TRUE(offered(*s.Dv_Nazariyat, CmdNew));
        press(*s.Dv_Nazariyat, CmdNew);
        // The author list holds the user's pairs in force, 1.101 and 2.101 for the administrator.
        // It is sorted so the check does not depend on combo order.
        EXPECT_EQ(sorted(comboKeysOf(s.Dv_Nazariyat->Fields()(QStringLiteral("VahedUser")))), (QStringList{"1.101", "2.101"}))
            << "the author list: the user's pairs in force";
        // Focuses the recipient box before any author is set, the way a user tabbing through would
        // reach it.
        s.dcbVahedUser2->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(comboKeysOf(s.Dv_Nazariyat->Fields()(QStringLiteral("VahedUser2"))).isEmpty()) << "no recipient before an author";
        writeOpinion(s, "نياز به بررسي قيمت بازار", "1.101", nullptr, "120000", nullptr, false);
        s.dcbVahedUser2->setFocus();
        QApplication::processEvents();
        // After author 1.101 is chosen, the recipient list holds every pair in force except 1.101.
        EXPECT_EQ(sorted(comboKeysOf(s.Dv_Nazariyat->Fields()(QStringLiteral("VahedUser2")))),
                  (QStringList{"2.101", "3.101", "4.101", "5.101"}))
            << "every pair in force but the author's";
        press(*s.Dv_Nazariyat, CmdSave);
        // State 0 means the save went through and the view is browsing again. A refused save
        // leaves the record open, in state 1 after New and state 2 after Edit, as the asserts
        // further down show.
        ASSERT_EQ(s.Dv_Nazariyat->State(), 0) << shown().toStdString();
    }
    const QVariant opinion = lastOpinion();
    EXPECT_EQ(opinionValue("Status", opinion), QStringLiteral("1"));
    EXPECT_EQ(opinionValue("UserID", opinion), QStringLiteral("1"));
    EXPECT_EQ(opinionValue("Date", opinion), QStringLiteral("030302")) << "the date column keeps the stored six digits";
    // DateErsal stays null while the opinion is temporary; the final save below stamps it.
    EXPECT_EQ(opinionValue("DateErsal", opinion), QStringLiteral("NULL"));

    // Invisible to the expert, who may not start a chain.
    {
        Frm_KalaRaked_TaeenTaklifNew &s = openDecision(3);
        showRow(*s.Dv_m, key("72001.101"));
        showRow(*s.Dv_D, row);
        EXPECT_EQ(s.Dv_Nazariyat->DataRows(), 0);
        // User 3 neither sees the administrator's temporary opinion nor may start a chain, so New
        // is withheld.
        EXPECT_FALSE(offered(*s.Dv_Nazariyat, CmdNew));
    }

    // Made final and forwarded to the expert: stamped, then read-only.
    {
        Frm_KalaRaked_TaeenTaklifNew &s = openDecision(1);
        showRow(*s.Dv_m, key("72001.101"));
        showRow(*s.Dv_D, row);
        ASSERT_EQ(s.Dv_Nazariyat->DataRows(), 1);
        // New is withheld here because the user already holds a temporary opinion on the row.
        EXPECT_FALSE(offered(*s.Dv_Nazariyat, CmdNew)) << "one temporary opinion at a time";
        press(*s.Dv_Nazariyat, CmdEdit);
        writeOpinion(s, "قيمت بازار اعلام شود", nullptr, "3.101", nullptr, nullptr, true);
        press(*s.Dv_Nazariyat, CmdSave);
        ASSERT_EQ(s.Dv_Nazariyat->State(), 0) << shown().toStdString();
        // Once the opinion is final, Edit and Delete are no longer offered, even to its author.
        EXPECT_FALSE(offered(*s.Dv_Nazariyat, CmdEdit));
        EXPECT_FALSE(offered(*s.Dv_Nazariyat, CmdDelete));
    }
    EXPECT_EQ(opinionValue("Status", opinion), QStringLiteral("4"));
    EXPECT_EQ(opinionValue("kalaRaked_AccessSn_Forward", opinion), QStringLiteral("3.101"));
    // The send stamp is written at the final save as time and date in one text, taken from the
    // fixture's clock.
    EXPECT_EQ(opinionValue("DateErsal", opinion), QStringLiteral("10:30:00 - 1403/03/02"));

    // The recipient sees the row on the opinions screen; no recipient and no market price:
    // both messages; then forwarded to the finisher's pair.
    {
        Frm_KalaRaked_TaeenTaklifNew_NotStarter &s = openOpinions(3);
        EXPECT_EQ(s.windowTitle(), QStringLiteral("اعلام نظر كالاهاي راكد"));
        EXPECT_TRUE(keys(*s.Dv_D).contains(QStringLiteral("72001.101")));
        showRow(*s.Dv_D, row);
        // The administrator's opinion is now final, so the recipient sees it, unlike the temporary
        // one earlier.
        EXPECT_EQ(s.Dv_Nazariyat->DataRows(), 1) << "the final opinion is visible to all";
        ASSERT_TRUE(offered(*s.Dv_Nazariyat, CmdNew));
        press(*s.Dv_Nazariyat, CmdNew);
        writeOpinion(s, "قيمت بازار پايين است", "3.101", nullptr, nullptr, nullptr, true);
        boxes.clear();
        press(*s.Dv_Nazariyat, CmdSave);
        // The refused save stays in state 1 and shows both messages in one pass. The checks
        // therefore report every failure, not just the first.
        EXPECT_EQ(s.Dv_Nazariyat->State(), 1);
        EXPECT_TRUE(shown().contains(KalaRakedDecision::kNeedsRecipient)) << shown().toStdString();
        EXPECT_TRUE(shown().contains(KalaRakedDecision::kMarketRequired)) << shown().toStdString();
        // No cost-price message appears because user 3 lacks that role; the field is locked for
        // insert, as the next line shows.
        EXPECT_FALSE(shown().contains(KalaRakedDecision::kCostRequired)) << "the expert has no cost-price role";
        EXPECT_TRUE(s.Dv_Nazariyat->Fields()(QStringLiteral("RialBahayTamamShode")).LockInsert());
        // Keeps author 3.101 and the final option from the first write, and adds recipient 2.101
        // and market price 95000.
        writeOpinion(s, "قيمت بازار پايين است", nullptr, "2.101", nullptr, "95000", false);
        boxes.clear();
        press(*s.Dv_Nazariyat, CmdSave);
        ASSERT_EQ(s.Dv_Nazariyat->State(), 0) << shown().toStdString();
    }
    const QVariant answerOpinion = lastOpinion();
    EXPECT_EQ(opinionValue("kalaRaked_AccessSn", answerOpinion), QStringLiteral("3.101"));
    EXPECT_EQ(opinionValue("RialDededizer", answerOpinion), QStringLiteral("95000"));
    EXPECT_EQ(opinionValue("UserID", answerOpinion), QStringLiteral("3"));

    // The finisher closes rows: refused where no final opinion allows it, then accepted.
    {
        Frm_KalaRaked_TaeenTaklifNew &s = openDecision(1);
        showRow(*s.Dv_m, key("72001.101"));
        // Closing 72002.101 is refused because it holds only the administrator's temporary opinion
        // and no final opinion that allows it.
        showRow(*s.Dv_D, key("72002.101"));
        press(*s.Dv_D, CmdEdit);
        clickBox(s.optBaste);
        boxes.clear();
        saveRow(*s.Dv_D);
        EXPECT_NE(s.Dv_D->State(), 0);
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_EQ(boxes.shown().last().text, KalaRakedDecision::kCannotClose);
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("هشدار"));
        // Abort drops the refused edit so that the other row can be shown and edited.
        press(*s.Dv_D, datalib::CmdAbort);
        showRow(*s.Dv_D, row);
        press(*s.Dv_D, CmdEdit);
        clickBox(s.optBaste);
        saveRow(*s.Dv_D);
        ASSERT_EQ(s.Dv_D->State(), 0) << shown().toStdString();
        // A closed row is no longer offered for Edit on this screen.
        EXPECT_FALSE(offered(*s.Dv_D, CmdEdit)) << "a closed row is not edited here";
    }
    EXPECT_EQ(count(QStringLiteral("aKalaRakedHA"), QStringLiteral("KalaRakedHaSn = 72001.101 AND CloseRecord = 4")), 1);

    // The notice-state user finalises the notice: refused while a row is open.
    Frm_KalaRaked_TaeenTaklifNew &s = openDecision(3);
    // User 3 holds the notice-state role, so Edit is offered on the notice, unlike the
    // administrator in the role cases.
    showRow(*s.Dv_m, key("72001.101"));
    ASSERT_TRUE(offered(*s.Dv_m, CmdEdit));
    press(*s.Dv_m, CmdEdit);
    typeCell(*s.Dv_m, QStringLiteral("Status2"), QStringLiteral("نهايي"));
    boxes.clear();
    saveRow(*s.Dv_m);
    EXPECT_NE(s.Dv_m->State(), 0);
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.shown().first().text, Frm_KalaRaked_TaeenTaklifNew::kCannotFinalise);
    // The message keeps its line breaks, a blank line between its two sentences.
    EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("نميباشد.\n\nبراي")));
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("امكان نهايي كردن وجود ندارد."));
    press(*s.Dv_m, datalib::CmdAbort);
    // Closes every row of the notice directly, so the retry passes the procedure's check.
    warehouse().Execute(QStringLiteral("UPDATE aKalaRakedHA SET CloseRecord = 4 WHERE KalaRakedID = 72001.101"));
    showRow(*s.Dv_m, key("72001.101"));
    press(*s.Dv_m, CmdEdit);
    typeCell(*s.Dv_m, QStringLiteral("Status2"), QStringLiteral("نهايي"));
    saveRow(*s.Dv_m);
    ASSERT_EQ(s.Dv_m->State(), 0) << shown().toStdString();
    EXPECT_EQ(count(QStringLiteral("aKalaRaked"), QStringLiteral("akalaRakedSn = 72001.101 AND Status2 = 4")), 1);
    // The refresh applies the hide-final filter to the now-final notice; clicking the box
    // afterwards lists all three notices again.
    s.Dv_m->Refresh(false, false);
    EXPECT_EQ(keys(*s.Dv_m), QStringList{"1.101"});
    clickBox(s.chkHideFinal);
    EXPECT_EQ(keys(*s.Dv_m), (QStringList{"1.101", "72001.101", "72002.101"}));
}

// Walks each role and state through one screen, checking which commands are offered and which
// fields are locked. It ends with the cost-price check on a temporary opinion.
TEST_F(SlowMovingDecisionTest, TheCommandsAndColumnsEachRoleAndStateAllows)
{
    // Administrator: starter, finisher, cost price. Clerk: decides what is slow-moving.
    // Expert: market price and the notice's state.
    const struct {
        qint32 user;
        const char *notice;
        const char *row;
        bool noticeEdit;
        bool rowEdit;
        bool opinionNew;
        bool notRakedOpen;  // at Edit of the row
        bool closeOpen;
        bool costBox;
        bool marketBox;
    } cases[] = {
        {1, "72001.101", "72001.101", false, true, true, false, true, true, false},
        {2, "72001.101", "72001.101", false, true, false, true, false, false, false},
        {2, "72001.101", "72003.101", false, true, false, false, false, false, false},  // a final opinion is visible
        {2, "72001.101", "72002.101", false, true, false, true, false, false, false},   // another's temporary one is not
        {3, "72001.101", "72003.101", true, true, true, false, false, false, true},
        {1, "72001.101", "72004.101", false, false, false, false, false, true, false},  // closed row
        {3, "72002.101", "72006.101", true, false, false, false, false, false, true},   // finalised notice
    };
    // Each case opens the screen again as its user, so no case inherits another's edits.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("user ") + std::to_string(c.user) + " row " + c.row);
        Frm_KalaRaked_TaeenTaklifNew &s = openDecision(c.user);
        // Notice 72002.101 is finalised, so it is listed only with hide-final cleared.
        if (QString::fromLatin1(c.notice) == u"72002.101")
            clickBox(s.chkHideFinal);
        showRow(*s.Dv_m, key(c.notice));
        EXPECT_EQ(offered(*s.Dv_m, CmdEdit), c.noticeEdit);
        EXPECT_FALSE(offered(*s.Dv_m, CmdNew));
        showRow(*s.Dv_D, key(c.row));
        EXPECT_EQ(offered(*s.Dv_D, CmdEdit), c.rowEdit);
        EXPECT_EQ(offered(*s.Dv_Nazariyat, CmdNew), c.opinionNew);
        datalib::DataViewFields &nf = s.Dv_Nazariyat->Fields();
        // Locks the cost field both for insert and for update unless the user holds the cost-price
        // role. For the market field, only the update lock is compared.
        EXPECT_EQ(nf(QStringLiteral("RialBahayTamamShode")).LockInsert(), !c.costBox);
        EXPECT_EQ(nf(QStringLiteral("RialBahayTamamShode")).LockUpdate(), !c.costBox);
        EXPECT_EQ(nf(QStringLiteral("RialDededizer")).LockUpdate(), !c.marketBox);
        // Cases whose row is not editable skip the Edit checks.
        if (!c.rowEdit)
            continue;
        press(*s.Dv_D, CmdEdit);
        // openCell gives non-null only when the NotIsRaked cell opens for typing during the edit.
        EXPECT_EQ(openCell(*s.Dv_D, QStringLiteral("NotIsRaked")) != nullptr, c.notRakedOpen);
        EXPECT_EQ(s.Dv_D->Fields()(QStringLiteral("CloseRecord")).LockUpdate(), !c.closeOpen);
        // Abort ends the edit so the screen is left browsing before the next case.
        press(*s.Dv_D, datalib::CmdAbort);
    }

    // The temporary opinion: Edit and Delete for its author only.
    Frm_KalaRaked_TaeenTaklifNew &s = openDecision(1);
    showRow(*s.Dv_m, key("72001.101"));
    showRow(*s.Dv_D, key("72002.101"));
    // The administrator's seeded temporary opinion on 72002.101 is the only opinion listed.
    ASSERT_EQ(s.Dv_Nazariyat->DataRows(), 1);
    EXPECT_TRUE(offered(*s.Dv_Nazariyat, CmdEdit));
    EXPECT_TRUE(offered(*s.Dv_Nazariyat, CmdDelete));
    // With the cost-price role, a cost price is asked on every save, temporary ones too.
    press(*s.Dv_Nazariyat, CmdEdit);
    retype(s.txtRialBahayTamamShode, QString());
    boxes.clear();
    press(*s.Dv_Nazariyat, CmdSave);
    // The save is refused and the record stays in state 2 (Edit), because the cost price is now
    // empty.
    EXPECT_EQ(s.Dv_Nazariyat->State(), 2);
    EXPECT_TRUE(shown().contains(KalaRakedDecision::kCostRequired)) << shown().toStdString();
}

// Values set straight through the fields bypass the combo lists and the disabled commands. The
// save-time checks must still refuse them, and the stored rows must stay as they were.
TEST_F(SlowMovingDecisionTest, TheSaveChecksRefuseForgedEdits)
{
    Frm_KalaRaked_TaeenTaklifNew_NotStarter &s = openOpinions(3);
    showRow(*s.Dv_D, key("72003.101"));
    datalib::DataViewFields &f = s.Dv_Nazariyat->Fields();
    // An opinion in the name of another user's pair, set through the field.
    press(*s.Dv_Nazariyat, CmdNew);
    writeOpinion(s, "جعلي", "3.101", nullptr, nullptr, "1000", false);
    // Sets the author to 1.101, a pair the combo would not offer user 3.
    f(QStringLiteral("VahedUser")).setValue(key("1.101"));
    const qint64 before = count(QStringLiteral("akalaRaked_Nazariyat"));
    boxes.clear();
    press(*s.Dv_Nazariyat, CmdSave);
    EXPECT_NE(s.Dv_Nazariyat->State(), 0);
    EXPECT_TRUE(shown().contains(KalaRakedDecision::kNotOwnPair)) << shown().toStdString();
    // The opinion count is unchanged, so the refused insert wrote nothing.
    EXPECT_EQ(count(QStringLiteral("akalaRaked_Nazariyat")), before);
    press(*s.Dv_Nazariyat, datalib::CmdAbort);

    // A stored final opinion, its Edit forced open: refused at save.
    ASSERT_EQ(s.Dv_Nazariyat->DataRows(), 1);
    // Forces Edit on for the stored final opinion, which the screen withholds.
    s.Dv_Nazariyat->setCommandEnabled(CmdEdit, true);
    press(*s.Dv_Nazariyat, CmdEdit);
    retype(s.txtTozih, QStringLiteral("تغيير"));
    retype(s.txtRialDededizer, QStringLiteral("1"));
    boxes.clear();
    press(*s.Dv_Nazariyat, CmdSave);
    EXPECT_NE(s.Dv_Nazariyat->State(), 0);
    // Either message is accepted, since both the final state and the authorship rule apply to this
    // opinion.
    EXPECT_TRUE(shown().contains(KalaRakedDecision::kFinalKept) || shown().contains(KalaRakedDecision::kNotOwnOpinion))
        << shown().toStdString();
    // The stored text of opinion 2.101 is unchanged after the refusal.
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Tozih FROM akalaRaked_Nazariyat WHERE kalaRaked_NazariyatSn = 2.101"))),
              QStringLiteral("قيمت بازار را اعلام نماييد"));

    // The row's marks without their roles, written through the fields.
    press(*s.Dv_Nazariyat, datalib::CmdAbort);
    press(*s.Dv_D, CmdEdit);
    // Sets NotIsRaked through the field for user 3, who lacks the clerk's role for that mark.
    s.Dv_D->Fields()(QStringLiteral("NotIsRaked")).setValue(1);
    boxes.clear();
    saveRow(*s.Dv_D);
    EXPECT_NE(s.Dv_D->State(), 0);
    EXPECT_TRUE(shown().contains(KalaRakedDecision::kRowMarkWithoutRole)) << shown().toStdString();
    EXPECT_EQ(count(QStringLiteral("aKalaRakedHA"), QStringLiteral("KalaRakedHaSn = 72003.101 AND NotIsRaked = 0")), 1);
    press(*s.Dv_D, datalib::CmdAbort);

    // The row shown while its notice was open; another clerk finalises the notice before the
    // save: refused at save, the row as it was.
    const QVariant notice = scalar(QStringLiteral("SELECT KalaRakedID FROM aKalaRakedHA WHERE KalaRakedHaSn = 72003.101"));
    // Keeps the expiry text so the check after the refused save can compare with it.
    const QString expiry = dbvalue::toText(scalar(QStringLiteral("SELECT DateExp FROM aKalaRakedHA WHERE KalaRakedHaSn = 72003.101")));
    SecondClerk b(folder.server());
    boxes.clear();
    // The first step opens the edit and changes DateExp in the screen. The second finalises the
    // notice through SecondClerk's connection. The third saves, so the check at save time must see
    // the state written after the edit began.
    readChangeSave(
        b,
        [&] {
            press(*s.Dv_D, CmdEdit);
            ASSERT_EQ(s.Dv_D->State(), 2);
            // The DateExp change gives the save something to write. The final check shows it was
            // not stored.
            s.Dv_D->Fields()(QStringLiteral("DateExp")).setValue(QStringLiteral("050101"));
        },
        [&](datalib::Connection &db) { db.Execute(QStringLiteral("UPDATE aKalaRaked SET Status2 = 4 WHERE akalaRakedSn = ?"), {notice}); },
        [&] { saveRow(*s.Dv_D); });
    EXPECT_NE(s.Dv_D->State(), 0);
    EXPECT_TRUE(shown().contains(QStringLiteral("نهايي شده است"))) << shown().toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT DateExp FROM aKalaRakedHA WHERE KalaRakedHaSn = 72003.101"))), expiry);
}

// The finisher closes a row whose final opinion went to the finisher's own pair; between the
// check on Save and the write another clerk takes that pair out of force. The close is refused
// in its write with one message and the row stays open, the pair as B left it.
TEST_F(SlowMovingDecisionTest, AClosePassedBeforeThePairWentInactiveIsRefusedInItsWrite)
{
    // Seeds a final opinion by 3.101 on 72001.101, forwarded to 2.101, the finisher's own pair,
    // which is what lets the close pass its check.
    addOpinion("900.101", "72001.101", "3.101", "2.101", 4);
    SecondClerk b(folder.server());
    Frm_KalaRaked_TaeenTaklifNew &s = openDecision(1);
    showRow(*s.Dv_m, key("72001.101"));
    showRow(*s.Dv_D, key("72001.101"));
    press(*s.Dv_D, CmdEdit);
    clickBox(s.optBaste);
    // Takes pair 2.101 out of force through SecondClerk as soon as Sp_CanChangeStatusKalaRaked has
    // run. The procedure's check therefore passes, and only the check inside the write can refuse.
    // done() confirms the hook fired.
    AfterProcedure between("Sp_CanChangeStatusKalaRaked", [&] {
        b.execute(QStringLiteral("UPDATE akalaRaked_Access SET IsActive = 0 WHERE akalaRaked_AccessSn = 2.101"));
    });
    boxes.clear();
    saveRow(*s.Dv_D);
    ASSERT_TRUE(between.done());
    EXPECT_NE(s.Dv_D->State(), 0);
    // Exactly one message appears, so the refusal is not reported twice.
    EXPECT_EQ(boxes.texts(), QStringList{KalaRakedDecision::kCannotClose});
    EXPECT_EQ(count(QStringLiteral("aKalaRakedHA"), QStringLiteral("KalaRakedHaSn = 72001.101 AND CloseRecord = 4")), 0);
    EXPECT_EQ(count(QStringLiteral("akalaRaked_Access"), QStringLiteral("akalaRaked_AccessSn = 2.101 AND IsActive = 0")), 1);
    press(*s.Dv_D, datalib::CmdAbort);

    // The pair in force again: the same close goes through.
    warehouse().Execute(QStringLiteral("UPDATE akalaRaked_Access SET IsActive = 1 WHERE akalaRaked_AccessSn = 2.101"));
    press(*s.Dv_D, CmdEdit);
    clickBox(s.optBaste);
    boxes.clear();
    saveRow(*s.Dv_D);
    EXPECT_EQ(s.Dv_D->State(), 0) << shown().toStdString();
    EXPECT_EQ(count(QStringLiteral("aKalaRakedHA"), QStringLiteral("KalaRakedHaSn = 72001.101 AND CloseRecord = 4")), 1);
}

// On SQL Server the checking procedures are the server's, whose reads hold nothing once they
// return, and a plain read holds nothing either: each write of the decision screen reads the
// rows its check rests on under the update lock, inside its transaction, before the check
// and before the write.
TEST_F(SlowMovingDecisionTest, OnSqlServerEachCheckInsideTheWriteReadsItsRowsUnderTheLock)
{
    StatementLog log;
    // Routes the warehouse connection through the statement log; the returned guard restores the
    // connection when it goes out of scope.
    const auto restore = warehouseThrough(log.open(folder.server(), "Vemak"));
    addOpinion("900.101", "72001.101", "3.101", "2.101", 4);
    const auto closeRow = [](Frm_KalaRaked_TaeenTaklifNew &s) {
        press(*s.Dv_D, CmdEdit);
        clickBox(s.optBaste);
        saveRow(*s.Dv_D);
    };
    const auto notSlowMoving = [](Frm_KalaRaked_TaeenTaklifNew &s) {
        press(*s.Dv_D, CmdEdit);
        s.Dv_D->Fields()(QStringLiteral("NotIsRaked")).setValue(1);
        saveRow(*s.Dv_D);
    };
    const auto editOpinion = [](Frm_KalaRaked_TaeenTaklifNew &s) {
        press(*s.Dv_Nazariyat, CmdEdit);
        retype(s.txtTozih, QStringLiteral("قيمت تمام شده بررسي شد"));
        retype(s.txtRialBahayTamamShode, QStringLiteral("125000"));
        press(*s.Dv_Nazariyat, CmdSave);
    };
    const auto finalise = [this](Frm_KalaRaked_TaeenTaklifNew &s) {
        // Closes every row of the notice first, so the finalise check has nothing open to refuse.
        warehouse().Execute(QStringLiteral("UPDATE aKalaRakedHA SET CloseRecord = 4 WHERE KalaRakedID = 72001.101"));
        press(*s.Dv_m, CmdEdit);
        typeCell(*s.Dv_m, QStringLiteral("Status2"), QStringLiteral("نهايي"));
        saveRow(*s.Dv_m);
    };
    const struct {
        const char *name;
        qint32 user;
        const char *row;
        std::function<void(Frm_KalaRaked_TaeenTaklifNew &)> act;
        QStringList held;       // "table|condition" of each read under the lock
        const char *procedure;  // the server's check asked after them; nullptr: none
        const char *written;    // "UPDATE [table]"
        const char *stored;     // what the write left, as a condition on the written table
    } cases[] = {
        {"a row closed", 1, "72001.101", closeRow,
         {"akalaRaked_Nazariyat|KalaRakedHaSn = ?", "akalaRaked_Access|UserID = ?"}, "dbo.Sp_CanChangeStatusKalaRaked",
         "aKalaRakedHA", "KalaRakedHaSn = 72001.101 AND CloseRecord = 4"},
        {"a row found not slow-moving", 2, "72002.101", notSlowMoving,
         {"akalaRaked_Nazariyat|KalaRakedHaSn = ? AND (Status = 4"}, nullptr, "aKalaRakedHA",
         "KalaRakedHaSn = 72002.101 AND NotIsRaked = 1"},
        {"an opinion edited by its author", 1, "72003.101", editOpinion,
         {"akalaRaked_Access|akalaRaked_AccessSn = ?", "akalaRaked_Access|akalaRaked_AccessSn = ? AND UserID = ? AND IsActive = 1"},
         nullptr, "akalaRaked_Nazariyat", "Tozih = N'قيمت تمام شده بررسي شد'"},
        {"a notice made final", 3, nullptr, finalise, {"aKalaRakedHA|KalaRakedID = ?"}, "dbo.sp_CanChange_Status2KalaRaked",
         "aKalaRaked", "akalaRakedSn = 72001.101 AND Status2 = 4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Frm_KalaRaked_TaeenTaklifNew &s = openDecision(c.user);
        showRow(*s.Dv_m, key("72001.101"));
        if (c.row)
            showRow(*s.Dv_D, key(c.row));
        // The edit case needs an opinion of the administrator's own. It is seeded with pair 2.101,
        // its UserID is set to 1, and the grid is refreshed to show it.
        if (QString::fromLatin1(c.name).startsWith(u"an opinion")) {
            // The administrator's own temporary opinion on the row.
            addOpinion("901.101", "72003.101", "2.101", nullptr, 1);
            warehouse().Execute(QStringLiteral("UPDATE akalaRaked_Nazariyat SET UserID = 1 WHERE kalaRaked_NazariyatSn = 901.101"));
            s.Dv_Nazariyat->Refresh(false, false);
            showRow(*s.Dv_Nazariyat, key("901.101"));
        }
        // Clears the log so that every position below counts only this action's statements.
        log.clear();
        boxes.clear();
        c.act(s);
        EXPECT_EQ(shown(), QString());
        const QString table = QString::fromLatin1(c.written);
        EXPECT_EQ(count(table, QString::fromUtf8(c.stored)), 1);
        // Requires an order from the transaction's begin. First each locked read comes after
        // begin, then the procedure call after the latest read, then the UPDATE, then the commit.
        // For "a row closed", both locked reads come after begin, then the call to
        // Sp_CanChangeStatusKalaRaked, then UPDATE [aKalaRakedHA], then commit.
        const qsizetype begin = log.find(QStringLiteral("begin"));
        ASSERT_GE(begin, 0) << log.lines().join(u'\n').toStdString();
        qsizetype lastHeld = begin;
        for (const QString &held : c.held) {
            const QString from = QStringLiteral("FROM [%1] WITH (UPDLOCK, ROWLOCK, HOLDLOCK) WHERE %2")
                                     .arg(held.section(u'|', 0, 0), held.section(u'|', 1));
            const qsizetype at = log.find(from, begin);
            EXPECT_GT(at, begin) << from.toStdString() << "\n" << log.lines().join(u'\n').toStdString();
            lastHeld = std::max(lastHeld, at);
        }
        qsizetype checked = lastHeld;
        // Cases with no server procedure require only that the write come after the last locked
        // read.
        if (c.procedure) {
            checked = log.find(QStringLiteral("call ") + QString::fromLatin1(c.procedure), begin);
            EXPECT_GT(checked, lastHeld);
        }
        const qsizetype write = log.find(QStringLiteral("UPDATE [%1]").arg(table), begin);
        const qsizetype commit = log.find(QStringLiteral("commit"), begin);
        EXPECT_GT(write, checked) << log.lines().join(u'\n').toStdString();
        EXPECT_GT(commit, write);
        screen.reset();
    }
}

// Checks which rows the opinions screen lists for each user, with and without closed rows, and
// that print reports the empty list. A finisher may reopen a closed row, but not one of a
// finalised notice.
TEST_F(SlowMovingDecisionTest, TheOpinionsScreenListsTheRowsThatConcernTheUser)
{
    // A final opinion forwarded to the administrator on a row not slow-moving, and one
    // without a recipient by the clerk.
    addOpinion("900.101", "72005.101", "3.101", "2.101", 4);
    // This final opinion by 4.101 has no recipient, and row 72002.101 is absent from every
    // expected list below.
    addOpinion("901.101", "72002.101", "4.101", nullptr, 4);
    // Reads the office name that row 72007.101 should show in VemakName.
    const QString office = scalar(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 1.102")).toString();
    const struct {
        qint32 user;
        bool showClosed;
        QStringList rows;
    } cases[] = {{1, false, {"72003.101", "72007.101"}},
                 {1, true, {"72003.101", "72004.101", "72007.101"}},
                 {3, false, {"72003.101", "72007.101"}},
                 {2, false, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("user ") + std::to_string(c.user));
        Frm_KalaRaked_TaeenTaklifNew_NotStarter &s = openOpinions(c.user);
        // Show-closed starts unchecked, so row 72004.101 appears only in the case that clicks it.
        EXPECT_FALSE(s.chkShowClosed->isChecked());
        if (c.showClosed)
            clickBox(s.chkShowClosed);
        EXPECT_EQ(keys(*s.Dv_D), c.rows);
        if (c.rows.contains(QStringLiteral("72007.101"))) {
            showRow(*s.Dv_D, key("72007.101"));
            EXPECT_EQ(s.Dv_D->Fields()(QStringLiteral("VemakName")).Value().toString(), office);
        }
        // User 2 is listed no rows, so print answers with the no-row message instead of a sheet.
        if (c.rows.isEmpty()) {
            boxes.clear();
            QTest::mouseClick(s.cmdPrint, Qt::LeftButton);
            ASSERT_FALSE(boxes.shown().isEmpty());
            EXPECT_EQ(boxes.shown().last().text, KalaRakedDecision::kNoPrintRow);
        }
    }
    // A finisher may reopen a closed row here, but not a row of a finalised notice.
    warehouse().Execute(QStringLiteral("INSERT INTO akalaRaked_Nazariyat (kalaRaked_NazariyatSn, KalaRakedHaSn, kalaRaked_AccessSn, "
                                       "kalaRaked_AccessSn_Forward, Status) VALUES (902.101, 72006.101, 1.101, 2.101, 4)"));
    Frm_KalaRaked_TaeenTaklifNew_NotStarter &s = openOpinions(1);
    clickBox(s.chkShowClosed);
    showRow(*s.Dv_D, key("72004.101"));
    EXPECT_TRUE(offered(*s.Dv_D, CmdEdit));
    showRow(*s.Dv_D, key("72006.101"));
    // Row 72006.101 belongs to a finalised notice, so Edit is withheld there, while the closed row
    // 72004.101 above stays editable.
    EXPECT_FALSE(offered(*s.Dv_D, CmdEdit));
}

TEST_F(SlowMovingDecisionTest, TheOpinionSheetPrintsAndTheCorpusTextsRun)
{
    // Skipped when no corpus is present, because the last part runs corpus texts.
    VEMAK_SKIP_WITHOUT_CORPUS();
    TempDir dir;
    const struct {
        const char *row;
        int lines;
        QStringList texts;
    } sheets[] = {{"72004.101", 2, {QStringLiteral("فروش به ضايعات پيشنهاد ميشود"), QStringLiteral("فروخته شود")}},
                  {"72001.101", 1, {}}};
    for (const auto &sheet : sheets) {
        SCOPED_TRACE(sheet.row);
        // Adds the goods' description to the expected text, since every sheet shows it.
        const QString goods = scalar(QStringLiteral("SELECT g.Dsc FROM aKalaRakedHA h INNER JOIN aKala g ON g.KalaSN = h.KalaID WHERE h.KalaRakedHaSn = ?"),
                                     {key(sheet.row)})
                                  .toString();
        auto report = planning::kalaRakedReport(key(sheet.row));
        report->Run();
        // The sheet has one line per opinion of the row: two for 72004.101, one for 72001.101.
        EXPECT_EQ(report->rows().rowCount(), sheet.lines);
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(QStringLiteral("sheet.pdf")));
        pdf.Export(report->pages());
        const QString text = reportman::test::readable(
            reportman::test::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")}));
        // Strips all whitespace from the extracted text, and spaces from each expected text,
        // because the layout may break or space words differently from the source.
        const QString flat = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
        QStringList expected = sheet.texts;
        expected << goods << QStringLiteral("نام و امضاء دبير كميته");
        for (const QString &e : expected)
            EXPECT_TRUE(flat.contains(QString(e).remove(u' '))) << e.toStdString() << "\n" << text.toStdString();
    }

    // Print on the screen shows the sheet of the row shown in the report preview.
    Frm_KalaRaked_TaeenTaklifNew &s = openDecision(1);
    showRow(*s.Dv_m, key("72001.101"));
    showRow(*s.Dv_D, key("72004.101"));
    boxes.clear();
    QTest::mouseClick(s.cmdPrint, Qt::LeftButton);
    QApplication::processEvents();
    reportman::ReportViewer *preview = nullptr;
    // Takes the visible ReportViewer among the top-level widgets; if several are visible, the last
    // one found is used.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *v = qobject_cast<reportman::ReportViewer *>(w); v && v->isVisible())
            preview = v;
    }
    ASSERT_NE(preview, nullptr) << shown().toStdString();
    EXPECT_TRUE(boxes.shown().isEmpty()) << shown().toStdString();
    preview->close();
    QApplication::processEvents();

    int ran = 0;
    for (const test::CorpusEntry &entry :
         test::corpusEntriesOf({QStringLiteral("Frm_KalaRaked_TaeenTaklifNew"), QStringLiteral("Frm_KalaRaked_TaeenTaklifNew_NotStarter")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        test::CorpusEntry keyed = entry;
        // Substitutes row 72004.101 for the placeholder, so each corpus text reads that row's two
        // opinions.
        keyed.text.replace(QStringLiteral("{KalaRakedHaSn}"), QStringLiteral("72004.101"));
        const datalib::Recordset rs = warehouse().Execute(test::concreteText(keyed));
        EXPECT_EQ(rs.recordCount(), 2);
        ++ran;
    }
    // Requires exactly two corpus entries across both screens, so a missing or extra entry fails.
    EXPECT_EQ(ran, 2);
}

}  // namespace
