// The valuation procedures: price base data, procurement invoices and the money values of
// documents. Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/StocktakingHelpers.h"
#include "server/procedures/ValuationHelpers.h"

#include <algorithm>
#include <map>

namespace vemak::server {

namespace {

// Goods codes a missing-rate message names at most.
constexpr int kMissingRatesNamed = 10;

// sp_InserRialeAvaleDoreh1 (document, message out): the money values of an opening document,
// each row its quantity times the goods' closing rate in the document's warehouse type at the
// last day of the year before the document's, in whole rials. They replace the document's
// money rows, so running again gives the same values. All rows or none: a goods item without
// a rate writes nothing and the message names its code; a document handed to accounting is
// refused the same way.
int insertRialeAvaleDoreh(ProcContext &c)
{
    c.setOut(1, QString());
    const QVariant sanad = c.arg(0);
    const ResultSet head = c.query(QStringLiteral("SELECT NoeVemakID, Date, ISNULL(VaziyateMali, 0) FROM Vemak..aSanad "
                                                  "WHERE SanadSN = ? AND TarakoneshID = 80"),
                                   {sanad});
    if (head.rowCount() == 0) {
        c.setOut(1, QStringLiteral("سند اول دوره مورد نظر پيدا نشد"));
        return 0;
    }
    if (head.value(0, 2).toInt() != 0) {
        c.setOut(1, QStringLiteral("سند به حسابداري ارسال شده است؛ ريال آن ثبت نمي شود"));
        return 0;
    }
    const std::optional<shamsi::Date> date = dateOfArgument(head.value(0, 1));
    if (!date) {
        c.setOut(1, QStringLiteral("تاريخ سند خالي است"));
        return 0;
    }
    const int oldYear = date->year - 1;
    const QHash<QString, Decimal> rates =
        closingRates(c, head.value(0, 0), shamsi::Date{oldYear, 12, shamsi::monthLength(oldYear, 12)});

    const ResultSet rows = c.query(QStringLiteral("SELECT r.RadifeSanadSN, r.KalaID, ISNULL(r.MeghdareVaredeh, 0), k.KalaCode "
                                                  "FROM Vemak..aRadifeSanad r LEFT OUTER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
                                                  "WHERE r.SanadID = ? ORDER BY r.Tartib, r.RadifeSanadSN"),
                                   {sanad});
    QStringList missing;
    QList<std::pair<QVariant, Decimal>> values;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const auto rate = rates.constFind(dbvalue::toText(rows.value(i, 1)));
        if (rate == rates.cend()) {
            const QString code = dbvalue::toText(rows.value(i, 3)).trimmed();
            if (!missing.contains(code))
                missing << code;
            continue;
        }
        const Decimal quantity = dbvalue::toDecimal(rows.value(i, 2)).value_or(Decimal());
        values.append({rows.value(i, 0), wholeRials(WideFigure(quantity) * *rate)});
    }
    if (!missing.isEmpty()) {
        c.setOut(1, QStringLiteral("نرخ كالاهاي زير پيدا نشد؛ ريالي ثبت نشد: %1").arg(missing.mid(0, kMissingRatesNamed).join(QStringLiteral("، "))));
        return 0;
    }
    c.exec(QStringLiteral("DELETE FROM Vemak..aRialeSanad WHERE SanadID = ?"), {sanad});
    const Decimal key = dbvalue::toDecimal(sanad).value_or(Decimal());
    SerialKeys keys(c, QStringLiteral("aRialeSanad"), QStringLiteral("RialeSanadSN"), key - key.floor());
    // A few hundred rows to a statement, as the documents' rows are written.
    constexpr int kMoneyRowsPerStatement = 200;
    for (qsizetype first = 0; first < values.size(); first += kMoneyRowsPerStatement) {
        const qsizetype last = std::min(values.size(), first + kMoneyRowsPerStatement);
        QString insert = QStringLiteral("INSERT INTO Vemak..aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, IUserId) "
                                        "VALUES ");
        QVariantList params;
        for (qsizetype i = first; i < last; ++i) {
            insert += i == first ? QStringLiteral("(?, ?, ?, ?, NULL)") : QStringLiteral(", (?, ?, ?, ?, NULL)");
            params << keys.next() << sanad << values[i].first << decimalValue(values[i].second);
        }
        c.exec(insert, params);
    }
    return 0;
}

// spr_VemakGardaniShomareshRiali (year, warehouse), the catalogue report "VemakGardaniRiali":
// the count report's lines (the warehouse's periods dated in the Shamsi year, by period, in
// date and tag order) with the book stock and the counted quantity valued at the goods'
// closing rate in the period's warehouse type at the period's date, in whole rials; a goods
// item without a rate has empty values.
int sprVemakGardaniRiali(ProcContext &c)
{
    const int year = int(c.integer(0, 0));
    ResultSet out;
    for (const char *name : {"Doreh", "ShomarehBarg", "KalaCode", "KalaDsc", "Vahed", "Mojoodi", "Shomaresh", "Nerkh",
                             "RialeMojoodi", "RialeShomaresh", "EkhtelafRiali"})
        out.columns.append(ColumnInfo{QString::fromLatin1(name)});
    if (!shamsi::isValidDate(year, 1, 1)) {
        c.addResult(out);
        return 0;
    }
    const shamsi::StoredCondition query = countLinesOfYear(
        QStringLiteral("ISNULL(g.VemakGardaniCode, '') + ' - ' + ISNULL(g.Dsc, ''), s.ShomarehBarg, k.KalaCode, k.Dsc, "
                       "v.Dsc, ISNULL(s.Mojoodi, 0), ISNULL(%1, 0), g.NoeVemakID, g.Date, s.KalaID")
            .arg(countedQuantity(QStringLiteral("s"))),
        year, c.arg(1));
    const ResultSet lines = c.query(query.sql, query.params);
    // One period's rates serve all its lines.
    QHash<QString, QHash<QString, Decimal>> ratesOf;
    for (int i = 0; i < lines.rowCount(); ++i) {
        const QString periodKey = dbvalue::toText(lines.value(i, 7)) + QLatin1Char('|') + dbvalue::toText(lines.value(i, 8));
        auto rates = ratesOf.find(periodKey);
        if (rates == ratesOf.end()) {
            const std::optional<shamsi::Date> day = dateOfArgument(lines.value(i, 8));
            rates = ratesOf.insert(periodKey, day ? closingRates(c, lines.value(i, 7), *day) : QHash<QString, Decimal>());
        }
        const Decimal book = dbvalue::toDecimal(lines.value(i, 5)).value_or(Decimal());
        const Decimal counted = dbvalue::toDecimal(lines.value(i, 6)).value_or(Decimal());
        QVector<QVariant> row;
        for (int col = 0; col < 7; ++col)
            row << lines.value(i, col);
        const auto rate = rates->constFind(dbvalue::toText(lines.value(i, 9)));
        if (rate == rates->cend()) {
            row << QVariant() << QVariant() << QVariant() << QVariant();
        } else {
            const Decimal bookValue = wholeRials(WideFigure(book) * *rate), countedValue = wholeRials(WideFigure(counted) * *rate);
            row << decimalValue(*rate) << decimalValue(bookValue) << decimalValue(countedValue)
                << decimalValue(countedValue - bookValue);
        }
        out.rows.append(row);
    }
    c.addResult(out);
    return 0;
}


// ------------------------------------------------------------------ special-goods rates

// The filter both special-goods procedures share, as their arguments give it.
struct SpecialRateFilter {
    QVariant vemak, noeVemak, tarakonesh, tarafeSanad, from, to, kala, rate, fromNumber, toNumber;
    bool withoutMoneyOnly = false;
};

constexpr int kSpecialRateScale = 4;

// One document row of the filter with its current money value and the cost kind of its first
// money row.
struct SpecialRateRow {
    QVariant radif, sanad, shomareh, date, tarakonesh, tarafeSanad, kalaCode, kalaName, costKind, costKindName;
    bool receipt = true;
    std::optional<Decimal> quantity;
    std::optional<Decimal> amount;  // nullopt: the row has no money row
    std::optional<Decimal> rate() const
    {
        if (!amount || !quantity || quantity->isZero())
            return std::nullopt;
        return WideFigure::divide(*amount, *quantity, kSpecialRateScale).rounded(kSpecialRateScale);
    }
};

// The rows of the goods on final documents handed to finance and not yet to accounting, of the
// warehouse type, effective date from..to, and the optional warehouse, transaction type,
// counterparty and number range; with a rate only rows at that current rate, with the flag only
// rows without a money row. Ordered by date and number.
QList<SpecialRateRow> specialRateRows(ProcContext &c, const SpecialRateFilter &f, bool withRate)
{
    const shamsi::StoredCondition days = storedDateRange(QStringLiteral("r.SanadMoaserDate"), f.from, f.to);
    QString sql = QStringLiteral(
        "SELECT r.RadifeSanadSN, s.SanadSN, s.Shomareh, r.SanadMoaserDate, t.Dsc, ts.Dsc, k.KalaCode, k.Dsc, r.SanadVaredeh, "
        "CASE WHEN r.SanadVaredeh = 1 THEN r.MeghdareVaredeh ELSE r.MeghdareSadereh END, "
        "(SELECT SUM(CASE WHEN r.SanadVaredeh = 1 THEN ISNULL(m.GheymateVaredeh, 0) ELSE ISNULL(m.GheymateSadereh, 0) END) "
        "FROM Vemak..aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN), "
        "(SELECT TOP 1 m.aNoehazineID FROM Vemak..aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN ORDER BY m.RialeSanadSN), "
        "(SELECT TOP 1 h.Name FROM Vemak..aRialeSanad m INNER JOIN Vemak..aNoeHazine h ON h.NoeHazine_Sn = m.aNoehazineID "
        "WHERE m.RadifeSanadID = r.RadifeSanadSN ORDER BY m.RialeSanadSN) "
        "FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
        "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
        "LEFT OUTER JOIN Vemak..aTarafeSanad ts ON ts.TarafeSanadSN = s.TarafeSanadID "
        "LEFT OUTER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
        "WHERE r.SanadNahaee = 1 AND s.VaziyateMali IS NOT NULL AND s.VaziyateMali <> 4 AND r.SanadNoeVemakID = ? AND r.KalaID = ? AND ")
                      + days.sql;
    QVariantList params = QVariantList{f.noeVemak, f.kala} + days.params;
    const auto optional = [&](const QVariant &value, const char *condition) {
        if (!dbvalue::isNull(value)) {
            sql += QString::fromLatin1(condition);
            params << value;
        }
    };
    optional(f.vemak, " AND s.VemakID = ?");
    optional(f.tarakonesh, " AND s.TarakoneshID = ?");
    optional(f.tarafeSanad, " AND s.TarafeSanadID = ?");
    optional(f.fromNumber, " AND s.Shomareh >= ?");
    optional(f.toNumber, " AND s.Shomareh <= ?");
    if (f.withoutMoneyOnly)
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Vemak..aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN)");
    sql += QStringLiteral(" ORDER BY r.SanadMoaserDate, s.Shomareh, r.RadifeSanadSN");
    const ResultSet rs = c.query(sql, params);
    const std::optional<Decimal> rate = withRate ? dbvalue::toDecimal(f.rate) : std::nullopt;
    QList<SpecialRateRow> rows;
    for (int i = 0; i < rs.rowCount(); ++i) {
        SpecialRateRow row;
        row.radif = rs.value(i, 0);
        row.sanad = rs.value(i, 1);
        row.shomareh = rs.value(i, 2);
        row.date = rs.value(i, 3);
        row.tarakonesh = rs.value(i, 4);
        row.tarafeSanad = rs.value(i, 5);
        row.kalaCode = rs.value(i, 6);
        row.kalaName = rs.value(i, 7);
        row.receipt = rs.value(i, 8).toInt() == 1;
        row.quantity = dbvalue::toDecimal(rs.value(i, 9));
        row.amount = dbvalue::toDecimal(rs.value(i, 10));
        row.costKind = rs.value(i, 11);
        row.costKindName = rs.value(i, 12);
        if (rate && row.rate() != rate->rescaled(kSpecialRateScale))
            continue;
        rows.append(row);
    }
    // A range may cross 1399/1400, where the stored days stop sorting as text.
    const auto dayNumber = [](const QVariant &v) {
        try {
            const std::optional<shamsi::Date> d = shamsi::rangeEnd(storedDateText(v));
            return d ? d->year * 10000 + d->month * 100 + d->day : 0;
        } catch (const shamsi::DateError &) {
            return 0;
        }
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const SpecialRateRow &a, const SpecialRateRow &b) { return dayNumber(a.date) < dayNumber(b.date); });
    return rows;
}

