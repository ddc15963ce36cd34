// The open-request reports' procedures: the rows of approved distribution requests still open
// (detailed, or all of them with what is open), their sums, and the stock net of them.
//
// Rule: a request row counts when its request is a distribution request (OR_Mojavez 1) in
// state 4, from a listed warehouse and type to a listed branch, with its goods key in range and
// its date in range; what is open is v_MojavezHaMandeh's Mandeh (the approved count less what
// document rows naming the row issued), nothing on a closed row (Res1f 1) or when below 0.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "server/engine/Procedures.h"
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ReportFilters.h"

namespace vemak::server {

namespace {

// Which branches' requests the stock procedures take off: all, or those of the listed firms.
enum class OpenFirms { All, Both, Sembor, Tirvan };

// The open count shown for a row: 0 when the row is closed (Res1f 1) or Mandeh is 0 or less, else
// Mandeh. For example, Mandeh 5 with Res1f NULL gives 5, Mandeh -2 gives 0, and Res1f 1 with
// Mandeh 5 gives 0. Closed rows that the unfiltered listing keeps therefore show 0 rather than
// their Mandeh.
const QString kOpenQuantity = QStringLiteral(
    "CASE WHEN ISNULL(h.Res1f, 0) = 1 OR r.Mandeh <= 0 THEN 0 ELSE r.Mandeh END");

// A goods key range on `column`; an end is open as a report range end is.
void openGoodsRange(ReportWhere &w, const QString &column, const QVariant &from, const QVariant &to)
{
    // Each end adds its own condition, so an open end leaves that side unbounded, and two open
    // ends add no goods condition at all.
    if (!isOpenRangeEnd(from))
        w.add(column + QStringLiteral(" >= ?"), {from});
    if (!isOpenRangeEnd(to))
        w.add(column + QStringLiteral(" <= ?"), {to});
}

// The approved distribution request rows on tMojavezHa h, tMojavez m, v_MojavezHaMandeh r.
ReportWhere approvedRequestRows()
{
    // The base condition every open-request query starts from; callers add their own warehouse,
    // type, goods, date and open-row conditions to it.
    ReportWhere w;
    w.add(QStringLiteral("m.OR_Mojavez = 1 AND m.Vaziat = 4"));
    return w;
}

// The aliases h, m and r that approvedRequestRows, kOpenQuantity and the callers' conditions use
// are defined here. The inner join drops any row that has no v_MojavezHaMandeh row, and the
// trailing space lets further joins be appended directly.
const QString kRequestRowsFrom = QStringLiteral(
    "FROM Vemak..tMojavezHa h "
    "INNER JOIN Vemak..tMojavez m ON m.MojavezSN = h.MojavezID "
    "INNER JOIN Vemak..v_MojavezHaMandeh r ON r.MojavezHaSN = h.MojavezHaSN ");

// Arguments: warehouses, branches (when `branches`), types, from goods, to goods, then from
// and to date at `dateAt`.
ReportWhere requestFilter(ProcContext &c, bool branches, int dateAt)
{
    ReportWhere w = approvedRequestRows();
    // i advances past each list argument so the goods range lands right after the lists: arguments
    // 3 and 4 with branches, 2 and 3 without. The dates come from dateAt because the totals form
    // puts @Tarafesanad between the goods and the dates.
    int i = 0;
    w.keyList(QStringLiteral("m.FVemakID"), c.arg(i++));
    if (branches)
        w.keyList(QStringLiteral("m.VemakID_Interface"), c.arg(i++));
    w.keyList(QStringLiteral("m.NoeVemakID"), c.arg(i++));
    openGoodsRange(w, QStringLiteral("h.KalaID"), c.arg(i), c.arg(i + 1));
    w.dates(QStringLiteral("m.Date"), c.arg(dateAt), c.arg(dateAt + 1));
    return w;
}

int requestRows(ProcContext &c, bool openOnly)
{
    // The rows procedures' arguments are warehouses 0, branches 1, types 2, goods 3 and 4, so the
    // dates are 5 and 6.
    ReportWhere w = requestFilter(c, true, 5);
    // With openOnly false, closed and fully issued approved rows are listed too, showing
    // OpenRequest 0.
    if (openOnly)
        w.add(QStringLiteral("ISNULL(h.Res1f, 0) <> 1 AND r.Mandeh > 0"));
    // The LEFT JOINs keep a row whose warehouse, branch, type or goods has no master row; its name
    // columns come back NULL. Rows are ordered by stored date, then by request number, then by row
    // key.
    c.addResult(c.query(QStringLiteral("SELECT dbo.FormatDate(m.Date) AS [Date], m.MojavezNo, fv.Dsc AS fvemakdsc, "
                                       "fv.VemakCode AS Fvemak, b.Dsc AS Branch, n.Dsc AS Noevemak, k.KalaCode, "
                                       "k.Dsc AS KalaDsc, %1 AS OpenRequest, m.Tozih AS Htozih, h.Tozih AS Dtozih ")
                            .arg(kOpenQuantity)
                        + kRequestRowsFrom
                        + QStringLiteral("LEFT JOIN Vemak..aVemak fv ON fv.VemakSN = m.FVemakID "
                                         "LEFT JOIN Vemak..aVemak b ON b.VemakSN = m.VemakID_Interface "
                                         "LEFT JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = m.NoeVemakID "
                                         "LEFT JOIN Vemak..aKala k ON k.KalaSN = h.KalaID "
                                         "WHERE %1 ORDER BY %2, m.MojavezNo, h.MojavezHaSN")
                              .arg(w.text(), shamsi::storedDateOrder(QStringLiteral("m.Date"), false)),
                        w.params));
    return 0;
}

int requestTotals(ProcContext &c, bool perBranch)
{
    // Counterparty grouping applies only in the per-branch form and only when argument 5
    // (@Tarafesanad) is 1; the form without branches has no such argument.
    const bool counterparty = perBranch && c.integer(5) == 1;
    // Per branch, the dates sit at 6 and 7 after @Tarafesanad. Without branches, the arguments are
    // warehouses 0, types 1, goods 2 and 3, and dates 4 and 5.
    ReportWhere w = requestFilter(c, perBranch, perBranch ? 6 : 4);
    // Because closed rows and rows with Mandeh of 0 or less are excluded, SUM(r.Mandeh) equals the
    // sum of kOpenQuantity over the same rows.
    w.add(QStringLiteral("ISNULL(h.Res1f, 0) <> 1 AND r.Mandeh > 0"));
    // Each fragment ends in ", " so it splices into the column, GROUP BY or ORDER BY list. An
    // empty fragment removes that part without leaving a stray comma.
    const QString branchColumn = perBranch ? QStringLiteral("b.Dsc AS Branch, ") : QString();
    const QString branchGroup = perBranch ? QStringLiteral("m.VemakID_Interface, b.Dsc, ") : QString();
    // Without counterparty grouping, the tarafesanad column is still present as a typed NULL, so
    // the result has the same columns either way.
    const QString partyColumn = counterparty ? QStringLiteral("t.Dsc") : QStringLiteral("CAST(NULL AS nvarchar(100))");
    const QString partyGroup = counterparty ? QStringLiteral("m.TarafeSanadID, t.Dsc, ") : QString();
    // Goods are ordered by code converted to bigint, so code 9 sorts before code 10.
    c.addResult(c.query(QStringLiteral("SELECT fv.Dsc AS fvemakdsc, fv.VemakCode AS Fvemak, %1n.Dsc AS Noevemak, "
                                       "%2 AS tarafesanad, k.KalaCode, k.Dsc AS KalaDsc, SUM(r.Mandeh) AS OpenRequest ")
                            .arg(branchColumn, partyColumn)
                        + kRequestRowsFrom
                        + QStringLiteral("LEFT JOIN Vemak..aVemak fv ON fv.VemakSN = m.FVemakID "
                                         "LEFT JOIN Vemak..aVemak b ON b.VemakSN = m.VemakID_Interface "
                                         "LEFT JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = m.NoeVemakID "
                                         "LEFT JOIN Vemak..aTarafeSanad t ON t.TarafeSanadSN = m.TarafeSanadID "
                                         "LEFT JOIN Vemak..aKala k ON k.KalaSN = h.KalaID "
                                         "WHERE %1 GROUP BY m.FVemakID, fv.Dsc, fv.VemakCode, %2m.NoeVemakID, n.Dsc, %3"
                                         "h.KalaID, k.KalaCode, k.Dsc "
                                         "ORDER BY fv.Dsc, %4n.Dsc, CONVERT(bigint, k.KalaCode)")
                              .arg(w.text(), branchGroup, partyGroup, perBranch ? QStringLiteral("b.Dsc, ") : QString()),
                        w.params));
    return 0;
}

// Arguments: date, warehouses, types, from goods, to goods. The stock is the documents' rule
// (final receipts less every issue) over the date's year up to the date; the open requests are
// those open now, whatever their date.
int stockNetOfRequests(ProcContext &c, OpenFirms firms)
{
    ReportWhere stock;
    stock.keyList(QStringLiteral("SanadVemakID"), c.arg(1));
    stock.keyList(QStringLiteral("SanadNoeVemakID"), c.arg(2));
    openGoodsRange(stock, QStringLiteral("KalaID"), c.arg(3), c.arg(4));
    // A date argument that does not parse adds 1 = 0, so the stock side contributes no rows. Open
    // requests still come through with mojoodi 0 and a net equal to minus their open count.
    if (const std::optional<shamsi::Date> day = dateOfArgument(reportDateArgument(c.arg(0)))) {
        const shamsi::StoredCondition year = yearUpTo(QStringLiteral("SanadMoaserDate"), *day);
        stock.add(year.sql, year.params);
    } else {
        stock.add(QStringLiteral("1 = 0"));
    }
    // The request side takes the same warehouse, type and goods arguments, but on the request's
    // columns. It has no date condition.
    ReportWhere open = approvedRequestRows();
    open.keyList(QStringLiteral("m.FVemakID"), c.arg(1));
    open.keyList(QStringLiteral("m.NoeVemakID"), c.arg(2));
    openGoodsRange(open, QStringLiteral("h.KalaID"), c.arg(3), c.arg(4));
    open.add(QStringLiteral("ISNULL(h.Res1f, 0) <> 1 AND r.Mandeh > 0"));
    // Branches are chosen through their firm codes in aBranchFirm. The IN list is one of three
    // fixed texts, never an argument.
    if (firms != OpenFirms::All)
        open.add(QStringLiteral("m.VemakID_Interface IN (SELECT BranchID FROM Vemak..aBranchFirm WHERE FirmCode IN (%1))")
                     .arg(firms == OpenFirms::Both ? QStringLiteral("1, 2")
                          : firms == OpenFirms::Sembor ? QStringLiteral("1")
                                                       : QStringLiteral("2")));
    // The UNION ALL puts stock rows (Baz 0) and open-request rows (Stock 0) side by side, and the
    // outer GROUP BY merges them per warehouse, type and goods. For example, stock 50 and open 20
    // give mojoodi 50 and mojoodiDarkhastbaz 30. The inner joins drop any key that has no aVemak
    // or aKala row. The parameters are stock first, then open, in the order their placeholders
    // appear in the text.
    c.addResult(c.query(
        QStringLiteral("SELECT v.Dsc AS vemakname, n.Dsc AS NoevemakName, k.KalaCode AS kalacode, k.ForooshCode AS forooshcode, "
                       "k.Dsc AS kaladsc, SUM(x.Stock) AS mojoodi, SUM(x.Stock) - SUM(x.Baz) AS mojoodiDarkhastbaz "
                       "FROM (SELECT SanadVemakID AS VemakID, SanadNoeVemakID AS NoeVemakID, KalaID, %1 AS Stock, 0 AS Baz "
                       "      FROM Vemak..aRadifeSanad WHERE %2 GROUP BY SanadVemakID, SanadNoeVemakID, KalaID "
                       "      UNION ALL "
                       "      SELECT m.FVemakID, m.NoeVemakID, h.KalaID, 0, SUM(r.Mandeh) ")
                .arg(kAvailableSum, stock.text())
            + kRequestRowsFrom
            + QStringLiteral("      WHERE %1 GROUP BY m.FVemakID, m.NoeVemakID, h.KalaID) x "
                             "INNER JOIN Vemak..aVemak v ON v.VemakSN = x.VemakID "
                             "INNER JOIN Vemak..aKala k ON k.KalaSN = x.KalaID "
                             "LEFT JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = x.NoeVemakID "
                             "GROUP BY x.VemakID, x.NoeVemakID, x.KalaID, v.Dsc, n.Dsc, k.KalaCode, k.ForooshCode, k.Dsc "
                             "ORDER BY v.Dsc, n.Dsc, CONVERT(bigint, k.KalaCode)")
                  .arg(open.text()),
        stock.params + open.params));
    return 0;
}

}  // namespace

void registerOpenRequestProcedures()
{
    const char *list = "varchar(8000)";
    const char *date = "varchar(10)";
    // The order here must match requestFilter's indexes with branches and dates at 5: warehouses,
    // branches, types, goods range, dates.
    const QVector<ProcParam> rows{in("@VemakIDs", list),   in("@BranchIDs", list),  in("@NoeVemakIDs", list),
                                  in("@FromKala", kKeyType), in("@ToKala", kKeyType), in("@FromDate", date),
                                  in("@ToDate", date)};
    // @Tarafesanad at 5 is the value requestTotals reads as c.integer(5), which places the dates
    // at 6 and 7.
    const QVector<ProcParam> totals{in("@VemakIDs", list), in("@BranchIDs", list),  in("@NoeVemakIDs", list),
                                    in("@FromKala", kKeyType), in("@ToKala", kKeyType), in("@Tarafesanad", DbType::Int32),
                                    in("@FromDate", date),  in("@ToDate", date)};
    const QVector<ProcParam> allBranches{in("@VemakIDs", list), in("@NoeVemakIDs", list), in("@FromKala", kKeyType),
                                         in("@ToKala", kKeyType), in("@FromDate", date),  in("@ToDate", date)};
    // The date comes first here, so stockNetOfRequests reads the lists and goods range from
    // arguments 1 to 4.
    const QVector<ProcParam> stock{in("@Date", date), in("@VemakIDs", list), in("@NoeVemakIDs", list),
                                   in("@FromKala", kKeyType), in("@ToKala", kKeyType)};
    // Every procedure of this area is registered under kWarehouse as read-only.
    const auto reads = [](QString name, QVector<ProcParam> params, std::function<int(ProcContext &)> body) {
        registerProcedure({std::move(name), kWarehouse, std::move(params), std::move(body), ProcAccess::ReadsOnly});
    };
    // Detailed lists only rows still open; All lists every approved row that matches.
    reads(QStringLiteral("SP_OpenRequest_Detailed"), rows, [](ProcContext &c) { return requestRows(c, true); });
    reads(QStringLiteral("SP_OpenRequest_All"), rows, [](ProcContext &c) { return requestRows(c, false); });
    reads(QStringLiteral("SP_OpenRequestTotalAll"), totals, [](ProcContext &c) { return requestTotals(c, true); });
    reads(QStringLiteral("SP_OpenRequestTotalAll_WithoutBranch"), allBranches,
          [](ProcContext &c) { return requestTotals(c, false); });
    // Four names share the stock parameters and differ only in which firms' branches have their
    // requests taken off.
    const std::pair<const char *, OpenFirms> family[] = {{"SP_Mojoodi_With_DarkhastBaz2", OpenFirms::All},
                                                         {"SP_Mojoodi_With_DarkhastBaz2_Sembor_Tirvan", OpenFirms::Both},
                                                         {"SP_Mojoodi_With_DarkhastBaz2_Sembor", OpenFirms::Sembor},
                                                         {"SP_Mojoodi_With_DarkhastBaz2_TirVan", OpenFirms::Tirvan}};
    for (const auto &[name, firms] : family)
        reads(QString::fromLatin1(name), stock, [firms = firms](ProcContext &c) { return stockNetOfRequests(c, firms); });
}

}  // namespace vemak::server
