#include "reports/valuation/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "reports/valuation/FrmTafkikBaha.h"
#include "reports/valuation/Frm_Price_Kala.h"
#include "reports/valuation/frmControlAsnad.h"
#include "reports/valuation/frmTypeOfNerkh.h"

namespace vemak::reports {

void registerValuationReportScreens()
{
    core::registerScreen<frmControlAsnad>(QStringLiteral("frmControlAsnad"));
    core::registerScreen<frmTypeOfNerkh>(QStringLiteral("frmTypeOfNerkh"));
    core::registerScreen<FrmTafkikBaha>(QStringLiteral("FrmTafkikBaha"));
    core::registerScreen<Frm_Price_Kala>(QStringLiteral("Frm_Price_Kala"));
}

}  // namespace vemak::reports
