#pragma once
// The opinions screen of slow-moving goods: the goods rows of every warehouse that concern
// the user (a final opinion forwarded to one of the user's pairs, or an opinion of the user
// with a recipient) and the opinions on them. Rows found not slow-moving never show; closed
// rows only while "نمايش اطلاعات بسته شده" is ticked. A row of a finalised notice cannot
// be edited, so a closed notice never gets an open row back.

#include "planning/KalaRakedDecision.h"

namespace vemak::planning {

class Frm_KalaRaked_TaeenTaklifNew_NotStarter : public KalaRakedDecision {
    Q_OBJECT
public:
    Frm_KalaRaked_TaeenTaklifNew_NotStarter();
    ~Frm_KalaRaked_TaeenTaklifNew_NotStarter() override;

    void Form_Load() override;
    void chkShowClosed_Click();

    QCheckBox *chkShowClosed = nullptr;

protected:
    bool rowEditable(const datalib::FieldValues &row) override;
    bool finalNoticeRowsLocked() const override { return true; }

private:
    void setRowFilter();

    bool m_loading = false;
};

}  // namespace vemak::planning
