// The product screens as the menu opens them (ShowOrderParamsProducts in an MDI area), on the
// demo folder with the clock at 1403/03/02: one window per kind of desired level, the
// columns of each, the rows of each kind from the year's first day, an earlier date applied
// by the button only, a blank date refused, the products with rows, and new rows of each
// kind, which no row rule holds back.

#include "PlanningFixture.h"

#include "core/ui/ShamsiD.h"
#include "mainwindow/OneWindow.h"
#include "planning/frmVemakSefaresh_Mahsol.h"
#include "support/gui/MdiAreaHost.h"

#include <QPushButton>

using namespace vemak;
using namespace vemak::test;
using datalib::CmdNew;
using datalib::CmdSave;
using planning::frmVemakSefaresh_Mahsol;

namespace {

// The title keeps its trailing space. openKind passes it to the menu call, and the window title is
// compared against it exactly.
const QString kFixed = QStringLiteral("پارامترهاي سفارش دهي - محصولات ثابت ");
const QString kVariable = QStringLiteral("پارامترهاي سفارش دهي - محصولات متغير ");

// Adds an MDI host to the planning fixture. The menu call opens its windows in that host, and the
// tests count them as sub-windows of its area.
class ProductScreenTest : public PlanningTest {
protected:
    void SetUp() override
    {
        PlanningTest::SetUp();
        host = std::make_unique<MdiAreaHost>(QSize(1200, 800));
    }
    void TearDown() override
    {
        // The host is released before the base fixture's teardown, which reverses the order used
        // in SetUp.
        host.reset();
        PlanningTest::TearDown();
    }
    // Looks the window up by screen name and kind. The result is null when no window of that kind
    // is loaded.
    frmVemakSefaresh_Mahsol *window(qint32 kind)
    {
        return static_cast<frmVemakSefaresh_Mahsol *>(core::findLoadedScreen(QStringLiteral("frmVemakSefaresh_Mahsol"), kind));
    }
    // Kind 1 gets the fixed-products title, and any other kind gets the variable one. Opening a
    // kind that is already open returns the existing window.
    frmVemakSefaresh_Mahsol &openKind(qint32 kind)
    {
        mainwindow::ShowOrderParamsProducts(kind == 1 ? kFixed : kVariable, kind);
        QApplication::processEvents();
        frmVemakSefaresh_Mahsol *w = window(kind);
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Moving the product list to the row with the code reloads the parameter rows, which are then
    // read by key.
    static QStringList productRows(frmVemakSefaresh_Mahsol &w, const char *code)
    {
        showRowWith(*w.products(), QStringLiteral("KalaCode"), QString::fromLatin1(code));
        return keys(*w.DV_aSefareshParam);
    }
    // Types a date into the date box as a user does, then presses the button.
    static void applyDate(frmVemakSefaresh_Mahsol &w, const QString &year, const QString &month, const QString &day)
    {
        // The array is indexed by the box constant itself, so its order follows the constants'
        // values and not the typing order. The typing order goes year, month, day.
        const QString parts[] = {day, month, year};
        for (int box : {core::ShamsiD::YearBox, core::ShamsiD::MonthBox, core::ShamsiD::DayBox}) {
            QLineEdit *b = w.TxtFdate->box(box);
            b->setFocus();
            b->selectAll();
            // Select-all followed by Delete empties the box, so empty parts leave it blank and the
            // refusal case can be tested.
            QTest::keyClick(b, Qt::Key_Delete);
            typeText(b, parts[box]);
        }
        // Focus moves to the button before the click, as it would for a user leaving the day box.
        w.CmdFilterDate->setFocus();
        QTest::mouseClick(w.CmdFilterDate, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A field counts as shown only when it has a grid column and that column is not hidden.
    static bool shown(dataview::CXDataView &dv, const char *field)
    {
        const int c = column(dv, QString::fromLatin1(field));
        return c >= 0 && !dv.FlexGrid()->ColHidden(c);
    }

    std::unique_ptr<MdiAreaHost> host;
};

TEST_F(ProductScreenTest, OneWindowPerKindOfDesiredLevel)
{
    frmVemakSefaresh_Mahsol &fixed = openKind(1);
    EXPECT_EQ(fixed.windowTitle(), kFixed);
    EXPECT_EQ(fixed.V_SqlWhere, mainwindow::kOrderParamsSqlWhere);
    // A second open of kind 1 returns the same object instead of a new window.
    EXPECT_EQ(&openKind(1), &fixed) << "the open window is brought forward";
    frmVemakSefaresh_Mahsol &variable = openKind(0);
    EXPECT_NE(&variable, &fixed);
    EXPECT_EQ(variable.windowTitle(), kVariable);
    EXPECT_EQ(host->area().subWindowList().size(), 2);
    // The clock reads 1403/03/02, and the default date is the first day of that year in the
    // eight-digit form.
    EXPECT_EQ(fixed.TxtFdate->DateString(), QStringLiteral("14030101")) << "the first day of the year, in today's form";
    // Every product, and products only.
    EXPECT_EQ(fixed.products()->DataRows(), 20);
    EXPECT_EQ(columnTexts(*fixed.products(), QStringLiteral("KalaCode")).value(0), QStringLiteral("600001"));

    // Each entry says whether the field's column is visible in the fixed window and in the
    // variable one. Several fields are hidden in both.
    const struct {
        const char *field;
        bool inFixed;
        bool inVariable;
    } columns[] = {{"SefareshDate_Text", true, true}, {"Matlob", true, false}, {"M", false, true}, {"K", false, true},
                   {"MinL", false, true}, {"PFlow", false, true}, {"ISFix", false, false}, {"KalaID", false, false},
                   {"Darsad_Sale", false, false}, {"Roz_Sale", false, false}, {"L", false, false}};
    for (const auto &c : columns) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(shown(*fixed.DV_aSefareshParam, c.field), c.inFixed);
        EXPECT_EQ(shown(*variable.DV_aSefareshParam, c.field), c.inVariable);
    }
    QTest::keyClick(&variable, Qt::Key_F1);
    // F1 in a variable window asks for the third help page.
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\Parametrhay Sefareshdehi3.htm")});
}

TEST_F(ProductScreenTest, EachWindowShowsItsKindFromTheDateApplied)
{
    frmVemakSefaresh_Mahsol &fixed = openKind(1);
    frmVemakSefaresh_Mahsol &variable = openKind(0);
    const struct {
        const char *code;
        QStringList inFixed;
        QStringList inVariable;
    } cases[] = {
        {"600001", {"69012.101"}, {}},            // fixed rows of 1402 and 1403
        {"600002", {}, {"69015.101"}},            // variable rows of 1402 and 1403
        {"600005", {"69013.101"}, {}},
        {"600009", {}, {"69016.101"}},            // the kind never set counts as variable
        {"600003", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(productRows(fixed, c.code), c.inFixed);
        EXPECT_EQ(productRows(variable, c.code), c.inVariable);
    }
    // A date typed alone changes nothing; the button applies it.
    showRowWith(*fixed.products(), QStringLiteral("KalaCode"), QStringLiteral("600001"));
    // Only the year box is retyped here, and the list still shows the 1403 row alone. The list
    // changes only when the button is pressed.
    QLineEdit *year = fixed.TxtFdate->box(core::ShamsiD::YearBox);
    year->setFocus();
    year->selectAll();
    typeText(year, QStringLiteral("1402"));
    EXPECT_EQ(keys(*fixed.DV_aSefareshParam), QStringList{"69012.101"});
    // From 1402/01/01 both rows of 600001 show, 69011 from 1402 and 69012 from 1403.
    applyDate(fixed, QStringLiteral("1402"), QStringLiteral("01"), QStringLiteral("01"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(keys(*fixed.DV_aSefareshParam), (QStringList{"69011.101", "69012.101"}));
    // Across 1399/1400: a 1399 row counts before a 1403 date and after a 1398 one.
    warehouse().Execute(QStringLiteral("INSERT INTO aSefareshParam (SefareshParamSN, KalaID, SefareshDate, ISFix, Matlob) "
                                       "VALUES (900.101, 215.101, '991101', 1, 700)"));
    applyDate(fixed, QStringLiteral("1403"), QStringLiteral("01"), QStringLiteral("01"));
    EXPECT_EQ(keys(*fixed.DV_aSefareshParam), QStringList{"69012.101"});
    // From 1398 the 1399 row counts as later, so all three rows show. If 99 were read as 99 and
    // compared with 03, it would not.
    applyDate(fixed, QStringLiteral("1398"), QStringLiteral("01"), QStringLiteral("01"));
    QStringList all = keys(*fixed.DV_aSefareshParam);
    all.sort();
    EXPECT_EQ(all, (QStringList{"69011.101", "69012.101", "900.101"}));
    // The fixed window's condition begins with isFix = 1.
    EXPECT_EQ(fixed.DV_aSefareshParam->SQLWhere().left(13), QStringLiteral("isFix= 1 And "));
    EXPECT_FALSE(fixed.DV_aSefareshParam->SQLWhere().contains(QStringLiteral("98")))
        << "the date is bound, never written into the condition";
    // The variable window counts a null isFix as 0, which is why 600009, whose kind was never set,
    // appears there.
    EXPECT_TRUE(variable.DV_aSefareshParam->SQLWhere().startsWith(QStringLiteral("isnull(isFix,0)= 0 And ")));
}

// A blank date brings up one message box. The condition and the rows stay as they were.
TEST_F(ProductScreenTest, ABlankDateIsRefusedAndTheRowsStay)
{
    frmVemakSefaresh_Mahsol &fixed = openKind(1);
    showRowWith(*fixed.products(), QStringLiteral("KalaCode"), QStringLiteral("600001"));
    const QString where = fixed.DV_aSefareshParam->SQLWhere();
    applyDate(fixed, QString(), QString(), QString());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("تاريخ وارد شده صحيح نيست")});
    EXPECT_EQ(keys(*fixed.DV_aSefareshParam), QStringList{"69012.101"});
    EXPECT_EQ(fixed.DV_aSefareshParam->SQLWhere(), where);
}

// While the box is checked, the list holds only the four products that have parameter rows of
// either kind. Unchecking it brings all 20 products back.
TEST_F(ProductScreenTest, TheCheckBoxListsOnlyProductsWithRows)
{
    frmVemakSefaresh_Mahsol &variable = openKind(0);
    QTest::mouseClick(variable.Chk_JustActiveKala, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(variable.Chk_JustActiveKala->isChecked());
    EXPECT_EQ(columnTexts(*variable.products(), QStringLiteral("KalaCode")),
              (QStringList{"600001", "600002", "600005", "600009"}))
        << "rows of either kind and any date";
    QTest::mouseClick(variable.Chk_JustActiveKala, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(variable.products()->DataRows(), 20);
}

// The fixed window accepts -50 as a desired level, and the variable window accepts -1, so no row
// rule applies on these screens.
TEST_F(ProductScreenTest, NewRowsStoreTheirWindowsKindAndNoRuleHoldsThemBack)
{
    const struct {
        qint32 kind;
        std::initializer_list<std::pair<const char *, const char *>> cells;
        const char *isFix;
    } cases[] = {
        {1, {{"Matlob", "-50"}}, "1"},
        {0, {{"M", "-1"}, {"K", "0.5"}, {"MinL", "2"}, {"PFlow", "30"}}, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        frmVemakSefaresh_Mahsol &w = openKind(c.kind);
        showRowWith(*w.products(), QStringLiteral("KalaCode"), QStringLiteral("600003"));
        press(*w.DV_aSefareshParam, CmdNew);
        typeRow(*w.DV_aSefareshParam, c.cells);
        // The row is saved only if it is still being edited. Leaving the last cell may already
        // have saved it.
        if (w.DV_aSefareshParam->State() != 0)
            press(*w.DV_aSefareshParam, CmdSave);
        ASSERT_EQ(w.DV_aSefareshParam->State(), 0) << boxes.texts().join(u'|').toStdString();
        // 217.101 is the KalaID of product 600003, the current row. The highest key under it is
        // the row just added.
        const QVariant k = scalar(QStringLiteral("SELECT MAX(SefareshParamSN) FROM aSefareshParam WHERE KalaID = 217.101"));
        const QByteArray text = dbvalue::toText(k).toLatin1();
        EXPECT_EQ(stored("ISFix", text), QString::fromLatin1(c.isFix));
        // The date stored is today's, in the six-digit form, and not the eight-digit date shown in
        // the box.
        EXPECT_EQ(stored("SefareshDate", text), QStringLiteral("030302"));
        EXPECT_EQ(keys(*w.DV_aSefareshParam), QStringList{QString::fromLatin1(text)});
    }
    // Each window added one row for the same product, so there are two in total.
    EXPECT_EQ(count(QStringLiteral("aSefareshParam"), QStringLiteral("KalaID = 217.101")), 2);
}

TEST_F(ProductScreenTest, TheClerkSeesTheRowsAndChangesNone)
{
    // User 2 is the clerk. The clerk sees the same rows as the administrator, but none of New,
    // Edit or Delete is offered.
    loginAs(2);
    frmVemakSefaresh_Mahsol &fixed = openKind(1);
    EXPECT_EQ(productRows(fixed, "600001"), QStringList{"69012.101"});
    for (int command : {CmdNew, datalib::CmdEdit, datalib::CmdDelete})
        EXPECT_FALSE(offered(*fixed.DV_aSefareshParam, command)) << command;
}

}  // namespace
