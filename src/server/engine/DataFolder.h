#pragma once
// A data folder of the embedded server: one SQLite file per database ("Vemak.sqlite",
// "Common.sqlite", "TorveloSecurity.sqlite" and the sibling databases the SQL names),
// made from the schema scripts of src/server/schema and, for the demo, filled by the
// scripts of src/server/demo.
//
// Schema scripts are T-SQL: "USE <database>" chooses (and, when new, creates) the file
// the following statements go to; "GO" separates batches. A view that reads another
// database cannot live in a SQLite file, so it is kept in the table _vemak_session_views
// of its database and made as a TEMP view on every session that opens that database.
//
// Versions: every file records the schema version and a hash of the scripts. A folder of
// an older version (or of the same version with other scripts) is upgraded in place:
// missing tables, columns, indexes and databases are added and views remade; data stays.
// A column the scripts now declare NOT NULL is made so by making its table anew and copying
// the rows, when every row has a value there; otherwise the table is left as it was.
// A folder made by a newer program is refused.

#include <QString>
#include <QStringList>
#include <string>

namespace vemak::server {

inline constexpr int kSchemaVersion = 1;

// The file of a database in the folder (its name matched without regard to letter case);
// empty when there is none.
QString databaseFile(const QString &folder, const QString &database);
// The databases present in the folder.
QStringList databaseNames(const QString &folder);

// Makes a new data folder from the schema scripts, and fills it with the demo data when
// asked. Throws DbError when the folder already holds databases or cannot be written.
void createDataFolder(const QString &folder, bool withDemo);

// Upgrades the folder of `file` when it is older; throws DbError when it is newer.
void upgradeIfOlder(const QString &folder, const QString &file);

// The scripts the program carries, in the order they run.
struct Script {
    QString name;
    QString text;
};
QList<Script> schemaScripts();
QList<Script> demoScripts();

// Runs schema scripts (and, when making a folder, data scripts) on a folder: the
// mechanism under createDataFolder and the upgrade, open to tests with scripts of their own.
// With `creating` false, existing tables get their missing columns and the scripts' data
// statements are skipped.
void installScripts(const QString &folder, const QList<Script> &schema, const QList<Script> &data, bool creating);

// Rewrites the quoted database qualifier "from". as "to". outside text literals.
std::string requalifyDatabase(const std::string &sql, const QString &from, const char *to);

}  // namespace vemak::server
