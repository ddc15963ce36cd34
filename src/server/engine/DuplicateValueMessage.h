#pragma once
// A unique index or primary key that refused a statement, told in Persian: which field
// already holds which value (the goods code's own words stay with its provider).

#include <QString>

struct sqlite3_stmt;

namespace vemak::server {

// The message for SQLite's "UNIQUE constraint failed: <table>.<column>[, ...]" of `stmt`:
// the fields named as SQLite names them, each with the value the statement gave it when
// the statement names one row (one VALUES row of an INSERT, a SET of an UPDATE) and gives
// the field a plain value; else the fields alone.
QString duplicateValueMessage(sqlite3_stmt *stmt, const QString &sqliteMessage);

}  // namespace vemak::server
