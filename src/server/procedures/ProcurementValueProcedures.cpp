// The money values that procurement gives warehouse receipts: the preview that fills the two
// session tables of the procurement money-value screen, and the write that records them in
// the documents' money rows.
//
// A receipt row qualifies when its document is final, handed to finance and not yet to
// accounting (VaziyateMali 1-3), of the chosen warehouses, types and transaction type, with
// its effective date and goods code in the ranges, among the listed document numbers and
// linked to the listed invoices when lists are given, and linked to at least one invoice
// row (Dededizer..tfactorhaxsanad). Its procurement value has three parts, each the sum over
// its links: purchase (tied quantity x the invoice row's unit price), other (the invoice's
// side costs and duties shared over its rows by amount, then over the invoice row's links by
// tied quantity) and materials (the invoice row's consumed materials shared over its links by
// tied quantity). Each part is rounded to whole rials; the value is their sum.
// docs/procurement.md holds the split with an example. Lists come as texts and are bound
// (dbo.ator), never pasted into a statement.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/ValuationHelpers.h"

#include <QHash>
#include <functional>
#include <map>

namespace vemak::server {

namespace {

// Rows of the session tables the write takes as its own: the cost kinds by Ref_Code.
constexpr int kPrvPurchaseCode = 1;
constexpr int kPrvOtherCode = 2;
constexpr int kPrvMaterialsCode = 3;
// A document handed to accounting keeps its money rows.
constexpr int kPrvHandedToAccounting = 4;
constexpr int kPrvRateScale = 3;
// Intermediate shares keep this many places before the parts are rounded to whole rials.
constexpr int kPrvShareScale = 6;

Decimal prvDecimal(const QVariant &v)
{
    return dbvalue::toDecimal(v).value_or(Decimal());
}

QString prvText(const Decimal &d)
{
    return d.normalized().toString();
}

struct PrvLine {
    QVariant sanad, radif, kala;
    QString vemak, number, date, tarafe, kalaCode, sharh, vahed;
    Decimal quantity, weight;
    Decimal held, purchase, other, materials;
    QVariant contractorRate;
};

// The list arguments: trimmed, NULL for an empty text so that "no list" is told apart.
QVariant prvList(ProcContext &c, int index)
{
    const QString t = c.text(index).trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The session tables as the screen makes them before each preview; a caller that did not
// make them gets them here, so the call still answers.
constexpr const char *kPrvSessionTables[][2] = {
    {"#RialSanadFromDededizer",
     "CREATE TABLE #RialSanadFromDededizer (SanadID decimal(18,3), RadifeSanadSN decimal(18,3), RialHKharid decimal(18,3), "
     "RialHOther decimal(18,3), RialMavad decimal(18,3))"},
    {"#spm_ViewRialeDededizer",
     "CREATE TABLE #spm_ViewRialeDededizer (HiddenSanadSN decimal(18,3), HiddenRadifeSanadSN decimal(18,3), "
     "VemakName varchar(100), Shomareh varchar(13), MoaserDate varchar(10), Tarafesanad varchar(100), KalaCode varchar(15), "
     "Sharh varchar(1000), VahedSanjesh varchar(20), MeghdareVaredeh varchar(20), RialVemak varchar(20), "
     "RialDededizer varchar(20), HazinehMavadMasrafi varchar(20), HazineFactor varchar(20), HazineHaml varchar(20), "
     "Moghayerat varchar(20), VaznStd decimal(18,3), Vazn decimal(18,3), NerkhPaymankar decimal(18,3), MaxNerkh varchar(20), "
     "MinNerkh varchar(20), AvgNerkh varchar(20))"}};

// spm_ViewRialeDededizer_Divided: see the head of the file. The first argument is unused; a
// document type that is no number matches nothing.
int prvViewRialeDededizer(ProcContext &c)
{
    for (const auto &table : kPrvSessionTables) {
        if (dbvalue::isNull(c.scalar(QStringLiteral("SELECT object_id('tempdb..%1')").arg(QLatin1String(table[0])))))
            c.exec(QString::fromLatin1(table[1]));
    }
    QStringList where{QStringLiteral("s.Vaziyat >= 4"), QStringLiteral("ISNULL(s.VaziyateMali, 0) BETWEEN 1 AND 3"),
                      QStringLiteral("s.VemakID IN (SELECT CONVERT(DECIMAL(18,3), col1) FROM dbo.ator(?))"),
                      QStringLiteral("s.NoeVemakID IN (SELECT CONVERT(DECIMAL(18,3), col1) FROM dbo.ator(?))"),
                      QStringLiteral("s.TarakoneshID = ?")};
    QVariantList params{c.text(1), c.text(2)};
    bool typeOk = false;
    const int type = c.text(3).trimmed().toInt(&typeOk);
    params << (typeOk ? QVariant(type) : QVariant());
    const shamsi::StoredCondition days = storedDateRange(QStringLiteral("r.SanadMoaserDate"), c.text(4).trimmed(), c.text(5).trimmed());
    where << days.sql;
    params << days.params;
    const auto goods = [&](int index, const char *op) {
        const QString code = c.text(index).trimmed();
        if (code.isEmpty())
            return;
        if (!isDigits(code))
            throw DbError(QStringLiteral("كد كالا درست نيست: %1").arg(code));
        where << QStringLiteral("CONVERT(bigint, k.KalaCode) %1 ?").arg(QLatin1String(op));
        params << code.toLongLong();
    };
    goods(6, ">=");
    goods(7, "<=");
    if (const QVariant numbers = prvList(c, 8); numbers.isValid()) {
        for (const QString &n : numbers.toString().split(u','))
            if (!isDigits(n.trimmed()))
                throw DbError(QStringLiteral("شماره سند بايد عدد صحيح باشد: %1").arg(n.trimmed()));
        where << QStringLiteral("s.Shomareh IN (SELECT CONVERT(bigint, col1) FROM dbo.ator(?))");
        params << numbers;
    }
    QString linked = QStringLiteral("EXISTS (SELECT 1 FROM Dededizer..tfactorhaxsanad x INNER JOIN Dededizer..tFactorHa h "
                                    "ON h.FactorHaSN = x.FactorHaID INNER JOIN Dededizer..tFactor f ON f.FactorSN = h.FactorID "
                                    "WHERE x.RadifeSanadID = r.RadifeSanadSN");
    if (const QVariant invoices = prvList(c, 9); invoices.isValid()) {
        linked += QStringLiteral(" AND f.ShomarehFactor IN (SELECT LTRIM(RTRIM(col1)) FROM dbo.ator(?))");
        params << invoices;
    }
    where << linked + u')';

    const ResultSet rows = c.query(
        QStringLiteral("SELECT r.SanadID, r.RadifeSanadSN, r.KalaID, v.Dsc, s.Shomareh, dbo.FDate(r.SanadMoaserDate), ts.Dsc, "
                       "k.KalaCode, k.Dsc, u.Dsc, ISNULL(r.MeghdareVaredeh, 0), ISNULL(k.Vazn, 0), "
                       "(SELECT SUM(ISNULL(m.GheymateVaredeh, 0)) FROM Vemak..aRialeSanad m WHERE m.RadifeSanadID = r.RadifeSanadSN) "
                       "FROM Vemak..aSanad s INNER JOIN Vemak..aRadifeSanad r ON r.SanadID = s.SanadSN "
                       "INNER JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
                       "LEFT JOIN Vemak..aTarafeSanad ts ON ts.TarafeSanadSN = s.TarafeSanadID "
                       "LEFT JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
                       "LEFT JOIN Vemak..aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID WHERE ")
            + where.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY v.Dsc, s.Shomareh, r.Tartib, r.RadifeSanadSN"),
        params);

    // Each link of a row with what its shares need: the invoice row's tied quantity over all
    // its links, the invoice's amount over its rows, its side costs and duties, and the
    // invoice row's consumed materials.
    constexpr char linksSql[] =
        "SELECT x.Meghdar, h.FeeVahed, h.Mablagh, h.NerkhPeymankar, "
        "(SELECT SUM(ISNULL(x2.Meghdar, 0)) FROM Dededizer..tfactorhaxsanad x2 WHERE x2.FactorHaID = h.FactorHaSN), "
        "(SELECT SUM(ISNULL(h2.Mablagh, 0)) FROM Dededizer..tFactorHa h2 WHERE h2.FactorID = h.FactorID), "
        "ISNULL((SELECT SUM(ISNULL(z.Mablagh, 0)) FROM Dededizer..tHazinehFactor z WHERE z.FactorID = h.FactorID), 0) "
        "+ ISNULL((SELECT SUM(ISNULL(a.Mablagh, 0)) FROM Dededizer..tAvarezeFactor a WHERE a.FactorID = h.FactorID), 0), "
        "ISNULL((SELECT SUM(ISNULL(m.Mablagh, 0)) FROM Dededizer..tFactorHaAmaliat m WHERE m.FactorHaID = h.FactorHaSN "
        "AND m.NoeAmaliat = 1), 0) "
        "FROM Dededizer..tfactorhaxsanad x INNER JOIN Dededizer..tFactorHa h ON h.FactorHaSN = x.FactorHaID "
        "WHERE x.RadifeSanadID = ? ORDER BY x.FactorHaXSanadSN";

    QList<PrvLine> lines;
    for (const QVector<QVariant> &row : rows.rows) {
        PrvLine l;
        l.sanad = row.value(0);
        l.radif = row.value(1);
        l.kala = row.value(2);
        l.vemak = dbvalue::toText(row.value(3));
        l.number = dbvalue::toText(row.value(4));
        l.date = dbvalue::toText(row.value(5));
        l.tarafe = dbvalue::toText(row.value(6));
        l.kalaCode = dbvalue::toText(row.value(7));
        l.sharh = dbvalue::toText(row.value(8));
        l.vahed = dbvalue::toText(row.value(9));
        l.quantity = prvDecimal(row.value(10));
        l.weight = prvDecimal(row.value(11));
        l.held = prvDecimal(row.value(12));
        WideFigure purchase, other, materials;
        const ResultSet links = c.query(QString::fromLatin1(linksSql), {l.radif});
        for (const QVector<QVariant> &x : links.rows) {
            const Decimal tied = prvDecimal(x.value(0));
            const Decimal tiedAll = prvDecimal(x.value(4));
            const Decimal invoiceAmount = prvDecimal(x.value(5));
            purchase += WideFigure(tied) * prvDecimal(x.value(1));
            if (tiedAll.isZero())
                continue;
            other += invoiceCostShare(prvDecimal(x.value(6)), prvDecimal(x.value(2)), invoiceAmount, tied, tiedAll, kPrvShareScale);
            materials += WideFigure::divide(WideFigure(prvDecimal(x.value(7))) * tied, tiedAll, kPrvShareScale);
            if (!l.contractorRate.isValid() && !dbvalue::isNull(x.value(3)))
                l.contractorRate = x.value(3);
        }
        l.purchase = wholeRials(purchase);
        l.other = wholeRials(other);
        l.materials = wholeRials(materials);
        lines.append(l);
    }

    // The goods' procurement rates among these rows: value over quantity, rows without a
    // quantity left out; the mean weighs each row by its quantity.
    struct Rates {
        std::optional<Decimal> max, min;
        Decimal value, quantity;
    };
    QHash<QString, Rates> rates;
    for (const PrvLine &l : std::as_const(lines)) {
        if (l.quantity.isZero())
            continue;
        const Decimal value = l.purchase + l.other + l.materials;
        const Decimal rate = WideFigure::divide(value, l.quantity, kPrvRateScale).rounded(kPrvRateScale);
        Rates &r = rates[dbvalue::toText(l.kala)];
        r.max = r.max ? std::max(*r.max, rate) : rate;
        r.min = r.min ? std::min(*r.min, rate) : rate;
        r.value += value;
        r.quantity += l.quantity;
    }

    c.exec(QStringLiteral("DELETE FROM #spm_ViewRialeDededizer"));
    c.exec(QStringLiteral("DELETE FROM #RialSanadFromDededizer"));
    for (const PrvLine &l : std::as_const(lines)) {
        const Decimal value = l.purchase + l.other + l.materials;
        const auto r = rates.constFind(dbvalue::toText(l.kala));
        const bool rated = r != rates.cend();
        c.exec(QStringLiteral("INSERT INTO #spm_ViewRialeDededizer VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {l.sanad, l.radif, l.vemak, l.number, l.date, l.tarafe, l.kalaCode, l.sharh, l.vahed, prvText(l.quantity),
                prvText(l.held), prvText(value), prvText(l.materials), prvText(l.purchase), prvText(l.other),
                prvText(value - l.held), decimalValue((l.quantity * l.weight).normalized()),
                // No receiving screen records a laboratory weight for a notice row.
                QVariant(), l.contractorRate, rated ? QVariant(prvText(*r->max)) : QVariant(),
                rated ? QVariant(prvText(*r->min)) : QVariant(),
                rated ? QVariant(prvText(WideFigure::divide(r->value, r->quantity, kPrvRateScale).rounded(kPrvRateScale))) : QVariant()});
        c.exec(QStringLiteral("INSERT INTO #RialSanadFromDededizer (SanadID, RadifeSanadSN, RialHKharid, RialHOther, RialMavad) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {l.sanad, l.radif, decimalValue(l.purchase), decimalValue(l.other), decimalValue(l.materials)});
    }
    c.addResult(c.query(QStringLiteral("SELECT * FROM #spm_ViewRialeDededizer")));
    return 0;
}

// A row left whole for its fixed money row still takes what its invoice gives as its
// procurement value: each part on a money row of its cost kind (a fixed one first), a part
// whose kind the row lacks on its first fixed row, the other money rows 0, so that their sum
// is the invoice's value. Its money and fixed marks stay; a money row already right is not
// written, so a row nothing changed keeps its document's revision.
void prvSetProcurementOnWholeRow(ProcContext &c, const QVariant &radif, const Decimal (&parts)[3])
{
    struct Money {
        QVariant key;
        bool fixed;
        int code;
        Decimal held, set;
    };
    QList<Money> money;
    const ResultSet rows = c.query(QStringLiteral("SELECT m.RialeSanadSN, ISNULL(m.isfix, 0), h.Ref_Code, ISNULL(m.GheymateDededizer, 0) "
                                                  "FROM Vemak..aRialeSanad m LEFT JOIN Vemak..aNoeHazine h ON h.NoeHazine_Sn = m.aNoehazineID "
                                                  "WHERE m.RadifeSanadID = ? ORDER BY m.RialeSanadSN"),
                                   {radif});
    for (const QVector<QVariant> &m : rows.rows)
        money.append({m.value(0), m.value(1).toInt() != 0, dbvalue::isNull(m.value(2)) ? 0 : m.value(2).toInt(), prvDecimal(m.value(3)), {}});
    const auto first = [&](const std::function<bool(const Money &)> &fits) -> Money * {
        for (Money &m : money)
            if (fits(m))
                return &m;
        return nullptr;
    };
    const int codes[] = {kPrvPurchaseCode, kPrvOtherCode, kPrvMaterialsCode};
    for (int i = 0; i < 3; ++i) {
        if (parts[i].isZero())
            continue;
        Money *to = first([&](const Money &m) { return m.code == codes[i] && m.fixed; });
        if (!to)
            to = first([&](const Money &m) { return m.code == codes[i]; });
        if (!to)
            to = first([](const Money &m) { return m.fixed; });
        if (to)
            to->set += parts[i];
    }
    for (const Money &m : std::as_const(money))
        if (m.set != m.held)
            c.exec(QStringLiteral("UPDATE Vemak..aRialeSanad SET GheymateDededizer = ? WHERE RialeSanadSN = ?"), {decimalValue(m.set), m.key});
}

// spm_SabtRialeVemakFromDededizer_Divided: each row of #RialSanadFromDededizer gets one money
// row per part that is not 0, with the cost kind of the part's Ref_Code and the part's value
// both as its money and as its procurement value (GheymateDededizer: the value of the row's
// whole quantity, as the rial document screen and the no-invoice send read it), in place of
// its earlier money rows. Rows of documents handed to accounting since the preview keep theirs,
// and so does a row with a fixed money row (isfix): the finance user's value stands, as the
// pricing run leaves it; only its procurement values are set (prvSetProcurementOnWholeRow).
// Returns the documents of such fixed rows not handed over (number, warehouse), as the window
// names the handed-over ones. One transaction: the call's own.
int prvSabtRialeVemak(ProcContext &c)
{
    const QString fixed = fixedMoneyRowCondition(QStringLiteral("t.RadifeSanadSN"));
    QHash<int, QVariant> kinds;
    const ResultSet kindRows = c.query(QStringLiteral("SELECT Ref_Code, MIN(NoeHazine_Sn) FROM Vemak..aNoeHazine "
                                                      "WHERE Ref_Code IN (1, 2, 3) GROUP BY Ref_Code"));
    for (const QVector<QVariant> &k : kindRows.rows)
        kinds.insert(k.value(0).toInt(), k.value(1));
    const ResultSet rows = c.query(
        QStringLiteral("SELECT t.SanadID, t.RadifeSanadSN, t.RialHKharid, t.RialHOther, t.RialMavad "
                       "FROM #RialSanadFromDededizer t "
                       "INNER JOIN Vemak..aRadifeSanad r ON r.RadifeSanadSN = t.RadifeSanadSN "
                       "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                       "WHERE ISNULL(s.VaziyateMali, 0) < ? AND NOT ")
            + fixed + QStringLiteral(" ORDER BY t.SanadID, t.RadifeSanadSN"),
        {kPrvHandedToAccounting});
    const ResultSet whole = c.query(
        QStringLiteral("SELECT t.RadifeSanadSN, t.RialHKharid, t.RialHOther, t.RialMavad FROM #RialSanadFromDededizer t "
                       "INNER JOIN Vemak..aRadifeSanad r ON r.RadifeSanadSN = t.RadifeSanadSN "
                       "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                       "WHERE ISNULL(s.VaziyateMali, 0) < ? AND ")
            + fixed + QStringLiteral(" ORDER BY t.SanadID, t.RadifeSanadSN"),
        {kPrvHandedToAccounting});
    for (const QVector<QVariant> &row : whole.rows) {
        const Decimal parts[3] = {prvDecimal(row.value(1)), prvDecimal(row.value(2)), prvDecimal(row.value(3))};
        prvSetProcurementOnWholeRow(c, row.value(0), parts);
    }
    std::map<Decimal, SerialKeys> keysBySite;
    for (const QVector<QVariant> &row : rows.rows) {
        const QVariant sanad = row.value(0);
        const QVariant radif = row.value(1);
        // Never a fixed money row: the finance user's, not this procedure's to replace.
        c.exec(QStringLiteral("DELETE FROM Vemak..aRialeSanad WHERE RadifeSanadID = ? AND ISNULL(isfix, 0) = 0"), {radif});
        const Decimal sanadKey = prvDecimal(sanad);
        const Decimal site = sanadKey - sanadKey.floor();
        auto keys = keysBySite.find(site);
        if (keys == keysBySite.end())
            keys = keysBySite.emplace(site, SerialKeys(c, QStringLiteral("aRialeSanad"), QStringLiteral("RialeSanadSN"), site)).first;
        const struct {
            int code;
            Decimal value;
        } parts[] = {{kPrvPurchaseCode, prvDecimal(row.value(2))},
                     {kPrvOtherCode, prvDecimal(row.value(3))},
                     {kPrvMaterialsCode, prvDecimal(row.value(4))}};
        for (const auto &part : parts) {
            if (part.value.isZero())
                continue;
            if (!kinds.contains(part.code))
                throw DbError(QStringLiteral("نوع هزينه با كد مرجع %1 تعريف نشده است").arg(part.code));
            c.exec(QStringLiteral("INSERT INTO Vemak..aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, "
                                  "GheymateDededizer, aNoehazineID, isfix, IUserId) VALUES (?, ?, ?, ?, ?, ?, 0, NULL)"),
                   {keys->second.next(), sanad, radif, decimalValue(part.value), decimalValue(part.value), kinds.value(part.code)});
        }
    }
    // Read after the writes, in their transaction: a row of the preview with a fixed money row
    // now is one the loop left whole.
    c.addResult(c.query(QStringLiteral("SELECT DISTINCT s.Shomareh, v.Dsc FROM #RialSanadFromDededizer t "
                                       "INNER JOIN Vemak..aSanad s ON s.SanadSN = t.SanadID LEFT JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
                                       "WHERE ISNULL(s.VaziyateMali, 0) < ? AND ")
                            + fixed + QStringLiteral(" ORDER BY v.Dsc, s.Shomareh"),
                        {kPrvHandedToAccounting}));
    return 0;
}

}  // namespace

void registerProcurementValueProcedures()
{
    QVector<ProcParam> texts;
    for (const char *name : {"@Dummy", "@Vemaks", "@NoeVemaks", "@TarakoneshID", "@FDate", "@TDate", "@FKalaCode",
                             "@TKalaCode", "@Shomarehs", "@ShomarehFactors"})
        texts << in(name, "varchar(8000)");
    registerProcedure({QStringLiteral("spm_ViewRialeDededizer_Divided"), kWarehouse, texts, prvViewRialeDededizer, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spm_SabtRialeVemakFromDededizer_Divided"), kWarehouse, {}, prvSabtRialeVemak});
}

}  // namespace vemak::server
