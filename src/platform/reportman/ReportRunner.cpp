// The run of a banded report: rows in, pages out.
//
// Invariants the runner keeps:
//  - every row is read before the first section prints, so group ranges and the totals
//    of a group are known when its header prints (summaries are prefix sums over rows);
//  - m_rowsDone is the number of rows whose detail has been processed (printed or hidden);
//    page totals and running summaries count those rows (and, in the detail, the current
//    one);
//  - a page is open from the first section to the page footer; a section is never split:
//    one that does not fit below the body printed so far starts a new page, one taller
//    than an empty page prints clipped at the bottom of its own page;
//  - Format runs once per print of a section, before it is measured; a repeated group
//    header at the top of a continued page is drawn without raising events, so a handler
//    that counts or resets runs once per group.

#include "platform/reportman/Format.h"
#include "platform/reportman/Render.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportViewer.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace vemak::reportman {

namespace {

// Nulls match only nulls. Two non-text values are compared as decimals when both convert, so an
// integer 5 and a double 5.0 are the same key. Anything else, a string on either side included, is
// compared by its text.
bool sameKey(const QVariant &a, const QVariant &b)
{
    const bool na = dbvalue::isNull(a);
    const bool nb = dbvalue::isNull(b);
    if (na || nb)
        return na == nb;
    const bool textA = a.typeId() == QMetaType::QString;
    const bool textB = b.typeId() == QMetaType::QString;
    if (!textA && !textB) {
        const auto da = dbvalue::toDecimal(a);
        const auto db = dbvalue::toDecimal(b);
        if (da && db)
            return *da == *db;
    }
    return dbvalue::toText(a) == dbvalue::toText(b);
}

// Sums over ranges of rows, exact while the values fit a Decimal, in doubles after.
class Summary {
public:
    // Builds prefix arrays of n + 1 entries, so any range [a, b) costs one subtraction. For values
    // 2, null, 3: counts 0,1,1,2 and sums 0,2,2,5. A value with no Decimal adds zero to both sums.
    // Once a Decimal addition throws, m_inexact stays set and later m_sum entries are left unset.
    void build(const std::vector<QVariant> &values)
    {
        const size_t n = values.size();
        m_values = values;
        // Entry i holds the total of rows 0..i-1, so entry 0 is the empty prefix.
        m_count.assign(n + 1, 0);
        m_sum.assign(n + 1, Decimal());
        m_dsum.assign(n + 1, 0.0);
        for (size_t i = 0; i < n; ++i) {
            const auto d = dbvalue::toDecimal(values[i]);
            // Count counts non-null values, not rows; Count with countRows and Avg read from it.
            m_count[i + 1] = m_count[i] + (dbvalue::isNull(values[i]) ? 0 : 1);
            const Decimal v = d.value_or(Decimal());
            m_dsum[i + 1] = m_dsum[i] + v.toDouble();
            if (!m_inexact) {
                try {
                    m_sum[i + 1] = m_sum[i] + v;
                } catch (const std::exception &) {
                    m_inexact = true;
                }
            }
        }
    }

    // Rows a..b-1 after clamping to the built range; b below a becomes an empty range. Count with
    // countRows counts rows, otherwise non-null values. Avg is null when the range has no values.
    // Min and Max skip nulls and return the original value, not its Decimal.
    QVariant aggregate(SummaryFunc func, int a, int b, bool countRows) const
    {
        a = std::clamp(a, 0, int(m_values.size()));
        // Clamping b against a means an inverted range such as a = 5, b = 3 yields b = 5, an empty
        // range rather than a negative count.
        b = std::clamp(b, a, int(m_values.size()));
        switch (func) {
        case SummaryFunc::Sum:
            return sum(a, b);
        case SummaryFunc::Count:
            return qint64(countRows ? b - a : m_count[size_t(b)] - m_count[size_t(a)]);
        case SummaryFunc::Avg: {
            const qint64 c = m_count[size_t(b)] - m_count[size_t(a)];
            if (c == 0)
                return {};
            if (!m_inexact) {
                try {
                    // Exact average to six decimal places: a sum of 10 over 3 values gives
                    // 3.333333. If the division throws, the double path below is used.
                    return dbvalue::fromDecimal(Decimal::divide(m_sum[size_t(b)] - m_sum[size_t(a)], Decimal(c), 6).normalized());
                } catch (const std::exception &) {
                }
            }
            return (m_dsum[size_t(b)] - m_dsum[size_t(a)]) / double(c);
        }
        case SummaryFunc::Min:
        case SummaryFunc::Max: {
            QVariant best;
            std::optional<Decimal> bestNumber;
            for (int i = a; i < b; ++i) {
                const QVariant &v = m_values[size_t(i)];
                if (dbvalue::isNull(v))
                    continue;
                const auto d = dbvalue::toDecimal(v);
                bool better = dbvalue::isNull(best);
                if (!better) {
                    // Two numbers compare numerically. If either side has no Decimal, both compare
                    // by text, so 10 sorts before 9 in such a mix.
                    if (d && bestNumber)
                        better = func == SummaryFunc::Min ? *d < *bestNumber : *d > *bestNumber;
                    else {
                        const int c = dbvalue::toText(v).compare(dbvalue::toText(best));
                        better = func == SummaryFunc::Min ? c < 0 : c > 0;
                    }
                }
                if (better) {
                    best = v;
                    bestNumber = d;
                }
            }
            return best;
        }
        }
        return {};
    }

private:
    // The exact difference of prefix sums, normalized; the double prefix sums are used when the
    // exact sums overflowed or the subtraction throws.
    QVariant sum(int a, int b) const
    {
        if (!m_inexact) {
            try {
                return dbvalue::fromDecimal((m_sum[size_t(b)] - m_sum[size_t(a)]).normalized());
            } catch (const std::exception &) {
            }
        }
        return m_dsum[size_t(b)] - m_dsum[size_t(a)];
    }

