// The document pricing run: the check of a period's documents, the main run that writes the
// money values of a warehouse type's documents, the non-binding run into a table of its own
// and the pricing of receipts without invoice (docs/pricing-run.md).
//
// The valuation rule is a periodic weighted average per goods item and warehouse type over the
// Shamsi year up to the run's date. Scope: the final rows of every warehouse of the type whose
// effective date lies in that year up to the date, goods codes in the range (an empty end is
// open). Rows fall in four classes:
//   input   - opening documents (80) and every receipt-side type but 5, 14 and 81: valued
//             outside the run (procurement, by hand, receipts without invoice), never written;
//   cross   - receipts 5 whose paired issue 105 lies in another type: the issue's value, prorated
//             to the quantity received (the pairing of the transfer reports: the issue of the
//             sender named by EDVemakID/EDNoeVemakID, numbered as the receipt's Shomareh1);
//   return  - returns (101-103) and receipt corrections (181): their reference row's rate
//             (MarjaRadifeSanadID), the reference valued as this run values it, taken off
//             the inputs;
//   output  - every other row: quantity times the goods' rate.
// Rate = (inputs + crosses - returns) value over quantity, six decimals; without a positive
// quantity the closing rate of the year before (closingRates). Values are whole rials, a half to
// the even neighbour. A money row marked isfix and every row of a document handed to
// accounting keep their values. The run replaces the money rows it writes, one per valued row,
// so a second run gives the same rows; a procedure call is one transaction, so a failure or a
// kill leaves no money row changed. A run of every type values issuing types before the types
// that receive from them, and types that transfer both ways round after round until their
// values settle (pricingMainRun).
//
// The writes are set-based through session temporary tables: the goods' rates (#pricing_rate),
// the rows to write (#pricing_out) and the rows whose values are worked out one by one
// (#pricing_rows: every row for the runs by method, the crosses and returns only for the main
// run, which sums the inputs and reads the outputs from their documents' rows), so a year of a
// million rows costs about what the plain statements of the same figures cost (bench/PricingBench.cpp).

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/os/Clock.h"
#include "server/engine/Functions.h"
#include "server/engine/Procedures.h"
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/ReportFilters.h"
#include "server/procedures/ValuationHelpers.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace vemak::server {

namespace {

enum PricingClass { PricingInput = 1, PricingCross = 2, PricingReturn = 3, PricingOutput = 4 };

// The pricing methods of aPricingType (PricingTypeSN).
enum PricingMethod { MethodMainRule = 1, MethodLatestPurchase = 2, MethodStandardPrice = 3, MethodMeanPurchase = 4 };

// Purchase receipts: the rows a purchase rate is read from.
const QString kPricingPurchaseTypes = QStringLiteral("1, 2, 12");

// Each class as a condition on a row r of its document s; the four do not overlap and cover
// every row. A statement about some classes names them, so that their documents are reached by
// transaction (IX_aSanad_Accounting) and only their rows read.
const QString kPricingReturnRows = QStringLiteral("s.TarakoneshID IN (101, 102, 103, 181)");
const QString kPricingCrossRows = QStringLiteral("(s.TarakoneshID = 5 AND ISNULL(s.EDNoeVemakID, 0) <> r.SanadNoeVemakID)");
const QString kPricingInputRows = QStringLiteral("(s.TarakoneshID < 100 AND s.TarakoneshID NOT IN (5, 14, 81))");
const QString kPricingOutputRows = QStringLiteral(
    "((s.TarakoneshID >= 100 AND s.TarakoneshID NOT IN (101, 102, 103, 181)) OR s.TarakoneshID IN (14, 81) "
    "OR (s.TarakoneshID = 5 AND ISNULL(s.EDNoeVemakID, 0) = r.SanadNoeVemakID))");
const QString kPricingClassSql =
    QStringLiteral("CASE WHEN %1 THEN 3 WHEN %2 THEN 2 WHEN %3 THEN 1 ELSE 4 END").arg(kPricingReturnRows, kPricingCrossRows, kPricingInputRows);

// A row's side and quantity: receipts carry the quantity in, the rest the quantity out.
const QString kPricingReceiptSql = QStringLiteral("CASE WHEN s.TarakoneshID < 100 THEN 1 ELSE 0 END");
const QString kPricingQuantitySql =
    QStringLiteral("CASE WHEN s.TarakoneshID < 100 THEN ISNULL(r.MeghdareVaredeh, 0) ELSE ISNULL(r.MeghdareSadereh, 0) END");
// A row with a fixed money row keeps its values.
const QString kPricingFixedSql =
    QStringLiteral("EXISTS (SELECT 1 FROM Vemak..aRialeSanad f WHERE f.RadifeSanadID = r.RadifeSanadSN AND ISNULL(f.isfix, 0) <> 0)");
const QString kPricingValuedSql = QStringLiteral("EXISTS (SELECT 1 FROM Vemak..aRialeSanad f WHERE f.RadifeSanadID = r.RadifeSanadSN)");

// The final 105 issue rows of the goods item paired with the receipt 5 of `s` (row `r`): the
// issue of the sender its EDVemakID/EDNoeVemakID name, numbered as its Shomareh1.
const QString kPricingPairFrom = QStringLiteral("FROM Vemak..aSanad i INNER JOIN Vemak..aRadifeSanad ir ON ir.SanadID = i.SanadSN ");
const QString kPricingPairWhere = QStringLiteral(
    "WHERE i.TarakoneshID = 105 AND i.Vaziyat >= 4 AND i.VemakID = s.EDVemakID AND i.NoeVemakID = s.EDNoeVemakID "
    "AND i.EDVemakID = s.VemakID AND i.EDNoeVemakID = s.NoeVemakID "
    "AND CONVERT(varchar(20), i.Shomareh) = LTRIM(RTRIM(s.Shomareh1)) AND ir.KalaID = r.KalaID");
const QString kPricingIssueMoney = QStringLiteral("INNER JOIN Vemak..aRialeSanad x ON x.RadifeSanadID = ir.RadifeSanadSN ");

// What a run covers: one warehouse type, the year of the day up to it, a goods code range.
struct PricingScope {
    QVariant noeVemak;
    shamsi::Date day;
    std::optional<qint64> fromCode, toCode;

    // The goods join the code range needs; without a range a row's goods item (a key the
    // database holds to aKala) is all the join would ask, and a year of rows is read without it.
    QString goodsJoin() const
    {
        return fromCode || toCode ? QStringLiteral("INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID ") : QString();
    }

    // The scope's rows r with their documents s (and aKala k by goodsJoin), for where(). The
    // documents lead: the embedded server keeps the left side of a CROSS JOIN as the outer
    // loop, so a statement about some classes reads their documents' rows as a plain join
    // through the documents' index would; left to itself, a grouping by goods walked the stock
    // index in goods order (every row of every year) to spare its sort.
    QString from() const
    {
        return QStringLiteral("FROM Vemak..aSanad s CROSS JOIN Vemak..aRadifeSanad r ") + goodsJoin();
    }

