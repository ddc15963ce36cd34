// The document header's display and validation: what the window enables for the record its
// header view shows (headerDisplay, applied by DV_aSanad_FillDetailsWithData) and the checks a
// header passes before it is stored (DV_aSanad_GetDataValidation).
//
// What holds:
//  - Every check of the validation runs and writes its message under its field, a later one
//    replacing an earlier; only the number test waits for the date test to pass.
//  - An empty value is an empty text or Null: the view gives Null for an empty box and an
//    unchosen combo, and a required notice, request, permit, reference or counterparty left
//    out that way is refused like an emptied one.
//  - Dates are compared as days (the stored yymmdd against the server's eight digits from 1400
//    on), and today is the server's date read at the check, so a window opened the day before
//    takes the new day's documents after midnight.

#include "documents/HeaderDisplay.h"
#include "documents/frmAsnad_New.h"

#include "core/ShamsiCalendar.h"
#include "core/SessionState.h"
#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "session/Rights.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace vemak::documents {

namespace {

const QString kNoDate = QStringLiteral("خطا در تهيه تاريخ سيستم");
const QString kDateAfterToday = QStringLiteral("تاريخ وارده بزرگتر از تاريخ روز است");
const QString kPermitMissing = QStringLiteral("شماره مجوز را وارد نماييد");
const QString kCounterpartyNotPermits = QStringLiteral("طرف حساب بايد طبق مجوز انتخاب گردد");
const QString kNoticeMissing = QStringLiteral("اطلاعيه ورود را وارد نماييد");
const QString kRequestMissing = QStringLiteral("شماره درخواست را وارد نماييد");
const QString kReferenceMissing = QStringLiteral("شماره سند مرجع را وارد نماييد");
const QString kReceiverMissing = QStringLiteral("تحويل گيرنده را مشخص نماييد");
const QString kSenderMissing = QStringLiteral("فرستنده را مشخص نماييد");
const QString kBadOutsideNumber = QStringLiteral("شماره ارجاع را درست وارد نماييد");
const QString kIncomplete = QStringLiteral("اطلاعات را كامل نماييد");
const QString kDuplicateNumber = QStringLiteral("شماره سند تكراري ميباشد");
const QString kReceivingWarehouseMissing = QStringLiteral("وماک تحويل گيرنده و نوع وماک تحويل گيرنده را مشخص نماييد");
const QString kMasterColumn = QStringLiteral("kalamasterStatus");
constexpr qint32 kRequestGoodsEditable[] = {kProductReceipt, kContractorIssue};

QString textOf(const datalib::FieldValues &values, const QString &name)
{
    return values.contains(name) ? dbvalue::toText(values(name)).trimmed() : QString();
}

// A day of a typed or stored date, six or eight digits, slashes dropped; nullopt for none.
std::optional<int> dayOfText(QString text)
{
    text.remove(u'/');
    const std::optional<shamsi::Date> d = shamsi::parseText(text);
    return d ? std::optional<int>(shamsi::dayNumber(*d)) : std::nullopt;
}

// The server's today as a day; nullopt when it cannot be read (the core has said so).
std::optional<int> serverToday()
{
    try {
        return dayOfText(core::GetServerShamsiDate(QString()));
    } catch (const shamsi::DateError &) {
        return std::nullopt;
    }
}

bool sameKey(const QString &a, const QString &b)
{
    const std::optional<Decimal> x = Decimal::parse(a.trimmed());
    const std::optional<Decimal> y = Decimal::parse(b.trimmed());
    if (x && y)
        return *x == *y;
    return a.trimmed() == b.trimmed();
}

}  // namespace

