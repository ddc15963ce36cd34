// The procedures of the quantity reports of the report catalogue (group 28): stock summary,
// goods kardex, documents in detail, ordering parameters, the period's movement, transfers
// between warehouses, goods lists, documents per day and the document print-out.
//
// Every value reaches a statement bound. Quantities are summed in SQL over the rows' copies
// of their header (StockReportRules.h), so a warehouse's year is one range of
// IX_aRadifeSanad_VemakNoe and a goods item's of IX_aRadifeSanad_Mojoodi; the names are joined
// to the sums afterwards. Only the kardex's running balance and the transfers' pairing are
// worked out here, line by line.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/StockReportRules.h"
#include "server/procedures/TransferPairing.h"

#include <QHash>
#include <QSet>
#include <map>

namespace vemak::server::catalogue {

// Stock summary: per warehouse type and goods item moved in the year up to the date, final
// and temporary receipts and issues; stock = final in - final out, available = final in -
// every out.
int viewSarjam(ProcContext &c)
{
    // The start argument is left empty, so the period comes from @ToDate alone. Per the heading,
    // the sums cover the year up to that date.
    const ReportPeriod p = reportPeriod(QVariant(), c.arg(1));
    Conditions rows;
    // @VemakSN is argument 0, as in the registration list at the end of the file. These row
    // conditions go into the inner aggregate as %5.
    rows.add(QStringLiteral("r.SanadVemakID = ?"), {c.arg(0)});
    rows.add(p.rows(QStringLiteral("r.SanadMoaserDate")));
    rows.optional(QStringLiteral("r.SanadNoeVemakID = ?"), c.arg(2));
    Conditions goods;
    // The goods-group test reads aKala columns, which exist only after the join. So it is kept
    // apart and placed in the outer WHERE as %6, not in the aggregate over aRadifeSanad.
    goods.optional(QStringLiteral("k.GorooheKalaID = ?"), c.arg(3));
    // The inner query sums each (warehouse type, goods) pair once. Only then are the names joined,
    // and the INNER JOIN on aKala drops sums whose goods row is missing. The parameters run rows
    // then goods because %5 comes before %6 in the text. Example: final in 100, final out 30,
    // temporary out 20 gives Mojoodi 70 and MojoodiGhabeleBardasht 50. CONVERT(bigint, k.KalaCode)
    // orders the codes as numbers, so "9" comes before "10".
    c.addResult(c.query(
        QStringLiteral(
            "SELECT n.Dsc AS NoeVemak, g.Dsc AS GorooheKala, k.KalaCode, k.Dsc AS KalaDsc, vs.Dsc AS Vahed, "
            "m.VaredehNahaee, m.VaredehMovaghat, m.SaderehNahaee, m.SaderehMovaghat, "
            "m.VaredehNahaee - m.SaderehNahaee AS Mojoodi, "
            "m.VaredehNahaee - m.SaderehNahaee - m.SaderehMovaghat AS MojoodiGhabeleBardasht "
            "FROM (SELECT r.SanadNoeVemakID AS NoeVemakID, r.KalaID, SUM(%1) AS VaredehNahaee, SUM(%2) AS VaredehMovaghat, "
            "SUM(%3) AS SaderehNahaee, SUM(%4) AS SaderehMovaghat FROM Vemak..aRadifeSanad r WHERE %5 "
            "GROUP BY r.SanadNoeVemakID, r.KalaID) m "
            "INNER JOIN Vemak..aKala k ON k.KalaSN = m.KalaID "
            "LEFT JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = m.NoeVemakID "
            "LEFT JOIN Vemak..aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
            "LEFT JOIN Vemak..aVahedeSanjesh vs ON vs.VahedeSanjeshSN = k.VahedeSanjeshID "
            "WHERE %6 ORDER BY n.NoeVemakCode, n.Dsc, g.Dsc, CONVERT(bigint, k.KalaCode)")
            .arg(receivedSum(true, QStringLiteral("r.")), receivedSum(false, QStringLiteral("r.")),
                 issuedSum(true, QStringLiteral("r.")), issuedSum(false, QStringLiteral("r.")), rows.text(), goods.text()),
        rows.params + goods.params));
    return 0;
}

// Goods kardex: per warehouse type a line of the stock before the period, then each row of
// the period by date and number with the balance so far; the state choice 4 keeps final
// rows only, any other value takes temporary ones too.
int viewKardex(ProcContext &c)
{
    // The goods item (@KalaID, argument 1) is required. A DbError is raised before any statement
    // runs.
    if (c.isNull(1))
        throw DbError(QStringLiteral("كالا را مشخص نماييد"));
    const ReportPeriod p = reportPeriod(c.arg(3), c.arg(4));
    // Only an explicit @Vaziyat below 4 lets temporary rows in. A null, 4 or 5 keeps final rows
    // only, while 0 to 3 takes both. Example: "2" gives false.
    const bool finalOnly = c.isNull(5) || c.integer(5) >= 4;
    // base holds the filters shared by the opening-stock statement and the period statement. This
    // makes both see the same warehouse, goods, type and final/temporary choice.
    Conditions base;
    base.add(QStringLiteral("r.KalaID = ? AND r.SanadVemakID = ?"), {c.arg(1), c.arg(0)});
    base.optional(QStringLiteral("r.SanadNoeVemakID = ?"), c.arg(2));
    if (finalOnly)
        base.add(QStringLiteral("r.SanadNahaee = 1"));

    std::map<QString, Decimal> opening;  // by type key
    QHash<QString, QString> typeNames;
    // The opening stock is read only when the period starts after the first day of its year; the
    // year's sums begin there. It covers the year's rows up to the day before the start. Example:
    // a start at day number N sums rows through day N-1. A start on the year's first day leaves
    // opening empty, so every balance starts from a default Decimal.
    if (shamsi::dayNumber(p.from) > shamsi::dayNumber(p.yearStart())) {
        Conditions before = base;
        before.add(yearUpTo(QStringLiteral("r.SanadMoaserDate"), shamsi::fromDayNumber(shamsi::dayNumber(p.from) - 1)));
        // signedQuantity gives one signed value per row, and its sum per warehouse type is that
        // type's balance before the period.
        const ResultSet sums = c.query(QStringLiteral("SELECT r.SanadNoeVemakID, SUM(%1) FROM Vemak..aRadifeSanad r WHERE %2 "
                                                      "GROUP BY r.SanadNoeVemakID")
                                           .arg(signedQuantity(QStringLiteral("r.")), before.text()),
                                       before.params);
        for (int i = 0; i < sums.rowCount(); ++i)
            opening[textOf(sums.value(i, 0))] = decimalOf(sums.value(i, 1));
    }
    Conditions period = base;
    period.add(p.rows(QStringLiteral("r.SanadMoaserDate")));
    // The rows are sorted by type first, then date, number and row. The merge below walks them
    // with one cursor and needs each type's rows to be contiguous and in the same numeric order as
    // the sorted keys. The %2/%1 order places kOtherSideJoins (aliases ts and ev) before the
    // WHERE. ISNULL(ts.Dsc, ev.Dsc) shows the counterparty, or the other warehouse when there is
    // no counterparty.
    const ResultSet rows = c.query(
        QStringLiteral("SELECT r.SanadNoeVemakID, r.SanadMoaserDate, s.Shomareh, t.Dsc AS NoeSanad, "
                       "ISNULL(ts.Dsc, ev.Dsc) AS TarafHesab, s.Vaziyat, r.SanadVaredeh, r.MeghdareVaredeh, r.MeghdareSadereh, "
                       "n.Dsc AS NoeVemak FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                       "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
                       "LEFT JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = r.SanadNoeVemakID %2 WHERE %1 "
                       "ORDER BY r.SanadNoeVemakID, r.SanadMoaserDate, s.Shomareh, r.RadifeSanadSN")
            .arg(period.text(), kOtherSideJoins),
        period.params);
    // Every type with a row in the period gets a section, and its name comes from column 9 of that
    // same row.
    QSet<QString> types;
    for (int i = 0; i < rows.rowCount(); ++i) {
        types.insert(textOf(rows.value(i, 0)));
        typeNames.insert(textOf(rows.value(i, 0)), textOf(rows.value(i, 9)));
    }
    // A type with stock before the period but no row in it is named by a statement of its own.
    bool unnamed = false;
    // Types with only opening stock are added here, so they still get their "before" line. A type
    // whose name is not yet known sets unnamed.
    for (const auto &[type, sum] : opening) {
        types.insert(type);
        unnamed = unnamed || !typeNames.contains(type);
    }
    if (unnamed) {
        // One statement reads all warehouse-type names, and it runs only when some opening-only
        // type lacks a name.
        const ResultSet names = c.query(QStringLiteral("SELECT NoeVemakSN, Dsc FROM Vemak..aNoeVemak"));
        for (int i = 0; i < names.rowCount(); ++i)
            typeNames.insert(textOf(names.value(i, 0)), textOf(names.value(i, 1)));
    }
    ResultSet out = resultOf({QStringLiteral("NoeVemak"), QStringLiteral("Tarikh"), QStringLiteral("Shomareh"),
                              QStringLiteral("NoeSanad"), QStringLiteral("TarafHesab"), QStringLiteral("Vaziyat"),
                              QStringLiteral("Varedeh"), QStringLiteral("Sadereh"), QStringLiteral("Mandeh")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text,
                              DbType::Decimal, DbType::Decimal, DbType::Decimal});
    // The keys are sorted by their numeric value, which matches ORDER BY r.SanadNoeVemakID. A text
    // sort would put "10" before "9" and desynchronise the cursor.
    QStringList ordered(types.begin(), types.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const QString &a, const QString &b) { return decimalOf(a) < decimalOf(b); });
    // next is shared across all types. Each type's loop resumes where the previous one stopped, so
    // every period row is visited once.
    int next = 0;
    for (const QString &type : ordered) {
        // opening is checked with count before operator[], so no empty entry is inserted into the
        // map.
        Decimal balance = opening.count(type) ? opening[type] : Decimal();
        const QString typeName = typeNames.value(type);
        // The opening line carries the balance in Mandeh and a label in the NoeSanad column. Its
        // date, number and quantity columns are null.
        out.rows.append({typeName, QVariant(), QVariant(), QStringLiteral("مانده از قبل"), QVariant(), QVariant(), QVariant(),
                         QVariant(), dbvalue::fromDecimal(balance)});
        for (; next < rows.rowCount() && textOf(rows.value(next, 0)) == type; ++next) {
            // SanadVaredeh 1 marks a receipt, whose quantity is MeghdareVaredeh (column 7). Any
            // other value is an issue, read from MeghdareSadereh (column 8). Example: opening 50,
            // a receipt of 20 gives 70, then an issue of 15 gives 55.
            const bool in = rows.value(next, 6).toInt() == 1;
            const Decimal q = decimalOf(rows.value(next, in ? 7 : 8));
            balance = in ? balance + q : balance - q;
            // The quantity fills Varedeh or Sadereh by direction and leaves the other column null.
            // Mandeh carries the running balance after this row.
            out.rows.append({typeName, shownDay(textOf(rows.value(next, 1))), textOf(rows.value(next, 2)),
                             rows.value(next, 3), rows.value(next, 4), stateName(rows.value(next, 5)),
                             in ? dbvalue::fromDecimal(q) : QVariant(), in ? QVariant() : dbvalue::fromDecimal(q),
                             dbvalue::fromDecimal(balance)});
        }
    }
    c.addResult(std::move(out));
    return 0;
}