    // The scope's rows of from() as a condition.
    shamsi::StoredCondition where() const
    {
        shamsi::StoredCondition w = yearUpTo(QStringLiteral("r.SanadMoaserDate"), day);
        w.sql = QStringLiteral("r.SanadID = s.SanadSN AND r.SanadNoeVemakID = ? AND r.SanadNahaee = 1 AND ") + w.sql;
        w.params.prepend(noeVemak);
        if (goodsJoin().isEmpty())
            w.sql += QStringLiteral(" AND r.KalaID IS NOT NULL");
        if (fromCode) {
            w.sql += QStringLiteral(" AND CONVERT(bigint, k.KalaCode) >= ?");
            w.params << *fromCode;
        }
        if (toCode) {
            w.sql += QStringLiteral(" AND CONVERT(bigint, k.KalaCode) <= ?");
            w.params << *toCode;
        }
        return w;
    }
};

// The day a date argument names, today when it is empty. A 14xx date spliced into a call as a
// bare number arrives with five digits, its leading zero lost: it is put back.
shamsi::Date pricingDay(const ProcContext &c, int index)
{
    QString text = c.text(index).trimmed();
    if (text.size() == 5 && isDigits(text))
        text.prepend(u'0');
    const std::optional<shamsi::Date> day = dateOfArgument(text.isEmpty() ? QVariant() : QVariant(text));
    return day ? *day : shamsi::fromGregorian(os::clock().now().date());
}

std::optional<qint64> pricingGoodsCode(const ProcContext &c, int index)
{
    const QString code = c.text(index).trimmed();
    if (code.isEmpty())
        return std::nullopt;
    if (!isDigits(code) || code.size() > 18)
        throw DbError(QStringLiteral("كد كالا درست نيست: %1").arg(code));
    return code.toLongLong();
}

// The scopes of a call: the type argument, or every type when it is empty; the date argument
// or today when it is empty.
QList<PricingScope> pricingScopes(ProcContext &c, int typeArg, int dateArg, int fromArg, int toArg)
{
    const shamsi::Date day = pricingDay(c, dateArg);
    const std::optional<qint64> from = pricingGoodsCode(c, fromArg);
    const std::optional<qint64> to = pricingGoodsCode(c, toArg);
    QVariantList types;
    if (c.text(typeArg).trimmed().isEmpty()) {
        const ResultSet all = c.query(QStringLiteral("SELECT NoeVemakSN FROM Vemak..aNoeVemak ORDER BY NoeVemakSN"));
        for (const auto &row : all.rows)
            types << row.value(0);
    } else {
        const std::optional<Decimal> key = dbvalue::toDecimal(c.text(typeArg).trimmed());
        if (!key)
            throw DbError(QStringLiteral("نوع وماک درست نيست"));
        types << decimalValue(*key);
    }
    QList<PricingScope> scopes;
    for (const QVariant &t : std::as_const(types))
        scopes << PricingScope{t, day, from, to};
    return scopes;
}

Decimal pricingDecimal(const QVariant &v)
{
    return dbvalue::toDecimal(v).value_or(Decimal());
}

// Holds the run's temporary tables for the call and drops them at its end; a failing call
// rolls back their creation with everything else.
class PricingTables {
public:
    explicit PricingTables(ProcContext &c) : m_c(c)
    {
        c.exec(QStringLiteral("CREATE TABLE #pricing_rows (RadifeSanadSN decimal(18,3) PRIMARY KEY, SanadID decimal(18,3), "
                              "KalaID decimal(18,3), Cls int, Receipt int, Qty decimal(18,3), Keep int, "
                              "Marja decimal(18,3), HasValue int, Value money, Follows int DEFAULT 0)"));
        c.exec(QStringLiteral("CREATE TABLE #pricing_rate (KalaID decimal(18,3) PRIMARY KEY, Rate decimal(18,6))"));
        c.exec(QStringLiteral("CREATE TABLE #pricing_out (N int IDENTITY(1,1) PRIMARY KEY, RadifeSanadSN decimal(18,3), "
                              "SanadID decimal(18,3), KalaID decimal(18,3), Receipt int, Qty decimal(18,3), Value money)"));
    }
    ~PricingTables()
    {
        try {
            for (const char *t : {"#pricing_rows", "#pricing_rate", "#pricing_out"})
                m_c.exec(QStringLiteral("DROP TABLE ") + QLatin1String(t));
        } catch (const DbError &) {
            // The call failed and its rollback took the tables with it.
        }
    }
    PricingTables(const PricingTables &) = delete;
    PricingTables &operator=(const PricingTables &) = delete;

private:
    ProcContext &m_c;
};

// Which rows of the scope #pricing_rows holds: every row (the runs that value each row by a
// method, or write the inputs too), or only the crosses and returns, whose values the run
// works out itself (the main run, which reads the inputs and outputs from the rows).
enum class PricingRowSet { Every, Valuing };

// Fills #pricing_rows with the scope's rows, their class and their values: an input's own
// money rows, a cross receipt's paired issue value, a return's value at its reference rate; a
// kept row (fixed, or handed to accounting) keeps its own. An input is never written from its
// rate, so only its document's hand-over marks it kept: its money rows' fixed mark, a visit to
// the money table for each, is read for the rows the run may write.
void pricingFillRows(ProcContext &c, const PricingScope &scope, PricingRowSet set)
{
    c.exec(QStringLiteral("DELETE FROM #pricing_rows"));
    shamsi::StoredCondition w = scope.where();
    if (set == PricingRowSet::Valuing)
        w.sql += QStringLiteral(" AND (%1 OR %2)").arg(kPricingReturnRows, kPricingCrossRows);
    c.exec(QStringLiteral("INSERT INTO #pricing_rows (RadifeSanadSN, SanadID, KalaID, Cls, Receipt, Qty, Keep, Marja, HasValue, Value) "
                          "SELECT r.RadifeSanadSN, r.SanadID, r.KalaID, %1, %2, %3, "
                          "CASE WHEN ISNULL(s.VaziyateMali, 0) <> 0 THEN 1 WHEN %4 THEN 0 WHEN %5 THEN 1 ELSE 0 END, "
                          "r.MarjaRadifeSanadID, CASE WHEN %6 THEN 1 ELSE 0 END, %7 ")
               .arg(kPricingClassSql, kPricingReceiptSql, kPricingQuantitySql, kPricingInputRows, kPricingFixedSql, kPricingValuedSql,
                    rowMoney(QStringLiteral("ISNULL(mr.GheymateVaredeh, 0) + ISNULL(mr.GheymateSadereh, 0)"), QStringLiteral("r")))
               + scope.from() + QStringLiteral("WHERE ") + w.sql,
           w.params);

    // Cross receipts: the paired issue rows' quantity and value, prorated.
    const ResultSet cross = c.query(
        QStringLiteral("SELECT p.RadifeSanadSN, p.Qty, (SELECT SUM(ISNULL(ir.MeghdareSadereh, 0)) %1%3), "
                       "(SELECT SUM(ISNULL(x.GheymateSadereh, 0) + ISNULL(x.GheymateVaredeh, 0)) %1%2%3) "
                       "FROM #pricing_rows p INNER JOIN Vemak..aSanad s ON s.SanadSN = p.SanadID "
                       "INNER JOIN Vemak..aRadifeSanad r ON r.RadifeSanadSN = p.RadifeSanadSN "
                       "WHERE p.Cls = 2 AND p.Keep = 0")
            .arg(kPricingPairFrom, kPricingIssueMoney, kPricingPairWhere));
    for (int i = 0; i < cross.rowCount(); ++i) {
        const Decimal quantity = pricingDecimal(cross.value(i, 1));
        const Decimal issued = pricingDecimal(cross.value(i, 2));
        const bool valued = !dbvalue::isNull(cross.value(i, 3)) && issued > Decimal();
        QVariant value;
        if (valued)
            value = decimalValue(wholeRials(Decimal::divide(pricingDecimal(cross.value(i, 3)) * quantity, issued, kClosingRateScale)));
        c.exec(QStringLiteral("UPDATE #pricing_rows SET HasValue = ?, Value = ? WHERE RadifeSanadSN = ?"),
               {valued ? 1 : 0, value, cross.value(i, 0)});
    }

    // Returns and receipt corrections: their reference row's rate, the reference valued as
    // this run values it. A cross receipt or another return of the scope gives the value found
    // for it here, not the one stored before the run (last run's, or none): a correction of a
    // cross receipt was left unvalued by the first run and changed with the second. A
    // reference the run leaves unvalued keeps its money rows, and gives them. A chain of
    // returns that comes back on itself has no reference outside it, and is not valued.
    const ResultSet returns = c.query(
        QStringLiteral("SELECT p.RadifeSanadSN, p.Qty, p.Marja, ISNULL(ref.MeghdareVaredeh, 0) + ISNULL(ref.MeghdareSadereh, 0), "
                       "(SELECT SUM(ISNULL(x.GheymateVaredeh, 0) + ISNULL(x.GheymateSadereh, 0)) FROM Vemak..aRialeSanad x "
                       "WHERE x.RadifeSanadID = p.Marja), q.HasValue, q.Value "
                       "FROM #pricing_rows p LEFT OUTER JOIN Vemak..aRadifeSanad ref ON ref.RadifeSanadSN = p.Marja "
                       "LEFT OUTER JOIN #pricing_rows q ON q.RadifeSanadSN = p.Marja "
                       "WHERE p.Cls = 3 AND p.Keep = 0"));
    struct PricingReturn {
        int row;
        QString marja;
        std::optional<Decimal> value;
        enum { Open, Visiting, Done, Circular } state = Open;
    };
    QHash<QString, PricingReturn> byKey;
    for (int i = 0; i < returns.rowCount(); ++i)
        byKey.insert(dbvalue::toText(returns.value(i, 0)), {i, dbvalue::toText(returns.value(i, 2)), std::nullopt});
    const std::function<void(PricingReturn &)> resolve = [&](PricingReturn &ret) {
        if (ret.state == PricingReturn::Done || ret.state == PricingReturn::Circular)
            return;
        if (ret.state == PricingReturn::Visiting) {
            ret.state = PricingReturn::Circular;
            return;
        }
        ret.state = PricingReturn::Visiting;
        const int i = ret.row;
        std::optional<Decimal> refValue;
        const auto inner = byKey.find(ret.marja);
        if (inner != byKey.end()) {
            resolve(*inner);
            if (inner->state == PricingReturn::Circular || ret.state == PricingReturn::Circular) {
                ret.state = PricingReturn::Circular;
                return;
            }
            refValue = inner->value;
        } else if (returns.value(i, 5).toInt() == 1) {
            // A cross receipt of the scope, or a kept row with its own money rows.
            refValue = pricingDecimal(returns.value(i, 6));
        }
        if (!refValue && !dbvalue::isNull(returns.value(i, 4)))
            refValue = pricingDecimal(returns.value(i, 4));
        const Decimal refQuantity = pricingDecimal(returns.value(i, 3));
        if (refValue && refQuantity > Decimal())
            ret.value = wholeRials(pricingDecimal(returns.value(i, 1)) * Decimal::divide(*refValue, refQuantity, kClosingRateScale));
        ret.state = PricingReturn::Done;
    };
    for (auto it = byKey.begin(); it != byKey.end(); ++it)
        resolve(*it);
    for (const PricingReturn &ret : std::as_const(byKey)) {
        const bool valued = ret.state == PricingReturn::Done && ret.value;
        c.exec(QStringLiteral("UPDATE #pricing_rows SET HasValue = ?, Value = ? WHERE RadifeSanadSN = ?"),
               {valued ? 1 : 0, valued ? decimalValue(*ret.value) : QVariant(), returns.value(ret.row, 0)});
    }
}

// The goods' rates of the scope into #pricing_rate: the valued inputs' quantities and values,
// read from the scope's input rows (an input's value is its money rows, which no run writes),
// with the crosses and returns of #pricing_rows. A goods item that `goods` (a query of KalaID)
// lists and that has no positive quantity takes last year's closing rate, or none. False when
// some goods item of `goods` is left without a rate.
bool pricingFillRates(ProcContext &c, const PricingScope &scope, const QString &goods)
{
    c.exec(QStringLiteral("DELETE FROM #pricing_rate"));
    const shamsi::StoredCondition w = scope.where();
    const ResultSet inputs = c.query(
        QStringLiteral("SELECT r.KalaID, SUM(ISNULL(r.MeghdareVaredeh, 0)), SUM(%1) ")
                .arg(rowMoney(QStringLiteral("ISNULL(mr.GheymateVaredeh, 0) + ISNULL(mr.GheymateSadereh, 0)"), QStringLiteral("r")))
            + scope.from() + QStringLiteral("WHERE ") + w.sql
            + QStringLiteral(" AND %1 AND %2 GROUP BY r.KalaID").arg(kPricingInputRows, kPricingValuedSql),
        w.params);
    const ResultSet valuing = c.query(QStringLiteral(
        "SELECT KalaID, SUM(CASE WHEN Cls = 3 THEN -Qty ELSE Qty END), SUM(CASE WHEN Cls = 3 THEN -Value ELSE Value END) "
        "FROM #pricing_rows WHERE Cls IN (2, 3) AND HasValue = 1 AND Follows = 0 GROUP BY KalaID"));
    struct Sums {
        QVariant kala;
        Decimal quantity, value;
    };
    QHash<QString, Sums> sums;
    for (const ResultSet *rows : {&inputs, &valuing})
        for (int i = 0; i < rows->rowCount(); ++i) {
            Sums &s = sums[dbvalue::toText(rows->value(i, 0))];
            s.kala = rows->value(i, 0);
            s.quantity += pricingDecimal(rows->value(i, 1));
            s.value += pricingDecimal(rows->value(i, 2));
        }
    QSet<QString> rated;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (it->quantity <= Decimal())
            continue;
        c.exec(QStringLiteral("INSERT INTO #pricing_rate (KalaID, Rate) VALUES (?, ?)"),
               {it->kala, decimalValue(Decimal::divide(it->value, it->quantity, kClosingRateScale))});
        rated.insert(it.key());
    }
    const ResultSet written = c.query(goods);
    std::optional<QHash<QString, Decimal>> lastYear;
    bool every = true;
    for (int i = 0; i < written.rowCount(); ++i) {
        const QString kala = dbvalue::toText(written.value(i, 0));
        if (rated.contains(kala))
            continue;
        if (!lastYear) {
            const int year = scope.day.year - 1;
            lastYear = closingRates(c, scope.noeVemak, shamsi::Date{year, 12, shamsi::monthLength(year, 12)});
        }
        const auto last = lastYear->constFind(kala);
        if (last == lastYear->cend()) {
            every = false;
            continue;
        }
        c.exec(QStringLiteral("INSERT INTO #pricing_rate (KalaID, Rate) VALUES (?, ?)"), {written.value(i, 0), decimalValue(*last)});
        rated.insert(kala);
    }
    return every;
}

