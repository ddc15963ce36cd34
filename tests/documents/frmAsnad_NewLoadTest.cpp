// The document screen's windows as they open: the list of each family, the rights of its two
// views, its buttons and help, the types it offers and the statements an opening sends.

#include "DocumentScreenFixture.h"

using namespace vemak;
using namespace vemak::test;
using documents::frmAsnad_New;

namespace {

class frmAsnad_NewLoad : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        // Working year 1403: the list runs from 030101 through 040101.
        addDocument("101.101", 1, "030215");
        addDocument("102.101", 14, "030216");            // a shortage correction: no receipt
        addDocument("103.101", 5, "040101");             // the next year's first day is still in
        addDocument("104.101", 1, "040102");             // after it
        addDocument("105.101", 1, "021229");             // the year before
        addDocument("106.101", 1, "030220", "1.101", "5.101");  // another warehouse
        addDocument("107.101", 2, "030221", "3.101");    // a type of warehouse the user has not here
        addDocument("108.101", 10, "030222", "2.101");
        addDocument("201.101", 101, "030301");
        addDocument("202.101", 114, "030302");           // a surplus correction: no issue
        addDocument("203.101", 105, "030303", "2.101");
        addDocument("204.101", 190, "030304");           // outside the issue types
        addDocument("301.101", 80, "030101");
        addDocument("401.101", 81, "030305");
        addDocument("402.101", 181, "030306");
    }
};

struct FamilyCase {
    qint32 family;
    QStringList listed;
    QStringList types;
    const char *help;
    const char *card;  // nullptr: never shown
    bool contractor;
    int rowsMask;
    bool rowsInGrid;
};

TEST_F(frmAsnad_NewLoad, EachFamilyListsItsDocumentsWithItsRightsButtonsHelpAndTypes)
{
    const QList<FamilyCase> cases = {
        {1, {"101.101", "103.101", "108.101"}, {"1", "2", "3", "4", "5", "6", "7", "9", "10", "11", "16", "18", "20"},
         "Html\\Resid.htm", "درج کارت", true, 15, true},
        {101, {"201.101", "203.101"}, {"101", "102", "103", "104", "105", "106", "107", "109", "116", "117"},
         "Html\\Havale.htm", "تخصيص کارت", true, 15, true},
        {80, {"301.101"}, {"80"}, "Html\\Mojodi Aval Dore.htm", nullptr, false, 15, true},
        {81, {"401.101"}, {"81"}, "Html\\Eslahie Havale.htm", "تخصيص کارت", false, 4, false},
        {181, {"402.101"}, {"181"}, "Html\\Eslahie Resid.htm", "درج کارت", false, 4, false},
    };
    for (const FamilyCase &c : cases) {
        SCOPED_TRACE(c.family);
        frmAsnad_New &w = openFamily(c.family);
        EXPECT_EQ(w.NoeTarakoneshID, c.family);
        EXPECT_EQ(w.TarakoneshID(), c.family);
        EXPECT_EQ(listed(w), c.listed) << w.DV_aSanad()->Sql().toStdString();
        EXPECT_EQ(w.DV_aSanad()->AccessRight(), 15);
        EXPECT_EQ(w.DV_aRadifeSanad()->AccessRight(), c.rowsMask);
        EXPECT_FALSE(w.DV_aSanad()->EditInGrid());
        EXPECT_EQ(w.DV_aRadifeSanad()->EditInGrid(), c.rowsInGrid);
        EXPECT_EQ(w.cmdKarteShenasaee->isVisible(), c.card != nullptr);
        if (c.card)
            EXPECT_EQ(w.cmdKarteShenasaee->text(), QString::fromUtf8(c.card));
        EXPECT_EQ(w.Command1->isVisible(), c.contractor);
        EXPECT_EQ(offeredKeys(*w.DV_aSanad(), QStringLiteral("TarakoneshID")), c.types);
        services.calls.clear();
        QTest::keyClick(&w, Qt::Key_F1);
        EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:") + QString::fromUtf8(c.help)});
        for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
            services.calls.clear();
            QTest::keyClick(&w, Qt::Key_F1, held);
            EXPECT_TRUE(services.calls.isEmpty()) << held;
        }
        screens.clear();
    }
}

}  // namespace

