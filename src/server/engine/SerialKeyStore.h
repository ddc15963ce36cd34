#pragma once
// Serial keys are never given twice, as a SQL Server identity never gives a value twice.
//
// A serial is the one after the highest key of its site, and that highest key is forgotten
// when its row is deleted. So each data file keeps, per table and site, the highest serial
// a deleted row held (the table _vemak_serials), written by a delete trigger on each of its
// tables whose primary key is one DECIMAL column. Every giver of serials (a session's key
// trigger, the procedures' lastSerial and SerialKeys) takes the one after the larger of that
// and the highest key present, inside the inserting transaction.
//
// Why the deleted keys and not every key given: the triggers live in the file, so every
// writer meets them (a typed key, a procedure's own insert, a session whose main database
// is another one, a session without the key trigger), and an insert pays one indexed
// look-up, not a second write. The highest key ever given is the larger of the two.
//
// Invariants:
//  - a site is kept as the thousandths of its fraction (101 for 38.101 and for 0.101);
//  - the stored serial only grows, and it is written by the deleting statement, so a
//    delete that is rolled back takes its mark back with it;
//  - a folder made before the store keeps working: the installer makes the store and the
//    triggers on the upgrade (their text is part of the schema hash), and what its files
//    deleted before was never kept anywhere, so the keys present are all that can be known.
//
// The triggers call nothing but SQLite's own functions: any connection may delete rows.
// Tables made after the installer ran (a test's own) have no such trigger.

#include "platform/base/Decimal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <sqlite3.h>
#include <utility>

namespace vemak::server {

// The store's table, in every data file.
inline constexpr char kSerialStoreTable[] = "_vemak_serials";

// The first key a key column cannot hold. It holds a double, which keeps a key's three
// decimals (its site) exact only below 2^43: 9999999999999.101 would come back as
// 9999999999999.102, a key of another site. A key at or above it is refused, typed or given
// as the next serial.
inline constexpr std::int64_t kKeyLimit = std::int64_t(1) << 43;  // 8,796,093,022,208

// Why such a key is refused, in the words of the refusals that name it.
inline QString keyLimitReason()
{
    return QStringLiteral("كليد از 8796093022207.999 بزرگتر نمي شود");
}

// The tables of a database of the connection (its main one unless named as attached) whose
// primary key is one DECIMAL column, with that column: the tables whose keys are serials.
QList<std::pair<QString, QString>> serialKeyTables(sqlite3 *db, const QString &schema = QStringLiteral("main"));

// Makes the store when missing and the delete triggers anew (see installServerTriggers).
void installSerialKeyStore(sqlite3 *db);

// Changes whenever the store's or its triggers' definition does.
QByteArray serialKeyStoreRevision();

// The site of a key or of a bare site fraction as the store keeps it: 101 for 38.101.
qint64 serialKeySite(const Decimal &key);

}  // namespace vemak::server