// Documents in detail: every document row of the warehouse dated (effective date) in the
// period, by type and document; the state choice 4 keeps final documents, 1 temporary ones,
// anything else both.
int viewAllAsnad(ProcContext &c)
{
    const ReportPeriod p = reportPeriod(c.arg(1), c.arg(2));
    Conditions w;
    w.add(QStringLiteral("r.SanadVemakID = ?"), {c.arg(0)});
    w.add(p.rows(QStringLiteral("r.SanadMoaserDate")));
    w.optional(QStringLiteral("r.SanadNoeVemakID = ?"), c.arg(3));
    w.optional(QStringLiteral("s.TarakoneshID = ?"), c.arg(4));
    // A missing @Vaziyat counts as 0. Here 4 and above keeps final rows, 1 keeps temporary ones,
    // and 0, 2 and 3 keep both.
    const qint64 state = c.integer(5, 0);
    if (state >= 4)
        w.add(QStringLiteral("r.SanadNahaee = 1"));
    else if (state == 1)
        w.add(QStringLiteral("r.SanadNahaee = 0"));
    // The arguments fill %1 with the conditions, %2 with kOtherSideJoins and %3 with kGoodsJoins.
    // In the text the goods joins (k, vs) come first. The ORDER BY groups the rows by transaction
    // type, then document.
    const ResultSet rows = c.query(
        QStringLiteral("SELECT t.Dsc AS NoeSanad, s.Shomareh, s.Date, r.SanadMoaserDate, ISNULL(ts.Dsc, ev.Dsc) AS TarafHesab, "
                       "s.Vaziyat, k.KalaCode, k.Dsc AS KalaDsc, vs.Dsc AS Vahed, r.SanadVaredeh, r.MeghdareVaredeh, "
                       "r.MeghdareSadereh FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                       "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
                       "%3 %2 WHERE %1 "
                       "ORDER BY s.TarakoneshID, s.Shomareh, s.SanadSN, r.RadifeSanadSN")
            .arg(w.text(), kOtherSideJoins, kGoodsJoins),
        w.params);
    ResultSet out = resultOf({QStringLiteral("NoeSanad"), QStringLiteral("Sanad"), QStringLiteral("TarikhMoaser"),
                              QStringLiteral("TarafHesab"), QStringLiteral("Vaziyat"), QStringLiteral("KalaCode"),
                              QStringLiteral("KalaDsc"), QStringLiteral("Vahed"), QStringLiteral("Varedeh"),
                              QStringLiteral("Sadereh")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text,
                              DbType::Text, DbType::Decimal, DbType::Decimal});
    for (int i = 0; i < rows.rowCount(); ++i) {
        const bool in = rows.value(i, 9).toInt() == 1;
        // The Sanad column joins the document number and its own date, for example "125 - " plus
        // the shown day. TarikhMoaser is the row's effective date, shown apart. The quantity goes
        // to Varedeh or Sadereh by the SanadVaredeh flag.
        out.rows.append({rows.value(i, 0), QString(textOf(rows.value(i, 1)) + QStringLiteral(" - ") + shownDay(textOf(rows.value(i, 2)))),
                         shownDay(textOf(rows.value(i, 3))), rows.value(i, 4), stateName(rows.value(i, 5)), rows.value(i, 6),
                         rows.value(i, 7), rows.value(i, 8), in ? rows.value(i, 10) : QVariant(),
                         in ? QVariant() : rows.value(i, 11)});
    }
    c.addResult(std::move(out));
    return 0;
}

