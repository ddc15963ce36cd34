#pragma once
// The documents the system makes by itself and removes again by procedure: a notice's
// temporary dock documents, a stocktaking period's surplus and shortage documents, its opening
// document. No screen that removes them shows them, so nothing shown can hold them; they are
// held by one rule instead: the system removes such a document only while no clerk has
// changed it since it was made.
//  - Its header and its rows carry no update stamp (UDate). The server stamps every update
//    of a header or row; its own numbering and the rows' copies of their header leave none.
//  - Every row was entered by the user the document was made for (the header's IUserId):
//    the procedures write a document's rows with that user, a row another clerk added
//    carries his own.
// A document with finance is left to the removing procedure, which refuses it itself.
//
// The rows are read under the lock inside the caller's transaction, right before the
// procedure runs, so on the customer's server too no clerk changes them in between. A
// refusal comes before anything is removed: the call removes all of its documents or none.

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

private:
    QString m_number;
};

// Inside the caller's open transaction: holds the documents of aSanad that `condition` selects
// (bound `params`; the condition names aSanad's own columns) to the rule above, then calls
// `procedure` with `args`. Throws SystemDocumentChangedError, naming the first changed
// document, without calling it.
void removeSystemDocuments(datalib::Connection &db, const QString &condition, const QVariantList &params,
                           const QString &procedure, const QList<datalib::SpArg> &args);

}  // namespace vemak::session
