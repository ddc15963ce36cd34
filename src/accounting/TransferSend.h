#pragma once
// The send of a transfer preview to accounting without its widgets: the description of the
// accounting document, and the journal that makes a send all or nothing and never twice
// although the warehouse and accounting databases commit apart (docs/decisions.md, "Sending
// to accounting"):
//  1. claim (warehouse, one transaction): the send row, one claim per previewed document and
//     a copy of #TmpAsnadMali, or nothing when a document is handed over, linked or claimed;
//  2. import (accounting, one transaction): the document written under the send key;
//  3. complete (warehouse, one transaction): the claimed documents marked by key and the
//     copied rows linked to the document, or, without a document, the claims released.
// Recovery settles each claimed send whose claiming session is gone: in one accounting
// transaction its key gives the imported document (then step 3 completes) or is voided
// (then the claims are released). So a client killed anywhere leaves one accounting
// document with all its documents marked and linked, or none and the documents free. The
// claim records the definition the send opened (location and key) and the database its
// import was written into, and the settlement asks that accounting whichever location it
// runs at: another accounting, or a definition since pointed at another database, never
// voids a key it was not sent.

#include "platform/accounting/DocImporter.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/Recordset.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace vemak::datalib {
class Connection;
}

namespace vemak::accounting {

// The texts of the choice a description names, as the preview had them.
struct TransferDescriptionTexts {
    int type = 0;
    QString typeText;
    QString vemakText;
    QString counterpartyText;
    QString edVemakText;
    QString fromText;  // yy/mm/dd as the date boxes show them
    QString toText;
    QString numbers;   // the joined lists
    QString invoices;
    QString documentDateText;
    QString noeVemakText;
};
QString transferDescription(const TransferDescriptionTexts &t);

// An accounting database as a connection names it. Two name the same database when their
// database names are the same, trimmed and without regard to case, and so are their servers:
// a customer server's names trimmed and without regard to case; an embedded server's data
// folders the same text (cleaned), else the same directory (device and inode) where both
// resolve on this machine, so that a trailing slash, a symbolic link or another mount point
// name one folder while two folders whose paths differ in letter case stay two. "embedded:"
// alone is the data folder the claims are kept in (TransferJournal resolves it).
struct AccountingDatabase {
    QString server;
    QString database;
    bool known() const { return !database.trimmed().isEmpty(); }
    bool sameAs(const AccountingDatabase &other) const;
};

// The accounting a send went to: the connection key ("Mali", "MasterData") as `location`
// defines it; a location of 0 (a send claimed before the location was recorded) is the
// settling location's definition. `into`: the database the send's import was written into,
// as the connection the send opened named it (not known for a send claimed before it was
// recorded: then whatever the definition names).
struct SendTarget {
    Decimal location;
    QString key;
    AccountingDatabase into;
};

// The accounting connection of a send's target; throws DbError, or returns nullptr after the
// caller's own message, when it cannot be had.
using AccountingOpener = std::function<std::shared_ptr<datalib::Connection>(const SendTarget &target)>;

// The accounting connections a journal's recovery works through on the session's thread: its
// own, one per definition, never the object an importer holds (opening a key again may close
// and replace that one); each the target's definition opened without a box or a version check,
// a connect without a timeout bounded as the settlement's.
AccountingOpener recoveryConnections();

// Thrown by a settlement whose accounting cannot be opened (not defined, server down).
class AccountingUnreachable : public DbError {
public:
    explicit AccountingUnreachable(const SendTarget &target);
};

// Thrown by a settlement whose definition now names another database than the one the send
// was imported into (`named`), one that does not know the send's key: only the database it
// was imported into may settle it.
class AccountingElsewhere : public DbError {
public:
    AccountingElsewhere(const SendTarget &target, AccountingDatabase named);
    AccountingDatabase named;
};

// A send a settlement left claimed: what holds its documents and why.
struct UnsettledSend {
    QString sendKey;
    SendTarget target;     // the location resolved (never 0)
    bool unreachable = false;
    AccountingDatabase elsewhere;  // or: the other database the definition names now
    QString problem;       // otherwise: the error
    QStringList documents; // the numbers of the documents it holds, read after the settlement
};

class TransferJournal {
public:
    // `location`: the location whose definitions this journal's sends open, recorded with
    // each claim and the settling location of a send claimed without one (the session's
    // location by default).
    TransferJournal(datalib::Connection &warehouse, AccountingOpener openAccounting);
    TransferJournal(datalib::Connection &warehouse, AccountingOpener openAccounting, const Decimal &location);

