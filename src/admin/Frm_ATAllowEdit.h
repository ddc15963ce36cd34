#pragma once
// Correction switches (caption "محدوديت روي  وماک نوع وماک  تراکنش براي اصلاح اسناد وماک"):
// the transaction types listed in aTarakonesh_NeedAllowEdit and, for the selected one, in
// which warehouse and warehouse type its documents may be corrected (ATAllowEdit), under
// the rights of "ATAllowEdit". A switch left untouched is stored as 0.

#include "session/ScreenBase.h"

namespace vemak::admin {

class Frm_ATAllowEdit : public session::ScreenBase {
    Q_OBJECT
public:
    Frm_ATAllowEdit();
    ~Frm_ATAllowEdit() override;

    void Form_Load() override;
    dataview::CXDataView *tarakoneshView() const { return m_tarakonesh; }
    dataview::CXDataView *DV_aAccessVemak() const { return m_switches; }

    QWidget *PicTarakonesh = nullptr;
    QWidget *PicTbl = nullptr;
    QWidget *PicCommand = nullptr;
    QWidget *PicNavigate = nullptr;

protected:
    void unloadMore() override;

private:
    void zeroEmptySwitch();

    dataview::CXDataView *m_tarakonesh = nullptr;
    dataview::CXDataView *m_switches = nullptr;
};

}  // namespace vemak::admin
