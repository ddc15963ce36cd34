#pragma once
// The asset goods screen: the goods of aKala as the goods screen shows them, where only the
// asset flag (st1) and the asset code (st2, without blanks) can be changed. Nothing is made
// or deleted here; finally inactive goods are listed too, and cannot be edited. Edits are
// saved by the view's own UPDATE; each write gives one audit line of fourteen values.
//
// The goods' procurement request type is shown only at the head office ("وماک دفتر مركزي",
// compared as exact text with the session's location name), read from the procurement
// database's request types; elsewhere the combo and its label are hidden and nothing is read.

#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"

#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::basedata {

class frmaKalaAmval : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    static const QString kLogFieldNames;
    // The only location whose users see the goods' procurement request type here.
    static const QString kHeadOffice;

    frmaKalaAmval();
    ~frmaKalaAmval() override;

    void Form_Load() override;
    void Form_Unload();

    dataview::CXDataView *DV_aKala() const { return m_dv.get(); }
    void cmdExcel_Click();

    QWidget *picGrd_aKala = nullptr;
    QWidget *picDtl_aKala = nullptr;
    QWidget *picCommands = nullptr;
    QWidget *picNavigation = nullptr;
    QLineEdit *txtKalaCode = nullptr;
    QLineEdit *txtDsc = nullptr;
    QLineEdit *txtMoshakhasat = nullptr;
    datalib::DataCombo *dcbVahedeSanjeshID = nullptr;
    datalib::DataCombo *dcbNoeKalaID = nullptr;
    datalib::DataCombo *dcbGorooheKalaID = nullptr;
    datalib::DataCombo *dcbNoeMahsoolID = nullptr;
    QLineEdit *txtvazn = nullptr;
    QLineEdit *txthajm = nullptr;
    QLineEdit *txtSt2 = nullptr;
    QGroupBox *fraNoeAmaliat = nullptr;
    QRadioButton *opnNoeAmaliat0 = nullptr;
    QRadioButton *opnNoeAmaliat1 = nullptr;
    QGroupBox *FraManbaeTahiyeh = nullptr;
    QRadioButton *opnManbaeTahiyeh1 = nullptr;
    QRadioButton *opnManbaeTahiyeh2 = nullptr;
    QRadioButton *opnManbaeTahiyeh3 = nullptr;
    QGroupBox *fraVaziyat = nullptr;
    QRadioButton *opnVaziyat1 = nullptr;
    QRadioButton *opnVaziyat2 = nullptr;
    QRadioButton *opnVaziyat3 = nullptr;
    QGroupBox *frmSt3 = nullptr;
    QRadioButton *Option2 = nullptr;  // "خير"
    QRadioButton *Option1 = nullptr;  // "بله"
    QGroupBox *frmAzmayesh = nullptr;
    QRadioButton *opnAzmayesh1 = nullptr;
    QRadioButton *opnAzmayesh2 = nullptr;
    QRadioButton *opnAzmayesh3 = nullptr;
    QGroupBox *frmAmval = nullptr;
    QRadioButton *OptNo = nullptr;
    QRadioButton *OptYes = nullptr;
    QLineEdit *txtDate = nullptr;
    // The read-only boxes of the sales and finance codes and the number per carton.
    QLineEdit *txtForooshCode = nullptr;
    QLineEdit *txtACC_DET_CODE = nullptr;
    QLineEdit *txtCost_CODE = nullptr;
    QLineEdit *txtNoInPackage = nullptr;
    QLabel *Label1 = nullptr;
    datalib::DataCombo *dcbNoeDarkhastDededizer = nullptr;
    QPushButton *cmdExcel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDataView();
    bool comboVisible() const;

    std::unique_ptr<dataview::CXDataView> m_dv;
    QString m_oldImage;
    QString m_newImage;
    bool m_written = false;
    bool m_comboBound = false;
    bool m_tuned = false;
};

}  // namespace vemak::basedata
