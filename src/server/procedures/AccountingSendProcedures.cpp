// The warehouse side of a send to accounting: the check of the previewed documents, the
// journal's claim, completion and release, the stale sends a recovery settles, and the links
// of the sent rows to the accounting document. Every value reaches the statements bound.

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/engine/Session.h"
#include "server/procedures/PreviewDigest.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/SessionRegister.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSet>
#include <algorithm>

namespace vemak::server {

namespace {

constexpr int kSendClaimed = 1;
constexpr int kSendCompleted = 4;
constexpr int kSendReleased = 9;

const QString kChangedSincePreview = QStringLiteral(
    "مبلغ، رديف يا وضعيت سندي از اسناد پيش نمايش پس از آن تغيير كرده است؛ سندي ارسال نشد. دوباره «مشاهده» را بزنيد");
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

// The rows the session's preview keeps, as one text: equal for two previews exactly when
// they keep the same document rows, invoices and accounts.
QString keptRowsPart(ProcContext &c)
{
    const auto keyText = [](const QVariant &v) {
        const std::optional<Decimal> d = dbvalue::toDecimal(v);
        return d ? d->normalized().toString() : QString();
    };
    QStringList rows;
    for (const auto &row :
         c.query(QStringLiteral("SELECT sanadid, radifesanadid, factorsn, accountId FROM #TmpAsnadMali WHERE sanadid IS NOT NULL")).rows)
        rows << keyText(row.at(0)) + u'|' + keyText(row.at(1)) + u'|' + keyText(row.at(2)) + u'|' + keyText(row.at(3));
    return sha1Of(rows);
}

// What the kept documents hold, as one text: each header with its states, its rows, their
// money and its finance part, every stored column but the row keys a save may renew and the
// stamps of who saved when. Equal for two reads exactly when no listed document's money,
// rows or state changed between them: a save of the same values again changes nothing.
QString keptDocumentsPart(ProcContext &c)
{
    static const struct {
        const char *table;
        const char *columns;
    } parts[] = {
        {"aSanad", "SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, TarafeSanadID, BarnamehID, EDVemakID, "
                   "EDNoeVemakID, DarkhastID, MojavezID, MarjaSanadID, ESSanadID, SanadJaygozin, Shomareh1, Shomareh2, Tozih, Vaziyat, "
                   "VaziyateMali"},
        {"aRadifeSanad", "RadifeSanadSN, SanadID, MarjaRadifeSanadID, GorooheKalaID, KalaID, MeghdareVaredeh, MeghdareDarkhasti, "
                         "MeghdareSadereh, Tartib, NoeZayeatID, MarkazeArzeshID, Kholoos, Darajeh, RadifeBarnamehID, DarkhastHaID, "
                         "MojavezHaID, ShomarehAmval, ESVaziyat, MaterialID"},
        {"aRialeSanad", "SanadID, RadifeSanadID, GheymateVaredeh, GheymateSadereh, GheymateDededizer, aNoehazineID, isfix, Tozih"},
        {"aSanadeMali", "SanadID, TarafeSanadID, TarakoneshID"},
    };
    QStringList lines;
    for (const auto &part : parts) {
        const QString table = QString::fromLatin1(part.table);
        const QString key = table == u"aSanad" ? QStringLiteral("SanadSN") : QStringLiteral("SanadID");
        const ResultSet rows = c.query(QStringLiteral("SELECT %1 FROM Vemak..%2 WHERE %3 IN (SELECT sanadid FROM #TmpAsnadMali)")
                                           .arg(QString::fromLatin1(part.columns), table, key));
        for (const auto &row : rows.rows) {
            QString line = table;
            for (const QVariant &value : row)
                line += u'|' + (dbvalue::isNull(value) ? QStringLiteral("\x01") : dbvalue::toText(value));
            lines << line;
        }
    }
    return sha1Of(lines);
}

// The lack of detail codes the session's last preview found (its builder's words), one per
// line; empty when it found none or made no such list.
QString missingDetailCodes(ProcContext &c)
{
    if (dbvalue::isNull(c.scalar(QStringLiteral("SELECT object_id('tempdb..#TmpAsnadMaliNoDetail')"))))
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
        // A session without a preview has no rows to link.
        if (dbvalue::isNull(c.scalar(QStringLiteral("SELECT object_id('tempdb..#TmpAsnadMali')"))))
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
// @SanadKeys, or its rows from the digest @RowsDigest its builder returned. A
// preview whose templates name a detail with no code is refused with the preview's words, and
// so is one whose documents' money, rows or state another clerk changed since it was made
// (the second part of @RowsDigest): its lines hold the amounts of before. The call holds the
// folder's write lock, so of two overlapping claims the second sees the first's rows. A
// session the register of open sessions does not know could never be told from a dead one,
// so it claims nothing.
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
    const QString previewedRows = previewed.section(u':', 0, 0);
    const QString previewedDocuments = previewed.section(u':', 1);
    if ((!c.isNull(5) && sendKeysOf(c.text(5)) != kept) || (!previewed.isEmpty() && previewedRows != keptRowsPart(c))) {
        c.setOut(4, 2);
        return 0;
    }
    if (const QString missing = missingDetailCodes(c); !missing.isEmpty())
        throw DbError(kNoDetailCodeSend + QStringLiteral("\r\n") + missing);
    if (previewTaken(c)) {
        c.setOut(4, 1);
        return 0;
    }
    if (!previewedDocuments.isEmpty() && previewedDocuments != keptDocumentsPart(c))
        throw DbError(kChangedSincePreview);
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMali WHERE sanadid IS NOT NULL")).toInt() == 0)
        throw DbError(QStringLiteral("سندي براي ارسال به مالي وجود ندارد"));
    c.exec(QStringLiteral("INSERT INTO Vemak..aErsalAsnadMali (SendKey, ConnectionKey, UserID, HostName, SessionSpid, ClaimedAt, State) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)"),
           {key, c.text(1), c.integer(2), c.text(3), registeredSpid(c.session()),
            QDateTime::currentDateTimeUtc().toString(Qt::ISODate), kSendClaimed});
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
// handed over and its copied rows linked; without one its claims are released. A send
// already ended is left as it is, so a recovery may repeat what a killed client began.
int completeSend(ProcContext &c)
{
    const QString key = c.text(0);
    const qint64 document = c.integer(1);
    const QVariant state = c.scalar(QStringLiteral("SELECT State FROM Vemak..aErsalAsnadMali WHERE SendKey = ?"), {key});
    if (dbvalue::isNull(state))
        throw DbError(QStringLiteral("ارسال %1 پيدا نشد").arg(key));
    if (state.toInt() != kSendClaimed)
        return 0;
    if (document > 1) {
        c.exec(QStringLiteral("UPDATE Vemak..aSanad SET VaziyateMali = 4 WHERE SanadSN IN "
                              "(SELECT SanadID FROM Vemak..aErsalAsnadMaliSanad WHERE SendKey = ?)"),
               {key});
        linkRows(c, document, QStringLiteral("Vemak..aErsalAsnadMaliRadif WHERE SendKey = ?"), {key});
    }
    c.exec(QStringLiteral("DELETE FROM Vemak..aErsalAsnadMaliSanad WHERE SendKey = ?"), {key});
    c.exec(QStringLiteral("UPDATE Vemak..aErsalAsnadMali SET State = ?, AccDocID = ? WHERE SendKey = ?"),
           {document > 1 ? kSendCompleted : kSendReleased, document > 1 ? QVariant(document) : QVariant(), key});
    return 0;
}

// The claimed sends whose claiming session is known to be closed: a client that died in
// them. A claim of a session the register does not know, or read when the register cannot
// be read, may be a live send and is left alone.
int staleSends(ProcContext &c)
{
    const ResultSet sends = c.query(QStringLiteral("SELECT SendKey, ConnectionKey, SessionSpid FROM Vemak..aErsalAsnadMali "
                                                   "WHERE State = ? ORDER BY ClaimedAt"),
                                    {kSendClaimed});
    ResultSet out;
    out.columns = {resultColumn(QStringLiteral("SendKey"), DbType::Text), resultColumn(QStringLiteral("ConnectionKey"), DbType::Text)};
    for (const auto &row : sends.rows) {
        if (registeredSessionClosed(c.session().folder(), row.at(2).toLongLong()))
            out.rows.append({row.at(0), row.at(1)});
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

// Read inside a builder's call, after its lines, so that both come from one read of the
// documents (the call's own transaction): a save committed while the screen lays the preview
// out is after the value and refuses the send.
QString previewDigest(ProcContext &c)
{
    if (dbvalue::isNull(c.scalar(QStringLiteral("SELECT object_id('tempdb..#TmpAsnadMali')"))))
        return {};
    return keptRowsPart(c) + u':' + keptDocumentsPart(c);
}

void registerAccountingSendProcedures()
{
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
                        in("@RowsDigest", "varchar(100)")},
                       claimSend});
    registerProcedure({QStringLiteral("sp_ErsalAsnadMali_Taken"), kWarehouse, {in("@SanadKeys", "varchar(8000)")}, takenDocuments,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_ErsalAsnadMali_Complete"), kWarehouse,
                       {in("@SendKey", "varchar(40)"), in("@AccDocID", DbType::Int32)}, completeSend});
    registerProcedure({QStringLiteral("sp_ErsalAsnadMali_Stale"), kWarehouse, {}, staleSends, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
