/*
 * Builds the contractor kardex report screens on one shared filter block. The filter block holds a
 * contractor picker with a tick column, reloaded by the active-state option, along with document
 * state, item and item-group ranges and a date range. Each screen turns the filters into a
 * KardexRunCall: a procedure and fourteen arguments from filterArguments, sometimes patched
 * afterwards. fetch runs that call as a stored procedure on the warehouse connection. The rows
 * then go either to a member of the summary report family or into a hidden export viewer that is
 * sent to Excel. Form_Load must build the picker before the state option refreshes it, and
 * subclasses create their export viewer after the base load and release it in unloadMore.
 */
#include "contractors/KardexReportScreens.h"

#include "contractors/KardexSummaryReports.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXDataView.h"
#include "dataview/CXViewer.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vemak::contractors {

namespace {

// Flags for the message box shown when a kardex procedure fails: critical icon, right-aligned and
// read right to left.
constexpr qint32 kKardexFailureFlags = os::MbCritical | os::MbRightAlign | os::MbRtlReading;

// The picker's state options: caption, tag and the filter the tag stands for.
const struct {
    const char *caption;
    const char *tag;
    const char *filter;
} kContractorStates[] = {
    {"هر دو", "-1", "istabadol = 1"},
    {"فعال", "1", "istabadol = 1 AND isprojeh =1 "},
    {"غير فعال", "0", "istabadol = 1 AND  isprojeh =0 "},
};

// Returns the bound code only when the typed text matches a list entry; otherwise it returns an
// empty text, and that text is what the range end receives.
QString comboCode(const datalib::DataCombo *combo)
{
    return combo->MatchedWithList() ? dbvalue::toText(combo->BoundText()) : QString();
}

}  // namespace

// --- the filter block

