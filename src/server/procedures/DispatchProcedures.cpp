// The register of document dispatches (aErsal, its rows aRadifeErsal): the bulk insert of
// the documents a filter names into an open dispatch, and the numbering that closes it.
//
// A dispatch carries final documents (Vaziyat 4) of its warehouse, each document in one
// dispatch at most (the unique index on aRadifeErsal.SanadId; the bulk insert skips what
// another dispatch carries). A dispatch with a number is closed: neither procedure changes
// it. Numbers run per warehouse and Shamsi year of the dispatch's date, from 1, and are
// given under the write lock every procedure call takes, so two users never get one number.
//
// The transaction list of the bulk insert is the codes separated by " , " (the screen's
// text begins with a blank); any other text is refused, and every code is bound. Dates come
// in either short form (yymmdd or yyyymmdd) and are compared by day through the stored-date
// range rule, so a range across 1399/1400 works.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace vemak::server {

namespace {

const QString kNumbered = QStringLiteral("براي اين ارسال قبلا شماره ثبت شده است");
const QString kNoDocuments = QStringLiteral("اين ارسال سندي ندارد");
const QString kCarriedElsewhere = QStringLiteral("اين سند قبلا در ارسال ديگري ثبت شده است");
const QString kBadTypeList = QStringLiteral("فهرست تراكنشها صحيح نيست");
const QString kNoDate = QStringLiteral("تاريخ ارسال مشخص نشده است");

// The dispatch's number and date; refuses a key that names no dispatch.
struct Dispatch {
    qint64 number = 0;
    QString date;
};
Dispatch dispatchOf(ProcContext &c, const QVariant &key)
{
    const ResultSet rows = c.query(QStringLiteral("SELECT ISNULL(ShomarehErsal, 0), ErsalDate FROM aErsal WHERE ErsalId = ?"), {key});
    if (rows.rowCount() == 0)
        throw DbError(kRowGone);
    return {rows.value(0, 0).toLongLong(), dbvalue::toText(rows.value(0, 1)).trimmed()};
}

// The codes of " 1 , 2 , 101": whole numbers separated by " , ", a blank allowed at either end.
QVariantList typeCodes(const QString &list)
{
    static const QRegularExpression form(QStringLiteral("^ ?[0-9]{1,9}( , [0-9]{1,9})* ?$"));
    if (!form.match(list).hasMatch())
        throw DbError(kBadTypeList);
    QVariantList codes;
    for (const QString &part : list.split(u','))
        codes << part.trimmed().toInt();
    return codes;
}

// Rows for the final documents of the warehouse in the date and number ranges, of the listed
// types, that no dispatch carries yet; each row copies the document's warehouse type and
// transaction type and names the sender. The dispatch must be open.
int insertDispatchRows(ProcContext &c)
{
    const QVariant ersal = c.arg(0);
    if (dispatchOf(c, ersal).number != 0)
        throw DbError(kNumbered);
    const QVariantList codes = typeCodes(c.text(4));
    const shamsi::StoredCondition dates = storedDateRange(QStringLiteral("s.Date"), c.arg(2), c.arg(3));

    QString sql = QStringLiteral("SELECT s.SanadSN, s.NoeVemakID, s.TarakoneshID FROM aSanad s WHERE s.VemakID = ? AND s.Vaziyat = 4 AND ") +
                  dates.sql + QStringLiteral(" AND s.Shomareh BETWEEN ? AND ? AND s.TarakoneshID IN (");
    QVariantList params{c.arg(1)};
    params << dates.params << c.arg(5) << c.arg(6);
    QStringList marks;
    for (const QVariant &code : codes) {
        marks << QStringLiteral("?");
        params << code;
    }
    sql += marks.join(u',') + QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM aRadifeErsal r WHERE r.SanadId = s.SanadSN) ORDER BY s.Shomareh");
    const ResultSet documents = c.query(sql, params);

    const Decimal site = dbvalue::toDecimal(ersal).value_or(Decimal());
    SerialKeys keys(c, QStringLiteral("aRadifeErsal"), QStringLiteral("RadifeErsalId"), site);
    for (int i = 0; i < documents.rowCount(); ++i)
        c.exec(QStringLiteral("INSERT INTO aRadifeErsal (RadifeErsalId, ErsalId, SanadId, UserID_Name, NoeVemakId, TarakoneshID) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {keys.next(), ersal, documents.value(i, 0), c.arg(7), documents.value(i, 1), documents.value(i, 2)});
    return 0;
}

// The next number of the warehouse in the Shamsi year of the dispatch's date (the date
// given, else the stored one). A dispatch without rows or with a number keeps what it has and
// gets the reason in the message.
int numberDispatch(ProcContext &c)
{
    const QVariant ersal = c.arg(0);
    c.setOut(3, QString());
    const Dispatch dispatch = dispatchOf(c, ersal);
    if (dispatch.number != 0) {
        c.setOut(3, kNumbered);
        return 0;
    }
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeErsal WHERE ErsalId = ?"), {ersal}).toLongLong() == 0) {
        c.setOut(3, kNoDocuments);
        return 0;
    }
    std::optional<shamsi::Date> day = dateOfArgument(c.arg(1));
    if (!day)
        day = dateOfArgument(dispatch.date);
    if (!day)
        throw DbError(kNoDate);
    const int lastDay = shamsi::monthLength(day->year, 12);
    const shamsi::StoredCondition year = shamsi::storedRangeCondition(
        QStringLiteral("ErsalDate"), shamsi::Date{day->year, 1, 1}, shamsi::Date{day->year, 12, lastDay});
    QVariantList params{c.arg(2)};
    params << year.params;
    const qint64 last = c.scalar(QStringLiteral("SELECT ISNULL(MAX(ShomarehErsal), 0) FROM aErsal WHERE VemakId = ? AND ") + year.sql,
                                 params)
                            .toLongLong();
    c.exec(QStringLiteral("UPDATE aErsal SET ShomarehErsal = ? WHERE ErsalId = ?"), {last + 1, ersal});
    return 0;
}

// A typed row for a document that another dispatch carries.
QString dispatchConstraintMessage(sqlite3 *, sqlite3_stmt *, int code, const QString &message)
{
    if (code == SQLITE_CONSTRAINT_UNIQUE && message.contains(QStringLiteral("aRadifeErsal.SanadId"), Qt::CaseInsensitive))
        return kCarriedElsewhere;
    return {};
}

}  // namespace

void registerDispatchProcedures()
{
    registerProcedure({QStringLiteral("sp_Insert_aErsal"), kWarehouse,
                       {in("@ErsalId", kKeyType), in("@VemakSN", kKeyType), in("@FromDate", "varchar(8)"),
                        in("@ToDate", "varchar(8)"), in("@Tarakoneshs", "varchar(4000)"), in("@FromShomareh", "decimal(18,0)"),
                        in("@ToShomareh", "decimal(18,0)"), in("@UserID_Name", "nvarchar(100)")},
                       insertDispatchRows});
    registerProcedure({QStringLiteral("sp_SetShomarehErsal"), kWarehouse,
                       {in("@ErsalId", kKeyType), in("@ErsalDate", "varchar(8)"), in("@VemakSN", kKeyType),
                        out("@Msg", DbType::Text)},
                       numberDispatch});
    registerConstraintMessage(dispatchConstraintMessage);
}

}  // namespace vemak::server
