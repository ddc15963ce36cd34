#include "server/engine/ServerTriggers.h"

#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "server/engine/DataFolder.h"
#include "server/engine/FunctionsSupport.h"
#include "server/engine/SerialKeyStore.h"

#include <QFileInfo>
#include <QStringList>
#include <array>
#include <cmath>

namespace vemak::server {

namespace {

// The tables whose rows carry the insert and update stamps, with their keys.
struct StampedTable {
    const char *table;
    const char *key;
};
constexpr std::array<StampedTable, 7> kStampedTables{{
    {"aBarnameh", "BarnamehSN"},
    {"aRadifeBarnameh", "RadifeBarnamehSN"},
    {"aAzmayesh", "AzmayeshSN"},
    {"aSanad", "SanadSN"},
    {"aRadifeSanad", "RadifeSanadSN"},
    {"aRialeSanad", "RialeSanadSN"},
    {"aSanadeMali", "SanadeMaliSN"},
}};

// The columns of a row's copy of its header, written by the server only.
constexpr std::array<const char *, 5> kCopyColumns{"SanadVemakID", "SanadNoeVemakID", "SanadMoaserDate", "SanadVaredeh",
                                                    "SanadNahaee"};

// The other columns only the server writes: the mark of a reference row being corrected,
// set when a correction copies the row and cleared when the correction goes. A correction
// made and withdrawn leaves the reference row as it was, stamp and all.
constexpr std::array<const char *, 1> kMarkColumns{"ESVaziyat"};

// The columns whose change is no update of their row: they take no stamp.
QList<const char *> unstampedColumns()
{
    QList<const char *> out(kCopyColumns.begin(), kCopyColumns.end());
    out.append(QList<const char *>(kMarkColumns.begin(), kMarkColumns.end()));
    return out;
}

bool serverKept(const QString &column)
{
    for (const char *k : unstampedColumns())
        if (column.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// UDate while a row's own insert work runs: the update trigger lets that work pass. No
// client writes a blob into a datetime column, so a real update never looks like it.
constexpr char kInsertMark[] = "x'00'";

// The header's fields as a row copies them, from the header row named `h` (an alias or
// NEW): the same list and order as kCopyColumns. An empty effective date counts as none.
QString copiedFields(const QString &h)
{
    return QStringLiteral("%1.VemakID, %1.NoeVemakID, coalesce(nullif(trim(%1.MoaserDate), ''), %1.Date), "
                          "CASE WHEN %1.TarakoneshID < 101 THEN 1 ELSE 0 END, CASE WHEN %1.Vaziyat = 4 THEN 1 ELSE 0 END")
        .arg(h);
}

QString copyColumnList()
{
    QStringList columns;
    for (const char *c : kCopyColumns)
        columns << QString::fromLatin1(c);
    return columns.join(QStringLiteral(", "));
}

// The next number of a header without one (NEW.Shomareh NULL or 0), else the one it has.
QString numberExpression()
{
    const QString prefix = QStringLiteral(
        "vemak_sanad_prefix(NEW.Date, (SELECT VemakCode FROM aVemak WHERE VemakSN = NEW.VemakID), "
        "(SELECT PrefInt1Value FROM Preferences WHERE PreferenceKey = 'LenVemakCode'))");
    return QStringLiteral("CASE WHEN ifnull(NEW.Shomareh, 0) = 0 THEN vemak_sanad_next(%1, (SELECT max(Shomareh) FROM aSanad "
                          "WHERE VemakID = NEW.VemakID AND TarakoneshID = NEW.TarakoneshID "
                          "AND Shomareh BETWEEN %1 * 1000000 AND %1 * 1000000 + 999999)) ELSE NEW.Shomareh END")
        .arg(prefix);
}

// The templates of every trigger; %T the table, %K its key, %C the columns whose update is
// an update of the row (all but the key and the server's copies). Their text is the
// revision of the triggers.
struct Template {
    const char *name;   // with %T
    QString sql;
};

QList<Template> templates()
{
    const QString mark = QString::fromLatin1(kInsertMark);
    QList<Template> out;
    // Insert: the stamps, plus each table's own insert work (%X), inside the mark.
    out.append({"_vemak_ins_%T",
                QStringLiteral("CREATE TRIGGER \"_vemak_ins_%T\" AFTER INSERT ON \"%T\" BEGIN "
                               "UPDATE \"%T\" SET IDate = getdate(), UDate = %1%X WHERE rowid = NEW.rowid; "
                               "UPDATE \"%T\" SET UDate = NULL WHERE rowid = NEW.rowid; END")
                    .arg(mark)});
    out.append({"_vemak_upd_%T",
                QStringLiteral("CREATE TRIGGER \"_vemak_upd_%T\" AFTER UPDATE OF %C ON \"%T\" "
                               "WHEN NEW.UDate IS NOT %1 AND OLD.UDate IS NOT %1 BEGIN "
                               "UPDATE \"%T\" SET IDate = OLD.IDate, UDate = getdate() WHERE rowid = NEW.rowid; END")
                    .arg(mark)});
    return out;
}

// The documents' own triggers beyond the stamps.
QList<Template> documentTemplates()
{
    const QString columns = copyColumnList();
    QList<Template> out;
    // A row whose header or copies were changed by a statement takes the header's again.
    out.append({"_vemak_copy_aRadifeSanad",
                QStringLiteral("CREATE TRIGGER \"_vemak_copy_aRadifeSanad\" AFTER UPDATE OF SanadID, %1 ON aRadifeSanad "
                               "WHEN EXISTS (SELECT 1 FROM aSanad s WHERE s.SanadSN = NEW.SanadID AND (%2) IS NOT (%3)) "
                               "BEGIN UPDATE aRadifeSanad SET (%1) = (SELECT %4 FROM aSanad s WHERE s.SanadSN = NEW.SanadID) "
                               "WHERE rowid = NEW.rowid; END")
                    .arg(columns, copiedFields(QStringLiteral("s")),
                         QStringLiteral("NEW.") + columns.split(QStringLiteral(", ")).join(QStringLiteral(", NEW.")),
                         copiedFields(QStringLiteral("s")))});
    // A header's change of a copied field reaches its rows.
    out.append({"_vemak_copy_aSanad",
                QStringLiteral("CREATE TRIGGER \"_vemak_copy_aSanad\" AFTER UPDATE OF VemakID, NoeVemakID, MoaserDate, Date, "
                               "TarakoneshID, Vaziyat ON aSanad WHEN (%1) IS NOT (%2) BEGIN "
                               "UPDATE aRadifeSanad SET (%3) = (%1) WHERE SanadID = NEW.SanadSN; END")
                    .arg(copiedFields(QStringLiteral("NEW")), copiedFields(QStringLiteral("OLD")), columns)});
    // A reference row is marked as being corrected (ESVaziyat 2) while a correction's row
    // names it. However that row goes (its own delete, its correction's delete by procedure
    // or by the header's cascade), the reference row is unmarked again once no correction
    // names it, in the same statement: a receipt row counts on its notice again, an issue
    // row may be corrected again, exactly as before the correction. Another receipt may have
    // taken the notice row meanwhile (the marked row held nothing of it): a release that would
    // take the notice row beyond its quantity fails, whichever delete released it, naming the
    // latest receipt that took it.
    const QString taken = noticeRowTakenSql({}, QStringLiteral("aRadifeSanad.RadifeBarnamehID"));
    const QString overTaken =
        QStringLiteral("round((SELECT coalesce(b.MeghdareVaredeh, 0) FROM aRadifeBarnameh b "
                       "WHERE b.RadifeBarnamehSN = aRadifeSanad.RadifeBarnamehID) - %1 - coalesce(aRadifeSanad.MeghdareVaredeh, 0), 3) < 0")
            .arg(taken);
    const QString taker = QStringLiteral(
        "(SELECT coalesce(t.Shomareh, t.SanadSN) FROM aRadifeSanad r INNER JOIN aSanad t ON t.SanadSN = r.SanadID "
        "WHERE r.RadifeBarnamehID = aRadifeSanad.RadifeBarnamehID AND r.SanadVaredeh = 1 AND r.ESVaziyat IS NULL "
        "AND r.SanadID <> aRadifeSanad.SanadID ORDER BY r.RadifeSanadSN DESC LIMIT 1)");
    out.append({"_vemak_release_aRadifeSanad",
                QStringLiteral("CREATE TRIGGER \"_vemak_release_aRadifeSanad\" AFTER DELETE ON aRadifeSanad "
                               "WHEN OLD.MarjaRadifeSanadID IS NOT NULL BEGIN "
                               "UPDATE aRadifeSanad SET ESVaziyat = CASE WHEN %1 THEN vemak_withdrawal_refused(%2) END "
                               "WHERE RadifeSanadSN = OLD.MarjaRadifeSanadID "
                               "AND ESVaziyat = 2 AND NOT EXISTS (SELECT 1 FROM aRadifeSanad n INNER JOIN aSanad s "
                               "ON s.SanadSN = n.SanadID WHERE n.MarjaRadifeSanadID = OLD.MarjaRadifeSanadID "
                               "AND s.TarakoneshID IN (81, 181)); END")
                    .arg(overTaken, taker)});
    return out;
}

// The tables whose writes change a document's revision and are held while a send to
// accounting has claimed the document, with the column naming the document.
struct SentPart {
    const char *table;
    const char *document;
};
constexpr std::array<SentPart, 4> kSentParts{{
    {"aSanad", "SanadSN"},
    {"aRadifeSanad", "SanadID"},
    {"aRialeSanad", "SanadID"},
    {"aSanadeMali", "SanadID"},
}};

// The columns whose update is no change of the document: the stamps of who saved when and
// what only the server keeps (a header's copies on its rows, a reference row's mark of being
// corrected by another document).
bool revisionKept(const QString &column)
{
    return column.compare(QLatin1String("IDate"), Qt::CaseInsensitive) == 0 ||
           column.compare(QLatin1String("UDate"), Qt::CaseInsensitive) == 0 || serverKept(column);
}

// The claim holding document `key` (an expression) for a send not yet settled: whether its
// session is alive or not, for what a killed client imported is posted as the documents hold
// it when the claim is settled.
QString sendClaim(const QString &key)
{
    return QStringLiteral("SELECT 1 FROM aErsalAsnadMaliSanad k INNER JOIN aErsalAsnadMali e ON e.SendKey = k.SendKey "
                          "WHERE k.SanadID = %1 AND e.State = 1")
        .arg(key);
}

// The refusal naming document `key`: its number, else its key, and the claiming session, by
// which the refusal tells a send in progress from one cut off.
QString sentRefusal(const QString &key)
{
    return QStringLiteral("SELECT vemak_send_refused((SELECT Shomareh FROM aSanad WHERE SanadSN = %1), %1, "
                          "(SELECT e.SessionSpid FROM aErsalAsnadMaliSanad k INNER JOIN aErsalAsnadMali e ON e.SendKey = k.SendKey "
                          "WHERE k.SanadID = %1));")
        .arg(key);
}

// One more revision of document `key` (an expression) where `when` holds.
QString revisionBump(const QString &key, const QString &when = QStringLiteral("1"))
{
    return QStringLiteral("INSERT INTO aSanadRevision (SanadID, Revision) SELECT %1, 1 WHERE %1 IS NOT NULL AND %2 "
                          "ON CONFLICT (SanadID) DO UPDATE SET Revision = Revision + 1;")
        .arg(key, when);
}

// The send's triggers of one table: %T the table, %D its document column, %C the columns
// whose update changes the document. A refused statement is undone whole by SQLite, so the
// rows' refusals run in the same trigger as their revision, after the write: one trigger a
// row written, which a pricing run writes by the hundred thousand. The header's refusals run
// before its write, so a header's delete is refused, naming its number, before the cascade
// reaches its rows.
QList<Template> sentTemplates(bool header)
{
    const QString oldKey = QStringLiteral("OLD.%D"), newKey = QStringLiteral("NEW.%D");
    const QString eitherKey = QStringLiteral("CASE WHEN EXISTS (%1) THEN OLD.%D ELSE NEW.%D END").arg(sendClaim(oldKey));
    const QString refuseOld = sentRefusal(oldKey), refuseNew = sentRefusal(newKey), refuseEither = sentRefusal(eitherKey);
    const QString claimedOld = QStringLiteral("EXISTS (%1)").arg(sendClaim(oldKey));
    const QString claimedNew = QStringLiteral("EXISTS (%1)").arg(sendClaim(newKey));
    const QString bumpNew = revisionBump(newKey), bumpOld = revisionBump(oldKey);
    const QString bumpMoved = revisionBump(oldKey, QStringLiteral("OLD.%D IS NOT NEW.%D"));
    QList<Template> out;
    if (header) {
        out.append({"_vemak_send_ins_%T", QStringLiteral("CREATE TRIGGER \"_vemak_send_ins_%T\" BEFORE INSERT ON \"%T\" "
                                                         "WHEN %1 BEGIN %2 END")
                                              .arg(claimedNew, refuseNew)});
        out.append({"_vemak_send_upd_%T", QStringLiteral("CREATE TRIGGER \"_vemak_send_upd_%T\" BEFORE UPDATE OF %C ON \"%T\" "
                                                         "WHEN %1 OR %2 BEGIN %3 END")
                                              .arg(claimedOld, claimedNew, refuseEither)});
        out.append({"_vemak_send_del_%T", QStringLiteral("CREATE TRIGGER \"_vemak_send_del_%T\" BEFORE DELETE ON \"%T\" "
                                                         "WHEN %1 BEGIN %2 END")
                                              .arg(claimedOld, refuseOld)});
        out.append({"_vemak_rev_ins_%T", QStringLiteral("CREATE TRIGGER \"_vemak_rev_ins_%T\" AFTER INSERT ON \"%T\" BEGIN %1 END").arg(bumpNew)});
        out.append({"_vemak_rev_upd_%T",
                    QStringLiteral("CREATE TRIGGER \"_vemak_rev_upd_%T\" AFTER UPDATE OF %C ON \"%T\" BEGIN %1 %2 END").arg(bumpNew, bumpMoved)});
        out.append({"_vemak_rev_del_%T", QStringLiteral("CREATE TRIGGER \"_vemak_rev_del_%T\" AFTER DELETE ON \"%T\" BEGIN %1 END").arg(bumpOld)});
        return out;
    }
    const auto refuseWhere = [](const QString &refusal, const QString &claimed) -> QString {
        QString select = refusal;
        select.chop(1);  // the statement's semicolon
        return select + QStringLiteral(" WHERE ") + claimed + u';';
    };
    out.append({"_vemak_send_ins_%T", QStringLiteral("CREATE TRIGGER \"_vemak_send_ins_%T\" AFTER INSERT ON \"%T\" BEGIN %1 %2 END")
                                          .arg(refuseWhere(refuseNew, claimedNew), bumpNew)});
    out.append({"_vemak_send_upd_%T", QStringLiteral("CREATE TRIGGER \"_vemak_send_upd_%T\" AFTER UPDATE OF %C ON \"%T\" BEGIN %1 %2 %3 END")
                                          .arg(refuseWhere(refuseEither, claimedOld + QStringLiteral(" OR ") + claimedNew), bumpNew, bumpMoved)});
    out.append({"_vemak_send_del_%T", QStringLiteral("CREATE TRIGGER \"_vemak_send_del_%T\" AFTER DELETE ON \"%T\" BEGIN %1 %2 END")
                                          .arg(refuseWhere(refuseOld, claimedOld), bumpOld)});
    return out;
}

// What a table's insert trigger sets beyond the stamps.
QString insertWork(const QString &table)
{
    if (table == QLatin1String("aSanad"))
        return QStringLiteral(", Shomareh = ") + numberExpression();
    // A notice's number: the next of its warehouse within the year of its date (the stored
    // yymmdd's first two digits name the year). A notice saved without its warehouse type takes
    // the first type on which its warehouse requires notices, so that the list, which joins the
    // type, still shows it.
    if (table == QLatin1String("aBarnameh"))
        return QStringLiteral(", Shomareh = CASE WHEN ifnull(NEW.Shomareh, 0) = 0 THEN (SELECT ifnull(max(b.Shomareh), 0) + 1 "
                              "FROM aBarnameh b WHERE b.VemakID = NEW.VemakID AND substr(b.Date, 1, 2) = substr(NEW.Date, 1, 2) "
                              "AND b.rowid <> NEW.rowid) ELSE NEW.Shomareh END, NoevemakSN = coalesce(NEW.NoevemakSN, "
                              "(SELECT min(v.NoeVemakID) FROM aAccessVemak v WHERE v.VemakID = NEW.VemakID AND v.Barnameh = 1))");
    if (table == QLatin1String("aRadifeSanad"))
        return QStringLiteral(", (%1) = (SELECT %2 FROM aSanad s WHERE s.SanadSN = NEW.SanadID)")
            .arg(copyColumnList(), copiedFields(QStringLiteral("s")));
    return {};
}

// The table's columns, as the file has them; empty when it has no such table.
QStringList columnsOf(sqlite3 *db, const char *table)
{
    QStringList out;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1, 'main')", -1, &stmt, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return out;
}

void makeTrigger(sqlite3 *db, const Template &t, const QString &table, const QString &key, const QString &updated,
                 const QString &work)
{
    QString name = QString::fromLatin1(t.name);
    name.replace(QLatin1String("%T"), table);
    QString sql = t.sql;
    sql.replace(QLatin1String("%T"), table).replace(QLatin1String("%K"), key).replace(QLatin1String("%C"), updated);
    sql.replace(QLatin1String("%X"), work).replace(QLatin1String("%D"), key);
    runTriggerStatement(db, QStringLiteral("DROP TRIGGER IF EXISTS main.") + quotedIdentifier(name), name);
    runTriggerStatement(db, sql, name);
}

// ---- the number functions ---------------------------------------------------------------

constexpr int kSerialDigits = 6;
constexpr qint64 kSerialSpan = 1'000'000;
constexpr int kMaxCodeDigits = 10;  // year code, code and serial within 18 digits

void resultText(sqlite3_context *context, const QString &text)
{
    fn::resultError(context, text.toStdString());
}

QString valueText(sqlite3_value *v)
{
    const unsigned char *t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
}

void sanadPrefixFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const QString date = valueText(argv[0]).trimmed();
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || date.isEmpty())
        return resultText(context, QString::fromUtf16(documentNumberText::kNoDate));
    const auto parsed = date.size() == 6 ? shamsi::parseText(date) : std::nullopt;
    if (!parsed)
        return resultText(context, QString::fromUtf16(documentNumberText::kBadDate).arg(date));
    const int yearCode = parsed->year - 1380;
    if (yearCode < 10 || yearCode > 99)
        return resultText(context, QString::fromUtf16(documentNumberText::kYearOutside).arg(parsed->year));
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return resultText(context, QString::fromUtf16(documentNumberText::kNoWarehouse));
    const sqlite3_int64 code = sqlite3_value_int64(argv[1]);
    const int digits = sqlite3_value_type(argv[2]) == SQLITE_NULL ? 2 : sqlite3_value_int(argv[2]);
    const QString codeText = QString::number(code);
    if (digits < 1 || digits > kMaxCodeDigits || code < 0 || codeText.size() > digits)
        return resultText(context, QString::fromUtf16(documentNumberText::kCodeOutside).arg(codeText).arg(digits));
    sqlite3_int64 prefix = yearCode;
    for (int i = 0; i < digits; ++i)
        prefix *= 10;
    sqlite3_result_int64(context, prefix + code);
}

void sanadNextFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const sqlite3_int64 prefix = sqlite3_value_int64(argv[0]);
    const sqlite3_int64 first = prefix * kSerialSpan;
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int64(context, first + 1);
        return;
    }
    const sqlite3_int64 last = sqlite3_value_int64(argv[1]);
    if (last - first >= kSerialSpan - 1)
        return resultText(context, QString::fromUtf16(documentNumberText::kSeriesFull).arg(last));
    sqlite3_result_int64(context, last + 1);
}

void withdrawalRefusedFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    // A whole number as digits; a key (a receipt without a number) with its site fraction.
    const double number = sqlite3_value_double(argv[0]);
    const QString text = sqlite3_value_type(argv[0]) == SQLITE_NULL ? QString()
                         : number == std::floor(number)          ? QString::number(qint64(number))
                                                                 : QString::number(number, 'f', 3);
    resultText(context, QString::fromUtf16(kWithdrawalOverTakesNotice).arg(text));
}

std::function<bool(const QString &, qint64)> &claimingSessionClosed()
{
    static std::function<bool(const QString &, qint64)> closed;
    return closed;
}

void sendRefusedFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const QString number = sqlite3_value_type(argv[0]) != SQLITE_NULL
                               ? QString::number(sqlite3_value_int64(argv[0]))
                               : Decimal::fromDouble(sqlite3_value_double(argv[1])).normalized().toString();
    bool cutOff = false;
    if (const auto &check = claimingSessionClosed()) {
        // The folder as the sessions were given it: SQLite names a linked file by its target.
        sqlite3 *db = sqlite3_context_db_handle(context);
        const char *file = sqlite3_db_filename(db, "main");
        if (file && *file)
            cutOff = check(QFileInfo(asGiven(db, {QString::fromUtf8(file)}).constFirst()).absolutePath(), sqlite3_value_int64(argv[2]));
    }
    resultText(context, QString::fromUtf16(cutOff ? kSendCutOffHeld : kSentDocumentHeld).arg(number));
}

}  // namespace