    // Settles every claimed send whose session is gone and this program's booked ones; the
    // sends that could not be settled now (they stay claimed for a later recovery).
    QList<UnsettledSend> recover();
    // The recovery before a send under `connectionKey` of the documents `sanadKeys`
    // ("4.101,5.101"): this program's booked sends, and of the sends whose session is gone those
    // of the send's own definition or holding one of its documents; the others stay claimed for
    // the settlement of a login or a sending window, which never holds the window. What it could
    // not settle, as recover().
    QList<UnsettledSend> recoverBefore(const QString &connectionKey, const QString &sanadKeys);
    // Settles the sends given (key and target); those it could not that are still claimed
    // when it ends (another program may have settled one meanwhile), with their documents'
    // numbers read then.
    QList<UnsettledSend> settleEach(const QList<std::pair<QString, SendTarget>> &sends);
    // Of `unsettled`, those still claimed now, with their documents' numbers read again.
    QList<UnsettledSend> stillHeld(QList<UnsettledSend> unsettled);
    // Step 1 for the documents `sanadKeys` ("4.101,5.101"), the ones whose lines are sent,
    // with the rows the session's #TmpAsnadMali keeps for them.
    enum class Claim { Made, Taken, Replaced };
    // With `rowsDigest` (previewLines' check value) the session's kept rows must still be
    // the preview's rows, not only its documents; `into`, the database the import is written
    // into, is recorded for the settlement: the data folder of the warehouse connection itself
    // as "embedded:", which every client names its own way.
    Claim claim(const QString &sendKey, const QString &connectionKey, qint32 user, const QString &host, const QString &sanadKeys,
                const QString &rowsDigest = {}, const AccountingDatabase &into = {});
    // Step 3: a document above 1 marks and links, else releases.
    void complete(const QString &sendKey, qint32 document);
    // A claimed send settled on its accounting database, then completed or released; the
    // document it has (0 when none). AccountingUnreachable when the target cannot be opened,
    // AccountingElsewhere when it opens another database than the one recorded, which does
    // not know the key (nothing is written there).
    qint32 settle(const QString &sendKey, const SendTarget &target);
    // The target of a send of this journal under `connectionKey`.
    SendTarget target(const QString &connectionKey) const { return {m_location, connectionKey, {}}; }

    // Told between the steps ("claimed", "imported"): a test stops a child there.
    std::function<void(const char *step)> onStep;

    // A send of this program whose import was committed but whose completion failed: its
    // session is alive, so no other client settles it; every recovery of this program does.
    static void keepPending(const QString &sendKey, const SendTarget &target);
    static QStringList pendingSends();

private:
    SendTarget resolved(const SendTarget &target) const;

