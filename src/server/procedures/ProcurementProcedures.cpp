// The procurement side as the warehouse reads it: the invoices behind a document row, the
// invoices of a period with the receipts tied to them, and the record set of the money
// document print-out. The invoice link of receipt rows is Dededizer..tfactorhaxsanad
// (docs/procurement.md). Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "server/engine/Functions.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QStringList>

namespace vemak::server {

namespace {

// The invoices linked to a document row: their keys as the invoice grid writes them,
// joined by commas without blanks, in key order; empty without any.
int getRadifeSanadFactorSNs(ProcContext &c)
{
    const ResultSet keys = c.query(QStringLiteral("SELECT DISTINCT h.FactorID FROM Dededizer..tfactorhaxsanad x "
                                                  "INNER JOIN Dededizer..tFactorHa h ON h.FactorHaSN = x.FactorHaID "
                                                  "WHERE x.RadifeSanadID = ? ORDER BY h.FactorID"),
                                   {c.arg(0)});
    QStringList list;
    for (const auto &row : keys.rows)
        list << dbvalue::toText(row.value(0));
    c.setOut(1, list.join(u','));
    return 0;
}

// One row per link of an invoice dated in the range (either stored form; the ends
// included), of the supplier (0: any) or of the payment order (NULL: any).
constexpr char kResidFactorQuery[] =
    "SELECT f.FactorSN, f.ShomarehFactor, COALESCE(CAST(s.Shomareh AS TEXT), x.shomareh), "
    "COALESCE(s.Date, x.SanadDate), f.TarafeSanadID "
    "FROM tFactor f "
    "INNER JOIN tFactorHa h ON h.FactorID = f.FactorSN "
    "INNER JOIN tfactorhaxsanad x ON x.FactorHaID = h.FactorHaSN "
    "LEFT JOIN aSanad s ON s.SanadSN = x.SanadID "
    "WHERE replace(FDate(f.Date), '/', '') BETWEEN replace(FDate(?1), '/', '') AND replace(FDate(?2), '/', '') "
    "AND (?3 IS NULL OR ?3 = 0 OR f.TarafeSanadID = ?3) "
    "AND (?4 IS NULL OR f.ShomarehDastoorPardakht = CAST(?4 AS TEXT)) "
    "ORDER BY f.FactorSN, x.FactorHaXSanadSN";

// The lines of the money document print-out. Flag 0: one line per goods row with its money
// values summed over its money rows; flag 1: one line per money row with its cost kind, the
// row's quantities on its first line only, so that totals summed over every line stay the
// row's. A rate is the value over the quantity, NULL for a quantity of 0.
int sanadRialReport(ProcContext &c)
{
    const QVariant sanad = c.arg(0);
    const bool byKind = c.integer(1) == 1;
    const ResultSet header = c.query(
        QStringLiteral("SELECT t.Dsc AS tarakonesh_name, v.Dsc AS vemak_name, n.Dsc AS noevemak_name, s.Shomareh, "
                       "ts.Dsc AS tarafesanad_name, COALESCE(m.MojavezNo, d.DarkhastNo) AS darkhastno, "
                       "dbo.FormatDate(ISNULL(s.MoaserDate, s.Date)) AS moaserdate "
                       "FROM aSanad s "
                       "INNER JOIN aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
                       "INNER JOIN aVemak v ON v.VemakSN = s.VemakID "
                       "LEFT JOIN aNoeVemak n ON n.NoeVemakSN = s.NoeVemakID "
                       "LEFT JOIN aTarafeSanad ts ON ts.TarafeSanadSN = s.TarafeSanadID "
                       "LEFT JOIN tMojavez m ON m.MojavezSN = s.MojavezID "
                       "LEFT JOIN tDarkhast d ON d.DarkhastSN = s.DarkhastID "
                       "WHERE s.SanadSN = ?"),
        {sanad});
    const ResultSet goods = c.query(QStringLiteral("SELECT r.RadifeSanadSN, k.KalaCode, k.Dsc, u.Dsc, r.MeghdareVaredeh, "
                                                   "r.MeghdareSadereh FROM aRadifeSanad r "
                                                   "LEFT JOIN aKala k ON k.KalaSN = r.KalaID "
                                                   "LEFT JOIN aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID "
                                                   "WHERE r.SanadID = ? ORDER BY r.Tartib, r.RadifeSanadSN"),
                                    {sanad});
    const ResultSet money = c.query(QStringLiteral("SELECT a.RadifeSanadID, a.GheymateVaredeh, a.GheymateSadereh, h.Name "
                                                   "FROM aRialeSanad a LEFT JOIN aNoeHazine h ON h.NoeHazine_Sn = a.aNoehazineID "
                                                   "WHERE a.SanadID = ? ORDER BY a.RadifeSanadID, a.RialeSanadSN"),
                                    {sanad});

    ResultSet out;
    const struct {
        const char *name;
        DbType type;
    } columns[] = {{"tarakonesh_name", DbType::Text},    {"vemak_name", DbType::Text},
                   {"noevemak_name", DbType::Text},      {"shomareh", DbType::Int64},
                   {"tarafesanad_name", DbType::Text},   {"darkhastno", DbType::Int64},
                   {"moaserdate", DbType::Text},         {"kalacode", DbType::Text},
                   {"kala_name", DbType::Text},          {"vahedesanjesh_name", DbType::Text},
                   {"meghdarevaredeh", DbType::Decimal}, {"meghdaresadereh", DbType::Decimal},
                   {"gheymatevaredeh", DbType::Decimal}, {"gheymatesadereh", DbType::Decimal},
                   {"Nerkh_varedeh", DbType::Decimal},   {"Nerkh_sadereh", DbType::Decimal},
                   {"noehazine_name", DbType::Text}};
    for (const auto &col : columns)
        out.columns.append(ColumnInfo{QString::fromLatin1(col.name), col.type, {}});
    if (header.isEmpty()) {
        c.addResult(out);
        return 0;
    }
    const QVector<QVariant> &head = header.rows.first();

    auto sum = [](const QVariant &a, const QVariant &b) -> QVariant {
        if (dbvalue::isNull(b))
            return a;
        const Decimal left = dbvalue::toDecimal(a).value_or(Decimal());
        return decimalValue(left + dbvalue::toDecimal(b).value_or(Decimal()));
    };
    auto rate = [](const QVariant &value, const QVariant &quantity) -> QVariant {
        const auto q = dbvalue::toDecimal(quantity);
        const auto v = dbvalue::toDecimal(value);
        if (!q || !v || *q == Decimal())
            return {};
        return decimalValue(WideFigure::divide(*v, *q, 3).rounded(3).normalized());
    };
    auto line = [&](const QVector<QVariant> &row, const QVariant &in, const QVariant &outQty, const QVariant &valueIn,
                    const QVariant &valueOut, const QVariant &kind, const QVariant &rateIn, const QVariant &rateOut) {
        QVector<QVariant> l = head;
        l << row.value(1) << row.value(2) << row.value(3) << in << outQty << valueIn << valueOut << rateIn << rateOut
          << kind;
        out.rows.append(l);
    };

    for (const QVector<QVariant> &row : goods.rows) {
        const QVariant key = row.value(0);
        QList<const QVector<QVariant> *> own;
        for (const QVector<QVariant> &m : money.rows)
            if (dbvalue::toDecimal(m.value(0)) == dbvalue::toDecimal(key))
                own.append(&m);
        const QVariant in = row.value(4);
        const QVariant outQty = row.value(5);
        if (!byKind || own.isEmpty()) {
            QVariant valueIn, valueOut;
            for (const auto *m : own) {
                valueIn = sum(valueIn, m->value(1));
                valueOut = sum(valueOut, m->value(2));
            }
            line(row, in, outQty, valueIn, valueOut, {}, rate(valueIn, in), rate(valueOut, outQty));
            continue;
        }
        bool first = true;
        for (const auto *m : own) {
            line(row, first ? in : QVariant(), first ? outQty : QVariant(), m->value(1), m->value(2), m->value(3),
                 rate(m->value(1), in), rate(m->value(2), outQty));
            first = false;
        }
    }
    c.addResult(out);
    return 0;
}

}  // namespace

void registerProcurementProcedures()
{
    registerProcedure({QStringLiteral("_sp_Get_RadifeSanad_FactorSNs"), kWarehouse,
                       {in("@RadifeSanadSN", kKeyType), out("@FactorSNs", DbType::Text)}, getRadifeSanadFactorSNs,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_srr"), kWarehouse, {in("@SanadSN", kKeyType), in("@Flag", "int")},
                       sanadRialReport, ProcAccess::ReadsOnly});
    addTableFunction({QStringLiteral("F_GetResidFactorPeriod"),
                      {QStringLiteral("FactorSN"), QStringLiteral("ShomarehFactor COLLATE TSQL"),
                       QStringLiteral("ShomarehSanad COLLATE TSQL"), QStringLiteral("SanadDate COLLATE TSQL"),
                       QStringLiteral("TarafeSanadID")},
                      4,
                      {},
                      QString::fromLatin1(kResidFactorQuery)});
}

}  // namespace vemak::server
