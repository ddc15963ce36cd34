/*
 * Runs the arrival-notice screen as three chained data views: the notices of aBarnameh, their
 * goods rows in aRadifeBarnameh, and the samples sent to the laboratory in aAzmayesh, each with
 * its own grid, detail panel, command strip and navigation strip. Form_Load builds the views,
 * makes goods the child of notices and samples the child of goods, then refreshes the notices so
 * the children follow the current row. The handlers that fill each view's details enable its
 * commands from the notice's state (0 cancelled, 4 final) and the user's rights. Each view's store
 * check reads the stored state again inside the write, so a change another clerk made meanwhile is
 * refused there too. The profile picks the live or the older form, and every handler that differs
 * asks m_profile.older.
 */
#include "receiving/frmBarnameh_New.h"

#include "core/Preferences.h"
#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/WorkingDate.h"
#include "core/ui/DateFilterLine.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/DateRangeCondition.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/os/Clock.h"
#include "platform/os/KeyboardLayout.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"
#include "receiving/ClockTimeText.h"
#include "receiving/NoticePrintOut.h"
#include "receiving/TypedDates.h"
#include "session/AuditLog.h"
#include "session/Connections.h"
#include "session/Rights.h"
#include "session/SystemDocuments.h"
#include "core/ReportManager.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

