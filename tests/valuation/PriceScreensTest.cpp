// The three price screens as a user keeps them: each master lists only the rows of its
// filter in its order, a new price row takes the master's key and the site as its key
// default, rows are added, changed and deleted in the grid and stored as typed (duplicate
// years, zero and negative amounts, overlapping ranges), the clerk only looks, the split
// combo follows the kind shown, and no counterparty can be changed on the commission screen.

#include "PriceScreenFixture.h"

#include "valuation/Frm_GhaymatStandard.h"
#include "valuation/Frm_aNoekalaRial.h"
#include "valuation/Frm_akarmozd.h"

#include <QRegularExpression>
#include "basedata/BaseDataFixture.h"
#include "support/gui/MdiAreaHost.h"
#include "valuation/Screens.h"

using namespace vemak;
using namespace vemak::test;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using valuation::PriceScreen;

namespace {

// One cell to type: the grid field's key, taken as Latin-1, and the text typed into it, taken as
// UTF-8.
struct Typed {
    const char *field;
    const char *text;
};

// One screen's round: the master row shown, the cells of a new row, where it must land, a
// change of one cell and where that must land.
struct ScreenCase {
    // Screen class opened by name.
    const char *screen;
    // Master key shown before the detail is used; the detail rows are counted by this key through
    // linkColumn.
    const char *masterKey;
    const char *table;
    // Key column of a price row, whose default must be the session's site and whose saved value is
    // reused for the change and the delete.
    const char *keyColumn;
    const char *linkColumn;
    std::vector<Typed> cells;
    const char *stored;  // the new row's other columns, as a condition
    Typed change;
    const char *changed;
};

// Built once, on first call. Each new row carries a zero amount, and each change carries a
// negative or larger amount. Combo and code texts are stored as keys. For example, the text
// starting "6 -" under VahedeSanjeshDsc must land as VahedeSanjeshID 6.101, and goods code 600001
// must land as kalaid 215.101, as the stored conditions state.
const std::vector<ScreenCase> &screenCases()
{
    static const std::vector<ScreenCase> cases = {
        {"Frm_GhaymatStandard", "215.101", "aGheymateStandard", "GhaymatstndSn", "KalaID",
         {{"Sal", "1404"}, {"Gheymat", "0"}},
         "Sal = 1404 AND Gheymat = 0",
         {"Gheymat", "-150"},
         "Gheymat = -150"},
        {"Frm_aNoekalaRial", "3.101", "aNoekalaRial", "NoekalaRialSn", "NoekalaID",
         {{"VahedeSanjeshDsc", "6 - كارتن"}, {"DateRial", "040101"}, {"Rial", "0"}, {"CmbNoekalaTafkik", "شوينده ها"}},
         "VahedeSanjeshID = 6.101 AND DateRial = '040101' AND Rial = 0 AND NoekalaTafkikID = 1.101",
         {"Rial", "1700000"},
         "Rial = 1700000"},
        {"Frm_akarmozd", "8.101", "akarmozd", "karmozdid", "tarafesanadid",
         {{"kalaid", "600001"}, {"fdate", "031101"}, {"tdate", "041229"}, {"Cost", "0"}},
         "kalaid = 215.101 AND fdate = '031101' AND tdate = '041229' AND Cost = 0",
         {"Cost", "-300"},
         "Cost = -300"},
    };
    return cases;
}

// The views are read through a static_cast of screen, so master and detail are only valid after
// open. type writes into the grid row being entered or edited and returns false when that cell
// does not open for typing.
class PriceScreensTest : public PriceScreenTest {
protected:
    PriceScreen &open(const char *name) { return openScreen<PriceScreen>(name); }
    dataview::CXDataView &master() { return *static_cast<PriceScreen *>(screen.get())->masterView(); }
    dataview::CXDataView &detail() { return *static_cast<PriceScreen *>(screen.get())->detailView(); }
    bool type(dataview::CXDataView &dv, const char *field, const char *text)
    {
        return typeInGridCell(*dv.FlexGrid(), editedGridRow(dv), QString::fromLatin1(field), QString::fromUtf8(text));
    }
};

// Adds a group with code '05' and two goods in it: a product (NoeKalaID 3.101) and a raw material
// (NoeKalaID 1.101). The product must come first because its group sorts first. The raw material
// must not show, and the count must equal every goods item of kind 3.101. Inside the next group
// the order is by goods code: 215, 216, then 217.
TEST_F(PriceScreensTest, TheStandardPricesListTheListedKindsGoodsByGroupThenCode)
{
    // A product in a group whose code sorts first, and a raw material: only the product shows.
    warehouse().Execute(QStringLiteral("INSERT INTO aGorooheKala (GorooheKalaSN, GorooheKalaCode, Dsc) VALUES (900.101, '05', N'گروه آزمون')"));
    warehouse().Execute(QStringLiteral(
        "INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, NoeKalaID, GorooheKalaID, IsActive) VALUES "
        "(900.101, '999901', N'محصول آزمون', 1.101, 3.101, 900.101, 1), (901.101, '999902', N'ماده آزمون', 1.101, 1.101, 900.101, 1)"));
    open("Frm_GhaymatStandard");
    const QStringList shown = keys(master());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("900.101")) << "group 05 comes first";
    EXPECT_FALSE(shown.contains(QStringLiteral("901.101"))) << "a raw material";
    EXPECT_FALSE(shown.contains(QStringLiteral("1.101")));
    EXPECT_EQ(shown.size(), count(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE NoeKalaID = 3.101")));
    // Within the products' group, by goods code.
    EXPECT_EQ(shown.mid(1, 3), (QStringList{QStringLiteral("215.101"), QStringLiteral("216.101"), QStringLiteral("217.101")}));
    EXPECT_EQ(master().AccessRight(), session::RightView);
    EXPECT_GE(master().FlexGrid()->ColIndex(QStringLiteral("kalasn")), 0);
    EXPECT_FALSE(master().FlexGrid()->ColHidden(master().FlexGrid()->ColIndex(QStringLiteral("kalasn")))) << "the goods key shows";

    // Goods 219.101 shows its two price rows in the detail.
    showRow(master(), key("219.101"));
    EXPECT_EQ(keys(detail()), (QStringList{QStringLiteral("54001.101"), QStringLiteral("54002.101")}));
}

// Every column the three screens show has a Persian title, the keys they show among them.
TEST_F(PriceScreensTest, EveryShownColumnHasAPersianTitle)
{
    // Matches any character in the Arabic block U+0600 to U+06FF. Every shown column of both views
    // on all three screens must carry one in its header row 0.
    static const QRegularExpression persian(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    for (const char *name : {"Frm_GhaymatStandard", "Frm_aNoekalaRial", "Frm_akarmozd"}) {
        SCOPED_TRACE(name);
        open(name);
        for (dataview::CXDataView *dv : {&master(), &detail()}) {
            datalib::FlexGrid &g = *dv->FlexGrid();
            for (const int col : shownGridColumns(g))
                EXPECT_TRUE(g.TextMatrix(0, col).contains(persian)) << g.ColKey(col).toStdString() << ": " << g.TextMatrix(0, col).toStdString();
        }
        screen.reset();
    }
}

TEST_F(PriceScreensTest, TheOtherMastersListOnlyTheirOwners)
{
    open("Frm_aNoekalaRial");
    EXPECT_EQ(keys(master()), (QStringList{QStringLiteral("3.101"), QStringLiteral("54001.101")})) << "the kinds of VW_NoeKalaCode";
    screen.reset();

    // The counterparty's flag is cleared before the screen opens, because the master reads its
    // filter when it opens. The master's size must then equal the number of counterparties still
    // flagged IsProjeh = 1.
    warehouse().Execute(QStringLiteral("UPDATE aTarafeSanad SET IsProjeh = 0 WHERE TarafeSanadSN = 9.101"));
    open("Frm_akarmozd");
    const QStringList shown = keys(master());
    EXPECT_TRUE(shown.contains(QStringLiteral("8.101")));
    EXPECT_FALSE(shown.contains(QStringLiteral("9.101"))) << "no longer a project counterparty";
    EXPECT_FALSE(shown.contains(QStringLiteral("13.101")));
    EXPECT_EQ(shown.size(), count(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad WHERE IsProjeh = 1")));
}

// Runs one full round per screen: counting the rows, adding one, changing one cell, then deleting
// it. Each round ends with the message boxes cleared and the screen closed, so the next case opens
// fresh.
TEST_F(PriceScreensTest, PriceRowsAreAddedChangedAndDeletedAsTyped)
{
    for (const ScreenCase &c : screenCases()) {
        SCOPED_TRACE(c.screen);
        open(c.screen);
        showRow(master(), key(c.masterKey));
        const QString table = QString::fromLatin1(c.table);
        const QString link = QString::fromLatin1(c.linkColumn);
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + link + QStringLiteral(" = ?"),
                                 {key(c.masterKey)});
        EXPECT_EQ(detail().DataRows(), before);

        press(detail(), CmdNew);
        // CmdNew puts the detail into state 1. A retyped cell puts it into state 2, and a
        // successful save returns it to 0.
        ASSERT_EQ(detail().State(), 1);
        datalib::DvField &rowKey = detail().Fields()(QString::fromLatin1(c.keyColumn));
        // The new row's key defaults to the session's site identifier; the saved key must then end
        // in .101.
        EXPECT_EQ(dbvalue::toDecimal(rowKey.DefaultValue()), core::session().gIdentifier);
        for (const Typed &cell : c.cells)
            ASSERT_TRUE(type(detail(), cell.field, cell.text)) << cell.field;
        press(detail(), CmdSave);
        ASSERT_EQ(detail().State(), 0) << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        const QString ofMaster = QStringLiteral(" WHERE ") + link + QStringLiteral(" = ? AND ");
        // The condition is limited to the master's rows, so a match elsewhere in the table does
        // not count. Exactly one stored row must match the typed cells.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + table + ofMaster + QString::fromUtf8(c.stored), {key(c.masterKey)}), 1);
        const QVariant made = rowKey.Value();
        EXPECT_TRUE(dbvalue::toText(made).endsWith(QStringLiteral(".101"))) << dbvalue::toText(made).toStdString();
        EXPECT_EQ(detail().DataRows(), before + 1);

        const QString byKey = QStringLiteral(" WHERE ") + QString::fromLatin1(c.keyColumn) + QStringLiteral(" = ? AND ");
        // The saved row is found by its key, not by its position, because gridRowOf shows that key
        // first and reads the resulting current row.
        ASSERT_TRUE(retypeGridCell(*detail().FlexGrid(), gridRowOf(detail(), made), QString::fromLatin1(c.change.field),
                                   QString::fromUtf8(c.change.text)));
        ASSERT_EQ(detail().State(), 2);
        press(detail(), CmdSave);
        ASSERT_EQ(detail().State(), 0) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + table + byKey + QString::fromUtf8(c.changed), {made}), 1);

        showRow(detail(), made);
        // A Yes answer is queued before the delete, so the confirmation box it raises is answered.
        boxes.answer(os::MbResultYes);
        press(detail(), CmdDelete);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + QString::fromLatin1(c.keyColumn) +
                            QStringLiteral(" = ?"),
                        {made}),
                  0);
        EXPECT_EQ(detail().DataRows(), before);
        boxes.clear();
        screen.reset();
    }
}

