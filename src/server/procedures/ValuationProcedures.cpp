// The valuation procedures: price base data, procurement invoices and the money values of
// documents. Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/StocktakingHelpers.h"
#include "server/procedures/ValuationHelpers.h"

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
        values.append({rows.value(i, 0), wholeRials(quantity * *rate)});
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
    const shamsi::StoredCondition range = shamsi::storedRangeCondition(
        QStringLiteral("g.Date"), shamsi::Date{year, 1, 1}, shamsi::Date{year, 12, shamsi::monthLength(year, 12)});
    const ResultSet lines = c.query(
        QStringLiteral("SELECT ISNULL(g.VemakGardaniCode, '') + ' - ' + ISNULL(g.Dsc, ''), s.ShomarehBarg, k.KalaCode, k.Dsc, "
                       "v.Dsc, ISNULL(s.Mojoodi, 0), ISNULL(%1, 0), g.NoeVemakID, g.Date, s.KalaID "
                       "FROM Vemak..aVemakGardani g INNER JOIN Vemak..aShomaresh s ON s.VemakGardaniID = g.VemakGardaniSN "
                       "INNER JOIN Vemak..aKala k ON k.KalaSN = s.KalaID "
                       "LEFT OUTER JOIN Vemak..aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID "
                       "WHERE g.VemakID = ? AND %2 ORDER BY %3, g.VemakGardaniSN, s.ShomarehBarg")
            .arg(countedQuantity(QStringLiteral("s")), range.sql, shamsi::storedDateOrder(QStringLiteral("g.Date"), false)),
        QVariantList{c.arg(1)} + range.params);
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
            const Decimal bookValue = wholeRials(book * *rate), countedValue = wholeRials(counted * *rate);
            row << decimalValue(*rate) << decimalValue(bookValue) << decimalValue(countedValue)
                << decimalValue(countedValue - bookValue);
        }
        out.rows.append(row);
    }
    c.addResult(out);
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
}

}  // namespace vemak::server
