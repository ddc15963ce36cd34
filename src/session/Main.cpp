/*
 * Prepares the program before the main window exists. StartProgram makes the system object and the
 * date and month tables, and records the executable's base name. It then checks that the object
 * answers, names the log and settings files after that base name, opens the security connections
 * and sets today as the working date. RunStart wraps that start and shows a DbError through
 * showCaughtError, which uses the library's error box when a system object exists and the plain
 * system box otherwise.
 */
#include "session/Main.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/WorkingDate.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"
#include "session/Login.h"
#include "session/Startup.h"

#include <QDateTime>
#include <QFileInfo>
#include <exception>
#include <pwd.h>
#include <unistd.h>

namespace vemak::session {

namespace {
constexpr int kStopOkCancel = 17;  // stop icon, OK and Cancel
}

bool CheckTemplate(const QString &)
{
    try {
        // The check is one real conversion of today's date; any std::exception it throws counts as
        // the object not answering.
        core::ShamsiDateOf(os::clock().now().date(), 0);
        return true;
    } catch (const std::exception &) {
        // Nothing to register: the library is part of the program, so a failing object is
        // reported as the older program did when its registration could not be started.
    }
    os::systemMessageBox(QStringLiteral("Template not registered !?"), kStopOkCancel,
                         QStringLiteral("ERROR Registering Template"));
    return false;
}

QString GetWindowsUserName()
{
    // The effective user's password entry comes first; without one the USER variable is used, and
    // the result is empty when neither gives a name.
    if (const passwd *entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

bool StartProgram()
{
    core::CreateTemplate();
    core::InitDateFormat();
    core::InitMonthTables();
    core::SessionState &s = core::session();
    s.gSNOption = 1;

    const QString folder = programFolder();
    const QString base = exeBaseName(programExecutable());
    s.gExeName = base;
    // The check comes before the log and settings files are named, so a failing object ends the
    // start with neither file set and no connection opened.
    if (!CheckTemplate())
        return false;
    // Folder and base name are joined with nothing between them, so any separator must already end
    // the folder text.
    core::SetLogFileName(folder + base + QStringLiteral(".log"));
    core::SetSetFileName(folder + base + QStringLiteral(".set"));

    // A DbError from the connections leaves this function here, before the working date is set.
    OpenSecurityConnections();
    core::SetWorkingDate(os::clock().now().date());
    return true;
}

bool RunStart()
{
    try {
        return StartProgram();
    } catch (const DbError &e) {
        showCaughtError(e, startupSecrets());
        return false;
    }
}

void showCaughtError(const std::exception &e, const QStringList &secrets)
{
    // A DbError's own message is preferred over what(), which serves every other exception.
    const auto *dbError = dynamic_cast<const DbError *>(&e);
    const QString message = dbError ? dbError->message() : QString::fromUtf8(e.what());
    datalib::SystemObject *library = core::session().gTemplate.get();
    if (!library) {
        os::systemMessageBox(datalib::SystemObject::masked(message, secrets), os::MbCritical,
                             QString::fromUtf16(loginText::kSystemTitle));
        return;
    }
    // A non-empty last error means a library connection has already recorded this failure, with
    // its password masked, so it is not recorded a second time.
    if (library->lastError().isEmpty())
        library->RecordError(message, secrets);
    library->ShowError(0);
}

}  // namespace vemak::session
