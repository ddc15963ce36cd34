#pragma once
// The accounting screens driven as a user drives them: the base data's session on a copy of
// the demo folder, the accounting screens registered, and the clicks and typing of a user.

#include "basedata/BaseDataFixture.h"

#include "accounting/Screens.h"
#include "core/ui/ScreenRegistry.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QListWidget>
#include <QTableView>

namespace vemak::test {

class AccountingScreenTest : public BaseDataScreenTest {
protected:
    void SetUp() override
    {
        BaseDataScreenTest::SetUp();
        core::clearScreenRegistry();
        accounting::registerAccountingScreens();
    }
    void TearDown() override
    {
        screen.reset();
        core::clearScreenRegistry();
        BaseDataScreenTest::TearDown();
    }

    template <class T>
    T &openScreen(const char *name)
    {
        QWidget *w = core::createScreen(QString::fromLatin1(name));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        screen.reset(w);
        core::loadScreen(w);
        w->show();
        QApplication::processEvents();
        return *static_cast<T *>(w);
    }

    int count(const QString &sql, const QVariantList &params = {}) { return scalar(sql, params).toInt(); }

    // A click on a cell of a grid, as a user makes it.
    static void clickCell(datalib::FlexGrid &grid, int row, int col)
    {
        QTableView *view = grid.tableView();
        const QModelIndex index = grid.modelIndex(row, col);
        ASSERT_TRUE(index.isValid()) << "no cell " << row << "," << col;
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QApplication::processEvents();
    }
    // The first column of a grid a user sees.
    static int firstShownColumn(datalib::FlexGrid &grid)
    {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            if (!grid.ColHidden(c))
                return c;
        }
        return -1;
    }
    // Clicks the grid row whose column `col` holds `text`.
    static void clickRowWith(datalib::FlexGrid &grid, int col, const QString &text)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, col) == text) {
                clickCell(grid, r, firstShownColumn(grid));
                return;
            }
        }
        FAIL() << "no row with " << text.toStdString();
    }
    static int column(dataview::CXDataView &dv, const QString &field)
    {
        datalib::FlexGrid &g = *dv.FlexGrid();
        for (int c = 0; c < g.Cols(); ++c) {
            if (g.ColKey(c).compare(field, Qt::CaseInsensitive) == 0)
                return c;
        }
        return -1;
    }
    // Types a text into a field's cell of the row being entered or edited and leaves the
    // cell; a data combo chooses the entry of that text.
    static void typeCell(dataview::CXDataView &dv, const QString &field, const QString &text)
    {
        const int col = column(dv, field);
        ASSERT_GE(col, 0) << "no grid column " << field.toStdString();
        QWidget *editor = openEditedCell(dv, col);
        ASSERT_NE(editor, nullptr) << "the cell of " << field.toStdString() << " does not edit";
        if (auto *combo = qobject_cast<datalib::DataCombo *>(editor))
            combo->lineEdit()->selectAll();
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        else
            FAIL() << "no text editor for " << field.toStdString();
        QTest::keyClick(editor, Qt::Key_Delete);
        typeKeys(editor, text);
        dv.FlexGrid()->commitCellEdit();
        QApplication::processEvents();
    }
    // Whether the cell of a field in the row being edited opens an editor.
    static bool cellEdits(dataview::CXDataView &dv, const QString &field)
    {
        const int col = column(dv, field);
        EXPECT_GE(col, 0) << "no grid column " << field.toStdString();
        QWidget *editor = openEditedCell(dv, col);
        if (editor)
            dv.FlexGrid()->commitCellEdit();
        return editor != nullptr;
    }
    QString text(const QString &sql, const QVariantList &params = {}) { return dbvalue::toText(scalar(sql, params)); }

    std::unique_ptr<QWidget> screen;
};

}  // namespace vemak::test
