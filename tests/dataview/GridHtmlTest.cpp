// The grid-to-HTML writer: the whole document of a small grid against a golden file byte for
// byte, the cell lines the grid's look gives (colours, fonts, alignment, merged ranges,
// outline indentation, hidden columns), the small text functions, the windows-1256 code page
// against the system's converter, and writing to a folder that does not exist.

#include "dataview/MdlFlexGridHtml.h"

#include "platform/datalib/ui/FlexGrid.h"
#include "support/TempDir.h"
#include "support/Values.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace vemak;
using namespace vemak::dataview;
using vemak::datalib::FlexGrid;

namespace {

// The golden file's bytes: the document is in windows-1256, not in UTF-8, so the text
// helper of the other goldens cannot hold it. VEMAK_UPDATE_GOLDEN writes the file first.
void expectGoldenBytes(const QString &name, const QByteArray &actual)
{
    // The path is in the source tree, not the build tree, so VEMAK_UPDATE_GOLDEN rewrites the kept
    // file. The read that follows then returns what was just written and always matches, so the
    // caller checks the bytes apart from the golden as well.
    const QString path = test::sourceDir() + QStringLiteral("/tests/dataview/golden/") + name;
    if (qEnvironmentVariableIsSet("VEMAK_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        out.write(actual);
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray golden = in.readAll();
    // Both sides are compared as hex so that bytes above 0x7F print legibly on a mismatch. The
    // Latin-1 view shows one character per byte, which keeps the markup readable although the
    // letters are not.
    EXPECT_EQ(golden.toHex().toStdString(), actual.toHex().toStdString())
        << "golden " << name.toStdString() << "\n--- written (latin-1 view):\n"
        << QString::fromLatin1(actual).toStdString();
}

// A grid with explicit colours, so that nothing depends on the platform's palette.
std::unique_ptr<FlexGrid> newGrid(int rows, int cols, int fixedRows, int fixedCols)
{
    auto g = std::make_unique<FlexGrid>();
    // The row count is dropped to zero before the columns and fixed columns are set, and rows and
    // fixed rows come last, so each fixed count is set after its total.
    g->setRows(0);
    g->setCols(cols);
    g->setFixedCols(fixedCols);
    g->setRows(rows);
    g->setFixedRows(fixedRows);
    g->setFontName(QStringLiteral("Arial"));
    // Colour values keep red in the low byte: 0x800000 comes out as "#000080" in the cell cases,
    // and the cell colour 0x00FFFF as "#FFFF00", the three bytes in reverse order.
    g->setBackColor(0xFFFFFF);
    g->setGridColor(0xC0C0C0);
    g->setBackColorFixed(0xE0E0E0);
    g->setForeColorFixed(0x800000);  // blue 0x80
    g->setGridColorFixed(0x808080);
    // Every column starts 1500 wide, so cells share the table width equally until a case changes a
    // width: two columns give WIDTH="50%" each.
    for (int c = 0; c < cols; ++c)
        g->setColWidth(c, 1500);
    return g;
}

// The cell lines of each written row.
std::vector<QStringList> tableRows(const QString &html)
{
    // Lines are split on CR LF alone. The lines between a "<TR>" and its "</TR>" become one entry,
    // and everything outside a row (head, table start, end) is dropped. A row partly covered by a
    // span from above holds fewer lines than the grid has columns.
    std::vector<QStringList> rows;
    bool inRow = false;
    for (const QString &line : html.split(QStringLiteral("\r\n"))) {
        if (line == u"<TR>") {
            rows.emplace_back();
            inRow = true;
        } else if (line == u"</TR>") {
            inRow = false;
        } else if (inRow) {
            // rows.back() always exists here, because inRow turns true only right after
            // emplace_back.
            rows.back() << line;
        }
    }
    return rows;
}

// --- the whole document --------------------------------------------------------------------

// Row 0 titles; row 1 a subtotal of level 1 in the outline column; row 2 a detail row with a
// colour, a font, bold, a red text and a number; row 3 two merged cells; row 4 a text with
// "<" and "&" and a negative number. The letters: Arabic yeh U+064A and kaf U+0643 (bytes
// 0xED, 0xDF), Persian gaf U+06AF and kaf U+06A9 (0x90, 0x98), Persian yeh U+06CC (no byte).
std::unique_ptr<FlexGrid> smallGrid()
{
    // Five rows with one fixed row and one fixed column. Column 0 is narrowed to 240 and column 2
    // widened to 3000, so the golden's cell widths differ per column.
    auto g = newGrid(5, 4, 1, 1);
    g->setColWidth(0, 240);
    g->setColWidth(2, 3000);
    // Row 0 is the fixed title row, so its cells take the fixed back, grid and fore colours set by
    // newGrid.
    g->setTextMatrix(0, 1, u8("كد"));
    g->setTextMatrix(0, 2, u8("نام كالا"));
    g->setTextMatrix(0, 3, u8("مقدار"));

    g->setTextMatrix(1, 2, u8("گروه يك"));
    // A level-1 subtotal in the outline column gets four "&nbsp" before its text, half the eight
    // that a level-2 subtotal gets in the cell cases.
    g->setIsSubtotal(1, true);
    g->setRowOutlineLevel(1, 1);

    g->setTextMatrix(2, 1, QStringLiteral("A-17"));
    g->setTextMatrix(2, 2, u8("کالای اول"));
    g->setTextMatrix(2, 3, QStringLiteral("1,234.5"));
    // Only the cells of row 2 carry their own look. Column 3 gets a back colour on its TD; column
    // 1 gets a red fore colour, Tahoma and bold, which are written as FONT FACE, COLOR and B
    // around the text, as the cell cases show.
    g->setCell(FlexGrid::CellBackColor, 2, 3, 0x00FFFF);
    g->setCell(FlexGrid::CellForeColor, 2, 1, 0x0000FF);
    g->setCell(FlexGrid::CellFontName, 2, 1, QStringLiteral("Tahoma"));
    g->setCell(FlexGrid::CellFontBold, 2, 1, true);

    g->setTextMatrix(3, 2, u8("جمع"));
    g->setTextMatrix(3, 3, u8("جمع"));
    // With MergeFree set, setMergeRow(3) lets the equal texts of columns 2 and 3 in row 3 join
    // into the one COLSPAN=2 cell checked below.
    g->setMergeCells(FlexGrid::MergeFree);
    g->setMergeRow(3, true);

    // Row 4 holds markup characters that must come out escaped, and "-12", a numeric text that is
    // aligned right.
    g->setTextMatrix(4, 2, QStringLiteral("A<B & C"));
    g->setTextMatrix(4, 3, QStringLiteral("-12"));

    // Without the outline bar the outline column gets no indentation, as the last cell case shows,
    // so both the bar and the column are set.
    g->setOutlineBar(1);
    g->setOutlineCol(2);
    return g;
}

TEST(GridHtml, SmallGridMatchesTheGoldenFileByteForByte)
{
    auto grid = smallGrid();
    test::TempDir dir;
    // The name ends in .xls, but the file holds the HTML document encoded to windows-1256; the
    // test that replaces an existing file compares exactly that.
    const QString path = dir.file(QStringLiteral("grid.xls"));
    ASSERT_TRUE(WriteGridHtml(*grid, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    expectGoldenBytes(QStringLiteral("grid-small.html"), bytes);

    // What the golden file must hold, checked apart from it so that a wrong golden cannot pass.
    EXPECT_TRUE(bytes.contains("charset=windows-1256"));
    EXPECT_TRUE(bytes.contains("<BODY dir = rtl>"));
    EXPECT_TRUE(bytes.contains("\xED")) << "Arabic yeh as its byte";
    EXPECT_TRUE(bytes.contains("\xDF")) << "Arabic kaf as its byte";
    EXPECT_TRUE(bytes.contains("\x98")) << "Persian kaf as its byte";
    EXPECT_TRUE(bytes.contains("&#1740;")) << "Persian yeh as a reference";
    // No '?' anywhere: a letter with no byte must become a numeric reference, not a substituted
    // question mark, and no grid text holds one.
    EXPECT_FALSE(bytes.contains('?'));
    EXPECT_TRUE(bytes.contains(" COLSPAN=2>"));
    EXPECT_TRUE(bytes.contains("&nbsp&nbsp&nbsp&nbsp"));
    EXPECT_TRUE(bytes.contains("BGCOLOR=\"#FFFF00\""));
    EXPECT_TRUE(bytes.contains("A&lt;B &amp; C"));
    // Every line ends in CR LF.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
}

TEST(GridHtml, DocumentFrameIsTheFixedHeadTableAndEnd)
{
    auto grid = newGrid(2, 2, 1, 0);
    grid->setColWidth(0, 1500);
    grid->setColWidth(1, 1515);
    const QString html = GridHtml(*grid);
    // (1500 + 1515) * 1.3 / 15 = 261.3: the whole part.
    const QString head = QStringLiteral(
        "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-1256\">\r\n"
        "<META NAME=\"Generator\" CONTENT=\"VSFlexGrid Pro\">\r\n<TITLE>VSFlexGrid Pro</TITLE>\r\n</HEAD>\r\n"
        "<BODY dir = rtl>\r\n\r\n\r\n"
        "<FONT FACE=\"Arial\" SIZE=1>\r\n"
        "<TABLE BORDER CELLSPACING=0 CELLPADDING=2 VALIGN=CENTER BGCOLOR=\"#FFFFFF\" BORDERCOLOR=\"#C0C0C0\" WIDTH=261>\r\n"
        "\r\n<TR>\r\n");
    // The head runs up to and including the first "<TR>". It takes the table colours from the
    // grid's back and grid colours, and the FONT line from the grid's font name with SIZE=1.
    EXPECT_EQ(html.left(head.size()), head);
    // Only the end is checked here, not the rows. The last "</TR>" is followed by the table, body
    // and html closes and three CR LF pairs.
    EXPECT_TRUE(html.endsWith(QStringLiteral("</TR>\r\n</TABLE>\r\n\r\n</BODY>\r\n</HTML>\r\n\r\n\r\n"))) << html.right(60).toStdString();
}

// --- cell lines ----------------------------------------------------------------------------

struct CellCase {
    const char *name;
    int rows, cols, fixedRows, fixedCols;
    // fill sets texts and looks on a grid that newGrid has already sized and coloured.
    std::function<void(FlexGrid &)> fill;
    // There is one inner list per row that tableRows finds. Rows left out are absent, so the
    // list's size is the count of written rows.
    std::vector<std::vector<const char *>> expected;  // cell lines of each written row
};

TEST(GridHtml, CellLinesFollowTheGridsLook)
{
    const std::vector<CellCase> cases = {
        {"fixed row: fixed colours; data cells without colours get none", 2, 2, 1, 0,
         [](FlexGrid &g) {
             g.setTextMatrix(0, 0, QStringLiteral("Code"));
             g.setTextMatrix(0, 1, QStringLiteral("Name"));
             g.setTextMatrix(1, 0, QStringLiteral("x"));
             g.setTextMatrix(1, 1, QStringLiteral("y"));
         },
         {{"<TD WIDTH=\"50%\" BGCOLOR=\"#E0E0E0\" BORDERCOLOR=\"#808080\"><FONT COLOR=\"#000080\">Code</FONT></TD>",
           "<TD WIDTH=\"50%\" BGCOLOR=\"#E0E0E0\" BORDERCOLOR=\"#808080\"><FONT COLOR=\"#000080\">Name</FONT></TD>"},
          {"<TD WIDTH=\"50%\">x</TD>", "<TD WIDTH=\"50%\">y</TD>"}}},
        {"fixed column: fixed colours in every row", 2, 2, 0, 1,
         [](FlexGrid &g) {
             g.setTextMatrix(0, 0, QStringLiteral("a"));
             g.setTextMatrix(1, 0, QStringLiteral("b"));
             // Cell (1,1) stays empty. An empty text becomes "&nbsp;" and counts as numeric, so it
             // is aligned right.
             g.setTextMatrix(0, 1, QStringLiteral("c"));
         },
         {{"<TD WIDTH=\"50%\" BGCOLOR=\"#E0E0E0\" BORDERCOLOR=\"#808080\"><FONT COLOR=\"#000080\">a</FONT></TD>",
           "<TD WIDTH=\"50%\">c</TD>"},
          {"<TD WIDTH=\"50%\" BGCOLOR=\"#E0E0E0\" BORDERCOLOR=\"#808080\"><FONT COLOR=\"#000080\">b</FONT></TD>",
           "<TD WIDTH=\"50%\" ALIGN=RIGHT>&nbsp;</TD>"}}},
        {"hidden and zero-width columns are left out; the hidden one counts in the width", 1, 3, 0, 0,
         [](FlexGrid &g) {
             // Column 0 is 1500, hidden column 1 still counts 1500 and column 2 counts 0, so the
             // one written cell gets 1500 / 3000 = 50%.
             g.setColHidden(1, true);
             g.setColWidth(2, 0);
             g.setTextMatrix(0, 0, QStringLiteral("shown"));
             g.setTextMatrix(0, 1, QStringLiteral("hidden"));
             g.setTextMatrix(0, 2, QStringLiteral("narrow"));
         },
         {{"<TD WIDTH=\"50%\">shown</TD>"}}},
        {"hidden and zero-height rows are left out", 3, 1, 0, 0,
         [](FlexGrid &g) {
             g.setTextMatrix(0, 0, QStringLiteral("r0"));
             g.setTextMatrix(1, 0, QStringLiteral("r1"));
             g.setTextMatrix(2, 0, QStringLiteral("r2"));
             // Both ways of hiding drop the whole row, leaving one row.
             g.setRowHidden(1, true);
             g.setRowHeight(2, 0);
         },
         {{"<TD WIDTH=\"100%\">r0</TD>"}}},
        {"two merged cells side by side: one cell spanning two columns", 1, 3, 0, 0,
         [](FlexGrid &g) {
             // Columns 0 and 1 both hold "m" and merge. Their 3000 of 4500 is 66.7%, written as
             // 67%, and column 2 alone gets 1500 of 4500, 33%.
             g.setMergeCells(FlexGrid::MergeFree);
             g.setMergeRow(0, true);
             g.setTextMatrix(0, 0, QStringLiteral("m"));
             g.setTextMatrix(0, 1, QStringLiteral("m"));
             g.setTextMatrix(0, 2, QStringLiteral("n"));
         },
         {{"<TD WIDTH=\"67%\" COLSPAN=2>m</TD>", "<TD WIDTH=\"33%\">n</TD>"}}},
        {"a block of two rows by two columns: one cell, column span before row span", 3, 3, 0, 0,
         [](FlexGrid &g) {
             // Rows 0 and 1 merge across and columns 0 and 1 merge down, so the four "B" cells
             // form one cell. Row 1 then writes only its third column. Row 2 is no merge row, and
             // its "c" and empty cell differ from "B", so each stands alone.
             g.setMergeCells(FlexGrid::MergeFree);
             for (int r = 0; r < 2; ++r) {
                 g.setMergeRow(r, true);
                 for (int c = 0; c < 2; ++c)
                     g.setTextMatrix(r, c, QStringLiteral("B"));
                 g.setTextMatrix(r, 2, QStringLiteral("s") + QString::number(r));
             }
             g.setMergeCol(0, true);
             g.setMergeCol(1, true);
             g.setTextMatrix(2, 0, QStringLiteral("c"));
         },
         {{"<TD WIDTH=\"67%\" COLSPAN=2 ROWSPAN=2>B</TD>", "<TD WIDTH=\"33%\">s0</TD>"},
          {"<TD WIDTH=\"33%\">s1</TD>"},
          {"<TD WIDTH=\"33%\">c</TD>", "<TD WIDTH=\"33%\" ALIGN=RIGHT>&nbsp;</TD>",
           "<TD WIDTH=\"33%\" ALIGN=RIGHT>&nbsp;</TD>"}}},
        {"a cell in Tahoma on a grid in Arial with a red text: FACE then COLOR", 1, 1, 0, 0,
         [](FlexGrid &g) {
             g.setTextMatrix(0, 0, QStringLiteral("t"));
             // FACE is written because Tahoma differs from the grid's Arial. A cell in the grid's
             // own font and colour gets no FONT tag at all, as the first case shows.
             g.setCell(FlexGrid::CellFontName, 0, 0, QStringLiteral("Tahoma"));
             g.setCell(FlexGrid::CellForeColor, 0, 0, 0x0000FF);
         },
         {{"<TD WIDTH=\"100%\"><FONT FACE=\"Tahoma\" COLOR=\"#FF0000\">t</FONT></TD>"}}},
        {"bold, italic and underline open and close in that order, inside the font", 1, 2, 0, 0,
         [](FlexGrid &g) {
             g.setTextMatrix(0, 0, QStringLiteral("biu"));
             g.setCell(FlexGrid::CellFontBold, 0, 0, true);
             g.setCell(FlexGrid::CellFontItalic, 0, 0, true);
             g.setCell(FlexGrid::CellFontUnderline, 0, 0, true);
             // The back colour goes on the TD while the style tags wrap the text. Column 1, italic
             // alone, gets only I.
             g.setCell(FlexGrid::CellBackColor, 0, 0, 0x00FF00);
             g.setTextMatrix(0, 1, QStringLiteral("i"));
             g.setCell(FlexGrid::CellFontItalic, 0, 1, true);
         },
         {{"<TD WIDTH=\"50%\" BGCOLOR=\"#00FF00\"><B><I><U>biu</B></I></U></TD>", "<TD WIDTH=\"50%\"><I>i</I></TD>"}}},
        {"texts are encoded: empty, less-than, ampersand, greater-than", 1, 4, 0, 0,
         [](FlexGrid &g) {
             // Column 0 stays empty, so the first cell shows the empty-text form, aligned right.
             g.setTextMatrix(0, 1, QStringLiteral("a<b"));
             g.setTextMatrix(0, 2, QStringLiteral("R&D"));
             g.setTextMatrix(0, 3, QStringLiteral("x>y"));
         },
         {{"<TD WIDTH=\"25%\" ALIGN=RIGHT>&nbsp;</TD>", "<TD WIDTH=\"25%\">a&lt;b</TD>",
           "<TD WIDTH=\"25%\">R&amp;D</TD>", "<TD WIDTH=\"25%\">x&gt;y</TD>"}}},
        {"general alignment: numeric texts to the right, others not", 1, 6, 0, 0,
         [](FlexGrid &g) {
             // "  7  " keeps its spaces and still counts as numeric. "+3" and "12-5" do not, since
             // a minus counts only as the first character. Six widths of 1000 give each cell 1000
             // / 6000 = 16.7%, written as 17%.
             const char *texts[] = {"1,234.5", "-12", "12-5", "+3", "1.2.3", "  7  "};
             for (int c = 0; c < 6; ++c)
                 g.setTextMatrix(0, c, QString::fromLatin1(texts[c]));
             for (int c = 0; c < 6; ++c)
                 g.setColWidth(c, 1000);
         },
         {{"<TD WIDTH=\"17%\" ALIGN=RIGHT>1,234.5</TD>", "<TD WIDTH=\"17%\" ALIGN=RIGHT>-12</TD>",
           "<TD WIDTH=\"17%\">12-5</TD>", "<TD WIDTH=\"17%\">+3</TD>", "<TD WIDTH=\"17%\">1.2.3</TD>",
           "<TD WIDTH=\"17%\" ALIGN=RIGHT>  7  </TD>"}}},
        {"a Boolean column: Y for ticked cells, centred; a date column: no alignment", 3, 2, 1, 0,
         [](FlexGrid &g) {
             // The fixed row's "1" in the Boolean column is written as text, centred. In the data
             // rows "-1" becomes Y and "0" becomes an empty centred cell. The date column gets no
             // ALIGN, even for "12", which elsewhere would be aligned right, and even for its
             // empty title cell.
             g.setColDataType(0, FlexGrid::DataTypeBoolean);
             g.setColDataType(1, FlexGrid::DataTypeDate);
             g.setTextMatrix(0, 0, QStringLiteral("1"));
             g.setTextMatrix(1, 0, QStringLiteral("-1"));
             g.setTextMatrix(2, 0, QStringLiteral("0"));
             g.setTextMatrix(1, 1, QStringLiteral("1403/05/12"));
             g.setTextMatrix(2, 1, QStringLiteral("12"));
         },
         {{"<TD WIDTH=\"50%\" BGCOLOR=\"#E0E0E0\" ALIGN=CENTER BORDERCOLOR=\"#808080\"><FONT COLOR=\"#000080\">1</FONT></TD>",
           "<TD WIDTH=\"50%\" BGCOLOR=\"#E0E0E0\" BORDERCOLOR=\"#808080\"><FONT COLOR=\"#000080\">&nbsp;</FONT></TD>"},
          {"<TD WIDTH=\"50%\" ALIGN=CENTER>Y</TD>", "<TD WIDTH=\"50%\">1403/05/12</TD>"},
          {"<TD WIDTH=\"50%\" ALIGN=CENTER>&nbsp;</TD>", "<TD WIDTH=\"50%\">12</TD>"}}},
        {"outline: a level-2 subtotal and the detail rows below it get eight &nbsp", 4, 2, 0, 0,
         [](FlexGrid &g) {
             // Row 0, above the subtotal, is not indented. The level-2 subtotal, the detail row
             // under it and the empty outline cell of row 3 each get eight "&nbsp"; in row 3 they
             // come before the "&nbsp;" of the empty text. Column 0 is not the outline column and
             // is never indented.
             g.setOutlineBar(1);
             g.setOutlineCol(1);
             g.setTextMatrix(0, 1, QStringLiteral("before"));
             g.setTextMatrix(1, 1, QStringLiteral("group"));
             g.setIsSubtotal(1, true);
             g.setRowOutlineLevel(1, 2);
             g.setTextMatrix(2, 1, QStringLiteral("detail"));
             g.setTextMatrix(3, 0, QStringLiteral("other column"));
         },
         {{"<TD WIDTH=\"50%\" ALIGN=RIGHT>&nbsp;</TD>", "<TD WIDTH=\"50%\">before</TD>"},
          {"<TD WIDTH=\"50%\" ALIGN=RIGHT>&nbsp;</TD>",
           "<TD WIDTH=\"50%\">&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbspgroup</TD>"},
          {"<TD WIDTH=\"50%\" ALIGN=RIGHT>&nbsp;</TD>",
           "<TD WIDTH=\"50%\">&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbspdetail</TD>"},
          {"<TD WIDTH=\"50%\">other column</TD>",
           "<TD WIDTH=\"50%\" ALIGN=RIGHT>&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp;</TD>"}}},
        {"outline without the outline bar: no indentation", 2, 1, 0, 0,
         [](FlexGrid &g) {
             // Outline column and levels are set as in the case above, so only the missing bar
             // changes the output.
             g.setOutlineCol(0);
             g.setTextMatrix(0, 0, QStringLiteral("group"));
             g.setIsSubtotal(0, true);
             g.setRowOutlineLevel(0, 1);
             g.setTextMatrix(1, 0, QStringLiteral("detail"));
         },
         {{"<TD WIDTH=\"100%\">group</TD>"}, {"<TD WIDTH=\"100%\">detail</TD>"}}},
    };
    // Each case builds its own grid. ASSERT_EQ on the row count returns from the whole test, so a
    // count mismatch hides the cases after it. EXPECT_EQ on the lines lets the remaining rows
    // still be compared.
    for (const CellCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = newGrid(c.rows, c.cols, c.fixedRows, c.fixedCols);
        c.fill(*grid);
        const std::vector<QStringList> rows = tableRows(GridHtml(*grid));
        ASSERT_EQ(rows.size(), c.expected.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            QStringList expected;
            for (const char *line : c.expected[r])
                expected << QString::fromUtf8(line);
            EXPECT_EQ(rows[r], expected) << "row " << r;
        }
    }
}

TEST(GridHtml, ColumnAlignmentSettingsGiveTheirAttributes)
{
    // Setting / 3 picks no ALIGN, CENTER or RIGHT, and setting % 3 picks TOP, nothing or BOTTOM.
    // For setting 5, 5 / 3 = 1 gives ALIGN=CENTER and 5 % 3 = 2 gives VALIGN=BOTTOM. Setting 1
    // adds no attribute at all.
    const char *const expected[] = {
        " VALIGN=TOP", "", " VALIGN=BOTTOM", " ALIGN=CENTER VALIGN=TOP", " ALIGN=CENTER", " ALIGN=CENTER VALIGN=BOTTOM",
        " ALIGN=RIGHT VALIGN=TOP", " ALIGN=RIGHT", " ALIGN=RIGHT VALIGN=BOTTOM",
    };
    for (int setting = 0; setting <= 8; ++setting) {
        SCOPED_TRACE(setting);
        auto grid = newGrid(1, 1, 0, 0);
        grid->setColAlignment(0, setting);
        // A numeric text: the setting, not the text, decides.
        grid->setTextMatrix(0, 0, QStringLiteral("5"));
        const std::vector<QStringList> rows = tableRows(GridHtml(*grid));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], QStringList{QStringLiteral("<TD WIDTH=\"100%\"") + QLatin1String(expected[setting]) +
                                       QStringLiteral(">5</TD>")});
    }
}

TEST(GridHtml, AFolderThatDoesNotExistGivesFalseAndNoFile)
{
    auto grid = smallGrid();
    test::TempDir dir;
    // The writer does not create the missing subfolder: the call fails, and afterwards neither the
    // file nor the folder exists.
    const QString path = dir.file(QStringLiteral("missing/grid.xls"));
    EXPECT_FALSE(WriteGridHtml(*grid, path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("missing"))).exists());
}

TEST(GridHtml, AnExistingFileIsReplacedWhole)
{
    auto grid = newGrid(1, 1, 0, 0);
    grid->setTextMatrix(0, 0, QStringLiteral("new"));
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("grid.xls"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old file is far longer than the new document. If it were written over without
        // truncation, a tail of x bytes would remain and the comparison below would fail.
        old.write(QByteArray(100000, 'x'));
    }
    ASSERT_TRUE(WriteGridHtml(*grid, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The expected bytes are GridHtml's text passed through toWindows1256Html, so the file must
    // hold exactly that encoding and nothing more.
    EXPECT_EQ(file.readAll(), toWindows1256Html(GridHtml(*grid)));
}

// --- text functions ------------------------------------------------------------------------

TEST(GridHtml, HtmlEncode)
{
    // An empty text becomes "&nbsp;" while a single space stays as it is. "&lt;" is encoded again
    // into "&amp;lt;", so existing references are not recognised. Had the ampersand been replaced
    // after the brackets, "<&>" would read "&amp;lt;…", so the expected "&lt;&amp;&gt;" pins the
    // order.
    const struct {
        const char *in, *out;
    } cases[] = {
        {"", "&nbsp;"},
        {" ", " "},
        {"plain", "plain"},
        {"a<b>c", "a&lt;b&gt;c"},
        {"&", "&amp;"},
        {"&lt;", "&amp;lt;"},
        {"<&>", "&lt;&amp;&gt;"},
        {"&&", "&amp;&amp;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(HtmlEncode(u8(c.in)), u8(c.out));
    }
}

TEST(GridHtml, IsNumericText)
{
    // The cases fix the accepted form: ASCII digits, commas and dots with at most one dot, a minus
    // only as the first character, and spaces only around the text. Empty, blank, "-" and ",,"
    // pass because nothing in them breaks that form. "\t1" fails because only the space counts as
    // blank.
    const struct {
        const char *text;
        bool numeric;
    } cases[] = {
        {"", true},       {"   ", true},    {"0", true},       {"1,234.5", true}, {"-12", true},
        {" 42 ", true},   {".5", true},     {"-", true},       {",,", true},      {"12-5", false},
        {"+3", false},    {"1.2.3", false}, {"--1", false},    {"1e5", false},    {"12 3", false},
        {"\t1", false},   {"\xDB\xB1\xDB\xB2", false},  // Persian digits are not digits here
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsNumericText(u8(c.text)), c.numeric);
    }
}

TEST(GridHtml, ReplaceAll)
{
    // ReplaceAll changes the text in place. For "abab", "ab" at 0 becomes "b", giving "bab". The
    // search goes on from index 1, finds "ab" there and gives "bb"; from index 2 nothing is left.
    // An empty search leaves the text unchanged.
    const struct {
        const char *text, *search, *replacement, *out;
    } cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},
        // The search goes on one character after the start of the replaced occurrence,
        // also when the replacement is empty: every second "a" is passed over.
        {"aaa", "a", "", "a"},
        {"aaaa", "a", "", "aa"},
        {"abc", "", "x", "abc"},
        {"abc", "x", "y", "abc"},
        {"a&b", "&", "&amp;", "a&amp;b"},
        // The search goes on from the second character of the inserted text: "ab" inserted as
        // "xa" meets the "b" after it and is replaced again.
        {"abb", "ab", "xa", "xxa"},
        {"abab", "ab", "b", "bb"},
        // A replacement holding the search after its first character would be met forever;
        // it is searched past instead.
        {"a1a", "a", "ba", "ba1ba"},
        {"x", "x", "xx", "xx"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.search + " / " + c.replacement);
        QString text = u8(c.text);
        ReplaceAll(text, u8(c.search), u8(c.replacement));
        EXPECT_EQ(text, u8(c.out));
    }
}

// --- the code page -------------------------------------------------------------------------

TEST(GridHtml, Windows1256TableAgreesWithTheSystemConverter)
{
    // The converter is looked up on the path; without it the test is skipped, not failed.
    const QString iconv = QStandardPaths::findExecutable(QStringLiteral("iconv"));
    if (iconv.isEmpty())
        GTEST_SKIP() << "iconv is not installed";
    QByteArray upper;
    for (int b = 0x80; b <= 0xFF; ++b)
        upper += char(b);
    QProcess p;
    // UTF-16LE gives two bytes per character with no byte-order mark. The 128 input bytes must
    // therefore give exactly 256 output bytes, and any dropped or widened character changes that
    // size.
    p.start(iconv, {QStringLiteral("-f"), QStringLiteral("CP1256"), QStringLiteral("-t"), QStringLiteral("UTF-16LE")});
    ASSERT_TRUE(p.waitForStarted());
    p.write(upper);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished());
    const QByteArray utf16 = p.readAllStandardOutput();
    ASSERT_EQ(utf16.size(), 256);
    for (int b = 0x80; b <= 0xFF; ++b) {
        SCOPED_TRACE(b);
        const int i = (b - 0x80) * 2;
        // The low byte comes first: the pair lo, hi at index i gives lo | hi << 8.
        const char16_t expected = char16_t(uchar(utf16[i]) | (uchar(utf16[i + 1]) << 8));
        EXPECT_EQ(int(windows1256Char(uchar(b))), int(expected));
        // And back: every character of the table is written as its own byte.
        EXPECT_EQ(toWindows1256Html(QString(QChar(expected))), QByteArray(1, char(b)));
    }
    // In the lower half each byte maps to the code unit of the same value.
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(int(windows1256Char(uchar(b))), b);
}

TEST(GridHtml, LettersWithoutAByteBecomeNumericReferences)
{
    const struct {
        const char *text;
        QByteArray bytes;
    } cases[] = {
        {"\xDB\x8C", "&#1740;"},                                  // Persian yeh U+06CC
        {"\xD9\x8A\xD9\x83", "\xED\xDF"},                         // Arabic yeh, Arabic kaf
        {"\xDA\xA9\xDA\xAF", "\x98\x90"},                         // Persian kaf, gaf
        {"\xDB\xB1\xDB\xB2", "&#1777;&#1778;"},                   // Persian digits one, two
        {"a\xF0\x9F\x98\x80" "b", "a&#128512;b"},                 // outside the basic plane
        {"\xC3\xA9\xC3\xB1", QByteArray("\xE9") + "&#241;"},      // é has a byte, ñ has none
        {"<&>", "<&>"},                                           // the code page does not encode markup
    };
    // A character outside the basic plane becomes one reference to its code point, 128512, not two
    // references to surrogate halves. é keeps its byte beside ñ's reference. "<&>" passes
    // unchanged, so markup must already be escaped by HtmlEncode. That has to happen before this
    // step, because the references this step writes themselves begin with "&".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toWindows1256Html(u8(c.text)).toHex().toStdString(), c.bytes.toHex().toStdString());
    }
}

}  // namespace
