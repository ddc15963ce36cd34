/*
 * Implements a lazily filled tree over one result set. Every node lives in the flat m_nodes vector
 * and is identified in model indexes by its number there, the internal id; m_top and each node's
 * children hold those numbers in row order. setRows resets the model and makes only the top-level
 * nodes. Later, the view's canFetchMore/fetchMore or a direct loadChildren scans the same stored
 * rows for a node's children and appends them. Nodes are only ever appended, so numbers held in
 * indexes stay valid until the next setRows.
 */
#include "monitoring/AlertTreeModel.h"

#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"

#include <QColor>
#include <QFont>
#include <QSize>

#include <algorithm>

namespace vemak::monitoring {

namespace {

// Column names looked up in the result set, in the order of the Column enum: entry c fills
// values[c], so the two must stay aligned.
const char *const kAlertColumns[] = {"DisplayName", "Pk", "Fk", "FormName", "cCount", "PkTable"};
// 350 twips at 15 to a pixel.
constexpr int kAlertRowHeight = 23;

// Reads trimmed text as a decimal; text that does not parse gives no value, which counts treat as
// 0 and keys as no match.
std::optional<Decimal> alertNumber(const QString &text)
{
    return Decimal::parse(text.trimmed());
}

}  // namespace

AlertTreeModel::AlertTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

void AlertTreeModel::setPictures(const QIcon &body, const QIcon &alerts, const QIcon &erja)
{
    m_body = body;
    m_alerts = alerts;
    m_erja = erja;
}

// Appends a node holding the row's six texts (empty where a column is absent) and links it under
// parent, or at the top for -1. Count examples: 3.7 gives 3, -2 or abc gives 0, and anything above
// 2^30 stays at 1073741824. position is read before the push, so it equals the new node's row.
int AlertTreeModel::addNode(const QVector<QVariant> &row, int parent)
{
    Node n;
    for (int c = 0; c < ColumnCount; ++c)
        n.values[c] = m_columns[c] < 0 ? QString() : dbvalue::toText(row.value(m_columns[c]));
    const std::optional<Decimal> count = alertNumber(n.values[cCount]);
    n.count = count && *count > Decimal() ? int(std::min<qint64>(count->truncated(), 1 << 30)) : 0;
    n.parent = parent;
    n.position = int(childrenOf(parent).size());
    m_nodes.push_back(std::move(n));
    const int id = int(m_nodes.size()) - 1;
    (parent < 0 ? m_top : m_nodes[size_t(parent)].children).push_back(id);
    return id;
}

void AlertTreeModel::setRows(const ResultSet &rows)
{
    beginResetModel();
    m_rows = rows;
    for (int c = 0; c < ColumnCount; ++c)
        m_columns[c] = m_rows.columnIndex(QString::fromLatin1(kAlertColumns[c]));
    m_nodes.clear();
    m_top.clear();
    for (const QVector<QVariant> &row : m_rows.rows)
        if (m_columns[Fk] < 0 || dbvalue::isNull(row.value(m_columns[Fk])) || dbvalue::toText(row.value(m_columns[Fk])).trimmed().isEmpty())
            addNode(row, -1);
    endResetModel();
}

bool AlertTreeModel::childrenLoaded(const QModelIndex &node) const
{
    const int n = nodeOf(node);
    return n >= 0 && m_nodes[size_t(n)].loaded;
}

bool AlertTreeModel::loadChildren(const QModelIndex &node)
{
    const int n = nodeOf(node);
    if (n < 0 || m_nodes[size_t(n)].loaded || m_nodes[size_t(n)].count == 0)
        return false;
    // loaded is set before the scan, so a node whose count promised rows but matched none is not
    // scanned again. The call still returns true.
    m_nodes[size_t(n)].loaded = true;
    ++m_loads;
    const std::optional<Decimal> pk = alertNumber(m_nodes[size_t(n)].values[Pk]);
    std::vector<const QVector<QVariant> *> lower;
    if (pk && m_columns[Fk] >= 0) {
        for (const QVector<QVariant> &row : m_rows.rows) {
            const std::optional<Decimal> fk = alertNumber(dbvalue::toText(row.value(m_columns[Fk])));
            // Keys are compared as decimals, so an Fk of 5.0 matches a Pk of 5; rows whose Fk does
            // not parse are skipped.
            if (fk && *fk == *pk)
                lower.push_back(&row);
        }
    }
    if (lower.empty())
        return true;
    // The node had no children before loading, so the new ones take rows 0 to n-1.
    beginInsertRows(node, 0, int(lower.size()) - 1);
    for (const QVector<QVariant> *row : lower)
        addNode(*row, n);
    endInsertRows();
    return true;
}

QString AlertTreeModel::value(const QModelIndex &node, Column column) const
{
    const int n = nodeOf(node);
    return n < 0 ? QString() : m_nodes[size_t(n)].values[column];
}

int AlertTreeModel::count(const QModelIndex &node) const
{
    const int n = nodeOf(node);
    return n < 0 ? 0 : m_nodes[size_t(n)].count;
}

QModelIndex AlertTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const std::vector<int> &children = childrenOf(nodeOf(parent));
    if (size_t(row) >= children.size())
        return {};
    return createIndex(row, 0, quintptr(children[size_t(row)]));
}

