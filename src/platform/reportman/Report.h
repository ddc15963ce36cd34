#pragma once
// A banded report: a layout written in C++ (a Report object, or a class derived from it
// that builds its sections in the constructor and registers its event handlers), a data
// control, page settings, and the pages a run produces.
//
// A run (Run, or Show which runs and opens the preview):
//   1. ReportStart handlers.
//   2. The rows: the data control's (SQL on its connection, or a recordset), else
//      FetchData: the engine calls the handlers with eof = false; a handler that supplies
//      a row sets its values with setFieldValue (values stay from row to row until set
//      again) and leaves eof false; it sets eof = true when there are no more rows (the
//      values of that call are dropped). A call that sets no value also ends the rows.
//      Every row is read before the first section prints.
//   3. Sections in band order: report header, page header, then per row the group footers
//      of the groups that end and the group headers of those that begin (outer to inner),
//      the detail, and at the end the remaining group footers and the report footer; each
//      page ends with its page footer at the bottom of the printable area. A section that
//      does not fit below what the page holds starts a new page. With no rows, only the
//      report header and footer and the page bands print.
//   4. PageCount fields are filled in, ReportEnd handlers run, the pages are complete.
// Stop() (from any handler of the run) ends it after the current row: the current page
// is closed with its page footer and the report footer does not print.
//
// Positions: by default X is measured from the left edge of the printable area. A
// right-to-left report (setRightToLeft) measures X from the right edge, so a table's first
// column sits at the right, and draws its texts right to left. The printable area is the
// paper less its margins, narrowed to printWidth when that is set (on the side the report
// reads from).

#include "platform/reportman/DataControl.h"
#include "platform/reportman/Pages.h"
#include "platform/reportman/Section.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace vemak::reportman {

class ReportViewer;
class ToolbarTool;

struct PageSettings {
    PaperSize paperSize = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    QSize customSize;  // twips, portrait; used when paperSize is Custom
    int leftMargin = kTwipsPerInch;
    int rightMargin = kTwipsPerInch;
    int topMargin = kTwipsPerInch;
    int bottomMargin = kTwipsPerInch;

    // The sheet as printed, in twips (landscape swaps the sides).
    QSize sheetSize() const;
};

class Report : public QObject {
    Q_OBJECT

public:
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    // --- layout: the fixed bands exist from the start (height 0); groups are added
    Section &reportHeader() { return *m_reportHeader; }
    Section &pageHeader() { return *m_pageHeader; }
    Section &detail() { return *m_detail; }
    Section &pageFooter() { return *m_pageFooter; }
    Section &reportFooter() { return *m_reportFooter; }
    // Adds a group inside the groups added before (the first is the outermost) and
    // returns its header; the footer is header.partner().
    Section &addGroup(const QString &headerName, const QString &footerName, const QString &groupBy = {});
    int groupCount() const { return int(m_groupHeaders.size()); }
    Section &groupHeader(int level) const { return *m_groupHeaders.at(level); }
    Section &groupFooter(int level) const { return *m_groupFooters.at(level); }
    // Every section in band order: report header, page header, group headers (outer to
    // inner), detail, group footers (inner to outer), page footer, report footer.
    QList<Section *> sections() const;
    // By name ("Detail", "PageHeader", "GroupHeader1", ...), letter case ignored.
    Section *section(const QString &name) const;
    // A control of any section by name, letter case ignored; null when absent.
    Control *control(const QString &name) const;
    Label *label(const QString &name) const;
    Field *field(const QString &name) const;
    TextControl *textControl(const QString &name) const;

    // --- page settings
    PageSettings &pageSettings() { return m_pageSettings; }
    const PageSettings &pageSettings() const { return m_pageSettings; }
    // The layout's width in twips; 0 (the default): the paper less its margins.
    int printWidth() const { return m_printWidth; }
    void setPrintWidth(int twips) { m_printWidth = twips; }
    bool isRightToLeft() const { return m_rightToLeft; }
    // Texts read right to left and X is measured from the right (see above).
    void setRightToLeft(bool on);
    // Where X is measured from; setRightToLeft sets it with the direction. A layout whose
    // positions were taken from the left but reads right to left sets it back to false.
    bool positionsFromRight() const { return m_positionsFromRight; }
    void setPositionsFromRight(bool on) { m_positionsFromRight = on; }
    // The printer's print quality as the platform numbers it (-1 draft .. -4 high; a
    // positive value is dots per inch); 0 leaves the printer's own.
    int printQuality() const { return m_printQuality; }
    void setPrintQuality(int q) { m_printQuality = q; }

