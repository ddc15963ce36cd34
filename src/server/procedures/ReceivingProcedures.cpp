// The procedures of the gate and receiving screens: the vehicle register's check before a
// row is saved or deleted ("sp_Check_VoroodKhorooj"), its exit announcement
// ("sp_Set_ElamKhorooj") and its report ("spr_VoroodKhorooj"); the open quantity of a permit
// row for an arrival notice's goods row ("_sp_GetMandehRadifeBarnamehMojavez"); the gate exit
// permits' numbering, number tests, void, rows from the issue document and delete; and the
// arrival notices' own: the permit requirement, the goods rows written from a permit, an
// internal request or an external order, the laboratory check before finalising, the state
// change and the cancellation, and the temporary receipt at the dock with its removal; and the
// older identification cards of the laboratory screen's card mode: the highest card number,
// one card of a document row, and the receipt cards still open for an issue.
//
// A notice's goods rows from a source are written only while the notice is temporary, each
// source line once (the link column on the goods row says which line it came from), with what
// the line still has open after the other notices not cancelled; rows of a source the notice
// no longer names go unless the laboratory has samples of them. The dock document stands in
// for the receipt only while its notice is temporary, so every change of the notice's state
// deletes it while it is still temporary and not with finance.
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
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QHash>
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


// ------------------------------------------------------------------ arrival notices

const QString kNoticeNotFound = QStringLiteral("اطلاعيه ورود پيدا نشد");
const QString kNoticeNotTemporary = QStringLiteral("اطلاعيه ورود موقت نيست؛ رديفهاي آن تغيير نمي كند");
constexpr int kNoticeCancelled = 0;
constexpr int kNoticeTemporary = 1;
constexpr int kNoticeFinal = 4;

// The stored state of a notice; nullopt when there is none of that key.
std::optional<int> noticeState(ProcContext &c, const QVariant &notice)
{
    if (dbvalue::isNull(notice))
        return std::nullopt;
    const QVariant state = c.scalar(QStringLiteral("SELECT Vaziyat FROM Vemak..aBarnameh WHERE BarnamehSN = ?"), {notice});
    if (dbvalue::isNull(state))
        return std::nullopt;
    return dbvalue::toText(state).toInt();
}

// True when a warehouse requires a permit on its notices (any of its warehouse types).
int forceMojavazBarname(ProcContext &c)
{
    c.setOut(1, false);
    if (c.isNull(0))
        return 0;
    const QVariant any = c.scalar(
        QStringLiteral("SELECT TOP 1 1 FROM Vemak..aBarnamehMojavez WHERE VemakID = ? AND MOjavezBarnameh = 1"), {c.arg(0)});
    c.setOut(1, !dbvalue::isNull(any));
    return 0;
}

// One source of goods rows a notice may name: the link column a goods row carries, the
// statement giving the source's lines with what is still open on each for this notice (the
// line's count less what goods rows of other notices not cancelled took), and how a linked
// goods row is told to belong to the source the notice names now.
struct NoticeSource {
    const char *link;
    const char *lines;
    const char *belongs;
};

// Lines still open of a permit: approved count (the count while unapproved), rows not closed.
constexpr NoticeSource kPermitSource{
    "MojavezHaID",
    "SELECT h.MojavezHaSN, h.KalaID, ISNULL(h.TedadTasvib, ISNULL(h.Tedad, 0)) - ISNULL((SELECT SUM(r.MeghdareVaredeh) "
    "FROM Vemak..aRadifeBarnameh r INNER JOIN Vemak..aBarnameh b ON b.BarnamehSN = r.BarnamehID "
    "WHERE r.MojavezHaID = h.MojavezHaSN AND b.Vaziyat <> 0 AND r.BarnamehID <> ?), 0) "
    "FROM Vemak..tMojavezHa h WHERE h.MojavezID = ? AND h.KalaID IS NOT NULL AND ISNULL(h.Res1f, 0) <> 1 "
    "ORDER BY h.MojavezHaSN",
    "g.MojavezHaID IN (SELECT MojavezHaSN FROM Vemak..tMojavezHa WHERE MojavezID = n.MojavezID)"};
