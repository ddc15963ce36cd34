#pragma once
// The links of sent documents (caption "اسناد ارسال شده به حسابداري"): each row of
// atblasnadmali with the accounting document's temporary and final numbers, the warehouse
// document, the goods, the invoice and the counterparty. A link goes only once its
// accounting document is gone: CheckAsnadMali refuses while it exists, and the delete is
// then cancelled with its message, so no document stays marked without a record of where it
// went. The menu item's right is the only gate.

#include "session/ScreenBase.h"

namespace vemak::dataview {
class CXDataView;
}

namespace vemak::accounting {

class FrmSendAsnadMali : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;

    FrmSendAsnadMali();
    ~FrmSendAsnadMali() override;

    void Form_Load() override;
    dataview::CXDataView *DV() const { return m_dv; }

private:
    void DV_CommandClick(int aCommand, bool &aCancel);

    dataview::CXDataView *m_dv = nullptr;
};

}  // namespace vemak::accounting
