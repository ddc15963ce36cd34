/*
 * Turns a grid into an HTML table and encodes that table in windows-1256. HtmlWriter walks the
 * visible rows and columns once, appending each piece with CR LF, and calls cell() for each cell
 * that starts its merged range; the table width and every cell's width share come from column
 * widths in twips. GridHtml returns that text, toWindows1256Html maps it to bytes through the
 * upper-half table, and WriteGridHtml puts those bytes in a file. HtmlEncode, IsNumericText and
 * ReplaceAll are the text helpers the writer relies on.
 */
#include "dataview/MdlFlexGridHtml.h"

#include "dataview/ReportViewerSetup.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/FlexGridFormat.h"
#include "platform/os/FileSizeLimit.h"
#include "platform/reportman/ReportTypes.h"

#include <QHash>
#include <QSaveFile>

#include <algorithm>

namespace vemak::dataview {

using datalib::FlexGrid;

namespace {

// The layout is made for 96 DPI, whatever the screen: 15 twips a pixel.
using reportman::kTwipsPerPixel;

const QString kCrLf = QStringLiteral("\r\n");

// Bytes 0x80-0xFF of windows-1256 (Microsoft's table: every byte is assigned).
constexpr char16_t kUpperHalf[128] = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688,  // 0x88
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA,  // 0x98
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // 0xA8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F,  // 0xB8
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,  // 0xC0
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,  // 0xC8
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7,  // 0xD0
    0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,  // 0xD8
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,  // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF,  // 0xE8
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,  // 0xF0
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,  // 0xF8
};

QString colourOf(FlexGrid::OleColor colour)
{
    return ColorToHtml(qint32(colour));
}

// Column alignments 0 to 8 map to fixed attribute sets, with 1 giving no attribute at all; any
// other value falls through to a choice by data type, where booleans are centred, dates get
// nothing, and other columns are right-aligned only when the cell's displayed text passes
// IsNumericText.
QString alignmentOf(const FlexGrid &grid, int col, const QString &displayText)
{
    switch (grid.ColAlignment(col)) {
    case 0:
        return QStringLiteral(" VALIGN=TOP");
    case 1:
        return {};
    case 2:
        return QStringLiteral(" VALIGN=BOTTOM");
    case 3:
        return QStringLiteral(" ALIGN=CENTER VALIGN=TOP");
    case 4:
        return QStringLiteral(" ALIGN=CENTER");
    case 5:
        return QStringLiteral(" ALIGN=CENTER VALIGN=BOTTOM");
    case 6:
        return QStringLiteral(" ALIGN=RIGHT VALIGN=TOP");
    case 7:
        return QStringLiteral(" ALIGN=RIGHT");
    case 8:
        return QStringLiteral(" ALIGN=RIGHT VALIGN=BOTTOM");
    default:
        break;
    }
    switch (grid.ColDataType(col)) {
    case FlexGrid::DataTypeBoolean:
        return QStringLiteral(" ALIGN=CENTER");
    case FlexGrid::DataTypeDate:
        return {};
    default:
        return IsNumericText(displayText) ? QStringLiteral(" ALIGN=RIGHT") : QString();
    }
}

class HtmlWriter {
public:
    explicit HtmlWriter(const FlexGrid &grid) : m_grid(grid) {}

