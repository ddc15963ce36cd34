// The arrival notice screen with two clerks on one data folder: clerk A works in the screen,
// clerk B changes the same notice or sample from another session between A's Edit and A's
// Save. A never writes back what B stored: a notice B closed stays as B left it, a gate record
// serves one notice, the laboratory's results stay the laboratory's, and the laboratory's word
// on finalising holds at the moment the state changes, and a dock document B changed stays
// when the notice's state change would take it away.

#include "NoticeFixture.h"
#include "support/db/SecondClerk.h"
#include "support/ProcedureSpy.h"
#include "support/StepWhileAsked.h"

namespace vemak::test {
namespace {

using namespace datalib;
using receiving::frmBarnameh_New;
constexpr int kNoticeCancelled = 0;
constexpr int kNoticeFinal = 4;

class NoticeTwoClerksTest : public NoticeTest {
protected:
    void SetUp() override
    {
        NoticeTest::SetUp();
        loginAs(1);  // every right: only the other clerk's change decides
        relaxWarehouseRules();
        // A notice complete enough to be saved.
        warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET PeymankarID = 1.101 WHERE BarnamehSN = 902.101"));
        b = std::make_unique<SecondClerk>(folder.server());
    }
    // The notice's goods rows and samples as stored, in key order.
    QString rows()
    {
        const Recordset rs = warehouse().Execute(QStringLiteral(
            "SELECT g.RadifeBarnamehSN, g.MeghdareVaredeh, a.AzmayeshSN, a.MeghdareErsal FROM aRadifeBarnameh g LEFT OUTER JOIN "
            "aAzmayesh a ON a.RadifeBarnamehID = g.RadifeBarnamehSN WHERE g.BarnamehID = 902.101 ORDER BY 1, 3"));
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << dbvalue::toText(rs.rows().value(r, c));
            out << cells.join(u':');
        }
        return out.join(u'|');
    }
    // A notice's columns as stored: NameRanandeh|ShomarehMashin|Tozih|Vaziyat.
    QString notice(const char *noticeKey)
    {
        const Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT NameRanandeh, ShomarehMashin, Tozih, Vaziyat FROM aBarnameh WHERE BarnamehSN = ?"),
            {key(noticeKey)});
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << (dbvalue::isNull(rs.value(i)) ? QStringLiteral("-") : dbvalue::toText(rs.value(i)));
        return out.join(u'|');
    }
    std::unique_ptr<SecondClerk> b;
};

