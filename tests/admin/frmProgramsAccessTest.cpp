// The access items view driven offscreen: only this system's items, the groups of the
// current location and company, the rights of the selected group, the key columns by the
// key option, nothing to change, and the user's own group beside its label.

#include "AdminFixture.h"

#include "admin/Screens.h"
#include "admin/frmProgramsAccess.h"

#include <QLabel>
#include <QTabWidget>

using namespace vemak;
using namespace vemak::test;
using admin::frmProgramsAccess;

namespace {

// Each test starts from the admin fixture with the admin screens registered; open() builds the
// screen by its registered name, w() casts the fixture's held screen back, and common() reads one
// number from the common connection.
class frmProgramsAccessTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // Registration follows the base SetUp so that openScreen below can find
        // "frmProgramsAccess" by the name it is given.
        admin::registerAdminScreens();
    }
    frmProgramsAccess &open() { return openScreen<frmProgramsAccess>("frmProgramsAccess"); }
    // The static_cast holds only while the fixture's screen is a frmProgramsAccess, that is, after
    // open() and before screen.reset().
    frmProgramsAccess &w() { return *static_cast<frmProgramsAccess *>(screen.get()); }
    qint64 common(const QString &sql, const QVariantList &params = {})
    {
        // The scalar arrives as a variant and is read as a 64-bit count, so it compares directly
        // with DataRows(); a null result reads as 0.
        return core::session().gCommonConnection->scalar(sql, params).toLongLong();
    }
};

