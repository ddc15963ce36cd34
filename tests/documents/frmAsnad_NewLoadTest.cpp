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
