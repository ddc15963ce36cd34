#pragma once
// What tells the two document screens apart. One class serves both the document screen
// frmAsnad_New and its older form frmAsnad; it is made with one of the profiles below, and
// every difference between the two is a member here: the handlers ask the profile, never the
// class name. A later difference of the older screen becomes one more member (true in one
// profile, false in the other) and one test where the handler reads it.

#include "documents/TarakoneshLayout.h"

#include <QtGlobal>
#include <cstddef>

namespace vemak::documents {

struct DocumentFamily;

struct DocumentScreenProfile {
    // The registry's class name, also the window's object name.
    const char *className;
    // The window's title until its load sets its own.
    const char16_t *designCaption;
    // The families the screen opens for, with their access names and buttons.
    const DocumentFamily *families;
    std::size_t familyCount;
    // A code outside the families opens the window for that one type, view only (mask 8);
    // without it such a code is refused at load.
    bool anyTypeAsFamily;

    // --- views
    // The permit view the header joins and whose description and counterparty it shows.
    const char *permitView;
    // The view the header's permit-counterparty field reads.
    const char *permitPartyView;
    // The goods-code field of the rows.
    const char *goodsCodeField;
    // The reference, replacement, other-warehouse and goods lists carry their plain
    // conditions from the load (the live screen keeps them empty until its look-ups bind).
    bool listsAtLoad;
    // The header's reference fields (reference, replacement, the two numbers and the notes)
    // come before the request and permit fields.
    bool referencesFirst;
    // The rows' asset-number and master-data fields, and the grade always (the older screen
    // has the grade and purity only in receipts at the grading warehouses).
    bool liveRowFields;
    // gMaliUser shapes the screen: view-only header, the finance state, the finance and money
    // views, the finance user's first list and row mask.
    bool financeUser;

    // --- layout
    // The layout of a type without a server call (the older table); nullptr: the live table
    // under the requirement values "sp_GetAccessVemak_3" gives.
    TypeLayout (*fixedLayout)(qint32 type, bool gradingWarehouse);
    TypeCaptions (*captions)(qint32 type);
    // The header's insert when it rests on a reference, request or permit.
    const char *insertFromReference;

    // --- the header's commands, display and checks
    // New offers only the requests no open document uses (kept and put back at Save and Abort).
    bool requestConditionAtNew;
    // The header's checks read the requirement values at the check, by the record's warehouse
    // type, type and counterparty; a sales issue (116) names its receiving warehouse and its
    // type; the number-and-warehouse cascade covers types 5, 105 and 3, at most one message.
    bool olderValidation;
    // The record-shown rules: a request or permit closes rows New and Delete in every type and
    // locks no row field; the finance-side user's documents count final and sent by their
    // finance state.
    bool olderDisplay;
    // Edit freezes the date, type, counterparty and permit of a document with rows drawing on a
    // permit (and empties the permit of one without rows), New opens them, and Save and Abort
    // put the warehouse's permit list back.
    bool permitFreeze;
    // The refusal of a document finalised elsewhere logs the rows view's state, not the
    // header's.
    bool guardLogsRowsState;
    // The header's look-ups on focus: the reference lists of the partner types (no year window),
    // the project counterparties of the warehouse (117: those of aTarafeSanad117), the final
    // notices no document names, the request type of 106 and 109, the permits of 104 and 105;
    // the warehouse type neither empties the counterparty nor lays the screen out again, and a
    // new counterparty or receiving warehouse keeps the permit.
    bool olderLookups;
    // The rows: Edit narrows the goods to the row's group with a request or permit in any type;
    // the requested quantity caps the issued one in 104 and 105 only; a later refusal of a row
    // field replaces the earlier one (one message per field); the print passes the document and
    // type alone.
    bool olderRows;
    // The card button hands the document, row and type to the single card window and opens it;
    // on a receipt correction that names its reference it opens the allocation form, as the
    // live screen's does (a card there is refused).
    bool cardWindowButton;
    // The form's own panel: its captions ("شماره", "نوع سند", "شماره درخواست", ...), the document
    // key hidden, the reference document's number (with its kind and key hidden) beside its
    // box, and a row's goods key, expiry date and laboratory result, all read from what they
    // refer to and never written.
    bool olderPanel;

    // --- steps of the live screen only
    bool siteSwitches;           // the site switches at Save
    bool senderNumberCheck;      // the type-5 sender-number check at Save
    bool checkSaveRadif;         // the permit check of a row ("_Sp_MojavezChecking")
    bool openingStockRepeat;     // the opening-stock repeat check of a row
    bool requestQuantityChecks;  // a row's quantity against its request or permit
    bool cardAllocation;         // issues draw on the cards as their rows are stored
    bool cardPrint;              // "چاپ كارتها" and its two lists
    bool finalisingFollowUps;    // the follow-ups of a document made final
    bool masterDataColumn;       // the rows' sales-master column
    bool saleGoodsList;          // the issue goods list by the sale permit rule
    bool rowMaxValue;            // the quantity out limited by the requested one
    bool liveSideButtons;        // open permits, permit look-up, reorder goods, sum in print
    bool helpKey;                // F1
};

extern const DocumentScreenProfile kLiveDocumentScreen;
extern const DocumentScreenProfile kOlderDocumentScreen;

// The family of a code in a profile; nullptr for a code that is none of its families.
const DocumentFamily *profileFamily(const DocumentScreenProfile &profile, qint32 code);

}  // namespace vemak::documents
