#include "reports/valuation/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "reports/valuation/frmControlAsnad.h"
#include "reports/valuation/frmTypeOfNerkh.h"

namespace vemak::reports {

void registerValuationReportScreens()
{
    core::registerScreen<frmControlAsnad>(QStringLiteral("frmControlAsnad"));
    core::registerScreen<frmTypeOfNerkh>(QStringLiteral("frmTypeOfNerkh"));
}

}  // namespace vemak::reports
