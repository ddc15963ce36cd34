#pragma once
// The program as its launcher starts it: the launcher as the parent process, and the demo's
// enciphered SQL password that the start-up file carries (the embedded server asks for none).

#include "session/Login.h"

#include <QString>

namespace vemak::test {

inline const QString kDemoCipher = QStringLiteral("1890119CD486BB7BE7191DD6CC870E8E");

// The program started by the launcher.
class LauncherParent final : public session::ProcessInfo {
public:
    QString currentProcessID() const override { return QStringLiteral("4100"); }
    QString GetParentProcessID(const QString &id) const override
    {
        return id == QLatin1String("4100") ? QStringLiteral("77") : QStringLiteral("-1");
    }
    QString GetProcessName(const QString &id) const override
    {
        return id == QLatin1String("77") ? QStringLiteral("KuzNet") : QStringLiteral("UnKnown");
    }
};

}  // namespace vemak::test
