/*
 * Lists the catalogue reports of one kind in a viewer grid and hands the chosen row to the report
 * manager. The constructor only builds the picture box and two buttons. Form_Load, the
 * LoadableScreen hook, reads the kind from the session, fetches the rows through the stored
 * procedure and gives them to a CXViewer that draws into the picture box. The viewer's
 * GetGridProperties signal calls layoutGrid to title and hide columns, and the select button reads
 * the current row's cells by column name. unload, reached from closing or destruction, ends the
 * viewer once.
 */
#include "mainwindow/frmReportSelect.h"

#include "platform/reportman/ReportTypes.h"
#include "core/ReportManager.h"
#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "mainwindow/CatalogueReports.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "session/AuditLog.h"
#include "session/Connections.h"
#include "session/Login.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::mainwindow {

namespace {

const QString kBaseCaption = QStringLiteral("اسامي گزارش هاي");
const QString kQuantitySuffix = QStringLiteral(" مقداري");
const QString kMoneySuffix = QStringLiteral(" ريالي");

constexpr qint32 kQuantityReports = 1;
constexpr qint32 kMoneyReports = 2;
constexpr qint16 kQuantityGroup = 28;
constexpr qint16 kMoneyGroup = 45;
constexpr int kQuantityShiftTwips = 1000;
using reportman::kTwipsPerPixel;
constexpr int kAutoSizeWidths = 0;
constexpr int kSelectByRow = 1;

}  // namespace

frmReportSelect::frmReportSelect(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReportSelect"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(kBaseCaption);
    resize(560, 400);

    m_picGrid = new QWidget(this);
    m_picGrid->setObjectName(QStringLiteral("picGrid"));
    m_cmdReportSelect = new QPushButton(QStringLiteral("انتخاب"), this);
    m_cmdReportSelect->setObjectName(QStringLiteral("cmdReportSelect"));
    m_cmdExit = new QPushButton(QStringLiteral("خروج"), this);
    m_cmdExit->setObjectName(QStringLiteral("CmdExit"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdReportSelect);
    buttons->addWidget(m_cmdExit);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_picGrid, 1);
    layout->addLayout(buttons);

    connect(m_cmdReportSelect, &QPushButton::clicked, this, &frmReportSelect::cmdReportSelect_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmReportSelect::CmdExit_Click);
}

frmReportSelect::~frmReportSelect()
{
    unload();
}

bool frmReportSelect::seesCatalogueColumns(qint32 userId)
{
    return userId == 69 || userId == 42;
}

void frmReportSelect::Form_Load()
{
    core::SessionState &s = core::session();
    // Copied at load, so a later change to gNoeReports leaves an open list unchanged.
    NoeReports = s.gNoeReports;
    core::CenterForm(this);
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
    m_manifest.ChangeCtlContainer(this, true);

    datalib::Recordset rows;
    // Thrown before anything is read, so the title and viewer stay untouched.
    if (!s.gConnection)
        throw DbError(QStringLiteral("ارتباط با بانك اطلاعات وماک برقرار نيست"));
    // A kind other than 1 or 2 fetches nothing and keeps the base caption; the viewer is still
    // built, with no data source.
    if (NoeReports == kMoneyReports) {
        rows = s.gConnection->SPRecordset(QStringLiteral("_sp_Reports"), {datalib::SpArg::in(kMoneyGroup, DbType::Int16)});
        setWindowTitle(windowTitle() + kMoneySuffix);
    } else if (NoeReports == kQuantityReports) {
        rows = s.gConnection->SPRecordset(QStringLiteral("_sp_Reports"),
                                          {datalib::SpArg::in(kQuantityGroup, DbType::Int16)});
        setWindowTitle(windowTitle() + kQuantitySuffix);
        // After the centring: the two kinds open side by side, not on top of each other.
        QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
        // With 15 twips per pixel the shift is qRound(66.67) = 67 pixels to the right.
        frame->move(frame->x() + qRound(double(kQuantityShiftTwips) / kTwipsPerPixel), frame->y());
    }

    m_viewer = dataview::NewXViewer(*s.gConnection);
    // Connected before Init, so a GetGridProperties sent during Init or setDataSource already
    // reaches layoutGrid.
    connect(m_viewer.get(), &dataview::CXViewer::GetGridProperties, this, &frmReportSelect::layoutGrid);
    m_viewer->Init(m_picGrid, nullptr);
    if (NoeReports == kQuantityReports || NoeReports == kMoneyReports)
        m_viewer->setDataSource(&rows);
    // The viewer keeps the rows it has read; the row set goes here.
    rows = datalib::Recordset();
}

