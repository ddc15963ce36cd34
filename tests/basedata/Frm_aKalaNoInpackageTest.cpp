// The package capacities as a user keeps them: only active goods of the packaged kinds, a
// goods item in one of its three states (free, standard, per counterparty) with the commands
// that state allows, the standard capacity written once as its number or NULL, goods never
// made or deleted here, and a counterparty row added to a free goods item.

#include "BaseData4Fixture.h"

#include "basedata/Frm_aKalaNoInpackage.h"
#include "platform/datalib/RowStore.h"

using namespace vemak;
using namespace vemak::test;
using basedata::Frm_aKalaNoInpackage;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

// Reaches the screen's two views by casting the fixture's held screen pointer, so master() and
// detail() only work after open() has run and before the screen is reset.
class Frm_aKalaNoInpackageTest : public BaseData4ScreenTest {
protected:
    Frm_aKalaNoInpackage &open() { return openScreen<Frm_aKalaNoInpackage>("Frm_aKalaNoInpackage"); }
    dataview::CXDataView &master() { return *static_cast<Frm_aKalaNoInpackage *>(screen.get())->Dv_m(); }
    dataview::CXDataView &detail() { return *static_cast<Frm_aKalaNoInpackage *>(screen.get())->DV_D(); }
    // Reads the standard capacity straight from aKala by key, without going through the views, so
    // a test can tell a NULL column (a null QVariant) from a stored number.
    QVariant standard(const char *kalaSN) { return scalar(QStringLiteral("SELECT NoInpackage_Std FROM aKala WHERE KalaSN = ?"), {key(kalaSN)}); }
};

