#pragma once
// A date typed into a header box compared with the database server's today: both read as
// whole days (ShamsiLongDate), so the stored six digits of 1403 compare right against the
// server's eight digits, where a comparison of the two texts never found a later day from
// 1400 on. An empty or unreadable text, or no server date, is not later.

#include "core/ShamsiCalendar.h"
#include "platform/base/ShamsiArithmetic.h"

#include <QString>

namespace vemak::receiving {

inline bool typedDateAfterServerToday(const QString &text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return false;
    try {
        const QString today = core::GetServerShamsiDate(QString());
        if (today.isEmpty())
            return false;
        return core::ShamsiLongDate(typed) > core::ShamsiLongDate(today);
    } catch (const shamsi::DateError &) {
        return false;
    }
}

}  // namespace vemak::receiving
