// The link records between the production warehouse and the distribution company
// (VemakOR): the transport data of several distribution requests stored in one call, the
// numbers and totals of a list of requests, and the sending of a permit's records to the
// distribution company's system (the outbox VemakOR_Sent).
//
// A list of requests is the keys joined by "," (blanks around a key allowed): each key a
// decimal number, bound to its statement, never written into one. An empty list stands for
// no request; a malformed list, or a key that names no permit, is refused with a Persian
// message. A key listed twice counts once, at its first place.
//
// A request counts as having transport data once one of its link records carries a request
// type (RequestTypeID not NULL); the list of requests without transport data reads that rule.
//
// Every call is one transaction: a refusal leaves nothing half written.
//
// The requests against their vouchers (SP_Sanad_Darkhast_Conflicts) compare, per
// distribution request and goods item, the approved quantity with what the final issue
// vouchers to the distribution company (116, Vaziyat 4 or more) drawn on that request took
// out; a temporary voucher counts for nothing. Goods on either side are listed, so a voucher
// line of goods the request never named is a difference too. The warehouse and type lists
// are split with dbo.ator (the empty text matches nothing); the dates, six or eight digits,
// are compared with the stored yymmdd dates by day; the goods range is by key, an unset end
// open. Every value is bound.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QRegularExpression>

namespace vemak::server {

namespace {

const QString kMalformedList = QStringLiteral("فهرست درخواستها معتبر نيست");
const QString kUnknownRequest = QStringLiteral("درخواست با كد %1 وجود ندارد");

// The keys of a request list, in list order, each once; checked against tMojavez.
QVariantList requestKeys(ProcContext &c, int index)
{
    const QString list = c.text(index).trimmed();
    QVariantList keys;
    if (list.isEmpty())
        return keys;
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,15}(\\.[0-9]{1,3})?$"));
    QStringList seen;
    for (const QString &part : list.split(u',')) {
        const QString text = part.trimmed();
        if (!number.match(text).hasMatch())
            throw DbError(kMalformedList);
        const std::optional<Decimal> key = Decimal::parse(text);
        if (!key)
            throw DbError(kMalformedList);
        const QString canonical = key->toString();
        if (seen.contains(canonical))
            continue;
        seen << canonical;
        if (c.query(QStringLiteral("SELECT 1 FROM Vemak..tMojavez WHERE MojavezSN = ?"), {decimalValue(*key)}).rowCount() == 0)
            throw DbError(kUnknownRequest.arg(canonical));
        keys << decimalValue(*key);
    }
    return keys;
}

// The sum, over the rows of the listed requests, of the product of two columns of the row
// and its goods item (`factors`, two expressions); a NULL factor makes the row add 0. The
// product is taken exactly here, not in SQL.
Decimal sumOverRows(ProcContext &c, const QVariantList &keys, const QString &factors)
{
    WideFigure total;
    for (const QVariant &key : keys) {
        const ResultSet rs = c.query(QStringLiteral("SELECT %1 FROM Vemak..tMojavezHa h LEFT JOIN Vemak..aKala k ON k.KalaSN = "
                                                    "h.KalaID WHERE h.MojavezID = ?")
                                         .arg(factors),
                                     {key});
        for (int r = 0; r < rs.rowCount(); ++r)
            total += WideFigure(dbvalue::toDecimal(rs.value(r, 0)).value_or(Decimal())) *
                     dbvalue::toDecimal(rs.value(r, 1)).value_or(Decimal());
    }
    return total.toDecimal();
}

// sp_DarkhastNO_MultiNo (list, numbers out): the requests' numbers joined by "، " in list order.
int darkhastNoMultiNo(ProcContext &c)
{
    QStringList numbers;
    for (const QVariant &key : requestKeys(c, 0))
        numbers << dbvalue::toText(c.scalar(QStringLiteral("SELECT MojavezNO FROM Vemak..tMojavez WHERE MojavezSN = ?"), {key}));
    c.setOut(1, numbers.join(QStringLiteral("، ")));
    return 0;
}

// SP_Weight_Total_Sanad_Multi (list, weight out): approved quantity times the goods' weight,
// summed over the rows of the listed requests; a row whose goods have no weight adds 0.
int weightTotalSanadMulti(ProcContext &c)
{
    c.setOut(1, sumOverRows(c, requestKeys(c, 0), QStringLiteral("h.TedadTasvib, k.Vazn")).toDouble());
    return 0;
}

// SP_Price_Total_Sanad_Multi (list, amount out): the rows' amounts RialKol summed.
int priceTotalSanadMulti(ProcContext &c)
{
    c.setOut(1, sumOverRows(c, requestKeys(c, 0), QStringLiteral("h.RialKol, 1")).toDouble());
    return 0;
}

// An amount typed with thousands separators ("1,250,000"), empty for none; anything else
// is refused.
QVariant amountArgument(const QString &typed)
{
    QString text = typed.trimmed();
    text.remove(u',');
    text.remove(u'٬');
    if (text.isEmpty())
        return QVariant();
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,15}(\\.[0-9]{1,3})?$"));
    const std::optional<Decimal> amount = number.match(text).hasMatch() ? Decimal::parse(text) : std::nullopt;
    if (!amount)
        throw DbError(QStringLiteral("مبلغ درخواست معتبر نيست"));
    return decimalValue(*amount);
}

