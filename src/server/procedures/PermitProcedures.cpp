// The permit and request workflow on the server: the stage changes of a record and their
// guard, its number, the goods copied into it from what it follows, the closing of its rows,
// the stock check before approval, the sales-goods rule of a warehouse type and transaction,
// and the two functions of the stage screens (a goods item's price for a record, the goods
// groups a user may put into one).
//
// The guard. A record changes stage only through these procedures, and each one checks, in
// this order: the record exists; the state the user saw is still the stored one (a stale
// screen changes nothing); the move is one of the workflow's; the user holds the role flag
// the move needs for the record's sending warehouse, type and transaction ("may approve" is
// the approve flag of a grant in force: the supervision links choose only what the stage
// lists show); the record has rows where the move needs them. A refusal is a server error
// with a Persian text and writes nothing; the state is written with the stored state in its
// condition, so no two moves of one record both land.
//
// Numbers. Six digits of a seed (the date digits less a series offset, reduced modulo
// 1,000,000 so the negative seeds of the 1400s stay six digits) and a three-digit serial
// after the largest taken with them, permits and requests alike. The serial is kept in
// tMojavezShomareh in the caller's write: every writing call holds the folder's write lock,
// so two clients never get one number, and a number asked inside a transaction that rolls
// back is given again. Gaps are allowed.
//
// Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "platform/os/Clock.h"
#include "server/engine/Functions.h"
#include "server/engine/Procedures.h"
#include "server/procedures/AdminRules.h"
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QRegularExpression>

