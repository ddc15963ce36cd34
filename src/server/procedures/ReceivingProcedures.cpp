// The procedures of the gate and receiving screens: the vehicle register's check before a
// row is saved or deleted ("sp_Check_VoroodKhorooj"), its exit announcement
// ("sp_Set_ElamKhorooj") and its report ("spr_VoroodKhorooj"); the open quantity of a permit
// row for an arrival notice's goods row ("_sp_GetMandehRadifeBarnamehMojavez").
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

namespace vemak::server {

namespace {

const QString kExitAnnounced = QStringLiteral("خروج اين ماشين اعلام شده است و قابل تغيير نيست");
const QString kAlreadyLeft = QStringLiteral("خروج اين ماشين قبلا اعلام شده است");
const QString kNamedByNotice = QStringLiteral("اين ورود ماشين در اطلاعيه ورود ثبت شده است و قابل تغيير نيست");
const QString kUnknownGateRecord = QStringLiteral("ركورد ورود اين ماشين پيدا نشد");
const QString kExitBeforeEntry = QStringLiteral("زمان خروج ماشين قبل از زمان ورود آن است");
const QString kBadExitDate = QStringLiteral("تاريخ خروج صحيح نيست");
const QString kBadExitTime = QStringLiteral("ساعت خروج صحيح نيست");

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

// A row whose exit is announced, or that an arrival notice names, may no longer be changed or
// deleted; open rows and rows not yet stored pass.
int checkVoroodKhorooj(ProcContext &c)
{
    c.setOut(1, QString());
    if (c.isNull(0))
        return 0;
    const ResultSet rs = c.query(QStringLiteral("SELECT DateKorooj FROM Vemak..aVoroodKhorooj WHERE VoroodKhoroojId = ?"),
                                 {c.arg(0)});
    if (!rs.isEmpty() && hasLeft(rs.value(0, 0)))
        c.setOut(1, kExitAnnounced);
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
    registerProcedure({QStringLiteral("_sp_GetMandehRadifeBarnamehMojavez"), kWarehouse,
                       {in("@MojavezID", kKeyType), in("@MojavezHaID", kKeyType), in("@RadifeBarnamehSN", kKeyType),
                        in("@KalaID", kKeyType), out("@Mandeh", DbType::Decimal)},
                       getMandehRadifeBarnamehMojavez, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
