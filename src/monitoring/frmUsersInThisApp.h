#pragma once
// The users and rights list: every user of the current location with each access item of this
// program their group holds, its four flags and its value, read through the session's
// temporary table #UserAccess, which each load makes afresh. Read-only; the list reloads and
// saves as tab-separated text for those with the right to export.

#include "dataview/CXViewer.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <memory>

class QPushButton;

namespace vemak::monitoring {

class frmUsersInThisApp : public session::ScreenBase {
    Q_OBJECT
public:
    // The program number of this system in the rights tables.
    static constexpr int kSystemNo = 28;

    frmUsersInThisApp();

    void Form_Load() override;

    void LoadSystemUsersAccess();
    void cmdRefresh_Click();
    void cmdReportToExcel_Click();

    dataview::CXViewer *viewer() const { return m_viewer.get(); }

    QWidget *picAccess = nullptr;
    QWidget *picNav = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdReportToExcel = nullptr;
    QPushButton *cmdExit = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void unloadMore() override;

private:
    void formatGrid();
    void followExportRight();

    std::unique_ptr<dataview::CXViewer> m_viewer;
    datalib::Recordset m_rows;
};

}  // namespace vemak::monitoring
