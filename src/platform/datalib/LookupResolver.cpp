#include "platform/datalib/LookupResolver.h"

#include "platform/datalib/Connection.h"
#include "platform/datalib/EmbeddedBackend.h"
#include "server/engine/Session.h"
#include "server/engine/SqliteValue.h"

#include <mutex>
#include <sqlite3.h>

namespace vemak::datalib {

namespace {

struct RegistryEntry {
    const char *table;
    const char *column;
    const char *refTable;
    const char *refKey;
};

// Look-ups the schema cannot tell and the naming convention gets wrong; filled as the base
// data is described. Read once into the registry below.
constexpr RegistryEntry kBuiltInLookups[] = {
    {nullptr, nullptr, nullptr, nullptr},
};

struct Registry {
    std::mutex mutex;
    QHash<QString, LookupTarget> entries;  // lower-case "table.column"
    Registry()
    {
        for (const RegistryEntry &e : kBuiltInLookups) {
            if (!e.table)
                continue;
            entries.insert(QString::fromUtf8(e.table).toLower() + u'.' + QString::fromUtf8(e.column).toLower(),
                           LookupTarget{QString::fromUtf8(e.refTable), QString::fromUtf8(e.refKey),
                                        LookupTarget::Source::Registry});
        }
    }
};

Registry &registry()
{
    static Registry r;
    return r;
}

QString registryKey(const QString &table, const QString &column)
{
    return table.trimmed().toLower() + u'.' + column.trimmed().toLower();
}

// The database a DefineDatabaseOfTables prefix names ("ProductPlanning.." or
// "ProductPlanning.dbo." -> "ProductPlanning").
QString prefixDatabase(const QString &prefix)
{
    return prefix.section(u'.', 0, 0).trimmed();
}

QString text(sqlite3_stmt *stmt, int column)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return p ? QString::fromUtf8(p) : QString();
}

// Runs a read-only pragma query on the embedded session with bound arguments.
template <class RowFn>
void pragmaRows(sqlite3 *db, const char *sql, const QString &arg1, const QString &arg2, RowFn &&row)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        throw DbError(message);
    }
    const QByteArray a1 = arg1.toUtf8();
    const QByteArray a2 = arg2.toUtf8();
    sqlite3_bind_text(stmt, 1, a1.constData(), int(a1.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, a2.constData(), int(a2.size()), SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        row(stmt);
    sqlite3_finalize(stmt);
}

}  // namespace

QString bracketedName(const QString &name)
{
    QString inner = name;
    inner.replace(u']', QStringLiteral("]]"));
    return u'[' + inner + u']';
}

void applyDeclaredType(ColumnSchema &column, const QString &declaredType)
{
    column.declaredType = declaredType;
    QString base = declaredType.trimmed().toLower();
    QStringList args;
    if (const int open = base.indexOf(u'('); open >= 0) {
        const int close = base.indexOf(u')', open);
        const QString inside = base.mid(open + 1, close > open ? close - open - 1 : -1);
        for (const QString &a : inside.split(u','))
            args.append(a.trimmed());
        base = base.left(open);
    }
    base = base.simplified();
    // On SQLite the DECIMAL family carries "_REAL" for its affinity (see the emitter).
    if (base.endsWith(QLatin1String("_real")))
        base.chop(5);
    column.baseType = base;
    column.type = server::declaredDbType(base.toUtf8().constData());
    column.maxLength = 0;
    column.precision = 0;
    column.scale = 0;
    const auto number = [&](int index, int fallback) {
        bool ok = false;
        const int n = index < args.size() ? args[index].toInt(&ok) : 0;
        return ok ? n : fallback;
    };
    if (base == u"char" || base == u"varchar" || base == u"nchar" || base == u"nvarchar") {
        // No length on SQLite means (max): the emitter drops MAX, SQLite takes only numbers.
        column.maxLength = number(0, -1);
    } else if (base == u"text" || base == u"ntext") {
        column.maxLength = -1;
    } else if (base == u"decimal" || base == u"numeric") {
        column.precision = number(0, 18);
        column.scale = number(1, 0);
    } else if (base == u"money") {
        column.precision = 19;
        column.scale = 4;
    } else if (base == u"smallmoney") {
        column.precision = 10;
        column.scale = 4;
    }
}

