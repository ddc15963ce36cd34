#pragma once
// The fourth share's screens are driven like the assignment screens; their grids often have
// one editable cell, where Enter ends the row, so a cell is typed into (or emptied) and left
// without Enter before the user presses Save.

#include "AssignmentFixture.h"

namespace vemak::test {

class BaseData4ScreenTest : public AssignmentScreenTest {
protected:
    static void enterCell(dataview::CXDataView &dv, const QString &field, const QString &text)
    {
        QWidget *editor = openCell(dv, field);
        ASSERT_NE(editor, nullptr) << "the cell of " << field.toStdString() << " does not edit";
        QWidget *target = editor;
        if (auto *combo = qobject_cast<datalib::DataCombo *>(editor)) {
            combo->lineEdit()->selectAll();
            target = combo;
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->selectAll();
        } else {
            FAIL() << "no text editor for " << field.toStdString();
        }
        QTest::keyClick(target, Qt::Key_Delete);
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QApplication::processEvents();
        dv.FlexGrid()->commitCellEdit();
        QApplication::processEvents();
    }
};

}  // namespace vemak::test
