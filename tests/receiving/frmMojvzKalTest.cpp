// The non-stock exit-permit screen driven offscreen: this site's factory permits only, a
// permit typed with its goods rows in the grid, made final only with rows and then locked,
// the number taken for a factory warned when its box is left and refused at save, delete
// taking the rows, help and keyboard.

#include "ExitPermitFixture.h"

#include "platform/os/KeyboardLayout.h"
#include "receiving/frmMojvzKal.h"
#include "support/db/SecondClerk.h"

#include <QTabWidget>

using namespace vemak;
using namespace vemak::test;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdPrint;
using datalib::CmdSave;
using receiving::frmMojvzKal;

namespace {

// Fixture for the non-stock permit screen; each test calls open() itself, and the accessors below
// are only valid after that call.
class NonStockPermitTest : public PermitTest {
protected:
    void SetUp() override
    {
        PermitTest::SetUp();
        // Only 1.101 and 2.101 are expected in the screen's list. 3.102 differs from them in its
        // key's suffix, and 4.101 has a null third field and a value in the second. The third
        // field is the factory: the count in the duplicate-number test finds 1.101 with number
        // 1001 exactly once.
        const PermitRow permits[] = {
            {"1.101", nullptr, "1.101", "1001", "030210", nullptr, nullptr, 1},
            {"2.101", nullptr, "2.101", "1001", "030211", nullptr, nullptr, 2},
            {"3.102", nullptr, "1.101", "2001", "030212", nullptr, nullptr, 2},
            {"4.101", "1.101", nullptr, "030001", "030213", "7.101", nullptr, 2},
        };
        for (const PermitRow &p : permits)
            addPermit(p);
        // One goods row under permit 2.101. The first test expects exactly one row when that
        // permit is shown.
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeMojavez (RadifeMojavezSN, MojavezID, KalaDsc, VahedeSanjeshID, Meghdar) "
                                           "VALUES (1.101, 2.101, N'قالب فلزي', 1.101, 2)"));
    }
    frmMojvzKal &open() { return openPermitScreen<frmMojvzKal>("frmMojvzKal"); }
    // Casts whatever screen holds, so it needs a prior open() that created a frmMojvzKal.
    frmMojvzKal &w() { return *static_cast<frmMojvzKal *>(screen.get()); }
    dataview::CXDataView &dv() { return *w().DV_MojavezKhorooj(); }
    dataview::CXDataView &rows() { return *w().DV_RadifeMojavez(); }
    // Takes the highest key among permits that have a factory. The tests read it right after a
    // save as the permit just made, which assumes new keys sort above the seeded ones.
    QVariant newestPermit() { return scalar(QStringLiteral("SELECT MAX(MojavezSN) FROM aMojavezKhorooj WHERE FactoryID IS NOT NULL")); }
    // A goods row typed into the rows grid and saved.
    void addRow(const QString &goods, const QString &unit, const QString &quantity)
    {
        // Nothing here checks message boxes, so callers assert boxes after a batch of rows.
        press(rows(), CmdNew);
        typeCell(rows(), QStringLiteral("KalaDsc"), goods);
        typeCell(rows(), QStringLiteral("VahedeSanjeshID"), unit);
        typeCell(rows(), QStringLiteral("Meghdar"), quantity);
        press(rows(), CmdSave);
    }
};

TEST_F(NonStockPermitTest, TheListHoldsThisSitesFactoryPermitsByFactoryCode)
{
    open();
    // 3.102 and 4.101 are left out of the list.
    EXPECT_EQ(keys(dv()), (QStringList{QStringLiteral("1.101"), QStringLiteral("2.101")}));
    showRow(dv(), key("2.101"));
    EXPECT_EQ(rows().DataRows(), 1);
    // The combo shows the factory's name, not its stored key.
    EXPECT_EQ(w().dcbFactoryID->currentText(), QStringLiteral("كارخانه قطعات فلزي"));
}

