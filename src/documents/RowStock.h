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

// The row checks' words, the same in the screen's check and in the row's own store.
inline const QString kBadIn = QStringLiteral("مقدار وارده نادرست است");
inline const QString kBadOut = QStringLiteral("مقدار صادره نادرست است");
inline const QString kStockIs = QStringLiteral("موجودي = ");
// The server's words for a header without its type, warehouse or warehouse type.
inline const QString kNoDocumentType = QStringLiteral("نوع سند مشخص نشده است");
inline const QString kNoDocumentVemak = QStringLiteral("وماک سند مشخص نشده است");
inline const QString kNoDocumentNoeVemak = QStringLiteral("نوع وماک سند مشخص نشده است");
inline const QString kPermitOut = QStringLiteral("با توجه به مجوز مقدار صادره نادرست است ");
inline const QString kAboveRequest = QStringLiteral("مقدار صادره بيشتر از مقدار درخواستي مي باشد");
inline const QString kRowPermitRefused = QStringLiteral("مجوز ثبت كالاي مورد نظر را نداريد.");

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
// The least the available stock of a goods item comes to on `day` (a stored date; empty:
// today) and on each later day of its year on which the item moves, as the rows stand now.
Decimal lowestAvailableFrom(const QVariant &vemak, const QVariant &noeVemak, const QVariant &day, const QVariant &kala);
// What a stored row (`rowKey`) takes of the source row `source` it names in `sourceColumn`:
// its quantity in `quantityColumn`; 0 when it is not stored or names another source.
Decimal storedTake(const QVariant &rowKey, const QString &sourceColumn, const QVariant &source, const QString &quantityColumn);
// The row store's last word, run by a rows view's store hook: a row of a document the server
// holds as final, or moved out of one, is refused with `finalRefusal`; a quantity below zero on the document's
// side is refused; an issue row may draw no more than leaves the available stock at zero or
// above on its date and every later day of the year, else "موجودي = " and what it could
// draw; a row that takes more than before of its reference, notice, permit or request row, or
// of its product receipt's permit where the warehouse asks one, is refused when, with every
// document's rows, that row would be taken beyond its quantity. On SQL
// Server the goods' stock lock is taken first; the embedded server's write transaction holds
// its one writer's lock from its start.
// An issue row written (not deleted) that passed returns its document's key, warehouse and
// warehouse type, which the identification cards draw by in the same transaction.
struct IssueRowStored {
    QVariant document, vemak, noeVemak;
};
std::optional<IssueRowStored> checkRowAtStore(const datalib::StoreHookCall &call, const QString &finalRefusal);
// The row store's first word, run by a rows view's store check before the row is written: on SQL
// Server the rows the row as it will stand takes from (its reference, notice, permit and request
// rows, its product receipt's permit rows of its goods) are read under the update lock, held to
// the write's end, so another clerk's row on one of them waits for this write and then counts it
// (checkRowAtStore reads what is open after the write). The embedded server's write transaction
// holds its one writer's lock from its start.
void holdRowSourcesAtStore(const datalib::StoreHookCall &call);
// The header store's check of an edited document: it keeps its type, warehouse and warehouse
// type (refused in the server's words when one was cleared). One moved to another effective
// date, warehouse or warehouse type, or whose type went to the other side (receipt or issue):
// refused with `finalRefusal` when it was final; else, for an issue document, each goods item of
// its rows must leave the available stock at zero or above from its new date to the end of that
// year, else "موجودي = " and what the document could draw of it there. A product receipt whose
// type, permit, warehouse or warehouse type changed is held to its permit as its rows' store
// holds each row: where the warehouse asks a permit, its rows with the other receipts naming
// the permit stay within it, else the row check's "مجوز ثبت كالاي مورد نظر را نداريد.";
// rows without a permit are refused so.
void checkRedatedDocument(const datalib::StoreHookCall &call, const QString &finalRefusal);

}  // namespace vemak::documents
