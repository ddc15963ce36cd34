#pragma once
// Child windows and the visible MDI area: a main window with an MDI area of a chosen size in
// which registered screens open as the program opens them (core::showScreen of a new
// window), the list of child windows that do not lie wholly inside the area's visible part,
// the list of a window's controls squeezed below their text, and a window whose title is wider
// than it. The screen tour of scripts/screenshots uses the same lists. And closing a window
// with the focus in its boxes.

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/TitleFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <functional>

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

// The boxes of a window a user can put the focus in: line, spin, combo and text boxes that are
// enabled, on whichever page of the window.
inline QList<QWidget *> focusBoxes(QWidget &window)
{
    QList<QWidget *> boxes;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        const bool box = qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w) ||
                         qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w);
        if (box && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            boxes << w;
    }
    return boxes;
}

// Closes a window as the user does while its box number `index` (in focusBoxes' order)
// holds the focus: `close` closes it, and the box loses the focus as the window goes, its
// focus-out handlers running after the window's unload (sent again in case the platform moved
// no focus). Returns the box's name, empty when the window has no such box; a handler that
// reads what the unload released ends the program here.
inline QString closeWithFocusIn(QWidget &window, qsizetype index, const std::function<void()> &close)
{
    const QList<QWidget *> boxes = focusBoxes(window);
    if (index >= boxes.size()) {
        close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return {};
    }
    const QPointer<QWidget> box(boxes[index]);
    const QString name = box->objectName().isEmpty() ? QString::fromLatin1(box->metaObject()->className()) : box->objectName();
    window.activateWindow();
    box->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    close();
    if (box) {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(box.data(), &out);
    }
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return name;
}

// The part of a control its ancestors leave visible, in its own coordinates, up to `window`.
// A scroll area's viewport does not clip: what lies beyond it is a scroll away.
inline QRect shownPart(const QWidget *control, const QWidget *window)
{
    QRect shown = control->rect();
    for (const QWidget *p = control->parentWidget(); p; p = p->parentWidget()) {
        const auto *scroll = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        if (scroll && scroll->viewport() == p)
            break;
        shown &= QRect(control->mapFrom(p, QPoint(0, 0)), p->size());
        if (p == window)
            break;
    }
    return shown;
}

constexpr int kFewestGridRows = datalib::FlexGrid::kFewestShownRows;

// Each visible control of the window that is too small to be read: a text box, combo, date
// box, label, button, option, check box, frame caption or tab whose visible height (what its
// parents leave of it) is below its font's text height; a text box, combo or date box
// narrower than three characters (or than the characters it takes or offers, when fewer); and a grid
// with room for fewer than kFewestGridRows rows; as "<window>: <control> <kind> wxh, needs h
// high[ and w wide]". The parts of compound controls (a combo's own text box, a grid's
// editors) count as their control.
inline QStringList squeezedControls(const QWidget &window)
{
    QStringList squeezed;
    const QString windowName = core::screenClassName(&window);
    const auto within = [&window](const QWidget *w) {
        for (const QWidget *p = w->parentWidget(); p && p != &window; p = p->parentWidget()) {
            if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p) ||
                qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QTabBar *>(p))
                return true;
        }
        return false;
    };
    const auto report = [&](const QWidget *w, const QString &kind, const QSize &size, int needHeight, int needWidth) {
        if (size.height() >= needHeight && size.width() >= needWidth)
            return;
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        QString line = QStringLiteral("%1: %2 %3 %4x%5, needs %6 high")
                           .arg(windowName, name, kind)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(needHeight);
        if (needWidth > 0)
            line += QStringLiteral(" and %1 wide").arg(needWidth);
        squeezed << line;
    };
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisible() || within(w))
            continue;
        const QFontMetrics fm = w->fontMetrics();
        const int textHeight = fm.height();
        const int threeCharacters = 3 * fm.averageCharWidth();
        const QSize shown = shownPart(w, &window).size();
        // A control of its full size wholly outside the visible part of its window (a window
        // made short on purpose, a button kept off the window) is not squeezed.
        if (shown.isEmpty() && !w->size().isEmpty())
            continue;
        if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            const int arrow = combo->width() - field.width();
            // A list of shorter entries (a filter's parentheses) needs room for those.
            int widest = 0;
            for (int i = 0; i < combo->count(); ++i)
                widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
            const int text = combo->count() > 0 ? std::min(threeCharacters, widest) : threeCharacters;
            report(w, QStringLiteral("combo"), shown, textHeight, text + arrow);
        } else if (const auto *line = qobject_cast<const QLineEdit *>(w)) {
            // A box for fewer characters (a date's day) needs room for those.
            const int characters = std::min(3, line->maxLength());
            report(w, QStringLiteral("text box"), shown, textHeight, characters * fm.averageCharWidth());
        } else if (qobject_cast<const QAbstractSpinBox *>(w)) {
            report(w, QStringLiteral("text box"), shown, textHeight, threeCharacters);
        } else if (qobject_cast<const QTextEdit *>(w)) {
            report(w, QStringLiteral("text box"), shown, textHeight, threeCharacters);
        } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (!label->text().trimmed().isEmpty())
                report(w, QStringLiteral("label"), shown, textHeight, 0);
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            if (!button->text().trimmed().isEmpty())
                report(w, QStringLiteral("button"), shown, textHeight, 0);
        } else if (const auto *frame = qobject_cast<const QGroupBox *>(w)) {
            if (!frame->title().trimmed().isEmpty())
                report(w, QStringLiteral("frame"), shown, textHeight, 0);
        } else if (const auto *grid = qobject_cast<const QTableView *>(w)) {
            const QWidget *rows = grid->viewport();
            const int rowHeight = grid->verticalHeader()->defaultSectionSize();
            report(w, QStringLiteral("grid"), shownPart(rows, &window).size(), kFewestGridRows * rowHeight, 0);
        } else if (const auto *tabs = qobject_cast<const QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                const QRect tab = tabs->tabRect(i) & shownPart(w, &window);
                const QString text = tabs->tabText(i).remove(u'&');
                const QString kind = QStringLiteral("tab «%1»").arg(text);
                report(w, kind, tab.size(), textHeight, fm.horizontalAdvance(text));
            }
        }
    }
    return squeezed;
}

