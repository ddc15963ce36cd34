#include "session/SystemDocuments.h"

#include "platform/datalib/Connection.h"

namespace vemak::session {

namespace {

const QString kSystemDocumentChanged =
    QStringLiteral("سند شماره %1 پس از صدور، توسط كاربر تغيير كرده است و حذف نمي شود؛ سندي حذف نشد.");

bool sameUser(const QVariant &a, const QVariant &b)
{
    if (dbvalue::isNull(a) || dbvalue::isNull(b))
        return dbvalue::isNull(a) == dbvalue::isNull(b);
    return dbvalue::toText(a).trimmed() == dbvalue::toText(b).trimmed();
}

}  // namespace

SystemDocumentChangedError::SystemDocumentChangedError(const QString &number)
    : DbError(kSystemDocumentChanged.arg(number)), m_number(number)
{
}

void removeSystemDocuments(datalib::Connection &db, const QString &condition, const QVariantList &params,
                           const QString &procedure, const QList<datalib::SpArg> &args)
{
    const ResultSet headers =
        db.readForUpdate(QStringLiteral("aSanad"), QStringLiteral("SanadSN, Shomareh, UDate, IUserId, ISNULL(VaziyateMali, 0)"),
                         condition + QStringLiteral(" ORDER BY SanadSN"), params)
            .rows();
    for (int h = 0; h < headers.rowCount(); ++h) {
        if (headers.value(h, 4).toInt() != 0)
            continue;
        const QVariant number = dbvalue::isNull(headers.value(h, 1)) ? headers.value(h, 0) : headers.value(h, 1);
        bool changed = !dbvalue::isNull(headers.value(h, 2));
        if (!changed) {
            const ResultSet rows = db.readForUpdate(QStringLiteral("aRadifeSanad"), QStringLiteral("UDate, IUserId"),
                                                    QStringLiteral("SanadID = ?"), {headers.value(h, 0)})
                                       .rows();
            for (int r = 0; r < rows.rowCount() && !changed; ++r)
                changed = !dbvalue::isNull(rows.value(r, 0)) || !sameUser(rows.value(r, 1), headers.value(h, 3));
        }
        if (changed)
            throw SystemDocumentChangedError(dbvalue::toText(number).trimmed());
    }
    db.CallSP(procedure, args);
}

}  // namespace vemak::session
