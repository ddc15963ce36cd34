#pragma once
// The three per-warehouse assignment screens driven as a user drives them: the base data's
// session on a copy of the demo folder, the screens registered, and the grid moves a user
// makes (a click on a cell, a cell typed into, a check box ticked).

#include "BaseDataFixture.h"

#include "basedata/Screens.h"
#include "core/ui/ScreenRegistry.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

namespace vemak::test {

class AssignmentScreenTest : public RegisteredScreenTest<basedata::registerBaseDataScreens> {
protected:
    qint64 statements() { return warehouse().statementCount(); }

    static void clickCell(datalib::FlexGrid &grid, int row, int col) { clickGridCell(grid, row, col); }
    static QList<int> shownColumns(datalib::FlexGrid &grid) { return shownGridColumns(grid); }
    // The grid row of a pair in a selector grid; -1 when it does not list it.
    static int pairRow(datalib::FlexGrid &grid, const QString &vemak, const QString &noeVemak)
    {
        const int v = grid.ColIndex(QStringLiteral("HiddenVemakSN"));
        const int n = grid.ColIndex(QStringLiteral("HiddenNoeVemakSN"));
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, v) == vemak && grid.TextMatrix(r, n) == noeVemak)
                return r;
        }
        return -1;
    }

    // --- the assignment grid
    static int column(dataview::CXDataView &dv, const QString &field)
    {
        datalib::FlexGrid &g = *dv.FlexGrid();
        for (int c = 0; c < g.Cols(); ++c) {
            if (g.ColKey(c).compare(field, Qt::CaseInsensitive) == 0)
                return c;
        }
        return -1;
    }
    static QWidget *openCell(dataview::CXDataView &dv, const QString &field)
    {
        const int col = column(dv, field);
        EXPECT_GE(col, 0) << "no grid column " << field.toStdString();
        return openEditedCell(dv, col);
    }
    // Types a text into a field's cell (a data combo chooses the entry of that text); an
    // empty text empties the cell.
    static void typeCell(dataview::CXDataView &dv, const QString &field, const QString &text)
    {
        QWidget *editor = openCell(dv, field);
        ASSERT_NE(editor, nullptr) << "the cell of " << field.toStdString() << " does not edit";
        // Key by key with the text the keyboard gives (Persian letters have no key code of their own).
        auto type = [&text](QWidget *target) {
            for (const QChar ch : text)
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        };
        if (auto *combo = qobject_cast<datalib::DataCombo *>(editor)) {
            combo->lineEdit()->selectAll();
            type(combo);
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->selectAll();
            if (text.isEmpty())
                QTest::keyClick(line, Qt::Key_Backspace);
            type(line);
        } else {
            FAIL() << "no text editor for " << field.toStdString();
        }
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        dv.FlexGrid()->commitCellEdit();
    }
    // The entries a data combo cell offers now, as their keys' texts.
    static QStringList offeredKeys(dataview::CXDataView &dv, const QString &field)
    {
        return comboKeysOf(dv.Fields()(field));
    }
    static QStringList keys(dataview::CXDataView &dv) { return rowKeys(dv); }
};

}  // namespace vemak::test
