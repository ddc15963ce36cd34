// Users per warehouse driven offscreen: only the company's own warehouses, the users of the
// selected one, add, edit and delete under the rights of "mnuUserVemak", the key column and
// its default, the "UserID" walk, help and the user list bound and let go.

#include "AdminFixture.h"

#include "admin/Screens.h"
#include "admin/frmUserVemak.h"
#include "platform/datalib/ui/ComponentBinding.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace vemak;
using namespace vemak::test;
using admin::frmUserVemak;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

// Each test opens frmUserVemak, whose master view lists warehouses (vemak()) and whose detail view
// lists the users of the selected warehouse (users()).
class frmUserVemakTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        admin::registerAdminScreens();
    }
    frmUserVemak &open() { return openScreen<frmUserVemak>("frmUserVemak"); }
    frmUserVemak &w() { return *static_cast<frmUserVemak *>(screen.get()); }
    dataview::CXDataView &vemak() { return *w().vemakView(); }
    dataview::CXDataView &users() { return *w().DV_aUserVemak(); }
};

TEST_F(frmUserVemakTest, OnlyTheOwnWarehousesAreListedWithTheUsersOfTheSelectedOne)
{
    frmUserVemak &s = open();
    EXPECT_EQ(s.sstParent->currentIndex(), 1);
    EXPECT_EQ(s.sstParent->tabText(0), QStringLiteral("مشاهده مجوز خاص"));
    EXPECT_EQ(s.sstParent->tabText(1), QStringLiteral("مشاهده كليه مجوزها"));
    // keys() reads the key column in grid order; the order 1.101, 5.101, 1.102 is not key order,
    // so the list is sorted by another column.
    EXPECT_EQ(keys(vemak()), (QStringList{QStringLiteral("1.101"), QStringLiteral("5.101"), QStringLiteral("1.102")}))
        << "by warehouse code, the supplier's warehouse left out";
    // The warehouse list is read-only whatever the user's rights.
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(vemak(), command));
    const struct {
        const char *warehouse;
        QStringList users;
    } cases[] = {
        {"1.101", {QStringLiteral("1.101"), QStringLiteral("2.101"), QStringLiteral("5.101"), QStringLiteral("6.101"),
                   QStringLiteral("8.101")}},
        {"5.101", {QStringLiteral("3.101"), QStringLiteral("7.101")}},
        {"1.102", {QStringLiteral("4.101"), QStringLiteral("9.101")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.warehouse);
        // showRow moves the master view to the row with this key, and the detail view must then
        // list exactly that warehouse's users.
        showRow(vemak(), key(c.warehouse));
        EXPECT_EQ(keys(users()), c.users);
    }
    const int userCol = shownColumn(users(), QStringLiteral("UserID"));
    showRow(vemak(), key("1.101"));
    EXPECT_EQ(users().FlexGrid()->TextMatrix(1, userCol), QStringLiteral("1 - مدير سيستم"));
}

TEST_F(frmUserVemakTest, TheAdministratorAddsEditsAndDeletesUsersOfAWarehouse)
{
    frmUserVemak &s = open();
    showRow(vemak(), key("5.101"));
    press(users(), CmdNew);
    ASSERT_EQ(users().State(), 1);
    EXPECT_EQ(s.txtUserVemakSN->text(), QStringLiteral("0.101")) << "the key's default until saved";
    typeCell(users(), QStringLiteral("UserID"), QStringLiteral("3 - كارشناس دو محل"));
    typeCell(users(), QStringLiteral("NoeVemakID"), QStringLiteral("محصول"));
    tickCell(users(), QStringLiteral("Enabled"), true);
    tickCell(users(), QStringLiteral("Upd"), true);
    typeCell(users(), QStringLiteral("Tozih"), QStringLiteral("انبار توليد"));
    press(users(), CmdSave);
    ASSERT_EQ(users().State(), 0) << boxes.texts().join(u'|').toStdString();
    const datalib::Recordset row = warehouse().Execute(QStringLiteral(
        "SELECT UserVemakSN, VemakID, NoeVemakID, Enabled, Ins, Upd, Del, Tozih FROM aUserVemak WHERE UserID = 3 AND VemakID = 5.101"));
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(row.value(0)), QStringLiteral("10.101"));
    EXPECT_EQ(dbvalue::toText(row.value(2)), QStringLiteral("3.101"));
    // Enabled and Upd were ticked and Ins was not, so the stored flags read 1, 0 and 1.
    EXPECT_EQ(row.value(3).toInt(), 1);
    EXPECT_EQ(row.value(4).toInt(), 0);
    EXPECT_EQ(row.value(5).toInt(), 1);
    EXPECT_EQ(row.value(7).toString(), QStringLiteral("انبار توليد"));

    showRow(users(), key("10.101"));
    press(users(), CmdEdit);
    tickCell(users(), QStringLiteral("Enabled"), false);
    press(users(), CmdSave);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Enabled FROM aUserVemak WHERE UserVemakSN = 10.101")).toInt(), 0);

    // Yes is queued before the press so that the delete question is answered and the row goes.
    boxes.answer(os::MbResultYes);
    press(users(), CmdDelete);
    EXPECT_EQ(count(QStringLiteral("aUserVemak"), QStringLiteral("UserVemakSN = 10.101")), 0);
}

