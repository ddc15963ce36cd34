#pragma once
// What a detail view read of its master's rows: every row of the master, not only the pages
// its grid has read. A write that takes those rows with it (a cascade, a procedure) is held to
// this, so a row another clerk changed, added or removed after the window read them keeps the
// whole master, however long it is and wherever the row stands in the grid.
//
// It is taken in the same read as the grid's first page: a first page that is also the last
// is every row already; otherwise every row of the master is read under the lock, and the
// first page again, inside one transaction (on SQL Server the rows read stay locked to its
// end, so the page read after them sees them as read; the embedded server's transaction
// holds every file). A page the grid reads later changes nothing of it. The window's own
// store of one row puts the row as stored (read back inside the store's transaction) in its
// place, so the clerk's own save is no other clerk's change.
//
// Invariants:
//  - Not taken (never read, or the read failed): a write held to it is refused, as over a
//    changed row.
//  - Taken for one master's row (its link value); held to another master's row it refuses.

#include "platform/datalib/RowStore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace vemak::datalib {

class Connection;
class ListModel;

class DetailRowsHold {
public:
    // Where the rows are stored: the detail's table, its key, the column that names the
    // master's row, and the stored columns held (the grid's; the key among them).
    struct Source {
        QString table;
        QString keyColumn;
        QString linkColumn;
        QStringList columns;
    };

    void forget();
    bool taken() const { return m_link.has_value(); }
    // Whether it was taken for this master's row.
    bool isOf(const QVariant &link) const;
    const QList<RowValues> &rows() const { return m_rows; }

    // The master's rows as one read gave them all.
    void take(const QVariant &link, QList<RowValues> rows);
    // Every row of the master, read under the lock inside the transaction the caller has
    // open (and reads the grid's first page in after this).
    void read(Connection &connection, const Source &source, const QVariant &link);

    // Taken with the grid's first page, just read into `grid`: from its rows (`rowRead`: the
    // stored values of one) when that page was also the last, else by read() and the page
    // read again inside one transaction. DbError when the read fails (then not taken).
    void takeWithFirstPage(Connection &connection, const Source &source, const QVariant &link, ListModel &grid,
                           const std::function<RowValues(qint64 row)> &rowRead);

    // Inside the window's own store of one row, after its statement: the row as stored now,
    // nullopt when it is no row of this master (any more).
    std::optional<RowValues> readBack(Connection &connection, const Source &source, const QVariant &key) const;
    // After that store committed: the row in its place (added when new, dropped when nullopt).
    void stored(const Source &source, const QVariant &key, const std::optional<RowValues> &row);
    // After the window's own delete of one row committed.
    void removed(const Source &source, const QVariant &key) { stored(source, key, std::nullopt); }

    // Inside a write of the master's row `link` that takes its rows with it: the rows stored
    // now are exactly those held, each with the values held (RowStore::holdRows, read under
    // the lock to the commit); StaleRowError otherwise.
    void check(RowStore &store, const Source &source, const QVariant &link) const;

private:
    QString selectText(Connection &connection, const Source &source) const;

    std::optional<QVariant> m_link;
    QList<RowValues> m_rows;
};

}  // namespace vemak::datalib
