// The production ordering parameters, their editors and the export products' desired levels,
// driven offscreen on the demo folder as the administrator and the clerk: the pairs, goods
// and parameter rows of the production screen and what its row changes read, the users of a
// warehouse and the desired levels with their refusals, rights and help.

#include "PlanningFixture.h"

#include "planning/Frm_OrderingParameters.h"
#include "planning/Frm_aKalaExportMatlob.h"
#include "planning/Frm_aUserVemakForparameter.h"

#include <algorithm>

using namespace vemak;
using namespace vemak::test;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using planning::Frm_aKalaExportMatlob;
using planning::Frm_aUserVemakForparameter;
using planning::Frm_OrderingParameters;

namespace {

// Adds a production-screen opener, a counter of statements run on the warehouse connection, and a
// reader of production-parameter columns.
class ProductionParametersTest : public PlanningTest {
protected:
    Frm_OrderingParameters &openProduction() { return openScreen<Frm_OrderingParameters>("Frm_OrderingParameters"); }
    qint64 statements() { return warehouse().statementCount(); }
    // A null column reads as the text NULL, so expected values can be written as strings.
    QString storedParameter(const char *column, const QString &rowKey)
    {
        const QVariant v = scalar(QStringLiteral("SELECT %1 FROM AproductionParameter WHERE ProductionParameterSN = ?").arg(QString::fromLatin1(column)),
                                  {vemak::test::key(rowKey.toLatin1().constData())});
        return dbvalue::isNull(v) ? QStringLiteral("NULL") : dbvalue::toText(v);
    }
};

// Covers the three linked lists of the production screen, the pairs, their goods and each goods
// item's parameter rows, including one parameter row's full life.
TEST_F(ProductionParametersTest, PairsGoodsAndAParameterRowAddedEditedAndDeleted)
{
    Frm_OrderingParameters &s = openProduction();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("پارامترهاي سفارش دهي جهت توليد"));
    dataview::CXDataView &pairs = *s.DV_Vemak;
    dataview::CXDataView &goods = *s.DV_KalaVemak;
    dataview::CXDataView &rows = *s.DV_Parameter;
    // Active warehouses of the group with goods assigned, by warehouse code then type code;
    // the supplier's warehouse (no site) is not among them.
    EXPECT_EQ(columnTexts(pairs, QStringLiteral("كد وماک")), (QStringList{"11", "11", "15", "21"}));
    EXPECT_EQ(columnTexts(pairs, QStringLiteral("نوع وماک")),
              (QStringList{QStringLiteral("مواد اوليه"), QStringLiteral("قطعات يدكي"), QStringLiteral("محصول"), QStringLiteral("مواد اوليه")}));
    // The pair keys sit in columns that exist in the grid but are hidden.
    for (const char *hidden : {"HiddenVemakSn", "HiddenNoeVemakSN"}) {
        const int c = column(pairs, QString::fromLatin1(hidden));
        ASSERT_GE(c, 0) << hidden;
        EXPECT_TRUE(pairs.FlexGrid()->ColHidden(c)) << hidden;
    }
    // Pairs and goods are read-only lists, and only the parameter rows can be changed.
    for (int command : {CmdNew, CmdEdit, CmdDelete}) {
        EXPECT_FALSE(offered(pairs, command)) << command;
        EXPECT_FALSE(offered(goods, command)) << command;
    }
    // The administrator has access right 15 here. The clerk at the end of the last test has 8, and
    // New is not offered there.
    EXPECT_EQ(rows.AccessRight(), 15);
    EXPECT_TRUE(offered(rows, CmdNew));
    EXPECT_EQ(goods.SQLWhere(), Frm_OrderingParameters::kPairFilter);
    EXPECT_EQ(sorted(keys(goods)), keysOf(QStringLiteral("SELECT KalaVemakSN FROM aKalaVemak WHERE VemakID = 1.101 AND NoeVemakID = 1.101")));
    const int goodsName = shownColumn(goods, QStringLiteral("KalaDsc"));
    ASSERT_GE(goodsName, 0);
    EXPECT_EQ(goods.FlexGrid()->TextMatrix(0, goodsName), QStringLiteral("شرح کالا"));

    // Moving to another goods row reloads the parameter rows that belong to that item.
    showRow(goods, key("1.101"));
    EXPECT_EQ(keys(rows), (QStringList{"1.101", "2.101"}));
    showRow(goods, key("2.101"));
    EXPECT_EQ(keys(rows), QStringList{"3.101"});
    EXPECT_TRUE(goods.FlexGrid()->TextMatrix(goods.FlexGrid()->Row(), goodsName).startsWith(QStringLiteral("100002_")));

