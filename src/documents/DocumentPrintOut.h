#pragma once
// The document print-out "ResidOrHavaleh": a receipt's or issue's heading and goods rows, laid
// out from the rows of "spr_ResidOrHavaleh2" (or "spr_ResidOrHavaleh"), which ShowReport
// reads with the arguments the rows' Print gives.

#include <QVariantList>
#include <memory>

namespace vemak::reportman {
class Report;
}

namespace vemak::documents {

// The layout for the arguments of the print (key, type, eight unused values, the totals
// flag "vbChecked" or "False"): the quantity totals print only when the flag asks for them.
std::unique_ptr<reportman::Report> documentPrintOut(const QVariantList &arguments);
void registerDocumentPrintOut();

}  // namespace vemak::documents
