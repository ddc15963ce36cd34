/*
 * Links production-warehouse issue vouchers to distribution requests in a grid-edited view over
 * VemakOR. A LinkScreenProfile chooses the class name, caption and view options, and whether the
 * production side's date filter, joins, full field set and send button exist. On that side the
 * view shows the session's warehouse from a chosen date. Two hidden data combos hold the voucher
 * and permit lists; on focus they are rebound according to the view state and the current values,
 * then copied into the open grid cell editor. Command clicks rebind the voucher list and check the
 * required fields before a save. Each current row's Status enables the commands and the send.
 */
#include "stocktaking/Frm_VemakOr.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/DateRangeCondition.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"
#include "session/Rights.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::stocktaking {

using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

const QString Frm_VemakOr::kCaption = QStringLiteral("فرم ارتباطي وماک توليدي و شرکت پخش");

namespace {

const QString kLinkAccess = QStringLiteral("VemakOR");
const QString kSendAccess = QStringLiteral("Cmd_SendToOr");
const QString kDocumentField = QStringLiteral("shomarehSanad");
const QString kPermitField = QStringLiteral("mojavezid");

// Each query takes one key for its ?, bound through bindList: a permit key, the session's
// warehouse key, or a voucher key, in that order.
const QString kDocumentsOfPermit = QStringLiteral(
    "select sanadsn,shomareh from tmojavez inner join asanad on asanad.mojavezid=tmojavez.mojavezsn  where mojavezid= ?");
const QString kDocumentsOfWarehouse =
    QStringLiteral(" Select sanadsn,Convert(Varchar,shomareh) As  shomareh from Vw_SanadOR  where fVemakID = ?");
const QString kPermitsOfDocument = QStringLiteral(
    "select mojavezsn,mojavezno from tmojavez inner join asanad on asanad.mojavezid=tmojavez.mojavezsn  where sanadsn= ?");

const QString kDateMessage = QStringLiteral("لطفا تاريخ را صحيح وارد بفرماييد");
const QString kDateTitle = QStringLiteral("خطاي ورود داده کاربر");

// The required fields of a save, in the order their messages show (blanks kept).
const std::pair<const char *, const char *> kRequiredFields[] = {
    {"AO_BarnamehNO", " لطفا شماره بارنامه را وارد بفرماييد "},
    {"AO_Barnameh_Price", " لطفا مبلغ بارنامه را وارد بفرماييد "},
    {"shomarehSanad", " لطفا شماره سند را به صورت صحيح وارد بفرماييد "},
    {"mojavezid", " لطفا شماره مجوز را به صورت صحيح وارد بفرماييد "},
};

}  // namespace

Frm_VemakOr::Frm_VemakOr(const LinkScreenProfile &profile)
    : ScreenBase(profile.className, QString::fromUtf16(profile.caption)), m_profile(profile)
{
    Lblfdate = core::named<QLabel>(this, "Lblfdate", QStringLiteral("نمايش از تاريخ"));
    Fdate = new core::ShamsiD(this);
    Fdate->setObjectName(QStringLiteral("Fdate"));
    CmdSetDate = core::named<QPushButton>(this, "CmdSetDate", QStringLiteral("اجرا"));
    Cmd_SendToOr = core::named<QPushButton>(this, "Cmd_SendToOr", QStringLiteral("نهايي و ارسال به OR"));
    // Stays disabled until DV_VemakOR_FillDetailsWithData sees a current row that may be sent.
    Cmd_SendToOr->setEnabled(false);
    Pic_Master = box("Pic_Master");
    PicMC = box("PicMC");
    PicMN = box("PicMN");
    // These combos are never shown; they only hold the bound voucher and permit lists that are
    // copied into the grid's cell editors.
    DC_ShomarehSanad = new datalib::DataCombo(this);
    DC_ShomarehSanad->setObjectName(QStringLiteral("DC_ShomarehSanad"));
    DC_ShomarehSanad->hide();
    DC_MojavezNO = new datalib::DataCombo(this);
    DC_MojavezNO->setObjectName(QStringLiteral("DC_MojavezNO"));
    DC_MojavezNO->hide();

    // Outside the production side these controls are hidden; there BuildLinkView sets up neither
    // the date filter nor the send handling.
    if (!profile.productionSide) {
        for (QWidget *w : std::initializer_list<QWidget *>{Lblfdate, Fdate, CmdSetDate, Cmd_SendToOr})
            w->hide();
    }
    auto *top = new QHBoxLayout;
    top->addWidget(Lblfdate);
    top->addWidget(Fdate);
    top->addWidget(CmdSetDate);
    top->addStretch(1);
    top->addWidget(Cmd_SendToOr);
    auto *bar = new QHBoxLayout;
    bar->addWidget(PicMC, 1);
    bar->addWidget(PicMN);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Pic_Master, 1);
    layout->addLayout(bar);
    resize(1000, 560);

    connect(CmdSetDate, &QPushButton::clicked, this, [this] { CmdSetDate_Click(); });
    connect(Cmd_SendToOr, &QPushButton::clicked, this, [this] { Cmd_SendToOr_Click(); });
}

