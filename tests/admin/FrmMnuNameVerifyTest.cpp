// The maintenance tools driven offscreen over a main window of the test's own: nothing
// before a connection, the connection's defaults and masked password, the menu items
// collected with bound values, new items numbered on from the system's largest number (or
// from 1) with keys of site .021, captions brought in line for this system only, a missing
// work table reported; and the warehouse connection's settings saved without a password.

#include "AdminFixture.h"

#include "admin/FrmMnuNameVerify.h"
#include "admin/Screens.h"
#include "admin/frmDBManagement.h"
#include "core/ui/FormHelpers.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/UserSettings.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace vemak;
using namespace vemak::test;
using admin::FrmMnuNameVerify;

namespace {

// Fixture for the menu-name tool. It builds a main window with one named menu of actions for the
// tool to read. It also gives uAccess one item under another system, so tests can tell this
// system's items from those of other systems.
class FrmMnuNameVerifyTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // Registers the admin screens so that openScreen can find "FrmMnuNameVerify" and
        // "frmDBManagement" by name.
        admin::registerAdminScreens();
        // The menu's own caption and object name become a grid row of their own, the first row
        // expected by the GetData test.
        QMenu *manage = main.menuBar()->addMenu(QStringLiteral("مديريت سيستم"));
        manage->setObjectName(QStringLiteral("mnuSystemManage"));
        auto add = [](QMenu *menu, const char *name, const QString &caption) {
            QAction *a = menu->addAction(caption);
            a->setObjectName(QString::fromLatin1(name));
        };
        add(manage, "mnuLogs", QStringLiteral("گزارش كار سيستم - تازه"));
        // The separator has an object name, so it is collected with the caption "-" and is later
        // inserted like any other item.
        manage->addSeparator()->setObjectName(QStringLiteral("mnuSysManSep9"));
        add(manage, "mnuNewItem1", QStringLiteral("فرم تازه يك"));
        // The apostrophe in this caption shows that captions reach the work table as bound values:
        // it is read back unchanged from #TAccess.
        add(manage, "mnuNewItem2", QStringLiteral("it's new"));
        // This item gets a uAccess row below under system number 12 only, so the Insert and Update
        // tests use it as another system's item.
        add(manage, "mnuAccountingOnly", QStringLiteral("فقط مالي"));
        // An action without an object name is skipped, which is why GetData yields six rows: the
        // menu, three actions, the separator and this system's other item.
        manage->addAction(QStringLiteral("بدون نام"));  // no access name: not an item
        // The tool reads the menus through the registered main window. TearDown clears it again so
        // later tests keep no pointer to this fixture's window.
        core::setMainWindow(&main);
        // Read back later by uAccess("mnuAccountingOnly", 12) as "32.101|2|مالي|Mnu|0". The Insert
        // and Update tests check that this row is never changed.
        common().Execute(QStringLiteral("INSERT INTO uAccess (AccessSN, SystemID, AccessNO, Name, Sharh, Type) "
                                        "VALUES (32.101, 2.101, 2, 'mnuAccountingOnly', N'مالي', 'Mnu')"));
    }
    void TearDown() override
    {
        core::setMainWindow(nullptr);
        AdminTest::TearDown();
    }
    datalib::Connection &common() { return *core::session().gCommonConnection; }
    FrmMnuNameVerify &open() { return openScreen<FrmMnuNameVerify>("FrmMnuNameVerify"); }
    // Connects with the form's defaults and expects success, printing the texts of any shown boxes
    // on failure. It then clears the boxes so each test checks only its own messages.
    FrmMnuNameVerify &connected()
    {
        FrmMnuNameVerify &w = open();
        QTest::mouseClick(w.cmdConnect, Qt::LeftButton);
        EXPECT_TRUE(w.connected()) << boxes.texts().join(u'|').toStdString();
        boxes.clear();
        return w;
    }
    // Collects every row below the fixed rows, from column 1 onward, so a row is compared by those
    // cells alone.
    static QList<QStringList> gridRows(const FrmMnuNameVerify &w)
    {
        QList<QStringList> rows;
        for (int r = w.GrdData->FixedRows(); r < w.GrdData->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c < w.GrdData->Cols(); ++c)
                cells << w.GrdData->TextMatrix(r, c);
            rows << cells;
        }
        return rows;
    }
    // Looks up the item by name within the system whose SystemNO is systemNo. It returns AccessSN,
    // AccessNO, Sharh, Type and DefaultEnable joined by '|', or an empty string when the system
    // has no such item.
    QString uAccess(const char *name, int systemNo = 28)
    {
        const datalib::Recordset rs = common().Execute(
            QStringLiteral("SELECT a.AccessSN, a.AccessNO, a.Sharh, a.Type, a.DefaultEnable FROM uAccess a INNER JOIN uSystem s "
                           "ON a.SystemID = s.SystemSN WHERE a.Name = ? AND s.SystemNO = ?"),
            {QString::fromLatin1(name), systemNo});
        if (rs.isEmpty())
            return {};
        QStringList values;
        for (int c = 0; c < rs.fieldCount(); ++c)
            values << dbvalue::toText(rs.value(c));
        return values.join(u'|');
    }

    QMainWindow main;
};