TEST_F(Frm_aKalaNoInpackageTest, ListsActiveGoodsOfThePackagedKindsOnly)
{
    // Gives one packaged goods item an IsActive of 2 before opening, so the list has to keep only
    // rows whose IsActive is exactly 1, not just drop rows holding 0.
    warehouse().Execute(QStringLiteral("UPDATE aKala SET IsActive = 2 WHERE KalaSN = 223.101"));
    open();
    // The expected count is rerun on the same join and filters, so it follows the seeded data and
    // is not a fixed number.
    EXPECT_EQ(master().DataRows(),
              count(QStringLiteral("SELECT COUNT(*) FROM aKala k INNER JOIN aNoeKala n ON n.NoeKalaSN = k.NoeKalaID "
                                   "WHERE k.IsActive = 1 AND n.NoeKalaType = 3")));
    const QStringList shown = keys(master());
    EXPECT_TRUE(shown.contains(QStringLiteral("215.101")));
    EXPECT_FALSE(shown.contains(QStringLiteral("223.101"))) << "inactive";
    EXPECT_FALSE(shown.contains(QStringLiteral("1.101"))) << "a raw material";
    EXPECT_EQ(master().Fields()(QStringLiteral("VahedeSanjesh")).Caption(), QStringLiteral("واحد سنجش"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(Frm_aKalaNoInpackageTest, EachStateOffersItsOwnCommands)
{
    open();
    // Each case is one goods item seeded in one state, with whether the master's edit is offered,
    // whether the detail's commands are offered and how many counterparty rows the detail shows.
    struct Case {
        const char *kala;
        bool masterEdit;
        bool detailCommands;
        int detailRows;
    } cases[] = {
        {"215.101", false, true, 2},  // per counterparty
        {"221.101", true, false, 0},  // standard
        {"222.101", true, true, 0},   // free
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kala);
        // Moving the master to the goods item brings the detail to that item's rows before the
        // counts and commands are read.
        showRow(master(), key(c.kala));
        EXPECT_EQ(detail().DataRows(), c.detailRows);
        EXPECT_EQ(offered(master(), CmdEdit), c.masterEdit);
        EXPECT_EQ(offered(detail(), CmdNew), c.detailCommands);
        EXPECT_FALSE(offered(master(), CmdNew)) << "goods are made on the goods screen";
        EXPECT_FALSE(offered(master(), CmdDelete)) << "goods are deleted on the goods screen";
        // Detail edit and delete are only asked for when there is a row to act on.
        if (c.detailRows > 0) {
            EXPECT_EQ(offered(detail(), CmdEdit), c.detailCommands);
            EXPECT_EQ(offered(detail(), CmdDelete), c.detailCommands);
        }
    }
}

TEST_F(Frm_aKalaNoInpackageTest, SaveWritesTheNumberOrNullOnce)
{
    open();
    struct Case {
        const char *typed;
        const char *stored;  // empty: NULL
    } cases[] = {{" 12 ", "12"}, {"12abc", "12"}, {"", ""}, {"abc", "0"}, {"۲۴", "24"}, {"7.5", "7.5"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        showRow(master(), key("222.101"));
        press(master(), CmdEdit);
        ASSERT_EQ(master().State(), 2);
        enterCell(master(), QStringLiteral("NoInpackage_Std"), QString::fromUtf8(c.typed));
        // Typing into the cell must leave the view in the state that CmdEdit gave it, so the save
        // below is the save of an edited row.
        ASSERT_EQ(master().State(), 2);
        QStringList writes;
        // Collects each statement the master runs through AfterSPExecute during the save. The
        // connection is dropped right after, so later cases do not add to this list.
        const QMetaObject::Connection watch = QObject::connect(
            &master(), &dataview::CXDataView::AfterSPExecute,
            [&writes](int, const datalib::StoreCommand &command) { writes << command.statement; });
        press(master(), CmdSave);
        QObject::disconnect(watch);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(master().State(), 0);
        const QVariant stored = standard("222.101");
        if (*c.stored == 0)
            EXPECT_TRUE(stored.isNull()) << stored.toString().toStdString();
        else
            EXPECT_EQ(dbvalue::toDecimal(stored), dec(c.stored));
        // A single save gives exactly one statement, and it has to start with UPDATE, in any
        // letter case.
        ASSERT_EQ(writes.size(), 1) << "one write of the row";
        EXPECT_TRUE(writes.at(0).startsWith(QStringLiteral("UPDATE"), Qt::CaseInsensitive)) << writes.at(0).toStdString();
    }
}

TEST_F(Frm_aKalaNoInpackageTest, ClearingTheStandardFreesTheGoodsForCounterpartyRows)
{
    open();
    showRow(master(), key("221.101"));
    EXPECT_FALSE(offered(detail(), CmdNew));
    press(master(), CmdEdit);
    // An empty text clears the standard to NULL, as the empty case of the save test shows.
    enterCell(master(), QStringLiteral("NoInpackage_Std"), QString());
    press(master(), CmdSave);
    EXPECT_TRUE(standard("221.101").isNull());
    // Moving away and back shows the item again, so its commands are decided from the now-NULL
    // standard.
    showRow(master(), key("222.101"));
    showRow(master(), key("221.101"));
    ASSERT_TRUE(offered(detail(), CmdNew));
    press(detail(), CmdNew);
    // The counterparty cell takes the look-up's text, which is the code, then ' _ ', then the
    // description.
    const QString taraf = scalar(QStringLiteral("SELECT Convert(Varchar(10),TarafeSanadCode) + ' _ ' + Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 8.101")).toString();
    enterCell(detail(), QStringLiteral("TarafeSanad"), taraf);
    enterCell(detail(), QStringLiteral("NoInpackage"), QStringLiteral("30"));
    press(detail(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKalaNoInpackage WHERE KalaID = 221.101 AND TarafeSanadID = 8.101 AND NoInpackage = 30")), 1);
    // Now that there is a counterparty row and no standard, the item behaves like 215.101 in the
    // state test and the master's edit is withheld.
    EXPECT_FALSE(offered(master(), CmdEdit)) << "now per counterparty";
}

TEST_F(Frm_aKalaNoInpackageTest, TheCapacityOfATypedText)
{
    // A null value means capacityOf returns no value. '-3' keeps its sign, '1.25kg' stops at the
    // letters, '1.2.3' stops at the second point and gives 1.2, and Eastern digits are read as
    // their Western values.
    struct Case {
        const char *text;
        const char *value;  // nullptr: none
    } cases[] = {{"", nullptr}, {"   ", nullptr}, {" 12 ", "12"}, {"12abc", "12"}, {"abc", "0"}, {"-3", "-3"},
                 {"1.25kg", "1.25"}, {"۱۲", "12"}, {"٣", "3"}, {"1.2.3", "1.2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Decimal> v = Frm_aKalaNoInpackage::capacityOf(QString::fromUtf8(c.text));
        if (!c.value)
            EXPECT_FALSE(v.has_value());
        else
            EXPECT_EQ(v, dec(c.value));
    }
}

TEST_F(Frm_aKalaNoInpackageTest, HelpAndClosing)
{
    Frm_aKalaNoInpackage &w = open();
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")),
              QStringList{QStringLiteral("ShowHtmlHelp:Html\\Capacity Per Pocket of Kala.htm")});
    // After close, both view accessors return null while the window object itself can still be
    // asked for them.
    w.close();
    EXPECT_EQ(w.Dv_m(), nullptr);
    EXPECT_EQ(w.DV_D(), nullptr);
}

}  // namespace
