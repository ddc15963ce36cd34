#pragma once
// How the data view reads and writes a field's value in a control, whether the screen's own
// or one the view made for a kind text, without knowing the control's class.
//
// Values by control:
// - QLineEdit: its text; an empty box is null. A date field (the data view passes the flag
//   for date columns; a DateCtrl may drive the box or not) stores yymmdd and shows
//   yy/mm/dd; the box accepts every form DateCtrl reads. A box whose text is not a date
//   gives that text (trimmed) and `valueIsValid` false, so the store refuses the save with
//   its "not a date" message instead of storing null over the date.
// - QTextEdit, QPlainTextEdit: the plain text; empty is null.
// - QCheckBox, and a QRadioButton alone: 1 ticked, 0 not. Null shows unticked and stays
//   null until the user clicks it.
// - A frame (any widget holding QRadioButtons, usually a QGroupBox or QFrame): OptionBase
//   plus the position of the chosen button. Positions follow the frame's tab order (the
//   focus chain from the frame on, which is the order of creation unless the screen set a
//   tab order), hidden buttons included. No button chosen is null; a value that matches no
//   button shows none chosen.
// - DataCombo: its key (BoundText); its text is the chosen entry's text.
// - QLabel: its text, read only.
// - Any other widget with a USER property: that property; its NOTIFY signal tells of the
//   user's edits. A USER property named "DateString" (the core's date-entry control) holds
//   the date as yyyymmdd or yymmdd digits (six blanks after a refused check); the field stores
//   yymmdd and shows yy/mm/dd; digits that are no day of the calendar are given as they are.
// Values are qint64 for the numeric kinds, QString for texts, and whatever the combo's keys
// are for a combo.
//
// `setValue` never raises `edited`. Line edits, check and option buttons and combos raise it
// for the user's changes only; text edits and USER-property controls cannot tell the user
// from code, so they raise it for every change not made through `setValue`, and a
// USER-property control that reports a change leaving the value as it was raises nothing
// (the date-entry control reports an assigned date once the focus passes through it).
//
// Editable state: browsing disables the control, editing enables it unless its kind is
// disabled ("<Disabled>"); the data view sets it at every state change and the screen may
// change it afterwards through the widget. A label is left alone.

#include "platform/datalib/FieldSpec.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QColor>
#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

namespace vemak::datalib {

class BoundControl : public QObject {
    Q_OBJECT

public:
    // The adapter for a control; null when the control is null or of a class it cannot bind
    // (no USER property). `dateField`: the field holds a Shamsi date (yymmdd).
    static std::unique_ptr<BoundControl> create(QWidget *control, const ControlDescription &kind, int optionBase,
                                                bool dateField = false);
    ~BoundControl() override;

    QWidget *widget() const { return m_widget; }
    const ControlDescription &kind() const { return m_kind; }

    // What the field stores.
    virtual QVariant value() const = 0;
    // Shows the value; never raises edited().
    void setValue(const QVariant &value);
    // The shown text: a combo's entry text, yy/mm/dd of a date, the chosen option's
    // caption, a check box's caption.
    virtual QString text() const = 0;
    // False when the control holds a text that gives no value (a date box with no date).
    virtual bool valueIsValid() const { return true; }

    // Enables the control while its field may be typed into; a control its screen disabled
    // before binding stays disabled.
    void setEditable(bool on);
    void setComboList(const QList<DataCombo::Entry> &entries);
    int optionBase() const { return m_optionBase; }
    void setOptionBase(int base) { m_optionBase = base; }
    // A platform colour (0x00BBGGRR, or a system colour 0x800000nn); 0: no colour of its own.
    void setBackground(quint32 platformColour);

Q_SIGNALS:
    // The user changed the value.
    void edited();

protected:
    BoundControl(QWidget *control, const ControlDescription &kind, int optionBase);

    virtual void show(const QVariant &value) = 0;
    virtual void setComboEntries(const QList<DataCombo::Entry> &) {}
    virtual bool editableKind() const { return true; }
    // The palette role that colours the control's surface.
    virtual QPalette::ColorRole surfaceRole() const { return QPalette::Base; }
    // Raises edited() unless setValue is at work; with onlyWhenDifferent, only when the
    // value is not the last one set or reported.
    void userChanged(bool onlyWhenDifferent = false);
    bool setting() const { return m_setting > 0; }
    // Connects a control's notify signal to userChanged(true).
    void watchNotify(QObject *sender, const QMetaMethod &signal);

private Q_SLOTS:
    void notified();

private:
    std::optional<QPalette> m_plainPalette;  // the palette before a colour of its own
    bool m_plainAutoFill = false;

    QPointer<QWidget> m_widget;
    ControlDescription m_kind;
    int m_optionBase;
    int m_setting = 0;
    bool m_keptDisabled = false;
    QVariant m_known;  // the value last set or last reported as edited
};

// The colour of a platform colour value; an invalid QColor for 0 (no colour of its own).
QColor colourFromPlatform(quint32 platformColour);

// The editor for a kind text: QLineEdit (TextBox, Text), DataCombo, QCheckBox with the
// caption, QRadioButton, QLabel, or a QGroupBox holding one QRadioButton per caption in the
// order listed (an empty caption is a hidden button that keeps its position). Disabled
// kinds start disabled. Null for no kind ("" and "<Disabled>" alone) and for an invalid text.
QWidget *createEditorFor(const ControlDescription &kind, QWidget *parent);

}  // namespace vemak::datalib
