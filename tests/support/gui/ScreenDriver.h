#pragma once
// Opening a registered screen as the main window's one-window operation does: made by the
// registry, loaded, shown (nullptr when the class's gate refuses the user). The window is not deleted when it closes, so a test keeps it (and
// reads what its close released) until it lets it go.

#include "core/ui/ScreenRegistry.h"

#include <QApplication>
#include <QWidget>

namespace vemak::test {

inline QWidget *openRegisteredScreen(const char *name)
{
    QWidget *w = core::createScreen(QString::fromLatin1(name));
    if (!w)
        return nullptr;  // the class's gate refused the user
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    core::loadScreen(w);
    w->show();
    QApplication::processEvents();
    return w;
}

}  // namespace vemak::test
