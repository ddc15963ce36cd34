#include "reports/management/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "reports/management/FrmGetKalaFixedPrice.h"
#include "reports/management/Frm_DoreGardeshmavad.h"
#include "reports/management/Frm_RptBahayTamamShodeh1.h"
#include "reports/management/Frm_RptSoodAndZiyan.h"
#include "reports/management/Frm_Std_BackList.h"
#include "reports/management/Frm_Tolid_Foroosh.h"
#include "reports/management/frmDarsadMasraf.h"
#include "reports/management/frmKhalesMasraf.h"
#include "reports/management/frm_TotalReport.h"
#include "reports/management/frm_forooshBeShobeh.h"

namespace vemak::reports {

void registerManagementReportScreens()
{
    core::registerScreen<Frm_Std_BackList>(QStringLiteral("Frm_Std_BackList"));
    core::registerScreen<Frm_RptBahayTamamShodeh1>(QStringLiteral("Frm_RptBahayTamamShodeh1"));
    core::registerScreen<frmKhalesMasraf>(QStringLiteral("frmKhalesMasraf"));
    core::registerScreen<frmSarjamEnte1>(QStringLiteral("frmSarjamEnte1"));
    core::registerScreen<frmDarsadMasraf>(QStringLiteral("frmDarsadMasraf"));
    core::registerScreen<Frm_DoreGardeshmavad>(QStringLiteral("Frm_DoreGardeshmavad"));
    core::registerScreen<Frm_RptSoodAndZiyan>(QStringLiteral("Frm_RptSoodAndZiyan"));
    core::registerScreen<Frm_Tolid_Foroosh>(QStringLiteral("Frm_Tolid_Foroosh"));
    // Windows of their own, not children of the main window.
    core::registerScreen<frm_TotalReport>(QStringLiteral("frm_TotalReport"), core::ScreenPlacement::TopLevel);
    core::registerScreen<frm_forooshBeShobeh>(QStringLiteral("frm_forooshBeShobeh"), core::ScreenPlacement::TopLevel);
    // Opened by the cost window's "درج قيمت", modal over it.
    core::registerScreen<FrmGetKalaFixedPrice>(QStringLiteral("FrmGetKalaFixedPrice"));
    // The older form of the cost window: nothing in the program opens it, the registry's load
    // by class name does.
    core::registerScreen({QString::fromLatin1(kOlderCostWindow.className),
                          [] { return static_cast<QWidget *>(new Frm_RptBahayTamamShodeh1(kOlderCostWindow)); },
                          core::ScreenPlacement::MdiChild, QByteArray()});
}

}  // namespace vemak::reports
