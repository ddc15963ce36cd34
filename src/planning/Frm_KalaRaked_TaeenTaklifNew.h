#pragma once
// The decision screen of slow-moving goods: the handed-over notices of the warehouse current
// when it opened, their goods rows and the opinions on each row. A notice-state user sets a
// notice's state and finalises it once every row is decided; a finalised notice is hidden
// while "عدم نمايش اطلاعيهاي نهايي شده" is ticked and its rows can no longer be edited.

#include "planning/KalaRakedDecision.h"
#include "platform/base/Decimal.h"

namespace vemak::planning {

class Frm_KalaRaked_TaeenTaklifNew : public KalaRakedDecision {
    Q_OBJECT
public:
    static const QString kCannotFinalise;
    static const QString kCannotFinaliseTitle;
    static const QString kNoStateRole;

    Frm_KalaRaked_TaeenTaklifNew();
    ~Frm_KalaRaked_TaeenTaklifNew() override;

    void Form_Load() override;
    void chkHideFinal_Click();

    dataview::CXDataView *Dv_m = nullptr;
    QWidget *picGM = nullptr;
    QWidget *picCM = nullptr;
    QWidget *picNM = nullptr;
    QWidget *picDM = nullptr;
    QGroupBox *fraStatus = nullptr;
    QRadioButton *optMovaghat = nullptr;
    QRadioButton *optTaeenTaklif = nullptr;
    QCheckBox *chkHideFinal = nullptr;

protected:
    bool rowEditable(const datalib::FieldValues &row) override;
    void unloadMore() override;

private:
    void setNoticeFilter();
    void noticeCommand(int command, bool &cancel);
    void noticeStored(const datalib::StoreHookCall &call);
    bool noticeMayBeFinal(const QVariant &notice) const;

    Decimal m_vemak;
};

}  // namespace vemak::planning
