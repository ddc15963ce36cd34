// The goods rows' commands: the events of the rows view DV_aRadifeSanad, the stock figures of
// a row's goods and the stock box.
//
// What holds:
//  - New, Edit, Delete and Save of a row of a document the server holds as final (another
//    window or user finalised it since it was shown) are refused first, with one audit line;
//    the rows' store hook tests the stored state again inside the row's own transaction.
//  - Stock: an issue row may draw no more than the final receipts leave after every issue,
//    final or not. Validation tells the user early; the store hook decides, under the write
//    lock the transaction takes at its start, with the saved row left out of the figures, so
//    of two sessions drawing the last stock the second waits and is refused.
//  - A correction window deletes a row and marks its reference row in one transaction: both
//    happen or neither.
//  - The goods list carries the window's goods condition with the warehouse-type extension
//    only while a row is being added or edited; Save and Abort put the plain condition back.

#include "documents/frmAsnad_New.h"
#include "documents/RowStock.h"

#include "core/ReportManager.h"
#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "documents/BusyCursor.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Backend.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"
#include "session/AuditLog.h"
#include "session/Connections.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace vemak::documents {

namespace {

const QString kRowNoGoods = QStringLiteral("کد کالا را وارد نماييد");
const QString kRowRepeatRefused = QStringLiteral("كد كالا تكراري است.نمي توانيد آنرا ذخيره نماييد");
const QString kRowRepeatQuestion = QStringLiteral("كد كالا تكراري است آيا ذخيره شود؟");
const QString kRowOpeningRepeat = QStringLiteral(
    "در موجودي اول دوره نميتوان کالاي تکراري که يکبار درموجودي اول دوره آورده شده دوباره آن کالا انتخاب شود.");
const QString kRowDeleteQuestion = QStringLiteral("آيا اطلاعات حذف گردد؟");
const QString kRequestIn = QStringLiteral("با توجه به درخواست مقدار وارده نادرست است ");
const QString kReportName = QStringLiteral("ResidOrHavaleh");
const QString kReportSource = QStringLiteral("spr_ResidOrHavaleh2");
const QString kRefusingWarehouseType = QStringLiteral("2.101");
const QString kStockLockBusy = QStringLiteral("موجودي اين كالا در دست ثبت كاربر ديگري است . دوباره ثبت نماييد");
constexpr int kStockLockWait = 30000;  // milliseconds
constexpr int kRowEditing = 2;
constexpr qint32 kPlainInfoBox = 524352;
constexpr qint32 kPlainDeleteBox = 260;
constexpr qint32 kNoGoodsBox = 1048832;
constexpr qint32 kRepeatRefusedBox = 1048576;
constexpr qint32 kRepeatQuestionBox = 1048868;

datalib::Connection &rowsConnection()
{
    return *core::session().gConnection;
}


}  // namespace

BoundCondition stockLockStatement(const QVariant &vemak, const QVariant &kala)
{
    // The resource names the warehouse and the goods by their keys' plain numbers.
    const auto keyText = [](const QVariant &key) {
        const std::optional<Decimal> d = dbvalue::toDecimal(key);
        return d ? d->normalized().toString() : QString();
    };
    return {QStringLiteral("DECLARE @Result int EXEC @Result = sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
                           "@LockOwner = 'Transaction', @LockTimeout = ? IF @Result < 0 RAISERROR(?, 16, 1)"),
            {QVariant(QStringLiteral("VemakStock:") + keyText(vemak) + u':' + keyText(kala)), QVariant(kStockLockWait),
             QVariant(kStockLockBusy)}};
}

