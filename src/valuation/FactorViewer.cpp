/*
 * Builds the viewer through the screen registry by its form name and brings it up in its normal
 * state. It then has Qt's meta-object system call the viewer's loading slot by name,
 * synchronously, before returning the window.
 */
#include "valuation/FactorViewer.h"

#include "core/ui/ScreenRegistry.h"

#include <QMetaObject>
#include <QWidget>

namespace vemak::valuation {

QWidget *showFactorViewer(const QVariant &radifeSanadID, const QString &caption)
{
    QWidget *w = core::createScreen(QStringLiteral("frmVFactorFormV"));
    core::showScreen(w);
    core::focusScreen(w);
    w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    if (!caption.isEmpty())
        core::setScreenTitle(w, caption);
    QMetaObject::invokeMethod(w, "ShowFactor_RadifeSanadID", Qt::DirectConnection, Q_ARG(QVariant, radifeSanadID));
    return w;
}

}  // namespace vemak::valuation
