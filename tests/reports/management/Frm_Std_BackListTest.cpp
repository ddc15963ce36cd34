// The monthly wage and overhead amounts driven offscreen: the administrator adds, edits and
// deletes months in the grid, the user's code and name stored unseen; the clerk only looks;
// a second row of one month and a month out of 1-12 are refused with their messages and
// nothing is stored.

#include "admin/AdminFixture.h"

#include "reports/management/Frm_Std_BackList.h"
#include "reports/management/Screens.h"

using namespace vemak;
using namespace vemak::test;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using reports::Frm_Std_BackList;

namespace {

// Fixture for the Frm_Std_BackList screen; every test starts from AdminTest's setup and reaches
// the screen's grid through the helpers below.
class Frm_Std_BackListTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // Registering the management report screens lets openScreen find Frm_Std_BackList by the
        // name used in openAmounts.
        reports::registerManagementReportScreens();
    }
    Frm_Std_BackList &openAmounts() { return openScreen<Frm_Std_BackList>("Frm_Std_BackList"); }
    // Casts whatever screen was opened last, so it is valid only after openAmounts.
    dataview::CXDataView &amounts() { return *static_cast<Frm_Std_BackList *>(screen.get())->amountsView(); }
    qint64 rowsOf(int year, int month)
    {
        // Counts stored rows by their Sal and Mah values, so a refused save shows up as an
        // unchanged count.
        return count(QStringLiteral("Std_BackList"), QStringLiteral("Sal = ? AND Mah = ?"), {year, month});
    }
    // An amount of the test's month of 1399.
    Decimal amount(const char *column)
    {
        // The tests keep at most one row with Sal 1399; a null or unconvertible value gives -1,
        // which no expected amount equals.
        return dbvalue::toDecimal(scalar(QStringLiteral("SELECT %1 FROM Std_BackList WHERE Sal = 1399").arg(QLatin1String(column))))
            .value_or(Decimal(-1));
    }
    void enterMonth(int year, int month, const char *wage, const char *overhead)
    {
        // enterMonth only types and saves; callers judge the outcome from State() and the message
        // boxes.
        press(amounts(), CmdNew);
        typeCell(amounts(), QStringLiteral("Sal"), QString::number(year));
        typeCell(amounts(), QStringLiteral("Mah"), QString::number(month));
        typeCell(amounts(), QStringLiteral("Dastmozd"), QString::fromLatin1(wage));
        typeCell(amounts(), QStringLiteral("Sarbar"), QString::fromLatin1(overhead));
        press(amounts(), CmdSave);
    }
};

TEST_F(Frm_Std_BackListTest, TheAdministratorKeepsTheMonthsAndTheUserIsStoredUnseen)
{
    Frm_Std_BackList &w = openAmounts();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("فرم ريالهاي پشت ليست براي درج در محاسبات گزارشات سود و زيان"));
    dataview::CXDataView &dv = amounts();
    // 15 is the value seen for the administrator here; the clerk's test expects 8.
    EXPECT_EQ(dv.AccessRight(), 15);
    const qint64 demoRows = count(QStringLiteral("Std_BackList"));
    // Every stored row, including the demo ones, is in the grid when the screen opens.
    EXPECT_EQ(dv.DataRows(), demoRows);
    datalib::FlexGrid &g = *dv.FlexGrid();
    EXPECT_FALSE(g.ColHidden(column(dv, QStringLiteral("Std_BackListID"))));
    EXPECT_EQ(g.TextMatrix(0, column(dv, QStringLiteral("Std_BackListID"))), QStringLiteral("شماره سيستم"));
    EXPECT_TRUE(g.ColHidden(column(dv, QStringLiteral("UserName"))));
    EXPECT_EQ(g.TextMatrix(0, column(dv, QStringLiteral("Sal"))), QStringLiteral("سال"));
    EXPECT_EQ(g.TextMatrix(0, column(dv, QStringLiteral("Dastmozd"))), QStringLiteral("دستمزد"));
    // Newest month first.
    const int year = column(dv, QStringLiteral("Sal"));
    const int month = column(dv, QStringLiteral("Mah"));
    // Year times 100 plus month gives one sortable number, e.g. 1399/7 becomes 139907, which is
    // above 1399/6 at 139906; the demo data must fill at least two rows.
    EXPECT_GE(g.TextMatrix(1, year).toInt() * 100 + g.TextMatrix(1, month).toInt(),
              g.TextMatrix(2, year).toInt() * 100 + g.TextMatrix(2, month).toInt());

    enterMonth(1399, 7, "2500000", "800000");
    // A State of 0 means the row left editing and was saved; on failure the shown messages are
    // printed.
    ASSERT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(rowsOf(1399, 7), 1);
    // UserName is never typed; the screen fills it on save from the logged-in user.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserName FROM Std_BackList WHERE Sal = 1399")).toString(),
              QStringLiteral("1_مدير سيستم"));
    EXPECT_EQ(amount("Dastmozd"), dec("2500000"));

    // Edit acts on the grid's current row, which the Sarbar check through amount() shows is the
    // 1399 row just saved.
    press(dv, CmdEdit);
    typeCell(dv, QStringLiteral("Sarbar"), QStringLiteral("900000"));
    press(dv, CmdSave);
    EXPECT_EQ(amount("Sarbar"), dec("900000"));

    // The answer is queued before Delete because the delete asks for confirmation; Yes lets it go
    // ahead.
    boxes.answer(os::MbResultYes);
    press(dv, CmdDelete);
    EXPECT_EQ(rowsOf(1399, 7), 0);
    EXPECT_EQ(count(QStringLiteral("Std_BackList")), demoRows);
}

TEST_F(Frm_Std_BackListTest, ASecondRowOfAMonthAndAMonthOutOfTheYearAreRefused)
{
    openAmounts();
    enterMonth(1399, 1, "100", "50");
    ASSERT_EQ(amounts().State(), 0) << boxes.texts().join(u'|').toStdString();
    // Messages from the first save are dropped so each case below sees only its own refusal.
    boxes.clear();
    const qint64 before = count(QStringLiteral("Std_BackList"));
    const struct {
        const char *what;
        int year;
        int month;
    } cases[] = {{"the same month again", 1399, 1}, {"a thirteenth month", 1399, 13}, {"month zero", 1398, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        enterMonth(c.year, c.month, "200", "70");
        // A refused save keeps the view in editing instead of returning to State 0.
        EXPECT_NE(amounts().State(), 0) << "the row stays in editing";
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_FALSE(boxes.texts().join(u'|').isEmpty());
        boxes.clear();
        EXPECT_EQ(count(QStringLiteral("Std_BackList")), before);
        // Abort throws away the refused row so the next case's CmdNew starts clean; processEvents
        // lets the queued grid updates run first.
        press(amounts(), datalib::CmdAbort);
        QApplication::processEvents();
    }
    EXPECT_EQ(rowsOf(1399, 1), 1);
    // The stored month still holds its first Dastmozd of 100, not the 200 typed by the refused
    // duplicate.
    EXPECT_EQ(amount("Dastmozd"), dec("100"));
}

TEST_F(Frm_Std_BackListTest, TheClerkOnlyLooks)
{
    // User 2 is the clerk, whose view expects the access value 8.
    loginAs(2);
    openAmounts();
    dataview::CXDataView &dv = amounts();
    EXPECT_EQ(dv.AccessRight(), 8);
    EXPECT_GT(dv.DataRows(), 0);
    // The command is printed on failure to show which of the three was still offered.
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(dv, command)) << command;
}

}  // namespace
