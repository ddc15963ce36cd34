#pragma once
// The start of a screen for sending purchase documents to accounting ("ارسال اسناد خريد به
// حسابداري"), left where it was left: a date range, the procurement unit, the invoice kind,
// the counterparty and an invoice picked from a list rebuilt each time it gets the focus,
// above an empty grid. "تاييد" checks the two dates and then only applies the user's column
// settings to the empty grid; "مشاهده سند مالي" does nothing. Nothing is read into the grid,
// built, sent or marked.
//
// The invoice list binds every value; while a combo or a date holds no value it is left empty
// and nothing is run.

#include "session/ScreenBase.h"

#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
}

namespace vemak::dataview {
class CXViewer;
}

namespace vemak::valuation {

class frmErsalKharidBeMali : public session::ScreenBase {
    Q_OBJECT
public:
    frmErsalKharidBeMali();
    ~frmErsalKharidBeMali() override;

    void Form_Load() override;

    dataview::CXViewer *Viewer() const { return m_viewer.get(); }
    datalib::DateCtrl *FromDateCtrl() const { return m_from.get(); }
    datalib::DateCtrl *ToDateCtrl() const { return m_to.get(); }

    void cmdOK_Click();
    void cmdExit_Click();
    void DataCombo1_GotFocus();

    datalib::DataCombo *dcbtDededizer = nullptr;
    datalib::DataCombo *dcbtNoeFactor = nullptr;
    datalib::DataCombo *dcbTarafeSanad = nullptr;
    datalib::DataCombo *DataCombo1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLineEdit *txtFDate = nullptr;
    QLineEdit *txtTDate = nullptr;
    QWidget *picMrpGrid = nullptr;
    QWidget *picN = nullptr;
    QGroupBox *Frame1 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdViewSanadMali = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void unloadMore() override;

private:
    void Viewer_GetGridProperties();

    std::unique_ptr<datalib::DateCtrl> m_from;
    std::unique_ptr<datalib::DateCtrl> m_to;
    std::unique_ptr<dataview::CXViewer> m_viewer;
};

}  // namespace vemak::valuation
