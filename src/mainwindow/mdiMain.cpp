#include "mainwindow/mdiMain.h"

#include "platform/reportman/ReportTypes.h"
#include "core/ReportManager.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXInterface.h"
#include "dataview/frmFilter.h"
#include "mainwindow/HelpViewer.h"
#include "mainwindow/Screens.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/ClockSetter.h"
#include "platform/os/FileDialog.h"
#include "platform/os/KeyboardLayout.h"
#include "platform/os/KeyboardState.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ProgramLog.h"
#include "platform/os/UserSettings.h"
#include "session/AuditLog.h"
#include "session/Login.h"
#include "session/Main.h"
#include "session/Rights.h"
#include "session/Startup.h"
#include "session/frmAccess.h"
#include "session/frmSelectVemak.h"
#include "session/frmXLogin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVersionNumber>
#include <algorithm>
#include <utility>

namespace vemak::mainwindow {

using core::session;

namespace {

mdiMain *g_instance = nullptr;

MenuBuilder &installedBuilder()
{
    static MenuBuilder builder;
    return builder;
}

constexpr int kFirstFormInterval = 100;
constexpr int kChangeDateFirstInterval = 1;
constexpr int kChangeDateInterval = 65000;
constexpr int kMsgInterval = 60000;
using reportman::kTwipsPerPixel;

// Message-box flags of the window: exclamation, OK (IsAllFormClosed); exclamation,
// right-aligned, right-to-left (the first-run message); stop, OK, right-aligned,
// right-to-left (server notices).
constexpr qint32 kExclamationOk = 48;
constexpr qint32 kFirstRunFlags = 1572912;
constexpr qint32 kNoticeFlags = 1572880;

constexpr qint32 kUpdateRight = 2;

// The items DisableMenus leaves visible.
const QStringList &itemsBeforeLogin()
{
    static const QStringList items{QStringLiteral("mnuExit"), QStringLiteral("mnuLogin"),
                                   QStringLiteral("mnuSystemManage"), QStringLiteral("mnuKalaSearch")};
    return items;
}

struct Panel {
    const char *key;
    const char16_t *tooltip;
    int width;  // pixels; 0: as wide as its text needs
};

const Panel kPanels[] = {
    {"NumLock", u"", 40},
    {"CapsLock", u"", 40},
    {"Version", u"", 70},
    {"CurrentUser", u"نام كاربر", 150},
    {"CurrentStation", u"ايستگاه كاري", 110},
    {"SysYear", u"", 50},
    {"Mail", u"هشدارها", 30},
    {"Time", u"ساعت", 60},
    {"Date", u"تاريخ", 90},
};

// A category of server notices: the access name whose update right asks for it, the key
// sent, the title of its box and the length a notice must exceed to be shown.
struct NoticeCategory {
    const char *accessName;
    const char *key;
    const char16_t *title;
    int limit;
};

const NoticeCategory kNoticeCategories[] = {
    {"aBarnameh", "Vemak", u"وماک", 50},
    {"mnuAzmayesh", "Azmayesh", u"آزمايشگاه", 50},
    {"mnuHavaleh", "Mojavez", u"وماک", 50},
    {"AlarmDarkhast_4", "Darkhast", u"وماک", 54},
};

// The caption's parts, joined without further separators.
constexpr char16_t kCaptionSystem[] = u" سيستم وماک";
constexpr char16_t kCaptionConnected[] = u" متصل به     ";
constexpr char16_t kCaptionDash[] = u" - ";
constexpr char16_t kCaptionDocuments[] = u"    عمليات اسنادي در  :   ";
constexpr char16_t kCaptionTail[] = u"    ";

constexpr char16_t kCloseFormsFirst[] = u"ابتدا كليه فرمهاي باز را ببنديد";
constexpr char16_t kVemakSelectCaption[] = u"انتخاب وماک";
const char16_t *const kFirstRunLines[] = {
    u"به سيستم وماک خوش آمديد",
    u"از آنجا كه شما اولين بار است كه سيستم وماک را اجرا مي كنيد",
    u"بايستي يكبار انتخاب وماک نماييد در غير اينصورت سيستم درست كار نمي كند",
    u"كليد F4 به شما كمك خواهد كرد",
};

// Windows IsAllFormClosed does not count: the login dialog, the filter form, the help viewer
// (the help program's window in the older program, not one of its forms) and the alerts
// window, the system's own window that every login opens: counted, it would refuse the very
// warehouse choice and login that its own opening follows.
bool notCounted(const QString &className)
{
    return className == QLatin1String("frmXLogin") || className == QLatin1String("frmFilter") ||
           className == QLatin1String("HelpViewer") || className == QLatin1String("Frm_DisplayAlerts");
}

// A child window of the main window's area (the rest are windows of their own).
bool inArea(const QWidget *window, const QMdiArea *area)
{
    const auto *sub = qobject_cast<const QMdiSubWindow *>(window->parentWidget());
    return sub && sub->mdiArea() == area;
}

// The name the status line shows for the server: on the embedded back end, whose address
// is "embedded:<folder>", the data folder's name.
QString dataSourceName(const datalib::Connection &connection)
{
    const QString server = connection.SQLServerName();
    static const QString embedded = QStringLiteral("embedded:");
    if (!server.startsWith(embedded, Qt::CaseInsensitive))
        return server;
    QString folder = server.mid(embedded.size());
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return QFileInfo(folder).fileName();
}

// How long the end waits in all for another program's write lock to write the log-out line,
// and after how long of it the status line says so (whole seconds: the command timeout's).
constexpr int kLogOutWaitSeconds = 5;
constexpr int kLogOutQuietSeconds = 1;

// Whether an error is a wait for another program's lock that ran out: the embedded server's
// busy answer (SQLite's 5 in the low byte) or an ODBC command's timeout (state HYT00).
bool lockWaitRanOut(const DbError &e)
{
    return (e.code() & 0xff) == 5 || e.sqlState() == QLatin1String("HYT00");
}

// The log-out line, not held for the connection's whole command timeout (minutes) by another
// program's write lock: past the quiet time the status line tells the user what the end waits
// for, and past the bound the end goes on without the line, which the error log names.
void writeLogOutLine(QStatusBar *bar)
{
    datalib::Connection &warehouse = *session().gConnection;
    const int timeout = warehouse.commandTimeout();
    // A connection set to wait less keeps its own time.
    const int bound = timeout > 0 ? std::min(timeout, kLogOutWaitSeconds) : kLogOutWaitSeconds;
    const int quiet = std::min(bound, kLogOutQuietSeconds);
    struct RestoreTimeout {
        datalib::Connection &connection;
        int seconds;
        ~RestoreTimeout() { connection.setCommandTimeout(seconds); }
    } restore{warehouse, timeout};
    const auto write = [] {
        session::InsertLog(QStringLiteral("LogOut"), Decimal(), -1, QStringLiteral("LogOut of System Vemak"), QString(), QString());
    };
    try {
        try {
            warehouse.setCommandTimeout(quiet);
            write();
        } catch (const DbError &e) {
            const int rest = bound - quiet;
            if (!lockWaitRanOut(e) || rest <= 0)
                throw;
            bar->showMessage(QStringLiteral("برنامه ديگري در حال نوشتن در پايگاه داده است؛ بستن برنامه براي ثبت خروج شما از سيستم "
                                            "حداكثر %1 ثانيه ديگر منتظر مي ماند.")
                                 .arg(rest));
            // The message only asks for a paint, which the event loop would do after the wait:
            // the window takes no events until the end is over, so the bar is painted now.
            bar->repaint();
            warehouse.setCommandTimeout(rest);
            write();
        }
    } catch (const DbError &e) {
        os::logLine(QStringLiteral("خط خروج از سيستم (LogOut) كاربر %1 در جدول aLogs نوشته نشد و برنامه بدون آن بسته شد: %2")
                        .arg(QString::number(session().gUserID), e.message()));
    }
}

// Runs one step of a routine whose steps each ignore their own errors.
template <class F>
void step(F &&work)
{
    try {
        work();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the step is skipped, as the older program did
    }
}

// Clears a flag when the scope ends, however it ends.
class BusyFlag {
public:
    explicit BusyFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag &) = delete;
    BusyFlag &operator=(const BusyFlag &) = delete;

private:
    bool &m_flag;
};

}  // namespace

