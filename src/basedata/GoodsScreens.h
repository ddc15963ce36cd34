#pragma once
// What the goods screen (frmaKala) and the asset goods screen (frmaKalaAmval) share: the
// audit images of a goods row, the goods item's link to its procurement request type
// (read and replaced through the warehouse connection's procedures).
//
// The link: one request type per goods item, kept with the goods' group by the procurement
// side. "sp_GetTKhadamatID" reads it (0 when there is none), "_tTKhadamatXKala_Delete"
// removes it and "_tTKhadamatXKala_Insert" writes it anew under the placeholder key 0.111
// (the procurement side's site). The calls' return codes are not examined.

#include "platform/base/Decimal.h"

#include <QString>
#include <QVariant>

namespace vemak::datalib {
class Connection;
class DataCombo;
}  // namespace vemak::datalib

namespace vemak::dataview {
class CXDataView;
}

namespace vemak::basedata {

// The audit lines' separator after every field name and every value.
inline constexpr QStringView kImageSeparator = u"<~>";

// The values of the listed fields ("A<~>B<~>") of the view's current (or edited) row, each
// as text followed by "<~>"; an empty value is an empty text.
QString logImage(dataview::CXDataView &view, const QString &fieldList);

// A key as the number a text reads as: a key text, a key, or 0 for an empty or unreadable one.
Decimal keyNumber(const QVariant &value);

// The request type of a goods item (0 when it has none).
QVariant readTKhadamatID(datalib::Connection &connection, const QVariant &kalaSN, const QVariant &gorooheKalaID);
void deleteTKhadamatLink(datalib::Connection &connection, const QVariant &gorooheKalaID, const QVariant &kalaSN);
void insertTKhadamatLink(datalib::Connection &connection, const QVariant &tKhadamatID, const QVariant &gorooheKalaID,
                         const QVariant &kalaSN);

// The combo's chosen request type: the key of the entry its text matches, else 0.
QVariant chosenRequestType(const datalib::DataCombo *combo);
// Shows a request type in the combo: its entry for a key other than 0, else an empty text.
void showRequestType(datalib::DataCombo *combo, const QVariant &tKhadamatID);


}  // namespace vemak::basedata
