// The main window on the demo folder: its load with and without the launcher's words, the
// login through it (command line and dialog), the status panels and caption, the menus
// before a login, the check that no other screen is open, the panel clicks, the file dialog,
// the window list, the unload, and a picture of the window after a login.

#include "mainwindow/MainWindowFixture.h"

#include "core/ReportManager.h"
#include "dataview/CReportMan.h"
#include "dataview/ReportViewerSetup.h"
#include "dataview/CXDataView.h"
#include "dataview/CXViewer.h"
#include "mainwindow/Frm_DisplayAlerts.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/OneWindow.h"
#include "mainwindow/frmReportSelect.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/QtMessageBoxes.h"
#include "platform/datalib/ui/ReportForms.h"
#include "platform/os/KeyboardLayout.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportViewer.h"
#include "session/AuditLog.h"
#include "session/Main.h"
#include "session/frmSelectVemak.h"
#include "support/gui/DataViewDriver.h"
#include "support/gui/PreviewTools.h"
#include "support/gui/WindowStacking.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QPushButton>
#include <QToolButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace vemak;
using namespace vemak::test;
using mainwindow::mdiMain;

namespace {

QString text(const char16_t *utf16)
{
    return QString::fromUtf16(utf16);
}

// A small menu tree of the window's own: the items the window itself names, under menus
// that the rights decide on.
void buildSmallMenu(mdiMain &w)
{
    auto menu = [&w](const char *name, const QString &caption) {
        QMenu *m = w.menuBar()->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto item = [](QMenu *parent, const char *name, const QString &caption) {
        QAction *a = parent->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenu *base = menu("mnuBaseInfo", QStringLiteral("اطلاعات پايه"));
    item(base, "mnuakala", QStringLiteral("كالا"));
    base->addSeparator()->setObjectName(QStringLiteral("mnuSpace"));
    QMenu *amaliat = menu("mnuAmaliat", QStringLiteral("عمليات مقداري"));
    QObject::connect(item(amaliat, "mnuVemakSelect", QStringLiteral("انتخاب وماک")), &QAction::triggered, &w,
                     &mdiMain::mnuVemakSelect_Click);
    item(amaliat, "mnuKalaSearch", QStringLiteral("جستجوي كالا"));
    QMenu *system = menu("mnuSystemManage", QStringLiteral("مديريت سيستم"));
    QObject::connect(item(system, "mnuLogin", QStringLiteral("ورود كاربر")), &QAction::triggered, &w,
                     &mdiMain::mnuLogin_Click);
    item(system, "mnuChangePassword", QStringLiteral("تغيير رمز ورود"));
    w.setWindowListMenu(menu("mnuWindows", QStringLiteral("فرم هاي باز")));
    QAction *exit = w.menuBar()->addAction(QStringLiteral("خروج"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    QObject::connect(exit, &QAction::triggered, &w, &mdiMain::mnuExit_Click);
}

QStringList visibleItems(const mdiMain &w)
{
    QStringList names;
    std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
        for (QAction *a : actions) {
            if (a->isVisible())
                names << session::menuItemName(a);
            if (a->menu())
                walk(a->menu()->actions());
        }
    };
    walk(w.menuBar()->actions());
    names.sort();
    return names;
}

QStringList panelTexts(const mdiMain &w)
{
    QStringList texts;
    for (const QString &key : mdiMain::panelKeys())
        texts << w.panel(key)->text();
    return texts;
}

// The caption of a logged-in window, put together as the window's design says.
QString expectedCaption(const QString &dataSource)
{
    const core::SessionState &s = core::session();
    return QStringLiteral(" سيستم وماک") + QStringLiteral(" متصل به     ") + QStringLiteral(" - ") + s.gLocationName +
           QStringLiteral(" - ") + QStringLiteral("    عمليات اسنادي در  :   ") + s.gVemakName +
           QStringLiteral("    ") + dataSource;
}

void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PlainScreen : public QWidget, public core::LoadableScreen {
public:
    void Form_Load() override {}
};

void registerPlainScreen(const char *name)
{
    core::registerScreen(core::ScreenClass{QString::fromLatin1(name), [] { return new PlainScreen(); },
                                          core::ScreenPlacement::MdiChild, QByteArray()});
}

// A child screen as the base-data screens are made: a data view over the units of measure,
// edited in its grid, ended by the screen's unload.
class UnitsScreen : public QWidget, public core::LoadableScreen {
public:
    UnitsScreen()
    {
        setWindowTitle(QStringLiteral("واحد سنجش"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(grid);
        layout->addWidget(commands);
        resize(500, 300);
    }
    void Form_Load() override
    {
        dv = dataview::NewXDataView(*core::session().gConnection);
        dv->Init(grid, nullptr, commands, nullptr, 127);
        dv->setTableName(QStringLiteral("aVahedeSanjesh"));
        dv->setEditInGrid(true);
        dv->Fields().Add(QStringLiteral("VahedeSanjeshSN"), QString(), 1);
        dv->Fields().Add(QStringLiteral("VahedeSanjeshCode"), QStringLiteral("TextBox"));
        dv->Fields().Add(QStringLiteral("Dsc"), QStringLiteral("TextBox"));
        dv->setSQLOrderBy(QStringLiteral("VahedeSanjeshCode"));
        dv->Refresh(false, false);
    }
    // Types into a cell of the first row as a user does: the first key opens the cell (and
    // starts Edit), the rest go into its editor, which stays open.
    void typeIntoFirstRow(const char *column, const QString &text)
    {
        datalib::FlexGrid &g = *dv->FlexGrid();
        g.setRow(g.FixedRows());
        g.setCol(g.ColIndex(QString::fromLatin1(column)));
        g.tableView()->setFocus();
        typeKeys(g.tableView(), text.left(1));
        ASSERT_NE(g.cellEditor(), nullptr) << column;
        QTest::keyClick(g.cellEditor(), Qt::Key_A, Qt::ControlModifier);
        typeKeys(g.cellEditor(), text);
    }

    QWidget *grid = new QWidget(this);
    QWidget *commands = new QWidget(this);
    std::unique_ptr<dataview::CXDataView> dv;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (dv)
            dv->Done();
        QWidget::closeEvent(event);
    }
};

const QString kSaveChanges = QStringLiteral("تغييرات ذخيره شود؟");

// The alerts window as the monitoring screens register it over the stand-in: its load fills
// the tree for the user logged in (here one line with the user's number and name stands for
// that user's alerts).
class UsersAlerts : public mainwindow::Frm_DisplayAlerts {
public:
    void Form_Load() override
    {
        Frm_DisplayAlerts::Form_Load();
        const core::SessionState &s = core::session();
        new QTreeWidgetItem(tvwAlerts(), {QString::number(s.gUserID) + u' ' + s.gUserName});
    }
};

QStringList alertLines(QWidget *alerts)
{
    QStringList lines;
    if (auto *w = dynamic_cast<mainwindow::Frm_DisplayAlerts *>(alerts)) {
        for (int i = 0; i < w->tvwAlerts()->topLevelItemCount(); ++i)
            lines << w->tvwAlerts()->topLevelItem(i)->text(0);
    }
    return lines;
}

}  // namespace

// ------------------------------------------------------------------ load and login

// The window opens maximised, and its own place is the screen's free area too, so it fills the
// screen where no window manager acts on the maximised state.
TEST_F(MainWindowTest, TheWindowFillsTheScreenWithOrWithoutAWindowManager)
{
    mainwindow::mdiMain w;
    ASSERT_NE(w.screen(), nullptr);
    const QRect free = w.screen()->availableGeometry();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w.normalGeometry(), free);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.frameGeometry(), free);
}

TEST_F(MainWindowTest, TheLauncherWordsLogInWithoutTheDialog)
{
    core::session().gCompanyNo = 5;
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mdiMain &w = makeWindow();
    const core::SessionState &s = core::session();

    EXPECT_TRUE(s.gLoggedIn);
    EXPECT_EQ(s.gUserID, 1);
    EXPECT_EQ(s.gCompanyNo, 5) << "two words leave the company as it was";
    EXPECT_FALSE(w.tmrFirstForm()->isActive());
    EXPECT_EQ(session::frmXLogin::openDialog(), nullptr);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // The session reaches this window's services; the clock timer runs from the login on.
    EXPECT_EQ(&session::mainWindowServices(), &w);
    EXPECT_EQ(core::mainWindow(), &w);
    EXPECT_TRUE(w.TmrChangeDate()->isActive());
    EXPECT_EQ(w.TmrChangeDate()->interval(), 1);
    // The alerts window opened at the end of the login.
    ASSERT_NE(core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts")), nullptr);
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts"))->windowTitle(), QStringLiteral("هشدارها"));

    EXPECT_EQ(s.gVemakSN, Decimal::parse(std::string_view("1.101")).value());
    EXPECT_FALSE(s.gVemakName.isEmpty());
    EXPECT_FALSE(s.gLocationName.isEmpty());
    EXPECT_EQ(w.windowTitle(), expectedCaption(QFileInfo(folder.path()).fileName()));
}

TEST_F(MainWindowTest, ThePanelsShowTheSessionInTheirOrder)
{
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mdiMain &w = makeWindow();
    const core::SessionState &s = core::session();
    ASSERT_FALSE(s.gUserName.isEmpty());

    EXPECT_EQ(mdiMain::panelKeys(), (QStringList{QStringLiteral("NumLock"), QStringLiteral("CapsLock"),
                                                 QStringLiteral("Version"), QStringLiteral("CurrentUser"),
                                                 QStringLiteral("CurrentStation"), QStringLiteral("SysYear"),
                                                 QStringLiteral("Mail"), QStringLiteral("Time"), QStringLiteral("Date")}));
    EXPECT_EQ(panelTexts(w), (QStringList{QStringLiteral("NUM"), QStringLiteral("CAPS"), QStringLiteral("5.0.230"),
                                          s.gUserName, session::GetWindowsUserName(), QStringLiteral("1404"), QString(),
                                          QStringLiteral("10:15"), QStringLiteral("1404/12/19")}));
    // Num Lock is lit, Caps Lock is not: its text is greyed.
    EXPECT_TRUE(w.panel(QStringLiteral("NumLock"))->isEnabled());
    EXPECT_FALSE(w.panel(QStringLiteral("CapsLock"))->isEnabled());
    EXPECT_FALSE(w.panel(QStringLiteral("Mail"))->pixmap().isNull());

    const struct {
        const char *key;
        QString tooltip;
    } tips[] = {
        {"CurrentUser", QStringLiteral("نام كاربر")}, {"CurrentStation", QStringLiteral("ايستگاه كاري")},
        {"Mail", QStringLiteral("هشدارها")},          {"Time", QStringLiteral("ساعت")},
        {"Date", QStringLiteral("تاريخ")},            {"Version", QString()},
    };
    for (const auto &t : tips) {
        SCOPED_TRACE(t.key);
        EXPECT_EQ(w.panel(QString::fromLatin1(t.key))->toolTip(), t.tooltip);
    }

    // Lock keys whose state cannot be read leave their panels blank.
    os::FixedKeyboardState unknown(os::LockState::Unknown, os::LockState::Unknown);
    os::setKeyboardState(&unknown);
    w.NewUserInfo();
    EXPECT_EQ(w.panel(QStringLiteral("NumLock"))->text(), QString());
    EXPECT_EQ(w.panel(QStringLiteral("CapsLock"))->text(), QString());
    os::setKeyboardState(&keys);
}

TEST_F(MainWindowTest, ACompanyWordSetsTheCompanyFilter)
{
    core::session().gCompanyNo = 5;
    setLauncherWords(QStringLiteral("1"), kAdminPassword, core::TemplateEncodeStr(QStringLiteral("23")));
    makeWindow();
    EXPECT_TRUE(core::session().gLoggedIn);
    EXPECT_EQ(core::session().gCompanyNo, 23);
}

TEST_F(MainWindowTest, AWarehouseWithoutANameGivesTheFirstRunMessage)
{
    openVemak()->Execute(QStringLiteral("UPDATE aVemak SET Dsc = NULL WHERE VemakSN = 1.101"));
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    makeWindow();

    ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
    const os::MessageRequest &box = boxes.shown().first();
    EXPECT_EQ(box.text, QStringLiteral("به سيستم وماک خوش آمديد\n"
                                       "از آنجا كه شما اولين بار است كه سيستم وماک را اجرا مي كنيد\n"
                                       "بايستي يكبار انتخاب وماک نماييد در غير اينصورت سيستم درست كار نمي كند\n"
                                       "كليد F4 به شما كمك خواهد كرد\n"));
    EXPECT_EQ(box.flags, 1572912);
    EXPECT_TRUE(box.title.isEmpty());
    EXPECT_TRUE(core::session().gLoggedIn);
}

TEST_F(MainWindowTest, OneWordLeavesTheLoginToTheFirstTimerAndTheDialogLogsIn)
{
    openVemak()->Execute(QStringLiteral("UPDATE aVemak SET Dsc = NULL WHERE VemakSN = 1.101"));
    session::setCommandLineText(QStringLiteral("1"));
    mainwindow::setMenuBuilder(buildSmallMenu);
    mdiMain &w = makeWindow();
    EXPECT_FALSE(core::session().gLoggedIn);
    EXPECT_TRUE(w.tmrFirstForm()->isActive());
    EXPECT_EQ(w.tmrFirstForm()->interval(), 100);
    EXPECT_FALSE(w.TmrChangeDate()->isActive());

    // The timer's tick as Qt runs it: it fires once and opens the dialog.
    EXPECT_TRUE(QTest::qWaitFor([] { return session::frmXLogin::openDialog() != nullptr; }, 5000));
    EXPECT_FALSE(w.tmrFirstForm()->isActive());
    session::frmXLogin *dialog = session::frmXLogin::openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());

    QTest::keyClicks(dialog->txtUserID(), QStringLiteral("1"));
    QTest::keyClicks(dialog->txtPassword(), kAdminPassword);
    QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
    EXPECT_TRUE(core::session().gLoggedIn);
    EXPECT_EQ(core::session().gUserID, 1);
    // A login through the dialog gives no first-run message, whatever the warehouse's name.
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w.panel(QStringLiteral("CurrentUser"))->text(), core::session().gUserName);
    EXPECT_TRUE(w.TmrChangeDate()->isActive());
}

TEST_F(MainWindowTest, AFailedLauncherLoginLeavesTheMenusOfBeforeALogin)
{
    mainwindow::setMenuBuilder(buildSmallMenu);
    setLauncherWords(QStringLiteral("1"), QStringLiteral("not-the-password"));
    mdiMain &w = makeWindow();
    EXPECT_FALSE(core::session().gLoggedIn);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, text(session::loginText::kWrongPassword));
    EXPECT_FALSE(w.tmrFirstForm()->isActive());
    EXPECT_EQ(visibleItems(w), (QStringList{QStringLiteral("mnuExit"), QStringLiteral("mnuKalaSearch"),
                                            QStringLiteral("mnuLogin"), QStringLiteral("mnuSystemManage")}));
    // Before any login there is no warehouse connection: the caption keeps its design text.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("سيستم وماک"));
}

