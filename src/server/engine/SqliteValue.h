#pragma once
// Moving values between the client's QVariant (Decimal for every DECIMAL) and SQLite.
// DECIMAL values live in SQLite with NUMERIC affinity: an integer when whole, else the
// double nearest to the decimal. Reading a REAL back goes through Decimal::fromDouble,
// which gives the shortest decimal that reads as the same double, so 38.101 comes back
// "38.101" and never "38.100999".

#include "platform/base/DbTypes.h"

#include <QVariant>
#include <sqlite3.h>

namespace vemak::server {

// A REAL becomes a Decimal, an INTEGER qint64, TEXT QString, BLOB QByteArray, NULL a null QVariant.
QVariant fromSqlite(sqlite3_value *value);
QVariant columnFromSqlite(sqlite3_stmt *stmt, int column);
void bindToSqlite(sqlite3_stmt *stmt, int index, const QVariant &value);
void resultToSqlite(sqlite3_context *context, const QVariant &value);

}  // namespace vemak::server
