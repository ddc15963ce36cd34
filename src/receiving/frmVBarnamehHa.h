#pragma once
// The arrival-notice report ("گزارش اطلاعيه ورود"): the notices' goods rows of the chosen
// warehouses between two dates, by state, laboratory rule, goods range and counterparty,
// through "spr_VBarnamehHa" (or "spr_VBarnamehHaSys" with the registration data, offered
// only with exactly 15 on "frmSystemfld_VBarnamehHa"), with the entered and sent totals when a
// listed from-goods is chosen.
//
// Built of the report kit's parts rather than on its frame: this screen has no warehouse-type
// filter, checks the warehouses before the dates in one box and defaults to yesterday.
// - The warehouse list holds the user's enabled warehouses only (a user taken off a
//   warehouse no longer reads its notices there).

#include "dataview/ReportCall.h"
#include "dataview/ReportViewerKit.h"
#include "session/ScreenBase.h"

#include <memory>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::dataview {
class KeyList;
}

namespace vemak::receiving {

class frmVBarnamehHa : public session::ScreenBase, public dataview::ReportWindow {
    Q_OBJECT
public:
    frmVBarnamehHa();
    ~frmVBarnamehHa() override;

    void Form_Load() override;

    void cmdOK_Click();
    void CmdSel_Click(int Index);

    // The last call run, for the log and the tests.
    const dataview::ReportCall *lastCall() const { return m_lastCall.get(); }

    dataview::KeyList *lstVemak = nullptr;
    QRadioButton *optVaziat1 = nullptr;  // "نهايي"
    QRadioButton *optVaziat2 = nullptr;  // "موقت و نهايي"
    QRadioButton *opnAzmayesh1 = nullptr;
    QRadioButton *opnAzmayesh2 = nullptr;
    QRadioButton *opnAzmayesh3 = nullptr;
    QRadioButton *opnAzmayeshAll = nullptr;
    datalib::DataCombo *dbcFKala = nullptr;
    datalib::DataCombo *dbcTKala = nullptr;
    datalib::DataCombo *dcbTarafSanad = nullptr;
    QGroupBox *frmSystemfld_VBarnamehHa = nullptr;
    QRadioButton *optVaziat0 = nullptr;  // "بله"
    QRadioButton *optVaziat3 = nullptr;  // "خير"
    QGroupBox *frameSum = nullptr;
    QLabel *lblSumVorood = nullptr;
    QLabel *lblSumErsal = nullptr;

protected:
    void unloadMore() override;

private:
    dataview::ReportCall reportCall(const QString &from, const QString &to) const;
    void showTotals();

    std::unique_ptr<dataview::ReportCall> m_lastCall;
};

}  // namespace vemak::receiving