void setMenuBuilder(MenuBuilder builder)
{
    installedBuilder() = std::move(builder);
}

const MenuBuilder &menuBuilder()
{
    return installedBuilder();
}

// --- construction

mdiMain::mdiMain(QWidget *parent) : QMainWindow(parent)
{
    g_instance = this;
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(QString::fromUtf16(session::loginText::kSystemTitle));
    setLayoutDirection(Qt::RightToLeft);
    QFont uiFont = font();
    uiFont.setFamily(core::uiFontFamily(QStringLiteral("Tahoma")));
    setFont(uiFont);
    // The window opens maximised. Where no window manager runs, nothing acts on that state, so
    // the window also takes the screen's free area itself (a 1366x768 screen showed the
    // program in a corner); a window manager maximises it to the same place.
    if (const QScreen *s = screen())
        setGeometry(s->availableGeometry());
    else
        resize(1024, 720);
    setWindowState(windowState() | Qt::WindowMaximized);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MdiClient"));
    // Screens open inside the area (core::keepInsideArea); one the user moves out is reached
    // by scrolling.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    m_mdiArea->installEventFilter(this);
    core::setScreenMdiArea(m_mdiArea);
    if (!core::screenClass(QStringLiteral("Frm_DisplayAlerts")))
        registerMainWindowScreens();

    buildStatusBar();

    m_tmrMsg = new QTimer(this);
    m_tmrMsg->setObjectName(QStringLiteral("tmrMsg"));
    m_tmrMsg->setInterval(kMsgInterval);
    connect(m_tmrMsg, &QTimer::timeout, this, &mdiMain::tmrMsg_Timer);

    m_tmrChangeDate = new QTimer(this);
    m_tmrChangeDate->setObjectName(QStringLiteral("TmrChangeDate"));
    m_tmrChangeDate->setInterval(kChangeDateFirstInterval);
    connect(m_tmrChangeDate, &QTimer::timeout, this, &mdiMain::TmrChangeDate_Timer);

    m_tmrFirstForm = new QTimer(this);
    m_tmrFirstForm->setObjectName(QStringLiteral("tmrFirstForm"));
    m_tmrFirstForm->setInterval(kFirstFormInterval);
    connect(m_tmrFirstForm, &QTimer::timeout, this, &mdiMain::tmrFirstForm_Timer);

    // The time panel is a clock: it and the lock keys' panels follow the machine.
    m_panelClock = new QTimer(this);
    m_panelClock->setInterval(1000);
    connect(m_panelClock, &QTimer::timeout, this, [this] {
        refreshClockPanels();
        refreshKeyPanels();
    });
    m_panelClock->start();
    refreshClockPanels();
    refreshKeyPanels();
}

