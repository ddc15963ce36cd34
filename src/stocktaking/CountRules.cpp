/*
 * Builds the three count records once and derives from them the texts the count screens need: list
 * filters, the goods-box filter, the count-sheet statement and the zero-line statements, plus the
 * button states of a period shown. makeSpec fills one record per count, and countSpec hands out
 * the stored copy. The other functions take that record, and only countSheetSql indexes tables by
 * its shomareshNo. The zero-line count and delete share one condition, and zeroLinesRefusal tells
 * when they may not run.
 */
#include "stocktaking/CountRules.h"

#include "platform/base/DbTypes.h"
#include "stocktaking/PeriodRules.h"

namespace vemak::stocktaking {

namespace {

// Each later count's period filter also requires every earlier count's state to be 4, and its line
// filters keep only lines whose previous count differs from the book stock. Only the final count
// removes zero lines. Any number other than 0 or 1 takes the final count's branch.
CountSpec makeSpec(int no)
{
    CountSpec s;
    s.shomareshNo = no;
    s.n = no + 1;
    const QString digit = QString::number(s.n);
    s.countColumn = QStringLiteral("Shomaresh") + digit;
    s.stateColumn = QStringLiteral("Vaziyat") + digit;
    s.accessName = QStringLiteral("mnuAG_SabteShomareshe") + digit;
    s.finaliseCode = s.n;
    s.hasPreviousCount = no > 0;
    switch (no) {
    case 0:
        s.captionSuffix = QStringLiteral(" اول");
        s.periodFilter = QStringLiteral("Vaziyat = 4 AND Vaziyat4 <> 3");
        s.zeroLinesFilter = QStringLiteral("  shomaresh1=0 and  mojoodi=0");
        s.finaliseQuestion = QStringLiteral("آيا وضعيت شمارش اول كالاها نهايي گردد ؟");
        break;
    case 1:
        s.captionSuffix = QStringLiteral(" دوم");
        s.periodFilter = QStringLiteral("Vaziyat = 4 AND Vaziyat4 <> 3 AND Vaziyat1 = 4 ");
        s.buildLineFilter = QStringLiteral("Shomaresh1 <> Mojoodi");
        s.goodsFilter = QStringLiteral("Shomaresh1 <> Mojoodi ");
        s.zeroLinesFilter = QStringLiteral("  shomaresh1=0 and shomaresh2=0 and mojoodi=0");
        s.finaliseQuestion = QStringLiteral("آيا وضعيت شمارش دوم كالاها نهايي گردد ؟");
        s.copyStatement = QStringLiteral("Update aShomaresh Set Shomaresh2 =Shomaresh1 Where Shomaresh2 Is Null  And "
                                         "VemakGardaniID =  ?");
        break;
    default:
        s.captionSuffix = QStringLiteral(" نهايي");
        s.periodFilter = QStringLiteral("Vaziyat = 4 AND Vaziyat4 <> 3 AND Vaziyat1 = 4 AND Vaziyat2 = 4 ");
        s.buildLineFilter = QStringLiteral("Shomaresh2 <> Mojoodi");
        s.goodsFilter = QStringLiteral(" Shomaresh2 <> Mojoodi ");
        s.zeroLinesFilter = QStringLiteral(" shomaresh1=0 and shomaresh2=0 and shomaresh3=0 and mojoodi=0");
        s.finaliseQuestion = QStringLiteral("آيا وضعيت شمارش نهايي كالاها نهايي گردد ؟");
        s.copyStatement = QStringLiteral("Update aShomaresh Set Shomaresh3=Shomaresh2 Where Shomaresh3 Is Null  And "
                                         "VemakGardaniID =  ?");
        s.removesZeroLines = true;
        break;
    }
    return s;
}

}  // namespace

const CountSpec &countSpec(int shomareshNo)
{
    // Built on first use and kept for the program's life, so the returned reference stays valid;
    // -1 and 3 both return the first count's record.
    static const CountSpec specs[] = {makeSpec(0), makeSpec(1), makeSpec(2)};
    return specs[shomareshNo >= 0 && shomareshNo <= 2 ? shomareshNo : 0];
}

QString listOptionFilter(const CountSpec &rule, const QString &baseFilter, int option)
{
    const QString digit = QString::number(rule.n);
    const bool alone = baseFilter.isEmpty();
    // Example: count 2 (n = 2), base filter "X" and option 2 give "X and shomaresh2 is null ";
    // with an empty base the clause stands alone, without the leading " and".
    switch (option) {
    case 1:
        return alone ? QString(QStringLiteral(" shomaresh") + digit + QStringLiteral(" is not null"))
                     : QString(baseFilter + QStringLiteral(" and shomaresh") + digit + QStringLiteral(" is not null "));
    case 2:
        return alone ? QString(QStringLiteral(" shomaresh") + digit + QStringLiteral(" is null "))
                     : QString(baseFilter + QStringLiteral(" and shomaresh") + digit + QStringLiteral(" is null "));
    case 3:
        return alone ? rule.zeroLinesFilter : QString(baseFilter + QStringLiteral(" and  ") + rule.zeroLinesFilter);
    default:
        return baseFilter;
    }
}

QString goodsBoxFilter(const CountSpec &rule, bool ticked, const QString &current)
{
    // The first count keeps whatever filter is in force; for the others a ticked box lifts the
    // restriction with the always-true "1=1".
    if (!rule.hasPreviousCount)
        return current;
    return ticked ? QStringLiteral("1=1") : rule.goodsFilter;
}

CountOffer countOffer(const QVariant &countState, const QVariant &periodState, int periodMask, int lineMask)
{
    // A count is closed only when its state reads exactly "4" after trimming; a period state that
    // is not a number reads as 0 and so counts as not issued.
    const bool open = dbvalue::toText(countState).trimmed() != u"4";
    const bool issued = dbvalue::toText(periodState).trimmed().toInt() >= kPeriodDocumentsIssued;
    CountOffer o;
    // Inserting a period depends on the right alone, while editing and deleting also need the
    // count to be open. Example: state "2", masks 7 and 2 and no documents issued give every flag
    // except makeTemp.
    o.periodNew = periodMask & 1;
    o.periodEdit = open && (periodMask & 2);
    o.periodDelete = open && (periodMask & 4);
    o.lineEdit = open && !issued && (lineMask & 2);
    o.finaliseSet = lineMask & 2;
    o.finalise = o.copy = o.finaliseSet && open && !issued;
    // A temporary copy is offered only once the count is closed and before documents are issued.
    o.makeTemp = !open && !issued;
    return o;
}

QString countSheetSql(const CountSpec &rule, bool uncountedOnly)
{
    static const QString quantity[] = {
        QStringLiteral("         aShomaresh.Mojoodi , aShomaresh.Shomaresh1 AS ShomareshHa ,  "),
        QStringLiteral("         aShomaresh.Mojoodi , aShomaresh.Shomaresh2  AS ShomareshHa ,  "),
        QStringLiteral("         aShomaresh.Mojoodi , aShomaresh.Shomaresh3  AS ShomareshHa , ")};
    static const QString state[] = {QStringLiteral("         aVemakGardani.Vaziyat1 AS VaziyatHa   "),
                                    QStringLiteral("         aVemakGardani.Vaziyat2 AS VaziyatHa"),
                                    QStringLiteral("         aVemakGardani.Vaziyat3 AS VaziyatHa ")};
    static const QString condition[] = {
        QStringLiteral("         And aVemakGardani.Vaziyat = 4 "),
        QStringLiteral("         And  aVemakGardani.Vaziyat = 4 AND aVemakGardani.Vaziyat1 = 4 "),
        QStringLiteral("         AND aVemakGardani.Vaziyat = 4 AND aVemakGardani.Vaziyat1 = 4 AND aVemakGardani.Vaziyat2 = 4 ")};
    static const QString difference[] = {QString(),
                                         QStringLiteral("         AND aShomaresh.Shomaresh1 <> aShomaresh.Mojoodi "),
                                         QStringLiteral("         AND aShomaresh.Shomaresh2 <> aShomaresh.Mojoodi  ")};
    // The fragment tables are indexed directly, so the rule must come from countSpec, which keeps
    // shomareshNo within 0-2.
    const int i = rule.shomareshNo;
    QString sql = QStringLiteral(" SELECT   aVemakGardani.Dsc AS aVemakGardaniDsc, aVemak.Dsc AS aVemakDsc, aNoeVemak.Dsc AS "
                                 "aNoeVemakDsc, "
                                 "         aShomaresh.ShomarehBarg, aKala.KalaCode, aKala.Dsc AS aKalaDsc, aVahedeSanjesh.Dsc AS "
                                 "aVahedeSanjeshDsc,  ");
    sql += quantity[i];
    sql += QStringLiteral("         aVemakGardani.Date,aVemakGardani.VemakGardaniCode,");
    sql += state[i];
    sql += QStringLiteral(" FROM    aVemakGardani INNER JOIN "
                          "         aShomaresh ON aVemakGardani.VemakGardaniSN = aShomaresh.VemakGardaniID INNER JOIN "
                          "         aVemak ON aVemakGardani.VemakID = aVemak.VemakSN INNER JOIN "
                          "         aKala ON aShomaresh.KalaID = aKala.KalaSN INNER JOIN "
                          "         aVahedeSanjesh ON aKala.VahedeSanjeshID = aVahedeSanjesh.VahedeSanjeshSN INNER JOIN "
                          "         aNoeVemak ON aVemakGardani.NoeVemakID = aNoeVemak.NoeVemakSN "
                          "WHERE    aVemakGardani.VemakGardaniSN  =  ?");
    sql += condition[i];
    sql += difference[i];
    // Lines start uncounted as NULL: an uncounted line is NULL or 0.
    if (uncountedOnly)
        sql += QStringLiteral(" AND  (%1 IS NULL OR %1=0)").arg(rule.countColumn);
    sql += QStringLiteral(" ORDER BY aShomaresh.ShomarehBarg ");
    return sql;
}

QString zeroLinesCountSql()
{
    // Uses the same condition as zeroLinesDeleteSql, so the count reports how many lines the
    // delete would remove at that moment.
    return QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = ? AND shomaresh3=0 and shomaresh2=0 and "
                          "shomaresh1=0 and mojoodi=0");
}

QString zeroLinesDeleteSql()
{
    return QStringLiteral(" delete from ashomaresh where vemakgardaniid=? and shomaresh3=0 and shomaresh2=0 and shomaresh1=0 "
                          "and mojoodi=0");
}

QString zeroLinesRefusal(const QVariant &finalCountState, const QVariant &periodState)
{
    constexpr int running = 2;
    // The final count is checked first, so when both conditions fail only the final-count message
    // is returned.
    if (dbvalue::toText(finalCountState).trimmed().toInt() != kStocktakingFinal)
        return QStringLiteral("شمارش نهايي ديگر نهايي نيست؛ كالايي حذف نشد");
    if (dbvalue::toText(periodState).trimmed().toInt() != running)
        return QStringLiteral("وماک گرداني ديگر در حال اجرا نيست؛ كالايي حذف نشد");
    return {};
}

int bookStockOption(bool preferenceFollowsOption, qint32 gSNOption)
{
    // Returns 1 (hidden) whenever the preference does not follow the option; the count sheets show
    // the book stock only for a result of 0.
    return preferenceFollowsOption ? gSNOption : 1;
}

}  // namespace vemak::stocktaking
