/*
 * Runs the shortage and surplus correction screens: one class drives both, and the CorrectionKind
 * it is built with supplies the transaction type, rights names, help page, quantity column and
 * whether stock is checked. The constructor only lays out the widgets. Form_Load must then build
 * the header view over aSanad and the rows view over aRadifeSanad, wire their events, make the
 * rows follow the header, and refresh. Each shown header goes through correctionDisplay, which
 * decides which commands are open. Rows are checked for repeated goods and quantities before they
 * are stored. Finalising goes through a server procedure, after which the record is fetched again.
 */
#include "documents/frmkasri.h"

#include "documents/HeaderDisplay.h"
#include "documents/HeaderLookups.h"
#include "documents/RowStock.h"

#include "core/ReportManager.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/ReportTypes.h"
#include "session/Connections.h"
#include "session/Rights.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::documents {

// Shortage correction: transaction type 14, its quantity kept in MeghdareVaredeh and never checked
// against stock, since its last value is false.
const CorrectionKind kShortageCorrection{"frmkasri",           u"اصلاحيه كسري",    14,   "mnuEslahiehKasri", "PrintEslahiehKasri",
                                         u"Html\\Eslahie Kasri.htm", "MeghdareVaredeh", false};
// Surplus correction: transaction type 114, its quantity kept in MeghdareSadereh and checked
// against the stock available in the warehouse.
const CorrectionKind kSurplusCorrection{"frmSarak",           u"اصلاحيه سرك",     114,  "mnuEslahiehSarak", "PrintEslahiehSarak",
                                        u"Html\\Eslahie Sarak.htm", "MeghdareSadereh", true};

namespace {

// The refusal that the store hooks and the header's state guard give for a correction that is
// already final.
const QString kCorrectionFinal = QStringLiteral("سند نهايي شده است . نمي توان آنرا اصلاح كرد");
const QString kCorrectionBadIn = QStringLiteral("مقدار وارده نادرست است");
const QString kCorrectionBadOut = QStringLiteral("مقدار صادره نادرست است");
// Put before the available figure when a surplus row asks for more than stock holds.
const QString kCorrectionStockIs = QStringLiteral("موجودي = ");
// Asked once for each other grid line that holds the same goods.
const QString kCorrectionRepeat = QStringLiteral("كد كالا تكراري است آيا ذخيره شود؟");
const QString kCorrectionReport = QStringLiteral("ResidOrHavaleh");
const QString kCorrectionReportSource = QStringLiteral("spr_ResidOrHavaleh");
// Appended after a column name, so its two placeholders (user, then warehouse) always follow
// whatever values the text before it binds.
const QString kCorrectionUsersTypes = QStringLiteral(
    " IN (SELECT NoeVemakID FROM aUserVemak  WHERE UserID = ? AND VemakID = ? And Enabled = 1 ) ");
// A height in twips, divided by the twips-per-pixel factor at load.
constexpr int kCorrectionStatusHeight = 855;
// The rows view's State() value that marks an edit of an existing row; in that state the row is
// left out of its own repeat and stock counts.
constexpr int kCorrectionRowEditing = 2;
// Vaziyat 4 marks a final correction: it is the value the state guard excludes, and it is the
// state requested from the finalising procedure.
constexpr qint16 kCorrectionFinalState = 4;
// The state the finalising procedure hands back when its message is only a warning; any other
// state shows the message as a stop.
constexpr qint16 kCorrectionWarned = 1;
// The message-box style of the repeat question; only a No answer matters.
constexpr qint32 kCorrectionRepeatBox = 1048868;
constexpr qint32 kCorrectionWarningBox = 48;
constexpr qint32 kCorrectionStopBox = 16;

// Read from the session on each call, so every condition built at load binds the warehouse that is
// current then.
QVariant correctionWarehouse()
{
    return dbvalue::fromDecimal(core::session().gVemakSN);
}

// Trimmed text of a clip field; a field that is missing or null gives an empty string.
QString clipText(const datalib::FieldValues &clip, const QString &name)
{
    return clip.contains(name) && !dbvalue::isNull(clip(name)) ? dbvalue::toText(clip(name)).trimmed() : QString();
}

}  // namespace

