// The document header's commands: the events of the header view DV_aSanad and the screen's
// small routines around the number box, the row-save permission and three control handlers.
//
// What holds:
//  - Edit, Delete and Save of a document the server holds as final (another window or user
//    finalised it since it was shown) are refused before anything else, with one audit line;
//    the header's store hook makes the same test inside the save's transaction, where the
//    write lock is already held, so a finalising that comes between the two is refused too.
//  - A receipt made from an arrival notice gets the notice's rows in the same transaction as
//    its header: both are stored or neither.
//  - "Has rows" is the rows view's stored row count above 0 everywhere: the correction
//    windows' grids have no entry row, so a count of grid lines would call a one-row
//    correction empty.
//  - The audit line follows every stored header (insert, edit, delete) with the values of
//    SanadLogFields; the old values are those taken at this document's Edit or Delete, never
//    another document's.

#include "documents/frmAsnad_New.h"

#include "core/Preferences.h"
#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "documents/BusyCursor.h"
#include "documents/RowStock.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"
#include "session/AuditLog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vemak::documents {

namespace {

const QString kFinalRefusalCaption = QStringLiteral("اصلاح سند نهايي شده");
const QString kFinalRefusal = QStringLiteral("سند نهايي شده است . نمي توان آنرا اصلاح كرد") + QStringLiteral("\r\r") +
                              QStringLiteral("عمليات اصلاح را لفو نماييد");
const QString kBadSendingNumber = QStringLiteral("شماره ارجاع را بطور صحيح وارد نماييد.");
const QString kRefusedSendingNumber = QStringLiteral("شماره حواله وماک فرستنده را اصلاح نماييد.");
const QString kIncompleteHeader = QStringLiteral("اطلاعات را كامل نماييد");
const QString kManualProductReceipt = QStringLiteral(
    "با توجه به امکان صدور رسيد محصول به صورت اتوماتيک از سيستم کنترل توليد، امکان ثبت سند به صورت دستي وجود ندارد");
const QString kManualProductReturn =
    QStringLiteral("با توجه به امکان صدور سند  به صورت اتوماتيک از سيستم کنترل توليد، امکان ثبت سند به صورت دستي وجود ندارد");
const QString kManualWasteReceipt =
    QStringLiteral("با توجه به امکان صدور سند به صورت اتوماتيک از سيستم کنترل توليد، امکان ثبت سند به صورت دستي وجود ندارد");
const QString kDeleteLinkedQuestion = QStringLiteral("آيا اطلاعات سند و رديفهاي سند حذف گردد؟");
const QString kDuplicateHint = QStringLiteral("تكراري");
const QString kCounterpartyList = QStringLiteral(
    "select TarafeSanadSN,CONVERT(varchar, TarafeSanadCode) + ' - ' +  Dsc  AS Dsc,TarafeSanadCode From atarafesanad  ORDER BY "
    "TarafeSanadCode ");
const QString kFinalNoticeList =
    QStringLiteral("SELECT BarnamehSN,Shomareh From aBarnameh WHERE VemakID = ? AND  aBarnameh.Vaziyat = 4 ");
const QString kReferenceDisplayList =
    QStringLiteral("SELECT aSanad.SanadSN,aSanad.Shomareh  AS SanadDsc, aSanad.Shomareh  FROM aSanad   WHERE VemakID = ?");
const QString kReplacementDisplayList = QStringLiteral(
    "SELECT aSanad.SanadSN,aSanad.Shomareh AS SanadDsc,aSanad.Shomareh FROM aSanad WHERE aSanad.VemakID = ? AND "
    "aSanad.Vaziyat = 4 ");
const QString kWarehousePermits = QStringLiteral(" v_MojavezALL.fVemakID = ?");
const QString kHeaderLogFields[] = {
    QStringLiteral("SanadSN"),       QStringLiteral("TarakoneshID"), QStringLiteral("VemakID"),   QStringLiteral("NoeVemakID"),
    QStringLiteral("Shomareh"),      QStringLiteral("Date"),         QStringLiteral("TarafeSanadID"),
    QStringLiteral("BarnamehID"),    QStringLiteral("EDVemakID"),    QStringLiteral("EDNoeVemakID"),
    QStringLiteral("MarjaSanadID"),  QStringLiteral("ESSanadID"),    QStringLiteral("Shomareh1"), QStringLiteral("Shomareh2"),
};
constexpr int kFinal = 4;
constexpr int kAmvalComma = 44;

datalib::Connection &headerConnection()
{
    return *core::session().gConnection;
}

QVariant sessionWarehouse()
{
    return dbvalue::fromDecimal(core::session().gVemakSN);
}

bool isCorrectionType(qint32 type)
{
    return type == kIssueCorrections || type == kReceiptCorrections;
}

bool hasKey(const QVariant &value)
{
    if (dbvalue::isNull(value))
        return false;
    const QString text = dbvalue::toText(value).trimmed();
    return !text.isEmpty() && Decimal::parse(text).has_value();
}

void enableCombo(datalib::DataCombo *combo, bool on)
{
    combo->setEnabled(on);
    combo->setLocked(!on);
}

// The first column of the first row as an integer; 0 when there is no row.
qint64 codeOf(const QString &sql, const QVariant &key)
{
    const QVariant v = headerConnection().scalar(sql, {key});
    return dbvalue::isNull(v) ? 0 : dbvalue::coerce(v, DbType::Int64).toLongLong();
}

}  // namespace

