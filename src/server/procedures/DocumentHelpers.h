#pragma once
// What the documents' procedures share: the stock of a goods item as the document rows
// give it. The figures read the rows alone, through the header fields each row carries
// (kept equal to the header by the data files' triggers), so one goods item in one
// warehouse for one year is one range of the covering index IX_aRadifeSanad_Mojoodi.

#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "server/engine/Procedures.h"
#include "server/engine/ServerTriggers.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QString>
#include <QVariant>
#include <algorithm>
#include <optional>

namespace vemak::server {

// The transactions whose goods must be in the sales product master data: the sales and
// export issues. The one list the server's master-data answers read ("CheckTarakoneshMaster",
// "SP_CheckPermitSaleISS", and the rows' goods check).
inline bool linksToSalesMaster(qint64 tarakonesh)
{
    return tarakonesh == 116 || tarakonesh == 117;
}

// A goods item's movements in a warehouse (and warehouse type, when not NULL) over the rows
// whose effective date lies in the Shamsi year of `day`, not after it: a year's figures
// never reach into the year before, whose remainder the year's opening stock carries.
// `leftOut` names a row whose movement does not count (the row being edited).
struct GoodsMovements {
    Decimal receivedTemporary;
    Decimal receivedFinal;
    Decimal issuedTemporary;
    Decimal issuedFinal;

