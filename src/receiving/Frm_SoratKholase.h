#pragma once
// The incoming-goods summary ("صورتخلاصه كالاي ورودي"): received goods of final documents in
// a date range, summed per goods kind with rate, amount, tax and net and a grand total, or, in
// the special-items mode, the rows of one goods group document by document.
//
// Each run drops and makes its session table, has "Sp_SoratKholase" fill it on the same
// session and shows it in the data view; a data-view command runs the report again with the
// key texts of the last run. The four lists take any number of entries (a list with nothing
// selected stands for all of it).

#include "session/ScreenBase.h"

class QCheckBox;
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

namespace vemak::receiving {

class Frm_SoratKholase : public session::ScreenBase {
    Q_OBJECT
public:
    Frm_SoratKholase();
    ~Frm_SoratKholase() override;

    void Form_Load() override;

    void Chk_Mavaredkhas_Click();
    void Cmd_Ok_Click();
    void cmdExcel_Click();

    dataview::CXDataView *DV() const { return m_view; }
    // The key texts of the last run: warehouses, transactions, warehouse types, goods kinds.
    const QStringList &keyTexts() const { return m_keyTexts; }

    core::ShamsiD *TxtFdate = nullptr;
    core::ShamsiD *TxtTdate = nullptr;
    dataview::KeyList *lstVemak = nullptr;
    dataview::KeyList *lstVemakType = nullptr;
    dataview::KeyList *lstTarakonesh = nullptr;
    dataview::KeyList *LstNoekala = nullptr;
    datalib::DataCombo *Dbc_GKala = nullptr;
    QCheckBox *Chk_Mavaredkhas = nullptr;
    QPushButton *Cmd_Ok = nullptr;
    QPushButton *cmdExcel = nullptr;
    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QWidget *PicN = nullptr;

protected:
    void unloadMore() override;

private:
    void runReport();
    void RunIncomingSummary();
    void RunSpecialItems();
    void FormatSummaryGrid();
    void AddSummaryTotals();
    void FormatSpecialItemsGrid();
    void formatCommon();

    dataview::CXDataView *m_view = nullptr;
    QStringList m_keyTexts{QString(), QString(), QString(), QString()};
};

}  // namespace vemak::receiving
