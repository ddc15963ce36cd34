#pragma once
// The correction-permit screen: a window of its own listing the permits of documents dated
// from the filter's day on, with a box for the number of a document to issue a permit for
// and the buttons that issue and withdraw one.
//
// What holds for the life of a window:
//  - The permit table's place (SaleDB) is read once, at the load. A value that is no database
//    name is told once and the window then lists and issues nothing.
//  - The list starts at the day saved for the screen (1 Farvardin of the working year when
//    none is saved); a day chosen in the filter lists from 1 Farvardin of its year and is
//    saved, so the next opening starts at it.
//  - After a refusal nothing is written and the number stays in its box; an issued permit
//    empties the box and shows in the list.
//  - Like the screen it replaces, it applies none of the common layout routines (fonts,
//    centring, frame fix).

#include "session/ScreenBase.h"

#include <QString>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DateCtrl;
}

namespace vemak::documents {

class FrmAllowEditSanad : public session::ScreenBase {
    Q_OBJECT
public:
    FrmAllowEditSanad();
    ~FrmAllowEditSanad() override;

    void Form_Load() override;

    void cmdFilter_Click();
    void CmdSave_Click();
    void CmdDelete_Click();
    void CmdEdit_Click();

    dataview::CXDataView *dv_AllowEdit() const { return m_list; }
    datalib::DateCtrl *FilterDateCtrl() const { return m_filterDate.get(); }
    // The prefix of the permit table; nullopt when SaleDB names no database.
    const std::optional<QString> &tablePrefix() const { return m_prefix; }

    QWidget *picFilter = nullptr;
    QLabel *lblFilter = nullptr;
    QLineEdit *txtFilter = nullptr;
    QPushButton *cmdFilter = nullptr;
    QWidget *PicDetails = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *TxtShSanad = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdDelete = nullptr;
    QPushButton *CmdEdit = nullptr;
    QWidget *picGrid = nullptr;
    QWidget *PicCommand = nullptr;
    QWidget *PicNavigation = nullptr;

protected:
    void unloadMore() override;

private:
    void setListFrom(const QString &fromDate);
    void refreshList();
    void issuePermit();
    int tell(const QString &text, int flags = 64);
    void tellFailure(const QString &message);

    dataview::CXDataView *m_list = nullptr;
    std::unique_ptr<datalib::DateCtrl> m_filterDate;
    std::optional<QString> m_prefix;
};

}  // namespace vemak::documents
