#pragma once
// The monthly send (caption "ارسال اسناد"): the receipts or issues of one warehouse and type
// in one month of the working year, for chosen transaction types and goods kinds, previewed
// as the current system's lines (sp_AsnadMasrafT) and handed whole to the importer that
// SabtSanad chooses, on the stored connection "Mali".
//
// The send goes through the same journal as the main transfer screen (TransferSend.h):
// recovery, check, claim, import, mark and link. So a month sent twice makes one accounting
// document, and documents sent by either screen are refused by the other. Every value reaches
// the builder bound; the lists take every row of their tables.

#include "accounting/TransferScreen.h"
#include "platform/datalib/Recordset.h"

#include <QVariantList>
#include <memory>

class QComboBox;
class QListWidget;
class QRadioButton;

namespace vemak::accounting {

class frmSanadMasrafII : public TransferScreen {
    Q_OBJECT
public:
    static const QString kCaption;
    static constexpr int kCompactHeight = 299;   // 4485 twips
    static constexpr int kExpandedHeight = 643;  // 9645 twips

    frmSanadMasrafII();
    ~frmSanadMasrafII() override;

    void Form_Load() override;
    void cmdTaeed_Click();
    void cmdInsertAsnadMali_Click();
    void cmdExcel_Click();
    // Refills the transaction list with receipts (Input 1) or issues (Input 0).
    void fillTransactions();

    bool previewed() const { return m_previewed; }
    const datalib::Recordset &result() const { return m_result; }
    // The thirteen arguments of the last preview.
    const QVariantList &lastArgs() const { return m_lastArgs; }
    QString sendDescription() const;

    QComboBox *cmbMah = nullptr;
    QRadioButton *OptResid = nullptr;
    QRadioButton *OptHavaleh = nullptr;
    QListWidget *lstTarakonesh = nullptr;

protected:
    void unloadMore() override;

private:
    void toSelecting();

    QStringList m_typeCodes;
    QStringList m_kindCodes;
    datalib::Recordset m_result;
    bool m_previewed = false;
    QString m_rowsDigest;  // of the rows the session kept for this preview
    QVariantList m_lastArgs;
};

}  // namespace vemak::accounting
