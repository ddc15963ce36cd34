/*
 * Runs the per-warehouse contractor kardex computation and shows its result in a grouped grid.
 * Form_Load fills the warehouse combo and both key lists, then makes a data view with no table
 * set, whose AfterCommandClick reruns the computation. Cmd_Ok_Click captures the keys chosen in
 * the lists as text and calls RunVemakKardexComputation. That recreates #TOutput, has
 * Sp_GetKardexPayVemakInfo fill it, points the view at a grouped select of it and formats the
 * grid. The Excel button exports whatever the grid holds.
 */
#include "contractors/Frm_KardexPayVemakInfo.h"

#include "contractors/GridColours.h"
#include "core/SessionState.h"
#include "core/ui/DateRangeReport.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/KeyList.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::contractors {

namespace {

constexpr int kVemakKardexViewOptions = 88;
// The error box for a failed computation: critical, right-aligned and read right to left.
constexpr qint32 kVemakKardexErrorFlags = os::MbCritical | os::MbRightAlign | os::MbRtlReading;

// Drops any #TOutput left on this connection before creating it, so each run starts from an empty
// table with these seven columns.
const QString kTOutputBatch = QStringLiteral(
    "If (Select Object_ID('Tempdb..#TOutput')) is Not null Drop table #TOutput  Create Table #TOutput "
    "(GKalaName Varchar(200),KalaName Varchar(500),MoaserDate Varchar(10),Shomareh Varchar(20),"
    "MeghdareVaredeh Decimal(35,8),NesbatMeghdar Decimal(35,8),moghayerat Decimal(35,8) )");
// Sums the three quantities per goods group, goods, date and document, in that order. The grid's
// subtotals on columns 1 and 2 then meet each group as one contiguous run.
const QString kTOutputSelect = QStringLiteral(
    "Select GKalaName,KalaName,MoaserDate,Shomareh,sum(MeghdareVaredeh),sum(NesbatMeghdar),sum(moghayerat) from #TOutput "
    "Group by GKalaName,KalaName,MoaserDate,Shomareh order by GKalaName,KalaName,MoaserDate,Shomareh");
// The leading "|" gives column 0 an empty header; FormatVemakKardexGrid later sets that column's
// width to 0.
const QString kVemakKardexHeaders = QStringLiteral("|گروه كالا|نام كالا|تاريخ|شماره سند|مقدار وارده|مقدار مصرفي|مغايرت");

}  // namespace

