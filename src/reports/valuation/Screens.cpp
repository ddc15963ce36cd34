#include "reports/valuation/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "reports/valuation/FrmRptErsalAsnad.h"
#include "reports/valuation/Frm_getDiffDayBetweenSanadDateAndRialDate.h"
#include "reports/valuation/frmControlAsnad.h"
#include "reports/valuation/frmGetGheymat.h"
#include "reports/valuation/frmTypeOfNerkh.h"

namespace vemak::reports {

void registerValuationReportScreens()
{
    core::registerScreen<frmControlAsnad>(QStringLiteral("frmControlAsnad"));
    core::registerScreen<frmTypeOfNerkh>(QStringLiteral("frmTypeOfNerkh"));
    core::registerScreen<frmGetGheymat>(QStringLiteral("frmGetGheymat"));
    core::registerScreen<FrmRptErsalAsnad>(QStringLiteral("FrmRptErsalAsnad"));
    core::registerScreen<Frm_getDiffDayBetweenSanadDateAndRialDate>(QStringLiteral("Frm_getDiffDayBetweenSanadDateAndRialDate"));
}

}  // namespace vemak::reports
