/*
 * Reads a report's parameter definitions from aReportParams, builds one dialog input per
 * definition, checks them and returns the values to bind. The constructor picks an input by kind:
 * a date box with its DateCtrl, a number box, or a combo filled from a Choice option string or
 * from a catalogue query in listRows. Each Input keeps its definition beside its widget. confirm
 * accepts only when faults() finds nothing, and askReportParams then reads values(), which turns
 * each input into a bound value and a display text. One process-wide hook can replace the modal
 * exec so a test can drive the shown dialog.
 */
#include "dataview/ReportParams.h"

#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::dataview {

namespace {

ReportParamsHook &installedParamsHook()
{
    // The hook is a function-local static, made on first use and empty until setReportParamsHook
    // fills it.
    static ReportParamsHook hook;
    return hook;
}

bool kindIs(const ReportParam &p, const char *kind)
{
    // Kinds are compared without letter case, so "date" and "Date" give the same input.
    return p.kind.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0;
}

QString longDate(const QString &stored)
{
    // A parsed date is shown zero-padded as year/month/day: year 1402, month 3, day 7 gives
    // "1402/03/07". Text that does not parse is shown unchanged.
    const std::optional<shamsi::Date> d = shamsi::parseText(stored);
    return d ? QStringLiteral("%1/%2/%3")
                   .arg(d->year, 4, 10, QLatin1Char('0'))
                   .arg(d->month, 2, 10, QLatin1Char('0'))
                   .arg(d->day, 2, 10, QLatin1Char('0'))
             : stored;
}

// The list a kind offers: its rows' key and text, read with the context's values bound.
ResultSet listRows(datalib::Connection &db, const ReportParam &p, const ReportParamContext &context)
{
    // The context warehouse is bound once and reused by the two queries that filter on it (Goods
    // and WarehouseType).
    const QVariant vemak = dbvalue::fromDecimal(context.warehouse);
    // Goods lists only active items linked to the warehouse, shown as "code - name" and ordered by
    // the code's numeric value, so "9" comes before "10".
    if (kindIs(p, "Goods"))
        return db.Execute(QStringLiteral("SELECT k.KalaSN, k.KalaCode + ' - ' + k.Dsc FROM aKala k WHERE k.IsActive = 1 AND "
                                         "EXISTS (SELECT 1 FROM aKalaVemak v WHERE v.KalaID = k.KalaSN AND v.VemakID = ?) "
                                         "ORDER BY CONVERT(bigint, k.KalaCode)"),
                          {vemak})
            .rows();
    if (kindIs(p, "GoodsGroup"))
        return db.Execute(QStringLiteral("SELECT GorooheKalaSN, Dsc FROM aGorooheKala ORDER BY GorooheKalaCode, Dsc")).rows();
    if (kindIs(p, "GoodsKind"))
        return db.Execute(QStringLiteral("SELECT NoeKalaSN, Dsc FROM aNoeKala ORDER BY NoeKalaCode, Dsc")).rows();
    // Lists only the warehouse types the user has enabled in the context warehouse.
    if (kindIs(p, "WarehouseType"))
        return db.Execute(QStringLiteral("SELECT n.NoeVemakSN, n.Dsc FROM aNoeVemak n WHERE EXISTS (SELECT 1 FROM aUserVemak u "
                                         "WHERE u.UserID = ? AND u.VemakID = ? AND u.NoeVemakID = n.NoeVemakSN AND u.Enabled = 1) "
                                         "ORDER BY n.NoeVemakCode, n.Dsc"),
                          {context.userId, vemak})
            .rows();
    if (kindIs(p, "Warehouse"))
        return db.Execute(QStringLiteral("SELECT VemakSN, Dsc FROM aVemak WHERE ISNULL(IsActive, 1) = 1 ORDER BY VemakCode")).rows();
    if (kindIs(p, "Counterparty"))
        return db.Execute(QStringLiteral("SELECT TarafeSanadSN, Dsc FROM aTarafeSanad WHERE IsProjeh = 1 ORDER BY Dsc")).rows();
    if (kindIs(p, "Transaction")) {
        // A family: receipts below 101, issues from 101; the withdrawn types are no choice.
        const int family = p.options.trimmed().toInt();
        const QString range = family == 1     ? QStringLiteral(" AND TarakoneshID < 101")
                              : family == 101 ? QStringLiteral(" AND TarakoneshID >= 101 AND TarakoneshID < 200")
                                              : QString();
        return db.Execute(QStringLiteral("SELECT TarakoneshID, Dsc FROM aTarakonesh WHERE Disabled = 0") + range +
                          QStringLiteral(" ORDER BY TarakoneshID"))
            .rows();
    }
    // An unknown kind throws LibraryError naming the kind, so the dialog's construction stops
    // there.
    throw datalib::LibraryError(QStringLiteral("نوع پارامتر «%1» در تعريف گزارش شناخته نيست").arg(p.kind));
}

}  // namespace

