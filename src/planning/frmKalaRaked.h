#pragma once
// The two slow-moving goods reports on the report filter panel: the quantity report
// (frmKalaRaked, every warehouse the procedure finds) and the money report (frmRialKalaRaked,
// one required warehouse and type). Both send the dates, the goods range, the basis with its
// maxima, the three day windows and the receipt types left out; the procedure decides which
// goods are slow-moving and what columns come back. Esc runs the report (the run button is
// the screens' cancel button); Enter moves on.

#include "dataview/ReportFilterPanel.h"

class QRadioButton;

namespace vemak::planning {

class SlowMovingGoodsReport : public dataview::ReportFilterPanel {
    Q_OBJECT
public:
    dataview::KeyList *lstTarakonesh1 = nullptr;
    QLineEdit *txtMasref = nullptr;
    QLineEdit *txtGardesh = nullptr;
    QRadioButton *optVaziat1 = nullptr;
    QRadioButton *optVaziat2 = nullptr;
    QLineEdit *txtBeforDay = nullptr;
    QLineEdit *txtAfter = nullptr;
    QLineEdit *txtBeforDayMasraf = nullptr;

protected:
    SlowMovingGoodsReport(Member member, QString procedure);

    void loadOwnFilters(datalib::Connection &connection) override;
    dataview::ReportCall reportCall(const QString &from, const QString &to) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_procedure;
};

class frmKalaRaked : public SlowMovingGoodsReport {
    Q_OBJECT
public:
    frmKalaRaked();
};

}  // namespace vemak::planning
