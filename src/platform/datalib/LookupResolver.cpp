/*
 * Resolves which table and key a look-up column refers to, and reads the catalogue facts it needs:
 * object names, column lists, single-column primary keys, declared column types and foreign keys.
 * Each catalogue read asks the connection's backend first through fromBackend. When the backend
 * gives no answer, it falls back to the SQL Server statements built here, with the
 * DefineDatabaseOfTables prefix put before the table name. The catalogue reads and the
 * non-registry answers are cached per resolver, keyed by lower-case names, until clear().
 * tryResolve checks the process-wide registry under its mutex, then the cached answer, then
 * foreign keys, then the naming convention.
 */
#include "platform/datalib/LookupResolver.h"

#include "platform/datalib/Connection.h"
#include "platform/os/ProgramLog.h"

#include <mutex>

namespace vemak::datalib {

// Gives the same fixed notice whatever the error was; the technical wording goes only to the log,
// through loggedConfigurationError.
QString configurationErrorNotice()
{
    return QStringLiteral("اين پنجره نتوانست كار خواسته شده را انجام دهد. شرح فني خطا در گزارش خطاهاي برنامه ثبت شد.");
}

// Logs `technical` under the `where` label, then returns the same fixed notice as
// configurationErrorNotice, so a caller can log and show the error in one call.
QString loggedConfigurationError(const QString &technical, const QString &where)
{
    os::logLine(QStringLiteral("خطاي پيكربندي %1: %2").arg(where, technical));
    return configurationErrorNotice();
}

namespace {

// One built-in look-up held as plain C strings so the list below can be constexpr; the strings
// become QString only when the registry is built.
struct RegistryEntry {
    const char *table;
    const char *column;
    const char *refTable;
    const char *refKey;
};

// Look-ups the schema cannot tell and the naming convention gets wrong; filled as the base
// data is described. Read once into the registry below.
constexpr RegistryEntry kBuiltInLookups[] = {
    // The gate record an arrival notice or a gate exit permit names, shown in their
    // look-ups on every back end whatever keys the server declares.
    {"aBarnameh", "VoroodKhoroojId", "aVoroodKhorooj", "VoroodKhoroojId"},
    {"aMojavezKhorooj", "VoroodKhoroojId", "aVoroodKhorooj", "VoroodKhoroojId"},
    // A non-stock exit permit's factory, kept in the production-planning database (whose
    // tables the warehouse connection reaches by name), by its key, not its code.
    {"aMojavezKhorooj", "FactoryID", "pFactory", "FactorySN"},
    // The notice family's links the server declares no key for.
    {"aBarnameh", "PeymankarID", "aPeymanKar", "PeymanKarSN"},
    {"aBarnameh", "darkhastid", "v_darkhast", "darkhastsn"},
    {"aBarnameh", "originreqid", "v_sefaresh_1", "originreqid"},
    // The planning tables' users, kept in the security database, which declares no key to them.
    {"aUserVemakForparameter", "UserID", "Users", "UserId"},
    {"akalaRaked_Access", "UserID", "Users", "UserId"},
};

// Process-wide look-ups shared by every resolver; the mutex guards `entries` for registerLookup,
// unregisterLookup and tryResolve.
struct Registry {
    std::mutex mutex;
    QHash<QString, LookupTarget> entries;  // lower-case "table.column"
    Registry()
    {
        for (const RegistryEntry &e : kBuiltInLookups) {
            // An entry without a table is skipped. Keys are lower-cased the same way registryKey
            // lower-cases a query, so the entry for "aBarnameh" and "VoroodKhoroojId" is found
            // under "abarnameh.voroodkhoroojid".
            if (!e.table)
                continue;
            entries.insert(QString::fromUtf8(e.table).toLower() + u'.' + QString::fromUtf8(e.column).toLower(),
                           LookupTarget{QString::fromUtf8(e.refTable), QString::fromUtf8(e.refKey),
                                        LookupTarget::Source::Registry});
        }
    }
};

// A function-local static: it is built on first use, with the built-in list already in it, and C++
// makes that initialisation thread-safe.
Registry &registry()
{
    static Registry r;
    return r;
}

// A key that ignores case and surrounding spaces, shared by the registry and m_answers: " aVemak "
// and "KalaID" give "avemak.kalaid".
QString registryKey(const QString &table, const QString &column)
{
    return table.trimmed().toLower() + u'.' + column.trimmed().toLower();
}

// The database a DefineDatabaseOfTables prefix names ("ProductPlanning.." or
// "ProductPlanning.dbo." -> "ProductPlanning").
QString prefixDatabase(const QString &prefix)
{
    // An empty prefix gives an empty name, which sqlServerColumnsQuery takes as the connection's
    // own database.
    return prefix.section(u'.', 0, 0).trimmed();
}

}  // namespace

// Doubles every "]" so the name cannot close the brackets early: "a]b" gives "[a]]b]".
QString bracketedName(const QString &name)
{
    QString inner = name;
    inner.replace(u']', QStringLiteral("]]"));
    return u'[' + inner + u']';
}

// Splits the text at the first "(". For example, "DECIMAL_REAL(18,3)" lower-cases to base
// "decimal_real" with args ["18", "3"]; "_real" is chopped, giving baseType "decimal", precision
// 18 and scale 3. The three sizes are reset before the family decides them, so a type outside the
// listed families keeps all three at 0.
void applyDeclaredType(ColumnSchema &column, const QString &declaredType)
{
    column.declaredType = declaredType;
    QString base = declaredType.trimmed().toLower();
    QStringList args;
    if (const int open = base.indexOf(u'('); open >= 0) {
        const int close = base.indexOf(u')', open);
        // Without a closing parenthesis, everything after "(" is taken as the arguments.
        const QString inside = base.mid(open + 1, close > open ? close - open - 1 : -1);
        for (const QString &a : inside.split(u','))
            args.append(a.trimmed());
        base = base.left(open);
    }
    // Collapses the space left by a text like "nvarchar (10)", so the comparisons below still
    // match.
    base = base.simplified();
    // On SQLite the DECIMAL family carries "_REAL" for its affinity (see the emitter).
    if (base.endsWith(QLatin1String("_real")))
        base.chop(5);
    column.baseType = base;
    // The type is looked up from the base name alone, without the arguments.
    column.type = declaredDbType(base.toUtf8().constData());
    column.maxLength = 0;
    column.precision = 0;
    column.scale = 0;
    // Gives argument `index` as a number, else `fallback`. A missing argument and "max" (not a
    // number) both give the fallback, so "nvarchar(max)" and a bare "nvarchar" both get maxLength
    // -1.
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
        // A bare "decimal" gets precision 18 and scale 0.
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

// Replaces any earlier answer for the same key, built-in ones included. Registry answers are never
// cached, so the change shows in the next tryResolve of every resolver.
void registerLookup(const QString &table, const QString &column, const QString &refTable, const QString &refKey)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    r.entries.insert(registryKey(table, column),
                     LookupTarget{refTable.trimmed(), refKey.trimmed(), LookupTarget::Source::Registry});
}

// A built-in entry can be removed the same way, since its key has the same form; a key that is not
// there is ignored.
void unregisterLookup(const QString &table, const QString &column)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    r.entries.remove(registryKey(table, column));
}

