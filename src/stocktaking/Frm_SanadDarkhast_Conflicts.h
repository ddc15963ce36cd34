#pragma once
// Distribution requests against the production warehouse's issue vouchers (caption
// "مغايرت درخواست پخش با حواله توليدي"): for a date range, the chosen warehouses and types
// and a goods range, the lines where a request's approved quantity and what its final
// vouchers took out differ, as "SP_Sanad_Darkhast_Conflicts" gives them, laid out with the
// warehouse and type merged, the first two columns frozen, and exported through the export
// dialog.
//
// - The procedure runs through the report view with every value bound (the dates as typed,
//   the key lists in the " , " form, the goods keys).
// - Goods range: the first goods alone is copied into the last on leaving it; a missing
//   first end is the open "0.000", a missing last end the open "999999.999".
// - The lists have no capacity; a list with nothing selected stands for all of it.
// - The goods are listed as code "_" name with the code converted to text, so the list also
//   reads where the code column is a number.

#include "session/ScreenBase.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace vemak::core {
class ShamsiD;
}
namespace vemak::datalib {
class DataCombo;
}
namespace vemak::dataview {
class KeyList;
}

namespace vemak::stocktaking {

class Frm_SanadDarkhast_Conflicts : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;

    Frm_SanadDarkhast_Conflicts();
    ~Frm_SanadDarkhast_Conflicts() override;

    void Form_Load() override;

    void CmdSelect_Click(int Index);
    void CmdSelectNoeVemak_Click(int Index);
    void DcFkala_LostFocus();
    void CmdCalc_Click();
    void CmdExportToExcell_Click();

    dataview::CXDataView *DV_Report() const { return m_report; }

    QGroupBox *FraInformation = nullptr;
    core::ShamsiD *FDate = nullptr;
    core::ShamsiD *TDate = nullptr;
    dataview::KeyList *LstVemak = nullptr;
    dataview::KeyList *LstNoeVemak = nullptr;
    datalib::DataCombo *DcFkala = nullptr;
    datalib::DataCombo *DcTkala = nullptr;
    QPushButton *CmdCalc = nullptr;
    QPushButton *CmdExportToExcell = nullptr;
    QPushButton *CmdExit = nullptr;
    QWidget *PicReport = nullptr;
    QWidget *PicNavigation = nullptr;

protected:
    void unloadMore() override;

private:
    void FillVemakList();
    void FillVemakTypeList();
    void FormatConflictsGrid();
    void SetConflictsColumnTitles();

    dataview::CXDataView *m_report = nullptr;
};

}  // namespace vemak::stocktaking
