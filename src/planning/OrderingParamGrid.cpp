/*
 * Sets up the shared ordering-parameter data view and ties its events to one OrderingParamGrid,
 * which is a child of the view. The screen calls goodsShown or noGoods as its goods list moves,
 * and that sets the view's condition and refreshes it. An Edit keeps the edited row's date, a Save
 * writes 0 into an empty minimum or safety stock, and a New takes the goods item and warehouse
 * from the screen's callbacks. Validation hands the row and the kept date to the rules in
 * OrderingParamRules.
 */
#include "planning/OrderingParamGrid.h"

#include "core/SessionState.h"
#include "core/WorkingDate.h"
#include "planning/OrderingParamRules.h"
#include "platform/base/DbTypes.h"
#include "session/Rights.h"

#include <utility>

namespace vemak::planning {

namespace {

const QString kAccessName = QStringLiteral("aSefareshParam");

// Keys are compared by their text, so keys of different variant types with the same text count as
// one goods item.
bool sameKey(const QVariant &a, const QVariant &b)
{
    return dbvalue::toText(a) == dbvalue::toText(b);
}

}  // namespace

// Runs on every row shown, and only for holders of the insert right; for anyone else, New stays as
// the view left it.
void reofferNew(dataview::CXDataView &rows)
{
    if (session::GetAccessRight(kAccessName) & session::RightInsert)
        rows.setCommandEnabled(datalib::CmdNew, true);
}

void setUpParameterView(dataview::CXDataView &rows, QWidget *grid, QWidget *commands, const QString &kalaKind, int kalaOption,
                        bool warehouseField)
{
    const core::SessionState &s = core::session();
    rows.Init(grid, nullptr, commands, nullptr, 79);
    rows.setTableName(kAccessName);
    rows.setAccessRight(session::GetAccessRight(kAccessName));
    rows.setEditInGrid(true);
    datalib::DataViewFields &f = rows.Fields();
    // The key's option follows the session's gSNOption, and a new row's key defaults to the
    // session's gIdentifier.
    f.Add(QStringLiteral("SefareshParamSN"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    // VemakID comes between the key and KalaID, so per-warehouse views have a different field
    // order.
    if (warehouseField)
        f.Add(QStringLiteral("VemakID"), QStringLiteral("TextBox"), 1);
    f.Add(QStringLiteral("KalaID"), kalaKind, kalaOption);
    f.Add(QStringLiteral("SefareshDate"), QStringLiteral("TextBox"), 2).setDefaultValue(core::GetWorkingShamsiDate());
}

// Only the KalaID option is given: rows are per goods item, LeadTime is shown, the message is
// keyed on SefareshPoint, and there is no warehouse callback.
OrderingParamGrid::OrderingParamGrid(dataview::CXDataView &rows, QWidget *grid, QWidget *commands, int kalaIdOption,
                                     std::function<QVariant()> currentGoods)
    : OrderingParamGrid(rows, grid, commands, OrderingParamGridSetup{kalaIdOption}, std::move(currentGoods))
{
}

OrderingParamGrid::OrderingParamGrid(dataview::CXDataView &rows, QWidget *grid, QWidget *commands, const OrderingParamGridSetup &setup,
                                     std::function<QVariant()> currentGoods, std::function<QVariant()> currentWarehouse)
    : QObject(&rows), m_rows(rows), m_setup(setup), m_currentGoods(std::move(currentGoods)),
      m_currentWarehouse(std::move(currentWarehouse))
{
    const int kalaIdOption = setup.kalaIdOption;
    // Option 1 makes KalaID a TextBox; any other option passes an empty kind along with that
    // option.
    setUpParameterView(rows, grid, commands, kalaIdOption == 1 ? QStringLiteral("TextBox") : QString(), kalaIdOption,
                       setup.perWarehouse);
    datalib::DataViewFields &f = rows.Fields();
    for (const char *name : {"Etminan", "MojoodiMin", "SefareshPoint", "MojoodiMax", "SefareshOpt", "Matlob"})
        f.Add(QString::fromLatin1(name), QStringLiteral("TextBox"));
    if (setup.leadTime)
        f.Add(QStringLiteral("LeadTime"), QStringLiteral("TextBox"));

    // Direct connections run each handler inside the view's signal, so field changes and
    // validation errors are in place before the view goes on.
    connect(&rows, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) { reofferNew(m_rows); }, Qt::DirectConnection);
    connect(&rows, &dataview::CXDataView::CommandClick, this, [this](int command, bool &) { commandClick(command); },
            Qt::DirectConnection);
    connect(&rows, &dataview::CXDataView::AfterCommandClick, this, [this](int command) { afterCommand(command); },
            Qt::DirectConnection);
    connect(&rows, &dataview::CXDataView::GetDataValidation, this,
            [this](const datalib::FieldValues &values, datalib::ErrorList &errors) { validate(values, errors); },
            Qt::DirectConnection);
}

void OrderingParamGrid::goodsShown(const QVariant &kalaSN, const QVariant &warehouse)
{
    // A null key keeps the previous goods item, condition and remembered date.
    if (dbvalue::isNull(kalaSN))
        return;
    // Showing the same item again keeps an Edit's date, so the rule still holds for it; another
    // item or warehouse drops it.
    if (!sameKey(kalaSN, m_goods) || (m_setup.perWarehouse && !sameKey(warehouse, m_warehouse)))
        m_remembered.clear();
    m_goods = kalaSN;
    m_warehouse = warehouse;
    if (m_setup.perWarehouse)
        m_rows.setSQLWhere(QStringLiteral("KalaID = ? AND VemakID = ?"), {kalaSN, warehouse});
    else
        m_rows.setSQLWhere(QStringLiteral("KalaID = ?"), {kalaSN});
    m_rows.Refresh(false, false);
}

void OrderingParamGrid::noGoods()
{
    // "1 = 0" matches no row, so the grid empties and the view stays usable.
    m_goods = m_warehouse = QVariant();
    m_remembered.clear();
    m_rows.setSQLWhere(QStringLiteral("1 = 0"));
    m_rows.Refresh(false, false);
}

void OrderingParamGrid::commandClick(int command)
{
    datalib::DataViewFields &f = m_rows.Fields();
    // The date is read when Edit starts, before the user changes it; a save with an earlier date
    // is then refused.
    if (command == datalib::CmdEdit) {
        m_remembered = dbvalue::toText(f(QStringLiteral("SefareshDate")).Value());
    } else if (command == datalib::CmdSave) {
        // An empty minimum or safety stock is stored as 0, so the rules and the reports read a number.
        for (const char *name : {"MojoodiMin", "Etminan"}) {
            datalib::DvField &field = f(QString::fromLatin1(name));
            const QVariant v = field.Value();
            if (dbvalue::isNull(v) || dbvalue::toText(v).trimmed().isEmpty())
                field.setValue(QStringLiteral("0"));
        }
    }
}

void OrderingParamGrid::afterCommand(int command)
{
    if (command != datalib::CmdNew)
        return;
    // currentGoods is called on every New, so it must be set.
    m_rows.Fields()(QStringLiteral("KalaID")).setValue(m_currentGoods());
    // Without per-warehouse rows or a callback, VemakID keeps the new row's own value.
    if (m_setup.perWarehouse && m_currentWarehouse)
        m_rows.Fields()(QStringLiteral("VemakID")).setValue(m_currentWarehouse());
}

void OrderingParamGrid::validate(const datalib::FieldValues &values, datalib::ErrorList &errors) const
{
    // Each message goes under its own field, so one field can carry several errors.
    for (const RuleMessage &m : orderingParamRuleMessages(values, m_remembered, QString::fromLatin1(m_setup.pointBelowMinimumField)))
        errors.add(m.field, m.message);
}

}  // namespace vemak::planning
