/*
 * Builds and runs the shared screen behind the permit and request stage screens. It lays out a
 * details tab, a list tab and a rows grid, and binds them to a header view over tMojavez and a
 * rows view over tMojavezHa. The header combos fill in a chain (unit, then warehouse, then
 * warehouse type, then transaction) from the user's tDastresiDarkhast rows. Every write is checked
 * against the state the screen last showed, and stage moves go through stored procedures before
 * the record is read back. Form_Load must run the date box first, then the header view, then the
 * rows view, because each step reads what the one before it set.
 */
#include "permits/MojavezStageScreen.h"
#include "permits/PreparationSteps.h"
#include "permits/StockFigures.h"
#include "permits/mdlPublic.h"

#include "core/PermitRoleRule.h"
#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DateRangeCondition.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace vemak::permits {

using datalib::DataCombo;

// Title of every refusal and error box raised here and by screens built on this frame.
const QString MojavezStageScreen::kErrorTitle = QStringLiteral("خطا");
// Shown by permitHasRows for a permit; a request gets its own wording there instead.
const QString MojavezStageScreen::kNoRows = QStringLiteral("اين مجوز رديف ندارد");
// The stage procedures' own words for a record another clerk moved on.
const QString MojavezStageScreen::kMovedOn = QStringLiteral("وضعيت اين %1 توسط كاربر ديگري تغيير كرده است");
// The three save-guard messages. saveGuards shows the destination one with style 0 and no title,
// unlike the others.
const QString MojavezStageScreen::kNoVemak = QStringLiteral("وماک انتخاب نشده است");
const QString MojavezStageScreen::kNoNoeVemak = QStringLiteral("نوع وماک انتخاب نشده است");
const QString MojavezStageScreen::kNoDestination = QStringLiteral("وماک مقصد / طرف سند انتخاب نشده است. ");

