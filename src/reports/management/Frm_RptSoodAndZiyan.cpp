/*
 * Builds the profit-and-loss screen and runs its report. Form_Load fills the two date boxes, makes
 * a viewer over the grid and navigation boxes, and hooks the viewer's grid-properties signal.
 * CmdOk_Click reads the dates, calls the stored procedure, hands the rows to the viewer, and then
 * FormatDailyProfitGrid adds the totals and colours. The rows live in m_rows because the viewer is
 * given their address, so they must stay alive while the viewer shows them. CmdSarJAm_Click sends
 * the same dates to the summary printout, and cmdExcel_Click exports whatever the viewer shows.
 */
#include "reports/management/Frm_RptSoodAndZiyan.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "reports/management/rptsodrozaneh.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::reports {

namespace {

// A failing call as the data library reports it: the system object's box of the error the
// connection told it of (shown once, then forgotten), else the server's own message in the
// same box. The screen keeps what it showed and goes on.
void showFailedCall(const DbError &e)
{
    // With no system object in the session, or when its last error is some other message, the
    // static box shows the server's text instead.
    datalib::SystemObject *library = core::session().gTemplate.get();
    if (library && library->lastError() == datalib::SystemObject::masked(e.message()))
        library->ShowError(0);
    else
        datalib::SystemObject::showErrorBox(e.message());
}

}  // namespace

// The viewer splits this at each bar into one heading per column, applied by position, so the
// headings must keep the order of the procedure's columns.
const QString Frm_RptSoodAndZiyan::kCaptions = QStringLiteral(
    " |كد كالا|كد فروش | نام كالا |مبلغ فروش|مبلغ مرجوعي| هزينه تبليغات | ريال كل مواد|ريال مواد اوليه|ريال رنگ و اسانس|ريال كارتن|ريال بطري|ريال درب|ريال اتيكت|دستمزد ثابت|دستمزد متغير | سربار ثابت | سربار متغير|هزينه هاي اداري ثابت|هزينه توزيع و فروش |هزينه مالي|مغايرت فرمول و ساخت|هزينه هاي فروش متغير|كارمزد|سود");

// Each key is looked up by column name when the grid is formatted, and a name the result lacks is
// skipped, so this list may name columns the procedure does not return.
const QStringList Frm_RptSoodAndZiyan::kTotalKeys = {
    QStringLiteral("hazinehtabligh"), QStringLiteral("Rialmavad"),         QStringLiteral("SarbarSabet"), QStringLiteral("SarbarMotaghayer"),
    QStringLiteral("MaliSabet"),      QStringLiteral("DastmozdMotaghayer"), QStringLiteral("EdariSabet"),  QStringLiteral("SaleSabet"),
    QStringLiteral("Sale"),           QStringLiteral("karmozd"),            QStringLiteral("profit"),      QStringLiteral("DastmozdSabet"),
    QStringLiteral("ForooshMotaghayer"), QStringLiteral("Moghayeratformul"), QStringLiteral("kartoon"),    QStringLiteral("botry"),
    QStringLiteral("darb"),           QStringLiteral("etiket"),             QStringLiteral("mavadavalie"), QStringLiteral("rangvaesans")};

// The viewer is made in Form_Load, not here, so the OK and Excel handlers check for it before use.
Frm_RptSoodAndZiyan::Frm_RptSoodAndZiyan() : ScreenBase("Frm_RptSoodAndZiyan", QStringLiteral("گزارش سود و زيان"))
{
    Label1 = core::named<QLabel>(this, "Label1", QStringLiteral("از تاريخ:"));
    txtAzDAte = core::named<core::ShamsiD>(this, "txtAzDAte");
    Label2 = core::named<QLabel>(this, "Label2", QStringLiteral("تا تاريخ:"));
    txtTaDate = core::named<core::ShamsiD>(this, "txtTaDate");
    CmdOk = core::named<QPushButton>(this, "CmdOk", QStringLiteral("تاييد"));
    CmdSarJAm = core::named<QPushButton>(this, "CmdSarJAm", QStringLiteral("گزارش سرجمع"));
    CmdExit = core::named<QPushButton>(this, "CmdExit", QStringLiteral("خروج"));
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("EXCEL"));
    cmdExcel->setStyleSheet(QStringLiteral("background-color: yellow"));
    PicGridSoosAndZiyan = box("PicGridSoosAndZiyan");
    Picnav = box("Picnav");

    auto *top = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, txtAzDAte, Label2, txtTaDate, CmdOk})
        top->addWidget(w);
    top->addStretch(1);
    top->addWidget(CmdSarJAm);
    auto *grid = new QHBoxLayout;
    // Stretch factor 1 gives the grid the spare width, while the navigation box keeps its own
    // size.
    grid->addWidget(PicGridSoosAndZiyan, 1);
    grid->addWidget(Picnav);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cmdExcel);
    bottom->addStretch(1);
    bottom->addWidget(CmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid, 1);
    layout->addLayout(bottom);
    resize(960, 600);
    setHelpTopic(QStringLiteral("Html\\Re Riali Sood Zian Roozaneh.htm"));

    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(CmdSarJAm, &QPushButton::clicked, this, [this] { CmdSarJAm_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { close(); });
}

Frm_RptSoodAndZiyan::~Frm_RptSoodAndZiyan()
{
    Form_Unload();
}

