/*
 * Runs the materials turnover report. Form_Load creates the view-only data view and the two date
 * controls. cmdOk_Click recreates the session table on the warehouse connection through kMakeTable
 * and has the procedure fill it for the date range, with the dates bound. It then points the data
 * view at that table and lays out its grid with FormatTurnoverGrid. The same layout is applied
 * again after every command of the view. unloadMore clears the view pointer, so a button pressed
 * after unload returns at once.
 */
#include "reports/management/Frm_DoreGardeshmavad.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/EnterPassesOn.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXDataView.h"
#include "dataview/ReportCall.h"
#include "dataview/ReportFilterText.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"
#include "session/Rights.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <optional>

namespace vemak::reports {

namespace {

// Widths in twips of the columns after the hidden key, in table order.
constexpr int kTurnoverWidths[] = {850, 2000, 950, 1000, 1000, 1000, 1000, 1200, 1000, 1100, 1000, 1400};
// The two empty captions at the front belong to the first grid column and to the hidden KalaID
// column. FormatTurnoverGrid turns each '|' into a tab before handing the string to the grid.
const QString kTurnoverHeaders = QStringLiteral(
    "||كد كالا|شرح كالا|تاريخ شروع موجودي|موجودي اول دوره|ميانگين موجودي|موجودي آخر دوه|مصرف تورلو|مصرف پيمانكاران|سرجمع مصرف|آخرين قيمت|دوره گردش مواد|ريال * موجودي آخر دوره");
constexpr quint32 kTurnoverHeaderColour = 228u << 16 | 254u << 8 | 253u;  // RGB(253, 254, 228)
// The height in twips given to every row, the caption row included, so that wrapped captions have
// room.
constexpr int kTurnoverRowTwips = 485;
constexpr int kTurnoverAlignRightCentre = 7;

}  // namespace

const QString Frm_DoreGardeshmavad::kCaption = QStringLiteral("گزارش دوره گردش مواد");
const QString Frm_DoreGardeshmavad::kMakeTable = QStringLiteral(
    "if (select object_id('tempdb..#T_DoreGardeshMavad')) is not null drop table #T_DoreGardeshMavad "
    " Create table #T_DoreGardeshMavad ( KalaID decimal(18,3),kalaCode Varchar(10),KalaName Varchar(200),"
    "DateMojodi Varchar(10),AvalDore decimal(18,3),AvgMojodi decimal(18,3),FinalDore decimal(18,3),"
    "AvgMasraf_Qoz decimal(18,3),AvgMasraf_Pay decimal(18,3),SarjamMasraf decimal(18,3),LastNerkh Decimal(18,3),"
    "[A/B] Varchar(100),FinalDore_Rial   decimal(18,3))");

// Builds the widgets in code. Nothing is read or computed until Form_Load has created the data
// view and the date controls.
Frm_DoreGardeshmavad::Frm_DoreGardeshmavad() : ScreenBase("Frm_DoreGardeshmavad", kCaption)
{
    setHelpTopic(QStringLiteral("Html\\Re Riali Dore Gardeshe Mavad.htm"));
    auto *frame = core::named<QGroupBox>(this, "Frame1", QStringLiteral("وارد نمودن رنج تاريخي"));
    Txtfdate = core::named<QLineEdit>(frame, "Txtfdate");
    TxtTdate = core::named<QLineEdit>(frame, "TxtTdate");
    cmdOk = core::named<QPushButton>(frame, "cmdOk", QStringLiteral("تاييد"));
    cmdExcel = core::named<QPushButton>(frame, "cmdExcel", QStringLiteral("EXCEL"));
    LblMohasebe = core::named<QLabel>(this, "LblMohasebe", QStringLiteral("سيستم در حال محاسبه است. لطفا منتظر بمانيد..."));
    auto *strip = new QHBoxLayout(frame);
    strip->addWidget(new QLabel(QStringLiteral("از تاريخ"), frame));
    strip->addWidget(Txtfdate);
    strip->addWidget(new QLabel(QStringLiteral("تا تاريخ"), frame));
    strip->addWidget(TxtTdate);
    strip->addWidget(cmdOk);
    strip->addWidget(cmdExcel);
    PicGR = box("PicGR");
    PicCR = box("PicCR");
    PicNR = box("PicNR");
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(PicGR, 1);
    gridRow->addWidget(PicNR);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(LblMohasebe);
    layout->addLayout(gridRow, 1);
    layout->addWidget(PicCR);
    resize(900, 560);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
}

Frm_DoreGardeshmavad::~Frm_DoreGardeshmavad()
{
    // Unloading from the destructor runs unloadMore, which calls Done on each date control before
    // releasing it.
    Form_Unload();
}

void Frm_DoreGardeshmavad::Form_Load()
{
    core::installEnterPassesOnAndMovesFocus(this);
    // The window stays hidden while it is centred and set up, and is shown only after the date
    // controls are bound.
    hide();
    core::CenterForm(this);
    LblMohasebe->setVisible(false);
    setTahomaFonts();
    dataview::CXDataView &dv = newView();
    m_dv = &dv;
    dv.setAccessRight(session::RightView);
    dv.setEditInGrid(false);
    // The grid's print-out from the command bar, which the window's own buttons do not offer.
    dv.Init(PicGR, nullptr, PicCR, PicNR, datalib::OptClose | datalib::OptFilter | datalib::OptPrint);
    // The layout is applied again after any command of the view, not just a filter, so the
    // captions, widths and frozen columns stay as FormatTurnoverGrid sets them.
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this, [this](int) { FormatTurnoverGrid(); });
    // Binds each date control to its line edit, starting on the current year;
    // RunTurnoverComputation reads both of them.
    dataview::startYearDateControls(m_fromDate, Txtfdate, m_toDate, TxtTdate);
    show();
    setTahomaFonts();
    tuneFrames();
}

