#include "monitoring/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "session/Rights.h"
#include "monitoring/FrmRptMojavez.h"
#include "monitoring/FrmSpeItems.h"
#include "monitoring/Frm_Darkhast_Sefaresh_Baz.h"
#include "monitoring/Frm_DisplayAlarm.h"
#include "monitoring/Frm_PDelayKalaRoz.h"
#include "monitoring/Frm_DisplayAlerts.h"
#include "monitoring/Frm_DisplayMojavez.h"
#include "monitoring/Frm_wh_V_LastDocs.h"
#include "monitoring/OpenRequestReports.h"
#include "monitoring/frmStatusLastVemak.h"
#include "monitoring/frmUsersInThisApp.h"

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
    registerOlderMonitoringScreens();
}

void registerOlderMonitoringScreens()
{
    // Stand-alone report screens that nothing in the program opens: no menu item, button or
    // one-window operation. The registry's load by class name does.
    // The two that check no right of their own open for holders of a right on their class name.
    core::registerGatedScreen<Frm_DisplayAlarm>(QStringLiteral("Frm_DisplayAlarm"),
                                                session::classRightGate(QStringLiteral("Frm_DisplayAlarm")));
    core::registerScreen<Frm_Darkhast_Sefaresh_Baz>(QStringLiteral("Frm_Darkhast_Sefaresh_Baz"));
    core::registerGatedScreen<FrmSpeItems>(QStringLiteral("FrmSpeItems"), session::classRightGate(QStringLiteral("FrmSpeItems")));
    core::registerScreen<frmUsersInThisApp>(QStringLiteral("frmUsersInThisApp"));
}

}  // namespace vemak::monitoring
