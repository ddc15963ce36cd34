#pragma once
// A second process for a test: the test program starts itself again with VEMAK_TEST_ROLE
// naming a role registered here, and its main runs that role instead of the tests. The
// child is never an outside program, and the parent waits on what it sees, not on time.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <optional>

namespace vemak::test {

// A role's body: what the child does, its exit code the result.
using ChildRole = int (*)();

// Registers a role under `name` (at static initialization of a test file).
struct ChildRoleRegistration {
    ChildRoleRegistration(const char *name, ChildRole role);
};

// Runs the role the environment names, when there is one (the test mains call it first).
std::optional<int> runChildRole();

// Starts this test program in `role` with `environment` added to the parent's; the child
// has started when it returns (nullptr when it could not be started).
std::unique_ptr<QProcess> startChild(const QString &role, const QProcessEnvironment &environment = {});

}  // namespace vemak::test
