#pragma once
// Child windows and the visible MDI area: a main window with an MDI area of a chosen size in
// which registered screens open as the program opens them (core::showScreen of a new
// window), and the list of child windows that do not lie wholly inside the area's visible
// part. The screen tour of scripts/screenshots uses the same list.

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTest>

namespace vemak::test {

// Each visible child window not wholly inside the visible part of the area, as
// "<screen>: x,y wxh outside x,y wxh".
inline QStringList childrenOutsideArea(const QMdiArea &area)
{
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList outside;
    const QRect room = area.viewport()->rect();
    for (QMdiSubWindow *sub : area.subWindowList()) {
        if (!sub->isVisible() || room.contains(sub->geometry()))
            continue;
        const QString name = sub->widget() ? core::screenClassName(sub->widget()) : sub->windowTitle();
        outside << QStringLiteral("%1: %2 outside %3").arg(name, text(sub->geometry()), text(room));
    }
    return outside;
}

// A shown main window whose MDI area is the one screens open in, with the client size kept in
// the session as the program's main window keeps it; everything it set is put back when it goes.
class MdiAreaHost {
public:
    explicit MdiAreaHost(QSize windowSize)
        : m_previousArea(core::screenMdiArea()),
          m_mdiWidth(core::session().gMdiWidth),
          m_mdiHeight(core::session().gMdiHeight)
    {
        m_main.setLayoutDirection(Qt::RightToLeft);
        m_main.setCentralWidget(m_area);
        m_main.resize(windowSize);
        m_main.show();
        m_exposed = QTest::qWaitForWindowExposed(&m_main);
        core::setScreenMdiArea(m_area);
        core::setMainWindow(&m_main);
        core::session().gMdiWidth = float(m_area->width()) * 15;
        core::session().gMdiHeight = float(m_area->height()) * 15;
    }
    ~MdiAreaHost()
    {
        m_area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::setScreenMdiArea(m_previousArea);
        core::setMainWindow(nullptr);
        core::session().gMdiWidth = m_mdiWidth;
        core::session().gMdiHeight = m_mdiHeight;
    }
    MdiAreaHost(const MdiAreaHost &) = delete;
    MdiAreaHost &operator=(const MdiAreaHost &) = delete;

    bool exposed() const { return m_exposed; }
    QMdiArea &area() { return *m_area; }

    // Opens a new window of the registered child screen as the menu does and answers the
    // child windows then outside the area (its own among them); closes it again.
    QStringList openAndCheck(const QString &className)
    {
        QWidget *w = core::createScreen(className);
        core::showScreen(w);
        QApplication::processEvents();
        const QStringList outside = childrenOutsideArea(*m_area);
        // Closed as the user closes a child window: by its frame.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            sub->close();
        else
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return outside;
    }

    // Opens every registered child screen in turn, each alone; the lines of openAndCheck, each
    // after its screen's name. `count` is the number of child screens opened.
    QStringList openEveryChildScreen(int &count)
    {
        QStringList outside;
        count = 0;
        for (const QString &name : core::registeredScreens()) {
            if (core::screenClass(name)->placement != core::ScreenPlacement::MdiChild)
                continue;
            ++count;
            for (const QString &line : openAndCheck(name))
                outside << name + QStringLiteral(" opened; ") + line;
        }
        return outside;
    }

private:
    QMainWindow m_main;
    QMdiArea *m_area = new QMdiArea;
    QMdiArea *m_previousArea;
    float m_mdiWidth;
    float m_mdiHeight;
    bool m_exposed = false;
};

}  // namespace vemak::test