    // A new row: today's date, "yes" chosen; a quantity that is no number keeps it in edit.
    const qint64 before = count(QStringLiteral("AproductionParameter"));
    press(rows, CmdNew);
    datalib::DataViewFields &f = rows.Fields();
    // A new row starts with today's date in the six-digit form and with IsTransportOk set to 1,
    // which the grid shows as its text.
    EXPECT_EQ(f(QStringLiteral("PPdate")).Value().toString(), QStringLiteral("030302"));
    EXPECT_EQ(f(QStringLiteral("IsTransportOk")).Value().toInt(), 1);
    const int frame = column(rows, QStringLiteral("IsTransportOk_Text"));
    ASSERT_GE(frame, 0);
    EXPECT_EQ(rows.FlexGrid()->TextMatrix(editedGridRow(rows), frame), QStringLiteral("بلي"));
    // A Persian word in the safety-stock cell fails the number check. The row stays in edit and
    // nothing is stored.
    typeRow(rows, {{"SaftyStock", "هفتصد"}, {"MinStock", "100"}, {"MaxStock", "900"}});
    saveRow(rows);
    EXPECT_NE(rows.State(), 0);
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("بايد عدد باشد"))) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("AproductionParameter")), before);
    // Only the safety stock is retyped. The minimum and maximum typed before are kept and stored.
    typeRow(rows, {{"SaftyStock", "700"}, {"SaftyRatio", "1.3"}, {"DayForTransportation", "4"}});
    saveRow(rows);
    ASSERT_EQ(rows.State(), 0) << boxes.texts().join(u'|').toStdString();
    const QString added = dbvalue::toText(scalar(QStringLiteral("SELECT MAX(ProductionParameterSN) FROM AproductionParameter")));
    const struct {
        const char *column;
        const char *value;
    } stored[] = {{"KalavemakID", "2.101"}, {"PPdate", "030302"}, {"SaftyStock", "700"}, {"SaftyRatio", "1.3"},
                  {"MinStock", "100"},     {"MaxStock", "900"},   {"TransportationPart", "NULL"},
                  {"IsTransportOk", "1"},  {"Insert_userID", "1"}, {"Insert_Date", "030302"}};
    for (const auto &c : stored)
        EXPECT_EQ(storedParameter(c.column, added), QString::fromLatin1(c.value)) << c.column;
    // Goods item 2.101 had one row before (3.101), so it now has two.
    EXPECT_EQ(keys(rows).size(), 2);

    // Entered by someone else on another day: an edit keeps who and when.
    warehouse().Execute(QStringLiteral("UPDATE AproductionParameter SET Insert_userID = 3, Insert_Date = '030101' WHERE ProductionParameterSN = %1").arg(added));
    rows.Refresh(false, false);
    showRow(rows, key(added.toLatin1().constData()));
    typeCell(rows, QStringLiteral("SaftyStock"), QStringLiteral("750"));
    saveRow(rows);
    ASSERT_EQ(rows.State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(storedParameter("SaftyStock", added), QStringLiteral("750"));
    // Saving the edit changed SaftyStock but left the insert user and date as they were.
    EXPECT_EQ(storedParameter("Insert_userID", added), QStringLiteral("3"));
    EXPECT_EQ(storedParameter("Insert_Date", added), QStringLiteral("030101"));

    // The scripted message box answers Yes to the delete confirmation, so the row goes and 3.101
    // is left alone.
    boxes.answer(os::MbResultYes);
    press(rows, CmdDelete);
    EXPECT_EQ(count(QStringLiteral("AproductionParameter"), QStringLiteral("ProductionParameterSN = ?"), {key(added.toLatin1().constData())}), 0);
    EXPECT_EQ(keys(rows), QStringList{"3.101"});
}

