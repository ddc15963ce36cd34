#pragma once
// The stock of one goods item in one warehouse, as the stage screens of permits and requests
// show it when a goods row is double-clicked. The figures come from "sp_GetVaredehSadereh";
// the stock is what confirmed receipts leave after every issue, confirmed or not (a receipt
// not yet confirmed may still be voided, an issue not yet confirmed is already promised).
// All arithmetic is decimal.

#include <QString>
#include <QVariant>

namespace vemak::permits {

// Fills the four quantities of the goods in the warehouse and type up to the date: received
// on documents not yet confirmed, received on confirmed ones, issued likewise. One call, no
// document row left out; an output the procedure left unset stays as it came back (null).
// False when the call failed: its message was shown and the outputs are no figures, so the
// boxes then show nothing rather than zeros.
bool GetVaredehSadereh(QVariant &varedehTaeedNashodeh, QVariant &varedehTaeedShodeh, QVariant &saderehTaeedNashodeh,
                       QVariant &saderehTaeedShodeh, const QVariant &VemakID, const QVariant &NoeVemakID,
                       const QVariant &date, const QVariant &KalaID);

// A quantity as the boxes show it: "0" for zero, empty or null; otherwise the nearest whole
// number with "," between groups of three and its minus sign. The pattern has no mandatory
// digit, so a value that rounds to zero without being zero shows as an empty text.
QString FormatQuantity(const QVariant &value);

// The box of one warehouse; nothing at all for empty goods, only the server's message for a
// failed call.
void ShowKalaMojoodi(const QVariant &VemakID, const QVariant &NoeVemakID, const QVariant &date, const QVariant &KalaID);
// The box of the sending warehouse with the receiving warehouse's stock as a last line.
void ShowKalaMojoodiTransfer(const QVariant &FVemakID, const QVariant &TVemakID, const QVariant &NoeVemakID,
                             const QVariant &date, const QVariant &KalaID);

}  // namespace vemak::permits