// Returns and corrections whose reference row this run values at its goods' rate (`valued`, a
// query of row keys) follow that row: read before the run, the reference's stored value is
// last run's or none, so a correction of a transfer receipt stayed unvalued after the first
// run and changed with every run after. Taken off at the goods' own rate they leave the rate
// as it is, so they stay out of it and are valued once the rates are known
// (pricingValueFollowers). A return of a follower follows too.
void pricingMarkFollowers(ProcContext &c, const QString &valued)
{
    qint64 marked = c.exec(QStringLiteral("UPDATE #pricing_rows SET Follows = 1 WHERE Cls = 3 AND Keep = 0 AND Marja IN (%1)").arg(valued));
    while (marked > 0)
        marked = c.exec(QStringLiteral("UPDATE #pricing_rows SET Follows = 1 WHERE Cls = 3 AND Keep = 0 AND Follows = 0 "
                                       "AND Marja IN (SELECT RadifeSanadSN FROM #pricing_rows WHERE Follows = 1)"));
}

// The followers' values from their reference rows' values as this run writes them: the
// reference's quantity at its goods' rate in whole rials (or, for a follower's follower, the
// value found for it), then its rate over the follower's quantity. A reference whose goods
// item found no rate keeps its money rows, and so its follower the value read from them.
void pricingValueFollowers(ProcContext &c)
{
    const ResultSet follow = c.query(QStringLiteral(
        "SELECT p.RadifeSanadSN, p.Qty, ISNULL(ref.MeghdareVaredeh, 0) + ISNULL(ref.MeghdareSadereh, 0), t.Rate, "
        "p.Marja, ISNULL(q.Follows, 0), p.HasValue, p.Value "
        "FROM #pricing_rows p INNER JOIN Vemak..aRadifeSanad ref ON ref.RadifeSanadSN = p.Marja "
        "LEFT OUTER JOIN #pricing_rate t ON t.KalaID = ref.KalaID "
        "LEFT OUTER JOIN #pricing_rows q ON q.RadifeSanadSN = p.Marja WHERE p.Follows = 1"));
    // Every follower's value, once found; a chain ends at a row valued at its goods' rate.
    QHash<QString, int> rowOf;
    for (int i = 0; i < follow.rowCount(); ++i)
        rowOf.insert(dbvalue::toText(follow.value(i, 0)), i);
    QHash<int, std::optional<Decimal>> found;
    const std::function<std::optional<Decimal>(int)> value = [&](int i) -> std::optional<Decimal> {
        if (const auto it = found.constFind(i); it != found.cend())
            return *it;
        const Decimal refQuantity = pricingDecimal(follow.value(i, 2));
        std::optional<Decimal> refValue;
        if (follow.value(i, 5).toInt() == 1) {
            const auto inner = rowOf.constFind(dbvalue::toText(follow.value(i, 4)));
            if (inner != rowOf.cend())
                refValue = value(*inner);
        } else if (!dbvalue::isNull(follow.value(i, 3))) {
            refValue = wholeRials(refQuantity * pricingDecimal(follow.value(i, 3)));
        }
        std::optional<Decimal> own;
        if (refValue && refQuantity > Decimal())
            own = wholeRials(pricingDecimal(follow.value(i, 1)) * Decimal::divide(*refValue, refQuantity, kClosingRateScale));
        else if (follow.value(i, 6).toInt() == 1)
            own = pricingDecimal(follow.value(i, 7));
        found.insert(i, own);
        return own;
    };
    for (int i = 0; i < follow.rowCount(); ++i) {
        const std::optional<Decimal> v = value(i);
        if (v)
            c.exec(QStringLiteral("UPDATE #pricing_rows SET HasValue = 1, Value = ? WHERE RadifeSanadSN = ?"),
                   {decimalValue(*v), follow.value(i, 0)});
    }
}

