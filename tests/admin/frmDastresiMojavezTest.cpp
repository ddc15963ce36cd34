// The workflow-roles screen driven offscreen: the five views and their chain of masters, the
// rights of each (the periods and links for whoever opens the screen, the roles and goods
// scope by their tables' rights), today's date proposed for a new period across 1399/1400,
// new role, link and goods rows keyed by the site, the supervised-row list limited on New and
// Edit only, and the close button.

#include "AdminFixture.h"

#include "admin/Screens.h"
#include "admin/frmDastresiMojavez.h"

#include <QPushButton>

using namespace vemak;
using namespace vemak::test;
using admin::frmDastresiMojavez;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdRefresh;
using datalib::CmdSave;

namespace {

class frmDastresiMojavezTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        admin::registerAdminScreens();
    }
    frmDastresiMojavez &open() { return openScreen<frmDastresiMojavez>("frmDastresiMojavez"); }
    frmDastresiMojavez &w() { return *static_cast<frmDastresiMojavez *>(screen.get()); }
    dataview::CXDataView &types() { return *w().tarakoneshView(); }
    dataview::CXDataView &periods() { return *w().periodView(); }
    dataview::CXDataView &roles() { return *w().roleView(); }
    dataview::CXDataView &links() { return *w().DataViewUser(); }
    dataview::CXDataView &goods() { return *w().goodsView(); }
    void showType(int transaction) { showRow(types(), QVariant(qint64(transaction))); }
    // The key the site 0.101 gives a new row of a table: one above its largest serial.
    QString nextKey(const QString &table, const QString &column)
    {
        qint64 last = 0;
        datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT %1 FROM %2").arg(column, table));
        for (; !rs.eof(); rs.moveNext()) {
            const QString k = dbvalue::toText(rs.value(0));
            if (k.endsWith(QStringLiteral(".101")))
                last = std::max(last, k.section(u'.', 0, 0).toLongLong());
        }
        return QString::number(last + 1) + QStringLiteral(".101");
    }
    QStringList supervisedChoices()
    {
        QStringList list;
        for (const datalib::ComboEntry &e : links().Fields()(QStringLiteral("DastresiDarkhastID2")).comboList())
            list << dbvalue::toText(e.key);
        list.sort();
        return list;
    }
};