constexpr NoticeSource kRequestSource{
    "darkhasthaid",
    "SELECT h.DarkhastHaSN, h.KalaID, ISNULL(h.Tedad, 0) - ISNULL((SELECT SUM(r.MeghdareVaredeh) "
    "FROM Vemak..aRadifeBarnameh r INNER JOIN Vemak..aBarnameh b ON b.BarnamehSN = r.BarnamehID "
    "WHERE r.darkhasthaid = h.DarkhastHaSN AND b.Vaziyat <> 0 AND r.BarnamehID <> ?), 0) "
    "FROM Vemak..tDarkhastHa h WHERE h.DarkhastID = ? AND h.KalaID IS NOT NULL AND ISNULL(h.Res1f, 0) <> 1 "
    "ORDER BY h.DarkhastHaSN",
    "g.darkhasthaid IN (SELECT DarkhastHaSN FROM Vemak..tDarkhastHa WHERE DarkhastID = n.darkhastid)"};
constexpr NoticeSource kOrderSource{
    "orkalaid",
    "SELECT h.orkalaid, h.KalaID, ISNULL(h.Tedad, 0) - ISNULL((SELECT SUM(r.MeghdareVaredeh) "
    "FROM Vemak..aRadifeBarnameh r INNER JOIN Vemak..aBarnameh b ON b.BarnamehSN = r.BarnamehID "
    "WHERE r.orkalaid = h.orkalaid AND b.Vaziyat <> 0 AND r.BarnamehID <> ?), 0) "
    "FROM Dededizer..tSefareshKala h WHERE h.originreqid = ? ORDER BY h.orkalaid",
    "g.orkalaid IN (SELECT orkalaid FROM Dededizer..tSefareshKala WHERE originreqid = n.originreqid)"};
constexpr const NoticeSource *kNoticeSources[] = {&kPermitSource, &kRequestSource, &kOrderSource};

// Writes a temporary notice's goods rows from the source it names: a row for each open line
// the notice has no row of yet (so a second save adds nothing), and away with the rows of a
// source the notice no longer names, unless the laboratory has a sample of them.
int noticeRowsFromSource(ProcContext &c, const NoticeSource &source)
{
    const std::optional<int> state = noticeState(c, c.arg(0));
    if (!state)
        throw DbError(kNoticeNotFound);
    if (*state != kNoticeTemporary)
        throw DbError(kNoticeNotTemporary);
    for (const NoticeSource *other : kNoticeSources)
        c.exec(QStringLiteral("DELETE FROM Vemak..aRadifeBarnameh WHERE RadifeBarnamehSN IN (SELECT g.RadifeBarnamehSN "
                              "FROM Vemak..aRadifeBarnameh g INNER JOIN Vemak..aBarnameh n ON n.BarnamehSN = g.BarnamehID "
                              "WHERE g.BarnamehID = ? AND g.%1 IS NOT NULL AND NOT (%2) "
                              "AND NOT EXISTS (SELECT 1 FROM Vemak..aAzmayesh a WHERE a.RadifeBarnamehID = g.RadifeBarnamehSN))")
                   .arg(QString::fromLatin1(other->link), QString::fromLatin1(other->belongs)),
               {c.arg(0)});
    if (c.isNull(1))
        return 0;
    const ResultSet lines = c.query(QString::fromLatin1(source.lines), {c.arg(0), c.arg(1)});
    const Decimal key = c.decimal(0).value_or(Decimal());
    SerialKeys keys(c, QStringLiteral("aRadifeBarnameh"), QStringLiteral("RadifeBarnamehSN"), key);
    const QString link = QString::fromLatin1(source.link);
    for (int r = 0; r < lines.rowCount(); ++r) {
        const Decimal open = dbvalue::toDecimal(lines.value(r, 2)).value_or(Decimal());
        if (open <= Decimal())
            continue;
        const QVariant had = c.scalar(
            QStringLiteral("SELECT TOP 1 1 FROM Vemak..aRadifeBarnameh WHERE BarnamehID = ? AND %1 = ?").arg(link),
            {c.arg(0), lines.value(r, 0)});
        if (!dbvalue::isNull(had))
            continue;
        c.exec(QStringLiteral("INSERT INTO Vemak..aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, %1, IUserId) "
                              "VALUES (?, ?, ?, ?, ?, ?)")
                   .arg(link),
               {keys.next(), c.arg(0), lines.value(r, 1), decimalValue(open), lines.value(r, 0), c.arg(2)});
    }
    return 0;
}

