/*
 * Checks and stores correction permits. The free functions turn raw input into what the statements
 * need: a SaleDB value into a table prefix, typed text into a document number, a number into its
 * warehouse code, and a start date into the list's statement and parameters.
 * CorrectionPermits::issue first runs the read-only refusal tests. It then opens a transaction for
 * the permit test, the invoice test, the new key and the insert, committing only after the insert,
 * so every refusal returns before anything is written. The class uses its prefix as given, so the
 * prefix must come from permitTablePrefix to keep the name check.
 */
#include "documents/CorrectionPermits.h"

#include "core/Preferences.h"
#include "core/ShamsiCalendar.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DateRangeCondition.h"

#include <QRegularExpression>
#include <limits>

namespace vemak::documents {

namespace {

const QString kPermitTable = QStringLiteral("AutomaticDemandsEdits");

bool beforePeriod(const QVariant &documentDate, const QString &periodStart)
{
    // Compared as yyyymmdd: as six-digit text a 1399 document would pass a period from 1403.
    // A document without a readable date cannot be shown to lie within the period.
    try {
        return core::ShamsiLongDate(documentDate.toString()) < core::ShamsiLongDate(periodStart);
    } catch (const shamsi::DateError &) {
        return true;
    }
}

}  // namespace

std::optional<QString> permitTablePrefix(const QString &saleDb)
{
    static const QRegularExpression databaseName(QStringLiteral("^[A-Za-z0-9_]+$"));
    const QString name = saleDb.trimmed();
    // A blank value, spaces included, trims to empty and yields an empty prefix rather than
    // nullopt, so the statements name the table without a database.
    if (name.isEmpty())
        return QString();
    if (!databaseName.match(name).hasMatch())
        return std::nullopt;
    // For example, "Sales_1" gives "Sales_1..", the SQL Server form database..table with the
    // default schema.
    return name + QStringLiteral("..");
}

std::optional<qint64> typedDocumentNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Eighteen digits stay below the qint64 maximum of about 9.2e18 (nineteen digits), so the loop
    // below cannot overflow.
    if (trimmed.isEmpty() || trimmed.size() > 18)
        return std::nullopt;
    qint64 number = 0;
    for (const QChar c : trimmed) {
        // digitValue reads decimal digits of any script, so the Persian "۱۲" gives 12; it returns
        // -1 for anything else, so "12 34" fails on the blank.
        const int digit = c.digitValue();
        if (digit < 0 || digit > 9)
            return std::nullopt;
        number = number * 10 + digit;
    }
    return number;
}

QVariant warehouseCodeOf(qint64 number, int length)
{
    // For example, number 1205123 with length 3 takes "051" and gives 51. A length of 0, or a
    // number of two digits or fewer, gives empty text, which fails to convert and yields NULL.
    const QString code = length > 0 ? QString::number(number).mid(2, length) : QString();
    bool ok = false;
    const qint64 value = code.toLongLong(&ok);
    // A code too large for a 32-bit int, possible with a long length, also gives NULL.
    if (!ok || value > std::numeric_limits<qint32>::max())
        return QVariant();
    return qint32(value);
}

QString permitListStatement(const QString &prefix)
{
    // The three dates show as yy/mm/dd of their stored yymmdd; the prefix names the sales
    // database, checked as a plain name by permitTablePrefix.
    return QStringLiteral("SELECT DemandEdit.tableid as  Hiddentableid,   aVemak.Dsc AS [ نام وماک ], DemandEdit.StoreDocNo AS [شماره سند], atarakonesh.dsc as [نوع تراكنش], ") +
           QStringLiteral(" left(DemandEdit.StoreDocDate,2)+'/' + substring(DemandEdit.StoreDocDate,3,2)+'/' + substring(DemandEdit.StoreDocDate,5,2)  AS [تاريخ سند], ") +
           QStringLiteral(" left(DemandEdit.EditDemandDate,2)+'/' + substring(DemandEdit.EditDemandDate,3,2)+'/' + substring(DemandEdit.EditDemandDate,5,2) AS [تاريخ درخواست]   ") +
           QStringLiteral(" , DemandEdit.DemandUserid AS [درخواست كننده], ") +
           QStringLiteral(" left(DemandEdit.EditDate,2)+'/' + substring(DemandEdit.EditDate,3,2)+'/' + substring(DemandEdit.EditDate,5,2) AS [تاريخ اصلاح]   ") +
           QStringLiteral(" , DemandEdit.EditUserid AS [اصلاح كننده], ") +
           QStringLiteral(" DemandEdit.StoreDoc2 AS [سند اصلاحيه], DemandEdit.StoreDoc3 AS [سند جايگزين] ") +
           QStringLiteral(" FROM   ") + prefix +
           QStringLiteral("AutomaticDemandsEdits DemandEdit INNER JOIN  aVemak ON DemandEdit.Storeid = aVemak.VemakCode") +
           QStringLiteral(" inner join asanad on  demandedit.StoreDocNo=asanad.shomareh ") +
           QStringLiteral(" inner join atarakonesh on asanad.tarakoneshid=atarakonesh.tarakoneshid  ");
}

