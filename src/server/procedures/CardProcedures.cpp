// The identification cards of receipt rows and the draws of issue rows on them
// (aKarteShenasaee1): the cards of a row made at once, the open-card list, the one-row
// insert and the sum drawn from a card.
//
// What holds:
//  - A card's remainder is what it holds less what the allocation rows naming it drew
//    (dbo.GetsumSadereh); a draw above the remainder, on a row that is no card, on a card of
//    other goods or of a receipt that is not final or not of the warehouse and warehouse
//    type, or beyond what its issue row issued is refused, so no card is ever
//    over-drawn and no row over-covered. The inserts are writing procedures: they take the
//    folder's write lock before their first read, so of two programs drawing the last of a
//    card the second reads the first's draw, and two programs making cards never take one
//    card number.
//  - Cards stand only on the rows that bring goods in: a receipt's (types below 100). A receipt
//    correction takes goods out and draws on its reference's cards as an issue does, so a card
//    on its row would offer again what it drew. Both inserts refuse a card on any other row,
//    and the open-card list and every draw take only receipts' cards, so a card written
//    elsewhere before (or by hand) is never offered or drawn on.
//  - A card row names no other card: both inserts store its KarteShenasaeeID empty, so every
//    draw names the card whose remainder it lowers.
//  - The cards of a receipt row never hold more than the row: the creating procedure refuses
//    cards beyond the row quantity less its existing cards, and writes all or none.
//  - Expiry dates are stored in one form each: Shamsi yymmdd, Gregorian yyyy/mm/dd, and no
//    date as NULL, never an empty text.
//  - The card list's order is one of two fixed orders the callers send as text: the text is
//    recognised, never run, and any other text is refused.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Functions.h"
#include "server/engine/Procedures.h"
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QDate>
#include <QRegularExpression>

