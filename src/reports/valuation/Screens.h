#pragma once

namespace vemak::reports {

void registerValuationReportScreens();

}  // namespace vemak::reports
