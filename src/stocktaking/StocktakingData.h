#pragma once
// The period screen's reads and writes beyond its views: deleting a period's lines, the
// largest tag its line grid shows, and the SQL of its count-list print-out.

#include "platform/base/Decimal.h"

#include <QString>
#include <QVariant>

namespace vemak::datalib {
class Connection;
}
namespace vemak::dataview {
class CXDataView;
}

namespace vemak::stocktaking {

// Deletes every line of the period unless its definition is final now (a screen left open
// may show it as it was); false, and nothing deleted, when it is final or gone.
bool deletePeriodLines(datalib::Connection &db, const QVariant &periodKey);

// The largest tag in the line grid's rows; a cell that is no number counts as 0.
qint64 largestTag(dataview::CXDataView &lines);

// The count list of a period, in tag order, without quantities; the period key is its one
// parameter.
QString countListSql();

}  // namespace vemak::stocktaking
