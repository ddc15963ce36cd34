#include "accounting/TransferSend.h"

#include "platform/base/DbTypes.h"
#include "core/ShamsiCalendar.h"
#include "platform/datalib/Backend.h"
#include "platform/datalib/Connection.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ShownPath.h"
#include "session/Connections.h"
#include "session/Login.h"
#include "session/Rights.h"
#include "session/ScreenBase.h"
#include "core/SessionState.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace vemak::accounting {

QString transferDescription(const TransferDescriptionTexts &t)
{
    const QString range = QStringLiteral(" از تاريخ ") + t.fromText + QStringLiteral(" تا ") + t.toText;
    QString text;
    switch (t.type) {
    case 1:
        text = t.typeText + QStringLiteral(" ") + QStringLiteral("به شماره") + t.numbers + QStringLiteral("-") + t.invoices + t.vemakText +
               QStringLiteral("از تاريخ") + t.fromText + QStringLiteral("تا") + t.toText + QStringLiteral(" طرف حساب:") +
               t.counterpartyText.trimmed();
        break;
    case 3:
    case 4:
    case 9:
        text = t.typeText + QStringLiteral(" به ") + t.vemakText + range;
        break;
    case 6:
        text = QStringLiteral(" سند برگشت از مصرف براي  ") + t.typeText + QStringLiteral("   ") + t.vemakText + range;
        break;
    case 14:
        text = QStringLiteral(" سند اضافات  ") + QStringLiteral("   ") + t.vemakText + range;
        break;
    case 104:
        text = t.typeText + QStringLiteral(" به شماره") + t.numbers + QStringLiteral("-") + t.invoices + QStringLiteral(" از ") + t.vemakText +
               range + QStringLiteral("  طرف حساب  :") + t.counterpartyText.trimmed();
        break;
    case 105:
        text = t.typeText + QStringLiteral(" از ") + t.vemakText + QStringLiteral(" به ") + t.edVemakText + range;
        break;
    case 106:
        text = QStringLiteral(" سند مصرف براي  ") + t.typeText + QStringLiteral("   ") + t.vemakText + range;
        break;
    case 114:
        text = QStringLiteral(" سند كسري  ") + QStringLiteral("   ") + t.vemakText + range;
        break;
    default:
        text = t.typeText + QStringLiteral(" از ") + t.vemakText + range;
        break;
    }
    return text + QStringLiteral(" تاريخ ") + t.documentDateText + QStringLiteral(" نوع وماک ") + t.noeVemakText;
}

TransferJournal::TransferJournal(datalib::Connection &warehouse, AccountingOpener openAccounting)
    : TransferJournal(warehouse, std::move(openAccounting), core::session().gLocationSN)
{
}

TransferJournal::TransferJournal(datalib::Connection &warehouse, AccountingOpener openAccounting, const Decimal &location)
    : m_warehouse(warehouse), m_open(std::move(openAccounting)), m_location(location)
{
}

AccountingUnreachable::AccountingUnreachable(const SendTarget &target)
    : DbError(QStringLiteral("اتصال %1 برقرار نشد").arg(target.key))
{
}

AccountingElsewhere::AccountingElsewhere(const SendTarget &target, AccountingDatabase named)
    : DbError(QStringLiteral("ارسال به بانك %1 بوده است و كليد اتصال %2 اكنون بانك %3 را نام مي برد")
                  .arg(target.into.database.trimmed(), target.key, named.database.trimmed())),
      named(std::move(named))
{
}

namespace {

// A directory as this machine finds it: its device and inode, none when it does not resolve.
std::optional<std::pair<dev_t, ino_t>> directoryIdentity(const QString &folder)
{
    struct stat info {};
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return std::pair{info.st_dev, info.st_ino};
}

bool sameServer(const QString &a, const QString &b)
{
    const bool embedded = datalib::isEmbeddedServer(a);
    if (embedded != datalib::isEmbeddedServer(b))
        return false;
    // A customer server's name is the server's, which knows no case.
    if (!embedded)
        return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
    // A folder's path is the file system's: this one tells letter case apart, and a volume that
    // does not gives both spellings one inode.
    const QString first = datalib::embeddedFolder(a);
    const QString second = datalib::embeddedFolder(b);
    if (first == second)
        return first.isEmpty() ? a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0 : true;
    const auto identity = directoryIdentity(first);
    return identity && identity == directoryIdentity(second);
}

}  // namespace

