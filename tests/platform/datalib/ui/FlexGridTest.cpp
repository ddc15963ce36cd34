// The grid's layout, cells and look, over a source and over its own cells.

#include "FlexGridFixtures.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using vemak::datalib::FlexGrid;
using vemak::test::HugeSource;
using vemak::test::MemorySource;

namespace {

// Checks how FlexGrid lays out, reads and draws a grid, both over a source and over cells it holds
// itself. Grid rows start with one fixed title row and grid columns with one fixed column, so
// source row r is shown on grid row r+1 and key i on grid column i+1. Written cells, colours and
// fonts are stored over the source without changing it. Most tests wrap the grid in
// vemak::test::testModel, which is kept alive for the whole test. Column widths and row heights
// are given in twips and read back in twips.
const QStringList kGoodsKeys{QStringLiteral("KalaID"), QStringLiteral("aKala_KalaID"), QStringLiteral("Meghdar")};
const QStringList kCaptions{QStringLiteral("كد"), QStringLiteral("نام كالا"), QStringLiteral("مقدار")};

// Three source rows whose third field is "10", "abc" and "2.5", so one value in that column is not
// a number.
MemorySource threeRows()
{
    return MemorySource({{"1", "پيچ", "10"}, {"2", "مهره", "abc"}, {"3", "واشر", "2.5"}});
}

// --- geometry --------------------------------------------------------------------------------

struct GeometryCase {
    const char *name;
    int sourceRows;
    bool entryRow;
    // The expected Rows(): the source rows, plus the title row, plus one more when the entry row
    // is on.
    int rows;
};

class FlexGridGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(FlexGridGeometry, CountsTitleDataAndEntryRows)
{
    const GeometryCase &c = GetParam();
    MemorySource source(QVector<QStringList>(c.sourceRows, QStringList{"a", "b", "c"}));
    FlexGrid grid;
    auto tester = vemak::test::testModel(grid);
    grid.setEntryRow(c.entryRow);
    // The hidden flags follow the keys, so the third key's column, grid column 3, is the hidden
    // one.
    grid.setSource(&source, kGoodsKeys, kCaptions, {false, false, true});
    EXPECT_EQ(grid.Rows(), c.rows);
    // Three keys plus the fixed column 0 make four columns.
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    // The model leaves out the title row, so it has one row fewer than Rows().
    EXPECT_EQ(grid.gridModel()->rowCount(), c.rows - 1);
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("نام كالا"));
    EXPECT_TRUE(grid.ColHidden(3));
    EXPECT_EQ(grid.ColKey(1), QStringLiteral("KalaID"));
    // The current row is the first row below the title, or none.
    EXPECT_EQ(grid.Row(), c.rows > 1 ? 1 : -1);
}