ResultSet specialRateResult(const QList<SpecialRateRow> &rows)
{
    ResultSet rs;
    const std::pair<const char16_t *, DbType> columns[] = {
        {u"HiddenRadifeSanadSN", DbType::Decimal}, {u"HiddenSanadSN", DbType::Decimal}, {u"شماره سند", DbType::Text},
        {u"تاريخ", DbType::Text},                   {u"نوع سند", DbType::Text},        {u"طرف سند", DbType::Text},
        {u"كد كالا", DbType::Text},                 {u"نام كالا", DbType::Text},       {u"مقدار", DbType::Decimal},
        {u"ريال", DbType::Decimal},                 {u"نرخ", DbType::Decimal},         {u"نوع هزينه", DbType::Text}};
    for (const auto &[name, type] : columns)
        rs.columns << resultColumn(QString::fromUtf16(name), type);
    for (const SpecialRateRow &row : rows) {
        const QString day = storedDateText(row.date);
        const QString shown = day.size() == 6 ? day.left(2) + u'/' + day.mid(2, 2) + u'/' + day.mid(4) : day;
        const std::optional<Decimal> rate = row.rate();
        rs.rows.append({row.radif, row.sanad, dbvalue::toText(row.shomareh), shown, row.tarakonesh, row.tarafeSanad,
                        dbvalue::toText(row.kalaCode), row.kalaName,
                        row.quantity ? decimalValue(*row.quantity) : QVariant(),
                        row.amount ? decimalValue(*row.amount) : QVariant(), rate ? decimalValue(*rate) : QVariant(),
                        row.costKindName});
    }
    return rs;
}

