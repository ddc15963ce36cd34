#pragma once
// The title a box or window shows when its caller gives it none.

#include <QString>

namespace vemak::os {

// The program's display name when it sets one, else the system's name: never the
// executable's Latin name, which Qt would show.
QString programTitle();

}  // namespace vemak::os
