// The surplus and shortage documents' screen driven as a user drives it, on a copy of the
// demo folder (the administrator, program clock 2024-05-22 = 1403/03/02): the deletion window
// as a table, the two buttons' states by period as a table, issuing and deleting with their
// questions, Refresh, a column change that re-runs nothing, the procedures' refusals, and
// switching windows keeping the selected period.

#include "documents/DocumentScreenFixture.h"

#include "platform/datalib/ui/FlexGrid.h"
#include "stocktaking/CorrectionRules.h"
#include "stocktaking/FrmSanadVemakGardani.h"
#include "session/SystemDocuments.h"
#include "stocktaking/Screens.h"
#include "support/db/SecondClerk.h"
#include "support/db/StatementLog.h"
#include "support/gui/MdiAreaHost.h"

#include <QMdiSubWindow>
#include <QScopeGuard>

using namespace vemak;
using namespace vemak::test;
using stocktaking::FrmSanadVemakGardani;

namespace {

// ------------------------------------------------------------------ the deletion window

TEST(CorrectionWindow, TheDifferenceOfTheYyyymmddNumbers)
{
    const std::optional<qint64> none;
    // Each case gives the age stampAge must return, the difference of the two dates written as
    // yyyymmdd numbers, and whether that age under the limit counts as inside. For example,
    // 2024-05-05 against 2024-04-28 gives 20240505 - 20240428 = 77, not the 7 calendar days, so a
    // limit of 76 is outside and 101 inside. Across the year turn, 20240105 - 20231228 = 8877.
    const struct {
        const char *name;
        QDate today;
        QVariant stamp;
        qint64 age;
        std::optional<qint64> limit;
        bool inside;
    } cases[] = {
        {"same month", QDate(2024, 5, 22), QStringLiteral("2024-05-10 09:00:00.000"), 12, 12, true},
        {"same month, one day over", QDate(2024, 5, 22), QDateTime(QDate(2024, 5, 10), QTime(9, 0)), 12, 11, false},
        {"same day", QDate(2024, 5, 22), QStringLiteral("2024/05/22"), 0, 0, true},
        {"the month turn", QDate(2024, 5, 5), QStringLiteral("2024-04-28 17:00:00"), 77, 76, false},
        {"the month turn inside", QDate(2024, 5, 5), QStringLiteral("2024-04-28 17:00:00"), 77, 101, true},
        {"the year turn", QDate(2024, 1, 5), QDateTime(QDate(2023, 12, 28), QTime(8, 0)), 8877, 101, false},
        {"the year turn, a large value", QDate(2024, 1, 5), QDateTime(QDate(2023, 12, 28), QTime(8, 0)), 8877, 8877, true},
        {"empty stamp", QDate(2024, 5, 22), QVariant(), 20240522 - 101, 101, false},
        {"blank stamp", QDate(2024, 5, 22), QStringLiteral(" "), 20240522 - 101, 20240421, true},
        {"missing preference", QDate(2024, 5, 22), QStringLiteral("2024-05-22"), 0, none, false},
    };
    // An age equal to its limit is inside (12 and 12, 0 and 0, 20240421 and 20240421), and one
    // over is outside. The empty and the blank stamp both age as today's number minus 101. A
    // missing limit keeps even a same-day stamp outside.
    for (const auto &c : cases) {
        // Names the failing case in the gtest output, since every case runs in the one test.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stocktaking::stampAge(c.today, c.stamp), c.age);
        EXPECT_EQ(stocktaking::insideDeletionWindow(c.today, c.stamp, c.limit), c.inside);
    }
}

// ------------------------------------------------------------------ the screen

constexpr const char *kScreenPeriod = "941.101";
// A second period whose only count line balances, so issuing it has no difference to document.
constexpr const char *kEvenScreenPeriod = "942.101";

// Every test starts from the demo folder plus two periods in state 4 and their count lines. The
// helpers write rows directly, drive the master grid as a user does, and count correction
// documents against a baseline.
class FrmSanadVemakGardaniTest : public DocumentScreenTest {
protected:
    // The base setup runs first. The screens are registered before open or createScreen looks one
    // up by name. Messages left over from setup are dropped.
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        stocktaking::registerStocktakingScreens();
        boxes.clear();
        // Both periods start in state 4, where the button table expects Issue to be allowed once
        // the numbers are empty.
        addPeriod(kScreenPeriod, "941", 4);
        addPeriod(kEvenScreenPeriod, "942", 4);
        // Goods 1: counted above the book stock; 2: below it, counted twice; 3: equal.
        addLine("941.101", kScreenPeriod, 1, "1.101", "10", "12", nullptr);
        // This line and the one above differ from their book stock and the next one does not,
        // which is why differenceRows expects 2 for this period.
        addLine("942.101", kScreenPeriod, 2, "2.101", "20", "25", "18");
        addLine("943.101", kScreenPeriod, 3, "3.101", "30", "30", nullptr);
        // The even period's single line equals its book stock, so it lists no differences.
        addLine("944.101", kEvenScreenPeriod, 1, "1.101", "10", "10", nullptr);
        // Taken after the inserts, so corrections() is 0 until a test issues something.
        m_demoCorrections = corrections();
    }

