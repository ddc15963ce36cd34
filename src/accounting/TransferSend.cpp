#include "accounting/TransferSend.h"

#include "platform/base/DbTypes.h"
#include "core/ShamsiCalendar.h"
#include "platform/datalib/Connection.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"
#include "session/Login.h"
#include "session/ScreenBase.h"

#include <QHash>
#include <QUuid>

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
    : m_warehouse(warehouse), m_open(std::move(openAccounting))
{
}

namespace {

// key -> connection key of the sends this program booked and could not complete.
QHash<QString, QString> &pendingOfProgram()
{
    static QHash<QString, QString> pending;
    return pending;
}

}  // namespace

AccountingOpener recoveryConnections()
{
    auto opened = std::make_shared<QHash<QString, std::shared_ptr<datalib::Connection>>>();
    return [opened](const QString &key) -> std::shared_ptr<datalib::Connection> {
        std::shared_ptr<datalib::Connection> &connection = (*opened)[key];
        bool made = false;
        if (!session::OpenLocationConnection(connection, key, made))
            return nullptr;
        return connection;
    };
}

void TransferJournal::keepPending(const QString &sendKey, const QString &connectionKey)
{
    pendingOfProgram().insert(sendKey, connectionKey);
}

QStringList TransferJournal::pendingSends()
{
    return pendingOfProgram().keys();
}

QStringList TransferJournal::recover()
{
    QStringList unsettled;
    QList<std::pair<QString, QString>> sends;
    for (auto it = pendingOfProgram().cbegin(); it != pendingOfProgram().cend(); ++it)
        sends.append({it.key(), it.value()});
    const datalib::Recordset stale = m_warehouse.SPRecordset(QStringLiteral("sp_ErsalAsnadMali_Stale"));
    for (const auto &row : stale.rows().rows)
        sends.append({dbvalue::toText(row.value(0)), dbvalue::toText(row.value(1))});
    for (const auto &[key, connectionKey] : sends) {
        try {
            settle(key, connectionKey);
            pendingOfProgram().remove(key);
        } catch (const DbError &e) {
            unsettled << key + QStringLiteral(": ") + e.message();
        }
    }
    return unsettled;
}

TransferJournal::Claim TransferJournal::claim(const QString &sendKey, const QString &connectionKey, qint32 user, const QString &host,
                                              const QString &sanadKeys, const QString &rowsDigest)
{
    qint32 conflict = 0;
    m_warehouse.CallSP(QStringLiteral("sp_ErsalAsnadMali_Claim"),
                       {datalib::SpArg::in(sendKey, DbType::Text), datalib::SpArg::in(connectionKey, DbType::Text),
                        datalib::SpArg::in(user, DbType::Int32), datalib::SpArg::in(host, DbType::Text), datalib::SpArg::out(conflict),
                        datalib::SpArg::in(sanadKeys, DbType::Text),
                        datalib::SpArg::in(rowsDigest.isEmpty() ? QVariant() : QVariant(rowsDigest), DbType::Text)});
    return conflict == 0 ? Claim::Made : conflict == 2 ? Claim::Replaced : Claim::Taken;
}

void TransferJournal::complete(const QString &sendKey, qint32 document)
{
    m_warehouse.CallSP(QStringLiteral("sp_ErsalAsnadMali_Complete"),
                       {datalib::SpArg::in(sendKey, DbType::Text), datalib::SpArg::in(document > 1 ? document : 0, DbType::Int32)});
}

qint32 TransferJournal::settle(const QString &sendKey, const QString &connectionKey)
{
    const std::shared_ptr<datalib::Connection> accounting = m_open(connectionKey);
    if (!accounting)
        throw DbError(QStringLiteral("اتصال %1 برقرار نشد").arg(connectionKey));
    const accimport::SendKeyStatus status = accimport::settleSendKey(*accounting, sendKey);
    const qint32 document = status.state == accimport::SendKeyState::Imported ? status.document : 0;
    complete(sendKey, document);
    return document;
}

TransferSendResult sendToAccounting(TransferJournal &journal, datalib::Connection &warehouse, accimport::DocImporter &importer,
                                    const QString &connectionKey, bool comprehensive, const QString &documentDate,
                                    const QString &description, int companyNo, datalib::Recordset &rows, qint32 user,
                                    const QString &host, const accimport::ImportProgress &progress, const QString &rowsDigest)
{
    journal.recover();
    const QString sanadKeys = sentDocumentKeys(rows);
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
    switch (journal.claim(key, connectionKey, user, host, sanadKeys, rowsDigest)) {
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
            journal.settle(key, connectionKey);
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
        TransferJournal::keepPending(key, connectionKey);
        try {
            journal.settle(key, connectionKey);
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
                                      : kSendTaken + QStringLiteral("\r\nاسناد ثبت شده يا در حال ارسال: ") + result.taken.join(QStringLiteral("، "));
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

QString recoveryProblems(TransferJournal &journal)
{
    const QString heading = QStringLiteral("ارسالهاي نيمه تمام به مالي تسويه نشد:\r\n");
    try {
        const QStringList unsettled = journal.recover();
        return unsettled.isEmpty() ? QString() : heading + unsettled.join(QStringLiteral("\r\n"));
    } catch (const DbError &e) {
        return heading + e.message();
    }
}

std::function<void()> settlementAfterLogin()
{
    bool unsettled = !TransferJournal::pendingSends().isEmpty();
    if (!unsettled) {
        try {
            unsettled = !session::warehouseConnection().SPRecordset(QStringLiteral("sp_ErsalAsnadMali_Stale")).rows().rows.isEmpty();
        } catch (const DbError &) {
            // The recovery reads the same and says why it cannot.
            unsettled = true;
        }
    }
    if (!unsettled)
        return {};
    return [] {
        TransferJournal journal(session::warehouseConnection(), recoveryConnections());
        const QString problems = recoveryProblems(journal);
        if (!problems.isEmpty())
            core::TemplateMsgBox(problems, os::MbRightAlign | os::MbCritical, QString::fromUtf16(session::loginText::kSystemTitle));
    };
}

}  // namespace vemak::accounting
