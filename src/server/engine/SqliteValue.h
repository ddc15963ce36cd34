#pragma once
// Moving values between the client's QVariant (Decimal for every DECIMAL) and SQLite.
// DECIMAL values live in SQLite with NUMERIC affinity: an integer when whole, else the
// double nearest to the decimal. Reading a REAL back goes through Decimal::fromDouble,
// which gives the shortest decimal that reads as the same double, so 38.101 comes back
// "38.101" and never "38.100999".

#include "platform/base/DbTypes.h"

#include <QVariant>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace vemak::server {

// A REAL becomes a Decimal, an INTEGER qint64, TEXT QString, BLOB QByteArray, NULL a null QVariant.
QVariant fromSqlite(sqlite3_value *value);
QVariant columnFromSqlite(sqlite3_stmt *stmt, int column);

// Reads the columns of a statement's rows as columnFromSqlite does. A text that comes back
// again in the same column (a warehouse, goods or transaction name down a long report) is
// decoded once and its string shared by every row that holds it, which spares a long result
// an allocation and a UTF-8 decoding per repeated value. Short results are read plainly, and
// a column whose texts mostly differ (numbers, descriptions) stops looking them up.
class RowReader {
public:
    RowReader();
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    QVariant column(sqlite3_stmt *stmt, int column);
    // To be called once a row has been read.
    void rowDone() { ++m_rows; }

private:
    struct TextColumn;
    QString text(int column, const char *bytes, int size);
    std::vector<std::unique_ptr<TextColumn>> m_texts;
    qint64 m_rows = 0;
};

void bindToSqlite(sqlite3_stmt *stmt, int index, const QVariant &value);
void resultToSqlite(sqlite3_context *context, const QVariant &value);

}  // namespace vemak::server
