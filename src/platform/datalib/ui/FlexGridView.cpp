// The table view and the editing delegate of FlexGrid.
//
// Editing with a handler: the handler decides which cells edit, makes (or lets the grid make)
// the editor, fills it and takes its value. A refused value keeps the editor open; a refused
// row change keeps the current cell. The order on a user move is always: commit the open
// editor, then ask rowLeaving, then move; so the handler has the value before it is asked to
// let the row go.

#include "platform/datalib/ui/FlexGridView.h"
#include "platform/datalib/ui/ListCombo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace vemak::datalib {

// --- the view ------------------------------------------------------------------------------------

QStyleOptionHeaderV2 FlexGridHeader::sectionOption(int logicalIndex, const QRect &rect) const
{
    QStyleOptionHeaderV2 opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = rect;
    const QVariant font = model() ? model()->headerData(logicalIndex, orientation(), Qt::FontRole) : QVariant();
    if (font.canConvert<QFont>())
        opt.fontMetrics = QFontMetrics(font.value<QFont>());
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
    QStringList lines = opt.text.split(u'\n');
    for (QString &line : lines)
        line = opt.fontMetrics.elidedText(line, Qt::ElideRight, label.width());
    opt.text = lines.join(u'\n');
    return opt;
}

QString FlexGridHeader::shownTitle(int logicalIndex) const
{
    return sectionOption(logicalIndex, QRect(0, 0, sectionSize(logicalIndex), height())).text;
}

void FlexGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    const QStyleOptionHeaderV2 opt = sectionOption(logicalIndex, rect);
    const QVariant font = model() ? model()->headerData(logicalIndex, orientation(), Qt::FontRole) : QVariant();
    if (font.canConvert<QFont>())
        painter->setFont(font.value<QFont>());
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
}

FlexGridView::FlexGridView(FlexGrid &grid) : QTableView(&grid), m_grid(grid)
{
    setHorizontalHeader(new FlexGridHeader(this));
    setCornerButtonEnabled(false);
    setTabKeyNavigation(true);
}

bool FlexGridView::mayLeaveFor(const QModelIndex &target)
{
    return !target.isValid() || mayLeaveForRow(m_grid.gridRow(target));
}

bool FlexGridView::mayLeaveForRow(int row)
{
    if (!m_grid.m_delegate->finishEditing())
        return false;
    // Compared by grid row: the current row may lie outside the window, without an index.
    return row == m_grid.Row() || m_grid.userMayLeaveRow(row);
}

QModelIndex FlexGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The rows a move reaches must be in the model: the window first goes to the current row
    // when the move would run into its inner edge.
    m_grid.reachRow(m_grid.Row());
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    if (target.isValid() && (action == MoveHome || action == MoveEnd) && (modifiers & Qt::ControlModifier)) {
        // The first or last row of the grid, which the window may not hold; the view still
        // chooses the column.
        const int row = action == MoveEnd ? m_grid.shownRowFrom(m_grid.knownRows() - 1, -1)
                                          : m_grid.shownRowFrom(m_grid.FixedRows(), 1);
        if (row >= 0 && !m_grid.inWindow(row)) {
            if (!mayLeaveForRow(row) || !m_grid.bringIntoWindow(row, false))
                return currentIndex();
            return m_grid.modelIndex(row, target.column());
        }
    }
    if (!target.isValid() || target == currentIndex())
        return target;
    return mayLeaveFor(target) ? target : currentIndex();
}

void FlexGridView::advanceAfterEnter()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int row = m_grid.gridRow(current);
    auto editableIn = [this](int row, int from) {
        for (int col = from; col < m_grid.Cols(); ++col) {
            if (!m_grid.ColHidden(col) && m_grid.cellEditable(row, col))
                return col;
        }
        return -1;
    };
    const int next = editableIn(row, current.column() + 1);
    if (next >= 0) {
        setCurrentIndex(m_grid.modelIndex(row, next));
        return;
    }
    if (!m_grid.m_handler || !m_grid.m_handler->enterPastLastColumn(row))
        return;
    const int nextRow = row + 1;
    if (nextRow >= m_grid.knownRows() || !m_grid.reachRow(nextRow))
        return;
    const int col = editableIn(nextRow, m_grid.FixedCols());
    const QModelIndex target = m_grid.modelIndex(nextRow, col >= 0 ? col : current.column());
    if (mayLeaveFor(target)) {
        setCurrentIndex(target);
        scrollTo(target);
    }
}