// The ordering parameters of a goods item in force at a day: its latest row dated on or
// before it, the warehouse's own rows before the rows for every warehouse.
struct OrderingParams {
    // Holds the stored SefareshDate text of the chosen row, shown later through shownDay.
    QString date;
    QVariantList levels;  // Etminan, MojoodiMin, SefareshPoint, MojoodiMax, SefareshOpt, Matlob, LeadTime
};

// Reads every parameter row of this warehouse or of no warehouse (a null VemakID means every
// warehouse) dated up to the day. It keeps one row per goods item by rank. The result is keyed by
// the goods' text key, and levels holds columns 3 to 9 in the order noted on the struct.
QHash<QString, OrderingParams> orderingParamsAt(ProcContext &c, const QVariant &vemak, const shamsi::Date &day)
{
    const shamsi::StoredCondition upTo = shamsi::storedRangeCondition(QStringLiteral("p.SefareshDate"), std::nullopt, day);
    // The warehouse parameter comes first because its placeholder precedes the date condition
    // appended after AND.
    const ResultSet rows = c.query(
        QStringLiteral("SELECT p.KalaID, p.VemakID, p.SefareshDate, p.Etminan, p.MojoodiMin, p.SefareshPoint, p.MojoodiMax, "
                       "p.SefareshOpt, p.Matlob, p.LeadTime FROM Vemak..aSefareshParam p "
                       "WHERE (p.VemakID = ? OR p.VemakID IS NULL) AND ")
            + upTo.sql,
        QVariantList{vemak} + upTo.params);
    // Rank compares as a pair: own-warehouse flag first, then day number. So an own row at day
    // 900, ranked (1, 900), beats a general row at day 1000, ranked (0, 1000). Among rows of the
    // same kind the later day wins. An unparsable date ranks as day 0.
    QHash<QString, std::pair<int, int>> best;  // goods -> (own row, day number)
    QHash<QString, OrderingParams> found;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString kala = textOf(rows.value(i, 0));
        const std::optional<shamsi::Date> d = shamsi::parseText(textOf(rows.value(i, 2)));
        const std::pair<int, int> rank{dbvalue::isNull(rows.value(i, 1)) ? 0 : 1, d ? shamsi::dayNumber(*d) : 0};
        // An equal rank does not replace the kept row, so the first row read wins a tie.
        if (best.contains(kala) && best.value(kala) >= rank)
            continue;
        best.insert(kala, rank);
        OrderingParams params{textOf(rows.value(i, 2)), {}};
        for (int col = 3; col <= 9; ++col)
            params.levels << rows.value(i, col);
        found.insert(kala, params);
    }
    return found;
}

// The goods of a warehouse (with its group, unit and kind names), filtered by `extra`.
ResultSet warehouseGoods(ProcContext &c, const QVariant &vemak, const Conditions &extra)
{
    return c.query(QStringLiteral("SELECT k.KalaSN, g.Dsc AS GorooheKala, k.KalaCode, k.Dsc AS KalaDsc, vs.Dsc AS Vahed, "
                                  "nk.Dsc AS NoeKala, k.IsActive FROM Vemak..aKala k "
                                  "LEFT JOIN Vemak..aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
                                  "LEFT JOIN Vemak..aVahedeSanjesh vs ON vs.VahedeSanjeshSN = k.VahedeSanjeshID "
                                  "LEFT JOIN Vemak..aNoeKala nk ON nk.NoeKalaSN = k.NoeKalaID "
                                  "WHERE EXISTS (SELECT 1 FROM Vemak..aKalaVemak kv WHERE kv.KalaID = k.KalaSN AND kv.VemakID = ?) "
                                  "AND %1 ORDER BY g.Dsc, CONVERT(bigint, k.KalaCode)")
                       .arg(extra.text()),
                   QVariantList{vemak} + extra.params);
}

