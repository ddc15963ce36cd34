#include "contractors/Screens.h"

#include "contractors/FrmKardexDelItems.h"
#include "contractors/Frm_PayKardexNew.h"
#include "contractors/Frm_KardexPayVemakInfo.h"
#include "contractors/Frm_PayTarakonesh.h"
#include "contractors/KardexReportScreens.h"
#include "contractors/frmKardexPaimankaranMavad.h"
#include "core/ui/ScreenRegistry.h"

namespace vemak::contractors {

void registerContractorScreens()
{
    core::registerScreen<Frm_PayTarakonesh>(QStringLiteral("Frm_PayTarakonesh"));
    core::registerScreen<Frm_PayKardexNew>(QStringLiteral("Frm_PayKardexNew"));
    // The older kardex: reached only through the registry, like the older document screen.
    core::registerScreen({QString::fromLatin1(kOlderKardexScreen.className),
                          [] { return static_cast<QWidget *>(new Frm_PayKardexNew(kOlderKardexScreen)); }, core::ScreenPlacement::MdiChild,
                          QByteArray()});
    core::registerScreen<FrmKardexDelItems>(QStringLiteral("FrmKardexDelItems"));
    core::registerScreen<FrmKardexPay>(QStringLiteral("FrmKardexPay"), core::ScreenPlacement::MdiChild, "aPayKardex");
    core::registerScreen<FrmMPPay>(QStringLiteral("FrmMPPay"));
    core::registerScreen<FrmSarjamTafziliPay>(QStringLiteral("FrmSarjamTafziliPay"));
    core::registerScreen<Frm_KardexPayVemakInfo>(QStringLiteral("Frm_KardexPayVemakInfo"));
    core::registerScreen<frmKardexPaimankaranMavad>(QStringLiteral("frmKardexPaimankaranMavad"), core::ScreenPlacement::TopLevel);
}

}  // namespace vemak::contractors
