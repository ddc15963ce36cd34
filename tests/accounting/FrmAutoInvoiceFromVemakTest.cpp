// The automatic-invoice settings as a user drives them: only active warehouses with a site
// are listed, read-only; a new setting starts switched on under the warehouse shown; a user
// with view rights on "aAutoInvoiceFromVemak" changes nothing.

#include "AccountingFixture.h"

#include "accounting/FrmAutoInvoiceFromVemak.h"

using namespace vemak;
using namespace vemak::test;
using accounting::FrmAutoInvoiceFromVemak;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

// Each test calls open() first: w() casts the fixture's current screen to this form, so it is only
// valid once open() has put one there.
class FrmAutoInvoiceFromVemakTest : public AccountingScreenTest {
protected:
    FrmAutoInvoiceFromVemak &open() { return openScreen<FrmAutoInvoiceFromVemak>("FrmAutoInvoiceFromVemak"); }
    FrmAutoInvoiceFromVemak &w() { return *static_cast<FrmAutoInvoiceFromVemak *>(screen.get()); }
    // The warehouse list declares no fields: its rows are read by the key column's title.
    QStringList listedWarehouses()
    {
        // Data rows start at FixedRows(); the key column is looked up by its title on each row.
        datalib::FlexGrid &g = *w().warehouses()->FlexGrid();
        QStringList keys;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            keys << g.TextMatrix(r, g.ColIndex(QStringLiteral("VemakSN")));
        return keys;
    }
    void showWarehouse(const char *vemakSN)
    {
        datalib::FlexGrid &g = *w().warehouses()->FlexGrid();
        // clickRowWith fails the test when no row holds this key, so a missing warehouse shows up
        // as a failure here.
        clickRowWith(g, g.ColIndex(QStringLiteral("VemakSN")), QString::fromLatin1(vemakSN));
    }
};

TEST_F(FrmAutoInvoiceFromVemakTest, OnlyActiveWarehousesWithASiteAreListed)
{
    // Of the three warehouses added here, only this one is active with a nonzero Identifier; the
    // next is inactive and the third has Identifier 0, so only 900.101 is expected among the
    // listed keys.
    warehouse().Execute(QStringLiteral(
        "INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) VALUES (900.101, 12, N'وماک تازه', 0.101, 1)"));
    warehouse().Execute(QStringLiteral(
        "INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) VALUES (901.101, 13, N'وماک بسته', 0.101, 0)"));
    warehouse().Execute(QStringLiteral(
        "INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) VALUES (902.101, 14, N'وماک بي محل', 0, 1)"));
    open();
    EXPECT_EQ(w().windowTitle(), QString());
    const QStringList listed = listedWarehouses();
    // With code 12, 900.101 is expected between 1.101 and 5.101, as the failure message says the
    // list is ordered by code.
    EXPECT_EQ(listed, (QStringList{u"1.101"_qs, u"900.101"_qs, u"5.101"_qs, u"1.102"_qs})) << "by code, nothing else";
    // Right 8 goes with no New button, so the list is read-only; the administrators' settings list
    // below has 15.
    EXPECT_EQ(w().warehouses()->AccessRight(), 8);
    EXPECT_EQ(w().warehouses()->DataView().commandButton(CmdNew), nullptr);
}

TEST_F(FrmAutoInvoiceFromVemakTest, ANewSettingStartsSwitchedOnUnderTheWarehouseShown)
{
    open();
    // Warehouse 5.101 already holds one setting, 3.101, which the next check relies on.
    showWarehouse("5.101");
    dataview::CXDataView &settings = *w().settings();
    EXPECT_EQ(rowKeys(settings), QStringList{u"3.101"_qs});
    press(settings, CmdNew);
    // The new row's enabled value is 1 before any cell is typed.
    EXPECT_EQ(settings.Fields()(QStringLiteral("enabled")).Value().toInt(), 1);
    // The cells take the description text looked up from each table, while the stored row below
    // holds the matching keys.
    typeCell(settings, QStringLiteral("noevemakid"), text(QStringLiteral("SELECT Dsc FROM aNoeVemak WHERE NoeVemakSN = 1.101")));
    typeCell(settings, QStringLiteral("TarakoneshID"), text(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 104")));
    press(settings, CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Excluding the four existing settings leaves only the row saved here, so exactly one record
    // is expected.
    const datalib::Recordset rs = warehouse().Execute(
        QStringLiteral("SELECT vemakid, noevemakid, TarakoneshID, enabled FROM aAutoInvoiceFromVemak WHERE autovemaksn NOT IN (1.101, 2.101, 3.101, 4.101)"));
    ASSERT_EQ(rs.recordCount(), 1);
    QStringList stored;
    for (int c = 0; c < 4; ++c)
        stored << dbvalue::toText(rs.rows().value(0, c));
    EXPECT_EQ(stored, (QStringList{u"5.101"_qs, u"1.101"_qs, u"104"_qs, u"1"_qs}));
}

TEST_F(FrmAutoInvoiceFromVemakTest, AUserWithViewRightsChangesNothing)
{
    // Group 2.101 is enabled on access 1381.101, but its Ins, Upd and Del are all 0, which leaves
    // view rights only.
    core::session().gCommonConnection->Execute(QStringLiteral("INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) "
                                    "VALUES (9381.101, 2.101, 1381.101, 1, 0, 0, 0, 0)"));
    loginAs(2, QString::fromUtf8(kFactory));
    open();
    showWarehouse("1.101");
    dataview::CXDataView &settings = *w().settings();
    EXPECT_EQ(settings.AccessRight(), 8);
    ASSERT_GT(settings.DataRows(), 0);
    EXPECT_FALSE(offered(settings, CmdNew));
    EXPECT_FALSE(offered(settings, CmdEdit));
    EXPECT_FALSE(offered(settings, CmdDelete));

    // The administrators hold every right from the menu tree's grant.
    screen.reset();
    loginAs(1, QString::fromUtf8(kFactory));
    open();
    showWarehouse("1.101");
    EXPECT_EQ(w().settings()->AccessRight(), 15);
    EXPECT_TRUE(offered(*w().settings(), CmdNew));
    EXPECT_TRUE(offered(*w().settings(), CmdEdit));
    EXPECT_TRUE(offered(*w().settings(), CmdDelete));
}

}  // namespace
