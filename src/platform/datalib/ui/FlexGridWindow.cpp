// The window of rows the grid's model holds.
//
// A QTableView keeps a few bytes for every model row (its vertical header's sections, even
// hidden), so a grid that told the view of a million rows would grow by megabytes as soon as
// the rows are counted. The model holds kWindowRows rows at most instead, and the window
// follows the user:
//  - A grid of up to kWindowRows rows holds all of them (window first row 0): such a grid
//    works exactly as a plain model would, down to the order of its signals.
//  - A larger grid's window always holds kWindowRows rows. Rows put in or taken out above it
//    only renumber it; rows put in inside it push its last rows out, or its first ones when
//    the current row would be pushed out; rows taken out are made up from below, else from
//    above.
//  - The current row may lie outside the window when the user scrolled away from it: Row
//    keeps it and the view has no current index meanwhile. A key, setRow or setCol brings the
//    window back to it.
//  - Moving the window is a model reset: the view forgets its selection, spans and row
//    sections, which the grid then restores for the new window (the current cell selected,
//    hidden rows, heights, merges). While a cell editor is open the user's scrolling does not
//    move the window (it scrolls inside it); a move from code (setRow, setCol) commits the
//    editor through the handler and closes it, as moving the current cell from code always did.
//  - The grid's scroll bar reads value = window first row + the view's own value, with the
//    rows outside the window added to the view's range; for a grid within one window it is
//    the view's own bar, value for value.

#include "platform/datalib/ui/FlexGrid.h"

#include "platform/datalib/ui/FlexGridView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace vemak::datalib {

namespace {

// How near (in rows) the shown rows may come to an inner edge of the window before it moves
// to have them in its middle again: far more than a page, so a key or a turn of the wheel
// never meets the edge.
constexpr int kEdgeRows = FlexGrid::kWindowRows / 4;

}  // namespace

QScrollBar *FlexGrid::rowScrollBar() const
{
    return m_rowBar;
}

void FlexGrid::placeWindow(int aroundRow)
{
    const int rows = bodyRowsWithEntry();
    if (rows <= kWindowRows) {
        m_winFirst = 0;
        m_winCount = rows;
        return;
    }
    const int at = std::clamp(aroundRow - FixedRows(), 0, rows - 1);
    m_winFirst = std::clamp(at - kWindowRows / 2, 0, rows - kWindowRows);
    m_winCount = kWindowRows;
}

void FlexGrid::insertBodyRows(int first, int count, const std::function<void()> &change)
{
    const int before = bodyRowsWithEntry();
    if (before + count <= kWindowRows) {
        m_model->beginInsertRows({}, first, first + count - 1);
        change();
        m_winCount += count;
        m_model->endInsertRows();
        syncCurrent(false);
        updateRowScrollBar();
        return;
    }
    // The view's own moves of its current index are ignored: the current row is renumbered
    // here and the view's index made to agree after.
    const bool settling = std::exchange(m_settling, true);
    if (m_winFirst > 0 && first <= m_winFirst) {
        change();
        m_winFirst += count;
    } else {
        const int at = first - m_winFirst;
        const QModelIndex current = m_view->currentIndex();
        if (count > kWindowRows - at && current.isValid() && current.row() >= at) {
            // The new rows would push the current row out: the window keeps the rows from the
            // insertion point down, renumbered, and is made up around them.
            if (at > 0) {
                m_model->beginRemoveRows({}, 0, at - 1);
                change();
                m_winFirst = first + count;
                m_winCount -= at;
                m_model->endRemoveRows();
            } else {
                change();
                m_winFirst = first + count;
            }
            fillWindow();
        } else {
            const int shown = std::clamp(kWindowRows - at, 0, count);
            if (shown > 0) {
                m_model->beginInsertRows({}, at, at + shown - 1);
                change();
                m_winCount += shown;
                m_model->endInsertRows();
            } else {
                change();
            }
            if (const int excess = m_winCount - kWindowRows; excess > 0) {
                // All the new rows are in: the rows after them stay in order, so the window may
                // lose its first rows instead of its last when the current row is among these.
                const QModelIndex now = m_view->currentIndex();
                const bool fromTop = now.isValid() && now.row() >= kWindowRows;
                m_model->beginRemoveRows({}, fromTop ? 0 : kWindowRows, fromTop ? excess - 1 : m_winCount - 1);
                if (fromTop)
                    m_winFirst += excess;
                m_winCount = kWindowRows;
                m_model->endRemoveRows();
            }
        }
    }
    m_settling = settling;
    if (m_row >= FixedRows() && m_row - FixedRows() >= first)
        m_row += count;
    if (m_row < FixedRows())
        settleCurrent(m_row);
    else
        placeViewCurrent();
    updateRowScrollBar();
}

