// The screen tour behind scripts/screenshots: the program's main window on a fresh copy of
// the demo folder, logged in as the demo administrator from the launcher's words, opens every
// registered base-data, administration and gate screen and the older document screen as its menu
// item does (one that no item opens as the registry shows any screen, after the values its caller
// would hand over), then the document, money, pricing, accounting,
// permit, laboratory and stocktaking windows, the ordering parameters, the slow-moving goods'
// decision, the contractors' kardex and summary report and the accounting system's cost reports
// from their menu items, and windows in a state a
// user reaches from there (the pricing window's document list), saves a picture of the
// display for each, and lists every child window that does not lie wholly inside the visible
// MDI area (and every window of its own that does not lie on the display), every control
// squeezed below its text or grid with room for fewer rows than a grid keeps
// (test::squeezedControls), and every window of its own whose title is wider than it
// (test::elidedTitle): the small dialogs of the menu (the warehouse and year choice, the
// location, the password) and the value dialogs of the catalogue reports among them. Then each
// refusal that names a file or folder ("path-refusals": a file gone at the start and at a save,
// a -wal at the file-size limit, a workbook that cannot be written), in the program's box, for
// people to see the path whole and left to right. Last, a
// catalogue report's preview behind the main window, then minimised, and «ورود كاربر»: the
// preview must stand above the main window in the display's stacking order while the refusal
// shows (a real message box) and after it.
//
// Usage: vemak_screen_tour <folder for the pictures> [screen-or-item,screen-or-item,...]
// Exit code 0 when every child window lay inside the area, no control was squeezed, every title
// fitted, every driven state was reached and no preview was covered, 1 otherwise, 2 when the tour could not start. Meant for a virtual display (xvfb-run); it also runs offscreen, where the
// pictures are the main window's own drawing.
//
// Message boxes are answered with their default button and printed; nothing waits for a user.

#include "accounting/Screens.h"
#include "accounting/frmSanadMasraf.h"
#include "admin/Screens.h"
#include "basedata/Screens.h"
#include "contractors/Screens.h"
#include "documents/Screens.h"
#include "permits/Screens.h"
#include "planning/Screens.h"
#include "receiving/Screens.h"
#include "reports/management/Screens.h"
#include "stocktaking/Screens.h"
#include "valuation/Screens.h"
#include "valuation/frmGheymatGozari.h"
#include "core/SessionState.h"
#include "core/WorkingDate.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/TemplateWrappers.h"
#include "mainwindow/MenuCommands.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/Screens.h"
#include "mainwindow/mdiMain.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/GuardedApplication.h"
#include "platform/datalib/ui/QtMessageBoxes.h"
#include "platform/datalib/ui/TitleFit.h"
#include "dataview/CReportMan.h"
#include "dataview/Frm_ExportToExcel.h"
#include "platform/os/FileSizeLimit.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportViewer.h"
#include "platform/security/SecurityAgent.h"
#include "session/Connections.h"
#include "session/Login.h"
#include "server/engine/Session.h"
#include "session/Startup.h"
#include "support/FileSizeLimit.h"
#include "support/Launcher.h"
#include "support/TempDir.h"
#include "support/gui/MdiAreaHost.h"
#include "support/gui/WindowStacking.h"
#include "support/db/TestDataFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QHeaderView>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <functional>

#include <xcb/xcb.h>

using namespace vemak;

namespace {

const QString kAdminPassword = QStringLiteral("Tour-admin-1");

void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Answers every box with its default button and prints it.
class PrintedMessageBoxes final : public os::MessageBoxHandler {
public:
    int show(const os::MessageRequest &request) override
    {
        say(QStringLiteral("  message: ") + request.text.simplified());
        return os::defaultAnswer(request.flags);
    }
};

// Lets the window settle: the events of a few turns of the loop.
void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A modal window (a screen's dialog, or a screen shown modally) would stop the tour until it
// is closed: pictured, then closed.
void closeModalWindows(const std::function<void(const QString &)> &picture)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal())
                modal = w;
    }
    if (!modal)
        return;
    picture(core::screenClassName(modal));
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

