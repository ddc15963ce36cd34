/*
 * Backs a read-only grid with the rows of a composed list, a plain SELECT or rows handed in.
 * setQuery, setRows or setNoQuery only record the source and drop the page reader; refresh()
 * resets the model and loadFirstPage either reads the statement whole or has a PagedRows read its
 * first page, then buildColumns maps grid columns onto result columns. For a paged list the exact
 * count comes later from a low-priority posted event handled in event() and countNow(), and
 * arrives as inserted or removed rows. A generation counter, raised by each refresh and failure,
 * makes pending count events and deferred failures stale. Server errors raised while data() reads
 * a page are turned into a queued model reset by failLater.
 */
#include "platform/datalib/ListModel.h"

#include "platform/datalib/Connection.h"

#include <QMetaObject>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace vemak::datalib {

namespace {

// The characters that can continue a T-SQL name, so that "order" inside "@order" or "x_order" is
// not taken for the keyword.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// True when `word` stands at `at` in any letter case, with no name character just before or after
// it: in "reorder by" the "order" at index 2 fails because 'e' comes before it.
bool wordAt(const QString &text, qsizetype at, QStringView word)
{
    if (at + word.size() > text.size())
        return false;
    if (QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    if (at > 0 && isWordChar(text.at(at - 1)))
        return false;
    const qsizetype end = at + word.size();
    return end >= text.size() || !isWordChar(text.at(end));
}

// Numeric database types; data() aligns these to the right.
bool isNumber(const QVariant &v)
{
    switch (dbvalue::typeOf(v)) {
    case DbType::Int16:
    case DbType::Int32:
    case DbType::Int64:
    case DbType::Decimal:
    case DbType::Double:
        return true;
    default:
        return false;
    }
}

}  // namespace

// A single left-to-right scan that skips quoted text and bracketed names and tracks the depth of
// parentheses; only an ORDER BY at depth 0 counts, and a later one replaces an earlier one.
// "SELECT a FROM t ORDER BY a" gives {"SELECT a FROM t", "a"}. For "SELECT (SELECT TOP 1 x FROM u
// ORDER BY x) FROM t" the order is empty, because its ORDER BY is inside parentheses.
std::pair<QString, QString> splitOrderBy(const QString &select)
{
    qsizetype lastOrder = -1;
    qsizetype lastOrderEnd = -1;
    int depth = 0;
    QChar closing;  // the quote or bracket being read through; null outside them
    const qsizetype n = select.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = select.at(i);
        if (!closing.isNull()) {
            if (c == closing) {
                // A doubled closing quote stands for itself.
                if (i + 1 < n && select.at(i + 1) == closing)
                    ++i;
                else
                    closing = QChar();
            }
            continue;
        }
        if (c == u'\'' || c == u'"') {
            closing = c;
        } else if (c == u'[') {
            closing = u']';
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // A stray ')' cannot push the depth below zero, so a later top-level ORDER BY is still
            // found.
            depth = std::max(0, depth - 1);
        } else if (depth == 0 && wordAt(select, i, u"order")) {
            qsizetype j = i + 5;
            while (j < n && select.at(j).isSpace())
                ++j;
            // At least one blank must separate the words, so "orderby" is not taken; "ORDER\n BY"
            // is.
            if (j > i + 5 && wordAt(select, j, u"by")) {
                lastOrder = i;
                lastOrderEnd = j + 2;
                // The loop's ++i then resumes just after "by".
                i = j + 1;
            }
        }
    }
    if (lastOrder < 0)
        return {select.trimmed(), QString()};
    return {select.left(lastOrder).trimmed(), select.mid(lastOrderEnd).trimmed()};
}

ListModel::ListModel(Connection &connection, QObject *parent) : ListModel(connection, PagedRows::Options(), parent)
{
}

ListModel::ListModel(Connection &connection, PagedRows::Options options, QObject *parent)
    : QAbstractTableModel(parent), m_connection(connection), m_options(options)
{
}

ListModel::~ListModel() = default;

