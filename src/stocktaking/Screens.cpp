#include "stocktaking/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "stocktaking/StocktakingPrintOuts.h"
#include "stocktaking/frmVemakGardani.h"

namespace vemak::stocktaking {

void registerStocktakingScreens()
{
    core::registerScreen<frmVemakGardani>(QStringLiteral("frmVemakGardani"));
    registerStocktakingPrintOuts();
}

}  // namespace vemak::stocktaking
