/*
 * Runs one send of a previewed transfer. It checks the request first, then reads the SabtSanad
 * preference to pick the importer and opens the accounting connection. It hands the lines to
 * sendToAccounting with a callback that drives the progress bar, and maps the result status to an
 * End value and a message. m_importer, m_accounting and m_errors outlive the call so the screen
 * can read them after it, until release() drops all three.
 */
#include "accounting/TransferSender.h"

#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"
#include "session/ScreenBase.h"

#include <QProgressBar>
#include <QWidget>

namespace vemak::accounting {

// After this, importer() returns null and errors() returns a default-built recordset.
void TransferSender::release()
{
    m_importer.reset();
    m_accounting.reset();
    m_errors = datalib::Recordset();
}

TransferSender::End TransferSender::send(const Request &request, TransferSendResult &result)
{
    // The refusal is checked before any query runs, so a blank date or unmatched receiver leaves
    // the previous send's errors in place.
    if (const QString refusal = sendRefusal(request.documentDate, request.receiver, request.receiverMatched); !refusal.isEmpty()) {
        core::TemplateMsgBox(refusal, m_stopFlags);
        return End::Stopped;
    }
    // The title is read before the try so the catch block can use it in its messages.
    const QString title = m_screen->windowTitle();
    // Errors are cleared here, so a send that stops early never reports the previous send's rows.
    m_errors = datalib::Recordset();
    datalib::Connection &warehouse = session::warehouseConnection();
    try {
        const datalib::Recordset sabt = warehouse.Execute(QStringLiteral("Select PrefInt1Value from Preferences where PreferenceKey='SabtSanad'"));
        if (sabt.isEmpty()) {
            core::TemplateMsgBox(kNoSabtSanad, m_stopFlags, title);
            return End::Stopped;
        }
        // A null return means the callback already showed its own message, so none is shown here.
        datalib::Recordset *lines = request.takeLines();
        if (!lines)
            return End::Stopped;
        // The same key picks the location connection and is passed on to sendToAccounting.
        const QString key = request.comprehensive ? QStringLiteral("MasterData") : QStringLiteral("Mali");
        m_importer = importerFor(request.comprehensive, sabt.value(0));
        bool made = false;
        // No message is shown for this end, and m_importer has already been replaced by then.
        if (!session::OpenLocationConnection(m_accounting, key, made) || !m_accounting)
            return End::NoAccounting;
        accimport::DocImporter &importer = *m_importer;
        const QString host = session::GetHostNameFromServer();
        // Receiver text that is not a number converts to 0 through toLongLong.
        prepareImporter(importer, m_accounting, warehouse, qint32(request.receiver.toLongLong()), host);

        TransferJournal journal(warehouse, recoveryConnections());
        QProgressBar *progress = request.progress;
        progress->setValue(0);
        progress->setVisible(true);
        result = sendToAccounting(journal, warehouse, importer, key, request.comprehensive, request.documentDate,
                                  request.description, request.companyNo, *lines, core::session().gUserID, host,
                                  [progress](int done, int total) {
                                      progress->setMaximum(total);
                                      progress->setValue(done);
                                  },
                                  request.rowsDigest);
        progress->setVisible(false);
        // These statuses return before the importer's errors are read, so m_errors stays empty for
        // them.
        if (result.status == TransferSendResult::Taken || result.status == TransferSendResult::Replaced) {
            os::messageBox(sendOutcomeMessage(result), os::MbCritical, title);
            return End::Taken;
        }
        m_errors = importer.ErrorRecordset();
        if (result.status == TransferSendResult::Refused) {
            // A one-column "message" row keeps errors() from being empty when the importer refused
            // without naming a reason.
            if (m_errors.rows().isEmpty()) {
                ResultSet reasons;
                reasons.columns.append(ColumnInfo{QStringLiteral("message"), DbType::Text, {}});
                reasons.rows.append({kNoReasonGiven});
                m_errors = datalib::Recordset(std::move(reasons));
            }
            core::TemplateMsgBox(kNoDocumentMade, m_stopFlags, title);
            return End::Refused;
        }
        // Other statuses that reach this point end as Sent without a message.
        if (result.status == TransferSendResult::Booked)
            core::TemplateMsgBox(sendOutcomeMessage(result), m_stopFlags, title);
        return End::Sent;
    } catch (const DbError &e) {
        // The hide at the end of the normal path was skipped, so the bar is hidden here.
        request.progress->setVisible(false);
        // The check or the claim read the session's kept rows first: nothing is claimed.
        if (e.code() == kDbSessionTableGone) {
            core::TemplateMsgBox(kPreviewGone, m_stopFlags, title);
            return End::PreviewGone;
        }
        // Any other database error is shown as a fixed prefix followed by the error's own text.
        core::TemplateMsgBox(QString(QStringLiteral("ارسال اسناد به مالي انجام نشد:\r\n") + e.message()), m_stopFlags, title);
        return End::Failed;
    }
}

}  // namespace vemak::accounting