void registerLookup(const QString &table, const QString &column, const QString &refTable, const QString &refKey)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    r.entries.insert(registryKey(table, column),
                     LookupTarget{refTable.trimmed(), refKey.trimmed(), LookupTarget::Source::Registry});
}

void unregisterLookup(const QString &table, const QString &column)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    r.entries.remove(registryKey(table, column));
}

QString lookupBaseName(const QString &keyColumn)
{
    const QString name = keyColumn.trimmed();
    if (name.size() <= 2 || !name.endsWith(QStringLiteral("id"), Qt::CaseInsensitive))
        return {};
    return name.left(name.size() - 2);
}

LookupResolver::LookupResolver(Connection &connection) : m_connection(connection) {}

void LookupResolver::clear()
{
    m_names.clear();
    m_columns.clear();
    m_primaryKeys.clear();
    m_columnSchemas.clear();
    m_foreignKeys.clear();
    m_answers.clear();
}

bool LookupResolver::isEmbedded() const
{
    return isEmbeddedServer(m_connection.SQLServerName());
}

// The embedded session and the SQLite schema ("main" or an attached database) that hold a
// table of the connection; no session on the SQL Server back end.
LookupResolver::EmbeddedPlace LookupResolver::embeddedPlace(const QString &table)
{
    auto *backend = dynamic_cast<EmbeddedBackend *>(m_connection.backend());
    if (!backend || !backend->session())
        return {};
    QString schema = QStringLiteral("main");
    const QString prefix = m_connection.databaseOfTable(table);
    if (!prefix.isEmpty()) {
        schema = prefixDatabase(prefix);
        backend->session()->attach(schema);
    }
    return {backend->session()->handle(), schema};
}

bool LookupResolver::tableExists(const QString &table)
{
    return !schemaName(table).isEmpty();
}

QString LookupResolver::schemaName(const QString &table)
{
    const QString key = table.toLower();
    if (const auto it = m_names.constFind(key); it != m_names.constEnd())
        return *it;
    const QString prefix = m_connection.databaseOfTable(table);
    QString name;
    if (isEmbedded()) {
        if (const EmbeddedPlace place = embeddedPlace(table); place.db) {
            const QByteArray sql = "SELECT name FROM \"" + place.schema.toUtf8().replace('"', "\"\"") +
                                   "\".sqlite_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE";
            pragmaRows(place.db, sql.constData(), table, QString(), [&](sqlite3_stmt *stmt) { name = text(stmt, 0); });
            // A view over other databases is a TEMP view of the session (DataFolder.h).
            if (name.isEmpty() && place.schema == u"main")
                pragmaRows(place.db, "SELECT name FROM temp.sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE",
                           table, QString(), [&](sqlite3_stmt *stmt) { name = text(stmt, 0); });
        }
    } else {
        name = m_connection.scalar(QStringLiteral("SELECT OBJECT_NAME(OBJECT_ID(?))"), {QVariant(prefix + table)}).toString();
    }
    m_names.insert(key, name);
    return name;
}

QStringList LookupResolver::columnsOf(const QString &table)
{
    const QString key = table.toLower();
    if (const auto it = m_columns.constFind(key); it != m_columns.constEnd())
        return *it;
    QStringList columns;
    if (tableExists(table)) {
        const Recordset rs = m_connection.Execute(QStringLiteral("SELECT * FROM ") + m_connection.databaseOfTable(table) +
                                                  bracketedName(table) + QStringLiteral(" WHERE 1 = 0"));
        for (int i = 0; i < rs.fieldCount(); ++i)
            columns.append(rs.fieldName(i));
    }
    m_columns.insert(key, columns);
    return columns;
}

