#pragma once
// Stock, production and dispatch of final products per day: the box "بدون اسناد انتقال بين
// وماکها" leaves the transfers between warehouses out (the first procedure) or not (the
// second, the default at load); six grand totals.

#include "dataview/GroupedReportFrame.h"

namespace vemak::reports {

// The company and goods columns of the day reports of final products (this one and the branch
// dispatch), with their headings.
dataview::ReportCaptions finalProductCaptions();

class frm_TotalReport : public dataview::GroupedReportFrame {
    Q_OBJECT
public:
    frm_TotalReport();

protected:
    dataview::ReportCall reportCall(const QString &from, const QString &to, const dataview::ReportArg &goodsFrom,
                                    const dataview::ReportArg &goodsTo) override;
};

}  // namespace vemak::reports
