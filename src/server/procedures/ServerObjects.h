#pragma once
// The server's own objects that the embedded server carries in C++: stored procedures
// and the scalar and table-valued functions the SQL calls (dbo.FDate, ...). Each area
// has a registration function; registerServerObjects() runs them all, once, and
// registers the embedded back end with the connection layer (registerEmbeddedBackend).

namespace vemak::server {

void registerServerObjects();

// One per area, called by registerServerObjects().
void registerCalendarFunctions();
void registerSessionProcedures();
void registerMainWindowProcedures();
void registerBaseDataProcedures();
void registerContractorProcedures();
void registerAssignmentProcedures();
void registerGoodsCodeProcedures();
void registerAdminProcedures();
void registerReportProcedures();
// The quantity reports of the report catalogue.
void registerCatalogueReportProcedures();
void registerMoneyReportProcedures();
void registerDocumentProcedures();
void registerDocumentStockProcedures();
void registerReceivingProcedures();
void registerDocumentScreenProcedures();
void registerDocumentHeaderProcedures();
void registerDocumentFinalisingProcedures();
void registerPermitProcedures();
void registerCounterpartyChangeProcedures();
void registerStocktakingProcedures();
void registerStocktakingDocumentProcedures();
void registerValuationProcedures();
void registerPricingRunProcedures();
void registerAccountingProcedures();
void registerPlanningProcedures();
void registerContractorKardexProcedures();
// The kardex summaries (GetPaymankaInfo and its rial form), called by the one above.
void registerKardexSummaryProcedures();
void registerManagementReportProcedures();
void registerGroupedReportProcedures();
void registerCostComputationProcedures();
void registerProfitAndLossProcedures();
void registerTransferProcedures();
void registerDistributionLinkProcedures();
void registerProcurementProcedures();
void registerRialDocumentProcedures();
void registerProcurementValueProcedures();
void registerFilterReportProcedures();
void registerReceivingReportProcedures();
void registerDelayReportProcedures();
void registerStockPlanningReportProcedures();
void registerMonitoringProcedures();
void registerOpenRequestProcedures();
void registerAlertProcedures();
void registerCardProcedures();
void registerExitPermitLinkMessages();
void registerContractorMaterialProcedures();
void registerFormulationCostProcedures();
void registerPurchaseValuationReportProcedures();
void registerDiscrepancyReportProcedures();
// The special-items report's unused document numbers.
void registerDocumentNumberGapProcedures();
void registerDispatchProcedures();

}  // namespace vemak::server
