/*
 * Checks an exit permit's voucher and gate record against the other stored permits, and gives a
 * permit stored final its number. Both refusal functions go through takenRefusal, which adds the
 * permit's own key as the last parameter so a permit never finds itself. It reads the other permit
 * with the lowest MojavezSN that meets the condition and fills the message with that permit's
 * number or, lacking one, its date. numberStoredFinalPermit reads back the stored row, so it has
 * to run after the save has written the permit.
 */
#include "receiving/ExitPermitWrites.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

namespace vemak::receiving {

const QString kVoucherOfAnotherPermit = QStringLiteral("براي اين حواله مجوز خروج %1 صادر شده است");
const QString kGateRecordOfAnotherPermit = QStringLiteral("براي اين ورود ماشين مجوز خروج %1 صادر شده است");

namespace {

// Stored Vaziyat values: kFinal marks a permit that gets numbered, and kVoid marks a permit the
// voucher check passes over.
constexpr int kFinal = 2;
constexpr int kVoid = 4;

// The other permit as a clerk finds it: its number, or its date while it has none.
QString describedPermit(const datalib::Recordset &other)
{
    // Columns 0 and 1 are Shomareh and Date, in the order of takenRefusal's SELECT.
    const QString number = dbvalue::toText(other.value(0)).trimmed();
    if (!number.isEmpty())
        return QStringLiteral("شماره %1").arg(number);
    const QString date = dbvalue::toText(other.value(1)).trimmed();
    // A six-character date is split into pairs, so "021205" is shown as "02/12/05"; a date of any
    // other length is shown as stored.
    const QString shown = date.size() == 6 ? date.left(2) + u'/' + date.mid(2, 2) + u'/' + date.right(2) : date;
    return QStringLiteral("بدون شماره به تاريخ %1").arg(shown);
}

// The refusal naming the first other permit that holds `condition` (its last "?" the permit's
// own key, 0 while new); empty when none does.
QString takenRefusal(datalib::Connection &connection, const QString &message, const QString &condition, QVariantList params,
                     const QVariant &permit)
{
    // A new permit compares against 0 instead of NULL, because "MojavezSN <> NULL" is never true
    // in SQL and would hide every other permit.
    params << (dbvalue::isNull(permit) ? QVariant(0) : permit);
    const datalib::Recordset other = connection.Execute(
        QStringLiteral("SELECT TOP 1 Shomareh, Date FROM aMojavezKhorooj WHERE %1 AND MojavezSN <> ? ORDER BY MojavezSN").arg(condition),
        params);
    // An empty result means no other permit holds the link.
    return other.eof() ? QString() : message.arg(describedPermit(other));
}

}  // namespace

QString voucherTakenRefusal(datalib::Connection &connection, const QVariant &permit, const QVariant &voucher)
{
    if (dbvalue::isNull(voucher))
        return {};
    // Void permits free their voucher (Vaziyat <> kVoid); the gate check below has no state
    // filter, so a void permit still holds its gate record.
    return takenRefusal(connection, kVoucherOfAnotherPermit, QStringLiteral("SanadID = ? AND Vaziyat <> ?"), {voucher, kVoid}, permit);
}

QString gateTakenRefusal(datalib::Connection &connection, const QVariant &permit, const QVariant &gate)
{
    if (dbvalue::isNull(gate))
        return {};
    return takenRefusal(connection, kGateRecordOfAnotherPermit, QStringLiteral("VoroodKhoroojId = ?"), {gate}, permit);
}

void numberStoredFinalPermit(datalib::Connection &connection, const QVariant &permit)
{
    const datalib::Recordset stored = connection.Execute(
        QStringLiteral("SELECT Vaziyat, Shomareh, Date, VemakID FROM aMojavezKhorooj WHERE MojavezSN = ?"), {permit});
    // Nothing is drawn when the row is missing, is not final or already has a number, so saving a
    // numbered permit again keeps its number.
    if (stored.eof() || dbvalue::toText(stored.value(0)).toInt() != kFinal ||
        !dbvalue::toText(stored.value(1)).trimmed().isEmpty())
        return;
    QVariant number;
    // The procedure takes the document kind "Mojavez", the stored date as text, the warehouse key
    // as a decimal and two nulls, and returns the number through its output argument.
    connection.CallSP(QStringLiteral("sp_GetAllShomarehSanad"),
                      {datalib::SpArg::in(QStringLiteral("Mojavez"), DbType::Text), datalib::SpArg::in(stored.value(2), DbType::Text),
                       datalib::SpArg::in(stored.value(3), DbType::Decimal), datalib::SpArg::in(QVariant()),
                       datalib::SpArg::in(QVariant()), datalib::SpArg::out(number)});
    // An empty number throws, which refuses the whole save rather than storing a final permit
    // without a number.
    if (dbvalue::toText(number).trimmed().isEmpty())
        throw DbError(QStringLiteral("شماره مجوز خروج ايجاد نشد"));
    connection.Execute(QStringLiteral("UPDATE aMojavezKhorooj SET Shomareh = ? WHERE MojavezSN = ?"),
                       {dbvalue::toText(number).trimmed(), permit});
}

}  // namespace vemak::receiving
