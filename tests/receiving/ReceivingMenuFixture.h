#pragma once
// The receiving screens reached through the main window's menu, as a user logs in: the menu
// tree's screens and the receiving ones registered, the menu built from the tree, every
// window the registry made closed at the end, and the screen a menu item opens.

#include "core/CardForms.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/MenuTree.h"
#include "receiving/Screens.h"

#include <QAction>
#include <QPointer>

namespace vemak::test {

class ReceivingMenuTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        core::clearScreenRegistry();
        mainwindow::registerMenuTreeScreens();
        receiving::registerReceivingScreens();
        mainwindow::setMenuBuilder(mainwindow::buildMenuTree);
    }
    void TearDown() override
    {
        // Held by guarded pointers: closing one window may take others with it.
        QList<QPointer<QWidget>> open;
        for (QWidget *w : core::loadedWindows())
            open << w;
        for (const QPointer<QWidget> &w : open)
            if (w)
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
        core::clearScreenRegistry();
        core::registerCardForms({});
    }
    // The main window as the demo's clerk (user 2) logs in, shown, at the factory's central
    // warehouse.
    mainwindow::mdiMain &clerksWindow()
    {
        setLauncherWords(QStringLiteral("2"), kClerkPassword);
        mainwindow::mdiMain &main = makeWindow();
        main.show();
        core::SessionState &s = core::session();
        s.gVemakSN = dec("1.101");
        s.gVemakName = QStringLiteral("وماک مركزي كارخانه");
        return main;
    }
    // Triggers a menu item and gives the loaded window of the class; nullptr when the item is
    // missing or disabled, or no such window is loaded.
    template <class Screen>
    Screen *openFromMenu(mainwindow::mdiMain &main, const char *item, const char *screen)
    {
        QAction *action = mainwindow::menuItem(main, QString::fromLatin1(item));
        EXPECT_NE(action, nullptr) << item;
        if (!action || !action->isEnabled())
            return nullptr;
        action->trigger();
        QApplication::processEvents();
        return qobject_cast<Screen *>(core::findLoadedScreen(QString::fromLatin1(screen)));
    }
};

}  // namespace vemak::test
