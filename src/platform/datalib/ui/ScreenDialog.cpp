#include "platform/datalib/ui/ScreenDialog.h"

#include "platform/datalib/ui/DataView.h"

namespace vemak::datalib {

void ScreenDialog::done(int result)
{
    // A close by the window's own button has asked already: by now no row is left to ask about.
    if (!DataView::mayCloseScreen(this))
        return;
    QDialog::done(result);
}

}  // namespace vemak::datalib
