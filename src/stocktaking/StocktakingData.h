#pragma once
// The stocktaking screens' reads and writes beyond their views: deleting a period's lines, the
// largest tag a line grid shows, the SQL of the count-list print-out, the state changes of a
// period and its counts, and the screens' Yes/No question.

#include "platform/base/Decimal.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace vemak::datalib {
class Connection;
class DataViewFields;
class DvField;
}
namespace vemak::dataview {
class CXDataView;
}

namespace vemak::stocktaking {

// Deletes every line of the period unless its definition is final now (a screen left open
// may show it as it was), the check and the delete one transaction; false, and nothing
// deleted, when it is final or gone. `holdShown`, run in that transaction before the delete,
// refuses (DbError) lines that no longer stand as the screen shows them.
bool deletePeriodLines(datalib::Connection &db, const QVariant &periodKey, const std::function<void()> &holdShown = {});

// Why the lines of a period may not take a change to count `count` (1-3) now, as stored: the
// period gone, its surplus and shortage documents issued (what was issued stays what was
// counted), or that count final; empty when they may. Called inside the write's transaction.
QString countChangeRefusal(datalib::Connection &db, const QVariant &periodKey, int count);

// Runs `statement` (one period key parameter) on the lines of the period in one transaction
// with countChangeRefusal for `count`: the refusal, empty when it ran.
QString changeCounts(datalib::Connection &db, const QVariant &periodKey, int count, const QString &statement);

// The largest tag in the line grid's rows; a cell that is no number counts as 0.
qint64 largestTag(dataview::CXDataView &lines);

// The count list of a period, in tag order, without quantities; the period key is its one
// parameter.
QString countListSql();

// _sp_ChangeSHomareshVaziat on the period (code 0 start, 1-3 finalise a count, 4 cancel, 5
// end), under the hourglass: the procedure's message, empty when it made the change.
QString changePeriodState(datalib::Connection &db, const QVariant &periodKey, int code);

// The period screens' warehouse and type fields: the warehouse a combo of the user's enabled
// warehouses, shown but not chosen; the type a combo of the user's enabled types in
// `vemak`. The warehouse's field, for a screen that gives it a default.
datalib::DvField &addPeriodWarehouseFields(datalib::DataViewFields &fields, const QVariant &user, const QVariant &vemak);

// The screens' question: Yes and No with the question icon, No the default, read right to
// left, titled with the screen's caption; true only for Yes.
bool askYes(const QString &question, const QString &title);

}  // namespace vemak::stocktaking
