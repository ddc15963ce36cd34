/*
 * Registers the embedded back end and then every area's stored procedures and server functions, in
 * one fixed sequence. The sequence runs at most once per process, however many callers or threads
 * reach it.
 */
#include "server/procedures/ServerObjects.h"

#include "server/backend/EmbeddedBackend.h"

#include <mutex>

namespace vemak::server {

// Concurrent callers wait until the first call's sequence finishes, and later callers return at
// once, so no area registers twice.
void registerServerObjects()
{
    // The function-local static flag is shared by every call. If any registration throws,
    // std::call_once leaves the flag unset and the next call repeats the whole sequence from the
    // start.
    static std::once_flag once;
    std::call_once(once, [] {
        registerEmbeddedBackend();
        registerCalendarFunctions();
        registerSessionProcedures();
        registerMainWindowProcedures();
        registerBaseDataProcedures();
        registerContractorProcedures();
        registerAssignmentProcedures();
        registerGoodsCodeProcedures();
        registerAdminProcedures();
        registerReportProcedures();
        registerDocumentProcedures();
        registerDocumentStockProcedures();
        registerReceivingProcedures();
        registerDocumentScreenProcedures();
        registerDocumentHeaderProcedures();
        registerDocumentFinalisingProcedures();
        registerPermitProcedures();
        registerCounterpartyChangeProcedures();
        registerStocktakingProcedures();
        registerStocktakingDocumentProcedures();
        registerValuationProcedures();
        registerPricingRunProcedures();
        registerAccountingProcedures();
        registerPlanningProcedures();
        // registerKardexSummaryProcedures is not in this list; the header comment says the
        // contractor kardex registration calls it.
        registerContractorKardexProcedures();
        registerManagementReportProcedures();
        registerGroupedReportProcedures();
        registerCostComputationProcedures();
        registerProfitAndLossProcedures();
        registerTransferProcedures();
        registerDistributionLinkProcedures();
        registerProcurementProcedures();
        registerRialDocumentProcedures();
        registerProcurementValueProcedures();
        registerFilterReportProcedures();
        registerReceivingReportProcedures();
        registerDelayReportProcedures();
        registerStockPlanningReportProcedures();
        registerMonitoringProcedures();
        registerOpenRequestProcedures();
        registerAlertProcedures();
        registerCardProcedures();
        registerExitPermitLinkMessages();
        registerContractorMaterialProcedures();
        registerFormulationCostProcedures();
        registerPurchaseValuationReportProcedures();
        registerDiscrepancyReportProcedures();
        registerCatalogueReportProcedures();
        registerMoneyReportProcedures();
        registerDocumentNumberGapProcedures();
        registerDispatchProcedures();
    });
}

}  // namespace vemak::server
