#pragma once
// The values a catalogue report asks for before it runs (aReportParams) and the dialog that
// asks for them. The dialog lists one labelled input per value; "تاييد" checks them all and
// names every fault in one box, so a user mends them at once; "انصراف" runs nothing.
//
// What the report's procedure gets is never the typed text: a date goes as its stored form
// yymmdd, a list's choice as its key, a number as a number, an empty optional value as NULL.
// The lists are read with bound values (warehouse, user), once, when the dialog is made.

#include "platform/base/Decimal.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class Connection;
class DateCtrl;
}  // namespace vemak::datalib

namespace vemak::dataview {

struct ReportParam {
    QString name;
    QString caption;
    QString kind;
    QString defaultValue;
    bool required = false;
    QString options;
};

// The parameter rows of a report, in ParamNo order.
QList<ReportParam> readReportParams(datalib::Connection &db, const QVariant &reportSN);

// Where the lists and defaults come from: the working year, the warehouse and the user.
struct ReportParamContext {
    qint16 year = 0;
    Decimal warehouse;
    qint32 userId = 0;
};

// A value the dialog gives a report: what is bound and what the page header prints.
struct ReportParamValue {
    QString name;
    QString caption;
    QVariant bound;  // NULL for an empty optional value
    QString text;    // as the user saw it
};

class ReportParamsDialog : public QDialog {
public:
    ReportParamsDialog(const QString &title, QList<ReportParam> params, datalib::Connection &db,
                       const ReportParamContext &context, QWidget *parent = nullptr);
    ~ReportParamsDialog() override;

    // The faults of the values as they stand, in the order the box lists them.
    QStringList faults() const;
    // The values, in ParamNo order (meaningful once faults() is empty).
    QList<ReportParamValue> values() const;

    // The inputs, for a test that drives the dialog as a user does: the date box of a Date
    // value, the list of a list or Choice value, the box of a Number value.
    QLineEdit *dateBox(const QString &name) const;
    QComboBox *list(const QString &name) const;
    QLineEdit *numberBox(const QString &name) const;
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    struct Input;
    void confirm();

    QList<ReportParam> m_params;
    std::vector<std::unique_ptr<Input>> m_inputs;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Replaces the modal run of the dialog, for tests: the hook gets the shown dialog, answers it
// as a user would (it is done when the dialog is accepted or rejected). Returns the hook it
// replaces; an empty one restores the modal run.
using ReportParamsHook = std::function<void(ReportParamsDialog &)>;
ReportParamsHook setReportParamsHook(ReportParamsHook hook);

// Runs the dialog (or the hook): the chosen values, or nothing when the user cancelled.
std::optional<QList<ReportParamValue>> askReportParams(ReportParamsDialog &dialog);

}  // namespace vemak::dataview
