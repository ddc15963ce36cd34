#pragma once
// The accounting-document importers, in place of the two components the transfer hands its
// accounting lines to (docs/accounting-lines.md): `AccountingDocImporter` (the comprehensive
// system, and the current one where the preference SabtSanad is 1) and
// `CurrentAccountingDocImporter`. Both write, through the accounting connection they are
// given, tables of ours in the accounting database: VemakAccDoc (one document per import),
// VemakAccDocLine (its lines) and VemakAccSendKey (the send key each import was made under).
//
// An import checks the lines first (at least one; each with a ledger code and numeric
// amounts, not negative; debits equal to credits) and then writes document, lines and key in
// one transaction of the accounting database. A refusal writes nothing and lists its reasons
// in ErrorRecordset (column `message`); the comprehensive import also writes them to the
// source session's #ImportError. A key already imported gives that document again without
// writing; a key voided by a recovery is refused.
//
// Document ids: the current system's start at 2, the comprehensive one's at 1,000,000,001,
// so one id names one document across both (LastDocNo above 1 means a document was made).
// An id is never given twice, nor one a warehouse link still names, also after accounting
// deleted the document that had it: the next id follows the highest of the system's
// documents, of its send keys and of the ids of its range that the source session's links
// (atblasnadmali) name. An import without a source session is refused.
//
// Safe form: the importer is handed the opened accounting connection. DbServer, DbName and
// DbUserID are read-backs for the record; no password is taken, kept or written.

#include "platform/datalib/Recordset.h"

#include <QString>
#include <functional>
#include <memory>

namespace vemak::datalib {
class Connection;
}

namespace vemak::accimport {

// Moved once per line written (done, total): the progress bar of the sending screen.
using ImportProgress = std::function<void(int done, int total)>;

inline constexpr qint32 kCurrentFirstId = 2;
inline constexpr qint32 kComprehensiveFirstId = 1000000001;

// The members the sending screen uses, in the order the screen's interface lists them.
class DocImporter {
public:
    virtual ~DocImporter();

    // The session that holds #TmpAsnadMali and #ImportError.
    datalib::Connection *SourceConnection = nullptr;
    QString DbUserID;
    QString DbServer;
    QString DbName;
    qint32 Mode = 0;
    qint32 ReceiverUserID = 0;
    QString SendDate;
    QString HostName;
    QString SourceSystem;
    const datalib::Recordset &ErrorRecordset() const { return m_errors; }
    // Turns the lines into one accounting document of the current system. `rows` is left as
    // it came; `extra` is neither read nor written.
    void ImportDocuments(const QString &documentDate, const QString &description, qint32 kind, datalib::Recordset &rows,
                         const ImportProgress &pbar, QString &extra);
    qint32 LastDocNo() const { return m_lastDocNo; }

    // Beside the component's members: the accounting connection to write through (opened by
    // the caller) and the key of the send the document is made under.
    std::shared_ptr<datalib::Connection> AccountingConnection;
    QString SendKey;

    virtual QString className() const = 0;

protected:
    void import(const QString &documentDate, const QString &description, int companyNo, const datalib::Recordset &rows,
                const ImportProgress &pbar, bool comprehensive);

private:
    QStringList check(const datalib::Recordset &rows) const;
    qint64 linkedTop(bool comprehensive) const;
    void refuse(const QStringList &reasons, bool comprehensive);

    datalib::Recordset m_errors;
    qint32 m_lastDocNo = 0;
};

class AccountingDocImporter final : public DocImporter {
public:
    QString className() const override { return QStringLiteral("AccountingDocImporter"); }
    // As ImportDocuments, for the comprehensive system, with the company number as text.
    void ImportMasterDataDocuments(const QString &documentDate, const QString &description, qint32 kind, const QString &companyNo,
                                   datalib::Recordset &rows, const ImportProgress &pbar, QString &extra);
};

class CurrentAccountingDocImporter final : public DocImporter {
public:
    QString className() const override { return QStringLiteral("CurrentAccountingDocImporter"); }
};

// The state of a send key in an accounting database.
enum class SendKeyState { Unknown, Imported, Voided };
struct SendKeyStatus {
    SendKeyState state = SendKeyState::Unknown;
    qint32 document = 0;
};
// Settles a key in one transaction of the accounting database: an imported key gives its
// document; an unknown key is voided (no import may use it after), as a recovery needs, or
// without `mayVoid` (a database the key was not sent to) left unknown and nothing written.
SendKeyStatus settleSendKey(datalib::Connection &accounting, const QString &sendKey, bool mayVoid = true);

}  // namespace vemak::accimport
