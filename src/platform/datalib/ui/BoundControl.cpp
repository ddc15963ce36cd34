/*
 * Adapts each kind of widget to one interface for reading and writing a field's value. `create`
 * tries the widget's class in a fixed order, binds the first adapter that fits and records its
 * starting value. Each adapter supplies `value`, `text` and `show`. `setValue` wraps `show` in a
 * counter so that the signals `show` sets off are dropped by `userChanged`, then stores the value
 * read back as `m_known`. Against that, notify-driven controls report only real changes.
 * `setBackground` keeps the palette held before the first colour of the control's own, so that
 * colour 0 restores it.
 */
#include "platform/datalib/ui/BoundControl.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/DateCtrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace vemak::datalib {

namespace {

// Empty text becomes an invalid QVariant, so an empty box stores null rather than an empty text.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// An auto-exclusive button that is checked refuses to be unchecked; a field with no option
// chosen needs it.
void uncheck(QAbstractButton *button)
{
    // Only a checked button needs the exclusive flag lowered; an unchecked one is left untouched.
    if (!button->isChecked())
        return;
    const bool exclusive = button->autoExclusive();
    // Lowering auto-exclusivity for this one call and restoring it afterwards keeps the group
    // exclusive for the user's clicks.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
}

// The stored yymmdd of a date text, empty for no date, nullopt for a text that is no date.
std::optional<QString> storedDate(const QVariant &value)
{
    // The value is read as text first, so a number and a string both go through DateCtrl's
    // parsing.
    return DateCtrl::storedForm(dbvalue::toText(value));
}

// What a date box gives: its date as yymmdd, null when empty, and a text that is no date
// as typed (trimmed), so that the store refuses it with its message; as null it would
// clear the stored date without a word.
QVariant dateValue(const QString &text)
{
    const std::optional<QString> stored = DateCtrl::storedForm(text);
    return stored ? textOrNull(*stored) : QVariant(text.trimmed());
}

// --- the controls -------------------------------------------------------------------------

class LineEditControl : public BoundControl {
public:
    LineEditControl(QLineEdit *box, const ControlDescription &kind, int optionBase, bool date)
        : BoundControl(box, kind, optionBase), m_box(box), m_date(date)
    {
        // textEdited fires for typing only, not for setText, so `show` raises nothing here even
        // apart from the setting counter.
        connect(box, &QLineEdit::textEdited, this, [this] { userChanged(); });
    }

    QVariant value() const override
    {
        if (!m_box)
            return {};
        if (!m_date)
            return textOrNull(m_box->text());
        return dateValue(m_box->text());
    }

    QString text() const override
    {
        if (!m_box)
            return {};
        if (!m_date)
            return m_box->text();
        // Only a text that parses to a non-empty stored date is reformatted as yy/mm/dd; an empty
        // box and a text that is no date are given as they stand.
        const std::optional<QString> stored = DateCtrl::storedForm(m_box->text());
        return stored && !stored->isEmpty() ? DateCtrl::shownForm(*stored) : m_box->text();
    }

    bool valueIsValid() const override
    {
        // Only a date box can be invalid. An empty box passes, since storedForm gives an empty
        // text rather than nullopt for no date.
        return !m_box || !m_date || DateCtrl::storedForm(m_box->text()).has_value();
    }

protected:
    void show(const QVariant &value) override
    {
        if (!m_box)
            return;
        if (!m_date) {
            m_box->setText(dbvalue::toText(value));
            return;
        }
        // A stored text that is no date is shown as it is, so the user sees what is wrong.
        const std::optional<QString> stored = storedDate(value);
        // nullopt shows the raw text, an empty stored form clears the box, and any other stored
        // form shows as yy/mm/dd.
        m_box->setText(!stored ? dbvalue::toText(value) : stored->isEmpty() ? QString() : DateCtrl::shownForm(*stored));
    }

private:
    QPointer<QLineEdit> m_box;
    bool m_date;
};

// Shared by QTextEdit and QPlainTextEdit, which both offer textChanged, toPlainText and
// setPlainText.
template <class Edit>
class TextEditControl : public BoundControl {
public:
    TextEditControl(Edit *edit, const ControlDescription &kind, int optionBase)
        : BoundControl(edit, kind, optionBase), m_edit(edit)
    {
        // textChanged also fires for setPlainText; those calls come from inside setValue, where
        // the counter makes userChanged return at once.
        connect(edit, &Edit::textChanged, this, [this] { userChanged(); });
    }

