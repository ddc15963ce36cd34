#pragma once
// The users who keep each warehouse's ordering parameters (aUserVemakForparameter): the
// group's own warehouses (a site identifier) and, under the chosen one, its users. The users
// list is changed within the rights on the table's own access name.

#include "session/ScreenBase.h"

namespace vemak::planning {

class Frm_aUserVemakForparameter : public session::ScreenBase {
    Q_OBJECT
public:
    Frm_aUserVemakForparameter();
    ~Frm_aUserVemakForparameter() override;

    void Form_Load() override;

    dataview::CXDataView *DV_aVemak = nullptr;
    dataview::CXDataView *DV_aUserVemakForparameter = nullptr;

    QWidget *Pic_Vemak = nullptr;
    QWidget *Pic_VemakNav = nullptr;
    QWidget *Pic_Users = nullptr;
    QWidget *Pic_UsersCmd = nullptr;
    QWidget *Pic_UsersNav = nullptr;

protected:
    void unloadMore() override;
};

}  // namespace vemak::planning
