#pragma once
// The gate register's report (caption "گزارش ورود خروج"): the rows of one of the user's
// warehouses whose entry day lies in a range, narrowed by vehicle number and driver's name,
// as "spr_VoroodKhorooj" gives them, in a viewer the user sorts, resizes, narrows to chosen
// columns (kept per user under this screen's name), prints and exports.
//
// Print needs at least one data row: the older test of "more than two grid lines" counted a
// line that the viewer's grid does not have, and never printed a result of one row.

#include "core/ui/ScreenRegistry.h"
#include "dataview/CXViewer.h"
#include "platform/datalib/Recordset.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
}  // namespace vemak::datalib

namespace vemak::receiving {

class frmRptVoroodKhorooj : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    static const QString kCaption;

    frmRptVoroodKhorooj();
    ~frmRptVoroodKhorooj() override;

    void Form_Load() override;
    void Form_Unload();

    void cmdOK_Click();
    void cmdRefresh_Click();
    void cmdPrint_Click();
    void cmdExcel_Click();
    void cmdShowHideCols_Click();

    dataview::CXViewer *Viewer() const { return m_viewer.get(); }
    datalib::DateCtrl *fromDate() const { return m_fromDate.get(); }
    datalib::DateCtrl *toDate() const { return m_toDate.get(); }

    datalib::DataCombo *dcbVemakID = nullptr;
    QLineEdit *txtFDate = nullptr;
    QLineEdit *txtTDate = nullptr;
    QLineEdit *txtShomareh = nullptr;
    QLineEdit *txtNameRanandeh = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdShowHideCols = nullptr;
    QWidget *picMrpGrid = nullptr;
    QWidget *picN = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Viewer_GetGridProperties();

    std::unique_ptr<dataview::CXViewer> m_viewer;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    std::unique_ptr<datalib::DateCtrl> m_toDate;
    datalib::Recordset m_rows;
    bool m_unloaded = false;
};

}  // namespace vemak::receiving