QVariant decimalOfDouble(const QVariant &value)
{
    if (dbvalue::isNull(value))
        return QVariant();
    return decimalValue(Decimal::fromDouble(value.toDouble()));
}

void requireRow(ProcContext &c, const QString &sql, const QVariant &key, const QString &refusal)
{
    if (dbvalue::isNull(key) || c.query(sql, {key}).rowCount() == 0)
        throw DbError(refusal);
}

// SP_InsertTransportationInfo_Multi (list, request type, date, time, vehicle group, origin,
// destination, weight, volume, remarks, user, amount): for every listed request its
// temporary link records get the distribution side's data; a request without any link
// record gets one (today, the user, temporary, its permit, and its issue voucher when it
// has exactly one). Every record written by the call carries the same new link code. A
// request whose records were all sent already is refused.
int insertTransportationInfoMulti(ProcContext &c)
{
    const QVariantList keys = requestKeys(c, 0);
    if (keys.isEmpty())
        return 0;
    const qint64 type = c.integer(1, 0);
    if (type < 1 || type > 3)
        throw DbError(QStringLiteral("نوع درخواست معتبر نيست"));
    const std::optional<shamsi::Date> day = dateOfArgument(c.arg(2));
    const QVariant requestDate = day ? QVariant(shamsi::storedText(*day)) : QVariant();
    const QVariant time = c.isNull(3) ? QVariant() : QVariant(c.text(3).trimmed().left(8));
    requireRow(c, QStringLiteral("SELECT 1 FROM Vemak..aVehicleGroup WHERE VehicleGroupSN = ?"), c.arg(4),
               QStringLiteral("نوع کاميون بدرستي انتخاب نشده است"));
    requireRow(c, QStringLiteral("SELECT 1 FROM Vemak..aCity WHERE CitySN = ?"), c.arg(5),
               QStringLiteral("شهر مبدا بدرستي انتخاب نشده است"));
    requireRow(c, QStringLiteral("SELECT 1 FROM Vemak..aCity WHERE CitySN = ?"), c.arg(6),
               QStringLiteral("شهر مقصد بدرستي انتخاب نشده است"));
    const QVariant weight = decimalOfDouble(c.arg(7));
    const QVariant volume = decimalOfDouble(c.arg(8));
    const QVariant remarks = c.isNull(9) ? QVariant() : QVariant(c.text(9));
    const QVariant user = c.arg(10);
    const QVariant amount = amountArgument(c.text(11));

    const qint64 linkCode = c.scalar(QStringLiteral("SELECT ISNULL(MAX(linkcode), 0) + 1 FROM Vemak..VemakOR")).toLongLong();
    const QVariant today = c.scalar(QStringLiteral("SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT')"));
    const QVariantList transport{type, requestDate, time, c.arg(4), c.arg(5), c.arg(6), weight, volume, amount, remarks, linkCode};
    for (const QVariant &key : keys) {
        const ResultSet records =
            c.query(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN Status = 0 THEN 1 ELSE 0 END) FROM Vemak..VemakOR WHERE "
                                   "mojavezid = ?"),
                    {key});
        const qint64 all = records.value(0, 0).toLongLong();
        if (all > 0) {
            if (records.value(0, 1).toLongLong() == 0)
                throw DbError(QStringLiteral("اطلاعات درخواست %1 به سيستم OR ارسال شده است و تغيير نمي كند")
                                  .arg(dbvalue::toText(c.scalar(
                                      QStringLiteral("SELECT MojavezNO FROM Vemak..tMojavez WHERE MojavezSN = ?"), {key}))));
            QVariantList params = transport;
            params << key;
            c.exec(QStringLiteral("UPDATE Vemak..VemakOR SET RequestTypeID = ?, RequestDate = ?, RequestTime = ?, "
                                  "VehicleGroupID = ?, SourceCityID = ?, DestinationCityID = ?, Weight1 = ?, Volume1 = ?, "
                                  "Price = ?, Description1 = ?, linkcode = ? WHERE mojavezid = ? AND Status = 0"),
                   params);
            continue;
        }
        const ResultSet vouchers =
            c.query(QStringLiteral("SELECT sanadsn FROM Vemak..Vw_sanad_Havaleh WHERE mojavezid = ?"), {key});
        const QVariant voucher = vouchers.rowCount() == 1 ? vouchers.value(0, 0) : QVariant();
        SerialKeys serial(c, QStringLiteral("VemakOR"), QStringLiteral("AO_SN"), dbvalue::toDecimal(key).value_or(Decimal()));
        QVariantList params{serial.next(), today, voucher, key, user};
        params << transport;
        c.exec(QStringLiteral("INSERT INTO Vemak..VemakOR (AO_SN, AO_Date, Sanadid, mojavezid, UserID, Status, RequestTypeID, "
                              "RequestDate, RequestTime, VehicleGroupID, SourceCityID, DestinationCityID, Weight1, Volume1, "
                              "Price, Description1, linkcode) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               params);
    }
    return 0;
}