// Ordering parameters: each goods item of the warehouse with parameters in force at the day,
// its available stock there (final in - every out, the year up to the day) and where the
// stock stands against the levels; choice 1 keeps those at or below the order point.
int parameterSefaresh(ProcContext &c)
{
    // A missing or unreadable @Date falls back to today.
    const shamsi::Date day = dateOfArgument(c.arg(1)).value_or(todayShamsi());
    Conditions kind;
    kind.optional(QStringLiteral("k.NoeKalaID = ?"), c.arg(2));
    // Only @Reached equal to 1 restricts the list. A null counts as 0.
    const bool reachedOnly = c.integer(3, 0) == 1;
    const ResultSet goods = warehouseGoods(c, c.arg(0), kind);
    const QHash<QString, OrderingParams> params = orderingParamsAt(c, c.arg(0), day);
    // The column has no alias because this statement reads aRadifeSanad without one.
    const shamsi::StoredCondition year = yearUpTo(QStringLiteral("SanadMoaserDate"), day);
    const ResultSet stock = c.query(QStringLiteral("SELECT KalaID, %1 FROM Vemak..aRadifeSanad WHERE SanadVemakID = ? AND %2 "
                                                   "GROUP BY KalaID")
                                        .arg(kAvailableSum, year.sql),
                                    QVariantList{c.arg(0)} + year.params);
    // Goods with no row in the year are absent from the map. They read as a default Decimal below.
    QHash<QString, Decimal> available;
    for (int i = 0; i < stock.rowCount(); ++i)
        available.insert(textOf(stock.value(i, 0)), decimalOf(stock.value(i, 1)));
    ResultSet out = resultOf({QStringLiteral("GorooheKala"), QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"),
                              QStringLiteral("Vahed"), QStringLiteral("TarikhParameter"), QStringLiteral("Etminan"),
                              QStringLiteral("MojoodiMin"), QStringLiteral("SefareshPoint"), QStringLiteral("MojoodiMax"),
                              QStringLiteral("SefareshOpt"), QStringLiteral("Matlob"), QStringLiteral("LeadTime"),
                              QStringLiteral("Mojoodi"), QStringLiteral("Vaziyat")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Decimal,
                              DbType::Decimal, DbType::Decimal, DbType::Decimal, DbType::Decimal, DbType::Decimal,
                              DbType::Decimal, DbType::Decimal, DbType::Text});
    for (int i = 0; i < goods.rowCount(); ++i) {
        const QString kala = textOf(goods.value(i, 0));
        // Goods without parameters in force at the day are never listed, whatever @Reached says.
        if (!params.contains(kala))
            continue;
        const OrderingParams &p = params[kala];
        const Decimal stockNow = available.value(kala);
        // Indexes follow the levels order: 1 is MojoodiMin, 2 is SefareshPoint and 3 is
        // MojoodiMax. A null level yields an empty result and skips its test.
        const auto level = [&p](int i) { return dbvalue::toDecimal(p.levels.at(i)); };
        QString state;
        // The first match wins. Example with min 10, point 25 and max 100: a stock of 8 is below
        // the minimum, 25 is at the order point, 120 is above the maximum, and 50 gets an empty
        // state. A stock below the minimum is usually also under the point, but it shows the
        // minimum label.
        if (level(1) && stockNow < *level(1))
            state = QStringLiteral("زير حداقل");
        else if (level(2) && stockNow <= *level(2))
            state = QStringLiteral("نقطه سفارش");
        else if (level(3) && stockNow > *level(3))
            state = QStringLiteral("بالاي حداكثر");
        // The @Reached filter tests the order point alone, not the label. A stock of 8 with point
        // 25 is kept even though it reads "below minimum". Goods with no order point are dropped.
        if (reachedOnly && !(level(2) && stockNow <= *level(2)))
            continue;
        // Builds fourteen values: four goods columns, the parameter date, the seven levels, the
        // stock and the state, matching the columns declared above.
        QVector<QVariant> row{goods.value(i, 1), goods.value(i, 2), goods.value(i, 3), goods.value(i, 4), shownDay(p.date)};
        for (const QVariant &v : p.levels)
            row << v;
        row << dbvalue::fromDecimal(stockNow) << state;
        out.rows.append(row);
    }
    c.addResult(std::move(out));
    return 0;
}

// The period's movement: per warehouse type and goods item, of final rows, the stock before
// the period, what came in and went out in it and the stock at its end; all-zero lines left
// out.
int mojoodiAvbsn(ProcContext &c)
{
    const ReportPeriod p = reportPeriod(c.arg(1), c.arg(2));
    Conditions rows;
    rows.add(QStringLiteral("r.SanadVemakID = ?"), {c.arg(0)});
    // Rows run from the start of the year to the period's end, so one pass yields both the stock
    // before the period and the movement inside it.
    rows.add(p.yearToEnd(QStringLiteral("r.SanadMoaserDate")));
    rows.add(QStringLiteral("r.SanadNahaee = 1"));
    rows.optional(QStringLiteral("r.SanadNoeVemakID = ?"), c.arg(3));
    Conditions goods;
    goods.optional(QStringLiteral("k.GorooheKalaID = ?"), c.arg(4));
    // Within one year the stored texts order as the days: "before the period" is a text test.
    const QString from = p.fromText();
    // Aval sums the signed quantity of rows before the start. Vorodi and Khoroji sum receipts and
    // issues from the start onward, which, given the year-to-end range, means inside the period.
    // Payan is then Aval + Vorodi - Khoroji, for example 40 + 25 - 10 = 55. The three `from`
    // values fill the select's placeholders, which precede the WHERE's, so they come first. A line
    // whose parts are nonzero but whose Payan is 0 is still shown.
    c.addResult(c.query(
        QStringLiteral(
            "SELECT n.Dsc AS NoeVemak, g.Dsc AS GorooheKala, k.KalaCode, k.Dsc AS KalaDsc, vs.Dsc AS Vahed, m.Aval, m.Vorodi, "
            "m.Khoroji, m.Aval + m.Vorodi - m.Khoroji AS Payan "
            "FROM (SELECT r.SanadNoeVemakID AS NoeVemakID, r.KalaID, "
            "SUM(CASE WHEN r.SanadMoaserDate < ? THEN %1 ELSE 0 END) AS Aval, "
            "SUM(CASE WHEN r.SanadMoaserDate >= ? AND r.SanadVaredeh = 1 THEN ISNULL(r.MeghdareVaredeh, 0) ELSE 0 END) AS Vorodi, "
            "SUM(CASE WHEN r.SanadMoaserDate >= ? AND r.SanadVaredeh = 0 THEN ISNULL(r.MeghdareSadereh, 0) ELSE 0 END) AS Khoroji "
            "FROM Vemak..aRadifeSanad r WHERE %2 GROUP BY r.SanadNoeVemakID, r.KalaID) m "
            "INNER JOIN Vemak..aKala k ON k.KalaSN = m.KalaID "
            "LEFT JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = m.NoeVemakID "
            "LEFT JOIN Vemak..aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
            "LEFT JOIN Vemak..aVahedeSanjesh vs ON vs.VahedeSanjeshSN = k.VahedeSanjeshID "
            "WHERE %3 AND (m.Aval <> 0 OR m.Vorodi <> 0 OR m.Khoroji <> 0) "
            "ORDER BY n.NoeVemakCode, n.Dsc, g.Dsc, CONVERT(bigint, k.KalaCode)")
            .arg(signedQuantity(QStringLiteral("r.")), rows.text(), goods.text()),
        QVariantList{from, from, from} + rows.params + goods.params));
    return 0;
}

