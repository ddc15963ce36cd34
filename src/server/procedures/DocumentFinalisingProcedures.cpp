// The follow-ups of a finalised document, which the document screen calls after
// "_sp_ChangeSanadVaziat_6" in the same transaction: the automatic documents of types 1 and
// 106 and the closing of the distribution request a type-116 issue served.
//
// What holds:
//  - An automatic document is temporary, dated as its source, names the source as its
//    reference (MarjaSanadID) and gets its number from the numbering trigger as every header
//    does; its keys are of the source's site.
//  - One source makes at most one automatic document of each kind: a second call (the two
//    receipt switches of type 106 both on, or a finalising run again) makes nothing.
//  - Only a final source of the right type is followed; anything else is left as it is.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

namespace {

constexpr int kFinalisedState = 4;
constexpr int kPurchaseReceipt = 1;
constexpr int kSalesIssue = 116;
constexpr int kWorkSiteIssue = 106;
constexpr int kWorkSiteReceipt = 18;
const QString kNoDistributionRequest = QStringLiteral("درخواست توزيع مورد نظر پيدا نشد");

struct AutoDocument {
    int type;
    QVariant vemak;
    QVariant noeVemak;
    QVariant counterparty;
    bool receipt;  // the rows take the source's quantity in, else out
};

// The source's header when it is a final document of the type; empty otherwise.
ResultSet finalSource(ProcContext &c, int type)
{
    const ResultSet source = c.query(
        QStringLiteral("SELECT VemakID, NoeVemakID, TarafeSanadID, Date, MoaserDate FROM Vemak..aSanad "
                       "WHERE SanadSN = ? AND TarakoneshID = ? AND Vaziyat = ?"),
        {c.arg(0), type, kFinalisedState});
    return source;
}

// Writes the automatic document of `source` with its rows: each source row's goods and its
// quantity on the source's side, on the other side of the new document.
void insertAutoDocument(ProcContext &c, const ResultSet &source, const AutoDocument &made)
{
    const QVariant sourceKey = c.arg(0);
    const QVariant already = c.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Vemak..aSanad WHERE MarjaSanadID = ? AND TarakoneshID = ?"), {sourceKey, made.type});
    if (already.toInt() > 0)
        return;
    const Decimal key = dbvalue::toDecimal(sourceKey).value_or(Decimal());
    const Decimal site = key - key.floor();
    SerialKeys headers(c, QStringLiteral("aSanad"), QStringLiteral("SanadSN"), site);
    const QVariant sanad = headers.next();
    const QVariant user = c.arg(1);
    c.exec(QStringLiteral("INSERT INTO Vemak..aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, "
                          "TarafeSanadID, MarjaSanadID, Vaziyat, IUserId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"),
           {sanad, made.type, made.vemak, made.noeVemak, source.value(0, 3), source.value(0, 4), made.counterparty, sourceKey,
            user});
    const ResultSet rows = c.query(
        QStringLiteral("SELECT GorooheKalaID, KalaID, ISNULL(MeghdareVaredeh, 0), ISNULL(MeghdareSadereh, 0) "
                       "FROM Vemak..aRadifeSanad WHERE SanadID = ? ORDER BY RadifeSanadSN"),
        {sourceKey});
    SerialKeys rowKeys(c, QStringLiteral("aRadifeSanad"), QStringLiteral("RadifeSanadSN"), site);
    for (int i = 0; i < rows.rowCount(); ++i) {
        // The source's quantity is on its own side: what a receipt took in, an issue gives out.
        const QVariant quantity = rows.value(i, made.receipt ? 3 : 2);
        c.exec(QStringLiteral("INSERT INTO Vemak..aRadifeSanad (RadifeSanadSN, SanadID, GorooheKalaID, KalaID, MeghdareVaredeh, "
                              "MeghdareSadereh, IUserId) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {rowKeys.next(), sanad, rows.value(i, 0), rows.value(i, 1), made.receipt ? quantity : QVariant(),
                made.receipt ? QVariant() : quantity, user});
    }
}

// sp_AutoInsert_HavalehForoosh116 (receipt, user in/out): a final purchase receipt (type 1)
// is sold on as it came: a temporary sales issue of its goods and quantities in its
// warehouse and warehouse type, to its counterparty.
int autoInsertSalesIssue(ProcContext &c)
{
    const ResultSet source = finalSource(c, kPurchaseReceipt);
    if (source.rowCount() == 0)
        return 0;
    insertAutoDocument(c, source, {kSalesIssue, source.value(0, 0), source.value(0, 1), source.value(0, 2), false});
    return 0;
}

// sp_AutoInsert_ResidDariaft_18 and SP_ResidMavad_Payekar (issue, user in/out): what a final
// issue to a work site (type 106) sends is received there: a temporary receipt 18 in the
// warehouse that stands for the issue's counterparty (aVemak.TarafeSanadID), of the issue's
// warehouse type, from the issuing warehouse's counterparty. No such warehouse, no receipt.
int autoInsertWorkSiteReceipt(ProcContext &c)
{
    const ResultSet source = finalSource(c, kWorkSiteIssue);
    if (source.rowCount() == 0 || dbvalue::isNull(source.value(0, 2)))
        return 0;
    const QVariant site = c.scalar(
        QStringLiteral("SELECT TOP 1 VemakSN FROM Vemak..aVemak WHERE TarafeSanadID = ? ORDER BY VemakSN"), {source.value(0, 2)});
    if (dbvalue::isNull(site))
        return 0;
    const QVariant sender =
        c.scalar(QStringLiteral("SELECT TarafeSanadID FROM Vemak..aVemak WHERE VemakSN = ?"), {source.value(0, 0)});
    insertAutoDocument(c, source, {kWorkSiteReceipt, site, source.value(0, 1), sender, true});
    return 0;
}

// SP_CloseRequest (request): a distribution request (tMojavez with OR_Mojavez 1) that an
// issue served has its rows closed (Res1f 1); a key that names none is refused.
int closeRequest(ProcContext &c)
{
    const QVariant found =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..tMojavez WHERE MojavezSN = ? AND OR_Mojavez = 1"), {c.arg(0)});
    if (found.toInt() == 0)
        throw DbError(kNoDistributionRequest);
    c.exec(QStringLiteral("UPDATE Vemak..tMojavezHa SET Res1f = 1 WHERE MojavezID = ?"), {c.arg(0)});
    return 0;
}

}  // namespace

void registerDocumentFinalisingProcedures()
{
    const QString vemak = kWarehouse;
    const QVector<ProcParam> sourceAndUser = {in("@SanadSN", kKeyType), inOut("@UserID", DbType::Int32)};
    registerProcedure({QStringLiteral("sp_AutoInsert_HavalehForoosh116"), vemak, sourceAndUser, autoInsertSalesIssue});
    registerProcedure({QStringLiteral("sp_AutoInsert_ResidDariaft_18"), vemak, sourceAndUser, autoInsertWorkSiteReceipt});
    registerProcedure({QStringLiteral("SP_ResidMavad_Payekar"), vemak, sourceAndUser, autoInsertWorkSiteReceipt});
    registerProcedure({QStringLiteral("SP_CloseRequest"), vemak, {in("@MojavezSN", kKeyType)}, closeRequest});
}

}  // namespace vemak::server
