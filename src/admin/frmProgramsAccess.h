#pragma once
// The access items view (caption "دسترسيها و گروههاي دسترسي"): read only, on the common
// connection, what the common database holds for this system (program 28): its access
// items, the user groups of the current location and company, and the rights of the
// selected group. Beside its label, the name of the current user's own group here.

#include "session/ScreenBase.h"

class QLabel;
class QTabWidget;

namespace vemak::admin {

class frmProgramsAccess : public session::ScreenBase {
    Q_OBJECT
public:
    frmProgramsAccess();
    ~frmProgramsAccess() override;

    void Form_Load() override;
    dataview::CXDataView *accessView() const { return m_access; }
    dataview::CXDataView *groupView() const { return m_group; }
    dataview::CXDataView *groupAccessView() const { return m_groupAccess; }

    QTabWidget *SSTab1 = nullptr;
    QWidget *picGrid1 = nullptr;
    QWidget *picNav1 = nullptr;
    QWidget *picGrid2 = nullptr;
    QWidget *picNav2 = nullptr;
    QWidget *picGrid3 = nullptr;
    QWidget *picNav3 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblGroup = nullptr;

protected:
    void unloadMore() override;

private:
    dataview::CXDataView *m_access = nullptr;
    dataview::CXDataView *m_group = nullptr;
    dataview::CXDataView *m_groupAccess = nullptr;
};

}  // namespace vemak::admin