TEST_F(PriceScreensTest, DuplicatesAndOverlapsAreStoredAsTyped)
{
    open("Frm_GhaymatStandard");
    showRow(master(), key("220.101"));
    // Two rows for the same goods item and year are saved with different prices. The expected
    // count of 3 is these two plus one row for 220.101 in 1404 that the folder already holds.
    for (const char *price : {"230000", "231000"}) {
        press(detail(), CmdNew);
        ASSERT_TRUE(type(detail(), "Sal", "1404"));
        ASSERT_TRUE(type(detail(), "Gheymat", price));
        press(detail(), CmdSave);
        ASSERT_EQ(detail().State(), 0) << boxes.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aGheymateStandard WHERE KalaID = 220.101 AND Sal = 1404")), 3);
    screen.reset();

    // The demo's 8.101 has 215.101 from 030101 to 031230 and from 031001 to 040631.
    open("Frm_akarmozd");
    showRow(master(), key("8.101"));
    press(detail(), CmdNew);
    ASSERT_TRUE(type(detail(), "kalaid", "600001"));
    // The start date lies after the end date, and the range overlaps the demo's two ranges for
    // 215.101. It must still save without any box.
    ASSERT_TRUE(type(detail(), "fdate", "030601"));
    ASSERT_TRUE(type(detail(), "tdate", "030301"));
    ASSERT_TRUE(type(detail(), "Cost", "4800"));
    press(detail(), CmdSave);
    ASSERT_EQ(detail().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.shown().isEmpty());
    // 3 is the demo's two ranges that start by 031230 plus the new row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM akarmozd WHERE tarafesanadid = 8.101 AND kalaid = 215.101 AND fdate <= '031230'")), 3);
}

TEST_F(PriceScreensTest, TheClerkSeesThePricesAndCannotChangeThem)
{
    // User 2, the clerk, at the factory. Each price table's right must be view-only, and no
    // command for adding, editing or deleting may be offered.
    loginAs(2, QString::fromUtf8(kFactory));
    for (const ScreenCase &c : screenCases()) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(session::GetAccessRight(QString::fromLatin1(c.table)), session::RightView);
        open(c.screen);
        showRow(master(), key(c.masterKey));
        EXPECT_GT(detail().DataRows(), 0);
        EXPECT_EQ(detail().AccessRight(), session::RightView);
        for (int command : {CmdNew, CmdEdit, CmdDelete})
            EXPECT_FALSE(offered(detail(), command)) << command;
        // Typing is refused both in the current data row and in the entry row, and the view stays
        // in state 0.
        EXPECT_FALSE(typeInGridCell(*detail().FlexGrid(), detail().FlexGrid()->Row(), QString::fromLatin1(c.change.field),
                                    QStringLiteral("1")));
        EXPECT_FALSE(typeInGridCell(*detail().FlexGrid(), entryRowOf(detail()), QString::fromLatin1(c.change.field), QStringLiteral("1")));
        EXPECT_EQ(detail().State(), 0);
        screen.reset();
    }
}

