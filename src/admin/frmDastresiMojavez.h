#pragma once
// Workflow roles (caption "فرم دسترسي درخواست كنندگان"): for the transaction type chosen
// in a list, the registration period of its permits (TMojavezTarakoneshRoz, mask 15), the
// users' role rows (tDastresiDarkhast, rights of "tDastresiDarkhast"), and for the selected
// role row its supervision links to other role rows (TDastresiDarkhastUser2, mask 15) and
// its goods scope (tDastresiDarkhastKala, rights of "tDastresiDarkhastKala"). The close
// button runs "sp_CloseRadifeMojavez" at once.
//
// A new or edited link offers as the supervised row only role rows of the selected role
// row's warehouse, warehouse type and transaction type; other commands lift the limit.

#include "session/ScreenBase.h"

class QPushButton;

namespace vemak::admin {

class frmDastresiMojavez : public session::ScreenBase {
    Q_OBJECT
public:
    frmDastresiMojavez();
    ~frmDastresiMojavez() override;

    void Form_Load() override;
    void Cmd_CloseRadifeMojavez_Click();

    dataview::CXDataView *tarakoneshView() const { return m_tarakonesh; }
    dataview::CXDataView *periodView() const { return m_period; }
    dataview::CXDataView *roleView() const { return m_role; }
    dataview::CXDataView *DataViewUser() const { return m_user; }
    dataview::CXDataView *goodsView() const { return m_goods; }

    QPushButton *Cmd_CloseRadifeMojavez = nullptr;
    QWidget *PicTarakonesh = nullptr;
    QWidget *PicGmojavezTarakonesh = nullptr;
    QWidget *PicCmojavezTarakonesh = nullptr;
    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QWidget *PicN = nullptr;
    QWidget *picG3 = nullptr;
    QWidget *picC3 = nullptr;
    QWidget *picG2 = nullptr;
    QWidget *picC2 = nullptr;

protected:
    void unloadMore() override;

private:
    void limitSupervisedRows(int command);

    dataview::CXDataView *m_tarakonesh = nullptr;
    dataview::CXDataView *m_period = nullptr;
    dataview::CXDataView *m_role = nullptr;
    dataview::CXDataView *m_user = nullptr;
    dataview::CXDataView *m_goods = nullptr;
};

}  // namespace vemak::admin