void Frm_DoreGardeshmavad::unloadMore()
{
    // With the pointer null, cmdOk_Click, cmdExcel_Click and FormatTurnoverGrid all return without
    // touching the view.
    m_dv = nullptr;
    for (std::unique_ptr<datalib::DateCtrl> *ctrl : {&m_fromDate, &m_toDate}) {
        if (*ctrl)
            (*ctrl)->Done();
        ctrl->reset();
    }
}

void Frm_DoreGardeshmavad::cmdOk_Click()
{
    if (!m_dv)
        return;
    // Held in an optional so the busy cursor can be dropped before the error box appears. The
    // second reset at the end does nothing when the first one has already run.
    std::optional<core::Hourglass> hourglass(std::in_place);
    LblMohasebe->setVisible(true);
    // Repaints straight away because the computation blocks the event loop, and the label would
    // otherwise not show until the computation ends.
    LblMohasebe->repaint();
    m_shownDuringRun = false;
    try {
        RunTurnoverComputation();
        // Runs even when the run stopped early for a missing date, since the returned flag is not
        // checked.
        FormatTurnoverGrid();
    } catch (const DbError &e) {
        // The screen traps none of the server's errors of its own; the user still reads it.
        hourglass.reset();
        os::messageBox(e.message(), os::MbCritical | os::MbRightAlign | os::MbRtlReading, windowTitle());
        // The grid is laid out again after a failure, so whatever the view still holds keeps the
        // report's captions.
        FormatTurnoverGrid();
    }
    hourglass.reset();
    LblMohasebe->setVisible(false);
    LblMohasebe->repaint();
}

