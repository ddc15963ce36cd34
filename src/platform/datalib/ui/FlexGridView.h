#pragma once
// The pieces of FlexGrid behind its widget: the item model over the grid's cells, the table
// view that asks the edit handler before the user leaves a row, and the delegate that hands
// editors to the handler. Private to the grid.

#include "platform/datalib/ui/FlexGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyleOptionHeaderV2>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

namespace vemak::datalib {

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(FlexGrid &grid) : QAbstractTableModel(&grid), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    friend class FlexGrid;
    FlexGrid &m_grid;
};

class FlexGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit FlexGridDelegate(FlexGrid &grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    QWidget *activeEditor() const { return m_editor; }

protected:
    // A text without letters (a number, a date, "-1") reads left to right in a right-to-left
    // grid too, where it stands.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

public:
    // Commits the open editor (asking the handler) and closes it; false when the handler
    // refused the value, the editor then stays open.
    bool finishEditing();
    void cancelEditing();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    bool commit(QWidget *editor);
    QWidget *ownEditor(QWidget *parent, int row, int col) const;
    bool typedKey(QWidget *editor, QKeyEvent *event);

    FlexGrid &m_grid;
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_editIndex;
    mutable bool m_viaHandler = false;
    bool m_resending = false;
};

// The title row: a title longer than its section loses whole letters at its end, marked by
// an ellipsis, never half a letter at either side (Qt 6.4's header clips it); sizing to the
// contents still measures the whole title.
class FlexGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FlexGridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

    // The title as its section draws it now.
    QString shownTitle(int logicalIndex) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QStyleOptionHeaderV2 sectionOption(int logicalIndex, const QRect &rect) const;
};

class FlexGridView : public QTableView {
    Q_OBJECT
public:
    explicit FlexGridView(FlexGrid &grid);

    using QTableView::closeEditor;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void updateGeometries() override;

private:
    friend class FlexGrid;
    friend class FlexGridDelegate;
    // Asked before the user takes the current cell to another row.
    bool mayLeaveFor(const QModelIndex &target);
    bool mayLeaveForRow(int row);
    void advanceAfterEnter();
    // Tab reached the current cell: its editor opens where the cell edits.
    void openArrivedCell();

    FlexGrid &m_grid;
    bool m_pressAccepted = false;
};

}  // namespace vemak::datalib
