#pragma once
// Count entry (caption "ثبت شمارش" and the count's name): one window per count number
// (ShomareshNo 0 first, 1 second, 2 final count), taken from the opener before the load.
// Above, the periods of the current warehouse that are ready for this count; below, their
// count lines, where the user types this count's quantity and nothing else, narrows the
// list, prints the count sheets, finalises the count, copies the previous count into the
// empty ones and, with the right "CmdMakeTemp", makes a final count temporary again.
//
// Everything that differs between the counts is read from countSpec (CountRules.h); the
// enable rules are countOffer, run each time a period is shown or re-read.
//
// - The zero-line removal runs only after the final count was really finalised (the period
//   re-read shows it final): it counts the lines of the period whose book stock and three
//   counts are all 0, asks with that number, and deletes them on Yes only.
// - The count sheets bind the period key and print nothing while no period is shown; the
//   uncounted sheet takes the lines whose count is empty or 0.
// - After a save the grid stays on the line saved; one the list option no longer lists (a
//   count typed into the uncounted lines) leaves it on the line that took its place.

#include "session/ScreenBase.h"
#include "stocktaking/CountRules.h"

#include <QList>
#include <QVariant>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::stocktaking {

class frmShomaresh : public session::ScreenBase {
    Q_OBJECT
    Q_PROPERTY(qint16 ShomareshNo MEMBER ShomareshNo)
public:
    static const QString kCaption;

    frmShomaresh();
    ~frmShomaresh() override;

    void Form_Load() override;

    void CmdVaziyat_Click();
    void CmdMakeTemp_Click();
    void cmdDarj_Click();
    void OptShomaresh_Click(int index);
    void Chk_Shomaresh_Click();
    void cmdPrintAll_Click();
    void cmdPrint_Click();

    dataview::CXDataView *DV_aVemakGardani() const { return m_periods; }
    dataview::CXDataView *DV_aShomaresh() const { return m_lines; }
    const CountSpec &rule() const { return countSpec(ShomareshNo); }
    QString BaseFilter() const { return m_baseFilter; }
    QString ZeroLinesFilter() const { return m_zeroLinesFilter; }

    qint16 ShomareshNo = 0;

    QTabWidget *sstParent = nullptr;
    QTabWidget *sstChild2 = nullptr;
    QWidget *picGrid = nullptr;
    QWidget *picDetails = nullptr;
    QWidget *picCommands = nullptr;
    QWidget *picGrid2 = nullptr;
    QWidget *picDetails2 = nullptr;
    QWidget *picCommands2 = nullptr;
    QWidget *picNavigation = nullptr;
    QLineEdit *txtDate = nullptr;
    datalib::DataCombo *dcbVemakID = nullptr;
    datalib::DataCombo *dcbNoeVemakID = nullptr;
    QLineEdit *txtShomarehBargID = nullptr;
    datalib::DataCombo *dcbKalaID = nullptr;
    datalib::DataCombo *dcbVahedeSanjeshID = nullptr;
    QLineEdit *txtVemakGardaniID2 = nullptr;
    QLineEdit *txtShomaresh[3] = {nullptr, nullptr, nullptr};
    QPushButton *CmdVaziyat = nullptr;
    QPushButton *CmdMakeTemp = nullptr;
    QPushButton *CmdDarj = nullptr;
    QPushButton *cmdPrintAll = nullptr;
    QPushButton *cmdPrint = nullptr;
    QCheckBox *Chk_Shomaresh = nullptr;
    QList<QRadioButton *> OptShomaresh;
    QGroupBox *fraPaper = nullptr;
    QList<QRadioButton *> OptPaper;

private:
    void BuildCountViews();
    void ArrangeCountScreen();
    void DV_aVemakGardani_FillDetailsWithData(const datalib::FieldValues &aClip);
    void DV_aShomaresh_CommandClick(int aCommand);
    void keepPlaceAfterSave(int aCommand);
    void DV_aShomaresh_FillDetailsWithData();
    void DV_aShomaresh_GetDataValidation(const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs);
    void DV_aShomaresh_BindDBComponent(QObject *aComponent);

    QVariant periodKey() const;
    bool hasPeriod() const;
    bool yes(const QString &question);
    void setLineFilter(const QString &filter);
    void removeZeroLines();
    void PrintCountSheets(bool uncountedOnly);

    dataview::CXDataView *m_periods = nullptr;
    dataview::CXDataView *m_lines = nullptr;
    // The line being saved and its place in the list, until the save is done.
    QVariant m_savedLine;
    qint64 m_savedPlace = -1;
    QString m_baseFilter;
    QString m_zeroLinesFilter;
};

}  // namespace vemak::stocktaking
