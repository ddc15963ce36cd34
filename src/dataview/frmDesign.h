#pragma once
// The design window of the grid print: the library's report control draws the print's header
// and detail into the two picture boxes (picHeader, picDetail); "طراحي مجدد" has the control
// lay the print out again, "بازگشت" closes the window.

#include "platform/datalib/ui/ReportForms.h"

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace vemak::datalib {
class GridReportCtrl;
}

namespace vemak::dataview {

class frmDesign : public QDialog, public datalib::GridDesignForm {
    Q_OBJECT
public:
    explicit frmDesign(QWidget *parent = nullptr);
    ~frmDesign() override;

    // The library's report control (kept while it lives).
    void setReportCtrl(datalib::GridReportCtrl *ctrl) override;
    datalib::GridReportCtrl *reportCtrl() const override;
    QWidget *widget() override { return this; }

    QWidget *picHeader = nullptr;
    QWidget *picDetail = nullptr;
    QPushButton *cmdReDesign = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void Form_Load();
    void cmdReDesign_Click();

    QPointer<datalib::GridReportCtrl> m_reportCtrl;
};

}  // namespace vemak::dataview
