#include "support/ChildProcess.h"

#include <QCoreApplication>
#include <QHash>

namespace vemak::test {

namespace {

const char kRoleVariable[] = "VEMAK_TEST_ROLE";

QHash<QString, ChildRole> &roles()
{
    static QHash<QString, ChildRole> registered;
    return registered;
}

}  // namespace

ChildRoleRegistration::ChildRoleRegistration(const char *name, ChildRole role)
{
    roles().insert(QString::fromLatin1(name), role);
}

std::optional<int> runChildRole()
{
    const QString name = qEnvironmentVariable(kRoleVariable);
    if (name.isEmpty())
        return std::nullopt;
    const ChildRole role = roles().value(name);
    if (!role) {
        std::fprintf(stderr, "no test role %s\n", qPrintable(name));
        return 2;
    }
    return role();
}

std::unique_ptr<QProcess> startChild(const QString &role, const QProcessEnvironment &environment)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(environment);
    env.insert(QString::fromLatin1(kRoleVariable), role);
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(), {});
    if (!child->waitForStarted())
        return nullptr;
    return child;
}

}  // namespace vemak::test
