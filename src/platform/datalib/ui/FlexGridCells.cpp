// Cells of the grid: TextMatrix and Cell, what the model shows of a cell, and merged ranges.

#include "platform/datalib/ui/FlexGrid.h"

#include "platform/datalib/ui/FlexGridFormat.h"
#include "platform/datalib/ui/FlexGridView.h"

#include <QHeaderView>

namespace vemak::datalib {

namespace {

// Maps an alignment setting from 0 to 8 to Qt flags. setting/3 picks left, centre or right, and
// setting%3 picks top, centre or bottom, so 7 gives right and vertically centred. Any other value,
// including -1, gives empty flags, which callers treat as no explicit alignment.
Qt::Alignment qtAlignment(int setting)
{
    // AlignAbsolute keeps left and right fixed in a right-to-left layout instead of letting them
    // mirror.
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignAbsolute;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignAbsolute;
    switch (setting) {
    case 0: return left | Qt::AlignTop;
    case 1: return left | Qt::AlignVCenter;
    case 2: return left | Qt::AlignBottom;
    case 3: return Qt::AlignHCenter | Qt::AlignTop;
    case 4: return Qt::AlignCenter;
    case 5: return Qt::AlignHCenter | Qt::AlignBottom;
    case 6: return right | Qt::AlignTop;
    case 7: return right | Qt::AlignVCenter;
    case 8: return right | Qt::AlignBottom;
    default: return {};
    }
}

}  // namespace

// --- reading and writing cells -------------------------------------------------------------------

QString FlexGrid::TextMatrix(int row, int col) const
{
    // Coordinates outside the grid read as an empty string rather than failing.
    return validCell(row, col) ? cellText(row, col) : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    // Writes outside the grid are dropped without any change notification.
    if (!validCell(row, col))
        return;
    writeText(row, col, text);
    // Notifies a one-cell range, so views refresh only the cell that was written.
    cellsChanged(row, col, row, col);
}

// Only row1 and col1 are read. row2 and col2 must still be valid cells, or an invalid QVariant is
// returned.
QVariant FlexGrid::Cell(int setting, int row1, int col1, int row2, int col2) const
{
    if (!validCell(row1, col1) || !validCell(row2, col2))
        return {};
    // look may be null for a cell without its own formatting. The cases below fall back to font or
    // column defaults then.
    const CellLook *l = look(row1, col1);
    const QFont font = cellFont(row1, col1);
    switch (setting) {
    case CellText:
        return cellText(row1, col1);
    case CellTextDisplay:
        return displayText(row1, col1);
    case CellValue: {
        // Text that does not parse as a number reads as 0.0, so "abc" gives 0.0.
        const auto n = gridformat::parseNumber(cellText(row1, col1));
        return n ? n->toDouble() : 0.0;
    }
    case CellChecked:
        // Non-Boolean columns report 0. Boolean columns report 1 when ticked and 2 when not, so 0
        // means there is no check box.
        if (!isBoolean(col1))
            return 0;
        return isTicked(cellText(row1, col1)) ? 1 : 2;
    case CellAlignment:
        // A negative stored alignment means unset, so the column's alignment applies instead.
        return l && l->alignment >= 0 ? int(l->alignment) : ColAlignment(col1);
    case CellBackColor:
        // Zero doubles as "no colour set", the same as in modelData, where a zero colour falls
        // through to the defaults.
        return l ? l->back : 0u;
    case CellForeColor:
        return l ? l->fore : 0u;
    case CellFontName:
        return font.family();
    case CellFontSize:
        return font.pointSizeF();
    case CellFontBold:
        return font.bold();
    case CellFontItalic:
        return font.italic();
    case CellFontUnderline:
        return font.underline();
    default:
        return {};
    }
}

// Applies one property to every cell of a rectangle. Both corners must be valid cells, but they
// may be given in either order.
void FlexGrid::setCell(int setting, int row1, int col1, int row2, int col2, const QVariant &value)
{
    if (!validCell(row1, col1) || !validCell(row2, col2))
        return;
    // Swapping the corners lets the loops run upward and gives cellsChanged a range from top-left
    // to bottom-right.
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    for (int row = row1; row <= row2; ++row) {
        for (int col = col1; col <= col2; ++col) {
            switch (setting) {
            case CellText:
            // A value is stored as its text, just like CellText. Nothing checks that it is
            // numeric.
            case CellValue:
                writeText(row, col, value.toString());
                break;
            case CellChecked:
                // Only 1 ticks. Any other value, including 2, stores "0".
                writeText(row, col, value.toInt() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
                break;
            case CellAlignment:
                // Formatting writes use the pointer from lookForWrite directly. The read paths use
                // look, which may return null.
                lookForWrite(row, col)->alignment = qint8(value.toInt());
                break;
            case CellBackColor:
                lookForWrite(row, col)->back = OleColor(value.toLongLong());
                break;
            case CellForeColor:
                lookForWrite(row, col)->fore = OleColor(value.toLongLong());
                break;
            case CellFontName:
                lookForWrite(row, col)->fontName = value.toString();
                break;
            case CellFontSize:
                lookForWrite(row, col)->fontSize = value.toDouble();
                break;
            case CellFontBold:
                lookForWrite(row, col)->bold = value.toBool();
                break;
            case CellFontItalic:
                lookForWrite(row, col)->italic = value.toBool();
                break;
            case CellFontUnderline:
                lookForWrite(row, col)->underline = value.toBool();
                break;
            default:
                // An unknown setting returns at the first cell, before any write and without
                // calling cellsChanged.
                return;
            }
        }
    }
    // After all writes, one notification covers the whole rectangle.
    cellsChanged(row1, col1, row2, col2);
}

// --- what the model shows ------------------------------------------------------------------------

bool FlexGrid::handlerEditable(int row, int col) const
{
    // With no handler installed, no cell counts as handler-editable.
    return m_handler && m_handler->cellEditable(row, col);
}

bool FlexGrid::cellEditable(int row, int col) const
{
    // Fixed rows, fixed columns and subtotal rows are never editable, whatever m_editable or the
    // handler say.
    if (row < FixedRows() || col < m_fixedCols || IsSubtotal(row))
        return false;
    // A positive m_editable makes every other cell editable. Otherwise the handler decides cell by
    // cell.
    return m_editable > 0 || handlerEditable(row, col);
}

QVariant FlexGrid::modelData(int row, int col, int role) const
{
    if (!validCell(row, col))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Boolean data cells show only a check box, so their text is withheld. Fixed columns still
        // show their text.
        if (isBoolean(col) && col >= m_fixedCols)
            return {};
        return displayText(row, col);
    case Qt::EditRole:
        // Editors get the raw stored text, while DisplayRole shows the formatted text.
        return cellText(row, col);
    case Qt::CheckStateRole:
        if (!isBoolean(col) || col < m_fixedCols)
            return {};
        return isTicked(cellText(row, col)) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole: {
        const CellLook *l = look(row, col);
        // Background order is the cell's own colour, then the fixed colour for fixed columns, then
        // the frozen colour. The frozen colour covers the frozen columns right after the fixed
        // ones; with 1 fixed and 2 frozen columns, that is columns 1 and 2.
        if (l && l->back)
            return toQColor(l->back);
        if (col < m_fixedCols)
            return toQColor(m_backColorFixed);
        // A zero m_backColorFrozen means none, so the frozen columns then keep the view's default.
        if (m_backColorFrozen && col < m_fixedCols + m_frozenCols)
            return toQColor(m_backColorFrozen);
        return {};
    }
    case Qt::ForegroundRole: {
        const CellLook *l = look(row, col);
        if (l && l->fore)
            return toQColor(l->fore);
        if (col < m_fixedCols)
            return toQColor(m_foreColorFixed);
        return {};
    }
    case Qt::FontRole:
        // A font is returned only when the cell overrides something: a name, a positive size, or a
        // bold, italic or underline flag that is not negative.
        if (const CellLook *l = look(row, col);
            l && (!l->fontName.isEmpty() || l->fontSize > 0 || l->bold >= 0 || l->italic >= 0 || l->underline >= 0))
            return cellFont(row, col);
        return {};
    case Qt::TextAlignmentRole: {
        const CellLook *l = look(row, col);
        // The cell's own alignment wins over the column's whenever it is not negative.
        const int setting = l && l->alignment >= 0 ? l->alignment : m_columns[col].alignment;
        if (const Qt::Alignment a = qtAlignment(setting))
            return int(a);
        // When no explicit setting maps to flags, the content decides. Boolean columns centre,
        // text that parses as a number aligns right, and other text aligns to the leading edge, so
        // "12.5" goes right and "abc" goes left.
        if (isBoolean(col))
            return int(Qt::AlignCenter);
        if (gridformat::parseNumber(cellText(row, col)))
            return int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        return int(Qt::AlignLeading | Qt::AlignVCenter);
    }
    case Qt::ToolTipRole:
        return m_cellTextInTooltip ? QVariant(displayText(row, col)) : QVariant();
    default:
        return {};
    }
}

// Builds a column's horizontal header from all fixed rows. The text stacks each fixed row's cell
// on its own line, so "Q1" over "Sales" reads "Q1\nSales". Colours and font come from the last
// fixed row alone. Without fixed rows, no header data is returned.
QVariant FlexGrid::headerCell(int col, int role) const
{
    if (!validCol(col) || FixedRows() == 0)
        return {};
    const int titleRow = FixedRows() - 1;
    switch (role) {
    case Qt::DisplayRole: {
        QStringList lines;
        for (int r = 0; r < FixedRows(); ++r)
            lines << cellText(r, col);
        return lines.join(u'\n');
    }
    case Qt::BackgroundRole: {
        const CellLook *l = look(titleRow, col);
        // Zero means unset here too, so the fixed colour fills in.
        return toQColor(l && l->back ? l->back : m_backColorFixed);
    }
    case Qt::ForegroundRole: {
        const CellLook *l = look(titleRow, col);
        return toQColor(l && l->fore ? l->fore : m_foreColorFixed);
    }
    case Qt::FontRole:
        return cellFont(titleRow, col);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

// --- merged ranges -------------------------------------------------------------------------------

bool FlexGrid::mergeEqual(const QString &a, const QString &b) const
{
    // Empty cells stay apart: a blank run is not one value.
    if (m_mergeCompare == MergeCompareTrimNoCase) {
        // With trimming, " Abc" and "abc " match. A cell that is blank after trimming never
        // merges.
        const QString ta = a.trimmed();
        return !ta.isEmpty() && ta.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
    }
    // Only a is checked for emptiness. When a holds text, an empty b already fails the comparison
    // below.
    if (a.isEmpty())
        return false;
    // Any compare mode other than the two case-insensitive ones compares with case.
    return a.compare(b, m_mergeCompare == MergeCompareNoCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

// Rows on opposite sides of the fixed-row boundary never merge, which keeps header and data cells
// apart.
bool FlexGrid::verticallyMerged(int row1, int row2, int col) const
{
    if (!MergeCol(col) || (row1 < FixedRows()) != (row2 < FixedRows()))
        return false;
    if (!mergeEqual(cellText(row1, col), cellText(row2, col)))
        return false;
    // Restricted merging: a column merges only where the merged column before it does.
    const bool restricted = m_mergeCells == MergeRestrictColumns || m_mergeCells == MergeRestrictAll ||
                            m_mergeCells == MergeRestrictRows;
    // The recursion walks left through adjacent merging data columns. For example, if columns 2
    // and 3 both merge, rows 5 and 6 merge in column 3 only if they also merge in column 2. The
    // walk stops at a column that does not merge or at the fixed columns.
    if (restricted && col - 1 >= m_fixedCols && MergeCol(col - 1))
        return verticallyMerged(row1, row2, col - 1);
    return true;
}

// Grows outward from col over neighbours whose text matches col's, never crossing between fixed
// and data columns. It returns inclusive first and last columns. A row that does not merge gives
// {col, col}.
std::pair<int, int> FlexGrid::horizontalRun(int row, int col) const
{
    if (!MergeRow(row))
        return {col, col};
    const QString text = cellText(row, col);
    const bool fixedSide = col < m_fixedCols;
    int first = col;
    int last = col;
    while (first - 1 >= 0 && (first - 1 < m_fixedCols) == fixedSide && mergeEqual(cellText(row, first - 1), text))
        --first;
    while (last + 1 < Cols() && (last + 1 < m_fixedCols) == fixedSide && mergeEqual(cellText(row, last + 1), text))
        ++last;
    return {first, last};
}

void FlexGrid::GetMergedRange(int row, int col, int &row1, int &col1, int &row2, int &col2) const
{
    // Searches every known row, so the vertical extent is not cut at the window as it is in
    // updateSpans.
    mergedRange(row, col, 0, knownRows() - 1, row1, col1, row2, col2);
}

// Starts from the horizontal run through the cell, then grows up and down within
// firstRow..lastRow. An invalid cell or MergeNever leaves the cell alone.
void FlexGrid::mergedRange(int row, int col, int firstRow, int lastRow, int &row1, int &col1, int &row2,
                           int &col2) const
{
    row1 = row2 = row;
    col1 = col2 = col;
    if (!validCell(row, col) || m_mergeCells == MergeNever)
        return;
    const auto [first, last] = horizontalRun(row, col);
    col1 = first;
    col2 = last;
    // Rows join when every column of the run merges down with the same run below.
    auto joins = [&](int a, int b) {
        // The other row must hold exactly the same run. A wider or narrower run stops the growth,
        // which keeps every range a rectangle.
        if (horizontalRun(b, first) != std::make_pair(first, last))
            return false;
        for (int c = first; c <= last; ++c) {
            if (!verticallyMerged(a, b, c))
                return false;
        }
        return true;
    };
    // Only adjacent pairs are compared, and growth stops at the first row that fails.
    while (row1 - 1 >= firstRow && joins(row1 - 1, row1))
        --row1;
    while (row2 + 1 <= lastRow && joins(row2, row2 + 1))
        ++row2;
}

void FlexGrid::updateSpans()
{
    m_spansPending = false;
    // All spans are cleared first, so old spans disappear even when merging is off or redraw is 0.
    m_view->clearSpans();
    if (m_mergeCells == MergeNever || m_redraw == 0)
        return;
    QVector<int> mergeCols;
    for (int c = 0; c < Cols(); ++c) {
        if (m_columns[c].merge)
            mergeCols.append(c);
    }
    // Spans are the view's, so only the window's rows get them; a range running past the
    // window's edge is cut there.
    const int first = FixedRows() + m_winFirst;
    // The window covers m_winCount grid rows starting at FixedRows()+m_winFirst. With 1 fixed row,
    // m_winFirst 10 and m_winCount 20, that is rows 11 to 30.
    const int last = first + m_winCount - 1;
    bool anyMergeRow = false;
    for (int row = first; row <= last && !anyMergeRow; ++row)
        anyMergeRow = MergeRow(row);
    // With no merging column and no merging row in the window, no range can exceed one cell.
    if (mergeCols.isEmpty() && !anyMergeRow)
        return;
    // Each range is found from its top-left cell; the cells it covers are skipped after.
    QVector<int> coveredTo(Cols(), -1);
    for (int row = first; row <= last; ++row) {
        const bool mergeRow = MergeRow(row);
        for (int col = 0; col < Cols(); ++col) {
            // A cell can be part of a range only if its row or its column merges.
            if (!mergeRow && !m_columns[col].merge)
                continue;
            if (coveredTo[col] >= row)
                continue;
            int r1, c1, r2, c2;
            mergedRange(row, col, first, last, r1, c1, r2, c2);
            // Ranges are recorded only from their top-left cell.
            if (r1 < row || c1 < col)
                continue;
            for (int c = c1; c <= c2; ++c)
                coveredTo[c] = r2;
            if (r2 > r1 || c2 > c1)
                m_view->setSpan(modelRowOf(r1), c1, r2 - r1 + 1, c2 - c1 + 1);
            // Jumps to the range's last column; the loop's increment then moves past it.
            col = c2;
        }
    }
}

// --- the model -----------------------------------------------------------------------------------

int FlexGridModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat and shows only the window's rows, not every grid row.
    return parent.isValid() ? 0 : m_grid.m_winCount;
}

int FlexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.Cols();
}

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    // Indexes from another model are refused. gridRow turns the model row into a grid row.
    if (!index.isValid() || index.model() != this)
        return {};
    return m_grid.modelData(m_grid.gridRow(index), index.column(), role);
}

bool FlexGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.model() != this)
        return false;
    const int row = m_grid.gridRow(index);
    const int col = index.column();
    // The same editability check drives flags(), so a refusal here matches what the view offers.
    if (!m_grid.cellEditable(row, col))
        return false;
    if (role == Qt::CheckStateRole) {
        // A checked state writes "1" and anything else writes "0", the same text setCell writes
        // for CellChecked.
        const bool ticked = value.toInt() == Qt::Checked;
        m_grid.setTextMatrix(row, col, ticked ? QStringLiteral("1") : QStringLiteral("0"));
        return true;
    }
    // Other roles, such as DisplayRole, cannot be written.
    if (role != Qt::EditRole)
        return false;
    m_grid.setTextMatrix(row, col, value.toString());
    return true;
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers carry no data.
    if (orientation != Qt::Horizontal)
        return {};
    return m_grid.headerCell(section, role);
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return Qt::NoItemFlags;
    const int row = m_grid.gridRow(index);
    const int col = index.column();
    // Fixed columns hold no data: the cursor passes them by.
    if (col < m_grid.FixedCols())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_grid.cellEditable(row, col))
        return flags;
    // A raw Boolean cell ticks in place; with a handler the handler's editor takes it.
    if (m_grid.isBoolean(col) && !m_grid.handlerEditable(row, col))
        return flags | Qt::ItemIsUserCheckable;
    // Other editable cells, Boolean ones included when a handler edits them, open an editor.
    return flags | Qt::ItemIsEditable;
}

}  // namespace vemak::datalib