TEST_F(MainWindowTest, DisableMenusLeavesItsFourItemsAndTheRightsShowTheRest)
{
    mainwindow::setMenuBuilder(buildSmallMenu);
    mdiMain &w = makeWindow();
    const QStringList beforeLogin{QStringLiteral("mnuExit"), QStringLiteral("mnuKalaSearch"), QStringLiteral("mnuLogin"),
                                  QStringLiteral("mnuSystemManage")};
    EXPECT_EQ(visibleItems(w), beforeLogin);
    // Every item the window was given is found by its name.
    for (const char *name : {"mnuBaseInfo", "mnuakala", "mnuSpace", "mnuKalaSearch", "mnuWindows", "mnuExit"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(w.findMenuItem(QString::fromLatin1(name)), nullptr);
    }
    EXPECT_EQ(w.findMenuItem(QStringLiteral("mnuNone")), nullptr);

    // The clerk's rights: the base-data menu and its goods item, the quantity menu with the
    // warehouse choice, system management with login and password, the window list, exit.
    setLauncherWords(QStringLiteral("2"), kClerkPassword);
    QStringList words(3);
    session::ParseCommandLine(words);
    qint16 systemNo = session::kVemakSystemNo;
    qint32 number = 0;
    Decimal location;
    ASSERT_TRUE(session::UserLogin(systemNo, words[0], words[1], number, location));
    EXPECT_EQ(visibleItems(w), (QStringList{QStringLiteral("mnuAmaliat"), QStringLiteral("mnuBaseInfo"),
                                            QStringLiteral("mnuChangePassword"), QStringLiteral("mnuExit"),
                                            QStringLiteral("mnuLogin"), QStringLiteral("mnuSystemManage"),
                                            QStringLiteral("mnuVemakSelect"), QStringLiteral("mnuWindows"),
                                            QStringLiteral("mnuakala")}));

    // The next login starts from the minimal menus again.
    w.DisableMenus();
    EXPECT_EQ(visibleItems(w), beforeLogin);
}

// ------------------------------------------------------------------ open windows

TEST_F(MainWindowTest, IsAllFormClosedCountsEveryOtherLoadedWindow)
{
    registerPlainScreen("frmListA");
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mdiMain &w = makeWindow();
    w.show();
    QWidget *alerts = core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts"));
    ASSERT_NE(alerts, nullptr);
    ASSERT_TRUE(session::frmAccess::isLoaded());

    // The alerts window the login opened is the system's own, not a screen left open.
    EXPECT_TRUE(w.IsAllFormClosed());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A screen is.
    QWidget *screen = core::createScreen(QStringLiteral("frmListA"));
    core::showScreen(screen);
    EXPECT_FALSE(w.IsAllFormClosed());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("ابتدا كليه فرمهاي باز را ببنديد"));
    EXPECT_EQ(boxes.shown().first().flags, 48);
    EXPECT_TRUE(boxes.shown().first().title.isEmpty());

    // The caller itself does not count.
    boxes.clear();
    EXPECT_TRUE(w.IsAllFormClosed(screen));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Closed, they are gone; the rights cache, the filter form and the login dialog stay
    // loaded and do not count.
    session::frmXLogin::instance();
    qobject_cast<QMdiSubWindow *>(screen->parentWidget())->close();
    qobject_cast<QMdiSubWindow *>(alerts->parentWidget())->close();
    EXPECT_TRUE(w.IsAllFormClosed());
    EXPECT_TRUE(session::frmAccess::isLoaded());
    EXPECT_FALSE(session::frmAccess::instance().isVisible());
    processDeletes();
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts")), nullptr);

    // A hidden window of the program is still loaded.
    auto *hidden = new QWidget();
    hidden->setObjectName(QStringLiteral("frmHidden"));
    EXPECT_FALSE(w.IsAllFormClosed());
    delete hidden;
    EXPECT_TRUE(w.IsAllFormClosed());
    core::clearScreenRegistry();
}