void frmAsnad_New::connectHeaderCommands()
{
    using dataview::CXDataView;
    connect(m_header, &CXDataView::CommandClick, this, [this](int c, bool &cancel) { DV_aSanad_CommandClick(c, cancel); },
            Qt::DirectConnection);
    connect(m_header, &CXDataView::AfterCommandClick, this, [this](int c) { DV_aSanad_AfterCommandClick(c); },
            Qt::DirectConnection);
    connect(m_header, &CXDataView::AfterSPExecute, this,
            [this](int kind, const datalib::StoreCommand &command) { DV_aSanad_AfterSPExecute(kind, command); },
            Qt::DirectConnection);
    connect(m_header, &CXDataView::BindDBComponent, this, [this](QObject *c) { DV_aSanad_BindDBComponent(c); },
            Qt::DirectConnection);
    connect(m_header, &CXDataView::GetGridProperties, this, [this] { DV_aSanad_GetGridProperties(); }, Qt::DirectConnection);
    connect(m_header, &CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &clip, bool fetched) { DV_aSanad_FillDetailsWithData(clip, fetched); },
            Qt::DirectConnection);
    connect(m_header, &CXDataView::GetDataValidation, this,
            [this](const datalib::FieldValues &values, datalib::ErrorList &errors) { DV_aSanad_GetDataValidation(values, errors); },
            Qt::DirectConnection);
    connectFinalising();
    m_header->setStoreHook([this](const datalib::StoreHookCall &call) { headerStoreHook(call); });
    // A document goes with its rows: deleted only while they stand as the window read them
    // (every row, whichever pages the grid has shown), so a row another clerk added, changed
    // or removed meanwhile keeps the whole document.
    // The rows' identification cards and draws go with them too (both card tables cascade): a
    // card or draw another user made on a row since the window read it keeps the document;
    // the clerk's own, and the draws his own row saves made again, do not.
    if (m_rows)
        holdRowsWithTheirCards(m_rows->DataView().engine());
    m_header->addStoreCheck([this](const datalib::StoreHookCall &call) {
        if (call.kind == datalib::StoreKind::Delete && m_rows)
            m_rows->DataView().engine().holdShownRows();
    });
    // A final document is neither changed nor deleted, whoever made it final and when.
    m_header->setStateGuard(
        datalib::RowStateGuard::editAndDeleteIn(QStringLiteral("Vaziyat"),
            datalib::StateSet::allBut({kFinal}),
            kFinalRefusal));

    lblErrMsg = new QLabel(picDetails);
    lblErrMsg->setObjectName(QStringLiteral("lblErrMsg"));
    lblErrMsg->setStyleSheet(QStringLiteral("color: red"));
    if (auto *grid = qobject_cast<QGridLayout *>(picDetails->layout()))
        grid->addWidget(lblErrMsg, grid->rowCount(), 1);
    txtShomareh->installEventFilter(this);
    TxtShomarehAmval->installEventFilter(this);
    connect(chkSum, &QCheckBox::clicked, this, [this] { chkSum_Click(); });
}

