#pragma once
// The stocktaking periods of the current warehouse (caption "وماک گرداني"): the period view
// and, its child, the count lines of the period shown. The user defines a period for a
// warehouse type and date, fills its lines with the goods that moved (tags numbered by the
// server), takes their book stock, prints the count list and tags, and starts, ends or
// cancels it; the server's procedures own every state change and say why they refuse one.
//
// - A period is open for changes while its definition (Vaziyat) is not 4; the commands and
//   buttons follow periodOffer (PeriodRules.h) each time a period is shown or re-read.
// - The duplicate check runs for a new period, and for an edit only when the warehouse,
//   type or date changed: it has no period key and would count the period itself.
// - Deleting the lines re-reads the period first: a definition that became final since the
//   screen showed it keeps its lines.

#include "session/ScreenBase.h"

#include <QVariant>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace vemak::stocktaking {

class frmVemakGardani : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;

    frmVemakGardani();
    ~frmVemakGardani() override;

    void Form_Load() override;

    void cmdDarj_Click();
    void cmdMojoodi_Click();
    void CmdDeleteKala_Click();
    void CmdVaziyat_Click();
    void CmdEndOfVemakGardani_Click();
    void cmdEbtal_Click();
    void cmdPrint_Click();
    void Command1_Click();
    void Command2_Click();

    dataview::CXDataView *DV_aVemakGardani() const { return m_periods; }
    dataview::CXDataView *DV_aShomaresh() const { return m_lines; }

    QWidget *picGrid = nullptr;
    QWidget *picDetails = nullptr;
    QWidget *picCommands = nullptr;
    QWidget *picNavigation = nullptr;
    QWidget *picGrid1 = nullptr;
    QWidget *picCommands1 = nullptr;
    QWidget *picNavigation1 = nullptr;
    QPushButton *CmdVaziyat = nullptr;
    QPushButton *CmdEndOfVemakGardani = nullptr;
    QPushButton *CmdEbtal = nullptr;
    QPushButton *CmdPrint = nullptr;
    QPushButton *cmdDarj = nullptr;
    QPushButton *cmdMojoodi = nullptr;
    QPushButton *CmdDeleteKala = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QCheckBox *Chk_A4 = nullptr;
    QGroupBox *frmVaziyat4 = nullptr;
    QGroupBox *fraVaziyat = nullptr;

private:
    void BuildPeriodViews();
    void DV_aVemakGardani_CommandClick(int aCommand, bool &aCancel);
    void DV_aVemakGardani_FillDetailsWithData(const datalib::FieldValues &aClip);
    void DV_aVemakGardani_GetDataValidation(const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs);
    void DV_aShomaresh_CommandClick(int aCommand, bool &aCancel);
    void DV_aShomaresh_BindDBComponent(QObject *aComponent);

    QVariant periodKey();
    bool hasLines();
    bool yes(const QString &question);
    void changeState(int code);
    void printTags(const QVariant &rowsPerTag);

    dataview::CXDataView *m_periods = nullptr;
    dataview::CXDataView *m_lines = nullptr;
    // The stored warehouse, type and date of the period being edited.
    QVariantList m_editedDefinition;
    bool m_editing = false;
};

}  // namespace vemak::stocktaking