// Arguments 2..9 of both procedures, then the number range and the flag at their own places.
SpecialRateFilter specialRateFilter(ProcContext &c, int fromNumber)
{
    // A date written into the statement without quotes comes as a number: 030101 as 30101.
    const auto day = [](const QVariant &v) {
        const QString t = dbvalue::toText(v).trimmed();
        return isDigits(t) && t.size() == 5 ? QVariant(t.rightJustified(6, u'0')) : v;
    };
    SpecialRateFilter f{c.arg(1), c.arg(2), c.arg(3), c.arg(4), day(c.arg(5)), day(c.arg(6)), c.arg(7), c.arg(8),
                        c.arg(fromNumber), c.arg(fromNumber + 1)};
    f.withoutMoneyOnly = c.integer(fromNumber + 2) == 1;
    return f;
}

// spm_Read_SetRialeAsnad: the rows of one goods item the special-goods rate screen lists.
int readSetRialeAsnad(ProcContext &c)
{
    c.addResult(specialRateResult(specialRateRows(c, specialRateFilter(c, 9), true)));
    return 0;
}

// spm_Write_SetRialeAsnad: every row of the filter (the rate is the new one, not a filter) gets
// one money row of rate x quantity in whole rials, a half to the even neighbour, in or out by
// the row's side, kept by the pricing run (isfix); the cost kind of the row's first money row
// stays, else the first cost kind. The rows' earlier money rows go, their procurement values
// (GheymateDededizer) summed onto the new row: the rate changes the row's money, not what its
// invoice gave, which an invoice cancelled since could not give again. Returns the written rows
// as the listing shows them.
int writeSetRialeAsnad(ProcContext &c)
{
    const SpecialRateFilter filter = specialRateFilter(c, 10);
    const std::optional<Decimal> rate = dbvalue::toDecimal(filter.rate);
    if (!rate || rate->isZero())
        throw DbError(QStringLiteral("نرخ را مشخص نماييد "));
    QList<SpecialRateRow> rows = specialRateRows(c, filter, false);
    const QVariant firstKind = c.scalar(QStringLiteral("SELECT TOP 1 NoeHazine_Sn FROM Vemak..aNoeHazine ORDER BY NoeHazine_Sn"));
    std::map<QString, SerialKeys> keys;
    for (const SpecialRateRow &row : std::as_const(rows)) {
        const Decimal value = wholeRials(WideFigure(row.quantity.value_or(Decimal())) * *rate);
        const QVariant kind = dbvalue::isNull(row.costKind) ? firstKind : row.costKind;
        const std::optional<Decimal> procurement = dbvalue::toDecimal(
            c.scalar(QStringLiteral("SELECT SUM(GheymateDededizer) FROM Vemak..aRialeSanad WHERE RadifeSanadID = ?"), {row.radif}));
        c.exec(QStringLiteral("DELETE FROM Vemak..aRialeSanad WHERE RadifeSanadID = ?"), {row.radif});
        const Decimal sanad = dbvalue::toDecimal(row.sanad).value_or(Decimal());
        const Decimal site = sanad - sanad.floor();
        auto it = keys.find(site.toString());
        if (it == keys.end())
            it = keys.emplace(site.toString(), SerialKeys(c, QStringLiteral("aRialeSanad"), QStringLiteral("RialeSanadSN"), site)).first;
        c.exec(QStringLiteral("INSERT INTO Vemak..aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, "
                              "GheymateDededizer, aNoehazineID, isfix, IUserId, IDate) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, GETDATE())"),
               {it->second.next(), row.sanad, row.radif, row.receipt ? decimalValue(value) : QVariant(),
                row.receipt ? QVariant() : decimalValue(value), procurement ? decimalValue(*procurement) : QVariant(), kind, c.arg(9)});
    }
    QList<SpecialRateRow> written;
    for (const SpecialRateRow &row : specialRateRows(c, SpecialRateFilter{filter.vemak, filter.noeVemak, filter.tarakonesh,
                                                                           filter.tarafeSanad, filter.from, filter.to, filter.kala,
                                                                           {}, filter.fromNumber, filter.toNumber},
                                                     false))
        for (const SpecialRateRow &w : std::as_const(rows))
            if (dbvalue::toText(w.radif) == dbvalue::toText(row.radif))
                written.append(row);
    c.addResult(specialRateResult(written));
    return 0;
}

}  // namespace