bool frmAsnad_New::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtShomareh && event->type() == QEvent::FocusOut) {
        txtShomareh_LostFocus();
    } else if (watched == TxtShomarehAmval && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty()) {
            int code = text.at(0).unicode();
            TxtShomarehAmval_KeyPress(code);
            if (code == 0)
                return true;
        }
    }
    return ScreenBase::eventFilter(watched, event);
}

QVariant frmAsnad_New::headerValue(const QString &field) const
{
    return m_header->Fields()(field).Value();
}

bool frmAsnad_New::hasRows()
{
    return m_rows && m_rows->DataRows() > 0;
}

QString frmAsnad_New::headerLogValues() const
{
    QString values;
    for (const QString &field : kHeaderLogFields)
        values += dbvalue::toText(headerValue(field)) + session::kLogSeparator;
    return values;
}

// ---------------------------------------------------------------- CommandClick

namespace {
// A correction without a reference (MarjaSanadId Null) would make NOT IN unknown for every
// document, so that no request were ever left out: the inner list holds only named documents.
constexpr const char *kUnusedRequestsCondition =
    " v_Darkhast.DarkhastSN NOT IN "
    " ( SELECT aSanad.DarkhastID "
    " FROM aSanad INNER JOIN aRadifeSanad ON aSanad.SanadSN =  aRadifeSanad.SanadId "
    " WHERE ( aSanad.DarkhastID IS NOT NULL )  AND ( aRadifeSanad.ESVaziyat IS NULL ) "
    "     AND ( aSanad.SanadSn Not IN (SELECT aSanad81.MarjaSanadId FROM aSanad aSanad81 WHERE TarakoneshId = 81 AND aSanad81.MarjaSanadId IS NOT NULL ) ))";
}  // namespace

void frmAsnad_New::DV_aSanad_CommandClick(int aCommand, bool &aCancel)
{
    using namespace datalib;
    // 1.
    if (hasRows())
        dcbNoeVemakID->setEnabled(false);
    // 2.
    const int guardState = (m_profile->guardLogsRowsState ? m_rows : m_header)->State();
    if ((aCommand == CmdEdit || aCommand == CmdDelete || aCommand == CmdSave) &&
        refusedAsFinal(QStringLiteral("aSanad"), guardState, dbvalue::toText(headerValue(QStringLiteral("SanadSN"))))) {
        aCancel = true;
        return;
    }
    if (aCommand == CmdSave) {
        // 3-4.
        if (m_profile->senderNumberCheck && m_tarakoneshID == kTransferReceipt && !transferNumberAccepted()) {
            aCancel = true;
            return;
        }
        if (m_profile->siteSwitches && siteSwitchRefuses()) {
            aCancel = true;
            return;
        }
    }
    // 5.
    switch (aCommand) {
    case CmdNew:
    case CmdEdit: {
        if (aCommand == CmdNew) {
            enableCombo(dcbNoeVemakID, true);
            DvField &request = m_header->Fields()(QStringLiteral("Darkhast"));
            m_darkhastWhere = request.ComboWhereCondition();
            m_darkhastParams = request.ComboWhereParams();
            // The older screen offers a new document only the requests no open document uses:
            // a request stays taken while a row of its document is uncorrected, unless a
            // type-81 correction names that document.
            if (m_profile->requestConditionAtNew) {
                request.setComboWhereCondition(QString::fromLatin1(kUnusedRequestsCondition));
                request.RefreshCombo(3, 3);
            }
            // A new document has no old values: none of the last one's reach its line.
            m_logOld.clear();
        }
        m_header->Fields()(QStringLiteral("NoeVemakID")).RefreshCombo();
        m_sanadIsNew = aCommand == CmdNew;
        if (isCorrectionType(m_tarakoneshID))
            txtShomareh->setEnabled(false);
        cmdErsal->setEnabled(false);
        cmdChangeVaziat->setEnabled(false);
        if (dcbBarnamehID->Visible())
            enableCombo(dcbBarnamehID, aCommand == CmdNew);
        if (aCommand == CmdNew) {
            if (auto *temporary = fraVaziyat->findChild<QRadioButton *>(QStringLiteral("optMovaghat")))
                temporary->setChecked(true);
        }
        fraVaziyat->setEnabled(false);
        for (QRadioButton *option : fraVaziyat->findChildren<QRadioButton *>())
            option->setEnabled(false);
        break;
    }
    case CmdDelete:
        if (!dcbDarkhast->Text().trimmed().isEmpty() || !dcbMojavez->Text().trimmed().isEmpty() ||
            !dcbBarnamehID->Text().trimmed().isEmpty()) {
            aCancel = true;
            deleteLinkedDocument();
            return;
        }
        break;
    case CmdSave:
        prepareSave(aCancel);
        if (aCancel)
            return;
        break;
    default:
        break;
    }
    // 6.
    if (m_header->State() == 0 && (aCommand == CmdEdit || aCommand == CmdDelete))
        m_logOld = headerLogValues();
}