namespace {

// The clerk's masks: receipts and issues without delete, corrections to look at.
TEST_F(frmAsnad_NewLoad, TheClerksMasksShowTheirLimitsInBothViews)
{
    loginAs(2, QString::fromUtf8(kFactory));
    const struct {
        qint32 family;
        int header;
        int rows;
        bool rowsInGrid;
    } cases[] = {{1, 11, 11, true}, {101, 11, 11, true}, {81, 8, 8, false}, {181, 8, 8, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        frmAsnad_New &w = openFamily(c.family);
        EXPECT_EQ(w.DV_aSanad()->AccessRight(), c.header);
        EXPECT_EQ(w.DV_aRadifeSanad()->AccessRight(), c.rows);
        EXPECT_EQ(w.DV_aRadifeSanad()->EditInGrid(), c.rowsInGrid);
        EXPECT_FALSE(offered(*w.DV_aSanad(), datalib::CmdDelete));
        EXPECT_EQ(offered(*w.DV_aSanad(), datalib::CmdNew), c.header == 11);
        // The clerk may look at cards: the button shows.
        EXPECT_TRUE(w.cmdKarteShenasaee->isVisible());
        screens.clear();
    }
}

// The card button asks for view alone: one more right on the card item hides it.
TEST_F(frmAsnad_NewLoad, TheCardButtonHidesForAnyRightBeyondView)
{
    const struct {
        bool ins, upd, del;
        bool shown;
    } cases[] = {{false, false, false, true}, {true, false, false, false}, {false, true, false, false},
                 {false, false, true, false}, {true, true, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ins << c.upd << c.del);
        setGroupRight("1.101", QStringLiteral("FrmaKarteShenasaee"), c.ins, c.upd, c.del);
        for (qint32 family : {1, 101, 81, 181}) {
            frmAsnad_New &w = openFamily(family);
            EXPECT_EQ(w.cmdKarteShenasaee->isVisible(), c.shown) << family;
            screens.clear();
        }
    }
}

// The goods list of the rows is empty after the load; the family's condition, kept aside,
// admits goods that are only temporarily inactive (2) on the issues side alone.
TEST_F(frmAsnad_NewLoad, TheRowsGoodsListStartsEmptyAndTheIssuesConditionAdmitsInactiveGoods)
{
    warehouse().Execute(QStringLiteral("UPDATE aKala SET IsActive = 2 WHERE KalaSN = 4.101"));
    warehouse().Execute(QStringLiteral("UPDATE aKala SET IsActive = 3 WHERE KalaSN = 5.101"));
    const QString elsewhere = dbvalue::toText(scalar(QStringLiteral(
        "SELECT MIN(KalaSN) FROM aKala WHERE IsActive = 1 AND KalaSN NOT IN (SELECT KalaID FROM aKalaVemak WHERE VemakID = 1.101)")));
    const struct {
        qint32 family;
        bool inactiveOffered;
    } cases[] = {{1, false}, {101, true}, {80, false}, {81, false}, {181, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        frmAsnad_New &w = openFamily(c.family);
        datalib::DvField &goods = w.DV_aRadifeSanad()->Fields()(QStringLiteral("KalaID"));
        EXPECT_EQ(goods.ComboWhereCondition(), QStringLiteral("1<>1"));
        goods.RefreshCombo();
        EXPECT_TRUE(offeredKeys(*w.DV_aRadifeSanad(), QStringLiteral("KalaID")).isEmpty());
        ASSERT_NE(w.KalaGridCombo, nullptr);
        EXPECT_EQ(w.KalaGridCombo, goods.Component());

        // What a row command puts back.
        goods.setComboWhereCondition(w.KalaWhereCondition().sql, w.KalaWhereCondition().params);
        goods.RefreshCombo();
        const QStringList offeredGoods = offeredKeys(*w.DV_aRadifeSanad(), QStringLiteral("KalaID"));
        EXPECT_TRUE(offeredGoods.contains(QStringLiteral("1.101")));
        EXPECT_EQ(offeredGoods.contains(QStringLiteral("4.101")), c.inactiveOffered);
        EXPECT_FALSE(offeredGoods.contains(QStringLiteral("5.101")));
        // Goods not listed for the warehouse are never offered.
        ASSERT_FALSE(elsewhere.isEmpty());
        EXPECT_FALSE(offeredGoods.contains(elsewhere));
        screens.clear();
    }
}

// The warehouse-type list: the user's enabled types of the warehouse, less a type whose
// stocktaking period here is in state 2.
TEST_F(frmAsnad_NewLoad, AWarehouseTypeInStocktakingStateTwoIsNotOffered)
{
    {
        frmAsnad_New &w = openFamily(1);
        EXPECT_EQ(offeredKeys(*w.DV_aSanad(), QStringLiteral("NoeVemakID")), (QStringList{"1.101", "2.101"}));
        screens.clear();
    }
    warehouse().Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakID, NoeVemakID, Vaziyat4) "
                                       "VALUES (901.101, 1.101, 2.101, 2)"));
    // A period of another warehouse, or in another state, leaves the type offered.
    warehouse().Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakID, NoeVemakID, Vaziyat4) "
                                       "VALUES (902.101, 5.101, 1.101, 2)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakID, NoeVemakID, Vaziyat4) "
                                       "VALUES (903.101, 1.101, 1.101, 3)"));
    frmAsnad_New &w = openFamily(101);
    EXPECT_EQ(offeredKeys(*w.DV_aSanad(), QStringLiteral("NoeVemakID")), (QStringList{"1.101"}));
}

