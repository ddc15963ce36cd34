#pragma once
// The embedded back end: a session of the embedded server on a data folder.
// Server address "embedded:<folder>"; a relative folder is taken from the program's folder.

#include "platform/datalib/Backend.h"

#include <memory>

namespace vemak::server {
class Session;
}

namespace vemak::datalib {

inline constexpr QStringView kEmbeddedPrefix = u"embedded:";

bool isEmbeddedServer(const QString &server);
// The data folder an "embedded:" address names, absolute.
QString embeddedFolder(const QString &server);

class EmbeddedBackend final : public Backend {
public:
    EmbeddedBackend();
    ~EmbeddedBackend() override;

    void open(const ConnectionParams &params) override;
    void close() override;
    bool isOpen() const override;
    BatchResult execute(const QString &sql, const QVariantList &params) override;
    int callProcedure(const QString &name, QList<ProcArg> &args, QList<ResultSet> *results) override;
    std::optional<QList<ProcParameter>> procedureParameters(const QString &name) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    void setCommandTimeout(int seconds) override;

    void setSerialKeys(bool on, const Decimal &identifier);
    server::Session *session() const { return m_session.get(); }

private:
    server::Session &checked() const;
    std::unique_ptr<server::Session> m_session;
};

}  // namespace vemak::datalib
