#include "server/engine/DataFolder.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Functions.h"
#include "server/tsql/Translator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <sqlite3.h>

namespace vemak::server {

namespace {

const QString kExtension = QStringLiteral(".sqlite");

QList<Script> scriptsUnder(const QString &resourceFolder)
{
    QList<Script> out;
    QDirIterator it(resourceFolder, {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("Cannot read %1").arg(path));
        out.append(Script{QFileInfo(path).fileName(), QString::fromUtf8(f.readAll())});
    }
    std::sort(out.begin(), out.end(), [](const Script &a, const Script &b) { return a.name < b.name; });
    return out;
}

QString hashOf(const QList<Script> &scripts)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const Script &s : scripts) {
        h.addData(s.name.toUtf8());
        h.addData(s.text.toUtf8());
    }
    return QString::fromLatin1(h.result().toHex());
}

QString quoted(const QString &name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// Runs schema and demo scripts: one SQLite connection per database file, chosen by USE.
class Installer {
public:
    Installer(QString folder, bool creating) : m_folder(std::move(folder)), m_creating(creating) {}
    ~Installer()
    {
        for (sqlite3 *db : std::as_const(m_connections)) {
            sqlite3_close_v2(db);
        }
    }

    void runSchema(const Script &script) { run(script, true); }
    void runData(const Script &script) { run(script, false); }

    void begin()
    {
        for (sqlite3 *db : std::as_const(m_connections))
            exec(db, "BEGIN IMMEDIATE");
    }

    void finish(const QString &hash)
    {
        for (sqlite3 *db : std::as_const(m_connections)) {
            exec(db, "CREATE TABLE IF NOT EXISTS main._vemak_meta (key TEXT PRIMARY KEY, value TEXT)");
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO main._vemak_meta (key, value) VALUES ('schema_hash', ?)", -1,
                               &stmt, nullptr);
            const QByteArray h = hash.toUtf8();
            sqlite3_bind_text(stmt, 1, h.constData(), -1, SQLITE_TRANSIENT);
            const int rc = sqlite3_step(stmt);
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE)
                fail(db, QStringLiteral("schema version"));
            exec(db, QByteArray("PRAGMA main.user_version = ") + QByteArray::number(kSchemaVersion));
            if (!sqlite3_get_autocommit(db))
                exec(db, "COMMIT");
        }
    }

    // Opens the connection of a database; with `create`, makes its file when missing.
    sqlite3 *connection(const QString &database, bool create)
    {
        const QString key = database.toLower();
        auto it = m_connections.constFind(key);
        if (it != m_connections.constEnd())
            return it.value();
        QString file = databaseFile(m_folder, database);
        const bool isNew = file.isEmpty();
        if (isNew) {
            if (!create)
                throw DbError(QStringLiteral("Database '%1' does not exist.").arg(database));
            file = QDir(m_folder).filePath(database + kExtension);
        }
        sqlite3 *db = nullptr;
        const int flags = SQLITE_OPEN_READWRITE | (isNew ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
            const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
            sqlite3_close_v2(db);
            throw DbError(QStringLiteral("Cannot open database \"%1\": %2").arg(database, message));
        }
        sqlite3_busy_timeout(db, 10000);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        registerFunctions(db);
        if (isNew)
            exec(db, "PRAGMA journal_mode = WAL");
        // An upgrade changes definitions only. With the keys off, a table made anew keeps the
        // references of the tables that name it (with them on, SQLite rewrites those on the
        // rename that sets the old table aside).
        exec(db, m_creating ? "PRAGMA foreign_keys = ON" : "PRAGMA foreign_keys = OFF");
        m_connections.insert(key, db);
        m_names.insert(key, database);
        if (m_inTransaction)
            exec(db, "BEGIN IMMEDIATE");
        return db;
    }

    void setInTransaction(bool on) { m_inTransaction = on; }