TEST_F(frmDastresiMojavezTest, TheViewsFollowTheTransactionTypeAndTheRoleRow)
{
    open();
    showType(104);
    EXPECT_EQ(keys(periods()), (QStringList{QStringLiteral("1.101"), QStringLiteral("2.101")}));
    EXPECT_EQ(keys(roles()), (QStringList{QStringLiteral("2.101"), QStringLiteral("1.101"), QStringLiteral("3.101"),
                                          QStringLiteral("34008.101"), QStringLiteral("34005.101"), QStringLiteral("34009.101")}))
        << "by warehouse, transaction, warehouse type and user";
    const struct {
        const char *role;
        QStringList links;
        QStringList goods;
    } cases[] = {
        {"1.101", {}, {QStringLiteral("1.101"), QStringLiteral("2.101")}},
        {"2.101", {QStringLiteral("1.101")}, {}},
        {"3.101", {QStringLiteral("2.101")}, {}},
        // the product warehouse's road: the administrator over the clerk, user 3 over him
        {"34008.101", {QStringLiteral("34005.101")}, {}},
        {"34009.101", {QStringLiteral("34006.101")}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        showRow(roles(), key(c.role));
        EXPECT_EQ(keys(links()), c.links);
        EXPECT_EQ(keys(goods()), c.goods);
    }
    showRow(roles(), key("3.101"));
    datalib::FlexGrid &l = *links().FlexGrid();
    EXPECT_EQ(l.TextMatrix(1, shownColumn(links(), QStringLiteral("DastresiDarkhastID2"))),
              QStringLiteral("1 - مدير سيستم / واحد توليد / وماک مركزي كارخانه / مواد اوليه / تاييد كننده"));
    datalib::FlexGrid &r = *roles().FlexGrid();
    EXPECT_EQ(r.TextMatrix(0, shownColumn(roles(), QStringLiteral("DepID"))), QStringLiteral("واحد صدور مجوز"));
    EXPECT_EQ(r.TextMatrix(0, shownColumn(roles(), QStringLiteral("res2f"))), QStringLiteral("دسترسي گروه كالا"));
    showType(105);
    EXPECT_EQ(keys(roles()), (QStringList{QStringLiteral("4.101"), QStringLiteral("5.101"), QStringLiteral("73001.101"),
                                          QStringLiteral("73000.101")}));
    EXPECT_EQ(keys(periods()), QStringList{QStringLiteral("3.101")});
}

TEST_F(frmDastresiMojavezTest, PeriodsAndLinksForWhoeverOpensRolesAndGoodsByTheirRights)
{
    const struct {
        qint32 user;
        int roleMask;
        int goodsMask;
    } cases[] = {{1, 15, 15}, {2, 8, 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        loginAs(c.user);
        open();
        showType(104);
        EXPECT_EQ(periods().AccessRight(), 15);
        EXPECT_EQ(links().AccessRight(), 15);
        EXPECT_EQ(roles().AccessRight(), c.roleMask);
        EXPECT_EQ(goods().AccessRight(), c.goodsMask);
        showRow(roles(), key("2.101"));  // a role row with a link
        for (int command : {CmdNew, CmdEdit, CmdDelete}) {
            EXPECT_TRUE(offered(periods(), command)) << command;
            EXPECT_TRUE(offered(links(), command)) << command;
            EXPECT_EQ(offered(roles(), command), c.roleMask == 15) << command;
        }
        showRow(roles(), key("1.101"));  // a role row with goods
        for (int command : {CmdNew, CmdEdit, CmdDelete})
            EXPECT_EQ(offered(goods(), command), c.goodsMask == 15) << command;
        screen.reset();
    }
}

TEST_F(frmDastresiMojavezTest, ANewPeriodProposesTodayInTheStoredForm)
{
    const struct {
        QDate today;
        const char *stored;
    } cases[] = {
        {QDate(2024, 5, 22), "030302"},
        {QDate(2021, 3, 20), "991230"},  // 1399 is a leap year
        {QDate(2021, 3, 21), "000101"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        clock.set(QDateTime(c.today, QTime(9, 0)));
        open();
        showType(116);
        press(periods(), CmdNew);
        EXPECT_EQ(periods().Fields()(QStringLiteral("Fdate")).Value().toString(), QString::fromLatin1(c.stored));
        typeCell(periods(), QStringLiteral("Roz"), QStringLiteral("20"));
        press(periods(), CmdSave);
        ASSERT_EQ(periods().State(), 0) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT Fdate FROM TMojavezTarakoneshRoz WHERE TarakoneshID = 116 AND Fdate = ?"),
                         {QString::fromLatin1(c.stored)})
                      .toString(),
                  QString::fromLatin1(c.stored));
        screen.reset();
    }
    EXPECT_EQ(count(QStringLiteral("TMojavezTarakoneshRoz"), QStringLiteral("TarakoneshID = 116 AND MojavezTarakoneshRozSn >= 4")), 3)
        << "each new period keyed by the site's next serial";
}

TEST_F(frmDastresiMojavezTest, NewRoleLinkAndGoodsRowsTakeTheSitesKeys)
{
    open();
    showType(104);
    const QString roleKey = nextKey(QStringLiteral("tDastresiDarkhast"), QStringLiteral("DastresiDarkhastSN"));
    const QString linkKey = nextKey(QStringLiteral("TDastresiDarkhastUser2"), QStringLiteral("DastresiDarkhastUserSn"));
    press(roles(), CmdNew);
    typeCell(roles(), QStringLiteral("UserID"), QStringLiteral("2 - انباردار"));
    typeCell(roles(), QStringLiteral("DepID"), QStringLiteral("واحد خريد"));
    typeCell(roles(), QStringLiteral("VemakID"), QStringLiteral("وماک توليد"));
    typeCell(roles(), QStringLiteral("NoeVemakID"), QStringLiteral("محصول"));
    tickCell(roles(), QStringLiteral("DarkhastKonandeh"), true);
    press(roles(), CmdSave);
    ASSERT_EQ(roles().State(), 0) << boxes.texts().join(u'|').toStdString();
    const datalib::Recordset role = warehouse().Execute(QStringLiteral(
        "SELECT DastresiDarkhastSN, DepID, TarakoneshID, DarkhastKonandeh, TaeedKonandeh, res2f FROM tDastresiDarkhast "
        "WHERE UserID = 2 AND VemakID = 5.101 AND DepID = 3.101"));
    ASSERT_EQ(role.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(role.value(0)), roleKey);
    EXPECT_EQ(dbvalue::toText(role.value(1)), QStringLiteral("3.101"));
    EXPECT_EQ(role.value(2).toInt(), 104);
    EXPECT_EQ(role.value(3).toInt(), 1);
    EXPECT_EQ(role.value(5).toInt(), 0) << "no goods groups by default";

    showRow(roles(), key(roleKey.toLatin1().constData()));
    press(goods(), CmdNew);
    typeCell(goods(), QStringLiteral("NoeKalaID"), QStringLiteral("محصول"));
    typeCell(goods(), QStringLiteral("GorooheKalaID"), QStringLiteral("ابزارآلات"));
    typeCell(goods(), QStringLiteral("Tozih"), QStringLiteral("ابزار خط توليد"));
    press(goods(), CmdSave);
    ASSERT_EQ(goods().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("tDastresiDarkhastKala"),
                    QStringLiteral("DastresiDarkhastKalaSN = 3.101 AND DastresiDarkhastID = ? AND HavetAccess = 0 "
                                   "AND NoeKalaID = 3.101 AND GorooheKalaID = 4.101"),
                    {key(roleKey.toLatin1().constData())}),
              1);

    showRow(roles(), key("2.101"));
    press(links(), CmdNew);
    typeCell(links(), QStringLiteral("DastresiDarkhastID2"),
             QStringLiteral("3 - كارشناس دو محل / واحد تعميرات / وماک مركزي كارخانه / مواد اوليه / تصويب كننده"));
    press(links(), CmdSave);
    ASSERT_EQ(links().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("TDastresiDarkhastUser2"),
                    QStringLiteral("DastresiDarkhastUserSn = ? AND DastresiDarkhastID = 2.101 AND DastresiDarkhastID2 = 3.101"),
                    {key(linkKey.toLatin1().constData())}),
              1);

    // A role row that others name cannot go.
    showRow(roles(), key("1.101"));
    boxes.answer(os::MbResultYes);
    press(roles(), CmdDelete);
    EXPECT_EQ(count(QStringLiteral("tDastresiDarkhast"), QStringLiteral("DastresiDarkhastSN = 1.101")), 1);
}

