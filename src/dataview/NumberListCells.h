#pragma once
// The number lists of the transfer screens (document and invoice numbers): column 1 of every
// row below the title is edited in place; a digits-only list refuses a text that is not a
// whole number; Enter in a cell commits it, moves down and edits the next cell. On the list
// itself Enter edits the current cell and Delete asks before it removes the row.

#include "platform/datalib/ui/FlexGrid.h"

#include <QObject>
#include <memory>

class QGroupBox;
class QPushButton;

namespace vemak::dataview {

class NumberListCells : public QObject, public datalib::CellEditHandler {
public:
    // `deleteTitle` is the title of the delete question; `askOnEmptyRows` puts it on a
    // blank row too.
    NumberListCells(datalib::FlexGrid *grid, int rows, bool digitsOnly, QString deleteTitle, bool askOnEmptyRows);

    bool cellEditable(int row, int col) override { return row >= m_grid->FixedRows() && col == 1; }
    QWidget *createCellEditor(QWidget *parent, int, int) override;
    void setCellEditorData(QWidget *editor, int row, int col) override;
    bool commitCellEditor(QWidget *editor, int row, int col) override;
    bool rowLeaving(int, int) override { return true; }
    void escapePressed(int) override {}
    bool enterPastLastColumn(int) override { return true; }

    void editCurrent();
    // Blanks every entry and puts the current cell on the first one.
    void clear();
    datalib::FlexGrid *grid() const { return m_grid; }

    static bool wholeNumber(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void askDeleteRow();

    datalib::FlexGrid *m_grid;
    bool m_digitsOnly;
    QString m_deleteTitle;
    bool m_askOnEmptyRows;
};

// The frame "fraNumbers" of a screen's two lists: the document numbers and the invoice
// numbers side by side, each titled above and with its clear button below. A screen derives
// from it, so the lists and buttons keep the names the screen always had. The frame, the
// lists and the buttons are made in the same order on every screen (the order Tab walks);
// which of the two buttons sits under the documents differs between the screens.
class NumberLists {
public:
    datalib::FlexGrid *GrdShomarehSanad = nullptr;
    datalib::FlexGrid *GrdShomarehFactor = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

protected:
    struct Shape {
        int documentRows;
        int invoiceRows;
        bool digitOnlyDocuments;
        bool askOnEmptyRows;
        bool command1UnderDocuments;
    };

    NumberLists();
    ~NumberLists();

    // Makes the frame, the lists and the buttons on `screen`; returns the frame.
    QGroupBox *makeNumberLists(QWidget *screen, const Shape &shape);
    NumberListCells &documentCells() const { return *m_documents; }
    NumberListCells &invoiceCells() const { return *m_invoices; }

private:
    std::unique_ptr<NumberListCells> m_documents;
    std::unique_ptr<NumberListCells> m_invoices;
};

}  // namespace vemak::dataview
