#pragma once
// The contractor's card on one A5 sheet: name, counterparty, number, telephones, the
// responsible person and the two addresses, with the page number above and the user, the
// date (yy/mm/dd) and the time below. The viewer of contractors feeds it one contractor.

#include "platform/reportman/Report.h"

namespace vemak::reportman {
class ToolbarTool;
}

namespace vemak::basedata {

class dsrPeymankarInfo : public reportman::Report {
    Q_OBJECT
public:
    explicit dsrPeymankarInfo(QObject *parent = nullptr);

    // Today's date as the footer prints it: yy/mm/dd of the six-digit stored form.
    static QString footerDate();

private:
    void ActiveReport_Initialize();
    void ActiveReport_ToolbarClick(reportman::ToolbarTool &tool);
    void PageHeader_Format();
    void PageFooter_Format();
};

}  // namespace vemak::basedata
