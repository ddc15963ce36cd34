// The contractor kardex procedures: the imports of document rows into a contractor's yearly
// kardex, the row of an item without movement, the materials a returned product consumed
// (docs/contractor-consumption.md) and the kardex lines the kardex reports print.
//
// A contractor type is tied to warehouse transactions in aPayRadifeTarakonesh; a document row
// belongs in a kardex when its final document names the kardex's contractor as counterparty,
// its type is tied to a contractor type, and its effective date lies in the kardex year from
// the start of work on. Each procedure runs in the caller's savepoint, so an import is one
// transaction: a failure leaves no row of it behind.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

namespace {

const QString kNoKardex = QStringLiteral("كاردكس پيمانكار پيدا نشد");
const QString kNoKardexYear = QStringLiteral("سال كاردكس پيمانكار مشخص نشده است");
const QString kNoItem = QStringLiteral("كالا پيدا نشد");
const QString kNoType = QStringLiteral("نوع تراكنش پيمانكار پيدا نشد");
const QString kTypeWithoutSide = QStringLiteral("براي اين نوع تراكنش ورودي يا خروجي بودن مشخص نشده است");

// A kardex year as typed: four digits, or two read as the stored dates read them.
int fullShamsiYear(qint64 sal)
{
    if (sal >= 100)
        return int(sal);
    return int(sal >= 50 ? 1300 + sal : 1400 + sal);
}

// The document rows a kardex still lacks, with what a kardex row copies of them. The tied
// contractor type of a warehouse type named by several is the first by priority.
const QString kPendingRows = QStringLiteral(
    "SELECT r.RadifeSanadSN, r.KalaID, r.SanadMoaserDate, s.Shomareh, s.Shomareh1, r.MeghdareSadereh, r.MeghdareVaredeh, "
    "(SELECT SUM(x.GheymateSadereh) FROM aRialeSanad x WHERE x.RadifeSanadID = r.RadifeSanadSN) AS RialSadereh, "
    "(SELECT SUM(x.GheymateVaredeh) FROM aRialeSanad x WHERE x.RadifeSanadID = r.RadifeSanadSN) AS RialVaredeh, "
    "(SELECT TOP 1 t.PayTarakoneshID FROM aPayRadifeTarakonesh t INNER JOIN aPayTarakonesh p "
    "ON p.PayTarakoneshSn = t.PayTarakoneshID WHERE t.TarakoneshID = s.TarakoneshID "
    "ORDER BY p.Olaviyat, p.PayTarakoneshSn) AS PayTarakoneshID, "
    "(SELECT MIN(h.SakhtarSN) FROM Dededizer..tSakhtar h WHERE h.KalaID = r.KalaID) AS SakhtarID "
    "FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
    "WHERE s.TarafeSanadID = ? AND s.Vaziyat = 4 AND r.KalaID IS NOT NULL AND %1 "
    "AND EXISTS (SELECT 1 FROM aPayRadifeTarakonesh t WHERE t.TarakoneshID = s.TarakoneshID) "
    "AND NOT EXISTS (SELECT 1 FROM aPayRadifekardex k WHERE k.RadifeSanadID = r.RadifeSanadSN) "
    "AND NOT EXISTS (SELECT 1 FROM aTblDelRadifSanadKardex d WHERE d.radifesanadid = r.RadifeSanadSN AND d.paykardexid = ?) "
    "ORDER BY r.SanadMoaserDate, s.Shomareh, r.RadifeSanadSN");

const QString kInsertRow = QStringLiteral(
    "INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, ShomarehSanad, "
    "shomarehMarja, MeghdareSadereh, MeghdareVaredeh, RialSadereh, RialVaredeh, Status, RadifeSanadID, SakhtarID, UserID) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The kardex rows' keys are of the site the first argument names (keyArgument).
Decimal kardexRowSite(ProcContext &c)
{
    return keyArgument(c, 0, QStringLiteral("رديف كاردكس")).site;
}

// Imports into one kardex the rows it lacks; returns how many it added. A kardex without a
// year (none typed, no start date) takes nothing: `strict` makes that an error.
int importIntoKardex(ProcContext &c, SerialKeys &keys, const Decimal &kardex, const QVariant &startArg, const QVariant &user,
                     bool strict)
{
    const ResultSet head =
        c.query(QStringLiteral("SELECT TarafeSanadID, sal, DateStart FROM aPaykardex WHERE PaykardexSn = ?"), {decimalValue(kardex)});
    if (head.isEmpty())
        throw DbError(kNoKardex);
    const std::optional<shamsi::Date> start = dateOfArgument(startArg);
    int year = 0;
    if (!dbvalue::isNull(head.value(0, 1)))
        year = fullShamsiYear(head.value(0, 1).toLongLong());
    else if (start)
        year = start->year;
    if (year == 0) {
        if (strict)
            throw DbError(kNoKardexYear);
        return 0;
    }
    shamsi::Date from{year, 1, 1};
    if (start && shamsi::dayNumber(*start) > shamsi::dayNumber(from))
        from = *start;
    const shamsi::Date to{year, 12, shamsi::monthLength(year, 12)};
    const shamsi::StoredCondition within = shamsi::storedRangeCondition(QStringLiteral("r.SanadMoaserDate"), from, to);

    QVariantList params{head.value(0, 0)};
    params += within.params;
    params << decimalValue(kardex);
    const ResultSet rows = c.query(kPendingRows.arg(within.sql), params);
    for (int i = 0; i < rows.rowCount(); ++i) {
        c.exec(kInsertRow, {keys.next(), decimalValue(kardex), rows.value(i, 1), rows.value(i, 9), rows.value(i, 2), rows.value(i, 3),
                            rows.value(i, 4), rows.value(i, 5), rows.value(i, 6), rows.value(i, 7), rows.value(i, 8), 2,
                            rows.value(i, 0), rows.value(i, 10), user});
    }
    return rows.rowCount();
}

// Sp_Pay_DarjSanadToPayradifekardex (site, kardex, start date, user): the final document rows
// of the kardex's contractor of a tied type from the start date within the kardex year, that
// no kardex holds yet and that were not removed from this one.
int darjSanadToPayradifekardex(ProcContext &c)
{
    const Decimal site = kardexRowSite(c);
    const std::optional<Decimal> kardex = c.decimal(1);
    if (!kardex)
        throw DbError(kNoKardex);
    SerialKeys keys(c, QStringLiteral("aPayRadifekardex"), QStringLiteral("PayRadifekardexSn"), site);
    importIntoKardex(c, keys, *kardex, c.arg(2), c.arg(3), true);
    return 0;
}

// Sp_Pay_DarjSanadToPayradifekardex_All (site, user): the same for every kardex, each from
// its own start date; a kardex without a year is passed over.
int darjSanadToPayradifekardexAll(ProcContext &c)
{
    const Decimal site = kardexRowSite(c);
    SerialKeys keys(c, QStringLiteral("aPayRadifekardex"), QStringLiteral("PayRadifekardexSn"), site);
    const ResultSet kardexes = c.query(QStringLiteral("SELECT PaykardexSn, DateStart FROM aPaykardex ORDER BY PaykardexSn"));
    for (int i = 0; i < kardexes.rowCount(); ++i) {
        if (const std::optional<Decimal> kardex = dbvalue::toDecimal(kardexes.value(i, 0)))
            importIntoKardex(c, keys, *kardex, kardexes.value(i, 1), c.arg(1), false);
    }
    return 0;
}

// Sp_AddPayRadifekardex (site, kardex, type, item, quantity, rials, output): one typed row of
// the item, dated today, on the side the type's flag names (output: to the contractor);
// output 1 when it was added. A missing kardex, item or type, or a type with neither flag,
// is refused with its message and adds nothing.
int addPayRadifekardex(ProcContext &c)
{
    c.setOut(6, 0);
    const Decimal site = kardexRowSite(c);
    const std::optional<Decimal> kardex = c.decimal(1);
    if (!kardex || c.query(QStringLiteral("SELECT 1 FROM aPaykardex WHERE PaykardexSn = ?"), {decimalValue(*kardex)}).isEmpty())
        throw DbError(kNoKardex);
    const std::optional<Decimal> type = Decimal::parse(c.text(2).trimmed());
    const ResultSet flags = type ? c.query(QStringLiteral("SELECT input, output FROM aPayTarakonesh WHERE PayTarakoneshSn = ?"),
                                           {decimalValue(*type)})
                                 : ResultSet();
    if (flags.isEmpty())
        throw DbError(kNoType);
    const std::optional<Decimal> item = Decimal::parse(c.text(3).trimmed());
    if (!item || c.query(QStringLiteral("SELECT 1 FROM aKala WHERE KalaSN = ?"), {decimalValue(*item)}).isEmpty())
        throw DbError(kNoItem);
    const bool toContractor = flags.value(0, 1).toInt() == 1;
    const bool fromContractor = flags.value(0, 0).toInt() == 1;
    if (!toContractor && !fromContractor)
        throw DbError(kTypeWithoutSide);

    const QVariant quantity = c.arg(4);
    const QVariant rials = c.arg(5);
    SerialKeys keys(c, QStringLiteral("aPayRadifekardex"), QStringLiteral("PayRadifekardexSn"), site);
    c.exec(QStringLiteral("INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, "
                          "MeghdareSadereh, RialSadereh, MeghdareVaredeh, RialVaredeh, Status) "
                          "VALUES (?, ?, ?, ?, dbo.JToday(CONVERT(char(10), GETDATE(), 20), 'SHORT'), ?, ?, ?, ?, 1)"),
           {keys.next(), decimalValue(*kardex), decimalValue(*item), decimalValue(*type), toContractor ? quantity : QVariant(),
            toContractor ? rials : QVariant(), toContractor ? QVariant() : quantity, toContractor ? QVariant() : rials});
    c.setOut(6, 1);
    return 0;
}


const QString kNoKardexRow = QStringLiteral("رديف كاردكس پيدا نشد");
const QString kNoStructure = QStringLiteral("براي كالاي اين رديف ساختار (مواد تشكيل دهنده) تعريف نشده است");
const QString kNothingReturned = QStringLiteral("در اين رديف محصولي از پيمانكار دريافت نشده است");

Decimal kardexFigure(const QVariant &v)
{
    return dbvalue::toDecimal(v).value_or(Decimal());
}

// Quantities and rials are kept to three places, as their columns hold them.
QVariant kept(const WideFigure &d)
{
    return decimalValue(d.roundedHalfEven(3));
}

// sp_Insert_apayMavadMasrafi (site, kardex row, user): the materials of the structure of the
// product the row returned, each at the standard use per unit scaled by the laboratory over
// the standard weight, with the savings, the contractor's half of them and the surplus, and
// their rials at the material's issue rate in the same kardex; the row's earlier materials go.
int insertPayMavadMasrafi(ProcContext &c)
{
    const Decimal site = keyArgument(c, 0, QStringLiteral("مواد مصرفي")).site;
    const std::optional<Decimal> radif = c.decimal(1);
    const ResultSet row =
        radif ? c.query(QStringLiteral("SELECT PaykardexID, KalaID, MeghdareVaredeh, VaznAzmayesh, vaznStd, SakhtarID "
                                       "FROM aPayRadifekardex WHERE PayRadifekardexSn = ?"),
                        {decimalValue(*radif)})
              : ResultSet();
    if (row.isEmpty())
        throw DbError(kNoKardexRow);
    QVariant structure = row.value(0, 5);
    if (dbvalue::isNull(structure))
        structure = c.scalar(QStringLiteral("SELECT MIN(SakhtarSN) FROM Dededizer..tSakhtar WHERE KalaID = ?"), {row.value(0, 1)});
    const ResultSet lines =
        dbvalue::isNull(structure)
            ? ResultSet()
            : c.query(QStringLiteral("SELECT KalaID, Meghdar FROM Dededizer..tSakhtarRadif WHERE SakhtarID = ? ORDER BY SakhtarRadifSN"),
                      {structure});
    if (lines.isEmpty())
        throw DbError(kNoStructure);
    const Decimal returned = kardexFigure(row.value(0, 2));
    if (returned <= Decimal())
        throw DbError(kNothingReturned);
    const Decimal lab = kardexFigure(row.value(0, 3));
    const Decimal standardWeight = kardexFigure(row.value(0, 4));
    const bool weighed = !lab.isZero() && !standardWeight.isZero();

    c.exec(QStringLiteral("DELETE FROM apayMavadMasrafi WHERE PayRadifekardexID = ?"), {decimalValue(*radif)});
    SerialKeys keys(c, QStringLiteral("apayMavadMasrafi"), QStringLiteral("payMavadMasrafiSn"), site);
    for (int i = 0; i < lines.rowCount(); ++i) {
        const WideFigure standard = WideFigure(returned) * kardexFigure(lines.value(i, 1));
        const WideFigure actual = weighed ? WideFigure::divide(standard * lab, standardWeight, 9) : standard;
        const WideFigure savings = standard > actual ? standard - actual : WideFigure();
        const WideFigure share = WideFigure::divide(savings, Decimal(2), 9);
        const WideFigure surplus = actual > standard ? actual - standard : WideFigure();
        const ResultSet issued = c.query(QStringLiteral("SELECT SUM(RialSadereh), SUM(MeghdareSadereh) FROM aPayRadifekardex "
                                                        "WHERE PaykardexID = ? AND KalaID = ?"),
                                         {row.value(0, 0), lines.value(i, 0)});
        const Decimal issuedQuantity = kardexFigure(issued.value(0, 1));
        const Decimal issuedRials = kardexFigure(issued.value(0, 0));
        const auto rials = [&](const WideFigure &quantity) {
            return issuedQuantity.isZero() ? WideFigure() : WideFigure::divide(quantity * issuedRials, issuedQuantity, 9);
        };
        c.exec(QStringLiteral("INSERT INTO apayMavadMasrafi (payMavadMasrafiSn, PayRadifekardexID, KalaID, Meghdare, meghdareAll_m, "
                              "meghdare_m, meghdare_P, Rial, RialAll_m, Rial_m, Rial_p, Userid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {keys.next(), decimalValue(*radif), lines.value(i, 0), kept(actual), kept(savings), kept(share), kept(surplus),
                kept(rials(actual)), kept(rials(savings)), kept(rials(share)), kept(rials(surplus)), c.arg(2)});
    }
    return 0;
}

// The lines of a kardex the kardex reports print: each kardex row as it stands, and each
// material consumed for a product returned in the kardex as a line going back
// (MeghdareVaredeh) with its savings and surplus, on the product row's date and numbers, so
// that issued - returned - savings runs to what the contractor still holds. %1 names the
// item column shown (the item's or its group's code and name), %2 and %3 the conditions.
const QString kKardexLines = QStringLiteral(
    "SELECT x.* FROM ("
    "SELECT r.Date AS Date, %1, v.Dsc AS Vahed, r.MeghdareSadereh AS MeghdareSadereh, r.MeghdareVaredeh AS MeghdareVaredeh, "
    "r.RialSadereh AS RialSadereh, r.RialVaredeh AS RialVaredeh, r.ShomarehSanad AS Shomarehsanad, "
    "r.shomarehMarja AS ShomarehMarja, ISNULL(t.DisplayName, t.Dsc) AS TarakoneshDsc, s.Dsc AS TarafeSanad, "
    "CAST(NULL AS decimal(18,3)) AS MeghdareAll_m, CAST(NULL AS decimal(18,3)) AS Meghdare_m, "
    "CAST(NULL AS decimal(18,3)) AS Meghdare_P, 0 AS LineKind, r.PayRadifekardexSn AS LineKey "
    "FROM aPayRadifekardex r INNER JOIN aPaykardex h ON h.PaykardexSn = r.PaykardexID "
    "INNER JOIN aTarafeSanad s ON s.TarafeSanadSN = h.TarafeSanadID INNER JOIN aKala k ON k.KalaSN = r.KalaID "
    "LEFT OUTER JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
    "LEFT OUTER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID "
    "LEFT OUTER JOIN aPayTarakonesh t ON t.PayTarakoneshSn = r.PayTarakoneshID "
    "WHERE r.PaykardexID = ? %2 "
    "UNION ALL "
    "SELECT r.Date, %1, v.Dsc, NULL, m.Meghdare, NULL, m.Rial, r.ShomarehSanad, r.shomarehMarja, "
    "N'مصرف در ' + p.Dsc, s.Dsc, m.meghdareAll_m, m.meghdare_m, m.meghdare_P, 1, m.payMavadMasrafiSn "
    "FROM apayMavadMasrafi m INNER JOIN aPayRadifekardex r ON r.PayRadifekardexSn = m.PayRadifekardexID "
    "INNER JOIN aPaykardex h ON h.PaykardexSn = r.PaykardexID INNER JOIN aTarafeSanad s ON s.TarafeSanadSN = h.TarafeSanadID "
    "INNER JOIN aKala k ON k.KalaSN = m.KalaID INNER JOIN aKala p ON p.KalaSN = r.KalaID "
    "LEFT OUTER JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
    "LEFT OUTER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID "
    "WHERE r.PaykardexID = ? %3"
    ") x ORDER BY x.KalaCode, x.Date, x.Shomarehsanad, x.LineKind, x.LineKey");

const QString kItemColumns = QStringLiteral("k.KalaCode AS KalaCode, k.Dsc AS kalaName");
const QString kGroupColumns = QStringLiteral("g.GorooheKalaCode AS KalaCode, g.Dsc AS kalaName");

const char *const kLineColumns[] = {"Date",         "KalaCode",      "kalaName",      "Vahed",      "MeghdareSadereh",
                                    "MeghdareVaredeh", "RialSadereh", "RialVaredeh",   "Shomarehsanad", "ShomarehMarja",
                                    "TarakoneshDsc", "TarafeSanad",   "MeghdareAll_m", "Meghdare_m", "Meghdare_P"};

// Runs the lines of one kardex narrowed by `filter` (a column of the item: its key or its
// group) and a lowest state, and returns them without the ordering columns. A kardex key of
// -1 (no kardex on the screen) matches no kardex.
// `first` is the position of the kardex argument; with `dated`, the two arguments after the
// state bound the lines' dates (the stored-date range rule).
int kardexLines(ProcContext &c, const QString &columns, const QString &filterColumn, bool byStatus, int first = 0,
                bool dated = false)
{
    const QVariant kardex = c.arg(first);
    QString rowCondition;
    QString lineCondition;
    QVariantList rowParams{kardex};
    QVariantList lineParams{kardex};
    if (!c.isNull(first + 1)) {
        rowCondition = QStringLiteral("AND k.%1 = ?").arg(filterColumn);
        lineCondition = rowCondition;
        rowParams << c.arg(first + 1);
        lineParams << c.arg(first + 1);
    }
    if (byStatus && c.integer(first + 2, 4) == 1) {
        rowCondition += QStringLiteral(" AND r.Status = 1");
        lineCondition += QStringLiteral(" AND r.Status = 1");
    }
    if (dated) {
        const shamsi::StoredCondition days = storedDateRange(QStringLiteral("r.Date"), digitsDate(c.text(first + 3)),
                                                                 digitsDate(c.text(first + 4)));
        rowCondition += QStringLiteral(" AND ") + days.sql;
        lineCondition += QStringLiteral(" AND ") + days.sql;
        rowParams += days.params;
        lineParams += days.params;
    }
    ResultSet all = c.query(kKardexLines.arg(columns, rowCondition, lineCondition), rowParams + lineParams);
    ResultSet out;
    QList<int> keep;
    for (const char *name : kLineColumns) {
        const int at = all.columnIndex(QString::fromLatin1(name));
        keep << at;
        out.columns.append(all.columns.at(at));
    }
    for (const auto &r : all.rows) {
        QVector<QVariant> line;
        for (int at : keep)
            line.append(r.at(at));
        out.rows.append(line);
    }
    c.addResult(std::move(out));
    return 0;
}

// Sp_RptPayKardex3 (kardex[, item][, state]): the kardex's lines, of one item when given; a
// state of 1 keeps the temporary rows only, any other the rows of every state.
int rptPayKardex3(ProcContext &c)
{
    return kardexLines(c, kItemColumns, QStringLiteral("KalaSN"), true);
}

// Sp_RptPayKardex4 (site, kardex, item, state, from, to): the quantity lines of
// Sp_RptPayKardex3 whose dates lie in the range (an empty end is open).
int rptPayKardex4(ProcContext &c)
{
    return kardexLines(c, kItemColumns, QStringLiteral("KalaSN"), true, 1, true);
}

// Sp_RptPayKardex_Gkala (kardex[, item group]): the same lines with the group's code and
// name in place of the item's, of one group when given.
int rptPayKardexGkala(ProcContext &c)
{
    return kardexLines(c, kGroupColumns, QStringLiteral("GorooheKalaID"), false);
}

}  // namespace

void registerContractorKardexProcedures()
{
    registerProcedure({QStringLiteral("Sp_Pay_DarjSanadToPayradifekardex"), kWarehouse,
                       {in("@Identifier", kKeyType), in("@PaykardexSn", kKeyType), in("@DateStart", "varchar(10)"),
                        in("@UserID", DbType::Int32)},
                       darjSanadToPayradifekardex});
    registerProcedure({QStringLiteral("Sp_Pay_DarjSanadToPayradifekardex_All"), kWarehouse,
                       {in("@Identifier", kKeyType), in("@UserID", DbType::Int32)}, darjSanadToPayradifekardexAll});
    registerProcedure({QStringLiteral("Sp_AddPayRadifekardex"), kWarehouse,
                       {in("@Identifier", kKeyType), in("@PayKardexsn", kKeyType), in("@PayTarakoneshSn", "varchar(20)"),
                        in("@KalaSn", "varchar(20)"), in("@Meghdar", DbType::Double), in("@Rial", DbType::Double),
                        out("@Output", DbType::Int16)},
                       addPayRadifekardex});
    registerProcedure({QStringLiteral("sp_Insert_apayMavadMasrafi"), kWarehouse,
                       {in("@Identifier", kKeyType), in("@PayRadifekardexSn", kKeyType), in("@UserID", DbType::Int32)},
                       insertPayMavadMasrafi});
    registerProcedure({QStringLiteral("Sp_RptPayKardex3"), kWarehouse,
                       {in("@PaykardexID", kKeyType), in("@KalaID", kKeyType), in("@Status", DbType::Int32)}, rptPayKardex3,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("Sp_RptPayKardex4"), kWarehouse,
                       {in("@Identifier", "varchar(20)"), in("@PaykardexID", kKeyType), in("@KalaID", kKeyType),
                        in("@Status", DbType::Int32), in("@FDate", "varchar(10)"), in("@TDate", "varchar(10)")},
                       rptPayKardex4, ProcAccess::ReadsOnly});
    registerKardexSummaryProcedures();
    registerProcedure({QStringLiteral("Sp_RptPayKardex_Gkala"), kWarehouse,
                       {in("@PaykardexID", kKeyType), in("@GorooheKalaID", kKeyType)}, rptPayKardexGkala, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
