/*
 * Defines stocktaking periods for the session's warehouse, each with its goods lines, and moves
 * periods through their states. Both views are edited in grids, and the lines are linked under the
 * period selected. The buttons call stored procedures to insert goods with turnover, record book
 * stock, and change the state with codes 0, 5 and 4, or delete lines through deletePeriodLines.
 * Each is followed by a re-read of the period, whose fill runs periodOffer to enable commands.
 * Writes are checked against the stored state: a state guard on periods, a locked read in the line
 * store hook, and a duplicate check on validation.
 */
#include "stocktaking/frmVemakGardani.h"

#include "core/ReportManager.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"
#include "session/Rights.h"
#include "stocktaking/PeriodRules.h"
#include "stocktaking/StocktakingData.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::stocktaking {

using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

// Titles every question and message box in this window.
const QString frmVemakGardani::kCaption = QStringLiteral("وماک گرداني");

namespace {

// The period view takes its rights from this menu name; the line view uses the table name instead.
const QString kPeriodAccess = QStringLiteral("mnuAG_TarifeMoshakhasate");
const QString kLineAccess = QStringLiteral("aShomaresh");
const QString kPeriodKey = QStringLiteral("VemakGardaniSN");
// Tag column: the line list is ordered by it, and new lines after the first take the largest tag
// plus one.
const QString kTag = QStringLiteral("ShomarehBarg");
// The duplicate message is set by the validation. kNoTurnover appears when the insert adds no
// lines. kDefinitionFinal appears when the line deletion ends without an error text.
// kPeriodStarted is raised by the state guard and the line store hook.
const QString kDuplicate =
    QStringLiteral("مشخصات وماک گرداني تعريف شده است. امكان تعريف مشخصات وماک گرداني وجود ندارد");
const QString kNoTurnover = QStringLiteral("كالاي دراي گردشي براي درج در اين وماک گرداني وجود ندارد");
const QString kFirstTagQuestion = QStringLiteral("اولين شماره تگ را براي اين دوره - وماک - نوع وماک وارد نماييد");
const QString kRowsPerTagQuestion = QStringLiteral("تعداد كالاهايي كه در تگ نياز داريد ؟");
const QString kDefinitionFinal = QStringLiteral("تعريف وماک گرداني نهايي شده است؛ كالاها حذف نشدند");
const QString kPeriodStarted = QStringLiteral("تعريف وماک گرداني نهايي شده است و تغيير نمي كند");

// The fields the duplicate check reads; their stored values tell an edit that changed them.
const QStringList kDefinitionFields{QStringLiteral("VemakID"), QStringLiteral("NoeVemakID"), QStringLiteral("Date")};

// Creates a named button owned by the given parent.
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    return core::named<QPushButton>(parent, name, text);
}

}  // namespace

