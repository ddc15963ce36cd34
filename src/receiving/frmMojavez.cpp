/*
 * Runs the stock exit permit screen for the login's warehouse: a header view over aMojavezKhorooj
 * joined to V_AsnadMojavez, with a child view of aRadifeMojavez rows. Form_Load must create the
 * from-date control before BuildStockPermitViews, because both the list condition and the voucher
 * look-up read its value. A save goes through the header's store, whose hook numbers the permit
 * and copies the voucher's rows, while a store check refuses a voucher or gate record another
 * permit has taken. The voucher and gate look-ups are narrowed when they take focus during an edit
 * and put back after Save or Abort. Delete and void bypass the view's own commands.
 */
#include "receiving/frmMojavez.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/WorkingDate.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/DateRangeCondition.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"
#include "receiving/ExitPermitWrites.h"
#include "session/Rights.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::receiving {

using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdPrint;
using datalib::CmdSave;

const QString frmMojavez::kCaption = QStringLiteral("مجوز خروج كالاي وماکي");
const QString frmMojavez::kDeleteQuestion = QStringLiteral("آيا اطلاعات حذف گردد؟");
const QString frmMojavez::kVoidQuestion = QStringLiteral("آيا مجوز خروج ابطال گردد ؟");
const QString frmMojavez::kGateRecordMissing = QStringLiteral("ورود خروج را وارد نماييد");
const QString frmMojavez::kVoucherMissing = QStringLiteral("شماره حواله را پر نماييد");
const QString frmMojavez::kCarrierMissing = QStringLiteral("بنگاه باربري را وارد نماييد");
// The single `?` takes the permit key. The inner join to aRadifeMojavez means a permit with no
// rows prints nothing, while the outer joins keep a row when its goods, voucher or carrier is
// missing.
const QString frmMojavez::kPrintStatement =
    QStringLiteral(" SELECT     avemak.dsc as VemakDsc , dbo.aMojavezKhorooj.Shomareh, dbo.aMojavezKhorooj.[Date], ") +
    QStringLiteral("   dbo.aSanad.Shomareh AS SanadShomareh,  ") +
    QStringLiteral("    dbo.aMojavezKhorooj.NameRanandeh, dbo.aMojavezKhorooj.ShomarehMashin, dbo.aMojavezKhorooj.ShomarehGovahinameh,  ") +
    QStringLiteral("    dbo.aPeymankar.Dsc AS BongaheBarbari, dbo.aMojavezKhorooj.Tozih, dbo.aRadifeMojavez.Meghdar,  ") +
    QStringLiteral("    dbo.aKala.KalaCode, dbo.aKala.Dsc,dbo.aVahedeSanjesh.Dsc AS VahedeSanjesh,dbo.aMojavezKhorooj.Vaziyat  ") +
    QStringLiteral("  , dbo.aMojavezKhorooj.Maghsad,dbo.aMojavezKhorooj.TimeKhorooj") +
    QStringLiteral(" FROM         dbo.aVahedeSanjesh INNER JOIN ") +
    QStringLiteral("    dbo.aKala ON dbo.aVahedeSanjesh.VahedeSanjeshSN = dbo.aKala.VahedeSanjeshID RIGHT OUTER JOIN ") +
    QStringLiteral("    dbo.aMojavezKhorooj INNER JOIN  ") +
    QStringLiteral("    dbo.aRadifeMojavez ON dbo.aMojavezKhorooj.MojavezSN = dbo.aRadifeMojavez.MojavezID INNER JOIN  ") +
    QStringLiteral("    avemak ON dbo.aMojavezKhorooj.VemakID = aVemak.VemakSN ON  ") +
    QStringLiteral("    dbo.aKala.KalaSN = dbo.aRadifeMojavez.Kalaid LEFT OUTER JOIN  ") +
    QStringLiteral("    dbo.aSanad ON dbo.aMojavezKhorooj.sanadid = dbo.aSanad.SanadSN LEFT OUTER JOIN  ") +
    QStringLiteral("    dbo.aPeymankar ON dbo.aMojavezKhorooj.PeymankarID = dbo.aPeymankar.PeymankarSN   ") +
    QStringLiteral("WHERE aMojavezKhorooj.MojavezSN =  ") + QStringLiteral("?") +
    QStringLiteral(" ORDER BY avemak.dsc, dbo.aMojavezKhorooj.Shomareh ");

