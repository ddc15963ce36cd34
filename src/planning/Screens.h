#pragma once
// The stock-planning screens (ordering parameters, slow-moving goods), registered by name with the screen registry.

namespace vemak::planning {

void registerPlanningScreens();

}  // namespace vemak::planning
