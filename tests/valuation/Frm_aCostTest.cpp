// Cost types and their amounts as a user keeps them: which of year, month and the two dates
// a type leaves typeable (in a new amount and in an existing one, whatever type was shown
// before), the amount always typeable, a new type typed into the types grid, the clerk's
// view-only amounts, the caption the menu gives, help and closing.

#include "PriceScreenFixture.h"

#include "valuation/Frm_aCost.h"

using namespace vemak;
using namespace vemak::test;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using valuation::Frm_aCost;

namespace {

class Frm_aCostTest : public PriceScreenTest {
protected:
    Frm_aCost &open() { return openScreen<Frm_aCost>("Frm_aCost"); }
    Frm_aCost &w() { return *static_cast<Frm_aCost *>(screen.get()); }
    dataview::CXDataView &types() { return *w().DVM(); }
    dataview::CXDataView &amounts() { return *w().historyView(); }

    // Types outside the nine the rule names, each with one amount.
    void addOtherTypes()
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aCostTypes (Costtypesn, Dsc) VALUES (10.151, N'نوع دهم'), (1.101, N'نوع محلي')"));
        warehouse().Execute(QStringLiteral("INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, Cost) VALUES "
                                           "(900.101, 10.151, 1404, 2, 100), (901.101, 1.101, 1404, 3, 200)"));
    }
};

TEST_F(Frm_aCostTest, TheLockRuleOfEveryKey)
{
    struct Case {
        const char *key;
        bool yearAndMonth;
        bool dates;
    } cases[] = {{"1.151", false, true}, {"2.151", true, false}, {"3.151", false, true}, {"5.151", false, true},
                 {"9.151", false, true}, {"10.151", false, false}, {"1.101", false, false}, {"2.15", false, false},
                 {"0.151", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const valuation::CostTypeLocks locks = valuation::costTypeLocks(Decimal::parse(QString::fromLatin1(c.key)));
        EXPECT_EQ(locks.yearAndMonth, c.yearAndMonth);
        EXPECT_EQ(locks.dates, c.dates);
    }
    const valuation::CostTypeLocks none = valuation::costTypeLocks(std::nullopt);
    EXPECT_FALSE(none.yearAndMonth || none.dates);
}

TEST_F(Frm_aCostTest, EachTypeLeavesItsFieldsTypeableInANewAndAnExistingAmount)
{
    addOtherTypes();
    open();
    // In this order, so that every type follows one that locked other fields.
    struct Case {
        const char *type;
        const char *amount;  // an existing amount of the type
        bool yearAndMonth;   // typeable
        bool dates;
    } cases[] = {
        {"2.151", "3.101", false, true}, {"1.151", "1.101", true, false}, {"2.151", "4.101", false, true},
        {"10.151", "900.101", true, true}, {"2.151", "3.101", false, true}, {"9.151", "7.101", true, false},
        {"2.151", "3.101", false, true}, {"1.101", "901.101", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        showRow(types(), key(c.type));
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(existing ? "existing amount" : "new amount");
            if (existing) {
                showRow(amounts(), key(c.amount));
                press(amounts(), CmdEdit);
                ASSERT_EQ(amounts().State(), 2);
            } else {
                press(amounts(), CmdNew);
                ASSERT_EQ(amounts().State(), 1);
            }
            EXPECT_EQ(typeable(amounts(), QStringLiteral("sal")), c.yearAndMonth);
            EXPECT_EQ(typeable(amounts(), QStringLiteral("Mah")), c.yearAndMonth);
            EXPECT_EQ(typeable(amounts(), QStringLiteral("fDate")), c.dates);
            EXPECT_EQ(typeable(amounts(), QStringLiteral("tDate")), c.dates);
            EXPECT_TRUE(typeable(amounts(), QStringLiteral("Cost")));
            press(amounts(), datalib::CmdAbort);
            ASSERT_EQ(amounts().State(), 0);
        }
    }
}

TEST_F(Frm_aCostTest, AmountsAreStoredUnderTheTypeShown)
{
    open();
    showRow(types(), key("2.151"));
    press(amounts(), CmdNew);
    ASSERT_TRUE(typeInGridCell(*amounts().FlexGrid(), editedGridRow(amounts()), QStringLiteral("fDate"), QStringLiteral("040101")));
    ASSERT_TRUE(typeInGridCell(*amounts().FlexGrid(), editedGridRow(amounts()), QStringLiteral("tDate"), QStringLiteral("040631")));
    ASSERT_TRUE(typeInGridCell(*amounts().FlexGrid(), editedGridRow(amounts()), QStringLiteral("Cost"), QStringLiteral("0")));
    press(amounts(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(amounts().State(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aCostHistory WHERE Costtypeid = 2.151 AND fDate = '040101' "
                                   "AND tDate = '040631' AND Cost = 0 AND sal IS NULL AND Mah IS NULL")),
              1)
        << "a zero amount stored as typed";

    showRow(types(), key("1.151"));
    const int rowsBefore = count(QStringLiteral("SELECT COUNT(*) FROM aCostHistory WHERE Costtypeid = 1.151"));
    press(amounts(), CmdNew);
    ASSERT_TRUE(typeInGridCell(*amounts().FlexGrid(), editedGridRow(amounts()), QStringLiteral("sal"), QStringLiteral("1404")));
    ASSERT_TRUE(typeInGridCell(*amounts().FlexGrid(), editedGridRow(amounts()), QStringLiteral("Mah"), QStringLiteral("2")));
    ASSERT_TRUE(typeInGridCell(*amounts().FlexGrid(), editedGridRow(amounts()), QStringLiteral("Cost"), QStringLiteral("1500")));
    press(amounts(), CmdSave);
    ASSERT_EQ(amounts().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aCostHistory WHERE Costtypeid = 1.151")), rowsBefore + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aCostHistory WHERE Costtypeid = 1.151 AND sal = 1404 AND Mah = 2 "
                                   "AND Cost = 1500 AND fDate IS NULL")),
              1);
}

