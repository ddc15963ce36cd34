#pragma once
// The multi-warehouse transfer report (caption "انتقال بين وماکها"): transfers from the
// chosen sending warehouses to the chosen receiving ones, of the chosen warehouse types, in
// a date and goods range, as "sp_EnteghalVemak" gives them; printed as a summary
// (Rpt_Enteghal, with or without correction documents) or a detail (Rpt_EnteghalTafzili),
// or saved as tab-separated text. The lists pass their keys in the "," form, every key when
// none is chosen, and have no capacity; a list without rows passes the empty text.
//
// The proposed range starts on the first day of the current year in the stored form (the
// older "first two characters of today + 0101" named no day from 1400 on).

#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"
#include "stocktaking/EnteghalReports.h"

#include <memory>

class QPushButton;
class QRadioButton;

namespace vemak::core {
class ShamsiD;
}
namespace vemak::datalib {
class DataCombo;
}
namespace vemak::dataview {
class CXViewer;
class KeyList;
}  // namespace vemak::dataview

namespace vemak::stocktaking {

class Frm_RepEnteghal : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;

    Frm_RepEnteghal();
    ~Frm_RepEnteghal() override;

    void Form_Load() override;
    void CmdShowRep_Click();
    void cmdExcel_Click();

    // The report kind and the document-selection code the options give.
    int reportKind() const;
    int selectionCode() const;

    dataview::CXViewer *Viewer() const { return m_viewer.get(); }
    // The designer the last print showed; null before the first.
    EnteghalReport *shownReport() const { return m_shown; }

    dataview::KeyList *lstVemakF = nullptr;
    dataview::KeyList *lstVemakG = nullptr;
    dataview::KeyList *LstNoeVemak = nullptr;
    datalib::DataCombo *dbcFKala = nullptr;
    datalib::DataCombo *dbcTKala = nullptr;
    core::ShamsiD *txtAz = nullptr;
    core::ShamsiD *txtTa = nullptr;
    QRadioButton *OptSarJam = nullptr;
    QRadioButton *OptTafzili = nullptr;
    QRadioButton *OptYes = nullptr;
    QRadioButton *OptNo = nullptr;
    QPushButton *CmdShowRep = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *CmdExit = nullptr;
    QWidget *picGridRpt = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void unloadMore() override;

private:
    // The procedure's rows for the options as they stand; false when it failed (shown).
    bool fetch(datalib::Recordset &rows);

    std::unique_ptr<dataview::CXViewer> m_viewer;
    Rpt_Enteghal m_summary;
    Rpt_EnteghalTafzili m_detail;
    EnteghalReport *m_shown = nullptr;
    datalib::Recordset m_gridRows;
};

}  // namespace vemak::stocktaking
