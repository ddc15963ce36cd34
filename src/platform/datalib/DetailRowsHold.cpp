#include "platform/datalib/DetailRowsHold.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ListModel.h"
#include "platform/datalib/LookupResolver.h"

#include <algorithm>

namespace vemak::datalib {

const QString kRowsNotReadMessage = QStringLiteral(
    "رديفهاي اين سطر هنگام نمايش خوانده نشده بودند و حذف انجام نشد. رديفها اكنون دوباره خوانده شدند؛ پس از ديدن آنها دوباره حذف كنيد.");

RowsNotReadError::RowsNotReadError() : StaleRowError(kRowsNotReadMessage) {}

const QString kRowsNamedSinceMessage = QStringLiteral(
    "پس از خواندن رديفهاي اين سطر، كارتي بر آنها افزوده شده است و حذف انجام نشد. رديفها اكنون دوباره خوانده شدند؛ پس از ديدن آنها دوباره حذف كنيد.");

RowsNamedSinceError::RowsNamedSinceError() : StaleRowError(kRowsNamedSinceMessage) {}

namespace {

QString columnList(const QStringList &columns)
{
    QStringList names;
    for (const QString &c : columns)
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

// The master's rows, as a condition on a dependent's column that names one.
QString namesMasterRows(Connection &connection, const DetailRowsHold::Source &source, const DetailRowsHold::Dependent &d)
{
    return QStringLiteral("%1 IN (SELECT %2 FROM %3%4 WHERE %5)")
        .arg(bracketedName(d.rowColumn), bracketedName(source.keyColumn), connection.databaseOfTable(source.table),
             bracketedName(source.table), heldLinkCondition(source));
}

bool sameUser(const QVariant &made, const QVariant &user)
{
    const QString a = dbvalue::toText(made).trimmed();
    return !a.isEmpty() && a == dbvalue::toText(user).trimmed();
}

// SQL Server's refusal of snapshot isolation met by the page's read, which the grid keeps as
// its error: thrown, so that the read is made again without the snapshot.
void throwSnapshotRefusal(const ListModel &grid)
{
    if (grid.lastError().contains(QLatin1String("snapshot isolation is not allowed"), Qt::CaseInsensitive))
        throw DbError(grid.lastError(), 3952);
}

}  // namespace

void DetailRowsHold::forget()
{
    m_link.reset();
    m_rows.clear();
    m_named.clear();
}

bool DetailRowsHold::isOf(const QVariant &link) const
{
    return m_link && dbvalue::sameValue(*m_link, link);
}

QList<RowValues> DetailRowsHold::readRows(Connection &connection, const Source &source, const QVariant &link) const
{
    return rowValuesOf(connection.Execute(QStringLiteral("SELECT %1 FROM %2%3 WHERE %4")
                                              .arg(columnList(source.columns), connection.databaseOfTable(source.table),
                                                   bracketedName(source.table), heldLinkCondition(source)),
                                          {link}));
}

QList<DetailRowsHold::Named> DetailRowsHold::readNamed(Connection &connection, const Source &source,
                                                       const QString &rows, const QVariant &value) const
{
    if (source.dependents.isEmpty())
        return {};
    // One statement for every dependent table, each row tagged with its table's place.
    QStringList parts;
    QVariantList params;
    for (int i = 0; i < source.dependents.size(); ++i) {
        const Dependent &d = source.dependents[i];
        const QString condition = rows.isEmpty() ? namesMasterRows(connection, source, d)
                                                 : bracketedName(d.rowColumn) + QStringLiteral(" = ?");
        parts << QStringLiteral("SELECT %1 AS HeldDependent, %2 FROM %3%4 WHERE %5")
                     .arg(QString::number(i), columnList({d.keyColumn, d.rowColumn}), connection.databaseOfTable(d.table),
                          bracketedName(d.table), condition);
        params << value;
    }
    const Recordset found = connection.Execute(parts.join(QStringLiteral(" UNION ALL ")), params);
    QList<Named> named;
    for (int r = 0; r < found.recordCount(); ++r)
        named.append(Named{dbvalue::coerce(found.rows().value(r, 0), DbType::Int32).toInt(), found.rows().value(r, 1),
                           found.rows().value(r, 2)});
    return named;
}

void DetailRowsHold::takeWithFirstPage(Connection &connection, const Source &source, const QVariant &link,
                                       ListModel &grid, const std::function<RowValues(qint64 row)> &rowRead)
{
    forget();
    const auto pageRows = [&] {
        QList<RowValues> rows;
        for (qint64 row = 0; row < grid.rowCount(); ++row)
            rows.append(rowRead(row));
        return rows;
    };
    const auto pageIsAll = [&] {
        const PagedRows *paged = grid.pagedRows();
        return !paged || paged->firstPageIsAll();
    };
    if (source.dependents.isEmpty()) {
        // Nothing names the rows: a page that is every row is the hold without more reading.
        grid.refresh();
        if (!grid.lastError().isEmpty())
            return;
        if (pageIsAll()) {
            m_link = link;
            m_rows = pageRows();
            return;
        }
    }
    QList<RowValues> rows;
    QList<Named> named;
    bool read = false;
    connection.readTogether([&](bool oneState) {
        read = false;
        if (oneState) {
            grid.refresh();
            throwSnapshotRefusal(grid);
            if (!grid.lastError().isEmpty())
                return;
            rows = pageIsAll() ? pageRows() : readRows(connection, source, link);
            named = readNamed(connection, source, {}, link);
            // The grid's count in the same read: counted after it, another program's row added
            // or removed meanwhile would show one row more or fewer than its page and the hold.
            grid.exactRowCount();
        } else {
            // Each read sees what is committed when it runs: what is held first, the page
            // after it, so that a change between them is a change since the hold.
            rows = readRows(connection, source, link);
            named = readNamed(connection, source, {}, link);
            grid.refresh();
            if (!grid.lastError().isEmpty())
                return;
        }
        read = true;
    });
    if (!read)
        return;
    m_link = link;
    m_rows = std::move(rows);
    m_named = std::move(named);
}

DetailRowsHold::Stored DetailRowsHold::readBack(Connection &connection, const Source &source, const QVariant &key) const
{
    Stored stored;
    if (!m_link)
        return stored;
    // The store's own write holds the row to its commit: a plain read sees it as it will stand.
    const QList<RowValues> rows = rowValuesOf(connection.Execute(
        QStringLiteral("SELECT %1 FROM %2%3 WHERE %4 = ? AND %5")
            .arg(columnList(source.columns), connection.databaseOfTable(source.table), bracketedName(source.table),
                 bracketedName(source.keyColumn), heldLinkCondition(source)),
        {key, *m_link}));
    if (rows.isEmpty())
        return stored;
    stored.row = rows.first();
    stored.named = readNamed(connection, source, QStringLiteral("row"), key);
    return stored;
}

void DetailRowsHold::stored(const Source &source, const QVariant &key, const Stored &row)
{
    if (!m_link)
        return;
    const auto at = std::find_if(m_rows.begin(), m_rows.end(),
                                 [&](const RowValues &r) { return dbvalue::sameValue(heldKey(r, source.keyColumn), key); });
    if (at == m_rows.end()) {
        if (row.row)
            m_rows.append(*row.row);
    } else if (row.row) {
        *at = *row.row;
    } else {
        m_rows.erase(at);
    }
    // What names the row now is what the clerk's own store left on it.
    m_named.removeIf([&](const Named &n) { return dbvalue::sameValue(n.row, key); });
    m_named.append(row.named);
}

void DetailRowsHold::check(RowStore &store, const Source &source, const QVariant &link) const
{
    // A window that could not read its rows, or read another master's, has shown none of these.
    if (!isOf(link))
        throw RowsNotReadError();
    store.holdRows(source.table, source.keyColumn, source.linkColumn, link, m_rows);
    Connection &connection = store.connection();
    for (int i = 0; i < source.dependents.size(); ++i) {
        const Dependent &d = source.dependents[i];
        QStringList columns{d.keyColumn};
        if (!d.userColumn.isEmpty())
            columns << d.userColumn;
        const Recordset found =
            connection.readForUpdate(d.table, columnList(columns), namesMasterRows(connection, source, d), {link});
        for (int r = 0; r < found.recordCount(); ++r) {
            const QVariant key = found.rows().value(r, 0);
            const bool held = std::any_of(m_named.cbegin(), m_named.cend(), [&](const Named &n) {
                return n.dependent == i && dbvalue::sameValue(n.key, key);
            });
            if (held)
                continue;
            const QVariant maker = d.userColumn.isEmpty() ? QVariant() : found.rows().value(r, 1);
            if (sameUser(maker, source.user))
                continue;
            // A row without a maker is nobody's, unless this program stored it for the user.
            if (!dbvalue::toText(maker).trimmed().isEmpty())
                throw StaleRowError();
            if (!d.madeHere || !d.madeHere(key))
                throw RowsNamedSinceError();
        }
    }
}

}  // namespace vemak::datalib
