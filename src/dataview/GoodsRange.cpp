/*
 * Binds two DataCombos to one shared goods statement, with KalaCode as their bound value and Dsc
 * as their text. It then wires one of two ways for a choice to pass between them, and reads a
 * combo's code back as a number. Every fill is a signal connection owned by the combo it listens
 * to, so it lasts as long as that combo does.
 */
#include "dataview/GoodsRange.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QObject>

namespace vemak::dataview {

namespace {

// When self gets the focus with text that matches no list entry while other holds a matched entry,
// self takes other's bound value; an existing match in self is never replaced.
void takeOtherOnGainFocus(datalib::DataCombo *self, datalib::DataCombo *other)
{
    QObject::connect(self, &datalib::DataCombo::GotFocus, self, [self, other] {
        if (!self->MatchedWithList() && other->MatchedWithList())
            self->setBoundText(other->BoundText());
    });
}

}  // namespace

void bindGoodsRange(datalib::Connection &connection, datalib::DataCombo *from, datalib::DataCombo *to,
                    GoodsRangeFill fill, bool extraColumn)
{
    // Converting KalaCode to bigint in ORDER BY sorts codes as numbers, so 9 comes before 10,
    // where a text sort would put "10" first.
    const QString goods = QStringLiteral("SELECT KalaSN, KalaCode, Convert(varchar, KalaCode) + ' - ' + Dsc AS Dsc From aKala "
                                         "ORDER BY Convert(bigint, aKala.KalaCode)");
    for (datalib::DataCombo *combo : {from, to})
        datalib::BindComponent(connection, combo, goods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"),
                               extraColumn ? QStringLiteral("KalaCode") : QString());
    // Wiring both directions lets whichever combo is entered second take the first one's choice;
    // any other fill value reaches fillBlankOnLeave.
    if (fill == GoodsRangeFill::OnGainFocus) {
        takeOtherOnGainFocus(from, to);
        takeOtherOnGainFocus(to, from);
        return;
    }
    fillBlankOnLeave(from, to);
}

void fillBlankOnLeave(datalib::DataCombo *from, datalib::DataCombo *to)
{
    // The to combo is written only while its trimmed display text is empty, so a to choice already
    // made survives leaving the from combo.
    QObject::connect(from, &datalib::DataCombo::LostFocus, from, [from, to] {
        const QString chosen = dbvalue::toText(from->BoundText()).trimmed();
        if (!chosen.isEmpty() && to->Text().trimmed().isEmpty())
            to->setBoundText(from->BoundText());
    });
}

QVariant goodsCode(const datalib::DataCombo *combo, const QVariant &empty)
{
    // Text that matches no goods yields `empty` even when it starts with digits.
    if (!combo->MatchedWithList())
        return empty;
    const QString code = dbvalue::toText(combo->BoundText()).trimmed();
    qsizetype digits = 0;
    // For a trimmed value "123A", digits stops at 3 and the result is 123; with no leading digit,
    // left(0) is empty, toLongLong fails and `empty` is returned, as it also is past the qint64
    // range.
    while (digits < code.size() && code[digits] >= u'0' && code[digits] <= u'9')
        ++digits;
    bool ok = false;
    const qint64 number = code.left(digits).toLongLong(&ok);
    return ok ? QVariant(number) : empty;
}

}  // namespace vemak::dataview
