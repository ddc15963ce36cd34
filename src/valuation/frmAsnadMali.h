#pragma once
// The rial document screen: one window per family (1 receipts, 101 issues) listing the final
// documents of the current warehouse that were handed to finance (DV_aSanad, view only), each
// with its finance part (DV_aSanadeMali) and its rows (DV_aRadifeSanad, view only), and under
// each row its money rows (DV_aRialeSanad), which the user adds, changes and deletes.
//
// What holds for the life of a window:
//  - NoeTarakoneshID is the family the main window handed over; TarakoneshID starts equal to
//    it, and every write of it lays the window out again (SetTarakoneshLayout), as does every
//    document shown and every formatting of the rows grid.
//  - The list holds the documents dated from the list's first date up to, not including, the
//    first day of the next working year; the first date is the one stored for the family (the
//    document screen of the family shares it), an empty one listing from the earliest. Every
//    value of the condition is bound.
//  - The money rows and finance parts follow the rights on the window's menu item; nothing is
//    changed, added or deleted for a document dated before the active period's start, read
//    anew at every command.
//  - A money row saved after New takes its document's key; the flag that says so survives a
//    refused command.

#include "documents/DocumentParts.h"

#include <QString>
#include <QVariant>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
}  // namespace vemak::datalib

namespace vemak::valuation {

class frmAsnadMali : public documents::TypedDocumentScreen,
                     public documents::DocumentHeaderBoxes,
                     public documents::DocumentRowBoxes,
                     public documents::DocumentMoneyBoxes {
    Q_OBJECT
    Q_PROPERTY(qint32 NoeTarakoneshID MEMBER NoeTarakoneshID)
    Q_PROPERTY(qint32 TarakoneshID READ TarakoneshID WRITE setTarakoneshID)
public:
    frmAsnadMali();
    ~frmAsnadMali() override;

    void Form_Load() override;

    void SetSanadFilter(const QString &fromDate, const QString &toDate);
    const QString &listFromDate() const { return m_fromDate; }
    const QString &listToDate() const { return m_toDate; }
    bool newRialRow() const { return m_newRialRow; }

    dataview::CXDataView *DV_aSanad() const { return m_sanad; }
    dataview::CXDataView *DV_aSanadeMali() const { return m_mali; }
    dataview::CXDataView *DV_aRadifeSanad() const { return m_rows; }
    dataview::CXDataView *DV_aRialeSanad() const { return m_rials; }
    datalib::DateCtrl *FilterDateCtrl() const { return m_filterDate.get(); }

    void cmdFilter_Click();
    void cmd_printRial_Click();
    void cmdMojoodi_Click();

    QWidget *picFilter = nullptr;
    QLineEdit *txtFilter = nullptr;
    QPushButton *cmdFilter = nullptr;
    QCheckBox *Chk_PrintRial = nullptr;
    QPushButton *cmd_printRial = nullptr;
    datalib::DataCombo *dcbFormTarakoneshID = nullptr;

    QTabWidget *sstParent = nullptr;
    QTabWidget *sstChild = nullptr;

    QWidget *picGrid = nullptr;
    QWidget *picDetails = nullptr;
    QWidget *Picture1 = nullptr;
    QWidget *picNavigation = nullptr;
    // The header's and rows' boxes are the document family's (documents/DocumentParts.h).
    QGroupBox *fraVaziyat = nullptr;
    QLabel *lblTarafeSanadID = nullptr;
    QLabel *lblShomareh1 = nullptr;

    // The finance part's and money rows' boxes are the family's (DocumentMoneyBoxes); their
    // command bars are the window's.
    QWidget *picCommands = nullptr;

    QWidget *picGrid1 = nullptr;
    QWidget *picDetails1 = nullptr;
    QWidget *picNavigation1 = nullptr;

    QWidget *picCommands1 = nullptr;
    QLineEdit *txtNerkh = nullptr;
    datalib::DataCombo *Dc_Noehazine = nullptr;
    QCheckBox *ChkFixPrice = nullptr;
    QPushButton *cmdMojoodi = nullptr;

protected:
    void applyTarakoneshLayout() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void unloadMore() override;
    void unloadLast() override;

private:
    void buildSanadView(qint32 auditOption);
    void buildMaliView(qint32 mask);
    void buildRowsView(qint32 auditOption);
    void buildRialView(qint32 mask, qint32 auditOption);
    void connectEvents();
    void SetFormCaption();
    // Whether the current document may be changed now; says why not.
    bool withinActivePeriod();
    void DV_aRialeSanad_CommandClick(int aCommand, bool &aCancel);
    void DV_aSanadeMali_CommandClick(int aCommand, bool &aCancel);
    void showProcurementPrice(const QVariant &rowKey, const QVariant &quantityIn);
    void txtGheymat_Change();
    void txtNerkh_LostFocus();
    void keepAmount(const QString &amount);
    void inform(const QString &message);
    bool issueWindow() const { return m_tarakoneshID >= 101; }

    bool m_newRialRow = false;
    bool m_amountGiven = false;
    QString m_fromDate;
    QString m_toDate;
    std::unique_ptr<datalib::DateCtrl> m_filterDate;
    dataview::CXDataView *m_sanad = nullptr;
    dataview::CXDataView *m_mali = nullptr;
    dataview::CXDataView *m_rows = nullptr;
    dataview::CXDataView *m_rials = nullptr;
};

}  // namespace vemak::valuation