void frmAsnad_New::connectRowCommands()
{
    using dataview::CXDataView;
    connect(m_rows, &CXDataView::CommandClick, this, [this](int c, bool &cancel) { DV_aRadifeSanad_CommandClick(c, cancel); },
            Qt::DirectConnection);
    connect(m_rows, &CXDataView::AfterCommandClick, this, [this](int c) { DV_aRadifeSanad_AfterCommandClick(c); },
            Qt::DirectConnection);
    connect(m_rows, &CXDataView::GetDataValidation, this,
            [this](const datalib::FieldValues &values, datalib::ErrorList &errors) {
                DV_aRadifeSanad_GetDataValidation(values, errors);
            },
            Qt::DirectConnection);
    // A stored row changes the document: the header counts as saved again.
    connect(m_rows, &CXDataView::AfterSPExecute, this, [this](int, const datalib::StoreCommand &) { m_spExecuted = true; },
            Qt::DirectConnection);
    m_rows->setStoreCheck(holdRowSourcesAtStore);
    m_rows->setStoreHook([this](const datalib::StoreHookCall &call) { rowsStoreHook(call); });
    connect(cmdMojoodi, &QPushButton::clicked, this, [this] { ShowMojoodi(); });
}

QVariant frmAsnad_New::rowValue(const QString &field) const
{
    return m_rows->Fields()(field).Value();
}

bool frmAsnad_New::issueSide() const
{
    return m_tarakoneshID >= kIssues;
}

// ---------------------------------------------------------------- CommandClick

void frmAsnad_New::DV_aRadifeSanad_CommandClick(int aCommand, bool &aCancel)
{
    using namespace datalib;
    // 1.
    if (dcbDarkhast->Visible()) {
        txtMeghdareDarkhasti->setEnabled(true);
        txtMeghdareDarkhasti->setReadOnly(false);
    }
    // 2.
    if (aCommand == CmdNew || aCommand == CmdEdit || aCommand == CmdDelete || aCommand == CmdSave) {
        const QString rowText = dbvalue::toText(rowValue(QStringLiteral("RadifeSanadSN"))) + QStringLiteral("<>") +
                                dbvalue::toText(rowValue(QStringLiteral("KalaID")));
        if (refusedAsFinal(QStringLiteral("aRadifeSanad"), m_rows->State(), rowText)) {
            aCancel = true;
            return;
        }
    }
    // 3.
    QString extension;
    QVariantList extensionParams;
    if (leadingQuantity(m_header->Fields()(QStringLiteral("KalaCheck")).Text()) == Decimal(-1)) {
        extension = QStringLiteral(" AND aKala.KalaSN  IN (SELECT KalaID FROM aKalaVemak WHERE VemakID = ? AND NoeVemakId = ?)");
        extensionParams = {dbvalue::fromDecimal(core::session().gVemakSN), headerValue(QStringLiteral("NoeVemakID"))};
    }
    DvField &goods = m_rows->Fields()(QStringLiteral("KalaID"));
    // 4.
    switch (aCommand) {
    case CmdNew:
    case CmdEdit: {
        QString sql = m_kalaWhere.sql;
        QVariantList params = m_kalaWhere.params;
        const bool permitType = m_profile->olderRows || m_tarakoneshID == kConsumptionIssue || m_tarakoneshID == kTransferIssue;
        if (aCommand == CmdEdit && (!dcbDarkhast->Text().trimmed().isEmpty() ||
                                    (permitType && !dcbMojavez->Text().trimmed().isEmpty()))) {
            sql += QStringLiteral(" AND  akala.GorooheKalaID =  ?");
            params << rowValue(QStringLiteral("GorooheKalaID"));
            txtMeghdareDarkhasti->setEnabled(false);
            // The view enables its boxes as it enters Edit: the box is closed again after it.
            m_requestedClosedOnEdit = true;
        }
        goods.setComboWhereCondition(sql + extension, params + extensionParams);
        goods.RefreshCombo(3, 3);
        break;
    }
    case CmdDelete:
        if (NoeTarakoneshID == kIssueCorrections || NoeTarakoneshID == kReceiptCorrections) {
            aCancel = true;
            deleteCorrectionRow();
        }
        break;
    case CmdSave:
        rowSaveChecks(aCancel);
        break;
    case datalib::CmdPrint:
        printDocument();
        break;
    default:
        break;
    }
}

