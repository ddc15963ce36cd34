#include "valuation/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "valuation/frmVFactorFormV.h"

namespace vemak::valuation {

void registerValuationScreens()
{
    core::registerScreen<frmVFactorFormV>(QStringLiteral("frmVFactorFormV"));
}

}  // namespace vemak::valuation
