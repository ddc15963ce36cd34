#include "platform/os/ProgramLog.h"

namespace vemak::os {

namespace {
LogWriter *g_logWriter = nullptr;
}

void logLine(const QString &text)
{
    if (g_logWriter)
        g_logWriter->writeLine(text);
}

bool logLinesSynced(const QStringList &lines)
{
    return g_logWriter && g_logWriter->writeLinesSynced(lines);
}

void setLogWriter(LogWriter *writer)
{
    g_logWriter = writer;
}

LogWriter *logWriter()
{
    return g_logWriter;
}

RecordedLog::RecordedLog() : m_previous(g_logWriter)
{
    g_logWriter = this;
}

RecordedLog::~RecordedLog()
{
    g_logWriter = m_previous;
}

}  // namespace vemak::os
