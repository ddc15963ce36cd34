#pragma once
// The pictures of the command buttons, kept in the program itself under the names the
// command-button look asks for (BACKOVER, F1, MCLOSE, MDATAEX, MEDIT, MFILTER, MFIND, MNEW,
// MPRINT, MSAVE, NEXTOVER, SKIPTOP1, SKIPTOP2, XDEL3), found without regard to letter case.
// Each is drawn at 16, 24, 32 and 48 pixels so a button of any size shows it sharp. Nothing
// is written to disk: a picture goes from here straight to the button.

#include <QIcon>
#include <QString>
#include <QStringList>

namespace vemak::dataview {

// The icon of a resource name in any letter case; a null icon for a name the program does not
// hold.
QIcon iconResource(const QString &name);

// Whether the program holds a picture of that name (letter case free).
bool hasIconResource(const QString &name);

// Every name, in capitals, in alphabetical order.
QStringList iconResourceNames();

}  // namespace vemak::dataview
