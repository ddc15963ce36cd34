#pragma once
// Applying an approved counterparty change ("اصلاح سند"): the clerk picks one of the current
// warehouse's documents, then one of the counterparties approved for it (the list is read
// when the document box is left), and "SP_Sanad_Edit" makes the change.
//
// A refusal of the server is shown; a change made shows nothing and leaves both choices as
// they were. The document list is read once, for the warehouse current at the opening.

#include "session/ScreenBase.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::documents {

class Frm_Sanad_Edit : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;

    Frm_Sanad_Edit();
    ~Frm_Sanad_Edit() override;

    void Form_Load() override;
    void Dc_shomareh_LostFocus();
    void Cmd_Run_Click();

    QGroupBox *Frame_sanad_Edit = nullptr;
    QLabel *Lbl_sanad_shomareh = nullptr;
    datalib::DataCombo *Dc_shomareh = nullptr;
    QLabel *Lbl_Tarafesanad = nullptr;
    datalib::DataCombo *DC_Tarafesanad = nullptr;
    QPushButton *Cmd_Run = nullptr;
    QPushButton *Cmd_Exit = nullptr;

protected:
    void unloadLast() override;
};

}  // namespace vemak::documents