Frm_VemakOr::~Frm_VemakOr()
{
    Form_Unload();
}

void Frm_VemakOr::Form_Load()
{
    // Without form tuning Fdate is left unset, so on the production side applyDateFilter finds it
    // blank and no where clause is set.
    if (!m_profile.formTuning) {
        BuildLinkView();
        return;
    }
    core::CenterForm(this);
    // The first day of the year in the stored form, also from 1400 on (the short form of
    // today then has a four-digit year).
    Fdate->setDateString(core::ShamsiStoredDate(core::TodayShamsi()).left(2) + QStringLiteral("0101"));
    // Fdate must hold the start of the year before this call, because BuildLinkView builds its
    // first filter from Fdate->DateString().
    BuildLinkView();
    setTahomaFonts();
    tuneFrames();
}

void Frm_VemakOr::BuildLinkView()
{
    core::SessionState &s = core::session();
    dataview::CXDataView &v = newView();
    m_view = &v;
    v.Init(Pic_Master, nullptr, PicMC, PicMN, m_profile.options);
    v.setEditInGrid(true);
    v.setTableName(QStringLiteral("VemakOR"));
    // A row another clerk has sent meanwhile is final: it is neither saved back nor deleted.
    v.setStateGuard(
        datalib::RowStateGuard::editAndDeleteIn(QStringLiteral("Status"),
            datalib::StateSet::only({0}),
            QStringLiteral("اين رديف به سيستم OR ارسال شده است و تغيير نمي كند")));
    // Outside the production side only the access right and the basic fields are set. The command,
    // detail and cell-editor signals are not connected, so the hidden combos and the
    // required-field checks are never used.
    if (!m_profile.productionSide) {
        v.setAccessRight(session::GetAccessRight(kLinkAccess));
        addBareFields();
        v.Refresh(false, false);
        return;
    }
    // The voucher's number through the row's own voucher, kept when there is none; the
    // warehouse through the row's permit.
    v.AddJoin(QStringLiteral("VemakOR"), 1, QStringLiteral("Vw_sanad_Havaleh"), QStringLiteral("Sanadid"), QStringLiteral("sanadsn"));
    v.AddJoin(QStringLiteral("VemakOR"), 1, QStringLiteral("tMojavez"), QStringLiteral("mojavezid"), QStringLiteral("MojavezSN"));
    v.AddJoin(QStringLiteral("VemakOR"), 1, QStringLiteral("Vw_VehicleGroup"), QStringLiteral("VehicleGroupID"),
              QStringLiteral("VehicleGroupSN"));
    v.AddJoin(QStringLiteral("VemakOR"), 1, QStringLiteral("vw_city"), QStringLiteral("SourceCityID"), QStringLiteral("CitySN"));
    v.AddJoin(QStringLiteral("VemakOR"), 1, QStringLiteral("vw_city"), QStringLiteral("DestinationCityID"), QStringLiteral("CitySN"));
    // The result is ignored: an invalid start date leaves no where clause until CmdSetDate_Click
    // applies a valid one.
    applyDateFilter(Fdate->DateString());
    v.setAccessRight(session::GetAccessRight(kLinkAccess));

    addField(QStringLiteral("AO_SN"), QString(), QString(), 1);
    addField(QStringLiteral("AO_Date"), QStringLiteral("TextBox"), QStringLiteral("تاريخ"), 2)
        .setDefaultValue(core::ShamsiStoredDate(core::TodayShamsi()));
    addField(QStringLiteral("AO_BarnamehNO"), QStringLiteral("Textbox"), QStringLiteral("شماره بارنامه"));
    addField(QStringLiteral("AO_Barnameh_Price"), QStringLiteral("textbox"), QStringLiteral("مبلغ بارنامه"));
    addField(QStringLiteral("Sanadid -> Vw_sanad_Havaleh.shomareh as shomarehSanad"), QStringLiteral("Datacombo"),
        QStringLiteral("شماره سند"));
    addField(QStringLiteral("mojavezid"), QStringLiteral("DataCombo"), QStringLiteral("شماره مجوز"));
    // Option base 0 makes the stored 0 موقت and 1 نهايي; 1 is the value
    // DV_VemakOR_FillDetailsWithData tests. New rows start at 0.
    datalib::DvField &status = addField(QStringLiteral("Status"), QStringLiteral("Frame(موقت,نهايي)<Disabled>"), QStringLiteral("وضعيت"));
    status.setOptionBase(0);
    status.setDefaultValue(0);
    addField(QStringLiteral("AO_Description"), QStringLiteral("textbox"), QStringLiteral("توضيحات شرکت توليدي"));
    // No option base: the view's default 1 matches the stored request types 1 to 3.
    addField(QStringLiteral("RequestTypeID"), QStringLiteral("frame(عادي,سريع,اضطراري)<disabled>"), QStringLiteral("نوع درخواست"));
    addField(QStringLiteral("RequestDate"), QStringLiteral("textbox<disabled>"), QStringLiteral("تاريخ درخواست"));
    addField(QStringLiteral("RequestTime"), QStringLiteral("textbox<disabled>"), QStringLiteral("زمان درخواست"));
    addField(QStringLiteral("VehicleGroupID->Vw_VehicleGroup.VehicleGroupDsc as VehicleGroupDsc"), QStringLiteral("datacombo<disabled>"),
        QStringLiteral("نوع خودرو"));
    addField(QStringLiteral("SourceCityID->vw_city.CityName as Sourcecity"), QStringLiteral("datacombo<disabled>"),
        QStringLiteral("شهر مبدا"));
    addField(QStringLiteral("DestinationCityID->vw_city.CityName as Destinationcity"), QStringLiteral("datacombo<disabled>"),
        QStringLiteral("شهر مقصد"));
    addField(QStringLiteral("Weight1"), QStringLiteral("textbox<disabled>"), QStringLiteral("وزن"));
    addField(QStringLiteral("Volume1"), QStringLiteral("textbox<disabled>"), QStringLiteral("حجم"));
    addField(QStringLiteral("Price"), QStringLiteral("textbox<disabled>"), QStringLiteral("قيمت"));
    addField(QStringLiteral("Description1"), QStringLiteral("textbox<disabled>"), QStringLiteral("توضيحات شرکت پخش"));
    // Defaults to the session user's key and is shown with the session's gSNOption.
    addField(QStringLiteral("UserID"), QStringLiteral("textbox<disabled>"), QStringLiteral("کد کاربر"), s.gSNOption).setDefaultValue(s.gUserID);
    addField(QStringLiteral("linkcode"), QStringLiteral("textbox<disabled>"), QStringLiteral("کد رابط"), s.gSNOption);

    // The direct connections run the handlers inside the emit, so an aCancel set in
    // DV_VemakOR_CommandClick is already set when the emit returns.
    connect(&v, &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DV_VemakOR_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    connect(&v, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &aClip, bool) { DV_VemakOR_FillDetailsWithData(aClip); }, Qt::DirectConnection);
    connect(&v.DataView(), &datalib::DataView::cellEditorOpened, this,
            [this](datalib::DvField *field, QWidget *editor) { cellEditorOpened(field, editor); }, Qt::DirectConnection);
    v.Refresh(false, false);
}

