// The fourth share's menu items run once the base data registers its screens: each item's
// command opens a registered screen; the contractor viewer has no item of its own. Every
// base-data child screen opens wholly inside the MDI area.

#include "BaseDataFixture.h"
#include "basedata/Screens.h"
#include "core/ui/ScreenRegistry.h"
#include "mainwindow/MenuTree.h"
#include "support/gui/MdiAreaHost.h"

#include <gtest/gtest.h>

using namespace vemak;

namespace {

TEST(BaseData4Screens, TheMenuItemsOfTheScreensCanRun)
{
    core::clearScreenRegistry();
    basedata::registerBaseDataScreens();
    const struct {
        const char *item;
        const char *screen;
    } cases[] = {
        {"mnuMaliakala", "frmMaliaKala"},           {"mnuKalaSearch", "frmKalaSearch"},
        {"Mun_aKalaNoInpackage", "Frm_aKalaNoInpackage"}, {"mnuKalaImportant", "frmaKalaImportant"},
        {"mnu_aPayVemakKala", "Frm_aPayVemakKala"}, {"MnuaVemakWarehouse", "FrmVemakWarehouses"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        const mainwindow::MenuEntry *entry = mainwindow::menuEntry(QString::fromLatin1(c.item));
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->screen, c.screen);
        EXPECT_TRUE(mainwindow::isCommandAvailable(*entry));
    }
    EXPECT_NE(core::screenClass(QStringLiteral("frmPeymankarInfo")), nullptr);
    for (const mainwindow::MenuEntry &entry : mainwindow::menuTable())
        EXPECT_FALSE(entry.screen && QByteArray(entry.screen) == "frmPeymankarInfo") << entry.name;
    core::clearScreenRegistry();
}

class BaseDataScreensInArea : public test::BaseDataScreenTest {};

TEST_F(BaseDataScreensInArea, EveryChildScreenOpensWhollyInsideTheMdiArea)
{
    core::clearScreenRegistry();
    basedata::registerBaseDataScreens();
    {
        // Smaller than the screens that ask for the most room, so they must shrink to fit.
        test::MdiAreaHost host(QSize(900, 560));
        ASSERT_TRUE(host.exposed());
        int children = 0;
        EXPECT_EQ(host.openEveryChildScreen(children), QStringList());
        EXPECT_EQ(children, 17);
    }
    core::clearScreenRegistry();
}

// Every base-data screen closed while one of its boxes holds the focus: each box's focus-out
// handler runs after the window's unload and ends nothing.
TEST_F(BaseDataScreensInArea, EveryScreenClosesWithTheFocusInAnyOfItsBoxes)
{
    core::clearScreenRegistry();
    basedata::registerBaseDataScreens();
    {
        test::MdiAreaHost host(QSize(1280, 900));
        int swept = 0;
        EXPECT_EQ(host.closeEveryScreenWithFocus(swept), QStringList());
        EXPECT_GE(swept, 30);
    }
    core::clearScreenRegistry();
}

}  // namespace
