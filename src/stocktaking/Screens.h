#pragma once
// The stocktaking screens, registered by name with the screen registry.

namespace vemak::stocktaking {

void registerStocktakingScreens();

}  // namespace vemak::stocktaking
