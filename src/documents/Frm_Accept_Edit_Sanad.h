#pragma once
// The approval of counterparty changes ("تاييد اصلاح سند"): the approver types a document's
// number and picks its new counterparty, "Sp_Insert_Sanad" records the approval, and the list
// below shows every approval recorded (warehouse, number, new counterparty) with the data
// library's own command bar within the rights mask of "Tbl_Edit_OK".
//
// A refusal of the server is shown and keeps both entries, so the approver can correct them;
// the entries are emptied and the list read again only when the approval was recorded.

#include "session/ScreenBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::documents {

class Frm_Accept_Edit_Sanad : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;

    Frm_Accept_Edit_Sanad();
    ~Frm_Accept_Edit_Sanad() override;

    void Form_Load() override;
    void Cmd_Insert_Click();

    dataview::CXDataView *DV() const { return m_view; }

    QLabel *Label1 = nullptr;
    QLineEdit *Txt_shomareh = nullptr;
    QLabel *Lbl_Tarafesanad = nullptr;
    datalib::DataCombo *Dc_Tarafesanad = nullptr;
    QPushButton *Cmd_Insert = nullptr;
    QPushButton *Cmd_Exit = nullptr;
    QWidget *PicMaster = nullptr;
    QWidget *PicMC = nullptr;
    QWidget *PicMN = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void unloadMore() override;
    void unloadLast() override;

private:
    dataview::CXDataView *m_view = nullptr;
};

}  // namespace vemak::documents
