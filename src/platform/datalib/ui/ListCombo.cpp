#include "platform/datalib/ui/ListCombo.h"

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
        width = view->sizeHintForColumn(combo->modelColumn());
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