TEST_F(frmDastresiMojavezTest, TheAdministratorEditsAndDeletesInEachView)
{
    open();
    showType(104);
    // A period.
    showRow(periods(), key("2.101"));
    press(periods(), CmdEdit);
    typeCell(periods(), QStringLiteral("Roz"), QStringLiteral("20"));
    press(periods(), CmdSave);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Roz FROM TMojavezTarakoneshRoz WHERE MojavezTarakoneshRozSn = 2.101")).toInt(), 20);
    showRow(periods(), key("1.101"));
    boxes.answer(os::MbResultYes);
    press(periods(), CmdDelete);
    EXPECT_EQ(keys(periods()), QStringList{QStringLiteral("2.101")});
    // A role row.
    showRow(roles(), key("3.101"));
    press(roles(), CmdEdit);
    tickCell(roles(), QStringLiteral("TaeedKonandeh"), true);
    press(roles(), CmdSave);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TaeedKonandeh FROM tDastresiDarkhast WHERE DastresiDarkhastSN = 3.101")).toInt(), 1);
    // A link: user 3's row now supervises the clerk's.
    ASSERT_EQ(keys(links()), QStringList{QStringLiteral("2.101")});
    press(links(), CmdEdit);
    typeCell(links(), QStringLiteral("DastresiDarkhastID2"),
             QStringLiteral("2 - انباردار / واحد توليد / وماک مركزي كارخانه / مواد اوليه / درخواست كننده"));
    press(links(), CmdSave);
    ASSERT_EQ(links().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT DastresiDarkhastID2 FROM TDastresiDarkhastUser2 WHERE DastresiDarkhastUserSn = 2.101"))),
              QStringLiteral("1.101"));
    boxes.answer(os::MbResultYes);
    press(links(), CmdDelete);
    EXPECT_EQ(count(QStringLiteral("TDastresiDarkhastUser2"), QStringLiteral("DastresiDarkhastUserSn = 2.101")), 0);
    // The goods scope.
    showRow(roles(), key("1.101"));
    showRow(goods(), key("1.101"));
    press(goods(), CmdEdit);
    typeCell(goods(), QStringLiteral("Tozih"), QStringLiteral("فقط مواد شيميايي"));
    press(goods(), CmdSave);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Tozih FROM tDastresiDarkhastKala WHERE DastresiDarkhastKalaSN = 1.101")).toString(),
              QStringLiteral("فقط مواد شيميايي"));
    showRow(goods(), key("2.101"));
    boxes.answer(os::MbResultYes);
    press(goods(), CmdDelete);
    EXPECT_EQ(keys(goods()), QStringList{QStringLiteral("1.101")});
    // A role row nobody names goes.
    showType(105);
    showRow(roles(), key("5.101"));
    boxes.answer(os::MbResultYes);
    press(roles(), CmdDelete);
    EXPECT_EQ(keys(roles()), (QStringList{QStringLiteral("4.101"), QStringLiteral("73001.101"), QStringLiteral("73000.101")}));
}

