#include "stocktaking/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "stocktaking/CountSheets.h"
#include "stocktaking/FrmSanadVemakGardani.h"
#include "stocktaking/StocktakingPrintOuts.h"
#include "stocktaking/frmShomaresh.h"
#include "stocktaking/frmVemakGardani.h"

namespace vemak::stocktaking {

void registerStocktakingScreens()
{
    core::registerScreen<frmVemakGardani>(QStringLiteral("frmVemakGardani"));
    registerStocktakingPrintOuts();
    core::registerScreen<frmShomaresh>(QStringLiteral("frmShomaresh"), core::ScreenPlacement::MdiChild, "ShomareshNo");
    registerCountSheets();
    core::registerScreen<FrmSanadVemakGardani>(QStringLiteral("FrmSanadVemakGardani"));
}

}  // namespace vemak::stocktaking
