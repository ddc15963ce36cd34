#pragma once
// The cost-type choice (caption "انتخاب نوع هزينه"): a level-3 detail account of the
// comprehensive finance system that the comprehensive previews of types 109 and 9 put on
// every line. FundID stays 0 unless the list's key is set and the typed text is an entry.

#include "platform/base/Decimal.h"
#include "platform/datalib/ui/ScreenDialog.h"

class QPushButton;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::accounting {

class frmFundDlg : public datalib::ScreenDialog {
    Q_OBJECT
public:
    explicit frmFundDlg(QWidget *parent = nullptr);
    ~frmFundDlg() override;

    Decimal FundID() const { return m_fundId; }
    void setFundID(const Decimal &id) { m_fundId = id; }
    void cmdOk_Click();

    datalib::DataCombo *cmbFundUser = nullptr;
    QPushButton *cmdOk = nullptr;

private:
    Decimal m_fundId;
};

}  // namespace vemak::accounting