namespace {

// Section of the program settings that holds the list's from-date; the key is kCaption, and
// Form_Load and cmdFilter_Click both use it.
const QString kSetting = QStringLiteral("Setting");
const QString kPrintRight = QStringLiteral("PrintMojavezAsVemak");
const QString kGateField = QStringLiteral("VoroodKhoroojId");
// The subquery drops NULL keys, because NOT IN against a list containing NULL matches no row at
// all; without that filter, one permit without a gate record would empty the combo.
const QString kNotNamedByAPermit = QStringLiteral(
    " aVoroodKhorooj.VoroodKhoroojId NOT IN (SELECT aMojavezKhorooj.VoroodKhoroojId FROM aMojavezKhorooj WHERE "
    "aMojavezKhorooj.VoroodKhoroojId IS NOT NULL)");
// Appended with AND to the voucher condition. It leaves out vouchers already named by a permit,
// unless that permit's Vaziyat is 4 (the state cmdEbtal_Click passes to sp_EbtalMojavez). The last
// `?` takes the working year's two digits, matched against the start of Date.
const QString kVoucherFree = QStringLiteral(
    " AND V_AsnadMojavez.SanadSN NOT IN (SELECT aMojavezKhorooj.sanadid FROM aMojavezKhorooj WHERE aMojavezKhorooj.sanadid "
    "IS NOT NULL AND aMojavezKhorooj.Vaziyat <> 4)  AND LEFT(Date,2) = ?");
// The pseudo transaction type whose rules say whether a stock exit permit needs a gate record.
constexpr qint16 kExitPermitRules = 9002;
// Yes/No, the question icon, No the default, right-to-left reading.
constexpr qint32 kVoidFlags = os::MbYesNo | os::MbQuestion | os::MbDefaultButton2 | os::MbRtlReading;
// Yes/No with No as the default button, so pressing Enter does not delete.
constexpr qint32 kDeleteFlags = os::MbYesNo | os::MbDefaultButton2;

// Finds the field bound to a control by a linear search, returning nullptr when no field has it.
// The voucher field is found this way because its name is a join expression rather than a plain
// column.
datalib::DvField *fieldOfControl(dataview::CXDataView &view, const QObject *control)
{
    datalib::DataViewFields &fields = view.Fields();
    // Fields are indexed from 1 through Count() inclusive.
    for (int i = 1; i <= fields.Count(); ++i) {
        if (fields(i).Component() == control)
            return &fields(i);
    }
    return nullptr;
}

}  // namespace

