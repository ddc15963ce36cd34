#pragma once
// "DBManagement": one button that has the warehouse connection save its settings (never its
// password), and "CorrectReplicateSP", which has no task and is shown disabled.

#include "session/ScreenBase.h"

class QPushButton;

namespace vemak::admin {

class frmDBManagement : public session::ScreenBase {
    Q_OBJECT
public:
    frmDBManagement();

    void Form_Load() override;
    void cmdSaveAllIniData_Click();

    QPushButton *cmdSaveAllIniData = nullptr;
    QPushButton *CorrectReplicateSP = nullptr;
};

}  // namespace vemak::admin