    // What may still be issued: final receipts less every issue, final or not.
    Decimal available() const { return receivedFinal - issuedTemporary - issuedFinal; }
};

// What a row moves of the available stock: a final receipt adds its quantity in, every
// issue, final or not, takes its quantity out, and a temporary receipt moves nothing yet.
inline Decimal availableChange(bool receipt, bool final, const Decimal &in, const Decimal &out)
{
    if (receipt)
        return final ? in : Decimal();
    return Decimal() - out;
}

// The rows of a goods item in a warehouse (and warehouse type, when not NULL) whose
// effective date lies from `from` to `to`, as a condition on aRadifeSanad's own copies of
// its header's fields (columns prefixed with `alias`), so that one range of
// IX_aRadifeSanad_Mojoodi answers it.
inline shamsi::StoredCondition goodsRowsCondition(const QVariant &vemak, const QVariant &noeVemak, const shamsi::Date &from,
                                                 const shamsi::Date &to, const QVariant &kala, const QString &alias = {})
{
    const shamsi::StoredCondition days = shamsi::storedRangeCondition(alias + QStringLiteral("SanadMoaserDate"), from, to);
    shamsi::StoredCondition c;
    c.sql = QStringLiteral("%1KalaID = ? AND %1SanadVemakID = ? AND ").arg(alias) + days.sql;
    c.params = QVariantList{kala, vemak} + days.params;
    if (!dbvalue::isNull(noeVemak)) {
        c.sql += QStringLiteral(" AND %1SanadNoeVemakID = ?").arg(alias);
        c.params << noeVemak;
    }
    return c;
}

// The rows of a year's figures up to `day`: their effective date (the header's, which the row
// carries in `column`) lies in the Shamsi year of `day`, not after it.
inline shamsi::StoredCondition yearUpTo(const QString &column, const shamsi::Date &day)
{
    return shamsi::storedRangeCondition(column, shamsi::Date{day.year, 1, 1}, day);
}

// GoodsMovements::available() as one sum over the rows, for a statement that figures many
// goods at once: final receipts count, issues count final or not.
inline const QString kAvailableSum = QStringLiteral(
    "SUM(CASE WHEN SanadVaredeh = 1 THEN CASE WHEN SanadNahaee = 1 THEN ISNULL(MeghdareVaredeh, 0) ELSE 0 END "
    "ELSE -ISNULL(MeghdareSadereh, 0) END)");

inline GoodsMovements goodsMovements(ProcContext &c, const QVariant &vemak, const QVariant &noeVemak, const shamsi::Date &day,
                                     const QVariant &kala, const std::optional<Decimal> &leftOut = std::nullopt)
{
    GoodsMovements m;
    if (dbvalue::isNull(vemak) || dbvalue::isNull(kala))
        return m;
    const shamsi::StoredCondition rows = goodsRowsCondition(vemak, noeVemak, shamsi::Date{day.year, 1, 1}, day, kala);
    const QString &where = rows.sql;
    QVariantList params = rows.params;
    const ResultSet sums = c.query(
        QStringLiteral("SELECT SUM(CASE WHEN SanadVaredeh = 1 AND SanadNahaee = 0 THEN MeghdareVaredeh ELSE 0 END), "
                       "SUM(CASE WHEN SanadVaredeh = 1 AND SanadNahaee = 1 THEN MeghdareVaredeh ELSE 0 END), "
                       "SUM(CASE WHEN SanadVaredeh = 0 AND SanadNahaee = 0 THEN MeghdareSadereh ELSE 0 END), "
                       "SUM(CASE WHEN SanadVaredeh = 0 AND SanadNahaee = 1 THEN MeghdareSadereh ELSE 0 END) "
                       "FROM Vemak..aRadifeSanad WHERE ")
            + where,
        params);
    const auto figure = [&sums](int column) { return dbvalue::toDecimal(sums.value(0, column)).value_or(Decimal()); };
    m.receivedTemporary = figure(0);
    m.receivedFinal = figure(1);
    m.issuedTemporary = figure(2);
    m.issuedFinal = figure(3);
    // The row left out is taken back off the sums, read by its key, so that the sums stay on
    // the covering index (which does not hold the key).
    if (leftOut) {
        params.prepend(decimalValue(*leftOut));
        const ResultSet row = c.query(QStringLiteral("SELECT SanadVaredeh, SanadNahaee, ISNULL(MeghdareVaredeh, 0), "
                                                     "ISNULL(MeghdareSadereh, 0) FROM Vemak..aRadifeSanad "
                                                     "WHERE RadifeSanadSN = ? AND ")
                                          + where,
                                      params);
        if (row.rowCount() == 1) {
            const bool in = row.value(0, 0).toInt() == 1;
            const bool final = row.value(0, 1).toInt() == 1;
            Decimal &moved = in ? (final ? m.receivedFinal : m.receivedTemporary) : (final ? m.issuedFinal : m.issuedTemporary);
            moved -= dbvalue::toDecimal(row.value(0, in ? 2 : 3)).value_or(Decimal());
        }
    }
    return m;
}

// The least the available stock of a goods item comes to on `day` and on each later day of
// that year on which the item moves: what a new issue on `day` may take without leaving any
// later balance below zero.
inline Decimal lowestAvailableFrom(ProcContext &c, const QVariant &vemak, const QVariant &noeVemak, const shamsi::Date &day,
                                   const QVariant &kala)
{
    Decimal balance = goodsMovements(c, vemak, noeVemak, day, kala).available();
    const shamsi::Date next = shamsi::fromDayNumber(shamsi::dayNumber(day) + 1);
    if (next.year != day.year)
        return balance;
    const shamsi::StoredCondition later = goodsRowsCondition(
        vemak, noeVemak, next, shamsi::Date{day.year, 12, shamsi::monthLength(day.year, 12)}, kala);
    const ResultSet days = c.query(QStringLiteral("SELECT SanadMoaserDate, ") + kAvailableSum +
                                       QStringLiteral(" FROM Vemak..aRadifeSanad WHERE ") + later.sql +
                                       QStringLiteral(" GROUP BY SanadMoaserDate ORDER BY SanadMoaserDate"),
                                   later.params);
    Decimal lowest = balance;
    for (int i = 0; i < days.rowCount(); ++i) {
        balance += dbvalue::toDecimal(days.value(i, 1)).value_or(Decimal());
        lowest = std::min(lowest, balance);
    }
    return lowest;
}

// ------------------------------------------------------------------ rows taken once
//
// A reference row, an arrival-notice row, a permit row and a request row are each taken once: what the rows
// naming one take together never exceeds it. Every document counts, temporary ones too (a
// temporary document holds what it took until it is deleted or corrected), so two clerks'
// documents cannot each take the whole. An arrival notice's receipt row that a receipt
// correction is correcting (ESVaziyat set) no longer holds what it took.

// The open quantity `tsql` gives for `row`; 0 for a row that is not there.
inline Decimal openQuantity(ProcContext &c, const QString &tsql, const QVariant &row)
{
    return dbvalue::toDecimal(c.scalar(tsql, {row})).value_or(Decimal());
}

// What is still open on a reference row on the asking side (`inSide`: the quantities in): the
// row's own quantity less what the rows naming it took on that side.
inline Decimal referenceRowOpen(ProcContext &c, const QVariant &row, bool inSide)
{
    return openQuantity(c,
                        QStringLiteral("SELECT CASE WHEN s.TarakoneshID < 101 THEN ISNULL(r.MeghdareVaredeh, 0) "
                                       "ELSE ISNULL(r.MeghdareSadereh, 0) END - ISNULL((SELECT SUM(%1) FROM Vemak..aRadifeSanad n "
                                       "WHERE n.MarjaRadifeSanadID = r.RadifeSanadSN), 0) "
                                       "FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                                       "WHERE r.RadifeSanadSN = ?")
                            .arg(inSide ? QStringLiteral("n.MeghdareVaredeh") : QStringLiteral("n.MeghdareSadereh")),
                        row);
}

// What is still open on an arrival-notice row: its quantity less what the receipt rows naming
// it took.
inline Decimal noticeRowOpen(ProcContext &c, const QVariant &row)
{
    return openQuantity(c,
                        QStringLiteral("SELECT ISNULL(b.MeghdareVaredeh, 0) - %1 FROM Vemak..aRadifeBarnameh b "
                                       "WHERE b.RadifeBarnamehSN = ?")
                            .arg(noticeRowTakenSql(QStringLiteral("Vemak.."), QStringLiteral("b.RadifeBarnamehSN"))),
                        row);
}

// What is still open on a permit row: its approved count (the requested one while none was
// approved) less what the rows naming it issued (v_MojavezHaMandeh).
inline Decimal permitRowOpen(ProcContext &c, const QVariant &row)
{
    return openQuantity(c, QStringLiteral("SELECT Mandeh FROM Vemak..v_MojavezHaMandeh WHERE MojavezHaSN = ?"), row);
}

// What is still open on a request row: its count less what the rows naming it issued
// (v_DarkhastHaMandeh).
inline Decimal requestRowOpen(ProcContext &c, const QVariant &row)
{
    return openQuantity(c, QStringLiteral("SELECT Mandeh FROM Vemak..v_DarkhastHaMandeh WHERE DarkhastHaSN = ?"), row);
}

// What a product-receipt permit still holds of a goods item: the counts of its rows of that
// goods (the approved one, the requested while none was approved) less what the product
// receipts naming the permit received of it, every document counted and `leftOut` (a row
// key, null: none) not; nullopt when the permit has no row of the goods.
inline constexpr qint64 kProductReceiptType = 10;
inline std::optional<Decimal> productPermitOpen(ProcContext &c, const QVariant &permit, const QVariant &kala,
                                                const QVariant &leftOut = {})
{
    const ResultSet approved = c.query(
        QStringLiteral("SELECT COUNT(*), SUM(ISNULL(TedadTasvib, Tedad)) FROM Vemak..tMojavezHa WHERE MojavezID = ? AND KalaID = ?"),
        {permit, kala});
    if (approved.value(0, 0).toInt() == 0)
        return std::nullopt;
    const QVariant taken = c.scalar(
        QStringLiteral("SELECT SUM(r.MeghdareVaredeh) FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                       "WHERE s.MojavezID = ? AND s.TarakoneshID = ? AND r.KalaID = ? AND r.RadifeSanadSN <> ISNULL(?, 0)"),
        {permit, kProductReceiptType, kala, leftOut});
    return dbvalue::toDecimal(approved.value(0, 1)).value_or(Decimal()) - dbvalue::toDecimal(taken).value_or(Decimal());
}

// Whether the warehouse's requirements ask a permit of the transaction in the warehouse and type.
inline bool permitRequired(ProcContext &c, const QVariant &vemak, const QVariant &noeVemak, const QVariant &tarakonesh)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aAccessVemak WHERE VemakID = ? AND NoeVemakID = ? AND "
                                   "TarakoneshID = ? AND Mojavez = 1"),
                    {vemak, noeVemak, tarakonesh})
               .toInt() > 0;
}

