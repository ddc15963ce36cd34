#pragma once
// What the three per-warehouse assignment screens (goods frmaKalaVemak, transactions
// FrmaVemakTarakonesh, counterparties frmaTarafeVemak) share: the refusal when no warehouse
// and type pair is chosen, the list condition that keeps an edited row's own entry, the
// placeholder key of the bulk procedures, the deadline boxes' number, and the call of a bulk
// procedure with its audit line.
//
// A bulk call runs under the hourglass. When the server refuses it, its message is shown and
// no audit line is written; otherwise one line goes to the log with the screen's table as
// object, record key 0, state 0 (an insert), the procedure's name as the field list, no old
// values, and the procedure's name followed by the call's arguments as text as the new
// values, all joined with "<~>" (no separator at the end).
//
// The goods and transaction screens are one window beside a selector of pairs: the base below
// builds their shared frame and runs their view's command cycle (the counterparty screen ties
// its detail to a master view instead, so it uses the free helpers only).

#include "basedata/GoodsScreens.h"
#include "platform/base/Decimal.h"
#include "platform/base/DbTypes.h"
#include "session/ScreenBase.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::basedata {

class VemakNoeVemakSelector;

// Shown when New or a bulk button is used while no pair is chosen.
extern const QString kChoosePairMessage;

// The key the bulk procedures take in place of a new row's key: the site fraction.
Decimal placeholderKey();

// An argument of a bulk call: its value and type, and its text in the audit line.
struct BulkArg {
    QVariant value;
    DbType type = DbType::Null;
    QString text;
};
BulkArg decimalArg(const Decimal &value);
BulkArg textArg(const QString &value);
BulkArg integerArg(qint32 value);
BulkArg doubleArg(double value);

// Calls the procedure and writes its audit line under the view's table; false (after the
// server's message) when the call failed. A line refused after the stored call is told as
// failing after it (the view's after-store words), and the call counts as done.
bool callBulkProcedure(dataview::CXDataView &view, const QString &procedure, const QList<BulkArg> &args);

// The list condition of an assignment combo for New and Edit: `exclusion` (what the pair
// has already), and on Edit the edited row's own entry as well, bound as a value.
void setExclusionList(dataview::CXDataView &view, const QString &field, const QString &exclusion,
                      const QString &keyColumn, bool editing);

// The exclamation box of the screens' own refusals.
void exclaim(const QString &message);

// A screen whose assignment view edits, in its grid, the rows of the pair chosen in a
// selector, with the audit line of its writes (ViewAudit). New without a pair is refused; on
// New and Edit the list field offers what the pair has not got (an edited row keeps its own
// entry), after any other command everything; a new row takes the chosen pair. The unload
// ends the selector before the view.
class PairAssignmentScreen : public session::ScreenBase {
public:
    ~PairAssignmentScreen() override;

    VemakNoeVemakSelector *selector() const { return m_selector.get(); }

    QWidget *picGrd_aVemak = nullptr;
    QTabWidget *sstParent = nullptr;
    QWidget *picGrd_aKalaVemak = nullptr;
    QWidget *picDtl_aUserVemak = nullptr;
    QWidget *picCommandsPa = nullptr;
    QWidget *picNavigationPa = nullptr;
    QLineEdit *txtKalaVemakSN = nullptr;
    QLabel *lblVemakID = nullptr;
    datalib::DataCombo *dcbVemakID = nullptr;
    QLabel *lblNoeVemakID = nullptr;
    datalib::DataCombo *dcbNoeVemakID = nullptr;

protected:
    // `listField` is the view's field whose combo the exclusion narrows, `listKey` the
    // column of that combo's list its own entry is matched by; `logFieldNames` lists the
    // audit line's fields; F1 opens `helpTopic`.
    PairAssignmentScreen(const char *name, const QString &title, const QString &listField, const QString &listKey,
                         const QString &logFieldNames, const QString &helpTopic);

    // The list condition of what the pair has already.
    virtual QString exclusion(const Decimal &vemak, const Decimal &noeVemak) const = 0;
    // After the shared work of AfterCommandClick.
    virtual void afterCommand(int) {}

    // The window's layout once the band below the bars is built.
    void placeBand(QLayout *band, int width);
    // The selector over `selectorView` and the view of `table`, set up to the point where
    // the screen adds its fields.
    dataview::CXDataView &openView(const QString &table, const QString &selectorView);
    // The command cycle connected, the view tied to the selector and shown.
    void startView();
    // Layout, fonts and the window's tuning once the views are set up.
    void finishLoad();
    void unloadMore() override;
    // A screen that holds more releases it after calling this.
    void unloadLast() override;

    QGridLayout *m_detail = nullptr;
    std::unique_ptr<VemakNoeVemakSelector> m_selector;
    dataview::CXDataView *m_dv = nullptr;

private:
    void commandClick(int aCommand, bool &aCancel);
    void afterCommandClick(int aCommand);

    QString m_listField;
    QString m_listKey;
    ViewAudit m_audit;
};

}  // namespace vemak::basedata
