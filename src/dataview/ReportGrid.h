#pragma once
// The report grid kit: the steps a report screen runs on its grid after a run, and the date
// check before one. The grouped report frame (GroupedReportFrame) runs them in the
// order layout, captions, totals; other report screens may call any of them alone.
//
// - layoutReportGrid(grid, layout): widths by contents, then, when the grid has data rows,
//   the layout's number format ("#,#" unless it says otherwise) on each number column, its
//   widths, MergeCol on each merge column (a key the grid lacks is
//   skipped), totals below their rows, free merging, user resizing and freezing, sorting by
//   a header click, the frozen and back colours, every column right-aligned, the frozen
//   columns, and every column fitted. Without data rows it says "گزارشي براي نمايش وجود
//   ندارد !" (OK, no icon, no title) and returns false.
// - captionReportGrid(grid, captions): each column whose key equals a caption key in every
//   character, letter case included, takes its Persian heading; others keep theirs. Runs on
//   an empty grid too. A screen's fixed table of key/title pairs may be passed as it is.
// - totalReportGrid(grid, keys): with data rows, one grand total row below them per key
//   (the column's sum in "#.#" on yellow); nothing without data rows or for a missing key.
// - checkReportDates(from, to): the from and the to date (a date control's DateString,
//   whose refused entry is blanks) must be given; the first missing one is said in a plain
//   critical box titled "خطاي ورود داده کاربر" and the result is false.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::dataview {

// Colours as the grid takes them (0x00BBGGRR).
inline constexpr quint32 kReportFrozenColour = 180u << 16 | 250u << 8 | 103u;  // RGB(103, 250, 180)
inline constexpr quint32 kReportBackColour = 65280;                             // RGB(0, 255, 0)
inline constexpr quint32 kReportTotalColour = 65535;                            // RGB(255, 255, 0)

struct ReportGridLayout {
    QStringList numberKeys;
    QStringList mergeKeys;
    int frozenCols = 0;
    quint32 frozenColour = kReportFrozenColour;
    // The number columns' format, widths set before the final fit (twips), and whether the
    // grid takes the kit's back colour.
    QString numberFormat = QStringLiteral("#,#");
    QList<std::pair<QString, int>> widths;
    bool backColour = true;
};

using ReportCaptions = QList<std::pair<QString, QString>>;
// A screen's fixed headings: the column key (Latin-1) and its heading (UTF-8).
using ReportTitle = std::pair<const char *, const char *>;

bool layoutReportGrid(datalib::FlexGrid &grid, const ReportGridLayout &layout);
void captionReportGrid(datalib::FlexGrid &grid, const ReportCaptions &captions);
void captionReportGrid(datalib::FlexGrid &grid, const ReportTitle *titles, qsizetype count);
template <qsizetype N>
void captionReportGrid(datalib::FlexGrid &grid, const ReportTitle (&titles)[N])
{
    captionReportGrid(grid, titles, N);
}
void totalReportGrid(datalib::FlexGrid &grid, const QStringList &keys);
bool checkReportDates(const QString &from, const QString &to);

QString reportNoRowsMessage();

}  // namespace vemak::dataview
