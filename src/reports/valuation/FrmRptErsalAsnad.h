#pragma once
// The document dispatch list ("ارسال اسناد"): a grid of 99 entry rows in which the user types
// a document number and picks its warehouse type and document type from combos laid over
// the cell. Each pick writes the name into the cell and the key into a hidden column. The
// list lives only while the window is open: nothing is stored, printed or read back.
//
// The grid's own editor works only the number column; on the two type columns the edit
// opens the combo instead and the grid's editor stays closed. Enter in the document-type
// combo moves on to the next row's number, except on the last row.

#include "platform/datalib/ui/GridSource.h"
#include "session/ScreenBase.h"

namespace vemak::datalib {
class DataCombo;
class FlexGrid;
}  // namespace vemak::datalib

namespace vemak::reports {

class FrmRptErsalAsnad : public session::ScreenBase, public datalib::CellEditHandler {
    Q_OBJECT
public:
    enum Column { ColShomareh = 0, ColNoeVemak = 1, ColTarakonesh = 2, ColNoeVemakKey = 3, ColTarakoneshKey = 4 };
    static constexpr int kRows = 100;

    FrmRptErsalAsnad();
    ~FrmRptErsalAsnad() override;

    void Form_Load() override;

    datalib::FlexGrid *VSFlexGrid1 = nullptr;
    datalib::DataCombo *dcbNoeVemak = nullptr;
    datalib::DataCombo *dcbTarakonesh = nullptr;

    // The grid's before-edit and after-edit events.
    bool cellEditable(int row, int col) override;
    bool beginCellEdit(int row, int col) override;
    QWidget *createCellEditor(QWidget *, int, int) override { return nullptr; }
    void setCellEditorData(QWidget *, int, int) override {}
    bool commitCellEditor(QWidget *editor, int row, int col) override;
    bool rowLeaving(int, int) override { return true; }
    void escapePressed(int) override {}
    bool enterPastLastColumn(int) override { return true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Enter in a combo: its text and key into the current row, then on.
    void comboEntered(datalib::DataCombo *combo);
};

}  // namespace vemak::reports
