#pragma once
// The line a document list's filter sits on (core/ui/DateFilterLine.h), where Enter released
// in the box does what the button does. The document screen and the correction permits share
// it.

#include "core/ui/DateFilterLine.h"

namespace vemak::documents {

using DateFilterLine = core::DateFilterLine;

// Builds the line into `box` (the screen's picFilter); `apply` runs on the button's click and
// on Enter in the box.
DateFilterLine makeDateFilterLine(QWidget *box, std::function<void()> apply);

}  // namespace vemak::documents
