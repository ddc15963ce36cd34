/*
 * Lists every user's rights in this program. Form_Load makes a viewer over the grid and navigator
 * boxes and loads the rows. LoadSystemUsersAccess recreates the session's #UserAccess table, runs
 * _spv_SystemUserAccess_M2 for kSystemNo and the session's location, and hands the rows to the
 * viewer; formatGrid then merges and colours them. The refresh button repeats the load. The export
 * button saves the grid as text, and its enabled state comes from the cmdReportToExcel right after
 * loading and after every export.
 */
#include "monitoring/frmUsersInThisApp.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::monitoring {

namespace {

// The table is dropped when it exists, so a second load in the same session creates it afresh
// instead of failing on a table already there.
const QString kMakeUserAccess = QStringLiteral(
    "if (select object_id('tempdb.dbo.#UserAccess')) is not null drop table dbo.#UserAccess CREATE TABLE dbo.#UserAccess \r\n"
    "(TID int Identity(1,1) Primary key, \r\nUserID INT , \r\nUserName Varchar(200) , \r\nAccessID decimal(18,3) , \r\n"
    "AcName varchar(70) , \r\n[Enable] bit , Ins bit, Upd bit, Del bit, Value varchar(1000) ) ");

constexpr quint32 kUserColour = 65535;       // RGB(255, 255, 0)
constexpr quint32 kRightsColour = 16433052;  // RGB(156, 191, 250)

}  // namespace

frmUsersInThisApp::frmUsersInThisApp() : session::ScreenBase("frmUsersInThisApp", QStringLiteral("دسترسيهاي كاربران"))
{
    picAccess = box("picAccess");
    picNav = box("picNav");
    cmdRefresh = core::named<QPushButton>(this, "cmdRefresh", QStringLiteral("بازخواني"));
    cmdReportToExcel = core::named<QPushButton>(this, "cmdReportToExcel", QStringLiteral("Report to EXCEL"));
    cmdExit = core::named<QPushButton>(this, "cmdExit", QStringLiteral("خروج"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picNav, 1);
    bottom->addWidget(cmdRefresh);
    bottom->addWidget(cmdReportToExcel);
    bottom->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picAccess, 1);
    layout->addLayout(bottom);
    resize(900, 600);

    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdReportToExcel, &QPushButton::clicked, this, [this] { cmdReportToExcel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

void frmUsersInThisApp::Form_Load()
{
    setWindowTitle(QStringLiteral("دسترسيهاي كاربران"));
    m_viewer = dataview::NewXViewer(session::warehouseConnection());
    m_viewer->Init(picAccess, picNav);
    connect(m_viewer.get(), &dataview::CXViewer::AfterCommandClick, this,
            [this] { dataview::clsManiFest().ChangeCtlContainer_DataView(this); });
    LoadSystemUsersAccess();
    // Opened for everyone, a user without the right could export once per opening.
    followExportRight();
    setTahomaFonts();
    tuneFrames();
}

void frmUsersInThisApp::LoadSystemUsersAccess()
{
    datalib::Connection &connection = session::warehouseConnection();
    try {
        connection.Execute(kMakeUserAccess);
        // The rows are kept in a member because the viewer is given their address and reads them
        // after this method returns.
        m_rows = connection.SPRecordset(QStringLiteral("_spv_SystemUserAccess_M2"),
                                        {datalib::SpArg::in(qint16(kSystemNo), DbType::Int16),
                                         datalib::SpArg::in(dbvalue::fromDecimal(core::session().gLocationSN), DbType::Decimal),
                                         datalib::SpArg::in(qint16(1), DbType::Int16)});
    } catch (const DbError &e) {
        // A database error shows its message and returns before setDataSource, so the grid keeps
        // its earlier rows and format.
        core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRtlReading, windowTitle());
        return;
    }
    m_viewer->setDataSource(&m_rows);
    formatGrid();
}

void frmUsersInThisApp::formatGrid()
{
    datalib::FlexGrid &g = *m_viewer->FlexGrid();
    // Columns 5 to 8 show as check boxes; the bound on Cols() keeps a result with fewer columns
    // from being indexed past its last column.
    for (int c = 5; c <= 8 && c < g.Cols(); ++c)
        g.setColDataType(c, datalib::FlexGrid::DataTypeBoolean);
    g.setMergeCells(datalib::FlexGrid::MergeRestrictAll);
    if (g.Cols() > 1)
        g.setMergeCol(1, true);
    // Merged codes compare as their trimmed text: a code never differs by blanks alone.
    g.setMergeCompare(datalib::FlexGrid::MergeCompareTrimNoCase);
    // Row 0 is the heading. With no data rows, last is below 1 and nothing is coloured. Otherwise
    // column 1 gets the user colour and columns 2 to 8 get the rights colour; in a grid of 6
    // columns the rights colour covers columns 2 to 5.
    const int last = g.Rows() - 1;
    if (last >= 1 && g.Cols() > 1) {
        g.setCell(datalib::FlexGrid::CellBackColor, 1, 1, last, 1, kUserColour);
        if (g.Cols() > 2)
            g.setCell(datalib::FlexGrid::CellBackColor, 1, 2, last, std::min(8, g.Cols() - 1), kRightsColour);
    }
    g.setSelectionMode(1);
}

void frmUsersInThisApp::followExportRight()
{
    // Any nonzero right enables the button; only 0 disables it.
    cmdReportToExcel->setEnabled(session::GetAccessRight(QStringLiteral("cmdReportToExcel")) != 0);
}

void frmUsersInThisApp::cmdRefresh_Click()
{
    // The events let through below could close the program, and this screen with it.
    const core::CloseWaits closeWaits;
    core::Hourglass hourglass;
    // The button is disabled before events are let through, so a second press among them cannot
    // start another load while this one runs.
    cmdRefresh->setEnabled(false);
    QApplication::processEvents();
    LoadSystemUsersAccess();
    cmdRefresh->setEnabled(true);
}

void frmUsersInThisApp::cmdReportToExcel_Click()
{
    core::Hourglass hourglass;
    // The button stays off during the save and is then set from the right again rather than simply
    // re-enabled.
    cmdReportToExcel->setEnabled(false);
    dataview::SaveGridAsExcelText(*m_viewer->FlexGrid());
    followExportRight();
}

void frmUsersInThisApp::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the screen; every other key goes to the base screen's handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    session::ScreenBase::keyPressEvent(event);
}

void frmUsersInThisApp::unloadMore()
{
    if (m_viewer) {
        m_viewer->Done();
        m_viewer.reset();
    }
}

}  // namespace vemak::monitoring
