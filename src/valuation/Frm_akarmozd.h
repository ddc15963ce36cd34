#pragma once
// Commissions ("كارمزد"): the project counterparties (isprojeh = 1) and each one's
// commission per product and date range (akarmozd, rights of "akarmozd"). The product is
// chosen by goods code among the goods with a sales code; its name stands beside it, read
// only.
//
// The counterparty list is view only: counterparties are kept on the base-information screen,
// with its rights, its uniqueness text and its audit lines, not renamed here.

#include "valuation/PriceScreen.h"

namespace vemak::valuation {

class Frm_akarmozd : public PriceScreen {
    Q_OBJECT
public:
    Frm_akarmozd();

protected:
    void declareMaster(dataview::CXDataView &master) override;
    void declareDetail(dataview::CXDataView &detail) override;
};

}  // namespace vemak::valuation
