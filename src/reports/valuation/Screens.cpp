/*
 * Registers the valuation report screens with the core screen registry. Each screen class is
 * entered under a name equal to its own class name. One of them is placed as a top-level window,
 * and all the others take the registry's default placement. Nothing else happens here: building
 * and showing a screen later is up to the registry.
 */
#include "reports/valuation/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "reports/valuation/FrmTafkikBaha.h"
#include "reports/valuation/Frm_Price_Kala.h"
#include "reports/valuation/Frm_Rpt_MoghayeratVemakMali.h"
#include "reports/valuation/Frm_rptMoghayeratWithPaksh.h"
#include "reports/valuation/frmControlAsnad.h"
#include "reports/valuation/frm_RptPricing.h"
#include "reports/valuation/frm_SanadBeMali.h"
#include "reports/valuation/FrmRptErsalAsnad.h"
#include "reports/valuation/Frm_getDiffDayBetweenSanadDateAndRialDate.h"
#include "reports/valuation/frmGetGheymat.h"
#include "reports/valuation/frmTypeOfNerkh.h"

namespace vemak::reports {

// Registers eleven screens, each exactly once. The key of each is its class name written out, so
// the registry's name for a screen and its class name are the same text; renaming a class here
// changes the name it is looked up by.
void registerValuationReportScreens()
{
    core::registerScreen<frmControlAsnad>(QStringLiteral("frmControlAsnad"));
    core::registerScreen<frmTypeOfNerkh>(QStringLiteral("frmTypeOfNerkh"));
    core::registerScreen<frm_RptPricing>(QStringLiteral("frm_RptPricing"));
    // A window of its own, not a child of the main window.
    core::registerScreen<frm_SanadBeMali>(QStringLiteral("frm_SanadBeMali"), core::ScreenPlacement::TopLevel);
    core::registerScreen<FrmTafkikBaha>(QStringLiteral("FrmTafkikBaha"));
    core::registerScreen<Frm_Price_Kala>(QStringLiteral("Frm_Price_Kala"));
    core::registerScreen<Frm_Rpt_MoghayeratVemakMali>(QStringLiteral("Frm_Rpt_MoghayeratVemakMali"));
    core::registerScreen<Frm_rptMoghayeratWithPaksh>(QStringLiteral("Frm_rptMoghayeratWithPaksh"));
    core::registerScreen<frmGetGheymat>(QStringLiteral("frmGetGheymat"));
    core::registerScreen<FrmRptErsalAsnad>(QStringLiteral("FrmRptErsalAsnad"));
    core::registerScreen<Frm_getDiffDayBetweenSanadDateAndRialDate>(QStringLiteral("Frm_getDiffDayBetweenSanadDateAndRialDate"));
}

}  // namespace vemak::reports
