#include "platform/os/FileDialog.h"

#include <QRegularExpression>
#include <QStringList>

namespace vemak::os {

namespace {
FileDialogHandler *g_fileDialogHandler = nullptr;
}

QString chooseFile(const FileDialogRequest &request)
{
    return g_fileDialogHandler ? g_fileDialogHandler->choose(request) : QString();
}

QString getOpenFileName(const QString &title, const QString &filter, const QString &initialFile,
                        const QString &defaultExtension)
{
    return chooseFile({FileDialogRequest::Open, title, filter, defaultExtension, initialFile});
}

QString getSaveFileName(const QString &title, const QString &filter, const QString &initialFile,
                        const QString &defaultExtension)
{
    return chooseFile({FileDialogRequest::Save, title, filter, defaultExtension, initialFile});
}

void setFileDialogHandler(FileDialogHandler *handler)
{
    g_fileDialogHandler = handler;
}

FileDialogHandler *fileDialogHandler()
{
    return g_fileDialogHandler;
}

namespace {
// Patterns as Qt reads them: blank-separated, "*.*" (every file on the platform) as "*".
QString normalPatterns(const QString &patterns)
{
    QStringList out = patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
    for (QString &p : out)
        if (p == QLatin1String("*.*"))
            p = QStringLiteral("*");
    return out.join(QLatin1Char(' '));
}

// The patterns a caption already shows in its closing parentheses; empty when none.
QString captionPatterns(const QString &caption)
{
    if (!caption.endsWith(QLatin1Char(')')))
        return {};
    const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
    return open < 0 ? QString() : normalPatterns(caption.mid(open + 1, caption.size() - open - 2));
}
}  // namespace

QStringList nameFiltersOf(const QString &filter)
{
    if (filter.trimmed().isEmpty())
        return {};
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() == 1)
        return {filter.trimmed()};
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString caption = parts[i].trimmed();
        // A caption left without its patterns (an odd count) keeps every file, rather
        // than dropping what the caller offered.
        const QString patterns = normalPatterns(i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*"));
        if (patterns.isEmpty())
            continue;
        if (caption.isEmpty())
            out << patterns;
        else if (captionPatterns(caption) == patterns)
            out << caption.left(caption.lastIndexOf(QLatin1Char('(')) + 1) + patterns + QLatin1Char(')');
        else
            out << caption + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

ScriptedFileDialogs::ScriptedFileDialogs() : m_previous(g_fileDialogHandler)
{
    g_fileDialogHandler = this;
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    g_fileDialogHandler = m_previous;
}

QString ScriptedFileDialogs::choose(const FileDialogRequest &request)
{
    m_asked.append(request);
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}

}  // namespace vemak::os
