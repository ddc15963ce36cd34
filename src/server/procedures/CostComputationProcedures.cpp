// The finished-goods cost computation ("_Sp_BahayTamamshodeh_Report"), the delete of one of
// its versions ("Delete_BahayTamamshodeh_Danger") and the two result sources read as procedures
// (the cost rows and the materials used).
//
// A run adds one version (Tsp_BT_Master) of a Shamsi year and month and its result rows, all
// in the call's one transaction: a failure anywhere leaves neither the version nor any row.
//  - Production: the final product receipts (transaction 10) of the period, in bottles.
//  - A product's material cost per bottle is Σ structure quantity × the material's rate.
//    Methods 0-2 read the product's first structure (as the contractor kardex does), method 3
//    its latest; the rate is, by method, 0 the average of the material's valued receipts from
//    the year's start to the month's end, 1 its last receipt's rate up to the month's end,
//    2 the month's average, 3 the price #KalaFixedPrice gives the material (codes compared as
//    numbers). Method 4 takes the price #KalaFixedPrice gives the product as its whole material
//    cost. A rate that nothing gives is 0; without #KalaFixedPrice every fixed price is 0.
//  - Elements: a material's goods group (Tsp_Std_GoroohMavad) makes it raw material, carton,
//    bottle, cap or label; any other material counts under "Other". The month's wages and
//    overhead (Std_BackList) are spread over the products by bottles produced; the commission
//    is the product's commission of price base data (akarmozd) for the receipt's counterparty
//    and day, per bottle.
//  - Goods manufactured and sold, per product: those produced or sold in the year and those the
//    versions the two views open at report, so that a product in stock not yet moved this year
//    keeps its row and rate. The year opens with its opening documents; a month opens at the
//    year-to-date closing of the month before (the opening documents, the production receipts
//    and the sales side's sales and returns of the months before), at the closing rate of the
//    newest version of the month before; production at this run's cost, sales and returns from
//    the sales side's daily figures, closing stock at the average rate of the goods ready for
//    sale, and the cost of the goods sold as the difference. Both views count the same
//    movements, so at the month's end they close at the same quantity; its value may differ,
//    the year's wages and overhead being spread over the year's production, the month's over
//    the month's.
//  - The profit-and-loss statement: every total line is computed from the lines above it, the
//    expenses from the cost types' amounts of the period under their statement line.
// Rows with Sarjam 1 cover the year's start to the month's end, Sarjam 0 the month. Sums over
// document rows are SQL aggregates; only the per-product figures are combined here.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "server/engine/Procedures.h"
#include "server/procedures/CostRules.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QHash>
#include <QMap>
#include <cmath>

namespace vemak::server {

namespace {

constexpr int kCostProductionReceipt = costrules::kProductionReceipt;
constexpr int kCostFinalState = costrules::kFinalState;
constexpr int kElements = costrules::kElements;
constexpr int kOtherElement = costrules::kOtherElement;

const char16_t *const kElementNames[kElements] = {u"مواد اوليه", u"كارتن", u"بطري", u"درب", u"اتيكت", u"ساير"};

// The year argument: two digits by the program's rule (50-99 the 1300s, 00-49 the 1400s) or four.
int costYear(const QString &text)
{
    QString t = text.trimmed();
    // A year written as a bare number in a statement ("02") arrives without its zero.
    if (isDigits(t) && t.size() == 1)
        t.prepend(u'0');
    if (isDigits(t) && t.size() == 2)
        return shamsi::yearFromTwoDigits(t.toInt());
    if (isDigits(t) && t.size() == 4 && t.toInt() >= shamsi::kFirstStoredYear && t.toInt() <= shamsi::kLastStoredYear)
        return t.toInt();
    throw DbError(QStringLiteral("سال «%1» براي محاسبه بهاي تمام شده نادرست است").arg(t));
}

struct CostPeriod {
    QString from;
    QString to;
};

// One line of the structure a product is costed on.
struct CostLine {
    QVariant material;
    double quantity = 0;
    double rate = 0;
    int element = kOtherElement;
};

// What one product's production of a period comes to.
struct CostFigures {
    double bottles = 0;
    double elements[kElements] = {};
    double wages = 0;
    double overhead = 0;
    double commission = 0;
    double total() const
    {
        double t = wages + overhead + commission;
        for (double e : elements)
            t += e;
        return t;
    }
    double materials() const
    {
        double t = 0;
        for (double e : elements)
            t += e;
        return t;
    }
};

class CostRun {
public:
    CostRun(ProcContext &c, int year, int month, int method) : m_c(c), m_year(year), m_month(month), m_method(method)
    {
        const int last = shamsi::monthLength(year, month);
        m_periods[1] = {shamsi::storedText({year, 1, 1}), shamsi::storedText({year, month, last})};
        m_periods[0] = {shamsi::storedText({year, month, 1}), m_periods[1].to};
    }