// Example, not fetched: vaziyat "1", empty VaziyateMali and a header mask with update, delete and
// insert give edit, delete and finalise; print stays off because the correction is not final. The
// same input with vaziyat "4" closes everything but delete and print-on-view. A correction is
// final only when vaziyat is exactly "4"; any text in VaziyateMali counts as sent to finance.
CorrectionDisplay correctionDisplay(const CorrectionDisplayInput &in)
{
    const bool final = in.vaziyat == QLatin1String("4");
    const bool notSent = in.vaziyateMali.isEmpty();
    const auto has = [](qint32 mask, qint32 bit) { return (mask & bit) != 0; };
    CorrectionDisplay d;
    d.headerEdit = has(in.headerMask, session::RightUpdate) && !final && notSent;
    d.headerDelete = has(in.headerMask, session::RightDelete) && !final;
    // Exactly view alone: a user who may also change the print item does not print.
    d.headerPrint = in.printMask == session::RightView && final;
    d.changeVaziat = notSent && !final && has(in.headerMask, session::RightInsert);
    d.rowsNew = has(in.rowsMask, session::RightInsert) && !final;
    d.rowsEdit = has(in.rowsMask, session::RightUpdate) && !final;
    d.rowsDelete = has(in.rowsMask, session::RightDelete) && !final;
    // For a fetched record only, send opens at state "4" or above while unsent. Finalising is then
    // decided again: it needs the cmdChangeVaziat right to be exactly RightAll plus the rows'
    // update right, in place of the header's insert right.
    if (in.fetched) {
        d.ersal = in.vaziyat.compare(QLatin1String("4")) >= 0 && notSent;
        d.changeVaziat = in.changeMask == session::RightAll && has(in.rowsMask, session::RightUpdate) && notSent && !final;
    }
    return d;
}