TEST_F(MainWindowTest, PanelClicksOpenTheAlertsTheChooserAndTheLogin)
{
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mdiMain &w = makeWindow();
    w.show();
    QWidget *alerts = core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts"));
    ASSERT_NE(alerts, nullptr);

    // "Mail": the open alerts window is brought forward, not made again.
    QTest::mouseClick(w.panel(QStringLiteral("Mail")), Qt::LeftButton);
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts")), alerts);
    EXPECT_EQ(w.mdiArea()->activeSubWindow(), alerts->parentWidget());
    EXPECT_EQ(alerts->parentWidget()->pos(), QPoint(0, 0));
    EXPECT_EQ(alerts->size(), QSize(360, 420));
    qobject_cast<QMdiSubWindow *>(alerts->parentWidget())->close();
    processDeletes();
    QTest::mouseClick(w.panel(QStringLiteral("Mail")), Qt::LeftButton);
    QWidget *again = core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    qobject_cast<QMdiSubWindow *>(again->parentWidget())->close();
    processDeletes();

    // "SysYear": the administrator's right on the chooser is 15, so nothing opens.
    ASSERT_EQ(session::GetAccessRight(QStringLiteral("mnuVemakSelect")), 15);
    QTest::mouseClick(w.panel(QStringLiteral("SysYear")), Qt::LeftButton);
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmSelectVemak")), nullptr);

    // "CurrentUser": the login dialog, every other window being closed.
    QTest::mouseClick(w.panel(QStringLiteral("CurrentUser")), Qt::LeftButton);
    ASSERT_NE(session::frmXLogin::openDialog(), nullptr);
    EXPECT_TRUE(session::frmXLogin::openDialog()->isVisible());
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(MainWindowTest, TheClerksYearPanelOpensTheChooser)
{
    setLauncherWords(QStringLiteral("2"), kClerkPassword);
    mdiMain &w = makeWindow();
    w.show();
    ASSERT_EQ(session::GetAccessRight(QStringLiteral("mnuVemakSelect")), 8);
    const qint64 formLines = logLines(QStringLiteral("Form"));

    // The alerts window the login opened stays open and the chooser opens beside it.
    ASSERT_NE(core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts")), nullptr);
    QTest::mouseClick(w.panel(QStringLiteral("SysYear")), Qt::LeftButton);
    QWidget *chooser = core::findLoadedScreen(QStringLiteral("frmSelectVemak"));
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(logLines(QStringLiteral("Form")), formLines + 1);
    chooser->close();
}

// F4 and the login item, the alerts window open: they open; another screen open: they are
// refused with the message, and open once it is closed. A report's preview counts while the
// user sees it; left by its «بازگشت», it is closed (it stays made, for the next run) and no
// longer holds them up.
TEST_F(MainWindowTest, TheWarehouseChoiceAndTheLoginOpenBesideTheAlertsWindowNotBesideAScreen)
{
    registerPlainScreen("frmListA");
    mainwindow::setMenuBuilder(buildSmallMenu);
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mdiMain &w = makeWindow();
    w.show();
    ASSERT_NE(core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts")), nullptr);
    QAction *f4 = w.findMenuItem(QStringLiteral("mnuVemakSelect"));
    QAction *login = w.findMenuItem(QStringLiteral("mnuLogin"));
    ASSERT_NE(f4, nullptr);
    ASSERT_NE(login, nullptr);

    // A report as the program's reports are: the shared viewer set-up and toolbar dispatch.
    reportman::Report report;
    report.setCaption(QStringLiteral("گزارش كاردكس پيمانكاران"));
    report.onReportStart([&report] {
        bool flag = true;
        dataview::SetupReportViewer(report, flag);
    });
    report.onToolbarClick([&report](reportman::ToolbarTool &tool) { dataview::HandleReportToolbar(report, tool); });

    enum class Open { Nothing, Screen, Report, ReportLeft };
    const struct {
        const char *name;
        Open open;
        bool opens;
    } cases[] = {{"only the alerts window open", Open::Nothing, true},
                 {"a screen open", Open::Screen, false},
                 {"a report shown", Open::Report, false},
                 {"a report left by its back tool", Open::ReportLeft, true},
                 {"the same report shown again", Open::Report, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *screen = nullptr;
        if (c.open == Open::Screen) {
            screen = core::createScreen(QStringLiteral("frmListA"));
            core::showScreen(screen);
        }
        if (c.open == Open::Report || c.open == Open::ReportLeft) {
            report.Show();
            ASSERT_TRUE(report.viewer()->isVisible());
        }
        if (c.open == Open::ReportLeft) {
            reportman::ToolbarTool *back = report.viewer()->toolByCaption(QStringLiteral("بازگشت"));
            ASSERT_NE(back, nullptr);
            back->action()->trigger();
            QApplication::processEvents();
            ASSERT_FALSE(report.viewer()->isVisible());
        }
        boxes.clear();
        f4->trigger();
        QWidget *chooser = core::findLoadedScreen(QStringLiteral("frmSelectVemak"));
        EXPECT_EQ(chooser != nullptr, c.opens);
        if (chooser)
            chooser->close();
        processDeletes();
        login->trigger();
        QWidget *dialog = session::frmXLogin::openDialog();
        EXPECT_EQ(dialog && dialog->isVisible(), c.opens);
        if (dialog)
            dialog->close();
        if (c.opens) {
            EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        } else {
            EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("ابتدا كليه فرمهاي باز را ببنديد")));
        }
        if (screen)
            qobject_cast<QMdiSubWindow *>(screen->parentWidget())->close();
        report.Close();
        processDeletes();
    }
    core::clearScreenRegistry();
}

// A catalogue report's preview is a window of its own, and slips behind the main window as
// soon as the menu is used. «ورود كاربر» then refuses with the preview in sight: brought
// forward with the message, and listed under «فرم هاي باز», from where it comes forward too.
TEST_F(MainWindowTest, ALoginRefusedForAPreviewBehindTheWindowBringsItForwardAndListsIt)
{
    registerPlainScreen("frmListA");
    mainwindow::setMenuBuilder(buildSmallMenu);
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mdiMain &w = makeWindow();
    w.show();
    QAction *login = w.findMenuItem(QStringLiteral("mnuLogin"));
    ASSERT_NE(login, nullptr);
    reportman::Report report;
    report.setCaption(QStringLiteral("فهرست كالاها"));
    report.Show();
    reportman::ReportViewer *preview = report.viewer();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    QWidget *screen = core::createScreen(QStringLiteral("frmListA"));
    screen->setWindowTitle(QStringLiteral("A"));
    core::showScreen(screen);
    const auto behind = [&] {
        w.raise();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    };

    for (const bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "the preview minimised" : "the preview behind");
        behind();
        if (minimised)
            preview->showMinimized();
        boxes.clear();
        login->trigger();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ابتدا كليه فرمهاي باز را ببنديد")});
        EXPECT_EQ(session::frmXLogin::openDialog() && session::frmXLogin::openDialog()->isVisible(), false);
        EXPECT_TRUE(QTest::qWaitForWindowActive(preview)) << "the preview is brought forward";
        EXPECT_FALSE(preview->isMinimized());
        EXPECT_EQ(w.mdiArea()->activeSubWindow(), screen->parentWidget()) << "the screen is the area's active child";
    }

    // The list: the children of the area, then the preview.
    behind();
    QMenu *list = w.windowListMenu();
    Q_EMIT list->aboutToShow();
    QStringList entries;
    for (const QAction *a : list->actions())
        entries << a->text();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_TRUE(entries.contains(QStringLiteral("&%1 A").arg(entries.size() - 1))) << entries.join(u'|').toStdString();
    EXPECT_EQ(entries.last(), QStringLiteral("&%1 %2").arg(entries.size()).arg(preview->windowTitle()));
    list->actions().last()->trigger();
    EXPECT_TRUE(QTest::qWaitForWindowActive(preview));

    // Closed, it is neither counted nor listed.
    report.Close();
    qobject_cast<QMdiSubWindow *>(screen->parentWidget())->close();
    processDeletes();
    Q_EMIT list->aboutToShow();
    for (const QAction *a : list->actions())
        EXPECT_FALSE(a->text().endsWith(preview->windowTitle())) << a->text().toStdString();
    boxes.clear();
    EXPECT_TRUE(w.IsAllFormClosed());
    EXPECT_TRUE(boxes.shown().isEmpty());
    core::clearScreenRegistry();
}

// Under a window manager the message of a refused login belonged to the main window, which the
// manager raised with it over the preview just brought forward, and activated again when it
// closed. The preview, behind the main window or minimised, stays above it with the message
// (the message is the preview's) and after it; checked on the stacking order a window manager
// keeps, with the real message box.
TEST_F(MainWindowTest, ALoginRefusedForAPreviewKeepsItAboveTheMainWindowWithTheMessageAndAfter)
{
    mainwindow::setMenuBuilder(buildSmallMenu);
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    test::WindowStacking stacking;
    mdiMain &w = makeWindow();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QAction *login = w.findMenuItem(QStringLiteral("mnuLogin"));
    ASSERT_NE(login, nullptr);
    reportman::Report report;
    report.setCaption(QStringLiteral("فهرست كالاها"));
    report.Show();
    reportman::ReportViewer *preview = report.viewer();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));

    // The box the program shows, over the window it takes as its owner; read while it is up.
    class RealBox final : public os::MessageBoxHandler {
    public:
        RealBox(const test::WindowStacking &stacking, QWidget *preview, QWidget *main)
            : m_stacking(stacking), m_preview(preview), m_main(main)
        {
        }
        int show(const os::MessageRequest &request) override
        {
            texts << request.text;
            QPointer<QMessageBox> box = datalib::makeMessageBox(request, datalib::messageBoxOwner());
            QTimer::singleShot(0, box, [this, box] {
                QTest::qWait(50);
                owner = box->parentWidget();
                previewAboveMain = m_stacking.above(m_preview, m_main);
                boxOnTop = m_stacking.top() == box;
                box->accept();
            });
            box->exec();
            delete box.data();
            return os::MbResultOk;
        }
        void clear()
        {
            texts.clear();
            owner = nullptr;
            previewAboveMain = boxOnTop = false;
        }
        QStringList texts;
        QWidget *owner = nullptr;
        bool previewAboveMain = false;
        bool boxOnTop = false;

    private:
        const test::WindowStacking &m_stacking;
        QWidget *m_preview;
        QWidget *m_main;
    };
    RealBox box(stacking, preview, &w);
    os::setMessageBoxHandler(&box);
    auto restore = qScopeGuard([this] { os::setMessageBoxHandler(&boxes); });

    for (const bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "the preview minimised" : "the preview behind");
        w.raise();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        if (minimised)
            preview->showMinimized();
        ASSERT_FALSE(stacking.above(preview, &w));
        box.clear();
        login->trigger();
        ASSERT_EQ(box.texts, QStringList{QStringLiteral("ابتدا كليه فرمهاي باز را ببنديد")});
        EXPECT_EQ(box.owner, preview) << "the message is the preview's";
        EXPECT_TRUE(box.boxOnTop);
        EXPECT_TRUE(box.previewAboveMain) << "with the message";
        QTest::qWait(50);
        EXPECT_TRUE(stacking.above(preview, &w)) << "after the message";
        EXPECT_EQ(stacking.top(), preview);
        EXPECT_FALSE(preview->isMinimized());
    }
    report.Close();
}

