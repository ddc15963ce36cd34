// The four price screens opened from the base-information menu of the main window, as the
// administrator and as the factory's clerk log in: the caption the menu item sets or leaves,
// the usage line it writes or not, and what each user may do there.

#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/MenuTree.h"
#include "valuation/Frm_aCost.h"
#include "valuation/PriceScreen.h"
#include "valuation/Screens.h"


using namespace vemak;
using namespace vemak::test;

namespace {

// Builds on the main-window fixture with a registry holding only the menu-tree and valuation
// screens, so that each menu item below resolves to one of those screens.
class PriceScreensFromMenuTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Clearing before registering leaves nothing from an earlier test in the registry.
        // Teardown clears it again after the base teardown, so later tests do not see these
        // screens.
        core::clearScreenRegistry();
        mainwindow::registerMenuTreeScreens();
        valuation::registerValuationScreens();
        mainwindow::setMenuBuilder(mainwindow::buildMenuTree);
    }
    void TearDown() override
    {
        // Closes any window left open whose screen class is one of the four in kMenuCases.
        // Deferred deletes are flushed before the base teardown removes the main window.
        for (QWidget *w : core::loadedWindows())
            if (core::screenClassName(w).startsWith(u"Frm_a") || core::screenClassName(w) == u"Frm_GhaymatStandard")
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
        core::clearScreenRegistry();
    }
    // Counts the usage lines written for a screen: rows of aLogs with TableName 'Form' whose
    // FieldsName is the caption. Comparing the count before and after an opening shows whether the
    // menu item logged it.
    qint64 usageLines(const QString &caption)
    {
        return openVemak()
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = 'Form' AND FieldsName = ?"), {caption})
            .toLongLong();
    }
};

// One menu item: its name, the screen class it must open, the caption the window must carry, and
// whether each choice of the item adds one usage line.
struct MenuCase {
    const char *item;
    const char *screen;
    const char *caption;
    bool logged;
};

const MenuCase kMenuCases[] = {
    {"Mnu_CostType", "Frm_aCost", "انواع مبلغ", false},
    {"Mnu_RialEstandard", "Frm_GhaymatStandard", "فرم قيمت استاندارد", true},
    {"Mnu_NoekalaRial", "Frm_aNoekalaRial", "قيمتهاي نوع كالا", true},
    {"mnuKarmozd", "Frm_akarmozd", "كارمزد", false},
};

TEST_F(PriceScreensFromMenuTest, EachUserOpensTheFourScreensWithTheirCaptionsAndUsageLines)
{
    // User 1 logs in with the administrator's password and must get RightAll on the price view;
    // user 2 logs in with the clerk's password and must get RightView.
    const struct {
        const char *user;
        const QString &password;
        int priceMask;
    } users[] = {{"1", kAdminPassword, session::RightAll}, {"2", kClerkPassword, session::RightView}};
    for (const auto &u : users) {
        SCOPED_TRACE(std::string("user ") + u.user);
        setLauncherWords(QString::fromLatin1(u.user), u.password);
        mainwindow::mdiMain &main = makeWindow();
        main.show();
        for (const MenuCase &c : kMenuCases) {
            SCOPED_TRACE(c.item);
            const QString caption = QString::fromUtf8(c.caption);
            const qint64 before = usageLines(caption);
            QWidget *w = openFromMenu(main, c.item, c.screen);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->windowTitle(), caption);
            EXPECT_EQ(usageLines(caption), before + (c.logged ? 1 : 0));
            dataview::CXDataView *owners = nullptr;
            dataview::CXDataView *prices = nullptr;
            // The three PriceScreen screens expose their master and detail views, and Frm_aCost
            // exposes DVM and historyView. Any other class leaves prices null, and the assertion
            // below stops the case.
            if (auto *price = qobject_cast<valuation::PriceScreen *>(w)) {
                owners = price->masterView();
                prices = price->detailView();
            } else if (auto *cost = qobject_cast<valuation::Frm_aCost *>(w)) {
                owners = cost->DVM();
                prices = cost->historyView();
            }
            ASSERT_NE(prices, nullptr);
            EXPECT_EQ(prices->AccessRight(), u.priceMask);
            EXPECT_GT(owners->DataRows(), 0);
            // A second choice focuses the open window.
            EXPECT_EQ(openFromMenu(main, c.item, c.screen), w);
            // Each choice of a logged item writes a line, so after the second choice the count is
            // before + 2 for a logged screen and unchanged otherwise.
            EXPECT_EQ(usageLines(caption), before + (c.logged ? 2 : 0));
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // No message box may have appeared for this user; the joined texts are printed if one did.
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        // The main window is dropped and its deferred deletes are flushed before the next user's
        // makeWindow builds a new one.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
