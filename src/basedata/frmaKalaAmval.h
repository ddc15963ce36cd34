#pragma once
// The asset goods screen: the goods of aKala as the goods screen shows them, where only the
// asset flag (st1) and the asset code (st2, without blanks) can be changed. Nothing is made
// or deleted here; finally inactive goods are listed too, and cannot be edited. Edits are
// saved by the view's own UPDATE; each write gives one audit line of fourteen values.
//
// The goods' procurement request type is shown only at the head office ("وماک دفتر مركزي",
// compared as exact text with the session's location name), read from the procurement
// database's request types; elsewhere the combo and its label are hidden and nothing is read.

#include "basedata/GoodsWindow.h"

class QLineEdit;
class QRadioButton;

namespace vemak::basedata {

class frmaKalaAmval : public GoodsWindow {
    Q_OBJECT
public:
    static const QString kLogFieldNames;
    // The only location whose users see the goods' procurement request type here.
    static const QString kHeadOffice;

    frmaKalaAmval();
    ~frmaKalaAmval() override;

    void Form_Load() override;

    QLineEdit *txtSt2 = nullptr;
    QRadioButton *opnAzmayesh3 = nullptr;
    // The read-only boxes of the sales and finance codes.
    QLineEdit *txtForooshCode = nullptr;
    QLineEdit *txtACC_DET_CODE = nullptr;
    QLineEdit *txtCost_CODE = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDataView();
    void unloadLast() override;

    ViewAudit m_audit{kLogFieldNames};
};

}  // namespace vemak::basedata