    // The raw values are kept for Min and Max, which scan their range instead of using prefix
    // sums.
    std::vector<QVariant> m_values;
    std::vector<qint64> m_count;
    std::vector<Decimal> m_sum;
    std::vector<double> m_dsum;
    // Set once by build and never cleared, so a single overflow moves every Sum and Avg of this
    // field to doubles.
    bool m_inexact = false;
};

}  // namespace

// Report::Run makes a new runner for each run, so all the state below starts fresh. As a friend,
// it reads and writes Report's private run state directly.
class ReportRunner {
public:
    explicit ReportRunner(Report &report) : r(report) {}
    void run();

private:
    // A section as it will be drawn: its final height and the heights of text controls that differ
    // from their design height.
    struct Placed {
        int height = 0;
        QHash<const Control *, int> heights;  // grown or shrunk text controls
    };
    // A PageCount item whose text is set once the total page count is known. page is 1-based and
    // item is its index in that page's items.
    struct PendingPageCount {
        int page;
        int item;
        QString format;
    };

    void fetchRows();
    void prepareGroups();
    void prepareSummaries();
    QVariant rowValue(int row, const Field &f);
    int groupLevelOf(const Field &f, const Section &s) const;
    QVariant summaryValue(const Field &f, const Section &s);
    void fill(Section &s);
    bool prepare(Section &s);
    Placed measure(const Section &s) const;
    void draw(Section &s, const Placed &placed, int y);
    void beginPage();
    void endPage();
    void newPage();
    void placeBody(Section &s);
    void placeRepeat(Section &s);
    // The design height, used only to estimate room for keep-together. Growth is not measured
    // here.
    int staticHeight(const Section &s) const { return s.isVisible() ? s.height() : 0; }
    void keepGroupTogether(int level, int row);
    int mapX(int x, int width) const;

    Report &r;
    // n is the row count and levels the group count, both set by prepareGroups.
    int n = 0;
    int levels = 0;
    QSize m_sheet;
    int m_areaLeft = 0;
    int m_areaWidth = 0;
    // The lowest y the body may reach: the sheet less its bottom margin and the visible page
    // footer's design height.
    int m_bodyBottom = 0;
    // The y where body bands start on the current page, below the report header, page header and
    // repeated group headers.
    int m_emptyBodyTop = 0;

    Page m_page;
    bool m_pageOpen = false;
    int m_y = 0;
    bool m_pageHasBody = false;
    bool m_breakPending = false;
    bool m_firstPage = true;

    // For a row where no key changes, the value is levels, so no header or footer prints there.
    // Row 0 is 0.
    std::vector<int> m_breakLevel;                       // per row: the outermost level that starts there
    // The first row of the level-l group that contains the row. m_groupEnd holds one past that
    // group's last row.
    std::vector<std::vector<int>> m_groupStart;          // [level][row]
    std::vector<std::vector<int>> m_groupEnd;            // [level][row]
    std::unordered_map<const Field *, Summary> m_summaries;
    // The count of rows whose detail band has been handled, whether it printed or was hidden.
    int m_rowsDone = 0;
    int m_pageFirstRow = 0;
    int m_lastPrintedRow = -1;
    // How many group levels are open. beginPage repeats the headers of these levels on continued
    // pages.
    int m_openLevels = 0;
    QList<PendingPageCount> m_pageCounts;
};