    int run(const QVariant &user)
    {
        readSalesPlace();
        m_c.exec(QStringLiteral("IF OBJECT_ID('tempdb..#Tsp_BT_Khat') IS NOT NULL DROP TABLE #Tsp_BT_Khat"));
        m_c.exec(QStringLiteral("CREATE TABLE #Tsp_BT_Khat (Mahsol decimal(18,3), KalaID decimal(18,3), Meghdar float, "
                                "Nerkh float, Onsor smallint)"));
        addVersion(user);
        readProduction();
        readStructures();
        readOpeningRates();
        for (int s = 0; s < 2; ++s)
            costPeriod(s);
        writeCostRows();
        writeMonthDetail();
        double total = 0;
        for (const CostFigures &f : m_figures[0])
            total += f.total();
        for (int s = 0; s < 2; ++s)
            writeStatement(s, writeManufactured(s));
        m_c.exec(QStringLiteral("UPDATE Tsp_BT_Master SET MohasebehRial = ? WHERE ID = ?"), {costrules::money(total), m_id});
        m_c.exec(QStringLiteral("DROP TABLE #Tsp_BT_Khat"));
        return 0;
    }

private:
    QString period(int s, const char *column, QVariantList &params) const
    {
        params << m_periods[s].from << m_periods[s].to;
        return QStringLiteral("(%1 >= ? AND %1 <= ?)").arg(QLatin1String(column));
    }

    void readSalesPlace()
    {
        m_sales = costrules::salesTable(m_c, kWarehouse);
    }

    void addVersion(const QVariant &user)
    {
        const int version =
            m_c.scalar(QStringLiteral("SELECT ISNULL(MAX(Version), 0) + 1 FROM Tsp_BT_Master WHERE Sal = ? AND Mah = ?"),
                       {m_year, m_month})
                .toInt();
        const QString today = m_c.scalar(QStringLiteral("SELECT dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'LONG')")).toString();
        const std::optional<shamsi::Date> day = shamsi::parseText(today);
        m_c.exec(QStringLiteral("INSERT INTO Tsp_BT_Master (Sal, Mah, Version, MohasebehRial, Date, Method, FlgDisplay, "
                                "FromDate, ToDate, UserID) VALUES (?, ?, ?, 0, ?, ?, 1, ?, ?, ?)"),
                 {m_year, m_month, version, day ? QVariant(shamsi::storedText(*day)) : QVariant(), m_method,
                  m_periods[1].from, m_periods[1].to, user});
        m_id = m_c.scalar(QStringLiteral("SELECT MAX(ID) FROM Tsp_BT_Master")).toInt();
    }

    // Bottles produced per product in both periods, and the commission they carry.
    void readProduction()
    {
        QVariantList params{m_periods[0].from, m_periods[0].from};
        const QString range = period(1, "r.SanadMoaserDate", params);
        const ResultSet rows = m_c.query(
            QStringLiteral(
                "SELECT r.KalaID, SUM(r.MeghdareVaredeh), "
                "SUM(CASE WHEN r.SanadMoaserDate >= ? THEN r.MeghdareVaredeh ELSE 0 END), SUM(r.MeghdareVaredeh * %4), "
                "SUM(CASE WHEN r.SanadMoaserDate >= ? THEN r.MeghdareVaredeh * %4 ELSE 0 END) "
                "FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
                "WHERE s.TarakoneshID = %1 AND s.Vaziyat >= %2 AND r.KalaID IS NOT NULL AND %3 "
                "GROUP BY r.KalaID")
                .arg(kCostProductionReceipt)
                .arg(kCostFinalState)
                .arg(range, costrules::commissionPerBottle()),
            params);
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QString key = costrules::key(rows.value(i, 0));
            m_products.insert(key, rows.value(i, 0));
            m_figures[1][key].bottles = costrules::number(rows.value(i, 1));
            m_figures[0][key].bottles = costrules::number(rows.value(i, 2));
            m_figures[1][key].commission = costrules::number(rows.value(i, 3));
            m_figures[0][key].commission = costrules::number(rows.value(i, 4));
        }
    }

    // The prices the clerk imported on this session; none imported prices nothing. Prices a
    // reopening of the session dropped refuse the run: priced without them it would be stored
    // as if it had them.
    bool fixedPrices() const
    {
        return m_c.callerTableExists(QStringLiteral("#KalaFixedPrice"),
                                     QStringLiteral("قيمتهاي ثابت را دوباره با «درج قيمت» وارد كنيد و سپس دوباره محاسبه كنيد."));
    }

    // The price #KalaFixedPrice gives each goods item, by key.
    QHash<QString, double> fixedPriceOf(const QString &keys)
    {
        QHash<QString, double> prices;
        if (!fixedPrices())
            return prices;
        const ResultSet rows = m_c.query(QStringLiteral("SELECT k.KalaSN, MAX(f.Price) FROM #KalaFixedPrice f "
                                                        "INNER JOIN aKala k ON CONVERT(bigint, k.KalaCode) = CONVERT(bigint, f.KalaCode) "
                                                        "WHERE ISNUMERIC(f.KalaCode) = 1 AND k.KalaSN IN (%1) GROUP BY k.KalaSN")
                                             .arg(keys));
        for (int i = 0; i < rows.rowCount(); ++i)
            prices.insert(costrules::key(rows.value(i, 0)), costrules::number(rows.value(i, 1)));
        return prices;
    }

