/*
 * A find dialog over a FlexGrid: the user picks one of the grid's shown, non-fixed columns and
 * types a value, and each press of the default Next button calls findNext. That search starts
 * after the current row, runs to the end, then wraps once from the first data row, and makes the
 * match the grid's current row and column. The combo box's item data holds grid column indexes, so
 * refreshColumns must run again whenever the grid's columns change.
 */
#include "platform/datalib/ui/GridFind.h"

#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vemak::datalib {

namespace {

const QString kFindTitle = QStringLiteral("جستجو");
const QString kNotFound = QStringLiteral("«%1» در ستون «%2» يافت نشد");
const QString kWrapped = QStringLiteral("به انتهاي فهرست رسيد؛ جستجو از ابتداي فهرست ادامه يافت");

// The grid's header row holds the columns' captions; a column without one is known by its key.
QString columnCaption(const FlexGrid &grid, int col)
{
    // A grid without fixed rows has no header row, so every column falls back to its key.
    const QString caption = grid.FixedRows() > 0 ? grid.TextMatrix(0, col).trimmed() : QString();
    return caption.isEmpty() ? grid.ColKey(col) : caption;
}

}  // namespace

GridFind::GridFind(FlexGrid *grid, QWidget *parent) : QDialog(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("GridFind"));
    setWindowTitle(kFindTitle);
    setLayoutDirection(Qt::RightToLeft);
    m_columns = new QComboBox(this);
    m_columns->setObjectName(QStringLiteral("cboColumn"));
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("txtValue"));
    m_next = new QPushButton(QStringLiteral("بعدي"), this);
    m_next->setObjectName(QStringLiteral("cmdNext"));
    m_next->setDefault(true);
    m_close = new QPushButton(QStringLiteral("بستن"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("ستون :"), m_columns);
    fields->addRow(QStringLiteral("مقدار :"), m_value);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_next);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(m_next, &QPushButton::clicked, this, [this] { findNext(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    refreshColumns();
}

int GridFind::chosenColumn() const
{
    // The combo index counts only listed columns; the item data gives the real grid column.
    return m_columns->currentIndex() < 0 ? -1 : m_columns->currentData().toInt();
}

void GridFind::chooseColumn(int gridColumn)
{
    const int index = m_columns->findData(gridColumn);
    if (index >= 0)
        m_columns->setCurrentIndex(index);
}

void GridFind::refreshColumns()
{
    // The key is read before clear(), because clearing resets the current index and chosenColumn
    // would then return -1.
    const QString chosenKey = m_grid && chosenColumn() >= 0 ? m_grid->ColKey(chosenColumn()) : QString();
    m_columns->clear();
    if (!m_grid)
        return;
    // Fixed and hidden columns are never listed, so list positions and grid columns can differ.
    for (int col = m_grid->FixedCols(); col < m_grid->Cols(); ++col) {
        if (!m_grid->ColHidden(col))
            m_columns->addItem(columnCaption(*m_grid, col), col);
    }
    // If the kept column is now hidden or gone, chooseColumn finds no item and leaves the list's
    // own choice.
    if (!chosenKey.isEmpty())
        chooseColumn(m_grid->ColIndex(chosenKey));
}

bool GridFind::findNext()
{
    FlexGrid *grid = m_grid;
    const int col = chosenColumn();
    const QString value = m_value->text().trimmed();
    if (!grid || col < 0 || value.isEmpty()) {
        m_value->setFocus();
        return false;
    }
    // A row being entered or edited holds the current row where it is.
    if (const DataView *view = DataView::ofGrid(grid); view && !view->engine().CanLostFocus()) {
        QApplication::beep();
        return false;
    }
    const int first = grid->FixedRows();
    // With FixedRows 1 and the current row at 5, the search starts at 6; a current row inside the
    // header starts it at the first data row.
    const int after = std::max(grid->Row() + 1, first);
    int row = grid->FindRow(value, after, col, false, false);
    bool wrapped = false;
    // When the first search already began at the first data row, it covered every row and a second
    // pass is skipped.
    if (row < 0 && after > first) {
        row = grid->FindRow(value, first, col, false, false);
        wrapped = row >= 0;
    }
    // The status is cleared on every search that did not wrap, including one that found nothing.
    m_status->setText(wrapped ? kWrapped : QString());
    if (row < 0) {
        os::messageBox(kNotFound.arg(value, columnCaption(*grid, col)),
                       os::MbInformation | os::MbRightAlign | os::MbRtlReading, kFindTitle);
        return false;
    }
    grid->setRow(row);
    grid->setCol(col);
    // True only when the grid actually took the requested row as its current one.
    return grid->Row() == row;
}

}  // namespace vemak::datalib