// The data control, when it is not empty, supplies every row and FetchData handlers are not
// called. A Stop before a fetch call ends the rows. Each row is a copy of m_fetchRow, sized to the
// column count, so values carry over until set again.
void ReportRunner::fetchRows()
{
    r.m_rows = ResultSet();
    r.m_fetchRow.clear();
    r.m_currentRow = -1;
    if (!r.m_dataControl.isEmpty()) {
        r.m_rows = r.m_dataControl.read();
        return;
    }
    if (r.m_fetchData.empty())
        return;
    for (;;) {
        if (r.m_stopRequested)
            return;
        bool eof = false;
        const qint64 writes = r.m_fetchWrites;
        for (const auto &h : r.m_fetchData)
            h(eof);
        // A call that gives no value and says nothing ends the rows too: a handler written
        // to say eof = false for each row it supplies then ends instead of looping.
        if (eof || r.m_fetchWrites == writes)
            return;
        QVector<QVariant> row = r.m_fetchRow;
        row.resize(r.m_rows.columnCount());
        r.m_rows.rows.append(std::move(row));
    }
}

// Computes each level's key for every row, with m_currentRow set to that row so a groupBy
// expression reads it. A level with neither a column nor an expression has only null keys and
// breaks only at row 0. It throws only when there are rows.
void ReportRunner::prepareGroups()
{
    n = r.m_rows.rowCount();
    levels = r.groupCount();
    std::vector<std::vector<QVariant>> keys(static_cast<size_t>(levels), std::vector<QVariant>(static_cast<size_t>(n)));
    for (int l = 0; l < levels; ++l) {
        const Section &h = r.groupHeader(l);
        const int column = h.groupBy().isEmpty() ? -1 : r.m_rows.columnIndex(h.groupBy());
        if (!h.groupBy().isEmpty() && column < 0 && !h.groupByExpression() && n > 0)
            throw ReportError(QStringLiteral("ستون گروه گزارش در داده ها نيست: ") + h.groupBy());
        for (int i = 0; i < n; ++i) {
            r.m_currentRow = i;
            if (h.groupByExpression())
                keys[size_t(l)][size_t(i)] = h.groupByExpression()(r);
            else if (column >= 0)
                keys[size_t(l)][size_t(i)] = r.m_rows.rows[i].value(column);
        }
    }
    r.m_currentRow = -1;
    m_breakLevel.assign(size_t(n), levels);
    // A row's break level is the first level whose key differs from the previous row. Every inner
    // level then breaks too. With keys (A,x), (A,y), (B,y), the break levels are 0, 1, 0.
    for (int i = 0; i < n; ++i) {
        if (i == 0) {
            m_breakLevel[0] = 0;
            continue;
        }
        for (int l = 0; l < levels; ++l) {
            if (!sameKey(keys[size_t(l)][size_t(i)], keys[size_t(l)][size_t(i - 1)])) {
                m_breakLevel[size_t(i)] = l;
                break;
            }
        }
    }
    m_groupStart.assign(size_t(levels), std::vector<int>(size_t(n)));
    m_groupEnd.assign(size_t(levels), std::vector<int>(size_t(n)));
    // From the example above, level 0 gives starts 0,0,2 and ends 2,2,3. Level 1 gives starts
    // 0,1,2 and ends 1,2,3. Ends are filled from the last row backwards.
    for (int l = 0; l < levels; ++l) {
        int start = 0;
        for (int i = 0; i < n; ++i) {
            if (m_breakLevel[size_t(i)] <= l)
                start = i;
            m_groupStart[size_t(l)][size_t(i)] = start;
        }
        int end = n;
        for (int i = n - 1; i >= 0; --i) {
            m_groupEnd[size_t(l)][size_t(i)] = end;
            if (m_breakLevel[size_t(i)] <= l)
                end = i;
        }
    }
}

// Rows out of range give null. An expression is evaluated with m_currentRow swapped to the row and
// restored afterwards. A data field not among the columns gives null.
QVariant ReportRunner::rowValue(int row, const Field &f)
{
    if (row < 0 || row >= n)
        return {};
    if (f.expression()) {
        const int saved = r.m_currentRow;
        r.m_currentRow = row;
        QVariant v = f.expression()(r);
        r.m_currentRow = saved;
        return v;
    }
    const int column = r.m_rows.columnIndex(f.dataField());
    return column < 0 ? QVariant() : r.m_rows.rows[row].value(column);
}

