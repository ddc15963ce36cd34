#pragma once
// The rate-type report: per goods item the highest, lowest and average receipt rate of the
// chosen warehouses, types and transactions, with two drill-downs into the rial document
// view of the current row's goods at its highest or lowest rate. The drill-downs take the
// filters as they stand at the click and the goods and rate of the row shown, so a result
// older than the filters opens that row under the new filters.

#include "dataview/ReportFilterPanel.h"

class QPushButton;

namespace vemak::reports {

class frmTypeOfNerkh : public dataview::ReportFilterPanel {
    Q_OBJECT
public:
    frmTypeOfNerkh();

    dataview::KeyList *lstTarakonesh1 = nullptr;
    QPushButton *cmdResid = nullptr;
    QPushButton *Command1 = nullptr;

    // The highest-rate (column 4) or lowest-rate (column 5) documents of the current row; the
    // window opened, or nullptr when nothing opens.
    QWidget *openDocuments(QPushButton *button, int rateColumn);

protected:
    void loadOwnFilters(datalib::Connection &connection) override;
    dataview::ReportCall reportCall(const QString &from, const QString &to) override;
};

}  // namespace vemak::reports
