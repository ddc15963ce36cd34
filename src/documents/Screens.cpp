#include "documents/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "documents/FrmAllowEditSanad.h"
#include "documents/frmAsnad_New.h"

namespace vemak::documents {

void registerDocumentScreens()
{
    core::registerScreen<frmAsnad_New>(QStringLiteral("frmAsnad_New"), core::ScreenPlacement::MdiChild, "NoeTarakoneshID");
    core::registerScreen<FrmAllowEditSanad>(QStringLiteral("FrmAllowEditSanad"), core::ScreenPlacement::TopLevel);
}

}  // namespace vemak::documents