// The statement counter shows whether a click in the pairs grid reads anything.
TEST_F(ProductionParametersTest, OnlyAMoveToAnotherPairRowReadsTheGoodsAgain)
{
    Frm_OrderingParameters &s = openProduction();
    datalib::FlexGrid &grid = *s.DV_Vemak->FlexGrid();
    dataview::CXDataView &goods = *s.DV_KalaVemak;
    const QList<int> cols = shownGridColumns(grid);
    ASSERT_GE(cols.size(), 3);
    EXPECT_EQ(s.lastRow(), 1);
    const QStringList first = keys(goods);
    // Clicks in other columns of the current row 1 run no statement.
    for (int col : {cols[1], cols[2], cols[0]}) {
        const qint64 before = statements();
        clickGridCell(grid, 1, col);
        EXPECT_EQ(statements() - before, 0) << "column " << col;
    }
    EXPECT_EQ(keys(goods), first);

    // What one reading of the goods (and the parameters that follow them) costs.
    qint64 before = statements();
    // One read of the goods, and of the parameters that follow them, is measured so the row move
    // below can be checked against it.
    goods.Refresh(false, false);
    const qint64 oneRead = statements() - before;
    ASSERT_GT(oneRead, 0);

    before = statements();
    clickGridCell(grid, 3, cols[1]);
    // Moving to row 3 costs exactly one such read, and the screen remembers 3 as its last row.
    EXPECT_EQ(statements() - before, oneRead);
    EXPECT_EQ(s.lastRow(), 3);
    EXPECT_EQ(sorted(keys(goods)), keysOf(QStringLiteral("SELECT KalaVemakSN FROM aKalaVemak WHERE VemakID = 5.101 AND NoeVemakID = 3.101")));
    showRow(goods, key("209.101"));
    EXPECT_EQ(keys(*s.DV_Parameter), QStringList{"4.101"});
    before = statements();
    // A further click in the same row reads nothing again.
    clickGridCell(grid, 3, cols[0]);
    EXPECT_EQ(statements(), before);
}

// With no assignments the pairs list is empty. The goods get the no-rows condition instead of a
// pair filter.
TEST_F(ProductionParametersTest, WithoutAssignmentsNoGoodsAndNoParameters)
{
    warehouse().Execute(QStringLiteral("DELETE FROM AproductionParameter"));
    warehouse().Execute(QStringLiteral("DELETE FROM aKalaVemak"));
    Frm_OrderingParameters &s = openProduction();
    EXPECT_EQ(s.DV_Vemak->DataRows(), 0);
    EXPECT_EQ(s.DV_KalaVemak->SQLWhere(), Frm_OrderingParameters::kNoRows);
    EXPECT_EQ(s.DV_KalaVemak->DataRows(), 0);
    EXPECT_EQ(s.DV_Parameter->DataRows(), 0);
    const qint64 before = statements();
    // Calling the row-change handler directly on an empty grid runs no statement and shows no box.
    s.Grid_RowColChange();
    EXPECT_EQ(statements(), before);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(ProductionParametersTest, TheEditorsOfAWarehouseAndTheirRights)
{
    core::SessionState &s = core::session();
    const qint32 keyOption = s.gSNOption;
    // The ID column is visible under both key options. The option is restored afterwards so the
    // rest of the test runs as the session had it.
    for (qint32 option : {0, 1}) {
        s.gSNOption = option;
        Frm_aUserVemakForparameter &w = openScreen<Frm_aUserVemakForparameter>("Frm_aUserVemakForparameter");
        const int id = column(*w.DV_aUserVemakForparameter, QStringLiteral("ID"));
        ASSERT_GE(id, 0);
        EXPECT_FALSE(w.DV_aUserVemakForparameter->FlexGrid()->ColHidden(id)) << "key option " << option;
    }
    s.gSNOption = keyOption;

    Frm_aUserVemakForparameter &w = openScreen<Frm_aUserVemakForparameter>("Frm_aUserVemakForparameter");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("دسترسي وماک - پارامترهاي سفارش دهي"));
    dataview::CXDataView &vemak = *w.DV_aVemak;
    dataview::CXDataView &users = *w.DV_aUserVemakForparameter;
    // Only warehouses that have a site are listed.
    EXPECT_EQ(sorted(columnTexts(vemak, QStringLiteral("VemakCode"))), (QStringList{"11", "15", "21"})) << "no warehouse without a site";
    showRow(vemak, key("1.101"));
    EXPECT_EQ(keys(users), (QStringList{"1.101", "2.101"}));

    const struct {
        const char *user;
        bool stored;
    } cases[] = {{"3 - كارشناس دو محل", true}, {"1 - مدير سيستم", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        boxes.clear();
        const qint64 before = count(QStringLiteral("aUserVemakForparameter"));
        press(users, CmdNew);
        typeCell(users, QStringLiteral("UserID"), QString::fromUtf8(c.user));
        saveRow(users);
        EXPECT_EQ(users.State() == 0, c.stored) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(count(QStringLiteral("aUserVemakForparameter")), before + (c.stored ? 1 : 0));
        if (!c.stored) {
            EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("اين كاربر قبلا براي اين وماک ثبت شده است")))
                << boxes.texts().join(u'|').toStdString();
            // Aborting leaves edit mode, so the next case can start a new row.
            press(users, CmdAbort);
        }
    }
    // Exactly one row for user 3 shows that the accepted case stored it only once.
    EXPECT_EQ(count(QStringLiteral("aUserVemakForparameter"), QStringLiteral("VemakID = 1.101 AND UserID = 3")), 1);

    loginAs(2);
    Frm_aUserVemakForparameter &clerk = openScreen<Frm_aUserVemakForparameter>("Frm_aUserVemakForparameter");
    // The clerk has access right 0 here, so no change command is offered.
    EXPECT_EQ(clerk.DV_aUserVemakForparameter->AccessRight(), 0);
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(*clerk.DV_aUserVemakForparameter, command)) << command;
}

