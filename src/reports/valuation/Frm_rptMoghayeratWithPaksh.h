#pragma once
// Issue vouchers against the distribution companies' receipts: the server fills the session
// table #T_MoghayeratWithPaksh with the linked vouchers that differ from their receipts, or
// with the vouchers no receipt refers to ("Sp_rpt_MoghayeratWithPaksh2"); each kind has its
// own data view in its own panel, and a run refreshes only the chosen kind's view.
//
// Mended: SetPanel runs at load too, so the two panels no longer lie on each other before the
// first click; a missing date is said and nothing runs (an empty date broke the call).

#include "session/ScreenBase.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
}
namespace vemak::dataview {
class KeyList;
}

namespace vemak::reports {

class Frm_rptMoghayeratWithPaksh : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kMakeTable;
    static const QString kMissingDate;

    Frm_rptMoghayeratWithPaksh();
    ~Frm_rptMoghayeratWithPaksh() override;

    void Form_Load() override;
    void SetPanel();
    void Cmd_OK_Click();

    dataview::CXDataView *linkedView() const { return m_dv; }
    dataview::CXDataView *unlinkedView() const { return m_dvD; }
    datalib::DateCtrl *fromDate() const { return m_fromDate.get(); }
    datalib::DateCtrl *toDate() const { return m_toDate.get(); }
    // The last run's call written out as the screen composed it; the call itself is bound.
    const QString &lastStatement() const { return m_lastStatement; }

    QRadioButton *Opt_Atf = nullptr;
    QRadioButton *Opt_AtfNashode = nullptr;
    QWidget *Frame_D = nullptr;
    QWidget *Frame_ATF = nullptr;
    QPushButton *Cmd_OK = nullptr;
    datalib::DataCombo *dbcFKala = nullptr;
    datalib::DataCombo *dbcTKala = nullptr;
    QLineEdit *TxtFdate = nullptr;
    QLineEdit *TxtTdate = nullptr;
    dataview::KeyList *LstVemak = nullptr;
    dataview::KeyList *lstEDVemak = nullptr;

protected:
    void unloadMore() override;

private:
    void linkedLayout();
    void unlinkedLayout();

    dataview::CXDataView *m_dv = nullptr;
    dataview::CXDataView *m_dvD = nullptr;
    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QWidget *PicN = nullptr;
    QWidget *PicGD = nullptr;
    QWidget *PicDC = nullptr;
    QWidget *PicND = nullptr;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    std::unique_ptr<datalib::DateCtrl> m_toDate;
    QString m_lastStatement;
};

}  // namespace vemak::reports
