#pragma once
// Prices per goods kind ("قيمتهاي نوع كالا"): the kinds that VW_NoeKalaCode lists, and each
// kind's dated prices per unit of measure and kind split (aNoekalaRial, rights of
// "aNoekalaRial").
//
// The split combo offers only the splits of the kind shown: each fetched kind sets the
// combo's condition (the kind's key bound), and every command of the prices reads the list
// again first, so the list follows the kind from the next command on.

#include "valuation/PriceScreen.h"

namespace vemak::valuation {

class Frm_aNoekalaRial : public PriceScreen {
    Q_OBJECT
public:
    Frm_aNoekalaRial();

    dataview::CXDataView *DVM() const { return masterView(); }
    dataview::CXDataView *DV() const { return detailView(); }

protected:
    void declareMaster(dataview::CXDataView &master) override;
    void declareDetail(dataview::CXDataView &detail) override;
    void connectEvents() override;

private:
    void DVM_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched);
    void DV_CommandClick(int aCommand, bool &aCancel);
};

}  // namespace vemak::valuation
