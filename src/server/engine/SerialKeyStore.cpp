#include "server/engine/SerialKeyStore.h"

#include "platform/base/DbTypes.h"
#include "server/engine/ServerTriggers.h"

namespace vemak::server {

namespace {

constexpr char kDeleteTriggerPrefix[] = "_vemak_del_";

QString serialStoreDefinition()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (TableName TEXT NOT NULL COLLATE NOCASE, "
                          "Site INTEGER NOT NULL, Serial INTEGER NOT NULL, PRIMARY KEY (TableName, Site)) WITHOUT ROWID")
        .arg(QLatin1String(kSerialStoreTable));
}

// %T the table (quoted), %N its name as a text literal, %K the key (quoted). The key of a
// row is REAL or INTEGER: its whole part is the serial, its fraction rounded to thousandths
// the site (38.101 is held as 38.10099...).
QString serialDeleteTrigger()
{
    return QStringLiteral("CREATE TRIGGER %P AFTER DELETE ON %T WHEN OLD.%K >= 1 BEGIN "
                          "INSERT INTO %1 (TableName, Site, Serial) VALUES (%N, "
                          "CAST(round((OLD.%K - CAST(OLD.%K AS INTEGER)) * 1000) AS INTEGER), CAST(OLD.%K AS INTEGER)) "
                          "ON CONFLICT (TableName, Site) DO UPDATE SET Serial = excluded.Serial "
                          "WHERE excluded.Serial > Serial; END")
        .arg(QLatin1String(kSerialStoreTable));
}

QString sqlTextLiteral(const QString &text)
{
    QString q = text;
    q.replace(u'\'', QLatin1String("''"));
    return u'\'' + q + u'\'';
}

QStringList storeTriggerNames(sqlite3 *db)
{
    QStringList out;
    sqlite3_stmt *stmt = nullptr;
    const char *sql = "SELECT name FROM main.sqlite_master WHERE type = 'trigger' AND name LIKE '\\_vemak\\_del\\_%' ESCAPE '\\'";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return out;
}

}  // namespace

QList<std::pair<QString, QString>> serialKeyTables(sqlite3 *db, const QString &schema)
{
    QList<std::pair<QString, QString>> keyed;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql =
        "SELECT m.name, p.name FROM " + quotedIdentifier(schema).toUtf8() + ".sqlite_master m, pragma_table_info(m.name, ?1) p "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND m.name NOT LIKE '\\_vemak\\_%' ESCAPE '\\' "
        "AND p.pk > 0 AND (SELECT count(*) FROM pragma_table_info(m.name, ?1) q WHERE q.pk > 0) = 1 "
        "AND (lower(p.type) LIKE 'decimal%' OR lower(p.type) LIKE 'numeric%')";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    const QByteArray name = schema.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        keyed.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))),
                      QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)))});
    sqlite3_finalize(stmt);
    return keyed;
}

void installSerialKeyStore(sqlite3 *db)
{
    runTriggerStatement(db, serialStoreDefinition(), QString::fromLatin1(kSerialStoreTable));
    // Made anew, so a table whose key is no longer a serial loses its trigger.
    const QStringList existing = storeTriggerNames(db);
    for (const QString &name : existing)
        runTriggerStatement(db, QStringLiteral("DROP TRIGGER main.") + quotedIdentifier(name), name);
    const QString definition = serialDeleteTrigger();
    for (const auto &[table, key] : serialKeyTables(db)) {
        const QString name = QString::fromLatin1(kDeleteTriggerPrefix) + table;
        QString sql = definition;
        sql.replace(QLatin1String("%P"), QStringLiteral("main.") + quotedIdentifier(name))
            .replace(QLatin1String("%T"), quotedIdentifier(table))
            .replace(QLatin1String("%N"), sqlTextLiteral(table))
            .replace(QLatin1String("%K"), quotedIdentifier(key));
        runTriggerStatement(db, sql, name);
    }
}

QByteArray serialKeyStoreRevision()
{
    return serialStoreDefinition().toUtf8() + '\n' + serialDeleteTrigger().toUtf8();
}

qint64 serialKeySite(const Decimal &key)
{
    return (key - key.floor()).rescaled(3).mantissa();
}

}  // namespace vemak::server
