#pragma once
// Enter that moves on and is not swallowed: for the screens whose Enter goes on to the field
// it was pressed in before the focus moves (their own Enter runs, e.g. a line edit's
// returnPressed). Kept apart from FormHelpers.h, which most screens read.

class QWidget;

namespace vemak::core {

// As installEnterMovesFocus (FormHelpers.h), but the field (and, unhandled, its parents)
// first gets the Enter itself; the Tab then goes on from wherever the focus is, as long as it
// is still in the form.
void installEnterPassesOnAndMovesFocus(QWidget *form);

}  // namespace vemak::core
