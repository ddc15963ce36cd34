#pragma once
// The filter form: the window in which the library's filter control (the system object's
// FilterCtrl) draws its editor (picFilter), with the buttons that apply and remove the
// filter and the user's saved filters for the view being filtered.
//
// Saved filters live in tFilterName, one row per user (core::session().gUserID) and view ID:
// the list shows them by name; "فيلتر جديد" stores the current filter under the typed name,
// "تصحيح فيلتر" stores it and the name over the row shown, a double click on a row puts its
// stored filter into the editor (applied by "فيلتر"; a condition whose column the view lacks
// is told by the filter's name). An empty name (blanks only) or an empty filter stores
// nothing, without a message. There is no delete.
//
// The rows are chosen with the user and the view's ID as bound values, never as text in the
// condition: a view ID or a user number can change nothing in the statement.
//
// Lifecycle: the main window makes the form once at start-up (registerFilterForm), hidden and
// with no view being filtered, so nothing is built. Each time the filter control shows it for a
// view, the saved-filter view is built for that view and the logged-in user; when the form
// closes (by "لغو", or by the control after applying or removing a filter) the saved-filter
// view is released. Shown with no view being filtered the list is empty, and storing does
// nothing.

#include "dataview/ClsManiFest.h"
#include "dataview/CXDataView.h"
#include "platform/datalib/ui/ScreenDialog.h"

#include <QPointer>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class FilterControl;
class FlexGrid;
}  // namespace vemak::datalib

namespace vemak::dataview {

class frmFilter : public datalib::ScreenDialog {
    Q_OBJECT
public:
    explicit frmFilter(datalib::FilterControl &filterCtrl, QWidget *parent = nullptr);
    ~frmFilter() override;

    void setVisible(bool visible) override;

    // The saved-filter view while the form is shown for a view; nullptr otherwise.
    CXDataView *savedFilterView() const { return m_dv.get(); }

    QGroupBox *fraFilter = nullptr;
    QWidget *picGrid = nullptr;
    QWidget *picDetails = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtFilterClip = nullptr;
    QLineEdit *txtFilterName = nullptr;
    QPushButton *cmdAddFilter = nullptr;
    QPushButton *cmdUpdateFilter = nullptr;
    QWidget *picFilter = nullptr;
    QPushButton *cmdFilter = nullptr;
    QPushButton *cmdUnfilter = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void Form_Load();
    void Form_Unload();
    void cmdAddFilter_Click();
    void cmdUpdateFilter_Click();
    void grdFilters_DblClick();

    QPointer<datalib::FilterControl> m_filterCtrl;
    std::unique_ptr<CXDataView> m_dv;
    QPointer<datalib::FlexGrid> m_grdFilters;  // the saved-filter view's grid, for its double clicks
    ClsManiFest m_manifest;
};

// The main window's start-up step: makes the filter form hidden (owned by the caller) and
// sets the system object's filter control to draw into its picFilter and to show it. Throws
// datalib::LibraryError when no system object is made.
std::unique_ptr<frmFilter> registerFilterForm(QWidget *parent = nullptr);

}  // namespace vemak::dataview
