#include "platform/datalib/DetailRowsHold.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ListModel.h"
#include "platform/datalib/LookupResolver.h"

#include <algorithm>

namespace vemak::datalib {

namespace {

QString heldColumnList(const DetailRowsHold::Source &source)
{
    QStringList names;
    for (const QString &c : source.columns)
        names << bracketedName(c);
    return names.join(QStringLiteral(", "));
}

QString heldLinkCondition(const DetailRowsHold::Source &source)
{
    return bracketedName(source.linkColumn) + QStringLiteral(" = ?");
}

QVariant heldKey(const RowValues &row, const QString &keyColumn)
{
    for (const ColumnValue &cv : row) {
        if (cv.column.compare(keyColumn, Qt::CaseInsensitive) == 0)
            return cv.value;
    }
    return {};
}

}  // namespace

void DetailRowsHold::forget()
{
    m_link.reset();
    m_rows.clear();
}

bool DetailRowsHold::isOf(const QVariant &link) const
{
    return m_link && dbvalue::sameValue(*m_link, link);
}

void DetailRowsHold::take(const QVariant &link, QList<RowValues> rows)
{
    m_link = link;
    m_rows = std::move(rows);
}

void DetailRowsHold::read(Connection &connection, const Source &source, const QVariant &link)
{
    forget();
    const Recordset rows = connection.readForUpdate(source.table, heldColumnList(source), heldLinkCondition(source), {link});
    take(link, rowValuesOf(rows));
}

void DetailRowsHold::takeWithFirstPage(Connection &connection, const Source &source, const QVariant &link, ListModel &grid,
                                       const std::function<RowValues(qint64 row)> &rowRead)
{
    forget();
    const PagedRows *paged = grid.pagedRows();
    if (!paged || paged->firstPageIsAll()) {
        // That one read was every row of the master.
        QList<RowValues> rows;
        for (qint64 row = 0; row < grid.rowCount(); ++row)
            rows.append(rowRead(row));
        take(link, std::move(rows));
        return;
    }
    // Longer than a page: every row, then the first page again, in one transaction; the rows
    // first, so that on SQL Server they stay locked until the page has been read.
    try {
        TransactionGuard transaction(connection);
        read(connection, source, link);
        grid.refresh();
        transaction.commit();
    } catch (...) {
        forget();
        throw;
    }
    if (!grid.lastError().isEmpty())
        forget();
}

QString DetailRowsHold::selectText(Connection &connection, const Source &source) const
{
    return QStringLiteral("SELECT %1 FROM %2%3 WHERE %4 = ? AND %5")
        .arg(heldColumnList(source), connection.databaseOfTable(source.table), bracketedName(source.table),
             bracketedName(source.keyColumn), heldLinkCondition(source));
}

std::optional<RowValues> DetailRowsHold::readBack(Connection &connection, const Source &source, const QVariant &key) const
{
    if (!m_link)
        return std::nullopt;
    // The store's own write holds the row to its commit: a plain read sees it as it will stand.
    const QList<RowValues> rows = rowValuesOf(connection.Execute(selectText(connection, source), {key, *m_link}));
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

void DetailRowsHold::stored(const Source &source, const QVariant &key, const std::optional<RowValues> &row)
{
    if (!m_link)
        return;
    const auto at = std::find_if(m_rows.begin(), m_rows.end(),
                                 [&](const RowValues &r) { return dbvalue::sameValue(heldKey(r, source.keyColumn), key); });
    if (at == m_rows.end()) {
        if (row)
            m_rows.append(*row);
    } else if (row) {
        *at = *row;
    } else {
        m_rows.erase(at);
    }
}

void DetailRowsHold::check(RowStore &store, const Source &source, const QVariant &link) const
{
    // A window that could not read its rows, or read another master's, has shown none of these.
    if (!isOf(link))
        throw StaleRowError();
    store.holdRows(source.table, source.keyColumn, source.linkColumn, link, m_rows);
}

}  // namespace vemak::datalib
