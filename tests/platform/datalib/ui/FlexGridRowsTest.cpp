// Whole-grid members: totals, aggregates, searching, sorting, the grid's own rows, merges
// and the text export.

#include "FlexGridFixtures.h"
#include "platform/datalib/ui/FlexGridFormat.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

using vemak::Decimal;
using vemak::datalib::FlexGrid;
using vemak::test::MemorySource;

namespace {

// Group, name, amount: two groups, one text amount that totals must pass over.
MemorySource salesRows()
{
    // These become grid rows 1–5. The numeric amounts 10, 2.5, 1,000 and -4 sum to 1008.5: the
    // first group gives 12.5 and the second 996.
    return MemorySource({{"الف", "a1", "10"},
                         {"الف", "a2", "2.5"},
                         {"ب", "b1", "1,000"},
                         {"ب", "b2", "نامعلوم"},
                         {"ب", "b3", "-4"}});
}

// With no titles given, the keys also become the title-row text, e.g. "Group" in column 1.
const QStringList kSalesKeys{QStringLiteral("Group"), QStringLiteral("Name"), QStringLiteral("Amount")};

QStringList column(const FlexGrid &grid, int col)
{
    QStringList out;
    // Starts below the fixed rows and runs to the last row, so the entry row is included when it
    // is on.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        out << grid.TextMatrix(r, col);
    return out;
}

// --- number formats --------------------------------------------------------------------------

TEST(FlexGridFormat, FormatsNumbersAsThePicturesSay)
{
    // Traced cases: 1234567.6 rounds to 1,234,568. "#,#" shows 0 as empty while "#,##0" forces a
    // digit, and "#.##" keeps the point for 5. "0%" scales 0.256 to 26. The ";(0)" section writes
    // -3 as (3) without its sign, and a third section gives zero its quoted text. 2.5 under "0"
    // rounds up to 3, and -0.004 rounds to zero and loses its sign.
    const struct {
        const char *value;
        const char *picture;
        const char *shown;
    } cases[] = {
        {"1234567.6", "#,##0", "1,234,568"}, {"1234.5", "#,#", "1,235"},      {"0", "#,#", ""},
        {"0", "#,##0", "0"},                 {"12.5", "0.00", "12.50"},       {"-12.5", "0.00", "-12.50"},
        {"1234.56", "(#.#)", "(1234.6)"},    {"5", "#.##", "5."},             {"0.256", "0%", "26%"},
        {"-3", "0;(0)", "(3)"},              {"0", "0;(0);\"هيچ\"", "هيچ"},  {"1234.5", "Standard", "1,234.50"},
        {"7.125", "", "7.125"},              {"2.5", "0", "3"},               {"-0.004", "0.00", "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.picture);
        const auto value = Decimal::parse(std::string_view(c.value));
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(vemak::datalib::gridformat::formatNumber(*value, QString::fromUtf8(c.picture)), QString::fromUtf8(c.shown));
    }
    // Spaces are trimmed and group commas dropped: " 1,234.5 " becomes 12345 with one decimal,
    // i.e. 1234.5. "12-5" is rejected.
    EXPECT_EQ(vemak::datalib::gridformat::parseNumber(QStringLiteral(" 1,234.5 ")), Decimal::fromParts(12345, 1));
    EXPECT_FALSE(vemak::datalib::gridformat::parseNumber(QStringLiteral("12-5")).has_value());
}

// --- totals ----------------------------------------------------------------------------------

TEST(FlexGridSubtotal, GrandTotalGoesBelowAndFillsTheSameRowOnEachCall)
{
    MemorySource source = salesRows();
    FlexGrid grid;
    auto tester = vemak::test::testModel(grid);
    grid.setSource(&source, kSalesKeys, {}, {});
    QSignalSpy detached(&grid, &FlexGrid::materialized);
    for (const int position : {0, 1}) {
        SCOPED_TRACE(position);
        // Clearing removes the previous pass's total, so each pass starts again from five data
        // rows.
        grid.Subtotal(FlexGrid::SubtotalClear);
        grid.setSubtotalPosition(position);
        // Group column -1 gives one grand total over all rows.
        grid.Subtotal(FlexGrid::SubtotalSum, -1, 3, QStringLiteral("#,##0.0"), 0x0000FFFF);
        // A second call for column 2 fills the same total row, so rows stay at 7: titles, five
        // data rows and one total.
        grid.Subtotal(FlexGrid::SubtotalSum, -1, 2, {}, 0x0000FFFF);
        ASSERT_EQ(grid.Rows(), 7);
        EXPECT_TRUE(grid.IsSubtotal(6));
        EXPECT_EQ(grid.RowOutlineLevel(6), -1);
        EXPECT_EQ(grid.TextMatrix(6, 3), QStringLiteral("1,008.5"));
        EXPECT_EQ(grid.TextMatrix(6, 2), QStringLiteral("0")) << "names hold no number";
        EXPECT_EQ(grid.Cell(FlexGrid::CellBackColor, 6, 3).toUInt(), 0x0000FFFFu);
        for (int r = 1; r < 6; ++r)
            EXPECT_FALSE(grid.IsSubtotal(r)) << r;
    }
    // Only the first Subtotal detaches the grid, after which source() is null.
    EXPECT_EQ(detached.count(), 1);
    EXPECT_EQ(grid.source(), nullptr);
}

struct GroupCase {
    const char *name;
    int position;
    QStringList groups;  // column 1 after the totals
    QStringList amounts;
    QVector<int> totalRows;
};

class FlexGridGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(FlexGridGroups, TotalsEachGroupOfEqualNeighbours)
{
    const GroupCase &c = GetParam();
    MemorySource source = salesRows();
    FlexGrid grid;
    auto tester = vemak::test::testModel(grid);
    grid.setEntryRow(true);
    grid.setSource(&source, kSalesKeys, {}, {});
    grid.setSubtotalPosition(c.position);
    // Groups are runs of equal neighbours in column 1, and each run gets a total of column 3.
    grid.Subtotal(FlexGrid::SubtotalSum, 1, 3);
    EXPECT_EQ(column(grid, 1), c.groups);
    EXPECT_EQ(column(grid, 3), c.amounts);
    for (int r = 1; r < grid.Rows(); ++r)
        EXPECT_EQ(grid.IsSubtotal(r), c.totalRows.contains(r)) << r;
    EXPECT_FALSE(grid.IsSubtotal(grid.Rows() - 1)) << "the entry row stays last";
}

// Below: totals follow each group, at row 3 (12.5) and row 7 (996 = 1000 + -4, with the text
// amount skipped). Above: they precede each group, at rows 1 and 4. The trailing "" is the entry
// row.
INSTANTIATE_TEST_SUITE_P(
    Positions, FlexGridGroups,
    ::testing::Values(
        GroupCase{"Below", 1,
                  {"الف", "الف", "الف", "ب", "ب", "ب", "ب", ""},
                  {"10", "2.5", "12.5", "1,000", "نامعلوم", "-4", "996", ""},
                  {3, 7}},
        GroupCase{"Above", 0,
                  {"الف", "الف", "الف", "ب", "ب", "ب", "ب", ""},
                  {"12.5", "10", "2.5", "996", "1,000", "نامعلوم", "-4", ""},
                  {1, 4}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FlexGridSubtotal, CollapsingANodeHidesItsRowsUnlessCancelled)
{
    MemorySource source = salesRows();
    FlexGrid grid;
    grid.setSource(&source, kSalesKeys, {}, {});
    grid.Subtotal(FlexGrid::SubtotalSum, 1, 3);  // totals below: rows 3 and 7
    bool refuse = true;
    // BeforeCollapse takes the cancel flag by reference, so setting it true refuses the collapse.
    QObject::connect(&grid, &FlexGrid::BeforeCollapse, [&](int, int, bool &cancel) { cancel = refuse; });
    QSignalSpy after(&grid, &FlexGrid::AfterCollapse);
    // When refused, the node stays expanded and AfterCollapse stays silent.
    grid.setIsCollapsed(7, FlexGrid::OutlineCollapsed);
    EXPECT_EQ(grid.IsCollapsed(7), FlexGrid::OutlineExpanded);
    EXPECT_EQ(after.count(), 0);
    refuse = false;
    grid.setIsCollapsed(7, FlexGrid::OutlineCollapsed);
    EXPECT_EQ(after.count(), 1);
    // View rows are grid rows minus 1 because the title row is the header. Collapsing the total at
    // row 7 hides its group rows 4–6 but not the total itself.
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(grid.tableView()->isRowHidden(r - 1), r >= 4 && r <= 6) << r;
    // Expanding sends the second AfterCollapse; row 2 holds no total, so the next call adds none.
    grid.setIsCollapsed(7, FlexGrid::OutlineExpanded);
    EXPECT_FALSE(grid.tableView()->isRowHidden(4));
    grid.setIsCollapsed(2, FlexGrid::OutlineCollapsed);  // not a node
    EXPECT_EQ(after.count(), 2);
}

TEST(FlexGridAggregate, CountsNumericCellsOnly)
{
    MemorySource source = salesRows();
    FlexGrid grid;
    grid.setSource(&source, kSalesKeys, {}, {});
    // Traced: Count finds 4 of the five amounts because the text amount is skipped, and Average is
    // 1008.5 / 4 = 252.125. Reversed corners give the same sum. Columns 1–3 still give 1008.5
    // because group and name hold no numbers. Rows 0–2 include the title "Amount", which adds
    // nothing, so 10 + 2.5 = 12.5.
    const struct {
        int function, row1, col1, row2, col2;
        double expected;
    } cases[] = {
        {FlexGrid::SubtotalSum, 1, 3, 5, 3, 1008.5},   {FlexGrid::SubtotalSum, 5, 3, 1, 3, 1008.5},
        {FlexGrid::SubtotalSum, 1, 1, 5, 3, 1008.5},   {FlexGrid::SubtotalSum, 4, 3, 4, 3, 0},
        {FlexGrid::SubtotalCount, 1, 3, 5, 3, 4},      {FlexGrid::SubtotalAverage, 1, 3, 5, 3, 252.125},
        {FlexGrid::SubtotalMax, 1, 3, 5, 3, 1000},     {FlexGrid::SubtotalMin, 1, 3, 5, 3, -4},
        {FlexGrid::SubtotalSum, 0, 3, 2, 3, 12.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: %2,%3-%4,%5").arg(c.function).arg(c.row1).arg(c.col1).arg(c.row2).arg(c.col2).toStdString());
        EXPECT_DOUBLE_EQ(grid.Aggregate(c.function, c.row1, c.col1, c.row2, c.col2), c.expected);
    }
    EXPECT_EQ(grid.source(), &source) << "reading members leave the source attached";
}

TEST(FlexGridFindRow, FindsTheFirstMatchAtOrAfterTheStart)
{
    MemorySource source({{"38.1", "Apple"}, {"7", "apple pie"}, {"38.100", "APPLE"}, {"", "Pear"}});
    FlexGrid grid;
    grid.setSource(&source, {QStringLiteral("SN"), QStringLiteral("Name")}, {}, {});
    // SN is column 1 and Name is column 2. Traced: a start of 2 skips row 1's "Apple" and finds
    // "APPLE" in row 3. "38.1" matches row 3's "38.100" as a whole value. A start of 1 still finds
    // row 1, so the start row is searched. Start 5 lies past the last row, start 0 takes in the
    // title row, and column 3 does not exist.
    const struct {
        QVariant value;
        int start, col;
        bool caseSensitive, whole;
        int expected;
    } cases[] = {
        {QStringLiteral("Apple"), -1, 2, true, true, 1},  {QStringLiteral("apple"), -1, 2, true, true, -1},
        {QStringLiteral("apple"), -1, 2, false, true, 1}, {QStringLiteral("apple"), 2, 2, false, true, 3},
        {QStringLiteral("pie"), 1, 2, true, false, 2},    {QStringLiteral("38.1"), 2, 1, true, true, 3},
        {QVariant::fromValue(Decimal::fromParts(381, 1)), 1, 1, true, true, 1},
        {7, -1, 1, true, true, 2},                        {QStringLiteral("Pear"), 5, 2, true, true, -1},
        {QStringLiteral("Name"), 0, 2, true, true, 0},   {QStringLiteral("Pear"), 1, 3, true, true, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(grid.FindRow(c.value, c.start, c.col, c.caseSensitive, c.whole), c.expected);
    }
    // With the remaining arguments left at their defaults, the search still reaches row 4.
    EXPECT_EQ(grid.FindRow(QStringLiteral("Pear"), 2), 4);
}

// A search that ignores letter case is a user's (the Find command): either form of yeh and
// kaf finds both; one that keeps letter case stays exact.
TEST(FlexGridFindRow, AUsersSearchTakesEitherFormOfYehAndKaf)
{
    // Row 1 and row 2 hold the same word written with different letter forms; row 3 starts with
    // gaf.
    MemorySource source({{"1", "\u0643\u064A\u0644\u0648"}, {"2", "\u06A9\u06CC\u0644\u0648"}, {"3", "\u06AF\u0644"}});
    FlexGrid grid;
    grid.setSource(&source, {QStringLiteral("SN"), QStringLiteral("Name")}, {}, {});
    const QString persianKi = QString(QChar(0x06A9)) + QChar(0x06CC);
    const QString arabicKilo = QString(QChar(0x0643)) + QChar(0x064A) + QChar(0x0644) + QChar(0x0648);
    // Ignoring case, the row 2 forms find row 1 first, and a start of 2 finds row 2.
    EXPECT_EQ(grid.FindRow(persianKi, -1, 2, false, false), 1);
    EXPECT_EQ(grid.FindRow(persianKi, 2, 2, false, false), 2);
    EXPECT_EQ(grid.FindRow(arabicKilo, 2, 2, false, true), 2);
    EXPECT_EQ(grid.FindRow(persianKi, -1, 2, true, false), 2) << "a case-sensitive search is exact";
    EXPECT_EQ(grid.FindRow(QString(QChar(0x0643)), 3, 2, false, false), -1) << "gaf is not kaf";
}

// --- sorting ---------------------------------------------------------------------------------

TEST(FlexGridSort, SortsStablyByTheSettingAndKeepsTotalRowsInPlace)
{
    // Values by name: n1 "b", n2–n5 "10", "10", "9", "10", n6 "B". The generic order puts 9 before
    // the 10s and the letters last. Ties keep source order, e.g. n2, n3, n5, and generic b and B
    // keep n1 before n6 both ways. Text order puts "10" before "9". The numeric order puts the
    // letters first.
    const struct {
        int setting;
        QStringList names;
    } cases[] = {
        {FlexGrid::SortGenericAscending, {"n4", "n2", "n3", "n5", "n1", "n6"}},
        {FlexGrid::SortGenericDescending, {"n1", "n6", "n2", "n3", "n5", "n4"}},
        {FlexGrid::SortNumericAscending, {"n1", "n6", "n4", "n2", "n3", "n5"}},
        {FlexGrid::SortStringNoCaseAscending, {"n2", "n3", "n5", "n4", "n1", "n6"}},
        {FlexGrid::SortStringDescending, {"n6", "n1", "n4", "n2", "n3", "n5"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        MemorySource source({{"n1", "b"}, {"n2", "10"}, {"n3", "10"}, {"n4", "9"}, {"n5", "10"}, {"n6", "B"}});
        FlexGrid grid;
        auto tester = vemak::test::testModel(grid);
        grid.setSource(&source, {QStringLiteral("Name"), QStringLiteral("V")}, {}, {});
        // setSort sorts the current column, here V.
        grid.setCol(2);
        QSignalSpy after(&grid, &FlexGrid::AfterSort);
        grid.setSort(c.setting);
        EXPECT_EQ(column(grid, 1), c.names);
        EXPECT_EQ(after.count(), 1);
    }

    FlexGrid grid;
    grid.setSource(nullptr, {QStringLiteral("G"), QStringLiteral("V")}, {}, {});
    grid.LoadArray({{"x", 3}, {"x", 1}, {"y", 2}, {"y", 0}});
    // Rows become x 3, x 1, a total of 4 at row 3, y 2, y 0 and a total of 2 at row 6.
    grid.Subtotal(FlexGrid::SubtotalSum, 1, 2);
    // BeforeSort may rewrite the order through the reference; SortNone cancels the sort.
    QObject::connect(&grid, &FlexGrid::BeforeSort, [](int, int &order) {
        if (order == FlexGrid::SortGenericDescending)
            order = FlexGrid::SortNone;
    });
    grid.sortByColumn(2, FlexGrid::SortGenericDescending);
    EXPECT_EQ(column(grid, 2), (QStringList{"3", "1", "4", "2", "0", "2"})) << "a cancelled sort changes nothing";
    grid.sortByColumn(2, FlexGrid::SortGenericAscending);
    // Rows are reordered only within each group: 3,1 becomes 1,3 and 2,0 becomes 0,2, while the
    // totals keep rows 3 and 6.
    EXPECT_EQ(column(grid, 2), (QStringList{"1", "3", "4", "0", "2", "2"}));
    EXPECT_TRUE(grid.IsSubtotal(3));
    EXPECT_TRUE(grid.IsSubtotal(6));
}

// --- the grid's own rows ---------------------------------------------------------------------

TEST(FlexGridOwnRows, LoadArrayAddItemAndRemoveItemShapeTheRows)
{
    FlexGrid grid;
    auto tester = vemak::test::testModel(grid);
    grid.setEntryRow(true);
    grid.setSource(nullptr, {QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("الف"), QStringLiteral("ب")}, {});
    // Array values start at column 1. The three-value second row widens the grid to columns 0–3,
    // and its Decimal 38101 with scale 3 shows as "38.101".
    grid.LoadArray({{1, QStringLiteral("x")}, {QVariant::fromValue(Decimal::fromParts(38101, 3)), QVariant(), 7}});
    EXPECT_EQ(grid.Cols(), 4) << "a wider array adds columns";
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("38.101"));
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("7"));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("الف")) << "titles stay";

    // Fields are tab-separated and start at column 0, which gets the empty leading field; z, y and
    // w fill columns 1–3.
    grid.AddItem(QStringLiteral("\tz\ty\tw\textra"));
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("z")) << "appended above the entry row";
    EXPECT_EQ(grid.TextMatrix(3, 3), QStringLiteral("w"));
    // Index 1 inserts before the first data row, giving six rows in all.
    grid.AddItem(QStringLiteral("0\tfirst"), 1);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("first"));
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("0"));
    // Rows stay at 6, so an index past the entry row adds nothing.
    grid.AddItem(QStringLiteral("x"), 7);  // past the entry row
    EXPECT_EQ(grid.Rows(), 6);

    // Removes grid row 2, the array's first row, leaving first, 38.101, z and the entry row.
    grid.RemoveItem(2);
    EXPECT_EQ(column(grid, 1), (QStringList{"first", "38.101", "z", ""}));
    grid.RemoveItem(grid.Rows() - 1);  // the entry row is not an item
    grid.RemoveItem(0);
    // Neither the entry row nor the title row was removed: five rows remain.
    EXPECT_EQ(grid.Rows(), 5);
}

TEST(FlexGridOwnRows, RowsAndClearReshapeASourceGrid)
{
    MemorySource source = salesRows();
    FlexGrid grid;
    auto tester = vemak::test::testModel(grid);
    grid.setSource(&source, kSalesKeys, {}, {});
    // Blanks the data cells but keeps all six rows, and detaches the source.
    grid.Clear(FlexGrid::ClearScrollable);
    EXPECT_EQ(grid.Rows(), 6);
    EXPECT_EQ(grid.TextMatrix(1, 1), QString());
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Group")) << "the title is not scrollable";
    EXPECT_EQ(grid.source(), nullptr);

    grid.setSource(&source, kSalesKeys, {}, {});
    grid.setRows(1);
    EXPECT_EQ(grid.Rows(), 1);
    // Only the title row is left, so there is no current row.
    EXPECT_EQ(grid.Row(), -1);
    grid.setRows(3);
    EXPECT_EQ(grid.Rows(), 3);
    // The two added rows are blank.
    EXPECT_EQ(grid.TextMatrix(2, 1), QString());
}

// --- merges ----------------------------------------------------------------------------------

TEST(FlexGridMerge, MergedRangesFollowTheModeAndComparison)
{
    // Grid rows 1–6. City differs between rows 1 and 2 only by case and a trailing space, Part is
    // B in rows 3–4, and rows 5–6 have an empty Part but equal N.
    MemorySource source({{"Tehran", "A", "1"},
                         {"tehran ", "A", "1"},
                         {"Tehran", "B", "1"},
                         {"Qom", "B", "1"},
                         {"Qom", "", "2"},
                         {"Qom", "", "2"}});
    // Traced: with trimmed, case-free comparison rows 1–3 share City. Restricted mode cuts Part's
    // rows 3–4 where City changes from row 3 to 4. The first column has no column before it, so
    // Qom merges over rows 4–6. Empty Parts never merge, and N is not a merge column.
    const struct {
        const char *name;
        int mergeCells;
        int compare;
        int row, col;
        int r1, r2;
    } cases[] = {
        {"FreeExact", FlexGrid::MergeFree, FlexGrid::MergeCompareExact, 1, 1, 1, 1},
        {"FreeTrimmedNoCase", FlexGrid::MergeFree, FlexGrid::MergeCompareTrimNoCase, 2, 1, 1, 3},
        {"FreeSecondColumn", FlexGrid::MergeFree, FlexGrid::MergeCompareExact, 3, 2, 3, 4},
        {"RestrictedByTheColumnBefore", FlexGrid::MergeRestrictAll, FlexGrid::MergeCompareTrimNoCase, 3, 2, 3, 3},
        {"RestrictedFirstColumn", FlexGrid::MergeRestrictAll, FlexGrid::MergeCompareTrimNoCase, 4, 1, 4, 6},
        {"EmptyCellsStayApart", FlexGrid::MergeFree, FlexGrid::MergeCompareExact, 5, 2, 5, 5},
        {"NotAMergeColumn", FlexGrid::MergeFree, FlexGrid::MergeCompareExact, 5, 3, 5, 5},
        {"Never", FlexGrid::MergeNever, FlexGrid::MergeCompareExact, 4, 1, 4, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FlexGrid grid;
        grid.setSource(&source, {QStringLiteral("City"), QStringLiteral("Part"), QStringLiteral("N")}, {}, {});
        grid.setMergeCol(grid.ColIndex(QStringLiteral("City")), true);
        grid.setMergeCol(grid.ColIndex(QStringLiteral("Part")), true);
        grid.setMergeCol(grid.ColIndex(QStringLiteral("Missing")), true);
        grid.setMergeCells(c.mergeCells);
        grid.setMergeCompare(c.compare);
        int r1, c1, r2, c2;
        grid.GetMergedRange(c.row, c.col, r1, c1, r2, c2);
        EXPECT_EQ(r1, c.r1);
        EXPECT_EQ(r2, c.r2);
        EXPECT_EQ(c1, c.col);
        EXPECT_EQ(c2, c.col);
        // Lets the view apply its spans before they are read.
        QCoreApplication::processEvents();  // the spans drawn follow the same ranges
        if (c.r2 > c.r1) {
            // View row is grid row minus 1, with the column unchanged, e.g. rows 1–3 give a span
            // of 3 from view row 0.
            EXPECT_EQ(grid.tableView()->rowSpan(c.r1 - 1, c.col), c.r2 - c.r1 + 1);
        }
    }
}

TEST(FlexGridMerge, MergedRowsJoinEqualNeighboursSideways)
{
    FlexGrid grid;
    grid.setSource(nullptr, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {}, {});
    grid.LoadArray({{"x", "x", "y"}, {"x", "x", "z"}});
    grid.setMergeCells(FlexGrid::MergeFree);
    // Row 1 holds x, x, y, so columns 1–2 merge across it.
    grid.setMergeRow(1, true);
    int r1, c1, r2, c2;
    grid.GetMergedRange(1, 2, r1, c1, r2, c2);
    EXPECT_EQ(std::make_tuple(r1, c1, r2, c2), std::make_tuple(1, 1, 1, 2));
    grid.setMergeRow(2, true);
    grid.setMergeCol(1, true);
    grid.setMergeCol(2, true);
    // Merging rows 1–2 and columns 1–2 together joins the four x cells into one range.
    grid.GetMergedRange(2, 2, r1, c1, r2, c2);
    EXPECT_EQ(std::make_tuple(r1, c1, r2, c2), std::make_tuple(1, 1, 2, 2)) << "a two by two block";
}

// --- export ----------------------------------------------------------------------------------

TEST(FlexGridSaveGrid, WritesTabSeparatedTextWithFixedCells)
{
    vemak::test::TempDir dir;
    MemorySource source({{"1", "پيچ\tM8", "10"}, {"2", "مهره", ""}});
    FlexGrid grid;
    grid.setEntryRow(true);
    // The third flag hides Qty.
    grid.setSource(&source, {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Qty")},
                   {QStringLiteral("كد"), QStringLiteral("نام"), QStringLiteral("تعداد")}, {false, false, true});
    // Writes a cell of the hidden column; the first export still omits it.
    grid.setTextMatrix(2, 3, QStringLiteral("5"));
    const QString file = dir.path() + QStringLiteral("/out.xls");
    ASSERT_TRUE(grid.SaveGrid(file, FlexGrid::FileTabText, true));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bom("\xEF\xBB\xBF");
    // The hidden quantity is left out, also where a cell of it was written.
    EXPECT_EQ(in.readAll(), bom + QStringLiteral("\tكد\tنام\r\n\t1\tپيچ M8\r\n\t2\tمهره\r\n").toUtf8());
    in.close();

    grid.setColHidden(3, false);
    ASSERT_TRUE(grid.SaveGrid(file, FlexGrid::FileTabText, false));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // With Qty shown and no fixed cells, there is no title row and no column 0, and the value
    // written above, 5, appears.
    EXPECT_EQ(in.readAll(), bom + QStringLiteral("1\tپيچ M8\t10\r\n2\tمهره\t5\r\n").toUtf8());
    in.close();

    // File type 3 is refused. A path in a missing directory also fails, and the directory is not
    // created.
    EXPECT_FALSE(grid.SaveGrid(file, 3));
    EXPECT_FALSE(grid.SaveGrid(dir.path() + QStringLiteral("/missing/out.xls"), FlexGrid::FileTabText));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/missing")));
}

}  // namespace
