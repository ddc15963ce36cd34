// The surplus and shortage documents of an ended stocktaking period: the differences of its
// count lines, issuing the two correction documents, and deleting them again.
//
// A line's counted quantity is countedQuantity() (StocktakingHelpers.h), an uncounted line
// counting 0; it differs from the line's book stock (Mojoodi) upwards (a surplus) or
// downwards (a shortage).
//
// Invariants:
//  - The surplus document is transaction 14 (quantity in = counted - book), the shortage
//    document transaction 114 (quantity out = book - counted): after them the stock figure of
//    each goods item at the period's date is its counted quantity.
//  - A period in state 5 holds the two numbers (a document number, or "9999999999" for a side
//    without lines); a period in state 4 holds both empty or both "9999999999".
//  - Issuing and deleting are each one transaction of the call: the documents, their rows and
//    the period's state change are all there or none is. Headers are stored without a number,
//    so the documents' own numbering (the server trigger) numbers them.
//  - A document is looked up by its period's warehouse, type, transaction and number, never by
//    number alone: another warehouse's document of the same number is not touched.
//
// Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/StocktakingHelpers.h"

namespace vemak::server {

namespace {

constexpr int kSurplusType = 14;
constexpr int kShortageType = 114;
constexpr int kPeriodEndedState = 4;
constexpr int kPeriodIssuedState = 5;
constexpr int kFinalCorrectionState = 4;
const QString kNoDocument = QStringLiteral("9999999999");

bool numberIsSet(const QString &number)
{
    return !number.isEmpty() && number != kNoDocument;
}

// spr_VemakGardani (period, "Moghayer"): the period's lines in tag order with the book stock,
// the counted quantity, their difference and its kind; "Moghayer" keeps the lines that
// differ, anything else gives every line.
int sprVemakGardaniDifferences(ProcContext &c)
{
    const bool differingOnly = c.text(1).trimmed().compare(QStringLiteral("Moghayer"), Qt::CaseInsensitive) == 0;
    const QString counted = QStringLiteral("ISNULL(%1, 0)").arg(countedQuantity(QStringLiteral("s")));
    c.addResult(c.query(
        QStringLiteral("SELECT s.ShomarehBarg AS 'تگ', k.KalaCode AS 'كد كالا', k.Dsc AS 'نام كالا', v.Dsc AS 'واحد', "
                       "s.Mojoodi AS 'موجودي دفتري', %1 AS 'مقدار شمارش شده', %1 - s.Mojoodi AS 'مغايرت', "
                       "CASE WHEN %1 > s.Mojoodi THEN 'سرك' WHEN %1 < s.Mojoodi THEN 'كسري' ELSE '' END AS 'نوع مغايرت', "
                       "s.ShomareshSN AS HiddenShomareshSN "
                       "FROM Vemak..aShomaresh s INNER JOIN Vemak..aKala k ON k.KalaSN = s.KalaID "
                       "LEFT OUTER JOIN Vemak..aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID "
                       "WHERE s.VemakGardaniID = ? %2 ORDER BY s.ShomarehBarg, s.ShomareshSN")
            .arg(counted, differingOnly ? QStringLiteral("AND %1 <> s.Mojoodi").arg(counted) : QString()),
        {c.arg(0)}));
    return 0;
}

struct IssuedPeriod {
    QVariant vemak, noeVemak, date, code;
    int state = 0;
    QString surplus, shortage;
};

std::optional<IssuedPeriod> readIssuedPeriod(ProcContext &c, const QVariant &key)
{
    const ResultSet rs = c.query(QStringLiteral("SELECT VemakID, NoeVemakID, Date, VemakGardaniCode, ISNULL(Vaziyat4, 1), "
                                                "ISNULL(SarakShomareh, ''), ISNULL(KasriShomareh, '') "
                                                "FROM Vemak..aVemakGardani WHERE VemakGardaniSN = ?"),
                                 {key});
    if (rs.rowCount() == 0)
        return std::nullopt;
    IssuedPeriod p{rs.value(0, 0), rs.value(0, 1), rs.value(0, 2), rs.value(0, 3), rs.value(0, 4).toInt(),
                   dbvalue::toText(rs.value(0, 5)).trimmed(), dbvalue::toText(rs.value(0, 6)).trimmed()};
    return p;
}

struct DifferenceLine {
    QVariant kala;
    QVariant group;
    Decimal quantity;  // on the document's side, above 0
};

// Writes one final document of the period (a correction, or the opening document) with its rows in tag order; its number.
QString writeCorrection(ProcContext &c, const IssuedPeriod &p, int type, const QString &description,
                        const QList<DifferenceLine> &lines, const Decimal &site, const QVariant &user)
{
    SerialKeys headers(c, QStringLiteral("aSanad"), QStringLiteral("SanadSN"), site);
    const QVariant sanad = headers.next();
    c.exec(QStringLiteral("INSERT INTO Vemak..aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, "
                          "Tozih, Vaziyat, IUserId) VALUES (?, ?, ?, ?, NULL, ?, ?, ?, ?, ?)"),
           {sanad, type, p.vemak, p.noeVemak, p.date, p.date, description, kFinalCorrectionState, user});
    SerialKeys rows(c, QStringLiteral("aRadifeSanad"), QStringLiteral("RadifeSanadSN"), site);
    const QString quantityColumn = type != kShortageType ? QStringLiteral("MeghdareVaredeh") : QStringLiteral("MeghdareSadereh");
    // A few hundred rows to a statement: a period of thousands of goods is a handful of
    // statements, not one each.
    constexpr int kRowsPerStatement = 200;
    for (qsizetype first = 0; first < lines.size(); first += kRowsPerStatement) {
        const qsizetype last = std::min(lines.size(), first + kRowsPerStatement);
        QString insert = QStringLiteral("INSERT INTO Vemak..aRadifeSanad (RadifeSanadSN, SanadID, GorooheKalaID, KalaID, %1, Tartib, "
                                        "IUserId) VALUES ")
                             .arg(quantityColumn);
        QVariantList values;
        for (qsizetype i = first; i < last; ++i) {
            insert += i == first ? QStringLiteral("(?, ?, ?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?, ?, ?)");
            values << rows.next() << sanad << lines[i].group << lines[i].kala << decimalValue(lines[i].quantity) << int(i + 1)
                   << user;
        }
        c.exec(insert, values);
    }
    return dbvalue::toText(c.scalar(QStringLiteral("SELECT Shomareh FROM Vemak..aSanad WHERE SanadSN = ?"), {sanad}));
}

// _sp_InsertAsnadVemakGardani_1 (identifier, period, user, message out): for an ended period
// whose numbers are both empty or both "9999999999", the surplus document (14) of the lines
// counted above their book stock and the shortage document (114) of those counted below it,
// final, dated the period's date; their numbers go into the period ("9999999999" for a side
// without lines) and the period moves to state 5. A refusal is the message, nothing written;
// an identifier that names no site (keyArgument) is refused as any bad argument is.
int insertAsnadVemakGardani(ProcContext &c)
{
    c.setOut(3, QString());
    const Decimal site = keyArgument(c, 0, QStringLiteral("سند")).site;
    const QVariant key = c.arg(1);
    const std::optional<IssuedPeriod> p = readIssuedPeriod(c, key);
    if (!p) {
        c.setOut(3, QStringLiteral("وماک گرداني مورد نظر پيدا نشد"));
        return 0;
    }
    if (p->state != kPeriodEndedState) {
        c.setOut(3, QStringLiteral("وماک گرداني پايان نيافته است يا اسناد آن صادر شده است؛ سند اصلاحيه صادر نمي شود"));
        return 0;
    }
    const bool bothEmpty = p->surplus.isEmpty() && p->shortage.isEmpty();
    const bool bothNone = p->surplus == kNoDocument && p->shortage == kNoDocument;
    if (!bothEmpty && !bothNone) {
        c.setOut(3, QStringLiteral("اسناد اصلاحيه اين وماک گرداني قبلا صادر شده است"));
        return 0;
    }

    const ResultSet rs = c.query(QStringLiteral("SELECT s.KalaID, k.GorooheKalaID, s.Mojoodi, ISNULL(%1, 0) "
                                                "FROM Vemak..aShomaresh s LEFT OUTER JOIN Vemak..aKala k ON k.KalaSN = s.KalaID "
                                                "WHERE s.VemakGardaniID = ? ORDER BY s.ShomarehBarg, s.ShomareshSN")
                                     .arg(countedQuantity(QStringLiteral("s"))),
                                 {key});
    QList<DifferenceLine> surplus, shortage;
    for (int i = 0; i < rs.rowCount(); ++i) {
        const Decimal book = dbvalue::toDecimal(rs.value(i, 2)).value_or(Decimal());
        const Decimal counted = dbvalue::toDecimal(rs.value(i, 3)).value_or(Decimal());
        if (counted > book)
            surplus << DifferenceLine{rs.value(i, 0), rs.value(i, 1), counted - book};
        else if (counted < book)
            shortage << DifferenceLine{rs.value(i, 0), rs.value(i, 1), book - counted};
    }

    const QVariant user = c.arg(2);
    const QString code = dbvalue::toText(p->code).trimmed();
    QString surplusNumber = kNoDocument, shortageNumber = kNoDocument;
    if (!surplus.isEmpty())
        surplusNumber = writeCorrection(c, *p, kSurplusType, QStringLiteral("سند سرك وماک گرداني دوره %1").arg(code), surplus,
                                        site, user);
    if (!shortage.isEmpty())
        shortageNumber = writeCorrection(c, *p, kShortageType, QStringLiteral("سند كسري وماک گرداني دوره %1").arg(code),
                                         shortage, site, user);
    c.exec(QStringLiteral("UPDATE Vemak..aVemakGardani SET SarakShomareh = ?, KasriShomareh = ?, Vaziyat4 = ? "
                          "WHERE VemakGardaniSN = ?"),
           {surplusNumber, shortageNumber, kPeriodIssuedState, key});
    return 0;
}

// Deletes documents with their rows and money rows.
void deleteStocktakingDocuments(ProcContext &c, const QVariantList &documents)
{
    for (const QVariant &sanad : std::as_const(documents)) {
        c.exec(QStringLiteral("DELETE FROM Vemak..aRialeSanad WHERE SanadID = ?"), {sanad});
        c.exec(QStringLiteral("DELETE FROM Vemak..aRadifeSanad WHERE SanadID = ?"), {sanad});
        c.exec(QStringLiteral("DELETE FROM Vemak..aSanad WHERE SanadSN = ?"), {sanad});
    }
}

// Sp_DeleteSanadVemakGardani (surplus number, shortage number): the one issued period holding
// both numbers gets its documents deleted (its warehouse, type, transaction and number) with
// their rows and money values, and goes back to state 4 with both numbers empty. No single
// period, or a document sent to finance, refuses the whole call.
int deleteSanadVemakGardani(ProcContext &c)
{
    const QString surplus = c.text(0).trimmed();
    const QString shortage = c.text(1).trimmed();
    const ResultSet periods = c.query(QStringLiteral("SELECT TOP 2 VemakGardaniSN, VemakID, NoeVemakID FROM Vemak..aVemakGardani "
                                                     "WHERE ISNULL(Vaziyat4, 1) = ? AND ISNULL(SarakShomareh, '') = ? "
                                                     "AND ISNULL(KasriShomareh, '') = ?"),
                                      {kPeriodIssuedState, surplus, shortage});
    if (periods.rowCount() != 1 || (!numberIsSet(surplus) && !numberIsSet(shortage)))
        throw DbError(QStringLiteral("وماک گرداني با اين شماره هاي سند سرك و كسري پيدا نشد؛ سندي حذف نشد"));
    const QVariant period = periods.value(0, 0);
    const struct {
        int type;
        QString number;
    } sides[] = {{kSurplusType, surplus}, {kShortageType, shortage}};
    QVariantList documents;
    for (const auto &side : sides) {
        if (!numberIsSet(side.number))
            continue;
        const ResultSet docs = c.query(QStringLiteral("SELECT SanadSN, ISNULL(VaziyateMali, 0) FROM Vemak..aSanad WHERE VemakID = ? "
                                                      "AND NoeVemakID = ? AND TarakoneshID = ? AND Shomareh = ?"),
                                       {periods.value(0, 1), periods.value(0, 2), side.type, side.number});
        for (int i = 0; i < docs.rowCount(); ++i) {
            if (docs.value(i, 1).toInt() != 0)
                throw DbError(QStringLiteral("سند شماره %1 به مالي ارسال شده است و حذف نمي شود").arg(side.number));
            documents << docs.value(i, 0);
        }
    }
    deleteStocktakingDocuments(c, documents);
    c.exec(QStringLiteral("UPDATE Vemak..aVemakGardani SET SarakShomareh = '', KasriShomareh = '', Vaziyat4 = ? "
                          "WHERE VemakGardaniSN = ?"),
           {kPeriodEndedState, period});
    return 0;
}

constexpr int kOpeningType = kOpeningDocumentType;
constexpr int kOpeningIssuedState = 6;
constexpr int kTemporaryDocument = 1;

// The two-digit form of a Shamsi year, as the new-year box and the stored dates write it.
int twoDigitYear(int year)
{
    return ((year % 100) + 100) % 100;
}

// _sp_InsertAsnadAvalDoreh_1 (identifier, old year, new year, warehouse, type, user, period):
// for a period whose surplus and shortage documents are issued (state 5) and whose opening
// number is empty or "9999999999", and the years its own year and the next (two digits, 00
// after 99). While temporary documents of the period's warehouse and type dated in the old
// year exist, nothing is written and they come back as rows for the user to settle first.
// Otherwise one final opening document (transaction 80) dated the first day of the new year
// gets a row per goods item with stock above 0 at the last day of the old year; the period
// takes its number ("9999999999" when no goods has stock) and moves to state 6. Its keys
// take the identifier's site (keyArgument).
int insertAsnadAvalDoreh(ProcContext &c)
{
    const Decimal site = keyArgument(c, 0, QStringLiteral("سند")).site;
    const QVariant key = c.arg(6);
    const ResultSet pr = c.query(QStringLiteral("SELECT VemakID, NoeVemakID, Date, ISNULL(Vaziyat4, 1), ISNULL(St1, ''), "
                                                "VemakGardaniCode FROM Vemak..aVemakGardani WHERE VemakGardaniSN = ?"),
                                 {key});
    if (pr.rowCount() == 0)
        throw DbError(QStringLiteral("وماک گرداني مورد نظر پيدا نشد"));
    const QVariant vemak = pr.value(0, 0), noeVemak = pr.value(0, 1);
    const QString number = dbvalue::toText(pr.value(0, 4)).trimmed();
    if (pr.value(0, 3).toInt() != kPeriodIssuedState || numberIsSet(number))
        throw DbError(QStringLiteral("اسناد سرك و كسري اين وماک گرداني صادر نشده است يا سند اول دوره آن قبلا صادر شده است"));
    const std::optional<shamsi::Date> periodDate = dateOfArgument(pr.value(0, 2));
    if (!periodDate)
        throw DbError(QStringLiteral("تاريخ وماک گرداني خالي است"));
    const int oldYear = periodDate->year;
    const int newYear = oldYear + 1;
    if (dbvalue::isNull(c.arg(1)) || dbvalue::isNull(c.arg(2)) || c.arg(1).toInt() != twoDigitYear(oldYear)
        || c.arg(2).toInt() != twoDigitYear(newYear))
        throw DbError(QStringLiteral("سال شروع دوره جديد بايد سال بعد از سال وماک گرداني (%1) باشد")
                          .arg(twoDigitYear(newYear), 2, 10, QLatin1Char('0')));

    const shamsi::Date lastDay{oldYear, 12, shamsi::monthLength(oldYear, 12)};
    // The new year opens once for a warehouse and type: refused when it already has an opening
    // document, or when a period of the old year opened it without one (no goods had stock).
    // A period of the old year that holds that year's own opening (a start-of-year count) did
    // not open the new year.
    const shamsi::StoredCondition periodsOfYear =
        shamsi::storedRangeCondition(QStringLiteral("Date"), shamsi::Date{oldYear, 1, 1}, lastDay);
    const shamsi::StoredCondition newYearDays = shamsi::storedRangeCondition(
        QStringLiteral("Date"), shamsi::Date{newYear, 1, 1}, shamsi::Date{newYear, 12, shamsi::monthLength(newYear, 12)});
    const ResultSet opened = c.query(QStringLiteral("SELECT TOP 1 Shomareh FROM Vemak..aSanad WHERE VemakID = ? AND NoeVemakID = ? "
                                                    "AND TarakoneshID = ? AND ")
                                         + newYearDays.sql + QStringLiteral(" ORDER BY SanadSN"),
                                     QVariantList{vemak, noeVemak, kOpeningType} + newYearDays.params);
    const QString openedNumber = opened.rowCount() > 0 ? dbvalue::toText(opened.value(0, 0)).trimmed() : kNoDocument;
    const ResultSet opener = c.query(QStringLiteral("SELECT TOP 1 VemakGardaniCode FROM Vemak..aVemakGardani WHERE VemakID = ? "
                                                    "AND NoeVemakID = ? AND VemakGardaniSN <> ? AND Vaziyat4 = ? AND ISNULL(St1, '') = ? AND ")
                                         + periodsOfYear.sql + QStringLiteral(" ORDER BY VemakGardaniSN"),
                                     QVariantList{vemak, noeVemak, key, kOpeningIssuedState, openedNumber} + periodsOfYear.params);
    if (opened.rowCount() > 0 || opener.rowCount() > 0) {
        const QString what = openedNumber == kNoDocument ? QStringLiteral("بدون سند، كالايي موجودي نداشت")
                                                         : QStringLiteral("سند شماره %1").arg(openedNumber);
        if (opener.rowCount() == 0)
            throw DbError(QStringLiteral("موجودي اول دوره سال %1 اين وماک و نوع وماک قبلا ثبت شده است (%2)").arg(newYear).arg(what));
        throw DbError(QStringLiteral("موجودي اول دوره سال %1 اين وماک و نوع وماک قبلا از وماک گرداني %2 ثبت شده است (%3)")
                          .arg(newYear)
                          .arg(dbvalue::toText(opener.value(0, 0)).trimmed(), what));
    }
    const shamsi::StoredCondition oldYearDays =
        shamsi::storedRangeCondition(QStringLiteral("s.Date"), shamsi::Date{oldYear, 1, 1}, lastDay);
    const ResultSet temporary = c.query(
        QStringLiteral("SELECT s.Shomareh AS 'شماره سند', t.Dsc AS 'تراكنش', s.Date AS 'تاريخ', s.Tozih AS 'شرح' "
                       "FROM Vemak..aSanad s LEFT OUTER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
                       "WHERE s.VemakID = ? AND s.NoeVemakID = ? AND s.Vaziyat = ? AND ")
            + oldYearDays.sql + QStringLiteral(" ORDER BY s.Date, s.Shomareh, s.SanadSN"),
        QVariantList{vemak, noeVemak, kTemporaryDocument} + oldYearDays.params);
    if (temporary.rowCount() > 0) {
        c.addResult(temporary);
        return 0;
    }

    const shamsi::StoredCondition yearRows = yearUpTo(QStringLiteral("r.SanadMoaserDate"), lastDay);
    // The documents' own figure (final receipts less every issue) over the old year's rows:
    // the count's corrections and the later movements count, the new year's rows do not.
    const QString &availableSum = kAvailableSum;
    // Grouped before the goods are joined: one look-up a goods item, not one a row.
    const ResultSet stock = c.query(QStringLiteral("SELECT t.KalaID, k.GorooheKalaID, t.Stock FROM (SELECT r.KalaID, %1 AS Stock "
                                                   "FROM Vemak..aRadifeSanad r WHERE r.SanadVemakID = ? AND r.SanadNoeVemakID = ? "
                                                   "AND %2 GROUP BY r.KalaID) t "
                                                   "LEFT OUTER JOIN Vemak..aKala k ON k.KalaSN = t.KalaID WHERE t.Stock > 0 "
                                                   "ORDER BY k.KalaCode, t.KalaID")
                                        .arg(availableSum, yearRows.sql),
                                    QVariantList{vemak, noeVemak} + yearRows.params);
    QList<DifferenceLine> lines;
    for (int i = 0; i < stock.rowCount(); ++i)
        lines << DifferenceLine{stock.value(i, 0), stock.value(i, 1), dbvalue::toDecimal(stock.value(i, 2)).value_or(Decimal())};

    QString openingNumber = kNoDocument;
    if (!lines.isEmpty()) {
        IssuedPeriod p;
        p.vemak = vemak;
        p.noeVemak = noeVemak;
        p.date = shamsi::storedText(shamsi::Date{newYear, 1, 1});
        openingNumber = writeCorrection(c, p, kOpeningType,
                                        QStringLiteral("سند موجودي اول دوره وماک گرداني %1").arg(dbvalue::toText(pr.value(0, 5)).trimmed()),
                                        lines, site, c.arg(5));
    }
    c.exec(QStringLiteral("UPDATE Vemak..aVemakGardani SET St1 = ?, Vaziyat4 = ? WHERE VemakGardaniSN = ?"),
           {openingNumber, kOpeningIssuedState, key});
    return 0;
}

// Sp_DeleteSanadAvalDoreh (opening number): the one period in state 6 holding that number
// gets its opening document deleted (its warehouse, type, transaction 80 and the new year,
// never another warehouse's document of the number) with its rows and money rows, and goes
// back to state 5 with the number empty. A document sent to finance refuses the whole call.
int deleteSanadAvalDoreh(ProcContext &c)
{
    const QString number = c.text(0).trimmed();
    const ResultSet periods = c.query(QStringLiteral("SELECT TOP 2 VemakGardaniSN, VemakID, NoeVemakID, Date FROM Vemak..aVemakGardani "
                                                     "WHERE ISNULL(Vaziyat4, 1) = ? AND ISNULL(St1, '') = ?"),
                                      {kOpeningIssuedState, number});
    if (periods.rowCount() != 1 || number.isEmpty())
        throw DbError(QStringLiteral("وماک گرداني با اين شماره سند اول دوره پيدا نشد؛ سندي حذف نشد"));
    QVariantList documents;
    if (numberIsSet(number)) {
        const std::optional<shamsi::Date> periodDate = dateOfArgument(periods.value(0, 3));
        const int newYear = periodDate ? periodDate->year + 1 : 0;
        const shamsi::StoredCondition newYearDays = shamsi::storedRangeCondition(
            QStringLiteral("Date"), shamsi::Date{newYear, 1, 1}, shamsi::Date{newYear, 12, shamsi::monthLength(newYear, 12)});
        const ResultSet docs = c.query(QStringLiteral("SELECT SanadSN, ISNULL(VaziyateMali, 0) FROM Vemak..aSanad WHERE VemakID = ? "
                                                      "AND NoeVemakID = ? AND TarakoneshID = ? AND Shomareh = ? AND ")
                                           + newYearDays.sql,
                                       QVariantList{periods.value(0, 1), periods.value(0, 2), kOpeningType, number} + newYearDays.params);
        for (int i = 0; i < docs.rowCount(); ++i) {
            if (docs.value(i, 1).toInt() != 0)
                throw DbError(QStringLiteral("سند شماره %1 به مالي ارسال شده است و حذف نمي شود").arg(number));
            documents << docs.value(i, 0);
        }
    }
    deleteStocktakingDocuments(c, documents);
    c.exec(QStringLiteral("UPDATE Vemak..aVemakGardani SET St1 = '', Vaziyat4 = ? WHERE VemakGardaniSN = ?"),
           {kPeriodIssuedState, periods.value(0, 0)});
    return 0;
}

}  // namespace

void registerStocktakingDocumentProcedures()
{
    const QString vemak = kWarehouse;
    registerProcedure({QStringLiteral("spr_VemakGardani"), vemak,
                       {in("@VemakGardaniSN", kKeyType), in("@Noe", DbType::Text)}, sprVemakGardaniDifferences,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("_sp_InsertAsnadVemakGardani_1"), vemak,
                       {in("@Identifier", kKeyType), in("@VemakGardaniSN", kKeyType), in("@UserID", DbType::Int32),
                        out("@Message", DbType::Text)},
                       insertAsnadVemakGardani});
    registerProcedure({QStringLiteral("Sp_DeleteSanadVemakGardani"), vemak,
                       {in("@SarakShomareh", "varchar(13)"), in("@KasriShomareh", "varchar(13)")}, deleteSanadVemakGardani});
    registerProcedure({QStringLiteral("_sp_InsertAsnadAvalDoreh_1"), vemak,
                       {in("@Identifier", kKeyType), in("@OldYear", DbType::Int32), in("@NewYear", DbType::Int32),
                        in("@VemakID", kKeyType), in("@NoeVemakID", kKeyType), in("@UserID", DbType::Int32),
                        in("@VemakGardaniSN", kKeyType)},
                       insertAsnadAvalDoreh});
    registerProcedure({QStringLiteral("Sp_DeleteSanadAvalDoreh"), vemak, {in("@St1", "varchar(13)")}, deleteSanadAvalDoreh});
}

}  // namespace vemak::server