KardexFilterScreen::KardexFilterScreen(const char *objectName, const QString &caption) : ScreenBase(objectName, caption)
{
    // Every filter widget is placed inside fraFilters, so each screen can lay out the whole block
    // as the single widget m_filters.
    m_filters = core::named<QGroupBox>(this, "fraFilters");
    PicG = box("PicG", m_filters);
    PicC = box("PicC", m_filters);
    CmdSelect[0] = core::named<QPushButton>(m_filters, "CmdSelect0", QStringLiteral("+"));
    CmdSelect[0]->setToolTip(QStringLiteral("انتخاب همه"));
    CmdSelect[1] = core::named<QPushButton>(m_filters, "CmdSelect1", QStringLiteral("-"));
    CmdSelect[1]->setToolTip(QStringLiteral("حذف انتخابها"));

    auto *fraState = core::named<QGroupBox>(m_filters, "fraContractorState", QStringLiteral("وضعيت پيمانكار"));
    auto *states = new QHBoxLayout(fraState);
    // Each state button carries its tag in the Tag property and, when clicked, reloads the picker
    // with that state's filter.
    for (int i = 0; i < 3; ++i) {
        OPtActiveDeactive[i] = core::named<QRadioButton>(fraState, QStringLiteral("OPtActiveDeactive%1").arg(i).toLatin1().constData(),
                                                         QString::fromUtf8(kContractorStates[i].caption));
        OPtActiveDeactive[i]->setProperty("Tag", QString::fromLatin1(kContractorStates[i].tag));
        states->addWidget(OPtActiveDeactive[i]);
        connect(OPtActiveDeactive[i], &QRadioButton::clicked, this, [this, i] { OPtActiveDeactive_Click(i); });
    }
    // The first state is the default, and Form_Load applies it through OPtActiveDeactive_Click(0).
    OPtActiveDeactive[0]->setChecked(true);

    auto *fraStatus = core::named<QGroupBox>(m_filters, "fraDocumentState", QStringLiteral("وضعيت اسناد"));
    auto *status = new QHBoxLayout(fraStatus);
    OptStatus[0] = core::named<QRadioButton>(fraStatus, "OptStatus0", QStringLiteral("موقت"));
    OptStatus[1] = core::named<QRadioButton>(fraStatus, "OptStatus1", QStringLiteral("موقت و نهايي"));
    // The default document state is temporary and final, which documentState turns into 4.
    OptStatus[1]->setChecked(true);
    status->addWidget(OptStatus[0]);
    status->addWidget(OptStatus[1]);

    auto *fraKala = core::named<QGroupBox>(m_filters, "fraKala", QStringLiteral("كالا"));
    auto *fraGKala = core::named<QGroupBox>(m_filters, "fraGKala", QStringLiteral("گروه كالا"));
    DcbFkala = core::named<datalib::DataCombo>(fraKala, "DcbFkala");
    DcbTkala = core::named<datalib::DataCombo>(fraKala, "DcbTkala");
    DcbFGKala = core::named<datalib::DataCombo>(fraGKala, "DcbFGKala");
    DcbTGKala = core::named<datalib::DataCombo>(fraGKala, "DcbTGKala");
    // Lays out a from/to pair as two labelled grid rows inside the frame; it is used for the
    // items, the groups and the dates.
    const auto range = [](QGroupBox *frame, const char *fromLabel, QWidget *from, const char *toLabel, QWidget *to) {
        auto *grid = new QGridLayout(frame);
        grid->addWidget(new QLabel(QString::fromUtf8(fromLabel), frame), 0, 0);
        grid->addWidget(from, 0, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(toLabel), frame), 1, 0);
        grid->addWidget(to, 1, 1);
    };
    range(fraKala, "از كالا", DcbFkala, "تا كالا", DcbTkala);
    range(fraGKala, "از گروه كالا", DcbFGKala, "تا گروه كالا", DcbTGKala);
    auto *fraDates = core::named<QGroupBox>(m_filters, "fraDates");
    TxtFdate = core::named<core::ShamsiD>(fraDates, "TxtFdate");
    TxtTdate = core::named<core::ShamsiD>(fraDates, "TxtTdate");
    range(fraDates, "از تاريخ", TxtFdate, "تا تاريخ", TxtTdate);

    auto *pickerButtons = new QHBoxLayout;
    pickerButtons->addWidget(PicC, 1);
    pickerButtons->addWidget(CmdSelect[0]);
    pickerButtons->addWidget(CmdSelect[1]);
    auto *right = new QVBoxLayout;
    right->addWidget(PicG, 1);
    right->addLayout(pickerButtons);
    right->addWidget(fraState);
    auto *left = new QVBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(fraStatus), static_cast<QWidget *>(fraKala), static_cast<QWidget *>(fraGKala),
                       static_cast<QWidget *>(fraDates)})
        left->addWidget(w);
    auto *block = new QHBoxLayout(m_filters);
    block->addLayout(right, 1);
    block->addLayout(left, 1);

    CmdOk = core::named<QPushButton>(this, "CmdOk", QStringLiteral("اجراي گزارش"));
    // CmdSelect0 ticks every contractor row and CmdSelect1 clears every tick.
    for (int i = 0; i < 2; ++i)
        connect(CmdSelect[i], &QPushButton::clicked, this, [this, i] { CheckAllContractors(i); });
}

KardexFilterScreen::~KardexFilterScreen() = default;

void KardexFilterScreen::Form_Load()
{
    core::CenterForm(this);
    // The picker must be built before OPtActiveDeactive_Click(0) below, which returns early while
    // m_picker is still null.
    BuildContractorPicker();
    BindItemRangeCombos();
    // The first day of today's year in the same short form as today (six or eight digits).
    const QString today = core::TodayShamsi();
    // For example, today 14030615 gives 14030101, and a six-digit 030615 gives 030101.
    TxtFdate->setDateString(today.chopped(4) + QStringLiteral("0101"));
    TxtTdate->setDateString(today);
    OPtActiveDeactive_Click(0);
    setTahomaFonts();
    tuneFrames();
    core::installEnterMovesFocus(this);
}