void registerTriggerFunctions(sqlite3 *db)
{
    fn::createFunction(db, "vemak_sanad_prefix", 3, fn::kPureFlags, sanadPrefixFunction);
    fn::createFunction(db, "vemak_sanad_next", 2, fn::kPureFlags, sanadNextFunction);
    fn::createFunction(db, "vemak_withdrawal_refused", 1, fn::kPureFlags, withdrawalRefusedFunction);
    fn::createFunction(db, "vemak_send_refused", 3, fn::kVolatileFlags, sendRefusedFunction);
}

void setClaimingSessionClosed(std::function<bool(const QString &folder, qint64 spid)> closed)
{
    claimingSessionClosed() = std::move(closed);
}

QString noticeRowTakenSql(const QString &database, const QString &noticeRow)
{
    return QStringLiteral("coalesce((SELECT SUM(r.MeghdareVaredeh) FROM %1aRadifeSanad r WHERE r.RadifeBarnamehID = %2 "
                          "AND r.SanadVaredeh = 1 AND r.ESVaziyat IS NULL), 0)")
        .arg(database, noticeRow);
}

QByteArray unstampedUpdateMark()
{
    return QByteArray(kInsertMark);
}

QByteArray serverTriggersRevision()
{
    QByteArray out;
    for (const QList<Template> &list : {templates(), documentTemplates(), sentTemplates(true), sentTemplates(false)})
        for (const Template &t : list)
            out += t.sql.toUtf8() + '\n';
    for (const SentPart &p : kSentParts)
        out += QByteArray("sent ") + p.table + ' ' + p.document + '\n';
    out += "unrevised IDate UDate\n";
    for (const StampedTable &t : kStampedTables)
        out += QByteArray(t.table) + ' ' + insertWork(QString::fromLatin1(t.table)).toUtf8() + '\n';
    // The columns left out of the update stamp are computed at installation: named here so
    // that a folder whose triggers stamp them is upgraded.
    for (const char *k : unstampedColumns())
        out += QByteArray("unstamped ") + k + '\n';
    out += QByteArray::number(kSerialDigits) + '\n';
    out += serialKeyStoreRevision();
    return out;
}