// Makes the widgets only; the views, their fields and the event links come at Form_Load.
frmkasri::frmkasri(const CorrectionKind &kind)
    : DocumentScreenBase(kind.screenName, QString::fromUtf16(kind.caption)), m_kind(kind)
{
    using core::named;
    using datalib::DataCombo;

    cmdMojoodi = named<QPushButton>(this, "cmdMojoodi", QStringLiteral("&محاسبه موجودي"));
    cmdChangeVaziat = named<QPushButton>(this, "cmdChangeVaziat", QStringLiteral("نهايي كردن"));
    cmdErsal = named<QPushButton>(this, "cmdErsal", QStringLiteral("ارسال به مالي"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdMojoodi, cmdChangeVaziat, cmdErsal})
        buttons->addWidget(b);
    buttons->addStretch(1);

    // Page 0 shows one correction's boxes and page 1 the grid of all corrections; New switches to
    // page 0.
    sstParent = named<QTabWidget>(this, "sstParent");
    picDtl_aSanad = box("picDtl_aSanad");
    picGrd_aSanad = box("picGrd_aSanad");
    sstParent->addTab(picDtl_aSanad, QStringLiteral("مشاهده سند خاص"));
    sstParent->addTab(picGrd_aSanad, QStringLiteral("مشاهده كليه اسناد"));
    picCommandsMa = box("picCommandsMa");
    picNavigationMa = box("picNavigationMa");

    txtShomareh = named<QLineEdit>(picDtl_aSanad, "txtShomareh");
    txtDate = named<QLineEdit>(picDtl_aSanad, "txtDate");
    txtMoaserDate = named<QLineEdit>(picDtl_aSanad, "txtMoaserDate");
    txtTozih = named<QLineEdit>(picDtl_aSanad, "txtTozih");
    dcbVemakID = named<DataCombo>(picDtl_aSanad, "dcbVemakID");
    dcbNoeVemakID = named<DataCombo>(picDtl_aSanad, "dcbNoeVemakID");
    dcbTarakoneshID = named<DataCombo>(picDtl_aSanad, "dcbTarakoneshID");
    fraVaziyat = core::optionFrame(picDtl_aSanad, "fraVaziyat", QStringLiteral("وضعيت"));
    opnVaziyat1 = core::addOption(fraVaziyat, "opnVaziyat1", QStringLiteral("موقت"));
    opnVaziyat2 = core::addOption(fraVaziyat, "opnVaziyat2", QStringLiteral("رزرو2"));
    opnVaziyat3 = core::addOption(fraVaziyat, "opnVaziyat3", QStringLiteral("رزرو3"));
    opnVaziyat4 = core::addOption(fraVaziyat, "opnVaziyat4", QStringLiteral("نهايي"));
    lblErrMsg = named<QLabel>(picDtl_aSanad, "lblErrMsg");
    core::captionedPairs(picDtl_aSanad, {{QStringLiteral("شماره"), txtShomareh},
                                         {QStringLiteral("تاريخ"), txtDate},
                                         {QStringLiteral("تاريخ موثر"), txtMoaserDate},
                                         {QStringLiteral("توضيحات"), txtTozih},
                                         {QStringLiteral("وماک"), dcbVemakID},
                                         {QStringLiteral("نوع وماک"), dcbNoeVemakID},
                                         {QStringLiteral("نوع سند"), dcbTarakoneshID},
                                         {QString(), fraVaziyat},
                                         {QString(), lblErrMsg}});

    sstChild = named<QTabWidget>(this, "sstChild");
    picDtl_aRadifeSanad = box("picDtl_aRadifeSanad");
    picGrd_aRadifeSanad = box("picGrd_aRadifeSanad");
    sstChild->addTab(picDtl_aRadifeSanad, QStringLiteral("تغيير"));
    sstChild->addTab(picGrd_aRadifeSanad, QStringLiteral("مشاهده"));
    picCommandsDe = box("picCommandsDe");
    picNavigationDe = box("picNavigationDe");

    // The rows' standard boxes for the goods layout, plus a hidden goods-key box.
    CaptionedBoxes rowBoxes = makeRowBoxes(picDtl_aRadifeSanad, GoodsBox);
    txtKalaID = named<QLineEdit>(picDtl_aRadifeSanad, "txtKalaID");
    rowBoxes.append({QString(), txtKalaID});
    core::captionedPairs(picDtl_aRadifeSanad, rowBoxes);
    // The goods' unit box is kept but never shown.
    dcbKalaID2->setVisible(false);
    txtKalaID->setVisible(false);

    // Hidden holder of SanadSN; printing reads the key from txtSanadSN.
    picTempDetails = box("picTempDetails");
    txtSanadSN = named<QLineEdit>(picTempDetails, "txtSanadSN");
    picTempDetails->hide();

    auto *headerBar = new QHBoxLayout;
    headerBar->addWidget(picCommandsMa, 1);
    headerBar->addWidget(picNavigationMa);
    auto *rowsBar = new QHBoxLayout;
    rowsBar->addWidget(picCommandsDe, 1);
    rowsBar->addWidget(picNavigationDe);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(sstParent, 3);
    layout->addLayout(headerBar);
    layout->addWidget(sstChild, 3);
    layout->addLayout(rowsBar);
    layout->addWidget(picTempDetails);
    resize(900, 680);
}

frmkasri::~frmkasri()
{
    // Unloading runs here as well, so a window destroyed without closing still unloads.
    Form_Unload();
}