// The rows the non-binding main rule values into #pricing_out, from every row #pricing_rows
// holds: outputs at their goods' rate (a kept one at its own value), crosses and returns at the
// value found for them, inputs at their own values.
void pricingFillOut(ProcContext &c)
{
    c.exec(QStringLiteral("DELETE FROM #pricing_out"));
    c.exec(QStringLiteral("INSERT INTO #pricing_out (RadifeSanadSN, SanadID, KalaID, Receipt, Qty, Value) "
                          "SELECT p.RadifeSanadSN, p.SanadID, p.KalaID, p.Receipt, p.Qty, "
                          "CASE WHEN p.Cls = 4 AND p.Keep = 0 THEN dbo.PricingRials(p.Qty, t.Rate) ELSE p.Value END "
                          "FROM #pricing_rows p LEFT OUTER JOIN #pricing_rate t ON t.KalaID = p.KalaID "
                          "WHERE (p.Cls = 4 AND (t.Rate IS NOT NULL OR p.Keep = 1)) OR (p.Cls IN (1, 2, 3) AND p.HasValue = 1) "
                          "ORDER BY p.RadifeSanadSN"));
}

// The rows the main run writes into #pricing_out: first the outputs that are not kept, read
// from their documents' rows and valued at their goods' rate when written (Value NULL)...
void pricingFillRunOutputs(ProcContext &c, const PricingScope &scope)
{
    c.exec(QStringLiteral("DELETE FROM #pricing_out"));
    const shamsi::StoredCondition w = scope.where();
    c.exec(QStringLiteral("INSERT INTO #pricing_out (RadifeSanadSN, SanadID, KalaID, Receipt, Qty) "
                          "SELECT r.RadifeSanadSN, r.SanadID, r.KalaID, %1, %2 ")
                   .arg(kPricingReceiptSql, kPricingQuantitySql)
               + scope.from() + QStringLiteral("WHERE ") + w.sql
               + QStringLiteral(" AND %1 AND ISNULL(s.VaziyateMali, 0) = 0 AND NOT %2").arg(kPricingOutputRows, kPricingFixedSql),
           w.params);
}

// ...then, once the rates are known, the crosses and returns of #pricing_rows that are not
// kept and found a value.
void pricingFillRunValued(ProcContext &c)
{
    c.exec(QStringLiteral("INSERT INTO #pricing_out (RadifeSanadSN, SanadID, KalaID, Receipt, Qty, Value) "
                          "SELECT RadifeSanadSN, SanadID, KalaID, Receipt, Qty, Value FROM #pricing_rows "
                          "WHERE Cls IN (2, 3) AND Keep = 0 AND HasValue = 1 ORDER BY RadifeSanadSN"));
}

// The site fraction of a key (0.101 of 38.101).
Decimal pricingFraction(const QVariant &key)
{
    const Decimal k = pricingDecimal(key);
    return k - k.floor();
}

