#pragma once
// The report list: the catalogue reports of the warehouse database of one kind (1 quantity
// reports, group 28; 2 money reports, group 45), read once at load through "_sp_Reports",
// and the one the user picks asked of the report manager. One window per kind, made by
// ShowReportList (OneWindow.h), which hands the kind over in gNoeReports.
//
// The list is read-only; the columns ReportSN, Name and Disabled are shown only to the two
// users who keep the catalogue (codes 69 and 42). The quantity list opens 1,000 twips to
// the right of its centred place, so the two kinds do not lie on top of each other.

#include "core/ui/ScreenRegistry.h"
#include "dataview/ClsManiFest.h"

#include <QWidget>
#include <memory>

class QPushButton;

namespace vemak::dataview {
class CXViewer;
}

namespace vemak::mainwindow {

class frmReportSelect : public QWidget, public core::LoadableScreen {
    Q_OBJECT
    Q_PROPERTY(qint32 NoeReports MEMBER NoeReports)
public:
    explicit frmReportSelect(QWidget *parent = nullptr);
    ~frmReportSelect() override;

    // The kind of the list; copied from gNoeReports at load.
    qint32 NoeReports = 0;

    void Form_Load() override;
    // Asks the report manager for the current row's report and writes the usage line; on a
    // list without rows it does nothing.
    void cmdReportSelect_Click();
    void CmdExit_Click();

    dataview::CXViewer *viewer() const { return m_viewer.get(); }
    QWidget *picGrid() const { return m_picGrid; }
    QPushButton *cmdReportSelect() const { return m_cmdReportSelect; }
    QPushButton *CmdExit() const { return m_cmdExit; }

    // The users who see the catalogue's own columns.
    static bool seesCatalogueColumns(qint32 userId);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void layoutGrid();
    void unload();

    QWidget *m_picGrid = nullptr;
    QPushButton *m_cmdReportSelect = nullptr;
    QPushButton *m_cmdExit = nullptr;
    std::unique_ptr<dataview::CXViewer> m_viewer;
    dataview::ClsManiFest m_manifest;
};

}  // namespace vemak::mainwindow
