// The five document menu items of the main window on the demo data, as a user logged in by
// the launcher chooses them: one window per family, a second choice focuses it, and the
// demo's rights show the clerk's limits.

#include "mainwindow/MainWindowFixture.h"

#include "core/ui/ScreenRegistry.h"
#include "documents/FrmAllowEditSanad.h"
#include "documents/Screens.h"
#include "documents/Frm_Accept_Edit_Sanad.h"
#include "documents/frmAsnad_New.h"
#include "documents/frmkasri.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/Screens.h"
#include "session/Rights.h"
#include "support/gui/DataViewDriver.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include "basedata/BaseDataFixture.h"
#include "support/gui/MdiAreaHost.h"

using namespace vemak;
using namespace vemak::test;

namespace {

// The fixture opens the main window with the main-window and document screens registered and the
// real menu tree. It closes every document screen a test left open.
class DocumentMenus : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Clearing before registering keeps screens registered by earlier tests out of this one.
        // The registry is cleared again after the base TearDown.
        core::clearScreenRegistry();
        mainwindow::registerMainWindowScreens();
        documents::registerDocumentScreens();
        mainwindow::setMenuBuilder(mainwindow::buildMenuTree);
    }
    void TearDown() override
    {
        // Closes, by class name, each document screen a test may have opened, so none outlives the
        // main window torn down below.
        for (QWidget *w : core::loadedWindows()) {
            const QString name = core::screenClassName(w);
            if (name == u"frmAsnad_New" || name == u"Frm_DisplayAlerts" || name == u"FrmAllowEditSanad" ||
                name == u"Frm_Accept_Edit_Sanad" || name == u"Frm_Sanad_Edit" || name == u"FrmAsnadManfi" ||
                name == u"frmkasri" || name == u"frmSarak")
                w->close();
        }
        // Delivers the pending deferred deletes, so closed windows are destroyed before the base
        // TearDown runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
        core::clearScreenRegistry();
    }
    mainwindow::mdiMain &loginAs(const char *user, const QString &password)
    {
        // The launcher words are set before the window is made. The alert window opened at login
        // is then closed, and the boxes are cleared, so each test sees only its own windows and
        // boxes.
        setLauncherWords(QString::fromLatin1(user), password);
        mainwindow::mdiMain &w = makeWindow();
        w.show();
        for (QWidget *alerts : core::loadedWindows()) {
            if (core::screenClassName(alerts) == u"Frm_DisplayAlerts")
                alerts->close();
        }
        QApplication::processEvents();
        boxes.clear();
        return w;
    }
    // Looks the action up by object name in the fixture's current main window.
    QAction *item(const char *name) { return mainwindow::menuItem(*window, QString::fromLatin1(name)); }
    // Counts receipt and issue windows of every family together, since all of them share the class
    // frmAsnad_New.
    QList<QWidget *> documentWindows()
    {
        QList<QWidget *> found;
        for (QWidget *w : core::loadedWindows()) {
            if (core::screenClassName(w) == u"frmAsnad_New")
                found << w;
        }
        return found;
    }
    QWidget *active() const
    {
        // Returns the widget inside the active MDI subwindow, or null when no subwindow is active.
        QMdiSubWindow *sub = window->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
};

TEST_F(DocumentMenus, EachItemOpensItsFamilysWindowOnceAndFocusesItAfterwards)
{
    mainwindow::mdiMain &w = loginAs("1", kAdminPassword);
    const struct {
        const char *item;
        qint32 family;
        const char *title;
    } cases[] = {{"mnuResid", 1, "رسيد ها"},
                 {"mnuHavaleh", 101, "حواله ها"},
                 {"mnuMojoodieAvaleDoreh", 80, "موجودي اول دوره (80)"},
                 {"mnuEslahiehHavaleh", 81, "اصلاحيه حواله (81)"},
                 {"mnuEslahiehResid", 181, "اصلاحيه رسيد (181)"}};
    QList<QWidget *> opened;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_NE(item(c.item), nullptr);
        ASSERT_TRUE(item(c.item)->isEnabled());
        item(c.item)->trigger();
        QApplication::processEvents();
        // Each family has its own window, found by class name and family.
        QWidget *window = core::findLoadedScreen(QStringLiteral("frmAsnad_New"), c.family);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(active(), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
        // The window's TarakoneshID is the family its menu item handed over.
        EXPECT_EQ(static_cast<documents::frmAsnad_New *>(window)->TarakoneshID(), c.family);
        opened << window;
    }
    EXPECT_EQ(documentWindows().size(), 5);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // Choosing an item again brings its window forward; no second one is made.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].item);
        item(cases[i].item)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(active(), opened.at(i));
        EXPECT_EQ(documentWindows().size(), 5);
    }
    // The MDI area holds the five document windows and nothing else.
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 5);
}

