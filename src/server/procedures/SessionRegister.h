#pragma once
// The register of the open sessions of a data folder (kept by the administration procedures),
// as other procedures ask it: which session is the caller, and whether a session of a given
// number is still open (the register drops the sessions of a program that was killed).

#include <QString>

namespace vemak::server {

class Session;

// The caller's number in the register of its folder; 0 when it is not registered.
qint64 registeredSpid(Session &session);
// True while the session of that number is open on the folder.
bool registeredSessionOpen(const QString &folder, qint64 spid);

}  // namespace vemak::server
