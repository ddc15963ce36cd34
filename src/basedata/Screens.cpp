#include "basedata/Screens.h"

#include "basedata/FrmaVemakTarakonesh.h"
#include "basedata/Frm_Company.h"
#include "basedata/frmCodes.h"
#include "basedata/frmPeymankarDededizer.h"
#include "basedata/frmaKala.h"
#include "basedata/frmaKalaAmval.h"
#include "basedata/frmaKalaVemak.h"
#include "basedata/frmaPeymankar.h"
#include "basedata/frmaTarafeVemak.h"
#include "core/ui/ScreenRegistry.h"

namespace vemak::basedata {

void registerBaseDataScreens()
{
    core::registerScreen<frmaKala>(QStringLiteral("frmaKala"));
    core::registerScreen<frmaKalaAmval>(QStringLiteral("frmaKalaAmval"));
    core::registerScreen<frmCodes>(QStringLiteral("frmCodes"));
    core::registerScreen<frmaPeymankar>(QStringLiteral("frmaPeymankar"));
    core::registerScreen<frmPeymankarDededizer>(QStringLiteral("frmPeymankarDededizer"), core::ScreenPlacement::TopLevel);
    core::registerScreen<Frm_Company>(QStringLiteral("Frm_Company"));
    core::registerScreen<frmaKalaVemak>(QStringLiteral("frmaKalaVemak"));
    core::registerScreen<FrmaVemakTarakonesh>(QStringLiteral("FrmaVemakTarakonesh"));
    core::registerScreen<frmaTarafeVemak>(QStringLiteral("frmaTarafeVemak"));
}

}  // namespace vemak::basedata
