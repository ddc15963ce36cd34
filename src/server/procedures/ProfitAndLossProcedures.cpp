// The daily profit and loss ("sp_RptSoodAndZiyan") and the monthly plan, production and sales
// report ("sp_Mizan_Barnameh_Tolid_backup_").
//
// "sp_RptSoodAndZiyan" (text, from, to, mode): the text is not read; a blank date is an open
// end. Mode 0 gives one row per product with sales or returns in the range (the sales
// stand-in), mode 1 one row of totals. Per product:
//  - Sale and Bargasht: the range's sales and returns amounts;
//  - the materials of the bottles sold (sold less returned) by the product's first structure
//    at each material's average rate over the range, split by the materials' elements (the
//    cost computation's classification; "Other" is colour and essence); Rialmavad their sum;
//  - wages and overhead, fixed and variable (Std_BackList), spread by bottles sold;
//  - administrative, distribution and sales, financial, variable sales and advertising
//    expenses (the cost types' amounts under their line) spread by sales amount;
//  - Moghayeratformul: the value of the range's production issues less the structures'
//    standard use of the range's production receipts, spread by bottles produced;
//  - karmozd: the commission of the product's production receipts of the range;
//  - profit: sales less returns less every cost above.
// A monthly amount (Std_BackList, a cost type's month) counts by the share of its days the
// range covers; a dated amount by the share of its own days the range covers. Mode 1 sums the
// rows of mode 0; its totals are their parts: SaleKhales = sale − returns, rialmavad = the
// materials and Moghayeratformul, jamhazinehabejozmavad = overhead, wages and commission,
// SodNakhales = SaleKhales − both, jamhazineha = the five expenses, sod = SodNakhales −
// jamhazineha (the sum of profit). Sums over document and sales rows are SQL aggregates.
//
// "sp_Mizan_Barnameh_Tolid_backup_" (yy, first month, last month): the year by the two-digit
// rule, a month 0 an open end (1 and 12), a first month after the last one no month. One row
// per product planned, produced or sold in those months, under the factory of its plan.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "server/engine/Procedures.h"
#include "server/procedures/CostRules.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QHash>
#include <QMap>
#include <algorithm>

namespace vemak::server {

namespace {

namespace cr = costrules;

// The grid's columns of mode 0, in the screen's caption order.
const char *const kProfitColumns[] = {"kalacode",         "forooshcode",       "KalaName",       "Sale",          "Bargasht",
                                      "hazinehtabligh",   "Rialmavad",         "mavadavalie",    "rangvaesans",   "kartoon",
                                      "botry",            "darb",              "etiket",         "DastmozdSabet", "DastmozdMotaghayer",
                                      "SarbarSabet",      "SarbarMotaghayer",  "EdariSabet",     "SaleSabet",     "MaliSabet",
                                      "Moghayeratformul", "ForooshMotaghayer", "karmozd",        "profit"};

// The summary's fields; dastmozdmotaghayer closes the list so that its totals stay their parts.
const char *const kSummaryColumns[] = {"sale",       "SaleKhales",        "Mavad",          "kartoon",
                                       "botry",      "darb",              "etiket",         "Moghayeratformul",
                                       "rialmavad",  "sarbarsabet",       "sarbarmotaghayer", "dastmozdsabet",
                                       "karmozd",    "jamhazinehabejozmavad", "SodNakhales", "edarisabet",
                                       "salesabet",  "ForooshMotaghayer", "malisabet",      "hazinehtabligh",
                                       "jamhazineha", "sod",              "dastmozdmotaghayer"};

// One product's figures; elements by the classification's index.
struct ProfitRow {
    QVariant product;
    double sale = 0, returns = 0, bottles = 0, produced = 0, commission = 0;
    double elements[cr::kElements] = {};
    double wageFixed = 0, wageVariable = 0, overheadFixed = 0, overheadVariable = 0;
    double expenses[cr::kExpenseLines] = {};
    double variance = 0;
    double materials() const
    {
        double t = 0;
        for (double e : elements)
            t += e;
        return t;
    }
    double profit() const
    {
        double t = sale - returns - materials() - variance - wageFixed - wageVariable - overheadFixed - overheadVariable - commission;
        for (int l = 1; l < cr::kExpenseLines; ++l)
            if (l != 5)
                t -= expenses[l];
        return t;
    }
};

// The share of a span of days [first, last] that the range [from, to] covers.
double coveredShare(int first, int last, int from, int to)
{
    if (last < first)
        return 0;
    const int lo = std::max(first, from);
    const int hi = std::min(last, to);
    return hi < lo ? 0.0 : double(hi - lo + 1) / double(last - first + 1);
}

int profitYear(int sal)
{
    return sal < 100 ? shamsi::yearFromTwoDigits(sal) : sal;
}

class ProfitRun {
public:
    ProfitRun(ProcContext &c, const QVariant &from, const QVariant &to) : m_c(c)
    {
        m_from = dateOfArgument(from);
        m_to = dateOfArgument(to);
        m_range = [from, to](const char *column) { return storedDateRange(QLatin1String(column), from, to); };
        m_firstDay = shamsi::dayNumber(m_from ? *m_from : shamsi::Date{shamsi::kFirstStoredYear, 1, 1});
        m_lastDay = shamsi::dayNumber(m_to ? *m_to
                                          : shamsi::Date{shamsi::kLastStoredYear, 12,
                                                         shamsi::monthLength(shamsi::kLastStoredYear, 12)});
    }

