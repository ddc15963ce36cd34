// The procedures of the base data: the goods update procedures, the goods usage check, the
// goods' link to the procurement request types, and the server's own words for the
// constraints of the base tables.
//
// Who uses a row. A column refers to a table when it carries a declared foreign key to it,
// or when its name says so as the data views' look-ups read names ("KalaID" refers to
// aKala, "<Name>ID" to a<Name>). The usage check of the goods and the refusal of a delete
// that would orphan a row both find their users that way, so both grow with the schema: a
// table added later with a "KalaID" column, or a declared key under another name, is
// counted without a change here. Only the warehouse database is searched: the procurement
// link lives in the procurement database and is removed with the goods item.
//
// Every value reaches the statements as a bound parameter; table and column names come
// from the database's own catalogue or from this file's list of the windows' numbers.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/TableNames.h"
#include "platform/os/ProgramLog.h"
#include "server/engine/Procedures.h"
#include "server/engine/Session.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <sqlite3.h>

namespace vemak::server {

namespace {

QString quoted(const QString &name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

QString bracketed(const QString &name)
{
    QString q = name;
    q.replace(u']', QLatin1String("]]"));
    return u'[' + q + u']';
}

QString columnText(sqlite3_stmt *stmt, int column)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return p ? QString::fromUtf8(p) : QString();
}

// Rows of a catalogue query on the raw connection, each as its columns' texts.
QList<QStringList> catalogue(sqlite3 *db, const QString &sql, const QStringList &args = {})
{
    QList<QStringList> rows;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        throw DbError(message);
    }
    QList<QByteArray> keep;
    for (int i = 0; i < args.size(); ++i) {
        keep.append(args[i].toUtf8());
        sqlite3_bind_text(stmt, i + 1, keep.last().constData(), int(keep.last().size()), SQLITE_STATIC);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            row.append(columnText(stmt, c));
        rows.append(row);
    }
    sqlite3_finalize(stmt);
    return rows;
}

// The schema name under which a session sees the warehouse database: "main" on its own
// session, else its attached name.
QString warehouseSchema(Session &session)
{
    if (session.database().compare(kWarehouse, Qt::CaseInsensitive) == 0)
        return QStringLiteral("main");
    session.attach(kWarehouse);
    return kWarehouse;
}

struct ColumnRef {
    QString table;
    QString column;
};

// Whether a column's name refers to `target` by the look-ups' naming rule.
bool namedAfter(const QString &column, const QString &target)
{
    if (column.size() <= 2 || !column.endsWith(QStringLiteral("id"), Qt::CaseInsensitive))
        return false;
    const QString base = column.left(column.size() - 2);
    if (base.compare(target, Qt::CaseInsensitive) == 0)
        return true;
    return target.size() > 1 && target.startsWith(u'a') &&
           base.compare(target.mid(1), Qt::CaseInsensitive) == 0;
}

// Every column of the tables of `schema` that refers to `target`, other than the target's
// own columns.
QList<ColumnRef> referencingColumns(sqlite3 *db, const QString &schema, const QString &target)
{
    QList<ColumnRef> refs;
    QSet<QString> seen;
    const QList<QStringList> tables = catalogue(
        db, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                           "AND name NOT LIKE '\\_vemak%' ESCAPE '\\' ORDER BY name")
                .arg(quoted(schema)));
    for (const QStringList &t : tables) {
        const QString table = t.value(0);
        if (table.compare(target, Qt::CaseInsensitive) == 0)
            continue;
        auto add = [&](const QString &column) {
            const QString key = table.toLower() + u'.' + column.toLower();
            if (!seen.contains(key)) {
                seen.insert(key);
                refs.append(ColumnRef{table, column});
            }
        };
        for (const QStringList &fk : catalogue(db,
                                               QStringLiteral("SELECT f.\"from\", f.\"table\" FROM pragma_foreign_key_list(?1, ?2) f "
                                                              "WHERE (SELECT COUNT(*) FROM pragma_foreign_key_list(?1, ?2) g "
                                                              "WHERE g.id = f.id) = 1"),
                                               {table, schema})) {
            if (fk.value(1).compare(target, Qt::CaseInsensitive) == 0)
                add(fk.value(0));
        }
        for (const QStringList &c : catalogue(db, QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2)"), {table, schema})) {
            if (namedAfter(c.value(0), target))
                add(c.value(0));
        }
    }
    return refs;
}

