// The correction switches driven offscreen: only the transaction types that need them, an
// untouched switch stored as 0, add, edit and delete under the rights of "ATAllowEdit", and
// the own warehouses of the combo.

#include "AdminFixture.h"

#include "admin/Frm_ATAllowEdit.h"
#include "admin/Screens.h"

using namespace vemak;
using namespace vemak::test;
using admin::Frm_ATAllowEdit;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

// Fixture for the correction switches. types() is the master list of transaction types, and
// switches() holds the ATAllowEdit rows of the type currently shown.
class Frm_ATAllowEditTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        admin::registerAdminScreens();
    }
    Frm_ATAllowEdit &open() { return openScreen<Frm_ATAllowEdit>("Frm_ATAllowEdit"); }
    // Casts whatever screen currently holds, so it is only valid after open().
    Frm_ATAllowEdit &w() { return *static_cast<Frm_ATAllowEdit *>(screen.get()); }
    dataview::CXDataView &types() { return *w().tarakoneshView(); }
    dataview::CXDataView &switches() { return *w().DV_aAccessVemak(); }
    // The stored AllowEdit for one warehouse key and one transaction type.
    QVariant allowEdit(const char *vemak, int transaction)
    {
        return scalar(QStringLiteral("SELECT AllowEdit FROM ATAllowEdit WHERE VemakID = ? AND TarakoneshID = ?"),
                      {key(vemak), transaction});
    }
};

TEST_F(Frm_ATAllowEditTest, OnlyTheTypesThatNeedTheSwitchAreListed)
{
    open();
    // Only types 1, 104, 105 and 116 are listed.
    EXPECT_EQ(keys(types()), (QStringList{QStringLiteral("1"), QStringLiteral("104"), QStringLiteral("105"), QStringLiteral("116")}));
    showRow(types(), QVariant(qint64(104)));
    EXPECT_EQ(keys(switches()), (QStringList{QStringLiteral("2.101"), QStringLiteral("3.101")}));
    EXPECT_EQ(switches().FlexGrid()->TextMatrix(0, column(switches(), QStringLiteral("AllowEdit"))), QStringLiteral("اجازه اصلاح"));
    QStringList warehouses;
    for (const datalib::ComboEntry &e : switches().Fields()(QStringLiteral("VemakID")).comboList())
        warehouses << dbvalue::toText(e.key);
    // Sorted so the check does not depend on the combo's order.
    warehouses.sort();
    EXPECT_EQ(warehouses, (QStringList{QStringLiteral("1.101"), QStringLiteral("1.102"), QStringLiteral("5.101")}));
}

TEST_F(Frm_ATAllowEditTest, ASwitchLeftUntouchedIsStoredAsZero)
{
    open();
    showRow(types(), QVariant(qint64(116)));
    const struct {
        const char *what;
        const char *warehouse;
        int clicks;  // ticks of the box before saving
        int stored;
    } cases[] = {
        {"untouched", "وماک مركزي كارخانه", 0, 0},
        {"ticked", "وماک توليد", 1, 1},
        {"ticked and cleared", "وماک دفتر مركزي", 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        press(switches(), CmdNew);
        typeCell(switches(), QStringLiteral("VemakID"), QString::fromUtf8(c.warehouse));
        typeCell(switches(), QStringLiteral("NoeVemakID"), QStringLiteral("مواد اوليه"));
        // Clicks alternate ticked and cleared. One click leaves the box ticked; two clicks tick it
        // and then clear it.
        for (int i = 0; i < c.clicks; ++i)
            tickCell(switches(), QStringLiteral("AllowEdit"), i % 2 == 0);
        press(switches(), CmdSave);
        // A failed save leaves the view in another state, and the shown texts are then printed.
        ASSERT_EQ(switches().State(), 0) << boxes.texts().join(u'|').toStdString();
        const QVariant v = scalar(QStringLiteral("SELECT AllowEdit FROM ATAllowEdit WHERE TarakoneshID = 116 AND VemakID = "
                                                 "(SELECT VemakSN FROM aVemak WHERE Dsc = ?)"),
                                  {QString::fromUtf8(c.warehouse)});
        // Even the untouched case must store a value, never NULL.
        ASSERT_FALSE(dbvalue::isNull(v));
        EXPECT_EQ(v.toInt(), c.stored);
    }
    // A stored row without a value is saved as 0 at its next edit.
    warehouse().Execute(QStringLiteral("UPDATE ATAllowEdit SET AllowEdit = NULL WHERE AtAllowEditSn = 2.101"));
    // An edit saved without any change turns the NULL stored just above into 0.
    showRow(types(), QVariant(qint64(104)));
    showRow(switches(), key("2.101"));
    press(switches(), CmdEdit);
    press(switches(), CmdSave);
    EXPECT_EQ(allowEdit("1.101", 104), QVariant(qint64(0)));
}

// The default login edits and deletes a switch. Users 2 and 3 then get access masks 8 and 0, see
// the one remaining row, and are offered no add, edit or delete.
TEST_F(Frm_ATAllowEditTest, TheAdministratorEditsAndDeletesAClerkOnlyLooks)
{
    open();
    showRow(types(), QVariant(qint64(104)));
    showRow(switches(), key("3.101"));
    press(switches(), CmdEdit);
    tickCell(switches(), QStringLiteral("AllowEdit"), false);
    press(switches(), CmdSave);
    EXPECT_EQ(allowEdit("5.101", 104).toInt(), 0);
    // Answers Yes to the delete confirmation in advance.
    boxes.answer(os::MbResultYes);
    press(switches(), CmdDelete);
    EXPECT_EQ(count(QStringLiteral("ATAllowEdit"), QStringLiteral("AtAllowEditSn = 3.101")), 0);
    // Dropped before the next login, so each open builds a fresh screen with that user's rights.
    screen.reset();

    const struct {
        qint32 user;
        const char *location;
        int mask;
    } cases[] = {{2, "1.101", 8}, {3, "2.101", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        loginAs(c.user, c.location);
        open();
        showRow(types(), QVariant(qint64(104)));
        EXPECT_EQ(switches().AccessRight(), c.mask);
        // One row only, because 3.101 was deleted above.
        EXPECT_EQ(switches().DataRows(), 1);
        for (int command : {CmdNew, CmdEdit, CmdDelete})
            EXPECT_FALSE(offered(switches(), command)) << command;
        screen.reset();
    }
}

}  // namespace
