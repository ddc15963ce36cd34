// The identification cards of receipt rows and the draws of issue rows on them
// (aKarteShenasaee1): the open-card list and the one-row insert.
//
// What holds:
//  - A card's remainder is what it holds less what the allocation rows naming it drew; a
//    draw above the remainder is refused, so no card is ever over-drawn. The insert is a
//    writing procedure: it takes the folder's write lock before its first read, so of two
//    programs drawing the last of a card the second reads the first's draw.
//  - The card list's order is one of two fixed orders the callers send as text: the text is
//    recognised, never run, and any other text is refused.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QRegularExpression>

namespace vemak::server {

namespace {

const QString kCardOrderRefused = QStringLiteral("ترتيب فهرست كارتها پذيرفته نيست: %1");
const QString kCardOverDrawn = QStringLiteral("مانده كارت %1 كمتر از مقدار درخواستي است . مانده = %2");
const QString kCardMissing = QStringLiteral("كارت مورد نظر وجود ندارد");
const QString kCardDocRowMissing = QStringLiteral("رديف سند مورد نظر وجود ندارد");
const QString kCardAmountBad = QStringLiteral("مقدار كارت نادرست است");
constexpr int kCardFinalReceipt = 4;

// The order texts of the two callers, letter case and blanks aside.
bool knownCardOrder(const QString &order)
{
    QString plain = order.toLower();
    plain.remove(QRegularExpression(QStringLiteral("\\s")));
    return plain == u"shexpiredateasc,karteshenasaeesn1" || plain == u"shexpiredateasc,karteshenasaeesn1asc";
}

// What a card has left: what it holds less every draw on it.
Decimal cardRemainder(ProcContext &c, const QVariant &card, QVariant *number)
{
    const ResultSet rows = c.query(
        QStringLiteral("SELECT k.MeghdareVaredeh - ISNULL((SELECT SUM(a.MeghdareSadereh) FROM Vemak..aKarteShenasaee1 a "
                       "WHERE a.KarteShenasaeeID = k.KarteShenasaeeSN1 AND a.MeghdareVaredeh IS NULL), 0), k.ShomarehKart "
                       "FROM Vemak..aKarteShenasaee1 k WHERE k.KarteShenasaeeSN1 = ? AND k.MeghdareVaredeh IS NOT NULL"),
        {card});
    if (rows.rowCount() == 0)
        throw DbError(kCardMissing);
    if (number)
        *number = rows.value(0, 1);
    return dbvalue::toDecimal(rows.value(0, 0)).value_or(Decimal());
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
            "k.MeghdareVaredeh - ISNULL((SELECT SUM(a.MeghdareSadereh) FROM Vemak..aKarteShenasaee1 a "
            "WHERE a.KarteShenasaeeID = k.KarteShenasaeeSN1 AND a.MeghdareVaredeh IS NULL), 0) AS Mandeh, "
            "k.SanadID AS SanadId, k.RadifeSanadID, k.KalaID AS KalaId, k.ShomarehKart, k.ShExpireDate, k.MExpireDate, k.BatchNum "
            "FROM Vemak..aKarteShenasaee1 k INNER JOIN Vemak..aSanad s ON s.SanadSN = k.SanadID "
            "WHERE k.KalaID = ? AND s.NoeVemakID = ? AND s.VemakID = ? AND s.Vaziyat = ? "
            "AND k.MeghdareSadereh IS NULL AND k.MeghdareVaredeh IS NOT NULL) x "
            "WHERE x.Mandeh > 0 ORDER BY x.ShExpireDate ASC, x.KarteShenasaeeSN1 ASC"),
        {c.arg(0), c.arg(1), c.arg(2), kCardFinalReceipt}));
    return 0;
}

// aKarteShenasaee1_Insert (the fifteen columns, four unused): one card or one draw. The key
// is the next serial of the placeholder's site; an empty expiry is stored as none; a draw
// names an existing card and row and takes no more than the card has left.
int insertCardRow(ProcContext &c)
{
    const bool draw = c.isNull(6);
    const Decimal amount = c.decimal(draw ? 7 : 6).value_or(Decimal());
    if (!(amount > Decimal()))
        throw DbError(kCardAmountBad);
    QVariant row = c.arg(3);
    QVariant sanad = c.arg(2);
    if (!c.isNull(3)) {
        const QVariant stored =
            c.scalar(QStringLiteral("SELECT SanadID FROM Vemak..aRadifeSanad WHERE RadifeSanadSN = ?"), {c.arg(3)});
        if (dbvalue::isNull(stored))
            throw DbError(kCardDocRowMissing);
        sanad = stored;
    } else if (draw) {
        throw DbError(kCardDocRowMissing);
    }
    if (draw) {
        QVariant number;
        const Decimal left = cardRemainder(c, c.arg(1), &number);
        if (amount > left)
            throw DbError(kCardOverDrawn.arg(dbvalue::toText(number), left.normalized().toString()));
    }
    const Decimal placeholder = c.decimal(0).value_or(Decimal());
    const QVariant key = placeholder < Decimal(1) && placeholder > Decimal(-1)
                             ? SerialKeys(c, QStringLiteral("aKarteShenasaee1"), QStringLiteral("KarteShenasaeeSN1"), placeholder)
                                   .next()
                             : decimalValue(placeholder);
    const auto dateOrNone = [&c](int i) { return c.text(i).trimmed().isEmpty() ? QVariant() : QVariant(c.text(i).trimmed()); };
    c.exec(QStringLiteral("INSERT INTO Vemak..aKarteShenasaee1 (KarteShenasaeeSN1, KarteShenasaeeID, SanadID, RadifeSanadID, "
                          "KalaID, ShomarehKart, MeghdareVaredeh, MeghdareSadereh, ShExpireDate, MExpireDate, BatchNum, IUserId, "
                          "IDate, UUserId, UDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE(), ?, NULL)"),
           {key, draw ? c.arg(1) : QVariant(), sanad, row, c.arg(4), c.arg(5), draw ? QVariant() : decimalValue(amount),
            draw ? decimalValue(amount) : QVariant(), dateOrNone(8), dateOrNone(9), c.arg(10), c.arg(11), c.arg(13)});
    c.setOut(0, key);
    return 0;
}

}  // namespace

void registerCardProcedures()
{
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