// One goods item of one final transfer document (issues 105 and 112, receipts 5) touching a
// warehouse, with its pair key.
struct TransferLine {
    // True for transaction types 105 and 112, false for 5 (a receipt).
    bool issue = false;
    // vemak is the document's own warehouse and edVemak the other one. kala is the goods key used
    // in pairGoodsKey.
    QVariant vemak, edVemak, kala;
    QString vemakDsc, edVemakDsc, number, date, kalaCode, kalaDsc, pairKey;
    // The document key, used to count distinct issue documents.
    QVariant sanad;
    Decimal quantity;
};

// Reads every final (Vaziyat 4 and above) transfer document in which the warehouse is either side,
// with no date limit. It sums each document's rows per goods item into one line: a receipt uses
// its received quantity, an issue its issued quantity. The period is applied by the callers, so a
// receipt outside it can still settle an issue inside it.
QList<TransferLine> transferLines(ProcContext &c, const QVariant &vemak)
{
    const ResultSet rows = c.query(
        QStringLiteral(
            "SELECT s.SanadSN, s.TarakoneshID, s.VemakID, s.NoeVemakID, s.EDVemakID, s.EDNoeVemakID, "
            "CONVERT(varchar(20), s.Shomareh) AS Shomareh, LTRIM(RTRIM(ISNULL(s.Shomareh1, ''))) AS Ref, s.Date, r.KalaID, "
            "k.KalaCode, k.Dsc AS KalaDsc, v.Dsc AS VemakDsc, ev.Dsc AS EDVemakDsc, "
            "SUM(CASE WHEN s.TarakoneshID = 5 THEN ISNULL(r.MeghdareVaredeh, 0) ELSE ISNULL(r.MeghdareSadereh, 0) END) AS Quantity "
            "FROM Vemak..aSanad s INNER JOIN Vemak..aRadifeSanad r ON r.SanadID = s.SanadSN "
            "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID INNER JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
            "LEFT JOIN Vemak..aVemak ev ON ev.VemakSN = s.EDVemakID "
            "WHERE s.TarakoneshID IN (5, 105, 112) AND s.Vaziyat >= 4 AND (s.VemakID = ? OR s.EDVemakID = ?) "
            "GROUP BY s.SanadSN, s.TarakoneshID, s.VemakID, s.NoeVemakID, s.EDVemakID, s.EDNoeVemakID, s.Shomareh, s.Shomareh1, "
            "s.Date, r.KalaID, k.KalaCode, k.Dsc, v.Dsc, ev.Dsc "
            "ORDER BY s.Date, s.Shomareh, CONVERT(bigint, k.KalaCode)"),
        {vemak, vemak});
    QList<TransferLine> lines;
    for (int i = 0; i < rows.rowCount(); ++i) {
        // Columns are read by name, so the order of the SELECT list does not matter here.
        const auto v = [&](const char *name) { return rows.value(i, QString::fromLatin1(name)); };
        TransferLine l;
        l.issue = v("TarakoneshID").toInt() != 5;
        l.sanad = v("SanadSN");
        l.vemak = v("VemakID");
        l.edVemak = v("EDVemakID");
        l.kala = v("KalaID");
        l.vemakDsc = textOf(v("VemakDsc"));
        l.edVemakDsc = textOf(v("EDVemakDsc"));
        l.number = textOf(v("Shomareh"));
        l.date = textOf(v("Date"));
        l.kalaCode = textOf(v("KalaCode"));
        l.kalaDsc = textOf(v("KalaDsc"));
        l.quantity = decimalOf(v("Quantity"));
        // Both cases pass the receiving side first, then the sending side, then the issue number.
        // An issue's own warehouse sends and its number is its own. A receipt's own warehouse
        // receives, and its trimmed Shomareh1 takes the issue number's place. An issue and the
        // receipt that names it thus share one key.
        l.pairKey = l.issue ? transferPairKey(v("EDVemakID"), v("EDNoeVemakID"), v("VemakID"), v("NoeVemakID"), l.number)
                            : transferPairKey(v("VemakID"), v("NoeVemakID"), v("EDVemakID"), v("EDNoeVemakID"),
                                              textOf(v("Ref")));
        lines << l;
    }
    return lines;
}

// An unparsable stored date is never in the period. Both ends are inclusive by day number.
bool inPeriod(const QString &stored, const ReportPeriod &p)
{
    const std::optional<shamsi::Date> d = shamsi::parseText(stored);
    return d && shamsi::dayNumber(*d) >= shamsi::dayNumber(p.from) && shamsi::dayNumber(*d) <= shamsi::dayNumber(p.to);
}

// Appending the goods key after '#' pairs issues and receipts per goods item within a document
// pair.
QString pairGoodsKey(const TransferLine &l)
{
    return l.pairKey + u'#' + textOf(l.kala);
}

