#pragma once
// The program's log: one line for each thing the program decided for the user without
// asking, for whoever looks after the installation (a setting that did not read and was
// taken as unset). The data library's system object writes the lines into its log file
// beside its errors (time, user, text); with no writer installed, or no log file set, a
// line goes nowhere. Widget-free, so every library may write one. A line never holds a
// secret.

#include <QString>
#include <QStringList>

namespace vemak::os {

class LogWriter {
public:
    virtual ~LogWriter() = default;
    virtual void writeLine(const QString &text) = 0;
    // Lines that must not be lost: true once every one is written and on the disk; false when
    // the writer has no file or could not write them whole, none of them then kept (it told
    // why where it tells a line it could not write).
    virtual bool writeLinesSynced(const QStringList &lines) = 0;
};

void logLine(const QString &text);
// The lines on the disk in the program's log: false with no writer or when it could not.
bool logLinesSynced(const QStringList &lines);

// Installs the writer (not owned); nullptr removes it.
void setLogWriter(LogWriter *writer);
LogWriter *logWriter();

// For tests: keeps every line in order. Installs itself for its lifetime and puts the
// writer before it back afterwards.
class RecordedLog final : public LogWriter {
public:
    RecordedLog();
    ~RecordedLog() override;
    RecordedLog(const RecordedLog &) = delete;
    RecordedLog &operator=(const RecordedLog &) = delete;

    void writeLine(const QString &text) override { m_lines.append(text); }
    bool writeLinesSynced(const QStringList &lines) override
    {
        m_lines.append(lines);
        return true;
    }
    const QStringList &lines() const { return m_lines; }

private:
    LogWriter *m_previous;
    QStringList m_lines;
};

}  // namespace vemak::os