inline const QString kBadInQuantity = QStringLiteral("مقدار وارده نادرست است");
inline const QString kBadOutQuantity = QStringLiteral("مقدار صادره نادرست است");
inline const QString kPermitOutQuantity = QStringLiteral("با توجه به مجوز مقدار صادره نادرست است ");
inline const QString kAboveRequestQuantity = QStringLiteral("مقدار صادره بيشتر از مقدار درخواستي مي باشد");
inline const QString kNoPermitForGoods = QStringLiteral("مجوز ثبت كالاي مورد نظر را نداريد.");

// The refusal of a document whose rows, with every other document's, take more of a
// reference, notice, permit or request row, or of the product-receipt permit its warehouse asks,
// than it holds (the row checks' own messages); empty when none is over-taken.
inline QString overTakenRefusal(ProcContext &c, const QVariant &sanad, bool issueSide)
{
    const ResultSet header =
        c.query(QStringLiteral("SELECT TarakoneshID, VemakID, NoeVemakID, MojavezID FROM Vemak..aSanad WHERE SanadSN = ?"), {sanad});
    if (header.rowCount() > 0 && header.value(0, 0).toLongLong() == kProductReceiptType &&
        permitRequired(c, header.value(0, 1), header.value(0, 2), header.value(0, 0))) {
        const ResultSet goods = c.query(
            QStringLiteral("SELECT DISTINCT KalaID FROM Vemak..aRadifeSanad WHERE SanadID = ? AND KalaID IS NOT NULL"), {sanad});
        for (int i = 0; i < goods.rowCount(); ++i) {
            const std::optional<Decimal> open =
                dbvalue::isNull(header.value(0, 3)) ? std::nullopt : productPermitOpen(c, header.value(0, 3), goods.value(i, 0));
            if (!open || *open < Decimal())
                return kNoPermitForGoods;
        }
    }
    const ResultSet rows = c.query(QStringLiteral("SELECT DISTINCT MarjaRadifeSanadID, RadifeBarnamehID, MojavezHaID, DarkhastHaID "
                                                  "FROM Vemak..aRadifeSanad WHERE SanadID = ?"),
                                   {sanad});
    const QString badSide = issueSide ? kBadOutQuantity : kBadInQuantity;
    for (int i = 0; i < rows.rowCount(); ++i) {
        if (!dbvalue::isNull(rows.value(i, 0)) && referenceRowOpen(c, rows.value(i, 0), !issueSide) < Decimal())
            return badSide;
        if (!issueSide && !dbvalue::isNull(rows.value(i, 1)) && noticeRowOpen(c, rows.value(i, 1)) < Decimal())
            return kBadInQuantity;
        if (issueSide && !dbvalue::isNull(rows.value(i, 2)) && permitRowOpen(c, rows.value(i, 2)) < Decimal())
            return kPermitOutQuantity;
        if (issueSide && !dbvalue::isNull(rows.value(i, 3)) && requestRowOpen(c, rows.value(i, 3)) < Decimal())
            return kAboveRequestQuantity;
    }
    return {};
}