// Opening a window costs a fixed number of statements, however many documents it lists.
TEST_F(frmAsnad_NewLoad, OpeningAWindowSendsAFixedNumberOfStatements)
{
    const qint64 before = statements();
    openFamily(1);
    const qint64 fewDocuments = statements() - before;
    screens.clear();
    for (int i = 0; i < 40; ++i)
        addDocument(QString("%1.101").arg(500 + i).toLatin1().constData(), 1, "030310");
    const qint64 again = statements();
    openFamily(1);
    EXPECT_EQ(statements() - again, fewDocuments);
    // Among them the requirement values the layout asks for when the rows grid is formatted,
    // whether the type's goods link to the sales master data, the catalogue read that looks
    // the rows' unit up by its name, and the cards on the shown document's rows, which its
    // delete is held to (both card tables in one statement).
    EXPECT_EQ(fewDocuments, 33);
}

}  // namespace

namespace {

// The demo's rights on the screen's own access items: view alone on the card and the prints
// for both, every right on the state change for the administrator and none for the clerk.
TEST_F(frmAsnad_NewLoad, TheDemoGivesTheCardPrintAndStateChangeItemsTheirRights)
{
    const QStringList viewAlone = {"FrmaKarteShenasaee", "PrintResid", "PrintHavaleh", "PrintMojoodieAvaleDoreh",
                                   "PrintEslahiehHavaleh", "PrintEslahiehResid"};
    const struct {
        qint32 user;
        int stateChange;
        int receipts, issues, openingStock, corrections;
    } cases[] = {{1, 15, 15, 15, 15, 15}, {2, 0, 11, 11, 0, 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        loginAs(c.user, QString::fromUtf8(kFactory));
        for (const QString &name : viewAlone)
            EXPECT_EQ(session::GetAccessRight(name), 8) << name.toStdString();
        EXPECT_EQ(session::GetAccessRight(QStringLiteral("cmdChangeVaziat")), c.stateChange);
        EXPECT_EQ(session::GetAccessRight(QStringLiteral("mnuResid")), c.receipts);
        EXPECT_EQ(session::GetAccessRight(QStringLiteral("mnuHavaleh")), c.issues);
        EXPECT_EQ(session::GetAccessRight(QStringLiteral("mnuMojoodieAvaleDoreh")), c.openingStock);
        EXPECT_EQ(session::GetAccessRight(QStringLiteral("mnuEslahiehHavaleh")), c.corrections);
        EXPECT_EQ(session::GetAccessRight(QStringLiteral("mnuEslahiehResid")), c.corrections);
    }
}

}  // namespace
