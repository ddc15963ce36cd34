// The procedures the document header's commands and small routines call: the stored state of
// a document, the sending warehouse's issue number of a transfer receipt, the checks and
// values of a correction's reference, deleting a document with its rows, the duplicate-number
// hint, the permit tests of a document row, and the date check of a header.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ProcedureHelpers.h"

#include "platform/os/Clock.h"

namespace vemak::server {

namespace {

const QString kHeaderWithFinance = QStringLiteral("سند در اختيار مالي است . نمي توان آنرا حذف كرد");
const QString kReferenceOfOtherWarehouse = QStringLiteral("سند مرجع متعلق به وماک ديگري است");
const QString kReferenceNotEditable = QStringLiteral("اصلاح اين نوع سند در اين وماک مجاز نيست");
const QString kReferenceCorrected = QStringLiteral("براي سند مورد نظر سند اصلاحيه وجود دارد");
const QString kReferenceMissing = QStringLiteral("سند مرجع پيدا نشد");
constexpr qint16 kHeaderFinalState = 4;
constexpr int kSendingIssueType = 105;
constexpr int kTransferReceiptType = 5;
const QString kOutsidePeriod = QStringLiteral("تاريخ مورد نظر خارج از دوره فعال وماک مي باشد");
const QString kUnreadableDocumentDate = QStringLiteral("تاريخ سند را درست وارد نماييد");
const QString kTransactionNotOpen = QStringLiteral("اين تراكنش در اين وماک و نوع وماک باز نيست");
const QString kOutsideWindow = QStringLiteral("تاريخ مورد نظر خارج از محدوده مجاز اين تراكنش در وماک مي باشد");
const QString kPastDeadline = QStringLiteral("مهلت ورود سند با اين تاريخ گذشته است");
const QString kNoServerDate = QStringLiteral("خطا در تهيه تاريخ سيستم");

// sp_GetaSanadVaziyat (document): the state stored for the document; 0 when there is none.
int storedDocumentState(ProcContext &c)
{
    const QVariant state = c.scalar(QStringLiteral("SELECT Vaziyat FROM Vemak..aSanad WHERE SanadSN = ?"), {c.arg(0)});
    return dbvalue::isNull(state) ? 0 : int(state.toLongLong());
}

// sp_CheckShomareh (number, two-digit year, sending warehouse's code, its type's code, the
// code of type 105, out result[, the receipt being saved]): 0 when a final type-105 issue of
// that warehouse and type with that number in that year exists and no other transfer receipt
// names it; 1 not found, 2 not final, 3 already received.
int checkSendingIssueNumber(ProcContext &c)
{
    const QString number = c.text(0).trimmed();
    const auto result = [&c](int value) {
        c.setOut(5, value);
        return 0;
    };
    if (!isDigits(number) || number.size() > 18)
        return result(1);
    const ResultSet issue = c.query(
        QStringLiteral("SELECT TOP 1 s.Vaziyat FROM Vemak..aSanad s "
                       "INNER JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
                       "INNER JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = s.NoeVemakID "
                       "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
                       "WHERE s.TarakoneshID = ? AND CONVERT(int, t.TarakoneshCode) = ? AND v.VemakCode = ? AND n.NoeVemakCode = ? "
                       "AND s.Shomareh = ? AND LEFT(s.Date, 2) = ? ORDER BY s.Vaziyat DESC"),
        {kSendingIssueType, c.arg(4), c.arg(2), c.arg(3), number.toLongLong(),
         QStringLiteral("%1").arg(c.integer(1) % 100, 2, 10, QLatin1Char('0'))});
    if (issue.rowCount() == 0)
        return result(1);
    if (issue.value(0, 0).toInt() != kHeaderFinalState)
        return result(2);
    const QVariant received = c.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Vemak..aSanad s "
                       "INNER JOIN Vemak..aVemak v ON v.VemakSN = s.EDVemakID "
                       "INNER JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = s.EDNoeVemakID "
                       "WHERE s.TarakoneshID = ? AND v.VemakCode = ? AND n.NoeVemakCode = ? AND s.Shomareh1 = ? "
                       "AND (? IS NULL OR s.SanadSN <> ?)"),
        {kTransferReceiptType, c.arg(2), c.arg(3), number, c.arg(6), c.arg(6)});
    return result(received.toInt() > 0 ? 3 : 0);
}

