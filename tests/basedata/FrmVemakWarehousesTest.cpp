// The warehouse matching screen as a user drives it: the active counterparties only, the
// product warehouses matched with the one shown, a new pair chosen by the warehouse's name,
// and the clerk who may only look.

#include "BaseData4Fixture.h"

#include "basedata/FrmVemakWarehouses.h"

using namespace vemak;
using namespace vemak::test;
using basedata::FrmVemakWarehouses;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

// Opens the warehouse matching screen through the shared fixture, and reaches its two views by
// casting the fixture's screen.
class FrmVemakWarehousesTest : public BaseData4ScreenTest {
protected:
    FrmVemakWarehouses &open() { return openScreen<FrmVemakWarehouses>("FrmVemakWarehouses"); }
    dataview::CXDataView &master() { return *static_cast<FrmVemakWarehouses *>(screen.get())->counterparties(); }
    dataview::CXDataView &pairs() { return *static_cast<FrmVemakWarehouses *>(screen.get())->matching(); }
};

TEST_F(FrmVemakWarehousesTest, ListsOnlyActiveCounterpartiesAndThePairsOfTheOneShown)
{
    FrmVemakWarehouses &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("فرم تطابق وماک عمومي و وماک محصول"));
    // In setGroupRight's bit layout, 8 is Enable alone.
    EXPECT_EQ(master().AccessRight(), 8);
    // The master's where-clause is compared as written, trailing space included.
    EXPECT_EQ(master().SQLWhere(), QStringLiteral("isprojeh = 1 "));
    // The row count must equal the IsProjeh = 1 count and be smaller than the whole table, so the
    // filter really removes rows.
    EXPECT_EQ(master().DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad WHERE IsProjeh = 1")));
    EXPECT_LT(master().DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad")));
    EXPECT_FALSE(keys(master()).contains(QStringLiteral("13.101"))) << "an inactive counterparty";

    showRow(master(), key("1.101"));
    // Showing a master row reloads the pairs view for that counterparty.
    EXPECT_EQ(pairs().DataRows(), 2) << "one counterparty, two product warehouses";
    const int name = column(pairs(), QStringLiteral("V_Warehouses_WarehouseID"));
    ASSERT_GE(name, 0);
    QStringList shown;
    // Starts past the fixed header rows, so only data rows are read.
    for (int r = pairs().FlexGrid()->FixedRows(); r < pairs().FlexGrid()->Rows(); ++r)
        shown << pairs().FlexGrid()->TextMatrix(r, name);
    EXPECT_TRUE(shown.contains(QStringLiteral("انبار محصول كارخانه"))) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("انبار محصول تهران")));
    // Counterparty 3.101 has no pairs; the next test starts from this empty state.
    showRow(master(), key("3.101"));
    EXPECT_EQ(pairs().DataRows(), 0);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(FrmVemakWarehousesTest, ANewPairIsChosenByTheWarehouseName)
{
    open();
    showRow(master(), key("3.101"));
    press(pairs(), CmdNew);
    // The warehouse is entered by its name, not its id.
    enterCell(pairs(), QStringLiteral("WarehouseID"), QStringLiteral("انبار محصول صادراتي"));
    press(pairs(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(pairs().State(), 0);
    // The saved row stores id 3 for the name typed above, so the name was resolved to its key.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aTarafesanadWarehouse WHERE TarafesanadID = 3.101 AND WarehouseID = 3")), 1);
    EXPECT_EQ(pairs().DataRows(), 1);
}

TEST_F(FrmVemakWarehousesTest, TheClerkSeesThePairsAndCannotChangeThem)
{
    loginAs(2, QString::fromUtf8(kFactory));
    open();
    showRow(master(), key("1.101"));
    EXPECT_EQ(pairs().DataRows(), 2);
    // User 2 sees the pairs but is offered none of the three changing commands.
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(pairs(), command)) << command;
}

// Closing must clear both view pointers.
TEST_F(FrmVemakWarehousesTest, ClosingReleasesBothViews)
{
    FrmVemakWarehouses &w = open();
    w.close();
    EXPECT_EQ(w.counterparties(), nullptr);
    EXPECT_EQ(w.matching(), nullptr);
}

}  // namespace