    QList<ProfitRow> rows()
    {
        readSales();
        readProduction();
        if (m_rows.isEmpty())
            return {};
        readMaterials();
        spreadAmounts();
        QList<ProfitRow> out;
        for (const QString &k : std::as_const(m_sold))
            out.append(m_rows.value(k));
        return out;
    }

private:
    ProfitRow &row(const QVariant &product)
    {
        ProfitRow &r = m_rows[cr::key(product)];
        r.product = product;
        return r;
    }

    void readSales()
    {
        const shamsi::StoredCondition range = m_range("Date");
        const ResultSet rows = m_c.query(
            QStringLiteral("SELECT MahsolID, SUM(CASE WHEN Bargasht = 0 THEN Rial ELSE 0 END), "
                           "SUM(CASE WHEN Bargasht <> 0 THEN Rial ELSE 0 END), "
                           "SUM(CASE WHEN Bargasht = 0 THEN Tedadbotry ELSE -Tedadbotry END) FROM %1 WHERE %2 GROUP BY MahsolID")
                .arg(cr::salesTable(m_c, kWarehouse), range.sql),
            range.params);
        for (int i = 0; i < rows.rowCount(); ++i) {
            ProfitRow &r = row(rows.value(i, 0));
            r.sale = cr::number(rows.value(i, 1));
            r.returns = cr::number(rows.value(i, 2));
            r.bottles = cr::number(rows.value(i, 3));
            m_sold.append(cr::key(rows.value(i, 0)));
        }
    }

    // Bottles produced per product and the commission they carry, from final receipts.
    void readProduction()
    {
        const shamsi::StoredCondition range = m_range("r.SanadMoaserDate");
        const ResultSet rows = m_c.query(
            QStringLiteral("SELECT r.KalaID, SUM(r.MeghdareVaredeh), SUM(r.MeghdareVaredeh * %4) "
                           "FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
                           "WHERE s.TarakoneshID = %1 AND s.Vaziyat >= %2 AND r.KalaID IS NOT NULL AND %3 GROUP BY r.KalaID")
                .arg(cr::kProductionReceipt)
                .arg(cr::kFinalState)
                .arg(range.sql, cr::commissionPerBottle()),
            range.params);
        for (int i = 0; i < rows.rowCount(); ++i) {
            ProfitRow &r = row(rows.value(i, 0));
            r.produced = cr::number(rows.value(i, 1));
            r.commission = cr::number(rows.value(i, 2));
        }
    }

