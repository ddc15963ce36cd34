#pragma once
// The screens of the base data, registered with the screen registry under the names the
// menus open them by.

namespace vemak::basedata {

// Registers frmaKala (menu item mnuakala) and frmaKalaAmval (Mnu_aKala_Amval).
void registerBaseDataScreens();

}  // namespace vemak::basedata