int noticeRowsFromPermit(ProcContext &c)
{
    return noticeRowsFromSource(c, kPermitSource);
}

int noticeRowsFromRequest(ProcContext &c)
{
    return noticeRowsFromSource(c, kRequestSource);
}

int noticeRowsFromOrder(ProcContext &c)
{
    return noticeRowsFromSource(c, kOrderSource);
}

// What keeps a notice from going final: a goods row whose goods need the laboratory (rule 1
// or 2) without a sample, or a sample of the notice without a chemical result; one message
// names the goods, empty when nothing does.
QString laboratoryObjection(ProcContext &c, const QVariant &notice)
{
    const ResultSet rs = c.query(
        QStringLiteral("SELECT DISTINCT k.KalaCode, k.Dsc FROM Vemak..aRadifeBarnameh g INNER JOIN Vemak..aKala k ON k.KalaSN = g.KalaID "
                       "WHERE g.BarnamehID = ? AND ((k.Azmayesh IN (1, 2) AND NOT EXISTS (SELECT 1 FROM Vemak..aAzmayesh a "
                       "WHERE a.RadifeBarnamehID = g.RadifeBarnamehSN)) OR EXISTS (SELECT 1 FROM Vemak..aAzmayesh a "
                       "WHERE a.RadifeBarnamehID = g.RadifeBarnamehSN AND ISNULL(a.Natijeh, 0) = 0)) ORDER BY k.KalaCode"),
        {notice});
    if (rs.isEmpty())
        return {};
    QStringList goods;
    for (int r = 0; r < rs.rowCount(); ++r)
        goods << QString(dbvalue::toText(rs.value(r, 1)).trimmed() + QStringLiteral(" (") + dbvalue::toText(rs.value(r, 0)).trimmed() +
                         u')');
    return QStringLiteral("نمونه كالاهاي زير به آزمايشگاه ارسال نشده يا نتيجه آزمايش آن ثبت نشده است: ") +
           goods.join(QStringLiteral("، "));
}

// The laboratory's word on finalising, asked before the state command.
int checkErsalAzmayesh(ProcContext &c)
{
    c.setOut(1, laboratoryObjection(c, c.arg(0)));
    return 0;
}

