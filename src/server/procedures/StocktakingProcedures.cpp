// Stocktaking periods and their count lines: filling a period's lines with the goods that
// moved, their book stock, the state changes of a period and of its three counts, and the
// duplicate check of a period's definition.
//
// A period is read from its stored row, never from the caller's copy: the warehouse, type
// and date the lines and book stock follow are the saved ones. The goods that moved and
// their book stock follow the documents' stock rule (DocumentHelpers.h): rows of any
// document, final or not, of the warehouse and type whose effective date lies in the
// period date's Shamsi year and not after it; the book stock is what the document screens
// call available (final receipts less every issue). Both read the rows alone through the
// covering indexes of aRadifeSanad, so their cost follows the rows of that warehouse and
// type, not the whole table.
//
// The state changes never throw for a step the state table does not allow: they leave the
// period as stored and answer with a Persian message, which the screens show before they
// re-read the period. Writing to a period whose definition is final (Vaziyat 4) is an error.
//
// Every value reaches the statements as a bound parameter; every call is one transaction.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/StocktakingHelpers.h"

#include <algorithm>

namespace vemak::server {

namespace {

constexpr int kStocktakingFinal = 4;

// Period states (Vaziyat4).
constexpr int kPeriodTemporary = 1;
constexpr int kPeriodRunning = 2;
constexpr int kPeriodCancelled = 3;
constexpr int kPeriodEnded = 4;

struct PeriodRow {
    QVariant key;
    QVariant vemak;
    QVariant noeVemak;
    QVariant date;
    int definition = 0;        // Vaziyat
    int counts[3] = {0, 0, 0};  // Vaziyat1 .. Vaziyat3
    int state = 0;             // Vaziyat4
    bool definitionFinal() const { return definition == kStocktakingFinal; }
    bool countFinal(int count) const { return counts[count - 1] == kStocktakingFinal; }
};

const QString kPeriodMissing = QStringLiteral("وماک گرداني مورد نظر پيدا نشد");

std::optional<PeriodRow> readPeriod(ProcContext &c, const QVariant &key)
{
    const ResultSet rs = c.query(QStringLiteral("SELECT VemakID, NoeVemakID, Date, ISNULL(Vaziyat, 1), ISNULL(Vaziyat1, 1), "
                                                "ISNULL(Vaziyat2, 1), ISNULL(Vaziyat3, 1), ISNULL(Vaziyat4, 1) "
                                                "FROM Vemak..aVemakGardani WHERE VemakGardaniSN = ?"),
                                 {key});
    if (rs.rowCount() == 0)
        return std::nullopt;
    PeriodRow p;
    p.key = key;
    p.vemak = rs.value(0, 0);
    p.noeVemak = rs.value(0, 1);
    p.date = rs.value(0, 2);
    p.definition = rs.value(0, 3).toInt();
    for (int i = 0; i < 3; ++i)
        p.counts[i] = rs.value(0, 4 + i).toInt();
    p.state = rs.value(0, 7).toInt();
    return p;
}

// The period a line insert or the book stock writes to: there, with a date, and its
// definition not final; anything else is the caller's error.
PeriodRow writablePeriod(ProcContext &c, const QVariant &key, const QString &refusal)
{
    const std::optional<PeriodRow> p = readPeriod(c, key);
    if (!p)
        throw DbError(kPeriodMissing);
    if (p->definitionFinal())
        throw DbError(refusal);
    return *p;
}

shamsi::Date periodDay(const PeriodRow &p)
{
    const std::optional<shamsi::Date> day = dateOfArgument(p.date);
    if (!day)
        throw DbError(QStringLiteral("تاريخ وماک گرداني خالي است"));
    return *day;
}

// A goods code in the order of its value: digits by their number (leading zeros aside),
// after them any code that is not a number, by its text.
bool codeBefore(const QString &a, const QString &b)
{
    const bool na = isDigits(a), nb = isDigits(b);
    if (na != nb)
        return na;
    if (!na)
        return a < b;
    const auto stripped = [](const QString &code) {
        qsizetype i = 0;
        while (i + 1 < code.size() && code[i] == u'0')
            ++i;
        return code.mid(i);
    };
    const QString sa = stripped(a), sb = stripped(b);
    return sa.size() != sb.size() ? sa.size() < sb.size() : sa < sb;
}

// _sp_InsertShomareshKala (period, warehouse, type, first tag in/out, date, count out): one
// line for each goods item with a document row of the period's warehouse and type in the
// period date's year up to that date and no line in the period yet, in goods-code order,
// tags one each from the first tag, or from the largest tag + 1 when the period has lines;
// returns the number of lines inserted, the last tag used in/out, the count as the float.
int insertShomareshKala(ProcContext &c)
{
    const PeriodRow p =
        writablePeriod(c, c.arg(0), QStringLiteral("تعريف وماک گرداني نهايي شده است؛ كالايي به آن اضافه نمي شود"));
    const shamsi::StoredCondition year = yearUpTo(QStringLiteral("SanadMoaserDate"), periodDay(p));
    QVariantList params{p.vemak, p.noeVemak};
    params << year.params << p.key;
    const ResultSet goods = c.query(
        QStringLiteral("SELECT k.KalaSN, k.KalaCode FROM Vemak..aKala k WHERE k.KalaSN IN (SELECT KalaID FROM "
                       "Vemak..aRadifeSanad WHERE SanadVemakID = ? AND SanadNoeVemakID = ? AND %1) AND k.KalaSN NOT IN "
                       "(SELECT KalaID FROM Vemak..aShomaresh WHERE VemakGardaniID = ?)")
            .arg(year.sql),
        params);
    c.setOut(5, 0.0);
    if (goods.rowCount() == 0)
        return 0;
    std::vector<int> order(goods.rowCount());
    for (int i = 0; i < goods.rowCount(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&goods](int a, int b) {
        return codeBefore(dbvalue::toText(goods.value(a, 1)).trimmed(), dbvalue::toText(goods.value(b, 1)).trimmed());
    });

    const ResultSet tags =
        c.query(QStringLiteral("SELECT COUNT(*), ISNULL(MAX(ShomarehBarg), 0) FROM Vemak..aShomaresh WHERE VemakGardaniID = ?"),
                {p.key});
    const bool hasLines = tags.value(0, 0).toLongLong() > 0;
    qint64 tag = hasLines ? tags.value(0, 1).toLongLong() + 1 : std::max<qint64>(1, c.integer(3, 1));
    if (tag + goods.rowCount() - 1 > std::numeric_limits<qint32>::max())
        throw DbError(QStringLiteral("شماره تگ از حد مجاز بيشتر مي شود"));

    SerialKeys keys(c, QStringLiteral("aShomaresh"), QStringLiteral("ShomareshSN"), dbvalue::toDecimal(p.key).value_or(Decimal()));
    // A few hundred lines to a statement: a period of thousands of goods is a handful of
    // statements, not one each.
    constexpr int kLinesPerStatement = 200;
    for (size_t first = 0; first < order.size(); first += kLinesPerStatement) {
        const size_t last = std::min(order.size(), first + kLinesPerStatement);
        QString insert = QStringLiteral("INSERT INTO Vemak..aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, "
                                        "Mojoodi) VALUES ");
        QVariantList values;
        for (size_t i = first; i < last; ++i) {
            insert += i == first ? QStringLiteral("(?, ?, ?, ?, 0)") : QStringLiteral(", (?, ?, ?, ?, 0)");
            values << keys.next() << p.key << tag << goods.value(order[i], 0);
            ++tag;
        }
        c.exec(insert, values);
    }
    c.setOut(3, tag - 1);
    c.setOut(5, double(goods.rowCount()));
    return goods.rowCount();
}

// _sp_ClcMojoodiShomaresh (period, warehouse, type, date): every line's book stock is the
// goods item's available stock in the period's warehouse and type at the period's date,
// written for all lines by one statement.
// The book stock of a line of period `p` (a line of Vemak..aShomaresh named `line`) as an
// expression, with its values; a period's lines are written from it and checked against it.
struct BookStock {
    QString sql;
    QVariantList params;
};

BookStock bookStockOf(const PeriodRow &p, const QString &line)
{
    const shamsi::StoredCondition year = yearUpTo(QStringLiteral("r.SanadMoaserDate"), periodDay(p));
    BookStock b;
    b.sql = QStringLiteral("ISNULL((SELECT %1 FROM Vemak..aRadifeSanad r WHERE r.KalaID = %2.KalaID AND r.SanadVemakID = ? "
                           "AND r.SanadNoeVemakID = ? AND %3), 0)")
                .arg(kAvailableSum, line, year.sql);
    b.params << p.vemak << p.noeVemak << year.params;
    return b;
}

int clcMojoodiShomaresh(ProcContext &c)
{
    const PeriodRow p =
        writablePeriod(c, c.arg(0), QStringLiteral("تعريف وماک گرداني نهايي شده است؛ موجودي آن ثبت نمي شود"));
    const BookStock stock = bookStockOf(p, QStringLiteral("aShomaresh"));
    c.exec(QStringLiteral("UPDATE Vemak..aShomaresh SET Mojoodi = %1 WHERE VemakGardaniID = ?").arg(stock.sql),
           stock.params + QVariantList{p.key});
    return 0;
}

// A period counted against a book stock never taken would issue its whole count as surplus:
// the first line whose stored book stock is not the documents' figure at the period's date
// (never taken, or taken before later documents of those days) holds the start back.
QString bookStockRefusal(ProcContext &c, const PeriodRow &p)
{
    const BookStock stock = bookStockOf(p, QStringLiteral("s"));
    const ResultSet stale = c.query(
        QStringLiteral("SELECT TOP 1 ISNULL(k.KalaCode, ''), s.ShomarehBarg FROM Vemak..aShomaresh s LEFT OUTER JOIN Vemak..aKala k "
                       "ON k.KalaSN = s.KalaID WHERE s.VemakGardaniID = ? AND ABS(ISNULL(s.Mojoodi, 0) - %1) > 0.0005 "
                       "ORDER BY s.ShomarehBarg")
            .arg(stock.sql),
        QVariantList{p.key} + stock.params);
    if (stale.rowCount() == 0)
        return {};
    return QStringLiteral("موجودي دفتري كالاي «%1» در تگ %2 ثبت نشده است؛ ابتدا «ثبت موجودي» را بزنيد. وماک گرداني شروع نمي شود")
        .arg(dbvalue::toText(stale.value(0, 0)).trimmed(), dbvalue::toText(stale.value(0, 1)));
}

QString countName(int count)
{
    switch (count) {
    case 1:
        return QStringLiteral("اول");
    case 2:
        return QStringLiteral("دوم");
    default:
        return QStringLiteral("نهايي");
    }
}

const QString kNotStarted = QStringLiteral("وماک گرداني شروع نشده است");

QString lineCountRefusal(ProcContext &c, const PeriodRow &p)
{
    const ResultSet uncounted = c.query(
        QStringLiteral("SELECT TOP 1 ISNULL(k.KalaCode, ''), s.ShomarehBarg FROM Vemak..aShomaresh s LEFT OUTER JOIN Vemak..aKala k "
                       "ON k.KalaSN = s.KalaID WHERE s.VemakGardaniID = ? AND s.Shomaresh1 IS NULL AND s.Shomaresh2 IS NULL "
                       "AND s.Shomaresh3 IS NULL ORDER BY s.ShomarehBarg"),
        {p.key});
    if (uncounted.rowCount() == 0)
        return {};
    return QStringLiteral("كالاي «%1» در تگ %2 شمارش نشده است؛ وماک گرداني پايان نمي يابد")
        .arg(dbvalue::toText(uncounted.value(0, 0)), dbvalue::toText(uncounted.value(0, 1)));
}

// What a state change (code 0-5) does to the stored period: the statement and its value,
// or the message that refuses it.
struct Step {
    QString refusal;
    QString column;
    int value = 0;
};

Step periodStep(ProcContext &c, const PeriodRow &p, int code)
{
    switch (code) {
    case 0: {
        if (p.definitionFinal())
            return {QStringLiteral("وماک گرداني قبلا شروع شده است")};
        if (p.state != kPeriodTemporary)
            return {QStringLiteral("وماک گرداني در وضعيت موقت نيست و شروع نمي شود")};
        const qint64 lines =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aShomaresh WHERE VemakGardaniID = ?"), {p.key}).toLongLong();
        if (lines == 0)
            return {QStringLiteral("كالايي براي شمارش در اين وماک گرداني درج نشده است؛ وماک گرداني شروع نمي شود")};
        const QString noBookStock = bookStockRefusal(c, p);
        if (!noBookStock.isEmpty())
            return {noBookStock};
        return {{}, QStringLiteral("Vaziyat"), kStocktakingFinal};
    }
    case 1:
    case 2:
    case 3:
        if (p.state != kPeriodRunning)
            return {QStringLiteral("وماک گرداني در حال اجرا نيست؛ شمارش %1 نهايي نمي شود").arg(countName(code))};
        if (p.countFinal(code))
            return {QStringLiteral("شمارش %1 قبلا نهايي شده است").arg(countName(code))};
        if (code > 1 && !p.countFinal(code - 1))
            return {QStringLiteral("شمارش %1 نهايي نشده است؛ شمارش %2 نهايي نمي شود").arg(countName(code - 1), countName(code))};
        return {{}, QStringLiteral("Vaziyat%1").arg(code), kStocktakingFinal};
    case 4:
        if (!p.definitionFinal())
            return {kNotStarted};
        if (p.state == kPeriodCancelled)
            return {QStringLiteral("وماک گرداني قبلا ابطال شده است")};
        if (p.state > kPeriodEnded)
            return {QStringLiteral("براي اين وماک گرداني سند صادر شده است و ابطال نمي شود")};
        return {{}, QStringLiteral("Vaziyat4"), kPeriodCancelled};
    case 5: {
        if (!p.definitionFinal())
            return {kNotStarted};
        if (p.state != kPeriodTemporary && p.state != kPeriodRunning)
            return {QStringLiteral("وماک گرداني در حال اجرا نيست و پايان نمي يابد")};
        const QString uncounted = lineCountRefusal(c, p);
        if (!uncounted.isEmpty())
            return {uncounted};
        return {{}, QStringLiteral("Vaziyat4"), kPeriodEnded};
    }
    default:
        return {QStringLiteral("كد %1 براي تغيير وضعيت وماک گرداني تعريف نشده است").arg(code)};
    }
}

void applyStep(ProcContext &c, const PeriodRow &p, const Step &step)
{
    // The column is one of this file's names, never an argument.
    c.exec(QStringLiteral("UPDATE Vemak..aVemakGardani SET %1 = ? WHERE VemakGardaniSN = ?").arg(step.column),
           {step.value, p.key});
}

// _sp_ChangeSHomareshVaziat (period, code in/out, message out): 0 starts a temporary period
// with lines (definition final, running), 1-3 finalise a count of a running period whose
// earlier count is final, 4 cancels a started period not past its end, 5 ends a started
// temporary or running period whose every line has a count; any other step is refused with
// a message and changes nothing.
int changeSHomareshVaziat(ProcContext &c)
{
    c.setOut(2, QString());
    const std::optional<PeriodRow> p = readPeriod(c, c.arg(0));
    if (!p) {
        c.setOut(2, kPeriodMissing);
        return 0;
    }
    const int code = int(c.integer(1, -1));
    const Step step = periodStep(c, *p, code);
    if (!step.refusal.isEmpty()) {
        c.setOut(2, step.refusal);
        return 0;
    }
    applyStep(c, *p, step);
    if (code == 0)
        c.exec(QStringLiteral("UPDATE Vemak..aVemakGardani SET Vaziyat4 = ? WHERE VemakGardaniSN = ?"), {kPeriodRunning, p->key});
    return 0;
}

// Sp_ChangeShomareshState (period, count 1-3, message out): a final count of a running period
// becomes temporary again while the count after it is not final; the message says what was
// done or why not.
int changeShomareshState(ProcContext &c)
{
    c.setOut(2, QString());
    const std::optional<PeriodRow> p = readPeriod(c, c.arg(0));
    if (!p) {
        c.setOut(2, kPeriodMissing);
        return 0;
    }
    const int count = int(c.integer(1, -1));
    if (count < 1 || count > 3) {
        c.setOut(2, QStringLiteral("شمارش %1 تعريف نشده است").arg(count));
        return 0;
    }
    QString refusal;
    if (p->state != kPeriodRunning)
        refusal = QStringLiteral("وماک گرداني در حال اجرا نيست؛ شمارش %1 موقت نمي شود").arg(countName(count));
    else if (!p->countFinal(count))
        refusal = QStringLiteral("شمارش %1 نهايي نشده است").arg(countName(count));
    else if (count < 3 && p->countFinal(count + 1))
        refusal = QStringLiteral("شمارش %1 نهايي شده است؛ شمارش %2 موقت نمي شود").arg(countName(count + 1), countName(count));
    if (!refusal.isEmpty()) {
        c.setOut(2, refusal);
        return 0;
    }
    applyStep(c, *p, Step{{}, QStringLiteral("Vaziyat%1").arg(count), 1});
    c.setOut(2, QStringLiteral("شمارش %1 موقت شد").arg(countName(count)));
    return 0;
}

// Sp_CheckVemakGardaniInsert (warehouse, type, date): the number of periods, cancelled ones
// left out, defined with this warehouse, type and date.
int checkVemakGardaniInsert(ProcContext &c)
{
    return int(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aVemakGardani WHERE VemakID = ? AND NoeVemakID = ? "
                                       "AND Date = ? AND ISNULL(Vaziyat4, 1) <> ?"),
                        {c.arg(0), c.arg(1), storedDateText(c.arg(2)), kPeriodCancelled})
                   .toLongLong());
}

