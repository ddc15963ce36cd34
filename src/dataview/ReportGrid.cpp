/*
 * Runs the report grid steps on a FlexGrid: layout, headings and grand totals, plus the date
 * check. Each step finds columns by key with ColIndex and passes over a key whose index is
 * negative. A grid counts as empty when Rows does not exceed FixedRows, that is, when it has only
 * its header rows; layout and totals both use this test.
 */
#include "dataview/ReportGrid.h"

#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"

namespace vemak::dataview {

QString reportNoRowsMessage()
{
    return QStringLiteral("گزارشي براي نمايش وجود ندارد !");
}

bool layoutReportGrid(datalib::FlexGrid &g, const ReportGridLayout &layout)
{
    g.setAutoSizeMode(0);
    g.setOutlineCol(1);
    g.setOutlineBar(4);
    g.setEllipsis(2);
    g.setRedraw(2);
    g.setExtendLastCol(true);
    // The display settings above are applied first, so even an empty grid gets them. Only then is
    // the empty case reported; the false result lets the caller skip its remaining steps.
    if (g.Rows() <= g.FixedRows()) {
        os::systemMessageBox(reportNoRowsMessage(), os::MbOkOnly);
        return false;
    }
    for (const QString &key : layout.numberKeys) {
        const int col = g.ColIndex(key);
        if (col >= 0)
            g.setColFormat(col, layout.numberFormat);
    }
    for (const auto &[key, width] : layout.widths) {
        const int col = g.ColIndex(key);
        if (col >= 0)
            g.setColWidth(col, width);
    }
    for (const QString &key : layout.mergeKeys) {
        const int col = g.ColIndex(key);
        if (col >= 0)
            g.setMergeCol(col, true);
    }
    g.setOutlineCol(0);
    g.setOutlineBar(4);
    g.setEllipsis(2);
    g.setSubtotalPosition(1);
    g.setMergeCells(datalib::FlexGrid::MergeFree);
    g.setAllowUserResizing(3);
    g.setAllowUserFreezing(3);
    g.setExplorerBar(5);
    g.setBackColorFrozen(layout.frozenColour);
    if (layout.backColour)
        g.setBackColor(kReportBackColour);
    // Alignment and the fit come after the widths set above, and AutoSize spans column 0 to
    // Cols()-1. The guard keeps a grid without columns from getting the range 0 to -1.
    for (int col = 0; col < g.Cols(); ++col)
        g.setColAlignment(col, datalib::FlexGrid::AlignRightCenter);
    g.setFrozenCols(layout.frozenCols);
    if (g.Cols() > 0)
        g.AutoSize(0, g.Cols() - 1);
    g.setRedraw(1);
    return true;
}

void captionReportGrid(datalib::FlexGrid &grid, const ReportTitle *titles, qsizetype count)
{
    ReportCaptions captions;
    // Table keys are read as Latin-1 and headings as UTF-8, so Persian headings in a screen's
    // static table keep their characters.
    for (qsizetype i = 0; i < count; ++i)
        captions.append({QString::fromLatin1(titles[i].first), QString::fromUtf8(titles[i].second)});
    captionReportGrid(grid, captions);
}

void captionReportGrid(datalib::FlexGrid &g, const ReportCaptions &captions)
{
    // Headings go in the last fixed row: with two fixed rows that is row 1. A grid with no fixed
    // rows has nowhere to put them, so nothing is written.
    const int header = g.FixedRows() - 1;
    if (header < 0)
        return;
    for (int col = 0; col < g.Cols(); ++col) {
        const QString key = g.ColKey(col);
        // The first caption with a matching key wins; a later pair with the same key is never
        // used.
        for (const auto &[captionKey, heading] : captions) {
            if (key.compare(captionKey, Qt::CaseSensitive) == 0) {
                g.setTextMatrix(header, col, heading);
                break;
            }
        }
    }
}

void totalReportGrid(datalib::FlexGrid &g, const QStringList &keys)
{
    // With only fixed rows there is nothing to sum, so no total row is added.
    if (g.Rows() <= g.FixedRows())
        return;
    for (const QString &key : keys) {
        const int col = g.ColIndex(key);
        if (col >= 0)
            g.Subtotal(datalib::FlexGrid::SubtotalSum, -1, col, QStringLiteral("#.#"), kReportTotalColour);
    }
}

bool checkReportDates(const QString &from, const QString &to)
{
    const QString title = QStringLiteral("خطاي ورود داده کاربر");
    // Only blankness is checked, and trimmed() makes a box of spaces count as missing. The from
    // date is tested first, so one message shows at a time.
    if (from.trimmed().isEmpty()) {
        os::systemMessageBox(QStringLiteral("لطفا تاريخ شروع محاسبه را صحيح وارد بفرماييد"), os::MbCritical, title);
        return false;
    }
    if (to.trimmed().isEmpty()) {
        os::systemMessageBox(QStringLiteral("لطفا تاريخ پايان محاسبه را صحيح وارد بفرماييد"), os::MbCritical, title);
        return false;
    }
    return true;
}

}  // namespace vemak::dataview
