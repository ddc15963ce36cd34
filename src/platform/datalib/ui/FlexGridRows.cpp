// Whole-grid work: sorting, totals, searching, the grid's own rows and the text export.
// Members that reorder or add rows work on the grid's own cells (they materialize a source
// first); members that only read go through cellText(), one row at a time.

#include "platform/datalib/ui/FlexGrid.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/TextSearch.h"
#include "platform/datalib/ui/FlexGridFormat.h"
#include "platform/datalib/ui/FlexGridView.h"
#include "platform/os/FileSizeLimit.h"

#include <QCollator>
#include <QHeaderView>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace vemak::datalib {

namespace {

// Running figures of a total or an aggregate over the numeric cells met.
struct Figures {
    // Sum of every number that was added without overflow; min and max are meaningful only once
    // count is above zero.
    Decimal sum;
    Decimal min;
    Decimal max;
    // Kept as double, only for the deviation and variance in Aggregate().
    double sumSquares = 0;
    qint64 count = 0;
    qint64 filled = 0;  // non-empty cells, numeric or not

    void add(const QString &text)
    {
        if (text.trimmed().isEmpty())
            return;
        ++filled;
        const auto n = gridformat::parseNumber(text);
        if (!n)
            return;
        // A number that overflows the sum is left out of sum, min, max and count, although it has
        // already been counted in filled.
        try {
            sum += *n;
        } catch (const std::overflow_error &) {
            return;
        }
        // The first number seeds min and max, because their default values are not a number from
        // the cells.
        min = count == 0 ? *n : std::min(min, *n);
        max = count == 0 ? *n : std::max(max, *n);
        sumSquares += n->toDouble() * n->toDouble();
        ++count;
    }

