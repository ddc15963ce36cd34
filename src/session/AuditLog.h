#pragma once
// The one writer of the audit and usage log (aLogs of the warehouse database): one line per
// call through "_aLogs_Insert" on core::session().gConnection, with the session's site
// identifier, user code (a 32-bit number: larger codes must not wrap) and company number.
//
// Callers that log several fields join the names, and the values, with kLogSeparator in
// the same order; the log viewer splits them again. The texts go on as given, with two
// exceptions: the value of a field whose name speaks of a password or a credential is
// written as kHiddenValue, so no secret reaches the log whatever a screen passes; and the
// names and each side's values are cut to kLogTextLength characters, what their columns
// hold (as the server cuts a longer argument), so a long write still gets its line.
//
// The state is the calling data view's state, or -1 for a command:
//   0, 1, 6  -> log type 1 (insert), old values blanked
//   2        -> log type 2 (update)
//   3        -> log type 3 (delete), new values blanked
//   -1       -> log type 4 (command, login, logout, clock correction, other event)
//   other    -> nothing is written
// An error of the call reaches the caller; a failing call writes no line.

#include "platform/base/Decimal.h"

#include <QString>
#include <optional>

namespace vemak::session {

inline constexpr QStringView kLogSeparator = u"<~>";
inline constexpr QStringView kHiddenValue = u"***";
// The length of the log's FieldsName, FieldsValueOld and FieldsValueNew (nvarchar(4000)).
inline constexpr qsizetype kLogTextLength = 4000;

enum LogType : qint32 { LogInsert = 1, LogUpdate = 2, LogDelete = 3, LogEvent = 4 };

// The log type of a state; nullopt for a state that writes nothing.
std::optional<qint32> logTypeOf(qint32 state);

void InsertLog(const QString &object, const Decimal &recordKey, qint32 state, const QString &fieldNames,
               const QString &oldValues, const QString &newValues);

}  // namespace vemak::session
