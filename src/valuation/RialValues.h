#pragma once
// The arithmetic of the rial document screen, without widgets: the amount and rate boxes of a
// money row, the active-period guard and the stock message of a document row.
//
// Amounts are whole rials typed with thousands separators; a rate is the amount over the
// row's quantity to four places, a remainder of exactly one half going to the even digit.
// A row without a quantity (empty or 0) gives no rate and takes no amount from a rate.

#include "platform/base/Decimal.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace vemak::valuation {

// Whether the amount box holds a non-zero amount: only the number the text begins with
// counts, so a thousands separator ends it ("1,500" reads 1) and a text without a leading
// number reads 0.
bool amountGiven(const QString &amountText);
// The rate box's text for an amount: empty when no amount is given or the row has no
// quantity; else the amount with every "," removed over the quantity, to four places.
QString rateFor(const QString &amountText, const QVariant &quantity);
// The amount box's text for a rate: the quantity times the rate, as a plain number; nullopt
// when the row has no quantity (the amount box is left as it was).
std::optional<QString> amountFor(const QString &rateText, const QVariant &quantity);

// Whether a document's effective date lies before the start of the active period (yymmdd);
// compared as days, so a period starting in 1399 does not sort after a date of 1405. No
// start never refuses; with a start, an empty or unreadable date is refused (it cannot be shown
// to lie in the period).
bool beforeActivePeriod(const QVariant &moaserDate, const std::optional<QString> &periodStart);

// The stock message of a goods item: its name, the four quantities (q1 in not confirmed, q2
// in confirmed, q3 out not confirmed, q4 out confirmed) and the stock q2 - (q3 + q4), each
// "0" or the whole number with thousands separators.
QString stockMessage(const QString &goodsName, const QVariant &q1, const QVariant &q2, const QVariant &q3,
                     const QVariant &q4);

// The procurement price box's text: empty for 0 or nothing, else the value as a plain number.
QString procurementPriceText(const QVariant &price);

}  // namespace vemak::valuation
