// What a screen made of its view's grid since the view laid it out, and putting it back when
// the view lays the same columns out again (FlexGrid.h, "what a screen made of the grid").

#include "platform/datalib/ui/FlexGrid.h"

#include <QHash>
#include <QSet>

namespace vemak::datalib {

// The screen's changes to a laid-out grid, kept by column id so that they survive columns moving
// or being added. screenMade() fills it and restoreScreenMade() reads it back.
struct FlexGridMade {
    // Bit flags for Column::fields, one per ColumnInfo member that differed from the laid-out
    // column.
    enum Field : quint8 { Format = 1, Width = 2, Alignment = 4, DataType = 8, Combo = 16, Hidden = 32, Merge = 64 };
    struct Column {
        QString id;
        // Holds the whole current ColumnInfo, but only the members flagged in fields are copied
        // back.
        FlexGrid::ColumnInfo now;
        quint8 fields = 0;
    };
    struct Title {
        // Index among the fixed rows, so a title is put back only while that many fixed rows
        // exist.
        int row;
        QString id;
        FlexGrid::CellData cell;
        bool text;  // the text is the screen's (else only the look)
        bool look;
    };
    struct TotalRow {
        QString level;  // the id of the column its totals group on; empty: a grand total
        QString group;  // the group's text on the row
        // Keyed by column id, holding only cells that had text or a look.
        QHash<QString, FlexGrid::CellData> cells;
        // -1 means no height to put back; a height of zero or more is restored.
        int heightPx = -1;
    };
    QVector<Column> columns;
    QVector<Title> titles;
    QVector<std::pair<int, int>> titleHeights;  // title row, height in pixels
    QString formatString;
    // The Subtotal calls made since the layout, run again on restore so the figures come from the
    // rows then present.
    QVector<FlexGrid::TotalStep> steps;
    QVector<TotalRow> totals;

    // totals is not tested, because screenMade() fills it only when steps is non-empty.
    bool isEmpty() const
    {
        return columns.isEmpty() && titles.isEmpty() && titleHeights.isEmpty() && formatString.isEmpty() && steps.isEmpty();
    }