// Whether `upper` stands above `lower` on the display: on a virtual display as the X server
// stacks the windows (each by the child of the root window that holds it, a window manager's
// frame or the window itself); offscreen as a window manager would (test::WindowStacking).
class Stacking {
public:
    bool above(const QWidget *upper, const QWidget *lower) const
    {
        auto *x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                        ? qApp->nativeInterface<QNativeInterface::QX11Application>()
                        : nullptr;
        xcb_connection_t *c = x11 ? x11->connection() : nullptr;
        if (!c)
            return m_model.above(upper, lower);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const QList<xcb_window_t> stack = childrenOf(c, root);
        const qsizetype u = stack.indexOf(topOf(c, root, xcb_window_t(upper->winId())));
        const qsizetype l = stack.indexOf(topOf(c, root, xcb_window_t(lower->winId())));
        return upper->isVisible() && lower->isVisible() && u >= 0 && l >= 0 && u > l;
    }

private:
    // The children of a window, bottom to top.
    static QList<xcb_window_t> childrenOf(xcb_connection_t *c, xcb_window_t w)
    {
        QList<xcb_window_t> out;
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            return out;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
            out << children[i];
        std::free(tree);
        return out;
    }
    // The child of the root window that holds `w`.
    static xcb_window_t topOf(xcb_connection_t *c, xcb_window_t root, xcb_window_t w)
    {
        for (int depth = 0; depth < 16; ++depth) {
            xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
            if (!tree)
                return w;
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root || parent == XCB_WINDOW_NONE)
                return w;
            w = parent;
        }
        return w;
    }

    test::WindowStacking m_model;
};

// The message the program shows, as a real box over the window it takes as its owner; while it
// is up, what stands above what is read and a picture taken, then it is answered.
class ReadWhileShown final : public os::MessageBoxHandler {
public:
    explicit ReadWhileShown(std::function<void(QWidget *owner)> read) : m_read(std::move(read)) {}
    int show(const os::MessageRequest &request) override
    {
        say(QStringLiteral("  message: ") + request.text.simplified());
        QPointer<QMessageBox> box = datalib::makeMessageBox(request, datalib::messageBoxOwner());
        QTimer::singleShot(0, box, [this, box] {
            settle(400);
            if (box)
                m_read(box->parentWidget() ? box->parentWidget()->window() : nullptr);
            if (box)
                box->accept();
        });
        box->exec();
        delete box.data();
        return os::defaultAnswer(request.flags);
    }

private:
    std::function<void(QWidget *owner)> m_read;
};

