#pragma once
// The non-binding pricing of document rows ("SP_SHowPricingDoc") for the marked warehouses and
// types, a date range and a goods range of the goods marked St3, on the grouped report frame.

#include "dataview/GroupedReportFrame.h"

namespace vemak::reports {

class frm_RptPricing : public dataview::GroupedReportFrame {
    Q_OBJECT
public:
    frm_RptPricing();

protected:
    dataview::ReportCall reportCall(const QString &from, const QString &to, const dataview::ReportArg &goodsFrom,
                                    const dataview::ReportArg &goodsTo) override;
};

}  // namespace vemak::reports
