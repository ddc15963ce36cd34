// The alerts tree: GetAlertMojavez against the stage screens' own lists for each demo user,
// and the window driven offscreen (the tree loads each node's rows once, from memory; a
// double click opens the stage screen on one permit), then inside the main window across two
// logins. The clock stands at 1403/03/02 10:30 in the monitoring fixture.

#include "MonitoringFixture.h"
#include "mainwindow/MainWindowFixture.h"

#include "monitoring/AlertTreeModel.h"
#include "monitoring/Frm_DisplayAlerts.h"
#include "permits/Frm_MojavezHa_Taeeid.h"
#include "permits/Frm_MojavezHa_Tasvib.h"
#include "permits/Screens.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "session/frmXLogin.h"
#include "support/corpus/Corpus.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>

using namespace vemak;
using namespace vemak::test;

namespace {

// Counts the calls of the alerts procedure (and may make it fail) for as long as it lives.
class AlertCalls {
public:
    // Copies the registered GetAlertMojavez definition by value before wrapping it; the
    // dereference requires the procedure to be registered already, so an AlertCalls can only be
    // made once the server's procedures exist.
    AlertCalls() : m_original(*server::findProcedure(QStringLiteral("GetAlertMojavez")))
    {
        server::Procedure counted = m_original;
        // The wrapper captures this, so the AlertCalls must outlive every call made through it;
        // the destructor puts the copy back, which ends those calls before the object goes away.
        counted.body = [this](server::ProcContext &c) {
            ++calls;
            // The count is raised before the failure is thrown, so a failed call is still counted:
            // the failed refresh in NoAlertsOrAFailedQueryLeaveAnEmptyTree brings calls from 1 to
            // 2.
            if (!failure.isEmpty())
                throw DbError(failure);
            // Forwards to the stored copy's body rather than looking the procedure up again, so
            // the wrapper never ends up calling itself.
            return m_original.body(c);
        };
        // From here on, the tests count every Exec of the procedure that reaches the server,
        // whether the test or a window sends it.
        server::registerProcedure(counted);
    }
    // Re-registers the untouched definition, so a later test that does not make an AlertCalls sees
    // neither the counter nor an old failure text.
    ~AlertCalls() { server::registerProcedure(m_original); }
    // Public so a test can read it between actions; it starts at zero for each AlertCalls.
    int calls = 0;
    // Empty means pass through; any text makes each later call throw a DbError carrying it, until
    // it is cleared again.
    QString failure;

private:
    // Serves both as the body the wrapper forwards to and as the definition the destructor
    // restores.
    server::Procedure m_original;
};

// One tMojavez row for SetUp: key goes through key() as MojavezSN, date is six digits (year,
// month, day, two digits each), state goes into Vaziat, and preparer and confirmer go into
// TanzimKonandehID and TaeedKonandehID.
struct AlertPermit {
    const char *key;
    qint64 number;
    const char *vemak;
    int tarakonesh;
    const char *date;
    int state;
    int preparer;
    int confirmer;  // 0: none
    int orFlag;     // 0: a permit
};

// Monitoring fixture with eight extra permits laid around the fixture's clock of 1403/03/02, so
// each one either falls inside the alerts or is kept out for one reason.
class Alerts : public MonitoringTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because the inserts below need its warehouse.
        MonitoringTest::SetUp();
        // Registers the stage screens so that createScreen and a double click on a leaf can build
        // them.
        permits::registerPermitScreens();
        const AlertPermit permits[] = {
            {"910.101", 7001, "1.101", 104, "030115", 1, 2, 0, 0},  // the administrator confirms
            {"911.101", 7002, "1.101", 104, "030301", 1, 2, 0, 0},  // the administrator confirms
            {"912.101", 7003, "1.101", 104, "021220", 1, 2, 0, 0},  // the year before
            {"913.101", 7004, "1.101", 104, "030120", 1, 2, 0, 1},  // a distribution request
            {"914.101", 7005, "5.101", 105, "030201", 1, 1, 0, 0},  // the clerk confirms
            {"915.101", 7006, "5.101", 105, "030210", 2, 1, 2, 0},  // the administrator approves
            {"916.101", 7007, "1.101", 104, "030220", 4, 2, 1, 0},  // approved
            {"917.101", 7008, "1.101", 104, "030305", 1, 2, 0, 0},  // after today
        };
        // A TarakoneshID of 105 gets TVemakID 1.101 and no TarafeSanadID; any other gets
        // TarafeSanadID 2.101 and no TVemakID. A zero confirmer or orFlag is written as NULL.
        for (const AlertPermit &p : permits)
            warehouse().Execute(
                QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, TVemakID, "
                               "TarafeSanadID, TanzimKonandehID, TaeedKonandehID, Vaziat, OR_Mojavez) "
                               "VALUES (?, ?, 1.101, ?, 1.101, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {key(p.key), p.number, key(p.vemak), p.tarakonesh, QString::fromLatin1(p.date),
                 p.tarakonesh == 105 ? key("1.101") : QVariant(), p.tarakonesh == 105 ? QVariant() : key("2.101"), p.preparer,
                 p.confirmer ? QVariant(p.confirmer) : QVariant(), p.state, p.orFlag ? QVariant(p.orFlag) : QVariant()});
    }
    void TearDown() override
    {
        // Only windows that delete themselves on close are closed; stageList turns that off on its
        // own screen because its unique_ptr deletes it.
        for (QWidget *w : core::loadedWindows())
            if (w->testAttribute(Qt::WA_DeleteOnClose))
                w->close();
        // Runs the deferred deletions now, so the closed windows are destroyed before the base
        // fixture's teardown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MonitoringTest::TearDown();
    }

    // The procedure's rows as "DisplayName|Pk|Fk|FormName|cCount|PkTable".
    QStringList alertRows(int user, const QString &from, const QString &to)
    {
        // The user and the two dates are bound in that order to the procedure's three parameters.
        return lines(QStringLiteral("Exec dbo.GetAlertMojavez ?,?,?"), {user, from, to});
    }
    // The permits of the procedure's leaves for one stage screen, sorted.
    QStringList leavesOf(int user, const QString &from, const QString &to, const QString &form)
    {
        // Keeps only the rows whose fourth field (FormName) names the screen and takes their sixth
        // field (PkTable). Category and warehouse rows have an empty FormName, so only leaves
        // pass.
        QStringList keys;
        for (const QString &row : alertRows(user, from, to))
            if (row.section(u'|', 3, 3) == form)
                keys << row.section(u'|', 5, 5);
        // Sorted so the result compares with stageList's sorted keys whatever order the procedure
        // gives.
        keys.sort();
        return keys;
    }
    // What the stage screen lists for the logged-in user from the first day of the year,
    // its box ticked so that only the permits waiting for its stage remain.
    QStringList stageList(const QString &form)
    {
        // The unique_ptr owns the screen and deletes it when stageList returns.
        std::unique_ptr<QWidget> w(core::createScreen(form));
        // Without this, a close would delete the widget that the unique_ptr still holds.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Unchecked cast: the only forms passed in are the two stage screens.
        auto *stage = static_cast<permits::MojavezStageScreen *>(w.get());
        core::loadScreen(stage);
        stage->show();
        stage->FromDateCtrl()->setValue(QStringLiteral("030101"));
        // Space toggles the box; the next check proves it started unticked.
        QTest::keyClick(stage->chkOnly, Qt::Key_Space);
        EXPECT_TRUE(stage->chkOnly->isChecked());
        QStringList keys = rowKeys(*stage->Dv_m());
        keys.sort();
        return keys;
    }
    // Binds the key() form of k as the query's only parameter and returns the first value as text.
    QString name(const char *sql, const char *k) { return scalar(QString::fromLatin1(sql), {key(k)}).toString(); }

    monitoring::Frm_DisplayAlerts &openAlerts() { return openScreen<monitoring::Frm_DisplayAlerts>("Frm_DisplayAlerts"); }
    // Lists column 0 of the rows under parent; the default parent gives the top-level categories.
    static QStringList texts(const monitoring::Frm_DisplayAlerts &f, const QModelIndex &parent = {})
    {
        QStringList out;
        for (int r = 0; r < f.model()->rowCount(parent); ++r)
            out << f.model()->index(r, 0, parent).data().toString();
        return out;
    }
    // Expands a node from the keyboard, as the user does.
    static void expand(QTreeView *tree, const QModelIndex &index)
    {
        // QTreeView expands its current index on Key_Plus, so the index is made current first.
        tree->setCurrentIndex(index);
        QTest::keyClick(tree, Qt::Key_Plus);
    }
    // Coordinates are in the viewport's space, which is where the tree's mouse events are sent.
    static QPoint centre(QTreeView *tree, const QModelIndex &index) { return tree->visualRect(index).center(); }
    static void click(QTreeView *tree, const QModelIndex &index)
    {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre(tree, index));
    }
    // Press, release, double click and release, as the window system delivers a double click.
    static void doubleClick(QTreeView *tree, const QModelIndex &index)
    {
        const QPointF at(centre(tree, index));
        const QPointF global = tree->viewport()->mapToGlobal(at);
        for (const auto &[type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                            std::pair{QEvent::MouseButtonRelease, Qt::NoButton},
                                            std::pair{QEvent::MouseButtonDblClick, Qt::LeftButton},
                                            std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
            // The button is always the left one; buttons is the held state after the event, so it
            // is empty on each release.
            QMouseEvent e(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &e);
        }
        // Lets anything the double click posted, such as a screen being opened, run before the
        // test looks.
        QApplication::processEvents();
    }
};

