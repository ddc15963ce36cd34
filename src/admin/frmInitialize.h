#pragma once
// Initial information (caption "تعيين اطلاعات پايه"): the company's identifying number and
// name (xInitialize), in a window the user must close before going on (modal, whoever shows
// it). The view keeps the data view's default rights. The logo box and the logo-file box
// have no behaviour.

#include "session/ScreenBase.h"

class QLabel;
class QLineEdit;

namespace vemak::admin {

class frmInitialize : public session::ScreenBase {
    Q_OBJECT
public:
    frmInitialize();
    ~frmInitialize() override;

    void Form_Load() override;
    dataview::CXDataView *initializeView() const { return m_view; }

    QWidget *picGrid = nullptr;
    QWidget *picCommands = nullptr;
    QWidget *picNavigation = nullptr;
    QWidget *picDetails = nullptr;
    QLineEdit *txtInitializeID = nullptr;
    QLineEdit *txtNameSherkat = nullptr;
    QLabel *picArm = nullptr;
    QLineEdit *Text1 = nullptr;

protected:
    void unloadMore() override { m_view = nullptr; }

private:
    dataview::CXDataView *m_view = nullptr;
};

}  // namespace vemak::admin
