#pragma once
// The rights look-ups every screen asks: by access name (a table or view, a menu item, a
// screen, a button, a column, a print item or an option), read from the rights cache that
// frmAccess holds (core::session().gAccessGrid). Names are compared without regard to
// letter case; the first row of the list with the name decides. A flag cell counts as set
// when its text is neither empty nor "0". Without a cache, or for a name without a row,
// every look-up answers "no right".
//
// Raw flags (GetAccessFlags): 1 Enabled, 2 Ins, 4 Upd, 8 Del.
// Rights mask (GetAccessRight), the form a data view takes as its AccessRight:
// 8 view, 1 insert, 2 update, 4 delete.

#include <QString>
#include <QtGlobal>

#include <functional>

class QAction;
class QWidget;

namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::session {

enum RightsMask : qint32 { RightInsert = 1, RightUpdate = 2, RightDelete = 4, RightView = 8, RightAll = 15 };

// The rights list of the session, nullptr before frmAccess is loaded.
datalib::FlexGrid *accessGrid();

quint8 GetAccessFlags(const QString &name);
qint32 GetAccessRight(const QString &name);
// True when the name's rights mask and the flag (a bit of the mask) have a bit in common.
bool HasAccess(const QString &name, qint32 flag);

// The raw flags turned into the rights mask.
qint32 rightsMaskOf(quint8 flags);

// The gate of a registered screen that checks no right of its own and that no menu item
// opens: the user needs a right on the screen's class name; without one the opening is
// refused with a message.
std::function<bool()> classRightGate(const QString &className);

// After each login: shows exactly the menu items of the main window (menu-bar menus,
// their items, sub-menus and separators) whose name has a row with a set flag, hides the
// rest; sets gSNOption to 0 when "gSNFieldOption" gives the mask 8 exactly, else 1; and,
// the first time in the run, writes the "Login" line of the usage log with the program's
// version. The parameterless form works on core::mainWindow(); a null window hides and
// shows nothing.
void ApplyUserAccess();
void ApplyUserAccess(QWidget *mainWindow);

// A menu item's access name: the action's object name, or for the action of a sub-menu
// without one, the menu's object name.
QString menuItemName(const QAction *action);


// Whether the run's "Login" line has been written; tests start a new run with
// forgetLoginLine().
bool loginLineWritten();
void forgetLoginLine();

}  // namespace vemak::session
