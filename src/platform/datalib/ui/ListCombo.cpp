#include "platform/datalib/ui/ListCombo.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

namespace vemak::datalib {

namespace {

// The width the entries need: every column of a many-column list, the shown column of a
// plain one; the scroll bar where the list scrolls; the view's frame.
int contentWidth(QComboBox *combo)
{
    QAbstractItemView *view = combo->view();
    int width = 0;
    if (auto *tree = qobject_cast<QTreeView *>(view)) {
        const int columns = combo->model() ? combo->model()->columnCount() : 1;
        for (int c = 0; c < columns; ++c) {
            tree->resizeColumnToContents(c);
            width += tree->columnWidth(c);
        }
    } else {
        // The view measures only the rows it has laid out, and a menu-like list's items are
        // as wide as the rectangle they are given: each entry is measured from its text.
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        option.fontMetrics = view->fontMetrics();
        const QAbstractItemModel *model = combo->model();
        for (int row = 0; model && row < model->rowCount(combo->rootModelIndex()); ++row) {
            const QModelIndex index = model->index(row, combo->modelColumn(), combo->rootModelIndex());
            const int text = option.fontMetrics.horizontalAdvance(index.data().toString());
            option.rect = QRect(0, 0, text, option.fontMetrics.height());
            const QAbstractItemDelegate *delegate = view->itemDelegateForIndex(index);
            width = std::max({width, text, delegate ? delegate->sizeHint(option, index).width() : 0});
        }
    }
    if (combo->count() > combo->maxVisibleItems())
        width += view->verticalScrollBar()->sizeHint().width();
    return width + 2 * view->frameWidth();
}

}  // namespace

void placeComboPopup(QComboBox *combo)
{
    QWidget *popup = combo->view()->window();
    if (!popup || popup == combo->window() || !popup->isVisible())
        return;
    const QMargins margins = popup->contentsMargins();
    QRect frame = popup->geometry();
    int width = std::max(combo->width(), contentWidth(combo) + margins.left() + margins.right());
    const QScreen *screen = combo->screen();
    const QRect desk = screen ? screen->availableGeometry() : QRect();
    if (desk.isValid())
        width = std::min(width, desk.width());
    frame.setWidth(std::max(width, popup->minimumWidth()));
    const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    if (combo->isRightToLeft())
        frame.moveRight(box.right());
    else
        frame.moveLeft(box.left());
    if (desk.isValid()) {
        if (frame.right() > desk.right())
            frame.moveRight(desk.right());
        if (frame.left() < desk.left())
            frame.moveLeft(desk.left());
    }
    if (frame != popup->geometry())
        popup->setGeometry(frame);
}

void ListCombo::showPopup()
{
    QComboBox::showPopup();
    placeComboPopup(this);
}

}  // namespace vemak::datalib