// Temporary to final (with goods rows and the laboratory's results), a reserved state back to
// temporary; anything else is refused with a message and the stored state handed back.
int changeBarnamehVaziyat(ProcContext &c)
{
    const std::optional<int> state = noticeState(c, c.arg(0));
    c.setOut(2, QString());
    if (!state) {
        c.setOut(2, kNoticeNotFound);
        return 0;
    }
    const int wanted = int(c.integer(1, -1));
    const auto refuse = [&c, &state](const QString &message) {
        c.setOut(1, *state);
        c.setOut(2, message);
        return 0;
    };
    const bool allowed = (*state == kNoticeTemporary && wanted == kNoticeFinal) ||
                         ((*state == 2 || *state == 3) && wanted == kNoticeTemporary);
    if (!allowed)
        return refuse(QStringLiteral("اين تغيير وضعيت براي اطلاعيه ورود مجاز نيست"));
    if (wanted == kNoticeFinal &&
        dbvalue::isNull(c.scalar(QStringLiteral("SELECT TOP 1 1 FROM Vemak..aRadifeBarnameh WHERE BarnamehID = ?"), {c.arg(0)})))
        return refuse(QStringLiteral("اطلاعيه ورود رديف كالا ندارد"));
    // Asked again inside the write: a sample removed or a goods row added since the screen's
    // check keeps the notice temporary.
    if (wanted == kNoticeFinal) {
        if (const QString objection = laboratoryObjection(c, c.arg(0)); !objection.isEmpty())
            return refuse(objection);
    }
    // The state in the condition keeps a second user's change from being overwritten.
    if (c.exec(QStringLiteral("UPDATE Vemak..aBarnameh SET Vaziyat = ?, UUserId = ? WHERE BarnamehSN = ? AND Vaziyat = ?"),
               {wanted, c.text(2).trimmed().toInt(), c.arg(0), *state}) == 0)
        return refuse(QStringLiteral("وضعيت اين اطلاعيه توسط كاربر ديگري تغيير كرده است"));
    c.setOut(1, wanted);
    return 0;
}

// Cancels a final notice; refused for any other state and once a final document was made from it.
int ebtalBarnameh(ProcContext &c)
{
    c.setOut(2, QString());
    const std::optional<int> state = noticeState(c, c.arg(0));
    if (!state) {
        c.setOut(2, kNoticeNotFound);
        return 0;
    }
    if (*state != kNoticeFinal) {
        c.setOut(2, QStringLiteral("فقط اطلاعيه ورود نهايي ابطال مي گردد"));
        return 0;
    }
    const QVariant document =
        c.scalar(QStringLiteral("SELECT TOP 1 Shomareh FROM Vemak..aSanad WHERE BarnamehID = ? AND Vaziyat >= 4 ORDER BY SanadSN"),
                 {c.arg(0)});
    if (!dbvalue::isNull(document)) {
        c.setOut(2, QStringLiteral("از اين اطلاعيه ورود سند نهايي شماره %1 صادر شده است و ابطال نمي گردد")
                        .arg(dbvalue::toText(document)));
        return 0;
    }
    if (c.exec(QStringLiteral("UPDATE Vemak..aBarnameh SET Vaziyat = ? WHERE BarnamehSN = ? AND Vaziyat = ?"),
               {kNoticeCancelled, c.arg(0), kNoticeFinal}) == 0)
        c.setOut(2, QStringLiteral("وضعيت اين اطلاعيه توسط كاربر ديگري تغيير كرده است"));
    return 0;
}

// Runs a registered procedure inside this one, its arguments by parameter name, on the same
// session and transaction; the values come back in place (outputs too).
void callWithin(ProcContext &c, const QString &name, QHash<QString, QVariant> &byName)
{
    const Procedure *p = findProcedure(name);
    if (!p)
        throw DbError(QStringLiteral("رويه %1 تعريف نشده است").arg(name));
    QVector<QVariant> values(p->params.size());
    for (int i = 0; i < p->params.size(); ++i)
        values[i] = argumentValue(*p, p->params[i], byName.value(p->params[i].name.mid(1)));
    QList<ResultSet> results;  // what it returns as rows is not this procedure's
    ProcContext inner(c.session(), *p, values, &results);
    p->body(inner);
    for (int i = 0; i < p->params.size(); ++i)
        byName[p->params[i].name.mid(1)] = values[i];
}

