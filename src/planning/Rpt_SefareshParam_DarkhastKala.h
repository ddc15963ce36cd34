#pragma once
// The ordering-parameter printout: a landscape page on the firm page frame with the report
// date at the right of its header, a heading band (the warehouse and the request type, then
// the ten column headings) repeated on every page, and one line per goods item. The stock
// prints red at or below the reorder point, else blue above the maximum, else black, the
// three values read by their leading number (blank as 0).

#include "platform/reportman/Report.h"

namespace vemak::planning {

class Rpt_SefareshParam_DarkhastKala : public reportman::Report {
    Q_OBJECT
public:
    static const QString kTitle;

    Rpt_SefareshParam_DarkhastKala();

    // The heading texts of a run: the two lists' displayed texts and the report date as
    // typed, printed yy/mm/dd
    // whether the year has two digits or four.
    void setHeadings(const QString &vemakName, const QString &khadamat, const QString &reportDate);

    // The colour the stock of a row prints in.
    static QColor stockColour(const QVariant &stock, const QVariant &reorderPoint, const QVariant &maximum);

private:
    void Detail_Format();
};

}  // namespace vemak::planning
