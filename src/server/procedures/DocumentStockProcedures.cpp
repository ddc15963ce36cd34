// The documents' figures and state changes: the stock figures of a goods item, the
// quantities still open on a reference row, an arrival-notice row and a request row, the
// state change of a document (final, temporary, handed to finance), and the rows after
// which a goods item's running stock is below zero (the negative kardex).
//
// Stock figures (DocumentHelpers.h) read the rows alone. Each row carries its header's warehouse, warehouse
// type, effective date, side and final flag (kept equal to the header by the server), so
// the figures of one goods item in one warehouse for one year are one range of the
// covering index IX_aRadifeSanad_Mojoodi: no header is read, however many documents the
// warehouse holds. A year's figures never reach into the year before: the opening-stock
// document of a year carries what the years before left.
//
// Open quantities and the row checks of the document screens. A reference row and a
// notice row count what every document's rows naming them took, temporary ones too, so that
// two documents never both take the whole (DocumentHelpers.h). They are asked about without
// the key of the asking row: a screen editing a stored row adds back what that row held. A
// request row is asked about with the asking row's key, which is left out, and every other
// row counts, final or not, as the request's open list does. Making a document final checks
// its rows' reference, notice and permit rows again, in the state change's own write.
//
// Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/os/Clock.h"
#include "server/engine/Procedures.h"
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ProcedureHelpers.h"

#include <algorithm>

