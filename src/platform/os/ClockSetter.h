#pragma once
// Setting the machine's date and time, as the main window's clock timer does to keep the PC
// equal to the database server. On Linux this needs the privilege to set the system clock
// (CAP_SYS_TIME); without it nothing is set and the call says so. Tests install a
// recording setter: no test sets the machine's clock.

#include <QDate>
#include <QList>
#include <QTime>

namespace vemak::os {

class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    // True when the machine's date (its time of day kept) was set.
    virtual bool setDate(const QDate &date) = 0;
    // True when the machine's time of day (its date kept) was set.
    virtual bool setTime(const QTime &time) = 0;
};

// The machine's clock through clock_settime. While the program's clock (os::clock()) is not
// the machine's, the program's time is a scripted one and nothing is set.
class SystemClockSetter final : public ClockSetter {
public:
    bool setDate(const QDate &date) override;
    bool setTime(const QTime &time) override;
};

// For tests: records what was asked and answers as told.
class RecordingClockSetter final : public ClockSetter {
public:
    explicit RecordingClockSetter(bool privileged = true) : m_privileged(privileged) {}
    bool setDate(const QDate &date) override
    {
        dates.append(date);
        return m_privileged;
    }
    bool setTime(const QTime &time) override
    {
        times.append(time);
        return m_privileged;
    }
    void setPrivileged(bool privileged) { m_privileged = privileged; }

    QList<QDate> dates;
    QList<QTime> times;

private:
    bool m_privileged;
};

// The setter in force: the machine's unless one was installed (not owned; nullptr restores).
ClockSetter &clockSetter();
void setClockSetter(ClockSetter *setter);

}  // namespace vemak::os
