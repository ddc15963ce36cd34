#include "core/SessionState.h"

#include "platform/os/UserSettings.h"

namespace vemak::core {

namespace {
SessionState &instance()
{
    static SessionState s;
    return s;
}
}  // namespace

SessionState &session()
{
    return instance();
}

void resetSession()
{
    instance() = SessionState();
}

QString exeSettingsApp()
{
    const QString exe = instance().gExeName;
    return exe.isEmpty() ? os::programSettingsApp() : exe;
}

}  // namespace vemak::core
