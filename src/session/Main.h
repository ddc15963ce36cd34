#pragma once
// The start of the program before the main window exists: the system object, the date
// tables, the program's names and files, the security and common connections and the
// working date. The main window is shown by the program's entry once this succeeds.
//
// The platform steps of the older program have these meanings here: the data library is
// linked in and needs no registration, so making the system object and checking it fail
// only when the library itself fails; the user's locale is left alone, since the program
// writes numbers with "." and "," itself.

#include <QString>
#include <QStringList>
#include <exception>

namespace vemak::session {

// Runs the start in order; false when the system object does not answer (after its
// message), in which case the program ends without a window. Errors of the start-up file
// and of the connections pass to the caller as DbError.
bool StartProgram();

// The start as the program's entry runs it: StartProgram, with an error of the start shown
// by showCaughtError and the start-up connections' password (as the start-up file gives it
// and deciphered) among the secrets masked, since a driver may echo the connection text it
// was given. False when the program ends there.
bool RunStart();

// Shows an error the program caught in the library's error box. The library's own
// connections have recorded theirs with their password masked; any other error is recorded
// now with each of `secrets` masked. Without a system object the plain system box shows it,
// masked the same way.
void showCaughtError(const std::exception &e, const QStringList &secrets);

// True when the system object answers (it converts today's date); otherwise shows
// "Template not registered !?" and gives false.
bool CheckTemplate(const QString &file = {});

// The login name of the user running the program; empty when the system gives none.
QString GetWindowsUserName();

}  // namespace vemak::session