namespace vemak::server {

// Only a receipt's rows carry cards (DocumentHelpers.h). Every other row's quantity goes out
// of the warehouse, a receipt correction's too (its rows draw on the cards); a card there
// would offer stock that was never received.
const char *const kCardHomeCondition = "s.TarakoneshID < 100";

namespace {

const QString kCardOrderRefused = QStringLiteral("ترتيب فهرست كارتها پذيرفته نيست: %1");
const QString kCardOverDrawn = QStringLiteral("مانده كارت %1 كمتر از مقدار درخواستي است . مانده = %2");
const QString kCardMissing = QStringLiteral("كارت مورد نظر وجود ندارد");
const QString kCardDocRowMissing = QStringLiteral("رديف سند مورد نظر وجود ندارد");
const QString kCardAmountBad = QStringLiteral("مقدار كارت نادرست است");
const QString kCardNotACard = QStringLiteral("از رديف %1 نمي توان برداشت كرد: كارت باز نيست");
const QString kCardOtherGoods = QStringLiteral("كارت %1 از كالاي اين رديف نيست");
const QString kCardsOtherGoods = QStringLiteral("كالاي كارتها با كالاي رديف سند يكي نيست");
const QString kCardOtherStock = QStringLiteral("كارت %1 از رسيد نهايي وماک و نوع وماک اين حواله نيست");
const QString kCardRowCovered =
    QStringLiteral("برداشت از كارتها بيش از مقدار صادره رديف مي شود . مقدار صادره = %1 ، برداشت شده = %2");
const QString kCardCountBad = QStringLiteral("تعداد كارت بايد عددي صحيح و دست كم 1 باشد");
const QString kCardsAboveRow =
    QStringLiteral("مجموع كارتها بيش از مقدار رديف مي شود . مقدار رديف = %1 ، در كارتهاي موجود = %2 ، كارتهاي جديد = %3");
const QString kCardExpiryBad = QStringLiteral("تاريخ انقضاي كارت نادرست است: %1");
const QString kCardOnNoReceipt =
    QStringLiteral("كارت شناسايي فقط براي رديف رسيد ثبت مي شود . رديف %1 از سند نوع %2 است");
constexpr int kCardFinalReceipt = 4;

// The sum drawn from a card: the allocation rows naming it.
const char *const kSumDrawnQuery = "SELECT IFNULL(SUM(MeghdareSadereh), 0) FROM aKarteShenasaee1 "
                                   "WHERE KarteShenasaeeID = ?1 AND MeghdareVaredeh IS NULL";

Decimal cardDecimal(const QVariant &v)
{
    return dbvalue::toDecimal(v).value_or(Decimal());
}

// A Shamsi expiry as stored: yymmdd from yymmdd, yy/mm/dd or yyyymmdd; NULL for none.
QVariant storedShamsiExpiry(const QString &given)
{
    QString t = given.trimmed();
    if (t.isEmpty())
        return {};
    t.remove(QLatin1Char('/'));
    if (t.size() == 8)
        t = t.right(6);
    if (t.size() != 6 || !isDigits(t) || !shamsi::parseText(t))
        throw DbError(kCardExpiryBad.arg(given.trimmed()));
    return t;
}

// A Gregorian expiry as stored: yyyy/mm/dd from yyyymmdd or yyyy/mm/dd; NULL for none.
QVariant storedMiladiExpiry(const QString &given)
{
    QString t = given.trimmed();
    if (t.isEmpty())
        return {};
    t.remove(QLatin1Char('/'));
    if (t.size() != 8 || !isDigits(t) || !QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.right(2).toInt()).isValid())
        throw DbError(kCardExpiryBad.arg(given.trimmed()));
    return QString(t.left(4) + QLatin1Char('/') + t.mid(4, 2) + QLatin1Char('/') + t.right(2));
}

// The order texts of the two callers, letter case and blanks aside.
bool knownCardOrder(const QString &order)
{
    QString plain = order.toLower();
    plain.remove(QRegularExpression(QStringLiteral("\\s")));
    return plain == u"shexpiredateasc,karteshenasaeesn1" || plain == u"shexpiredateasc,karteshenasaeesn1asc";
}

// What a card has left: what it holds less every draw on it.
Decimal cardRemainder(ProcContext &c, const QVariant &card, QVariant *number, QVariant *goods)
{
    const ResultSet rows = c.query(
        QStringLiteral("SELECT k.MeghdareVaredeh - dbo.GetsumSadereh(k.KarteShenasaeeSN1), k.ShomarehKart, k.KalaID, "
                       "CASE WHEN k.MeghdareVaredeh IS NOT NULL AND k.MeghdareSadereh IS NULL AND ISNULL(k.Ebtal, 0) = 0 THEN 1 ELSE 0 END "
                       "FROM Vemak..aKarteShenasaee1 k WHERE k.KarteShenasaeeSN1 = ?"),
        {card});
    if (rows.rowCount() == 0)
        throw DbError(kCardMissing);
    if (rows.value(0, 3).toInt() != 1)
        throw DbError(kCardNotACard.arg(dbvalue::toText(card)));
    if (number)
        *number = rows.value(0, 1);
    if (goods)
        *goods = rows.value(0, 2);
    return cardDecimal(rows.value(0, 0));
}

// SP_GetKart (goods, warehouse type, warehouse, order): the cards of final receipts of that
// warehouse and type with something left, earliest Shamsi expiry first, then the lower key.
int openCards(ProcContext &c)
{
    if (!knownCardOrder(c.text(3)))
        throw DbError(kCardOrderRefused.arg(c.text(3)));
    c.addResult(c.query(
        QStringLiteral(
            "SELECT x.MoaserDate, x.KarteShenasaeeSN1, x.KarteShenasaeeID, x.MeghdareVaredeh, x.Mandeh, x.SanadId, "
            "x.RadifeSanadID, x.KalaId, x.ShomarehKart, x.ShExpireDate, x.MExpireDate, x.BatchNum, '' AS Takhsis FROM ("
            "SELECT s.MoaserDate, k.KarteShenasaeeSN1, k.KarteShenasaeeID, k.MeghdareVaredeh, "
            "k.MeghdareVaredeh - dbo.GetsumSadereh(k.KarteShenasaeeSN1) AS Mandeh, "
            "k.SanadID AS SanadId, k.RadifeSanadID, k.KalaID AS KalaId, k.ShomarehKart, k.ShExpireDate, k.MExpireDate, k.BatchNum "
            "FROM Vemak..aKarteShenasaee1 k INNER JOIN Vemak..aSanad s ON s.SanadSN = k.SanadID "
            "WHERE k.KalaID = ? AND s.NoeVemakID = ? AND s.VemakID = ? AND s.Vaziyat = ? AND %1 "
            "AND k.MeghdareSadereh IS NULL AND k.MeghdareVaredeh IS NOT NULL AND ISNULL(k.Ebtal, 0) = 0) x "
            "WHERE x.Mandeh > 0 ORDER BY x.ShExpireDate ASC, x.KarteShenasaeeSN1 ASC")
            .arg(QLatin1String(kCardHomeCondition)),
        {c.arg(0), c.arg(1), c.arg(2), kCardFinalReceipt}));
    return 0;
}

// The receipt row new cards go on, read inside the write that adds them: its document and
// goods (a card takes both from its row, never from the caller) and the room left on it, its
// quantity less the cards it holds. Refused: no row, a row that is gone, a row of a document
// that carries no cards (kCardHomeCondition), goods the caller names that are not the row's,
// cards (`total`) beyond the room.
struct CardRow {
    QVariant sanad, kala;
};
CardRow receiptRowForCards(ProcContext &c, const QVariant &row, const QVariant &kala, const QVariant &number, const Decimal &total)
{
    if (dbvalue::isNull(row))
        throw DbError(kCardDocRowMissing);
    const ResultSet stored = c.query(
        QStringLiteral("SELECT SanadID, KalaID, CASE WHEN MeghdareSadereh IS NOT NULL THEN MeghdareSadereh ELSE MeghdareVaredeh END, "
                       "(SELECT ISNULL(SUM(k.MeghdareVaredeh), 0) FROM Vemak..aKarteShenasaee1 k WHERE k.RadifeSanadID = r.RadifeSanadSN "
                       "AND k.MeghdareVaredeh IS NOT NULL), CASE WHEN %1 THEN 1 ELSE 0 END, s.TarakoneshID "
                       "FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID WHERE r.RadifeSanadSN = ?")
            .arg(QLatin1String(kCardHomeCondition)),
        {row});
    if (stored.rowCount() == 0 || dbvalue::isNull(stored.value(0, 0)))
        throw DbError(kCardDocRowMissing);
    if (stored.value(0, 4).toInt() != 1)
        throw DbError(kCardOnNoReceipt.arg(dbvalue::toText(row), dbvalue::toText(stored.value(0, 5))));
    if (!dbvalue::isNull(kala) && cardDecimal(kala) != cardDecimal(stored.value(0, 1)))
        throw DbError(dbvalue::isNull(number) ? kCardsOtherGoods : kCardOtherGoods.arg(dbvalue::toText(number)));
    const Decimal rowQuantity = cardDecimal(stored.value(0, 2));
    const Decimal existing = cardDecimal(stored.value(0, 3));
    if (total > rowQuantity - existing)
        throw DbError(kCardsAboveRow.arg(rowQuantity.normalized().toString(), existing.normalized().toString(),
                                         total.normalized().toString()));
    return CardRow{stored.value(0, 0), stored.value(0, 1)};
}

// aKarteShenasaee1_Insert (the fifteen columns, four unused): one card or one draw. The key
// comes from the key argument (keyArgument); an empty expiry is stored as none; a card goes
// on its receipt row as SP_Insert_KarteShenasaeeVaredeh's do (receiptRowForCards); a draw
// names a card of its row's goods on a final receipt of the warehouse and warehouse
// type, takes no more than the card has left nor more than its row issued less the row's
// other draws, and takes its row's document and goods.
int insertCardRow(ProcContext &c)
{
    const bool draw = c.isNull(6);
    const KeyArgument keyArg = keyArgument(c, 0, QStringLiteral("كارت"));
    const Decimal amount = c.decimal(draw ? 7 : 6).value_or(Decimal());
    if (!(amount > Decimal()))
        throw DbError(kCardAmountBad);
    QVariant row = c.arg(3);
    QVariant sanad;
    QVariant goods;
    ResultSet stored;
    if (!draw) {
        const CardRow receipt = receiptRowForCards(c, row, c.arg(4), c.arg(5), amount);
        sanad = receipt.sanad;
        goods = receipt.kala;
    } else {
        if (!c.isNull(3))
            stored = c.query(QStringLiteral("SELECT SanadID, KalaID, MeghdareSadereh FROM Vemak..aRadifeSanad WHERE RadifeSanadSN = ?"),
                             {c.arg(3)});
        if (stored.rowCount() == 0 || dbvalue::isNull(stored.value(0, 0)))
            throw DbError(kCardDocRowMissing);
        sanad = stored.value(0, 0);
        goods = stored.value(0, 1);
    }
    if (draw) {
        QVariant number;
        QVariant cardGoods;
        const Decimal left = cardRemainder(c, c.arg(1), &number, &cardGoods);
        if (cardDecimal(cardGoods) != cardDecimal(goods))
            throw DbError(kCardOtherGoods.arg(dbvalue::toText(number)));
        // What the open-card list offers is the only stock a draw may take: a card of a final
        // receipt of the issue's own warehouse and warehouse type.
        const ResultSet places = c.query(
            QStringLiteral("SELECT s.Vaziyat, s.VemakID, s.NoeVemakID, i.VemakID, i.NoeVemakID, CASE WHEN %1 THEN 1 ELSE 0 END "
                           "FROM Vemak..aKarteShenasaee1 k INNER JOIN Vemak..aSanad s ON s.SanadSN = k.SanadID "
                           "INNER JOIN Vemak..aSanad i ON i.SanadSN = ? WHERE k.KarteShenasaeeSN1 = ?")
                .arg(QLatin1String(kCardHomeCondition)),
            {sanad, c.arg(1)});
        if (places.rowCount() == 0 || places.value(0, 0).toInt() != kCardFinalReceipt || places.value(0, 5).toInt() != 1 ||
            cardDecimal(places.value(0, 1)) != cardDecimal(places.value(0, 3)) ||
            cardDecimal(places.value(0, 2)) != cardDecimal(places.value(0, 4)))
            throw DbError(kCardOtherStock.arg(dbvalue::toText(number)));
        if (amount > left)
            throw DbError(kCardOverDrawn.arg(dbvalue::toText(number), left.normalized().toString()));
        const Decimal issued = cardDecimal(stored.value(0, 2));
        const Decimal drawn = cardDecimal(c.scalar(
            QStringLiteral("SELECT ISNULL(SUM(MeghdareSadereh), 0) FROM Vemak..aKarteShenasaee1 WHERE RadifeSanadID = ? AND "
                           "MeghdareVaredeh IS NULL"),
            {row}));
        if (drawn + amount > issued)
            throw DbError(kCardRowCovered.arg(issued.normalized().toString(), drawn.normalized().toString()));
    }
    const QVariant key = keyArg.typed ? decimalValue(*keyArg.typed)
                                      : SerialKeys(c, QStringLiteral("aKarteShenasaee1"), QStringLiteral("KarteShenasaeeSN1"), keyArg.site)
                                            .next();
    c.exec(QStringLiteral("INSERT INTO Vemak..aKarteShenasaee1 (KarteShenasaeeSN1, KarteShenasaeeID, SanadID, RadifeSanadID, "
                          "KalaID, ShomarehKart, MeghdareVaredeh, MeghdareSadereh, ShExpireDate, MExpireDate, BatchNum, IUserId, "
                          "IDate, UUserId, UDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE(), ?, NULL)"),
           {key, draw ? c.arg(1) : QVariant(), sanad, row, goods, c.arg(5), draw ? QVariant() : decimalValue(amount),
            draw ? decimalValue(amount) : QVariant(), storedShamsiExpiry(c.text(8)), storedMiladiExpiry(c.text(9)), c.arg(10), c.arg(11), c.arg(13)});
    c.setOut(0, key);
    return 0;
}

// SP_Insert_KarteShenasaeeVaredeh (the fifteen columns, then count, quantity per card and
// the excess and last-card adjustments): `count` cards of a receipt row, numbered on from the
// highest card number, each holding the quantity per card and the last per card + last-card
// adjustment − excess adjustment; refused unless the count is a whole number of at least 1,
// every card holds more than 0 and the new cards fit in the row less its existing cards.
int insertRowCards(ProcContext &c)
{
    const Decimal count = c.decimal(15).value_or(Decimal());
    if (!count.isInteger() || count < Decimal(1))
        throw DbError(kCardCountBad);
    const Decimal perCard = c.isNull(16) ? c.decimal(6).value_or(Decimal()) : c.decimal(16).value_or(Decimal());
    const Decimal last = perCard + c.decimal(18).value_or(Decimal()) - c.decimal(17).value_or(Decimal());
    if (!(perCard > Decimal()) || !(last > Decimal()))
        throw DbError(kCardAmountBad);
    const KeyArgument keyArg = keyArgument(c, 0, QStringLiteral("كارت"));
    const qint64 cards = count.toString().toLongLong();
    const Decimal total = perCard * (count - Decimal(1)) + last;
    const CardRow row = receiptRowForCards(c, c.arg(3), c.arg(4), c.arg(5), total);
    const QVariant shamsi = storedShamsiExpiry(c.text(8));
    const QVariant miladi = storedMiladiExpiry(c.text(9));
    // One series for the whole database, read under the write lock the call holds.
    qint64 number = c.scalar(QStringLiteral("SELECT ISNULL(MAX(ShomarehKart), 0) FROM Vemak..aKarteShenasaee1")).toLongLong();
    SerialKeys keys(c, QStringLiteral("aKarteShenasaee1"), QStringLiteral("KarteShenasaeeSN1"), keyArg.site);
    for (qint64 i = 1; i <= cards; ++i) {
        c.exec(QStringLiteral("INSERT INTO Vemak..aKarteShenasaee1 (KarteShenasaeeSN1, KarteShenasaeeID, SanadID, RadifeSanadID, "
                              "KalaID, ShomarehKart, MeghdareVaredeh, MeghdareSadereh, ShExpireDate, MExpireDate, BatchNum, IUserId, "
                              "IDate) VALUES (?, NULL, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, GETDATE())"),
               {keys.next(), row.sanad, c.arg(3), row.kala, ++number, decimalValue(i == cards ? last : perCard),
                shamsi, miladi, c.arg(10), c.arg(11)});
    }
    c.setOut(17, c.arg(17));
    c.setOut(18, c.arg(18));
    return 0;
}

}  // namespace

