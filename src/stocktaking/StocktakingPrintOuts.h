#pragma once
// The stocktaking print-outs the period screen shows through the report manager:
//  - "ShomVemakGardani": the count list of a period (its code, name, warehouse, type and
//    date above; tag, goods code, name and unit in tag order; no quantities), read from the
//    period key it is given (countListSql, the key bound);
//  - "BargShomKala" (one tag to an A5 page) and "BargShomKala_A4" (tags one after another on
//    A4 pages): the tags of a period read from its key (arguments: key, period code, name,
//    warehouse-type text, rows per blank tag), each with the goods code, name, unit and three
//    empty count boxes; with rows per blank tag, one page of a blank tag with that many
//    empty rows instead.

#include <QVariantList>
#include <memory>

namespace vemak::reportman {
class Report;
}

namespace vemak::stocktaking {

void registerStocktakingPrintOuts();

std::unique_ptr<reportman::Report> countListReport(const QVariantList &arguments);
// `a4`: several tags to an A4 page. Reads the lines on the session's warehouse connection.
std::unique_ptr<reportman::Report> tagsReport(const QVariantList &arguments, bool a4);

}  // namespace vemak::stocktaking