// The windows that hold rows of `tables`, as a clerk reads them; the tables none of the
// known windows holds go to the program's log by name, for whoever looks after the schema.
QString usersList(const QStringList &tables, const QString &what)
{
    QStringList unknown;
    const QString list = tables::clerkList(tables, &unknown);
    if (!unknown.isEmpty())
        os::logLine(QStringLiteral("%1: %2").arg(what, unknown.join(QStringLiteral(", "))));
    return list;
}

QString joinedNames(const QStringList &names)
{
    QStringList quotedNames;
    for (const QString &n : names)
        quotedNames << u'«' + n + u'»';
    return quotedNames.join(QStringLiteral("، "));
}

// ------------------------------------------------------------------ the goods

QString emptyCodeMessage()
{
    return QStringLiteral("كد كالا را وارد نماييد");
}

QString notDigitsMessage()
{
    return QStringLiteral("كد كالا بايد فقط از رقم تشكيل شود");
}

QString duplicateCodeMessage(const QString &code)
{
    return code.isEmpty() ? QStringLiteral("اين كد كالا براي كالاي ديگري ثبت شده است")
                          : QStringLiteral("كد كالا %1 براي كالاي ديگري ثبت شده است").arg(code);
}

// The columns the goods screen edits; the others belong to the screens that keep them (the
// asset code, the sales and finance codes, the package capacities) or are set once at
// creation (date and maker), and an update from the goods screen leaves them as they are.
struct GoodsColumn {
    const char *name;
    const char *type;  // as the column is declared
};
constexpr GoodsColumn kGoodsColumns[] = {
    {"KalaCode", "varchar(20)"},     {"Dsc", "nvarchar(120)"},   {"VahedeSanjeshID", kKeyType},
    {"Moshakhasat", "nvarchar(50)"}, {"NoeKalaID", kKeyType},    {"GorooheKalaID", kKeyType},
    {"NoeMahsoolID", kKeyType},      {"Vazn", kKeyType},         {"hajm", kKeyType},
    {"barcode", "varchar(16)"},      {"NoeAmaliat", "smallint"}, {"ManbaeTahiyeh", "smallint"},
    {"IsActive", "smallint"},        {"st3", "smallint"},        {"Azmayesh", "smallint"},
    {"Unqstr", "nvarchar(120)"},
};

QVector<ProcParam> goodsUpdateParams()
{
    QVector<ProcParam> params{in("@KalaSN", kKeyType)};
    for (const GoodsColumn &c : kGoodsColumns)
        params.append(declaredParam(u'@' + QString::fromLatin1(c.name), QString::fromLatin1(c.type)));
    return params;
}

// aKala_Update and X_aKala_Update share this body: the goods screen hands the one holding
// all rights on X_aKala_Update to the second, and no rule of the server tells the two
// apart. The code must be a non-empty text of digits that no other goods item has; the
// row must still be there.
int updateGoods(ProcContext &c)
{
    const QString code = c.text(1).trimmed();
    if (code.isEmpty())
        throw DbError(emptyCodeMessage());
    if (!isDigits(code))
        throw DbError(notDigitsMessage());
    const QVariant key = c.arg(0);
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aKala WHERE KalaCode = ? AND KalaSN <> ?"), {code, key}).toInt() > 0)
        throw DbError(duplicateCodeMessage(code));
    QStringList assignments;
    QVariantList values;
    int i = 1;
    for (const GoodsColumn &column : kGoodsColumns) {
        assignments << QString::fromLatin1(column.name) + QStringLiteral(" = ?");
        values << (i == 1 ? QVariant(code) : c.arg(i));
        ++i;
    }
    values << key;
    const qint64 changed = c.exec(QStringLiteral("UPDATE Vemak..aKala SET ") + assignments.join(QStringLiteral(", ")) +
                                      QStringLiteral(" WHERE KalaSN = ?"),
                                  values);
    if (changed == 0)
        throw DbError(kRowGone);
    return 0;
}

// _sp_CheckExisitKala_2 (goods code, message out): a goods item is in use when a row of the
// warehouse database carries its key; the message names where, and an empty message lets
// the delete go on. A code that names no goods item is in use nowhere.
int checkGoodsInUse(ProcContext &c)
{
    const QString code = c.text(0).trimmed();
    c.setOut(1, QString());
    const ResultSet goods = c.query(QStringLiteral("SELECT KalaSN FROM Vemak..aKala WHERE KalaCode = ?"), {code});
    if (goods.rowCount() == 0)
        return 0;
    const QVariant key = goods.value(0, 0);
    const QString schema = warehouseSchema(c.session());
    const QString prefix = schema == u"main" ? QString() : kWarehouse + QStringLiteral("..");
    QStringList users;
    for (const ColumnRef &ref : referencingColumns(c.session().handle(), schema, QStringLiteral("aKala"))) {
        if (users.contains(ref.table))
            continue;
        const QVariant found = c.scalar(QStringLiteral("SELECT TOP 1 1 FROM %1%2 WHERE %3 = ?")
                                            .arg(prefix, bracketed(ref.table), bracketed(ref.column)),
                                        {key});
        if (!dbvalue::isNull(found))
            users << ref.table;
    }
    if (!users.isEmpty())
        c.setOut(1, QStringLiteral("كالاي %1 در %2 استفاده شده است و قابل حذف نيست")
                        .arg(code, usersList(users, QStringLiteral("كالاي %1 در جدولهاي بي نام").arg(code))));
    return 0;
}

