#pragma once
// The alerts window "هشدارها": the permits waiting for the user's confirmation or approval as
// a tree (GetAlertMojavez, called once per refresh: at the load and by CmdUpdate), whose lower
// rows are taken from the refresh's rows when a node is first expanded or clicked. A double
// click on a permit opens its stage screen narrowed to that permit. Registered over the main
// window's stand-in under the same name: the login loads it afresh, "Mail" brings it forward.

#include "session/ScreenBase.h"

#include <QIcon>

class QLabel;
class QPushButton;
class QTreeView;

namespace vemak::monitoring {

class AlertTreeModel;

class Frm_DisplayAlerts : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kStatement;

    Frm_DisplayAlerts();
    ~Frm_DisplayAlerts() override;

    void Form_Load() override;

    // Reads the alerts again: the label's moment, the procedure's rows, the top-level rows.
    void Refresh();
    // Takes the lower rows of the selected node without expanding it.
    void Fg_Click();
    // Opens the stage screen of the selected permit.
    void Fg_DblClick();

    QTreeView *Fg = nullptr;
    QPushButton *CmdUpdate = nullptr;
    QLabel *lblDateTime = nullptr;
    AlertTreeModel *model() const { return m_model; }
    // How many times the procedure was called since the window was made.
    int refreshes() const { return m_refreshes; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AlertTreeModel *m_model = nullptr;
    int m_refreshes = 0;
};

}  // namespace vemak::monitoring
