#pragma once
// The daily profit and loss (caption "گزارش سود و زيان"): for a Shamsi date range, one row per
// product sold with its sales, returns, cost components and profit as "sp_RptSoodAndZiyan"
// gives them (mode 0), a grand total row below, red text on every row whose profit is below 0
// (the total row too), the export, and the summary printout (rptsodrozaneh) with its chart.
// The screen computes nothing but the grid's totals.

#include "dataview/CXViewer.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <memory>

class QLabel;
class QPushButton;

namespace vemak::core {
class ShamsiD;
}
namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::reports {

class Frm_RptSoodAndZiyan : public session::ScreenBase {
    Q_OBJECT
public:
    // The heading of each grid column in order, the fixed first column's blank first.
    static const QString kCaptions;
    // The columns with a grand total, in the order they are added.
    static const QStringList kTotalKeys;
    static constexpr quint32 kTotalColour = 65535;  // RGB(255, 255, 0)
    static constexpr quint32 kLossColour = 255;     // RGB(255, 0, 0)

    Frm_RptSoodAndZiyan();
    ~Frm_RptSoodAndZiyan() override;

    void Form_Load() override;

    void CmdOk_Click();
    void CmdSarJAm_Click();
    void cmdExcel_Click();
    void FormatDailyProfitGrid();
    // A cell's amount as the grid holds it, a total row's too.
    static double gridAmount(const datalib::FlexGrid &g, int row, int col);

    dataview::CXViewer *Viewer() const { return m_viewer.get(); }
    // The dates as last read from the boxes.
    const QString &fromDate() const { return m_from; }
    const QString &toDate() const { return m_to; }

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    core::ShamsiD *txtAzDAte = nullptr;
    core::ShamsiD *txtTaDate = nullptr;
    QPushButton *CmdOk = nullptr;
    QPushButton *CmdSarJAm = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *cmdExcel = nullptr;
    QWidget *PicGridSoosAndZiyan = nullptr;
    QWidget *Picnav = nullptr;

protected:
    void unloadMore() override;

private:
    void Viewer_GetGridProperties();
    void readDates();

    std::unique_ptr<dataview::CXViewer> m_viewer;
    datalib::Recordset m_rows;
    QString m_from;
    QString m_to;
};

}  // namespace vemak::reports
