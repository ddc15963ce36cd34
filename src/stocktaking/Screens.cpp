#include "stocktaking/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "stocktaking/StocktakingPrintOuts.h"
#include "stocktaking/Frm_VemakOr.h"
#include "stocktaking/Frm_tranInfo.h"
#include "stocktaking/frmVemakGardani.h"

namespace vemak::stocktaking {

void registerStocktakingScreens()
{
    core::registerScreen<frmVemakGardani>(QStringLiteral("frmVemakGardani"));
    core::registerScreen<Frm_VemakOr>(QStringLiteral("Frm_VemakOr"));
    core::registerScreen<Frm_tranInfo>(QStringLiteral("Frm_tranInfo"), core::ScreenPlacement::TopLevel);
    registerStocktakingPrintOuts();
}

}  // namespace vemak::stocktaking