// The temporary receipt at the dock for a temporary notice with goods rows that has none:
// the notice's warehouse and type (its own, else the first type requiring notices in which
// its goods are assigned), the first receipt type allowed there (1-79 but 14, by Tartib),
// its date and sender, a row per goods row; refused with a message otherwise.
int makeTempDocument(ProcContext &c)
{
    const ResultSet notice = c.isNull(0) ? ResultSet()
                                         : c.query(QStringLiteral("SELECT Vaziyat, VemakID, NoevemakSN, Date, TarafeSanadID "
                                                                  "FROM Vemak..aBarnameh WHERE BarnamehSN = ?"),
                                                   {c.arg(0)});
    if (notice.isEmpty())
        throw DbError(kNoticeNotFound);
    if (dbvalue::toText(notice.value(0, 0)).toInt() != kNoticeTemporary)
        throw DbError(QStringLiteral("سند بارانداز فقط براي اطلاعيه ورود موقت ايجاد مي گردد"));
    if (dbvalue::isNull(c.scalar(QStringLiteral("SELECT TOP 1 1 FROM Vemak..aRadifeBarnameh WHERE BarnamehID = ?"), {c.arg(0)})))
        throw DbError(QStringLiteral("اطلاعيه ورود رديف كالا ندارد"));
    if (!dbvalue::isNull(c.scalar(QStringLiteral("SELECT TOP 1 1 FROM Vemak..aBarnamehSanadBarandaz l INNER JOIN Vemak..aSanad s "
                                                 "ON s.SanadSN = l.SanadID WHERE l.BarnamehID = ? AND s.Vaziyat = 1"),
                                  {c.arg(0)})))
        throw DbError(QStringLiteral("سند بارانداز اين اطلاعيه ورود قبلا ايجاد شده است"));
    const QVariant vemak = notice.value(0, 1);
    QVariant type = notice.value(0, 2);
    if (dbvalue::isNull(type))
        type = c.scalar(QStringLiteral("SELECT TOP 1 a.NoeVemakID FROM Vemak..aAccessVemak a WHERE a.VemakID = ? AND a.Barnameh = 1 "
                                       "AND EXISTS (SELECT 1 FROM Vemak..aKalaVemak kv INNER JOIN Vemak..aRadifeBarnameh g "
                                       "ON g.KalaID = kv.KalaID WHERE g.BarnamehID = ? AND kv.VemakID = a.VemakID "
                                       "AND kv.NoeVemakID = a.NoeVemakID) ORDER BY a.NoeVemakID"),
                        {vemak, c.arg(0)});
    const QVariant receipt =
        dbvalue::isNull(type)
            ? QVariant()
            : c.scalar(QStringLiteral("SELECT TOP 1 t.TarakoneshID FROM Vemak..aVemakTarakonesh v INNER JOIN Vemak..aTarakonesh t "
                                      "ON t.TarakoneshID = v.TarakoneshId WHERE v.VemakID = ? AND v.NoeVemakID = ? "
                                      "AND ISNULL(v.Status, 1) <> 0 AND t.TarakoneshID BETWEEN 1 AND 79 AND t.TarakoneshID <> 14 "
                                      "ORDER BY ISNULL(t.Tartib, t.TarakoneshID), t.TarakoneshID"),
                         {vemak, type});
    if (dbvalue::isNull(receipt))
        throw DbError(QStringLiteral("براي اين وماک و نوع وماک هيچ نوع رسيدي تعريف نشده است؛ سند بارانداز ايجاد نشد"));
    const Decimal key = c.decimal(0).value_or(Decimal());
    QHash<QString, QVariant> header{{QStringLiteral("SanadSN"), decimalValue(key - key.floor())},
                                    {QStringLiteral("TarakoneshID"), receipt},
                                    {QStringLiteral("VemakID"), vemak},
                                    {QStringLiteral("NoeVemakID"), type},
                                    {QStringLiteral("Date"), notice.value(0, 3)},
                                    {QStringLiteral("TarafeSanadID"), notice.value(0, 4)},
                                    {QStringLiteral("BarnamehID"), c.arg(0)},
                                    {QStringLiteral("IUserId"), c.arg(1)}};
    callWithin(c, QStringLiteral("aSanad_Insert"), header);
    const QVariant sanad = header.value(QStringLiteral("SanadSN"));
    insertNoticeRows(c, sanad, c.arg(0), c.arg(1));
    c.exec(QStringLiteral("INSERT INTO Vemak..aBarnamehSanadBarandaz (SanadID, BarnamehID) VALUES (?, ?)"), {sanad, c.arg(0)});
    return 0;
}