mdiMain::~mdiMain()
{
    if (&session::mainWindowServices() == this)
        session::setMainWindowServices(nullptr);
    if (core::mainWindow() == this)
        core::setMainWindow(nullptr);
    if (core::screenMdiArea() == m_mdiArea)
        core::setScreenMdiArea(nullptr);
    if (g_instance == this)
        g_instance = nullptr;
}

mdiMain *mdiMain::instance()
{
    return g_instance;
}

void mdiMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (const Panel &p : kPanels) {
        auto *label = new QLabel(bar);
        label->setObjectName(QString::fromLatin1(p.key));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(QString::fromUtf16(p.tooltip));
        label->setMinimumWidth(p.width);
        label->installEventFilter(this);
        bar->addWidget(label, p.width >= 100 ? 1 : 0);
        m_panels << label;
    }
    QLabel *mail = panel(QStringLiteral("Mail"));
    mail->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    panel(QStringLiteral("Version"))->setText(session::programVersion());
}

QStringList mdiMain::panelKeys()
{
    QStringList keys;
    for (const Panel &p : kPanels)
        keys << QString::fromLatin1(p.key);
    return keys;
}

QLabel *mdiMain::panel(const QString &key) const
{
    for (QLabel *label : m_panels)
        if (label->objectName() == key)
            return label;
    return nullptr;
}

void mdiMain::refreshClockPanels()
{
    panel(QStringLiteral("Time"))->setText(os::clock().now().time().toString(QStringLiteral("HH:mm")));
}

void mdiMain::refreshKeyPanels()
{
    const os::KeyboardState &keys = os::keyboardState();
    auto show = [](QLabel *label, os::LockState state, const QString &text) {
        // Lit: the text; off: the text greyed; unknown: blank.
        label->setText(state == os::LockState::Unknown ? QString() : text);
        label->setEnabled(state == os::LockState::On);
    };
    show(panel(QStringLiteral("NumLock")), keys.numLock(), QStringLiteral("NUM"));
    show(panel(QStringLiteral("CapsLock")), keys.capsLock(), QStringLiteral("CAPS"));
}

