/*
 * Builds two views on load: the cost types and, as their child, the amounts of the current type.
 * Each time the types view fills its details, the handler looks the type's key up in a fixed table
 * and locks or unlocks the amounts' year-and-month or date fields. Pointers to both views are kept
 * for the handler and the accessors, and are cleared on unload.
 */
#include "valuation/Frm_aCost.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "session/Rights.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::valuation {

namespace {

// The types the amounts screen knows, by key: 2.151 by dates, the others by year and month.
const struct {
    const char *key;
    CostTypeLocks locks;
} kCostTypeLocks[] = {
    {"1.151", {.yearAndMonth = false, .dates = true}}, {"2.151", {.yearAndMonth = true, .dates = false}},
    {"3.151", {.yearAndMonth = false, .dates = true}}, {"4.151", {.yearAndMonth = false, .dates = true}},
    {"5.151", {.yearAndMonth = false, .dates = true}}, {"6.151", {.yearAndMonth = false, .dates = true}},
    {"7.151", {.yearAndMonth = false, .dates = true}}, {"8.151", {.yearAndMonth = false, .dates = true}},
    {"9.151", {.yearAndMonth = false, .dates = true}},
};

}  // namespace

// Compares the key with each entry in turn, parsing the entry text on every call; a missing key,
// or one not in the table such as 10.151, gives no locks.
CostTypeLocks costTypeLocks(const std::optional<Decimal> &costTypeSn)
{
    if (costTypeSn) {
        for (const auto &entry : kCostTypeLocks) {
            if (Decimal::parse(QString::fromLatin1(entry.key)) == costTypeSn)
                return entry.locks;
        }
    }
    return {};
}

Frm_aCost::Frm_aCost() : session::ScreenBase("Frm_aCost", QStringLiteral("انواع مبلغ"))
{
    setHelpTopic(QStringLiteral("Html\\noe Price.htm"), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    PicGNoekala = box("PicGNoekala");
    PicNNoekala = box("PicNNoekala");
    PicG = box("PicG");
    PicC = box("PicC");
    PicN = box("PicN");
    // The types navigator sits right-aligned under the types grid, and the history grid gets the
    // larger share of the height, 3 to 2.
    auto *typesBar = new QHBoxLayout;
    typesBar->addStretch(1);
    typesBar->addWidget(PicNNoekala);
    auto *historyBar = new QHBoxLayout;
    historyBar->addWidget(PicC, 1);
    historyBar->addWidget(PicN);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PicGNoekala, 2);
    layout->addLayout(typesBar);
    layout->addWidget(PicG, 3);
    layout->addLayout(historyBar);
    resize(760, 560);
}

Frm_aCost::~Frm_aCost()
{
    Form_Unload();
}

void Frm_aCost::Form_Load()
{
    const core::SessionState &s = core::session();
    core::CenterForm(this);

    dataview::CXDataView &types = newView();
    m_types = &types;
    types.Init(PicGNoekala, nullptr, nullptr, PicNNoekala, 159);
    types.setTableName(QStringLiteral("aCostTypes"));
    types.setAccessRight(session::RightAll);
    types.setEditInGrid(true);
    types.Fields().Add(QStringLiteral("Costtypesn"), QString(), s.gSNOption);
    types.Fields().Add(QStringLiteral("Dsc"), QStringLiteral("TextBox"));

    dataview::CXDataView &history = newView();
    m_history = &history;
    history.Init(PicG, nullptr, PicC, PicN, 159);
    history.setTableName(QStringLiteral("aCostHistory"));
    history.setAccessRight(session::GetAccessRight(QStringLiteral("aCostHistory")));
    history.setEditInGrid(true);
    datalib::DataViewFields &f = history.Fields();
    f.Add(QStringLiteral("CostHistorysn"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("Costtypeid"));
    f.Add(QStringLiteral("sal"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("Mah"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("fDate"), QStringLiteral("TextBox"), 2);
    f.Add(QStringLiteral("tDate"), QStringLiteral("TextBox"), 2);
    f.Add(QStringLiteral("Cost"), QStringLiteral("TextBox"));
    history.setParent(&types);
    // Connected with a direct connection before the first Refresh, so the locks are set in the
    // same call that fills the amounts, the first type included.
    connect(&types, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &aClip, bool aFetched) { DVM_FillDetailsWithData(aClip, aFetched); },
            Qt::DirectConnection);

    types.Refresh(false, false);
    setTahomaFonts();
}

void Frm_aCost::unloadMore()
{
    // With the pointers cleared, a late fill event returns at the null check instead of touching
    // the unloaded history view.
    m_history = m_types = nullptr;
}

void Frm_aCost::DVM_FillDetailsWithData(const datalib::FieldValues &aClip, bool)
{
    if (!m_history)
        return;
    // Example: a row keyed 2.151 locks Sal and Mah and leaves the dates open, while an empty or
    // unreadable key gives the default, with all four fields open.
    const CostTypeLocks locks = costTypeLocks(dbvalue::toDecimal(aClip(QStringLiteral("Costtypesn"))));
    datalib::DataViewFields &f = m_history->Fields();
    // Every fill sets all four fields, unlocking as well as locking, so a lock from the previous
    // type does not carry over.
    for (const char *name : {"Sal", "Mah"}) {
        f(QString::fromLatin1(name)).setLockInsert(locks.yearAndMonth);
        f(QString::fromLatin1(name)).setLockUpdate(locks.yearAndMonth);
    }
    for (const char *name : {"Fdate", "tdate"}) {
        f(QString::fromLatin1(name)).setLockInsert(locks.dates);
        f(QString::fromLatin1(name)).setLockUpdate(locks.dates);
    }
}

}  // namespace vemak::valuation
