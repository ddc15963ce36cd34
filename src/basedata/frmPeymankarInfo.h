#pragma once
// The viewer of the procurement system's contractors and sellers behind one accounting
// counterparty (vw_Peymankar_Info), read-only, with the A5 card of the current contractor
// (dsrPeymankarInfo). It has no menu item: the main window's ShowPeymankarInfo opens it for
// the counterparty in gPeymankarInfoTarafeSanadID, or filters the open one on the new
// counterparty (filterOn) and brings it to the front.

#include "basedata/dsrPeymankarInfo.h"
#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace vemak::basedata {

class frmPeymankarInfo : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    static const QString kNothingToPrintMessage;

    frmPeymankarInfo();
    ~frmPeymankarInfo() override;

    void Form_Load() override;
    void Form_Unload();

    // Filters the list on a counterparty and refreshes it.
    Q_INVOKABLE void filterOn(double aTarafeSanadID);
    // The card's statement for a contractor.
    static QString printQuery(const QString &peymankarSN);

    dataview::CXDataView *DataViewPeymankar() const { return m_dv.get(); }
    dsrPeymankarInfo *report() const { return m_report; }

    QTabWidget *sstBase = nullptr;
    QWidget *picDetails = nullptr;
    QWidget *picGrid = nullptr;
    QWidget *picCommands = nullptr;
    QWidget *picNavigation = nullptr;
    QLineEdit *txtPeymankarNo = nullptr;
    QLineEdit *txtSharh = nullptr;
    QLineEdit *txtTarafeSanad = nullptr;
    QLineEdit *txtMasoolName = nullptr;
    QLineEdit *txtMasoolFamily = nullptr;
    QLineEdit *txtTelephone = nullptr;
    QLineEdit *txtFax = nullptr;
    QLineEdit *txtMobile = nullptr;
    QLineEdit *txtCodeEghtesadi = nullptr;
    QLineEdit *txtTedadeDastgah = nullptr;
    QLineEdit *txtDaftar = nullptr;
    QLineEdit *txtKarkhaneh = nullptr;
    QCheckBox *chkIsPeymankar = nullptr;
    QCheckBox *chkIsForooshandeh = nullptr;
    QCheckBox *chkIsECoder = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void DataViewPeymankar_CommandClick(int aCommand, bool &aCancel);
    void setFilter(double aTarafeSanadID);

    std::unique_ptr<dataview::CXDataView> m_dv;
    QPointer<dsrPeymankarInfo> m_report;
};

}  // namespace vemak::basedata
