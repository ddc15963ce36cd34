#pragma once
// The transport side's codes of the system's goods and warehouses ("کانورت کالا و طرف حساب"):
// two grids on two tabs, the warehouse mapping (VemakTarabarMAP) in front and the goods
// mapping (akalaConvert) behind it, each edited in its grid under the rights of its table's
// name. A new goods mapping is stamped with the user and the day the screen opened (the
// short Shamsi form: yymmdd up to 1399, yyyymmdd from 1400), both hidden. The screen checks
// nothing of its own: the database refuses a second mapping of one goods item or warehouse.

#include "session/ScreenBase.h"

class QTabWidget;

namespace vemak::basedata {

class frm_ConvertKalaTarafesanad : public session::ScreenBase {
    Q_OBJECT
public:
    frm_ConvertKalaTarafesanad();
    ~frm_ConvertKalaTarafesanad() override;

    void Form_Load() override;

    dataview::CXDataView *kalaView() const { return m_kala; }
    dataview::CXDataView *vemakView() const { return m_vemak; }

    QTabWidget *SSTab1 = nullptr;
    QWidget *Picture2 = nullptr;
    QWidget *picVemakConvert = nullptr;
    QWidget *picCommandVemak = nullptr;
    QWidget *pivNavVemak = nullptr;
    QWidget *picKalaConvert = nullptr;
    QWidget *picCommandkala = nullptr;
    QWidget *picNavKala = nullptr;

protected:
    void unloadMore() override;
    void unloadLast() override;

private:
    dataview::CXDataView *m_kala = nullptr;
    dataview::CXDataView *m_vemak = nullptr;
};

}  // namespace vemak::basedata
