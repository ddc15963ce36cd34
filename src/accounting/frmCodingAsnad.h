#pragma once
// The ledger coding of warehouse documents (caption "کدينگ اسناد "): for each transaction
// type, goods kind and warehouse, the ledger code and the side it is posted on (aCodingAsnad).
// The warehouses with a site are picked above, then a goods kind of the warehouse; the grid
// below holds that pair's codings. The group-insert panel writes one code for many goods kinds
// at once through SP_DarjCodingAsnad and shows what it wrote.
//
// The menu item's right is the only gate: no view is given a rights mask. A new grid row takes
// the picked warehouse and goods kind; an existing row keeps its own, so a row shown after a
// group insert (of another kind or warehouse) is never moved by editing it.

#include "session/ScreenBase.h"

#include "platform/base/Decimal.h"

#include <optional>

class QListWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::accounting {

class frmCodingAsnad : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kNoTransaction;
    static const QString kNoCode;
    static const QString kNoGoodsKind;

    frmCodingAsnad();
    ~frmCodingAsnad() override;

    void Form_Load() override;

    dataview::CXDataView *ViewVemak() const { return m_vemak; }
    dataview::CXDataView *ViewVemakNoeKala() const { return m_noeKala; }
    dataview::CXDataView *DataCodingAsnad() const { return m_coding; }
    // The goods-kind keys in list order, as the list shows them.
    const QList<Decimal> &noeKalaKeys() const { return m_noeKalaKeys; }

    void cmdAddCodingAsnad_Click();
    void CmdSelect_Click(int index);

    QTabWidget *SSTabCoding = nullptr;
    QWidget *PicVemak = nullptr;
    QWidget *picVemakNoeKala = nullptr;
    QWidget *picCodingAsnad = nullptr;
    QWidget *picCommand = nullptr;
    QWidget *picNavigation = nullptr;
    datalib::DataCombo *dcbTarakoneshId = nullptr;
    datalib::DataCombo *dcbVemak = nullptr;
    QListWidget *lstNoeKala = nullptr;
    QPushButton *CmdSelect0 = nullptr;
    QPushButton *CmdSelect1 = nullptr;
    QLineEdit *txtCodMoein = nullptr;
    QRadioButton *optBedBes0 = nullptr;  // "بدهکار"
    QRadioButton *optBedBes1 = nullptr;  // "بستانکار"
    QPushButton *cmdAddCodingAsnad = nullptr;

protected:
    void unloadLast() override;

private:
    void fillNoeKalaList();
    void Flx_Vemak_RowColChange();
    void FLX_VemakNoeKala_RowColChange();
    void codingCommand(int command, bool &cancel);
    std::optional<Decimal> currentVemak() const;
    std::optional<Decimal> currentNoeKala() const;

    dataview::CXDataView *m_vemak = nullptr;
    dataview::CXDataView *m_noeKala = nullptr;
    dataview::CXDataView *m_coding = nullptr;
    QList<Decimal> m_noeKalaKeys;
    bool m_combosBound = false;
};

}  // namespace vemak::accounting
