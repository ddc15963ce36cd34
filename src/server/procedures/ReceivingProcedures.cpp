// The procedures of the gate and receiving screens: the vehicle register's check before a
// row is saved or deleted ("sp_Check_VoroodKhorooj"), its exit announcement
// ("sp_Set_ElamKhorooj") and its report ("spr_VoroodKhorooj"); the open quantity of a permit
// row for an arrival notice's goods row ("_sp_GetMandehRadifeBarnamehMojavez"); the gate exit
// permits' numbering, number tests, void, rows from the issue document and delete.
//
// A stock permit's number is the two digits of its date's year and a four-digit serial of
// its warehouse in that year (030001 is the first of 1403), so numbers never repeat across
// years. The number is handed out, not reserved: two users fetching at once get the same
// one, and the unique index of the permits refuses the second save (its message is the
// screens' duplicate-number message); saving again takes the next.
//
// The register's dates are kept in the stored form yymmdd whatever form a caller passes
// (six or eight digits, slashes allowed), so that one column never holds two forms and its
// order, its ranges and dbo.FDate stay right across 1399/1400. The report takes either end of
// its range in six or eight digits (a from-date after the to-date holds no day) and matches the
// typed texts literally, yeh and kaf in either form. Refusals are the message output the
// screens show; the return code is always 0. Every value is a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "platform/base/StoredDateRange.h"
#include "platform/datalib/TextSearch.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

