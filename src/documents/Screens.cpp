/*
 * Fills the screen registry with the documents library's windows. Each registration pairs a class
 * name with a factory and a placement, and the document screens also get the NoeTarakoneshID key
 * property. registerDocumentScreens also registers the document print-out and then calls
 * registerOlderDocumentScreens, which registers the older screens and the dispatch print-out.
 */
#include "documents/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "documents/DispatchPrintOut.h"
#include "documents/DocumentPrintOut.h"
#include "documents/FrmAllowEditSanad.h"
#include "documents/FrmAsnadManfi.h"
#include "documents/Frm_Accept_Edit_Sanad.h"
#include "documents/Frm_Ersal.h"
#include "documents/Frm_Sanad_Edit.h"
#include "documents/frmAsnad_New.h"
#include "documents/frmkasri.h"

namespace vemak::documents {

void registerDocumentScreens()
{
    core::registerScreen<frmAsnad_New>(QStringLiteral("frmAsnad_New"), core::ScreenPlacement::MdiChild, "NoeTarakoneshID");
    core::registerScreen<FrmAllowEditSanad>(QStringLiteral("FrmAllowEditSanad"), core::ScreenPlacement::TopLevel);
    core::registerScreen<Frm_Accept_Edit_Sanad>(QStringLiteral("Frm_Accept_Edit_Sanad"), core::ScreenPlacement::MdiChild);
    core::registerScreen<Frm_Sanad_Edit>(QStringLiteral("Frm_Sanad_Edit"), core::ScreenPlacement::MdiChild);
    core::registerScreen<FrmAsnadManfi>(QStringLiteral("FrmAsnadManfi"), core::ScreenPlacement::MdiChild);
    // Each correction kind gets its own screen name. The factory captures a pointer to the kind
    // and builds a new frmkasri from it at each open, so both kind objects must outlive the
    // registry.
    for (const CorrectionKind *kind : {&kShortageCorrection, &kSurplusCorrection})
        core::registerScreen({QString::fromLatin1(kind->screenName), [kind] { return static_cast<QWidget *>(new frmkasri(*kind)); },
                              core::ScreenPlacement::MdiChild, QByteArray(), {}});
    registerDocumentPrintOut();
    registerOlderDocumentScreens();
}

void registerOlderDocumentScreens()
{
    // Nothing in the program opens these: no menu item, button or one-window operation. The
    // registry's load by class name does, once the caller has set the hand-over values.
    const struct {
        const char *className;
        std::function<QWidget *()> factory;
        // Null for a screen registered without a key property; it becomes an empty QByteArray in
        // the loop below.
        const char *keyProperty;
    } older[] = {
        {"frmAsnad", [] { return static_cast<QWidget *>(new frmAsnad_New(kOlderDocumentScreen)); }, "NoeTarakoneshID"},
        {"Frm_Ersal", [] { return static_cast<QWidget *>(new Frm_Ersal()); }, nullptr},
    };
    for (const auto &screen : older)
        core::registerScreen({QString::fromLatin1(screen.className), screen.factory, core::ScreenPlacement::MdiChild,
                              screen.keyProperty ? QByteArray(screen.keyProperty) : QByteArray(), {}});
    registerDispatchPrintOut();
}

}  // namespace vemak::documents
