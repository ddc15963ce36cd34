#include "monitoring/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "monitoring/FrmRptMojavez.h"
#include "monitoring/Frm_PDelayKalaRoz.h"
#include "monitoring/Frm_DisplayAlerts.h"
#include "monitoring/Frm_DisplayMojavez.h"
#include "monitoring/Frm_wh_V_LastDocs.h"
#include "monitoring/OpenRequestReports.h"
#include "monitoring/frmStatusLastVemak.h"

namespace vemak::monitoring {

void registerMonitoringScreens()
{
    core::registerScreen<Frm_wh_V_LastDocs>(QStringLiteral("Frm_wh_V_LastDocs"));
    core::registerScreen<frmStatusLastVemak>(QStringLiteral("frmStatusLastVemak"));
    core::registerScreen<FrmRptMojavez>(QStringLiteral("FrmRptMojavez"));
    core::registerScreen<Frm_PDelayKalaRoz>(QStringLiteral("Frm_PDelayKalaRoz"));
    core::registerScreen<Frm_DisplayAlerts>(QStringLiteral("Frm_DisplayAlerts"));
    core::registerScreen<Frm_OpenRequestDetailed>(QStringLiteral("Frm_OpenRequestDetailed"));
    core::registerScreen<Frm_OpenRequestTotal>(QStringLiteral("Frm_OpenRequestTotal"));
    core::registerScreen<Frm_OpenRequestsReport>(QStringLiteral("Frm_OpenRequestsReport"));
    core::registerScreen<Frm_DisplayMojavez>(QStringLiteral("Frm_DisplayMojavez"));
}

}  // namespace vemak::monitoring