void drawRowOnCards(ProcContext &c, const QVariant &row)
{
    const ResultSet rows = c.query(
        QStringLiteral("SELECT r.SanadID, r.KalaID, ISNULL(r.MeghdareSadereh, 0), r.IUserId, s.VemakID, s.NoeVemakID, "
                       "(SELECT ISNULL(SUM(a.MeghdareSadereh), 0) FROM Vemak..aKarteShenasaee1 a WHERE a.RadifeSanadID = r.RadifeSanadSN "
                       "AND a.MeghdareVaredeh IS NULL) "
                       "FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID WHERE r.RadifeSanadSN = ?"),
        {row});
    if (rows.rowCount() == 0 || dbvalue::isNull(rows.value(0, 1)))
        return;
    Decimal left = cardDecimal(rows.value(0, 2)) - cardDecimal(rows.value(0, 6));
    if (!(left > Decimal()))
        return;
    const ResultSet cards = c.query(
        QStringLiteral("SELECT x.KarteShenasaeeSN1, x.KarteShenasaeeID, x.MeghdareVaredeh, x.Mandeh, x.ShomarehKart, x.ShExpireDate, "
                       "x.MExpireDate, x.BatchNum FROM (SELECT k.KarteShenasaeeSN1, k.KarteShenasaeeID, k.MeghdareVaredeh, "
                       "k.MeghdareVaredeh - dbo.GetsumSadereh(k.KarteShenasaeeSN1) AS Mandeh, k.ShomarehKart, k.ShExpireDate, "
                       "k.MExpireDate, k.BatchNum FROM Vemak..aKarteShenasaee1 k INNER JOIN Vemak..aSanad s ON s.SanadSN = k.SanadID "
                       "WHERE k.KalaID = ? AND s.NoeVemakID = ? AND s.VemakID = ? AND s.Vaziyat = ? AND %1 AND k.MeghdareSadereh IS NULL "
                       "AND k.MeghdareVaredeh IS NOT NULL AND ISNULL(k.Ebtal, 0) = 0) x "
                       "WHERE x.Mandeh > 0 ORDER BY x.ShExpireDate ASC, x.KarteShenasaeeSN1 ASC")
            .arg(QLatin1String(kCardHomeCondition)),
        {rows.value(0, 1), rows.value(0, 5), rows.value(0, 4), kCardFinalReceipt});
    const Decimal key = cardDecimal(row);
    SerialKeys keys(c, QStringLiteral("aKarteShenasaee1"), QStringLiteral("KarteShenasaeeSN1"), key - key.floor());
    for (int i = 0; i < cards.rowCount() && left > Decimal(); ++i) {
        // The remainder is what the card can give: the list holds only cards with some left.
        const Decimal can = cardDecimal(cards.value(i, 3));
        const Decimal gives = can > left ? left : can;
        left -= gives;
        const QVariant named = cards.value(i, 1);
        const QVariant card = dbvalue::isNull(named) || cardDecimal(named).isZero() ? cards.value(i, 0) : named;
        c.exec(QStringLiteral("INSERT INTO Vemak..aKarteShenasaee1 (KarteShenasaeeSN1, KarteShenasaeeID, SanadID, RadifeSanadID, "
                              "KalaID, ShomarehKart, MeghdareVaredeh, MeghdareSadereh, ShExpireDate, MExpireDate, BatchNum, IUserId, "
                              "IDate) VALUES (?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, ?, GETDATE())"),
               {keys.next(), card, rows.value(0, 0), row, rows.value(0, 1), cards.value(i, 4), decimalValue(gives),
                cards.value(i, 5), cards.value(i, 6), cards.value(i, 7), rows.value(0, 3)});
    }
}

