#pragma once
// The main window with the whole menu tree on a copy of the demo folder: the tree's screens
// registered (stand-ins where a screen is not built), a launcher login, the menu items
// chosen by name, and every screen closed and the registry cleared again at the end.

#include "mainwindow/CatalogueReports.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/MenuTreeSupport.h"

#include <QAction>

namespace vemak::test {

class MenuTreeWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        core::clearScreenRegistry();
        mainwindow::registerMenuTreeScreens();
        registerStandIns();
        mainwindow::setMenuBuilder(mainwindow::buildMenuTree);
        screenTrace().clear();
    }
    void TearDown() override
    {
        closeScreens();
        mainwindow::setReportDefinitionCheck({});
        MainWindowTest::TearDown();
        core::clearScreenRegistry();
        screenTrace().clear();
    }

    // The window loaded with a launcher login of the user, shown, the login's alerts window
    // closed again.
    mainwindow::mdiMain &loginAs(const char *user, const QString &password)
    {
        setLauncherWords(QString::fromLatin1(user), password);
        mainwindow::mdiMain &w = makeWindow();
        w.show();
        closeScreens();
        boxes.clear();
        return w;
    }

    void closeScreens() { closeRegisteredScreens(window.get()); }

    QAction *item(const char *name) { return mainwindow::menuItem(*window, QString::fromLatin1(name)); }
};

}  // namespace vemak::test