// Builds the controls the base screen does not supply: the from-date strip, the detail grid of the
// header, the row panel and the void button. Behaviour is wired here, but the data views are built
// only in Form_Load.
frmMojavez::frmMojavez() : ExitPermitScreen("frmMojavez", kCaption, QStringLiteral("Html\\Mojavez Exit Kala Vemak.htm"))
{
    picFilter = box("picFilter");
    lblFilter = core::named<QLabel>(picFilter, "lblFilter", QStringLiteral("از تاريخ"));
    txtFilter = core::named<QLineEdit>(picFilter, "txtFilter");
    cmdFilter = core::named<QPushButton>(picFilter, "cmdFilter", QStringLiteral("انتخاب"));
    auto *filterRow = new QHBoxLayout(picFilter);
    filterRow->addWidget(lblFilter);
    filterRow->addWidget(txtFilter);
    filterRow->addWidget(cmdFilter);
    filterRow->addStretch();
    // Index 0 puts the filter strip above everything else on the list tab.
    listTabLayout()->insertWidget(0, picFilter);

    QWidget *d = picDtl_aMojavezKhorooj;
    dcbVemakID = core::named<datalib::DataCombo>(d, "dcbVemakID");
    dcbSanadID = core::named<datalib::DataCombo>(d, "dcbSanadID");
    dbcBongaheBarbari = core::named<datalib::DataCombo>(d, "dbcBongaheBarbari");
    dbcVoroodKhoroojId = core::named<datalib::DataCombo>(d, "dbcVoroodKhoroojId");
    // The carrier is chosen with dbcBongaheBarbari, so this text box stays hidden and disabled
    // even though it is placed in the grid.
    txtBongaheBarbari->setVisible(false);
    txtBongaheBarbari->setEnabled(false);
    place(0, 0, QStringLiteral("شماره"), txtShomareh);
    place(0, 1, QStringLiteral("تاريخ"), txtDate);
    place(0, 2, QStringLiteral("وماک"), dcbVemakID);
    place(1, 0, QStringLiteral("شماره حواله"), dcbSanadID);
    place(1, 1, QStringLiteral("بنگاه باربري"), dbcBongaheBarbari);
    place(1, 2, QStringLiteral("ورود خروج"), dbcVoroodKhoroojId);
    place(2, 0, QStringLiteral("نام راننده"), txtNameRanandeh);
    place(2, 1, QStringLiteral("شماره گواهينامه"), txtShomarehGovahinameh);
    place(2, 2, QStringLiteral("شماره ماشين"), txtShomarehMashin);
    place(3, 0, QStringLiteral("مقصد"), txtMaghsad);
    place(3, 1, QStringLiteral("ساعت خروج"), txtTimeKhorooj);
    place(3, 2, QString(), lblTimeHint);
    place(4, 0, QStringLiteral("توضيحات"), txtTozih);
    place(4, 1, QString(), fraVaziyat);
    place(5, 0, QString(), txtBongaheBarbari);
    place(5, 1, QString(), txtMojavezSN);

    // dcbKalaID1 is disabled and dcbKalaID2 hidden once the views are built, because rows are only
    // shown here.
    dcbKalaID1 = core::named<datalib::DataCombo>(picDtl_aRadifeMojavez, "dcbKalaID1");
    dcbKalaID2 = core::named<datalib::DataCombo>(picDtl_aRadifeMojavez, "dcbKalaID2");
    auto *rowPanel = new QHBoxLayout(picDtl_aRadifeMojavez);
    rowPanel->addWidget(txtRadifeMojavezSN);
    rowPanel->addWidget(dcbKalaID1);
    rowPanel->addWidget(dcbKalaID2);

    cmdEbtal = core::named<QPushButton>(this, "cmdEbtal", QStringLiteral("ابطال"));
    commandRow()->addWidget(cmdEbtal);
    connect(cmdEbtal, &QPushButton::clicked, this, [this] { cmdEbtal_Click(); });
    connect(cmdFilter, &QPushButton::clicked, this, [this] { cmdFilter_Click(); });
    // Focus on the gate or voucher combo narrows its list; see dbcVoroodKhoroojId_GotFocus and
    // dcbSanadID_GotFocus.
    connect(dbcVoroodKhoroojId, &datalib::DataCombo::GotFocus, this, [this] { dbcVoroodKhoroojId_GotFocus(); });
    connect(dcbSanadID, &datalib::DataCombo::GotFocus, this, [this] { dcbSanadID_GotFocus(); });
}

frmMojavez::~frmMojavez()
{
    Form_Unload();
}

// m_fromDate must exist before BuildStockPermitViews, since applyListCondition and the voucher
// condition dereference it.
void frmMojavez::Form_Load()
{
    core::SessionState &s = core::session();
    m_fromDate = s.gTemplate->NewDateCtrl();
    m_fromDate->setTextBox(txtFilter);
    // The first day of the server's year, in the stored form whatever form the server's
    // date comes in (its text from 1400 on has eight digits).
    QString firstOfYear;
    const QString today = core::GetServerShamsiDate(QString());
    // If the server gives no date, firstOfYear stays empty, and with no saved setting the
    // from-date starts empty.
    if (!today.isEmpty())
        firstOfYear = core::ShamsiStoredDate(today).left(2) + QStringLiteral("0101");
    // A from-date saved by cmdFilter_Click takes precedence over the first-of-year default.
    m_fromDate->setValue(os::GetSetting(os::programSettingsApp(), kSetting, kCaption, firstOfYear));
    setTahomaFonts();
    BuildStockPermitViews();
    ArrangeStockPermitScreen();
    txtShomareh->setEnabled(false);
    setTahomaFonts();
    tuneFrames();
}