    QString write()
    {
        const FlexGrid &g = m_grid;
        // Hidden columns count: the table keeps the proportions of the whole grid.
        for (int col = 0; col < g.Cols(); ++col)
            m_tableTwips += g.ColWidth(col);
        // Whole pixels of width * 1.3 / 15, in integers so that no rounding of 1.3 creeps in.
        const qint64 tableWidth = m_tableTwips * 13 / (kTwipsPerPixel * 10);

        piece(QStringLiteral("<HTML>\r\n<HEAD>\r\n"
                             "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-1256\">\r\n"
                             "<META NAME=\"Generator\" CONTENT=\"VSFlexGrid Pro\">\r\n"
                             "<TITLE>VSFlexGrid Pro</TITLE>\r\n</HEAD>\r\n<BODY dir = rtl>\r\n\r\n"));
        // The WIDTH is the pixel figure computed above: columns totalling 1500 twips give 1500 *
        // 13 / 150 = 130 pixels. The face named here is the grid's default, so cell() writes FACE
        // only where a cell differs from it.
        piece(QStringLiteral("<FONT FACE=\"") + g.FontName() + QStringLiteral("\" SIZE=1>") + kCrLf +
              QStringLiteral("<TABLE BORDER CELLSPACING=0 CELLPADDING=2 VALIGN=CENTER") + QStringLiteral(" BGCOLOR=") +
              colourOf(g.BackColor()) + QStringLiteral(" BORDERCOLOR=") + colourOf(g.GridColor()) +
              QStringLiteral(" WIDTH=") + QString::number(tableWidth) + QLatin1Char('>') + kCrLf);

        // The entry row of a grid edited in place holds nothing yet, as in the grid's own save.
        const int rows = g.Rows() - (g.entryRow() ? 1 : 0);
        // Hidden or zero-height rows produce no TR at all, and hidden or zero-width columns no TD,
        // though their widths stay in the table total that every share is divided by.
        for (int row = 0; row < rows; ++row) {
            if (g.RowHidden(row) || g.RowHeight(row) == 0)
                continue;
            piece(QStringLiteral("<TR>"));
            for (int col = 0; col < g.Cols(); ++col) {
                if (g.ColHidden(col) || g.ColWidth(col) == 0)
                    continue;
                int row1 = row, col1 = col, row2 = row, col2 = col;
                // GetMergedRange widens the single-cell range to the merge holding this cell. The
                // cell is written only when that merge starts here, so covered cells produce
                // nothing and the first cell carries COLSPAN and ROWSPAN instead.
                g.GetMergedRange(row, col, row1, col1, row2, col2);
                if (row1 >= row && col1 >= col)
                    piece(cell(row, col, row2, col2));
            }
            piece(QStringLiteral("</TR>"));
        }
        piece(QStringLiteral("</TABLE>\r\n\r\n</BODY>\r\n</HTML>\r\n\r\n"));
        return m_out;
    }

private:
    void piece(const QString &text) { m_out += text + kCrLf; }

    QString cell(int row, int col, int lastRow, int lastCol)
    {
        const FlexGrid &g = m_grid;
        const bool fixed = row < g.FixedRows() || col < g.FixedCols();

        qint64 cellTwips = 0;
        for (int c = col; c <= lastCol; ++c)
            cellTwips += g.ColWidth(c);
        // The scale of pixels cancels out of the share; the share is taken exactly.
        const Decimal share =
            m_tableTwips > 0 ? Decimal::divide(Decimal(cellTwips), Decimal(m_tableTwips), 6) : Decimal();
        QString line = QStringLiteral("<TD WIDTH=\"") + datalib::gridformat::formatNumber(share, QStringLiteral("#%")) +
                       QLatin1Char('"');

        const auto back = FlexGrid::OleColor(g.Cell(FlexGrid::CellBackColor, row, col).toLongLong());
        // A colour of 0 is read as no colour set for the cell, so a fixed cell takes the fixed
        // background and any other cell gets no BGCOLOR.
        if (back != 0)
            line += QStringLiteral(" BGCOLOR=") + colourOf(back);
        else if (fixed)
            line += QStringLiteral(" BGCOLOR=") + colourOf(g.BackColorFixed());

        const QString display = g.Cell(FlexGrid::CellTextDisplay, row, col).toString();
        line += alignmentOf(g, col, display);
        if (fixed)
            line += QStringLiteral(" BORDERCOLOR=") + colourOf(g.GridColorFixed());
        if (lastCol > col)
            line += QStringLiteral(" COLSPAN=") + QString::number(lastCol - col + 1);
        if (lastRow > row)
            line += QStringLiteral(" ROWSPAN=") + QString::number(lastRow - row + 1);
        line += QLatin1Char('>');

        QString font;
        const QString face = g.Cell(FlexGrid::CellFontName, row, col).toString();
        // Only a face that differs from the grid's default is written; the inner FONT tag is
        // opened and closed only when a face or colour adds something.
        if (face != g.FontName())
            font += QStringLiteral(" FACE=\"") + face + QLatin1Char('"');
        const auto fore = FlexGrid::OleColor(g.Cell(FlexGrid::CellForeColor, row, col).toLongLong());
        if (fore != 0)
            font += QStringLiteral(" COLOR=") + colourOf(fore);
        else if (fixed)
            font += QStringLiteral(" COLOR=") + colourOf(g.ForeColorFixed());
        if (!font.isEmpty())
            line += QStringLiteral("<FONT") + font + QLatin1Char('>');

        const bool bold = g.Cell(FlexGrid::CellFontBold, row, col).toBool();
        const bool italic = g.Cell(FlexGrid::CellFontItalic, row, col).toBool();
        const bool underline = g.Cell(FlexGrid::CellFontUnderline, row, col).toBool();
        if (bold)
            line += QStringLiteral("<B>");
        if (italic)
            line += QStringLiteral("<I>");
        if (underline)
            line += QStringLiteral("<U>");

        QString text = display;
        // Only data rows of a boolean column are replaced by "Y" or empty text; header rows keep
        // their caption, and empty text becomes "&nbsp;" in HtmlEncode.
        if (g.ColDataType(col) == FlexGrid::DataTypeBoolean && row >= g.FixedRows())
            // Ticked as the grid ticks it: a non-zero number (or "True").
            text = g.Cell(FlexGrid::CellChecked, row, col).toInt() == 1 ? QStringLiteral("Y") : QString();
        text = HtmlEncode(text);
        // m_outlinePrefix lives across calls: a subtotal row in the outline column sets it to four
        // non-breaking spaces per outline level, so level 2 gives eight, and each following
        // non-subtotal row reuses it until the next subtotal.
        if (g.OutlineBar() > 0 && col == g.OutlineCol()) {
            // A detail row keeps the indentation of the subtotal row above it.
            if (g.IsSubtotal(row))
                m_outlinePrefix = QStringLiteral("&nbsp&nbsp&nbsp&nbsp").repeated(std::max(0, g.RowOutlineLevel(row)));
            text = m_outlinePrefix + text;
        }
        line += text;

        if (bold)
            line += QStringLiteral("</B>");
        if (italic)
            line += QStringLiteral("</I>");
        if (underline)
            line += QStringLiteral("</U>");
        if (!font.isEmpty())
            line += QStringLiteral("</FONT>");
        return line + QStringLiteral("</TD>");
    }