QString LookupResolver::sqlServerPrimaryKeyQuery()
{
    return QStringLiteral(
        "SELECT c.name FROM sys.indexes i "
        "JOIN sys.index_columns ic ON ic.object_id = i.object_id AND ic.index_id = i.index_id "
        "JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id "
        "WHERE i.is_primary_key = 1 AND i.object_id = OBJECT_ID(?)");
}

QString LookupResolver::sqlServerColumnsQuery(const QString &database)
{
    const QString db = database.isEmpty() ? QString() : bracketedName(database) + u'.';
    // The declared type is put together as the embedded schema writes it, so one reader
    // serves both back ends.
    return QStringLiteral(
               "SELECT c.COLUMN_NAME, c.DATA_TYPE + CASE "
               "WHEN c.DATA_TYPE IN ('decimal', 'numeric') THEN '(' + CAST(c.NUMERIC_PRECISION AS varchar(10)) + ',' "
               "+ CAST(c.NUMERIC_SCALE AS varchar(10)) + ')' "
               "WHEN c.CHARACTER_MAXIMUM_LENGTH = -1 THEN '(max)' "
               "WHEN c.CHARACTER_MAXIMUM_LENGTH IS NOT NULL AND c.DATA_TYPE NOT IN ('text', 'ntext', 'image', 'xml') "
               "THEN '(' + CAST(c.CHARACTER_MAXIMUM_LENGTH AS varchar(10)) + ')' ELSE '' END AS DeclaredType, "
               "CASE WHEN c.IS_NULLABLE = 'YES' THEN 1 ELSE 0 END AS Nullable, "
               "CASE WHEN c.COLUMN_DEFAULT IS NULL THEN 0 ELSE 1 END AS HasDefault, "
               "CASE WHEN ic.column_id IS NULL THEN 0 ELSE 1 END AS IsKey, "
               "CASE WHEN sc.is_identity = 1 OR sc.is_computed = 1 OR c.DATA_TYPE IN ('timestamp', 'rowversion') "
               "THEN 1 ELSE 0 END AS Generated "
               "FROM (SELECT OBJECT_ID(?) AS id, ISNULL(DB_ID(NULLIF(?, '')), DB_ID()) AS db) t "
               "JOIN %1sys.columns sc ON sc.object_id = t.id "
               "JOIN %1INFORMATION_SCHEMA.COLUMNS c ON c.TABLE_SCHEMA = OBJECT_SCHEMA_NAME(t.id, t.db) "
               "AND c.TABLE_NAME = OBJECT_NAME(t.id, t.db) AND c.COLUMN_NAME = sc.name "
               "LEFT JOIN (%1sys.indexes i JOIN %1sys.index_columns ic "
               "ON ic.object_id = i.object_id AND ic.index_id = i.index_id) "
               "ON i.object_id = t.id AND i.is_primary_key = 1 AND ic.column_id = sc.column_id "
               "ORDER BY c.ORDINAL_POSITION")
        .arg(db);
}

QList<ColumnSchema> LookupResolver::columnSchema(const QString &table)
{
    const QString key = table.toLower();
    if (const auto it = m_columnSchemas.constFind(key); it != m_columnSchemas.constEnd())
        return *it;
    QList<ColumnSchema> columns;
    if (tableExists(table)) {
        const QString prefix = m_connection.databaseOfTable(table);
        if (isEmbedded()) {
            if (const EmbeddedPlace place = embeddedPlace(table); place.db) {
                int keyColumns = 0;
                pragmaRows(place.db,
                           "SELECT name, type, \"notnull\", dflt_value IS NOT NULL, pk FROM pragma_table_info(?1, ?2) "
                           "ORDER BY cid",
                           table, place.schema, [&](sqlite3_stmt *stmt) {
                               ColumnSchema c;
                               c.name = text(stmt, 0);
                               applyDeclaredType(c, text(stmt, 1));
                               c.primaryKey = sqlite3_column_int(stmt, 4) > 0;
                               // A key is never NULL on the server, whatever SQLite lets through.
                               c.nullable = !sqlite3_column_int(stmt, 2) && !c.primaryKey;
                               c.hasDefault = sqlite3_column_int(stmt, 3) != 0;
                               keyColumns += c.primaryKey ? 1 : 0;
                               columns.append(c);
                           });
                // An IDENTITY key becomes SQLite's rowid, declared exactly "INTEGER".
                for (ColumnSchema &c : columns)
                    c.generated = c.primaryKey && keyColumns == 1 && c.declaredType.compare(u"INTEGER", Qt::CaseInsensitive) == 0;
            }
        } else {
            const QString database = prefixDatabase(prefix);
            const Recordset rs = m_connection.Execute(sqlServerColumnsQuery(database), {QVariant(prefix + table), QVariant(database)});
            for (const auto &row : rs.rows().rows) {
                ColumnSchema c;
                c.name = row.value(0).toString();
                applyDeclaredType(c, row.value(1).toString());
                c.nullable = row.value(2).toInt() != 0;
                c.hasDefault = row.value(3).toInt() != 0;
                c.primaryKey = row.value(4).toInt() != 0;
                c.generated = row.value(5).toInt() != 0;
                columns.append(c);
            }
        }
    }
    m_columnSchemas.insert(key, columns);
    return columns;
}

