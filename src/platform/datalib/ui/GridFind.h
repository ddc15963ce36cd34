#pragma once
// The grid's find, what the data view's Find command opens: a small window beside the grid's
// screen in which the user chooses one of the shown columns, types a value and asks for the
// next row whose cell in that column holds it (anywhere in the cell, letter case free, as the
// cell is shown). The search starts at the row after the current one, runs to the last row
// and then on from the first (it wraps), so asking again walks every matching row in turn;
// the window's status line says when a row was found only by going on from the first, so a
// user walking the matches knows the walk began again. A row found becomes the grid's current
// row (and the view's); when no row holds the value the window says so and the current row
// stays.
//
// While the view of the grid has a row being entered or edited the current row cannot move:
// the search then does nothing. The window stays open until the user closes it or the view
// ends.

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {

class FlexGrid;

class GridFind : public QDialog {
    Q_OBJECT
public:
    explicit GridFind(FlexGrid *grid, QWidget *parent = nullptr);

    QComboBox *columnList() const { return m_columns; }
    QLineEdit *valueBox() const { return m_value; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *closeButton() const { return m_close; }
    // The status line: empty, or the note that the last search went on from the first row.
    QLabel *statusLabel() const { return m_status; }

    // The grid column chosen; -1 when the grid shows none.
    int chosenColumn() const;
    // Chooses the column when the list offers it.
    void chooseColumn(int gridColumn);
    // Lists the grid's shown columns again (its layout may have changed), keeping the chosen
    // one where it is still shown.
    void refreshColumns();

    // Looks for the next row as the button does: true when one was found (it is current now).
    bool findNext();

private:
    QPointer<FlexGrid> m_grid;
    QComboBox *m_columns = nullptr;
    QLineEdit *m_value = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_status = nullptr;
};

}  // namespace vemak::datalib
