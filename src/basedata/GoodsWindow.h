#pragma once
// The windows over the goods rows of aKala (the goods screen frmaKala and the asset goods
// screen frmaKalaAmval): the view DV_aKala built into the grid, the detail panel and the
// bars; the first boxes of the panel, made in this order (their tab order) and laid out in
// its first three rows: the code, the name, the Latin name, the unit, the kind, the group,
// the product kind, the weight and the volume; the six option frames, laid side by side in
// one row; F1 without Shift, Ctrl or Alt; the grid's export. Each window makes the rest of
// its panel and its own bar buttons around them.

#include "basedata/GoodsScreens.h"
#include "session/ScreenBase.h"

#include <initializer_list>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::basedata {

class GoodsWindow : public session::ScreenBase {
public:
    dataview::CXDataView *DV_aKala() const { return m_dv; }
    void cmdExcel_Click();

    QWidget *picGrd_aKala = nullptr;
    QWidget *picDtl_aKala = nullptr;
    QWidget *picCommands = nullptr;
    QWidget *picNavigation = nullptr;
    QLineEdit *txtKalaCode = nullptr;
    QLineEdit *txtDsc = nullptr;
    QLineEdit *txtMoshakhasat = nullptr;
    datalib::DataCombo *dcbVahedeSanjeshID = nullptr;
    datalib::DataCombo *dcbNoeKalaID = nullptr;
    datalib::DataCombo *dcbGorooheKalaID = nullptr;
    datalib::DataCombo *dcbNoeMahsoolID = nullptr;
    QLineEdit *txtvazn = nullptr;
    QLineEdit *txthajm = nullptr;
    QGroupBox *fraNoeAmaliat = nullptr;
    QRadioButton *opnNoeAmaliat0 = nullptr;
    QRadioButton *opnNoeAmaliat1 = nullptr;
    QGroupBox *FraManbaeTahiyeh = nullptr;
    QRadioButton *opnManbaeTahiyeh1 = nullptr;
    QRadioButton *opnManbaeTahiyeh2 = nullptr;
    QRadioButton *opnManbaeTahiyeh3 = nullptr;
    QGroupBox *fraVaziyat = nullptr;
    QRadioButton *opnVaziyat1 = nullptr;
    QRadioButton *opnVaziyat2 = nullptr;
    QRadioButton *opnVaziyat3 = nullptr;
    QGroupBox *frmSt3 = nullptr;
    QRadioButton *Option2 = nullptr;  // "خير"
    QRadioButton *Option1 = nullptr;  // "بله"
    QGroupBox *frmAzmayesh = nullptr;
    QRadioButton *opnAzmayesh1 = nullptr;
    QRadioButton *opnAzmayesh2 = nullptr;
    QGroupBox *frmAmval = nullptr;
    QRadioButton *OptNo = nullptr;
    QRadioButton *OptYes = nullptr;
    QLineEdit *txtNoInPackage = nullptr;
    QLineEdit *txtDate = nullptr;
    QLabel *Label1 = nullptr;
    datalib::DataCombo *dcbNoeDarkhastDededizer = nullptr;
    QPushButton *cmdExcel = nullptr;

protected:
    GoodsWindow(const char *name, const QString &title, const QString &helpTopic);

    // The two windows caption the frames each in its own words, blanks included, and offer
    // their own laboratory choices after "اختياري" (named opnAzmayesh2, opnAzmayesh3 and on).
    struct OptionFrameCaptions {
        QString noeAmaliat;
        QString manbaeTahiyeh;
        QString vaziyat;
        QString st3;
        QString azmayesh;
        QString amval;
        QList<QString> laterAzmayeshOptions;
    };
    // The frames and their options, made in their tab order; returns the laboratory's
    // choices after the first.
    QList<QRadioButton *> makeOptionFrames(const OptionFrameCaptions &captions);
    void layOutOptionFrames(int row);

    // The panel's grid with the first boxes in its first three rows; place() adds a
    // captioned box beside them (a column holds a caption and its box).
    void layOutFirstBoxes();
    void place(int row, int col, const QString &caption, QWidget *control);
    // The grid above the panel, the bars below it with `besideBars` after them.
    void layOutWindow(std::initializer_list<QWidget *> besideBars, int width, int height);
    // The view of aKala made on the grid, the panel and the bars.
    dataview::CXDataView &newGoodsView(int options);
    // A window that holds more releases it after calling this.
    void unloadLast() override;

    QGridLayout *m_panel = nullptr;
    dataview::CXDataView *m_dv = nullptr;
};

}  // namespace vemak::basedata