// One warehouse type's scope of the main run: its crosses and returns, its outputs, the
// rates, the followers, then the replacement of the money rows it writes.
void pricingRunScope(ProcContext &c, const PricingScope &scope)
{
    pricingFillRows(c, scope, PricingRowSet::Valuing);
    pricingFillRunOutputs(c, scope);
    pricingMarkFollowers(c, QStringLiteral("SELECT RadifeSanadSN FROM #pricing_out"));
    // An output whose goods item has no rate is not written: its money rows stay.
    if (!pricingFillRates(c, scope, QStringLiteral("SELECT DISTINCT KalaID FROM #pricing_out WHERE Value IS NULL")))
        c.exec(QStringLiteral("DELETE FROM #pricing_out WHERE Value IS NULL AND KalaID NOT IN (SELECT KalaID FROM #pricing_rate)"));
    pricingValueFollowers(c);
    pricingFillRunValued(c);
    c.exec(QStringLiteral("DELETE FROM Vemak..aRialeSanad WHERE RadifeSanadID IN (SELECT RadifeSanadSN FROM #pricing_out)"));
    const Decimal site = pricingFraction(scope.noeVemak);
    const Decimal base = lastSerial(c, QStringLiteral("Vemak..aRialeSanad"), QStringLiteral("RialeSanadSN"), site) + site;
    c.exec(QStringLiteral("INSERT INTO Vemak..aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, "
                          "isfix, IUserId) SELECT ? + o.N, o.SanadID, o.RadifeSanadSN, "
                          "CASE WHEN o.Receipt = 1 THEN ISNULL(o.Value, dbo.PricingRials(o.Qty, t.Rate)) END, "
                          "CASE WHEN o.Receipt = 0 THEN ISNULL(o.Value, dbo.PricingRials(o.Qty, t.Rate)) END, 0, NULL "
                          "FROM #pricing_out o LEFT OUTER JOIN #pricing_rate t ON t.KalaID = o.KalaID"),
           {decimalValue(base)});
}

// The rounds a group of warehouse types that transfer to each other both ways is valued in
// at most before the run gives up.
constexpr int kPricingMaxRounds = 100;

QString pricingTypeKey(const QVariant &v)
{
    return dbvalue::toText(decimalValue(pricingDecimal(v)));
}

// The scopes of an every-type run in the order they are valued, in groups. A type whose issues
// other types receive (cross receipts), or whose rows their returns name, is valued before
// them: its rows' values are what they read. Types that reach each other through such links
// form one group, valued together (pricingMainRun). Otherwise the order of the type keys.
QList<QList<PricingScope>> pricingScopeGroups(ProcContext &c, const QList<PricingScope> &scopes)
{
    const int n = int(scopes.size());
    if (n < 2)
        return n == 0 ? QList<QList<PricingScope>>{} : QList<QList<PricingScope>>{scopes};
    QHash<QString, int> index;
    for (int i = 0; i < n; ++i)
        index.insert(pricingTypeKey(scopes[i].noeVemak), i);
    const shamsi::StoredCondition year = yearUpTo(QStringLiteral("r.SanadMoaserDate"), scopes.first().day);
    const ResultSet links = c.query(
        QStringLiteral("SELECT DISTINCT s.EDNoeVemakID, r.SanadNoeVemakID FROM Vemak..aSanad s CROSS JOIN Vemak..aRadifeSanad r "
                       "WHERE r.SanadID = s.SanadSN AND r.SanadNahaee = 1 AND %1 AND %2 "
                       "UNION SELECT DISTINCT mr.SanadNoeVemakID, r.SanadNoeVemakID FROM Vemak..aSanad s CROSS JOIN Vemak..aRadifeSanad r "
                       "INNER JOIN Vemak..aRadifeSanad mr ON mr.RadifeSanadSN = r.MarjaRadifeSanadID "
                       "WHERE r.SanadID = s.SanadSN AND r.SanadNahaee = 1 AND %1 AND %3 AND mr.SanadNoeVemakID <> r.SanadNoeVemakID")
            .arg(year.sql, kPricingCrossRows, kPricingReturnRows),
        year.params + year.params);
    std::vector<std::vector<bool>> reach(n, std::vector<bool>(n, false));
    for (const auto &link : links.rows) {
        const auto from = index.constFind(pricingTypeKey(link.value(0)));
        const auto to = index.constFind(pricingTypeKey(link.value(1)));
        if (from != index.cend() && to != index.cend() && *from != *to)
            reach[*from][*to] = true;
    }
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i) {
            if (!reach[i][k])
                continue;
            for (int j = 0; j < n; ++j)
                if (reach[k][j])
                    reach[i][j] = true;
        }
    const auto together = [&](int i, int j) { return i == j || (reach[i][j] && reach[j][i]); };
    QList<QList<PricingScope>> groups;
    std::vector<bool> done(n, false);
    for (int placed = 0; placed < n;) {
        for (int i = 0; i < n; ++i) {
            if (done[i])
                continue;
            bool ready = true;
            for (int j = 0; j < n && ready; ++j)
                ready = done[j] || together(i, j) || !reach[j][i];
            if (!ready)
                continue;
            QList<PricingScope> group;
            for (int j = 0; j < n; ++j)
                if (together(i, j)) {
                    group << scopes[j];
                    done[j] = true;
                    ++placed;
                }
            groups << group;
            break;
        }
    }
    return groups;
}

// The values the scope just found for its crosses and returns, into `values`: with its
// inputs, they are all that the scope's rates and written values depend on.
void pricingFoundValues(ProcContext &c, QHash<QString, QString> &values)
{
    const ResultSet found =
        c.query(QStringLiteral("SELECT RadifeSanadSN, HasValue, Value FROM #pricing_rows WHERE Cls IN (2, 3) AND Keep = 0"));
    for (const auto &row : found.rows)
        values.insert(dbvalue::toText(row.value(0)), row.value(1).toInt() == 1 ? dbvalue::toText(row.value(2)) : QStringLiteral("-"));
}

// spm_INVCLC7 (type, date, goods from, goods to): the main run. The new money rows take keys
// of the warehouse type's site. Every type: the types in the order of pricingScopeGroups; a
// group of types that transfer to each other both ways is valued round after round, each
// round reading the values the round before wrote, until a round finds the same whole-rial
// values for every cross and return as the one before; so the rows written are those the
// next run would write again. A group that has not settled after kPricingMaxRounds rounds
// fails the run, and every money row stays as it was.
int pricingMainRun(ProcContext &c)
{
    const QList<PricingScope> scopes = pricingScopes(c, 0, 1, 2, 3);
    PricingTables tables(c);
    for (const QList<PricingScope> &group : pricingScopeGroups(c, scopes)) {
        if (group.size() == 1) {
            pricingRunScope(c, group.first());
            continue;
        }
        QHash<QString, QString> last;
        for (int round = 1;; ++round) {
            QHash<QString, QString> values;
            for (const PricingScope &scope : group) {
                pricingRunScope(c, scope);
                pricingFoundValues(c, values);
            }
            if (round > 1 && values == last)
                break;
            if (round == kPricingMaxRounds) {
                QStringList names;
                for (const PricingScope &scope : group)
                    names << dbvalue::toText(c.scalar(QStringLiteral("SELECT Dsc FROM Vemak..aNoeVemak WHERE NoeVemakSN = ?"), {scope.noeVemak}));
                throw DbError(QStringLiteral("ارزش انتقال هاي ميان انواع وماک %1 پس از %2 دور تكرار ثابت نشد")
                                  .arg(names.join(QStringLiteral("، ")))
                                  .arg(kPricingMaxRounds));
            }
            last = std::move(values);
        }
    }
    return 0;
}

