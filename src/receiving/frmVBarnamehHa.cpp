/*
 * Builds the entry-notice report window. The constructor creates and lays out a warehouse list, a
 * date range, state, lab-result and registration options, a goods range, a counterparty combo, and
 * a hidden totals frame beside the command buttons. Form_Load fills these from the warehouse
 * connection and opens a viewer with merged grid properties. cmdOK_Click checks the inputs, has
 * reportCall turn the options into a stored-procedure call, runs it, keeps the call once it
 * succeeds and shows its rows; showTotals then sums two columns. unloadMore unbinds the goods
 * range and closes the viewer.
 */
#include "receiving/frmVBarnamehHa.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "dataview/GoodsRange.h"
#include "dataview/KeyList.h"
#include "dataview/ReportFilterPanel.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::receiving {

namespace {

using dataview::ReportArg;

const QString kNoticeReportName = QStringLiteral("frmVBarnamehHa");
const QString kNoticeReportRegistration = QStringLiteral("frmSystemfld_VBarnamehHa");
// Critical, right-aligned, read right to left (1572880).
constexpr qint32 kNoticeReportFlags = os::MbCritical | os::MbRightAlign | os::MbRtlReading;
constexpr qint32 kNoticeReportFullRights = 15;

// The "?" takes the user's id, and the name column is aliased to the caption that lstVemak shows.
const QString kNoticeReportWarehouses = QStringLiteral(
    "SELECT vemaksn,Dsc AS وماک From Vw_Avemak WHERE  vemaksn IN(SELECT vemakid FROM auservemak WHERE userid = ? And "
    "Enabled = 1)");
// Only rows with IsTabadol=1, shown as code and name, sorted by the code read as an integer.
const QString kNoticeReportCounterparties = QStringLiteral(
    "SELECT TarafeSanadSN, TarafeSanadCode, Convert(varchar, TarafeSanadCode) + ' - ' + Dsc AS Dsc From aTarafeSanad where "
    "IsTabadol=1 ORDER BY Convert(int,TarafeSanadCode)");

QRadioButton *noticeOption(QWidget *parent, const char *name, const char *caption)
{
    return core::named<QRadioButton>(parent, name, QString::fromUtf8(caption));
}

// The sum of a grid column by its key over the data rows, as a plain number.
QString noticeColumnSum(datalib::FlexGrid &g, const QString &key)
{
    // Example: a grid with one fixed row and four rows in all sums rows 1 to 3 of the column. An
    // unknown key, or a grid holding only fixed rows, gives "0". The double sum is normalized as a
    // Decimal before it becomes text.
    const int col = g.ColIndex(key);
    if (col < 0 || g.Rows() <= g.FixedRows())
        return QStringLiteral("0");
    return Decimal::fromDouble(g.Aggregate(datalib::FlexGrid::SubtotalSum, g.FixedRows(), col, g.Rows() - 1, col))
        .normalized()
        .toString();
}

}  // namespace