void frmkasri::Form_Load()
{
    // 1. F1 alone opens the screen's page.
    setHelpTopic(QString::fromUtf16(m_kind.helpTopic), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // 2.
    buildHeaderView();
    // The views are built before connectEvents, which connects to m_header and m_rows and would
    // otherwise connect null senders.
    buildRowsView();
    connectEvents();
    // 3.
    core::CenterForm(this);
    // Both tab sets open on their grid pages.
    sstParent->setCurrentIndex(1);
    sstChild->setCurrentIndex(1);
    fraVaziyat->setFixedHeight(kCorrectionStatusHeight / reportman::kTwipsPerPixel);
    // Warehouse and type come from the field defaults, so their combos never open.
    dcbVemakID->setEnabled(false);
    dcbTarakoneshID->setEnabled(false);
    core::ArrangeFormRightToLeft(picDtl_aSanad);
    core::ArrangeFormRightToLeft(picDtl_aRadifeSanad);
    // 4.
    setTahomaFonts();
    // 5-6.
    m_rows->setParent(m_header);
    holdRowsAtDelete();
    m_header->Refresh(false, false);
    // The rows' lists once, through their BindDBComponent: the goods and their codes.
    loadLists(*m_rows);
    // 7-8.
    txtShomareh->setEnabled(false);
    tuneFrames();
}

void frmkasri::buildHeaderView()
{
    core::SessionState &s = core::session();
    dataview::CXDataView &dv = newView();
    m_header = &dv;
    dv.Init(picGrd_aSanad, picDtl_aSanad, picCommandsMa, picNavigationMa, 95);
    dv.setTableName(QStringLiteral("aSanad"));
    // The user's and warehouse's keys are bound, never pasted into the text.
    dv.setSQLWhere(QStringLiteral(" aSanad.TarakoneshID = %1 AND aSanad.VemakID = ? AND asanad.NoeVemakID").arg(m_kind.type) +
                       kCorrectionUsersTypes,
                   {correctionWarehouse(), s.gUserID, correctionWarehouse()});
    dv.setAccessRight(session::GetAccessRight(QString::fromLatin1(m_kind.accessName)));
    // A new header is stored by the server's insert: it numbers it and makes it temporary.
    dv.setInsertSPName(QStringLiteral("aSanad_Insert"));
    // A surplus correction moved to another date draws its goods there, in the header's write.
    dv.setStoreHook([](const datalib::StoreHookCall &call) { checkRedatedDocument(call, kCorrectionFinal); });

    datalib::DataViewFields &f = dv.Fields();
    // A new header takes the session identifier as its key default.
    f.Add(QStringLiteral("SanadSN"), txtSanadSN, s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    datalib::DvField &type = f.Add(QStringLiteral("TarakoneshID"), dcbTarakoneshID);
    type.setDefaultValue(QString::number(m_kind.type));
    // The type list offers only this screen's type while it is not disabled.
    type.setComboWhereCondition(QStringLiteral(" TarakoneshID = %1  AND Disabled = 0 ").arg(m_kind.type));
    datalib::DvField &warehouse = f.Add(QStringLiteral("VemakID"), dcbVemakID);
    warehouse.setDefaultValue(correctionWarehouse());
    f.Add(QStringLiteral("NoeVemakID"), dcbNoeVemakID)
        .setComboWhereCondition(QStringLiteral(" NoeVemakSN") + kCorrectionUsersTypes, {s.gUserID, correctionWarehouse()});
    datalib::DvField &number = f.Add(QStringLiteral("Shomareh"), txtShomareh);
    // Type and warehouse come from the defaults and the number from the server: the three boxes
    // never open, in New or Edit, and the store keeps a stored correction in its warehouse.
    for (datalib::DvField *closed : {&type, &warehouse, &number}) {
        closed->setLockInsert(true);
        closed->setLockUpdate(true);
    }
    dv.holdColumnAtStore(QStringLiteral("VemakID"), kWarehouseMovedRefusal);
    f.Add(QStringLiteral("Date"), txtDate, 2).setDefaultValue(s.gWorkShamsiDate);
    f.Add(QStringLiteral("MoaserDate"), txtMoaserDate, 3);
    f.Add(QStringLiteral("Tozih"), txtTozih, 1);
    f.Add(QStringLiteral("Vaziyat"), fraVaziyat);
    f.Add(QStringLiteral("VaziyateMali"), QString(), 1);
    addAuditFields(dv, s.gSNOption);
    // A correction another clerk made final meanwhile is neither changed nor deleted: the
    // store reads the state inside the write.
    dv.setStateGuard(
        datalib::RowStateGuard::editAndDeleteIn(QStringLiteral("Vaziyat"),
            datalib::StateSet::allBut({kCorrectionFinalState}),
            kCorrectionFinal));
}

void frmkasri::buildRowsView()
{
    core::SessionState &s = core::session();
    dataview::CXDataView &dv = newView();
    m_rows = &dv;
    dv.Init(picGrd_aRadifeSanad, picDtl_aRadifeSanad, picCommandsDe, picNavigationDe, 15);
    dv.setTableName(QStringLiteral("aRadifeSanad"));
    // The rows take the header's rights, since they have no access name of their own.
    dv.setAccessRight(m_header->AccessRight());
    // Rows come back in the order of their keys.
    dv.setSQLOrderBy(QStringLiteral("aRadifeSanad.RadifeSanadSN"));
    dv.setEditInGrid(true);

    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("RadifeSanadSN"), txtRadifeSanadSN, s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("SanadID"), txtSanadID1, 1);
    // Shows the goods code reached through the row's KalaID.
    f.Add(QStringLiteral("KalaID->KalaCode as KalaID1"), dcbKalaID1);
    // Offers goods with IsActive up to 2 that are linked to the session warehouse in aKalaVemak.
    f.Add(QStringLiteral("KalaID"), dcbKalaID)
        .setComboWhereCondition(
            QStringLiteral("akala.IsActive <= 2  AND aKala.KalaSN   IN (SELECT KalaID FROM aKalaVemak WHERE VemakID = ?)"),
            {correctionWarehouse()});
    f.Add(QStringLiteral("KalaID->VahedeSanjeshID as KalaID2"), dcbKalaID2, 1);
    f.Add(QStringLiteral("aKala.VahedeSanjeshID"), dcbVahedeSanjeshID);
    // The quantity is bound to the incoming box when the kind keeps MeghdareVaredeh, and to the
    // outgoing box otherwise.
    const bool in = QLatin1String(m_kind.quantityField) == QLatin1String("MeghdareVaredeh");
    f.Add(QLatin1String(m_kind.quantityField), in ? txtMeghdareVaredeh : txtMeghdareSadereh);
    // These columns are read and stored with no visible box.
    f.Add(QStringLiteral("Tartib"), QString(), 1);
    f.Add(QStringLiteral("NoeZayeatID"), QStringLiteral("DataCombo"), 1);
    f.Add(QStringLiteral("MarkazeArzeshID"), QStringLiteral("DataCombo"), 1);
    for (const char *name : {"Kholoos", "Darajeh", "RadifeBarnamehID", "DarkhastHaID", "MojavezHaID"})
        f.Add(QLatin1String(name), QStringLiteral("TextBox"), 1);
    addAuditFields(dv, s.gSNOption);
    // The row store decides on the stored state and the stock, under the transaction's lock.
    dv.setStoreCheck(holdRowSourcesAtStore);
    dv.setStoreHook([](const datalib::StoreHookCall &call) { checkRowAtStore(call, kCorrectionFinal); });
}

void frmkasri::holdRowsAtDelete()
{
    // A correction goes with its rows through the rows' cascade: deleted only while they stand
    // as the window read them, as the document screen holds its documents, so a row another
    // clerk changed, added or removed meanwhile keeps the whole correction.
    m_rows->DataView().engine().setHoldsReadRows(true);
    // Only a Delete holds the shown rows; other stores pass this check untouched.
    m_header->addStoreCheck([this](const datalib::StoreHookCall &call) {
        if (call.kind == datalib::StoreKind::Delete)
            m_rows->DataView().engine().holdShownRows();
    });
}

void frmkasri::connectEvents()
{
    using dataview::CXDataView;
    // A direct connection runs each handler inside the view's emit, so the cancel flag and error
    // lists it writes are seen before the view goes on.
    const auto direct = Qt::DirectConnection;
    connect(m_header, &CXDataView::CommandClick, this, [this](int c, bool &cancel) { DV_aSanad_CommandClick(c, cancel); }, direct);
    connect(m_header, &CXDataView::AfterCommandClick, this, [this](int c) { DV_aSanad_AfterCommandClick(c); }, direct);
    connect(m_header, &CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &clip, bool fetched) { DV_aSanad_FillDetailsWithData(clip, fetched); }, direct);
    connect(m_header, &CXDataView::GetDataValidation, this,
            [this](const datalib::FieldValues &values, datalib::ErrorList &errors) { DV_aSanad_GetDataValidation(values, errors); },
            direct);
    connect(m_rows, &CXDataView::BindDBComponent, this, [this](QObject *c) { DV_aRadifeSanad_BindDBComponent(c); }, direct);
    connect(m_rows, &CXDataView::CommandClick, this, [this](int c, bool &cancel) { DV_aRadifeSanad_CommandClick(c, cancel); },
            direct);
    connect(m_rows, &CXDataView::AfterCommandClick, this, [this](int c) { DV_aRadifeSanad_AfterCommandClick(c); }, direct);
    connect(m_rows, &CXDataView::GetDataValidation, this,
            [this](const datalib::FieldValues &values, datalib::ErrorList &errors) {
                DV_aRadifeSanad_GetDataValidation(values, errors);
            },
            direct);
    connect(dcbNoeVemakID, &datalib::DataCombo::GotFocus, this, [this] { dcbNoeVemakID_GotFocus(); });
    connect(dcbNoeVemakID, &datalib::DataCombo::LostFocus, this, [this] { dcbNoeVemakID_LostFocus(); });
    connect(cmdMojoodi, &QPushButton::clicked, this, [this] { ShowMojoodi(); });
    connect(cmdChangeVaziat, &QPushButton::clicked, this, [this] { cmdChangeVaziat_Click(); });
    connect(cmdErsal, &QPushButton::clicked, this, [this] { cmdErsal_Click(); });
}