// Trims the name, then needs more than two characters ending in "id" in any case: "KalaID" gives
// "Kala", while "ID" alone and "VemakID_Interface" give empty.
QString lookupBaseName(const QString &keyColumn)
{
    const QString name = keyColumn.trimmed();
    if (name.size() <= 2 || !name.endsWith(QStringLiteral("id"), Qt::CaseInsensitive))
        return {};
    return name.left(name.size() - 2);
}

// Holds a reference, so the connection must outlive the resolver.
LookupResolver::LookupResolver(Connection &connection) : m_connection(connection) {}

// Empties all six caches so the next call rereads the catalogue; the process-wide registry is left
// as it is.
void LookupResolver::clear()
{
    m_names.clear();
    m_columns.clear();
    m_primaryKeys.clear();
    m_columnSchemas.clear();
    m_foreignKeys.clear();
    m_answers.clear();
}

// Decided from the connection's server name, not from whether a backend object exists.
bool LookupResolver::isEmbedded() const
{
    return isEmbeddedServer(m_connection.SQLServerName());
}

// What the back end reads of its own catalogue (the embedded server); nullopt where the
// SQL Server statements below go to the server instead. An embedded connection that was
// never opened has no tables.
template <class T, class Read>
std::optional<T> LookupResolver::fromBackend(Read &&read) const
{
    // A backend whose read gives nullopt counts as not knowing. An embedded connection still
    // answers with an empty T, so it never reaches the SQL Server statements; only a non-embedded
    // one gets nullopt and falls back to them.
    if (Backend *backend = m_connection.backend()) {
        if (std::optional<T> answer = read(*backend))
            return answer;
    }
    if (isEmbedded())
        return T{};
    return std::nullopt;
}

