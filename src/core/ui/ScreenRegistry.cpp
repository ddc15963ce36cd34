#include "core/ui/ScreenRegistry.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/os/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>
#include <QScrollArea>
#include <utility>

namespace vemak::core {

namespace {

// Dynamic properties the registry keeps on the windows it knows.
constexpr char kClassProperty[] = "vemakScreenClass";
constexpr char kLoadedProperty[] = "vemakScreenLoaded";
constexpr char kClosedProperty[] = "vemakScreenClosed";
constexpr char kTrackedProperty[] = "vemakScreenTracked";
constexpr char kSizeProperty[] = "vemakScreenSize";
constexpr char kFitPendingProperty[] = "vemakScreenFitPending";
constexpr char kAreaWatchedProperty[] = "vemakAreaWatched";

QHash<QString, ScreenClass> &classes()
{
    static QHash<QString, ScreenClass> registered;
    return registered;
}

QList<QPointer<QWidget>> &tracked()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

QPointer<QMdiArea> &mdiArea()
{
    static QPointer<QMdiArea> area;
    return area;
}

// An error of a load started by Qt (a plain show() or setWindowTitle()) cannot travel
// through Qt's event dispatch: it is shown here. The registry's own calls load first, so
// their errors reach the caller.
void loadFromEvent(QWidget *window)
{
    try {
        loadScreen(window);
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical);
    } catch (const datalib::ConfigurationError &e) {
        os::messageBox(datalib::loggedConfigurationError(e.message(), screenClassName(window)),
                       os::MbCritical | os::MbRightAlign | os::MbRtlReading);
    } catch (const std::exception &e) {
        os::messageBox(QString::fromLocal8Bit(e.what()), os::MbCritical);
    }
}

// Runs a window's load at its first show or title change, and notes when it is closed.
class LoadTrigger final : public QObject {
public:
    explicit LoadTrigger(QWidget *window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            m_window->setProperty(kClosedProperty, QVariant());
            loadFromEvent(m_window);
            break;
        case QEvent::WindowTitleChange:
            if (!m_inTitle && !isScreenLoaded(m_window)) {
                // The title asked for is set after the load, as if the load had come first.
                const QString asked = m_window->windowTitle();
                m_inTitle = true;
                loadFromEvent(m_window);
                if (m_window->windowTitle() != asked)
                    m_window->setWindowTitle(asked);
                m_inTitle = false;
            }
            break;
        case QEvent::Close:
            // A close that the window refuses leaves it visible; one it accepts hides it.
            m_window->setProperty(kClosedProperty, true);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_inTitle = false;
};

// Closed: hidden after a close that was accepted. A window that deletes itself when closed
// and has been hidden was closed too (its deletion waits for the event loop).
bool isClosed(const QWidget *w)
{
    if (!w->isHidden())
        return false;
    return w->property(kClosedProperty).toBool() ||
           (w->testAttribute(Qt::WA_DeleteOnClose) && w->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

// A window the registry did not make (a report's preview, a list of errors) is told of no close:
// hidden again after it was shown, it is out of the user's reach, and nothing of the program
// waits on it, so it counts as closed. One loaded and never shown still counts.
bool hiddenAfterShown(const QWidget *w)
{
    return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide) && !w->property(kTrackedProperty).toBool();
}

QMdiSubWindow *subWindowOf(const QWidget *window)
{
    return window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
}

// The sub-window of a child screen. A screen that closes itself (its exit button, the Close
// command of its data view) takes its frame with it: Qt's sub-window would stay behind, an
// empty frame in the area. The frame's own close asks its screen first, as Qt's does.
class ScreenFrame final : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_closing = true;
        QMdiSubWindow::closeEvent(event);
        m_closing = false;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && !m_closing) {
            switch (event->type()) {
            case QEvent::Close:
                // Whether the screen accepts is known only when it hides, which an accepted
                // close does at once: a refused one is forgotten with the next turn of the loop.
                m_screenClosing = true;
                QMetaObject::invokeMethod(this, [this] { m_screenClosing = false; }, Qt::QueuedConnection);
                break;
            case QEvent::Show:
                m_screenClosing = false;
                break;
            case QEvent::Hide:
                if (m_screenClosing) {
                    m_screenClosing = false;
                    hide();
                    deleteLater();
                }
                break;
            default:
                break;
            }
        }
        return QMdiSubWindow::eventFilter(watched, event);
    }

private:
    bool m_closing = false;
    bool m_screenClosing = false;
};

