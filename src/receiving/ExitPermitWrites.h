#pragma once
// The stock exit permit's rules that hold across clerks, for the screen's save:
//  - an issue voucher leaves on one live permit: no other permit that is not void names it;
//  - a gate record lets one vehicle out once: no other permit, void ones included, names it;
//  - a permit stored final without a number takes the next number of its warehouse and date
//    inside the save that stores it, so a refused save (a check of the screen, a voucher taken
//    by another clerk) never leaves a drawn number behind and a temporary permit has none.
// The two links are unique indexes of the schema, which refuse a second permit inside the
// very write; the screen's checks read the stored permits as it saves and name the other
// permit in Persian.

#include <QString>
#include <QVariant>

namespace vemak::datalib {
class Connection;
}

namespace vemak::receiving {

// The permit's voucher or gate record is named by another permit.
extern const QString kVoucherOfAnotherPermit;
extern const QString kGateRecordOfAnotherPermit;

// The refusal of a permit (`permit` its key, null while new) naming `voucher`, or `gate`,
// naming the other permit; empty when free (or when the value is null).
QString voucherTakenRefusal(datalib::Connection &connection, const QVariant &permit, const QVariant &voucher);
QString gateTakenRefusal(datalib::Connection &connection, const QVariant &permit, const QVariant &gate);

// Runs inside the open transaction of the save of `permit`: a permit stored final without a
// number takes its number there. Throws DbError to refuse.
void numberStoredFinalPermit(datalib::Connection &connection, const QVariant &permit);

}  // namespace vemak::receiving
