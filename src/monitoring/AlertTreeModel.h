#pragma once
// The alerts tree over the rows of one refresh: one visible column (DisplayName), the other
// five values of each row kept on its node. The top-level rows (Fk empty) are nodes at once;
// a node's lower rows (Fk = its Pk) are taken from the same rows, with no call to the server,
// the first time the view expands it or the window asks (a click), and never again until the
// rows are replaced. A node with a count above 0 offers an expander before its rows are
// taken; a blank or non-numeric count is 0.

#include "platform/base/ResultSet.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <vector>

namespace vemak::monitoring {

class AlertTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { DisplayName, Pk, Fk, FormName, cCount, PkTable, ColumnCount };
    // The text of column c of a node: data(index, ValueRole + c).
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit AlertTreeModel(QObject *parent = nullptr);

    // Replaces the rows (those of the procedure, columns by name) and the whole tree.
    void setRows(const ResultSet &rows);
    // Takes the node's lower rows when it has a count and has not taken them; true when it
    // took them now.
    bool loadChildren(const QModelIndex &node);
    bool childrenLoaded(const QModelIndex &node) const;
    // How many times lower rows were taken since the model was made.
    int loads() const { return m_loads; }
    QString value(const QModelIndex &node, Column column) const;
    int count(const QModelIndex &node) const;

    // The pictures of a top-level node with alerts, a lower one, and a leaf that opens a screen.
    void setPictures(const QIcon &body, const QIcon &alerts, const QIcon &erja);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Node {
        QString values[ColumnCount];
        int count = 0;
        int parent = -1;    // node number; -1 top level
        int position = 0;   // among its parent's children
        bool loaded = false;
        std::vector<int> children;
    };
    int nodeOf(const QModelIndex &index) const { return index.isValid() ? int(index.internalId()) : -1; }
    const std::vector<int> &childrenOf(int node) const { return node < 0 ? m_top : m_nodes[size_t(node)].children; }
    int addNode(const QVector<QVariant> &row, int parent);

    ResultSet m_rows;
    int m_columns[ColumnCount] = {};
    std::vector<Node> m_nodes;
    std::vector<int> m_top;
    int m_loads = 0;
    QIcon m_body, m_alerts, m_erja;
};

}  // namespace vemak::monitoring