void KardexFilterScreen::BuildContractorPicker()
{
    dataview::CXDataView &dv = newView();
    m_picker = &dv;
    // The picker gets its grid and the commands box PicC, with no details or navigation box.
    dv.Init(PicG, nullptr, PicC, nullptr, 232);
    dv.setTableName(QStringLiteral("vw_aTarafeSanad"));
    // This is only the starting filter: OPtActiveDeactive_Click replaces it with the chosen
    // state's filter at load.
    dv.setSQLWhere(QStringLiteral("Istabadol = 1"));
    dv.setSQLOrderBy(QStringLiteral("TarafesanadCode"));
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("TarafesanadSn"), QString(), 1);
    f.Add(QStringLiteral("TarafesanadCode"));
    f.Add(QStringLiteral("Dsc")).setCaption(QStringLiteral("پيمانكار"));
    // A constant-zero column shown as a check box under the name Ok; setTicks and pickerKeys find
    // it by that name.
    f.Add(QStringLiteral("{0} As Ok"), QStringLiteral("CheckBox")).setCaption(QStringLiteral("انتخاب"));
    dv.Grid()->setEditable(2);
}

void KardexFilterScreen::BindItemRangeCombos()
{
    datalib::Connection &connection = session::warehouseConnection();
    // Both ends of the item range bind the same query: the code is the bound value and code plus
    // name is the shown text.
    const QString items = QStringLiteral("SELECT     Kalacode, Kalacode + ' - ' + dsc Name  From akala Order by kalaCode");
    const QString groups = QStringLiteral("SELECT     GorooheKalaCode + ' - ' + Dsc as Dsc, GorooheKalaCode FROM    aGorooheKala ");
    for (datalib::DataCombo *combo : {DcbFkala, DcbTkala})
        datalib::BindComponent(connection, combo, items, QStringLiteral("KalaCode"), QStringLiteral("Name"));
    for (datalib::DataCombo *combo : {DcbFGKala, DcbTGKala})
        datalib::BindComponent(connection, combo, groups, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
}

void KardexFilterScreen::unloadMore()
{
    // Releases the four bindings made in BindItemRangeCombos.
    for (datalib::DataCombo *combo : {DcbFkala, DcbTkala, DcbFGKala, DcbTGKala})
        datalib::UnboundComponent(combo);
}

void KardexFilterScreen::OPtActiveDeactive_Click(int index)
{
    // Ignores indexes outside 0-2 and calls made before BuildContractorPicker has set m_picker.
    if (index < 0 || index > 2 || !m_picker)
        return;
    // Checking the button here makes a call from code, such as Form_Load's index 0, show the same
    // state a click would.
    OPtActiveDeactive[index]->setChecked(true);
    // The check column is the constant 0, so every reload starts without ticks.
    m_picker->setSQLWhere(QString::fromLatin1(kContractorStates[index].filter));
    m_picker->Refresh();
}

void KardexFilterScreen::CheckAllContractors(int index)
{
    setTicks(m_picker, index);
}

void KardexFilterScreen::setTicks(dataview::CXDataView *picker, int index)
{
    // Index 0 ticks and index 1 clears; any other index or a missing picker leaves the grid
    // unchanged.
    if ((index != 0 && index != 1) || !picker)
        return;
    datalib::FlexGrid &grid = *picker->Grid();
    const int col = grid.ColIndex(QStringLiteral("Ok"));
    // Writes the tick text straight into the grid cells of every data row below the fixed rows.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setTextMatrix(row, col, index == 0 ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList KardexFilterScreen::pickerKeys(const dataview::CXDataView *picker, const QString &keyColumn, bool tickedOnly)
{
    QStringList keys;
    if (!picker)
        return keys;
    const datalib::FlexGrid &grid = *picker->Grid();
    const int keyCol = grid.ColIndex(keyColumn);
    const int okCol = grid.ColIndex(QStringLiteral("Ok"));
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        // A row with an empty key is skipped whether it is ticked or not.
        const QString key = grid.TextMatrix(row, keyCol).trimmed();
        if (key.isEmpty())
            continue;
        // A tick counts when the cell parses as a nonzero number, so "1" counts, while "0" or
        // unparsable text does not.
        const std::optional<Decimal> tick = Decimal::parse(grid.TextMatrix(row, okCol).trimmed());
        if (!tickedOnly || (tick && !tick->isZero()))
            keys << key;
    }
    return keys;
}

QString KardexFilterScreen::keysOrEvery(const dataview::CXDataView *picker, const QString &keyColumn)
{
    // With no ticks every listed key is used, and -1 is always appended. For example, ticked 5 and
    // 9 give "5,9,-1", and a grid with no rows gives "-1".
    QStringList keys = pickerKeys(picker, keyColumn, true);
    if (keys.isEmpty())
        keys = pickerKeys(picker, keyColumn, false);
    keys << QStringLiteral("-1");
    return keys.join(u',');
}

void KardexFilterScreen::layOutWithExport(QLayout *between, QPushButton *excel, QPushButton *close, QWidget *exportBox)
{
    // The export grid lies outside the window's visible part: it is never shown.
    exportBox->hide();
    // The buttons are pushed to the far end by the stretch and kept in the order run, export,
    // close.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {CmdOk, excel, close})
        buttons->addWidget(b);
    // The filters with what lies between them and the buttons can be taller than the main
    // window's area: the form scrolls rather than squeeze the ranges and dates.
    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    // The filter block takes the spare height, and the optional controls between it and the
    // buttons follow below.
    layout->addWidget(m_filters, 1);
    if (between)
        layout->addLayout(between);
    layout->addLayout(buttons);
    layout->addWidget(exportBox);
    // Only the close button is connected here; each screen connects CmdOk and its export button
    // itself.
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
}

void KardexFilterScreen::makeExportViewer(QWidget *box)
{
    // Created at load and freed by releaseExportViewer from unloadMore; exportRun does nothing
    // while the viewer is absent.
    m_exportViewer = dataview::NewXViewer(session::warehouseConnection());
    m_exportViewer->Init(box, nullptr);
}

void KardexFilterScreen::releaseExportViewer()
{
    if (m_exportViewer) {
        // Done is called before the pointer is reset, and the null check makes a second release do
        // nothing.
        m_exportViewer->Done();
        m_exportViewer.reset();
    }
}

void KardexFilterScreen::exportRun(const KardexRunCall &call)
{
    // A failed fetch has already shown its message box, so nothing is sent to Excel.
    if (!m_exportViewer || !fetch(call, m_exportRows))
        return;
    // The rows are kept in the member m_exportRows, so the viewer's data source lasts beyond this
    // call.
    m_exportViewer->setDataSource(&m_exportRows);
    dataview::SendGridToExcel(*m_exportViewer->FlexGrid());
}

QString KardexFilterScreen::contractorListA() const
{
    // Only the ticked contractors are listed here, so with none ticked the result is an empty
    // text, unlike contractorListB.
    return pickerKeys(m_picker, QStringLiteral("TarafesanadSn"), true).join(u',');
}

QString KardexFilterScreen::contractorListB() const
{
    // Lists the ticked contractors, or every listed one when none is ticked, always ending in -1.
    return keysOrEvery(m_picker, QStringLiteral("TarafesanadSn"));
}

int KardexFilterScreen::documentState() const
{
    // Temporary only gives 1, and temporary and final gives 4; the reports read this value back
    // from argument 8 as their state.
    return OptStatus[0]->isChecked() ? 1 : 4;
}

QList<QVariant> KardexFilterScreen::filterArguments(const QString &contractors, qint32 mode) const
{
    // Fourteen arguments in the order of fetch's type table: 0 is empty, 1 the contractors, 2-5
    // the item and group range codes, 6-7 the dates, 8 the document state, 9-11 empty texts that
    // FrmSarjamTafziliPay fills, 12 a null decimal and 13 the mode.
    return {QString(),
            contractors,
            comboCode(DcbFkala),
            comboCode(DcbTkala),
            comboCode(DcbFGKala),
            comboCode(DcbTGKala),
            TxtFdate->DateString(),
            TxtTdate->DateString(),
            qint32(documentState()),
            QString(),
            QString(),
            QString(),
            QVariant(),
            mode};
}

bool KardexFilterScreen::fetch(const KardexRunCall &call, datalib::Recordset &rows)
{
    using datalib::SpArg;
    // Argument i is typed by types[i], so every call must keep filterArguments' order and its
    // count of fourteen.
    static const DbType types[] = {DbType::Text, DbType::Text, DbType::Text,  DbType::Text,    DbType::Text,
                                   DbType::Text, DbType::Text, DbType::Text,  DbType::Int32,   DbType::Text,
                                   DbType::Text, DbType::Text, DbType::Decimal, DbType::Int32};
    QList<SpArg> args;
    for (int i = 0; i < call.arguments.size(); ++i)
        args << SpArg::in(call.arguments.at(i), types[i]);
    try {
        // The hourglass covers only the procedure run and ends before any error box appears.
        core::Hourglass hourglass;
        rows = session::warehouseConnection().SPRecordset(call.procedure, args);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kKardexFailureFlags, windowTitle());
        return false;
    }
    return true;
}

