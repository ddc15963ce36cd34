#pragma once
// The quantities of final products dispatched to each distribution branch per day
// ("SP_MizanErsal_beShobe_Total"), with their grand total.

#include "dataview/GroupedReportFrame.h"

namespace vemak::reports {

class frm_forooshBeShobeh : public dataview::GroupedReportFrame {
    Q_OBJECT
public:
    frm_forooshBeShobeh();

protected:
    dataview::ReportCall reportCall(const QString &from, const QString &to, const dataview::ReportArg &goodsFrom,
                                    const dataview::ReportArg &goodsTo) override;
};

}  // namespace vemak::reports