namespace vemak::receiving {

using datalib::CmdAbort;
using datalib::CmdEdit;
using datalib::CmdPrint;
using datalib::CmdNew;
using datalib::CmdSave;
using datalib::CmdDelete;

// Also the key under kSettingSection where the list's from-date is kept (read in Form_Load,
// written by cmdFilter_Click).
const QString frmBarnameh_New::kCaption = QStringLiteral("اطلاعيه ورود");
// The settings section holding both the saved from-date and the last warehouse type (NoeVemakID)
// that proposeWarehouseType reads.
const QString frmBarnameh_New::kSettingSection = QStringLiteral("Setting");
const QString frmBarnameh_New::kHelpTopic = QStringLiteral("Html\\Etlaie Arrival.htm");
const QString frmBarnameh_New::kBadQuantity = QStringLiteral("مقدار وارده اشتباه است");
const QString frmBarnameh_New::kBadSampleQuantity = QStringLiteral("مقدار ارسالي اشتباه است");
const QString frmBarnameh_New::kSampleHasResult = QStringLiteral("براي اين ركورد در آزمايشگاه نتيجه وارد شده است ");
const QString frmBarnameh_New::kBadShamsiExpiry = QStringLiteral("تاريخ شمسي درست وارد نشده");
const QString frmBarnameh_New::kBadMiladiExpiry = QStringLiteral("تاريخ ميلادي درست وارد نشده");
const QString frmBarnameh_New::kNoticeTitle = QStringLiteral("توجه");
const QString frmBarnameh_New::kNoGateRecord = QStringLiteral("ورود خروج را وارد نماييد");
const QString frmBarnameh_New::kDateAfterToday = QStringLiteral("تاريخ وارده بزرگتر از تاريخ روز است");
const QString frmBarnameh_New::kNoSender = QStringLiteral("فرستنده را مشخص نماييد");
const QString frmBarnameh_New::kNoCarrier = QStringLiteral("بنگاه باربري را مشخص نماييد");
const QString frmBarnameh_New::kRequestAndOrder = QStringLiteral("انتخاب همزمان شماره درخواست و شماره سفارش مجاز نمي باشد");
const QString frmBarnameh_New::kNoVehicle = QStringLiteral("ثبت شماره ماشين اجباري ميباشد.");
// Shown after the warehouse's name (gVemakName); the leading spaces keep the name apart from the
// text.
const QString frmBarnameh_New::kNoPermitSuffix = QStringLiteral("  بدون مجوز حق ثبت اطلاعيه ورود را ندارد.");
const QString frmBarnameh_New::kBadEntryTime = QStringLiteral("ساعت خروج را صحيح وارد نماييد ##:##");
const QString frmBarnameh_New::kFinalQuestion = QStringLiteral("آيا سند نهايي گردد ؟");
const QString frmBarnameh_New::kCancelQuestion = QStringLiteral("آيا اطلاعيه ورود ابطال گردد ؟");
const QString frmBarnameh_New::kNoticeClosed = QStringLiteral("اين اطلاعيه ورود نهايي يا باطل شده است و قابل تغيير نيست");
const QString frmBarnameh_New::kGoodsRowHasSample =
    QStringLiteral("براي اين رديف كالا نمونه به آزمايشگاه ارسال شده است و قابل اصلاح يا حذف نيست");
// %1 is the other notice's number, or its key when that notice has no number yet.
const QString frmBarnameh_New::kGateTaken = QStringLiteral("اين ورود و خروج در اطلاعيه ورود شماره %1 ثبت شده است");
const QString frmBarnameh_New::kDockDocumentMade = QStringLiteral("سند موقت بارانداز براي اطلاعيه ورود شماره %1 ايجاد شد");
const QString frmBarnameh_New::kDockDocumentOff = QStringLiteral("ايجاد سند در بارانداز در تنظيمات سيستم فعال نيست");
// %1 is the number of the changed dock document, taken from the SystemDocumentChangedError that
// removeDockDocument catches.
const QString frmBarnameh_New::kDockDocumentKept =
    QStringLiteral("وضعيت اطلاعيه ورود تغيير كرد، اما سند بارانداز شماره %1 پس از ايجاد، توسط كاربر تغيير كرده است و حذف نشد.");
// Parsed to a decimal for sp_GetAccessVemak_3 in noticeValidation; the older goods filter writes
// the same text inline in its SQL.
const char *const frmBarnameh_New::kNoticeRuleType = "1.101";

namespace {

const QString kNoticeTable = QStringLiteral("aBarnameh");
const QString kGoodsTable = QStringLiteral("aRadifeBarnameh");
const QString kSampleTable = QStringLiteral("aAzmayesh");
// What TxtShDate shows with its mask "99/99/99;_" and nothing typed; FillMiladiExpiry treats this
// text as no date.
const QString kEmptyShamsiMask = QStringLiteral("__/__/__");
constexpr int kExpiryMessageFlags = os::MbInformation | os::MbRightAlign | os::MbRtlReading;
constexpr int kNoticeRuleCode = 9001;  // the arrival notice among the requirement rules
// The second button is the default, so a bare Enter does not confirm finalising or cancelling.
constexpr int kQuestionFlags = os::MbYesNo | os::MbQuestion | os::MbDefaultButton2 | os::MbRtlReading;
constexpr int kCancelQuestionFlags = kQuestionFlags | os::MbRightAlign;
constexpr int kCancelRefusedFlags = os::MbCritical | os::MbRightAlign | os::MbRtlReading;
// Gate records that no notice names yet. The IS NOT NULL filter matters: a NOT IN list that holds
// a NULL matches no row in SQL, so one notice without a gate would otherwise empty the whole list.
const QString kGateNotNamed = QStringLiteral(
    " aVoroodKhorooj.VoroodKhoroojId NOT IN (SELECT aBarnameh.VoroodKhoroojId FROM aBarnameh WHERE aBarnameh.VoroodKhoroojId IS NOT NULL)");
// Passed where other fields pass a widget, like the "TextBox <Disabled>" descriptions below: the
// view makes the control for the two user columns from this text.
const QString kUserName = QStringLiteral("DataCombo<Disabled>");
// Every counterparty, rebound after Save or Abort; the focus handler narrows the list to the
// warehouse's project counterparties while a notice is typed, and this puts back the full list for
// browsing.
const QString kAllSenders = QStringLiteral("select TarafeSanadSN,CONVERT(varchar, TarafeSanadCode) + ' - ' +  Dsc  AS Dsc,TarafeSanadCode "
                                           "From atarafesanad  ORDER BY TarafeSanadCode ");

}  // namespace

// The audit fields every table of the family ends with.
void frmBarnameh_New::addAuditFields(datalib::DataViewFields &f, const QString &table)
{
    const core::SessionState &s = core::session();
    // The users live in the security database, which declares no key the warehouse tables
    // could point at: the look-up is named here so the two columns show who, not a number.
    for (const char *user : {"IUserId", "UUserId"})
        datalib::registerLookup(table, QString::fromLatin1(user), QStringLiteral("Users"), QStringLiteral("UserId"));
    // A new row's creator is the logged-in user; UUserId gets the user only when an Edit starts.
    datalib::DvField &creator = f.Add(QStringLiteral("IUserId"), kUserName, s.gSNOption);
    creator.setDefaultValue(s.gUserID);
    creator.setCaption(QStringLiteral("ثبت كننده"));
    // The shown stamp column is the one stampField names for the table, added before the raw IDate
    // field.
    f.Add(stampField(table, "IDate", "IDate_2"), QString(), s.gSNOption).setCaption(QStringLiteral("تاريخ ثبت"));
    datalib::DvField &inserted = f.Add(QStringLiteral("IDate"), QString(), 1);
    f.Add(QStringLiteral("UUserId"), kUserName, s.gSNOption).setCaption(QStringLiteral("اصلاح كننده"));
    f.Add(stampField(table, "UDate", "UDate_2"), QString(), s.gSNOption).setCaption(QStringLiteral("تاريخ اصلاح"));
    datalib::DvField &updated = f.Add(QStringLiteral("UDate"), QString(), 1);
    // The two moments are the database's stamps: shown, never written here.
    for (datalib::DvField *moment : {&inserted, &updated}) {
        // No default, so a new row carries no stamp of its own until the database writes one.
        moment->setDefaultValue(QVariant());
        moment->setWritten(false);
    }
}

namespace {

bool isBlank(const QVariant &v)
{
    // A null, an empty text or spaces only count as blank; "0" is not blank.
    return dbvalue::isNull(v) || dbvalue::toText(v).trimmed().isEmpty();
}

// The value as a number; a blank or non-number counts as 0.
double numberOf(const QVariant &v)
{
    // Examples: " 3 " gives 3, "12.5" gives 12.5, "abc" gives 0, a null gives 0.
    if (isBlank(v))
        return 0;
    bool ok = false;
    const double d = dbvalue::toText(v).trimmed().toDouble(&ok);
    return ok ? d : 0;
}

// Whether the laboratory has spoken on a sample (`value` gives a column of its row): a result,
// its date, the purity or the approximate weight other than 0.
template <class Value>
bool labValuesGiven(Value &&value)
{
    // A date stored as digits only counts as given since it reads as a number; a value that is no
    // number, such as text with slashes, counts as 0 and so as not given.
    for (const char *column : {"Natijeh", "NatijehDate", "Darajeh", "VazneTaghribi"}) {
        if (numberOf(value(QString::fromLatin1(column))) != 0)
            return true;
    }
    return false;
}

// A data view does not re-read its row inside its own command cycle, so the laboratory's
// latest word on a row is read here, by key.
bool sampleHasLabValues(const QVariant &sampleKey)
{
    const datalib::Recordset rs = core::session().gConnection->Execute(
        QStringLiteral("SELECT Natijeh, NatijehDate, Darajeh, VazneTaghribi FROM aAzmayesh WHERE AzmayeshSN = ?"), {sampleKey});
    // No row, as for a sample deleted meanwhile, counts as no word from the laboratory.
    if (rs.eof())
        return false;
    return labValuesGiven([&rs](const QString &column) { return rs.value(column); });
}

bool goodsRowHasStoredSample(const QVariant &goodsRowKey)
{
    // Counts the stored samples, outside any write, to refuse an Edit or Delete before the row
    // opens; the store check repeats this with the rows held.
    return core::session()
               .gConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM aAzmayesh WHERE RadifeBarnamehID = ?"), {goodsRowKey})
               .toLongLong() > 0;
}

// The same inside a goods row's write: the samples of the row, and the range a new one would
// take, stay held to the commit, so a sample sent meanwhile waits rather than slipping in
// between this check and the cascade of the row's delete.
bool goodsRowHasSampleAtStore(const QVariant &goodsRowKey)
{
    const datalib::Recordset held = core::session().gConnection->readForUpdate(
        QStringLiteral("aAzmayesh"), QStringLiteral("COUNT(*)"), QStringLiteral("RadifeBarnamehID = ?"), {goodsRowKey});
    // An empty result set is taken as no sample.
    return !held.eof() && held.value(0).toLongLong() > 0;
}

// The values match the state options' order in fraVaziyat with option base 0: Option1 is 0 and
// opnVaziyat4 is 4.
constexpr int kCancelledNotice = 0;
constexpr int kFinalNotice = 4;

// Inside the save: a gate record serves one notice. The unique index holds it too; this says
// which notice has it, where the index would give the server's words.
void refuseTakenGateRecord(const datalib::StoreHookCall &call)
{
    // A delete frees its gate record, so there is nothing to check.
    if (call.kind == datalib::StoreKind::Delete)
        return;
    const QVariant gate = call.writtenValue(QStringLiteral("VoroodKhoroojId"));
    // No gate, or the gate the row already had: an unchanged gate is never refused here, since a
    // notice that held it at load has passed this check before.
    if (dbvalue::isNull(gate) || dbvalue::sameValue(gate, call.beforeValue(QStringLiteral("VoroodKhoroojId"))))
        return;
    // The row's own key is left out, so only another notice holding the gate refuses the save.
    const datalib::Recordset other = core::session().gConnection->Execute(
        QStringLiteral("SELECT Shomareh, BarnamehSN FROM aBarnameh WHERE VoroodKhoroojId = ? AND BarnamehSN <> ?"),
        {gate, call.key});
    if (other.eof())
        return;
    const QString number = dbvalue::toText(other.value(0)).trimmed();
    throw DbError(frmBarnameh_New::kGateTaken.arg(number.isEmpty() ? dbvalue::toText(other.value(1)) : number));
}

// Inside the save of a goods row or a sample: the notice's state as stored now, which another
// clerk may have changed since this screen showed it, held to the commit. `noticeOfRow` picks
// the notice's row of aBarnameh by the one parameter `row`; `closedStates` refuse the write.
void refuseOnClosedNotice(const QString &noticeOfRow, const QVariant &row, const QVariantList &closedStates)
{
    // A row without a notice link has no state to check.
    if (dbvalue::isNull(row))
        return;
    const datalib::Recordset notice = core::session().gConnection->readForUpdate(
        QStringLiteral("aBarnameh"), QStringLiteral("Vaziyat"), noticeOfRow, {row});
    // Throwing inside the store check rolls the write into a refusal that the view shows with
    // kNoticeClosed.
    if (!notice.eof() && datalib::StateSet::only(closedStates).contains(notice.value(0)))
        throw DbError(frmBarnameh_New::kNoticeClosed);
}

// Captions and controls, two pairs to a line, in reading order.
void noticeLayout(QWidget *box, const QList<std::pair<QLabel *, QWidget *>> &pairs)
{
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(2, 2, 2, 2);
    int i = 0;
    for (const auto &[label, control] : pairs) {
        // Pairs fill two to a line: pair 0 goes to row 0, columns 0 and 1; pair 1 to row 0,
        // columns 2 and 3; pair 2 to row 1, columns 0 and 1.
        const int row = i / 2;
        const int col = (i % 2) * 2;
        // A pair without a label leaves its caption cell empty and the control still takes its own
        // cell.
        if (label) {
            label->setBuddy(control);
            grid->addWidget(label, row, col);
        }
        grid->addWidget(control, row, col + 1);
        ++i;
    }
}

QLabel *noticeLabel(QWidget *parent, const char *name, const QString &text)
{
    return core::named<QLabel>(parent, name, text);
}

}  // namespace

// The plain constructor is the live screen; the older screen is made through the profile
// constructor.
frmBarnameh_New::frmBarnameh_New() : frmBarnameh_New(kLiveNoticeScreen) {}

// The profile supplies the class name, the captions of the licence and the two state buttons, the
// access items of notices and samples, and the older flag.
frmBarnameh_New::frmBarnameh_New(const NoticeScreenProfile &profile)
    : ScreenBase(profile.className, kCaption), m_profile(profile)
{
    using core::named;
    using datalib::DataCombo;

    sstParent = named<QTabWidget>(this, "sstParent");
    sstChild = named<QTabWidget>(this, "sstChild");

    // Notice detail panel (tab 0 of sstParent).
    picDetails = box("picDetails");
    txtBarnamehSN = named<QLineEdit>(picDetails, "txtBarnamehSN");
    txtBarnamehSN->hide();
    txtShomareh = named<QLineEdit>(picDetails, "txtShomareh");
    txtDate = named<QLineEdit>(picDetails, "txtDate");
    dbcVemakID = named<DataCombo>(picDetails, "dbcVemakID");
    dbcTarafeSanadID = named<DataCombo>(picDetails, "dbcTarafeSanadID");
    lbl_DarkhastNo = noticeLabel(picDetails, "lbl_DarkhastNo", QString());
    Dc_DarkhastNo = named<DataCombo>(picDetails, "Dc_DarkhastNo");
    Dc_SefareshNo = named<DataCombo>(picDetails, "Dc_SefareshNo");
    dcbMojavez = named<DataCombo>(picDetails, "dcbMojavez");
    txtNameRanandeh = named<QLineEdit>(picDetails, "txtNameRanandeh");
    txtBongaheBarbari = named<QLineEdit>(picDetails, "txtBongaheBarbari");
    dbcBongaheBarbari = named<DataCombo>(picDetails, "dbcBongaheBarbari");
    txtShomarehGovahinameh = named<QLineEdit>(picDetails, "txtShomarehGovahinameh");
    txtShomarehMashin = named<QLineEdit>(picDetails, "txtShomarehMashin");
    txtTimeVorood = named<QLineEdit>(picDetails, "txtTimeVorood");
    dbcVoroodKhoroojId = named<DataCombo>(picDetails, "dbcVoroodKhoroojId");
    txtVaznePor = named<QLineEdit>(picDetails, "txtVaznePor");
    txtVazneKhali = named<QLineEdit>(picDetails, "txtVazneKhali");
    txtTozih = named<QLineEdit>(picDetails, "txtTozih");
    // The options are added in state order, so each option's index is the stored Vaziyat value
    // (option base 0, set in addNoticeTail).
    fraVaziyat = core::optionFrame(picDetails, "fraVaziyat", QStringLiteral("وضعيت"));
    core::addOption(fraVaziyat, "Option1", QStringLiteral("ابطال"));
    core::addOption(fraVaziyat, "opnVaziyat1", QStringLiteral("موقت"));
    // The two reserved states stay as hidden options so that "final" keeps index 4.
    core::addOption(fraVaziyat, "opnVaziyat2", QStringLiteral("رزرو2"))->hide();
    core::addOption(fraVaziyat, "opnVaziyat3", QStringLiteral("رزرو3"))->hide();
    core::addOption(fraVaziyat, "opnVaziyat4", QStringLiteral("نهايي"));
    lblNoevemak = noticeLabel(picDetails, "lblNoevemak", QStringLiteral("نوع وماک"));
    DcNoevemak = named<DataCombo>(picDetails, "DcNoevemak");
    // Hidden controls still take their cells here; their visibility is set after the layout and
    // again in Form_Load and arrangeOlderForm.
    noticeLayout(picDetails, {{noticeLabel(picDetails, "lblShomareh", QStringLiteral("شماره ")), txtShomareh},
                              {noticeLabel(picDetails, "lblDate", QStringLiteral("تاريخ")), txtDate},
                              {noticeLabel(picDetails, "lblVemakID", QStringLiteral("وماک")), dbcVemakID},
                              {noticeLabel(picDetails, "lblFerestandehID", QStringLiteral("فرستنده")), dbcTarafeSanadID},
                              {lbl_DarkhastNo, Dc_DarkhastNo},
                              {noticeLabel(picDetails, "lbl_sefaresh", QStringLiteral("شماره درخواست خارجي")), Dc_SefareshNo},
                              {noticeLabel(picDetails, "Label4", QStringLiteral("مجوز")), dcbMojavez},
                              {noticeLabel(picDetails, "lblMarja", QStringLiteral("نام راننده")), txtNameRanandeh},
                              {noticeLabel(picDetails, "lblShomareh2", QStringLiteral("بنگاه باربري")), dbcBongaheBarbari},
                              {noticeLabel(picDetails, "lblShomareh1", QString::fromUtf16(profile.licenceCaption)), txtShomarehGovahinameh},
                              {noticeLabel(picDetails, "Label1", QStringLiteral("شماره ماشين")), txtShomarehMashin},
                              {noticeLabel(picDetails, "Label3", QStringLiteral("ساعت ورود")), txtTimeVorood},
                              {noticeLabel(picDetails, "lblVoroodKhorooj", QStringLiteral("ورود خروج")), dbcVoroodKhoroojId},
                              {noticeLabel(picDetails, "lblVaznePor", QStringLiteral("وزن كاميون پر")), txtVaznePor},
                              {noticeLabel(picDetails, "lblVazneKhali", QStringLiteral("وزن كاميون خالي")), txtVazneKhali},
                              {noticeLabel(picDetails, "lblTozih", QStringLiteral("توضيحات")), txtTozih},
                              {nullptr, fraVaziyat},
                              {nullptr, txtBongaheBarbari},
                              {lblNoevemak, DcNoevemak},
                              {nullptr, txtBarnamehSN}});
    // The request's caption and combo, the warehouse type and the key stay hidden unless Form_Load
    // shows the request caption.
    lbl_DarkhastNo->hide();
    lblNoevemak->hide();
    DcNoevemak->hide();
    txtBarnamehSN->hide();
    // The carrier is chosen from the list; its text box is kept hidden and closed.
    txtBongaheBarbari->setVisible(false);
    txtBongaheBarbari->setEnabled(false);

    // Notice list and its filter strip (tab 1 of sstParent).
    picGrid = box("picGrid");
    picFilter = box("picFilter");
    // The filter button runs cmdFilter_Click; its text box becomes the from-date control's box in
    // Form_Load.
    const core::DateFilterLine filter = core::makeDateFilterLine(picFilter, [this] { cmdFilter_Click(); }, false);
    lblFilter = filter.lblFilter;
    txtFilter = filter.txtFilter;
    cmdFilter = filter.cmdFilter;
    filter.line->addStretch(1);
    auto *listPage = new QWidget;
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(picFilter);
    listLayout->addWidget(picGrid, 1);
    sstParent->addTab(picDetails, QStringLiteral("ايجاد و تصحيح"));
    sstParent->addTab(listPage, QStringLiteral("ليست اطلاعيه هاي ورود"));

    // Goods rows and samples: detail panels (tabs 0 and 2) and the two grids (tab 1).
    picDetails1 = box("picDetails1");
    txtBarnamehID1 = named<QLineEdit>(picDetails1, "txtBarnamehID1");
    dcbKalaID1 = named<DataCombo>(picDetails1, "dcbKalaID1");
    dcbKalaID1->setEnabled(false);
    dbcKalaID = named<DataCombo>(picDetails1, "dbcKalaID");
    dcbKalaID2 = named<DataCombo>(picDetails1, "dcbKalaID2");
    dcbVahedeSanjeshID = named<DataCombo>(picDetails1, "dcbVahedeSanjeshID");
    txtMeghdar = named<QLineEdit>(picDetails1, "txtMeghdar");
    TxtShDate = named<QLineEdit>(picDetails1, "TxtShDate");
    // With this mask an empty box reads "__/__/__" (kEmptyShamsiMask).
    TxtShDate->setInputMask(QStringLiteral("99/99/99;_"));
    TxtMDate = named<QLineEdit>(picDetails1, "TxtMDate");
    txtKalaID = named<QLineEdit>(picDetails1, "txtKalaID");
    txtRadifeBarnamehID = named<QLineEdit>(picDetails1, "txtRadifeBarnamehID");
    // Every goods box is hidden: the goods rows are typed in the grid (setEditInGrid in
    // connectGoodsView), the boxes only carry the bound values.
    auto *goodsLine = new QHBoxLayout(picDetails1);
    for (QWidget *w : std::initializer_list<QWidget *>{txtBarnamehID1, dcbKalaID1, dbcKalaID, dcbKalaID2, dcbVahedeSanjeshID,
                                                       txtMeghdar, TxtShDate, TxtMDate, txtKalaID, txtRadifeBarnamehID}) {
        goodsLine->addWidget(w);
        w->hide();
    }
    picDetails2 = box("picDetails2");
    txtRadifeSanadID2 = named<QLineEdit>(picDetails2, "txtRadifeSanadID2");
    txtErsalDate = named<QLineEdit>(picDetails2, "txtErsalDate");
    txtMeghdareErsal = named<QLineEdit>(picDetails2, "txtMeghdareErsal");
    fraNatijeh = core::optionFrame(picDetails2, "fraNatijeh", QStringLiteral("نتيجه"));
    fraNatijeh_Mic = core::optionFrame(picDetails2, "fraNatijeh_Mic", QStringLiteral("نتيجه"));
    const std::pair<const char *, const char *> chemical[] = {
        {"opnNatijeh1", "قبول"}, {"opnNatijeh2", "مشروط"}, {"opnNatijeh3", "رد"}, {"opnNatijeh4", "ترخيص اضطراري"}};
    const std::pair<const char *, const char *> microbial[] = {
        {"Option4", "قبول"}, {"Option3", "مشروط"}, {"Option2", "رد"}, {"Option5", "ترخيص اضطراري"}};
    // The result options are closed here: the result is entered on the laboratory screen, and
    // buildSampleView never writes it.
    for (const auto &[name, text] : chemical)
        core::addOption(fraNatijeh, name, QString::fromUtf8(text))->setEnabled(false);
    for (const auto &[name, text] : microbial)
        core::addOption(fraNatijeh_Mic, name, QString::fromUtf8(text))->setEnabled(false);
    TxtExpireDate = named<QLineEdit>(picDetails2, "TxtExpireDate");
    txtRadifeAzmayeshID = named<QLineEdit>(picDetails2, "txtRadifeAzmayeshID");
    auto *sampleLine = new QHBoxLayout(picDetails2);
    for (QWidget *w : std::initializer_list<QWidget *>{txtRadifeSanadID2, txtErsalDate, txtMeghdareErsal, fraNatijeh,
                                                       fraNatijeh_Mic, TxtExpireDate, txtRadifeAzmayeshID})
        sampleLine->addWidget(w);

    picGrid1 = box("picGrid1");
    picGridaRadifeBarnameh = box("picGridaRadifeBarnameh", picGrid1);
    picGridaAzmayesh = box("picGridaAzmayesh", picGrid1);
    Label2 = noticeLabel(picGrid1, "Label2", QStringLiteral("آزمايشگاه"));
    // The line between the two grids; the live layout places it, and arrangeOlderForm hides it.
    auto *Shape1 = named<QFrame>(picGrid1, "Shape1");
    Shape1->setFrameShape(QFrame::Box);
    // The tabs bear the tables' Persian names (their access items'), not the tables' own.
    sstChild->addTab(picDetails1, QStringLiteral("رديف اطلاعيه ورود"));
    sstChild->addTab(picGrid1, QStringLiteral("مشاهده"));
    sstChild->addTab(picDetails2, QStringLiteral("نمونه آزمايشگاه اطلاعيه ورود"));

    picCommands = box("picCommands");
    picNavigation = box("picNavigation");
    picCommands1 = box("picCommands1");
    picNavigation1 = box("picNavigation1");
    picCommands2 = box("picCommands2");
    picNavigation2 = box("picNavigation2");
    // The two state buttons take their captions from the profile, so each form words them itself.
    cmdChangeVaziat = named<QPushButton>(this, "cmdChangeVaziat", QString::fromUtf16(profile.finaliseCaption));
    cmdEbtal = named<QPushButton>(this, "cmdEbtal", QString::fromUtf16(profile.cancelCaption));
    cmdMakeTempDocument = named<QPushButton>(this, "cmdMakeTempDocument", QStringLiteral("ايجاد سند در بارانداز"));

    // Puts a command strip and its navigation strip on one line, the commands taking the spare
    // width.
    const auto bar = [](QWidget *commands, QWidget *navigation) {
        auto *line = new QHBoxLayout;
        line->addWidget(commands, 1);
        line->addWidget(navigation);
        return line;
    };
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdChangeVaziat, cmdEbtal, cmdMakeTempDocument})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    layout->addWidget(sstParent, 3);
    layout->addLayout(bar(picCommands, picNavigation));
    layout->addLayout(buttons);
    layout->addWidget(sstChild, 3);
    layout->addLayout(bar(picCommands1, picNavigation1));
    layout->addLayout(bar(picCommands2, picNavigation2));
    resize(1000, 720);

    connect(cmdChangeVaziat, &QPushButton::clicked, this, [this] { cmdChangeVaziat_Click(); });
    connect(cmdEbtal, &QPushButton::clicked, this, [this] { cmdEbtal_Click(); });
    connect(cmdMakeTempDocument, &QPushButton::clicked, this, [this] { cmdMakeTempDocument_Click(); });
    connect(dbcTarafeSanadID, &datalib::DataCombo::GotFocus, this, [this] { dbcTarafeSanadID_GotFocus(); });
    connect(dbcVoroodKhoroojId, &datalib::DataCombo::GotFocus, this, [this] { dbcVoroodKhoroojId_GotFocus(); });
    connect(Dc_DarkhastNo, &datalib::DataCombo::GotFocus, this, [this] { Dc_DarkhastNo_GotFocus(); });
    connect(dcbMojavez, &datalib::DataCombo::GotFocus, this, [this] { dcbMojavez_GotFocus(); });
    connect(DcNoevemak, &datalib::DataCombo::GotFocus, this, [this] { DcNoevemak_GotFocus(); });
    // The entry time's focus events run the keyboard switch and the time check in eventFilter, in
    // both forms.
    txtTimeVorood->installEventFilter(this);
    // The older form lays out its grids side by side and returns here, so it gets neither the help
    // topic nor the expiry boxes' event handling below.
    if (m_profile.older) {
        arrangeOlderForm();
        return;
    }

    // The sample grid under the goods grid, the two parted by a line.
    auto *gridsLayout = new QVBoxLayout(picGrid1);
    gridsLayout->addWidget(picGridaRadifeBarnameh, 3);
    gridsLayout->addWidget(Shape1);
    gridsLayout->addWidget(Label2);
    gridsLayout->addWidget(picGridaAzmayesh, 2);
    setHelpTopic(kHelpTopic);
    // The two expiry boxes get their key and focus handling from eventFilter; the Gregorian one
    // also reformats as it is typed.
    TxtShDate->installEventFilter(this);
    TxtMDate->installEventFilter(this);
    connect(TxtMDate, &QLineEdit::textEdited, this, [this] { TxtMDate_Change(); });
}