// The refusals that name a file or folder, each as the program words it: a data folder whose
// path has a Persian folder name in it, a file gone at the start and during a save, a -wal at the
// file-size limit, and a report's workbook that cannot be written (in two Persian folders in a
// row, and in Latin and Persian folders mixed). By name, the text.
QList<std::pair<QString, QString>> pathRefusals(const QString &base)
{
    const auto refusal = [](const std::function<void()> &work) {
        try {
            work();
        } catch (const DbError &e) {
            return e.message();
        }
        return QStringLiteral("(no refusal)");
    };
    const QString folder = QDir(base).filePath(QStringLiteral("داده‌هاي انبار"));
    test::TestDataFolder schema(test::TestDataFolder::SchemaOnly);
    QDir().mkpath(folder);
    for (const QString &name : QDir(schema.path()).entryList({QStringLiteral("*.sqlite")}, QDir::Files))
        QFile::copy(QDir(schema.path()).filePath(name), QDir(folder).filePath(name));
    const QString common = QDir(folder).filePath(QStringLiteral("Common.sqlite"));
    const QString away = common + QStringLiteral(".away");
    const auto save = [](server::Session &s, int lines) {
        s.begin();
        s.execute(QStringLiteral("INSERT INTO Common..uSystem (SystemSN, SystemNO, Sharh) "
                                 "SELECT ISNULL(MAX(SystemNO), 0) + 1.101, ISNULL(MAX(SystemNO), 0) + 1, N'آزمون' FROM Common..uSystem"));
        for (int i = 0; i < lines; ++i)
            s.execute(QStringLiteral("INSERT INTO aLogs (LogSN, TableName, FieldsValueNew) VALUES (?, 'tour', ?)"),
                      {double(i + 1) + 0.101, QString(4000, QChar(u'ك'))});
        s.commit();
    };
    QList<std::pair<QString, QString>> out;
    QFile::rename(common, away);
    out.append({QStringLiteral("refusal-missing-file"), refusal([&] { server::Session::open(folder, QStringLiteral("Vemak")); })});
    QFile::rename(away, common);
    {
        auto s = server::Session::open(folder, QStringLiteral("Vemak"));
        s->attach(QStringLiteral("Common"));
        QFile::copy(common, away);
        QFile::remove(common);
        out.append({QStringLiteral("refusal-moved-file"), refusal([&] { save(*s, 1); })});
        if (s->transactionCount() > 0)
            s->rollback();
        QFile::rename(away, common);
    }
    {
        auto s = server::Session::open(folder, QStringLiteral("Vemak"));
        s->attach(QStringLiteral("Common"));
        test::FileSizeLimit limit(QFileInfo(QDir(folder).filePath(QStringLiteral("Vemak.sqlite"))).size() + 64 * 1024);
        out.append({QStringLiteral("refusal-size-limit"), refusal([&] { save(*s, 300); })});
        if (s->transactionCount() > 0)
            s->rollback();
    }
    reportman::ExcelExport workbook;
    workbook.setFileName(QDir(folder).filePath(QStringLiteral("گزارش‌ها/موجودي.xlsx")));
    out.append({QStringLiteral("refusal-export"), refusal([&] { workbook.Export(reportman::Pages()); })});
    // Latin and Persian folders one after another, numbers among them.
    workbook.setFileName(QDir(folder).filePath(QStringLiteral("Reports 1402/گزارش‌ها/Stock/انبار 2/موجودي.xlsx")));
    out.append({QStringLiteral("refusal-export-mixed"), refusal([&] { workbook.Export(reportman::Pages()); })});
    return out;
}

// The registered names of a library's screens.
QStringList screensOf(void (*registerScreens)())
{
    const QStringList before = core::registeredScreens();
    registerScreens();
    QStringList names;
    for (const QString &name : core::registeredScreens())
        if (!before.contains(name))
            names << name;
    return names;
}

// The first menu item that opens the screen, empty when none does.
QString menuItemOf(const QString &screen)
{
    for (const mainwindow::MenuEntry &e : mainwindow::menuTable())
        if (e.screen && screen == QLatin1String(e.screen))
            return e.nameText();
    return {};
}

// The transaction family handed to a screen that needs one (0: none).
int handedFamily(const QString &screen)
{
    return screen == QLatin1String("frmAsnad") ? 1 : 0;
}

// The menu items of the windows that are not one registered screen each (a document window
// per family, a count window per round) or whose item takes steps of its own; each is opened
// by its item, as the user opens it.
const char *const kMenuItems[] = {
    // documents
    "mnuResid", "mnuHavaleh", "mnuEslahiehResid", "mnuEslahiehHavaleh", "mnuMojoodieAvaleDoreh", "mnuCardexCtrl",
    // money, pricing and accounting
    "mnuRialResid", "mnuRialHavaleh", "mnuGheymatGozari", "mnuSanadMasraf", "mnuAsnadErsali",
    // permits and the laboratory
    "MnuMojavez_Tanzim", "MnuMojavez_Taeeid", "MnuMojavez_Tasvib", "mnuAzmayesh",
    // stocktaking
    "mnuAG_TarifeMoshakhasate", "mnuAG_SabteShomareshe1", "mnuAG_SabteShomareshe2", "mnuAG_SabteShomareshe3",
    "mnuAG_SanadeEslahieh", "mnuAG_SabteMojoodieAvaleDoreh", "mnuAG_SabteMojoodieAvaleDorehRiali",
    // planning, the contractors' kardex and their reports, the accounting system's reports
    "Mnu_OrderingParameter", "Mnu_TaeenTaklifKalaRaked", "Mnu_PayKardex", "MnuRptSarjamTafzli",
    "Mnu_RptSystemHesabdary",
    // the small dialogs a clerk meets (F4 among them); the catalogue reports follow (reportItems)
    "mnuVemakSelect", "mnuSelectLocation", "mnuChangePassword"};

