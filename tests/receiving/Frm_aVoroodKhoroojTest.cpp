// The gate register driven offscreen as the gate clerk uses it: opened from the menu, a
// vehicle typed in and saved with the server clock's stamp, edits that keep the stamps, the
// check before Save and Delete, the exit announcement, refusals with their messages, the
// exit button under the rights, the grid's columns, help and unload.

#include "GateFixture.h"

#include "core/ShamsiCalendar.h"
#include "ReceivingMenuFixture.h"
#include "platform/base/StoredDateRange.h"
#include "platform/os/KeyboardLayout.h"
#include "support/db/SecondClerk.h"
#include "support/db/StatementLog.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QHeaderView>
#include <QMdiArea>
#include <QScopeGuard>

using namespace vemak;
using namespace vemak::test;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using receiving::Frm_aVoroodKhorooj;

namespace {

const QString kExitAnnounced = QStringLiteral("خروج اين ماشين اعلام شده است و قابل تغيير نيست");
const QString kAlreadyLeft = QStringLiteral("خروج اين ماشين قبلا اعلام شده است");
constexpr int kExitQuestionFlags = 1048868;

class RegisterTest : public GateTest {
protected:
    Frm_aVoroodKhorooj &w() { return *static_cast<Frm_aVoroodKhorooj *>(screen.get()); }
    dataview::CXDataView &dv() { return *w().DV_aVoroodKhorooj(); }

    // A vehicle typed into a new row and saved.
    void addVehicle(const QString &vehicle, const QString &driver)
    {
        press(dv(), CmdNew);
        typeCell(dv(), QStringLiteral("Shomareh"), vehicle);
        typeCell(dv(), QStringLiteral("NameRanandeh"), driver);
        press(dv(), CmdSave);
    }
    void clickExit()
    {
        QTest::mouseClick(w().cmdElamKhorooj, Qt::LeftButton);
        QApplication::processEvents();
    }
    QVariant newestKey() { return scalar(QStringLiteral("SELECT MAX(VoroodKhoroojId) FROM aVoroodKhorooj")); }
};

// The program's own clock of the day: each reading one second later than the one before,
// starting a second before midnight, every reading remembered.
class SteppingClock final : public os::Clock {
public:
    explicit SteppingClock(QDateTime start) : m_start(std::move(start)) {}
    QDateTime now() const override
    {
        const QDateTime at = m_start.addSecs(m_readings++);
        m_seen.append(at);
        return at;
    }
    // "yymmdd hh:mm" of every reading given.
    QStringList stampsGiven() const
    {
        QStringList stamps;
        for (const QDateTime &at : m_seen)
            stamps << shamsi::storedText(shamsi::fromGregorian(at.date())) + u' ' + at.time().toString(QStringLiteral("HH:mm"));
        return stamps;
    }

private:
    QDateTime m_start;
    mutable qint64 m_readings = 0;
    mutable QList<QDateTime> m_seen;
};

TEST_F(RegisterTest, TheListIsTheCurrentWarehousesNewestEntryFirst)
{
    Frm_aVoroodKhorooj &s = openRegister();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("ورود  و  خروج"));
    EXPECT_EQ(s.Label1->text(), QStringLiteral("ورود  و  خروج :"));
    EXPECT_EQ(s.cmdElamKhorooj->text(), QStringLiteral("اعلام خروج"));
    EXPECT_EQ(keys(dv()), (QStringList{QStringLiteral("3.101"), QStringLiteral("2.101"), QStringLiteral("1.101")}));
    EXPECT_EQ(cellOf(dv(), key("3.101"), QStringLiteral("VemakId")), QStringLiteral("وماک مركزي كارخانه"));
    EXPECT_EQ(cellOf(dv(), key("1.101"), QStringLiteral("DateKorooj")), QStringLiteral("03/02/25"));

    // Another warehouse's register is its own.
    screen.reset();
    core::session().gVemakSN = dec("5.101");
    openRegister();
    EXPECT_EQ(keys(dv()), QStringList{QStringLiteral("4.101")});
}

