/*
 * Forwards both goods-range calls unchanged to the dataview functions of the same names, so the
 * stocktaking reports share that layer's goods-range behaviour.
 */
#include "stocktaking/GoodsRange.h"

#include "dataview/GoodsRange.h"

namespace vemak::stocktaking {

void bindGoodsRange(datalib::Connection &connection, datalib::DataCombo *from, datalib::DataCombo *to)
{
    dataview::bindGoodsRange(connection, from, to);
}

QVariant goodsCode(const datalib::DataCombo *combo, const QVariant &empty)
{
    return dataview::goodsCode(combo, empty);
}

}  // namespace vemak::stocktaking
