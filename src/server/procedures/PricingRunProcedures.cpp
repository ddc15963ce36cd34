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
// kill leaves no money row changed. A run values all its types in one pass (PricingValuation):
// each goods item's nodes in dependency order, a ring of types that transfer it both ways
// solved exactly at once.
//
// The writes are set-based through session temporary tables: the goods' rates (#pricing_rate),
// the rows to write (#pricing_out) and the rows whose values are worked out one by one
// (#pricing_rows: every row for the runs by method, the crosses and returns only for the main
// run and the check, which sum the inputs and read the outputs from their documents' rows), so a year of a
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
#include <QMap>
#include <QSet>
#include <algorithm>
#include <functional>
#include <gmpxx.h>
#include <limits>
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
const QString kPricingFixedSql = fixedMoneyRowCondition(QStringLiteral("r.RadifeSanadSN"));
const QString kPricingValuedSql = QStringLiteral("EXISTS (SELECT 1 FROM Vemak..aRialeSanad f WHERE f.RadifeSanadID = r.RadifeSanadSN)");

// The final 105 issue rows `i`/`ir` of the goods item paired with the receipt 5 of `s` (its row
// `p` in #pricing_rows): the issue of the sender its EDVemakID/EDNoeVemakID name, numbered as
// its Shomareh1. The number is sought through UX_aSanad_Shomareh (pricingPairNumber): compared
// as text, every issue of the sender was read for each receipt. The issue's rows are reached by
// their document: compared as it is, the goods item would lead SQLite to its stock index
// instead, every row of the goods item in every year for each receipt row.
const QString kPricingPairOn = QStringLiteral(
    "i.VemakID = s.EDVemakID AND i.TarakoneshID = 105 AND i.Shomareh = dbo.PricingPairNumber(s.Shomareh1) "
    "AND i.Vaziyat >= 4 AND i.NoeVemakID = s.EDNoeVemakID AND i.EDVemakID = s.VemakID AND i.EDNoeVemakID = s.NoeVemakID "
    "AND ISNULL(ir.KalaID, 0) = p.KalaID");

