#pragma once
// Goods sales and finance codes: for each goods row of aKala (every row, active or not)
// its sales product, units per carton, finance detail code, value centre and master-data
// detail code, edited in the details panel and stored by "_MaliaKala_Update". Goods are
// never made or deleted here, and their code and name are only shown: they are the goods
// screen's to change.

#include "session/ScreenBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
class DvField;
}

namespace vemak::basedata {

class frmMaliaKala : public session::ScreenBase {
    Q_OBJECT
public:
    frmMaliaKala();
    ~frmMaliaKala() override;

    void Form_Load() override;

    dataview::CXDataView *DV_aKala() const { return m_dv; }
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

private:
    void DV_aKala_CommandClick(int aCommand, bool &aCancel);
    void DV_aKala_BindDBComponent(QObject *aComponent);

    void unloadMore() override;
    void unloadLast() override;

    dataview::CXDataView *m_dv = nullptr;
    datalib::DvField *m_accDetCode = nullptr;
};

}  // namespace vemak::basedata