// What a preview offers follows the user logged in: the administrator is offered the set-up's
// tools, the clerk who may only look at reports (view only on «AccessPrint») none of them, on a
// data view's print and on a report of the report manager, through each change of user made
// with «ورود كاربر».
TEST_F(MainWindowTest, EveryPreviewOffersWhatTheUserLoggedInMayThroughEachChangeOfUser)
{
    const core::ReportManagerFactory previous =
        core::setReportManagerFactory([] { return std::make_shared<dataview::CReportMan>(); });
    auto restore = qScopeGuard([previous] { core::setReportManagerFactory(previous); });
    mainwindow::setMenuBuilder(buildSmallMenu);
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mdiMain &w = makeWindow();
    w.show();
    ASSERT_EQ(core::session().gUserID, 1);

    const auto logIn = [&w, this](const char *user, const QString &password) {
        w.findMenuItem(QStringLiteral("mnuLogin"))->trigger();
        session::frmXLogin *dialog = session::frmXLogin::openDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible()) << boxes.texts().join(u'|').toStdString();
        dialog->txtUserID()->clear();
        QTest::keyClicks(dialog->txtUserID(), QString::fromLatin1(user));
        QTest::keyClicks(dialog->txtPassword(), password);
        QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
        ASSERT_EQ(core::session().gUserID, QString::fromLatin1(user).toInt());
    };
    const auto checkPreviews = [&](bool viewOnly) {
        // A data view's print.
        {
            UnitsScreen screen;
            screen.Form_Load();
            screen.show();
            QTest::mouseClick(screen.commands->findChild<QToolButton *>(QStringLiteral("Print")), Qt::LeftButton);
            auto *ctrl = screen.dv->FlexGrid()->findChild<datalib::GridReportCtrl *>();
            ASSERT_TRUE(ctrl && ctrl->reportForm());
            reportman::Report &print = ctrl->reportForm()->report();
            SCOPED_TRACE("a data view's print");
            test::expectOffered(*print.viewer(), viewOnly, true, {QStringLiteral("Design")});
            print.Close();
            screen.close();
            processDeletes();
        }
        // A report of the report manager.
        auto *reports = dynamic_cast<dataview::CReportMan *>(core::session().gReportMan.get());
        ASSERT_NE(reports, nullptr);
        session::InitReportBaseData();
        reports->GetReport(0, QStringLiteral("TypeOfNerkh"), QString());
        ASSERT_FALSE(reports->openReports().isEmpty()) << boxes.texts().join(u'|').toStdString();
        SCOPED_TRACE("a report of the report manager");
        test::expectOffered(*reports->openReports().last()->viewer(), viewOnly, !viewOnly);
        reports->openReports().last()->Close();
        processDeletes();
    };

    {
        SCOPED_TRACE("the administrator");
        checkPreviews(false);
    }
    logIn("2", kClerkPassword);
    {
        SCOPED_TRACE("the clerk");
        checkPreviews(true);
    }
    logIn("1", kAdminPassword);
    {
        SCOPED_TRACE("the administrator again");
        checkPreviews(false);
    }
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("ابتدا كليه فرمهاي باز را ببنديد")));
}