datalib::DvField &Frm_VemakOr::addField(const QString &expression, const QString &kind, const QString &caption, int option)
{
    // A blank caption leaves the field's caption as Add made it.
    datalib::DvField &field = m_view->Fields().Add(expression, kind, option);
    if (!caption.isEmpty())
        field.setCaption(caption);
    return field;
}

void Frm_VemakOr::addBareFields()
{
    addField(QStringLiteral("AO_SN"), QString(), QString(), 1);
    addField(QStringLiteral("AO_Date"), QStringLiteral("TextBox"), QStringLiteral("تاريخ"), 2).setDefaultValue(core::TodayShamsi());
    addField(QStringLiteral("AO_BarnamehNO"), QStringLiteral("Textbox"), QStringLiteral("شماره بارنامه"));
    addField(QStringLiteral("AO_Barnameh_Price"), QStringLiteral("textbox"), QStringLiteral("مبلغ بارنامه"));
    addField(QStringLiteral("Sanadid->aSanad.Shomareh"), QStringLiteral("DataCombo"), QStringLiteral("شماره سند"));
    // The permit is chosen by its description among every permit and request.
    m_view->AddJoin(QStringLiteral("VemakOR"), 1, QStringLiteral("v_MojavezAll"), QStringLiteral("mojavezid"), QStringLiteral("MojavezSN"));
    addField(QStringLiteral("mojavezid->v_MojavezAll.MojavezDsc"), QStringLiteral("datacombo"), QStringLiteral("شماره مجوز"));
    // Shown, never typed: the production side's send is what makes a row final, and a row
    // marked final by hand would never be sent.
    datalib::DvField &status = addField(QStringLiteral("Status"), QStringLiteral("Frame(موقت,نهايي)<Disabled>"), QStringLiteral("وضعيت"));
    status.setOptionBase(0);
    status.setDefaultValue(0);
    addField(QStringLiteral("AO_Description"), QStringLiteral("textbox"), QStringLiteral("توضيحات"));
}

