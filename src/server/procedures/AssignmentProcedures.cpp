// The procedures of the per-warehouse assignments: the goods, the transaction types and the
// counterparties of a warehouse and warehouse type, added many at a time, and the period
// and deadlines of a pair's transaction types changed at once.
//
// Every insert skips what the pair already has, so pressing a button twice adds nothing the
// second time and an assignment never stands twice. New keys are the next serials of the
// placeholder key's site (0.101 the factory's), whether or not the caller's key trigger is
// on. Goods and counterparty codes are digit texts; a range takes the codes whose numbers
// lie between the two given (so 9 comes before 10), and -1 for both takes every row.
// A refused call raises the reason in Persian and changes nothing (each procedure runs in a
// savepoint of the caller).

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace vemak::server {

namespace {

const QString kPairMessage = QStringLiteral("وماک و نوع وماک را مشخص نماييد");
const QString kGoodsCodeMessage = QStringLiteral("كد كالا را مشخص نماييد");
const QString kGoodsRangeMessage = QStringLiteral("كد كالاي شروع از كد كالاي پايان بزرگتر است");
const QString kPartyCodeMessage = QStringLiteral("كد طرف حساب را مشخص نماييد");
const QString kPartyRangeMessage = QStringLiteral("كد طرف حساب شروع از كد طرف حساب پايان بزرگتر است");
const QString kStartDateMessage = QStringLiteral("تاريخ شروع دوره را بطور صحيح وارد نماييد");
const QString kEndDateMessage = QStringLiteral("تاريخ ختم دوره را بطور صحيح وارد نماييد");
const QString kPeriodMessage = QStringLiteral("تاريخ شروع دوره از تاريخ پايان دوره بزرگتر است");

// The warehouse and type of a call: both must name rows.
struct Pair {
    QVariant vemak;
    QVariant noeVemak;
};

Pair pairOf(ProcContext &c, int vemakArg, int noeVemakArg)
{
    const std::optional<Decimal> vemak = c.decimal(vemakArg);
    const std::optional<Decimal> noeVemak = c.decimal(noeVemakArg);
    if (!vemak || !noeVemak)
        throw DbError(kPairMessage);
    Pair pair{decimalValue(*vemak), decimalValue(*noeVemak)};
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aVemak WHERE VemakSN = ?"), {pair.vemak}).toInt() == 0 ||
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aNoeVemak WHERE NoeVemakSN = ?"), {pair.noeVemak}).toInt() == 0)
        throw DbError(kPairMessage);
    return pair;
}

// ------------------------------------------------------------------ code ranges

QString withoutLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits.at(i) == u'0')
        ++i;
    return digits.mid(i);
}

// Two digit texts compared as the numbers they write, of any length.
int compareAsNumbers(const QString &a, const QString &b)
{
    const QString x = withoutLeadingZeros(a);
    const QString y = withoutLeadingZeros(b);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

// The codes a call asks for: every code (-1 and -1), or the numbers from `first` to `last`.
struct CodeRange {
    bool all = false;
    QString first;
    QString last;

    bool contains(const QString &code) const
    {
        if (all)
            return true;
        return isDigits(code) && compareAsNumbers(code, first) >= 0 && compareAsNumbers(code, last) <= 0;
    }
};

CodeRange rangeOf(const QString &first, const QString &last, const QString &codeMessage, const QString &orderMessage)
{
    const QString a = first.trimmed();
    const QString b = last.trimmed();
    if (a == u"-1" && b == u"-1")
        return CodeRange{true, {}, {}};
    if (!isDigits(a) || !isDigits(b))
        throw DbError(codeMessage);
    if (compareAsNumbers(a, b) > 0)
        throw DbError(orderMessage);
    return CodeRange{false, a, b};
}

struct CodedRow {
    QVariant key;
    QString code;
};

// The rows of `sql` (key, code) that the range holds, in the order of their codes as numbers.
QList<CodedRow> rowsInRange(ProcContext &c, const QString &sql, const QVariantList &params, const CodeRange &range)
{
    QList<CodedRow> rows;
    const ResultSet rs = c.query(sql, params);
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString code = dbvalue::toText(rs.value(r, 1)).trimmed();
        if (range.contains(code))
            rows.append(CodedRow{rs.value(r, 0), code});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const CodedRow &x, const CodedRow &y) {
        const bool xd = isDigits(x.code), yd = isDigits(y.code);
        if (xd != yd)
            return xd;
        return xd ? compareAsNumbers(x.code, y.code) < 0 : x.code < y.code;
    });
    return rows;
}