    const FlexGrid &m_grid;
    qint64 m_tableTwips = 0;
    QString m_outlinePrefix;
    QString m_out;
};

}  // namespace

char16_t windows1256Char(unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : kUpperHalf[byte - 0x80];
}

QByteArray toWindows1256Html(const QString &text)
{
    // The reverse of kUpperHalf, built once on first use through static local initialisation.
    static const QHash<char16_t, char> upper = [] {
        QHash<char16_t, char> map;
        for (int b = 0x80; b <= 0xFF; ++b)
            map.insert(kUpperHalf[b - 0x80], char(b));
        return map;
    }();
    QByteArray out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character outside the 16-bit range becomes a single
    // reference: U+1F600 is written as "&#128512;", not as two halves. Such characters skip the
    // lookup, whose keys are 16-bit values.
    for (const char32_t ch : text.toUcs4()) {
        if (ch < 0x80) {
            out += char(ch);
            continue;
        }
        if (ch <= 0xFFFF) {
            const auto it = upper.constFind(char16_t(ch));
            if (it != upper.constEnd()) {
                out += it.value();
                continue;
            }
        }
        out += "&#" + QByteArray::number(quint32(ch)) + ';';
    }
    return out;
}

QString GridHtml(const FlexGrid &grid)
{
    return HtmlWriter(grid).write();
}

bool WriteGridHtml(const FlexGrid &grid, const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target only when committed;
    // os::commitWhole gives the result. A failed open returns before anything is written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(toWindows1256Html(GridHtml(grid)));
    return os::commitWhole(file);
}

QString HtmlEncode(const QString &text)
{
    // Ampersands are replaced first, so the "&" of the "&lt;" and "&gt;" added later is not
    // encoded again: "a<b & c" becomes "a&lt;b &amp; c".
    if (text.isEmpty())
        return QStringLiteral("&nbsp;");
    QString out = text;
    ReplaceAll(out, QStringLiteral("&"), QStringLiteral("&amp;"));
    ReplaceAll(out, QStringLiteral("<"), QStringLiteral("&lt;"));
    ReplaceAll(out, QStringLiteral(">"), QStringLiteral("&gt;"));
    return out;
}

// Examples after trimming spaces: "-1,234.5" and "" are true, the loop never running for an empty
// or all-space text; "1.2.3", "12-" and "1e5" are false. A tab is a character here, not a blank,
// so a tab before "5" makes it false.
bool IsNumericText(const QString &text)
{
    // Blanks are spaces only, as the trimming of the original text functions has it.
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text[first] == u' ')
        ++first;
    while (last >= first && text[last] == u' ')
        --last;
    bool point = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = text[i];
        if (c == u'-') {
            if (i != first)
                return false;
        } else if (c == u'.') {
            if (point)
                return false;
            point = true;
        } else if (!(c == u',' || (c >= u'0' && c <= u'9'))) {
            return false;
        }
    }
    return true;
}

void ReplaceAll(QString &text, const QString &search, const QString &replacement)
{
    if (search.isEmpty())
        return;
    // Searching on from inside the replacement never ends when the replacement holds the
    // search text after its first character; such a replacement is searched past instead.
    const qsizetype resume = replacement.indexOf(search, 1) >= 0 ? replacement.size() : 1;
    qsizetype at = text.indexOf(search);
    while (at >= 0) {
        text.replace(at, search.size(), replacement);
        at = text.indexOf(search, at + resume);
    }
}

}  // namespace vemak::dataview