namespace vemak::server {

namespace {

// ------------------------------------------------------------------ the record and its words

enum PermitState : qint64 { Tanzim = 0, ErsalBarayeTaeed = 1, Taeed = 2, Tasvib = 4, Ebtal = 6 };

struct PermitRecord {
    qint64 state = 0;
    bool request = false;  // OR_Mojavez set: a distribution request
    QVariant vemak, noeVemak, tarakonesh;
    QVariant preparer;
    // "مجوز" or "درخواست", as the record's messages name it.
    QString word() const { return request ? QStringLiteral("درخواست") : QStringLiteral("مجوز"); }
};

const QString kPermitUnknown = QStringLiteral("مجوز مورد نظر وجود ندارد");
const QString kPermitStale = QStringLiteral("وضعيت اين %1 توسط كاربر ديگري تغيير كرده است");
const QString kPermitIllegalMove = QStringLiteral("اين تغيير وضعيت مجاز نيست");
const QString kPermitNoFlag = QStringLiteral("شما مجاز به اين تغيير وضعيت نيستيد");
const QString kPermitNoRows = QStringLiteral("اين %1 رديف ندارد");
const QString kPermitNotApproved = QStringLiteral("اين %1 هنوز تصويب نشده است");
const QString kPermitNotInPreparation = QStringLiteral("اين %1 در مرحله تنظيم نيست");
const QString kPermitNotRequest = QStringLiteral("اين مجوز درخواست توزيع نيست");
const QString kRequestShort = QStringLiteral("مقدار تصويبي كالاي %1 بيشتر از موجودي است؛ درخواست تصويب نشد");

qint64 numberOr(const QVariant &value, qint64 fallback)
{
    return dbvalue::isNull(value) ? fallback : dbvalue::coerce(value, DbType::Int64).toLongLong();
}

PermitRecord permitRecord(ProcContext &c, const QVariant &key)
{
    const ResultSet rs = c.query(QStringLiteral("SELECT Vaziat, OR_Mojavez, FVemakID, NoeVemakID, TarakoneshID, TanzimKonandehID "
                                                "FROM Vemak..tMojavez WHERE MojavezSN = ?"),
                                 {key});
    if (dbvalue::isNull(key) || rs.isEmpty())
        throw DbError(kPermitUnknown);
    PermitRecord r;
    r.state = numberOr(rs.value(0, 0), Tanzim);
    r.request = !dbvalue::isNull(rs.value(0, 1));
    r.vemak = rs.value(0, 2);
    r.noeVemak = rs.value(0, 3);
    r.tarakonesh = rs.value(0, 4);
    r.preparer = rs.value(0, 5);
    return r;
}

bool hasRows(ProcContext &c, const QVariant &key)
{
    return numberOr(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..tMojavezHa WHERE MojavezID = ?"), {key}), 0) > 0;
}

// ------------------------------------------------------------------ the guard

// What a move needs: the flag (or flags) of the user's grants, whether only the preparer may
// make it, whether the record needs rows.
struct Move {
    qint64 from;
    qint64 to;
    bool prepare, confirm, approve;  // any one of those set suffices
    bool preparerOnly;
    bool needsRows;
};

// The workflow's moves forward (1, 2, 4, 6) and back to preparation.
constexpr Move kForwardMoves[] = {
    {Tanzim, ErsalBarayeTaeed, true, false, false, true, true},
    {ErsalBarayeTaeed, Taeed, false, true, false, false, true},
    {ErsalBarayeTaeed, Tasvib, false, false, true, false, true},
    {Taeed, Tasvib, false, false, true, false, true},
    {ErsalBarayeTaeed, Ebtal, false, true, true, false, false},
    {Taeed, Ebtal, false, false, true, false, false},
};
constexpr Move kBackMoves[] = {
    {ErsalBarayeTaeed, Tanzim, false, true, false, false, false},
    {Taeed, Tanzim, false, false, true, false, false},
    {Tasvib, Tanzim, false, false, true, false, false},
};

// The move from the record's state to `to` among `moves`, checked for the user; throws the
// refusal.
template <size_t N>
void checkMove(ProcContext &c, const QVariant &key, const PermitRecord &r, qint64 to, const QVariant &user,
               const Move (&moves)[N])
{
    const Move *move = nullptr;
    for (const Move &m : moves)
        if (m.from == r.state && m.to == to)
            move = &m;
    if (!move)
        throw DbError(kPermitIllegalMove);
    const RoleFlags flags = roleFlags(c, user, r.vemak, r.noeVemak, r.tarakonesh);
    const bool flagHeld = (move->prepare && flags.prepare) || (move->confirm && flags.confirm) || (move->approve && flags.approve);
    const bool isPreparer = !dbvalue::isNull(user) && !dbvalue::isNull(r.preparer) && numberOr(user, -1) == numberOr(r.preparer, -2);
    if (!flagHeld || (move->preparerOnly && !isPreparer))
        throw DbError(kPermitNoFlag);
    if (move->needsRows && !hasRows(c, key))
        throw DbError(kPermitNoRows.arg(r.word()));
}

// Writes the new state (and what it sets) only while the stored state is the one checked.
void writeState(ProcContext &c, const QVariant &key, const PermitRecord &r, qint64 to, const QString &setMore,
                const QVariantList &moreValues)
{
    QVariantList params{to};
    params << moreValues << key << r.state;
    if (c.exec(QStringLiteral("UPDATE Vemak..tMojavez SET Vaziat = ?") + setMore + QStringLiteral(" WHERE MojavezSN = ? AND Vaziat = ?"),
               params) != 1)
        throw DbError(kPermitStale.arg(r.word()));
}

// A reason as typed: an empty text stays empty, a missing one is empty too.
QVariant reasonText(const QVariant &value)
{
    return dbvalue::isNull(value) ? QVariant(QString()) : QVariant(dbvalue::toText(value));
}

// _sp_Change_Vaziyat_Mojavez (key, user, date, new state, shown state[, reason]): moves a
// record 0→1 (its preparer, prepare flag), 1→2 (confirm), 1 or 2→4 (approve), 1→6 (confirm
// or approve), 2→6 (approve); 1, 2 and 4 need rows. 2 records the confirmer, 4 the approver,
// 6 the reason. The date is today's on the screen and is not kept.
int changeVaziyatMojavez(ProcContext &c)
{
    const QVariant key = c.arg(0);
    const QString day = c.text(2).trimmed();
    if (!day.isEmpty() && !shamsi::parseText(day))
        throw DbError(QStringLiteral("تاريخ «%1» درست نيست").arg(day));
    const PermitRecord r = permitRecord(c, key);
    if (c.isNull(4) || c.integer(4) != r.state)
        throw DbError(kPermitStale.arg(r.word()));
    const qint64 to = c.isNull(3) ? -1 : c.integer(3);
    checkMove(c, key, r, to, c.arg(1), kForwardMoves);
    if (to == Taeed)
        writeState(c, key, r, to, QStringLiteral(", TaeedKonandehID = ?"), {c.arg(1)});
    else if (to == Tasvib)
        writeState(c, key, r, to, QStringLiteral(", TasvibKonandehID = ?"), {c.arg(1)});
    else if (to == Ebtal)
        writeState(c, key, r, to, QStringLiteral(", DalilEbtal = ?"), {reasonText(c.arg(5))});
    else
        writeState(c, key, r, to, QString(), {});
    return 0;
}

// Sp_RetToTanzim (key, user, date, reason): back to preparation from 1 (confirm flag), from 2
// or 4 (approve flag), the reason kept in DalilEbtal.
int retToTanzim(ProcContext &c)
{
    const QVariant key = c.arg(0);
    const PermitRecord r = permitRecord(c, key);
    checkMove(c, key, r, Tanzim, c.arg(1), kBackMoves);
    writeState(c, key, r, Tanzim, QStringLiteral(", DalilEbtal = ?"), {reasonText(c.arg(3))});
    return 0;
}

// _sp_Close_MojavezHa (row, 1): closes a row of an approved record; a closed row stays
// closed, and nothing reopens one.
int closeMojavezHa(ProcContext &c)
{
    const QVariant record = c.scalar(QStringLiteral("SELECT MojavezID FROM Vemak..tMojavezHa WHERE MojavezHaSN = ?"), {c.arg(0)});
    if (c.isNull(0) || dbvalue::isNull(record))
        throw DbError(kRowGone);
    const PermitRecord r = permitRecord(c, record);
    if (r.state != Tasvib)
        throw DbError(kPermitNotApproved.arg(r.word()));
    if (c.integer(1, 0) != 1)
        throw DbError(kPermitIllegalMove);
    c.exec(QStringLiteral("UPDATE Vemak..tMojavezHa SET Res1f = 1 WHERE MojavezHaSN = ?"), {c.arg(0)});
    return 0;
}

// ------------------------------------------------------------------ numbers

// The whole number a seed text holds; nullopt for anything else (a fraction, letters, empty).
std::optional<qint64> wholeNumber(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,15}$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

// sp_GetShomarehMojavez (seed, sending warehouse, warehouse type, transaction, out number):
// the seed's six digits and the serial after the largest taken with them (in the counter or
// among the stored numbers); blank for a seed that is no whole number, an empty key, or a
// seed whose 999 numbers are used.
int getShomarehMojavez(ProcContext &c)
{
    c.setOut(4, QString());
    const std::optional<qint64> seedNumber = wholeNumber(c.text(0));
    if (!seedNumber)
        return 0;
    for (int i = 1; i <= 3; ++i)
        if (c.text(i).trimmed().isEmpty())
            return 0;
    constexpr qint64 kSeeds = 1000000;
    const qint64 seed = ((*seedNumber % kSeeds) + kSeeds) % kSeeds;
    const qint64 first = seed * 1000 + 1;
    const qint64 last = seed * 1000 + 999;
    const qint64 stored = numberOr(
        c.scalar(QStringLiteral("SELECT MAX(MojavezNo) FROM Vemak..tMojavez WHERE MojavezNo >= ? AND MojavezNo <= ?"), {first, last}),
        seed * 1000);
    const qint64 counted = numberOr(c.scalar(QStringLiteral("SELECT AkharinSerial FROM Vemak..tMojavezShomareh WHERE Seed = ?"), {seed}), 0);
    const qint64 serial = std::max(stored - seed * 1000, counted) + 1;
    if (serial > 999)
        return 0;
    if (c.exec(QStringLiteral("UPDATE Vemak..tMojavezShomareh SET AkharinSerial = ? WHERE Seed = ?"), {serial, seed}) == 0)
        c.exec(QStringLiteral("INSERT INTO Vemak..tMojavezShomareh (Seed, AkharinSerial) VALUES (?, ?)"), {seed, serial});
    c.setOut(4, QStringLiteral("%1%2").arg(seed, 6, 10, QLatin1Char('0')).arg(serial, 3, 10, QLatin1Char('0')));
    return 0;
}

// ------------------------------------------------------------------ copied goods

// The rows of a source (key, group, goods, count; one statement with one "?", the source's
// key) that the record in preparation does not hold yet become its rows, with keys of the
// site; the group is the row's, else its goods'. Returns the number of rows added.
int copyRowsInto(ProcContext &c, const QVariant &key, const Decimal &site, const QString &sourceRows, const QVariant &source)
{
    const PermitRecord r = permitRecord(c, key);
    if (r.state != Tanzim)
        throw DbError(kPermitNotInPreparation.arg(r.word()));
    if (dbvalue::isNull(source))
        return 0;
    const ResultSet rows = c.query(sourceRows, {source});
    SerialKeys keys(c, QStringLiteral("tMojavezHa"), QStringLiteral("MojavezHaSN"), site);
    int added = 0;
    for (const QVector<QVariant> &row : rows.rows) {
        const qint64 held = numberOr(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..tMojavezHa WHERE MojavezID = ? AND DarkhastHaID = ?"),
                                              {key, row.value(0)}),
                                     0);
        if (held > 0)
            continue;
        c.exec(QStringLiteral("INSERT INTO Vemak..tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, DarkhastHaID) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {keys.next(), key, row.value(1), row.value(2), row.value(3), row.value(3), row.value(0)});
        ++added;
    }
    return added;
}

// The lines of an internal request that are not closed, each naming its request line.
const char *const kOpenDarkhastLines =
    "SELECT h.DarkhastHaSN, ISNULL(h.GorooheKalaID, k.GorooheKalaID), h.KalaID, h.Tedad "
    "FROM Vemak..tDarkhastHa h LEFT OUTER JOIN Vemak..aKala k ON k.KalaSN = h.KalaID "
    "WHERE h.DarkhastID = ? AND ISNULL(h.Res1f, 0) <> 1 ORDER BY h.DarkhastHaSN";

// The site the rows of a permit record take from the caller's placeholder (keyArgument).
Decimal permitRowSite(ProcContext &c, int index)
{
    return keyArgument(c, index, QStringLiteral("رديف مجوز")).site;
}

// _sp_AddKalaFromDarkhastToMojavez (record, internal request, site, user): the request's rows
// that are not closed, each naming its request row.
int addKalaFromDarkhast(ProcContext &c)
{
    return copyRowsInto(c, c.arg(0), permitRowSite(c, 2), QString::fromLatin1(kOpenDarkhastLines), c.arg(1));
}

// _sp_AddKalaFromORToMojavez (record, site, user): the rows of the OR document the header
// names, each naming its OR row in DarkhastHaID.
int addKalaFromOR(ProcContext &c)
{
    const QVariant ordoc = c.scalar(QStringLiteral("SELECT SefareshID FROM Vemak..tMojavez WHERE MojavezSN = ?"), {c.arg(0)});
    return copyRowsInto(c, c.arg(0), permitRowSite(c, 1),
                        QStringLiteral("SELECT h.OrdocHaSN, ISNULL(h.GorooheKalaID, k.GorooheKalaID), h.KalaID, h.Tedad "
                                       "FROM Vemak..tORDocHa h LEFT OUTER JOIN Vemak..aKala k ON k.KalaSN = h.KalaID "
                                       "WHERE h.OrdocID = ? ORDER BY h.OrdocHaSN"),
                        ordoc);
}

// sp_tmojavezha_insert (request, internal request, user): the internal request's open lines
// become rows of the request in preparation, keyed in the request's own site; lines it
// already holds are not added again.
int tmojavezhaInsert(ProcContext &c)
{
    const Decimal request = c.decimal(0).value_or(Decimal());
    return copyRowsInto(c, c.arg(0), request - request.floor(), QString::fromLatin1(kOpenDarkhastLines), c.arg(1));
}

// ------------------------------------------------------------------ requirements and stock

// _sp_HaveDarkhast (warehouse, type, transaction, out request type): the request type that
// permits of the warehouse, type and transaction follow, from the requirement row
// "sp_GetAccessVemak_3" reads; 0 when they follow none.
int haveDarkhast(ProcContext &c)
{
    c.setOut(3, accessVemakRule(c, c.arg(0), c.arg(1), c.arg(2))[4]);
    return 0;
}

// The goods of a record's open rows whose approved count exceeds the stock available today
// in its sending warehouse and type (the stock rule of "sp_GetVaredehSadereh"): code, name,
// approved count, available. Goods a receipt-side permit (types below 100) brings in take
// nothing out of the stock, so such a permit is never short.
ResultSet shortGoods(ProcContext &c, const QVariant &key, const PermitRecord &r)
{
    ResultSet over;
    over.columns = {ColumnInfo{QStringLiteral("كد كالا"), DbType::Text, {}}, ColumnInfo{QStringLiteral("نام كالا"), DbType::Text, {}},
                    ColumnInfo{QStringLiteral("مقدار تصويبي"), DbType::Decimal, {}},
                    ColumnInfo{QStringLiteral("موجودي"), DbType::Decimal, {}}};
    if (numberOr(r.tarakonesh, 100) < 100)
        return over;
    const ResultSet goods = c.query(
        QStringLiteral("SELECT h.KalaID, k.KalaCode, k.Dsc, SUM(ISNULL(h.TedadTasvib, ISNULL(h.Tedad, 0))) "
                       "FROM Vemak..tMojavezHa h LEFT OUTER JOIN Vemak..aKala k ON k.KalaSN = h.KalaID "
                       "WHERE h.MojavezID = ? AND h.KalaID IS NOT NULL AND ISNULL(h.Res1f, 0) <> 1 "
                       "GROUP BY h.KalaID, k.KalaCode, k.Dsc ORDER BY k.KalaCode"),
        {key});
    const shamsi::Date today = shamsi::fromGregorian(os::clock().now().date());
    for (const QVector<QVariant> &row : goods.rows) {
        const Decimal approved = dbvalue::toDecimal(row.value(3)).value_or(Decimal());
        const Decimal available = goodsMovements(c, r.vemak, r.noeVemak, today, row.value(0)).available();
        if (approved > available)
            over.rows.append({row.value(1), row.value(2), decimalValue(approved), decimalValue(available)});
    }
    return over;
}

// Sp_CheckMojoodiOK (record): the record's goods short of stock; no rows when all fit.
int checkMojoodiOK(ProcContext &c)
{
    const PermitRecord r = permitRecord(c, c.arg(0));
    c.addResult(shortGoods(c, c.arg(0), r));
    return 0;
}

// SP_Insert_OR (key, user, date, 4, shown state): approves a request of state 1 or 2 under the
// guard, with the stock checked again here because the screen's check was an earlier call.
int insertOR(ProcContext &c)
{
    const QVariant key = c.arg(0);
    const PermitRecord r = permitRecord(c, key);
    if (!r.request)
        throw DbError(kPermitNotRequest);
    if (c.isNull(4) || c.integer(4) != r.state)
        throw DbError(kPermitStale.arg(r.word()));
    if (c.isNull(3) || c.integer(3) != Tasvib)
        throw DbError(kPermitIllegalMove);
    checkMove(c, key, r, Tasvib, c.arg(1), kForwardMoves);
    const ResultSet over = shortGoods(c, key, r);
    if (!over.rows.isEmpty())
        throw DbError(kRequestShort.arg(dbvalue::toText(over.rows.front().value(1))));
    writeState(c, key, r, Tasvib, QStringLiteral(", TasvibKonandehID = ?"), {c.arg(1)});
    return 0;
}

// SP_CheckPermitSaleISS (warehouse type, transaction, out result): an empty result set (the
// caller's batch then reads no row) unless some warehouse of the type opens the transaction
// in aVemakTarakonesh; then 1 for the sales and export issues (116, 117), whose goods must be
// in the sales product master data, else 0.
int checkPermitSaleISS(ProcContext &c)
{
    const QVariant open = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aVemakTarakonesh WHERE NoeVemakID = ? "
                                                  "AND TarakoneshId = ? AND ISNULL(Status, 1) <> 0"),
                                   {c.arg(0), c.arg(1)});
    if (c.isNull(0) || c.isNull(1) || numberOr(open, 0) == 0) {
        ResultSet none;
        none.columns = {ColumnInfo{QStringLiteral("Result"), DbType::Int32, {}}};
        c.addResult(std::move(none));
        return 0;
    }
    const qint64 tarakonesh = c.integer(1);
    c.setOut(2, qint64(linksToSalesMaster(tarakonesh) ? 1 : 0));
    return 0;
}

// ------------------------------------------------------------------ functions of the stage screens

// dbo.f_priceKala (record, goods): the goods' standard price for the Shamsi year of the
// record's date (two-digit years and Sal read 50-99 as 13xx, 00-49 as 14xx); NULL when the
// goods has none for that year. The last price entered wins.
const char *const kPriceKalaQuery =
    "SELECT s.Gheymat FROM tMojavez m, aGheymateStandard s "
    "WHERE m.MojavezSN = ?1 AND s.KalaID = ?2 AND m.Date GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]*' "
    "AND (CASE WHEN s.Sal >= 100 THEN s.Sal WHEN s.Sal >= 50 THEN 1300 + s.Sal ELSE 1400 + s.Sal END) = "
    "(CASE WHEN length(m.Date) = 8 THEN CAST(substr(m.Date, 1, 4) AS INTEGER) "
    "WHEN CAST(substr(m.Date, 1, 2) AS INTEGER) >= 50 THEN 1300 + CAST(substr(m.Date, 1, 2) AS INTEGER) "
    "ELSE 1400 + CAST(substr(m.Date, 1, 2) AS INTEGER) END) "
    "ORDER BY s.GhaymatstndSn DESC LIMIT 1";

// dbo.fnct_Darkhast_Access_GoroohekalaID (warehouse, type, transaction, user): the goods
// groups of the user's grants in force for them. For each grant the most particular of its
// goods rows decides a group: a row naming the group, else one naming a kind of the group's
// goods, else the grant's res2f (1 all, 0 none); HavetAccess 1 adds, 0 takes away, and a
// taking-away row wins over an adding one of the same rank. A group one grant gives is given.
const char *const kDarkhastAccessQuery =
    "SELECT g.GorooheKalaSN AS GorooheKalaID FROM aGorooheKala g WHERE EXISTS ("
    "SELECT 1 FROM tDastresiDarkhast d WHERE d.VemakID = ?1 AND d.NoeVemakID = ?2 AND d.TarakoneshID = ?3 "
    "AND d.UserID = ?4 AND IFNULL(d.Disabled, 0) = 0 AND COALESCE("
    "(SELECT MIN(IFNULL(k.HavetAccess, 0)) FROM tDastresiDarkhastKala k "
    "WHERE k.DastresiDarkhastID = d.DastresiDarkhastSN AND k.GorooheKalaID = g.GorooheKalaSN), "
    "(SELECT MIN(IFNULL(k.HavetAccess, 0)) FROM tDastresiDarkhastKala k "
    "WHERE k.DastresiDarkhastID = d.DastresiDarkhastSN AND k.GorooheKalaID IS NULL "
    "AND k.NoeKalaID IN (SELECT a.NoeKalaID FROM aKala a WHERE a.GorooheKalaID = g.GorooheKalaSN)), "
    "IFNULL(d.res2f, 0)) = 1) ORDER BY g.GorooheKalaSN";

}  // namespace

void registerPermitProcedures()
{
    const QString vemak = QStringLiteral("Vemak");
    const ProcParam user = inOut("@UserID", DbType::Int32);
    registerProcedure({QStringLiteral("_sp_Change_Vaziyat_Mojavez"), vemak,
                       {in("@MojavezSN", kKeyType), user, in("@Date", "varchar(10)"), in("@Vaziat", "smallint"),
                        in("@VaziatGhabli", "smallint"), declaredParam(QStringLiteral("@DalilEbtal"), QStringLiteral("nvarchar(500)"),
                                                                        ParamDirection::InOut)},
                       changeVaziyatMojavez});
    registerProcedure({QStringLiteral("Sp_RetToTanzim"), vemak,
                       {in("@MojavezSN", kKeyType), user, in("@Date", "varchar(10)"),
                        declaredParam(QStringLiteral("@DalilEbtal"), QStringLiteral("nvarchar(500)"), ParamDirection::InOut)},
                       retToTanzim});
    registerProcedure({QStringLiteral("_sp_Close_MojavezHa"), vemak, {in("@MojavezHaSN", kKeyType), in("@Res1f", "smallint")},
                       closeMojavezHa});
    registerProcedure({QStringLiteral("sp_GetShomarehMojavez"), vemak,
                       {in("@Seed", DbType::Text), in("@FVemakID", DbType::Text), in("@NoeVemakID", DbType::Text),
                        in("@TarakoneshID", DbType::Text), out("@MojavezNo", DbType::Text)},
                       getShomarehMojavez});
    registerProcedure({QStringLiteral("_sp_AddKalaFromDarkhastToMojavez"), vemak,
                       {in("@MojavezSN", kKeyType), in("@DarkhastID", kKeyType), in("@Identifier", kKeyType), user},
                       addKalaFromDarkhast});
    registerProcedure({QStringLiteral("_sp_AddKalaFromORToMojavez"), vemak,
                       {in("@MojavezSN", kKeyType), in("@Identifier", kKeyType), user}, addKalaFromOR});
    registerProcedure({QStringLiteral("_sp_HaveDarkhast"), vemak,
                       {declaredParam(QStringLiteral("@VemakID"), QString::fromLatin1(kKeyType), ParamDirection::InOut),
                        declaredParam(QStringLiteral("@NoeVemakID"), QString::fromLatin1(kKeyType), ParamDirection::InOut),
                        declaredParam(QStringLiteral("@TarakoneshID"), QStringLiteral("smallint"), ParamDirection::InOut),
                        out("@DarkhastType", DbType::Int16)},
                       haveDarkhast, ProcAccess::ReadsOnly});
    // _sp_HaveDarkhast_1 (warehouse, type, transaction, out request type): the request
    // screens' name for the same rule.
    registerProcedure({QStringLiteral("_sp_HaveDarkhast_1"), vemak,
                       {in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType), in("@TarakoneshID", "smallint"),
                        out("@DarkhastType", DbType::Int16)},
                       haveDarkhast, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_tmojavezha_insert"), vemak,
                       {in("@MojavezSN", kKeyType), in("@DarkhastID", kKeyType), user}, tmojavezhaInsert});
    registerProcedure({QStringLiteral("Sp_CheckMojoodiOK"), vemak, {in("@MojavezSN", kKeyType)}, checkMojoodiOK,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("SP_Insert_OR"), vemak,
                       {in("@MojavezSN", kKeyType), user, in("@Date", "varchar(10)"), in("@Vaziat", "smallint"),
                        in("@VaziatGhabli", "smallint")},
                       insertOR});
    registerProcedure({QStringLiteral("SP_CheckPermitSaleISS"), vemak,
                       {in("@NoeVemakID", kKeyType), in("@TarakoneshID", "int"), out("@Result", DbType::Int32)},
                       checkPermitSaleISS, ProcAccess::ReadsOnly});

    addScalarFunction({QStringLiteral("f_priceKala"), 2, false, {}, QString::fromLatin1(kPriceKalaQuery)});
    addTableFunction({QStringLiteral("fnct_Darkhast_Access_GoroohekalaID"),
                      {QStringLiteral("GorooheKalaID")},
                      4,
                      {},
                      QString::fromLatin1(kDarkhastAccessQuery)});
}

}  // namespace vemak::server