// The alerts window stays open when the user logs in again through the menu (it is not a
// screen the login asks to close): the new login loads it anew, with the alerts of the user
// who has just logged in; the "Mail" panel then only brings that one forward.
TEST_F(MainWindowTest, ALoginThroughTheMenuLoadsTheAlertsWindowAnewForTheNewUser)
{
    core::registerScreen<UsersAlerts>(QStringLiteral("Frm_DisplayAlerts"));
    mainwindow::setMenuBuilder(buildSmallMenu);
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mdiMain &w = makeWindow();
    w.show();
    const QString admin = core::session().gUserName;
    QPointer<QWidget> first = core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(alertLines(first), QStringList{QStringLiteral("1 ") + admin});
    // The user moved it aside.
    first->parentWidget()->move(120, 80);

    w.findMenuItem(QStringLiteral("mnuLogin"))->trigger();
    session::frmXLogin *dialog = session::frmXLogin::openDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible()) << boxes.texts().join(u'|').toStdString();
    dialog->txtUserID()->clear();
    QTest::keyClicks(dialog->txtUserID(), QStringLiteral("2"));
    QTest::keyClicks(dialog->txtPassword(), kClerkPassword);
    QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
    ASSERT_TRUE(core::session().gLoggedIn);
    ASSERT_EQ(core::session().gUserID, 2);
    EXPECT_NE(core::session().gUserName, admin);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // One alerts window, loaded for the clerk, in its place at the top left.
    processDeletes();
    EXPECT_TRUE(first.isNull()) << "the first user's window is gone";
    QStringList alertsWindows;
    for (QWidget *loaded : core::loadedWindows()) {
        if (core::screenClassName(loaded) == QLatin1String("Frm_DisplayAlerts"))
            alertsWindows << loaded->windowTitle();
    }
    EXPECT_EQ(alertsWindows, QStringList{QStringLiteral("هشدارها")});
    QWidget *alerts = core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts"));
    ASSERT_NE(alerts, nullptr);
    EXPECT_TRUE(alerts->isVisible());
    EXPECT_EQ(alertLines(alerts), QStringList{QStringLiteral("2 ") + core::session().gUserName});
    EXPECT_EQ(alerts->parentWidget()->pos(), QPoint(0, 0));

    // "Mail" brings it forward as it is, not loaded again.
    QTest::mouseClick(w.panel(QStringLiteral("Mail")), Qt::LeftButton);
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts")), alerts);
    EXPECT_EQ(alertLines(alerts), QStringList{QStringLiteral("2 ") + core::session().gUserName});
    EXPECT_EQ(w.mdiArea()->activeSubWindow(), alerts->parentWidget());
    core::clearScreenRegistry();
}

