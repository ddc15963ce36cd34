#pragma once
// What every report screen does around its one read-only viewer, written once: the two date
// controls on the screen's boxes, the viewer built into its pictures, the result it shows, the
// commands of its buttons and the unload. A screen takes it as a second base beside its
// window class and keeps only its filters, checks and call.
//
// - Refresh reads the result again under the hourglass.
// - Print works from one data row (dataview::printViewerRows: the older "more than two grid
//   lines" never printed a result of one row).
// - Export is the grid export dialog of the viewer's grid.
// - The column choice is kept per user under the screen's columns name and read again with
//   every result shown; a screen without a columns name offers no choice.
// - Every command does nothing before the load and after the unload, and before the screen
//   gave the viewer its first statement or result: there is nothing to read, print, export
//   or choose columns of yet, and the user presses the screen's show button as usual.

#include "dataview/CXViewer.h"
#include "platform/datalib/Recordset.h"

#include <QString>
#include <functional>
#include <memory>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSize;
class QWidget;

namespace vemak::datalib {
class Connection;
class DateCtrl;
}  // namespace vemak::datalib

namespace vemak::dataview {

class ReportViewerKit {
public:
    ReportViewerKit(const ReportViewerKit &) = delete;
    ReportViewerKit &operator=(const ReportViewerKit &) = delete;

    CXViewer *Viewer() const { return m_viewer.get(); }
    datalib::DateCtrl *fromDate() const { return m_fromDate.get(); }
    datalib::DateCtrl *toDate() const { return m_toDate.get(); }

    // Whether the viewer has a statement or a result to work on.
    bool hasResult() const { return m_viewer && m_viewer->hasSource(); }

    void refreshResult();
    void printResult();
    void exportResult();
    void chooseResultColumns();

protected:
    // `screen`: the window the dialogs belong to and the frame fix is applied to again;
    // `columnsName`: the name the column choice is kept under (empty: none offered).
    explicit ReportViewerKit(QWidget *screen, QString columnsName = {});
    ~ReportViewerKit();

    QWidget *kitScreen() const { return m_screen; }

    // Date controls of the system object on the two boxes, from the first day of this year (in
    // today's stored form) to today.
    void openDates(QLineEdit *fromBox, QLineEdit *toBox);
    void openDates(QLineEdit *fromBox, const QString &from, QLineEdit *toBox, const QString &to);
    // The viewer in its grid and navigator pictures. `gridProperties` lays the grid out each
    // time the viewer asks (none: the viewer's own layout); `fixAfterCommand`: a click on one
    // of the viewer's commands applies the frame fix again.
    void openViewer(datalib::Connection &connection, QWidget *grid, QWidget *navigator,
                    std::function<void(CXViewer &)> gridProperties = {}, bool fixAfterCommand = false);
    // Ties the screen's buttons (null: the screen has none) to the commands; `afterColumns`
    // runs after a refresh and after a column choice (columns the screen always hides).
    void connectCommands(QPushButton *refresh, QPushButton *print, QPushButton *excel, QPushButton *columns,
                         std::function<void()> afterColumns = {});
    // The rows the viewer shows from now on, with the user's column choice.
    void showResult(datalib::Recordset rows);
    // Ends the date controls, the viewer and its result; the unload runs it once.
    void closeViewer();

private:
    QWidget *m_screen;
    QString m_columnsName;
    std::function<void()> m_afterColumns;
    std::unique_ptr<CXViewer> m_viewer;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    std::unique_ptr<datalib::DateCtrl> m_toDate;
    datalib::Recordset m_rows;
};

// The window most report screens share around the kit: a filters frame with the two date
// boxes and the run and exit buttons, the viewer's pictures, and the frame "fraExit" with the
// four command buttons. Each screen makes its own filters and puts its dates, run and exit
// buttons where it wants them; the command row, the pictures and the window frame are made
// here in the screen's order, so each window looks as it always did.
class ReportWindow : public ReportViewerKit {
public:
    QLineEdit *txtFDate = nullptr;
    QLineEdit *txtTDate = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdShowHideCols = nullptr;
    QWidget *picMrpGrid = nullptr;
    QWidget *picN = nullptr;

protected:
    // The command buttons as they stand in their row (and take the focus), first to last.
    enum class CommandOrder { ColumnsFirst, RefreshFirst };
    // The navigator between the filters and the grid, or at the bottom before the command row
    // and the exit button.
    enum class NavigatorPlace { AboveGrid, BesideCommands };

    using ReportViewerKit::ReportViewerKit;

    // The frame "fraExit" on the screen with the four command buttons in `order`, the column
    // choice's captioned `columnsCaption`; the row, for a screen that shows more in it.
    QHBoxLayout *makeCommandRow(CommandOrder order, const QString &columnsCaption);
    // The viewer's pictures, the window's layout around `filters` in `size`, and the buttons
    // tied: cmdOK to `run`, cmdExit closes the screen, the four to the kit's commands.
    void frameWindow(QWidget *filters, NavigatorPlace place, const QSize &size, std::function<void()> run);

private:
    QWidget *m_commandFrame = nullptr;
};

}  // namespace vemak::dataview