namespace {

// Hands a run's rows to its member, with the state and (for the drill-down) the filters.
void showSummaryRun(SummaryMember member, const QString &caption, const datalib::Recordset &rows, const QList<QVariant> &args,
                    bool withContractors, bool stored)
{
    // The state comes from argument 8 and the dates from arguments 6 and 7; the contractor list in
    // argument 1 is passed on only when withContractors is set.
    KardexSummaryReport &report = summaryReport(member);
    report.setCaption(caption);
    report.dataControl().setRecordset(rows);
    const qint16 state = qint16(args.at(8).toInt());
    // Only a stored run calls ReportIni, so FrmMPPay's detailed run skips it.
    if (stored)
        report.ReportIni(state, args.at(6).toString(), args.at(7).toString(), withContractors ? args.at(1).toString() : QString());
    // Report labels are looked up by name, and a label the report lacks is skipped.
    if (reportman::Label *status = report.label(QStringLiteral("lblStatus")))
        status->setCaption(kardexStatusLine(state));
    report.Show();
}

}  // namespace

// --- the kardex screen

FrmKardexPay::FrmKardexPay() : KardexFilterScreen("FrmKardexPay", QStringLiteral("گزارش كاردكس پيمانكاران"))
{
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("ارسال به اکسل"));
    cmdClose = core::named<QPushButton>(this, "cmdClose", QStringLiteral("خروج"));
    picGridRpt = box("picGridRpt");
    // Nothing is placed between the filters and the buttons, and picGridRpt becomes the hidden
    // export grid.
    layOutWithExport(nullptr, cmdExcel, cmdClose, picGridRpt);
    resize(760, 520);
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
}