void FlexGridView::keyPressEvent(QKeyEvent *event)
{
    // A key acts on the current cell: when the user scrolled far from it, it comes back first.
    m_grid.showCurrentRow();
    if (state() != EditingState && m_grid.m_handler) {
        if (event->key() == Qt::Key_Escape) {
            m_grid.m_handler->escapePressed(m_grid.Row());
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            advanceAfterEnter();
            event->accept();
            return;
        }
    }
    const bool tab = (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && state() != EditingState;
    QTableView::keyPressEvent(event);
    if (tab && event->isAccepted())
        openArrivedCell();
}

void FlexGridView::openArrivedCell()
{
    // A cell reached by Tab within the grid takes what is typed or pasted at once; without an
    // open editor a paste had nowhere to go. (The focus coming into the grid opens nothing: a
    // hidden editor of a screen's own hands the focus on with the same reason as Tab.)
    const QModelIndex current = currentIndex();
    if (!current.isValid() || state() == EditingState || !(model()->flags(current) & Qt::ItemIsEditable))
        return;
    if (m_grid.m_handler && !m_grid.m_handler->opensOnTab(m_grid.gridRow(current)))
        return;
    edit(current, EditKeyPressed, nullptr);
}

void FlexGridView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    m_pressAccepted = false;
    const int row = m_grid.gridRow(target);
    if (target.isValid() && m_grid.OutlineBar() > 0 && target.column() == m_grid.OutlineCol() && m_grid.IsSubtotal(row)) {
        const int state = m_grid.IsCollapsed(row);
        m_grid.setIsCollapsed(row, state == FlexGrid::OutlineExpanded ? FlexGrid::OutlineCollapsed : FlexGrid::OutlineExpanded);
        event->accept();
        return;
    }
    if (!mayLeaveFor(target)) {
        event->accept();
        return;
    }
    m_pressAccepted = true;
    QTableView::mousePressEvent(event);
}

void FlexGridView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton) {
        if (!m_pressAccepted)
            return;
        // Dragging a selection over other rows would move the current row unasked.
        const QModelIndex target = indexAt(event->position().toPoint());
        if (m_grid.m_handler && target.isValid() && currentIndex().isValid() && target.row() != currentIndex().row())
            return;
    }
    QTableView::mouseMoveEvent(event);
}

void FlexGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressAccepted) {
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void FlexGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    m_grid.currentMoved(m_grid.gridRow(current), current.isValid() ? current.column() : -1);
}

bool FlexGridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Only a request that would open an editor asks the handler; Qt also calls edit() for
    // triggers that open nothing.
    if (index.isValid() && !indexWidget(index) && state() != EditingState && (editTriggers() & trigger) &&
        m_grid.m_handler && m_grid.handlerEditable(m_grid.gridRow(index), index.column()) &&
        (model()->flags(index) & Qt::ItemIsEditable)) {
        if (!m_grid.m_handler->beginCellEdit(m_grid.gridRow(index), index.column()))
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

void FlexGridView::updateGeometries()
{
    QTableView::updateGeometries();
    // The view sets its bar's page after its range: the grid's bar follows both.
    m_grid.updateRowScrollBar();
}

// --- the delegate --------------------------------------------------------------------------------

QWidget *FlexGridDelegate::ownEditor(QWidget *parent, int row, int col) const
{
    const FlexGrid::ColumnInfo &column = m_grid.m_columns[col];
    if (!column.combo.isEmpty()) {
        auto *combo = new ListCombo(parent);
        for (const auto &entry : column.combo)
            combo->addItem(entry.second, entry.first);
        return combo;
    }
    if (m_grid.isBoolean(col))
        return new QCheckBox(parent);
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
}

QWidget *FlexGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int row = m_grid.gridRow(index);
    const int col = index.column();
    m_viaHandler = m_grid.handlerEditable(row, col);
    QWidget *editor = m_viaHandler ? m_grid.m_handler->createCellEditor(parent, row, col) : nullptr;
    if (!editor)
        editor = ownEditor(parent, row, col);
    // Keys typed into a composite editor reach its focus proxy, not the editor itself.
    if (editor->focusProxy())
        editor->focusProxy()->installEventFilter(const_cast<FlexGridDelegate *>(this));
    m_editor = editor;
    m_editIndex = index;
    return editor;
}

void FlexGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const int row = m_grid.gridRow(index);
    const int col = index.column();
    const QString text = m_grid.TextMatrix(row, col);
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(combo->findData(text));
    else if (auto *check = qobject_cast<QCheckBox *>(editor))
        check->setChecked(FlexGrid::isTicked(text));
    if (m_viaHandler && m_grid.m_handler)
        m_grid.m_handler->setCellEditorData(editor, row, col);
}

bool FlexGridDelegate::commit(QWidget *editor)
{
    const int row = m_grid.gridRow(m_editIndex);
    const int col = m_editIndex.column();
    if (row < 0)
        return true;
    if (m_viaHandler && m_grid.m_handler)
        return m_grid.m_handler->commitCellEditor(editor, row, col);
    QString value;
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        value = edit->text();
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        value = combo->currentData().toString();
    else if (auto *check = qobject_cast<QCheckBox *>(editor))
        value = check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else
        return true;
    m_grid.setTextMatrix(row, col, value);
    return true;
}

void FlexGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const
{
    // Qt commits on its own only when the editor loses the focus to another widget; the
    // handler's answer cannot keep it open then.
    if (editor == m_editor)
        const_cast<FlexGridDelegate *>(this)->commit(editor);
}

void FlexGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_editor) {
        m_editor = nullptr;
        m_editIndex = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool FlexGridDelegate::finishEditing()
{
    QWidget *editor = m_editor;
    if (!editor)
        return true;
    if (!commit(editor))
        return false;
    m_editor = nullptr;
    Q_EMIT closeEditor(editor, NoHint);
    return true;
}

void FlexGridDelegate::cancelEditing()
{
    QWidget *editor = m_editor;
    if (!editor)
        return;
    m_editor = nullptr;
    Q_EMIT closeEditor(editor, RevertModelCache);
}

bool FlexGridDelegate::typedKey(QWidget *target, QKeyEvent *event)
{
    const QString text = event->text();
    if (m_resending || text.size() != 1 || !text.at(0).isPrint())
        return false;
    int key = text.at(0).unicode();
    const int typed = key;
    Q_EMIT m_grid.KeyPressEdit(m_grid.gridRow(m_editIndex), m_editIndex.column(), key);
    if (key == typed)
        return false;
    if (key != 0) {
        m_resending = true;
        QKeyEvent replacement(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(), QString(QChar(key)));
        QCoreApplication::sendEvent(target, &replacement);
        m_resending = false;
    }
    return true;
}

bool FlexGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (!m_editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    auto *key = static_cast<QKeyEvent *>(event);
    FlexGridView *view = m_grid.m_view;
    switch (key->key()) {
    case Qt::Key_Escape: {
        const int row = m_grid.gridRow(m_editIndex);
        cancelEditing();
        if (m_grid.m_handler)
            m_grid.m_handler->cellEditCancelled(row);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (finishEditing())
            view->advanceAfterEnter();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!finishEditing())
            return true;
        const bool back = key->key() == Qt::Key_Backtab;
        const QModelIndex target = view->moveCursor(back ? QAbstractItemView::MovePrevious : QAbstractItemView::MoveNext,
                                                    Qt::NoModifier);
        if (target.isValid()) {
            view->setCurrentIndex(target);
            view->openArrivedCell();
        }
        return true;
    }
    default:
        if (typedKey(qobject_cast<QWidget *>(object), key))
            return true;
        return QStyledItemDelegate::eventFilter(object, event);
    }
}

bool FlexGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto toggle = [&] {
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return true;
    };
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint()))
            return toggle();
        return false;
    }
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        return (key == Qt::Key_Space || key == Qt::Key_Select) && toggle();
    }
    default:
        return false;
    }
}

void FlexGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->direction != Qt::RightToLeft || option->text.isEmpty() ||
        (option->features & QStyleOptionViewItem::HasCheckIndicator))
        return;
    for (const QChar c : std::as_const(option->text)) {
        switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirR:
        case QChar::DirAL:
            return;
        default:
            break;
        }
    }
    // The place stays the one the right-to-left cell gives; only the reading turns.
    option->displayAlignment = QStyle::visualAlignment(Qt::RightToLeft, option->displayAlignment) | Qt::AlignAbsolute;
    option->direction = Qt::LeftToRight;
}

void FlexGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if ((opt.features & QStyleOptionViewItem::HasCheckIndicator) && opt.text.isEmpty() &&
        (opt.displayAlignment & Qt::AlignHCenter)) {
        // A tick alone in a centred column sits in the middle of the cell (the style puts it
        // at the leading edge whatever the alignment).
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        QStyleOptionViewItem cell = opt;
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        QStyleOptionViewItem tick = opt;
        const QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        tick.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, indicator.size(), opt.rect);
        tick.state &= ~QStyle::State_HasFocus;
        tick.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &tick, painter, widget);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
    const int row = m_grid.gridRow(index);
    if (m_grid.OutlineBar() <= 0 || index.column() != m_grid.OutlineCol() || !m_grid.IsSubtotal(row))
        return;
    // The node's box: "+" collapsed, "-" open, at the cell's leading edge.
    const int side = std::min(9, option.rect.height() - 2);
    const bool rtl = option.direction == Qt::RightToLeft;
    const int x = rtl ? option.rect.right() - side - 2 : option.rect.left() + 2;
    const QRect box(x, option.rect.center().y() - side / 2, side, side);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawRect(box);
    const QPoint c = box.center();
    painter->drawLine(c.x() - side / 2 + 2, c.y(), c.x() + side / 2 - 2, c.y());
    if (m_grid.IsCollapsed(row) != FlexGrid::OutlineExpanded)
        painter->drawLine(c.x(), c.y() - side / 2 + 2, c.x(), c.y() + side / 2 - 2);
    painter->restore();
}

}  // namespace vemak::datalib