    QVariant value() const override { return m_edit ? textOrNull(m_edit->toPlainText()) : QVariant(); }
    QString text() const override { return m_edit ? m_edit->toPlainText() : QString(); }

protected:
    void show(const QVariant &value) override
    {
        if (m_edit)
            m_edit->setPlainText(dbvalue::toText(value));
    }

private:
    QPointer<Edit> m_edit;
};

// A check box, or an option button on its own: 1 or 0, null until the user clicks.
class CheckControl : public BoundControl {
public:
    CheckControl(QAbstractButton *button, const ControlDescription &kind, int optionBase)
        : BoundControl(button, kind, optionBase), m_button(button)
    {
        // clicked does not fire for setChecked, so only a click ends the null state that `show` of
        // a null value sets.
        connect(button, &QAbstractButton::clicked, this, [this] {
            m_null = false;
            userChanged();
        });
    }

    QVariant value() const override
    {
        if (!m_button || m_null)
            return {};
        return qint64(m_button->isChecked() ? 1 : 0);
    }

    QString text() const override { return m_button ? m_button->text() : QString(); }

protected:
    void show(const QVariant &value) override
    {
        if (!m_button)
            return;
        const std::optional<Decimal> number = dbvalue::toDecimal(value);
        // Any value that dbvalue::isNull does not call null ends the null state at once, so
        // value() then gives 0 or 1 without a click.
        m_null = dbvalue::isNull(value);
        // A text that is no number reads as unticked, as a grid reads a tick.
        const bool ticked = number && !number->isZero();
        if (ticked)
            m_button->setChecked(true);
        else
            uncheck(m_button);
    }

    // A button has no text-entry surface, so its colour goes on the Window role; setBackground
    // then turns on auto-fill.
    QPalette::ColorRole surfaceRole() const override { return QPalette::Window; }

private:
    QPointer<QAbstractButton> m_button;
    bool m_null = true;
};

// A frame of option buttons: OptionBase + the chosen button's position in tab order.
class FrameControl : public BoundControl {
public:
    FrameControl(QWidget *frame, const ControlDescription &kind, int optionBase)
        : BoundControl(frame, kind, optionBase), m_frame(frame)
    {
        // The buttons are connected once, as the frame holds them when the adapter is made.
        for (QRadioButton *button : buttons())
            connect(button, &QAbstractButton::clicked, this, [this] { userChanged(); });
    }

    // The frame's option buttons in tab order, hidden ones included. The focus chain holds
    // every widget of the window, shown or not; buttons outside it (none, normally) follow
    // in the order of their creation.
    QList<QRadioButton *> buttons() const
    {
        QList<QRadioButton *> ordered;
        if (!m_frame)
            return ordered;
        // The walk starts after the frame and stops on returning to it. The ancestor test keeps
        // only the frame's own buttons, and the contains test keeps each button once.
        for (QWidget *w = m_frame->nextInFocusChain(); w && w != m_frame; w = w->nextInFocusChain()) {
            auto *button = qobject_cast<QRadioButton *>(w);
            if (button && m_frame->isAncestorOf(button) && !ordered.contains(button))
                ordered.append(button);
        }
        // findChildren searches recursively, so buttons nested deeper in the frame also count.
        for (QRadioButton *button : m_frame->findChildren<QRadioButton *>()) {
            if (!ordered.contains(button))
                ordered.append(button);
        }
        return ordered;
    }

    QVariant value() const override
    {
        const QList<QRadioButton *> all = buttons();
        for (qsizetype i = 0; i < all.size(); ++i) {
            // Example: OptionBase 1 with the third button checked gives 1 + 2 = 3. With no button
            // checked the loop ends and null is given.
            if (all[i]->isChecked())
                return qint64(optionBase() + i);
        }
        return {};
    }