frmBarnameh_New::~frmBarnameh_New()
{
    // Form_Unload ends in unloadMore, which finishes the date control and clears the view
    // pointers.
    Form_Unload();
}

QString frmBarnameh_New::defaultFromDate()
{
    // The server's year in four digits, so the default is right from 1400 on as well.
    const QString year = core::GetServerShamsiDate(QStringLiteral("SysYear"));
    // Any other length, including an empty answer, leaves the default empty and so the list
    // without a from-date; "1403" gives "030101".
    if (year.size() != 4)
        return {};
    return year.right(2) + QStringLiteral("0101");
}

void frmBarnameh_New::Form_Load()
{
    // The order matters: the from-date control must exist before BuildNoticeViews, whose notice
    // builder filters by its value, and the parents are set before the first Refresh so the
    // children follow the notice shown.
    core::SessionState &s = core::session();
    // The older form has no internal request and no dock document (arrangeOlderForm hid both).
    if (!m_profile.older) {
        // 2. The internal-request controls, only where some warehouse requires a notice and a
        // request.
        const datalib::Recordset both = s.gConnection->Execute(
            QStringLiteral("select count(*) as tedad from aAccessVemak where barnameh=1 and darkhast=1 "));
        // With such a warehouse the request's caption is shown; otherwise the request's combo is
        // hidden, its caption staying hidden as the constructor left it.
        if (!both.eof() && numberOf(both.value(0)) != 0)
            lbl_DarkhastNo->setVisible(true);
        else
            Dc_DarkhastNo->setVisible(false);
        // 3.
        cmdMakeTempDocument->setVisible(true);
        // The dock document button shows on the live form, enabled only for a user with some right
        // on the item "cmdMakeTempDocument"; noticeShown narrows it further by the notice's state.
        cmdMakeTempDocument->setEnabled(session::GetAccessRight(QStringLiteral("cmdMakeTempDocument")) != 0);
    }
    // 4.
    m_fromDate = s.gTemplate->NewDateCtrl();
    m_fromDate->setTextBox(txtFilter);
    // The from-date saved by the last filter, or the server year's first day when none is saved.
    m_fromDate->setValue(os::GetSetting(core::exeSettingsApp(), kSettingSection, kCaption, defaultFromDate()));
    // 5-8.
    setTahomaFonts();
    ArrangeNoticeScreen();
    BuildNoticeViews();
    // Goods follow the current notice and samples the current goods row once the parents are set.
    m_goods->setParent(m_notices);
    m_samples->setParent(m_goods);
    m_notices->Refresh(false, false);
    // 9-10.
    tuneFrames();
    if (!m_profile.older)
        lbl_DarkhastNo->setText(QStringLiteral("شماره درخواست داخلي"));
}

void frmBarnameh_New::ArrangeNoticeScreen()
{
    core::CenterForm(this);
    // The screen opens on the notice list and the goods grid, not on the detail panels.
    sstParent->setCurrentIndex(1);
    sstChild->setCurrentIndex(1);
    txtRadifeBarnamehID->setEnabled(false);
    core::ArrangeFormRightToLeft(picDetails);
    core::ArrangeFormRightToLeft(picDetails1);
}

void frmBarnameh_New::BuildNoticeViews()
{
    // Both forms build their notices and goods differently but share the sample view and its box
    // captions.
    if (m_profile.older) {
        buildOlderNoticeView();
        buildOlderGoodsView();
    } else {
        // The preference closes the notice's date and entry time on new and edited notices alike.
        buildNoticeView(core::Preferences(*core::session().gConnection).disableEditDateAndTimeInBarnameh());
        buildGoodsView();
    }
    buildSampleView();
    labelSampleBoxes();
}

void frmBarnameh_New::labelSampleBoxes()
{
    // The captions the samples' table declares for the columns the boxes show (the goods row's
    // link is declared as the row's key; the expiry and the test row are bound to nothing but
    // show those columns).
    const std::pair<QLineEdit *, const char *> boxes[] = {{txtRadifeSanadID2, "RadifeSanadID"},
                                                          {txtErsalDate, "ErsalDate"},
                                                          {txtMeghdareErsal, "MeghdareErsal"},
                                                          {TxtExpireDate, "EnghezaDate"},
                                                          {txtRadifeAzmayeshID, "RadifeAzmayeshID"}};
    // Each caption label is inserted just before its box in the panel's line; a label is only
    // shown beside a box that is shown.
    auto *line = qobject_cast<QHBoxLayout *>(picDetails2->layout());
    const datalib::Connection &db = *core::session().gConnection;
    for (const auto &[box, column] : boxes) {
        // The caption is read from the database's declared caption for the sample table's column.
        QLabel *label = core::buddyLabel(picDetails2, db.fieldCaption(kSampleTable, QString::fromLatin1(column)), box);
        if (line)
            line->insertWidget(line->indexOf(box), label);
        label->setVisible(!box->isHidden());
    }
}

