/*
 * The window for warehouse documents, with a header view over aSanad and a rows view over
 * aRadifeSanad, plus two view-only finance views (aSanadeMali, aRialeSanad) when the finance-side
 * user opens it. The constructor makes and lays out every control and wires the header look-ups.
 * Form_Load then reads the hand-over family and type from the session, builds the views, chains
 * them under one another and lists the documents. Whenever the rows grid is formatted, the window
 * re-fits its captions, visible boxes, grid columns and insert procedure to the current
 * transaction type. The focus and choice handlers rebind each look-up list from the header's
 * current values, and the unload steps drop the view pointers and unbind those lists.
 */
#include "documents/frmAsnad_New.h"
#include "documents/HeaderDisplay.h"

#include "platform/reportman/ReportTypes.h"
#include "documents/HeaderLookups.h"

#include "core/Preferences.h"
#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/ScreenRegistry.h"
#include "documents/DateFilterLine.h"
#include "mainwindow/OneWindow.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DateRangeCondition.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "dataview/ClsManiFest.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"
#include "session/AuditLog.h"
#include "session/Rights.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::documents {

namespace {

// The access name whose right alone decides whether the card button appears; Form_Load shows it
// only when this right is exactly view.
const QString kCardAccess = QStringLiteral("FrmaKarteShenasaee");
// Screen class names looked up in the screen registry; their buttons are enabled, and their
// handlers act, only when the class is registered.
const QString kOpenPermitsScreen = QStringLiteral("Frm_DisplayMojavez");
const QString kReorderPointScreen = QStringLiteral("Frm_SefareshDate_Products");
const QString kSettingSection = QStringLiteral("Setting");
// Suffixed with the family code, so each family keeps its own saved from-date; for receipts (code
// 1) the key is "TarakoneshFilter1".
const QString kFilterKey = QStringLiteral("TarakoneshFilter");
// Appended after each type combo's own "Disabled <> 1" test in buildHeaderView.
const QString kTypeCondition = QStringLiteral(" AND Disabled = 0");
// A condition no row meets; a list given it stays empty until a look-up binds a list of its own.
const QString kNoRows = QStringLiteral("1<>1");
const QString kNoCounterpartyMessage = QStringLiteral("لطفا طرف حساب را تعيين كنيد");
// A chosen permit's number is taken as this many leading characters of the permit combo's text
// (dcbMojavez_LostFocus).
constexpr int kPermitNumberLength = 9;
// The header list is sorted by type and then by number within the type.
const QString kDocumentOrder = QStringLiteral("aSanad.TarakoneshID, aSanad.Shomareh");

using core::showWithLabel;

// A caption label tied to its control, used for editors that placeMadeEditors adds to the rows
// panel.
QLabel *caption(QWidget *parent, const QString &text, QWidget *buddy)
{
    return core::buddyLabel(parent, text, buddy);
}

// A combo the layout governs by one bit: enabled and shown with it, locked without it.
void governCombo(datalib::DataCombo *combo, bool on)
{
    combo->setEnabled(on);
    showWithLabel(combo, on);
    combo->setLocked(!on);
}

// A key a combo holds that the server can take as a number.
bool numericKey(const QVariant &key)
{
    // A null key is refused first; otherwise the key is trimmed and must be non-empty and parse as
    // a Decimal, so " 12 " passes while "" and "abc" fail.
    if (dbvalue::isNull(key))
        return false;
    const QString text = dbvalue::toText(key).trimmed();
    return !text.isEmpty() && Decimal::parse(text).has_value();
}

// Widths in twips, as the grids take them.
constexpr int kGoodsCodeWidth = 825;
// The goods column is only ever widened to this, never narrowed (applyTarakoneshLayout).
constexpr int kGoodsWidth = 2500;
// Used as a fixed width, for both the goods-group column and the waste-type column.
constexpr int kGroupWidth = 1701;
// The state frame's fixed height; SetFormCaption divides it by kTwipsPerPixel.
constexpr int kStatusFrameHeight = 855;
// How far SetFormCaption moves the receipts window up, converted to pixels the same way.
constexpr int kReceiptsRaise = 200;
using reportman::kTwipsPerPixel;

// The design captions a type may leave blank.
const QString kCounterpartyCaption = QStringLiteral("فرستنده");
// Restored by applyCaptions whenever a type leaves the matching caption blank.
const QString kFirstNumberCaption = QStringLiteral("شماره مدرك");
const QString kOtherWarehouseCaption = QStringLiteral("وماک دريافت");
const QString kOtherWarehouseTypeCaption = QStringLiteral("نوع وماک دريافت");

// Pairs of caption and control, two pairs to a line, in reading order.
void layOut(QWidget *box, const QList<std::pair<QString, QWidget *>> &pairs)
{
    // The same layout helper serves the header, rows and finance panels, so the order of the pairs
    // is the order on screen.
    core::captionedPairs(box, pairs);
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    return core::named<QPushButton>(parent, name, text);
}

}  // namespace

// Looks the code up in the live screen's profile rather than in the profile of any one window.
const DocumentFamily *documentFamily(qint32 code)
{
    return profileFamily(kLiveDocumentScreen, code);
}

// Builds the header's WHERE clause and its positional parameters. Each "?" takes its value in
// order: warehouse, the date-range values, the type (only for a one-type family), then user and
// warehouse again. Receipts list types 1 to 79 except 14, issues list 100 to 179 except 114, and
// any other family lists exactly tarakoneshID. Whatever the family, only documents whose warehouse
// type the user has enabled for this warehouse in aUserVemak are listed.
BoundCondition sanadFilter(qint32 family, qint32 tarakoneshID, const QString &fromDate, const QString &toDate)
{
    const core::SessionState &s = core::session();
    // Through the one rule of stored date ranges: in the working year 1399 the to-date 000101
    // sorts before the from-date as text, and a plain pair of comparisons would list nothing.
    const shamsi::StoredCondition dates = datalib::dateRangeCondition(QStringLiteral("aSanad.Date"), fromDate, toDate);
    // The date condition is wrapped in parentheses so that any OR inside it cannot escape the AND
    // with the warehouse test.
    BoundCondition c;
    c.sql = QStringLiteral("aSanad.VemakID = ? AND (") + dates.sql + u')';
    c.params << sessionWarehouseKey() << dates.params;
    if (family == kReceipts) {
        c.sql += QStringLiteral(" AND aSanad.TarakoneshID BETWEEN 1 AND 79 AND aSanad.TarakoneshID <> 14 ");
    } else if (family == kIssues) {
        c.sql += QStringLiteral(" AND aSanad.TarakoneshID BETWEEN 100 AND 179 AND aSanad.TarakoneshID <> 114 ");
    } else {
        c.sql += QStringLiteral(" AND aSanad.TarakoneshID = ?");
        c.params << tarakoneshID;
    }
    c.sql += QStringLiteral(" AND asanad.NoeVemakID IN (SELECT NoeVemakID FROM aUserVemak  WHERE UserID = ? AND VemakID = ? "
                            "And Enabled = 1 ) ");
    c.params << s.gUserID << sessionWarehouseKey();
    return c;
}

BoundCondition goodsCondition(qint32 family)
{
    // The issues side may still issue goods that are only temporarily inactive (2).
    const QString active = family == kIssues ? QStringLiteral("akala.IsActive <= 2") : QStringLiteral("akala.IsActive = 1");
    // Besides the active test, only goods linked to the session warehouse in aKalaVemak are
    // listed; the single parameter is that warehouse key.
    return {active + QStringLiteral("  AND aKala.KalaSN  IN (SELECT aKalaVemak.KalaID FROM aKalaVemak WHERE VemakID = ?)"),
            {sessionWarehouseKey()}};
}

// Compares Shamsi day numbers rather than text. A date that fails to parse, in any of the three
// arguments, gives false. The range is half-open, so a date equal to nextFirstDay is outside the
// year and firstDay itself is inside it.
bool withinWorkingYear(const QString &date, const QString &firstDay, const QString &nextFirstDay)
{
    const auto day = [](const QString &text) -> std::optional<int> {
        const std::optional<shamsi::Date> d = shamsi::parseText(text);
        return d ? std::optional<int>(shamsi::dayNumber(*d)) : std::nullopt;
    };
    const std::optional<int> d = day(date), first = day(firstDay), next = day(nextFirstDay);
    return d && first && next && *d >= *first && *d < *next;
}

// The document fields named for the log, joined by "<~>" and ending with a trailing separator;
// buildHeaderView copies them into m_sanadLogFields.
const QString frmAsnad_New::kSanadLogFields =
    QStringLiteral("SanadSN<~>TarakoneshID<~>VemakID<~>NoeVemakID<~>Shomareh<~>Date<~>TarafeSanadID<~>BarnamehID") +
    QStringLiteral("<~>EDVemakID<~>EDNoeVemakID<~>MarjaSanadID<~>ESSanadID<~>Shomareh1<~>Shomareh2<~>");

// The plain window is the live screen; other profiles come through the second constructor.
frmAsnad_New::frmAsnad_New() : frmAsnad_New(kLiveDocumentScreen) {}