TEST_F(frmDastresiMojavezTest, TheSupervisedRowListIsLimitedOnNewAndEditOnly)
{
    open();
    showType(104);
    showRow(roles(), key("2.101"));  // raw materials of the central warehouse
    const QStringList sameScope{QStringLiteral("1.101"), QStringLiteral("2.101"), QStringLiteral("3.101")};
    const QStringList every{QStringLiteral("1.101"),     QStringLiteral("1.102"),     QStringLiteral("2.101"),
                            QStringLiteral("3.101"),     QStringLiteral("34001.101"), QStringLiteral("34002.101"),
                            QStringLiteral("34003.101"), QStringLiteral("34004.101"), QStringLiteral("34005.101"),
                            QStringLiteral("34006.101"), QStringLiteral("34007.101"), QStringLiteral("34008.101"),
                            QStringLiteral("34009.101"), QStringLiteral("37000.101"), QStringLiteral("37001.101"),
                            QStringLiteral("37002.101"), QStringLiteral("4.101"),     QStringLiteral("5.101"),
                            QStringLiteral("53000.101"), QStringLiteral("73000.101"), QStringLiteral("73001.101")};
    EXPECT_EQ(supervisedChoices(), every);
    const struct {
        const char *what;
        int command;
        QStringList choices;
    } cases[] = {
        {"New", CmdNew, sameScope},
        {"Abort", CmdAbort, every},
        {"Edit", CmdEdit, sameScope},
        {"Save", CmdSave, every},
        {"Refresh", CmdRefresh, every},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.command == CmdRefresh)
            links().DataView().engine().runCommand(CmdRefresh);
        else
            press(links(), c.command);
        EXPECT_EQ(supervisedChoices(), c.choices);
    }
    // The limit follows the selected role row: the central warehouse's transfer role offers
    // only itself.
    showType(105);
    showRow(roles(), key("4.101"));
    press(links(), CmdNew);
    EXPECT_EQ(supervisedChoices(), QStringList{QStringLiteral("4.101")});
    EXPECT_EQ(links().Fields()(QStringLiteral("DastresiDarkhastID2")).ComboWhereCondition(),
              QStringLiteral("DastresiDarkhastSn In (Select DastresiDarkhastSn from  TDastresiDarkhast Where  VemakID = ? and "
                             "noeVemakID  = ? and TarakoneshID = ?)"));
    press(links(), CmdAbort);
}

TEST_F(frmDastresiMojavezTest, TheCloseButtonClosesThePermitRowsPastTheirPeriodAtOnce)
{
    frmDastresiMojavez &s = open();
    EXPECT_EQ(s.Cmd_CloseRadifeMojavez->text(), QStringLiteral("بستن مجوزهاي باز"));
    QTest::mouseClick(s.Cmd_CloseRadifeMojavez, Qt::LeftButton);
    EXPECT_TRUE(boxes.shown().isEmpty()) << "no question, no message";
    // The demo's approved requests hold two of them, closed already.
    EXPECT_EQ(count(QStringLiteral("tMojavezHa"), QStringLiteral("Res1f = 1")), 5);
    QTest::mouseClick(s.Cmd_CloseRadifeMojavez, Qt::LeftButton);  // nothing open: runs all the same
    EXPECT_TRUE(boxes.shown().isEmpty());
    QTest::keyClick(&s, Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\MS Dastresi Mojavez.htm")});
}

}  // namespace
