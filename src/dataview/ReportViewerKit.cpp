/*
 * Gives a report screen its date controls, result viewer and command buttons, and ReportWindow
 * lays a screen's parts out around them. A screen first calls openDates and openViewer, then
 * connectCommands, which frameWindow also calls. showResult hands a recordset to the viewer, which
 * reads it through the kit's m_rows. closeViewer finishes the date controls, then the viewer, then
 * drops the rows. Each command handler returns early unless hasResult() holds.
 */
#include "dataview/ReportViewerKit.h"

#include "core/ui/FormBuilders.h"
#include "dataview/ClsManiFest.h"
#include "dataview/ReportFilterText.h"
#include "dataview/frmShowHideCols.h"
#include "platform/datalib/ui/DateCtrl.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::dataview {

ReportViewerKit::ReportViewerKit(QWidget *screen, QString columnsName)
    : m_screen(screen), m_columnsName(std::move(columnsName))
{
}

ReportViewerKit::~ReportViewerKit() = default;

void ReportViewerKit::openDates(QLineEdit *fromBox, QLineEdit *toBox)
{
    startYearDateControls(m_fromDate, fromBox, m_toDate, toBox);
}

void ReportViewerKit::openDates(QLineEdit *fromBox, const QString &from, QLineEdit *toBox, const QString &to)
{
    dateControls(m_fromDate, fromBox, from, m_toDate, toBox, to);
}

void ReportViewerKit::openViewer(datalib::Connection &connection, QWidget *grid, QWidget *navigator,
                                 std::function<void(CXViewer &)> gridProperties, bool fixAfterCommand)
{
    m_viewer = NewXViewer(connection);
    m_viewer->Init(grid, navigator);
    // The screen's layout function runs inside the viewer's signal through the direct connection.
    // Because the screen is the context object, the connection is dropped when the screen is
    // destroyed.
    if (gridProperties)
        QObject::connect(
            m_viewer.get(), &CXViewer::GetGridProperties, m_screen,
            [this, layOut = std::move(gridProperties)] { layOut(*m_viewer); }, Qt::DirectConnection);
    if (fixAfterCommand)
        QObject::connect(
            m_viewer.get(), &CXViewer::AfterCommandClick, m_screen,
            [this](int) { clsManiFest().ChangeCtlContainer_DataView(m_screen); }, Qt::DirectConnection);
}

void ReportViewerKit::connectCommands(QPushButton *refresh, QPushButton *print, QPushButton *excel, QPushButton *columns,
                                      std::function<void()> afterColumns)
{
    m_afterColumns = std::move(afterColumns);
    // Member pointers pair each button with its handler. A null button is skipped, so a screen may
    // leave out any command.
    const std::pair<QPushButton *, void (ReportViewerKit::*)()> commands[] = {
        {refresh, &ReportViewerKit::refreshResult},
        {print, &ReportViewerKit::printResult},
        {excel, &ReportViewerKit::exportResult},
        {columns, &ReportViewerKit::chooseResultColumns},
    };
    for (const auto &[button, command] : commands) {
        if (button)
            QObject::connect(button, &QPushButton::clicked, m_screen, [this, command] { (this->*command)(); });
    }
}

void ReportViewerKit::showResult(datalib::Recordset rows)
{
    core::Hourglass hourglass;
    // The rows are moved into the kit and the viewer is given their address, so m_rows must stay
    // in place while the viewer uses it.
    m_rows = std::move(rows);
    m_viewer->setDataSource(&m_rows);
    // Saved column settings are loaded only when the kit was given a columns name.
    if (!m_columnsName.isEmpty())
        frmShowHideCols::LoadColsSetting(*m_viewer->FlexGrid(), m_columnsName);
}

void ReportViewerKit::closeViewer()
{
    // Each control gets Done before it is released. A second call finds everything empty and only
    // resets the rows.
    for (std::unique_ptr<datalib::DateCtrl> *control : {&m_fromDate, &m_toDate}) {
        if (*control) {
            (*control)->Done();
            control->reset();
        }
    }
    if (m_viewer) {
        m_viewer->Done();
        m_viewer.reset();
    }
    m_rows = datalib::Recordset();
}

