#pragma once
// The special-items report: for a date range, a warehouse of the user (or every one) and a
// document family (receipts or issues), the document numbers of the series that no document
// holds, as the server lists them, with their count; the grid prints. It checks no right.
//
// The window opens as a strip of the filter and its buttons and grows to show the grid at
// each report, centred on the whole display.

#include "dataview/CXViewer.h"
#include "platform/datalib/Recordset.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "session/ScreenBase.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemak::datalib {
class DataCombo;
}  // namespace vemak::datalib

namespace vemak::monitoring {

class FrmSpeItems : public session::ScreenBase {
    Q_OBJECT
public:
    // The window's client area at opening and from the first report on, in twips.
    static constexpr int kWidthTwips = 10965;
    static constexpr int kShortHeightTwips = 2670;
    static constexpr int kFullHeightTwips = 7635;

    FrmSpeItems();

    void Form_Load() override;

    // The first day of a working year as the date box's value (yymmdd).
    static QString yearStart(int workingYear);

    void cmdReport_Click();
    void cmdPrint_Click();
    void CenterOnScreen();

    dataview::CXViewer *viewer() const { return m_viewer.get(); }
    datalib::DateCtrl *fromDate() const { return m_fromDate.get(); }
    datalib::DateCtrl *toDate() const { return m_toDate.get(); }

    QWidget *picFilter = nullptr;
    QGroupBox *Frame6 = nullptr;
    QRadioButton *optResid = nullptr;
    QRadioButton *optHavaleh = nullptr;
    QLabel *Label19 = nullptr;
    QLineEdit *txtFromDate = nullptr;
    QLabel *lblFromDate = nullptr;
    QLineEdit *txtToDate = nullptr;
    QLabel *lblToDate = nullptr;
    datalib::DataCombo *dcbVemakID = nullptr;
    QLabel *lblVemakID = nullptr;
    QPushButton *cmdReport = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *CmdNext = nullptr;
    QWidget *picGrid = nullptr;
    QLabel *lblRecCount = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void unloadMore() override;

private:
    std::unique_ptr<dataview::CXViewer> m_viewer;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    std::unique_ptr<datalib::DateCtrl> m_toDate;
    datalib::Recordset m_rows;
};

}  // namespace vemak::monitoring
