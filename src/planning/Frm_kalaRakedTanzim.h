#pragma once
// The slow-moving goods notices a warehouse prepares (aKalaRaked) and their goods rows
// (aKalaRakedHA). Only the temporary notices of the warehouse current when the screen
// opened are listed; a notice saved as handed over ("تعيين تكليف") leaves the list at the
// next refresh.
//
// The prepare right ("Permission_Tanzim" with all four rights) is read once at load: without
// it the notices can be seen and added but not edited or deleted, and the goods, quantity
// and the two dates of a row stay locked (the expiry date stays open). A notice gets its
// number just before it is first written; it is refused without a warehouse type, and it
// can be handed over only when it has rows.

#include "platform/base/Decimal.h"
#include "session/ScreenBase.h"

class QGroupBox;
class QRadioButton;

namespace vemak::planning {

class Frm_kalaRakedTanzim : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kNoRows;
    static const QString kNoRowsTitle;
    static const QString kNoType;

    Frm_kalaRakedTanzim();
    ~Frm_kalaRakedTanzim() override;

    void Form_Load() override;

    dataview::CXDataView *DV_KalaRaked = nullptr;
    dataview::CXDataView *DV_KalaRakedHA = nullptr;
    bool prepareRight() const { return m_prepare; }

    QWidget *PicGM = nullptr;
    QWidget *PicDM = nullptr;
    QWidget *PicCM = nullptr;
    QWidget *PicNM = nullptr;
    QWidget *PicGD = nullptr;
    QWidget *PicCD = nullptr;
    QWidget *PicND = nullptr;
    QGroupBox *fraStatus = nullptr;
    QRadioButton *optMovaghat = nullptr;
    QRadioButton *optTaeenTaklif = nullptr;
    QRadioButton *optNahaee = nullptr;

protected:
    void unloadMore() override;

private:
    void noticeShown(const datalib::FieldValues &row, bool fetched);
    void noticeCommand(int command, bool &cancel);
    void noticeValidation(const datalib::FieldValues &values, datalib::ErrorList &errors);
    void rowCommand(int command);

    Decimal m_vemak;
    bool m_prepare = false;
};

}  // namespace vemak::planning
