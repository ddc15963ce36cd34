#pragma once
// Standard prices ("فرم قيمت استاندارد"): the goods of the kinds that VW_NoeKalaCode lists,
// by goods group code and goods code, and each goods item's standard price per year
// (aGheymateStandard, rights of "aGheymateStandard"). The goods list is view only.

#include "valuation/PriceScreen.h"

namespace vemak::valuation {

class Frm_GhaymatStandard : public PriceScreen {
    Q_OBJECT
public:
    Frm_GhaymatStandard();

protected:
    void declareMaster(dataview::CXDataView &master) override;
    void declareDetail(dataview::CXDataView &detail) override;
};

}  // namespace vemak::valuation
