#include "session/Main.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/WorkingDate.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"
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
    if (!CheckTemplate())
        return false;
    core::SetLogFileName(folder + base + QStringLiteral(".log"));
    core::SetSetFileName(folder + base + QStringLiteral(".set"));

    OpenSecurityConnections();
    core::SetWorkingDate(os::clock().now().date());
    return true;
}

}  // namespace vemak::session
