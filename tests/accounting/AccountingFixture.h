#pragma once
// The accounting screens driven as the base-data screens are: the base data's session on a
// copy of the demo folder, the accounting screens registered beside them, and the grid moves
// of a user (a click on a row, a cell typed into and left).

#include "basedata/BaseData4Fixture.h"

#include "accounting/Screens.h"

#include <QListWidget>

namespace vemak::test {

class AccountingScreenTest : public BaseData4ScreenTest {
protected:
    void SetUp() override
    {
        BaseData4ScreenTest::SetUp();
        accounting::registerAccountingScreens();
    }

    // Clicks the grid row whose column `col` holds `text`, on its first shown cell.
    static void clickRowWith(datalib::FlexGrid &grid, int col, const QString &text)
    {
        const QList<int> shown = shownColumns(grid);
        ASSERT_FALSE(shown.isEmpty());
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, col) == text) {
                clickCell(grid, r, shown.first());
                return;
            }
        }
        FAIL() << "no row with " << text.toStdString();
    }
    // A cell of the row being entered or edited typed into and left.
    static void typeCell(dataview::CXDataView &dv, const QString &field, const QString &text) { enterCell(dv, field, text); }
    QString text(const QString &sql, const QVariantList &params = {}) { return dbvalue::toText(scalar(sql, params)); }
};

}  // namespace vemak::test