namespace vemak::server {

namespace {

const QString kExitAnnounced = QStringLiteral("خروج اين ماشين اعلام شده است و قابل تغيير نيست");
const QString kAlreadyLeft = QStringLiteral("خروج اين ماشين قبلا اعلام شده است");
const QString kNamedByNotice = QStringLiteral("اين ورود ماشين در اطلاعيه ورود ثبت شده است و قابل تغيير نيست");
const QString kUnknownGateRecord = QStringLiteral("ركورد ورود اين ماشين پيدا نشد");
const QString kExitBeforeEntry = QStringLiteral("زمان خروج ماشين قبل از زمان ورود آن است");
const QString kBadExitDate = QStringLiteral("تاريخ خروج صحيح نيست");
const QString kBadExitTime = QStringLiteral("ساعت خروج صحيح نيست");
const QString kNamedByPermit = QStringLiteral("براي اين ماشين مجوز خروج صادر شده است و قابل تغيير نيست");
const QString kDuplicatePermitNumber = QStringLiteral("شماره سند تكراري است");
const QString kPermitNotFound = QStringLiteral("مجوز خروج پيدا نشد");
const QString kOnlyFinalVoided = QStringLiteral("فقط مجوز خروج نهايي ابطال مي گردد");
const QString kOnlyTemporaryDeleted = QStringLiteral("فقط مجوز خروج موقت حذف مي گردد");
constexpr int kPermitTemporary = 1;
constexpr int kPermitFinal = 2;
constexpr int kPermitVoid = 4;

bool hasLeft(const QVariant &exitDate)
{
    return !dbvalue::isNull(exitDate) && !dbvalue::toText(exitDate).trimmed().isEmpty();
}

// A time "hh:mm" of a 24-hour clock.
bool isClockTime(const QString &time)
{
    static const QRegularExpression form(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return form.match(time).hasMatch();
}

// A moment of the register that compares as text: the day's long form yyyymmdd, then the
// time. A stored date that is no date compares as empty, which no exit precedes.
QString momentOf(const QString &date, const QString &time)
{
    const std::optional<shamsi::Date> d = shamsi::parseText(date.trimmed());
    if (!d)
        return {};
    return QStringLiteral("%1%2%3 %4")
        .arg(d->year, 4, 10, QLatin1Char('0'))
        .arg(d->month, 2, 10, QLatin1Char('0'))
        .arg(d->day, 2, 10, QLatin1Char('0'))
        .arg(time.trimmed());
}

// A row whose exit is announced, or that an exit permit or an arrival notice names, may no
// longer be changed or deleted; open rows and rows not yet stored pass.
int checkVoroodKhorooj(ProcContext &c)
{
    c.setOut(1, QString());
    if (c.isNull(0))
        return 0;
    const ResultSet rs = c.query(QStringLiteral("SELECT DateKorooj FROM Vemak..aVoroodKhorooj WHERE VoroodKhoroojId = ?"),
                                 {c.arg(0)});
    if (!rs.isEmpty() && hasLeft(rs.value(0, 0)))
        c.setOut(1, kExitAnnounced);
    else if (!dbvalue::isNull(c.scalar(QStringLiteral("SELECT TOP 1 1 FROM Vemak..aMojavezKhorooj WHERE VoroodKhoroojId = ?"),
                                        {c.arg(0)})))
        c.setOut(1, kNamedByPermit);
    else if (!c.query(QStringLiteral("SELECT 1 FROM Vemak..aBarnameh WHERE VoroodKhoroojId = ?"), {c.arg(0)}).isEmpty())
        c.setOut(1, kNamedByNotice);
    return 0;
}

// Stamps the exit once, as yymmdd; refuses a row gone, an unknown key, a bad time or date, an exit before the entry.
int setElamKhorooj(ProcContext &c)
{
    c.setOut(3, QString());
    const auto refuse = [&c](const QString &message) {
        c.setOut(3, message);
        return 0;
    };
    const ResultSet rs =
        c.isNull(0) ? ResultSet()
                    : c.query(QStringLiteral("SELECT DateVorood, TimeVorood, DateKorooj FROM Vemak..aVoroodKhorooj "
                                             "WHERE VoroodKhoroojId = ?"),
                              {c.arg(0)});
    if (rs.isEmpty())
        return refuse(kUnknownGateRecord);
    if (hasLeft(rs.value(0, 2)))
        return refuse(kAlreadyLeft);
    const QString time = c.text(1).trimmed();
    if (!isClockTime(time))
        return refuse(kBadExitTime);
    const std::optional<shamsi::Date> day = shamsi::parseText(c.text(2).trimmed());
    if (!day || day->year < shamsi::kFirstStoredYear || day->year > shamsi::kLastStoredYear)
        return refuse(kBadExitDate);
    const QString stored = shamsi::storedText(*day);
    const QString entry = momentOf(dbvalue::toText(rs.value(0, 0)), dbvalue::toText(rs.value(0, 1)));
    if (!entry.isEmpty() && momentOf(stored, time) < entry)
        return refuse(kExitBeforeEntry);
    // The condition on DateKorooj keeps the stamp single even against a second caller.
    const qint64 written = c.exec(QStringLiteral("UPDATE Vemak..aVoroodKhorooj SET TimeKorooj = ?, DateKorooj = ? "
                                                 "WHERE VoroodKhoroojId = ? AND (DateKorooj IS NULL OR DateKorooj = '')"),
                                  {time, stored, c.arg(0)});
    if (written == 0)
        return refuse(kAlreadyLeft);
    return 0;
}

// The warehouse's rows entered in the range, vehicle and driver containing the typed texts, newest first.
int reportVoroodKhorooj(ProcContext &c)
{
    QStringList where{QStringLiteral("v.VemakId = ?")};
    QVariantList params{c.arg(0)};
    const shamsi::StoredCondition range = storedDateRange(QStringLiteral("v.DateVorood"), c.arg(1), c.arg(2));
    where.append(range.sql);
    params.append(range.params);
    const struct {
        int arg;
        const char *column;
    } texts[] = {{3, "v.Shomareh"}, {4, "v.NameRanandeh"}};
    for (const auto &t : texts) {
        if (c.text(t.arg).isEmpty())
            continue;
        const datalib::TextCondition match =
            datalib::textCondition(QString::fromLatin1(t.column), datalib::TextMatch::Contains, c.text(t.arg));
        where.append(match.sql);
        params.append(match.params);
    }
    if (c.isNull(0))
        where = QStringList{QStringLiteral("1 = 0")};
    c.addResult(c.query(
        QStringLiteral("SELECT m.Dsc AS [وماک], v.Shomareh AS [شماره ماشين], v.NameRanandeh AS [نام راننده], "
                       "dbo.FDate(v.DateVorood) AS [تاريخ ورود], v.TimeVorood AS [ساعت ورود], "
                       "dbo.FDate(v.DateKorooj) AS [تاريخ خروج], v.TimeKorooj AS [ساعت خروج], v.Tozih AS [توضيحات] "
                       "FROM Vemak..aVoroodKhorooj v INNER JOIN Vemak..aVemak m ON m.VemakSN = v.VemakId "
                       "WHERE %1 ORDER BY %2, v.TimeVorood DESC, v.VoroodKhoroojId DESC")
            .arg(where.join(QStringLiteral(" AND ")), shamsi::storedDateOrder(QStringLiteral("v.DateVorood"), true)),
        c.isNull(0) ? QVariantList() : params));
    return 0;
}

// The next stock-permit number of a warehouse in the year of a date: yy and a four-digit serial; other kinds refused.
int nextPermitNumber(ProcContext &c)
{
    c.setOut(5, QVariant());
    if (c.text(0).trimmed().compare(QStringLiteral("Mojavez"), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("شماره گذاري «%1» تعريف نشده است").arg(c.text(0).trimmed()));
    const std::optional<shamsi::Date> day = dateOfArgument(c.arg(1));
    if (!day || day->year < shamsi::kFirstStoredYear || day->year > shamsi::kLastStoredYear)
        throw DbError(QStringLiteral("تاريخ مجوز خروج صحيح نيست"));
    if (c.isNull(2))
        throw DbError(QStringLiteral("وماک مجوز خروج مشخص نشده است"));
    const QString year = shamsi::storedText(*day).left(2);
    // Only numbers of this form count: a number typed in some other form is not of the series.
    const ResultSet numbers = c.query(QStringLiteral("SELECT Shomareh FROM Vemak..aMojavezKhorooj WHERE VemakID = ? "
                                                     "AND Shomareh LIKE ?"),
                                      {c.arg(2), QString(year + u'%')});
    int serial = 1;
    for (int r = 0; r < numbers.rowCount(); ++r) {
        const QString number = dbvalue::toText(numbers.value(r, 0));
        if (number.size() == 6 && isDigits(number))
            serial = std::max(serial, number.mid(2).toInt() + 1);
    }
    if (serial > 9999)
        throw DbError(QStringLiteral("شماره هاي مجوز خروج سال %1 تمام شده است").arg(day->year));
    c.setOut(5, QString(year + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'))));
    return 0;
}

// How many permits already carry a number: in a warehouse (stock) or for a factory (non-stock).
int permitsWithNumber(ProcContext &c, const char *column, const QVariant &owner)
{
    if (c.text(0).trimmed().isEmpty() || dbvalue::isNull(owner))
        return 0;
    return int(dbvalue::toText(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aMojavezKhorooj WHERE %1 = ? AND Shomareh = ?")
                                            .arg(QString::fromLatin1(column)),
                                        {owner, c.text(0).trimmed()}))
                   .toInt());
}

int stockPermitNumberExists(ProcContext &c)
{
    return permitsWithNumber(c, "VemakID", c.arg(1));
}

// The factory comes as the look-up's bound value in text; a text that is no key names no factory.
int nonStockPermitNumberExists(ProcContext &c)
{
    const std::optional<Decimal> factory = dbvalue::toDecimal(QVariant(c.text(1).trimmed()));
    return permitsWithNumber(c, "FactoryID", factory ? dbvalue::fromDecimal(*factory) : QVariant());
}

// Voids a final stock permit (state 4); anything else, or another state asked for, is refused with a message.
int voidPermit(ProcContext &c)
{
    c.setOut(2, QString());
    const ResultSet rs = c.isNull(0) ? ResultSet()
                                     : c.query(QStringLiteral("SELECT Vaziyat, VemakID FROM Vemak..aMojavezKhorooj WHERE MojavezSN = ?"),
                                               {c.arg(0)});
    if (rs.isEmpty()) {
        c.setOut(2, kPermitNotFound);
        return 0;
    }
    if (c.integer(1) != kPermitVoid || dbvalue::isNull(rs.value(0, 1)) || dbvalue::toText(rs.value(0, 0)).toInt() != kPermitFinal) {
        c.setOut(2, kOnlyFinalVoided);
        return 0;
    }
    // The state in the condition keeps a permit from being voided twice by two users.
    if (c.exec(QStringLiteral("UPDATE Vemak..aMojavezKhorooj SET Vaziyat = ? WHERE MojavezSN = ? AND Vaziyat = ?"),
               {kPermitVoid, c.arg(0), kPermitFinal}) == 0)
        c.setOut(2, kOnlyFinalVoided);
    c.setOut(1, kPermitVoid);
    return 0;
}

// Replaces a stock permit's rows by the rows of its issue document; a void permit keeps the rows it had.
int rowsFromIssueDocument(ProcContext &c)
{
    const ResultSet rs = c.isNull(0) ? ResultSet()
                                     : c.query(QStringLiteral("SELECT SanadID, Vaziyat FROM Vemak..aMojavezKhorooj WHERE MojavezSN = ?"),
                                               {c.arg(0)});
    if (rs.isEmpty())
        throw DbError(kPermitNotFound);
    if (dbvalue::toText(rs.value(0, 1)).toInt() == kPermitVoid)
        return 0;
    c.exec(QStringLiteral("DELETE FROM Vemak..aRadifeMojavez WHERE MojavezID = ?"), {c.arg(0)});
    if (dbvalue::isNull(rs.value(0, 0)))
        return 0;
    const Decimal key = c.decimal(0).value_or(Decimal());
    SerialKeys keys(c, QStringLiteral("aRadifeMojavez"), QStringLiteral("RadifeMojavezSN"), key);
    const ResultSet rows = c.query(QStringLiteral("SELECT RadifeSanadSN, KalaID, MeghdareSadereh FROM Vemak..aRadifeSanad "
                                                  "WHERE SanadID = ? ORDER BY RadifeSanadSN"),
                                   {rs.value(0, 0)});
    for (int r = 0; r < rows.rowCount(); ++r)
        c.exec(QStringLiteral("INSERT INTO Vemak..aRadifeMojavez (RadifeMojavezSN, MojavezID, RadifeSanadID, KalaID, Meghdar) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {keys.next(), c.arg(0), rows.value(r, 0), rows.value(r, 1), rows.value(r, 2)});
    return 0;
}

// The state of a permit that is to be deleted; only a temporary one may be, anything else is refused.
void requireTemporaryPermit(ProcContext &c)
{
    const QVariant state =
        c.isNull(0) ? QVariant() : c.scalar(QStringLiteral("SELECT Vaziyat FROM Vemak..aMojavezKhorooj WHERE MojavezSN = ?"), {c.arg(0)});
    if (dbvalue::isNull(state))
        throw DbError(kPermitNotFound);
    if (dbvalue::toText(state).toInt() != kPermitTemporary)
        throw DbError(kOnlyTemporaryDeleted);
}

// Deletes the rows of a temporary permit.
int deletePermitRows(ProcContext &c)
{
    requireTemporaryPermit(c);
    c.exec(QStringLiteral("DELETE FROM Vemak..aRadifeMojavez WHERE MojavezID = ?"), {c.arg(0)});
    return 0;
}

// Deletes a temporary permit, its rows with it.
int deletePermit(ProcContext &c)
{
    requireTemporaryPermit(c);
    c.exec(QStringLiteral("DELETE FROM Vemak..aRadifeMojavez WHERE MojavezID = ?"), {c.arg(0)});
    c.exec(QStringLiteral("DELETE FROM Vemak..aMojavezKhorooj WHERE MojavezSN = ?"), {c.arg(0)});
    return 0;
}

// A permit number twice in a warehouse or for a factory, missed by the screens' warning.
QString permitConstraintMessage(sqlite3 *, sqlite3_stmt *, int code, const QString &message)
{
    if (code == SQLITE_CONSTRAINT_UNIQUE && message.contains(QStringLiteral("aMojavezKhorooj."), Qt::CaseInsensitive) &&
        message.contains(QStringLiteral(".Shomareh"), Qt::CaseInsensitive))
        return kDuplicatePermitNumber;
    return {};
}

// What a permit row still allows one goods row of a notice: the row's approved count (its count
// while unapproved) less what the other goods rows of notices not cancelled took from it; 0 for
// a permit row of another permit or goods, or none.
int getMandehRadifeBarnamehMojavez(ProcContext &c)
{
    c.setOut(4, dbvalue::fromDecimal(Decimal()));
    if (c.isNull(0) || c.isNull(1) || c.isNull(3))
        return 0;
    const ResultSet rs = c.query(
        QStringLiteral("SELECT ISNULL(h.TedadTasvib, ISNULL(h.Tedad, 0)) - ISNULL((SELECT SUM(r.MeghdareVaredeh) "
                       "FROM Vemak..aRadifeBarnameh r INNER JOIN Vemak..aBarnameh b ON b.BarnamehSN = r.BarnamehID "
                       "WHERE r.MojavezHaID = h.MojavezHaSN AND b.Vaziyat <> 0 AND (? IS NULL OR r.RadifeBarnamehSN <> ?)), 0) "
                       "FROM Vemak..tMojavezHa h WHERE h.MojavezHaSN = ? AND h.MojavezID = ? AND h.KalaID = ?"),
        {c.arg(2), c.arg(2), c.arg(1), c.arg(0), c.arg(3)});
    if (rs.isEmpty())
        return 0;
    const std::optional<Decimal> open = dbvalue::toDecimal(rs.value(0, 0));
    c.setOut(4, dbvalue::fromDecimal(open.value_or(Decimal())));
    return 0;
}

}  // namespace

void registerReceivingProcedures()
{
    registerProcedure({QStringLiteral("sp_Check_VoroodKhorooj"), kWarehouse,
                       {in("@VoroodKhoroojId", kKeyType), out("@Message", DbType::Text)},
                       checkVoroodKhorooj, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_Set_ElamKhorooj"), kWarehouse,
                       {in("@VoroodKhoroojId", kKeyType), in("@TimeKorooj", "varchar(10)"), in("@DateKorooj", "varchar(10)"),
                        out("@Message", DbType::Text)},
                       setElamKhorooj});
    registerProcedure({QStringLiteral("spr_VoroodKhorooj"), kWarehouse,
                       {in("@VemakID", kKeyType), in("@FromDate", "varchar(10)"), in("@ToDate", "varchar(10)"),
                        in("@Shomareh", "nvarchar(50)"), in("@NameRanandeh", "nvarchar(100)")},
                       reportVoroodKhorooj, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_GetAllShomarehSanad"), kWarehouse,
                       {in("@Noe", "varchar(20)"), in("@Date", "varchar(10)"), in("@VemakID", kKeyType),
                        in("@Param1", "varchar(50)"), in("@Param2", "varchar(50)"), out("@Shomareh", DbType::Text)},
                       nextPermitNumber, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_ShomarehMojavezVemakExists"), kWarehouse,
                       {in("@Shomareh", "nvarchar(20)"), in("@VemakID", kKeyType)}, stockPermitNumberExists,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_ShomarehMojavezExists"), kWarehouse,
                       {in("@Shomareh", "nvarchar(20)"), in("@FactoryID", "varchar(30)")}, nonStockPermitNumberExists,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_EbtalMojavez"), kWarehouse,
                       {in("@MojavezSN", kKeyType), inOut("@Vaziyat", DbType::Int16), out("@Message", DbType::Text)},
                       voidPermit});
    registerProcedure({QStringLiteral("_sp_InsertRadifeMojavezForMojavez2"), kWarehouse, {in("@MojavezSN", kKeyType)},
                       rowsFromIssueDocument});
    registerProcedure({QStringLiteral("sp_DelaRadifeMojavez"), kWarehouse, {in("@MojavezSN", kKeyType)}, deletePermitRows});
    registerProcedure({QStringLiteral("aMojavezKhorooj_Delete"), kWarehouse, {in("@MojavezSN", kKeyType)}, deletePermit});
    registerConstraintMessage(permitConstraintMessage);
    registerProcedure({QStringLiteral("_sp_GetMandehRadifeBarnamehMojavez"), kWarehouse,
                       {in("@MojavezID", kKeyType), in("@MojavezHaID", kKeyType), in("@RadifeBarnamehSN", kKeyType),
                        in("@KalaID", kKeyType), out("@Mandeh", DbType::Decimal)},
                       getMandehRadifeBarnamehMojavez, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
