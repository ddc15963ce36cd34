/*
 * Registers the thirteen administration screens with the screen registry, each under a name
 * spelled like its class name. Only frmInitialize gets an explicit placement, as a top-level
 * window; the others take the registry's default.
 */
#include "admin/Screens.h"

#include "admin/FrmMnuNameVerify.h"
#include "admin/Frm_ATAllowEdit.h"
#include "admin/Frm_DisplayLogs.h"
#include "admin/frmAccessVemak.h"
#include "admin/frmAccessVemak_New.h"
#include "admin/frmDBManagement.h"
#include "admin/frmDastresiMojavez.h"
#include "admin/frmInitialize.h"
#include "admin/frmProgramsAccess.h"
#include "admin/frmSetting.h"
#include "admin/frmUserVemak.h"
#include "admin/frm_Barnamehmojavez.h"
#include "admin/frmaLogs.h"
#include "core/ui/ScreenRegistry.h"

namespace vemak::admin {

void registerAdminScreens()
{
    using core::ScreenPlacement;
    core::registerScreen<frmaLogs>(QStringLiteral("frmaLogs"));
    core::registerScreen<Frm_DisplayLogs>(QStringLiteral("Frm_DisplayLogs"));
    core::registerScreen<frmUserVemak>(QStringLiteral("frmUserVemak"));
    core::registerScreen<frmAccessVemak_New>(QStringLiteral("frmAccessVemak_New"));
    core::registerScreen<frmAccessVemak>(QStringLiteral("frmAccessVemak"));
    core::registerScreen<frm_Barnamehmojavez>(QStringLiteral("frm_Barnamehmojavez"));
    core::registerScreen<Frm_ATAllowEdit>(QStringLiteral("Frm_ATAllowEdit"));
    core::registerScreen<frmDastresiMojavez>(QStringLiteral("frmDastresiMojavez"));
    core::registerScreen<frmSetting>(QStringLiteral("frmSetting"));
    // This is the one screen given an explicit placement, so it opens as its own top-level window.
    core::registerScreen<frmInitialize>(QStringLiteral("frmInitialize"), ScreenPlacement::TopLevel);
    core::registerScreen<frmProgramsAccess>(QStringLiteral("frmProgramsAccess"));
    core::registerScreen<frmDBManagement>(QStringLiteral("frmDBManagement"));
    core::registerScreen<FrmMnuNameVerify>(QStringLiteral("FrmMnuNameVerify"));
}

}  // namespace vemak::admin
