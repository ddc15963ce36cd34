#pragma once
// The frame of the report screens that run one procedure into a view-only data view and lay
// its grid out with the report grid kit (ReportGrid.h): load, select buttons, goods
// range, run, Excel, Enter and unload. A member describes itself in a `Member` and composes
// its call in `reportCall`; everything else is here.
//
// - Load: Enter moves on as Tab; centred; Tahoma; the frame fix; from date the first day of
//   this year (today's short text with its last four characters "0101"), to date today; the
//   lists (warehouses of the user, types of the user in the current warehouse, every
//   transaction), each row marked; the goods combos; the data view (view only, the member's
//   Init options, no detail box).
// - Goods range: leaving the from combo with a numeric value puts it into the to combo. A
//   run writes the combos' values when at least one holds an entry of its list; a combo that
//   holds none then takes the member's default for its end; with neither, both defaults.
// - Run: the date checks; under the hourglass with the member's buttons off, the call goes
//   to the data view as its bound statement ("exec name ?, ..."), the view refreshes, the
//   buttons come back; then the layout, captions and totals of the kit.
// - Excel: the grid export dialog for the view's grid. Unload: the frame fix undone, combos
//   released, the view ended.

#include "dataview/ReportCall.h"
#include "dataview/ReportGrid.h"
#include "session/ScreenBase.h"

#include <QVariant>
#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace vemak::core {
class ShamsiD;
}
namespace vemak::datalib {
class DataCombo;
}
namespace vemak::dataview {

class KeyList;

class GroupedReportFrame : public session::ScreenBase {
    Q_OBJECT
public:
    enum List { Warehouses = 1, Types = 2, Transactions = 4, Branches = 8 };
    // ActiveGoods: every active goods item as "code_name", bound to its key.
    enum class Goods { None, CodedGoods, FinalProducts, ActiveGoods };

    struct Member {
        const char *objectName;
        QString caption;
        QString frameCaption;
        QString runCaption;
        // The lists offered (List bits), filled warehouses, types, transactions.
        int lists = 0;
        Goods goods = Goods::None;
        // The goods arguments of an end without a chosen goods.
        ReportArg goodsFrom = ReportArg::empty();
        ReportArg goodsTo = ReportArg::empty();
        // The check box's caption; empty: none.
        QString checkCaption;
        // The run button and the check box are off during a run too.
        bool disableRun = false;
        int initOptions = 64;
        // One date (TDate, "تاريخ:"), the only one checked.
        bool singleDate = false;
        ReportGridLayout layout;
        ReportCaptions captions;
        QStringList totals;
    };

    ~GroupedReportFrame() override;

    void Form_Load() override;

    void CmdSelect_Click(int Index);
    void CmdSelectNoeVemak_Click(int Index);
    void cmdselectTarakonesh_Click(int Index);
    void CmdBranch_Click(int Index);
    void DcFkala_LostFocus();
    void CmdCalc_Click();
    void CmdExportToExcell_Click();

    CXDataView *DV_Report() const { return m_report; }
    // The last statement run, as the screens write it (" exec name 'a',1,..."): for the log
    // and the tests; the view receives the bound form.
    QString lastStatement() const { return m_lastStatement; }

    QGroupBox *FraInformation = nullptr;
    core::ShamsiD *Fdate = nullptr;
    core::ShamsiD *TDate = nullptr;
    KeyList *LstVemak = nullptr;
    KeyList *LstNoeVemak = nullptr;
    KeyList *lstTarakonesh = nullptr;
    KeyList *LstBranch = nullptr;
    datalib::DataCombo *DcFkala = nullptr;
    datalib::DataCombo *DcTkala = nullptr;
    QCheckBox *chkTarakonesh = nullptr;
    QPushButton *CmdCalc = nullptr;
    QPushButton *CmdExportToExcell = nullptr;
    QPushButton *CmdExit = nullptr;
    QWidget *PicReport = nullptr;
    QWidget *PicCommands = nullptr;
    QWidget *PicNavigation = nullptr;

protected:
    explicit GroupedReportFrame(Member member);

    // The member's call for the dates as typed and the two goods arguments of the run.
    virtual ReportCall reportCall(const QString &from, const QString &to, const ReportArg &goodsFrom,
                                            const ReportArg &goodsTo) = 0;
    void unloadMore() override;
    // Asked after the date checks, before the run: false refuses it (the member said why)
    // and leaves the grid as it was.
    virtual bool mayRun() { return true; }
    // The call as the screen writes it, for lastStatement: " exec name 'a',1,...".
    virtual QString statementText(const ReportCall &call) const { return u' ' + call.literal(); }
    // The frame's row of the member's own boxes, below the filters.
    void addMemberBoxes(std::initializer_list<QWidget *> boxes);

private:
    void setRunning(bool running);
    // The goods argument of a combo: its value when it holds an entry of its list, else `open`.
    ReportArg goodsEnd(const datalib::DataCombo *combo, const ReportArg &open) const;

    Member m_member;
    CXDataView *m_report = nullptr;
    QString m_lastStatement;
};

}  // namespace vemak::dataview