// Deletes a notice's dock documents that are still temporary and not with finance, rows and all.
int deleteDockDocuments(ProcContext &c)
{
    const ResultSet rs = c.query(QStringLiteral("SELECT l.SanadID FROM Vemak..aBarnamehSanadBarandaz l INNER JOIN Vemak..aSanad s "
                                                "ON s.SanadSN = l.SanadID WHERE l.BarnamehID = ? AND s.Vaziyat = 1 "
                                                "AND ISNULL(s.VaziyateMali, 0) = 0"),
                                 {c.arg(0)});
    for (int r = 0; r < rs.rowCount(); ++r) {
        c.exec(QStringLiteral("DELETE FROM Vemak..aRadifeSanad WHERE SanadID = ?"), {rs.value(r, 0)});
        c.exec(QStringLiteral("DELETE FROM Vemak..aBarnamehSanadBarandaz WHERE SanadID = ?"), {rs.value(r, 0)});
        c.exec(QStringLiteral("DELETE FROM Vemak..aSanad WHERE SanadSN = ?"), {rs.value(r, 0)});
    }
    return 0;
}

// ---- the older identification cards (the laboratory screen's card mode) ----------------

const QString kCardRowUnknown = QStringLiteral("رديف سند كارت پيدا نشد");
const QString kCardQuantity = QStringLiteral("مقدار كارت اشتباه است");

// The highest card number in use; 0 when there is no card.
int shomarehKartMax(ProcContext &c)
{
    const QVariant top = c.scalar(QStringLiteral("SELECT MAX(ShomarehKart) FROM Vemak..aKarteShenasaee"));
    c.setOut(0, dbvalue::isNull(top) ? 0 : top.toLongLong());
    return 0;
}

// One card of a document row; a placeholder key becomes the next key of its site
// (newRowKey), which goes back to the caller.
int insertKarteShenasaee(ProcContext &c)
{
    const QVariant cardKey = newRowKey(c, 0, QStringLiteral("Vemak..aKarteShenasaee"), QStringLiteral("KarteShenasaeeSN"),
                                       QStringLiteral("كارت"));
    const QVariant sanad = c.isNull(1) ? QVariant()
                                       : c.scalar(QStringLiteral("SELECT SanadID FROM Vemak..aRadifeSanad WHERE RadifeSanadSN = ?"),
                                                  {c.arg(1)});
    if (dbvalue::isNull(sanad))
        throw DbError(kCardRowUnknown);
    const Decimal quantity = c.decimal(3).value_or(Decimal());
    if (c.isNull(2) || !(quantity > Decimal()))
        throw DbError(kCardQuantity);
    c.exec(QStringLiteral("INSERT INTO Vemak..aKarteShenasaee (KarteShenasaeeSN, SanadID, RadifeSanadID, ShomarehKart, Meghdar, "
                          "IsHavaleh) VALUES (?, ?, ?, ?, ?, ?)"),
           {cardKey, sanad, c.arg(1), c.integer(2), decimalValue(quantity), c.integer(4) == 1 ? 1 : 0});
    c.setOut(0, cardKey);
    return 0;
}

