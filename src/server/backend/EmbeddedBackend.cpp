#include "platform/datalib/EmbeddedBackend.h"

#include "server/engine/Procedures.h"
#include "server/engine/Session.h"

#include <QCoreApplication>
#include <QDir>

namespace vemak::datalib {

bool isEmbeddedServer(const QString &server)
{
    return server.trimmed().startsWith(kEmbeddedPrefix, Qt::CaseInsensitive);
}

QString embeddedFolder(const QString &server)
{
    const QString path = server.trimmed().mid(kEmbeddedPrefix.size()).trimmed();
    if (path.isEmpty())
        return {};
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    const QString base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir::cleanPath(QDir(base).filePath(path));
}

EmbeddedBackend::EmbeddedBackend() = default;
EmbeddedBackend::~EmbeddedBackend() = default;

void EmbeddedBackend::open(const ConnectionParams &params)
{
    const QString folder = embeddedFolder(params.server);
    if (folder.isEmpty())
        throw DbError(QStringLiteral("The server address \"%1\" names no data folder.").arg(params.server));
    if (!QDir(folder).exists())
        throw DbError(QStringLiteral("The data folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
    m_session = server::Session::open(folder, params.database);
    setCommandTimeout(params.commandTimeout);
}

void EmbeddedBackend::close()
{
    m_session.reset();
}

bool EmbeddedBackend::isOpen() const
{
    return m_session != nullptr;
}

server::Session &EmbeddedBackend::checked() const
{
    if (!m_session)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *m_session;
}

BatchResult EmbeddedBackend::execute(const QString &sql, const QVariantList &params)
{
    return checked().execute(sql, params);
}

namespace {

// "db.dbo.name" and "[name]" name the same registered procedure.
QString bareProcedureName(const QString &name)
{
    QString bare = name.trimmed();
    const int dot = bare.lastIndexOf(u'.');
    if (dot >= 0)
        bare = bare.mid(dot + 1);
    if (bare.startsWith(u'[') && bare.endsWith(u']'))
        bare = bare.mid(1, bare.size() - 2);
    return bare;
}

}  // namespace

int EmbeddedBackend::callProcedure(const QString &name, QList<ProcArg> &args, QList<ResultSet> *results)
{
    return checked().call(bareProcedureName(name), args, results);
}

std::optional<QList<ProcParameter>> EmbeddedBackend::procedureParameters(const QString &name)
{
    const server::Procedure *procedure = server::findProcedure(bareProcedureName(name));
    if (!procedure)
        return std::nullopt;
    QList<ProcParameter> params;
    params.reserve(procedure->params.size());
    for (const server::ProcParam &p : procedure->params)
        params.append(ProcParameter{p.name, p.type, p.direction});
    return params;
}

void EmbeddedBackend::beginTransaction() { checked().begin(); }
void EmbeddedBackend::commit() { checked().commit(); }
void EmbeddedBackend::rollback() { checked().rollback(); }

void EmbeddedBackend::setCommandTimeout(int seconds)
{
    // A statement here waits only for another program's lock; give it the command's time.
    if (m_session)
        m_session->setBusyTimeout(seconds <= 0 ? 24 * 3600 * 1000 : seconds * 1000);
}

void EmbeddedBackend::setSerialKeys(bool on, const Decimal &identifier)
{
    checked().setSerialKeys(on, identifier);
}

}  // namespace vemak::datalib
