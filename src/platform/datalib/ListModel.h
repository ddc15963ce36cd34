#pragma once
// The read-only rows under a viewer's grid (and the base of the data view's model): a
// QAbstractTableModel over the rows of a composed list or of a plain SELECT.
//
// Opening a list costs one statement: refresh() reads the first page only, and the model
// reports the rows of that page. The exact count (one COUNT(*), none when the first page
// was already the last) follows on the next turn of the event loop, or at once when a
// whole-grid member calls exactRowCount(); it arrives as inserted rows, never as a reset,
// so a grid shows the first page at once and its scroll bar becomes right a moment later.
// Pages further down are read when a cell asks for them.
//
// A list with a unique order (a composed list, which always orders by its key, or a
// SELECT given with its order) is read a page at a time. A composed list without a key
// (a view or a statement of the screen's own, read-only) and a SELECT given without an
// order (an "exec", a `#` table filled by a procedure) are small by nature and are read
// whole by one statement.
//
// Columns: those of the composed list as it declares them; without declared fields (a view,
// a statement or rows handed in) the result's own columns, of which those named
// "Hidden..." in any letter case are hidden.
//
// Errors of the server never leave data(): the model drops its rows, keeping its columns,
// and reports the server's message through databaseError().

#include "platform/datalib/PagedRows.h"
#include "platform/datalib/QueryComposer.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>

namespace vemak::datalib {

class Connection;

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        RawValueRole = Qt::UserRole + 1,  // the value as read (Decimal, qint64, QDateTime, ...)
        ColumnKeyRole,                    // headerData: the grid column key ("aVemak_VemakID")
        HiddenRole,                       // headerData: true for a column the grid hides
    };

    explicit ListModel(Connection &connection, QObject *parent = nullptr);
    ListModel(Connection &connection, PagedRows::Options options, QObject *parent = nullptr);
    ~ListModel() override;

    // A composed list; `table` is the view's table, under which the stored columns'
    // captions are declared. Takes effect at the next refresh().
    void setQuery(const ComposedQuery &query, const QString &table = {});
    // A plain T-SQL SELECT (without ORDER BY) read in pages by a unique order, or read
    // whole when `orderBy` is empty, keeping then only the rows `rowTest` passes (a
    // procedure's rows under the user's filter). Takes effect at the next refresh().
    void setQuery(const QString &select, const QVariantList &params, const QString &orderBy,
                  FilterRowTest rowTest = {});

    // Asked when a statement read whole has given its columns, before `rowTest` keeps any row:
    // a message refuses the rows (none is shown, under the columns the statement returned)
    // and is reported as databaseError; empty lets them through.
    void setColumnsCheck(std::function<QString()> check) { m_columnsCheck = std::move(check); }

    // Rows handed in (a recordset shown instead of a statement): kept as a copy, so the
    // caller's rows may go at once. Takes effect at the next refresh().
    void setRows(const ResultSet &rows);

    // Nothing to read (a statement that could not be made): the next refresh() shows no row
    // and keeps the columns shown.
    void setNoQuery();

    // Forgets every row read and reads the first page again (a model reset). A read that
    // fails shows no row and keeps the columns of the read before, so a grid keeps the
    // layout its screen gave it.
    void refresh();
    // The full number of rows, counting them now if the count has not arrived yet.
    qint64 exactRowCount();
    // With a grid over the model, the count waits until the grid has shown the first page
    // (the owner then calls countSoon()); otherwise it follows on the next turn of the loop.
    void setCountAfterPaint(bool on) { m_countAfterPaint = on; }
    void countSoon();
    bool rowCountExact() const { return m_countExact; }

    // Column position by key regardless of letter case; -1 when there is none.
    int columnIndex(const QString &key) const;
    QString columnKey(int column) const;
    // The declared type of a result column where the back end knows it; Null otherwise (and
    // for a column the owner fills).
    DbType columnType(int column) const;
    bool isColumnHidden(int column) const;
    // The value as read; a null QVariant outside the rows or columns.
    QVariant rawValue(int row, int column) const;

    // Reads row `row` of a keyed composed list again by its key (one statement) and puts what
    // is stored now in its place, the rest of the list as it was read. Changed: its values
    // differ from those shown; Gone: the list's query no longer yields it (deleted, or moved
    // out of the list's condition); Unchanged otherwise, and for a list without a key.
    enum class RowReread { Unchanged, Changed, Gone };
    RowReread rereadRow(int row);

    QString lastError() const { return m_lastError; }
    // The paged source, for whole-grid work (forEachRow); nullptr when the list is read whole.
    PagedRows *pagedRows() const { return m_paged.get(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Lets the grid's owner give a column a caption of its own (horizontal, display role).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // The server refused a statement of the list; the model is empty.
    void databaseError(const QString &message);

private:
    struct Column {
        QString key;
        QString caption;
        bool hidden = false;
        int source = -1;  // result column; -1 for a column the owner fills (a date's text)
    };
    enum class Mode { None, Composed, Select, Rows };

    void clearRows();
    // No row, under `columns` (those shown before a read that failed).
    void keepColumnsOnly(QVector<Column> columns);
    void loadFirstPage();
    void buildColumns(const QVector<ColumnInfo> &result);
    void countNow();
    void scheduleCount();
    bool event(QEvent *event) override;
    void fail(const QString &message);
    // From data(), where the model must not change under the view: empties it on the next turn.
    void failLater(const QString &message) const;
    qint64 cappedCount(qint64 n) const;

    Connection &m_connection;
    PagedRows::Options m_options;
    Mode m_mode = Mode::None;
    ComposedQuery m_composed;
    QString m_table;
    QString m_select;
    QVariantList m_params;
    QString m_orderBy;
    FilterRowTest m_rowTest;
    std::function<QString()> m_columnsCheck;
    QString m_refusal;  // of the read in hand (m_columnsCheck)
    int m_rowLimit = -1;

    std::unique_ptr<PagedRows> m_paged;
    ResultSet m_whole;  // the rows of a list read whole
    ResultSet m_given;  // the rows of setRows
    QVector<Column> m_columns;
    int m_rowCount = 0;
    bool m_countExact = false;
    quint64 m_generation = 0;  // a refresh makes pending count and failure turns stale
    quint64 m_countGeneration = 0;
    bool m_countAfterPaint = false;
    mutable bool m_failing = false;
    QString m_lastError;
};

// Splits a SELECT at its last ORDER BY outside parentheses, quotes and brackets:
// {the statement without it, the order}; the order is empty when there is none.
std::pair<QString, QString> splitOrderBy(const QString &select);

}  // namespace vemak::datalib
