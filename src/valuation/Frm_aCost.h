#pragma once
// Cost types and their amounts ("انواع مبلغ"): the types (aCostTypes) edited in their grid,
// and the amounts of the type shown (aCostHistory, rights of "aCostHistory").
//
// A type decides which of year and month or of the two dates its amounts take: type 2.151
// keeps amounts per range of dates, types 1.151 and 3.151-9.151 per year and month; any other
// type leaves all four open. The amount itself is never locked. The types list takes every
// right whatever the user's rights: the menu item's right gates the screen, as on the
// administration screens.

#include "platform/base/Decimal.h"
#include "session/ScreenBase.h"

#include <optional>

namespace vemak::valuation {

// The fields of an amount a cost type closes.
struct CostTypeLocks {
    bool yearAndMonth = false;
    bool dates = false;
};

// The locks of the type with this key (none: a row without a key).
CostTypeLocks costTypeLocks(const std::optional<Decimal> &costTypeSn);

class Frm_aCost : public session::ScreenBase {
    Q_OBJECT
public:
    Frm_aCost();
    ~Frm_aCost() override;

    void Form_Load() override;

    dataview::CXDataView *DVM() const { return m_types; }
    dataview::CXDataView *historyView() const { return m_history; }

    QWidget *PicGNoekala = nullptr;
    QWidget *PicNNoekala = nullptr;
    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QWidget *PicN = nullptr;

protected:
    void unloadMore() override;

private:
    void DVM_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched);

    dataview::CXDataView *m_types = nullptr;
    dataview::CXDataView *m_history = nullptr;
};

}  // namespace vemak::valuation
