/*
 * Lists the opening-period documents of the current warehouse and working year from the view
 * V_RialeMojoodiAvalDoreh, and, after a yes/no question, has the server procedure
 * sp_InserRialeAvaleDoreh1 value the selected one. The constructor lays out the grid box and the
 * button row and wires the buttons. Form_Load creates the viewer, binds its filter and loads it,
 * so every later method checks m_viewer before it touches the grid. cell reads the chosen grid
 * row, and cmdTaeed_Click uses it both for the question text and for the document key. unloadLast
 * ends the viewer and drops it.
 */
#include "stocktaking/FrmRialeAvaleDoreh.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vemak::stocktaking {

const QString FrmRialeAvaleDoreh::kCaption = QStringLiteral("ثبت ريال موجودي اول دوره");

FrmRialeAvaleDoreh::FrmRialeAvaleDoreh() : ScreenBase("FrmRialeAvaleDoreh", kCaption)
{
    using core::named;
    picGrid = box("picGrid");
    Picture2 = box("Picture2");
    CmdRefresh = named<QPushButton>(Picture2, "CmdRefresh", QStringLiteral("بازخواني"));
    cmdClose = named<QPushButton>(Picture2, "cmdClose", QStringLiteral("بازگشت"));
    cmdTaeed = named<QPushButton>(Picture2, "cmdTaeed", QStringLiteral("ثبت ريال"));
    auto *buttons = new QHBoxLayout(Picture2);
    for (QPushButton *b : {CmdRefresh, cmdClose, cmdTaeed})
        buttons->addWidget(b);
    buttons->addStretch(1);
    // Outside the visible area and the tab order: it only moves on.
    cmdNext = named<QPushButton>(this, "cmdNext", QStringLiteral("cmdNext"));
    cmdNext->setFocusPolicy(Qt::NoFocus);
    cmdNext->setGeometry(-1000, -1000, 10, 10);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picGrid, 1);
    layout->addWidget(Picture2);
    resize(720, 420);

    connect(cmdTaeed, &QPushButton::clicked, this, [this] { cmdTaeed_Click(); });
    connect(CmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { focusNextChild(); });
}

FrmRialeAvaleDoreh::~FrmRialeAvaleDoreh()
{
    Form_Unload();
}

void FrmRialeAvaleDoreh::Form_Load()
{
    core::SessionState &s = core::session();
    setHelpTopic(QStringLiteral("Html\\Vemakgardani Sabt Rial Mojoodi Aval Dore.htm"));
    {
        core::Hourglass hourglass;
        m_viewer = dataview::NewXViewer(*s.gConnection);
        m_viewer->Init(picGrid, nullptr);
        // Qt::DirectConnection runs the slot inside the signal's emission, so the bold font, the
        // size and the column widths are applied before GetGridProperties returns to the viewer.
        connect(m_viewer.get(), &dataview::CXViewer::GetGridProperties, this, [this] {
            datalib::FlexGrid *g = m_viewer->FlexGrid();
            g->setFontBold(true);
            g->setFontSize(10);
            // Sizes every column, from 0 to the last one.
            g->AutoSize(0, g->Cols() - 1);
        }, Qt::DirectConnection);
        m_viewer->setViewName(QStringLiteral("V_RialeMojoodiAvalDoreh"));
        // The warehouse and the working year's two digits, as the session holds them at load.
        m_viewer->setSQLWhere(QStringLiteral("V_RialeMojoodiAvalDoreh.hiddenVemakSn = ? AND  Left([تاريخ],2) = ?"),
                              {dbvalue::fromDecimal(s.gVemakSN),
                               QStringLiteral("%1").arg(s.gWorkYear % 100, 2, 10, QLatin1Char('0'))});
        m_viewer->Refresh();
        core::CenterForm(this);
    }
    setTahomaFonts();
    core::installEnterMovesFocus(this);
    tuneFrames();
}

