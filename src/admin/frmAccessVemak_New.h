#pragma once
// Requirement flags (caption "محدوديت روي  وماک نوع وماک  تراکنش به ..."): the transaction
// types and, beside them, the rules of the selected type in aAccessVemak (arrival notice,
// request, permit, reference document, the entry-exit or replacement tick, the request type
// of permits) per warehouse and warehouse type, under the rights of "aAccessVemak". The rules
// of the arrival notice and the gate exit permit stand under types 9001 and 9002. Two buttons
// open the older flat list (only when gSNOption is 0) and the arrival notice's permit
// switches.

#include "session/ScreenBase.h"

class QPushButton;

namespace vemak::admin {

class frmAccessVemak_New : public session::ScreenBase {
    Q_OBJECT
public:
    frmAccessVemak_New();
    ~frmAccessVemak_New() override;

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();

    dataview::CXDataView *tarakoneshView() const { return m_tarakonesh; }
    dataview::CXDataView *rulesView() const { return m_rules; }

    QWidget *PicTarakonesh = nullptr;
    QWidget *PicTbl = nullptr;
    QWidget *PicCommand = nullptr;
    QWidget *PicNavigate = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

protected:
    void unloadMore() override;

private:
    dataview::CXDataView *m_tarakonesh = nullptr;
    dataview::CXDataView *m_rules = nullptr;
};

}  // namespace vemak::admin