    // --- texts the caller fills (this library knows no calendar and no session)
    QString printDate() const { return m_printDate; }
    void setPrintDate(const QString &text) { m_printDate = text; }
    QString userName() const { return m_userName; }
    void setUserName(const QString &text) { m_userName = text; }

    // --- data
    DataControl &dataControl() { return m_dataControl; }
    const DataControl &dataControl() const { return m_dataControl; }
    // FetchData's side: a value of the row being fetched.
    void setFieldValue(const QString &column, const QVariant &value);
    // During a run: a column of the current row (letter case ignored); null when absent.
    QVariant fieldValue(const QString &column) const;
    bool hasField(const QString &column) const;
    // The rows of the current or last run and the current row's index (-1 outside rows).
    const ResultSet &rows() const { return m_rows; }
    int currentRow() const { return m_currentRow; }

    // --- running
    // Lays the report out into pages(); errors of the data pass as DbError, errors of the
    // layout as ReportError. The pages of a failed run are those done so far.
    void Run();
    // Ends a run early (see above).
    void Stop();
    bool isRunning() const { return m_running; }
    bool wasStopped() const { return m_stopped; }
    // During a run: the number of the page being laid out (1, 2, ...).
    int pageNumber() const { return m_pageNumber; }
    // Adds an entry to the table of contents for the page being laid out.
    void addBookmark(const QString &text, int level = 0);

    Pages &pages() { return m_pages; }
    const Pages &pages() const { return m_pages; }

    // --- the preview window
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool isMaximized() const { return m_maximized; }
    void setMaximized(bool on) { m_maximized = on; }
    // The preview window of this report, made on first use (so ReportStart handlers can
    // set its toolbar up before it shows); owned by the report.
    ReportViewer *viewer();
    bool hasViewer() const;
    // Runs the report and shows the preview. Modal: returns when the window closes.
    void Show(bool modal = false);
    // Closes the preview window (the platform's Unload of the report's window).
    void Close();

    // --- events; handlers run in the order they were added
    using Handler = std::function<void()>;
    using FetchHandler = std::function<void(bool &eof)>;
    using ToolHandler = std::function<void(ToolbarTool &tool)>;
    using LinkHandler = std::function<void(const QString &controlName, const QString &link)>;
    void onReportStart(Handler h) { m_reportStart.push_back(std::move(h)); }
    void onFetchData(FetchHandler h) { m_fetchData.push_back(std::move(h)); }
    void onReportEnd(Handler h) { m_reportEnd.push_back(std::move(h)); }
    // Every click on a tool of the preview's toolbar, the engine's own tools included
    // (they have done their own work first).
    void onToolbarClick(ToolHandler h) { m_toolbarClick.push_back(std::move(h)); }
    // A click on a link in the preview (the platform's HyperLink event).
    void onLinkClick(LinkHandler h) { m_linkClick.push_back(std::move(h)); }

    // The preview's side.
    void raiseToolbarClick(ToolbarTool &tool);
    void raiseLinkClick(const QString &controlName, const QString &link);

Q_SIGNALS:
    // The pages changed (a run ended, pages were loaded or cleared).
    void pagesChanged();
    // The preview window was closed.
    void viewerClosed();

private:
    friend class ReportRunner;
    Section &makeSection(Section::Type type, const QString &name);

    std::vector<std::unique_ptr<Section>> m_sectionStore;
    Section *m_reportHeader = nullptr;
    Section *m_pageHeader = nullptr;
    Section *m_detail = nullptr;
    Section *m_pageFooter = nullptr;
    Section *m_reportFooter = nullptr;
    std::vector<Section *> m_groupHeaders;
    std::vector<Section *> m_groupFooters;

    PageSettings m_pageSettings;
    int m_printWidth = 0;
    bool m_rightToLeft = false;
    bool m_positionsFromRight = false;
    int m_printQuality = 0;
    QString m_printDate;
    QString m_userName;
    QString m_caption;
    bool m_maximized = false;

    DataControl m_dataControl;
    ResultSet m_rows;
    int m_currentRow = -1;
    QVector<QVariant> m_fetchRow;  // the row FetchData is filling, by m_rows' columns
    qint64 m_fetchWrites = 0;      // setFieldValue calls so far

    bool m_running = false;
    bool m_stopped = false;
    bool m_stopRequested = false;
    int m_pageNumber = 0;
    Pages m_pages;

    QPointer<ReportViewer> m_viewer;

    std::vector<Handler> m_reportStart;
    std::vector<FetchHandler> m_fetchData;
    std::vector<Handler> m_reportEnd;
    std::vector<ToolHandler> m_toolbarClick;
    std::vector<LinkHandler> m_linkClick;
};

}  // namespace vemak::reportman