TEST_F(Frm_aCostTest, TheTypesGridTakesANewType)
{
    open();
    EXPECT_EQ(types().DataView().commandButton(CmdNew), nullptr) << "the types have no command bar";
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM aCostTypes"));
    datalib::FlexGrid &g = *types().FlexGrid();
    ASSERT_TRUE(typeInGridCell(g, entryRowOf(types()), QStringLiteral("Dsc"), QStringLiteral("هزينه آزمايشگاه")));
    ASSERT_EQ(types().State(), 1);
    // Enter past the last column stores the row, as the types have no Save button.
    QTest::keyClick(g.tableView(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(types().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aCostTypes")), before + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aCostTypes WHERE Dsc = ?"), {QStringLiteral("هزينه آزمايشگاه")}), 1);
    // The new type is none of the nine: all four fields of its amounts are open.
    press(amounts(), CmdNew);
    for (const char *field : {"sal", "Mah", "fDate", "tDate", "Cost"})
        EXPECT_TRUE(typeable(amounts(), QString::fromLatin1(field))) << field;
}

TEST_F(Frm_aCostTest, TheClerkLooksAtTheAmounts)
{
    loginAs(2, QString::fromUtf8(kFactory));
    ASSERT_EQ(session::GetAccessRight(QStringLiteral("aCostHistory")), session::RightView);
    open();
    showRow(types(), key("1.151"));
    EXPECT_EQ(amounts().DataRows(), 2);
    EXPECT_EQ(amounts().AccessRight(), session::RightView);
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(amounts(), command)) << command;
    EXPECT_EQ(openGridCell(*amounts().FlexGrid(), amounts().FlexGrid()->Row(), QStringLiteral("Cost")), nullptr);
    EXPECT_EQ(types().AccessRight(), session::RightAll) << "the types keep every right; the menu gates the screen";
}

TEST_F(Frm_aCostTest, HelpAndClosing)
{
    Frm_aCost &screenRef = open();
    EXPECT_EQ(screenRef.windowTitle(), QStringLiteral("انواع مبلغ"));
    QTest::keyClick(&screenRef, Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(&screenRef, Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClick(&screenRef, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")), QStringList{QStringLiteral("ShowHtmlHelp:Html\\noe Price.htm")});
    screenRef.close();
    EXPECT_TRUE(screenRef.isUnloaded());
    EXPECT_EQ(screenRef.DVM(), nullptr);
    EXPECT_EQ(screenRef.historyView(), nullptr);
}

}  // namespace