frmVBarnamehHa::frmVBarnamehHa()
    : ScreenBase("frmVBarnamehHa", QStringLiteral("گزارش اطلاعيه ورود")), ReportWindow(this, kNoticeReportName)
{
    setHelpTopic(QStringLiteral("Html\\Re Meghdari Etelaie Vorood.htm"));
    auto *frame = core::named<QGroupBox>(this, "Frame1");
    lstVemak = core::named<dataview::KeyList>(frame, "lstVemak");
    auto *dates = core::named<QGroupBox>(frame, "fraDate", QStringLiteral(" تاريخ "));
    txtFDate = core::named<QLineEdit>(dates, "txtFDate");
    txtTDate = core::named<QLineEdit>(dates, "txtTDate");
    auto *states = core::named<QGroupBox>(frame, "fraVaziat", QStringLiteral(" وضعيت "));
    optVaziat1 = noticeOption(states, "optVaziat1", "نهايي");
    optVaziat2 = noticeOption(states, "optVaziat2", "موقت و نهايي");
    // Defaults: the temporary-and-final state, any lab result, and "no" for registration data.
    optVaziat2->setChecked(true);
    auto *lab = core::named<QGroupBox>(frame, "fraAzmayesh", QStringLiteral("نتيجه در آزمايشگاه"));
    opnAzmayesh1 = noticeOption(lab, "opnAzmayesh1", "اختياري");
    opnAzmayesh2 = noticeOption(lab, "opnAzmayesh2", " اجباري وزن تقريبي");
    opnAzmayesh3 = noticeOption(lab, "opnAzmayesh3", "اجباري درجه خلوص");
    opnAzmayeshAll = noticeOption(lab, "opnAzmayeshAll", "همه");
    opnAzmayeshAll->setChecked(true);
    dbcFKala = core::named<datalib::DataCombo>(frame, "dbcFKala");
    dbcTKala = core::named<datalib::DataCombo>(frame, "dbcTKala");
    dcbTarafSanad = core::named<datalib::DataCombo>(frame, "dcbTarafSanad");
    frmSystemfld_VBarnamehHa = core::named<QGroupBox>(frame, "frmSystemfld_VBarnamehHa", QStringLiteral(" اطلاعات ثبت "));
    optVaziat0 = noticeOption(frmSystemfld_VBarnamehHa, "optVaziat0", "بله");
    optVaziat3 = noticeOption(frmSystemfld_VBarnamehHa, "optVaziat3", "خير");
    optVaziat3->setChecked(true);
    cmdOK = core::named<QPushButton>(frame, "cmdOk", QStringLiteral("تاييد"));
    cmdExit = core::named<QPushButton>(frame, "cmdExit", QStringLiteral("خروج"));
    QHBoxLayout *buttons = makeCommandRow(CommandOrder::ColumnsFirst, QStringLiteral("انتخاب ستونها"));
    // The totals frame sits in the command row and stays hidden until showTotals finds a
    // from-goods chosen.
    frameSum = core::named<QGroupBox>(buttons->parentWidget(), "frameSum", QStringLiteral("   جمع  "));
    lblSumVorood = core::named<QLabel>(frameSum, "lblSumVorood");
    lblSumErsal = core::named<QLabel>(frameSum, "lblSumErsal");
    frameSum->hide();

    auto *dateRow = new QHBoxLayout(dates);
    dateRow->addWidget(new QLabel(QStringLiteral("از :"), dates));
    dateRow->addWidget(txtFDate);
    dateRow->addWidget(new QLabel(QStringLiteral("تا :"), dates));
    dateRow->addWidget(txtTDate);
    auto *stateRow = new QVBoxLayout(states);
    stateRow->addWidget(optVaziat1);
    stateRow->addWidget(optVaziat2);
    auto *labRow = new QVBoxLayout(lab);
    for (QRadioButton *o : {opnAzmayesh1, opnAzmayesh2, opnAzmayesh3, opnAzmayeshAll})
        labRow->addWidget(o);
    auto *registrationRow = new QHBoxLayout(frmSystemfld_VBarnamehHa);
    registrationRow->addWidget(optVaziat0);
    registrationRow->addWidget(optVaziat3);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("انتخاب وماک "), frame), 0, 0);
    top->addWidget(lstVemak, 1, 0, 3, 1);
    top->addWidget(dates, 1, 1);
    top->addWidget(states, 2, 1);
    top->addWidget(frmSystemfld_VBarnamehHa, 3, 1);
    top->addWidget(lab, 1, 2, 3, 1);
    auto *run = new QVBoxLayout;
    run->addWidget(cmdOK);
    run->addWidget(cmdExit);
    top->addLayout(run, 1, 3, 3, 1);
    auto *goods = new QHBoxLayout;
    goods->addWidget(new QLabel(QStringLiteral("از كالا"), frame));
    goods->addWidget(dbcFKala, 1);
    goods->addWidget(new QLabel(QStringLiteral("تا كالا"), frame));
    goods->addWidget(dbcTKala, 1);
    goods->addWidget(new QLabel(QStringLiteral("پيمانکار"), frame));
    goods->addWidget(dcbTarafSanad, 1);
    auto *inputs = new QVBoxLayout(frame);
    inputs->addLayout(top);
    inputs->addLayout(goods);
    auto *sums = new QHBoxLayout(frameSum);
    sums->addWidget(new QLabel(QStringLiteral("جمع ورود"), frameSum));
    sums->addWidget(lblSumVorood);
    sums->addWidget(new QLabel(QStringLiteral("جمع ارسال"), frameSum));
    sums->addWidget(lblSumErsal);
    // The totals first, the command buttons after a stretch.
    buttons->insertWidget(0, frameSum);
    buttons->insertStretch(1, 1);
    frameWindow(frame, NavigatorPlace::AboveGrid, QSize(900, 640), [this] { cmdOK_Click(); });
}

frmVBarnamehHa::~frmVBarnamehHa()
{
    Form_Unload();
}

void frmVBarnamehHa::Form_Load()
{
    core::installEnterMovesFocus(this);
    core::CenterForm(this);
    core::SessionState &s = core::session();
    // The registration group, which picks the procedure, is shown only when the right read under
    // its own name equals kNoticeReportFullRights. When hidden, its default "no" stays checked, so
    // spr_VBarnamehHa is always used.
    frmSystemfld_VBarnamehHa->setVisible(session::GetAccessRight(kNoticeReportRegistration) == kNoticeReportFullRights);
    // Default range: yesterday to today by the local clock, as Shamsi dates.
    const QDate today = os::clock().now().date();
    openDates(txtFDate, core::ShamsiDateOf(today.addDays(-1), 0), txtTDate, core::ShamsiDateOf(today, 0));

    datalib::Connection &connection = session::warehouseConnection();
    lstVemak->fill(connection.Execute(kNoticeReportWarehouses, {s.gUserID}), QStringLiteral("VemakSn"),
                   QStringLiteral("وماک"));
    // Every warehouse starts selected, keyed by VemakSn and shown by the aliased caption column.
    lstVemak->selectAll();
    // The goods range is bound with the fill-on-focus mode.
    dataview::bindGoodsRange(connection, dbcFKala, dbcTKala, dataview::GoodsRangeFill::OnGainFocus, true);
    datalib::BindComponent(connection, dcbTarafSanad, kNoticeReportCounterparties, QStringLiteral("TarafeSanadSn"),
                           QStringLiteral("Dsc"), QStringLiteral("TarafeSanadCode"));

    openViewer(
        connection, picMrpGrid, picN,
        [](dataview::CXViewer &viewer) {
            dataview::ReportFilterPanel::setMergedGridProperties(viewer, dataview::ReportFilterPanel::documentMergeKeys());
        },
        true);
    setTahomaFonts();
}

