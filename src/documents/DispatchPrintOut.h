#pragma once
// The print-out of a dispatch of documents ("Ersal"): the dispatch's number, date, time,
// warehouse, receiver and sender, one line per document it carries (number, type, date,
// description), their count, and the page number, print date and user at each page's foot.
// The layout reads its rows itself, with the dispatch key bound.

#include <QString>
#include <QVariantList>
#include <memory>

namespace vemak::reportman {
class Report;
}

namespace vemak::documents {

inline const QString kDispatchPrintOut = QStringLiteral("Ersal");

// The layout for the arguments of the print (the dispatch key), its rows read on the
// warehouse connection.
std::unique_ptr<reportman::Report> dispatchPrintOut(const QVariantList &arguments);
void registerDispatchPrintOut();

}  // namespace vemak::documents