TEST_F(DocumentMenus, AReceiptsAndAnIssuesWindowStandSideBySideEachWithItsList)
{
    loginAs("1", kAdminPassword);
    {
        // The connection is scoped so it closes before the windows load their lists.
        auto conn = openVemak();
        conn->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat) VALUES "
                                     "(901.101, 1, 1.101, 1.101, '041201', 1), (902.101, 104, 1.101, 1.101, '041202', 1)"));
    }
    item("mnuResid")->trigger();
    item("mnuHavaleh")->trigger();
    QApplication::processEvents();
    auto *receipts = static_cast<documents::frmAsnad_New *>(core::findLoadedScreen(QStringLiteral("frmAsnad_New"), 1));
    auto *issues = static_cast<documents::frmAsnad_New *>(core::findLoadedScreen(QStringLiteral("frmAsnad_New"), 101));
    ASSERT_NE(receipts, nullptr);
    ASSERT_NE(issues, nullptr);
    EXPECT_NE(receipts, issues);
    EXPECT_TRUE(receipts->isVisible());
    EXPECT_TRUE(issues->isVisible());
    // The receipts window lists the type-1 document and the issues window (family 101) lists the
    // type-104 one, so each list is filtered by its own family.
    EXPECT_EQ(rowKeys(*receipts->DV_aSanad()), QStringList{"901.101"});
    EXPECT_EQ(rowKeys(*issues->DV_aSanad()), QStringList{"902.101"});
    EXPECT_EQ(active(), issues);
    // Triggering the already open receipts window makes it active without processing events first.
    item("mnuResid")->trigger();
    EXPECT_EQ(active(), receipts);
}

// The demo's clerk: receipts and issues to record, the corrections to look at, no opening stock.
TEST_F(DocumentMenus, TheClerkSeesTheDocumentItemsHisRightsAllow)
{
    loginAs("2", kClerkPassword);
    const struct {
        const char *item;
        bool shown;
    } cases[] = {{"mnuResid", true},
                 {"mnuHavaleh", true},
                 {"mnuEslahiehHavaleh", true},
                 {"mnuEslahiehResid", true},
                 {"mnuMojoodieAvaleDoreh", false}};
    // Each item's visibility follows the clerk's rights.
    for (const auto &c : cases)
        EXPECT_EQ(item(c.item)->isVisible(), c.shown) << c.item;
    item("mnuEslahiehResid")->trigger();
    QApplication::processEvents();
    auto *corrections = static_cast<documents::frmAsnad_New *>(core::findLoadedScreen(QStringLiteral("frmAsnad_New"), 181));
    ASSERT_NE(corrections, nullptr);
    // The corrections window's header and rows views both carry access right 8.
    EXPECT_EQ(corrections->DV_aSanad()->AccessRight(), 8);
    EXPECT_EQ(corrections->DV_aRadifeSanad()->AccessRight(), 8);
}

// The shortage and surplus corrections open from their items once each, for the administrator
// with every right and for the clerk with view, insert and update, each listing its type.
TEST_F(DocumentMenus, TheShortageAndSurplusItemsOpenTheirScreenOnce)
{
    const struct {
        const char *user;
        const QString &password;
        qint32 mask;
    } users[] = {{"1", kAdminPassword, 15}, {"2", kClerkPassword, 11}};
    const struct {
        const char *item;
        const char *screen;
        const char *title;
        const char *type;
    } items[] = {{"mnuEslahiehKasri", "frmkasri", "اصلاحيه كسري", "14"}, {"mnuEslahiehSarak", "frmSarak", "اصلاحيه سرك", "114"}};
    for (const auto &u : users) {
        SCOPED_TRACE(u.user);
        mainwindow::mdiMain &w = loginAs(u.user, u.password);
        for (const auto &i : items) {
            SCOPED_TRACE(i.item);
            ASSERT_NE(item(i.item), nullptr);
            ASSERT_TRUE(item(i.item)->isVisible());
            item(i.item)->trigger();
            QApplication::processEvents();
            // Both the shortage and surplus screens are handled as frmkasri; they differ by the
            // name they are registered under.
            auto *screen = static_cast<documents::frmkasri *>(core::findLoadedScreen(QString::fromLatin1(i.screen)));
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(active(), screen);
            EXPECT_EQ(screen->windowTitle(), QString::fromUtf8(i.title));
            EXPECT_EQ(screen->DV_aSanad()->AccessRight(), u.mask);
            const QStringList listed = rowKeys(*screen->DV_aSanad());
            EXPECT_FALSE(listed.isEmpty());
            auto conn = openVemak();
            // Every listed document has the item's type. The key's text is turned into a double to
            // serve as the query parameter.
            for (const QString &k : listed)
                EXPECT_EQ(dbvalue::toText(conn->scalar(QStringLiteral("SELECT TarakoneshID FROM aSanad WHERE SanadSN = ?"),
                                                       {QVariant(k.toDouble())})),
                          QLatin1String(i.type));
            // A second trigger keeps the same window active.
            item(i.item)->trigger();
            QApplication::processEvents();
            EXPECT_EQ(active(), screen);
        }
        int corrections = 0;
        // Counts the correction windows in this user's MDI area: exactly one for each of the two
        // items.
        for (QMdiSubWindow *sub : w.mdiArea()->subWindowList()) {
            const QString name = core::screenClassName(sub->widget());
            corrections += name == u"frmkasri" || name == u"frmSarak";
        }
        EXPECT_EQ(corrections, 2);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }
}

