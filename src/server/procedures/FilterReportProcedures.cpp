// The procedures of the report filter panel's screens: the document control list
// ("spr_ControlAsnad_Date"), the net consumption of the production units
// ("spr_KhalesMasraf") and the selective summary ("spr_SarjamEnte"). The filter arguments
// follow ReportFilters.h.
//
// Totals are SQL aggregates over the document rows' own copies of their header's warehouse,
// type, date and state (IX_aRadifeSanad_VemakNoe), so a year of a large table is one index
// range per warehouse; no row reaches the client, but a GROUP BY sorts the period's rows
// (in memory up to the session's page cache size, in a temporary file beyond).

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ReportFilters.h"

namespace vemak::server {

namespace {

constexpr int kReportProductionIssue = 106;   // حواله توليد
constexpr int kReportProductionReturn = 6;    // برگشت از توليد
constexpr int kReportFinalState = 4;

// Which date of a document the control's range is on (@Kind, the screen's "مغايرت بر اساس:").
constexpr int kControlByFinalDate = 2;

// Final receipts of one warehouse and type, one line per document row, with the arrival
// notice the document was received on and the notice's gate record. @Marja, when given,
// keeps the documents made on that reference document; @Kind 2 puts the range on the date
// a final document counts from (its effective date, else its own), any other value on the
// date it was made.
int controlAsnadReport(ProcContext &c)
{
    ReportWhere w;
    w.key(QStringLiteral("s.VemakID"), c.arg(0));
    w.key(QStringLiteral("s.NoeVemakID"), c.arg(1));
    const bool byFinalDate = !dbvalue::isNull(c.arg(7)) && dbvalue::toText(c.arg(7)).toInt() == kControlByFinalDate;
    w.dates(byFinalDate ? QStringLiteral("ISNULL(s.MoaserDate, s.Date)") : QStringLiteral("s.Date"), c.arg(2), c.arg(3));
    w.range(QStringLiteral("k.KalaCode"), c.arg(4), c.arg(5));
    w.optionalKey(QStringLiteral("s.MarjaSanadID"), c.arg(6));
    w.add(QStringLiteral("s.TarakoneshID < 100 AND s.Vaziyat >= %1").arg(kReportFinalState));
    c.addResult(c.query(
        QStringLiteral(
            "SELECT v.Dsc AS [وماک], dbo.FDate(s.Date) AS [تاريخ], s.Shomareh AS [شماره], ts.Dsc AS [فرستنده], "
            "b.NameRanandeh AS [نام راننده], b.ShomarehGovahinameh AS [شماره گواهينامه], "
            "b.BongaheBarbari AS [بنگاه باربري], b.ShomarehMashin AS [شماره ماشين], "
            "ISNULL(g.TimeVorood, b.TimeVorood) AS [ساعت ورود], ISNULL(g.VaznePor, b.VaznePor) AS [وزن ماشين پر], "
            "ISNULL(g.VazneKhali, b.VazneKhali) AS [وزن ماشين خالي], b.Vaziyat AS [وضعيت], "
            "b.Tozih AS [توضيحات اطلاعيه ورود], k.KalaCode AS [كد كالا], k.Dsc AS [نام كالا], "
            "r.MeghdareVaredeh AS [مقدار] "
            "FROM Vemak..aSanad s "
            "INNER JOIN Vemak..aRadifeSanad r ON r.SanadID = s.SanadSN "
            "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
            "INNER JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
            "LEFT JOIN Vemak..aBarnameh b ON b.BarnamehSN = s.BarnamehID "
            "LEFT JOIN Vemak..aVoroodKhorooj g ON g.VoroodKhoroojId = b.VoroodKhoroojId "
            "LEFT JOIN Vemak..aTarafeSanad ts ON ts.TarafeSanadSN = ISNULL(s.TarafeSanadID, b.TarafeSanadID) "
            "WHERE %1 "
            "ORDER BY s.Date, s.Shomareh, s.SanadSN, r.RadifeSanadSN")
            .arg(w.text()),
        w.params));
    return 0;
}

// Per warehouse and goods: issued to production, returned from it and the net, in quantity
// and in rials (the rows' money values, every cost kind). SQLite sums a group only after
// sorting every row of the period by it, in memory up to the page cache's size; the rows are
// therefore grouped by the two keys alone and the names joined to the sums, so a sorted row
// is a few numbers instead of carrying the warehouse's and the goods' codes and names.
// Reading the rows goods item by goods item, already grouped, needs no sort but jumps about
// the table: three times slower at a million rows.
int khalesMasrafReport(ProcContext &c)
{
    ReportWhere w;
    w.keyList(QStringLiteral("r.SanadVemakID"), c.arg(0));
    w.keyList(QStringLiteral("r.SanadNoeVemakID"), c.arg(1));
    w.dates(QStringLiteral("r.SanadMoaserDate"), c.arg(2), c.arg(3));
    w.range(QStringLiteral("k.KalaCode"), c.arg(4), c.arg(5));
    w.groupRange(QStringLiteral("k.GorooheKalaID"), c.arg(6), c.arg(7));
    w.lowestState(QStringLiteral("s.Vaziyat"), c.arg(8));
    w.add(QStringLiteral("s.TarakoneshID IN (%1, %2)").arg(kReportProductionIssue).arg(kReportProductionReturn));
    c.addResult(c.query(
        QStringLiteral(
            "SELECT v.Dsc AS [وماک], g.KalaCode AS [كد كالا], g.Dsc AS [نام كالا], x.Sadereh AS [مقدار حواله توليد], "
            "x.Varedeh AS [مقدار برگشت از توليد], x.Khales AS [خالص مصرف], x.RialSadereh AS [ريال حواله توليد], "
            "x.RialVaredeh AS [ريال برگشت از توليد], x.RialKhales AS [خالص مصرف ريالي] "
            "FROM (SELECT r.KalaID, r.SanadVemakID AS VemakID, "
            "SUM(ISNULL(r.MeghdareSadereh, 0)) AS Sadereh, "
            "SUM(ISNULL(r.MeghdareVaredeh, 0)) AS Varedeh, "
            "SUM(ISNULL(r.MeghdareSadereh, 0)) - SUM(ISNULL(r.MeghdareVaredeh, 0)) AS Khales, "
            "SUM(CASE WHEN s.TarakoneshID = %1 THEN ISNULL(%4, 0) ELSE 0 END) AS RialSadereh, "
            "SUM(CASE WHEN s.TarakoneshID = %2 THEN ISNULL(%4, 0) ELSE 0 END) AS RialVaredeh, "
            "SUM(CASE WHEN s.TarakoneshID = %1 THEN ISNULL(%4, 0) ELSE -ISNULL(%4, 0) END) AS RialKhales "
            "FROM Vemak..aRadifeSanad r "
            "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
            "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
            "WHERE %3 "
            "GROUP BY r.SanadVemakID, r.KalaID) x "
            "INNER JOIN Vemak..aKala g ON g.KalaSN = x.KalaID "
            "INNER JOIN Vemak..aVemak v ON v.VemakSN = x.VemakID "
            "ORDER BY v.VemakCode, CONVERT(bigint, g.KalaCode)")
            .arg(kReportProductionIssue)
            .arg(kReportProductionReturn)
            .arg(w.text(), rowMoney(QStringLiteral("ISNULL(mr.GheymateSadereh, 0) + ISNULL(mr.GheymateVaredeh, 0)"), QStringLiteral("r"))),
        w.params));
    return 0;
}

// Per goods and listed transaction of one warehouse and type: received, issued and the
// number of documents.
int sarjamEnteReport(ProcContext &c)
{
    ReportWhere w;
    w.key(QStringLiteral("r.SanadVemakID"), c.arg(0));
    w.key(QStringLiteral("r.SanadNoeVemakID"), c.arg(1));
    w.dates(QStringLiteral("r.SanadMoaserDate"), c.arg(2), c.arg(3));
    w.range(QStringLiteral("k.KalaCode"), c.arg(4), c.arg(5));
    w.lowestState(QStringLiteral("s.Vaziyat"), c.arg(6));
    w.keyList(QStringLiteral("s.TarakoneshID"), c.arg(7));
    c.addResult(c.query(
        QStringLiteral("SELECT v.Dsc AS [وماک], k.KalaCode AS [كد كالا], k.Dsc AS [نام كالا], t.Dsc AS [تراكنش], "
                       "SUM(ISNULL(r.MeghdareVaredeh, 0)) AS [مقدار وارده], "
                       "SUM(ISNULL(r.MeghdareSadereh, 0)) AS [مقدار صادره], "
                       "COUNT(DISTINCT s.SanadSN) AS [تعداد اسناد] "
                       "FROM Vemak..aRadifeSanad r "
                       "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                       "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
                       "INNER JOIN Vemak..aVemak v ON v.VemakSN = r.SanadVemakID "
                       "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
                       "WHERE %1 "
                       "GROUP BY v.Dsc, k.KalaCode, k.Dsc, t.Tartib, t.Dsc "
                       "ORDER BY CONVERT(bigint, k.KalaCode), t.Tartib")
            .arg(w.text()),
        w.params));
    return 0;
}

// The places of the figures the two reports below show, as SQL Server types their statements
// (docs/decisions.md, "Scale of averages and ratios"): a rate as the rate rule rounds it, an
// average as the server's average of a DECIMAL column, a ratio as its rules type the quotient.
constexpr int kRateScale = 3;          // decimal(18,3)
constexpr int kAverageScale = 6;       // decimal(38,6)
constexpr int kRateRatioScale = 6;     // 100 × decimal(18,3) ÷ decimal(38,6): decimal(38,6)
constexpr int kQuantityRatioScale = 6; // 100.0 × decimal(38,3) ÷ decimal(38,3): decimal(38,6)
constexpr int kMoneyRatioScale = 15;   // 100.0 × money ÷ money: decimal(38,15)

// Rate of a receipt row as V_NerkhRadifeSanad gives it, the catalogue report's rule too: its
// money value (the sum of its money rows: the price and, say, the carriage of one receipt row
// are one value) ÷ its quantity rounded to 3 decimals, one rate per document row, the rule
// the rial document view finds rows by. Highest, lowest, the
// average Σ value ÷ Σ quantity (each row's quantity once, so weighted by quantity), and the
// spread as a rate and as a percentage of that average. Money rows are reached through the
// document rows of the period, never aggregated over the whole money table.
int typeOfNerkhReport(ProcContext &c)
{
    ReportWhere w;
    w.keyList(QStringLiteral("x.VemakID"), c.arg(0));
    w.keyList(QStringLiteral("x.NoeVemakID"), c.arg(1));
    w.keyList(QStringLiteral("x.TarakoneshID"), c.arg(2));
    w.dates(QStringLiteral("x.Date"), c.arg(3), c.arg(4));
    w.range(QStringLiteral("k.KalaCode"), c.arg(5), c.arg(6));
    w.add(QStringLiteral("x.TarakoneshID < 100 AND x.Vaziyat >= %1 AND x.VaziyateMali IS NOT NULL AND x.Rial > 0")
              .arg(kReportFinalState));
    const QString average = QStringLiteral("CONVERT(decimal(38,6), 1.0 * SUM(x.Rial) / SUM(x.Meghdar))");
    const QString spread = QStringLiteral("CONVERT(decimal(18,3), MAX(x.Nerkh) - MIN(x.Nerkh))");
    ResultSet rows = c.query(
        QStringLiteral("SELECT k.KalaCode AS KalaCode, k.Dsc AS [شرح كالا], u.Dsc AS [واحد سنجش], "
                       "CONVERT(decimal(18,3), MAX(x.Nerkh)) AS [بالاترين نرخ], "
                       "CONVERT(decimal(18,3), MIN(x.Nerkh)) AS [پايين ترين نرخ], %1 AS [نرخ ميانگين], "
                       "%2 AS [انحراف - نرخ], 100 * %2 / %1 AS [انحراف - درصد] "
                       "FROM Vemak..V_NerkhRadifeSanad x "
                       "INNER JOIN Vemak..aKala k ON k.KalaSN = x.KalaID "
                       "LEFT JOIN Vemak..aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID "
                       "WHERE %3 "
                       "GROUP BY k.KalaCode, k.Dsc, u.Dsc "
                       "ORDER BY CONVERT(bigint, k.KalaCode)")
            .arg(average, spread, w.text()),
        w.params);
    // Columns 3 to 7: highest, lowest, average, spread, spread in percent.
    for (const auto &[column, scale] : {std::pair{3, kRateScale}, {4, kRateScale}, {5, kAverageScale}, {6, kRateScale},
                                        {7, kRateRatioScale}})
        setColumnScale(rows, column, scale);
    c.addResult(std::move(rows));
    return 0;
}

// The last day a day window keeps: `to` less the window's whole days; a window of 0 or
// none, or one reaching past `to`, keeps `to`.
std::optional<shamsi::Date> darsadWindowEnd(std::optional<shamsi::Date> to, const QVariant &days)
{
    if (!to || dbvalue::isNull(days))
        return to;
    const int whole = int(dbvalue::toText(days).toDouble());
    if (whole <= 0)
        return to;
    return shamsi::fromDayNumber(shamsi::dayNumber(*to) - whole);
}

// Per warehouse and goods: the year's opening stock (the from date's year: its opening
// documents and its rows before the from date), received through the receipt list and
// issued through the issue list within the range, each without the rows of its day window
// before the to date; consumption % = 100 × issued ÷ (opening + received), empty on a zero
// base; the same in rials from the rows' money values. The year's opening documents are
// opening stock only, never received.
int darsadMasrafReport(ProcContext &c)
{
    const std::optional<shamsi::Date> from = dateOfArgument(reportDateArgument(c.arg(2)));
    const std::optional<shamsi::Date> to = dateOfArgument(reportDateArgument(c.arg(3)));
    const std::optional<shamsi::Date> yearStart =
        from ? std::optional<shamsi::Date>(shamsi::Date{from->year, 1, 1}) : std::nullopt;
    const QString date = QStringLiteral("r.SanadMoaserDate");
    QVariantList params;
    const auto within = [&](std::optional<shamsi::Date> a, std::optional<shamsi::Date> b) {
        shamsi::StoredCondition range = shamsi::storedRangeCondition(date, a, b);
        params << range.params;
        return range.sql;
    };
    const auto listed = [&](const QVariant &list) {
        params << (dbvalue::isNull(list) ? QVariant(QString()) : list);
        return QStringLiteral("s.TarakoneshID IN (SELECT CONVERT(DECIMAL(18,3), col1) FROM dbo.ator(?))");
    };
    const QString openingDocument = QStringLiteral("s.TarakoneshID = %1").arg(kOpeningDocumentType);
    // An open from date has no opening stock.
    QString opening = QStringLiteral("1 = 0");
    if (from) {
        const shamsi::StoredCondition rows = periodOpeningRows(date, QStringLiteral("s.TarakoneshID"), *from);
        params << rows.params;
        opening = rows.sql;
    }
    const QString receivedWhen = within(from, darsadWindowEnd(to, c.arg(13)));
    const QString receivedList = listed(c.arg(15));
    const QString receivedCase = QStringLiteral("%1 AND %2 AND NOT %3").arg(receivedWhen, receivedList, openingDocument);
    const QString issuedWhen = within(from, darsadWindowEnd(to, c.arg(12)));
    const QString issuedList = listed(c.arg(16));
    const QString issuedCase = QStringLiteral("%1 AND %2").arg(issuedWhen, issuedList);
    // The SELECT's marks come before the WHERE's: each case is used twice (quantity, rial).
    QVariantList selectParams = params;
    selectParams << params;

    ReportWhere w;
    w.keyList(QStringLiteral("r.SanadVemakID"), c.arg(0));
    w.keyList(QStringLiteral("r.SanadNoeVemakID"), c.arg(1));
    // The rows of the from date's year up to the to date: nothing earlier counts.
    w.dates(date, yearStart ? QVariant(shamsi::storedText(*yearStart)) : QVariant(), c.arg(3));
    w.range(QStringLiteral("k.KalaCode"), c.arg(4), c.arg(5));
    w.groupRange(QStringLiteral("k.GorooheKalaID"), c.arg(6), c.arg(7));
    w.lowestState(QStringLiteral("s.Vaziyat"), c.arg(8));
    selectParams << w.params;
    const QString sums =
        QStringLiteral("SUM(CASE WHEN %1 THEN ISNULL(%4, 0) - ISNULL(%5, 0) ELSE 0 END) AS %6Open, "
                       "SUM(CASE WHEN %2 THEN ISNULL(%4, 0) ELSE 0 END) AS %6In, "
                       "SUM(CASE WHEN %3 THEN ISNULL(%5, 0) ELSE 0 END) AS %6Out");
    const QString quantities = sums.arg(opening, receivedCase, issuedCase, QStringLiteral("r.MeghdareVaredeh"),
                                        QStringLiteral("r.MeghdareSadereh"), QStringLiteral("q"));
    const QString rials = sums.arg(opening, receivedCase, issuedCase, rowMoney(QStringLiteral("ISNULL(mr.GheymateVaredeh, 0)"), QStringLiteral("r")),
                                   rowMoney(QStringLiteral("ISNULL(mr.GheymateSadereh, 0)"), QStringLiteral("r")), QStringLiteral("m"));
    ResultSet rows = c.query(
        QStringLiteral(
            "SELECT x.Vemak AS [وماک], x.KalaCode AS [كد كالا], x.Kala AS [نام كالا], "
            "x.qOpen AS [موجودي اول دوره], x.qIn AS [مقدار رسيد], x.qOut AS [مقدار مصرف], "
            "CASE WHEN x.qOpen + x.qIn <> 0 THEN 100.0 * x.qOut / (x.qOpen + x.qIn) END AS [درصد مصرف مقداري], "
            "x.mOpen AS [ريال اول دوره], x.mIn AS [ريال رسيد], x.mOut AS [ريال مصرف], "
            "CASE WHEN x.mOpen + x.mIn <> 0 THEN 100.0 * x.mOut / (x.mOpen + x.mIn) END AS [درصد مصرف ريالي] "
            "FROM (SELECT v.VemakCode, v.Dsc AS Vemak, k.KalaCode, k.Dsc AS Kala, %1, %2 "
            "FROM Vemak..aRadifeSanad r "
            "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
            "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
            "INNER JOIN Vemak..aVemak v ON v.VemakSN = r.SanadVemakID "
            "WHERE %3 "
            "GROUP BY v.VemakCode, v.Dsc, k.KalaCode, k.Dsc) x "
            "ORDER BY x.VemakCode, CONVERT(bigint, x.KalaCode)")
            .arg(quantities, rials, w.text()),
        selectParams);
    // The percentages again from the row's own figures, exactly: fifteen places of a money
    // ratio are more than a double carries. Columns: opening, in, out, percent (3 to 6), the
    // same in rials (7 to 10).
    for (QVector<QVariant> &row : rows.rows) {
        for (const auto &[first, scale] : {std::pair{3, kQuantityRatioScale}, {7, kMoneyRatioScale}}) {
            const auto figure = [&](int column) { return WideFigure(dbvalue::toDecimal(row[column]).value_or(Decimal())); };
            const WideFigure base = figure(first) + figure(first + 1);
            row[first + 3] = base.isZero() ? QVariant()
                                           : scaledFigure(WideFigure::divide(WideFigure(Decimal(100)) * figure(first + 2), base, scale), scale);
        }
    }
    c.addResult(std::move(rows));
    return 0;
}

}  // namespace

void registerFilterReportProcedures()
{
    const char *list = "varchar(8000)";
    const char *date = "varchar(10)";
    registerProcedure({QStringLiteral("spr_ControlAsnad_Date"), kWarehouse,
                       {in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType), in("@FromDate", date),
                        in("@ToDate", date), in("@FromKalaCode", "float"), in("@ToKalaCode", "float"),
                        in("@Marja", kKeyType), in("@Kind", "smallint")},
                       controlAsnadReport, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_KhalesMasraf"), kWarehouse,
                       {in("@VemakIDs", list), in("@NoeVemakIDs", list), in("@FromDate", date), in("@ToDate", date),
                        in("@FromKalaCode", "float"), in("@ToKalaCode", "float"), in("@FromGoroohCode", "float"),
                        in("@ToGoroohCode", "float"), in("@Vaziyat", "smallint")},
                       khalesMasrafReport, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_SarjamEnte"), kWarehouse,
                       {in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType), in("@FromDate", date),
                        in("@ToDate", date), in("@FromKalaCode", "float"), in("@ToKalaCode", "float"),
                        in("@Vaziyat", "smallint"), in("@TarakoneshIDs", list)},
                       sarjamEnteReport, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_TypeOfNerkh4"), kWarehouse,
                       {in("@VemakIDs", list), in("@NoeVemakIDs", list), in("@TarakoneshIDs", list),
                        in("@FromDate", date), in("@ToDate", date), in("@FromKalaCode", "float"),
                        in("@ToKalaCode", "float")},
                       typeOfNerkhReport, ProcAccess::ReadsOnly});
    // Arguments 10, 11, 12 and 15 are taken and not used.
    registerProcedure({QStringLiteral("spr_DarsadMasraf_2"), kWarehouse,
                       {in("@VemakIDs", list), in("@NoeVemakIDs", list), in("@FromDate", date), in("@ToDate", date),
                        in("@FromKalaCode", "float"), in("@ToKalaCode", "float"), in("@FromGoroohCode", "float"),
                        in("@ToGoroohCode", "float"), in("@Vaziyat", "smallint"), in("@Kind", "varchar(50)"),
                        in("@Unused1", "float"), in("@Unused2", "float"), in("@BeforDayMasraf", "float"),
                        in("@BeforDay", "float"), in("@Unused3", "float"), in("@ResidIDs", list),
                        in("@HavaleIDs", list)},
                       darsadMasrafReport, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