// A class condition of s and r (the kPricing*Rows above) said of document `document` and row
// `row` instead.
QString pricingRowsOf(const QString &condition, const QString &document, const QString &row)
{
    static const QRegularExpression documentAlias(QStringLiteral("\\bs\\."));
    static const QRegularExpression rowAlias(QStringLiteral("\\br\\."));
    QString said = condition;
    return said.replace(documentAlias, document + u'.').replace(rowAlias, row + u'.');
}

// The cross receipt row `row` of document `document` gets a value from the run: its paired
// issue has money rows, or, in a run of every type, the issue is one the run values first
// (final, in the year up to the day, not handed to accounting).
shamsi::StoredCondition pricingCrossValued(const PricingScope &scope, const QString &document, const QString &row, bool everyType)
{
    shamsi::StoredCondition w;
    w.sql = QStringLiteral("EXISTS (SELECT 1 %1%2%3)")
                .arg(kPricingPairFrom, kPricingIssueMoney, pricingRowsOf(kPricingPairWhere, document, row));
    if (everyType) {
        const shamsi::StoredCondition year = yearUpTo(QStringLiteral("ir.SanadMoaserDate"), scope.day);
        w.sql = QStringLiteral("(%1 OR EXISTS (SELECT 1 %2%3 AND ir.SanadNahaee = 1 AND ISNULL(i.VaziyateMali, 0) = 0 AND %4))")
                    .arg(w.sql, kPricingPairFrom, pricingRowsOf(kPricingPairWhere, document, row), year.sql);
        w.params = year.params;
    }
    return w;
}

// A return's reference row (the MarjaRadifeSanadID of row `row`) has a value once the run is
// done: it has money rows, or the run values it: an output of the return's warehouse type,
// final, in the run's year up to its day, not handed to accounting (the return follows it,
// pricingMarkFollowers), a cross receipt valued so (pricingCrossValued), or a return whose
// own reference has a value, down to `depth` returns.
shamsi::StoredCondition pricingReferenceValued(const PricingScope &scope, const QString &row, int depth, bool everyType)
{
    const QString mr = QStringLiteral("mr%1").arg(depth);
    const QString ms = QStringLiteral("ms%1").arg(depth);
    const shamsi::StoredCondition year = yearUpTo(mr + QStringLiteral(".SanadMoaserDate"), scope.day);
    const shamsi::StoredCondition cross = pricingCrossValued(scope, ms, mr, everyType);
    shamsi::StoredCondition w;
    w.sql = QStringLiteral("EXISTS (SELECT 1 FROM Vemak..aRadifeSanad %1 INNER JOIN Vemak..aSanad %2 ON %2.SanadSN = %1.SanadID "
                           "WHERE %1.RadifeSanadSN = %3.MarjaRadifeSanadID AND (EXISTS (SELECT 1 FROM Vemak..aRialeSanad m "
                           "WHERE m.RadifeSanadID = %1.RadifeSanadSN) OR (%1.SanadNoeVemakID = r.SanadNoeVemakID AND %1.SanadNahaee = 1 "
                           "AND ISNULL(%2.VaziyateMali, 0) = 0 AND %4 AND (%5 OR (%6 AND %7)")
                .arg(mr, ms, row, year.sql, pricingRowsOf(kPricingOutputRows, ms, mr), pricingRowsOf(kPricingCrossRows, ms, mr), cross.sql);
    w.params = year.params + cross.params;
    if (depth > 0) {
        const shamsi::StoredCondition inner = pricingReferenceValued(scope, mr, depth - 1, everyType);
        w.sql += QStringLiteral(" OR (%1 AND %2)").arg(pricingRowsOf(kPricingReturnRows, ms, mr), inner.sql);
        w.params += inner.params;
    }
    w.sql += QStringLiteral("))))");
    return w;
}

// How many returns deep the check follows a chain of returns: one, a return of a return. The
// run follows any chain; the check's statement nests a level for each, and the embedded
// server's parser refuses three. A deeper chain without money rows is listed.
constexpr int kPricingCheckedReturnDepth = 1;

// spm_CheckRialeAsnad_7 (date, goods from, goods to, type): the documents of the scope with
// input rows that lack a value: an input without money rows, a cross receipt whose paired
// issue has none, a return or receipt correction whose reference row has none and gets none
// from the run itself. One row per document with the count of such rows, in date and
// number order.
int pricingCheck(ProcContext &c)
{
    const QList<PricingScope> scopes = pricingScopes(c, 3, 0, 1, 2);
    const bool everyType = c.text(3).trimmed().isEmpty();
    ResultSet all;
    for (const PricingScope &scope : scopes) {
        shamsi::StoredCondition w = scope.where();
        const shamsi::StoredCondition referenced =
            pricingReferenceValued(scope, QStringLiteral("r"), kPricingCheckedReturnDepth, everyType);
        const shamsi::StoredCondition crossed = pricingCrossValued(scope, QStringLiteral("s"), QStringLiteral("r"), everyType);
        // Each class with its own test, so that only the documents of the classes checked are
        // read (the outputs, most of the rows, are not).
        ResultSet rows = c.query(
            QStringLiteral(
                "SELECT t.Dsc AS [نوع سند], s.Shomareh AS [شماره سند], dbo.FDate(s.Date) AS [تاريخ سند], v.Dsc AS [وماک], "
                "ts.Dsc AS [طرف حساب], q.Cnt AS [تعداد رديف بدون ريال], s.SanadSN AS HiddenSanadSN "
                "FROM (SELECT r.SanadID, COUNT(*) AS Cnt %1"
                "WHERE %2 AND ((%3 AND NOT EXISTS (SELECT 1 FROM Vemak..aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN)) "
                "OR (%4 AND NOT %5) OR (%6 AND NOT %7)) "
                "GROUP BY r.SanadID) q "
                "INNER JOIN Vemak..aSanad s ON s.SanadSN = q.SanadID "
                "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
                "INNER JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
                "LEFT OUTER JOIN Vemak..aTarafeSanad ts ON ts.TarafeSanadSN = s.TarafeSanadID "
                "ORDER BY s.Date, s.TarakoneshID, s.Shomareh")
                .arg(scope.from(), w.sql, kPricingInputRows, kPricingReturnRows, referenced.sql, kPricingCrossRows, crossed.sql),
            w.params + referenced.params + crossed.params);
        if (all.columns.isEmpty())
            all.columns = rows.columns;
        all.rows += rows.rows;
    }
    c.addResult(std::move(all));
    return 0;
}