    QHash<QString, double> averageRates(const QString &materials, const QString &from, const QString &to)
    {
        return costrules::averageRates(m_c, materials, shamsi::storedRangeCondition(QStringLiteral("r.SanadMoaserDate"), from, to));
    }

    // The rate of each material's last valued receipt up to the month's end, of any year: one
    // statement for every material, each finding its own last receipt.
    QHash<QString, double> lastRates(const QString &materials)
    {
        const shamsi::StoredCondition upTo =
            shamsi::storedRangeCondition(QStringLiteral("l.SanadMoaserDate"), std::nullopt, shamsi::parseText(m_periods[0].to));
        const QString money = QStringLiteral("(SELECT SUM(ISNULL(x.GheymateVaredeh, 0)) FROM aRialeSanad x WHERE x.RadifeSanadID = %1.RadifeSanadSN)");
        const ResultSet last = m_c.query(
            QStringLiteral("SELECT k.KalaSN, r.MeghdareVaredeh, %4 AS Rial FROM aKala k "
                           "INNER JOIN aRadifeSanad r ON r.RadifeSanadSN = "
                           "(SELECT TOP 1 l.RadifeSanadSN FROM aRadifeSanad l INNER JOIN aSanad s ON s.SanadSN = l.SanadID "
                           "WHERE l.KalaID = k.KalaSN AND %2 AND s.TarakoneshID < 100 AND s.Vaziyat >= %3 AND l.MeghdareVaredeh > 0 "
                           "AND %5 > 0 ORDER BY %6, l.RadifeSanadSN DESC) "
                           "WHERE k.KalaSN IN (%1)")
                .arg(materials, upTo.sql)
                .arg(kCostFinalState)
                .arg(money.arg(QStringLiteral("r")), money.arg(QStringLiteral("l")),
                     shamsi::storedDateOrder(QStringLiteral("l.SanadMoaserDate"), true)),
            upTo.params);
        QHash<QString, double> rates;
        for (int i = 0; i < last.rowCount(); ++i)
            rates.insert(costrules::key(last.value(i, 0)), costrules::rate(costrules::number(last.value(i, 2)), costrules::number(last.value(i, 1))));
        return rates;
    }

    // The structure lines of the produced products with each material's rate, into #Tsp_BT_Khat.
    void readStructures()
    {
        if (m_products.isEmpty())
            return;
        QStringList keys;
        for (const QVariant &p : std::as_const(m_products))
            keys << dbvalue::toText(p);
        const QString productKeys = keys.join(u',');
        if (m_method == 4) {
            const QHash<QString, double> prices = fixedPriceOf(productKeys);
            for (auto it = m_products.cbegin(); it != m_products.cend(); ++it)
                m_lines[it.key()].append({it.value(), 1.0, prices.value(it.key()), 0});
        } else {
            const ResultSet lines = costrules::structureLines(m_c, productKeys, m_method == 3);
            QStringList materialKeys;
            for (int i = 0; i < lines.rowCount(); ++i)
                materialKeys << dbvalue::toText(lines.value(i, 1));
            materialKeys.removeDuplicates();
            QHash<QString, double> rates;
            if (!materialKeys.isEmpty()) {
                const QString materials = materialKeys.join(u',');
                if (m_method == 0)
                    rates = averageRates(materials, m_periods[1].from, m_periods[1].to);
                else if (m_method == 2)
                    rates = averageRates(materials, m_periods[0].from, m_periods[0].to);
                else if (m_method == 3)
                    rates = fixedPriceOf(materials);
                else
                    rates = lastRates(materials);
            }
            for (int i = 0; i < lines.rowCount(); ++i)
                m_lines[costrules::key(lines.value(i, 0))].append({lines.value(i, 1), costrules::number(lines.value(i, 2)),
                                                            rates.value(costrules::key(lines.value(i, 1))),
                                                            int(lines.value(i, 3).toInt())});
        }
        for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it)
            for (const CostLine &l : it.value())
                m_c.exec(QStringLiteral("INSERT INTO #Tsp_BT_Khat (Mahsol, KalaID, Meghdar, Nerkh, Onsor) VALUES (?, ?, ?, ?, ?)"),
                         {m_products.value(it.key()), l.material, l.quantity, l.rate, l.element});
    }

    void costPeriod(int s)
    {
        QVariantList params{m_year};
        params << 1 << m_month;
        if (s == 0)
            params[1] = m_month;
        const ResultSet amounts = m_c.query(
            QStringLiteral("SELECT SUM(ISNULL(Dastmozd, 0)), SUM(ISNULL(Sarbar, 0)) FROM Std_BackList WHERE Sal = ? AND Mah BETWEEN ? AND ?"),
            params);
        m_wages[s] = costrules::number(amounts.value(0, 0));
        m_overhead[s] = costrules::number(amounts.value(0, 1));
        double bottles = 0;
        for (const CostFigures &f : std::as_const(m_figures[s]))
            bottles += f.bottles;
        for (auto it = m_figures[s].begin(); it != m_figures[s].end(); ++it) {
            CostFigures &f = it.value();
            for (const CostLine &l : m_lines.value(it.key()))
                f.elements[l.element] += f.bottles * l.quantity * l.rate;
            f.wages = costrules::share(m_wages[s], f.bottles, bottles);
            f.overhead = costrules::share(m_overhead[s], f.bottles, bottles);
        }
    }