// Every summary field's values are read over all rows once, before anything prints. Summaries are
// keyed by field pointer, so each field has its own.
void ReportRunner::prepareSummaries()
{
    m_summaries.clear();
    for (Section *s : r.sections()) {
        for (int i = 0; i < s->controlCount(); ++i) {
            const auto *f = dynamic_cast<const Field *>(s->controlAt(i));
            if (!f || f->summaryType() == SummaryType::None)
                continue;
            std::vector<QVariant> values(static_cast<size_t>(n));
            for (int row = 0; row < n; ++row)
                values[size_t(row)] = rowValue(row, *f);
            m_summaries[f].build(values);
        }
    }
}

// An explicit summaryGroup is matched to a header or footer name, and an unknown name throws
// ReportError. Otherwise the level is the section's own group. The detail uses the innermost
// level, which is -1 with no groups. Other bands give -1.
int ReportRunner::groupLevelOf(const Field &f, const Section &s) const
{
    if (!f.summaryGroup().isEmpty()) {
        for (int l = 0; l < levels; ++l) {
            if (r.groupHeader(l).name().compare(f.summaryGroup(), Qt::CaseInsensitive) == 0
                || r.groupFooter(l).name().compare(f.summaryGroup(), Qt::CaseInsensitive) == 0)
                return l;
        }
        throw ReportError(QStringLiteral("گروه فيلد جمع در گزارش نيست: ") + f.summaryGroup());
    }
    for (int l = 0; l < levels; ++l) {
        if (&r.groupHeader(l) == &s || &r.groupFooter(l) == &s)
            return l;
    }
    if (s.type() == Section::Type::Detail)
        return levels - 1;
    return -1;
}

// Running totals stop at m_rowsDone, or in the detail at the current row inclusive. For a group of
// rows 3..7 read in the detail at row 5, running gives rows 3 to 5 and non-running gives rows 3 to
// 7. Group footers print with m_currentRow on the group's last row.
QVariant ReportRunner::summaryValue(const Field &f, const Section &s)
{
    const auto it = m_summaries.find(&f);
    if (it == m_summaries.end())
        return {};
    const Summary &sum = it->second;
    const int current = r.m_currentRow;
    const int upto = s.type() == Section::Type::Detail ? current + 1 : m_rowsDone;
    // A summary field with neither a data field nor an expression counts rows, since its values
    // are all null.
    const bool countRows = f.dataField().isEmpty() && !f.expression();
    int a = 0;
    int b = n;
    switch (f.summaryType()) {
    case SummaryType::None:
        return {};
    case SummaryType::GrandTotal:
        b = f.summaryRunning() == SummaryRunning::None ? n : upto;
        break;
    case SummaryType::PageTotal:
        // A page total starts at the first row of the page, as set by beginPage, unless the
        // summary runs over all rows.
        a = f.summaryRunning() == SummaryRunning::All ? 0 : m_pageFirstRow;
        b = upto;
        break;
    case SummaryType::SubTotal: {
        const int level = groupLevelOf(f, s);
        if (f.summaryRunning() == SummaryRunning::All) {
            b = upto;
        } else if (level < 0) {
            b = f.summaryRunning() == SummaryRunning::None ? n : upto;
        } else if (current < 0 || current >= n) {
            b = 0;
        } else {
            a = m_groupStart[size_t(level)][size_t(current)];
            b = f.summaryRunning() == SummaryRunning::None ? m_groupEnd[size_t(level)][size_t(current)] : upto;
        }
        break;
    }
    }
    return sum.aggregate(f.summaryFunc(), a, b, countRows);
}

// Only bound fields are set. PageCount is null here and its drawn text is set after the run;
// PageNumber is the page being laid out.
void ReportRunner::fill(Section &s)
{
    for (int i = 0; i < s.controlCount(); ++i) {
        auto *f = dynamic_cast<Field *>(s.controlAt(i));
        if (!f || !f->isBound())
            continue;
        QVariant v;
        switch (f->special()) {
        case SpecialField::PageNumber:
            v = r.m_pageNumber;
            break;
        case SpecialField::PageCount:
            v = QVariant();
            break;
        case SpecialField::PrintDate:
            v = r.m_printDate;
            break;
        case SpecialField::UserName:
            v = r.m_userName;
            break;
        case SpecialField::None:
            if (f->summaryType() != SummaryType::None)
                v = summaryValue(*f, s);
            else
                v = rowValue(r.m_currentRow, *f);
            break;
        }
        f->setValue(v);
    }
}

// Fields are filled before Format so handlers see this print's values. Visibility is read after
// Format, so a handler can hide the band.
bool ReportRunner::prepare(Section &s)
{
    fill(s);
    s.raiseFormat();
    return s.isVisible();
}

