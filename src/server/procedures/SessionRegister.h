#pragma once
// The register of the open sessions of a data folder (kept by the administration procedures),
// as other procedures ask it: which session is the caller, and whether a session of a given
// number is still open (the register drops the sessions of a program that was killed).

#include <QString>

namespace vemak::server {

class Session;

// The caller's number in the register of its folder; 0 when it is not registered.
qint64 registeredSpid(Session &session);
// True only when the register was read and no open session of the folder has that number;
// an unknown number (0) or a register that cannot be read says nothing about a session.
bool registeredSessionClosed(const QString &folder, qint64 spid);

// Said where a write needs the caller's number and the register could not record it.
inline const QString kRegisterUnwritable =
    QStringLiteral("فهرست نشستهاي باز پايگاه داده قابل نوشتن نيست؛ ارسال اسناد به مالي انجام نشد");

}  // namespace vemak::server
