#pragma once
// The main window's menu tree: every command of the system as an item of one tree, in display
// order. An item's name is its access name: the rights show an item exactly when the user
// holds a flag on that name (session::ApplyUserAccess), so every menu, item and separator
// carries its name as objectName, a sub-menu on its QMenu and on the QMenu's action.
//
// The table below is the whole tree (232 entries). The builder makes it on the window's menu
// bar and connects each item to its command (MenuCommands.h). An item that can open nothing
// today stays in the tree but disabled: one whose screen is not registered with the screen
// registry, whose report the report manager does not define, and one with no command or an
// empty one (the receipt and issue kinds, "همه اسناد", "گزارش ساز", "تعريف كاربران" ...).
// Its name, its rights and its log line are those of the tree whatever the item can do
// today; it is enabled by registering its screen or defining its report (an item without a
// command, once its entry names the screen or report it opens).

#include <QString>
#include <QtGlobal>
#include <span>

class QAction;
class QMenu;

namespace vemak::mainwindow {

class mdiMain;

enum class MenuKind : quint8 {
    Menu,        // a top menu or a sub-menu
    Separator,
    WindowList,  // mnuWindows: the open child windows
    NoCommand,   // an item that does nothing
    // The ordinary commands: a shared screen shown and, by kind, focused, titled with the
    // item's caption and logged.
    OpenFocusLog,
    OpenLog,
    OpenTitleLog,
    OpenFocusTitleLog,
    TitleOpenLog,  // the title is set before the screen is shown
    OpenTitle,
    Open,
    OpenFocus,
    Report,    // a catalogue report of the report manager (CatalogueReports.h)
    PerValue,  // a one-window operation (OneWindow.h)
    Special,   // told item by item in MenuCommands.cpp
};

// The one-window operation of a per-value item.
enum class OneWindowOp : quint8 {
    None,
    DocumentForm,
    RialDocumentForm,
    ReportList,
    OrderParamsProducts,
    ContractorKardex,
    AzmayeshOrKart,
    SabteShomaresh,
};

// What a logging command writes as the usage line's text.
enum class LogText : quint8 {
    Caption,        // the item's caption at that moment, "&" included
    ScreenTitle,    // the screen's window title after it was shown
    ParentCaption,  // the caption of the parent sub-menu (also the window title)
    Fixed,          // fixedLogText
    None,           // no usage line
};

struct MenuEntry {
    const char *name = nullptr;    // the access name
    const char *parent = nullptr;  // nullptr: the menu bar
    const char16_t *caption = nullptr;
    MenuKind kind = MenuKind::NoCommand;
    const char *screen = nullptr;   // the screen class the command opens
    const char *screen2 = nullptr;  // mnuSanadMasraf: the monthly transfer screen
    int shortcut = 0;               // a Qt::Key (F2, F4, F6, F7, F8)
    bool initiallyHidden = false;
    const char *logObject = "Form";  // the usage line's object name
    LogText logText = LogText::Caption;
    const char16_t *fixedLogText = nullptr;
    OneWindowOp op = OneWindowOp::None;
    int value = 0;                          // the per-value item's value
    const char *reportKey = nullptr;        // the report manager's name of the report
    const char *reportProcedure = nullptr;  // a print-out shown directly with this procedure
    bool ownCaption = false;                // no caption given for it: the caption is ours

    QString nameText() const { return QString::fromLatin1(name); }
    QString captionText() const { return QString::fromUtf16(caption); }
    bool hasCommand() const;
};

// The whole tree in display order.
std::span<const MenuEntry> menuTable();
// The entry of that name (exact), nullptr when there is none.
const MenuEntry *menuEntry(const QString &name);

// Builds the tree on the window's menu bar and connects the commands; the builder the
// program installs with setMenuBuilder. Registers this library's screens first.
void buildMenuTree(mdiMain &window);

// Registers the screens the tree opens that live in this library or in the session's
// (frmReportSelect, frmChgPassword). A class registered already keeps its registration.
void registerMenuTreeScreens();

// Enables each item that can run now and disables the others: a screen command needs its
// screen class registered, a report item its report defined (a print-out its layout in the
// report manager); an item without a command, or with an empty one, is disabled. Runs on the
// whole tree when it is built, and on a menu's own items whenever that menu opens (menu: its
// name; empty: all).
void refreshMenuAvailability(mdiMain &window, const QString &menu = {});
// Whether the entry's command can run now (the rule above).
bool isCommandAvailable(const MenuEntry &entry);

// The item (for a menu, its menu action) of that name in the window's tree; nullptr when
// there is none.
QAction *menuItem(mdiMain &window, const QString &name);

// True when the item and every menu above it are visible: a command runs only then, so a
// shortcut does nothing while its item or a menu above it is hidden.
bool isItemReachable(mdiMain &window, const MenuEntry &entry);

}  // namespace vemak::mainwindow