bool Frm_VemakOr::applyDateFilter(const QString &date)
{
    // Blank input returns false and leaves the view's filter as it was.
    if (date.trimmed().isEmpty())
        return false;
    shamsi::StoredCondition from;
    try {
        // Only a lower bound is given; the empty second end leaves the range open, so rows from
        // that date onward show. A bad date throws DateError, which also returns false with the
        // filter unchanged.
        from = datalib::dateRangeCondition(QStringLiteral("AO_Date"), date.trimmed(), QString());
    } catch (const shamsi::DateError &) {
        return false;
    }
    // The warehouse key comes first to fill the ? before "And", followed by the condition's own
    // parameters in their order.
    QVariantList params{dbvalue::fromDecimal(core::session().gVemakSN)};
    params << from.params;
    m_view->setSQLWhere(QStringLiteral(" fVemakID= ? And ") + from.sql, params);
    return true;
}

void Frm_VemakOr::CmdSetDate_Click()
{
    // On failure the previous filter stays and the view is not refreshed.
    if (!applyDateFilter(Fdate->DateString())) {
        os::systemMessageBox(kDateMessage, os::MbCritical, kDateTitle);
        return;
    }
    m_view->Refresh(false, false);
}

void Frm_VemakOr::Cmd_SendToOr_Click()
{
    // MbDefaultButton2 makes No the default button, so pressing Enter does not send.
    const int answer = core::TemplateMsgBox(QStringLiteral("آيا اطلاعات نهايي و به سيستم OR منتقل گردد ؟"),
                                            os::MbYesNo | os::MbQuestion | os::MbDefaultButton2 | os::MbRtlReading,
                                            QString(QStringLiteral("ارسال اطلاعات از ") + core::session().gVemakName));
    if (answer != os::MbResultYes)
        return;
    core::Hourglass hourglass;
    try {
        // The procedure gets the current row's permit key as a decimal. A database error is shown
        // but does not stop the re-read below.
        core::session().gConnection->CallSP(QStringLiteral("SP_SendToOR"),
                                            {datalib::SpArg::in(fieldValue(kPermitField), DbType::Decimal)});
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRtlReading, QStringLiteral("خطا"));
    }
    // Re-reads the current record so the row shows what the procedure changed.
    m_view->FetchCurRecord();
}

