// The rights cache and its look-ups on the demo folder: the session of a logged-in user is
// set up as the login leaves it (common and warehouse connections open, user, location and
// site set), the cache window loaded and filled through the rights procedure.

#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "session/Rights.h"
#include "session/Startup.h"
#include "session/frmAccess.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::session;
using vemak::test::TestDataFolder;

namespace {

// Each test gets a fresh fixture and so its own demo data folder; the session is reset on both
// sides of the test, so rights, connections and the login-line state never leak from one test into
// the next.
class Rights : public ::testing::Test {
protected:
    // resetSession comes first so the template and both connections are built on an empty session;
    // the common connection holds the rights tables, and the warehouse connection holds aLogs.
    void SetUp() override
    {
        core::resetSession();
        core::CreateTemplate();
        core::SessionState &s = core::session();
        s.gCommonConnection = open("Common");
        s.gConnection = open("Vemak");
        s.gIdentifier = dec("0.101");
        s.gCompanyID = QStringLiteral("12");
        // Clears the once-per-run login-line state, so that each test can see the first
        // ApplyUserAccess write the line.
        forgetLoginLine();
    }
    void TearDown() override
    {
        // Unload runs before the template and the session are dropped; TemplateDone is called only
        // when a template is still set.
        frmAccess::Unload();
        if (core::session().gTemplate)
            core::TemplateDone();
        core::resetSession();
        forgetLoginLine();
    }

