#pragma once
// The request print: one distribution request on a letter sheet, portrait, its header
// (number, sending warehouse, type, counterparty, destination branch, date, description) over
// its goods rows with the price, weight, volume and the two counts, and the request's sums
// under them. The page footer's names stay bound but hidden. Its fields are bound by the
// print (SetMojavezDarkhast); the sums carry their columns here.

#include "permits/PermitPrintLayout.h"

namespace vemak::permits {

class Rpt_mojavezDarkhast : public PermitPrintLayout {
    Q_OBJECT
public:
    explicit Rpt_mojavezDarkhast(QObject *parent = nullptr);
};

}  // namespace vemak::permits
