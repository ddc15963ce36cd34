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
// document with all its documents marked and linked, or none and the documents free.

#include "platform/accounting/DocImporter.h"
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

// The accounting connection of a connection key ("Mali", "MasterData"); throws DbError, or
// returns nullptr after the caller's own message, when it cannot be had.
using AccountingOpener = std::function<std::shared_ptr<datalib::Connection>(const QString &connectionKey)>;

class TransferJournal {
public:
    TransferJournal(datalib::Connection &warehouse, AccountingOpener openAccounting);

    // Settles every claimed send whose session is gone; the texts of the sends that could
    // not be settled now (they stay claimed for a later recovery).
    QStringList recover();
    // Step 1 for the session's #TmpAsnadMali; false when a document is taken.
    bool claim(const QString &sendKey, const QString &connectionKey, qint32 user, const QString &host);
    // Step 3: a document above 1 marks and links, else releases.
    void complete(const QString &sendKey, qint32 document);
    // A claimed send settled on its accounting database, then completed or released; the
    // document it has (0 when none).
    qint32 settle(const QString &sendKey, const QString &connectionKey);

    // Told between the steps ("claimed", "imported"): a test stops a child there.
    std::function<void(const char *step)> onStep;

private:
    datalib::Connection &m_warehouse;
    AccountingOpener m_open;
};

struct TransferSendResult {
    enum Status { Sent, Refused, Taken };
    Status status = Refused;
    qint32 document = 0;
};

// Steps 1-3 for a prepared importer (its connection, settings and the send key are set
// here from `connectionKey` and a new key): recovery first, then the check, the claim, the
// import and the completion. A failure after the claim settles the send before the error
// passes on, so the journal stays consistent.
TransferSendResult sendToAccounting(TransferJournal &journal, datalib::Connection &warehouse, accimport::DocImporter &importer,
                                    const QString &connectionKey, bool comprehensive, const QString &documentDate,
                                    const QString &description, int companyNo, datalib::Recordset &rows, qint32 user,
                                    const QString &host, const accimport::ImportProgress &progress = {});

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
// Said when the preference SabtSanad has no row: no importer can be chosen.
inline const QString kNoSabtSanad = QStringLiteral("نحوه ثبت سند در مالي (SabtSanad) تعريف نشده است؛ سندي ارسال نشد");

// The recovery a sending screen runs when it opens: empty when every stale send settled,
// else the message naming what did not.
QString recoveryProblems(TransferJournal &journal);

}  // namespace vemak::accounting