void frmAsnad_New::deleteCorrectionRow()
{
    const QVariant corrected = rowValue(QStringLiteral("MarjaRadifeSanadID"));
    if (os::messageBox(kRowDeleteQuestion, kPlainDeleteBox, windowTitle()) != os::MbResultYes)
        return;
    const QString row = txtRadifeSanadSN->text().trimmed();
    if (row.isEmpty())
        return;
    {
        const BusyCursor busy;
        // Both or neither: a correction row gone with its reference row still marked corrected
        // would hide the reference from every later correction. And only as shown: a row
        // another clerk changed meanwhile stays, with the changed-row message.
        const bool deleted = m_rows->DataView().engine().deleteCurrentHeld(
            QStringLiteral("aRadifeSanad_Delete"), {}, [&corrected](const datalib::StoreHookCall &) {
                rowsConnection().CallSP(QStringLiteral("sp_ChangeESVaziyat2"),
                                        {datalib::SpArg::in(dbvalue::toText(corrected)), datalib::SpArg::in(2),
                                         datalib::SpArg::in(1)});
            });
        if (!deleted)
            return;
    }
    m_rows->Refresh(false, false);
}

void frmAsnad_New::rowSaveChecks(bool &aCancel)
{
    // 1.
    if (blankValue(rowValue(QStringLiteral("KalaID")))) {
        aCancel = true;
        core::TemplateMsgBox(kRowNoGoods, kNoGoodsBox);
        return;
    }
    // 2.
    datalib::FlexGrid *grid = m_rows->FlexGrid();
    const int codeCol = grid->ColIndex(QStringLiteral("aKala_KalaID1"));
    if (codeCol >= 0) {
        // A new row is not yet among the stored rows, an edited one is the current.
        const int current = m_rows->State() == kRowEditing ? grid->Row() : -1;
        const int repeats = repeatedGoodsCount(*grid, codeCol, m_rows->DataRows(), rowValue(QStringLiteral("KalaID")), current);
        const bool refusing = dbvalue::toText(headerValue(QStringLiteral("NoeVemakID"))) == kRefusingWarehouseType;
        for (int i = 0; i < repeats; ++i) {
            if (refusing) {
                core::TemplateMsgBox(kRowRepeatRefused, kRepeatRefusedBox, windowTitle());
                aCancel = true;
            } else if (core::TemplateMsgBox(kRowRepeatQuestion, kRepeatQuestionBox, windowTitle()) == os::MbResultNo) {
                grid->setCol(codeCol);
                aCancel = true;
            }
        }
    }
    // 3. An edited saved row is not its own repeat.
    if (m_profile->openingStockRepeat && NoeTarakoneshID == kOpeningStock) {
        const QString date = dbvalue::toText(headerValue(QStringLiteral("Date")));
        const QVariant self = m_rows->State() == kRowEditing ? rowValue(QStringLiteral("RadifeSanadSN")) : QVariant();
        const QVariant count = rowsConnection().scalar(
            QStringLiteral("SELECT  count(*) as t FROM   aRadifeSanad INNER JOIN aSanad ON aRadifeSanad.SanadID = aSanad.SanadSN "
                           " where VemakId=? and Noevemakid=? and left(Date,2)=? and KalaId=? And TarakoneshId=80"
                           " AND (? IS NULL OR aRadifeSanad.RadifeSanadSN <> ?)"),
            {headerValue(QStringLiteral("VemakID")), headerValue(QStringLiteral("NoeVemakID")), date.left(2),
             rowValue(QStringLiteral("KalaID")), self, self});
        if (dbvalue::coerce(count, DbType::Int64).toLongLong() > 0) {
            os::messageBox(kRowOpeningRepeat, kPlainInfoBox, QStringLiteral("توجه"));
            aCancel = true;
        }
    }
}

