#pragma once
// What the goods screen (frmaKala) and the asset goods screen (frmaKalaAmval) share: the
// audit images of a goods row and the audit line of the base-data views' writes, the rule of
// a shown goods row, the grid's export, the keyboard of the name boxes, and the goods item's
// link to its procurement request type (read and replaced through the warehouse
// connection's procedures).
//
// The link: one request type per goods item, kept with the goods' group by the procurement
// side. "sp_GetTKhadamatID" reads it (0 when there is none), "_tTKhadamatXKala_Delete"
// removes it and "_tTKhadamatXKala_Insert" writes it anew under the placeholder key 0.111
// (the procurement side's site). The calls' return codes are not examined.

#include "platform/base/Decimal.h"

#include <QString>
#include <QVariant>

class QEvent;
class QObject;
class QWidget;

namespace vemak::datalib {
class Connection;
class DataCombo;
class FieldValues;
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

// The audit line of a view's writes: the old image is taken when Edit or Delete starts from
// browsing, the write-ran flag is raised when the view reports a write, and after the
// command one line is written under the view's table (record key 0, the view's state) and
// the flag lowered, so each write gives exactly one line and a command without a write
// (cancelled, refused, Edit, Print) gives none.
class ViewAudit {
public:
    explicit ViewAudit(const QString &fieldNames) : m_fieldNames(fieldNames) {}

    // From the view's CommandClick.
    void commandStarting(dataview::CXDataView &view, int aCommand);
    // From the view's AfterSPExecute.
    void noteWrite() { m_written = true; }
    // A write ran in the command under way (until its line is written).
    bool wrote() const { return m_written; }
    // From the view's AfterCommandClick.
    void commandEnded(dataview::CXDataView &view);

private:
    QString m_fieldNames;
    QString m_oldImage;
    bool m_written = false;
};

// The grid of a view to the spreadsheet, under the hourglass.
void exportViewGrid(QWidget *owner, dataview::CXDataView &view);

// A key as the number a text reads as: a key text, a key, or 0 for an empty or unreadable one.
Decimal keyNumber(const QVariant &value);

// The request type of a goods item (0 when it has none).
QVariant readTKhadamatID(datalib::Connection &connection, const QVariant &kalaSN, const QVariant &gorooheKalaID);
// The same, read under the lock inside the open transaction of a write that replaces it
// (Connection::readForUpdate), so the type compared is the type replaced.
QVariant heldTKhadamatID(datalib::Connection &connection, const QVariant &kalaSN);
void deleteTKhadamatLink(datalib::Connection &connection, const QVariant &gorooheKalaID, const QVariant &kalaSN);
void insertTKhadamatLink(datalib::Connection &connection, const QVariant &tKhadamatID, const QVariant &gorooheKalaID,
                         const QVariant &kalaSN);

// The combo's chosen request type: the key of the entry its text matches, else 0.
QVariant chosenRequestType(const datalib::DataCombo *combo);
// Shows a request type in the combo: its entry for a key other than 0, else an empty text.
void showRequestType(datalib::DataCombo *combo, const QVariant &tKhadamatID);
// The request type of the goods item read and shown, where the combo is shown at all; the
// type shown (null where the combo is hidden).
QVariant showRequestTypeOf(datalib::DataCombo *combo, const QVariant &kalaSN, const QVariant &gorooheKalaID);
// A fetched goods row may be edited with the right to edit, unless it is finally inactive.
void allowEditOfGoods(dataview::CXDataView &view, const datalib::FieldValues &row);
// The keyboard of the goods name boxes: Persian in the name, English in the Latin name and
// Persian again after it; for a screen's event filter.
void switchNameKeyboard(QObject *watched, QEvent *event, QWidget *persianBox, QWidget *latinBox);

}  // namespace vemak::basedata
