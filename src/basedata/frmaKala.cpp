/*
 * Builds and drives the goods screen over the table aKala. The constructor lays out the detail
 * panel and wires the active-only switch, the Excel button and the text boxes' event filter;
 * Form_Load builds the data view, binds the procurement request-type combo and reads the rial
 * preference. The view's signals then run the handlers in a fixed round: CommandClick records the
 * chosen type and the delete keys, the store hook writes the request-type link inside the goods'
 * own write, and AfterCommandClick shows the type again and closes the audit line. Text boxes are
 * tidied when they lose focus, but only while the view is in state 1 or 2.
 */
#include "basedata/frmaKala.h"

#include "basedata/GoodsScreens.h"
#include "basedata/NormalizeText.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vemak::basedata {

using dataview::CXDataView;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdNew;
using datalib::CmdSave;

// Each name ends in "<~>", the last one included.
const QString frmaKala::kLogFieldNames = QStringLiteral(
    "KalaSN<~>KalaCode<~>Dsc<~>Moshakhasat<~>VahedeSanjeshID<~>NoeKalaID<~>GorooheKalaID<~>NoeMahsoolID<~>NoeAmaliat<~>"
    "ManbaeTahiyeh<~>IsActive<~>st1<~>st3<~>");

namespace {

// This becomes the view's starting WHERE, and m_savedFilter copies it back from the view, so the
// switch restores it in whatever form the view keeps it.
const QString kRowFilter = QStringLiteral(" Isactive<>3");
const QString kActiveOnly = QStringLiteral("  isactive=1 ");
// The combo's rows: TKhadamatSN is the bound key and Sharh is the text shown.
const QString kRequestTypes = QStringLiteral("SELECT   TKhadamatSN , Sharh  FROM     V_tTKhadamat ");
// Only a row with PrefState=1 counts; Form_Load reads the first column of the first row.
const QString kRialPreference =
    QStringLiteral("select PrefVarCharValue from Preferences where preferencekey='DefaultRialikala' and PrefState=1 ");
// The detail code is data a user typed on another screen: it goes as a bound value.
const QString kFinanceDescription = QStringLiteral("select ACC_DET_DESC from VW_MDAccDetails where ACC_DET_CODE=?");

// Removes every space, not only the outer ones: " 12 34" becomes "1234". Tabs and other whitespace
// stay.
QString withoutBlanks(const QString &text)
{
    QString s = text;
    s.remove(u' ');
    return s;
}

// Used as a plain function pointer for fieldExit, which takes QString (*)(const QString &).
QString trimmedText(const QString &text)
{
    return text.trimmed();
}

// A null value and an all-blank text both count as empty, so a combo left on blank fails the
// required checks.
bool isEmptyValue(const QVariant &value)
{
    return dbvalue::toText(value).trimmed().isEmpty();
}

}  // namespace

