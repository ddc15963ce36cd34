#pragma once
// The main window: the MDI area every screen opens in, the menu bar (built by the menu tree
// through the installed builder), the nine status-bar panels, the window's three timers, and
// the services screens call (help, the file dialog, the check that no other screen is open,
// the menus before a login, the status bar and caption). One window per run; closing it
// ends the program (its unload writes the logout line and releases the session's objects).
//
// Load (Form_Load, run at the first show unless called before): builds the menus through
// the builder, hides them to the state before a login, makes the filter form, the
// command-button callbacks and the system object's registrations, then logs in from the
// launcher's words (two or more) or leaves the login to the first-login timer.
//
// Timers. Qt's timers call the three tick handlers; tests call them directly with a
// scripted program clock (os::clock()), a scripted server (setServerQuery) and a recording
// clock setter (os::setClockSetter). Each handler is one tick exactly as the timer runs it.

#include "core/ShamsiCalendar.h"
#include "session/MainWindowServices.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;

namespace vemak::dataview {
class frmFilter;
}

namespace vemak::mainwindow {

class mdiMain;

// Builds the menu tree on the window at its load, before the menus are hidden. The program
// installs the menu tree's builder before the window is made; without one the menu bar has
// only the items the window makes itself (none).
using MenuBuilder = std::function<void(mdiMain &window)>;
void setMenuBuilder(MenuBuilder builder);
const MenuBuilder &menuBuilder();

class mdiMain : public QMainWindow, public session::MainWindowServices {
    Q_OBJECT
public:
    explicit mdiMain(QWidget *parent = nullptr);
    ~mdiMain() override;

    // The window while it exists, else nullptr.
    static mdiMain *instance();

    // --- load and unload
    void Form_Load();
    bool isLoaded() const { return m_loaded; }
    // What closing the window does (also through mnuExit_Click); runs once.
    void Form_Unload();

    // --- the parts the menu tree works with
    QMdiArea *mdiArea() const { return m_mdiArea; }
    // The item of that object name anywhere in the menu bar's tree (a sub-menu answers with
    // its menu action), nullptr when there is none. Names compare exactly.
    QAction *findMenuItem(const QString &name) const;
    // The menu that lists the open child windows and activates the chosen one (mnuWindows),
    // then the program's shown windows of their own that IsAllFormClosed counts (a report's
    // preview), which it brings forward; its entries are made each time it opens.
    void setWindowListMenu(QMenu *menu);
    QMenu *windowListMenu() const;

    // --- the public services
    // F1 help: shows the page ("Html\Setting.htm") of Help.chm in the program's folder in the
    // help viewer; a missing file or page gives a message. IndexName is not used.
    void ShowHtmlHelp(const QString &sHelpPage, const QString &IndexName = {}) override;
    // The file-name dialog (filter as "Excel Format (*.xls)|*.xls"); an empty text on cancel.
    QString GetFileName_MdiMain(const QString &aFilter, const QString &aDefaultExt, bool aShowOpen);
    // True when no window but the login dialog, this window, aForm, the filter form and the
    // alerts window is loaded; hides the rights cache. Otherwise brings the shown windows it
    // counts forward (a report's preview behind this window among them) and shows
    // "ابتدا كليه فرمهاي باز را ببنديد".
    bool IsAllFormClosed(QWidget *aForm = nullptr) override;
    // Hides every menu item except mnuExit, mnuLogin, mnuSystemManage, mnuKalaSearch (made
    // visible); then NewUserInfo.
    void DisableMenus() override;
    // The status panels and the caption from the session.
    void NewUserInfo() override;
    // TmrChangeDate: off at the start of a login attempt, on (first tick at once) at the end
    // of a successful one.
    void stopClock() override;
    void startClock() override;
    // The login's, at the end of every successful one: Frm_DisplayAlerts, modeless, loaded for
    // the user just logged in (one still open from the session before is closed first).
    void showAlerts() override;
    // Kept until the window is shown, then run from the event loop, in the order given.
    void afterShown(std::function<void()> work) override;

    // --- menu commands the window runs itself; the menu tree connects its items to them
    // mnuLogin: the login dialog when IsAllFormClosed allows, then the focus back here.
    void mnuLogin_Click();
    // mnuVemakSelect (F4): the warehouse and year chooser when IsAllFormClosed allows.
    void mnuVemakSelect_Click();
    // mnuExit: the window's close (the screens asked first, the unload), then the end of the
    // program (session::exitProgram); nothing when a screen refused to close.
    void mnuExit_Click();

    // --- status bar
    // The panels' keys in order: NumLock, CapsLock, Version, CurrentUser, CurrentStation,
    // SysYear, Mail, Time, Date.
    static QStringList panelKeys();
    QLabel *panel(const QString &key) const;
    // What a click on the panel does (Mail, SysYear, CurrentUser; the others nothing).
    void StatusBar1_PanelClick(const QString &key);

    // --- timers
    QTimer *tmrMsg() const { return m_tmrMsg; }
    QTimer *TmrChangeDate() const { return m_tmrChangeDate; }
    QTimer *tmrFirstForm() const { return m_tmrFirstForm; }
    void tmrFirstForm_Timer();
    void TmrChangeDate_Timer();
    void tmrMsg_Timer();
    // The notice timer's tick counter and the interval N the server last gave.
    qint16 msgTickCounter() const { return m_msgCounter; }
    qint16 msgInterval() const { return m_msgInterval; }
    // The server the clock timer reads its date and time from; empty: the warehouse connection.
    void setServerQuery(core::ServerQuery query) { m_serverQuery = std::move(query); }

    // The program version number sent with each notice request: 500230 for 5.0.230.
    static double programVersionNumber();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The "Mail" panel's: Frm_DisplayAlerts, modeless; an open one is only brought forward.
    void bringAlertsForward();
    void buildStatusBar();
    void refreshClockPanels();
    void refreshKeyPanels();
    void storeClientSize();
    void fillWindowListMenu();
    // The windows IsAllFormClosed counts, aForm and its window left out; hides the rights cache.
    QList<QWidget *> countedWindows(QWidget *aForm);
    // A shown window on top and active: a child in the area, or a window of its own restored
    // and raised above this one.
    void bringForward(QWidget *window);
    QString windowsCaption() const;
    void runAfterShown();

    QMdiArea *m_mdiArea = nullptr;
    QPointer<QMenu> m_windowListMenu;
    QList<QLabel *> m_panels;
    QTimer *m_tmrMsg = nullptr;
    QTimer *m_tmrChangeDate = nullptr;
    QTimer *m_tmrFirstForm = nullptr;
    QTimer *m_panelClock = nullptr;
    std::unique_ptr<dataview::frmFilter> m_frmFilter;
    core::ServerQuery m_serverQuery;
    datalib::Recordset m_lastNotices;  // what the last notice call returned; kept, not read
    QList<std::function<void()>> m_afterShown;
    qint16 m_msgCounter = 0;
    qint16 m_msgInterval = 0;
    bool m_msgBusy = false;
    bool m_clockBusy = false;
    bool m_loaded = false;
    bool m_unloaded = false;
};

}  // namespace vemak::mainwindow