// --- load and unload

void mdiMain::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    core::setMainWindow(this);
    session::setMainWindowServices(this);
    if (const MenuBuilder &builder = menuBuilder())
        builder(*this);
    m_tmrFirstForm->start();

    DisableMenus();
    m_frmFilter = dataview::registerFilterForm(this);
    dataview::installCommandLook();
    if (const auto &systemObject = session().gTemplate)
        systemObject->setInterface(&dataview::programInterface());

    QStringList words(3);
    if (session::ParseCommandLine(words) < 2)
        return;
    core::SessionState &s = session();
    if (!words[2].isEmpty())
        s.gCompanyNo = core::TemplateDecodeStr(words[2]).toInt();
    m_tmrFirstForm->stop();

    qint16 systemNo = session::kVemakSystemNo;
    qint32 number = 0;
    Decimal location;
    if (!session::UserLogin(systemNo, words[0], words[1], number, location))
        return;

    const QString app = session::warehouseSettingsApp();
    const QString section = session::kWarehouseSettingsSection.toString();
    s.gVemakSN = Decimal::parse(os::GetSetting(app, section, QStringLiteral("VemakSN"), QStringLiteral("0")).trimmed())
                     .value_or(Decimal());
    s.gVemakName = os::GetSetting(app, section, QStringLiteral("VemakName"));
    if (s.gVemakName.trimmed().isEmpty()) {
        QString message;
        for (const char16_t *line : kFirstRunLines)
            message += QString::fromUtf16(line) + u'\n';
        core::TemplateMsgBox(message, kFirstRunFlags);
    }
    s.gLoggedIn = true;
    NewUserInfo();
    session::ApplyUserAccess();
}

void mdiMain::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_tmrMsg->stop();
    m_tmrChangeDate->stop();
    m_tmrFirstForm->stop();
    core::SessionState &s = session();
    step([&] {
        if (s.gUserID != 0 && s.gConnection)
            writeLogOutLine(statusBar());
    });
    step([] { session::frmAccess::Unload(); });
    step([] { os::SetEnglishKeyboard(); });
    step([&] {
        if (s.gReportMan) {
            s.gReportMan->Done();
            s.gReportMan.reset();
        }
    });
    step([] { session::frmXLogin::release(); });
    m_frmFilter.reset();
    step([&] {
        if (s.gTemplate)
            core::TemplateDone();
    });
}

void mdiMain::showEvent(QShowEvent *event)
{
    // The program loads the window before it shows it; a load left to the show cannot let
    // its error through Qt's event dispatch, so the error is shown here.
    try {
        Form_Load();
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical, QString::fromUtf16(session::loginText::kSystemTitle));
    } catch (const std::exception &e) {
        os::messageBox(QString::fromLocal8Bit(e.what()), os::MbCritical,
                       QString::fromUtf16(session::loginText::kSystemTitle));
    }
    QMainWindow::showEvent(event);
    if (!m_afterShown.isEmpty())
        QTimer::singleShot(0, this, &mdiMain::runAfterShown);
}

void mdiMain::closeEvent(QCloseEvent *event)
{
    // Asked for while a login runs (its working indicator lets events through): the close
    // would free the login dialog under its own click; it is carried out once the login returns.
    if (core::closeWaits(this)) {
        event->ignore();
        return;
    }
    // The screens close first, each asked as its own close asks it; the first that refuses
    // (the user keeps a row being edited) keeps the program open, with the screens after it.
    if (!core::closeScreens()) {
        event->ignore();
        return;
    }
    m_mdiArea->closeAllSubWindows();
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        if (sub->isVisible()) {
            event->ignore();
            return;
        }
    Form_Unload();
    event->accept();
    QMainWindow::closeEvent(event);
    // Closing the main window ends the program, whatever other windows are open.
    QCoreApplication::quit();
}

void mdiMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    storeClientSize();
}

void mdiMain::storeClientSize()
{
    core::SessionState &s = session();
    s.gMdiWidth = float(m_mdiArea->width()) * kTwipsPerPixel;
    s.gMdiHeight = float(m_mdiArea->height()) * kTwipsPerPixel;
}

bool mdiMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !m_tmrMsg->isActive())
        m_tmrMsg->start();
    return QMainWindow::event(event);
}

