#pragma once
// What a detail view read of its master's rows: every row of the master, not only the pages
// its grid has read, and the rows of other tables that name them and go with them (a
// document row's identification cards and draws). A write that takes those rows with it (a
// cascade, a procedure) is held to this, so a row another clerk changed, added or removed
// after the window read them keeps the whole master, however long it is and wherever the row
// stands in the grid; so does a card another user made on one of them.
//
// It is taken in the same read as the grid's first page, a read that waits for no other
// program's write (Connection::readTogether): a first page that is also the last is every
// row already; otherwise every row of the master is read with the page as one state of the
// data (the embedded server's read transaction, SQL Server's snapshot). Where SQL Server has
// no snapshot the rows are read first and the page after, so a change between the two
// refuses at the write. A page the grid reads later changes nothing of it. The window's own
// store of one row puts the row as stored (read back inside the store's transaction) in its
// place with what names it then, so the clerk's own save is no other clerk's change.
//
// Invariants:
//  - Not taken (never read, or the read failed): a write held to it is refused with
//    RowsNotReadError, never held to rows read at the write itself.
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

// A write refused because the window could not read the rows it would take with it: they are
// read again with the refusal, and the next write is held to that read.
class RowsNotReadError : public StaleRowError {
public:
    RowsNotReadError();
};

extern const QString kRowsNotReadMessage;

// A write refused because rows of another table that name no maker were added to the rows
// since the window read them: no other user can be named, so none is blamed.
class RowsNamedSinceError : public StaleRowError {
public:
    RowsNamedSinceError();
};

extern const QString kRowsNamedSinceMessage;

class DetailRowsHold {
public:
    // Rows of another table that name a detail row (`rowColumn`) and go with it. `userColumn`
    // names who made one; empty where the table does not record it. `madeHere`: whether a
    // row of it that names no maker is the window's user's own all the same (this program
    // stored it for him); none: no such row is.
    struct Dependent {
        QString table;
        QString keyColumn;
        QString rowColumn;
        QString userColumn;
        std::function<bool(const QVariant &key)> madeHere;
    };
    // Where the rows are stored: the detail's table, its key, the column that names the
    // master's row, and the stored columns held (the grid's; the key among them); what names
    // the rows; and the window's user, whose own dependents made since refuse nothing.
    struct Source {
        QString table;
        QString keyColumn;
        QString linkColumn;
        QStringList columns;
        QList<Dependent> dependents;
        QVariant user;
    };
    // One row of a dependent table as held: which dependent, its key, the detail row it names.
    struct Named {
        int dependent = 0;
        QVariant key;
        QVariant row;
    };
    // A detail row as the window's own store left it, with what names it then.
    struct Stored {
        std::optional<RowValues> row;
        QList<Named> named;
    };

    void forget();
    bool taken() const { return m_link.has_value(); }
    // Whether it was taken for this master's row.
    bool isOf(const QVariant &link) const;
    const QList<RowValues> &rows() const { return m_rows; }
    const QList<Named> &named() const { return m_named; }

    // Reads the grid's first page into `grid` (ListModel::refresh) and takes the hold with
    // it: from the page's rows (`rowRead`: the stored values of one) when it is also the last,
    // else every row of the master read with it. DbError when the hold's read fails (then not
    // taken; the page may have been read or not: the caller reads it again).
    void takeWithFirstPage(Connection &connection, const Source &source, const QVariant &link, ListModel &grid,
                           const std::function<RowValues(qint64 row)> &rowRead);

    // Inside the window's own store of one row, after its statement (and its hooks): the row
    // as stored now, none when it is no row of this master (any more), and what names it.
    Stored readBack(Connection &connection, const Source &source, const QVariant &key) const;
    // After that store committed: the row in its place (added when new, dropped when none).
    void stored(const Source &source, const QVariant &key, const Stored &row);
    // After the window's own delete of one row committed.
    void removed(const Source &source, const QVariant &key) { stored(source, key, Stored{}); }

    // Inside a write of the master's row `link` that takes its rows with it: the rows stored
    // now are exactly those held, each with the values held (RowStore::holdRows, read under
    // the lock to the commit), and no row names one of them that was not held and was made by
    // another user, or by nobody known and not `madeHere`; StaleRowError otherwise
    // (RowsNamedSinceError for a row with no maker), RowsNotReadError when the window could
    // not read them.
    void check(RowStore &store, const Source &source, const QVariant &link) const;

private:
    QList<RowValues> readRows(Connection &connection, const Source &source, const QVariant &link) const;
    QList<Named> readNamed(Connection &connection, const Source &source, const QString &rows, const QVariant &value) const;

    std::optional<QVariant> m_link;
    QList<RowValues> m_rows;
    QList<Named> m_named;
};

}  // namespace vemak::datalib