TEST_F(PriceScreensTest, TheSplitComboFollowsTheKindFromTheNextCommand)
{
    auto &w = static_cast<valuation::Frm_aNoekalaRial &>(open("Frm_aNoekalaRial"));
    const QString splits = QStringLiteral("CmbNoekalaTafkik");
    struct Step {
        const char *kind;
        int command;
        QStringList offered;
    } steps[] = {
        {"3.101", CmdNew, {"1.101", "2.101"}},
        {"54001.101", CmdNew, {"3.101", "4.101"}},
        {"3.101", CmdEdit, {"1.101", "2.101"}},
        {"54001.101", CmdEdit, {"3.101", "4.101"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.kind) + " command " + std::to_string(s.command));
        showRow(*w.DVM(), key(s.kind));
        press(*w.DV(), s.command);
        // The steps switch kinds in turn, under both CmdNew and CmdEdit. So the combo must be
        // refilled from the master row current when the command starts.
        ASSERT_EQ(w.DV()->State(), s.command == CmdNew ? 1 : 2) << "the command is never cancelled";
        EXPECT_EQ(offeredKeys(*w.DV(), splits), s.offered);
        press(*w.DV(), CmdAbort);
    }
    // A split of the kind chosen by its name lands in the row.
    showRow(*w.DVM(), key("54001.101"));
    press(*w.DV(), CmdNew);
    // The split is chosen by its text, and the count of 2 for 4.101 under 54001.101 is this row
    // plus one already stored.
    ASSERT_TRUE(type(*w.DV(), "CmbNoekalaTafkik", "بازار آسياي ميانه"));
    ASSERT_TRUE(type(*w.DV(), "Rial", "2300000"));
    press(*w.DV(), CmdSave);
    ASSERT_EQ(w.DV()->State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aNoekalaRial WHERE NoekalaID = 54001.101 AND NoekalaTafkikID = 4.101")), 2);
    // The unit combo: code, " - " and name, in unit-code order.
    const QList<datalib::ComboEntry> units = w.DV()->Fields()(QStringLiteral("VahedeSanjeshDsc")).comboList();
    ASSERT_GE(units.size(), 10);
    EXPECT_EQ(units.at(0).text, QStringLiteral("1 - عدد"));
    // In text order, "10 - ..." would sort right after "1 - ..." at index 1. At index 9, the
    // entries are ordered by the unit code.
    EXPECT_EQ(units.at(9).text, QStringLiteral("10 - ورق")) << "by code, not by text";
    EXPECT_EQ(w.DV()->Fields()(QStringLiteral("VahedeSanjeshDsc")).Caption(), QStringLiteral("واحد سنجش"));
    EXPECT_EQ(w.DV()->Fields()(splits).Caption(), QStringLiteral("تفكيك نوع كالا"));
}

// The kinds' prices name their kind where its key was shown; the key is still what a row
// stores, taken from the kind shown above.
TEST_F(PriceScreensTest, TheKindsPricesShowTheKindsNameAndStoreItsKey)
{
    // For each kind: no shown column except the row key may hold the kind's key as text, and the
    // column titled with the kind must show that kind's Dsc in every data row. Data rows start at
    // FixedRows.
    auto &w = static_cast<valuation::Frm_aNoekalaRial &>(open("Frm_aNoekalaRial"));
    const QString kindName = QStringLiteral("نوع كالا");
    for (const char *kind : {"3.101", "54001.101"}) {
        SCOPED_TRACE(kind);
        const QString name = scalar(QStringLiteral("SELECT Dsc FROM aNoekala WHERE NoeKalaSN = ?"), {key(kind)}).toString();
        ASSERT_FALSE(name.isEmpty());
        showRow(*w.DVM(), key(kind));
        datalib::FlexGrid &g = *w.DV()->FlexGrid();
        ASSERT_GT(w.DV()->DataRows(), 0);
        int named = -1;
        for (const int col : shownGridColumns(g)) {
            if (g.TextMatrix(0, col) == kindName)
                named = col;
            if (g.ColKey(col).compare(QStringLiteral("NoekalaRialSn"), Qt::CaseInsensitive) == 0)
                continue;  // the rows' own keys, which may read as a kind's key
            for (int r = g.FixedRows(); r < g.FixedRows() + int(w.DV()->DataRows()); ++r)
                EXPECT_NE(g.TextMatrix(r, col), QString::fromLatin1(kind)) << "the kind's key shows under " << g.TextMatrix(0, col).toStdString();
        }
        ASSERT_GE(named, 0) << "a column titled with the kind";
        for (int r = g.FixedRows(); r < g.FixedRows() + int(w.DV()->DataRows()); ++r)
            EXPECT_EQ(g.TextMatrix(r, named), name) << r;
    }
    // A new row of the kind shown stores its key and shows its name once saved.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM aNoekalaRial WHERE NoekalaID = 54001.101"));
    // The loop above leaves 54001.101 shown in the master, so the new row belongs to that kind.
    // Its kind cell must not open for typing.
    press(*w.DV(), CmdNew);
    {
        datalib::FlexGrid &g = *w.DV()->FlexGrid();
        for (const int col : shownGridColumns(g))
            if (g.TextMatrix(0, col) == kindName)
                EXPECT_FALSE(typeable(*w.DV(), g.ColKey(col))) << "the kind follows the kind shown above";
    }
    ASSERT_TRUE(type(*w.DV(), "DateRial", "040201"));
    ASSERT_TRUE(type(*w.DV(), "Rial", "990000"));
    press(*w.DV(), CmdSave);
    ASSERT_EQ(w.DV()->State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aNoekalaRial WHERE NoekalaID = 54001.101")), before + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aNoekalaRial WHERE NoekalaID = 54001.101 AND Rial = 990000 AND DateRial = '040201'")), 1);
    datalib::FlexGrid &g = *w.DV()->FlexGrid();
    int named = -1;
    for (const int col : shownGridColumns(g))
        if (g.TextMatrix(0, col) == kindName)
            named = col;
    ASSERT_GE(named, 0);
    // After the save, the grid's current row is the new row, and its kind column shows the kind's
    // name read from aNoekala.
    EXPECT_EQ(g.TextMatrix(g.Row(), named), scalar(QStringLiteral("SELECT Dsc FROM aNoekala WHERE NoeKalaSN = 54001.101")).toString());
}

