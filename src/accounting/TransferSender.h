#pragma once
// The send of a previewed transfer as both transfer screens (frmSanadMasraf and
// frmSanadMasrafII) run it once the user said yes: the refusal of a blank document date or
// an unchosen receiver, the SabtSanad preference that picks the importer, the accounting
// connection of the target, the importer set up, the journal's send with the screen's
// progress bar, and the messages of its outcome and of a failure. The screen keeps what
// follows: the import's errors, the payment-order step, the state it returns to.
//
// The importer and the accounting connection of the last send stay for the life of the
// window (the screens show the importer's state) until release().

#include "accounting/TransferSend.h"

#include <functional>
#include <memory>

class QProgressBar;
class QWidget;

namespace vemak::accounting {

class TransferSender {
public:
    // How a send ended, for what the screen does next.
    enum class End {
        Stopped,       // refused before the target was known (a message said why)
        NoAccounting,  // the accounting connection could not be had
        Failed,        // a database error, shown
        Taken,         // the documents were handed over or claimed, or the kept rows replaced: shown
        Refused,       // the importer made no document: nothing marked, the reasons in errors()
        Sent,          // a document was made (sent, or booked with its message shown)
        PreviewGone,   // the session lost the preview's kept rows (its connection was opened
                       // again): nothing claimed or sent, told to preview again
    };

    struct Request {
        bool comprehensive = false;
        int companyNo = 0;
        QString description;
        QString documentDate;  // trimmed
        QString receiver;      // the receiving user's key as text, trimmed
        bool receiverMatched = false;
        QProgressBar *progress = nullptr;
        QString rowsDigest;  // the check value its builder returned (previewLines)
        // The lines to send, taken once the preference is known; nullptr after its own message.
        std::function<datalib::Recordset *()> takeLines;
    };

    // `screen` titles the messages; `stopFlags` are the message box flags of its refusals.
    TransferSender(QWidget *screen, qint32 stopFlags) : m_screen(screen), m_stopFlags(stopFlags) {}

    End send(const Request &request, TransferSendResult &result);

    const accimport::DocImporter *importer() const { return m_importer.get(); }
    // The error list of the last send for the error report: the importer's, and never empty
    // when no document was made (a send that made none always says why).
    const datalib::Recordset &errors() const { return m_errors; }
    void release();

private:
    QWidget *m_screen;
    qint32 m_stopFlags;
    std::unique_ptr<accimport::DocImporter> m_importer;
    std::shared_ptr<datalib::Connection> m_accounting;
    datalib::Recordset m_errors;
};

// Said when a send made no accounting document, before the error report that says why.
inline const QString kNoDocumentMade = QStringLiteral("سندي در مالي ثبت نشد و هيچ سندي علامت ارسال نخورد؛ دليل آن در گزارش خطا آمده است");
// Said when the session no longer keeps the preview's rows (a mended file made the program open
// its connection again): the screen clears the preview and waits for a new one.
inline const QString kPreviewGone = QStringLiteral(
    "پيش نمايش اين صفحه ديگر در برنامه نيست: برنامه پس از ترميم فايلهاي پايگاه داده، اتصال خود را دوباره باز كرد و پيش نمايش با آن "
    "از بين رفت. سندي ارسال نشد؛ دوباره «مشاهده» را بزنيد و سپس ارسال كنيد");
// The reason the error report gives when the importer made no document and named none.
inline const QString kNoReasonGiven = QStringLiteral("وارد كننده اسناد سندي نساخت و دليلي هم گزارش نكرد");

}  // namespace vemak::accounting