    // whole is used only for the percent: sum * 100 / whole to 2 places, and a default Decimal
    // when whole is zero. Count gives every non-empty cell, numeric or not. Average is worked to
    // 10 places and then normalized. An unknown function, or any exception from the arithmetic,
    // gives no value.
    std::optional<Decimal> result(int function, const Decimal &whole) const
    {
        try {
            switch (function) {
            case FlexGrid::SubtotalSum:
                return sum;
            case FlexGrid::SubtotalPercent:
                return whole.isZero() ? Decimal() : Decimal::divide(sum * Decimal(100), whole, 2);
            case FlexGrid::SubtotalCount:
                return Decimal(filled);
            case FlexGrid::SubtotalAverage:
                return count == 0 ? Decimal() : Decimal::divide(sum, Decimal(count), 10).normalized();
            case FlexGrid::SubtotalMax:
                return max;
            case FlexGrid::SubtotalMin:
                return min;
            default:
                return std::nullopt;
            }
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }
};

}  // namespace

// --- the grid's own rows -------------------------------------------------------------------------

void FlexGrid::insertOwnRow(int at, RowInfo row)
{
    // at is a grid row; the body index leaves out the fixed rows. The row is sized to the column
    // count before it goes in, and the insertion runs inside insertBodyRows().
    const int body = at - FixedRows();
    row.cells.resize(Cols());
    insertBodyRows(body, 1, [&] { m_body.insert(body, std::move(row)); });
    applyRowLayout(at);
    scheduleSpans();
}

void FlexGrid::removeOwnRows(int first, int count)
{
    const int body = first - FixedRows();
    removeBodyRows(body, count, [&] { m_body.remove(body, count); });
    scheduleSpans();
}

void FlexGrid::AddItem(const QString &item)
{
    AddItem(item, FixedRows() + bodyCount());
}

void FlexGrid::AddItem(const QString &item, int row)
{
    // A row equal to the fixed rows plus the body count is allowed, and appends.
    if (row < FixedRows() || row > FixedRows() + bodyCount())
        return;
    materialize();
    RowInfo info;
    info.cells.resize(Cols());
    // Tab-separated parts fill the columns from column 0, fixed columns included. Parts beyond the
    // last column are dropped, and missing parts leave cells without text.
    const QStringList parts = item.split(u'\t');
    for (int c = 0; c < parts.size() && c < Cols(); ++c) {
        info.cells[c].text = parts.at(c);
        info.cells[c].hasText = true;
    }
    insertOwnRow(row, std::move(info));
}

void FlexGrid::RemoveItem(int row)
{
    if (!isBodyRow(row))
        return;
    materialize();
    removeOwnRows(row, 1);
}

void FlexGrid::LoadArray(const QVector<QVector<QVariant>> &values)
{
    m_delegate->cancelEditing();
    // The widest line sets the column count needed. Columns are only ever added here, never
    // removed.
    int width = 0;
    for (const auto &line : values)
        width = std::max(width, int(line.size()));
    m_model->beginResetModel();
    detachSource();
    // Columns are added only when the values do not fit after the fixed columns.
    if (m_fixedCols + width > Cols())
        m_columns.resize(m_fixedCols + width);
    QVector<RowInfo> rows(values.size());
    for (int r = 0; r < values.size(); ++r) {
        rows[r].cells.resize(Cols());
        for (int c = 0; c < values[r].size(); ++c) {
            // Values start after the fixed columns; a short line leaves its remaining cells
            // without text.
            CellData &cell = rows[r].cells[m_fixedCols + c];
            cell.text = dbvalue::toText(values[r][c]);
            cell.hasText = true;
        }
    }
    m_body = std::move(rows);
    placeWindow(FixedRows());
    m_model->endResetModel();
    applyAllLayout();
    settleCurrent(FixedRows());
    scheduleSpans();
}

// --- sorting -------------------------------------------------------------------------------------

void FlexGrid::sortByColumn(int col, int setting)
{
    // Only non-fixed columns can be sorted, and only with a setting above SortNone and no higher
    // than SortStringDescending.
    if (!validCol(col) || col < m_fixedCols || setting <= SortNone || setting > SortStringDescending)
        return;
    int order = setting;
    Q_EMIT BeforeSort(col, order);
    // Tested again after BeforeSort, so a value out of range at that point stops the sort before
    // anything changes.
    if (order <= SortNone || order > SortStringDescending)
        return;
    m_delegate->cancelEditing();
    materialize();

    // Even settings sort descending, odd ones ascending.
    const bool descending = order % 2 == 0;
    const bool numeric = order == SortNumericAscending || order == SortNumericDescending;
    const bool generic = order == SortGenericAscending || order == SortGenericDescending;
    // Text keys compare by the Persian collation of the Iran locale; case is ignored below
    // SortStringAscending.
    QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
    collator.setCaseSensitivity(order >= SortStringAscending ? Qt::CaseSensitive : Qt::CaseInsensitive);

    struct Key {
        std::optional<Decimal> number;
        QCollatorSortKey text;
    };
    // A numeric sort reads a non-number as zero. A generic sort keeps it as text, so it sorts
    // after all numbers. A string sort compares text only.
    auto keyOf = [&](const RowInfo &row) {
        const QString text = col < row.cells.size() ? row.cells[col].text : QString();
        std::optional<Decimal> number = numeric || generic ? gridformat::parseNumber(text) : std::nullopt;
        if (numeric && !number)
            number = Decimal();
        return Key{number, collator.sortKey(text)};
    };
    // <0, 0, >0 as a sorts before, with, after b in ascending order.
    auto compare = [&](const Key &a, const Key &b) {
        if (a.number && b.number)
            return *a.number < *b.number ? -1 : (*b.number < *a.number ? 1 : 0);
        if (a.number || b.number)
            return a.number ? -1 : 1;  // numbers before texts
        return a.text.compare(b.text);
    };

    Q_EMIT m_model->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Total rows stay where they are; the data rows between them are sorted.
    int start = 0;
    // Total rows stay in place, and each run of data rows between them is sorted on its own. For
    // body rows [a, b, T, c, d], a and b sort together, and so do c and d. The stable sort keeps
    // equal rows in their earlier order.
    while (start < m_body.size()) {
        if (m_body[start].subtotal) {
            ++start;
            continue;
        }
        int end = start;
        while (end < m_body.size() && !m_body[end].subtotal)
            ++end;
        QVector<std::pair<Key, int>> keys;
        keys.reserve(end - start);
        for (int i = start; i < end; ++i)
            keys.append({keyOf(m_body[i]), i});
        std::stable_sort(keys.begin(), keys.end(), [&](const auto &a, const auto &b) {
            const int c = compare(a.first, b.first);
            return descending ? c > 0 : c < 0;
        });
        QVector<RowInfo> sorted;
        sorted.reserve(end - start);
        for (const auto &k : keys)
            sorted.append(std::move(m_body[k.second]));
        std::move(sorted.begin(), sorted.end(), m_body.begin() + start);
        start = end;
    }
    Q_EMIT m_model->layoutChanged({}, QAbstractItemModel::VerticalSortHint);

    setSortIndicator(col, !descending);
    applyAllLayout();
    refreshOutline();
    scheduleSpans();
    Q_EMIT AfterSort(col, order);
}

// --- totals --------------------------------------------------------------------------------------

void FlexGrid::Subtotal(int function, int groupOn, int totalOn, const QString &format, OleColor backColor,
                        OleColor foreColor, bool fontBold, const QString &caption)
{
    // Clearing drops every total row and every recorded step; the current row is settled again
    // after the rows shift.
    if (function == SubtotalClear) {
        m_totalSteps.clear();
        materialize();
        m_delegate->cancelEditing();
        m_model->beginResetModel();
        m_body.erase(std::remove_if(m_body.begin(), m_body.end(), [](const RowInfo &r) { return r.subtotal; }),
                     m_body.end());
        placeWindow(m_row);
        m_model->endResetModel();
        applyAllLayout();
        settleCurrent(m_row);
        scheduleSpans();
        return;
    }
    if (function < SubtotalSum || function > SubtotalMin || !validCol(totalOn) || (groupOn != -1 && !validCol(groupOn)))
        return;
    // A total asked again of the same cells takes the place of the one asked before: a window
    // that lays its grid out again after each read (over the totals the read made again) keeps
    // one step per total, and each read runs each step once.
    const TotalStep step{function, groupOn == -1 ? QString() : columnId(groupOn), columnId(totalOn), format,
                         backColor, foreColor, fontBold, caption};
    const auto asked = std::find_if(m_totalSteps.begin(), m_totalSteps.end(), [&step](const TotalStep &s) {
        return s.groupOn == step.groupOn && s.totalOn == step.totalOn;
    });
    if (asked != m_totalSteps.end())
        *asked = step;
    else
        m_totalSteps.append(step);
    m_delegate->cancelEditing();
    materialize();
    // The group column's index is used as the total rows' level; a grand total has level -1.
    const int level = groupOn;

    // The key joins every column from min(m_fixedCols, groupOn) through groupOn, so a change in an
    // outer column also starts a new group. With 1 fixed column and groupOn 3, columns 1, 2 and 3
    // are joined.
    auto groupKey = [&](const RowInfo &row) {
        QStringList parts;
        for (int c = std::min(m_fixedCols, groupOn); c <= groupOn; ++c)
            parts << (c < row.cells.size() ? row.cells[c].text : QString());
        return parts.join(QChar(0x1F));
    };
    struct Group {
        int first;
        int last;
        Figures figures;
    };
    QVector<Group> groups;
    Figures whole;
    QString lastKey;
    // Starts true so that the first data row opens a group. A total row of a lower level, an outer
    // one, also ends the group even when the key stays the same.
    bool outerBreak = true;
    for (int i = 0; i < m_body.size(); ++i) {
        const RowInfo &row = m_body[i];
        // Existing total rows are never counted into the figures.
        if (row.subtotal) {
            if (row.level >= 0 && row.level < level)
                outerBreak = true;
            continue;
        }
        const QString key = groupOn < 0 ? QString() : groupKey(row);
        if (groups.isEmpty() || outerBreak || key != lastKey)
            groups.append(Group{i, i, {}});
        outerBreak = false;
        lastKey = key;
        groups.last().last = i;
        const QString text = totalOn < row.cells.size() ? row.cells[totalOn].text : QString();
        groups.last().figures.add(text);
        whole.add(text);
    }

    m_model->beginResetModel();
    // Groups are walked from the last one, so inserting a row never shifts the indices of groups
    // not yet handled.
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
        // A grand total always goes below; other totals go below only when m_subtotalPosition is
        // 1.
        const bool below = m_subtotalPosition == 1 || level < 0;
        int at;
        bool reuse = false;
        if (below) {
            at = g->last + 1;
            // Total rows of inner levels, which are higher, are stepped over. A total row of this
            // same level found there is reused, which is how running a step again replaces its
            // figures instead of adding rows.
            while (at < m_body.size() && m_body[at].subtotal && m_body[at].level > level)
                ++at;
            reuse = at < m_body.size() && m_body[at].subtotal && m_body[at].level == level;
        } else {
            at = g->first - 1;
            while (at >= 0 && m_body[at].subtotal && m_body[at].level > level)
                --at;
            reuse = at >= 0 && m_body[at].subtotal && m_body[at].level == level;
            if (!reuse)
                ++at;
        }
        if (!reuse) {
            RowInfo info;
            info.subtotal = true;
            info.level = level;
            info.cells.resize(Cols());
            // The label is the caption if given, else the group's text from its first row.
            const QString label = !caption.isEmpty() ? caption
                                  : groupOn >= 0 && groupOn < m_body[g->first].cells.size()
                                      ? m_body[g->first].cells[groupOn].text
                                      : QString();
            if (validCol(groupOn)) {
                info.cells[groupOn].text = label;
                info.cells[groupOn].hasText = true;
            } else if (m_fixedCols < Cols() && !caption.isEmpty()) {
                info.cells[m_fixedCols].text = caption;
                info.cells[m_fixedCols].hasText = true;
            }
            m_body.insert(at, std::move(info));
        }
        RowInfo &total = m_body[at];
        if (total.cells.size() < Cols())
            total.cells.resize(Cols());
        const std::optional<Decimal> value = g->figures.result(function, whole.sum);
        // No value gives an empty text; without a format the value is normalized; otherwise the
        // format picture applies.
        total.cells[totalOn].text = !value ? QString()
                                    : format.isEmpty() ? value->normalized().toString()
                                                       : gridformat::formatNumber(*value, format);
        total.cells[totalOn].hasText = true;
        // A zero colour or false bold leaves that part of the look alone. Each non-fixed cell gets
        // a fresh CellLook copied from its old one, so other cells sharing the old look keep it.
        if (backColor || foreColor || fontBold) {
            for (int c = m_fixedCols; c < Cols(); ++c) {
                auto &look = total.cells[c].look;
                look = std::make_shared<CellLook>(look ? *look : CellLook());
                if (backColor)
                    look->back = backColor;
                if (foreColor)
                    look->fore = foreColor;
                if (fontBold)
                    look->bold = 1;
            }
        }
    }
    placeWindow(m_row);
    m_model->endResetModel();
    applyAllLayout();
    refreshOutline();
    settleCurrent(m_row);
    scheduleSpans();
}

