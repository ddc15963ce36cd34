/*
 * Defines the two-period price comparison screen. The constructor builds the widgets and wires the
 * three buttons. Form_Load creates the date controls and the data view, and until it has run the
 * button handlers return early on a null view. A run validates both dates, calls _sp_GetGheymat
 * with the marked transactions, and replaces the stored rows, call and decimal choice only when
 * the call succeeds. The grid formats then follow that stored choice, not the live radio buttons.
 */
#include "reports/valuation/frmGetGheymat.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/KeyList.h"
#include "dataview/frmShowHideCols.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::reports {

namespace {

// Flags for the missing-date messages, shown as critical and read right to left.
constexpr qint32 kGheymatDateFlags = os::MbCritical | os::MbRtlReading;
// Settings key shared by the run (LoadColsSetting) and the column chooser, so both read and write
// the same column choice.
const QString kGheymatColumnsName = QStringLiteral("frmGetGheymat");
// The saving or increase column, formatted with parentheses.
const QString kGheymatSaving = QStringLiteral("SarfeJooie");

}  // namespace

const QString frmGetGheymat::kCaption =
    QStringLiteral("گزارش مقايسه قيمت هاي دو دوره - تعيين صرفه جويي/افزايش قيمت");
// Passed as the transactions argument unchanged when no receipt type is marked.
const QString frmGetGheymat::kDefaultTransactions = QStringLiteral("1 , 2 , 3 , 5 , 7 , 8 , 10 , 11 , 18 ");

frmGetGheymat::frmGetGheymat() : ScreenBase("frmGetGheymat", kCaption)
{
    setHelpTopic(QStringLiteral("Html\\Re Riali Mohasebe Average Price ba Traconesh.htm"));
    auto *fraDate = core::named<QGroupBox>(this, "fraDate", QStringLiteral(" تاريخ رسيد"));
    txtFDate1 = core::named<QLineEdit>(fraDate, "txtFDate1");
    txtTDate1 = core::named<QLineEdit>(fraDate, "txtTDate1");
    auto *dates = new QVBoxLayout(fraDate);
    // Puts each label and its date box on one line.
    for (const auto &[label, edit] : {std::pair{QStringLiteral("از "), txtFDate1}, std::pair{QStringLiteral("تا "), txtTDate1}}) {
        auto *line = new QHBoxLayout;
        line->addWidget(new QLabel(label, fraDate));
        line->addWidget(edit);
        dates->addLayout(line);
    }
    lstVemak = core::named<dataview::KeyList>(this, "lstVemak");
    auto *fraDigits = core::named<QGroupBox>(this, "fraDigits", QStringLiteral("اعشار"));
    optWDigit = core::named<QRadioButton>(fraDigits, "optWDigit", QStringLiteral("نمايش با اعشار"));
    optWODigit = core::named<QRadioButton>(fraDigits, "optWODigit", QStringLiteral("نمايش بدون اعشار"));
    auto *digits = new QVBoxLayout(fraDigits);
    digits->addWidget(optWDigit);
    digits->addWidget(optWODigit);
    // No decimals is the default until the user chooses otherwise.
    optWODigit->setChecked(true);
    cmdOk = core::named<QPushButton>(this, "cmdOk", QStringLiteral("تاييد"));
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("EXCEL"));
    cmdShowHideCols = core::named<QPushButton>(this, "cmdShowHideCols", QStringLiteral("انتخاب ستونها"));
    // These boxes host the data view: PicG takes the grid, and PicC and PicN are passed to Init
    // with it.
    PicG = box("PicG");
    PicC = box("PicC");
    PicN = box("PicN");

    auto *transactions = new QVBoxLayout;
    transactions->addWidget(new QLabel(QStringLiteral("انتخاب نوع  رسيدها"), this));
    transactions->addWidget(lstVemak, 1);
    auto *strip = new QHBoxLayout;
    strip->addWidget(fraDate);
    strip->addLayout(transactions, 1);
    strip->addWidget(fraDigits);
    strip->addWidget(cmdOk);
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(PicG, 1);
    gridRow->addWidget(PicN);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdShowHideCols);
    buttons->addWidget(cmdExcel);
    buttons->addWidget(PicC, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(strip);
    layout->addLayout(gridRow, 1);
    layout->addLayout(buttons);
    resize(860, 560);
    setViewsEndFirst(true);

    // All three buttons call handlers that first check m_dv, so clicks before load or after unload
    // do nothing.
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdShowHideCols, &QPushButton::clicked, this, [this] { cmdShowHideCols_Click(); });
}

frmGetGheymat::~frmGetGheymat()
{
    Form_Unload();
}