    // Only Vaziyat4 takes the given state; it is the column state() reads back. The warehouse, its
    // type, the date and the other state columns are fixed.
    void addPeriod(const char *key, const char *code, int state)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, "
                                           "Date, Vaziyat, Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4) VALUES (?, ?, N'دوره آزمون اصلاحيه', "
                                           "1.101, 1.101, '030302', 4, 4, 4, 4, ?)"),
                            {test::key(key), QString::fromLatin1(code), state});
    }
    // Quantities go through test::key like the keys. A null second count is stored as NULL, not as
    // zero.
    void addLine(const char *key, const char *period, int tag, const char *kala, const char *book, const char *s1,
                 const char *s2)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, "
                                           "Shomaresh1, Shomaresh2) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {test::key(key), test::key(period), tag, test::key(kala), test::key(book), test::key(s1),
                             s2 ? test::key(s2) : QVariant()});
    }
    // Writes the state and both numbers straight to the table. The open screen does not see this
    // until it reads again, as the Refresh test shows.
    void setPeriod(const char *key, int state, const QString &surplus, const QString &shortage)
    {
        warehouse().Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = ?, SarakShomareh = ?, KasriShomareh = ? "
                                           "WHERE VemakGardaniSN = ?"),
                            {state, surplus, shortage, test::key(key)});
    }
    // A correction document of the period's warehouse and type, registered at `stamp`.
    void addCorrection(const char *key, int type, const char *number, const QDateTime &stamp)
    {
        // The program clock holds stamp only for the insert, so the document is registered at that
        // moment. It is then put back so the rest of the test keeps today.
        const QDateTime now = clock.now();
        clock.set(stamp);
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat, "
                                           "IUserId) VALUES (?, ?, 1.101, 1.101, ?, '030302', 4, 1)"),
                            {test::key(key), type, QString::fromLatin1(number)});
        clock.set(now);
    }
    void setPreference(const QVariant &value, bool present = true)
    {
        // The preference row is deleted first so repeated calls leave at most one. With present
        // false the row is absent; with a null value it is present but empty. The button table
        // keeps Delete off in both of these cases.
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'SanadSarakKasri'"));
        if (present)
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefState) "
                                               "VALUES ('SanadSarakKasri', ?, 1)"),
                                {value});
    }

    FrmSanadVemakGardani &open() { return openScreen<FrmSanadVemakGardani>("FrmSanadVemakGardani"); }
    // Looks the period up by the hidden key column rather than by position, so a different listing
    // order does not matter.
    static int rowOf(FrmSanadVemakGardani &w, const char *key)
    {
        datalib::FlexGrid *g = w.FLXMaster();
        return g->FindRow(QString::fromLatin1(key), g->ColIndex(QStringLiteral("HiddenVemakGardaniSN")));
    }
    // Selects a period as a user does, by its row.
    static void select(FrmSanadVemakGardani &w, const char *key)
    {
        const int row = rowOf(w, key);
        // Row 0 is the header, so a result below 1 means the key is not listed. The assert stops
        // the helper before it moves the grid.
        ASSERT_GE(row, 1) << key;
        w.FLXMaster()->setRow(row);
        // Lets the screen's row-change handling run before the caller checks the buttons or the
        // difference grid.
        QApplication::processEvents();
    }
    static QString cellOf(FrmSanadVemakGardani &w, const char *column)
    {
        datalib::FlexGrid *g = w.FLXMaster();
        // Reads from the grid's current row, so it reflects whatever select or the screen itself
        // last chose.
        return g->TextMatrix(g->Row(), g->ColIndex(QString::fromLatin1(column)));
    }
    static QStringList listedKeys(FrmSanadVemakGardani &w)
    {
        QStringList keys;
        datalib::FlexGrid *g = w.FLXMaster();
        // Starts at 1 to skip the header row.
        for (int r = 1; r < g->Rows(); ++r)
            keys << g->TextMatrix(r, g->ColIndex(QStringLiteral("HiddenVemakGardaniSN")));
        return keys;
    }
    // Subtracts the header row, so 0 means no differences.
    static int differenceRows(FrmSanadVemakGardani &w) { return w.Vi_spr_VemakGardani()->FlexGrid()->Rows() - 1; }
    int state(const char *key)
    {
        return scalar(QStringLiteral("SELECT Vaziyat4 FROM aVemakGardani WHERE VemakGardaniSN = ?"), {test::key(key)}).toInt();
    }
    // The correction documents of the warehouse and type beyond the demo's.
    qint64 corrections()
    {
        // Counts documents of types 14 and 114 in warehouse 1.101, less the demo's own. One issue
        // adds a surplus and a shortage document, giving 2, and a delete brings it back to 0.
        return -m_demoCorrections + scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE VemakID = 1.101 AND NoeVemakID = 1.101 AND TarakoneshID IN (14, 114)"))
            .toLongLong();
    }
    void answerAndClick(QPushButton *button, os::MessageResult answer)
    {
        // The answer is queued before the click because the question box is shown during the click
        // itself.
        boxes.answer(answer);
        click(button);
    }

    qint64 m_demoCorrections = 0;
};

