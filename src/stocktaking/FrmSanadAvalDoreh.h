#pragma once
// The opening-quantity document of a new year (caption "ثبت موجودي مقداري اول دوره"): the
// periods from a date in states 4 to 6 above, the rows of the selected period's opening
// document below, and two actions carried out by the server: issue the opening document
// from a period whose surplus and shortage documents exist, and delete it again within the
// deletion window of the preference `SanadAvalDoreh` (CorrectionRules.h).
//
// Mends:
//  - the new-year box takes two digits or four (13yy, 14yy) and refuses anything else with
//    a message; after year 99 it shows 00 (also at load in the working year 1399), and the
//    old year passed is the new one's predecessor in two digits (99 for 00);
//  - the opening rows are those of the period's own document (its number bound as text,
//    with its warehouse and type), not any document of that number;
//  - the buttons follow the selected period from the first show; Delete reads the period
//    again when pressed and goes on only while it is issued with a document number;
//  - the procedures' errors are shown, and so is an issue that wrote nothing.

#include "dataview/CXDataView.h"
#include "dataview/CXViewer.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DateCtrl;
class FlexGrid;
}  // namespace vemak::datalib

namespace vemak::stocktaking {

// The two digits of the year after `twoDigitYear` (00 after 99).
int nextTwoDigitYear(int twoDigitYear);
// The new year as the box holds it, read as two digits: "96" and "1396" give 96, "1400"
// gives 0; nullopt for an empty box or anything but two digits or 13yy/14yy.
std::optional<int> newYearOfBox(const QString &text);
// The box's text of a two-digit year ("00", "96").
QString yearBoxText(int twoDigitYear);

class FrmSanadAvalDoreh : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;

    FrmSanadAvalDoreh();
    ~FrmSanadAvalDoreh() override;

    void Form_Load() override;
    void flxradifeSanad_RowColChange();
    void CmdSelect_Click();
    void cmdTaeed_Click();
    void CmdDelete_Click();

    dataview::CXDataView *DV_aVemakGardani() const { return m_periods; }
    dataview::CXDataView *DV_AvalDoreh() const { return m_rows; }
    dataview::CXViewer *Vi_sp_InsertAsnadAvalDoreh() const { return m_temporary.get(); }
    datalib::FlexGrid *flxradifeSanad() const { return m_grid; }
    datalib::DateCtrl *dateControl() const { return m_fromDate.get(); }

    QWidget *picGrid = nullptr;
    QWidget *PicVemakGardani = nullptr;
    QWidget *picNavigation = nullptr;
    QWidget *Picture2 = nullptr;
    QWidget *PicAvalDoreh = nullptr;
    QWidget *picNavigation1 = nullptr;
    QWidget *picGridDi = nullptr;
    QWidget *PicPref = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtFDate = nullptr;
    QLineEdit *txtTDate = nullptr;
    QGroupBox *fraVaziyat4 = nullptr;
    QPushButton *CmdSelect = nullptr;
    QPushButton *cmdTaeed = nullptr;
    QPushButton *CmdDelete = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdNext = nullptr;

protected:
    void unloadLast() override;

private:
    void buildOpeningViews();
    void DV_aVemakGardani_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched);
    void setPeriodFilter();
    void refreshPeriods();
    void showTemporary(bool on);
    bool deleteRight() const;

    dataview::CXDataView *m_periods = nullptr;
    dataview::CXDataView *m_rows = nullptr;
    std::unique_ptr<dataview::CXViewer> m_temporary;
    std::unique_ptr<dataview::CXViewer> m_pref;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    datalib::FlexGrid *m_grid = nullptr;
    datalib::Recordset m_temporaryRows;
    datalib::Recordset m_prefRows;
};

}  // namespace vemak::stocktaking
