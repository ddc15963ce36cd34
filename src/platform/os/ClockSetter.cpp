#include "platform/os/ClockSetter.h"

#include "platform/os/Clock.h"

#include <QDateTime>
#include <ctime>

namespace vemak::os {

namespace {

ClockSetter *g_setter = nullptr;

bool programClockIsMachines()
{
    return dynamic_cast<const SystemClock *>(&clock()) != nullptr;
}

bool setMachineTo(const QDateTime &local)
{
    if (!local.isValid())
        return false;
    const qint64 ms = local.toMSecsSinceEpoch();
    timespec ts{};
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

}  // namespace

bool SystemClockSetter::setDate(const QDate &date)
{
    if (!programClockIsMachines())
        return false;
    return setMachineTo(QDateTime(date, QDateTime::currentDateTime().time()));
}

bool SystemClockSetter::setTime(const QTime &time)
{
    if (!programClockIsMachines())
        return false;
    return setMachineTo(QDateTime(QDate::currentDate(), time));
}

ClockSetter &clockSetter()
{
    static SystemClockSetter machine;
    return g_setter ? *g_setter : machine;
}

void setClockSetter(ClockSetter *setter)
{
    g_setter = setter;
}

}  // namespace vemak::os
