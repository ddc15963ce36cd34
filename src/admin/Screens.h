#pragma once
// The screens of system administration, registered with the screen registry under the
// names the menus open them by.

namespace vemak::admin {

// frmaLogs (mnuLogs), Frm_DisplayLogs (menu_spr_Logs), frmUserVemak (mnuUserVemak),
// frmAccessVemak_New (mnuAccessVemak) with frmAccessVemak and frm_Barnamehmojavez,
// Frm_ATAllowEdit (Mnu_ATAllowEdit), frmDastresiMojavez (mnuMojavez), frmSetting
// (mnuSetting), frmInitialize (mnuInitialize, a window of its own), frmProgramsAccess
// (mnuAccessView), frmDBManagement (mnuDBManagement), FrmMnuNameVerify (mnuAccessQvx).
void registerAdminScreens();

}  // namespace vemak::admin