TEST_F(MainWindowTest, TheFileDialogAsksWithTheCallersFilterAndGivesEmptyOnCancel)
{
    mdiMain &w = makeWindow();
    dialogs.answer(QStringLiteral("/tmp/list.xls"));
    EXPECT_EQ(w.GetFileName_MdiMain(QStringLiteral("Excel Format (*.xls)|*.xls"), QStringLiteral(".xls"), false),
              QStringLiteral("/tmp/list.xls"));
    EXPECT_EQ(w.GetFileName_MdiMain(QStringLiteral("Text (*.txt)|*.txt"), QStringLiteral(".txt"), true), QString());
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(dialogs.asked()[0].mode, os::FileDialogRequest::Save);
    EXPECT_EQ(dialogs.asked()[0].filter, QStringLiteral("Excel Format (*.xls)|*.xls"));
    EXPECT_EQ(dialogs.asked()[0].defaultExtension, QStringLiteral(".xls"));
    EXPECT_TRUE(dialogs.asked()[0].title.isEmpty());
    EXPECT_EQ(dialogs.asked()[1].mode, os::FileDialogRequest::Open);
}

TEST_F(MainWindowTest, TheWindowListShowsTheOpenChildWindowsAndActivatesTheChosenOne)
{
    core::registerScreen(core::ScreenClass{QStringLiteral("frmListA"), [] { return new PlainScreen(); },
                                          core::ScreenPlacement::MdiChild, QByteArray()});
    mainwindow::setMenuBuilder(buildSmallMenu);
    mdiMain &w = makeWindow();
    w.show();
    QWidget *a = core::createScreen(QStringLiteral("frmListA"));
    a->setWindowTitle(QStringLiteral("A"));
    core::showScreen(a);
    QWidget *b = core::createScreen(QStringLiteral("frmListA"));
    b->setWindowTitle(QStringLiteral("B"));
    core::showScreen(b);
    w.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(b->parentWidget()));

    QMenu *list = w.windowListMenu();
    ASSERT_NE(list, nullptr);
    Q_EMIT list->aboutToShow();
    Q_EMIT list->aboutToShow();  // made anew, not added twice
    ASSERT_EQ(list->actions().size(), 2);
    EXPECT_EQ(list->actions()[0]->text(), QStringLiteral("&1 A"));
    EXPECT_EQ(list->actions()[1]->text(), QStringLiteral("&2 B"));
    EXPECT_FALSE(list->actions()[0]->isChecked());
    EXPECT_TRUE(list->actions()[1]->isChecked());
    list->actions()[0]->trigger();
    EXPECT_EQ(w.mdiArea()->activeSubWindow(), a->parentWidget());
    core::clearScreenRegistry();
}

// ------------------------------------------------------------------ unload

namespace {

class ReportCallRecorder final : public core::ReportManager {
public:
    void setTemplate(std::shared_ptr<datalib::SystemObject>) override {}
    void SetUserID(qint32, bool, const QString &, const QString &, const QString &) override {}
    void DefineConnection(std::shared_ptr<datalib::Connection>) override {}
    void InitBaseData(qint16, const Decimal &) override {}
    void GetReport(const QVariant &, const QString &, const QString &) override {}
    void ShowReport(const QString &, const QString &, const QVariantList &) override {}
    bool hasPrintOut(const QString &) const override { return false; }
    void setRpUserName(const QString &userName) override { m_userName = userName; }
    QString rpUserName() const override { return m_userName; }
    void Done() override { ++done; }
    int done = 0;

private:
    QString m_userName;
};

}  // namespace

TEST_F(MainWindowTest, TheReportManagerGetsTheUsersNameAndIsDoneAtTheEnd)
{
    auto manager = std::make_shared<ReportCallRecorder>();
    const core::ReportManagerFactory previous = core::setReportManagerFactory([manager] { return manager; });
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mdiMain &w = makeWindow();
    w.show();
    ASSERT_EQ(core::session().gReportMan, manager);
    EXPECT_FALSE(core::session().gUserName.isEmpty());
    EXPECT_EQ(manager->rpUserName(), core::session().gUserName);

    w.close();
    EXPECT_EQ(manager->done, 1);
    EXPECT_FALSE(core::session().gReportMan);
    core::setReportManagerFactory(previous);
}

TEST_F(MainWindowTest, ClosingTheWindowLogsOutAndReleasesTheSession)
{
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mdiMain &w = makeWindow();
    w.show();
    ASSERT_TRUE(core::session().gTemplate);
    os::clearKeyboardLayoutRequest();

    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(logLines(QStringLiteral("LogOut")), 1);
    const datalib::Recordset line = openVemak()->Execute(
        QStringLiteral("SELECT UserID, PrimaryKey, Status, FieldsName, FieldsValueOld FROM aLogs WHERE TableName = 'LogOut'"));
    EXPECT_EQ(line.value(u"UserID").toInt(), 1);
    EXPECT_EQ(line.value(u"FieldsName").toString(), QStringLiteral("LogOut of System Vemak"));
    EXPECT_FALSE(session::frmAccess::isLoaded());
    EXPECT_EQ(os::lastRequestedKeyboardLayout(), QString::fromUtf16(os::kEnglishKeyboardLayout));
    EXPECT_FALSE(core::session().gReportMan);
    EXPECT_FALSE(core::session().gTemplate);
    EXPECT_FALSE(w.TmrChangeDate()->isActive());
    // The child windows closed with it.
    processDeletes();
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, ClosingBeforeAnyLoginWritesNoLogoutLine)
{
    mdiMain &w = makeWindow();
    w.show();
    w.close();
    EXPECT_EQ(logLines(QStringLiteral("LogOut")), 0);
    EXPECT_FALSE(core::session().gTemplate);
}

