#pragma once
// The printouts of a finished-goods cost version: the cost of each product, the goods made
// and sold in the period, the profit-and-loss statement and one product's detailed cost per
// production receipt. Each is a right-to-left Tahoma layout the cost window fills from its
// own recordset; the first three carry the firm line below, the detail its company title.

#include <QString>
#include <memory>

namespace vemak::reportman {
class Report;
}

namespace vemak::reports {

// The firm line of the cost printouts (apart from the planning printouts' shorter one).
QString costFirmLine();
void setCostFirmLine(const QString &line);

// " گزارش " + month name + "  ماه " + "  سال " + year, then `tail` as the layout adds it.
QString costPeriodTitle(int month, const QString &year, const QString &tail = {});

// The period title goes on each one's `lblReportDate`; the detail's product on `lblMahsolName`.
std::unique_ptr<reportman::Report> makeRpt_BahayTamamShodeh();
std::unique_ptr<reportman::Report> makeRpt_kalaSakhtehShodeh();
std::unique_ptr<reportman::Report> makeRpt_SodZiyan();
std::unique_ptr<reportman::Report> makeRpt_RizResiddaryaftmahsolaztolid();

}  // namespace vemak::reports