// ------------------------------------------------------------------ the procurement link

// sp_GetTKhadamatID (goods key, group key, request type out): the request type of the
// goods item, 0 when it has none. A goods item has one link, found by its key: a link made
// under the goods' former group still counts.
int getTKhadamatID(ProcContext &c)
{
    const QVariant type = c.scalar(QStringLiteral("SELECT TOP 1 TKhadamatID FROM Dededizer..tTKhadamatXKala WHERE KalaID = ? "
                                                  "ORDER BY TKhadamatXKalaSN"),
                                   {decimalValue(c.decimal(0).value_or(Decimal()))});
    c.setOut(2, dbvalue::isNull(type) ? decimalValue(Decimal()) : type);
    return 0;
}

// _tTKhadamatXKala_Delete (group key, goods key): removes the goods item's link.
int deleteTKhadamatLink(ProcContext &c)
{
    c.exec(QStringLiteral("DELETE FROM Dededizer..tTKhadamatXKala WHERE KalaID = ?"),
           {decimalValue(c.decimal(1).value_or(Decimal()))});
    return 0;
}

// _tTKhadamatXKala_Insert (placeholder key, request type, group key, goods key): the goods
// item's one link, replacing any it had; the key is the next serial of the placeholder's
// site (0.111 the procurement side's; keyArgument), a missing request type is 0.
int insertTKhadamatLink(ProcContext &c)
{
    const Decimal site = keyArgument(c, 0, QStringLiteral("پيوند خدمات كالا")).site;
    if (c.isNull(3))
        throw DbError(QStringLiteral("كالا مشخص نشده است"));
    const QVariant goods = decimalValue(c.decimal(3).value_or(Decimal()));
    c.exec(QStringLiteral("DELETE FROM Dededizer..tTKhadamatXKala WHERE KalaID = ?"), {goods});
    const QVariant next = SerialKeys(c, QStringLiteral("Dededizer..tTKhadamatXKala"), QStringLiteral("TKhadamatXKalaSN"), site).next();
    c.exec(QStringLiteral("INSERT INTO Dededizer..tTKhadamatXKala (TKhadamatXKalaSN, TKhadamatID, GorooheKalaID, KalaID) "
                          "VALUES (?, ?, ?, ?)"),
           {next, decimalValue(c.decimal(1).value_or(Decimal())),
            c.isNull(2) ? QVariant() : decimalValue(*c.decimal(2)), goods});
    return 0;
}

// ------------------------------------------------------------------ constraint messages

