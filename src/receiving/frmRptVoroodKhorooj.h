#pragma once
// The gate register's report (caption "گزارش ورود خروج"): the rows of one of the user's
// warehouses whose entry day lies in a range, narrowed by vehicle number and driver's name,
// as "spr_VoroodKhorooj" gives them, in a viewer the user sorts, resizes, narrows to chosen
// columns (kept per user under this screen's name), prints and exports.

#include "core/ui/ScreenRegistry.h"
#include "dataview/ReportViewerKit.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::receiving {

class frmRptVoroodKhorooj : public QWidget, public core::LoadableScreen, public dataview::ReportWindow {
    Q_OBJECT
public:
    static const QString kCaption;

    frmRptVoroodKhorooj();
    ~frmRptVoroodKhorooj() override;

    void Form_Load() override;
    void Form_Unload();

    void cmdOK_Click();

    datalib::DataCombo *dcbVemakID = nullptr;
    QLineEdit *txtShomareh = nullptr;
    QLineEdit *txtNameRanandeh = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_unloaded = false;
};

}  // namespace vemak::receiving