// The window's class name is the profile's, and its caption is the profile's design caption or,
// when there is none, that class name. Controls are only made and placed here; no data view exists
// until Form_Load.
frmAsnad_New::frmAsnad_New(const DocumentScreenProfile &profile)
    : TypedDocumentScreen(profile.className, profile.designCaption ? QString::fromUtf16(profile.designCaption)
                                                                   : QString::fromLatin1(profile.className)),
      m_profile(&profile)
{
    using core::named;
    using datalib::DataCombo;

    picFilter = box("picFilter");
    // The filter button calls cmdFilter_Click; the returned line also carries the layout that the
    // checkbox joins at its far end.
    const DateFilterLine filter = makeDateFilterLine(picFilter, [this] { cmdFilter_Click(); });
    lblFilter = filter.lblFilter;
    txtFilter = filter.txtFilter;
    cmdFilter = filter.cmdFilter;
    // Never shown: Form_Load binds it to aTarakonesh so that SetFormCaption can read a type's
    // description for the title.
    dcbFormTarakoneshID = named<DataCombo>(picFilter, "dcbFormTarakoneshID");
    dcbFormTarakoneshID->hide();
    chkSum = named<QCheckBox>(picFilter, "chkSum", QStringLiteral("نمايش مجموع در چاپ سند"));
    filter.line->addStretch(1);
    filter.line->addWidget(chkSum);

    picGrid = box("picGrid");
    picDetails = box("picDetails");
    picCommands = box("picCommands");
    picNavigation = box("picNavigation");
    makeHeaderBoxes(picDetails, picDetails, true);
    // Four options; buildHeaderView binds either Vaziyat or, for the finance-side user,
    // VaziyateMali to this frame.
    fraVaziyat = core::optionFrame(picDetails, "fraVaziyat", QStringLiteral("وضعيت"));
    core::addOption(fraVaziyat, "optMovaghat", QStringLiteral("موقت"));
    core::addOption(fraVaziyat, "optReserve2", QStringLiteral("رزرو2"));
    core::addOption(fraVaziyat, "optReserve3", QStringLiteral("رزرو3"));
    core::addOption(fraVaziyat, "optNahaee", QStringLiteral("نهايي"));
    chkSanadJaygozin = named<QCheckBox>(picDetails, "chkSanadJaygozin", QStringLiteral("سند جايگزين"));
    // Every control named here must exist by this point, since the labels that layOut creates are
    // looked up by name just below.
    layOut(picDetails, {{QStringLiteral("شماره سريال"), txtSanadSN},
                        {QStringLiteral("نوع تراكنش"), dcbTarakoneshID},
                        {QStringLiteral("وماک"), dcbVemakID},
                        {QStringLiteral("نوع وماک"), dcbNoeVemakID},
                        {QStringLiteral("شماره سند"), txtShomareh},
                        {QStringLiteral("تاريخ"), txtDate},
                        {kCounterpartyCaption, dcbTarafeSanadID},
                        {QStringLiteral("اطلاعيه ورود"), dcbBarnamehID},
                        {kOtherWarehouseCaption, dcbEDVemakID},
                        {kOtherWarehouseTypeCaption, dcbEDNoeVemakID},
                        {QStringLiteral("تاريخ موثر"), txtMoaserDate},
                        {QStringLiteral("درخواست"), dcbDarkhast},
                        {QStringLiteral("مجوز"), dcbMojavez},
                        {QStringLiteral("سند مرجع"), dcbMarjaSanadID},
                        {QStringLiteral("سند جايگزين"), dcbESSanadID},
                        {kFirstNumberCaption, txtShomareh1},
                        {QStringLiteral("توضيحات"), txtTozih},
                        {QStringLiteral("شماره برگ درخواست خريد"), txtShomareh2},
                        {QString(), chkSanadJaygozin},
                        {QString(), fraVaziyat}});
    // The permit's counterparty only feeds the counterparty check: it is never shown, and the
    // clerk never reaches it to pick another.
    if (dcbMojavezTarafID) {
        dcbMojavezTarafID->hide();
        dcbMojavezTarafID->setFocusPolicy(Qt::NoFocus);
    }
    // findChild finds nothing for an unknown name. These labels are used later without a null
    // check (applyCaptions, applyTarakoneshLayout), so their names must match the ones layOut
    // gives.
    const auto label = [this](const char *name) { return findChild<QLabel *>(QLatin1String(name)); };
    lblTarafeSanadID = label("lblTarafeSanadID");
    lblBarnamehID = label("lblBarnamehID");
    lblEDVemakID = label("lblEDVemakID");
    lblEDNoeVemakID = label("lblEDNoeVemakID");
    lblMoaserDate = label("lblMoaserDate");
    lblDarkhast = label("lblDarkhast");
    lblMojavez = label("lblMojavez");
    lblMarjaSanadID = label("lblMarjaSanadID");
    lblShomareh1 = label("lblShomareh1");
    lblShomareh2 = label("lblShomareh2");
    // Renamed once it is found, so no later search by "lblESSanadID" finds this label again; the
    // corrections' layout reaches it as Label4.
    Label4 = label("lblESSanadID");
    Label4->setObjectName(QStringLiteral("Label4"));
    // The replacement document belongs to the corrections, whose layout shows it.
    showWithLabel(dcbESSanadID, false);

    picGrid1 = box("picGrid1");
    picDetails1 = box("picDetails1");
    picCommands1 = box("picCommands1");
    picNavigation1 = box("picNavigation1");
    // The rows panel starts with the boxes the flags ask for; the boxes below are appended after
    // them.
    CaptionedBoxes rowBoxes = makeRowBoxes(picDetails1, RequestedBox | WasteAndValue);
    txtDarajeh = named<QLineEdit>(picDetails1, "txtDarajeh");
    txtKholoos = named<QLineEdit>(picDetails1, "txtKholoos");
    dcbKalaID = named<DataCombo>(picDetails1, "dcbKalaID");
    txtRadifeBarnamehID = named<QLineEdit>(picDetails1, "txtRadifeBarnamehID");
    // A key the notice gives; the clerk never types it.
    txtRadifeBarnamehID->setEnabled(false);
    TxtShomarehAmval = named<QLineEdit>(picDetails1, "TxtShomarehAmval");
    rowBoxes += CaptionedBoxes{{QStringLiteral("درجه"), txtDarajeh},
                               {QStringLiteral("خلوص"), txtKholoos},
                               {QStringLiteral("كالا"), dcbKalaID},
                               {QStringLiteral("رديف اطلاعيه"), txtRadifeBarnamehID},
                               {QStringLiteral("شماره اموال"), TxtShomarehAmval}};
    // One layOut call for the whole rows panel; editors the rows view makes later are appended by
    // placeMadeEditors.
    layOut(picDetails1, rowBoxes);

    // Only the older screen's purity and goods box are its own; the layout shows them.
    showWithLabel(txtKholoos, false);
    showWithLabel(dcbKalaID, false);
    // Built after the rows panel so that the older screen's panel can use the boxes placed above.
    buildOlderPanel();

    // The finance part and the money rows, with the price caption: only the older screen's
    // finance-side user sees them.
    picDetails2 = box("picDetails2");
    picGrid2 = box("picGrid2");
    picDetails11 = box("picDetails11");
    picGrid11 = box("picGrid11");
    dcbTarafeSanadID2 = named<DataCombo>(picDetails2, "dcbTarafeSanadID2");
    dcbTarakoneshID2 = named<DataCombo>(picDetails2, "dcbTarakoneshID2");
    layOut(picDetails2, {{QStringLiteral("طرف سند"), dcbTarafeSanadID2}, {QStringLiteral("نوع سند"), dcbTarakoneshID2}});
    txtGheymat = named<QLineEdit>(picDetails11, "txtGheymat");
    txtGheymateDededizer = named<QLineEdit>(picDetails11, "txtGheymateDededizer");
    txtToziheMali = named<QLineEdit>(picDetails11, "txtToziheMali");
    layOut(picDetails11, {{QStringLiteral("قيمت"), txtGheymat},
                          {QStringLiteral("قيمت تداركات"), txtGheymateDededizer},
                          {QStringLiteral("توضيحات"), txtToziheMali}});
    // Searched inside the money panel only. SetFormCaption sets its text to the incoming or
    // outgoing side of the type.
    lblGheymat = picDetails11->findChild<QLabel *>(QStringLiteral("lblGheymat"));

    // One row of side buttons under the rows panel; cmdMojoodi is placed here but given no handler
    // in this constructor.
    auto *sideButtons = box("picRowButtons");
    cmdMojoodi = button(sideButtons, "cmdMojoodi", QStringLiteral("&محاسبه موجودي"));
    Cmd_DisplayMojavez = button(sideButtons, "Cmd_DisplayMojavez", QStringLiteral("نمايش مجوزهاي باز"));
    CmdProduct_sefareshDate = button(sideButtons, "CmdProduct_sefareshDate", QStringLiteral("کالاهاي به نقطه سفارش رسيده"));
    Command1 = button(sideButtons, "Command1", QStringLiteral("پيمانكار"));
    cmdDarj = button(sideButtons, "cmdDarj", QStringLiteral("&درج"));
    // Gets its text from the family's card caption in Form_Load and is shown there only under the
    // card access rule.
    cmdKarteShenasaee = button(sideButtons, "cmdKarteShenasaee", QString());
    cmdKarteShenasaee->hide();
    // Shown only for the issues family when the profile allows card printing (SetFormCaption).
    CmdPrint = button(sideButtons, "CmdPrint", QStringLiteral("چاپ كارتها"));
    CmdPrint->hide();
    auto *sideLine = new QHBoxLayout(sideButtons);
    sideLine->setContentsMargins(2, 2, 2, 2);
    for (QPushButton *b :
         {cmdMojoodi, Cmd_DisplayMojavez, CmdProduct_sefareshDate, Command1, cmdDarj, cmdKarteShenasaee, CmdPrint})
        sideLine->addWidget(b);
    sideLine->addStretch(1);

    // The form-level buttons sit between the header's command bar and the rows grid.
    Cmd_MojavezInfo = button(this, "Cmd_MojavezInfo", QStringLiteral("شناسايي مجوزها"));
    cmdEslah = button(this, "cmdEslah", QStringLiteral("اصلاح سند"));
    cmdChangeVaziat = button(this, "cmdChangeVaziat", QStringLiteral("نهايي كردن"));
    cmdErsal = button(this, "cmdErsal", QStringLiteral("ارسال به مالي"));
    // Shown by the layout of the current type.
    cmdChangeVaziat->hide();
    cmdErsal->hide();
    auto *formButtons = new QHBoxLayout;
    for (QPushButton *b : {Cmd_MojavezInfo, cmdEslah, cmdChangeVaziat, cmdErsal})
        formButtons->addWidget(b);
    formButtons->addStretch(1);

    auto *headerBar = new QHBoxLayout;
    headerBar->addWidget(picCommands, 1);
    headerBar->addWidget(picNavigation);
    auto *rowsBar = new QHBoxLayout;
    rowsBar->addWidget(picCommands1, 1);
    rowsBar->addWidget(picNavigation1);
    // From top to bottom: filter line, header grid, header details, header commands, form buttons,
    // rows grid, rows details, side buttons, rows commands, then the four finance panels. The two
    // grids take the stretch.
    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    layout->addWidget(picFilter);
    layout->addWidget(picGrid, 3);
    layout->addWidget(picDetails);
    layout->addLayout(headerBar);
    layout->addLayout(formButtons);
    layout->addWidget(picGrid1, 3);
    layout->addWidget(picDetails1);
    layout->addWidget(sideButtons);
    layout->addLayout(rowsBar);
    for (QWidget *money : {picDetails2, picGrid2, picDetails11, picGrid11})
        layout->addWidget(money);
    // The starting size only; SetFormCaption centres the window later.
    resize(1000, 720);

    // The filter button was already connected through makeDateFilterLine, and the lookup combos
    // are wired by connectLookups.
    connect(Cmd_DisplayMojavez, &QPushButton::clicked, this, [this] { Cmd_DisplayMojavez_Click(); });
    connect(Cmd_MojavezInfo, &QPushButton::clicked, this, [this] { Cmd_MojavezInfo_Click(); });
    connect(CmdProduct_sefareshDate, &QPushButton::clicked, this, [this] { CmdProduct_sefareshDate_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdDarj, &QPushButton::clicked, this, [this] { cmdDarj_Click(); });
    connect(cmdEslah, &QPushButton::clicked, this, [this] { cmdEslah_Click(); });
    // Runs here rather than in Form_Load, so the handlers exist before any view does; each handler
    // that uses m_header therefore checks it for null.
    connectLookups();
}

frmAsnad_New::~frmAsnad_New()
{
    // The unload steps run on destruction as well, so the pointers and combo bindings are released
    // even when the window is closed without an explicit unload.
    Form_Unload();
}

// Order matters: the family and type must be set before the views are built, since buildHeaderView
// and buildRowsView read NoeTarakoneshID and m_tarakoneshID.
void frmAsnad_New::Form_Load()
{
    core::SessionState &s = core::session();
    // 1. Keys reach the window before its controls (F1); the hand-over values, no layout.
    m_tarakoneshID = s.gTarakoneshID;
    NoeTarakoneshID = s.gNoeTarakoneshID;
    m_family = profileFamily(*m_profile, NoeTarakoneshID);
    // A profile that takes any type as a family accepts a code it has no family for, rather than
    // refusing it.
    if (!m_family && m_profile->anyTypeAsFamily) {
        // One type of its own: no access name, so the header is view only.
        m_oneTypeFamily = {NoeTarakoneshID, nullptr, u"", u"", nullptr, false, ""};
        m_family = &m_oneTypeFamily;
    }
    // With no family found and no fallback allowed, the window refuses to load, naming its class
    // and the code.
    if (!m_family)
        throw core::ScreenRegistryError(std::string(m_profile->className) + " has no family " + std::to_string(NoeTarakoneshID));
    // Both the profile and the session's finance flag must agree; either one alone leaves the
    // ordinary user's window.
    m_financeUser = m_profile->financeUser && s.gMaliUser;
    setWindowTitle(m_profile->designCaption ? QString::fromUtf16(m_profile->designCaption) : QString::fromUtf16(m_family->caption));
    if (m_profile->helpKey)
        setHelpTopic(QString::fromUtf16(m_family->helpTopic), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);

    // 2-4.
    datalib::BindComponent(*s.gConnection, dcbFormTarakoneshID, QStringLiteral("aTarakonesh"), QStringLiteral("TarakoneshID"),
                           QStringLiteral("Dsc"));
    m_filterDate = s.gTemplate->NewDateCtrl();
    m_filterDate->setTextBox(txtFilter);
    setTahomaFonts();

    // 5. The list dates: the saved from-date when the date box takes it.
    m_fromDate = workingYearStart(0);
    m_toDate = workingYearStart(1);
    m_filterDate->setValue(os::GetSetting(core::exeSettingsApp(), kSettingSection,
                                          kFilterKey + QString::number(NoeTarakoneshID)));
    if (m_filterDate->IsValid() && !m_filterDate->Value().isEmpty())
        m_fromDate = m_filterDate->Value();

    // One mask serves both the header and the rows: view only for the finance-side user or a
    // family without an access name, otherwise the family's access right.
    const qint32 headerMask = m_financeUser || !m_family->accessName
                                  ? session::RightView
                                  : session::GetAccessRight(QString::fromLatin1(m_family->accessName));
    buildHeaderView(headerMask);
    // The finance views are built before the rows view, yet m_finance and m_money are chained to
    // their parents only after every view exists.
    if (m_financeUser)
        buildFinanceViews();
    buildRowsView(headerMask);
    // New documents default to the session's work date. The largest date accepted is m_toDate,
    // which SetSanadFilter has set to the next year's first day.
    m_header->Fields()(QStringLiteral("Date")).setDefaultValue(s.gWorkShamsiDate);
    m_header->Fields()(QStringLiteral("Date")).setMaxValue(m_toDate);

    // 6. The buttons of the family; the caption and pages by family are the layout's.
    // Exactly view alone shows the card button: a user who may also change cards works on
    // them from the card screens themselves, and the document window leaves them out.
    if (m_family->cardCaption && session::GetAccessRight(kCardAccess) == session::RightView) {
        cmdKarteShenasaee->setText(QString::fromUtf16(m_family->cardCaption));
        cmdKarteShenasaee->show();
    }
    // Only families that set the contractor flag show the contractor button.
    Command1->setVisible(m_family->contractorButton);
    SetFormCaption();
    // A screen the program does not have yet is not offered, as a menu item is not.
    Cmd_DisplayMojavez->setEnabled(core::screenClass(kOpenPermitsScreen) != nullptr);
    CmdProduct_sefareshDate->setEnabled(core::screenClass(kReorderPointScreen) != nullptr);
    // The live screen restores the sum checkbox from its own setting and checks it only when the
    // stored text is exactly "vbChecked". Other profiles hide the live-only buttons and boxes
    // together with their labels.
    if (m_profile->liveSideButtons) {
        chkSum->setChecked(os::GetSetting(core::exeSettingsApp(), QStringLiteral("frmAsnad_New"), QStringLiteral("chksum")) ==
                           QLatin1String("vbChecked"));
    } else {
        for (QWidget *live : std::initializer_list<QWidget *>{Cmd_DisplayMojavez, Cmd_MojavezInfo, CmdProduct_sefareshDate,
                                                              CmdPrint, chkSum, TxtShomarehAmval})
            showWithLabel(live, false);
    }

    // 7-10. Each formatting of the rows grid fits the window to the current type again.
    connect(
        m_rows, &dataview::CXDataView::GetGridProperties, this,
        [this] {
            SetTarakoneshLayout();
            // The rows are formatted after the header's record is shown: the master-data
            // column is decided again on the rows it now holds.
            showMasterColumn();
        },
        Qt::DirectConnection);
    connectHeaderCommands();
    connectRowCommands();
    connectCardCommands();
    // The views are chained after every command is connected and before the first Refresh: the
    // rows under the header, the money rows under the rows and the finance part under the header.
    m_rows->setParent(m_header);
    if (m_money) {
        m_money->setParent(m_rows);
        m_finance->setParent(m_header);
    }
    m_header->Refresh(false, false);
    // Runs after the first Refresh and before the row look-ups are connected, so KalaGridCombo is
    // already set when connectRowLookups runs.
    placeMadeEditors();
    connectRowLookups();
    connectOlderPanel();
    // The number box is never typed in; corrections also lock the field itself in buildHeaderView.
    txtShomareh->setEnabled(false);
    tuneFrames();
}

// Every family other than receipts and issues is one-type, corrections and opening stock included.
// m_header is set before SetSanadFilter runs, because that method does nothing while m_header is
// null.
void frmAsnad_New::buildHeaderView(qint32 headerMask)
{
    core::SessionState &s = core::session();
    const qint32 family = NoeTarakoneshID;
    const bool oneType = family != kReceipts && family != kIssues;
    const bool correction = family == kIssueCorrections || family == kReceiptCorrections;

    const DocumentScreenProfile &p = *m_profile;
    const QString permitView = QString::fromLatin1(p.permitView);

    dataview::CXDataView &dv = newView();
    m_header = &dv;
    // The finance-side user only looks: no command bar.
    dv.Init(picGrid, picDetails, m_financeUser ? nullptr : picCommands, picNavigation, 207);
    if (m_financeUser)
        picCommands->hide();
    dv.setTableName(QStringLiteral("aSanad"));
    // The request and permit descriptions are reached through these joins; the permit view's name
    // comes from the profile.
    dv.AddJoin(QStringLiteral("aSanad"), 1, QStringLiteral("v_Darkhast"), QStringLiteral("DarkhastID"), QStringLiteral("DarkhastSN"));
    dv.AddJoin(QStringLiteral("aSanad"), 1, permitView, QStringLiteral("MojavezID"), QStringLiteral("MojavezSN"));
    // Keyed by the family code, so receipts, issues and each one-type family keep separate grid
    // settings.
    dv.setSettingID(QString::number(family));
    dv.FlexGrid()->setFontName(QStringLiteral("Tahoma"));
    dv.FlexGrid()->setFontSize(9);
    dv.setAccessRight(headerMask);
    dv.setEditInGrid(false);
    // Sets the date and family list; when the hand-over type is 0 it does nothing, and the header
    // keeps no where clause from this call.
    SetSanadFilter(m_fromDate, m_toDate);
    dv.setSQLOrderBy(kDocumentOrder);
    // The finance user's first list: every document of the warehouse with a finance state,
    // whatever its date and type, until the filter button lists by date again.
    if (m_financeUser)
        dv.setSQLWhere(QStringLiteral("aSanad.VaziyateMali IS NOT NULL AND aSanad.vemakid = ?"), {sessionWarehouseKey()});

    const QVariant identifier = dbvalue::fromDecimal(s.gIdentifier);
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("SanadSN"), txtSanadSN, s.gSNOption).setDefaultValue(identifier);
    // The one-type flag is passed for every family except receipts and issues.
    datalib::DvField &type = f.Add(QStringLiteral("TarakoneshID"), dcbTarakoneshID, oneType ? 1 : 0);
    type.setDefaultValue(m_tarakoneshID);
    type.setCaption(QStringLiteral("كد"));
    // The type list uses the same ranges as sanadFilter, so the clerk can only pick a type the
    // list would show.
    if (family == kReceipts) {
        type.setComboWhereCondition(QStringLiteral("TarakoneshID BETWEEN 1 AND 79 AND TarakoneshID <> 14 AND Disabled <> 1") +
                                    kTypeCondition);
    } else if (family == kIssues) {
        type.setComboWhereCondition(
            QStringLiteral("TarakoneshID BETWEEN 100 AND 179 AND TarakoneshID <> 114  AND Disabled <> 1") + kTypeCondition);
    } else {
        // A window of one type outside the families offers that type.
        type.setComboWhereCondition(QStringLiteral("TarakoneshID = ? AND Disabled <> 1 ") + kTypeCondition,
                                    {p.anyTypeAsFamily ? m_tarakoneshID : family});
        // One type only: the box shows it and is never opened.
        type.setLockInsert(true);
        type.setLockUpdate(true);
        dcbTarakoneshID->setEnabled(false);
    }
    // The warehouse comes from the login and never changes, in New and Edit alike; the store
    // refuses a stored document moved to another (holdColumnAtStore).
    datalib::DvField &warehouse = f.Add(QStringLiteral("VemakID"), dcbVemakID);
    warehouse.setDefaultValue(sessionWarehouseKey());
    warehouse.setLockInsert(true);
    warehouse.setLockUpdate(true);
    dv.holdColumnAtStore(QStringLiteral("VemakID"), kWarehouseMovedRefusal);
    // Parameters in order: user, warehouse, warehouse. The list holds the warehouse types the user
    // has enabled here, minus those with an aVemakGardani row for this warehouse whose Vaziyat4 is
    // 2.
    f.Add(QStringLiteral("NoeVemakID"), dcbNoeVemakID)
        .setComboWhereCondition(QStringLiteral(" NoeVemakSN IN (SELECT aUserVemak.NoeVemakID FROM aUserVemak  WHERE UserID = ? "
                                               "AND VemakID = ? And Enabled = 1 )  AND NoeVemakSN Not In (SELECT "
                                               "aVemakGardani.NoeVemakID FROM aVemakGardani   WHERE VemakID =  ?   AND "
                                               "Vaziyat4 IN (2)) "),
                                {s.gUserID, sessionWarehouseKey(), sessionWarehouseKey()});
    // KalaCheck is read through the warehouse-type look-up and kept without a control.
    f.Add(QStringLiteral("NoeVemakID->KalaCheck AS KalaCheck"), QString(), 1);
    datalib::DvField &number = f.Add(QStringLiteral("Shomareh"), txtShomareh);
    // A correction's number is the server's: its box never opens.
    if (correction) {
        number.setLockInsert(true);
        number.setLockUpdate(true);
    }
    f.Add(QStringLiteral("Date"), txtDate, 2);
    f.Add(QStringLiteral("TarafeSanadID"), dcbTarafeSanadID, 1);
    datalib::DvField &notice = f.Add(QStringLiteral("BarnamehID"), dcbBarnamehID, 1);
    // Only notices of this warehouse whose state is 4 are offered.
    notice.setComboWhereCondition(QStringLiteral("aBarnameh.VemakID = ? AND  aBarnameh.Vaziyat = 4 "), {sessionWarehouseKey()});
    notice.setCaption(QStringLiteral("اطلاعيه ورود"));
    f.Add(QStringLiteral("EDVemakID"), dcbEDVemakID, 1);
    f.Add(QStringLiteral("EDNoeVemakID"), dcbEDNoeVemakID, 1);
    f.Add(QStringLiteral("MoaserDate"), txtMoaserDate, 3);
    // The request and permit fields, with the permit's counterparty read through the profile's
    // permit-party view into the hidden dcbMojavezTarafID; dcbMojavez_LostFocus copies that value
    // into the counterparty.
    const auto requests = [&] {
        f.Add(QStringLiteral("DarkhastID->DarkhastDsc AS Darkhast"), dcbDarkhast, family == kIssues ? 0 : 1)
            .setCaption(QStringLiteral("درخواست"));
        f.Add(QStringLiteral("MojavezID->MojavezDsc AS Mojavez"), dcbMojavez, 1);
        f.Add(QStringLiteral("MojavezID->") + QString::fromLatin1(p.permitPartyView) + QStringLiteral(".TarafeSanadID AS MojavezTarafID"),
              dcbMojavezTarafID, 1);
    };
    const auto references = [&] {
        datalib::DvField &reference = f.Add(QStringLiteral("MarjaSanadID"), dcbMarjaSanadID, correction ? 0 : 1);
        datalib::DvField &replacement = f.Add(QStringLiteral("ESSanadID"), dcbESSanadID, correction ? 0 : 1);
        if (correction) {
            reference.setCaption(QStringLiteral("سند مرجع"));
            replacement.setCaption(QStringLiteral("سند جايگزين"));
        }
        f.Add(QStringLiteral("Shomareh1"), txtShomareh1, 1);
        f.Add(QStringLiteral("Tozih"), txtTozih);
        f.Add(QStringLiteral("Shomareh2"), txtShomareh2, 1);
    };
    // The profile decides which group is added first. Fields are numbered in the order they are
    // added, and placeMadeEditors walks them by that number.
    if (p.referencesFirst) {
        references();
        requests();
    } else {
        requests();
        references();
    }
    // The finance user's state frame shows the finance state.
    if (m_financeUser) {
        f.Add(QStringLiteral("Vaziyat"), QString(), 1);
        f.Add(QStringLiteral("VaziyateMali"), fraVaziyat);
    } else {
        f.Add(QStringLiteral("Vaziyat"), fraVaziyat);
        f.Add(QStringLiteral("VaziyateMali"), QString(), 1);
    }
    addAuditFields(dv, s.gSNOption);
    f.Add(QStringLiteral("SanadJaygozin"), chkSanadJaygozin, 1);
    // Called last, since it finds EDVemakID, MarjaSanadID, ESSanadID, Shomareh1 and Shomareh2 by
    // name among the fields just added.
    setFirstListConditions(f);

    m_sanadLogFields = kSanadLogFields;
}