// The counterparties' master is view-only. The name and key cells must refuse typing in the row of
// 8.101 and in the entry row. A column absent or hidden from the grid is skipped. The stored name
// stays as it was, and the master has no command buttons at all.
TEST_F(PriceScreensTest, NoCellOfACounterpartyCanBeChanged)
{
    open("Frm_akarmozd");
    EXPECT_EQ(master().AccessRight(), session::RightView);
    datalib::FlexGrid &g = *master().FlexGrid();
    const int row = gridRowOf(master(), key("8.101"));
    for (const char *column : {"Dsc", "tarafesanadsn"}) {
        SCOPED_TRACE(column);
        if (g.ColIndex(QString::fromLatin1(column)) < 0 || g.ColHidden(g.ColIndex(QString::fromLatin1(column))))
            continue;
        EXPECT_FALSE(typeInGridCell(g, row, QString::fromLatin1(column), QStringLiteral("نام ديگر")));
        EXPECT_FALSE(typeInGridCell(g, entryRowOf(master()), QString::fromLatin1(column), QStringLiteral("نام ديگر")));
    }
    EXPECT_EQ(master().State(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 8.101")).toString(),
              QStringLiteral("پخش سراسري البرز"));
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_EQ(master().DataView().commandButton(command), nullptr) << "no command bar on the counterparties";
}

TEST_F(PriceScreensTest, TheCommissionGoodsAreThoseWithASalesCode)
{
    open("Frm_akarmozd");
    showRow(master(), key("8.101"));
    press(detail(), CmdNew);
    // The goods combo must offer as many entries as there are goods with a non-null ForooshCode.
    // Goods 1.101, which has no sales code, is absent.
    const QStringList goods = offeredKeys(detail(), QStringLiteral("kalaid"));
    EXPECT_EQ(goods.size(), count(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE ForooshCode IS NOT NULL")));
    EXPECT_TRUE(goods.contains(QStringLiteral("215.101")));
    EXPECT_FALSE(goods.contains(QStringLiteral("1.101"))) << "no sales code";
    ASSERT_TRUE(type(detail(), "kalaid", "600002"));
    // Typing goods code 600002 fills the kalaname field with the goods key 216.101. That cell
    // itself cannot be typed into.
    EXPECT_EQ(dbvalue::toText(detail().Fields()(QStringLiteral("kalaname")).Value()), QStringLiteral("216.101"));
    EXPECT_FALSE(typeable(detail(), QStringLiteral("kalaname"))) << "the name follows the goods and is not typed";
    press(detail(), CmdAbort);
}

// The valuation screens as the registry holds them.
void valuationScreens()
{
    valuation::registerValuationScreens();
}
using ValuationScreensClosed = test::RegisteredScreenTest<valuationScreens>;

// Every valuation screen closed while one of its boxes holds the focus: the box's focus-out
// handlers run after the window's unload and end nothing.
TEST_F(ValuationScreensClosed, EveryScreenClosesWithTheFocusInAnyOfItsBoxes)
{
    // closeEveryScreenWithFocus returns the screens whose closing went wrong, which must be none,
    // and counts in swept the screens it went through. A swept count above zero shows that at
    // least one screen was tried.
    test::MdiAreaHost host(QSize(1280, 900));
    int swept = 0;
    // The money window opens on the family its menu item hands over: the receipts.
    const auto handOver = [](const QString &) {
        core::session().gTarakoneshID = 1;
        core::session().gNoeTarakoneshID = 1;
    };
    EXPECT_EQ(host.closeEveryScreenWithFocus(swept, handOver), QStringList());
    EXPECT_GT(swept, 0);
}

}  // namespace