QModelIndex AlertTreeModel::parent(const QModelIndex &child) const
{
    const int n = nodeOf(child);
    if (n < 0)
        return {};
    const int p = m_nodes[size_t(n)].parent;
    if (p < 0)
        return {};
    // The parent's own row is the position stored when it was added.
    return createIndex(m_nodes[size_t(p)].position, 0, quintptr(p));
}

int AlertTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(childrenOf(nodeOf(parent)).size());
}

int AlertTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool AlertTreeModel::hasChildren(const QModelIndex &parent) const
{
    const int n = nodeOf(parent);
    if (n < 0)
        return !parent.isValid() && !m_top.empty();
    if (parent.column() != 0)
        return false;
    const Node &node = m_nodes[size_t(n)];
    // Before loading, the count alone offers the expander; afterwards only real children do, so it
    // disappears if none matched.
    return node.loaded ? !node.children.empty() : node.count > 0;
}

bool AlertTreeModel::canFetchMore(const QModelIndex &parent) const
{
    const int n = nodeOf(parent);
    return n >= 0 && parent.column() == 0 && !m_nodes[size_t(n)].loaded && m_nodes[size_t(n)].count > 0;
}

void AlertTreeModel::fetchMore(const QModelIndex &parent)
{
    loadChildren(parent);
}

QVariant AlertTreeModel::data(const QModelIndex &index, int role) const
{
    const int n = nodeOf(index);
    if (n < 0 || index.column() != 0)
        return {};
    const Node &node = m_nodes[size_t(n)];
    switch (role) {
    case Qt::DisplayRole:
        return node.values[DisplayName];
    case Qt::ForegroundRole:
        return node.count > 0 ? QVariant(QColor(255, 0, 0)) : QVariant();
    case Qt::DecorationRole:
        // Top-level nodes with alerts get the body picture and lower ones the alerts picture; a
        // lower node without alerts but with a FormName gets the erja picture.
        if (node.count > 0)
            return node.parent < 0 ? m_body : m_alerts;
        if (node.parent >= 0 && !node.values[FormName].trimmed().isEmpty())
            return m_erja;
        return {};
    case Qt::FontRole: {
        QFont f(core::uiFontFamily(QStringLiteral("Zar")), 9);
        f.setBold(true);
        return f;
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::SizeHintRole:
        return QSize(-1, kAlertRowHeight);
    default:
        // Roles ValueRole to ValueRole + 5 return the stored texts of the six columns.
        if (role >= ValueRole && role < ValueRole + ColumnCount)
            return node.values[role - ValueRole];
        return {};
    }
}

Qt::ItemFlags AlertTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Items that cannot expand are flagged so the view stops asking for their children.
    if (!hasChildren(index))
        f |= Qt::ItemNeverHasChildren;
    return f;
}

}  // namespace vemak::monitoring
