#pragma once
// What tells the two contractor kardex screens apart. One class serves the live kardex
// Frm_PayKardexNew and its older form Frm_PayKardex; every difference between the two is a
// member here, read by the handlers (never the class name). A later difference becomes one
// more member and one test where its handler reads it.

#include <cstddef>

namespace vemak::contractors {

struct KardexScreenProfile {
    // The registry's class name, also the window's object name.
    const char *className;
    // The window's title (the older screen has none).
    const char16_t *caption;
    // Which counterparties are contractors.
    const char *contractorCondition;
    // The rows hang under an item list of the kardex; without it, straight under the header.
    bool itemView;
    // The fields an imported row keeps as the document's.
    const char *const *lockedFields;
    std::size_t lockedFieldCount;
    // The transaction types a row may take while it is entered or edited.
    const char *typableTypes;
    // An imported row may be deleted by a user holding "CmdDeletePayRadifKardex".
    bool importedDeleteByRight;
    // Import for every contractor at once, items without movement.
    bool allContractorsImport;
    bool withoutMovement;
    // The preference DeleteKardex: removed document rows remembered, with their viewer.
    bool removalMemory;
    // The item's sums and the contractor's balance under the rows.
    bool totals;
    bool enterAsTab;
    bool helpKey;
    // A shown kardex report's window takes the caption of the button that asked for it.
    bool reportCaptions;
    // The views end at unload from the headers down, the contractors last (else in the
    // reverse of their making).
    bool headersEndFirst;
    // After every row command the tuned frames take their container's colour again.
    bool frameFixAfterRowCommand;
};

extern const KardexScreenProfile kLiveKardexScreen;
extern const KardexScreenProfile kOlderKardexScreen;

}  // namespace vemak::contractors