void frmReportSelect::layoutGrid()
{
    // There is no viewer before the load or after unload; then nothing is laid out.
    datalib::FlexGrid *grid = m_viewer ? m_viewer->FlexGrid() : nullptr;
    if (!grid)
        return;
    // The procedure's columns are the catalogue's own, titled by what they hold; any other
    // column keeps its name.
    const struct {
        const char *column;
        const char *caption;
    } captions[] = {{"ReportSN", "شماره گزارش"}, {"Name", "نام گزارش"}, {"Dsc", "شرح گزارش"}, {"Disabled", "غير فعال"}};
    for (const auto &c : captions) {
        const int col = grid->ColIndex(QString::fromLatin1(c.column));
        // Captions go in the last fixed row; a grid without fixed rows keeps its headers.
        if (col >= 0 && grid->FixedRows() > 0)
            grid->setTextMatrix(grid->FixedRows() - 1, col, QString::fromUtf8(c.caption));
    }
    grid->setAutoSizeMode(kAutoSizeWidths);
    if (grid->Cols() > 0)
        grid->AutoSize(0, grid->Cols() - 1);
    grid->setSelectionMode(kSelectByRow);
    // The two catalogue keepers return here and see every column.
    if (seesCatalogueColumns(core::GetTemplateUserID()))
        return;
    // Dsc stays visible to everyone else.
    for (const char *column : {"ReportSN", "Name", "Disabled"}) {
        const int col = grid->ColIndex(QString::fromLatin1(column));
        if (col >= 0)
            grid->setColHidden(col, true);
    }
}

void frmReportSelect::cmdReportSelect_Click()
{
    datalib::FlexGrid *grid = m_viewer ? m_viewer->FlexGrid() : nullptr;
    // Nothing happens when the cursor is on a header row or the list holds only headers.
    if (!grid || grid->Row() < grid->FixedRows() || grid->Rows() <= grid->FixedRows())
        return;
    const int row = grid->Row();
    auto cell = [&](const char *column) {
        const int col = grid->ColIndex(QString::fromLatin1(column));
        // A missing column gives an empty string rather than an error.
        return col >= 0 ? grid->TextMatrix(row, col) : QString();
    };
    const QString name = cell("Name");
    core::SessionState &s = core::session();
    if (!s.gReportMan) {
        os::messageBox(noReportManagerMessage(), os::MbExclamation | os::MbRightAlign | os::MbRtlReading,
                       QString::fromUtf16(session::loginText::kSystemTitle));
        return;
    }
    try {
        session::InitReportBaseData();
        // The local shared_ptr keeps the manager alive through GetReport even if the session's
        // pointer is reset meanwhile.
        const std::shared_ptr<core::ReportManager> manager = s.gReportMan;
        manager->GetReport(cell("ReportSN"), name, cell("Dsc"));
        // Written only after GetReport returns without throwing.
        session::InsertLog(QStringLiteral("Form"), Decimal(), -1, name, QString(), QString());
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical);
    }
}

void frmReportSelect::CmdExit_Click()
{
    close();
}

void frmReportSelect::closeEvent(QCloseEvent *event)
{
    // Unloads before the base handler; the destructor's later unload then finds no viewer and
    // returns.
    unload();
    QWidget::closeEvent(event);
}

void frmReportSelect::unload()
{
    // m_viewer serves as the loaded flag, so only the first of closeEvent and the destructor does
    // the work.
    if (!m_viewer)
        return;
    m_manifest.RollbackTuning(this);
    m_viewer->Done();
    m_viewer.reset();
}

}  // namespace vemak::mainwindow