// Only records the list; m_paged is dropped at the end, so the next refresh builds a page reader
// for the new statement.
void ListModel::setQuery(const ComposedQuery &query, const QString &table)
{
    m_mode = Mode::Composed;
    m_composed = query;
    m_table = table;
    m_rowTest = {};
    m_rowLimit = query.rowLimit;
    m_params = query.params;
    m_select.clear();
    m_orderBy.clear();
    if (!query.keyColumn.isEmpty()) {
        // A keyed list orders by its key last, so it can be read in pages; the order
        // goes to the page reader apart, and a row limit is kept by the model because
        // a paged statement cannot carry TOP.
        auto [body, order] = splitOrderBy(query.sql);
        if (!order.isEmpty()) {
            // With a row limit, a leading "SELECT TOP n" is cut, so "SELECT TOP 100 a FROM t" is
            // paged as "SELECT a FROM t" and cappedCount stops the count at 100.
            if (query.rowLimit >= 0) {
                static const QRegularExpression top(QStringLiteral("^\\s*SELECT\\s+TOP\\s+\\d+\\s+"),
                                                    QRegularExpression::CaseInsensitiveOption);
                body.replace(top, QStringLiteral("SELECT "));
            }
            m_select = body;
            m_orderBy = order;
        }
    }
    // A list without a key, or a keyed list whose order could not be found, is read whole as
    // written, TOP included.
    if (m_orderBy.isEmpty()) {
        m_select = query.sql;
        m_rowLimit = -1;  // the statement keeps its own TOP
    }
    m_paged.reset();
}

void ListModel::setQuery(const QString &select, const QVariantList &params, const QString &orderBy,
                         FilterRowTest rowTest)
{
    m_mode = Mode::Select;
    m_composed = ComposedQuery();
    m_table.clear();
    m_select = select;
    m_params = params;
    m_orderBy = orderBy.trimmed();
    // A row test is kept only for a SELECT read whole; a paged SELECT drops it.
    m_rowTest = m_orderBy.isEmpty() ? std::move(rowTest) : FilterRowTest();
    m_rowLimit = -1;
    m_paged.reset();
}

void ListModel::setRows(const ResultSet &rows)
{
    // setNoQuery does not touch m_given, so clearing first and then storing the rows leaves only
    // the new rows.
    setNoQuery();
    m_mode = Mode::Rows;
    m_given = rows;
}

void ListModel::setNoQuery()
{
    m_mode = Mode::None;
    m_rowTest = {};
    m_composed = ComposedQuery();
    m_table.clear();
    m_select.clear();
    m_params.clear();
    m_orderBy.clear();
    m_rowLimit = -1;
    m_paged.reset();
}

void ListModel::keepColumnsOnly(QVector<Column> columns)
{
    // clearRows also empties m_columns, so the columns are set only after it.
    clearRows();
    // No result stands behind them: nothing asked of them may read again until the next
    // refresh (which makes its page reader anew).
    for (Column &c : columns)
        c.source = -1;
    m_columns = std::move(columns);
    m_paged.reset();
}

void ListModel::clearRows()
{
    m_whole = ResultSet();
    m_columns.clear();
    m_rowCount = 0;
    m_countExact = false;
}

// With a limit of 100, 250 rows give 100; without a limit, any count past INT_MAX gives INT_MAX.
qint64 ListModel::cappedCount(qint64 n) const
{
    if (m_rowLimit >= 0)
        n = std::min<qint64>(n, m_rowLimit);
    // A grid addresses rows with int.
    return std::min<qint64>(n, std::numeric_limits<int>::max());
}

