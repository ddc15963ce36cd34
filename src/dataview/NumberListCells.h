#pragma once
// The number lists of the transfer screens (document and invoice numbers): column 1 of every
// row below the title is edited in place; a digits-only list refuses a text that is not a
// whole number; Enter in a cell commits it, moves down and edits the next cell.

#include "platform/datalib/ui/FlexGrid.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace vemak::dataview {

class NumberListCells : public QObject, public datalib::CellEditHandler {
public:
    explicit NumberListCells(datalib::FlexGrid *grid, bool digitsOnly = false) : m_grid(grid), m_digitsOnly(digitsOnly) {}

    bool cellEditable(int row, int col) override { return row >= m_grid->FixedRows() && col == 1; }
    QWidget *createCellEditor(QWidget *parent, int, int) override
    {
        auto *editor = new QLineEdit(parent);
        editor->installEventFilter(this);
        return editor;
    }
    void setCellEditorData(QWidget *editor, int row, int col) override
    {
        static_cast<QLineEdit *>(editor)->setText(m_grid->TextMatrix(row, col));
    }
    bool commitCellEditor(QWidget *editor, int row, int col) override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text();
        if (m_digitsOnly && !text.trimmed().isEmpty() && !wholeNumber(text.trimmed()))
            return false;
        m_grid->setTextMatrix(row, col, text);
        return true;
    }
    bool rowLeaving(int, int) override { return true; }
    void escapePressed(int) override {}
    bool enterPastLastColumn(int) override { return true; }

    void editCurrent()
    {
        if (m_grid->Row() < m_grid->FixedRows())
            return;
        m_grid->setCol(1);
        QTableView *view = m_grid->tableView();
        view->setFocus();
        view->edit(m_grid->modelIndex(m_grid->Row(), 1));
    }
    datalib::FlexGrid *grid() const { return m_grid; }

    static bool wholeNumber(const QString &text)
    {
        if (text.isEmpty())
            return false;
        for (const QChar c : text)
            if (c < u'0' || c > u'9')
                return false;
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                QTimer::singleShot(0, this, [this] { editCurrent(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    datalib::FlexGrid *m_grid;
    bool m_digitsOnly;
};

// The frame of the two lists: the document numbers and the invoice numbers side by side,
// each titled above and with its clear button below.
inline void placeNumberLists(QWidget *frame, QWidget *documents, QWidget *clearDocuments, QWidget *invoices,
                             QWidget *clearInvoices)
{
    auto *numbers = new QGridLayout(frame);
    numbers->addWidget(new QLabel(QStringLiteral("شماره سند"), frame), 0, 0);
    numbers->addWidget(documents, 1, 0);
    numbers->addWidget(clearDocuments, 2, 0);
    numbers->addWidget(new QLabel(QStringLiteral("شماره فاكتور"), frame), 0, 1);
    numbers->addWidget(invoices, 1, 1);
    numbers->addWidget(clearInvoices, 2, 1);
}

}  // namespace vemak::dataview
