#pragma once
// The management reports (costs, profit and loss, their base amounts), registered by name with the screen registry.

namespace vemak::reports {

void registerManagementReportScreens();

}  // namespace vemak::reports