// The items of the catalogue reports, each of which asks for its values in a dialog first.
QStringList reportItems()
{
    QStringList items;
    for (const mainwindow::MenuEntry &e : mainwindow::menuTable())
        if (e.kind == mainwindow::MenuKind::Report)
            items << e.nameText();
    return items;
}

// A window in a state its menu item does not show it in, reached as the user reaches it: the
// item opens the window, then the step fills and clicks; checked and pictured in that state.
struct DrivenStop {
    const char *item;
    const char *name;
    void (*step)();
};

// The pricing window with its document list: the first warehouse type offered and the whole
// goods range at the server's date, then «صحت اسناد».
void showPricingList()
{
    auto *w = qobject_cast<valuation::frmGheymatGozari *>(core::findLoadedScreen(QStringLiteral("frmGheymatGozari")));
    if (!w)
        throw std::runtime_error("the pricing window did not open");
    for (datalib::DataCombo *combo : {w->dc_noevemak, w->dcbKalaID1, w->dcbKalaID2})
        if (combo->list().isEmpty())
            throw std::runtime_error(combo->objectName().toStdString() + " offers nothing");
    w->dc_noevemak->setBoundText(w->dc_noevemak->list().constFirst().key);
    w->dcbKalaID1->setBoundText(w->dcbKalaID1->list().constFirst().key);
    w->dcbKalaID2->setBoundText(w->dcbKalaID2->list().constLast().key);
    w->cmdAsnadOk->click();
    if (!w->listShown())
        throw std::runtime_error("«صحت اسناد» showed no list");
}

// The send window after «مشاهده»: the receipts of the warehouse and type the window offers
// first, over the dates it opens with, for the current accounting (no cost type asked): the
// demo's nineteen lines, more than the area leaves room for under the choice. The preview is
// scrolled into view with eight rows at the least, the choice's frames whole above it.
void showSendPreview()
{
    auto *w = dynamic_cast<accounting::frmSanadMasraf *>(core::findLoadedScreen(QStringLiteral("frmSanadMasraf")));
    if (!w)
        throw std::runtime_error("the send window did not open");
    for (datalib::DataCombo *combo : {w->dcbTarakonesh, w->dcbVemak, w->dcbNoeVemak})
        if (combo->list().isEmpty())
            throw std::runtime_error(combo->objectName().toStdString() + " offers nothing");
    w->dcbTarakonesh->setBoundText(w->dcbTarakonesh->list().constFirst().key);
    w->dcbTarakonesh_Change();
    w->dcbVemak->setBoundText(w->dcbVemak->list().constFirst().key);
    w->dcbNoeVemak->setBoundText(w->dcbNoeVemak->list().constFirst().key);
    w->OptCAcc->click();
    w->cmdTaeed->click();
    const int lines = w->preview().rows.rows().rowCount();
    if (lines < 19)
        throw std::runtime_error(QStringLiteral("«مشاهده» showed %1 lines, not 19").arg(lines).toStdString());
    settle(300);
    const QTableView *grid = w->Viewer()->FlexGrid()->tableView();
    const auto *scroll = w->findChild<QScrollArea *>(QStringLiteral("scrolledForm"));
    const QRect shown = scroll ? scroll->viewport()->rect() : w->rect();
    const QRect rows(grid->viewport()->mapTo(scroll ? scroll->viewport() : static_cast<QWidget *>(w), QPoint(0, 0)),
                     grid->viewport()->size());
    const int inView = shown.intersected(rows).height() / grid->verticalHeader()->defaultSectionSize();
    say(QStringLiteral("  %1 lines, %2 rows of the preview in view").arg(lines).arg(inView));
    if (inView < 8)
        throw std::runtime_error(QStringLiteral("%1 rows of the preview in view, not 8").arg(inView).toStdString());
}

const DrivenStop kDrivenStops[] = {
    {"mnuGheymatGozari", "mnuGheymatGozari-list", showPricingList},
    {"mnuSanadMasraf", "mnuSanadMasraf-preview", showSendPreview},
};

