// The procedures the document screen calls besides the document records' own: deleting a
// goods row of a document, looking a permit up by its number and the request list's condition.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

namespace {

const QString kNoPermitNumber = QStringLiteral("شماره مجوز بايد عدد باشد");
const QString kUnknownPermit = QStringLiteral("مجوزي با شماره «%1» يافت نشد");
constexpr qint16 kFinalState = 4;

// A row of a final document stays as it is, and so does a receipt row whose cards an issue
// draws on; the row's money values, cards and draws go with it (their foreign keys cascade).
int deleteDocumentRow(ProcContext &c)
{
    const ResultSet rows = c.query(QStringLiteral("SELECT s.Vaziyat FROM Vemak..aRadifeSanad r "
                                                  "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                                                  "WHERE r.RadifeSanadSN = ?"),
                                   {c.arg(0)});
    if (rows.rows.isEmpty())
        throw DbError(kRowGone);
    if (rows.rows.first().at(0).toInt() == kFinalState)
        throw DbError(kDocumentIsFinal);
    refuseDrawnCards(c, QStringLiteral("?"), {c.arg(0)});
    c.exec(QStringLiteral("DELETE FROM Vemak..aRadifeSanad WHERE RadifeSanadSN = ?"), {c.arg(0)});
    return 0;
}

// sp_ChangeESVaziyat2 (row, state it has, state it gets): a reference row in the given state
// takes the other; a row in another state keeps it, and so does a row a correction's row
// still names (it is still being corrected). A withdrawn correction's rows are unmarked by
// their delete already, so after a row delete this finds nothing to change.
int changeESVaziyat2(ProcContext &c)
{
    c.exec(QStringLiteral("UPDATE Vemak..aRadifeSanad SET ESVaziyat = ? WHERE RadifeSanadSN = ? AND ESVaziyat = ? "
                          "AND NOT EXISTS (SELECT 1 FROM Vemak..aRadifeSanad n INNER JOIN Vemak..aSanad s ON s.SanadSN = n.SanadID "
                          "WHERE n.MarjaRadifeSanadID = ? AND s.TarakoneshID IN (81, 181))"),
           {c.arg(2), c.arg(0), c.arg(1), c.arg(0)});
    return 0;
}

// The permit of a number (the latest made, when a number came back in another year) is
// written back over the number: its number, state, issuing warehouse and counterparty.
int permitInfo(ProcContext &c)
{
    const QString typed = c.text(0).trimmed();
    if (!isDigits(typed) || typed.size() > 18)
        throw DbError(kNoPermitNumber);
    const ResultSet rows = c.query(
        QStringLiteral("SELECT TOP 1 m.MojavezNo, ISNULL(m.Vaziat, 0), ISNULL(v.Dsc, ''), ISNULL(t.Dsc, '') "
                       "FROM Vemak..tMojavez m "
                       "LEFT OUTER JOIN Vemak..aVemak v ON v.VemakSN = m.FVemakID "
                       "LEFT OUTER JOIN Vemak..aTarafeSanad t ON t.TarafeSanadSN = m.TarafeSanadID "
                       "WHERE m.MojavezNo = ? ORDER BY m.MojavezSN DESC"),
        {typed.toLongLong()});
    if (rows.rows.isEmpty())
        throw DbError(kUnknownPermit.arg(typed));
    const QVariantList &r = rows.rows.first();
    c.setOut(0, QStringLiteral("شماره مجوز: %1 - وضعيت: %2 - وماک: %3 - طرف حساب: %4")
                    .arg(dbvalue::toText(r.at(0)), dbvalue::toText(r.at(1)), dbvalue::toText(r.at(2)),
                         dbvalue::toText(r.at(3))));
    return 0;
}

// SP_DarkhatHavaleh and SP_DarkhatHavaleh_1 (request types, counterparty): one row whose
// first column is the condition of the request list on v_Darkhast: requests of the listed
// types for the counterparty with a row not yet fully issued. It is composed from the
// validated numbers only; a counterparty that does not exist (the screen's placeholder when
// none is chosen) gives a condition that matches nothing.
int requestListCondition(ProcContext &c)
{
    QStringList types;
    for (const QString &part : c.text(0).split(u',')) {
        const QString type = part.trimmed();
        if (!isDigits(type) || type.size() > 4)
            throw DbError(QStringLiteral("نوع درخواست «%1» معتبر نيست").arg(type));
        types << QString::number(type.toInt());
    }
    const std::optional<Decimal> counterparty = c.decimal(1);
    const bool known = counterparty &&
                       c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aTarafeSanad WHERE TarafeSanadSN = ?"),
                                {c.arg(1)}).toInt() > 0;
    const QString condition =
        known ? QStringLiteral("DarkhastSn IN (SELECT DarkhastID FROM v_DarkhastHaMandeh WHERE ISNULL(Res1f, 0) <> 1 AND "
                               "Mandeh > 0) AND DarkhastType IN (%1) AND res1f = %2")
                    .arg(types.join(u','), counterparty->toString())
              : QStringLiteral("1<>1");
    ResultSet rows;
    rows.columns = {ColumnInfo{QStringLiteral("WhereCondition"), DbType::Text, {}}};
    rows.rows.append({condition});
    c.addResult(std::move(rows));
    return 0;
}

// The document print-out's rows: one per goods row, in row order, with its document's
// heading values. The quantity is the document's side (in below 101, out from 101); the
// requested quantity only where the document rests on a request or permit. The type and
// the eight further values of the long form are taken and not used: the key names the
// document. The totals flag comes back as "ChkSum" (1 for "vbChecked").
int documentPrintRows(ProcContext &c)
{
    const bool totals = dbvalue::toText(c.arg(10)).trimmed().compare(QLatin1String("vbChecked"), Qt::CaseInsensitive) == 0;
    ResultSet rows = c.query(
        QStringLiteral(
            "SELECT s.SanadSN, s.TarakoneshID, t.Dsc AS TarakoneshDsc, s.Shomareh, s.Date, ISNULL(s.MoaserDate, s.Date) AS MoaserDate, "
            "v.Dsc AS VemakDsc, n.Dsc AS NoeVemakDsc, p.Dsc AS TarafeSanadDsc, m.Shomareh AS MarjaShomareh, "
            "d.DarkhastDsc, j.MojavezDsc, s.Vaziyat, "
            "CASE WHEN s.Vaziyat >= 4 THEN N'نهايي' ELSE N'موقت' END AS VaziyatDsc, "
            "k.KalaCode, k.Dsc AS KalaDsc, u.Dsc AS VahedeSanjeshDsc, "
            "CASE WHEN s.TarakoneshID < 101 THEN r.MeghdareVaredeh ELSE r.MeghdareSadereh END AS Meghdar, "
            "CASE WHEN s.DarkhastID IS NULL AND s.MojavezID IS NULL THEN NULL ELSE r.MeghdareDarkhasti END AS MeghdareDarkhasti, "
            "CASE WHEN s.DarkhastID IS NULL AND s.MojavezID IS NULL THEN 0 ELSE 1 END AS HasReference, ? AS ChkSum "
            "FROM Vemak..aSanad s INNER JOIN Vemak..aRadifeSanad r ON r.SanadID = s.SanadSN "
            "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
            "LEFT JOIN Vemak..aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID "
            "LEFT JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
            "LEFT JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
            "LEFT JOIN Vemak..aNoeVemak n ON n.NoeVemakSN = s.NoeVemakID "
            "LEFT JOIN Vemak..aTarafeSanad p ON p.TarafeSanadSN = s.TarafeSanadID "
            "LEFT JOIN Vemak..aSanad m ON m.SanadSN = s.MarjaSanadID "
            "LEFT JOIN Vemak..v_Darkhast d ON d.DarkhastSN = s.DarkhastID "
            "LEFT JOIN Vemak..v_MojavezAll j ON j.MojavezSN = s.MojavezID "
            "WHERE s.SanadSN = ? ORDER BY r.RadifeSanadSN"),
        {totals ? 1 : 0, c.arg(0)});
    c.addResult(std::move(rows));
    return 0;
}

}  // namespace

