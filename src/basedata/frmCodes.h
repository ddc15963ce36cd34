#pragma once
// The base-information screen: the small code tables of the system (goods groups and kinds,
// product kinds, units, warehouses and their types, waste kinds, counterparties and their
// unit types, and read-only lists of the goods and of their ordering parameters) in one data
// view that is configured anew whenever the user picks another tab.
//
// Tabs. Three main tabs each hold a row of sub-tabs; a pair selects one table by its tab
// code (main tab index x 16 + sub-tab index). A main tab shows the sub-tab its control
// stands on, so the first visit of a main tab shows the one set at design time. A tab change
// while the view edits a row is refused: the clicked control goes back to its previous tab
// once, and the click event of that undo changes nothing and starts no second undo.
//
// The grid lies in the page of the current sub-tab, placed there by layout (tab headers of
// any number of rows are allowed for by the tab control itself). The detail area belongs to
// the goods page and shows only there; every tab is edited in the grid.
//
// Around the view's commands, on every editable tab: Unqstr = NormalizeText(Dsc) on Save,
// the old image taken when Edit or Delete is pressed while browsing, and one audit line per
// write with the tab's field list. Warehouses get a code only while a new one is entered.
// Counterparties: the editing user is set on Edit, the finance-code rule below, and the
// contractor button opens the counterparty's procurement access through the main window.
//
// The finance-code rule. A user with update on "ACC_DET_CODE" and without insert on
// "aTarafeSanad" works with the view's mask lowered to 2 (edit only): code, name, kind flags
// and unit type stay as they are, and the detail and value-centre codes change only on an
// active counterparty (IsProjeh). When that user lacks update on "aTarafeSanad" as well,
// nothing but those two codes is editable: the lowered mask must not open addresses and
// identifiers to a user who may only look at counterparties. A user without update on
// "ACC_DET_CODE" cannot change the two codes of a stored counterparty. In the grid a field
// is closed to editing by its lock; the locks are set for each row shown (so the cell that
// typing would open is closed already) and again on Edit.

#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"

#include <QHash>
#include <initializer_list>
#include <QWidget>
#include <memory>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemak::basedata {

class frmCodes : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    // The tab codes of the catalogue.
    enum TabCode : qint16 {
        kGoods = 0,
        kGoodsGroups = 1,
        kGoodsKinds = 2,
        kProductKinds = 3,
        kUnits = 4,
        kOrderingParameters = 5,
        kWarehouses = 16,
        kWarehouseTypes = 17,
        kWasteKinds = 18,
        kCounterparties = 32,
        kUnitTypes = 33,
    };

    frmCodes();
    ~frmCodes() override;

    void Form_Load() override;
    void Form_Unload();

    dataview::CXDataView *DataView() const { return m_dv.get(); }
    // The code of the configuration in force; -1 before the first.
    qint16 CurrentTabCode() const { return m_currentTabCode; }
    QString LogFieldNames() const { return m_logFieldNames; }

    // Configures the view for the tab pair the controls stand on: true when it did, false
    // when nothing changed (the same code, or a row being edited).
    bool SetupTabView();
    // The click of a tab control, with the tab shown before the click.
    void HandleTabClick(QTabWidget *control, int previousTab);
    // The tab's snapshot fields of the current (or edited) row, as the audit line takes them.
    QString BuildTabSnapshot();

    void cmdExcel_Click();
    void Command1_Click();

    QTabWidget *sstBase = nullptr;
    QTabWidget *sstKala = nullptr;
    QTabWidget *sstVemak = nullptr;
    QTabWidget *sstTarafeSanad = nullptr;
    QWidget *picGrid = nullptr;
    QWidget *picGridDtl = nullptr;
    QWidget *picCommands = nullptr;
    QWidget *picNavigation = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *Command1 = nullptr;
    QGroupBox *fraVaziyat = nullptr;
    QRadioButton *opnVaziyat1 = nullptr;
    QRadioButton *opnVaziyat2 = nullptr;
    QRadioButton *opnVaziyat3 = nullptr;
    QGroupBox *fraNoeAmaliat = nullptr;
    QRadioButton *opnNoeAmaliat0 = nullptr;
    QRadioButton *opnNoeAmaliat1 = nullptr;
    QGroupBox *FraManbaeTahiyeh = nullptr;
    QRadioButton *opnManbaeTahiyeh1 = nullptr;
    QRadioButton *opnManbaeTahiyeh2 = nullptr;
    QRadioButton *opnManbaeTahiyeh3 = nullptr;
    QGroupBox *frmAmval = nullptr;
    QRadioButton *OptYes = nullptr;
    QRadioButton *OptNo = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct TabSpec;
    static const TabSpec *tabSpec(qint16 code);
    void configure(const TabSpec &tab);
    void applyOptionTabOrder();
    void PlaceGridOverTab(QTabWidget *subTabs);
    QTabWidget *subTabsOf(int mainTab) const;
    // The finance-code rule on the fields of the counterparty tab, for a row whose active
    // flag is `active`.
    void applyFinanceCodeRule(bool active);
    void setFieldsLocked(std::initializer_list<const char *> names, bool locked);

    void DataView_CommandClick(int aCommand, bool &aCancel);
    void DataView_AfterSPExecute();
    void DataView_AfterCommandClick(int aCommand);
    void DataView_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched);

    std::unique_ptr<dataview::CXDataView> m_dv;
    qint16 m_currentTabCode = -1;
    bool m_revertingTab = false;
    QString m_logFieldNames;
    QString m_logOldValues;
    QString m_logNewValues;
    bool m_recordWritten = false;
    QHash<QTabWidget *, int> m_shownTab;  // each tab control's tab before its latest click
};

}  // namespace vemak::basedata
