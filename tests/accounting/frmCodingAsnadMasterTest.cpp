// The document templates as a user drives them: only the account Moin can be changed, and
// it shows its account's text; the goods kinds of a template follow the user's rights on
// "aNoeKala" when the template is split by kind, are view-only when it is not, and keep what
// they had when the split flag is not set (view-only when that template is the first shown).

#include "AccountingFixture.h"

#include "accounting/frmCodingAsnadMaster.h"

#include <QRegularExpression>

using namespace vemak;
using namespace vemak::test;
using accounting::frmCodingAsnadMaster;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

class frmCodingAsnadMasterTest : public AccountingScreenTest {
protected:
    frmCodingAsnadMaster &open() { return openScreen<frmCodingAsnadMaster>("frmCodingAsnadMaster"); }
    frmCodingAsnadMaster &w() { return *static_cast<frmCodingAsnadMaster *>(screen.get()); }
    dataview::CXDataView &templates() { return *w().DV_aShablon(); }
    dataview::CXDataView &kinds() { return *w().DV_aNoeKalaMoin(); }
    // The commands the goods-kind grid offers: "N" New, "E" Edit, "D" Delete.
    QString kindCommands()
    {
        QString offeredNow;
        if (offered(kinds(), CmdNew))
            offeredNow += u'N';
        if (offered(kinds(), CmdEdit))
            offeredNow += u'E';
        if (offered(kinds(), CmdDelete))
            offeredNow += u'D';
        return offeredNow;
    }
};

