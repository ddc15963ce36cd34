/*
 * Reads embedded-server addresses and keeps one process-wide registry of back-end factories,
 * guarded by a mutex and keyed by lower-cased address prefix.
 */
#include "platform/datalib/Backend.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <mutex>

namespace vemak::datalib {

bool isEmbeddedServer(const QString &server)
{
    return server.trimmed().startsWith(kEmbeddedPrefix, Qt::CaseInsensitive);
}

QString embeddedFolder(const QString &server)
{
    // Only the text after the prefix names the folder; a bare "embedded:" gives an empty text.
    const QString path = server.trimmed().mid(kEmbeddedPrefix.size()).trimmed();
    if (path.isEmpty())
        return {};
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    // A relative folder is resolved against the program's folder, or against the current folder
    // when no application object exists, e.g. "embedded: data" becomes <program folder>/data.
    const QString base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir::cleanPath(QDir(base).filePath(path));
}

namespace {

struct BackendRegistry {
    std::mutex mutex;
    QHash<QString, BackendFactory> factories;  // lower-case prefix
};

BackendRegistry &backendRegistry()
{
    static BackendRegistry r;
    return r;
}

}  // namespace

void registerBackend(const QString &prefix, BackendFactory factory)
{
    BackendRegistry &r = backendRegistry();
    std::lock_guard lock(r.mutex);
    if (factory)
        r.factories.insert(prefix.trimmed().toLower(), std::move(factory));
    else
        r.factories.remove(prefix.trimmed().toLower());
}

BackendFactory registeredBackend(const QString &server)
{
    const QString address = server.trimmed();
    BackendRegistry &r = backendRegistry();
    std::lock_guard lock(r.mutex);
    BackendFactory found;
    qsizetype longest = -1;
    for (auto it = r.factories.cbegin(); it != r.factories.cend(); ++it) {
        // The longest matching key wins, so a specific prefix overrides a shorter one that also
        // matches.
        if (it.key().size() > longest && address.startsWith(it.key(), Qt::CaseInsensitive)) {
            found = it.value();
            longest = it.key().size();
        }
    }
    return found;
}

}  // namespace vemak::datalib
