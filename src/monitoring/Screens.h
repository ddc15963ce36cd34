#pragma once
// The monitoring screens (last-status views, approved-permits report), registered by name with
// the screen registry.

namespace vemak::monitoring {

void registerMonitoringScreens();

}  // namespace vemak::monitoring
