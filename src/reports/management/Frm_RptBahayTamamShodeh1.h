#pragma once
// The finished-goods cost window: the versions of the computation, the computation of a new
// one for a Shamsi year and month by one of five methods, the fixed-price import it may read,
// and the result area whose views and printouts show a version's rows.
//
// The window opens compact (the top band only); ShowResultArea grows it by the result area's
// height once and shrinks it once. A version is deleted only through
// "Delete_BahayTamamshodeh_Danger", by the holders of its full right, so no version loses its
// master row and keeps its results; for everyone else the list is view-only.
//
// Its older form Frm_RptBahayTamamShodeh is this class with kOlderCostWindow: the versions
// list in their natural order, the computation by year and month alone, and the three report
// buttons printing straight from the chosen version's rows.

#include "dataview/ReportCall.h"
#include "reports/management/CostWindowProfile.h"
#include "platform/base/Decimal.h"
#include "session/ScreenBase.h"

#include <QList>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vemak::reportman {
class Report;
}

namespace vemak::reports {

class Frm_RptBahayTamamShodeh1 : public session::ScreenBase {
    Q_OBJECT
public:
    // The client area when compact, and the result area's height (LblSize), in twips.
    static constexpr int kCompactWidthTwips = 14940;
    static constexpr int kCompactHeightTwips = 2580;
    static constexpr int kResultAreaTwips = 6735;

    explicit Frm_RptBahayTamamShodeh1(const CostWindowProfile &profile = kLiveCostWindow);
    ~Frm_RptBahayTamamShodeh1() override;

    const CostWindowProfile &profile() const { return m_profile; }

    void Form_Load() override;

    void Cmd_Mohasebe_Click();
    void CmdGetKalaFixedPrice_Click();
    void CmdSelect_Click(int index);
    void ShowResultArea(bool open);

    // The result views of the chosen version; none runs without a chosen version.
    void Cmd_BahayTamamShode_Click();
    void Cmd_KalaSakhteShodeh_Click();
    void Cmd_MavadAvaliyehMasrafShodeDarTolid_Click();
    void Cmd_RialResid_Click();
    void cmdExcel_Click();
    void FormatResultGrid();
    // The rows of the summary switch, the version key bound: " where Bt_MasterID = ? and  Sarjam = 1 ".
    QString SummaryRowsCondition() const;
    // The selected warehouses' keys (every one when none is selected) as " 12.101 , 13.101".
    QString warehouseKeyList() const;
    // 1 cost, 2 manufactured goods, 4 raw materials, 5 valued receipts; 0 before any view.
    int viewKind() const { return m_viewKind; }

    // The printouts: the cost and manufactured-goods reports by the print command, the
    // statement by its button, one product's detail by the detail button.
    void Cmd_SodZiyan_Click();
    void Rpt_Setting_Std_Bahaytamamshodeh();
    void PrintCostReport();
    void PrintManufacturedGoodsReport();
    void PrintProfitAndLossReport();
    // The printout on show; null when none.
    reportman::Report *shownReport() const;

    // The method of the chosen option; 0 when none is chosen.
    int chosenMethod() const;
    // The computation's call for the chosen year, month and method and the session's user;
    // without methods, the year's two digits and the month number.
    dataview::ReportCall computationCall() const;
    // Its text as the window composes it, for the log and the tests.
    QString computationText() const;

    dataview::CXDataView *versionsView() const { return m_versions; }
    dataview::CXDataView *resultView() const { return DV_Detail; }
    const QList<Decimal> &warehouseKeys() const { return m_warehouseKeys; }

    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QWidget *PicN = nullptr;
    QGroupBox *Frm_Mohasebe = nullptr;
    QComboBox *cmbSal = nullptr;
    QComboBox *cmbMah = nullptr;
    QRadioButton *OptMethod[5] = {};
    QPushButton *CmdGetKalaFixedPrice = nullptr;
    QPushButton *Cmd_Mohasebe = nullptr;
    QGroupBox *Frame2 = nullptr;
    QCheckBox *ChkVahedbeVahed = nullptr;
    QListWidget *lstVemak = nullptr;
    QToolButton *CmdSelect3 = nullptr;
    QToolButton *CmdSelect2 = nullptr;
    QPushButton *Cmd_BahayTamamShode = nullptr;
    QPushButton *Cmd_KalaSakhteShodeh = nullptr;
    QPushButton *Cmd_MavadAvaliyehMasrafShodeDarTolid = nullptr;
    QPushButton *Cmd_RialResid = nullptr;
    QPushButton *Cmd_SodZiyan = nullptr;
    QCheckBox *Chk_Sarjam = nullptr;
    QCheckBox *Chk_Print = nullptr;
    QLabel *LblTitle = nullptr;
    QWidget *ResultArea = nullptr;
    QWidget *PicGR = nullptr;
    QWidget *PicCR = nullptr;
    QWidget *PicNR = nullptr;
    QPushButton *Cmd_Rpt_RizResiddaryaftmahsolaztolid = nullptr;
    QPushButton *Cmd_BahayeTamamShode_Nemodar = nullptr;
    QPushButton *cmdExcel = nullptr;

protected:
    void unloadMore() override;

private:
    const CostWindowProfile &m_profile;
    void buildVersionsView();
    void applyRights();
    void fillWarehouseList();
    void moveToVersion(const QVariant &id);
    void setTitle(const QString &text);
    QVariant chosenVersion() const;
    // Runs a result query into DV_Detail; a failure shows the server's message and empties it.
    bool showRows(const QString &sql, const QVariantList &params, bool handOver);
    // A view's steps: the hourglass, the progress title where it shows, the rows, the layout.
    void openView(int kind, QPushButton *button, const QString &sql, const QVariantList &params, bool handOver, bool collecting);
    void DV_Detail_CommandClick(int command, bool &cancel);
    // Runs a printout's query; a failure says why and gives false.
    bool fetchPrintRows(const QString &sql, const QVariantList &params);
    // The same under the hourglass.
    bool printRows(const QString &sql, const QVariantList &params);
    void showCostPrint(std::unique_ptr<reportman::Report> report, const QString &tail);

    dataview::CXDataView *m_versions = nullptr;
    dataview::CXDataView *DV_Detail = nullptr;
    QList<Decimal> m_warehouseKeys;
    datalib::Recordset m_detailRows;
    datalib::Recordset m_printRows;
    QPointer<reportman::Report> m_report;
    int m_viewKind = 0;
};

}  // namespace vemak::reports
