#include "session/SystemDocuments.h"

#include "platform/datalib/Connection.h"

namespace vemak::session {

namespace {

const QString kSystemDocumentChanged =
    QStringLiteral("سند شماره %1 پس از صدور، توسط كاربر تغيير كرده است و حذف نمي شود؛ سندي حذف نشد.");
const QString kSystemDocumentCorrected = QStringLiteral("سند شماره %1 اصلاحيه شماره %2 دارد و حذف نمي شود؛ سندي حذف نشد.");

// The rows of the document bound as the condition's one parameter.
const QString kRowsOfDocument = QStringLiteral("RadifeSanadID IN (SELECT r.RadifeSanadSN FROM aRadifeSanad r WHERE r.SanadID = ?)");

bool sameUser(const QVariant &a, const QVariant &b)
{
    if (dbvalue::isNull(a) || dbvalue::isNull(b))
        return dbvalue::isNull(a) == dbvalue::isNull(b);
    return dbvalue::toText(a).trimmed() == dbvalue::toText(b).trimmed();
}

// A document's number as its messages name it: its key when it has none.
QString numberOf(const QVariant &number, const QVariant &key)
{
    return dbvalue::toText(dbvalue::isNull(number) ? key : number).trimmed();
}

// The number of the first correction whose row names a row of the document; empty when none.
QString standingCorrection(datalib::Connection &db, const QVariant &sanad)
{
    const ResultSet naming =
        db.readForUpdate(QStringLiteral("aRadifeSanad"), QStringLiteral("SanadID"),
                         QStringLiteral("MarjaRadifeSanadID IN (SELECT r.RadifeSanadSN FROM aRadifeSanad r WHERE r.SanadID = ?) "
                                        "AND SanadID IN (SELECT s.SanadSN FROM aSanad s WHERE s.TarakoneshID IN (81, 181)) "
                                        "ORDER BY SanadID"),
                         {sanad})
            .rows();
    if (naming.rowCount() == 0)
        return {};
    const QVariant correction = naming.value(0, 0);
    return numberOf(db.scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {correction}), correction);
}

// Whether a clerk left something on the document: a value of its header or a row he changed,
// a row he entered, a card on a row.
bool clerkLeftSomething(datalib::Connection &db, const QVariant &sanad, const QVariant &changedBy, const QVariant &madeFor)
{
    if (!dbvalue::isNull(changedBy))
        return true;
    const ResultSet rows = db.readForUpdate(QStringLiteral("aRadifeSanad"), QStringLiteral("UUserId, IUserId"),
                                            QStringLiteral("SanadID = ?"), {sanad})
                               .rows();
    for (int r = 0; r < rows.rowCount(); ++r)
        if (!dbvalue::isNull(rows.value(r, 0)) || !sameUser(rows.value(r, 1), madeFor))
            return true;
    for (const QString &cards : {QStringLiteral("aKarteShenasaee1"), QStringLiteral("aKarteShenasaee")})
        if (db.readForUpdate(cards, QStringLiteral("RadifeSanadID"), kRowsOfDocument, {sanad}).rows().rowCount() > 0)
            return true;
    return false;
}

}  // namespace

SystemDocumentChangedError::SystemDocumentChangedError(const QString &number)
    : SystemDocumentChangedError(number, kSystemDocumentChanged.arg(number))
{
}

SystemDocumentChangedError::SystemDocumentChangedError(const QString &number, const QString &message)
    : DbError(message), m_number(number)
{
}

SystemDocumentCorrectedError::SystemDocumentCorrectedError(const QString &number, const QString &correction)
    : SystemDocumentChangedError(number, kSystemDocumentCorrected.arg(number, correction))
{
}

void removeSystemDocuments(datalib::Connection &db, const QString &condition, const QVariantList &params,
                           const QString &procedure, const QList<datalib::SpArg> &args)
{
    const ResultSet headers =
        db.readForUpdate(QStringLiteral("aSanad"), QStringLiteral("SanadSN, Shomareh, UUserId, IUserId, ISNULL(VaziyateMali, 0)"),
                         condition + QStringLiteral(" ORDER BY SanadSN"), params)
            .rows();
    for (int h = 0; h < headers.rowCount(); ++h) {
        if (headers.value(h, 4).toInt() != 0)
            continue;
        const QVariant sanad = headers.value(h, 0);
        const QString number = numberOf(headers.value(h, 1), sanad);
        const QString correction = standingCorrection(db, sanad);
        if (!correction.isEmpty())
            throw SystemDocumentCorrectedError(number, correction);
        if (clerkLeftSomething(db, sanad, headers.value(h, 2), headers.value(h, 3)))
            throw SystemDocumentChangedError(number);
    }
    db.CallSP(procedure, args);
}

}  // namespace vemak::session
