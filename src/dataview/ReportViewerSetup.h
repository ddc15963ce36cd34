#pragma once
// The set-up every report of the program shares: its preview window and Persian toolbar with
// the tools to keep and reload the rendered pages and to export them, the dispatch of those
// tools, the file-name question the report screens ask, and two formatting services (numbers
// of report fields, colours for the HTML writer).

#include <QColor>
#include <optional>
#include <QString>
#include <QVariant>

namespace vemak::reportman {
class Field;
class Report;
class ToolbarTool;
}  // namespace vemak::reportman
namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::dataview {

// --- the preview
// Called from each report's start: places the preview (at 0,0 when it sits in the main
// window's MDI area, else at 15,600 twips), points the report's data control at the
// session's warehouse connection, sets print quality -3, appends the eight tools ("ذخيره",
// "بازيابي", "PDF", "RTF", "Excel", "Text", "توقف", "بازگشت"; once, however often the
// report runs; shown only while the user logged in may print, his print flag false), the
// toolbar font TAHOMA 8, zoom -1, the Persian viewer texts, and renames the engine's "&Back",
// "F&orward" and "&Print..." to Persian. Every caller passes True.
void SetupReportViewer(reportman::Report &report, bool &flag);
// Runs the action of one of the eight tools by its caption; the engine's own tools are left to
// the engine. The engine hands it the clicks on the set-up's tools of every preview, whatever
// toolbar handler the report has of its own.
void HandleReportToolbar(reportman::Report &report, reportman::ToolbarTool &tool);

// Save the rendered pages to a report document file (".rdf") or load them back (the preview
// shows them without running the report). A cancelled dialog does nothing; a failure shows
// a message. True when the pages were saved or loaded.
bool SaveReportPages(reportman::Report &report);
bool LoadReportPages(reportman::Report &report);

// Export kinds: 0 text, 1 spreadsheet (an .xlsx workbook), 2 PDF, 3 rich text.
struct ReportExportKind {
    int kind;
    QString filter;
    QString defaultExt;
};
// The kind's dialog filter and extension; nullopt outside 0-3.
std::optional<ReportExportKind> reportExportKind(int kind);
// Asks for a file and exports the rendered pages in the kind. A kind outside 0-3 or a
// cancelled dialog does nothing; a failed write shows a message and leaves no file. True
// when the file was written. The report's viewer, when shown, is in front again afterwards.
bool ExportReport(int kind, reportman::Report &report);

// --- report fields
// The number rule below, on a field of a layout: its shown text from its value. The two
// options are False at every call and change nothing.
void FormatNumberField(reportman::Field &field, bool option1 = false, bool option2 = false);

// --- formatting
// The shown text of a numeric report field: "#,#" for a whole value, "0.###" for a value
// below 1 (negative ones included), "#,#.###" otherwise; an empty result shows 0; a result
// whose decimals all rounded away ("1,234.") is written again with "#,#". So 1234 -> 1,234,
// 1234.5 -> 1,234.5, -1234.5 -> -1234.5, 1234.0001 -> 1,234, and 0.0004 -> the empty text.
QString formatNumberField(const QVariant &value);

// A colour as HTML: "\"#RRGGBB\"" (the quotes included). A system colour (0x8xxxxxxx) is the
// colour the palette gives for its index now; anything else is 0x00BBGGRR.
QString ColorToHtml(qint32 colour);
// The palette's colour for a system-colour value (its low byte the index).
QColor systemColor(qint32 colour);

// --- report headers
// Today's Shamsi date as yy/mm/dd (the year's last two digits in every year), " - " and the
// clock's time as HH:MM: the date-and-time line of the report headers.
QString ReportDateTimeLine();

// --- files
// Asks for a file through the program's file dialog: an open dialog when aShowOpen, else a
// save dialog; aFilter in the platform's form ("Text Format (*.txt)|*.txt"). The chosen
// name, or the empty text when the user cancelled.
QString AskFileName(const QString &aFilter, const QString &aDefaultExt, bool aShowOpen);

// The report screens' export of a result grid: with a data row under the header, asks for an
// ".xls" name and writes the grid as tab text with its header, then says "عمليات انجام شد";
// without one says "گزارشي موجود نيست" (title "EXCEL", information, right to left). A cancelled
// dialog writes and says nothing.
void SendGridToExcel(datalib::FlexGrid &grid);
// The grid screens' "EXCEL" button: asks for an ".xls" name and writes the grid as tab text
// with its fixed cells, then says "فايل ذخيره شد" (title "EXCEL", information, right to left);
// a write that fails says so. A cancelled dialog writes and says nothing. True when written.
bool SaveGridAsExcelText(datalib::FlexGrid &grid);

}  // namespace vemak::dataview