FrmKardexPay::~FrmKardexPay()
{
    Form_Unload();
}

void FrmKardexPay::Form_Load()
{
    KardexFilterScreen::Form_Load();
    // The export viewer is created after the base load, inside this screen's picGridRpt.
    makeExportViewer(picGridRpt);
}

void FrmKardexPay::unloadMore()
{
    KardexFilterScreen::unloadMore();
    // The base unbinds its combos first, then this screen releases the export viewer.
    releaseExportViewer();
}

KardexRunCall FrmKardexPay::reportCall() const
{
    // When aPayKardex is 0, GetPaymankaInfo runs and SarjamKala shows the result; any other value
    // uses the _Rial procedure and SarjamKalaRial. The call sends mode 0 and only the ticked
    // contractors.
    return {aPayKardex == 0 ? QStringLiteral("dbo.GetPaymankaInfo") : QStringLiteral("dbo.GetPaymankaInfo_Rial"),
            filterArguments(contractorListA(), 0)};
}

void FrmKardexPay::CmdOk_Click()
{
    const KardexRunCall call = reportCall();
    datalib::Recordset rows;
    if (!fetch(call, rows))
        return;
    // fetch has its own hourglass; this one covers filling and showing the report.
    core::Hourglass hourglass;
    showSummaryRun(aPayKardex == 0 ? SummaryMember::SarjamKala : SummaryMember::SarjamKalaRial, windowTitle(), rows,
                   call.arguments, true, true);
}

void FrmKardexPay::cmdExcel_Click()
{
    // The Excel export builds the same call as the report, so both get the same rows.
    exportRun(reportCall());
}

// --- the savings and surplus screen

const QString FrmMPPay::kCaption = QStringLiteral("گزارش صرفه جويي / مازاد پيمانكاران");

