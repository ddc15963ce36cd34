#include "ProgramScreens.h"

#include "accounting/Screens.h"
#include "admin/Screens.h"
#include "basedata/Screens.h"
#include "contractors/Screens.h"
#include "documents/Screens.h"
#include "mainwindow/Screens.h"
#include "monitoring/Screens.h"
#include "permits/Screens.h"
#include "planning/Screens.h"
#include "receiving/Screens.h"
#include "reports/management/Screens.h"
#include "reports/valuation/Screens.h"
#include "stocktaking/Screens.h"
#include "valuation/Screens.h"

namespace vemak {

void registerProgramScreens()
{
    mainwindow::registerMainWindowScreens();
    basedata::registerBaseDataScreens();
    admin::registerAdminScreens();
    documents::registerDocumentScreens();
    permits::registerPermitScreens();
    receiving::registerReceivingScreens();
    stocktaking::registerStocktakingScreens();
    valuation::registerValuationScreens();
    accounting::registerAccountingScreens();
    planning::registerPlanningScreens();
    contractors::registerContractorScreens();
    reports::registerManagementReportScreens();
    reports::registerValuationReportScreens();
    monitoring::registerMonitoringScreens();
}

}  // namespace vemak
