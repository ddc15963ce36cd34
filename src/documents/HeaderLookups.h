#pragma once
// The look-up lists of the document header, composed from the header values of one moment:
// the reference and replacement documents, the counterparties, the arrival notices, the
// request procedure to call and the permits. Every key and date is a bound value; a list
// whose rule needs a value the header lacks is the empty list, never a statement cut short.

#include "documents/frmAsnad_New.h"
#include "platform/base/Decimal.h"

#include <QString>
#include <optional>

namespace vemak::documents {

// The header values the lists read. An empty or unreadable key is absent.
struct HeaderValues {
    std::optional<Decimal> vemak;           // the header's warehouse
    std::optional<Decimal> noeVemak;        // its warehouse type
    std::optional<Decimal> counterparty;    // TarafeSanadID
    std::optional<Decimal> receivingVemak;  // the key chosen in dcbEDVemakID
    qint32 tarakoneshID = 0;
    QString date;  // the document date, stored form yymmdd; empty when none
};

// The columns the two document lists bind: key, text, extra column.
inline constexpr const char *kDocumentKeyColumn = "SanadSN";
inline constexpr const char *kDocumentTextColumn = "SanadDsc";
inline constexpr const char *kDocumentExtraColumn = "Shomareh";

// The replacement documents of a correction family (81, 181): final documents of the
// warehouse (and warehouse type, when chosen) of the corrected side, none that already
// replaces another.
BoundCondition replacementList(qint32 family, const HeaderValues &h);
// The reference documents; nullopt when the combo keeps what it has (a correction without a
// warehouse type). A correction's reference must have been sent to finance and lie in the
// latest year of the correction type's windows in aVemakTarakonesh.
std::optional<BoundCondition> referenceList(qint32 family, const HeaderValues &h);
// The latest year of the windows of aVemakTarakonesh's rows, on its two digits: the ends are
// read by their full year (two-digit years 00-49 are 14xx, an eight-digit end carries its
// own), so windows of 1399 and 1405 give "05", where the text maximum of the two digits
// gave "99" and no 1405 document could be corrected.
QString latestWindowYearExpression();
// The type of the documents a type refers to (4 -> 104, ...); 0: no type condition.
qint32 referredType(qint32 tarakoneshID);

// Active counterparties of the warehouse and warehouse type (export ones only for 117),
// "code - name" ordered by code; none without a warehouse type.
BoundCondition counterpartyList(const HeaderValues &h);

// Open arrival notices of the warehouse, of the counterparty when its combo is shown; none
// when the combo is shown and its text matches none of its entries.
BoundCondition noticeList(const HeaderValues &h, bool counterpartyShown, bool counterpartyMatched);

// The procedure and request types that give the request list's condition; nullopt for a
// type without a rule.
struct RequestCall {
    QString procedure;
    QString types;
};
std::optional<RequestCall> requestCall(qint32 tarakoneshID);
// What the request procedures are given when no counterparty is chosen.
inline constexpr const char *kNoCounterparty = "999999.999";

// The permit field's list condition: permits of the type from the warehouse and warehouse
// type, narrowed by the type's rule; "1<>1" when no rule applies or a value it uses is empty.
BoundCondition permitCondition(const HeaderValues &h);

// The older screen's lists (the profile's olderLookups). The values are bound; the texts keep
// the pieces and blanks the older screen sends.
//
// Reference documents: in a correction family those of the corrected side sent to finance
// (nullopt for 181 without a warehouse type: the combo keeps its list; 81 then lists every
// warehouse type), elsewhere the final documents of the partner type (4 -> 104, 6 -> 106,
// 9 -> 109, 16 -> 116, 101 -> 1, 102 -> 2, 103 -> 3; any other type: every final document).
std::optional<BoundCondition> olderReferenceList(qint32 family, const HeaderValues &h);
// Project counterparties (IsProjeh 1) the warehouse has in aTarafeVemak, any warehouse type;
// for 117 only those aTarafeSanad117 lists.
BoundCondition olderCounterpartyList(qint32 tarakoneshID, const Decimal &vemak);
// Final notices of the warehouse that no document names yet (a document with a row whose
// ESVaziyat is set does not count), of the counterparty when its combo is shown; none when
// the shown combo's text matches none of its entries.
BoundCondition olderNoticeList(const Decimal &vemak, bool counterpartyShown, bool counterpartyMatched,
                               const std::optional<Decimal> &counterparty);
// The request field's condition at a focus, from its current one: 106 adds its request type
// once (the clause alone to an empty condition), 109 has its own; nullopt: the list stays as
// it is.
std::optional<BoundCondition> olderRequestCondition(qint32 tarakoneshID, const BoundCondition &current);
// The permit field's condition at a focus: 104 the type-8 permits leaving the warehouse, 105
// the type-9 permits entering it; nullopt: the list stays as it is.
std::optional<BoundCondition> olderPermitCondition(qint32 tarakoneshID, const Decimal &vemak);

// The warehouse type last chosen, the per-user setting "Setting"/"NoeVemakID" that the
// document and correction windows share. restoreWarehouseType puts it into an empty combo
// and gives its key, or nothing when the combo held a value, the setting is empty, or the
// key is not in the combo's list (the combo is emptied again); rememberWarehouseType keeps
// the combo's key when it is one of its list.
std::optional<Decimal> restoreWarehouseType(datalib::DataCombo *combo);
void rememberWarehouseType(datalib::DataCombo *combo);

}  // namespace vemak::documents
