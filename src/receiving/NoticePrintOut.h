#pragma once
// The arrival notice's print-out, registered with the report manager as "Barnameh": a line
// per goods row of the notice and per document made from it, with the notice's number and
// date, the document's number, the goods' code, name and unit, the sender, the quantity
// received, the date again and the entry time, read by column name from the screen's
// statement.

namespace vemak::receiving {

void registerNoticePrintOut();

}  // namespace vemak::receiving
