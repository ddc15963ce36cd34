#pragma once
// The last status of each warehouse: the view Vw_LastVaziyatVemak in a read-only grid without
// a navigator, read again by "آخرين وضعيت". The view's first column, grid column 1 after the
// fixed one, is the latest document date as yyyymmdd; the grid shows it as yyyy/mm/dd, and the
// format is given again after every reading, since a refresh lays the columns out anew.
// The screen closes through its window's close box only.

#include "dataview/CXViewer.h"
#include "session/ScreenBase.h"

#include <memory>

class QPushButton;

namespace vemak::monitoring {

class frmStatusLastVemak : public session::ScreenBase {
    Q_OBJECT
public:
    frmStatusLastVemak();
    ~frmStatusLastVemak() override;

    void Form_Load() override;
    void cmdLastVaziyat_Click();

    dataview::CXViewer *Viewer() const { return m_viewer.get(); }

    QWidget *picLastVaziyat = nullptr;
    QPushButton *cmdLastVaziyat = nullptr;

protected:
    void unloadMore() override;

private:
    void formatDateColumn();

    std::unique_ptr<dataview::CXViewer> m_viewer;
    datalib::FlexGrid *m_grid = nullptr;
};

}  // namespace vemak::monitoring