bool AccountingDatabase::sameAs(const AccountingDatabase &other) const
{
    return database.trimmed().compare(other.database.trimmed(), Qt::CaseInsensitive) == 0 && sameServer(server, other.server);
}

namespace {

using SendList = QList<std::pair<QString, SendTarget>>;

// key -> target of the sends this program booked and could not complete (the window's
// thread only).
QHash<QString, SendTarget> &pendingOfProgram()
{
    static QHash<QString, SendTarget> pending;
    return pending;
}

SendList pendingList()
{
    SendList sends;
    for (auto it = pendingOfProgram().cbegin(); it != pendingOfProgram().cend(); ++it)
        sends.append({it.key(), it.value()});
    return sends;
}

// The sends sp_ErsalAsnadMali_Stale names, each with the definition it recorded and the
// database its import was written into.
void appendStale(SendList &sends, const datalib::Recordset &stale)
{
    for (const auto &row : stale.rows().rows)
        sends.append({dbvalue::toText(row.value(0)),
                      SendTarget{dbvalue::toDecimal(row.value(2)).value_or(Decimal()), dbvalue::toText(row.value(1)),
                                 AccountingDatabase{dbvalue::toText(row.value(3)), dbvalue::toText(row.value(4))}}});
}

// Those of `pending` a settlement did not leave: settled, no longer this program's to keep.
void forgetSettled(const SendList &pending, const QList<UnsettledSend> &unsettled)
{
    QSet<QString> left;
    for (const UnsettledSend &u : unsettled)
        left.insert(u.sendKey);
    for (const auto &send : pending)
        if (!left.contains(send.first))
            pendingOfProgram().remove(send.first);
}

QString definitionId(const SendTarget &target)
{
    return target.location.normalized().toString() + u'|' + target.key;
}

// A connect of a definition without a timeout ("wait for ever") would keep a settlement, and
// every settlement after it in this program, or the send that recovers first, waiting on a
// server that never answers.
constexpr qint32 kSettlementConnectSeconds = 15;

session::LocationDefinition bounded(session::LocationDefinition definition)
{
    if (definition.connectTimeout <= 0)
        definition.connectTimeout = kSettlementConnectSeconds;
    return definition;
}

// The document keys of a joined list ("4.101,5.101") as the claims' keys compare.
QSet<QString> documentKeys(const QString &joined)
{
    QSet<QString> keys;
    for (const QString &part : joined.split(u',', Qt::SkipEmptyParts))
        if (const std::optional<Decimal> key = Decimal::parse(part.trimmed()))
            keys.insert(key->normalized().toString());
    return keys;
}

}  // namespace

AccountingOpener recoveryConnections()
{
    auto opened = std::make_shared<QHash<QString, std::shared_ptr<datalib::Connection>>>();
    return [opened](const SendTarget &target) -> std::shared_ptr<datalib::Connection> {
        std::shared_ptr<datalib::Connection> &connection = (*opened)[definitionId(target)];
        if (!connection)
            connection = session::openLocationDefinition(bounded(session::readLocationDefinition(target.location, target.key)));
        return connection;
    };
}

void TransferJournal::keepPending(const QString &sendKey, const SendTarget &target)
{
    pendingOfProgram().insert(sendKey, target);
}

QStringList TransferJournal::pendingSends()
{
    return pendingOfProgram().keys();
}

SendTarget TransferJournal::resolved(const SendTarget &target) const
{
    SendTarget at = target.location > Decimal(0) ? target : SendTarget{m_location, target.key, target.into};
    // "embedded:" alone: the folder that keeps the claim, as this journal's session names it.
    if (at.into.server.trimmed().compare(datalib::kEmbeddedPrefix, Qt::CaseInsensitive) == 0)
        at.into.server = m_warehouse.SQLServerName();
    return at;
}

QList<UnsettledSend> TransferJournal::recover()
{
    const SendList pending = pendingList();
    SendList sends = pending;
    appendStale(sends, m_warehouse.SPRecordset(QStringLiteral("sp_ErsalAsnadMali_Stale")));
    const QList<UnsettledSend> unsettled = settleEach(sends);
    forgetSettled(pending, unsettled);
    return unsettled;
}

