/*
 * Forwards to the core filter-line builder with its third argument set to true.
 */
#include "documents/DateFilterLine.h"

namespace vemak::documents {

DateFilterLine makeDateFilterLine(QWidget *box, std::function<void()> apply)
{
    return core::makeDateFilterLine(box, std::move(apply), true);
}

}  // namespace vemak::documents