// Captions, the columns shown and hidden, and the two columns a user types into.
TEST_F(RegisterTest, TheGridShowsTheRegistersColumnsAndEditsOnlyVehicleAndDriver)
{
    openRegister();
    datalib::FlexGrid &g = *dv().FlexGrid();
    const struct {
        const char *field;
        const char *title;  // nullptr: no column shown
        bool typed;
    } fields[] = {
        {"VoroodKhoroojId", nullptr, false}, {"VemakId", "نام وماک", false},     {"Shomareh", "شماره ماشين", true},
        {"NameRanandeh", "نام راننده", true}, {"Tozih", nullptr, false},         {"MashinId", nullptr, false},
        {"TimeVorood", "ساعت ورود", false},   {"DateVorood", "تاريخ ورود", false}, {"TimeKorooj", "ساعت خروج", false},
        {"DateKorooj", "تاريخ خروج", false},  {"VaznePor", nullptr, false},      {"VazneKhali", nullptr, false},
    };
    press(dv(), CmdNew);
    for (const auto &f : fields) {
        SCOPED_TRACE(f.field);
        const QString field = QString::fromLatin1(f.field);
        const int col = shownColumn(dv(), field);
        if (!f.title) {
            EXPECT_TRUE(col < 0 || g.ColHidden(col));
            continue;
        }
        ASSERT_GE(col, 0);
        EXPECT_FALSE(g.ColHidden(col));
        EXPECT_EQ(g.TextMatrix(0, col), QString::fromUtf8(f.title));
        EXPECT_EQ(openCell(dv(), field) != nullptr, f.typed);
        g.commitCellEdit();
    }
    EXPECT_EQ(dv().Fields()(QStringLiteral("VoroodKhoroojId")).Value().toString(), QStringLiteral("0.101"));
    EXPECT_EQ(dbvalue::toText(dv().Fields()(QStringLiteral("VemakId")).Value()), QStringLiteral("1.101"));
    EXPECT_EQ(os::lastRequestedKeyboardLayout(), QStringLiteral("00000429")) << "New asks for the Persian keyboard";
}