    // Sales and returns per product of a period: bottles and amounts.
    QHash<QString, std::array<double, 4>> sales(int s) { return salesBetween(m_periods[s].from, m_periods[s].to); }

    // Sales and returns per product from one stored day to another, both within the run's
    // year: bottles and amounts. Every product sold is one the run reports.
    QHash<QString, std::array<double, 4>> salesBetween(const QString &from, const QString &to)
    {
        const ResultSet rows = m_c.query(
            QStringLiteral("SELECT MahsolID, SUM(CASE WHEN Bargasht = 0 THEN Tedadbotry ELSE 0 END), "
                           "SUM(CASE WHEN Bargasht = 0 THEN Rial ELSE 0 END), SUM(CASE WHEN Bargasht <> 0 THEN Tedadbotry ELSE 0 END), "
                           "SUM(CASE WHEN Bargasht <> 0 THEN Rial ELSE 0 END) FROM %1 WHERE Date >= ? AND Date <= ? GROUP BY MahsolID")
                .arg(m_sales),
            {from, to});
        QHash<QString, std::array<double, 4>> out;
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QString key = costrules::key(rows.value(i, 0));
            m_products.insert(key, rows.value(i, 0));
            out.insert(key, {costrules::number(rows.value(i, 1)), costrules::number(rows.value(i, 2)), costrules::number(rows.value(i, 3)),
                             costrules::number(rows.value(i, 4))});
        }
        return out;
    }

    void writeCostRows()
    {
        const QHash<QString, std::array<double, 4>> sold = sales(0);
        for (auto it = m_figures[0].cbegin(); it != m_figures[0].cend(); ++it) {
            const CostFigures &f = it.value();
            if (f.bottles == 0)
                continue;
            const std::array<double, 4> sale = sold.value(it.key());
            m_c.exec(QStringLiteral(
                         "INSERT INTO Tsp_BahaytamShodeh (Bt_MasterID, Indate, ForooshCode, MahsolCode, CostCode, GName, KalaName, "
                         "NoInPackage, Tedadbotry, MavadAvaliyeh, Kartoon, Botry, Darb, Etiket, Other, dastmozd, Sarbar, Karmozd, "
                         "Ghaymat, GhaymatVahed, Mprice, VaznMahsol, Goroohekala, MahsolID) "
                         "SELECT ?, ?, k.ForooshCode, k.KalaCode, k.Cost_CODE, g.Dsc, k.Dsc, k.NoInPackage, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                         "?, ?, ?, ?, ? * ISNULL(k.Vazn, 0), g.Dsc, k.KalaSN FROM aKala k "
                         "LEFT JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID WHERE k.KalaSN = ?"),
                     {m_id, m_periods[0].to, f.bottles, costrules::money(f.elements[0]), costrules::money(f.elements[1]),
                      costrules::money(f.elements[2]), costrules::money(f.elements[3]), costrules::money(f.elements[4]), costrules::money(f.elements[5]),
                      costrules::money(f.wages), costrules::money(f.overhead), costrules::money(f.commission), costrules::money(f.total()),
                      costrules::money(costrules::rate(f.total(), f.bottles)), costrules::money(costrules::rate(sale[1], sale[0])), f.bottles,
                      m_products.value(it.key())});
        }
    }

    // The month's materials per production warehouse and its receipts' detail.
    void writeMonthDetail()
    {
        QVariantList params{m_id};
        const QString range = period(0, "r.SanadMoaserDate", params);
        const QString production = QStringLiteral("FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
                                                  "INNER JOIN #Tsp_BT_Khat l ON l.Mahsol = r.KalaID "
                                                  "INNER JOIN aKala m ON m.KalaSN = l.KalaID "
                                                  "WHERE s.TarakoneshID = %1 AND s.Vaziyat >= %2 AND %3 ")
                                       .arg(kCostProductionReceipt)
                                       .arg(kCostFinalState)
                                       .arg(range);
        m_c.exec(QStringLiteral("INSERT INTO Tsp_Std_MavadMasrafi (Bt_MasterID, VemakID, MavadID, KalaCode, KalaName, VahedeSanjesh, "
                                "NesbatMeghdar, NesbatRial, Nerkh) "
                                "SELECT ?, s.VemakID, l.KalaID, MAX(m.KalaCode), MAX(m.Dsc), MAX(u.Dsc), SUM(r.MeghdareVaredeh * l.Meghdar), "
                                "SUM(r.MeghdareVaredeh * l.Meghdar * l.Nerkh), MAX(l.Nerkh) ")
                     + production.left(production.indexOf(QStringLiteral("WHERE")))
                     + QStringLiteral("LEFT JOIN aVahedeSanjesh u ON u.VahedeSanjeshSN = m.VahedeSanjeshID ")
                     + production.mid(production.indexOf(QStringLiteral("WHERE")))
                     + QStringLiteral("GROUP BY s.VemakID, l.KalaID"),
                 params);
        QString type = QStringLiteral("CASE l.Onsor");
        for (int e = 0; e < kElements; ++e)
            type += QStringLiteral(" WHEN %1 THEN N'%2'").arg(e).arg(QString::fromUtf16(kElementNames[e]));
        type += QStringLiteral(" END");
        m_c.exec(QStringLiteral("INSERT INTO Tsp_Std_RizT10 (Bt_MasterID, MahsolCode, VemakName, Shomareh, MoaserDate, TedadBotry, "
                                "NoInpackage, KalaCode, kalaName, NesbatMeghdar, NesbatRial, Nerkh, Type) "
                                "SELECT ?, p.KalaCode, v.Dsc, s.Shomareh, r.SanadMoaserDate, r.MeghdareVaredeh, p.NoInPackage, "
                                "m.KalaCode, m.Dsc, r.MeghdareVaredeh * l.Meghdar, r.MeghdareVaredeh * l.Meghdar * l.Nerkh, l.Nerkh, %1 ")
                         .arg(type)
                     + production.left(production.indexOf(QStringLiteral("WHERE")))
                     + QStringLiteral("INNER JOIN aKala p ON p.KalaSN = r.KalaID INNER JOIN aVemak v ON v.VemakSN = s.VemakID ")
                     + production.mid(production.indexOf(QStringLiteral("WHERE"))),
                 params);
    }

    // Each view's opening rates, and with them every product those versions report: a product
    // in stock that has not moved yet this year keeps its row and its rate in both views (the
    // views skip one with neither stock nor movement).
    void readOpeningRates()
    {
        for (int s = 0; s < 2; ++s)
            m_openingRates[s] = previousClosingRates(s);
    }

    // The rate each product closed the month before the period at, of the newest version of
    // that month (any method): its year-to-date closing rate, which is where the period opens.
    QHash<QString, double> previousClosingRates(int s)
    {
        int year = m_year;
        int month = s == 1 ? 0 : m_month - 1;
        if (month == 0) {
            year -= 1;
            month = 12;
        }
        const ResultSet rows = m_c.query(QStringLiteral("SELECT MahsolID, FinalMojodi_Nerkh FROM TSP_std_kalaSakhtehShode WHERE Sarjam = 1 "
                                                        "AND Bt_MasterID = (SELECT MAX(ID) FROM Tsp_BT_Master WHERE Sal = ? AND Mah = ?)"),
                                         {year, month});
        QHash<QString, double> rates;
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QString key = costrules::key(rows.value(i, 0));
            m_products.insert(key, rows.value(i, 0));
            rates.insert(key, costrules::number(rows.value(i, 1)));
        }
        return rates;
    }

    struct Manufactured {
        double opening = 0;
        double closing = 0;
        double sales = 0;
        double returns = 0;
        double soldCost = 0;
    };

    // Each product's stock at the start of a period, over the movements both views count: the
    // year's opening documents (the years before), and for a month after the first the
    // production receipts, sales and returns of the year's months before it. A month so opens
    // at the year-to-date closing of the month before, and its closing equals the year's.
    QHash<QString, double> openingStocks(int s)
    {
        const shamsi::Date yearStart = *shamsi::parseText(m_periods[1].from);
        const shamsi::StoredCondition opening =
            periodOpeningRows(QStringLiteral("r.SanadMoaserDate"), QStringLiteral("s.TarakoneshID"), yearStart);
        const ResultSet rows = m_c.query(QStringLiteral("SELECT r.KalaID, SUM(ISNULL(r.MeghdareVaredeh, 0) - ISNULL(r.MeghdareSadereh, 0)) "
                                                        "FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
                                                        "WHERE %1 AND s.Vaziyat >= %2 AND r.KalaID IS NOT NULL GROUP BY r.KalaID")
                                             .arg(opening.sql)
                                             .arg(kCostFinalState),
                                         opening.params);
        QHash<QString, double> stocks;
        for (int i = 0; i < rows.rowCount(); ++i)
            stocks.insert(costrules::key(rows.value(i, 0)), costrules::number(rows.value(i, 1)));
        if (s == 1 || m_month == 1)
            return stocks;
        const QString dayBefore =
            shamsi::storedText(shamsi::fromDayNumber(shamsi::dayNumber(*shamsi::parseText(m_periods[0].from)) - 1));
        const ResultSet made = m_c.query(QStringLiteral("SELECT r.KalaID, SUM(r.MeghdareVaredeh) FROM aRadifeSanad r "
                                                        "INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
                                                        "WHERE s.TarakoneshID = %1 AND s.Vaziyat >= %2 AND r.KalaID IS NOT NULL "
                                                        "AND r.SanadMoaserDate >= ? AND r.SanadMoaserDate <= ? GROUP BY r.KalaID")
                                             .arg(kCostProductionReceipt)
                                             .arg(kCostFinalState),
                                         {m_periods[1].from, dayBefore});
        for (int i = 0; i < made.rowCount(); ++i)
            stocks[costrules::key(made.value(i, 0))] += costrules::number(made.value(i, 1));
        const QHash<QString, std::array<double, 4>> sold = salesBetween(m_periods[1].from, dayBefore);
        for (auto it = sold.cbegin(); it != sold.cend(); ++it)
            stocks[it.key()] += it.value()[2] - it.value()[0];
        return stocks;
    }

    Manufactured writeManufactured(int s)
    {
        const QHash<QString, std::array<double, 4>> sold = sales(s);
        const QHash<QString, double> &previous = m_openingRates[s];
        const QHash<QString, double> stocks = openingStocks(s);
        Manufactured total;
        for (auto it = m_products.cbegin(); it != m_products.cend(); ++it) {
            const double opening = stocks.value(it.key());
            const CostFigures f = m_figures[s].value(it.key());
            const std::array<double, 4> sale = sold.value(it.key());
            if (opening == 0 && f.bottles == 0 && sale[0] == 0 && sale[2] == 0)
                continue;
            const double openingRate = previous.value(it.key());
            const double openingRial = opening * openingRate;
            const double readyBottles = opening + f.bottles;
            const double readyRial = openingRial + f.total();
            const double readyRate = costrules::rate(readyRial, readyBottles);
            const double closing = readyBottles - sale[0] + sale[2];
            const double closingRial = closing * readyRate;
            const double soldCost = readyRial - closingRial;
            total.opening += openingRial;
            total.closing += closingRial;
            total.sales += sale[1];
            total.returns += sale[3];
            total.soldCost += soldCost;
            m_c.exec(QStringLiteral(
                         "INSERT INTO TSP_std_kalaSakhtehShode (Bt_MasterID, Sarjam, ForooshCode, KalaCode, GName, KalaName, "
                         "NoInPackage, MojodiAvaldore_Tedadbotry, MojodiAvaldore_Nerkh, MojodiAvaldore_Rial, Tolid_Tedadbotry, "
                         "Tolid_Nerkh, Tolid_Rial, Mojodi_Ready_Tedadbotry, Mojodi_Ready_Nerkh, Mojodi_Ready_Rial, Sale_Tedadbotry, "
                         "Sale_Nerkh, Sale_Rial, R_Sale_Tedadbotry, R_Sale_Nerkh, R_Sale_Rial, FinalMojodi_Tedadbotry, "
                         "FinalMojodi_Nerkh, FinalMojodi_Rial, BahayTamamShodeh, MahsolID) "
                         "SELECT ?, ?, k.ForooshCode, k.KalaCode, g.Dsc, k.Dsc, k.NoInPackage, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                         "?, ?, ?, ?, ?, ?, ?, k.KalaSN FROM aKala k "
                         "LEFT JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID WHERE k.KalaSN = ?"),
                     {m_id, s, opening, costrules::money(openingRate), costrules::money(openingRial), f.bottles,
                      costrules::money(costrules::rate(f.total(), f.bottles)), costrules::money(f.total()), readyBottles, costrules::money(readyRate),
                      costrules::money(readyRial), sale[0], costrules::money(costrules::rate(sale[1], sale[0])), costrules::money(sale[1]), sale[2],
                      costrules::money(costrules::rate(sale[3], sale[2])), costrules::money(sale[3]), closing, costrules::money(readyRate),
                      costrules::money(closingRial), costrules::money(soldCost), it.value()});
        }
        return total;
    }

    // Σ (value received − value issued) of the structure materials' final rows before a day.
    double materialStockBefore(const QString &day)
    {
        const shamsi::StoredCondition before = shamsi::storedRangeCondition(
            QStringLiteral("r.SanadMoaserDate"), std::nullopt, shamsi::fromDayNumber(shamsi::dayNumber(*shamsi::parseText(day)) - 1));
        return costrules::number(m_c.scalar(
            QStringLiteral("SELECT SUM(ISNULL(x.GheymateVaredeh, 0) - ISNULL(x.GheymateSadereh, 0)) FROM aRadifeSanad r "
                           "INNER JOIN aSanad s ON s.SanadSN = r.SanadID INNER JOIN aRialeSanad x ON x.RadifeSanadID = r.RadifeSanadSN "
                           "WHERE r.KalaID IN (SELECT DISTINCT KalaID FROM #Tsp_BT_Khat) AND %1 AND s.Vaziyat >= %2")
                .arg(before.sql)
                .arg(kCostFinalState),
            before.params));
    }

    // Valued receipts of a period (not production) of goods the run costs: those in the
    // structures (materials bought) or the products themselves (goods bought).
    double boughtIn(int s, bool products)
    {
        QVariantList params;
        const QString range = period(s, "r.SanadMoaserDate", params);
        return costrules::number(m_c.scalar(
            QStringLiteral("SELECT SUM(ISNULL(x.GheymateVaredeh, 0)) FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
                           "INNER JOIN aRialeSanad x ON x.RadifeSanadID = r.RadifeSanadSN "
                           "WHERE r.KalaID IN (SELECT DISTINCT %1 FROM #Tsp_BT_Khat) AND %2 AND s.Vaziyat >= %3 "
                           "AND s.TarakoneshID < 100 AND s.TarakoneshID <> %4")
                .arg(products ? QStringLiteral("Mahsol") : QStringLiteral("KalaID"), range)
                .arg(kCostFinalState)
                .arg(kCostProductionReceipt),
            params));
    }

    // The period's amounts of the cost types per statement line (1-5): a month's amount when its
    // month lies in the period, a dated amount when its first day does.
    std::array<double, costrules::kExpenseLines> expenses(int s)
    {
        QVariantList params{m_year, m_year % 100, s == 1 ? 1 : m_month, m_month};
        const QString range = period(s, "h.fDate", params);
        const ResultSet rows = m_c.query(
            QStringLiteral("SELECT t.Satr, SUM(ISNULL(h.Cost, 0)) FROM aCostHistory h "
                           "INNER JOIN Tsp_Std_HazinehSatr t ON t.Costtypeid = h.Costtypeid "
                           "WHERE (h.Mah IS NOT NULL AND h.sal IN (?, ?) AND h.Mah BETWEEN ? AND ?) "
                           "OR (h.Mah IS NULL AND %1) GROUP BY t.Satr")
                .arg(range),
            params);
        std::array<double, costrules::kExpenseLines> lines{};
        for (int i = 0; i < rows.rowCount(); ++i)
            lines[std::clamp(rows.value(i, 0).toInt(), 0, costrules::kExpenseLines - 1)] = costrules::number(rows.value(i, 1));
        return lines;
    }

    void writeStatement(int s, const Manufactured &m)
    {
        double used = 0;
        for (const CostFigures &f : std::as_const(m_figures[s]))
            used += f.materials();
        const double netSales = m.sales - m.returns;
        const double openingMaterials = materialStockBefore(m_periods[s].from);
        const double bought = boughtIn(s, false);
        const double productionCost = used + m_wages[s] + m_overhead[s];
        const double goodsBought = boughtIn(s, true);
        const double made = productionCost + goodsBought;
        const double ready = m.opening + made;
        const double soldCost = ready - m.closing;
        const double gross = netSales - soldCost;
        std::array<double, costrules::kExpenseLines> e = expenses(s);
        // Variable sales expenses are sales expenses of the statement.
        e[2] += e[6];
        const double operating = e[1] + e[2] + e[4];
        const double operatingProfit = gross - operating;
        m_c.exec(QStringLiteral("INSERT INTO TSP_std_SodZian (Bt_MasterID, Sarjam, Sale_Rial, R_Sale_Rial, F_Sale_Rial, "
                                "MojodiMahsol_AvalDoreh, MojodiMavad_AvalDoreh, MavadAval_KharidaryShodeh, MavadAval_FinalDore, "
                                "MavadAval_MasrafShodeh, Dastmozd, SarBar, JamHazinehayTolid, KalaKharidariShodeh, "
                                "BahayTamamShodehKala_SakhteShodehTayDore, BahayTamamShodehKala_ReadySale, MojodiMahsol_Final, "
                                "BahayTamamShodehKala_Sale, Sod_N, Hazinehay_Edari, Hazinehay_Sale, Sum_Hazinehay_Amaliyati, "
                                "Sod_Amliyati, Mali_Hazine, Other_Hazine, Sod_BeforeTax, Hazinehay_Tabligh) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {m_id, s, costrules::money(m.sales), costrules::money(m.returns), costrules::money(netSales), costrules::money(m.opening),
                  costrules::money(openingMaterials), costrules::money(bought), costrules::money(openingMaterials + bought - used), costrules::money(used),
                  costrules::money(m_wages[s]), costrules::money(m_overhead[s]), costrules::money(productionCost), costrules::money(goodsBought),
                  costrules::money(made), costrules::money(ready), costrules::money(m.closing), costrules::money(soldCost), costrules::money(gross), costrules::money(e[1]),
                  costrules::money(e[2]), costrules::money(operating), costrules::money(operatingProfit), costrules::money(e[3]), costrules::money(e[5]),
                  costrules::money(operatingProfit - e[3] - e[5]), costrules::money(e[4])});
    }

    ProcContext &m_c;
    int m_year;
    int m_month;
    int m_method;
    int m_id = 0;
    CostPeriod m_periods[2];
    QString m_sales;
    QMap<QString, QVariant> m_products;  // every product the run reports, by key
    QHash<QString, QList<CostLine>> m_lines;
    QHash<QString, CostFigures> m_figures[2];
    QHash<QString, double> m_openingRates[2];  // by view: each product's rate where the view opens
    double m_wages[2] = {};
    double m_overhead[2] = {};
};