    // Each product's material cost per bottle by element, then the sold bottles' cost and the
    // variance of the range's production issues against the structures' standard use.
    void readMaterials()
    {
        QStringList keys;
        for (const ProfitRow &r : std::as_const(m_rows))
            keys << dbvalue::toText(r.product);
        const ResultSet lines = cr::structureLines(m_c, keys.join(u','), false);
        QStringList materials;
        for (int i = 0; i < lines.rowCount(); ++i)
            materials << dbvalue::toText(lines.value(i, 1));
        materials.removeDuplicates();
        const QHash<QString, double> rates =
            materials.isEmpty() ? QHash<QString, double>{}
                                : cr::averageRates(m_c, materials.join(u','), m_range("r.SanadMoaserDate"));
        QHash<QString, std::array<double, cr::kElements>> perBottle;
        for (int i = 0; i < lines.rowCount(); ++i) {
            const int element = std::clamp(lines.value(i, 3).toInt(), 0, cr::kElements - 1);
            perBottle[cr::key(lines.value(i, 0))][element] +=
                cr::number(lines.value(i, 2)) * rates.value(cr::key(lines.value(i, 1)));
        }
        double standard = 0;
        double produced = 0;
        for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
            const std::array<double, cr::kElements> unit = perBottle.value(it.key());
            for (int e = 0; e < cr::kElements; ++e) {
                it->elements[e] = it->bottles * unit[e];
                standard += it->produced * unit[e];
            }
            produced += it->produced;
        }
        const shamsi::StoredCondition range = m_range("r.SanadMoaserDate");
        const double issued = cr::number(m_c.scalar(
            QStringLiteral("SELECT SUM(ISNULL(x.GheymateSadereh, 0)) FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
                           "INNER JOIN aRialeSanad x ON x.RadifeSanadID = r.RadifeSanadSN "
                           "WHERE s.TarakoneshID = %1 AND s.Vaziyat >= %2 AND %3")
                .arg(cr::kProductionIssue)
                .arg(cr::kFinalState)
                .arg(range.sql),
            range.params));
        for (ProfitRow &r : m_rows)
            r.variance = cr::share(issued - standard, r.produced, produced);
    }

    double coveredMonth(int year, int month) const
    {
        if (month < 1 || month > 12 || year < shamsi::kFirstStoredYear || year > shamsi::kLastStoredYear)
            return 0;
        return coveredShare(shamsi::dayNumber(year, month, 1), shamsi::dayNumber(year, month, shamsi::monthLength(year, month)),
                            m_firstDay, m_lastDay);
    }