// SP_SendToOR (permit): the permit's temporary link records become final and are copied to
// the distribution company's outbox together. Refused when none is temporary, or when one
// lacks its waybill number, waybill amount or document.
int sendToOR(ProcContext &c)
{
    const QVariant permit = c.arg(0);
    const ResultSet rows = c.query(QStringLiteral("SELECT AO_BarnamehNO, AO_Barnameh_Price, Sanadid FROM Vemak..VemakOR WHERE "
                                                  "mojavezid = ? AND Status = 0"),
                                   {permit});
    if (rows.rowCount() == 0)
        throw DbError(QStringLiteral("براي اين مجوز اطلاعات موقتي براي ارسال به سيستم OR وجود ندارد"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (dbvalue::toText(rows.value(r, 0)).trimmed().isEmpty() || dbvalue::isNull(rows.value(r, 1)) ||
            dbvalue::isNull(rows.value(r, 2)))
            throw DbError(QStringLiteral("شماره بارنامه، مبلغ بارنامه و شماره سند همه رديفهاي اين مجوز بايد وارد شده باشد"));
    }
    const QString columns = QStringLiteral("AO_SN, mojavezid, Sanadid, AO_Date, AO_BarnamehNO, AO_Barnameh_Price, AO_Description, "
                                           "RequestTypeID, RequestDate, RequestTime, VehicleGroupID, SourceCityID, "
                                           "DestinationCityID, Weight1, Volume1, Price, Description1, UserID, linkcode");
    c.exec(QStringLiteral("INSERT INTO Vemak..VemakOR_Sent (%1, SentTime) SELECT %1, GETDATE() FROM Vemak..VemakOR WHERE "
                          "mojavezid = ? AND Status = 0")
               .arg(columns),
           {permit});
    c.exec(QStringLiteral("UPDATE Vemak..VemakOR SET Status = 1 WHERE mojavezid = ? AND Status = 0"), {permit});
    return 0;
}

QString conflictKeyText(const QVariant &v)
{
    return dbvalue::isNull(v) ? QString() : dbvalue::toText(v);
}

int sanadDarkhastConflicts(ProcContext &c)
{
    QStringList where{QStringLiteral("m.OR_Mojavez = 1")};
    QVariantList params;
    const auto keyList = [&](const QString &column, int index) {
        where << column + QStringLiteral(" IN (SELECT CONVERT(DECIMAL(18,3), col1) FROM dbo.ator(?))");
        params << c.text(index);
    };
    keyList(QStringLiteral("m.FVemakID"), 2);
    keyList(QStringLiteral("m.NoeVemakID"), 3);
    // A date of the 1400s sent as a bare number has lost its leading zero (20315 for 020315).
    const auto day = [&](int index) -> QVariant {
        static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
        const QString text = c.text(index).trimmed();
        return fiveDigits.match(text).hasMatch() ? QVariant(u'0' + text) : c.arg(index);
    };
    const shamsi::StoredCondition days = storedDateRange(QStringLiteral("m.Date"), day(0), day(1));
    where << days.sql;
    params << days.params;
    QString goods;
    QVariantList goodsParams;
    if (!c.isNull(4)) {
        goods += QStringLiteral(" AND %1 >= ?");
        goodsParams << c.arg(4);
    }
    if (!c.isNull(5)) {
        goods += QStringLiteral(" AND %1 <= ?");
        goodsParams << c.arg(5);
    }

    // The requests, in report order.
    const ResultSet requests = c.query(
        QStringLiteral("SELECT m.MojavezSN, v.Dsc AS Vemak, nv.Dsc AS NoeVemak, m.MojavezNo, dbo.FDate(m.Date) AS MojavezDate "
                       "FROM Vemak..tMojavez m LEFT JOIN Vemak..aVemak v ON v.VemakSN = m.FVemakID "
                       "LEFT JOIN Vemak..aNoeVemak nv ON nv.NoeVemakSN = m.NoeVemakID WHERE %1 "
                       "ORDER BY v.VemakCode, m.FVemakID, m.NoeVemakID, m.MojavezNo, m.MojavezSN")
            .arg(where.join(QStringLiteral(" AND "))),
        params);

    ResultSet out;
    out.columns = {resultColumn(QStringLiteral("Vemak"), DbType::Text),
                   resultColumn(QStringLiteral("NoeVemak"), DbType::Text),
                   resultColumn(QStringLiteral("MojavezNo"), DbType::Int64),
                   resultColumn(QStringLiteral("MojavezDate"), DbType::Text),
                   resultColumn(QStringLiteral("Shomareh"), DbType::Text),
                   resultColumn(QStringLiteral("SanadDate"), DbType::Text),
                   resultColumn(QStringLiteral("KalaDsc"), DbType::Text),
                   resultColumn(QStringLiteral("TotalDarkhast"), DbType::Decimal),
                   resultColumn(QStringLiteral("Totalhavaheh"), DbType::Decimal)};
    for (int i = 0; i < requests.rowCount(); ++i) {
        const QVariant request = requests.value(i, 0);
        // Goods of the request's rows and of its final vouchers' lines, by goods code.
        QVariantList lineParams{request};
        lineParams << goodsParams << request << goodsParams;
        const ResultSet lines = c.query(
            QStringLiteral("SELECT k.KalaSN, k.Dsc, "
                           "(SELECT SUM(ISNULL(h.TedadTasvib, 0)) FROM Vemak..tMojavezHa h "
                           " WHERE h.MojavezID = x.MojavezID AND h.KalaID = k.KalaSN) AS Approved, "
                           "(SELECT SUM(ISNULL(r.MeghdareSadereh, 0)) FROM Vemak..aSanad s "
                           " INNER JOIN Vemak..aRadifeSanad r ON r.SanadID = s.SanadSN "
                           " WHERE s.MojavezID = x.MojavezID AND s.TarakoneshID = 116 AND s.Vaziyat >= 4 "
                           " AND r.KalaID = k.KalaSN) AS Issued "
                           "FROM (SELECT DISTINCT h.MojavezID, h.KalaID FROM Vemak..tMojavezHa h WHERE h.MojavezID = ?%1 "
                           "      UNION SELECT s.MojavezID, r.KalaID FROM Vemak..aSanad s "
                           "      INNER JOIN Vemak..aRadifeSanad r ON r.SanadID = s.SanadSN "
                           "      WHERE s.MojavezID = ? AND s.TarakoneshID = 116 AND s.Vaziyat >= 4%2) x "
                           "INNER JOIN Vemak..aKala k ON k.KalaSN = x.KalaID ORDER BY k.KalaCode, k.KalaSN")
                .arg(QString(goods).replace(QStringLiteral("%1"), QStringLiteral("h.KalaID")),
                     QString(goods).replace(QStringLiteral("%1"), QStringLiteral("r.KalaID"))),
            lineParams);
        for (int j = 0; j < lines.rowCount(); ++j) {
            const Decimal approved = dbvalue::toDecimal(lines.value(j, 2)).value_or(Decimal());
            const Decimal issued = dbvalue::toDecimal(lines.value(j, 3)).value_or(Decimal());
            if (approved == issued)
                continue;
            // The vouchers that carry the goods: their numbers in number order, the latest day.
            const ResultSet vouchers = c.query(
                QStringLiteral("SELECT DISTINCT s.SanadSN, CONVERT(varchar(20), s.Shomareh) AS Shomareh, "
                               "dbo.FDate(s.Date) AS Shown, s.Shomareh AS Number FROM Vemak..aSanad s "
                               "INNER JOIN Vemak..aRadifeSanad r ON r.SanadID = s.SanadSN "
                               "WHERE s.MojavezID = ? AND s.TarakoneshID = 116 AND s.Vaziyat >= 4 AND r.KalaID = ? "
                               "ORDER BY s.Shomareh, s.SanadSN"),
                {request, lines.value(j, 0)});
            QStringList numbers;
            QString latest;
            for (int k = 0; k < vouchers.rowCount(); ++k) {
                numbers << conflictKeyText(vouchers.value(k, 1));
                const QString shown = conflictKeyText(vouchers.value(k, 2));
                if (shown > latest)
                    latest = shown;
            }
            out.rows.append({requests.value(i, 1), requests.value(i, 2), requests.value(i, 3), requests.value(i, 4),
                             numbers.isEmpty() ? QVariant() : QVariant(numbers.join(QStringLiteral(" , "))),
                             latest.isEmpty() ? QVariant() : QVariant(latest), lines.value(j, 1),
                             dbvalue::fromDecimal(approved), dbvalue::fromDecimal(issued)});
        }
    }
    c.addResult(std::move(out));
    return 0;
}

}  // namespace