TEST_F(FrmSanadVemakGardaniTest, TheButtonsFollowThePeriodSelected)
{
    // With the preference at 101, three days ago is inside: 20240522 - 20240519 = 3. Two months
    // ago is outside: 20240522 - 20240322 = 200.
    const QDateTime today = clock.now();
    const QDateTime twoMonthsAgo = today.addMonths(-2);
    const QString none = stocktaking::kNoCorrectionDocument;
    enum Doc { NoDoc, Inside, Outside };
    enum Pref { Value101, NoRow, Empty };
    // Issue is expected only in state 4 with both numbers empty or both none. Delete is expected
    // only in state 5 with a number set, its document found in aSanad inside the window, and a
    // preference row that holds a value. State 6 enables neither.
    const struct {
        const char *name;
        int state;
        const char *surplus, *shortage;
        Doc doc;
        Pref pref;
        bool issue, remove;
    } cases[] = {
        {"ended, not issued", 4, "", "", NoDoc, Value101, true, false},
        {"ended, both none", 4, "9999999999", "9999999999", NoDoc, Value101, true, false},
        {"ended, one empty one none", 4, "", "9999999999", NoDoc, Value101, false, false},
        {"ended, a number left", 4, "2303000941", "", Inside, Value101, false, false},
        {"issued, inside the window", 5, "2303000941", "9999999999", Inside, Value101, false, true},
        {"issued, by the shortage number", 5, "9999999999", "2303000941", Inside, Value101, false, true},
        {"issued, outside the window", 5, "2303000941", "9999999999", Outside, Value101, false, false},
        {"issued, not found in aSanad", 5, "2303000941", "9999999999", NoDoc, Value101, false, false},
        {"issued, no preference row", 5, "2303000941", "9999999999", Inside, NoRow, false, false},
        {"issued, an empty preference", 5, "2303000941", "9999999999", Inside, Empty, false, false},
        {"issued, none set", 5, "9999999999", "9999999999", NoDoc, Value101, false, false},
        {"opening issued", 6, "2303000941", "9999999999", Inside, Value101, false, false},
    };
    // One screen serves all cases. Each case rewrites the database and presses Refresh, so the
    // buttons must come from the database and not from the previous case.
    FrmSanadVemakGardani &w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's document, so at most one is present.
        warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = 949.101"));
        if (c.doc != NoDoc)
            addCorrection("949.101", QString::fromLatin1(c.surplus) == none || !*c.surplus ? 114 : 14, "2303000941",
                          c.doc == Inside ? today.addDays(-3) : twoMonthsAgo);
        setPreference(c.pref == Empty ? QVariant() : QVariant(101), c.pref != NoRow);
        setPeriod(kScreenPeriod, c.state, QString::fromLatin1(c.surplus), QString::fromLatin1(c.shortage));
        click(w.CmdRefresh);
        select(w, kScreenPeriod);
        // Refresh reloads the grid, so this checks the selection landed on the intended period
        // before the buttons are read.
        EXPECT_EQ(cellOf(w, "HiddenVemakGardaniSN"), QString::fromLatin1(kScreenPeriod));
        EXPECT_EQ(w.cmdTaeed->isEnabled(), c.issue);
        EXPECT_EQ(w.CmdDelete->isEnabled(), c.remove);
    }
}

