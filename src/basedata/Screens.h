#pragma once
// The screens of the base data, registered with the screen registry under the names the
// menus open them by.

namespace vemak::basedata {

// Registers frmaKala (menu item mnuakala) and frmaKalaAmval (Mnu_aKala_Amval).
// Registers frmCodes (mnuCodes), frmaPeymankar (mnuPeymankaran), Frm_Company (mnuCompany)
// and frmPeymankarDededizer, a window of its own that the main window opens for frmCodes.
// Registers frmaKalaVemak (mnuKalaVemak), FrmaVemakTarakonesh (Mnu_aVemakTarakonesh) and
// frmaTarafeVemak (mnuTarafeVemak).
void registerBaseDataScreens();

}  // namespace vemak::basedata
