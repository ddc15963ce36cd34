#pragma once
// The materials turnover period: for a range of dates the server fills the session table
// #T_DoreGardeshMavad per raw material ("_Sp_DoreGardeshMavad"), and a view-only data view
// reads it back, laid out again after every command of the view.
//
// Mended: the key column is declared decimal(18,3) like every key column (decimal(8,3)
// overflowed for a goods key of 100000 or more).

#include "session/ScreenBase.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DateCtrl;
class FlexGrid;
}

namespace vemak::reports {

class Frm_DoreGardeshmavad : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;
    // The drop-and-create batch of the session table, sent before every run.
    static const QString kMakeTable;

    Frm_DoreGardeshmavad();
    ~Frm_DoreGardeshmavad() override;

    void Form_Load() override;
    void cmdOk_Click();
    void cmdExcel_Click();

    dataview::CXDataView *dataView() const { return m_dv; }
    datalib::DateCtrl *fromDate() const { return m_fromDate.get(); }
    datalib::DateCtrl *toDate() const { return m_toDate.get(); }
    // The last run's call written out as the screen composed it; the call itself is bound.
    const QString &lastStatement() const { return m_lastStatement; }
    // Whether "LblMohasebe" was on screen while the last run's statements ran.
    bool computingShownDuringRun() const { return m_shownDuringRun; }

    QLineEdit *Txtfdate = nullptr;
    QLineEdit *TxtTdate = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdExcel = nullptr;
    QLabel *LblMohasebe = nullptr;
    QWidget *PicGR = nullptr;
    QWidget *PicCR = nullptr;
    QWidget *PicNR = nullptr;

protected:
    void unloadMore() override;

private:
    bool RunTurnoverComputation();
    void FormatTurnoverGrid();

    dataview::CXDataView *m_dv = nullptr;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    std::unique_ptr<datalib::DateCtrl> m_toDate;
    QString m_lastStatement;
    bool m_shownDuringRun = false;
};

}  // namespace vemak::reports