void registerValuationProcedures()
{
    const QString vemak = kWarehouse;
    registerProcedure({QStringLiteral("sp_InserRialeAvaleDoreh1"), vemak,
                       {in("@SanadSN", kKeyType), out("@Message", DbType::Text)}, insertRialeAvaleDoreh});
    registerProcedure({QStringLiteral("spr_VemakGardaniShomareshRiali"), vemak,
                       {in("@Year", DbType::Int32), in("@VemakSN", kKeyType)}, sprVemakGardaniRiali, ProcAccess::ReadsOnly});
    const auto specialRateParams = [](bool write) {
        QVector<ProcParam> p{in("@Dummy", DbType::Text),        in("@VemakID", kKeyType),      in("@NoeVemakID", kKeyType),
                             in("@TarakoneshID", DbType::Int32), in("@TarafeSanadID", kKeyType), in("@FromDate", "varchar(10)"),
                             in("@ToDate", "varchar(10)"),       in("@KalaID", kKeyType),       in("@Nerkh", "decimal(24,4)")};
        if (write)
            p << in("@UserID", DbType::Int32);
        p << in("@FromShomareh", DbType::Int64) << in("@ToShomareh", DbType::Int64) << in("@Show", DbType::Int32);
        return p;
    };
    registerProcedure({QStringLiteral("spm_Read_SetRialeAsnad"), vemak, specialRateParams(false), readSetRialeAsnad, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spm_Write_SetRialeAsnad"), vemak, specialRateParams(true), writeSetRialeAsnad});
}

}  // namespace vemak::server
