/*
 * Drives the opening-quantity screen. It shows a list of periods (aVemakGardani, filtered by a
 * from-date and a state of at least 4), a list of rows (v_avaldoreh) that follows the current
 * period through FillDetailsWithData, a list of rows returned by an issue, and a hidden preference
 * list. Form_Load creates the date control and the temporary viewer first, and then
 * buildOpeningViews creates the two data views; setPeriodFilter, flxradifeSanad_RowColChange and
 * refreshPeriods all use them afterwards. Each row change works out again whether Issue, Delete
 * and the new-year box are enabled, from the period's state and document number. Issue and Delete
 * call the server, and then refreshPeriods reloads the list and puts the selection back on the
 * same period key.
 */
#include "stocktaking/FrmSanadAvalDoreh.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"
#include "stocktaking/CorrectionData.h"
#include "stocktaking/CorrectionRules.h"
#include "stocktaking/StocktakingData.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace vemak::stocktaking {

const QString FrmSanadAvalDoreh::kCaption = QStringLiteral("ثبت موجودي مقداري اول دوره");

namespace {

const QString kOpeningDeleteRight = QStringLiteral("CmdDelete");
const QString kOpeningPreferenceSql =
    QStringLiteral("select PrefInt1Value from preferences where PreferenceKey='SanadAvalDoreh' ");
// A WHERE clause that matches no row, so the rows list is empty whenever no opening document
// applies.
const QString kNoOpeningRows = QStringLiteral(" 1=0");
constexpr int kOpeningIssuedState = 6;
constexpr int kCorrectionsIssuedState = 5;
// The critical icon, right-aligned: the screen's refusals.
constexpr qint32 kRefusalButtons = os::MbCritical | os::MbRightAlign;

}  // namespace

int nextTwoDigitYear(int twoDigitYear)
{
    // Wraps at 100: 99 gives 0, and 3 gives 4.
    return (twoDigitYear + 1) % 100;
}

