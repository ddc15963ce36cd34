#pragma once
// Every session of the program that is between calls opened again, as the user's mend of a
// -shm that every connection of the program had opened read-only does it: SQLite keeps such a
// file read-only until no connection of the program has it open, so another screen's next
// save closes and opens again every idle session, and their temporary tables are gone. The
// file layer (ClosedDisk, made before the program's connections opened) holds the
// warehouse's -wal so here.

#include "platform/base/DbTypes.h"
#include "server/engine/Session.h"
#include "support/Values.h"
#include "support/db/ClosedDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace vemak::test {

// What went otherwise than the reopening; empty when every session was opened again.
inline QString reopenEverySession(const QString &folder)
{
    const QString wal = ClosedDisk::real(QDir(folder).filePath(QStringLiteral("Vemak.sqlite"))) + QStringLiteral("-wal");
    if (!QFileInfo::exists(wal))
        return QStringLiteral("no -wal");
    ClosedDisk::hold(wal);
    auto other = server::Session::open(folder, QStringLiteral("Vemak"));  // another screen's
    other->setSerialKeys(true, dec("0.101"));
    const auto save = [&]() -> QString {
        try {
            other->begin();
            other->execute(QStringLiteral("EXEC _aLogs_Insert 0.101, 1, 'save', '0', 1, 'Test', '', '', 0, '1', 0.101"));
            other->commit();
        } catch (const DbError &e) {
            if (other->transactionCount() > 0)
                other->rollback();
            return e.message();
        }
        return {};
    };
    if (const QString refused = save(); !refused.contains(QStringLiteral("فقط خواندني")))
        return QStringLiteral("not refused as read-only: ") + refused;
    ClosedDisk::mend(wal);
    if (!ClosedDisk::held(wal))
        return QStringLiteral("no other session had the file open");
    if (const QString refused = save(); !refused.isEmpty())
        return QStringLiteral("the save after the mend: ") + refused;
    if (ClosedDisk::held(wal))
        return QStringLiteral("a session kept the file open");
    return {};
}

}  // namespace vemak::test
