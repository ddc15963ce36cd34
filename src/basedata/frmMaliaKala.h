#pragma once
// Goods sales and finance codes: for each goods row of aKala (every row, active or not)
// its sales product, units per carton, finance detail code, value centre and master-data
// detail code, edited in the details panel and stored by "_MaliaKala_Update". Goods are
// never made or deleted here, and their code and name are only shown: they are the goods
// screen's to change.

#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
class DvField;
}

namespace vemak::basedata {

class frmMaliaKala : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    frmMaliaKala();
    ~frmMaliaKala() override;

    void Form_Load() override;
    void Form_Unload();

    dataview::CXDataView *DV_aKala() const { return m_dv.get(); }
    void cmdExcel_Click();

    QWidget *picGrd_aKala = nullptr;
    QWidget *picDtl_aKala = nullptr;
    QWidget *picCommands = nullptr;
    QWidget *picNavigation = nullptr;
    QLineEdit *txtKalaSN = nullptr;
    QLineEdit *txtKalaCode = nullptr;
    QLineEdit *txtDsc = nullptr;
    datalib::DataCombo *dcbVahedeSanjeshID = nullptr;
    datalib::DataCombo *dcbProductId = nullptr;
    datalib::DataCombo *dcbV_SaleNoInPak = nullptr;
    QLineEdit *txtNoInPackage = nullptr;
    datalib::DataCombo *DcbKalaAccDetails = nullptr;
    datalib::DataCombo *dcbACC_DET_CODE = nullptr;
    datalib::DataCombo *dcbCost_CODE = nullptr;
    QLineEdit *txtForooshCode = nullptr;
    datalib::DataCombo *DcbKalaCostAccDetails = nullptr;
    QPushButton *cmdExcel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void DV_aKala_CommandClick(int aCommand, bool &aCancel);
    void DV_aKala_BindDBComponent(QObject *aComponent);

    std::unique_ptr<dataview::CXDataView> m_dv;
    datalib::DvField *m_accDetCode = nullptr;
};

}  // namespace vemak::basedata
