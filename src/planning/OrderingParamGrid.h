#pragma once
// The parameter rows DV_aSefareshParam of the materials screen and the request-type screen:
// the same fields, rights and handling on both, the goods item coming from each screen's own
// goods list.
//
// The remembered date of the date rule belongs to the goods item (and, per warehouse, the
// warehouse) it was taken from: an Edit sets it to the edited row's date, and showing another
// goods item or warehouse clears it, so an Edit of one item never refuses the rows of another.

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
// `warehouseField` adds the hidden VemakID after the key, for rows kept per warehouse.
void setUpParameterView(dataview::CXDataView &rows, QWidget *grid, QWidget *commands, const QString &kalaKind, int kalaOption,
                        bool warehouseField = false);

// What the parameter rows of one screen differ in.
struct OrderingParamGridSetup {
    // The option of the KalaID field: 1 hides it, the session's gSNOption lets it follow the
    // key option.
    int kalaIdOption = 1;
    // The rows of one warehouse's goods item: VemakID is a hidden field, part of the rows'
    // condition, and a new row takes the warehouse shown.
    bool perWarehouse = false;
    // LeadTime is shown and written.
    bool leadTime = true;
    // Where the "reorder point below the minimum" message is keyed (OrderingParamRules.h).
    const char *pointBelowMinimumField = "SefareshPoint";
};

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
    // The same set up as `setup` says; `currentWarehouse` gives the warehouse a new row takes
    // when the rows are kept per warehouse.
    OrderingParamGrid(dataview::CXDataView &rows, QWidget *grid, QWidget *commands, const OrderingParamGridSetup &setup,
                      std::function<QVariant()> currentGoods, std::function<QVariant()> currentWarehouse = {});

    // The goods item shown by the screen's goods list (of `warehouse`, for rows kept per
    // warehouse): the rows become its rows. An empty key changes nothing.
    void goodsShown(const QVariant &kalaSN, const QVariant &warehouse = QVariant());
    // No goods item is shown: no rows either.
    void noGoods();
    QString rememberedDate() const { return m_remembered; }

private:
    void commandClick(int command);
    void afterCommand(int command);
    void validate(const datalib::FieldValues &values, datalib::ErrorList &errors) const;

    dataview::CXDataView &m_rows;
    OrderingParamGridSetup m_setup;
    std::function<QVariant()> m_currentGoods;
    std::function<QVariant()> m_currentWarehouse;
    QVariant m_goods;
    QVariant m_warehouse;
    QString m_remembered;
};

}  // namespace vemak::planning
