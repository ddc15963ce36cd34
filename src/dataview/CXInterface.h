#pragma once
// The program's callback object that the data library calls while it builds a command bar
// and while it prints a grid: the look of each command button (its picture, tooltip and
// caption) and the two forms of the grid print (rptPublic, frmDesign). It has no state; one
// object serves the whole run.
//
// A command button's look: only a button of the command-button class (DataView's
// kCommandClassProperty reads "NobCommand") is styled. By the command's name (compared
// exactly) it gets its picture from the program's icon resources, the numeric appearance
// setting 0 and, for Delete and Refresh, the Boolean appearance setting; a button without a
// tooltip takes its caption as tooltip; then the caption is cleared, except for BatchSave and
// BatchAbort, which show their caption beside the picture. A name outside the table leaves
// the button as it is.

#include "platform/datalib/ui/ReportForms.h"

#include <QString>

class QAbstractButton;

namespace vemak::datalib {
class DataView;
}

namespace vemak::dataview {

// The two appearance settings of a command button, as dynamic properties of the button: the
// numeric one (0: a flat button that rises under the mouse) and the Boolean one.
inline constexpr char kAppearanceProperty[] = "Appearance";
inline constexpr char kAppearanceFlagProperty[] = "AppearanceFlag";

class CXInterface : public datalib::ReportForms {
public:
    // Called by the library for every command button it makes. aCommand is the button (the
    // same button is written back); aVertical is not used.
    void SetCommandProperties(datalib::DataView &aDataView, QAbstractButton *&aCommand, QString &aCommandName,
                              bool aVertical);

    // A new rptPublic; the library assigns its ReportCtrl itself.
    void GetReportForm(std::unique_ptr<datalib::GridReportForm> &aReportForm, datalib::GridReportCtrl *aReportCtrl) override;
    // A new frmDesign and the names of its two picture boxes.
    void GetDesignForm(std::unique_ptr<datalib::GridDesignForm> &aDesignForm, datalib::GridReportCtrl *aReportCtrl,
                       QString &apicDetailName, QString &apicHeaderName) override;

private:
    void ApplyCommandLook(datalib::DataView &aDataView, QAbstractButton *&aCommand, const QString &aCommandName,
                          bool aVertical);
};

// The program's one callback object.
CXInterface &programInterface();

// Makes the library call programInterface().SetCommandProperties for every command button
// it makes from now on (the main window does this when it loads).
void installCommandLook();

}  // namespace vemak::dataview