// The receipt cards of a goods item on final receipts dated up to a day, each with what the
// issue cards of its number have not yet taken; the card number is the fourth column and
// that quantity the fifth, as the card list reads them. Cards used up are left out.
int karteHavaleh(ProcContext &c)
{
    // Without a goods item or a day there is nothing to offer.
    QString where = QStringLiteral("1 = 0");
    QVariantList params;
    if (!c.isNull(0) && !c.text(1).trimmed().isEmpty()) {
        const shamsi::StoredCondition upTo = storedDateRange(QStringLiteral("s.Date"), QVariant(), c.arg(1));
        where = QStringLiteral("r.KalaID = ? AND ") + upTo.sql;
        params = QVariantList{c.arg(0)} + upTo.params;
    }
    c.addResult(c.query(
        QStringLiteral("SELECT x.SanadShomareh AS [شماره سند], dbo.FDate(x.SanadDate) AS [تاريخ سند], x.KalaDsc AS [كالا], "
                       "x.ShomarehKart AS [شماره کارت], x.Mandeh AS [مقدار مانده], x.Meghdar AS [مقدار كارت] FROM ("
                       "SELECT s.Shomareh AS SanadShomareh, s.Date AS SanadDate, k.Dsc AS KalaDsc, c.ShomarehKart, c.Meghdar, "
                       "ISNULL(c.Meghdar, 0) - ISNULL((SELECT SUM(h.Meghdar) FROM Vemak..aKarteShenasaee h "
                       "WHERE h.IsHavaleh = 1 AND h.ShomarehKart = c.ShomarehKart), 0) AS Mandeh "
                       "FROM Vemak..aKarteShenasaee c INNER JOIN Vemak..aRadifeSanad r ON r.RadifeSanadSN = c.RadifeSanadID "
                       "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
                       "WHERE c.IsHavaleh = 0 AND s.TarakoneshID < 101 AND s.Vaziyat >= 4 AND %1) x "
                       "WHERE x.Mandeh > 0 ORDER BY x.ShomarehKart")
            .arg(where),
        params));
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
    registerProcedure({QStringLiteral("_sp_ForceMojavazBarname"), kWarehouse,
                       {in("@VemakID", kKeyType), out("@Force", DbType::Bool)}, forceMojavazBarname, ProcAccess::ReadsOnly});
    const QVector<ProcParam> rowSource = {in("@BarnamehSN", kKeyType), in("@SourceID", kKeyType), in("@UserID", "int")};
    registerProcedure({QStringLiteral("_sp_InsertRadifeBarnamehForMojavez"), kWarehouse, rowSource, noticeRowsFromPermit});
    registerProcedure({QStringLiteral("sp_radifebarnameh_insert"), kWarehouse, rowSource, noticeRowsFromRequest});
    registerProcedure({QStringLiteral("sp_radifebarnameh_insert_sefaresh"), kWarehouse, rowSource, noticeRowsFromOrder});
    registerProcedure({QStringLiteral("sp_CheckErsalAzmayesh3"), kWarehouse,
                       {in("@BarnamehSN", kKeyType), out("@Message", DbType::Text)}, checkErsalAzmayesh, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_ChangeBarnamehVaziyat2"), kWarehouse,
                       {in("@BarnamehSN", kKeyType), inOut("@Vaziyat", DbType::Int16), inOut("@Message", DbType::Text)},
                       changeBarnamehVaziyat});
    registerProcedure({QStringLiteral("sp_EbtalBarnameh"), kWarehouse,
                       {in("@BarnamehSN", kKeyType), in("@Dalil", "nvarchar(500)"), inOut("@Message", DbType::Text)},
                       ebtalBarnameh});
    registerProcedure({QStringLiteral("sp_MakeTempDocument"), kWarehouse, {in("@BarnamehSN", kKeyType), in("@UserID", "int")},
                       makeTempDocument});
    registerProcedure({QStringLiteral("sp_DeleteDocument"), kWarehouse, {in("@BarnamehSN", kKeyType)}, deleteDockDocuments});
    registerProcedure({QStringLiteral("sp_ShomarehKartMax"), kWarehouse, {out("@ShomarehKart", DbType::Int32)}, shomarehKartMax,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("aKarteShenasaee_Insert"), kWarehouse,
                       {inOut("@KarteShenasaeeSN", DbType::Decimal), in("@RadifeSanadID", kKeyType), in("@ShomarehKart", "int"),
                        in("@Meghdar", kKeyType), in("@IsHavaleh", "int")},
                       insertKarteShenasaee});
    registerProcedure({QStringLiteral("spr_KarteHavaleh"), kWarehouse, {in("@KalaID", kKeyType), in("@Date", "varchar(10)")},
                       karteHavaleh, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