QString frmAsnad_New::finalRefusalText() const
{
    return kFinalRefusal;
}

bool frmAsnad_New::refusedAsFinal(const QString &object, int state, const QString &newValues)
{
    const QVariant key = headerValue(QStringLiteral("SanadSN"));
    const int stored = headerConnection().CallSP(QStringLiteral("sp_GetaSanadVaziyat"), {datalib::SpArg::in(key)});
    const QVariant shown = headerValue(QStringLiteral("Vaziyat"));
    if (stored != kFinal || (!dbvalue::isNull(shown) && dbvalue::coerce(shown, DbType::Int64).toLongLong() == stored))
        return false;
    // The clerk is told first: a line the disk refuses after it hides no part of the refusal.
    core::TemplateMsgBox(kFinalRefusal, os::MbRightAlign | os::MbRtlReading, windowTitle());
    session::InsertLog(object, dbvalue::toDecimal(key).value_or(Decimal()), state, kFinalRefusalCaption, QString(), newValues);
    return true;
}

bool frmAsnad_New::transferNumberAccepted()
{
    datalib::SystemObject &system = *core::session().gTemplate;
    const QString typed = txtShomareh1->text().trimmed();
    const std::optional<Decimal> number = Decimal::parse(typed);
    if (typed.isEmpty() || !number) {
        system.MsgBox(kBadSendingNumber);
        return false;
    }
    // A statement cut after its "=" would fail with the server's words: say what is missing.
    const QVariant sender = headerValue(QStringLiteral("EDVemakID"));
    const QVariant senderType = headerValue(QStringLiteral("EDNoeVemakID"));
    for (const auto &[value, label] : {std::pair{sender, lblEDVemakID}, std::pair{senderType, lblEDNoeVemakID}}) {
        if (!hasKey(value)) {
            system.MsgBox(QString(kIncompleteHeader + QStringLiteral("\r\n") + label->text()));
            return false;
        }
    }
    // The year of the stored date (yymmdd), whatever form the date box shows.
    const QString date = dbvalue::toText(headerValue(QStringLiteral("Date")));
    const qint64 year = date.left(2).toLongLong();
    const qint64 senderCode = codeOf(QStringLiteral("Select Vemakcode from avemak where  vemaksn=?"), sender);
    const qint64 senderTypeCode = codeOf(QStringLiteral("Select noeVemakcode from AnoeVemak where  NoeVemakSN=?"), senderType);
    const qint64 issueCode = codeOf(QStringLiteral("Select TarakoneshCode from aTarakonesh where  TarakoneshId=?"), kTransferIssue);
    qint32 result = 0;
    const QVariant self = m_header->State() == 2 ? headerValue(QStringLiteral("SanadSN")) : QVariant();
    headerConnection().CallSP(
        QStringLiteral("sp_CheckShomareh"),
        {datalib::SpArg::in(number->toString()), datalib::SpArg::in(year), datalib::SpArg::in(senderCode),
         datalib::SpArg::in(senderTypeCode), datalib::SpArg::in(issueCode), datalib::SpArg::out(result),
         datalib::SpArg::in(self, DbType::Decimal)});
    if (result != 0) {
        system.MsgBox(kRefusedSendingNumber);
        return false;
    }
    return true;
}

