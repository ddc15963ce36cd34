#include "support/ChildProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <signal.h>
#include <utility>

namespace vemak::test {

namespace {

const char kRoleVariable[] = "VEMAK_TEST_ROLE";

QHash<QString, ChildRole> &roles()
{
    static QHash<QString, ChildRole> registered;
    return registered;
}

// The process set up to run this test program in `role`, not yet started.
void prepare(QProcess &child, const QString &role, const QProcessEnvironment &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(environment);
    env.insert(QString::fromLatin1(kRoleVariable), role);
    child.setProcessEnvironment(env);
    child.setProgram(QCoreApplication::applicationFilePath());
}

// The state letter and parent of the process `pid` from its /proc stat line; nothing when it is
// gone. The line is "pid (name) state ppid ...", the name holding any characters.
std::optional<std::pair<char, qint64>> processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    if (fields.size() < 2 || fields[0].isEmpty())
        return std::nullopt;
    return std::pair(fields[0].at(0), fields[1].toLongLong());
}

// Ends `root` and every process under it. Each is stopped before its children are looked for,
// so that none makes a child the look misses, and the tree is killed from its leaves up, so
// that no process is handed to another parent (which could reap it and free its number) before
// it is killed.
void killTree(qint64 root)
{
    std::vector<qint64> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const qint64 pid = tree[i];
        ::kill(pid_t(pid), SIGSTOP);
        const QDeadlineTimer deadline(1000);
        for (;;) {
            const std::optional<std::pair<char, qint64>> state = processState(pid);
            if (!state || state->first == 'T' || state->first == 'Z' || state->first == 'X' || deadline.hasExpired())
                break;
            QThread::usleep(500);
        }
        for (const qint64 child : childProcessesOf(pid))
            tree.push_back(child);
    }
    for (auto pid = tree.rbegin(); pid != tree.rend(); ++pid)
        ::kill(pid_t(*pid), SIGKILL);
}

}  // namespace

std::vector<qint64> childProcessesOf(qint64 parent)
{
    std::vector<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        if (const std::optional<std::pair<char, qint64>> state = processState(pid); state && state->second == parent)
            children.push_back(pid);
    }
    return children;
}

bool processRunning(qint64 pid)
{
    const std::optional<std::pair<char, qint64>> state = processState(pid);
    return state && state->first != 'Z' && state->first != 'X';
}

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
    try {
        return role();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "test role %s failed: %s\n", qPrintable(name), e.what());
        return 3;
    }
}

std::unique_ptr<QProcess> startChild(const QString &role, const QProcessEnvironment &environment)
{
    auto child = std::make_unique<QProcess>();
    prepare(*child, role, environment);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start();
    if (!child->waitForStarted())
        return nullptr;
    return child;
}

LineChild::LineChild(const QString &role, const QProcessEnvironment &environment)
{
    prepare(m_process, role, environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start();
}

LineChild::LineChild(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(environment);
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, arguments);
}

LineChild::~LineChild()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Not the child alone: a launcher killed alone leaves its program running with no parent,
    // held on a message box for ever.
    if (const qint64 pid = m_process.processId(); pid > 0)
        killTree(pid);
    else
        m_process.kill();
    m_process.waitForFinished(5000);
}

QString LineChild::waitFor(const QString &prefix, int ms)
{
    const QDeadlineTimer deadline(ms);
    for (;;) {
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            m_output += line + u'\n';
            if (line.startsWith(prefix))
                return line;
        }
        if (deadline.hasExpired() || (m_process.state() == QProcess::NotRunning && !m_process.canReadLine()))
            return {};
        m_process.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
    }
}

void LineChild::send(const QString &line)
{
    m_process.write((line + u'\n').toUtf8());
    m_process.waitForBytesWritten(5000);
}

bool LineChild::finish(int ms)
{
    const bool ended = m_process.waitForFinished(ms);
    m_output += QString::fromUtf8(m_process.readAll());
    return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

std::optional<int> LineChild::ended(int ms)
{
    const bool done = m_process.waitForFinished(ms);
    m_output += QString::fromUtf8(m_process.readAll());
    if (!done || m_process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return m_process.exitCode();
}

std::string readParentLine()
{
    std::string line;
    std::getline(std::cin, line);
    return line;
}

void tellParent(const std::string &line)
{
    std::cout << line << std::endl;
}

}  // namespace vemak::test
