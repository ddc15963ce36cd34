/*
 * Builds the document pricing screen and runs its steps on the warehouse connection. The
 * constructor lays out the inputs, the option frame, the run buttons and a list area that starts
 * hidden. Form_Load binds the combos to their queries and creates the date control and the grid
 * viewer, and unloadMore releases them. The option buttons decide which run's method box and
 * button are enabled, while access rights decide which run buttons are visible at all. The
 * document check and the main run share checksPass and RefreshViewer, and the main run calls
 * spm_INVCLC7 only when the check lists no rows. The two side runs share runSideProcedure.
 */
#include "platform/reportman/ReportTypes.h"
#include "valuation/frmGheymatGozari.h"

#include "core/Preferences.h"
#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/MessageBox.h"
#include "session/AuditLog.h"
#include "session/Rights.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::valuation {

namespace {

using reportman::kTwipsPerPixel;
// Access value a run button must match exactly, in applyRights, to stay visible; any other value
// hides it.
constexpr int kGheymatFullRights = 15;
// Messages used in this order: checksPass for missing main inputs, runSideProcedure for missing
// side inputs, checksPass for a date before the active period, and both run paths when a procedure
// throws.
const QString kGheymatMissing = QStringLiteral("اطلاعات كامل نيست");
const QString kGheymatSideMissing = QStringLiteral("اطلاعات ورودي ناقص يا اشتباه است");
const QString kGheymatOutsidePeriod = QStringLiteral("تاريخ مورد نظر خارج از دوره فعال وماک مي باشد");
const QString kGheymatFailed = QStringLiteral("قيمت گذاري انجام نشد");

// A combo counts as filled only when its text matches an entry of its list, so typed text that
// picks nothing counts as empty.
bool gheymatFilled(const datalib::DataCombo *combo)
{
    return combo->MatchedWithList();
}

// The trimmed bound value, or an empty string when the combo is not filled; the procedure
// arguments below are built from this.
QString gheymatValue(const datalib::DataCombo *combo)
{
    return gheymatFilled(combo) ? dbvalue::toText(combo->BoundText()).trimmed() : QString();
}

// Turns an empty text into a null QVariant, so SP_Sanad_Erja receives NULL rather than an empty
// string.
QVariant gheymatOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

frmGheymatGozari::frmGheymatGozari() : ScreenBase("frmGheymatGozari", QStringLiteral("قيمت گذاري اسناد"))
{
    setHelpTopic(QStringLiteral("Html\\Price Asnad.htm"), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    auto *details = new QWidget(this);
    txtDate = core::named<QLineEdit>(details, "txtDate");
    dc_noevemak = core::named<datalib::DataCombo>(details, "dc_noevemak");
    dcbKalaID1 = core::named<datalib::DataCombo>(details, "dcbKalaID1");
    dcbKalaID2 = core::named<datalib::DataCombo>(details, "dcbKalaID2");
    dcUnreliablePricingType = core::named<datalib::DataCombo>(details, "dcUnreliablePricingType");
    dcPricingType = core::named<datalib::DataCombo>(details, "dcPricingType");
    lblUnreliablePricing = core::named<QLabel>(details, "lblUnreliablePricing", QStringLiteral("روش قيمت گذاري(غيرقابل استناد)"));
    lblPricingType = core::named<QLabel>(details, "lblPricingType", QStringLiteral("روش قيمت گذاري رسيد بدون فاکتور"));
    Frame1 = core::optionFrame(details, "Frame1", QStringLiteral("نوع قيمت گذاري"));
    optMainPricing = core::addOption(Frame1, "optMainPricing", QStringLiteral("اصلي"));
    optUnreliablePricing = core::addOption(Frame1, "optUnreliablePricing", QStringLiteral("غيرقابل استناد"));
    optWithoutFactor = core::addOption(Frame1, "optWithoutFactor", QStringLiteral("رسيد بدون فاکتور"));
    cmdAsnadOk = core::named<QPushButton>(details, "cmdAsnadOk", QStringLiteral("صحت اسناد"));
    cmdGheymatGozari = core::named<QPushButton>(details, "cmdGheymatGozari", QStringLiteral("قيمت گذاري"));
    cmdUnreliablePricing = core::named<QPushButton>(details, "cmdUnreliablePricing", QStringLiteral("قيمت گذاري(غيرقابل استناد)"));
    Cmd_ResidWithOutFactor_GetPrice =
        core::named<QPushButton>(details, "Cmd_ResidWithOutFactor_GetPrice", QStringLiteral("قيمت گذاري رسيد بدون فاكتور"));
    CmdExit = core::named<QPushButton>(details, "CmdExit", QStringLiteral("بازگشت"));
    lbl_2 = core::named<QLabel>(details, "lbl_2");

    auto *grid = new QGridLayout;
    // Label name, caption and input for the first four grid rows; each label is created here and
    // named so that lookups by name find it.
    const struct {
        const char *name;
        const char *caption;
        QWidget *box;
    } inputs[] = {
        {"lblDate", "تا تاريخ", txtDate},
        {"lbl_noevemak", "نوع وماک", dc_noevemak},
        {"Label1", "از كالا", dcbKalaID1},
        {"Label2", "تا كالا", dcbKalaID2},
    };
    // After the loop row is 4, so the two method rows take rows 4 and 5 and row ends at 6.
    int row = 0;
    for (const auto &i : inputs) {
        grid->addWidget(core::named<QLabel>(details, i.name, QString::fromUtf8(i.caption)), row, 0);
        grid->addWidget(i.box, row++, 1);
    }
    grid->addWidget(lblUnreliablePricing, row, 0);
    grid->addWidget(dcUnreliablePricingType, row++, 1);
    grid->addWidget(lblPricingType, row, 0);
    grid->addWidget(dcPricingType, row++, 1);
    // The option frame sits in column 2 and spans all 6 rows, from row 0 down to the last method
    // row.
    grid->addWidget(Frame1, 0, 2, row, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdAsnadOk, cmdGheymatGozari, cmdUnreliablePricing, Cmd_ResidWithOutFactor_GetPrice, CmdExit})
        buttons->addWidget(b);
    auto *top = new QVBoxLayout(details);
    top->addLayout(grid);
    top->addLayout(buttons);
    top->addWidget(lbl_2);

    fraList = new QWidget(this);
    fraList->setObjectName(QStringLiteral("fraList"));
    Label3 = core::named<QLabel>(fraList, "Label3", QStringLiteral(" اسناد ريالي نشده "));
    Pic_spm_CheckRialeAsnad = box("Pic_spm_CheckRialeAsnad", fraList);
    lblCount = core::named<QLabel>(fraList, "lblCount");
    cmdPrint = core::named<QPushButton>(fraList, "cmdPrint", QStringLiteral("چاپ"));
    cmdExcel = core::named<QPushButton>(fraList, "cmdExcel", QStringLiteral("ارسال به اكسل"));
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(lblCount, 1);
    listButtons->addWidget(cmdPrint);
    listButtons->addWidget(cmdExcel);
    auto *list = new QVBoxLayout(fraList);
    list->addWidget(Label3);
    list->addWidget(Pic_spm_CheckRialeAsnad, 1);
    list->addLayout(listButtons);

    // The window takes the two heights it is given, the list area showing only in the taller;
    // where a height is short of what the form needs in the font at hand, the form scrolls
    // rather than squeezing its boxes (and a child window grows to it, core::resizeScreen).
    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    layout->addWidget(details);
    layout->addWidget(fraList, 1);
    // The window starts at the height of the inputs alone; showList later switches it to
    // kListHeightTwips.
    resize(11010 / kTwipsPerPixel, kFormHeightTwips / kTwipsPerPixel);
    fraList->hide();
    lbl_2->hide();

    // Each option runs applyOption, which enables only that run's method box, label and button.
    connect(optMainPricing, &QRadioButton::clicked, this, [this] { applyOption(Run::Main); });
    connect(optUnreliablePricing, &QRadioButton::clicked, this, [this] { applyOption(Run::NonBinding); });
    connect(optWithoutFactor, &QRadioButton::clicked, this, [this] { applyOption(Run::WithoutInvoice); });
    // When the first goods box holds a picked value and the second is blank, the second gets the
    // same value, so the range covers that single item; a second box that already has text is left
    // as it is.
    connect(dcbKalaID1, &datalib::DataCombo::LostFocus, this, [this] {
        if (!gheymatValue(dcbKalaID1).isEmpty() && dcbKalaID2->Text().trimmed().isEmpty())
            dcbKalaID2->setBoundText(dcbKalaID1->BoundText());
    });
    connect(cmdAsnadOk, &QPushButton::clicked, this, [this] { cmdAsnadOk_Click(); });
    connect(cmdGheymatGozari, &QPushButton::clicked, this, [this] { cmdGheymatGozari_Click(); });
    connect(cmdUnreliablePricing, &QPushButton::clicked, this, [this] { cmdUnreliablePricing_Click(); });
    connect(Cmd_ResidWithOutFactor_GetPrice, &QPushButton::clicked, this, [this] { Cmd_ResidWithOutFactor_GetPrice_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { close(); });
}

frmGheymatGozari::~frmGheymatGozari()
{
    Form_Unload();
}

// Sets up the screen, and the order matters: rights and the default option are applied before the
// bindings, and the viewer is created last, after the date control.
void frmGheymatGozari::Form_Load()
{
    core::installEnterMovesFocus(this);
    core::CenterForm(this);
    setTahomaFonts();
    applyRights();
    optMainPricing->setChecked(true);
    // Main is checked and applied here, so the non-binding and without-invoice boxes and buttons
    // start disabled.
    applyOption(Run::Main);
    core::SessionState &s = core::session();
    datalib::Connection &connection = session::warehouseConnection();
    // Only the warehouse types enabled for this user in the session's current warehouse are
    // offered.
    datalib::BindComponent(connection, dc_noevemak,
                           QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak WHERE NoeVemakSN IN(SELECT NoeVemakID FROM aUserVemak "
                                          " WHERE UserID = ? AND VemakID = ? And Enabled = 1 ) "),
                           {s.gUserID, dbvalue::fromDecimal(s.gVemakSN)}, QStringLiteral("noevemaksn"), QStringLiteral("dsc"));
    // One query serves both goods boxes, listing only aKala rows whose St3 is 1 (a NULL counts as
    // 0), ordered by KalaCode.
    const QString goods = QStringLiteral("SELECT KalaSN, CONVERT(varchar, KalaCode) + ' - ' + Dsc AS KalaDsc, KalaCode FROM aKala "
                                         "WHERE IsNull(St3 , 0) = 1 ORDER BY KalaCode");
    for (datalib::DataCombo *combo : {dcbKalaID1, dcbKalaID2})
        datalib::BindComponent(connection, combo, goods, QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"), QStringLiteral("KalaCode"), 3, 3);
    datalib::BindComponent(connection, dcPricingType, QStringLiteral(" select PricingTypesn,dsc FROM Vw_pricingType_WithoutFactor "),
                           QStringLiteral("PricingTypesn"), QStringLiteral("dsc"));
    datalib::BindComponent(connection, dcUnreliablePricingType, QStringLiteral(" select PricingTypesn,dsc FROM Vw_InvDocpricingType "),
                           QStringLiteral("PricingTypesn"), QStringLiteral("dsc"));
    // The date control is attached to txtDate and starts at the date the server returns; dateText
    // reads the box's text, not the control.
    m_date = s.gTemplate->NewDateCtrl();
    m_date->setTextBox(txtDate);
    m_date->setValue(core::GetServerShamsiDate(QString()));

    // The viewer draws into Pic_spm_CheckRialeAsnad; RefreshViewer is the only place that gives it
    // rows.
    m_viewer = dataview::NewXViewer(connection);
    m_viewer->Init(Pic_spm_CheckRialeAsnad, nullptr);
    // A direct connection runs the handler inside the viewer's own call, so the report grid
    // settings and the back colour are applied before the viewer goes on.
    connect(m_viewer.get(), &dataview::CXViewer::GetGridProperties, this, [this] {
        dataview::setReportGridProperties(*m_viewer);
        m_viewer->FlexGrid()->setBackColor(datalib::FlexGrid::OleColor(0xC0FFFF));
    }, Qt::DirectConnection);
    setTahomaFonts();
    tuneFrames();
}

// Unbinds all five combos, then finishes and drops the date control and the viewer; the null
// checks and resets mean a second call skips Done.
void frmGheymatGozari::unloadMore()
{
    for (datalib::DataCombo *combo : {dc_noevemak, dcbKalaID1, dcbKalaID2, dcUnreliablePricingType, dcPricingType})
        datalib::UnboundComponent(combo);
    if (m_date) {
        m_date->Done();
        m_date.reset();
    }
    if (m_viewer) {
        m_viewer->Done();
        m_viewer.reset();
    }
}

// Sets only visibility, never enabled state, so a run button stays hidden whatever the option,
// unless the user's access value equals kGheymatFullRights.
void frmGheymatGozari::applyRights()
{
    const struct {
        QPushButton *button;
        const char *access;
    } runs[] = {{cmdGheymatGozari, "cmdGheymatGozari"},
                {Cmd_ResidWithOutFactor_GetPrice, "Cmd_ResidWithOutFactor_GetPrice"},
                {cmdUnreliablePricing, "cmdUnreliablePricing"}};
    // Each button is checked against the access entry that carries its own object name.
    for (const auto &r : runs)
        r.button->setVisible(session::GetAccessRight(QString::fromLatin1(r.access)) == kGheymatFullRights);
}

// Exactly one of the three flags is true. For example, Run::NonBinding enables the non-binding
// method box, its label and its button, and disables the check and main run buttons and everything
// for the without-invoice run.
void frmGheymatGozari::applyOption(Run run)
{
    const bool main = run == Run::Main;
    const bool nonBinding = run == Run::NonBinding;
    const bool withoutInvoice = run == Run::WithoutInvoice;
    dcUnreliablePricingType->setEnabled(nonBinding);
    lblUnreliablePricing->setEnabled(nonBinding);
    dcPricingType->setEnabled(withoutInvoice);
    lblPricingType->setEnabled(withoutInvoice);
    cmdAsnadOk->setEnabled(main);
    cmdGheymatGozari->setEnabled(main);
    cmdUnreliablePricing->setEnabled(nonBinding);
    Cmd_ResidWithOutFactor_GetPrice->setEnabled(withoutInvoice);
    // Rights are applied again after enabling, so visibility always reflects access whatever
    // option was picked.
    applyRights();
}

bool frmGheymatGozari::listShown() const
{
    return fraList->isVisible();
}

// The date with its slashes removed, so "1402/05/10" becomes "14020510"; this form is passed to
// the procedures and to ShamsiLongDate.
QString frmGheymatGozari::dateText() const
{
    return txtDate->text().remove(u'/').trimmed();
}

QString frmGheymatGozari::typeText() const
{
    return gheymatValue(dc_noevemak);
}

// A value made only of blanks counts as no value: " 3 " gives "3", while "  " falls back to the
// picked type.
QString frmGheymatGozari::runType(const std::optional<QString> &actPrice) const
{
    return actPrice && !actPrice->trimmed().isEmpty() ? actPrice->trimmed() : typeText();
}

// The result depends on type only through emptiness: an empty type gives an empty string, and any
// other type gives every key in the type box's list.
QString frmGheymatGozari::usableTypes(const QString &type) const
{
    if (type.isEmpty())
        return {};
    QStringList keys;
    // Keys are trimmed and joined with commas, so list keys 1, 2 and 5 give "1,2,5".
    for (const datalib::DataCombo::Entry &e : dc_noevemak->list())
        keys << dbvalue::toText(e.key).trimmed();
    return keys.join(u',');
}

void frmGheymatGozari::setStatus(const QString &text)
{
    lbl_2->setText(text);
    lbl_2->show();
    // The status line under the buttons of the inputs alone: the window grows to hold it
    // where the form has no room left for it.
    if (fraList->isHidden())
        core::resizeScreen(this, size());
}

// Hiding only hides the list; showing also grows the window to the list height and centres it
// again.
void frmGheymatGozari::showList(bool shown)
{
    fraList->setVisible(shown);
    if (shown) {
        core::resizeScreen(this, QSize(width(), kListHeightTwips / kTwipsPerPixel));
        core::CenterForm(this);
    }
}

// Fails with a message at the first of three steps: missing inputs, the returns procedure, then
// the active period.
bool frmGheymatGozari::checksPass(const std::optional<QString> &actPrice)
{
    // The input test applies only when Act_Price has no value; with a value, an empty date or
    // unpicked boxes go on to the procedure.
    if (!actPrice && (dateText().isEmpty() || !gheymatFilled(dc_noevemak) || !gheymatFilled(dcbKalaID1) || !gheymatFilled(dcbKalaID2))) {
        core::TemplateMsgBox(kGheymatMissing, os::MbCritical);
        return false;
    }
    datalib::Connection &connection = session::warehouseConnection();
    // The type and date go as bound parameters, and either one is NULL when empty.
    const datalib::Recordset answer =
        connection.Execute(QStringLiteral("exec SP_Sanad_Erja ?, ?"), {gheymatOrNull(typeText()), gheymatOrNull(dateText())});
    // Only the first cell of the first row is read, trimmed, so " 1 " counts as a pass.
    const QString said = answer.isEmpty() ? QString() : dbvalue::toText(answer.rows().value(0, 0)).trimmed();
    // Any other answer stops the run and is shown as the message, and a fixed text is used when
    // the answer is empty or there are no rows.
    if (said != QStringLiteral("1")) {
        core::session().gTemplate->MsgBox(said.isEmpty() ? QStringLiteral("بررسي اسناد برگشتي پاسخي نداد") : said);
        return false;
    }
    // The period test runs only when the preferences hold a start value, and only its first six
    // characters are compared.
    if (const std::optional<QString> start = core::Preferences(connection).dorehVemak()) {
        // Starting at true means a date that throws while being read is refused like a date before
        // the period.
        bool before = true;
        try {
            before = core::ShamsiLongDate(dateText()) < core::ShamsiLongDate(start->left(6));
        } catch (const std::exception &) {
            // A date that does not read cannot be shown to lie within the period.
        }
        if (before) {
            os::systemMessageBox(kGheymatOutsidePeriod, os::MbInformation, windowTitle());
            return false;
        }
    }
    return true;
}

void frmGheymatGozari::RefreshViewer()
{
    // Before Form_Load, or after unloadMore, there is no viewer and nothing is queried.
    if (!m_viewer)
        return;
    datalib::Connection &connection = session::warehouseConnection();
    // The type comes from the preferences each time, independent of the one the caller computed.
    const QString type = runType(core::Preferences(connection).actPrice());
    // Argument order: date, first goods, last goods, type, then the comma-separated usable types.
    m_rows = connection.SPRecordset(QStringLiteral("spm_CheckRialeAsnad_7"),
                                    {datalib::SpArg::in(dateText()), datalib::SpArg::in(gheymatValue(dcbKalaID1)),
                                     datalib::SpArg::in(gheymatValue(dcbKalaID2)), datalib::SpArg::in(type),
                                     datalib::SpArg::in(usableTypes(type))});
    // The viewer gets the address of m_rows, which is why the rows are kept in a member rather
    // than a local.
    m_viewer->setDataSource(&m_rows);
    // The count is the number of records returned, followed by a unit word.
    lblCount->setText(QString::number(m_rows.recordCount()) + QStringLiteral("  عدد"));
}

// The document check: it only lists documents and prices nothing.
void frmGheymatGozari::cmdAsnadOk_Click()
{
    try {
        // Database errors raised while reading preferences, in the checks or in the refresh all
        // end in the one message box below.
        if (!checksPass(core::Preferences(session::warehouseConnection()).actPrice()))
            return;
        core::Hourglass hourglass;
        RefreshViewer();
        showList(true);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbCritical, windowTitle());
    }
}

// Runs in a fixed order: reset the view, checks, document list, then the pricing procedure only
// when the list is empty.
void frmGheymatGozari::cmdGheymatGozari_Click()
{
    lbl_2->hide();
    fraList->hide();
    // The inputs alone take the window's first height, or what its form needs where that is
    // more: the height it had when a check showed the list would leave an empty window.
    core::resizeScreen(this, QSize(width(), kFormHeightTwips / kTwipsPerPixel));
    datalib::Connection &connection = session::warehouseConnection();
    try {
        // Read once, then used both for the run type and for checksPass, so both follow the same
        // Act_Price value.
        const std::optional<QString> actPrice = core::Preferences(connection).actPrice();
        const QString type = runType(actPrice);
        if (!checksPass(actPrice))
            return;
        core::Hourglass hourglass;
        setStatus(QStringLiteral("صحت اسناد"));
        // The same document query as the check button; its rows decide whether pricing may go
        // ahead.
        RefreshViewer();
        // Any listed document blocks pricing: the list is shown and the status says the documents
        // lack their money values.
        if (!m_rows.isEmpty()) {
            showList(true);
            setStatus(QStringLiteral("ريال اسناد وارد نشده است"));
            return;
        }
        setStatus(QStringLiteral("قيمت گذاري"));
        const QString from = gheymatValue(dcbKalaID1);
        const QString to = gheymatValue(dcbKalaID2);
        const QString date = dateText();
        // The audit line is written before the call, so it is recorded even when the procedure
        // then fails. With type 2, date 14020510 and goods 100 to 200, the text is "spm_INVCLC7
        // <~>2<~>14020510<~>100<~>200<~>".
        session::InsertLog(QStringLiteral("spm_INVCLC7"), Decimal(), 0, QStringLiteral("spm_INVCLC7"), QString(),
                           QStringLiteral("spm_INVCLC7 <~>") + type + QStringLiteral("<~>") + date + QStringLiteral("<~>") + from +
                               QStringLiteral("<~>") + to + QStringLiteral("<~>"));
        // This inner catch separates a failed pricing call, which also sets the failed status,
        // from errors raised earlier in the outer try.
        try {
            // Same argument order as the log line: type, date, first goods, last goods, then the
            // usable types.
            connection.CallSP(QStringLiteral("spm_INVCLC7"), {datalib::SpArg::in(type), datalib::SpArg::in(date),
                                                              datalib::SpArg::in(from), datalib::SpArg::in(to),
                                                              datalib::SpArg::in(usableTypes(type))});
        } catch (const DbError &e) {
            setStatus(kGheymatFailed);
            core::TemplateMsgBox(e.message(), os::MbCritical, windowTitle());
            return;
        }
        setStatus(QStringLiteral("قيمت گذاري تمام شد"));
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbCritical, windowTitle());
    }
}

// Shared body of the two side runs; unlike the main run, no returns or period check comes before
// the call.
void frmGheymatGozari::runSideProcedure(QPushButton *button, datalib::DataCombo *method, const char *procedure, const QString &done)
{
    lbl_2->hide();
    // All five must be filled, the chosen method box included, and an unmatched typed entry counts
    // as missing.
    if (!gheymatFilled(dcbKalaID2) || !gheymatFilled(dcbKalaID1) || !gheymatFilled(dc_noevemak) || !gheymatFilled(method) ||
        dateText().isEmpty()) {
        core::TemplateMsgBox(kGheymatSideMissing, os::MbCritical);
        return;
    }
    // The button is disabled for the length of the call and enabled again afterwards, whether the
    // call succeeds or a database error is caught.
    button->setEnabled(false);
    try {
        core::Hourglass hourglass;
        // Arguments: the type box value (not runType, so Act_Price plays no part), date, goods
        // range, the method's bound text, and the session identifier.
        session::warehouseConnection().CallSP(
            QString::fromLatin1(procedure),
            {datalib::SpArg::in(typeText()), datalib::SpArg::in(dateText()), datalib::SpArg::in(gheymatValue(dcbKalaID1)),
             datalib::SpArg::in(gheymatValue(dcbKalaID2)), datalib::SpArg::in(method->BoundText()),
             datalib::SpArg::in(dbvalue::fromDecimal(core::session().gIdentifier))});
        setStatus(done);
    } catch (const DbError &e) {
        setStatus(kGheymatFailed);
        core::TemplateMsgBox(e.message(), os::MbCritical, windowTitle());
    }
    button->setEnabled(true);
}

// The non-binding run, priced with the method picked in dcUnreliablePricingType.
void frmGheymatGozari::cmdUnreliablePricing_Click()
{
    runSideProcedure(cmdUnreliablePricing, dcUnreliablePricingType, "SP_VPricingDoc",
                     QStringLiteral("قيمت گذاري غير قابل استناد تمام شد"));
}

// The pricing of receipts without invoice, priced with the method picked in dcPricingType.
void frmGheymatGozari::Cmd_ResidWithOutFactor_GetPrice_Click()
{
    runSideProcedure(Cmd_ResidWithOutFactor_GetPrice, dcPricingType, "SP_PricingDocWithoutFactor",
                     QStringLiteral("قيمت گذاري  رسيد بدون فاکتور تمام شد"));
}

// Prints whatever rows the viewer holds, which are those of the last check or main run.
void frmGheymatGozari::cmdPrint_Click()
{
    if (m_viewer)
        dataview::printViewerRows(*m_viewer);
}

// Sends the grid of the last listed documents to Excel; before Form_Load, or after unloadMore,
// nothing happens.
void frmGheymatGozari::cmdExcel_Click()
{
    if (m_viewer)
        dataview::exportViewerGrid(this, *m_viewer);
}

}  // namespace vemak::valuation
