/*
 * Registers each stocktaking screen with the registry under its class name, so screens are made by
 * name. Calls without a placement take the registry's default. Print-outs and count sheets
 * register through their own functions. The older link grid is registered last by hand, with a
 * factory that builds Frm_VemakOr under kOlderLinkScreen.
 */
#include "stocktaking/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "stocktaking/CountSheets.h"
#include "stocktaking/FrmRialeAvaleDoreh.h"
#include "stocktaking/FrmSanadAvalDoreh.h"
#include "stocktaking/FrmSanadVemakGardani.h"
#include "stocktaking/StocktakingPrintOuts.h"
#include "stocktaking/frmShomaresh.h"
#include "stocktaking/Frm_RepEnteghal.h"
#include "stocktaking/frmSarjamVemakBeVemak.h"
#include "stocktaking/frmSarjamVemakBeVemak_Shomareh1.h"
#include "stocktaking/Frm_VemakOr.h"
#include "stocktaking/Frm_TransportationRequest.h"
#include "stocktaking/Frm_SanadDarkhast_Conflicts.h"
#include "stocktaking/Frm_tranInfo.h"
#include "stocktaking/frmVemakGardani.h"

namespace vemak::stocktaking {

void registerStocktakingScreens()
{
    core::registerScreen<frmVemakGardani>(QStringLiteral("frmVemakGardani"));
    core::registerScreen<frmSarjamVemakBeVemak>(QStringLiteral("frmSarjamVemakBeVemak"));
    core::registerScreen<frmSarjamVemakBeVemak_Shomareh1>(QStringLiteral("frmSarjamVemakBeVemak_Shomareh1"));
    core::registerScreen<Frm_RepEnteghal>(QStringLiteral("Frm_RepEnteghal"));
    core::registerScreen<Frm_VemakOr>(QStringLiteral("Frm_VemakOr"));
    // Top-level, so the transport dialog opens as a window of its own rather than inside the main
    // window.
    core::registerScreen<Frm_tranInfo>(QStringLiteral("Frm_tranInfo"), core::ScreenPlacement::TopLevel);
    registerStocktakingPrintOuts();
    core::registerScreen<frmShomaresh>(QStringLiteral("frmShomaresh"), core::ScreenPlacement::MdiChild, "ShomareshNo");
    registerCountSheets();
    core::registerScreen<FrmSanadVemakGardani>(QStringLiteral("FrmSanadVemakGardani"));
    core::registerScreen<Frm_TransportationRequest>(QStringLiteral("Frm_TransportationRequest"));
    core::registerScreen<FrmSanadAvalDoreh>(QStringLiteral("FrmSanadAvalDoreh"));
    core::registerScreen<FrmRialeAvaleDoreh>(QStringLiteral("FrmRialeAvaleDoreh"));
    core::registerScreen<Frm_SanadDarkhast_Conflicts>(QStringLiteral("Frm_SanadDarkhast_Conflicts"));
    // The older bare grid of the link records: nothing in the program opens it, the
    // registry's load by class name does.
    core::registerScreen({QString::fromLatin1(kOlderLinkScreen.className),
                          [] { return static_cast<QWidget *>(new Frm_VemakOr(kOlderLinkScreen)); }, core::ScreenPlacement::MdiChild,
                          QByteArray(), {}});
}

}  // namespace vemak::stocktaking
