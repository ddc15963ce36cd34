#pragma once
// The material alarm report: goods with their desired stock level, their stock and the stock
// as a percentage of the level, per warehouse and goods or per goods over every warehouse.
// Each row's text takes the colour of its percentage's band and four labels count the bands;
// the list saves as tab-separated text. The figures are the server's views; the screen only
// colours and counts.
//
// No kind chosen yet (as at opening) lists nothing: an empty key list is no condition the
// database takes. Choosing a kind lists and colours its goods.

#include "session/ScreenBase.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>
#include <array>

class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
class FlexGrid;
}  // namespace vemak::datalib

namespace vemak::monitoring {

class Frm_DisplayAlarm : public session::ScreenBase {
    Q_OBJECT
public:
    // The bands in the order they are tested.
    enum Band { Red = 0, Yellow = 1, Black = 2, Blue = 3 };

    Frm_DisplayAlarm();

    void Form_Load() override;

    // A cell's percentage read as a leading number (blanks skipped, a sign, digits and one
    // decimal point; any other character, a thousands separator too, ends it; no number is
    // 0), held to four decimal places: the result is in ten-thousandths.
    static qint64 percentOf(const QString &text);
    static Band bandOf(const QString &text);
    // The band's text colour as a Windows colour value (red in the low byte).
    static quint32 bandColour(Band band);

    void BindItemTypeCombo();
    void InitAlarmView();
    void FilterItemsByType();
    void SetAlarmLayout();
    void FormatAlarmGrid();
    void ColorAlarmRows();
    void cmdReportToExcel_Click();
    void mFlex_DblClick();

    dataview::CXDataView *view() const { return m_dv; }
    datalib::FlexGrid *grid() const { return mFlex; }
    int bandCount(Band band) const { return m_counts[band]; }
    // The stock list of the last double click, while it is open.
    QDialog *stockList() const { return m_stockList; }

    QGroupBox *fraVemak = nullptr;
    datalib::DataCombo *DcbNoeKala = nullptr;
    QCheckBox *ChkTafkik = nullptr;
    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QWidget *PicN = nullptr;
    QPushButton *cmdReportToExcel = nullptr;
    // 0 yellow, 1 black, 2 red, 3 blue.
    std::array<QLabel *, 4> lblYellow{};

private:
    void applyFilter();

    dataview::CXDataView *m_dv = nullptr;
    datalib::FlexGrid *mFlex = nullptr;
    QVariant m_kind;
    std::array<int, 4> m_counts{};
    QPointer<QDialog> m_stockList;
};

}  // namespace vemak::monitoring