    QString text() const override
    {
        for (QRadioButton *button : buttons()) {
            if (button->isChecked())
                return button->text();
        }
        return {};
    }

protected:
    void show(const QVariant &value) override
    {
        const QList<QRadioButton *> all = buttons();
        const std::optional<Decimal> number = dbvalue::toDecimal(value);
        qint64 position = -1;
        // Example: OptionBase 1 and value 3 give position 2, the third button. A fraction, a text
        // or null leave -1, which clears every button.
        if (number && number->isInteger())
            position = number->truncated() - optionBase();
        if (position >= 0 && position < all.size()) {
            // Checking one auto-exclusive button unchecks the others in its group, so only this
            // button is set.
            all[position]->setChecked(true);
            return;
        }
        for (QRadioButton *button : all)
            uncheck(button);
    }

    QPalette::ColorRole surfaceRole() const override { return QPalette::Window; }

private:
    QPointer<QWidget> m_frame;
};

class ComboControl : public BoundControl {
public:
    ComboControl(DataCombo *combo, const ControlDescription &kind, int optionBase)
        : BoundControl(combo, kind, optionBase), m_combo(combo)
    {
        connect(combo, &DataCombo::keyChosen, this, [this] { userChanged(); });
    }

    QVariant value() const override { return m_combo ? m_combo->BoundText() : QVariant(); }
    QString text() const override { return m_combo ? m_combo->Text() : QString(); }

protected:
    void show(const QVariant &value) override
    {
        if (m_combo)
            m_combo->setBoundText(value);
    }

    // setComboList calls this inside the setting counter and rereads `m_known` afterwards.
    void setComboEntries(const QList<DataCombo::Entry> &entries) override
    {
        if (m_combo)
            m_combo->setList(entries);
    }

private:
    QPointer<DataCombo> m_combo;
};

class LabelControl : public BoundControl {
public:
    LabelControl(QLabel *label, const ControlDescription &kind, int optionBase)
        : BoundControl(label, kind, optionBase), m_label(label)
    {
    }

    QVariant value() const override { return m_label ? textOrNull(m_label->text()) : QVariant(); }
    QString text() const override { return m_label ? m_label->text() : QString(); }

protected:
    void show(const QVariant &value) override
    {
        if (m_label)
            m_label->setText(dbvalue::toText(value));
    }

    // Returning false makes setEditable leave the label's enabled state alone.
    bool editableKind() const override { return false; }
    QPalette::ColorRole surfaceRole() const override { return QPalette::Window; }

private:
    QPointer<QLabel> m_label;
};

// Any widget through its USER property, such as the core's date-entry control.
class UserPropertyControl : public BoundControl {
public:
    UserPropertyControl(QWidget *control, const QMetaProperty &property, const ControlDescription &kind,
                        int optionBase)
        : BoundControl(control, kind, optionBase), m_control(control), m_property(property),
          m_date(QLatin1String(property.name()) == QLatin1String("DateString"))
    {
        // Without a notify signal, this control never raises edited.
        if (property.hasNotifySignal())
            watchNotify(control, property.notifySignal());
    }

    QVariant value() const override
    {
        if (!m_control)
            return {};
        const QVariant raw = m_property.read(m_control);
        if (!m_date)
            return dbvalue::isNull(raw) ? QVariant() : raw;
        return dateValue(dbvalue::toText(raw));
    }

    QString text() const override
    {
        if (!m_control)
            return {};
        const QVariant raw = m_property.read(m_control);
        if (!m_date)
            return dbvalue::toText(raw);
        const std::optional<QString> stored = storedDate(raw);
        // A property text that is no date is shown trimmed, matching what dateValue gives.
        return stored && !stored->isEmpty() ? DateCtrl::shownForm(*stored) : dbvalue::toText(raw).trimmed();
    }

    bool valueIsValid() const override
    {
        return !m_control || !m_date || storedDate(m_property.read(m_control)).has_value();
    }

protected:
    void show(const QVariant &value) override
    {
        if (!m_control)
            return;
        if (m_date) {
            const std::optional<QString> stored = storedDate(value);
            // A date is written in its stored yymmdd form; a text that is no date is written
            // unchanged.
            m_property.write(m_control, stored ? *stored : dbvalue::toText(value));
            return;
        }
        // Null is written as an empty value of the property's own type, not as an invalid
        // QVariant.
        m_property.write(m_control, dbvalue::isNull(value) ? QVariant(m_property.metaType()) : value);
    }

