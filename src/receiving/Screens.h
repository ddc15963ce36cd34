#pragma once
// The screens of the gate and receiving, registered with the screen registry under the
// names the menus open them by.

namespace vemak::receiving {

// Frm_aVoroodKhorooj (Mnu_VoroodKhorooj), frmRptVoroodKhorooj (mnu_spr_VoroodKhorooj),
// frmMojavez (mnuMojavezAsVemak), frmMojvzKal (mnuMojavezKhorooj); and the permits' print-outs.
void registerReceivingScreens();

}  // namespace vemak::receiving