bool frmAsnad_New::siteSwitchRefuses()
{
    const core::Preferences preferences(headerConnection());
    const Decimal warehouse = dbvalue::toDecimal(headerValue(QStringLiteral("VemakID"))).value_or(Decimal());
    QString message;
    if (m_tarakoneshID == kProductReceipt && preferences.preventManualInsert(warehouse))
        message = kManualProductReceipt;
    else if (m_tarakoneshID == kProductionReturn && preferences.preventBargashtTolidi(warehouse))
        message = kManualProductReturn;
    else if (m_tarakoneshID == kWasteReceipt && preferences.preventDaryaftEzayeat())
        message = kManualWasteReceipt;
    if (message.isEmpty())
        return false;
    core::session().gTemplate->MsgBox(message);
    return true;
}

void frmAsnad_New::prepareSave(bool &aCancel)
{
    const QVariant notice = dcbBarnamehID->BoundText();
    m_saveBarnamehID = hasKey(notice) ? dbvalue::toText(notice) : QString();
    datalib::DataViewFields &f = m_header->Fields();
    if (isCorrectionType(m_tarakoneshID)) {
        QString message;
        const QVariant self = m_header->State() == 2 ? headerValue(QStringLiteral("SanadSN")) : QVariant();
        headerConnection().CallSP(
            QStringLiteral("sp_CheckForEslah_116_3"),
            {datalib::SpArg::in(headerValue(QStringLiteral("MarjaSanadID")), DbType::Decimal),
             datalib::SpArg::in(headerValue(QStringLiteral("TarakoneshID"))),
             datalib::SpArg::in(headerValue(QStringLiteral("VemakID"))), datalib::SpArg::out(message),
             datalib::SpArg::in(self, DbType::Decimal)});
        if (!message.isEmpty()) {
            core::TemplateMsgBox(message, os::MbRightAlign, windowTitle());
            aCancel = true;
            return;
        }
        const QVariant reference = dcbMarjaSanadID->BoundText();
        if (!hasKey(reference)) {
            aCancel = true;
            return;
        }
        QString effectiveDate;
        Decimal counterparty;
        headerConnection().CallSP(QStringLiteral("sp_GetSanadInfo_new"),
                                     {datalib::SpArg::in(dbvalue::toText(reference)), datalib::SpArg::out(effectiveDate),
                                      datalib::SpArg::out(counterparty)});
        f(QStringLiteral("MoaserDate")).setValue(effectiveDate);
        if (!counterparty.isZero())
            setHeaderValue(QStringLiteral("TarafeSanadID"), dcbTarafeSanadID, dbvalue::fromDecimal(counterparty));
        return;
    }
    f(QStringLiteral("MoaserDate")).setValue(headerValue(QStringLiteral("Date")));
    // What the layout hides is not the type's: nothing chosen under another type is stored.
    const std::pair<QWidget *, const char *> hidden[] = {
        {dcbTarafeSanadID, "TarafeSanadID"}, {dcbEDVemakID, "EDVemakID"},   {dcbEDNoeVemakID, "EDNoeVemakID"},
        {dcbMarjaSanadID, "MarjaSanadID"},   {txtShomareh1, "Shomareh1"},
    };
    for (const auto &[control, field] : hidden) {
        if (control->isHidden())
            f(QString::fromLatin1(field)).setValue(QVariant());
    }
}