// _sp_Insert_aKalaVemak (placeholder key, warehouse, type, first goods code, last goods
// code): the goods of the code range, or every goods item for -1 and -1, that the pair has
// not got yet, keyed in the placeholder's site (keyArgument); "Enabled" takes its default.
int insertKalaVemak(ProcContext &c)
{
    const Decimal site = keyArgument(c, 0, QStringLiteral("كالاي وماک")).site;
    const Pair pair = pairOf(c, 1, 2);
    const CodeRange range = rangeOf(c.text(3), c.text(4), kGoodsCodeMessage, kGoodsRangeMessage);
    const QList<CodedRow> goods = rowsInRange(
        c,
        QStringLiteral("SELECT KalaSN, KalaCode FROM Vemak..aKala WHERE KalaSN NOT IN "
                       "(SELECT KalaID FROM Vemak..aKalaVemak WHERE VemakID = ? AND NoeVemakID = ?)"),
        {pair.vemak, pair.noeVemak}, range);
    SerialKeys keys(c, QStringLiteral("aKalaVemak"), QStringLiteral("KalaVemakSN"), site);
    for (const CodedRow &g : goods)
        c.exec(QStringLiteral("INSERT INTO Vemak..aKalaVemak (KalaVemakSN, KalaID, VemakID, NoeVemakID) VALUES (?, ?, ?, ?)"),
               {keys.next(), g.key, pair.vemak, pair.noeVemak});
    return 0;
}

// _sp_Insert_aTarafeVemak and _sp_Insert_aTarafeVemak1 (placeholder key, warehouse, type,
// first counterparty code, last counterparty code) share this body: the range button passes
// two codes, the all-counterparty button -1 and -1. A counterparty added here needs no
// permit there (Mojavez 0). The keys take the placeholder's site (keyArgument).
int insertTarafeVemak(ProcContext &c)
{
    const Decimal site = keyArgument(c, 0, QStringLiteral("طرف حساب وماک")).site;
    const Pair pair = pairOf(c, 1, 2);
    const CodeRange range = rangeOf(c.text(3), c.text(4), kPartyCodeMessage, kPartyRangeMessage);
    const QList<CodedRow> parties = rowsInRange(
        c,
        QStringLiteral("SELECT TarafeSanadSN, TarafeSanadCode FROM Vemak..aTarafeSanad WHERE TarafeSanadSN NOT IN "
                       "(SELECT TarafeSanadID FROM Vemak..aTarafeVemak WHERE VemakID = ? AND NoeVemakID = ?)"),
        {pair.vemak, pair.noeVemak}, range);
    SerialKeys keys(c, QStringLiteral("aTarafeVemak"), QStringLiteral("TarafeVemakSN"), site);
    for (const CodedRow &p : parties)
        c.exec(QStringLiteral("INSERT INTO Vemak..aTarafeVemak (TarafeVemakSN, TarafeSanadID, VemakID, NoeVemakID, Mojavez) "
                              "VALUES (?, ?, ?, ?, 0)"),
               {keys.next(), p.key, pair.vemak, pair.noeVemak});
    return 0;
}

// ------------------------------------------------------------------ period and deadlines

const QString kEntryDeadline = QStringLiteral("مهلت ورود");
const QString kFinalDeadline = QStringLiteral("مهلت نهايي");

struct Period {
    QString start;
    QString end;
};

// Both dates six-digit Shamsi yymmdd texts of real days, the start not after the end (as
// days, so a period may run from 1399 into 1400).
Period periodOf(ProcContext &c, int startArg, int endArg)
{
    const QString start = c.text(startArg).trimmed();
    const QString end = c.text(endArg).trimmed();
    const auto isStored = [](const QString &d) { return d.size() == 6 && isDigits(d); };
    const std::optional<shamsi::Date> s = isStored(start) ? shamsi::parseText(start) : std::nullopt;
    if (!s)
        throw DbError(kStartDateMessage);
    const std::optional<shamsi::Date> e = isStored(end) ? shamsi::parseText(end) : std::nullopt;
    if (!e)
        throw DbError(kEndDateMessage);
    if (shamsi::dayNumber(*s) > shamsi::dayNumber(*e))
        throw DbError(kPeriodMessage);
    return Period{start, end};
}

// A deadline in days as the whole number the client's number gives (its fraction dropped);
// refused below 0 or beyond what the column holds.
QVariant days(ProcContext &c, int arg, const QString &caption)
{
    if (c.isNull(arg))
        return 0;
    bool ok = false;
    const double value = dbvalue::toText(c.arg(arg)).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    if (value < 0 || value >= 2147483648.0)
        throw DbError(QStringLiteral("%1 بايد عددي از 0 تا 2147483647 روز باشد").arg(caption));
    return QVariant(qint64(std::trunc(value)));
}