bool Frm_DoreGardeshmavad::RunTurnoverComputation()
{
    const QString from = m_fromDate->Value().trimmed();
    const QString to = m_toDate->Value().trimmed();
    if (from.isEmpty() || to.isEmpty()) {
        os::systemMessageBox(QStringLiteral("واردن نمودن از / تا تاريخ اجباري است."), os::MbOkOnly | os::MbRightAlign | os::MbRtlReading,
                       QStringLiteral("توجه"));
        return false;
    }
    // Records that the "computing" label was visible at the point the statements were sent, for
    // computingShownDuringRun().
    m_shownDuringRun = LblMohasebe->isVisible();
    datalib::Connection &connection = session::warehouseConnection();
    // The table is dropped and created again before each run, so rows from an earlier range never
    // mix into the new one.
    connection.Execute(kMakeTable);
    // The dates bound: a date of the 1400s keeps its leading zero.
    dataview::ReportCall call(QStringLiteral("dbo._Sp_DoreGardeshMavad"), QStringLiteral("Exec"));
    call << dataview::ReportArg::text(from, false) << dataview::ReportArg::text(to, false);
    // The text form of the call, with its arguments joined by " , ", is kept only for
    // lastStatement(); the call that runs uses bound values.
    m_lastStatement = call.literal(QStringLiteral(" , "));
    call.execute(connection);
    m_dv->setSQLSelect(QStringLiteral("select * from #T_DoreGardeshMavad"));
    m_dv->Refresh(false, false);
    return true;
}

void Frm_DoreGardeshmavad::FormatTurnoverGrid()
{
    if (!m_dv)
        return;
    datalib::FlexGrid &g = *m_dv->FlexGrid();
    QString headers = kTurnoverHeaders;
    g.setFormatString(headers.replace(u'|', u'\t'));
    g.setColFormat(-1, QStringLiteral("(#,#)"));
    // If no KalaID column is found, key is -1: nothing is hidden and the per-column widths below
    // are skipped.
    const int key = g.ColIndex(QStringLiteral("KalaID"));
    if (key >= 0)
        g.setColHidden(key, true);
    for (const char *k : {"kalaCode", "KalaName", "DateMojodi"}) {
        const int col = g.ColIndex(QString::fromLatin1(k));
        if (col >= 0)
            g.setColFormat(col, QString());
    }
    for (int col = 0; col < g.Cols(); ++col)
        g.setColWidth(col, 1200);
    // Widths from kTurnoverWidths go to the columns after the key, in order. For example, with the
    // key in column 1, column 2 gets 850 and column 3 gets 2000. The loop stops at the grid's last
    // column.
    for (int i = 0; i < int(std::size(kTurnoverWidths)) && key + 1 + i < g.Cols(); ++i)
        if (key >= 0)
            g.setColWidth(key + 1 + i, kTurnoverWidths[i]);
    g.setAllowSelection(false);
    g.setAllowUserFreezing(1);
    g.setSelectionMode(1);
    g.setFocusRect(1);
    g.setMergeCompare(2);
    g.setExplorerBar(7);
    g.setBackColorFrozen(datalib::FlexGrid::fromQColor(palette().color(QPalette::Window)));
    // The index of KalaName is used as the frozen column count, so every column before it stays in
    // place while scrolling. A missing column gives -1, which is clamped to 0.
    g.setFrozenCols(std::max(0, g.ColIndex(QStringLiteral("KalaName"))));
    for (int row = 0; row < g.Rows(); ++row)
        g.setRowHeight(row, kTurnoverRowTwips);
    g.setWordWrap(true);
    // Only the caption row, row 0, gets the header colour.
    if (g.Cols() > 0)
        g.setCell(datalib::FlexGrid::CellBackColor, 0, 0, 0, g.Cols() - 1, kTurnoverHeaderColour);
    if (g.Cols() > 0)
        g.setColWidth(0, 100);
    for (int col = 0; col < g.Cols(); ++col)
        g.setColAlignment(col, kTurnoverAlignRightCentre);
}

void Frm_DoreGardeshmavad::cmdExcel_Click()
{
    if (!m_dv)
        return;
    core::Hourglass hourglass;
    datalib::FlexGrid *g = m_dv->FlexGrid();
    // Exports the whole grid as it is currently shown, with all of its rows and columns.
    core::ExportGridToExcel(this, g->tableView(), qint16(g->Rows()), qint16(g->Cols()), 1, QString());
}

}  // namespace vemak::reports
