#pragma once
// Where a combo's drop-down list opens. Qt opens it at the combo's left edge and only as wide
// as the combo's own width or its first column; in this right-to-left program a list wider
// than its combo then runs off to the right, away from the text it belongs to.
//
// placeComboPopup places the open list: as wide as the combo or as its content (every column
// of every entry, with the scroll bar when the list scrolls), whichever is wider, and no
// wider than the screen; its right edge under the combo's right edge in a right-to-left
// combo (so a wider list opens towards the left), its left edge under the combo's left edge
// otherwise; moved back onto the screen where it would leave it. Its height and its vertical
// place stay Qt's.

#include <QComboBox>

namespace vemak::datalib {

// Places the combo's open drop-down as said above; nothing when the list is not open.
void placeComboPopup(QComboBox *combo);

// A plain list combo whose drop-down opens as placeComboPopup places it. The data combo
// (DataCombo.h) opens its list the same way.
class ListCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

}  // namespace vemak::datalib
