#pragma once
// The documents handed to accounting with their warehouse and accounting amounts
// ("Sp_RptTotalInventoryDocs_Accounting") for the marked transactions, warehouses and types.

#include "dataview/GroupedReportFrame.h"

namespace vemak::reports {

class frm_SanadBeMali : public dataview::GroupedReportFrame {
    Q_OBJECT
public:
    frm_SanadBeMali();

protected:
    dataview::ReportCall reportCall(const QString &from, const QString &to, const dataview::ReportArg &goodsFrom,
                                    const dataview::ReportArg &goodsTo) override;
};

}  // namespace vemak::reports
