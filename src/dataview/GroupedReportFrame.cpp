/*
 * Builds one grouped report screen from a Member description: which key lists, a single or a
 * two-date range, which goods statement feeds the goods combos, an optional check box, and how the
 * result grid is laid out, captioned and totalled. The constructor creates only the widgets that
 * Member enables. Form_Load fills them and creates the data view. CmdCalc_Click checks the dates,
 * builds a ReportCall, hands its bound statement to the view, refreshes it, then shapes the grid.
 * Widgets Member leaves out are never created here, so every handler tests them first. Until
 * Form_Load has made the view, running and exporting return at once.
 */
#include "dataview/GroupedReportFrame.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "dataview/Frm_ExportToExcel.h"
#include "dataview/KeyList.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::dataview {

namespace {

// The first two statements take positional parameters, which Form_Load binds as gUserID, and as
// gUserID then gVemakSN; the others take none.
const QString kGroupedWarehouses = QStringLiteral(
    "SELECT VemakSN,Dsc AS وماک From Vw_aVemak WHERE VemakSN IN(SELECT VemakID FROM aUserVemak  WHERE UserID = ? And "
    "Enabled = 1 ) ");
const QString kGroupedTypes = QStringLiteral(
    "SELECT NoeVemakSN,Dsc From aNoeVemak WHERE NoeVemakSN IN(SELECT NoeVemakID FROM aUserVemak  WHERE UserID = ? AND "
    "VemakID = ? And Enabled = 1 ) ");
const QString kGroupedTransactions = QStringLiteral(" SELECT TarakoneshID,Dsc From atarakonesh ");
// Each goods statement's column names must match the value and text columns that Form_Load passes
// to BindComponent for the same Goods kind.
const QString kGroupedCodedGoods = QStringLiteral(
    "SELECT KalaSN, CONVERT(varchar, KalaCode) + ' - ' + Dsc AS KalaDsc, KalaCode FROM aKala WHERE IsNull(St3 , 0) = 1 "
    "ORDER BY KalaCode");
const QString kGroupedBranches = QStringLiteral("SELECT VemakSN,Dsc AS وماک From Vw_Branch ");
const QString kGroupedActiveGoods =
    QStringLiteral("Select KalaSN , KalaCode + '_'+ Dsc as KalaDSC From Akala Where isactive=1  Order By KalaCode");
const QString kGroupedFinalProducts = QStringLiteral("Select KalaSN ,KalaDSC From vw_finalProduct  Order By kalasn");

// A list with its caption and its two select buttons, in one cell of the filters.
QWidget *listCell(QGroupBox *frame, KeyList *list, const QString &caption)
{
    // Adding the list to the cell's layout reparents it into the cell, so it sits in the lists row
    // with its caption above it.
    auto *cell = new QWidget(frame);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, cell));
    layout->addWidget(list);
    return cell;
}

}  // namespace

