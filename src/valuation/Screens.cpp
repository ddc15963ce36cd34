/*
 * Registers every valuation screen class with the screen registry under its own class name.
 * `frmAsnadMali` is registered as an MDI child together with the name of its member
 * `NoeTarakoneshID`. `frmErsalKharidBeMali` is registered with a gate built from the access right
 * of its class name.
 */
#include "valuation/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "valuation/Frm_GhaymatStandard.h"
#include "valuation/Frm_aCost.h"
#include "valuation/Frm_aNoekalaRial.h"
#include "valuation/Frm_aNoehazine.h"
#include "valuation/Frm_akarmozd.h"
#include "valuation/frmAsnadMali.h"
#include "valuation/frmErsalKharidBeMali.h"
#include "valuation/frmGetRialeDededizer.h"
#include "valuation/frmGheymatGozari.h"
#include "valuation/frmSetRialeAsnad.h"
#include "valuation/frmVFactorFormV.h"
#include "valuation/frmV_AsnadMali.h"
#include "session/Rights.h"

namespace vemak::valuation {

void registerValuationScreens()
{
    core::registerScreen<Frm_aCost>(QStringLiteral("Frm_aCost"));
    core::registerScreen<Frm_GhaymatStandard>(QStringLiteral("Frm_GhaymatStandard"));
    core::registerScreen<Frm_aNoekalaRial>(QStringLiteral("Frm_aNoekalaRial"));
    core::registerScreen<Frm_akarmozd>(QStringLiteral("Frm_akarmozd"));
    core::registerScreen<frmVFactorFormV>(QStringLiteral("frmVFactorFormV"));
    core::registerScreen<frmGheymatGozari>(QStringLiteral("frmGheymatGozari"));
    // `frmAsnadMali` takes its family from the session in `Form_Load` and throws for any value
    // other than its two families.
    core::registerScreen<frmAsnadMali>(QStringLiteral("frmAsnadMali"), core::ScreenPlacement::MdiChild, "NoeTarakoneshID");
    core::registerScreen<Frm_aNoehazine>(QStringLiteral("Frm_aNoehazine"));
    core::registerScreen<frmGetRialeDededizer>(QStringLiteral("frmGetRialeDededizer"));
    core::registerScreen<frmV_AsnadMali>(QStringLiteral("frmV_AsnadMali"));
    core::registerScreen<frmSetRialeAsnad>(QStringLiteral("frmSetRialeAsnad"));
    // Nothing in the program opens it: the registry's load by class name does.
    core::registerGatedScreen<frmErsalKharidBeMali>(QStringLiteral("frmErsalKharidBeMali"),
                                                   session::classRightGate(QStringLiteral("frmErsalKharidBeMali")));
}

}  // namespace vemak::valuation