void frmAsnad_New::deleteLinkedDocument()
{
    if (os::messageBox(kDeleteLinkedQuestion, os::MbYesNo | os::MbDefaultButton2, windowTitle()) != os::MbResultYes)
        return;
    const QVariant key = headerValue(QStringLiteral("SanadSN"));
    const QString oldValues = headerLogValues();
    {
        const BusyCursor busy;
        // The procedure deletes by key: held to the header and the rows as shown, inside its
        // transaction, as the view's own delete is. A refusal is told and the document shown
        // as it stands.
        if (!m_header->DataView().engine().deleteCurrentHeld(QStringLiteral("sp_Delete_Sanad")))
            return;
        // The view shows the row that takes the deleted one's place once this command ends.
        m_header->FetchCurRecord();
    }
    // The delete is stored by now: a line the disk refuses is told by the view as failing after
    // it, not as the delete's refusal.
    session::InsertLog(m_header->TableName(), dbvalue::toDecimal(key).value_or(Decimal()), 3, m_sanadLogFields, oldValues,
                       QString());
}

// ---------------------------------------------------------------- the header's store

void frmAsnad_New::headerStoreHook(const datalib::StoreHookCall &call)
{
    using datalib::StoreKind;
    m_storedKey = call.key;
    checkRedatedDocument(call, finalRefusalText());
    if (call.kind == StoreKind::Insert && m_sanadIsNew && dcbBarnamehID->Visible() && !dcbMarjaSanadID->Visible() &&
        !m_saveBarnamehID.isEmpty()) {
        headerConnection().CallSP(QStringLiteral("sp_InsertRadifeSanadForBarnemeh_1"),
                                     {datalib::SpArg::in(call.key, DbType::Decimal), datalib::SpArg::in(m_saveBarnamehID),
                                      datalib::SpArg::in(core::session().gUserID)});
        m_rowsFromNotice = true;
    }
}

// ---------------------------------------------------------------- AfterCommandClick

void frmAsnad_New::DV_aSanad_AfterCommandClick(int aCommand)
{
    using namespace datalib;
    DataViewFields &f = m_header->Fields();
    // 1.
    switch (aCommand) {
    case CmdNew:
        cmdErsal->setEnabled(false);
        cmdChangeVaziat->setEnabled(false);
        fraVaziyat->setEnabled(false);
        if (auto *temporary = fraVaziyat->findChild<QRadioButton *>(QStringLiteral("optMovaghat")))
            temporary->setChecked(true);
        enableCombo(dcbNoeVemakID, true);
        f(QStringLiteral("TarafeSanadID")).RefreshCombo();
        m_focusRowsOnSave = true;
        break;
    case CmdEdit:
        f(QStringLiteral("UUserId")).setValue(core::session().gUserID);
        for (DataCombo *combo : {dcbDarkhast, dcbMojavez}) {
            if (combo->Visible())
                combo->setEnabled(false);
        }
        cmdErsal->setEnabled(false);
        cmdChangeVaziat->setEnabled(false);
        f(QStringLiteral("TarafeSanadID")).RefreshCombo();
        m_focusRowsOnSave = false;
        if (isCorrectionType(m_tarakoneshID))
            dcbMarjaSanadID->setEnabled(false);
        if (hasRows()) {
            if (NoeTarakoneshID == kIssues)
                dcbNoeVemakID->setEnabled(false);
            else if (NoeTarakoneshID == kOpeningStock || isCorrectionType(NoeTarakoneshID))
                txtDate->setFocus();
        } else {
            enableCombo(dcbNoeVemakID, true);
            fraVaziyat->setEnabled(false);
        }
        break;
    case CmdSave:
    case CmdAbort:
        afterSaveOrAbort(aCommand);
        break;
    default:
        break;
    }
    // The view enables an edited document's boxes after CommandClick: the warehouse type of a
    // document with rows stays as CommandClick left it.
    if (aCommand != CmdNew && hasRows())
        dcbNoeVemakID->setEnabled(false);
    // 2. The line's values as the write left them; the line itself is written last, so one the
    // disk refuses leaves the window as the stored write shows it.
    const bool logged = std::exchange(m_spExecuted, false);
    const int state = m_header->State();
    // A deleted header is no longer the current row: its line names the key it had.
    const QVariant key = state == 3 ? m_storedKey : headerValue(QStringLiteral("SanadSN"));
    QString oldValues;
    if (logged) {
        m_logNew = headerLogValues();
        oldValues = std::exchange(m_logOld, QString());
    }
    // 3-5.
    if (m_profile->permitFreeze)
        afterPermitSteps(aCommand);
    // 6.
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
    if (logged)
        session::InsertLog(m_header->TableName(), dbvalue::toDecimal(key).value_or(Decimal()), state, m_sanadLogFields,
                           state == 1 ? QString() : oldValues, m_logNew);
}