void frmGetGheymat::Form_Load()
{
    core::installEnterMovesFocus(this);
    core::SessionState &s = core::session();
    // The date controls are created here, not in the constructor, and are attached to the boxes
    // the constructor made.
    m_fromDate = s.gTemplate->NewDateCtrl();
    m_fromDate->setTextBox(txtFDate1);
    m_toDate = s.gTemplate->NewDateCtrl();
    m_toDate->setTextBox(txtTDate1);
    // The stored form of today: the first of the year is its year with "0101" in both
    // centuries (the eight-digit form from 1400 on would name no stored day).
    const QString today = core::ShamsiDateOf(os::clock().now().date(), 0);
    m_fromDate->setValue(today.left(today.size() - 4) + QStringLiteral("0101"));
    m_toDate->setValue(today);
    datalib::Connection &connection = session::warehouseConnection();
    // The receipt types are keyed by TarakoneshID with Dsc as the text shown. Their keys make up
    // the transactions argument.
    lstVemak->fill(connection, QStringLiteral("select * from VW_TarakoneshGetGheymat ORDER BY TarakoneshID"),
                   QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));

    // The form is hidden while it is centred and its data view is built, then shown once the view
    // exists.
    hide();
    core::CenterForm(this);
    dataview::CXDataView &dv = newView();
    m_dv = &dv;
    dv.Init(PicG, nullptr, PicC, PicN,
            datalib::OptPrint | datalib::OptFilter | datalib::OptRefresh | datalib::OptClose);
    // View-only and not editable in the grid, so the report rows cannot be changed on screen.
    dv.setAccessRight(session::RightView);
    dv.setEditInGrid(false);
    // A direct connection makes the format handler run inside the view's request, before the grid
    // is drawn.
    connect(&dv, &dataview::CXDataView::GetGridProperties, this, [this] { DV_GetGridProperties(); }, Qt::DirectConnection);
    show();
    setTahomaFonts();
    tuneFrames();
}

// Clearing m_dv first makes every button handler a no-op afterwards. Each date control present
// gets Done before it is released; the null check covers an unload without a load.
void frmGetGheymat::unloadMore()
{
    m_dv = nullptr;
    for (std::unique_ptr<datalib::DateCtrl> *ctrl : {&m_fromDate, &m_toDate}) {
        if (*ctrl)
            (*ctrl)->Done();
        ctrl->reset();
    }
}

QString frmGetGheymat::transactionsText() const
{
    const QVector<bool> marked = lstVemak->selection();
    if (!marked.contains(true))
        return kDefaultTransactions;
    // The kit's spaced join of the marked keys without its leading blank: "1 , 5".
    return dataview::JoinSelectedKeys(lstVemak->keys(), marked, dataview::KeyListForm::Spaced).mid(1);
}

// The from date is checked before the to date, so with both empty only the from message shows.
void frmGetGheymat::cmdOk_Click()
{
    if (!m_dv)
        return;
    const QString from = m_fromDate->Value().trimmed();
    const QString to = m_toDate->Value().trimmed();
    if (from.isEmpty()) {
        core::TemplateMsgBox(QString(QStringLiteral("از تاريخ مشخص نشده است") + u'\n'), kGheymatDateFlags, QStringLiteral("خطا"));
        return;
    }
    if (to.isEmpty()) {
        core::TemplateMsgBox(QString(QStringLiteral("تا تاريخ مشخص نشده است") + u'\n'), kGheymatDateFlags, QStringLiteral("خطا"));
        return;
    }
    using dataview::ReportArg;
    // The call is held in a pointer and moved into m_lastCall only after it succeeds, so a failed
    // run leaves the previous call, rows and decimal choice in place.
    auto call = std::make_unique<dataview::ReportCall>(QStringLiteral("_sp_GetGheymat"));
    *call << ReportArg::text(from) << ReportArg::text(to) << ReportArg::text(transactionsText());
    core::Hourglass hourglass;
    // The grid box is hidden during the query and shown again on both the success and the error
    // path.
    PicG->hide();
    try {
        datalib::Recordset rows = call->run(session::warehouseConnection());
        m_lastCall = std::move(call);
        m_rows = std::move(rows);
        // The decimal choice is captured before the data source is set, so the format handler sees
        // this run's choice.
        m_runWithDigits = optWDigit->isChecked();
        m_dv->setDataSource(&m_rows);
        // The stored column choice is applied after the new rows are in place, so columns the user
        // hid stay hidden.
        dataview::frmShowHideCols::LoadColsSetting(*m_dv->FlexGrid(), kGheymatColumnsName);
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical | os::MbRightAlign | os::MbRtlReading, windowTitle());
    }
    PicG->show();
}

void frmGetGheymat::DV_GetGridProperties()
{
    datalib::FlexGrid &g = *m_dv->FlexGrid();
    // A general format goes through index -1 first, then single columns override it: the saving
    // column in parentheses, and the code and name columns with no format.
    g.setColFormat(-1, m_runWithDigits ? QStringLiteral("#,#.000") : QStringLiteral("#,#"));
    // ColIndex gives a negative value when a result has no such column, and that column is then
    // skipped.
    const int saving = g.ColIndex(kGheymatSaving);
    if (saving >= 0)
        g.setColFormat(saving, m_runWithDigits ? QStringLiteral("(#,#.000)") : QStringLiteral("(#,#)"));
    for (const QString &key : {QStringLiteral("[كد كالا]"), QStringLiteral("[نام كالا]")}) {
        const int col = g.ColIndex(key);
        if (col >= 0)
            g.setColFormat(col, QString());
    }
}

// Exports what the grid currently shows, with its current row and column counts, starting from 1
// and with an empty title argument.
void frmGetGheymat::cmdExcel_Click()
{
    if (!m_dv)
        return;
    core::Hourglass hourglass;
    datalib::FlexGrid *g = m_dv->FlexGrid();
    core::ExportGridToExcel(this, g->tableView(), qint16(g->Rows()), qint16(g->Cols()), 1, QString());
}

void frmGetGheymat::cmdShowHideCols_Click()
{
    if (m_dv)
        dataview::frmShowHideCols::chooseColumns(*m_dv->FlexGrid(), kGheymatColumnsName, this);
}

}  // namespace vemak::reports
