/*
 * Runs a grid form for entering documents, one per row. Each row takes a number typed into the
 * grid, then a warehouse type and a document type picked from two hidden combos. The combos are
 * placed over the cell being edited. The grid calls cellEditable, beginCellEdit and
 * commitCellEditor. Enter in a combo goes through eventFilter to comboEntered, which writes the
 * chosen text and key and moves on through the row.
 */
#include "platform/reportman/ReportTypes.h"
#include "reports/valuation/FrmRptErsalAsnad.h"

#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vemak::reports {

namespace {

using reportman::kTwipsPerPixel;
// The combo sits this far right of the cell's left edge, as the form placed it.
constexpr int kErsalComboShiftTwips = 250;

}  // namespace

FrmRptErsalAsnad::FrmRptErsalAsnad() : ScreenBase("FrmRptErsalAsnad", QStringLiteral("ارسال اسناد"))
{
    VSFlexGrid1 = core::named<datalib::FlexGrid>(this, "VSFlexGrid1");
    dcbNoeVemak = core::named<datalib::DataCombo>(this, "dcbNoeVemak");
    dcbTarakonesh = core::named<datalib::DataCombo>(this, "dcbTarakonesh");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(VSFlexGrid1);
    resize(560, 480);
    // The combos start hidden, and they and their line edits are watched so Enter is caught
    // wherever the focus sits.
    for (datalib::DataCombo *combo : {dcbNoeVemak, dcbTarakonesh}) {
        combo->hide();
        combo->installEventFilter(this);
        if (combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
}

FrmRptErsalAsnad::~FrmRptErsalAsnad()
{
    if (VSFlexGrid1)
        VSFlexGrid1->setCellEditHandler(nullptr);
    Form_Unload();
}

void FrmRptErsalAsnad::Form_Load()
{
    datalib::Connection &connection = session::warehouseConnection();
    // The extra column "NoeVemakCode" the statement does not select is left out.
    datalib::BindComponent(connection, dcbNoeVemak, QStringLiteral("SELECT NoeVemaksn,Dsc From aNoeVemak Order by 1"),
                           QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"));
    datalib::BindComponent(connection, dcbTarakonesh, QStringLiteral("SELECT TarakoneshID,Dsc From aTarakonesh Order by 1 "),
                           QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"), QStringLiteral("TarakoneshID"));
    datalib::FlexGrid &g = *VSFlexGrid1;
    g.setFont(font());
    g.setFixedCols(0);
    g.setCols(5);
    g.setRows(kRows);
    // Widths and titles are indexed by column number, so the three shown columns must be numbered
    // from 0 in this order.
    const int widths[] = {1200, 2000, 4500};
    const QString titles[] = {QStringLiteral("شماره سند"), QStringLiteral("نوع وماک"), QStringLiteral("نوع سند")};
    for (int col = ColShomareh; col <= ColTarakonesh; ++col) {
        g.setColWidth(col, widths[col]);
        g.setColAlignment(col, datalib::FlexGrid::AlignRightCenter);
        g.setTextMatrix(0, col, titles[col]);
    }
    g.setColHidden(ColNoeVemakKey, true);
    g.setColHidden(ColTarakoneshKey, true);
    g.setCellEditHandler(this);
    // Editing starts from the keyboard only.
    g.tableView()->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    core::CenterForm(this);
}

bool FrmRptErsalAsnad::cellEditable(int row, int col)
{
    // Only the three shown columns below the fixed rows can be edited; the hidden key columns
    // never can.
    return row >= VSFlexGrid1->FixedRows() && col >= ColShomareh && col <= ColTarakonesh;
}

bool FrmRptErsalAsnad::beginCellEdit(int row, int col)
{
    dcbNoeVemak->hide();
    dcbTarakonesh->hide();
    // Both combos are hidden first, so at most one is over the grid. The number column gets no
    // combo and returns true; the type columns return false after their combo is placed.
    datalib::DataCombo *combo = col == ColNoeVemak ? dcbNoeVemak : col == ColTarakonesh ? dcbTarakonesh : nullptr;
    if (!combo)
        return true;
    QTableView *view = VSFlexGrid1->tableView();
    const QRect cell = view->visualRect(VSFlexGrid1->modelIndex(row, col));
    const QPoint at = view->viewport()->mapTo(this, cell.topLeft());
    // Grid sizes are in twips and are divided into pixels. The combo keeps the cell's width and
    // height but starts 250 twips right of its left edge.
    combo->setGeometry(at.x() + kErsalComboShiftTwips / kTwipsPerPixel, at.y(),
                       VSFlexGrid1->ColWidth(col) / kTwipsPerPixel, VSFlexGrid1->RowHeight(row) / kTwipsPerPixel);
    combo->raise();
    combo->show();
    combo->setFocus();
    return false;
}

bool FrmRptErsalAsnad::commitCellEditor(QWidget *editor, int row, int col)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        VSFlexGrid1->setTextMatrix(row, col, line->text());
    // After the number the cursor goes on to the warehouse type, once the grid has moved.
    if (col == ColShomareh) {
        // Deferred to the next event-loop turn, and applied only if the grid still sits on that
        // row's number column, so a move made meanwhile is kept.
        QTimer::singleShot(0, this, [this, row] {
            if (VSFlexGrid1->Row() == row && VSFlexGrid1->Col() == ColShomareh)
                VSFlexGrid1->setCol(ColNoeVemak);
        });
    }
    return true;
}

bool FrmRptErsalAsnad::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (datalib::DataCombo *combo : {dcbNoeVemak, dcbTarakonesh}) {
                // Enter from either combo or its line edit is consumed here so the grid never gets
                // it; any other event goes to the base filter.
                if (watched == combo || watched == combo->lineEdit()) {
                    comboEntered(combo);
                    return true;
                }
            }
        }
    }
    return ScreenBase::eventFilter(watched, event);
}

void FrmRptErsalAsnad::comboEntered(datalib::DataCombo *combo)
{
    datalib::FlexGrid &g = *VSFlexGrid1;
    const int row = g.Row();
    combo->hide();
    const bool noeVemak = combo == dcbNoeVemak;
    const int col = noeVemak ? ColNoeVemak : ColTarakonesh;
    g.setTextMatrix(row, col, combo->Text());
    // The bound key goes two columns right of the chosen text.
    g.setTextMatrix(row, col + 2, dbvalue::toText(combo->BoundText()));
    // After a warehouse type the cursor goes to the document type. After a document type it goes
    // to the next row's number column, or stays put on the last row.
    if (noeVemak)
        g.setCol(ColTarakonesh);
    else if (row < g.Rows() - 1) {
        g.setRow(row + 1);
        g.setCol(ColShomareh);
    }
    // Focus returns to the grid so typing carries on there.
    g.tableView()->setFocus();
}

}  // namespace vemak::reports
