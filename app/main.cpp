// The program's entry: the start before any window (the system object, the program's
// names and files, the security and common connections, the working date), the screens of
// every library registered, then the main window, which logs in from the launcher's words
// or opens the login dialog. The application object is the guard at the event boundary
// (GuardedApplication.h): an error escaping a handler does not end the program.

#include "ProgramScreens.h"
#include "dataview/CReportMan.h"
#include "dataview/Frm_ExportToExcel.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/mdiMain.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/GuardedApplication.h"
#include "platform/datalib/ui/QtFileDialogs.h"
#include "platform/datalib/ui/QtMessageBoxes.h"
#include "platform/os/FileSizeLimit.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ShownPath.h"
#include "server/engine/DataFolder.h"
#include "server/procedures/ServerObjects.h"
#include "session/Login.h"
#include "session/Main.h"
#include "session/Startup.h"

#include <QApplication>
#include <cstdio>

namespace {

using namespace vemak;

// A line for the terminal: a path in it, copied, names the folder (no marks among its letters).
void say(std::FILE *to, const QString &line)
{
    std::fprintf(to, "Vemak: %s\n", os::terminalPaths(line).toLocal8Bit().constData());
    std::fflush(to);
}

int createDemo(const QString &folder)
{
    try {
        // Another start making the same folder is waited for; the folder it made is then kept.
        server::createDataFolder(folder, true, [](const QString &notice) { say(stderr, notice); });
    } catch (const DbError &e) {
        say(stderr, e.message());
        // A whole folder is kept, and the run command goes on with it.
        return e.code() == server::kFolderMadeCode ? 2 : 1;
    }
    say(stdout, QString::fromUtf16(server::folderText::kDemoFolderMade).arg(os::shownPath(folder)));
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    // Under a file-size limit a save, an export or the demo's creation is refused and told,
    // rather than the program ended.
    os::keepRunningPastFileSizeLimit();
    server::registerServerObjects();
    if (argc == 3 && QByteArray(argv[1]) == "--create-demo") {
        QCoreApplication app(argc, argv);
        return createDemo(QString::fromLocal8Bit(argv[2]));
    }

    // An error that escapes an event handler is shown and logged; the program goes on.
    datalib::GuardedApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    datalib::installQtTranslations();
    datalib::installQtMessageBoxes();
    datalib::installQtFileDialogs();
    if (!session::RunStart())
        return 1;

    dataview::installReportManager();
    dataview::installGridExportDialog();
    registerProgramScreens();
    mainwindow::setMenuBuilder(mainwindow::buildMenuTree);
    mainwindow::mdiMain window;
    try {
        window.Form_Load();
    } catch (const DbError &e) {
        // A lost database during the launcher's login: the window stays, with the menus of
        // before a login, and the user can log in again.
        os::messageBox(e.message(), os::MbCritical, QString::fromUtf16(session::loginText::kSystemTitle));
    }
    window.show();
    // Qt's display plugin ends the program by exit(1) when the display is lost: that exit ends as
    // the program's own end does.
    session::endForeignExitsAsTheProgram();
    const int code = app.exec();
    // Not a return: the statics would be destroyed under a settlement still waiting on accounting.
    session::endProgram(code);
    return code;
}
