/*
 * Registers the main window library's screen classes with the screen registry under their class
 * names.
 */
#include "mainwindow/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "mainwindow/Frm_DisplayAlerts.h"

namespace vemak::mainwindow {

void registerMainWindowScreens()
{
    core::registerScreen<Frm_DisplayAlerts>(QStringLiteral("Frm_DisplayAlerts"));
}

}  // namespace vemak::mainwindow