TEST_F(ProductionParametersTest, ExportLevelsOfSoldGoodsOncePerProductHelpAndRights)
{
    Frm_aKalaExportMatlob &w = openScreen<Frm_aKalaExportMatlob>("Frm_aKalaExportMatlob");
    dataview::CXDataView &levels = *w.DV_aKalaExportMatlob;
    EXPECT_EQ(keys(levels), (QStringList{"1.101", "2.101", "3.101"}));
    const datalib::DvField &kala = levels.Fields()(QStringLiteral("kalaID"));
    // The product combo offers only goods that have a sales code, so goods item 1.101 is missing
    // from it.
    EXPECT_EQ(sorted(comboKeysOf(kala)), keysOf(QStringLiteral("SELECT KalaSN FROM aKala WHERE ForooshCode IS NOT NULL")));
    EXPECT_FALSE(comboKeysOf(kala).contains(QStringLiteral("1.101"))) << "a goods item without a sales code";
    const int product = shownColumn(levels, QStringLiteral("kalaID"));
    const int level = shownColumn(levels, QStringLiteral("Matlob"));
    ASSERT_GE(product, 0);
    ASSERT_GE(level, 0);
    EXPECT_EQ(levels.FlexGrid()->TextMatrix(0, product), QStringLiteral("كالا"));
    EXPECT_EQ(levels.FlexGrid()->TextMatrix(0, level), QStringLiteral("سطح مطلوب"));

    // The product names are built in the combo's own form, code, dash, then description, so typing
    // them chooses the entry.
    const QString soldName = scalar(QStringLiteral("SELECT CONVERT(varchar, KalaCode) + ' - ' + Dsc FROM aKala WHERE KalaSN = 217.101")).toString();
    const QString firstName = scalar(QStringLiteral("SELECT CONVERT(varchar, KalaCode) + ' - ' + Dsc FROM aKala WHERE KalaSN = 215.101")).toString();
    // A new product's level, a second level of a product, a level without a product.
    const struct {
        QString product;
        const char *refusal;
    } cases[] = {{soldName, nullptr}, {firstName, "براي اين كالا قبلا سطح مطلوب ثبت شده است"}, {QString(), "وارد نشده است"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.product.toStdString());
        boxes.clear();
        const qint64 before = count(QStringLiteral("aKalaExportMatlob"));
        press(levels, CmdNew);
        if (!c.product.isEmpty())
            typeCell(levels, QStringLiteral("kalaID"), c.product);
        typeCell(levels, QStringLiteral("Matlob"), QStringLiteral("450"));
        saveRow(levels);
        EXPECT_EQ(levels.State() == 0, !c.refusal) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(count(QStringLiteral("aKalaExportMatlob")), before + (c.refusal ? 0 : 1));
        if (c.refusal) {
            EXPECT_TRUE(boxes.texts().join(u'|').contains(QString::fromUtf8(c.refusal))) << boxes.texts().join(u'|').toStdString();
            press(levels, CmdAbort);
        }
    }
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Matlob FROM aKalaExportMatlob WHERE kalaID = 217.101"))), QStringLiteral("450"));

    // Shift+F1 asks for no help. F1 alone asks for the fourth help page.
    QTest::keyClick(&w, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(services.calls.isEmpty());
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\Parametrhay Sefareshdehi4.htm")});

    loginAs(2);
    Frm_aKalaExportMatlob &clerk = openScreen<Frm_aKalaExportMatlob>("Frm_aKalaExportMatlob");
    EXPECT_EQ(clerk.DV_aKalaExportMatlob->AccessRight(), 8);
    // The clerk sees four rows, the three demo rows plus the one added above, with access right 8
    // and no change commands.
    EXPECT_EQ(clerk.DV_aKalaExportMatlob->DataRows(), 4);
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(*clerk.DV_aKalaExportMatlob, command)) << command;
    Frm_OrderingParameters &production = openProduction();
    EXPECT_EQ(production.DV_Parameter->AccessRight(), 8);
    EXPECT_FALSE(offered(*production.DV_Parameter, CmdNew));
}

}  // namespace
