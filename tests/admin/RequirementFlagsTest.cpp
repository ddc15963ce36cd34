// The requirement-flags screens driven offscreen: the rules of each transaction type under
// the rights of "aAccessVemak" (the administrator writes them, a clerk only looks), the
// rules the procedure then reads for the arrival notice, the own warehouses of the combo, a
// second rule refused, the older flat list only when gSNOption is 0, and the arrival notice's
// permit switches with their full mask and their warehouse filter.

#include "AdminFixture.h"

#include "admin/Screens.h"
#include "admin/frmAccessVemak.h"
#include "admin/frmAccessVemak_New.h"
#include "admin/frm_Barnamehmojavez.h"

#include <QPushButton>

using namespace vemak;
using namespace vemak::test;
using admin::frm_Barnamehmojavez;
using admin::frmAccessVemak;
using admin::frmAccessVemak_New;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

class RequirementFlagsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        admin::registerAdminScreens();
    }
    void TearDown() override
    {
        for (const char *name : {"frmAccessVemak", "frm_Barnamehmojavez"}) {
            while (QWidget *w = core::findLoadedScreen(QString::fromLatin1(name)))
                w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AdminTest::TearDown();
    }
    frmAccessVemak_New &open() { return openScreen<frmAccessVemak_New>("frmAccessVemak_New"); }
    frmAccessVemak_New &w() { return *static_cast<frmAccessVemak_New *>(screen.get()); }
    dataview::CXDataView &types() { return *w().tarakoneshView(); }
    dataview::CXDataView &rules() { return *w().rulesView(); }
    // The six values the procedure gives the arrival notice and the gate exit permit.
    QList<qint16> flags(const char *warehouse, double type, int transaction)
    {
        QList<qint16> v(6, -1);
        warehouse_().CallSP(QStringLiteral("sp_GetAccessVemak_3"),
                            {datalib::SpArg::in(key(warehouse), DbType::Decimal), datalib::SpArg::in(type, DbType::Double),
                             datalib::SpArg::in(qint64(transaction), DbType::Int16), datalib::SpArg::in(QVariant()),
                             datalib::SpArg::out(v[0]), datalib::SpArg::out(v[1]), datalib::SpArg::out(v[2]),
                             datalib::SpArg::out(v[3]), datalib::SpArg::out(v[4]), datalib::SpArg::out(v[5])});
        return v;
    }
    datalib::Connection &warehouse_() { return warehouse(); }
    void showType(int transaction) { showRow(types(), QVariant(qint64(transaction))); }
};

TEST_F(RequirementFlagsTest, TheRulesOfTheSelectedTransactionTypeAreListed)
{
    open();
    EXPECT_EQ(types().DataRows(), count(QStringLiteral("aTarakonesh")));
    EXPECT_EQ(keys(types()).mid(0, 3), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(keys(types()).mid(keys(types()).size() - 2), (QStringList{QStringLiteral("9001"), QStringLiteral("9002")}));
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(types(), command));
    const struct {
        int transaction;
        QStringList rules;
    } cases[] = {
        {104, {QStringLiteral("2.101"), QStringLiteral("7.101")}},
        {1, {QStringLiteral("1.101")}},
        {9001, {QStringLiteral("5.101")}},
        {116, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.transaction);
        showType(c.transaction);
        EXPECT_EQ(keys(rules()), c.rules);
    }
    showType(104);
    datalib::FlexGrid &g = *rules().FlexGrid();
    const int replacement = shownColumn(rules(), QStringLiteral("VoroodKhorooj"));
    const int requestType = shownColumn(rules(), QStringLiteral("DarkhastForMojavez"));
    EXPECT_EQ(g.TextMatrix(0, replacement), QStringLiteral("تيک جايگزين"));
    EXPECT_EQ(g.TextMatrix(0, requestType), QStringLiteral("نوع درخواست مجوز"));
    EXPECT_EQ(g.TextMatrix(1, requestType), QStringLiteral("درخواست مصرف"));
    EXPECT_TRUE(g.ColHidden(column(rules(), QStringLiteral("TarakoneshID"))));
}

TEST_F(RequirementFlagsTest, TheAdministratorWritesTheRulesTheArrivalNoticeReads)
{
    open();
    showType(9001);
    ASSERT_EQ(flags("5.101", 1.101, 9001), (QList<qint16>{0, 0, 0, 0, 0, 0}));
    press(rules(), CmdNew);
    typeCell(rules(), QStringLiteral("VemakID"), QStringLiteral("وماک توليد"));
    typeCell(rules(), QStringLiteral("NoeVemakID"), QStringLiteral("مواد اوليه"));
    tickCell(rules(), QStringLiteral("VoroodKhorooj"), true);
    press(rules(), CmdSave);
    ASSERT_EQ(rules().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("aAccessVemak"), QStringLiteral("VemakID = 5.101 AND TarakoneshID = 9001 AND AccessVemakSN = 8.101")), 1);
    EXPECT_EQ(flags("5.101", 1.101, 9001), (QList<qint16>{0, 0, 0, 0, 0, 1}));

    showRow(rules(), key("8.101"));
    press(rules(), CmdEdit);
    tickCell(rules(), QStringLiteral("Barnameh"), true);
    typeCell(rules(), QStringLiteral("DarkhastForMojavez"), QStringLiteral("درخواست انتقال"));
    press(rules(), CmdSave);
    EXPECT_EQ(flags("5.101", 1.101, 9001), (QList<qint16>{1, 0, 0, 0, 1, 1}));

    boxes.answer(os::MbResultYes);
    press(rules(), CmdDelete);
    EXPECT_EQ(flags("5.101", 1.101, 9001), (QList<qint16>{0, 0, 0, 0, 0, 0}));
}

