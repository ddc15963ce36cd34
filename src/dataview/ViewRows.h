#pragma once
// Whether a grid has rows to offer a command over them (the workbook, the column chooser).

#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/FlexGrid.h"

namespace vemak::dataview {

// False for a grid of a data view that has no table, view, statement or recordset yet: its
// screen gives one only on its show button, and the grid's columns are its design's at most.
inline bool gridHasSource(const datalib::FlexGrid &grid)
{
    const datalib::DataView *view = datalib::DataView::ofGrid(&grid);
    return !view || view->engine().hasSource();
}

}  // namespace vemak::dataview