// Only visible text controls that can grow or shrink are measured. The width is the control's
// width less its border inset on each side, with the inset capped at a quarter of the width. grew
// records whether any control became taller than its design height.
ReportRunner::Placed ReportRunner::measure(const Section &s) const
{
    Placed placed;
    int bottom = 0;
    bool grew = false;
    for (int i = 0; i < s.controlCount(); ++i) {
        const Control *c = s.controlAt(i);
        if (!c->isVisible())
            continue;
        int h = c->height();
        if (const auto *t = dynamic_cast<const TextControl *>(c); t && (t->canGrow() || t->canShrink())) {
            const bool rtl = t->textDirection() == Qt::RightToLeft
                || (t->textDirection() == Qt::LayoutDirectionAuto && t->text().isRightToLeft());
            // Measured at the width the text is drawn in (Render.cpp, drawText).
            const int width = t->width() - 2 * qMin(textInset(t->border()), t->width() / 4);
            int need = textHeight(t->text(), t->font(), width, t->wordWrap(), rtl);
            // One line never grows a box: the installed font's line is taller than the
            // one the layouts were drawn with, and a single line fits as designed.
            if (need > h && textLineCount(t->text(), t->font(), width, t->wordWrap(), rtl) <= 1)
                need = h;
            if ((need > h && t->canGrow()) || (need < h && t->canShrink())) {
                h = need;
                placed.heights.insert(c, h);
                grew = grew || need > c->height();
            }
        }
        bottom = qMax(bottom, c->top() + h);
    }
    // Controls with the same design top and height form one row. With three cells of height 300
    // where one needs 600, every text cell in that row is drawn 600 high.
    if (s.growsInRows() && !placed.heights.isEmpty()) {
        // Each row takes the height of its tallest cell.
        QHash<QPair<int, int>, int> rowHeights;
        for (auto it = placed.heights.cbegin(); it != placed.heights.cend(); ++it) {
            const QPair<int, int> row(it.key()->top(), it.key()->height());
            rowHeights[row] = qMax(rowHeights.value(row, row.second), it.value());
        }
        for (int i = 0; i < s.controlCount(); ++i) {
            const Control *c = s.controlAt(i);
            const int h = rowHeights.value(QPair<int, int>(c->top(), c->height()), -1);
            if (c->isVisible() && dynamic_cast<const TextControl *>(c) && h > c->height())
                placed.heights.insert(c, h);
        }
    }
    // The design height grows to the lowest control only when a control grew and the section can
    // grow. A shrinking section drops to the lowest visible control, down to 0 when none is
    // visible.
    placed.height = s.height();
    if (grew && s.canGrow())
        placed.height = qMax(placed.height, bottom);
    if (s.canShrink())
        placed.height = qMin(placed.height, bottom);
    return placed;
}

// Mirrors a box for right-to-left positions. With an area left of 1440, an area width of 9000, x =
// 0 and width 2000, the result is 8440, so the box's right edge meets the area's right edge.
int ReportRunner::mapX(int x, int width) const
{
    return r.m_positionsFromRight ? m_areaLeft + m_areaWidth - x - width : m_areaLeft + x;
}