namespace vemak::server {

namespace {

// ------------------------------------------------------------------ stock figures

Decimal decimalOr0(const QVariant &value)
{
    return dbvalue::toDecimal(value).value_or(Decimal());
}

// sp_GetVaredehSadereh (warehouse, warehouse type or empty, effective date, goods, row left
// out or empty or -1; four outputs): a goods item's receipts and issues, each of
// documents not yet final and of final ones, over the rows whose document has the
// warehouse (and type) and an effective date in the given date's Shamsi year, not after
// it. An empty date is today.
int getVaredehSadereh(ProcContext &c)
{
    std::optional<shamsi::Date> day = dateOfArgument(c.arg(2));
    if (!day)
        day = shamsi::fromGregorian(os::clock().now().date());
    std::optional<Decimal> leftOut = c.decimal(4);
    if (leftOut && *leftOut == Decimal(-1))
        leftOut.reset();
    const GoodsMovements f = goodsMovements(c, c.arg(0), c.arg(1), *day, c.arg(3), leftOut);
    c.setOut(5, decimalValue(f.receivedTemporary));
    c.setOut(6, decimalValue(f.receivedFinal));
    c.setOut(7, decimalValue(f.issuedTemporary));
    c.setOut(8, decimalValue(f.issuedFinal));
    return 0;
}

// ------------------------------------------------------------------ open quantities

// sp_GetMeghdareMarja (reference row, "IN" or "OUT", open quantity out): the reference
// row's quantity (on its own document's side) less what every row naming it took on the
// asking side, temporary documents too; 0 for a row that is not there.
int getMeghdareMarja(ProcContext &c)
{
    const QString side = c.text(1).trimmed().toUpper();
    if (side != u"IN" && side != u"OUT")
        throw DbError(QStringLiteral("جهت «%1» نادرست است؛ IN يا OUT بدهيد").arg(c.text(1).trimmed()));
    c.setOut(2, decimalValue(referenceRowOpen(c, c.arg(0), side == u"IN")));
    return 0;
}

// sp_GetMeghdareBarnameh (notice row, open quantity out): the notice row's quantity less
// what every receipt row naming it took, temporary documents too (a row being corrected no
// longer holds what it took); 0 for a row that is not there.
int getMeghdareBarnameh(ProcContext &c)
{
    c.setOut(1, decimalValue(noticeRowOpen(c, c.arg(0))));
    return 0;
}

// sp_GetMeghdareDarkhast (row, request row, issued quantity, open quantity out): returns 1
// when the quantity and what the request row's other rows issued exceed the request row's
// count, else 0; the output is what the other rows left open. The row is left out by its
// key (a new row's bare site fraction names no stored row); a request row that is not
// there has nothing open.
int getMeghdareDarkhast(ProcContext &c)
{
    const ResultSet rs = c.query(
        QStringLiteral("SELECT ISNULL(h.Tedad, 0), ISNULL((SELECT SUM(r.MeghdareSadereh) FROM Vemak..aRadifeSanad r "
                       "WHERE r.DarkhastHaID = h.DarkhastHaSN AND (? IS NULL OR r.RadifeSanadSN <> ?)), 0) "
                       "FROM Vemak..tDarkhastHa h WHERE h.DarkhastHaSN = ?"),
        {c.arg(0), c.arg(0), c.arg(1)});
    const Decimal open = rs.rowCount() ? decimalOr0(rs.value(0, 0)) - decimalOr0(rs.value(0, 1)) : Decimal();
    c.setOut(3, decimalValue(open));
    return c.decimal(2).value_or(Decimal()) > open ? 1 : 0;
}

// ------------------------------------------------------------------ state changes

constexpr int kStateTemporary = 1;
constexpr int kStateFinal = 4;
constexpr int kStateToFinance = 5;

QString documentStateRefusal(ProcContext &c, const QVariant &sanad, int stored, bool withFinance, int requested,
                             bool issueSide)
{
    if (withFinance)
        return QStringLiteral("سند به مالي ارسال شده است؛ وضعيت آن تغيير نمي كند");
    switch (requested) {
    case kStateTemporary:
        return stored == kStateFinal ? QStringLiteral("سند نهايي شده است و موقت نمي شود") : QString();
    case kStateFinal: {
        if (stored == kStateFinal)
            return QStringLiteral("سند قبلا نهايي شده است");
        const ResultSet rows = c.query(
            QStringLiteral("SELECT r.RadifeSanadSN, ISNULL(k.Dsc, ''), ISNULL(k.KalaCode, ''), %1 "
                           "FROM Vemak..aRadifeSanad r LEFT OUTER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
                           "WHERE r.SanadID = ? ORDER BY r.RadifeSanadSN")
                .arg(issueSide ? QStringLiteral("ISNULL(r.MeghdareSadereh, 0)") : QStringLiteral("ISNULL(r.MeghdareVaredeh, 0)")),
            {sanad});
        if (rows.rowCount() == 0)
            return QStringLiteral("سند رديفي ندارد و نهايي نمي شود");
        for (int i = 0; i < rows.rowCount(); ++i) {
            if (decimalOr0(rows.value(i, 3)) > Decimal())
                continue;
            const QString goods = dbvalue::toText(rows.value(i, 1)).trimmed();
            return QStringLiteral("مقدار %1 كالاي «%2» بايد بيشتر از صفر باشد؛ سند نهايي نشد")
                .arg(issueSide ? QStringLiteral("صادره") : QStringLiteral("وارده"),
                     goods.isEmpty() ? dbvalue::toText(rows.value(i, 2)) : goods);
        }
        return overTakenRefusal(c, sanad, issueSide);
    }
    case kStateToFinance:
        return stored == kStateFinal ? QString() : QStringLiteral("سند نهايي نشده است و به مالي ارسال نمي شود");
    default:
        return QStringLiteral("وضعيت %1 براي سند تعريف نشده است").arg(requested);
    }
}

// _sp_ChangeSanadVaziat_6 (document, state in/out, message out, user in/out): 1 → 4 needs
// rows, each above 0 on the document's side, none taking more of its reference, notice or
// permit row than the rows of every document leave; 4 → 5 hands a final document to finance
// (VaziyateMali 1 and its finance part); a reserved state may become temporary. Making a
// final document temporary, and any change of a document with finance, is refused. A
// refusal is the message and changes nothing; the state comes back as stored.
int changeSanadVaziat(ProcContext &c)
{
    const QVariant sanad = c.arg(0);
    const int requested = int(c.integer(1, -1));
    c.setOut(2, QString());
    const ResultSet doc = c.query(QStringLiteral("SELECT Vaziyat, VaziyateMali, TarakoneshID, TarafeSanadID "
                                                 "FROM Vemak..aSanad WHERE SanadSN = ?"),
                                  {sanad});
    if (doc.rowCount() == 0) {
        c.setOut(2, QStringLiteral("سند مورد نظر پيدا نشد"));
        return 0;
    }
    const int stored = doc.value(0, 0).toInt();
    const bool withFinance = !dbvalue::isNull(doc.value(0, 1));
    const bool issueSide = doc.value(0, 2).toInt() >= 101;
    const QString refusal = documentStateRefusal(c, sanad, stored, withFinance, requested, issueSide);
    if (!refusal.isEmpty()) {
        c.setOut(1, stored);
        c.setOut(2, refusal);
        return 0;
    }
    const QVariant user = c.arg(3);
    if (requested == kStateToFinance) {
        c.exec(QStringLiteral("UPDATE Vemak..aSanad SET VaziyateMali = 1, UUserId = ? WHERE SanadSN = ?"), {user, sanad});
        // The finance part, in the document's site; one a document already has is kept.
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aSanadeMali WHERE SanadID = ?"), {sanad}).toInt() == 0) {
            SerialKeys keys(c, QStringLiteral("aSanadeMali"), QStringLiteral("SanadeMaliSN"),
                            dbvalue::toDecimal(sanad).value_or(Decimal()));
            c.exec(QStringLiteral("INSERT INTO Vemak..aSanadeMali (SanadeMaliSN, SanadID, TarafeSanadID, TarakoneshID, IUserId) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {keys.next(), sanad, doc.value(0, 3), doc.value(0, 2), user});
        }
        c.setOut(1, kStateFinal);
        return 0;
    }
    if (requested != stored)
        c.exec(QStringLiteral("UPDATE Vemak..aSanad SET Vaziyat = ?, UUserId = ? WHERE SanadSN = ?"), {requested, user, sanad});
    c.setOut(1, requested);
    return 0;
}

// ------------------------------------------------------------------ negative kardex

// A goods code's place among codes compared as numbers: digits alone, leading zeros dropped,
// so that "9" comes before "10" and a code of twenty digits still compares.
QString numericOrder(const QString &code)
{
    QString digits = code.trimmed();
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits.rightJustified(40, u'0');
}

// sp_AsnadManfi (from, to, warehouse, warehouse type, first goods code, last goods code): for
// each goods item whose code lies between the two as numbers, its rows in the warehouse and
// type walked in order of effective date, document number and row, the running stock
// following the stock figures' rule (final receipts, every issue; each Shamsi year starts
// afresh, its opening document carrying the years before); every row dated in the range
// after which the stock is below zero. One ordered read per goods item.
int asnadManfi(ProcContext &c)
{
    std::optional<shamsi::Date> to = dateOfArgument(c.arg(1));
    if (!to)
        to = shamsi::fromGregorian(os::clock().now().date());
    std::optional<shamsi::Date> from = dateOfArgument(c.arg(0));
    const shamsi::Date walkFrom{from ? from->year : to->year, 1, 1};
    const int listedFrom = from ? shamsi::dayNumber(*from) : shamsi::dayNumber(walkFrom);

    ResultSet report;
    const auto column = [&report](const char16_t *title, DbType type) {
        report.columns.append(ColumnInfo{QString::fromUtf16(title), type, QString()});
    };
    column(u"كد كالا", DbType::Text);
    column(u"نام كالا", DbType::Text);
    column(u"تاريخ", DbType::Text);
    column(u"شماره سند", DbType::Int64);
    column(u"نوع تراكنش", DbType::Text);
    column(u"مقدار وارده", DbType::Decimal);
    column(u"مقدار صادره", DbType::Decimal);
    column(u"موجودي", DbType::Decimal);
    if (c.isNull(2) || c.isNull(3) || c.text(4).trimmed().isEmpty() || c.text(5).trimmed().isEmpty()) {
        c.addResult(report);
        return 0;
    }

    const QString first = numericOrder(c.text(4));
    const QString last = numericOrder(c.text(5));
    const ResultSet goods = c.query(QStringLiteral("SELECT KalaSN, KalaCode, Dsc FROM Vemak..aKala"));
    QVector<int> chosen;
    for (int g = 0; g < goods.rowCount(); ++g) {
        const QString code = numericOrder(dbvalue::toText(goods.value(g, 1)));
        if (code >= first && code <= last)
            chosen.append(g);
    }
    std::sort(chosen.begin(), chosen.end(), [&goods](int a, int b) {
        return numericOrder(dbvalue::toText(goods.value(a, 1))) < numericOrder(dbvalue::toText(goods.value(b, 1)));
    });

    for (const int g : chosen) {
        const shamsi::StoredCondition rows = goodsRowsCondition(c.arg(2), c.arg(3), walkFrom, *to, goods.value(g, 0),
                                                                QStringLiteral("r."));
        const ResultSet moves = c.query(
            QStringLiteral("SELECT r.SanadMoaserDate, s.Shomareh, t.Dsc, r.SanadVaredeh, r.SanadNahaee, "
                           "ISNULL(r.MeghdareVaredeh, 0), ISNULL(r.MeghdareSadereh, 0) "
                           "FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                           "LEFT OUTER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID WHERE ")
                + rows.sql + QStringLiteral(" ORDER BY ") + shamsi::storedDateOrder(QStringLiteral("r.SanadMoaserDate"), false) +
                QStringLiteral(", s.Shomareh, r.RadifeSanadSN"),
            rows.params);
        Decimal stock;
        int year = 0;
        for (int m = 0; m < moves.rowCount(); ++m) {
            const std::optional<shamsi::Date> day = shamsi::parseText(moves.value(m, 0).toString());
            if (!day)
                continue;
            if (day->year != year) {
                year = day->year;
                stock = Decimal();
            }
            const bool receipt = moves.value(m, 3).toInt() == 1;
            const bool final = moves.value(m, 4).toInt() == 1;
            if (receipt && !final)
                continue;  // a temporary receipt moves nothing yet
            const Decimal in = decimalOr0(moves.value(m, 5));
            const Decimal out = decimalOr0(moves.value(m, 6));
            stock += availableChange(receipt, final, in, out);
            if (stock >= Decimal() || shamsi::dayNumber(*day) < listedFrom)
                continue;
            report.rows.append({goods.value(g, 1), goods.value(g, 2),
                                QStringLiteral("%1/%2/%3")
                                    .arg(day->year)
                                    .arg(day->month, 2, 10, QLatin1Char('0'))
                                    .arg(day->day, 2, 10, QLatin1Char('0')),
                                moves.value(m, 1), moves.value(m, 2), receipt ? decimalValue(in) : QVariant(),
                                receipt ? QVariant() : decimalValue(out), decimalValue(stock)});
        }
    }
    c.addResult(report);
    return 0;
}

// _sp_ListMojoodi_Vemak (date, goods): the goods item's available stock on the date (empty:
// today) in each warehouse and type it is assigned to, by the rule of "sp_GetVaredehSadereh"
// (the year's final receipts less every issue up to the date), in the order of warehouse
// and type code.
int listMojoodiVemak(ProcContext &c)
{
    std::optional<shamsi::Date> day = dateOfArgument(c.arg(0));
    if (!day)
        day = shamsi::fromGregorian(os::clock().now().date());
    const ResultSet places = c.query(
        QStringLiteral("SELECT kv.VemakID, v.Dsc, kv.NoeVemakID, n.Dsc FROM Vemak..aKalaVemak kv "
                       "INNER JOIN Vemak..aVemak v ON v.VemakSN = kv.VemakID "
                       "INNER JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = kv.NoeVemakID "
                       "WHERE kv.KalaID = ? ORDER BY v.VemakCode, n.NoeVemakCode, kv.KalaVemakSN"),
        {c.arg(1)});
    ResultSet stock;
    stock.columns = {resultColumn(QStringLiteral("وماک"), DbType::Text), resultColumn(QStringLiteral("نوع وماک"), DbType::Text),
                     resultColumn(QStringLiteral("موجودي"), DbType::Decimal)};
    for (const QVector<QVariant> &place : places.rows)
        stock.rows.append({place.value(1), place.value(3),
                           decimalValue(goodsMovements(c, place.value(0), place.value(2), *day, c.arg(1)).available())});
    c.addResult(stock);
    return 0;
}

}  // namespace

void registerDocumentStockProcedures()
{
    const QString vemak = kWarehouse;
    const ProcAccess reads = ProcAccess::ReadsOnly;
    registerProcedure({QStringLiteral("sp_GetVaredehSadereh"), vemak,
                       {in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType), ProcParam{QStringLiteral("@MoaserDate")},
                        in("@KalaID", kKeyType), in("@RadifeSanadSN", kKeyType), out("@VaredehMovaghat", DbType::Decimal),
                        out("@VaredehNahaee", DbType::Decimal), out("@SaderehMovaghat", DbType::Decimal),
                        out("@SaderehNahaee", DbType::Decimal)},
                       getVaredehSadereh, reads});
    registerProcedure({QStringLiteral("_sp_ListMojoodi_Vemak"), vemak,
                       {in("@Date", "varchar(10)"), in("@KalaID", kKeyType)}, listMojoodiVemak, reads});
    registerProcedure({QStringLiteral("sp_GetMeghdareMarja"), vemak,
                       {in("@MarjaRadifeSanadID", kKeyType), in("@Side", DbType::Text), out("@Meghdar", DbType::Decimal)},
                       getMeghdareMarja, reads});
    registerProcedure({QStringLiteral("sp_GetMeghdareBarnameh"), vemak,
                       {in("@RadifeBarnamehID", kKeyType), out("@Meghdar", DbType::Decimal)}, getMeghdareBarnameh, reads});
    registerProcedure({QStringLiteral("sp_GetMeghdareDarkhast"), vemak,
                       {in("@RadifeSanadSN", kKeyType), in("@DarkhastHaID", kKeyType), in("@MeghdareSadereh", kKeyType),
                        out("@Meghdar", DbType::Decimal)},
                       getMeghdareDarkhast, reads});
    registerProcedure({QStringLiteral("_sp_ChangeSanadVaziat_6"), vemak,
                       {in("@SanadSN", kKeyType), inOut("@Vaziyat", DbType::Int16), out("@Message", DbType::Text),
                        inOut("@UserID", DbType::Int32)},
                       changeSanadVaziat});
    registerProcedure({QStringLiteral("sp_AsnadManfi"), vemak,
                       {in("@FromDate", "varchar(10)"), in("@ToDate", "varchar(10)"), in("@VemakID", kKeyType),
                        in("@NoeVemakID", kKeyType), in("@FromKalaCode", "varchar(20)"), in("@ToKalaCode", "varchar(20)")},
                       asnadManfi, reads});
}

}  // namespace vemak::server