// Gives a sub-window the size whose inside is `inside`. The frame's part (borders and title
// bar) comes from the sub-window's margins: while the main window is not shown the inside is
// not laid out, so it cannot be measured.
// The least size of the screen's form: its layout's, or the form's of a screen laid out on a
// scrolled form (FormBuilders.h), which can be larger than the window; none for a screen that
// cuts its form off.
QSize formNeeds(const QWidget *window)
{
    // A screen whose layout lets it be shorter than its form cuts it off on purpose.
    if (window->layout() && window->layout()->sizeConstraint() == QLayout::SetNoConstraint)
        return {};
    QSize needs = window->minimumSizeHint();
    const auto *scroll = window->findChild<QScrollArea *>(QStringLiteral("scrolledForm"), Qt::FindDirectChildrenOnly);
    if (scroll && scroll->widget())
        needs = needs.expandedTo(scroll->widget()->minimumSizeHint());
    return needs;
}

// The sub-window's inside takes the size the screen gave itself, or the size its form needs
// where that is larger (a design size in twips is small for a taller font); the area's
// edges then bound it (keepInsideArea).
void resizeInside(QMdiSubWindow *sub, const QSize &wanted)
{
    const QSize inside = sub->widget() ? wanted.expandedTo(formNeeds(sub->widget())) : wanted;
    QMargins frame = sub->contentsMargins();
    if (sub->layout())
        frame += sub->layout()->contentsMargins();
    sub->resize(inside.width() + frame.left() + frame.right(), inside.height() + frame.top() + frame.bottom());
}

// A child shown while its area was hidden (the main window not yet shown) is placed by the
// area when the area first shows; it is kept inside once that placing is done.
class AreaWatch final : public QObject {
public:
    explicit AreaWatch(QMdiArea *area) : QObject(area), m_area(area) { area->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_area && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, &AreaWatch::fitWaiting, Qt::QueuedConnection);
        return false;
    }

private:
    void fitWaiting()
    {
        for (QMdiSubWindow *sub : m_area->subWindowList())
            if (sub->property(kFitPendingProperty).toBool())
                keepInsideArea(sub);
    }

    QMdiArea *m_area;
};

