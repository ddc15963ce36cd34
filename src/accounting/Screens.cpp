#include "accounting/Screens.h"

#include "core/ui/ScreenRegistry.h"

namespace vemak::accounting {

void registerAccountingScreens()
{
}

}  // namespace vemak::accounting