QVariant Frm_VemakOr::fieldValue(const QString &name)
{
    return m_view->Fields()(name).Value();
}

bool Frm_VemakOr::isEmptyValue(const QVariant &v) const
{
    // Null, empty and whitespace-only text all count as empty; for example, a bill number of "  "
    // fails the required check.
    return dbvalue::isNull(v) || dbvalue::toText(v).trimmed().isEmpty();
}

void Frm_VemakOr::bindList(datalib::DataCombo *combo, const QString &sql, const QVariant &key, const QString &bound,
                           const QString &shown)
{
    try {
        // The single key is passed as the query's parameter; on a database error only the message
        // is shown.
        datalib::BindComponent(*core::session().gConnection, combo, sql, QVariantList{key}, bound, shown, QString(), 3, 3);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRtlReading, QStringLiteral("خطا"));
    }
}

void Frm_VemakOr::copyList(datalib::DataCombo *from, datalib::DataCombo *to)
{
    // to is null when no editor of that field is open, and then nothing is copied.
    if (to)
        to->setList(from->list());
}

void Frm_VemakOr::bindDocumentsOfPermit(const QVariant &permit)
{
    bindList(DC_ShomarehSanad, kDocumentsOfPermit, permit, QStringLiteral("sanadsn"), QStringLiteral("shomareh"));
    copyList(DC_ShomarehSanad, m_documentEditor);
}

void Frm_VemakOr::bindDocumentsOfWarehouse()
{
    bindList(DC_ShomarehSanad, kDocumentsOfWarehouse, dbvalue::fromDecimal(core::session().gVemakSN), QStringLiteral("sanadsn"),
             QStringLiteral("shomareh"));
    copyList(DC_ShomarehSanad, m_documentEditor);
}

void Frm_VemakOr::cellEditorOpened(datalib::DvField *field, QWidget *editor)
{
    auto *combo = qobject_cast<datalib::DataCombo *>(editor);
    if (!field || !combo)
        return;
    if (field->Name().compare(kDocumentField, Qt::CaseInsensitive) == 0) {
        m_documentEditor = combo;
        // If the hidden combo was bound before, the new editor gets its list at once instead of
        // waiting for a focus.
        if (datalib::componentBinding(DC_ShomarehSanad))
            copyList(DC_ShomarehSanad, combo);
        // Focusing this cell editor rebinds the hidden combo, and the bind helpers then copy the
        // list into m_documentEditor.
        connect(combo, &datalib::DataCombo::GotFocus, this, [this] { DC_ShomarehSanad_GotFocus(); });
    } else if (field->Name().compare(kPermitField, Qt::CaseInsensitive) == 0) {
        m_permitEditor = combo;
        if (datalib::componentBinding(DC_MojavezNO))
            copyList(DC_MojavezNO, combo);
        connect(combo, &datalib::DataCombo::GotFocus, this, [this] { DC_MojavezNO_GotFocus(); });
    }
}