FrmMPPay::FrmMPPay() : KardexFilterScreen("FrmMPPay", kCaption)
{
    setHelpTopic(QStringLiteral("Html\\Kardex Peimankaran5.htm"));
    CmdOk->setText(QStringLiteral("تاييد"));
    auto *fraKind = core::named<QGroupBox>(this, "fraRptType", QStringLiteral("نوع گزارش"));
    OPtRptType[0] = core::named<QRadioButton>(fraKind, "OPtRptType0", QStringLiteral("سرجمع"));
    OPtRptType[1] = core::named<QRadioButton>(fraKind, "OPtRptType1", QStringLiteral("تفصيلي"));
    OPtRptType[0]->setChecked(true);
    auto *kind = new QHBoxLayout(fraKind);
    kind->addWidget(OPtRptType[0]);
    kind->addWidget(OPtRptType[1]);
    Command1 = core::named<QPushButton>(this, "Command1", QStringLiteral("بازگشت"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fraKind);
    buttons->addStretch(1);
    buttons->addWidget(CmdOk);
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_filters, 1);
    layout->addLayout(buttons);
    resize(760, 520);
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
}

FrmMPPay::~FrmMPPay()
{
    Form_Unload();
}

KardexRunCall FrmMPPay::reportCall() const
{
    // Sends mode 5 for the detailed kind and 4 for the summary, with the ticked contractors or all
    // of them.
    return {QStringLiteral("dbo.GetPaymankaInfo"), filterArguments(contractorListB(), OPtRptType[1]->isChecked() ? 5 : 4)};
}

void FrmMPPay::CmdOk_Click()
{
    const KardexRunCall call = reportCall();
    datalib::Recordset rows;
    if (!fetch(call, rows))
        return;
    core::Hourglass hourglass;
    // The mode is read back from argument 13. A summary run (4) goes to MPPay with its filters
    // stored through ReportIni, and a detailed run (5) goes to MPPayDetail without them. The
    // contractors are never passed on here.
    const bool summary = call.arguments.at(13).toInt() == 4;
    showSummaryRun(summary ? SummaryMember::MPPay : SummaryMember::MPPayDetail, windowTitle(), rows, call.arguments, false,
                   summary);
}

// --- the summary and detailed report

FrmSarjamTafziliPay::FrmSarjamTafziliPay()
    : KardexFilterScreen("FrmSarjamTafziliPay", QStringLiteral("گزارش سرجمع و تفصيلي پيمانكاران"))
{
    setHelpTopic(QStringLiteral("Html\\Kardex Peimankaran4.htm"));
    // The base block's frames are found by object name and retitled; a frame that is not found is
    // left alone.
    if (auto *fraKala = findChild<QGroupBox *>(QStringLiteral("fraKala")))
        fraKala->setTitle(QStringLiteral(" كالا "));
    if (auto *fraGKala = findChild<QGroupBox *>(QStringLiteral("fraGKala")))
        fraGKala->setTitle(QStringLiteral(" گروه كالا "));
    auto *fraTypes = core::named<QGroupBox>(this, "fraTypes");
    PicG1 = box("PicG1", fraTypes);
    PicC1 = box("PicC1", fraTypes);
    CmdSelectTypes[0] = core::named<QPushButton>(fraTypes, "CmdSelect2");
    CmdSelectTypes[1] = core::named<QPushButton>(fraTypes, "CmdSelect3");
    // All four select buttons show their pictures only.
    const QIcon tickAll = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon clearAll = style()->standardIcon(QStyle::SP_DialogDiscardButton);
    for (QPushButton *b : {CmdSelect[0], CmdSelectTypes[0]}) {
        b->setText(QString());
        b->setIcon(tickAll);
    }
    for (QPushButton *b : {CmdSelect[1], CmdSelectTypes[1]}) {
        b->setText(QString());
        b->setIcon(clearAll);
    }
    auto *typeButtons = new QHBoxLayout;
    typeButtons->addWidget(PicC1, 1);
    typeButtons->addWidget(CmdSelectTypes[0]);
    typeButtons->addWidget(CmdSelectTypes[1]);
    auto *types = new QVBoxLayout(fraTypes);
    types->addWidget(PicG1, 1);
    types->addLayout(typeButtons);

    auto *fraKind = core::named<QGroupBox>(this, "fraRptKind", QStringLiteral(" نوع گزارش "));
    OPtSarjam = core::named<QRadioButton>(fraKind, "OPtSarjam", QStringLiteral("سر جمع طرف حسابها"));
    OPtTafkikTarakonesh = core::named<QRadioButton>(fraKind, "OPtTafkikTarakonesh", QStringLiteral("به تفكيك تراكنش و طرف حسابها"));
    OPtSarjam->setChecked(true);
    auto *kind = new QVBoxLayout(fraKind);
    kind->addWidget(OPtSarjam);
    kind->addWidget(OPtTafkikTarakonesh);

    auto *fraMore = core::named<QGroupBox>(this, "fraMore");
    Dcbvemak = core::named<datalib::DataCombo>(fraMore, "Dcbvemak");
    TxtShomarehSanad = core::named<QLineEdit>(fraMore, "TxtShomarehSanad");
    TxtShomarehErja = core::named<QLineEdit>(fraMore, "TxtShomarehErja");
    auto *more = new QGridLayout(fraMore);
    const std::pair<const char *, QWidget *> rows[] = {
        {"وماک تحويل گيرنده", Dcbvemak}, {"شماره سند", TxtShomarehSanad}, {"شماره مرجع", TxtShomarehErja}};
    int row = 0;
    for (const auto &[label, w] : rows) {
        more->addWidget(new QLabel(QString::fromUtf8(label), fraMore), row, 0);
        more->addWidget(w, row++, 1);
    }

    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral(" اکسل"));
    cmdClose = core::named<QPushButton>(this, "cmdClose", QStringLiteral("خروج"));
    PicRpt = box("PicRpt");
    auto *side = new QHBoxLayout;
    side->addWidget(fraTypes, 1);
    side->addWidget(fraMore, 1);
    side->addWidget(fraKind);
    layOutWithExport(side, cmdExcel, cmdClose, PicRpt);
    resize(820, 640);
    for (int i = 0; i < 2; ++i)
        connect(CmdSelectTypes[i], &QPushButton::clicked, this, [this, i] { CmdSelect_Click(i + 2); });
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
}