// spr_VemakGardaniShomaresh (year, warehouse), the catalogue report "VemakGardani": one row per count
// line of the warehouse's periods dated in the Shamsi year, grouped by period (code and
// name), in date and tag order: tag, goods, unit, book stock, the three counts, the counted
// quantity (countedQuantity) and its difference from the book stock (an uncounted line
// counts 0).
int sprVemakGardani(ProcContext &c)
{
    const QString counted = countedQuantity(QStringLiteral("s"));
    const shamsi::StoredCondition lines = countLinesOfYear(
        QStringLiteral("ISNULL(g.VemakGardaniCode, '') + ' - ' + ISNULL(g.Dsc, '') AS Doreh, s.ShomarehBarg, k.KalaCode, "
                       "k.Dsc AS KalaDsc, v.Dsc AS Vahed, s.Mojoodi, s.Shomaresh1, s.Shomaresh2, s.Shomaresh3, %1 AS Shomaresh, "
                       "ISNULL(%1, 0) - s.Mojoodi AS Ekhtelaf")
            .arg(counted),
        int(c.integer(0, 0)), c.arg(1));
    c.addResult(c.query(lines.sql, lines.params));
    return 0;
}

}  // namespace

void registerStocktakingProcedures()
{
    const QString vemak = kWarehouse;
    registerProcedure({QStringLiteral("_sp_InsertShomareshKala"), vemak,
                       {in("@VemakGardaniSN", kKeyType), in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType),
                        inOut("@ShomarehBarg", DbType::Int32), ProcParam{QStringLiteral("@Date")},
                        out("@Count", DbType::Double)},
                       insertShomareshKala});
    registerProcedure({QStringLiteral("_sp_ClcMojoodiShomaresh"), vemak,
                       {in("@VemakGardaniSN", kKeyType), in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType),
                        ProcParam{QStringLiteral("@Date")}},
                       clcMojoodiShomaresh});
    registerProcedure({QStringLiteral("_sp_ChangeSHomareshVaziat"), vemak,
                       {in("@VemakGardaniSN", kKeyType), inOut("@Vaziyat", DbType::Int16), out("@Message", DbType::Text)},
                       changeSHomareshVaziat});
    registerProcedure({QStringLiteral("Sp_ChangeShomareshState"), vemak,
                       {in("@VemakGardaniSN", kKeyType), in("@ShomareshNo", DbType::Int16), out("@Message", DbType::Text)},
                       changeShomareshState});
    registerProcedure({QStringLiteral("Sp_CheckVemakGardaniInsert"), vemak,
                       {in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType), ProcParam{QStringLiteral("@Date")}},
                       checkVemakGardaniInsert, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_VemakGardaniShomaresh"), vemak, {in("@Year", DbType::Int32), in("@VemakSN", kKeyType)},
                       sprVemakGardani, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