void frmAsnad_New::printDocument()
{
    m_rows->IgnoreDefaultAction();
    session::InitReportBaseData();
    const QString totals = chkSum->isChecked() ? QStringLiteral("vbChecked") : QStringLiteral("False");
    if (const std::shared_ptr<core::ReportManager> reports = core::session().gReportMan) {
        if (dcbTarakoneshID->MatchedWithList() && m_profile->olderRows) {
            reports->ShowReport(kReportName, kReportSource, {txtSanadSN->text(), dcbTarakoneshID->BoundText()});
        } else if (dcbTarakoneshID->MatchedWithList()) {
            QVariantList arguments{txtSanadSN->text(), dcbTarakoneshID->BoundText()};
            for (int i = 0; i < 8; ++i)
                arguments << QVariant();
            arguments << totals;
            reports->ShowReport(kReportName, kReportSource, arguments);
        } else {
            datalib::FlexGrid *headerGrid = m_header->FlexGrid();
            reports->ShowReport(kReportName, kReportSource,
                                {txtSanadSN->text(), headerGrid->TextMatrix(headerGrid->Row(), 2)});
        }
    }
    if (!m_profile->olderRows)
        os::SaveSetting(core::exeSettingsApp(), QStringLiteral("frmAsnad_New"), QStringLiteral("chksum"), totals);
}

// ---------------------------------------------------------------- AfterCommandClick

void frmAsnad_New::DV_aRadifeSanad_AfterCommandClick(int aCommand)
{
    using namespace datalib;
    if (aCommand == CmdEdit) {
        if (std::exchange(m_requestedClosedOnEdit, false))
            txtMeghdareDarkhasti->setEnabled(false);
        m_rows->Fields()(QStringLiteral("UUserId")).setValue(core::session().gUserID);
        if (KalaGridCombo) {
            const bool fromNotice = !blankValue(dcbBarnamehID->BoundText());
            KalaGridCombo->setEnabled(!fromNotice);
            if (!fromNotice)
                KalaGridCombo->setLocked(false);
        }
    }
    if (aCommand == CmdSave || aCommand == CmdAbort) {
        DvField &goods = m_rows->Fields()(QStringLiteral("KalaID"));
        goods.setComboWhereCondition(m_kalaWhere.sql, m_kalaWhere.params);
        goods.RefreshCombo();
    }
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
}

// ---------------------------------------------------------------- validation