// The clerk enters a vehicle from the keyboard: Tab from the warehouse reaches the vehicle's
// cell with its editor open, so a number pasted there (Ctrl+V) is kept; Tab goes on to the
// driver, typed in; Save stores both. Tab over a browsed row opens nothing.
TEST_F(RegisterTest, TabOpensTheCellItReachesSoAPastedNumberIsKept)
{
    openRegister();
    datalib::FlexGrid &g = *dv().FlexGrid();
    const int warehouse = shownColumn(dv(), QStringLiteral("VemakId"));
    ASSERT_GE(warehouse, 0);

    // Browsing: Tab moves the current cell and starts no edit.
    showRow(dv(), key("2.101"));
    g.setCol(warehouse);
    g.tableView()->setFocus();
    QTest::keyClick(g.tableView(), Qt::Key_Tab);
    EXPECT_EQ(g.cellEditor(), nullptr);
    EXPECT_EQ(dv().State(), 0);

    press(dv(), CmdNew);
    g.setRow(editedGridRow(dv()));
    g.setCol(warehouse);
    g.tableView()->setFocus();
    QTest::keyClick(g.tableView(), Qt::Key_Tab);
    EXPECT_EQ(g.Col(), shownColumn(dv(), QStringLiteral("Shomareh")));
    auto *vehicle = qobject_cast<QLineEdit *>(g.cellEditor());
    ASSERT_NE(vehicle, nullptr) << "Tab left the vehicle's cell closed";
    QGuiApplication::clipboard()->setText(QStringLiteral("48 ج 915"));
    QTest::keyClick(vehicle, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(vehicle->text(), QStringLiteral("48 ج 915"));

    QTest::keyClick(vehicle, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(g.Col(), shownColumn(dv(), QStringLiteral("NameRanandeh")));
    auto *driver = qobject_cast<QLineEdit *>(g.cellEditor());
    ASSERT_NE(driver, nullptr) << "Tab left the driver's cell closed";
    typeText(driver, QStringLiteral("رضا احمدي"));
    g.commitCellEdit();
    press(dv(), CmdSave);
    ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(stored(newestKey(), QStringLiteral("Shomareh, NameRanandeh")), QStringLiteral("48 ج 915|رضا احمدي"));
}

// Escape in a cell takes back what was typed in that cell alone: the vehicle typed before stays
// in the row being made or changed; a second Escape gives up the row, and nothing is stored.
TEST_F(RegisterTest, EscapeUndoesTheCellFirstAndTheRowOnTheSecond)
{
    const struct {
        const char *name;
        const char *rowKey;  // nullptr: a new row, typed into the entry row
        int state;
    } cases[] = {
        {"a new row", nullptr, 1},
        {"a row changed", "2.101", 2},
    };
    openRegister();
    datalib::FlexGrid &g = *dv().FlexGrid();
    const int vehicleCol = shownColumn(dv(), QStringLiteral("Shomareh"));
    const int driverCol = shownColumn(dv(), QStringLiteral("NameRanandeh"));
    const QString before = stored(key("2.101"));
    const QVariant newest = newestKey();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int row = c.rowKey ? g.FixedRows() + int(rowKeys(dv()).indexOf(QString::fromLatin1(c.rowKey))) : g.Rows() - 1;
        const QString driverBefore = g.TextMatrix(row, driverCol);
        // The vehicle typed and left with Tab for the driver's cell, which is typed in.
        g.setRow(row);
        g.setCol(vehicleCol);
        g.tableView()->setFocus();
        QTest::keyClicks(g.tableView(), QStringLiteral("9"));
        auto *vehicle = qobject_cast<QLineEdit *>(g.cellEditor());
        ASSERT_NE(vehicle, nullptr) << "typing opened no cell";
        vehicle->selectAll();
        typeText(vehicle, QStringLiteral("48 ج 915"));
        QTest::keyClick(vehicle, Qt::Key_Tab);
        QApplication::processEvents();
        auto *driver = qobject_cast<QLineEdit *>(g.cellEditor());
        ASSERT_NE(driver, nullptr) << "Tab left the driver's cell closed";
        typeText(driver, QStringLiteral("رضا"));
        ASSERT_EQ(dv().State(), c.state);
        const int edited = editedGridRow(dv());

        QTest::keyClick(driver, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(g.cellEditor(), nullptr);
        EXPECT_EQ(dv().State(), c.state) << "one Escape gave up the whole row";
        EXPECT_EQ(g.TextMatrix(edited, vehicleCol), QStringLiteral("48 ج 915"));
        EXPECT_EQ(g.TextMatrix(edited, driverCol), driverBefore);

        QTest::keyClick(g.tableView(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(dv().State(), 0);
        EXPECT_EQ(stored(key("2.101")), before);
        EXPECT_EQ(newestKey(), newest);
        EXPECT_EQ(keys(dv()).size(), 3) << "the given-up row is still listed";
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A new row gets its entry stamp from the server's clock when it is saved: the time and the
// day of one moment, the day stored as yymmdd whatever the year.
TEST_F(RegisterTest, SavingANewRowStampsTheServersClock)
{
    const struct {
        const char *name;
        QDateTime at;
        const char *date;
        const char *time;
    } cases[] = {
        {"1399/12/07", QDateTime(QDate(2021, 2, 25), QTime(9, 5, 40)), "991207", "09:05"},
        {"1403/09/12", QDateTime(QDate(2024, 12, 2), QTime(16, 30)), "030912", "16:30"},
        {"a second before midnight", QDateTime(QDate(2024, 12, 2), QTime(23, 59, 59)), "030912", "23:59"},
        {"a second after midnight", QDateTime(QDate(2024, 12, 3), QTime(0, 0, 1)), "030913", "00:00"},
    };
    openRegister();
    QStringList added;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clock.set(c.at);
        addVehicle(QStringLiteral("11 ب 111"), QString::fromUtf8(c.name));
        ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
        const QVariant k = newestKey();
        added.prepend(dbvalue::toText(k));
        EXPECT_EQ(stored(k, QStringLiteral("DateVorood, TimeVorood, VemakId")),
                  QString::fromLatin1(c.date) + u'|' + QString::fromLatin1(c.time) + QStringLiteral("|1.101"));
        EXPECT_EQ(cellOf(dv(), k, QStringLiteral("TimeVorood")), QString::fromLatin1(c.time));
    }
    // Newest first: after midnight, before midnight, 1403/09/12, then the demo's 1403
    // spring rows, and the 1399 row last although its stored text is the greatest.
    EXPECT_EQ(keys(dv()), (QStringList{added[0], added[1], added[2], QStringLiteral("3.101"), QStringLiteral("2.101"),
                                       QStringLiteral("1.101"), added[3]}));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// Where a grid sorts on a title click (its explorer bar, which the register's grid does not
// switch on by itself), the entry date's title sorts by the day: 1399 above 1403 ascending and
// below it descending, whatever the stored texts say.
TEST_F(RegisterTest, TheDateTitleSortsByTheDay)
{
    addGateRow({"8.101", "1.101", "88 ه 888", "كاوه", "991207", "09:05"});
    addGateRow({"9.101", "1.101", "99 و 999", "بابك", "030912", "16:30"});
    openRegister();
    datalib::FlexGrid &g = *dv().FlexGrid();
    g.setExplorerBar(7);
    QHeaderView *header = g.tableView()->horizontalHeader();
    const int date = shownColumn(dv(), QStringLiteral("DateVorood"));
    ASSERT_GE(date, 0);
    const auto clickTitle = [&] {
        const int x = header->sectionViewportPosition(date) + header->sectionSize(date) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
        QApplication::processEvents();
    };
    const QStringList newestFirst{QStringLiteral("9.101"), QStringLiteral("3.101"), QStringLiteral("2.101"),
                                  QStringLiteral("1.101"), QStringLiteral("8.101")};
    EXPECT_EQ(keys(dv()), newestFirst);
    clickTitle();
    // Rows of one day keep the list's own order (latest entry first) under the click's.
    EXPECT_EQ(keys(dv()), (QStringList{QStringLiteral("8.101"), QStringLiteral("1.101"), QStringLiteral("3.101"),
                                       QStringLiteral("2.101"), QStringLiteral("9.101")}));
    clickTitle();
    EXPECT_EQ(keys(dv()), newestFirst);
    EXPECT_EQ(g.TextMatrix(g.FixedRows(), date), QStringLiteral("03/09/12"));
}

// Across midnight the server's clock moves on between readings: the row's date and time
// are still those of one reading.
TEST_F(RegisterTest, TheEntryStampIsOneReadingOfTheClock)
{
    openRegister();
    SteppingClock stepping(QDateTime(QDate(2024, 12, 2), QTime(23, 59, 59)));
    os::setClock(&stepping);
    press(dv(), CmdNew);
    typeCell(dv(), QStringLiteral("Shomareh"), QStringLiteral("90 ن 900"));
    press(dv(), CmdSave);
    os::setClock(&clock);
    ASSERT_EQ(dv().State(), 0);
    const QString stamp = stored(newestKey(), QStringLiteral("DateVorood + ' ' + TimeVorood"));
    EXPECT_TRUE(stepping.stampsGiven().contains(stamp)) << stamp.toStdString() << " is no reading of "
                                                        << stepping.stampsGiven().join(u',').toStdString();
}

TEST_F(RegisterTest, EditingKeepsTheStampsAndChecksWithTheRowsKey)
{
    ProcedureSpy check("sp_Check_VoroodKhorooj");
    openRegister();
    clock.set(QDateTime(QDate(2024, 5, 22), QTime(15, 45)));
    addVehicle(QStringLiteral("55 ل 555"), QStringLiteral("جواد نوري"));
    const QVariant added = newestKey();
    EXPECT_EQ(check.arguments(), QStringList{QStringLiteral("0.101")}) << "a new row passes the key's default";

    clock.set(QDateTime(QDate(2024, 5, 23), QTime(8, 0)));
    for (const QString &rowKey : {QStringLiteral("2.101"), dbvalue::toText(added)}) {
        SCOPED_TRACE(rowKey.toStdString());
        const QVariant k = key(rowKey.toLatin1().constData());
        const QString before = stored(k, QStringLiteral("DateVorood, TimeVorood"));
        check.clear();
        showRow(dv(), k);
        press(dv(), CmdEdit);
        typeCell(dv(), QStringLiteral("NameRanandeh"), QStringLiteral("راننده جديد"));
        press(dv(), CmdSave);
        ASSERT_EQ(dv().State(), 0);
        // The check on Save, and the same again inside the write.
        EXPECT_EQ(check.arguments(), QStringList({rowKey, rowKey}));
        EXPECT_EQ(stored(k, QStringLiteral("DateVorood, TimeVorood")), before);
        EXPECT_EQ(stored(k, QStringLiteral("NameRanandeh")), QStringLiteral("راننده جديد"));
    }
}

TEST_F(RegisterTest, TheExitAnnouncementAskedAndAnswered)
{
    ProcedureSpy exit("sp_Set_ElamKhorooj");
    Frm_aVoroodKhorooj &s = openRegister();
    showRow(dv(), key("2.101"));
    ASSERT_TRUE(s.cmdElamKhorooj->isEnabled());
    // Another user's edit of the row: only a re-read shows it.
    warehouse().Execute(QStringLiteral("UPDATE aVoroodKhorooj SET NameRanandeh = N'تغيير ديگران' WHERE VoroodKhoroojId = 2.101"));

    boxes.answer(os::MbResultNo);
    clickExit();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("آيا خروج ماشين فوق را تاييد مي كنيد؟"));
    EXPECT_EQ(boxes.shown()[0].flags, kExitQuestionFlags);
    ASSERT_FALSE(core::session().gVemakName.trimmed().isEmpty());
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("اعلام خروج ") + core::session().gVemakName.trimmed());
    EXPECT_TRUE(exit.calls().isEmpty());
    EXPECT_EQ(cellOf(dv(), key("2.101"), QStringLiteral("NameRanandeh")), QStringLiteral("حسن كريمي")) << "not re-read";
    EXPECT_EQ(stored(key("2.101"), QStringLiteral("DateKorooj")), QStringLiteral("-"));

    clock.set(QDateTime(QDate(2024, 5, 22), QTime(17, 5)));
    boxes.clear();
    boxes.answer(os::MbResultYes);
    clickExit();
    EXPECT_EQ(boxes.shown().size(), 1) << "the question only";
    EXPECT_EQ(exit.arguments(), QStringList{QStringLiteral("2.101|17:05|030302")});
    EXPECT_EQ(stored(key("2.101"), QStringLiteral("DateKorooj, TimeKorooj")), QStringLiteral("030302|17:05"));
    EXPECT_EQ(cellOf(dv(), key("2.101"), QStringLiteral("TimeKorooj")), QStringLiteral("17:05"));
    EXPECT_EQ(cellOf(dv(), key("2.101"), QStringLiteral("NameRanandeh")), QStringLiteral("تغيير ديگران")) << "re-read";

    // The row has left: a second press asks nothing and calls nothing, though the button is on.
    boxes.clear();
    EXPECT_TRUE(s.cmdElamKhorooj->isEnabled());
    clickExit();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(exit.calls().size(), 1);
    EXPECT_EQ(stored(key("2.101"), QStringLiteral("DateKorooj, TimeKorooj")), QStringLiteral("030302|17:05"));
}

// Each procedure's refusal is shown as it came, with the critical icon, and the row stays
// where it was: in edit, in the grid, or re-read.
TEST_F(RegisterTest, RefusalsAreShownAndTheRowIsKept)
{
    openRegister();
    // Save of an edited row whose exit another user announced meanwhile.
    showRow(dv(), key("3.101"));
    press(dv(), CmdEdit);
    typeCell(dv(), QStringLiteral("Shomareh"), QStringLiteral("99 ی 999"));
    warehouse().Execute(QStringLiteral(
        "UPDATE aVoroodKhorooj SET DateKorooj = '030302', TimeKorooj = '10:00' WHERE VoroodKhoroojId = 3.101"));
    press(dv(), CmdSave);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, kExitAnnounced);
    EXPECT_EQ(boxes.shown()[0].flags, 16);
    EXPECT_EQ(dv().State(), 2) << "the row stays in edit";
    EXPECT_EQ(stored(key("3.101"), QStringLiteral("Shomareh")), QStringLiteral("78 س 912 ايران 33"));
    dv().DataView().engine().Abort();

    // The exit of a row whose exit another user announced since the list was read.
    addGateRow({"7.101", "1.101", "10 الف 100", "ناصر", "030302", "09:00"});
    dv().Refresh(false, false);
    showRow(dv(), key("7.101"));
    warehouse().Execute(QStringLiteral(
        "UPDATE aVoroodKhorooj SET DateKorooj = '030302', TimeKorooj = '09:30' WHERE VoroodKhoroojId = 7.101"));
    boxes.clear();
    boxes.answer(os::MbResultYes);
    clickExit();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, kAlreadyLeft);
    EXPECT_EQ(boxes.shown()[1].flags, 16);
    EXPECT_EQ(cellOf(dv(), key("7.101"), QStringLiteral("TimeKorooj")), QStringLiteral("09:30")) << "re-read all the same";
    EXPECT_EQ(stored(key("7.101"), QStringLiteral("TimeKorooj")), QStringLiteral("09:30"));

    // Delete of a row that has left, by the administrator (the clerks delete nothing).
    screen.reset();
    loginAs(1);
    openRegister();
    boxes.clear();
    showRow(dv(), key("1.101"));
    boxes.answer(os::MbResultYes);  // the view's delete question would be answered Yes
    press(dv(), CmdDelete);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, kExitAnnounced);
    EXPECT_EQ(boxes.shown()[0].flags, 16);
    EXPECT_TRUE(keys(dv()).contains(QStringLiteral("1.101")));
    EXPECT_EQ(count(QStringLiteral("aVoroodKhorooj"), QStringLiteral("VoroodKhoroojId = 1.101")), 1);

    // An open row can go.
    boxes.clear();
    showRow(dv(), key("2.101"));
    boxes.answer(os::MbResultYes);
    press(dv(), CmdDelete);
    EXPECT_EQ(count(QStringLiteral("aVoroodKhorooj"), QStringLiteral("VoroodKhoroojId = 2.101")), 0);
}

// Another clerk announces a vehicle's exit after this screen's check passed and before its
// write: the row keeps the other clerk's stamp and values, the clerk here is told and the row
// stays in edit (or in the grid). A row shown as left is refused at once.
TEST_F(RegisterTest, AnExitAnnouncedByAnotherClerkHoldsAgainstAStaleScreen)
{
    loginAs(1);  // every right: only the other clerk's exit decides
    SecondClerk b(folder.server());
    const char *announce = "UPDATE aVoroodKhorooj SET DateKorooj = '030302', TimeKorooj = '10:00' WHERE VoroodKhoroojId = ?";
    const struct {
        const char *name;
        const char *row;
        int command;
    } cases[] = {{"an edit saved", "2.101", CmdSave}, {"a delete", "3.101", CmdDelete}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant k = key(c.row);
        openRegister();
        showRow(dv(), k);
        if (c.command == CmdSave) {
            press(dv(), CmdEdit);
            typeCell(dv(), QStringLiteral("NameRanandeh"), QStringLiteral("راننده ديگر"));
        }
        const QString before = stored(k, QStringLiteral("Shomareh, NameRanandeh"));
        AfterProcedure between("sp_Check_VoroodKhorooj", [&] { b.execute(QString::fromLatin1(announce), {k}); });
        boxes.clear();
        boxes.answer(os::MbResultYes);
        press(dv(), c.command);
        ASSERT_TRUE(between.done());
        EXPECT_TRUE(boxes.texts().contains(Frm_aVoroodKhorooj::kExitRecorded)) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(stored(k, QStringLiteral("Shomareh, NameRanandeh, DateKorooj, TimeKorooj")), before + QStringLiteral("|030302|10:00"));
        if (c.command == CmdSave) {
            EXPECT_EQ(dv().State(), 2) << "the row stays in edit";
            dv().DataView().engine().Abort();
        }
        screen.reset();
    }

    // Shown as left after a re-read: Edit is refused before anything is typed.
    openRegister();
    showRow(dv(), key("1.101"));
    boxes.clear();
    press(dv(), CmdEdit);
    EXPECT_EQ(dv().State(), 0);
    EXPECT_EQ(boxes.texts(), QStringList{Frm_aVoroodKhorooj::kExitRecorded});
}

// Another clerk names a gate row in an arrival notice or an exit permit after this screen's
// check passed and before its write: the edit or delete is refused inside the write with one
// message, and the row keeps its values for the notice or permit that names it.
TEST_F(RegisterTest, ARowNamedByAnotherClerkMeanwhileIsNeitherChangedNorDeleted)
{
    loginAs(1);
    SecondClerk b(folder.server());
    const QString notice = QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Date, VemakID, TarafeSanadID, VoroodKhoroojId) "
                                          "VALUES (930.101, '030302', 1.101, 5.101, ?)");
    const QString permit = QStringLiteral("INSERT INTO aMojavezKhorooj (MojavezSN, VemakID, Date, VoroodKhoroojId) "
                                          "VALUES (930.101, 1.101, '030302', ?)");
    const QString byNotice = QStringLiteral("اين ورود ماشين در اطلاعيه ورود ثبت شده است و قابل تغيير نيست");
    const QString byPermit = QStringLiteral("براي اين ماشين مجوز خروج صادر شده است و قابل تغيير نيست");
    const struct {
        const char *name;
        int command;
        const QString &naming;
        const QString &refusal;
    } cases[] = {
        {"an edit, a notice", CmdSave, notice, byNotice},
        {"an edit, a permit", CmdSave, permit, byPermit},
        {"a delete, a notice", CmdDelete, notice, byNotice},
        {"a delete, a permit", CmdDelete, permit, byPermit},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant k = key("2.101");
        openRegister();
        showRow(dv(), k);
        if (c.command == CmdSave) {
            press(dv(), CmdEdit);
            typeCell(dv(), QStringLiteral("NameRanandeh"), QStringLiteral("راننده ديگر"));
        }
        const QString before = stored(k);
        AfterProcedure between("sp_Check_VoroodKhorooj", [&] { b.execute(c.naming, {k}); });
        boxes.clear();
        boxes.answer(os::MbResultYes);
        press(dv(), c.command);
        ASSERT_TRUE(between.done());
        EXPECT_EQ(boxes.texts().filter(c.refusal).size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.texts().size(), c.command == CmdSave ? 1 : 2) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(stored(k), before);
        if (c.command == CmdSave) {
            EXPECT_EQ(dv().State(), 2) << "the row stays in edit";
            dv().DataView().engine().Abort();
        }
        screen.reset();
        warehouse().Execute(QStringLiteral("DELETE FROM aBarnameh WHERE BarnamehSN = 930.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM aMojavezKhorooj WHERE MojavezSN = 930.101"));
    }
}