bool FrmRialeAvaleDoreh::event(QEvent *e)
{
    // m_viewer is null until Form_Load has run, so an activation that comes earlier is passed on
    // without touching the grid.
    if (e->type() == QEvent::WindowActivate && isWindow() && m_viewer)
        Form_Activate();
    return ScreenBase::event(e);
}

void FrmRialeAvaleDoreh::Form_Activate()
{
    datalib::FlexGrid *g = m_viewer ? m_viewer->FlexGrid() : nullptr;
    if (!g)
        return;
    g->SetFocus();
    // Coming back to the window keeps the row the user chose; only a grid without a chosen
    // data row starts at the first.
    if (g->Rows() >= 2 && g->Row() < 1) {
        g->setRow(1);
        // min keeps the column inside the grid: with only two columns it picks column 1 instead of
        // 2.
        g->setCol(std::min(2, g->Cols() - 1));
    }
}

// Returns the trimmed text of the named column in the current row, or in row 1 when no data row is
// chosen. It returns empty when the grid has no data rows or has no such column.
QString FrmRialeAvaleDoreh::cell(const QString &column) const
{
    datalib::FlexGrid *g = m_viewer ? m_viewer->FlexGrid() : nullptr;
    if (!g || g->Rows() < 2)
        return {};
    const int row = g->Row() < 1 ? 1 : g->Row();
    const int col = g->ColIndex(column);
    return col < 0 ? QString() : g->TextMatrix(row, col).trimmed();
}

void FrmRialeAvaleDoreh::cmdTaeed_Click()
{
    datalib::FlexGrid *g = m_viewer ? m_viewer->FlexGrid() : nullptr;
    if (!g || g->Rows() < 2)
        return;
    // The question is built from the document number, the warehouse name and the warehouse type of
    // the row. An empty cell only leaves a gap in the text.
    const QString question = QStringLiteral("براي سند") + cell(QStringLiteral("شماره سند")) + QStringLiteral(" در ") +
                             cell(QStringLiteral("نام وماک")) + QStringLiteral("  در نوع وماک ") + cell(QStringLiteral("نوع وماک")) +
                             QStringLiteral("\r\r") + QStringLiteral("آيا ريال سند موجودي اول دوره مورد نظر ثبت گردد ؟ ");
    // MbDefaultButton2 makes No the default, so only an explicit Yes goes on.
    if (core::TemplateMsgBox(question, os::MbYesNo | os::MbQuestion | os::MbDefaultButton2 | os::MbRightAlign | os::MbRtlReading,
                             windowTitle()) != os::MbResultYes)
        return;
    const std::optional<Decimal> sanad = Decimal::parse(cell(QStringLiteral("HiddenSanadSN")));
    // An empty or unreadable hidden key ends the action silently, after the user has already
    // answered Yes.
    if (!sanad)
        return;
    QString message;
    {
        core::Hourglass hourglass;
        try {
            // The out parameter and a DbError both end up in message. Any non-empty text is shown
            // as a warning, and only an empty one counts as success.
            core::session().gConnection->CallSP(QStringLiteral("sp_InserRialeAvaleDoreh1"),
                                                {datalib::SpArg::in(dbvalue::fromDecimal(*sanad), DbType::Decimal),
                                                 datalib::SpArg::out(message)});
        } catch (const DbError &e) {
            message = e.message();
        }
    }
    if (!message.isEmpty())
        core::TemplateMsgBox(message, os::MbExclamation);
    else
        core::TemplateMsgBox(QStringLiteral("عمليات تمام شد"), os::MbOkOnly);
}

void FrmRialeAvaleDoreh::cmdRefresh_Click()
{
    if (m_viewer)
        m_viewer->Refresh();
}

void FrmRialeAvaleDoreh::unloadLast()
{
    // Done runs while the viewer still exists. The reset then makes the null checks in event,
    // Form_Activate and cell skip the grid.
    if (m_viewer) {
        m_viewer->Done();
        m_viewer.reset();
    }
}

}  // namespace vemak::stocktaking
