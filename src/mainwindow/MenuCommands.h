#pragma once
// The command of each menu item. An ordinary command takes the steps its kind names, in
// this order: the title before the show (title-open-log only), the show of the one shared
// window of the screen class, the focus, the title (the item's caption), and the usage line
// (InsertLog "Form", 0, -1, the caption, "", ""). Per-value items call their one-window
// operation, report items their catalogue report; the special ones are told in the .cpp.
//
// A command runs only while its item and every menu above it are visible, so a shortcut
// does nothing while the rights (or the state before a login) hide it. An error of a command
// (a screen's load, the database) is shown in a message box; it never leaves the handler.

class QString;

namespace vemak::mainwindow {

class mdiMain;
struct MenuEntry;

// Runs the entry's command as a click on its item does.
void runMenuCommand(mdiMain &window, const MenuEntry &entry);

// The same by the item's name; false when the tree has no such item.
bool runMenuCommand(mdiMain &window, const QString &name);

// Whether a special item has a command that does something (mnuExit, mnuLogin ...); the
// special items with an empty command (mnuDefineUsers, mnuElameNiaz, mnuIni) have none.
bool hasSpecialCommand(const MenuEntry &entry);

}  // namespace vemak::mainwindow
