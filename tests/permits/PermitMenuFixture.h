#pragma once
// The main window with its menu tree and the permit screens registered, for the tests that
// open a permit screen from its menu item; every window a test opened is closed after it.

#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/MenuTree.h"
#include "permits/Screens.h"

#include <QPointer>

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
