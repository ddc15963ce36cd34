#pragma once
// Procurement goods per warehouse (aPayVemakKala): for each warehouse of the table, the goods
// that reach it through procurement. A goods item is saved into the list only when the
// procurement structures (v_tsakhtar) hold it; a row without a goods item is refused before
// that check. The warehouses are only listed, all of them, whoever the user is.

#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"

#include <QWidget>
#include <memory>

namespace vemak::basedata {

class Frm_aPayVemakKala : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    static const QString kNoStructureMessage;
    static const QString kNoGoodsMessage;

    Frm_aPayVemakKala();
    ~Frm_aPayVemakKala() override;

    void Form_Load() override;
    void Form_Unload();

    dataview::CXDataView *warehouses() const { return m_vemak.get(); }
    dataview::CXDataView *goods() const { return m_goods.get(); }

    QWidget *PicGM = nullptr;
    QWidget *PicNM = nullptr;
    QWidget *PicGD = nullptr;
    QWidget *PicCD = nullptr;
    QWidget *PicND = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void goods_CommandClick(int aCommand, bool &aCancel);

    std::unique_ptr<dataview::CXDataView> m_vemak;
    std::unique_ptr<dataview::CXDataView> m_goods;
};

}  // namespace vemak::basedata