// Transfers between warehouses: this warehouse's final transfer issues of the period both
// ways with their paired receipts, where the quantities differ or no receipt came, and the
// receipts of the period that pair with no issue.
int moghaEnteVemaks(ProcContext &c)
{
    const ReportPeriod p = reportPeriod(c.arg(1), c.arg(2));
    const QString here = textOf(c.arg(0));
    // Each pair-goods key collects every receipt, whatever its date. The stored pointers refer to
    // lines, which stays unchanged until the function returns.
    const QList<TransferLine> lines = transferLines(c, c.arg(0));
    QHash<QString, QList<const TransferLine *>> receipts;
    QSet<QString> issued;
    for (const TransferLine &l : lines) {
        if (l.issue)
            issued.insert(pairGoodsKey(l));
        else
            receipts[pairGoodsKey(l)] << &l;
    }
    ResultSet out = resultOf({QStringLiteral("VemakMoghabel"), QStringLiteral("Jahat"), QStringLiteral("ShomarehHavaleh"),
                              QStringLiteral("TarikhHavaleh"), QStringLiteral("ShomarehResid"), QStringLiteral("TarikhResid"),
                              QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"), QStringLiteral("MeghdarErsali"),
                              QStringLiteral("MeghdarDaryafti"), QStringLiteral("Moghayerat")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text,
                              DbType::Text, DbType::Decimal, DbType::Decimal, DbType::Decimal});
    for (const TransferLine &l : lines) {
        // True when this warehouse owns the document. Issues from another warehouse into this one
        // also appear, with the direction labels swapped.
        const bool sentHere = textOf(l.vemak) == here;
        // Only issues dated in the period are checked. An issue is left out only when at least one
        // receipt pairs with it and the received total equals the sent quantity exactly. Example:
        // 100 sent, receipts of 60 and 30 give got 90, two numbers joined by commas, and a
        // difference of 10. With no receipt, MeghdarDaryafti is null and the difference is the
        // whole quantity.
        if (l.issue && inPeriod(l.date, p)) {
            Decimal got;
            QStringList numbers, dates;
            for (const TransferLine *r : receipts.value(pairGoodsKey(l))) {
                got += r->quantity;
                numbers << r->number;
                dates << shownDay(r->date);
            }
            if (!numbers.isEmpty() && got == l.quantity)
                continue;
            out.rows.append({sentHere ? l.edVemakDsc : l.vemakDsc,
                             sentHere ? QStringLiteral("ارسالي") : QStringLiteral("دريافتي"), l.number, shownDay(l.date),
                             numbers.join(QStringLiteral(", ")), dates.join(QStringLiteral(", ")), l.kalaCode, l.kalaDsc,
                             dbvalue::fromDecimal(l.quantity), numbers.isEmpty() ? QVariant() : dbvalue::fromDecimal(got),
                             dbvalue::fromDecimal(l.quantity - got)});
        } else if (!l.issue && inPeriod(l.date, p) && !issued.contains(pairGoodsKey(l))) {
            out.rows.append({sentHere ? l.edVemakDsc : l.vemakDsc,
                             sentHere ? QStringLiteral("دريافتي") : QStringLiteral("ارسالي"), QVariant(), QVariant(), l.number,
                             shownDay(l.date), l.kalaCode, l.kalaDsc, QVariant(), dbvalue::fromDecimal(l.quantity),
                             dbvalue::fromDecimal(Decimal() - l.quantity)});
        }
    }
    c.addResult(std::move(out));
    return 0;
}

// Transfers to other warehouses: per receiving warehouse and goods item, the final transfer
// issues of the period from this warehouse, their count, what they sent, what the paired
// receipts received and what is still on the way.
int tahvilBeVemak(ProcContext &c)
{
    const ReportPeriod p = reportPeriod(c.arg(1), c.arg(2));
    const QString here = textOf(c.arg(0));
    // An empty @EDVemakID takes every receiving warehouse.
    const QString to = textOf(c.arg(3));
    const QList<TransferLine> lines = transferLines(c, c.arg(0));
    // Received quantities are summed per pair-goods key over all dates and then added to each
    // matching issue.
    QHash<QString, Decimal> received;
    for (const TransferLine &l : lines)
        if (!l.issue)
            received[pairGoodsKey(l)] += l.quantity;
    // first supplies the names shown for the group. documents counts distinct issue documents, and
    // sent and got hold the totals.
    struct Sum {
        const TransferLine *first = nullptr;
        QSet<QString> documents;
        Decimal sent, got;
    };
    std::map<QString, Sum> sums;
    QStringList order;
    for (const TransferLine &l : lines) {
        // Keeps only issues this warehouse sent, dated in the period, to the chosen warehouse if
        // one was given.
        if (!l.issue || textOf(l.vemak) != here || !inPeriod(l.date, p) || (!to.isEmpty() && textOf(l.edVemak) != to))
            continue;
        // The std::map orders groups by receiving warehouse name, then its key (which keeps
        // same-named warehouses apart), then the code padded to 20 digits. Padding makes "7"
        // ("…07") sort before "12" ("…12"), as numbers do.
        const QString key = l.edVemakDsc + u'|' + textOf(l.edVemak) + u'|' + l.kalaCode.rightJustified(20, u'0');
        Sum &s = sums[key];
        s.first = s.first ? s.first : &l;
        s.documents.insert(textOf(l.sanad));
        s.sent += l.quantity;
        s.got += received.value(pairGoodsKey(l));
    }
    ResultSet out = resultOf({QStringLiteral("VemakGirandeh"), QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"),
                              QStringLiteral("TedadHavaleh"), QStringLiteral("MeghdarErsali"), QStringLiteral("MeghdarDaryafti"),
                              QStringLiteral("DarRah")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Int32, DbType::Decimal, DbType::Decimal,
                              DbType::Decimal});
    // DarRah is what was sent less what the paired receipts took in.
    for (const auto &[key, s] : sums)
        out.rows.append({s.first->edVemakDsc, s.first->kalaCode, s.first->kalaDsc, int(s.documents.size()),
                         dbvalue::fromDecimal(s.sent), dbvalue::fromDecimal(s.got), dbvalue::fromDecimal(s.sent - s.got)});
    c.addResult(std::move(out));
    return 0;
}

// Goods list: the goods of the warehouse with their ordering parameters in force today;
// choice 1 (the first) keeps the active goods only.
int listKala(ProcContext &c)
{
    Conditions extra;
    extra.optional(QStringLiteral("k.NoeKalaID = ?"), c.arg(1));
    // Active-only applies when @OnlyActive is null or 1, so only another value shows inactive
    // goods too.
    if (c.isNull(2) || c.integer(2) == 1)
        extra.add(QStringLiteral("k.IsActive = 1"));
    const ResultSet goods = warehouseGoods(c, c.arg(0), extra);
    // Parameters are those in force today, not at any chosen date.
    const QHash<QString, OrderingParams> params = orderingParamsAt(c, c.arg(0), todayShamsi());
    ResultSet out = resultOf({QStringLiteral("GorooheKala"), QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"),
                              QStringLiteral("Vahed"), QStringLiteral("NoeKala"), QStringLiteral("Vaziyat"),
                              QStringLiteral("Etminan"), QStringLiteral("MojoodiMin"), QStringLiteral("SefareshPoint"),
                              QStringLiteral("MojoodiMax"), QStringLiteral("Matlob")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text,
                              DbType::Decimal, DbType::Decimal, DbType::Decimal, DbType::Decimal, DbType::Decimal});
    for (int i = 0; i < goods.rowCount(); ++i) {
        // Goods without parameters get a default OrderingParams with no levels. QList::value then
        // returns empty QVariants, so their level columns come out blank.
        const OrderingParams p = params.value(textOf(goods.value(i, 0)));
        // The shown levels are 0 Etminan, 1 MojoodiMin, 2 SefareshPoint, 3 MojoodiMax and 5
        // Matlob. SefareshOpt (4) and LeadTime (6) are not shown.
        const auto level = [&p](int i) { return p.levels.value(i); };
        out.rows.append({goods.value(i, 1), goods.value(i, 2), goods.value(i, 3), goods.value(i, 4), goods.value(i, 5),
                         goods.value(i, 6).toInt() == 1 ? QStringLiteral("فعال") : QStringLiteral("غيرفعال"), level(0),
                         level(1), level(2), level(3), level(5)});
    }
    c.addResult(std::move(out));
    return 0;
}

