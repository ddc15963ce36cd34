#pragma once
// The screens of the main window's library, registered with the screen registry.

namespace vemak::mainwindow {

// Registers the stand-in alerts window "Frm_DisplayAlerts" (a later registration of the
// monitoring screens replaces it).
void registerMainWindowScreens();

}  // namespace vemak::mainwindow
