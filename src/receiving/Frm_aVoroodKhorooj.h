#pragma once
// The gate register of the current warehouse (caption "ورود  و  خروج"): one row per vehicle
// that comes in, typed in the grid (vehicle number and driver), stamped with the database
// server's clock when a new row is first saved, and stamped again by the exit announcement.
//
// - Save and Delete first ask "sp_Check_VoroodKhorooj" with the record's key (a new row still
//   holds the site identifier); a message refuses the command and the row stays in edit or
//   in the grid.
// - The entry stamp takes its time and date from one reading of the server's clock and
//   stores the date as yymmdd, the form of every stored date (and of the exit stamp), so the
//   register's order, the report's range and the later look-ups stay right across 1400.
// - The exit button is enabled exactly when the view's rights hold insert; a click on a row
//   that has left, or while Edit is not available, does nothing.

#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;

namespace vemak::receiving {

class Frm_aVoroodKhorooj : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kExitQuestion;
    static const QString kExitTitle;
    // A row whose exit another clerk announced after this screen read it.
    static const QString kExitRecorded;

    Frm_aVoroodKhorooj();
    ~Frm_aVoroodKhorooj() override;

    void Form_Load() override;
    void Form_Unload();
    void cmdElamKhorooj_Click();

    dataview::CXDataView *DV_aVoroodKhorooj() const { return m_dv.get(); }
    // True between New and the next Edit, Delete or Save.
    bool IsNewRecord = false;

    QWidget *pic_Grid1 = nullptr;
    QWidget *pic_Cmd1 = nullptr;
    QWidget *pic_Nav1 = nullptr;
    QPushButton *cmdElamKhorooj = nullptr;
    QLabel *Label1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildRegisterView();
    void DV_CommandClick(int aCommand, bool &aCancel);
    // The database's verdict on saving or deleting the record now; false (after its message)
    // when it refuses.
    bool checkRecord();

    std::unique_ptr<dataview::CXDataView> m_dv;
};

}  // namespace vemak::receiving