int bahayTamamshodehReport(ProcContext &c)
{
    const int year = costYear(c.text(0));
    const QString monthText = c.text(1).trimmed();
    const int month = isDigits(monthText) ? monthText.toInt() : 0;
    if (month < 1 || month > 12)
        throw DbError(QStringLiteral("ماه «%1» براي محاسبه بهاي تمام شده نادرست است").arg(monthText));
    // A caller that names no method (the older screen sends the year and month alone) gets the
    // average method, and its version names no user.
    const qint64 method = c.isNull(3) ? 0 : c.integer(3, -1);
    if (method < 0 || method > 4)
        throw DbError(QStringLiteral("روش محاسبه بهاي تمام شده نادرست است"));
    CostRun run(c, year, month, int(method));
    return run.run(c.isNull(2) ? QVariant() : QVariant(int(c.integer(2))));
}

// A version and every result row it has; a version already gone is reported as such.
int deleteBahayTamamshodeh(ProcContext &c)
{
    const QVariant id = c.arg(0);
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Tsp_BT_Master WHERE ID = ?"), {id}).toInt() == 0)
        throw DbError(kRowGone);
    for (const char *table : {"Tsp_BahaytamShodeh", "TSP_std_kalaSakhtehShode", "Tsp_Std_MavadMasrafi", "Tsp_Std_RizT10",
                              "TSP_std_SodZian"})
        c.exec(QStringLiteral("DELETE FROM %1 WHERE Bt_MasterID = ?").arg(QLatin1String(table)), {id});
    c.exec(QStringLiteral("DELETE FROM Tsp_BT_Master WHERE ID = ?"), {id});
    return 0;
}

