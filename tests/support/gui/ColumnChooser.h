#pragma once
// The column chooser as a user works it: the screen's button pressed, the box of one
// column's title clicked in the chooser, the choice confirmed. Shared by the report
// screens' tests.

#include "dataview/frmShowHideCols.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace vemak::test {

// Presses `button`, flips the shown box of the column titled `title` and confirms; false
// when no chooser came up.
inline bool flipColumnInChooser(QAbstractButton *button, const QString &title)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<dataview::frmShowHideCols *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        datalib::FlexGrid &g = dialog->grid();
        const int row = g.FindRow(title, g.FixedRows(), dataview::frmShowHideCols::TitleCol);
        if (row >= 0) {
            const QModelIndex index = g.modelIndex(row, dataview::frmShowHideCols::ShownCol);
            g.tableView()->scrollTo(index);
            QTest::mouseClick(g.tableView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              g.tableView()->visualRect(index).center());
        }
        QTest::mouseClick(dialog->cmdTaeed(), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return seen;
}

}  // namespace vemak::test