    // Opens the named database on the folder's server, with the fixed user name and an empty
    // password.
    std::shared_ptr<datalib::Connection> open(const char *database)
    {
        std::shared_ptr<datalib::Connection> c =
            datalib::NewConnection(folder.server(), QString::fromLatin1(database), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }

    // What the login does once it knows the user and the location.
    void login(qint32 user, const char *location)
    {
        core::session().gUserID = user;
        core::session().gLocationSN = dec(location);
        frmAccess::instance().RefreshAccess();
    }

    datalib::Connection &common() { return *core::session().gCommonConnection; }

    // An access item of this system held by the clerks' group (2.101) with the given flags.
    void addClerkRight(int number, const QString &name, int enabled, int ins, int upd, int del)
    {
        const QVariant key = dbvalue::fromDecimal(Decimal(100 + number) + dec("0.101"));
        common().Execute(QStringLiteral("INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type, DefaultEnable) "
                                        "VALUES (?, 1.101, ?, ?, N'آزمون', 'Tst', 0)"),
                         {key, 100 + number, name});
        common().Execute(QStringLiteral("INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, "
                                        "Del, Value) VALUES (?, 2.101, ?, ?, ?, ?, ?, 0)"),
                         {key, key, enabled, ins, upd, del});
    }

    // Counts aLogs rows for one TableName on the warehouse connection, not on the common one.
    qint64 logLines(const QString &object)
    {
        return core::session().gConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = ?"), {object})
            .toLongLong();
    }

    TestDataFolder folder{TestDataFolder::WithDemo};
};

// ------------------------------------------------------------------ masks from flags

struct MaskCase {
    // flags is what GetAccessFlags returns and mask is what GetAccessRight returns for this access
    // name.
    const char *name;
    qint32 user;
    const char *location;
    const char *access;
    int flags;
    qint32 mask;
};

// In these cases the flags keep the table order Enable=1, Ins=2, Upd=4, Del=8, while the mask
// moves view to 8 and shifts the rest down: insert 1, update 2, delete 4. For example, view and
// insert (flags 3) becomes 8+1 = 9, and everything but view (14) becomes 1+2+4 = 7.
TEST_F(Rights, MasksOfTheDemoUsersAndOfAddedFlagCombinations)
{
    // Each combination once, in the Enable/Ins/Upd/Del order of the rights tables.
    const struct {
        const char *access;
        int enabled, ins, upd, del;
    } added[] = {
        {"tstViewOnly", 1, 0, 0, 0},  {"tstInsertOnly", 0, 1, 0, 0}, {"tstUpdateOnly", 0, 0, 1, 0},
        {"tstDeleteOnly", 0, 0, 0, 1}, {"tstNoView", 0, 1, 1, 1},     {"tstViewInsert", 1, 1, 0, 0},
        {"tstViewDelete", 1, 0, 0, 1}, {"tstNothing", 0, 0, 0, 0},    {"tstAll", 1, 1, 1, 1},
    };
    // Pre-increment starts the added keys at 101.101 and ends them at 109.101.
    int number = 0;
    for (const auto &a : added)
        addClerkRight(++number, QString::fromLatin1(a.access), a.enabled, a.ins, a.upd, a.del);

    // The administrator gets 15 on every name that has a row, and a name with no row gives 0 for
    // anyone. An unknown user, a location the user does not hold, or an empty name also gives 0.
    const MaskCase cases[] = {
        {"administrator: a menu", 1, "1.101", "mnuLogs", 15, 15},
        {"administrator: a table", 1, "1.101", "aVemak", 15, 15},
        {"administrator: print", 1, "1.101", "AccessPrint", 15, 15},
        {"administrator: a name without a row", 1, "1.101", "mnuNoSuchItem", 0, 0},
        {"clerk: the receipts plan in full", 2, "1.101", "mnuBarnameh", 15, 15},
        {"clerk: exit permits without delete", 2, "1.101", "mnuMojavezAsVemak", 7, 11},
        {"clerk: print only to view", 2, "1.101", "AccessPrint", 1, 8},
        {"clerk: another system's item of the same name", 2, "1.101", "mnuLogs", 0, 0},
        {"clerk: view only", 2, "1.101", "tstViewOnly", 1, 8},
        {"clerk: insert only", 2, "1.101", "tstInsertOnly", 2, 1},
        {"clerk: update only", 2, "1.101", "tstUpdateOnly", 4, 2},
        {"clerk: delete only", 2, "1.101", "tstDeleteOnly", 8, 4},
        {"clerk: everything but the view", 2, "1.101", "tstNoView", 14, 7},
        {"clerk: view and insert", 2, "1.101", "tstViewInsert", 3, 9},
        {"clerk: view and delete", 2, "1.101", "tstViewDelete", 9, 12},
        {"clerk: a row without flags", 2, "1.101", "tstNothing", 0, 0},
        {"clerk: all four", 2, "1.101", "tstAll", 15, 15},
        {"head office expert: a flagless row", 3, "2.101", "mnuGheymatGozari", 0, 0},
        {"head office expert: the warehouse choice", 3, "2.101", "mnuVemakSelect", 15, 15},
        {"unknown user", 50, "1.101", "mnuExit", 0, 0},
        {"a location the user does not hold", 2, "2.101", "mnuExit", 0, 0},
        {"an empty name", 1, "1.101", "", 0, 0},
    };
    for (const MaskCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new login for each case refreshes the cache, so each case reads only its own user's
        // and location's rows.
        login(c.user, c.location);
        const QString name = QString::fromLatin1(c.access);
        EXPECT_EQ(GetAccessFlags(name), c.flags);
        EXPECT_EQ(GetAccessRight(name), c.mask);
        // Checks each single bit against the expected mask, so a wrong bit position shows up even
        // when the totals happen to agree.
        for (const qint32 bit : {RightInsert, RightUpdate, RightDelete, RightView})
            EXPECT_EQ(HasAccess(name, bit), (c.mask & bit) != 0) << bit;
        // When several bits are asked together, the expectation is true as soon as the mask holds
        // any of them; asking for no bit at all is false even under a full mask.
        EXPECT_EQ(HasAccess(name, RightAll), c.mask != 0);
        EXPECT_FALSE(HasAccess(name, 0));
    }
}

TEST_F(Rights, NamesMatchWithoutLetterCaseAndTheFirstRowDecides)
{
    // Two rows whose names differ in letter case only: the list (in item order) puts
    // "mnuResid" first.
    addClerkRight(1, QStringLiteral("mnuResid"), 1, 0, 1, 0);
    // This row's 15 must not win: the first row gives Enable+Upd, which is 1+4 = 5, and that maps
    // to view plus update.
    addClerkRight(2, QStringLiteral("MNURESID"), 1, 1, 1, 1);
    login(2, "1.101");
    for (const char *name : {"mnuresid", "MNURESID", "mnuResid", "MnUrEsId"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetAccessFlags(QString::fromLatin1(name)), 5);
        EXPECT_EQ(GetAccessRight(QString::fromLatin1(name)), RightView | RightUpdate);
    }
    // Only the whole name counts.
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuResi")), 0);
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuResid ")), 0);
}

TEST_F(Rights, AFlagCountsWhenItsCellIsNeitherEmptyNorZero)
{
    login(2, "1.101");
    datalib::FlexGrid *grid = accessGrid();
    ASSERT_NE(grid, nullptr);
    // The test needs a row index above 0 for mnuBarnameh in the cached grid.
    const int row = grid->FindRow(QStringLiteral("mnuBarnameh"), grid->ColIndex(QStringLiteral("Name")));
    ASSERT_GT(row, 0);
    // What the rights procedure gives for bit columns reads as set and unset.
    EXPECT_EQ(GetAccessFlags(QStringLiteral("mnuBarnameh")), 15);
    EXPECT_EQ(GetAccessFlags(QStringLiteral("mnuVemakSelect")), 1);

    const struct {
        const char *text;
        bool set;
    } cells[] = {{"1", true}, {"-1", true}, {"True", true}, {"2", true}, {"0", false}, {"", false}};
    const int del = grid->ColIndex(QStringLiteral("Del"));
    ASSERT_GE(del, 0);
    for (const auto &c : cells) {
        SCOPED_TRACE(c.text);
        // Writing straight into the cached Del cell changes the next look-up without a reload, so
        // each look-up reads the grid cell. The texts "1", "-1", "True" and "2" count as set; "0"
        // and an empty cell clear the delete bit, so 15 drops to 7.
        grid->setTextMatrix(row, del, QString::fromLatin1(c.text));
        EXPECT_EQ(GetAccessFlags(QStringLiteral("mnuBarnameh")), c.set ? 15 : 7);
        EXPECT_EQ(HasAccess(QStringLiteral("mnuBarnameh"), RightDelete), c.set);
    }
}

TEST_F(Rights, ProgrammersHoldTheRightsOfTheirGroupOnly)
{
    // The administrator is a programmer; being one adds nothing to his group's rows.
    common().Execute(QStringLiteral("DELETE FROM uGroupAccess WHERE UserGroupID = 1.101 AND AccessID = 20.101"));
    common().Execute(QStringLiteral("UPDATE uGroupAccess SET Del = 0 WHERE UserGroupID = 1.101 AND AccessID = 25.101"));
    login(1, "1.101");
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuLogs")), 0);
    EXPECT_EQ(GetAccessRight(QStringLiteral("aVemak")), 11);
    // A clerk made a programmer keeps the clerk's rights.
    common().Execute(QStringLiteral("UPDATE uUserInfo SET IsProgrammer = 1 WHERE UserID = 2"));
    login(2, "1.101");
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuLogs")), 0);
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuMojavezAsVemak")), 11);
}

// ------------------------------------------------------------------ the cache's life

TEST_F(Rights, NoRightBeforeTheFirstLoginNorAfterTheUnload)
{
    // Before any window is loaded there is no grid, and a look-up returns 0 instead of failing.
    EXPECT_FALSE(core::session().gAccessGrid);
    EXPECT_EQ(accessGrid(), nullptr);
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuExit")), 0);

    // Loaded but not yet filled: the grid is there, without rows.
    frmAccess &form = frmAccess::instance();
    // instance() loads the window hidden and publishes its grid as the session's access grid;
    // until a refresh it has no rows, so look-ups still give 0.
    EXPECT_TRUE(frmAccess::isLoaded());
    EXPECT_EQ(accessGrid(), form.grid());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuExit")), 0);

    login(1, "1.101");
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuExit")), 15);
    EXPECT_EQ(&frmAccess::instance(), &form);  // one window for the run

    // Unload also clears gAccessGrid, so look-ups fall back to 0. A second Unload does nothing.
    frmAccess::Unload();
    EXPECT_FALSE(frmAccess::isLoaded());
    EXPECT_FALSE(core::session().gAccessGrid);
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuExit")), 0);
    frmAccess::Unload();  // unloading twice is harmless

    // After an unload, login calls instance() again, which loads a new window, and the clerk's
    // rights follow.
    login(2, "1.101");
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuExit")), 8);
}

TEST_F(Rights, ReloadsForAnotherLocationOrUser)
{
    login(3, "1.101");
    datalib::FlexGrid *grid = accessGrid();
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuBarnameh")), 15);
    EXPECT_EQ(GetAccessRight(QStringLiteral("Mnu_TotalReport")), 0);
    // Keeps the factory's row count so that the reload can be shown to have replaced the rows.
    const int factoryRows = grid->Rows();

    // The location change logs in again at the head office.
    login(3, "2.101");
    // The reload refills the same grid object; it does not build a new one.
    EXPECT_EQ(accessGrid(), grid);
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuBarnameh")), 0);
    EXPECT_EQ(GetAccessRight(QStringLiteral("Mnu_TotalReport")), 8);
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuVemakSelect")), 15);
    EXPECT_NE(grid->Rows(), factoryRows);

    // Another user at the factory.
    login(1, "1.101");
    EXPECT_EQ(GetAccessRight(QStringLiteral("Mnu_TotalReport")), 15);
}

TEST_F(Rights, LoadNeedsTheCommonConnectionAndAFailedReloadKeepsTheRows)
{
    // Holds on to the connection so it can be put back after the failed load.
    auto common = core::session().gCommonConnection;
    core::session().gCommonConnection.reset();
    // Without the common connection, loading throws DbError and leaves the window unloaded, so the
    // next call tries again.
    EXPECT_THROW(frmAccess::instance(), DbError);
    EXPECT_FALSE(frmAccess::isLoaded());

    core::session().gCommonConnection = common;
    login(2, "1.101");
    // With the view and uGroupAccess gone, the refresh throws. The earlier rows survive, so the
    // failure comes before the grid is cleared.
    common->Execute(QStringLiteral("DROP VIEW V_UserSystemLocation"));
    common->Execute(QStringLiteral("DROP TABLE uGroupAccess"));
    EXPECT_THROW(login(2, "1.101"), DbError);
    EXPECT_EQ(GetAccessRight(QStringLiteral("mnuBarnameh")), 15);
}

// ------------------------------------------------------------------ the menus, the option and the login line

struct Menus {
    QMainWindow window;
    QMenu *baseInfo = nullptr;
    QAction *kala = nullptr;
    QAction *company = nullptr;
    QAction *namedSeparator = nullptr;
    QAction *unnamedSeparator = nullptr;
    QMenu *report = nullptr;
    QAction *lastVaziyat = nullptr;
    QMenu *systemManage = nullptr;
    QMenu *nested = nullptr;
    QAction *login = nullptr;
    QAction *logs = nullptr;
    QAction *exitItem = nullptr;