// A bare virtual display has no window manager to draw title bars: each window of its own but
// the main window gets one drawn above it in the picture, its title cut with "..." where the
// window is narrower than the title and the bar's icon and buttons, as a window manager cuts it.
void drawTitleBars(QPixmap &picture, const QWidget &mainWindow)
{
    QPainter painter(&picture);
    const QFont font = QApplication::font("QMdiSubWindowTitleBar");
    const QFontMetrics metrics(font);
    const int height = metrics.height() + 8;
    // What the bar needs besides the title: its need for an untitled window.
    const int room = datalib::titleBarWidth(QWidget());
    painter.setFont(font);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == &mainWindow || !w->isVisible() || !datalib::hasTitleBar(*w))
            continue;
        const QRect frame = w->frameGeometry();
        const QRect bar(frame.left(), std::max(0, frame.top() - height), frame.width(), height);
        painter.fillRect(bar, QColor(0x3b, 0x5b, 0x8c));
        painter.setPen(Qt::white);
        const QString title = metrics.elidedText(w->windowTitle(), Qt::ElideRight, std::max(0, bar.width() - room));
        painter.drawText(bar.adjusted(room / 2, 0, -room / 2, 0), Qt::AlignCenter | Qt::TextSingleLine, title);
    }
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

int main(int argc, char **argv)
{
    // As the program does: a write past the file-size limit is refused, not the end of it.
    os::keepRunningPastFileSizeLimit();
    test::prepareEnvironment();
    // The program's own application object: its rules for every window (a title that fits) hold.
    datalib::GuardedApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/vemak-screens");
    if (!QDir().mkpath(out)) {
        say(QStringLiteral("cannot make the folder ") + out);
        return 2;
    }

    PrintedMessageBoxes boxes;
    os::setMessageBoxHandler(&boxes);
    test::LauncherParent launcher;
    session::setProcessInfo(&launcher);
    session::RecordedExits exits;

    test::TestDataFolder folder(test::TestDataFolder::WithDemo);
    test::TempDir programDir;
    QStringList screens;
    QStringList asked;
    try {
        core::CreateTemplate();
        core::session().gExeName = QStringLiteral("Vemak");
        core::SetWorkingDate(QDate::currentDate());
        session::setProgramFolder(programDir.path());
        session::setProgramExecutable(programDir.file(QStringLiteral("VemakExe")));
        QFile startInfo(programDir.file(QStringLiteral("StartInfo.dbi")));
        if (!startInfo.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the start-up file");
        startInfo.write(QString("[Vemak]\r\nServerIP=" + folder.server() + "\r\nServerPassword=" + test::kDemoCipher + "\r\n").toUtf8());
        startInfo.close();
        session::OpenSecurityConnections();
        session::securityAgent().setIterations(1000);
        if (!session::securityAgent().setPassword(*core::session().gSecurityConnection, 1, kAdminPassword))
            throw std::runtime_error("cannot set the administrator's password");
        session::setCommandLineText(QStringLiteral("1  ") + session::securityAgent().credentialFor(QStringLiteral("1"), kAdminPassword));

        mainwindow::registerMainWindowScreens();
        screens = screensOf(basedata::registerBaseDataScreens) + screensOf(admin::registerAdminScreens) +
                  screensOf(receiving::registerReceivingScreens) + screensOf(documents::registerOlderDocumentScreens);
        // The windows of these are opened by their menu items (kMenuItems).
        documents::registerDocumentScreens();
        permits::registerPermitScreens();
        stocktaking::registerStocktakingScreens();
        valuation::registerValuationScreens();
        accounting::registerAccountingScreens();
        planning::registerPlanningScreens();
        contractors::registerContractorScreens();
        reports::registerManagementReportScreens();
        if (argc > 2) {
            asked = QString::fromLocal8Bit(argv[2]).split(u',', Qt::SkipEmptyParts);
            screens.removeIf([&asked](const QString &name) { return !asked.contains(name); });
        }
        mainwindow::setMenuBuilder(mainwindow::buildMenuTree);
        // The catalogue reports run through the program's report manager, as in the program.
        dataview::installReportManager();
        dataview::installGridExportDialog();
    } catch (const DbError &e) {
        say(QStringLiteral("the tour cannot start: ") + e.message());
        return 2;
    } catch (const std::exception &e) {
        say(QStringLiteral("the tour cannot start: ") + QString::fromLocal8Bit(e.what()));
        return 2;
    }

    mainwindow::mdiMain window;
    window.Form_Load();
    if (!core::session().gLoggedIn) {
        say(QStringLiteral("the demo administrator could not log in"));
        return 2;
    }
    window.show();
    settle(800);
    // A bare virtual display has no window manager to maximise the window: the tour gives it
    // the display as a maximised window has it.
    if (window.geometry().size() != window.screen()->availableGeometry().size()) {
        window.setGeometry(window.screen()->availableGeometry());
        settle(300);
    }
    QMdiArea *area = window.mdiArea();
    say(QStringLiteral("display %1, main window %2, MDI area %3")
            .arg(describe(window.screen()->geometry()), describe(window.frameGeometry()), describe(area->viewport()->rect())));

    QStringList outside;
    QStringList squeezed;
    QStringList titles;
    const auto checkChildren = [&](const QString &when) {
        for (const QString &line : test::childrenOutsideArea(*area))
            outside << when + QStringLiteral(", ") + line;
        // The screens of a window of their own (and dialogs) lie on the display.
        const QRect display = window.screen()->availableGeometry();
        for (QWidget *w : core::loadedWindows())
            if (w != &window && w->isWindow() && w->isVisible() && !display.contains(w->frameGeometry()))
                outside << QStringLiteral("%1, %2: %3 off the display %4")
                               .arg(when, core::screenClassName(w), describe(w->frameGeometry()), describe(display));
        for (QMdiSubWindow *sub : area->subWindowList())
            if (sub->isVisible() && sub->widget())
                for (const QString &line : test::squeezedControls(*sub->widget()))
                    squeezed << when + QStringLiteral(", ") + line;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &window && w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
                for (const QString &line : test::squeezedControls(*w))
                    squeezed << when + QStringLiteral(", ") + line;
                const QString title = test::elidedTitle(*w);
                if (!title.isEmpty())
                    titles << when + QStringLiteral(", ") + title;
            }
    };
    checkChildren(QStringLiteral("after the login"));
    // The pages of a tab control other than the one shown are checked too, each shown in turn
    // as a click on its tab shows it; the page that was shown is shown again.
    const auto checkOtherTabs = [&](const QString &when) {
        QList<QWidget *> windows;
        for (QMdiSubWindow *sub : area->subWindowList())
            if (sub->isVisible() && sub->widget())
                windows << sub->widget();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &window && w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
                windows << w;
        for (QWidget *w : windows) {
            for (QTabWidget *tabs : w->findChildren<QTabWidget *>()) {
                if (!tabs->isVisible())
                    continue;
                const int shown = tabs->currentIndex();
                for (int i = 0; i < tabs->count(); ++i) {
                    if (i == shown || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                        continue;
                    tabs->setCurrentIndex(i);
                    settle(50);
                    const QString page = QStringLiteral("%1 (tab «%2»), ").arg(when, tabs->tabText(i).remove(u'&'));
                    for (const QString &line : test::squeezedControls(*w))
                        squeezed << page + line;
                }
                tabs->setCurrentIndex(shown);
            }
        }
    };

    const bool wholeDisplay = QGuiApplication::platformName() == QLatin1String("xcb");
    int number = 0;
    const auto save = [&](const QString &name) {
        QPixmap picture = wholeDisplay ? window.screen()->grabWindow(0) : window.grab();
        if (wholeDisplay)
            drawTitleBars(picture, window);
        const QString file = QStringLiteral("%1/%2-%3.png").arg(out).arg(++number, 2, 10, QLatin1Char('0')).arg(name);
        if (!picture.save(file))
            say(QStringLiteral("  cannot save ") + file);
    };
    // Opens one window (or the windows of one item), checks and pictures it.
    int stops = 0;
    const auto visit = [&](const QString &name, const QString &caption, const std::function<void()> &open) {
        ++stops;
        say(QStringLiteral("%1 %2").arg(name, caption));
        QTimer modalWatch;
        QObject::connect(&modalWatch, &QTimer::timeout, [&] {
            closeModalWindows([&](const QString &modalName) {
                checkChildren(name);
                save(name + QStringLiteral("-modal-") + modalName);
            });
        });
        modalWatch.start(1500);
        try {
            open();
        } catch (const DbError &e) {
            say(QStringLiteral("  failed: ") + e.message());
        } catch (const std::exception &e) {
            say(QStringLiteral("  failed: ") + QString::fromLocal8Bit(e.what()));
        }
        settle(700);
        modalWatch.stop();
        checkChildren(name);
        save(name);
        checkOtherTabs(name);
    };
    for (const QString &name : screens) {
        const QString item = menuItemOf(name);
        visit(name, item.isEmpty() ? QStringLiteral("(no menu item)") : item, [&] {
            if (!item.isEmpty()) {
                mainwindow::runMenuCommand(window, item);
            } else {
                // A screen that no item opens reads what its caller hands over at its load:
                // the older document screen opens on the receipts.
                if (const int family = handedFamily(name)) {
                    core::session().gTarakoneshID = family;
                    core::session().gNoeTarakoneshID = family;
                }
                core::showScreen(core::createScreen(name));
            }
        });
        // Closed as the user would, so the next screen opens alone.
        for (QWidget *w : core::loadedWindows())
            if (w != &window && core::screenClassName(w) == name)
                w->close();
        for (QMdiSubWindow *sub : area->subWindowList())
            if (sub->widget() && core::screenClassName(sub->widget()) == name)
                sub->close();
        // And what it opened besides itself.
        area->closeAllSubWindows();
        settle(200);
    }
    QStringList items;
    for (const char *itemName : kMenuItems)
        items << QString::fromLatin1(itemName);
    items << reportItems();
    for (const QString &item : std::as_const(items)) {
        if (!asked.isEmpty() && !asked.contains(item))
            continue;
        const mainwindow::MenuEntry *entry = mainwindow::menuEntry(item);
        visit(item, entry ? entry->captionText() : QStringLiteral("(no such item)"), [&] {
            if (!entry || !mainwindow::runMenuCommand(window, item))
                say(QStringLiteral("  the menu has no item ") + item);
        });
        // Everything it opened is closed, so the next item's windows open alone.
        area->closeAllSubWindows();
        for (QWidget *w : core::loadedWindows())
            if (w != &window && w->isWindow() && w->isVisible())
                w->close();
        settle(200);
    }

    QStringList unreached;
    for (const DrivenStop &stop : kDrivenStops) {
        const QString item = QString::fromLatin1(stop.item);
        if (!asked.isEmpty() && !asked.contains(item) && !asked.contains(QString::fromLatin1(stop.name)))
            continue;
        const mainwindow::MenuEntry *entry = mainwindow::menuEntry(item);
        visit(QString::fromLatin1(stop.name), entry ? entry->captionText() : QStringLiteral("(no such item)"), [&] {
            if (!entry || !mainwindow::runMenuCommand(window, item)) {
                say(QStringLiteral("  the menu has no item ") + item);
                return;
            }
            settle(300);
            try {
                stop.step();
            } catch (const std::exception &e) {
                // A state not reached is a state not checked: the tour fails.
                unreached << QStringLiteral("%1: %2").arg(QString::fromLatin1(stop.name), QString::fromUtf8(e.what()));
                throw;
            }
        });
        area->closeAllSubWindows();
        for (QWidget *w : core::loadedWindows())
            if (w != &window && w->isWindow() && w->isVisible())
                w->close();
        settle(200);
    }

    // Each refusal that names a path, in the program's box over the main window: the path reads
    // whole and left to right (looked at by people).
    if (asked.isEmpty() || asked.contains(QStringLiteral("path-refusals"))) {
        // A folder of a length a clerk's has, a folder of it named in Persian.
        QTemporaryDir base(QStringLiteral("/tmp/vemak-XXXXXX"));
        for (const auto &[name, text] : pathRefusals(base.path())) {
            ++stops;
            say(name);
            ReadWhileShown box([&, name = name](QWidget *) { save(name); });
            os::setMessageBoxHandler(&box);
            os::messageBox(text, os::MbCritical | os::MbRightAlign | os::MbRtlReading, QStringLiteral("Vemak"));
            os::setMessageBoxHandler(&boxes);
        }
    }

    // A preview that slipped behind the main window, and one minimised, then «ورود كاربر»: the
    // preview it asks to close stands above the main window with the message and after it.
    QStringList buried;
    if (asked.isEmpty() || asked.contains(QStringLiteral("mnuLogin"))) {
        Stacking stacking;
        auto *reports = dynamic_cast<dataview::CReportMan *>(core::session().gReportMan.get());
        session::InitReportBaseData();
        if (reports)
            reports->GetReport(0, QStringLiteral("TypeOfNerkh"), QString());
        settle(500);
        QWidget *preview = reports && !reports->openReports().isEmpty() ? reports->openReports().last()->viewer() : nullptr;
        if (!preview) {
            unreached << QStringLiteral("login-refused: no preview of «TypeOfNerkh» opened");
        } else {
            for (const bool minimised : {false, true}) {
                const QString name = minimised ? QStringLiteral("login-refused-preview-minimised")
                                               : QStringLiteral("login-refused-preview-behind");
                ++stops;
                say(name);
                window.raise();
                window.activateWindow();
                settle(300);
                if (minimised)
                    preview->showMinimized();
                settle(300);
                if (stacking.above(preview, &window) && !minimised)
                    unreached << name + QStringLiteral(": the preview did not go behind the main window");
                bool withMessage = false;
                QWidget *owner = nullptr;
                ReadWhileShown box([&](QWidget *boxOwner) {
                    owner = boxOwner;
                    withMessage = stacking.above(preview, &window);
                    save(name + QStringLiteral("-message"));
                });
                os::setMessageBoxHandler(&box);
                mainwindow::runMenuCommand(window, QStringLiteral("mnuLogin"));
                os::setMessageBoxHandler(&boxes);
                settle(400);
                save(name);
                // A bare virtual display has no window manager to raise the window a message
                // belongs to with it: that the message is the preview's is read as well.
                if (owner != preview)
                    buried << name + QStringLiteral(": the message belongs to another window than the preview");
                if (!withMessage)
                    buried << name + QStringLiteral(": the main window above the preview with the message");
                if (!stacking.above(preview, &window))
                    buried << name + QStringLiteral(": the main window above the preview after the message");
            }
            reports->Done();
            settle(200);
        }
    }

    say(QStringLiteral("%1 screens and items, %2 pictures in %3").arg(stops).arg(number).arg(out));
    if (!outside.isEmpty()) {
        say(QStringLiteral("windows not wholly inside the MDI area (or the display):"));
        for (const QString &line : outside)
            say(QStringLiteral("  ") + line);
    }
    if (!unreached.isEmpty()) {
        say(QStringLiteral("states the tour could not reach:"));
        for (const QString &line : unreached)
            say(QStringLiteral("  ") + line);
    }
    titles.removeDuplicates();
    if (!titles.isEmpty()) {
        say(QStringLiteral("windows narrower than their titles:"));
        for (const QString &line : titles)
            say(QStringLiteral("  ") + line);
    }
    if (!buried.isEmpty()) {
        say(QStringLiteral("previews the main window covered:"));
        for (const QString &line : buried)
            say(QStringLiteral("  ") + line);
    }
    squeezed.removeDuplicates();
    if (!squeezed.isEmpty()) {
        say(QStringLiteral("controls squeezed below their text:"));
        for (const QString &line : squeezed)
            say(QStringLiteral("  ") + line);
    }
    window.Form_Unload();
    os::setMessageBoxHandler(nullptr);
    session::setProcessInfo(nullptr);
    return outside.isEmpty() && squeezed.isEmpty() && titles.isEmpty() && unreached.isEmpty() && buried.isEmpty() ? 0 : 1;
}
