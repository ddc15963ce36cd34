// Finalising a document and sending it to finance, the two buttons beside the header.
//
// What holds:
//  - The state change and the follow-ups of the document's type are one transaction on the
//    warehouse connection: a follow-up that fails takes the finalising back with it and its
//    error is shown, so a document is never final without the automatic documents and the
//    closed request its type asks for.
//  - The follow-ups run only after a real finalising (4 asked and 4 stored afterwards): a
//    refusal or a request to make a document temporary makes no automatic document and closes
//    no request.
//  - Whatever happened, the document is read again, so the window shows what the server holds.

#include "documents/frmAsnad_New.h"

#include "core/Preferences.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/MessageBox.h"

#include <QPushButton>

namespace vemak::documents {

namespace {

const QString kFinaliseQuestion = QStringLiteral("آيا سند نهايي و ارسال به مالي گردد ؟");
const QString kSendQuestion = QStringLiteral("آيا سند در اختيار مالي قرار گيرد ؟");
const QString kQuestionTitle = QStringLiteral("ارسال اطلاعات از ");
// Yes and No, No first, the question icon, right-to-left: the system's own question.
constexpr qint32 kQuestionFlags = os::MbYesNo | os::MbQuestion | os::MbDefaultButton2 | os::MbRtlReading;
constexpr qint16 kTemporary = 1;
constexpr qint16 kFinalState = 4;
constexpr qint16 kToFinance = 5;

bool confirmedByUser(const QString &question)
{
    return core::TemplateMsgBox(question, kQuestionFlags, QString(kQuestionTitle + core::session().gVemakName)) ==
           os::MbResultYes;
}

}  // namespace

void frmAsnad_New::connectFinalising()
{
    connect(cmdChangeVaziat, &QPushButton::clicked, this, [this] { cmdChangeVaziat_Click(); });
    connect(cmdErsal, &QPushButton::clicked, this, [this] { cmdErsal_Click(); });
}

void frmAsnad_New::cmdChangeVaziat_Click()
{
    if (!m_header || !hasRows())
        return;
    if (!dbvalue::toText(headerValue(QStringLiteral("VaziyateMali"))).trimmed().isEmpty() ||
        !m_header->CommandEnabled(datalib::CmdEdit))
        return;
    qint16 state = dbvalue::toText(headerValue(QStringLiteral("Vaziyat"))).trimmed() == QLatin1String("1") ? kFinalState
                                                                                                          : kTemporary;
    const qint16 requested = state;
    if (!confirmedByUser(kFinaliseQuestion))
        return;
    core::SessionState &s = core::session();
    datalib::Connection &connection = *s.gConnection;
    const QVariant key = headerValue(QStringLiteral("SanadSN"));
    QString message;
    QString failure;
    {
        const core::Hourglass busy;
        try {
            datalib::TransactionGuard transaction(connection);
            qint32 user = s.gUserID;
            connection.CallSP(QStringLiteral("_sp_ChangeSanadVaziat_6"),
                              {datalib::SpArg::in(key, DbType::Decimal), datalib::SpArg::inOut(state),
                               datalib::SpArg::out(message), datalib::SpArg::inOut(user)});
            if (requested == kFinalState &&
                connection.CallSP(QStringLiteral("sp_GetaSanadVaziyat"), {datalib::SpArg::in(key, DbType::Decimal)}) ==
                    kFinalState)
                runFollowUps(key);
            transaction.commit();
        } catch (const DbError &e) {
            failure = e.message();
        }
    }
    if (!failure.isEmpty())
        showFailure(failure);
    else if (!message.isEmpty())
        core::TemplateMsgBox(message, os::MbRightAlign | (state == kTemporary ? os::MbExclamation : os::MbCritical));
    m_header->FetchCurRecord();
}

void frmAsnad_New::runFollowUps(const QVariant &key)
{
    if (!m_profile->finalisingFollowUps)
        return;
    core::SessionState &s = core::session();
    datalib::Connection &connection = *s.gConnection;
    const core::Preferences preferences(connection);
    // The document's own type: a receipts or issues window shows documents of many types.
    const qint64 type = dbvalue::coerce(headerValue(QStringLiteral("TarakoneshID")), DbType::Int64).toLongLong();
    const auto call = [&](const QString &procedure) {
        qint32 user = s.gUserID;
        connection.CallSP(procedure, {datalib::SpArg::in(key, DbType::Decimal), datalib::SpArg::inOut(user)});
    };
    if (type == kDomesticPurchase && preferences.isCallAutoInsertHavalehForoosh116())
        call(QStringLiteral("sp_AutoInsert_HavalehForoosh116"));
    if (type == kProductionIssue && preferences.autoInsertResid18())
        call(QStringLiteral("sp_AutoInsert_ResidDariaft_18"));
    const QVariant request = headerValue(QStringLiteral("Mojavez"));
    if (type == kSalesIssue && !blankValue(request)) {
        const QVariant count = connection.scalar(
            QStringLiteral("select count(*) from vemak.dbo.tmojavez  where  mojavezsn= ? and or_mojavez=1  and tarakoneshid=116"),
            {request});
        if (dbvalue::coerce(count, DbType::Int64).toLongLong() == 1)
            connection.CallSP(QStringLiteral("SP_CloseRequest"), {datalib::SpArg::in(request, DbType::Decimal)});
    }
    if (type == kProductionIssue && preferences.residMavadPayekar(s.gIdentifier))
        call(QStringLiteral("SP_ResidMavad_Payekar"));
}

void frmAsnad_New::cmdErsal_Click()
{
    if (!m_header || m_header->State() != 0)
        return;
    if (!dbvalue::toText(headerValue(QStringLiteral("VaziyateMali"))).trimmed().isEmpty() ||
        dbvalue::toText(headerValue(QStringLiteral("Vaziyat"))).trimmed() != QLatin1String("4") ||
        m_header->CommandEnabled(datalib::CmdEdit))
        return;
    if (!confirmedByUser(kSendQuestion))
        return;
    core::SessionState &s = core::session();
    QString message;
    try {
        const core::Hourglass busy;
        qint32 user = s.gUserID;
        s.gConnection->CallSP(QStringLiteral("_sp_ChangeSanadVaziat_6"),
                              {datalib::SpArg::in(headerValue(QStringLiteral("SanadSN")), DbType::Decimal),
                               datalib::SpArg::in(kToFinance), datalib::SpArg::out(message), datalib::SpArg::inOut(user)});
    } catch (const DbError &e) {
        showFailure(e.message());
    }
    if (!message.isEmpty())
        core::TemplateMsgBox(message, os::MbCritical);
    m_header->FetchCurRecord();
}

}  // namespace vemak::documents