void installServerTriggers(sqlite3 *db)
{
    for (const StampedTable &t : kStampedTables) {
        const QStringList columns = columnsOf(db, t.table);
        if (columns.isEmpty())
            continue;
        const QString table = QString::fromLatin1(t.table);
        const QString key = QString::fromLatin1(t.key);
        QStringList updated;
        for (const QString &c : columns) {
            if (!serverKept(c) && c.compare(key, Qt::CaseInsensitive) != 0)
                updated << quotedIdentifier(c);
        }
        for (const Template &tp : templates())
            makeTrigger(db, tp, table, key, updated.join(QStringLiteral(", ")), insertWork(table));
    }
    if (!columnsOf(db, "aSanad").isEmpty() && !columnsOf(db, "aRadifeSanad").isEmpty())
        for (const Template &tp : documentTemplates())
            makeTrigger(db, tp, {}, {}, {}, {});
    // The send's triggers read its claims and keep the revisions: only where the file holds them.
    if (!columnsOf(db, "aErsalAsnadMaliSanad").isEmpty() && !columnsOf(db, "aErsalAsnadMali").isEmpty() &&
        !columnsOf(db, "aSanadRevision").isEmpty()) {
        for (const SentPart &p : kSentParts) {
            const QStringList columns = columnsOf(db, p.table);
            if (columns.isEmpty())
                continue;
            QStringList changing;
            for (const QString &c : columns)
                if (!revisionKept(c))
                    changing << quotedIdentifier(c);
            for (const Template &tp : sentTemplates(QLatin1String(p.table) == QLatin1String("aSanad")))
                makeTrigger(db, tp, QString::fromLatin1(p.table), QString::fromLatin1(p.document), changing.join(QStringLiteral(", ")), {});
        }
    }
    installSerialKeyStore(db);
}

void runTriggerStatement(sqlite3 *db, const QString &sql, const QString &what)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        throw DbError(QStringLiteral("Trigger %1: %2").arg(what, message));
    }
}

QString quotedIdentifier(const QString &name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

}  // namespace vemak::server