QString LookupResolver::sqlServerForeignKeyQuery()
{
    return QStringLiteral(
        "SELECT pc.name AS FromColumn, OBJECT_NAME(fk.referenced_object_id) AS RefTable, rc.name AS RefKey "
        "FROM sys.foreign_keys fk "
        "JOIN sys.foreign_key_columns fkc ON fkc.constraint_object_id = fk.object_id "
        "JOIN sys.columns pc ON pc.object_id = fkc.parent_object_id AND pc.column_id = fkc.parent_column_id "
        "JOIN sys.columns rc ON rc.object_id = fkc.referenced_object_id AND rc.column_id = fkc.referenced_column_id "
        "WHERE fk.parent_object_id = OBJECT_ID(?) "
        "AND (SELECT COUNT(*) FROM sys.foreign_key_columns k WHERE k.constraint_object_id = fk.object_id) = 1");
}

QString LookupResolver::primaryKey(const QString &table)
{
    const QString key = table.toLower();
    if (const auto it = m_primaryKeys.constFind(key); it != m_primaryKeys.constEnd())
        return *it;
    QStringList keyColumns;
    if (tableExists(table)) {
        const QString prefix = m_connection.databaseOfTable(table);
        if (isEmbedded()) {
            if (const EmbeddedPlace place = embeddedPlace(table); place.db)
                pragmaRows(place.db, "SELECT name FROM pragma_table_info(?1, ?2) WHERE pk > 0 ORDER BY pk", table,
                           place.schema, [&](sqlite3_stmt *stmt) { keyColumns.append(text(stmt, 0)); });
        } else {
            const Recordset rs = m_connection.Execute(sqlServerPrimaryKeyQuery(), {QVariant(prefix + table)});
            for (const auto &row : rs.rows().rows)
                keyColumns.append(row.value(0).toString());
        }
    }
    const QString pk = keyColumns.size() == 1 ? keyColumns.first() : QString();
    m_primaryKeys.insert(key, pk);
    return pk;
}

const QList<LookupResolver::ForeignKey> &LookupResolver::foreignKeys(const QString &table)
{
    const QString key = table.toLower();
    if (const auto it = m_foreignKeys.constFind(key); it != m_foreignKeys.constEnd())
        return *it;
    QList<ForeignKey> keys;
    if (tableExists(table)) {
        const QString prefix = m_connection.databaseOfTable(table);
        if (isEmbedded()) {
            if (const EmbeddedPlace place = embeddedPlace(table); place.db) {
                // Only keys of one column: a look-up joins on one column.
                pragmaRows(place.db,
                           "SELECT f.\"from\", f.\"table\", f.\"to\" FROM pragma_foreign_key_list(?1, ?2) f "
                           "WHERE (SELECT COUNT(*) FROM pragma_foreign_key_list(?1, ?2) g WHERE g.id = f.id) = 1",
                           table, place.schema, [&](sqlite3_stmt *stmt) {
                               keys.append(ForeignKey{text(stmt, 0), text(stmt, 1), text(stmt, 2)});
                           });
            }
        } else {
            const Recordset rs = m_connection.Execute(sqlServerForeignKeyQuery(), {QVariant(prefix + table)});
            for (const auto &row : rs.rows().rows)
                keys.append(ForeignKey{row.value(0).toString(), row.value(1).toString(), row.value(2).toString()});
        }
    }
    return *m_foreignKeys.insert(key, keys);
}

