// The company record driven offscreen as a user drives it, on a copy of the demo folder:
// only the tax office's detail code can be changed, the columns' captions, the rights of a
// user without the table's, an empty table, help and unload.

#include "BaseInfoFixture.h"

#include "basedata/Frm_Company.h"

using namespace vemak;
using namespace vemak::test;
using basedata::Frm_Company;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

class Frm_CompanyTest : public BaseInfoScreenTest {
protected:
    // Destroys the screen before the base TearDown clears the registry and the fixture.
    void TearDown() override
    {
        screen.reset();
        BaseInfoScreenTest::TearDown();
    }
    Frm_Company &openScreen()
    {
        screen.reset(static_cast<Frm_Company *>(core::createScreen(QStringLiteral("Frm_Company"))));
        // Close then leaves the object alive, so HelpAndUnload can still read its view after
        // close().
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        core::loadScreen(screen.get());
        screen->show();
        QApplication::processEvents();
        return *screen;
    }
    // Every accessor goes through the open screen; call openScreen first.
    dataview::CXDataView &dv() { return *screen->DataView(); }
    datalib::FlexGrid &grid() { return *dv().FlexGrid(); }

    std::unique_ptr<Frm_Company> screen;
};

TEST_F(Frm_CompanyTest, OnlyTheTaxOfficeCodeIsEditedAndTheOtherColumnsAreShown)
{
    Frm_Company &w = openScreen();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("مشخصات شرکت"));
    EXPECT_EQ(dv().TableName(), QStringLiteral("aMainCompany"));
    EXPECT_EQ(dv().SQLWhere(), QStringLiteral("1=1"));
    EXPECT_EQ(dv().AccessRight(), 15);
    ASSERT_EQ(dv().DataRows(), 1);
    EXPECT_FALSE(offered(dv(), CmdNew)) << "the record is one row, made elsewhere";
    EXPECT_FALSE(offered(dv(), CmdDelete));

    const struct {
        const char *column;
        // The key column's caption is not checked.
        const char *caption;  // nullptr: the key column, shown under its own title
        bool editable;
        const char *stored;  // the demo's value
    } cases[] = {
        {"aMainCompanySN", nullptr, false, "1.101"},
        {"MainCompanyName", "نام شرکت", false, "شركت نمونه صنعتي"},
        {"CompanyAccDetails", "کد تفصيلي شرکت", false, "110001"},
        {"MainCompanyVal1", "شناسه مالي شرکت ", false, "12"},
        {"MainCompanyVal3", "تفصيلي حوزه مالياتي ", true, "910001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        const QString column = QString::fromLatin1(c.column);
        const int col = grid().ColIndex(column);
        ASSERT_GE(col, 0);
        EXPECT_FALSE(grid().ColHidden(col));
        // Row 0 holds the captions; row 1 is the company's only data row.
        if (c.caption) {
            EXPECT_EQ(grid().TextMatrix(0, col), QString::fromUtf8(c.caption));
        }
        EXPECT_EQ(grid().TextMatrix(1, col), QString::fromUtf8(c.stored));
        // retypeCell reports whether the cell took the typing. Only MainCompanyVal3 does, which
        // leaves the view in state 2 until it is saved.
        EXPECT_EQ(retypeCell(grid(), 1, column, QStringLiteral("77")), c.editable);
        if (!c.editable) {
            // A refused cell must not start an edit.
            EXPECT_EQ(dv().State(), 0);
            continue;
        }
        ASSERT_EQ(dv().State(), 2);
        press(dv(), CmdSave);
        ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
    }
    // After the loop, only MainCompanyVal3 has become 77; the other columns keep the demo values.
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MainCompanyVal3 FROM aMainCompany"))), QStringLiteral("77"));
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MainCompanyName FROM aMainCompany"))), QStringLiteral("شركت نمونه صنعتي"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MainCompanyVal1 FROM aMainCompany")).toInt(), 12);
    EXPECT_EQ(logLines(QStringLiteral("aMainCompany")).size(), 0) << "the screen writes no audit line";
}

TEST_F(Frm_CompanyTest, AUserWithoutTheTablesRightsChangesNothingAndAnEmptyTableGivesAnEmptyGrid)
{
    loginAs(2, QString::fromUtf8(kFactory));
    openScreen();
    // User 2 has no right on the table, so edit is neither offered nor accepted.
    EXPECT_EQ(dv().AccessRight(), 0);
    EXPECT_FALSE(offered(dv(), CmdEdit));
    EXPECT_FALSE(retypeCell(grid(), 1, QStringLiteral("MainCompanyVal3"), QStringLiteral("1")));
    // Closes the first screen before the rows are deleted, so the next open reads the emptied
    // table.
    screen.reset();

    warehouse().Execute(QStringLiteral("DELETE FROM aMainCompany"));
    // User 1 gets the rights back; the empty table must then open without a message box.
    loginAs(1, QString::fromUtf8(kFactory));
    openScreen();
    EXPECT_EQ(dv().DataRows(), 0);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(Frm_CompanyTest, HelpAndUnload)
{
    Frm_Company &w = openScreen();
    QTest::keyClick(&w, Qt::Key_F1);
    // F1 must make exactly one help call, carrying the screen's topic.
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")), QStringList{QStringLiteral("ShowHtmlHelp:") + Frm_Company::kHelpTopic});
    w.close();
    // Closing releases the screen's view.
    EXPECT_EQ(w.DataView(), nullptr);
}

}  // namespace