void frmAsnad_New::afterPermitSteps(int aCommand)
{
    using namespace datalib;
    DataViewFields &f = m_header->Fields();
    if (aCommand == CmdEdit) {
        if (hasRows()) {
            if (hasKey(headerValue(QStringLiteral("Mojavez")))) {
                for (QWidget *w : std::initializer_list<QWidget *>{txtDate, dcbTarakoneshID, dcbTarafeSanadID, dcbMojavez})
                    w->setEnabled(false);
            }
        } else {
            txtDate->setEnabled(true);
            for (DataCombo *combo : {dcbTarakoneshID, dcbTarafeSanadID, dcbMojavez})
                enableCombo(combo, true);
            f(QStringLiteral("Mojavez")).setValue(QVariant());
            dcbMojavez->setBoundText(QVariant());
        }
    } else if (aCommand == CmdNew) {
        txtDate->setEnabled(true);
        for (DataCombo *combo : {dcbTarakoneshID, dcbTarafeSanadID, dcbMojavez})
            enableCombo(combo, true);
    }
    if (aCommand == CmdSave || aCommand == CmdAbort) {
        DvField &permit = f(QStringLiteral("Mojavez"));
        permit.setComboWhereCondition(kWarehousePermits, {sessionWarehouse()});
        permit.RefreshCombo(3, 3);
    }
}

void frmAsnad_New::afterSaveOrAbort(int command)
{
    datalib::DataViewFields &f = m_header->Fields();
    // 1.
    datalib::DvField &request = f(QStringLiteral("Darkhast"));
    request.setComboWhereCondition(m_darkhastWhere, m_darkhastParams);
    request.RefreshCombo(3, 3);
    if (m_profile->permitFreeze) {
        datalib::DvField &permit = f(QStringLiteral("Mojavez"));
        permit.setComboWhereCondition(QString());
        permit.RefreshCombo(3, 3);
    }
    // 2-3.
    if (dcbTarafeSanadID->Visible())
        bindList(dcbTarafeSanadID, {kCounterpartyList, {}}, QStringLiteral("TarafeSanadSN"), QStringLiteral("Dsc"),
                 QStringLiteral("TarafeSanadCode"));
    if (dcbBarnamehID->Visible())
        bindList(dcbBarnamehID, {kFinalNoticeList, {sessionWarehouse()}}, QStringLiteral("BarnamehSN"),
                 QStringLiteral("Shomareh"), QStringLiteral("Shomareh"));
    // 4. The rows were made with the header, inside its store.
    if (command == datalib::CmdSave && std::exchange(m_rowsFromNotice, false))
        m_rows->Refresh(false, false);
    // 5.
    if (NoeTarakoneshID == kIssueCorrections || (NoeTarakoneshID == kReceiptCorrections && dcbMarjaSanadID->Visible()))
        bindCorrectionDisplayLists();
    // 6.
    lblErrMsg->clear();
    // 7.
    if (command == datalib::CmdSave && m_focusRowsOnSave) {
        m_focusRowsOnSave = false;
        if (QWidget *grid = m_rows->FlexGrid()) {
            grid->setFocus();
            // As the user's keys would: the first cell of the first row.
            for (const int key : {int(Qt::Key_Home), int(Qt::Key_Left)}) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QCoreApplication::sendEvent(grid, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
                QCoreApplication::sendEvent(grid, &release);
            }
        }
    }
}

void frmAsnad_New::bindCorrectionDisplayLists()
{
    bindList(dcbMarjaSanadID, {kReferenceDisplayList, {sessionWarehouse()}}, QStringLiteral("SanadSN"),
             QStringLiteral("SanadDsc"), QStringLiteral("Shomareh"));
    bindList(dcbESSanadID, {kReplacementDisplayList, {sessionWarehouse()}}, QStringLiteral("SanadSN"),
             QStringLiteral("SanadDsc"), QStringLiteral("Shomareh"));
}