// The value bound in the header's field now, unsaved edits included.
QVariant frmkasri::headerValue(const QString &field) const
{
    return m_header->Fields()(field).Value();
}

QVariant frmkasri::rowValue(const QString &field) const
{
    return m_rows->Fields()(field).Value();
}

// ---------------------------------------------------------------- the header

void frmkasri::DV_aSanad_CommandClick(int aCommand, bool &)
{
    // The state is shown, never edited.
    fraVaziyat->setEnabled(false);
    // The state is changed only by finalising, so its frame and options close on every header
    // command.
    for (QRadioButton *option : {opnVaziyat1, opnVaziyat2, opnVaziyat3, opnVaziyat4})
        option->setEnabled(false);
    switch (aCommand) {
    // A correction not yet stored can be neither finalised nor sent.
    case datalib::CmdNew:
        cmdErsal->setEnabled(false);
        cmdChangeVaziat->setEnabled(false);
        if (sstParent->currentIndex() != 0)
            sstParent->setCurrentIndex(0);
        break;
    case datalib::CmdSave:
        // The effective date is made equal to the date on every save; the stock figures read this
        // date.
        m_header->Fields()(QStringLiteral("MoaserDate")).setValue(headerValue(QStringLiteral("Date")));
        break;
    case datalib::CmdPrint:
        printCorrection(*m_header);
        break;
    default:
        break;
    }
}

