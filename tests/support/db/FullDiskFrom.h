#pragma once
// A save whose later part meets a full disk: the disk fills as a named procedure of the
// embedded server starts, so what the procedure writes, and all that commits with it, finds no
// room. The file layer must be ClosedDisk's (a fixture member made before the connections).

#include "support/ProcedureSpy.h"
#include "support/db/ClosedDisk.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace vemak::test {

// Runs `act` with the disk full from the first statement of `procedure` on, with room again
// once `act` is done; whether the procedure was reached.
inline bool withDiskFullFrom(const char *procedure, const std::function<void()> &act)
{
    BeforeProcedure full(procedure, [] { ClosedDisk::setFull(true); });
    act();
    ClosedDisk::setFull(false);
    return full.done();
}

// One box was shown, and it says the change was not stored.
inline ::testing::AssertionResult toldNotStored(const QStringList &shown)
{
    if (shown.size() == 1 && shown.constFirst().contains(QStringLiteral("اين تغيير ذخيره نشد")))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << shown.join(u'|').toStdString();
}

}  // namespace vemak::test