// sp_Insert_aVemakTarakonesh (placeholder key, warehouse, type, start, end, entry deadline,
// final deadline): every transaction type in use that the pair has not got yet, in Tartib
// order, with the period, the deadlines and the status 1. Withdrawn types (Disabled 1) and
// the pseudo-codes 9001 and 9002 of the arrival notice and the exit permit are never added.
// The keys take the placeholder's site (keyArgument).
int insertVemakTarakonesh(ProcContext &c)
{
    const Decimal site = keyArgument(c, 0, QStringLiteral("تراكنش وماک")).site;
    const Pair pair = pairOf(c, 1, 2);
    const Period period = periodOf(c, 3, 4);
    const QVariant entry = days(c, 5, kEntryDeadline);
    const QVariant finalDays = days(c, 6, kFinalDeadline);
    const ResultSet types = c.query(
        QStringLiteral("SELECT TarakoneshID FROM Vemak..aTarakonesh WHERE Disabled = 0 AND TarakoneshID NOT IN (9001, 9002) "
                       "AND TarakoneshID NOT IN (SELECT TarakoneshId FROM Vemak..aVemakTarakonesh WHERE VemakID = ? AND NoeVemakID = ?) "
                       "ORDER BY Tartib, TarakoneshID"),
        {pair.vemak, pair.noeVemak});
    SerialKeys keys(c, QStringLiteral("aVemakTarakonesh"), QStringLiteral("VemakTarakoneshId"), site);
    for (int r = 0; r < types.rowCount(); ++r)
        c.exec(QStringLiteral("INSERT INTO Vemak..aVemakTarakonesh (VemakTarakoneshId, TarakoneshId, VemakID, NoeVemakID, MinDate, "
                              "MaxDate, MohlatVorood, MohlatNahaee, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
               {keys.next(), types.value(r, 0), pair.vemak, pair.noeVemak, period.start, period.end, entry, finalDays});
    return 0;
}

// sp_Update_aVemakTarakonesh (warehouse, type, start, end, entry deadline, final deadline):
// the period and the deadlines of every transaction type of the pair; the types and their
// status stay as they are, and no other pair is touched.
int updateVemakTarakonesh(ProcContext &c)
{
    const Pair pair = pairOf(c, 0, 1);
    const Period period = periodOf(c, 2, 3);
    c.exec(QStringLiteral("UPDATE Vemak..aVemakTarakonesh SET MinDate = ?, MaxDate = ?, MohlatVorood = ?, MohlatNahaee = ? "
                          "WHERE VemakID = ? AND NoeVemakID = ?"),
           {period.start, period.end, days(c, 4, kEntryDeadline), days(c, 5, kFinalDeadline), pair.vemak, pair.noeVemak});
    return 0;
}

}  // namespace

void registerAssignmentProcedures()
{
    const QString vemak = kWarehouse;
    registerProcedure({QStringLiteral("_sp_Insert_aKalaVemak"), vemak,
                       {in("@KalaVemakSN", kKeyType), in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType),
                        in("@FKalaCode", "varchar(20)"), in("@TKalaCode", "varchar(20)")},
                       insertKalaVemak});
    const QVector<ProcParam> partyParams{in("@TarafeVemakSN", kKeyType), in("@VemakID", kKeyType),
                                         in("@NoeVemakID", kKeyType), in("@FTarafeSanadCode", "varchar(20)"),
                                         in("@TTarafeSanadCode", "varchar(20)")};
    registerProcedure({QStringLiteral("_sp_Insert_aTarafeVemak"), vemak, partyParams, insertTarafeVemak});
    registerProcedure({QStringLiteral("_sp_Insert_aTarafeVemak1"), vemak, partyParams, insertTarafeVemak});
    registerProcedure({QStringLiteral("sp_Insert_aVemakTarakonesh"), vemak,
                       {in("@VemakTarakoneshId", DbType::Decimal), in("@VemakID", DbType::Decimal), in("@NoeVemakID", DbType::Decimal),
                        in("@MinDate", DbType::Text), in("@MaxDate", DbType::Text), in("@MohlatVorood", DbType::Double),
                        in("@MohlatNahaee", DbType::Double)},
                       insertVemakTarakonesh});
    registerProcedure({QStringLiteral("sp_Update_aVemakTarakonesh"), vemak,
                       {in("@VemakID", DbType::Decimal), in("@NoeVemakID", DbType::Decimal), in("@MinDate", DbType::Text),
                        in("@MaxDate", DbType::Text), in("@MohlatVorood", DbType::Double), in("@MohlatNahaee", DbType::Double)},
                       updateVemakTarakonesh});
}

}  // namespace vemak::server