std::optional<int> newYearOfBox(const QString &text)
{
    // The optional prefix is tried first and then dropped on backtracking. So "13" on its own is
    // read as year 13, and "1503", "3" and "140" fail.
    static const QRegularExpression twoOrFour(QStringLiteral("^(?:1[34])?(\\d\\d)$"));
    const QRegularExpressionMatch m = twoOrFour.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

QString yearBoxText(int twoDigitYear)
{
    // Pads to two digits: 0 gives "00" and 7 gives "07". A value of 100 or more prints in full.
    return QStringLiteral("%1").arg(twoDigitYear, 2, 10, QLatin1Char('0'));
}

FrmSanadAvalDoreh::FrmSanadAvalDoreh() : ScreenBase("FrmSanadAvalDoreh", kCaption)
{
    using core::named;
    picGrid = box("picGrid");
    PicVemakGardani = box("PicVemakGardani");
    picNavigation = box("picNavigation");
    Picture2 = box("Picture2");
    PicAvalDoreh = box("PicAvalDoreh");
    picNavigation1 = box("picNavigation1");
    picGridDi = box("picGridDi");
    PicPref = box("PicPref");

    auto *filter = new QHBoxLayout(picGrid);
    filter->addWidget(named<QLabel>(picGrid, "lable1", QStringLiteral("از تاريخ")));
    txtFDate = named<QLineEdit>(picGrid, "txtFDate");
    filter->addWidget(txtFDate);
    CmdSelect = named<QPushButton>(picGrid, "CmdSelect", QStringLiteral(" انتخاب"));
    filter->addWidget(CmdSelect);
    filter->addStretch(1);

    fraVaziyat4 = core::optionFrame(Picture2, "fraVaziyat4", QStringLiteral("وضعيت"));
    const char *const states[] = {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"};
    const QString captions[] = {QStringLiteral("موقت"), QStringLiteral("در حال اجرا"), QStringLiteral("ابطال"),
                                QStringLiteral("پايان وماک گرداني"), QStringLiteral("ثبت سند سرك و كسري"),
                                QStringLiteral("ثبت سند موجودي اول دوره")};
    for (int i = 0; i < 6; ++i)
        core::addOption(fraVaziyat4, states[i], captions[i])->setEnabled(false);
    txtTDate = named<QLineEdit>(Picture2, "txtTDate");
    // Four characters is the longest form that newYearOfBox accepts.
    txtTDate->setMaxLength(4);
    cmdTaeed = named<QPushButton>(Picture2, "cmdTaeed", QStringLiteral("ثبت سند اول دوره"));
    CmdDelete = named<QPushButton>(Picture2, "CmdDelete", QStringLiteral("حذف سند اول دوره"));
    cmdClose = named<QPushButton>(Picture2, "cmdClose", QStringLiteral("بازگشت"));
    auto *buttons = new QHBoxLayout(Picture2);
    buttons->addWidget(fraVaziyat4);
    buttons->addWidget(named<QLabel>(Picture2, "lblToDate", QStringLiteral("سال شروع دوره جديد")));
    buttons->addWidget(txtTDate);
    for (QPushButton *b : {cmdTaeed, CmdDelete, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch(1);
    // Outside the visible area and the tab order: it only moves on.
    cmdNext = named<QPushButton>(this, "cmdNext", QStringLiteral("cmdNext"));
    cmdNext->setFocusPolicy(Qt::NoFocus);
    cmdNext->setGeometry(-1000, -1000, 10, 10);
    Label1 = named<QLabel>(this, "Label1", QStringLiteral("اسناد موقت"));
    // These start disabled. flxradifeSanad_RowColChange enables them once a period is current.
    cmdTaeed->setEnabled(false);
    CmdDelete->setEnabled(false);
    txtTDate->setEnabled(false);
    PicPref->setVisible(false);

    // Three grids of five rows and the state frame are taller than the main window's area: the
    // form scrolls.
    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    layout->addWidget(picGrid);
    layout->addWidget(PicVemakGardani, 2);
    layout->addWidget(picNavigation);
    layout->addWidget(Picture2);
    layout->addWidget(PicAvalDoreh, 2);
    layout->addWidget(picNavigation1);
    layout->addWidget(Label1);
    layout->addWidget(picGridDi, 1);
    layout->addWidget(PicPref);
    // The temporary list starts hidden until an issue returns rows.
    showTemporary(false);
    resize(760, 520);

    connect(CmdSelect, &QPushButton::clicked, this, [this] { CmdSelect_Click(); });
    connect(cmdTaeed, &QPushButton::clicked, this, [this] { cmdTaeed_Click(); });
    connect(CmdDelete, &QPushButton::clicked, this, [this] { CmdDelete_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { focusNextChild(); });
}

FrmSanadAvalDoreh::~FrmSanadAvalDoreh()
{
    Form_Unload();
}

void FrmSanadAvalDoreh::showTemporary(bool on)
{
    // The list under "اسناد موقت" is in view only while it holds an issue's returned rows.
    Label1->setVisible(on);
    picGridDi->setVisible(on);
}

bool FrmSanadAvalDoreh::deleteRight() const
{
    return session::GetAccessRight(kOpeningDeleteRight) != 0;
}

void FrmSanadAvalDoreh::Form_Load()
{
    core::SessionState &s = core::session();
    setHelpTopic(QStringLiteral("Html\\Vemakgardani Sabt Mojoodi Meghdari Aval Dore.htm"));
    {
        core::Hourglass hourglass;
        setTahomaFonts();
        // The default new year is the working year plus one, in two digits: 1403 gives 3, then 4,
        // then "04".
        txtTDate->setText(yearBoxText(nextTwoDigitYear(s.gWorkYear % 100)));
        m_fromDate = s.gTemplate->NewDateCtrl();
        m_fromDate->setTextBox(txtFDate);
        // The from-date is the first two characters of today's Shamsi date with "0101" added. It
        // must be set before buildOpeningViews, because setPeriodFilter binds m_fromDate->Value().
        m_fromDate->setValue(core::ShamsiDateOf(os::clock().now().date(), 0).left(2) + QStringLiteral("0101"));
        core::CenterForm(this);
        m_temporary = dataview::NewXViewer(*s.gConnection);
        m_temporary->Init(picGridDi, nullptr);
        buildOpeningViews();
    }
    CmdDelete->setEnabled(deleteRight());
    core::installEnterMovesFocus(this);
    tuneFrames();
    // The buttons follow the first period from the first show, not the right alone.
    if (m_grid->Rows() >= 2 && m_grid->Row() < 1)
        m_grid->setRow(1);
    // The call returns at once when the list has no data rows.
    flxradifeSanad_RowColChange();
}

void FrmSanadAvalDoreh::buildOpeningViews()
{
    core::SessionState &s = core::session();
    const QVariant identifier = dbvalue::fromDecimal(s.gIdentifier);
    const QVariant vemak = dbvalue::fromDecimal(s.gVemakSN);

    dataview::CXDataView &rows = newView();
    m_rows = &rows;
    rows.Init(PicAvalDoreh, nullptr, nullptr, picNavigation1, 127);
    rows.setTableName(QStringLiteral("v_avaldoreh"));
    // The rows view starts out filtered to nothing, so its first Refresh loads no rows until a
    // period supplies its document.
    rows.setSQLWhere(kNoOpeningRows);
    datalib::DataViewFields &g = rows.Fields();
    for (const char *hidden : {"shomareh", "RadifeSanadSN", "kalasn", "Idate", "date"})
        g.Add(QString::fromLatin1(hidden), QString(), 1);
    g.Add(QStringLiteral("kalacode"), QStringLiteral("TextBox")).setCaption(QStringLiteral("كد كالا"));
    g.Add(QStringLiteral("Dsc"), QStringLiteral("TextBox")).setCaption(QStringLiteral("نام كالا"));
    g.Add(QStringLiteral("MeghdareVaredeh"), QStringLiteral("TextBox")).setCaption(QStringLiteral("مقدار وارده"));
    rows.Refresh();

    dataview::CXDataView &periods = newView();
    m_periods = &periods;
    periods.Init(PicVemakGardani, nullptr, nullptr, picNavigation, 127);
    periods.setTableName(QStringLiteral("aVemakGardani"));
    // Sorted by warehouse, type, date and then code.
    periods.setSQLOrderBy(QStringLiteral(" VemakID,NoeVemakID,[Date],VemakGardaniCode"));
    // The filter is set before the first Refresh, so even the first load is limited by the
    // from-date.
    setPeriodFilter();
    datalib::DataViewFields &f = periods.Fields();
    f.Add(QStringLiteral("VemakGardaniSN"), QString(), 1).setDefaultValue(identifier);
    f.Add(QStringLiteral("VemakGardaniCode"));
    f.Add(QStringLiteral("Dsc"));
    addPeriodWarehouseFields(f, s.gUserID, vemak);
    f.Add(QStringLiteral("Date"), QString(), 2);
    f.Add(QStringLiteral("Vaziyat4"), fraVaziyat4);
    f.Add(QStringLiteral("St1")).setCaption(QStringLiteral("شماره سند اول دوره"));
    connect(&periods, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &aClip, bool aFetched) { DV_aVemakGardani_FillDetailsWithData(aClip, aFetched); },
            Qt::DirectConnection);
    periods.Refresh();
    // The grid belongs to the periods view and only exists once that view has been refreshed.
    m_grid = periods.FlexGrid();
    // A row change moves the view's record after the grid reports it: the step runs on the
    // record moved to; a change of column within the row runs it at once.
    connect(m_grid, &datalib::FlexGrid::rowChanged, this, [this] { flxradifeSanad_RowColChange(); });
    connect(m_grid, &datalib::FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (oldRow == newRow)
            flxradifeSanad_RowColChange();
    });

    m_pref = dataview::NewXViewer(*s.gConnection);
    // This viewer shows the preference rows that CmdDelete_Click reads, inside the hidden PicPref.
    m_pref->Init(PicPref, nullptr);
}

void FrmSanadAvalDoreh::setPeriodFilter()
{
    // The ? binds the from-date as text, or an empty string when the date control does not exist
    // yet.
    m_periods->setSQLWhere(QStringLiteral(" aVemakGardani.date>=? and avemakgardani.vaziyat4>=4"),
                           {m_fromDate ? m_fromDate->Value() : QString()});
}

void FrmSanadAvalDoreh::DV_aVemakGardani_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched)
{
    // A clip that was not fetched leaves the rows list as it is.
    if (!aFetched || !m_rows)
        return;
    const int state = aClip.contains(QStringLiteral("Vaziyat4")) ? aClip(QStringLiteral("Vaziyat4")).toInt() : 0;
    const QString number = aClip.contains(QStringLiteral("St1")) ? dbvalue::toText(aClip(QStringLiteral("St1"))).trimmed() : QString();
    // Only states 4 to 6 that have a document number show rows. The number is bound as text,
    // together with the period's VemakID and NoeVemakID.
    if (state >= 4 && state <= 6 && !number.isEmpty())
        m_rows->setSQLWhere(QStringLiteral(" shomareh=? AND VemakID=? AND NoeVemakID=?"),
                            {number, aClip(QStringLiteral("VemakID")), aClip(QStringLiteral("NoeVemakID"))});
    else
        m_rows->setSQLWhere(kNoOpeningRows);
    m_rows->Refresh();
}

void FrmSanadAvalDoreh::flxradifeSanad_RowColChange()
{
    if (!m_grid || m_grid->Rows() < 2)
        return;
    // All three controls are disabled first. Each state below then enables only its own control,
    // and every other state leaves all three disabled.
    cmdTaeed->setEnabled(false);
    CmdDelete->setEnabled(false);
    txtTDate->setEnabled(false);
    const dataview::CXDataView &p = *m_periods;
    const QString date = dbvalue::toText(p(QStringLiteral("Date"))).trimmed();
    // The box is rewritten on every row change, so a year typed earlier is lost: a Date starting
    // with "99" shows "00".
    if (date.size() >= 2)
        txtTDate->setText(yearBoxText(nextTwoDigitYear(date.left(2).toInt())));
    const int state = p(QStringLiteral("Vaziyat4")).toInt();
    const QString number = dbvalue::toText(p(QStringLiteral("St1"))).trimmed();
    // State 6 with a document number offers Delete, and only to users who hold the right.
    if (state == kOpeningIssuedState && correctionNumberSet(number))
        CmdDelete->setEnabled(deleteRight());
    // State 5 without a number offers Issue and opens the new-year box.
    if (state == kCorrectionsIssuedState && !correctionNumberSet(number)) {
        cmdTaeed->setEnabled(true);
        txtTDate->setEnabled(true);
    }
}

void FrmSanadAvalDoreh::CmdSelect_Click()
{
    // The current from-date is applied again before the reload.
    setPeriodFilter();
    refreshPeriods();
}

void FrmSanadAvalDoreh::refreshPeriods()
{
    // The key is read before Refresh because Refresh moves the view's record.
    const QVariant key = (*m_periods)(QStringLiteral("VemakGardaniSN"));
    m_periods->Refresh();
    // When the reloaded list is empty, the rows list is cleared and every action is disabled.
    if (m_grid->Rows() < 2) {
        m_rows->setSQLWhere(kNoOpeningRows);
        m_rows->Refresh();
        cmdTaeed->setEnabled(false);
        CmdDelete->setEnabled(false);
        txtTDate->setEnabled(false);
        return;
    }
    const int col = m_grid->ColIndex(QStringLiteral("VemakGardaniSN"));
    const int row = dbvalue::isNull(key) || col < 0 ? -1 : m_grid->FindRow(dbvalue::toText(key), col);
    // A period that has gone or is now filtered out (FindRow below 1) falls back to row 1. The
    // buttons are then worked out again for that row.
    m_grid->setRow(row >= 1 ? row : 1);
    flxradifeSanad_RowColChange();
}

void FrmSanadAvalDoreh::cmdTaeed_Click()
{
    // The rows a previous issue returned are hidden before anything is checked.
    showTemporary(false);
    if (txtTDate->text().trimmed().isEmpty()) {
        core::TemplateMsgBox(QStringLiteral("سال شروع دوره جديد را مشخص نماييد\n"), kRefusalButtons);
        return;
    }
    const std::optional<int> newYear = newYearOfBox(txtTDate->text());
    if (!newYear) {
        core::TemplateMsgBox(QStringLiteral("سال شروع دوره جديد را دو رقمي (مانند 03) يا چهار رقمي (مانند 1403) وارد نماييد\n"),
                             kRefusalButtons);
        return;
    }
    if (!askYes(QStringLiteral("آيا سند موجودي مقداري اول دوره صادر گردد؟"), windowTitle()))
        return;
    core::SessionState &s = core::session();
    const dataview::CXDataView &p = *m_periods;
    const QVariant period = p(QStringLiteral("VemakGardaniSN"));
    // A period without a key ends the action silently, after the question has been answered.
    if (dbvalue::isNull(period))
        return;
    QString message;
    {
        core::Hourglass hourglass;
        try {
            m_temporaryRows = s.gConnection->SPRecordset(
                QStringLiteral("_sp_InsertAsnadAvalDoreh_1"),
                {datalib::SpArg::in(dbvalue::fromDecimal(s.gIdentifier), DbType::Decimal),
                 datalib::SpArg::in((*newYear + 99) % 100, DbType::Int32), datalib::SpArg::in(*newYear, DbType::Int32),
                 datalib::SpArg::in(p(QStringLiteral("VemakID")), DbType::Decimal),
                 datalib::SpArg::in(p(QStringLiteral("NoeVemakID")), DbType::Decimal), datalib::SpArg::in(s.gUserID, DbType::Int32),
                 datalib::SpArg::in(period, DbType::Decimal)});
            // m_temporaryRows is a member because the viewer is given its address. Returned rows
            // mean the issue did not go ahead, and the message says so.
            if (m_temporaryRows.rows().rowCount() > 0) {
                m_temporary->setDataSource(&m_temporaryRows);
                showTemporary(true);
                core::CenterForm(this);
                message = QStringLiteral("اسناد موقت سال قبل اين وماک و نوع وماک در فهرست «اسناد موقت» آمده است؛ "
                                         "تا نهايي يا حذف نشوند سند اول دوره صادر نمي شود");
            } else if (dbvalue::toText(s.gConnection->scalar(QStringLiteral("SELECT St1 FROM aVemakGardani WHERE VemakGardaniSN = ?"),
                                                             {period}))
                           .trimmed() == QStringLiteral("9999999999")) {
                // The period moved on without a document: the user would otherwise look for one.
                message = QStringLiteral("هيچ كالايي در پايان سال موجودي نداشت؛ سند موجودي اول دوره صادر نشد و "
                                         "وماک گرداني در وضعيت «ثبت سند موجودي اول دوره» قرار گرفت");
            }
        } catch (const DbError &e) {
            message = e.message();
        }
    }
    if (!message.isEmpty())
        core::TemplateMsgBox(message, os::MbExclamation);
    // The list is reloaded after every outcome, including a refusal or an error.
    refreshPeriods();
}

void FrmSanadAvalDoreh::CmdDelete_Click()
{
    if (!m_grid || m_grid->Rows() < 2)
        return;
    core::SessionState &s = core::session();
    datalib::Connection &db = *s.gConnection;
    const dataview::CXDataView &p = *m_periods;
    const QVariant period = p(QStringLiteral("VemakGardaniSN"));
    std::optional<qint64> limit;
    bool issued = false;
    QString number;
    try {
        // The period as it is now: one issued meanwhile elsewhere, or deleted, is not touched.
        const datalib::Recordset now = db.Execute(
            QStringLiteral("SELECT Vaziyat4, St1 FROM aVemakGardani WHERE VemakGardaniSN = ?"), {period});
        if (now.rows().rowCount() > 0) {
            number = dbvalue::toText(now.rows().value(0, 1)).trimmed();
            issued = now.rows().value(0, 0).toInt() == kOpeningIssuedState && correctionNumberSet(number) &&
                     number == dbvalue::toText(p(QStringLiteral("St1"))).trimmed();
        }
        m_prefRows = db.Execute(kOpeningPreferenceSql);
        m_pref->setDataSource(&m_prefRows);
        if (m_prefRows.rows().rowCount() > 0)
            limit = preferenceLimit(m_prefRows.rows().value(0, 0));
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbExclamation);
        return;
    }
    if (!issued || !deleteRight()) {
        // A refusal here is silent: the reload shows the period as it now stands.
        refreshPeriods();
        return;
    }
    // The registration stamp of the opening row current in the list below.
    const QVariant stamp = m_rows->DataRows() > 0 ? (*m_rows)(QStringLiteral("Idate")) : QVariant();
    if (!insideDeletionWindow(os::clock().now().date(), stamp, limit)) {
        core::TemplateMsgBox(QStringLiteral("سند اول دوره خارج از محدوده زماني فعلي مي باشد\n"), kRefusalButtons);
        return;
    }
    if (!askYes(QStringLiteral("آيا سند اول دوره حذف گردد ؟"), windowTitle()))
        return;
    {
        core::Hourglass hourglass;
        try {
            // A key that does not convert is passed on as a default Decimal.
            deleteOpeningDocument(db, dbvalue::toDecimal(period).value_or(Decimal()), number);
        } catch (const DbError &e) {
            core::TemplateMsgBox(e.message(), os::MbExclamation);
        }
    }
    refreshPeriods();
}

void FrmSanadAvalDoreh::unloadLast()
{
    if (m_fromDate) {
        m_fromDate->Done();
        m_fromDate.reset();
    }
    // Each viewer is ended with Done before it is reset. m_grid is cleared because it belongs to
    // the periods view.
    for (std::unique_ptr<dataview::CXViewer> *viewer : {&m_temporary, &m_pref}) {
        if (*viewer) {
            (*viewer)->Done();
            viewer->reset();
        }
    }
    m_grid = nullptr;
}

}  // namespace vemak::stocktaking
