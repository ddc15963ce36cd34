#pragma once
// The price base-data screens driven as a user drives them: the base data's session on a copy
// of the demo folder (the administrator logged in at the factory), the valuation screens
// registered, a screen opened as its menu item opens it, and the grids typed into.

#include "basedata/BaseDataFixture.h"

#include "core/ui/ScreenRegistry.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "support/gui/ScreenDriver.h"
#include "valuation/Screens.h"

#include <QLineEdit>

namespace vemak::test {

class PriceScreenTest : public BaseDataScreenTest {
protected:
    void SetUp() override
    {
        BaseDataScreenTest::SetUp();
        core::clearScreenRegistry();
        valuation::registerValuationScreens();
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
        screen.reset();
        screen.reset(openRegisteredScreen(name));
        return *static_cast<T *>(screen.get());
    }

    int count(const QString &sql, const QVariantList &params = {}) { return scalar(sql, params).toInt(); }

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
        QStringList keys;
        for (const datalib::ComboEntry &e : dv.Fields()(field).comboList())
            keys << dbvalue::toText(e.key);
        return keys;
    }
    static QStringList keys(dataview::CXDataView &dv) { return rowKeys(dv); }
    // The grid row of a key (the view's current row after showRow).
    static int gridRowOf(dataview::CXDataView &dv, const QVariant &rowKey)
    {
        showRow(dv, rowKey);
        return dv.FlexGrid()->Row();
    }

    std::unique_ptr<QWidget> screen;
};

}  // namespace vemak::test
