#pragma once
// The small pieces every screen is built from in code: named controls (the object name is
// the control's name in the screen's description, which rights, tests and the frame fix go
// by), a frame of options, and the hourglass shown while a screen waits for the database.

#include "platform/datalib/ui/ListCombo.h"

#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QString>
#include <QWidget>
#include <utility>

class QLabel;

namespace vemak::core {

// The class a control asked for as W is made of: a plain combo is a list combo, whose
// drop-down opens as wide as its entries and towards the left (ListCombo.h).
template <class W>
struct MadeAs {
    using type = W;
};
template <>
struct MadeAs<QComboBox> {
    using type = datalib::ListCombo;
};

// A control of type W made with `parent` (and any further constructor arguments after it),
// named `name`.
template <class W, class... Args>
W *named(QWidget *parent, const char *name, Args &&...args)
{
    auto *widget = new typename MadeAs<W>::type(std::forward<Args>(args)..., parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A frame with a caption whose options stand one under the other.
QGroupBox *optionFrame(QWidget *parent, const char *name, const QString &caption);
// An option added to the bottom of such a frame.
QRadioButton *addOption(QGroupBox *frame, const char *name, const QString &caption);
// Lays such a frame's options side by side, for a frame given the height of one line of
// options under its caption: no margin above or below them, which that height has no room for.
void optionsSideBySide(QGroupBox *frame);

// A caption for a control, its buddy, named after it (dcbTarafeSanadID: lblTarafeSanadID,
// for the prefixes dcb, txt, Txt, Dc_ and Chk).
QLabel *buddyLabel(QWidget *parent, const QString &text, QWidget *buddy);
// Pairs of caption and control laid into `box`, two pairs to a line in reading order; a pair
// without a caption puts its control alone.
void captionedPairs(QWidget *box, const QList<std::pair<QString, QWidget *>> &pairs);
// Shows or hides a control with the labels of its parent that name it.
void showWithLabel(QWidget *control, bool shown);
// The inside of a screen whose form can be larger than its window (a child window is never
// larger than the main window's area): a plain widget in a frameless scroll area that fills
// the screen. The screen lays its form out on it; the controls keep the sizes their texts
// need and the window scrolls where it is smaller than the form.
QWidget *scrolledForm(QWidget *screen);

// The hourglass for as long as it lives (nested ones stack); nothing without a screen.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

private:
    bool m_shown = false;
};

}  // namespace vemak::core