struct ReportParamsDialog::Input {
    ReportParam param;
    QLineEdit *box = nullptr;  // Date and Number
    // Set only for Date inputs. Its presence is how faults, values, dateBox and numberBox tell a
    // date box from a number box, since both use box.
    std::unique_ptr<datalib::DateCtrl> date;
    QComboBox *combo = nullptr;  // lists and Choice
};

QList<ReportParam> readReportParams(datalib::Connection &db, const QVariant &reportSN)
{
    // Rows come in ParamNo order, which becomes the dialog's row order and the order of values().
    const ResultSet rows = db.Execute(QStringLiteral("SELECT Name, Caption, Kind, DefaultValue, Required, Options FROM aReportParams "
                                                     "WHERE ReportID = ? ORDER BY ParamNo"),
                                      {reportSN})
                               .rows();
    QList<ReportParam> params;
    for (int r = 0; r < rows.rowCount(); ++r)
        params << ReportParam{dbvalue::toText(rows.value(r, 0)).trimmed(), dbvalue::toText(rows.value(r, 1)),
                              dbvalue::toText(rows.value(r, 2)).trimmed(),  dbvalue::toText(rows.value(r, 3)).trimmed(),
                              rows.value(r, 4).toInt() != 0,                dbvalue::toText(rows.value(r, 5))};
    return params;
}

ReportParamsDialog::ReportParamsDialog(const QString &title, QList<ReportParam> params, datalib::Connection &db,
                                       const ReportParamContext &context, QWidget *parent)
    : QDialog(parent), m_params(std::move(params))
{
    setWindowTitle(title);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    auto *form = new QFormLayout;
    // Today is read once from the app clock and used for every Today default and as the year
    // fallback.
    const shamsi::Date today = shamsi::fromGregorian(os::clock().now().date());
    for (const ReportParam &p : m_params) {
        auto input = std::make_unique<Input>();
        input->param = p;
        QWidget *widget = nullptr;
        if (kindIs(p, "Date")) {
            input->box = new QLineEdit(this);
            input->date = datalib::newDateCtrl();
            input->date->setTextBox(input->box);
            // "Today" sets today's date. "YearStart" sets day 1 of month 1 of the context year, or
            // of today's year when the context year is not positive. Any other default sets no
            // value.
            if (p.defaultValue.compare(QLatin1String("Today"), Qt::CaseInsensitive) == 0)
                input->date->setValue(shamsi::storedText(today));
            else if (p.defaultValue.compare(QLatin1String("YearStart"), Qt::CaseInsensitive) == 0)
                input->date->setValue(shamsi::storedText(shamsi::Date{context.year > 0 ? context.year : today.year, 1, 1}));
            widget = input->box;
        } else if (kindIs(p, "Number")) {
            // A Number default is put in the box as stored; it is checked only when the user
            // confirms.
            input->box = new QLineEdit(p.defaultValue, this);
            widget = input->box;
        } else {
            input->combo = new QComboBox(this);
            if (kindIs(p, "Choice")) {
                // Options are "text=value" parts split on '|': "Yes=1|No=0" lists Yes bound to
                // "1". A part without '=' has index -1, and left(-1) returns the whole part, so it
                // serves as both text and value. Choice lists get no blank entry.
                for (const QString &option : p.options.split(u'|', Qt::SkipEmptyParts)) {
                    const qsizetype eq = option.indexOf(u'=');
                    input->combo->addItem(option.left(eq).trimmed(), eq < 0 ? option.trimmed() : option.mid(eq + 1).trimmed());
                }
            } else {
                // Catalogue lists start with a blank item whose data is an empty QVariant; it
                // stays selected unless the default matches a row.
                input->combo->addItem(QString(), QVariant());
                const ResultSet rows = listRows(db, p, context);
                for (int r = 0; r < rows.rowCount(); ++r) {
                    input->combo->addItem(dbvalue::toText(rows.value(r, 1)), rows.value(r, 0));
                    // The default selects the row whose key, as text, equals it; if several keys
                    // match, the last one wins.
                    if (!p.defaultValue.isEmpty() && dbvalue::toText(rows.value(r, 0)) == p.defaultValue)
                        input->combo->setCurrentIndex(input->combo->count() - 1);
                }
            }
            widget = input->combo;
        }
        widget->setObjectName(p.name);
        form->addRow(new QLabel(p.caption, this), widget);
        m_inputs.push_back(std::move(input));
    }
    m_ok = new QPushButton(QStringLiteral("تاييد"), this);
    m_cancel = new QPushButton(QStringLiteral("انصراف"), this);
    m_ok->setDefault(true);
    // OK runs confirm rather than accept, so the dialog stays open while any fault remains.
    connect(m_ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons);
}

ReportParamsDialog::~ReportParamsDialog() = default;