// On SQL Server the check is the server's procedure, whose own reads hold nothing once it
// returns: inside the save's and the delete's transaction the notices and permits naming the
// record are read under the update lock before the check is asked and before the write.
TEST_F(RegisterTest, OnSqlServerTheCheckInsideTheWriteReadsTheNamersUnderTheLock)
{
    loginAs(1);
    StatementLog log;
    const auto restore = warehouseThrough(log.open(folder.server(), "Vemak"));
    const auto line = [&log](const char *first, const char *second, qsizetype from) {
        for (qsizetype i = from; i >= 0 && i < log.lines().size(); ++i) {
            if (log.lines()[i].contains(QLatin1String(first)) && log.lines()[i].contains(QLatin1String(second)))
                return i;
        }
        return qsizetype(-1);
    };
    const QVariant k = key("2.101");
    for (const int command : {CmdSave, CmdDelete}) {
        SCOPED_TRACE(command);
        openRegister();
        showRow(dv(), k);
        if (command == CmdSave) {
            press(dv(), CmdEdit);
            typeCell(dv(), QStringLiteral("NameRanandeh"), QStringLiteral("راننده ديگر"));
        }
        log.clear();
        boxes.answer(os::MbResultYes);
        press(dv(), command);
        const qsizetype begin = log.find(QStringLiteral("begin"));
        const qsizetype notices = line("FROM [aBarnameh] WITH (UPDLOCK, ROWLOCK, HOLDLOCK)", "VoroodKhoroojId = ?", begin);
        const qsizetype permits = line("FROM [aMojavezKhorooj] WITH (UPDLOCK, ROWLOCK, HOLDLOCK)", "VoroodKhoroojId = ?", begin);
        const qsizetype check = log.find(QStringLiteral("call sp_Check_VoroodKhorooj"), std::max(begin, qsizetype(0)));
        const qsizetype write = line(command == CmdSave ? "UPDATE" : "DELETE", "aVoroodKhorooj", std::max(check, qsizetype(0)));
        const qsizetype commit = log.find(QStringLiteral("commit"), std::max(write, qsizetype(0)));
        EXPECT_GE(begin, 0);
        EXPECT_GT(notices, begin);
        EXPECT_GT(permits, begin);
        EXPECT_GT(check, std::max(notices, permits));
        EXPECT_GT(write, check);
        EXPECT_GT(commit, write) << log.lines().join(u'\n').toStdString();
        EXPECT_EQ(log.lines().mid(begin, commit - begin).filter(QStringLiteral("rollback")).size(), 0);
        screen.reset();
    }
    EXPECT_EQ(count(QStringLiteral("aVoroodKhorooj"), QStringLiteral("VoroodKhoroojId = 2.101")), 0);
}