// Documents per day: per effective date and type, the final and temporary documents of the
// warehouse and their rows.
int viewCountSanad(ProcContext &c)
{
    const ReportPeriod p = reportPeriod(c.arg(1), c.arg(2));
    Conditions w;
    w.add(QStringLiteral("s.VemakID = ?"), {c.arg(0)});
    // A document's effective date is its MoaserDate, or its own Date when that is null. The same
    // expression is the day the counts are grouped by.
    w.add(p.rows(QStringLiteral("ISNULL(s.MoaserDate, s.Date)")));
    w.optional(QStringLiteral("s.TarakoneshID = ?"), c.arg(3));
    // The inner query gives each document a 1 in exactly one of Nahaee (Vaziyat 4 and above) or
    // Movaghat, plus its row count. Example: one day's three documents of one type, two final with
    // 4 and 6 rows and one temporary with 2, give 2, 1 and 12. A document with no rows still
    // counts with 0 rows.
    const ResultSet rows = c.query(
        QStringLiteral("SELECT x.Day, t.Dsc, SUM(x.Nahaee), SUM(x.Movaghat), SUM(x.Radif) FROM "
                       "(SELECT ISNULL(s.MoaserDate, s.Date) AS Day, s.TarakoneshID, CASE WHEN s.Vaziyat >= 4 THEN 1 ELSE 0 END "
                       "AS Nahaee, CASE WHEN s.Vaziyat >= 4 THEN 0 ELSE 1 END AS Movaghat, "
                       "(SELECT COUNT(*) FROM Vemak..aRadifeSanad r WHERE r.SanadID = s.SanadSN) AS Radif "
                       "FROM Vemak..aSanad s WHERE %1) x INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = x.TarakoneshID "
                       "GROUP BY x.Day, x.TarakoneshID, t.Dsc ORDER BY x.Day, x.TarakoneshID")
            .arg(w.text()),
        w.params);
    ResultSet out = resultOf({QStringLiteral("Tarikh"), QStringLiteral("NoeSanad"), QStringLiteral("TedadNahaee"),
                              QStringLiteral("TedadMovaghat"), QStringLiteral("TedadRadif")},
                             {DbType::Text, DbType::Text, DbType::Int32, DbType::Int32, DbType::Int32});
    for (int i = 0; i < rows.rowCount(); ++i)
        out.rows.append({shownDay(textOf(rows.value(i, 0))), rows.value(i, 1), rows.value(i, 2).toInt(),
                         rows.value(i, 3).toInt(), rows.value(i, 4).toInt()});
    c.addResult(std::move(out));
    return 0;
}

// Document print-out: the documents of one type by number and date (an empty end open),
// each headed by number, date, counterparty or other warehouse and state, with its rows'
// quantity on the document's side and the quantity asked for.
int printAsnad(ProcContext &c)
{
    if (c.isNull(1))
        throw DbError(QStringLiteral("نوع سند را مشخص نماييد"));
    Conditions w;
    w.add(QStringLiteral("s.VemakID = ? AND s.TarakoneshID = ?"), {c.arg(0), c.arg(1)});
    // Each number bound is applied on its own, so either end may be left open.
    w.optional(QStringLiteral("s.Shomareh >= ?"), c.arg(2));
    w.optional(QStringLiteral("s.Shomareh <= ?"), c.arg(3));
    // The date filter uses the effective date. The heading below shows the document's own Date.
    w.add(storedDateRange(QStringLiteral("ISNULL(s.MoaserDate, s.Date)"), c.arg(4), c.arg(5)));
    // Transaction types below 101 print the received quantity and the rest the issued one.
    // Example: type 5 prints MeghdareVaredeh and type 105 prints MeghdareSadereh. The requested
    // quantity is shown beside it.
    const ResultSet rows = c.query(
        QStringLiteral("SELECT s.SanadSN, s.Shomareh, s.Date, ISNULL(ts.Dsc, ev.Dsc) AS TarafHesab, s.Vaziyat, k.KalaCode, "
                       "k.Dsc AS KalaDsc, vs.Dsc AS Vahed, CASE WHEN s.TarakoneshID < 101 THEN r.MeghdareVaredeh "
                       "ELSE r.MeghdareSadereh END AS Meghdar, r.MeghdareDarkhasti "
                       "FROM Vemak..aSanad s INNER JOIN Vemak..aRadifeSanad r ON r.SanadID = s.SanadSN "
                       "%3 %2 WHERE %1 "
                       "ORDER BY s.Shomareh, s.SanadSN, r.RadifeSanadSN")
            .arg(w.text(), kOtherSideJoins, kGoodsJoins),
        w.params);
    ResultSet out = resultOf({QStringLiteral("Sanad"), QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"),
                              QStringLiteral("Vahed"), QStringLiteral("Meghdar"), QStringLiteral("MeghdarDarkhasti")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Decimal, DbType::Decimal});
    for (int i = 0; i < rows.rowCount(); ++i) {
        // A document without a counterparty or other warehouse leaves that part out.
        QStringList heading{textOf(rows.value(i, 1)), shownDay(textOf(rows.value(i, 2))), textOf(rows.value(i, 3)),
                            stateName(rows.value(i, 4))};
        // removeAll drops every part whose text is empty, not only the counterparty. The heading
        // repeats on each row of its document, for example "125 - day - state".
        heading.removeAll(QString());
        out.rows.append({heading.join(QStringLiteral(" - ")), rows.value(i, 5), rows.value(i, 6), rows.value(i, 7),
                         rows.value(i, 8), rows.value(i, 9)});
    }
    c.addResult(std::move(out));
    return 0;
}

