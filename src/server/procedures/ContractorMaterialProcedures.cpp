// The contractor kardex's material reports: what each receipt of a warehouse brought back
// against what the kardex consumed of it (Sp_GetKardexPayVemakInfo, into the session's
// #TOutput), and the raw materials used for the products the contractors returned
// (SP_RptKardexProductMaterial_TotalProduct and _PerDoc, as result sets).
//
// Key lists arrive as comma-separated texts; every part must be a number, so a text is never
// spliced into a statement. A kardex's year (sal) may be stored with two or four digits, and
// a year argument likewise: both are read by the two-digit year rule (50-99 the 1300s).

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

#include <map>

namespace vemak::server {

namespace {

constexpr int kShareScale = 8;

void materialDates(QString &where, QVariantList &params, const QString &column, const QVariant &from, const QVariant &to)
{
    const shamsi::StoredCondition range = storedDateRange(column, from, to);
    where += QStringLiteral(" AND ") + range.sql;
    params += range.params;
}

Decimal materialFigure(const QVariant &v)
{
    return dbvalue::toDecimal(v).value_or(Decimal());
}

// Sp_GetKardexPayVemakInfo (from, to, warehouse, warehouse types, input transactions): one
// #TOutput row per received document row that a contractor kardex imported, with the
// kardex's consumption of that goods in the period shared by what each receipt brought back.
int getKardexPayVemakInfo(ProcContext &c)
{
    if (!c.callerTableExists(QStringLiteral("#TOutput")))
        throw DbError(QStringLiteral("جدول موقت #TOutput ساخته نشده است"));
    const QList<Decimal> types = keyListArgument(c.text(3));
    const QList<Decimal> transactions = keyListArgument(c.text(4));
    const QVariant from = digitsDate(c.text(0));
    const QVariant to = digitsDate(c.text(1));

    QString documents;
    QVariantList documentParams;
    // No warehouse (0) reads the receipts of every warehouse.
    if (const std::optional<Decimal> vemak = c.decimal(2); vemak && !vemak->isZero()) {
        documents += QStringLiteral(" AND a.VemakID = ?");
        documentParams << decimalValue(*vemak);
    }
    appendKeysIn(documents, documentParams, QStringLiteral("a.NoeVemakID"), types);
    appendKeysIn(documents, documentParams, QStringLiteral("a.TarakoneshID"), transactions);
    materialDates(documents, documentParams, QStringLiteral("a.MoaserDate"), from, to);

    // The period's consumption of the goods in the kardex, and what its receipts brought back.
    QString consumed = QStringLiteral("1 = 1");
    QVariantList consumedParams;
    materialDates(consumed, consumedParams, QStringLiteral("x.Date"), from, to);
    const QString lines = QStringLiteral(
        "SELECT d.RadifeSanadSN, g.Dsc, k.Dsc, dbo.FDate(a.MoaserDate), CAST(a.Shomareh AS varchar(20)), d.MeghdareVaredeh, "
        "r.MeghdareVaredeh, "
        "(SELECT SUM(m.Meghdare) FROM apayMavadMasrafi m INNER JOIN aPayRadifekardex x ON x.PayRadifekardexSn = m.PayRadifekardexID "
        " WHERE x.PaykardexID = r.PaykardexID AND m.KalaID = d.KalaID AND %2), "
        "(SELECT SUM(x.MeghdareVaredeh) FROM aPayRadifekardex x WHERE x.PaykardexID = r.PaykardexID AND x.KalaID = d.KalaID "
        " AND x.RadifeSanadID IS NOT NULL AND %2) "
        "FROM aRadifeSanad d INNER JOIN aSanad a ON a.SanadSN = d.SanadID "
        "INNER JOIN aTarakonesh t ON t.TarakoneshID = a.TarakoneshID "
        "INNER JOIN aPayRadifekardex r ON r.RadifeSanadID = d.RadifeSanadSN "
        "INNER JOIN aKala k ON k.KalaSN = d.KalaID LEFT OUTER JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
        "WHERE t.Input = 1 AND d.MeghdareVaredeh IS NOT NULL %1 ORDER BY d.RadifeSanadSN");
    const ResultSet rows = c.query(lines.arg(documents, consumed), consumedParams + consumedParams + documentParams);

    struct Output {
        QVector<QVariant> names;
        Decimal received;
        WideFigure share;
    };
    std::map<Decimal, Output> perRow;
    for (const QVector<QVariant> &l : rows.rows) {
        Output &o = perRow[materialFigure(l.at(0))];
        if (o.names.isEmpty()) {
            o.names = {l.at(1), l.at(2), l.at(3), l.at(4)};
            o.received = materialFigure(l.at(5));
        }
        const Decimal broughtBack = materialFigure(l.at(8));
        if (!broughtBack.isZero())
            o.share += WideFigure::divide(WideFigure(materialFigure(l.at(7))) * materialFigure(l.at(6)), broughtBack, kShareScale);
    }
    for (const auto &[key, o] : perRow)
        c.exec(QStringLiteral("INSERT INTO #TOutput (GKalaName, KalaName, MoaserDate, Shomareh, MeghdareVaredeh, NesbatMeghdar, "
                              "moghayerat) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {o.names.at(0), o.names.at(1), o.names.at(2), o.names.at(3), decimalValue(o.received), decimalValue(o.share.toDecimal()),
                decimalValue((o.received - o.share).toDecimal())});
    return 0;
}

enum MaterialLine {
    MSal, MContractorName, MContractor, MProductCode, MProductName, MRow, MNumber, MDate, MReturned, MRialReturned, MStd, MLab,
    MMaterialCode, MMaterialName, MUsed, MRialUsed,
};

// The consumed-material lines of the products returned up to the date into the kardexes of
// the year, of the listed contractors (none listed: every one).
ResultSet materialLines(ProcContext &c)
{
    const qint64 yearArgument = c.integer(0, -1);
    if (yearArgument < 0 || (yearArgument >= 100 && (yearArgument < 1300 || yearArgument > 1499)))
        throw DbError(QStringLiteral("سال گزارش صحيح نيست: %1").arg(c.text(0)));
    const int year = yearArgument < 100 ? shamsi::yearFromTwoDigits(int(yearArgument)) : int(yearArgument);
    QString where = QStringLiteral(" AND h.sal IN (?, ?)");
    QVariantList params{year, year % 100};
    appendKeysIn(where, params, QStringLiteral("h.TarafeSanadID"), keyListArgument(c.text(1)));
    materialDates(where, params, QStringLiteral("r.Date"), QVariant(), digitsDate(c.text(2)));
    return c.query(QStringLiteral(
                       "SELECT %1, s.Dsc, h.TarafeSanadID, p.KalaCode, p.Dsc, r.PayRadifekardexSn, r.ShomarehSanad, dbo.FDate(r.Date), "
                       "r.MeghdareVaredeh, r.RialVaredeh, r.vaznStd, r.VaznAzmayesh, mk.KalaCode, mk.Dsc, m.Meghdare, m.Rial "
                       "FROM apayMavadMasrafi m INNER JOIN aPayRadifekardex r ON r.PayRadifekardexSn = m.PayRadifekardexID "
                       "INNER JOIN aPaykardex h ON h.PaykardexSn = r.PaykardexID "
                       "INNER JOIN aTarafeSanad s ON s.TarafeSanadSN = h.TarafeSanadID INNER JOIN aKala p ON p.KalaSN = r.KalaID "
                       "LEFT OUTER JOIN aKala mk ON mk.KalaSN = m.KalaID "
                       "WHERE r.MeghdareVaredeh > 0 %2 "
                       "ORDER BY s.Dsc, h.TarafeSanadID, p.KalaCode, r.Date, r.ShomarehSanad, r.PayRadifekardexSn, mk.KalaCode")
                       .arg(year)
                       .arg(where),
                   params);
}

ResultSet materialResult(std::initializer_list<std::pair<const char *, DbType>> columns)
{
    ResultSet out;
    for (const auto &[name, type] : columns)
        out.columns << resultColumn(QString::fromLatin1(name), type);
    return out;
}

// SP_RptKardexProductMaterial_TotalProduct (year, contractors, to date): per contractor,
// product and material, the product's returned quantity and rials and the material used.
int rptKardexProductMaterialTotal(ProcContext &c)
{
    const ResultSet lines = materialLines(c);
    struct Total {
        QVector<QVariant> first;
        Decimal used, rialUsed;
    };
    // Product figures count each kardex row once, whatever number of materials it used.
    std::map<QString, Decimal> productReturned, productRial;
    std::map<QString, QList<Decimal>> productRows;
    std::map<QString, Total> totals;
    const auto text = [](const QVector<QVariant> &l, int column) { return dbvalue::toText(l.at(column)); };
    for (const QVector<QVariant> &l : lines.rows) {
        const QString product = text(l, MContractorName) + u'\x1f' + text(l, MContractor) + u'\x1f' + text(l, MProductCode);
        const Decimal row = materialFigure(l.at(MRow));
        if (!productRows[product].contains(row)) {
            productRows[product] << row;
            productReturned[product] += materialFigure(l.at(MReturned));
            productRial[product] += materialFigure(l.at(MRialReturned));
        }
        Total &t = totals[product + u'\x1f' + text(l, MMaterialCode)];
        if (t.first.isEmpty())
            t.first = l;
        t.used += materialFigure(l.at(MUsed));
        t.rialUsed += materialFigure(l.at(MRialUsed));
    }
    ResultSet out = materialResult({{"Sal", DbType::Int32}, {"peymankar", DbType::Text}, {"productCode", DbType::Text},
                                    {"ProductDsc", DbType::Text}, {"MeghdareVaredeh", DbType::Decimal},
                                    {"RialVaredeh", DbType::Decimal}, {"mavadCode", DbType::Text}, {"Mavad", DbType::Text},
                                    {"meghdare", DbType::Decimal}, {"Rial", DbType::Decimal}});
    for (const auto &[key, t] : totals) {
        const QVector<QVariant> &l = t.first;
        const QString product = key.section(u'\x1f', 0, 2);
        out.rows << QVector<QVariant>{l.at(MSal),          l.at(MContractorName),    l.at(MProductCode),
                                      l.at(MProductName),  decimalValue(productReturned[product]),
                                      decimalValue(productRial[product]),
                                      l.at(MMaterialCode), l.at(MMaterialName),      decimalValue(t.used),
                                      decimalValue(t.rialUsed)};
    }
    c.addResult(std::move(out));
    return 0;
}

// SP_RptKardexProductMaterial_PerDoc (year, contractors, to date): per returned product row
// and material, with its document number, date and the two weights.
int rptKardexProductMaterialPerDoc(ProcContext &c)
{
    const ResultSet lines = materialLines(c);
    ResultSet out = materialResult({{"Sal", DbType::Int32}, {"peymankar", DbType::Text}, {"ProductCode", DbType::Text},
                                    {"product", DbType::Text}, {"shomarehsanad", DbType::Int64}, {"DocDate", DbType::Text},
                                    {"MeghdareVaredeh", DbType::Decimal}, {"Rial", DbType::Decimal}, {"VaznStd", DbType::Decimal},
                                    {"VaznAzmayesh", DbType::Decimal}, {"KalaCode", DbType::Text}, {"Material", DbType::Text},
                                    {"MMeghdar", DbType::Decimal}, {"MRial", DbType::Decimal}});
    for (const QVector<QVariant> &l : lines.rows)
        out.rows << QVector<QVariant>{l.at(MSal),          l.at(MContractorName), l.at(MProductCode), l.at(MProductName),
                                      l.at(MNumber),       l.at(MDate),           l.at(MReturned),    l.at(MRialReturned),
                                      l.at(MStd),          l.at(MLab),            l.at(MMaterialCode), l.at(MMaterialName),
                                      l.at(MUsed),         l.at(MRialUsed)};
    c.addResult(std::move(out));
    return 0;
}

QList<ProcParam> productMaterialParams()
{
    return {in("@Sal", DbType::Int32), in("@TarafeSanadID", "varchar(max)"), in("@TDate", "varchar(10)")};
}

}  // namespace

void registerContractorMaterialProcedures()
{
    registerProcedure({QStringLiteral("Sp_GetKardexPayVemakInfo"), kWarehouse,
                       {in("@FDate", "varchar(10)"), in("@TDate", "varchar(10)"), in("@VemakID", kKeyType),
                        in("@NoeVemak", "varchar(max)"), in("@Tarakonesh", "varchar(max)")},
                       getKardexPayVemakInfo, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("SP_RptKardexProductMaterial_TotalProduct"), kWarehouse, productMaterialParams(),
                       rptKardexProductMaterialTotal, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("SP_RptKardexProductMaterial_PerDoc"), kWarehouse, productMaterialParams(),
                       rptKardexProductMaterialPerDoc, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