TEST_F(FrmSanadVemakGardaniTest, ListDifferencesIssueAndDeleteAsAUser)
{
    FrmSanadVemakGardani &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("سند وماک گرداني"));
    // Every warehouse's periods in states 4 to 6, in key order (the demo's 1.101, 3.101 and 6.101
    // among them).
    const QStringList keys = listedKeys(w);
    // The demo's periods come first, then the two added in SetUp, in key order.
    EXPECT_EQ(keys, (QStringList{"1.101", "3.101", "6.101", "941.101", "942.101"}));
    // From the first show the buttons follow the first period (state 6: neither).
    EXPECT_EQ(w.FLXMaster()->Row(), 1);
    EXPECT_FALSE(w.cmdTaeed->isEnabled());
    EXPECT_FALSE(w.CmdDelete->isEnabled());
    EXPECT_FALSE(w.PicSanad->isVisible());

    select(w, kScreenPeriod);
    // Goods 1 and 2 differ and goods 3 does not, giving two difference rows.
    EXPECT_EQ(differenceRows(w), 2);
    EXPECT_TRUE(w.cmdTaeed->isEnabled());
    EXPECT_FALSE(w.CmdDelete->isEnabled());

    // No: nothing is issued.
    answerAndClick(w.cmdTaeed, os::MbResultNo);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("آيا اسناد اصلاحيه وماک گرداني مورد نظر صادر گردد؟"));
    EXPECT_EQ(corrections(), 0);

    boxes.clear();
    // Yes writes the documents, moves the period to state 5, and reloads the grid on the same
    // period with both numbers filled.
    answerAndClick(w.cmdTaeed, os::MbResultYes);
    EXPECT_EQ(state(kScreenPeriod), 5);
    EXPECT_EQ(corrections(), 2);
    EXPECT_EQ(cellOf(w, "HiddenVemakGardaniSN"), QString::fromLatin1(kScreenPeriod));
    EXPECT_TRUE(stocktaking::correctionNumberSet(cellOf(w, "hiddenSarakShomareh")));
    EXPECT_TRUE(stocktaking::correctionNumberSet(cellOf(w, "hiddenKasriShomareh")));
    // The question, then what was made: both documents by the numbers the period now holds.
    ASSERT_EQ(boxes.shown().size(), 2);
    // The result message joins the surplus and shortage texts with a newline, each filled with the
    // number the grid now shows.
    EXPECT_EQ(boxes.shown()[1].text, FrmSanadVemakGardani::kSurplusIssued.arg(cellOf(w, "hiddenSarakShomareh")) + u'\n' +
                                         FrmSanadVemakGardani::kShortageIssued.arg(cellOf(w, "hiddenKasriShomareh")));
    EXPECT_TRUE(boxes.shown()[1].flags & os::MbInformation);
    EXPECT_FALSE(w.cmdTaeed->isEnabled());
    // The buttons switch as soon as the issue finishes, without a Refresh.
    EXPECT_TRUE(w.CmdDelete->isEnabled());

    boxes.clear();
    // A successful delete shows only its question, with no result message. The period returns to
    // state 4 with both documents gone, so Issue is offered again.
    answerAndClick(w.CmdDelete, os::MbResultYes);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("آيا سند اصلاحيه وماک گرداني حذف گردد ؟"));
    EXPECT_EQ(state(kScreenPeriod), 4);
    EXPECT_EQ(corrections(), 0);
    EXPECT_TRUE(w.cmdTaeed->isEnabled());
    EXPECT_FALSE(w.CmdDelete->isEnabled());

    // A period without differences: both numbers "9999999999", no document, nothing to delete.
    select(w, kEvenScreenPeriod);
    EXPECT_EQ(differenceRows(w), 0);
    boxes.clear();
    answerAndClick(w.cmdTaeed, os::MbResultYes);
    EXPECT_EQ(cellOf(w, "hiddenSarakShomareh"), stocktaking::kNoCorrectionDocument);
    EXPECT_EQ(cellOf(w, "hiddenKasriShomareh"), stocktaking::kNoCorrectionDocument);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, FrmSanadVemakGardani::kNothingIssued);
    EXPECT_FALSE(w.cmdTaeed->isEnabled());
    EXPECT_FALSE(w.CmdDelete->isEnabled());

    // F1 opens the screen's help topic.
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_TRUE(services.calls.contains(QStringLiteral("ShowHtmlHelp:Html\\Vemakgardani Sanad Eslahie.htm")));
}

