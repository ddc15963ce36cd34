#pragma once
// Goods per warehouse and type: the table aKalaVemak, which goods may be used in each
// warehouse and warehouse type. A selector of the pairs (V_aVemakaNoeVemak) chooses the pair
// whose goods the data view DV_aKalaVemak shows and edits in its grid; a band adds the goods
// of a code range, or every goods item, to the chosen pair through "_sp_Insert_aKalaVemak".
//
// Around the view's commands the screen keeps, for the life of the window:
//  - the audit field list "KalaVemakSN<~>KalaID<~>VemakID<~>NoeVemakID<~>", also after a
//    band button wrote its own line;
//  - the old image, taken when Edit or Delete starts from browsing, and the write-ran flag,
//    raised when the view reports a write and lowered by the audit line after the command.
//
// On New and Edit the goods list leaves out what the pair has already (an edited row keeps
// its own goods); after any other command it lists every goods item. A new row takes the
// chosen pair. The goods' state (from aKala) is shown and never written here. Without a pair
// New and the band are refused with a message.

#include "basedata/VemakNoeVemakSelector.h"
#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"

#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::basedata {

class frmaKalaVemak : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    static const QString kLogFieldNames;

    frmaKalaVemak();
    ~frmaKalaVemak() override;

    void Form_Load() override;
    void Form_Unload();

    dataview::CXDataView *DV_aKalaVemak() const { return m_dv.get(); }
    VemakNoeVemakSelector *selector() const { return m_selector.get(); }

    // The band's buttons and the from-goods combo's exit, also for the keyboard.
    void cmdDarjKala_frmaKalaVemak_Click();
    void cmdDarjKalaHa_frmaKalaVemak_Click();
    void dcmbFKala_LostFocus();

    QWidget *picGrd_aVemak = nullptr;
    QTabWidget *sstParent = nullptr;
    QWidget *picGrd_aKalaVemak = nullptr;
    QWidget *picDtl_aUserVemak = nullptr;
    QWidget *picCommandsPa = nullptr;
    QWidget *picNavigationPa = nullptr;
    QLineEdit *txtKalaVemakSN = nullptr;
    QLabel *lblVemakID = nullptr;
    datalib::DataCombo *dcbVemakID = nullptr;
    QLabel *lblNoeVemakID = nullptr;
    datalib::DataCombo *dcbNoeVemakID = nullptr;
    QGroupBox *fraVaziyat = nullptr;
    QRadioButton *opnVaziyat1 = nullptr;
    QRadioButton *opnVaziyat2 = nullptr;
    QRadioButton *opnVaziyat3 = nullptr;
    datalib::DataCombo *dcmbFKala = nullptr;
    datalib::DataCombo *dcmbTKala = nullptr;
    QPushButton *cmdDarjKala_frmaKalaVemak = nullptr;
    QPushButton *cmdDarjKalaHa_frmaKalaVemak = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void SetUp();
    void LayoutForm();
    void DV_aKalaVemak_CommandClick(int aCommand, bool &aCancel);
    void DV_aKalaVemak_AfterCommandClick(int aCommand);
    void DV_aKalaVemak_BindDBComponent(QObject *aComponent);
    void insertGoods(const QString &first, const QString &last, bool all);

    std::unique_ptr<VemakNoeVemakSelector> m_selector;
    std::unique_ptr<dataview::CXDataView> m_dv;
    QString m_oldImage;
    bool m_written = false;
    bool m_combosBound = false;
};

}  // namespace vemak::basedata