// Writes a receipt's rows from the goods rows of an arrival notice, one per goods row with
// quantity still open (its quantity less what the receipt rows naming it took, a document
// being corrected no longer holding what it took), each naming its goods row; the keys are
// of the document's site. The receipt made from a final notice and the dock document of a
// temporary one take their rows alike.
inline void insertNoticeRows(ProcContext &c, const QVariant &sanad, const QVariant &notice, const QVariant &user)
{
    const ResultSet rs = c.query(
        QStringLiteral("SELECT b.RadifeBarnamehSN, k.GorooheKalaID, b.KalaID, ISNULL(b.MeghdareVaredeh, 0) - %1 "
                       "FROM Vemak..aRadifeBarnameh b LEFT OUTER JOIN Vemak..aKala k ON k.KalaSN = b.KalaID "
                       "WHERE b.BarnamehID = ? ORDER BY b.RadifeBarnamehSN")
            .arg(noticeRowTakenSql(QStringLiteral("Vemak.."), QStringLiteral("b.RadifeBarnamehSN"))),
        {notice});
    const Decimal key = dbvalue::toDecimal(sanad).value_or(Decimal());
    SerialKeys keys(c, QStringLiteral("aRadifeSanad"), QStringLiteral("RadifeSanadSN"), key - key.floor());
    for (int i = 0; i < rs.rowCount(); ++i) {
        const Decimal open = dbvalue::toDecimal(rs.value(i, 3)).value_or(Decimal());
        if (open <= Decimal())
            continue;
        c.exec(QStringLiteral("INSERT INTO Vemak..aRadifeSanad (RadifeSanadSN, SanadID, RadifeBarnamehID, GorooheKalaID, KalaID, "
                              "MeghdareVaredeh, IUserId) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {keys.next(), sanad, rs.value(i, 0), rs.value(i, 1), rs.value(i, 2), decimalValue(open), user});
    }
}

// Before document rows are deleted (`rows` a subquery of their keys with its values): a card
// of one of them that an issue row elsewhere still draws on keeps them all, and the message
// names that issue. The rows' own cards and draws then go with them (the card table's key on
// the row cascades).
inline void refuseDrawnCards(ProcContext &c, const QString &rows, const QVariantList &params)
{
    const ResultSet drawn = c.query(
        QStringLiteral("SELECT TOP 1 ISNULL(CAST(s.Shomareh AS nvarchar(30)), CAST(s.SanadSN AS nvarchar(30))) "
                       "FROM Vemak..aKarteShenasaee1 a "
                       "INNER JOIN Vemak..aKarteShenasaee1 k ON k.KarteShenasaeeSN1 = a.KarteShenasaeeID "
                       "INNER JOIN Vemak..aSanad s ON s.SanadSN = a.SanadID "
                       "WHERE a.MeghdareVaredeh IS NULL AND k.RadifeSanadID IN (%1) AND a.RadifeSanadID NOT IN (%1) "
                       "ORDER BY a.KarteShenasaeeSN1")
            .arg(rows),
        params + params);
    if (drawn.rowCount() > 0)
        throw DbError(QStringLiteral("از كارتهاي اين رسيد در حواله شماره %1 برداشت شده است . نمي توان آنرا حذف كرد")
                          .arg(dbvalue::toText(drawn.value(0, 0))));
}

// The documents whose rows carry cards, on the header aliased `s`: the receipts (types below
// 100). Whatever lists or counts cards as stock applies it (CardProcedures.cpp), so a card stored
// on another row is never offered, drawn on or reported.
extern const char *const kCardHomeCondition;

// Draws what a document row issues and its draws do not yet cover on the open cards of its
// goods in its document's warehouse and type, the earliest expiry first, one draw per card,
// as far as the cards reach (CardProcedures.cpp). Part of the caller's transaction.
void drawRowOnCards(ProcContext &c, const QVariant &row);

}  // namespace vemak::server
