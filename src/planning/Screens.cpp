#include "planning/Screens.h"

#include "core/ui/ScreenRegistry.h"

namespace vemak::planning {

void registerPlanningScreens()
{
}

}  // namespace vemak::planning