void frmAsnad_New::setFirstListConditions(datalib::DataViewFields &f)
{
    // The single parameter is always the session warehouse key, so the parameter count is the same
    // on both paths.
    const QString warehouseDocuments = QStringLiteral("VemakID = ?");
    // Profiles that fill their lists at load offer active receiving warehouses and every document
    // of this warehouse, and they leave the two number fields' conditions as they were.
    if (m_profile->listsAtLoad) {
        f(QStringLiteral("EDVemakID")).setComboWhereCondition(QStringLiteral(" aVemak2.IsActive = 1 "));
        f(QStringLiteral("MarjaSanadID")).setComboWhereCondition(QStringLiteral(" ") + warehouseDocuments, {sessionWarehouseKey()});
        f(QStringLiteral("ESSanadID")).setComboWhereCondition(warehouseDocuments, {sessionWarehouseKey()});
        return;
    }
    // The live screen's lists stay empty until its look-ups bind theirs.
    f(QStringLiteral("EDVemakID")).setComboWhereCondition(QStringLiteral(" aVemak2.IsActive = 1 and aVemak2.identifier is not null"));
    for (const char *document : {"MarjaSanadID", "ESSanadID"})
        f(QLatin1String(document)).setComboWhereCondition(QStringLiteral("1<>1 And ") + warehouseDocuments, {sessionWarehouseKey()});
    for (const char *number : {"Shomareh1", "Shomareh2"})
        f(QLatin1String(number)).setComboWhereCondition(kNoRows);
}