// Creates widgets and layouts only; the views are built in Form_Load. The two option frames are
// bound to the overall period state and to the definition state.
frmVemakGardani::frmVemakGardani() : ScreenBase("frmVemakGardani", kCaption)
{
    picGrid = box("picGrid");
    picDetails = box("picDetails");
    picCommands = box("picCommands");
    picNavigation = box("picNavigation");
    frmVaziyat4 = core::optionFrame(picDetails, "frmVaziyat4", QStringLiteral("وضعيت"));
    const char *const periodStates[] = {"optVaziyat4_1", "optVaziyat4_2", "optVaziyat4_3",
                                        "optVaziyat4_4", "optVaziyat4_5", "optVaziyat4_6"};
    const QString periodCaptions[] = {QStringLiteral("موقت"), QStringLiteral("در حال اجرا"), QStringLiteral("ابطال"),
                                      QStringLiteral("پايان وماک گرداني"), QStringLiteral("ثبت سند سرك و كسري"),
                                      QStringLiteral("ثبت سند موجودي اول دوره")};
    // All six period-state options are disabled, so this state changes only through the buttons
    // and their procedures.
    for (int i = 0; i < 6; ++i)
        core::addOption(frmVaziyat4, periodStates[i], periodCaptions[i])->setEnabled(false);
    fraVaziyat = core::optionFrame(picDetails, "fraVaziyat", QStringLiteral("وضعيت"));
    core::addOption(fraVaziyat, "optMovaghat", QStringLiteral("موقت"));
    // The two reserve options are added hidden, so the frame holds four options and shows only the
    // temporary and final ones.
    core::addOption(fraVaziyat, "optReserve2", QStringLiteral("رزرو2"))->hide();
    core::addOption(fraVaziyat, "optReserve3", QStringLiteral("رزرو3"))->hide();
    core::addOption(fraVaziyat, "optNahaee", QStringLiteral("نهايي"));
    auto *states = new QHBoxLayout(picDetails);
    states->setContentsMargins(2, 2, 2, 2);
    states->addWidget(frmVaziyat4, 2);
    states->addWidget(fraVaziyat, 1);

    auto *periodFrame = new QGroupBox(QStringLiteral(" دوره وماکگرداني "), this);
    CmdVaziyat = button(periodFrame, "CmdVaziyat", QStringLiteral("شروع وماک گرداني"));
    CmdEndOfVemakGardani = button(periodFrame, "CmdEndOfVemakGardani", QStringLiteral("پايان وماک گرداني"));
    CmdEbtal = button(periodFrame, "CmdEbtal", QStringLiteral("ابطال وماک گرداني"));
    CmdPrint = button(periodFrame, "CmdPrint", QStringLiteral("چاپ"));
    cmdDarj = button(periodFrame, "cmdDarj", QStringLiteral("درج كالا"));
    cmdMojoodi = button(periodFrame, "cmdMojoodi", QStringLiteral("ثبت موجودي"));
    auto *tagFrame = new QGroupBox(periodFrame);
    // The box picks the A4 tag report in printTags.
    Chk_A4 = core::named<QCheckBox>(tagFrame, "Chk_A4", QStringLiteral("چاپ A4"));
    Command1 = button(tagFrame, "Command1", QStringLiteral("چاپ تگ"));
    Command2 = button(tagFrame, "Command2", QStringLiteral("چاپ تگ سفيد"));
    auto *tagLine = new QHBoxLayout(tagFrame);
    tagLine->addWidget(Chk_A4);
    tagLine->addWidget(Command1);
    tagLine->addWidget(Command2);
    auto *periodBar = new QHBoxLayout;
    periodBar->addWidget(picCommands, 1);
    periodBar->addWidget(picNavigation);
    auto *periodButtons = new QHBoxLayout;
    for (QPushButton *b : {cmdDarj, cmdMojoodi, CmdVaziyat, CmdEndOfVemakGardani, CmdEbtal, CmdPrint})
        periodButtons->addWidget(b);
    periodButtons->addWidget(tagFrame);
    periodButtons->addStretch(1);
    auto *periodLayout = new QVBoxLayout(periodFrame);
    periodLayout->addWidget(picGrid, 3);
    periodLayout->addWidget(picDetails);
    periodLayout->addLayout(periodBar);
    periodLayout->addLayout(periodButtons);

    auto *linesFrame = new QGroupBox(QStringLiteral("كالاهاي مورد شمارش "), this);
    picGrid1 = box("picGrid1", linesFrame);
    picCommands1 = box("picCommands1", linesFrame);
    picNavigation1 = box("picNavigation1", linesFrame);
    CmdDeleteKala = button(linesFrame, "CmdDeleteKala", QStringLiteral("حذف كالاها"));
    auto *linesBar = new QHBoxLayout;
    linesBar->addWidget(picCommands1, 1);
    linesBar->addWidget(CmdDeleteKala);
    linesBar->addWidget(picNavigation1);
    auto *linesLayout = new QVBoxLayout(linesFrame);
    linesLayout->addWidget(picGrid1, 1);
    linesLayout->addLayout(linesBar);

    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    layout->addWidget(periodFrame, 1);
    layout->addWidget(linesFrame, 1);
    resize(900, 680);

    // These wait for periodOffer. The print buttons stay enabled and check the period key
    // themselves.
    for (QPushButton *b : {CmdVaziyat, CmdEndOfVemakGardani, CmdEbtal, cmdDarj, cmdMojoodi, CmdDeleteKala})
        b->setEnabled(false);
    connect(cmdDarj, &QPushButton::clicked, this, [this] { cmdDarj_Click(); });
    connect(cmdMojoodi, &QPushButton::clicked, this, [this] { cmdMojoodi_Click(); });
    connect(CmdDeleteKala, &QPushButton::clicked, this, [this] { CmdDeleteKala_Click(); });
    connect(CmdVaziyat, &QPushButton::clicked, this, [this] { CmdVaziyat_Click(); });
    connect(CmdEndOfVemakGardani, &QPushButton::clicked, this, [this] { CmdEndOfVemakGardani_Click(); });
    connect(CmdEbtal, &QPushButton::clicked, this, [this] { cmdEbtal_Click(); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

frmVemakGardani::~frmVemakGardani()
{
    Form_Unload();
}

// The lines are linked to the periods before the first refresh, so the first period shown loads
// its lines.
void frmVemakGardani::Form_Load()
{
    setHelpTopic(QStringLiteral("Html\\Vemakgardani Tarif Moshakhasat.htm"));
    BuildPeriodViews();
    setTahomaFonts();
    m_lines->setParent(m_periods);
    m_periods->Refresh(false, false);
    core::CenterForm(this);
    tuneFrames();
}

// The period list is limited to the session's warehouse through the bound parameter.
void frmVemakGardani::BuildPeriodViews()
{
    core::SessionState &s = core::session();
    const QVariant identifier = dbvalue::fromDecimal(s.gIdentifier);
    const QVariant vemak = dbvalue::fromDecimal(s.gVemakSN);

    dataview::CXDataView &periods = newView();
    m_periods = &periods;
    periods.Init(picGrid, picDetails, picCommands, picNavigation, 79);
    periods.setTableName(QStringLiteral("aVemakGardani"));
    periods.setEditInGrid(true);
    periods.setAccessRight(session::GetAccessRight(kPeriodAccess));
    periods.setSQLWhere(QStringLiteral(" aVemakGardani.VemakID = ?"), {vemak});
    datalib::DataViewFields &f = periods.Fields();
    f.Add(kPeriodKey, QString(), s.gSNOption).setDefaultValue(identifier);
    f.Add(QStringLiteral("VemakGardaniCode"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("Dsc"), QStringLiteral("TextBox"));
    // The warehouse field comes from the shared helper for this user and defaults to the session's
    // warehouse.
    addPeriodWarehouseFields(f, s.gUserID, vemak).setDefaultValue(vemak);
    // A new period is dated with the session's working date.
    f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2).setDefaultValue(s.gWorkShamsiDate);
    f.Add(QStringLiteral("Vaziyat"), fraVaziyat, 1);
    // A new period starts with each count's state, and the overall state, at 1.
    for (const char *count : {"Vaziyat1", "Vaziyat2", "Vaziyat3"})
        f.Add(QString::fromLatin1(count), QStringLiteral("TextBox"), 1).setDefaultValue(1);
    f.Add(QStringLiteral("Vaziyat4"), frmVaziyat4).setDefaultValue(1);
    // A definition another clerk made final (the period started) is neither edited nor
    // deleted with its lines from a window that still shows it temporary.
    periods.setStateGuard(
        datalib::RowStateGuard::editAndDeleteIn(QStringLiteral("Vaziyat"),
            datalib::StateSet::allBut({kStocktakingFinal}),
            kPeriodStarted));
    // The lines go with their period (the schema's cascade): only while they stand as the
    // window read them, every line of the period, whichever pages the grid has shown.
    periods.setStoreCheck([this](const datalib::StoreHookCall &call) {
        // Only deletes hold the shown lines; an edit of the period leaves the line view as it is.
        if (call.kind == datalib::StoreKind::Delete && m_lines)
            m_lines->DataView().engine().holdShownRows();
    });

    connect(&periods, &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DV_aVemakGardani_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    connect(&periods, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &aClip, bool) { DV_aVemakGardani_FillDetailsWithData(aClip); },
            Qt::DirectConnection);
    connect(&periods, &dataview::CXDataView::GetDataValidation, this,
            [this](const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs) {
                DV_aVemakGardani_GetDataValidation(aValues, aErrMsgs);
            },
            Qt::DirectConnection);

    dataview::CXDataView &lines = newView();
    m_lines = &lines;
    // Passing no details panel means lines are edited only in the grid.
    lines.Init(picGrid1, nullptr, picCommands1, picNavigation1, 15);
    // The engine keeps the rows it read. Both the period delete and CmdDeleteKala ask it to hold
    // the shown rows.
    lines.DataView().engine().setHoldsReadRows(true);
    lines.setTableName(QStringLiteral("aShomaresh"));
    lines.setAccessRight(session::GetAccessRight(kLineAccess));
    lines.setEditInGrid(true);
    lines.setSQLOrderBy(QStringLiteral("aShomaresh.ShomarehBarg"));
    datalib::DataViewFields &g = lines.Fields();
    g.Add(QStringLiteral("ShomareshSN"), QString(), s.gSNOption).setDefaultValue(identifier);
    // The link to the period is given option 1, like the stock and count columns below.
    g.Add(QStringLiteral("VemakGardaniID"), QString(), 1);
    g.Add(kTag, QStringLiteral("TextBox"));
    g.Add(QStringLiteral("KalaID->{akala.KalaCode} as KalaID1"), QStringLiteral("DataCombo <Disabled>"));
    // The caption list titles both goods columns and the unit by their keys' names; these two
    // show the goods' and the unit's names, as in the count windows.
    g.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo")).setCaption(QStringLiteral("نام كالا"));
    // The unit key is read through the goods with option 1. The next column shows the unit's name.
    g.Add(QStringLiteral("KalaID->VahedeSanjeshID as KalaID2"), QStringLiteral("DataCombo <Disabled>"), 1);
    g.Add(QStringLiteral("aKala.VahedeSanjeshID"), QStringLiteral("DataCombo <Disabled>")).setCaption(QStringLiteral("واحد سنجش"));
    // Book stock is filled by cmdMojoodi, and the three counts by the count windows, so all four
    // take option 1 here.
    g.Add(QStringLiteral("Mojoodi"), QStringLiteral("TextBox"), 1);
    for (const char *count : {"shomaresh1", "shomaresh2", "shomaresh3"})
        g.Add(QString::fromLatin1(count), QString(), 1);
    // Lines change only while their period's definition is temporary, as stored now.
    lines.setStoreHook([](const datalib::StoreHookCall &call) {
        // An insert has no before value, so it checks the period it writes into. Edits and deletes
        // check the period the line came from.
        const QVariant period = call.kind == datalib::StoreKind::Insert ? call.writtenValue(QStringLiteral("VemakGardaniID"))
                                                                         : call.beforeValue(QStringLiteral("VemakGardaniID"));
        datalib::Connection &db = *core::session().gConnection;
        // The state is read with a lock inside the store's write, so it is the state at the moment
        // of saving. A missing period refuses the write.
        const datalib::Recordset stored = db.readForUpdate(QStringLiteral("aVemakGardani"), QStringLiteral("Vaziyat"),
                                                           QStringLiteral("VemakGardaniSN = ?"), {period});
        if (stored.isEmpty())
            throw DbError(QStringLiteral("وماک گرداني مورد نظر پيدا نشد"));
        // Stored state is compared as trimmed text with the number, so padded text and a numeric
        // value both match.
        if (dbvalue::toText(stored.value(0)).trimmed() == QString::number(kStocktakingFinal))
            throw DbError(kPeriodStarted);
    });
    connect(&lines, &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DV_aShomaresh_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    connect(&lines, &dataview::CXDataView::BindDBComponent, this,
            [this](QObject *aComponent) { DV_aShomaresh_BindDBComponent(aComponent); }, Qt::DirectConnection);
}

// Gives a null value before the period view exists.
QVariant frmVemakGardani::periodKey()
{
    return m_periods ? m_periods->Fields()(kPeriodKey).Value() : QVariant();
}

// The line grid holds lines beyond its heading and the row it keeps for a new line.
bool frmVemakGardani::hasLines()
{
    return m_lines && m_lines->DataRows() > 0;
}

bool frmVemakGardani::yes(const QString &question)
{
    return askYes(question, kCaption);
}

// The first tag is asked only when the period has no lines yet; otherwise 99 is passed. Any answer
// read as 0 or less stops before the procedure runs. The procedure's return value is taken as the
// number of lines inserted.
void frmVemakGardani::cmdDarj_Click()
{
    const QVariant key = periodKey();
    if (dbvalue::isNull(key))
        return;
    qint64 firstTag = 99;
    if (!hasLines()) {
        firstTag = leadingNumber(core::TemplateInputBox(kFirstTagQuestion, kCaption, QStringLiteral("1")), 32);
        if (firstTag <= 0)
            return;
    }
    dataview::CXDataView &p = *m_periods;
    int inserted = 0;
    QString refusal;
    {
        core::Hourglass hourglass;
        qint32 tag = qint32(firstTag);
        double count = 0;
        try {
            inserted = core::session().gConnection->CallSP(
                QStringLiteral("_sp_InsertShomareshKala"),
                {datalib::SpArg::in(key, DbType::Decimal), datalib::SpArg::in(p(QStringLiteral("VemakID")), DbType::Decimal),
                 datalib::SpArg::in(p(QStringLiteral("NoeVemakID")), DbType::Decimal), datalib::SpArg::inOut(tag),
                 datalib::SpArg::in(p(QStringLiteral("Date")), DbType::Text), datalib::SpArg::out(count)});
        } catch (const DbError &e) {
            refusal = e.message();
        }
    }
    // A database error shows its text and re-reads the period. A return of 0 or less with no error
    // shows kNoTurnover. The lines reload in every case that reaches the call.
    if (!refusal.isEmpty()) {
        core::TemplateMsgBox(refusal, os::MbExclamation, kCaption);
        m_periods->FetchCurRecord();
    } else if (inserted <= 0) {
        core::TemplateMsgBox(kNoTurnover, os::MbInformation, kCaption);
    }
    m_lines->Refresh(false, false);
}

// Needs at least one line. The procedure gets the period key, warehouse, warehouse type and date
// of the period shown.
void frmVemakGardani::cmdMojoodi_Click()
{
    if (!hasLines())
        return;
    dataview::CXDataView &p = *m_periods;
    QString refusal;
    {
        core::Hourglass hourglass;
        try {
            core::session().gConnection->CallSP(
                QStringLiteral("_sp_ClcMojoodiShomaresh"),
                {datalib::SpArg::in(periodKey(), DbType::Decimal), datalib::SpArg::in(p(QStringLiteral("VemakID")), DbType::Decimal),
                 datalib::SpArg::in(p(QStringLiteral("NoeVemakID")), DbType::Decimal),
                 datalib::SpArg::in(p(QStringLiteral("Date")), DbType::Text)});
        } catch (const DbError &e) {
            refusal = e.message();
        }
        // The lines reload inside the hourglass even after an error, so stock already written
        // appears.
        m_lines->Refresh(false, false);
    }
    if (!refusal.isEmpty()) {
        core::TemplateMsgBox(refusal, os::MbExclamation, kCaption);
        // After an error the period is re-read and no success message follows.
        m_periods->FetchCurRecord();
        return;
    }
    core::TemplateMsgBox(QStringLiteral("موجودي ثبت شد."), os::MbExclamation, kCaption);
}

// A null key shows a message instead of asking.
void frmVemakGardani::CmdDeleteKala_Click()
{
    const QVariant key = periodKey();
    if (dbvalue::isNull(key)) {
        core::TemplateMsgBox(QString(QStringLiteral("سندي صادر نشده است") + u'\n'), os::MbCritical | os::MbRightAlign, kCaption);
        return;
    }
    if (!yes(QStringLiteral("آيا كالاها حذف گرددند ؟")))
        return;
    datalib::Connection &db = *core::session().gConnection;
    bool deleted = false;
    QString refusal;
    {
        core::Hourglass hourglass;
        try {
            // Only the lines shown go: a line another clerk added or changed keeps them all.
            deleted = deletePeriodLines(db, key, [this] { m_lines->DataView().engine().holdShownRows(); });
        } catch (const DbError &e) {
            refusal = e.message();
        }
        // The period is re-read and the lines reload whether or not the deletion went through.
        m_periods->FetchCurRecord();
        m_lines->Refresh(false, false);
    }
    // A failure with no error text gets the fixed message that the definition is final.
    if (!deleted)
        core::TemplateMsgBox(refusal.isEmpty() ? kDefinitionFinal : refusal, os::MbExclamation, kCaption);
}

// Runs the state change for the given code and shows any message it returns. The period is re-read
// after the call, so periodOffer reflects the stored state.
void frmVemakGardani::changeState(int code)
{
    const QString message = changePeriodState(*core::session().gConnection, periodKey(), code);
    if (!message.isEmpty())
        core::TemplateMsgBox(message, os::MbExclamation, kCaption);
    m_periods->FetchCurRecord();
}

void frmVemakGardani::CmdVaziyat_Click()
{
    // Starting needs lines and a Yes, and passes code 0.
    if (!hasLines() || !yes(QStringLiteral("آيا عمليات وماک گرداني  شروع گردد ؟")))
        return;
    changeState(0);
}

void frmVemakGardani::CmdEndOfVemakGardani_Click()
{
    // Ending needs lines and a Yes, and passes code 5.
    if (!hasLines() || !yes(QStringLiteral("آيا دوره وماک گرداني خاتمه يابد ؟")))
        return;
    changeState(5);
}

void frmVemakGardani::cmdEbtal_Click()
{
    // Cancelling asks without checking lines, and passes code 4.
    if (!yes(QStringLiteral("آيا دوره وماک گرداني  ابطال گردد ؟")))
        return;
    changeState(4);
}

void frmVemakGardani::cmdPrint_Click()
{
    // A key that is empty, not a number, or equal to a default-constructed Decimal prints nothing.
    const std::optional<Decimal> key = dbvalue::toDecimal(periodKey());
    if (!key || *key == Decimal())
        return;
    session::InitReportBaseData();
    if (const auto &manager = core::session().gReportMan)
        manager->ShowReport(QStringLiteral("ShomVemakGardani"), QString(), {periodKey()});
}

// rowsPerTag is null for the numbered tags. For blank tags it carries the row count asked for.
void frmVemakGardani::printTags(const QVariant &rowsPerTag)
{
    const QVariant key = periodKey();
    const std::optional<Decimal> number = dbvalue::toDecimal(key);
    if (!number || *number == Decimal())
        return;
    dataview::CXDataView &p = *m_periods;
    // The warehouse type is taken as the text the period grid shows on its current row.
    const QString typeText = p.FlexGrid()->TextMatrix(p.FlexGrid()->Row(), p.FlexGrid()->ColIndex(QStringLiteral("aNoeVemak_NoeVemakID")));
    session::InitReportBaseData();
    // The box chooses between the A4 and the default tag report. Nothing prints while the session
    // has no report manager.
    if (const auto &manager = core::session().gReportMan)
        manager->ShowReport(Chk_A4->isChecked() ? QStringLiteral("BargShomKala_A4") : QStringLiteral("BargShomKala"), QString(),
                            {key, p(QStringLiteral("VemakGardaniCode")), p(QStringLiteral("Dsc")), typeText, rowsPerTag});
}

void frmVemakGardani::Command1_Click()
{
    printTags(QVariant());
}

void frmVemakGardani::Command2_Click()
{
    const std::optional<Decimal> key = dbvalue::toDecimal(periodKey());
    if (!key || *key == Decimal())
        return;
    // The answer is raised to at least 4: an answer of 2, or one read as 0, prints 4 rows, while
    // 10 prints 10.
    const qint64 rows = leadingNumber(core::TemplateInputBox(kRowsPerTagQuestion, kCaption, QStringLiteral("4")), 16);
    printTags(qint32(std::max<qint64>(rows, 4)));
}

void frmVemakGardani::DV_aVemakGardani_CommandClick(int aCommand, bool &aCancel)
{
    (void)aCancel;
    datalib::DataViewFields &f = m_periods->Fields();
    // The definition values in the fields at New or Edit are kept for the validation. Only an edit
    // sets m_editing, and only an edit compares against them.
    if (aCommand == CmdNew || aCommand == CmdEdit) {
        m_editing = aCommand == CmdEdit;
        m_editedDefinition.clear();
        for (const QString &field : kDefinitionFields)
            m_editedDefinition << f(field).Value();
    }
    if (!hasLines())
        return;
    // With lines present, Edit locks the warehouse and its type so the lines keep matching them,
    // and Save or Abort unlocks them. Without lines, nothing is locked or unlocked.
    const bool lock = aCommand == CmdEdit;
    if (aCommand == CmdEdit || aCommand == CmdSave || aCommand == CmdAbort) {
        for (const QString &field : {QStringLiteral("VemakID"), QStringLiteral("NoeVemakID")})
            f(field).setLockUpdate(lock);
    }
}

void frmVemakGardani::DV_aVemakGardani_FillDetailsWithData(const datalib::FieldValues &aClip)
{
    // A missing state column reaches periodOffer as a null value. Before the line view exists, its
    // right is passed as 0.
    const PeriodOffer o = periodOffer(aClip.contains(QStringLiteral("Vaziyat")) ? aClip(QStringLiteral("Vaziyat")) : QVariant(),
                                      aClip.contains(QStringLiteral("Vaziyat4")) ? aClip(QStringLiteral("Vaziyat4")) : QVariant(),
                                      m_periods->AccessRight(), m_lines ? m_lines->AccessRight() : 0);
    m_periods->setCommandEnabled(CmdNew, o.periodNew);
    m_periods->setCommandEnabled(CmdEdit, o.periodEdit);
    m_periods->setCommandEnabled(CmdDelete, o.periodDelete);
    // When buttonsSet is false, the six buttons keep their previous state.
    if (o.buttonsSet) {
        cmdDarj->setEnabled(o.darj);
        cmdMojoodi->setEnabled(o.mojoodi);
        CmdVaziyat->setEnabled(o.start);
        CmdDeleteKala->setEnabled(o.deleteLines);
        CmdEbtal->setEnabled(o.cancel);
        CmdEndOfVemakGardani->setEnabled(o.end);
    }
    if (m_lines) {
        m_lines->setCommandEnabled(CmdNew, o.lineNew);
        m_lines->setCommandEnabled(CmdEdit, o.lineEdit);
        m_lines->setCommandEnabled(CmdDelete, o.lineDelete);
    }
}

void frmVemakGardani::DV_aVemakGardani_GetDataValidation(const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs)
{
    // Values are taken in kDefinitionFields order: warehouse, warehouse type, date.
    QVariantList definition;
    for (const QString &field : kDefinitionFields)
        definition << aValues(field);
    // An edit that left all three unchanged, compared as text, skips the check. Otherwise a period
    // whose description alone changed would find itself as a duplicate.
    if (m_editing) {
        bool changed = false;
        for (int i = 0; i < definition.size(); ++i)
            changed = changed || dbvalue::toText(definition[i]) != dbvalue::toText(m_editedDefinition.value(i));
        if (!changed)
            return;
    }
    const int found = core::session().gConnection->CallSP(
        QStringLiteral("Sp_CheckVemakGardaniInsert"),
        {datalib::SpArg::in(definition[0], DbType::Decimal), datalib::SpArg::in(definition[1], DbType::Decimal),
         datalib::SpArg::in(definition[2], DbType::Text)});
    // Any positive count from the procedure refuses the save, with the error set on the key field.
    if (found > 0)
        aErrMsgs.set(QStringLiteral("vemakgardanisn"), kDuplicate);
}

void frmVemakGardani::DV_aShomaresh_CommandClick(int aCommand, bool &aCancel)
{
    (void)aCancel;
    datalib::DvField &tag = m_lines->Fields()(kTag);
    // After the first line, the tag is locked and defaults to the largest tag plus one; a period
    // whose largest tag is 120 gets 121. The first line's tag is left open and empty.
    if (aCommand == CmdNew) {
        const bool numbered = hasLines();
        tag.setLockInsert(numbered);
        tag.setDefaultValue(numbered ? QVariant(largestTag(*m_lines) + 1) : QVariant());
    } else if (aCommand == CmdEdit) {
        // An existing line keeps its tag.
        tag.setLockUpdate(true);
    }
}

void frmVemakGardani::DV_aShomaresh_BindDBComponent(QObject *aComponent)
{
    // Refreshes the combo for the goods key and the goods-code column, as in the count windows.
    dataview::refreshOwnCombo(*m_lines, aComponent, {"KalaID", "KalaID1"});
}

}  // namespace vemak::stocktaking