GroupedReportFrame::GroupedReportFrame(Member member)
    : ScreenBase(member.objectName, member.caption), m_member(std::move(member))
{
    FraInformation = core::named<QGroupBox>(this, "FraInformation", m_member.frameCaption);
    Fdate = core::named<core::ShamsiD>(FraInformation, "Fdate");
    TDate = core::named<core::ShamsiD>(FraInformation, "TDate");
    CmdCalc = core::named<QPushButton>(FraInformation, "CmdCalc", m_member.runCaption);
    CmdExportToExcell = core::named<QPushButton>(FraInformation, "CmdExportToExcell", QStringLiteral("اکسل"));
    CmdExit = core::named<QPushButton>(FraInformation, "CmdExit", QStringLiteral("خروج"));
    PicReport = box("PicReport");
    PicCommands = box("PicCommands");
    PicNavigation = box("PicNavigation");

    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("از تاريخ"), FraInformation), 0, 0);
    filters->addWidget(Fdate, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("تا تاريخ"), FraInformation), 1, 0);
    filters->addWidget(TDate, 1, 1);
    auto *lists = new QHBoxLayout;
    // The list pointer is taken by reference so the member itself is set; stretch 1 gives every
    // present list an equal share of the row.
    const auto addList = [&](KeyList *&list, const char *name, const QString &caption) {
        list = core::named<KeyList>(FraInformation, name);
        lists->addWidget(listCell(FraInformation, list, caption), 1);
    };
    if (m_member.lists & Warehouses)
        addList(LstVemak, "LstVemak", QStringLiteral("وماک:"));
    if (m_member.lists & Types)
        addList(LstNoeVemak, "LstNoeVemak", QStringLiteral("نوع وماک:"));
    if (m_member.lists & Transactions)
        addList(lstTarakonesh, "lstTarakonesh", QStringLiteral("تراکنش:"));
    if (m_member.lists & Branches)
        addList(LstBranch, "LstBranch", QStringLiteral("به شعبه"));
    // The labels at grid cells (0,0) and (1,0) are the two just added above; moving those rows
    // would break the hide and the cast. Fdate stays alive and is still filled in Form_Load, only
    // hidden.
    if (m_member.singleDate) {
        Fdate->hide();
        filters->itemAtPosition(0, 0)->widget()->hide();
        static_cast<QLabel *>(filters->itemAtPosition(1, 0)->widget())->setText(QStringLiteral("تاريخ:"));
    }
    // Goods combos use rows 2 and 3 and the check box uses row 4, so their positions do not depend
    // on which of them exist; only DcFkala gets a LostFocus handler.
    if (m_member.goods != Goods::None) {
        DcFkala = core::named<datalib::DataCombo>(FraInformation, "DcFkala");
        DcTkala = core::named<datalib::DataCombo>(FraInformation, "DcTkala");
        filters->addWidget(new QLabel(QStringLiteral("از کالا:"), FraInformation), 2, 0);
        filters->addWidget(DcFkala, 2, 1);
        filters->addWidget(new QLabel(QStringLiteral("تا کالا:"), FraInformation), 3, 0);
        filters->addWidget(DcTkala, 3, 1);
        connect(DcFkala, &datalib::DataCombo::LostFocus, this, [this] { DcFkala_LostFocus(); });
    }
    if (!m_member.checkCaption.isEmpty()) {
        chkTarakonesh = core::named<QCheckBox>(FraInformation, "chkTarakonesh", m_member.checkCaption);
        filters->addWidget(chkTarakonesh, 4, 0, 1, 2);
    }
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {CmdCalc, CmdExportToExcell, CmdExit})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *top = new QHBoxLayout(FraInformation);
    top->addLayout(filters);
    top->addLayout(lists, 1);
    top->addLayout(buttons);
    auto *bar = new QHBoxLayout;
    bar->addWidget(PicCommands);
    bar->addStretch(1);
    bar->addWidget(PicNavigation);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FraInformation);
    layout->addWidget(PicReport, 1);
    layout->addLayout(bar);
    resize(900, 620);

    connect(CmdCalc, &QPushButton::clicked, this, [this] { CmdCalc_Click(); });
    connect(CmdExportToExcell, &QPushButton::clicked, this, [this] { CmdExportToExcell_Click(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { close(); });
    // Index 0 selects every entry and 1 clears them, matching selectButton; the member-function
    // pointer lets one helper wire all four lists, and absent lists are skipped.
    const auto selectButtons = [this](KeyList *list, void (GroupedReportFrame::*click)(int)) {
        if (!list)
            return;
        connect(list->cmdSelectAll(), &QPushButton::clicked, this, [this, click] { (this->*click)(0); });
        connect(list->cmdClear(), &QPushButton::clicked, this, [this, click] { (this->*click)(1); });
    };
    selectButtons(LstVemak, &GroupedReportFrame::CmdSelect_Click);
    selectButtons(LstNoeVemak, &GroupedReportFrame::CmdSelectNoeVemak_Click);
    selectButtons(lstTarakonesh, &GroupedReportFrame::cmdselectTarakonesh_Click);
    selectButtons(LstBranch, &GroupedReportFrame::CmdBranch_Click);
}

// Inserts at index 1 of the screen's QVBoxLayout, between FraInformation and PicReport. This
// relies on layout() being the box layout made in the constructor, and a second call puts its row
// above the first one.
void GroupedReportFrame::addMemberBoxes(std::initializer_list<QWidget *> boxes)
{
    auto *row = new QHBoxLayout;
    for (QWidget *b : boxes)
        row->addWidget(b);
    row->addStretch(1);
    static_cast<QBoxLayout *>(layout())->insertLayout(1, row);
}

GroupedReportFrame::~GroupedReportFrame()
{
    Form_Unload();
}

void GroupedReportFrame::Form_Load()
{
    core::installEnterMovesFocus(this);
    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
    const QString today = core::TodayShamsi();
    // Keeps all but the last four characters of today and appends 0101: a today of the form
    // YYYYMMDD gives YYYY0101 as the from date.
    Fdate->setDateString(today.left(today.size() - 4) + QStringLiteral("0101"));
    TDate->setDateString(today);

    const core::SessionState &s = core::session();
    datalib::Connection &connection = session::warehouseConnection();
    // Every list starts with all its entries selected, so a report run without touching the lists
    // covers them all.
    const auto fill = [](KeyList *list, const datalib::Recordset &rows, const char *key, const char *text) {
        list->fill(rows, QString::fromLatin1(key), QString::fromUtf8(text));
        list->selectAll();
    };
    if (LstVemak)
        fill(LstVemak, connection.Execute(kGroupedWarehouses, {s.gUserID}), "VemakSn", "وماک");
    if (LstNoeVemak)
        fill(LstNoeVemak, connection.Execute(kGroupedTypes, {s.gUserID, dbvalue::fromDecimal(s.gVemakSN)}), "NoeVemakSN",
             "Dsc");
    if (lstTarakonesh)
        fill(lstTarakonesh, connection.Execute(kGroupedTransactions), "TarakoneshID", "Dsc");
    if (LstBranch)
        fill(LstBranch, connection.Execute(kGroupedBranches), "VemakSN", "وماک");
    if (chkTarakonesh)
        chkTarakonesh->setChecked(false);
    // CodedGoods binds KalaCode as the value, while the other kinds bind KalaSN; goodsEnd reads
    // the value back according to this same choice.
    for (datalib::DataCombo *combo : {DcFkala, DcTkala}) {
        if (!combo)
            continue;
        if (m_member.goods == Goods::CodedGoods)
            datalib::BindComponent(connection, combo, kGroupedCodedGoods, QStringLiteral("KalaCode"),
                                   QStringLiteral("KalaDsc"), QStringLiteral("KalaCode"), 3, 3);
        else if (m_member.goods == Goods::ActiveGoods)
            datalib::BindComponent(connection, combo, kGroupedActiveGoods, QStringLiteral("KalaSN"), QStringLiteral("KalaDSC"));
        else
            datalib::BindComponent(connection, combo, kGroupedFinalProducts, QStringLiteral("KalaSN"),
                                   QStringLiteral("KalaDSC"));
    }

    CXDataView &v = newView(&connection);
    // m_report is set only here; CmdCalc_Click and CmdExportToExcell_Click check it before use.
    m_report = &v;
    v.setAccessRight(8);
    v.setEditInGrid(false);
    // The members' options carry no Print: every grouped report prints its grid from the bar.
    v.Init(PicReport, nullptr, PicCommands, PicNavigation, m_member.initOptions | datalib::OptPrint);
}

void GroupedReportFrame::unloadMore()
{
    // Releases the bindings Form_Load made, for only the combos this Member created.
    for (datalib::DataCombo *combo : {DcFkala, DcTkala}) {
        if (combo)
            datalib::UnboundComponent(combo);
    }
}

namespace {

void selectButton(KeyList *list, int index)
{
    if (!list)
        return;
    // Any index other than 0 or 1 leaves the selection as it is.
    if (index == 0)
        list->selectAll();
    else if (index == 1)
        list->clearSelection();
}

}  // namespace

void GroupedReportFrame::CmdSelect_Click(int Index)
{
    selectButton(LstVemak, Index);
}

void GroupedReportFrame::CmdSelectNoeVemak_Click(int Index)
{
    selectButton(LstNoeVemak, Index);
}

void GroupedReportFrame::cmdselectTarakonesh_Click(int Index)
{
    selectButton(lstTarakonesh, Index);
}

void GroupedReportFrame::CmdBranch_Click(int Index)
{
    selectButton(LstBranch, Index);
}

void GroupedReportFrame::DcFkala_LostFocus()
{
    if (!DcFkala)
        return;
    // DcTkala is created together with DcFkala, so it exists whenever this runs. Unlike
    // fillBlankOnLeave, any from value that converts to a decimal overwrites the to combo, even
    // one already chosen.
    const QVariant first = DcFkala->BoundText();
    if (dbvalue::toDecimal(first))
        DcTkala->setBoundText(first);
    QApplication::processEvents();
}

ReportArg GroupedReportFrame::goodsEnd(const datalib::DataCombo *combo, const ReportArg &open) const
{
    // An unmatched combo leaves its end at the Member's open default.
    if (!combo->MatchedWithList())
        return open;
    const QVariant value = combo->BoundText();
    // These kinds bind KalaSN, so the value is a numeric key; a value that is not a decimal falls
    // back to the open end.
    if (m_member.goods == Goods::FinalProducts || m_member.goods == Goods::ActiveGoods) {
        if (const std::optional<Decimal> key = dbvalue::toDecimal(value))
            return ReportArg::decimal(*key);
        return open;
    }
    // A goods code is digits (the goods table's rule), written bare.
    return ReportArg::text(dbvalue::toText(value).trimmed(), false);
}

void GroupedReportFrame::setRunning(bool running)
{
    // Exit and export are always locked during a run, while Calc and the check box are locked only
    // when disableRun is set; chkTarakonesh may not exist, hence the null test.
    QList<QWidget *> off = {CmdExit, CmdExportToExcell};
    if (m_member.disableRun)
        off << CmdCalc << chkTarakonesh;
    for (QWidget *w : off) {
        if (w)
            w->setEnabled(!running);
    }
}

void GroupedReportFrame::CmdCalc_Click()
{
    if (!m_report)
        return;
    const QString from = Fdate->DateString().trimmed();
    const QString to = TDate->DateString().trimmed();
    // A single-date screen asks for its one date with the to date's message.
    if (!checkReportDates(m_member.singleDate ? QStringLiteral("-") : from, to) || !mayRun())
        return;
    {
        // The hourglass and the locked buttons last only through the refresh; the grid is shaped
        // afterwards with the normal pointer.
        core::Hourglass hourglass;
        setRunning(true);
        ReportArg goodsFrom = m_member.goodsFrom;
        ReportArg goodsTo = m_member.goodsTo;
        // The defaults are replaced only when at least one combo matches. With only the from combo
        // chosen, goodsTo still ends up as m_member.goodsTo through goodsEnd.
        if (DcFkala && (DcFkala->MatchedWithList() || DcTkala->MatchedWithList())) {
            goodsFrom = goodsEnd(DcFkala, m_member.goodsFrom);
            goodsTo = goodsEnd(DcTkala, m_member.goodsTo);
        }
        const ReportCall call = reportCall(from, to, goodsFrom, goodsTo);
        // The statement text is kept separately from the bound form handed to the view.
        m_lastStatement = statementText(call);
        m_report->setSQLSelect(call.boundStatement(), call.boundValues());
        m_report->Refresh(false, false);
        setRunning(false);
    }
    // The grid is shaped after Refresh so layout, captions and totals apply to the rows just read,
    // in that order.
    datalib::FlexGrid &g = *m_report->FlexGrid();
    layoutReportGrid(g, m_member.layout);
    captionReportGrid(g, m_member.captions);
    totalReportGrid(g, m_member.totals);
}

void GroupedReportFrame::CmdExportToExcell_Click()
{
    if (!m_report)
        return;
    // The grid's counts are cut to 16 bits; a grid of more than 32767 rows arrives wrapped, and
    // the export dialog matches it against the grid's own count. The empty sheet name leaves a
    // workbook sheet with the spreadsheet's default name, and a view whose statement has not been
    // set yet shows no dialog.
    datalib::FlexGrid *grid = m_report->FlexGrid();
    core::Hourglass hourglass;
    ExportGridToExcel(this, grid, qint16(grid->Rows()), qint16(grid->Cols()), 1, QString());
}

}  // namespace vemak::dataview
