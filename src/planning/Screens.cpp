#include "planning/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "planning/Frm_KalaRaked_TaeenTaklifNew.h"
#include "planning/Frm_KalaRaked_TaeenTaklifNew_NotStarter.h"
#include "planning/Frm_OrderingParameters.h"
#include "planning/Frm_SefareshDate_Products.h"
#include "planning/Frm_SefareshParam_DarkhastKala.h"
#include "planning/Frm_aKalaExportMatlob.h"
#include "planning/Frm_aUserVemakForparameter.h"
#include "planning/Frm_kalaRakedTanzim.h"
#include "planning/Frm_kalaRaked_Access.h"
#include "planning/frmKalaRaked.h"
#include "planning/frmRialKalaRaked.h"
#include "planning/frmVemakSefaresh_FromTKhadamat.h"
#include "planning/frmVemakSefaresh_Mahsol.h"
#include "planning/frmVemakSefaresh_WithoutVemak.h"

namespace vemak::planning {

void registerPlanningScreens()
{
    core::registerScreen<frmVemakSefaresh_WithoutVemak>(QStringLiteral("frmVemakSefaresh_WithoutVemak"));
    core::registerScreen<frmVemakSefaresh_FromTKhadamat>(QStringLiteral("frmVemakSefaresh_FromTKhadamat"));
    core::registerScreen<frmVemakSefaresh_Mahsol>(QStringLiteral("frmVemakSefaresh_Mahsol"), core::ScreenPlacement::MdiChild,
                                                  "MatlobSituation");
    core::registerScreen<Frm_OrderingParameters>(QStringLiteral("Frm_OrderingParameters"));
    core::registerScreen<Frm_aUserVemakForparameter>(QStringLiteral("Frm_aUserVemakForparameter"));
    core::registerScreen<Frm_aKalaExportMatlob>(QStringLiteral("Frm_aKalaExportMatlob"));
    core::registerScreen<Frm_kalaRaked_Access>(QStringLiteral("Frm_kalaRaked_Access"));
    core::registerScreen<Frm_kalaRakedTanzim>(QStringLiteral("Frm_kalaRakedTanzim"));
    core::registerScreen<Frm_KalaRaked_TaeenTaklifNew>(QStringLiteral("Frm_KalaRaked_TaeenTaklifNew"));
    core::registerScreen<Frm_KalaRaked_TaeenTaklifNew_NotStarter>(QStringLiteral("Frm_KalaRaked_TaeenTaklifNew_NotStarter"));
    core::registerScreen<Frm_SefareshDate_Products>(QStringLiteral("Frm_SefareshDate_Products"));
    core::registerScreen<Frm_SefareshParam_DarkhastKala>(QStringLiteral("Frm_SefareshParam_DarkhastKala"));
    core::registerScreen<frmKalaRaked>(QStringLiteral("frmKalaRaked"));
    core::registerScreen<frmRialKalaRaked>(QStringLiteral("frmRialKalaRaked"));
    // The older per-warehouse form of the materials screen: nothing in the program opens it,
    // the registry's load by class name does.
    core::registerScreen({QString::fromLatin1(kOlderOrderingScreen.className),
                          [] { return static_cast<QWidget *>(new frmVemakSefaresh_WithoutVemak(kOlderOrderingScreen)); },
                          core::ScreenPlacement::MdiChild, QByteArray()});
}

}  // namespace vemak::planning
