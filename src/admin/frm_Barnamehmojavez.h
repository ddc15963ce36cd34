#pragma once
// The arrival notice's permit switch per warehouse and warehouse type (caption "فرم وماک 
// بارنامه مجوز"), aBarnamehMojavez. Whoever reaches the screen may add, edit and delete
// (mask 15); with gSNOption other than 0 only the current warehouse's rows are listed.

#include "session/ScreenBase.h"

namespace vemak::admin {

class frm_Barnamehmojavez : public session::ScreenBase {
    Q_OBJECT
public:
    frm_Barnamehmojavez();
    ~frm_Barnamehmojavez() override;

    void Form_Load() override;
    dataview::CXDataView *switchView() const { return m_view; }

    QWidget *PicTbl = nullptr;
    QWidget *PicCommand = nullptr;
    QWidget *PicNavigate = nullptr;

protected:
    void unloadMore() override { m_view = nullptr; }

private:
    dataview::CXDataView *m_view = nullptr;
};

}  // namespace vemak::admin
