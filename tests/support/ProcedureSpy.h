#pragma once
// A spy on named procedures of the embedded server for the screen tests: every call is
// recorded with its arguments, then the real body runs.

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"

#include <QStringList>
#include <functional>
#include <stdexcept>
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

// A named procedure's body replaced by one made around it for the object's life; the
// procedure's own body is put back when it goes.
class ReplacedProcedure {
public:
    using Body = std::function<int(server::ProcContext &)>;
    ReplacedProcedure(const char *name, const std::function<Body(Body)> &around)
    {
        const server::Procedure *p = server::findProcedure(QString::fromLatin1(name));
        if (!p)
            throw std::runtime_error(std::string("no procedure ") + name);
        m_saved = *p;
        server::Procedure replaced = *p;
        replaced.body = around(p->body);
        server::registerProcedure(replaced);
    }
    ~ReplacedProcedure() { server::registerProcedure(m_saved); }
    ReplacedProcedure(const ReplacedProcedure &) = delete;
    ReplacedProcedure &operator=(const ReplacedProcedure &) = delete;

private:
    server::Procedure m_saved;
};

// Makes a named procedure fail after its own body ran, so that its work is rolled back and
// the caller sees the message; puts the body back when it goes.
class FailingProcedure {
public:
    FailingProcedure(const char *name, const QString &message)
        : m_replaced(name, [message](ReplacedProcedure::Body body) -> ReplacedProcedure::Body {
              return [body, message](server::ProcContext &c) -> int {
                  body(c);
                  throw DbError(message);
              };
          })
    {
    }

private:
    ReplacedProcedure m_replaced;
};

// Runs a test's step right after a named procedure's own body, the first time it is called:
// what another clerk does between one call of a screen and its next (a check, then the write
// it allowed). Puts the body back when it goes.
class AfterProcedure {
public:
    AfterProcedure(const char *name, std::function<void()> step)
        : m_replaced(name, [this, &step](ReplacedProcedure::Body body) -> ReplacedProcedure::Body {
              return [this, body, step = std::move(step)](server::ProcContext &c) -> int {
                  const int code = body(c);
                  if (!m_done) {
                      m_done = true;
                      step();
                  }
                  return code;
              };
          })
    {
    }
    // Whether the step ran.
    bool done() const { return m_done; }

private:
    bool m_done = false;
    ReplacedProcedure m_replaced;
};

// Runs a test's step right before each call of a named procedure's own body: a fault that
// holds from then on, through the call's commit (a disk full from the audit line of a save
// already stored), until the test takes it away. Puts the body back when it goes.
class BeforeProcedure {
public:
    BeforeProcedure(const char *name, std::function<void()> step)
        : m_replaced(name, [this, &step](ReplacedProcedure::Body body) -> ReplacedProcedure::Body {
              return [this, body, step = std::move(step)](server::ProcContext &c) -> int {
                  ++m_calls;
                  step();
                  return body(c);
              };
          })
    {
    }
    // The calls made meanwhile.
    int calls() const { return m_calls; }
    // Whether the procedure was called meanwhile.
    bool done() const { return m_calls > 0; }

private:
    int m_calls = 0;
    ReplacedProcedure m_replaced;
};

}  // namespace vemak::test
