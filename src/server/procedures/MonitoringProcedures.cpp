// The procedures of the monitoring screens (alerts, open permits and requests, the open-request,
// stock and delay reports). The last-status views and the approved-permits report read views
// of the monitoring schema file (21-monitoring.sql) and call none, so this area registers no
// procedure yet; the screens that call one add it here.

#include "server/procedures/ServerObjects.h"

namespace vemak::server {

void registerMonitoringProcedures()
{
}

}  // namespace vemak::server