// sp_CheckForEslah_116_3 (reference, correction's type, warehouse, out message[, the
// correction being saved]): the reason the reference may not be corrected, empty when it may:
// it belongs to another warehouse, its type needs an allowance (aTarakonesh_NeedAllowEdit)
// that ATAllowEdit does not give its warehouse and warehouse type, or another correction names
// it already.
int checkCorrectionReference(ProcContext &c)
{
    c.setOut(3, QString());
    if (c.isNull(0))
        return 0;
    const ResultSet reference = c.query(
        QStringLiteral("SELECT VemakID, NoeVemakID, TarakoneshID FROM Vemak..aSanad WHERE SanadSN = ?"), {c.arg(0)});
    if (reference.rowCount() == 0) {
        c.setOut(3, kReferenceMissing);
        return 0;
    }
    if (dbvalue::toDecimal(reference.value(0, 0)) != c.decimal(2)) {
        c.setOut(3, kReferenceOfOtherWarehouse);
        return 0;
    }
    const QVariant needs = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aTarakonesh_NeedAllowEdit WHERE tarakoneshid = ?"),
                                    {reference.value(0, 2)});
    if (needs.toInt() > 0) {
        const QVariant allowed = c.scalar(
            QStringLiteral("SELECT COUNT(*) FROM Vemak..ATAllowEdit WHERE VemakID = ? AND NoeVemakID = ? AND TarakoneshID = ? "
                           "AND AllowEdit = 1"),
            {reference.value(0, 0), reference.value(0, 1), reference.value(0, 2)});
        if (allowed.toInt() == 0) {
            c.setOut(3, kReferenceNotEditable);
            return 0;
        }
    }
    const QVariant corrected =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aSanad WHERE MarjaSanadID = ? AND TarakoneshID IN (81, 181) "
                                "AND (? IS NULL OR SanadSN <> ?)"),
                 {c.arg(0), c.arg(4), c.arg(4)});
    if (corrected.toInt() > 0)
        c.setOut(3, kReferenceCorrected);
    return 0;
}

// sp_GetSanadInfo_new (reference, out effective date, out counterparty): the reference's
// effective date (its date when it has none) and its counterparty, 0 when it has none.
int referenceInfo(ProcContext &c)
{
    const ResultSet rows = c.query(
        QStringLiteral("SELECT ISNULL(MoaserDate, Date), ISNULL(TarafeSanadID, 0) FROM Vemak..aSanad WHERE SanadSN = ?"),
        {c.arg(0)});
    if (rows.rowCount() == 0)
        throw DbError(kReferenceMissing);
    c.setOut(1, rows.value(0, 0));
    c.setOut(2, rows.value(0, 1));
    return 0;
}

// sp_Delete_Sanad (document): the document and its rows, in the call's one transaction. A
// final document or one handed to finance stays; the reference rows a deleted correction
// held are unmarked by the rows' delete trigger, as they were before the correction, and the
// trigger refuses the whole delete where another receipt took their notice row meanwhile. A
// receipt whose cards an issue draws on stays; the document's own cards and draws go with
// its rows.
int deleteDocument(ProcContext &c)
{
    if (c.isNull(0))
        throw DbError(QStringLiteral("سند مورد نظر مشخص نشده است"));
    const ResultSet header =
        c.query(QStringLiteral("SELECT Vaziyat, VaziyateMali FROM Vemak..aSanad WHERE SanadSN = ?"), {c.arg(0)});
    if (header.rowCount() == 0)
        throw DbError(kRowGone);
    if (header.value(0, 0).toInt() == kHeaderFinalState)
        throw DbError(kDocumentIsFinal);
    const bool withFinance =
        !dbvalue::isNull(header.value(0, 1)) ||
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aSanadeMali WHERE SanadID = ?"), {c.arg(0)}).toInt() > 0;
    if (withFinance)
        throw DbError(kHeaderWithFinance);
    refuseDrawnCards(c, QStringLiteral("SELECT RadifeSanadSN FROM Vemak..aRadifeSanad WHERE SanadID = ?"), {c.arg(0)});
    c.exec(QStringLiteral("DELETE FROM Vemak..aRadifeSanad WHERE SanadID = ?"), {c.arg(0)});
    c.exec(QStringLiteral("DELETE FROM Vemak..aSanad WHERE SanadSN = ?"), {c.arg(0)});
    return 0;
}