TEST_F(RequirementFlagsTest, ASecondRuleOfTheSameWarehouseAndTypeIsRefused)
{
    open();
    showType(104);
    press(rules(), CmdNew);
    typeCell(rules(), QStringLiteral("VemakID"), QStringLiteral("وماک مركزي كارخانه"));
    typeCell(rules(), QStringLiteral("NoeVemakID"), QStringLiteral("مواد اوليه"));
    press(rules(), CmdSave);
    EXPECT_EQ(rules().State(), 1) << "the row stays in editing";
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("براي اين وماک، نوع وماک و تراكنش قبلا رديفي ثبت شده است")))
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("aAccessVemak")), 7);
}

TEST_F(RequirementFlagsTest, TheWarehouseComboOffersOnlyTheOwnWarehouses)
{
    open();
    QStringList offeredKeys;
    for (const datalib::ComboEntry &e : rules().Fields()(QStringLiteral("VemakID")).comboList())
        offeredKeys << dbvalue::toText(e.key);
    offeredKeys.sort();
    EXPECT_EQ(offeredKeys, (QStringList{QStringLiteral("1.101"), QStringLiteral("1.102"), QStringLiteral("5.101")}));
    EXPECT_EQ(rules().Fields()(QStringLiteral("VemakID")).ComboWhereCondition(), QStringLiteral(" Identifier Is Not Null"));
}

