#pragma once
// The goods range of the report screens: the from-goods and to-goods combos bound to the
// goods list (code, " - ", description, in numeric code order) with the goods code as their
// value, one of the two fills between them, and the code a report procedure takes.

#include <QVariant>

namespace vemak::datalib {
class Connection;
class DataCombo;
}  // namespace vemak::datalib

namespace vemak::dataview {

enum class GoodsRangeFill {
    // A combo that gets the focus without a choice of its own takes the other's choice.
    OnGainFocus,
    // The from combo, left with a choice while the to combo is blank, gives it its choice.
    OnFromLeave,
};

// `extraColumn`: the combos' fifth binding argument "KalaCode".
void bindGoodsRange(datalib::Connection &connection, datalib::DataCombo *from, datalib::DataCombo *to,
                    GoodsRangeFill fill = GoodsRangeFill::OnGainFocus, bool extraColumn = true);

// The range default of a from-box: leaving it with a choice while the to-box is blank gives
// the to-box that choice (goods and goods-group ranges alike).
void fillBlankOnLeave(datalib::DataCombo *from, datalib::DataCombo *to);

// The combo's goods code as a number (the leading digits of its trimmed value); `empty`
// when it holds none (nothing chosen, or a text that matches no goods).
QVariant goodsCode(const datalib::DataCombo *combo, const QVariant &empty);

}  // namespace vemak::dataview
