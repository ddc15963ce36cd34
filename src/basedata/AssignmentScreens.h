#pragma once
// What the three per-warehouse assignment screens (goods frmaKalaVemak, transactions
// FrmaVemakTarakonesh, counterparties frmaTarafeVemak) share: the refusal when no warehouse
// and type pair is chosen, the list condition that keeps an edited row's own entry, the
// placeholder key of the bulk procedures, the deadline boxes' number, and the call of a bulk
// procedure with its audit line.
//
// A bulk call runs under the hourglass. When the server refuses it, its message is shown and
// no audit line is written; otherwise one line goes to the log with the screen's table as
// object, record key 0, state 0 (an insert), the procedure's name as the field list, no old
// values, and the procedure's name followed by the call's arguments as text as the new
// values, all joined with "<~>" (no separator at the end).

#include "platform/base/Decimal.h"
#include "platform/base/DbTypes.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace vemak::dataview {
class CXDataView;
}

namespace vemak::basedata {

// Shown when New or a bulk button is used while no pair is chosen.
extern const QString kChoosePairMessage;

// The key the bulk procedures take in place of a new row's key: the site fraction.
Decimal placeholderKey();

// An argument of a bulk call: its value and type, and its text in the audit line.
struct BulkArg {
    QVariant value;
    DbType type = DbType::Null;
    QString text;
};
BulkArg decimalArg(const Decimal &value);
BulkArg textArg(const QString &value);
BulkArg integerArg(qint32 value);
BulkArg doubleArg(double value);

// Calls the procedure and writes its audit line under `object`; false (after the server's
// message) when the call failed.
bool callBulkProcedure(const QString &object, const QString &procedure, const QList<BulkArg> &args);

// The list condition of an assignment combo for New and Edit: `exclusion` (what the pair
// has already), and on Edit the edited row's own entry as well, bound as a value.
void setExclusionList(dataview::CXDataView &view, const QString &field, const QString &exclusion,
                      const QString &keyColumn, bool editing);

// The exclamation box of the screens' own refusals.
void exclaim(const QString &message);

}  // namespace vemak::basedata
