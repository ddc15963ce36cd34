/*
 * Period-screen rules with no screen: parsing an answer's leading whole number and deriving which
 * commands and buttons a period offers from its two states and the two rights masks.
 */
#include "stocktaking/PeriodRules.h"

#include "platform/base/DbTypes.h"

#include <limits>

namespace vemak::stocktaking {

qint64 leadingNumber(const QString &answer, int bits)
{
    const QString text = answer.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qint64 limit = bits == 16 ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
    qint64 value = 0;
    // The digits stop at the first non-digit. Giving up past limit+1 keeps the sum from
    // overflowing, while still letting the negative minimum through. For bits 16: "-32768" gives
    // -32768, but "32768" gives 0.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > limit + 1)
            return 0;
    }
    value = negative ? -value : value;
    return value > limit || value < -limit - 1 ? 0 : value;
}

PeriodOffer periodOffer(const QVariant &vaziyat, const QVariant &vaziyat4, int periodMask, int lineMask)
{
    // A Vaziyat of "4" closes the period. periodNew depends only on the mask, while editing,
    // deleting and all line commands need the period open.
    const bool open = dbvalue::toText(vaziyat).trimmed() != u"4";
    const int state = dbvalue::isNull(vaziyat4) ? 0 : dbvalue::toText(vaziyat4).trimmed().toInt();
    PeriodOffer o;
    o.periodNew = periodMask & 1;
    o.periodEdit = open && (periodMask & 2);
    o.periodDelete = open && (periodMask & 4);
    o.lineNew = open && (lineMask & 1);
    o.lineEdit = open && (lineMask & 2);
    o.lineDelete = open && (lineMask & 4);
    // Example with the period closed: state 2 or a null vaziyat4 offers both cancel and end; state
    // 4 offers cancel only; state 3 or 5 offers neither.
    if (periodMask & 2) {
        o.buttonsSet = true;
        o.darj = o.mojoodi = o.start = o.deleteLines = open;
        o.cancel = !open && state <= 4 && state != 3;
        o.end = !open && state != 3 && state != 4 && state != 5 && state != 6;
    }
    return o;
}

}  // namespace vemak::stocktaking