    QPalette::ColorRole surfaceRole() const override { return QPalette::Window; }

private:
    QPointer<QWidget> m_control;
    QMetaProperty m_property;
    bool m_date;
};

bool holdsOptionButtons(const QWidget *widget)
{
    // findChild searches recursively, so one option button anywhere beneath makes the widget a
    // frame.
    return widget->findChild<QRadioButton *>() != nullptr;
}

// The palette role of a system colour (the low byte of 0x800000nn).
QPalette::ColorRole systemColourRole(quint32 index)
{
    switch (index) {
    case 5:  // window background
        return QPalette::Base;
    case 7:  // menu text
    case 8:  // window text
        return QPalette::WindowText;
    case 12:  // application workspace
    case 16:  // button shadow
        return QPalette::Dark;
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15:  // button face
        return QPalette::Button;
    case 18:
        return QPalette::ButtonText;
    case 20:  // 3D highlight
        return QPalette::Light;
    case 21:  // 3D dark shadow
        return QPalette::Shadow;
    case 22:  // 3D light
        return QPalette::Midlight;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    default:
        return QPalette::Window;
    }
}

}  // namespace

// --- BoundControl ---------------------------------------------------------------------------

BoundControl::BoundControl(QWidget *control, const ControlDescription &kind, int optionBase)
    : m_widget(control), m_kind(kind), m_optionBase(optionBase)
{
}

BoundControl::~BoundControl() = default;

std::unique_ptr<BoundControl> BoundControl::create(QWidget *control, const ControlDescription &kind, int optionBase,
                                                   bool dateField)
{
    if (!control)
        return nullptr;
    std::unique_ptr<BoundControl> bound;
    // The first class that matches wins. A lone QRadioButton is tested before holdsOptionButtons,
    // so it binds as a check. A widget matching no class and holding no option button falls back
    // to a readable, writable USER property, or gets null.
    if (auto *combo = qobject_cast<DataCombo *>(control))
        bound = std::make_unique<ComboControl>(combo, kind, optionBase);
    else if (auto *box = qobject_cast<QLineEdit *>(control))
        bound = std::make_unique<LineEditControl>(box, kind, optionBase, dateField);
    else if (auto *edit = qobject_cast<QTextEdit *>(control))
        bound = std::make_unique<TextEditControl<QTextEdit>>(edit, kind, optionBase);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        bound = std::make_unique<TextEditControl<QPlainTextEdit>>(plain, kind, optionBase);
    else if (auto *label = qobject_cast<QLabel *>(control))
        bound = std::make_unique<LabelControl>(label, kind, optionBase);
    else if (auto *check = qobject_cast<QCheckBox *>(control))
        bound = std::make_unique<CheckControl>(check, kind, optionBase);
    else if (auto *option = qobject_cast<QRadioButton *>(control))
        bound = std::make_unique<CheckControl>(option, kind, optionBase);
    else if (holdsOptionButtons(control))
        bound = std::make_unique<FrameControl>(control, kind, optionBase);
    else if (const QMetaProperty user = control->metaObject()->userProperty();
             user.isValid() && user.isReadable() && user.isWritable())
        bound = std::make_unique<UserPropertyControl>(control, user, kind, optionBase);
    if (bound) {
        // `m_known` starts as the control's value at binding, so a first notify that leaves it
        // unchanged raises nothing.
        bound->m_known = bound->value();
        // A box the screen disabled itself before binding (a key, a signature) is never the
        // user's to type into: the view's states leave it disabled.
        bound->m_keptDisabled = control->testAttribute(Qt::WA_ForceDisabled);
    }
    return bound;
}

void BoundControl::setValue(const QVariant &value)
{
    // A counter rather than a flag, so nested calls from show or setComboList leave it above zero
    // until the outermost returns.
    ++m_setting;
    show(value);
    --m_setting;
    // The value is read back rather than copied from the argument, since `show` may not hold it as
    // given: a frame value that matches no button reads back as null.
    m_known = this->value();
}

