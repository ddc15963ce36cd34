// The warehouse side of a send to accounting: the check of the previewed documents, the
// journal's claim, completion and release, the stale sends a recovery settles, and the links
// of the sent rows to the accounting document. Every value reaches the statements bound.

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/engine/ServerTriggers.h"
#include "server/engine/Session.h"
#include "server/procedures/PreviewDigest.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/SessionRegister.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSet>
#include <QUuid>
#include <algorithm>

namespace vemak::server {

namespace {

constexpr int kSendClaimed = 1;
constexpr int kSendCompleted = 4;
constexpr int kSendReleased = 9;

// The documents one a line under the message, as a server's procedure would list them.
const QString kSavedSincePreview = QStringLiteral(
    "سندي از اسناد پيش نمايش پس از آن دوباره ذخيره شده است؛ سندي ارسال نشد. دوباره «مشاهده» را بزنيد. شماره:\r\n%1");
const QString kNoDetailCodeSend = QStringLiteral("كد تفصيلي كه شابلون سند مي خواهد تعريف نشده است؛ سندي ارسال نشد:");

// The documents of a key list ("4.101,5.101"), in their canonical text; a part that is no
// key refuses the call.
QSet<QString> sendKeysOf(const QString &list)
{
    QSet<QString> keys;
    for (const QString &part : list.split(u',', Qt::SkipEmptyParts)) {
        const std::optional<Decimal> key = Decimal::parse(part.trimmed());
        if (!key)
            throw DbError(QStringLiteral("فهرست كليدهاي اسناد صحيح نيست: %1").arg(part.trimmed()));
        keys.insert(key->normalized().toString());
    }
    return keys;
}

// True when a document of the session's preview is handed to accounting, linked to an
// accounting document, or claimed by a send still in progress.
bool previewTaken(ProcContext &c)
{
    return c.scalar(QStringLiteral(
                        "SELECT CASE WHEN EXISTS (SELECT 1 FROM #TmpAsnadMali t INNER JOIN Vemak..aSanad s ON s.SanadSN = t.sanadid "
                        "WHERE s.VaziyateMali = 4) "
                        "OR EXISTS (SELECT 1 FROM #TmpAsnadMali t INNER JOIN Vemak..atblasnadmali l ON l.sanadid = t.sanadid) "
                        "OR EXISTS (SELECT 1 FROM #TmpAsnadMali t INNER JOIN Vemak..aErsalAsnadMaliSanad k ON k.SanadID = t.sanadid) "
                        "THEN 1 ELSE 0 END"))
               .toInt()
           != 0;
}

QString sha1Of(QStringList lines)
{
    std::sort(lines.begin(), lines.end());
    return QString::fromLatin1(QCryptographicHash::hash(lines.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The session's record of its last preview, made anew by every builder with its lines: a token
// new at each preview, and the revision each kept document had in the builder's read.
const QString kPreviewTable = QStringLiteral("#TmpAsnadMaliPreview");
const QString kRevisionTable = QStringLiteral("#TmpAsnadMaliRevision");

bool sessionTableExists(ProcContext &c, const QString &table)
{
    return !dbvalue::isNull(c.scalar(QStringLiteral("SELECT object_id('tempdb..%1')").arg(table)));
}

void freshTable(ProcContext &c, const QString &table, const QString &columns)
{
    if (sessionTableExists(c, table))
        c.exec(QStringLiteral("DROP TABLE %1").arg(table));
    c.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns));
}

// The token of the session's last preview; empty when none was made.
QString previewToken(ProcContext &c)
{
    if (!sessionTableExists(c, kPreviewTable))
        return {};
    return dbvalue::toText(c.scalar(QStringLiteral("SELECT Token FROM #TmpAsnadMaliPreview")));
}

// The revisions the session's last preview read, as one text.
QString revisionsPart(ProcContext &c)
{
    QStringList lines;
    for (const auto &row : c.query(QStringLiteral("SELECT sanadid, Revision FROM #TmpAsnadMaliRevision")).rows) {
        const std::optional<Decimal> d = dbvalue::toDecimal(row.at(0));
        lines << (d ? d->normalized().toString() : QString()) + u'|' + dbvalue::toText(row.at(1));
    }
    return sha1Of(lines);
}

// The numbers (a document without one: its key) of the kept documents saved since the
// session's last preview read them: their revision is another now, or they are gone.
QStringList savedSincePreview(ProcContext &c)
{
    QStringList out;
    const ResultSet changed = c.query(QStringLiteral(
        "SELECT s.Shomareh, t.sanadid FROM #TmpAsnadMaliRevision t "
        "LEFT JOIN Vemak..aSanadRevision v ON v.SanadID = t.sanadid LEFT JOIN Vemak..aSanad s ON s.SanadSN = t.sanadid "
        "WHERE ISNULL(v.Revision, 0) <> t.Revision OR s.SanadSN IS NULL ORDER BY s.Shomareh, t.sanadid"));
    for (const auto &row : changed.rows) {
        const std::optional<Decimal> key = dbvalue::toDecimal(row.at(1));
        out << (dbvalue::isNull(row.at(0)) ? (key ? key->normalized().toString() : QString()) : dbvalue::toText(row.at(0)));
    }
    return out;
}

// The lack of detail codes the session's last preview found (its builder's words), one per
// line; empty when it found none or made no such list.
QString missingDetailCodes(ProcContext &c)
{
    if (!c.callerTableExists(QStringLiteral("#TmpAsnadMaliNoDetail")))
        return {};
    QStringList lines;
    for (const auto &row : c.query(QStringLiteral("SELECT Reason FROM #TmpAsnadMaliNoDetail ORDER BY LineNo")).rows)
        lines << dbvalue::toText(row.at(0));
    return lines.join(QStringLiteral("\r\n"));
}

int checkErsalAsnad(ProcContext &c)
{
    c.setOut(0, previewTaken(c) ? QStringLiteral("1") : QStringLiteral("0"));
    return 0;
}

// Links rows to accounting document `document`, each link keyed in its document's site.
void linkRows(ProcContext &c, qint64 document, const QString &fromRows, const QVariantList &params)
{
    const ResultSet rows = c.query(QStringLiteral("SELECT sanadid, radifesanadid, factorsn FROM ") + fromRows, params);
    QHash<QString, std::shared_ptr<SerialKeys>> serials;
    for (const auto &row : rows.rows) {
        const std::optional<Decimal> sanad = dbvalue::toDecimal(row.at(0));
        if (!sanad)
            continue;
        const Decimal site = *sanad - sanad->floor();
        std::shared_ptr<SerialKeys> &keys = serials[site.toString()];
        if (!keys)
            keys = std::make_shared<SerialKeys>(c, QStringLiteral("atblasnadmali"), QStringLiteral("AsnadErsalSN"), site);
        c.exec(QStringLiteral("INSERT INTO Vemak..atblasnadmali (AsnadErsalSN, accountid, sanadid, radifesanadid, factorsn) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {keys->next(), document, row.at(0), row.at(1), row.at(2)});
    }
}

// Links the rows of the session's preview (none without one), or with a send key the rows
// copied by that send, to the accounting document; a number not above 1 names no document.
int insertAsnadMali(ProcContext &c)
{
    const qint64 document = c.integer(0);
    if (document <= 1)
        throw DbError(QStringLiteral("شماره سند مالي نامعتبر است: %1").arg(c.text(0)));
    if (c.isNull(1)) {
        // A session without a preview has no rows to link; one whose preview a reopening
        // dropped is refused, not told linked.
        if (!c.callerTableExists(QStringLiteral("#TmpAsnadMali")))
            return 0;
        linkRows(c, document, QStringLiteral("#TmpAsnadMali WHERE sanadid IS NOT NULL"), {});
    }
    else
        linkRows(c, document, QStringLiteral("Vemak..aErsalAsnadMaliRadif WHERE SendKey = ?"), {c.text(1)});
    return 0;
}

// The numbers of the listed documents already handed to accounting, linked or claimed by a
// send in progress: what a refused send names.
int takenDocuments(ProcContext &c)
{
    ResultSet out;
    out.columns = {resultColumn(QStringLiteral("Shomareh"), DbType::Int64)};
    const QSet<QString> keys = sendKeysOf(c.text(0));
    const ResultSet taken = c.query(QStringLiteral(
        "SELECT s.SanadSN, s.Shomareh FROM Vemak..aSanad s WHERE s.VaziyateMali = 4 "
        "OR EXISTS (SELECT 1 FROM Vemak..atblasnadmali l WHERE l.sanadid = s.SanadSN) "
        "OR EXISTS (SELECT 1 FROM Vemak..aErsalAsnadMaliSanad k WHERE k.SanadID = s.SanadSN) ORDER BY s.Shomareh, s.SanadSN"));
    for (const auto &row : taken.rows) {
        const std::optional<Decimal> key = dbvalue::toDecimal(row.at(0));
        if (key && keys.contains(key->normalized().toString()))
            out.rows.append({row.at(1)});
    }
    c.addResult(std::move(out));
    return 0;
}

// Claims the documents of the session's preview for one send, or nothing when any of them
// is taken (@Conflict 1) or when the preview kept in the session is not the one whose lines
// are sent (@Conflict 2: another screen of the session previewed since, so its rows would be
// marked and linked in place of the documents imported): its documents differ from
// @SanadKeys, or its token and revisions from the check value @RowsDigest its builder
// returned. A preview whose templates name a detail with no code is refused with the
// preview's words, and so is one of whose documents any was saved since the builder read it
// (its revision is another now), naming them: its lines hold what they held then. From the
// claim until the completion the server's triggers refuse every write of a claimed document.
// The call holds the folder's write lock, so of two overlapping claims the second sees the
// first's rows, and no save falls between its check and its claim. A session the register of
// open sessions does not know could never be told from a dead one, so it claims nothing.
// @ConnectionLocation, the location whose definition of @ConnectionKey the send opened, and
// @ConnectionServer and @ConnectionDatabase, the database its import is written into, are
// kept for the settlement (NULL: not known).
int claimSend(ProcContext &c)
{
    const QString key = c.text(0).trimmed();
    if (key.isEmpty())
        throw DbError(QStringLiteral("كليد ارسال مشخص نشده است"));
    if (registeredSpid(c.session()) <= 0)
        throw DbError(kRegisterUnwritable);
    QSet<QString> kept;
    for (const auto &row : c.query(QStringLiteral("SELECT DISTINCT sanadid FROM #TmpAsnadMali WHERE sanadid IS NOT NULL")).rows)
        if (const std::optional<Decimal> d = dbvalue::toDecimal(row.at(0)))
            kept.insert(d->normalized().toString());
    const QString previewed = c.isNull(6) ? QString() : c.text(6).trimmed();
    const bool recorded = sessionTableExists(c, kRevisionTable);
    const bool replaced = !previewed.isEmpty() && (previewed.section(u':', 0, 0) != previewToken(c) ||
                                                   (!previewed.section(u':', 1).isEmpty() &&
                                                    (!recorded || previewed.section(u':', 1) != revisionsPart(c))));
    if ((!c.isNull(5) && sendKeysOf(c.text(5)) != kept) || replaced) {
        c.setOut(4, 2);
        return 0;
    }
    if (const QString missing = missingDetailCodes(c); !missing.isEmpty())
        throw DbError(kNoDetailCodeSend + QStringLiteral("\r\n") + missing);
    if (previewTaken(c)) {
        c.setOut(4, 1);
        return 0;
    }
    if (recorded)
        if (const QStringList saved = savedSincePreview(c); !saved.isEmpty())
            throw DbError(kSavedSincePreview.arg(saved.join(QStringLiteral("\r\n"))));
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMali WHERE sanadid IS NOT NULL")).toInt() == 0)
        throw DbError(QStringLiteral("سندي براي ارسال به مالي وجود ندارد"));
    c.exec(QStringLiteral("INSERT INTO Vemak..aErsalAsnadMali (SendKey, ConnectionKey, UserID, HostName, SessionSpid, ClaimedAt, State, "
                          "ConnectionLocation, ConnectionServer, ConnectionDatabase) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {key, c.text(1), c.integer(2), c.text(3), registeredSpid(c.session()),
            QDateTime::currentDateTimeUtc().toString(Qt::ISODate), kSendClaimed, c.arg(7), c.arg(8), c.arg(9)});
    c.exec(QStringLiteral("INSERT INTO Vemak..aErsalAsnadMaliSanad (SanadID, SendKey) "
                          "SELECT DISTINCT sanadid, ? FROM #TmpAsnadMali WHERE sanadid IS NOT NULL"),
           {key});
    c.exec(QStringLiteral("INSERT INTO Vemak..aErsalAsnadMaliRadif (SendKey, sanadid, radifesanadid, factorsn, accountId) "
                          "SELECT ?, sanadid, radifesanadid, factorsn, accountId FROM #TmpAsnadMali WHERE sanadid IS NOT NULL"),
           {key});
    c.setOut(4, 0);
    return 0;
}

// Ends a claimed send: with a document (a number above 1) its claimed documents are marked
// handed over and its copied rows linked; without one its claims are released. The claims go
// first, in the same transaction, so the triggers that hold claimed documents let the
// marking through. A send already ended is left as it is, so a recovery may repeat what a
// killed client began.
int completeSend(ProcContext &c)
{
    const QString key = c.text(0);
    const qint64 document = c.integer(1);
    const QVariant state = c.scalar(QStringLiteral("SELECT State FROM Vemak..aErsalAsnadMali WHERE SendKey = ?"), {key});
    if (dbvalue::isNull(state))
        throw DbError(QStringLiteral("ارسال %1 پيدا نشد").arg(key));
    if (state.toInt() != kSendClaimed)
        return 0;
    c.exec(QStringLiteral("DELETE FROM Vemak..aErsalAsnadMaliSanad WHERE SendKey = ?"), {key});
    if (document > 1) {
        c.exec(QStringLiteral("UPDATE Vemak..aSanad SET VaziyateMali = 4 WHERE SanadSN IN "
                              "(SELECT DISTINCT sanadid FROM Vemak..aErsalAsnadMaliRadif WHERE SendKey = ?)"),
               {key});
        linkRows(c, document, QStringLiteral("Vemak..aErsalAsnadMaliRadif WHERE SendKey = ?"), {key});
    }
    c.exec(QStringLiteral("UPDATE Vemak..aErsalAsnadMali SET State = ?, AccDocID = ? WHERE SendKey = ?"),
           {document > 1 ? kSendCompleted : kSendReleased, document > 1 ? QVariant(document) : QVariant(), key});
    return 0;
}

// The claimed sends whose claiming session is known to be closed: a client that died in
// them, whose claims hold their documents until a settlement (every login, every opening of
// a send window) posts or releases them. A claim of a session the register does not know, or
// read when the register cannot be read, may be a live send and is left alone. Each with the
// definition it opened and the database its import was written into (NULL when not
// recorded). With no claimed send this is the one read a login adds.
int staleSends(ProcContext &c)
{
    const ResultSet sends = c.query(QStringLiteral("SELECT SendKey, ConnectionKey, SessionSpid, ConnectionLocation, ConnectionServer, "
                                                   "ConnectionDatabase FROM Vemak..aErsalAsnadMali WHERE State = ? ORDER BY ClaimedAt"),
                                    {kSendClaimed});
    ResultSet out;
    out.columns = {resultColumn(QStringLiteral("SendKey"), DbType::Text), resultColumn(QStringLiteral("ConnectionKey"), DbType::Text),
                   resultColumn(QStringLiteral("ConnectionLocation"), DbType::Decimal),
                   resultColumn(QStringLiteral("ConnectionServer"), DbType::Text),
                   resultColumn(QStringLiteral("ConnectionDatabase"), DbType::Text)};
    for (const auto &row : sends.rows) {
        if (registeredSessionClosed(c.session().folder(), row.at(2).toLongLong()))
            out.rows.append({row.at(0), row.at(1), row.at(3), row.at(4), row.at(5)});
    }
    c.addResult(std::move(out));
    return 0;
}

// sp_SendToStep of the treasury: moves a payment order from its current step to the step
// after it (an order in no step yet to the first) and logs the move with its text and user; an unknown or void order, or one whose
// step has no next step, is refused.
int sendToStep(ProcContext &c)
{
    const QVariant order = c.arg(0);
    const ResultSet found = c.query(QStringLiteral("SELECT o.StatusID, ISNULL(o.Ebtaled, 0), CASE WHEN o.StatusID IS NULL THEN "
                                                   "(SELECT MIN(f.StepID) FROM Khazaneh..PayOrderStep f) ELSE s.NextStepID END "
                                                   "FROM Khazaneh..PayOrder o LEFT JOIN Khazaneh..PayOrderStep s ON s.StepID = o.StatusID "
                                                   "WHERE o.OrderID = ?"),
                                    {order});
    if (found.rows.isEmpty())
        throw DbError(QStringLiteral("دستور پرداخت %1 در سيستم خزانه داري وجود ندارد").arg(c.text(0)));
    const auto &row = found.rows.first();
    if (row.at(1).toInt() == 1)
        throw DbError(QStringLiteral("دستور پرداخت %1 ابطال شده است").arg(c.text(0)));
    if (dbvalue::isNull(row.at(2)))
        throw DbError(QStringLiteral("دستور پرداخت %1 مرحله بعدي ندارد").arg(c.text(0)));
    c.exec(QStringLiteral("UPDATE Khazaneh..PayOrder SET StatusID = ? WHERE OrderID = ?"), {row.at(2), order});
    c.exec(QStringLiteral("INSERT INTO Khazaneh..PayOrderLog (OrderID, FromStepID, ToStepID, Sharh, UserID) VALUES (?, ?, ?, ?, ?)"),
           {order, row.at(0), row.at(2), c.arg(2), c.arg(4)});
    return 0;
}

// CheckAsnadMali: a link may go only once its accounting document is gone from both
// accounting databases; while it exists the check refuses, so no sent document is left
// marked without a record of where it went.
int checkAsnadMali(ProcContext &c)
{
    const QVariant document = c.arg(0);
    const QVariant found = c.scalar(QStringLiteral("SELECT MAX(Acc_Doc_Temp_no) FROM vw_Asnadmali WHERE uniqueid = ?"), {document});
    if (!dbvalue::isNull(found))
        throw DbError(QStringLiteral("سند موقت مالي %1 در سيستم مالي موجود است؛ ابتدا آن سند را در سيستم مالي حذف نماييد").arg(dbvalue::toText(found)));
    return 0;
}

}  // namespace

// Called by a builder after its lines and kept rows, inside its own call, so that the
// revisions come from the same read of the documents (the call's own transaction): a save
// committed while the screen lays the preview out is after them and refuses the send.
QString previewDigest(ProcContext &c, const QVariantList &documents)
{
    freshTable(c, kPreviewTable, QStringLiteral("Token varchar(40)"));
    freshTable(c, kRevisionTable, QStringLiteral("sanadid decimal(18,3), Revision bigint"));
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    c.exec(QStringLiteral("INSERT INTO #TmpAsnadMaliPreview (Token) VALUES (?)"), {token});
    constexpr qsizetype kBatch = 200;
    for (qsizetype from = 0; from < documents.size(); from += kBatch) {
        const QVariantList keys = documents.mid(from, kBatch);
        QStringList marks;
        for (qsizetype i = 0; i < keys.size(); ++i)
            marks << QStringLiteral("?");
        c.exec(QStringLiteral("INSERT INTO #TmpAsnadMaliRevision (sanadid, Revision) SELECT s.SanadSN, ISNULL(v.Revision, 0) "
                              "FROM Vemak..aSanad s LEFT JOIN Vemak..aSanadRevision v ON v.SanadID = s.SanadSN WHERE s.SanadSN IN (%1)")
                   .arg(marks.join(u',')),
               keys);
    }
    return token + u':' + revisionsPart(c);
}

void registerAccountingSendProcedures()
{
    // The triggers that hold a claimed document tell a send cut off from one in progress as
    // the stale sends do: by the register of open sessions.
    setClaimingSessionClosed(registeredSessionClosed);
    registerProcedure({QStringLiteral("sp_SendToStep"), QStringLiteral("Khazaneh"),
                       {in("@OrderID", DbType::Int32), in("@Dummy1", DbType::Text), in("@Sharh", "nvarchar(500)"), in("@Dummy2", DbType::Text),
                        in("@UserID", DbType::Int32)},
                       sendToStep});
    registerProcedure({QStringLiteral("CheckAsnadMali"), kWarehouse, {in("@AccountID", DbType::Int32), in("@Mode", DbType::Int32)},
                       checkAsnadMali, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_CheckErsalAsnad"), kWarehouse, {out("@Flag", DbType::Text)}, checkErsalAsnad, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_InsertAsnadMali"), kWarehouse,
                       {in("@AccDocID", DbType::Int32), in("@SendKey", "varchar(40)")}, insertAsnadMali});
    registerProcedure({QStringLiteral("sp_ErsalAsnadMali_Claim"), kWarehouse,
                       {in("@SendKey", "varchar(40)"), in("@ConnectionKey", "varchar(50)"), in("@UserID", DbType::Int32),
                        in("@HostName", "varchar(128)"), out("@Conflict", DbType::Int32), in("@SanadKeys", "varchar(8000)"),
                        in("@RowsDigest", "varchar(100)"), in("@ConnectionLocation", "decimal(18,3)"),
                        in("@ConnectionServer", "nvarchar(512)"), in("@ConnectionDatabase", "nvarchar(128)")},
                       claimSend});
    registerProcedure({QStringLiteral("sp_ErsalAsnadMali_Taken"), kWarehouse, {in("@SanadKeys", "varchar(8000)")}, takenDocuments,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_ErsalAsnadMali_Complete"), kWarehouse,
                       {in("@SendKey", "varchar(40)"), in("@AccDocID", DbType::Int32)}, completeSend});
    registerProcedure({QStringLiteral("sp_ErsalAsnadMali_Stale"), kWarehouse, {}, staleSends, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
