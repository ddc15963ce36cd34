#pragma once
// The register of document dispatches ("ارسال اسناد"): the current warehouse's dispatches
// (aErsal) edited in a grid, each with the documents it carries (aRadifeErsal) beneath it;
// a band that adds in one call the final documents of a date range, a number range and the
// chosen transaction types ("sp_Insert_aErsal"), and the numbering ("sp_SetShomarehErsal")
// after which a dispatch and its rows are locked. The print-out "Ersal" prints a dispatch.
//
// Rights: "aErsal" for the dispatches, the bulk insert and the numbering (update), and the
// print (see FillDetailsWithData); "aRadifeErsal" for the rows. The document combo offers
// the warehouse's final documents of the server's current Shamsi year, values bound.

#include "session/ScreenBase.h"

#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vemak::datalib {
class DateCtrl;
class FieldValues;
}

namespace vemak::documents {

class Frm_Ersal : public session::ScreenBase {
    Q_OBJECT
public:
    Frm_Ersal();
    ~Frm_Ersal() override;

    void Form_Load() override;

    dataview::CXDataView *DV_aErsal() const { return m_ersal; }
    dataview::CXDataView *DV_aRadifeErsal() const { return m_rows; }
    datalib::DateCtrl *FromDateCtrl() const { return m_from.get(); }
    datalib::DateCtrl *ToDateCtrl() const { return m_to.get(); }
    const std::vector<qint32> &TarakoneshCodes() const { return m_codes; }
    // The transaction list text the bulk insert sends for the current selection.
    QString tarakoneshList() const;

    void cmdDarj_Click();
    void cmdInsertShomareh_Click();

    QWidget *pic_Grid1 = nullptr;
    QWidget *pic_Cmd1 = nullptr;
    QWidget *pic_Nav1 = nullptr;
    QWidget *pic_Grid2 = nullptr;
    QWidget *pic_Cmd2 = nullptr;
    QWidget *pic_Nav2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QGroupBox *frmDarj = nullptr;
    QGroupBox *Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QLineEdit *txtFDate = nullptr;
    QLineEdit *txtTDate = nullptr;
    QLineEdit *txtFShomareh = nullptr;
    QLineEdit *txtTShomareh = nullptr;
    QListWidget *lstTarakonesh1 = nullptr;
    QPushButton *cmdDarj = nullptr;
    QPushButton *cmdInsertShomareh = nullptr;

protected:
    void unloadLast() override;

private:
    void InitDataViews();
    void DV_aErsal_FillDetailsWithData(const datalib::FieldValues &aClip);
    void DV_aErsal_CommandClick(int aCommand, bool &aCancel);
    void DV_aRadifeErsal_BindDBComponent(QObject *aComponent);
    void fillTarakoneshList();

    dataview::CXDataView *m_ersal = nullptr;
    dataview::CXDataView *m_rows = nullptr;
    QObject *dbcSanad = nullptr;
    std::unique_ptr<datalib::DateCtrl> m_from;
    std::unique_ptr<datalib::DateCtrl> m_to;
    std::vector<qint32> m_codes;
};

}  // namespace vemak::documents