QList<UnsettledSend> TransferJournal::recoverBefore(const QString &connectionKey, const QString &sanadKeys)
{
    const SendList pending = pendingList();
    SendList sends = pending;
    SendList stale;
    appendStale(stale, m_warehouse.SPRecordset(QStringLiteral("sp_ErsalAsnadMali_Stale")));
    // Another definition's accounting may not answer for its whole connect timeout: it is asked
    // only for a send that holds one of these documents, which the claim would refuse as taken.
    const QString own = definitionId(target(connectionKey));
    QSet<QString> documents;
    for (const auto &send : stale) {
        if (definitionId(resolved(send.second)) == own) {
            sends << send;
            continue;
        }
        if (documents.isEmpty())
            documents = documentKeys(sanadKeys);
        const datalib::Recordset held =
            m_warehouse.Execute(QStringLiteral("SELECT SanadID FROM aErsalAsnadMaliSanad WHERE SendKey = ?"), {send.first});
        for (const auto &row : held.rows().rows) {
            const std::optional<Decimal> key = dbvalue::toDecimal(row.value(0));
            if (key && documents.contains(key->normalized().toString())) {
                sends << send;
                break;
            }
        }
    }
    const QList<UnsettledSend> unsettled = settleEach(sends);
    forgetSettled(pending, unsettled);
    return unsettled;
}

QList<UnsettledSend> TransferJournal::settleEach(const QList<std::pair<QString, SendTarget>> &sends)
{
    QList<UnsettledSend> unsettled;
    // A definition that could not be opened is asked once: a server that does not answer
    // costs its timeout once, not once a send.
    QSet<QString> unreachable;
    for (const auto &[key, target] : sends) {
        UnsettledSend left{key, resolved(target), false, {}, {}, {}};
        if (unreachable.contains(definitionId(left.target))) {
            left.unreachable = true;
        } else {
            try {
                settle(key, left.target);
                continue;
            } catch (const AccountingUnreachable &) {
                unreachable.insert(definitionId(left.target));
                left.unreachable = true;
            } catch (const AccountingElsewhere &e) {
                left.elsewhere = e.named;
            } catch (const DbError &e) {
                left.problem = e.message();
            }
        }
        unsettled << left;
    }
    return stillHeld(unsettled);
}

QList<UnsettledSend> TransferJournal::stillHeld(QList<UnsettledSend> unsettled)
{
    // Read again now: another program may have settled a send while this one waited on its
    // accounting or on the folder's lock. Only a send whose claims still hold documents is
    // left, named by their numbers; one whose claims cannot be read is kept, unnamed.
    QList<UnsettledSend> held;
    for (UnsettledSend &u : unsettled) {
        u.documents.clear();
        try {
            const datalib::Recordset numbers = m_warehouse.Execute(
                QStringLiteral("SELECT s.Shomareh FROM aErsalAsnadMaliSanad k INNER JOIN aSanad s ON s.SanadSN = k.SanadID "
                               "WHERE k.SendKey = ? ORDER BY s.Shomareh"),
                {u.sendKey});
            if (numbers.isEmpty())
                continue;
            for (const auto &row : numbers.rows().rows)
                u.documents << dbvalue::toText(row.value(0));
        } catch (const DbError &) {  // NOLINT(bugprone-empty-catch): still held as far as is known; told without its numbers
        }
        held << u;
    }
    return held;
}