void ReportViewerKit::refreshResult()
{
    if (!hasResult())
        return;
    {
        core::Hourglass hourglass;
        m_viewer->Refresh();
    }
    if (m_afterColumns)
        m_afterColumns();
}

void ReportViewerKit::printResult()
{
    if (hasResult())
        printViewerRows(*m_viewer);
}

void ReportViewerKit::exportResult()
{
    if (hasResult())
        exportViewerGrid(m_screen, *m_viewer);
}

void ReportViewerKit::chooseResultColumns()
{
    if (!hasResult())
        return;
    frmShowHideCols::chooseColumns(*m_viewer->FlexGrid(), m_columnsName, m_screen);
    // After the column choice, the screen's own afterColumns step runs again, as it does after a
    // refresh.
    if (m_afterColumns)
        m_afterColumns();
}

QHBoxLayout *ReportWindow::makeCommandRow(CommandOrder order, const QString &columnsCaption)
{
    auto *frame = core::named<QGroupBox>(kitScreen(), "fraExit");
    m_commandFrame = frame;
    const struct {
        QPushButton **button;
        const char *name;
        QString caption;
    } commands[] = {
        {&cmdShowHideCols, "cmdShowHideCols", columnsCaption},
        {&cmdExcel, "cmdExcel", QStringLiteral("EXCEL")},
        {&cmdPrint, "cmdPrint", QStringLiteral("چاپ گزارش")},
        {&cmdRefresh, "cmdRefresh", QStringLiteral("بازخواني")},
    };
    auto *row = new QHBoxLayout(frame);
    // Made in the row's order: it is the order they take the focus in.
    for (int i = 0; i < 4; ++i) {
        // ColumnsFirst takes the table order (columns, Excel, print, refresh); the other order
        // reverses it, putting refresh first.
        const auto &command = commands[order == CommandOrder::ColumnsFirst ? i : 3 - i];
        *command.button = core::named<QPushButton>(frame, command.name, command.caption);
        row->addWidget(*command.button);
    }
    return row;
}

void ReportWindow::frameWindow(QWidget *filters, NavigatorPlace place, const QSize &size, std::function<void()> run)
{
    QWidget *screen = kitScreen();
    picMrpGrid = core::named<QWidget>(screen, "picMrpGrid");
    picN = core::named<QWidget>(screen, "picN");
    // The criteria above a result grid of five rows are taller than a short window: the form
    // scrolls rather than squeezing either.
    auto *layout = new QVBoxLayout(core::scrolledForm(screen));
    layout->addWidget(filters);
    // Above-grid screens stack navigator, grid and commands. Otherwise the grid is followed by one
    // bottom row holding the stretched navigator, the command frame and cmdExit. The grid takes
    // the stretch in both layouts.
    if (place == NavigatorPlace::AboveGrid) {
        layout->addWidget(picN);
        layout->addWidget(picMrpGrid, 1);
        // m_commandFrame is set only by makeCommandRow, so that must run before frameWindow.
        layout->addWidget(m_commandFrame);
    } else {
        layout->addWidget(picMrpGrid, 1);
        auto *bottom = new QHBoxLayout;
        bottom->addWidget(picN, 1);
        bottom->addWidget(m_commandFrame);
        bottom->addWidget(cmdExit);
        layout->addLayout(bottom);
    }
    screen->resize(size);

    QObject::connect(cmdOK, &QPushButton::clicked, screen, std::move(run));
    // No afterColumns step is given here, so on these windows refresh and the column choice run
    // nothing afterwards.
    connectCommands(cmdRefresh, cmdPrint, cmdExcel, cmdShowHideCols);
    QObject::connect(cmdExit, &QPushButton::clicked, screen, [screen] { screen->close(); });
}

}  // namespace vemak::dataview
