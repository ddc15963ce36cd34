#pragma once
// The price base-data screens driven as a user drives them: the base data's session on a copy
// of the demo folder (the administrator logged in at the factory), the valuation screens
// registered, a screen opened as its menu item opens it, and the grids typed into.

#include "basedata/BaseDataFixture.h"

#include "platform/datalib/ui/FlexGrid.h"
#include "valuation/Screens.h"

#include <QLineEdit>

namespace vemak::test {

class PriceScreenTest : public RegisteredScreenTest<valuation::registerValuationScreens> {
protected:
    // Whether a field's cell of the row being entered or edited opens for typing.
    static bool typeable(dataview::CXDataView &dv, const QString &field)
    {
        datalib::FlexGrid &g = *dv.FlexGrid();
        QWidget *editor = openGridCell(g, editedGridRow(dv), field);
        const bool open = editor != nullptr;
        if (open)
            g.commitCellEdit();
        QApplication::processEvents();
        return open;
    }
    // The entries a combo field offers now, as their keys' texts.
    static QStringList offeredKeys(dataview::CXDataView &dv, const QString &field)
    {
        return comboKeysOf(dv.Fields()(field));
    }
    static QStringList keys(dataview::CXDataView &dv) { return rowKeys(dv); }
    // The grid row of a key (the view's current row after showRow).
    static int gridRowOf(dataview::CXDataView &dv, const QVariant &rowKey)
    {
        showRow(dv, rowKey);
        return dv.FlexGrid()->Row();
    }
};

}  // namespace vemak::test
