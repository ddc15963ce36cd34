#pragma once
// The summary print-out of the procurement money values: the last preview of the
// procurement money-value screen, read from its session table on the screen's own session,
// one group per warehouse with the invoice amount, consumed materials, carriage and full
// value of each receipt row, the warehouse's totals and the running grand totals in every
// group footer (complete in the last). Totals print as "#,###": a zero total prints empty.

#include "platform/reportman/Report.h"

namespace vemak::datalib {
class Connection;
}

namespace vemak::valuation {

class Rpt_ResidVemak_GheymatVahedDededizer : public reportman::Report {
    Q_OBJECT
public:
    static const QString kSource;

    explicit Rpt_ResidVemak_GheymatVahedDededizer(QObject *parent = nullptr);

    // The print button's preparation: the source on the session's connection, the data
    // fields, the group break, the screen's caption as the preview's title.
    void prepare(datalib::Connection &connection, const QString &screenCaption);

private:
    void ActiveReport_Initialize();
    void GroupFooter1_Format();
};

}  // namespace vemak::valuation