// The exit button follows the insert right on every row, also on rows that left; without
// the update right a press asks nothing, Edit being unavailable.
TEST_F(RegisterTest, TheExitButtonFollowsTheRights)
{
    const struct {
        const char *name;
        int mask;
        bool enabled;
        bool asks;
    } cases[] = {
        {"the demo clerk: view, insert, update", 11, true, true},
        {"view only", 8, false, false},
        {"view and insert", 9, true, false},
        {"view and update", 10, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setClerkRights(c.mask);
        loginAs(2);
        Frm_aVoroodKhorooj &s = openRegister();
        EXPECT_EQ(dv().AccessRight(), c.mask);
        for (const char *rowKey : {"3.101", "1.101"}) {
            showRow(dv(), key(rowKey));
            EXPECT_EQ(s.cmdElamKhorooj->isEnabled(), c.enabled) << rowKey;
        }
        showRow(dv(), key("3.101"));
        boxes.clear();
        boxes.answer(os::MbResultNo);
        QTest::mouseClick(s.cmdElamKhorooj, Qt::LeftButton);
        EXPECT_EQ(boxes.shown().size(), c.asks ? 1 : 0);
        EXPECT_FALSE(offered(dv(), CmdDelete)) << "the clerk deletes nothing";
        screen.reset();
    }
}

// The list costs the same statements for three hundred rows as for thirteen hundred (a
// first page, the count, the warehouses' list), and moving from row to row reads nothing:
// the warehouse's name is a look-up of the list's own statement.
TEST_F(RegisterTest, OpeningAndWalkingTheListCostAFixedNumberOfStatements)
{
    const auto addRows = [this](int from, int count) {
        for (int i = from; i < from + count; ++i)
            warehouse().Execute(QStringLiteral("INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, DateVorood, "
                                               "TimeVorood) VALUES (?, 1.101, ?, '030215', '08:00')"),
                                {dbvalue::fromDecimal(Decimal(100 + i) + dec("0.101")), QString::number(i)});
    };
    const auto opening = [this] {
        screen.reset();
        const qint64 before = warehouse().statementCount();
        openRegister();
        (void)dv().DataRows();
        return warehouse().statementCount() - before;
    };
    addRows(0, 300);
    const qint64 statements = opening();
    EXPECT_LE(statements, 5);
    addRows(300, 1000);
    EXPECT_EQ(opening(), statements);
    EXPECT_EQ(dv().DataRows(), 1303);
    const qint64 before = warehouse().statementCount();
    for (const char *rowKey : {"1.101", "2.101", "3.101", "150.101"})
        showRow(dv(), key(rowKey));
    EXPECT_EQ(warehouse().statementCount(), before);
}

TEST_F(RegisterTest, HelpAndUnload)
{
    Frm_aVoroodKhorooj &s = openRegister();
    QTest::keyClick(&s, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(services.calls.isEmpty());
    QTest::keyClick(dv().FlexGrid(), Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\Arrival and Exit.htm")});
    s.close();
    EXPECT_EQ(s.DV_aVoroodKhorooj(), nullptr);
}

// --- from the menu, as the clerk logs in

using RegisterFromMenuTest = ReceivingMenuTest;

TEST_F(RegisterFromMenuTest, TheClerkAddsAVehicleFromTheMenu)
{
    mainwindow::mdiMain &main = clerksWindow();
    QAction *item = mainwindow::menuItem(main, QStringLiteral("Mnu_VoroodKhorooj"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    auto *w = qobject_cast<Frm_aVoroodKhorooj *>(core::findLoadedScreen(QStringLiteral("Frm_aVoroodKhorooj")));
    ASSERT_NE(w, nullptr);
    dataview::CXDataView &dv = *w->DV_aVoroodKhorooj();
    const QStringList demoRows = rowKeys(dv);
    EXPECT_FALSE(demoRows.isEmpty());
    EXPECT_EQ(openVemak()->scalar(QStringLiteral("SELECT COUNT(*) FROM aVoroodKhorooj WHERE VemakId = 1.101")).toInt(),
              demoRows.size());

    boxes.clear();
    QTest::mouseClick(dv.DataView().commandButton(CmdNew), Qt::LeftButton);
    ASSERT_EQ(dv.State(), 1);
    for (const auto &[field, text] : {std::pair{"Shomareh", "64 ط 123 ايران 55"}, std::pair{"NameRanandeh", "بهرام صالحي"}}) {
        datalib::FlexGrid &g = *dv.FlexGrid();
        const int col = g.ColIndex(QString::fromLatin1(field));
        ASSERT_GE(col, 0);
        auto *editor = qobject_cast<QLineEdit *>(openEditedCell(dv, col));
        ASSERT_NE(editor, nullptr) << field;
        typeKeys(editor, QString::fromUtf8(text));
        g.commitCellEdit();
    }
    QTest::mouseClick(dv.DataView().commandButton(CmdSave), Qt::LeftButton);
    ASSERT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
    // 1404/12/19 10:15 by the server's (the program's) clock, the first row of the list.
    const datalib::Recordset row = openVemak()->Execute(QStringLiteral(
        "SELECT VoroodKhoroojId, VemakId, DateVorood, TimeVorood, NameRanandeh FROM aVoroodKhorooj WHERE Shomareh = ?"),
        {QStringLiteral("64 ط 123 ايران 55")});
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(row.value(1)), QStringLiteral("1.101"));
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("041219"));
    EXPECT_EQ(row.value(3).toString(), QStringLiteral("10:15"));
    // Newest entry first, the order of the days as dbo.FDate writes them out.
    QStringList expected;
    for (datalib::Recordset rs = openVemak()->Execute(QStringLiteral(
             "SELECT VoroodKhoroojId FROM aVoroodKhorooj WHERE VemakId = 1.101 "
             "ORDER BY dbo.FDate(DateVorood) DESC, TimeVorood DESC, VoroodKhoroojId"));
         !rs.eof(); rs.moveNext())
        expected << dbvalue::toText(rs.value(0));
    EXPECT_EQ(rowKeys(dv), expected);
    EXPECT_TRUE(rowKeys(dv).contains(dbvalue::toText(row.value(0))));
    EXPECT_FALSE(dv.DataView().commandButton(CmdDelete)->isEnabled()) << "the clerk deletes nothing";
}

}  // namespace