// A window made here for the MDI area goes into it (hidden) when it is first loaded or shown.
void placeInArea(QWidget *window)
{
    if (!window || window->parentWidget() || !mdiArea() || !window->property(kClassProperty).isValid())
        return;
    const ScreenClass *cls = screenClass(screenClassName(window));
    if (!cls || cls->placement != ScreenPlacement::MdiChild)
        return;
    // The sub-window's layout takes the window's size from now on: the size the screen gave
    // itself is kept for the first show.
    if (window->testAttribute(Qt::WA_Resized))
        window->setProperty(kSizeProperty, window->size());
    auto *sub = new ScreenFrame;
    sub->setWidget(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    mdiArea()->addSubWindow(sub);
    // The sub-window has the screen's size during the load already, so that a load that
    // centres the screen centres the window the user will see.
    const QSize wanted = window->property(kSizeProperty).toSize();
    if (wanted.isValid())
        resizeInside(sub, wanted);
}

// A class of Qt's own ("QMessageBox", "QMdi::ControlLabel"), as opposed to one of the
// program's, which are named after their screens.
bool isQtClass(const char *className)
{
    return className[0] == 'Q' && (QChar::isUpper(uint(className[1])) || className[1] == 't');
}

// Qt keeps a few hidden windows of its own (the controls of a maximised sub-window, for one);
// a window of the program is of a class of the program or carries the name of its form.
bool isProgramWindow(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    if ((type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet && type != Qt::Drawer) ||
        qobject_cast<const QMdiSubWindow *>(w))
        return false;
    if (!isQtClass(w->metaObject()->className()))
        return true;
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

}  // namespace

// --- registration

void registerScreen(ScreenClass screen)
{
    if (screen.className.isEmpty() || !screen.factory)
        throw ScreenRegistryError("a screen needs a class name and a factory");
    const QString name = screen.className;
    classes().insert(name, std::move(screen));
}

const ScreenClass *screenClass(const QString &className)
{
    const auto it = classes().constFind(className);
    return it == classes().constEnd() ? nullptr : &*it;
}

QStringList registeredScreens()
{
    QStringList names = classes().keys();
    names.sort();
    return names;
}

void clearScreenRegistry()
{
    classes().clear();
}

void setScreenMdiArea(QMdiArea *area)
{
    mdiArea() = area;
    if (area && !area->property(kAreaWatchedProperty).toBool()) {
        area->setProperty(kAreaWatchedProperty, true);
        new AreaWatch(area);
    }
}

QMdiArea *screenMdiArea()
{
    return mdiArea();
}

// --- windows

QWidget *createScreen(const QString &className)
{
    const ScreenClass *cls = screenClass(className);
    if (!cls)
        throw ScreenRegistryError("no screen class " + className.toStdString());
    if (cls->mayOpen && !cls->mayOpen())
        return nullptr;
    QWidget *window = cls->factory();
    if (!window)
        throw ScreenRegistryError("the factory of " + className.toStdString() + " made no window");
    window->setObjectName(className);
    window->setProperty(kClassProperty, className);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (cls->placement == ScreenPlacement::TopLevel)
        window->setWindowFlag(Qt::Window);
    trackWindow(window);
    return window;
}

QString screenClassName(const QWidget *window)
{
    if (!window)
        return {};
    const QVariant registered = window->property(kClassProperty);
    if (registered.isValid())
        return registered.toString();
    const char *cls = window->metaObject()->className();
    // A form of a class without a meta-object of its own answers to its name.
    if (isQtClass(cls) && !window->objectName().isEmpty())
        return window->objectName();
    QString name = QString::fromLatin1(cls);
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

void loadScreen(QWidget *window)
{
    if (!window || isScreenLoaded(window))
        return;
    auto *loadable = dynamic_cast<LoadableScreen *>(window);
    if (!loadable)
        return;
    // A child screen loads inside its sub-window, so what its load does to its place
    // (CenterForm, a move to the corner) moves the sub-window.
    placeInArea(window);
    // Marked first: a load that shows the window or sets its title must not run it again.
    window->setProperty(kLoadedProperty, true);
    const QSize before = window->size();
    try {
        loadable->Form_Load();
    } catch (...) {
        window->setProperty(kLoadedProperty, QVariant());
        throw;
    }
    if (window->size() != before)
        window->setProperty(kSizeProperty, window->size());
}

bool isScreenLoaded(const QWidget *window)
{
    return window && window->property(kLoadedProperty).toBool();
}

void setScreenTitle(QWidget *window, const QString &title)
{
    loadScreen(window);
    window->setWindowTitle(title);
}

void showScreen(QWidget *window)
{
    placeInArea(window);
    loadScreen(window);
    QMdiSubWindow *sub = subWindowOf(window);
    if (!sub) {
        window->show();
        return;
    }
    // The size the screen gave itself (in its constructor or its load) is the size of its
    // sub-window's inside when it first appears.
    const QSize wanted = window->property(kSizeProperty).toSize();
    window->setProperty(kSizeProperty, QVariant());
    window->show();
    sub->show();
    // Resized even when the size is right: a sub-window never resized is given a size of
    // the area's choosing when the area is first shown.
    if (wanted.isValid())
        resizeInside(sub, wanted);
    keepInsideArea(sub);
}

void keepInsideArea(QMdiSubWindow *sub)
{
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isHidden() || sub->isMaximized() || sub->isMinimized())
        return;
    const QRect room = area->viewport()->rect();
    if (!area->isVisible() || room.isEmpty()) {
        sub->setProperty(kFitPendingProperty, true);
        return;
    }
    sub->setProperty(kFitPendingProperty, QVariant());
    QRect frame = sub->geometry();
    frame.setSize(frame.size().boundedTo(room.size()));
    if (frame.right() > room.right())
        frame.moveRight(room.right());
    if (frame.bottom() > room.bottom())
        frame.moveBottom(room.bottom());
    if (frame.left() < room.left())
        frame.moveLeft(room.left());
    if (frame.top() < room.top())
        frame.moveTop(room.top());
    if (frame != sub->geometry())
        sub->setGeometry(frame);
}

void resizeScreen(QWidget *window, const QSize &inside)
{
    if (!window)
        return;
    QMdiSubWindow *sub = subWindowOf(window);
    if (!sub || sub->isHidden()) {
        window->resize(inside);
        return;
    }
    resizeInside(sub, inside);
    keepInsideArea(sub);
}

void focusScreen(QWidget *window)
{
    if (!window)
        return;
    if (QMdiSubWindow *sub = subWindowOf(window)) {
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        window->raise();
        window->activateWindow();
    }
    window->setFocus(Qt::OtherFocusReason);
}

void trackWindow(QWidget *window)
{
    if (!window)
        return;
    QList<QPointer<QWidget>> &list = tracked();
    list.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    for (const QPointer<QWidget> &w : list)
        if (w == window)
            return;
    list.append(window);
    if (!window->property(kTrackedProperty).toBool()) {
        window->setProperty(kTrackedProperty, true);
        window->installEventFilter(new LoadTrigger(window));
    }
}

QList<QWidget *> loadedWindows()
{
    QList<QWidget *> windows;
    auto add = [&windows](QWidget *w) {
        if (w && !windows.contains(w) && !isClosed(w))
            windows.append(w);
    };
    tracked().removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    for (const QPointer<QWidget> &w : tracked()) {
        // A child window counts while it sits in an area or is not yet shown; a window of
        // its own while it is a window.
        if (w->isWindow() || subWindowOf(w) || !w->parentWidget())
            add(w);
    }
    if (QMdiArea *area = mdiArea()) {
        for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder))
            if (!isClosed(sub))
                add(sub->widget());
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (isProgramWindow(w) && !hiddenAfterShown(w))
            add(w);
    return windows;
}