// The issue number a receipt's Shomareh1 names: the pairing of the transfer reports matches the
// issue's number written as text (CONVERT(varchar(20), Shomareh)) with Shomareh1 without the
// blanks around it, so only that text names a number: digits without a leading zero, a minus
// before them, within bigint. Leading zeros, a plus, other text or too many digits name none
// (NULL), as the text comparison paired none, and refuse nothing.
std::optional<qint64> pricingPairNumber(const QString &shomareh1)
{
    qsizetype begin = 0, end = shomareh1.size();
    while (begin < end && shomareh1.at(begin) == u' ')
        ++begin;
    while (end > begin && shomareh1.at(end - 1) == u' ')
        --end;
    const QStringView text = QStringView(shomareh1).mid(begin, end - begin);
    const QStringView digits = text.startsWith(u'-') ? text.mid(1) : text;
    if (digits.isEmpty() || digits.size() > 19 || (digits.size() > 1 && digits.front() == u'0') || text == u"-0")
        return std::nullopt;
    for (const QChar ch : digits)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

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
    shamsi::StoredCondition where() const { return where({*this}); }

    // The rows of several scopes of one day and goods range (a call's scopes) as one condition,
    // so that a run of several types reads the year's documents once, not once a type.
    static shamsi::StoredCondition where(const QList<PricingScope> &scopes)
    {
        const PricingScope &first = scopes.first();
        shamsi::StoredCondition w = yearUpTo(QStringLiteral("r.SanadMoaserDate"), first.day);
        QStringList marks;
        QVariantList types;
        for (const PricingScope &scope : scopes) {
            marks << QStringLiteral("?");
            types << scope.noeVemak;
        }
        w.sql = QStringLiteral("r.SanadID = s.SanadSN AND r.SanadNoeVemakID IN (%1) AND r.SanadNahaee = 1 AND ")
                    .arg(marks.join(QStringLiteral(", ")))
                + w.sql;
        w.params = types + w.params;
        if (first.goodsJoin().isEmpty())
            w.sql += QStringLiteral(" AND r.KalaID IS NOT NULL");
        if (first.fromCode) {
            w.sql += QStringLiteral(" AND CONVERT(bigint, k.KalaCode) >= ?");
            w.params << *first.fromCode;
        }
        if (first.toCode) {
            w.sql += QStringLiteral(" AND CONVERT(bigint, k.KalaCode) <= ?");
            w.params << *first.toCode;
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

Decimal pricingDecimal(const QVariant &v)
{
    return dbvalue::toDecimal(v).value_or(Decimal());
}

// A key's text without trailing zeros, so that the same key read from two columns matches.
QString pricingKeyText(const QVariant &v)
{
    return pricingDecimal(v).normalized().toString();
}

// The warehouse types of `type`'s ring in the year up to `day`: the types it reaches and that
// reach it through the year's links, itself among them. A type is linked to another when the
// other receives its issues (a cross receipt) or names its rows by a return.
QSet<QString> pricingRingOf(ProcContext &c, const QVariant &type, const shamsi::Date &day)
{
    const shamsi::StoredCondition year = yearUpTo(QStringLiteral("r.SanadMoaserDate"), day);
    const ResultSet links = c.query(
        QStringLiteral("SELECT DISTINCT s.EDNoeVemakID, r.SanadNoeVemakID FROM Vemak..aSanad s CROSS JOIN Vemak..aRadifeSanad r "
                       "WHERE r.SanadID = s.SanadSN AND r.SanadNahaee = 1 AND %1 AND %2 "
                       "UNION SELECT DISTINCT mr.SanadNoeVemakID, r.SanadNoeVemakID FROM Vemak..aSanad s CROSS JOIN Vemak..aRadifeSanad r "
                       "INNER JOIN Vemak..aRadifeSanad mr ON mr.RadifeSanadSN = r.MarjaRadifeSanadID "
                       "WHERE r.SanadID = s.SanadSN AND r.SanadNahaee = 1 AND %1 AND %3 AND mr.SanadNoeVemakID <> r.SanadNoeVemakID")
            .arg(year.sql, kPricingCrossRows, kPricingReturnRows),
        year.params + year.params);
    QHash<QString, QSet<QString>> to, from;
    for (const auto &link : links.rows) {
        if (dbvalue::isNull(link.value(0)) || dbvalue::isNull(link.value(1)))
            continue;
        to[pricingKeyText(link.value(0))].insert(pricingKeyText(link.value(1)));
        from[pricingKeyText(link.value(1))].insert(pricingKeyText(link.value(0)));
    }
    const auto reached = [&](const QHash<QString, QSet<QString>> &edges) {
        QSet<QString> seen{pricingKeyText(type)};
        QList<QString> next{pricingKeyText(type)};
        while (!next.isEmpty())
            for (const QString &t : edges.value(next.takeLast()))
                if (!seen.contains(t)) {
                    seen.insert(t);
                    next << t;
                }
        return seen;
    };
    return reached(to).intersect(reached(from));
}

// The scopes of a call: the type argument, or every type when it is empty; the date argument
// or today when it is empty. With `withArg` (the keys of the types the caller may price with
// the type, separated by commas), a type whose ring's other types are all among them is priced
// with them: the ring's types, in key order.
QList<PricingScope> pricingScopes(ProcContext &c, int typeArg, int dateArg, int fromArg, int toArg, int withArg = -1)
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
        const QString with = withArg >= 0 ? c.text(withArg).trimmed() : QString();
        if (!with.isEmpty()) {
            QSet<QString> allowed{pricingKeyText(types.first())};
            for (const QString &t : with.split(u',', Qt::SkipEmptyParts)) {
                const std::optional<Decimal> k = dbvalue::toDecimal(t.trimmed());
                if (!k)
                    throw DbError(QStringLiteral("نوع وماک درست نيست"));
                allowed.insert(k->normalized().toString());
            }
            const QSet<QString> ring = pricingRingOf(c, types.first(), day);
            if (ring.size() > 1 && allowed.contains(ring)) {
                QList<Decimal> keys;
                for (const QString &t : ring)
                    keys << Decimal::parse(t).value_or(Decimal());
                std::sort(keys.begin(), keys.end());
                types.clear();
                for (const Decimal &k : std::as_const(keys))
                    types << decimalValue(k);
            }
        }
    }
    QList<PricingScope> scopes;
    for (const QVariant &t : std::as_const(types))
        scopes << PricingScope{t, day, from, to};
    return scopes;
}

// Holds the run's temporary tables for the call and drops them at its end; a failing call
// rolls back their creation with everything else.
class PricingTables {
public:
    explicit PricingTables(ProcContext &c) : m_c(c)
    {
        c.exec(QStringLiteral("CREATE TABLE #pricing_rows (RadifeSanadSN decimal(18,3) PRIMARY KEY, SanadID decimal(18,3), "
                              "NoeVemak decimal(18,3), KalaID decimal(18,3), Cls int, Receipt int, Qty decimal(18,3), Keep int, "
                              "Marja decimal(18,3), HasValue int, Value money, Follows int DEFAULT 0)"));
        // The rate in millionths of a rial, a whole number: a DECIMAL column holds a double,
        // which keeps 15 or 16 of a rate's 18 digits.
        c.exec(QStringLiteral("CREATE TABLE #pricing_rate (NoeVemak decimal(18,3), KalaID decimal(18,3), RateMicro bigint, "
                              "PRIMARY KEY (NoeVemak, KalaID))"));
        c.exec(QStringLiteral("CREATE TABLE #pricing_out (N int IDENTITY(1,1) PRIMARY KEY, RadifeSanadSN decimal(18,3), "
                              "SanadID decimal(18,3), NoeVemak decimal(18,3), KalaID decimal(18,3), Receipt int, Qty decimal(18,3), "
                              "Value money)"));
        c.exec(QStringLiteral("CREATE TABLE #pricing_need (KalaID decimal(18,3) PRIMARY KEY)"));
    }
    ~PricingTables()
    {
        try {
            for (const char *t : {"#pricing_rows", "#pricing_rate", "#pricing_out", "#pricing_need"})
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
// works out itself (the main run and the check, which read the inputs and outputs from the rows;
// the check asks only whether each has a value, not how much).
enum class PricingRowSet { Every, Valuing, Checking };

// Adds the scope's rows to #pricing_rows with their class and their own money value. An
// input is never written from its rate, so only its document's hand-over marks it kept: its
// money rows' fixed mark, a visit to the money table for each, is read for the rows the run
// may write. The crosses' and returns' values are the run's (PricingValuation).
void pricingFillRows(ProcContext &c, const QList<PricingScope> &scopes, PricingRowSet set)
{
    shamsi::StoredCondition w = PricingScope::where(scopes);
    if (set != PricingRowSet::Every)
        w.sql += QStringLiteral(" AND (%1 OR %2)").arg(kPricingReturnRows, kPricingCrossRows);
    c.exec(QStringLiteral("INSERT INTO #pricing_rows (RadifeSanadSN, SanadID, NoeVemak, KalaID, Cls, Receipt, Qty, Keep, Marja, "
                          "HasValue, Value) "
                          "SELECT r.RadifeSanadSN, r.SanadID, r.SanadNoeVemakID, r.KalaID, %1, %2, %3, "
                          "CASE WHEN ISNULL(s.VaziyateMali, 0) <> 0 THEN 1 WHEN %4 THEN 0 WHEN %5 THEN 1 ELSE 0 END, "
                          "r.MarjaRadifeSanadID, CASE WHEN %6 THEN 1 ELSE 0 END, %7 ")
               .arg(kPricingClassSql, kPricingReceiptSql, kPricingQuantitySql, kPricingInputRows, kPricingFixedSql, kPricingValuedSql,
                    set == PricingRowSet::Checking
                        ? QStringLiteral("NULL")
                        : rowMoney(QStringLiteral("ISNULL(mr.GheymateVaredeh, 0) + ISNULL(mr.GheymateSadereh, 0)"), QStringLiteral("r")))
               + scopes.first().from() + QStringLiteral("WHERE ") + w.sql,
           w.params);
}

// The main run's outputs that are not kept, of every scope, into #pricing_out: read from
// their documents' rows and valued at their goods' rate when written (Value NULL).
void pricingFillRunOutputs(ProcContext &c, const QList<PricingScope> &scopes)
{
    c.exec(QStringLiteral("DELETE FROM #pricing_out"));
    const shamsi::StoredCondition w = PricingScope::where(scopes);
    c.exec(QStringLiteral("INSERT INTO #pricing_out (RadifeSanadSN, SanadID, NoeVemak, KalaID, Receipt, Qty) "
                          "SELECT r.RadifeSanadSN, r.SanadID, r.SanadNoeVemakID, r.KalaID, %1, %2 ")
                   .arg(kPricingReceiptSql, kPricingQuantitySql)
               + scopes.first().from() + QStringLiteral("WHERE ") + w.sql
               + QStringLiteral(" AND %1 AND ISNULL(s.VaziyateMali, 0) = 0 AND NOT %2").arg(kPricingOutputRows, kPricingFixedSql),
           w.params);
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

// Row `row` of document `document` is an output the run writes: of one of the run's types,
// final, in the year up to the day, its goods in the range (`ranged`: the caller's rows may
// lie outside it), not handed to accounting and not fixed.
shamsi::StoredCondition pricingWrittenRow(const QList<PricingScope> &scopes, const QString &document, const QString &row, bool ranged)
{
    const PricingScope &first = scopes.first();
    shamsi::StoredCondition year = yearUpTo(row + QStringLiteral(".SanadMoaserDate"), first.day);
    QStringList marks;
    shamsi::StoredCondition w;
    for (const PricingScope &scope : scopes) {
        marks << QStringLiteral("?");
        w.params << scope.noeVemak;
    }
    w.sql = QStringLiteral("%1.SanadNoeVemakID IN (%2) AND %1.SanadNahaee = 1 AND ISNULL(%3.VaziyateMali, 0) = 0 AND %4 AND %5 "
                           "AND NOT EXISTS (SELECT 1 FROM Vemak..aRialeSanad f WHERE f.RadifeSanadID = %1.RadifeSanadSN "
                           "AND ISNULL(f.isfix, 0) <> 0)")
                .arg(row, marks.join(QStringLiteral(", ")), document, year.sql, pricingRowsOf(kPricingOutputRows, document, row));
    w.params += year.params;
    if (ranged && (first.fromCode || first.toCode)) {
        w.sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM Vemak..aKala wk WHERE wk.KalaSN = %1.KalaID").arg(row);
        if (first.fromCode) {
            w.sql += QStringLiteral(" AND CONVERT(bigint, wk.KalaCode) >= ?");
            w.params << *first.fromCode;
        }
        if (first.toCode) {
            w.sql += QStringLiteral(" AND CONVERT(bigint, wk.KalaCode) <= ?");
            w.params << *first.toCode;
        }
        w.sql += u')';
    }
    return w;
}

// ------------------------------------------------------------------ exact arithmetic

// The largest rate the run gives: decimal(18,6), in millionths of a rial.
constexpr std::int64_t kPricingRateLimit = 999'999'999'999'999'999;

// A value the run writes that a money row cannot hold.
[[noreturn]] void pricingRefuseValue()
{
    throw DbError(QStringLiteral("مبلغ بزرگتر از حد مجاز است"));
}

// A rate past decimal(18,6): the call is refused naming the goods item and the warehouse type,
// and the document when one row makes the rate.
[[noreturn]] void pricingRefuseRate(ProcContext &c, const QVariant &type, const QVariant &kala, const QVariant &document)
{
    const ResultSet goods = c.query(QStringLiteral("SELECT KalaCode, Dsc FROM Vemak..aKala WHERE KalaSN = ?"), {kala});
    const ResultSet types = c.query(QStringLiteral("SELECT Dsc FROM Vemak..aNoeVemak WHERE NoeVemakSN = ?"), {type});
    QString text = QStringLiteral("نرخ كالا بزرگتر از حد مجاز است: كالا %1 «%2»، نوع وماک «%3»")
                       .arg(dbvalue::toText(goods.value(0, 0)).trimmed(), dbvalue::toText(goods.value(0, 1)).trimmed(),
                            dbvalue::toText(types.value(0, 0)).trimmed());
    if (!dbvalue::isNull(document)) {
        const ResultSet sanad = c.query(QStringLiteral("SELECT t.Dsc, s.Shomareh FROM Vemak..aSanad s LEFT OUTER JOIN "
                                                       "Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID WHERE s.SanadSN = ?"),
                                        {document});
        text += QStringLiteral("، سند %1 شماره %2").arg(dbvalue::toText(sanad.value(0, 0)).trimmed(), dbvalue::toText(sanad.value(0, 1)));
    }
    throw DbError(text);
}

using PricingWide = __int128;

PricingWide pricingTenTo(int n)
{
    PricingWide p = 1;
    for (; n > 0; --n)
        p *= 10;
    return p;
}

// Whole units of product / unit (a power of ten), a half to the even neighbour (wholeRials);
// nullopt past what a Decimal holds.
std::optional<Decimal> pricingHalfEven(PricingWide product, PricingWide unit)
{
    PricingWide whole = product / unit;
    const PricingWide rest = product % unit < 0 ? -(product % unit) : product % unit;
    if (2 * rest > unit || (2 * rest == unit && whole % 2 != 0))
        whole += product < 0 ? -1 : 1;
    if (whole > INT64_MAX || whole < INT64_MIN)
        return std::nullopt;
    return Decimal(std::int64_t(whole));
}

// Whole rials of quantity x rate, a half to the even neighbour (wholeRials), exactly: the
// product of two 64-bit mantissas fits 128 bits, and so does 10 to the sum of their scales
// (at most 36). Decimal's own product drops places once it passes 64 bits, which rounds twice.
// Refused when the rials pass what a Decimal holds.
Decimal pricingRials(const Decimal &quantity, const Decimal &rate)
{
    const std::optional<Decimal> rials =
        pricingHalfEven(PricingWide(quantity.mantissa()) * rate.mantissa(), pricingTenTo(quantity.scale() + rate.scale()));
    if (!rials)
        pricingRefuseValue();
    return *rials;
}

// a x b / c in millionths, a half away from zero (as Decimal::divide rounds), in 128 bits;
// nullopt where a term would pass them, far past the figures of documents. c is not 0.
std::optional<PricingWide> pricingMicro(const Decimal &a, const Decimal &b, const Decimal &c)
{
    constexpr PricingWide kRoom = (PricingWide(1) << 125) / 10;
    PricingWide num = PricingWide(a.mantissa()) * b.mantissa();
    PricingWide den = c.mantissa();
    for (int shift = kClosingRateScale + c.scale() - a.scale() - b.scale(); shift != 0; shift += shift > 0 ? -1 : 1) {
        PricingWide &term = shift > 0 ? num : den;
        if (term > kRoom || term < -kRoom)
            return std::nullopt;
        term *= 10;
    }
    if (den < 0) {
        num = -num;
        den = -den;
    }
    PricingWide q = num / den;
    const PricingWide r = num % den;
    if (2 * (r < 0 ? -r : r) >= den)
        q += num < 0 ? -1 : 1;
    return q;
}

// An exact fraction for the solution of a ring of warehouse types and for the quotients of
// the run that pass 64 bits: GMP's rational, kept in lowest terms with a positive denominator.
// The ring's terms run to hundreds of digits, where the division and gcd of a library made
// for it are what the solution's time goes to.
class PricingFraction {
public:
    PricingFraction() = default;
    PricingFraction(const Decimal &d)  // NOLINT: a decimal is an exact fraction
        : m_q(mpz_class(static_cast<long>(d.mantissa())), tenTo(d.scale()))
    {
        static_assert(sizeof(long) == sizeof(std::int64_t), "GMP's long holds a decimal's mantissa");
        m_q.canonicalize();
    }

    bool isZero() const { return sgn(m_q) == 0; }
    bool isPositive() const { return sgn(m_q) > 0; }
    friend PricingFraction operator+(const PricingFraction &a, const PricingFraction &b) { return PricingFraction(a.m_q + b.m_q); }
    friend PricingFraction operator-(const PricingFraction &a, const PricingFraction &b) { return PricingFraction(a.m_q - b.m_q); }
    friend PricingFraction operator*(const PricingFraction &a, const PricingFraction &b) { return PricingFraction(a.m_q * b.m_q); }
    // Never by zero: the callers divide by a positive quantity or a pivot they found not zero.
    friend PricingFraction operator/(const PricingFraction &a, const PricingFraction &b) { return PricingFraction(a.m_q / b.m_q); }
    PricingFraction &operator+=(const PricingFraction &o)
    {
        m_q += o.m_q;
        return *this;
    }
    PricingFraction &operator-=(const PricingFraction &o)
    {
        m_q -= o.m_q;
        return *this;
    }

    // A rate: rounded to six places, a half away from zero (as Decimal::divide rounds);
    // nullopt past decimal(18,6).
    std::optional<Decimal> rate() const
    {
        const mpz_class q = scaled(kClosingRateScale);
        if (cmp(abs(q), kPricingRateLimit) > 0)
            return std::nullopt;
        return Decimal::fromParts(q.get_si(), kClosingRateScale);
    }

    // Rounded to six places, a half away from zero, as a fraction: a quotient the runs carry
    // on with, wider than a Decimal holds at six places.
    PricingFraction atSixPlaces() const
    {
        mpq_class q(scaled(kClosingRateScale), tenTo(kClosingRateScale));
        q.canonicalize();
        return PricingFraction(std::move(q));
    }

    // Whole rials, a half to the even neighbour (wholeRials); nullopt past what a Decimal holds.
    std::optional<Decimal> whole() const
    {
        mpz_class whole, rest;
        mpz_tdiv_qr(whole.get_mpz_t(), rest.get_mpz_t(), m_q.get_num_mpz_t(), m_q.get_den_mpz_t());
        const int away = cmp(mpz_class(abs(rest) * 2), m_q.get_den());
        if (away > 0 || (away == 0 && mpz_odd_p(whole.get_mpz_t())))
            whole += sgn(m_q);
        if (!whole.fits_slong_p())
            return std::nullopt;
        return Decimal(std::int64_t(whole.get_si()));
    }

    // A value: rounded to six places as a quotient is, then to whole rials; nullopt past what
    // a Decimal holds.
    std::optional<Decimal> rials() const { return atSixPlaces().whole(); }

    // Rounded to six places as a Decimal; nullopt past what a Decimal holds.
    std::optional<Decimal> sixPlaces() const
    {
        const mpz_class q = scaled(kClosingRateScale);
        if (!q.fits_slong_p())
            return std::nullopt;
        return Decimal::fromParts(q.get_si(), kClosingRateScale);
    }

private:
    explicit PricingFraction(mpq_class q) : m_q(std::move(q)) {}
    static mpz_class tenTo(int n)
    {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(n));
        return p;
    }
    // The fraction in units of 10^-scale, a half away from zero.
    mpz_class scaled(int scale) const
    {
        mpz_class q, r;
        const mpz_class num = m_q.get_num() * tenTo(scale);
        mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), num.get_mpz_t(), m_q.get_den_mpz_t());
        if (cmp(mpz_class(abs(r) * 2), m_q.get_den()) >= 0)
            q += sgn(num);
        return q;
    }

    mpq_class m_q;
};

// The run's quotients, in 128 bits and in fractions only where those do not hold them: GMP's
// fractions for each of a year's thousands of crosses and goods items cost the check a tenth
// of its time. A rate, value / quantity at six places (a half away from zero); nullopt past
// decimal(18,6).
std::optional<Decimal> pricingRate(const Decimal &value, const Decimal &quantity)
{
    if (const std::optional<PricingWide> micro = pricingMicro(value, Decimal(1), quantity))
        return *micro > kPricingRateLimit || *micro < -kPricingRateLimit
                   ? std::nullopt
                   : std::optional<Decimal>(Decimal::fromParts(std::int64_t(*micro), kClosingRateScale));
    return (PricingFraction(value) / PricingFraction(quantity)).rate();
}

// A cross receipt's value, value x quantity / issued at six places, then whole rials; nullopt
// past what a Decimal holds.
std::optional<Decimal> pricingProrated(const Decimal &value, const Decimal &quantity, const Decimal &issued)
{
    if (const std::optional<PricingWide> micro = pricingMicro(value, quantity, issued))
        return pricingHalfEven(*micro, pricingTenTo(kClosingRateScale));
    return (PricingFraction(value) * PricingFraction(quantity) / PricingFraction(issued)).rials();
}

// Whole rials of a quantity at a price of the runs by method (PricingPrices), worked out in
// fractions as the price is; refused past what a Decimal holds.
Decimal pricingValueAt(const Decimal &quantity, const PricingFraction &price)
{
    const std::optional<Decimal> value = (PricingFraction(quantity) * price).whole();
    if (!value)
        pricingRefuseValue();
    return *value;
}

// ------------------------------------------------------------------ the valuation

// What a valuation is for: the main run (outputs in #pricing_out), the non-binding main rule
// (every row in #pricing_rows) or the check (only what the crosses and returns need).
enum class PricingMode { Run, NonBinding, Check };

// The values a run gives the crosses and returns of its scopes and the rates of their goods,
// worked out in memory from the rows of #pricing_rows and what they name, then written back:
// the rates into #pricing_rate, each cross's and return's value (or lack of one) and whether
// it follows its reference into #pricing_rows.
//
// A rate belongs to a node, a goods item in a warehouse type. A cross receipt's value follows
// the rate of the node that issued it when the run writes that issue; a return's follows its
// reference's. So a node's rate depends on the nodes its crosses and returns follow, and the
// nodes are valued in dependency order, each strongly connected group of nodes (a ring of
// types that transfer the goods item both ways) at once: its rates are the exact solution of
// their linear equations, in fractions, from the unrounded values its crosses and returns
// carry within the group; then each rate is rounded to six places and each row once to whole
// rials. A group whose equations have no single solution has no value from outside it: its
// nodes get no rate, and the crosses and returns that follow them no value (blocked), which
// the check lists. A node outside every ring is valued as before: its crosses and returns at
// their whole-rial values.
class PricingValuation {
public:
    PricingValuation(ProcContext &c, const QList<PricingScope> &scopes, PricingMode mode) : m_c(c), m_scopes(scopes), m_mode(mode) {}

    // Runs the valuation; false when some goods item written at its rate found none.
    bool run()
    {
        load();
        for (int i = 0; i < int(m_rows.size()); ++i)
            link(i);
        order();
        for (const std::vector<int> &group : m_groups) {
            if (group.size() == 1)
                valueNode(group.front());
            else
                valueRing(group);
        }
        for (int i = 0; i < int(m_rows.size()); ++i)
            valueOf(i);
        store();
        return std::none_of(m_nodes.begin(), m_nodes.end(), [](const Node &n) { return n.output && n.state != NodeState::Rated; });
    }

private:
    struct Issue {
        Decimal quantity;
        std::optional<Decimal> stored;
        bool written = false;
    };
    struct Row {
        QVariant key, document;
        int node = -1;
        bool isReturn = false, keep = false;
        Decimal quantity;
        std::optional<Decimal> own;  // its money rows before the run
        std::vector<Issue> issues;   // a cross: its paired issue rows
        int sender = -1;             // a cross: the node of the issue rows the run writes
        QString marja;               // a return: its reference row
        int refRow = -1;             // ... when it is a cross or return the run values
        int refNode = -1;            // ... when it is an output the run writes
        Decimal refQuantity;
        std::optional<Decimal> refStored;
        QVariant refDocument;
        int dep = -1;  // the node whose rate the value follows
        bool follows = false, circular = false, blocked = false;
        enum { Open, Visiting, Linked } linking = Open;
        bool valued = false;
        std::optional<Decimal> value;
    };
    enum class NodeState { Open, Rated, Unrated, Blocked };
    struct Node {
        QVariant type, kala;
        Decimal inQuantity, inValue;
        int inRows = 0;          // the valued input rows its inputs' sums hold
        QVariant inDocument;     // ... the document of one of them
        std::vector<int> rows;
        NodeState state = NodeState::Open;
        Decimal rate;
        bool output = false;  // the run writes rows of it at its rate
        int index = -1, low = 0;
        bool onStack = false;
    };

    int node(const QVariant &type, const QVariant &kala)
    {
        const QString key = pricingKeyText(type) + u'|' + pricingKeyText(kala);
        const auto it = m_nodeOf.constFind(key);
        if (it != m_nodeOf.cend())
            return *it;
        Node n;
        n.type = type;
        n.kala = kala;
        m_nodes.push_back(std::move(n));
        m_nodeOf.insert(key, int(m_nodes.size()) - 1);
        return int(m_nodes.size()) - 1;
    }

    static std::optional<Decimal> money(const QVariant &v)
    {
        return dbvalue::isNull(v) ? std::nullopt : std::optional<Decimal>(pricingDecimal(v));
    }

    void load()
    {
        const ResultSet rows = m_c.query(QStringLiteral(
            "SELECT RadifeSanadSN, NoeVemak, KalaID, Cls, Qty, Keep, Marja, HasValue, Value, SanadID FROM #pricing_rows "
            "WHERE Cls IN (2, 3)"));
        QHash<QString, int> rowOf;
        for (const auto &r : rows.rows) {
            Row row;
            row.key = r[0];
            row.document = r[9];
            row.node = node(r[1], r[2]);
            row.isReturn = r[3].toInt() == 3;
            row.quantity = pricingDecimal(r[4]);
            row.keep = r[5].toInt() == 1;
            if (!dbvalue::isNull(r[6]))
                row.marja = pricingKeyText(r[6]);
            if (r[7].toInt() == 1)
                row.own = pricingDecimal(r[8]);
            m_rows.push_back(row);
            rowOf.insert(pricingKeyText(r[0]), int(m_rows.size()) - 1);
            m_nodes[size_t(row.node)].rows.push_back(int(m_rows.size()) - 1);
        }

        // The check of a scope without crosses and returns has nothing to value.
        if (m_rows.empty() && m_mode == PricingMode::Check)
            return;
        // Crosses: their paired issue rows, one by one.
        const shamsi::StoredCondition issueWritten = pricingWrittenRow(m_scopes, QStringLiteral("i"), QStringLiteral("ir"), false);
        const ResultSet issues = m_c.query(
            QStringLiteral("SELECT p.RadifeSanadSN, ISNULL(ir.MeghdareSadereh, 0), ir.SanadNoeVemakID, "
                           "(SELECT SUM(ISNULL(x.GheymateSadereh, 0) + ISNULL(x.GheymateVaredeh, 0)) FROM Vemak..aRialeSanad x "
                           "WHERE x.RadifeSanadID = ir.RadifeSanadSN), CASE WHEN %1 THEN 1 ELSE 0 END "
                           "FROM #pricing_rows p INNER JOIN Vemak..aSanad s ON s.SanadSN = p.SanadID "
                           "CROSS JOIN Vemak..aSanad i INNER JOIN Vemak..aRadifeSanad ir ON ir.SanadID = i.SanadSN "
                           "WHERE p.Cls = 2 AND p.Keep = 0 AND %2")
                .arg(issueWritten.sql, kPricingPairOn),
            issueWritten.params);
        for (const auto &r : issues.rows) {
            Row &row = m_rows[size_t(rowOf.value(pricingKeyText(r[0])))];
            const Issue issue{pricingDecimal(r[1]), money(r[3]), r[4].toInt() == 1};
            row.issues.push_back(issue);
            if (issue.written)
                row.sender = node(r[2], m_nodes[size_t(row.node)].kala);
        }

        // Returns: their reference rows.
        const shamsi::StoredCondition refWritten = pricingWrittenRow(m_scopes, QStringLiteral("rs"), QStringLiteral("ref"), true);
        const ResultSet refs = m_c.query(
            QStringLiteral("SELECT p.RadifeSanadSN, ISNULL(ref.MeghdareVaredeh, 0) + ISNULL(ref.MeghdareSadereh, 0), ref.SanadNoeVemakID, "
                           "ref.KalaID, (SELECT SUM(ISNULL(x.GheymateVaredeh, 0) + ISNULL(x.GheymateSadereh, 0)) "
                           "FROM Vemak..aRialeSanad x WHERE x.RadifeSanadID = p.Marja), "
                           "CASE WHEN ref.RadifeSanadSN IS NOT NULL AND %1 THEN 1 ELSE 0 END, ref.SanadID "
                           "FROM #pricing_rows p LEFT OUTER JOIN Vemak..aRadifeSanad ref ON ref.RadifeSanadSN = p.Marja "
                           "LEFT OUTER JOIN Vemak..aSanad rs ON rs.SanadSN = ref.SanadID WHERE p.Cls = 3 AND p.Keep = 0")
                .arg(refWritten.sql),
            refWritten.params);
        for (const auto &r : refs.rows) {
            const int i = rowOf.value(pricingKeyText(r[0]));
            m_rows[size_t(i)].refQuantity = pricingDecimal(r[1]);
            m_rows[size_t(i)].refStored = money(r[4]);
            m_rows[size_t(i)].refDocument = r[6];
            const auto inner = rowOf.constFind(m_rows[size_t(i)].marja);
            if (inner != rowOf.cend() && !m_rows[size_t(*inner)].keep)
                m_rows[size_t(i)].refRow = *inner;
            else if (r[5].toInt() == 1)
                m_rows[size_t(i)].refNode = node(r[2], r[3]);
        }

        // The inputs' sums; the check needs only the goods its crosses and returns name.
        if (m_mode == PricingMode::Check) {
            m_c.exec(QStringLiteral("DELETE FROM #pricing_need"));
            m_c.exec(QStringLiteral("INSERT INTO #pricing_need (KalaID) SELECT KalaID FROM #pricing_rows WHERE Cls IN (2, 3) "
                                    "UNION SELECT ref.KalaID FROM #pricing_rows p INNER JOIN Vemak..aRadifeSanad ref "
                                    "ON ref.RadifeSanadSN = p.Marja WHERE p.Cls = 3 AND ref.KalaID IS NOT NULL"));
        }
        shamsi::StoredCondition w = PricingScope::where(m_scopes);
        if (m_mode == PricingMode::Check)
            w.sql += QStringLiteral(" AND r.KalaID IN (SELECT KalaID FROM #pricing_need)");
        // Whether a row gets a value follows from the quantities alone (a rate exists where the
        // quantity is above 0, a ring is solved where its quantities allow): the check, which
        // asks no more, leaves the inputs' money unread; a rate past the limit is the run's to
        // refuse. The run reads each input's money once, its being there counting the row as
        // valued: the TOP keeps SQLite from merging the rows into the grouping, which would
        // read each row's money twice.
        const QString scope = m_scopes.first().from() + QStringLiteral("WHERE ") + w.sql;
        const ResultSet inputs = m_c.query(
            m_mode == PricingMode::Check
                ? QStringLiteral("SELECT r.SanadNoeVemakID, r.KalaID, SUM(ISNULL(r.MeghdareVaredeh, 0)), 0, 0, NULL ") + scope
                      + QStringLiteral(" AND %1 AND %2 GROUP BY r.SanadNoeVemakID, r.KalaID").arg(kPricingInputRows, kPricingValuedSql)
                : QStringLiteral("SELECT x.NoeVemak, x.KalaID, SUM(x.Qty), SUM(x.Value), COUNT(*), MIN(x.SanadID) FROM (SELECT TOP (%1) "
                                 "r.SanadNoeVemakID AS NoeVemak, r.KalaID AS KalaID, ISNULL(r.MeghdareVaredeh, 0) AS Qty, "
                                 "r.SanadID AS SanadID, %2 AS Value ")
                          .arg(std::numeric_limits<qint64>::max())
                          .arg(rowMoney(QStringLiteral("ISNULL(mr.GheymateVaredeh, 0) + ISNULL(mr.GheymateSadereh, 0)"),
                                        QStringLiteral("r")))
                      + scope
                      + QStringLiteral(" AND %1) x WHERE x.Value IS NOT NULL GROUP BY x.NoeVemak, x.KalaID").arg(kPricingInputRows),
            w.params);
        for (const auto &r : inputs.rows) {
            Node &n = m_nodes[size_t(node(r[0], r[1]))];
            n.inQuantity += pricingDecimal(r[2]);
            n.inValue += pricingDecimal(r[3]);
            n.inRows += r[4].toInt();
            n.inDocument = r[5];
        }
        // The goods written at their rate, so that one without this year's quantity looks for last year's rate.
        if (m_mode != PricingMode::Check) {
            const ResultSet outputs = m_c.query(m_mode == PricingMode::Run
                                                    ? QStringLiteral("SELECT DISTINCT NoeVemak, KalaID FROM #pricing_out")
                                                    : QStringLiteral("SELECT DISTINCT NoeVemak, KalaID FROM #pricing_rows WHERE Cls = 4"));
            for (const auto &r : outputs.rows)
                m_nodes[size_t(node(r[0], r[1]))].output = true;
        }
    }

    // What a row's value follows (dep), whether it follows an output of its own type and so
    // stays out of the rates (a return of such a return too), and whether a chain of returns
    // comes back on itself (no reference outside it: not valued).
    void link(int i)
    {
        Row &row = m_rows[size_t(i)];
        if (row.linking == Row::Linked)
            return;
        if (row.linking == Row::Visiting) {
            row.circular = true;
            return;
        }
        row.linking = Row::Visiting;
        // A kept row holds its own value and follows nothing.
        if (row.keep) {
            row.linking = Row::Linked;
            return;
        }
        if (!row.isReturn) {
            row.dep = row.sender;
        } else if (row.refRow >= 0) {
            link(row.refRow);
            const Row &ref = m_rows[size_t(row.refRow)];
            row.circular = row.circular || ref.circular;
            row.dep = ref.dep;
            row.follows = ref.follows;
        } else if (row.refNode >= 0) {
            row.dep = row.refNode;
            row.follows = pricingKeyText(m_nodes[size_t(row.refNode)].type) == pricingKeyText(m_nodes[size_t(row.node)].type);
        }
        m_rows[size_t(i)].linking = Row::Linked;
    }

    // The rows a node's rate is made of: the kept crosses and returns with their own values,
    // the others but those that follow an output of the type or name themselves in a circle.
    bool inRate(const Row &row) const { return !row.follows && !row.circular; }

    // Tarjan's strongly connected groups of the nodes, each after the nodes it depends on.
    void order()
    {
        int next = 0;
        std::vector<int> stack;
        const std::function<void(int)> visit = [&](int v) {
            m_nodes[size_t(v)].index = m_nodes[size_t(v)].low = next++;
            stack.push_back(v);
            m_nodes[size_t(v)].onStack = true;
            for (int i : m_nodes[size_t(v)].rows) {
                const Row &row = m_rows[size_t(i)];
                if (row.keep || !inRate(row) || row.dep < 0)
                    continue;
                const int w = row.dep;
                if (m_nodes[size_t(w)].index < 0) {
                    visit(w);
                    m_nodes[size_t(v)].low = std::min(m_nodes[size_t(v)].low, m_nodes[size_t(w)].low);
                } else if (m_nodes[size_t(w)].onStack) {
                    m_nodes[size_t(v)].low = std::min(m_nodes[size_t(v)].low, m_nodes[size_t(w)].index);
                }
            }
            if (m_nodes[size_t(v)].low != m_nodes[size_t(v)].index)
                return;
            std::vector<int> group;
            int w;
            do {
                w = stack.back();
                stack.pop_back();
                m_nodes[size_t(w)].onStack = false;
                group.push_back(w);
            } while (w != v);
            m_groups.push_back(std::move(group));
        };
        for (int v = 0; v < int(m_nodes.size()); ++v)
            if (m_nodes[size_t(v)].index < 0)
                visit(v);
    }

    // A row's whole-rial value once the node it follows has its state: a cross, its paired
    // issue's value (the rows the run writes at their rate, the others' money rows) prorated to
    // the quantity received; a return, its reference's value (as this run gives it, or its
    // money rows when the run gives it none) at the reference's rate. A row that follows a
    // blocked node is blocked: no value, and no money rows read in its place.
    std::optional<Decimal> valueOf(int i)
    {
        Row &row = m_rows[size_t(i)];
        if (row.valued || row.keep)
            return row.keep ? row.own : row.value;
        row.valued = true;
        if (row.circular)
            return std::nullopt;
        const Node *dep = row.dep >= 0 ? &m_nodes[size_t(row.dep)] : nullptr;
        if (dep && dep->state == NodeState::Blocked) {
            row.blocked = true;
            return std::nullopt;
        }
        if (!row.isReturn) {
            Decimal issued, value;
            bool any = false;
            for (const Issue &issue : row.issues) {
                issued += issue.quantity;
                if (issue.written && dep && dep->state == NodeState::Rated) {
                    value += pricingRials(issue.quantity, dep->rate);
                    any = true;
                } else if (issue.stored) {
                    value += *issue.stored;
                    any = true;
                }
            }
            // The quotient at six places, then whole rials: a large transfer's value times its
            // quantity passes 64 bits, so it is worked out wide.
            if (any && issued > Decimal()) {
                row.value = pricingProrated(value, row.quantity, issued);
                if (!row.value)
                    pricingRefuseValue();
            }
            return row.value;
        }
        std::optional<Decimal> refValue;
        if (row.refRow >= 0) {
            refValue = valueOf(row.refRow);
            const Row &ref = m_rows[size_t(row.refRow)];
            if (ref.blocked) {
                row.blocked = true;
                return std::nullopt;
            }
            if (!refValue)
                refValue = ref.own;
        } else if (dep && dep->state == NodeState::Rated) {
            refValue = pricingRials(row.refQuantity, dep->rate);
        } else {
            refValue = row.refStored;
        }
        if (refValue && row.refQuantity > Decimal()) {
            // The reference's rate, made by that one row.
            const std::optional<Decimal> rate = pricingRate(*refValue, row.refQuantity);
            if (!rate)
                refuseRate(m_nodes[size_t(row.node)], row.refDocument);
            row.value = pricingRials(row.quantity, *rate);
        }
        return row.value;
    }

    // A row's value per unit within a ring, c0 + c1 x in the rate x of the node it follows,
    // unrounded; false when it has none (nothing issued, no reference quantity).
    bool unitOf(const Row &row, PricingFraction &c0, PricingFraction &c1) const
    {
        if (row.isReturn) {
            if (row.refQuantity <= Decimal())
                return false;
            if (row.refRow >= 0)
                return unitOf(m_rows[size_t(row.refRow)], c0, c1);
            c0 = PricingFraction();
            c1 = PricingFraction(Decimal(1));
            return true;
        }
        Decimal issued, stored, written;
        for (const Issue &issue : row.issues) {
            issued += issue.quantity;
            if (issue.written)
                written += issue.quantity;
            else if (issue.stored)
                stored += *issue.stored;
        }
        if (issued <= Decimal())
            return false;
        c0 = PricingFraction(stored) / PricingFraction(issued);
        c1 = PricingFraction(written) / PricingFraction(issued);
        return true;
    }

    // A node without this year's quantity: last year's closing rate, or none.
    void closeNode(int n)
    {
        Node &node = m_nodes[size_t(n)];
        const QString type = pricingKeyText(node.type);
        auto rates = m_lastYear.find(type);
        if (rates == m_lastYear.end()) {
            const int year = m_scopes.first().day.year - 1;
            rates = m_lastYear.insert(type, closingRates(m_c, node.type, shamsi::Date{year, 12, shamsi::monthLength(year, 12)}));
        }
        const auto last = rates->constFind(dbvalue::toText(node.kala));
        node.state = last == rates->cend() ? NodeState::Unrated : NodeState::Rated;
        if (node.state == NodeState::Rated) {
            if (last->abs() > Decimal::fromParts(kPricingRateLimit, kClosingRateScale))
                refuseRate(node, {});
            node.rate = *last;
        }
    }

    // A node outside every ring: its inputs, kept rows and valued crosses and returns, at
    // their whole-rial values.
    void valueNode(int n)
    {
        Decimal quantity = m_nodes[size_t(n)].inQuantity, value = m_nodes[size_t(n)].inValue;
        int made = m_nodes[size_t(n)].inRows;
        QVariant document = m_nodes[size_t(n)].inDocument;
        for (int i : m_nodes[size_t(n)].rows) {
            const Row &row = m_rows[size_t(i)];
            if (!inRate(row))
                continue;
            const std::optional<Decimal> v = valueOf(i);
            if (!v)
                continue;
            quantity += row.isReturn ? -row.quantity : row.quantity;
            value += row.isReturn ? -*v : *v;
            ++made;
            document = row.document;
        }
        Node &node = m_nodes[size_t(n)];
        if (quantity > Decimal()) {
            const std::optional<Decimal> rate = pricingRate(value, quantity);
            if (!rate)
                refuseRate(node, made == 1 ? document : QVariant());
            node.state = NodeState::Rated;
            node.rate = *rate;
        } else {
            closeNode(n);
        }
    }

    // A ring: the linear equations of its nodes' rates, quantity x rate = value, solved exactly.
    // A node whose quantity is not above 0 leaves the equations with last year's rate or none.
    void valueRing(const std::vector<int> &group)
    {
        std::vector<int> vars = group;
        std::vector<std::vector<PricingFraction>> matrix;
        for (bool settled = false; !settled;) {
            settled = true;
            matrix.assign(vars.size(), std::vector<PricingFraction>(vars.size() + 1));
            for (size_t e = 0; e < vars.size() && settled; ++e) {
                const Node &n = m_nodes[size_t(vars[e])];
                PricingFraction quantity(n.inQuantity), value(n.inValue);
                for (int i : n.rows) {
                    const Row &row = m_rows[size_t(i)];
                    if (!inRate(row))
                        continue;
                    const PricingFraction sign(Decimal(row.isReturn ? -1 : 1));
                    const auto var = std::find(vars.begin(), vars.end(), row.dep);
                    if (row.keep || row.dep < 0 || var == vars.end()) {
                        const std::optional<Decimal> v = valueOf(i);
                        if (v) {
                            quantity += sign * PricingFraction(row.quantity);
                            value += sign * PricingFraction(*v);
                        }
                        continue;
                    }
                    PricingFraction c0, c1;
                    if (!unitOf(row, c0, c1))
                        continue;
                    const PricingFraction q = sign * PricingFraction(row.quantity);
                    quantity += q;
                    value += q * c0;
                    matrix[e][size_t(var - vars.begin())] -= q * c1;
                }
                if (!quantity.isPositive()) {
                    closeNode(vars[e]);
                    vars.erase(vars.begin() + std::ptrdiff_t(e));
                    settled = false;
                    break;
                }
                matrix[e][e] += quantity;
                matrix[e][vars.size()] = value;
            }
        }
        const size_t n = vars.size();
        for (size_t col = 0; col < n; ++col) {
            size_t pivot = col;
            while (pivot < n && matrix[pivot][col].isZero())
                ++pivot;
            if (pivot == n) {
                for (int v : vars)
                    m_nodes[size_t(v)].state = NodeState::Blocked;
                return;
            }
            std::swap(matrix[pivot], matrix[col]);
            for (size_t r = 0; r < n; ++r) {
                if (r == col || matrix[r][col].isZero())
                    continue;
                const PricingFraction factor = matrix[r][col] / matrix[col][col];
                for (size_t k = col; k <= n; ++k)
                    matrix[r][k] -= factor * matrix[col][k];
            }
        }
        for (size_t e = 0; e < n; ++e) {
            Node &node = m_nodes[size_t(vars[e])];
            const std::optional<Decimal> rate = (matrix[e][n] / matrix[e][e]).rate();
            if (!rate)
                refuseRate(node, {});
            node.state = NodeState::Rated;
            node.rate = *rate;
        }
    }

    [[noreturn]] void refuseRate(const Node &node, const QVariant &document) { pricingRefuseRate(m_c, node.type, node.kala, document); }

    void store()
    {
        // The check reads only which crosses and returns are left without a value.
        if (m_mode == PricingMode::Check) {
            m_c.exec(QStringLiteral("UPDATE #pricing_rows SET HasValue = 1 WHERE Keep = 0 AND Cls IN (2, 3)"));
            for (const Row &row : m_rows)
                if (!row.keep && !row.value)
                    m_c.exec(QStringLiteral("UPDATE #pricing_rows SET HasValue = 0 WHERE RadifeSanadSN = ?"), {row.key});
            return;
        }
        m_c.exec(QStringLiteral("DELETE FROM #pricing_rate"));
        for (const Node &n : m_nodes)
            if (n.state == NodeState::Rated)
                m_c.exec(QStringLiteral("INSERT INTO #pricing_rate (NoeVemak, KalaID, RateMicro) VALUES (?, ?, ?)"),
                         {n.type, n.kala, qint64(n.rate.rescaled(kClosingRateScale).mantissa())});
        for (const Row &row : m_rows) {
            if (row.keep)
                continue;
            m_c.exec(QStringLiteral("UPDATE #pricing_rows SET HasValue = ?, Value = ?, Follows = ? WHERE RadifeSanadSN = ?"),
                     {row.value ? 1 : 0, row.value ? decimalValue(*row.value) : QVariant(), row.follows ? 1 : 0, row.key});
        }
    }

    ProcContext &m_c;
    const QList<PricingScope> &m_scopes;
    PricingMode m_mode;
    std::vector<Node> m_nodes;
    QHash<QString, int> m_nodeOf;
    std::vector<Row> m_rows;
    std::vector<std::vector<int>> m_groups;
    QHash<QString, QHash<QString, Decimal>> m_lastYear;
};

// Fills #pricing_rows with the scopes' rows (`set`) and values them (PricingValuation); false
// when some goods item written at its rate found none.
bool pricingValueScopes(ProcContext &c, const QList<PricingScope> &scopes, PricingRowSet set, PricingMode mode)
{
    c.exec(QStringLiteral("DELETE FROM #pricing_rows"));
    if (scopes.isEmpty())
        return true;
    pricingFillRows(c, scopes, set);
    if (mode == PricingMode::Run)
        pricingFillRunOutputs(c, scopes);
    return PricingValuation(c, scopes, mode).run();
}

// The rows the non-binding main rule values into #pricing_out, from every row #pricing_rows
// holds: outputs at their goods' rate (a kept one at its own value), crosses and returns at the
// value found for them, inputs at their own values.
void pricingFillOut(ProcContext &c)
{
    c.exec(QStringLiteral("DELETE FROM #pricing_out"));
    c.exec(QStringLiteral("INSERT INTO #pricing_out (RadifeSanadSN, SanadID, NoeVemak, KalaID, Receipt, Qty, Value) "
                          "SELECT p.RadifeSanadSN, p.SanadID, p.NoeVemak, p.KalaID, p.Receipt, p.Qty, "
                          "CASE WHEN p.Cls = 4 AND p.Keep = 0 THEN dbo.PricingRials(p.Qty, t.RateMicro) ELSE p.Value END "
                          "FROM #pricing_rows p LEFT OUTER JOIN #pricing_rate t ON t.NoeVemak = p.NoeVemak AND t.KalaID = p.KalaID "
                          "WHERE (p.Cls = 4 AND (t.RateMicro IS NOT NULL OR p.Keep = 1)) OR (p.Cls IN (1, 2, 3) AND p.HasValue = 1) "
                          "ORDER BY p.RadifeSanadSN"));
}

// The site fraction of a key (0.101 of 38.101).
Decimal pricingFraction(const QVariant &key)
{
    const Decimal k = pricingDecimal(key);
    return k - k.floor();
}

// spm_INVCLC7 (type, date, goods from, goods to[, types]): the main run, in one pass over the
// scopes (pricingScopes): their rates and values (PricingValuation), then the replacement of
// the money rows it writes: an output whose goods item has no rate is not written, nor a cross
// or return without a value; their money rows stay. The new money rows take keys of their
// warehouse type's site.
int pricingMainRun(ProcContext &c)
{
    const QList<PricingScope> scopes = pricingScopes(c, 0, 1, 2, 3, 4);
    PricingTables tables(c);
    // An output whose goods item has no rate is not written: its money rows stay.
    if (!pricingValueScopes(c, scopes, PricingRowSet::Valuing, PricingMode::Run))
        for (const PricingScope &scope : scopes)
            c.exec(QStringLiteral("DELETE FROM #pricing_out WHERE NoeVemak = ? AND Value IS NULL "
                              "AND KalaID NOT IN (SELECT KalaID FROM #pricing_rate WHERE NoeVemak = ?)"),
               {scope.noeVemak, scope.noeVemak});
    c.exec(QStringLiteral("INSERT INTO #pricing_out (RadifeSanadSN, SanadID, NoeVemak, KalaID, Receipt, Qty, Value) "
                          "SELECT RadifeSanadSN, SanadID, NoeVemak, KalaID, Receipt, Qty, Value FROM #pricing_rows "
                          "WHERE Cls IN (2, 3) AND Keep = 0 AND HasValue = 1 ORDER BY RadifeSanadSN"));
    c.exec(QStringLiteral("DELETE FROM Vemak..aRialeSanad WHERE RadifeSanadID IN (SELECT RadifeSanadSN FROM #pricing_out)"));
    // The new rows of the types of one site in one statement, keyed after that site's last.
    QMap<Decimal, QVariantList> sites;
    for (const PricingScope &scope : scopes)
        sites[pricingFraction(scope.noeVemak)] << scope.noeVemak;
    for (auto it = sites.cbegin(); it != sites.cend(); ++it) {
        const Decimal last = lastSerial(c, QStringLiteral("Vemak..aRialeSanad"), QStringLiteral("RialeSanadSN"), it.key());
        QStringList marks;
        for (qsizetype i = 0; i < it->size(); ++i)
            marks << QStringLiteral("?");
        const QString ofSite = sites.size() == 1 ? QString() : QStringLiteral(" WHERE o.NoeVemak IN (%1)").arg(marks.join(QStringLiteral(", ")));
        const QVariantList siteTypes = sites.size() == 1 ? QVariantList() : *it;
        // The keys are the site's last serial plus each row's number in #pricing_out.
        refuseSerialsPastLimit(last,
                               c.scalar(QStringLiteral("SELECT ISNULL(MAX(o.N), 0) FROM #pricing_out o") + ofSite, siteTypes).toLongLong());
        const Decimal base = last + it.key();
        c.exec(QStringLiteral("INSERT INTO Vemak..aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, "
                              "isfix, IUserId) SELECT ? + o.N, o.SanadID, o.RadifeSanadSN, "
                              "CASE WHEN o.Receipt = 1 THEN ISNULL(o.Value, dbo.PricingRials(o.Qty, t.RateMicro)) END, "
                              "CASE WHEN o.Receipt = 0 THEN ISNULL(o.Value, dbo.PricingRials(o.Qty, t.RateMicro)) END, 0, NULL "
                              "FROM #pricing_out o LEFT OUTER JOIN #pricing_rate t ON t.NoeVemak = o.NoeVemak AND t.KalaID = o.KalaID%1")
                   .arg(ofSite),
               QVariantList{decimalValue(base)} + siteTypes);
    }
    return 0;
}

// spm_CheckRialeAsnad_7 (date, goods from, goods to, type[, types]): the documents of the
// scopes (pricingScopes) with input rows that lack a value: an input without money rows, and a
// cross or return the run would leave without a value (PricingValuation, as the run values
// them). One row per document with the count of such rows, in date and number order, a
// scope after another.
int pricingCheck(ProcContext &c)
{
    const QList<PricingScope> scopes = pricingScopes(c, 3, 0, 1, 2, 4);
    PricingTables tables(c);
    pricingValueScopes(c, scopes, PricingRowSet::Checking, PricingMode::Check);
    // The crosses and returns left without a value, when there are any.
    const QString unvalued =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM #pricing_rows WHERE HasValue = 0")).toInt() == 0
            ? QString()
            : QStringLiteral(" OR ((%1 OR %2) AND r.RadifeSanadSN IN (SELECT RadifeSanadSN FROM #pricing_rows WHERE HasValue = 0))")
                  .arg(kPricingReturnRows, kPricingCrossRows);
    ResultSet all;
    for (const PricingScope &scope : scopes) {
        const shamsi::StoredCondition w = scope.where();
        // Each class with its own test, so that only the documents of the classes checked are
        // read (the outputs, most of the rows, are not).
        ResultSet rows = c.query(
            QStringLiteral(
                "SELECT t.Dsc AS [نوع سند], s.Shomareh AS [شماره سند], dbo.FDate(s.Date) AS [تاريخ سند], v.Dsc AS [وماک], "
                "ts.Dsc AS [طرف حساب], q.Cnt AS [تعداد رديف بدون ريال], s.SanadSN AS HiddenSanadSN "
                "FROM (SELECT r.SanadID, COUNT(*) AS Cnt %1"
                "WHERE %2 AND ((%3 AND NOT EXISTS (SELECT 1 FROM Vemak..aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN)) "
                "%4) "
                "GROUP BY r.SanadID) q "
                "INNER JOIN Vemak..aSanad s ON s.SanadSN = q.SanadID "
                "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
                "INNER JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
                "LEFT OUTER JOIN Vemak..aTarafeSanad ts ON ts.TarafeSanadSN = s.TarafeSanadID "
                "ORDER BY s.Date, s.TarakoneshID, s.Shomareh")
                .arg(scope.from(), w.sql, kPricingInputRows, unvalued),
            w.params);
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

    // The unit price of a goods item on a day by a method; nullopt when it has none. A
    // purchase's rate at six places, a half away from zero, kept as a fraction: past 9.2e12 a
    // unit it is wider than a Decimal holds at six places.
    std::optional<PricingFraction> price(int method, const QString &kala, const shamsi::Date &day) const
    {
        if (method == MethodStandardPrice) {
            const auto it = m_standard.constFind(kala + u'|' + QString::number(day.year));
            return it == m_standard.cend() ? std::nullopt : std::optional<PricingFraction>(*it);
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
            return (PricingFraction(latest->value) / PricingFraction(latest->quantity)).atSixPlaces();
        if (method == MethodMeanPurchase && quantity > Decimal())
            return (PricingFraction(value) / PricingFraction(quantity)).atSixPlaces();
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
    SerialKeys keys(c, QStringLiteral("aVPricingDoc"), QStringLiteral("VPricingDocSN"), site);
    // A row's unit price (Fee) at six places, as before up to what a Decimal holds there
    // (9.2e12); past it, refused as a rate is.
    const auto write = [&](const QVariant &row, const QVariant &sanad, const QVariant &type, const QVariant &kala, bool receipt,
                           const Decimal &quantity, const Decimal &value) {
        QVariant fee;
        if (quantity > Decimal()) {
            const std::optional<Decimal> unit = (PricingFraction(value) / PricingFraction(quantity)).sixPlaces();
            if (!unit)
                pricingRefuseRate(c, type, kala, sanad);
            fee = decimalValue(*unit);
        }
        c.exec(QStringLiteral("INSERT INTO Vemak..aVPricingDoc (VPricingDocSN, RadifeSanadID, SanadID, PricingTypeID, Fee, GheymateVaredeh, "
                              "GheymateSadereh, RunDate, UserName) VALUES (?, ?, ?, ?, ?, ?, ?, GETDATE(), ?)"),
               {keys.next(), row, sanad, method, fee, receipt ? decimalValue(value) : QVariant(), receipt ? QVariant() : decimalValue(value),
                login});
    };
    // The earlier rows of the method for the rows of #pricing_rows.
    const auto clear = [&] {
        c.exec(QStringLiteral("DELETE FROM Vemak..aVPricingDoc WHERE PricingTypeID = ? AND RadifeSanadID IN "
                              "(SELECT RadifeSanadSN FROM #pricing_rows)"),
               {method});
    };
    if (method == MethodMainRule) {
        // The scopes together, as the main run values them.
        pricingValueScopes(c, scopes, PricingRowSet::Every, PricingMode::NonBinding);
        pricingFillOut(c);
        clear();
        const ResultSet out =
            c.query(QStringLiteral("SELECT RadifeSanadSN, SanadID, Receipt, Qty, Value, NoeVemak, KalaID FROM #pricing_out ORDER BY N"));
        for (const auto &r : out.rows)
            write(r[0], r[1], r[5], r[6], r[2].toInt() == 1, pricingDecimal(r[3]), pricingDecimal(r[4]));
        return 0;
    }
    for (const PricingScope &scope : scopes) {
        c.exec(QStringLiteral("DELETE FROM #pricing_rows"));
        pricingFillRows(c, {scope}, PricingRowSet::Every);
        const PricingPrices prices(c, scope);
        clear();
        const ResultSet rows = c.query(QStringLiteral("SELECT p.RadifeSanadSN, p.SanadID, p.Receipt, p.Qty, p.KalaID, r.SanadMoaserDate "
                                                      "FROM #pricing_rows p INNER JOIN Vemak..aRadifeSanad r "
                                                      "ON r.RadifeSanadSN = p.RadifeSanadSN ORDER BY p.RadifeSanadSN"));
        for (const auto &r : rows.rows) {
            const std::optional<shamsi::Date> day = dateOfArgument(r[5]);
            const std::optional<PricingFraction> price = day ? prices.price(method, dbvalue::toText(r[4]), *day) : std::nullopt;
            if (price)
                write(r[0], r[1], scope.noeVemak, r[4], r[2].toInt() == 1, pricingDecimal(r[3]),
                      pricingValueAt(pricingDecimal(r[3]), *price));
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
        c.exec(QStringLiteral("DELETE FROM #pricing_rows"));
        pricingFillRows(c, {scope}, PricingRowSet::Every);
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
            const std::optional<PricingFraction> price = day ? prices.price(method, dbvalue::toText(r[3]), *day) : std::nullopt;
            if (!price)
                continue;
            c.exec(QStringLiteral("INSERT INTO Vemak..aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, isfix, Tozih) "
                                  "VALUES (?, ?, ?, ?, 0, N'رسيد بدون فاكتور')"),
                   {keys.next(), r[1], r[0], decimalValue(pricingValueAt(pricingDecimal(r[2]), *price))});
        }
    }
    return 0;
}

}  // namespace

void registerPricingRunProcedures()
{
    // dbo.PricingRials (quantity, rate in millionths of a rial): the whole-rial value of a row,
    // for the run's set-based write.
    addScalarFunction({QStringLiteral("PricingRials"), 2, true, [](const QVariantList &a) -> QVariant {
                           const std::optional<Decimal> q = dbvalue::toDecimal(a.value(0));
                           const std::optional<Decimal> r = dbvalue::toDecimal(a.value(1));
                           if (!q || !r)
                               return {};
                           return decimalValue(pricingRials(*q, Decimal::fromParts(r->truncated(), kClosingRateScale)));
                       }});
    // dbo.PricingPairNumber (Shomareh1): the issue number a transfer receipt names, NULL for none.
    addScalarFunction({QStringLiteral("PricingPairNumber"), 1, true, [](const QVariantList &a) -> QVariant {
                           if (dbvalue::isNull(a.value(0)))
                               return {};
                           const std::optional<qint64> number = pricingPairNumber(dbvalue::toText(a.value(0)));
                           return number ? QVariant(*number) : QVariant();
                       }});
    const QString vemak = kWarehouse;
    const auto text = [](const char *name) { return in(name, "varchar(20)"); };
    registerProcedure({QStringLiteral("spm_INVCLC7"), vemak,
                       {text("@NoeVemakID"), text("@Date"), text("@FromKala"), text("@ToKala"), in("@NoeVemakHa", "varchar(8000)")},
                       pricingMainRun});
    registerProcedure({QStringLiteral("spm_CheckRialeAsnad_7"), vemak,
                       {text("@Date"), text("@FromKala"), text("@ToKala"), text("@NoeVemakID"), in("@NoeVemakHa", "varchar(8000)")},
                       pricingCheck, ProcAccess::ReadsOnly});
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
