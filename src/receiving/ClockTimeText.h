#pragma once
// A time of day typed into a box as "hh:mm" (the exit time of a permit, the entry time of a
// notice): exactly five characters, two digits, any separator, two digits; the hour 00-24,
// the minute 00-59, and 24 only with 00. What passes is rewritten with ":" as its separator
// (07-30 becomes 07:30); anything else is refused and the caller asks again.

#include <QString>
#include <optional>

namespace vemak::receiving {

inline std::optional<QString> typedClockTime(const QString &text)
{
    if (text.size() != 5)
        return std::nullopt;
    const QString hours = text.left(2);
    const QString minutes = text.right(2);
    const auto digits = [](const QString &part) { return part[0].isDigit() && part[1].isDigit() && part[0] < u'\x80' && part[1] < u'\x80'; };
    if (!digits(hours) || !digits(minutes))
        return std::nullopt;
    const int hh = hours.toInt();
    const int mm = minutes.toInt();
    // The minute 60 is no time of a clock, 12:60 least of all.
    if (hh > 24 || mm > 59 || (hh == 24 && mm > 0))
        return std::nullopt;
    return hours + u':' + minutes;
}

}  // namespace vemak::receiving
