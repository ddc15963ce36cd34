#include "platform/os/DesktopOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace vemak::os {

namespace {
DesktopOpener *g_opener = nullptr;
}

bool openWithDesktop(const QString &path)
{
    if (g_opener)
        return g_opener->open(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setDesktopOpener(DesktopOpener *opener)
{
    g_opener = opener;
}

DesktopOpener *desktopOpener()
{
    return g_opener;
}

RecordingDesktopOpener::RecordingDesktopOpener() : m_previous(g_opener)
{
    g_opener = this;
}

RecordingDesktopOpener::~RecordingDesktopOpener()
{
    g_opener = m_previous;
}

bool RecordingDesktopOpener::open(const QString &path)
{
    m_opened.append(path);
    return m_result;
}

}  // namespace vemak::os