bool mdiMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (auto *label = qobject_cast<QLabel *>(watched); label && m_panels.contains(label)) {
            StatusBar1_PanelClick(label->objectName());
            return true;
        }
    }
    if (event->type() == QEvent::Resize && watched == m_mdiArea)
        storeClientSize();
    return QMainWindow::eventFilter(watched, event);
}

// --- menus

QAction *mdiMain::findMenuItem(const QString &name) const
{
    std::function<QAction *(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) -> QAction * {
        for (QAction *action : actions) {
            if (session::menuItemName(action) == name)
                return action;
            if (QMenu *menu = action->menu())
                if (QAction *found = walk(menu->actions()))
                    return found;
        }
        return nullptr;
    };
    return walk(menuBar()->actions());
}

QMenu *mdiMain::windowListMenu() const
{
    return m_windowListMenu;
}

void mdiMain::setWindowListMenu(QMenu *menu)
{
    if (m_windowListMenu)
        disconnect(m_windowListMenu, &QMenu::aboutToShow, this, nullptr);
    m_windowListMenu = menu;
    if (menu)
        connect(menu, &QMenu::aboutToShow, this, &mdiMain::fillWindowListMenu);
}

void mdiMain::fillWindowListMenu()
{
    static const char *const entry = "vemakWindowEntry";
    QMenu *menu = m_windowListMenu;
    for (QAction *action : menu->actions())
        if (action->property(entry).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    const QMdiSubWindow *active = m_mdiArea->activeSubWindow();
    int number = 0;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isVisible())
            continue;
        const QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        QAction *action = menu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(title));
        action->setProperty(entry, true);
        action->setCheckable(true);
        action->setChecked(sub == active);
        QPointer<QMdiSubWindow> target(sub);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target)
                m_mdiArea->setActiveSubWindow(target);
        });
    }
    // The windows of their own that a change of user asks to close: one behind this window
    // (a report's preview) is reached from here too.
    for (QWidget *w : countedWindows(nullptr)) {
        if (inArea(w, m_mdiArea) || w->isHidden())
            continue;
        QAction *action = menu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(w->windowTitle()));
        action->setProperty(entry, true);
        action->setCheckable(true);
        action->setChecked(w->isActiveWindow());
        QPointer<QWidget> target(w);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target)
                bringForward(target);
        });
    }
}

void mdiMain::DisableMenus()
{
    std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
        for (QAction *action : actions) {
            step([&] { action->setVisible(itemsBeforeLogin().contains(session::menuItemName(action))); });
            if (QMenu *menu = action->menu())
                walk(menu->actions());
        }
    };
    walk(menuBar()->actions());
    NewUserInfo();
}

void mdiMain::NewUserInfo()
{
    const core::SessionState &s = session();
    step([&] { panel(QStringLiteral("CurrentUser"))->setText(s.gUserName); });
    step([&] { panel(QStringLiteral("CurrentStation"))->setText(session::GetWindowsUserName()); });
    step([&] { panel(QStringLiteral("SysYear"))->setText(QString::number(s.gWorkYear)); });
    step([&] {
        refreshClockPanels();
        refreshKeyPanels();
    });
    step([&] { panel(QStringLiteral("Date"))->setText(core::ShamsiDateOf(os::clock().now().date(), 3)); });
    step([&] { panel(QStringLiteral("Version"))->setText(session::programVersion()); });
    step([&] {
        if (s.gReportMan)
            s.gReportMan->setRpUserName(s.gUserName);
    });
    step([&] {
        // Before the first login there is no warehouse connection: the caption stays.
        if (!s.gConnection)
            return;
        QString caption = QString::fromUtf16(kCaptionSystem) + QString::fromUtf16(kCaptionConnected) +
                          QString::fromUtf16(kCaptionDash) + s.gLocationName + QString::fromUtf16(kCaptionDash) +
                          QString::fromUtf16(kCaptionDocuments) + s.gVemakName + QString::fromUtf16(kCaptionTail);
        if (s.gConnection->state() == datalib::Connection::Open)
            caption += dataSourceName(*s.gConnection);
        setWindowTitle(caption);
    });
}

// --- services

void mdiMain::ShowHtmlHelp(const QString &sHelpPage, const QString &)
{
    step([&] { showHelpFileTopic(session::programFolder() + QStringLiteral("Help.chm"), sHelpPage); });
}