// Each case's rows is 1 for the title plus sourceRows, plus 1 for the entry row: 3 source rows
// with the entry row give 5, and an empty source without one gives 1.
INSTANTIATE_TEST_SUITE_P(Layouts, FlexGridGeometry,
                         ::testing::Values(GeometryCase{"DataRows", 3, false, 4}, GeometryCase{"DataAndEntry", 3, true, 5},
                                           GeometryCase{"OnlyEntry", 0, true, 2}, GeometryCase{"Empty", 0, false, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FlexGrid, SourceChangesKeepTheCurrentRecordAndRenumber)
{
    MemorySource source = threeRows();
    FlexGrid grid;
    auto tester = vemak::test::testModel(grid);
    grid.setEntryRow(true);
    // With the entry row on, three source rows make Rows() 5, and setRow(2) points at the second
    // record.
    grid.setSource(&source, kGoodsKeys, kCaptions, {});
    grid.setRow(2);
    QSignalSpy rowSpy(&grid, &FlexGrid::rowChanged);

    source.rows.append({"4", "پين", "1"});
    // The range is given in source rows: source row 3 becomes grid row 4, and the entry row moves
    // down to 5.
    grid.sourceRowsInserted(3, 3);
    EXPECT_EQ(grid.Rows(), 6);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.TextMatrix(4, 2), QStringLiteral("پين"));
    EXPECT_EQ(grid.TextMatrix(5, 2), QString());  // the entry row stays last

    source.rows.prepend({"0", "صفر", "0"});
    // A row put in above the current record moves its grid row from 2 to 3 without firing
    // rowChanged, because the record is still the current one.
    grid.sourceRowsInserted(0, 0);
    EXPECT_EQ(grid.Row(), 3) << "the same record, one row lower";
    EXPECT_EQ(grid.TextMatrix(grid.Row(), 2), QStringLiteral("مهره"));
    EXPECT_EQ(rowSpy.count(), 0);

    // After the prepend, source index 2 holds the current record, shown on grid row 3, so taking
    // it out has to move the current row and fire rowChanged. Seven rows drop to six.
    source.rows.removeAt(2);
    grid.sourceRowsRemoved(2, 2);
    EXPECT_EQ(grid.Rows(), 6);
    ASSERT_GE(rowSpy.count(), 1) << "the current record went away";
    EXPECT_GE(grid.Row(), 1);

    grid.setTextMatrix(1, 2, QStringLiteral("تغيير"));
    source.rows = {{"9", "نو", "1"}};
    // The reset leaves one source row, so Rows() is the title, that row and the entry row, 3 in
    // all.
    grid.sourceReset();
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("نو")) << "a reset drops written cells";
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("نام كالا")) << "and keeps the layout";
}

// HugeSource gives a million rows, so Rows() is 1000001 with the title row. The source records in
// touched the rows it was asked for.
TEST(FlexGrid, MillionRowSourceOpensWithoutWalkingRows)
{
    HugeSource source;
    FlexGrid grid;
    grid.resize(600, 400);
    grid.setSource(&source, {QStringLiteral("Name"), QStringLiteral("N")}, {}, {});
    grid.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.Rows(), 1000001);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("r0"));
    grid.setRow(500000);
    QCoreApplication::processEvents();
    grid.tableView()->viewport()->repaint();
    EXPECT_EQ(grid.TextMatrix(500000, 2), QStringLiteral("499999"));
    // Jumping to row 500000 and painting it reads at most 200 source rows.
    EXPECT_LE(source.touched.size(), 200) << "only the visible pages are read";
    // The search for "r999999" in column 1 starts at row 999990 and finds grid row 1000000, which
    // shows source row 999999.
    EXPECT_EQ(grid.FindRow(QStringLiteral("r999999"), 999990, 1), 1000000);
}

// --- column keys and out-of-range members ----------------------------------------------------

TEST(FlexGrid, ColIndexIgnoresCaseAndFindsBracketedNames)
{
    FlexGrid grid;
    // With a null source, the grid has only its title row, as the check at the end of this test
    // shows. The keys still give the columns that ColIndex searches.
    grid.setSource(nullptr, {QStringLiteral("KalaID"), QStringLiteral("عنوان كالا"), QStringLiteral("Hidden_SN")}, {}, {});
    const struct {
        const char *key;
        int col;
    } cases[] = {{"KalaID", 1}, {"kalaid", 1}, {"KALAID", 1}, {"[عنوان كالا]", 2}, {"hidden_sn", 3}, {"Nothing", -1}, {"", -1}};
    // Matching ignores case and strips square brackets, and an unknown or empty name gives -1.
    for (const auto &c : cases)
        EXPECT_EQ(grid.ColIndex(QString::fromUtf8(c.key)), c.col) << c.key;
    EXPECT_EQ(grid.Rows(), 1);
}

