#pragma once
// The library's part of the grid print: the report control. It takes the program's print form
// (ReportForms::GetReportForm), lays a table of the grid's shown columns out in it, feeds it
// the grid's rows and shows the preview.
//
// The table: the page header holds the form's title (the screen's caption), the master's
// current row when the view prints with its parent (caption and text of each shown column of
// the master), and one caption label per shown column of the grid; the detail holds one field
// per shown column. A column is as wide as its title and its texts (a long text as wide as
// FlexGrid::kUsualTextChars characters); the report reads right to left, so the grid's first
// column is at the right edge of the page. A table wider than an A4 page turns the page to
// landscape, and one wider than that narrows the columns whose texts wrap, never below their
// longest word, so dates and numbers stay whole. When even the words do not fit, the titles
// give way first: a column keeps the room of its texts' longest word and a title whose word
// is wider prints in a smaller size (at least kLeastTitlePoints), so no title breaks inside a
// word; only when the texts' words alone are wider than the page are all columns narrowed
// alike. A text that wraps makes its whole row taller.
//
// The rows: every data row of the grid (a view's grid counts all of its rows first, so rows
// not yet read from the database print too), without the grid's entry row and without rows
// the grid hides, each cell as the grid shows it. FetchData hands them to the report one by
// one.
//
// Lifetime: a print's control belongs to the grid and goes when its preview is closed or the
// grid goes. Each design request makes a new design window, kept until the next.

#include "platform/datalib/ui/ReportForms.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace vemak::datalib {

class DataViewEngine;
class FlexGrid;

class GridReportCtrl : public QObject {
    Q_OBJECT
public:
    // The smallest size a column title shrinks to so that its words stay whole.
    static constexpr double kLeastTitlePoints = 4.0;

    // A print of the grid; `view` is the data view the grid belongs to (nullptr for a grid of
    // a screen's own), `withParent` prints the view's master row above.
    GridReportCtrl(FlexGrid &grid, DataViewEngine *view, bool withParent);
    ~GridReportCtrl() override;

    // The data view whose grid is printed; nullptr for a grid of a screen's own.
    DataViewEngine *DataView() const;
    // The print's title: the caption of the screen the grid is on, else the view's table name.
    QString title() const;
    FlexGrid *grid() const;
    bool printWithParent() const { return m_withParent; }

    // Gets the print form from the program's forms, lays the print out, runs it and shows
    // the preview. False when the program registered no forms (nothing is shown).
    bool Start();
    // Lays the print out again from the grid as it is now and runs it again in the same
    // preview.
    void Restart();
    // The report's FetchData: the next row's values, or eof when every row was given.
    void FetchData(bool &eof);
    // Shows a new design window with the header and detail of the print drawn in its two
    // picture boxes.
    void ShowDesignForm();

    GridReportForm *reportForm() const { return m_form.get(); }
    GridDesignForm *designForm() const { return m_design.get(); }

    // What the print shows, as laid out: the shown grid columns in order, and the master's
    // row as "caption: text" items.
    QVector<int> printedColumns() const { return m_columns; }
    QStringList parentItems() const { return m_parentItems; }

    // The program's forms (the system object's Interface); nullptr: the library cannot print.
    static ReportForms *programForms();
    static void setProgramForms(ReportForms *forms);

private:
    // A printed column's widths in twips: its widest text (a long one up to a usual length),
    // its widest word, below which a text would break inside a word, and the widest word of
    // its rows alone (the room a column keeps when its title gives way).
    struct ColumnNeed {
        int natural = 0;
        int minimum = 0;
        int rowsMinimum = 0;
    };
    QVector<ColumnNeed> measureColumns() const;
    void layOut();
    void collectColumns();
    void collectParentRow();
    void drawDesign(QWidget *box, const QString &sectionName);
    // Before the header prints (after the form has set its fonts): each column title whose
    // longest word is wider than its cell takes the largest size at which the word fits.
    void fitTitles();

    QPointer<FlexGrid> m_grid;
    QPointer<DataViewEngine> m_view;
    bool m_withParent = false;
    std::unique_ptr<GridReportForm> m_form;
    std::unique_ptr<GridDesignForm> m_design;
    QString m_detailBoxName;
    QString m_headerBoxName;
    QVector<int> m_columns;
    QStringList m_parentItems;
    int m_nextRow = 0;
    int m_lastRow = -1;
};

// The whole grid print of a data view (its Print command when the screen set no print hook,
// and CXDataView::PrintGrid): nothing when the view has no grid or the program no forms.
void printViewGrid(DataViewEngine &view);
// FlexGrid::PrintGrid: the grid's view (when it belongs to one) gives the title and the master.
void printFlexGrid(FlexGrid &grid, bool withParent);

}  // namespace vemak::datalib
