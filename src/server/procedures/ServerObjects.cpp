#include "server/procedures/ServerObjects.h"

#include <mutex>

namespace vemak::server {

void registerServerObjects()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerCalendarFunctions();
        registerSessionProcedures();
        registerMainWindowProcedures();
        registerBaseDataProcedures();
        registerBaseData2Procedures();
        registerBaseData3Procedures();
        registerBaseData4Procedures();
        registerAdminProcedures();
        registerReportProcedures();
    });
}

}  // namespace vemak::server
