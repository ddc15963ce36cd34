#include "reports/valuation/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "reports/valuation/frmControlAsnad.h"

namespace vemak::reports {

void registerValuationReportScreens()
{
    core::registerScreen<frmControlAsnad>(QStringLiteral("frmControlAsnad"));
}

}  // namespace vemak::reports
