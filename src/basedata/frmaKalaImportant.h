#pragma once
// Importance factors of goods (aKalaImportant) for the procurement staff's bonus: for the
// goods item shown in the read-only goods list, its dated factors, edited in their grid.
// The goods list may be narrowed to goods that have a factor; the factors of the goods item
// may be narrowed to those dated on or after a day, which the date box must hold as a valid
// date. The stored six-digit dates are compared by the real year (00-49 are 1400-1449).

#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vemak::core {
class ShamsiD;
}

namespace vemak::basedata {

class frmaKalaImportant : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    static const QString kBadDateMessage;

    frmaKalaImportant();
    ~frmaKalaImportant() override;

    void Form_Load() override;
    void Form_Unload();

    // The first day of the current Shamsi year as the date box holds it (yymmdd).
    static QString firstDayOfYear();

    dataview::CXDataView *goods() const { return m_kala.get(); }
    dataview::CXDataView *factors() const { return m_factors.get(); }

    void Chk_JustActiveKala_Click();
    void CmdFilterDate_Click();

    QWidget *Pic_1 = nullptr;
    QWidget *Pic_2 = nullptr;
    QWidget *picKalaImportant = nullptr;
    QWidget *PicComand = nullptr;
    QWidget *picNav = nullptr;
    QCheckBox *Chk_JustActiveKala = nullptr;
    QLabel *lblFdate = nullptr;
    core::ShamsiD *TxtFdate = nullptr;
    QPushButton *CmdFilterDate = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void DV_kala_FillDetailsWithData(bool aFetched);

    std::unique_ptr<dataview::CXDataView> m_kala;
    std::unique_ptr<dataview::CXDataView> m_factors;
};

}  // namespace vemak::basedata