TEST_F(Alerts, TheModelKeepsTheItemModelRules)
{
    // The whole range up to 030302 for user 1; more than four rows ensures all three levels
    // (category, warehouse, leaf) are present.
    const ResultSet rows = warehouse().Execute(QStringLiteral("Exec dbo.GetAlertMojavez 1, '030101', '030302'")).rows();
    ASSERT_GT(rows.rowCount(), 4);
    monitoring::AlertTreeModel model;
    // The tester walks the model as it is when made and follows every insertion after; it
    // takes the rows of nodes while it checks a reset, which it then counts as a change inside
    // the reset, so each reset here gets a tester of its own.
    model.setRows(rows);
    {
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(model.rowCount(), 2);
        // The tester has walked every node, taking each node's rows once.
        EXPECT_EQ(model.loads(), 4);
        const QModelIndex confirm = model.index(0, 0);
        ASSERT_EQ(model.rowCount(confirm), 1);
        EXPECT_EQ(model.rowCount(model.index(0, 0, confirm)), 3);
        // A node that is already loaded returns false and adds nothing.
        EXPECT_FALSE(model.loadChildren(confirm)) << "never twice";
    }
    // The same rows set again reset the model. The counter keeps its total, so the second walk
    // adds four more and gives 8.
    model.setRows(rows);
    {
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(model.loads(), 8) << "a new row set is read afresh";
    }
    // An empty ResultSet leaves a model with no rows at any level.
    model.setRows(ResultSet{});
    QAbstractItemModelTester empty(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.hasChildren());
}