// The window, when it has a title bar of its own, if its title is wider than the window: the
// title in the title bar's font with the room of the bar's icon and buttons
// (datalib::titleBarWidth), against the window's width; as "<window>: title «...» needs w wide,
// has w". Empty when the title fits.
inline QString elidedTitle(const QWidget &window)
{
    if (!datalib::hasTitleBar(window) || window.windowTitle().isEmpty() || window.isMaximized())
        return {};
    const int needed = datalib::titleBarWidth(window);
    if (window.width() >= needed)
        return {};
    return QStringLiteral("%1: title «%2» needs %3 wide, has %4")
        .arg(core::screenClassName(&window), window.windowTitle())
        .arg(needed)
        .arg(window.width());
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

    // Opens every registered screen, each alone (child screens in the area, the others as
    // windows of their own) after `handOver` set what its opener hands over, once per box a
    // user can put the focus in, and closes it with the focus in that box (closeWithFocusIn).
    // `count` is the number of boxes; the screens that did not open are returned, each with
    // the reason.
    QStringList closeEveryScreenWithFocus(int &count, const std::function<void(const QString &)> &handOver = {})
    {
        QStringList unopened;
        count = 0;
        for (const QString &name : core::registeredScreens()) {
            for (qsizetype index = 0;; ++index) {
                QString problem;
                QWidget *w = openAlone(name, handOver, problem);
                if (!w) {
                    unopened << name + QStringLiteral(": ") + problem;
                    break;
                }
                const QPointer<QWidget> window(w);
                const QString box = closeWithFocusIn(*w, index, [w] {
                    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
                        sub->close();
                    else
                        w->close();
                });
                delete window.data();  // a window of its own that its close did not delete
                if (box.isEmpty())
                    break;
                ++count;
            }
        }
        return unopened;
    }

    // The top-level windows up now, for closeWithWhatItOpened: a window closed earlier and
    // kept hidden (a report's preview, shown again by the next run of its report) is not one.
    static QList<QWidget *> windowsUp()
    {
        QList<QWidget *> up;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                up << w;
        return up;
    }

    // Closes a window a walk opened, as its close box does, then whatever it opened besides
    // itself that was not up before it (`before`, as windowsUp gives it: a preview, a report
    // window). `closed` runs between the window's close and its deletion.
    void closeWithWhatItOpened(const QPointer<QWidget> &window, const QList<QWidget *> &before,
                               const std::function<void()> &closed = {})
    {
        if (window) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                sub->close();
            window->close();
            if (closed)
                closed();
            delete window.data();
        }
        m_area->closeAllSubWindows();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    // A new window of the screen, shown as the menu shows it; nullptr and the reason when it
    // did not open.
    static QWidget *openAlone(const QString &name, const std::function<void(const QString &)> &handOver, QString &problem)
    {
        if (handOver)
            handOver(name);
        QWidget *w = core::createScreen(name);
        if (!w) {
            problem = QStringLiteral("not made");
            return nullptr;
        }
        const QPointer<QWidget> window(w);
        try {
            core::showScreen(w);
        } catch (const std::exception &e) {
            problem = QString::fromUtf8(e.what());
            delete window.data();
            return nullptr;
        }
        QApplication::processEvents();
        if (!window || !window->isVisible()) {
            problem = QStringLiteral("closed at its opening");
            delete window.data();
            return nullptr;
        }
        return w;
    }

    QMainWindow m_main;
    QMdiArea *m_area = new QMdiArea;
    QMdiArea *m_previousArea;
    float m_mdiWidth;
    float m_mdiHeight;
    bool m_exposed = false;
};

}  // namespace vemak::test