// The correction permits open from their item as a window of their own, for the administrator
// and for the clerk, listing the demo's permits: the clerk's on a purchase of his, and the
// administrator's on the purchase the receipt correction corrected, with what the correcting
// system wrote, once for every document of its number.
TEST_F(DocumentMenus, TheCorrectionPermitsOpenAsAWindowOfTheirOwnWithTheDemoPermits)
{
    const struct {
        const char *user;
        const QString &password;
    } users[] = {{"1", kAdminPassword}, {"2", kClerkPassword}};
    for (const auto &[user, password] : users) {
        SCOPED_TRACE(user);
        mainwindow::mdiMain &w = loginAs(user, password);
        ASSERT_NE(item("mnuMojavezEslah"), nullptr);
        ASSERT_TRUE(item("mnuMojavezEslah")->isVisible());
        item("mnuMojavezEslah")->trigger();
        QApplication::processEvents();
        auto *permits = static_cast<documents::FrmAllowEditSanad *>(core::findLoadedScreen(QStringLiteral("FrmAllowEditSanad")));
        ASSERT_NE(permits, nullptr);
        // The permits screen is a top-level window, and the loop below checks that it sits in none
        // of the MDI subwindows.
        EXPECT_TRUE(permits->isWindow());
        EXPECT_TRUE(permits->isVisible());
        EXPECT_EQ(permits->windowTitle(), QStringLiteral("صدور مجوز اصلاحيه سند"));
        EXPECT_EQ(permits->layoutDirection(), Qt::RightToLeft);
        for (QMdiSubWindow *sub : w.mdiArea()->subWindowList())
            EXPECT_NE(sub->widget(), permits);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        auto conn = openVemak();
        const auto value = [&conn](const char *sql) { return dbvalue::toText(conn->scalar(QString::fromLatin1(sql))); };
        // Turns a six-character stored date into the shown form, for example "041201" into
        // "04/12/01".
        const auto shown = [](const QString &stored) -> QString {
            return stored.left(2) + u'/' + stored.mid(2, 2) + u'/' + stored.mid(4, 2);
        };
        ASSERT_NE(permits->dv_AllowEdit(), nullptr);
        // The cells are read from the view's engine, as the data view gives them, not from a grid.
        datalib::DataViewEngine &e = permits->dv_AllowEdit()->DataView().engine();
        QStringList lines;
        for (qint64 r = 0; r < e.DataRows(); ++r) {
            QStringList cells;
            for (int c = 0; c < e.columnCount(); ++c)
                cells << e.cellText(r, c);
            lines << cells.join(u'|');
        }
        // The expected line is built from the same tables the screen reads, so it holds whatever
        // numbers and dates the demo data carries.
        const QString clerks = QStringLiteral("2|وماک مركزي كارخانه|") + value("SELECT Shomareh FROM aSanad WHERE SanadSN = 64.101") +
                               u'|' + value("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 1") + u'|' +
                               shown(value("SELECT Date FROM aSanad WHERE SanadSN = 64.101")) + u'|' +
                               shown(value("SELECT Date FROM aSanad WHERE SanadSN = 64.101")) + QStringLiteral("|2||||");
        // The clerk's permit line must appear exactly once.
        EXPECT_EQ(lines.count(clerks), 1) << lines.join(u'\n').toStdString();
        const QString corrected =
            QStringLiteral("1|وماک مركزي كارخانه|") + value("SELECT Shomareh FROM aSanad WHERE SanadSN = 4.101") + u'|' +
            value("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 1") + u'|' +
            shown(value("SELECT Date FROM aSanad WHERE SanadSN = 4.101")) + u'|' +
            shown(value("SELECT Date FROM aSanad WHERE SanadSN = 12.101")) + QStringLiteral("|1|") +
            shown(value("SELECT Date FROM aSanad WHERE SanadSN = 12.101")) + QStringLiteral("|2|") +
            value("SELECT Shomareh FROM aSanad WHERE SanadSN = 12.101") + u'|' +
            value("SELECT Shomareh FROM aSanad WHERE SanadSN = 13.101");
        EXPECT_EQ(lines.count(corrected), 1) << lines.join(u'\n').toStdString();
        // A line for each document that carries the number of a permit (numbers repeat across types).
        EXPECT_EQ(lines.size(), value("SELECT COUNT(*) FROM aSanad WHERE Shomareh IN (SELECT Shomareh FROM aSanad WHERE SanadSN IN "
                                      "(4.101, 64.101))").toInt());
        permits->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(core::findLoadedScreen(QStringLiteral("FrmAllowEditSanad")), nullptr);
        // Dropping the main window lets the next user's login build a fresh one.
        window.reset();
    }
}