    // The wages and overhead of the months and the expense lines, each as the range covers it,
    // spread over the products sold.
    void spreadAmounts()
    {
        double wages[2] = {}, overhead[2] = {};
        const ResultSet months = m_c.query(QStringLiteral(
            "SELECT Sal, Mah, ISNULL(Dastmozd, 0), ISNULL(DastmozdMotaghayer, 0), ISNULL(Sarbar, 0), ISNULL(SarbarMotaghayer, 0) "
            "FROM Std_BackList"));
        for (int i = 0; i < months.rowCount(); ++i) {
            const double part = coveredMonth(profitYear(months.value(i, 0).toInt()), months.value(i, 1).toInt());
            wages[0] += part * cr::number(months.value(i, 2));
            wages[1] += part * cr::number(months.value(i, 3));
            overhead[0] += part * cr::number(months.value(i, 4));
            overhead[1] += part * cr::number(months.value(i, 5));
        }
        double lines[cr::kExpenseLines] = {};
        const ResultSet costs = m_c.query(QStringLiteral("SELECT t.Satr, h.sal, h.Mah, h.fDate, h.tDate, ISNULL(h.Cost, 0) FROM aCostHistory h "
                                                         "INNER JOIN Tsp_Std_HazinehSatr t ON t.Costtypeid = h.Costtypeid"));
        for (int i = 0; i < costs.rowCount(); ++i) {
            const int line = std::clamp(costs.value(i, 0).toInt(), 0, cr::kExpenseLines - 1);
            double part = 0;
            if (!dbvalue::isNull(costs.value(i, 2))) {
                part = coveredMonth(profitYear(costs.value(i, 1).toInt()), costs.value(i, 2).toInt());
            } else {
                const std::optional<shamsi::Date> first = shamsi::parseText(dbvalue::toText(costs.value(i, 3)));
                std::optional<shamsi::Date> last = shamsi::parseText(dbvalue::toText(costs.value(i, 4)));
                if (first && !last)
                    last = first;
                if (first)
                    part = coveredShare(shamsi::dayNumber(*first), shamsi::dayNumber(*last), m_firstDay, m_lastDay);
            }
            lines[line] += part * cr::number(costs.value(i, 5));
        }
        double bottles = 0, sales = 0;
        for (const QString &k : std::as_const(m_sold)) {
            bottles += m_rows[k].bottles;
            sales += m_rows[k].sale;
        }
        for (const QString &k : std::as_const(m_sold)) {
            ProfitRow &r = m_rows[k];
            r.wageFixed = cr::share(wages[0], r.bottles, bottles);
            r.wageVariable = cr::share(wages[1], r.bottles, bottles);
            r.overheadFixed = cr::share(overhead[0], r.bottles, bottles);
            r.overheadVariable = cr::share(overhead[1], r.bottles, bottles);
            for (int l = 1; l < cr::kExpenseLines; ++l)
                r.expenses[l] = l == 5 ? 0.0 : cr::share(lines[l], r.sale, sales);
        }
    }

