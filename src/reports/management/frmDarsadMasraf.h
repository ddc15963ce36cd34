#pragma once
// The consumption percentage in quantity and rial of the chosen warehouses, types, goods
// and dates, counted over the marked receipt and issue transactions, each with a day window
// before the to date left out. Leaving the to date moves the from date to the first day of
// the to date's year, over whatever from date was typed before.

#include "dataview/ReportFilterPanel.h"

namespace vemak::reports {

class frmDarsadMasraf : public dataview::ReportFilterPanel {
    Q_OBJECT
public:
    frmDarsadMasraf();

    dataview::KeyList *lstTarakonesh1 = nullptr;
    dataview::KeyList *LstHavale = nullptr;
    QLineEdit *txtBeforDayMasraf = nullptr;
    QLineEdit *txtBeforDay = nullptr;

    // A day window as sent: the number at the front of the text (sign and point included),
    // Null when it is 0.
    static dataview::ReportArg dayWindow(const QString &text);

protected:
    void loadOwnFilters(datalib::Connection &connection) override;
    dataview::ReportCall reportCall(const QString &from, const QString &to) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace vemak::reports
