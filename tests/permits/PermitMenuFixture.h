#pragma once
// The main window on the demo folder with the menu tree and the permit screens registered,
// for the tests that open a stage screen from its menu item; the windows a test left open are
// closed before the next.

#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/MenuTree.h"
#include "permits/Screens.h"

namespace vemak::test {

class PermitMenuTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        core::clearScreenRegistry();
        mainwindow::registerMenuTreeScreens();
        permits::registerPermitScreens();
        mainwindow::setMenuBuilder(mainwindow::buildMenuTree);
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> opened;
        for (QWidget *w : core::loadedWindows())
            opened << w;
        for (const QPointer<QWidget> &w : opened)
            if (w)
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
        core::clearScreenRegistry();
    }
};

}  // namespace vemak::test