TEST_F(frmUserVemakTest, TheUsersViewFollowsTheMenuRight)
{
    const struct {
        qint32 user;
        const char *location;
        bool viewRight;  // a row of the menu item with its first flag only, for the test
        int mask;
    } cases[] = {{1, "1.101", false, 15}, {2, "1.101", false, 0}, {2, "1.101", true, 8}, {3, "2.101", false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.user) + (c.viewRight ? " with the menu right" : ""));
        // The grant is written to the common database before loginAs and open(), so the rights
        // read for this case include it.
        if (c.viewRight)
            core::session().gCommonConnection->Execute(QStringLiteral(
                "INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) "
                "VALUES (9019.101, 2.101, 19.101, 1, 0, 0, 0, 0)"));
        loginAs(c.user, c.location);
        open();
        EXPECT_EQ(users().AccessRight(), c.mask);
        // Every case sees the same five users; the rights decide the commands, not which rows
        // show.
        EXPECT_EQ(users().DataRows(), 5);
        for (int command : {CmdNew, CmdEdit, CmdDelete})
            EXPECT_EQ(offered(users(), command), c.mask == 15) << command;
        screen.reset();
    }
}

TEST_F(frmUserVemakTest, TheKeyColumnFollowsTheKeyOption)
{
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        core::session().gSNOption = option;
        open();
        const int col = column(users(), QStringLiteral("UserVemakSN"));
        ASSERT_GE(col, 0);
        EXPECT_EQ(users().FlexGrid()->ColHidden(col), option == 1);
        // VemakID stays hidden under both options because the master row already supplies it.
        EXPECT_TRUE(users().FlexGrid()->ColHidden(column(users(), QStringLiteral("VemakID")))) << "the warehouse is the master's";
        screen.reset();
    }
}

TEST_F(frmUserVemakTest, TheUserIdButtonWalksTheUsersGrid)
{
    frmUserVemak &s = open();
    datalib::FlexGrid &g = *users().FlexGrid();
    // Clicking cmdNomber moves to column 1 and walks the rows, so the grid ends on the last data
    // row, 5, whose key is 8.101.
    QTest::mouseClick(s.cmdNomber, Qt::LeftButton);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.Row(), 5) << "ends on the last user";
    EXPECT_EQ(keys(users()).value(int(users().DataView().engine().currentRow())), QStringLiteral("8.101"));

    // A warehouse without users: nothing moves.
    warehouse().Execute(QStringLiteral("DELETE FROM aUserVemak WHERE VemakID = 1.102"));
    showRow(vemak(), key("1.102"));
    ASSERT_EQ(users().DataRows(), 0);
    g.setCol(3);
    QTest::mouseClick(s.cmdNomber, Qt::LeftButton);
    EXPECT_EQ(g.Col(), 3);
}

TEST_F(frmUserVemakTest, HelpAndTheUserListBoundAndLetGo)
{
    frmUserVemak &s = open();
    // While the form is open, dcbUsers is bound to the SQL below, and its list holds three users.
    ASSERT_TRUE(datalib::componentBinding(s.dcbUsers));
    EXPECT_EQ(datalib::componentBinding(s.dcbUsers)->sql,
              QStringLiteral("SELECT UserID,CONVERT(char(4),UserID) + '_' +  UserName   as User_ID_Name    FROM torvelosecurity..Users"));
    ASSERT_EQ(s.dcbUsers->list().size(), 3);
    // CONVERT(char(4), UserID) pads 2 to "2" plus three spaces before the "_", which gives the
    // text checked here.
    EXPECT_EQ(s.dcbUsers->list()[1].text, QStringLiteral("2   _انباردار"));
    // Shift+F1 must not open help; only a plain F1 calls ShowHtmlHelp.
    QTest::keyClick(&s, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(services.calls.isEmpty());
    QTest::keyClick(&s, Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\MS Karbaran Vemak.htm")});
    // Closing the form releases the binding and the users view, so both read as null afterwards.
    s.close();
    EXPECT_FALSE(datalib::componentBinding(s.dcbUsers));
    EXPECT_EQ(s.DV_aUserVemak(), nullptr);
}

}  // namespace