TEST_F(MainWindowTest, TheExitItemUnloadsAndEndsTheProgram)
{
    mainwindow::setMenuBuilder(buildSmallMenu);
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mdiMain &w = makeWindow();
    w.show();
    w.findMenuItem(QStringLiteral("mnuExit"))->trigger();
    EXPECT_EQ(exits.codes(), QList<int>{session::ExitNormal});
    EXPECT_EQ(logLines(QStringLiteral("LogOut")), 1);
    EXPECT_FALSE(w.isVisible());
}

// ------------------------------------------------------------------ closing with a row edited

namespace {

// The main window after a login, with the units screen open in its area.
class ClosingWithAnEditedScreen : public MainWindowTest {
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        core::clearScreenRegistry();
    }
    UnitsScreen *openUnits()
    {
        core::registerScreen<UnitsScreen>(QStringLiteral("frmUnitsTest"));
        mainwindow::setMenuBuilder(buildSmallMenu);
        setLauncherWords(QStringLiteral("1"), kAdminPassword);
        makeWindow().show();
        auto *units = static_cast<UnitsScreen *>(core::createScreen(QStringLiteral("frmUnitsTest")));
        core::showScreen(units);
        return units;
    }
};

}  // namespace

TEST_F(ClosingWithAnEditedScreen, CancelKeepsAllOpenAndNoDropsTheEdit)
{
    UnitsScreen *units = openUnits();
    mdiMain &w = *window;
    units->typeIntoFirstRow("Dsc", QStringLiteral("دانه"));
    ASSERT_EQ(units->dv->State(), 2);
    auto stored = [this] {
        return openVemak()->scalar(QStringLiteral("SELECT Dsc FROM aVahedeSanjesh WHERE VahedeSanjeshSN = 1.101")).toString();
    };

    // The exit item, Cancel: the program, the screen and the edit stay; no logout.
    boxes.answer(os::MbResultCancel);
    w.findMenuItem(QStringLiteral("mnuExit"))->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{kSaveChanges});
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("واحد سنجش"));
    EXPECT_TRUE(exits.codes().isEmpty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(units->isVisible());
    EXPECT_EQ(units->dv->State(), 2);
    EXPECT_EQ(units->dv->Fields()(QStringLiteral("Dsc")).Value().toString(), QStringLiteral("دانه"));
    EXPECT_EQ(logLines(QStringLiteral("LogOut")), 0);
    EXPECT_TRUE(core::session().gTemplate);

    // The window's close, No: the edit is dropped and everything closes.
    boxes.clear();
    boxes.answer(os::MbResultNo);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(boxes.texts(), QStringList{kSaveChanges});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stored(), QStringLiteral("عدد"));
    EXPECT_EQ(logLines(QStringLiteral("LogOut")), 1);
    processDeletes();
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
}

TEST_F(ClosingWithAnEditedScreen, YesSavesAndARefusedSaveKeepsTheProgramOpen)
{
    UnitsScreen *units = openUnits();
    mdiMain &w = *window;
    units->typeIntoFirstRow("VahedeSanjeshCode", QStringLiteral("يك"));
    ASSERT_EQ(units->dv->State(), 2);
    auto storedCode = [this] {
        return openVemak()->scalar(QStringLiteral("SELECT VahedeSanjeshCode FROM aVahedeSanjesh WHERE VahedeSanjeshSN = 1.101"));
    };

    // Yes, but the code is not a number: the save says so and everything stays open.
    boxes.answer(os::MbResultYes);
    w.findMenuItem(QStringLiteral("mnuExit"))->trigger();
    ASSERT_EQ(boxes.shown().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.shown()[0].text, kSaveChanges);
    EXPECT_EQ(boxes.shown()[1].flags & 0xF0, os::MbCritical);
    EXPECT_TRUE(exits.codes().isEmpty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(units->isVisible());
    EXPECT_EQ(units->dv->State(), 2);
    EXPECT_EQ(storedCode().toInt(), 1);
    EXPECT_EQ(logLines(QStringLiteral("LogOut")), 0);

    // The user writes a number and exits again: Yes stores the row, the program ends.
    units->typeIntoFirstRow("VahedeSanjeshCode", QStringLiteral("71"));
    boxes.clear();
    boxes.answer(os::MbResultYes);
    w.findMenuItem(QStringLiteral("mnuExit"))->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{kSaveChanges});
    EXPECT_EQ(storedCode().toInt(), 71);
    EXPECT_EQ(exits.codes(), QList<int>{session::ExitNormal});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(logLines(QStringLiteral("LogOut")), 1);
}

// ------------------------------------------------------------------ an error escaping a handler

namespace {

const QString kLostServer = QStringLiteral("ارتباط با سرور برقرار نيست");
const QString kTimerFailed = QStringLiteral("پيام هاي سرور خوانده نشد");
const QString kKeyFailed = QStringLiteral("مانده كالا خوانده نشد");
const QString kReportFailed = QStringLiteral("گزارش ساخته نشد");

// A report manager whose report fails as a lost server would.
class FailingReports final : public core::ReportManager {
public:
    void setTemplate(std::shared_ptr<datalib::SystemObject>) override {}
    void SetUserID(qint32, bool, const QString &, const QString &, const QString &) override {}
    void DefineConnection(std::shared_ptr<datalib::Connection>) override {}
    void InitBaseData(qint16, const Decimal &) override {}
    void GetReport(const QVariant &, const QString &, const QString &) override { throw DbError(kReportFailed); }
    void ShowReport(const QString &, const QString &, const QVariantList &) override {}
    bool hasPrintOut(const QString &) const override { return true; }
    void setRpUserName(const QString &) override {}
    QString rpUserName() const override { return {}; }
    void Done() override {}
};

// A field of a screen whose key handler fails on F9 (a stock figure asked of the server).
class StockKeys final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F9)
            throw DbError(kKeyFailed);
        QLineEdit::keyPressEvent(event);
    }
};

