/*
 * Registers each accounting screen class with the screen registry under its own class name, so a
 * menu or caller can open it by that text, and installs the login follow-up that settles sends cut
 * off mid-way.
 */
#include "accounting/Screens.h"

#include "accounting/FrmAutoInvoiceFromVemak.h"
#include "accounting/FrmSendAsnadMali.h"
#include "accounting/TransferSend.h"
#include "accounting/frmCodingAsnad.h"
#include "accounting/frmCodingAsnadMaster.h"
#include "accounting/frmSanadMasraf.h"
#include "accounting/frmSanadMasrafII.h"
#include "core/ui/ScreenRegistry.h"
#include "session/Login.h"

namespace vemak::accounting {

void registerAccountingScreens()
{
    // Each registered name is the same text as the class, so renaming a class needs its name here
    // changed with it.
    core::registerScreen<frmCodingAsnad>(QStringLiteral("frmCodingAsnad"));
    core::registerScreen<frmCodingAsnadMaster>(QStringLiteral("frmCodingAsnadMaster"));
    core::registerScreen<FrmAutoInvoiceFromVemak>(QStringLiteral("FrmAutoInvoiceFromVemak"));
    core::registerScreen<frmSanadMasraf>(QStringLiteral("frmSanadMasraf"));
    core::registerScreen<FrmSendAsnadMali>(QStringLiteral("FrmSendAsnadMali"));
    core::registerScreen<frmSanadMasrafII>(QStringLiteral("frmSanadMasrafII"));
    // A send cut off holds its documents until it is settled: every login settles what it can.
    session::setLoginFollowUp(settlementAfterLogin);
}

}  // namespace vemak::accounting