void Frm_RptSoodAndZiyan::Form_Load()
{
    core::installEnterMovesFocus(this);
    core::CenterForm(this);
    txtAzDAte->setDateString(QStringLiteral("840101"));
    txtTaDate->setDateString(core::TodayShamsi());
    m_viewer = dataview::NewXViewer(*core::session().gConnection);
    m_viewer->Init(PicGridSoosAndZiyan, Picnav);
    // A direct connection runs the slot inside the viewer's emit, so captions and formats are set
    // before the emit returns.
    connect(m_viewer.get(), &dataview::CXViewer::GetGridProperties, this, [this] { Viewer_GetGridProperties(); },
            Qt::DirectConnection);
    setTahomaFonts();
    tuneFrames();
}

// Done runs while the grid boxes still exist. The null check makes a second unload do nothing.
void Frm_RptSoodAndZiyan::unloadMore()
{
    if (m_viewer) {
        m_viewer->Done();
        m_viewer.reset();
    }
}

void Frm_RptSoodAndZiyan::readDates()
{
    // Trimmed so padding from the date box never reaches the procedure.
    m_from = txtAzDAte->DateString().trimmed();
    m_to = txtTaDate->DateString().trimmed();
}

void Frm_RptSoodAndZiyan::CmdOk_Click()
{
    // Before Form_Load or after unload there is no viewer, and the click does nothing.
    if (!m_viewer)
        return;
    readDates();
    // The result goes to a local first, so a failing call leaves m_rows and the grid as they were.
    datalib::Recordset rows;
    try {
        // The busy cursor lasts only as long as this block, so it is restored whether the call
        // returns or throws.
        core::Hourglass hourglass;
        // Arguments by position: an empty first text, the from and to dates, and the mode 0.
        rows = core::session().gConnection->SPRecordset(
            QStringLiteral("sp_RptSoodAndZiyan"),
            {datalib::SpArg::in(QString(), DbType::Text), datalib::SpArg::in(m_from, DbType::Text), datalib::SpArg::in(m_to, DbType::Text), datalib::SpArg::in(0, DbType::Int32)});
    } catch (const DbError &e) {
        showFailedCall(e);
        return;
    }
    m_rows = std::move(rows);
    m_viewer->setDataSource(&m_rows);
    // Runs after setDataSource because it reads the rows the grid now holds.
    FormatDailyProfitGrid();
}

void Frm_RptSoodAndZiyan::Viewer_GetGridProperties()
{
    datalib::FlexGrid &g = *m_viewer->FlexGrid();
    g.setFormatString(QString(kCaptions).replace(u'|', u'\t'));
    dataview::setReportGridProperties(*m_viewer);
    // Column -1 gives every column the thousands format. The loop below clears it for the two code
    // columns, so a code such as 1200 shows as 1200, not 1,200.
    g.setColFormat(-1, QStringLiteral("(#,#)"));
    for (const char *key : {"kalacode", "forooshcode"}) {
        const int col = g.ColIndex(QString::fromLatin1(key));
        if (col >= 0)
            g.setColFormat(col, QString());
    }
    // The blank fixed column, the goods code and the sales code stay in view while the grid
    // scrolls sideways.
    g.setFrozenCols(3);
}

void Frm_RptSoodAndZiyan::FormatDailyProfitGrid()
{
    datalib::FlexGrid &g = *m_viewer->FlexGrid();
    // With only fixed rows there is nothing to total or colour.
    if (g.Rows() <= g.FixedRows())
        return;
    // Position 1 puts the total row below the data, which the last-row colouring at the end relies
    // on.
    g.setSubtotalPosition(1);
    for (const QString &key : kTotalKeys) {
        const int col = g.ColIndex(key);
        if (col >= 0)
            g.Subtotal(datalib::FlexGrid::SubtotalSum, -1, col, QStringLiteral("(#.#)"), kTotalColour);
    }
    const int profit = g.ColIndex(QStringLiteral("profit"));
    const int last = g.Cols() - 1;
    // Runs after the totals are added, so the total row is checked too. For example, a total shown
    // as "(-1,250.5)" reads as -1250.5 and turns that row red. With no profit column the loop
    // never runs.
    for (int row = g.FixedRows(); profit >= 0 && row < g.Rows(); ++row) {
        if (gridAmount(g, row, profit) < 0)
            g.setCell(datalib::FlexGrid::CellForeColor, row, 1, row, last, kLossColour);
    }
    // The last row is the total row, and it is coloured from column 1, leaving the fixed first
    // column alone.
    if (last >= 1)
        g.setCell(datalib::FlexGrid::CellBackColor, g.Rows() - 1, 1, g.Rows() - 1, last, kTotalColour);
}

double Frm_RptSoodAndZiyan::gridAmount(const datalib::FlexGrid &g, int row, int col)
{
    // A total row holds its sum as "(#.#)" writes it: the parentheses are the format's text.
    QString text = g.TextMatrix(row, col);
    // For example, "(1,234.5)" becomes "1234.5" and then 1234.5. A text that does not parse gives
    // 0, which never counts as a loss.
    text.remove(u'(').remove(u')').remove(u',');
    return text.trimmed().toDouble();
}

void Frm_RptSoodAndZiyan::CmdSarJAm_Click()
{
    readDates();
    // Recorded before instance(), which may be the call that makes the printout.
    const bool wasOpen = rptsodrozaneh::existing() != nullptr;
    try {
        core::Hourglass hourglass;
        rptsodrozaneh::instance().Fill(m_from, m_to);
    } catch (const DbError &e) {
        // A print-out made for this run and never shown goes with it.
        if (!wasOpen)
            delete rptsodrozaneh::existing();
        showFailedCall(e);
    }
}

void Frm_RptSoodAndZiyan::cmdExcel_Click()
{
    // With no viewer there is nothing to export.
    if (m_viewer)
        dataview::exportViewerGrid(this, *m_viewer);
}

}  // namespace vemak::reports