// The rows view takes the same mask as the header, except for corrections.
void frmAsnad_New::buildRowsView(qint32 headerMask)
{
    core::SessionState &s = core::session();
    const qint32 family = NoeTarakoneshID;
    const bool correction = family == kIssueCorrections || family == kReceiptCorrections;

    dataview::CXDataView &dv = newView();
    m_rows = &dv;
    const DocumentScreenProfile &p = *m_profile;
    dv.Init(picGrid1, picDetails1, m_financeUser ? nullptr : picCommands1, picNavigation1, 159);
    if (m_financeUser)
        picCommands1->hide();
    dv.setTableName(QStringLiteral("aRadifeSanad"));
    dv.setSettingID(QString::number(family));
    dv.setDeleteSPName(QStringLiteral("Sp_aRadifeSanad_Delete"));
    dv.setSQLOrderBy(QStringLiteral("aRadifeSanad.RadifeSanadSN"));
    dv.setEditInGrid(true);
    dv.FlexGrid()->setFontName(QStringLiteral("Tahoma"));
    dv.FlexGrid()->setFontSize(9);
    dv.setAccessRight(headerMask);
    if (correction) {
        // A correction's rows come from its reference document: a user with every right may
        // only take a row out, anyone else only looks.
        dv.setAccessRight(headerMask == session::RightAll ? session::RightDelete : session::RightView);
        dv.setEditInGrid(false);
    }

    const QVariant identifier = dbvalue::fromDecimal(s.gIdentifier);
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("RadifeSanadSN"), txtRadifeSanadSN, s.gSNOption).setDefaultValue(identifier);
    f.Add(QStringLiteral("SanadID"), txtSanadID1, 1);
    f.Add(QStringLiteral("MarjaRadifeSanadID"), QString(), 1);
    // Shown through a disabled combo made from the kind text, with no box of the window's own.
    f.Add(QStringLiteral("GorooheKalaID"), QStringLiteral("DataCombo <Disabled>"), 1);
    // The profile names the goods code field; it is bound to dcbKalaID1.
    f.Add(QString::fromLatin1(p.goodsCodeField), dcbKalaID1);
    // The live screen lets the view make the goods combo from the kind text, and placeMadeEditors
    // picks it up as KalaGridCombo. The older screen binds dcbKalaID instead and shows it again,
    // undoing the constructor's hiding.
    datalib::DvField &goods =
        p.liveRowFields ? f.Add(QStringLiteral("KalaID"), QStringLiteral("datacombo")) : f.Add(QStringLiteral("KalaID"), dcbKalaID);
    if (!p.liveRowFields)
        dcbKalaID->setVisible(true);
    // The goods' unit, read through the goods look-up, goes to a box that is never shown.
    f.Add(QStringLiteral("KalaID->VahedeSanjeshID as KalaID2"), dcbKalaID2, 1);
    dcbKalaID2->setVisible(false);
    f.Add(QStringLiteral("aKala.VahedeSanjeshID"), dcbVahedeSanjeshID);
    f.Add(QStringLiteral("MeghdareVaredeh"), txtMeghdareVaredeh);
    f.Add(QStringLiteral("MeghdareDarkhasti"), txtMeghdareDarkhasti);
    f.Add(QStringLiteral("MeghdareSadereh"), txtMeghdareSadereh);
    f.Add(QStringLiteral("Tartib"), QString(), 1);
    f.Add(QStringLiteral("NoeZayeatID"), dcbNoeZayeat, 1);
    f.Add(QStringLiteral("MarkazeArzeshID"), dcbMarkazeArzeshID, 1);
    if (p.liveRowFields) {
        f.Add(QStringLiteral("Darajeh"), txtDarajeh, 0);
    } else {
        // The older screen knows purity and grade only in receipts at the grading warehouses.
        if (family == kReceipts && gradingWarehouse(core::session().gVemakSN.toString())) {
            f.Add(QStringLiteral("Kholoos"), txtKholoos, 0);
            f.Add(QStringLiteral("Darajeh"), txtDarajeh, 0);
        }
        // The older screen hides the grade box here; applyOlderLayoutSteps shows it again when the
        // layout's Grade bit is set.
        showWithLabel(txtDarajeh, false);
    }
    f.Add(QStringLiteral("RadifeBarnamehID"), txtRadifeBarnamehID, 1);
    f.Add(QStringLiteral("DarkhastHaID"), QStringLiteral("TextBox"), 1);
    f.Add(QStringLiteral("MojavezHaID"), QStringLiteral("TextBox"), 1);
    // The asset number exists only on the live screen, matching TxtShomarehAmval, which other
    // profiles hide in Form_Load.
    if (p.liveRowFields)
        f.Add(QStringLiteral("ShomarehAmval"), TxtShomarehAmval);
    addAuditFields(dv, s.gSNOption);
    // A computed column that reads one text when MaterialID is non-zero and another when it is
    // zero or null, shown in a disabled box.
    if (p.liveRowFields)
        f.Add(QStringLiteral("{CASE WHEN ISNULL(MaterialID,0)<>0 THEN 'ارتباط دارد' ELSE 'ارتباط ندارد' end} as kalamasterStatus"),
              QStringLiteral("textbox <Disabled>"))
            .setCaption(QStringLiteral(" ارتباط کالا با مسترديتا "));

    // Kept for later, so the goods list can be bound when the live screen's look-ups run. Until
    // then the live screen's goods list is empty.
    m_kalaWhere = goodsCondition(family);
    if (p.listsAtLoad)
        goods.setComboWhereCondition(m_kalaWhere.sql, m_kalaWhere.params);
    else
        goods.setComboWhereCondition(kNoRows);
}

