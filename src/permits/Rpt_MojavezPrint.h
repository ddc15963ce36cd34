#pragma once
// The permit print: one movement permit on A4 landscape, its header (number, sending
// warehouse, type, receiver, description) over its goods rows with the requested, approved
// and remaining counts, the price and the row's state, and the three users' names and the
// reporter at the foot of every page. Its fields are bound by the print (PrintMojavez).

#include "permits/PermitPrintLayout.h"

namespace vemak::permits {

class Rpt_MojavezPrint : public PermitPrintLayout {
    Q_OBJECT
public:
    explicit Rpt_MojavezPrint(QObject *parent = nullptr);
};

}  // namespace vemak::permits
