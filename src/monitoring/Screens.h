#pragma once
// The monitoring screens (last-status views, approved-permits report), registered by name with
// the screen registry.

namespace vemak::monitoring {

void registerMonitoringScreens();
// The stand-alone report screens no menu opens (alarms, open requests, special items, users'
// rights), under their class names; registerMonitoringScreens runs it.
void registerOlderMonitoringScreens();

}  // namespace vemak::monitoring