TEST_F(RequirementFlagsTest, AClerkWithoutTheTableRightOnlyLooks)
{
    const struct {
        qint32 user;
        int mask;
    } cases[] = {{1, 15}, {2, 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        loginAs(c.user);
        open();
        showType(104);
        EXPECT_EQ(rules().AccessRight(), c.mask);
        EXPECT_EQ(rules().DataRows(), 2);
        for (int command : {CmdNew, CmdEdit, CmdDelete})
            EXPECT_EQ(offered(rules(), command), c.mask == 15) << command;
        screen.reset();
    }
}

TEST_F(RequirementFlagsTest, TheOlderListOpensOnlyWhenTheKeyOptionIsZero)
{
    for (int option : {1, 0}) {
        SCOPED_TRACE(option);
        core::session().gSNOption = option;
        frmAccessVemak_New &s = open();
        QTest::mouseClick(s.Command1, Qt::LeftButton);
        QTest::mouseClick(s.Command1, Qt::LeftButton);
        int windows = 0;
        for (QWidget *w : core::loadedWindows())
            windows += core::screenClassName(w) == u"frmAccessVemak";
        EXPECT_EQ(windows, option == 0 ? 1 : 0) << "a second click shows the same window";
        auto *old = static_cast<frmAccessVemak *>(core::findLoadedScreen(QStringLiteral("frmAccessVemak")));
        ASSERT_EQ(old != nullptr, option == 0);
        if (!old)
            continue;
        dataview::CXDataView &all = *old->rulesView();
        EXPECT_EQ(keys(all), (QStringList{QStringLiteral("1.101"), QStringLiteral("2.101"), QStringLiteral("3.101"),
                                          QStringLiteral("5.101"), QStringLiteral("6.101"), QStringLiteral("4.101"),
                                          QStringLiteral("7.101")}))
            << "by warehouse, type and transaction";
        EXPECT_FALSE(all.FlexGrid()->ColHidden(shownColumn(all, QStringLiteral("TarakoneshID"))));
        EXPECT_LT(column(all, QStringLiteral("VoroodKhorooj")), 0);
        EXPECT_TRUE(old->isVisible());
        // The older list lives on after the newer screen closes.
        screen.reset();
        EXPECT_TRUE(old->isVisible());
        old->close();
    }
}

TEST_F(RequirementFlagsTest, TheOlderListWritesRulesOfAnyTransactionType)
{
    core::session().gSNOption = 0;
    QWidget &w = openScreen<QWidget>("frmAccessVemak");
    dataview::CXDataView &all = *static_cast<frmAccessVemak &>(w).rulesView();
    ASSERT_EQ(all.DataRows(), 7);
    const auto headOffice = [this] {
        QList<qint16> v(6, -1);
        warehouse().CallSP(QStringLiteral("sp_GetAccessVemak_3"),
                           {datalib::SpArg::in(key("1.102"), DbType::Decimal), datalib::SpArg::in(QStringLiteral("1.101"), DbType::Text),
                            datalib::SpArg::in(QStringLiteral("116"), DbType::Text), datalib::SpArg::in(QVariant()),
                            datalib::SpArg::out(v[0]), datalib::SpArg::out(v[1]), datalib::SpArg::out(v[2]),
                            datalib::SpArg::out(v[3]), datalib::SpArg::out(v[4]), datalib::SpArg::out(v[5])});
        return v;
    };
    press(all, CmdNew);
    typeCell(all, QStringLiteral("VemakID"), QStringLiteral("وماک دفتر مركزي"));
    typeCell(all, QStringLiteral("NoeVemakID"), QStringLiteral("مواد اوليه"));
    typeCell(all, QStringLiteral("TarakoneshID"), QStringLiteral("حواله فروش"));
    tickCell(all, QStringLiteral("Mojavez"), true);
    press(all, CmdSave);
    ASSERT_EQ(all.State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(headOffice(), (QList<qint16>{0, 0, 1, 0, 0, 0}));
    showRow(all, key("8.101"));
    press(all, CmdEdit);
    tickCell(all, QStringLiteral("Mojavez"), false);
    tickCell(all, QStringLiteral("Marja"), true);
    press(all, CmdSave);
    EXPECT_EQ(headOffice(), (QList<qint16>{0, 0, 0, 1, 0, 0}));
    boxes.answer(os::MbResultYes);
    press(all, CmdDelete);
    EXPECT_EQ(headOffice(), (QList<qint16>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(all.DataRows(), 7);
}

TEST_F(RequirementFlagsTest, ThePermitSwitchesHaveTheFullMaskAndTheWarehouseFilter)
{
    const struct {
        qint32 user;
        int option;
        QStringList rows;
    } cases[] = {
        {2, 1, {QStringLiteral("1.101")}},
        {2, 0, {QStringLiteral("1.101"), QStringLiteral("2.101"), QStringLiteral("3.101")}},
        {1, 1, {QStringLiteral("1.101")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.user) + "/" + std::to_string(c.option));
        loginAs(c.user);
        core::session().gSNOption = c.option;
        frmAccessVemak_New &s = open();
        QTest::mouseClick(s.Command2, Qt::LeftButton);
        auto *sw = static_cast<frm_Barnamehmojavez *>(core::findLoadedScreen(QStringLiteral("frm_Barnamehmojavez")));
        ASSERT_NE(sw, nullptr);
        EXPECT_EQ(sw->windowTitle(), QStringLiteral("فرم وماک  بارنامه مجوز"));
        dataview::CXDataView &v = *sw->switchView();
        EXPECT_EQ(v.AccessRight(), 15);
        EXPECT_EQ(keys(v), c.rows);
        for (int command : {CmdNew, CmdEdit, CmdDelete})
            EXPECT_TRUE(offered(v, command)) << command;
        sw->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        screen.reset();
    }
}

TEST_F(RequirementFlagsTest, AClerkAddsEditsAndDeletesThePermitSwitches)
{
    loginAs(2);
    core::session().gSNOption = 0;
    QWidget &sw = openScreen<QWidget>("frm_Barnamehmojavez");
    dataview::CXDataView &v = *static_cast<frm_Barnamehmojavez &>(sw).switchView();
    press(v, CmdNew);
    typeCell(v, QStringLiteral("VemakID"), QStringLiteral("وماک توليد"));
    typeCell(v, QStringLiteral("NoevemakId"), QStringLiteral("قطعات يدكي"));
    tickCell(v, QStringLiteral("MOjavezBarnameh"), true);
    press(v, CmdSave);
    ASSERT_EQ(v.State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("aBarnamehMojavez"),
                    QStringLiteral("BarnameMojavezSn = 4.101 AND VemakID = 5.101 AND NoevemakId = 2.101 AND MOjavezBarnameh = 1")),
              1)
        << "the key trigger numbers a row the screen gives no key";
    showRow(v, key("1.101"));
    press(v, CmdEdit);
    tickCell(v, QStringLiteral("MOjavezBarnameh"), false);
    press(v, CmdSave);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MOjavezBarnameh FROM aBarnamehMojavez WHERE BarnameMojavezSn = 1.101")).toInt(), 0);
    showRow(v, key("2.101"));
    boxes.answer(os::MbResultYes);
    press(v, CmdDelete);
    EXPECT_EQ(count(QStringLiteral("aBarnamehMojavez")), 3);
}

TEST_F(RequirementFlagsTest, HelpOnlyOnTheRulesScreen)
{
    frmAccessVemak_New &s = open();
    QTest::keyClick(&s, Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\MS Dastresi Vemak noe Vemak Trakonesh.htm")});
    services.calls.clear();
    QWidget &sw = openScreen<QWidget>("frm_Barnamehmojavez");
    QTest::keyClick(&sw, Qt::Key_F1);
    EXPECT_TRUE(services.calls.isEmpty());
}

}  // namespace