void FlexGrid::removeBodyRows(int first, int count, const std::function<void()> &change)
{
    const int before = bodyRowsWithEntry();
    const int end = first + count;
    const bool currentGone = m_row >= FixedRows() + first && m_row < FixedRows() + end;
    if (before <= kWindowRows) {
        m_model->beginRemoveRows({}, first, end - 1);
        change();
        m_winCount -= count;
        m_model->endRemoveRows();
        syncCurrent(currentGone);
        updateRowScrollBar();
        return;
    }
    const int oldRow = m_row;
    const int oldCol = m_col;
    const bool settling = std::exchange(m_settling, true);
    const int from = std::max(first, m_winFirst);
    const int to = std::min(end, m_winFirst + m_winCount);
    const int above = std::clamp(m_winFirst - first, 0, count);
    if (from < to) {
        m_model->beginRemoveRows({}, from - m_winFirst, to - m_winFirst - 1);
        change();
        m_winFirst -= above;
        m_winCount -= to - from;
        m_model->endRemoveRows();
    } else {
        change();
        m_winFirst -= above;
    }
    fillWindow();
    m_settling = settling;
    const int rows = bodyRowsWithEntry();
    if (currentGone) {
        // As the view does: the row above the removed ones, else the one that took their place.
        m_row = rows == 0 ? -1 : FixedRows() + std::min(first > 0 ? first - 1 : first, rows - 1);
    } else if (m_row >= FixedRows() + end) {
        m_row -= count;
    }
    placeViewCurrent();
    if (currentGone)
        reportMove(oldRow, oldCol, true);
    updateRowScrollBar();
}

void FlexGrid::fillWindow()
{
    // Made up to its size from the rows below it, then from those above.
    const int rows = bodyRowsWithEntry();
    if (const int below = std::min(kWindowRows - m_winCount, rows - m_winFirst - m_winCount); below > 0) {
        m_model->beginInsertRows({}, m_winCount, m_winCount + below - 1);
        m_winCount += below;
        m_model->endInsertRows();
        showEnteringRows(FixedRows() + m_winFirst + m_winCount - below, FixedRows() + m_winFirst + m_winCount - 1);
    }
    if (const int above = std::min(kWindowRows - m_winCount, m_winFirst); above > 0) {
        m_model->beginInsertRows({}, 0, above - 1);
        m_winFirst -= above;
        m_winCount += above;
        m_model->endInsertRows();
        showEnteringRows(FixedRows() + m_winFirst, FixedRows() + m_winFirst + above - 1);
    }
}

void FlexGrid::showEnteringRows(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const RowInfo *info = rowInfo(row);
        if (info && (info->hidden || info->collapsedAway || info->heightPx >= 0))
            applyRowLayout(row);
    }
}

void FlexGrid::applyWindowLayout()
{
    if (m_source) {
        for (auto it = m_overrides.cbegin(); it != m_overrides.cend(); ++it)
            applyRowLayout(FixedRows() + int(it.key()));
        if (m_hasEntryRow)
            applyRowLayout(knownRows() - 1);
        return;
    }
    const int first = FixedRows() + m_winFirst;
    showEnteringRows(first, first + m_winCount - 1);
}

void FlexGrid::placeViewCurrent()
{
    const QModelIndex wanted = inWindow(m_row) && m_col >= 0 ? modelIndex(m_row, m_col) : QModelIndex();
    if (wanted == m_view->currentIndex())
        return;
    const bool settling = std::exchange(m_settling, true);
    if (wanted.isValid())
        m_view->setCurrentIndex(wanted);
    else
        m_view->selectionModel()->clearCurrentIndex();
    m_settling = settling;
}

bool FlexGrid::moveWindow(int first, bool fromCode, int showRow)
{
    const int rows = bodyRowsWithEntry();
    first = std::clamp(first, 0, std::max(0, rows - kWindowRows));
    if (first == m_winFirst)
        return true;
    if (m_delegate->activeEditor()) {
        if (!fromCode)
            return false;
        if (!m_delegate->finishEditing())
            m_delegate->cancelEditing();
    }
    QScrollBar *bar = m_view->verticalScrollBar();
    const int top = m_winFirst + bar->value();
    const bool settling = std::exchange(m_settling, true);
    m_model->beginResetModel();
    m_winFirst = first;
    m_winCount = std::min(kWindowRows, rows - first);
    m_model->endResetModel();
    applyWindowLayout();
    placeViewCurrent();
    m_settling = settling;
    updateSpans();
    m_view->doItemsLayout();
    // The same rows stay on the screen where the new window holds them; a window moved to
    // reach a row shows that row in the middle (the view scrolls only to a cell it can show,
    // and the current column may be hidden).
    if (showRow >= 0 && inWindow(showRow))
        bar->setValue(visibleIndexOf(modelRowOf(showRow)) - bar->pageStep() / 2);
    else
        bar->setValue(top - first);
    // The view only follows a change of its bar's value; the same value may stand for other
    // rows now. At the end the last row ends at the bottom, as the view places it.
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        m_view->verticalHeader()->setOffsetToLastSection();
    else
        m_view->verticalHeader()->setOffsetToSectionPosition(bar->value());
    updateRowScrollBar();
    return true;
}