// The label, the Excel button and the checkbox are created here with objectNames, so they can be
// found by name like the widgets taken with core::named.
frmaKala::frmaKala() : GoodsWindow("frmaKala", QStringLiteral(" كالا"), QStringLiteral("Html\\Kala.htm"))
{
    QWidget *d = picDtl_aKala;
    txtDsc->setMaxLength(120);
    txtMoshakhasat->setMaxLength(50);
    txtBarcode = core::named<QLineEdit>(d, "txtBarcode");
    txtBarcode->setMaxLength(16);

    // Only one later laboratory option is added here. The returned button list is not kept, unlike
    // in the assets screen.
    makeOptionFrames({
        .noeAmaliat = QStringLiteral(" نوع عمليات "),
        .manbaeTahiyeh = QStringLiteral(" نوع خريد "),
        .vaziyat = QStringLiteral(" وضعيت "),
        .st3 = QStringLiteral(" ريالي "),
        .azmayesh = QStringLiteral(" آزمايشگاه "),
        .amval = QStringLiteral(" اموالي "),
        .laterAzmayeshOptions = {QStringLiteral(" اجباري")},
    });

    txtNoInPackage = core::named<QLineEdit>(d, "txtNoInPackage");
    txtDate = core::named<QLineEdit>(d, "txtDate");
    TxtMasterName = core::named<QLineEdit>(d, "TxtMasterName");
    DCMasterStatus = core::named<datalib::DataCombo>(d, "DCMasterStatus");
    TxtMasterName->setReadOnly(true);
    TxtSulmDsc = core::named<QLineEdit>(d, "TxtSulmDsc");
    TxtSulmDsc->setReadOnly(true);
    Label1 = new QLabel(QStringLiteral("نوع درخواست خريد تداركات"), d);
    Label1->setObjectName(QStringLiteral("Label1"));
    dcbNoeDarkhastDededizer = core::named<datalib::DataCombo>(d, "dcbNoeDarkhastDededizer");

    // The boxes go in by grid row: the shared boxes first, then row 3 for barcode, pack count and
    // date, the option frames in row 4, and the master-data and finance rows 5 and 6.
    layOutFirstBoxes();
    place(3, 0, QStringLiteral("بارکد"), txtBarcode);
    place(3, 1, QStringLiteral("تعداد در کارتن"), txtNoInPackage);
    place(3, 2, QStringLiteral("تاريخ ايجاد"), txtDate);
    layOutOptionFrames(4);
    place(5, 0, QStringLiteral("شرح در مستر ديتا/ فروش"), TxtMasterName);
    place(5, 1, QStringLiteral("وضعيت کالا در مسترديتا"), DCMasterStatus);
    place(6, 0, QStringLiteral("شرح تفصيلي در جامع مالي"), TxtSulmDsc);
    // The label and the combo take columns 2 and 3 directly, because place() pairs a caption with
    // a box and this label is its own widget.
    m_panel->addWidget(Label1, 6, 2);
    m_panel->addWidget(dcbNoeDarkhastDededizer, 6, 3);

    ChkActiveProduct = new QCheckBox(QStringLiteral("صرفا نمايش کالاهاي فعال"), this);
    ChkActiveProduct->setObjectName(QStringLiteral("ChkActiveProduct"));
    cmdExcel = new QPushButton(QStringLiteral("اکسل"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));

    layOutWindow({ChkActiveProduct, cmdExcel}, 900, 640);

    // Only the code and barcode boxes are limited to digits. A pasted value can still bring
    // spaces, which fieldExit strips from the code.
    core::installDigitsOnlyKeys(txtKalaCode);
    core::installDigitsOnlyKeys(txtBarcode);
    // The filter sees all three boxes for keyboard switching. Only their FocusOut events change
    // field values.
    for (QLineEdit *box : {txtKalaCode, txtDsc, txtMoshakhasat})
        box->installEventFilter(this);
    connect(ChkActiveProduct, &QCheckBox::clicked, this, [this] { ChkActiveProduct_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
}

frmaKala::~frmaKala()
{
    // The destructor unloads again, so Form_Unload runs even when the window is destroyed without
    // a close.
    Form_Unload();
}

void frmaKala::Form_Load()
{
    // The view is built and refreshed before the combo is bound. The first FillDetailsWithData can
    // therefore run before the combo has any rows.
    buildDataView();
    core::CenterForm(this);
    setTahomaFonts();

    datalib::Connection &connection = *core::session().gConnection;
    dcbNoeDarkhastDededizer->setVisible(true);
    Label1->setVisible(true);
    datalib::BindComponent(connection, dcbNoeDarkhastDededizer, kRequestTypes, QStringLiteral("TKhadamatSN"),
                           QStringLiteral("Sharh"));
    // This flag tells unloadLast that the combo needs unbinding.
    m_comboBound = true;

    const datalib::Recordset preference = connection.Execute(kRialPreference);
    // The default stays false when there is no active row, when the value is null, or when the
    // text is not a number. Only a number equal to 1 turns it on: " 1 " or "1.0" gives true, while
    // "2" or "yes" gives false.
    m_rialByDefault = false;
    if (!preference.isEmpty() && !dbvalue::isNull(preference.value(0))) {
        bool number = false;
        const double value = dbvalue::toText(preference.value(0)).trimmed().toDouble(&number);
        m_rialByDefault = number && value == 1;
    }
}

void frmaKala::buildDataView()
{
    core::SessionState &s = core::session();
    // The view must exist before any handler runs, because the handlers dereference m_dv without a
    // check.
    CXDataView &dv = newGoodsView(255);
    dv.setTableName(QStringLiteral("aKala"));
    dv.AddJoin(QStringLiteral("aKala"), 1, QStringLiteral("VW_ShowDscMasterData"), QStringLiteral("kalasn"),
               QStringLiteral("kalasn"));
    dv.setAccessRight(session::GetAccessRight(dv.TableName()));
    dv.setSQLWhere(kRowFilter);
    // m_savedFilter is read back after setSQLWhere so that ChkActiveProduct_Click can return to
    // exactly this filter.
    m_savedFilter = dv.SQLWhere();

    datalib::DataViewFields &fields = dv.Fields();
    // The key field has no box. Its third argument comes from the session's gSNOption, and its
    // default is the decimal parsed from "0.101".
    fields.Add(QStringLiteral("KalaSN"), QString(), s.gSNOption)
        .setDefaultValue(dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.101"))));
    fields.Add(QStringLiteral("KalaCode"), txtKalaCode);
    fields.Add(QStringLiteral("Dsc"), txtDsc);
    fields.Add(QStringLiteral("VahedeSanjeshID"), dcbVahedeSanjeshID);
    fields.Add(QStringLiteral("Moshakhasat"), txtMoshakhasat);
    fields.Add(QStringLiteral("NoeKalaID"), dcbNoeKalaID);
    fields.Add(QStringLiteral("GorooheKalaID"), dcbGorooheKalaID);
    fields.Add(QStringLiteral("NoeMahsoolID"), dcbNoeMahsoolID);
    fields.Add(QStringLiteral("Vazn"), txtvazn);
    fields.Add(QStringLiteral("hajm"), txthajm);
    fields.Add(QStringLiteral("barcode"), txtBarcode).setCaption(QStringLiteral("بارکد"));
    // Binds a column to an option frame. The base and the default come from the caller:
    // NoeAmaliat, ManbaeTahiyeh and IsActive use 1 and 1, while the others use 0 and 0.
    auto frameField = [&fields](const char *name, QGroupBox *box, int base, int defaultValue) -> datalib::DvField & {
        datalib::DvField &f = fields.Add(QString::fromLatin1(name), box);
        f.setOptionBase(base);
        f.setDefaultValue(defaultValue);
        return f;
    };
    frameField("NoeAmaliat", fraNoeAmaliat, 1, 1);
    frameField("ManbaeTahiyeh", FraManbaeTahiyeh, 1, 1);
    frameField("IsActive", fraVaziyat, 1, 1);
    frameField("st3", frmSt3, 0, 0);
    frameField("Azmayesh", frmAzmayesh, 0, 0).setCaption(QStringLiteral("نتيجه آزمايشگاه"));
    // st1 and NoInPackage are locked for both insert and update, so their boxes only show stored
    // values.
    datalib::DvField &st1 = frameField("st1", frmAmval, 0, 0);
    st1.setLockInsert(true);
    st1.setLockUpdate(true);
    datalib::DvField &package = fields.Add(QStringLiteral("NoInPackage"), txtNoInPackage);
    package.setCaption(QStringLiteral("تعداد در کارتن"));
    package.setLockInsert(true);
    package.setLockUpdate(true);
    // The creation date takes the session's work date as its default for a new row, and it is
    // locked against user edits in both modes.
    datalib::DvField &created = fields.Add(QStringLiteral("DateEjad"), txtDate, 2);
    created.setDefaultValue(s.gWorkShamsiDate);
    created.setLockInsert(true);
    created.setLockUpdate(true);
    fields.Add(QStringLiteral("ForooshCode")).setCaption(QStringLiteral("کد فروش"));
    fields.Add(QStringLiteral("ACC_DET_CODE")).setCaption(QStringLiteral("کد تفصيلي"));
    fields.Add(QStringLiteral("kalaaccdetails")).setCaption(QStringLiteral(" کد تفصيلي جامع مالي "));
    fields.Add(QStringLiteral("Cost_CODE")).setCaption(QStringLiteral("کد مرکز ارزش"));
    // These fields have no box and take 1 as their third argument. Unqstr is filled by
    // CommandClick on Save.
    fields.Add(QStringLiteral("lead_f"), QString(), 1);
    fields.Add(QStringLiteral("lead_d"), QString(), 1);
    fields.Add(QStringLiteral("Unqstr"), QString(), 1);
    // Whether the user-name field is shown depends on the user's right on "aKala_UserID_Name"
    // being 15. A new row's default is the user id and name joined by '_', for example 7 and "ali"
    // give "7_ali".
    fields.Add(QStringLiteral("UserID_Name"), QString(), session::GetAccessRight(QStringLiteral("aKala_UserID_Name")) == 15 ? 0 : 1)
        .setDefaultValue(QString(QString::number(s.gUserID) + u'_' + s.gUserName));
    fields.Add(QStringLiteral("NoInpackage_Std"), QString(), 1);
    // A line box bound to a look-up would show its key; the box shows the looked-up text
    // whenever a row is shown (FillDetailsWithData).
    fields.Add(QStringLiteral("kalaSn->VW_ShowDscMasterData.MasterDsc AS MasterDsc"))
        .setCaption(QStringLiteral("شرح کالا در مسترديتا/فروش"));
    // The status uses the look-up syntax through the VW_ShowDscMasterData join added above on
    // kalasn.
    fields.Add(QStringLiteral("kalaSn->VW_ShowDscMasterData.MasterStatusDsc AS MasterStatusDsc"), DCMasterStatus)
        .setCaption(QStringLiteral("وضعيت کالا در مسترديتا"));

    dv.setUpdateSPName(session::GetAccessRight(QStringLiteral("X_aKala_Update")) == 15 ? QStringLiteral("X_aKala_Update")
                                                                                       : QStringLiteral("aKala_Update"));

    // Every handler uses Qt::DirectConnection, so it runs inside the emitting call. That is how
    // writes to aCancel and aErrMsgs reach the view before it goes on.
    connect(&dv, &CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &aClip, bool aFetched) { DV_aKala_FillDetailsWithData(aClip, aFetched); },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::GetDataValidation, this,
            [this](const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs) {
                DV_aKala_GetDataValidation(aValues, aErrMsgs);
            },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DV_aKala_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterSPExecute, this, [this](int, const datalib::StoreCommand &) { m_audit.noteWrite(); },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterCommandClick, this, [this](int aCommand) { DV_aKala_AfterCommandClick(aCommand); },
            Qt::DirectConnection);
    // The hook runs inside the goods row's own store call. An exception thrown there refuses that
    // write.
    dv.setStoreHook([this](const datalib::StoreHookCall &call) { DV_aKala_StoreLink(call); });

    // The first refresh runs FillDetailsWithData for the first row while the combo is still
    // unbound.
    dv.Refresh(false, false);
}

void frmaKala::unloadLast()
{
    GoodsWindow::unloadLast();
    // The guard stops a second unbinding if unloadLast runs more than once.
    if (m_comboBound) {
        datalib::UnboundComponent(dcbNoeDarkhastDededizer);
        m_comboBound = false;
    }
}

bool frmaKala::comboVisible() const
{
    // isHidden reflects an explicit hide rather than whether the window is on screen, so the check
    // holds before the window is shown and while it is minimized.
    return !dcbNoeDarkhastDededizer->isHidden();
}

void frmaKala::DV_aKala_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched)
{
    CXDataView &dv = *m_dv;
    // The master description is copied on every call, including when no row was fetched, so that
    // the line box does not keep the last goods item's text.
    TxtMasterName->setText(dv.Fields()(QStringLiteral("MasterDsc")).Text());
    if (!aFetched)
        return;
    allowEditOfGoods(dv, aClip);

    // An empty detail code is sent as "0". If the query returns no row, the finance description is
    // cleared.
    const QString detailCode = dbvalue::toText(aClip(QStringLiteral("kalaaccdetails")));
    const datalib::Recordset description = core::session().gConnection->Execute(
        kFinanceDescription, {detailCode.isEmpty() ? QStringLiteral("0") : detailCode});
    TxtSulmDsc->setText(description.isEmpty() ? QString() : dbvalue::toText(description.value(0)));

    // The shown key and type are what DV_aKala_StoreLink later compares against the stored link.
    m_shownKalaSN = aClip(QStringLiteral("KalaSN"));
    m_shownType =
        showRequestTypeOf(dcbNoeDarkhastDededizer, aClip(QStringLiteral("KalaSN")), aClip(QStringLiteral("GorooheKalaID")));
}

void frmaKala::DV_aKala_GetDataValidation(const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs)
{
    // Because of the else-if, only one of the two required-field messages can appear: a missing
    // group hides a missing type. The length check always runs as well.
    if (isEmptyValue(aValues(QStringLiteral("GorooheKalaID"))))
        aErrMsgs.set(QStringLiteral("GorooheKalaID"), QStringLiteral("گروه كالا را مشخص نماييد"));
    else if (isEmptyValue(aValues(QStringLiteral("NoeKalaID"))))
        aErrMsgs.set(QStringLiteral("NoeKalaID"), QStringLiteral("نوع كالا را مشخص نماييد"));
    // Length is counted after trimming, so "12345678901" (11 characters) is refused and "
    // 1234567890 " passes.
    if (dbvalue::toText(aValues(QStringLiteral("KalaCode"))).trimmed().size() > 10)
        aErrMsgs.set(QStringLiteral("KalaCode"), QStringLiteral("كد كالا نمي تواند بيشتر از 10 رقم باشد "));
}

void frmaKala::DV_aKala_CommandClick(int aCommand, bool &aCancel)
{
    CXDataView &dv = *m_dv;
    // The type is recorded before every command, so the hook writes the choice as it stood when
    // the button was pressed.
    if (comboVisible())
        m_chosenType = chosenRequestType(dcbNoeDarkhastDededizer);

    if (aCommand == CmdDelete) {
        QString message;
        {
            // The Hourglass lives only in this block, so the cursor is restored before any message
            // box appears.
            core::Hourglass hourglass;
            core::session().gConnection->CallSP(
                QStringLiteral("_sp_CheckExisitKala_2"),
                {datalib::SpArg::in(dbvalue::toText(dv.Fields()(QStringLiteral("KalaCode")).Value()), DbType::Text),
                 datalib::SpArg::out(message)});
        }
        // Any non-empty output from the procedure cancels the delete and is shown as the error
        // message.
        if (!message.isEmpty()) {
            aCancel = true;
            core::TemplateMsgBox(message, os::MbCritical);
        }
        // Both keys are taken before the row goes, so the hook can still remove the link after the
        // goods row is gone. The group is normalised through keyNumber.
        m_deleteKalaSN = dv.Fields()(QStringLiteral("kalasn")).Value();
        m_deleteGorooheKalaID = dbvalue::fromDecimal(keyNumber(dv.Fields()(QStringLiteral("GorooheKalaID")).Value()));
    }

    // Unqstr is always rebuilt from Dsc through NormalizeText just before a Save, so it follows
    // the description that is saved.
    if (aCommand == CmdSave)
        dv.Fields()(QStringLiteral("Unqstr"))
            .setValue(NormalizeText(dbvalue::toText(dv.Fields()(QStringLiteral("Dsc")).Value())));

    // The audit line starts after Unqstr is set, so the starting snapshot already includes it.
    m_audit.commandStarting(dv, aCommand);

    // Only the default is set here, before the new row exists. AfterCommandClick then puts the
    // value into the row through selectRialOption.
    if (aCommand == CmdNew)
        dv.Fields()(QStringLiteral("st3")).setDefaultValue(m_rialByDefault ? 1 : 0);
}

void frmaKala::DV_aKala_AfterCommandClick(int aCommand)
{
    CXDataView &dv = *m_dv;

    if (aCommand == CmdNew)
        m_newPressed = true;

    if (aCommand == CmdDelete) {
        // The delete snapshot is cleared only when the combo is shown and a write was recorded. A
        // cancelled or refused delete keeps its keys.
        if (comboVisible() && m_audit.wrote()) {
            m_deleteKalaSN = dbvalue::fromDecimal(Decimal());
            m_deleteGorooheKalaID = dbvalue::fromDecimal(Decimal());
        }
        m_newPressed = false;
    }

    // The link itself went with the goods' write (DV_aKala_StoreLink); Abort writes nothing.
    if (aCommand == CmdSave || (aCommand == CmdAbort && m_newPressed)) {
        if (comboVisible() && m_audit.wrote())
            showRequestType(dcbNoeDarkhastDededizer, m_chosenType);
        m_newPressed = false;
    }

    dataview::clsManiFest().ChangeCtlContainer_DataView(this);

    if (aCommand == CmdNew)
        selectRialOption();

    // Last: a line the disk refuses leaves the window as the stored save shows it.
    m_audit.commandEnded(dv);
}

// Does nothing while the combo is hidden, so no link is read or written. The Hourglass covers
// every database call that follows.
void frmaKala::DV_aKala_StoreLink(const datalib::StoreHookCall &call)
{
    if (!comboVisible())
        return;
    datalib::Connection &connection = *core::session().gConnection;
    core::Hourglass hourglass;
    // For an update or a delete, the type stored now is compared with the one read when the row
    // was shown, and keys are compared through keyNumber. On a mismatch, the new key and type
    // become the shown pair and the stored type is displayed, so a retried Save compares against
    // what is now on disk.
    if (call.kind != datalib::StoreKind::Insert) {
        // What the goods' write replaces or removes must be the type the screen showed for
        // this goods item; one another clerk set, changed or removed since stands, and the
        // goods' own change goes back with the link's.
        const QVariant stored = heldTKhadamatID(connection, call.key);
        if (keyNumber(call.key) != keyNumber(m_shownKalaSN) || keyNumber(stored) != keyNumber(m_shownType)) {
            m_shownKalaSN = call.key;
            m_shownType = stored;
            showRequestType(dcbNoeDarkhastDededizer, stored);
            throw datalib::StaleRowError();
        }
    }
    // A delete only removes the link, using the snapshot taken in CommandClick. No new link is
    // written.
    if (call.kind == datalib::StoreKind::Delete) {
        deleteTKhadamatLink(connection, m_deleteGorooheKalaID, m_deleteKalaSN);
        return;
    }
    // The group is the value being written, not the old one. For example, a goods item moved from
    // group 3 to group 5 gets its link replaced under group 5.
    const QVariant group = call.writtenValue(QStringLiteral("GorooheKalaID"));
    deleteTKhadamatLink(connection, group, call.key);
    insertTKhadamatLink(connection, m_chosenType, group, call.key);
}

void frmaKala::selectRialOption()
{
    // The rial option is set only when the view is in state 1. In any other state the stored value
    // stays.
    if (m_dv && m_dv->State() == 1)
        m_dv->Fields()(QStringLiteral("st3")).setValue(m_rialByDefault ? 1 : 0);
}

void frmaKala::ChkActiveProduct_Click()
{
    // When checked, the filter is replaced with isactive=1. Unchecking restores the saved "
    // Isactive<>3" filter, and each change refreshes the view.
    m_dv->setSQLWhere(ChkActiveProduct->isChecked() ? kActiveOnly : m_savedFilter);
    m_dv->Refresh(false, false);
}

void frmaKala::fieldExit(QLineEdit *box, const QString &field, QString (*fix)(const QString &))
{
    // Outside states 1 and 2, or on a locked field, the text is left alone. This keeps a shown row
    // from being changed just by leaving a box.
    if (!m_dv || (m_dv->State() != 1 && m_dv->State() != 2))
        return;
    datalib::DvField &f = m_dv->Fields()(field);
    if (!f.editableNow())
        return;
    const QString fixed = fix(box->text());
    // The field is written only when the fix changed the text, so a box that is left untouched
    // does not mark the row as edited. A text that fixes to empty is stored as null.
    if (fixed != box->text())
        f.setValue(fixed.isEmpty() ? QVariant() : QVariant(fixed));
}

bool frmaKala::eventFilter(QObject *watched, QEvent *event)
{
    switchNameKeyboard(watched, event, txtDsc, txtMoshakhasat);
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtKalaCode)
            fieldExit(txtKalaCode, QStringLiteral("KalaCode"), withoutBlanks);
        else if (watched == txtDsc)
            fieldExit(txtDsc, QStringLiteral("Dsc"), trimmedText);
        else if (watched == txtMoshakhasat)
            fieldExit(txtMoshakhasat, QStringLiteral("Moshakhasat"), trimmedText);
    }
    // Never swallows an event, so every box still gets its normal focus and key handling.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vemak::basedata
