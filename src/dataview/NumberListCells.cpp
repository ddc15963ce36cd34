/*
 * Turns a grid into a one-column list of numbers edited in place, and builds the frame holding the
 * document-number and invoice-number lists. NumberListCells configures its grid in the
 * constructor, serves as its cell edit handler (create, load, commit) and filters keys on both the
 * table view and each editor it creates: Enter opens or moves the editor, Delete asks to remove
 * the current row. NumberLists creates the two grids first and then one NumberListCells for each,
 * held in unique_ptr members.
 */
#include "dataview/NumberListCells.h"

#include "core/ui/FormBuilders.h"
#include "platform/os/MessageBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>

namespace vemak::dataview {

// Column 0 and row 0 are fixed, so entries start at row 1, column 1; clear relies on this when it
// returns to row 1.
NumberListCells::NumberListCells(datalib::FlexGrid *grid, int rows, bool digitsOnly, QString deleteTitle, bool askOnEmptyRows)
    : m_grid(grid), m_digitsOnly(digitsOnly), m_deleteTitle(std::move(deleteTitle)), m_askOnEmptyRows(askOnEmptyRows)
{
    grid->setCols(2);
    grid->setFixedCols(1);
    grid->setRows(rows);
    grid->setFixedRows(1);
    grid->setEditable(2);
    grid->setCellEditHandler(this);
    grid->tableView()->installEventFilter(this);
    // Room for a whole document number (2511000014 and longer) in the entries' column, which
    // takes whatever width the list has beyond that: a squeezed list elided the numbers.
    QTableView *view = grid->tableView();
    const int entry = view->fontMetrics().horizontalAdvance(QStringLiteral("00000000000000")) + 4 * view->fontMetrics().averageCharWidth();
    // Grid widths are in twips, 15 to a pixel: an entry of 180 pixels is stored as 2700, and the
    // minimum width below turns column 0 back into pixels by dividing by 15.
    grid->setColWidth(1, entry * 15);
    grid->setExtendLastCol(true);
    grid->setMinimumWidth(grid->ColWidth(0) / 15 + entry + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * view->frameWidth() + 2);
}

QWidget *NumberListCells::createCellEditor(QWidget *parent, int, int)
{
    auto *editor = new QLineEdit(parent);
    editor->installEventFilter(this);
    return editor;
}

void NumberListCells::setCellEditorData(QWidget *editor, int row, int col)
{
    static_cast<QLineEdit *>(editor)->setText(m_grid->TextMatrix(row, col));
}

bool NumberListCells::commitCellEditor(QWidget *editor, int row, int col)
{
    const QString text = static_cast<QLineEdit *>(editor)->text();
    // With digitsOnly, text that is blank or a whole number once trimmed is accepted and stored
    // untrimmed, so " 42 " keeps its spaces; "4-2" returns false without writing the cell.
    if (m_digitsOnly && !text.trimmed().isEmpty() && !wholeNumber(text.trimmed()))
        return false;
    m_grid->setTextMatrix(row, col, text);
    return true;
}

void NumberListCells::editCurrent()
{
    // A header row has nothing to edit; the column is forced to 1 because column 0 is the fixed
    // one.
    if (m_grid->Row() < m_grid->FixedRows())
        return;
    m_grid->setCol(1);
    QTableView *view = m_grid->tableView();
    view->setFocus();
    view->edit(m_grid->modelIndex(m_grid->Row(), 1));
}

void NumberListCells::clear()
{
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
        m_grid->setTextMatrix(row, 1, QString());
    m_grid->setRow(1);
    m_grid->setCol(1);
}

bool NumberListCells::wholeNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void NumberListCells::askDeleteRow()
{
    const int row = m_grid->Row();
    // Without askOnEmptyRows an empty entry is not offered for deletion; with it, every data row
    // is. Yes removes the whole row, so the list has one row fewer afterwards.
    if (row < m_grid->FixedRows() || (!m_askOnEmptyRows && m_grid->TextMatrix(row, 1).isEmpty()))
        return;
    constexpr qint32 question = os::MbYesNo | os::MbRtlReading | os::MbRightAlign | os::MbExclamation;
    if (os::messageBox(QStringLiteral("اين رديف پاك شود؟"), question, m_deleteTitle) == os::MbResultYes)
        m_grid->RemoveItem(row);
}

bool NumberListCells::eventFilter(QObject *watched, QEvent *event)
{
    const bool onList = watched == m_grid->tableView();
    // While an editor is open, keys on the list pass through untouched; the editor's own keys
    // still arrive here, since createCellEditor installs this filter on it.
    if (onList && m_grid->cellEditor())
        return false;
    // Delete acts on release and is consumed, so the grid does not handle it as well.
    if (onList && event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        askDeleteRow();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (onList) {
                editCurrent();
                return true;
            }
            // In the cell's editor: the grid commits and moves down first.
            QTimer::singleShot(0, this, [this] { editCurrent(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

NumberLists::NumberLists() = default;
NumberLists::~NumberLists() = default;

QGroupBox *NumberLists::makeNumberLists(QWidget *screen, const Shape &shape)
{
    auto *frame = core::named<QGroupBox>(screen, "fraNumbers");
    GrdShomarehSanad = core::named<datalib::FlexGrid>(frame, "GrdShomarehSanad");
    GrdShomarehFactor = core::named<datalib::FlexGrid>(frame, "GrdShomarehFactor");
    Command1 = core::named<QPushButton>(frame, "Command1", QStringLiteral("پاك كردن ليست"));
    Command2 = core::named<QPushButton>(frame, "Command2", QStringLiteral("پاك كردن ليست"));
    auto *numbers = new QGridLayout(frame);
    numbers->addWidget(new QLabel(QStringLiteral("شماره سند"), frame), 0, 0);
    numbers->addWidget(GrdShomarehSanad, 1, 0);
    numbers->addWidget(shape.command1UnderDocuments ? Command1 : Command2, 2, 0);
    numbers->addWidget(new QLabel(QStringLiteral("شماره فاكتور"), frame), 0, 1);
    numbers->addWidget(GrdShomarehFactor, 1, 1);
    numbers->addWidget(shape.command1UnderDocuments ? Command2 : Command1, 2, 1);
    m_documents = std::make_unique<NumberListCells>(GrdShomarehSanad, shape.documentRows, shape.digitOnlyDocuments,
                                                    QStringLiteral("حذف شماره سند"), shape.askOnEmptyRows);
    m_invoices = std::make_unique<NumberListCells>(GrdShomarehFactor, shape.invoiceRows, false, QStringLiteral("حذف شماره فاكتور"),
                                                   shape.askOnEmptyRows);
    return frame;
}

}  // namespace vemak::dataview