TEST_F(frmProgramsAccessTest, OnlyThisSystemsItemsAreListedAndNothingCanBeChanged)
{
    frmProgramsAccess &s = open();
    // The screen opens on its second tab (index 1), the one holding the access views.
    EXPECT_EQ(s.SSTab1->currentIndex(), 1);
    EXPECT_EQ(s.SSTab1->tabText(1), QStringLiteral("دسترسيها"));
    EXPECT_EQ(s.Label1->text(), QStringLiteral("نام گروه دسترسي كاربر فعال در اين برنامه :"));
    EXPECT_EQ(s.lblGroup->text(), QStringLiteral("مديران سيستم"));
    dataview::CXDataView &items = *s.accessView();
    // The expected count comes from the same table with the system filter, so the grid must hold
    // exactly the items whose SystemID is 1.101, however many are seeded.
    EXPECT_EQ(items.DataRows(), common(QStringLiteral("SELECT COUNT(*) FROM uAccess WHERE SystemID = 1.101")));
    const int nameCol = column(items, QStringLiteral("Name"));
    datalib::FlexGrid &g = *items.FlexGrid();
    QStringList names;
    for (int r = 1; r <= int(items.DataRows()); ++r)
        names << g.TextMatrix(r, nameCol);
    // "mnuLogs" also exists as another system's item, so more than one match would mean the system
    // filter let foreign rows in.
    EXPECT_EQ(names.count(QStringLiteral("mnuLogs")), 1) << "the accounting system's item of that name is not ours";
    EXPECT_TRUE(names.contains(QStringLiteral("ATAllowEdit")));
    EXPECT_EQ(g.TextMatrix(0, nameCol), QStringLiteral("نام"));
    EXPECT_EQ(g.TextMatrix(0, column(items, QStringLiteral("DefaultEnable"))), QStringLiteral("فعال پيش فرض"));
    // None of the three views offers New, Edit or Delete, so the screen cannot change any right.
    for (dataview::CXDataView *dv : {s.accessView(), s.groupView(), s.groupAccessView()}) {
        EXPECT_EQ(dv->DataView().commandButton(datalib::CmdNew), nullptr);
        EXPECT_EQ(dv->DataView().commandButton(datalib::CmdEdit), nullptr);
        EXPECT_EQ(dv->DataView().commandButton(datalib::CmdDelete), nullptr);
    }
    // F1 reaches the test services recorder, which logs each call as "name:argument".
    QTest::keyClick(&s, Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\MS Show Dastresi Karbaran.htm")});
}

TEST_F(frmProgramsAccessTest, GroupsAreThoseOfTheLocationAndCompanyWithTheRightsOfTheSelectedOne)
{
    // Each case gives the login, the company set after it, the group keys expected in grid order,
    // and the text expected in lblGroup; empty groups mean no group matches that location and
    // company.
    const struct {
        qint32 user;
        const char *location;
        const char *company;
        QStringList groups;
        const char *own;
    } cases[] = {
        {1, "1.101", "12", {QStringLiteral("1.101"), QStringLiteral("2.101")}, "مديران سيستم"},
        {2, "1.101", "12", {QStringLiteral("1.101"), QStringLiteral("2.101")}, "انبارداران"},
        {3, "2.101", "12", {QStringLiteral("3.101"), QStringLiteral("4.101")}, "كارشناسان"},
        {1, "1.101", "99", {}, "مديران سيستم"},
        {2, "3.101", "12", {}, ""},  // the accounting system's location
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.location) + "/" + c.company);
        loginAs(c.user, c.location);
        // The company is set after loginAs and before open(), so the screen reads this company
        // when it is built.
        core::session().gCompanyID = QString::fromLatin1(c.company);
        frmProgramsAccess &s = open();
        dataview::CXDataView &groups = *s.groupView();
        const int keyCol = column(groups, QStringLiteral("UserGroupSN"));
        QStringList shown;
        for (int r = 1; r <= int(groups.DataRows()); ++r)
            shown << groups.FlexGrid()->TextMatrix(r, keyCol);
        EXPECT_EQ(shown, c.groups);
        EXPECT_EQ(s.lblGroup->text(), QString::fromUtf8(c.own));
        // Moving the group view's engine and processing events lets the rights view follow the new
        // row; its count must equal that group's rows in uGroupAccess.
        for (int r = 0; r < int(groups.DataRows()); ++r) {
            groups.DataView().engine().moveTo(r);
            QApplication::processEvents();
            EXPECT_EQ(s.groupAccessView()->DataRows(),
                      common(QStringLiteral("SELECT COUNT(*) FROM uGroupAccess WHERE UserGroupID = ?"), {key(shown[r].toLatin1().constData())}))
                << shown[r].toStdString();
        }
        // With no group listed, nothing is selected, so the rights view must stay empty too.
        if (c.groups.isEmpty())
            EXPECT_EQ(s.groupAccessView()->DataRows(), 0);
        // The screen is dropped so that the next open() builds a fresh one under the new login.
        screen.reset();
    }
}

TEST_F(frmProgramsAccessTest, TheKeyColumnsFollowTheKeyOption)
{
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        // gSNOption is set before open() because the columns are laid out as the screen is built:
        // option 1 hides every key column, option 0 shows them.
        core::session().gSNOption = option;
        frmProgramsAccess &s = open();
        const struct {
            dataview::CXDataView *view;
            QStringList columns;
        } views[] = {
            {s.accessView(), {QStringLiteral("AccessSN"), QStringLiteral("SystemID")}},
            {s.groupView(), {QStringLiteral("UserGroupSN"), QStringLiteral("SystemID")}},
            {s.groupAccessView(), {QStringLiteral("GroupAccessSN"), QStringLiteral("UserGroupID"), QStringLiteral("AccessID")}},
        };
        for (const auto &v : views) {
            for (const QString &k : v.columns) {
                const int col = column(*v.view, k);
                // An ASSERT stops the case when the column is missing (-1), before ColHidden is
                // read with that index.
                ASSERT_GE(col, 0) << k.toStdString();
                EXPECT_EQ(v.view->FlexGrid()->ColHidden(col), option == 1) << k.toStdString();
            }
            // The description column "Sharh" stays visible under both options.
            EXPECT_FALSE(v.view->FlexGrid()->ColHidden(column(*v.view, QStringLiteral("Sharh"))));
        }
        screen.reset();
    }
}

}  // namespace