// The main window after a login with two screens in its area: the units with a row being
// edited, and the quantity report list.
class AnErrorEscapingAHandler : public ClosingWithAnEditedScreen {
protected:
    void SetUp() override
    {
        ClosingWithAnEditedScreen::SetUp();
        mainwindow::registerMenuTreeScreens();
    }
    mainwindow::frmReportSelect *openReportList()
    {
        mainwindow::ShowReportList(1);
        return qobject_cast<mainwindow::frmReportSelect *>(core::findLoadedScreen(mainwindow::kReportListScreen, 1));
    }
    QString programLog() const
    {
        QFile file(programDir.file(QStringLiteral("Vemak.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Runs the loop until the scripted boxes have shown `count` boxes or five seconds passed.
    bool waitForBoxes(int count)
    {
        for (int i = 0; i < 1000 && boxes.shown().size() < count; ++i)
            QTest::qWait(5);
        return boxes.shown().size() >= count;
    }
    void expectTheErrorBox(const QString &message)
    {
        ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.shown().first().text, message);
        EXPECT_EQ(boxes.shown().first().flags, os::MbCritical | os::MbRightAlign | os::MbRtlReading);
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("خطا"));
        EXPECT_TRUE(programLog().contains(message));
        boxes.clear();
    }
};

}  // namespace

TEST_F(AnErrorEscapingAHandler, AClickATimerAndAKeyShowTheErrorAndLeaveTheProgramTheScreensAndTheEdit)
{
    UnitsScreen *units = openUnits();
    mdiMain &w = *window;
    units->typeIntoFirstRow("Dsc", QStringLiteral("دانه"));
    ASSERT_EQ(units->dv->State(), 2);
    QPointer<mainwindow::frmReportSelect> list = openReportList();
    ASSERT_NE(list, nullptr);
    const qsizetype subWindows = w.mdiArea()->subWindowList().size();
    ASSERT_GE(subWindows, 2);
    boxes.clear();

    // A button of the report list whose click fails with a server's error.
    auto *refresh = new QPushButton(QStringLiteral("بازخواني"), list);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    QObject::connect(refresh, &QPushButton::clicked, list, [] { throw DbError(kLostServer); });
    refresh->show();
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(waitForBoxes(1));
    expectTheErrorBox(kLostServer);
    EXPECT_TRUE(programLog().contains(QStringLiteral("cmdRefresh")));

    // A timer of the screen whose slot fails: shown, and the timer goes on.
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(5);
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, list, [&ticks] {
        ++ticks;
        throw DbError(kTimerFailed);
    });
    timer.start();
    ASSERT_TRUE(waitForBoxes(1));
    expectTheErrorBox(kTimerFailed);
    timer.start();
    ASSERT_TRUE(waitForBoxes(1));
    EXPECT_EQ(ticks, 2);
    expectTheErrorBox(kTimerFailed);

    // A key whose handler fails.
    auto *amount = new StockKeys(list);
    amount->show();
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_F9);
    ASSERT_TRUE(waitForBoxes(1));
    expectTheErrorBox(kKeyFailed);
    QTest::keyClicks(amount, QStringLiteral("12"));
    EXPECT_EQ(amount->text(), QStringLiteral("12"));

    // The screen's own handling stays: the list's report button shows its own box, and the
    // guard logs nothing of it.
    core::session().gReportMan = std::make_shared<FailingReports>();
    datalib::FlexGrid *grid = list->viewer()->FlexGrid();
    grid->setRow(grid->FixedRows() + 1);
    QTest::mouseClick(list->cmdReportSelect(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, kReportFailed);
    EXPECT_EQ(boxes.shown().first().flags, int(os::MbCritical));
    EXPECT_TRUE(boxes.shown().first().title.isEmpty());
    EXPECT_FALSE(programLog().contains(QStringLiteral("cmdReportSelect")));
    core::session().gReportMan.reset();
    boxes.clear();

    // The program, both screens and the unsaved edit are all still there.
    EXPECT_TRUE(exits.codes().isEmpty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), subWindows);
    ASSERT_FALSE(list.isNull());
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(units->isVisible());
    EXPECT_EQ(units->dv->State(), 2);
    EXPECT_EQ(units->dv->Fields()(QStringLiteral("Dsc")).Value().toString(), QStringLiteral("دانه"));
    EXPECT_TRUE(core::session().gTemplate);

    // The edit is the user's to keep or drop: dropped here, and the program closes.
    boxes.answer(os::MbResultNo);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(boxes.texts(), QStringList{kSaveChanges});
}

TEST_F(MainWindowTest, TheClientSizeIsKeptInTwips)
{
    mdiMain &w = makeWindow();
    w.show();
    w.resize(900, 600);
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(core::session().gMdiWidth, float(w.mdiArea()->width()) * 15);
    EXPECT_FLOAT_EQ(core::session().gMdiHeight, float(w.mdiArea()->height()) * 15);
    EXPECT_GT(core::session().gMdiWidth, 0);
}

TEST_F(MainWindowTest, TheWindowOpensMaximisedWithItsChildrenInsideAndScrollsToOneMovedOut)
{
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mdiMain &w = makeWindow();
    // The alerts window opened at the end of the login, before the window was shown.
    QWidget *alerts = core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts"));
    ASSERT_NE(alerts, nullptr);
    auto *sub = qobject_cast<QMdiSubWindow *>(alerts->parentWidget());
    ASSERT_NE(sub, nullptr);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.isMaximized());
    QMdiArea *area = w.mdiArea();
    EXPECT_TRUE(QTest::qWaitFor([&] { return area->viewport()->rect().contains(sub->geometry()); }))
        << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height();

    // Moved partly out by the user, it stays there and the area scrolls to it.
    const QPoint outside(area->viewport()->width() - 40, 10);
    sub->move(outside);
    EXPECT_TRUE(QTest::qWaitFor([&] { return area->horizontalScrollBar()->isVisible(); }));
    EXPECT_GT(area->horizontalScrollBar()->maximum(), area->horizontalScrollBar()->minimum());
}

// ------------------------------------------------------------------ the picture

TEST_F(MainWindowTest, APictureAfterTheLoginShowsTheMenusFromTheRightAndThePanelsInOrder)
{
    mainwindow::setMenuBuilder(buildSmallMenu);
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mdiMain &w = makeWindow();
    w.show();
    QCoreApplication::processEvents();

    const QImage picture = w.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../screenshots"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/mainwindow-after-login.png")));

    // The first top-level menu stands at the right edge of the menu bar.
    QMenuBar *bar = w.menuBar();
    const QList<QAction *> menus = bar->actions();
    ASSERT_FALSE(menus.isEmpty());
    ASSERT_TRUE(menus.first()->isVisible());
    const QRect first = bar->actionGeometry(menus.first());
    EXPECT_GT(first.left(), bar->width() / 2);
    EXPECT_GE(first.right(), bar->width() - 20);
    for (int i = 1; i < menus.size(); ++i) {
        if (menus[i]->isVisible()) {
            EXPECT_LT(bar->actionGeometry(menus[i]).left(), first.left()) << i;
        }
    }

    // The panels run from the right edge leftwards in their order, each showing its text.
    int previousRight = w.statusBar()->width() + 1;
    for (const QString &key : mdiMain::panelKeys()) {
        SCOPED_TRACE(key.toStdString());
        QLabel *panel = w.panel(key);
        ASSERT_TRUE(panel->isVisible());
        const QRect at = QRect(panel->mapTo(&w, QPoint(0, 0)), panel->size());
        EXPECT_LT(at.right(), previousRight);
        previousRight = at.left();
        EXPECT_TRUE(picture.rect().contains(at));
    }
    EXPECT_EQ(w.panel(QStringLiteral("Version"))->text(), QStringLiteral("5.0.230"));
    EXPECT_EQ(w.panel(QStringLiteral("Date"))->text(), QStringLiteral("1404/12/19"));
}
