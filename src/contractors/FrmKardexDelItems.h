#pragma once
// The document rows removed from a contractor's kardex ("اقلام حذف شده از كاردكس پيمانكاران"),
// each with its document's number and date, the item and the quantities. The window is the
// grid and its two bars; the kardex screen hands it the kardex.

#include "session/ScreenBase.h"

namespace vemak::contractors {

class FrmKardexDelItems : public session::ScreenBase {
    Q_OBJECT
public:
    FrmKardexDelItems();
    ~FrmKardexDelItems() override;

    // Nothing to do before a kardex is handed over.
    void Form_Load() override {}

    // Shows the removed rows of the kardex (a new view each time).
    Q_INVOKABLE void InitDataView(double PayKardex_ID);

    dataview::CXDataView *View() const { return m_view; }

    QWidget *PicMain = nullptr;
    QWidget *PicCommand = nullptr;
    QWidget *PicNavigation = nullptr;

protected:
    void unloadLast() override { m_view = nullptr; }

private:
    dataview::CXDataView *m_view = nullptr;
};

}  // namespace vemak::contractors
