/*
 * Turns a period's state, its two document numbers and its registration stamp into the surplus and
 * shortage screen's two button states. dayNumber and stampNumber turn dates into yyyymmdd numbers,
 * and stampAge subtracts them. insideDeletionWindow compares that age with the preference's limit,
 * and correctionOffer combines the result with the state, the numbers and the user's right.
 */
#include "stocktaking/CorrectionRules.h"

#include <QDateTime>

namespace vemak::stocktaking {

namespace {

constexpr qint64 kEmptyStamp = 101;  // "000101"
constexpr int kPeriodEndedForCorrection = 4;
constexpr int kPeriodCorrected = 5;

}  // namespace

bool correctionNumberSet(const QString &number)
{
    const QString n = number.trimmed();
    return !n.isEmpty() && n != kNoCorrectionDocument;
}

qint64 dayNumber(const QDate &day)
{
    return qint64(day.year()) * 10000 + day.month() * 100 + day.day();
}

qint64 stampNumber(const QVariant &stamp)
{
    // A missing, null or blank stamp yields kEmptyStamp, as does a text whose year, month and day
    // places do not give eight digits; its age is then today's number less 101.
    if (!stamp.isValid() || stamp.isNull())
        return kEmptyStamp;
    if (stamp.typeId() == QMetaType::QDateTime)
        return dayNumber(stamp.toDateTime().date());
    if (stamp.typeId() == QMetaType::QDate)
        return dayNumber(stamp.toDate());
    const QString text = stamp.toString().trimmed();
    if (text.isEmpty())
        return kEmptyStamp;
    // yyyy-mm-dd or yyyy/mm/dd: the year, month and day by their places.
    const QString digits = text.mid(0, 4) + text.mid(5, 2) + text.mid(8, 2);
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    return ok && digits.size() == 8 ? n : kEmptyStamp;
}

qint64 stampAge(const QDate &today, const QVariant &stamp)
{
    return dayNumber(today) - stampNumber(stamp);
}

bool insideDeletionWindow(const QDate &today, const QVariant &stamp, const std::optional<qint64> &limit)
{
    // An age equal to the limit still counts as inside; with a limit of 30, an age of 77 across a
    // month's turn is outside.
    return limit && stampAge(today, stamp) <= *limit;
}

CorrectionOffer correctionOffer(const CorrectionPeriod &period, const QDate &today, const std::optional<qint64> &limit,
                                bool deleteRight)
{
    CorrectionOffer offer;
    const QString s = period.surplus.trimmed(), k = period.shortage.trimmed();
    const bool anySet = correctionNumberSet(s) || correctionNumberSet(k);
    if (anySet && period.stampFound && period.state == kPeriodCorrected && deleteRight)
        offer.remove = insideDeletionWindow(today, period.stamp, limit);
    // A mix of one empty number and one "9999999999" offers no issue.
    if (period.state == kPeriodEndedForCorrection &&
        ((s.isEmpty() && k.isEmpty()) || (s == kNoCorrectionDocument && k == kNoCorrectionDocument)))
        offer.issue = true;
    return offer;
}

}  // namespace vemak::stocktaking
