#pragma once
// Users per warehouse (caption "كاربران وماک"): the company's own warehouses (read only)
// and, as their detail, the users who may work in the selected warehouse and warehouse
// type, with the four flags of aUserVemak. The rows with Enabled 1 are every screen's
// warehouse filter. The users view follows the rights of the menu item "mnuUserVemak".

#include "session/ScreenBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::admin {

class frmUserVemak : public session::ScreenBase {
    Q_OBJECT
public:
    frmUserVemak();
    ~frmUserVemak() override;

    void Form_Load() override;
    // Walks the users grid: column 1, then each data row in turn, ending on the last.
    void cmdNomber_Click();

    dataview::CXDataView *vemakView() const { return m_vemak; }
    dataview::CXDataView *DV_aUserVemak() const { return m_users; }

    QPushButton *cmdNomber = nullptr;
    QTabWidget *sstParent = nullptr;
    QWidget *picGrd_aVemak = nullptr;
    QWidget *picNavigationPar = nullptr;
    QWidget *picGrd_aUserVemak = nullptr;
    QWidget *picDtl_aUserVemak = nullptr;
    QWidget *picCommandsPa = nullptr;
    QWidget *picNavigationPa = nullptr;
    QLineEdit *txtUserVemakSN = nullptr;
    datalib::DataCombo *dcbVemakID = nullptr;
    datalib::DataCombo *dcbNoeVemakID = nullptr;
    datalib::DataCombo *dcbUsers = nullptr;
    QLabel *lblErrMsg = nullptr;

protected:
    void unloadMore() override;

private:
    dataview::CXDataView *m_vemak = nullptr;
    dataview::CXDataView *m_users = nullptr;
};

}  // namespace vemak::admin