// B makes the notice final or cancels it while A's screen still shows it temporary; whatever
// A then saves there (the header, a goods row, a sample) or deletes is refused with the
// notice's message, and the notice and its rows stay as B left them.
TEST_F(NoticeTwoClerksTest, ANoticeClosedByAnotherClerkTakesNoChangeFromAStaleScreen)
{
    const QString stored = QStringLiteral("-|12 ب 345|-|%1");
    const struct {
        const char *name;
        int closedTo;
        std::function<void()> aStarts;  // before B's change
        std::function<void()> aEnds;   // after it
    } cases[] = {
        {"final, the header saved", kNoticeFinal,
         [this] {
             press(notices(), CmdEdit);
             retype(w().txtNameRanandeh, QStringLiteral("احمد"));
         },
         [this] { press(notices(), CmdSave); }},
        {"cancelled, the header saved", kNoticeCancelled,
         [this] {
             press(notices(), CmdEdit);
             retype(w().txtNameRanandeh, QStringLiteral("احمد"));
         },
         [this] { press(notices(), CmdSave); }},
        {"final, the header deleted", kNoticeFinal, [] {},
         [this] {
             boxes.answer(os::MbResultYes);
             press(notices(), CmdDelete);
         }},
        {"final, a goods row's quantity saved", kNoticeFinal,
         [this] {
             showRow(goods(), key("903.101"));
             press(goods(), CmdEdit);
             typeCell(goods(), QStringLiteral("MeghdareVaredeh"), QStringLiteral("7"));
         },
         [this] { press(goods(), CmdSave); }},
        {"final, a sample saved", kNoticeFinal,
         [this] {
             showNoticeRow("902.101", "900.101", "900.101");
             press(samples(), CmdEdit);
             typeCell(samples(), QStringLiteral("MeghdareErsal"), QStringLiteral("2"));
         },
         [this] { press(samples(), CmdSave); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET Vaziyat = 1 WHERE BarnamehSN = 902.101"));
        const QString rowsBefore = rows();
        open();
        showRow(notices(), key("902.101"));
        c.aStarts();
        b->execute(QStringLiteral("UPDATE aBarnameh SET Vaziyat = ? WHERE BarnamehSN = 902.101"), {c.closedTo});
        boxes.clear();
        c.aEnds();
        EXPECT_EQ(notice("902.101"), stored.arg(c.closedTo));
        EXPECT_EQ(rows(), rowsBefore);
        EXPECT_TRUE(boxes.texts().contains(frmBarnameh_New::kNoticeClosed)) << boxes.texts().join(u'\n').toStdString();
        for (dataview::CXDataView *view : {&samples(), &goods(), &notices()})
            if (view->State() != 0)
                press(*view, CmdAbort);
        screen.reset();
    }
}

// Two clerks name one gate record on two notices at once: the notice saved first keeps it,
// the other is refused inside its save with a message naming the first, and stays in editing.
// The schema holds the rule for any other writer.
TEST_F(NoticeTwoClerksTest, TwoNoticesOnOneGateRecordAtOnce)
{
    open();
    press(notices(), CmdNew);
    retype(w().txtShomarehMashin, QStringLiteral("45 د 678"));
    setHeader("TarafeSanadID", key("5.101"));
    setHeader("PeymankarID", key("1.101"));
    setHeader("VoroodKhoroojId", key("2.101"));
    // B's notice takes the record first.
    b->execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, TarafeSanadID, VoroodKhoroojId) "
                              "VALUES (920.101, 777, '030301', 1.101, 5.101, 2.101)"));
    const qint64 before = count(QStringLiteral("aBarnameh"));
    boxes.clear();
    press(notices(), CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{frmBarnameh_New::kGateTaken.arg(QStringLiteral("777"))});
    EXPECT_EQ(notices().State(), 1) << "still being entered";
    EXPECT_EQ(count(QStringLiteral("aBarnameh")), before);
    EXPECT_EQ(count(QStringLiteral("aBarnameh"), QStringLiteral("VoroodKhoroojId = 2.101")), 1);

    // Another free record: saved.
    setHeader("VoroodKhoroojId", key("3.101"));
    boxes.clear();
    press(notices(), CmdSave);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("aBarnameh"), QStringLiteral("VoroodKhoroojId = 3.101")), 1);

    // An edit moving a notice onto a taken record is refused the same way.
    showRow(notices(), key("902.101"));
    press(notices(), CmdEdit);
    setHeader("VoroodKhoroojId", key("2.101"));
    boxes.clear();
    press(notices(), CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{frmBarnameh_New::kGateTaken.arg(QStringLiteral("777"))});
    EXPECT_EQ(count(QStringLiteral("aBarnameh"), QStringLiteral("BarnamehSN = 902.101 AND VoroodKhoroojId IS NULL")), 1);
    press(notices(), CmdAbort);

    // Past the screen, the schema refuses a second notice on a record.
    EXPECT_THROW(b->execute(QStringLiteral("UPDATE aBarnameh SET VoroodKhoroojId = 2.101 WHERE BarnamehSN = 904.101")), DbError);
}