TEST_F(FrmSanadVemakGardaniTest, AColumnChangeRerunsNothingAndRefreshEvaluatesAgain)
{
    FrmSanadVemakGardani &w = open();
    select(w, kScreenPeriod);
    ASSERT_TRUE(w.cmdTaeed->isEnabled());
    // A column change within the same row must not send a single statement to the database.
    const qint64 before = warehouse().statementCount();
    w.FLXMaster()->setCol(3);
    QApplication::processEvents();
    EXPECT_EQ(warehouse().statementCount(), before);
    // Behind the screen's back the period is issued elsewhere: only Refresh shows it.
    setPeriod(kScreenPeriod, 5, stocktaking::kNoCorrectionDocument, stocktaking::kNoCorrectionDocument);
    // The screen does not poll, so after the hidden change Issue still shows as allowed.
    EXPECT_TRUE(w.cmdTaeed->isEnabled());
    click(w.CmdRefresh);
    // Refresh does query again, keeps the same period selected, and re-evaluates Issue to off for
    // state 5.
    EXPECT_GT(warehouse().statementCount(), before);
    EXPECT_EQ(cellOf(w, "HiddenVemakGardaniSN"), QString::fromLatin1(kScreenPeriod));
    EXPECT_FALSE(w.cmdTaeed->isEnabled());
}

TEST_F(FrmSanadVemakGardaniTest, RefusalsAreShownAndTheButtonsFollowTheDatabase)
{
    FrmSanadVemakGardani &w = open();
    select(w, kScreenPeriod);
    ASSERT_TRUE(w.cmdTaeed->isEnabled());

    // Issued by someone else meanwhile: the procedure's message is shown, nothing more is written.
    setPeriod(kScreenPeriod, 5, stocktaking::kNoCorrectionDocument, stocktaking::kNoCorrectionDocument);
    answerAndClick(w.cmdTaeed, os::MbResultYes);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_FALSE(boxes.shown().last().text.isEmpty());
    EXPECT_EQ(corrections(), 0);
    // After the refusal the buttons are evaluated again from the database: state 5 with both
    // numbers none turns both off.
    EXPECT_FALSE(w.cmdTaeed->isEnabled());
    EXPECT_FALSE(w.CmdDelete->isEnabled());

    // Issued for real, then a document is sent to finance: the delete's refusal is shown.
    setPeriod(kScreenPeriod, 4, QString(), QString());
    click(w.CmdRefresh);
    answerAndClick(w.cmdTaeed, os::MbResultYes);
    ASSERT_TRUE(w.CmdDelete->isEnabled());
    // Marks the shortage document, type 114 with the grid's shortage number, as sent to finance.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE VemakID = 1.101 AND TarakoneshID = 114 AND Shomareh = ?"),
                        {cellOf(w, "hiddenKasriShomareh")});
    boxes.clear();
    // The delete is refused with the procedure's message. Both documents stay and the period stays
    // in state 5.
    answerAndClick(w.CmdDelete, os::MbResultYes);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown().last().text.contains(QStringLiteral("به مالي ارسال شده است")));
    EXPECT_EQ(corrections(), 2);
    EXPECT_EQ(state(kScreenPeriod), 5);

    // Outside the window by the time Delete is pressed: no question, only a new evaluation.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = NULL WHERE VemakID = 1.101"));
    click(w.CmdRefresh);
    ASSERT_TRUE(w.CmdDelete->isEnabled());
    // The preference row is removed after Delete was enabled. Pressing Delete checks the window
    // again before asking, so no box appears, the button turns off, and nothing is deleted.
    setPreference(QVariant(), false);
    boxes.clear();
    click(w.CmdDelete);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(w.CmdDelete->isEnabled());
    EXPECT_EQ(corrections(), 2);
}

