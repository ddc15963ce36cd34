// The receiving reports' procedures: the arrival-notice report ("spr_VBarnamehHa", with the
// registration data "spr_VBarnamehHaSys") and the incoming-goods summary ("Sp_SoratKholase"),
// which fills the caller's session table.
//
// Filters follow ReportFilters.h, with one rule more: a key-list text must read as keys in
// full (numbers between commas); anything else is refused with a message before a row is
// read or written, so a text cannot widen or change what the statement selects.
//
// The summary's rate is the goods kind's price (aNoekalaRial) for the unit of the received
// goods with the latest day not after the to-date (the later-entered row of one day), 0
// without one; the amount is quantity × rate, the tax that amount times the percent of the
// preference "SoratKholaseTax" (PrefInt1Value; none: 0), the net the amount less the tax.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/ReportFilters.h"

#include <QRegularExpression>

namespace vemak::server {

namespace {

constexpr int kNoticeReportFinal = 4;
constexpr int kSummaryModeSpecial = 2;
// The scale, in decimal places, that the tax's division by 100 is carried to before the tax is
// stored.
constexpr int kSummaryScale = 8;

// Refuses a key-list argument whose items are not all numbers; `what` names the list.
void requireKeyList(const QVariant &list, const QString &what)
{
    // A NULL list is let through: keyList then binds an empty text, which matches nothing under
    // the ReportFilters rule.
    if (dbvalue::isNull(list))
        return;
    // One item reads as a key when it is an optional sign, digits and an optional fraction, so
    // "12", "-3" and "4.500" pass, while "1e3", "12;" or "1 OR 1=1" are refused.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    const QString text = dbvalue::toText(list);
    // Items are split on commas and trimmed, so " 1 , 2" gives "1" and "2". Empty items such as
    // the gap in "1,,2" are skipped rather than refused.
    for (const QStringView item : QStringView(text).split(u',')) {
        const QString value = item.trimmed().toString();
        if (!value.isEmpty() && !number.match(value).hasMatch())
            throw DbError(QStringLiteral("فهرست %1 شامل مقدار نامعتبر «%2» است").arg(what, value));
    }
}

// Shared by both notice reports: one line per goods row of the notices that pass every filter.
int noticeReport(ProcContext &c, bool registration)
{
    // Both checks run before any statement, so a bad list throws before a row is read. The other
    // arguments reach the statement only as bound values.
    requireKeyList(c.arg(0), QStringLiteral("وماک"));
    requireKeyList(c.arg(6), QStringLiteral("وضعيت"));
    ReportWhere w;
    w.keyList(QStringLiteral("b.VemakID"), c.arg(0));
    w.dates(QStringLiteral("b.Date"), c.arg(2), c.arg(3));
    w.range(QStringLiteral("k.KalaCode"), c.arg(4), c.arg(5));
    // With no state given, the default "1,4" takes temporary (1) and final (4) notices, which
    // leaves void (0) ones out.
    w.keyList(QStringLiteral("b.Vaziyat"), c.isNull(6) ? QVariant(QStringLiteral("1,4")) : c.arg(6));
    // Unlike optionalKey, any non-NULL test value filters, 0 included.
    if (!c.isNull(7))
        w.key(QStringLiteral("k.Azmayesh"), c.arg(7));
    // A missing or zero counterparty leaves the sender open.
    const std::optional<Decimal> counterparty = c.decimal(8);
    if (counterparty && !counterparty->isZero())
        w.key(QStringLiteral("b.TarafeSanadID"), dbvalue::fromDecimal(*counterparty));
    // The template is filled with a column name for each %1. NULL stays NULL. Otherwise the date
    // part (style 20 cut to ten characters) goes through dbo.JToday and dbo.FDate, followed by a
    // blank and hh:mi (style 8 cut to five characters).
    const QString stamp = QStringLiteral("CASE WHEN b.%1 IS NULL THEN NULL ELSE dbo.FDate(dbo.JToday(CONVERT(char(10), "
                                         "b.%1, 20), 'SHORT')) + ' ' + CONVERT(char(5), b.%1, 8) END");
    // The column text ends in a blank so the following FROM stays apart. The plain report puts an
    // empty string in its place.
    const QString registrationColumns =
        registration ? QStringLiteral(", ui.UserName AS [كاربر ايجاد كننده], %1 AS [تاريخ ايجاد], "
                                      "uu.UserName AS [كاربر آخرين اصلاح], %2 AS [تاريخ آخرين اصلاح] ")
                           .arg(stamp.arg(QStringLiteral("IDate")), stamp.arg(QStringLiteral("UDate")))
                     : QString();
    // LEFT joins keep a notice whose creating or editing user has no Users row; its name then
    // comes back NULL.
    const QString registrationJoins =
        registration ? QStringLiteral("LEFT JOIN TorveloSecurity..Users ui ON ui.UserId = b.IUserId "
                                      "LEFT JOIN TorveloSecurity..Users uu ON uu.UserId = b.UUserId ")
                     : QString();
    // The first arg fills %1 alone, and the four-string arg then fills %2 to %5 in order, so the
    // two calls must stay in this sequence. Gate-record weights and entry time win over the
    // notice's own through ISNULL. The sent quantity is 0 when no test rows exist. Only w's
    // conditions hold "?" markers, so w.params line up with them.
    c.addResult(c.query(
        QStringLiteral(
            "SELECT v.Dsc AS [وماک], dbo.FDate(b.Date) AS [تاريخ], b.Shomareh AS [شماره], ts.Dsc AS [فرستنده], "
            "b.NameRanandeh AS [نام راننده], b.ShomarehGovahinameh AS [شماره گواهينامه], "
            "b.BongaheBarbari AS [بنگاه باربري], b.ShomarehMashin AS [شماره ماشين], "
            "ISNULL(g.TimeVorood, b.TimeVorood) AS [ساعت ورود], ISNULL(g.VaznePor, b.VaznePor) AS [وزن ماشين پر], "
            "ISNULL(g.VazneKhali, b.VazneKhali) AS [وزن ماشين خالي], "
            "CASE b.Vaziyat WHEN %1 THEN N'نهايي' WHEN 1 THEN N'موقت' WHEN 0 THEN N'باطل' ELSE CONVERT(varchar(5), "
            "b.Vaziyat) END AS [وضعيت], "
            "b.Tozih AS [توضيحات اطلاعيه ورود], k.KalaCode AS [كد كالا], k.Dsc AS [نام كالا], u.Dsc AS [واحد], "
            "r.MeghdareVaredeh AS [مقدار ورود], "
            "ISNULL((SELECT SUM(a.MeghdareErsal) FROM Vemak..aAzmayesh a WHERE a.RadifeBarnamehID = r.RadifeBarnamehSN), 0) "
            "AS [مقدار ارسالي] %2"
            "FROM Vemak..aRadifeBarnameh r "
            "INNER JOIN Vemak..aBarnameh b ON b.BarnamehSN = r.BarnamehID "
            "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
            "INNER JOIN Vemak..aVemak v ON v.VemakSN = b.VemakID "
            "LEFT JOIN Vemak..aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID "
            "LEFT JOIN Vemak..aTarafeSanad ts ON ts.TarafeSanadSN = b.TarafeSanadID "
            "LEFT JOIN Vemak..aVoroodKhorooj g ON g.VoroodKhoroojId = b.VoroodKhoroojId %3"
            "WHERE %4 "
            "ORDER BY %5, b.Shomareh, b.BarnamehSN, r.RadifeBarnamehSN")
            .arg(kNoticeReportFinal)
            .arg(registrationColumns, registrationJoins, w.text(), shamsi::storedDateOrder(QStringLiteral("b.Date"), false)),
        w.params));
    return 0;
}

// The two registered entry points differ only in whether creation and last-edit users and stamps
// are added to each line.
int vBarnamehHa(ProcContext &c)
{
    return noticeReport(c, false);
}

int vBarnamehHaSys(ProcContext &c)
{
    return noticeReport(c, true);
}

// The received rows of final documents of the chosen warehouses, warehouse types and
// transaction types dated in the range.
ReportWhere summaryRows(ProcContext &c)
{
    // The goods-kind list (argument 5) is checked here, though only the summary uses it, so
    // special mode also refuses a bad one.
    requireKeyList(c.arg(2), QStringLiteral("وماک"));
    requireKeyList(c.arg(3), QStringLiteral("نوع تراكنش"));
    requireKeyList(c.arg(4), QStringLiteral("نوع وماک"));
    requireKeyList(c.arg(5), QStringLiteral("نوع كالا"));
    ReportWhere w;
    // Only final documents with a received quantity above zero count; a NULL quantity counts as 0
    // and is left out.
    w.add(QStringLiteral("s.Vaziyat = %1 AND ISNULL(r.MeghdareVaredeh, 0) > 0").arg(kNoticeReportFinal));
    w.keyList(QStringLiteral("s.VemakID"), c.arg(2));
    w.keyList(QStringLiteral("s.TarakoneshID"), c.arg(3));
    w.keyList(QStringLiteral("s.NoeVemakID"), c.arg(4));
    // Each call appends its values in order, and later conditions (goods kind, group) bind after
    // these, matching the order of the "?" markers in the text.
    w.dates(QStringLiteral("s.Date"), c.arg(0), c.arg(1));
    return w;
}

// NULL or unreadable values give the default Decimal, which is how a missing rate or tax
// preference becomes 0.
Decimal decimalOf(const QVariant &value)
{
    return dbvalue::toDecimal(value).value_or(Decimal());
}

// One row per goods kind and unit of the received goods, with its rate, amount, tax and net.
void fillSummary(ProcContext &c, ReportWhere w)
{
    w.keyList(QStringLiteral("k.NoeKalaID"), c.arg(5));
    // Columns by index: 0 kind key, 1 code as text, 2 kind name, 3 unit key, 4 unit name, 5 summed
    // quantity. The loop below reads them by these positions.
    const ResultSet kinds = c.query(
        QStringLiteral("SELECT nk.NoeKalaSN, CONVERT(varchar(10), nk.NoeKalaCode) AS Code, nk.Dsc, k.VahedeSanjeshID, "
                       "u.Dsc AS Unit, SUM(r.MeghdareVaredeh) AS Quantity "
                       "FROM Vemak..aRadifeSanad r "
                       "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                       "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
                       "INNER JOIN Vemak..aNoeKala nk ON nk.NoeKalaSN = k.NoeKalaID "
                       "LEFT JOIN Vemak..aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID "
                       "WHERE %1 "
                       "GROUP BY nk.NoeKalaSN, nk.NoeKalaCode, nk.Dsc, k.VahedeSanjeshID, u.Dsc "
                       "ORDER BY nk.NoeKalaCode, u.Dsc")
            .arg(w.text()),
        w.params);
    const Decimal percent =
        decimalOf(c.scalar(QStringLiteral("SELECT PrefInt1Value FROM Vemak..Preferences WHERE PreferenceKey = 'SoratKholaseTax'")));
    // The rate condition is open at the start and ends at the to-date. A five-digit to-date gains
    // its leading zero. It is built once and reused for every kind.
    const shamsi::StoredCondition upTo = storedDateRange(QStringLiteral("DateRial"), QVariant(), reportDateArgument(c.arg(1)));
    for (const QVector<QVariant> &row : kinds.rows) {
        // The bound order must be kind key, unit key, then the date condition's values, as the
        // statement places its markers.
        QVariantList params{row[0], row[3]};
        params << upTo.params;
        // Rows sort by date latest first, then by NoekalaRialSn descending, so TOP 1 is the
        // last-entered rate of the latest day not after the to-date.
        const Decimal rate = decimalOf(c.scalar(
            QStringLiteral("SELECT TOP 1 Rial FROM Vemak..aNoekalaRial WHERE NoekalaID = ? AND VahedeSanjeshID = ? AND %1 "
                           "ORDER BY %2, NoekalaRialSn DESC")
                .arg(upTo.sql, shamsi::storedDateOrder(QStringLiteral("DateRial"), true)),
            params));
        // Worked example: quantity 10 at rate 1500 gives amount 15000; at 9 percent the tax is
        // 15000 × 9 / 100 = 1350 and the net is 13650.
        const Decimal quantity = decimalOf(row[5]);
        const WideFigure amount = WideFigure(quantity) * rate;
        const WideFigure tax = WideFigure::divide(amount * percent, Decimal(100), kSummaryScale);
        // One row is written per kind and unit into #TSoratKholase, which must already exist in
        // the caller's session.
        c.exec(QStringLiteral("INSERT INTO #TSoratKholase (NoeKalaCode, NoeKalaDsc, aNoekalaRial_VahedeSanjeshDsc, "
                              "MeghdareVaredeh, Rial, RialTotal, TAX, KhalesDaryaft) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {row[1], row[2], row[4], dbvalue::fromDecimal(quantity), dbvalue::fromDecimal(rate),
                dbvalue::fromDecimal(amount.toDecimal()), dbvalue::fromDecimal(tax.toDecimal()),
                dbvalue::fromDecimal((amount - tax).toDecimal())});
    }
}

// The received rows of the goods of one group, document by document; no group, no row.
void fillSpecialItems(ProcContext &c, ReportWhere w)
{
    // A blank or all-space group code writes nothing to the special table.
    const QString group = c.text(7).trimmed();
    if (group.isEmpty())
        return;
    // The group code is compared as text, bound after the summary conditions so the parameter
    // order holds.
    w.add(QStringLiteral("gk.GorooheKalaCode = ?"), {group});
    // The goods-kind list is not applied here; it is only checked. Rows come in date order, then
    // by number and keys, one per received document row.
    c.exec(QStringLiteral("INSERT INTO #TSoratKholaseMavaredKhas (VemakName, Tarakonesh, Shomareh, TarafeSanad, "
                          "GorooheKalaName, KalaCode, KalaName, Vahed, MeghdareVaredeh) "
                          "SELECT v.Dsc, t.Dsc, s.Shomareh, ts.Dsc, gk.Dsc, k.KalaCode, k.Dsc, u.Dsc, r.MeghdareVaredeh "
                          "FROM Vemak..aRadifeSanad r "
                          "INNER JOIN Vemak..aSanad s ON s.SanadSN = r.SanadID "
                          "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
                          "INNER JOIN Vemak..aGorooheKala gk ON gk.GorooheKalaSN = k.GorooheKalaID "
                          "INNER JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
                          "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
                          "LEFT JOIN Vemak..aTarafeSanad ts ON ts.TarafeSanadSN = s.TarafeSanadID "
                          "LEFT JOIN Vemak..aVahedeSanjesh u ON u.VahedeSanjeshSN = k.VahedeSanjeshID "
                          "WHERE %1 "
                          "ORDER BY %2, s.Shomareh, s.SanadSN, r.RadifeSanadSN")
               .arg(w.text(), shamsi::storedDateOrder(QStringLiteral("s.Date"), false)),
           w.params);
}

int soratKholase(ProcContext &c)
{
    ReportWhere w = summaryRows(c);
    // Mode 2 fills the special-items table. Any other mode, and the default 1 used when none is
    // given, fills the summary.
    if (c.integer(6, 1) == kSummaryModeSpecial)
        fillSpecialItems(c, std::move(w));
    else
        fillSummary(c, std::move(w));
    return 0;
}

}  // namespace

// The position of each parameter in these lists is the index that the handlers' c.arg(n) reads.
void registerReceivingReportProcedures()
{
    const char *list = "varchar(8000)";
    const char *date = "varchar(10)";
    // Both notice procedures share this list, so their argument indexes must stay the same.
    const QVector<ProcParam> notice{in("@VemakIDs", list),          in("@Marja", kKeyType),
                                    in("@FromDate", date),          in("@ToDate", date),
                                    in("@FromKalaCode", "float"),   in("@ToKalaCode", "float"),
                                    in("@Vaziyat", "varchar(20)"),  in("@Azmayesh", "smallint"),
                                    in("@TarafeSanadID", kKeyType)};
    registerProcedure({QStringLiteral("spr_VBarnamehHa"), kWarehouse, notice, vBarnamehHa, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_VBarnamehHaSys"), kWarehouse, notice, vBarnamehHaSys, ProcAccess::ReadsOnly});
    // Argument order here gives summaryRows its dates at 0 and 1, lists at 2 to 5, mode at 6 and
    // group code at 7.
    registerProcedure({QStringLiteral("Sp_SoratKholase"), kWarehouse,
                       {in("@FromDate", date), in("@ToDate", date), in("@VemakIDs", list), in("@TarakoneshIDs", list),
                        in("@NoeVemakIDs", list), in("@NoeKalaIDs", list), in("@Mode", "smallint"),
                        in("@GorooheKalaCode", "varchar(10)")},
                       soratKholase, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