// Between the laboratory's check and the state change another clerk takes a sample away or
// adds a goods row that needs one: the state change asks the laboratory again and the
// notice stays temporary, with the laboratory's message.
TEST_F(NoticeTwoClerksTest, ALaboratoryChangeAfterTheCheckKeepsTheNoticeTemporary)
{
    // Every sample of the notice has its result: the check passes.
    warehouse().Execute(QStringLiteral("UPDATE aAzmayesh SET Natijeh = 1, NatijehDate = '030302' WHERE AzmayeshSN = 900.101"));
    addSample("902.101", "903.101", "2", "030302");
    const struct {
        const char *name;
        const char *change;
    } cases[] = {
        {"a sample removed", "DELETE FROM aAzmayesh WHERE AzmayeshSN = 902.101"},
        {"a goods row added", "INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh) "
                              "VALUES (930.101, 902.101, 3.101, 2)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmBarnameh_New &s = open();
        showRow(notices(), key("902.101"));
        AfterProcedure between("sp_CheckErsalAzmayesh3", [&] { b->execute(QString::fromLatin1(c.change)); });
        boxes.clear();
        boxes.answer(os::MbResultYes);
        s.cmdChangeVaziat->click();
        ASSERT_TRUE(between.done());
        EXPECT_EQ(stateOf("902.101"), QStringLiteral("1"));
        ASSERT_EQ(boxes.shown().size(), 2) << boxes.texts().join(u'\n').toStdString();
        EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("(100003)"))) << boxes.shown()[1].text.toStdString();
        EXPECT_EQ(boxes.shown()[1].flags, os::MbExclamation);
        screen.reset();
        // The other case starts from the ready notice again.
        warehouse().Execute(QStringLiteral("DELETE FROM aRadifeBarnameh WHERE RadifeBarnamehSN = 930.101"));
        if (count(QStringLiteral("aAzmayesh"), QStringLiteral("AzmayeshSN = 902.101")) == 0)
            addSample("902.101", "903.101", "2", "030302");
    }
}

// The notice screen's sample view stores the sample's own columns only: neither a new
// sample's insert nor an edited sample's update names a laboratory column, so what the
// laboratory enters meanwhile stays.
TEST_F(NoticeTwoClerksTest, TheSampleViewWritesOnlyTheSamplesOwnColumns)
{
    QStringList statements;
    open();
    QObject::connect(&samples(), &dataview::CXDataView::AfterSPExecute, &samples(),
                     [&statements](int, const StoreCommand &command) { statements << command.statement; },
                     Qt::DirectConnection);
    showNoticeRow("902.101", "900.101", "900.101");
    press(samples(), CmdEdit);
    typeCell(samples(), QStringLiteral("MeghdareErsal"), QStringLiteral("3"));
    // Columns of the laboratory's that do not close the sample to the notice clerk.
    b->execute(QStringLiteral("UPDATE aAzmayesh SET Natijeh_Mic = 2, EnghezaDate = '040101', MoshakhaseGhaleb = N'قالب 2' "
                              "WHERE AzmayeshSN = 900.101"));
    press(samples(), CmdSave);
    press(samples(), CmdNew);
    typeCell(samples(), QStringLiteral("MeghdareErsal"), QStringLiteral("4"));
    press(samples(), CmdSave);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    ASSERT_EQ(statements.size(), 2);
    for (const QString &statement : statements) {
        for (const char *column : {"Natijeh", "NatijehDate", "Natijeh_Mic", "EnghezaDate", "VazneTaghribi", "Darajeh",
                                   "MoshakhaseGhaleb", "Tozih", "IDate", "UDate"})
            EXPECT_FALSE(statement.contains(u'[' + QString::fromLatin1(column) + u']')) << statement.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("aAzmayesh"), QStringLiteral("AzmayeshSN = 900.101 AND MeghdareErsal = 3 AND "
                                                                 "Natijeh_Mic = 2 AND EnghezaDate = '040101' AND MoshakhaseGhaleb = N'قالب 2'")),
              1);
}

