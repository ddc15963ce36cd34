#pragma once
// What a transaction type makes of the document screen, as data: the header mask (which
// header combos and boxes it shows or enables), the row mask (which row boxes and grid
// columns it shows), the type whose documents the reference combo lists, the few settings
// some types add, and the captions of the counterparty and first-number labels. One table
// each, read by typeLayout and typeCaptions; the screen applies what they give.

#include <QString>
#include <QtGlobal>

namespace vemak::documents {

// The header mask's bits.
namespace headerbit {
inline constexpr qint32 Counterparty = 1;     // dcbTarafeSanadID
inline constexpr qint32 OtherWarehouse = 2;   // dcbEDVemakID and dcbEDNoeVemakID
inline constexpr qint32 EffectiveDate = 4;    // txtMoaserDate
inline constexpr qint32 NoticeEnabled = 8;    // dcbBarnamehID enabled
inline constexpr qint32 Reference = 16;       // dcbMarjaSanadID
inline constexpr qint32 FirstNumber = 32;     // txtShomareh1
inline constexpr qint32 SecondNumber = 64;    // txtShomareh2
inline constexpr qint32 Request = 128;        // dcbDarkhast
inline constexpr qint32 Permit = 256;         // dcbMojavez
}  // namespace headerbit

// The row mask's bits.
namespace rowbit {
inline constexpr qint32 QuantityIn = 1;       // txtMeghdareVaredeh, MeghdareVaredeh
inline constexpr qint32 Unit = 2;             // dcbVahedeSanjeshID, aVahedeSanjesh_aKala_VahedeSanjeshID
inline constexpr qint32 Requested = 4;        // txtMeghdareDarkhasti, MeghdareDarkhasti
inline constexpr qint32 QuantityOut = 16;     // txtMeghdareSadereh, MeghdareSadereh
inline constexpr qint32 WasteType = 128;      // dcbNoeZayeat, aNoeZayeat_NoeZayeatID
inline constexpr qint32 ValueCentre = 256;    // dcbMarkazeArzeshID, aMarkazeArzesh_MarkazeArzeshID
inline constexpr qint32 Grade = 2048;         // txtKholoos and txtDarajeh, Kholoos and Darajeh
inline constexpr qint32 AssetNumbers = 8192;  // TxtShomarehAmval, ShomarehAmval
}  // namespace rowbit

// The six requirement values of a warehouse, warehouse type and transaction type, in the
// order the server gives them.
struct RequirementValues {
    qint16 Barnameh = 0;
    qint16 Darkhast = 0;
    qint16 Mojavez = 0;
    qint16 Marja = 0;
    qint16 DarkhastForMojavez = 0;
    qint16 VoroodKhorooj = 0;
};
// A required notice clears a required request and permit; otherwise a required permit
// clears a required request.
void normaliseRequirements(RequirementValues &values);

// The extra settings a type makes beside its masks.
enum class LayoutExtra {
    None,
    IssueCorrection,    // 81: "مقدار اصلاحي" on the quantity in; the replacement combo shown
    ReceiptCorrection,  // 181: "مقدار اصلاحي" on the quantity out; the replacement combo shown
    PermitQuantity,     // 104, 105, 112: the requested column titled "مقدار مجوز"
};

// How the reference combo's list is narrowed when the reference bit is set.
enum class ReferenceRange {
    OneType,     // the documents of `referenceType`
    Issues,      // 81: TarakoneshID 100 to 199
    Receipts,    // 181: TarakoneshID 1 to 99
};

struct TypeLayout {
    qint32 headerMask = 0;
    qint32 rowMask = 0;
    qint32 referenceType = 0;
    ReferenceRange referenceRange = ReferenceRange::OneType;
    LayoutExtra extra = LayoutExtra::None;
};

// The layout of a type under the (normalised) requirement values; `permitListed` is
// whether the warehouse type is one of the preference's permit types (type 109 only).
// A code the table does not hold gets masks 0 and reference type 0.
TypeLayout typeLayout(qint32 type, const RequirementValues &values, bool permitListed);

struct TypeCaptions {
    QString counterparty;       // lblTarafeSanadID; empty: the design caption
    QString firstNumber;        // lblShomareh1; empty: the design caption
    QString otherWarehouse;     // lblEDVemakID; empty: the design caption
    QString otherWarehouseType; // lblEDNoeVemakID; empty: the design caption
    bool noticeShown = false;   // dcbBarnamehID shown and unlocked whatever the requirement
};
TypeCaptions typeCaptions(qint32 type);

// The older document screen's layout: one fixed table, no requirement values. Types 1 to 5
// take the grade bit at the grading warehouses. Its header mask's bit 8 means nothing there.
TypeLayout olderTypeLayout(qint32 type, bool gradingWarehouse);
// The older screen's labels; an empty text leaves the label its design caption, as here.
TypeCaptions olderTypeCaptions(qint32 type);
// The warehouses whose receipts carry purity and grade (38.101, 39.101, 43.101, 52.101,
// 53.101, 54.101), by the key's text.
bool gradingWarehouse(const QString &vemakKey);

// Whether a list of warehouse-type keys (the preference's text, split where the server's
// list function splits it) holds the key, compared as numbers. An empty or unreadable key
// is in no list.
bool listsWarehouseType(const QString &list, const QString &warehouseType);

}  // namespace vemak::documents
