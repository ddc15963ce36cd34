// GetPaymankaInfo and GetPaymankaInfo_Rial: the contractor kardex summaries the kardex report
// family prints. Both read the kardex lines as the document-line reports count them (a
// kardex row issues MeghdareSadereh and takes back MeghdareVaredeh; each material a
// returned product consumed goes back as its quantity with its savings), so that the
// balance of a summary row equals the last running balance of its document lines.
//
// Arguments, by position: reserved, contractor keys ("12.101,15.101,-1"; no key and -1 mean
// every contractor, a counterparty with IsTabadol 1), from/to item code, from/to item group code (empty: open), from/to date
// (six or eight digits, the stored-date rule), state (1 rows of Status 1, else every row),
// contractor-type keys, document number, reference number, receiving warehouse (0 or Null:
// any), mode. The mode chooses the grouping and the columns (see kSummaryModes).

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

#include <map>

namespace vemak::server {

namespace {

// Every kardex line with what the summaries group and filter on; %1 holds the conditions
// both halves share, on r (the kardex row), h (its kardex) and the line's item k and group g.
const QString kSummaryLines = QStringLiteral(
    "SELECT r.Date, r.Status, h.TarafeSanadID, s.Dsc, h.PaykardexSn, k.KalaSN, k.KalaCode, k.Dsc, v.Dsc, g.GorooheKalaCode, "
    "g.Dsc, ISNULL(t.DisplayName, t.Dsc), r.MeghdareSadereh, r.MeghdareVaredeh, NULL, NULL, NULL, r.RialSadereh, "
    "r.RialVaredeh, r.ShomarehSanad, w.Dsc, r.VaznAzmayesh, r.vaznStd, 0 AS LineKind, r.PayRadifekardexSn AS LineKey "
    "FROM aPayRadifekardex r INNER JOIN aPaykardex h ON h.PaykardexSn = r.PaykardexID "
    "INNER JOIN aTarafeSanad s ON s.TarafeSanadSN = h.TarafeSanadID INNER JOIN aKala k ON k.KalaSN = r.KalaID "
    "LEFT OUTER JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
    "LEFT OUTER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID "
    "LEFT OUTER JOIN aPayTarakonesh t ON t.PayTarakoneshSn = r.PayTarakoneshID "
    "LEFT OUTER JOIN aRadifeSanad d ON d.RadifeSanadSN = r.RadifeSanadID LEFT OUTER JOIN aSanad a ON a.SanadSN = d.SanadID "
    "LEFT OUTER JOIN aVemak w ON w.VemakSN = a.VemakID WHERE 1 = 1 %1 "
    "UNION ALL "
    "SELECT r.Date, r.Status, h.TarafeSanadID, s.Dsc, h.PaykardexSn, k.KalaSN, k.KalaCode, k.Dsc, v.Dsc, g.GorooheKalaCode, "
    "g.Dsc, ISNULL(t.DisplayName, t.Dsc), NULL, m.Meghdare, m.meghdareAll_m, m.meghdare_m, m.meghdare_P, NULL, m.Rial, "
    "r.ShomarehSanad, w.Dsc, r.VaznAzmayesh, r.vaznStd, 1, m.payMavadMasrafiSn "
    "FROM apayMavadMasrafi m INNER JOIN aPayRadifekardex r ON r.PayRadifekardexSn = m.PayRadifekardexID "
    "INNER JOIN aPaykardex h ON h.PaykardexSn = r.PaykardexID INNER JOIN aTarafeSanad s ON s.TarafeSanadSN = h.TarafeSanadID "
    "INNER JOIN aKala k ON k.KalaSN = m.KalaID "
    "LEFT OUTER JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
    "LEFT OUTER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID "
    "LEFT OUTER JOIN aPayTarakonesh t ON t.PayTarakoneshSn = r.PayTarakoneshID "
    "LEFT OUTER JOIN aRadifeSanad d ON d.RadifeSanadSN = r.RadifeSanadID LEFT OUTER JOIN aSanad a ON a.SanadSN = d.SanadID "
    "LEFT OUTER JOIN aVemak w ON w.VemakSN = a.VemakID WHERE 1 = 1 %1 "
    "ORDER BY 7, 1, 20, 24, 25");

enum SummaryLineColumn {
    LDate, LStatus, LContractor, LContractorName, LKardex, LItem, LItemCode, LItemName, LUnit, LGroupCode, LGroupName,
    LTypeName, LIssued, LReturned, LSavings, LShare, LSurplus, LRialIssued, LRialReturned, LNumber, LWarehouse, LLab, LStd,
};

void summaryRange(QString &where, QVariantList &params, const QString &column, const QString &from, const QString &to)
{
    // Codes compare as the texts they are; an empty end is open.
    if (!from.trimmed().isEmpty()) {
        where += QStringLiteral(" AND %1 >= ?").arg(column);
        params << from.trimmed();
    }
    if (!to.trimmed().isEmpty()) {
        where += QStringLiteral(" AND %1 <= ?").arg(column);
        params << to.trimmed();
    }
}

int summaryDay(const shamsi::Date &d)
{
    return d.year * 10000 + d.month * 100 + d.day;
}

Decimal summaryFigure(const QVariant &v)
{
    return dbvalue::toDecimal(v).value_or(Decimal());
}

// One summary row while the lines are added up.
struct SummaryRow {
    QVector<QVariant> first;  // the first line of the row, for its names
    Decimal opening, openingRial, issued, returned, savings, share, surplus, rialIssued, rialReturned;
};

// The grouping of a mode, as an ordered text key of the line, and the row's columns.
QString summaryKey(int mode, const QVector<QVariant> &l)
{
    const auto t = [&](int c) { return dbvalue::toText(l.at(c)); };
    switch (mode) {
    case 0:
        return t(LGroupCode) + u'\x1f' + t(LItemCode);
    case 1:
        return t(LItemCode) + u'\x1f' + t(LContractorName) + u'\x1f' + t(LKardex);
    case 2:
        return t(LGroupCode) + u'\x1f' + t(LItemCode) + u'\x1f' + t(LTypeName) + u'\x1f' + t(LContractorName) + u'\x1f' +
               t(LContractor);
    case 4:
        return t(LContractorName) + u'\x1f' + t(LContractor) + u'\x1f' + t(LItemCode);
    default:
        // Per receipt document and material: two materials of one receipt are two rows.
        return t(LContractorName) + u'\x1f' + t(LContractor) + u'\x1f' + t(LNumber).rightJustified(12, u'0') + u'\x1f' +
               t(LWarehouse) + u'\x1f' + t(LItemCode);
    }
}

QString keyText(const QVariant &v)
{
    return summaryFigure(v).normalized().toString();
}

ResultSet summaryResult(int mode, bool rial, const std::map<QString, SummaryRow> &rows)
{
    ResultSet out;
    const auto column = [&](const char *name, DbType type) { out.columns << resultColumn(QString::fromLatin1(name), type); };
    const bool balances = mode <= 2;
    if (mode == 2)
        column("GorooheKalaCode", DbType::Text);
    if (mode == 1 || mode >= 4)
        column(mode == 5 ? "Tarafesanad" : "TarafeSanad", DbType::Text);
    column("GKala", DbType::Text);
    column("KalaCode", DbType::Text);
    column(mode == 2 ? "kalaName" : "KalaName", DbType::Text);
    if (mode == 2)
        column("TarakoneshDsc", DbType::Text);
    column("Vahed", DbType::Text);
    if (mode == 2)
        column("TarafeSanad", DbType::Text);
    if (mode == 5) {
        column("ShomarehSanad", DbType::Int64);
        column("VemakName", DbType::Text);
        column("MeghdareVaredeh", DbType::Decimal);
        column("VaznAzmayesh", DbType::Decimal);
        column("VaznStd", DbType::Decimal);
    }
    if (balances) {
        for (const char *name : {"MojodiAvalDore", "MeghdareVaredeh", "MeghdareSadereh", "Mandeh"})
            column(name, DbType::Decimal);
        if (rial)
            for (const char *name : {"RialVaredeh", "RialSadereh", "MandehRial"})
                column(name, DbType::Decimal);
    } else {
        for (const char *name : {"MeghdareAll_m", "Meghdare_m", "Meghdare_P"})
            column(name, DbType::Decimal);
    }
    if (mode != 2 && mode != 5)
        column("hyper", DbType::Text);

    for (const auto &[key, r] : rows) {
        const QVector<QVariant> &l = r.first;
        QVector<QVariant> row;
        if (mode == 2)
            row << l.at(LGroupCode);
        if (mode == 1 || mode >= 4)
            row << l.at(LContractorName);
        row << l.at(LGroupName) << l.at(LItemCode) << l.at(LItemName);
        if (mode == 2)
            row << l.at(LTypeName);
        row << l.at(LUnit);
        if (mode == 2)
            row << l.at(LContractorName);
        if (mode == 5)
            row << l.at(LNumber) << l.at(LWarehouse) << decimalValue(r.returned) << l.at(LLab) << l.at(LStd);
        if (balances) {
            row << decimalValue(r.opening) << decimalValue(r.returned) << decimalValue(r.issued)
                << decimalValue(r.opening + r.issued - r.returned - r.savings);
            if (rial)
                row << decimalValue(r.rialReturned) << decimalValue(r.rialIssued)
                    << decimalValue(r.openingRial + r.rialIssued - r.rialReturned);
        } else {
            row << decimalValue(r.savings) << decimalValue(r.share) << decimalValue(r.surplus);
        }
        // The link the next report of the drill-down takes apart.
        if (mode == 0)
            row << l.at(LItemCode);
        else if (mode == 1)
            row << QVariant(keyText(l.at(LKardex)) + u',' + keyText(l.at(LItem)));
        else if (mode == 4)
            row << QVariant(keyText(l.at(LContractor)) + u',' + dbvalue::toText(l.at(LItemCode)));
        out.rows << row;
    }
    return out;
}

int paymankaInfo(ProcContext &c, bool rial)
{
    const int mode = int(c.integer(13, 0));
    if (mode != 0 && mode != 1 && mode != 2 && mode != 4 && mode != 5)
        throw DbError(QStringLiteral("نوع گزارش كاردكس پيمانكاران صحيح نيست: %1").arg(mode));
    QString where;
    QVariantList params;
    // A list naming nobody is every contractor the screens list (IsTabadol 1), never the
    // kardexes of other counterparties.
    const QList<Decimal> contractors = keyListArgument(c.text(1));
    if (contractors.isEmpty())
        where += QStringLiteral(" AND s.IsTabadol = 1");
    appendKeysIn(where, params, QStringLiteral("h.TarafeSanadID"), contractors);
    summaryRange(where, params, QStringLiteral("k.KalaCode"), c.text(2), c.text(3));
    summaryRange(where, params, QStringLiteral("g.GorooheKalaCode"), c.text(4), c.text(5));
    if (c.integer(8, 4) == 1)
        where += QStringLiteral(" AND r.Status = 1");
    appendKeysIn(where, params, QStringLiteral("r.PayTarakoneshID"), keyListArgument(c.text(9)));
    if (!c.text(10).trimmed().isEmpty()) {
        where += QStringLiteral(" AND CAST(r.ShomarehSanad AS varchar(20)) = ?");
        params << c.text(10).trimmed();
    }
    if (!c.text(11).trimmed().isEmpty()) {
        where += QStringLiteral(" AND r.shomarehMarja = ?");
        params << c.text(11).trimmed();
    }
    // A receiving warehouse keeps the imported rows whose document is of that warehouse.
    if (const std::optional<Decimal> vemak = c.decimal(12); vemak && !vemak->isZero()) {
        where += QStringLiteral(" AND a.VemakID = ?");
        params << decimalValue(*vemak);
    }
    const std::optional<shamsi::Date> from = dateOfArgument(digitsDate(c.text(6)));
    const std::optional<shamsi::Date> to = dateOfArgument(digitsDate(c.text(7)));
    const ResultSet lines = c.query(kSummaryLines.arg(where), params + params);

    std::map<QString, SummaryRow> rows;
    const bool balances = mode <= 2;
    for (const QVector<QVariant> &l : lines.rows) {
        const std::optional<shamsi::Date> day = shamsi::parseText(dbvalue::toText(l.at(LDate)));
        const int d = day ? summaryDay(*day) : 0;
        if (to && d > summaryDay(*to))
            continue;
        const bool before = from && d < summaryDay(*from);
        // Savings and surplus are of the period only; balances carry what came before.
        if (before && !balances)
            continue;
        if (!balances && dbvalue::isNull(l.at(LSavings)))
            continue;
        SummaryRow &r = rows[summaryKey(mode, l)];
        if (r.first.isEmpty())
            r.first = l;
        const Decimal issued = summaryFigure(l.at(LIssued));
        const Decimal returned = summaryFigure(l.at(LReturned));
        const Decimal savings = summaryFigure(l.at(LSavings));
        const Decimal rialIssued = summaryFigure(l.at(LRialIssued));
        const Decimal rialReturned = summaryFigure(l.at(LRialReturned));
        if (before) {
            r.opening += issued - returned - savings;
            r.openingRial += rialIssued - rialReturned;
            continue;
        }
        r.issued += issued;
        r.returned += returned;
        r.savings += savings;
        r.share += summaryFigure(l.at(LShare));
        r.surplus += summaryFigure(l.at(LSurplus));
        r.rialIssued += rialIssued;
        r.rialReturned += rialReturned;
    }
    c.addResult(summaryResult(mode, rial, rows));
    return 0;
}

int getPaymankaInfo(ProcContext &c)
{
    return paymankaInfo(c, false);
}

int getPaymankaInfoRial(ProcContext &c)
{
    return paymankaInfo(c, true);
}

QList<ProcParam> summaryParams()
{
    return {in("@Identifier", "varchar(20)"), in("@TarafesanadID", "varchar(max)"), in("@FKala", "varchar(20)"),
            in("@TKala", "varchar(20)"), in("@FGKala", "varchar(20)"), in("@TGKala", "varchar(20)"),
            in("@FDate", "varchar(10)"), in("@TDate", "varchar(10)"), in("@Status", DbType::Int32),
            in("@PayTarakonesh", "varchar(max)"), in("@ShomarehSanad", "varchar(20)"), in("@ShomarehMarja", "varchar(50)"),
            in("@VemakID", kKeyType), in("@Mode", DbType::Int32)};
}

}  // namespace

void registerKardexSummaryProcedures()
{
    registerProcedure({QStringLiteral("GetPaymankaInfo"), kWarehouse, summaryParams(), getPaymankaInfo, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("GetPaymankaInfo_Rial"), kWarehouse, summaryParams(), getPaymankaInfoRial,
                       ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
