// Counterparty changes of recorded documents, in two steps. "Sp_Insert_Sanad" records that
// the document of a number may take a new counterparty (an approval, Tbl_Edit_OK);
// "SP_Sanad_Edit" applies a pending approval to the document and to its finance part, and
// uses the approval up. A document holds one approval at a time: an applied one gives way to
// a new approval, a pending one refuses it. A document handed to accounting (VaziyateMali 4)
// keeps its counterparty. Refusals are server errors with their Persian text and change
// nothing; every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

namespace {

constexpr int kHandedToAccounting = 4;

const QString kNoSuchNumber = QStringLiteral("شماره سند وجود ندارد");
const QString kNumberOnSeveral = QStringLiteral("اين شماره سند در بيش از يك سند ثبت شده است");
const QString kSameCounterparty = QStringLiteral("طرف حساب جديد با طرف حساب فعلي سند يكي است");
const QString kAccountingKeepsIt = QStringLiteral("طرف حساب سند ارسال شده به حسابداري قابل تغيير نيست");
const QString kStillPending = QStringLiteral("براي اين سند تغيير طرف حساب تاييد شده و هنوز اعمال نشده است");
const QString kNotApproved = QStringLiteral("اين طرف حساب براي سند تاييد نشده است");
const QString kNoSuchCounterparty = QStringLiteral("طرف حساب انتخاب شده وجود ندارد");

// The most digits a document number (bigint) can have.
constexpr int kNumberDigits = 18;

[[noreturn]] void refuse(const QString &message)
{
    throw DbError(message);
}

// Sp_Insert_Sanad (number text, counterparty, user): the document of that number, known and
// alone, not handed to accounting and without a pending approval, may take the counterparty
// if it is not its present one; the approval replaces an applied one of the same document.
int insertSanadApproval(ProcContext &c)
{
    const QString number = c.text(0).trimmed();
    if (number.isEmpty() || number.size() > kNumberDigits || !isDigits(number))
        refuse(kNoSuchNumber);
    const ResultSet docs = c.query(QStringLiteral("SELECT TOP 2 SanadSN, TarafeSanadID, VaziyateMali FROM Vemak..aSanad "
                                                  "WHERE Shomareh = ?"),
                                   {number.toLongLong()});
    if (docs.rowCount() == 0)
        refuse(kNoSuchNumber);
    if (docs.rowCount() > 1)
        refuse(kNumberOnSeveral);
    const QVariant sanad = docs.value(0, 0);
    const std::optional<Decimal> counterparty = c.decimal(1);
    if (!counterparty || c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aTarafeSanad WHERE TarafeSanadSN = ?"),
                                  {c.arg(1)})
                                 .toInt() == 0)
        refuse(kNoSuchCounterparty);
    if (dbvalue::toDecimal(docs.value(0, 1)) == counterparty)
        refuse(kSameCounterparty);
    if (docs.value(0, 2).toInt() == kHandedToAccounting)
        refuse(kAccountingKeepsIt);
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..Tbl_Edit_OK WHERE sanadsn = ? AND ApplyDate IS NULL"), {sanad})
            .toInt() > 0)
        refuse(kStillPending);
    c.exec(QStringLiteral("DELETE FROM Vemak..Tbl_Edit_OK WHERE sanadsn = ?"), {sanad});
    // The approval takes its key in the document's site, as the document's other parts do.
    SerialKeys keys(c, QStringLiteral("Tbl_Edit_OK"), QStringLiteral("Edit_Ok_Sn"), dbvalue::toDecimal(sanad).value_or(Decimal()));
    c.exec(QStringLiteral("INSERT INTO Vemak..Tbl_Edit_OK (Edit_Ok_Sn, sanadsn, Tarafesanadsn, OldTarafesanadsn, AcceptUserId, "
                          "AcceptDate) VALUES (?, ?, ?, ?, ?, GETDATE())"),
           {keys.next(), sanad, c.arg(1), docs.value(0, 1), c.arg(2)});
    return 0;
}

// SP_Sanad_Edit (document, counterparty, user): the document's pending approval must name the
// counterparty and the document must not be handed to accounting; then the document and its
// finance part take the counterparty and the approval is marked applied, all or nothing.
int applySanadApproval(ProcContext &c)
{
    const ResultSet approval = c.query(
        QStringLiteral("SELECT e.Edit_Ok_Sn, s.VaziyateMali FROM Vemak..Tbl_Edit_OK e "
                       "INNER JOIN Vemak..aSanad s ON s.SanadSN = e.sanadsn "
                       "WHERE e.sanadsn = ? AND e.Tarafesanadsn = ? AND e.ApplyDate IS NULL"),
        {c.arg(0), c.arg(1)});
    if (approval.rowCount() == 0)
        refuse(kNotApproved);
    if (approval.value(0, 1).toInt() == kHandedToAccounting)
        refuse(kAccountingKeepsIt);
    const QVariant user = c.arg(2);
    c.exec(QStringLiteral("UPDATE Vemak..aSanad SET TarafeSanadID = ?, UUserId = ?, UDate = GETDATE() WHERE SanadSN = ?"),
           {c.arg(1), user, c.arg(0)});
    c.exec(QStringLiteral("UPDATE Vemak..aSanadeMali SET TarafeSanadID = ?, UUserId = ? WHERE SanadID = ?"),
           {c.arg(1), user, c.arg(0)});
    c.exec(QStringLiteral("UPDATE Vemak..Tbl_Edit_OK SET ApplyUserId = ?, ApplyDate = GETDATE() WHERE Edit_Ok_Sn = ?"),
           {user, approval.value(0, 0)});
    return 0;
}

}  // namespace

void registerCounterpartyChangeProcedures()
{
    registerProcedure({QStringLiteral("Sp_Insert_Sanad"), kWarehouse,
                       {in("@Shomareh", "varchar(50)"), in("@Tarafesanadsn", kKeyType), in("@UserID", DbType::Int32)},
                       insertSanadApproval});
    registerProcedure({QStringLiteral("SP_Sanad_Edit"), kWarehouse,
                       {in("@Sanadsn", kKeyType), in("@Tarafesanadsn", kKeyType), in("@UserID", DbType::Int32)},
                       applySanadApproval});
}

}  // namespace vemak::server
