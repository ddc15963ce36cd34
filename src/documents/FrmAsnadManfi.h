#pragma once
// The negative-kardex control ("كنترل كاردكس"): for a warehouse, a warehouse type, a range of
// goods codes and a range of dates, the rows after which a goods item's stock is below zero,
// as "sp_AsnadManfi" gives them, in a read-only grid the user prints and exports.
//
// The window has two heights: the criteria alone (after each Confirm, until rows come back)
// and the criteria with the grid (after a run that returned rows). The grid keeps the last
// rows shown until a later run returns rows.
//
// Mends: a date that is not a date is refused before anything runs (the server would get it
// as typed); print needs one result row (the older test of more than two grid lines counted
// heading lines the viewer's grid does not have, and never printed a result of one row).

#include "dataview/CXViewer.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
}  // namespace vemak::datalib

namespace vemak::documents {

class FrmAsnadManfi : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;
    // The two heights in twips: the criteria alone, and with the grid.
    static constexpr int kCriteriaHeight = 2775;
    static constexpr int kResultHeight = 7635;

    FrmAsnadManfi();
    ~FrmAsnadManfi() override;

    // The least height in pixels of the caption, the criteria and the buttons above the grid:
    // the short window is never shorter, whatever height the design gives for a smaller font.
    int criteriaHeight() const;

    void Form_Load() override;
    void cmdTaeed_Click();
    void cmdPrint_Click();
    void CmdExcel_Click();
    void dcmbFKala_LostFocus();

    dataview::CXViewer *VI_sp_AsnadManfi() const { return m_viewer.get(); }
    datalib::DateCtrl *fromDate() const { return m_fromDate.get(); }
    datalib::DateCtrl *toDate() const { return m_toDate.get(); }

    QLabel *Label1 = nullptr;
    QWidget *picGrid = nullptr;
    datalib::DataCombo *dcbVemakID = nullptr;
    datalib::DataCombo *dcbNoeVemakID = nullptr;
    datalib::DataCombo *dcmbFKala = nullptr;
    datalib::DataCombo *dcmbTKala = nullptr;
    QLineEdit *txtFromDate = nullptr;
    QLineEdit *txtToDate = nullptr;
    QWidget *Picture2 = nullptr;
    QPushButton *cmdTaeed = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *CmdExcel = nullptr;
    QWidget *picGridDi = nullptr;
    QPushButton *cmdNext = nullptr;

protected:
    void unloadLast() override;
    // Fits the height once more when first shown, as the controls' sizes are then final.
    void showEvent(QShowEvent *event) override;

private:
    void setHeightInTwips(int twips);

    std::unique_ptr<dataview::CXViewer> m_viewer;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    std::unique_ptr<datalib::DateCtrl> m_toDate;
    datalib::Recordset m_rows;
    int m_heightTwips = kCriteriaHeight;
    bool m_shownOnce = false;
};

}  // namespace vemak::documents