void frmkasri::DV_aSanad_AfterCommandClick(int aCommand)
{
    switch (aCommand) {
    case datalib::CmdNew:
        cmdErsal->setEnabled(false);
        cmdChangeVaziat->setEnabled(false);
        fraVaziyat->setEnabled(false);
        dcbNoeVemakID->setEnabled(true);
        // Kept until a stored save, so the first stored save of a new correction moves on to its
        // rows.
        m_newHeader = true;
        break;
    case datalib::CmdEdit:
        cmdErsal->setEnabled(false);
        cmdChangeVaziat->setEnabled(false);
        m_newHeader = false;
        break;
    case datalib::CmdSave:
        // Raised only for a save that stored: a refused one leaves the flag for the next.
        if (m_newHeader) {
            m_newHeader = false;
            // The user goes straight on to the new correction's rows: the entry line, goods.
            datalib::FlexGrid *grid = m_rows->FlexGrid();
            sstChild->setCurrentIndex(1);
            grid->setFocus();
            if (grid->Rows() > grid->FixedRows())
                grid->setRow(grid->Rows() - 1);
            int goods = grid->ColIndex(QStringLiteral("aKala_KalaID"));
            // The goods column is looked up by "aKala_KalaID" first and then by "KalaID"; if
            // neither exists the column stays as it was.
            if (goods < 0)
                goods = grid->ColIndex(QStringLiteral("KalaID"));
            if (goods >= 0)
                grid->setCol(goods);
        }
        break;
    default:
        break;
    }
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
}