bool FlexGrid::bringIntoWindow(int row, bool fromCode)
{
    if (inWindow(row))
        return true;
    moveWindow(row - FixedRows() - kWindowRows / 2, fromCode, row);
    return inWindow(row);
}

int FlexGrid::visibleIndexOf(int modelRow) const
{
    // The view's bar counts the rows it shows.
    const QHeaderView *rows = m_view->verticalHeader();
    if (rows->hiddenSectionCount() == 0)
        return modelRow;
    int shown = 0;
    for (int r = 0; r < modelRow; ++r)
        shown += rows->isSectionHidden(r) ? 0 : 1;
    return shown;
}

bool FlexGrid::nearWindowEdge(int modelRow) const
{
    return (m_winFirst > 0 && modelRow < kEdgeRows) ||
           (m_winFirst + m_winCount < bodyRowsWithEntry() && modelRow >= m_winCount - kEdgeRows);
}

bool FlexGrid::reachRow(int row)
{
    if (row < FixedRows() || !validRow(row))
        return false;
    if (!inWindow(row) || nearWindowEdge(modelRowOf(row)))
        moveWindow(row - FixedRows() - kWindowRows / 2, false);
    return inWindow(row);
}

void FlexGrid::showCurrentRow()
{
    if (m_row < FixedRows() || !validRow(m_row) || inWindow(m_row))
        return;
    if (bringIntoWindow(m_row, false) && validCol(m_col))
        m_view->scrollTo(modelIndex(m_row, m_col));
}

int FlexGrid::shownRowFrom(int row, int step) const
{
    for (; row >= FixedRows() && row < knownRows(); row += step) {
        const RowInfo *info = rowInfo(row);
        if (!info || !(info->hidden || info->collapsedAway || info->heightPx == 0))
            return row;
    }
    return -1;
}

int FlexGrid::scrolledTop() const
{
    return m_winFirst + m_view->verticalScrollBar()->value();
}

void FlexGrid::keepTopRow(int top)
{
    if (top < 0)
        return;
    // A place outside the window (a long list read again around its current row) takes the
    // window there first.
    if (!inWindow(top + FixedRows()))
        moveWindow(top - kWindowRows / 2, true);
    QScrollBar *bar = m_view->verticalScrollBar();
    const int value = top - m_winFirst;
    if (value < 0)
        return;
    m_view->doItemsLayout();
    // A shorter list ends at its last row, as the view places it.
    bar->setValue(std::min(value, bar->maximum()));
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        m_view->verticalHeader()->setOffsetToLastSection();
    else
        m_view->verticalHeader()->setOffsetToSectionPosition(bar->value());
    updateRowScrollBar();
}

void FlexGrid::updateRowScrollBar()
{
    if (!m_rowBar)
        return;
    const QScrollBar *bar = m_view->verticalScrollBar();
    const int outside = bodyRowsWithEntry() - m_winCount;
    const QSignalBlocker block(m_rowBar);
    m_rowBar->setRange(0, bar->maximum() + std::max(0, outside));
    m_rowBar->setPageStep(bar->pageStep());
    m_rowBar->setSingleStep(bar->singleStep());
    m_rowBar->setValue(m_winFirst + bar->value());
}

void FlexGrid::rowScrollBarMoved(int value)
{
    QScrollBar *bar = m_view->verticalScrollBar();
    const int inWindowValue = value - m_winFirst;
    if (inWindowValue < 0 || inWindowValue > bar->maximum() || nearWindowEdge(inWindowValue) ||
        nearWindowEdge(inWindowValue + bar->pageStep()))
        moveWindow(value - (kWindowRows - bar->pageStep()) / 2, false);
    // Clamped to the window when it could not move (an editor is open).
    bar->setValue(value - m_winFirst);
    updateRowScrollBar();
}

void FlexGrid::viewScrolled()
{
    updateRowScrollBar();
    const QScrollBar *bar = m_view->verticalScrollBar();
    if (m_recenterPending || !(nearWindowEdge(bar->value()) || nearWindowEdge(bar->value() + bar->pageStep())))
        return;
    // Not at once: the view is in the middle of its own scrolling (a key, the wheel, scrollTo).
    // Nor while the user drags a selection: that stays inside the window.
    m_recenterPending = true;
    QTimer::singleShot(0, this, [this] {
        m_recenterPending = false;
        const QScrollBar *bar = m_view->verticalScrollBar();
        if (m_view->state() != QAbstractItemView::DragSelectingState &&
            (nearWindowEdge(bar->value()) || nearWindowEdge(bar->value() + bar->pageStep())))
            moveWindow(m_winFirst + bar->value() - (kWindowRows - bar->pageStep()) / 2, false);
    });
}

}  // namespace vemak::datalib