// The correction documents are the system's own: a second clerk who changed one in the document
// screen after it was issued (a row's quantity, a row of his own, the remark) or put a card on
// a row keeps it, and its twin, with one message naming the changed document; the period stays issued. Without him
// both go as before.
TEST_F(FrmSanadVemakGardaniTest, ADocumentAnotherClerkChangedStaysWithItsTwin)
{
    // Subquery giving the surplus document's key for the number bound to its placeholder.
    const QString sysDocSurplus = QStringLiteral("(SELECT SanadSN FROM aSanad WHERE VemakID = 1.101 AND NoeVemakID = 1.101 "
                                                 "AND TarakoneshID = 14 AND Shomareh = ?)");
    // Only the TarakoneshID comparison contains "= 14" ("= 1.101" does not), so the replacement
    // yields the shortage version.
    const QString sysDocShortage = QString(sysDocSurplus).replace(QStringLiteral("= 14"), QStringLiteral("= 114"));
    // Each change is made as user 2, through the columns the case names. kept counts that change
    // once after the refused delete, so it must read 1.
    const struct {
        const char *name;
        bool surplusSide;     // whose document B changes
        QString change;       // B's statement (the document's number bound); empty: no second clerk
        QString kept;         // counts B's change once it is kept
    } cases[] = {
        {"a row's quantity", true,
         QStringLiteral("UPDATE aRadifeSanad SET MeghdareVaredeh = 7, UUserId = 2 WHERE SanadID = ") + sysDocSurplus,
         QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE MeghdareVaredeh = 7 AND SanadID = ") + sysDocSurplus},
        {"a row added", false,
         QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh, IUserId) SELECT 948.101, SanadSN, "
                        "3.101, 1, 2 FROM aSanad WHERE SanadSN = ") + sysDocShortage,
         QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE RadifeSanadSN = 948.101 AND SanadID = ") + sysDocShortage},
        {"the remark", false,
         QStringLiteral("UPDATE aSanad SET Tozih = N'شمارش دوباره', UUserId = 2 WHERE SanadSN = ") + sysDocShortage,
         QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE Tozih = N'شمارش دوباره' AND SanadSN = ") + sysDocShortage},
        {"a card on a row", true,
         QStringLiteral("INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, SanadID, RadifeSanadID, KalaID, ShomarehKart, "
                        "MeghdareVaredeh, IUserId) SELECT 948.101, SanadID, RadifeSanadSN, KalaID, 948, 1, 2 FROM aRadifeSanad "
                        "WHERE SanadID = ") + sysDocSurplus,
         QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee1 WHERE KarteShenasaeeSN1 = 948.101 AND SanadID = ") + sysDocSurplus},
        {"no second clerk", false, QString(), QString()},
    };
    // A second connection on the same server, acting as the other clerk.
    SecondClerk b(folder.server());
    FrmSanadVemakGardani &w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case issues afresh, because the previous case's cleanup left the period in state 4
        // without documents.
        select(w, kScreenPeriod);
        answerAndClick(w.cmdTaeed, os::MbResultYes);
        ASSERT_EQ(corrections(), 2);
        ASSERT_TRUE(w.CmdDelete->isEnabled());
        // Bound both to the clerk's statement and to the expected message, so the refusal must
        // name this exact document.
        const QString number = cellOf(w, c.surplusSide ? "hiddenSarakShomareh" : "hiddenKasriShomareh");
        boxes.clear();
        // The middle callback makes the clerk's change through the connection it is given. The
        // last callback presses Delete with Yes.
        readChangeSave(
            b, [] {},
            [&](datalib::Connection &db) {
                if (!c.change.isEmpty())
                    db.Execute(c.change, {number});
            },
            [&] { answerAndClick(w.CmdDelete, os::MbResultYes); });
        // With no change, only the question is shown, both documents go, and the period returns to
        // state 4. No cleanup is needed here.
        if (c.change.isEmpty()) {
            EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(corrections(), 0);
            EXPECT_EQ(state(kScreenPeriod), 4);
            continue;
        }
        // The question plus a single message naming the changed document. Both documents remain,
        // not only the changed one.
        ASSERT_EQ(boxes.shown().size(), 2) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.shown()[1].text, session::SystemDocumentChangedError(number).message());
        EXPECT_EQ(corrections(), 2) << "both documents stay";
        EXPECT_EQ(scalar(c.kept, {number}).toInt(), 1);
        EXPECT_EQ(state(kScreenPeriod), 5);
        // Back to an ended period without documents for the next case.
        warehouse().Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID IN (SELECT SanadSN FROM aSanad WHERE VemakID = 1.101 "
                                           "AND NoeVemakID = 1.101 AND TarakoneshID IN (14, 114) AND Shomareh IN (?, ?))"),
                            {cellOf(w, "hiddenSarakShomareh"), cellOf(w, "hiddenKasriShomareh")});
        warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE VemakID = 1.101 AND NoeVemakID = 1.101 AND TarakoneshID IN (14, 114) "
                                           "AND Shomareh IN (?, ?)"),
                            {cellOf(w, "hiddenSarakShomareh"), cellOf(w, "hiddenKasriShomareh")});
        setPeriod(kScreenPeriod, 4, QString(), QString());
        // The screen still shows state 5 until it reads the reset period again.
        click(w.CmdRefresh);
    }

    // As a SQL Server session is sent it: inside the delete's transaction the documents, their
    // rows and the cards on them are read under the update lock before the procedure is called.
    select(w, kScreenPeriod);
    // Issued over the embedded connection. Only the delete below runs through the
    // statement-logging connection.
    answerAndClick(w.cmdTaeed, os::MbResultYes);
    ASSERT_EQ(corrections(), 2);
    StatementLog log;
    const std::shared_ptr<datalib::Connection> embedded = core::session().gConnection;
    core::session().gConnection = log.open(folder.server(), "Vemak");
    // Restores the session connection on every exit from the test, including a failed assert.
    const auto restore = qScopeGuard([embedded] { core::session().gConnection = embedded; });
    boxes.clear();
    answerAndClick(w.CmdDelete, os::MbResultYes);
    EXPECT_EQ(corrections(), 0);
    // Each search starts where the previous one was found, clamped to 0 when that one was missing.
    // The checks therefore prove the order begin, headers, rows, cards, call, commit, and a
    // missing step fails its comparison.
    const qsizetype begin = log.find(QStringLiteral("begin"));
    const qsizetype headers = log.find(QStringLiteral("FROM [aSanad] WITH (UPDLOCK, ROWLOCK, HOLDLOCK)"), std::max(begin, qsizetype(0)));
    const qsizetype rows = log.find(QStringLiteral("FROM [aRadifeSanad] WITH (UPDLOCK, ROWLOCK, HOLDLOCK)"), std::max(headers, qsizetype(0)));
    const qsizetype cards = log.find(QStringLiteral("FROM [aKarteShenasaee1] WITH (UPDLOCK, ROWLOCK, HOLDLOCK)"), std::max(rows, qsizetype(0)));
    const qsizetype call = log.find(QStringLiteral("call Sp_DeleteSanadVemakGardani"), std::max(cards, qsizetype(0)));
    const qsizetype commit = log.find(QStringLiteral("commit"), std::max(call, qsizetype(0)));
    EXPECT_GE(begin, 0);
    EXPECT_GT(headers, begin);
    EXPECT_GT(rows, headers);
    EXPECT_GT(cards, rows);
    EXPECT_GT(call, cards);
    EXPECT_GT(commit, call) << log.lines().join(u'\n').toStdString();
}