void frmkasri::DV_aSanad_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched)
{
    CorrectionDisplayInput in;
    in.vaziyat = clipText(aClip, QStringLiteral("Vaziyat"));
    in.vaziyateMali = clipText(aClip, QStringLiteral("VaziyateMali"));
    in.fetched = aFetched;
    in.headerMask = m_header->AccessRight();
    in.rowsMask = m_rows->AccessRight();
    // Printing is judged by the rights of the kind's print item, and finalising by the rights of
    // the cmdChangeVaziat item.
    in.printMask = session::GetAccessRight(QString::fromLatin1(m_kind.printName));
    in.changeMask = session::GetAccessRight(QStringLiteral("cmdChangeVaziat"));
    const CorrectionDisplay d = correctionDisplay(in);
    m_header->setCommandEnabled(datalib::CmdEdit, d.headerEdit);
    m_header->setCommandEnabled(datalib::CmdDelete, d.headerDelete);
    m_header->setCommandEnabled(datalib::CmdPrint, d.headerPrint);
    cmdChangeVaziat->setEnabled(d.changeVaziat);
    m_rows->setCommandEnabled(datalib::CmdNew, d.rowsNew);
    m_rows->setCommandEnabled(datalib::CmdEdit, d.rowsEdit);
    m_rows->setCommandEnabled(datalib::CmdDelete, d.rowsDelete);
    cmdErsal->setEnabled(d.ersal);
}

void frmkasri::DV_aSanad_GetDataValidation(const datalib::FieldValues &, datalib::ErrorList &aErrMsgs)
{
    // An empty refusal means the date is accepted.
    const QString refusal = dateAfterTodayRefusal(txtDate->text());
    if (refusal.isEmpty())
        return;
    aErrMsgs.set(QStringLiteral("Date"), refusal);
    txtDate->setFocus();
}

void frmkasri::dcbNoeVemakID_GotFocus()
{
    // The saved warehouse type is written to the field only while the header's State() is not 0.
    if (const std::optional<Decimal> key = restoreWarehouseType(dcbNoeVemakID); key && m_header->State() != 0)
        m_header->Fields()(QStringLiteral("NoeVemakID")).setValue(dbvalue::fromDecimal(*key));
}

void frmkasri::dcbNoeVemakID_LostFocus()
{
    rememberWarehouseType(dcbNoeVemakID);
}

// ---------------------------------------------------------------- the rows

void frmkasri::DV_aRadifeSanad_BindDBComponent(QObject *aComponent)
{
    // Only the two goods boxes are filled here; the view skips its own binding for them.
    const char *field = aComponent == dcbKalaID ? "KalaID" : aComponent == dcbKalaID1 ? "KalaID1" : nullptr;
    if (!field)
        return;
    m_rows->Fields()(QLatin1String(field)).RefreshCombo(3, 3);
    m_rows->IgnoreDefaultAction();
}

void frmkasri::DV_aRadifeSanad_CommandClick(int aCommand, bool &aCancel)
{
    if (aCommand == datalib::CmdPrint) {
        printCorrection(*m_rows);
        return;
    }
    if (aCommand != datalib::CmdSave)
        return;
    datalib::FlexGrid *grid = m_rows->FlexGrid();
    int codeCol = grid->ColIndex(QStringLiteral("aKala_KalaID1"));
    if (codeCol < 0)
        codeCol = grid->ColIndex(QStringLiteral("KalaID1"));
    const QVariant kala = rowValue(QStringLiteral("KalaID"));
    // With no goods-code column or no goods chosen there is nothing to compare.
    if (codeCol < 0 || blankValue(kala))
        return;
    // An edited row is not its own repeat.
    const int current = m_rows->State() == kCorrectionRowEditing ? grid->Row() : -1;
    const int repeats = repeatedGoodsCount(*grid, codeCol, m_rows->DataRows(), kala, current);
    // Example: the same goods on two other lines gives two questions; a No on either cancels the
    // save, and any question still left is asked anyway.
    for (int i = 0; i < repeats; ++i) {
        // One question for each other line: the questions go on after a No.
        if (core::TemplateMsgBox(kCorrectionRepeat, kCorrectionRepeatBox) == os::MbResultNo) {
            grid->setCol(codeCol);
            aCancel = true;
        }
    }
}

void frmkasri::DV_aRadifeSanad_AfterCommandClick(int)
{
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
}

