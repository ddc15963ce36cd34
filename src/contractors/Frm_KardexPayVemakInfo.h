#pragma once
// The per-warehouse contractor kardex computation: for a warehouse, a date range, the
// warehouse types of the session's warehouse and the input transactions chosen, the server
// fills the session's #TOutput with what each receipt brought back and what the kardex
// consumed of it; the grid groups it by goods group, goods, date and document with
// subtotals per goods group and goods and a grand total.
//
// Each run makes #TOutput anew and reads it on the same session. The key texts change only
// at a confirmation; a data-view command runs again with those of the last one (empty before
// the first). The lists take any number of entries.

#include "session/ScreenBase.h"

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

namespace vemak::contractors {

class Frm_KardexPayVemakInfo : public session::ScreenBase {
    Q_OBJECT
public:
    Frm_KardexPayVemakInfo();
    ~Frm_KardexPayVemakInfo() override;

    void Form_Load() override;
    void Cmd_Ok_Click();
    void cmdExcel_Click();
    void RunVemakKardexComputation();

    dataview::CXDataView *DV() const { return m_view; }
    // The warehouse-type text and the transaction text of the last confirmation.
    const QString &vemakTypeText() const { return m_vemakTypeText; }
    const QString &tarakoneshText() const { return m_tarakoneshText; }

    datalib::DataCombo *Dbc_Vemak = nullptr;
    dataview::KeyList *lstVemakType = nullptr;
    dataview::KeyList *lstTarakonesh = nullptr;
    core::ShamsiD *TxtFdate = nullptr;
    core::ShamsiD *TxtTdate = nullptr;
    QPushButton *Cmd_Ok = nullptr;
    QPushButton *cmdExcel = nullptr;
    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QWidget *PicN = nullptr;

protected:
    void unloadMore() override;

private:
    void FormatVemakKardexGrid();

    dataview::CXDataView *m_view = nullptr;
    QString m_vemakTypeText;
    QString m_tarakoneshText;
};

}  // namespace vemak::contractors