// B makes the notice final and names another driver while A has it in editing and types a
// driver of its own: A's save writes nothing, A is told once and sees B's notice read again.
TEST_F(NoticeTwoClerksTest, ANoticeMadeFinalByAnotherClerkKeepsItsStateAndValues)
{
    open();
    showRow(notices(), key("902.101"));
    press(notices(), CmdEdit);
    retype(w().txtNameRanandeh, QStringLiteral("احمد"));
    b->execute(QStringLiteral("UPDATE aBarnameh SET NameRanandeh = N'رضا', Vaziyat = 4 WHERE BarnamehSN = 902.101"));
    boxes.clear();
    press(notices(), CmdSave);
    EXPECT_EQ(notice("902.101"), QStringLiteral("رضا|12 ب 345|-|4"));
    ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'\n').toStdString();
    // The closed state says more than the changed driver it came with.
    EXPECT_EQ(boxes.texts().front(), frmBarnameh_New::kNoticeClosed);
    EXPECT_EQ(w().txtNameRanandeh->text(), QStringLiteral("رضا"));
    EXPECT_EQ(dbvalue::toText(notices().Fields()(QStringLiteral("Vaziyat")).Value()), u"4");
}

// Where B changed only what A left alone, A's save writes A's column and B's stays.
TEST_F(NoticeTwoClerksTest, ChangesToOtherColumnsOfTheNoticeAreKept)
{
    open();
    showRow(notices(), key("902.101"));
    press(notices(), CmdEdit);
    retype(w().txtShomarehMashin, QStringLiteral("99 ج 111"));
    b->execute(QStringLiteral("UPDATE aBarnameh SET Tozih = N'بار كامل' WHERE BarnamehSN = 902.101"));
    boxes.clear();
    press(notices(), CmdSave);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(notice("902.101"), QStringLiteral("-|99 ج 111|بار كامل|1"));
}

