#pragma once
// The preview window of a report: a toolbar, the table of contents and one page at a
// time at the chosen zoom.
//
// The toolbar starts with the engine's own tools, in this order: the table of contents
// (its caption is the viewer text 0), "&Print...", "&Back" (the previous page) and
// "F&orward" (the next page); then the zoom box and the page number. The program may
// rename any tool, append tools of its own (addTool) and walk them all by index; a click
// on any tool raises the report's ToolbarClick after an engine tool has done its work.
//
// Viewer texts the program may localise, by index: 0 the table of contents, 1 the zoom
// box's "page width" entry, 2 its "whole page" entry.
//
// Zoom: a percentage (10 to 800), or -1 the page's width fills the window, -2 the whole
// page fits the window.
//
// The program may give every preview its own set-up (its toolbar in the program's language and
// tools of its own): run at each run of a report shown in a preview, before the report's own
// start handlers (which may set the viewer up again, or further), with the handler of the
// tools it adds. That handler takes every click first and tells whether the tool was one of
// the set-up's: those are handled there in every preview, whatever handlers the report has;
// the report's own handlers get the rest (its own tools, and the engine's after the engine).
//
// Printing asks for a printer through the print-dialog hook (QPrintDialog unless a test
// or the program replaces it) and prints every page at the printer's resolution.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace vemak::reportman {

class Report;
class Pages;
class PageWidget;

class ToolbarTool {
public:
    enum EngineTool { TableOfContents = 1, Print = 2, Back = 3, Forward = 4, FirstProgramTool = 1000 };

    // The engine's tools have the EngineTool numbers; the program's tools number from
    // FirstProgramTool in the order they were added.
    int id() const { return m_id; }
    bool isEngineTool() const { return m_id < FirstProgramTool; }
    // The position on the toolbar (0 = the first tool).
    int index() const { return m_index; }

    // As given, with its "&" (the program compares "&Back").
    QString caption() const;
    void setCaption(const QString &caption);
    QString toolTip() const;
    void setToolTip(const QString &tip);
    bool isEnabled() const;
    void setEnabled(bool on);
    bool isVisible() const;
    void setVisible(bool on);

    QAction *action() const { return m_action; }

private:
    friend class ReportViewer;
    ToolbarTool(int id, int index, QAction *action) : m_id(id), m_index(index), m_action(action) {}
    int m_id;
    int m_index;
    QAction *m_action;
};

class ReportViewer : public QWidget {
    Q_OBJECT

public:
    // Asks for the printer; false when the user cancels.
    using PrintDialogHook = std::function<bool(QPrinter &printer, QWidget *parent)>;

    explicit ReportViewer(Report *report, QWidget *parent = nullptr);
    ~ReportViewer() override;

    Report *report() const { return m_report; }

    // --- toolbar
    int toolCount() const { return int(m_tools.size()); }
    ToolbarTool &tool(int index) const { return *m_tools.at(index); }
    // The first tool with this caption (exactly as given); null when none.
    ToolbarTool *toolByCaption(const QString &caption) const;
    ToolbarTool *engineTool(ToolbarTool::EngineTool id) const;
    // Appends a tool after the zoom box and the tools added before.
    ToolbarTool &addTool(const QString &caption, const QString &toolTip = {});
    void setToolbarFont(const QString &name, double points, bool bold);
    void setToolbarFont(const QFont &font);
    QFont toolbarFont() const;
    void setToolbarVisible(bool on);
    bool isToolbarVisible() const;
    // Presses a tool as the user would (tests and keyboard shortcuts).
    void clickTool(int index);

    // --- texts
    QString viewerText(int index) const;
    void setViewerText(int index, const QString &text);

    // --- zoom and pages
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);
    // The scale in percent that the zoom gives now (for -1 and -2 it follows the window).
    double zoomPercent() const;
    QComboBox *zoomBox() const { return m_zoomBox; }
    int pageCount() const;
    int currentPage() const { return m_currentPage; }  // 0-based; -1 without pages
    void setCurrentPage(int index);
    void nextPage();
    void previousPage();
    void firstPage();
    void lastPage();
    bool isTableOfContentsVisible() const;
    void setTableOfContentsVisible(bool on);
    QTreeWidget *tableOfContents() const { return m_toc; }

    // --- the program's set-up of every preview (see above)
    struct StandardSetUp {
        std::function<void(Report &report)> setUp;
        // True when the tool was the set-up's (and so handled).
        std::function<bool(Report &report, ToolbarTool &tool)> toolClick;
    };
    static void setStandardSetUp(StandardSetUp setUp);
    static const StandardSetUp &standardSetUp();

    // --- printing
    static void setPrintDialogHook(PrintDialogHook hook);
    static PrintDialogHook printDialogHook();
    // The engine's print tool: asks through the hook, prints every page; false when
    // cancelled or there is nothing to print. A printer error is a ReportError.
    bool print();

    // --- for tests and the program: the page widget, and where a point of the current
    // page (twips) is in it
    QWidget *pageWidget() const;
    QPoint pageToWidget(const QPointF &twips) const;

Q_SIGNALS:
    void currentPageChanged(int index);
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class PageWidget;
    void onPagesChanged();
    void onToolTriggered(ToolbarTool *tool);
    void updatePageWidget();
    void updateNavigation();
    void fillZoomBox();
    void fillTableOfContents();
    void linkClicked(const QString &name, const QString &link);
    ToolbarTool &makeTool(int id, const QString &caption);

    QPointer<Report> m_report;
    QToolBar *m_toolbar = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QLabel *m_pageLabel = nullptr;
    QAction *m_zoomBoxAction = nullptr;
    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_toc = nullptr;
    QScrollArea *m_scroll = nullptr;
    PageWidget *m_page = nullptr;
    std::vector<std::unique_ptr<ToolbarTool>> m_tools;
    QString m_texts[3];
    int m_zoom = 100;
    int m_currentPage = -1;
    int m_nextProgramTool = ToolbarTool::FirstProgramTool;
};

}  // namespace vemak::reportman
