#pragma once
// The older flat list of the requirement flags (same caption as the newer screen): every
// rule of aAccessVemak in one grid, the transaction type as a visible combo, without the
// entry-exit column. Opened only from frmAccessVemak_New while gSNOption is 0.

#include "session/ScreenBase.h"

namespace vemak::admin {

class frmAccessVemak : public session::ScreenBase {
    Q_OBJECT
public:
    frmAccessVemak();
    ~frmAccessVemak() override;

    void Form_Load() override;
    dataview::CXDataView *rulesView() const { return m_rules; }

    QWidget *PicTbl = nullptr;
    QWidget *PicCommand = nullptr;
    QWidget *PicNavigate = nullptr;

protected:
    void unloadMore() override { m_rules = nullptr; }

private:
    dataview::CXDataView *m_rules = nullptr;
};

}  // namespace vemak::admin