void registerCardProcedures()
{
    addScalarFunction({QStringLiteral("GetsumSadereh"), 1, false, {}, QString::fromLatin1(kSumDrawnQuery)});
    registerProcedure({QStringLiteral("SP_Insert_KarteShenasaeeVaredeh"), kWarehouse,
                       {in("@KarteShenasaeeSN1", kKeyType), in("@KarteShenasaeeID", kKeyType), in("@SanadID", kKeyType),
                        in("@RadifeSanadID", kKeyType), in("@KalaID", kKeyType), in("@ShomarehKart", "int"),
                        in("@MeghdareVaredeh", kKeyType), in("@MeghdareSadereh", kKeyType), in("@ShExpireDate", "varchar(10)"),
                        in("@MExpireDate", "varchar(10)"), in("@BatchNum", "nvarchar(50)"), in("@IUserId", "int"),
                        in("@IDate", "varchar(30)"), in("@UUserId", "int"), in("@UDate", "varchar(30)"),
                        in("@Count", kKeyType), in("@MeghdarDarKart", kKeyType), inOut("@Ezafeh", DbType::Decimal),
                        inOut("@Ekhtelaf", DbType::Decimal)},
                       insertRowCards});
    registerProcedure({QStringLiteral("SP_GetKart"), kWarehouse,
                       {in("@KalaId", kKeyType), in("@NoeVemakId", kKeyType), in("@VemakId", kKeyType),
                        in("@StrOrder", "varchar(200)")},
                       openCards, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("aKarteShenasaee1_Insert"), kWarehouse,
                       {inOut("@KarteShenasaeeSN1", DbType::Decimal), in("@KarteShenasaeeID", kKeyType),
                        in("@SanadID", kKeyType), in("@RadifeSanadID", kKeyType), in("@KalaID", kKeyType),
                        in("@ShomarehKart", "int"), in("@MeghdareVaredeh", kKeyType), in("@MeghdareSadereh", kKeyType),
                        in("@ShExpireDate", "varchar(8)"), in("@MExpireDate", "varchar(10)"), in("@BatchNum", "nvarchar(50)"),
                        in("@IUserId", "int"), in("@IDate", "varchar(30)"), in("@UUserId", "int"), in("@UDate", "varchar(30)"),
                        in("@Param1", "varchar(50)"), in("@Param2", "varchar(50)"), in("@Param3", "varchar(50)"),
                        in("@Param4", "varchar(50)")},
                       insertCardRow});
}

}  // namespace vemak::server