    ProcContext &m_c;
    std::optional<shamsi::Date> m_from, m_to;
    std::function<shamsi::StoredCondition(const char *)> m_range;
    int m_firstDay = 0, m_lastDay = 0;
    QHash<QString, ProfitRow> m_rows;  // sold or produced in the range
    QStringList m_sold;                // the report's products, in the sales' order
};

// Columns before `texts` are texts, the rest amounts.
ResultSet profitResult(const char *const *names, int count, int texts)
{
    ResultSet rs;
    for (int i = 0; i < count; ++i)
        rs.columns.append(resultColumn(QString::fromLatin1(names[i]), i < texts ? DbType::Text : DbType::Double));
    return rs;
}

int rptSoodAndZiyan(ProcContext &c)
{
    const qint64 mode = c.isNull(3) ? 0 : c.integer(3, -1);
    if (mode != 0 && mode != 1)
        throw DbError(QStringLiteral("نوع گزارش سود و زيان نادرست است"));
    // The print-out's statement writes the dates bare: a 14xx date arrives without its zero.
    ProfitRun run(c, digitsDate(c.text(1)), digitsDate(c.text(2)));
    const QList<ProfitRow> rows = run.rows();
    if (mode == 1) {
        double t[std::size(kSummaryColumns)] = {};
        enum { Sale, Khales, Mavad, Kartoon, Botry, Darb, Etiket, Moghayerat, RialMavad, SarbarSabet, SarbarMot, DastmozdSabet,
               Karmozd, JamTolid, SodNakhales, Edari, SaleSabet, ForooshMot, Mali, Tabligh, JamHazineha, Sod, DastmozdMot };
        for (const ProfitRow &r : rows) {
            t[Sale] += r.sale;
            t[Khales] += r.sale - r.returns;
            t[Mavad] += r.elements[0] + r.elements[cr::kOtherElement];
            t[Kartoon] += r.elements[1];
            t[Botry] += r.elements[2];
            t[Darb] += r.elements[3];
            t[Etiket] += r.elements[4];
            t[Moghayerat] += r.variance;
            t[SarbarSabet] += r.overheadFixed;
            t[SarbarMot] += r.overheadVariable;
            t[DastmozdSabet] += r.wageFixed;
            t[DastmozdMot] += r.wageVariable;
            t[Karmozd] += r.commission;
            t[Edari] += r.expenses[1];
            t[SaleSabet] += r.expenses[2];
            t[Mali] += r.expenses[3];
            t[Tabligh] += r.expenses[4];
            t[ForooshMot] += r.expenses[6];
        }
        t[RialMavad] = t[Mavad] + t[Kartoon] + t[Botry] + t[Darb] + t[Etiket] + t[Moghayerat];
        t[JamTolid] = t[SarbarSabet] + t[SarbarMot] + t[DastmozdSabet] + t[DastmozdMot] + t[Karmozd];
        t[SodNakhales] = t[Khales] - t[RialMavad] - t[JamTolid];
        t[JamHazineha] = t[Edari] + t[SaleSabet] + t[ForooshMot] + t[Mali] + t[Tabligh];
        t[Sod] = t[SodNakhales] - t[JamHazineha];
        ResultSet rs = profitResult(kSummaryColumns, int(std::size(kSummaryColumns)), 0);
        QVector<QVariant> line;
        for (double v : t)
            line.append(cr::money(v));
        rs.rows.append(line);
        c.addResult(rs);
        return 0;
    }
    ResultSet rs = profitResult(kProfitColumns, int(std::size(kProfitColumns)), 3);
    QStringList keys;
    for (const ProfitRow &r : rows)
        keys << dbvalue::toText(r.product);
    QHash<QString, QVector<QVariant>> names;
    if (!keys.isEmpty()) {
        const ResultSet goods =
            c.query(QStringLiteral("SELECT KalaSN, KalaCode, ForooshCode, Dsc FROM aKala WHERE KalaSN IN (%1)").arg(keys.join(u',')));
        for (int i = 0; i < goods.rowCount(); ++i)
            names.insert(cr::key(goods.value(i, 0)), {goods.value(i, 1), goods.value(i, 2), goods.value(i, 3)});
    }
    QMap<QString, QVector<QVariant>> ordered;
    for (const ProfitRow &r : rows) {
        QVector<QVariant> n = names.value(cr::key(r.product), {QVariant(), QVariant(), QVariant()});
        QVector<QVariant> line{n[0], n[1], n[2]};
        for (double v : {r.sale, r.returns, r.expenses[4], r.materials(), r.elements[0], r.elements[cr::kOtherElement],
                         r.elements[1], r.elements[2], r.elements[3], r.elements[4], r.wageFixed, r.wageVariable, r.overheadFixed,
                         r.overheadVariable, r.expenses[1], r.expenses[2], r.expenses[3], r.variance, r.expenses[6], r.commission,
                         r.profit()})
            line.append(cr::money(v));
        ordered.insert(dbvalue::toText(n[0]).rightJustified(20, u' ') + cr::key(r.product), line);
    }
    for (const QVector<QVariant> &line : std::as_const(ordered))
        rs.rows.append(line);
    c.addResult(rs);
    return 0;
}

int mizanBarnamehTolid(ProcContext &c)
{
    QString yearText = c.text(0).trimmed();
    if (isDigits(yearText) && yearText.size() == 1)
        yearText.prepend(u'0');
    if (!isDigits(yearText) || (yearText.size() != 2 && yearText.size() != 4))
        throw DbError(QStringLiteral("سال «%1» براي گزارش برنامه توليد نادرست است").arg(yearText));
    const int year = yearText.size() == 2 ? shamsi::yearFromTwoDigits(yearText.toInt()) : yearText.toInt();
    int first = int(c.integer(1, 0));
    int last = int(c.integer(2, 0));
    if (first < 0 || first > 12 || last < 0 || last > 12)
        throw DbError(QStringLiteral("ماه براي گزارش برنامه توليد نادرست است"));
    if (first == 0)
        first = 1;
    if (last == 0)
        last = 12;
    // A reversed range names no month: its day range is empty, and so is the plan's.
    const auto range = [&](const char *column) {
        return first > last ? shamsi::StoredCondition{QStringLiteral("1 = 0"), {}}
                            : shamsi::storedRangeCondition(QLatin1String(column), shamsi::Date{year, first, 1},
                                                           shamsi::Date{year, last, shamsi::monthLength(year, last)});
    };
    const shamsi::StoredCondition made = range("r.SanadMoaserDate");
    const shamsi::StoredCondition sold = range("Date");
    const QString plan = QStringLiteral("SELECT KalaID, MIN(FactoryID) AS FactoryID, SUM(Meghdar) AS Meghdar "
                                        "FROM ProductPlanning..pBarnamehTolidMahaneh WHERE Sal = ? AND Mah BETWEEN ? AND ? GROUP BY KalaID");
    const QString production = QStringLiteral("SELECT r.KalaID, SUM(r.MeghdareVaredeh) AS Tolid FROM aRadifeSanad r "
                                              "INNER JOIN aSanad s ON s.SanadSN = r.SanadID WHERE s.TarakoneshID = %1 "
                                              "AND s.Vaziyat >= %2 AND r.KalaID IS NOT NULL AND %3 GROUP BY r.KalaID")
                                   .arg(cr::kProductionReceipt)
                                   .arg(cr::kFinalState)
                                   .arg(made.sql);
    const QString sales = QStringLiteral("SELECT MahsolID, SUM(CASE WHEN Bargasht = 0 THEN 1 ELSE -1 END * ISNULL(TedadKartoon, 0)) AS Kartoon, "
                                         "SUM(CASE WHEN Bargasht = 0 THEN 1 ELSE -1 END * Rial) AS Rial, "
                                         "SUM(CASE WHEN Bargasht = 0 THEN 1 ELSE -1 END * ISNULL(Sood, 0)) AS Margin "
                                         "FROM %1 WHERE %2 GROUP BY MahsolID")
                              .arg(cr::salesTable(c, kWarehouse), sold.sql);
    QVariantList params;
    for (int pass = 0; pass < 2; ++pass) {
        params << year << first << last;
        params << made.params << sold.params;
    }
    c.addResult(c.query(
        QStringLiteral("SELECT f.Name AS [كارخانه], k.KalaCode AS [كد كالا], k.Dsc AS [عنوان كالا], ISNULL(p.Meghdar, 0) AS [برنامه توليد], "
                       "ISNULL(t.Tolid, 0) AS [ميزان توليد], ISNULL(s.Kartoon, 0) AS [فروش كارتني], ISNULL(s.Rial, 0) AS [فروش ريالي], "
                       "ISNULL(s.Rial, 0) - ISNULL(s.Margin, 0) AS [فروش ريالي با كسر مارجين] "
                       "FROM (SELECT KalaID FROM (%1) a UNION SELECT KalaID FROM (%2) b UNION SELECT MahsolID FROM (%3) d) ids "
                       "INNER JOIN aKala k ON k.KalaSN = ids.KalaID "
                       "LEFT JOIN (%1) p ON p.KalaID = ids.KalaID LEFT JOIN (%2) t ON t.KalaID = ids.KalaID "
                       "LEFT JOIN (%3) s ON s.MahsolID = ids.KalaID "
                       "LEFT JOIN ProductPlanning..pFactory f ON f.FactorySN = p.FactoryID "
                       "ORDER BY f.Name, k.KalaCode")
            .arg(plan, production, sales),
        params));
    return 0;
}

}  // namespace

void registerProfitAndLossProcedures()
{
    registerProcedure({QStringLiteral("sp_RptSoodAndZiyan"), kWarehouse,
                       {in("@Text", "nvarchar(100)"), in("@FromDate", "varchar(8)"), in("@ToDate", "varchar(8)"), in("@Mode", "int")},
                       rptSoodAndZiyan, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_Mizan_Barnameh_Tolid_backup_"), kWarehouse,
                       {in("@Sal", "varchar(4)"), in("@AzMah", "int"), in("@TaMah", "int")}, mizanBarnamehTolid,
                       ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
