// Measures the paged row source under the data view's grid, in one run, on a large list
// (`rows` rows, 1,000,000 by default) and a 100-row list of the same shape:
//  - the time from making the row source to holding its first page, beside the raw
//    SQLite paging statement of the same page (goal: large within 1.5x of small);
//  - the exact count, a page at the end of the large list read by OFFSET and by key;
//  - a walk over every row of the large list with forEachRow, with the process's resident
//    memory before, at its peak during, and after the walk (flat, read by eye: the session's
//    page cache fills on the way);
//  - a text search typed on a Persian keyboard, bound as before and with both forms of yeh
//    and kaf, and an equality on an indexed text column, "=" beside its folded form.
// Called from bench/main.cpp as benchPagedRows(rows); returns non-zero when a result is wrong
// (a first page or the walk not what the raw statements give among them).

#include "BenchSupport.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/PagedRows.h"
#include "platform/datalib/TextSearch.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace vemak;
using namespace vemak::datalib;
using namespace vemak::bench;

namespace {

// A list table of the documents' shape: a site-fraction key, a code, a text and an amount.
bool makeList(Connection &conn, sqlite3 *db, const QString &table, int rows)
{
    conn.Execute(QStringLiteral("CREATE TABLE %1 (ItemSN decimal(18,3) NOT NULL PRIMARY KEY, Code varchar(20) NULL, "
                                "Dsc nvarchar(60) NULL, Meghdar decimal(18,3) NULL)")
                     .arg(table));
    return fillRows(db, QStringLiteral("INSERT INTO \"%1\" (ItemSN, Code, Dsc, Meghdar) VALUES (?, ?, ?, ?)").arg(table), rows,
                    [](sqlite3_stmt *stmt, int i) {
                        sqlite3_bind_double(stmt, 1, i + 0.101);
                        const QByteArray code = QByteArray("K") + QByteArray::number(i % 9973);
                        const QByteArray dsc = QStringLiteral("کالای شماره %1").arg(i).toUtf8();
                        sqlite3_bind_text(stmt, 2, code.constData(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_text(stmt, 3, dsc.constData(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_double(stmt, 4, (i % 997) + 0.125);
                    });
}

// The first page through the raw handle: the translated paging statement, stepped to its end.
double rawFirstPageMs(sqlite3 *db, const QString &query, int pageSize)
{
    return rawStatementMs(db, translatedSql(query + QStringLiteral(" ORDER BY ItemSN OFFSET ? ROWS FETCH NEXT ? ROWS ONLY")),
                          {qint64(0), qint64(pageSize)});
}

struct OpenTimes {
    double sourceMs = 0;  // best of the runs
    double rawMs = 0;
    qint64 firstPageRows = 0;
    bool sameAsRaw = false;  // the first page holds the raw paging statement's rows
};

// Whether the source's first page holds the rows the raw paging statement gives: as many, and
// the same keys and amounts in all.
bool firstPageAsRaw(PagedRows &rows, sqlite3 *db, const QString &query, int pageSize)
{
    int rawRows = 0;
    const std::vector<double> raw =
        rawColumnTotals(db, translatedSql(query + QStringLiteral(" ORDER BY ItemSN OFFSET ? ROWS FETCH NEXT ? ROWS ONLY")),
                        {qint64(0), qint64(pageSize)}, &rawRows);
    if (raw.size() < 4 || rawRows == 0)
        return false;
    double keys = 0, amounts = 0;
    for (int i = 0; i < rawRows; ++i) {
        keys += rows.value(i, 0).value<Decimal>().toDouble();
        amounts += rows.value(i, 3).value<Decimal>().toDouble();
    }
    const bool same = sameTotal(keys, raw[0]) && sameTotal(amounts, raw[3]) && rows.knownRowCount() >= rawRows;
    if (!same)
        std::printf("first page of %s: keys %.3f, amounts %.3f; raw keys %.3f, amounts %.3f over %d rows\n", qPrintable(query),
                    keys, amounts, raw[0], raw[3], rawRows);
    return same;
}

OpenTimes timeOpen(Connection &conn, sqlite3 *db, const QString &query, int pageSize)
{
    PagedRows::Options options;
    options.pageSize = pageSize;
    const int runs = 15;
    std::vector<double> source;
    std::vector<double> raw;
    OpenTimes out;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        PagedRows rows(conn, query, {}, QStringLiteral("ItemSN"), options);
        rows.fetchFirstPage();
        source.push_back(t.nsecsElapsed() / 1e6);
        out.firstPageRows = rows.knownRowCount();
        raw.push_back(rawFirstPageMs(db, query, rows.options().pageSize));
        if (r == 0)
            out.sameAsRaw = firstPageAsRaw(rows, db, query, rows.options().pageSize);
    }
    out.sourceMs = *std::min_element(source.begin(), source.end());
    out.rawMs = *std::min_element(raw.begin(), raw.end());
    return out;
}

// The best of five counts of the rows the condition finds, through the connection.
double countMs(Connection &conn, const QString &table, const QString &condition, const QVariantList &params, qint64 &found)
{
    std::vector<double> runs;
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer t;
        t.start();
        found = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, condition), params).toLongLong();
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    return *std::min_element(runs.begin(), runs.end());
}

// A text search on the large list typed on a Persian keyboard: as it was bound before the
// two forms of yeh and kaf were folded (the typed text escaped, one LIKE) and as it is bound
// now (the letters as classes of both forms); and an equality on an indexed text column,
// "=" against the list of spellings that folding makes of it. Returns the wrong results.
int benchTextSearch(Connection &conn, int rows)
{
    const QString table = QStringLiteral("tBenchBigList");
    QElapsedTimer t;
    t.start();
    conn.Execute(QStringLiteral("CREATE INDEX IX_tBenchBigList_Dsc ON tBenchBigList (Dsc)"));
    std::printf("text search: index on Dsc made in %lld ms\n", t.elapsed());
    int failures = 0;
    const QString typed = QStringLiteral("\u06A9\u0627\u0644\u0627\u06CC \u0634\u0645\u0627\u0631\u0647 %1").arg(rows / 2);
    qint64 before = 0;
    qint64 after = 0;
    const double plainMs = countMs(conn, table, QStringLiteral("Dsc LIKE ? ESCAPE '!'"), {QString(u'%' + typed + u'%')}, before);
    const TextCondition contains = textCondition(QStringLiteral("Dsc"), TextMatch::Contains, typed);
    const double foldedMs = countMs(conn, table, contains.sql, contains.params, after);
    std::printf("contains, %d rows: as typed %.1f ms (%lld found), both forms %.1f ms (%lld found), ratio %.2f\n", rows, plainMs,
                before, foldedMs, after, foldedMs / plainMs);
    if (before != after || after < 1)
        ++failures;
    const double equalMs = countMs(conn, table, QStringLiteral("Dsc = ?"), {typed}, before);
    const TextCondition equal = textCondition(QStringLiteral("Dsc"), TextMatch::Equal, typed);
    const double likeMs = countMs(conn, table, equal.sql, equal.params, after);
    std::printf("equal on the indexed column: \"=\" %.3f ms (%lld found), both forms (%lld spellings) %.3f ms (%lld found)\n",
                equalMs, before, qint64(equal.params.size()), likeMs, after);
    if (before != after || after != 1)
        ++failures;
    return failures;
}

}  // namespace

int benchPagedRows(int rows)
{
    BenchDatabase base;
    Connection &conn = base.connection();
    sqlite3 *db = base.handle();

    QElapsedTimer fill;
    fill.start();
    if (!makeList(conn, db, QStringLiteral("tBenchBigList"), rows) || !makeList(conn, db, QStringLiteral("tBenchSmallList"), 100))
        return 1;
    std::printf("paged rows: filled %d + 100 rows in %lld ms\n", rows, fill.elapsed());

    const QString big = QStringLiteral("SELECT ItemSN, Code, Dsc, Meghdar FROM tBenchBigList");
    const QString small = QStringLiteral("SELECT ItemSN, Code, Dsc, Meghdar FROM tBenchSmallList");
    // With the default page the large list shows twice the rows of the small one; the
    // second pair shows as many rows from each, so only the table's size differs.
    int failures = 0;
    for (int pageSize : {PagedRows::Options().pageSize, 100}) {
        const OpenTimes smallOpen = timeOpen(conn, db, small, pageSize);
        const OpenTimes bigOpen = timeOpen(conn, db, big, pageSize);
        failures += !smallOpen.sameAsRaw + !bigOpen.sameAsRaw;
        std::printf("first page (page size %d), %d rows: source %.3f ms (raw statement %.3f ms), %lld rows shown\n", pageSize,
                    rows, bigOpen.sourceMs, bigOpen.rawMs, bigOpen.firstPageRows);
        std::printf("first page (page size %d), 100 rows: source %.3f ms (raw statement %.3f ms), %lld rows shown\n", pageSize,
                    smallOpen.sourceMs, smallOpen.rawMs, smallOpen.firstPageRows);
        std::printf("first page large/small: %.2f; raw large/small %.2f\n", bigOpen.sourceMs / smallOpen.sourceMs,
                    bigOpen.rawMs / smallOpen.rawMs);
        // The goal compares pages of as many rows: the default page shows twice the small list.
        if (bigOpen.firstPageRows == smallOpen.firstPageRows)
            goalFigure(QStringLiteral("paged rows' first page of %1 rows, %2 rows against 100").arg(pageSize).arg(rows),
                       bigOpen.sourceMs / smallOpen.sourceMs, "≤", 1.5, "x");
    }

    PagedRows::Options byOffset;
    byOffset.keysetPaging = false;
    {
        PagedRows list(conn, big, {}, QStringLiteral("ItemSN"));
        QElapsedTimer t;
        t.start();
        const qint64 count = list.rowCount();
        std::printf("exact count of %lld rows: %.2f ms\n", count, t.nsecsElapsed() / 1e6);
        if (count != rows)
            ++failures;

        const qint64 ps = list.options().pageSize;
        const qint64 lastPage = (rows - 1) / ps;
        PagedRows offsetList(conn, big, {}, QStringLiteral("ItemSN"), byOffset);
        t.restart();
        offsetList.row(lastPage * ps);
        const double offsetMs = t.nsecsElapsed() / 1e6;
        list.row((lastPage - 1) * ps);  // the page before, as when scrolling down
        t.restart();
        const QVariant lastKey = list.value(rows - 1, 0);
        const double keyMs = t.nsecsElapsed() / 1e6;
        std::printf("last page: by OFFSET %.2f ms, by key after the page before %.3f ms (ratio %.0f)\n", offsetMs, keyMs,
                    offsetMs / std::max(keyMs, 1e-6));
        std::printf("a walk by OFFSET alone would cost about %.0f s (%lld pages, each stepping over half the table on average)\n",
                    offsetMs * (lastPage + 1) / 2 / 1000, lastPage + 1);
        if (lastKey != offsetList.value(rows - 1, 0))
            ++failures;
    }

    {
        PagedRows list(conn, big, {}, QStringLiteral("ItemSN"));
        const qint64 before = residentKiB();
        qint64 peak = before;
        qint64 visited = 0;
        double checksum = 0;
        QElapsedTimer t;
        t.start();
        list.forEachRow([&](qint64 index, const PagedRows::Row &r) {
            if (index != visited)
                ++failures;
            ++visited;
            checksum += r.at(3).value<Decimal>().toDouble();
            if (index % 20'000 == 0)
                peak = std::max(peak, residentKiB());
            return true;
        });
        const qint64 after = residentKiB();
        std::printf("walk of %lld rows: %.0f ms, %lld key reads of %lld pages; resident memory before %lld KiB, peak %lld KiB, "
                    "after %lld KiB (checksum %.3f)\n",
                    visited, t.nsecsElapsed() / 1e6, list.stats().keysetReads, list.stats().pageReads, before, peak, after,
                    checksum);
        // Every row walked once, their amounts the raw table's total.
        const std::vector<double> raw = rawColumnTotals(db, "SELECT SUM(Meghdar) FROM tBenchBigList");
        if (visited != rows || raw.size() != 1 || !sameTotal(checksum, raw[0])) {
            std::printf("walk: %lld rows of %d, amounts %.3f where the raw table's total %.3f\n", visited, rows, checksum,
                        raw.empty() ? -1.0 : raw[0]);
            ++failures;
        }
    }
    failures += benchTextSearch(conn, rows);
    if (failures)
        std::printf("paged rows: %d WRONG RESULTS\n", failures);
    return failures ? 1 : 0;
}
