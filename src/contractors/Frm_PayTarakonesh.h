#pragma once
// The contractor transaction types ("انواع ورود و خروج  پيمانكاري (تراكنش)"): the types are
// read only (they come with the database); the warehouse transactions tied to the selected
// type are kept in the grid below, within the user's rights on aPayRadifeTarakonesh.

#include "session/ScreenBase.h"

namespace vemak::contractors {

class Frm_PayTarakonesh : public session::ScreenBase {
    Q_OBJECT
public:
    Frm_PayTarakonesh();
    ~Frm_PayTarakonesh() override;

    void Form_Load() override;

    dataview::CXDataView *DvTypes() const { return m_types; }
    dataview::CXDataView *DvRows() const { return m_rows; }

    QWidget *PicG = nullptr;
    QWidget *PicDG = nullptr;
    QWidget *PicDC = nullptr;
    QWidget *PicDN = nullptr;

protected:
    void unloadLast() override;

private:
    void BuildPayTransactionViews();
    void BuildPayTransactionRowView();

    dataview::CXDataView *m_types = nullptr;
    dataview::CXDataView *m_rows = nullptr;
};

}  // namespace vemak::contractors
