#pragma once
// A grid colour from its red, green and blue parts (0-255), as the contractor report grids
// are given their colours.

#include "platform/datalib/ui/FlexGrid.h"

namespace vemak::contractors {

constexpr datalib::FlexGrid::OleColor gridColour(int red, int green, int blue)
{
    return datalib::FlexGrid::OleColor(red + green * 256 + blue * 65536);
}

}  // namespace vemak::contractors
