#pragma once

namespace vemak {

// Every screen the program offers, registered as its start registers them: the program and
// the walk over every screen read the one list.
void registerProgramScreens();

}  // namespace vemak
