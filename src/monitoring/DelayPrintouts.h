#pragma once
// The two printouts of the registration-delay reports on the shared firm page frame: the
// column captions in a group header that never breaks, one line per row of #TGetDelayKalaRoz
// and the summaries over the whole report in its footer.
//
// Rpt_DelayKalaRoz (goods delays): nine columns; its two footer fields print the averages of
// the day difference and of the goods-day delay, as their captions say. Rpt_EkhtelafRozDarSabt
// (notice delays): thirteen columns (not the two users nor the warehouse type) and the sums of
// the three differences.

#include "platform/reportman/Controls.h"
#include "platform/reportman/Report.h"

#include <memory>

namespace vemak::monitoring {

class DelayPrintout : public reportman::Report {
    Q_OBJECT
public:
    static constexpr int kPrintWidth = 16380;

    struct Column {
        const char16_t *caption;
        const char *column;
        int width;
    };
    struct Summary {
        const char16_t *caption;
        const char *column;
        reportman::SummaryFunc function;
    };

    DelayPrintout(const QString &name, const QString &title, const QList<Column> &columns, const QList<Summary> &summaries);

    const QString &title() const { return m_title; }

private:
    QString m_title;
};

std::unique_ptr<DelayPrintout> Rpt_DelayKalaRoz();
std::unique_ptr<DelayPrintout> Rpt_EkhtelafRozDarSabt();

}  // namespace vemak::monitoring
