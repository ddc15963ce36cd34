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

#include "accounting/TransferSender.h"
#include "dataview/CXViewer.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <QVariantList>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
}  // namespace vemak::datalib

namespace vemak::accounting {

class frmSanadMasrafII : public session::ScreenBase {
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
    const accimport::DocImporter *importer() const { return m_sender.importer(); }
    datalib::DateCtrl *documentDate() const { return m_documentDate.get(); }
    dataview::CXViewer *Viewer() const { return m_viewer.get(); }
    QString sendDescription() const;

    datalib::DataCombo *dcbVemak = nullptr;
    datalib::DataCombo *dcbNoeVemak = nullptr;
    datalib::DataCombo *dbcUsers = nullptr;
    QComboBox *cmbMah = nullptr;
    QRadioButton *OptResid = nullptr;
    QRadioButton *OptHavaleh = nullptr;
    QListWidget *lstTarakonesh = nullptr;
    QListWidget *lstNoeKala = nullptr;
    QLineEdit *txtDateSanad = nullptr;
    QLabel *lblSharh = nullptr;
    QProgressBar *Pbar = nullptr;
    QPushButton *cmdTaeed = nullptr;
    QPushButton *cmdInsertAsnadMali = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdClose = nullptr;
    QWidget *Pic_sp_ShowAsnadMasraf = nullptr;
    QWidget *Pic_sp_ShowKalaInTolid = nullptr;

protected:
    void unloadMore() override;

private:
    void toSelecting();

    std::unique_ptr<dataview::CXViewer> m_viewer;
    std::unique_ptr<dataview::CXViewer> m_secondViewer;
    std::unique_ptr<datalib::DateCtrl> m_documentDate;
    QStringList m_typeCodes;
    QStringList m_kindCodes;
    datalib::Recordset m_result;
    bool m_previewed = false;
    QVariantList m_lastArgs;
    TransferSender m_sender;
};

}  // namespace vemak::accounting