// SP_Sanad_Erja (type, date): "1" when every final return (101-103) of the type dated in the
// year up to the date names a final reference document that holds each of its goods;
// otherwise a message naming the first that does not. NULL type: every type; NULL date: today.
int pricingReturnsCheck(ProcContext &c)
{
    const shamsi::StoredCondition year = yearUpTo(QStringLiteral("ISNULL(s.MoaserDate, s.Date)"), pricingDay(c, 1));
    QString sql = QStringLiteral(
        "SELECT TOP 1 s.Shomareh, dbo.FDate(s.Date) FROM Vemak..aSanad s "
        "WHERE s.TarakoneshID IN (101, 102, 103) AND s.Vaziyat >= 4 AND %1 AND (s.MarjaSanadID IS NULL "
        "OR NOT EXISTS (SELECT 1 FROM Vemak..aSanad m WHERE m.SanadSN = s.MarjaSanadID AND m.Vaziyat >= 4) "
        "OR EXISTS (SELECT 1 FROM Vemak..aRadifeSanad r WHERE r.SanadID = s.SanadSN AND NOT EXISTS "
        "(SELECT 1 FROM Vemak..aRadifeSanad mr WHERE mr.SanadID = s.MarjaSanadID AND mr.KalaID = r.KalaID)))")
                      .arg(year.sql);
    QVariantList params = year.params;
    if (!c.text(0).trimmed().isEmpty()) {
        sql += QStringLiteral(" AND s.NoeVemakID = ?");
        params << c.arg(0);
    }
    sql += QStringLiteral(" ORDER BY s.Date, s.Shomareh");
    const ResultSet bad = c.query(sql, params);
    ResultSet answer;
    answer.columns = {ColumnInfo{QStringLiteral("Result"), DbType::Text, {}}};
    answer.rows = {{bad.rowCount() == 0 ? QStringLiteral("1")
                                        : QStringLiteral("سند برگشتي شماره %1 تاريخ %2 به سند نهايي حاوي كالاهاي آن ارجاع نشده است")
                                              .arg(dbvalue::toText(bad.value(0, 0)), dbvalue::toText(bad.value(0, 1)))}};
    c.addResult(std::move(answer));
    return 0;
}

// ------------------------------------------------------------------ prices by method

