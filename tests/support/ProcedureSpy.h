#pragma once
// A spy on named procedures of the embedded server for the screen tests: every call is
// recorded with its arguments, then the real body runs.

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"

#include <QStringList>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vemak::test {

// Records the calls of the named procedures (name, then each argument as text) and runs
// their own bodies; puts the bodies back when it goes.
class ProcedureSpy {
public:
    // A spy on one procedure, whose calls are read through arguments().
    explicit ProcedureSpy(const char *name) : ProcedureSpy(QStringList{QString::fromLatin1(name)}) {}
    explicit ProcedureSpy(const QStringList &names)
    {
        for (const QString &name : names) {
            const server::Procedure *p = server::findProcedure(name);
            if (!p)
                throw std::runtime_error("no procedure " + name.toStdString());
            m_saved.push_back(*p);
            server::Procedure wrapped = *p;
            auto body = p->body;
            const QString procName = p->name;
            wrapped.body = [this, body, procName](server::ProcContext &c) {
                QStringList call{procName};
                for (int i = 0; i < c.procedure().params.size(); ++i) {
                    if (c.procedure().params[i].direction != ParamDirection::Out)
                        call << dbvalue::toText(c.arg(i));
                }
                m_calls << call.join(u'|');
                return body(c);
            };
            server::registerProcedure(wrapped);
        }
    }
    ~ProcedureSpy()
    {
        for (const server::Procedure &p : m_saved)
            server::registerProcedure(p);
    }
    const QStringList &calls() const { return m_calls; }
    // The calls without the procedure's name in front.
    QStringList arguments() const
    {
        QStringList out;
        for (const QString &call : m_calls)
            out << call.section(u'|', 1);
        return out;
    }
    void clear() { m_calls.clear(); }

private:
    std::vector<server::Procedure> m_saved;
    QStringList m_calls;
};

// Makes a named procedure fail after its own body ran, so that its work is rolled back and
// the caller sees the message; puts the body back when it goes.
class FailingProcedure {
public:
    FailingProcedure(const char *name, const QString &message)
    {
        const server::Procedure *p = server::findProcedure(QString::fromLatin1(name));
        if (!p)
            throw std::runtime_error(std::string("no procedure ") + name);
        m_saved = *p;
        server::Procedure failing = *p;
        failing.body = [body = p->body, message](server::ProcContext &c) -> int {
            body(c);
            throw DbError(message);
        };
        server::registerProcedure(failing);
    }
    ~FailingProcedure() { server::registerProcedure(m_saved); }
    FailingProcedure(const FailingProcedure &) = delete;
    FailingProcedure &operator=(const FailingProcedure &) = delete;

private:
    server::Procedure m_saved;
};

// Runs a test's step at a named procedure's call, the first time it is called; puts the body
// back when it goes.
class StepAtProcedure {
public:
    ~StepAtProcedure() { server::registerProcedure(m_saved); }
    StepAtProcedure(const StepAtProcedure &) = delete;
    StepAtProcedure &operator=(const StepAtProcedure &) = delete;
    // Whether the step ran.
    bool done() const { return m_done; }

protected:
    StepAtProcedure(const char *name, std::function<void()> step, bool beforeBody)
    {
        const server::Procedure *p = server::findProcedure(QString::fromLatin1(name));
        if (!p)
            throw std::runtime_error(std::string("no procedure ") + name);
        m_saved = *p;
        server::Procedure wrapped = *p;
        wrapped.body = [this, body = p->body, step = std::move(step), beforeBody](server::ProcContext &c) -> int {
            if (beforeBody && !m_done) {
                m_done = true;
                step();
            }
            const int code = body(c);
            if (!beforeBody && !m_done) {
                m_done = true;
                step();
            }
            return code;
        };
        server::registerProcedure(wrapped);
    }

private:
    server::Procedure m_saved;
    bool m_done = false;
};

// The step right after the procedure's own body: what another clerk does between one call of
// a screen and its next (a check, then the write it allowed).
class AfterProcedure : public StepAtProcedure {
public:
    AfterProcedure(const char *name, std::function<void()> step) : StepAtProcedure(name, std::move(step), false) {}
};

// The step right before the procedure's own body: a fault its own writes meet (the disk full
// from its first statement on).
class BeforeProcedure : public StepAtProcedure {
public:
    BeforeProcedure(const char *name, std::function<void()> step) : StepAtProcedure(name, std::move(step), true) {}
};

}  // namespace vemak::test