void frmBarnameh_New::buildNoticeView(bool locked)
{
    dataview::CXDataView &dv = newNoticeView();
    // The joins give the permit, internal request and external order combos their describing
    // columns; the warehouse type table is joined as well.
    dv.AddJoin(kNoticeTable, 1, QStringLiteral("v_Mojavez_New"), QStringLiteral("MojavezID"), QStringLiteral("MojavezSN"));
    dv.AddJoin(kNoticeTable, 1, QStringLiteral("v_darkhast"), QStringLiteral("darkhastid"), QStringLiteral("darkhastsn"));
    dv.AddJoin(kNoticeTable, 1, QStringLiteral("v_sefaresh_1"), QStringLiteral("originreqid"), QStringLiteral("originreqid"));
    dv.AddJoin(kNoticeTable, 3, QStringLiteral("Anoevemak"), QStringLiteral("NoevemakSN"), QStringLiteral("NoeVemakSN"));
    setNoticeFilter(m_fromDate->Value());

    datalib::DataViewFields &f = dv.Fields();
    datalib::DvField &date = addNoticeHead(f);
    // The "->" fields store the key column and show the joined column; the "AS Mojavez" alias is
    // the name noticePermit, dcbMojavez_GotFocus and the save check read.
    f.Add(QStringLiteral("darkhastid -> v_darkhast.darkhastdsc"), Dc_DarkhastNo).setCaption(QStringLiteral("شماره درخواست داخلي"));
    f.Add(QStringLiteral("originreqid -> v_sefaresh_1.originreqno"), Dc_SefareshNo).setCaption(QStringLiteral("شماره درخواست خارجي"));
    f.Add(QStringLiteral("MojavezID->v_Mojavez_New.MojavezDsc AS Mojavez"), dcbMojavez).setCaption(QStringLiteral("شماره مجوز"));
    f.Add(QStringLiteral("NameRanandeh"), txtNameRanandeh);
    addTransportFields(f, date, locked);
    addGateField(f);
    f.Add(QStringLiteral("ShomarehGovahinameh"), txtShomarehGovahinameh);
    addNoticeTail(f);
    // Written from the warehouse-type combo when a new notice is saved; shown nowhere.
    f.Add(QStringLiteral("NoevemakSN"), QString(), 1);
    finishNoticeView(dv);
}

dataview::CXDataView &frmBarnameh_New::newNoticeView()
{
    // Both forms set m_notices here, before any field is added.
    dataview::CXDataView &dv = newView();
    m_notices = &dv;
    dv.Init(picGrid, picDetails, picCommands, picNavigation, 223);
    dv.setTableName(kNoticeTable);
    // A profile that names no access item gets every right on notices.
    dv.setAccessRight(m_profile.noticeAccess ? session::GetAccessRight(QString::fromLatin1(m_profile.noticeAccess))
                                             : session::RightAll);
    return dv;
}

