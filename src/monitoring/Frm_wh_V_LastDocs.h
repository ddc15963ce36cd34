#pragma once
// The last information each site sent: the view wh_V_LastDocs in a read-only grid without a
// navigator, read again by "بازيابي".

#include "dataview/CXViewer.h"
#include "session/ScreenBase.h"

#include <memory>

class QPushButton;

namespace vemak::monitoring {

class Frm_wh_V_LastDocs : public session::ScreenBase {
    Q_OBJECT
public:
    Frm_wh_V_LastDocs();
    ~Frm_wh_V_LastDocs() override;

    void Form_Load() override;
    void Command2_Click();

    dataview::CXViewer *Viewer() const { return m_viewer.get(); }

    QWidget *Pic_Grid = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    void unloadMore() override;

private:
    std::unique_ptr<dataview::CXViewer> m_viewer;
};

}  // namespace vemak::monitoring
