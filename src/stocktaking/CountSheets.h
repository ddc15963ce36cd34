#pragma once
// The count sheets "ShomareshHa" of a count window: the lines of a period with the book stock
// (left out for a user who does not see it on the screen) and this count's quantity, under
// the period's code, name, warehouse, type, date and the count's state. The window passes,
// in order: the count number, the period key, its code and name, the warehouse, type and
// date texts of its grid, the state text of the count, "شده" (all lines) or "نشده" (the
// uncounted lines), and true for an A3 sheet (false: A4). The layout reads its lines itself,
// the period key bound.

#include <QVariantList>
#include <memory>

namespace vemak::reportman {
class Report;
}

namespace vemak::stocktaking {

void registerCountSheets();

std::unique_ptr<reportman::Report> countSheetsReport(const QVariantList &arguments);

}  // namespace vemak::stocktaking