TEST_F(NonStockPermitTest, APermitIsMadeFinalOnlyWithRowsAndThenLocked)
{
    open();
    press(dv(), CmdNew);
    choose(w().dcbFactoryID, QStringLiteral("كارخانه بسته بندي"));
    typeInto(w().txtShomareh, QStringLiteral("3001"));
    typeInto(w().txtBongaheBarbari, QStringLiteral("باربري پارس"));
    typeInto(w().txtTimeKhorooj, QStringLiteral("10-05"));
    leave(w().txtTozih);
    // A dash typed in the time comes back as a colon once the focus leaves for the description
    // box.
    EXPECT_EQ(w().txtTimeKhorooj->text(), QStringLiteral("10:05"));
    clickBox(w().opnVaziyat4);
    // Final with no goods rows is refused, and the view stays in state 1 so the typed header is
    // not lost.
    press(dv(), CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{frmMojvzKal::kFinalNeedsRows});
    EXPECT_EQ(dv().State(), 1);

    boxes.clear();
    // The temporary choice saves the same header that was just refused as final.
    clickBox(w().opnVaziyat1);
    press(dv(), CmdSave);
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QVariant permit = newestPermit();
    EXPECT_EQ(permitState(permit), QStringLiteral("1|3001"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TimeKhorooj FROM aMojavezKhorooj WHERE MojavezSN = ?"), {permit}).toString(),
              QStringLiteral("10:05"));
    // A temporary permit cannot be printed.
    EXPECT_FALSE(offered(dv(), CmdPrint));

    // Cleared here so the layout check after the first row sees only what the rows grid asked for.
    os::clearKeyboardLayoutRequest();
    addRow(QStringLiteral("پالت چوبي"), QStringLiteral("عدد"), QStringLiteral("40"));
    EXPECT_EQ(os::lastRequestedKeyboardLayout(), QStringLiteral("00000429"));
    addRow(QStringLiteral("ضايعات كارتن"), QStringLiteral("كيلوگرم"), QStringLiteral("350"));
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Both rows are stored under the new permit in the order typed.
    EXPECT_EQ(permitRows(permit),
              (QStringList{QStringLiteral("-:-:40:پالت چوبي"), QStringLiteral("-:-:350:ضايعات كارتن")}));

    press(dv(), CmdEdit);
    clickBox(w().opnVaziyat4);
    // With rows present, the same final choice that failed earlier now saves, and the state
    // becomes 2.
    press(dv(), CmdSave);
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(permitState(permit), QStringLiteral("2|3001"));
    // Once final, the header offers neither edit nor delete, and the rows grid offers no commands
    // at all. Print becomes the one offered action.
    for (int command : {CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(dv(), command)) << command;
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(rows(), command)) << command;
    EXPECT_TRUE(offered(dv(), CmdPrint));
}

TEST_F(NonStockPermitTest, ANumberTakenForTheFactoryIsWarnedAndRefusedAtSave)
{
    open();
    press(dv(), CmdNew);
    // This factory is the one stored as 1.101, which already holds number 1001 (see the count
    // below).
    choose(w().dcbFactoryID, QStringLiteral("كارخانه مواد شيميايي"));
    typeInto(w().txtShomareh, QStringLiteral("1001"));
    leave(w().txtNameRanandeh);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("شماره سند تكراري است")});
    // The box's flags and caption are pinned as the screen sends them.
    EXPECT_EQ(boxes.shown().first().flags, 256);
    EXPECT_EQ(boxes.shown().first().title, frmMojvzKal::kCaption);
    // Focus returns to the number box with the typed number kept, so the clerk can correct it.
    EXPECT_EQ(QApplication::focusWidget(), w().txtShomareh);
    EXPECT_EQ(w().txtShomareh->text(), QStringLiteral("1001"));

    // Leaving the box again repeats the test; the warning stops nothing, and the database
    // refuses the number at save.
    boxes.clear();
    // Typing into the time box leaves the number box again, which reruns the duplicate check.
    typeInto(w().txtTimeKhorooj, QStringLiteral("07:30"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("شماره سند تكراري است")});
    boxes.clear();
    press(dv(), CmdSave);
    // Only containment is checked, so other messages raised by the refused save do not fail the
    // test.
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("شماره سند تكراري است"))) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dv().State(), 1) << "the entered values stay";
    // Still only the seeded permit has this factory and number, so the refused save wrote nothing.
    EXPECT_EQ(count(QStringLiteral("aMojavezKhorooj"), QStringLiteral("FactoryID = 1.101 AND Shomareh = '1001'")), 1);

    // For another factory the number is free.
    choose(w().dcbFactoryID, QStringLiteral("كارخانه بسته بندي"));
    boxes.clear();
    // Focus is put back on the number box so that leaving it runs the check against the new
    // factory.
    w().txtShomareh->setFocus(Qt::MouseFocusReason);
    leave(w().txtNameRanandeh);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    press(dv(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // The second factory is stored as 3.101, and 1001 is now taken there as well.
    EXPECT_EQ(count(QStringLiteral("aMojavezKhorooj"), QStringLiteral("FactoryID = 3.101 AND Shomareh = '1001'")), 1);
}

// A permit without its factory would leave this list for good: no factory chosen, or a text
// that is none of the list's, is refused with the rest kept; a chosen one saves.
TEST_F(NonStockPermitTest, APermitIsSavedOnlyWithItsFactory)
{
    open();
    const struct {
        const char *what;
        const char *factory;
        QStringList messages;
    } cases[] = {
        {"none chosen", nullptr, {frmMojvzKal::kNoFactory}},
        {"a text not in the list", "كارخانه ناشناس", {frmMojvzKal::kNoFactory}},
        {"one of the list", "كارخانه بسته بندي", {}},
    };
    // Each case starts a new record. The refused ones are aborted below so the next New starts
    // clean.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        press(dv(), CmdNew);
        if (c.factory)
            choose(w().dcbFactoryID, QString::fromUtf8(c.factory));
        typeInto(w().txtShomareh, QStringLiteral("4001"));
        typeInto(w().txtTimeKhorooj, QStringLiteral("07:30"));
        leave(w().txtTozih);
        press(dv(), CmdSave);
        EXPECT_EQ(boxes.texts(), c.messages);
        // A row with this number exists only for the case that expects no message.
        EXPECT_EQ(count(QStringLiteral("aMojavezKhorooj"), QStringLiteral("Shomareh = '4001'")), c.messages.isEmpty() ? 1 : 0);
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(dv().State(), 1) << "the entered values stay";
            // Discards the refused record so the next case does not start from an open edit.
            press(dv(), CmdAbort);
        }
    }
    // Across all cases, no permit reached the table without both a factory and the second field.
    EXPECT_EQ(count(QStringLiteral("aMojavezKhorooj"), QStringLiteral("FactoryID IS NULL AND VemakID IS NULL")), 0);
}