// The counterparty changes and the kardex control from the quantity menu: each item opens its
// screen once; only the kardex control writes a usage line, with the screen's caption. The
// clerk applies approved changes and looks at the kardex, but does not approve.
TEST_F(DocumentMenus, TheCounterpartyAndKardexItemsOpenTheirScreens)
{
    loginAs("1", kAdminPassword);
    const struct {
        const char *item;
        const char *screen;
        const char *title;
        bool logged;
    } cases[] = {{"Mnu_Accept_Edit", "Frm_Accept_Edit_Sanad", "تاييد اصلاح سند", false},
                 {"Mnu_Sanad_Edit", "Frm_Sanad_Edit", "اصلاح سند", false},
                 {"mnuCardexCtrl", "FrmAsnadManfi", "كنترل كاردكس", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(item(c.item)->isEnabled());
        // Counts the usage lines of table "Form" before the item is chosen.
        const qint64 before = logLines(QStringLiteral("Form"));
        // The item is triggered twice: the screen must open once, and a logged screen writes one
        // line per trigger, so 2 lines in all.
        item(c.item)->trigger();
        item(c.item)->trigger();
        QApplication::processEvents();
        QWidget *screen = core::findLoadedScreen(QString::fromLatin1(c.screen));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->windowTitle(), QString::fromUtf8(c.title));
        int windows = 0;
        for (QWidget *w : core::loadedWindows())
            windows += core::screenClassName(w) == QLatin1String(c.screen) ? 1 : 0;
        EXPECT_EQ(windows, 1);
        EXPECT_EQ(logLines(QStringLiteral("Form")) - before, c.logged ? 2 : 0);
        if (c.logged) {
            // The newest usage line carries the screen's caption.
            EXPECT_EQ(openVemak()->scalar(QStringLiteral("SELECT TOP 1 FieldsName FROM aLogs WHERE TableName = 'Form' "
                                                         "ORDER BY LogSN DESC")).toString(),
                      QString::fromUtf8(c.title));
        }
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    auto *approvals = static_cast<documents::Frm_Accept_Edit_Sanad *>(core::findLoadedScreen(QStringLiteral("Frm_Accept_Edit_Sanad")));
    // The administrator's approvals view carries access right 15.
    EXPECT_EQ(approvals->DV()->AccessRight(), 15);
}

TEST_F(DocumentMenus, TheClerkAppliesChangesAndControlsTheKardexButDoesNotApprove)
{
    loginAs("2", kClerkPassword);
    EXPECT_FALSE(item("Mnu_Accept_Edit")->isVisible());
    EXPECT_TRUE(item("Mnu_Sanad_Edit")->isVisible());
    EXPECT_TRUE(item("mnuCardexCtrl")->isVisible());
    // The clerk's right on the approvals table is 8, which fits his applying but not approving.
    EXPECT_EQ(session::GetAccessRight(QStringLiteral("Tbl_Edit_OK")), 8);
}

// The document screens as the registry holds them.
void documentScreens()
{
    documents::registerDocumentScreens();
    // The older document screens are registered as well, so the sweep below covers them too.
    documents::registerOlderDocumentScreens();
}
using DocumentScreensClosed = test::RegisteredScreenTest<documentScreens>;

// Every document screen closed while one of its boxes holds the focus: the box's focus-out
// handlers run after the window's unload and end nothing.
TEST_F(DocumentScreensClosed, EveryScreenClosesWithTheFocusInAnyOfItsBoxes)
{
    test::MdiAreaHost host(QSize(1280, 900));
    int swept = 0;
    // The document windows open on the family their menu item hands over: the receipts.
    const auto handOver = [](const QString &) {
        core::session().gTarakoneshID = 1;
        core::session().gNoeTarakoneshID = 1;
    };
    // The sweep returns the screens that failed to close cleanly, and an empty list means none
    // did.
    EXPECT_EQ(host.closeEveryScreenWithFocus(swept, handOver), QStringList());
    // At least one screen must have been swept, or the empty list above would prove nothing.
    EXPECT_GT(swept, 0);
}

}  // namespace