// The cost rows of a version in the cost view's order; with the unit switch 1 every cost
// element is per bottle (the product's amounts ÷ its bottles).
int getBahaytamShodeh(ProcContext &c)
{
    const bool perUnit = c.integer(1) == 1;
    QStringList amounts;
    for (const char *column : {"MavadAvaliyeh", "Kartoon", "Botry", "Darb", "Etiket", "Other", "dastmozd", "Sarbar", "Karmozd",
                               "Ghaymat"})
        amounts << (perUnit ? QStringLiteral("CASE WHEN ISNULL(Tedadbotry, 0) = 0 THEN 0 ELSE %1 / Tedadbotry END AS %1")
                            : QStringLiteral("%1"))
                       .arg(QLatin1String(column));
    c.addResult(c.query(QStringLiteral("SELECT Pk, Bt_MasterID, Indate, ForooshCode, MahsolCode, CostCode, GName, KalaName, NoInPackage, "
                                       "Tedadbotry, %1, GhaymatVahed, Mprice, VaznMahsol, Goroohekala "
                                       "FROM Tsp_BahaytamShodeh WHERE Bt_MasterID = ? ORDER BY ForooshCode, MahsolCode")
                            .arg(amounts.join(QStringLiteral(", "))),
                        {c.arg(0)}));
    return 0;
}