TransferJournal::Claim TransferJournal::claim(const QString &sendKey, const QString &connectionKey, qint32 user, const QString &host,
                                              const QString &sanadKeys, const QString &rowsDigest, const AccountingDatabase &into)
{
    const auto textOrNull = [](const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    AccountingDatabase recorded = into;
    if (datalib::isEmbeddedServer(into.server) &&
        datalib::embeddedFolder(into.server) == datalib::embeddedFolder(m_warehouse.SQLServerName()))
        recorded.server = datalib::kEmbeddedPrefix.toString();
    qint32 conflict = 0;
    m_warehouse.CallSP(QStringLiteral("sp_ErsalAsnadMali_Claim"),
                       {datalib::SpArg::in(sendKey, DbType::Text), datalib::SpArg::in(connectionKey, DbType::Text),
                        datalib::SpArg::in(user, DbType::Int32), datalib::SpArg::in(host, DbType::Text), datalib::SpArg::out(conflict),
                        datalib::SpArg::in(sanadKeys, DbType::Text),
                        datalib::SpArg::in(textOrNull(rowsDigest), DbType::Text),
                        datalib::SpArg::in(m_location > Decimal(0) ? dbvalue::fromDecimal(m_location) : QVariant(), DbType::Decimal),
                        datalib::SpArg::in(textOrNull(recorded.server), DbType::Text),
                        datalib::SpArg::in(textOrNull(recorded.database), DbType::Text)});
    return conflict == 0 ? Claim::Made : conflict == 2 ? Claim::Replaced : Claim::Taken;
}

void TransferJournal::complete(const QString &sendKey, qint32 document)
{
    m_warehouse.CallSP(QStringLiteral("sp_ErsalAsnadMali_Complete"),
                       {datalib::SpArg::in(sendKey, DbType::Text), datalib::SpArg::in(document > 1 ? document : 0, DbType::Int32)});
}

qint32 TransferJournal::settle(const QString &sendKey, const SendTarget &target)
{
    const SendTarget at = resolved(target);
    std::shared_ptr<datalib::Connection> accounting;
    try {
        accounting = m_open(at);
    } catch (const DbError &) {  // NOLINT(bugprone-empty-catch): told as the accounting that cannot be reached, not in the driver's words
    }
    if (!accounting)
        throw AccountingUnreachable(at);
    // A definition pointed since at another database (a new fiscal year's accounting) never
    // voids the key there, which would release documents posted in the one the send wrote
    // to: that database settles only a key it knows (its server merely renamed).
    const AccountingDatabase named{accounting->SQLServerName(), accounting->SQLDatabaseName()};
    const bool elsewhere = at.into.known() && !at.into.sameAs(named);
    const accimport::SendKeyStatus status = accimport::settleSendKey(*accounting, sendKey, !elsewhere);
    if (status.state == accimport::SendKeyState::Unknown)
        throw AccountingElsewhere(at, named);
    const qint32 document = status.state == accimport::SendKeyState::Imported ? status.document : 0;
    complete(sendKey, document);
    return document;
}

TransferSendResult sendToAccounting(TransferJournal &journal, datalib::Connection &warehouse, accimport::DocImporter &importer,
                                    const QString &connectionKey, bool comprehensive, const QString &documentDate,
                                    const QString &description, int companyNo, datalib::Recordset &rows, qint32 user,
                                    const QString &host, const accimport::ImportProgress &progress, const QString &rowsDigest)
{
    const QString sanadKeys = sentDocumentKeys(rows);
    journal.recoverBefore(connectionKey, sanadKeys);
    const auto taken = [&] {
        TransferSendResult result{TransferSendResult::Taken, 0, {}, {}, false};
        const datalib::Recordset found =
            warehouse.SPRecordset(QStringLiteral("sp_ErsalAsnadMali_Taken"), {datalib::SpArg::in(sanadKeys, DbType::Text)});
        for (const auto &row : found.rows().rows)
            result.taken << dbvalue::toText(row.value(0));
        return result;
    };
    // The screens' check first; its answer is about the session's kept rows, so it refuses
    // only where the lines' own documents are taken (else the claim tells what is wrong).
    QString flag;
    warehouse.CallSP(QStringLiteral("sp_CheckErsalAsnad"), {datalib::SpArg::out(flag)});
    if (flag.trimmed().toInt() != 0) {
        const TransferSendResult refused = taken();
        if (!refused.taken.isEmpty())
            return refused;
    }
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The database the import goes to, as the connection the send opened names it.
    SendTarget target = journal.target(connectionKey);
    if (importer.AccountingConnection)
        target.into = {importer.AccountingConnection->SQLServerName(), importer.AccountingConnection->SQLDatabaseName()};
    switch (journal.claim(key, connectionKey, user, host, sanadKeys, rowsDigest, target.into)) {
    case TransferJournal::Claim::Made:
        break;
    case TransferJournal::Claim::Replaced:
        return {TransferSendResult::Replaced, 0, {}, {}, false};
    case TransferJournal::Claim::Taken:
        return taken();
    }
    if (journal.onStep)
        journal.onStep("claimed");
    importer.SendKey = key;
    QString extra;
    try {
        if (comprehensive) {
            warehouse.executeBatch(QStringLiteral(
                "if (Select object_id('tempdb..#ImportError')) is not null Drop TABLE #ImportError CREATE TABLE [dbo].[#ImportError] ( "
                "[TimeStamp] [timestamp] NOT NULL , [unid] [int] IDENTITY (1, 1) NOT NULL ,  [Message] [varchar] (6000) COLLATE "
                "SQL_Latin1_General_CP1256_CI_AS NOT NULL   ) ON [PRIMARY]"));
            auto *full = dynamic_cast<accimport::AccountingDocImporter *>(&importer);
            if (!full)
                throw DbError(QStringLiteral("اين وارد كننده اسناد حسابداري جامع را نمي پذيرد"));
            full->ImportMasterDataDocuments(documentDate, description, 6, QString::number(companyNo), rows, progress, extra);
        } else {
            importer.ImportDocuments(documentDate, description, 6, rows, progress, extra);
        }
    } catch (const DbError &) {
        // Whatever the import left, the key now settles it: its document or none.
        try {
            journal.settle(key, target);
        } catch (const DbError &) {  // NOLINT(bugprone-empty-catch): the recovery settles it later; the first error is the one to show
        }
        throw;
    }
    if (journal.onStep)
        journal.onStep("imported");
    const qint32 document = importer.LastDocNo();
    try {
        journal.complete(key, document);
    } catch (const DbError &e) {
        if (document <= 1)
            throw;
        // The accounting document is committed: the send is made whatever the marking does.
        // The key settles it to this document, now or at this program's next recovery.
        TransferSendResult booked{TransferSendResult::Booked, document, {}, e.message(), false};
        TransferJournal::keepPending(key, target);
        try {
            journal.settle(key, target);
            pendingOfProgram().remove(key);
            booked.settled = true;
        } catch (const DbError &) {  // NOLINT(bugprone-empty-catch): kept pending; the first error is the one shown
        }
        return booked;
    }
    return {document > 1 ? TransferSendResult::Sent : TransferSendResult::Refused, document, {}, {}, false};
}

QString sentDocumentKeys(const datalib::Recordset &rows)
{
    QStringList keys;
    const ResultSet &rs = rows.rows();
    const int column = rs.columnIndex(QStringLiteral("HiddenSanadSN"));
    for (int r = 0; column >= 0 && r < rs.rowCount(); ++r) {
        const QString key = dbvalue::toText(rs.value(r, column)).trimmed();
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    }
    return keys.join(u',');
}

datalib::Recordset previewLines(datalib::Connection &warehouse, const QString &procedure, const QVariantList &args, QString &rowsDigest)
{
    QList<datalib::SpArg> call;
    for (const QVariant &a : args)
        call << datalib::SpArg::in(a, a.typeId() == QMetaType::QString ? DbType::Text : DbType::Decimal);
    QString digest;
    call << datalib::SpArg::out(digest);
    datalib::Recordset lines = warehouse.SPRecordset(procedure, call);
    rowsDigest = digest.trimmed();
    return lines;
}

QString sendOutcomeMessage(const TransferSendResult &result)
{
    switch (result.status) {
    case TransferSendResult::Taken:
        return result.taken.isEmpty() ? kSendTaken
                                      : kSendTaken + QStringLiteral("\r\nاسناد ثبت شده يا در حال ارسال:\r\n") + result.taken.join(QStringLiteral("\r\n"));
    case TransferSendResult::Replaced:
        return QStringLiteral("پيش نمايش ديگري پس از پيش نمايش اين صفحه ساخته شده است؛ سندي ارسال نشد. دوباره «مشاهده» را بزنيد");
    case TransferSendResult::Booked:
        return QStringLiteral("سند %1 در مالي ثبت شد. ").arg(result.document)
               + (result.settled ? QStringLiteral("علامت گذاري اسناد انبار با تاخير انجام شد:\r\n")
                                 : QStringLiteral("علامت گذاري اسناد انبار انجام نشد و در ارسال يا بازكردن بعدي صفحه انجام مي شود:\r\n"))
               + result.problem;
    case TransferSendResult::Sent:
    case TransferSendResult::Refused:
        break;
    }
    return {};
}

void prepareImporter(accimport::DocImporter &importer, const std::shared_ptr<datalib::Connection> &accounting,
                     datalib::Connection &warehouse, qint32 receiver, const QString &host)
{
    importer.DbServer = accounting->SQLServerName();
    importer.DbName = accounting->SQLDatabaseName();
    importer.DbUserID = accounting->SQLUserId();
    importer.Mode = 8;
    importer.HostName = host;
    importer.SourceSystem = QStringLiteral("وماک ");
    importer.SendDate = core::TodayShamsi(QString());
    importer.ReceiverUserID = receiver;
    importer.SourceConnection = &warehouse;
    importer.AccountingConnection = accounting;
}

QString sendRefusal(const QString &documentDate, const QString &receiver, bool receiverMatched)
{
    if (documentDate.trimmed().isEmpty())
        return QStringLiteral(" تاريخ سند مشخص نشده است");
    if (receiver.trimmed().isEmpty() || !receiverMatched)
        return QStringLiteral("دريافت كننده سند در سيستم مالي را مشخص نماييد");
    return {};
}

std::unique_ptr<accimport::DocImporter> importerFor(bool comprehensive, const QVariant &sabtSanad)
{
    if (comprehensive || dbvalue::toText(sabtSanad).trimmed() == QStringLiteral("1"))
        return std::make_unique<accimport::AccountingDocImporter>();
    return std::make_unique<accimport::CurrentAccountingDocImporter>();
}

namespace {

const QString kUnsettledHeading = QStringLiteral("ارسالهاي نيمه تمام به مالي تسويه نشد:\r\n");

// The name of a system location as its users know it; its number when it cannot be read.
QString locationNameOf(const Decimal &location)
{
    try {
        if (datalib::Connection *common = core::session().gCommonConnection.get()) {
            const QString name = dbvalue::toText(common->scalar(QStringLiteral("SELECT Sharh FROM uSystemLocation WHERE SystemLocationSN = ?"),
                                                                {dbvalue::fromDecimal(location)}))
                                     .trimmed();
            if (!name.isEmpty())
                return name;
        }
    } catch (const DbError &) {  // NOLINT(bugprone-empty-catch): the number names it as well
    }
    return location.normalized().toString();
}

}  // namespace

QString unsettledMessage(const QList<UnsettledSend> &unsettled, const std::function<QString(const Decimal &)> &locationName)
{
    // One line a reason, with the documents of every send it holds; a send whose documents
    // could not be read is told by its reason alone, never by its key.
    QStringList reasons;
    QHash<QString, QStringList> documents;
    QSet<QString> unnamed;
    for (const UnsettledSend &u : unsettled) {
        QString why;
        if (u.unreachable)
            why = QStringLiteral("مالي محل «%1» با كليد اتصال %2 در دسترس نيست؛ آن را برقرار كنيد يا هرگاه در دسترس شد دوباره وارد سيستم شويد.")
                      .arg(locationName(u.target.location), u.target.key);
        else if (u.elsewhere.known())
            why = QStringLiteral("ارسال به بانك %1 روي سرور %2 بوده است، اما كليد اتصال %3 محل «%4» اكنون بانك %5 روي سرور %6 را نام مي برد؛ "
                                 "هرگاه آن كليد دوباره بانك %1 را نام برد، دوباره وارد سيستم شويد.")
                      .arg(u.target.into.database.trimmed(), os::shownPath(u.target.into.server.trimmed()), u.target.key,
                           locationName(u.target.location), u.elsewhere.database.trimmed(), os::shownPath(u.elsewhere.server.trimmed()));
        else
            why = QStringLiteral("تسويه آن انجام نشد: ") + u.problem;
        if (!documents.contains(why))
            reasons << why;
        QStringList &numbers = documents[why];
        if (u.documents.isEmpty())
            unnamed.insert(why);
        for (const QString &number : u.documents)
            if (!numbers.contains(number))
                numbers << number;
    }
    // A reason heads its documents, one a line, as every notice naming documents does: a
    // list stays in the box however long it is.
    QStringList lines;
    for (const QString &why : reasons) {
        if (!documents.value(why).isEmpty())
            lines << QStringLiteral("اسناد در ارسال نيمه تمام به مالي مانده اند و تا پايان آن تغيير نمي كنند: %1 شماره:\r\n%2")
                         .arg(why, documents.value(why).join(QStringLiteral("\r\n")));
        if (unnamed.contains(why))
            lines << kUnsettledHeading + why;
    }
    return lines.join(QStringLiteral("\r\n"));
}

namespace {

// The login's settlement in flight, on the window's thread only: the window it was started
// for, this program's booked sends it was given and every send it and the runs before it
// were given, whether a login or a sending window asked meanwhile, and what the runs before
// it could not settle, told with its own outcome.
struct SettlementRun {
    QPointer<QWidget> window;
    bool hadWindow = false;
    SendList pending;
    QSet<QString> given;
    bool again = false;
    QList<UnsettledSend> earlier;
    QStringList earlierFailures;
};
std::optional<SettlementRun> &runningSettlement()
{
    static std::optional<SettlementRun> run;
    return run;
}

struct SettlementOutcome {
    QList<UnsettledSend> unsettled;
    QList<UnsettledSend> earlier;  // what the runs before it left held, as read again
    QString failure;  // the settlement could not begin (its warehouse session)
};

// Where the worker hands its outcome: an object of the window's thread that outlives every
// window (never destroyed, so a worker that ends after the program's windows posts to it).
QObject *windowThreadReceiver()
{
    static QObject *receiver = new QObject;
    return receiver;
}

void tell(const QString &message)
{
    // Only a user who may send to accounting is told; the others meet the refusal on the document.
    if (message.isEmpty() || !core::session().gLoggedIn || session::GetAccessRight(QStringLiteral("cmdInsertAsnadMali")) != 15)
        return;
    core::TemplateMsgBox(message, os::MbRightAlign | os::MbCritical, QString::fromUtf16(session::loginText::kSystemTitle));
}

void tellOutcome(const QList<UnsettledSend> &unsettled, const QStringList &failures)
{
    QStringList lines;
    for (const QString &failure : failures)
        lines << kUnsettledHeading + failure;
    const QString held = unsettledMessage(unsettled, locationNameOf);
    if (!held.isEmpty())
        lines << held;
    tell(lines.join(QStringLiteral("\r\n")));
}

QPointer<QWidget> shownMainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return nullptr;
}

void startSettlement(std::optional<datalib::Recordset> stale, SettlementRun run = {});

void settlementEnded(const SettlementOutcome &outcome)
{
    std::optional<SettlementRun> run = std::exchange(runningSettlement(), std::nullopt);
    if (!run)
        return;
    if (outcome.failure.isEmpty())
        forgetSettled(run->pending, outcome.unsettled);
    // A window closed meanwhile is the program ending: nobody is told, nothing more is started.
    if (run->hadWindow && (!run->window || !run->window->isVisible()))
        return;
    run->earlier = outcome.earlier;
    run->earlier << outcome.unsettled;
    if (!outcome.failure.isEmpty())
        run->earlierFailures << outcome.failure;
    // What was found meanwhile is settled now, not left to a later login; sends already given
    // are not asked again, and everything is told once, when the last run ends.
    if (run->again) {
        SettlementRun next;
        next.given = outcome.failure.isEmpty() ? run->given : QSet<QString>();
        next.earlier = run->earlier;
        next.earlierFailures = run->earlierFailures;
        startSettlement(std::nullopt, std::move(next));
        return;
    }
    tellOutcome(run->earlier, run->earlierFailures);
}

// `run`: what runs before this one leave to it (the sends they were given, what they could not
// settle).
void startSettlement(std::optional<datalib::Recordset> stale, SettlementRun run)
{
    // One at a time: the one running settles what this one would find when it ends.
    if (runningSettlement()) {
        runningSettlement()->again = true;
        return;
    }
    const auto given = [&run](const std::pair<QString, SendTarget> &send) { return run.given.contains(send.first); };
    SendList pending = pendingList();
    pending.removeIf(given);
    SendList sends = pending;
    try {
        if (!stale)
            stale = session::warehouseConnection().SPRecordset(QStringLiteral("sp_ErsalAsnadMali_Stale"));
        appendStale(sends, *stale);
    } catch (const DbError &e) {
        tellOutcome(run.earlier, run.earlierFailures << e.message());
        return;
    }
    sends.removeIf(given);
    if (sends.isEmpty()) {
        tellOutcome(run.earlier, run.earlierFailures);
        return;
    }
    // The definitions are read here: the common connection and the deciphering of their
    // passwords belong to this thread. One that cannot be read is as one not defined.
    const Decimal here = core::session().gLocationSN;
    QHash<QString, session::LocationDefinition> definitions;
    for (auto &send : sends) {
        run.given.insert(send.first);
        if (!(send.second.location > Decimal(0)))
            send.second.location = here;
        const QString id = definitionId(send.second);
        if (definitions.contains(id))
            continue;
        try {
            definitions.insert(id, bounded(session::readLocationDefinition(send.second.location, send.second.key)));
        } catch (const DbError &) {
            definitions.insert(id, {});
        }
    }
    const datalib::Connection &warehouse = session::warehouseConnection();
    session::LocationDefinition own;
    own.defined = true;
    own.server = warehouse.SQLServerName();
    own.database = warehouse.SQLDatabaseName();
    own.user = warehouse.SQLUserId();
    own.password = warehouse.SQLPassword();
    own.connectTimeout = warehouse.connectionTimeout();
    own.commandTimeout = warehouse.commandTimeout();
    own = bounded(own);
    QObject *receiver = windowThreadReceiver();
    // The worker shares nothing with the window but these values: its own warehouse session
    // and accounting connections, made, used and closed on its thread. Nothing waits for it:
    // the program ends without destroying its statics (session::exitProgram), so a worker
    // still waiting on accounting then ends with the process, its claims left to a later login.
    try {
        std::thread([sends, definitions, own, here, receiver, earlier = run.earlier] {
            SettlementOutcome outcome;
            try {
                const std::shared_ptr<datalib::Connection> settling = session::openLocationDefinition(own);
                auto opened = std::make_shared<QHash<QString, std::shared_ptr<datalib::Connection>>>();
                TransferJournal journal(
                    *settling,
                    [definitions, opened](const SendTarget &target) -> std::shared_ptr<datalib::Connection> {
                        std::shared_ptr<datalib::Connection> &connection = (*opened)[definitionId(target)];
                        if (!connection)
                            connection = session::openLocationDefinition(definitions.value(definitionId(target)));
                        return connection;
                    },
                    here);
                outcome.unsettled = journal.settleEach(sends);
                // What the runs before this one left held is told with its outcome: read again too.
                outcome.earlier = journal.stillHeld(earlier);
            } catch (const DbError &e) {
                outcome.earlier = earlier;
                outcome.failure = e.message();
            } catch (const std::exception &e) {
                outcome.earlier = earlier;
                outcome.failure = QString::fromLocal8Bit(e.what());
            }
            QMetaObject::invokeMethod(receiver, [outcome] { settlementEnded(outcome); }, Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error &e) {
        // No thread: nothing runs, so the next login or sending window starts one again.
        tellOutcome(run.earlier, run.earlierFailures << QString::fromLocal8Bit(e.what()));
        return;
    }
    run.window = shownMainWindow();
    run.hadWindow = !run.window.isNull();
    run.pending = pending;
    runningSettlement() = std::move(run);
}

}  // namespace

bool settlementRunning()
{
    return runningSettlement().has_value();
}

std::function<void()> settlementAfterLogin()
{
    std::optional<datalib::Recordset> stale;
    if (TransferJournal::pendingSends().isEmpty()) {
        try {
            stale = session::warehouseConnection().SPRecordset(QStringLiteral("sp_ErsalAsnadMali_Stale"));
            if (stale->rows().rows.isEmpty())
                return {};
        } catch (const DbError &) {
            // The settlement reads the same and says why it cannot.
            stale.reset();
        }
    }
    return [stale] { startSettlement(stale); };
}

void settleCutOffSends()
{
    startSettlement(std::nullopt);
}

}  // namespace vemak::accounting
