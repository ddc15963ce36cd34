#pragma once
// The contractor kardex report screens: the kardex (FrmKardexPay, in quantities or with
// rials by `aPayKardex`, one window per kind) and the savings and surplus report (FrmMPPay).
// Both share one filter block (KardexFilterScreen): the contractors ticked in a picker,
// item and item group ranges, a date range and the documents that count (temporary, or
// temporary and final). Their runs call "GetPaymankaInfo" (or its rial form) with the
// fourteen arguments in their places, typed and bound, and show the summary report of the
// kardex report family, whose links drill down to narrower reports.

#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <memory>

class QGroupBox;
class QLayout;
class QLineEdit;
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
}

namespace vemak::contractors {

// The arguments of one run, in the procedure's positions.
struct KardexRunCall {
    QString procedure;
    QList<QVariant> arguments;
};

class KardexFilterScreen : public session::ScreenBase {
    Q_OBJECT
public:
    ~KardexFilterScreen() override;

    void Form_Load() override;
    // The picker's state options: 0 both, 1 active, 2 inactive (reloads, clearing ticks).
    void OPtActiveDeactive_Click(int index);
    // 0 ticks every listed contractor, 1 clears every tick; other indexes do nothing.
    void CheckAllContractors(int index);

    // The ticked contractors' keys joined by ","; empty when none is ticked.
    QString contractorListA() const;
    // The ticked keys, else every listed key, each followed by ",", then "-1".
    QString contractorListB() const;
    // 1 for temporary documents, 4 for temporary and final ones.
    int documentState() const;

    dataview::CXDataView *contractorPicker() const { return m_picker; }

    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QPushButton *CmdSelect[2] = {};
    QRadioButton *OPtActiveDeactive[3] = {};
    QRadioButton *OptStatus[2] = {};
    datalib::DataCombo *DcbFkala = nullptr;
    datalib::DataCombo *DcbTkala = nullptr;
    datalib::DataCombo *DcbFGKala = nullptr;
    datalib::DataCombo *DcbTGKala = nullptr;
    core::ShamsiD *TxtFdate = nullptr;
    core::ShamsiD *TxtTdate = nullptr;
    QPushButton *CmdOk = nullptr;

protected:
    KardexFilterScreen(const char *objectName, const QString &caption);
    // The keys of a picker's key column: the ticked rows', or every listed row's.
    static QStringList pickerKeys(const dataview::CXDataView *picker, const QString &keyColumn, bool tickedOnly);
    // The ticked keys, else every listed key, each followed by ",", then "-1".
    static QString keysOrEvery(const dataview::CXDataView *picker, const QString &keyColumn);
    // Sets (index 0) or clears (index 1) the check cell of every data row of a picker.
    static void setTicks(dataview::CXDataView *picker, int index);
    // The filters over the `between` row (may be null), then OK, the export and the close
    // buttons, then the hidden box of the export grid; the close button closes the window.
    void layOutWithExport(QLayout *between, QPushButton *excel, QPushButton *close, QWidget *exportBox);
    // The viewer on a hidden box that holds a run's rows for the spreadsheet export.
    void makeExportViewer(QWidget *box);
    void releaseExportViewer();
    dataview::CXViewer *exportViewer() const { return m_exportViewer.get(); }
    // Runs the call into the export viewer and writes its grid, or says there is nothing.
    void exportRun(const KardexRunCall &call);
    // The fourteen arguments with the filters as they stand, the contractor list and mode given.
    QList<QVariant> filterArguments(const QString &contractors, qint32 mode) const;
    // Runs a call under the hourglass; false when it failed (its message shown, the filters kept).
    bool fetch(const KardexRunCall &call, datalib::Recordset &rows);
    void unloadMore() override;
    // The block's frames, for the screens to lay out with their own controls.
    QGroupBox *m_filters = nullptr;

private:
    void BuildContractorPicker();
    void BindItemRangeCombos();

    dataview::CXDataView *m_picker = nullptr;
    std::unique_ptr<dataview::CXViewer> m_exportViewer;
    datalib::Recordset m_exportRows;
};

class FrmKardexPay : public KardexFilterScreen {
    Q_OBJECT
    Q_PROPERTY(qint32 aPayKardex MEMBER aPayKardex)
public:
    FrmKardexPay();
    ~FrmKardexPay() override;

    void Form_Load() override;
    // The call of the report and of the export: quantity or rial procedure by aPayKardex.
    KardexRunCall reportCall() const;
    void CmdOk_Click();
    void cmdExcel_Click();

    dataview::CXViewer *Viewer() const { return exportViewer(); }

    qint32 aPayKardex = 0;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdClose = nullptr;
    QWidget *picGridRpt = nullptr;

protected:
    void unloadMore() override;
};

class FrmMPPay : public KardexFilterScreen {
    Q_OBJECT
public:
    static const QString kCaption;

    FrmMPPay();
    ~FrmMPPay() override;

    // Mode 4 for the summary, 5 for the detailed report.
    KardexRunCall reportCall() const;
    void CmdOk_Click();

    QRadioButton *OPtRptType[2] = {};
    QPushButton *Command1 = nullptr;
};

// The summary and detailed report (mode 1: balance per contractor and item; mode 2: per item
// group by contractor transaction type and counterparty), with a picker of the contractor
// transaction types, a receiving warehouse and the typed document and reference numbers.
// The typed numbers are handed to the procedure as bound texts, never spliced into SQL.
class FrmSarjamTafziliPay : public KardexFilterScreen {
    Q_OBJECT
public:
    FrmSarjamTafziliPay();
    ~FrmSarjamTafziliPay() override;

    void Form_Load() override;
    // The ticked types (else every listed one), each followed by ",", then "-1".
    QString transactionTypeList() const;
    // Mode 1 for "سر جمع طرف حسابها", 2 for "به تفكيك تراكنش و طرف حسابها".
    qint32 reportMode() const;
    KardexRunCall reportCall() const;
    void CmdOk_Click();
    void cmdExcel_Click();
    // Index 0 and 1 tick and clear the contractors, 2 and 3 the transaction types.
    void CmdSelect_Click(int index);
    void ShowSummaryWithTransactions(const datalib::Recordset &rows, qint16 state);

    dataview::CXDataView *transactionTypePicker() const { return m_types; }
    dataview::CXViewer *Viewer() const { return exportViewer(); }

    QWidget *PicG1 = nullptr;
    QWidget *PicC1 = nullptr;
    QPushButton *CmdSelectTypes[2] = {};
    QRadioButton *OPtSarjam = nullptr;
    QRadioButton *OPtTafkikTarakonesh = nullptr;
    datalib::DataCombo *Dcbvemak = nullptr;
    QLineEdit *TxtShomarehSanad = nullptr;
    QLineEdit *TxtShomarehErja = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdClose = nullptr;
    QWidget *PicRpt = nullptr;

protected:
    void unloadMore() override;

private:
    void BuildTransactionTypePicker();

    dataview::CXDataView *m_types = nullptr;
    // The document state of the last run, kept between runs.
    int m_state = 0;
};

}  // namespace vemak::contractors
