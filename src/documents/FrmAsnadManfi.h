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
// as typed).

#include "dataview/ReportViewerKit.h"
#include "session/ScreenBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::documents {

class FrmAsnadManfi : public session::ScreenBase, public dataview::ReportViewerKit {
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
    void dcmbFKala_LostFocus();

    dataview::CXViewer *VI_sp_AsnadManfi() const { return Viewer(); }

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

    int m_heightTwips = kCriteriaHeight;
    bool m_shownOnce = false;
};

}  // namespace vemak::documents
