#pragma once
// Records the arguments every call of one embedded procedure received ("a|b|NULL|..."), and
// runs its body; the procedure is put back when the spy goes.

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"

#include <QStringList>

#include <stdexcept>

namespace vemak::test {

class ProcedureSpy {
public:
    explicit ProcedureSpy(const char *name)
    {
        const server::Procedure *p = server::findProcedure(QString::fromLatin1(name));
        if (!p)
            throw std::runtime_error(name);
        m_saved = *p;
        server::Procedure wrapped = *p;
        wrapped.body = [this](server::ProcContext &c) {
            QStringList args;
            for (int i = 0; i < c.procedure().params.size(); ++i)
                args << (c.isNull(i) ? QStringLiteral("NULL") : dbvalue::toText(c.arg(i)));
            calls << args.join(u'|');
            return m_saved.body(c);
        };
        server::registerProcedure(wrapped);
    }
    ~ProcedureSpy() { server::registerProcedure(m_saved); }
    ProcedureSpy(const ProcedureSpy &) = delete;
    ProcedureSpy &operator=(const ProcedureSpy &) = delete;

    QStringList calls;

private:
    server::Procedure m_saved;
};

}  // namespace vemak::test
