#pragma once
// The contractor kardex ("كاردكس پيمانكاران"): contractors → their yearly kardexes → the
// items of the kardex → the item's rows (with a detail pane) → the materials consumed for a
// row. Rows come in three ways: imported from final documents by the server, typed in the
// grid, or added as items without movement through the panel. An imported row is the
// document's: only its state may change, and deleting it needs the right
// "CmdDeletePayRadifKardex"; with the preference DeleteKardex on, typed rows cannot be
// deleted and every deleted imported row is remembered so that no import brings it back.
//
// The import buttons are offered only to users with every right on their names. Under the
// rows stand the item's four sums and what the contractor still holds of the item (or of its
// group); the consumed materials of a returned product are figured by the server, and the
// kardex of the contractor or of one item prints through the kardex report family.

#include "contractors/KardexScreenProfile.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
struct StoreHookCall;
}

namespace vemak::contractors {

class Frm_PayKardexNew : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kConfirm;
    static const QString kConfirmTitle;
    static const QString kNotNumbers;
    static const QString kNoReport;

    Frm_PayKardexNew();
    explicit Frm_PayKardexNew(const KardexScreenProfile &profile);
    const KardexScreenProfile &profile() const { return m_profile; }
    ~Frm_PayKardexNew() override;

    void Form_Load() override;

    dataview::CXDataView *Dv_Tarafesanad() const { return m_contractors; }
    dataview::CXDataView *Dv_Paykardex() const { return m_headers; }
    dataview::CXDataView *DV_kala() const { return m_items; }
    dataview::CXDataView *Dv_PayRadife() const { return m_rows; }
    dataview::CXDataView *Dv_PayMavad() const { return m_materials; }
    bool removalMemory() const { return m_removalMemory; }
    // The window of the removed rows the last click opened.
    QWidget *delItemsWindow() const { return m_delItems; }

    void Cmd_Pay_DarjSanadToPayradifekardex_Click();
    void Cmd_darjAll_Click();
    void CmdDispalyWithOutGardash_Click();
    void CmdOk_Click();
    void CmdCancel_Click();
    void Cmd_Factor_Click();
    void CmdShowDelItems_Click();
    void Cmd_PayMavadmasrafi_Click();
    void Cmd_RptPayKardex_Click();
    void Cmd_RptPayKardex_Kala_Click();

    // The item's four sums and the contractor's balance behind their labels.
    void ShowKardexTotals();
    // What the contractor holds of the item (of its group with ChkGKala): issued less
    // returned less the savings, over the kardex lines, in four-place fixed point.
    Decimal ComputeContractorBalance();
    void ShowKardexReport(const datalib::Recordset &rows);
    void ShowKardexReportWithoutExtension(const datalib::Recordset &rows);

    QWidget *PicG_Tarafesanad = nullptr;
    QWidget *PicG_paykardex = nullptr;
    QWidget *PicC_paykardex = nullptr;
    QWidget *PicN_paykardex = nullptr;
    QWidget *PicGKala = nullptr;
    QWidget *PicG_PayRadife = nullptr;
    QWidget *PicD_PayRadife = nullptr;
    QWidget *PicC_PayRadife = nullptr;
    QWidget *PicN_PayRadife = nullptr;
    QWidget *PicG_PayMavad = nullptr;
    QWidget *PicC_PayMavad = nullptr;
    QWidget *PicN_PayMavad = nullptr;

    QPushButton *Cmd_Pay_DarjSanadToPayradifekardex = nullptr;
    QPushButton *Cmd_darjAll = nullptr;
    QPushButton *CmdDispalyWithOutGardash = nullptr;
    QPushButton *Cmd_PayMavadmasrafi = nullptr;
    QPushButton *Cmd_Factor = nullptr;
    QPushButton *CmdShowDelItems = nullptr;
    QPushButton *Cmd_RptPayKardex = nullptr;
    QPushButton *Cmd_RptPayKardex_Kala = nullptr;
    QCheckBox *ChkGKala = nullptr;

    QGroupBox *Fra_withoutGardesh = nullptr;
    datalib::DataCombo *DcbKala = nullptr;
    datalib::DataCombo *DcbTarakonesh = nullptr;
    QLineEdit *TxtMegdar = nullptr;
    QLineEdit *TxtRial = nullptr;
    QPushButton *CmdOk = nullptr;
    QPushButton *CmdCancel = nullptr;

    QLabel *lblmeghdareVaredeh = nullptr;
    QLabel *lblmeghdareSadereh = nullptr;
    QLabel *lblRialVaredeh = nullptr;
    QLabel *lblRialSadereh = nullptr;
    QLabel *Lblmjd = nullptr;

protected:
    void unloadMore() override;
    void unloadLast() override;

private:
    void BuildContractorView();
    void BuildKardexHeaderView();
    void BuildKardexRowViews();
    void BuildKardexRowsUnderHeader();
    void BuildConsumedMaterialView();
    dataview::CXDataView &newTableView(const QString &table, QWidget *grid, QWidget *details, QWidget *commands,
                                       QWidget *navigation, int options);
    dataview::CXDataView &newRowsView();
    void connectRowsView(dataview::CXDataView &rows);
    static QString joinGoodsAndUnit(dataview::CXDataView &dv, const QString &table);
    void ApplyImportRights();
    void BindWithoutMovementCombos();
    void LockRowFields(bool locked);

    void headerShown(bool fetched);
    void itemShown(const datalib::FieldValues &item, bool fetched);
    void rowShown(const datalib::FieldValues &row, bool fetched);
    void rowCommand(int command, bool &cancel);
    void rowCommandDone(int command);
    // Inside a row's store: the kardex's user stamp, and a removed document row remembered.
    void rowStored(const datalib::StoreHookCall &call);
    bool confirmed() const;
    // Runs an import and shows the rows again; a refusal of the server is shown.
    void runImport(const QString &procedure, const QList<QVariant> &args);
    // The current header's key; nullopt without a stored header.
    std::optional<Decimal> currentKardex() const;
    // The item's kardex key as the kardex procedures take it: -1 without one.
    QVariant itemKardexKey() const;
    // The kardex lines of the current kardex, of the current item (or its group) with `item`.
    datalib::Recordset kardexLines(bool item);
    void printKardex(bool item);

    const KardexScreenProfile &m_profile;
    dataview::CXDataView *m_contractors = nullptr;
    dataview::CXDataView *m_headers = nullptr;
    dataview::CXDataView *m_items = nullptr;
    dataview::CXDataView *m_rows = nullptr;
    dataview::CXDataView *m_materials = nullptr;
    QPointer<QWidget> m_delItems;
    bool m_combosBound = false;

    // The three values of the delete rules: the preference read at load, the flag of a
    // store done within the current row command, and the document row being deleted.
    bool m_removalMemory = false;
    // The header's user, set when a row is entered or edited, is stored with the row.
    bool m_headerUserPending = false;
    // The rows of a newly shown item arrive after its event: their totals follow them.
    bool m_totalsPending = false;
};

}  // namespace vemak::contractors
