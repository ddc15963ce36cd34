#pragma once
// The alerts window as the main window and the login rely on it: caption "هشدارها", a child
// window placed at the top left corner of the main window's client area, with the tree of
// the alerts and permits awaiting the user. This is its stand-in until the monitoring
// screens register theirs under the same name: the tree stays empty.

#include "core/ui/ScreenRegistry.h"

#include <QWidget>

class QTreeWidget;

namespace vemak::mainwindow {

class Frm_DisplayAlerts : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    Frm_DisplayAlerts();
    void Form_Load() override;

    QTreeWidget *tvwAlerts() const { return m_tvwAlerts; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTreeWidget *m_tvwAlerts = nullptr;
};

}  // namespace vemak::mainwindow
