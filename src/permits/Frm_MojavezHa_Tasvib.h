#pragma once
// The approval of movement permits (and, on the request settings, of distribution requests,
// which are approved without a number or price question by "SP_Insert_OR"): an approver lists the permits past confirmation whose
// confirmer he supervises, checks their approved counts against stock, and approves one with
// its final number in one transaction, voids it, sends an approved one back to preparation or
// closes its rows. The stage frame does the rest.
//
// The approval writes the state, the number series' counter and the number together or not
// at all: a refusal of the state change, a blank number or any error inside rolls all back
// and is said, and nothing after it runs.

#include "permits/MojavezStageScreen.h"
#include "platform/datalib/Recordset.h"

#include <memory>

namespace vemak::permits {

class Frm_MojavezHa_Tasvib : public MojavezStageScreen {
    Q_OBJECT
public:
    static const QString kStockCaption;
    static const QString kNoNumber;
    static const QString kPriceQuestion;

    Frm_MojavezHa_Tasvib();
    static StageSettings approvalSettings();

    void cmdTasvib_Click();
    void cmdEbtal_Click();
    void Cmd_Ret_Tanzim_Click();
    void cmdCloseMojavezHa_Click();
    void Cmd_Exit_Click();

    // Whether the user may approve the permit last shown with its warehouse.
    bool mayApprove() const { return m_mayApprove; }
    // The list of the goods the last stock check found above stock.
    dataview::CXDataView *stockList() const { return m_stock.get(); }

    QPushButton *cmdTasvib = nullptr;
    QPushButton *cmdEbtal = nullptr;
    QPushButton *Cmd_Ret_Tanzim = nullptr;
    QPushButton *cmdCloseMojavezHa = nullptr;
    QGroupBox *Fra_CheckMojoodiOK = nullptr;
    QWidget *PicGMojoodi = nullptr;
    QWidget *PicNMojoodi = nullptr;
    QPushButton *Cmd_Exit = nullptr;

protected:
    // A screen of the same stage on other records (the distribution requests).
    explicit Frm_MojavezHa_Tasvib(StageSettings settings);

    void resizeEvent(QResizeEvent *event) override;

    void stageShown(bool prepare, bool confirm, bool approve, qint64 state) override;
    void rowsCommandsShown(bool fetched) override;
    void afterViewsBuilt() override;
    void unloadLast() override;

private:
    void rowShown(bool fetched);
    bool stockFits();
    // Puts the stock-check frame over the header's panel, above the stage buttons.
    void placeStockFrame();
    void approve();
    void approveRequest();

    bool m_mayApprove = false;
    std::unique_ptr<dataview::CXDataView> m_stock;
    datalib::Recordset m_stockRows;
};

}  // namespace vemak::permits
