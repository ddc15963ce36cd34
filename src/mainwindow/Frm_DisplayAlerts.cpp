/*
 * Builds the alerts window: a right-to-left window whose only content is a tree without a header.
 * Loading it puts it at the top left corner, and a bare F1 opens its help page.
 */
#include "mainwindow/Frm_DisplayAlerts.h"

#include "core/ui/FormHelpers.h"
#include "session/MainWindowServices.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vemak::mainwindow {

Frm_DisplayAlerts::Frm_DisplayAlerts()
{
    setWindowTitle(QStringLiteral("هشدارها"));
    setLayoutDirection(Qt::RightToLeft);
    m_tvwAlerts = new QTreeWidget(this);
    m_tvwAlerts->setObjectName(QStringLiteral("tvwAlerts"));
    m_tvwAlerts->setHeaderHidden(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tvwAlerts);
    resize(360, 420);
}

void Frm_DisplayAlerts::Form_Load()
{
    // Inside an MDI area the sub-window frame is moved rather than the widget itself, so the frame
    // lands at the corner of the client area.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->move(0, 0);
    else
        move(0, 0);
    core::SetFormFonts(this, QStringLiteral("Tahoma"), QStringLiteral("Tahoma"), QStringLiteral("Tahoma"));
}

void Frm_DisplayAlerts::keyPressEvent(QKeyEvent *event)
{
    // Only F1 without Shift, Ctrl or Alt opens the help page; any other key or combination goes to
    // the base handler.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        session::mainWindowServices().ShowHtmlHelp(QStringLiteral("Html\\Alarms.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vemak::mainwindow
