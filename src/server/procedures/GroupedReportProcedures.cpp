// The procedures of the grouped report screens: the non-binding pricing of document rows, the
// documents handed to accounting, the stock, production and dispatch of final products per
// day, and the dispatch to distribution branches. The filter arguments follow ReportFilters.h.
//
// The day figures are SQL aggregates over the document rows' own copies of their header's
// warehouse, date and final flag, reached through the stock index (IX_aRadifeSanad_Mojoodi,
// goods first), so a year of a large table is one index range per product; only the grouped
// rows (product, warehouse, day) come back to be ordered and carried into running stock.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ReportFilters.h"

#include <QHash>
#include <map>

namespace vemak::server {

namespace {

constexpr int kGroupedProductionReceipt = 10;  // رسيد محصول از توليد
constexpr int kGroupedTransferIn = 5;          // رسيد انتقال از وماک ديگر
constexpr int kGroupedTransferOut = 105;       // حواله انتقال به وماک ديگر

// The non-binding run's rows of the documents of the listed warehouses and types dated in the
// range, goods codes compared as numbers; quantities and values on the side of the type.
int showPricingDoc(ProcContext &c)
{
    ReportWhere w;
    w.keyList(QStringLiteral("s.VemakID"), c.arg(0));
    w.keyList(QStringLiteral("s.NoeVemakID"), c.arg(1));
    w.dates(QStringLiteral("s.Date"), c.arg(2), c.arg(3));
    w.range(QStringLiteral("k.KalaCode"), c.arg(4), c.arg(5));
    c.addResult(c.query(
        QStringLiteral(
            "SELECT v.Dsc AS Vemak, nv.Dsc AS NoeVemak, t.Dsc AS TrDsc, s.Shomareh, dbo.FDate(s.Date) AS DocDate, "
            "ts.Dsc AS Tarafesanad, k.KalaCode, k.Dsc AS kalaDsc, vs.Dsc AS vahedsanjesh, p.Fee, "
            "CASE WHEN t.Input = 1 THEN ISNULL(r.MeghdareVaredeh, 0) ELSE 0 END AS InputAmount, "
            "CASE WHEN t.Input = 1 THEN ISNULL(p.GheymateVaredeh, 0) ELSE 0 END AS InputRial, "
            "CASE WHEN t.Input = 1 THEN 0 ELSE ISNULL(r.MeghdareSadereh, 0) END AS OutPutAmount, "
            "CASE WHEN t.Input = 1 THEN 0 ELSE ISNULL(p.GheymateSadereh, 0) END AS OutPutRial, pt.Dsc AS dsc "
            "FROM Vemak..aVPricingDoc p "
            "INNER JOIN Vemak..aRadifeSanad r ON r.RadifeSanadSN = p.RadifeSanadID "
            "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
            "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
            "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
            "INNER JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
            "INNER JOIN Vemak..aPricingType pt ON pt.PricingTypeSN = p.PricingTypeID "
            "LEFT JOIN Vemak..aNoeVemak nv ON nv.NoeVemakSN = s.NoeVemakID "
            "LEFT JOIN Vemak..aTarafeSanad ts ON ts.TarafeSanadSN = s.TarafeSanadID "
            "LEFT JOIN Vemak..aVahedeSanjesh vs ON vs.VahedeSanjeshSN = k.VahedeSanjeshID "
            "WHERE %1 "
            "ORDER BY v.VemakCode, s.Date, s.Shomareh, r.RadifeSanadSN, p.PricingTypeID")
            .arg(w.text()),
        w.params));
    return 0;
}

// One row per document of the lists dated (its effective date) in the range that has a link to
// an accounting document: its money values, the linked documents' numbers, the amount of their
// lines that name it (debit side) and the difference. What was sent is valued as the rial
// discrepancy report values it: the whole document when a link names it whole, else the rows
// the links name. A link names a document of either accounting system (Mali or MasterData), so
// both are read: the lines of both are summed, the numbers those of Mali's document when it
// has one, else MasterData's.
int totalInventoryDocsAccounting(ProcContext &c)
{
    ReportWhere w;
    w.dates(QStringLiteral("ISNULL(s.MoaserDate, s.Date)"), c.arg(0), c.arg(1));
    w.keyList(QStringLiteral("s.TarakoneshID"), c.arg(2));
    w.keyList(QStringLiteral("s.VemakID"), c.arg(3));
    w.keyList(QStringLiteral("s.NoeVemakID"), c.arg(4));
    w.add(QStringLiteral("EXISTS (SELECT 1 FROM Vemak..atblasnadmali l WHERE l.sanadid = s.SanadSN)"));
    const QString links = QStringLiteral("(SELECT l.accountid FROM Vemak..atblasnadmali l WHERE l.sanadid = x.SanadSN)");
    const QString ownLinks = QStringLiteral("(SELECT l.accountid FROM Vemak..atblasnadmali l WHERE l.sanadid = s.SanadSN)");
    const auto number = [&links](const char *column) {
        return QStringLiteral("ISNULL((SELECT MIN(d.%1) FROM Mali..VemakAccDoc d WHERE d.uniqueid IN %2), "
                              "(SELECT MIN(d.%1) FROM MasterData..VemakAccDoc d WHERE d.uniqueid IN %2))")
            .arg(QLatin1String(column), links);
    };
    const auto debit = [&ownLinks](const char *database) {
        return QStringLiteral("ISNULL((SELECT SUM(a.Bedehkar) FROM %1..VemakAccDocLine a WHERE a.SanadSN = s.SanadSN "
                              "AND a.uniqueid IN %2), 0)")
            .arg(QLatin1String(database), ownLinks);
    };
    c.addResult(c.query(
        QStringLiteral(
            "SELECT x.vemakname, x.noevemak, x.moaserdate, x.shomareh, x.dsc, x.RialVemak, "
            "%2 AS acc_doc_temp_no, %3 AS acc_doc_no, "
            "x.RialMali, x.RialVemak - x.RialMali AS Moghayerat "
            "FROM (SELECT s.SanadSN, v.VemakCode, s.Date, v.Dsc AS vemakname, nv.Dsc AS noevemak, "
            "dbo.FDate(ISNULL(s.MoaserDate, s.Date)) AS moaserdate, s.Shomareh AS shomareh, t.Dsc AS dsc, "
            "ISNULL((SELECT SUM(ISNULL(m.GheymateVaredeh, 0) + ISNULL(m.GheymateSadereh, 0)) FROM Vemak..aRialeSanad m "
            "WHERE m.SanadID = s.SanadSN AND EXISTS (SELECT 1 FROM Vemak..atblasnadmali l WHERE l.sanadid = s.SanadSN "
            "AND (l.radifesanadid IS NULL OR l.radifesanadid = m.RadifeSanadID))), 0) AS RialVemak, "
            "%4 + %5 AS RialMali "
            "FROM Vemak..aSanad s "
            "INNER JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
            "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
            "LEFT JOIN Vemak..aNoeVemak nv ON nv.NoeVemakSN = s.NoeVemakID "
            "WHERE %1) x "
            "ORDER BY x.VemakCode, x.noevemak, x.moaserdate, x.shomareh")
            .arg(w.text(), number("Acc_Doc_Temp_no"), number("acc_doc_no"), debit("Mali"), debit("MasterData")),
        w.params));
    return 0;
}

// What the day reports show of a final product.
struct GroupedProduct {
    QVariantList columns;  // Goroohekala, KalaCode, kalaName, NoInPackage, ForooshCode, barcode, Noemahsool
};

// The final products of the key range, by key text, with the goods' columns the reports show.
QHash<QString, GroupedProduct> finalProducts(ProcContext &c, const QVariant &from, const QVariant &to, ReportWhere &range)
{
    if (!isOpenRangeEnd(from))
        range.add(QStringLiteral("f.KalaSN >= ?"), {from});
    if (!isOpenRangeEnd(to))
        range.add(QStringLiteral("f.KalaSN <= ?"), {to});
    const ResultSet rows = c.query(
        QStringLiteral("SELECT f.KalaSN, g.Dsc, k.KalaCode, k.Dsc, k.NoInPackage, k.ForooshCode, k.barcode, nm.Dsc "
                       "FROM Vemak..vw_finalProduct f INNER JOIN Vemak..aKala k ON k.KalaSN = f.KalaSN "
                       "LEFT JOIN Vemak..aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
                       "LEFT JOIN Vemak..aNoeMahsool nm ON nm.NoeMahsoolSN = k.NoeMahsoolID WHERE %1")
            .arg(range.text()),
        range.params);
    QHash<QString, GroupedProduct> products;
    for (const auto &row : rows.rows)
        products.insert(dbvalue::toText(row.at(0)), GroupedProduct{QVariantList(row.begin() + 1, row.end())});
    return products;
}

// The company of each warehouse: the company of the system location of the warehouse key's site.
QHash<QString, QString> warehouseCompanies(ProcContext &c)
{
    QHash<QString, QString> sites;
    for (const auto &row : c.query(QStringLiteral("SELECT l.Identifier, MIN(co.Sharh) FROM Common..uSystemLocation l "
                                                   "INNER JOIN Common..uCompany co ON co.CompanySN = l.CompanyID "
                                                   "WHERE l.Identifier IS NOT NULL GROUP BY l.Identifier"))
                               .rows) {
        if (const std::optional<Decimal> site = dbvalue::toDecimal(row.at(0)))
            sites.insert(site->normalized().toString(), dbvalue::toText(row.at(1)));
    }
    QHash<QString, QString> companies;
    for (const auto &row : c.query(QStringLiteral("SELECT VemakSN FROM Vemak..aVemak")).rows) {
        if (const std::optional<Decimal> key = dbvalue::toDecimal(row.at(0))) {
            const Decimal site = *key - key->floor();
            companies.insert(key->normalized().toString(), sites.value(site.normalized().toString()));
        }
    }
    return companies;
}

// The company of a warehouse key of a row.
QString groupedCompany(const QHash<QString, QString> &companies, const QVariant &warehouse)
{
    return companies.value(dbvalue::toDecimal(warehouse).value_or(Decimal()).normalized().toString());
}

// The rows of the day reports: the products of the key range (its conditions in `range`),
// dated in the range of the arguments 0 and 1; the values in order after the range's.
shamsi::StoredCondition groupedDayRows(ProcContext &c, const ReportWhere &range)
{
    ReportWhere w;
    w.add(QStringLiteral("r.KalaID IN (SELECT f.KalaSN FROM Vemak..vw_finalProduct f WHERE %1)").arg(range.text()), range.params);
    w.dates(QStringLiteral("r.SanadMoaserDate"), c.arg(0), c.arg(1));
    return {w.text(), w.params};
}

// A stored day (yymmdd) as its day number, so that days sort across 1399/1400.
int groupedDayNumber(const QString &stored)
{
    const std::optional<shamsi::Date> d = shamsi::parseText(stored);
    return d ? shamsi::dayNumber(*d) : 0;
}

// The date columns of a stored day: yyyy/mm/dd, the year, the month and the day.
QVariantList groupedDayColumns(const QString &stored)
{
    const std::optional<shamsi::Date> d = shamsi::parseText(stored);
    if (!d)
        return {stored, QVariant(), QVariant(), QVariant()};
    return {QStringLiteral("%1/%2/%3").arg(d->year).arg(d->month, 2, 10, QLatin1Char('0')).arg(d->day, 2, 10, QLatin1Char('0')),
            d->year, d->month, d->day};
}

QVector<ColumnInfo> groupedColumns(const QStringList &dateNames, const QStringList &tail)
{
    QVector<ColumnInfo> columns;
    for (const QString &n : dateNames)
        columns << resultColumn(n, n == dateNames.first() ? DbType::Text : DbType::Int32);
    columns << resultColumn(QStringLiteral("Company"), DbType::Text);
    for (const char *n : {"Goroohekala", "KalaCode", "kalaName"})
        columns << resultColumn(QString::fromLatin1(n), DbType::Text);
    columns << resultColumn(QStringLiteral("NoInPackage"), DbType::Decimal);
    for (const char *n : {"ForooshCode", "barcode", "Noemahsool"})
        columns << resultColumn(QString::fromLatin1(n), DbType::Text);
    for (const QString &n : tail)
        columns << resultColumn(n, n == QLatin1String("Branch") ? DbType::Text : DbType::Decimal);
    return columns;
}

// Per day of the range on which a final product of the key range moved, per company and
// product: the stock at the start and the end of the day (final movements since the first day
// of the day's year), production receipts, issues drawn on distribution requests, and all
// receipts and issues; `withTransfers` false leaves the transfers between warehouses out.
int stockProductionDispatch(ProcContext &c, bool withTransfers)
{
    ReportWhere range;
    const QHash<QString, GroupedProduct> products = finalProducts(c, c.arg(2), c.arg(3), range);
    ResultSet out;
    out.columns = groupedColumns({QStringLiteral("dateEbteda"), QStringLiteral("Year_"), QStringLiteral("Month_"),
                                  QStringLiteral("Day_")},
                                 {QStringLiteral("MojoodiEbteda"), QStringLiteral("MojoodiEnteha"), QStringLiteral("Tolid"),
                                  QStringLiteral("MizanErsal"), QStringLiteral("Varedeh"), QStringLiteral("Sadereh")});
    const std::optional<shamsi::Date> from = dateOfArgument(reportDateArgument(c.arg(0)));
    if (products.isEmpty()) {
        c.addResult(out);
        return 0;
    }
    const QHash<QString, QString> companies = warehouseCompanies(c);
    const QString goods = QStringLiteral("r.KalaID IN (SELECT f.KalaSN FROM Vemak..vw_finalProduct f WHERE %1)").arg(range.text());
    const QString transfers = withTransfers ? QString()
                                            : QStringLiteral(" AND s.TarakoneshID NOT IN (%1, %2)")
                                                  .arg(kGroupedTransferIn)
                                                  .arg(kGroupedTransferOut);

    // The stock before the first day: the year's final movements up to the day before it.
    struct Running {
        Decimal stock;
        int year = 0;
    };
    std::map<std::pair<QString, QString>, Running> running;  // (company, product)
    if (from && from->month * 100 + from->day > 101) {
        const shamsi::Date yearStart{from->year, 1, 1};
        const shamsi::StoredCondition before =
            shamsi::storedRangeCondition(QStringLiteral("r.SanadMoaserDate"), yearStart,
                                         shamsi::fromDayNumber(shamsi::dayNumber(*from) - 1));
        QVariantList params = range.params;
        params << before.params;
        const ResultSet opening = c.query(
            QStringLiteral("SELECT r.KalaID, r.SanadVemakID, SUM(ISNULL(r.MeghdareVaredeh, 0) - ISNULL(r.MeghdareSadereh, 0)) "
                           "FROM Vemak..aRadifeSanad r%1 WHERE %2 AND %3 AND r.SanadNahaee = 1%4 "
                           "GROUP BY r.KalaID, r.SanadVemakID")
                .arg(withTransfers ? QString() : QStringLiteral(" INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID"),
                     goods, before.sql, transfers),
            params);
        for (const auto &row : opening.rows) {
            Running &r = running[{groupedCompany(companies, row.at(1)), dbvalue::toText(row.at(0))}];
            r.stock += dbvalue::toDecimal(row.at(2)).value_or(Decimal());
            r.year = from->year;
        }
    }

    const shamsi::StoredCondition dayRows = groupedDayRows(c, range);
    const ResultSet days = c.query(
        QStringLiteral("SELECT r.KalaID, r.SanadVemakID, r.SanadMoaserDate, "
                       "SUM(ISNULL(r.MeghdareVaredeh, 0)), SUM(ISNULL(r.MeghdareSadereh, 0)), "
                       "SUM(CASE WHEN s.TarakoneshID = %1 THEN ISNULL(r.MeghdareVaredeh, 0) ELSE 0 END), "
                       "SUM(CASE WHEN s.MojavezID IS NOT NULL THEN ISNULL(r.MeghdareSadereh, 0) ELSE 0 END) "
                       "FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                       "WHERE %2 AND r.SanadNahaee = 1%3 "
                       "GROUP BY r.KalaID, r.SanadVemakID, r.SanadMoaserDate")
            .arg(kGroupedProductionReceipt)
            .arg(dayRows.sql, transfers),
        dayRows.params);

    // (day, company, product code, product) -> received, issued, produced, dispatched.
    struct DayFigures {
        QString stored;
        Decimal in, outQ, produced, dispatched;
    };
    std::map<std::tuple<int, QString, qint64, QString>, DayFigures> byDay;
    for (const auto &row : days.rows) {
        const QString product = dbvalue::toText(row.at(0));
        const QString stored = dbvalue::toText(row.at(2));
        const QString company = groupedCompany(companies, row.at(1));
        const qint64 code = products.value(product).columns.value(1).toLongLong();
        DayFigures &f = byDay[{groupedDayNumber(stored), company, code, product}];
        f.stored = stored;
        f.in += dbvalue::toDecimal(row.at(3)).value_or(Decimal());
        f.outQ += dbvalue::toDecimal(row.at(4)).value_or(Decimal());
        f.produced += dbvalue::toDecimal(row.at(5)).value_or(Decimal());
        f.dispatched += dbvalue::toDecimal(row.at(6)).value_or(Decimal());
    }
    for (const auto &[key, f] : byDay) {
        const auto &[day, company, code, product] = key;
        const int year = shamsi::fromDayNumber(day).year;
        Running &r = running[{company, product}];
        // A new year starts from its opening documents, which are movements of the year.
        if (r.year != year) {
            r.stock = Decimal();
            r.year = year;
        }
        QVector<QVariant> line;
        line << groupedDayColumns(f.stored) << company << products.value(product).columns;
        const Decimal start = r.stock;
        r.stock += f.in - f.outQ;
        line << dbvalue::fromDecimal(start) << dbvalue::fromDecimal(r.stock) << dbvalue::fromDecimal(f.produced)
             << dbvalue::fromDecimal(f.dispatched) << dbvalue::fromDecimal(f.in) << dbvalue::fromDecimal(f.outQ);
        out.rows << line;
    }
    c.addResult(out);
    return 0;
}

int stockWithoutTransfers(ProcContext &c)
{
    return stockProductionDispatch(c, false);
}

int stockAllDocuments(ProcContext &c)
{
    return stockProductionDispatch(c, true);
}

// Per day, company, final product and branch: the final issues drawn on distribution requests
// whose destination is a branch (Vw_Branch).
int dispatchToBranches(ProcContext &c)
{
    ReportWhere range;
    const QHash<QString, GroupedProduct> products = finalProducts(c, c.arg(2), c.arg(3), range);
    ResultSet out;
    out.columns = groupedColumns({QStringLiteral("MoaserDate"), QStringLiteral("year_"), QStringLiteral("Month_"),
                                  QStringLiteral("Day_")},
                                 {QStringLiteral("MizanErsal"), QStringLiteral("Branch")});
    if (products.isEmpty()) {
        c.addResult(out);
        return 0;
    }
    const QHash<QString, QString> companies = warehouseCompanies(c);
    const shamsi::StoredCondition dayRows = groupedDayRows(c, range);
    const ResultSet rows = c.query(
        QStringLiteral("SELECT r.KalaID, r.SanadVemakID, r.SanadMoaserDate, b.Dsc, SUM(ISNULL(r.MeghdareSadereh, 0)) "
                       "FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                       "INNER JOIN Vemak..tMojavez m ON m.MojavezSN = s.MojavezID "
                       "INNER JOIN Vemak..Vw_Branch b ON b.VemakSN = m.VemakID_Interface "
                       "WHERE %1 AND r.SanadNahaee = 1 AND r.SanadVaredeh = 0 "
                       "GROUP BY r.KalaID, r.SanadVemakID, r.SanadMoaserDate, b.Dsc")
            .arg(dayRows.sql),
        dayRows.params);
    std::map<std::tuple<int, QString, qint64, QString, QString>, std::pair<QString, Decimal>> lines;
    for (const auto &row : rows.rows) {
        const QString product = dbvalue::toText(row.at(0));
        const QString stored = dbvalue::toText(row.at(2));
        const QString company = groupedCompany(companies, row.at(1));
        auto &line = lines[{groupedDayNumber(stored), company, products.value(product).columns.value(1).toLongLong(), product,
                            dbvalue::toText(row.at(3))}];
        line.first = stored;
        line.second += dbvalue::toDecimal(row.at(4)).value_or(Decimal());
    }
    for (const auto &[key, line] : lines) {
        const auto &[day, company, code, product, branch] = key;
        QVector<QVariant> values;
        values << groupedDayColumns(line.first) << company << products.value(product).columns
               << dbvalue::fromDecimal(line.second) << branch;
        out.rows << values;
    }
    c.addResult(out);
    return 0;
}

}  // namespace

void registerGroupedReportProcedures()
{
    const char *list = "varchar(8000)";
    const char *date = "varchar(10)";
    registerProcedure({QStringLiteral("SP_SHowPricingDoc"), kWarehouse,
                       {in("@VemakIDs", list), in("@NoeVemakIDs", list), in("@FromDate", date), in("@ToDate", date),
                        in("@FromKalaCode", "float"), in("@ToKalaCode", "float")},
                       showPricingDoc, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("Sp_RptTotalInventoryDocs_Accounting"), kWarehouse,
                       {in("@FromDate", date), in("@ToDate", date), in("@TarakoneshIDs", list), in("@VemakIDs", list),
                        in("@NoeVemakIDs", list)},
                       totalInventoryDocsAccounting, ProcAccess::ReadsOnly});
    const QVector<ProcParam> dayParams = {in("@FromDate", date), in("@ToDate", date), in("@FromKalaSN", kKeyType),
                                          in("@ToKalaSN", kKeyType)};
    registerProcedure({QStringLiteral("SP_Mojoodi_Tolid_Foroosh_Varedeh_Sadereh_Total"), kWarehouse, dayParams,
                       stockWithoutTransfers, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("SP_Mojoodi_Tolid_Foroosh_Varedeh_Sadereh_Total_AllDocuments"), kWarehouse, dayParams,
                       stockAllDocuments, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("SP_MizanErsal_beShobe_Total"), kWarehouse, dayParams, dispatchToBranches,
                       ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
