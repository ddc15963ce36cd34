/*
 * Registers the base-data screens with the screen registry. Each one is keyed by a text equal to
 * its class name, so a menu or the registry's load by class name can create it. Most use the
 * registry's default placement. frmPeymankarDededizer is registered as a top-level window.
 * frmPopupStorage is registered through the gated call, with a gate that session::classRightGate
 * builds from its own name.
 */
#include "basedata/Screens.h"

#include "basedata/Frm_Company.h"
#include "basedata/frmCodes.h"
#include "basedata/frmPeymankarDededizer.h"
#include "basedata/frmaPeymankar.h"
#include "basedata/frmaKala.h"
#include "basedata/frmaKalaAmval.h"
#include "basedata/FrmaVemakTarakonesh.h"
#include "basedata/frmaKalaVemak.h"
#include "basedata/frmaTarafeVemak.h"
#include "basedata/FrmVemakWarehouses.h"
#include "basedata/frmKalaSearch.h"
#include "basedata/Frm_aPayVemakKala.h"
#include "basedata/frmaKalaImportant.h"
#include "basedata/Frm_aKalaNoInpackage.h"
#include "basedata/frmMaliaKala.h"
#include "basedata/frmPeymankarInfo.h"
#include "basedata/frmPopupStorage.h"
#include "basedata/frm_ConvertKalaTarafesanad.h"
#include "core/ui/ScreenRegistry.h"
#include "session/Rights.h"

namespace vemak::basedata {

// Each key must match, letter for letter, the name a caller opens the screen by; a key spelt
// differently registers the screen under that other name.
void registerBaseDataScreens()
{
    core::registerScreen<frmaKala>(QStringLiteral("frmaKala"));
    core::registerScreen<frmCodes>(QStringLiteral("frmCodes"));
    core::registerScreen<frmaPeymankar>(QStringLiteral("frmaPeymankar"));
    // TopLevel places this editor in a window of its own, unlike the calls around it, which take
    // the registry's default placement.
    core::registerScreen<frmPeymankarDededizer>(QStringLiteral("frmPeymankarDededizer"), core::ScreenPlacement::TopLevel);
    core::registerScreen<Frm_Company>(QStringLiteral("Frm_Company"));
    core::registerScreen<frmaKalaAmval>(QStringLiteral("frmaKalaAmval"));
    core::registerScreen<frmaKalaVemak>(QStringLiteral("frmaKalaVemak"));
    core::registerScreen<FrmaVemakTarakonesh>(QStringLiteral("FrmaVemakTarakonesh"));
    core::registerScreen<frmaTarafeVemak>(QStringLiteral("frmaTarafeVemak"));
    core::registerScreen<FrmVemakWarehouses>(QStringLiteral("FrmVemakWarehouses"));
    core::registerScreen<frmKalaSearch>(QStringLiteral("frmKalaSearch"));
    core::registerScreen<Frm_aPayVemakKala>(QStringLiteral("Frm_aPayVemakKala"));
    core::registerScreen<frmaKalaImportant>(QStringLiteral("frmaKalaImportant"));
    core::registerScreen<Frm_aKalaNoInpackage>(QStringLiteral("Frm_aKalaNoInpackage"));
    core::registerScreen<frmMaliaKala>(QStringLiteral("frmMaliaKala"));
    core::registerScreen<frmPeymankarInfo>(QStringLiteral("frmPeymankarInfo"));
    // Stand-alone editors that nothing in the program opens: the registry's load by class
    // name does.
    core::registerScreen<frm_ConvertKalaTarafesanad>(QStringLiteral("frm_ConvertKalaTarafesanad"));
    // The gate reads the class right named like the screen, so changing the registered key alone
    // would leave the gate on the old right's name.
    core::registerGatedScreen<frmPopupStorage>(QStringLiteral("frmPopupStorage"),
                                              session::classRightGate(QStringLiteral("frmPopupStorage")));
}

}  // namespace vemak::basedata
