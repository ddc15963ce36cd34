#pragma once
// Driving a screen's data view as a user does: typing text key by key (Persian letters have
// no key code of their own), finding the row of a key, opening the cell of the row being
// entered or edited. Shared by the screens' test fixtures.

#include "dataview/CXDataView.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace vemak::test {

// Types each character of `text` into `widget` as the keyboard gives it.
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QApplication::processEvents();
}

// Chooses a data combo's entry as a user does: empties the box, then types the entry's text.
inline void chooseByTyping(datalib::DataCombo *combo, const QString &text)
{
    combo->setFocus();
    QApplication::processEvents();
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo, Qt::Key_Delete);
    typeKeys(combo, text);
    QApplication::processEvents();
}

// The view's column of its stored key; -1 when it shows none.
inline int keyColumnOf(dataview::CXDataView &dv)
{
    datalib::DataViewEngine &e = dv.DataView().engine();
    for (int c = 0; c < e.columnCount(); ++c) {
        if (e.columnKey(c).compare(e.storedKeyColumn(), Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

// The keys of the rows a view shows, as text, in grid order.
inline QStringList rowKeys(dataview::CXDataView &dv)
{
    datalib::DataViewEngine &e = dv.DataView().engine();
    const int keyColumn = keyColumnOf(dv);
    QStringList list;
    for (qint64 r = 0; r < e.DataRows(); ++r)
        list << dbvalue::toText(e.cellValue(r, keyColumn));
    return list;
}

// A double click on a grid row (grid row 1 is the first data row below a title row) on its
// first shown column, clicked first as a user's first click makes it the current row; row 0
// is the title's middle.
inline void doubleClickGridRow(datalib::FlexGrid &grid, int gridRow)
{
    QTableView *view = grid.tableView();
    if (gridRow == 0) {
        QHeaderView *header = view->horizontalHeader();
        const int col = header->logicalIndexAt(header->width() / 2);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                           QPoint(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2));
        return;
    }
    int col = grid.FixedCols();
    while (col < grid.Cols() && grid.ColHidden(col))
        ++col;
    const QPoint at = view->visualRect(grid.modelIndex(gridRow, col)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// Moves the view to the row of a key (a click on its grid row).
inline void showRowOf(dataview::CXDataView &dv, const QVariant &rowKey)
{
    datalib::DataViewEngine &e = dv.DataView().engine();
    const int keyColumn = keyColumnOf(dv);
    ASSERT_GE(keyColumn, 0);
    const qint64 rows = e.DataRows();
    for (qint64 r = 0; r < rows; ++r) {
        const QVariant k = e.cellValue(r, keyColumn);
        if (datalib::DataCombo::keysEqual(k, rowKey) || dbvalue::toText(k) == dbvalue::toText(rowKey)) {
            ASSERT_TRUE(e.moveTo(r));
            QApplication::processEvents();
            return;
        }
    }
    FAIL() << "no row with key " << dbvalue::toText(rowKey).toStdString();
}

// The grid row of the row being entered or edited (or the current row).
inline int editedGridRow(dataview::CXDataView &dv)
{
    datalib::DataViewEngine &e = dv.DataView().engine();
    const qint64 row = e.editState() == 1 ? e.newRowIndex() : e.currentRow();
    return int(row) + dv.FlexGrid()->FixedRows();
}

// Opens the editor of a grid column's cell in the edited row with F2, as a user does; the
// editor, or nullptr when the cell does not edit.
inline QWidget *openEditedCell(dataview::CXDataView &dv, int gridColumn)
{
    datalib::FlexGrid &g = *dv.FlexGrid();
    g.setRow(editedGridRow(dv));
    g.setCol(gridColumn);
    g.tableView()->setFocus();
    QTest::keyClick(g.tableView(), Qt::Key_F2);
    QApplication::processEvents();
    return g.cellEditor();
}

// Types into a cell of a grid edited in place as a user does: the first key opens the cell
// (and starts Edit, or New on the entry row), the rest go into its editor, which is then
// committed. False when the cell did not open.
inline bool typeInGridCell(datalib::FlexGrid &grid, int row, const QString &columnKey, const QString &text)
{
    const int col = grid.ColIndex(columnKey);
    EXPECT_GE(col, 0) << columnKey.toStdString();
    grid.setRow(row);
    grid.setCol(col);
    grid.tableView()->setFocus();
    typeKeys(grid.tableView(), text.left(1));
    QWidget *editor = grid.cellEditor();
    if (!editor)
        return false;
    typeKeys(editor, text.mid(1));
    grid.commitCellEdit();
    QApplication::processEvents();
    return true;
}

// Opens a cell's editor with F2, as a user does; nullptr when the cell does not open.
inline QWidget *openGridCell(datalib::FlexGrid &grid, int row, const QString &columnKey)
{
    const int col = grid.ColIndex(columnKey);
    EXPECT_GE(col, 0) << columnKey.toStdString();
    grid.setRow(row);
    grid.setCol(col);
    grid.tableView()->setFocus();
    QTest::keyClick(grid.tableView(), Qt::Key_F2);
    return grid.cellEditor();
}

// Empties an open-able cell first (select all, delete), then types.
inline bool retypeGridCell(datalib::FlexGrid &grid, int row, const QString &columnKey, const QString &text)
{
    QWidget *editor = openGridCell(grid, row, columnKey);
    if (!editor)
        return false;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    typeKeys(editor, text);
    grid.commitCellEdit();
    QApplication::processEvents();
    return true;
}

// The empty last row of a grid edited in place, where typing starts a new row.
inline int entryRowOf(dataview::CXDataView &dv)
{
    return dv.FlexGrid()->Rows() - 1;
}

// The keys of the entries a combo field offers now, as their texts.
inline QStringList comboKeysOf(const datalib::DvField &field)
{
    QStringList keys;
    for (const datalib::ComboEntry &e : field.comboList())
        keys << dbvalue::toText(e.key);
    return keys;
}

// A click on a cell of a grid, as a user makes it.
inline void clickGridCell(datalib::FlexGrid &grid, int row, int col)
{
    QTableView *view = grid.tableView();
    const QModelIndex index = grid.modelIndex(row, col);
    ASSERT_TRUE(index.isValid()) << "no cell " << row << "," << col;
    view->scrollTo(index);
    // A hidden column has no place to click: the click would land elsewhere.
    ASSERT_FALSE(view->visualRect(index).isEmpty()) << "cell " << row << "," << col << " is not shown";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QApplication::processEvents();
}

// The columns of a grid the user sees, after the fixed ones, in order.
inline QList<int> shownGridColumns(datalib::FlexGrid &grid)
{
    QList<int> cols;
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        if (!grid.ColHidden(c))
            cols << c;
    }
    return cols;
}

// The order in which views end, as their grids let go of their rows: each named view is
// noted the first time its grid's rows are reset after this is made.
class ViewEndOrder {
public:
    ViewEndOrder(QObject &context, std::initializer_list<std::pair<dataview::CXDataView *, QString>> views)
    {
        for (const auto &[view, name] : views) {
            QObject::connect(view->FlexGrid()->gridModel(), &QAbstractItemModel::modelReset, &context,
                             [this, name = name] {
                                 if (!m_ended.contains(name))
                                     m_ended << name;
                             });
        }
    }
    const QStringList &ended() const { return m_ended; }

private:
    QStringList m_ended;
};

}  // namespace vemak::test
