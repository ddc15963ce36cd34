#pragma once
// The two-period price comparison: average rates of the goods received through the marked
// receipt transactions in a range of receipt dates against the period of the same length
// before it, with the saving or increase ("_sp_GetGheymat"), in a view-only data view with
// three or no decimals, the column chooser and the export.
//
// The decimal choice takes effect at the next run: the grid keeps the formats of the run that
// filled it. The user's column choice is applied again after every run (the screen used to
// store it and never read it back, so each run showed every column again).

#include "dataview/ReportCall.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemak::datalib {
class DateCtrl;
}
namespace vemak::dataview {
class KeyList;
}

namespace vemak::reports {

class frmGetGheymat : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;
    // The receipts compared when no transaction is marked, as the procedure takes them.
    static const QString kDefaultTransactions;

    frmGetGheymat();
    ~frmGetGheymat() override;

    void Form_Load() override;
    void cmdOk_Click();
    void cmdExcel_Click();
    void cmdShowHideCols_Click();

    // The transactions text of the marks as they stand.
    QString transactionsText() const;

    dataview::CXDataView *dataView() const { return m_dv; }
    datalib::DateCtrl *fromDate() const { return m_fromDate.get(); }
    datalib::DateCtrl *toDate() const { return m_toDate.get(); }
    const dataview::ReportCall *lastCall() const { return m_lastCall.get(); }

    QLineEdit *txtFDate1 = nullptr;
    QLineEdit *txtTDate1 = nullptr;
    dataview::KeyList *lstVemak = nullptr;
    QRadioButton *optWDigit = nullptr;
    QRadioButton *optWODigit = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdShowHideCols = nullptr;
    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QWidget *PicN = nullptr;

protected:
    void unloadMore() override;

private:
    void DV_GetGridProperties();

    dataview::CXDataView *m_dv = nullptr;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    std::unique_ptr<datalib::DateCtrl> m_toDate;
    std::unique_ptr<dataview::ReportCall> m_lastCall;
    datalib::Recordset m_rows;
    // The decimal choice of the run that filled the grid.
    bool m_runWithDigits = false;
};

}  // namespace vemak::reports
