#pragma once
// A second process for a test: the test program starts itself again with VEMAK_TEST_ROLE
// naming a role registered here, and its main runs that role instead of the tests. The
// child is never an outside program, and the parent waits on what it sees, not on time.
//
// A child that takes part in a scenario step by step talks in lines (LineChild): the test
// writes commands to its standard input and waits for the lines the child writes to its
// standard output. A child still running when the test lets go of it is ended with every
// process under it (the program a launcher started included): no test leaves a program behind.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vemak::test {

// A role's body: what the child does, its exit code the result.
using ChildRole = int (*)();

// Registers a role under `name` (at static initialization of a test file).
struct ChildRoleRegistration {
    ChildRoleRegistration(const char *name, ChildRole role);
};

// Runs the role the environment names, when there is one (the test mains call it first).
// An exception that leaves the role ends the child with its message on the error output.
std::optional<int> runChildRole();

// Starts this test program in `role` with `environment` added to the parent's; the child
// has started when it returns (nullptr when it could not be started).
std::unique_ptr<QProcess> startChild(const QString &role, const QProcessEnvironment &environment = {});

// The test's side of a child in `role` that talks in lines. The child's error output is
// read with its lines, so what a failing child said shows in output(). A child still
// running when this goes away is killed, and every process under it.
class LineChild {
public:
    explicit LineChild(const QString &role, const QProcessEnvironment &environment = {});
    // Another program of the project (the real program under its launcher), started with
    // `arguments` and `environment` added to the parent's.
    LineChild(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment);
    ~LineChild();
    LineChild(const LineChild &) = delete;
    LineChild &operator=(const LineChild &) = delete;

    // Waits for a line of the child's that starts with `prefix`; the line, or empty when
    // the child ended or `ms` passed first.
    QString waitFor(const QString &prefix, int ms = 30000);
    void send(const QString &line);
    // Whether the child ended well (exit code 0) within `ms`.
    bool finish(int ms = 60000);
    // The child's exit code once it ended within `ms`; nothing when it is still running or
    // a signal ended it.
    std::optional<int> ended(int ms = 60000);
    // The child's process id, for what the test does to it from outside (prlimit).
    qint64 processId() const { return m_process.processId(); }
    // Everything the child wrote so far, for a failure's message.
    std::string output() const { return m_output.toStdString(); }

private:
    QProcess m_process;
    QString m_output;
};

// The processes whose parent is `parent` now (from /proc; none where there is no /proc).
std::vector<qint64> childProcessesOf(qint64 parent);
// Whether the process `pid` is running (a process ended but not yet reaped is not).
bool processRunning(qint64 pid);

// The child's side: the test's next line (empty at the end of the input), and a line to
// the test, written at once.
std::string readParentLine();
void tellParent(const std::string &line);

}  // namespace vemak::test
