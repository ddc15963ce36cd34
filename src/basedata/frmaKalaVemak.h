#pragma once
// Goods per warehouse and type: the table aKalaVemak, which goods may be used in each
// warehouse and warehouse type. A selector of the pairs (V_aVemakaNoeVemak) chooses the pair
// whose goods the data view DV_aKalaVemak shows and edits in its grid; a band adds the goods
// of a code range, or every goods item, to the chosen pair through "_sp_Insert_aKalaVemak".
//
// The command cycle is the assignment screens' own (AssignmentScreens.h), with the audit
// field list "KalaVemakSN<~>KalaID<~>VemakID<~>NoeVemakID<~>" (also after a band button
// wrote its own line); on New and Edit the goods list leaves out what the pair has already.
// The goods' state (from aKala) is shown and never written here. Without a pair New and the
// band are refused with a message.

#include "basedata/AssignmentScreens.h"
#include "basedata/VemakNoeVemakSelector.h"
#include "dataview/CXDataView.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace vemak::basedata {

class frmaKalaVemak : public PairAssignmentScreen {
    Q_OBJECT
public:
    static const QString kLogFieldNames;

    frmaKalaVemak();
    ~frmaKalaVemak() override;

    void Form_Load() override;

    dataview::CXDataView *DV_aKalaVemak() const { return m_dv; }

    // The band's buttons and the from-goods combo's exit, also for the keyboard.
    void cmdDarjKala_frmaKalaVemak_Click();
    void cmdDarjKalaHa_frmaKalaVemak_Click();
    void dcmbFKala_LostFocus();

    QGroupBox *fraVaziyat = nullptr;
    QRadioButton *opnVaziyat1 = nullptr;
    QRadioButton *opnVaziyat2 = nullptr;
    QRadioButton *opnVaziyat3 = nullptr;
    datalib::DataCombo *dcmbFKala = nullptr;
    datalib::DataCombo *dcmbTKala = nullptr;
    QPushButton *cmdDarjKala_frmaKalaVemak = nullptr;
    QPushButton *cmdDarjKalaHa_frmaKalaVemak = nullptr;

private:
    void SetUp();
    void unloadLast() override;
    QString exclusion(const Decimal &vemak, const Decimal &noeVemak) const override;
    void afterCommand(int aCommand) override;
    void DV_aKalaVemak_BindDBComponent(QObject *aComponent);
    void insertGoods(const QString &first, const QString &last, bool all);

    bool m_combosBound = false;
};

}  // namespace vemak::basedata
