#pragma once
// Package capacity of goods: a goods item either has one standard capacity
// (aKala.NoInpackage_Std, in the goods grid) or capacities per counterparty
// (aKalaNoInpackage, in the detail grid), never both. The goods master lists active goods
// of the kinds that take packages; only the standard capacity is edited there, and goods
// are never made or deleted here (that is the goods screen's work, with its checks and
// audit). Save writes the standard capacity once, as the number its text begins with, or
// NULL for an empty text.

#include "platform/base/Decimal.h"
#include "session/ScreenBase.h"

#include <optional>

namespace vemak::basedata {

class Frm_aKalaNoInpackage : public session::ScreenBase {
    Q_OBJECT
public:
    Frm_aKalaNoInpackage();
    ~Frm_aKalaNoInpackage() override;

    void Form_Load() override;

    // The standard capacity a typed text stands for: none for an empty text, else the
    // number it begins with (blanks skipped; Persian and Arabic-Indic digits read as
    // digits), 0 when it begins with none.
    static std::optional<Decimal> capacityOf(const QString &text);

    dataview::CXDataView *Dv_m() const { return m_master; }
    dataview::CXDataView *DV_D() const { return m_detail; }

    QWidget *PicGM = nullptr;
    QWidget *PicCM = nullptr;
    QWidget *PicNM = nullptr;
    QWidget *PicGD = nullptr;
    QWidget *PIcCD = nullptr;
    QWidget *PicND = nullptr;

private:
    void Dv_m_CommandClick(int aCommand, bool &aCancel);
    void applyExclusivity();
    void unloadMore() override;

    dataview::CXDataView *m_master = nullptr;
    dataview::CXDataView *m_detail = nullptr;
};

}  // namespace vemak::basedata