TEST_F(frmCodingAsnadMasterTest, OnlyMoinIsChangedAndItShowsItsAccount)
{
    open();
    EXPECT_EQ(templates().DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aShablonAsnad")));
    showRow(templates(), key("9.101"));
    EXPECT_EQ(templates().Fields()(QStringLiteral("MoinDsc")).Text(), QStringLiteral("هزينه مواد مصرفي"));
    EXPECT_EQ(templates().Fields()(QStringLiteral("TarakoneshID")).Text(), text(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 104")));

    press(templates(), CmdEdit);
    datalib::FlexGrid &g = *templates().FlexGrid();
    QStringList editing;
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        if (g.ColHidden(c))
            continue;
        QWidget *editor = openEditedCell(templates(), c);
        if (editor) {
            editing << g.ColKey(c);
            QTest::keyClick(editor, Qt::Key_Escape);
            QApplication::processEvents();
        }
    }
    EXPECT_EQ(editing, QStringList{u"Moin"_qs});
    // The six detail levels are shown, each titled with its number.
    for (int level = 1; level <= 6; ++level) {
        const int col = g.ColIndex(QStringLiteral("Tafsili%1").arg(level));
        ASSERT_GE(col, 0) << level;
        EXPECT_FALSE(g.ColHidden(col));
        EXPECT_EQ(g.TextMatrix(g.FixedRows() - 1, col), QStringLiteral("سطح تفصيلي %1").arg(level));
    }
    typeCell(templates(), QStringLiteral("Moin"), QStringLiteral("81021"));
    press(templates(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT Moin FROM aShablonAsnad WHERE ShablonSN = 9.101")), QStringLiteral("81021"));
    EXPECT_EQ(text(QStringLiteral("SELECT CONVERT(varchar, TarakoneshID) + '|' + CONVERT(varchar, BedBes) + '|' + CONVERT(varchar, NeedNoeKala) "
                                  "+ '|' + Tafsili1 + '|' + Tafsili2 FROM aShablonAsnad WHERE ShablonSN = 9.101")),
              QStringLiteral("104|1|0|CostCenter|KalaCode"));
    EXPECT_EQ(templates().Fields()(QStringLiteral("MoinDsc")).Text(), QStringLiteral("كسري و اضافات وماک"));
}

// Every column the two grids show has a Persian title.
TEST_F(frmCodingAsnadMasterTest, EveryShownColumnHasAPersianTitle)
{
    open();
    static const QRegularExpression persian(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    for (dataview::CXDataView *dv : {&templates(), &kinds()}) {
        datalib::FlexGrid &g = *dv->FlexGrid();
        for (int c = g.FixedCols(); c < g.Cols(); ++c) {
            if (!g.ColHidden(c))
                EXPECT_TRUE(g.TextMatrix(0, c).contains(persian)) << g.ColKey(c).toStdString() << ": " << g.TextMatrix(0, c).toStdString();
        }
    }
}

TEST_F(frmCodingAsnadMasterTest, TheClerkSeesTheTemplatesAndChangesNothing)
{
    loginAs(2, QString::fromUtf8(kFactory));
    open();
    EXPECT_EQ(templates().AccessRight(), 8);
    EXPECT_GT(templates().DataRows(), 0);
    EXPECT_FALSE(offered(templates(), CmdEdit));
}

// Each template shown in turn, for a user holding every right on "aNoeKala" and for the
// clerk holding 8: split (1), not split (0), not set (NULL).
TEST_F(frmCodingAsnadMasterTest, TheGoodsKindsFollowTheSplitFlag)
{
    struct Step {
        const char *shablon;
        int adminRight;
        const char *adminCommands;
        int clerkRight;
    } steps[] = {
        {"1.101", 15, "NED", 8},   // split by kind: the user's rights on aNoeKala
        {"18.101", 15, "N", 8},    // not set: as before (no kinds listed to edit)
        {"2.101", 8, "", 8},       // not split: view only
        {"18.101", 8, "", 8},      // not set: as before, now view only
        {"3.101", 15, "NED", 8},
    };
    for (const bool clerk : {false, true}) {
        SCOPED_TRACE(clerk ? "clerk" : "administrator");
        if (clerk)
            loginAs(2, QString::fromUtf8(kFactory));
        open();
        for (const Step &s : steps) {
            SCOPED_TRACE(s.shablon);
            showRow(templates(), key(s.shablon));
            EXPECT_EQ(kinds().AccessRight(), clerk ? s.clerkRight : s.adminRight);
            EXPECT_EQ(kindCommands(), clerk ? QString() : QString::fromLatin1(s.adminCommands));
            EXPECT_EQ(kinds().DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aNoeKalaMoin WHERE shablonID = ?"), {key(s.shablon)}));
        }
        screen.reset();
    }
}

TEST_F(frmCodingAsnadMasterTest, AFirstTemplateWithoutASplitFlagLeavesTheKindsViewOnly)
{
    // Every template without a flag, so whichever is shown first has none.
    warehouse().Execute(QStringLiteral("UPDATE aShablonAsnad SET NeedNoeKala = NULL"));
    open();
    ASSERT_GT(templates().DataRows(), 0);
    EXPECT_TRUE(dbvalue::isNull(templates().Fields()(QStringLiteral("NeedNoeKala")).Value()));
    EXPECT_EQ(kinds().AccessRight(), 8);
    EXPECT_EQ(kindCommands(), QString());
}

TEST_F(frmCodingAsnadMasterTest, AFirstTemplateSplitByKindGivesTheUsersRightsAtOnce)
{
    open();
    ASSERT_EQ(templates().Fields()(QStringLiteral("NeedNoeKala")).Value().toInt(), 1) << "the demo's first template is split";
    EXPECT_EQ(kinds().AccessRight(), 15);
    EXPECT_EQ(kindCommands(), QStringLiteral("NED"));

    // A goods kind added to the template shown.
    const QString shablon = dbvalue::toText(templates().Fields()(QStringLiteral("ShablonSN")).Value());
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM aNoeKalaMoin WHERE shablonID = ?"), {key(shablon.toLatin1().constData())});
    press(kinds(), CmdNew);
    typeCell(kinds(), QStringLiteral("NoekalaID"), text(QStringLiteral("SELECT Dsc FROM aNoeKala WHERE NoeKalaSN = 5.101")));
    press(kinds(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aNoeKalaMoin WHERE shablonID = ?"), {key(shablon.toLatin1().constData())}), before + 1);
}

}  // namespace