// Without a connection the three buttons change nothing. The grid is set to three rows first, so
// that GetData clearing it is visible; no box appears and uAccess keeps its row count.
TEST_F(FrmMnuNameVerifyTest, NothingHappensBeforeAConnection)
{
    FrmMnuNameVerify &w = open();
    EXPECT_FALSE(w.connected());
    const qint64 items = common().scalar(QStringLiteral("SELECT COUNT(*) FROM uAccess")).toLongLong();
    w.GrdData->setRows(3);
    for (QPushButton *b : {w.CmdData, w.CmdInsert, w.CmdUpdate})
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(w.GrdData->Rows(), w.GrdData->FixedRows()) << "GetData only clears the grid";
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT COUNT(*) FROM uAccess")).toLongLong(), items);
}

// The first window shows the defaults: the common connection's server, a fixed user and a masked
// password. Once the three values are saved under kSettingsSection, the next window opened shows
// them instead.
TEST_F(FrmMnuNameVerifyTest, TheLoginDefaultsAreSettingsAndThePasswordIsMasked)
{
    {
        FrmMnuNameVerify &w = open();
        EXPECT_EQ(w.txtServerIP->text(), folder.server()) << "the common connection's server";
        EXPECT_EQ(w.txtUserID->text(), QStringLiteral("sa"));
        EXPECT_EQ(w.txtPass->text(), QStringLiteral("talquren"));
        EXPECT_EQ(w.txtPass->echoMode(), QLineEdit::Password);
    }
    os::SaveSetting(os::programSettingsApp(), FrmMnuNameVerify::kSettingsSection, QStringLiteral("Server"), QStringLiteral("10.1.1.5"));
    os::SaveSetting(os::programSettingsApp(), FrmMnuNameVerify::kSettingsSection, QStringLiteral("User"), QStringLiteral("admin"));
    os::SaveSetting(os::programSettingsApp(), FrmMnuNameVerify::kSettingsSection, QStringLiteral("Password"), QStringLiteral("x"));
    FrmMnuNameVerify &w = open();
    EXPECT_EQ(w.txtServerIP->text(), QStringLiteral("10.1.1.5"));
    EXPECT_EQ(w.txtUserID->text(), QStringLiteral("admin"));
    EXPECT_EQ(w.txtPass->text(), QStringLiteral("x"));
}

// A server naming a missing folder gives one system box that starts with "0 " and the folder
// message and does not reveal the password. The same window then connects once the right server is
// typed.
TEST_F(FrmMnuNameVerifyTest, AFailedConnectionShowsItsErrorAndStaysUnconnected)
{
    FrmMnuNameVerify &w = open();
    w.txtServerIP->setText(QStringLiteral("embedded:/no/such/folder"));
    QTest::mouseClick(w.cmdConnect, Qt::LeftButton);
    EXPECT_FALSE(w.connected());
    // A failed attempt keeps no connection, so Insert and Update stay blocked.
    EXPECT_EQ(w.toolConnection(), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].systemBox);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("0 پوشه داده‌هاي"))) << boxes.shown()[0].text.toStdString();
    EXPECT_FALSE(boxes.shown()[0].text.contains(QStringLiteral("talquren")));

    w.txtServerIP->setText(folder.server());
    QTest::mouseClick(w.cmdConnect, Qt::LeftButton);
    EXPECT_TRUE(w.connected());
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Finished ...."));
}

