/*
 * Turns the transfer screen's choice texts into a preview call (the builder procedure and its
 * thirteen arguments), checks the choice for missing values and the period start, and words the
 * warnings read back from a preview. The first four functions work only on texts; the notice
 * functions read the closing row of a preview and the session temp tables the builders may have
 * created on the same warehouse connection, so they must run on that connection after the preview
 * call.
 */
#include "accounting/TransferPreview.h"

#include "core/ShamsiCalendar.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

#include <functional>

namespace vemak::accounting {

namespace {

// Blank or unreadable text becomes a decimal zero rather than a null: " 12 " gives 12, "" or "x"
// gives 0.
QVariant transferNumberOrZero(const QString &text)
{
    const std::optional<Decimal> d = Decimal::parse(text.trimmed());
    return dbvalue::fromDecimal(d.value_or(Decimal()));
}

// An unconvertible date gives an empty text instead of an exception, which the callers treat as
// unreadable.
QString transferDayText(const QString &stored)
{
    try {
        return core::ShamsiLongDate(stored.trimmed());
    } catch (const std::exception &) {
        return {};
    }
}

}  // namespace

// The procedure follows the target and type: a line (non-comprehensive) target always calls
// sp_ShowAsnadMasraf_17; on the comprehensive target, types 109 and 9 call their own MasterData
// builders, take the cost type and drop the counterparty; type 1 without invoice calls
// MasterData_1_NoFactor; anything else, including a type that does not parse (toInt gives 0),
// calls sp_ShowMasterDataDoc.
TransferCall transferCall(const TransferChoiceTexts &c, const Decimal &costType)
{
    const int type = c.type.trimmed().toInt();
    TransferCall call;
    bool withCounterparty = true;
    if (!c.comprehensive) {
        call.procedure = QStringLiteral("sp_ShowAsnadMasraf_17");
    } else if (type == 109 || type == 9) {
        call.procedure = type == 109 ? QStringLiteral("MasterData_109") : QStringLiteral("MasterData_9");
        call.needsCostType = true;
        withCounterparty = false;
    } else if (type == 1 && c.noFactor) {
        call.procedure = QStringLiteral("MasterData_1_NoFactor");
    } else {
        call.procedure = QStringLiteral("sp_ShowMasterDataDoc");
    }
    // The order is fixed by the builders: an empty first argument, the trimmed texts, the
    // receiving warehouse only for type 105, the comma-joined numbers and invoices, then
    // counterparty and cost type. A line preview of type 109 passes cost type 0 even when one is
    // given, since needsCostType stays false there.
    call.args = {QString(),
                 c.from.trimmed(),
                 c.to.trimmed(),
                 c.type.trimmed(),
                 c.vemak.trimmed(),
                 c.noeVemak.trimmed(),
                 c.kindCodes,
                 c.type.trimmed() == QStringLiteral("105") ? c.edVemak.trimmed() : QString(),
                 transferNumberOrZero(c.edNoeVemak),
                 c.numbers.join(u','),
                 c.invoices.join(u','),
                 withCounterparty ? transferNumberOrZero(c.counterparty) : dbvalue::fromDecimal(Decimal()),
                 dbvalue::fromDecimal(call.needsCostType ? costType : Decimal())};
    return call;
}

QString transferMissingValues(const TransferChoiceTexts &c)
{
    QString lines;
    // Each blank value adds its line followed by CR LF, in the order type, from, to, document
    // date, then the receiving warehouse for type 105 only.
    const auto need = [&](const QString &value, const char16_t *line) {
        if (value.trimmed().isEmpty())
            lines += QString::fromUtf16(line) + QStringLiteral("\r\n");
    };
    need(c.type, u"نوع سند مشخص نشده است");
    need(c.from, u"از تاريخ مشخص نشده است");
    need(c.to, u"تا تاريخ مشخص نشده است");
    need(c.documentDate, u" تاريخ سند مشخص نشده است");
    if (c.type.trimmed() == QStringLiteral("105"))
        need(c.edVemak, u"وماک گيرنده مشخص نشده است");
    return lines;
}

bool transferBeforePeriod(const std::optional<QString> &periodStart, const QString &from, const QString &to)
{
    // Without a known period start nothing counts as before it.
    if (!periodStart)
        return false;
    // Only the first six characters (yymmdd) of the start are used, and days are compared as
    // long-date texts; an unreadable start becomes empty, so then only an unreadable from or to
    // date counts as before it.
    const QString start = transferDayText(periodStart->left(6));
    for (const QString &date : {from, to}) {
        const QString day = transferDayText(date);
        if (day.isEmpty() || day < start)
            return true;
    }
    return false;
}

// Every code gets a " , " prefix and the first two characters are cut: {"1","2"} becomes " , 1 ,
// 2" and then " 1 , 2"; an empty list gives an empty text.
QString transferKindCodes(const QStringList &codes)
{
    QString text;
    for (const QString &code : codes)
        text += QStringLiteral(" , ") + code;
    return text.mid(2);
}

bool transferPaintsClosingRow(const QString &type)
{
    static const QStringList painted{QStringLiteral("105"), QStringLiteral("106"), QStringLiteral("109"), QStringLiteral("104"),
                                     QStringLiteral("4"),   QStringLiteral("9"),   QStringLiteral("6"),   QStringLiteral("116"),
                                     QStringLiteral("1"),   QStringLiteral("101")};
    return painted.contains(type.trimmed());
}

// The last row is taken as the closing totals row; a null total counts as zero, and an empty
// preview gives no warning.
QString transferImbalance(datalib::Connection &warehouse, const datalib::Recordset &preview)
{
    const ResultSet &rs = preview.rows();
    if (rs.rowCount() == 0)
        return {};
    const int last = rs.rowCount() - 1;
    const Decimal debit = dbvalue::toDecimal(rs.value(last, u"بدهكار")).value_or(Decimal());
    const Decimal credit = dbvalue::toDecimal(rs.value(last, u"بستانكار")).value_or(Decimal());
    if (debit == credit)
        return {};
    QString text = QStringLiteral("اسناد پيش نمايش تراز نيستند: جمع بدهكار %1 و جمع بستانكار %2").arg(debit.toString(), credit.toString());
    // When no builder made the unbalanced table, the warning holds only the two totals.
    if (dbvalue::isNull(warehouse.scalar(QStringLiteral("SELECT object_id('tempdb..#TmpAsnadMaliUnbalanced')"))))
        return text;
    const datalib::Recordset missing =
        warehouse.Execute(QStringLiteral("SELECT Shomareh, NoeKala, BedBes FROM #TmpAsnadMaliUnbalanced ORDER BY Shomareh, BedBes DESC, NoeKala"));
    // BedBes 1 names the debit side as the missing one, any other value the credit side.
    for (const auto &row : missing.rows().rows)
        text += QStringLiteral("\r\nسند %1، نوع كالا «%2»: رديف %3 ندارد")
                    .arg(dbvalue::toText(row.value(0)), dbvalue::toText(row.value(1)),
                         row.value(2).toInt() == 1 ? QStringLiteral("بدهكار") : QStringLiteral("بستانكار"));
    return text;
}

namespace {

// A notice of what the preview builders left in a session table (none when no builder made
// it): `heading`, then one line a row as `line` words it; empty when none.
QString sessionTableNotice(datalib::Connection &warehouse, const QString &table, const QString &select,
                           const std::function<QString(const QVariantList &)> &line, const QString &heading)
{
    // A null object_id means no builder created this table in the session, so there is nothing to
    // tell.
    if (dbvalue::isNull(warehouse.scalar(QStringLiteral("SELECT object_id('tempdb..%1')").arg(table))))
        return {};
    const datalib::Recordset rows = warehouse.Execute(select);
    QString text;
    for (const auto &row : rows.rows().rows)
        text += QStringLiteral("\r\n") + line(row);
    // The heading is returned only when at least one row added a line.
    return text.isEmpty() ? QString() : heading + text;
}

}  // namespace

// One line a row, in LineNo order, each the builder's own Reason text.
QString transferMissingDetails(datalib::Connection &warehouse)
{
    return sessionTableNotice(warehouse, QStringLiteral("#TmpAsnadMaliNoDetail"),
                              QStringLiteral("SELECT Reason FROM #TmpAsnadMaliNoDetail ORDER BY LineNo"),
                              [](const QVariantList &row) { return dbvalue::toText(row.value(0)); },
                              QStringLiteral("كد تفصيلي كه شابلون سند مي خواهد تعريف نشده است؛ اين اسناد به مالي ارسال نمي شوند:"));
}

QString transferUnpriced(datalib::Connection &warehouse)
{
    // Each receipt by its number and warehouse, as the procurement write names the documents it kept.
    return sessionTableNotice(warehouse, QStringLiteral("#TmpAsnadMaliNoPrice"),
                              QStringLiteral("SELECT n.Shomareh, v.Dsc FROM #TmpAsnadMaliNoPrice n LEFT JOIN aSanad s ON s.SanadSN = n.SanadID "
                                             "LEFT JOIN aVemak v ON v.VemakSN = s.VemakID ORDER BY v.Dsc, n.Shomareh"),
                              [](const QVariantList &row) {
                                  // The LEFT JOINs keep a receipt whose document or warehouse row
                                  // is gone; it is then shown with a blank warehouse name.
                                  return QStringLiteral("سند شماره %1 %2").arg(dbvalue::toText(row.value(0)), dbvalue::toText(row.value(1)).trimmed());
                              },
                              QStringLiteral("قيمت تداركات اين رسيدها ثبت نشده است؛ در ارسال سند رسيد بدون فاکتور نمي آيند:"));
}

}  // namespace vemak::accounting