// Two clerks: A changes a temporary permit, its header or a goods row, while B makes it final
// from another session. A's write is refused inside it and B's permit stays as B left it.
TEST_F(NonStockPermitTest, APermitMadeFinalByAnotherClerkKeepsItsHeaderAndRows)
{
    // A second goods row under permit 1.101, quantity 5. That is the value checked after A's
    // refused row edit.
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeMojavez (RadifeMojavezSN, MojavezID, KalaDsc, VahedeSanjeshID, Meghdar) "
                                       "VALUES (2.101, 1.101, N'بشكه', 1.101, 5)"));
    setClerkMask("mnuMojavezKhorooj", 15);
    const struct {
        const char *what;
        bool row;
    } cases[] = {{"the header", false}, {"a goods row", true}};
    // B works through its own connection to the same server, separate from the screen's session.
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case resets the permit to temporary, because B's write in the previous case left it
        // final.
        warehouse().Execute(QStringLiteral("UPDATE aMojavezKhorooj SET Vaziyat = 1 WHERE MojavezSN = 1.101"));
        open();
        showRow(dv(), key("1.101"));
        boxes.clear();
        // The three lambdas are A's unsaved edit on the screen, B's write through its own
        // connection, and A's save.
        readChangeSave(
            b,
            [&] {
                if (c.row) {
                    showRow(rows(), key("2.101"));
                    press(rows(), CmdEdit);
                    typeCell(rows(), QStringLiteral("Meghdar"), QStringLiteral("9"));
                } else {
                    press(dv(), CmdEdit);
                    typeInto(w().txtNameRanandeh, QStringLiteral("احمد"));
                    leave(w().txtTozih);
                }
            },
            [&](datalib::Connection &other) {
                other.Execute(QStringLiteral("UPDATE aMojavezKhorooj SET Vaziyat = 2 WHERE MojavezSN = 1.101"));
            },
            [&] { press(c.row ? rows() : dv(), CmdSave); });
        // A is told the permit is no longer temporary, whichever part A was changing.
        EXPECT_EQ(boxes.texts(), QStringList{frmMojvzKal::kNotTemporary});
        // Only B's state change stands. The quantity stays 5 and the driver keeps the seeded name.
        EXPECT_EQ(permitState(key("1.101")), QStringLiteral("2|1001"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT Meghdar FROM aRadifeMojavez WHERE RadifeMojavezSN = 2.101")).toDouble(), 5.0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT NameRanandeh FROM aMojavezKhorooj WHERE MojavezSN = 1.101")).toString(),
                  QStringLiteral("راننده 1.101"));
    }
}

TEST_F(NonStockPermitTest, DeletingAPermitTakesItsRows)
{
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeMojavez (RadifeMojavezSN, MojavezID, KalaDsc, VahedeSanjeshID, Meghdar) "
                                       "VALUES (2.101, 1.101, N'بشكه', 1.101, 5)"));
    setClerkMask("mnuMojavezKhorooj", 15);
    open();
    showRow(dv(), key("1.101"));
    // Answers the delete confirmation with yes before the command is pressed.
    boxes.answer(os::MbResultYes);
    press(dv(), CmdDelete);
    // "(none)" reports that the permit row itself is gone.
    EXPECT_EQ(permitState(key("1.101")), QStringLiteral("(none)"));
    EXPECT_EQ(count(QStringLiteral("aRadifeMojavez"), QStringLiteral("MojavezID = 1.101")), 0);
    // The list keeps the other factory permit.
    EXPECT_EQ(keys(dv()), QStringList{QStringLiteral("2.101")});
}

TEST_F(NonStockPermitTest, HelpAndTheDateRule)
{
    open();
    QTest::keyClick(&w(), Qt::Key_F1);
    // F1 on the screen asks the services for this help page, and nothing else.
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\Mojavez Exit Kala ghir Vemak.htm")});
    press(dv(), CmdNew);
    choose(w().dcbFactoryID, QStringLiteral("كارخانه بسته بندي"));
    // This date is refused at save as later than today's date.
    typeInto(w().txtDate, QStringLiteral("03/03/03"));
    typeInto(w().txtTimeKhorooj, QStringLiteral("07:30"));
    leave(w().txtTozih);
    press(dv(), CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("تاريخ وارده بزرگتر از تاريخ روز است")});
    // Four is the seeded count, so the refused permit was not stored.
    EXPECT_EQ(count(QStringLiteral("aMojavezKhorooj")), 4);
}

}  // namespace
