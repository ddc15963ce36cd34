#include "platform/datalib/PagedRows.h"

#include "platform/datalib/Connection.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>

namespace vemak::datalib {

namespace {

QString bracketed(const QString &name)
{
    return u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']';
}

// A statement's text as a derived table wants it: no blanks or ';' after its end.
QString cleanQuery(QString query)
{
    query = query.trimmed();
    while (query.endsWith(u';'))
        query = query.chopped(1).trimmed();
    return query;
}

}  // namespace

PagedRows::PagedRows(Connection &connection, QString query, QVariantList params, QString orderBy)
    : PagedRows(connection, std::move(query), std::move(params), std::move(orderBy), Options())
{
}

PagedRows::PagedRows(Connection &connection, QString query, QVariantList params, QString orderBy, Options options)
    : m_connection(connection),
      m_query(cleanQuery(std::move(query))),
      m_params(std::move(params)),
      m_orderBy(orderBy.trimmed()),
      m_options(options)
{
    // Without an order the server may return the rows of two reads in different orders,
    // and pages would repeat or lose rows.
    if (m_orderBy.isEmpty())
        throw std::invalid_argument("PagedRows: an order that is unique over the rows is required");
    m_options.pageSize = std::max(1, m_options.pageSize);
    m_options.maxCachedPages = std::max(1, m_options.maxCachedPages);
}

void PagedRows::fetchFirstPage()
{
    page(0);
}

bool PagedRows::firstPageReady() const
{
    return std::any_of(m_pages.cbegin(), m_pages.cend(), [](const Page &p) { return p.number == 0; });
}

bool PagedRows::firstPageIsAll() const
{
    return firstPageReady() && m_count && *m_count <= m_options.pageSize;
}

qint64 PagedRows::knownRowCount() const
{
    return m_count ? *m_count : m_knownRows;
}

qint64 PagedRows::rowCount()
{
    if (!m_count) {
        ++m_stats.countReads;
        const QString count = !m_countQuery.isEmpty()
                                  ? m_countQuery
                                  : QStringLiteral("SELECT COUNT(*) FROM (") + m_query + QStringLiteral(") vemak_count");
        const QVariant n = m_connection.scalar(count, m_params);
        m_count = n.toLongLong();
        m_knownRows = *m_count;
    }
    return *m_count;
}

const QVector<ColumnInfo> &PagedRows::columns()
{
    if (!m_haveColumns)
        page(0);
    return m_columns;
}

int PagedRows::columnIndex(QStringView name)
{
    const QVector<ColumnInfo> &cols = columns();
    for (int c = 0; c < cols.size(); ++c)
        if (name.compare(cols[c].name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

PagedRows::Row PagedRows::row(qint64 index)
{
    if (index < 0)
        return {};
    const Page *p = page(index / m_options.pageSize);
    const qint64 at = index % m_options.pageSize;
    if (!p || at >= p->rows.size())
        return {};
    return p->rows[at];
}

QVariant PagedRows::value(qint64 index, int column)
{
    const Row r = row(index);
    return column >= 0 && column < r.size() ? r[column] : QVariant();
}

QVariant PagedRows::value(qint64 index, QStringView column)
{
    return value(index, columnIndex(column));
}

void PagedRows::forEachRow(const RowVisitor &visitor, qint64 from)
{
    from = std::max<qint64>(0, from);
    const qint64 pageSize = m_options.pageSize;
    qint64 number = from / pageSize;
    qint64 skip = from % pageSize;
    std::optional<Page> previous;
    for (;;) {
        if (m_count && number * pageSize >= *m_count)
            return;
        Page current;
        // A held page is used without changing its place in the cache: the walk should
        // not push out the pages the grid is showing.
        const auto held = std::find_if(m_pages.cbegin(), m_pages.cend(), [number](const Page &p) { return p.number == number; });
        if (held != m_pages.cend()) {
            current = *held;
        } else {
            const Page *before = previous ? &*previous : nullptr;
            if (!before) {
                const auto prior =
                    std::find_if(m_pages.cbegin(), m_pages.cend(), [number](const Page &p) { return p.number == number - 1; });
                if (prior != m_pages.cend())
                    before = &*prior;
            }
            current = readPage(number, before);
            learnFrom(current);
        }
        for (qint64 i = skip; i < current.rows.size(); ++i)
            if (!visitor(number * pageSize + i, current.rows[i]))
                return;
        if (current.rows.size() < pageSize)
            return;
        skip = 0;
        previous = std::move(current);
        ++number;
    }
}

qint64 PagedRows::find(int column, const QVariant &value, qint64 from)
{
    if (column < 0)
        return -1;
    qint64 found = -1;
    forEachRow(
        [&](qint64 index, const Row &r) {
            if (column < r.size() && sameValue(r[column], value)) {
                found = index;
                return false;
            }
            return true;
        },
        from);
    return found;
}

qint64 PagedRows::find(QStringView column, const QVariant &value, qint64 from)
{
    return find(columnIndex(column), value, from);
}

std::optional<PagedRows::Row> PagedRows::readRow(const QString &column, const QVariant &key)
{
    QVariantList params = m_params;
    params << key;
    const ResultSet rows = m_connection
                               .Execute(QStringLiteral("SELECT * FROM (") + m_query + QStringLiteral(") vemak_page WHERE ") +
                                            bracketed(column) + QStringLiteral(" = ?"),
                                        params)
                               .rows();
    if (rows.rowCount() == 0)
        return std::nullopt;
    return rows.rows.front();
}

void PagedRows::replaceRow(qint64 index, const Row &row)
{
    const qint64 pageSize = m_options.pageSize;
    for (Page &p : m_pages) {
        if (p.number == index / pageSize && index % pageSize < p.rows.size()) {
            p.rows[index % pageSize] = row;
            return;
        }
    }
}

void PagedRows::invalidate()
{
    m_pages.clear();
    m_count.reset();
    m_knownRows = 0;
}

void PagedRows::setParams(const QVariantList &params)
{
    m_params = params;
    invalidate();
}

const PagedRows::Page *PagedRows::page(qint64 number)
{
    if (number < 0)
        return nullptr;
    if (const Page *p = cached(number))
        return p;
    if (m_count && number * m_options.pageSize >= *m_count && !(number == 0 && !m_haveColumns))
        return nullptr;
    const auto prior = std::find_if(m_pages.cbegin(), m_pages.cend(), [number](const Page &p) { return p.number == number - 1; });
    Page read = readPage(number, prior != m_pages.cend() ? &*prior : nullptr);
    learnFrom(read);
    remember(std::move(read));
    return &m_pages.front();
}

PagedRows::Page PagedRows::readPage(qint64 number, const Page *previous)
{
    const qint64 pageSize = m_options.pageSize;
    Page result;
    result.number = number;
    QVariantList params = m_params;
    QString sql;
    const std::optional<KeyOrder> key = previous && previous->number == number - 1 ? keyOrder() : std::nullopt;
    const QVariant lastKey =
        key && previous->rows.size() == pageSize ? previous->rows.constLast().value(m_keyColumn) : QVariant();
    if (key && !dbvalue::isNull(lastKey)) {
        // The rows after the last key read: an index seek, whatever the page's depth.
        const QString column = bracketed(key->column);
        sql = QStringLiteral("SELECT * FROM (") + m_query + QStringLiteral(") vemak_page WHERE ") + column
              + (key->descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?")) + QStringLiteral(" ORDER BY ") + column
              + (key->descending ? QStringLiteral(" DESC") : QString())
              + QStringLiteral(" OFFSET 0 ROWS FETCH NEXT ? ROWS ONLY");
        params << lastKey << pageSize;
        ++m_stats.keysetReads;
    } else {
        sql = m_query;
        sql += QStringLiteral(" ORDER BY ") + m_orderBy + QStringLiteral(" OFFSET ? ROWS FETCH NEXT ? ROWS ONLY");
        params << number * pageSize << pageSize;
    }
    ++m_stats.pageReads;
    const Recordset rs = m_connection.Execute(sql, params);
    takeColumns(rs.rows());
    result.rows = rs.rows().rows;
    return result;
}

void PagedRows::learnFrom(const Page &page)
{
    const qint64 pageSize = m_options.pageSize;
    const qint64 end = page.number * pageSize + page.rows.size();
    if (!page.rows.isEmpty())
        m_knownRows = std::max(m_knownRows, end);
    // A short page is the last one: its end is the count, no statement needed. An empty
    // page is the end too when the page before it was seen full; otherwise it only says
    // the end lies before it.
    const bool endsHere = page.rows.isEmpty() ? page.number == 0 || m_knownRows >= page.number * pageSize
                                              : page.rows.size() < pageSize;
    if (endsHere) {
        m_count = end;
        m_knownRows = end;
    }
}

void PagedRows::remember(Page page)
{
    m_pages.prepend(std::move(page));
    while (m_pages.size() > m_options.maxCachedPages)
        m_pages.removeLast();
}

const PagedRows::Page *PagedRows::cached(qint64 number)
{
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].number == number) {
            if (i > 0)
                m_pages.move(i, 0);
            return &m_pages.front();
        }
    }
    return nullptr;
}

std::optional<PagedRows::KeyOrder> PagedRows::keyOrder()
{
    if (!m_options.keysetPaging || !m_haveColumns)
        return std::nullopt;
    if (!m_keyOrderChecked) {
        m_keyOrderChecked = true;
        // Only one bare column name, optionally bracketed and with a direction: a
        // qualified name ("aKala.KalaSN") may differ from a result column of that name.
        QStringList words = m_orderBy.split(u' ', Qt::SkipEmptyParts);
        KeyOrder order;
        if (words.size() == 2) {
            const QString dir = words[1].toUpper();
            if (dir == QLatin1String("DESC"))
                order.descending = true;
            else if (dir != QLatin1String("ASC"))
                words.clear();
            if (!words.isEmpty())
                words.removeLast();
        }
        if (words.size() == 1) {
            QString name = words[0];
            if (name.size() > 2 && name.startsWith(u'[') && name.endsWith(u']'))
                name = name.mid(1, name.size() - 2).replace(QStringLiteral("]]"), QStringLiteral("]"));
            const bool bare = !name.isEmpty()
                              && std::all_of(name.cbegin(), name.cend(), [](QChar ch) { return ch.isLetterOrNumber() || ch == u'_'; })
                              && !name.front().isDigit();
            if (bare) {
                order.column = name;
                m_keyOrderParsed = order;
            }
        }
    }
    if (!m_keyOrderParsed)
        return std::nullopt;
    if (m_keyColumn == -2) {
        // The outer query names the key by its result column, so every result column must
        // have a name of its own (SQL Server refuses a derived table otherwise).
        m_keyColumn = -1;
        QSet<QString> names;
        bool distinct = true;
        for (const ColumnInfo &c : std::as_const(m_columns)) {
            const QString lower = c.name.toLower();
            if (lower.isEmpty() || names.contains(lower))
                distinct = false;
            names.insert(lower);
        }
        if (distinct)
            for (int c = 0; c < m_columns.size(); ++c)
                if (m_columns[c].name.compare(m_keyOrderParsed->column, Qt::CaseInsensitive) == 0)
                    m_keyColumn = c;
    }
    if (m_keyColumn < 0)
        return std::nullopt;
    return m_keyOrderParsed;
}

void PagedRows::takeColumns(const ResultSet &result)
{
    if (m_haveColumns && result.columns.size() == m_columns.size()) {
        bool same = true;
        for (int c = 0; c < m_columns.size() && same; ++c)
            same = m_columns[c].name == result.columns[c].name;
        if (same)
            return;
    }
    m_columns = result.columns;
    m_haveColumns = true;
    m_keyColumn = -2;
}

bool PagedRows::sameValue(const QVariant &cell, const QVariant &wanted)
{
    const bool cellNull = dbvalue::isNull(cell);
    if (cellNull || dbvalue::isNull(wanted))
        return cellNull && dbvalue::isNull(wanted);
    // A number is found by its value ("38.1" finds 38.100); text by its exact letters,
    // so the code "012" is not found as "12".
    const DbType type = dbvalue::typeOf(cell);
    if (type != DbType::Text && type != DbType::Binary) {
        const std::optional<Decimal> a = dbvalue::toDecimal(cell);
        const std::optional<Decimal> b = dbvalue::toDecimal(wanted);
        if (a && b)
            return *a == *b;
    }
    return dbvalue::toText(cell) == dbvalue::toText(wanted);
}

}  // namespace vemak::datalib
