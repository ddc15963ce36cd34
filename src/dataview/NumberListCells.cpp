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
#include <QTableView>
#include <QTimer>

namespace vemak::dataview {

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
    if (m_digitsOnly && !text.trimmed().isEmpty() && !wholeNumber(text.trimmed()))
        return false;
    m_grid->setTextMatrix(row, col, text);
    return true;
}

void NumberListCells::editCurrent()
{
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
    if (row < m_grid->FixedRows() || (!m_askOnEmptyRows && m_grid->TextMatrix(row, 1).isEmpty()))
        return;
    constexpr qint32 question = os::MbYesNo | os::MbRtlReading | os::MbRightAlign | os::MbExclamation;
    if (os::messageBox(QStringLiteral("اين رديف پاك شود؟"), question, m_deleteTitle) == os::MbResultYes)
        m_grid->RemoveItem(row);
}

bool NumberListCells::eventFilter(QObject *watched, QEvent *event)
{
    const bool onList = watched == m_grid->tableView();
    if (onList && m_grid->cellEditor())
        return false;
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

NumberLists::NumberLists(QWidget *screen, const Shape &shape)
{
    m_frame = core::named<QGroupBox>(screen, "fraNumbers");
    auto *documents = core::named<datalib::FlexGrid>(m_frame, "GrdShomarehSanad");
    auto *invoices = core::named<datalib::FlexGrid>(m_frame, "GrdShomarehFactor");
    m_command1 = core::named<QPushButton>(m_frame, "Command1", QStringLiteral("پاك كردن ليست"));
    m_command2 = core::named<QPushButton>(m_frame, "Command2", QStringLiteral("پاك كردن ليست"));
    auto *numbers = new QGridLayout(m_frame);
    numbers->addWidget(new QLabel(QStringLiteral("شماره سند"), m_frame), 0, 0);
    numbers->addWidget(documents, 1, 0);
    numbers->addWidget(shape.command1UnderDocuments ? m_command1 : m_command2, 2, 0);
    numbers->addWidget(new QLabel(QStringLiteral("شماره فاكتور"), m_frame), 0, 1);
    numbers->addWidget(invoices, 1, 1);
    numbers->addWidget(shape.command1UnderDocuments ? m_command2 : m_command1, 2, 1);
    m_documents = std::make_unique<NumberListCells>(documents, shape.documentRows, shape.digitOnlyDocuments,
                                                    QStringLiteral("حذف شماره سند"), shape.askOnEmptyRows);
    m_invoices = std::make_unique<NumberListCells>(invoices, shape.invoiceRows, false, QStringLiteral("حذف شماره فاكتور"),
                                                   shape.askOnEmptyRows);
}

NumberLists::~NumberLists() = default;

}  // namespace vemak::dataview