void FlexGrid::setSortIndicator(int col, bool ascending)
{
    if (!validCol(col))
        return;
    m_sortColumn = col;
    m_sortAscending = ascending;
    QHeaderView *header = m_view->horizontalHeader();
    // The indicator is shown only when bit value 4 of m_explorerBar is set, but the column and
    // order are stored either way.
    header->setSortIndicatorShown(m_explorerBar & 4);
    header->setSortIndicator(col, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

double FlexGrid::Aggregate(int function, int row1, int col1, int row2, int col2) const
{
    ensureExactRows();
    // Either corner outside the grid gives 0; swapping then makes the range work from either
    // corner.
    if (!validCell(row1, col1) || !validCell(row2, col2))
        return 0;
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    Figures figures;
    for (int row = row1; row <= row2; ++row) {
        for (int col = col1; col <= col2; ++col)
            figures.add(cellText(row, col));
    }
    // Here Count is the count of numeric cells, unlike Subtotal(), whose Count counts every
    // non-empty cell.
    if (function == SubtotalCount)
        return double(figures.count);
    if (function == 8 || function == 9) {  // sample deviation and variance
        if (figures.count < 2)
            return 0;
        const double n = double(figures.count);
        const double mean = figures.sum.toDouble() / n;
        // Uses the sum of squares minus n times the mean squared. A small negative result from
        // rounding is clamped to zero before the square root.
        const double variance = (figures.sumSquares - n * mean * mean) / (n - 1);
        return function == 9 ? variance : std::sqrt(std::max(0.0, variance));
    }
    // Percent is the sum taken over itself here.
    const auto value = figures.result(function == SubtotalPercent ? SubtotalSum : function, figures.sum);
    return value ? value->toDouble() : 0;
}

// --- searching -----------------------------------------------------------------------------------

int FlexGrid::FindRow(const QVariant &value, int startRow, int col, bool caseSensitive, bool wholeCell) const
{
    ensureExactRows();
    if (!validCol(col))
        return -1;
    // A negative start row searches from the first body row.
    const int start = startRow < 0 ? FixedRows() : startRow;
    // A search that ignores letter case is a user's: it takes either form of yeh and kaf too.
    const auto typed = [caseSensitive](const QString &text) { return caseSensitive ? text : foldLetters(text); };
    const QString needle = typed(dbvalue::toText(value));
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A number matches the same number however it is written (38.1 and 38.100).
    const std::optional<Decimal> number = wholeCell ? gridformat::parseNumber(needle) : std::nullopt;
    for (int row = start; row < knownRows(); ++row) {
        const QString text = typed(cellText(row, col));
        if (!wholeCell) {
            if (text.contains(needle, cs))
                return row;
            continue;
        }
        if (text.compare(needle, cs) == 0)
            return row;
        if (number) {
            const auto n = gridformat::parseNumber(text);
            if (n && *n == *number)
                return row;
        }
    }
    return -1;
}

// --- export --------------------------------------------------------------------------------------

bool FlexGrid::SaveGrid(const QString &file, int format, bool fixedCells) const
{
    ensureExactRows();
    if (format != FileTabText)
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The UTF-8 byte order mark goes first, matching the UTF-8 text written for each line.
    out.write("\xEF\xBB\xBF");
    // The entry row holds nothing yet; the export ends with the last data row.
    const int lastRow = knownRows() - 1 - (m_hasEntryRow ? 1 : 0);
    // With fixedCells, the fixed rows and fixed columns are written too; each row ends with
    // "\r\n".
    for (int row = fixedCells ? 0 : FixedRows(); row <= lastRow; ++row) {
        QStringList cells;
        for (int col = fixedCells ? 0 : m_fixedCols; col < Cols(); ++col) {
            // What the user does not see is not saved: hidden columns stay out of the file.
            if (m_columns[col].hidden || ColWidth(col) == 0)
                continue;
            QString text = cellText(row, col);
            // A tab or line break inside a cell would shift the table.
            text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
            cells << text;
        }
        out.write((cells.join(u'\t') + QStringLiteral("\r\n")).toUtf8());
    }
    return os::commitWhole(out);
}

}  // namespace vemak::datalib