QString mdiMain::GetFileName_MdiMain(const QString &aFilter, const QString &aDefaultExt, bool aShowOpen)
{
    os::FileDialogRequest request;
    request.mode = aShowOpen ? os::FileDialogRequest::Open : os::FileDialogRequest::Save;
    request.filter = aFilter;
    request.defaultExtension = aDefaultExt;
    return os::chooseFile(request);
}

QList<QWidget *> mdiMain::countedWindows(QWidget *aForm)
{
    QList<QWidget *> counted;
    for (QWidget *w : core::loadedWindows()) {
        if (w == this || (aForm && (w == aForm || w == aForm->window())))
            continue;
        const QString name = core::screenClassName(w);
        if (notCounted(name))
            continue;
        if (name == QLatin1String("frmAccess")) {
            w->setVisible(false);
            continue;
        }
        counted << w;
    }
    return counted;
}

void mdiMain::bringForward(QWidget *window)
{
    // A window loaded and never shown stays as the program keeps it.
    if (window->isHidden())
        return;
    if (inArea(window, m_mdiArea)) {
        m_mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window->parentWidget()));
        return;
    }
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

bool mdiMain::IsAllFormClosed(QWidget *aForm)
{
    const QList<QWidget *> counted = countedWindows(aForm);
    if (counted.isEmpty())
        return true;
    // The user is told to close windows and sees them: a report's preview slips behind this
    // window whenever its menu is used. The children of the area first, then the windows of
    // their own, the first counted on top.
    for (QWidget *w : counted)
        if (inArea(w, m_mdiArea))
            bringForward(w);
    QWidget *inFront = nullptr;
    for (auto it = counted.crbegin(); it != counted.crend(); ++it) {
        if (!inArea(*it, m_mdiArea)) {
            bringForward(*it);
            if (!(*it)->isHidden())
                inFront = *it;
        }
    }
    // The message opens over the active window. Left this window's (the window manager has
    // not yet handed the activation on), the manager raised this window with it, over the
    // window just brought forward, and gave it the activation again when the message closed.
    if (inFront)
        QApplication::setActiveWindow(inFront);
    core::TemplateMsgBox(QString::fromUtf16(kCloseFormsFirst), kExclamationOk);
    return false;
}

void mdiMain::stopClock()
{
    m_tmrChangeDate->stop();
}

void mdiMain::startClock()
{
    m_tmrChangeDate->setInterval(kChangeDateFirstInterval);
    m_tmrChangeDate->start();
}

void mdiMain::showAlerts()
{
    // F4 and the login item leave the alerts window open (it is not a screen they count), so
    // the one open may hold the alerts of the session before this login: it goes, and the
    // window loads anew for the user who has just logged in.
    if (QWidget *open = core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts")))
        open->close();
    bringAlertsForward();
}

void mdiMain::afterShown(std::function<void()> work)
{
    m_afterShown.append(std::move(work));
    if (isVisible())
        QTimer::singleShot(0, this, &mdiMain::runAfterShown);
}

void mdiMain::runAfterShown()
{
    const QList<std::function<void()>> work = std::exchange(m_afterShown, {});
    for (const std::function<void()> &w : work)
        w();
}

void mdiMain::bringAlertsForward()
{
    const QString name = QStringLiteral("Frm_DisplayAlerts");
    if (QWidget *open = core::findLoadedScreen(name)) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget()))
            sub->raise();
        core::focusScreen(open);
        return;
    }
    core::showScreen(core::createScreen(name));
}

// --- the window's own commands

void mdiMain::mnuLogin_Click()
{
    session::frmXLogin::ShowLoginDialog();
}

void mdiMain::mnuVemakSelect_Click()
{
    const QAction *item = findMenuItem(QStringLiteral("mnuVemakSelect"));
    const QString caption = item ? item->text() : QString::fromUtf16(kVemakSelectCaption);
    session::showSelectVemak(caption, this);
}

void mdiMain::mnuExit_Click()
{
    // A screen the user keeps open (Cancel on saving its row) keeps the program too.
    if (!close())
        return;
    session::exitProgram(session::ExitNormal);
}

void mdiMain::StatusBar1_PanelClick(const QString &key)
{
    if (key == QLatin1String("Mail")) {
        bringAlertsForward();
    } else if (key == QLatin1String("SysYear")) {
        if (session::GetAccessRight(QStringLiteral("mnuVemakSelect")) == session::RightView)
            mnuVemakSelect_Click();
    } else if (key == QLatin1String("CurrentUser")) {
        mnuLogin_Click();
    }
}