void frmAsnad_New::DV_aRadifeSanad_GetDataValidation(const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs)
{
    const auto value = [&aValues](const char *name) { return aValues(QLatin1String(name)); };
    // The older screen keeps one message per field, the last rule's; the live one shows them all.
    const bool lastWins = m_profile->olderRows;
    const auto refuse = [&aErrMsgs, lastWins](const QString &field, const QString &message) {
        if (lastWins)
            aErrMsgs.set(field, message);
        else
            aErrMsgs.add(field, message);
    };
    const bool referenceChosen = !dcbMojavez->Text().trimmed().isEmpty() || !dcbDarkhast->Text().trimmed().isEmpty();
    const Decimal varedeh = leadingQuantity(value("MeghdareVaredeh"));
    const Decimal sadereh = leadingQuantity(value("MeghdareSadereh"));
    const Decimal darkhasti = leadingQuantity(value("MeghdareDarkhasti"));
    const QString in = QStringLiteral("MeghdareVaredeh");
    const QString out = QStringLiteral("MeghdareSadereh");
    // 1.
    if (!issueSide()) {
        if (varedeh <= Decimal())
            refuse(in, kBadIn);
    } else {
        // A figure the server refuses to give refuses the row with the server's words, as a
        // refusal of the row's own store would.
        std::optional<Decimal> available;
        QString figureRefusal;
        try {
            available = availableStock(VaredehSadereh());
        } catch (const DbError &e) {
            figureRefusal = e.message();
        }
        const bool badOut = sadereh <= Decimal();
        if (badOut) {
            if (sadereh.isZero() && referenceChosen)
                return;
            refuse(out, kBadOut);
        }
        // The older screen weighs the stock only against a quantity it took; the live one
        // tells both faults of a row at once.
        if (!badOut || !lastWins) {
            if (!available)
                refuse(out, figureRefusal);
            else if (sadereh > *available)
                refuse(out, kStockIs + plainStockNumber(*available));
        }
    }
    // The open quantities count every stored row, this one too while it is edited: what it
    // holds is open to it again.
    const QVariant self = m_rows->State() == kRowEditing ? value("RadifeSanadSN") : QVariant();
    // 2.
    const QVariant marja = value("MarjaRadifeSanadID");
    if (!blankValue(marja)) {
        QVariant open;
        rowsConnection().CallSP(QStringLiteral("sp_GetMeghdareMarja"),
                                {datalib::SpArg::in(marja, DbType::Decimal),
                                 datalib::SpArg::in(issueSide() ? QStringLiteral("OUT") : QStringLiteral("IN")),
                                 datalib::SpArg::out(open)});
        const Decimal left = leadingQuantity(open) + storedTake(self, QStringLiteral("MarjaRadifeSanadID"), marja,
                                                                issueSide() ? out : in);
        if (!issueSide() && varedeh > left)
            refuse(in, kBadIn);
        if (issueSide() && sadereh > left)
            refuse(out, kBadOut);
    }
    // 3.
    const QVariant noticeRow = value("RadifeBarnamehID");
    if (!blankValue(noticeRow)) {
        QVariant open;
        rowsConnection().CallSP(QStringLiteral("sp_GetMeghdareBarnameh"),
                                {datalib::SpArg::in(noticeRow, DbType::Decimal), datalib::SpArg::out(open)});
        if (varedeh > leadingQuantity(open) + storedTake(self, QStringLiteral("RadifeBarnamehID"), noticeRow, in))
            refuse(in, kBadIn);
    }
    // 4.
    if (referenceChosen && m_profile->olderRows && (m_tarakoneshID == kConsumptionIssue || m_tarakoneshID == kTransferIssue) &&
        darkhasti < sadereh)
        refuse(out, kPermitOut);
    if (referenceChosen && m_profile->requestQuantityChecks) {
        switch (m_tarakoneshID) {
        case kDomesticPurchase:
            if (darkhasti < varedeh)
                refuse(in, kRequestIn);
            break;
        case kConsumptionIssue:
        case kTransferIssue:
        case kContractorIssue:
            if (darkhasti < sadereh)
                refuse(out, kPermitOut);
            break;
        case kProductionIssue:
            if (!blankValue(value("DarkhastHaID"))) {
                QVariant open;
                const int above = rowsConnection().CallSP(
                    QStringLiteral("sp_GetMeghdareDarkhast"),
                    {datalib::SpArg::in(value("RadifeSanadSN"), DbType::Decimal),
                     datalib::SpArg::in(value("DarkhastHaID"), DbType::Decimal),
                     datalib::SpArg::in(QVariant::fromValue(sadereh), DbType::Decimal), datalib::SpArg::out(open)});
                if (above >= 1)
                    refuse(out, kAboveRequest);
            }
            break;
        default:
            break;
        }
    }
    // 5.
    if (!CheckSaveRadif())
        refuse(QStringLiteral("KalaID"), kRowPermitRefused);
}

// ---------------------------------------------------------------- stock figures

RowStockFigures frmAsnad_New::VaredehSadereh()
{
    const QVariant noeVemak = headerValue(QStringLiteral("NoeVemakID"));
    const QVariant self = m_rows->State() == kRowEditing ? rowValue(QStringLiteral("RadifeSanadSN")) : QVariant();
    return readStockFigures(headerValue(QStringLiteral("VemakID")), blankValue(noeVemak) ? QVariant() : noeVemak,
                       headerValue(QStringLiteral("MoaserDate")), rowValue(QStringLiteral("KalaID")), self);
}

void frmAsnad_New::ShowMojoodi()
{
    shownOrTold([this] { showStockBox(*m_rows->FlexGrid(), [this] { return VaredehSadereh(); }); });
}

// ---------------------------------------------------------------- the rows' store

void frmAsnad_New::rowsStoreHook(const datalib::StoreHookCall &call)
{
    if (const std::optional<IssueRowStored> stored = checkRowAtStore(call, finalRefusalText()))
        drawOnCards(call, stored->document, stored->vemak, stored->noeVemak);
}

}  // namespace vemak::documents
