#pragma once
// The screen registry: every screen class of the program, by the name the menus and the
// one-window operations know it by ("frmCodes", "frmAsnad_New"), with the factory that
// makes its window, whether it sits in the main window's MDI area or stands alone, and, for
// a screen that exists once per value, the name of its key property ("NoeTarakoneshID").
// Besides, the walk over the loaded windows of the program that the one-window operations
// and IsAllFormClosed do.
//
// Registration. Each library of screens has one function that registers its screens
// (`registerBaseDataScreens()` and so on), and the program calls each of them once at
// start-up. Self-registering static objects would be dropped by the linker from a static
// library that nothing else references, so there are none.
//
// Load. A window made by createScreen exists but is not loaded: its public members can be
// set first. Its load (`LoadableScreen::Form_Load`) runs once, at the first of
//   - its first show (before it appears),
//   - the first change of its window title (the load runs, then the title asked for is
//     the window's, whatever title the load itself set),
//   - an explicit loadScreen().
// A screen that needs no members set before its load may do its set-up in the constructor
// and need not implement LoadableScreen.
//
// Unload. Windows made here are deleted when closed (Qt::WA_DeleteOnClose, for an MDI
// child its sub-window too): a closed screen is gone, and the next request makes a new one.
// A window that has been closed is no longer among the loaded windows, even before Qt
// deletes it.
//
// Everything here runs on the user-interface thread.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <stdexcept>

class QMdiArea;
class QMdiSubWindow;