// A back colour fills the whole area width for the section's placed height. Controls then append
// items in their order, at their placed heights.
void ReportRunner::draw(Section &s, const Placed &placed, int y)
{
    if (s.backColor().isValid() && placed.height > 0) {
        DrawItem back;
        back.kind = DrawItem::Kind::Rect;
        back.name = s.name();
        back.rect = QRect(m_areaLeft, y, m_areaWidth, placed.height);
        back.lineWidth = 0;
        back.backColor = s.backColor();
        m_page.items.append(back);
    }
    for (int i = 0; i < s.controlCount(); ++i) {
        Control *c = s.controlAt(i);
        if (!c->isVisible())
            continue;
        const int h = placed.heights.value(c, c->height());
        DrawItem item;
        item.name = c->name();
        item.rect = QRect(mapX(c->left(), c->width()), y + c->top(), c->width(), h);
        switch (c->kind()) {
        case Control::Kind::Label:
        case Control::Kind::Field: {
            const auto *t = static_cast<const TextControl *>(c);
            QString text = t->text();
            // CR LF and lone CR both become LF, so every line break reaches the renderer as a
            // single newline.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            item.kind = DrawItem::Kind::Text;
            item.text = text;
            item.font = t->font();
            item.align = t->alignment();
            item.valign = t->verticalAlignment();
            item.wordWrap = t->wordWrap();
            item.rightToLeft = t->textDirection() == Qt::RightToLeft
                || (t->textDirection() == Qt::LayoutDirectionAuto && text.isRightToLeft());
            item.foreColor = t->foreColor();
            item.backColor = t->backColor();
            item.border = t->border();
            if (t->isLink())
                item.link = t->hyperlink().isEmpty() ? t->text() : t->hyperlink();
            if (const auto *f = dynamic_cast<const Field *>(c); f && f->special() == SpecialField::PageCount)
                m_pageCounts.append({r.m_pageNumber, int(m_page.items.size()), f->outputFormat()});
            break;
        }
        case Control::Kind::Line: {
            const auto *l = static_cast<const Line *>(c);
            const QLine line = l->line();
            // Line ends are mirrored as points, without a width. The item's rect is the bounding
            // box of the mapped ends.
            const auto lx = [&](int x) { return r.m_positionsFromRight ? m_areaLeft + m_areaWidth - x : m_areaLeft + x; };
            item.kind = DrawItem::Kind::Line;
            item.line = QLine(lx(line.x1()), y + line.y1(), lx(line.x2()), y + line.y2());
            item.rect = QRect(QPoint(qMin(item.line.x1(), item.line.x2()), qMin(item.line.y1(), item.line.y2())),
                              QPoint(qMax(item.line.x1(), item.line.x2()), qMax(item.line.y1(), item.line.y2())));
            item.lineWidth = l->lineWidth();
            item.lineColor = l->color();
            item.lineStyle = l->style();
            break;
        }
        case Control::Kind::Shape: {
            const auto *sh = static_cast<const Shape *>(c);
            item.kind = sh->type() == Shape::Type::Ellipse ? DrawItem::Kind::Ellipse : DrawItem::Kind::Rect;
            item.lineWidth = sh->lineWidth();
            item.lineColor = sh->lineColor();
            item.lineStyle = sh->lineStyle();
            item.backColor = sh->backColor();
            if (sh->type() == Shape::Type::RoundRect)
                item.cornerRadius = qMax(1, qMin(c->width(), h) / 8);
            break;
        }
        case Control::Kind::Picture: {
            const auto *p = static_cast<const Picture *>(c);
            item.kind = DrawItem::Kind::Image;
            item.image = p->image();
            item.imageMode = int(p->sizeMode());
            break;
        }
        }
        m_page.items.append(std::move(item));
    }
}

// The page number rises here, so the page header and the first page's report header see the new
// number. The report header prints once, above the page header. A break it asks for after itself
// waits for the next body band that takes room.
void ReportRunner::beginPage()
{
    m_page = Page();
    m_page.size = m_sheet;
    const PageSettings &ps = r.m_pageSettings;
    m_page.leftMargin = ps.leftMargin;
    m_page.rightMargin = ps.rightMargin;
    m_page.topMargin = ps.topMargin;
    m_page.bottomMargin = ps.bottomMargin;
    m_page.rightToLeft = r.m_rightToLeft;
    m_pageOpen = true;
    ++r.m_pageNumber;
    m_y = ps.topMargin;
    m_pageHasBody = false;
    m_pageFirstRow = m_rowsDone;
    if (m_firstPage) {
        m_firstPage = false;
        Section &rh = *r.m_reportHeader;
        if (prepare(rh)) {
            const Placed placed = measure(rh);
            rh.raiseBeforePrint();
            draw(rh, placed, m_y);
            m_y += placed.height;
            rh.raiseAfterPrint();
            if (rh.newPage() == Section::NewPage::After || rh.newPage() == Section::NewPage::BeforeAfter)
                m_breakPending = true;
        }
    }
    Section &ph = *r.m_pageHeader;
    if (prepare(ph)) {
        const Placed placed = measure(ph);
        ph.raiseBeforePrint();
        draw(ph, placed, m_y);
        m_y += placed.height;
        ph.raiseAfterPrint();
    }
    // m_pageNumber was already raised, so the first page never repeats headers. Only levels still
    // open at the break are repeated.
    for (int l = 0; l < m_openLevels && r.m_pageNumber > 1; ++l) {
        if (r.groupHeader(l).repeatOnEachPage())
            placeRepeat(r.groupHeader(l));
    }
    m_emptyBodyTop = m_y;
}