// The statement's own table: what a DELETE, UPDATE or INSERT writes to.
QString targetOf(sqlite3_stmt *stmt)
{
    static const QRegularExpression target(
        QStringLiteral("^\\s*(?:DELETE\\s+FROM|UPDATE(?:\\s+OR\\s+\\w+)?|INSERT(?:\\s+OR\\s+\\w+)?\\s+INTO|REPLACE\\s+INTO)\\s+"
                       "(?:(?:\"[^\"]+\"|\\w+)\\s*\\.\\s*)?(?:\"([^\"]+)\"|(\\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    const char *sql = sqlite3_sql(stmt);
    const QRegularExpressionMatch m = target.match(QString::fromUtf8(sql ? sql : ""));
    if (!m.hasMatch())
        return {};
    return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

bool exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

struct Orphan {
    QString table;   // the row that refers
    QString parent;  // the table it refers to
    QString column;
    QString row;     // the referring row as its window shows it; empty when the window shows no number
};

struct RowNumber {
    const char *table;  // as the schema spells it; looked up letter case free
    const char *column;
    const char16_t *word;  // the first word of the window's caption over the column
};

// The number or code by which a table's window lists its rows. The keys are left out: no
// window shows them, so a clerk could not find a row by one.
constexpr RowNumber kRowNumbers[] = {
    {"aSanad", "Shomareh", u"شماره"},
    {"aBarnameh", "Shomareh", u"شماره"},
    {"aMojavezKhorooj", "Shomareh", u"شماره"},
    {"aVoroodKhorooj", "Shomareh", u"شماره"},  // the vehicle's number: the register lists vehicles by it
    {"tDarkhast", "DarkhastNo", u"شماره"},
    {"tMojavez", "MojavezNo", u"شماره"},
    {"aKalaRaked", "Shomare", u"شماره"},
    {"aErsal", "ShomarehErsal", u"شماره"},
    {"aKarteShenasaee", "ShomarehKart", u"شماره"},
    {"aKarteShenasaee1", "ShomarehKart", u"شماره"},
    {"aVemakGardani", "VemakGardaniCode", u"دوره"},
    {"uAccess", "AccessNO", u"شماره"},
    {"uUserGroup", "UserGroupNO", u"شماره"},
    {"aKala", "KalaCode", u"كد"},
    {"aTarafeSanad", "TarafeSanadCode", u"كد"},
    {"aVemak", "VemakCode", u"كد"},
    {"aPeymanKar", "PeymanKarCode", u"كد"},
};

// A referring row named as its window shows it; empty for a table whose window shows no
// number, and for a row not numbered yet (a permit before approval, a dispatch still open).
QString orphanRowName(sqlite3 *db, const QString &schema, const QString &table, const QString &rowid)
{
    if (rowid.isEmpty())
        return {};
    const auto number = std::find_if(std::begin(kRowNumbers), std::end(kRowNumbers), [&](const RowNumber &n) {
        return table.compare(QLatin1String(n.table), Qt::CaseInsensitive) == 0;
    });
    if (number == std::end(kRowNumbers))
        return {};
    const QList<QStringList> found = catalogue(
        db, QStringLiteral("SELECT \"%1\" FROM \"%2\".\"%3\" WHERE rowid = ?1").arg(QLatin1String(number->column), schema, table),
        {rowid});
    const QString value = found.isEmpty() ? QString() : found.first().value(0).trimmed();
    if (value.isEmpty())
        return {};
    return QString::fromUtf16(number->word) + u' ' + value;
}

// Runs the refused statement once more with the foreign keys checked only at the end, inside
// a savepoint that is rolled back, and asks SQLite which rows it left without their parent.
QList<Orphan> orphansOf(sqlite3 *db, sqlite3_stmt *stmt)
{
    QList<Orphan> orphans;
    int named = 0;
    sqlite3_reset(stmt);
    const QList<QStringList> deferred = catalogue(db, QStringLiteral("PRAGMA defer_foreign_keys"));
    const bool wasDeferred = !deferred.isEmpty() && deferred.first().value(0) == u"1";
    if (!exec(db, "SAVEPOINT vemak_constraint_message"))
        return orphans;
    exec(db, "PRAGMA defer_foreign_keys = ON");
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    if (rc == SQLITE_DONE) {
        QStringList schemas{QStringLiteral("main")};
        for (const QStringList &d : catalogue(db, QStringLiteral("PRAGMA database_list"))) {
            if (d.value(1) != u"main" && d.value(1) != u"temp")
                schemas << d.value(1);
        }
        for (const QString &schema : schemas) {
            for (const QStringList &row : catalogue(
                     db, QStringLiteral("SELECT c.\"table\", c.parent, f.\"from\", c.rowid FROM pragma_foreign_key_check(NULL, ?1) c "
                                        "LEFT JOIN pragma_foreign_key_list(c.\"table\", ?1) f ON f.id = c.fkid"),
                     {schema})) {
                // Three named rows show where to look; the rest are told by their windows alone.
                const QString name = named < 3 ? orphanRowName(db, schema, row.value(0), row.value(3)) : QString();
                named += name.isEmpty() ? 0 : 1;
                orphans.append(Orphan{row.value(0), row.value(1), row.value(2), name});
            }
        }
    }
    exec(db, "ROLLBACK TO vemak_constraint_message");
    exec(db, "RELEASE vemak_constraint_message");
    if (!wasDeferred)
        exec(db, "PRAGMA defer_foreign_keys = OFF");
    return orphans;
}

// A delete can only leave behind rows that point at what it deleted, so each of them is a
// user of the row, even in the row's own table (a document another one names); an insert or
// update that leaves its own row pointing nowhere names a value that does not exist. Users
// are told by the windows that hold them, a referring row by the number its window shows.
QString foreignKeyMessage(sqlite3 *db, sqlite3_stmt *stmt)
{
    const QString target = targetOf(stmt);
    const char *sql = sqlite3_sql(stmt);
    const bool deletes = QString::fromUtf8(sql ? sql : "").trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
    const QList<Orphan> orphans = orphansOf(db, stmt);
    QStringList users;
    QStringList referrers;
    QStringList missing;
    for (const Orphan &o : orphans) {
        if (o.parent.compare(target, Qt::CaseInsensitive) == 0 && (deletes || o.table.compare(target, Qt::CaseInsensitive) != 0)) {
            if (!users.contains(o.table))
                users << o.table;
            if (!o.row.isEmpty()) {
                const QString referrer = tables::clerkList({o.table}) + u' ' + o.row;
                if (!referrers.contains(referrer))
                    referrers << referrer;
            }
        } else if (!missing.contains(o.parent)) {
            missing << o.parent + QStringLiteral(" (") + o.column + u')';
        }
    }
    const QString where = QStringLiteral("ركورد %1 در جدولهاي بي نام").arg(target);
    if (!referrers.isEmpty())
        return QStringLiteral("اين ركورد در %1 استفاده شده است و حذف يا تغيير آن ممكن نيست؛ ركورد ارجاع دهنده: %2")
            .arg(usersList(users, where), referrers.join(QStringLiteral("، ")));
    if (!users.isEmpty())
        return QStringLiteral("اين ركورد در %1 استفاده شده است و حذف يا تغيير آن ممكن نيست").arg(usersList(users, where));
    if (!missing.isEmpty())
        return QStringLiteral("مقدار انتخاب شده در %1 وجود ندارد").arg(joinedNames(missing));
    return QStringLiteral("اين ركورد به ركورد ديگري وابسته است و تغيير آن ممكن نيست");
}

// "NOT NULL constraint failed: <table>.<column>": the server knows no window's caption for the
// column, so it names the window that holds the table's rows; the column goes to the log.
// Inside a data view's store the view names the field before the row reaches the server.
QString emptyColumnMessage(const QString &message)
{
    const qsizetype colon = message.lastIndexOf(u':');
    const QString column = colon >= 0 ? message.mid(colon + 1).trimmed() : QString();
    if (column.isEmpty())
        return {};
    os::logLine(QStringLiteral("ستون لازم خالي: %1").arg(column));
    const QString name = tables::clerkName(column.section(u'.', -2, -2));
    return name.isEmpty() ? QStringLiteral("مقدار يكي از ستونهاي لازم وارد نشده است")
                          : QStringLiteral("مقدار يكي از ستونهاي لازم «%1» وارد نشده است").arg(name);
}

QString baseDataConstraintMessage(sqlite3 *db, sqlite3_stmt *stmt, int code, const QString &message)
{
    switch (code) {
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return foreignKeyMessage(db, stmt);
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        if (message.contains(QStringLiteral("aKala.KalaCode"), Qt::CaseInsensitive))
            return duplicateCodeMessage({});
        return {};
    case SQLITE_CONSTRAINT_CHECK:
        // The check of aKala is the only one that names KalaCode.
        if (message.contains(QStringLiteral("KalaCode"), Qt::CaseInsensitive))
            return notDigitsMessage();
        return {};
    case SQLITE_CONSTRAINT_NOTNULL: {
        if (message.contains(QStringLiteral("aKala.KalaCode"), Qt::CaseInsensitive))
            return emptyCodeMessage();
        return emptyColumnMessage(message);
    }
    default:
        return {};
    }
}

}  // namespace

void registerBaseDataProcedures()
{
    const QString vemak = kWarehouse;
    registerProcedure({QStringLiteral("aKala_Update"), vemak, goodsUpdateParams(), updateGoods});
    registerProcedure({QStringLiteral("X_aKala_Update"), vemak, goodsUpdateParams(), updateGoods});
    registerProcedure({QStringLiteral("_sp_CheckExisitKala_2"), vemak,
                       {in("@KalaCode", DbType::Text), out("@Msg", DbType::Text)}, checkGoodsInUse, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_GetTKhadamatID"), vemak,
                       {in("@KalaSN", DbType::Decimal), in("@GorooheKalaID", DbType::Decimal),
                        out("@TKhadamatID", DbType::Decimal)},
                       getTKhadamatID, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("_tTKhadamatXKala_Delete"), vemak,
                       {in("@GorooheKalaID", DbType::Decimal), in("@KalaID", DbType::Decimal)}, deleteTKhadamatLink});
    registerProcedure({QStringLiteral("_tTKhadamatXKala_Insert"), vemak,
                       {in("@TKhadamatXKalaSN", kKeyType), in("@TKhadamatID", kKeyType), in("@GorooheKalaID", kKeyType),
                        in("@KalaID", kKeyType)},
                       insertTKhadamatLink});
    registerConstraintMessage(baseDataConstraintMessage);
}

}  // namespace vemak::server
