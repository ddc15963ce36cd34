#pragma once
// The rows of a list query read a page at a time, for grids over tables that may hold a
// million rows. Opening costs one statement whatever the size of the table; memory holds
// at most a fixed number of pages; and nothing stays open on the connection between two
// calls (each page is one complete statement), so the session may run procedures, fill
// and drop `#` temporary tables, or store rows between any two reads.
//
// The query is a T-SQL SELECT without ORDER BY (it may use "?" markers, bound from
// `params`). The order is given apart and must be unique (the key last): a page is then
// the same rows whichever way it is read. Pages are read with
//   <query> ORDER BY <order> OFFSET ? ROWS FETCH NEXT ? ROWS ONLY
// and, when the order is one bare column name (optionally [bracketed], ASC or DESC) that
// names one column of the result, and every result column has a name of its own, the page that follows
// a page just read is read by key instead:
//   SELECT * FROM (<query>) t WHERE [key] > ? ORDER BY [key] OFFSET 0 ROWS FETCH NEXT ? ROWS ONLY
// which costs the same at the end of the table as at its start (OFFSET steps over every
// row before the page). The query must not hold TOP: SQL Server refuses TOP beside OFFSET.
//
// Row count and the first page:
//  - fetchFirstPage() (also columns(), row(0), ...) reads the first page only; no count.
//  - firstPageReady(): the first page is held in the page cache.
//  - rowCountKnown(): the exact count is known without asking the server: after
//    rowCount(), once a page shorter than the page size (the last page) has been read, or
//    an empty page right after one seen full.
//  - knownRowCount(): never runs a statement; the exact count when rowCountKnown(), else
//    the rows known to exist so far (to the end of the furthest page read), 0 before any.
//  - rowCount(): exact; runs SELECT COUNT(*) FROM (<query>) t only when the count is not
//    yet known, and keeps it until invalidate().
// So a grid shows the first page at once, with knownRowCount() rows, and asks rowCount()
// when it needs the full size (scroll bar, `Rows`): a list shorter than one page never
// needs a second statement.
//
// Errors of the server come out of the connection as DbError (the connection records
// them); nothing is cached from a failed read.

#include "platform/base/ResultSet.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace vemak::datalib {

class Connection;

class PagedRows {
public:
    struct Options {
        int pageSize = 200;
        int maxCachedPages = 16;  // the pages kept for random reads; the least recently used goes first
        bool keysetPaging = true;  // read the next page by key where that is safe
    };
    // What has been read so far (since construction, not reset by invalidate()).
    struct Stats {
        qint64 pageReads = 0;    // page statements, either kind
        qint64 keysetReads = 0;  // of which read by key
        qint64 countReads = 0;   // SELECT COUNT(*) statements
    };
    using Row = QVector<QVariant>;
    // Returns false to stop the walk.
    using RowVisitor = std::function<bool(qint64 index, const Row &row)>;

    // Throws std::invalid_argument when orderBy is empty.
    PagedRows(Connection &connection, QString query, QVariantList params, QString orderBy);
    PagedRows(Connection &connection, QString query, QVariantList params, QString orderBy, Options options);

    const Options &options() const { return m_options; }
    const QString &query() const { return m_query; }
    const QString &orderBy() const { return m_orderBy; }

    // Reads the first page unless it is held.
    void fetchFirstPage();
    bool firstPageReady() const;
    // The first page is held and was also the last: it is every row of the query.
    bool firstPageIsAll() const;
    bool rowCountKnown() const { return m_count.has_value(); }
    qint64 knownRowCount() const;
    qint64 rowCount();

    // The result's columns, from the first page read (reads it when none has been).
    const QVector<ColumnInfo> &columns();
    // Position of a column by name regardless of letter case; -1 when absent.
    int columnIndex(QStringView name);

    // Row i (from 0), reading its page when it is not held; an empty row when there is
    // no row i. The row is a copy: it stays valid after other pages are read.
    Row row(qint64 index);
    // A null QVariant when there is no row i or no such column.
    QVariant value(qint64 index, int column);
    QVariant value(qint64 index, QStringView column);

    // Every row from `from` in order, for whole-grid work (print, export, totals, sort):
    // held pages are used as they are, the others are read for the walk and dropped
    // after it, so the memory stays flat whatever the table's size. The visitor must not
    // call invalidate().
    void forEachRow(const RowVisitor &visitor, qint64 from = 0);
    // The first row at or after `from` whose column equals `value` (numbers compared as
    // numbers, text exactly, NULL only with NULL); -1 when none.
    qint64 find(int column, const QVariant &value, qint64 from = 0);
    qint64 find(QStringView column, const QVariant &value, qint64 from = 0);

    // The row whose result column `column` holds `key`, read from the server now (one
    // statement, whatever the list's length); nullopt when the query no longer yields it.
    std::optional<Row> readRow(const QString &column, const QVariant &key);
    // Puts a row read again in the place of row i when its page is held (a page not held
    // is read afresh when next asked, so it shows the row as stored anyway).
    void replaceRow(qint64 index, const Row &row);

    // Forgets pages and count: the next read shows the table as it is now (after a
    // refresh, a store or a change of the query's parameters).
    void invalidate();
    void setParams(const QVariantList &params);
    // A statement that counts the query's rows more cheaply than counting the query (same
    // parameters); empty: the query itself is counted.
    void setCountQuery(const QString &countQuery) { m_countQuery = countQuery; }

    int cachedPageCount() const { return int(m_pages.size()); }
    const Stats &stats() const { return m_stats; }

private:
    struct Page {
        qint64 number = 0;
        QVector<Row> rows;
    };
    struct KeyOrder {
        QString column;  // the result column the order is on
        bool descending = false;
    };

    // The page, read if need be; nullptr past the end.
    const Page *page(qint64 number);
    // Reads a page from the server, by key after `previous` when that is possible.
    Page readPage(qint64 number, const Page *previous);
    void learnFrom(const Page &page);
    void remember(Page page);
    const Page *cached(qint64 number);
    std::optional<KeyOrder> keyOrder();
    void takeColumns(const ResultSet &result);
    static bool sameValue(const QVariant &a, const QVariant &b);

    Connection &m_connection;
    QString m_query;
    QVariantList m_params;
    QString m_orderBy;
    QString m_countQuery;
    Options m_options;
    std::optional<KeyOrder> m_keyOrderParsed;  // the order when it is one bare name
    bool m_keyOrderChecked = false;
    QVector<ColumnInfo> m_columns;
    bool m_haveColumns = false;
    int m_keyColumn = -2;  // index of the key column in m_columns; -1 no keyset; -2 not decided
    QList<Page> m_pages;   // most recently used first
    std::optional<qint64> m_count;
    qint64 m_knownRows = 0;
    Stats m_stats;
};

}  // namespace vemak::datalib
