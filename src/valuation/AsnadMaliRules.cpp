/*
 * Decides the header boxes and captions of the money document view from a single table of
 * transaction types, builds the list condition of its reference box, and converts between a row's
 * price and rate texts. typeLayout scans kAmRows for the type; a type with no row leaves every box
 * off and keeps the default sender and number captions. hasPrice reads only the text's leading
 * number, while rateText and priceText parse the whole text once "," is removed. amHalfEven does
 * the four-place rounding of the rate, and filterRate rescales to three places.
 */
#include "valuation/AsnadMaliRules.h"

#include <QRegularExpression>

namespace vemak::valuation::asnadmali {

namespace {

// One row per transaction type, copied field by field into TypeLayout; a null caption becomes an
// empty string, so that label keeps the caption it already has.
struct AmRow {
    int type;
    bool counterparty, otherWarehouse, number, notice;
    ReferenceKind reference;
    int referenceType;
    const char16_t *counterpartyCaption, *numberCaption, *otherWarehouseCaption, *otherTypeCaption;
};

constexpr ReferenceKind kAmNo = ReferenceKind::None;
constexpr ReferenceKind kAmOne = ReferenceKind::OneType;
const char16_t kAmSender[] = u"فرستنده";
const char16_t kAmNumber[] = u"شماره";
const char16_t kAmPurchase[] = u"شماره درخواست خريد";

// referenceType is read only for kAmOne rows; the rows for 81 and 181 take their type range from
// ReferenceKind instead, so their 0 is never used.
const AmRow kAmRows[] = {
    {0, false, true, false, false, kAmOne, 0, kAmSender, kAmNumber, nullptr, nullptr},
    {1, true, false, true, true, kAmNo, 0, kAmSender, kAmPurchase, nullptr, nullptr},
    {2, true, false, true, true, kAmNo, 0, kAmSender, kAmPurchase, nullptr, nullptr},
    {3, true, false, false, true, kAmNo, 0, nullptr, nullptr, nullptr, nullptr},
    {4, true, false, false, false, kAmOne, 104, kAmSender, kAmNumber, nullptr, nullptr},
    {5, false, true, true, true, kAmNo, 0, nullptr, u"شماره حواله وماکفرستنده", u"وماک فرستنده", u"نوع وماک فرستنده"},
    {6, true, false, false, false, kAmOne, 106, u"واحد فرستنده", nullptr, nullptr, nullptr},
    {7, true, false, false, false, kAmOne, 107, kAmSender, kAmNumber, nullptr, nullptr},
    {8, true, false, true, false, kAmNo, 0, nullptr, u"شماره دستور ساخت", nullptr, nullptr},
    {9, true, false, false, false, kAmOne, 109, kAmSender, kAmNumber, nullptr, nullptr},
    {10, true, false, true, false, kAmNo, 0, u"واحد فرستنده", u"شماره دستور ساخت", nullptr, nullptr},
    {11, true, false, true, false, kAmNo, 0, nullptr, u"شماره دستور تحويل", nullptr, nullptr},
    {12, true, false, true, false, kAmNo, 0, kAmSender, kAmPurchase, nullptr, nullptr},
    {13, false, false, false, false, kAmNo, 0, kAmSender, kAmPurchase, nullptr, nullptr},
    {80, false, false, false, false, kAmNo, 0, nullptr, nullptr, nullptr, nullptr},
    {81, false, false, false, false, ReferenceKind::Issues, 0, kAmSender, kAmNumber, nullptr, nullptr},
    {101, true, false, false, false, kAmOne, 1, u"واحد برگشت دهنده", nullptr, nullptr, nullptr},
    {102, true, false, false, false, kAmOne, 2, u"واحد برگشت دهنده", nullptr, nullptr, nullptr},
    {103, false, false, false, false, kAmOne, 3, kAmSender, nullptr, nullptr, nullptr},
    {104, true, false, false, false, kAmNo, 0, u"تحويل گيرنده", nullptr, nullptr, nullptr},
    {105, false, true, false, false, kAmNo, 0, nullptr, nullptr, u"وماکتحويل گيرنده", u"نوع وماکتحويل گيرنده"},
    {106, true, false, false, false, kAmNo, 0, u"واحد تحويل گيرنده", nullptr, nullptr, nullptr},
    {107, true, false, false, false, kAmNo, 0, u"تحويل گيرنده", nullptr, nullptr, nullptr},
    {108, false, false, false, false, kAmNo, 0, u"تحويل گيرنده", nullptr, nullptr, nullptr},
    {109, true, false, false, false, kAmNo, 0, u"تحويل گيرنده", nullptr, nullptr, nullptr},
    {110, true, false, false, false, kAmNo, 0, kAmSender, nullptr, nullptr, nullptr},
    {112, false, true, false, false, kAmNo, 0, nullptr, nullptr, u"وماکتحويل گيرنده", u"نوع وماکتحويل گيرنده"},
    {181, false, false, false, false, ReferenceKind::Receipts, 0, kAmSender, kAmNumber, nullptr, nullptr},
};

QString amText(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

}  // namespace

TypeLayout typeLayout(int type)
{
    TypeLayout l;
    // These defaults hold only for a type missing from the table; a matching row overwrites both
    // captions, with empty text where its pointer is null.
    l.counterpartyCaption = QString::fromUtf16(kAmSender);
    l.numberCaption = QString::fromUtf16(kAmNumber);
    for (const AmRow &row : kAmRows) {
        if (row.type != type)
            continue;
        l.counterparty = row.counterparty;
        l.otherWarehouse = row.otherWarehouse;
        l.number = row.number;
        l.notice = row.notice;
        l.reference = row.reference;
        l.referenceType = row.referenceType;
        l.counterpartyCaption = amText(row.counterpartyCaption);
        l.numberCaption = amText(row.numberCaption);
        l.otherWarehouseCaption = amText(row.otherWarehouseCaption);
        l.otherTypeCaption = amText(row.otherTypeCaption);
        // Types are unique in the table, so stopping at the first match loses nothing.
        break;
    }
    // Set from the type alone, whether or not the table has a row for it.
    l.correction = type == 81 || type == 181;
    return l;
}

QString referenceCondition(const TypeLayout &layout, const QString &vemak)
{
    // For example, type 4 in warehouse 7 gives "VemakID = 7 AND TarakoneshID = 104".
    const QString head = QStringLiteral("VemakID = ") + vemak;
    switch (layout.reference) {
    case ReferenceKind::None:
        return {};
    case ReferenceKind::Issues:
        return head + QStringLiteral(" AND (TarakoneshID BETWEEN 100 AND 199)");
    case ReferenceKind::Receipts:
        return head + QStringLiteral(" AND (TarakoneshID BETWEEN 1 AND 99)");
    // OneType leaves the switch and takes the single-type condition below.
    case ReferenceKind::OneType:
        break;
    }
    return head + QStringLiteral(" AND TarakoneshID = ") + QString::number(layout.referenceType);
}

std::optional<Decimal> leadingNumber(const QString &text)
{
    // Optional blanks, an optional sign, then digits with an optional fraction or a bare fraction:
    // "1,234" matches "1", while "abc" or ",5" match nothing.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(0).trimmed();
    // "12." is matched whole, so its trailing point is dropped before parsing; ".5" is left as it
    // is.
    if (digits.endsWith(u'.'))
        digits.chop(1);
    return Decimal::parse(digits);
}

bool hasPrice(const QString &price)
{
    const std::optional<Decimal> n = leadingNumber(price);
    return n && !n->isZero();
}

namespace {

// Four places, a half going to the even digit.
Decimal amHalfEven(const Decimal &value)
{
    // The value is taken to eight places and cut to four, and the dropped part is compared with
    // half a step in the fourth place.
    const Decimal fine = value.rescaled(8);
    const Decimal cut = fine.truncatedTo(4);
    const Decimal rest = (fine - cut).abs();
    const Decimal half = Decimal::fromParts(5, 5);
    const Decimal step = Decimal::fromParts(value.isNegative() ? -1 : 1, 4);
    // An exact half rounds away from zero only when the kept fourth-place digit is odd: 0.12345
    // stays 0.1234, while 0.12355 becomes 0.1236.
    if (rest > half || (rest == half && cut.rescaled(4).mantissa() % 2 != 0))
        return cut + step;
    return cut;
}

}  // namespace

QString rateText(const QString &price, const std::optional<Decimal> &quantity)
{
    // Checking the quantity for zero here is what keeps the division below from dividing by zero.
    if (!hasPrice(price) || !quantity || quantity->isZero())
        return {};
    // "12abc" passes hasPrice but fails this whole-text parse, so the rate box is left empty.
    const std::optional<Decimal> value = Decimal::parse(QString(price).remove(u',').trimmed());
    if (!value)
        return {};
    // Price "1,000" over quantity 3 divides to 333.33333333, which rounds to 333.3333.
    return amHalfEven(Decimal::divide(*value, *quantity, 8)).normalized().toString();
}

QString priceText(const QString &rate, const std::optional<Decimal> &quantity)
{
    const std::optional<Decimal> r = Decimal::parse(QString(rate).remove(u',').trimmed());
    if (!r || !quantity)
        return {};
    // The product is not rounded, so the price keeps every place of rate times quantity.
    return (*r * *quantity).normalized().toString();
}

Decimal filterRate(const Decimal &rate)
{
    return rate.rescaled(3).normalized();
}

}  // namespace vemak::valuation::asnadmali