// The footer is filled from the last printed row, so its fields show that row rather than the next
// one. It is aligned to the bottom margin using the larger of its measured and design heights. It
// is never drawn above m_y, so a body band that overran goes above it.
void ReportRunner::endPage()
{
    if (!m_pageOpen)
        return;
    Section &pf = *r.m_pageFooter;
    const int saved = r.m_currentRow;
    if (m_lastPrintedRow >= 0)
        r.m_currentRow = m_lastPrintedRow;
    if (prepare(pf)) {
        const Placed placed = measure(pf);
        const int y = m_sheet.height() - r.m_pageSettings.bottomMargin - qMax(placed.height, pf.height());
        pf.raiseBeforePrint();
        draw(pf, placed, qMax(y, m_y));
        pf.raiseAfterPrint();
    }
    r.m_currentRow = saved;
    // The page is complete only here. A page ends in r.m_pages even when a later step fails.
    r.m_pages.append(m_page);
    m_pageOpen = false;
}

void ReportRunner::newPage()
{
    endPage();
    beginPage();
}

// A band hidden by Format neither prints nor uses a pending break. A break before the band, or an
// overflow break, happens only when the page already has body. So a band taller than an empty page
// prints clipped on its own page.
void ReportRunner::placeBody(Section &s)
{
    if (!prepare(s))
        return;
    const Placed placed = measure(s);
    bool broke = false;
    // A band asked for a new page after itself: the next band that takes room starts it.
    if (m_breakPending && placed.height > 0) {
        m_breakPending = false;
        // A pending break is not taken on a page that holds nothing below its headers, which
        // avoids a blank page.
        if (m_pageHasBody || m_y > m_emptyBodyTop) {
            newPage();
            broke = true;
        }
    }
    const bool before = s.newPage() == Section::NewPage::Before || s.newPage() == Section::NewPage::BeforeAfter;
    if (!broke && m_pageHasBody && (before || m_y + placed.height > m_bodyBottom)) {
        newPage();
        broke = true;
    }
    // After a break, only PageNumber and PageTotal fields are refilled for the new page; Format is
    // not raised again. A page total then starts at the new page's first row.
    if (broke) {
        // The section was filled for the page it did not fit on.
        for (int i = 0; i < s.controlCount(); ++i) {
            auto *f = dynamic_cast<Field *>(s.controlAt(i));
            if (f && f->special() == SpecialField::PageNumber)
                f->setValue(r.m_pageNumber);
            else if (f && f->summaryType() == SummaryType::PageTotal)
                f->setValue(summaryValue(*f, s));
        }
    }
    s.raiseBeforePrint();
    draw(s, placed, m_y);
    m_y += placed.height;
    m_pageHasBody = true;
    s.raiseAfterPrint();
    if (s.newPage() == Section::NewPage::After || s.newPage() == Section::NewPage::BeforeAfter)
        m_breakPending = true;
}

// Uses the visibility left by the last Format. It fills the band but raises no Format, BeforePrint
// or AfterPrint, and never starts a page.
void ReportRunner::placeRepeat(Section &s)
{
    if (!s.isVisible())
        return;
    fill(s);
    const Placed placed = measure(s);
    draw(s, placed, m_y);
    m_y += placed.height;
}

// Acts only when the page already has body. FirstDetail needs this level's and the inner levels'
// headers plus one detail. The whole-group mode sums the design heights of every header, footer
// and detail row in the group.
void ReportRunner::keepGroupTogether(int level, int row)
{
    const Section &header = r.groupHeader(level);
    if (header.groupKeepTogether() == Section::GroupKeepTogether::None || !m_pageHasBody)
        return;
    int need = 0;
    if (header.groupKeepTogether() == Section::GroupKeepTogether::FirstDetail) {
        for (int l = level; l < levels; ++l)
            need += staticHeight(r.groupHeader(l));
        need += staticHeight(*r.m_detail);
    } else {
        const int end = m_groupEnd[size_t(level)][size_t(row)];
        for (int i = row; i < end; ++i) {
            // Later rows add only the inner groups that start there. m_breakLevel equal to levels
            // adds nothing but the detail.
            const int from = i == row ? level : qMax(level + 1, m_breakLevel[size_t(i)]);
            for (int l = from; l < levels; ++l)
                need += staticHeight(r.groupHeader(l)) + staticHeight(r.groupFooter(l));
            need += staticHeight(*r.m_detail);
        }
    }
    // A new page is started only when the group does not fit the rest of the page but fits an
    // empty one. With need 3000, m_y 9000, body bottom 11000 and an empty top of 2000, it breaks.
    if (m_y + need > m_bodyBottom && need <= m_bodyBottom - m_emptyBodyTop)
        newPage();
}

