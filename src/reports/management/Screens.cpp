#include "reports/management/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "reports/management/FrmGetKalaFixedPrice.h"
#include "reports/management/Frm_Std_BackList.h"

namespace vemak::reports {

void registerManagementReportScreens()
{
    core::registerScreen<Frm_Std_BackList>(QStringLiteral("Frm_Std_BackList"));
    // Opened by the cost window's "درج قيمت", modal over it.
    core::registerScreen<FrmGetKalaFixedPrice>(QStringLiteral("FrmGetKalaFixedPrice"));
}

}  // namespace vemak::reports