TEST(FlexGrid, MembersGivenOutsideRowsOrColumnsDoNothing)
{
    MemorySource source = threeRows();
    FlexGrid grid;
    grid.setSource(&source, kGoodsKeys, kCaptions, {});
    // With three data rows and three keys, -1 lies below both ranges and 4 is one past the last
    // row and the last column. 1000 is far past both.
    for (const int bad : {-1, 4, 1000}) {
        SCOPED_TRACE(bad);
        grid.setTextMatrix(bad, 1, QStringLiteral("x"));
        grid.setTextMatrix(1, bad, QStringLiteral("x"));
        EXPECT_EQ(grid.TextMatrix(bad, 1), QString());
        EXPECT_EQ(grid.TextMatrix(1, bad), QString());
        grid.setMergeCol(bad, true);
        EXPECT_FALSE(grid.MergeCol(bad));
        grid.setColHidden(bad, true);
        grid.setColWidth(bad, 3000);
        EXPECT_EQ(grid.ColWidth(bad), 0);
        grid.setColAlignment(bad, 7);
        grid.setColDataType(bad, 11);
        grid.setColComboList(bad, QStringLiteral("#1;a"));
        grid.setColKey(bad, QStringLiteral("k"));
        EXPECT_EQ(grid.ColKey(bad), QString());
        grid.setRowHidden(bad, true);
        grid.setRowHeight(bad, 600);
        EXPECT_EQ(grid.RowHeight(bad), 0);
        // The range runs from (bad, 1) to (bad, 1), so it has no valid row.
        grid.setCell(FlexGrid::CellBackColor, bad, 1, bad, 1, 255);
        EXPECT_FALSE(grid.Cell(FlexGrid::CellBackColor, bad, 1).isValid());
        // The range is from (1, 1) to (2, bad). A bad end column leaves cell (1, 1) uncoloured,
        // and its colour reads back as 0.
        grid.setCell(FlexGrid::CellBackColor, 1, 1, 2, bad, 255);
        EXPECT_EQ(grid.Cell(FlexGrid::CellBackColor, 1, 1).toUInt(), 0u);
        EXPECT_EQ(grid.FindRow(QStringLiteral("1"), 1, bad), -1);
        EXPECT_EQ(grid.Aggregate(2, 1, bad, 3, 3), 0.0);
        grid.setIsCollapsed(bad, 2);
        grid.RemoveItem(bad);
        grid.setRow(bad);
        grid.setCol(bad);
        grid.AutoSize(bad, 2);
        int r1, c1, r2, c2;
        grid.GetMergedRange(bad, 1, r1, c1, r2, c2);
    }
    // None of the calls above may change the size, the current row, the text or the hidden
    // columns. The source stays attached.
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("پيچ"));
    EXPECT_FALSE(grid.ColHidden(1));
    EXPECT_EQ(grid.source(), &source) << "nothing materialized";
}

// --- cells -----------------------------------------------------------------------------------

TEST(FlexGrid, WrittenCellsOverrideTheSourceSparsely)
{
    MemorySource source = threeRows();
    FlexGrid grid;
    auto tester = vemak::test::testModel(grid);
    grid.setSource(&source, kGoodsKeys, kCaptions, {});
    // Writing to (2, 3) overrides one cell only, while (3, 3) still reads "2.5" from the source.
    // Writing to row 0 changes the column's caption, which shows in the model's header.
    grid.setTextMatrix(2, 3, QStringLiteral("99"));
    grid.setTextMatrix(0, 1, QStringLiteral("كـد"));
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("99"));
    EXPECT_EQ(grid.TextMatrix(3, 3), QStringLiteral("2.5"));
    EXPECT_EQ(grid.gridModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("كـد"));
    EXPECT_EQ(source.rows[1][2], QStringLiteral("abc")) << "the source is never written";
    EXPECT_EQ(grid.source(), &source);
}