// Each demo user's alerts are the permits that user's stage screens list as waiting.
TEST_F(Alerts, TheProcedureListsWhatTheStageScreensListForEachUser)
{
    // The expected leaves of each user's confirmation and approval screens. Keys that SetUp does
    // not insert were already in the warehouse.
    struct UserCase {
        int user;
        QStringList confirm;
        QStringList approve;
    };
    const UserCase cases[] = {
        {1, {"3.101", "910.101", "911.101"}, {"915.101"}},
        {2, {"914.101"}, {}},
        {3, {}, {"904.101"}},
    };
    const QString taeeid = QStringLiteral("Frm_MojavezHa_Taeeid");
    const QString tasvib = QStringLiteral("Frm_MojavezHa_Tasvib");
    for (const UserCase &c : cases) {
        SCOPED_TRACE(c.user);
        // Each user logs in first, because stageList shows what the logged-in user sees.
        loginAs(c.user);
        EXPECT_EQ(leavesOf(c.user, QStringLiteral("030101"), QStringLiteral("030302"), taeeid), c.confirm);
        EXPECT_EQ(leavesOf(c.user, QStringLiteral("030101"), QStringLiteral("030302"), tasvib), c.approve);
        EXPECT_EQ(stageList(taeeid), c.confirm);
        EXPECT_EQ(stageList(tasvib), c.approve);
        // Six and eight digits, and the bare numbers of the corpus's text, give the same rows.
        EXPECT_EQ(alertRows(c.user, QStringLiteral("14030101"), QStringLiteral("14030302")),
                  alertRows(c.user, QStringLiteral("030101"), QStringLiteral("030302")));
        // The user number and both dates go in unquoted and must give the same rows as the bound
        // call.
        EXPECT_EQ(lines(QStringLiteral("Exec dbo.GetAlertMojavez %1,030101,030302").arg(c.user)),
                  alertRows(c.user, QStringLiteral("030101"), QStringLiteral("030302")));
    }
    // None of the three logins or the six stage screens may raise a message box.
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(Alerts, TheProcedureGivesTheTreeRowsInOrder)
{
    // The names are read from the database, so the expected rows do not depend on the demo's
    // wording.
    const QString central = name("SELECT Dsc FROM aVemak WHERE VemakSN = ?", "1.101");
    const QString product = name("SELECT Dsc FROM aVemak WHERE VemakSN = ?", "5.101");
    const QString raw = name("SELECT Dsc FROM aNoeVemak WHERE NoeVemakSN = ?", "1.101");
    const QString repairs = name("SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = ?", "2.101");
    const QString demoNumber = scalar(QStringLiteral("SELECT MojavezNo FROM tMojavez WHERE MojavezSN = 3.101")).toString();
    // Categories get Pk 1 and 2, no Fk and their leaf counts; warehouse rows get Pk 3 and 4 and
    // their category as Fk. Leaves follow with Fk pointing at their warehouse row and count 0, in
    // date order. 912, 913, 914, 916 and 917 stay out for the reasons SetUp notes; 914 belongs to
    // the clerk.
    const QStringList expected = {
        QStringLiteral("مجوزهاي در انتظار تاييد|1|||3|"),
        QStringLiteral("مجوزهاي در انتظار تصويب|2|||1|"),
        central + QStringLiteral(" - ") + raw + QStringLiteral("|3|1||3|"),
        product + QStringLiteral(" - ") + raw + QStringLiteral("|4|2||1|"),
        QStringLiteral("مجوز ") + demoNumber + QStringLiteral(" - 03/01/10 - |5|3|Frm_MojavezHa_Taeeid|0|3.101"),
        QStringLiteral("مجوز 7001 - 03/01/15 - ") + repairs + QStringLiteral("|6|3|Frm_MojavezHa_Taeeid|0|910.101"),
        QStringLiteral("مجوز 7002 - 03/03/01 - ") + repairs + QStringLiteral("|7|3|Frm_MojavezHa_Taeeid|0|911.101"),
        QStringLiteral("مجوز 7006 - 03/02/10 - ") + central + QStringLiteral("|8|4|Frm_MojavezHa_Tasvib|0|915.101"),
    };
    EXPECT_EQ(alertRows(1, QStringLiteral("030101"), QStringLiteral("030302")), expected);

    // A switched-off role of the user grants nothing: the confirmations go, a category of
    // none stays beside the approvals.
    warehouse().Execute(QStringLiteral("UPDATE tDastresiDarkhast SET Disabled = 1 WHERE DastresiDarkhastSN = 2.101"));
    const QStringList without = alertRows(1, QStringLiteral("030101"), QStringLiteral("030302"));
    // What is left are the two categories, the product warehouse row and its one leaf, so index 3
    // is the 915.101 leaf.
    ASSERT_EQ(without.size(), 4);
    EXPECT_EQ(without[0], QStringLiteral("مجوزهاي در انتظار تاييد|1|||0|"));
    EXPECT_EQ(without[3].section(u'|', 5, 5), QStringLiteral("915.101"));
    // Another user's permits are not the administrator's; none waiting: no rows at all.
    EXPECT_TRUE(leavesOf(1, QStringLiteral("030101"), QStringLiteral("030302"), QStringLiteral("Frm_MojavezHa_Taeeid")).isEmpty());
    // With nothing left at state 1 or 2, the category rows also disappear for both users.
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = 4 WHERE Vaziat IN (1, 2)"));
    EXPECT_TRUE(alertRows(1, QStringLiteral("030101"), QStringLiteral("030302")).isEmpty());
    EXPECT_TRUE(alertRows(3, QStringLiteral("14030101"), QStringLiteral("14030302")).isEmpty());
}

TEST_F(Alerts, TheWindowLoadsEachNodeOnceFromMemory)
{
    // Made before the window opens, so the call the opening makes is counted.
    AlertCalls calls;
    auto &f = openAlerts();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("هشدارها"));
    EXPECT_EQ(f.pos(), QPoint(0, 0));
    // The label shows the fixture clock of 1403/03/02 10:30 with a two-digit year.
    EXPECT_EQ(f.lblDateTime->text(), QStringLiteral(" آخرين زمان بازخواني : مورخه : 03/03/02 - ساعت : 10:30:00"));
    EXPECT_EQ(f.CmdUpdate->toolTip(), QStringLiteral("بروزرساني  هشدارها"));
    EXPECT_EQ(calls.calls, 1);
    QTreeView *tree = f.Fg;
    monitoring::AlertTreeModel &m = *f.model();
    EXPECT_EQ(texts(f), (QStringList{QStringLiteral("مجوزهاي در انتظار تاييد"), QStringLiteral("مجوزهاي در انتظار تصويب")}));
    const QModelIndex confirm = m.index(0, 0);
    const QModelIndex approve = m.index(1, 0);
    EXPECT_EQ(m.value(confirm, monitoring::AlertTreeModel::cCount), QStringLiteral("3"));
    EXPECT_EQ(m.value(approve, monitoring::AlertTreeModel::cCount), QStringLiteral("1"));
    // Categories are drawn red; leaves have no foreground of their own.
    EXPECT_EQ(confirm.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(confirm.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(confirm.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(confirm.data(Qt::FontRole).value<QFont>().pointSize(), 9);
    // The load selects the first row and takes its rows, unexpanded; the second waits.
    EXPECT_EQ(m.loads(), 1);
    EXPECT_TRUE(m.childrenLoaded(confirm));
    EXPECT_FALSE(tree->isExpanded(confirm));
    EXPECT_FALSE(m.childrenLoaded(approve));

    // Expanding: the warehouse rows, then its permits.
    tree->setCurrentIndex(confirm);
    // The category was loaded when the window opened, so expanding it adds no load; only the
    // warehouse row expanded next raises loads from 1 to 2.
    QTest::keyClick(tree, Qt::Key_Plus);
    EXPECT_TRUE(tree->isExpanded(confirm));
    ASSERT_EQ(m.rowCount(confirm), 1);
    const QModelIndex central = m.index(0, 0, confirm);
    EXPECT_EQ(m.value(central, monitoring::AlertTreeModel::cCount), QStringLiteral("3"));
    tree->setCurrentIndex(central);
    QTest::keyClick(tree, Qt::Key_Plus);
    EXPECT_EQ(m.rowCount(central), 3);
    EXPECT_EQ(m.loads(), 2);
    // Index 1 because the leaves run in date order: 3.101 (03/01/10), then 910.101, then 911.101.
    const QModelIndex leaf = m.index(1, 0, central);
    EXPECT_EQ(m.value(leaf, monitoring::AlertTreeModel::PkTable), QStringLiteral("910.101"));
    EXPECT_FALSE(leaf.data(Qt::DecorationRole).value<QIcon>().isNull()) << "a leaf that opens a screen";
    EXPECT_FALSE(leaf.data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(m.hasChildren(leaf));

    // Collapsing and expanding again takes nothing.
    QTest::keyClick(tree, Qt::Key_Minus);
    EXPECT_FALSE(tree->isExpanded(central));
    QTest::keyClick(tree, Qt::Key_Plus);
    EXPECT_TRUE(tree->isExpanded(central));
    EXPECT_EQ(m.loads(), 2);
    EXPECT_EQ(m.rowCount(central), 3);

    // A click takes a node's rows without expanding it.
    click(tree, approve);
    EXPECT_EQ(tree->currentIndex(), approve);
    EXPECT_TRUE(m.childrenLoaded(approve));
    EXPECT_FALSE(tree->isExpanded(approve));
    EXPECT_EQ(m.loads(), 3);
    // A second click on a loaded node adds no load.
    click(tree, approve);
    EXPECT_EQ(m.loads(), 3);

    // The tooltip is the selected row's, wherever the pointer is.
    click(tree, confirm);
    // The pointer is over the leaf, yet the tooltip stays that of the selected category.
    QMouseEvent move(QEvent::MouseMove, QPointF(centre(tree, leaf)), tree->viewport()->mapToGlobal(QPointF(centre(tree, leaf))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    EXPECT_EQ(tree->toolTip(), QStringLiteral("مجوزهاي در انتظار تاييد"));

    // F1 opens the alerts' help page; Shift+F1 nothing.
    QTest::keyClick(&f, Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(&f, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")), QStringList{QStringLiteral("ShowHtmlHelp:Html\\Alarms.htm")});

    // The refresh calls the procedure once and starts the tree afresh.
    clock.set(QDateTime(QDate(2024, 5, 22), QTime(11, 5, 9)));
    QTest::mouseClick(f.CmdUpdate, Qt::LeftButton);
    EXPECT_EQ(calls.calls, 2);
    EXPECT_TRUE(f.lblDateTime->text().endsWith(QStringLiteral("ساعت : 11:05:09")));
    // After a refresh the second category is unloaded and the first is collapsed again, as on a
    // fresh open.
    EXPECT_FALSE(m.childrenLoaded(m.index(1, 0)));
    EXPECT_FALSE(tree->isExpanded(m.index(0, 0)));
}

TEST_F(Alerts, ADoubleClickOpensTheStageScreenOnThePermit)
{
    auto &f = openAlerts();
    QTreeView *tree = f.Fg;
    monitoring::AlertTreeModel &m = *f.model();
    const QModelIndex confirm = m.index(0, 0);
    // A category opens nothing and leaves the pointer alone.
    doubleClick(tree, confirm);
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("Frm_MojavezHa_Taeeid")), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The category and then its warehouse row are expanded so that the leaf indexes exist.
    expand(tree, confirm);
    expand(tree, m.index(0, 0, confirm));
    const QModelIndex leaf = m.index(1, 0, m.index(0, 0, confirm));
    ASSERT_EQ(m.value(leaf, monitoring::AlertTreeModel::PkTable), QStringLiteral("910.101"));
    doubleClick(tree, leaf);
    auto *stage = qobject_cast<permits::MojavezStageScreen *>(core::findLoadedScreen(QStringLiteral("Frm_MojavezHa_Taeeid")));
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->isVisible());
    // The stage screen is opened with the permit's filter and the first day of the year as its
    // from date, so it lists only this permit.
    EXPECT_EQ(stage->AlertWhere, QStringLiteral(" And MojavezSn = 910.101"));
    EXPECT_EQ(stage->FromDateCtrl()->Value(), QStringLiteral("030101"));
    EXPECT_EQ(rowKeys(*stage->Dv_m()), QStringList{QStringLiteral("910.101")});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Open already: brought forward with its list as it is.
    const QModelIndex other = m.index(2, 0, m.index(0, 0, confirm));
    // 911.101, while the stage screen from the previous double click is still open.
    doubleClick(tree, other);
    // Counts the loaded windows of the confirmation class; more than one would mean a second
    // screen was built.
    int stages = 0;
    for (QWidget *w : core::loadedWindows())
        stages += core::screenClassName(w) == QLatin1String("Frm_MojavezHa_Taeeid");
    EXPECT_EQ(stages, 1);
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("Frm_MojavezHa_Taeeid")), stage);
    // The open screen keeps its first filter; the second leaf does not change it.
    EXPECT_EQ(stage->AlertWhere, QStringLiteral(" And MojavezSn = 910.101"));
    EXPECT_EQ(rowKeys(*stage->Dv_m()), QStringList{QStringLiteral("910.101")});

    // The approval screen from its leaf.
    const QModelIndex approve = m.index(1, 0);
    expand(tree, approve);
    expand(tree, m.index(0, 0, approve));
    // Approval category, then its warehouse row, then its only leaf, which is 915.101.
    doubleClick(tree, m.index(0, 0, m.index(0, 0, approve)));
    auto *approval = qobject_cast<permits::MojavezStageScreen *>(core::findLoadedScreen(QStringLiteral("Frm_MojavezHa_Tasvib")));
    ASSERT_NE(approval, nullptr);
    EXPECT_EQ(rowKeys(*approval->Dv_m()), QStringList{QStringLiteral("915.101")});
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(Alerts, NoAlertsOrAFailedQueryLeaveAnEmptyTree)
{
    AlertCalls calls;
    // Nothing is left waiting, so the window opens on an empty tree.
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = 4 WHERE Vaziat IN (1, 2)"));
    auto &f = openAlerts();
    EXPECT_EQ(f.model()->rowCount(), 0);
    EXPECT_TRUE(f.lblDateTime->text().endsWith(QStringLiteral("ساعت : 10:30:00")));
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), f.Fg->viewport()->mapToGlobal(QPointF(20, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.Fg->viewport(), &move);
    EXPECT_TRUE(f.Fg->toolTip().isEmpty());
    // A press and a double click on empty space must open nothing and raise no box.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
        QMouseEvent e(type, QPointF(20, 10), f.Fg->viewport()->mapToGlobal(QPointF(20, 10)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(f.Fg->viewport(), &e);
    }
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The refresh's call throws this text, and the one box that appears must contain it.
    calls.failure = QStringLiteral("اتصال به پايگاه داده قطع شده است");
    clock.set(QDateTime(QDate(2024, 5, 22), QTime(12, 0)));
    QTest::mouseClick(f.CmdUpdate, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.contains(calls.failure)) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.model()->rowCount(), 0);
    // The label still takes the refresh time although the query failed.
    EXPECT_TRUE(f.lblDateTime->text().endsWith(QStringLiteral("ساعت : 12:00:00")));
    EXPECT_EQ(calls.calls, 2);
}

TEST(AlertsCorpus, TheAlertsTextsRunOnTheDemoFolder)
{
    // Skips when the corpus is absent.
    VEMAK_SKIP_WITHOUT_CORPUS();
    TestDataFolder folder{TestDataFolder::WithDemo};
    // One connection for the whole test, because the temporary table exists only within this
    // session.
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    // The window's local filters run here on the procedure's rows kept in a table of the session.
    conn->Execute(QStringLiteral("CREATE TABLE #alerts (Pk int, Fk int)"));
    // A range from 000101 to 491229, so every date the demo holds falls inside.
    const ResultSet rows = conn->Execute(QStringLiteral("Exec dbo.GetAlertMojavez 1,000101,491229")).rows();
    // Keeps the second and third fields (Pk and Fk) of each row for the window's local filters.
    for (int r = 0; r < rows.rowCount(); ++r)
        conn->Execute(QStringLiteral("INSERT INTO #alerts (Pk, Fk) VALUES (?, ?)"), {rows.value(r, 1), rows.value(r, 2)});
    int ran = 0;
    for (const CorpusEntry &entry : corpusEntriesOf({QStringLiteral("Frm_DisplayAlerts")})) {
        SCOPED_TRACE(corpusPlace(entry));
        CorpusEntry concrete = entry;
        // Fills the corpus placeholders with concrete values so each text can run as it stands.
        concrete.text.replace(QStringLiteral("{gUserID}"), QStringLiteral("1"))
            .replace(QStringLiteral("{first day of year}"), QStringLiteral("000101"))
            .replace(QStringLiteral("{TodayShamsi}"), QStringLiteral("491229"))
            .replace(QStringLiteral("{PkTable}"), QStringLiteral("73000.101"))
            .replace(QStringLiteral("{Pk}"), QStringLiteral("3"));
        QString sql = concreteText(concrete);
        // A where fragment gets a SELECT put in front: one naming MojavezSn runs against tMojavez
        // after WHERE 1 = 1, so a fragment that starts with And still reads right; any other runs
        // against #alerts.
        if (entry.kind == QLatin1String("where"))
            sql = (sql.contains(QStringLiteral("MojavezSn")) ? QStringLiteral("SELECT MojavezSN FROM tMojavez WHERE 1 = 1")
                                                               : QStringLiteral("SELECT Pk FROM #alerts WHERE ")) + sql;
        const datalib::Recordset rs = conn->Execute(sql);
        ++ran;
        if (entry.kind == QLatin1String("exec")) {
            EXPECT_GT(rs.recordCount(), 4) << "the demo's alerts of the administrator";
        } else if (sql.contains(QStringLiteral("MojavezSn"))) {
            EXPECT_EQ(rs.recordCount(), 1);
        } else if (sql.contains(QStringLiteral("Fk = 3"))) {
            EXPECT_EQ(rs.recordCount(), 3) << "the demo's consumption permits the administrator confirms";
        }
    }
    // The Frm_DisplayAlerts corpus must yield exactly four texts, each of which ran.
    EXPECT_EQ(ran, 4);
}

}  // namespace

namespace {

// Inside the main window: each login loads the alerts of the user who logged in; "Mail" only
// brings the open window forward.
TEST_F(MainWindowTest, TheAlertsWindowShowsEachLoggedInUsersTree)
{
    AlertCalls calls;
    // The alerts screen must be registered before the login that opens it.
    monitoring::registerMonitoringScreens();
    // The clock's year (1404): two consumption permits the clerk prepared and a transfer the
    // clerk confirmed wait for the administrator, a transfer the administrator prepared for the
    // clerk.
    const auto vemak = openVemak();
    const struct {
        const char *key;
        const char *vemak;
        int tarakonesh;
        int state;
        int preparer;
        QVariant confirmer;
    } permits[] = {{"920.101", "1.101", 104, 1, 2, {}},
                   {"921.101", "1.101", 104, 1, 2, {}},
                   {"922.101", "5.101", 105, 2, 1, 2},
                   {"923.101", "5.101", 105, 1, 1, {}}};
    // All four permits are dated 041201, so they fall in the clock's year of 1404.
    for (const auto &p : permits)
        vemak->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, FVemakID, NoeVemakID, TarakoneshID, Date, TanzimKonandehID, "
                                      "TaeedKonandehID, Vaziat) VALUES (?, ?, 1.101, ?, '041201', ?, ?, ?)"),
                       {key(p.key), key(p.vemak), p.tarakonesh, p.preparer, p.confirmer, p.state});
    // makeWindow then logs the administrator in from these words, and the login opens the alerts
    // window.
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mainwindow::mdiMain &w = makeWindow();
    w.show();
    // The window is looked up each time, because a new login replaces it.
    const auto alertsWindow = [] { return qobject_cast<monitoring::Frm_DisplayAlerts *>(core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts"))); };
    // The leaf count of each category, in the tree's order.
    const auto tops = [](monitoring::Frm_DisplayAlerts *f) {
        QStringList out;
        for (int r = 0; r < f->model()->rowCount(); ++r)
            out << f->model()->value(f->model()->index(r, 0), monitoring::AlertTreeModel::cCount);
        return out;
    };
    // A QPointer becomes null once the first window is deleted, which is how its replacement is
    // proved below.
    QPointer<monitoring::Frm_DisplayAlerts> first = alertsWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget()->pos(), QPoint(0, 0));
    EXPECT_EQ(tops(first), (QStringList{QStringLiteral("2"), QStringLiteral("1")})) << "the demo's alerts of the administrator";
    EXPECT_EQ(calls.calls, 1);

    QTest::mouseClick(w.panel(QStringLiteral("CurrentUser")), Qt::LeftButton);
    session::frmXLogin *dialog = session::frmXLogin::openDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog's user field may hold text already, so it is cleared before the new user is
    // typed.
    dialog->txtUserID()->clear();
    QTest::keyClicks(dialog->txtUserID(), QStringLiteral("2"));
    QTest::keyClicks(dialog->txtPassword(), kClerkPassword);
    QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
    ASSERT_EQ(core::session().gUserID, 2);
    // The old window's deletion is deferred, so it is run here before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    monitoring::Frm_DisplayAlerts *alerts = alertsWindow();
    ASSERT_NE(alerts, nullptr);
    // The clerk's approval category stays in the tree with a count of 0.
    EXPECT_EQ(tops(alerts), (QStringList{QStringLiteral("1"), QStringLiteral("0")})) << "the clerk's transfer to confirm";
    EXPECT_EQ(calls.calls, 2);

    // Mail only activates the existing subwindow, so no call is added.
    QTest::mouseClick(w.panel(QStringLiteral("Mail")), Qt::LeftButton);
    EXPECT_EQ(alertsWindow(), alerts);
    EXPECT_EQ(w.mdiArea()->activeSubWindow(), alerts->parentWidget());
    EXPECT_EQ(calls.calls, 2);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Undoes the screen registrations this test made on the shared main-window fixture.
    core::clearScreenRegistry();
}

}  // namespace