// sp_ShomarehSanadExists_1 (warehouse, number, transaction type, document): how many other
// documents of the warehouse and type carry the number, the given document left out.
int countSameNumber(ProcContext &c)
{
    const QString number = c.text(1).trimmed();
    if (!isDigits(number) || number.size() > 18)
        return 0;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aSanad WHERE VemakID = ? AND TarakoneshID = ? AND Shomareh = ? "
                                   "AND SanadSN <> ISNULL(?, 0)"),
                    {c.arg(0), c.arg(2), number.toLongLong(), c.arg(3)})
        .toInt();
}

// _Sp_MojavezChecking (warehouse, warehouse type, transaction type, out): whether the
// warehouse's requirement values ask a permit of that type there.
int permitRequiredAnswer(ProcContext &c)
{
    c.setOut(3, permitRequired(c, c.arg(0), c.arg(1), c.arg(2)));
    return 0;
}

// Sp_AllowSaveRadifeSanad (warehouse, warehouse type, transaction type, row, goods, quantity,
// permit, out): a type-10 row may be saved when its goods is on the document's permit and the
// type-10 rows drawing on that permit for the goods, this row counted once with its new
// quantity, stay within the approved count (the requested count while none was approved).
// Other types are not limited here.
int rowWithinPermit(ProcContext &c)
{
    const auto result = [&c](bool allowed) {
        c.setOut(7, allowed);
        return 0;
    };
    if (c.integer(2) != kProductReceiptType)
        return result(true);
    if (c.isNull(6) || c.isNull(4))
        return result(false);
    const std::optional<Decimal> open = productPermitOpen(c, c.arg(6), c.arg(4), c.arg(3));
    return result(open && !(*open < c.decimal(5).value_or(Decimal())));
}

// CheckTarakoneshMaster (transaction): one row holding the transaction when its documents'
// goods must link to the sales product master data; no row otherwise (the rows grid then
// keeps its master-data column hidden).
int transactionNeedsSalesMaster(ProcContext &c)
{
    ResultSet answer;
    answer.columns = {ColumnInfo{QStringLiteral("TarakoneshID"), DbType::Int32, {}}};
    if (!c.isNull(0) && linksToSalesMaster(c.integer(0)))
        answer.rows.append({QVariant(c.integer(0))});
    c.addResult(std::move(answer));
    return 0;
}

// CheckKalaMaster (transaction, goods): for a transaction whose goods must link to the sales
// product master data, one row of the transaction and the goods' link text (its sales code,
// none counting as 0, has a product-master row or not), the texts the rows' status column
// shows; no row for any other transaction or an unknown goods item.
int goodsMasterStatus(ProcContext &c)
{
    ResultSet answer;
    answer.columns = {ColumnInfo{QStringLiteral("TarakoneshID"), DbType::Int32, {}},
                      ColumnInfo{QStringLiteral("KalaMasterStatus"), DbType::Text, {}}};
    if (!c.isNull(0) && !c.isNull(1) && linksToSalesMaster(c.integer(0))) {
        const ResultSet goods = c.query(
            // The product master view's rows are its products' (the materials only widen them).
            QStringLiteral("SELECT (SELECT COUNT(*) FROM MasterData..MDProduct m WHERE m.ProductCode = ISNULL(k.ForooshCode, 0)) "
                           "FROM Vemak..aKala k WHERE k.KalaSN = ?"),
            {c.arg(1)});
        if (goods.rowCount() > 0) {
            const bool linked = goods.value(0, 0).toLongLong() > 0;
            answer.rows.append({QVariant(c.integer(0)), linked ? QStringLiteral("ارتباط دارد") : QStringLiteral("ارتباط ندارد")});
        }
    }
    c.addResult(std::move(answer));
    return 0;
}

// A stored or typed date (six or eight digits, slashes allowed) as a day number; nullopt for
// an empty or unreadable text. Days, not texts: 031229 and 14050101 compare right.
std::optional<int> dayOf(const QVariant &value)
{
    if (dbvalue::isNull(value))
        return std::nullopt;
    const std::optional<shamsi::Date> d = shamsi::parseText(dbvalue::toText(value));
    return d ? std::optional<int>(shamsi::dayNumber(*d)) : std::nullopt;
}

