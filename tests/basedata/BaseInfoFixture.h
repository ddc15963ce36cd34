#pragma once
// What the tests of the base-information screen, the carriers, the company record and the
// procurement access share beyond the base-data fixture: the screens registered, a user's
// rights changed in the demo's rights tables, and the grid driven by keyboard and mouse as a
// user drives a grid edited in place.

#include "BaseDataFixture.h"

#include "basedata/Screens.h"
#include "core/ui/ScreenRegistry.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

namespace vemak::test {

class BaseInfoScreenTest : public BaseDataScreenTest {
protected:
    void SetUp() override
    {
        BaseDataScreenTest::SetUp();
        core::clearScreenRegistry();
        basedata::registerBaseDataScreens();
    }
    void TearDown() override
    {
        core::clearScreenRegistry();
        BaseDataScreenTest::TearDown();
    }

    // Gives a rights group the mask on an access item (0: no row at all) and reads the
    // session's rights again.
    void setGroupRight(const char *group, const char *accessName, int mask)
    {
        datalib::Connection &common = *core::session().gCommonConnection;
        const QVariant access = common.scalar(QStringLiteral("SELECT AccessSN FROM uAccess WHERE SystemID = 1.101 AND Name = ?"),
                                              {QString::fromLatin1(accessName)});
        ASSERT_FALSE(dbvalue::isNull(access)) << accessName;
        common.Execute(QStringLiteral("DELETE FROM uGroupAccess WHERE UserGroupID = ? AND AccessID = ?"),
                       {key(group), access});
        if (mask != 0) {
            const qint64 last = qint64(common.scalar(QStringLiteral("SELECT MAX(GroupAccessSN) FROM uGroupAccess")).toDouble());
            const QVariant rowKey = dbvalue::fromDecimal(*Decimal::parse(QString::number(last + 1) + QStringLiteral(".101")));
            common.Execute(QStringLiteral("INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                           {rowKey, key(group), access, (mask & 8) ? 1 : 0, (mask & 1) ? 1 : 0, (mask & 2) ? 1 : 0,
                            (mask & 4) ? 1 : 0});
        }
        session::frmAccess::instance().RefreshAccess();
    }

    // A click on a tab of a tab control, where a user clicks it.
    static void clickTab(QTabWidget *tabs, int index)
    {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
    }

    static bool typeInCell(datalib::FlexGrid &grid, int row, const QString &columnKey, const QString &text)
    {
        return typeInGridCell(grid, row, columnKey, text);
    }
    static QWidget *openCell(datalib::FlexGrid &grid, int row, const QString &columnKey)
    {
        return openGridCell(grid, row, columnKey);
    }
    static bool retypeCell(datalib::FlexGrid &grid, int row, const QString &columnKey, const QString &text)
    {
        return retypeGridCell(grid, row, columnKey, text);
    }
    // Ticks or unticks a check-box cell as a user does: the space bar flips its open box,
    // which is then committed. False when the cell did not open.
    static bool toggleCell(datalib::FlexGrid &grid, int row, const QString &columnKey)
    {
        QWidget *editor = openCell(grid, row, columnKey);
        if (!editor)
            return false;
        QTest::keyClick(editor, Qt::Key_Space);
        grid.commitCellEdit();
        QApplication::processEvents();
        return true;
    }
    // Key presses of any letters (Persian ones included) as a keyboard gives them.
    static void sendText(QWidget *target, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The grid row of a key (the view's current row after showRow).
    static int gridRowOf(dataview::CXDataView &dv, const QVariant &rowKey)
    {
        showRow(dv, rowKey);
        return dv.FlexGrid()->Row();
    }
    static int entryRow(dataview::CXDataView &dv) { return entryRowOf(dv); }
};

}  // namespace vemak::test
