#pragma once
// The approved-permits print-out: landscape A4 with narrow margins (the layout spans about
// 16,440 twips), an outer group per warehouse, type and transaction (grpMojavez) with its
// column headings, the permit rows numbered from 1 in each outer group with their dates as
// yy/mm/dd, and the sums of the approved and consumed quantities under each outer group.

#include "platform/reportman/Report.h"

namespace vemak::monitoring {

class ARpt_Mojavez : public reportman::Report {
    Q_OBJECT
public:
    static constexpr const char16_t *kTitle = u"گزارش مجوزهاي تصويب شده";
    static constexpr int kPrintWidth = 16440;

    explicit ARpt_Mojavez(QObject *parent = nullptr);

    // The range the screen printed, shown in the page header as yy/mm/dd.
    void setRange(const QString &from, const QString &to);

private:
    void ReportHeader_Format();
    void Detail_Format();

    int m_radif = 0;
};

}  // namespace vemak::monitoring