TEST_F(FrmMnuNameVerifyTest, GetDataCollectsTheNamedMenuItemsWithBoundValues)
{
    FrmMnuNameVerify &w = connected();
    QTest::mouseClick(w.CmdData, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Finished ....")});
    const QList<QStringList> expected{
        {QStringLiteral("مديريت سيستم"), QStringLiteral("mnuSystemManage")},
        {QStringLiteral("گزارش كار سيستم - تازه"), QStringLiteral("mnuLogs")},
        {QStringLiteral("-"), QStringLiteral("mnuSysManSep9")},
        {QStringLiteral("فرم تازه يك"), QStringLiteral("mnuNewItem1")},
        {QStringLiteral("it's new"), QStringLiteral("mnuNewItem2")},
        {QStringLiteral("فقط مالي"), QStringLiteral("mnuAccountingOnly")},
    };
    EXPECT_EQ(gridRows(w), expected);
    // #TAccess lives on the tool's own connection, so it is read through toolConnection() and not
    // through common().
    const datalib::Recordset work = w.toolConnection()->Execute(QStringLiteral("SELECT Name, Sharh FROM #TAccess"));
    EXPECT_EQ(work.recordCount(), 6);
    EXPECT_EQ(w.toolConnection()->scalar(QStringLiteral("SELECT Sharh FROM #TAccess WHERE Name = 'mnuNewItem2'")).toString(),
              QStringLiteral("it's new"));
    // Collected again, the work table is made anew.
    QTest::mouseClick(w.CmdData, Qt::LeftButton);
    // Six rows again, not twelve: a second collect makes the table anew instead of adding to it.
    EXPECT_EQ(w.toolConnection()->scalar(QStringLiteral("SELECT COUNT(*) FROM #TAccess")).toInt(), 6);
}

// With "just compare" checked, Insert lists the new items and writes nothing. Unchecked, it writes
// them in grid order. AccessNO counts on from this system's largest number, and AccessSN runs
// 1.021, 2.021, 3.021.
TEST_F(FrmMnuNameVerifyTest, NewItemsAreComparedThenNumberedOnFromTheLargestNumber)
{
    // Read before any insert, so the expected numbers are largest+1 to largest+3. For example, if
    // the largest is 20, the new items get 21, 22 and 23.
    const qint64 largest = common().scalar(QStringLiteral("SELECT MAX(AccessNO) FROM uAccess WHERE SystemID = 1.101")).toLongLong();
    FrmMnuNameVerify &w = connected();
    QTest::mouseClick(w.CmdData, Qt::LeftButton);
    w.ChkJustCompareInsert->setChecked(true);
    QTest::mouseClick(w.CmdInsert, Qt::LeftButton);
    // mnuSystemManage and mnuLogs already exist for this system. mnuAccountingOnly exists under
    // system 12 and is not new either, so three rows remain.
    EXPECT_EQ(gridRows(w), (QList<QStringList>{{QStringLiteral("-"), QStringLiteral("mnuSysManSep9")},
                                               {QStringLiteral("فرم تازه يك"), QStringLiteral("mnuNewItem1")},
                                               {QStringLiteral("it's new"), QStringLiteral("mnuNewItem2")}}))
        << "an item of another system is not new";
    EXPECT_TRUE(uAccess("mnuNewItem1").isEmpty()) << "comparing writes nothing";

    w.ChkJustCompareInsert->setChecked(false);
    boxes.clear();
    QTest::mouseClick(w.CmdInsert, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Finished ....")});
    // Each expected row reads AccessSN|AccessNO|Sharh|Type|DefaultEnable, with Type "Mnu" and
    // DefaultEnable 0 for inserted items.
    const struct {
        const char *name;
        QString row;
    } cases[] = {
        {"mnuSysManSep9", QStringLiteral("1.021|%1|-|Mnu|0").arg(largest + 1)},
        {"mnuNewItem1", QStringLiteral("2.021|%1|فرم تازه يك|Mnu|0").arg(largest + 2)},
        {"mnuNewItem2", QStringLiteral("3.021|%1|it's new|Mnu|0").arg(largest + 3)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uAccess(c.name), c.row);
    }
    // Not added for this system, while system 12's row keeps its values.
    EXPECT_TRUE(uAccess("mnuAccountingOnly").isEmpty());
    EXPECT_EQ(uAccess("mnuAccountingOnly", 12), QStringLiteral("32.101|2|مالي|Mnu|0"));
}

// Giving 1.101 the number 98 and a new system 3.101 the number 28 leaves the tool's system with no
// items. Numbering then starts at 1.
TEST_F(FrmMnuNameVerifyTest, ASystemWithoutItemsStartsAtOne)
{
    // This program becomes a system of its own without items.
    common().Execute(QStringLiteral("UPDATE uSystem SET SystemNO = 98 WHERE SystemSN = 1.101"));
    common().Execute(QStringLiteral("INSERT INTO uSystem (SystemSN, SystemNO, Sharh) VALUES (3.101, 28, N'وماک تازه')"));
    FrmMnuNameVerify &w = connected();
    QTest::mouseClick(w.CmdData, Qt::LeftButton);
    QTest::mouseClick(w.CmdInsert, Qt::LeftButton);
    const datalib::Recordset rs = common().Execute(
        QStringLiteral("SELECT Name, AccessNO FROM uAccess WHERE SystemID = 3.101 ORDER BY AccessNO"));
    // As in the previous test, names already held by another system (mnuSystemManage, mnuLogs,
    // mnuAccountingOnly) are not inserted.
    ASSERT_EQ(rs.recordCount(), 3) << "items of the other systems are not new";
    QStringList numbered;
    // Builds "Name=AccessNO" pairs in AccessNO order, matching the grid order of the inserted
    // items.
    for (const auto &row : rs.rows().rows)
        numbered << row.value(0).toString() + u'=' + dbvalue::toText(row.value(1));
    EXPECT_EQ(numbered, (QStringList{QStringLiteral("mnuSysManSep9=1"), QStringLiteral("mnuNewItem1=2"), QStringLiteral("mnuNewItem2=3")}));
}

// Compare mode lists name, stored caption and menu caption for each item whose captions differ,
// here only mnuLogs. Writing then updates every item of this system, leaves other systems alone,
// and sets Type back to "Mnu".
TEST_F(FrmMnuNameVerifyTest, CaptionsAreComparedThenWrittenForThisSystemOnly)
{
    FrmMnuNameVerify &w = connected();
    QTest::mouseClick(w.CmdData, Qt::LeftButton);
    w.ChkJustCompareUpdate->setChecked(true);
    QTest::mouseClick(w.CmdUpdate, Qt::LeftButton);
    EXPECT_EQ(gridRows(w), (QList<QStringList>{
                               {QStringLiteral("mnuLogs"), QStringLiteral("گزارش كار سيستم وماک"), QStringLiteral("گزارش كار سيستم - تازه")}}));
    // The header of the stored-caption column, at row 0, column 2.
    EXPECT_EQ(w.GrdData->TextMatrix(0, 2), QStringLiteral("Sharh_Original"));
    EXPECT_EQ(uAccess("mnuLogs"), QStringLiteral("20.101|20|گزارش كار سيستم وماک|Mnu|0"));

    w.ChkJustCompareUpdate->setChecked(false);
    // Marks the row so that its rewrite is visible even though its caption already matches; it
    // comes back with Type "Mnu".
    common().Execute(QStringLiteral("UPDATE uAccess SET Type = 'Old' WHERE Name = 'mnuSystemManage'"));
    QTest::mouseClick(w.CmdUpdate, Qt::LeftButton);
    EXPECT_EQ(uAccess("mnuLogs"), QStringLiteral("20.101|20|گزارش كار سيستم - تازه|Mnu|0"));
    EXPECT_EQ(uAccess("mnuSystemManage"), QStringLiteral("6.101|6|مديريت سيستم|Mnu|1")) << "equal captions are written too";
    EXPECT_EQ(uAccess("mnuLogs", 12), QStringLiteral("31.101|1|گزارش كار سيستم مالي|Mnu|1")) << "another system's item stays";
    EXPECT_EQ(uAccess("mnuAccountingOnly", 12), QStringLiteral("32.101|2|مالي|Mnu|0"));
}

// Connected but without GetData, no #TAccess exists. Each button then shows exactly one critical
// box instead of "Finished ...." and adds no rows.
TEST_F(FrmMnuNameVerifyTest, WithoutTheWorkTableInsertAndUpdateSayWhyAndWriteNothing)
{
    FrmMnuNameVerify &w = connected();
    const qint64 items = common().scalar(QStringLiteral("SELECT COUNT(*) FROM uAccess")).toLongLong();
    for (QPushButton *b : {w.CmdInsert, w.CmdUpdate}) {
        boxes.clear();
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(boxes.shown().size(), 1) << b->text().toStdString();
        EXPECT_NE(boxes.shown()[0].text, QStringLiteral("Finished ...."));
        EXPECT_EQ(boxes.shown()[0].flags & os::MbCritical, int(os::MbCritical));
    }
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT COUNT(*) FROM uAccess")).toLongLong(), items);
    // Closing the window releases the tool's connection.
    w.close();
    EXPECT_EQ(w.toolConnection(), nullptr);
}

TEST_F(FrmMnuNameVerifyTest, DBManagementSavesTheConnectionsSettingsWithoutThePassword)
{
    // Points the warehouse connection at a .dbi file in the test's config folder, so the saved
    // text can be read back below.
    const QString dbi = config.file(QStringLiteral("Vemak.dbi"));
    warehouse().setIniFileName(dbi);
    auto &w = openScreen<admin::frmDBManagement>("frmDBManagement");
    EXPECT_FALSE(w.CorrectReplicateSP->isEnabled());
    QTest::mouseClick(w.cmdSaveAllIniData, Qt::LeftButton);
    EXPECT_TRUE(boxes.shown().isEmpty());
    QFile file(dbi);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Server=") + folder.server())) << text.toStdString();
    // Checked without regard to case, so no password key of any spelling is written.
    EXPECT_FALSE(text.contains(QStringLiteral("Password"), Qt::CaseInsensitive));
}

}  // namespace