// Both finance views are view only and share the header's and rows' command bars. Their settings
// use the family code, like the other views.
void frmAsnad_New::buildFinanceViews()
{
    core::SessionState &s = core::session();
    const QString setting = QString::number(NoeTarakoneshID);
    const auto view = [this, &setting](const char *table, QWidget *grid, QWidget *details, QWidget *commands,
                                       int options) -> dataview::CXDataView & {
        dataview::CXDataView &dv =
            newDocumentView(QString::fromLatin1(table), grid, details, commands, nullptr, options, setting, session::RightView);
        dv.FlexGrid()->setFontName(QStringLiteral("Tahoma"));
        dv.FlexGrid()->setFontSize(9);
        return dv;
    };
    dataview::CXDataView &finance = view("aSanadeMali", picGrid2, picDetails2, picCommands, 79);
    m_finance = &finance;
    datalib::DataViewFields &f = finance.Fields();
    // The finance part's document key is kept without a control.
    f.Add(QStringLiteral("SanadID"));
    f.Add(QStringLiteral("TarafeSanadID"), dcbTarafeSanadID2);
    f.Add(QStringLiteral("TarakoneshID"), dcbTarakoneshID2);

    dataview::CXDataView &money = view("aRialeSanad", picGrid11, picDetails11, picCommands1, 31);
    m_money = &money;
    datalib::DataViewFields &m = money.Fields();
    m.Add(QStringLiteral("RialeSanadSN"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    m.Add(QStringLiteral("RadifeSanadID"), QString(), 1);
    // The price box shows the side the type works on.
    const bool issue = m_tarakoneshID > 100;
    datalib::DvField &in = issue ? m.Add(QStringLiteral("GheymateVaredeh")) : m.Add(QStringLiteral("GheymateVaredeh"), txtGheymat);
    datalib::DvField &out = issue ? m.Add(QStringLiteral("GheymateSadereh"), txtGheymat) : m.Add(QStringLiteral("GheymateSadereh"));
    in.setFormat(QStringLiteral("#,###"));
    out.setFormat(QStringLiteral("#,###"));
    m.Add(QStringLiteral("Tozih"), txtToziheMali);
    // One finance part per document and one money row per document row through this screen.
    for (dataview::CXDataView *dv : {m_finance, m_money}) {
        connect(dv, &dataview::CXDataView::FillDetailsWithData, this,
                [dv](const datalib::FieldValues &, bool) {
                    dv->setCommandEnabled(datalib::CmdNew, dv->DataRows() < 1 && (dv->AccessRight() & session::RightInsert));
                },
                Qt::DirectConnection);
        connect(dv, &dataview::CXDataView::AfterCommandClick, this,
                [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);
    }
}

// Only editors that sit on the rows panel but are not yet in its grid layout are added. Each gets
// a new row at the bottom, with its caption in column 0 and the editor spanning columns 1 to 3:
// with 7 rows already there, the next goes to row 7. KalaGridCombo is null when the KalaID
// component is not a DataCombo.
void frmAsnad_New::placeMadeEditors()
{
    // The editors the rows view made for its kind texts join the rows' panel, the goods box
    // among them as KalaGridCombo.
    auto *grid = qobject_cast<QGridLayout *>(picDetails1->layout());
    datalib::DataViewFields &f = m_rows->Fields();
    KalaGridCombo = qobject_cast<datalib::DataCombo *>(f(QStringLiteral("KalaID")).Component());
    // The fields are numbered from 1, not 0.
    for (int i = 1; i <= f.Count(); ++i) {
        auto *editor = qobject_cast<QWidget *>(f(i).Component());
        if (!editor || editor->parentWidget() != picDetails1 || !grid || grid->indexOf(editor) >= 0)
            continue;
        const int row = grid->rowCount();
        grid->addWidget(caption(picDetails1, f(i).Caption(), editor), row, 0);
        grid->addWidget(editor, row, 1, 1, 3);
        editor->setVisible(true);
    }
}

// The title helper renames a column's header cell when the column exists and returns its index, or
// -1 when the grid or column is missing. The callers use that index to set the column's width as
// well.
void frmAsnad_New::applyTarakoneshLayout()
{
    datalib::FlexGrid *rowsGrid = m_rows ? m_rows->FlexGrid() : nullptr;
    datalib::FlexGrid *headerGrid = m_header ? m_header->FlexGrid() : nullptr;
    const auto title = [](datalib::FlexGrid *grid, const char *key, const QString &text) {
        if (!grid)
            return -1;
        const int col = grid->ColIndex(QLatin1String(key));
        if (col >= 0)
            grid->setTextMatrix(0, col, text);
        return col;
    };
    const auto requested = [&](const QString &text) { title(rowsGrid, "MeghdareDarkhasti", text); };

    // 1-3.
    requested(QStringLiteral("مقدار درخواستي"));
    // A profile with a fixed layout table gets its layout from the type and whether this is a
    // grading warehouse; otherwise the layout comes from the server's requirements through
    // liveLayout.
    TypeLayout layout = m_profile->fixedLayout
                            ? m_profile->fixedLayout(m_tarakoneshID, gradingWarehouse(core::session().gVemakSN.toString()))
                            : liveLayout();
    // The finance-side user sees the quantities of the type's side only.
    if (m_financeUser)
        layout.rowMask = m_tarakoneshID >= kIssues ? rowbit::Unit | rowbit::QuantityOut : rowbit::QuantityIn | rowbit::Unit;
    if (layout.extra == LayoutExtra::PermitQuantity)
        requested(QStringLiteral("مقدار مجوز"));
    // A correction renames one quantity column and opens the replacement document that the
    // constructor hid.
    if (layout.extra == LayoutExtra::IssueCorrection || layout.extra == LayoutExtra::ReceiptCorrection) {
        if (m_rows) {
            const QString field = layout.extra == LayoutExtra::IssueCorrection ? QStringLiteral("MeghdareVaredeh")
                                                                                : QStringLiteral("MeghdareSadereh");
            m_rows->Fields()(field).setCaption(QStringLiteral("مقدار اصلاحي"));
        }
        showWithLabel(dcbESSanadID, true);
        Label4->setText(QStringLiteral("سند جايگزين"));
        dcbESSanadID->setEnabled(true);
        dcbESSanadID->setLocked(false);
    }

    // 4-6.
    title(headerGrid, "TarakoneshID", QStringLiteral("كـد"));
    applyHeaderMask(layout);

    // 7.
    if (rowsGrid) {
        // The minimum widths only ever widen a column: a goods-code column at 600 becomes 825,
        // while one at 1000 keeps its width.
        for (const auto &[key, width] : {std::pair{"KalaID1", kGoodsCodeWidth}, std::pair{"aKala_KalaID", kGoodsWidth}}) {
            const int col = rowsGrid->ColIndex(QLatin1String(key));
            if (col >= 0 && rowsGrid->ColWidth(col) < width)
                rowsGrid->setColWidth(col, width);
        }
        const int group = title(rowsGrid, "aGorooheKala_GorooheKalaID", QStringLiteral("گروه کالا"));
        if (group >= 0)
            rowsGrid->setColWidth(group, kGroupWidth);
    }

    // 8-10.
    applyRowMask(layout.rowMask);
    // The finance-side user neither finalises nor sends.
    cmdErsal->setVisible(!m_financeUser);
    cmdChangeVaziat->setVisible(!m_financeUser);
    // The older steps run after the row mask, and the captions run last; applyCaptions can
    // therefore show the notice again after applyOlderLayoutSteps has hidden it.
    if (m_profile->fixedLayout)
        applyOlderLayoutSteps(layout.rowMask);
    applyCaptions(m_profile->captions(m_tarakoneshID));
}

// The requirements are fetched first, so typeLayout sees the access values for the current
// warehouse type and document type.
TypeLayout frmAsnad_New::liveLayout()
{
    fetchRequirements();
    // Type 109 asks for a permit where the warehouse type is one of the preference's.
    bool permitListed = false;
    // Only type 109 consults the preference. A failed read is reported, and the type then counts
    // as not asking for a permit.
    if (m_tarakoneshID == kContractorIssue) {
        try {
            const QString list = core::Preferences(*core::session().gConnection).havaleNoeVemak();
            permitListed = listsWarehouseType(list, dbvalue::toText(dcbNoeVemakID->BoundText()));
        } catch (const DbError &e) {
            showFailure(e.message());
        }
    }
    return typeLayout(m_tarakoneshID, m_access, permitListed);
}

// The grade boxes and columns follow the Grade bit only in receipts at grading warehouses, the
// only case in which buildRowsView added Kholoos and Darajeh.
void frmAsnad_New::applyOlderLayoutSteps(qint32 rowMask)
{
    // The older table leaves the notice to the type's captions.
    showWithLabel(dcbBarnamehID, false);
    datalib::FlexGrid *grid = m_rows ? m_rows->FlexGrid() : nullptr;
    if (NoeTarakoneshID == kReceipts && gradingWarehouse(core::session().gVemakSN.toString())) {
        const bool shown = (rowMask & rowbit::Grade) != 0;
        for (QWidget *grade : {static_cast<QWidget *>(txtKholoos), static_cast<QWidget *>(txtDarajeh)})
            showWithLabel(grade, shown);
        for (const char *key : {"Kholoos", "Darajeh"}) {
            const int col = grid ? grid->ColIndex(QLatin1String(key)) : -1;
            if (col >= 0)
                grid->setColHidden(col, !shown);
        }
    }
    // The finance-side user prices rows and changes nothing else of them.
    if (m_financeUser) {
        for (QWidget *input : std::initializer_list<QWidget *>{txtSanadID1, txtRadifeSanadSN, txtKalaID, dcbKalaID, dcbKalaID2,
                                                               dcbVahedeSanjeshID, txtMeghdareVaredeh, txtMeghdareDarkhasti,
                                                               txtMeghdareSadereh, dcbNoeZayeat, txtEnghezaDate, fraNatijeh})
            input->setEnabled(false);
    }
    dcbMarkazeArzeshID->setEnabled(m_financeUser);
}

// Sends the warehouse, warehouse type, document type and counterparty, with a null counterparty
// when its key is not numeric, and receives six requirement values.
void frmAsnad_New::fetchRequirements()
{
    const QVariant noeVemak = dcbNoeVemakID->BoundText();
    const QVariant type = dcbTarakoneshID->BoundText();
    // Without both keys the values of the last call stay in force.
    if (!numericKey(noeVemak) || !numericKey(type))
        return;
    // Cleared before the call, so a failed call leaves every requirement at its empty value rather
    // than keeping the old type's.
    m_access = {};
    const QVariant counterparty = dcbTarafeSanadID->BoundText();
    RequirementValues v;
    try {
        // The return code means nothing here.
        core::session().gConnection->CallSP(
            QStringLiteral("sp_GetAccessVemak_3"),
            {datalib::SpArg::in(sessionWarehouseKey()), datalib::SpArg::in(dbvalue::toText(noeVemak)),
             datalib::SpArg::in(dbvalue::toText(type)),
             datalib::SpArg::in(numericKey(counterparty) ? QVariant(dbvalue::toText(counterparty)) : QVariant()),
             datalib::SpArg::out(v.Barnameh), datalib::SpArg::out(v.Darkhast), datalib::SpArg::out(v.Mojavez),
             datalib::SpArg::out(v.Marja), datalib::SpArg::out(v.DarkhastForMojavez),
             datalib::SpArg::out(v.VoroodKhorooj)});
    } catch (const DbError &e) {
        showFailure(e.message());
        return;
    }
    // The values are normalised before they are stored, so layout code only ever sees normalised
    // values.
    normaliseRequirements(v);
    m_access = v;
}

// The insert procedure is reset to aSanad_Insert on every pass, so a type without a reference,
// request or permit goes back to the plain insert. Reference ranges: issues 100 to 199, receipts 1
// to 99, or exactly the layout's reference type.
void frmAsnad_New::applyHeaderMask(const TypeLayout &layout)
{
    const qint32 mask = layout.headerMask;
    const auto has = [mask](qint32 bit) { return (mask & bit) != 0; };
    const bool fixed = m_profile->fixedLayout != nullptr;
    if (m_header)
        m_header->setInsertSPName(QStringLiteral("aSanad_Insert"));
    showWithLabel(dcbTarafeSanadID, has(headerbit::Counterparty));
    for (QWidget *other : {static_cast<QWidget *>(dcbEDVemakID), static_cast<QWidget *>(dcbEDNoeVemakID)})
        showWithLabel(other, has(headerbit::OtherWarehouse));
    showWithLabel(txtMoaserDate, has(headerbit::EffectiveDate));
    if (has(headerbit::Reference) && m_header) {
        // Every value bound: the warehouse key and the reference type.
        datalib::DvField &reference = m_header->Fields()(QStringLiteral("MarjaSanadID"));
        switch (layout.referenceRange) {
        case ReferenceRange::Issues:
            reference.setComboWhereCondition(QStringLiteral("VemakID = ? AND (TarakoneshID BETWEEN 100 AND 199)"),
                                             {sessionWarehouseKey()});
            break;
        case ReferenceRange::Receipts:
            reference.setComboWhereCondition(QStringLiteral("VemakID = ? AND (TarakoneshID BETWEEN 1 AND 99)"),
                                             {sessionWarehouseKey()});
            break;
        case ReferenceRange::OneType:
            reference.setComboWhereCondition(QStringLiteral("VemakID = ? AND TarakoneshID = ?"),
                                             {sessionWarehouseKey(), layout.referenceType});
            break;
        }
    }
    governCombo(dcbMarjaSanadID, has(headerbit::Reference));
    governCombo(dcbDarkhast, has(headerbit::Request));
    governCombo(dcbMojavez, has(headerbit::Permit));
    // The older table's bit 8 means nothing; its notice follows the labels.
    if (!fixed) {
        dcbBarnamehID->setEnabled(has(headerbit::NoticeEnabled));
        dcbBarnamehID->setLocked(!has(headerbit::NoticeEnabled));
        showWithLabel(dcbBarnamehID, m_access.Barnameh != 0);
        chkSanadJaygozin->setVisible(m_access.VoroodKhorooj != 0);
    } else {
        chkSanadJaygozin->setVisible(NoeTarakoneshID == kReceipts || NoeTarakoneshID == kIssues);
    }
    // Only the receipts family shows the notice column in the header grid, and gives it its
    // caption.
    if (NoeTarakoneshID == kReceipts && m_header) {
        datalib::FlexGrid *grid = m_header->FlexGrid();
        const int col = grid->ColIndex(QStringLiteral("aBarnameh_BarnamehID"));
        if (col >= 0) {
            grid->setColHidden(col, false);
            grid->setTextMatrix(0, col, QStringLiteral("اطلاعيه ورود"));
        }
    }

    // A reference, request or permit on the type switches the header to the profile's
    // insert-from-reference procedure.
    if (m_header && (has(headerbit::Reference) || has(headerbit::Request) || has(headerbit::Permit)))
        m_header->setInsertSPName(QString::fromLatin1(m_profile->insertFromReference));
    showWithLabel(txtShomareh1, has(headerbit::FirstNumber));
    showWithLabel(txtShomareh2, has(headerbit::SecondNumber));
}

// Each table entry ties a mask bit to its box and its rows-grid column. With the mask Unit |
// QuantityIn, the unit and incoming quantity are shown, while the requested and outgoing
// quantities, asset numbers and waste type are hidden.
void frmAsnad_New::applyRowMask(qint32 rowMask)
{
    datalib::FlexGrid *grid = m_rows ? m_rows->FlexGrid() : nullptr;
    const auto column = [grid](const char *key, bool shown) {
        const int col = grid ? grid->ColIndex(QLatin1String(key)) : -1;
        if (col >= 0)
            grid->setColHidden(col, !shown);
        return col;
    };
    const struct {
        qint32 bit;
        QWidget *control;
        const char *key;
    } rows[] = {
        {rowbit::Unit, dcbVahedeSanjeshID, "aVahedeSanjesh_aKala_VahedeSanjeshID"},
        {rowbit::QuantityIn, txtMeghdareVaredeh, "MeghdareVaredeh"},
        {rowbit::Requested, txtMeghdareDarkhasti, "MeghdareDarkhasti"},
        {rowbit::QuantityOut, txtMeghdareSadereh, "MeghdareSadereh"},
        {rowbit::AssetNumbers, TxtShomarehAmval, "ShomarehAmval"},
        {rowbit::WasteType, dcbNoeZayeat, "aNoeZayeat_NoeZayeatID"},
    };
    for (const auto &r : rows) {
        const bool shown = (rowMask & r.bit) != 0;
        showWithLabel(r.control, shown);
        // The data library shows the goods' unit in the field's own column when it makes no
        // look-up of the units for it.
        if (column(r.key, shown) < 0 && r.bit == rowbit::Unit)
            column("aKala_VahedeSanjeshID", shown);
    }
    // The waste column, when present, gets its caption and the group width whatever the mask.
    if (grid) {
        const int waste = grid->ColIndex(QStringLiteral("aNoeZayeat_NoeZayeatID"));
        if (waste >= 0) {
            grid->setTextMatrix(0, waste, QStringLiteral("نوع ضايعات"));
            grid->setColWidth(waste, kGroupWidth);
        }
    }
    // No type works with value centres.
    showWithLabel(dcbMarkazeArzeshID, false);
    dcbMarkazeArzeshID->setEnabled(false);
    column("aMarkazeArzesh_MarkazeArzeshID", false);
}

void frmAsnad_New::applyCaptions(const TypeCaptions &captions)
{
    // A label the type leaves blank takes its design caption back, so a caption of an
    // earlier type never names the wrong side.
    const auto or_ = [](const QString &text, const QString &design) { return text.isEmpty() ? design : text; };
    // noticeShown can only show and unlock the notice; a false value leaves it as the earlier
    // steps set it.
    lblTarafeSanadID->setText(or_(captions.counterparty, kCounterpartyCaption));
    lblShomareh1->setText(or_(captions.firstNumber, kFirstNumberCaption));
    lblEDVemakID->setText(or_(captions.otherWarehouse, kOtherWarehouseCaption));
    lblEDNoeVemakID->setText(or_(captions.otherWarehouseType, kOtherWarehouseTypeCaption));
    if (captions.noticeShown) {
        showWithLabel(dcbBarnamehID, true);
        dcbBarnamehID->setLocked(false);
    }
}

// Runs once from Form_Load, after the family is known, and sets the title, placement and
// family-wide visibility.
void frmAsnad_New::SetFormCaption()
{
    core::CenterForm(this);
    // The frame height is converted from twips to pixels.
    fraVaziyat->setFixedHeight(kStatusFrameHeight / kTwipsPerPixel);
    // The state options stand side by side within that height.
    core::optionsSideBySide(fraVaziyat);
    dcbVemakID->setEnabled(false);
    if (NoeTarakoneshID == kReceipts) {
        setWindowTitle(QStringLiteral("رسيد ها"));
        // Inside an MDI area the sub-window frame is moved, otherwise the window itself, up by 200
        // twips expressed in pixels.
        QWidget *frame = this;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame = sub;
        frame->move(frame->x(), frame->y() - kReceiptsRaise / kTwipsPerPixel);
    } else if (NoeTarakoneshID == kIssues) {
        setWindowTitle(QStringLiteral("حواله ها"));
        CmdPrint->setVisible(m_profile->cardPrint);
    } else {
        // A one-type window is titled with the type's description from the hidden combo, followed
        // by its code in parentheses: type 80 gives "<description> (80)".
        dcbFormTarakoneshID->setBoundText(m_tarakoneshID);
        setWindowTitle(dcbFormTarakoneshID->Text() + QStringLiteral(" (") + QString::number(m_tarakoneshID) + u')');
    }
    // The stock button is hidden only for type 80.
    cmdMojoodi->setVisible(m_tarakoneshID != kOpeningStock);
    // The rows grid fills its place above the buttons by the window's layout.
    if (m_financeUser) {
        cmdDarj->hide();
        cmdDarj->setEnabled(false);
    }
    // The four finance panels appear only for the finance-side user.
    for (QWidget *money : {picDetails2, picGrid2, picDetails11, picGrid11})
        money->setVisible(m_financeUser);
    // Types below 101 get the incoming caption, and the rest the outgoing one.
    lblGheymat->setText(QStringLiteral("قيمت ") +
                        (m_tarakoneshID < kIssues ? QStringLiteral("وارده") : QStringLiteral("صادره")));
    core::ArrangeFormRightToLeft(picDetails);
    core::ArrangeFormRightToLeft(picDetails1);
}

// Does nothing when the type is 0 or the header is missing, and then the stored dates stay
// unchanged as well.
void frmAsnad_New::SetSanadFilter(const QString &fromDate, const QString &toDate)
{
    if (m_tarakoneshID == 0 || !m_header)
        return;
    BoundCondition c = sanadFilter(NoeTarakoneshID, m_tarakoneshID, fromDate, toDate);
    // The finance-side user lists final documents and only looks at them.
    if (m_financeUser) {
        // The finance-side user lists only documents in state 4 and above, and the header drops
        // back to view on every refilter.
        c.sql += QStringLiteral(" AND aSanad.Vaziyat >= 4");
        m_header->setAccessRight(session::RightView);
    }
    m_header->setSQLWhere(c.sql, c.params);
    m_fromDate = fromDate;
    m_toDate = toDate;
}

// An invalid date does nothing and saves nothing. A non-empty date refilters from that day to the
// next year's start only when it lies in the working year. An empty box lists the whole year. In
// every case that gets past the validity check, the box's value is saved under the family's key,
// even when the list did not change.
void frmAsnad_New::cmdFilter_Click()
{
    if (!m_header || !m_filterDate)
        return;
    const QString firstDay = workingYearStart(0);
    const QString nextFirstDay = workingYearStart(1);
    if (!m_filterDate->IsValid())
        return;
    if (!m_filterDate->Text().trimmed().isEmpty()) {
        const QString from = m_filterDate->Value();
        if (withinWorkingYear(from, firstDay, nextFirstDay)) {
            SetSanadFilter(from, nextFirstDay);
            m_header->Refresh(false, false);
        }
    } else {
        SetSanadFilter(firstDay, nextFirstDay);
        m_header->Refresh(false, false);
    }
    os::SaveSetting(core::exeSettingsApp(), kSettingSection, kFilterKey + QString::number(NoeTarakoneshID),
                    m_filterDate->Value());
}

// The usage line is written only after the screen is shown; an exception skips it and is reported
// through shownOrTold.
void frmAsnad_New::Cmd_DisplayMojavez_Click()
{
    if (!core::screenClass(kOpenPermitsScreen))
        return;
    // A screen that fails to open is no use of it: no usage line follows.
    shownOrTold([] {
        QWidget *w = core::sharedScreen(kOpenPermitsScreen);
        core::showScreen(w);
        session::InsertLog(QStringLiteral("Form"), Decimal(), -1, w->windowTitle(), QString(), QString());
    });
}

// An answer that is empty after trimming does nothing. The procedure gets the number as an in-out
// value, and a failure is reported.
void frmAsnad_New::Cmd_MojavezInfo_Click()
{
    const QString answer =
        os::inputBox(QStringLiteral("شماره مجوز را وارد نماييد ؟ "), QStringLiteral("اطلاعات مجوز")).trimmed();
    if (answer.isEmpty())
        return;
    try {
        // The server writes what it found back over the number; the screen shows nothing of it.
        QString info = answer;
        core::session().gConnection->CallSP(QStringLiteral("dbo.Sp_MojavezInfo"), {datalib::SpArg::inOut(info)});
    } catch (const DbError &e) {
        showFailure(e.message());
    }
}

void frmAsnad_New::CmdProduct_sefareshDate_Click()
{
    if (!core::screenClass(kReorderPointScreen))
        return;
    shownOrTold([] { core::showScreen(core::sharedScreen(kReorderPointScreen)); });
}

// The contractor screen gets the header's counterparty as a double, or 0 when there is no header
// or the value is not a decimal.
void frmAsnad_New::Command1_Click()
{
    const std::optional<Decimal> counterparty =
        m_header ? dbvalue::toDecimal((*m_header)(QStringLiteral("TarafeSanadID"))) : std::nullopt;
    shownOrTold([&counterparty] { mainwindow::ShowPeymankarInfo(counterparty ? counterparty->toDouble() : 0.0); });
}

void frmAsnad_New::cmdDarj_Click()
{
    // Does nothing: the reference and notice rows come with the header's own commands.
}

void frmAsnad_New::cmdEslah_Click()
{
    // Does nothing: a document is edited through the header view's Edit.
}

// Scans the access grid for the first row whose ActionID reads 2001 and adds insert, update and
// delete for each cell that is non-empty and not "0". Ins "1", Upd "0" and Del "" give view plus
// insert. With no grid, no ActionID column or no such row, the result is view alone.
qint32 frmAsnad_New::GetActionAccess() const
{
    constexpr qint32 kAction = 2001;
    const datalib::FlexGrid *grid = session::accessGrid();
    const int actionCol = grid ? grid->ColIndex(QStringLiteral("ActionID")) : -1;
    if (actionCol < 0)
        return session::RightView;
    const auto set = [grid](int row, const char *column) {
        const int col = grid->ColIndex(QLatin1String(column));
        const QString cell = col >= 0 ? grid->TextMatrix(row, col).trimmed() : QString();
        return !cell.isEmpty() && cell != QLatin1String("0");
    };
    for (int row = 0; row < grid->Rows(); ++row) {
        if (grid->TextMatrix(row, actionCol).trimmed() != QString::number(kAction))
            continue;
        qint32 mask = session::RightView;
        if (set(row, "Ins"))
            mask |= session::RightInsert;
        if (set(row, "Upd"))
            mask |= session::RightUpdate;
        if (set(row, "Del"))
            mask |= session::RightDelete;
        return mask;
    }
    return session::RightView;
}

// A critical message box read right to left, titled with the window's title.
void frmAsnad_New::showFailure(const QString &message)
{
    os::messageBox(message, os::MbCritical | os::MbRightAlign | os::MbRtlReading, windowTitle());
}

// Database errors and standard exceptions are reported in a box; any other exception passes to the
// caller.
void frmAsnad_New::shownOrTold(const std::function<void()> &open)
{
    try {
        open();
    } catch (const DbError &e) {
        showFailure(e.message());
    } catch (const std::exception &e) {
        showFailure(QString::fromLocal8Bit(e.what()));
    }
}

void frmAsnad_New::connectLookups()
{
    using datalib::DataCombo;
    // Wraps a parameterless combo signal in a lambda that calls the member handler; onChoice does
    // the same for keyChosen, which fires when a key is chosen.
    const auto on = [this](DataCombo *combo, void (DataCombo::*signal)(), void (frmAsnad_New::*handler)()) {
        connect(combo, signal, this, [this, handler] { (this->*handler)(); });
    };
    const auto onChoice = [this](DataCombo *combo, void (frmAsnad_New::*handler)()) {
        connect(combo, &DataCombo::keyChosen, this, [this, handler] { (this->*handler)(); });
    };
    on(dcbNoeVemakID, &DataCombo::GotFocus, &frmAsnad_New::dcbNoeVemakID_GotFocus);
    on(dcbNoeVemakID, &DataCombo::LostFocus, &frmAsnad_New::dcbNoeVemakID_LostFocus);
    onChoice(dcbNoeVemakID, &frmAsnad_New::dcbNoeVemakID_Change);
    on(dcbEDNoeVemakID, &DataCombo::GotFocus, &frmAsnad_New::dcbEDNoeVemakID_GotFocus);
    onChoice(dcbTarakoneshID, &frmAsnad_New::dcbTarakoneshID_Change);
    on(dcbESSanadID, &DataCombo::GotFocus, &frmAsnad_New::dcbESSanadID_GotFocus);
    on(dcbMarjaSanadID, &DataCombo::GotFocus, &frmAsnad_New::dcbMarjaSanadID_GotFocus);
    on(dcbTarafeSanadID, &DataCombo::GotFocus, &frmAsnad_New::dcbTarafeSanadID_GotFocus);
    onChoice(dcbTarafeSanadID, &frmAsnad_New::dcbTarafeSanadID_Change);
    on(dcbBarnamehID, &DataCombo::GotFocus, &frmAsnad_New::dcbBarnamehID_GotFocus);
    on(dcbDarkhast, &DataCombo::GotFocus, &frmAsnad_New::dcbDarkhast_GotFocus);
    on(dcbMojavez, &DataCombo::GotFocus, &frmAsnad_New::dcbMojavez_GotFocus);
    on(dcbMojavez, &DataCombo::LostFocus, &frmAsnad_New::dcbMojavez_LostFocus);
    onChoice(dcbEDVemakID, &frmAsnad_New::dcbEDVemakID_Change);
}

// Each key is kept only when it is numeric. The warehouse falls back to the session warehouse, and
// the date is left unset when there is no header view.
HeaderValues frmAsnad_New::headerValues() const
{
    const auto key = [](const QVariant &value) -> std::optional<Decimal> {
        return numericKey(value) ? dbvalue::toDecimal(value) : std::nullopt;
    };
    HeaderValues h;
    h.vemak = key(dcbVemakID->BoundText());
    if (!h.vemak)
        h.vemak = core::session().gVemakSN;
    h.noeVemak = key(dcbNoeVemakID->BoundText());
    h.counterparty = key(dcbTarafeSanadID->BoundText());
    h.receivingVemak = key(dcbEDVemakID->BoundText());
    h.tarakoneshID = m_tarakoneshID;
    if (m_header)
        h.date = dbvalue::toText((*m_header)(QStringLiteral("Date"))).trimmed();
    return h;
}

// Writes both the header field and the combo, so the record and its box agree; either may be
// absent.
void frmAsnad_New::setHeaderValue(const QString &field, datalib::DataCombo *combo, const QVariant &value)
{
    if (m_header)
        m_header->Fields()(field).setValue(value);
    if (combo)
        combo->setBoundText(value);
}

// Copies the combo's key into the field only when the header's state is not 0; at state 0 the
// choice is not written.
void frmAsnad_New::keepChoice(const QString &field, datalib::DataCombo *combo)
{
    if (m_header && m_header->State() != 0)
        m_header->Fields()(field).setValue(combo->BoundText());
}

// When a remembered warehouse type is restored into the combo, the header field takes the same
// key.
void frmAsnad_New::preselectWarehouseType(datalib::DataCombo *combo, const QString &field)
{
    if (const std::optional<Decimal> key = restoreWarehouseType(combo); key && m_header)
        m_header->Fields()(field).setValue(dbvalue::fromDecimal(*key));
}

// Binds the list with the given key, text and extra columns; a database failure is reported and
// does not propagate.
void frmAsnad_New::bindList(datalib::DataCombo *combo, const BoundCondition &list, const QString &boundColumn,
                            const QString &listColumn, const QString &extraColumn)
{
    try {
        datalib::BindComponent(*core::session().gConnection, combo, list.sql, list.params, boundColumn, listColumn,
                               extraColumn, 3, 3);
    } catch (const DbError &e) {
        showFailure(e.message());
    }
}

void frmAsnad_New::dcbNoeVemakID_GotFocus()
{
    // A counterparty chosen for another warehouse type would not be in its list (the older
    // screen's list does not depend on the warehouse type).
    if (!m_profile->olderLookups)
        setHeaderValue(QStringLiteral("TarafeSanadID"), dcbTarafeSanadID, QVariant());
    preselectWarehouseType(dcbNoeVemakID, QStringLiteral("NoeVemakID"));
}

void frmAsnad_New::dcbNoeVemakID_LostFocus()
{
    rememberWarehouseType(dcbNoeVemakID);
}

// For corrections, the reference and replacement lists are built from header values that include
// the warehouse type, so their texts are cleared when it changes.
void frmAsnad_New::dcbNoeVemakID_Change()
{
    if (NoeTarakoneshID == kIssueCorrections || NoeTarakoneshID == kReceiptCorrections) {
        dcbMarjaSanadID->setText(QString());
        dcbESSanadID->setText(QString());
    }
    // The older layout does not depend on the warehouse type.
    if (!m_profile->olderLookups)
        SetTarakoneshLayout();
}

void frmAsnad_New::dcbEDNoeVemakID_GotFocus()
{
    preselectWarehouseType(dcbEDNoeVemakID, QStringLiteral("EDNoeVemakID"));
}

// Returns true only when the shown record has a numeric type that differs from the current one.
// Current 1 with a record of type 5 sets m_tarakoneshID to 5 and returns true, while a missing or
// non-numeric type leaves it as it was.
bool frmAsnad_New::followShownType(const datalib::FieldValues &shown)
{
    const QString field = QStringLiteral("TarakoneshID");
    if (!shown.contains(field) || !numericKey(shown(field)))
        return false;
    // The key goes through a double before truncating to qint32.
    const qint32 type = qint32(dbvalue::toDecimal(shown(field)).value_or(Decimal()).toDouble());
    if (type == m_tarakoneshID)
        return false;
    // The layout itself is applied by the record's display that follows.
    m_tarakoneshID = type;
    return true;
}

// A non-numeric key, such as a cleared combo, leaves the type unchanged.
void frmAsnad_New::dcbTarakoneshID_Change()
{
    const QVariant key = dcbTarakoneshID->BoundText();
    if (!numericKey(key))
        return;
    setTarakoneshID(qint32(dbvalue::toDecimal(key).value_or(Decimal()).toDouble()));
}

// Only corrections have a replacement list, rebuilt from the header's current values on each
// focus.
void frmAsnad_New::dcbESSanadID_GotFocus()
{
    if (NoeTarakoneshID != kIssueCorrections && NoeTarakoneshID != kReceiptCorrections)
        return;
    bindList(dcbESSanadID, replacementList(NoeTarakoneshID, headerValues()), QLatin1String(kDocumentKeyColumn),
             QLatin1String(kDocumentTextColumn), QLatin1String(kDocumentExtraColumn));
}

void frmAsnad_New::dcbMarjaSanadID_GotFocus()
{
    const HeaderValues h = headerValues();
    // The older or live rule builds the reference list; when it yields nothing, the combo keeps
    // its list.
    if (const std::optional<BoundCondition> list =
            m_profile->olderLookups ? olderReferenceList(NoeTarakoneshID, h) : referenceList(NoeTarakoneshID, h))
        bindList(dcbMarjaSanadID, *list, QLatin1String(kDocumentKeyColumn), QLatin1String(kDocumentTextColumn),
                 QLatin1String(kDocumentExtraColumn));
}

void frmAsnad_New::dcbTarafeSanadID_GotFocus()
{
    // The older list depends only on the type and session warehouse, while the live list follows
    // the header's values.
    bindList(dcbTarafeSanadID,
             m_profile->olderLookups ? olderCounterpartyList(m_tarakoneshID, core::session().gVemakSN)
                                     : counterpartyList(headerValues()),
             QStringLiteral("TarafeSanadSN"), QStringLiteral("Dsc"),
             QStringLiteral("TarafeSanadCode"));
}

void frmAsnad_New::dcbTarafeSanadID_Change()
{
    // The choice reaches the field before the fields are written (a write shows every
    // field's value in its box again).
    keepChoice(QStringLiteral("TarafeSanadID"), dcbTarafeSanadID);
    // A notice or permit chosen for one counterparty never stays with another.
    if (dcbBarnamehID->Visible())
        setHeaderValue(QStringLiteral("BarnamehID"), dcbBarnamehID, QVariant());
    if (dcbMojavez->Visible() && !m_profile->olderLookups)
        setHeaderValue(QStringLiteral("Mojavez"), dcbMojavez, QVariant());
}

// The notice list also takes whether the counterparty box is shown and whether its text matches
// its list.
void frmAsnad_New::dcbBarnamehID_GotFocus()
{
    const HeaderValues h = headerValues();
    const bool shown = dcbTarafeSanadID->Visible();
    const bool matched = dcbTarafeSanadID->MatchedWithList();
    bindList(dcbBarnamehID,
             m_profile->olderLookups ? olderNoticeList(core::session().gVemakSN, shown, matched, h.counterparty)
                                     : noticeList(h, shown, matched),
             QStringLiteral("BarnamehSN"), QStringLiteral("Shomareh"), QStringLiteral("Shomareh"));
}

void frmAsnad_New::dcbDarkhast_GotFocus()
{
    // The older rule works from the request field's current condition and parameters, and does
    // nothing when it returns none.
    if (m_profile->olderLookups) {
        if (!m_header)
            return;
        datalib::DvField &request = m_header->Fields()(QStringLiteral("Darkhast"));
        const std::optional<BoundCondition> c =
            olderRequestCondition(m_tarakoneshID, {request.ComboWhereCondition(), request.ComboWhereParams()});
        if (!c)
            return;
        request.setComboWhereCondition(c->sql, c->params);
        request.RefreshCombo(3, 3);
        return;
    }
    // A missing counterparty brings a warning but does not stop the look-up; the procedure then
    // receives kNoCounterparty in its place.
    const HeaderValues h = headerValues();
    if (!h.counterparty)
        os::messageBox(kNoCounterpartyMessage, os::MbOkOnly);
    // No rule for the other types: the list stays as it is.
    const std::optional<RequestCall> call = requestCall(m_tarakoneshID);
    if (!call || !m_header)
        return;
    try {
        const QVariant counterparty =
            h.counterparty ? QVariant(h.counterparty->toString()) : QVariant(QString::fromLatin1(kNoCounterparty));
        const datalib::Recordset answer = core::session().gConnection->SPRecordset(
            call->procedure, {datalib::SpArg::in(call->types), datalib::SpArg::in(counterparty)});
        // The first cell of the answer becomes the request list's condition. An answer with no row
        // or no column leaves the list as it was.
        const ResultSet &rows = answer.rows();
        if (rows.rowCount() == 0 || rows.columnCount() == 0)
            return;
        datalib::DvField &request = m_header->Fields()(QStringLiteral("Darkhast"));
        request.setComboWhereCondition(dbvalue::toText(rows.value(0, 0)));
        request.RefreshCombo(3, 3);
    } catch (const DbError &e) {
        showFailure(e.message());
    }
}

// The permit list is rebuilt on each focus: the older rule by type and session warehouse, the live
// one from the header's values.
void frmAsnad_New::dcbMojavez_GotFocus()
{
    if (!m_header)
        return;
    datalib::DvField &permit = m_header->Fields()(QStringLiteral("Mojavez"));
    if (m_profile->olderLookups) {
        if (const std::optional<BoundCondition> c = olderPermitCondition(m_tarakoneshID, core::session().gVemakSN)) {
            permit.setComboWhereCondition(c->sql, c->params);
            permit.RefreshCombo();
        }
        return;
    }
    const BoundCondition c = permitCondition(headerValues());
    permit.setComboWhereCondition(c.sql, c.params);
    permit.RefreshCombo();
}

// Acts only when the text matches a list entry. The first nine characters of the text become the
// first number, in both the box and the field. The counterparty then takes the hidden permit-party
// key, or is cleared when that text is not a number.
void frmAsnad_New::dcbMojavez_LostFocus()
{
    if (!dcbMojavez->MatchedWithList())
        return;
    const QString number = dcbMojavez->Text().left(kPermitNumberLength);
    txtShomareh1->setText(number);
    if (m_header)
        m_header->Fields()(QStringLiteral("Shomareh1")).setValue(number);
    const QString counterparty = dcbMojavezTarafID->Text().trimmed();
    const std::optional<Decimal> key = Decimal::parse(counterparty);
    setHeaderValue(QStringLiteral("TarafeSanadID"), dcbTarafeSanadID, key ? dbvalue::fromDecimal(*key) : QVariant());
}

void frmAsnad_New::dcbEDVemakID_Change()
{
    keepChoice(QStringLiteral("EDVemakID"), dcbEDVemakID);
    // The older screen has no rule here: a permit chosen first stays.
    if (!m_profile->olderLookups && dcbMojavez->Visible())
        setHeaderValue(QStringLiteral("Mojavez"), dcbMojavez, QVariant());
}
// The card-print lists are cleared only for issues with card printing. Nulling the view pointers
// makes the handlers that check them do nothing afterwards.
void frmAsnad_New::unloadMore()
{
    if (NoeTarakoneshID == kIssues && m_profile->cardPrint) {
        core::SessionState &s = core::session();
        s.gPrintKartKalaIDs.clear();
        s.gPrintKartRadifIDs.clear();
    }
    if (m_filterDate)
        m_filterDate->Done();
    m_header = nullptr;
    m_rows = nullptr;
    m_finance = nullptr;
    m_money = nullptr;
    KalaGridCombo = nullptr;
}

// Unbinds exactly the combos that BindComponent bound: the hidden type combo from Form_Load and
// the four that bindList fills.
void frmAsnad_New::unloadLast()
{
    for (datalib::DataCombo *combo : {dcbFormTarakoneshID, dcbESSanadID, dcbMarjaSanadID, dcbBarnamehID, dcbTarafeSanadID})
        datalib::UnboundComponent(combo);
}

}  // namespace vemak::documents
