/*
 * Registers the gate and receiving screens with the core screen registry under the names the menus
 * open them by. The permits' and notice's print-outs, and the card forms, are registered by their
 * own functions in between. The name "frmBarnameh" gets a hand-written entry whose factory builds
 * a frmBarnameh_New given kOlderNoticeScreen, placed as an MDI child.
 */
#include "receiving/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "receiving/ExitPermitPrintOuts.h"
#include "receiving/FrmaKarteShenasaee.h"
#include "receiving/frmKarteShenasaeeHavaleh.h"
#include "receiving/Frm_SoratKholase.h"
#include "receiving/Frm_aVoroodKhorooj.h"
#include "receiving/NoticePrintOut.h"
#include "receiving/frmAzmayeshShenasaee.h"
#include "receiving/frmBarnameh_New.h"
#include "receiving/frmMojavez.h"
#include "receiving/frmMojvzKal.h"
#include "receiving/frmRptVoroodKhorooj.h"
#include "receiving/frmVBarnamehHa.h"

namespace vemak::receiving {

void registerReceivingScreens()
{
    core::registerScreen<Frm_aVoroodKhorooj>(QStringLiteral("Frm_aVoroodKhorooj"));
    core::registerScreen<frmRptVoroodKhorooj>(QStringLiteral("frmRptVoroodKhorooj"));
    core::registerScreen<frmMojavez>(QStringLiteral("frmMojavez"));
    core::registerScreen<frmMojvzKal>(QStringLiteral("frmMojvzKal"));
    registerExitPermitPrintOuts();
    core::registerScreen<frmBarnameh_New>(QStringLiteral("frmBarnameh_New"));
    registerNoticePrintOut();
    // The older notice screen: reached only through the registry, as the other older screens.
    core::registerScreen({QStringLiteral("frmBarnameh"), [] { return static_cast<QWidget *>(new frmBarnameh_New(kOlderNoticeScreen)); },
                          core::ScreenPlacement::MdiChild, QByteArray(), {}});
    // frmAzmayeshShenasaee is one class for several modes; its Form_Load reads the mode from the
    // session's gAzmayeshOrKart, so the caller sets that before the screen opens.
    core::registerScreen<frmAzmayeshShenasaee>(QStringLiteral("frmAzmayeshShenasaee"), core::ScreenPlacement::MdiChild,
                                               "AzmayeshOrKart");
    core::registerScreen<frmVBarnamehHa>(QStringLiteral("frmVBarnamehHa"));
    core::registerScreen<Frm_SoratKholase>(QStringLiteral("Frm_SoratKholase"));
    registerCardCreationForm();
    registerCardAllocationForm();
}

}  // namespace vemak::receiving