bool pricingDayBefore(const shamsi::Date &a, const shamsi::Date &b)
{
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

// The prices the methods other than the main rule read, for the goods of #pricing_rows in
// the scope's warehouse type: purchase receipts with a money value, and standard prices.
class PricingPrices {
public:
    PricingPrices(ProcContext &c, const PricingScope &scope)
    {
        const ResultSet buys = c.query(
            // A purchase's value through its own money rows, not a grouping of the whole money table.
            QStringLiteral("SELECT r.KalaID, r.SanadMoaserDate, r.RadifeSanadSN, r.MeghdareVaredeh, %2 FROM Vemak..aRadifeSanad r "
                           "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                           "WHERE r.SanadNoeVemakID = ? AND r.SanadNahaee = 1 AND s.TarakoneshID IN (%1) AND r.MeghdareVaredeh > 0 "
                           "AND %3 AND r.KalaID IN (SELECT KalaID FROM #pricing_rows)")
                .arg(kPricingPurchaseTypes, rowMoney(QStringLiteral("ISNULL(mr.GheymateVaredeh, 0)"), QStringLiteral("r")),
                     kPricingValuedSql),
            {scope.noeVemak});
        for (int i = 0; i < buys.rowCount(); ++i) {
            const std::optional<shamsi::Date> day = dateOfArgument(buys.value(i, 1));
            if (day)
                m_buys[dbvalue::toText(buys.value(i, 0))].push_back(
                    {*day, pricingDecimal(buys.value(i, 2)), pricingDecimal(buys.value(i, 3)), pricingDecimal(buys.value(i, 4))});
        }
        for (auto &list : m_buys)
            std::sort(list.begin(), list.end(), [](const Buy &a, const Buy &b) {
                return pricingDayBefore(a.day, b.day) || (!pricingDayBefore(b.day, a.day) && a.key < b.key);
            });
        const ResultSet standard = c.query(QStringLiteral("SELECT KalaID, Sal, Gheymat FROM Vemak..aGheymateStandard "
                                                          "WHERE Gheymat IS NOT NULL AND KalaID IN (SELECT KalaID FROM #pricing_rows) "
                                                          "ORDER BY GhaymatstndSn"));
        for (int i = 0; i < standard.rowCount(); ++i) {
            int year = standard.value(i, 1).toInt();
            year = year >= 100 ? year : year >= 50 ? 1300 + year : 1400 + year;
            m_standard.insert(dbvalue::toText(standard.value(i, 0)) + u'|' + QString::number(year), pricingDecimal(standard.value(i, 2)));
        }
    }

    // The unit price of a goods item on a day by a method; nullopt when it has none.
    std::optional<Decimal> price(int method, const QString &kala, const shamsi::Date &day) const
    {
        if (method == MethodStandardPrice) {
            const auto it = m_standard.constFind(kala + u'|' + QString::number(day.year));
            return it == m_standard.cend() ? std::nullopt : std::optional<Decimal>(*it);
        }
        const auto list = m_buys.constFind(kala);
        if (list == m_buys.cend())
            return std::nullopt;
        Decimal value, quantity;
        const Buy *latest = nullptr;
        for (const Buy &b : *list) {
            if (pricingDayBefore(day, b.day))
                break;
            latest = &b;
            if (b.day.year == day.year) {
                value += b.value;
                quantity += b.quantity;
            }
        }
        if (method == MethodLatestPurchase && latest)
            return Decimal::divide(latest->value, latest->quantity, kClosingRateScale);
        if (method == MethodMeanPurchase && quantity > Decimal())
            return Decimal::divide(value, quantity, kClosingRateScale);
        return std::nullopt;
    }

private:
    struct Buy {
        shamsi::Date day;
        Decimal key, quantity, value;
    };
    QHash<QString, std::vector<Buy>> m_buys;
    QHash<QString, Decimal> m_standard;
};

// The method argument when the view of the run offers it; otherwise the caller's error.
int pricingMethod(ProcContext &c, int index, const QString &view)
{
    const QVariant method = c.arg(index);
    if (dbvalue::isNull(method) || c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..%1 WHERE PricingTypesn = ?").arg(view), {method}).toInt() == 0)
        throw DbError(QStringLiteral("روش قيمت گذاري درست نيست"));
    return int(c.integer(index));
}

QString pricingLogin()
{
    QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}

// SP_VPricingDoc (type, date, goods from, goods to, method, site): the non-binding run. Every
// row of the scope gets a unit price and a value by the method into aVPricingDoc, replacing
// the scope's earlier rows of that method; aRialeSanad is not touched. The main rule gives
// the inputs their own values and the other rows the values the main run would write.
int pricingNonBinding(ProcContext &c)
{
    const QList<PricingScope> scopes = pricingScopes(c, 0, 1, 2, 3);
    const int method = pricingMethod(c, 4, QStringLiteral("Vw_InvDocpricingType"));
    const Decimal site = keyArgument(c, 5, QStringLiteral("قيمت گذاري غير قطعي")).site;
    const QString login = pricingLogin();
    PricingTables tables(c);
    for (const PricingScope &scope : scopes) {
        pricingFillRows(c, scope, PricingRowSet::Every);
        c.exec(QStringLiteral("DELETE FROM Vemak..aVPricingDoc WHERE PricingTypeID = ? AND RadifeSanadID IN "
                              "(SELECT RadifeSanadSN FROM #pricing_rows)"),
               {method});
        SerialKeys keys(c, QStringLiteral("aVPricingDoc"), QStringLiteral("VPricingDocSN"), site);
        const QString insert = QStringLiteral(
            "INSERT INTO Vemak..aVPricingDoc (VPricingDocSN, RadifeSanadID, SanadID, PricingTypeID, Fee, GheymateVaredeh, "
            "GheymateSadereh, RunDate, UserName) VALUES (?, ?, ?, ?, ?, ?, ?, GETDATE(), ?)");
        const auto write = [&](const QVariant &row, const QVariant &sanad, bool receipt, const Decimal &quantity, const Decimal &value) {
            const QVariant fee = quantity > Decimal() ? decimalValue(Decimal::divide(value, quantity, kClosingRateScale)) : QVariant();
            c.exec(insert, {keys.next(), row, sanad, method, fee, receipt ? decimalValue(value) : QVariant(),
                            receipt ? QVariant() : decimalValue(value), login});
        };
        if (method == MethodMainRule) {
            pricingMarkFollowers(c, QStringLiteral("SELECT RadifeSanadSN FROM #pricing_rows WHERE Cls = 4 AND Keep = 0"));
            pricingFillRates(c, scope, QStringLiteral("SELECT DISTINCT KalaID FROM #pricing_rows WHERE Cls = 4"));
            pricingValueFollowers(c);
            pricingFillOut(c);
            const ResultSet out = c.query(QStringLiteral("SELECT RadifeSanadSN, SanadID, Receipt, Qty, Value FROM #pricing_out ORDER BY N"));
            for (const auto &r : out.rows)
                write(r[0], r[1], r[2].toInt() == 1, pricingDecimal(r[3]), pricingDecimal(r[4]));
            continue;
        }
        const PricingPrices prices(c, scope);
        const ResultSet rows = c.query(QStringLiteral("SELECT p.RadifeSanadSN, p.SanadID, p.Receipt, p.Qty, p.KalaID, r.SanadMoaserDate "
                                                      "FROM #pricing_rows p INNER JOIN Vemak..aRadifeSanad r "
                                                      "ON r.RadifeSanadSN = p.RadifeSanadSN ORDER BY p.RadifeSanadSN"));
        for (const auto &r : rows.rows) {
            const std::optional<shamsi::Date> day = dateOfArgument(r[5]);
            const std::optional<Decimal> price = day ? prices.price(method, dbvalue::toText(r[4]), *day) : std::nullopt;
            if (price)
                write(r[0], r[1], r[2].toInt() == 1, pricingDecimal(r[3]), wholeRials(pricingDecimal(r[3]) * *price));
        }
    }
    return 0;
}

// SP_PricingDocWithoutFactor (type, date, goods from, goods to, method, site): the receipts
// of the scope valued outside the run, opening documents left out, that have no money row and
// no invoice link get one money row at the method's price; a receipt without a price is left.
// The rows carry a note, so the procurement values that come later can tell them.
int pricingWithoutInvoice(ProcContext &c)
{
    const QList<PricingScope> scopes = pricingScopes(c, 0, 1, 2, 3);
    const int method = pricingMethod(c, 4, QStringLiteral("Vw_pricingType_WithoutFactor"));
    const Decimal site = keyArgument(c, 5, QStringLiteral("ريال سند")).site;
    PricingTables tables(c);
    for (const PricingScope &scope : scopes) {
        pricingFillRows(c, scope, PricingRowSet::Every);
        const PricingPrices prices(c, scope);
        const ResultSet rows = c.query(QStringLiteral(
            "SELECT p.RadifeSanadSN, p.SanadID, p.Qty, p.KalaID, r.SanadMoaserDate FROM #pricing_rows p "
            "INNER JOIN Vemak..aRadifeSanad r ON r.RadifeSanadSN = p.RadifeSanadSN "
            "INNER JOIN Vemak..aSanad s ON s.SanadSN = p.SanadID "
            "WHERE p.Cls = 1 AND s.TarakoneshID <> 80 AND p.HasValue = 0 AND p.Keep = 0 AND NOT EXISTS "
            "(SELECT 1 FROM Dededizer..tfactorhaxsanad x WHERE x.RadifeSanadID = p.RadifeSanadSN "
            "OR (x.RadifeSanadID IS NULL AND x.shomareh = CONVERT(varchar(20), s.Shomareh))) ORDER BY p.RadifeSanadSN"));
        SerialKeys keys(c, QStringLiteral("aRialeSanad"), QStringLiteral("RialeSanadSN"), site);
        for (const auto &r : rows.rows) {
            const std::optional<shamsi::Date> day = dateOfArgument(r[4]);
            const std::optional<Decimal> price = day ? prices.price(method, dbvalue::toText(r[3]), *day) : std::nullopt;
            if (!price)
                continue;
            c.exec(QStringLiteral("INSERT INTO Vemak..aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, isfix, Tozih) "
                                  "VALUES (?, ?, ?, ?, 0, N'رسيد بدون فاكتور')"),
                   {keys.next(), r[1], r[0], decimalValue(wholeRials(pricingDecimal(r[2]) * *price))});
        }
    }
    return 0;
}

}  // namespace

void registerPricingRunProcedures()
{
    // dbo.PricingRials (quantity, rate): the whole-rial value of a row, for the run's set-based write.
    addScalarFunction({QStringLiteral("PricingRials"), 2, true, [](const QVariantList &a) -> QVariant {
                           const std::optional<Decimal> q = dbvalue::toDecimal(a.value(0));
                           const std::optional<Decimal> r = dbvalue::toDecimal(a.value(1));
                           if (!q || !r)
                               return {};
                           return decimalValue(wholeRials(*q * *r));
                       }});
    const QString vemak = kWarehouse;
    const auto text = [](const char *name) { return in(name, "varchar(20)"); };
    registerProcedure({QStringLiteral("spm_INVCLC7"), vemak,
                       {text("@NoeVemakID"), text("@Date"), text("@FromKala"), text("@ToKala")}, pricingMainRun});
    registerProcedure({QStringLiteral("spm_CheckRialeAsnad_7"), vemak,
                       {text("@Date"), text("@FromKala"), text("@ToKala"), text("@NoeVemakID")}, pricingCheck, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("SP_Sanad_Erja"), vemak, {text("@NoeVemakID"), text("@Date")}, pricingReturnsCheck,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("SP_VPricingDoc"), vemak,
                       {text("@NoeVemakID"), text("@Date"), text("@FromKala"), text("@ToKala"), in("@PricingType", DbType::Int32),
                        in("@Identifier", kKeyType)},
                       pricingNonBinding});
    registerProcedure({QStringLiteral("SP_PricingDocWithoutFactor"), vemak,
                       {text("@NoeVemakID"), text("@Date"), text("@FromKala"), text("@ToKala"), in("@PricingType", DbType::Int32),
                        in("@Identifier", kKeyType)},
                       pricingWithoutInvoice});
}

}  // namespace vemak::server