void registerDocumentScreenProcedures()
{
    // The correction windows delete their rows under the second name, with the same rule.
    for (const char *name : {"Sp_aRadifeSanad_Delete", "aRadifeSanad_Delete"})
        registerProcedure({QString::fromLatin1(name), kWarehouse, {in("@RadifeSanadSN", kKeyType)}, deleteDocumentRow});
    registerProcedure({QStringLiteral("sp_ChangeESVaziyat2"), kWarehouse,
                       {in("@RadifeSanadSN", kKeyType), in("@From", DbType::Int16), in("@To", DbType::Int16)},
                       changeESVaziyat2});
    registerProcedure({QStringLiteral("spr_ResidOrHavaleh2"), kWarehouse,
                       {in("@SanadSN", kKeyType), in("@TarakoneshID", "varchar(50)"), in("@P1", "varchar(50)"),
                        in("@P2", "varchar(50)"), in("@P3", "varchar(50)"), in("@P4", "varchar(50)"), in("@P5", "varchar(50)"),
                        in("@P6", "varchar(50)"), in("@P7", "varchar(50)"), in("@P8", "varchar(50)"),
                        in("@ChkSum", "varchar(20)")},
                       documentPrintRows, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_ResidOrHavaleh"), kWarehouse,
                       {in("@SanadSN", kKeyType), in("@TarakoneshID", "varchar(50)")}, documentPrintRows,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("Sp_MojavezInfo"), kWarehouse, {inOut("@MojavezInfo", DbType::Text)}, permitInfo,
                       ProcAccess::ReadsOnly});
    for (const char *name : {"SP_DarkhatHavaleh", "SP_DarkhatHavaleh_1"}) {
        registerProcedure({QString::fromLatin1(name), kWarehouse,
                           {in("@DarkhastTypes", "varchar(50)"), in("@TarafeSanadID", kKeyType)}, requestListCondition,
                           ProcAccess::ReadsOnly});
    }
}

}  // namespace vemak::server
