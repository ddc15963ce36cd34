#include "valuation/Screens.h"

#include "core/ui/ScreenRegistry.h"

namespace vemak::valuation {

void registerValuationScreens()
{
}

}  // namespace vemak::valuation
