#pragma once
// A range of Shamsi days on a stored date column, for the conditions the client composes
// (a data view's SQLWhere with its values, a statement's text with its parameters): one
// text range within a century, two across 1399/1400, each a bare comparison of the column
// so that its index serves it. The rule lives in platform/base/StoredDateRange.h, which
// the embedded server's procedures share (server/procedures/ProcedureHelpers.h).

#include "platform/base/StoredDateRange.h"

namespace vemak::datalib {

// The condition that `column` (the screen's SQL for it, never a user's text) holds a day
// from `from` to `to`, both included. The ends are taken as the program holds dates: an
// empty text is an open end; six digits are the stored form yymmdd (a date field's value,
// the date control's Value, the working date), 50-99 the 1300s and 00-49 the 1400s;
// eight digits are yyyymmdd (TodayShamsi's short form from 1400 on, and every long form);
// yy/mm/dd and yyyy/mm/dd are read too. The condition's "?" take `params` in order, so
// they go into the view's values at the place the condition takes in its text. Throws
// shamsi::DateError (a Persian message) for an end that is no date.
inline shamsi::StoredCondition dateRangeCondition(const QString &column, const QString &from, const QString &to)
{
    return shamsi::storedRangeCondition(column, from, to);
}

}  // namespace vemak::datalib
