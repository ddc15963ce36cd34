#pragma once
// The stock of a goods item as the document windows read and check it, one definition for
// the document screen and the correction screens: the four figures of "sp_GetVaredehSadereh",
// the available stock, the stock box's text and the check an issue row meets inside its own
// write transaction.

#include "documents/frmAsnad_New.h"

#include <QString>
#include <QVariant>

#include <optional>

#include <functional>

namespace vemak::datalib {
class FlexGrid;
struct StoreHookCall;
}

namespace vemak::documents {

// The figures of a goods item in a warehouse (and type, when not null) up to the date, the
// row `leftOut` (null: none) not counted.
RowStockFigures readStockFigures(const QVariant &vemak, const QVariant &noeVemak, const QVariant &date, const QVariant &kala,
                                 const QVariant &leftOut);
// The number a quantity's value starts with (the value itself when it is a number); 0 when
// it starts with none.
Decimal leadingQuantity(const QVariant &value);
// What final receipts leave after every issue, final or not.
Decimal availableStock(const RowStockFigures &f);
// A figure as the refusal "موجودي = " shows it: plain, with its fraction and sign.
QString plainStockNumber(const Decimal &value);
// The stock box's text for the goods named `goodsName`.
QString stockBoxText(const QString &goodsName, const RowStockFigures &f);
// The stock box of a rows grid's current line: nothing when the grid holds no line or the
// line has no goods; else the figures `figures` reads, in a box titled "موجودي كالا ".
void showStockBox(datalib::FlexGrid &grid, const std::function<RowStockFigures()> &figures);
// The row store's last word, run by a rows view's store hook: a row of a document the server
// holds as final is refused with `finalRefusal`; an issue row may draw no more than the
// available stock, its own stored quantity left out, else "موجودي = " and the figure. On SQL
// Server the goods' stock lock is taken first; the embedded server's write transaction holds
// its one writer's lock from its start.
// An issue row written (not deleted) that passed returns its document's key, warehouse and
// warehouse type, which the identification cards draw by in the same transaction.
struct IssueRowStored {
    QVariant document, vemak, noeVemak;
};
std::optional<IssueRowStored> checkRowAtStore(const datalib::StoreHookCall &call, const QString &finalRefusal);

}  // namespace vemak::documents
