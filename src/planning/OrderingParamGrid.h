#pragma once
// The parameter rows DV_aSefareshParam of the materials screen and the request-type screen:
// the same fields, rights and handling on both, the goods item coming from each screen's own
// goods list.
//
// The remembered date of the date rule belongs to the goods item it was taken from: an Edit
// sets it to the edited row's date, and showing another goods item clears it, so an Edit of
// one item never refuses the rows of another.

#include "dataview/CXDataView.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

namespace vemak::planning {

// Whoever holds the insert right on "aSefareshParam" gets New back on every row shown.
void reofferNew(dataview::CXDataView &rows);
// What every parameter view of the planning screens shares: the grid and command bar
// (options 79), grid editing, the rights of "aSefareshParam", and its first fields: the key
// (by gSNOption, a new row keyed by the site), the goods item (`kalaKind`, `kalaOption`) and
// the date, a new row taking the session's working date.
void setUpParameterView(dataview::CXDataView &rows, QWidget *grid, QWidget *commands, const QString &kalaKind, int kalaOption);

class OrderingParamGrid : public QObject {
    Q_OBJECT
public:
    // Sets the view up (grid box, command bar, options 79, grid editing, the rights of
    // "aSefareshParam", the fields in their order) and handles its events. `kalaIdOption` is
    // the option of the KalaID field: 1 hides it, the session's gSNOption lets it follow the key
    // option. `currentGoods` gives the goods item of the goods list's current row, which a new
    // row takes.
    OrderingParamGrid(dataview::CXDataView &rows, QWidget *grid, QWidget *commands, int kalaIdOption,
                      std::function<QVariant()> currentGoods);

    // The goods item shown by the screen's goods list: the rows become its rows. An empty key
    // changes nothing.
    void goodsShown(const QVariant &kalaSN);
    // No goods item is shown: no rows either.
    void noGoods();
    QString rememberedDate() const { return m_remembered; }

private:
    void commandClick(int command);
    void afterCommand(int command);
    void validate(const datalib::FieldValues &values, datalib::ErrorList &errors) const;

    dataview::CXDataView &m_rows;
    std::function<QVariant()> m_currentGoods;
    QVariant m_goods;
    QString m_remembered;
};

}  // namespace vemak::planning
