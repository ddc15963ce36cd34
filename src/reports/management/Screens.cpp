#include "reports/management/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "reports/management/FrmGetKalaFixedPrice.h"
#include "reports/management/Frm_RptBahayTamamShodeh1.h"
#include "reports/management/Frm_Std_BackList.h"
#include "reports/management/frmDarsadMasraf.h"
#include "reports/management/frmKhalesMasraf.h"

namespace vemak::reports {

void registerManagementReportScreens()
{
    core::registerScreen<Frm_Std_BackList>(QStringLiteral("Frm_Std_BackList"));
    core::registerScreen<Frm_RptBahayTamamShodeh1>(QStringLiteral("Frm_RptBahayTamamShodeh1"));
    core::registerScreen<frmKhalesMasraf>(QStringLiteral("frmKhalesMasraf"));
    core::registerScreen<frmSarjamEnte1>(QStringLiteral("frmSarjamEnte1"));
    core::registerScreen<frmDarsadMasraf>(QStringLiteral("frmDarsadMasraf"));
    // Opened by the cost window's "درج قيمت", modal over it.
    core::registerScreen<FrmGetKalaFixedPrice>(QStringLiteral("FrmGetKalaFixedPrice"));
}

}  // namespace vemak::reports
