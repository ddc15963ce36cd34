#pragma once
// The templates of accounting documents for the comprehensive finance system (caption
// "کدينگ اسناد "): per transaction type the ledger account Moin, its side, whether the
// posting is split by goods kind and six detail levels (aShablonAsnad), and below them the
// goods kinds of the template shown (aNoeKalaMoin). Only Moin can be changed here.
//
// The goods kinds may be changed, as far as the user's rights on "aNoeKala" go, only for a
// template split by goods kind; they start view-only, so a first template whose split flag is
// not set never opens them to a user without those rights.

#include "session/ScreenBase.h"

#include <memory>

namespace vemak::accounting {

class frmCodingAsnadMaster : public session::ScreenBase {
    Q_OBJECT
public:
    frmCodingAsnadMaster();
    ~frmCodingAsnadMaster() override;

    void Form_Load() override;

    dataview::CXDataView *DV_aShablon() const { return m_shablon.get(); }
    dataview::CXDataView *DV_aNoeKalaMoin() const { return m_noeKalaMoin.get(); }

    QWidget *picShabloon = nullptr;
    QWidget *Pic1 = nullptr;
    QWidget *Pic2 = nullptr;
    QWidget *picCodingAsnad = nullptr;
    QWidget *picCommand = nullptr;
    QWidget *picNavigation = nullptr;

protected:
    void unloadMore() override;

private:
    void DV_aShablon_FillDetailsWithData(const datalib::FieldValues &aClip);

    std::unique_ptr<dataview::CXDataView> m_shablon;
    std::unique_ptr<dataview::CXDataView> m_noeKalaMoin;
};

}  // namespace vemak::accounting