    // A missing look compares as a default CellLook, so a null pointer and a look with all default
    // values count as the same.
    static bool sameLook(const std::shared_ptr<FlexGrid::CellLook> &a, const std::shared_ptr<FlexGrid::CellLook> &b)
    {
        const FlexGrid::CellLook none;
        const FlexGrid::CellLook &x = a ? *a : none;
        const FlexGrid::CellLook &y = b ? *b : none;
        return x.back == y.back && x.fore == y.fore && x.fontName == y.fontName && x.fontSize == y.fontSize &&
               x.bold == y.bold && x.italic == y.italic && x.underline == y.underline && x.alignment == y.alignment;
    }
    // A cell without text and a missing cell both give an empty string, so they compare as equal.
    static QString textOf(const FlexGrid::CellData *cell) { return cell && cell->hasText ? cell->text : QString(); }
    static const FlexGrid::CellData *cellIn(const QVector<FlexGrid::CellData> &cells, int col)
    {
        return col >= 0 && col < cells.size() ? &cells[col] : nullptr;
    }
    // What every one of the rows stood with: a text, a look or a height they all had.
    static TotalRow common(const QVector<const TotalRow *> &rows)
    {
        // Needs a non-empty list; each list in ofLevel gets at least one row when it is made.
        // Starting from the first row, a height survives only if every row had it. A cell's text,
        // or its look, survives only if every row had the same one. Example: two total rows with
        // caption "Sum" in one column and different figures in another keep only the caption cell.
        TotalRow all = *rows.first();
        for (const TotalRow *row : rows) {
            if (row->heightPx != all.heightPx)
                all.heightPx = -1;
        }
        for (auto it = all.cells.begin(); it != all.cells.end();) {
            FlexGrid::CellData &cell = it.value();
            for (const TotalRow *row : rows) {
                const auto other = row->cells.constFind(it.key());
                const FlexGrid::CellData *was = other == row->cells.cend() ? nullptr : &other.value();
                if (cell.hasText && !(was && was->hasText && was->text == cell.text))
                    cell.hasText = false;
                if (cell.look && !(was && sameLook(was->look, cell.look)))
                    cell.look.reset();
            }
            // A cell left with neither text nor look is erased, so it changes nothing when
            // applied.
            it = cell.hasText || cell.look ? std::next(it) : all.cells.erase(it);
        }
        return all;
    }
};

namespace {

// Fixed columns and columns without a key are known by their place, the others by their key.
const QChar kPlaceMark(0x1);

}  // namespace

QString FlexGrid::levelId(int level) const
{
    // A negative level, the grand total, has an empty id; this matches the empty groupOn of a
    // grand-total step.
    if (level < 0)
        return {};
    return validCol(level) ? columnId(level) : kPlaceMark + QString::number(level);
}

QString FlexGrid::columnId(int col) const
{
    // Expects a valid column, since m_columns is indexed without a check.
    if (col < m_fixedCols || m_columns[col].key.isEmpty())
        return kPlaceMark + QString::number(col);
    return m_columns[col].key;
}

int FlexGrid::columnOfId(const QString &id) const
{
    // A place id is accepted only if the column at that index is still known by its place; a keyed
    // column that moved into that index gives -1.
    if (id.startsWith(kPlaceMark)) {
        const int col = id.mid(1).toInt();
        return validCol(col) && columnId(col) == id ? col : -1;
    }
    // Keyed ids are looked up among the non-fixed columns only, taking the first column with that
    // key.
    for (int c = m_fixedCols; c < Cols(); ++c)
        if (m_columns[c].key == id)
            return c;
    return -1;
}

void FlexGrid::markLaidOut()
{
    // Takes the snapshot that screenMade() compares against: the column ids, column infos and
    // fixed rows as laid out. Clearing the total steps and the restored widths starts a new round
    // of screen changes.
    m_laidOut = true;
    m_laidOutIds.clear();
    for (int c = 0; c < Cols(); ++c)
        m_laidOutIds << columnId(c);
    m_laidOutColumns = m_columns;
    m_laidOutFixed = m_fixed;
    m_totalSteps.clear();
    m_restoredWidths.clear();
}

void FlexGrid::markLaidOutWidths()
{
    // Takes the current widths into the snapshot, so later width changes count as the screen's.
    // Widths that restoreScreenMade() put back are skipped, so they still differ from the snapshot
    // and are kept again by the next screenMade().
    for (int i = 0; i < m_laidOutIds.size(); ++i) {
        const int c = columnOfId(m_laidOutIds[i]);
        if (c >= 0 && !m_restoredWidths.contains(m_laidOutIds[i]))
            m_laidOutColumns[i].widthPx = m_columns[c].widthPx;
    }
    m_restoredWidths.clear();
}

FlexGrid::ScreenMade FlexGrid::screenMade() const
{
    // Before any layout there is nothing to compare with, and an empty ScreenMade is returned.
    if (!m_laidOut)
        return {};
    auto made = std::make_shared<FlexGridMade>();
    for (int c = 0; c < Cols(); ++c) {
        const QString id = columnId(c);
        const int base = int(m_laidOutIds.indexOf(id));
        if (base < 0)
            continue;  // a column the screen added is not the view's to keep
        const ColumnInfo &was = m_laidOutColumns[base];
        const ColumnInfo &now = m_columns[c];
        quint8 fields = 0;
        // Each member that differs from the snapshot sets its own bit; a column with no bit set is
        // not recorded.
        fields |= now.format != was.format ? FlexGridMade::Format : 0;
        fields |= now.widthPx != was.widthPx ? FlexGridMade::Width : 0;
        fields |= now.alignment != was.alignment ? FlexGridMade::Alignment : 0;
        fields |= now.dataType != was.dataType ? FlexGridMade::DataType : 0;
        fields |= now.comboList != was.comboList ? FlexGridMade::Combo : 0;
        fields |= now.hidden != was.hidden ? FlexGridMade::Hidden : 0;
        fields |= now.merge != was.merge ? FlexGridMade::Merge : 0;
        if (fields)
            made->columns.append({id, now, fields});
        for (int r = 0; r < FixedRows(); ++r) {
            const CellData *cell = FlexGridMade::cellIn(m_fixed[r].cells, c);
            // A fixed row added since the layout has no laid-out cell, so any text or look in it
            // counts as changed.
            const CellData *laid = r < m_laidOutFixed.size() ? FlexGridMade::cellIn(m_laidOutFixed[r].cells, base) : nullptr;
            const bool text = FlexGridMade::textOf(cell) != FlexGridMade::textOf(laid);
            const bool look = !FlexGridMade::sameLook(cell ? cell->look : nullptr, laid ? laid->look : nullptr);
            if (text || look)
                made->titles.append({r, id, cell ? *cell : CellData(), text, look});
        }
    }
    for (int r = 0; r < FixedRows(); ++r) {
        // A fixed row beyond the snapshot counts as height -1.
        const int was = r < m_laidOutFixed.size() ? m_laidOutFixed[r].heightPx : -1;
        if (m_fixed[r].heightPx != was)
            made->titleHeights.append({r, m_fixed[r].heightPx});
    }
    // The format string is stored as it stands, not compared; restore applies it only when it is
    // non-empty.
    made->formatString = m_formatString;
    made->steps = m_totalSteps;
    // Total rows are recorded only for the grid's own rows; with a source attached only the steps
    // are kept.
    if (!made->steps.isEmpty() && !m_source) {
        for (const RowInfo &row : m_body) {
            if (!row.subtotal)
                continue;
            FlexGridMade::TotalRow total;
            total.level = levelId(row.level);
            // The group text is the cell in the column the total groups on; a grand total has
            // level -1, so cellIn gives null and the group text is empty.
            total.group = FlexGridMade::textOf(FlexGridMade::cellIn(row.cells, row.level));
            total.heightPx = row.heightPx;
            for (int c = 0; c < row.cells.size() && c < Cols(); ++c)
                if (row.cells[c].hasText || row.cells[c].look)
                    total.cells.insert(columnId(c), row.cells[c]);
            made->totals.append(total);
        }
    }
    if (made->isEmpty())
        return {};
    ScreenMade result;
    result.m_data = std::move(made);
    return result;
}

void FlexGrid::restoreScreenMade(const ScreenMade &screen, MadePart part)
{
    // An empty ScreenMade, as screenMade() returns when nothing changed, restores nothing.
    if (!screen.m_data)
        return;
    const FlexGridMade &made = *screen.m_data;
    // Shape puts back columns, titles, title heights and the format string, then lays everything
    // out again. The other part re-runs the total steps and then dresses the new total rows.
    if (part == MadePart::Shape) {
        for (const FlexGridMade::Column &column : made.columns) {
            const int c = columnOfId(column.id);
            // A column that is no longer in the grid is skipped, along with its changes.
            if (c < 0)
                continue;
            ColumnInfo &to = m_columns[c];
            const ColumnInfo &now = column.now;
            if (column.fields & FlexGridMade::Format)
                to.format = now.format;
            if (column.fields & FlexGridMade::Width) {
                to.widthPx = now.widthPx;
                // Recorded so that markLaidOutWidths() keeps this width as the screen's and does
                // not take it into the snapshot.
                m_restoredWidths << column.id;
            }
            if (column.fields & FlexGridMade::Alignment)
                to.alignment = now.alignment;
            if (column.fields & FlexGridMade::DataType)
                to.dataType = now.dataType;
            if (column.fields & FlexGridMade::Combo) {
                to.comboList = now.comboList;
                // The combo is copied together with its list under the one Combo flag.
                to.combo = now.combo;
            }
            if (column.fields & FlexGridMade::Hidden)
                to.hidden = now.hidden;
            if (column.fields & FlexGridMade::Merge)
                to.merge = now.merge;
        }
        for (const FlexGridMade::Title &title : made.titles) {
            const int c = columnOfId(title.id);
            if (c < 0 || title.row >= FixedRows())
                continue;
            QVector<CellData> &cells = m_fixed[title.row].cells;
            // A fixed row may hold fewer cells than there are columns, so it is grown before
            // column c is written.
            if (cells.size() < Cols())
                cells.resize(Cols());
            if (title.text) {
                cells[c].text = title.cell.text;
                cells[c].hasText = title.cell.hasText;
            }
            if (title.look)
                cells[c].look = title.cell.look;
        }
        for (const auto &[row, height] : made.titleHeights)
            if (row < FixedRows())
                m_fixed[row].heightPx = height;
        if (!made.formatString.isEmpty())
            m_formatString = made.formatString;
        applyAllLayout();
        allCellsChanged();
        return;
    }
    if (made.steps.isEmpty())
        return;
    // The figures come from the rows read now; what else stood on a total row goes back on it.
    QSet<int> figures;
    // Each step goes through Subtotal(), which replaces a step with the same columns in
    // m_totalSteps instead of adding a second one. A step whose column is gone is skipped.
    for (const TotalStep &step : made.steps) {
        const int group = step.groupOn.isEmpty() ? -1 : columnOfId(step.groupOn);
        const int total = columnOfId(step.totalOn);
        if (total < 0 || (!step.groupOn.isEmpty() && group < 0))
            continue;
        Subtotal(step.function, group, total, step.format, step.backColor, step.foreColor, step.fontBold, step.caption);
        // For a grand total, group is -1, which no column index matches.
        figures << total << group;
        if (group < 0 && !step.caption.isEmpty())
            figures << m_fixedCols;
    }
    // With a source attached no total rows were recorded, so only the re-run steps apply.
    if (m_source)
        return;
    // Another clerk's rows may add or drop groups, so a total row is known by its level and its
    // group, never by its place: it takes back what its own group's row had, else what every
    // row of its level had in common (a new group gets its level's look and caption, and no
    // text of another group); the grand total stays the grand total.
    const QChar apart(0x1F);
    QHash<QString, QVector<const FlexGridMade::TotalRow *>> ofLevel;
    // Each index is taken once, so two recorded rows of the same level and group go to the first
    // two matching rows in order.
    QHash<QString, QList<int>> ofGroup;  // level and group: the rows before not yet taken, in order
    for (int i = 0; i < made.totals.size(); ++i) {
        ofLevel[made.totals[i].level] << &made.totals[i];
        ofGroup[made.totals[i].level + apart + made.totals[i].group] << i;
    }
    // The rows a level had in common are worked out once per level and reused for every new group
    // of that level.
    QHash<QString, FlexGridMade::TotalRow> levelsCommon;
    for (RowInfo &row : m_body) {
        if (!row.subtotal)
            continue;
        const QString level = levelId(row.level);
        const auto same = ofGroup.find(level + apart + FlexGridMade::textOf(FlexGridMade::cellIn(row.cells, row.level)));
        const FlexGridMade::TotalRow *was = nullptr;
        if (same != ofGroup.end() && !same->isEmpty()) {
            was = &made.totals[same->takeFirst()];
        } else if (ofLevel.contains(level)) {
            auto common = levelsCommon.find(level);
            if (common == levelsCommon.end())
                common = levelsCommon.insert(level, FlexGridMade::common(ofLevel[level]));
            was = &common.value();
        } else {
            continue;
        }
        if (row.cells.size() < Cols())
            row.cells.resize(Cols());
        for (auto it = was->cells.cbegin(); it != was->cells.cend(); ++it) {
            const int c = columnOfId(it.key());
            if (c < 0)
                continue;
            CellData &cell = row.cells[c];
            // Text in a figure column is not overwritten, so the figures just computed stay; a
            // look is put back in any column.
            if (it->hasText && !figures.contains(c)) {
                cell.text = it->text;
                cell.hasText = true;
            }
            if (it->look)
                cell.look = it->look;
        }
        // Only a recorded height is put back; -1 leaves the row's height as it is.
        if (was->heightPx >= 0)
            row.heightPx = was->heightPx;
    }
    applyAllLayout();
    allCellsChanged();
}

}  // namespace vemak::datalib