void ListModel::refresh()
{
    // Raising the generation first makes any count event or deferred failure still queued from the
    // previous read do nothing.
    ++m_generation;
    m_failing = false;
    m_lastError.clear();
    QString error;
    beginResetModel();
    // A copy taken before clearRows empties m_columns, so a failed read can put the previous
    // layout back.
    const QVector<Column> shown = m_columns;
    clearRows();
    m_refusal.clear();
    try {
        loadFirstPage();
    } catch (const DbError &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    // A failed read, or a model with nothing to read, shows no row under the previous columns; in
    // the None mode loadFirstPage has built none.
    if (!error.isEmpty() || m_mode == Mode::None)
        keepColumnsOnly(shown);
    endResetModel();
    // A refusal from the columns check is reported like a server error, but only after the reset,
    // and no count is scheduled for it.
    if (error.isEmpty())
        error = m_refusal;
    if (!error.isEmpty()) {
        m_lastError = error;
        Q_EMIT databaseError(error);
        return;
    }
    // Lists read whole are already exact; with m_countAfterPaint the owner calls countSoon()
    // itself once the grid has painted.
    if (!m_countExact && !m_countAfterPaint)
        scheduleCount();
}

void ListModel::loadFirstPage()
{
    if (m_mode == Mode::None)
        return;
    if (m_mode == Mode::Rows) {
        m_whole = m_given;
        buildColumns(m_whole.columns);
        m_rowCount = int(cappedCount(m_whole.rowCount()));
        m_countExact = true;
        return;
    }
    // Read whole: all rows arrive in one statement, so the count is exact at once and no page
    // reader is used.
    if (m_orderBy.isEmpty()) {
        m_whole = m_connection.Execute(m_select, m_params).rows();
        buildColumns(m_whole.columns);
        if (m_columnsCheck)
            m_refusal = m_columnsCheck();
        // A refusal keeps the result's columns but drops every row, and the row test is not asked.
        if (!m_refusal.isEmpty()) {
            m_whole.rows.clear();
        } else if (m_rowTest) {
            const ResultSet &whole = m_whole;
            int row = 0;
            // The test reads values by column key from the row under test: `row` is captured by
            // reference and the loop below advances it.
            const FilterRowValue value = [&whole, &row](const QString &key) {
                const int column = whole.columnIndex(key);
                // A row test given without the columns it was made over (the filter control's
                // are told before it: setColumnsCheck) would keep no row, or every row, unsaid.
                if (column < 0)
                    throw DbError(QStringLiteral("ستون يكي از شرطهاي فيلتر در اين فهرست نيست؛ «لغو فيلتر» را بزنيد."));
                return whole.rows[row].value(column);
            };
            QVector<QVector<QVariant>> kept;
            for (; row < whole.rowCount(); ++row) {
                if (m_rowTest(value))
                    kept.append(whole.rows[row]);
            }
            m_whole.rows = std::move(kept);
        }
        m_rowCount = int(cappedCount(m_whole.rowCount()));
        m_countExact = true;
        return;
    }
    // A reader made for this statement is kept across refreshes and only told to forget its pages;
    // a composed list also gives it its own count statement.
    if (!m_paged) {
        m_paged = std::make_unique<PagedRows>(m_connection, m_select, m_params, m_orderBy, m_options);
        if (m_mode == Mode::Composed)
            m_paged->setCountQuery(m_composed.countSql);
    } else {
        m_paged->invalidate();
    }
    m_paged->fetchFirstPage();
    buildColumns(m_paged->columns());
    const qint64 known = m_paged->knownRowCount();
    m_rowCount = int(cappedCount(known));
    // Reaching the limit makes the count final: with a limit of 50 and 100 rows known from the
    // first page, the count is 50 and needs no COUNT(*).
    m_countExact = m_paged->rowCountKnown() || (m_rowLimit >= 0 && known >= m_rowLimit);
}

ListModel::RowReread ListModel::rereadRow(int row)
{
    if (m_mode != Mode::Composed || m_composed.keyColumn.isEmpty() || row < 0 || row >= m_rowCount)
        return RowReread::Unchanged;
    // When several result columns have the key's name, the last one is used, because the loop does
    // not stop at the first match.
    const QVector<ColumnInfo> &result = m_paged ? m_paged->columns() : m_whole.columns;
    int keySource = -1;
    for (int i = 0; i < result.size(); ++i) {
        if (result[i].name.compare(m_composed.keyColumn, Qt::CaseInsensitive) == 0)
            keySource = i;
    }
    if (keySource < 0)
        return RowReread::Unchanged;
    const PagedRows::Row shown = m_paged ? m_paged->row(row) : m_whole.rows.value(row);
    const QVariant key = shown.value(keySource);
    std::optional<PagedRows::Row> stored;
    if (m_paged) {
        stored = m_paged->readRow(m_composed.keyColumn, key);
    } else {
        // A keyed composed list read whole has no page reader, so a one-off reader over the same
        // statement, ordered by the key, reads the row.
        PagedRows one(m_connection, m_select, m_params, m_composed.keyColumn, m_options);
        stored = one.readRow(m_composed.keyColumn, key);
    }
    if (!stored)
        return RowReread::Gone;
    // Values are compared one by one, two nulls counting as equal; rows of different length are
    // always taken as changed.
    if (stored->size() == shown.size()) {
        bool same = true;
        for (int i = 0; same && i < shown.size(); ++i)
            same = dbvalue::isNull(shown[i]) ? dbvalue::isNull(stored->at(i)) : shown[i] == stored->at(i);
        if (same)
            return RowReread::Unchanged;
    }
    if (m_paged)
        m_paged->replaceRow(row, *stored);
    else
        m_whole.rows[row] = *stored;
    // Only the reread row is signalled, across every column; the row count does not change even
    // when the row is stored differently.
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    return RowReread::Changed;
}

void ListModel::buildColumns(const QVector<ColumnInfo> &result)
{
    // Case-insensitive position of a result column by name; -1 when the result lacks it, which
    // leaves that grid column with no source.
    auto resultIndex = [&result](const QString &name) {
        for (int i = 0; i < result.size(); ++i) {
            if (result[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };
    // The first caption the list declares for the sources; an empty one only when every
    // source that is declared is declared empty; else the fallback.
    auto captionOf = [this](const QList<QPair<QString, QString>> &sources, const QString &fallback) {
        bool declaredEmpty = false;
        for (const auto &[table, column] : sources) {
            if (const std::optional<QString> c = m_connection.declaredCaption(table, column)) {
                if (!c->isEmpty())
                    return *c;
                declaredEmpty = true;
            }
        }
        return declaredEmpty ? QString() : fallback;
    };
    m_columns.clear();
    // Declared fields decide the columns, even ones the result lacks; a Text column is always
    // filled by the owner, not read from the result.
    if (m_mode == Mode::Composed && !m_composed.columns.empty()) {
        for (const ComposedColumn &c : m_composed.columns) {
            Column column;
            column.key = c.key;
            column.hidden = c.hidden;
            column.source = c.role == ComposedColumn::Role::Text ? -1 : resultIndex(c.key);
            // Without a declared caption a column shows its field's name: the key's own, a
            // look-up's or a date's field rather than the grid key made from it.
            QString name = c.key;
            // A look-up key "City_Name" over table "City" shows "Name"; a text key "Date_Text"
            // shows "Date".
            if (c.role == ComposedColumn::Role::LookupText && !c.lookupTable.isEmpty() &&
                c.key.startsWith(c.lookupTable + u'_', Qt::CaseInsensitive))
                name = c.key.mid(c.lookupTable.size() + 1);
            else if (c.role == ComposedColumn::Role::Text && c.key.endsWith(u"_Text", Qt::CaseInsensitive))
                name = c.key.chopped(5);
            column.caption = captionOf(c.captionSources, name);
            m_columns.append(column);
        }
        return;
    }
    // A table's list without fields shows the columns the caption list declares for the
    // table (its working columns stay unshown), or every column of a table it does not name.
    bool tableDeclared = false;
    // A single declared caption for any result column is enough to mark the table as declared; the
    // scan stops there.
    for (int i = 0; i < result.size() && !m_table.isEmpty() && !tableDeclared; ++i)
        tableDeclared = m_connection.declaredCaption(m_table, result[i].name).has_value();
    for (int i = 0; i < result.size(); ++i) {
        Column column;
        column.key = result[i].name;
        // The key follows the key option of the view instead (DataViewEngine::columnHidden).
        const bool key = column.key.compare(m_composed.keyColumn, Qt::CaseInsensitive) == 0;
        // The key column stays visible here even when its table declares no caption for it.
        column.hidden = isHiddenName(column.key) ||
                        (tableDeclared && !key && !m_connection.declaredCaption(m_table, column.key).has_value());
        column.source = i;
        column.caption = captionOf({{m_table, column.key}}, column.key);
        m_columns.append(column);
    }
}

namespace {
// Posted below the priority of a widget's repaint, so a grid shows its first page before
// the count (which reads the whole list) holds the event loop.
const QEvent::Type kCountEvent = QEvent::Type(QEvent::registerEventType());
constexpr int kCountPriority = Qt::LowEventPriority - 1;
}  // namespace

void ListModel::scheduleCount()
{
    // Qt takes ownership of the posted event; recording the generation lets event() ignore it
    // after a later refresh or failure.
    QCoreApplication::postEvent(this, new QEvent(kCountEvent), kCountPriority);
    m_countGeneration = m_generation;
}

void ListModel::countSoon()
{
    // Lets the owner start the deferred count once its grid has painted; an exact count or an
    // empty model needs none.
    if (!m_countExact && m_mode != Mode::None)
        scheduleCount();
}

bool ListModel::event(QEvent *event)
{
    if (event->type() == kCountEvent) {
        // A stale count event is still consumed, so it never reaches the base class.
        if (m_countGeneration == m_generation)
            countNow();
        return true;
    }
    return QAbstractTableModel::event(event);
}

void ListModel::countNow()
{
    // Only a paged list counts here; a list read whole is exact already, and a failure in progress
    // is left to run its reset first.
    if (m_countExact || !m_paged || m_failing)
        return;
    qint64 exact = 0;
    try {
        // The reader may run the full COUNT(*) now, which is the slow step that the low-priority
        // event delays until after painting.
        exact = cappedCount(m_paged->rowCount());
    } catch (const DbError &e) {
        fail(e.message());
        return;
    }
    m_countExact = true;
    const int n = int(exact);
    // The count is applied as rows added or removed at the end rather than as a reset, so the grid
    // keeps its position and selection.
    if (n > m_rowCount) {
        beginInsertRows(QModelIndex(), m_rowCount, n - 1);
        m_rowCount = n;
        endInsertRows();
    } else if (n < m_rowCount) {
        beginRemoveRows(QModelIndex(), n, m_rowCount - 1);
        m_rowCount = n;
        endRemoveRows();
    }
}

// Used by whole-grid work, which cannot wait for the posted event; on a failing or unpaged list it
// returns the rows known so far.
qint64 ListModel::exactRowCount()
{
    countNow();
    return m_rowCount;
}

void ListModel::fail(const QString &message)
{
    // Raising the generation drops a count still pending; m_failing is cleared after the reset, so
    // the empty model can be read again.
    ++m_generation;
    beginResetModel();
    keepColumnsOnly(m_columns);
    endResetModel();
    m_failing = false;
    m_lastError = message;
    Q_EMIT databaseError(message);
}

// const because it is reached from rawValue(), under data(). m_failing stops further page reads
// and extra posts until the queued reset runs. A refresh in between raises the generation, so the
// queued call then does nothing.
void ListModel::failLater(const QString &message) const
{
    if (m_failing)
        return;
    m_failing = true;
    auto *self = const_cast<ListModel *>(this);
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        self,
        [self, generation, message] {
            if (generation == self->m_generation)
                self->fail(message);
        },
        Qt::QueuedConnection);
}

int ListModel::columnIndex(const QString &key) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ListModel::columnKey(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].key : QString();
}

DbType ListModel::columnType(int column) const
{
    if (column < 0 || column >= m_columns.size() || m_columns[column].source < 0)
        return DbType::Null;
    const int source = m_columns[column].source;
    // The type comes from the page reader's columns when there is one, else from the rows read
    // whole; a source past their end gives Null.
    const QVector<ColumnInfo> &result = m_paged ? m_paged->columns() : m_whole.columns;
    return source < result.size() ? result[source].type : DbType::Null;
}

bool ListModel::isColumnHidden(int column) const
{
    return column >= 0 && column < m_columns.size() && m_columns[column].hidden;
}

QVariant ListModel::rawValue(int row, int column) const
{
    // While a failure is pending, every cell reads as empty, so the view issues no more server
    // reads before the reset.
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columns.size() || m_failing)
        return {};
    const int source = m_columns[column].source;
    if (source < 0)
        return {};
    // Rows read whole are already in memory; a paged value may make the reader fetch the page that
    // holds it.
    if (!m_paged)
        return row < m_whole.rowCount() ? m_whole.rows[row].value(source) : QVariant();
    try {
        return m_paged->value(row, source);
    } catch (const DbError &e) {
        failLater(e.message());
    } catch (const std::exception &e) {
        failLater(QString::fromUtf8(e.what()));
    }
    return {};
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = rawValue(index.row(), index.column());
        // A database null shows as an empty cell, not as the text toText would give it.
        return dbvalue::isNull(v) ? QVariant() : QVariant(dbvalue::toText(v));
    }
    case Qt::EditRole:
    case RawValueRole:
        return rawValue(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const QVariant v = rawValue(index.row(), index.column());
        // The alignment follows each value's own type, so a null in a numeric column gets no
        // alignment.
        if (isNumber(v))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Column &c = m_columns[section];
    switch (role) {
    case Qt::DisplayRole:
        return c.caption;
    case ColumnKeyRole:
        return c.key;
    case HiddenRole:
        return c.hidden;
    default:
        return {};
    }
}

bool ListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // The caption lasts until a refresh rebuilds the columns; a refresh that fails puts the
    // previous columns, with this caption, back.
    m_columns[section].caption = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells can be selected but never edited, since no editable flag is given.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace vemak::datalib