// The number, date, warehouse and sender that open every notice's fields; the date's field is
// returned for the lock.
datalib::DvField &frmBarnameh_New::addNoticeHead(datalib::DataViewFields &f)
{
    const core::SessionState &s = core::session();
    // The key's default comes from the session's identifier for new rows.
    f.Add(QStringLiteral("BarnamehSN"), txtBarnamehSN, s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    // The number is the database's, the state the state procedures'.
    f.Add(QStringLiteral("Shomareh"), txtShomareh).setWritten(false);
    datalib::DvField &date = f.Add(QStringLiteral("Date"), txtDate, 2);
    // A new notice is dated the working Shamsi date.
    date.setDefaultValue(core::GetWorkingShamsiDate());
    // A new notice belongs to the session's warehouse.
    f.Add(QStringLiteral("VemakID"), dbcVemakID).setDefaultValue(dbvalue::fromDecimal(s.gVemakSN));
    f.Add(QStringLiteral("TarafeSanadID"), dbcTarafeSanadID);
    return date;
}

// The carrier, the vehicle and the entry time, whose field is returned; `locked` closes the
// date and the entry time.
datalib::DvField &frmBarnameh_New::addTransportFields(datalib::DataViewFields &f, datalib::DvField &date, bool locked)
{
    f.Add(QStringLiteral("BongaheBarbari"), txtBongaheBarbari);
    f.Add(QStringLiteral("PeymankarID"), dbcBongaheBarbari).setComboWhereCondition(QStringLiteral("IsActive  = 1"));
    f.Add(QStringLiteral("ShomarehMashin"), txtShomarehMashin);
    datalib::DvField &time = f.Add(QStringLiteral("TimeVorood"), txtTimeVorood);
    // The lock holds for new and edited notices alike: the view keeps the boxes disabled.
    for (datalib::DvField *lockedField : {&date, &time}) {
        // Locking both insert and update keeps the date and entry time at their defaults on new
        // notices and at their stored values on edited ones.
        lockedField->setLockInsert(locked);
        lockedField->setLockUpdate(locked);
    }
    txtDate->setEnabled(!locked);
    txtTimeVorood->setEnabled(!locked);
    return time;
}

void frmBarnameh_New::addGateField(datalib::DataViewFields &f)
{
    // The gate combo shows the entry date, the vehicle number and the driver joined by " | ".
    f.Add(QStringLiteral("VoroodKhoroojId->{dbo.FDate(aVoroodKhorooj.DateVorood) + ' | ' + aVoroodKhorooj.Shomareh + ' | ' + "
                         "aVoroodKhorooj.NameRanandeh} AS VoroodKhoroojId"),
          dbcVoroodKhoroojId)
        .setCaption(QStringLiteral("ورود و خروج"));
}

void frmBarnameh_New::addNoticeTail(datalib::DataViewFields &f)
{
    f.Add(QStringLiteral("VaznePor"), txtVaznePor);
    f.Add(QStringLiteral("VazneKhali"), txtVazneKhali);
    datalib::DvField &state = f.Add(QStringLiteral("Vaziyat"), fraVaziyat);
    // The option index is the stored state: with base 0, Option1 stands for 0 and opnVaziyat4 for
    // 4.
    state.setOptionBase(0);
    state.setDefaultValue(1);
    // New notices start at state 1 through the default, and states change only through the state
    // procedures, never through this field.
    state.setWritten(false);
    f.Add(QStringLiteral("Tozih"), txtTozih);
}

void frmBarnameh_New::finishNoticeView(dataview::CXDataView &dv)
{
    addAuditFields(dv.Fields(), kNoticeTable);
    // The number is the database's.
    txtShomareh->setEnabled(false);

    // A final or cancelled notice is changed by no screen, also when another clerk closed it
    // after this screen read it.
    dv.setStateGuard(
        datalib::RowStateGuard::editAndDeleteIn(QStringLiteral("Vaziyat"),
            datalib::StateSet::allBut({kCancelledNotice, kFinalNotice}),
            kNoticeClosed));
    // The gate check runs in every form's store; the rows written from a source run only on the
    // live form.
    dv.setStoreCheck([](const datalib::StoreHookCall &call) { refuseTakenGateRecord(call); });
    // The older form's notices have neither a warehouse type nor a source to write rows from.
    if (!m_profile.older)
        dv.setStoreHook([this](const datalib::StoreHookCall &call) { writeRowsFromSource(call); });

    // Direct connections make each handler run inside the view's own cycle, so a cancel or an
    // error set there reaches the view before it goes on.
    connect(&dv, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) { noticeShown(); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::GetDataValidation, this,
            [this](const datalib::FieldValues &values, datalib::ErrorList &errors) { noticeValidation(values, errors); },
            Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::CommandClick, this,
            [this](int command, bool &cancel) { noticeCommand(command, cancel); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this, [this](int command) { noticeAfterCommand(command); },
            Qt::DirectConnection);
}

// ---- the notice header ---------------------------------------------------------------------

QString frmBarnameh_New::noticeState() const
{
    // The state as trimmed text, or empty when no view exists yet.
    return m_notices ? dbvalue::toText((*m_notices)(QStringLiteral("Vaziyat"))).trimmed() : QString();
}

// Neither final nor cancelled.
bool frmBarnameh_New::noticeEditable() const
{
    const QString state = noticeState();
    // An empty state, such as with no notice shown, counts as editable.
    return state != QLatin1String("4") && state != QLatin1String("0");
}

void frmBarnameh_New::noticeShown()
{
    const bool editable = noticeEditable();
    const QString state = noticeState();
    // Everything is closed first, then each control is opened by state and rights.
    cmdChangeVaziat->setEnabled(false);
    cmdEbtal->setEnabled(false);
    txtShomareh->setEnabled(false);
    const int rights = m_notices->AccessRight();
    m_notices->setCommandEnabled(CmdNew, rights & session::RightInsert);
    m_notices->setCommandEnabled(CmdEdit, editable && (rights & session::RightUpdate));
    m_notices->setCommandEnabled(CmdDelete, editable && (rights & session::RightDelete));
    // Both state buttons need the delete right: finalising is offered on an editable notice,
    // cancelling only on a final one (4).
    if (rights & session::RightDelete) {
        cmdChangeVaziat->setEnabled(editable);
        cmdEbtal->setEnabled(state == QLatin1String("4"));
    }
    const QVariant permit = noticePermit();
    const int goodsRights = m_goods->AccessRight();
    // Goods rows are added by hand only on a notice without a permit; a permit's rows come from
    // its procedure.
    m_goods->setCommandEnabled(CmdNew, isBlank(permit) && editable && (goodsRights & session::RightInsert));
    m_goods->setCommandEnabled(CmdEdit, editable && (goodsRights & session::RightUpdate));
    m_goods->setCommandEnabled(CmdDelete, editable && (goodsRights & session::RightDelete));
    // On a notice with a permit the goods of a row cannot be changed, only its quantity.
    m_goods->Fields()(QStringLiteral("KalaID")).setLockUpdate(numberOf(permit) != 0);
    // The dock document can be made only from a notice in state 1 on the live form.
    cmdMakeTempDocument->setEnabled(!m_profile.older && state == QLatin1String("1"));
}

// The older form's notices name no permit.
QVariant frmBarnameh_New::noticePermit() const
{
    return m_profile.older ? QVariant() : (*m_notices)(QStringLiteral("Mojavez"));
}

void frmBarnameh_New::noticeValidation(const datalib::FieldValues &values, datalib::ErrorList &errors)
{
    core::SessionState &s = core::session();
    // Only the sixth output is read: when it is 1 a gate record is required. The five before it
    // are received and dropped.
    QVariant notUsed[5];
    QVariant gateRequired;
    s.gConnection->CallSP(QStringLiteral("sp_GetAccessVemak_3"),
                          {datalib::SpArg::in(dbvalue::fromDecimal(s.gVemakSN), DbType::Decimal),
                           datalib::SpArg::in(dbvalue::fromDecimal(*Decimal::parse(QString::fromLatin1(kNoticeRuleType))), DbType::Decimal), datalib::SpArg::in(kNoticeRuleCode),
                           datalib::SpArg::in(QVariant(), DbType::Decimal), datalib::SpArg::out(notUsed[0]),
                           datalib::SpArg::out(notUsed[1]), datalib::SpArg::out(notUsed[2]), datalib::SpArg::out(notUsed[3]),
                           datalib::SpArg::out(notUsed[4]), datalib::SpArg::out(gateRequired)});
    if (numberOf(gateRequired) == 1 && isBlank(values.value(QStringLiteral("VoroodKhoroojId"))))
        errors.set(QStringLiteral("VoroodKhoroojId"), kNoGateRecord);
    // The typed date is compared with the server's day; the focus goes back to the date box with
    // the error.
    if (typedDateAfterServerToday(txtDate->text())) {
        errors.set(QStringLiteral("Date"), kDateAfterToday);
        txtDate->setFocus(Qt::OtherFocusReason);
    }
    if (isBlank(values.value(QStringLiteral("TarafeSanadID"))))
        errors.set(QStringLiteral("TarafeSanadID"), kNoSender);
    if (isBlank(values.value(QStringLiteral("PeymankarID"))))
        errors.set(QStringLiteral("PeymankarID"), kNoCarrier);
    // The older form has neither field.
    if (!m_profile.older && !isBlank(values.value(QStringLiteral("darkhastid"))) &&
        !isBlank(values.value(QStringLiteral("originreqid"))))
        errors.set(QStringLiteral("darkhastid"), kRequestAndOrder);
}

void frmBarnameh_New::restoreGateCondition()
{
    // An empty tag means the combo's condition was never swapped, so there is nothing to put back.
    if (m_gateConditionTag.isEmpty())
        return;
    datalib::DvField &gate = m_notices->Fields()(QStringLiteral("VoroodKhoroojId"));
    // The tag carries a leading space so that a saved empty condition still leaves a non-empty
    // tag; mid(1) drops that space.
    gate.setComboWhereCondition(m_gateConditionTag.mid(1), m_gateConditionParams);
    gate.RefreshCombo(3, 3);
    m_gateConditionTag.clear();
    m_gateConditionParams.clear();
}

void frmBarnameh_New::noticeCommand(int command, bool &cancel)
{
    if (command == CmdNew || command == CmdEdit) {
        if (sstParent->currentIndex() != 0)
            sstParent->setCurrentIndex(0);
    } else if (command == CmdSave || command == CmdAbort) {
        // After Save or Abort the gate combo's own condition comes back, so browsing shows the
        // names of gates already taken.
        restoreGateCondition();
    } else if (command == CmdPrint) {
        // Print shows the notice's print-out; PrintNotice stops the view's own print action.
        PrintNotice();
    }
    // The older form starts the entry time as ":" and saves without the checks below.
    if (m_profile.older)
        return;
    if (command == CmdNew)
        m_notices->Fields()(QStringLiteral("TimeVorood")).setDefaultValue(os::clock().now().toString(QStringLiteral("HH:mm")));
    if (command != CmdSave)
        return;
    // In view state 1 with a type chosen and the field still blank, the combo's key is written
    // into the unshown NoevemakSN.
    if (m_notices->State() == 1 && !dbvalue::isNull(DcNoevemak->BoundText()) && isBlank((*m_notices)(QStringLiteral("NoevemakSN"))))
        m_notices->Fields()(QStringLiteral("NoevemakSN")).setValue(DcNoevemak->BoundText());
    // Both checks run, so the clerk learns of both at once.
    const core::SessionState &s = core::session();
    if (dbvalue::toText((*m_notices)(QStringLiteral("ShomarehMashin"))).trimmed().isEmpty()) {
        os::messageBox(kNoVehicle, os::MbOkOnly);
        cancel = true;
    }
    bool forced = false;
    // The procedure says whether this warehouse may register a notice only with a permit.
    s.gConnection->CallSP(QStringLiteral("dbo._sp_ForceMojavazBarname"),
                          {datalib::SpArg::in(dbvalue::fromDecimal(s.gVemakSN), DbType::Decimal), datalib::SpArg::out(forced)});
    if (forced && isBlank((*m_notices)(QStringLiteral("Mojavez")))) {
        os::messageBox(s.gVemakName + kNoPermitSuffix, os::MbOkOnly);
        cancel = true;
    }
}

void frmBarnameh_New::callNoticeProcedure(const QVariant &notice, const QString &name, const QVariant &source)
{
    // The three arguments are the notice's key, the source's key and the user.
    m_notices->DataView().engine().connection().CallSP(
        name, {datalib::SpArg::in(notice, DbType::Decimal), datalib::SpArg::in(source, DbType::Decimal),
               datalib::SpArg::in(core::session().gUserID)});
}

void frmBarnameh_New::noticeAfterCommand(int command)
{
    core::SessionState &s = core::session();
    // The state frame is never typed; states change through the buttons only.
    fraVaziyat->setEnabled(false);
    // Edit stamps the current user as the modifier before the row is saved.
    if (command == CmdEdit)
        m_notices->Fields()(QStringLiteral("UUserId")).setValue(s.gUserID);
    // A hidden sender combo is not rebound.
    if ((command == CmdSave || command == CmdAbort) && !dbcTarafeSanadID->isHidden())
        datalib::BindComponent(*s.gConnection, dbcTarafeSanadID, kAllSenders, QStringLiteral("TarafeSanadSN"), QStringLiteral("Dsc"),
                               QStringLiteral("TarafeSanadCode"));
    if (!m_profile.older) {
        // New proposes a warehouse type; Save reads the rows the store hook wrote.
        if (command == CmdNew)
            proposeWarehouseType();
        else if (command == CmdSave)
            readRowsWritten();
    }
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
}

// The goods rows of the notice's permit, internal request or external order, written by the
// database inside the notice's store: a failure of any of them leaves the notice as it was.
void frmBarnameh_New::writeRowsFromSource(const datalib::StoreHookCall &call)
{
    // Cleared first, so a store that writes no rows leaves nothing for readRowsWritten to read.
    m_rowsWritten = {};
    // A delete writes no rows.
    if (call.kind != datalib::StoreKind::Insert && call.kind != datalib::StoreKind::Update)
        return;
    const QVariant permit = call.writtenValue(QStringLiteral("MojavezID"));
    if (!isBlank(permit)) {
        callNoticeProcedure(call.key, QStringLiteral("_sp_InsertRadifeBarnamehForMojavez"), permit);
        m_rowsWritten.fromPermit = true;
    }
    const QVariant request = call.writtenValue(QStringLiteral("darkhastid"));
    const QVariant order = call.writtenValue(QStringLiteral("originreqid"));
    // Exactly one of request and order must be set; with both set, which validation refuses,
    // neither procedure runs.
    if (!isBlank(request) && isBlank(order)) {
        callNoticeProcedure(call.key, QStringLiteral("sp_radifebarnameh_insert"), request);
        m_rowsWritten.fromRequestOrOrder = true;
    } else if (isBlank(request) && !isBlank(order)) {
        callNoticeProcedure(call.key, QStringLiteral("sp_radifebarnameh_insert_sefaresh"), order);
        m_rowsWritten.fromRequestOrOrder = true;
    }
}

// After the store's commit the rows written are read; a read that fails is told by the view
// as a step after a stored save.
void frmBarnameh_New::readRowsWritten()
{
    // Taken and reset in one step, so a later save without rows does not read these again.
    const RowsWritten written = std::exchange(m_rowsWritten, {});
    if (written.fromPermit) {
        // The permit's rows may change the notice's own row, so it is re-read before the goods
        // view shows the new rows.
        m_notices->FetchCurRecord();
        // The rows written are the goods view's to show.
        m_goods->Refresh(false, false);
    }
    if (written.fromRequestOrOrder)
        m_notices->Refresh(false, false);
}

void frmBarnameh_New::showFailure(const QString &message)
{
    os::messageBox(message, os::MbCritical, windowTitle());
}

// ---- look-ups on focus ---------------------------------------------------------------------

void frmBarnameh_New::dbcTarafeSanadID_GotFocus()
{
    // The warehouse's project counterparties; each screen keeps its own spacing of the text.
    const QString projects = !m_profile.older
        ? QStringLiteral("select TarafeSanadSN,CONVERT(varchar, TarafeSanadCode) + ' - ' +  Dsc  AS Dsc,TarafeSanadCode "
                         "From atarafesanad Where IsProjeh = 1  AND TarafeSanadSN IN (SELECT TarafeSanadID From "
                         "aTarafeVemak WHERE VemakID = ?) ORDER BY TarafeSanadCode ")
        : QStringLiteral("select TarafeSanadSN,CONVERT(varchar, TarafeSanadCode) + ' - ' +  Dsc  AS Dsc,TarafeSanadCode "
                         "From atarafesanad Where IsProjeh = 1      AND TarafeSanadSN IN (SELECT TarafeSanadID From "
                         "aTarafeVemak WHERE VemakID = ?) ORDER BY TarafeSanadCode ");
    // The warehouse's key is bound as a parameter; the list holds project counterparties linked to
    // this warehouse.
    datalib::BindComponent(*core::session().gConnection, dbcTarafeSanadID, projects, {dbvalue::fromDecimal(core::session().gVemakSN)},
                           QStringLiteral("TarafeSanadSN"), QStringLiteral("Dsc"), QStringLiteral("TarafeSanadCode"));
}

void frmBarnameh_New::dbcVoroodKhoroojId_GotFocus()
{
    if (!m_notices)
        return;
    datalib::DvField &gate = m_notices->Fields()(QStringLiteral("VoroodKhoroojId"));
    // The gate combo's condition is saved only once per edit, so focusing twice does not save the
    // narrowed one.
    if (m_gateConditionTag.isEmpty()) {
        m_gateConditionTag = u' ' + gate.ComboWhereCondition();
        m_gateConditionParams = {};
    }
    // While typing, only gates no notice names yet are offered.
    gate.setComboWhereCondition(kGateNotNamed);
    gate.RefreshCombo(3, 3);
}

void frmBarnameh_New::Dc_DarkhastNo_GotFocus()
{
    if (!m_notices || m_profile.older)
        return;
    datalib::DvField &request = m_notices->Fields()(QStringLiteral("darkhastid"));
    const QVariant sender = (*m_notices)(QStringLiteral("tarafesanadid"));
    // Without a sender no request is the sender's.
    if (isBlank(sender))
        request.setComboWhereCondition(QStringLiteral("1<>1"));
    else
        request.setComboWhereCondition(QStringLiteral(" cast(v_darkhast.res1f as decimal(18,3)) = ?"), {sender});
    request.RefreshCombo(3, 3);
}

void frmBarnameh_New::dcbMojavez_GotFocus()
{
    if (!m_notices || m_profile.older)
        return;
    datalib::DvField &permit = m_notices->Fields()(QStringLiteral("Mojavez"));
    const QString date = dbvalue::toText((*m_notices)(QStringLiteral("Date"))).trimmed();
    const QVariant sender = (*m_notices)(QStringLiteral("TarafeSanadID"));
    if (date.isEmpty() || isBlank(sender)) {
        permit.setComboWhereCondition(QStringLiteral("1<>1"));
    } else {
        // The validity window is compared by day: the century goes first, so a window across
        // 1399/1400 still holds the days of 1400.
        const auto day = [](const QString &e) { return QStringLiteral("(CASE WHEN %1 < '500101' THEN '1' ELSE '0' END + %1)").arg(e); };
        permit.setComboWhereCondition(day(QStringLiteral("?")) + QStringLiteral(" Between  ") + day(QStringLiteral("V_Mojavez_New.Fdate")) +
                                          QStringLiteral(" And  ") + day(QStringLiteral("V_Mojavez_New.Tdate")) +
                                          QStringLiteral(" AND v_Mojavez_New.FVemakID =   ? And v_Mojavez_New.TarafeSanadID = ?"
                                                         " And TarakoneshID IN (select tarakoneshid from VW_TarakoneshSn1)"),
                                      {date, date, dbvalue::fromDecimal(core::session().gVemakSN), sender});
    }
    permit.RefreshCombo(3, 3);
}

void frmBarnameh_New::DcNoevemak_GotFocus()
{
    if (m_profile.older)
        return;
    const core::SessionState &s = core::session();
    // Only the warehouse types the user is enabled in at this warehouse are offered.
    datalib::BindComponent(*s.gConnection, DcNoevemak,
                           QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak WHERE NoeVemakSN IN(SELECT NoeVemakID FROM aUserVemak "
                                          " WHERE UserID = ? AND VemakID = ? And Enabled = 1 ) "),
                           {s.gUserID, dbvalue::fromDecimal(s.gVemakSN)}, QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"));
}

// A new notice takes the warehouse type last chosen on the document screens where the user is
// enabled in it at this warehouse, else the first the user is enabled in.
void frmBarnameh_New::proposeWarehouseType()
{
    // Rebinding the combo first makes its list current before one of its keys is chosen.
    DcNoevemak_GotFocus();
    const QVariant last = os::GetSetting(core::exeSettingsApp(), kSettingSection, QStringLiteral("NoeVemakID"), QString());
    const QList<datalib::DataCombo::Entry> &types = DcNoevemak->list();
    // An empty list leaves no type proposed.
    QVariant chosen = types.isEmpty() ? QVariant() : types.first().key;
    for (const datalib::DataCombo::Entry &e : types)
        if (datalib::DataCombo::keysEqual(e.key, last))
            chosen = e.key;
    DcNoevemak->setBoundText(chosen);
}

void frmBarnameh_New::txtTimeVorood_GotFocus()
{
    os::SetEnglishKeyboard();
}

void frmBarnameh_New::txtTimeVorood_LostFocus()
{
    // No check without an edited row, or when the box is closed or read-only, as when the time is
    // locked.
    if (!m_notices || m_notices->State() == 0 || !txtTimeVorood->isEnabled() || txtTimeVorood->isReadOnly())
        return;
    if (const std::optional<QString> time = typedClockTime(txtTimeVorood->text())) {
        // A time accepted in another form is written back in its rewritten form.
        if (*time != txtTimeVorood->text()) {
            // Through the bound field, so the stored value is the rewritten text.
            m_notices->Fields()(QStringLiteral("TimeVorood")).setValue(*time);
            txtTimeVorood->setText(*time);
        }
        return;
    }
    // An unreadable time keeps the focus in the box until corrected.
    os::messageBox(kBadEntryTime, os::MbDefaultButton2, windowTitle());
    txtTimeVorood->setFocus(Qt::OtherFocusReason);
}

// ---- commands on the whole notice ----------------------------------------------------------

void frmBarnameh_New::cmdChangeVaziat_Click()
{
    // Nothing happens without goods rows or where Edit is closed, that is, on a final or cancelled
    // notice or without the update right.
    if (!m_notices || m_goods->DataRows() == 0 || !m_notices->CommandEnabled(CmdEdit))
        return;
    if (os::messageBox(kFinalQuestion, kQuestionFlags, windowTitle()) != os::MbResultYes)
        return;
    core::SessionState &s = core::session();
    const QVariant notice = (*m_notices)(QStringLiteral("BarnamehSN"));
    // A notice at 1 is asked to become 4; any other state is asked to become 1.
    qint32 state = noticeState() == QLatin1String("1") ? 4 : 1;
    try {
        QString message;
        // A non-empty message from the laboratory check refuses the change before any state
        // procedure runs.
        s.gConnection->CallSP(QStringLiteral("sp_CheckErsalAzmayesh3"),
                              {datalib::SpArg::in(notice, DbType::Decimal), datalib::SpArg::inOut(message)});
        if (!message.isEmpty()) {
            os::messageBox(message, os::MbCritical);
        } else {
            // The user's number goes in; the procedure leaves the text empty on success, else a
            // message to show.
            QString text = QString::number(s.gUserID);
            QString kept;
            {
                // The new state and the dock document's removal are one change: a removal that
                // fails leaves the notice in the state it had. A dock document a clerk changed
                // is no failure: it stays, and the notice's own change goes through.
                datalib::TransactionGuard transaction(*s.gConnection);
                s.gConnection->CallSP(QStringLiteral("sp_ChangeBarnamehVaziyat2"),
                                      {datalib::SpArg::in(notice, DbType::Decimal), datalib::SpArg::inOut(state),
                                       datalib::SpArg::inOut(text)});
                // Commit only on success; a refusal or an exception leaves the block without
                // committing.
                if (text.isEmpty()) {
                    kept = removeDockDocument(notice);
                    transaction.commit();
                }
            }
            if (!text.isEmpty()) {
                // The returned state chooses the box: 1 shows a warning, other states a critical
                // box.
                os::messageBox(text, state == 1 ? os::MbExclamation : os::MbCritical);
            } else {
                m_notices->FetchCurRecord();
                m_goods->FetchCurRecord();
                tellDockDocumentKept(kept);
            }
        }
    } catch (const DbError &e) {
        showFailure(e.message());
    }
    // Both views are re-read whatever the outcome, so the screen shows the stored state.
    m_notices->FetchCurRecord();
    m_goods->FetchCurRecord();
}

void frmBarnameh_New::cmdEbtal_Click()
{
    // Only a final notice with goods rows can be cancelled.
    if (!m_notices || noticeState() != QLatin1String("4") || m_goods->DataRows() == 0)
        return;
    if (os::messageBox(kCancelQuestion, kCancelQuestionFlags, windowTitle()) != os::MbResultYes)
        return;
    core::SessionState &s = core::session();
    const QVariant notice = (*m_notices)(QStringLiteral("BarnamehSN"));
    try {
        QString text = QString::number(s.gUserID);
        QString kept;
        {
            // The cancellation, its usage line and the dock document's removal stand or fall
            // together; a dock document a clerk changed stays, as on finalising.
            datalib::TransactionGuard transaction(*s.gConnection);
            s.gConnection->CallSP(QStringLiteral("sp_EbtalBarnameh"),
                                  {datalib::SpArg::in(notice, DbType::Decimal), datalib::SpArg::in(QVariant(), DbType::Text),
                                   datalib::SpArg::inOut(text)});
            if (text.isEmpty()) {
                // The cancellation's log line is written inside the same transaction as the
                // cancellation.
                session::InsertLog(QStringLiteral("Form"), Decimal(), -1, QStringLiteral("sp_EbtalBarnameh"),
                                   dbvalue::toText(notice), QString());
                kept = removeDockDocument(notice);
                transaction.commit();
            }
        }
        // Told once the transaction is over, so no other clerk waits on the box.
        if (!text.isEmpty()) {
            os::messageBox(text, kCancelRefusedFlags, windowTitle());
            // A refused cancellation changed nothing, so no row is re-read.
            return;
        }
        m_notices->FetchCurRecord();
        m_goods->FetchCurRecord();
        tellDockDocumentKept(kept);
    } catch (const DbError &e) {
        showFailure(e.message());
    }
}

// A notice made final or cancelled keeps no dock document; the older form makes none, and one
// made on the live screen stays for that screen to remove. The system removes only what it
// made as it made it (session/SystemDocuments.h): when a clerk changed one of the notice's
// temporary dock documents, none of them is removed.
QString frmBarnameh_New::removeDockDocument(const QVariant &notice)
{
    // The older form made no dock document, so it removes none.
    if (m_profile.older)
        return {};
    try {
        // Only the notice's dock documents still in state 1 are chosen; the procedure receives the
        // notice's key.
        session::removeSystemDocuments(*core::session().gConnection,
                                       QStringLiteral("SanadSN IN (SELECT SanadID FROM aBarnamehSanadBarandaz WHERE BarnamehID = ?) "
                                                      "AND Vaziyat = 1"),
                                       {notice}, QStringLiteral("sp_DeleteDocument"), {datalib::SpArg::in(notice, DbType::Decimal)});
    } catch (const session::SystemDocumentChangedError &e) {
        // A changed document's number is returned for tellDockDocumentKept; an empty text means
        // nothing was kept.
        return e.number();
    }
    return {};
}

void frmBarnameh_New::tellDockDocumentKept(const QString &number)
{
    // An empty number means no document was kept, and nothing is said.
    if (!number.isEmpty())
        os::messageBox(kDockDocumentKept.arg(number), os::MbExclamation | os::MbRightAlign | os::MbRtlReading, windowTitle());
}

void frmBarnameh_New::cmdMakeTempDocument_Click()
{
    if (!m_notices || m_profile.older)
        return;
    const QVariant notice = (*m_notices)(QStringLiteral("BarnamehSN"));
    // No notice shown, no document.
    if (isBlank(notice))
        return;
    core::SessionState &s = core::session();
    try {
        // A button that changes nothing on screen says what it did, or why it did nothing; a
        // refusal is shown, as every failed call is.
        if (!core::Preferences(*s.gConnection).makeTempDocument()) {
            os::messageBox(kDockDocumentOff, os::MbInformation | os::MbRightAlign | os::MbRtlReading, windowTitle());
            return;
        }
        s.gConnection->CallSP(QStringLiteral("sp_MakeTempDocument"),
                              {datalib::SpArg::in(notice, DbType::Decimal), datalib::SpArg::in(s.gUserID)});
        // The message names the notice's number as now shown, not its key.
        os::messageBox(kDockDocumentMade.arg(dbvalue::toText((*m_notices)(QStringLiteral("Shomareh"))).trimmed()),
                       os::MbInformation | os::MbRightAlign | os::MbRtlReading, windowTitle());
    } catch (const DbError &e) {
        showFailure(e.message());
    }
}

void frmBarnameh_New::PrintNotice()
{
    // Stops the view's own print action; the notice print-out takes its place.
    m_notices->IgnoreDefaultAction();
    const std::optional<Decimal> notice = Decimal::parse(txtBarnamehSN->text().trimmed());
    // A key that is no number, as with no notice shown, prints nothing.
    if (!notice)
        return;
    showNoticePrint(dbvalue::fromDecimal(*notice));
}

void frmBarnameh_New::buildGoodsView()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &dv = newGoodsView();
    // The join brings the laboratory's send time, result time and description for the disabled
    // columns below.
    dv.AddJoin(kGoodsTable, 3, QStringLiteral("VW_SendToLab_DSC"), QStringLiteral("Radifebarnamehsn"),
               QStringLiteral("Radifebarnamehsn"));

    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("RadifeBarnamehSN"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("BarnamehID"), txtBarnamehID1, 1);
    // These two columns and MojavezHaID ride along in the row without a box.
    f.Add(QStringLiteral("darkhasthaid"), QString(), 1);
    f.Add(QStringLiteral("orkalaid"), QString(), 1);
    // Active goods of the warehouse in a warehouse type on which it requires notices.
    const QVariant warehouse = dbvalue::fromDecimal(s.gVemakSN);
    // The warehouse key is bound twice, once for each placeholder in the condition.
    addGoodsFields(f,
                   QStringLiteral(" akala.IsActive = 1 AND aKala.KalaSN  IN (SELECT KalaID FROM aKalaVemak WHERE NoeVemakId in(Select "
                                  "DISTINCT NoeVemakID From aAccessVemak Where VemakID = ? And Barnameh = 1) AND VemakID = ? )"),
                   {warehouse, warehouse});
    f.Add(QStringLiteral("MojavezHaID"), QString(), 1);
    f.Add(QStringLiteral("ProSerial"), QStringLiteral("TextBox"));
    // The Shamsi expiry is the stored column; the Gregorian one is computed from it and only
    // shown, and TxtMDate_LostFocus writes back the Shamsi field.
    f.Add(QStringLiteral("EnghezaDate"), TxtShDate, 2).setCaption(QStringLiteral("ت.انقضاء-ش."));
    f.Add(QStringLiteral("{dbo.setMiladidate(EnghezaDate) } as MiladiDate"), TxtMDate, 0).setCaption(QStringLiteral("ت.انقضاء-م."));
    addAuditFields(f, kGoodsTable);
    f.Add(QStringLiteral("RadifebarnamehSN->VW_SendToLab_DSC.SendTime as SendTime"), QStringLiteral("Textbox<disabled>"))
        .setCaption(QStringLiteral("زمان ارسال"));
    f.Add(QStringLiteral("RadifebarnamehSN->VW_SendToLab_DSC.ResultTime as ResultTime"), QStringLiteral("Textbox<disabled>"))
        .setCaption(QStringLiteral("زمان نتيجه"));
    f.Add(QStringLiteral("Radifebarnamehsn->VW_SendToLab_DSC.description as description"), QStringLiteral("textbox<disabled>"))
        .setCaption(QStringLiteral("توضيحات QC"));

    connectGoodsView(dv);
}

dataview::CXDataView &frmBarnameh_New::newGoodsView()
{
    dataview::CXDataView &dv = newView();
    // m_goods is set here for both forms.
    m_goods = &dv;
    dv.Init(picGridaRadifeBarnameh, picDetails1, picCommands1, picNavigation1, 15);
    dv.setTableName(kGoodsTable);
    // The goods rows' rights come from an access item named after the table.
    dv.setAccessRight(session::GetAccessRight(kGoodsTable));
    return dv;
}

// The goods, their unit and the quantity; `goodsWhere` narrows the goods offered.
void frmBarnameh_New::addGoodsFields(datalib::DataViewFields &f, const QString &goodsWhere, const QVariantList &goodsParams)
{
    // The goods are chosen by name; the code box only shows the code, also while a row is typed.
    datalib::DvField &code = f.Add(QStringLiteral("KalaID->KalaCode as KalaID1"), dcbKalaID1);
    // Both goods fields offer the same goods, so the code combo and the name combo match.
    code.setComboWhereCondition(goodsWhere, goodsParams);
    // The code is shown only: the goods are chosen by name in the KalaID combo.
    code.setLockInsert(true);
    code.setLockUpdate(true);
    f.Add(QStringLiteral("KalaID"), dbcKalaID).setComboWhereCondition(goodsWhere, goodsParams);
    dbcKalaID->setVisible(true);
    f.Add(QStringLiteral("KalaID->VahedeSanjeshID as KalaID2"), dcbKalaID2, 1);
    dcbKalaID2->setVisible(false);
    f.Add(QStringLiteral("aKala.VahedeSanjeshID"), dcbVahedeSanjeshID);
    f.Add(QStringLiteral("MeghdareVaredeh"), txtMeghdar);
    txtMeghdar->setVisible(true);
}

void frmBarnameh_New::connectGoodsView(dataview::CXDataView &dv)
{
    dv.setStoreCheck([](const datalib::StoreHookCall &call) {
        // A delete has no written values, so the notice is read from the row as it was.
        const QVariant notice = call.kind == datalib::StoreKind::Delete ? call.beforeValue(QStringLiteral("BarnamehID"))
                                                                        : call.writtenValue(QStringLiteral("BarnamehID"));
        refuseOnClosedNotice(QStringLiteral("BarnamehSN = ?"), notice,
                             {kCancelledNotice, kFinalNotice});
        // Edit and Delete are offered only without samples; a sample another clerk sent since
        // (the delete question may have stood open meanwhile) keeps the row as it is, and
        // spares the samples the cascade of the row's delete.
        if (call.kind != datalib::StoreKind::Insert && goodsRowHasSampleAtStore(call.key))
            throw DbError(kGoodsRowHasSample);
    });
    connect(&dv, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) { goodsShown(); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::CommandClick, this,
            [this](int command, bool &cancel) { goodsCommand(command, cancel); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this, [this](int command) { goodsAfterCommand(command); },
            Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::BindDBComponent, this, [this](QObject *c) { goodsBind(c); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::GetDataValidation, this,
            [](const datalib::FieldValues &values, datalib::ErrorList &errors) {
                // A blank or non-number counts as 0 and is refused like a quantity at or below 0.
                if (numberOf(values.value(QStringLiteral("MeghdareVaredeh"))) <= 0)
                    errors.set(QStringLiteral("MeghdareVaredeh"), kBadQuantity);
            },
            Qt::DirectConnection);
    dv.setEditInGrid(true);
}

void frmBarnameh_New::buildSampleView()
{
    core::SessionState &s = core::session();
    dataview::CXDataView &dv = newView();
    // m_samples is set before any handler can ask for it.
    m_samples = &dv;
    dv.Init(picGridaAzmayesh, picDetails2, picCommands2, picNavigation2, 15);
    dv.setTableName(kSampleTable);
    // The older form shows the microbiological result beside the chemical one and closes the
    // samples on a final notice only; it joins no goods row.
    const bool older = m_profile.older;
    // The live form joins each sample to its goods row; the older form joins none.
    if (!older)
        dv.AddJoin(kSampleTable, 3, kGoodsTable, QStringLiteral("RadifeBarnamehID"), QStringLiteral("RadifeBarnamehSn"));
    // The samples' rights come from the profile's access item.
    dv.setAccessRight(session::GetAccessRight(QString::fromLatin1(m_profile.sampleAccess)));
    dv.setEditInGrid(true);

    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("AzmayeshSN"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("RadifeBarnamehID"), txtRadifeSanadID2, 1);
    f.Add(QStringLiteral("ErsalDate"), txtErsalDate, 2);
    f.Add(QStringLiteral("MeghdareErsal"), txtMeghdareErsal);
    // The laboratory's columns are shown here and entered on the laboratory screen alone: this
    // view never writes them, so a result entered there while a sample is edited here stays.
    QList<datalib::DvField *> laboratory;
    laboratory << &f.Add(QStringLiteral("NatijehDate"), QStringLiteral("TextBox <Disabled>"), 2);
    // The microbiological date's level differs by form, as does the microbiological result's
    // below.
    const int microbiology = older ? 2 : 1;
    laboratory << &f.Add(QStringLiteral("NatijehDate_Mic"), QStringLiteral("TextBox <Disabled>"), microbiology);
    laboratory << &f.Add(QStringLiteral("EnghezaDate"), QStringLiteral("TextBox <Disabled>"), 2);
    laboratory << &f.Add(QStringLiteral("VazneTaghribi"), QStringLiteral("TextBox <Disabled>"));
    laboratory << &f.Add(QStringLiteral("Darajeh"), QStringLiteral("TextBox <Disabled>"));
    laboratory << &f.Add(QStringLiteral("Natijeh"), fraNatijeh);
    // With base 1 the first option of the frame stands for 1.
    laboratory.last()->setOptionBase(1);
    laboratory << &f.Add(QStringLiteral("Natijeh_Mic"), fraNatijeh_Mic, older ? 0 : 1);
    laboratory.last()->setOptionBase(1);
    laboratory << &f.Add(QStringLiteral("MoshakhaseGhaleb"), QStringLiteral("TextBox <Disabled>"));
    laboratory << &f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox <Disabled>"));
    for (datalib::DvField *column : std::as_const(laboratory))
        column->setWritten(false);
    addAuditFields(f, kSampleTable);
    // The older form closes the samples on a final notice only; a cancelled notice stays open to
    // them.
    const QVariantList closedStates = older ? QVariantList{kFinalNotice} : QVariantList{kCancelledNotice, kFinalNotice};
    dv.setStoreCheck([closedStates](const datalib::StoreHookCall &call) {
        const QVariant row = call.kind == datalib::StoreKind::Delete ? call.beforeValue(QStringLiteral("RadifeBarnamehID"))
                                                                     : call.writtenValue(QStringLiteral("RadifeBarnamehID"));
        // The sample's notice is found through its goods row, as the sample stores no notice link.
        refuseOnClosedNotice(
            QStringLiteral("BarnamehSN = (SELECT BarnamehID FROM aRadifeBarnameh WHERE RadifeBarnamehSN = ?)"), row,
            closedStates);
        // The laboratory's word as stored now, which may have come after this screen's Edit or
        // Delete: a sample it has spoken on is not edited, one with a result not deleted.
        const auto stored = [&call](const QString &column) { return call.beforeValue(column); };
        if ((call.kind == datalib::StoreKind::Update && labValuesGiven(stored)) ||
            (call.kind == datalib::StoreKind::Delete && !isBlank(stored(QStringLiteral("Natijeh")))))
            throw DbError(kSampleHasResult);
    });

    connect(&dv, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &clip, bool) { sampleShown(clip); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::CommandClick, this,
            [this](int command, bool &cancel) { sampleCommand(command, cancel); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this, [this](int command) { sampleAfterCommand(command); },
            Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::GetDataValidation, this,
            [](const datalib::FieldValues &values, datalib::ErrorList &errors) {
                // A row with a result already shown is refused at validation, before the store
                // check reads it again.
                if (numberOf(values.value(QStringLiteral("Natijeh"))) != 0)
                    errors.setGeneral(kSampleHasResult);
            },
            Qt::DirectConnection);
}

void frmBarnameh_New::setNoticeFilter(const QString &from)
{
    // The warehouse bound is always applied; the date bound only when the from-date reads as a
    // date.
    QString sql = QStringLiteral(" aBarnameh.VemakID = ?");
    QVariantList params{dbvalue::fromDecimal(core::session().gVemakSN)};
    m_listFrom.clear();
    // Through the one rule of stored date ranges, so a from-date of 1399 still lists 1400's
    // notices; a from-date that is no date leaves the list unbounded by date.
    try {
        if (!from.trimmed().isEmpty()) {
            const shamsi::StoredCondition dates = datalib::dateRangeCondition(QStringLiteral("aBarnameh.Date"), from, QString());
            sql += QStringLiteral(" AND (") + dates.sql + u')';
            params << dates.params;
            // m_listFrom holds the from-date only while it bounds the list.
            m_listFrom = from;
        }
    } catch (const shamsi::DateError &) {
    }
    m_notices->setSQLWhere(sql, params);
}

void frmBarnameh_New::cmdFilter_Click()
{
    if (!m_notices || !m_fromDate)
        return;
    // A text that is no date changes neither the setting nor the list: the date control has
    // said so as the typed text lost the focus to the button.
    if (!m_fromDate->IsValid())
        return;
    // An empty from-date is applied without being saved, so the saved one comes back on the next
    // load.
    if (!m_fromDate->Value().isEmpty())
        os::SaveSetting(core::exeSettingsApp(), kSettingSection, kCaption, m_fromDate->Value());
    setNoticeFilter(m_fromDate->Value());
    m_notices->Refresh(false, false);
}

// ---- goods rows ----------------------------------------------------------------------------

bool frmBarnameh_New::goodsRowHasSample()
{
    // True when a sample is shown, or when the sample view has any row for the current goods row.
    return m_samples && (!isBlank((*m_samples)(QStringLiteral("AzmayeshSN"))) || m_samples->DataRows() > 0);
}

void frmBarnameh_New::goodsShown()
{
    const QVariant state = (*m_notices)(QStringLiteral("Vaziyat"));
    // The older form closes samples on a final notice only, and its goods rows follow no source.
    const bool older = m_profile.older;
    // With no notice shown the sample commands are left as they were.
    if (!dbvalue::isNull(state)) {
        // The older form's samples stay open on a cancelled notice; the live form's close on both
        // 0 and 4.
        const bool open = older ? noticeState() != QLatin1String("4") : noticeEditable();
        const int rights = m_samples->AccessRight();
        m_samples->setCommandEnabled(CmdNew, open && (rights & session::RightInsert));
        m_samples->setCommandEnabled(CmdEdit, open && (rights & session::RightUpdate));
        m_samples->setCommandEnabled(CmdDelete, open && (rights & session::RightDelete));
    }
    if (older)
        return;
    datalib::DvField &quantity = m_goods->Fields()(QStringLiteral("MeghdareVaredeh"));
    const QVariant permitRow = (*m_goods)(QStringLiteral("MojavezHaID"));
    const QVariant permit = (*m_notices)(QStringLiteral("Mojavez"));
    if (!isBlank(permitRow) && !isBlank(permit)) {
        QVariant remaining;
        core::session().gConnection->CallSP(
            QStringLiteral("dbo._sp_GetMandehRadifeBarnamehMojavez"),
            {datalib::SpArg::in(permit, DbType::Decimal), datalib::SpArg::in(permitRow, DbType::Decimal),
             datalib::SpArg::in((*m_goods)(QStringLiteral("RadifebarnamehSn")), DbType::Decimal),
             datalib::SpArg::in((*m_goods)(QStringLiteral("KalaID")), DbType::Decimal), datalib::SpArg::out(remaining)});
        // With a permit row the quantity's upper bound is what the permit leaves for this row.
        quantity.setMaxValue(remaining);
    } else {
        // An empty text takes the bound away.
        quantity.setMaxValue(QString());
    }
    // Rows are typed only on a temporary notice without a permit, internal request or external
    // order: the others' rows come from the header's procedures.
    const bool typed = dbvalue::toText(state).trimmed() == QLatin1String("1") && isBlank(permit) &&
                       isBlank((*m_notices)(QStringLiteral("DarkhastId"))) &&
                       isBlank((*m_notices)(QStringLiteral("originreqid")));
    // This overrides noticeShown's choice for New on the live form, adding the request and order
    // conditions.
    m_goods->setCommandEnabled(CmdNew, typed && (m_goods->AccessRight() & session::RightInsert));
}

void frmBarnameh_New::goodsCommand(int command, bool &cancel)
{
    if (command == CmdNew) {
        // The goods list is refreshed before each New and Edit so it follows the warehouse's
        // current goods.
        m_goods->Fields()(QStringLiteral("KalaID")).RefreshCombo(3, 3);
    } else if (command == CmdEdit) {
        m_goods->Fields()(QStringLiteral("KalaID")).RefreshCombo(3, 3);
        // A sample on screen or stored refuses the Edit, and Edit and Delete stay closed on this
        // row.
        if (goodsRowHasSample() || goodsRowHasStoredSample((*m_goods)(QStringLiteral("RadifeBarnamehSN")))) {
            cancel = true;
            m_goods->setCommandEnabled(CmdEdit, false);
            m_goods->setCommandEnabled(CmdDelete, false);
        }
    } else if (command == CmdDelete &&
               (goodsRowHasSample() || goodsRowHasStoredSample((*m_goods)(QStringLiteral("RadifeBarnamehSN"))))) {
        cancel = true;
    }
}

void frmBarnameh_New::goodsAfterCommand(int command)
{
    if (command == CmdEdit)
        m_goods->Fields()(QStringLiteral("UUserId")).setValue(core::session().gUserID);
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
    // The expiry boxes are hidden after every command and shown only while they are worked on.
    TxtShDate->hide();
    TxtMDate->hide();
    // The Gregorian box writes the Shamsi field, not its own computed column: it takes typing
    // whenever the row does.
    const bool editing = m_goods->State() != 0;
    TxtMDate->setEnabled(editing);
    TxtMDate->setReadOnly(!editing);
}

void frmBarnameh_New::goodsBind(QObject *component)
{
    // Each goods combo's list is the other field's: one refresh fills both.
    if (component == dcbKalaID1) {
        m_goods->Fields()(QStringLiteral("KalaID")).RefreshCombo(3, 3);
        // The view's own binding of the combo is skipped once the other field's refresh has filled
        // it.
        m_goods->IgnoreDefaultAction();
    } else if (component == dbcKalaID) {
        m_goods->Fields()(QStringLiteral("KalaID1")).RefreshCombo(3, 3);
        m_goods->IgnoreDefaultAction();
    }
}

// ---- samples -------------------------------------------------------------------------------

void frmBarnameh_New::sampleShown(const datalib::FieldValues &)
{
    const bool notFinal = !dbvalue::isNull((*m_notices)(QStringLiteral("Vaziyat"))) && noticeEditable();
    const int rights = m_samples->AccessRight();
    // A sample with a result can be neither edited nor deleted.
    const bool result = !isBlank((*m_samples)(QStringLiteral("natijeh")));
    m_samples->setCommandEnabled(CmdEdit, !result && (rights & session::RightUpdate));
    m_samples->setCommandEnabled(CmdDelete, !result && (rights & session::RightDelete));
    const int goodsRights = m_goods->AccessRight();
    const bool free = !goodsRowHasSample();
    // A goods row with any sample, or on a notice whose state is empty, 0 or 4, can be neither
    // edited nor deleted.
    m_goods->setCommandEnabled(CmdEdit, free && notFinal && (goodsRights & session::RightUpdate));
    m_goods->setCommandEnabled(CmdDelete, free && notFinal && (goodsRights & session::RightDelete));
}

void frmBarnameh_New::sampleCommand(int command, bool &cancel)
{
    if (command == CmdEdit) {
        // The stored row is read by key, so a result entered after this screen showed the sample
        // refuses the Edit.
        if (sampleHasLabValues((*m_samples)(QStringLiteral("AzmayeshSN")))) {
            cancel = true;
            m_samples->setCommandEnabled(CmdEdit, false);
            m_samples->setCommandEnabled(CmdDelete, false);
        }
    } else if (command == CmdSave) {
        // A blank or non-number sent quantity counts as 0 and is refused.
        if (numberOf((*m_samples)(QStringLiteral("MeghdareErsal"))) <= 0) {
            os::messageBox(kBadSampleQuantity, os::MbCritical, windowTitle());
            cancel = true;
        }
    }
}

void frmBarnameh_New::sampleAfterCommand(int command)
{
    // A new sample is dated the notice's date.
    if (command == CmdNew)
        m_samples->Fields()(QStringLiteral("ErsalDate")).setValue((*m_notices)(QStringLiteral("Date")));
    else if (command == CmdEdit)
        m_samples->Fields()(QStringLiteral("UUserId")).setValue(core::session().gUserID);
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
}

// ---- the expiry entry ----------------------------------------------------------------------

void frmBarnameh_New::FillMiladiExpiry()
{
    const QString text = TxtShDate->text();
    // An unchanged text is not converted again.
    if (text == LastShamsiExpiry)
        return;
    // The empty mask, or a text of two characters or fewer once trimmed, or shorter than eight
    // characters, is no date yet.
    if (text == kEmptyShamsiMask || text.trimmed().size() <= 2 || text.size() < 8)
        return;
    try {
        // "03/05/12" becomes "030512" for the conversion.
        const QString compact = text.mid(0, 2) + text.mid(3, 2) + text.right(2);
        // The check reads "13" + yy/mm/dd with the two-digit-year rule (05 is 1405).
        if (!core::CheckShamsiDate(QStringLiteral("13") + text))
            return;
        const QString miladi = core::ShamsiToMiladi(compact, QStringLiteral("long"));
        // An eight-digit result such as "20240802" is shown as "2024/08/02".
        TxtMDate->setText(miladi.left(4) + u'/' + miladi.mid(4, 2) + u'/' + miladi.right(2));
        LastMiladiExpiry = TxtMDate->text();
        LastShamsiExpiry = text;
    } catch (const std::exception &) {
        os::messageBox(kBadShamsiExpiry, kExpiryMessageFlags, kNoticeTitle);
    }
}

void frmBarnameh_New::TxtShDate_LostFocus()
{
    FillMiladiExpiry();
    TxtShDate->hide();
}

void frmBarnameh_New::TxtMDate_Change()
{
    // While Backspace is deleting, no slash is added back.
    if (ExpiryBackspace)
        return;
    const QString text = TxtMDate->text();
    // "20240" becomes "2024/0" and "2024/08" becomes "2024/08/"; the cursor moves to the end.
    if (text.size() == 5) {
        TxtMDate->setText(text.left(4) + u'/' + text.mid(4));
        TxtMDate->setCursorPosition(int(TxtMDate->text().size()));
    } else if (text.size() == 7) {
        TxtMDate->setText(text + u'/');
        TxtMDate->setCursorPosition(int(TxtMDate->text().size()));
    }
}

void frmBarnameh_New::TxtMDate_LostFocus()
{
    TxtMDate->hide();
    const QString text = TxtMDate->text();
    // An unchanged or empty text writes nothing.
    if (text == LastMiladiExpiry || text.trimmed().isEmpty())
        return;
    try {
        if (!core::CheckMiladiDate(text))
            return;
        // The typed text is a bound value, never part of the statement.
        const datalib::Recordset rs =
            core::session().gConnection->Execute(QStringLiteral("Select dbo.Jtoday(?,'Short')"), {text});
        // No row is thrown so that the message below is shown.
        if (rs.eof())
            throw std::runtime_error("no row");
        const QString stored = dbvalue::toText(rs.value(0)).trimmed();
        // The server's short Shamsi date is written into the stored Shamsi field.
        m_goods->Fields()(QStringLiteral("EnghezaDate")).setValue(stored);
        // Six characters such as "030512" are shown as "03/05/12".
        TxtShDate->setText(stored.mid(0, 2) + u'/' + stored.mid(2, 2) + u'/' + stored.mid(4, 2));
        LastShamsiExpiry = TxtShDate->text();
        LastMiladiExpiry = text;
    } catch (const std::exception &) {
        os::messageBox(kBadMiladiExpiry, kExpiryMessageFlags, kNoticeTitle);
    }
}

bool frmBarnameh_New::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtTimeVorood) {
        if (event->type() == QEvent::FocusIn) {
            // The entry time is typed with the English keyboard.
            txtTimeVorood_GotFocus();
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the window is not leaving the box; the check runs once the focus has moved.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // The check is queued so it runs after the focus has reached its new widget.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QMetaObject::invokeMethod(this, [this] { txtTimeVorood_LostFocus(); }, Qt::QueuedConnection);
        }
    }
    // The older form's driver, licence and carrier boxes switch to the Persian keyboard on focus.
    if (m_profile.older && event->type() == QEvent::FocusIn &&
        (watched == txtNameRanandeh || watched == txtShomarehGovahinameh || watched == txtBongaheBarbari))
        os::SetPersianKeyboard();
    if (watched == TxtShDate) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
            TxtShDate->setText(TxtShDate->text());
        else if (event->type() == QEvent::FocusOut)
            TxtShDate_LostFocus();
    } else if (watched == TxtMDate) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool backspace = key->key() == Qt::Key_Backspace;
            ExpiryBackspace = backspace;
            const QString typed = key->text();
            // Only a single typed character is checked; keys that type nothing, such as arrows,
            // pass.
            const ushort code = typed.size() == 1 ? typed.at(0).unicode() : 0;
            // Digits, ":" and ";" (codes 48 to 59) and Backspace; every other character is dropped.
            const bool passes = backspace || (code >= 48 && code <= 59) || typed.isEmpty();
            // Returning true drops the key before the box sees it.
            if (!passes)
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            TxtMDate_LostFocus();
        }
    }
    // Every event also goes to the base screen's filter, including those handled above.
    return ScreenBase::eventFilter(watched, event);
}

void frmBarnameh_New::unloadMore()
{
    // The from-date control is finished before the views go.
    if (m_fromDate)
        m_fromDate->Done();
    // With the pointers cleared, the handlers that check m_notices return at once after unload.
    m_samples = nullptr;
    m_goods = nullptr;
    m_notices = nullptr;
}

}  // namespace vemak::receiving
