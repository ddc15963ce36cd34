#include "reports/management/Screens.h"

#include "core/ui/ScreenRegistry.h"

namespace vemak::reports {

void registerManagementReportScreens()
{
}

}  // namespace vemak::reports