bool LookupResolver::tableExists(const QString &table)
{
    return !schemaName(table).isEmpty();
}

// The key is lower-cased, so "AVEMAK" and "avemak" share one cache entry. A missing table is
// cached too, as an empty name, so tableExists stays false for it until clear().
QString LookupResolver::schemaName(const QString &table)
{
    const QString key = table.toLower();
    if (const auto it = m_names.constFind(key); it != m_names.constEnd())
        return *it;
    // The DefineDatabaseOfTables prefix, such as "ProductPlanning..". It goes before the name for
    // OBJECT_ID, while only its database part goes to the backend.
    const QString prefix = m_connection.databaseOfTable(table);
    QString name;
    if (const auto own = fromBackend<QString>([&](Backend &b) { return b.objectName(prefixDatabase(prefix), table); }))
        name = *own;
    else
        name = m_connection.scalar(QStringLiteral("SELECT OBJECT_NAME(OBJECT_ID(?))"), {QVariant(prefix + table)}).toString();
    m_names.insert(key, name);
    return name;
}

// Reads only the result's field names: "WHERE 1 = 0" returns no rows, so the cost does not grow
// with the table. A missing table yields an empty list, and that list is cached.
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

// Returns one row per primary-key column; primaryKey keeps the answer only when there is exactly
// one row.
QString LookupResolver::sqlServerPrimaryKeyQuery()
{
    return QStringLiteral(
        "SELECT c.name FROM sys.indexes i "
        "JOIN sys.index_columns ic ON ic.object_id = i.object_id AND ic.index_id = i.index_id "
        "JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id "
        "WHERE i.is_primary_key = 1 AND i.object_id = OBJECT_ID(?)");
}

// %1 becomes "[db]." so the catalogue views are read in that database; t.db falls back to DB_ID()
// when the second parameter is empty. The declared type is rebuilt as text: precision 18 and scale
// 3 give "decimal(18,3)", a length of -1 gives "(max)", and text gets no suffix. The output
// columns come in the order columnSchema reads them: name, declared type, nullable, has default,
// is key, generated.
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