FrmSarjamTafziliPay::~FrmSarjamTafziliPay()
{
    Form_Unload();
}

void FrmSarjamTafziliPay::Form_Load()
{
    // The type picker is built and refreshed, and Dcbvemak bound, before the base load builds the
    // contractor picker.
    BuildTransactionTypePicker();
    datalib::BindComponent(session::warehouseConnection(), Dcbvemak, QStringLiteral(" Select * from aVemak where identifier is not null"),
                           QStringLiteral("vemakSn"), QStringLiteral("Dsc"));
    KardexFilterScreen::Form_Load();
    makeExportViewer(PicRpt);
}

void FrmSarjamTafziliPay::BuildTransactionTypePicker()
{
    dataview::CXDataView &dv = newView();
    m_types = &dv;
    dv.Init(PicG1, nullptr, PicC1, nullptr, 232);
    dv.setTableName(QStringLiteral("V_aPayTarakonesh"));
    dv.setSQLOrderBy(QStringLiteral("Olaviyat"));
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("PayTarakoneshSn"), QString(), 1);
    f.Add(QStringLiteral("Name")).setCaption(QStringLiteral("نوع تراكنش"));
    f.Add(QStringLiteral("{0} As Ok"), QStringLiteral("CheckBox")).setCaption(QStringLiteral("انتخاب"));
    dv.Grid()->setEditable(2);
    // This picker is refreshed as soon as it is built, while the contractor picker is refreshed by
    // the state option.
    dv.Refresh();
}

void FrmSarjamTafziliPay::unloadMore()
{
    KardexFilterScreen::unloadMore();
    datalib::UnboundComponent(Dcbvemak);
    releaseExportViewer();
}

void FrmSarjamTafziliPay::CmdSelect_Click(int index)
{
    // Indexes 0 and 1 tick or clear the contractors, and 2 and 3 tick or clear the transaction
    // types; any other value does nothing.
    if (index == 0 || index == 1)
        CheckAllContractors(index);
    else if (index == 2 || index == 3)
        setTicks(m_types, index - 2);
}

QString FrmSarjamTafziliPay::transactionTypeList() const
{
    return keysOrEvery(m_types, QStringLiteral("PayTarakoneshSn"));
}

qint32 FrmSarjamTafziliPay::reportMode() const
{
    // Mode 2 splits by transaction and contractor, and mode 1 sums per contractor; CmdOk_Click
    // chooses the report member by this value.
    return OPtTafkikTarakonesh->isChecked() ? 2 : 1;
}

