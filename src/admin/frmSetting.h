#pragma once
// Settings (caption "تنظيمات"): the switch kinds of Setting (read only) and, for the
// selected kind, its values per warehouse and warehouse type (VemakSetting). The switch view
// keeps the data view's default rights; with gSNOption other than 0 it lists only the
// current warehouse's rows. Switch 1 is what the document screen's card command reads.

#include "session/ScreenBase.h"

namespace vemak::admin {

class frmSetting : public session::ScreenBase {
    Q_OBJECT
public:
    frmSetting();
    ~frmSetting() override;

    void Form_Load() override;
    dataview::CXDataView *kindsView() const { return m_kinds; }
    dataview::CXDataView *switchView() const { return m_switches; }

    QWidget *picSetting = nullptr;
    QWidget *PicVemakSetting = nullptr;
    QWidget *picCommand = nullptr;
    QWidget *picNavigation = nullptr;

protected:
    void unloadMore() override;

private:
    dataview::CXDataView *m_kinds = nullptr;
    dataview::CXDataView *m_switches = nullptr;
};

}  // namespace vemak::admin