    datalib::Connection &m_warehouse;
    AccountingOpener m_open;
    Decimal m_location;
};

struct TransferSendResult {
    // Booked: the accounting document was made but marking the warehouse documents failed;
    // `problem` says why and the journal completes it (at once or at the next recovery).
    // Replaced: the session's kept rows are another preview's, nothing was claimed.
    enum Status { Sent, Refused, Taken, Replaced, Booked };
    Status status = Refused;
    qint32 document = 0;
    QStringList taken;  // Taken: the numbers of the documents already handed over or claimed
    QString problem;
    bool settled = false;  // Booked: the journal completed it before the send returned
};
// What the screen says of a send's outcome beside the error report: empty for Sent and Refused.
QString sendOutcomeMessage(const TransferSendResult &result);
// The document keys of accounting lines (their HiddenSanadSN), joined for the claim.
QString sentDocumentKeys(const datalib::Recordset &rows);
// A preview builder run with its thirteen arguments (a text as text, anything else as a
// decimal): its lines, and in `rowsDigest` the check value of what the session keeps for it,
// which the builder reads in its own call with its lines, so that no save falls between them.
// The send hands it on and is refused when the documents or the kept rows changed since.
datalib::Recordset previewLines(datalib::Connection &warehouse, const QString &procedure, const QVariantList &args, QString &rowsDigest);

// Steps 1-3 for a prepared importer (its connection, settings and the send key are set
// here from `connectionKey` and a new key): its recovery first (recoverBefore), then the check, the claim, the
// import and the completion. A failure after the claim settles the send before the error
// passes on, so the journal stays consistent.
TransferSendResult sendToAccounting(TransferJournal &journal, datalib::Connection &warehouse, accimport::DocImporter &importer,
                                    const QString &connectionKey, bool comprehensive, const QString &documentDate,
                                    const QString &description, int companyNo, datalib::Recordset &rows, qint32 user,
                                    const QString &host, const accimport::ImportProgress &progress = {},
                                    const QString &rowsDigest = {});

// Sets the importer up as both sending screens do: the accounting connection's read-backs
// (never its password), mode 8, this host, "وماک ", today's date, the receiving user and the
// warehouse session that holds #TmpAsnadMali.
void prepareImporter(accimport::DocImporter &importer, const std::shared_ptr<datalib::Connection> &accounting,
                     datalib::Connection &warehouse, qint32 receiver, const QString &host);
// The refusal of a send whose document date is blank or whose receiving user is not chosen
// (a key that matches an entry of the list); empty when the send may go on.
QString sendRefusal(const QString &documentDate, const QString &receiver, bool receiverMatched);
// The importer a send makes: the comprehensive one for the comprehensive target or a
// SabtSanad value of 1, the current one otherwise.
std::unique_ptr<accimport::DocImporter> importerFor(bool comprehensive, const QVariant &sabtSanad);
// The refusal of a send whose documents are handed over, linked or claimed.
inline const QString kSendTaken = QStringLiteral("سند يا اسناد مورد نظر، در سيستم مالي ثبت شده اند");
// Said when the preference SabtSanad has no row: no importer can be chosen.
inline const QString kNoSabtSanad = QStringLiteral("نحوه ثبت سند در مالي (SabtSanad) تعريف نشده است؛ سندي ارسال نشد");

// The one message naming the documents the sends left claimed hold and why (the accounting
// of which location and key cannot be reached); `locationName` names a location. Empty when
// none is left.
QString unsettledMessage(const QList<UnsettledSend> &unsettled, const std::function<QString(const Decimal &)> &locationName);

// The login's follow-up (session::setLoginFollowUp): on the warehouse session just made, the
// sends of closed sessions (sp_ErsalAsnadMali_Stale, the one read a login adds when there is
// none) and this program's booked ones; when there are any, the settlement to start once the
// main window is shown. It reads the definitions on the window's thread and settles on a
// thread of its own with its own warehouse session, so the window never waits on accounting
// or on another program's lock; its outcome comes back to the window's thread, which tells a
// user with the right to send what it could not settle and leaves the others silent. One runs
// at a time: what a login found meanwhile is settled when it ends, sends it was given are not
// asked again, and the outcome of both is told once. A definition without a connect timeout
// waits 15 s. A closed window is told nothing and waits for nothing.
std::function<void()> settlementAfterLogin();
// The same settlement started by a sending window as it opens: the window never waits for it,
// and its send refuses the documents still claimed meanwhile.
void settleCutOffSends();
// Whether a settlement is still running (the window is told when it ends).
bool settlementRunning();

}  // namespace vemak::accounting