TEST(FlexGrid, CellSettingsReadBackOverRanges)
{
    FlexGrid grid;
    auto tester = vemak::test::testModel(grid);
    grid.setFontName(QStringLiteral("Tahoma"));
    grid.setSource(nullptr, kGoodsKeys, kCaptions, {});
    // Without a source, setRows(4) gives the title row and three empty data rows for the ranges
    // below.
    grid.setRows(4);
    // Colours are packed with red in the low byte, green in the next and blue in the third. So
    // 0x0000FFFF has red 255, green 255 and blue 0, which is the QColor(255,255,0) checked below.
    grid.setCell(FlexGrid::CellBackColor, 1, 1, 3, 1, 0x0000FFFF);  // yellow column
    grid.setCell(FlexGrid::CellForeColor, 2, 1, 2, 3, 0x000000FF);  // red row
    grid.setCell(FlexGrid::CellFontBold, 3, 2, 3, 2, true);
    grid.setCell(FlexGrid::CellFontName, 3, 3, 3, 3, QStringLiteral("Arial"));
    // A CellText range writes every cell it covers, here rows 1 to 2 and columns 2 to 3. That
    // leaves (3, 3) empty.
    grid.setCell(FlexGrid::CellText, 1, 2, 2, 3, QStringLiteral("t"));

    const struct {
        int setting, row, col;
        QVariant expected;
    } cases[] = {
        {FlexGrid::CellBackColor, 1, 1, 0x0000FFFFu}, {FlexGrid::CellBackColor, 3, 1, 0x0000FFFFu},
        {FlexGrid::CellBackColor, 1, 2, 0u},          {FlexGrid::CellForeColor, 2, 3, 0x000000FFu},
        {FlexGrid::CellForeColor, 1, 3, 0u},          {FlexGrid::CellFontBold, 3, 2, true},
        {FlexGrid::CellFontBold, 2, 2, false},        {FlexGrid::CellFontItalic, 3, 2, false},
        {FlexGrid::CellFontName, 3, 3, QStringLiteral("Arial")}, {FlexGrid::CellFontName, 1, 1, QStringLiteral("Tahoma")},
        {FlexGrid::CellText, 2, 3, QStringLiteral("t")}, {FlexGrid::CellText, 3, 3, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 (%2,%3)").arg(c.setting).arg(c.row).arg(c.col).toStdString());
        EXPECT_EQ(grid.Cell(c.setting, c.row, c.col), c.expected);
    }
    // The stored colours must also reach the model's BackgroundRole and ForegroundRole. A stored 0
    // gives no colour at all.
    const QModelIndex yellow = grid.modelIndex(1, 1);
    EXPECT_EQ(yellow.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_EQ(grid.modelIndex(2, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(grid.modelIndex(1, 2).data(Qt::BackgroundRole).isValid()) << "0 means no colour of its own";
}

TEST(FlexGrid, ColumnFormatsComboListsAndBooleansShapeTheShownText)
{
    FlexGrid grid;
    grid.setSource(nullptr, {QStringLiteral("Rial"), QStringLiteral("Kind"), QStringLiteral("Ok")}, {}, {});
    grid.setRows(3);
    grid.setColFormat(1, QStringLiteral("#,##0"));
    grid.setColComboList(2, QStringLiteral("#1;خريد|#2;فروش"));
    grid.setColDataType(3, FlexGrid::DataTypeBoolean);
    grid.setTextMatrix(1, 1, QStringLiteral("1234567.6"));
    grid.setTextMatrix(2, 1, QStringLiteral("متن"));
    grid.setTextMatrix(1, 2, QStringLiteral("2"));
    grid.setTextMatrix(1, 3, QStringLiteral("-1"));
    // "#,##0" rounds 1234567.6 to 1234568 and groups the digits in threes. Text that is not a
    // number is shown as it is.
    EXPECT_EQ(grid.Cell(FlexGrid::CellTextDisplay, 1, 1).toString(), QStringLiteral("1,234,568"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("1234567.6")) << "the stored text is unchanged";
    EXPECT_EQ(grid.Cell(FlexGrid::CellTextDisplay, 2, 1).toString(), QStringLiteral("متن"));
    // The combo list pairs a stored value with the text it shows: "#2;..." makes the stored "2"
    // show the second entry.
    EXPECT_EQ(grid.Cell(FlexGrid::CellTextDisplay, 1, 2).toString(), QStringLiteral("فروش"));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("2"));
    // In the Boolean column, "-1" is shown as checked and an empty cell as unchecked.
    EXPECT_EQ(grid.modelIndex(1, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(grid.modelIndex(2, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // Column -1 sets the format of every column, so column 1 now shows two decimals.
    grid.setColFormat(-1, QStringLiteral("0.00"));
    EXPECT_EQ(grid.ColFormat(2), QStringLiteral("0.00"));
    EXPECT_EQ(grid.Cell(FlexGrid::CellTextDisplay, 1, 1).toString(), QStringLiteral("1234567.60"));

    // A digit mask fills its placeholders from the right, its literals kept between them.
    grid.setColFormat(1, QStringLiteral("####/##/##"));
    // Each pair is the stored text and the text shown. An empty value must show an empty string,
    // not a bare separator.
    for (const auto &[stored, shown] : {std::pair{"14050921", "1405/09/21"}, std::pair{"991230", "99/12/30"},
                                        std::pair{"", ""}}) {
        grid.setTextMatrix(1, 1, QString::fromLatin1(stored));
        EXPECT_EQ(grid.Cell(FlexGrid::CellTextDisplay, 1, 1).toString(), QString::fromLatin1(shown)) << stored;
    }
}

TEST(FlexGrid, FormatStringSetsTitlesAndWidthsByLength)
{
    FlexGrid grid;
    grid.setSource(nullptr, {QStringLiteral("a"), QStringLiteral("b")}, {}, {});
    // Captions are separated by tabs. The leading tab leaves column 0 without a caption, and three
    // captions over two keys add a third column.
    grid.setFormatString(QStringLiteral("\tكد\tشرح كالا    \tمبلغ"));
    EXPECT_EQ(grid.Cols(), 4) << "a longer format adds columns";
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("كد"));
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("شرح كالا    "));
    EXPECT_EQ(grid.TextMatrix(0, 3), QStringLiteral("مبلغ"));
    // Widths follow the length of the caption text, trailing spaces included: the longest caption
    // gets the widest column, and the two-character one the narrowest.
    EXPECT_GT(grid.ColWidth(2), grid.ColWidth(3));
    EXPECT_GT(grid.ColWidth(3), grid.ColWidth(1));
    EXPECT_EQ(grid.FormatString(), QStringLiteral("\tكد\tشرح كالا    \tمبلغ"));
}

TEST(FlexGrid, LayoutMembersReadBackInTwips)
{
    FlexGrid grid;
    grid.setSource(nullptr, {QStringLiteral("a"), QStringLiteral("b")}, {}, {});
    grid.setRows(3);
    // Sizes are in twips at 15 per pixel, so 1500 twips is the 100-pixel header section checked
    // below.
    grid.setColWidth(1, 1500);
    grid.setColHidden(2, true);
    grid.setColWidth(2, 3000);
    grid.setRowHeight(1, 600);
    // Grid row 2 is model row 1, because the model leaves out the title row.
    grid.setRowHidden(2, true);
    EXPECT_EQ(grid.ColWidth(1), 1500);
    EXPECT_EQ(grid.tableView()->horizontalHeader()->sectionSize(1), 100);
    EXPECT_EQ(grid.ColWidth(2), 3000) << "a hidden column keeps its width";
    EXPECT_TRUE(grid.tableView()->isColumnHidden(2));
    EXPECT_EQ(grid.RowHeight(1), 600);
    EXPECT_TRUE(grid.RowHidden(2));
    EXPECT_TRUE(grid.tableView()->isRowHidden(1));

    // Calling setSource again clears hidden columns and set widths.
    grid.setSource(nullptr, {QStringLiteral("x"), QStringLiteral("y")}, {}, {});
    EXPECT_FALSE(grid.ColHidden(2)) << "a new layout starts afresh";
    EXPECT_NE(grid.ColWidth(1), 1500);
}

TEST(FlexGrid, GridWideLookSurvivesANewLayout)
{
    FlexGrid grid;
    grid.setBackColor(0x0000FF00);
    grid.setBackColorFixed(0x00C0C0C0);
    grid.setGridColor(0x00808080);
    grid.setEditable(2);
    grid.setExplorerBar(5);
    // Font() gives an object whose setters change the grid font, as FontName, FontSize and
    // FontBold show below.
    grid.Font().setName(QStringLiteral("Tahoma"));
    grid.Font().setSize(9);
    grid.Font().setBold(true);
    // A new layout must keep the grid-wide colours, the edit and explorer-bar settings, and the
    // font.
    grid.setSource(nullptr, {QStringLiteral("a")}, {}, {});
    EXPECT_EQ(grid.BackColor(), 0x0000FF00u);
    EXPECT_EQ(grid.BackColorFixed(), 0x00C0C0C0u);
    EXPECT_EQ(grid.GridColor(), 0x00808080u);
    EXPECT_EQ(grid.Editable(), 2);
    EXPECT_EQ(grid.ExplorerBar(), 5);
    EXPECT_EQ(grid.FontName(), QStringLiteral("Tahoma"));
    EXPECT_DOUBLE_EQ(grid.FontSize(), 9.0);
    EXPECT_TRUE(grid.FontBold());
    EXPECT_EQ(&grid.Grid(), &grid);
    EXPECT_EQ(FlexGrid::toQColor(0x0000FF00), QColor(0, 255, 0));
    EXPECT_EQ(FlexGrid::toQColor(0x80000005), QGuiApplication::palette().color(QPalette::Base));
    // With the second argument true, a value of 0 gives an invalid QColor, meaning no colour.
    EXPECT_FALSE(FlexGrid::toQColor(0, true).isValid());
    // fromQColor packs the colour the same way: 103 red, 250 green and 180 blue become 103 +
    // 250·256 + 180·65536.
    EXPECT_EQ(FlexGrid::fromQColor(QColor(103, 250, 180)), 103u | (250u << 8) | (180u << 16));
}

}  // namespace

// A tick alone in a centred Boolean column is drawn in the middle of its cell, in either
// direction; in a left-aligned column it stays at the leading edge.
TEST(FlexGrid, TicksOfACentredColumnSitInTheMiddleOfTheCell)
{
    const struct {
        int alignment;
        Qt::LayoutDirection direction;
        bool centred;
    } cases[] = {
        {4, Qt::RightToLeft, true},
        {4, Qt::LeftToRight, true},
        {1, Qt::LeftToRight, false},
    };
    for (const auto &c : cases) {
        // Combines the alignment and the direction into one number for the trace, for example 4·10
        // plus the direction's value.
        SCOPED_TRACE(c.alignment * 10 + int(c.direction));
        FlexGrid grid;
        grid.setLayoutDirection(c.direction);
        grid.resize(400, 200);
        grid.setCols(3);
        grid.setRows(2);
        // 120 pixels at 15 twips a pixel, so the cell is wide enough for a tick off centre to miss
        // by more than 20 pixels.
        grid.setColWidth(1, 120 * 15);
        grid.setCol(2);  // the current cell elsewhere, so no highlight fills the cell
        grid.setColDataType(1, 11);
        grid.setColAlignment(1, c.alignment);
        grid.setTextMatrix(1, 1, QStringLiteral("1"));
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        QTableView *view = grid.tableView();
        const QRect cell = view->visualRect(grid.modelIndex(1, 1));
        const QImage image = view->viewport()->grab().toImage();
        // The pixel just inside the top-left corner of the cell is taken as its background, and
        // any pixel that differs is counted as ink.
        const QColor background = image.pixelColor(cell.left() + 1, cell.top() + 1);
        // The bounds start crossed so that, if no pixel differs, left stays greater than right and
        // the assert below fails.
        int left = cell.right(), right = cell.left();
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
            for (int x = cell.left() + 1; x < cell.right(); ++x) {
                if (image.pixelColor(x, y) != background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_LE(left, right) << "no tick drawn";
        // The middle of the ink's horizontal extent is compared with the cell's centre: within 3
        // pixels when centred, and more than 20 away when not.
        const int middle = (left + right) / 2;
        if (c.centred)
            EXPECT_NEAR(middle, cell.center().x(), 3);
        else
            EXPECT_GT(std::abs(middle - cell.center().x()), 20);
    }
}
