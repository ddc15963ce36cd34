#pragma once
// The goods range of the transfer reports: the from-goods and to-goods combos bound to the
// goods list with the goods code (KalaCode) as their value, each taking the other's choice
// when it gets the focus without one of its own, and the code a report procedure takes.

#include <QVariant>

namespace vemak::datalib {
class Connection;
class DataCombo;
}  // namespace vemak::datalib

namespace vemak::stocktaking {

// Fills both combos with every goods item in code order (codes as numbers) and ties their
// focus: a combo whose text matches no item takes the other's item when that one has one.
void bindGoodsRange(datalib::Connection &connection, datalib::DataCombo *from, datalib::DataCombo *to);

// The combo's goods code as a number (the leading digits of its trimmed value); `empty`
// when it holds none (nothing chosen, or a text that matches no goods).
QVariant goodsCode(const datalib::DataCombo *combo, const QVariant &empty);

}  // namespace vemak::stocktaking