// --- timers

double mdiMain::programVersionNumber()
{
    const QVersionNumber v = QVersionNumber::fromString(session::programVersion());
    const QString text = QStringLiteral("%1%2%3")
                             .arg(v.majorVersion(), 2, 10, QLatin1Char('0'))
                             .arg(v.minorVersion(), 2, 10, QLatin1Char('0'))
                             .arg(v.microVersion(), 2, 10, QLatin1Char('0'));
    return text.toDouble();
}

void mdiMain::tmrFirstForm_Timer()
{
    m_tmrFirstForm->stop();
    mnuLogin_Click();
}

void mdiMain::TmrChangeDate_Timer()
{
    if (m_clockBusy)
        return;
    BusyFlag busy(m_clockBusy);
    const bool scripted = bool(m_serverQuery);
    const QDateTime now = os::clock().now();

    QString pcDate;
    QString serverDate;
    step([&] { pcDate = core::ShamsiDateOf(now.date(), 3); });
    step([&] {
        serverDate = scripted ? core::GetServerShamsiDate(QStringLiteral("Full"), m_serverQuery)
                              : core::GetServerShamsiDate(QStringLiteral("Full"));
    });
    if (!pcDate.isEmpty() && !serverDate.isEmpty() && pcDate != serverDate) {
        step([&] {
            const QString gregorian = scripted ? core::GetServerDate(m_serverQuery) : core::GetServerDate();
            const QDate date = QDate::fromString(gregorian, QStringLiteral("M/d/yyyy"));
            // The line tells of a correction: it is written only when the date was set.
            if (date.isValid() && os::clockSetter().setDate(date))
                session::InsertLog(QStringLiteral("Date"), Decimal(), -1, QStringLiteral("SysDate"), pcDate, serverDate);
        });
    }

    step([&] {
        const QString pcTime = now.time().toString(QStringLiteral("HH:mm"));
        const QString serverTime = scripted ? core::GetServerTime(QStringLiteral("View"), m_serverQuery)
                                            : core::GetServerTime(QStringLiteral("View"));
        const QTime time = QTime::fromString(serverTime, QStringLiteral("HH:mm"));
        if (time.isValid() && pcTime != serverTime)
            os::clockSetter().setTime(QTime(time.hour(), time.minute(), 0));
    });

    NewUserInfo();
    m_tmrChangeDate->setInterval(kChangeDateInterval);
}

void mdiMain::tmrMsg_Timer()
{
    // A tick that shows a notice waits for its box; ticks meanwhile do nothing.
    if (m_msgBusy)
        return;
    BusyFlag busy(m_msgBusy);
    const double version = programVersionNumber();
    if (m_msgCounter < m_msgInterval - 1) {
        ++m_msgCounter;
        return;
    }
    m_msgCounter = 0;
    core::SessionState &s = session();
    for (const NoticeCategory &category : kNoticeCategories) {
        bool allowed = false;
        step([&] { allowed = (session::GetAccessRight(QString::fromLatin1(category.accessName)) & kUpdateRight) != 0; });
        if (!allowed)
            continue;
        QString key = QString::fromLatin1(category.key);
        QString text = s.gIdentifier.toString();
        qint16 interval = m_msgInterval;
        step([&] {
            if (!s.gConnection)
                return;
            core::Hourglass wait;
            m_lastNotices = s.gConnection->SPRecordset(
                QStringLiteral("sp_MSG_5"),
                {datalib::SpArg::in(dbvalue::fromDecimal(s.gVemakSN.rescaled(4)), DbType::Decimal),
                 datalib::SpArg::in(s.gUserID, DbType::Int32), datalib::SpArg::in(version, DbType::Double),
                 datalib::SpArg::inOut(key), datalib::SpArg::inOut(text), datalib::SpArg::out(interval)});
            m_msgInterval = interval;
        });
        if (text.size() > category.limit && !text.trimmed().isEmpty()) {
            core::TemplateMsgBox(text, kNoticeFlags, QString::fromUtf16(category.title));
            if (key == QLatin1String("END")) {
                mnuExit_Click();
                return;
            }
        }
    }
}

}  // namespace vemak::mainwindow