// An 81 made on the shortage document marks its rows as being corrected; withdrawn, it leaves
// nothing of a clerk's there, also in a folder whose rows the mark stamped before it was left
// out of the stamp: Delete removes both documents and the period is ended again, so it can be
// issued anew. While the 81 stands, Delete is refused naming it and both documents stay.
TEST_F(FrmSanadVemakGardaniTest, AWithdrawnCorrectionLeavesTheShortageDocumentTheSystems)
{
    // The correction is withdrawn, withdrawn in a folder whose rows were stamped, or left
    // standing.
    FrmSanadVemakGardani &w = open();
    for (const CorrectionLeft c : {CorrectionLeft::Withdrawn, CorrectionLeft::WithdrawnStamped, CorrectionLeft::Standing}) {
        SCOPED_TRACE(int(c));
        select(w, kScreenPeriod);
        answerAndClick(w.cmdTaeed, os::MbResultYes);
        ASSERT_EQ(corrections(), 2);
        const QString number = cellOf(w, "hiddenKasriShomareh");
        // The shortage document's key, found by type 114 and the number the grid shows.
        const QVariant shortage = scalar(QStringLiteral("SELECT SanadSN FROM aSanad WHERE VemakID = 1.101 AND NoeVemakID = 1.101 "
                                                        "AND TarakoneshID = 114 AND Shomareh = ?"),
                                         {number});
        const LeftCorrection correction = leaveCorrection(81, shortage, 1, c);
        boxes.clear();
        answerAndClick(w.CmdDelete, os::MbResultYes);
        // While the correction stands, Delete is refused with a message naming both the document
        // and the correction's number. Nothing is deleted.
        if (c == CorrectionLeft::Standing) {
            ASSERT_EQ(boxes.shown().size(), 2) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(boxes.shown()[1].text, session::SystemDocumentCorrectedError(number, correction.number).message());
            EXPECT_EQ(corrections(), 2);
            EXPECT_EQ(state(kScreenPeriod), 5);
            // Withdrawn now, the same Delete goes through.
            withdrawCorrection(correction.key, shortage);
            click(w.CmdRefresh);
            boxes.clear();
            answerAndClick(w.CmdDelete, os::MbResultYes);
        }
        // Every path ends with only the question box, no documents, state 4 and Issue offered.
        // This leaves the next iteration a period it can issue.
        EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(corrections(), 0);
        EXPECT_EQ(state(kScreenPeriod), 4);
        EXPECT_TRUE(w.cmdTaeed->isEnabled());
    }
}

