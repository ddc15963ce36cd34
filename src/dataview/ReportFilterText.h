#pragma once
// What the report screens that compose their own filter statements share: a key list's
// choice as bound marks, the program version as their version label writes it, the user's
// warehouse and type lists, and the goods-group and goods ranges.

#include "dataview/KeyList.h"
#include "platform/base/DbTypes.h"

#include <QStringList>
#include <QVariantList>
#include <QVersionNumber>
#include <initializer_list>
#include <memory>
#include <utility>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace vemak::datalib {
class Connection;
class DataCombo;
class DateCtrl;
}  // namespace vemak::datalib

namespace vemak::dataview {

// " ( ?, ?, ... ) " for the keys the list's choice rule gives, each bound as the decimal it is
// (appended to `params`), the marks joined by `separator` as the screen's statement writes
// its keys; the empty text for a list without entries, which matches nothing.
inline QString boundKeyMarks(const KeyList *list, QVariantList &params, const QString &separator = QStringLiteral(", "))
{
    const QString joined = JoinSelectedKeys(list->keys(), list->selection(), KeyListForm::Compact);
    QStringList marks;
    for (const QString &text : joined.split(u',', Qt::SkipEmptyParts)) {
        const std::optional<Decimal> key = Decimal::parse(text);
        if (!key)
            continue;
        marks << QStringLiteral("?");
        params << dbvalue::fromDecimal(*key);
    }
    return marks.isEmpty() ? QString() : QStringLiteral(" ( ") + marks.join(separator) + QStringLiteral(" ) ");
}

// "5.0.230" gives "5/0230": the major version, "/", the minor and the revision side by side.
inline QString reportVersionText(const QString &version)
{
    const QVersionNumber v = QVersionNumber::fromString(version);
    return QString::number(v.majorVersion()) + u'/' + QString::number(v.minorVersion()) + QString::number(v.microVersion());
}

// The user's enabled warehouses ("وماک" their names) and the user's enabled types of the
// current warehouse, by the report screens' two statements. True when there is a warehouse.
bool fillUserWarehouseLists(datalib::Connection &connection, KeyList *warehouses, KeyList *types);

// Both group combos on the goods groups (bound to the group code), both goods combos on every
// goods item ("code - name", bound to the code); leaving a from-box with a choice while its
// to-box is blank fills it; a goods combo that gets the focus is bound again, to the goods of
// the one group when both group boxes hold the same code (not 0), else to every goods item.
void bindGroupAndGoodsRanges(datalib::Connection &connection, datalib::DataCombo *fromGroup, datalib::DataCombo *toGroup,
                             datalib::DataCombo *fromGoods, datalib::DataCombo *toGoods);

// One row of a filter frame's range grid: its caption, "از :" and the from box, "تا :" and the to box.
struct FilterRangeRow {
    const char16_t *caption;
    QWidget *from;
    QWidget *to;
};
// Lays a report filter frame out: the lists side by side under their captions, then one row
// per range. The range grid, for a row of a screen's own below them.
QGridLayout *layoutFilterFrame(QWidget *frame, std::initializer_list<std::pair<const char16_t *, QWidget *>> lists,
                               std::initializer_list<FilterRangeRow> ranges);

// Two date controls of the system object on the boxes, with their first values.
void dateControls(std::unique_ptr<datalib::DateCtrl> &from, QLineEdit *fromBox, const QString &fromValue,
                  std::unique_ptr<datalib::DateCtrl> &to, QLineEdit *toBox, const QString &toValue);
// The two date controls from the first day of the year (in today's stored form) to today.
void startYearDateControls(std::unique_ptr<datalib::DateCtrl> &from, QLineEdit *fromBox,
                           std::unique_ptr<datalib::DateCtrl> &to, QLineEdit *toBox);

}  // namespace vemak::dataview
