#pragma once
// The material use per product for contractors: for the chosen contractors (none chosen:
// all), the products returned into their kardexes of the from date's year up to the to date,
// with the raw materials consumed for them, per document or summed per contractor and
// product. The year goes to the procedure as its two-digit Shamsi year (4 for 1404), the to
// date in the stored form; both are bound, never spliced into the statement.

#include "session/ScreenBase.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace vemak::core {
class ShamsiD;
}
namespace vemak::dataview {
class KeyList;
}

namespace vemak::contractors {

class frmKardexPaimankaranMavad : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;
    // The least width, in twips, of the window in its normal state.
    static constexpr int kMinimumWidthTwips = 17010;

    frmKardexPaimankaranMavad();
    ~frmKardexPaimankaranMavad() override;

    void Form_Load() override;
    void CmdCalc_Click();
    void CmdSelect_Click(int index);
    void CmdExportToExcell_Click();

    dataview::CXDataView *DV() const { return m_view; }
    // The year sent by the last run (-1 before the first).
    int sentYear() const { return m_sentYear; }

    QGroupBox *FraInformation = nullptr;
    QRadioButton *OptPerDoc = nullptr;
    QRadioButton *OptTotal = nullptr;
    dataview::KeyList *LstVemak = nullptr;
    QPushButton *CmdSelect[2] = {};
    core::ShamsiD *fDate = nullptr;
    core::ShamsiD *TDate = nullptr;
    QPushButton *CmdCalc = nullptr;
    QPushButton *CmdExportToExcell = nullptr;
    QPushButton *CmdExit = nullptr;
    QWidget *PicReport = nullptr;
    QWidget *PicCommands = nullptr;
    QWidget *PicNavigation = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void BindContractorList();
    void MergeMaterialUseGrid();
    void FormatMaterialUseGrid();

    dataview::CXDataView *m_view = nullptr;
    bool m_totals = true;
    int m_sentYear = -1;
};

}  // namespace vemak::contractors
