#include "planning/frmRialKalaRaked.h"

namespace vemak::planning {

frmRialKalaRaked::frmRialKalaRaked()
    : SlowMovingGoodsReport({.objectName = "frmRialKalaRaked",
                             .caption = QStringLiteral("گزارش ريالي كالاهاي راكد"),
                             .filters = Filters::Combos,
                             .checks = Checks::DatesAndWarehouse,
                             .goodsFill = GoodsFill::OnGainFocus,
                             .layout = Layout::Merged,
                             .mergeKeys = documentMergeKeys()},
                            QStringLiteral("spr_RialeKalaRaked_1"))
{
}

}  // namespace vemak::planning