void Frm_VemakOr::DC_ShomarehSanad_GotFocus()
{
    const int state = m_view->State();
    const bool permitChosen = !isEmptyValue(fieldValue(kPermitField));
    // Rebinds in only two cases: state 2 with a permit gives that permit's vouchers, and state 1
    // without a permit gives the warehouse's vouchers. For example, state 1 with a permit already
    // chosen keeps the current list.
    if (state == 2 && permitChosen)
        bindDocumentsOfPermit(fieldValue(kPermitField));
    else if (state == 1 && !permitChosen)
        bindDocumentsOfWarehouse();
}

void Frm_VemakOr::DC_MojavezNO_GotFocus()
{
    const int state = m_view->State();
    // When a permit editor is open its shown text decides; otherwise the field's value decides.
    const bool permitShown = m_permitEditor ? !m_permitEditor->Text().isEmpty() : !isEmptyValue(fieldValue(kPermitField));
    // Runs in state 2 every time, and in state 1 only while no permit is shown; in any other case
    // the list and the permit are kept.
    if (!(state == 2 || (state == 1 && !permitShown)))
        return;
    // The chosen voucher counts only when it is an entry of the document list.
    QVariant document = qint64(0);
    const QVariant chosen = fieldValue(kDocumentField);
    // For example, a voucher key missing from the hidden combo's list leaves the key at 0, so the
    // permit query looks up sanadsn 0.
    if (!isEmptyValue(chosen)) {
        for (const datalib::DataCombo::Entry &e : DC_ShomarehSanad->list()) {
            if (datalib::DataCombo::keysEqual(e.key, chosen)) {
                document = chosen;
                break;
            }
        }
    }
    // The permit is cleared before the new list loads, so a permit from another voucher cannot
    // stay chosen; the open editor's text is cleared to match.
    m_view->Fields()(kPermitField).setValue(QVariant());
    bindList(DC_MojavezNO, kPermitsOfDocument, document, QStringLiteral("mojavezsn"), QStringLiteral("mojavezno"));
    if (m_permitEditor) {
        m_permitEditor->setBoundText(QVariant());
        copyList(DC_MojavezNO, m_permitEditor);
    }
}

void Frm_VemakOr::DV_VemakOR_CommandClick(int aCommand, bool &aCancel)
{
    // On every command, not only on save, the voucher list is reset to the current permit's
    // vouchers, or to the warehouse's vouchers when no permit is chosen.
    const QVariant permit = fieldValue(kPermitField);
    if (!isEmptyValue(permit))
        bindDocumentsOfPermit(permit);
    else
        bindDocumentsOfWarehouse();
    if (aCommand != CmdSave)
        return;
    // Each missing field shows its own message and the loop goes on; for example, a blank bill
    // number and a blank price give two messages, and aCancel is set.
    for (const auto &[field, message] : kRequiredFields) {
        if (isEmptyValue(fieldValue(QString::fromLatin1(field)))) {
            core::TemplateMsgBox(QString::fromUtf8(message), os::MbCritical | os::MbRtlReading, QStringLiteral("خطا"));
            aCancel = true;
        }
    }
}

void Frm_VemakOr::DV_VemakOR_FillDetailsWithData(const datalib::FieldValues &aClip)
{
    // A clip without Status gives empty text: the commands stay enabled but the send button stays
    // disabled.
    const QString status =
        aClip.contains(QStringLiteral("Status")) ? dbvalue::toText(aClip(QStringLiteral("Status"))).trimmed() : QString();
    const bool open = status != u"1";
    m_view->setCommandEnabled(CmdNew, open);
    m_view->setCommandEnabled(CmdEdit, open);
    m_view->setCommandEnabled(CmdDelete, open);
    // Sending needs a known status other than 1 and exactly 15 as the Cmd_SendToOr right; for
    // example, status 0 with right 7 keeps the button disabled.
    Cmd_SendToOr->setEnabled(!status.isEmpty() && open && session::GetAccessRight(kSendAccess) == 15);
}

}  // namespace vemak::stocktaking