    Menus()
    {
        baseInfo = window.menuBar()->addMenu(QStringLiteral("اطلاعات پايه"));
        baseInfo->menuAction()->setObjectName(QStringLiteral("mnuBaseInfo"));
        kala = item(baseInfo, "mnuakala");
        namedSeparator = baseInfo->addSeparator();
        namedSeparator->setObjectName(QStringLiteral("mnuSep1"));
        company = item(baseInfo, "mnuCompany");
        unnamedSeparator = baseInfo->addSeparator();
        report = window.menuBar()->addMenu(QStringLiteral("گزارشات"));
        // The name sits on the QMenu itself, not on its menuAction. The expectations still show
        // this action hidden for the clerk and shown for the administrator.
        report->setObjectName(QStringLiteral("mnuReport"));  // named on the menu, not on its action
        lastVaziyat = item(report, "mnuLastVaziyat");
        systemManage = window.menuBar()->addMenu(QStringLiteral("مديريت سيستم"));
        systemManage->menuAction()->setObjectName(QStringLiteral("mnuSystemManage"));
        nested = systemManage->addMenu(QStringLiteral("كاربران"));
        nested->menuAction()->setObjectName(QStringLiteral("mnuUserVemak"));
        login = item(nested, "mnuLogin");
        logs = item(nested, "mnuLogs");
        exitItem = item(window.menuBar(), "mnuExit");
    }
    // Gives each new action an object name equal to its text, because the rights are looked up by
    // that name.
    template <class Owner>
    static QAction *item(Owner *owner, const char *name)
    {
        QAction *a = owner->addAction(QString::fromLatin1(name));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    }
};

// Visibility follows each action's own right and does not depend on its parent: an item stays
// visible under a hidden menu, and both separators stay hidden for both users.
TEST_F(Rights, MenuItemsShowExactlyWhereTheUserHoldsARight)
{
    Menus m;
    const struct {
        const char *name;
        QAction *action;
        bool clerk;
        bool administrator;
    } items[] = {
        {"top menu with a right", m.baseInfo->menuAction(), true, true},
        {"item with a right", m.kala, true, true},
        {"item without a row", m.company, false, true},
        {"separator without a row", m.namedSeparator, false, false},
        {"separator without a name", m.unnamedSeparator, false, false},
        {"menu named on the menu", m.report->menuAction(), false, true},
        {"item under a hidden menu", m.lastVaziyat, true, true},
        {"sub-menu", m.nested->menuAction(), false, true},
        {"item of a sub-menu", m.login, true, true},
        {"another item of a sub-menu", m.logs, false, true},
        {"item of the bar itself", m.exitItem, true, true},
    };
    login(2, "1.101");
    ApplyUserAccess(&m.window);
    for (const auto &i : items) {
        SCOPED_TRACE(i.name);
        EXPECT_EQ(i.action->isVisible(), i.clerk);
    }
    // The next login re-applies the menus: hidden items come back.
    login(1, "1.101");
    ApplyUserAccess(&m.window);
    for (const auto &i : items) {
        SCOPED_TRACE(i.name);
        EXPECT_EQ(i.action->isVisible(), i.administrator);
    }
}

TEST_F(Rights, KeyColumnOptionFromTheOptionsMask)
{
    // The head office expert holds gSNFieldOption with the view flag only.
    const struct {
        const char *name;
        int enabled, ins, upd, del;
        bool row;
        qint32 option;
    } cases[] = {
        {"view only shows the key column", 1, 0, 0, 0, true, 0},
        {"all four", 1, 1, 1, 1, true, 1},
        {"view and insert", 1, 1, 0, 0, true, 1},
        {"view and delete", 1, 0, 0, 1, true, 1},
        {"no flag", 0, 0, 0, 0, true, 1},
        {"no row", 0, 0, 0, 0, false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the option row before each case, so the case with no row really has none.
        common().Execute(QStringLiteral("DELETE FROM uGroupAccess WHERE GroupAccessSN = 4009.101"));
        if (c.row)
            common().Execute(QStringLiteral("INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, "
                                            "Upd, Del, Value) VALUES (4009.101, 4.101, 30.101, ?, ?, ?, ?, 0)"),
                             {c.enabled, c.ins, c.upd, c.del});
        // Starts gSNOption at the opposite of the expected value, so each assertion proves that
        // ApplyUserAccess wrote it. Only a view-only row gives 0; every other combination,
        // including no row at all, gives 1.
        core::session().gSNOption = c.option == 0 ? 1 : 0;
        login(3, "2.101");
        // A null window is accepted: the option and the login line are handled without any menus.
        ApplyUserAccess(nullptr);
        EXPECT_EQ(core::session().gSNOption, c.option);
    }
}

TEST_F(Rights, OnlyTheFirstApplicationOfTheRunWritesTheLoginLine)
{
    core::session().gUserID = 2;
    login(2, "1.101");
    // The refresh inside login writes nothing; the line appears only at the first ApplyUserAccess.
    EXPECT_FALSE(loginLineWritten());
    ApplyUserAccess(nullptr);
    EXPECT_TRUE(loginLineWritten());
    datalib::Recordset rs = core::session().gConnection->Execute(
        QStringLiteral("SELECT UserID, PrimaryKey, Status, FieldsName, FieldsValueOld, FieldsValueNew FROM aLogs "
                       "WHERE TableName = 'Login'"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(u"UserID").toInt(), 2);
    // The line holds PrimaryKey "0", Status 4, a fixed text, the program version in FieldsValueOld
    // and an empty FieldsValueNew.
    EXPECT_EQ(rs.value(u"PrimaryKey").toString(), QStringLiteral("0"));
    EXPECT_EQ(rs.value(u"Status").toInt(), 4);
    EXPECT_EQ(rs.value(u"FieldsName").toString(), QStringLiteral("Login to System Vemak"));
    EXPECT_EQ(rs.value(u"FieldsValueOld").toString(), programVersion());
    EXPECT_TRUE(rs.value(u"FieldsValueNew").toString().isEmpty());

    // A location change and another user later in the run: no further line.
    login(3, "2.101");
    ApplyUserAccess(nullptr);
    login(1, "1.101");
    ApplyUserAccess(nullptr);
    // A later location change and a different user still leave a single Login line.
    EXPECT_EQ(logLines(QStringLiteral("Login")), 1);
}

TEST(ProgramVersion, ThreeNumbersWithoutLeadingZeros)
{
    const QStringList parts = programVersion().split(u'.');
    ASSERT_EQ(parts.size(), 3);
    for (const QString &p : parts) {
        bool ok = false;
        const int n = p.toInt(&ok);
        EXPECT_TRUE(ok) << p.toStdString();
        // The round trip through QString::number rejects parts such as "01" or "+1", which toInt
        // alone would accept.
        EXPECT_EQ(QString::number(n), p);
    }
}

}  // namespace