// Goods particulars: every goods item (of a group and kind when chosen) with its unit,
// kind, weight, count in a package, sales code, state, test flag and creation date.
int listKalaGrp(ProcContext &c)
{
    Conditions w;
    // Neither filter names a warehouse, so the goods of every warehouse are listed.
    w.optional(QStringLiteral("k.GorooheKalaID = ?"), c.arg(0));
    w.optional(QStringLiteral("k.NoeKalaID = ?"), c.arg(1));
    const ResultSet rows = c.query(
        QStringLiteral("SELECT g.Dsc AS GorooheKala, k.KalaCode, k.Dsc AS KalaDsc, vs.Dsc AS Vahed, nk.Dsc AS NoeKala, k.Vazn, "
                       "k.NoInPackage, k.ForooshCode, k.IsActive, k.Azmayesh, k.DateEjad FROM Vemak..aKala k "
                       "LEFT JOIN Vemak..aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
                       "LEFT JOIN Vemak..aVahedeSanjesh vs ON vs.VahedeSanjeshSN = k.VahedeSanjeshID "
                       "LEFT JOIN Vemak..aNoeKala nk ON nk.NoeKalaSN = k.NoeKalaID WHERE %1 "
                       "ORDER BY g.Dsc, CONVERT(bigint, k.KalaCode)")
            .arg(w.text()),
        w.params);
    ResultSet out = resultOf({QStringLiteral("GorooheKala"), QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"),
                              QStringLiteral("Vahed"), QStringLiteral("NoeKala"), QStringLiteral("Vazn"),
                              QStringLiteral("NoInPackage"), QStringLiteral("ForooshCode"), QStringLiteral("Vaziyat"),
                              QStringLiteral("Azmayesh"), QStringLiteral("DateEjad")},
                             {DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Text, DbType::Decimal,
                              DbType::Decimal, DbType::Text, DbType::Text, DbType::Text, DbType::Text});
    // IsActive and Azmayesh become fixed labels by whether they equal 1. An empty DateEjad is
    // passed as null rather than through shownDay.
    for (int i = 0; i < rows.rowCount(); ++i)
        out.rows.append({rows.value(i, 0), rows.value(i, 1), rows.value(i, 2), rows.value(i, 3), rows.value(i, 4),
                         rows.value(i, 5), rows.value(i, 6), rows.value(i, 7),
                         rows.value(i, 8).toInt() == 1 ? QStringLiteral("فعال") : QStringLiteral("غيرفعال"),
                         rows.value(i, 9).toInt() == 1 ? QStringLiteral("دارد") : QStringLiteral("ندارد"),
                         textOf(rows.value(i, 10)).isEmpty() ? QVariant() : QVariant(shownDay(textOf(rows.value(i, 10))))});
    c.addResult(std::move(out));
    return 0;
}

// Goods by kind: the active goods, kind by kind, with unit and group.
int listKala2(ProcContext &c)
{
    // Takes no arguments. Only active goods are listed, ordered by kind code, kind name, then the
    // code as a number.
    c.addResult(c.query(QStringLiteral("SELECT nk.Dsc AS NoeKala, k.KalaCode, k.Dsc AS KalaDsc, vs.Dsc AS Vahed, g.Dsc AS GorooheKala "
                                       "FROM Vemak..aKala k LEFT JOIN Vemak..aNoeKala nk ON nk.NoeKalaSN = k.NoeKalaID "
                                       "LEFT JOIN Vemak..aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
                                       "LEFT JOIN Vemak..aVahedeSanjesh vs ON vs.VahedeSanjeshSN = k.VahedeSanjeshID "
                                       "WHERE k.IsActive = 1 ORDER BY nk.NoeKalaCode, nk.Dsc, CONVERT(bigint, k.KalaCode)")));
    return 0;
}

}  // namespace vemak::server::catalogue

namespace vemak::server {

void registerCatalogueReportProcedures()
{
    using namespace catalogue;
    // Dates and choices arrive as varchar(10) text. The procedures read choices through c.integer.
    // In each registration the parameter list's order sets the c.arg indexes the procedure uses,
    // for example @KalaID as argument 1 of the kardex.
    const char *date = "varchar(10)";
    const char *choice = "varchar(10)";
    registerProcedure({QStringLiteral("spr_ViewSarjam"), kWarehouse,
                       {in("@VemakSN", kKeyType), in("@ToDate", date), in("@NoeVemakID", kKeyType), in("@GorooheKalaID", kKeyType)},
                       viewSarjam, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_ViewKardexKalaNew"), kWarehouse,
                       {in("@VemakSN", kKeyType), in("@KalaID", kKeyType), in("@NoeVemakID", kKeyType), in("@FromDate", date),
                        in("@ToDate", date), in("@Vaziyat", choice)},
                       viewKardex, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_ViewAllAsnad"), kWarehouse,
                       {in("@VemakSN", kKeyType), in("@FromDate", date), in("@ToDate", date), in("@NoeVemakID", kKeyType),
                        in("@TarakoneshID", "int"), in("@Vaziyat", choice)},
                       viewAllAsnad, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_ParameterSefaresh"), kWarehouse,
                       {in("@VemakSN", kKeyType), in("@Date", date), in("@NoeKalaID", kKeyType), in("@Reached", choice)},
                       parameterSefaresh, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_MojoodiAVBSN"), kWarehouse,
                       {in("@VemakSN", kKeyType), in("@FromDate", date), in("@ToDate", date), in("@NoeVemakID", kKeyType),
                        in("@GorooheKalaID", kKeyType)},
                       mojoodiAvbsn, ProcAccess::ReadsOnly});
    // The transfer comparison takes only the warehouse and the period. Its pairing reads all final
    // transfers of the warehouse.
    registerProcedure({QStringLiteral("spr_MoghaEnteVemaks"), kWarehouse,
                       {in("@VemakSN", kKeyType), in("@FromDate", date), in("@ToDate", date)}, moghaEnteVemaks,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_ListKala"), kWarehouse,
                       {in("@VemakSN", kKeyType), in("@NoeKalaID", kKeyType), in("@OnlyActive", choice)}, listKala,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_TahvilBeVemak"), kWarehouse,
                       {in("@VemakSN", kKeyType), in("@FromDate", date), in("@ToDate", date), in("@EDVemakID", kKeyType)},
                       tahvilBeVemak, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_ViewCountSanad"), kWarehouse,
                       {in("@VemakSN", kKeyType), in("@FromDate", date), in("@ToDate", date), in("@TarakoneshID", "int")},
                       viewCountSanad, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_PrintAsnad"), kWarehouse,
                       {in("@VemakSN", kKeyType), in("@TarakoneshID", "int"), in("@FromShomareh", "bigint"),
                        in("@ToShomareh", "bigint"), in("@FromDate", date), in("@ToDate", date)},
                       printAsnad, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_ListKala_Grp"), kWarehouse,
                       {in("@GorooheKalaID", kKeyType), in("@NoeKalaID", kKeyType)}, listKalaGrp, ProcAccess::ReadsOnly});
    // Registered with an empty parameter list, so listKala2 reads no arguments.
    registerProcedure({QStringLiteral("spr_ListKala_2"), kWarehouse, {}, listKala2, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
