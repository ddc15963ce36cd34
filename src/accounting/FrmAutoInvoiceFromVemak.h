#pragma once
// Which warehouse types and transaction types of each of the group's own warehouses feed
// automatic sales invoices, each switched on or off (aAutoInvoiceFromVemak). The warehouses
// (active, with a site) are only listed; the settings follow the user's rights on
// "aAutoInvoiceFromVemak". The window has no caption of its own.

#include "session/ScreenBase.h"

#include <memory>

namespace vemak::accounting {

class FrmAutoInvoiceFromVemak : public session::ScreenBase {
    Q_OBJECT
public:
    FrmAutoInvoiceFromVemak();
    ~FrmAutoInvoiceFromVemak() override;

    void Form_Load() override;

    dataview::CXDataView *warehouses() const { return m_vemak.get(); }
    dataview::CXDataView *settings() const { return m_settings.get(); }

    QWidget *PicGM = nullptr;
    QWidget *PicNM = nullptr;
    QWidget *PicGD = nullptr;
    QWidget *PicCD = nullptr;
    QWidget *PicND = nullptr;

protected:
    void unloadMore() override;

private:
    std::unique_ptr<dataview::CXDataView> m_vemak;
    std::unique_ptr<dataview::CXDataView> m_settings;
};

}  // namespace vemak::accounting
