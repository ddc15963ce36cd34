#pragma once
// The documents the system makes by itself and removes again by procedure: a notice's
// temporary dock documents, a stocktaking period's surplus and shortage documents, its opening
// document. No screen that removes them shows them, so nothing shown can hold them; they are
// held by one rule instead: the system removes such a document only while nothing a clerk
// left stands on it. A clerk leaves, and the system never does:
//  - a row he entered: its IUserId is not the header's. The procedures write a document's
//    rows with the user it was made for.
//  - a row or a header value he changed: his user in its UUserId. Every clerk's write of a
//    document sets it (the document screen's Edit of the header and of a row, the state and
//    counterparty procedures); the procedures that make these documents leave it empty, and
//    nothing the system does to them afterwards sets it.
//  - a card on a row, or a draw on one (aKarteShenasaee1, the older aKarteShenasaee): they
//    would go with the row.
// The update stamp (UDate) says nothing here: the server stamps what it does itself too (the
// mark of a row being corrected did, before it was left out of the stamp, and its stamps stay
// in older folders; a customer's server stamps as its own triggers do).
// While a correction (81, 181) names a row of the document, the document is refused naming
// the correction: it goes once the correction is withdrawn.
// A document with finance is left to the removing procedure, which refuses it itself.
//
// The rows, the cards on them and the corrections naming them are read under the lock inside
// the caller's transaction, right before the procedure runs, so on the customer's server too
// no clerk changes them, adds a card or makes a correction in between. A refusal comes before
// anything is removed: the call removes all of its documents or none.

#include "platform/base/DbTypes.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace vemak::datalib {
class Connection;
class SpArg;
}  // namespace vemak::datalib

namespace vemak::session {

// A document the system would remove that a clerk changed; nothing was removed.
class SystemDocumentChangedError : public DbError {
public:
    explicit SystemDocumentChangedError(const QString &number);
    // The document's number (its key when it has none).
    const QString &number() const { return m_number; }

protected:
    SystemDocumentChangedError(const QString &number, const QString &message);

private:
    QString m_number;
};

// A document the system would remove while a correction names its rows; nothing was removed.
class SystemDocumentCorrectedError : public SystemDocumentChangedError {
public:
    SystemDocumentCorrectedError(const QString &number, const QString &correction);
};

// Inside the caller's open transaction: holds the documents of aSanad that `condition` selects
// (bound `params`; the condition names aSanad's own columns) to the rule above, then calls
// `procedure` with `args`. Throws SystemDocumentCorrectedError or SystemDocumentChangedError,
// naming the first document refused, without calling it.
void removeSystemDocuments(datalib::Connection &db, const QString &condition, const QVariantList &params,
                           const QString &procedure, const QList<datalib::SpArg> &args);

}  // namespace vemak::session
