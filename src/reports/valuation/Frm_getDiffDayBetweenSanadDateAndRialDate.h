#pragma once
// Registration versus valuation dates of final purchase receipts: the rows of
// "sp_getDiffDayBetweenSanadDateAndRialDate" for a date range, a counterparty, a warehouse
// and a goods range in a read-only data view, and their export. Every counterparty and every
// warehouse is offered, without the per-user limit of the other report screens.
//
// The call is the kit's bound form of the screen's "Exec" text: the dates as their digits,
// each key and goods code read as a number (an empty choice is 0), the codes as texts, so a
// code typed with leading zeros reaches the server without them. Any failure of a run shows
// its text in a plain box and leaves the screen usable.

#include "dataview/ReportCall.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <memory>

class QPushButton;

namespace vemak::core {
class ShamsiD;
}
namespace vemak::datalib {
class DataCombo;
}

namespace vemak::reports {

class Frm_getDiffDayBetweenSanadDateAndRialDate : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kMissingDate;

    Frm_getDiffDayBetweenSanadDateAndRialDate();
    ~Frm_getDiffDayBetweenSanadDateAndRialDate() override;

    void Form_Load() override;
    void Cmd_Ok_Click();
    void cmdExcel_Click();

    dataview::CXDataView *dataView() const { return m_dv; }
    const dataview::ReportCall *lastCall() const { return m_lastCall.get(); }

    core::ShamsiD *txtFDate = nullptr;
    core::ShamsiD *txtTDate = nullptr;
    datalib::DataCombo *dcbVemak = nullptr;
    datalib::DataCombo *dcbTarafeSanad = nullptr;
    datalib::DataCombo *dcmbFKala = nullptr;
    datalib::DataCombo *dcmbTKala = nullptr;
    QPushButton *Cmd_Ok = nullptr;
    QPushButton *cmdExcel = nullptr;
    QWidget *PicG = nullptr;
    QWidget *PicN = nullptr;

protected:
    void unloadMore() override;

private:
    dataview::CXDataView *m_dv = nullptr;
    std::unique_ptr<dataview::ReportCall> m_lastCall;
    datalib::Recordset m_rows;
};

}  // namespace vemak::reports
