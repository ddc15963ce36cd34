#pragma once
// The base of a screen that is a dialog. Qt ends a dialog by done() (OK and Cancel through
// accept and reject, Escape, the end of exec), and done() passes by the close event that the
// data views on a screen watch: here done() asks those views first, as a close does
// (DataView::mayCloseScreen). A row being entered or edited is saved, dropped or kept as the
// user answers; a kept row keeps the dialog open and its exec waiting. A dialog without views
// ends as any QDialog.

#include <QDialog>

namespace vemak::datalib {

class ScreenDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    void done(int result) override;
};

}  // namespace vemak::datalib
