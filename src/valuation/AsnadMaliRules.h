#pragma once
// What the read-only money document view decides without a window: which header boxes a
// transaction type shows with their captions and the list of its reference documents (one
// table, typeLayout), the filter rate, and the rate and price boxes of a money row.
//
// The rate box: the price read up to the first character that cannot belong to a number
// decides whether there is a price ("1,234" reads as 1); the rate is the price without ","
// over the row's received quantity, four places, a half to the even digit. A rate typed
// while the price was 0 gives the price, rate x quantity. The filter rate is rounded to three
// places half away from zero, as the server rounds each row's rate.

#include "platform/base/Decimal.h"

#include <QString>
#include <optional>

namespace vemak::valuation::asnadmali {

enum class ReferenceKind {
    None,
    OneType,   // the documents of referenceType
    Issues,    // 81: types 100 to 199
    Receipts,  // 181: types 1 to 99
};

struct TypeLayout {
    bool counterparty = false;    // dcbTarafeSanadID, lblTarafeSanadID
    bool otherWarehouse = false;  // dcbEDVemakID, dcbEDNoeVemakID and their labels
    bool number = false;          // txtShomareh1, lblShomareh1
    bool notice = false;          // dcbBarnamehID, lblBarnamehID
    ReferenceKind reference = ReferenceKind::None;
    int referenceType = 0;
    bool correction = false;  // 81 and 181: "مقدار اصلاحي" and the replacement box
    // Captions the type sets; empty: the label keeps the one it has.
    QString counterpartyCaption, numberCaption, otherWarehouseCaption, otherTypeCaption;
};

TypeLayout typeLayout(int type);

// The list condition of the reference box in warehouse `vemak`; empty without a reference.
QString referenceCondition(const TypeLayout &layout, const QString &vemak);

// The number a text starts with: digits with at most one point after an optional sign;
// nullopt when it starts with none.
std::optional<Decimal> leadingNumber(const QString &text);
// Whether a price box's text counts as a price (its leading number is not 0).
bool hasPrice(const QString &price);
// The rate box's text for a price box's text and the row's received quantity; empty for no
// price, no quantity or a text that is no number once "," is removed.
QString rateText(const QString &price, const std::optional<Decimal> &quantity);
// The price box's text for a typed rate; empty when the rate or the quantity is missing.
QString priceText(const QString &rate, const std::optional<Decimal> &quantity);
// The rate the filters compare with.
Decimal filterRate(const Decimal &rate);

}  // namespace vemak::valuation::asnadmali