// sp_CheckDate_1 (date, warehouse, warehouse type, transaction, replacement 0/1, out
// message): why a header may not carry the date, empty when it may. Refused: a date before
// the warehouses' active period (DorehVemak), a transaction without an open window
// (aVemakTarakonesh, Status not 0) for the warehouse and type, a date outside that window,
// and a date further back than the window's entry deadline (MohlatVorood days before the
// server's today) unless the header replaces an old document. Every date compared as a day.
int checkDocumentDate(ProcContext &c)
{
    c.setOut(5, QString());
    const auto refuse = [&c](const QString &message) {
        c.setOut(5, message);
        return 0;
    };
    const std::optional<int> day = dayOf(c.arg(0));
    if (!day)
        return refuse(kUnreadableDocumentDate);
    const QVariant period =
        c.scalar(QStringLiteral("SELECT PrefVarCharValue FROM Vemak..Preferences WHERE PreferenceKey = 'DorehVemak'"));
    if (const std::optional<int> start = dayOf(period); start && *day < *start)
        return refuse(kOutsidePeriod);
    const ResultSet window = c.query(
        QStringLiteral("SELECT TOP 1 MinDate, MaxDate, MohlatVorood FROM Vemak..aVemakTarakonesh WHERE VemakID = ? AND "
                       "NoeVemakID = ? AND TarakoneshId = ? AND ISNULL(Status, 1) <> 0 ORDER BY VemakTarakoneshId DESC"),
        {c.arg(1), c.arg(2), c.arg(3)});
    if (window.rowCount() == 0)
        return refuse(kTransactionNotOpen);
    const std::optional<int> first = dayOf(window.value(0, 0));
    const std::optional<int> last = dayOf(window.value(0, 1));
    if ((first && *day < *first) || (last && *day > *last))
        return refuse(kOutsideWindow);
    if (c.integer(4) == 1 || dbvalue::isNull(window.value(0, 2)))
        return 0;
    const QDate today = os::clock().now().date();
    if (!today.isValid())
        return refuse(kNoServerDate);
    const int deadline = shamsi::dayNumber(shamsi::fromGregorian(today)) - int(window.value(0, 2).toLongLong());
    return *day < deadline ? refuse(kPastDeadline) : 0;
}

}  // namespace

void registerDocumentHeaderProcedures()
{
    const QString vemak = kWarehouse;
    registerProcedure({QStringLiteral("sp_GetaSanadVaziyat"), vemak, {in("@SanadSN", kKeyType)}, storedDocumentState,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_CheckShomareh"), vemak,
                       {in("@Shomareh", "varchar(50)"), in("@Year", "int"), in("@VemakCode", "int"), in("@NoeVemakCode", "int"),
                        in("@TarakoneshCode", "int"), out("@Result", DbType::Int32), in("@SanadSN", kKeyType)},
                       checkSendingIssueNumber, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_CheckForEslah_116_3"), vemak,
                       {in("@MarjaSanadID", kKeyType), in("@TarakoneshID", "int"), in("@VemakID", kKeyType),
                        out("@Msg", DbType::Text), in("@SanadSN", kKeyType)},
                       checkCorrectionReference, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_GetSanadInfo_new"), vemak,
                       {in("@SanadSN", kKeyType), out("@MoaserDate", DbType::Text), out("@TarafeSanadID", DbType::Decimal)},
                       referenceInfo, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_Delete_Sanad"), vemak, {in("@SanadSN", kKeyType)}, deleteDocument});
    registerProcedure({QStringLiteral("sp_ShomarehSanadExists_1"), vemak,
                       {in("@VemakID", kKeyType), in("@Shomareh", "varchar(50)"), in("@TarakoneshID", "int"),
                        in("@SanadSN", kKeyType)},
                       countSameNumber, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("_Sp_MojavezChecking"), vemak,
                       {in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType), in("@TarakoneshID", "int"),
                        out("@Result", DbType::Bool)},
                       permitRequiredAnswer, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("Sp_AllowSaveRadifeSanad"), vemak,
                       {in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType), in("@TarakoneshID", "int"),
                        in("@RadifeSanadSN", kKeyType), in("@KalaID", kKeyType), in("@MeghdareVaredeh", kKeyType),
                        in("@MojavezID", kKeyType), out("@Result", DbType::Bool)},
                       rowWithinPermit, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("CheckTarakoneshMaster"), vemak, {in("@TarakoneshID", "int")},
                       transactionNeedsSalesMaster, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("CheckKalaMaster"), vemak, {in("@TarakoneshID", "int"), in("@KalaID", kKeyType)},
                       goodsMasterStatus, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_CheckDate_1"), vemak,
                       {in("@Date", "varchar(10)"), in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType),
                        in("@TarakoneshID", "int"), in("@SanadJaygozin", "int"), out("@Msg", DbType::Text)},
                       checkDocumentDate, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