Frm_KardexPayVemakInfo::Frm_KardexPayVemakInfo() : ScreenBase("Frm_KardexPayVemakInfo", QString())
{
    setHelpTopic(QStringLiteral("Html\\Re Riali Counting Kardex Paymankar.htm"));
    auto *filters = core::named<QGroupBox>(this, "Frame1");
    const core::DateRangeBox range = core::makeDateRangeBox(filters);
    TxtFdate = range.from;
    TxtTdate = range.to;
    Dbc_Vemak = core::named<datalib::DataCombo>(filters, "Dbc_Vemak");
    lstVemakType = core::named<dataview::KeyList>(filters, "lstVemakType");
    lstTarakonesh = core::named<dataview::KeyList>(filters, "lstTarakonesh");
    // The lists' own buttons are hidden; Cmd_Ok reads whatever entries are chosen.
    for (dataview::KeyList *list : {lstVemakType, lstTarakonesh})
        list->setButtonsVisible(false);
    Cmd_Ok = core::named<QPushButton>(filters, "Cmd_Ok", QStringLiteral("تاييد"));
    cmdExcel = core::named<QPushButton>(filters, "cmdExcel", QStringLiteral("EXCEL"));
    PicG = box("PicG");
    PicC = box("PicC");
    PicN = box("PicN");

    auto *vemak = new QVBoxLayout;
    vemak->addWidget(new QLabel(QStringLiteral("وماک"), filters));
    vemak->addWidget(Dbc_Vemak);
    vemak->addWidget(range.frame);
    vemak->addStretch(1);
    auto *row = new QHBoxLayout(filters);
    row->addLayout(vemak);
    // Each list gets a captioned column of its own, stretched equally between the warehouse column
    // and the buttons.
    const std::pair<const char *, dataview::KeyList *> lists[] = {{"نوع وماک ", lstVemakType},
                                                                  {"نوع تراكنش _ در مواد ارسالي", lstTarakonesh}};
    for (const auto &[caption, list] : lists) {
        auto *column = new QVBoxLayout;
        column->addWidget(new QLabel(QString::fromUtf8(caption), filters));
        column->addWidget(list, 1);
        row->addLayout(column, 1);
    }
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Cmd_Ok);
    buttons->addWidget(cmdExcel);
    buttons->addStretch(1);
    row->addLayout(buttons);
    core::layOutFiltersOverGrid(this, filters, PicG, PicC, PicN);
    resize(960, 660);

    connect(Cmd_Ok, &QPushButton::clicked, this, [this] { Cmd_Ok_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
}

Frm_KardexPayVemakInfo::~Frm_KardexPayVemakInfo()
{
    Form_Unload();
}

void Frm_KardexPayVemakInfo::Form_Load()
{
    core::installEnterMovesFocus(this);
    core::CenterForm(this);
    // The range starts on the current month.
    core::showThisMonth(TxtFdate, TxtTdate);

    const core::SessionState &s = core::session();
    datalib::Connection &connection = session::warehouseConnection();
    // The warehouse combo reads aVemak on the warehouse connection, the same one the computation
    // uses.
    datalib::BindComponent(connection, Dbc_Vemak, QStringLiteral("SELECT * from aVemak order by VemakCode "),
                           QStringLiteral("VemakSn"), QStringLiteral("Dsc"), 3, 3);
    // The types of the session's warehouse, whatever warehouse the combo shows.
    lstVemakType->fill(connection.Execute(QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak WHERE NoeVemakSN IN(SELECT "
                                                         "NoeVemakID FROM aUserVemak  WHERE UserID = ? AND VemakID = ? And "
                                                         "Enabled = 1 ) "),
                                          {s.gUserID, dbvalue::fromDecimal(s.gVemakSN)}),
                       QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"));
    // Only enabled input transactions other than id 10, in their Tartib order.
    lstTarakonesh->fill(connection,
                        QStringLiteral(" SELECT tarakoneshid,Dsc  From atarakonesh WHERE  (Disabled = 0) And input = 1 And "
                                       "Tarakoneshid <> 10 ORDER BY Tartib;"),
                        QStringLiteral("tarakoneshid"), QStringLiteral("Dsc"));

    // The view runs on the connection that created #TOutput. A temp table is visible only to the
    // connection that made it, so the select works only on this connection.
    dataview::CXDataView &v = newView(&connection);
    m_view = &v;
    v.Init(PicG, nullptr, PicC, PicN, kVemakKardexViewOptions);
    // Any view command, such as a refresh, rebuilds the table with the key texts stored at the
    // last confirmation.
    connect(&v, &dataview::CXDataView::AfterCommandClick, this, [this](int) { RunVemakKardexComputation(); },
            Qt::DirectConnection);
    setTahomaFonts();
    tuneFrames();
}

void Frm_KardexPayVemakInfo::unloadMore()
{
    // Only the combo is bound to a query here; the lists were filled, not bound.
    datalib::UnboundComponent(Dbc_Vemak);
}

void Frm_KardexPayVemakInfo::Cmd_Ok_Click()
{
    if (!m_view)
        return;
    core::Hourglass hourglass;
    // The key texts are taken only here, so a later data-view command reuses these until the next
    // confirmation.
    m_vemakTypeText = lstVemakType->joinedKeys(dataview::KeyListForm::Spaced);
    m_tarakoneshText = lstTarakonesh->joinedKeys(dataview::KeyListForm::Spaced);
    RunVemakKardexComputation();
}

// Returns at once before Form_Load has made the view.
void Frm_KardexPayVemakInfo::RunVemakKardexComputation()
{
    if (!m_view)
        return;
    datalib::Connection &connection = session::warehouseConnection();
    Decimal vemak;
    // An unmatched or unparsable warehouse text sends a default Decimal to the procedure.
    if (Dbc_Vemak->MatchedWithList())
        vemak = dbvalue::toDecimal(Dbc_Vemak->BoundText()).value_or(Decimal());
    // The batch and the procedure share one try block: if the batch fails, the procedure is not
    // called.
    try {
        connection.executeBatch(kTOutputBatch);
        connection.CallSP(QStringLiteral("Sp_GetKardexPayVemakInfo"),
                          {datalib::SpArg::in(TxtFdate->DateString()), datalib::SpArg::in(TxtTdate->DateString()),
                           datalib::SpArg::in(dbvalue::fromDecimal(vemak), DbType::Decimal), datalib::SpArg::in(m_vemakTypeText),
                           datalib::SpArg::in(m_tarakoneshText)});
    } catch (const DbError &e) {
        // The grid then shows what the table holds: nothing, or the last run's rows when it
        // could not be made anew.
        core::TemplateMsgBox(e.message(), kVemakKardexErrorFlags, windowTitle());
    }
    // The select is set and run even after an error, so the grid shows whatever #TOutput holds.
    m_view->setSQLSelect(kTOutputSelect);
    m_view->Refresh(false, false);
    FormatVemakKardexGrid();
}

void Frm_KardexPayVemakInfo::FormatVemakKardexGrid()
{
    // last is -1 when the result has no columns; only row heights and word wrap are set then.
    datalib::FlexGrid &g = *m_view->FlexGrid();
    const int last = g.Cols() - 1;
    for (int r = 0; r < g.Rows(); ++r)
        g.setRowHeight(r, 300);
    // Every row is 300 high except the header, which is 750 to fit wrapped captions.
    g.setRowHeight(0, 750);
    g.setWordWrap(true);
    if (last < 0)
        return;
    const auto light = gridColour(253, 254, 228);
    g.setCell(datalib::FlexGrid::CellBackColor, 0, 0, 0, last, light);
    // Columns 5 to 7 are the summed quantities and get a grouped number format. Columns 1 to 4
    // lose any format, with checks against last for a narrower result.
    for (int c = 5; c <= 7 && c <= last; ++c)
        g.setColFormat(c, QStringLiteral("#,#.##"));
    for (int c = 1; c <= 4 && c <= last; ++c)
        g.setColFormat(c, QString());
    g.setAutoResize(true);
    g.setAutoSizeMode(0);
    g.setOutlineCol(0);
    g.setOutlineBar(4);
    g.setEllipsis(2);
    g.setRedraw(2);
    g.setExtendLastCol(true);
    g.setSubtotalPosition(1);
    g.setAllowUserResizing(3);
    g.setAllowUserFreezing(3);
    g.setExplorerBar(7);
    for (int c = 0; c <= last; ++c)
        g.setColAlignment(c, datalib::FlexGrid::AlignRightCenter);
    g.setBackColorFrozen(gridColour(255, 255, 192));
    g.setFormatString(QString(kVemakKardexHeaders).replace(u'|', u'\t'));
    const auto blue = gridColour(0, 0, 255);
    const struct {
        int groupOn;
        datalib::FlexGrid::OleColor back, fore;
    } levels[] = {{1, light, blue}, {2, gridColour(128, 64, 64), gridColour(0, 255, 0)}, {-1, light, blue}};
    // Subtotals are added only when all three quantity columns exist, that is, at least eight
    // columns.
    if (last >= 7) {
        for (const auto &level : levels)
            for (int c = 5; c <= 7; ++c)
                g.Subtotal(datalib::FlexGrid::SubtotalSum, level.groupOn, c, QStringLiteral("#,#"), level.back, level.fore);
    }
    // The first four columns (hidden, group, goods, date) stay frozen while the quantities scroll.
    g.setFrozenCols(4);
    // Column 0 is hidden before and again after AutoSize, because AutoSize over 0 to last would
    // widen it.
    g.setColWidth(0, 0);
    for (int c = 0; c <= last; ++c)
        g.setColAlignment(c, datalib::FlexGrid::AlignRightCenter);
    g.AutoSize(0, last);
    g.setColWidth(0, 0);
    if (last >= 2) {
        // Group and goods names get fixed widths after AutoSize, overriding what it chose.
        g.setColWidth(1, 2000);
        g.setColWidth(2, 3000);
    }
}

void Frm_KardexPayVemakInfo::cmdExcel_Click()
{
    // Does nothing before Form_Load has made the view.
    if (!m_view)
        return;
    core::exportWholeGrid(this, *m_view->FlexGrid());
}

}  // namespace vemak::contractors