QWidget *findLoadedScreen(const QString &className)
{
    for (QWidget *w : loadedWindows())
        if (screenClassName(w) == className)
            return w;
    return nullptr;
}

QWidget *findLoadedScreen(const QString &className, qint64 key)
{
    const ScreenClass *cls = screenClass(className);
    if (!cls || cls->keyProperty.isEmpty())
        throw ScreenRegistryError("screen " + className.toStdString() + " has no key property");
    for (QWidget *w : loadedWindows()) {
        if (screenClassName(w) != className)
            continue;
        bool ok = false;
        const qint64 value = w->property(cls->keyProperty.constData()).toLongLong(&ok);
        if (ok && value == key)
            return w;
    }
    return nullptr;
}

QWidget *sharedScreen(const QString &className)
{
    if (QWidget *open = findLoadedScreen(className))
        return open;
    return createScreen(className);
}

namespace {

struct WaitingClose {
    int holders = 0;
    QPointer<QWidget> window;  // the window whose close was asked for meanwhile
};

WaitingClose &waitingClose()
{
    static WaitingClose w;
    return w;
}

}  // namespace

CloseWaits::CloseWaits()
{
    ++waitingClose().holders;
}

CloseWaits::~CloseWaits()
{
    WaitingClose &w = waitingClose();
    if (--w.holders > 0 || !w.window)
        return;
    // Asked from the event loop, after the handler that held it has returned to it.
    QPointer<QWidget> window = std::exchange(w.window, nullptr);
    QMetaObject::invokeMethod(
        window.data(), [window] {
            if (window)
                window->close();
        },
        Qt::QueuedConnection);
}

bool closeWaits(QWidget *window)
{
    WaitingClose &w = waitingClose();
    if (w.holders == 0)
        return false;
    w.window = window;
    return true;
}

bool closeScreens()
{
    QList<QPointer<QWidget>> open;
    for (QWidget *w : loadedWindows())
        open.append(w);
    // A screen's close may close others with it: each is looked at when its turn comes.
    for (const QPointer<QWidget> &w : open) {
        if (!w || isClosed(w))
            continue;
        if (QMdiSubWindow *sub = subWindowOf(w)) {
            if (!sub->close())
                return false;
        } else if (w->isWindow() && w->isVisible() && w->property(kClassProperty).isValid() && !w->close()) {
            return false;
        }
    }
    return true;
}

}  // namespace vemak::core
