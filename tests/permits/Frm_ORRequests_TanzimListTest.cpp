// The request preparation screen's list and look-up chain, driven offscreen as the clerk: the
// requests of the clerk's units from fifteen days back to today, the filter button, a user
// without role rows, and the header chosen top down with each list narrowed by the clerk's
// preparer roles and the links below cleared.

#include "RequestScreenFixture.h"

#include "platform/datalib/ui/DateCtrl.h"

#include <QTabWidget>

using namespace vemak;
using namespace vemak::test;

namespace {

class RequestList : public RequestScreenTest {
protected:
    void SetUp() override
    {
        RequestScreenTest::SetUp();
        for (const TestRequest &r : kRequests)
            addRequest(r);
    }
    // Today is 1403/03/02; fifteen days back is 1403/02/18.
    inline static const TestRequest kRequests[] = {
        {"900.101", "34001.101", "030301", 0, 1, 2},         // listed
        {"901.101", "34001.101", "030218", 1, 0, 2},         // the first day listed
        {"902.101", "34001.101", "030210", 0, 1, 2},         // before the from-date
        {"903.101", "34001.101", "030303", 0, 1, 2},         // tomorrow
        {"904.101", "34001.101", "030301", 4, QVariant(), 2},  // a permit, not a request
        {"905.101", "2.101", "030301", 0, 1, 1},             // a unit the clerk has no role in
        {"906.101", "1.101", "030301", 2, 1, 1},             // a unit of the clerk's other roles
        {"907.101", "34001.101", "050101", 0, 1, 2},         // 1405: after today across the century
    };
};

TEST_F(RequestList, ListsTheRequestsOfTheUsersUnitsFromFifteenDaysBackToToday)
{
    auto &s = open();
    EXPECT_EQ(s.sstParent->currentIndex(), 1);
    // The rows view's goods combo is the screen's, for the goods list to fill.
    ASSERT_NE(s.dbcKalaID, nullptr);
    EXPECT_EQ(rows().Fields()(QStringLiteral("forooshcode")).Component(), s.dbcKalaID);
    EXPECT_EQ(s.FromDateCtrl()->Value(), QStringLiteral("030218"));
    EXPECT_EQ(ours(keys(header())), (QStringList{QStringLiteral("900.101"), QStringLiteral("901.101"), QStringLiteral("906.101")}));
    // Every value of the condition is bound.
    EXPECT_FALSE(header().SQLWhere().contains(QStringLiteral("030218")));
    EXPECT_FALSE(header().SQLWhere().contains(QStringLiteral("UserID = 2")));
}

TEST_F(RequestList, TheFilterButtonTakesTheFromDateAndStillStopsAtToday)
{
    auto &s = open();
    s.FromDateCtrl()->setValue(QStringLiteral("030205"));
    QTest::mouseClick(s.cmdFilter, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ours(keys(header())), (QStringList{QStringLiteral("900.101"), QStringLiteral("901.101"), QStringLiteral("902.101"),
                                                 QStringLiteral("906.101")}));
    // The internal-request combo offers approved internal requests from the from-date on that
    // no record names yet, the date bound.
    const datalib::DvField &request = header().Fields()(QStringLiteral("DarkhastID"));
    EXPECT_TRUE(request.ComboWhereCondition().contains(QStringLiteral("DarkhastSn Not In(Select isnull(DarkhastID,-1) from tMojavez)")));
    EXPECT_FALSE(request.ComboWhereCondition().contains(QStringLiteral("030205")));
    QStringList offered;
    for (const datalib::ComboEntry &e : request.comboList())
        offered << dbvalue::toText(e.key);
    EXPECT_FALSE(offered.contains(QStringLiteral("3.101"))) << "named by a permit";
    // A from-date in 1399 lists across the change of century, never past today.
    s.FromDateCtrl()->setValue(QStringLiteral("991201"));
    QTest::mouseClick(s.cmdFilter, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ours(keys(header())), (QStringList{QStringLiteral("900.101"), QStringLiteral("901.101"), QStringLiteral("902.101"),
                                                 QStringLiteral("906.101")}));
}

TEST_F(RequestList, AUserWithoutRoleRowsSeesNone)
{
    warehouse().Execute(QStringLiteral("UPDATE tDastresiDarkhast SET UserID = 99 WHERE UserID = 2"));
    open();
    EXPECT_EQ(header().DataRows(), 0);
}

TEST_F(RequestList, F1OpensTheScreensHelpTopic)
{
    auto &s = open();
    QTest::keyClick(&s, Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_TRUE(services.calls.contains(QStringLiteral("ShowHtmlHelp:Html\\Mojavez Tanzim.htm"))) << services.calls.join(u'|').toStdString();
}

// ---- the chain ------------------------------------------------------------------------------

class RequestChain : public RequestScreenTest {};

TEST_F(RequestChain, EachLinkOffersWhatTheClerksPreparerRolesAllowAndClearsTheLinksBelow)
{
    auto &s = open();
    press(header(), datalib::CmdNew);
    ASSERT_EQ(header().State(), 1);
    s.sstParent->setCurrentIndex(0);
    // The issuing units: those where the clerk holds a preparer role in force (the sales unit
    // and the production unit), not those of the other users.
    focus(s.dbcDepID);
    QStringList units = comboKeys(s.dbcDepID);
    EXPECT_TRUE(units.contains(QStringLiteral("34001.101")));
    EXPECT_TRUE(units.contains(QStringLiteral("1.101")));
    EXPECT_FALSE(units.contains(QStringLiteral("2.101")));
    EXPECT_FALSE(units.contains(QStringLiteral("3.101")));
    // Without a unit the warehouse list is empty.
    focus(s.dbcFVemak);
    EXPECT_TRUE(comboKeys(s.dbcFVemak).isEmpty());
    choose(s.dbcDepID, "34001.101");
    focus(s.dbcFVemak);
    EXPECT_EQ(comboKeys(s.dbcFVemak), QStringList{QStringLiteral("5.101")});
    choose(s.dbcFVemak, "5.101");
    focus(s.dbcNoeVemak);
    EXPECT_EQ(comboKeys(s.dbcNoeVemak), (QStringList{QStringLiteral("1.101"), QStringLiteral("2.101"), QStringLiteral("3.101")}));
    choose(s.dbcNoeVemak, "1.101");
    focus(s.DbcTarakonesh);
    EXPECT_EQ(comboKeys(s.DbcTarakonesh), QStringList{QStringLiteral("104")});
    focus(s.dbcNoeVemak);
    choose(s.dbcNoeVemak, "3.101");
    focus(s.DbcTarakonesh);
    EXPECT_EQ(comboKeys(s.DbcTarakonesh), QStringList{QStringLiteral("116")});
    choose(s.DbcTarakonesh, "116");
    EXPECT_EQ(header()(QStringLiteral("TarakoneshID")).toInt(), 116);
    choose(s.dbcTarafeSanad, "8.101");

    // Entering the type again clears the transaction; the warehouse clears type, transaction
    // and request; the unit clears the warehouse.
    focus(s.dbcNoeVemak);
    EXPECT_TRUE(dbvalue::isNull(s.DbcTarakonesh->BoundText()));
    EXPECT_TRUE(dbvalue::isNull(header()(QStringLiteral("TarakoneshID"))));
    focus(s.dbcFVemak);
    EXPECT_TRUE(dbvalue::isNull(s.dbcNoeVemak->BoundText()));
    EXPECT_TRUE(dbvalue::isNull(header()(QStringLiteral("NoeVemakID"))));
    EXPECT_TRUE(dbvalue::isNull(s.dbcFVemak->BoundText())) << "the warehouse clears itself";
    focus(s.dbcDepID);
    EXPECT_TRUE(dbvalue::isNull(header()(QStringLiteral("FVemakID"))));
    // The type's list with a warehouse text that matches no entry is empty.
    choose(s.dbcDepID, "34001.101");
    focus(s.dbcFVemak);
    typeKeys(s.dbcFVemak, QStringLiteral("وماک ناشناس"));
    focus(s.dbcNoeVemak);
    EXPECT_TRUE(comboKeys(s.dbcNoeVemak).isEmpty());
}

TEST_F(RequestChain, EnteringTheTransactionClearsWhatDependsOnIt)
{
    auto &s = open();
    newRequest("34001.101", "5.101", "3.101", "116");
    choose(s.dbcTarafeSanad, "8.101");
    focus(s.DbcTarakonesh);
    EXPECT_TRUE(dbvalue::isNull(s.dbcTarafeSanad->BoundText()));
    EXPECT_TRUE(dbvalue::isNull(header()(QStringLiteral("TarafeSanadID"))));
    // The transaction itself stays picked: its list is read again only for other links above.
    EXPECT_EQ(dbvalue::toText(s.DbcTarakonesh->BoundText()), QStringLiteral("116"));
}

TEST_F(RequestChain, TheTransactionPickedByAMousePressStaysAndANewTypeStillRenewsItsList)
{
    auto &s = open();
    newRequest("34001.101", "5.101", "3.101", "116");
    pressPickAndReturn(s.DbcTarakonesh, s.txtTozih, "116");
    EXPECT_EQ(dbvalue::toText(s.DbcTarakonesh->BoundText()), QStringLiteral("116"));
    EXPECT_EQ(header()(QStringLiteral("TarakoneshID")).toInt(), 116);
    EXPECT_EQ(s.DbcTarakonesh->currentText(), s.DbcTarakonesh->list().first().text);
    // Another type above: the list is the new type's and the old pick is gone.
    choose(s.dbcNoeVemak, "1.101");
    focus(s.DbcTarakonesh);
    EXPECT_EQ(comboKeys(s.DbcTarakonesh), QStringList{QStringLiteral("104")});
    EXPECT_TRUE(dbvalue::isNull(s.DbcTarakonesh->BoundText()));
    // A list the view put in its place (after a save or an abort) is read again as well.
    s.ClearHeaderComboFilters();
    ASSERT_NE(comboKeys(s.DbcTarakonesh), QStringList{QStringLiteral("104")});
    focus(s.txtTozih);
    focus(s.DbcTarakonesh);
    EXPECT_EQ(comboKeys(s.DbcTarakonesh), QStringList{QStringLiteral("104")});
}

TEST_F(RequestChain, TheCounterpartiesAreTheUnitsOnesAndForExportTheWarehousesExportOnes)
{
    auto &s = open();
    newRequest("34001.101", "5.101", "3.101", "116");
    focus(s.dbcTarafeSanad);
    EXPECT_EQ(comboKeys(s.dbcTarafeSanad), (QStringList{QStringLiteral("12.101"), QStringLiteral("8.101"), QStringLiteral("9.101")}));
    press(header(), datalib::CmdAbort);
    newRequest("34001.101", "5.101", "2.101", "117");
    focus(s.dbcTarafeSanad);
    EXPECT_EQ(comboKeys(s.dbcTarafeSanad), QStringList{QStringLiteral("10.101")});
    // Both conditions bind their values.
    const QString condition = header().Fields()(QStringLiteral("TarafeSanadID")).ComboWhereCondition();
    EXPECT_FALSE(condition.contains(QStringLiteral("5.101")));
    EXPECT_TRUE(condition.contains(QStringLiteral("? And NoeVemakID")));
}

TEST_F(RequestChain, TheInternalRequestListNeedsACounterpartyAndNeverServesSalesOrExport)
{
    warehouse().Execute(QStringLiteral("UPDATE tDarkhast SET Vaziat = 1 WHERE DarkhastSN = 3.101"));
    auto &s = open();
    newRequest("34001.101", "5.101", "1.101", "104");
    ASSERT_FALSE(s.dbcDarkhast->isHidden()) << "consumption issues follow internal requests";
    focus(s.dbcDarkhast);
    EXPECT_TRUE(comboKeys(s.dbcDarkhast).isEmpty()) << "no counterparty chosen";
    choose(s.dbcTarafeSanad, "12.101");
    focus(s.dbcDarkhast);
    EXPECT_TRUE(comboKeys(s.dbcDarkhast).contains(QStringLiteral("34001.101")));
    choose(s.dbcTarafeSanad, "8.101");
    focus(s.dbcDarkhast);
    EXPECT_FALSE(comboKeys(s.dbcDarkhast).contains(QStringLiteral("34001.101")));
    // Sales: the combo shows when the request query says so, its list stays empty.
    warehouse().Execute(QStringLiteral("INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, DarkhastForMojavez) "
                                       "VALUES (900.101, 5.101, 3.101, 116, 1)"));
    press(header(), datalib::CmdAbort);
    newRequest("34001.101", "5.101", "3.101", "116");
    choose(s.dbcTarafeSanad, "12.101");
    EXPECT_FALSE(s.dbcDarkhast->isHidden());
    focus(s.dbcDarkhast);
    EXPECT_TRUE(comboKeys(s.dbcDarkhast).isEmpty());
}

TEST_F(RequestChain, BindFromVemakComboOffersEveryWarehouseOfTheUsersRoles)
{
    auto &s = open();
    warehouse().Execute(QStringLiteral("INSERT INTO aVemakOR (VemakID, IsIssuer, IsBranch) VALUES (1.101, 1, 0)"));
    s.BindFromVemakCombo(false);
    EXPECT_FALSE(datalib::componentBinding(s.dbcFVemak).has_value());
    s.BindFromVemakCombo(true);
    // The clerk's roles name 1.101 (one switched off) and 5.101, whatever their flags.
    EXPECT_EQ(comboKeys(s.dbcFVemak), (QStringList{QStringLiteral("1.101"), QStringLiteral("5.101")}));
    const std::optional<datalib::ComponentBindingInfo> binding = datalib::componentBinding(s.dbcFVemak);
    ASSERT_TRUE(binding.has_value());
    EXPECT_EQ(binding->params, QVariantList{2});
}

}  // namespace