void registerDistributionLinkProcedures()
{
    const QString vemak = kWarehouse;
    const ProcParam list = in("@MojavezList", "varchar(max)");
    registerProcedure({QStringLiteral("sp_DarkhastNO_MultiNo"), vemak, {list, out("@DarkhastNo", DbType::Text)},
                       darkhastNoMultiNo, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("SP_Weight_Total_Sanad_Multi"), vemak, {list, out("@Weight", DbType::Double)},
                       weightTotalSanadMulti, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("SP_Price_Total_Sanad_Multi"), vemak, {list, out("@Price", DbType::Double)},
                       priceTotalSanadMulti, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("SP_InsertTransportationInfo_Multi"), vemak,
                       {list, inOut("@RequestTypeID", DbType::Int16), ProcParam{QStringLiteral("@RequestDate")},
                        ProcParam{QStringLiteral("@RequestTime")}, in("@VehicleGroupID", kKeyType),
                        in("@SourceCityID", kKeyType), in("@DestinationCityID", kKeyType), in("@Weight", DbType::Double),
                        in("@Volume", DbType::Double), ProcParam{QStringLiteral("@Description")},
                        inOut("@UserID", DbType::Int32), ProcParam{QStringLiteral("@Price")}},
                       insertTransportationInfoMulti});
    registerProcedure({QStringLiteral("SP_SendToOR"), vemak, {in("@MojavezID", kKeyType)}, sendToOR});
    registerProcedure({QStringLiteral("SP_Sanad_Darkhast_Conflicts"), vemak,
                       {in("@FromDate", "varchar(10)"), in("@ToDate", "varchar(10)"), in("@VemakIDs", "varchar(8000)"),
                        in("@NoeVemakIDs", "varchar(8000)"), in("@FromKala", kKeyType), in("@ToKala", kKeyType)},
                       sanadDarkhastConflicts, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