void frmVBarnamehHa::unloadMore()
{
    // Both goods combos are unbound before the viewer closes.
    for (datalib::DataCombo *combo : {dbcFKala, dbcTKala})
        datalib::UnboundComponent(combo);
    closeViewer();
}

dataview::ReportCall frmVBarnamehHa::reportCall(const QString &from, const QString &to) const
{
    // The procedure follows the registration option: spr_VBarnamehHa when "no" is checked,
    // spr_VBarnamehHaSys otherwise.
    dataview::ReportCall call(optVaziat3->isChecked() ? QStringLiteral("spr_VBarnamehHa")
                                                      : QStringLiteral("spr_VBarnamehHaSys"));
    // The lab argument is 0, 1 or 2 for the first three options, and null when "all" is checked.
    ReportArg lab = ReportArg::null();
    if (opnAzmayesh1->isChecked())
        lab = ReportArg::int16(0);
    else if (opnAzmayesh2->isChecked())
        lab = ReportArg::int16(1);
    else if (opnAzmayesh3->isChecked())
        lab = ReportArg::int16(2);
    // A counterparty that is typed but not matched to the list counts as none. None goes as a
    // default-constructed Decimal, not as null.
    const std::optional<Decimal> chosen =
        dcbTarafSanad->MatchedWithList() ? dbvalue::toDecimal(dcbTarafSanad->BoundText()) : std::nullopt;
    const ReportArg counterparty = ReportArg::decimal(chosen.value_or(Decimal()));
    // Argument order: the list's keys joined in spaced form, a null, the two dates, the from and
    // to goods, the state list ("4" when the first state option is checked, else "1,4"), the lab
    // value, and the counterparty.
    call << ReportArg::text(lstVemak->joinedKeys(dataview::KeyListForm::Spaced)) << ReportArg::null()
         << ReportArg::text(from) << ReportArg::text(to) << dataview::ReportFilterPanel::goodsArgument(dbcFKala)
         << dataview::ReportFilterPanel::goodsArgument(dbcTKala)
         << ReportArg::text(optVaziat1->isChecked() ? QStringLiteral("4") : QStringLiteral("1,4")) << lab
         << counterparty;
    return call;
}

void frmVBarnamehHa::cmdOK_Click()
{
    if (!Viewer())
        return;
    const QString from = fromDate()->Value().trimmed();
    const QString to = toDate()->Value().trimmed();
    QString missing;
    // Only the selected warehouses are reported: an untouched list is not "all" here.
    if (!lstVemak->selection().contains(true))
        missing += QStringLiteral("\rوماک مشخص نشده است\r\n");
    if (from.isEmpty())
        missing += QStringLiteral("\rاز تاريخ مشخص نشده است");
    if (to.isEmpty())
        missing += QStringLiteral("\rتا تاريخ مشخص نشده است");
    if (!missing.isEmpty()) {
        core::TemplateMsgBox(missing, kNoticeReportFlags, windowTitle());
    } else {
        // The call is stored only after it runs without error, so a failed run leaves the previous
        // call in m_lastCall.
        auto call = std::make_unique<dataview::ReportCall>(reportCall(from, to));
        try {
            core::Hourglass hourglass;
            datalib::Recordset rows = call->run(session::warehouseConnection());
            m_lastCall = std::move(call);
            showResult(std::move(rows));
        } catch (const DbError &e) {
            core::TemplateMsgBox(e.message(), kNoticeReportFlags, windowTitle());
        }
    }
    // Totals are refreshed after every press, even when inputs were missing or the run failed,
    // from whatever the grid shows.
    showTotals();
}

void frmVBarnamehHa::showTotals()
{
    // Totals appear only when the from-goods combo matches an item; otherwise the frame hides.
    if (!dbcFKala->MatchedWithList()) {
        frameSum->hide();
        return;
    }
    datalib::FlexGrid &g = *Viewer()->FlexGrid();
    lblSumVorood->setText(noticeColumnSum(g, QStringLiteral("مقدار ورود")));
    lblSumErsal->setText(noticeColumnSum(g, QStringLiteral("مقدار ارسالي")));
    frameSum->show();
}

void frmVBarnamehHa::CmdSel_Click(int Index)
{
    // Index 0 selects all warehouses and 1 clears the selection; other indexes do nothing.
    if (Index == 0)
        lstVemak->selectAll();
    else if (Index == 1)
        lstVemak->clearSelection();
}

}  // namespace vemak::receiving