void ReportRunner::run()
{
    // Clears the running flag and the current row however run leaves, a thrown error included.
    struct Running {
        Report &r;
        explicit Running(Report &report) : r(report) { r.m_running = true; }
        ~Running()
        {
            r.m_running = false;
            r.m_currentRow = -1;
        }
    } running(r);

    r.m_stopRequested = false;
    r.m_stopped = false;
    r.m_pageNumber = 0;
    r.m_pages.clear();
    r.m_pages.setTitle(r.m_caption);

    const PageSettings &ps = r.m_pageSettings;
    m_sheet = ps.sheetSize();
    if (m_sheet.isEmpty())
        throw ReportError(QStringLiteral("اندازه كاغذ گزارش تعيين نشده است."));
    const int available = m_sheet.width() - ps.leftMargin - ps.rightMargin;
    m_areaWidth = r.m_printWidth > 0 ? r.m_printWidth : available;
    // With positions from the right, a narrowed area hugs the right margin; otherwise it starts at
    // the left margin.
    m_areaLeft = r.m_positionsFromRight ? m_sheet.width() - ps.rightMargin - m_areaWidth : ps.leftMargin;
    m_bodyBottom = m_sheet.height() - ps.bottomMargin - (r.m_pageFooter->isVisible() ? r.m_pageFooter->height() : 0);

    // A report shown in a preview gets the program's set-up of every preview first.
    if (r.hasViewer() && ReportViewer::standardSetUp().setUp)
        ReportViewer::standardSetUp().setUp(r);
    // Handlers are iterated over a copy, so a handler that adds handlers does not disturb the
    // loop. Errors in these handlers, or in fetching and grouping, leave the pages empty.
    for (const auto &h : std::vector(r.m_reportStart))
        h();
    fetchRows();
    prepareGroups();
    prepareSummaries();

    try {
        // The first page's headers are filled from the first row, or from no row when there are
        // none.
        r.m_currentRow = n > 0 ? 0 : -1;
        beginPage();
        for (int i = 0; i < n; ++i) {
            // Stop is checked only between rows, so the current row's footers, headers and detail
            // finish first.
            if (r.m_stopRequested) {
                r.m_stopped = true;
                break;
            }
            const int from = i == 0 ? 0 : m_breakLevel[size_t(i)];
            if (i > 0) {
                r.m_currentRow = i - 1;
                // Footers of the groups that end print inner to outer, on the previous row.
                // m_openLevels counts the footer's own level as open, so a page break in it
                // repeats that group's header.
                for (int l = levels - 1; l >= from; --l) {
                    m_openLevels = l + 1;
                    placeBody(r.groupFooter(l));
                    m_openLevels = l;
                }
            }
            r.m_currentRow = i;
            // Headers of the groups that begin print outer to inner. Each header prints with its
            // own level not yet open, so a page it starts does not repeat it.
            for (int l = from; l < levels; ++l) {
                keepGroupTogether(l, i);
                m_openLevels = l;
                placeBody(r.groupHeader(l));
                m_openLevels = l + 1;
            }
            placeBody(*r.m_detail);
            m_rowsDone = i + 1;
            m_lastPrintedRow = i;
        }
        if (r.m_stopRequested && !r.m_stopped && n > 0 && m_rowsDone < n)
            r.m_stopped = true;
        // A stopped run skips the remaining group footers and the report footer. endPage below
        // still closes the page with its footer.
        if (!r.m_stopped) {
            if (n > 0) {
                r.m_currentRow = n - 1;
                for (int l = levels - 1; l >= 0; --l) {
                    m_openLevels = l + 1;
                    placeBody(r.groupFooter(l));
                    m_openLevels = l;
                }
            }
            placeBody(*r.m_reportFooter);
        }
        endPage();
    } catch (...) {
        // Keep what was laid out; the error that stopped the run is the one to report.
        try {
            // An error while closing the page is swallowed so the original error is the one
            // rethrown.
            endPage();
        } catch (...) {  // NOLINT(bugprone-empty-catch)
        }
        r.m_pages.notifyChanged();
        throw;
    }

    // Only now is the total known. Each recorded PageCount item gets it formatted, and
    // out-of-range entries are skipped. ReportEnd handlers then see complete pages.
    const int total = r.m_pages.count();
    for (const PendingPageCount &p : m_pageCounts) {
        if (p.page >= 1 && p.page <= total && p.item < r.m_pages.page(p.page - 1).items.size())
            r.m_pages.page(p.page - 1).items[p.item].text = formatValue(total, p.format);
    }
    for (const auto &h : std::vector(r.m_reportEnd))
        h();
    r.m_pages.notifyChanged();
}

// A second Run during a run, from a handler for example, throws ReportError instead of entering
// the runner.
void Report::Run()
{
    if (m_running)
        throw ReportError(QStringLiteral("گزارش در حال اجراست."));
    ReportRunner(*this).run();
}

}  // namespace vemak::reportman
