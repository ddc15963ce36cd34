#pragma once
// The embedded back end: a session of the embedded server on a data folder, behind the
// connection layer's Backend. It lives with the server, which the connection layer does
// not link; registerEmbeddedBackend() (run by registerServerObjects) makes the connection
// layer open "embedded:<folder>" addresses with it.

#include "platform/datalib/Backend.h"

#include <memory>

namespace vemak::server {
class Session;

// Registers the embedded back end for "embedded:" addresses; running it again changes nothing.
void registerEmbeddedBackend();
}  // namespace vemak::server

namespace vemak::datalib {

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
    void beginReadTransaction() override;
    void commit() override;
    void rollback() override;
    void setCommandTimeout(int seconds) override;
    std::optional<bool> transactionOpen() const override;

    void setSerialKeys(bool on, const Decimal &identifier) override;
    std::optional<QString> objectName(const QString &database, const QString &name) override;
    std::optional<QList<ColumnSchema>> columnSchema(const QString &database, const QString &table) override;
    std::optional<QList<ForeignKeyColumn>> foreignKeys(const QString &database, const QString &table) override;

    server::Session *session() const { return m_session.get(); }

private:
    server::Session &checked() const;
    QString catalogueSchema(const QString &database) const;
    std::unique_ptr<server::Session> m_session;
};

}  // namespace vemak::datalib