std::optional<LookupTarget> LookupResolver::byForeignKey(const QString &table, const QString &column)
{
    for (const ForeignKey &fk : foreignKeys(table)) {
        if (fk.column.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const QString refKey = fk.refKey.isEmpty() ? primaryKey(fk.refTable) : fk.refKey;
        if (refKey.isEmpty())
            continue;
        return LookupTarget{fk.refTable, refKey, LookupTarget::Source::ForeignKey};
    }
    return std::nullopt;
}

QString LookupResolver::keyOf(const QString &table, const QString &keyColumn)
{
    if (!tableExists(table))
        return {};
    if (const QString pk = primaryKey(table); !pk.isEmpty())
        return pk;
    const QStringList columns = columnsOf(table);
    auto find = [&](const QString &name) -> QString {
        for (const QString &c : columns) {
            if (c.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        }
        return {};
    };
    if (const QString base = lookupBaseName(keyColumn); !base.isEmpty()) {
        if (const QString sn = find(base + QStringLiteral("SN")); !sn.isEmpty())
            return sn;
    }
    if (!keyColumn.isEmpty())
        return find(keyColumn);
    return {};
}

std::optional<LookupTarget> LookupResolver::byName(const QString &column)
{
    const QString base = lookupBaseName(column);
    if (base.isEmpty())
        return std::nullopt;
    QStringList candidates;
    if (!base.startsWith(u'a'))
        candidates.append(u'a' + base);
    candidates.append(base);
    for (const QString &candidate : candidates) {
        const QString table = schemaName(candidate);
        if (table.isEmpty())
            continue;
        if (const QString key = keyOf(table, column); !key.isEmpty())
            return LookupTarget{table, key, LookupTarget::Source::Name};
    }
    return std::nullopt;
}

std::optional<LookupTarget> LookupResolver::tryResolve(const QString &table, const QString &column)
{
    const QString key = registryKey(table, column);
    {
        Registry &r = registry();
        std::lock_guard lock(r.mutex);
        if (const auto it = r.entries.constFind(key); it != r.entries.constEnd())
            return *it;  // never cached: registering later must take effect
    }
    if (const auto it = m_answers.constFind(key); it != m_answers.constEnd())
        return *it;
    std::optional<LookupTarget> answer = byForeignKey(table, column);
    if (!answer)
        answer = byName(column);
    m_answers.insert(key, answer);
    return answer;
}

LookupTarget LookupResolver::resolve(const QString &table, const QString &column)
{
    if (std::optional<LookupTarget> target = tryResolve(table, column))
        return *target;
    throw LookupError(QStringLiteral("the look-up key %1.%2 refers to no table: no registered look-up, no foreign "
                                     "key and no table named after it")
                          .arg(table, column));
}

QString LookupResolver::displayColumnOf(const QString &table, const QString &key)
{
    const QStringList columns = columnsOf(table);
    for (const QString &c : columns) {
        if (c.compare(u"Dsc", Qt::CaseInsensitive) == 0)
            return c;
    }
    for (const QString &suffix : {QStringLiteral("Dsc"), QStringLiteral("Name")}) {
        for (const QString &c : columns) {
            if (c.endsWith(suffix, Qt::CaseInsensitive) && c.compare(key, Qt::CaseInsensitive) != 0)
                return c;
        }
    }
    for (const QString &c : columns) {
        if (c.compare(key, Qt::CaseInsensitive) != 0 && !c.endsWith(u"SN", Qt::CaseInsensitive) &&
            !c.endsWith(u"ID", Qt::CaseInsensitive))
            return c;
    }
    return {};
}

}  // namespace vemak::datalib