// Parameters go in the order of the `?` marks: the warehouse for VemakID first, then those of the
// date condition. The to-date is empty, so only a lower bound is passed.
void frmMojavez::applyListCondition()
{
    const shamsi::StoredCondition from =
        datalib::dateRangeCondition(QStringLiteral("aMojavezKhorooj.Date"), m_fromDate->Value(), QString());
    QVariantList params{dbvalue::fromDecimal(core::session().gVemakSN)};
    params.append(from.params);
    m_header->setSQLWhere(QStringLiteral("aMojavezKhorooj.VemakID = ? AND ") + from.sql, params);
}

// Builds the header view and its child row view, then loads the header. The voucher condition
// built here is stored in members, so the focus handler and restoreLookup can rebuild it later.
void frmMojavez::BuildStockPermitViews()
{
    core::SessionState &s = core::session();
    dataview::CXDataView &dv = newView();
    m_header = &dv;
    dv.Init(picGrd_aMojavezKhorooj, picDtl_aMojavezKhorooj, picCommandsPa, picNavigationPa, 223);
    dv.setTableName(QStringLiteral("aMojavezKhorooj"));
    dv.AddJoin(QStringLiteral("aMojavezKhorooj"), 1, QStringLiteral("V_AsnadMojavez"), QStringLiteral("SanadId"),
               QStringLiteral("SanadSN"));
    dv.setAccessRight(session::GetAccessRight(QStringLiteral("mnuMojavezAsVemak")));
    applyListCondition();
    dv.setSQLOrderBy(QStringLiteral(" aMojavezKhorooj.VemakID, aMojavezKhorooj.Shomareh"));

    const QVariant warehouse = dbvalue::fromDecimal(s.gVemakSN);
    datalib::DataViewFields &f = dv.Fields();
    // A new permit's key defaults to the session's gIdentifier.
    f.Add(QStringLiteral("MojavezSN"), txtMojavezSN, s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    // The warehouse is the login's and never opens; the number is typed only for a new permit
    // (a final one is numbered by its save).
    datalib::DvField &vemak = f.Add(QStringLiteral("VemakID"), dcbVemakID);
    vemak.setDefaultValue(warehouse);
    vemak.setLockInsert(true);
    vemak.setLockUpdate(true);
    dv.holdColumnAtStore(QStringLiteral("VemakID"), QStringLiteral("وماک مجوز ثبت شده را نمي توان تغيير داد."));
    f.Add(QStringLiteral("Shomareh"), txtShomareh).setLockUpdate(true);
    f.Add(QStringLiteral("Date"), txtDate, 2).setDefaultValue(core::GetWorkingShamsiDate());
    // The voucher list keeps the from-date of the screen's opening.
    const shamsi::StoredCondition from =
        datalib::dateRangeCondition(QStringLiteral("V_AsnadMojavez.Date"), m_fromDate->Value(), QString());
    // Clearing the tag means no voucher condition saved on an earlier build can be restored over
    // this one.
    m_voucherTag = {};
    m_voucherCondition = QStringLiteral(" V_AsnadMojavez.VemakID = ? AND ") + from.sql;
    m_voucherParams = QVariantList{warehouse};
    m_voucherParams.append(from.params);
    datalib::DvField &voucher = f.Add(QStringLiteral("sanadid->V_AsnadMojavez.Shomareh1"), dcbSanadID);
    voucher.setCaption(QStringLiteral("شماره حواله"));
    voucher.setComboWhereCondition(m_voucherCondition, m_voucherParams);
    // A saved permit keeps its voucher: the combo takes a choice on New only.
    voucher.setLockUpdate(true);
    f.Add(QStringLiteral("sanadid->V_AsnadMojavez.NoeVemakDsc AS NoeVemakDsc"), QString())
        .setCaption(QStringLiteral("نوع وماک"));
    addTravelFields(f);
    f.Add(QStringLiteral("PeymankarID"), dbcBongaheBarbari).setComboWhereCondition(QStringLiteral("IsActive  = 1"));
    f.Add(QStringLiteral("VoroodKhoroojId->{dbo.FDate(aVoroodKhorooj.DateVorood) + ' | ' + aVoroodKhorooj.Shomareh + ' | ' + "
                         "aVoroodKhorooj.NameRanandeh} AS VoroodKhoroojId"),
          dbcVoroodKhoroojId);
    addClosingFields(f, 0);
    // The rows are the server's, written from the voucher: the header alone is guarded here.
    holdToTemporaryPermits(dv, nullptr);
    // The permit's number and its rows copied from the voucher are part of its save: written
    // inside the header's store, so a failure of either leaves the permit as it was.
    dv.setStoreHook([&db = dv.DataView().engine().connection()](const datalib::StoreHookCall &call) {
        // Only inserts and updates number the permit and copy rows; a delete passes through
        // untouched.
        if (call.kind != datalib::StoreKind::Insert && call.kind != datalib::StoreKind::Update)
            return;
        numberStoredFinalPermit(db, call.key);
        // Runs after numbering, with the permit key as text, so the voucher's rows are copied
        // within the same store as the header.
        db.CallSP(QStringLiteral("_sp_InsertRadifeMojavezForMojavez2"), {datalib::SpArg::in(dbvalue::toText(call.key), DbType::Text)});
    });
    // The look-ups were narrowed when the clerk chose; another clerk's permit may have taken
    // the voucher or the gate record since. Asked inside the write, before the schema's unique
    // indexes would refuse it in the server's own words, so the other permit is named.
    dv.addStoreCheck([](const datalib::StoreHookCall &call) {
        // Deletes are not checked, since removing a permit cannot take a voucher or gate record
        // from anyone.
        if (call.kind == datalib::StoreKind::Delete)
            return;
        datalib::Connection &db = *core::session().gConnection;
        // The voucher is checked first; the gate record is asked only if the voucher is free, so
        // at most one refusal is reported per save.
        QString taken = voucherTakenRefusal(db, call.key, call.writtenValue(QStringLiteral("SanadID")));
        if (taken.isEmpty())
            taken = gateTakenRefusal(db, call.key, call.writtenValue(kGateField));
        if (!taken.isEmpty())
            throw DbError(taken);
    });

    // DirectConnection runs each handler inside the emitting call, so aCancel and aErrMsgs,
    // written by reference, are seen by the view before it goes on.
    connect(&dv, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) { DV_FillDetailsWithData(); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DV_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this, [this](int aCommand) { DV_AfterCommandClick(aCommand); },
            Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::GetDataValidation, this,
            [this](const datalib::FieldValues &, datalib::ErrorList &aErrMsgs) { DV_GetDataValidation(aErrMsgs); },
            Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::BindDBComponent, this,
            [this](QObject *aComponent) {
                // Only the voucher combo is handled: it is refilled from its field's own condition
                // and the view's default bind is skipped.
                if (aComponent != dcbSanadID || !m_header)
                    return;
                if (datalib::DvField *voucherField = fieldOfControl(*m_header, dcbSanadID))
                    voucherField->RefreshCombo(3, 3);
                m_header->IgnoreDefaultAction();
            },
            Qt::DirectConnection);

    // Child rows: the view gets no command panel and grid editing is off, so rows are only
    // displayed here.
    dataview::CXDataView &rows = newView();
    m_rows = &rows;
    rows.Init(picGrd_aRadifeMojavez, picDtl_aRadifeMojavez, nullptr, picNavigationCh, 0);
    rows.setTableName(QStringLiteral("aRadifeMojavez"));
    rows.setSQLOrderBy(QStringLiteral("aRadifeMojavez.RadifeMojavezSN"));
    // The unit is read through the goods (aKala.VahedeSanjeshID), so the goods are a join.
    rows.AddJoin(QStringLiteral("aRadifeMojavez"), 1, QStringLiteral("aKala"), QStringLiteral("KalaID"), QStringLiteral("KalaSN"));
    // Rows take the header's access right rather than one of their own.
    rows.setAccessRight(dv.AccessRight());
    rows.setEditInGrid(false);
    datalib::DataViewFields &r = rows.Fields();
    r.Add(QStringLiteral("RadifeMojavezSN"), txtRadifeMojavezSN, s.gSNOption);
    txtRadifeMojavezSN->setEnabled(false);
    // MojavezID and RadifeSanadID are fields with no control, kept as columns of the row without
    // being shown.
    r.Add(QStringLiteral("MojavezID"), QString(), 1);
    r.Add(QStringLiteral("RadifeSanadID"), QString(), 1);
    r.Add(QStringLiteral("KalaID->KalaCode as KalaID1"));
    r.Add(QStringLiteral("KalaID->Dsc as d"));
    r.Add(QStringLiteral("aKala.VahedeSanjeshID->Dsc"));
    r.Add(QStringLiteral("Meghdar"));
    connect(&rows, &dataview::CXDataView::AfterCommandClick, this,
            [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);

    // Parenting ties the rows to the header's current record; the header's Refresh then loads
    // both.
    rows.setParent(&dv);
    dv.Refresh(false, false);
    dcbKalaID1->setEnabled(false);
    dcbKalaID2->setVisible(false);
}

void frmMojavez::ArrangeStockPermitScreen()
{
    core::CenterForm(this);
    sstParent->setCurrentIndex(1);
    sstChild->setCurrentIndex(1);
    dcbVemakID->setEnabled(false);
    core::ArrangeFormRightToLeft(picDtl_aMojavezKhorooj);
    core::ArrangeFormRightToLeft(picGrd_aRadifeMojavez);
}

// Saves the from-date only when it is valid and non-empty, but re-applies the condition and
// reloads the list either way.
void frmMojavez::cmdFilter_Click()
{
    if (!m_header)
        return;
    if (m_fromDate->IsValid() && !m_fromDate->Value().isEmpty())
        os::SaveSetting(os::programSettingsApp(), kSetting, kCaption, m_fromDate->Value());
    applyListCondition();
    m_header->Refresh(false, false);
}

// Sets the commands from the permit's state text and the access bits. Edit and delete need state
// "1". Print and void need a shown permit with the view idle (State() == 0), and void also needs
// kFinalState.
void frmMojavez::DV_FillDetailsWithData()
{
    dataview::CXDataView &dv = *m_header;
    const int r = dv.AccessRight();
    const QString v = stateText();
    const bool shown = !shownKey().isEmpty() && dv.State() == 0;
    dv.setCommandEnabled(CmdNew, r & session::RightInsert);
    dv.setCommandEnabled(CmdEdit, v == u"1" && (r & session::RightUpdate));
    dv.setCommandEnabled(CmdDelete, v == u"1" && (r & session::RightDelete));
    // The print right is the view right alone on its access name, as the rule has it.
    dv.setCommandEnabled(CmdPrint, shown && v != u"1" && session::GetAccessRight(kPrintRight) == session::RightView);
    // Voiding changes a permit: it takes the update or delete right, not the view right alone.
    cmdEbtal->setEnabled(shown && v == kFinalState && (r & (session::RightUpdate | session::RightDelete)));
}

// New and Edit first bring sstParent to its first tab. Delete cancels the view's own delete and
// runs deletePermit. Print uses the permit's print statement.
void frmMojavez::DV_CommandClick(int aCommand, bool &aCancel)
{
    switch (aCommand) {
    case CmdNew:
    case CmdEdit:
        if (sstParent->currentIndex() != 0)
            sstParent->setCurrentIndex(0);
        return;
    case CmdDelete:
        aCancel = true;
        deletePermit();
        return;
    case CmdPrint:
        printPermit(QStringLiteral("MojavezKoroojAsVemak"), kPrintStatement);
        return;
    default:
        return;
    }
}

// Asks first and stops on anything but Yes or when no permit is shown; afterwards the list is
// reloaded in every case where a delete was attempted.
void frmMojavez::deletePermit()
{
    if (os::messageBox(kDeleteQuestion, kDeleteFlags, windowTitle()) != os::MbResultYes)
        return;
    const QString permit = shownKey();
    if (permit.isEmpty())
        return;
    core::Hourglass hourglass;
    // Rows and header go together or not at all, and only while the permit stands as shown:
    // the delete holds it to the view's state guard and to the values read, as the view's own
    // Delete does, so a permit another clerk changed meanwhile stays whole. The rows'
    // procedure runs inside that delete, once the header is known to stand.
    m_header->DataView().engine().deleteCurrentHeld(
        QStringLiteral("aMojavezKhorooj_Delete"), [&permit](const datalib::StoreHookCall &) {
            core::session().gConnection->CallSP(QStringLiteral("sp_DelaRadifeMojavez"),
                                                {datalib::SpArg::in(permit, DbType::Text)});
        });
    m_header->Refresh(false, false);
}

// The voucher field is restored through its control (an empty field name), and the gate field by
// name.
void frmMojavez::DV_AfterCommandClick(int aCommand)
{
    // The rows were written with the header, inside its store.
    if (aCommand == CmdSave && !shownKey().isEmpty())
        m_rows->Refresh(false, false);
    if (aCommand == CmdSave || aCommand == CmdAbort) {
        restoreLookup(kGateField, m_gateTag);
        restoreLookup(QString(), m_voucherTag);
    }
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
}

// held is cleared before the null check, so a missing field cannot leave a stale condition waiting
// to be restored.
void frmMojavez::restoreLookup(const QString &field, SavedCondition &saved)
{
    if (!saved.held || !m_header)
        return;
    datalib::DvField *lookup = field.isEmpty() ? fieldOfControl(*m_header, dcbSanadID) : &m_header->Fields()(field);
    saved.held = false;
    if (!lookup)
        return;
    lookup->setComboWhereCondition(saved.condition, saved.params);
    lookup->RefreshCombo(3, 3);
}

// Works only while editing (State() != 0). The original condition is saved on the first focus
// only, so later focuses never overwrite it with the narrowed one, and restore always returns the
// original.
void frmMojavez::dbcVoroodKhoroojId_GotFocus()
{
    if (!m_header || m_header->State() == 0)
        return;
    datalib::DvField &gate = m_header->Fields()(kGateField);
    if (!m_gateTag.held)
        m_gateTag = {true, gate.ComboWhereCondition(), {}};
    gate.setComboWhereCondition(kNotNamedByAPermit);
    gate.RefreshCombo(3, 3);
}

// Narrows once per edit: once the tag is held, later focuses return at once until restoreLookup
// clears it.
void frmMojavez::dcbSanadID_GotFocus()
{
    if (!m_header || m_header->State() == 0 || m_voucherTag.held)
        return;
    datalib::DvField *voucher = fieldOfControl(*m_header, dcbSanadID);
    if (!voucher)
        return;
    m_voucherTag = {true, m_voucherCondition, m_voucherParams};
    QVariantList params = m_voucherParams;
    // The working year's two digits, as the stored dates begin.
    params << QStringLiteral("%1").arg(core::GetWorkingYear() % 100, 2, 10, QLatin1Char('0'));
    voucher->setComboWhereCondition(m_voucherCondition + kVoucherFree, params);
    voucher->RefreshCombo(3, 3);
}

// Collects every failing rule instead of stopping at the first. The gate record is required only
// when gateRecordRequired says so, and the voucher and carrier must each match an entry of their
// combo's list.
void frmMojavez::DV_GetDataValidation(datalib::ErrorList &aErrMsgs)
{
    dataview::CXDataView &dv = *m_header;
    if (gateRecordRequired() && dbvalue::isNull(dv.Fields()(kGateField).Value()))
        aErrMsgs.set(kGateField, kGateRecordMissing);
    if (!dcbSanadID->MatchedWithList())
        if (datalib::DvField *voucher = fieldOfControl(dv, dcbSanadID))
            aErrMsgs.set(voucher->Name(), kVoucherMissing);
    if (dateAfterServerToday()) {
        aErrMsgs.set(QStringLiteral("Date"), kDateAfterToday);
        txtDate->setFocus(Qt::OtherFocusReason);
    }
    if (!dbcBongaheBarbari->MatchedWithList())
        aErrMsgs.set(QStringLiteral("PeymankarID"), kCarrierMissing);
}

// Reads six flags from the warehouse's rules for kExitPermitRules and answers from the sixth. The
// flags start at 0, so one the procedure leaves unset reads as not required.
bool frmMojavez::gateRecordRequired()
{
    core::SessionState &s = core::session();
    qint16 flags[6] = {0, 0, 0, 0, 0, 0};
    s.gConnection->CallSP(QStringLiteral("sp_GetAccessVemak_3"),
                          {datalib::SpArg::in(dbvalue::fromDecimal(s.gVemakSN), DbType::Decimal),
                           datalib::SpArg::in(1.101, DbType::Double), datalib::SpArg::in(kExitPermitRules, DbType::Int16),
                           datalib::SpArg::in(QVariant()), datalib::SpArg::out(flags[0]), datalib::SpArg::out(flags[1]),
                           datalib::SpArg::out(flags[2]), datalib::SpArg::out(flags[3]), datalib::SpArg::out(flags[4]),
                           datalib::SpArg::out(flags[5])});
    return flags[5] == 1;
}

// Returns when the edit command is enabled or the button is disabled. The state goes in as 4 and
// can come back changed. A message from the procedure, or from a DbError it raises, is shown when
// non-empty. The current record is re-read even after No, so the state and buttons are refreshed.
void frmMojavez::cmdEbtal_Click()
{
    if (!m_header || m_header->CommandEnabled(CmdEdit) || !cmdEbtal->isEnabled())
        return;
    core::Hourglass hourglass;
    if (core::TemplateMsgBox(kVoidQuestion, kVoidFlags, windowTitle()) == os::MbResultYes) {
        qint16 state = 4;
        QVariant message;
        try {
            core::session().gConnection->CallSP(
                QStringLiteral("sp_EbtalMojavez"),
                {datalib::SpArg::in(m_header->Fields()(QStringLiteral("MojavezSN")).Value(), DbType::Decimal),
                 datalib::SpArg::inOut(state), datalib::SpArg::out(message)});
        } catch (const DbError &e) {
            message = e.message();
        }
        if (!dbvalue::toText(message).isEmpty())
            core::TemplateMsgBox(dbvalue::toText(message), 0);
    }
    m_header->FetchCurRecord();
}

// Lists vouchers in Vaziyat 4 whose transaction type is in VW_TarakoneshHavale, for the login's
// warehouse, each labelled with its number and transaction description joined by an underscore.
void frmMojavez::BindIssueDocumentCombo()
{
    // The warehouse is the session's key, never a typed text.
    const QString sql =
        QStringLiteral(" SELECT aSanad.SanadSN , CONVERT(char(10),aSanad.Shomareh) + '_' +  atarakonesh.dsc AS Shomareh1  ") +
        QStringLiteral(" From asanad INNER JOIN ") +
        QStringLiteral(" aTarakonesh ON aSanad.TarakoneshID = aTarakonesh.TarakoneshID ") +
        QStringLiteral(" Where aSanad.Tarakoneshid IN (select tarakoneshid from VW_TarakoneshHavale) ") +
        QStringLiteral(" AND aSanad.Vaziyat = 4 AND aSanad.VemakID  = ") + core::session().gVemakSN.toString() +
        QStringLiteral(" Order By aSanad.Shomareh");
    datalib::BindComponent(*core::session().gConnection, dcbSanadID, sql, QStringLiteral("SanadSN"),
                           QStringLiteral("Shomareh1"));
}

// Returns the procedure's result for the number within the login's warehouse.
int frmMojavez::permitsWithNumber(const QString &number)
{
    return core::session().gConnection->CallSP(
        QStringLiteral("sp_ShomarehMojavezVemakExists"),
        {datalib::SpArg::in(number, DbType::Text), datalib::SpArg::in(dbvalue::fromDecimal(core::session().gVemakSN), DbType::Decimal)});
}

// Finishes and releases the date control before unbinding the voucher combo and handing over to
// the base screen's unload; m_fromDate is null afterwards, so a second call skips it.
void frmMojavez::unloadMore()
{
    if (m_fromDate) {
        m_fromDate->Done();
        m_fromDate.reset();
    }
    datalib::UnboundComponent(dcbSanadID);
    ExitPermitScreen::unloadMore();
}

}  // namespace vemak::receiving