TEST_F(FrmSanadVemakGardaniTest, SwitchingWindowsKeepsTheSelectedPeriod)
{
    // A visible MDI area, so activation between sub-windows really happens.
    MdiAreaHost host(QSize(1000, 760));
    ASSERT_TRUE(host.exposed());
    // Created and shown through the registry as the application does, rather than through open().
    QWidget *screen = core::createScreen(QStringLiteral("FrmSanadVemakGardani"));
    core::showScreen(screen);
    QApplication::processEvents();
    auto &w = *qobject_cast<FrmSanadVemakGardani *>(screen);
    select(w, kScreenPeriod);
    const int chosen = w.FLXMaster()->Row();
    // A row past the first, so a reset to the default first row would be noticed.
    ASSERT_GT(chosen, 1);

    // Another screen takes the activation, and then ours is made active again.
    QWidget *other = core::createScreen(QStringLiteral("frmVemakGardani"));
    core::showScreen(other);
    QApplication::processEvents();
    auto *ours = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
    ASSERT_NE(ours, nullptr);
    EXPECT_NE(host.area().activeSubWindow(), ours);
    host.area().setActiveSubWindow(ours);
    QApplication::processEvents();
    EXPECT_EQ(host.area().activeSubWindow(), ours);
    // Reactivation must neither move the row nor reload away from the period, and the buttons
    // still follow it.
    EXPECT_EQ(w.FLXMaster()->Row(), chosen);
    EXPECT_EQ(cellOf(w, "HiddenVemakGardaniSN"), QString::fromLatin1(kScreenPeriod));
    EXPECT_TRUE(w.cmdTaeed->isEnabled());
}

}  // namespace