// A goods row and its samples while the laboratory works: B sends a sample of the goods row
// (rejected, «رد») or gives a sample its result after A's screen offered Edit or Delete. A's
// save or delete is refused inside the write with one message, and the goods row, B's sample
// and its result stay as B left them.
TEST_F(NoticeTwoClerksTest, ALaboratoryStepAfterTheScreenOfferedTheRowKeepsTheRow)
{
    const QString bSample = QStringLiteral(
        "INSERT INTO aAzmayesh (AzmayeshSN, RadifeBarnamehID, ErsalDate, MeghdareErsal, Natijeh, NatijehDate) "
        "VALUES (940.101, 903.101, '030301', 1, 3, '030302')");
    const QString bResult = QStringLiteral("UPDATE aAzmayesh SET Natijeh = 3, NatijehDate = '030306' WHERE AzmayeshSN = 900.101");
    const struct {
        const char *name;
        bool deletes;
        const char *goodsRow;
        const char *sample;  // the sample shown, none for the goods row's own commands
        QString change;      // B's statement, while A edits or while A's delete question is open
        QString refusal;
        const char *stays;   // rows() after the refusal
    } cases[] = {
        {"goods row deleted", true, "903.101", nullptr, bSample, frmBarnameh_New::kGoodsRowHasSample,
         "900.101:10:900.101:1|901.101:5:901.101:1|903.101:6:940.101:1"},
        {"goods row edited", false, "903.101", nullptr, bSample, frmBarnameh_New::kGoodsRowHasSample,
         "900.101:10:900.101:1|901.101:5:901.101:1|903.101:6:940.101:1"},
        {"sample edited", false, "900.101", "900.101", bResult, frmBarnameh_New::kSampleHasResult,
         "900.101:10:900.101:1|901.101:5:901.101:1|903.101:6::"},
        // The delete compares the row as shown, result columns and all: the changed-row text.
        {"sample deleted", true, "900.101", "900.101", bResult, kStaleRowMessage,
         "900.101:10:900.101:1|901.101:5:901.101:1|903.101:6::"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        showNoticeRow("902.101", c.goodsRow, c.sample);
        dataview::CXDataView &view = c.sample ? samples() : goods();
        ASSERT_TRUE(view.CommandEnabled(c.deletes ? CmdDelete : CmdEdit));
        boxes.clear();
        if (c.deletes) {
            StepWhileAsked whileAsked(boxes, [&] { b->execute(c.change); });
            boxes.answer(os::MbResultYes);
            press(view, CmdDelete);
            ASSERT_TRUE(whileAsked.done());
            ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'\n').toStdString();
            EXPECT_EQ(boxes.texts().back(), c.refusal);
        } else {
            press(view, CmdEdit);
            ASSERT_EQ(view.State(), 2);
            typeCell(view, c.sample ? QStringLiteral("MeghdareErsal") : QStringLiteral("MeghdareVaredeh"), QStringLiteral("2"));
            b->execute(c.change);
            press(view, CmdSave);
            EXPECT_EQ(boxes.texts(), QStringList{c.refusal});
        }
        EXPECT_EQ(rows(), QString::fromLatin1(c.stays));
        EXPECT_EQ(count(QStringLiteral("aAzmayesh"), QStringLiteral("Natijeh = 3")), 1);
        if (view.State() != 0)
            press(view, CmdAbort);
        screen.reset();
        // The next case starts from the fixture's rows.
        warehouse().Execute(QStringLiteral("DELETE FROM aAzmayesh WHERE AzmayeshSN = 940.101"));
        warehouse().Execute(QStringLiteral("UPDATE aAzmayesh SET Natijeh = NULL, NatijehDate = NULL WHERE AzmayeshSN = 900.101"));
    }

    // Without another clerk's step the same commands go through: the row without samples is
    // deleted, the sample without a result takes the quantity.
    open();
    showNoticeRow("902.101", "900.101", "900.101");
    press(samples(), CmdEdit);
    typeCell(samples(), QStringLiteral("MeghdareErsal"), QStringLiteral("2"));
    boxes.clear();
    press(samples(), CmdSave);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    showRow(goods(), key("903.101"));
    boxes.answer(os::MbResultYes);
    press(goods(), CmdDelete);
    EXPECT_EQ(rows(), QStringLiteral("900.101:10:900.101:2|901.101:5:901.101:1"));
}