QStringList ReportParamsDialog::faults() const
{
    QStringList faults;
    // These are filled only from inputs named FromDate and ToDate (any letter case), and only when
    // they hold a date.
    std::optional<shamsi::Date> from, to;
    for (const auto &input : m_inputs) {
        const ReportParam &p = input->param;
        bool empty = false;
        if (input->date) {
            // storedForm gives nothing for text that is not a date and an empty string for a blank
            // box. A bad date is reported once, and its required check is skipped by the continue.
            const std::optional<QString> stored = datalib::DateCtrl::storedForm(input->box->text());
            if (!stored) {
                faults << QStringLiteral("%1 صحيح نيست").arg(p.caption);
                continue;
            }
            empty = stored->isEmpty();
            if (!empty && p.name.compare(QLatin1String("FromDate"), Qt::CaseInsensitive) == 0)
                from = shamsi::parseText(*stored);
            if (!empty && p.name.compare(QLatin1String("ToDate"), Qt::CaseInsensitive) == 0)
                to = shamsi::parseText(*stored);
        } else if (input->box) {
            const QString text = input->box->text().trimmed();
            empty = text.isEmpty();
            // A number that fails to parse is reported as invalid and, like a bad date, gets no
            // separate required message.
            if (!empty && !Decimal::parse(text.toStdString())) {
                faults << QStringLiteral("%1 صحيح نيست").arg(p.caption);
                continue;
            }
        } else {
            // For a combo, empty means null current data, as the blank first item of a catalogue
            // list gives.
            empty = dbvalue::isNull(input->combo->currentData());
        }
        if (empty && p.required)
            faults << QStringLiteral("%1 را مشخص نماييد").arg(p.caption);
    }
    // The two dates are compared by day number, so equal dates pass and a from date one day later
    // than the to date adds the fault.
    if (from && to && shamsi::dayNumber(*from) > shamsi::dayNumber(*to))
        faults << QStringLiteral("تاريخ شروع بعد از تاريخ پايان است");
    return faults;
}

QList<ReportParamValue> ReportParamsDialog::values() const
{
    QList<ReportParamValue> values;
    for (const auto &input : m_inputs) {
        // Every input yields a value even when empty; in that case bound stays a null QVariant and
        // text stays empty.
        ReportParamValue v{input->param.name, input->param.caption, QVariant(), QString()};
        if (input->date) {
            const QString stored = datalib::DateCtrl::storedForm(input->box->text()).value_or(QString());
            if (!stored.isEmpty()) {
                v.bound = stored;
                v.text = longDate(stored);
            }
        } else if (input->box) {
            // The number is bound as a Decimal value while text keeps the trimmed typing: " 12.50
            // " prints as "12.50".
            if (const std::optional<Decimal> n = Decimal::parse(input->box->text().trimmed().toStdString())) {
                v.bound = dbvalue::fromDecimal(*n);
                v.text = input->box->text().trimmed();
            }
        } else if (!dbvalue::isNull(input->combo->currentData())) {
            v.bound = input->combo->currentData();
            v.text = input->combo->currentText();
        }
        values << v;
    }
    return values;
}

QLineEdit *ReportParamsDialog::dateBox(const QString &name) const
{
    // Names are matched exactly, letter case included; the first matching date input wins.
    for (const auto &input : m_inputs)
        if (input->date && input->param.name == name)
            return input->box;
    return nullptr;
}

QComboBox *ReportParamsDialog::list(const QString &name) const
{
    for (const auto &input : m_inputs)
        if (input->combo && input->param.name == name)
            return input->combo;
    return nullptr;
}

QLineEdit *ReportParamsDialog::numberBox(const QString &name) const
{
    for (const auto &input : m_inputs)
        if (input->box && !input->date && input->param.name == name)
            return input->box;
    return nullptr;
}

void ReportParamsDialog::confirm()
{
    const QStringList found = faults();
    if (found.isEmpty()) {
        accept();
        return;
    }
    // Every fault is listed on its own line in one right-to-left critical box titled like the
    // dialog.
    os::messageBox(found.join(u'\n'), os::MbCritical | os::MbRightAlign | os::MbRtlReading, windowTitle());
}

ReportParamsHook setReportParamsHook(ReportParamsHook hook)
{
    // The current hook is moved out before the new one is stored, so the caller gets back exactly
    // the previous hook to restore later.
    ReportParamsHook previous = std::move(installedParamsHook());
    installedParamsHook() = std::move(hook);
    return previous;
}

std::optional<QList<ReportParamValue>> askReportParams(ReportParamsDialog &dialog)
{
    // With a hook, the dialog is shown modelessly and the hook must accept or reject it before
    // returning. For a dialog not run before, a hook that does neither leaves result() not
    // Accepted, so nothing is returned.
    if (const ReportParamsHook &hook = installedParamsHook()) {
        dialog.show();
        hook(dialog);
        dialog.hide();
    } else {
        dialog.exec();
    }
    if (dialog.result() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

}  // namespace vemak::dataview
