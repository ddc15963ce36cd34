#pragma once
// The two doors through which an owner (the data view, the viewer) drives a FlexGrid without
// handing it the rows: a GridSource answers cells one at a time, so a grid over a million rows
// holds none of them; a CellEditHandler decides what may be edited and takes the typed values.

#include <QString>
#include <QVariant>
#include <QtGlobal>

class QWidget;

namespace vemak::datalib {

class GridSource {
public:
    virtual ~GridSource() = default;
    virtual qint64 sourceRowCount() = 0;                       // data rows known now
    // Counts every row now when the count is still to come, telling the grid of the rows it
    // adds (sourceRowsInserted) before it returns; the count.
    virtual qint64 sourceExactRowCount() { return sourceRowCount(); }
    virtual QVariant sourceValue(qint64 row, int column) = 0;  // raw value; column 0 = grid column FixedCols
    virtual QString sourceText(qint64 row, int column) = 0;    // the shown text
};

// Rows and columns are grid coordinates (row 0 the title row, column 0 the fixed column).
class CellEditHandler {
public:
    virtual ~CellEditHandler() = default;
    virtual bool cellEditable(int row, int col) = 0;
    // Asked once when the user starts editing a cell the handler called editable (typing,
    // F2, a double click); false leaves the cell unedited. The owner starts its own edit here.
    virtual bool beginCellEdit(int row, int col)
    {
        (void)row, (void)col;
        return true;
    }
    // nullptr: the grid's own line edit (or its ColComboList / Boolean check editor); the
    // handler still fills and commits that editor.
    virtual QWidget *createCellEditor(QWidget *parent, int row, int col) = 0;
    virtual void setCellEditorData(QWidget *editor, int row, int col) = 0;
    // false keeps the editor open (the value is refused).
    virtual bool commitCellEditor(QWidget *editor, int row, int col) = 0;
    // Asked before the user moves the current cell to another row (keyboard, mouse); false
    // refuses the move. Moves made from code are not asked.
    virtual bool rowLeaving(int oldRow, int newRow) = 0;
    virtual void escapePressed(int row) = 0;
    // Escape in an open cell editor, which the grid has closed without its value: by default
    // heard as Escape; an owner whose Escape gives up the whole row answers here for the cell.
    virtual void cellEditCancelled(int row) { escapePressed(row); }
    // Enter on the last editable column of a row; true moves the current cell on to the first
    // editable column of the next row (a user move, so rowLeaving is asked).
    virtual bool enterPastLastColumn(int row) = 0;
    // Whether a cell reached with Tab opens its editor at once (so that a paste lands in it):
    // an owner answers false where opening would start an edit that Tab alone should not.
    virtual bool opensOnTab(int row)
    {
        (void)row;
        return true;
    }
};

}  // namespace vemak::datalib