KardexRunCall FrmSarjamTafziliPay::reportCall() const
{
    QList<QVariant> args = filterArguments(contractorListB(), reportMode());
    // The type list goes in after ",' ": its leading blank belongs to the text.
    args[9] = QString(QStringLiteral(" ") + transactionTypeList());
    args[10] = TxtShomarehSanad->text().trimmed();
    args[11] = TxtShomarehErja->text().trimmed();
    Decimal vemak;
    // Without a listed vemak the decimal stays default-constructed, and it is sent as argument 12
    // in either case.
    if (Dcbvemak->MatchedWithList())
        vemak = dbvalue::toDecimal(Dcbvemak->BoundText()).value_or(Decimal());
    args[12] = dbvalue::fromDecimal(vemak);
    return {QStringLiteral("dbo.GetPaymankaInfo"), args};
}

void FrmSarjamTafziliPay::CmdOk_Click()
{
    const KardexRunCall call = reportCall();
    // The state is stored from the call before the fetch, so it changes even when the fetch fails.
    m_state = call.arguments.at(8).toInt();
    datalib::Recordset rows;
    if (!fetch(call, rows))
        return;
    core::Hourglass hourglass;
    // Mode 2 goes to the transaction report; mode 1 goes to OnlySarjam, whose ReportIni receives
    // only the state.
    if (call.arguments.at(13).toInt() == 2) {
        ShowSummaryWithTransactions(rows, qint16(m_state));
        return;
    }
    KardexSummaryReport &report = summaryReport(SummaryMember::OnlySarjam);
    report.setCaption(windowTitle());
    report.dataControl().setRecordset(rows);
    report.ReportIni(qint16(m_state));
    if (reportman::Label *status = report.label(QStringLiteral("lblStatus")))
        status->setCaption(kardexStatusLine(m_state));
    report.Show();
}

void FrmSarjamTafziliPay::ShowSummaryWithTransactions(const datalib::Recordset &rows, qint16 state)
{
    KardexSummaryReport &report = summaryReport(SummaryMember::WithTarakonesh);
    report.setCaption(windowTitle());
    report.dataControl().setRecordset(rows);
    // Renames the item code and item name labels of the WithTarakonesh member, skipping any label
    // it lacks.
    for (const auto &[label, caption] : {std::pair{"lblkalaCode", "كد كالا"}, std::pair{"lblKalaName", "نام كالا"}}) {
        if (reportman::Label *l = report.label(QString::fromLatin1(label)))
            l->setCaption(QString::fromUtf8(caption));
    }
    // Each report field is bound by name to a recordset column; each field ending in S takes the
    // same column as its plain partner, and fields the report lacks are skipped.
    const std::pair<const char *, const char *> bindings[] = {
        {"F_KalaCode", "KalaCode"},
        {"F_Kalaname", "kalaName"},
        {"F_MeghdareSadereh", "MeghdareSadereh"},
        {"F_MeghdareSaderehS", "MeghdareSadereh"},
        {"F_MeghdareVaredeh", "MeghdareVaredeh"},
        {"F_MeghdareVaredehS", "MeghdareVaredeh"},
        {"FldMjdMojodiAvalDore", "MojodiAvalDore"},
        {"FldMjdMojodiAvalDoreS", "MojodiAvalDore"},
        {"F_Tarakonesh", "TarakoneshDsc"},
        {"F_Vahed", "Vahed"},
        {"F_Tarafesanad", "TarafeSanad"},
        {"F_GorooheKala", "GKala"},
        {"F_GorooheKalaCode", "GorooheKalaCode"},
    };
    for (const auto &[field, column] : bindings) {
        if (reportman::Field *f = report.field(QString::fromLatin1(field)))
            f->setDataField(QString::fromLatin1(column));
    }
    if (reportman::Label *status = report.label(QStringLiteral("lblStatus")))
        status->setCaption(kardexStatusLine(state));
    report.Show();
}

void FrmSarjamTafziliPay::cmdExcel_Click()
{
    // The export uses the same call as the report, with the types, numbers and vemak already
    // filled.
    exportRun(reportCall());
}

}  // namespace vemak::contractors
