#pragma once
// What the period screen decides without a screen: the numeric value of an input box's
// answer, and which of its commands and buttons a period shown offers.

#include <QString>
#include <QVariant>

namespace vemak::stocktaking {

// The period state from which its surplus and shortage documents stand issued (5, then 6 with
// the opening document): its counts are what was issued and stay so.
constexpr int kPeriodDocumentsIssued = 5;
// A definition or count state that is final.
constexpr int kStocktakingFinal = 4;

// The number an answer starts with, as the platform's Val reads it (leading blanks, a sign,
// digits; "12 تگ" is 12, "abc" and "" are 0), as a whole number of `bits` (32 or 16): an
// answer beyond that range counts as 0.
qint64 leadingNumber(const QString &answer, int bits);

// The period screen's enable rules for the period shown.
struct PeriodOffer {
    bool periodNew = false, periodEdit = false, periodDelete = false;
    bool lineNew = false, lineEdit = false, lineDelete = false;
    // The six buttons: set only when `buttonsSet` (the period mask holds update); otherwise
    // they keep their state.
    bool buttonsSet = false;
    bool darj = false, mojoodi = false, start = false, deleteLines = false, cancel = false, end = false;
    bool operator==(const PeriodOffer &) const = default;
};

// `vaziyat` and `vaziyat4` as the record holds them (NULL, text or number); the masks are the
// views' rights (1 insert, 2 update, 4 delete).
PeriodOffer periodOffer(const QVariant &vaziyat, const QVariant &vaziyat4, int periodMask, int lineMask);

}  // namespace vemak::stocktaking
