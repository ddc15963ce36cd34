/*
 * Builds the count-entry window for one count number. It has a period view over aVemakGardani and,
 * linked under it, a line view over aShomaresh where only the current count's quantity can be
 * edited. Form_Load takes ShomareshNo from the session and clamps it; every count-specific filter,
 * column, question and state code then comes from the CountSpec that rule() returns. Each period
 * shown runs countOffer to enable the commands. The buttons change state or copy counts through
 * helpers on the session connection, then re-read the period. The list options and the goods box
 * rebuild the line filter from m_baseFilter.
 */
#include "stocktaking/frmShomaresh.h"

#include "core/Preferences.h"
#include "core/ReportManager.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"
#include "session/Rights.h"
#include "stocktaking/StocktakingData.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace vemak::stocktaking {

using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

// Base of the window title: ArrangeCountScreen appends rule().captionSuffix, and yes() titles its
// questions with the result.
const QString frmShomaresh::kCaption = QStringLiteral("ثبت شمارش");

namespace {

// Key field of the period view: periodKey reads it, and the state change, the copy, the zero-line
// removal and the count sheets all bind its value.
const QString kCountPeriodKey = QStringLiteral("VemakGardaniSN");
// Set against this count's column by the line validation when the typed quantity is below zero.
const QString kNegativeCount = QStringLiteral("شمارش نمي تواند منفي باشد");
// Shown by CmdMakeTemp_Click when no period is selected.
const QString kNoPeriod = QStringLiteral("سند وماک گرداني انتخاب نشده است");
// The period's states as its option frames caption the codes 1 to 4.
const QString kStateFrame = QStringLiteral("Frame (موقت, , ,نهايي)");

// Both helpers create a named child of the given panel, so Qt deletes it with that panel.
datalib::DataCombo *countCombo(QWidget *parent, const char *name)
{
    auto *combo = new datalib::DataCombo(parent);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

QLineEdit *countBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

// Creates widgets and layouts only; no view exists until Form_Load, so no handler wired here
// reaches the database before then.
frmShomaresh::frmShomaresh() : ScreenBase("frmShomaresh", kCaption)
{
    // The upper tabs hold the selected period's fields and the grid of all periods;
    // ArrangeCountScreen opens on the grid.
    sstParent = core::named<QTabWidget>(this, "sstParent");
    picDetails = box("picDetails");
    txtDate = countBox(picDetails, "txtDate");
    dcbVemakID = countCombo(picDetails, "dcbVemakID");
    dcbNoeVemakID = countCombo(picDetails, "dcbNoeVemakID");
    // The panel's own layout: the boxes the period view makes for its other fields (code,
    // description, this count's state) take their rows in it under these.
    auto *periodForm = new QFormLayout(picDetails);
    periodForm->addRow(QStringLiteral("تاريخ شروع"), txtDate);
    periodForm->addRow(QStringLiteral("وماک"), dcbVemakID);
    periodForm->addRow(QStringLiteral("نوع وماک"), dcbNoeVemakID);
    picGrid = box("picGrid");
    sstParent->addTab(picDetails, QStringLiteral("مشاهده دوره خاص"));
    sstParent->addTab(picGrid, QStringLiteral("مشاهده كليه دوره ها"));
    picCommands = box("picCommands");

    sstChild2 = core::named<QTabWidget>(this, "sstChild2");
    picDetails2 = box("picDetails2");
    txtShomarehBargID = countBox(picDetails2, "txtShomarehBargID");
    dcbKalaID = countCombo(picDetails2, "dcbKalaID");
    dcbVahedeSanjeshID = countCombo(picDetails2, "dcbVahedeSanjeshID");
    txtVemakGardaniID2 = countBox(picDetails2, "txtVemakGardaniID2");
    auto *lineForm = new QFormLayout(picDetails2);
    lineForm->addRow(QStringLiteral("تگ"), txtShomarehBargID);
    lineForm->addRow(QStringLiteral("كالا"), dcbKalaID);
    lineForm->addRow(QStringLiteral("واحد"), dcbVahedeSanjeshID);
    const char *const countNames[] = {"txtShomaresh1", "txtShomaresh2", "txtShomaresh3"};
    const QString countCaptions[] = {QStringLiteral("شمارش اول"), QStringLiteral("شمارش دوم"), QStringLiteral("شمارش نهايي")};
    // All three count boxes start hidden. BuildCountViews shows only the box whose index is this
    // count's shomareshNo, so the second-count window shows only the second box.
    for (int i = 0; i < 3; ++i) {
        txtShomaresh[i] = countBox(picDetails2, countNames[i]);
        lineForm->addRow(countCaptions[i], txtShomaresh[i]);
        txtShomaresh[i]->hide();
    }
    // The tag box is shown again once BuildCountViews binds it. The period-link box stays hidden,
    // because it only carries VemakGardaniID.
    txtShomarehBargID->hide();
    txtVemakGardaniID2->hide();
    picGrid2 = box("picGrid2");
    sstChild2->addTab(picDetails2, QStringLiteral("تغيير"));
    sstChild2->addTab(picGrid2, QStringLiteral("مشاهده"));
    picCommands2 = box("picCommands2");
    picNavigation = box("picNavigation");

    // The state buttons start disabled (see below) and take their enabled state from countOffer.
    CmdVaziyat = core::named<QPushButton>(this, "CmdVaziyat", QStringLiteral("نهايي كردن"));
    CmdMakeTemp = core::named<QPushButton>(this, "CmdMakeTemp", QStringLiteral("موقت كردن"));
    CmdDarj = core::named<QPushButton>(this, "CmdDarj", QStringLiteral("درج از شمارش قبل"));
    cmdPrintAll = core::named<QPushButton>(this, "cmdPrintAll", QStringLiteral("چاپ همه اقلام"));
    cmdPrint = core::named<QPushButton>(this, "cmdPrint", QStringLiteral("چاپ اقلام شمارش نشده"));
    Chk_Shomaresh = core::named<QCheckBox>(this, "Chk_Shomaresh", QStringLiteral("نمايش بدون فيلتر كالا"));

    auto *listFrame = new QGroupBox(this);
    auto *listLayout = new QVBoxLayout(listFrame);
    const QString listCaptions[] = {QStringLiteral("نمايش همه كالاهاي موجود در شمارش "), QStringLiteral("نمايش كالاهاي شمارش شده"),
                                    QStringLiteral("نمايش كالاهاي بدون شمارش"),
                                    QStringLiteral("نمايش كالاهاي با مقادير صفر در تمامي شمارش ها")};
    // Each option stores its position as "Index", and the handler below receives the same position
    // through the captured i. That position selects the listing in listOptionFilter, from 0 for
    // all lines to 3 for lines zero in every count.
    for (int i = 0; i < 4; ++i) {
        auto *option = core::named<QRadioButton>(listFrame, "OptShomaresh", listCaptions[i]);
        option->setProperty("Index", i);
        listLayout->addWidget(option);
        OptShomaresh << option;
    }
    // Checked before the toggled connections exist, so this default runs no handler.
    OptShomaresh[0]->setChecked(true);
    // The first paper option is the default. PrintCountSheets passes whether it is checked as the
    // last report value.
    fraPaper = core::optionFrame(this, "fraPaper", QStringLiteral("انتخاب اندازه كاغذ "));
    OptPaper << core::addOption(fraPaper, "OptPaper0", QStringLiteral("كاغذ A3"))
             << core::addOption(fraPaper, "OptPaper1", QStringLiteral("كاغذ A4"));
    OptPaper[0]->setChecked(true);

    auto *periodBar = new QHBoxLayout;
    periodBar->addWidget(picCommands, 1);
    auto *countButtons = new QHBoxLayout;
    for (QPushButton *b : {CmdVaziyat, CmdMakeTemp, CmdDarj})
        countButtons->addWidget(b);
    countButtons->addWidget(Chk_Shomaresh);
    countButtons->addStretch(1);
    auto *lineBar = new QHBoxLayout;
    lineBar->addWidget(picCommands2, 1);
    lineBar->addWidget(picNavigation);
    auto *printBar = new QHBoxLayout;
    printBar->addWidget(listFrame, 2);
    auto *printButtons = new QVBoxLayout;
    printButtons->addWidget(cmdPrintAll);
    printButtons->addWidget(cmdPrint);
    printBar->addLayout(printButtons);
    printBar->addWidget(fraPaper, 1);

    // Everything sits in one column inside the scrolled form; the stretch factors 2 and 3 give the
    // line tabs more height than the period tabs.
    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    layout->addWidget(sstParent, 2);
    layout->addLayout(periodBar);
    layout->addLayout(countButtons);
    layout->addWidget(sstChild2, 3);
    layout->addLayout(lineBar);
    layout->addLayout(printBar);
    resize(900, 700);

    // These stay disabled until the first period is shown. CmdMakeTemp also stays hidden unless
    // ArrangeCountScreen finds the user holds its right.
    for (QPushButton *b : {CmdVaziyat, CmdMakeTemp, CmdDarj})
        b->setEnabled(false);
    CmdMakeTemp->hide();
    connect(CmdVaziyat, &QPushButton::clicked, this, [this] { CmdVaziyat_Click(); });
    connect(CmdMakeTemp, &QPushButton::clicked, this, [this] { CmdMakeTemp_Click(); });
    connect(CmdDarj, &QPushButton::clicked, this, [this] { cmdDarj_Click(); });
    connect(cmdPrintAll, &QPushButton::clicked, this, [this] { cmdPrintAll_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    // A change of the box or of the list option, by the user or by the screen, runs its handler.
    connect(Chk_Shomaresh, &QCheckBox::toggled, this, [this] { Chk_Shomaresh_Click(); });
    // toggled fires for the option switched off as well as the one switched on. Checking on makes
    // one click rebuild the filter once.
    for (int i = 0; i < OptShomaresh.size(); ++i)
        connect(OptShomaresh[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OptShomaresh_Click(i);
        });
}

// Form_Unload runs from the destructor, so closing the window without it still unloads.
frmShomaresh::~frmShomaresh()
{
    Form_Unload();
}

// Any stored value outside 0..2 (for example 5) falls back to 0, the first count. rule() and
// txtShomaresh are both indexed by it.
void frmShomaresh::Form_Load()
{
    ShomareshNo = core::session().gShomareshNo;
    if (ShomareshNo < 0 || ShomareshNo > 2)
        ShomareshNo = 0;
    // The reference is taken after the clamp, so it and every later rule() call see the same
    // CountSpec.
    const CountSpec &c = rule();
    BuildCountViews();
    ArrangeCountScreen();
    // Linking before the first refresh lets the period shown first load its own lines.
    m_lines->setParent(m_periods);
    m_periods->Refresh(false, false);
    // The copy button and the goods box only mean something for a count that has an earlier one.
    CmdDarj->setVisible(c.hasPreviousCount);
    Chk_Shomaresh->setVisible(c.hasPreviousCount);
    m_zeroLinesFilter = c.zeroLinesFilter;
    // The goods box is applied here while unchecked, and m_baseFilter is taken afterwards. The
    // list options therefore build on the goods filter, not on the bare line filter.
    if (c.hasPreviousCount)
        m_lines->setSQLWhere(goodsBoxFilter(c, Chk_Shomaresh->isChecked(), m_lines->SQLWhere()));
    m_baseFilter = m_lines->SQLWhere();
    setTahomaFonts();
    tuneFrames();
}

// Builds the period view first and the line view second. The period's fill handler may run before
// m_lines is set, which is why it checks m_lines.
void frmShomaresh::BuildCountViews()
{
    core::SessionState &s = core::session();
    const CountSpec &c = rule();
    const QVariant identifier = dbvalue::fromDecimal(s.gIdentifier);
    const QVariant vemak = dbvalue::fromDecimal(s.gVemakSN);
    // Both views take the count number as their setting id, so each count window has its own id.
    const QString settingId = QString::number(c.n);

    dataview::CXDataView &periods = newView();
    m_periods = &periods;
    periods.Init(picGrid, picDetails, picCommands, nullptr, 79);
    periods.setTableName(QStringLiteral("aVemakGardani"));
    periods.setSettingID(settingId);
    periods.setAccessRight(8);
    // The rule's period filter narrows the periods to those ready for this count. The appended
    // parameter keeps them to the session's warehouse.
    periods.setSQLWhere(c.periodFilter + QStringLiteral(" AND  aVemakGardani.VemakID = ?"), {vemak});
    datalib::DataViewFields &f = periods.Fields();
    // New rows of either view take the session identifier as their key by default.
    f.Add(kCountPeriodKey, QString(), s.gSNOption).setDefaultValue(identifier);
    f.Add(QStringLiteral("VemakGardaniCode"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("Dsc"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("VemakID"), dcbVemakID).setDefaultValue(vemak);
    f.Add(QStringLiteral("NoeVemakID"), dcbNoeVemakID);
    f.Add(QStringLiteral("Date"), txtDate, 2);
    f.Add(QStringLiteral("Vaziyat"), kStateFrame, 1);
    // The same field list serves all three windows. Only this count's state column gets option 0;
    // the other two get option 1, as Vaziyat4 does, which the fill handler and the zero-line
    // removal still read.
    for (const CountSpec *other : {&countSpec(0), &countSpec(1), &countSpec(2)})
        f.Add(other->stateColumn, kStateFrame, other->shomareshNo == c.shomareshNo ? 0 : 1);
    f.Add(QStringLiteral("Vaziyat4"), QString(), 1);
    // Direct connections make each handler run inside the view's own call, before the view goes
    // on.
    connect(&periods, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &aClip, bool) { DV_aVemakGardani_FillDetailsWithData(aClip); },
            Qt::DirectConnection);
    connect(&periods, &dataview::CXDataView::AfterCommandClick, this,
            [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);

    dataview::CXDataView &lines = newView();
    m_lines = &lines;
    // The line view has its own navigation panel, unlike the period view.
    lines.Init(picGrid2, picDetails2, picCommands2, picNavigation, 31);
    lines.setTableName(QStringLiteral("aShomaresh"));
    lines.setSettingID(settingId);
    txtShomaresh[c.shomareshNo]->show();
    // The line rights come from the rule's access name, so each count has its own right.
    lines.setAccessRight(session::GetAccessRight(c.accessName));
    lines.setSQLWhere(c.buildLineFilter);
    lines.setSQLOrderBy(QStringLiteral("aShomaresh.ShomarehBarg"));
    lines.setEditInGrid(true);
    datalib::DataViewFields &g = lines.Fields();
    g.Add(QStringLiteral("ShomareshSN"), QString(), s.gSNOption).setDefaultValue(identifier);
    g.Add(QStringLiteral("VemakGardaniID"), txtVemakGardaniID2, 1);
    g.Add(QStringLiteral("ShomarehBarg"), txtShomarehBargID);
    txtShomarehBargID->show();
    // The code column is read through KalaID and is disabled, so the goods shown can't be changed
    // from this grid.
    g.Add(QStringLiteral("KalaID->{akala.KalaCode} as KalaID1"), QStringLiteral("DataCombo <Disabled>"));
    // The caption list titles both goods columns and the unit by their keys' names; these two
    // show the goods' and the unit's names.
    g.Add(QStringLiteral("KalaID"), dcbKalaID).setCaption(QStringLiteral("نام كالا"));
    dcbKalaID->show();
    g.Add(QStringLiteral("aKala.VahedeSanjeshID"), dcbVahedeSanjeshID).setCaption(QStringLiteral("واحد سنجش"));
    // Each count column is bound to its own box. Only this count's column gets option 0, matching
    // the one box shown above.
    for (const CountSpec *other : {&countSpec(0), &countSpec(1), &countSpec(2)})
        g.Add(other->countColumn, txtShomaresh[other->shomareshNo], other->shomareshNo == c.shomareshNo ? 0 : 1);
    // The option for the book-stock column comes from the stored preference together with the
    // session's option.
    const int stockOption = bookStockOption(core::Preferences(*s.gConnection).vemakDbMojodi(), s.gSNOption);
    g.Add(QStringLiteral("Mojoodi"), QStringLiteral("TextBox<Disabled>"), stockOption);
    // A window left open on a count another clerk finalised, or on a period whose documents
    // were issued meanwhile, saves nothing: the stored period decides inside the write.
    lines.setStoreHook([this](const datalib::StoreHookCall &call) {
        // The before value names the period the line belonged to as read, so the check runs
        // against that period's stored state.
        const QString refusal = countChangeRefusal(*core::session().gConnection, call.beforeValue(QStringLiteral("VemakGardaniID")), rule().n);
        if (!refusal.isEmpty())
            throw DbError(refusal);
    });
    // The command handler records the line being saved and locks goods and tag on edit.
    connect(&lines, &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &) { DV_aShomaresh_CommandClick(aCommand); }, Qt::DirectConnection);
    connect(&lines, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) { DV_aShomaresh_FillDetailsWithData(); }, Qt::DirectConnection);
    connect(&lines, &dataview::CXDataView::GetDataValidation, this,
            [this](const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs) {
                DV_aShomaresh_GetDataValidation(aValues, aErrMsgs);
            },
            Qt::DirectConnection);
    connect(&lines, &dataview::CXDataView::BindDBComponent, this,
            [this](QObject *aComponent) { DV_aShomaresh_BindDBComponent(aComponent); }, Qt::DirectConnection);
    // The saved place is restored before the manifest change, while the current line is still the
    // one the save left.
    connect(&lines, &dataview::CXDataView::AfterCommandClick, this,
            [this](int aCommand) {
                keepPlaceAfterSave(aCommand);
                dataview::clsManiFest().ChangeCtlContainer_DataView(this);
            },
            Qt::DirectConnection);
}

// Both tab widgets open on their grids. The warehouse combo is disabled because the period filter
// already fixes the warehouse from the session.
void frmShomaresh::ArrangeCountScreen()
{
    core::CenterForm(this);
    sstParent->setCurrentIndex(1);
    sstChild2->setCurrentIndex(1);
    dcbVemakID->setEnabled(false);
    setWindowTitle(kCaption + rule().captionSuffix);
    // A right of 0 hides the button; any other value shows it, and countOffer still decides
    // whether it is enabled.
    CmdMakeTemp->setVisible(session::GetAccessRight(QStringLiteral("CmdMakeTemp")) != 0);
}

// Gives a null value until BuildCountViews has made the period view.
QVariant frmShomaresh::periodKey() const
{
    return m_periods ? m_periods->Fields()(kCountPeriodKey).Value() : QVariant();
}

// Null, non-numeric and zero keys all count as no period. For example, a new unsaved row keyed 0
// prints nothing and changes nothing.
bool frmShomaresh::hasPeriod() const
{
    const std::optional<Decimal> key = dbvalue::toDecimal(periodKey());
    return key && !key->isZero();
}

// Questions carry the window title, which includes this count's suffix.
bool frmShomaresh::yes(const QString &question)
{
    return askYes(question, windowTitle());
}

// Replaces the whole line filter rather than adding to it, then reloads the lines.
void frmShomaresh::setLineFilter(const QString &filter)
{
    m_lines->setSQLWhere(filter);
    m_lines->Refresh(false, false);
}

// A missing state column reaches countOffer as a null value. Before the line view exists, its
// right is passed as 0.
void frmShomaresh::DV_aVemakGardani_FillDetailsWithData(const datalib::FieldValues &aClip)
{
    const QString state = rule().stateColumn;
    const QString period = QStringLiteral("Vaziyat4");
    const CountOffer o = countOffer(aClip.contains(state) ? aClip(state) : QVariant(),
                                    aClip.contains(period) ? aClip(period) : QVariant(), m_periods->AccessRight(),
                                    m_lines ? m_lines->AccessRight() : 0);
    m_periods->setCommandEnabled(CmdNew, o.periodNew);
    m_periods->setCommandEnabled(CmdEdit, o.periodEdit);
    m_periods->setCommandEnabled(CmdDelete, o.periodDelete);
    if (m_lines) {
        // Lines are never added or removed here; only their count is edited.
        m_lines->setCommandEnabled(CmdNew, false);
        m_lines->setCommandEnabled(CmdEdit, o.lineEdit);
        m_lines->setCommandEnabled(CmdDelete, false);
    }
    // When the offer leaves finaliseSet false, the finalise and copy buttons keep their previous
    // state. The make-temporary button is set on every fill.
    if (o.finaliseSet) {
        CmdVaziyat->setEnabled(o.finalise);
        CmdDarj->setEnabled(o.copy);
    }
    CmdMakeTemp->setEnabled(o.makeTemp);
}

// Asks only when a period is selected. It re-reads the period even after a refusal, so the buttons
// follow the stored state.
void frmShomaresh::CmdVaziyat_Click()
{
    const CountSpec &c = rule();
    if (!hasPeriod() || !yes(c.finaliseQuestion))
        return;
    const QString message = changePeriodState(*core::session().gConnection, periodKey(), c.finaliseCode);
    if (!message.isEmpty())
        core::TemplateMsgBox(message, os::MbExclamation, windowTitle());
    m_periods->FetchCurRecord();
    // Zero-line removal runs after the re-read because it decides from the period's fresh state
    // columns.
    if (c.removesZeroLines)
        removeZeroLines();
    // Unchecking the box runs its handler first, which resets m_baseFilter. The option and the
    // filter below then start from that base, and the lines reload even when neither control
    // changed.
    Chk_Shomaresh->setChecked(false);
    OptShomaresh[0]->setChecked(true);
    setLineFilter(m_baseFilter);
}

// Only a final count that is final now, of a period still running, removes lines, and only
// those the user agreed to.
void frmShomaresh::removeZeroLines()
{
    datalib::DataViewFields &period = m_periods->Fields();
    const QString state = rule().stateColumn;
    // A period another clerk moved on has said so through the finalise already.
    if (!zeroLinesRefusal(period(state).Value(), period(QStringLiteral("Vaziyat4")).Value()).isEmpty())
        return;
    // The count query and the delete both bind the period key.
    const QVariant key = periodKey();
    datalib::Connection &db = *core::session().gConnection;
    qint64 zeroLines = 0;
    try {
        // A failing count shows the database message and asks nothing.
        zeroLines = db.scalar(zeroLinesCountSql(), {key}).toLongLong();
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbExclamation, windowTitle());
        return;
    }
    // With no zero lines nothing is asked.
    if (zeroLines < 1)
        return;
    // The question carries the number found; for example, with 7 lines it asks about 7 goods.
    if (!yes(QStringLiteral(" براي ") + QString::number(zeroLines) +
             QStringLiteral(" رقم كالا مقدار صفر در موجودي و شمارش ها وارد شده است. آيا اين كالاها از وماکگرداني حذف شوند؟ ")))
        return;
    QString refusal;
    {
        core::Hourglass hourglass;
        // The count may have been made temporary, or the period ended and its documents issued,
        // since the question: the deletion holds only on the states read with the delete.
        try {
            // The commit runs only when the stored states allow the removal. Otherwise the guard
            // ends without it.
            datalib::TransactionGuard transaction(db);
            const datalib::Recordset stored = db.readForUpdate(QStringLiteral("aVemakGardani"),
                                                               state + QStringLiteral(", Vaziyat4"),
                                                               QStringLiteral("VemakGardaniSN = ?"), {key});
            // A period no longer found is judged with null states.
            refusal = stored.eof() ? zeroLinesRefusal({}, {}) : zeroLinesRefusal(stored.value(0), stored.value(1));
            if (refusal.isEmpty()) {
                db.Execute(zeroLinesDeleteSql(), {key});
                transaction.commit();
            }
        } catch (const DbError &e) {
            refusal = e.message();
        }
    }
    if (!refusal.isEmpty())
        core::TemplateMsgBox(refusal, os::MbExclamation, windowTitle());
    // The period is re-read whether or not lines were removed.
    m_periods->FetchCurRecord();
}

// The question comes first; without a period, a Yes then shows kNoPeriod and nothing is called.
void frmShomaresh::CmdMakeTemp_Click()
{
    QString noted;
    if (!hasPeriod())
        noted = kNoPeriod + u'\n';
    if (!yes(QStringLiteral("آيا شمارش") + QString::number(rule().n) + QStringLiteral(" موقت گردد؟")))
        return;
    if (!noted.isEmpty()) {
        core::TemplateMsgBox(noted, os::MbCritical | os::MbRightAlign);
        return;
    }
    // The count number goes to the procedure as a 16-bit value, with the period key as a decimal.
    qint16 count = qint16(rule().n);
    QString message;
    {
        core::Hourglass hourglass;
        try {
            core::session().gConnection->CallSP(
                QStringLiteral("Sp_ChangeShomareshState"),
                {datalib::SpArg::in(periodKey(), DbType::Decimal), datalib::SpArg::in(count), datalib::SpArg::out(message)});
        } catch (const DbError &e) {
            // A database error replaces the procedure's message, so the box below shows one or the
            // other whenever the call was reached.
            message = e.message();
        }
    }
    core::TemplateMsgBox(message, os::MbOkOnly, windowTitle());
    m_periods->FetchCurRecord();
}

void frmShomaresh::cmdDarj_Click()
{
    const CountSpec &c = rule();
    // A rule without a copy statement, or no selected period, does nothing.
    if (c.copyStatement.isEmpty() || !hasPeriod())
        return;
    const QString refusal = changeCounts(*core::session().gConnection, periodKey(), c.n, c.copyStatement);
    // A refusal also re-reads the period, since its state may have moved on. The lines reload in
    // both cases.
    if (!refusal.isEmpty()) {
        core::TemplateMsgBox(refusal, os::MbExclamation, windowTitle());
        m_periods->FetchCurRecord();
    }
    m_lines->Refresh(false, false);
}

void frmShomaresh::OptShomaresh_Click(int index)
{
    // The options can toggle before Form_Load has built the views.
    if (!m_lines)
        return;
    // Starting from m_baseFilter means choosing an option replaces the previous option's condition
    // instead of adding to it.
    setLineFilter(listOptionFilter(rule(), m_baseFilter, index));
}

void frmShomaresh::Chk_Shomaresh_Click()
{
    if (!m_lines)
        return;
    const CountSpec &c = rule();
    // The goods filter is rebuilt on the current filter from the box's new state.
    if (c.hasPreviousCount)
        m_lines->setSQLWhere(goodsBoxFilter(c, Chk_Shomaresh->isChecked(), m_lines->SQLWhere()));
    m_lines->Refresh(false, false);
    // The new base is stored before option 0 is checked. If that check runs the option handler,
    // the handler builds on this base.
    m_baseFilter = m_lines->SQLWhere();
    OptShomaresh[0]->setChecked(true);
    m_baseFilter = m_lines->SQLWhere();
}

void frmShomaresh::cmdPrintAll_Click()
{
    PrintCountSheets(false);
}

void frmShomaresh::cmdPrint_Click()
{
    PrintCountSheets(true);
}

// Prints nothing without a selected period or while the session has no report manager.
void frmShomaresh::PrintCountSheets(bool uncountedOnly)
{
    if (!hasPeriod())
        return;
    const CountSpec &c = rule();
    dataview::CXDataView &p = *m_periods;
    datalib::FlexGrid &grid = *p.FlexGrid();
    // Reads the text the period grid shows on its current row, so the report gets display names,
    // not keys.
    const auto shown = [&grid](const QString &column) { return grid.TextMatrix(grid.Row(), grid.ColIndex(column)); };
    session::InitReportBaseData();
    // Values in report order: count number, period key, code, description, warehouse, warehouse
    // type, date and this count's state as shown, the counted or uncounted word, and whether the
    // first paper option is checked.
    if (const auto &manager = core::session().gReportMan)
        manager->ShowReport(QStringLiteral("ShomareshHa"), countSheetSql(c, uncountedOnly),
                            {qint32(ShomareshNo), periodKey(), p(QStringLiteral("VemakGardaniCode")), p(QStringLiteral("Dsc")),
                             shown(QStringLiteral("aVemak_VemakID")), shown(QStringLiteral("aNoeVemak_NoeVemakID")),
                             shown(QStringLiteral("Date_Text")), shown(c.stateColumn + QStringLiteral("_Text")),
                             uncountedOnly ? QStringLiteral("نشده") : QStringLiteral("شده"), OptPaper[0]->isChecked()});
}

void frmShomaresh::DV_aShomaresh_CommandClick(int aCommand)
{
    // The key and row of the line being saved are kept so keepPlaceAfterSave can tell whether the
    // save left it in the list.
    if (aCommand == CmdSave) {
        m_savedLine = m_lines->Fields()(QStringLiteral("ShomareshSN")).Value();
        m_savedPlace = m_lines->DataView().engine().currentRow();
    }
    if (aCommand != CmdEdit)
        return;
    // Only the counted quantity changes: goods and tag stay as the period screen set them.
    for (const char *field : {"KalaID", "ShomarehBarg"})
        m_lines->Fields()(QString::fromLatin1(field)).setLockUpdate(true);
}

// exchange sets the saved place back to -1, so only the save that stored it uses it.
void frmShomaresh::keepPlaceAfterSave(int aCommand)
{
    if (aCommand != CmdSave || m_savedPlace < 0)
        return;
    const qint64 place = std::exchange(m_savedPlace, -1);
    const QVariant shown = m_lines->Fields()(QStringLiteral("ShomareshSN")).Value();
    // Keys are compared as text, so a number and its text form match.
    if (dbvalue::toText(shown) == dbvalue::toText(m_savedLine))
        return;  // still listed: the view kept it
    // A line that left the list gives its place to the next one, clamped to the last row. For
    // example, a save at row 9 when 9 rows remain moves to row 8; an empty list moves nowhere.
    const qint64 rows = m_lines->DataRows();
    if (rows > 0)
        m_lines->DataView().engine().moveTo(std::min(place, rows - 1));
}

// Puts the grid cursor on this count's column so typing starts there. A column missing from the
// grid gives a negative index and leaves the cursor alone.
void frmShomaresh::DV_aShomaresh_FillDetailsWithData()
{
    datalib::FlexGrid &grid = *m_lines->FlexGrid();
    const int column = grid.ColIndex(rule().countColumn);
    if (column >= 0)
        grid.setCol(column);
}

// Empty or non-numeric entries pass this check. Zero is accepted; only a negative number, such as
// -1, is refused.
void frmShomaresh::DV_aShomaresh_GetDataValidation(const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs)
{
    const QString column = rule().countColumn;
    if (!aValues.contains(column))
        return;
    const std::optional<Decimal> count = dbvalue::toDecimal(aValues(column));
    if (count && count->isNegative())
        aErrMsgs.set(column, kNegativeCount);
}

// Refreshes the combo for the goods key and the goods-code column through the shared helper.
void frmShomaresh::DV_aShomaresh_BindDBComponent(QObject *aComponent)
{
    dataview::refreshOwnCombo(*m_lines, aComponent, {"KalaID", "KalaID1"});
}

}  // namespace vemak::stocktaking
