#pragma once
// The forms the library's grid print is made with. The library lays the print out and feeds
// it rows (GridReportCtrl); the program supplies the print form and the design window through
// the callback object registered with the system object (SystemObject::setInterface), so the
// print carries the program's title label, fonts and toolbar.

#include <QString>
#include <memory>

class QWidget;

namespace vemak::reportman {
class Report;
}

namespace vemak::datalib {

class GridReportCtrl;

// The program's print form (rptPublic) as the report control sees it.
class GridReportForm {
public:
    virtual ~GridReportForm() = default;
    // Stores the report control; the form's title becomes the control's title (the screen's
    // caption, else the view's table name).
    virtual void setReportCtrl(GridReportCtrl *ctrl) = 0;
    virtual GridReportCtrl *reportCtrl() const = 0;
    // The report the control lays out in and runs.
    virtual reportman::Report &report() = 0;
};

// The program's design window (frmDesign): the control draws the print's design into two of
// its picture boxes, found by the names GetDesignForm gives.
class GridDesignForm {
public:
    virtual ~GridDesignForm() = default;
    virtual void setReportCtrl(GridReportCtrl *ctrl) = 0;
    virtual GridReportCtrl *reportCtrl() const = 0;
    // The window itself (the picture boxes are its children).
    virtual QWidget *widget() = 0;
};

// The callback object's print members (CXInterface).
class ReportForms {
public:
    virtual ~ReportForms() = default;
    // A new print form; aReportCtrl is for information only (the control assigns itself).
    virtual void GetReportForm(std::unique_ptr<GridReportForm> &aReportForm, GridReportCtrl *aReportCtrl) = 0;
    // A new design window and the object names of its detail and header picture boxes.
    virtual void GetDesignForm(std::unique_ptr<GridDesignForm> &aDesignForm, GridReportCtrl *aReportCtrl,
                               QString &apicDetailName, QString &apicHeaderName) = 0;
};

}  // namespace vemak::datalib