// Both paths pass the declared type text through applyDeclaredType, so baseType, precision, scale
// and maxLength are derived the same way on either back end.
QList<ColumnSchema> LookupResolver::columnSchema(const QString &table)
{
    const QString key = table.toLower();
    if (const auto it = m_columnSchemas.constFind(key); it != m_columnSchemas.constEnd())
        return *it;
    QList<ColumnSchema> columns;
    if (tableExists(table)) {
        const QString prefix = m_connection.databaseOfTable(table);
        const QString database = prefixDatabase(prefix);
        if (const auto own = fromBackend<QList<ColumnSchema>>([&](Backend &b) { return b.columnSchema(database, table); })) {
            columns = *own;
            for (ColumnSchema &c : columns)
                applyDeclaredType(c, c.declaredType);
        } else {
            const Recordset rs = m_connection.Execute(sqlServerColumnsQuery(database), {QVariant(prefix + table), QVariant(database)});
            // Values are read by position, matching the SELECT list of sqlServerColumnsQuery;
            // changing one means changing the other.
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

// The COUNT(*) subquery keeps only constraints of exactly one column. A column of a two-column
// foreign key is therefore never found by byForeignKey.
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

// The embedded path takes the key flags from the column schema; the server path uses
// sqlServerPrimaryKeyQuery.
QString LookupResolver::primaryKey(const QString &table)
{
    const QString key = table.toLower();
    if (const auto it = m_primaryKeys.constFind(key); it != m_primaryKeys.constEnd())
        return *it;
    QStringList keyColumns;
    if (tableExists(table)) {
        const QString prefix = m_connection.databaseOfTable(table);
        if (const auto own = fromBackend<QList<ColumnSchema>>(
                [&](Backend &b) { return b.columnSchema(prefixDatabase(prefix), table); })) {
            for (const ColumnSchema &c : *own) {
                if (c.primaryKey)
                    keyColumns.append(c.name);
            }
        } else {
            const Recordset rs = m_connection.Execute(sqlServerPrimaryKeyQuery(), {QVariant(prefix + table)});
            for (const auto &row : rs.rows().rows)
                keyColumns.append(row.value(0).toString());
        }
    }
    // A key of two or more columns, or no key at all, gives empty, and that empty answer is
    // cached.
    const QString pk = keyColumns.size() == 1 ? keyColumns.first() : QString();
    m_primaryKeys.insert(key, pk);
    return pk;
}

// Returns a reference into m_foreignKeys: QHash::insert returns an iterator to the stored list, so
// the first call and later cached calls hand back the same storage.
const QList<LookupResolver::ForeignKey> &LookupResolver::foreignKeys(const QString &table)
{
    const QString key = table.toLower();
    if (const auto it = m_foreignKeys.constFind(key); it != m_foreignKeys.constEnd())
        return *it;
    QList<ForeignKey> keys;
    if (tableExists(table)) {
        const QString prefix = m_connection.databaseOfTable(table);
        if (const auto own = fromBackend<QList<ForeignKey>>(
                [&](Backend &b) { return b.foreignKeys(prefixDatabase(prefix), table); })) {
            keys = *own;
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
        // A foreign key without a referenced column name falls back to the referred table's
        // single-column primary key. If that is empty too, the entry is skipped and the search
        // goes on.
        const QString refKey = fk.refKey.isEmpty() ? primaryKey(fk.refTable) : fk.refKey;
        if (refKey.isEmpty())
            continue;
        return LookupTarget{fk.refTable, refKey, LookupTarget::Source::ForeignKey};
    }
    return std::nullopt;
}

// Tries the primary key first, then "<base>SN" built from the key column's name, then a column
// spelled like keyColumn ignoring case. For "DepID" on a table without a primary key, "DepSN" is
// tried. An empty keyColumn ends the search after the primary key.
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

// Tries "a<base>" before "<base>", and the first table that exists and has a key wins: "KalaID"
// tries "aKala", then "Kala".
std::optional<LookupTarget> LookupResolver::byName(const QString &column)
{
    const QString base = lookupBaseName(column);
    if (base.isEmpty())
        return std::nullopt;
    QStringList candidates;
    // The test is case-sensitive: base "aVemak" is tried only as it is, while "AnbarID" still
    // tries "aAnbar" first.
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

// Registry answers bypass m_answers. Every other answer is cached under the registry key until
// clear(), including nullopt for a column that nothing resolves.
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
    // A declared foreign key is preferred to the naming convention.
    std::optional<LookupTarget> answer = byForeignKey(table, column);
    if (!answer)
        answer = byName(column);
    m_answers.insert(key, answer);
    return answer;
}

// Uses the same order as tryResolve; only the unresolved case differs, where nullopt becomes a
// LookupError naming the table and column.
LookupTarget LookupResolver::resolve(const QString &table, const QString &column)
{
    if (std::optional<LookupTarget> target = tryResolve(table, column))
        return *target;
    throw LookupError(QStringLiteral("the look-up key %1.%2 refers to no table: no registered look-up, no foreign "
                                     "key and no table named after it")
                          .arg(table, column));
}

// Runs three passes and the first hit wins. For columns KalaSN, KalaCode and KalaDsc with key
// KalaSN, there is no exact "Dsc", so the second pass returns KalaDsc. The exact "Dsc" pass does
// not exclude the key.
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
    // The last resort is the first column that is not the key and does not end in "SN" or "ID" in
    // any case; if there is none, the result is empty.
    for (const QString &c : columns) {
        if (c.compare(key, Qt::CaseInsensitive) != 0 && !c.endsWith(u"SN", Qt::CaseInsensitive) &&
            !c.endsWith(u"ID", Qt::CaseInsensitive))
            return c;
    }
    return {};
}

}  // namespace vemak::datalib
