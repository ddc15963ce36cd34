// The contractor kardex procedures: the imports of document rows into a contractor's yearly
// kardex and the row of an item without movement.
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
    const Decimal site = c.decimal(0).value_or(Decimal());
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
    const Decimal site = c.decimal(0).value_or(Decimal());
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
    const Decimal site = c.decimal(0).value_or(Decimal());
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
}

}  // namespace vemak::server