double leadingNumberOf(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    bool point = false;
    while (end < t.size() && (t.at(end).isDigit() || (!point && t.at(end) == u'.'))) {
        point = point || t.at(end) == u'.';
        ++end;
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

QString dateAfterTodayRefusal(const QString &typedDate)
{
    const std::optional<int> typed = dayOfText(typedDate.trimmed());
    if (!typed)
        return {};
    const std::optional<int> today = serverToday();
    if (!today)
        return kNoDate;
    return *typed > *today ? kDateAfterToday : QString();
}

DisplayRules headerDisplay(const DisplayInput &in)
{
    const bool handedOver = in.vaziyateMali == QLatin1String("4");
    const bool final = in.financeUser ? handedOver : in.vaziyat == QLatin1String("4");
    const bool sent = in.financeUser ? handedOver : !in.vaziyateMali.isEmpty();
    const auto has = [](qint32 mask, qint32 bit) { return (mask & bit) != 0; };
    DisplayRules r;
    r.changeHidden = in.financeUser;
    r.changeCaption = in.vaziyat == QLatin1String("1") ? kFinaliseCaption : kMakeTemporaryCaption;
    r.headerEdit = has(in.headerMask, session::RightUpdate) && !final && !sent;
    r.headerDelete = has(in.headerMask, session::RightDelete) && !final;
    r.rowsNew = has(in.rowsMask, session::RightInsert) && !final;
    r.rowsEdit = has(in.rowsMask, session::RightUpdate) && !final;
    r.rowsDelete = has(in.rowsMask, session::RightDelete) && !final;
    // Exactly view alone, as the print right was always read: a user who may also change the
    // print item does not print from the rows.
    r.rowsPrint = final && in.printMask == session::RightView;
    r.darj = !sent && in.hasKey && in.hasReferenceOrNotice;
    if (in.fetched) {
        // Both buttons ask for a document not yet handed to finance, whoever looks at it.
        const bool unsent = in.vaziyateMali.isEmpty();
        r.ersal = in.vaziyat.compare(QLatin1String("4")) >= 0 && unsent && !in.financeUser;
        r.changeVaziat = in.changeMask == session::RightAll && unsent && !final && in.headerMask != session::RightView;
        r.applyLayout = true;
    }
    // A document made from a notice takes the notice's rows: they are edited, never added or
    // taken out.
    if (in.fromNotice) {
        r.rowsNew = false;
        r.rowsDelete = false;
        r.rowsEdit = has(in.rowsMask, session::RightUpdate) && !final;
    }
    if (in.older) {
        // A document drawing on a request or permit takes its rows from it: none added or
        // taken out, whatever the type; the row fields keep their locks.
        r.goodsLocks = false;
        if (in.drawsOnRequestOrPermit) {
            r.rowsNew = false;
            r.rowsDelete = false;
        }
    } else if (in.drawsOnRequestOrPermit) {
        const bool editable = std::find(std::begin(kRequestGoodsEditable), std::end(kRequestGoodsEditable), in.type) !=
                              std::end(kRequestGoodsEditable);
        r.goodsLocked = !editable;
        if (!editable)
            r.rowsNew = false;
    } else {
        r.goodsInsertUnlocked = true;
    }
    return r;
}

void frmAsnad_New::DV_aSanad_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched)
{
    // The type box has just been given the record's type: the window follows it, so the
    // layout, checks, look-ups and the save are the shown document's, not the family's or
    // the last one picked.
    const bool typeChanged = followShownType(aClip);
    DisplayInput in;
    in.vaziyat = textOf(aClip, QStringLiteral("Vaziyat"));
    in.vaziyateMali = textOf(aClip, QStringLiteral("VaziyateMali"));
    in.fetched = aFetched;
    in.headerMask = m_header->AccessRight();
    in.rowsMask = m_rows->AccessRight();
    in.printMask = session::GetAccessRight(QString::fromLatin1(m_family->printItem));
    in.changeMask = session::GetAccessRight(QStringLiteral("cmdChangeVaziat"));
    in.hasKey = !textOf(aClip, QStringLiteral("SanadSN")).isEmpty();
    in.hasReferenceOrNotice =
        !textOf(aClip, QStringLiteral("MarjaSanadID")).isEmpty() || !textOf(aClip, QStringLiteral("BarnamehID")).isEmpty();
    in.fromNotice = !blankValue(dcbBarnamehID->BoundText());
    in.drawsOnRequestOrPermit = leadingNumberOf(textOf(aClip, QStringLiteral("Darkhast"))) != 0.0 ||
                                leadingNumberOf(textOf(aClip, QStringLiteral("Mojavez"))) != 0.0;
    in.type = m_tarakoneshID;
    in.older = m_profile->olderDisplay;
    in.financeUser = m_financeUser;
    const DisplayRules r = headerDisplay(in);

    using namespace datalib;
    if (r.changeHidden)
        cmdChangeVaziat->hide();
    else
        cmdChangeVaziat->setText(r.changeCaption);
    m_header->setCommandEnabled(CmdEdit, r.headerEdit);
    m_header->setCommandEnabled(CmdDelete, r.headerDelete);
    cmdDarj->setEnabled(r.darj);
    cmdErsal->setEnabled(false);
    cmdChangeVaziat->setEnabled(false);
    if (r.applyLayout) {
        cmdErsal->setEnabled(r.ersal);
        cmdChangeVaziat->setEnabled(r.changeVaziat);
        SetTarakoneshLayout();
    } else if (typeChanged) {
        SetTarakoneshLayout();
    }
    m_rows->setCommandEnabled(CmdNew, r.rowsNew);
    m_rows->setCommandEnabled(CmdEdit, r.rowsEdit);
    m_rows->setCommandEnabled(CmdDelete, r.rowsDelete);
    m_rows->setCommandEnabled(datalib::CmdPrint, r.rowsPrint);
    if (NoeTarakoneshID == kIssueCorrections || NoeTarakoneshID == kReceiptCorrections)
        bindCorrectionDisplayLists();
    DataViewFields &rows = m_rows->Fields();
    for (const char *name : {"KalaID", "MeghdareDarkhasti"}) {
        if (!r.goodsLocks)
            break;
        DvField &field = rows(QLatin1String(name));
        field.setLockUpdate(r.goodsLocked);
        if (r.goodsInsertUnlocked)
            field.setLockInsert(false);
    }
    showMasterColumn();
}

void frmAsnad_New::showMasterColumn()
{
    if (!m_profile->masterDataColumn)
        return;
    if (blankValue(m_rows->Fields()(QStringLiteral("KalaID")).Value()))
        return;
    datalib::FlexGrid *grid = m_rows->FlexGrid();
    const int col = grid->ColIndex(kMasterColumn);
    if (col < 0)
        return;
    grid->setColHidden(col, true);
    const datalib::Recordset answer = core::session().gConnection->SPRecordset(
        QStringLiteral("CheckTarakoneshMaster"), {datalib::SpArg::in(m_tarakoneshID)});
    const ResultSet &rows = answer.rows();
    if (rows.rowCount() > 0 && rows.columnCount() > 0 && !dbvalue::isNull(rows.value(0, 0)) &&
        rows.value(0, 0).toLongLong() == m_tarakoneshID)
        grid->setColHidden(col, false);
}

RequirementValues frmAsnad_New::requirementsOf(const datalib::FieldValues &values)
{
    const auto value = [&values](const char *name) {
        const QString field = QLatin1String(name);
        return values.contains(field) ? values(field) : QVariant();
    };
    const QVariant counterparty = value("TarafeSanadID");
    RequirementValues v;
    // The sixth value (the gate register's) is not this check's: its place gets Null.
    core::session().gConnection->CallSP(
        QStringLiteral("sp_GetAccessVemak_3"),
        {datalib::SpArg::in(dbvalue::fromDecimal(core::session().gVemakSN)), datalib::SpArg::in(value("NoeVemakID")),
         datalib::SpArg::in(value("TarakoneshID")), datalib::SpArg::in(blankValue(counterparty) ? QVariant() : counterparty),
         datalib::SpArg::out(v.Barnameh), datalib::SpArg::out(v.Darkhast), datalib::SpArg::out(v.Mojavez),
         datalib::SpArg::out(v.Marja), datalib::SpArg::out(v.DarkhastForMojavez), datalib::SpArg::in(QVariant())});
    return v;
}

void frmAsnad_New::DV_aSanad_GetDataValidation(const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs)
{
    core::SessionState &s = core::session();
    const qint32 type = m_tarakoneshID;
    const auto empty = [&aValues](const char *name) {
        const QString field = QLatin1String(name);
        return !aValues.contains(field) || blankValue(aValues(field));
    };
    const auto text = [&aValues](const char *name) { return textOf(aValues, QLatin1String(name)); };

    // 1.
    QString dateMessage;
    s.gConnection->CallSP(QStringLiteral("sp_CheckDate_1"),
                          {datalib::SpArg::in(aValues(QStringLiteral("Date"))), datalib::SpArg::in(dbvalue::fromDecimal(s.gVemakSN)),
                           datalib::SpArg::in(aValues(QStringLiteral("NoeVemakID"))),
                           datalib::SpArg::in(aValues(QStringLiteral("TarakoneshID"))),
                           datalib::SpArg::in(chkSanadJaygozin->isChecked() ? 1 : 0), datalib::SpArg::out(dateMessage)});
    if (!dateMessage.trimmed().isEmpty())
        aErrMsgs.set(QStringLiteral("Date"), dateMessage);
    // 2. The older screen asks the server at the check, by the record's values.
    const RequirementValues access = m_profile->olderValidation ? requirementsOf(aValues) : m_access;
    if (type == kConsumptionIssue) {
        if (empty("Mojavez") && access.DarkhastForMojavez == 1)
            aErrMsgs.set(QStringLiteral("Mojavez"), kPermitMissing);
        if (dcbMojavez->MatchedWithList() &&
            !sameKey(dcbMojavezTarafID->Text(), dbvalue::toText(dcbTarafeSanadID->BoundText())))
            aErrMsgs.set(QStringLiteral("Mojavez"), kCounterpartyNotPermits);
    }
    // 4-7.
    const struct {
        qint32 required;
        const char *field;
        const QString &message;
    } links[] = {
        {access.Barnameh, "BarnamehID", kNoticeMissing},
        {access.Darkhast, "Darkhast", kRequestMissing},
        {access.Mojavez, "Mojavez", kPermitMissing},
        {access.Marja, "MarjaSanadID", kReferenceMissing},
    };
    for (const auto &link : links) {
        if (link.required == 1 && empty(link.field))
            aErrMsgs.set(QLatin1String(link.field), link.message);
    }
    // 8-9. A sales issue names its receiver: the counterparty, or in the older screen the
    // receiving warehouse and its type.
    if (type == kSalesIssue) {
        if (!m_profile->olderValidation && empty("TarafeSanadID"))
            aErrMsgs.set(QStringLiteral("TarafeSanadID"), kReceiverMissing);
        if (m_profile->olderValidation && (empty("EDNoeVemakID") || empty("EDVemakID")))
            aErrMsgs.set(QStringLiteral("EDVemakId"), kReceivingWarehouseMissing);
    }
    if (type == kSalesIssue || type == kExportIssue) {
        const QString outside = text("Shomareh1");
        const std::optional<Decimal> number = Decimal::parse(outside);
        if (!outside.isEmpty() && (outside.contains(u'.') || !number || number->isZero()))
            aErrMsgs.set(QStringLiteral("Shomareh1"), kBadOutsideNumber);
    }
    // 10.
    if (type != kIssues && dcbTarafeSanadID->Visible() && empty("TarafeSanadID")) {
        const QString message =
            NoeTarakoneshID == kReceipts ? kSenderMissing : NoeTarakoneshID == kIssues ? kReceiverMissing : kIncomplete;
        aErrMsgs.set(QStringLiteral("TarafeSanadID"), message);
        dcbTarafeSanadID->setFocus();
    }
    // 11-12. The missing one is named by its label's caption under the type's layout.
    const auto incomplete = [&](const char *field, const QLabel *label) {
        aErrMsgs.set(QLatin1String(field), kIncomplete + QStringLiteral("\r\n") + label->text());
    };
    if (type == kTransferReceipt && empty("Shomareh1"))
        incomplete("Shomareh1", lblShomareh1);
    else if (type == kTransferReceipt && m_profile->olderValidation && empty("EDVemakID"))
        incomplete("EDVemakID", lblEDVemakID);
    if (type == kTransferIssue && empty("EDVemakID"))
        incomplete("EDVemakID", lblEDVemakID);
    if (type == kTrustReceipt && m_profile->olderValidation && empty("Shomareh1"))
        incomplete("Shomareh1", lblShomareh1);
    // 13. A typed date that is no day is the date field's own refusal, not this check's.
    if (const QString refusal = dateAfterTodayRefusal(txtDate->text()); !refusal.isEmpty()) {
        aErrMsgs.set(QStringLiteral("Date"), refusal);
        txtDate->setFocus();
        return;
    }
    // 14.
    const int state = m_header->State();
    if (!txtShomareh->text().trimmed().isEmpty() && (state == 1 || state == 2)) {
        const QVariant self = state == 1 ? QVariant(0) : aValues(QStringLiteral("SanadSN"));
        const int found = s.gConnection->CallSP(
            QStringLiteral("sp_ShomarehSanadExists_1"),
            {datalib::SpArg::in(dbvalue::fromDecimal(s.gVemakSN)), datalib::SpArg::in(aValues(QStringLiteral("Shomareh"))),
             datalib::SpArg::in(type), datalib::SpArg::in(self, DbType::Decimal)});
        if (found > 0)
            aErrMsgs.set(QStringLiteral("Shomareh"), kDuplicateNumber);
    }
}

}  // namespace vemak::documents