private:
    [[noreturn]] static void fail(sqlite3 *db, const QString &context)
    {
        throw DbError(QStringLiteral("%1: %2").arg(context, QString::fromUtf8(sqlite3_errmsg(db))));
    }

    static void exec(sqlite3 *db, const QByteArray &sql, const QString &context = {})
    {
        char *err = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            const QString message = QString::fromUtf8(err);
            sqlite3_free(err);
            throw DbError(context.isEmpty() ? message : context + QStringLiteral(": ") + message);
        }
    }

    void run(const Script &script, bool schema)
    {
        tsql::Options options;
        options.schemaMode = schema;
        m_current.clear();
        const QStringList batches = tsql::splitOnGo(script.text);
        for (const QString &text : batches) {
            if (text.trimmed().isEmpty())
                continue;
            tsql::Batch batch;
            try {
                batch = tsql::translate(text, options);
            } catch (const tsql::TranslateError &e) {
                throw DbError(QStringLiteral("%1: %2").arg(script.name, e.message()));
            }
            for (const tsql::Stmt &s : batch.statements)
                runStatement(script, s, schema);
        }
    }

    void runStatement(const Script &script, const tsql::Stmt &s, bool schema)
    {
        if (s.kind == tsql::StmtKind::Use) {
            connection(s.database, schema);
            m_current = s.database;
            return;
        }
        if (s.kind == tsql::StmtKind::NoOp)
            return;
        if (s.kind != tsql::StmtKind::Sql)
            throw DbError(QStringLiteral("%1: only plain statements belong in a script").arg(script.name));
        if (m_current.isEmpty())
            throw DbError(QStringLiteral("%1: a statement comes before USE").arg(script.name));
        sqlite3 *db = connection(m_current, false);
        const QString context = QStringLiteral("%1 (%2)").arg(script.name, m_current);

        std::string sql = s.sql.sql;
        QStringList others;
        for (const QString &name : s.sql.databases) {
            if (name.compare(m_current, Qt::CaseInsensitive) == 0)
                sql = requalifyDatabase(sql, name, "main");
            else
                others << name;
        }

        if (s.sql.creates == tsql::ObjectKind::View && !others.isEmpty()) {
            saveSessionView(db, s.sql.createdName, others, sql, context);
            return;
        }
        for (const QString &name : others)
            attach(db, name, context);

        if (schema && s.sql.creates == tsql::ObjectKind::Table && tableExists(db, s.sql.createdName)) {
            addMissingColumns(db, s.sql, context);
            if (!m_creating)
                requireDeclaredValues(db, s.sql, sql);
            return;
        }
        if (s.sql.creates == tsql::ObjectKind::View)
            exec(db, "DROP VIEW IF EXISTS main." + quoted(s.sql.createdName).toUtf8(), context);
        if (s.sql.creates == tsql::ObjectKind::Trigger)
            exec(db, "DROP TRIGGER IF EXISTS main." + quoted(s.sql.createdName).toUtf8(), context);
        // On upgrade only the schema's definitions run; its data belongs to creation.
        if (schema && !m_creating && s.sql.creates == tsql::ObjectKind::None && s.sql.drops == tsql::ObjectKind::None)
            return;
        execStatement(db, sql, context);
    }

    static void execStatement(sqlite3 *db, const std::string &sql, const QString &context)
    {
        sqlite3_stmt *stmt = nullptr;
        const char *tail = sql.c_str();
        while (tail && *tail) {
            if (sqlite3_prepare_v2(db, tail, -1, &stmt, &tail) != SQLITE_OK)
                fail(db, context);
            if (!stmt)
                break;
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE)
                fail(db, context);
        }
    }

    void attach(sqlite3 *db, const QString &name, const QString &context)
    {
        const QString key = QString::number(reinterpret_cast<quintptr>(db)) + u'/' + name.toLower();
        if (m_attached.contains(key))
            return;
        const QString file = databaseFile(m_folder, name);
        if (file.isEmpty())
            throw DbError(QStringLiteral("%1: database '%2' does not exist").arg(context, name));
        const bool wasInTransaction = !sqlite3_get_autocommit(db);
        if (wasInTransaction)
            exec(db, "COMMIT", context);
        exec(db, "ATTACH DATABASE '" + file.toUtf8().replace('\'', "''") + "' AS " + quoted(name).toUtf8(), context);
        if (wasInTransaction)
            exec(db, "BEGIN IMMEDIATE", context);
        m_attached.insert(key);
    }

    static bool tableExists(sqlite3 *db, const QString &name)
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", -1,
                           &stmt, nullptr);
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(stmt, 1, n.constData(), -1, SQLITE_TRANSIENT);
        const bool found = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        return found;
    }

    static void addMissingColumns(sqlite3 *db, const tsql::SqlText &create, const QString &context)
    {
        QSet<QString> present;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?, 'main')", -1, &stmt, nullptr);
        const QByteArray n = create.createdName.toUtf8();
        sqlite3_bind_text(stmt, 1, n.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            present.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))).toLower());
        sqlite3_finalize(stmt);
        for (const auto &[column, definition] : create.columns) {
            if (present.contains(column.toLower()))
                continue;
            const QByteArray sql = "ALTER TABLE main." + quoted(create.createdName).toUtf8() + " ADD COLUMN " +
                                   quoted(column).toUtf8() + ' ' + QByteArray::fromStdString(definition);
            exec(db, sql, context);
        }
    }

    // Whether a column definition as the translator writes it says NOT NULL (it comes right
    // after the type, before any DEFAULT, CHECK or REFERENCES that could hold the words).
    static bool declaresNotNull(const std::string &definition)
    {
        const QByteArray d = QByteArray::fromStdString(definition).toUpper();
        qsizetype end = d.size();
        for (const char *clause : {" DEFAULT ", " CHECK ", " REFERENCES "}) {
            const qsizetype at = d.indexOf(clause);
            if (at >= 0)
                end = std::min(end, at);
        }
        const qsizetype notNull = d.indexOf(" NOT NULL");
        return notNull >= 0 && notNull < end;
    }

    // A column the script now declares NOT NULL that the file keeps nullable. SQLite cannot
    // alter a column, so the table is made anew from the script's definition and its rows are
    // copied over, with its indexes and triggers, under a savepoint. That happens only when
    // every row has a value in those columns and the file has no column the script lacks;
    // otherwise, or when the copy fails, the table stays as it was: the folder keeps working,
    // its rows without a value wait for the user, and a later upgrade tries again.
    static void requireDeclaredValues(sqlite3 *db, const tsql::SqlText &create, const std::string &createSql)
    {
        const QString table = create.createdName;
        QHash<QString, bool> nullable;  // lower-case name
        QStringList present;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, \"notnull\" FROM pragma_table_info(?, 'main')", -1, &stmt, nullptr);
        const QByteArray n = table.toUtf8();
        sqlite3_bind_text(stmt, 1, n.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            present << name;
            nullable.insert(name.toLower(), sqlite3_column_int(stmt, 1) == 0);
        }
        sqlite3_finalize(stmt);
        QSet<QString> declared;
        QStringList tightened;
        for (const auto &[column, definition] : create.columns) {
            declared.insert(column.toLower());
            if (nullable.value(column.toLower(), false) && declaresNotNull(definition))
                tightened << column;
        }
        if (tightened.isEmpty())
            return;
        QStringList columns;
        for (const QString &c : std::as_const(present)) {
            if (!declared.contains(c.toLower()))
                return;  // made anew it would lose that column's data
            columns << quoted(c);
        }
        const QByteArray target = "main." + quoted(table).toUtf8();
        QStringList empty;
        for (const QString &c : std::as_const(tightened))
            empty << quoted(c) + QStringLiteral(" IS NULL");
        if (rowExists(db, "SELECT 1 FROM " + target + " WHERE " + empty.join(QStringLiteral(" OR ")).toUtf8() + " LIMIT 1"))
            return;

        // Indexes and triggers go with the old table; their texts name the table, not its rows.
        QList<QByteArray> dependants;
        sqlite3_prepare_v2(db,
                           "SELECT sql FROM main.sqlite_master WHERE type IN ('index', 'trigger') AND sql IS NOT NULL "
                           "AND tbl_name = ? COLLATE NOCASE",
                           -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, n.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            dependants << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);

        const QByteArray aside = "main." + quoted(QStringLiteral("_vemak_old_") + table).toUtf8();
        const QByteArray list = columns.join(QStringLiteral(", ")).toUtf8();
        exec(db, "SAVEPOINT vemak_require");
        try {
            // The legacy rename leaves the views, triggers and keys that name the table alone.
            exec(db, "PRAGMA legacy_alter_table = ON");
            exec(db, "ALTER TABLE " + target + " RENAME TO " + quoted(QStringLiteral("_vemak_old_") + table).toUtf8());
            execStatement(db, createSql, table);
            exec(db, "INSERT INTO " + target + " (" + list + ") SELECT " + list + " FROM " + aside);
            exec(db, "DROP TABLE " + aside);
            for (const QByteArray &sql : std::as_const(dependants))
                exec(db, sql);
            exec(db, "PRAGMA legacy_alter_table = OFF");
            exec(db, "RELEASE vemak_require");
        } catch (const DbError &) {
            exec(db, "ROLLBACK TO vemak_require");
            exec(db, "RELEASE vemak_require");
            exec(db, "PRAGMA legacy_alter_table = OFF");
        }
    }

    static bool rowExists(sqlite3 *db, const QByteArray &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            fail(db, QStringLiteral("schema upgrade"));
        }
        const bool found = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        return found;
    }

    static void saveSessionView(sqlite3 *db, const QString &name, const QStringList &databases, std::string sql,
                                const QString &context)
    {
        // CREATE VIEW ... -> CREATE TEMP VIEW ...: made anew on every session.
        const auto at = QByteArray::fromStdString(sql).toUpper().indexOf("VIEW");
        if (at < 0)
            throw DbError(context + QStringLiteral(": cannot read the view %1").arg(name));
        sql = "CREATE TEMP " + sql.substr(std::size_t(at));
        exec(db,
             "CREATE TABLE IF NOT EXISTS main._vemak_session_views (seq INTEGER PRIMARY KEY, name TEXT UNIQUE "
             "COLLATE NOCASE, databases TEXT, sql TEXT)",
             context);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO main._vemak_session_views (name, databases, sql) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(name) DO UPDATE SET databases = ?2, sql = ?3",
                           -1, &stmt, nullptr);
        const QByteArray n = name.toUtf8();
        const QByteArray d = databases.join(u',').toUtf8();
        sqlite3_bind_text(stmt, 1, n.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, sql.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            fail(db, context);
    }

    QString m_folder;
    bool m_creating;
    bool m_inTransaction = false;
    QString m_current;
    QHash<QString, sqlite3 *> m_connections;  // lower-case database name
    QHash<QString, QString> m_names;
    QSet<QString> m_attached;
};

