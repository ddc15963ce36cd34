/*
 * Pure helpers for the amount, rate and stock texts of warehouse rows. Typed text is read as the
 * number it begins with, and quantities of zero or none are refused. Rates are divided with
 * round-half-even to four places, and database values that are null or unreadable count as zero.
 */
#include "valuation/RialValues.h"

#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"

#include <QStringList>

namespace vemak::valuation {

namespace {

constexpr int kRateDecimals = 4;

// The number a text begins with (blanks, a sign, digits and one decimal point); 0 for none.
Decimal rvLeadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    bool point = false;
    int digits = 0;
    for (; end < t.size(); ++end) {
        // Only ASCII digits count, so a Persian digit ends the scan; a comma ends it too, which
        // makes "1,200" read as 1.
        if (t[end].isDigit() && t[end].unicode() < 128) {
            ++digits;
        } else if (t[end] == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point has no digits and reads as 0.
    if (digits == 0)
        return Decimal();
    return Decimal::parse(t.left(end)).value_or(Decimal());
}

// The row's quantity; nullopt for an empty one or 0.
std::optional<Decimal> rvQuantity(const QVariant &quantity)
{
    if (dbvalue::isNull(quantity))
        return std::nullopt;
    const std::optional<Decimal> q = dbvalue::toDecimal(quantity);
    if (!q) {
        // A value the conversion refuses falls back to its text's leading number, such as "3 kg"
        // to 3. Zero is refused either way, which keeps division by zero out of rateFor.
        const Decimal typed = rvLeadingNumber(quantity.toString());
        return typed.isZero() ? std::nullopt : std::optional<Decimal>(typed);
    }
    return q->isZero() ? std::nullopt : q;
}

// a / b to `places` decimals, a remainder of exactly one half going to the even digit.
Decimal rvDivideHalfEven(const Decimal &a, const Decimal &b, int places)
{
    // a / b = (ma / 10^sa) / (mb / 10^sb) = ma * 10^sb / (mb * 10^sa).
    __int128 num = a.mantissa();
    __int128 den = b.mantissa();
    // Example: 3 / 8 to 2 places gives num 300, den 8, q 37 and r 4; twice r equals den and 37 is
    // odd, so q becomes 38, that is 0.38, while 1 / 8 stays at 0.12.
    for (int i = 0; i < b.scale() + places; ++i)
        num *= 10;
    for (int i = 0; i < a.scale(); ++i)
        den *= 10;
    // Moving the sign to the numerator keeps den positive, so the quotient takes the numerator's
    // sign.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        r = -r;
    }
    const __int128 twice = 2 * r;
    const bool negative = num < 0;
    if (twice > den || (twice == den && (q % 2 != 0)))
        q += negative ? -1 : 1;
    return Decimal::fromParts(std::int64_t(q), places);
}

QString rvFigure(const QVariant &value)
{
    const std::optional<Decimal> d = dbvalue::isNull(value) ? std::nullopt : dbvalue::toDecimal(value);
    if (!d || d->isZero())
        return QStringLiteral("0");
    return core::FormatAmount(*d);
}

}  // namespace

bool amountGiven(const QString &amountText)
{
    return !rvLeadingNumber(amountText).isZero();
}

QString rateFor(const QString &amountText, const QVariant &quantity)
{
    const std::optional<Decimal> q = rvQuantity(quantity);
    if (!amountGiven(amountText) || !q)
        return QString();
    // Commas are removed only here, after amountGiven has tested the raw text; "1,000" over
    // quantity 3 gives 333.3333.
    const Decimal amount = rvLeadingNumber(QString(amountText).remove(u','));
    return rvDivideHalfEven(amount, *q, kRateDecimals).normalized().toString();
}

std::optional<QString> amountFor(const QString &rateText, const QVariant &quantity)
{
    const std::optional<Decimal> q = rvQuantity(quantity);
    if (!q)
        return std::nullopt;
    // A rate with no leading number multiplies as 0.
    return (*q * rvLeadingNumber(rateText)).normalized().toString();
}

bool beforeActivePeriod(const QVariant &moaserDate, const std::optional<QString> &periodStart)
{
    if (!periodStart)
        return false;
    const std::optional<shamsi::Date> start = shamsi::parseText(periodStart->trimmed());
    if (!start)
        return false;
    // A document without a readable effective date cannot be shown to lie in the period.
    const std::optional<shamsi::Date> date = shamsi::parseText(dbvalue::toText(moaserDate).trimmed());
    // A date on the same day as the start is not before it.
    return !date || shamsi::dayNumber(*date) < shamsi::dayNumber(*start);
}

QString stockMessage(const QString &goodsName, const QVariant &q1, const QVariant &q2, const QVariant &q3,
                     const QVariant &q4)
{
    const auto d = [](const QVariant &v) { return dbvalue::isNull(v) ? Decimal() : dbvalue::toDecimal(v).value_or(Decimal()); };
    // Unconfirmed receipts in q1 are shown but not counted: q2 of 100, q3 of 10 and q4 of 30 give
    // a stock of 60.
    const Decimal stock = d(q2) - (d(q3) + d(q4));
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("نام : ") + goodsName + crlf + crlf + QStringLiteral("مقداروارده تاييد شده = ") + rvFigure(q2) + crlf +
           QStringLiteral("مقداروارده تاييد نشده = ") + rvFigure(q1) + crlf + crlf + QStringLiteral("مقدارصادره تاييد شده = ") +
           rvFigure(q4) + crlf + QStringLiteral("مقدارصادره تاييد نشده = ") + rvFigure(q3) + crlf + crlf +
           QStringLiteral("موجودي كالا = ") + rvFigure(dbvalue::fromDecimal(stock)) + crlf;
}

QString procurementPriceText(const QVariant &price)
{
    if (dbvalue::isNull(price))
        return QString();
    const std::optional<Decimal> d = dbvalue::toDecimal(price);
    if (!d || d->isZero())
        return QString();
    return d->normalized().toString();
}

}  // namespace vemak::valuation
