#pragma once
// The accounting transfer (caption "ارسال سند"): the valued documents of one type, period,
// warehouse, warehouse type and goods kinds previewed as accounting lines of the current or
// the comprehensive finance system (docs/accounting-lines.md), or, in the check mode, the
// documents still without money values. The preview state is kept for the send.
//
// Safe forms: every value reaches the builders bound; document numbers are whole numbers;
// the invoice list grows with what the invoice look-up returns; the company number is held
// in 32 bits; after a check-mode preview the send stays disabled, as it would work on rows
// that are no accounting lines.
//
// The send goes through the journal of TransferSend.h, so it is all or nothing and never
// sends a document twice. Beside that: the description names the choice as it was
// previewed, not as the combos stand at the send; without a SabtSanad row, or with a preview
// of its closing row alone, nothing is sent and a message says why; any failure (a missing
// connection definition, a failing statement) is a message naming it, with the screen
// usable; no password reaches the importer.

#include "accounting/TransferPreview.h"
#include "accounting/TransferScreen.h"
#include "dataview/NumberListCells.h"

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace vemak::accounting {

class frmSanadMasraf : public TransferScreen, public dataview::NumberLists {
    Q_OBJECT
public:
    static const QString kCaption;
    static constexpr int kEmptyHeight = 312;  // 4680 twips

    frmSanadMasraf();
    ~frmSanadMasraf() override;

    void Form_Load() override;
    void cmdTaeed_Click();
    void CmdInsertFactorNo_Click();
    void Command1_Click();
    void Command2_Click();
    void cmdExcel_Click();
    void dcbTarakonesh_Change();
    // The send ("ثبت اسناد در مالي"): all or nothing through the send journal.
    void cmdInsertAsnadMali_Click();
    // The payment-order step ("مرحله دستور پرداخت") after a comprehensive send that made a document.
    void CmdKhazaneh_Click();

    const TransferPreviewState &preview() const { return m_state; }
    datalib::DateCtrl *fromDate() const { return m_fromDate.get(); }
    datalib::DateCtrl *toDate() const { return m_toDate.get(); }
    // The last call a preview made (procedure and arguments), for what the screen sent.
    const TransferCall &lastCall() const { return m_lastCall; }
    // The cost-type choice; the dialog by default, replaceable by a test.
    std::function<Decimal()> chooseCostType;

    // The send's state beside the importer: the accounting document of the last comprehensive
    // send that made one and the order number kept with it.
    qint32 lastSentDocNo() const { return m_lastSentDocNo; }
    qint32 keptOrderNo() const { return m_keptOrderNo; }
    // The description the next send writes (the choice's texts as previewed).
    QString sendDescription() const;

    datalib::DataCombo *dcbTarakonesh = nullptr;
    datalib::DataCombo *dcbEDVemak = nullptr;
    datalib::DataCombo *dcbEDNoeVemak = nullptr;
    datalib::DataCombo *DcbTarafesanad = nullptr;
    QLineEdit *txtFDate = nullptr;
    QLineEdit *txtTDate = nullptr;
    QLineEdit *TxtOrderNO = nullptr;
    QGroupBox *frm105 = nullptr;
    QGroupBox *frmtarafesanad = nullptr;
    QRadioButton *OptMasterData = nullptr;
    QRadioButton *OptCAcc = nullptr;
    QCheckBox *ChKNoFactor = nullptr;
    QCheckBox *chkSum = nullptr;
    QPushButton *CmdInsertFactorNo = nullptr;
    QPushButton *CmdKhazaneh = nullptr;

protected:
    void unloadMore() override;

private:
    // A design height in pixels, raised to what the shown controls need.
    int heightFor(int designHeight) const;
    int previewLeast(const datalib::FlexGrid &grid);
    TransferChoiceTexts currentChoice() const;
    static QStringList entries(const datalib::FlexGrid &grid);
    void showRows(datalib::Recordset rows, bool check);
    // The preview gone from the session: no rows shown, the send closed until a new preview.
    void clearPreview();
    void setSendEnabled(bool on);
    TransferDescriptionTexts describedChoice() const;

    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    std::unique_ptr<datalib::DateCtrl> m_toDate;
    QStringList m_kindCodes;
    TransferPreviewState m_state;
    TransferCall m_lastCall;
    TransferDescriptionTexts m_described;
    qint32 m_lastSentDocNo = 0;
    qint32 m_keptOrderNo = 0;
};

}  // namespace vemak::accounting