// The materials a version's month used in the listed warehouses (a key-list text; empty: none),
// each with its quantity, value and their average rate.
int mavadMasrafShodeDarTolid(ProcContext &c)
{
    c.addResult(c.query(QStringLiteral("SELECT KalaCode, MAX(KalaName) AS KalaName, MAX(VahedeSanjesh) AS VahedeSanjesh, "
                                       "SUM(NesbatMeghdar) AS NesbatMeghdar, SUM(NesbatRial) AS NesbatRial, "
                                       "CASE WHEN SUM(NesbatMeghdar) = 0 THEN 0 ELSE SUM(NesbatRial) / SUM(NesbatMeghdar) END AS Nerkh, "
                                       "MAX(Bt_MasterID) AS bt_masterid FROM Tsp_Std_MavadMasrafi "
                                       "WHERE Bt_MasterID = ? AND VemakID IN (SELECT CONVERT(DECIMAL(18,3), col1) FROM dbo.ator(?)) "
                                       "GROUP BY KalaCode ORDER BY CONVERT(bigint, KalaCode)"),
                        {c.arg(0), c.text(1)}));
    return 0;
}

// One product's detailed cost per production receipt of a version, grouped by warehouse and
// document as the detail report reads it.
int bahaytamamshodehRizT10(ProcContext &c)
{
    c.addResult(c.query(QStringLiteral("SELECT VemakName, Shomareh, MoaserDate, TedadBotry, NoInpackage, KalaCode, kalaName, "
                                       "NesbatMeghdar, NesbatRial, Nerkh, Type FROM Tsp_Std_RizT10 "
                                       "WHERE Bt_MasterID = ? AND MahsolCode = ? ORDER BY VemakName, Shomareh, ID"),
                        {c.arg(0), c.text(1)}));
    return 0;
}

}  // namespace

void registerCostComputationProcedures()
{
    registerProcedure({QStringLiteral("_Sp_BahayTamamshodeh_Report"), kWarehouse,
                       {in("@Sal", "varchar(4)"), in("@Mah", "varchar(2)"), in("@UserID", "int"), in("@Method", "smallint")},
                       bahayTamamshodehReport});
    registerProcedure({QStringLiteral("Sp_Get_Tsp_BahaytamShodeh"), kWarehouse, {in("@ID", "int"), in("@Vahed", "smallint")},
                       getBahaytamShodeh, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("Sp_MavadAvaliyehMasrafShodeDarTolid"), kWarehouse,
                       {in("@ID", "int"), in("@VemakIDs", "varchar(8000)")}, mavadMasrafShodeDarTolid, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("Std_Bahaytamamshodeh_RizT10"), kWarehouse, {in("@ID", "int"), in("@MahsolCode", "varchar(20)")},
                       bahaytamamshodehRizT10, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("Delete_BahayTamamshodeh_Danger"), kWarehouse, {in("@ID", "int")}, deleteBahayTamamshodeh});
}

}  // namespace vemak::server