// The notice's temporary dock document is the system's own: once B changed it in the document
// screen (a row's quantity, a row of his own, the remark) or put a card on a row, finalising and then cancelling the
// notice change the notice's state and keep the dock document with B's change, each telling
// A once which document stayed. Without B, finalising takes the document away as before.
TEST_F(NoticeTwoClerksTest, ADockDocumentAnotherClerkChangedStaysWhenTheNoticeMoves)
{
    const QString sysDocDock = QStringLiteral("(SELECT SanadSN FROM aSanad WHERE BarnamehID = 902.101)");
    const struct {
        const char *name;
        QString change;  // B's statement; empty: no second clerk
        QString kept;    // counts B's change once it is kept
    } cases[] = {
        {"a row's quantity",
         QStringLiteral("UPDATE aRadifeSanad SET MeghdareVaredeh = 4, UUserId = 2 WHERE KalaID = 2.101 AND SanadID = ") + sysDocDock,
         QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE MeghdareVaredeh = 4 AND SanadID = ") + sysDocDock},
        {"a row added",
         QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, IUserId) SELECT 935.101, SanadSN, "
                        "10.101, 1, 2 FROM aSanad WHERE SanadSN = ") + sysDocDock,
         QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE RadifeSanadSN = 935.101 AND SanadID = ") + sysDocDock},
        {"the remark", QStringLiteral("UPDATE aSanad SET Tozih = N'تخليه نيمه', UUserId = 2 WHERE SanadSN = ") + sysDocDock,
         QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE Tozih = N'تخليه نيمه' AND SanadSN = ") + sysDocDock},
        {"a card on a row",
         QStringLiteral("INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, SanadID, RadifeSanadID, KalaID, ShomarehKart, "
                        "MeghdareVaredeh, IUserId) SELECT 935.101, SanadID, RadifeSanadSN, KalaID, 935, 1, 2 FROM aRadifeSanad "
                        "WHERE KalaID = 2.101 AND SanadID = ") + sysDocDock,
         QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee1 WHERE KarteShenasaeeSN1 = 935.101 AND SanadID = ") + sysDocDock},
        {"the laboratory's older card",
         QStringLiteral("INSERT INTO aKarteShenasaee (KarteShenasaeeSN, SanadID, RadifeSanadID, ShomarehKart, Meghdar, IsHavaleh) "
                        "SELECT 936.101, SanadID, RadifeSanadSN, 936, 1, 0 FROM aRadifeSanad WHERE KalaID = 2.101 AND SanadID = ") +
             sysDocDock,
         QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee WHERE KarteShenasaeeSN = 936.101 AND SanadID = ") + sysDocDock},
        {"no second clerk", QString(), QString()},
    };
    // Every sample of the notice has its result: finalising passes the laboratory.
    warehouse().Execute(QStringLiteral("UPDATE aAzmayesh SET Natijeh = 1, NatijehDate = '030302' WHERE AzmayeshSN = 900.101"));
    addSample("902.101", "903.101", "2", "030302");
    const auto dockDocuments = [this] { return count(QStringLiteral("aSanad"), QStringLiteral("BarnamehID = 902.101")); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmBarnameh_New &s = open();
        showRow(notices(), key("902.101"));
        s.cmdMakeTempDocument->click();
        ASSERT_EQ(dockDocuments(), 1) << boxes.texts().join(u'|').toStdString();
        const QString number = dbvalue::toText(scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ") + sysDocDock));
        const QString kept = frmBarnameh_New::kDockDocumentKept.arg(number);
        boxes.clear();
        readChangeSave(
            *b, [] {},
            [&](Connection &db) {
                if (!c.change.isEmpty())
                    db.Execute(c.change);
            },
            [&] {
                boxes.answer(os::MbResultYes);
                s.cmdChangeVaziat->click();
            });
        EXPECT_EQ(stateOf("902.101"), QStringLiteral("4"));
        if (c.change.isEmpty()) {
            EXPECT_EQ(boxes.texts(), QStringList{frmBarnameh_New::kFinalQuestion});
            EXPECT_EQ(dockDocuments(), 0);
            continue;
        }
        EXPECT_EQ(boxes.texts(), (QStringList{frmBarnameh_New::kFinalQuestion, kept}));
        EXPECT_EQ(dockDocuments(), 1);
        EXPECT_EQ(scalar(c.kept).toInt(), 1);

        // Cancelling the final notice: cancelled, its usage line written, the document kept.
        const qint64 lines = cancelLines("902.101");
        boxes.clear();
        boxes.answer(os::MbResultYes);
        s.cmdEbtal->click();
        EXPECT_EQ(boxes.texts(), (QStringList{frmBarnameh_New::kCancelQuestion, kept}));
        EXPECT_EQ(stateOf("902.101"), QStringLiteral("0"));
        EXPECT_EQ(cancelLines("902.101"), lines + 1);
        EXPECT_EQ(dockDocuments(), 1);
        EXPECT_EQ(scalar(c.kept).toInt(), 1);
        screen.reset();
        // The next case starts from the temporary notice without a dock document.
        warehouse().Execute(QStringLiteral("DELETE FROM aBarnamehSanadBarandaz"));
        warehouse().Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID = ") + sysDocDock);
        warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE BarnamehID = 902.101"));
        warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET Vaziyat = 1 WHERE BarnamehSN = 902.101"));
    }
}

}  // namespace
}  // namespace vemak::test
