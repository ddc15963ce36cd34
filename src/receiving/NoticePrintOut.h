#pragma once
// The arrival notice's print-out, registered with the report manager as "Barnameh": a line
// per goods row of the notice and per document made from it, with the notice's number and
// date, the document's number, the goods' code, name and unit, the sender, the quantity
// received, the date again and the entry time, read by column name from the screen's
// statement.

#include <QVariant>

namespace vemak::receiving {

void registerNoticePrintOut();
// Shows the print-out of one notice (its key bound), after the report base data; the notice
// screen's print and the laboratory screen's notice report both come here.
void showNoticePrint(const QVariant &noticeKey);

}  // namespace vemak::receiving