void BoundControl::userChanged(bool onlyWhenDifferent)
{
    if (setting())
        return;
    const QVariant now = value();
    // With onlyWhenDifferent, a report whose value DataCombo::sameKey finds equal to `m_known` is
    // dropped, such as the date control restating an assigned date.
    if (onlyWhenDifferent && DataCombo::sameKey(now, m_known))
        return;
    m_known = now;
    Q_EMIT edited();
}

void BoundControl::watchNotify(QObject *sender, const QMetaMethod &signal)
{
    // The slot is looked up by signature, since connect with a QMetaMethod signal takes a
    // QMetaMethod slot.
    const int slot = metaObject()->indexOfSlot("notified()");
    connect(sender, signal, this, metaObject()->method(slot));
}

void BoundControl::notified()
{
    userChanged(true);
}

void BoundControl::setEditable(bool on)
{
    if (!m_widget || !editableKind())
        return;
    // The control is enabled only when `on` is true, its kind is not disabled and the screen had
    // not disabled it before binding; any one of the three disables it.
    m_widget->setEnabled(on && !m_kind.disabled && !m_keptDisabled);
}

void BoundControl::setComboList(const QList<DataCombo::Entry> &entries)
{
    ++m_setting;
    setComboEntries(entries);
    --m_setting;
    m_known = value();
}

void BoundControl::setBackground(quint32 platformColour)
{
    if (!m_widget)
        return;
    // An invalid colour, from 0, means no colour of its own: the saved palette and auto-fill are
    // restored and then forgotten.
    const QColor colour = colourFromPlatform(platformColour);
    if (!colour.isValid()) {
        if (m_plainPalette) {
            m_widget->setPalette(*m_plainPalette);
            m_widget->setAutoFillBackground(m_plainAutoFill);
            m_plainPalette.reset();
        }
        return;
    }
    // The plain palette is saved only before the first colour, so a run of colours still restores
    // the original.
    if (!m_plainPalette) {
        m_plainPalette = m_widget->palette();
        m_plainAutoFill = m_widget->autoFillBackground();
    }
    QPalette palette = m_widget->palette();
    palette.setColor(surfaceRole(), colour);
    m_widget->setPalette(palette);
    // A Window-role surface is painted only with auto-fill on, which the saved state turns off
    // again on restore.
    if (surfaceRole() == QPalette::Window)
        m_widget->setAutoFillBackground(true);
}

QColor colourFromPlatform(quint32 platformColour)
{
    if (platformColour == 0)
        return {};
    // The high bit marks a system colour; its low byte picks a role, read from the application
    // palette.
    if (platformColour & 0x80000000u)
        return QApplication::palette().color(systemColourRole(platformColour & 0xFFu));
    // Otherwise the value is 0x00BBGGRR. Example: 0x000080FF gives red 0xFF, green 0x80 and blue
    // 0x00.
    return QColor(int(platformColour & 0xFFu), int((platformColour >> 8) & 0xFFu), int((platformColour >> 16) & 0xFFu));
}

QWidget *createEditorFor(const ControlDescription &kind, QWidget *parent)
{
    if (!kind.isValid())
        return nullptr;
    QWidget *editor = nullptr;
    switch (kind.kind) {
    case ControlKind::None:
        return nullptr;
    case ControlKind::TextBox:
        editor = new QLineEdit(parent);
        break;
    case ControlKind::DataCombo:
        editor = new DataCombo(parent);
        break;
    case ControlKind::CheckBox:
        editor = new QCheckBox(kind.caption, parent);
        break;
    case ControlKind::OptionButton:
        editor = new QRadioButton(kind.caption, parent);
        break;
    case ControlKind::Label:
        editor = new QLabel(parent);
        break;
    case ControlKind::Frame: {
        auto *frame = new QGroupBox(parent);
        auto *row = new QHBoxLayout(frame);
        // One button per caption, in the listed order, so a button's position matches its code
        // less OptionBase.
        for (const QString &caption : kind.options) {
            auto *button = new QRadioButton(caption, frame);
            row->addWidget(button);
            // A code without an option keeps its position but offers no button.
            if (caption.isEmpty())
                button->setHidden(true);
        }
        editor = frame;
        break;
    }
    }
    // A disabled kind starts disabled, and setEditable later keeps it so through
    // `m_kind.disabled`.
    if (kind.disabled)
        editor->setEnabled(false);
    return editor;
}

}  // namespace vemak::datalib
