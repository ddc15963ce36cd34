// The gate exit permits' two link rules as the schema holds them (13-gate.sql): an issue
// voucher leaves on one live permit, a gate record lets its vehicle out once. The stock
// screen reads both before it saves and names the other permit; a write that meets another
// clerk's permit after that reading is refused by the unique index itself, and the clerk gets
// the rule in Persian rather than SQLite's text.

#include "server/procedures/ServerObjects.h"

#include "server/engine/Procedures.h"

#include <sqlite3.h>

namespace vemak::server {

namespace {

QString exitPermitLinkMessage(sqlite3 *, sqlite3_stmt *, int code, const QString &message)
{
    if (code != SQLITE_CONSTRAINT_UNIQUE)
        return {};
    if (message.contains(QStringLiteral("aMojavezKhorooj.SanadID"), Qt::CaseInsensitive))
        return QStringLiteral("براي اين حواله مجوز خروج ديگري صادر شده است");
    if (message.contains(QStringLiteral("aMojavezKhorooj.VoroodKhoroojId"), Qt::CaseInsensitive))
        return QStringLiteral("براي اين ورود ماشين مجوز خروج ديگري صادر شده است");
    return {};
}

}  // namespace

void registerExitPermitLinkMessages()
{
    registerConstraintMessage(exitPermitLinkMessage);
}

}  // namespace vemak::server