// ---------------------------------------------------------------- the three small handlers

void frmAsnad_New::DV_aSanad_AfterSPExecute(int aSPKind, const datalib::StoreCommand &aCommand)
{
    (void)aSPKind, (void)aCommand;
    m_spExecuted = true;
}

void frmAsnad_New::DV_aSanad_BindDBComponent(QObject *aComponent)
{
    if (aComponent && aComponent == dcbDarkhast)
        dataview::refreshOwnCombo(*m_header, aComponent, {"Darkhast"});
}

void frmAsnad_New::DV_aSanad_GetGridProperties()
{
    datalib::FlexGrid *grid = m_header->FlexGrid();
    const int col = grid->ColIndex(QStringLiteral("TarakoneshID"));
    if (col >= 0)
        grid->setColHidden(col, false);
}

// ---------------------------------------------------------------- small routines

void frmAsnad_New::txtShomareh_LostFocus()
{
    if (!m_header || m_header->State() != 1)
        return;
    lblErrMsg->clear();
    const QString number = txtShomareh->text();
    if (number.isEmpty())
        return;
    const int found = headerConnection().CallSP(
        QStringLiteral("sp_ShomarehSanadExists_1"),
        {datalib::SpArg::in(sessionWarehouse()), datalib::SpArg::in(number), datalib::SpArg::in(m_tarakoneshID),
         datalib::SpArg::in(0)});
    if (found > 0)
        lblErrMsg->setText(kDuplicateHint);
}

bool frmAsnad_New::CheckSaveRadif()
{
    if (!m_profile->checkSaveRadif)
        return true;
    bool permitChecked = false;
    const QVariant type = headerValue(QStringLiteral("TarakoneshID"));
    headerConnection().CallSP(QStringLiteral("_Sp_MojavezChecking"),
                                 {datalib::SpArg::in(headerValue(QStringLiteral("VemakID"))),
                                  datalib::SpArg::in(headerValue(QStringLiteral("NoeVemakID"))), datalib::SpArg::in(type),
                                  datalib::SpArg::out(permitChecked)});
    if (!permitChecked || dbvalue::coerce(type, DbType::Int64).toLongLong() != kProductReceipt)
        return true;
    bool allowed = false;
    datalib::DataViewFields &rows = m_rows->Fields();
    headerConnection().CallSP(
        QStringLiteral("Sp_AllowSaveRadifeSanad"),
        {datalib::SpArg::in(headerValue(QStringLiteral("VemakID"))), datalib::SpArg::in(headerValue(QStringLiteral("NoeVemakID"))),
         datalib::SpArg::in(type), datalib::SpArg::in(rows(QStringLiteral("RadifeSanadSN")).Value(), DbType::Decimal),
         datalib::SpArg::in(rows(QStringLiteral("KalaID")).Value(), DbType::Decimal),
         datalib::SpArg::in(rows(QStringLiteral("MeghdareVaredeh")).Value(), DbType::Decimal),
         datalib::SpArg::in(headerValue(QStringLiteral("Mojavez")), DbType::Decimal), datalib::SpArg::out(allowed)});
    return allowed;
}

void frmAsnad_New::txtFilter_KeyUp(int keyCode, int shift)
{
    (void)shift;
    if (keyCode == 13)
        cmdFilter_Click();
}

void frmAsnad_New::TxtShomarehAmval_KeyPress(int &keyAscii)
{
    if ((keyAscii < '0' || keyAscii > '9') && keyAscii != kAmvalComma)
        keyAscii = 0;
}

void frmAsnad_New::chkSum_Click()
{
    os::SaveSetting(core::exeSettingsApp(), QStringLiteral("frmAsnad_New"), QStringLiteral("chksum"),
                    chkSum->isChecked() ? QStringLiteral("vbChecked") : QStringLiteral("False"));
}

}  // namespace vemak::documents
