#pragma once
// The document control report: the final receipts of one warehouse and type with their
// arrival notice's data, equal neighbours of the document and notice columns drawn once.
// The option group "مغايرت بر اساس:" is shown and not read: the call sends Null and 0 last
// whatever is chosen.

#include "session/ReportFilterPanel.h"

class QRadioButton;

namespace vemak::reports {

class frmControlAsnad : public session::ReportFilterPanel {
    Q_OBJECT
public:
    frmControlAsnad();

    QRadioButton *optVaziat1 = nullptr;
    QRadioButton *optVaziat2 = nullptr;

protected:
    dataview::ReportCall reportCall(const QString &from, const QString &to) override;
};

}  // namespace vemak::reports