struct StoredVersion {
    int version = 0;
    QString hash;
};

StoredVersion readVersion(const QString &file)
{
    StoredVersion v;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close_v2(db);
        throw DbError(QStringLiteral("Cannot open %1: %2").arg(QDir::toNativeSeparators(file), message));
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        v.version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM _vemak_meta WHERE key = 'schema_hash'", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        v.hash = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return v;
}

const QString &currentSchemaHash()
{
    static const QString hash = hashOf(schemaScripts());
    return hash;
}

}  // namespace

std::string requalifyDatabase(const std::string &sql, const QString &from, const char *to)
{
    const QByteArray needle = ('"' + from.toUtf8() + "\".").toLower();
    std::string out;
    out.reserve(sql.size());
    bool inLiteral = false;
    for (std::size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'') {
            inLiteral = !inLiteral;
            out += c;
            ++i;
            continue;
        }
        if (!inLiteral && c == '"' && i + std::size_t(needle.size()) <= sql.size()) {
            bool match = true;
            for (int k = 0; k < needle.size() && match; ++k) {
                char s = sql[i + std::size_t(k)];
                if (s >= 'A' && s <= 'Z')
                    s = char(s - 'A' + 'a');
                match = s == needle[k];
            }
            if (match) {
                out += '"';
                out += to;
                out += "\".";
                i += std::size_t(needle.size());
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QString databaseFile(const QString &folder, const QString &database)
{
    if (database.isEmpty() || database.contains(u'/') || database.contains(u'\\') || database.startsWith(u'.'))
        return {};
    const QDir dir(folder);
    const QString exact = dir.filePath(database + kExtension);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList entries = dir.entryList({QStringLiteral("*") + kExtension}, QDir::Files);
    for (const QString &entry : entries)
        if (entry.compare(database + kExtension, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

QStringList databaseNames(const QString &folder)
{
    QStringList out;
    for (const QString &entry : QDir(folder).entryList({QStringLiteral("*") + kExtension}, QDir::Files, QDir::Name))
        out << entry.left(entry.size() - kExtension.size());
    return out;
}

QList<Script> schemaScripts()
{
    return scriptsUnder(QStringLiteral(":/vemak/schema"));
}

QList<Script> demoScripts()
{
    return scriptsUnder(QStringLiteral(":/vemak/demo"));
}

void createDataFolder(const QString &folder, bool withDemo)
{
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        throw DbError(QStringLiteral("Cannot make the folder %1").arg(QDir::toNativeSeparators(folder)));
    if (!databaseNames(folder).isEmpty())
        throw DbError(QStringLiteral("The folder %1 already holds databases").arg(QDir::toNativeSeparators(folder)));
    installScripts(folder, schemaScripts(), withDemo ? demoScripts() : QList<Script>(), true);
}

void installScripts(const QString &folder, const QList<Script> &schema, const QList<Script> &data, bool creating)
{
    const QString hash = hashOf(schema);
    Installer installer(folder, creating);
    if (!creating) {
        // Every existing database first, so the upgrade holds all their write locks at once.
        for (const QString &name : databaseNames(folder))
            installer.connection(name, false);
        installer.begin();
        installer.setInTransaction(true);
    }
    for (const Script &s : schema)
        installer.runSchema(s);
    if (creating)
        for (const Script &s : data)
            installer.runData(s);
    installer.finish(hash);
}

void upgradeIfOlder(const QString &folder, const QString &file)
{
    const StoredVersion stored = readVersion(file);
    if (stored.version > kSchemaVersion)
        throw DbError(QStringLiteral("پوشه داده‌ها (%1) با نسخه تازه‌تري از برنامه ساخته شده است؛ برنامه را به‌روز كنيد.")
                          .arg(QDir::toNativeSeparators(folder)));
    if (stored.version == kSchemaVersion && stored.hash == currentSchemaHash())
        return;
    // Two programs may upgrade at once: every step is idempotent and each runs under the
    // write locks of all the folder's databases, so the second finds nothing left to do.
    installScripts(folder, schemaScripts(), {}, false);
}

}  // namespace vemak::server
