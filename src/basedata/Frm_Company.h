#pragma once
// The company record (aMainCompany, the first row of which the program reads) in one data
// view edited in its grid: the name, the accounting detail code and the financial
// identifier are shown only; the one field the user maintains here is the tax office's
// detail code. The command bar offers what the user's rights on "aMainCompany" allow and
// the screen adds nothing to any command.

#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"

#include <QWidget>
#include <memory>

namespace vemak::basedata {

class Frm_Company : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    // The help topic F1 opens.
    static const QString kHelpTopic;

    Frm_Company();
    ~Frm_Company() override;

    void Form_Load() override;
    void Form_Unload();

    dataview::CXDataView *DataView() const { return m_dv.get(); }

    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QWidget *PicN = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<dataview::CXDataView> m_dv;
};

}  // namespace vemak::basedata