PermitListQuery permitListQuery(const QString &prefix, const QString &fromDate)
{
    PermitListQuery q{permitListStatement(prefix), {}};
    if (fromDate.isEmpty())
        return q;
    // The list's columns are renamed, so the condition goes into the statement itself, on the
    // stored column, through the one rule of stored date ranges (1399 and 1400 both work).
    const shamsi::StoredCondition from = datalib::dateRangeCondition(QStringLiteral("StoreDocDate"), fromDate, QString());
    // The statement ends with its joins and has no WHERE, so the condition's text and parameters
    // are appended as they are.
    q.sql += QStringLiteral(" WHERE ") + from.sql;
    q.params = from.params;
    return q;
}

bool CorrectionPermits::any(const QString &sql, const QVariantList &params)
{
    return !m_connection.Execute(sql, params).rows().isEmpty();
}

CorrectionPermits::Issued CorrectionPermits::issue(qint64 number, qint32 user, const QString &today)
{
    const core::Preferences preferences(m_connection);
    const int codeLength = preferences.lenVemakCode();

    // The first of the documents that carry the number.
    const datalib::Recordset document =
        m_connection.Execute(QStringLiteral("select sanadsn,date from asanad where shomareh=? order by sanadsn"), {number});
    if (document.rows().isEmpty())
        return {Refusal::NoDocument};
    const QVariant sanadKey = document.rows().value(0, 0);
    const QVariant documentDate = document.rows().value(0, 1);

    // Without an active-period start in the preferences, the period test is skipped.
    if (const std::optional<QString> periodStart = preferences.dorehVemak(); periodStart && beforePeriod(documentDate, *periodStart))
        return {Refusal::OutsidePeriod};
    if (any(QStringLiteral("select sanadsn from asanad where marjasanadid in ( select sanadsn from asanad where shomareh=?)"),
            {number}))
        return {Refusal::HasCorrection};
    if (any(QStringLiteral("select sanadid from arialesanad where sanadid=?"), {sanadKey}))
        return {Refusal::Valued};

    // Every early return below leaves the guard uncommitted, so a refusal found from here on
    // writes nothing.
    datalib::TransactionGuard transaction(m_connection);
    if (any(QStringLiteral("select storedocno from ") + m_prefix + QStringLiteral(" AutomaticDemandsEdits where storedocno=?"),
            {number}))
        return {Refusal::Listed};
    if (any(QStringLiteral("select shomareh from Dededizer..tfactorhaxsanad where shomareh = ?"), {QString::number(number)}))
        return {Refusal::Invoiced};
    // isnull gives 1 for an empty table; with a largest tableid of 41, the new key is 42.
    const qint32 key =
        m_connection.scalar(QStringLiteral("select isnull(max(tableid)+1,1) from ") + m_prefix + kPermitTable).toInt();
    // The permit stores the date read from the document above, which is the column the list's date
    // condition filters on.
    m_connection.Execute(QStringLiteral("insert into ") + m_prefix +
                             QStringLiteral(" AutomaticDemandsEdits (tableid,storeid,storedocno,demanduserid,editdemanddate,"
                                            "storedocdate) values (?,?,?,?,?,?)"),
                         {key, warehouseCodeOf(number, codeLength), number, user, today, documentDate});
    transaction.commit();
    return {Refusal::None, key};
}

bool CorrectionPermits::hasReceiptOrIssueCorrection(qint64 number)
{
    return any(QStringLiteral(" select * from asanad where tarakoneshid in (81,181) and marjasanadid in (select sanadsn from "
                              "asanad where shomareh= ?) "),
               {number});
}

bool CorrectionPermits::withdraw(const QVariant &key, qint32 user)
{
    // The requester is part of the delete's condition, so a key held by another user deletes
    // nothing and gives false, as does an unknown key.
    const BatchResult done = m_connection.executeBatch(
        QStringLiteral(" delete from ") + m_prefix + QStringLiteral(" AutomaticDemandsEdits where tableid=? and DemandUserid=?"),
        {key, user});
    return done.rowsAffected > 0;
}

QString CorrectionPermits::refusalText(Refusal refusal)
{
    switch (refusal) {
    case Refusal::NoDocument:
        return QString::fromUtf16(permitText::kNoDocument);
    case Refusal::OutsidePeriod:
        return QString::fromUtf16(permitText::kOutsidePeriod);
    case Refusal::HasCorrection:
        return QString::fromUtf16(permitText::kHasCorrection);
    case Refusal::Valued:
        return QString::fromUtf16(permitText::kValued);
    case Refusal::Listed:
        return QString::fromUtf16(permitText::kListed);
    case Refusal::Invoiced:
        return QString::fromUtf16(permitText::kInvoiced);
    case Refusal::None:
        break;
    }
    return {};
}

}  // namespace vemak::documents