namespace vemak::core {

// Where a screen's window sits.
enum class ScreenPlacement {
    MdiChild,  // a child window in the main window's MDI area
    TopLevel,  // a window of its own (FrmaKarteShenasaee, FrmAllowEditSanad, FrmRptMojavez, ...)
};

// What a screen class implements for a load that runs after its public members are set.
class LoadableScreen {
public:
    virtual ~LoadableScreen() = default;
    virtual void Form_Load() = 0;
};

struct ScreenClass {
    QString className;                 // exactly as the menus and operations name it
    std::function<QWidget *()> factory;  // a new, parentless window; not loaded
    ScreenPlacement placement = ScreenPlacement::MdiChild;
    QByteArray keyProperty;            // the Q_PROPERTY telling per-value windows apart; empty if none
    // For a screen that checks no right of its own and that no menu item gates: asked before a
    // window of the class is made; false refuses it (the gate tells the user why). Empty: any
    // user may open it.
    std::function<bool()> mayOpen;
};

// An unknown class name, a missing key property.
class ScreenRegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- registration

// Registers a class (a second registration of the same name replaces the first). Throws
// ScreenRegistryError for an empty name or factory.
void registerScreen(ScreenClass screen);

// Registers T, made with `new T()`. A key property must be a Q_PROPERTY of T (checked
// here, since a misspelt name would silently become a dynamic property).
template <class T>
void registerScreen(const QString &className, ScreenPlacement placement = ScreenPlacement::MdiChild,
                    const char *keyProperty = nullptr)
{
    if (keyProperty && T::staticMetaObject.indexOfProperty(keyProperty) < 0)
        throw ScreenRegistryError(std::string("screen ") + className.toStdString() + " has no property " + keyProperty);
    registerScreen(ScreenClass{className, [] { return static_cast<QWidget *>(new T()); }, placement,
                               keyProperty ? QByteArray(keyProperty) : QByteArray(), {}});
}

// Registers T with a gate asked before each window is made (ScreenClass::mayOpen).
template <class T>
void registerGatedScreen(const QString &className, std::function<bool()> mayOpen,
                         ScreenPlacement placement = ScreenPlacement::MdiChild)
{
    registerScreen(ScreenClass{className, [] { return static_cast<QWidget *>(new T()); }, placement, QByteArray(),
                               std::move(mayOpen)});
}

// The registered class of that name (case-sensitive), nullptr when there is none.
const ScreenClass *screenClass(const QString &className);
QStringList registeredScreens();
// Forgets every registration (tests).
void clearScreenRegistry();

// --- the MDI area the child screens open in (the main window sets it at its construction)

void setScreenMdiArea(QMdiArea *area);
QMdiArea *screenMdiArea();

// --- windows

// Makes a new window of the class, not loaded and not shown. Its object name is the class
// name. Throws ScreenRegistryError for a class that is not registered; nullptr when the
// class's gate (ScreenClass::mayOpen) refuses the user.
QWidget *createScreen(const QString &className);

// The class name a window answers to: the registered name it was made under, else its
// C++ class name without namespaces ("vemak::session::frmXLogin" gives "frmXLogin"); a window
// of a class without a meta-object of its own (it reads as Qt's "QWidget") answers to its
// object name when it has one.
QString screenClassName(const QWidget *window);

// Runs the window's load when it has not run; nothing for a window that is not a
// LoadableScreen. A load that throws leaves the window unloaded and the error reaches the
// caller.
void loadScreen(QWidget *window);
bool isScreenLoaded(const QWidget *window);

// Step by step as the one-window operations do: loads the window (when not loaded), then
// sets its title.
void setScreenTitle(QWidget *window, const QString &title);

// Shows the window modeless: an MDI child is put into the MDI area first (once). The load
// runs before it appears. An MDI child appears wholly inside the visible part of the area
// (keepInsideArea), wherever its load placed it.
void showScreen(QWidget *window);
// Puts a child window wholly inside the visible part of its MDI area: shrunk to the area
// where it is larger, then moved in where it lies partly outside; its size is kept
// otherwise. A maximised, minimised or hidden one is left alone. While the area itself is
// hidden (the main window not yet shown) the child is kept inside once the area shows.
// The user may move a window out afterwards; the area then scrolls to it.
void keepInsideArea(QMdiSubWindow *sub);
// Gives a shown window a new size, as a screen that grows or shrinks with what it shows does:
// an MDI child's sub-window takes it as its inside, raised to what its form needs (as when it
// first appears) and kept inside the area; a window of its own is resized.
void resizeScreen(QWidget *window, const QSize &inside);
// Gives the window the focus: the active sub-window of the MDI area, or the active window.
void focusScreen(QWidget *window);

// Makes a window known to the walk in the order of its making (createScreen does this
// itself); for windows made outside the registry that should keep their place in the order.
void trackWindow(QWidget *window);

// Every loaded window of the program, hidden ones included: the windows made through the
// registry (or tracked) in the order they were made, then the other child windows of the MDI
// area, then the other top-level windows and dialogs of the program. Menus, tool tips and
// other pop-ups are not windows of the program, nor are Qt's own hidden windows (a window of
// a Qt class without an object name). Closed windows are left out.
QList<QWidget *> loadedWindows();

// The first loaded window of the class; nullptr when none.
QWidget *findLoadedScreen(const QString &className);
// The first loaded window of the class whose key property, read as an integer, equals the
// value; nullptr when none. Throws ScreenRegistryError when the class has no key property.
QWidget *findLoadedScreen(const QString &className, qint64 key);

// The one shared window of a class: the loaded one, else a new one (not yet loaded).
QWidget *sharedScreen(const QString &className);

// Closes the open screens as the user would, one after the other: every child window of the
// MDI area and every shown window made through the registry, in the order of loadedWindows().
// Each may refuse (a row it is editing that the user keeps): the closing stops there and the
// answer is false; true when none is left open.
bool closeScreens();

// A handler that lets events through while it works (a login's working indicator, a
// progress) holds this while it runs: a close of the program asked for meanwhile would free
// windows under it (the login dialog whose click is still running), so the main window's
// close waits (closeWaits) and is carried out once the last holder has returned.
class CloseWaits {
public:
    CloseWaits();
    ~CloseWaits();
    CloseWaits(const CloseWaits &) = delete;
    CloseWaits &operator=(const CloseWaits &) = delete;
};
// True while a CloseWaits lives: `window`'s close is noted, to be asked again (close()) once
// the last holder has returned, and the caller refuses it for now.
bool closeWaits(QWidget *window);

}  // namespace vemak::core
