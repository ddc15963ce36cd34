#pragma once
// The rows of a table as a clerk knows them: by the window or list that holds them (the menu
// item's caption, else the window's title), never by the table's name. The embedded server
// says with these names where a row is in use; the data library says with them which list a
// field without a caption of its own chooses from. One list for both, so the two never name
// the same rows differently.

#include <QString>
#include <QStringList>

namespace vemak::tables {

// The window or list that holds the rows of `table` (letter case free; a database prefix
// such as "Vemak.." or "Vemak.dbo." is ignored); empty when none is known.
QString clerkName(const QString &table);

// What rows of tables none of the known windows holds are told as.
QString otherRowsName();

// The tables as a Persian list: each window's name once, in «», in the order of the tables
// that name it first, parted by «، »; the tables without a known name are told once, last, as
// otherRowsName(). `unknown`, when given, receives those tables (for the program's log).
QString clerkList(const QStringList &tables, QStringList *unknown = nullptr);

}  // namespace vemak::tables
