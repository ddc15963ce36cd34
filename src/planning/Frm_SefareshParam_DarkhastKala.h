#pragma once
// The ordering-parameter report's filters (caption "گزارش پارامترهاي سفارش دهي درخواست /
// كالا"): a date, a required warehouse, a request type and the group and goods ranges. A run
// sends them to "dbo.SP_SefareshParam_DarkhastKala" (an unchosen filter as 0, the group range
// to-then-from) and prints the rows through one printout kept for the screen, shown not
// modally in its preview. A failing call shows the server's message and changes nothing.

#include "planning/Rpt_SefareshParam_DarkhastKala.h"
#include "session/ScreenBase.h"

#include <QPointer>

class QPushButton;

namespace vemak::core {
class ShamsiD;
}
namespace vemak::datalib {
class DataCombo;
}

namespace vemak::planning {

class Frm_SefareshParam_DarkhastKala : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;

    Frm_SefareshParam_DarkhastKala();
    ~Frm_SefareshParam_DarkhastKala() override;

    void Form_Load() override;
    void CmdOk_Click();

    // The printout of the runs; null before the first run that found rows.
    Rpt_SefareshParam_DarkhastKala *report() const { return m_report.data(); }

    core::ShamsiD *TxtFdate = nullptr;
    datalib::DataCombo *DcbVemak = nullptr;
    datalib::DataCombo *DcbDarkhast = nullptr;
    datalib::DataCombo *DcbFGKala = nullptr;
    datalib::DataCombo *DcbTGKala = nullptr;
    datalib::DataCombo *DcbFkala = nullptr;
    datalib::DataCombo *DcbTkala = nullptr;
    QPushButton *CmdOk = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    void unloadMore() override;

private:
    QPointer<Rpt_SefareshParam_DarkhastKala> m_report;
};

}  // namespace vemak::planning