void frmkasri::DV_aRadifeSanad_GetDataValidation(const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs)
{
    const QString field = QLatin1String(m_kind.quantityField);
    // Shortage rows need only a quantity above zero, taken from the values being validated.
    if (!m_kind.checksStock) {
        if (leadingQuantity(aValues.contains(field) ? aValues(field) : QVariant()) <= Decimal())
            aErrMsgs.add(field, kCorrectionBadIn);
        return;
    }
    // Surplus rows read the quantity from the current field. Example: 5 available and 7 asked
    // gives the stock message with 5; 0 asked gives the wrong-outgoing message.
    const Decimal available = availableStock(VaredehSadereh());
    const Decimal quantity = leadingQuantity(rowValue(field));
    if (quantity <= Decimal())
        aErrMsgs.add(field, kCorrectionBadOut);
    else if (available < quantity)
        aErrMsgs.add(field, kCorrectionStockIs + plainStockNumber(available));
}

RowStockFigures frmkasri::VaredehSadereh()
{
    const QVariant noeVemak = headerValue(QStringLiteral("NoeVemakID"));
    // An edited row is left out of the figures so its stored quantity is not counted against
    // itself; a blank warehouse type is passed as null.
    const QVariant self = m_rows->State() == kCorrectionRowEditing ? rowValue(QStringLiteral("RadifeSanadSN")) : QVariant();
    return readStockFigures(headerValue(QStringLiteral("VemakID")), blankValue(noeVemak) ? QVariant() : noeVemak,
                            headerValue(QStringLiteral("MoaserDate")), rowValue(QStringLiteral("KalaID")), self);
}

void frmkasri::ShowMojoodi()
{
    // The box gets the calculation itself, so it reads the figures for the current row.
    showStockBox(*m_rows->FlexGrid(), [this] { return VaredehSadereh(); });
}

// ---------------------------------------------------------------- finalising and printing

void frmkasri::cmdChangeVaziat_Click()
{
    // A correction with no rows or already sent to finance is not finalised.
    if (m_rows->DataRows() <= 0)
        return;
    if (!blankValue(headerValue(QStringLiteral("VaziyateMali"))))
        return;
    core::SessionState &s = core::session();
    // Asks for state 4. The procedure may change the state and the user, and may return a message;
    // state 1 shows that message as a warning.
    qint16 state = kCorrectionFinalState;
    QString message;
    QString failure;
    {
        // The busy cursor ends with this block, before any message box opens.
        const core::Hourglass busy;
        try {
            qint32 user = s.gUserID;
            s.gConnection->CallSP(QStringLiteral("_sp_ChangeSanadVaziat_6"),
                                  {datalib::SpArg::in(headerValue(QStringLiteral("SanadSN")), DbType::Decimal),
                                   datalib::SpArg::inOut(state), datalib::SpArg::out(message), datalib::SpArg::inOut(user)});
        } catch (const DbError &e) {
            failure = e.message();
        }
    }
    if (!failure.isEmpty())
        core::TemplateMsgBox(failure, kCorrectionStopBox);
    else if (!message.isEmpty())
        core::TemplateMsgBox(message, state == kCorrectionWarned ? kCorrectionWarningBox : kCorrectionStopBox);
    // Fetched again even after a failure, so the shown state and commands match what is stored.
    m_header->FetchCurRecord();
}

void frmkasri::cmdErsal_Click()
{
    // Sending to finance is not done from these screens; the button only stands there.
}

void frmkasri::printCorrection(dataview::CXDataView &view)
{
    // The view's own print is skipped; the correction report is the only print-out.
    view.IgnoreDefaultAction();
    session::InitReportBaseData();
    const std::shared_ptr<core::ReportManager> reports = core::session().gReportMan;
    if (!reports)
        return;
    // A listed type prints with the combo's bound type. An unlisted one prints only from the rows
    // view, with the kind's type; from the header it prints nothing.
    if (dcbTarakoneshID->MatchedWithList()) {
        reports->ShowReport(kCorrectionReport, kCorrectionReportSource, {txtSanadSN->text(), dcbTarakoneshID->BoundText()});
    } else if (&view == m_rows) {
        // The screen's own type: the header grid's third column is no type on this screen.
        reports->ShowReport(kCorrectionReport, kCorrectionReportSource, {txtSanadSN->text(), QString::number(m_kind.type)});
    }
}

}  // namespace vemak::documents
