#include "session/MainWindowServices.h"

namespace vemak::session {

namespace {
MainWindowServices *g_services = nullptr;
}

MainWindowServices &mainWindowServices()
{
    static RecordingMainWindowServices standIn;
    return g_services ? *g_services : standIn;
}

void setMainWindowServices(MainWindowServices *services)
{
    g_services = services;
}

}  // namespace vemak::session
