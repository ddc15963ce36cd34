#pragma once
// The document control report: the final receipts of one warehouse and type with their
// arrival notice's data, equal neighbours of the document and notice columns drawn once.
// The option group "مغايرت بر اساس:" says which date the range is on: the call's last
// argument is 1 for the date a document was made, 2 for the date it counts from once final,
// 0 while neither is chosen (the procedure reads 0 as 1). The reference document before it
// stays Null: the screen has no control for it.

#include "dataview/ReportFilterPanel.h"

class QRadioButton;

namespace vemak::reports {

class frmControlAsnad : public dataview::ReportFilterPanel {
    Q_OBJECT
public:
    frmControlAsnad();

    QRadioButton *optVaziat1 = nullptr;
    QRadioButton *optVaziat2 = nullptr;

protected:
    dataview::ReportCall reportCall(const QString &from, const QString &to) override;
};

}  // namespace vemak::reports