namespace {

// These table names do three jobs: they name the two views' tables, they key the registered
// lookups, and they key the access-right checks in openToPreparer.
const QString kStageHeader = QStringLiteral("tMojavez");
const QString kStageRows = QStringLiteral("tMojavezHa");
// Style codes passed unchanged to TemplateMsgBox. The refusal style is for refused stage steps,
// the question style's answer is compared with MbResultYes in askStage, and the check style is for
// save guards.
constexpr int kStageRefusal = 524304;
constexpr int kStageQuestion = 524564;
constexpr int kStageCheck = 1572880;
// The warehouse-type key that makes transaction 116 also show the OR combo. The literal is
// dereferenced without a check, so it must always parse.
const Decimal kOrType = *Decimal::parse(QStringLiteral("2.101"));

using preparation::codeOf;
using preparation::isBlank;
using preparation::keyOf;

// An absent key becomes a null QVariant, so the SQL parameter binds NULL rather than zero. For
// example, no type chosen gives NULL to _sp_HaveDarkhast.
QVariant stageBound(const std::optional<Decimal> &d)
{
    return d ? dbvalue::fromDecimal(*d) : QVariant();
}

// Today in the stored six-digit form, by the program clock.
QString stageToday()
{
    // Form 0 is the stored form; the Date default, the list's upper bound and every stage
    // procedure call take it.
    return core::ShamsiDateOf(os::clock().now().date(), 0);
}

// The one form an alert may take: the key of one permit.
std::optional<Decimal> alertKey(const QString &alert)
{
    // Accepts only "And MojavezSn = " followed by up to 15 digits and an optional fraction of up
    // to 3 digits, in any case and with any spacing. For example, " and mojavezsn = 1234.5 " gives
    // 1234.5, while the same text followed by " Or 1=1" does not match. The alert text itself
    // never reaches the SQL; only this key does, as a bound parameter.
    static const QRegularExpression form(QStringLiteral("^\\s*And\\s+MojavezSn\\s*=\\s*([0-9]{1,15}(\\.[0-9]{1,3})?)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(alert);
    if (!m.hasMatch())
        return std::nullopt;
    // parse yields an optional, so a number the Decimal type cannot hold also gives no key.
    return Decimal::parse(m.captured(1));
}

QLabel *stageLabel(QWidget *parent, const char *name, const QString &text)
{
    // Labels get object names so the request captions can later be swapped by findChild.
    return core::named<QLabel>(parent, name, text);
}

}  // namespace

// The base is given the caption and object name before settings is moved into m_settings; the
// base-then-member initialisation order makes that read come first.
MojavezStageScreen::MojavezStageScreen(StageSettings settings)
    : ScreenBase(settings.objectName, settings.caption), m_settings(std::move(settings))
{
    using core::named;
    // The boxes made here are handed to the two views' Init calls in InitMojavezView and
    // InitMojavezHaView.
    sstParent = named<QTabWidget>(this, "sstParent");
    picCM = box("picCM");
    picDM = box("picDM");
    PicGM = box("PicGM");
    PicNM = box("PicNM");
    PicGD = box("PicGD");
    PicCD = box("PicCD");
    PicND = box("PicND");

    // Each detail control is bound to its header column when declareHeader passes it to
    // Fields().Add.
    txtDarkhastNO = named<QLineEdit>(picDM, "txtDarkhastNO");
    txtDate = named<QLineEdit>(picDM, "txtDate");
    dbcDepID = named<DataCombo>(picDM, "dbcDepID");
    dbcFVemak = named<DataCombo>(picDM, "dbcFVemak");
    dbcNoeVemak = named<DataCombo>(picDM, "dbcNoeVemak");
    DbcTarakonesh = named<DataCombo>(picDM, "DbcTarakonesh");
    LblTVemak = stageLabel(picDM, "LblTVemak", QStringLiteral("طرف - وماک"));
    dbcTVemak = named<DataCombo>(picDM, "dbcTVemak");
    lblTarafeSanad = stageLabel(picDM, "lblTarafeSanad", QStringLiteral("طرف سند "));
    dbcTarafeSanad = named<DataCombo>(picDM, "dbcTarafeSanad");
    Lbldarkhast = stageLabel(picDM, "Lbldarkhast", QStringLiteral("طبق درخواست"));
    dbcDarkhast = named<DataCombo>(picDM, "dbcDarkhast");
    LblOr = stageLabel(picDM, "LblOr", QStringLiteral("طبق مجوز Or"));
    DcbOr = named<DataCombo>(picDM, "DcbOr");
    Dcb_Vemak_Interface = named<DataCombo>(picDM, "Dcb_Vemak_Interface");
    LblCustomerName = stageLabel(picDM, "LblCustomerName", QStringLiteral("نام مشتري"));
    lblCustomerCode = stageLabel(picDM, "lblCustomerCode", QStringLiteral("كد مشتري"));
    LblCustomerCity = stageLabel(picDM, "LblCustomerCity", QStringLiteral("نام شهر"));
    Dbc_CustomerName = named<DataCombo>(picDM, "Dbc_CustomerName");
    Dbc_CustomerCode = named<DataCombo>(picDM, "Dbc_CustomerCode");
    Dbc_CustomerCity = named<DataCombo>(picDM, "Dbc_CustomerCity");
    lblfdate = stageLabel(picDM, "lblfdate", QStringLiteral("از تاريخ"));
    lbltdate = stageLabel(picDM, "lbltdate", QStringLiteral("تا تاريخ"));
    TxtFdate = named<QLineEdit>(picDM, "TxtFdate");
    TxtTdate = named<QLineEdit>(picDM, "TxtTdate");
    dbcDarkhastKonandeh = named<DataCombo>(picDM, "dbcDarkhastKonandeh");
    dbcTaeedKonandeh = named<DataCombo>(picDM, "dbcTaeedKonandeh");
    dbcTasvibKonandeh = named<DataCombo>(picDM, "dbcTasvibKonandeh");
    txtDalilEbtal = named<QLineEdit>(picDM, "txtDalilEbtal");
    txtTozih = named<QLineEdit>(picDM, "txtTozih");
    // The OR box exists only on screens with preparation views; the orBeforeBranch flag alone does
    // nothing.
    const bool orBeforeBranch = m_settings.preparationViews && m_settings.orBeforeBranch;
    // There the OR box comes before the state frame, in the panel and in the tab order.
    if (orBeforeBranch)
        Chk_OR = named<QCheckBox>(picDM, "Chk_OR", QStringLiteral("مجوز مربوط به OR است"));
    // Its options are added in state order, so the Vaziat field can use option base 0.
    fraVaziat = core::optionFrame(picDM, "fraVaziat", QStringLiteral("وضعيت"));
    const std::pair<const char *, QString> states[] = {
        {"opnVaziyat0", QStringLiteral("تنظيم")},
        {"opnVaziyat1", m_settings.stateOneCaption}, {"opnVaziyat2", QStringLiteral("تاييد شده")},
        {"opnVaziyat3", QStringLiteral("رزرو3")},     {"opnVaziyat4", QStringLiteral("تصويب شده")},
        {"opnVaziyat5", QStringLiteral("رزرو2")},     {"opnVaziyat6", QStringLiteral("باطل شده")}};
    // A state is its option's place in the frame, from 0: a record being prepared (0), as one
    // sent back to preparation from a later stage, shows its state too.
    for (const auto &[name, text] : states)
        core::addOption(fraVaziat, name, text);

    // Two label-and-control pairs go on each grid row. The label goes in column (i%2)*2 and the
    // control one column to its right; for example i=3 gives row 1, label in column 2, control in
    // column 3.
    auto *grid = new QGridLayout(picDM);
    grid->setContentsMargins(2, 2, 2, 2);
    // This list's order is both the layout order and the tab order. The state frame comes last and
    // has no label.
    QList<std::pair<QLabel *, QWidget *>> pairs = {
        {stageLabel(picDM, "Label1", QStringLiteral("شماره مجوز")), txtDarkhastNO},
        {stageLabel(picDM, "Label5", QStringLiteral("تاريخ")), txtDate},
        {stageLabel(picDM, "Label3", QStringLiteral("واحد صدور مجوز")), dbcDepID},
        {stageLabel(picDM, "Label9", QStringLiteral("وماک مورد نظر")), dbcFVemak},
        {stageLabel(picDM, "lblNoeVemak", QStringLiteral("نوع وماک")), dbcNoeVemak},
        {stageLabel(picDM, "Label12", QStringLiteral("نوع مجوز")), DbcTarakonesh},
        {LblTVemak, dbcTVemak},
        {lblTarafeSanad, dbcTarafeSanad},
        {Lbldarkhast, dbcDarkhast},
        {stageLabel(picDM, "Label10", QStringLiteral("در صورت نياز براي مشاهده وماک واسط")), Dcb_Vemak_Interface},
        {LblOr, DcbOr},
        {LblCustomerName, Dbc_CustomerName},
        {lblCustomerCode, Dbc_CustomerCode},
        {LblCustomerCity, Dbc_CustomerCity},
        {lblfdate, TxtFdate},
        {lbltdate, TxtTdate},
        {stageLabel(picDM, "Label4", QStringLiteral("تنظيم كننده")), dbcDarkhastKonandeh},
        {stageLabel(picDM, "Label7", QStringLiteral("تائيد كننده")), dbcTaeedKonandeh},
        {stageLabel(picDM, "Label8", QStringLiteral("تصويب كننده")), dbcTasvibKonandeh},
        {stageLabel(picDM, "Label6", QStringLiteral("دلايل ابطال")), txtDalilEbtal},
        {stageLabel(picDM, "Label2", QStringLiteral("توضيحات")), txtTozih},
        {nullptr, fraVaziat},
    };
    // Index 9 is the intermediate-warehouse pair and index 10 is the OR pair, so the swap puts OR
    // first. Chk_OR is then inserted just before the state frame, which is always the last entry.
    if (orBeforeBranch) {
        pairs.swapItemsAt(9, 10);
        pairs.insert(pairs.size() - 1, {nullptr, Chk_OR});
    }
    // i keeps counting after the loop, so a late Chk_OR lands in the next free cell.
    int i = 0;
    for (const auto &[label, control] : pairs) {
        // The state frame has no label, so only its control is placed and no buddy is set.
        if (label) {
            label->setBuddy(control);
            grid->addWidget(label, i / 2, (i % 2) * 2);
        }
        grid->addWidget(control, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // Without orBeforeBranch, the OR box follows the state frame in the next grid cell.
    if (m_settings.preparationViews && !orBeforeBranch) {
        Chk_OR = named<QCheckBox>(picDM, "Chk_OR", QStringLiteral("مجوز مربوط به OR است"));
        grid->addWidget(Chk_OR, i / 2, (i % 2) * 2 + 1);
    }
    // These four are filled by numbering or by field defaults, never typed.
    for (QWidget *w : std::initializer_list<QWidget *>{txtDarkhastNO, dbcDarkhastKonandeh, dbcTaeedKonandeh, dbcTasvibKonandeh})
        w->setEnabled(false);
    // Labels are renamed by object name after layout; any label that is not found is skipped.
    if (m_settings.request) {
        // A request leaves an issuing unit's warehouse for a branch; it is a request, not a
        // permit, wherever the screen names it.
        const std::pair<const char *, const char *> captions[] = {
            {"Label3", "واحد صدور درخواست"}, {"lblNoeVemak", "نوع وماک مبدا"}, {"Label9", "وماک مبدا"},
            {"Label10", "وماک مقصد"},        {"Label6", "دليل  ابطال/ برگشت به مرحله تنظيم"},
            {"Label1", "شماره درخواست"},     {"Label12", "نوع درخواست"},
        };
        for (const auto &[name, text] : captions)
            if (auto *label = picDM->findChild<QLabel *>(QString::fromLatin1(name)))
                label->setText(QString::fromUtf8(text));
    }

    // The command box sits above the details, and the stage buttons sit on a line under them,
    // ending in a stretch that addStageButton inserts before.
    auto *detailsPage = new QWidget;
    auto *detailsLayout = new QVBoxLayout(detailsPage);
    detailsLayout->addWidget(picCM);
    detailsLayout->addWidget(picDM, 1);
    m_stagesLine = new QHBoxLayout;
    m_stagesLine->addStretch(1);
    detailsLayout->addLayout(m_stagesLine);

    // The list tab holds a from-date box and its button above the header grid.
    picFilter = box("picFilter");
    lblFilter = stageLabel(picFilter, "lblFilter", QStringLiteral("از تاريخ"));
    txtFilter = named<QLineEdit>(picFilter, "txtFilter");
    lblFilter->setBuddy(txtFilter);
    cmdFilter = named<QPushButton>(picFilter, "cmdFilter", QStringLiteral("انتخاب"));
    auto *filterLine = new QHBoxLayout(picFilter);
    filterLine->setContentsMargins(2, 2, 2, 2);
    filterLine->addWidget(lblFilter);
    filterLine->addWidget(txtFilter);
    filterLine->addWidget(cmdFilter);
    filterLine->addStretch(1);
    auto *listPage = new QWidget;
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(picFilter);
    listLayout->addWidget(PicGM, 1);
    // Tab 0 holds the details and tab 1 the list; Form_Load opens on tab 1.
    sstParent->addTab(detailsPage, m_settings.request ? QStringLiteral("جزئيات درخواست ") : QStringLiteral("جزئيات مجوز "));
    sstParent->addTab(listPage, m_settings.request ? QStringLiteral("درخواست ") : QStringLiteral("مجوز "));

    // Everything from here down goes in one scrolled column, which m_column keeps for subclasses.
    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    m_column = layout;
    // The check box exists only when checkState is above zero, and its object name comes from the
    // settings.
    if (m_settings.checkState > 0) {
        chkOnly = named<QCheckBox>(this, m_settings.checkName.toLatin1().constData(), m_settings.checkCaption);
        layout->addWidget(chkOnly);
        connect(chkOnly, &QCheckBox::clicked, this, [this] { checkBox_Click(); });
    }
    auto *headerBar = new QHBoxLayout;
    headerBar->addStretch(1);
    headerBar->addWidget(PicNM);
    // The rows' command box stretches; addRowsLabel inserts its labels at index 1, between this
    // box and the navigation box.
    auto *rowsBar = new QHBoxLayout;
    rowsBar->addWidget(PicCD, 1);
    rowsBar->addWidget(PicND);
    m_rowsBar = rowsBar;
    layout->addWidget(sstParent, 3);
    layout->addLayout(headerBar);
    layout->addWidget(PicGD, 2);
    layout->addLayout(rowsBar);
    resize(1000, 720);

    // The help topic opens only with Shift, Ctrl and Alt held together.
    setHelpTopic(m_settings.helpTopic, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    connect(cmdFilter, &QPushButton::clicked, this, [this] { cmdFilter_Click(); });
    // Wires a parameterless combo signal to a parameterless member handler, so the focus handlers
    // below each take one line.
    const auto on = [this](DataCombo *combo, void (DataCombo::*signal)(), void (MojavezStageScreen::*handler)()) {
        connect(combo, signal, this, [this, handler] { (this->*handler)(); });
    };
    on(dbcDepID, &DataCombo::GotFocus, &MojavezStageScreen::dbcDepID_GotFocus);
    on(dbcFVemak, &DataCombo::GotFocus, &MojavezStageScreen::dbcFVemak_GotFocus);
    on(dbcNoeVemak, &DataCombo::GotFocus, &MojavezStageScreen::dbcNoeVemak_GotFocus);
    on(DbcTarakonesh, &DataCombo::GotFocus, &MojavezStageScreen::DbcTarakonesh_GotFocus);
    on(DbcTarakonesh, &DataCombo::LostFocus, &MojavezStageScreen::DbcTarakonesh_LostFocus);
    // keyChosen fires when a transaction is picked, so the layout follows the choice before the
    // field is written.
    connect(DbcTarakonesh, &DataCombo::keyChosen, this, [this] { DbcTarakonesh_Change(); });
}

// Teardown runs through Form_Unload, which also reaches unloadMore.
MojavezStageScreen::~MojavezStageScreen()
{
    Form_Unload();
}

// Buttons are inserted at their own count, so they keep the order they were added in and always
// stay before the stretch.
QPushButton *MojavezStageScreen::addStageButton(const char *name, const QString &text)
{
    auto *b = core::named<QPushButton>(this, name, text);
    m_stagesLine->insertWidget(int(m_stageButtons.size()), b);
    m_stageButtons << b;
    return b;
}

// Defaults for a preparation screen. Supervision 0 lists by the user's unit access and opens
// writes only in state 0. A headerRights of -1 makes InitMojavezView read the session's right. The
// list starts fromDays (15) back.
StageSettings MojavezStageScreen::preparationStage(const char *objectName, const QString &caption,
                                                  const QString &helpTopic, const QString &kindCondition)
{
    StageSettings s;
    s.objectName = objectName;
    s.caption = caption;
    s.helpTopic = helpTopic;
    s.kindCondition = kindCondition;
    s.supervision = 0;
    s.checkState = 0;
    s.fromDays = 15;
    s.headerRights = -1;
    s.headerOptions = 207;
    s.rowsOptions = 31;
    s.stateOneCaption = QStringLiteral("ارسال شده براي تاييد");
    // The rows' own Save copies the count, new rows too.
    s.copyCountOnSave = false;
    s.preparerLists = true;
    s.preparationViews = true;
    return s;
}

// Adds the four preparation buttons and keeps them in m_preparation, which stageShown checks
// before touching any of them. Each handler tests for rows first and asks second, so nothing is
// asked about an empty record.
MojavezStageScreen::PreparationStages MojavezStageScreen::addPreparationStages(const QString &priceQuestion, const QString &voidPrompt)
{
    m_preparation.send = addStageButton("CmdTanzim", QStringLiteral("ارسال براي تاييد"));
    m_preparation.confirm = addStageButton("cmdTaeed", QStringLiteral("تاييد"));
    m_preparation.approve = addStageButton("cmdTasvib", QStringLiteral("تصويب"));
    m_preparation.voidIt = addStageButton("cmdEbtal", QStringLiteral("ابطال"));
    // The word is captured by value, so each question and title names a request or a permit as
    // this screen does.
    const QString word = recordWord();
    connect(m_preparation.send, &QPushButton::clicked, this, [this, word, priceQuestion] {
        if (!permitHasRows() || !askStage(QStringLiteral("آيا %1 براي تاييد ارسال گردد ؟").arg(word), QStringLiteral("تاييد %1").arg(word)))
            return;
        // Sending also passes through the price check, which may ask once per unpriced row and can
        // stop the send.
        if (rowsWithoutPriceAllowed(priceQuestion))
            changeState(1, nullptr);
    });
    connect(m_preparation.confirm, &QPushButton::clicked, this, [this, word] {
        if (permitHasRows() && askStage(QStringLiteral("آيا %1 تاييد شود ؟").arg(word), QStringLiteral("تاييد %1").arg(word)))
            changeState(2, nullptr);
    });
    // No stock check and no final number here: the approval screen's own command does both.
    connect(m_preparation.approve, &QPushButton::clicked, this, [this, word] {
        if (permitHasRows() && askStage(QStringLiteral("آيا %1 تصويب شود ؟").arg(word), QStringLiteral("تصويب %1").arg(word)))
            changeState(4, nullptr);
    });
    connect(m_preparation.voidIt, &QPushButton::clicked, this, [this, word, voidPrompt] {
        voidStage(QStringLiteral("آيا %1 باطل شود ؟").arg(word), QStringLiteral("ابطال %1").arg(word), voidPrompt);
    });
    return m_preparation;
}

// Does nothing until addPreparationStages has made the buttons. Send needs state 0, the user as
// preparer and the prepare right. Confirm needs state 1. Approve and void need state 1 or 2 and
// the approve right. For example, state 2 with the approve right enables approve and void but not
// confirm.
void MojavezStageScreen::stageShown(bool prepare, bool confirm, bool approve, qint64 state)
{
    if (!m_preparation.send)
        return;
    const QVariant preparer = headerValue("TanzimKonandehID");
    const bool own = !isBlank(preparer) && codeOf(preparer) == core::session().gUserID;
    m_preparation.send->setEnabled(state < 1 && own && prepare);
    m_preparation.confirm->setEnabled(state == 1 && confirm);
    m_preparation.approve->setEnabled((state == 1 || state == 2) && approve);
    m_preparation.voidIt->setEnabled((state == 1 || state == 2) && approve);
}

// Header edit and delete, and row new, edit and delete, open only while the shown record is in
// state 0 and the user is its preparer. Each command also needs its own right on its table.
void MojavezStageScreen::openToPreparer()
{
    if (!m_header || !m_rows)
        return;
    // A blank preparer never matches, so a record with no preparer stays closed.
    const QVariant preparer = headerValue("TanzimKonandehID");
    const bool open = shownState() < 1 && !isBlank(preparer) && codeOf(preparer) == core::session().gUserID;
    m_header->setCommandEnabled(datalib::CmdEdit, open && session::HasAccess(kStageHeader, session::RightUpdate));
    m_header->setCommandEnabled(datalib::CmdDelete, open && session::HasAccess(kStageHeader, session::RightDelete));
    m_rows->setCommandEnabled(datalib::CmdNew, open && session::HasAccess(kStageRows, session::RightInsert));
    m_rows->setCommandEnabled(datalib::CmdEdit, open && session::HasAccess(kStageRows, session::RightUpdate));
    m_rows->setCommandEnabled(datalib::CmdDelete, open && session::HasAccess(kStageRows, session::RightDelete));
}

void MojavezStageScreen::limitUnitsToPreparer(bool limited)
{
    preparation::limitUnitsToPreparerRoles(m_header->Fields()(QStringLiteral("DepID")), limited);
}

void MojavezStageScreen::openHeaderChain(bool open)
{
    preparation::openHeaderChain({dbcFVemak, dbcTVemak, DbcTarakonesh, dbcNoeVemak, dbcDepID, dbcDarkhast}, open);
}

// Takes the next number from the seed, warehouse, type and transaction. It returns false, leaving
// the header untouched, on a database error or an empty number. On success it writes MojavezNo,
// shows it, lifts the unit limit and sets state 0.
bool MojavezStageScreen::numberNewRecord(const QString &seed, const QVariant &vemak, const QVariant &type, const QVariant &transaction,
                                         const QString &noNumber)
{
    QString number;
    try {
        number = preparation::nextNumber(seed, vemak, type, transaction);
    } catch (const DbError &e) {
        showFailure(e.message());
        return false;
    }
    // A record without a number could never be told apart.
    if (number.isEmpty()) {
        core::TemplateMsgBox(noNumber, kStageCheck, kErrorTitle);
        return false;
    }
    m_header->Fields()(QStringLiteral("MojavezNo")).setValue(number);
    txtDarkhastNO->setText(number);
    limitUnitsToPreparer(false);
    // The state is written only after the number, so a record that fails numbering keeps its
    // state.
    m_header->Fields()(QStringLiteral("Vaziat")).setValue(0);
    return true;
}

// A critical, right-aligned, right-to-left box titled with the window's title.
void MojavezStageScreen::showFailure(const QString &message)
{
    os::messageBox(message, os::MbCritical | os::MbRightAlign | os::MbRtlReading, windowTitle());
}

// Makes an empty label and inserts it at index 1 in the rows bar.
QLabel *MojavezStageScreen::addRowsLabel(const char *name)
{
    auto *label = stageLabel(this, name, QString());
    m_rowsBar->insertWidget(1, label);
    return label;
}

// The date box must exist before InitMojavezView, because declareHeader builds the list condition
// from it. The header view must exist before the rows view, which attaches to it. Subclasses'
// afterViewsBuilt runs once both views and their lists are ready.
void MojavezStageScreen::Form_Load()
{
    core::SessionState &s = core::session();
    core::CenterForm(this);
    m_fromDate = s.gTemplate->NewDateCtrl();
    m_fromDate->setTextBox(txtFilter);
    // The stored six-digit form: the calendar's short form has eight digits from 1400 on.
    const QString today = stageToday();
    // With an alert on a supervised screen, the list starts at the first of the year: today's
    // first two digits followed by 0101, so a stored 030517 gives 030101. Otherwise it starts
    // fromDays before today.
    const bool alert = !AlertWhere.isEmpty() && m_settings.supervision != 0;
    m_fromDate->setValue(alert ? today.left(2) + QStringLiteral("0101")
                               : core::ShamsiDateOf(os::clock().now().date().addDays(-m_settings.fromDays), 0));
    InitMojavezView();
    InitMojavezHaView();
    // The screen opens on the list tab.
    sstParent->setCurrentIndex(1);
    loadViewLists();
    afterViewsBuilt();
    setTahomaFonts();
    tuneFrames();
}

void MojavezStageScreen::setListCondition(bool withAlert, bool onlyWaiting, bool fromCheckBox)
{
    // Reads the date box, so it can throw DateError; every caller catches it.
    setListCondition(withAlert, onlyWaiting, fromCheckBox, m_fromDate->Value());
}

// A date that cannot be read widens the list to an empty from-date instead of failing.
void MojavezStageScreen::listFromShownDate()
{
    try {
        setListCondition(false, false, false, m_fromDate ? m_fromDate->Value() : QString());
    } catch (const shamsi::DateError &) {
        setListCondition(false, false, false, QString());
    }
}

// Builds the header filter so the parameters follow the order of the '?' marks. The supervision
// rule's user comes first, then the date parameters, then the unit-access user (only when
// supervision is 0, which leaves out the first), and then the alert key. For example, supervision
// 0 with no alert gives " 1=1  AND (dates) AND tmojavez.DepID in (...)" with the date parameters
// and then the user.
void MojavezStageScreen::setListCondition(bool withAlert, bool onlyWaiting, bool fromCheckBox, const QString &from)
{
    const core::SessionState &s = core::session();
    shamsi::StoredCondition dates = datalib::dateRangeCondition(QStringLiteral("tMojavez.Date"), from, stageToday());
    QString where;
    QVariantList params;
    if (m_settings.supervision == 0) {
        where = QStringLiteral(" 1=1 ");
    } else {
        where = core::permitSupervisionRule(m_settings.supervision, m_settings.listedAbove);
        params << s.gUserID;
    }
    // The check box's condition is plain text and adds no parameters.
    if (fromCheckBox)
        where += m_settings.checkCondition;
    // Only waiting records are the ones in the state named by checkState.
    if (onlyWaiting)
        where += QStringLiteral(" And tMojavez.Vaziat = %1").arg(m_settings.checkState);
    where += QStringLiteral(" AND (") + dates.sql + u')';
    params += dates.params;
    if (m_settings.supervision == 0) {
        where += QStringLiteral(" AND tmojavez.DepID in ( SELECT DepID From tDastresiDarkhast Where UserID = ?)");
        params << s.gUserID;
    }
    // An alert is applied only when alertKey reads a key from it; any other alert text is ignored.
    if (withAlert) {
        if (const std::optional<Decimal> key = alertKey(AlertWhere)) {
            where += QStringLiteral(" And tMojavez.MojavezSn = ?");
            params << dbvalue::fromDecimal(*key);
        }
    }
    where += m_settings.kindCondition;
    m_header->setSQLWhere(where, params);
}

// Registers the user lookups, builds the header view from the details and list boxes, and installs
// the save guard. It then connects the view's events to this screen's handlers.
void MojavezStageScreen::InitMojavezView()
{
    // The links the server declares no key for: the users of the three stages.
    for (const char *user : {"TanzimKonandehID", "TaeedKonandehID", "TasvibKonandehID"})
        datalib::registerLookup(kStageHeader, QString::fromLatin1(user), QStringLiteral("Users"), QStringLiteral("UserId"));
    dataview::CXDataView &dv = newView();
    m_header = &dv;
    dv.Init(PicGM, picDM, picCM, PicNM, m_settings.headerOptions);
    dv.setTableName(kStageHeader);
    dv.setEditInGrid(false);
    // A negative headerRights takes the session's right on tMojavez.
    dv.setAccessRight(m_settings.headerRights < 0 ? session::GetAccessRight(kStageHeader) : m_settings.headerRights);
    declareHeader(dv);
    guardHeader(dv);
    // Direct connections make the handlers run inside the view's own call, so the cancel flag set
    // in headerCommand reaches the view before it goes on.
    connect(&dv, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool fetched) { headerShown(fetched); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { headerCommand(command, cancel); },
            Qt::DirectConnection);
    // After any header command, the three chain combos are repainted and the manifest re-reads the
    // screen's controls.
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this,
            [this](int) {
                for (QWidget *w : std::initializer_list<QWidget *>{dbcFVemak, DbcTarakonesh, dbcNoeVemak})
                    w->update();
                dataview::clsManiFest().ChangeCtlContainer_DataView(this);
            },
            Qt::DirectConnection);
}

// Declares the header's lookups, joins and fields. The list filter is set first; a date the filter
// cannot read sets "1 = 0", so the list opens empty rather than failing.
void MojavezStageScreen::declareHeader(dataview::CXDataView &dv)
{
    core::SessionState &s = core::session();
    datalib::registerLookup(kStageHeader, QStringLiteral("DarkhastID"), QStringLiteral("v_darkhast"), QStringLiteral("DarkhastSn"));
    datalib::registerLookup(kStageHeader, QStringLiteral("VemakID_Interface"), QStringLiteral("Vw_Branch"), QStringLiteral("VemakSN"));
    try {
        setListCondition(true, false);
    } catch (const shamsi::DateError &) {
        m_header->setSQLWhere(QStringLiteral("1 = 0"));
    }
    // The unit join uses the view and join kind from the settings, so the request screen reads
    // units from V_Departeman.
    dv.AddJoin(kStageHeader, m_settings.depJoin, m_settings.depView, QStringLiteral("DepID"), QStringLiteral("DepID"));
    dv.AddJoin(kStageHeader, 1, QStringLiteral("v_darkhast"), QStringLiteral("DarkhastID"), QStringLiteral("DarkhastSn"));
    const bool preparation = m_settings.preparationViews;
    if (preparation)
        dv.AddJoin(kStageHeader, 1, QStringLiteral("Vw_OR"), QStringLiteral("SefareshID"), QStringLiteral("OrdocID"));
    if (m_settings.request)
        dv.AddJoin(kStageHeader, 1, QStringLiteral("Vw_Branch"), QStringLiteral("VemakID_Interface"), QStringLiteral("VemakSN"));

    datalib::DataViewFields &f = dv.Fields();
    // The key column the lists and the print are read by, as the library names a key.
    f.Add(QStringLiteral("MojavezSN"), QString(), s.gSNOption);
    f.Add(QStringLiteral("MojavezNo"), txtDarkhastNO);
    // The unit column is read through the joined view, so the combo shows a unit name.
    datalib::DvField &dep = f.Add(QStringLiteral("DepID->%1.DepName").arg(m_settings.depView), dbcDepID);
    dep.setCaption(m_settings.depCaption);
    // On preparer screens the unit list holds only units where the user is an active requester.
    if (m_settings.preparerDepartments)
        dep.setComboWhereCondition(
            QStringLiteral("DepID in ( SELECT DepID From tDastresiDarkhast Where UserID = ? AND DarkhastKonandeh = 1 AND Disabled = 0 )"),
            {s.gUserID});
    f.Add(QStringLiteral("fVemakID"), dbcFVemak);
    f.Add(QStringLiteral("NoeVemakID"), dbcNoeVemak);
    f.Add(QStringLiteral("TarakoneshID"), DbcTarakonesh);
    // A new header takes today's date in the stored form.
    f.Add(QStringLiteral("Date"), txtDate, 2).setDefaultValue(stageToday());
    datalib::DvField &receiving = f.Add(QStringLiteral("tVemakID"), dbcTVemak);
    // Receiving warehouses are active ones with an Identifier, in code order.
    receiving.setComboWhereCondition(QStringLiteral("Identifier Is not Null AND IsActive  = 1"));
    receiving.setComboOrderBy(QStringLiteral("VemakCode"));
    f.Add(QStringLiteral("TarafeSanadID"), dbcTarafeSanad);
    f.Add(QStringLiteral("DarkhastID->DarkhastDsc"), dbcDarkhast).setCaption(QStringLiteral("شماره درخواست"));
    if (preparation) {
        f.Add(QStringLiteral("SefareshID->OrDocCode"), DcbOr).setCaption(QStringLiteral("مجوز OR"));
        f.Add(QStringLiteral("Fdate"), TxtFdate, 2).setCaption(QStringLiteral("از تاريخ"));
        f.Add(QStringLiteral("Tdate"), TxtTdate, 2).setCaption(QStringLiteral("تا تاريخ"));
    }
    // On a request the intermediate column is read through Vw_Branch as the destination; elsewhere
    // the raw key is shown.
    if (m_settings.request)
        f.Add(QStringLiteral("VemakID_Interface -> Vw_Branch.Dsc as Branch"), Dcb_Vemak_Interface).setCaption(QStringLiteral("وماک مقصد"));
    else
        f.Add(QStringLiteral("VemakID_Interface"), Dcb_Vemak_Interface).setCaption(QStringLiteral("وماک واسط"));
    const int people = m_settings.peopleHidden ? 1 : 0;
    datalib::DvField &preparer = f.Add(QStringLiteral("TanzimKonandehID"), dbcDarkhastKonandeh, people);
    preparer.setCaption(QStringLiteral("تنظيم كننده"));
    // A new header takes the current user as preparer.
    preparer.setDefaultValue(s.gUserID);
    f.Add(QStringLiteral("TaeedKonandehID"), dbcTaeedKonandeh, preparation || m_settings.peopleHidden ? 1 : 0)
        .setCaption(QStringLiteral(" تاييد كننده"));
    f.Add(QStringLiteral("TasvibKonandehID"), dbcTasvibKonandeh, 1).setCaption(QStringLiteral(" تصويب كننده"));
    f.Add(QStringLiteral("DalilEbtal"), txtDalilEbtal, 1);
    f.Add(QStringLiteral("Tozih"), txtTozih, 1);
    // Preparation screens leave the state without a default, because numberNewRecord sets it to 0
    // when the number is given. Other screens default it to 1.
    if (preparation) {
        f.Add(QStringLiteral("Vaziat"), fraVaziat).setOptionBase(0);
        f.Add(QStringLiteral("OR_MOjavez"), Chk_OR).setCaption(QStringLiteral("مجوز OR"));
        // A new permit's key placeholder from the site, as the rows have theirs.
        f(QStringLiteral("MojavezSN")).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
        // Preparation screens list only project counterparties.
        f(QStringLiteral("TarafeSanadID")).setComboWhereCondition(QStringLiteral("IsProjeh = 1"));
    } else {
        datalib::DvField &state = f.Add(QStringLiteral("Vaziat"), fraVaziat);
        state.setOptionBase(0);
        state.setDefaultValue(1);
        f.Add(QStringLiteral("Fdate"), TxtFdate, 2).setCaption(QStringLiteral("از تاريخ"));
        f.Add(QStringLiteral("Tdate"), TxtTdate, 2).setCaption(QStringLiteral("تا تاريخ"));
    }

}

// Builds the rows view, ties it to the header and reads the grid's editors. The hidden holder
// gives the view a place for its editors. The rows view is parented to m_header.
void MojavezStageScreen::InitMojavezHaView()
{
    dataview::CXDataView &dv = newView();
    m_rows = &dv;
    // The rows are typed in the grid; the holder keeps the editors the view makes, never shown.
    QWidget *holder = box("picDD");
    holder->hide();
    dv.Init(PicGD, holder, PicCD, PicND, m_settings.rowsOptions);
    dv.setTableName(kStageRows);
    dv.setEditInGrid(true);
    dv.setAccessRight(session::GetAccessRight(kStageRows));
    declareRows(dv);
    guardRowsByHeader(dv);
    dv.setParent(m_header);
    connect(&dv, &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { rowsCommand(command, cancel); },
            Qt::DirectConnection);
    connect(&dv.DataView(), &datalib::DataView::cellEditorOpened, this,
            [this](datalib::DvField *field, QWidget *editor) { rowsCellEditorOpened(field, editor); }, Qt::DirectConnection);
    // Refreshing the header lays out the rows grid, and that creates the editors read below;
    // reading them before this would find none.
    m_header->Refresh(false, false);
    // The view makes the grid's editors as it first lays its grid out.
    if (m_goodsField)
        dbcKalaID = qobject_cast<DataCombo *>(m_goodsField->Component());
    if (m_groupField)
        dbcGKalaID = qobject_cast<DataCombo *>(m_groupField->Component());
}

void MojavezStageScreen::setGoodsColumns(datalib::DvField *goods, datalib::DvField *group)
{
    m_goodsField = goods;
    m_groupField = group;
}

// Loads the rows' lists, then refreshes the counterparty combo's list.
void MojavezStageScreen::loadViewLists()
{
    loadLists(*m_rows);
    m_header->Fields()(QStringLiteral("TarafeSanadID")).RefreshCombo(3, 3);
}

// Request screens branch off into requestRows before any permit column is added, so the goods and
// group fields are set only for permits.
void MojavezStageScreen::declareRows(dataview::CXDataView &dv)
{
    core::SessionState &s = core::session();
    datalib::registerLookup(kStageRows, QStringLiteral("DarkhastHaID"), QStringLiteral("tDarkhastHa"), QStringLiteral("DarkhastHaSN"));
    connect(dv.FlexGrid(), &datalib::FlexGrid::DblClick, this, [this] { mFlx_DblClick(); });
    datalib::DataViewFields &f = dv.Fields();
    if (m_settings.request) {
        requestRows(dv);
        return;
    }
    // The unit is read through the goods.
    dv.AddJoin(kStageRows, 1, QStringLiteral("aKala"), QStringLiteral("KalaID"), QStringLiteral("KalaSN"));

    // Each new row's key defaults to the session's identifier.
    f.Add(QStringLiteral("MojavezHaSN"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("MojavezID"), QString(), s.gSNOption);
    const bool preparation = m_settings.preparationViews;
    // Screens without preparation views show the request row each permit row came from, locked.
    if (!preparation)
        f.Add(QStringLiteral("DarkhastHaID"), QStringLiteral("DataCombo <Disabled>")).setCaption(QStringLiteral("رديف درخواست"));
    // The group and goods can be picked only on preparation screens; elsewhere they are shown
    // locked.
    datalib::DvField &group =
        f.Add(QStringLiteral("GorooheKalaID"), preparation ? QStringLiteral("DataCombo") : QStringLiteral("DataCombo <Disabled>"));
    group.setCaption(QStringLiteral("گروه كالا"));
    if (preparation)
        f.Add(QStringLiteral("akala.kalacode"), QStringLiteral("TextBox <Disabled>"));
    else if (m_settings.approvedCountTyped)
        f.Add(QStringLiteral("akala.KalaCode"), QStringLiteral("TextBox<Disabled>"));
    datalib::DvField &goods = f.Add(QStringLiteral("KalaID"), preparation ? QStringLiteral("DataCombo") : QStringLiteral("DataCombo <Disabled>"));
    goods.setCaption(QStringLiteral("كالاي كد شده"));
    datalib::DvField &price =
        f.Add(QStringLiteral("{dbo.f_priceKala(tmojavezha.mojavezid,tmojavezha.kalaid) } as price1"), QStringLiteral("Textbox <Disabled>"));
    price.setCaption(QStringLiteral("قيمت كالا"));
    price.setFormat(QStringLiteral("#,###"));
    f.Add(QStringLiteral("aKala.VahedeSanjeshID->Dsc"), QStringLiteral("DataCombo <Disabled>")).setCaption(QStringLiteral("واحد سنجش"));
    // An approving screen locks the asked count and opens the approved count; every other screen
    // does the reverse.
    const bool approving = m_settings.approvedCountTyped;
    f.Add(QStringLiteral("Tedad"), approving ? QStringLiteral("TextBox<Disabled>") : QStringLiteral("TextBox"));
    f.Add(QStringLiteral("TedadTasvib"), approving ? QStringLiteral("TextBox") : QStringLiteral("TextBox <Disabled>"));
    // The row's Res1f flag shows as closed or open; closeCurrentRow is what sets it.
    f.Add(QStringLiteral("{Case tMojavezHa.Res1f When 1 Then 'بسته' ELSE 'باز' End } as VaziatBaz"), QStringLiteral("TextBox <Disabled>"))
        .setCaption(QStringLiteral("وضعيت رديف"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox "));
    // Only approving screens print the rows with their header.
    dv.setPrintWithParent(approving);
    setGoodsColumns(&goods, &group);
}

// A request's rows name the goods only, with the price the request print shows kept hidden
// for the confirmation's price question.
void MojavezStageScreen::requestRows(dataview::CXDataView &dv)
{
    core::SessionState &s = core::session();
    dv.AddJoin(kStageRows, 1, QStringLiteral("V_Merchandise_Filter"), QStringLiteral("kalaid"), QStringLiteral("kalasn"));
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("MojavezHaSN"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("MojavezID"), QString(), s.gSNOption);
    f.Add(QStringLiteral("kalaid -> V_Merchandise_Filter.kalaname"), QStringLiteral("DataCombo <Disabled>"))
        .setCaption(QStringLiteral("كالا"));
    const bool approving = m_settings.approvedCountTyped;
    f.Add(QStringLiteral("Tedad"), approving ? QStringLiteral("TextBox<Disabled>") : QStringLiteral("TextBox"));
    f.Add(QStringLiteral("TedadTasvib"), approving ? QStringLiteral("TextBox") : QStringLiteral("TextBox <Disabled>"));
    f.Add(QStringLiteral("{Case tMojavezHa.Res1f When 1 Then 'بسته' ELSE 'باز' End } as VaziatBaz"), QStringLiteral("TextBox <Disabled>"))
        .setCaption(QStringLiteral("وضعيت رديف"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox "));
    if (!approving)
        f.Add(QStringLiteral("{dbo.f_priceKala(tmojavezha.mojavezid,tmojavezha.kalaid) } as price1"), QString(), 1);
    dv.setPrintWithParent(approving);
}

// Whatever views a stage screen declares, the frame guards them: a record is written only in
// the state this screen showed, never once approved or void, and by the preparer only while it
// is prepared (state 0). The stored state is read inside the write itself, so a record another
// clerk sent, confirmed, approved, voided or returned meanwhile is refused and nothing changes.
void MojavezStageScreen::requireStateShown(const QVariant &stored) const
{
    // A blank state counts as 0 on both sides. For example, shown 1 and stored 2 is refused. On a
    // supervision-0 screen, stored 1 is refused even when 1 was shown, since only state 0 is open
    // there.
    const qint64 state = isBlank(stored) ? 0 : codeOf(stored);
    const qint64 shown = isBlank(m_stateRead) ? 0 : codeOf(m_stateRead);
    if (state != shown || state == 4 || state == 6 || (m_settings.supervision == 0 && state != 0))
        throw datalib::StateRefusedError(kMovedOn.arg(recordWord()));
}

// Preparation screens leave only state 0 open; every other screen leaves all states but 4 and 6
// open.
void MojavezStageScreen::guardHeader(dataview::CXDataView &header)
{
    // The guard also refuses Edit and Delete at once on a record shown in a closed state.
    const datalib::StateSet open = m_settings.supervision == 0 ? datalib::StateSet::only({0}) : datalib::StateSet::allBut({4, 6});
    header.setStateGuard(datalib::RowStateGuard::editAndDeleteIn(QStringLiteral("Vaziat"), open, kMovedOn.arg(recordWord())));
    // An insert has no stored state to compare, so only edits and deletes are checked.
    header.setStoreCheck([this](const datalib::StoreHookCall &call) {
        if (call.kind != datalib::StoreKind::Insert)
            requireStateShown(call.beforeValue(QStringLiteral("Vaziat")));
    });
}

// The rows' state is their record's: checked inside the row's own write, insert, edit or
// delete alike.
void MojavezStageScreen::guardRowsByHeader(dataview::CXDataView &rows)
{
    // Finds the record the row belongs to: first the row's stored MojavezID, then the value being
    // written (for a new row), and last the shown header's key. It then reads the record's state
    // under an update lock inside the same write. A record that is gone is refused like one that
    // moved on.
    rows.setStoreHook([this](const datalib::StoreHookCall &call) {
        QVariant record = call.beforeValue(QStringLiteral("MojavezID"));
        if (isBlank(record))
            record = call.writtenValue(QStringLiteral("MojavezID"));
        if (isBlank(record))
            record = headerValue("MojavezSN");
        const datalib::Recordset stored = core::session().gConnection->readForUpdate(
            QStringLiteral("tMojavez"), QStringLiteral("Vaziat"), QStringLiteral("MojavezSN = ?"), {record});
        if (stored.eof())
            throw datalib::StateRefusedError(kMovedOn.arg(recordWord()));
        requireStateShown(stored.value(0));
    });
}

// Gives the word every stage question and refusal uses.
QString MojavezStageScreen::recordWord() const
{
    return m_settings.request ? QStringLiteral("درخواست") : QStringLiteral("مجوز");
}

// ---- the list filter ------------------------------------------------------------------------

void MojavezStageScreen::cmdFilter_Click()
{
    // A date the box does not hold as a day changes nothing.
    if (!m_header || !m_fromDate || !m_fromDate->IsValid())
        return;
    // A date error leaves the list and its condition as they were and skips the refresh.
    try {
        setListCondition(false, false);
    } catch (const shamsi::DateError &) {
        return;
    }
    m_header->Refresh(false, false);
}

// Always adds the check box's condition. The waiting-state filter is added only while the box is
// checked.
void MojavezStageScreen::checkBox_Click()
{
    if (!m_header || !m_fromDate || !m_fromDate->IsValid())
        return;
    try {
        setListCondition(false, chkOnly && chkOnly->isChecked(), true);
    } catch (const shamsi::DateError &) {
        return;
    }
    m_header->Refresh(false, false);
}

// ---- the record shown -----------------------------------------------------------------------

QVariant MojavezStageScreen::headerValue(const char *field) const
{
    // Gives a null value once unloadMore has cleared the header, so late handlers read blanks.
    return m_header ? (*m_header)(QString::fromLatin1(field)) : QVariant();
}

// A blank state counts as 0, the preparation state.
qint64 MojavezStageScreen::shownState() const
{
    const QVariant v = headerValue("Vaziat");
    return isBlank(v) ? 0 : codeOf(v);
}

// Runs each time the header shows a row. It records the state later writes are held to, resets the
// stage buttons from the user's rights, lays out the transaction controls and updates the rows'
// commands.
void MojavezStageScreen::headerShown(bool fetched)
{
    // The state a later write is held to: what this screen showed, not what an edit holds.
    if (m_header->State() == 0)
        m_stateRead = fetched ? headerValue("Vaziat") : QVariant();
    // All stage buttons start disabled; only stageShown turns any back on.
    for (QPushButton *b : m_stageButtons)
        b->setEnabled(false);
    bool prepare = false, confirm = false, approve = false, fourth = false;
    const QVariant vemak = headerValue("FVemakID");
    if (fetched && !isBlank(vemak)) {
        try {
            qint32 user = core::session().gUserID;
            // The procedure returns the user's prepare, confirm and approve rights for this
            // warehouse, type and transaction. On a database error all three are treated as
            // denied.
            core::session().gConnection->CallSP(
                QStringLiteral("_sp_GetDastresiDarkhast2"),
                {datalib::SpArg::inOut(user), datalib::SpArg::in(vemak, DbType::Decimal),
                 datalib::SpArg::in(headerValue("NoeVemakID"), DbType::Decimal),
                 datalib::SpArg::in(headerValue("TarakoneshID"), DbType::Int32), datalib::SpArg::out(prepare),
                 datalib::SpArg::out(confirm), datalib::SpArg::out(approve), datalib::SpArg::out(fourth)});
        } catch (const DbError &) {
            prepare = confirm = approve = false;
        }
        stageShown(prepare, confirm, approve, shownState());
    }
    // The layout is set only for a fetched row.
    if (fetched)
        SetMojavezLayout(headerValue("TarakoneshID"), vemak, headerValue("NoeVemakID"), m_settings.preparationViews);
    rowsCommandsShown(fetched);
}

// The three-value form always resets the counterparty list.
void MojavezStageScreen::SetMojavezLayout(const QVariant &tarakonesh, const QVariant &vemak, const QVariant &noeVemak)
{
    SetMojavezLayout(tarakonesh, vemak, noeVemak, false);
}

// Picks the controls a transaction shows and hides the rest. For example, 116 shows the
// counterparty, plus the OR combo when the type is the OR type; 105 shows only the receiving
// warehouse; any unlisted code shows only the counterparty.
void MojavezStageScreen::showTransactionControls(qint32 tarakonesh, bool orDocument)
{
    QList<QWidget *> shown;
    switch (tarakonesh) {
    case 1:
    case 3:
    case 5:
    case 10:
        shown = {TxtFdate, TxtTdate, lblfdate, lbltdate, dbcTarafeSanad, lblTarafeSanad};
        break;
    case 105:
        shown = {dbcTVemak, LblTVemak};
        break;
    case 116:
        shown = {dbcTarafeSanad, lblTarafeSanad};
        if (orDocument)
            shown << DcbOr << LblOr;
        break;
    case 117:
        shown = {Dbc_CustomerCity, Dbc_CustomerCode, Dbc_CustomerName, LblCustomerName, lblCustomerCode, LblCustomerCity,
                 dbcTarafeSanad, lblTarafeSanad};
        break;
    default:
        shown = {dbcTarafeSanad, lblTarafeSanad};
        break;
    }
    // Each control is set once: hiding one the focus is entering would send the focus on.
    for (QWidget *w : std::initializer_list<QWidget *>{dbcTVemak, dbcTarafeSanad, DcbOr, LblTVemak, lblTarafeSanad, Dbc_CustomerCity,
                                                       Dbc_CustomerCode, Dbc_CustomerName, LblCustomerName, lblCustomerCode,
                                                       LblCustomerCity, LblOr, lblfdate, lbltdate, TxtFdate, TxtTdate})
        w->setVisible(shown.contains(w));
}

// Lays out the header for one transaction and decides whether the request combo shows.
// HaveDarkhast is reset first, so a failed call leaves it at 0 and the combo hidden.
void MojavezStageScreen::SetMojavezLayout(const QVariant &tarakoneshValue, const QVariant &vemak, const QVariant &noeVemak,
                                          bool keepCounterparties)
{
    HaveDarkhast = 0;
    const qint32 tarakonesh = codeOf(tarakoneshValue);
    const std::optional<Decimal> vemakKey = keyOf(vemak);
    const std::optional<Decimal> typeKey = keyOf(noeVemak);
    showTransactionControls(tarakonesh, typeKey && *typeKey == kOrType);
    const int state = m_header ? m_header->State() : 0;
    // The counterparty list is narrowed only while the header is being added or edited, the combo
    // is visible, and the caller does not ask to keep it.
    if (!keepCounterparties && !dbcTarafeSanad->isHidden() && (state == 1 || state == 2)) {
        // Project counterparties of the warehouse and type; export ones for an export.
        datalib::DvField &counterparty = m_header->Fields()(QStringLiteral("TarafeSanadID"));
        // Lists the project counterparties linked to this warehouse and type; transaction 117 also
        // requires export ones.
        counterparty.setComboWhereCondition(
            QStringLiteral("TarafesanadSn in(Select TarafesanadSn from atarafesanad where IsProjeh = 1") +
                (tarakonesh == 117 ? QStringLiteral(" And IsForExport = 1") : QString()) +
                QStringLiteral(") And TarafesanadSn In (Select TarafesanadID from aTarafeVemak Where VemakID = ? And NoeVemakID = ? ) "),
            {stageBound(vemakKey), stageBound(typeKey)});
        counterparty.RefreshCombo();
    }
    qint32 answer = 0;
    try {
        // The procedure answers whether this warehouse, type and transaction take a request, and
        // any non-zero answer shows the request combo.
        core::session().gConnection->CallSP(QStringLiteral("dbo._sp_HaveDarkhast"),
                                            {datalib::SpArg::in(stageBound(vemakKey), DbType::Decimal),
                                             datalib::SpArg::in(stageBound(typeKey), DbType::Decimal),
                                             datalib::SpArg::in(tarakonesh, DbType::Int16), datalib::SpArg::out(answer)});
        HaveDarkhast = answer;
    } catch (const DbError &) {
        HaveDarkhast = 0;
    }
    dbcDarkhast->setVisible(HaveDarkhast != 0);
    Lbldarkhast->setVisible(HaveDarkhast != 0);
    picDM->update();
}

// Reads the current header back from the server, recomputes its buttons and layout, and refreshes
// its rows, so the screen shows whatever was stored after a stage call.
void MojavezStageScreen::afterChange()
{
    m_header->FetchCurRecord();
    headerShown(true);
    m_rows->Refresh(false, false);
}

// ---- the rows -------------------------------------------------------------------------------

void MojavezStageScreen::rowsCommand(int command, bool &)
{
    // On a row save in state 2, with copyCountOnSave on, the asked count is copied into the
    // approved count.
    if (command == datalib::CmdSave && m_settings.copyCountOnSave && m_rows->State() == 2) {
        m_rows->Fields()(QStringLiteral("TedadTasvib")).setValue((*m_rows)(QStringLiteral("Tedad")));
    } else if (command == datalib::CmdPrint) {
        // Printing is taken over here, and the view's own print is skipped.
        m_rows->IgnoreDefaultAction();
        if (m_settings.request)
            SetMojavezDarkhast(headerValue("MojavezSN"), qint16(shownState()));
        else
            PrintMojavez(headerValue("MojavezSN"), qint16(shownState()));
    }
}

// Opens a stock view for the double-clicked row's goods; an empty grid or a row without goods does
// nothing.
void MojavezStageScreen::mFlx_DblClick()
{
    if (!m_rows || m_rows->DataRows() == 0)
        return;
    const QVariant goods = (*m_rows)(QStringLiteral("KalaID"));
    if (isBlank(goods))
        return;
    const QVariant receiving = headerValue("TVemakID");
    const std::optional<Decimal> receivingKey = keyOf(receiving);
    // A non-zero receiving warehouse opens the transfer view for both warehouses; otherwise the
    // view for the source warehouse alone opens.
    if (receivingKey && !receivingKey->isZero())
        ShowKalaMojoodiTransfer(headerValue("FVemakID"), receiving, headerValue("NoeVemakID"), headerValue("Date"), goods);
    else
        ShowKalaMojoodi(headerValue("FVemakID"), headerValue("NoeVemakID"), headerValue("Date"), goods);
}

// Gives the grid's new editor the list already bound to the matching hidden combo. The goods
// editor is kept, so bindGoods and showGoodsList can refill it.
void MojavezStageScreen::rowsCellEditorOpened(datalib::DvField *field, QWidget *editor)
{
    auto *combo = qobject_cast<DataCombo *>(editor);
    if (combo && field == m_groupField && dbcGKalaID && datalib::componentBinding(dbcGKalaID))
        combo->setList(dbcGKalaID->list());
    if (!combo || field != m_goodsField)
        return;
    m_goodsEditor = combo;
    if (dbcKalaID && datalib::componentBinding(dbcKalaID))
        combo->setList(dbcKalaID->list());
    connect(combo, &DataCombo::GotFocus, this, [this] { dbcKalaID_GotFocus(); });
}

// Clears the row's goods, then binds the active goods of the row's group that the header's
// warehouse carries, in code order. A missing group or warehouse binds 0, which gives an empty
// list. A database error is shown, and the editor still receives whatever list the combo holds.
void MojavezStageScreen::bindGoods(const QString &head)
{
    const std::optional<Decimal> groupKey = keyOf((*m_rows)(QStringLiteral("GorooheKalaID")));
    const std::optional<Decimal> vemak = keyOf(headerValue("FVemakID"));
    m_rows->Fields()(QStringLiteral("KalaID")).setValue(QVariant());
    try {
        datalib::BindComponent(*core::session().gConnection, dbcKalaID,
                               head + QStringLiteral(" Where ISActive = 1 AND GorooheKalaID = ? AND KalaSn IN ( SELECT aKalaVemak.KalaID "
                                                     " FROM aKalaVemak With(Nolock) Where aKalaVemak.VemakID = ? ) ORDER by KalaCode "),
                               {groupKey ? dbvalue::fromDecimal(*groupKey) : QVariant(0),
                                vemak ? dbvalue::fromDecimal(*vemak) : QVariant(0)},
                               QStringLiteral("KalaSN"), QStringLiteral("Dsc"), QStringLiteral("KalaCode"), 3, 3);
    } catch (const DbError &e) {
        showFailure(e.message());
    }
    if (m_goodsEditor)
        m_goodsEditor->setList(dbcKalaID->list());
}

void MojavezStageScreen::showGoodsList()
{
    if (m_goodsEditor && dbcKalaID)
        m_goodsEditor->setList(dbcKalaID->list());
}

// Rebinds the goods list only when goodsEntered is false and the rows are in state 1 or 2.
void MojavezStageScreen::dbcKalaID_GotFocus()
{
    if (goodsEntered())
        return;
    const int state = m_rows ? m_rows->State() : 0;
    if ((state == 1 || state == 2) && dbcKalaID)
        bindGoods(QStringLiteral("Select KalaSN , Dsc , KalaCode from aKala With (Nolock)"));
}

// ---- the header combos ----------------------------------------------------------------------

void MojavezStageScreen::clearLink(DataCombo *combo, const char *field)
{
    if (combo)
        combo->setBoundText(QVariant());
    if (field && m_header && m_header->State() != 0)
        m_header->Fields()(QString::fromLatin1(field)).setValue(QVariant());
}

// A failed bind is shown to the user rather than thrown.
void MojavezStageScreen::bindList(DataCombo *combo, const QString &sql, const QVariantList &params, const QString &bound,
                                  const QString &list)
{
    try {
        datalib::BindComponent(*core::session().gConnection, combo, sql, params, bound, list, QString(), 3, 3);
    } catch (const DbError &e) {
        showFailure(e.message());
    }
}

// Entering the unit clears the warehouse. On preparer screens it also clears the request combo,
// but on a request screen only the combo, not the DarkhastID field.
void MojavezStageScreen::dbcDepID_GotFocus()
{
    clearLink(dbcFVemak, "FVemakID");
    // The request preparation leaves the header's internal request to the warehouse's link.
    if (m_settings.preparerLists)
        clearLink(dbcDarkhast, m_settings.request ? nullptr : "DarkhastID");
}

// Entering the warehouse clears the type and transaction below it. It then lists the warehouses of
// the chosen unit that the user has access rows for (active requester rows on preparer screens).
// Without a unit the list is bound empty.
void MojavezStageScreen::dbcFVemak_GotFocus()
{
    clearLink(DbcTarakonesh, "TarakoneshID");
    clearLink(dbcNoeVemak, "NoeVemakID");
    if (m_settings.preparerLists)
        clearLink(dbcDarkhast, "DarkhastID");
    const std::optional<Decimal> dep = keyOf(dbcDepID->BoundText());
    const QString roles = m_settings.preparerLists
                              ? QStringLiteral(" Where VemakSn in (Select Distinct VemakID from tDastresiDarkhast Where DarKhastKonandeh = 1 "
                                               "AND Disabled = 0 AND  UserId = ?")
                              : QStringLiteral(" Where VemakSn in (Select Distinct VemakID from tDastresiDarkhast Where UserId = ?");
    // A request leaves from a warehouse of the distribution chain.
    const QString from = m_settings.request ? QStringLiteral("Vw_aVemakOR") : QStringLiteral("aVemak");
    // The user parameter comes before the unit, matching the order of the '?' marks in the access
    // subquery.
    if (dep)
        bindList(dbcFVemak, QStringLiteral("Select VemakSn,Dsc from %1 ").arg(from) + roles + QStringLiteral(" AND DepID = ?)"),
                 {core::session().gUserID, dbvalue::fromDecimal(*dep)}, QStringLiteral("VemakSn"), QStringLiteral("Dsc"));
    else
        bindList(dbcFVemak, QStringLiteral("Select VemakSn,Dsc from %1 Where 1<>1").arg(from), {}, QStringLiteral("VemakSn"),
                 QStringLiteral("Dsc"));
    clearLink(dbcFVemak, "FVemakID");
}

// Lists the types the user has access rows for in the chosen warehouse. This needs a warehouse key
// that matches the combo's list, and on preparer screens a unit too; otherwise the list is bound
// empty.
void MojavezStageScreen::dbcNoeVemak_GotFocus()
{
    clearLink(DbcTarakonesh, "TarakoneshID");
    const std::optional<Decimal> vemak = keyOf(dbcFVemak->BoundText());
    const std::optional<Decimal> dep = keyOf(dbcDepID->BoundText());
    if (vemak && dbcFVemak->MatchedWithList() && (!m_settings.preparerLists || dep)) {
        QVariantList params{core::session().gUserID, dbvalue::fromDecimal(*vemak)};
        QString sql = m_settings.preparerLists
                          ? QStringLiteral("Select * from aNoevemak where NoevemakSn in (Select Distinct NoeVemakID from tDastresiDarkhast "
                                           "Where DarKhastKonandeh = 1 AND Disabled = 0 AND  UserId = ? And VemakID = ? AND DepID = ? ")
                          : QStringLiteral("Select * from aNoevemak where NoevemakSn in (Select Distinct NoeVemakID from tDastresiDarkhast "
                                           "Where UserId = ? And VemakID = ? ");
        if (m_settings.preparerLists)
            params << dbvalue::fromDecimal(*dep);
        bindList(dbcNoeVemak, sql + QStringLiteral(") Order by NoeVemakSn "), params, QStringLiteral("NoeVemakSn"), QStringLiteral("Dsc"));
    } else {
        bindList(dbcNoeVemak, QStringLiteral("Select * from aNoevemak where  1<>1"), {}, QStringLiteral("NoeVemakSn"),
                 QStringLiteral("Dsc"));
    }
    clearLink(dbcNoeVemak, "NoeVemakID");
}

// Clears the counterparty and receiving warehouse, and on preparer screens the request and
// customer code. It then lists the transactions the user's access rows allow for the chosen
// warehouse and type (and unit on preparer screens). Without those keys the statement matches
// nothing.
void MojavezStageScreen::DbcTarakonesh_GotFocus()
{
    clearLink(dbcTarafeSanad, "TarafeSanadID");
    clearLink(dbcTVemak, "TvemakID");
    if (m_settings.preparerLists) {
        clearLink(dbcDarkhast, "DarkhastID");
        clearLink(Dbc_CustomerCode, nullptr);
    }
    const std::optional<Decimal> vemak = keyOf(dbcFVemak->BoundText());
    const std::optional<Decimal> type = keyOf(dbcNoeVemak->BoundText());
    const std::optional<Decimal> dep = keyOf(dbcDepID->BoundText());
    QVariantList params;
    QString sql = QStringLiteral("Select TarakoneshID,Dsc from atarakonesh Where 1<>1");
    if (vemak && type && (!m_settings.preparerLists || dep)) {
        params = {core::session().gUserID, dbvalue::fromDecimal(*vemak), dbvalue::fromDecimal(*type)};
        sql = QStringLiteral("Select TarakoneshID,Dsc from atarakonesh  Where TarakoneshID in ( Select Distinct TarakoneshID from "
                             "tDastresiDarkhast Where ") +
              (m_settings.preparerLists ? QStringLiteral("DarKhastKonandeh = 1 AND Disabled = 0 AND ") : QString()) +
              QStringLiteral("UserId = ? And VemakID = ? And NoeVemakId = ? ");
        if (m_settings.preparerLists) {
            sql += QStringLiteral("AND DepID = ? ");
            params << dbvalue::fromDecimal(*dep);
        }
        sql += u')';
    }
    // The list is read, and the combo cleared with it, only when the links above changed or
    // something else replaced the list: a mouse press that gives the focus and opens the list
    // at once, or a return to the combo, never loses the transaction picked from it.
    if (listCurrent(DbcTarakonesh, sql, params))
        return;
    bindList(DbcTarakonesh, sql, params, QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
    // The bound list is cached so listCurrent can later tell whether anything else replaced it.
    m_typeKeys.clear();
    m_typeTexts.clear();
    for (const DataCombo::Entry &e : DbcTarakonesh->list()) {
        m_typeKeys << e.key;
        m_typeTexts << e.text;
    }
    clearLink(DbcTarakonesh, "TarakoneshID");
}

// Returns true only when the combo is bound with the same SQL, parameters that are the same keys
// one by one, and entries equal in key, text and order to the cached list. For example, returning
// to the combo with the same warehouse, type and unit gives true, and the pick is kept.
bool MojavezStageScreen::listCurrent(const DataCombo *combo, const QString &sql, const QVariantList &params) const
{
    const std::optional<datalib::ComponentBindingInfo> bound = datalib::componentBinding(combo);
    if (!bound || bound->sql != sql || bound->params.size() != params.size() || combo->list().size() != m_typeKeys.size())
        return false;
    for (qsizetype i = 0; i < params.size(); ++i)
        if (!DataCombo::sameKey(bound->params[i], params[i]))
            return false;
    for (qsizetype i = 0; i < m_typeKeys.size(); ++i)
        if (!DataCombo::sameKey(combo->list()[i].key, m_typeKeys[i]) || combo->list()[i].text != m_typeTexts[i])
            return false;
    return true;
}

void MojavezStageScreen::DbcTarakonesh_Change()
{
    // Only a picked key lays out the screen. It reads the combos, because the fields may not be
    // written yet.
    if (!keyOf(DbcTarakonesh->BoundText()))
        return;
    SetMojavezLayout(DbcTarakonesh->BoundText(), dbcFVemak->BoundText(), dbcNoeVemak->BoundText());
}

void MojavezStageScreen::DbcTarakonesh_LostFocus()
{
    // Once a transaction is set, losing focus re-lays out from the stored field values.
    if (isBlank(DbcTarakonesh->BoundText()))
        return;
    SetMojavezLayout(headerValue("TarakoneshID"), headerValue("FVemakID"), headerValue("NoeVemakID"));
}

// Every guard runs, even after one fails, so a single save shows each missing choice. The
// destination needs either a counterparty or a receiving warehouse.
bool MojavezStageScreen::saveGuards()
{
    bool ok = true;
    if (isBlank(headerValue("FVemakID"))) {
        core::TemplateMsgBox(kNoVemak, kStageCheck, kErrorTitle);
        ok = false;
    }
    if (isBlank(headerValue("NoeVemakID"))) {
        core::TemplateMsgBox(kNoNoeVemak, kStageCheck, kErrorTitle);
        ok = false;
    }
    if (isBlank(headerValue("TarakoneshID"))) {
        core::TemplateMsgBox(m_settings.typeMissing, kStageCheck, kErrorTitle);
        ok = false;
    }
    if (isBlank(dbcTarafeSanad->BoundText()) && isBlank(dbcTVemak->BoundText())) {
        core::TemplateMsgBox(kNoDestination, 0);
        ok = false;
    }
    return ok;
}

void MojavezStageScreen::headerCommand(int command, bool &cancel)
{
    // A failed guard cancels the save inside the view's own call, which the direct connection
    // allows.
    if (command == datalib::CmdSave && !saveGuards())
        cancel = true;
}

// ---- the stage actions' shared steps --------------------------------------------------------

bool MojavezStageScreen::permitHasRows()
{
    // A record without rows is refused with a box, and every stage step stops there.
    if (m_rows && m_rows->DataRows() > 0)
        return true;
    core::TemplateMsgBox(m_settings.request ? QStringLiteral("اين درخواست رديف ندارد") : kNoRows, kStageRefusal, kErrorTitle);
    return false;
}

bool MojavezStageScreen::askStage(const QString &question, const QString &title)
{
    return core::TemplateMsgBox(question, kStageQuestion, title) == os::MbResultYes;
}

// Rows may go without a price unless the MojavezKalaPrice preference exists and its text contains
// this unit's shown name (case-sensitive). In that case each row with an empty price1 cell asks
// the question, and the first No stops everything. For example, three rows with two unpriced ask
// up to twice. Without a price1 column, every row asks.
bool MojavezStageScreen::rowsWithoutPriceAllowed(const QString &question)
{
    const datalib::Recordset rs = core::session().gConnection->Execute(
        QStringLiteral("select PrefVarCharValue from Preferences where PreferenceKey='MojavezKalaPrice'"));
    if (rs.eof())
        return true;
    // The department as the header grid shows it: its name.
    const QString dep = m_header->Fields()(QStringLiteral("DepID")).Text();
    if (!dbvalue::toText(rs.value(0)).contains(dep, Qt::CaseSensitive))
        return true;
    const datalib::FlexGrid *grid = m_rows->FlexGrid();
    const int priceColumn = grid->ColIndex(QStringLiteral("price1"));
    const qint64 dataRows = m_rows->DataRows();
    for (qint64 r = 0; r < dataRows; ++r) {
        if (priceColumn >= 0 && !grid->TextMatrix(grid->FixedRows() + int(r), priceColumn).isEmpty())
            continue;
        if (core::TemplateMsgBox(question, os::MbYesNo, windowTitle()) == os::MbResultNo)
            return false;
    }
    return true;
}

// Passes the state shown as well as the new one, so the procedure can refuse a record that another
// session moved on. The reason is added only when one is given.
void MojavezStageScreen::callStateChange(qint16 newState, const QString *reason)
{
    core::SessionState &s = core::session();
    qint32 user = s.gUserID;
    QString reasonText = reason ? *reason : QString();
    QList<datalib::SpArg> args{datalib::SpArg::in(headerValue("MojavezSN"), DbType::Decimal), datalib::SpArg::inOut(user),
                               datalib::SpArg::in(stageToday(), DbType::Text), datalib::SpArg::in(newState, DbType::Int16),
                               datalib::SpArg::in(qint16(shownState()), DbType::Int16)};
    if (reason)
        args << datalib::SpArg::inOut(reasonText);
    s.gConnection->CallSP(QStringLiteral("_sp_Change_Vaziyat_Mojavez"), args);
}

// afterChange runs whether or not the call failed, so the screen always ends up showing the stored
// state.
void MojavezStageScreen::changeState(qint16 newState, const QString *reason)
{
    try {
        callStateChange(newState, reason);
    } catch (const DbError &e) {
        // Another session may have moved the permit first: say so, then show what is stored.
        core::TemplateMsgBox(e.message(), kStageRefusal, kErrorTitle);
    }
    afterChange();
}

// Checks run in order (rows, then the question, then prices) and stop at the first refusal before
// moving to state 2.
void MojavezStageScreen::confirmStage(const QString &question, const QString &title, const QString &priceQuestion)
{
    if (!permitHasRows() || !askStage(question, title) || !rowsWithoutPriceAllowed(priceQuestion))
        return;
    changeState(2, nullptr);
}

// Voids (state 6) after the rows check and the question.
void MojavezStageScreen::voidStage(const QString &question, const QString &title, const QString &prompt)
{
    if (!permitHasRows() || !askStage(question, title))
        return;
    // A cancelled box gives an empty reason, and the void still goes on.
    const QString reason = core::TemplateInputBox(prompt, title, QString());
    changeState(6, &reason);
}

// Closes the current row, but only on an approved record (state 4) and after asking. The row is
// read back even when the procedure fails, and true is returned once the question was answered
// yes.
bool MojavezStageScreen::closeCurrentRow()
{
    if (!permitHasRows())
        return false;
    const QString word = recordWord();
    if (shownState() != 4) {
        core::TemplateMsgBox(QStringLiteral("اين %1 هنوز تصويب نشده است").arg(word), kStageRefusal, kErrorTitle);
        return false;
    }
    if (!askStage(QStringLiteral("آيا اين رديف %1 بسته شود ؟").arg(word), QStringLiteral("بستن %1").arg(word)))
        return false;
    try {
        core::session().gConnection->CallSP(QStringLiteral("_sp_Close_MojavezHa"),
                                            {datalib::SpArg::in((*m_rows)(QStringLiteral("MojavezHaSN")), DbType::Decimal),
                                             datalib::SpArg::in(qint16(1), DbType::Int16)});
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kStageRefusal, kErrorTitle);
    }
    m_rows->FetchCurRecord();
    return true;
}

// Sends the shown record back to preparation with the given reason. As with changeState, the
// record is read back after both success and failure.
void MojavezStageScreen::returnToPreparation(const QString &reason)
{
    core::SessionState &s = core::session();
    qint32 user = s.gUserID;
    QString reasonText = reason;
    try {
        s.gConnection->CallSP(QStringLiteral("Sp_RetToTanzim"),
                              {datalib::SpArg::in(headerValue("MojavezSN"), DbType::Decimal), datalib::SpArg::inOut(user),
                               datalib::SpArg::in(stageToday(), DbType::Text), datalib::SpArg::inOut(reasonText)});
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kStageRefusal, kErrorTitle);
    }
    afterChange();
}

// Closes the date box and drops both views, so later handlers see no header or rows and read
// blanks.
void MojavezStageScreen::unloadMore()
{
    if (m_fromDate)
        m_fromDate->Done();
    m_rows = nullptr;
    m_header = nullptr;
}

}  // namespace vemak::permits
