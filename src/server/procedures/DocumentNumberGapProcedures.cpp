// The special-items report's procedure: the numbers of the documents' series that no
// document holds. A series is what the server numbers documents by: a warehouse, a
// transaction type and the Shamsi year of the document's date (the number carries the
// year and the warehouse code before its serial, so numbers of one series differ only in
// the serial).

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

#include <algorithm>

namespace vemak::server {

namespace {

const QString kUnusedNumbers = QStringLiteral("AsnadNotUsed");
// The most unused numbers one report lists: a number typed out of its series (100 beside
// 2511000001) would otherwise ask for billions of rows.
constexpr qint64 kMostUnused = 100000;

// sp_SpeItems ("AsnadNotUsed", from, to, warehouse or NULL, kind 1 receipts or 100 issues):
// for each series with documents dated in the range (every warehouse for NULL), every number
// between the lowest and the highest used there that no document holds, with the used numbers
// on either side and their dates. Any other case or kind is refused.
int specialItems(ProcContext &c)
{
    if (c.text(0).trimmed().compare(kUnusedNumbers, Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("گزارش «%1» تعريف نشده است").arg(c.text(0).trimmed()));
    const qint64 kind = c.integer(4, -1);
    if (kind != 1 && kind != 100)
        throw DbError(QStringLiteral("نوع سند بايد 1 (رسيد) يا 100 (حواله) باشد"));
    const shamsi::StoredCondition days = storedDateRange(QStringLiteral("s.Date"), c.arg(1), c.arg(2));
    QString where = days.sql + (kind == 1 ? QStringLiteral(" AND s.TarakoneshID < 101") : QStringLiteral(" AND s.TarakoneshID >= 101"));
    QVariantList params = days.params;
    if (!c.isNull(3)) {
        where += QStringLiteral(" AND s.VemakID = ?");
        params << c.arg(3);
    }
    const ResultSet used = c.query(
        QStringLiteral("SELECT s.VemakID, v.Dsc, s.TarakoneshID, t.Dsc, dbo.FDate(s.Date), s.Shomareh, LEFT(dbo.FDate(s.Date), 4) "
                       "FROM Vemak..aSanad s INNER JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
                       "LEFT OUTER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
                       "WHERE s.Shomareh IS NOT NULL AND ")
            + where + QStringLiteral(" ORDER BY v.VemakCode, s.VemakID, s.TarakoneshID, LEFT(dbo.FDate(s.Date), 4), s.Shomareh"),
        params);
    ResultSet gaps;
    gaps.columns = {resultColumn(QStringLiteral("وماک"), DbType::Text),
                    resultColumn(QStringLiteral("نوع سند"), DbType::Text),
                    resultColumn(QStringLiteral("شماره استفاده نشده"), DbType::Int64),
                    resultColumn(QStringLiteral("شماره قبلي"), DbType::Int64),
                    resultColumn(QStringLiteral("تاريخ قبلي"), DbType::Text),
                    resultColumn(QStringLiteral("شماره بعدي"), DbType::Int64),
                    resultColumn(QStringLiteral("تاريخ بعدي"), DbType::Text)};
    const auto sameSeries = [&used](int a, int b) {
        for (int col : {0, 2, 6})
            if (dbvalue::toText(used.value(a, col)) != dbvalue::toText(used.value(b, col)))
                return false;
        return true;
    };
    // Counted first, so a report too long is refused before anything is listed; the widest
    // gap is named, being the likely typing slip.
    qint64 unused = 0, widest = -1;
    int widestRow = 0;
    for (int r = 1; r < used.rowCount(); ++r) {
        if (!sameSeries(r - 1, r))
            continue;
        const qint64 gap = used.value(r, 5).toLongLong() - used.value(r - 1, 5).toLongLong() - 1;
        unused += std::max<qint64>(gap, 0);
        if (gap > widest) {
            widest = gap;
            widestRow = r;
        }
    }
    if (unused > kMostUnused)
        throw DbError(QStringLiteral("تعداد شماره هاي استفاده نشده (%1) بيش از %2 است؛ بيشترين فاصله در %3، %4 بين شماره %5 و %6 است. "
                                     "بازه تاريخ يا وماک را محدودتر كنيد")
                          .arg(unused)
                          .arg(kMostUnused)
                          .arg(dbvalue::toText(used.value(widestRow, 1)), dbvalue::toText(used.value(widestRow, 3)),
                               dbvalue::toText(used.value(widestRow - 1, 5)), dbvalue::toText(used.value(widestRow, 5))));
    for (int r = 1; r < used.rowCount(); ++r) {
        if (!sameSeries(r - 1, r))
            continue;
        const qint64 before = used.value(r - 1, 5).toLongLong();
        const qint64 after = used.value(r, 5).toLongLong();
        for (qint64 n = before + 1; n < after; ++n)
            gaps.rows.append({used.value(r, 1), used.value(r, 3), n, before, used.value(r - 1, 4), after, used.value(r, 4)});
    }
    c.addResult(gaps);
    return 0;
}

}  // namespace

void registerDocumentNumberGapProcedures()
{
    registerProcedure({QStringLiteral("sp_SpeItems"), kWarehouse,
                       {in("@Case", "varchar(50)"), in("@FromDate", "varchar(10)"), in("@ToDate", "varchar(10)"),
                        in("@VemakID", kKeyType), in("@NoeSanad", DbType::Int16)},
                       specialItems, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
