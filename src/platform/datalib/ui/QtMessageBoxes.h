#pragma once
// Message boxes shown as real Qt dialogs, read from the platform's flags word:
// buttons (low four bits), icon (16 stop, 32 question, 48 exclamation, 64 information),
// default button (256 second, 512 third; Enter presses it), right-aligned text (524288)
// and right-to-left reading (1048576). Buttons carry the system's Persian captions.
// Esc answers Cancel where the box has one and OK on a box with OK alone; on Yes/No
// and Abort/Retry/Ignore it does nothing, as the box must be answered. Every box is mirrored
// as the program is (icon at the right); the reading flag sets the text's direction, and a
// box without it reads as its text begins. A text of more than twenty lines shows its heading
// as the message and the rest in lists that scroll, a further heading over its own list, so
// the box stays on the screen.

#include "platform/os/MessageBox.h"

class QMessageBox;
class QWidget;

namespace vemak::datalib {

class QtMessageBoxes final : public os::MessageBoxHandler {
public:
    int show(const os::MessageRequest &request) override;
};

// The dialog a request makes, ready to run; the caller owns it. Kept apart from show() so
// its set-up can be read back.
QMessageBox *makeMessageBox(const os::MessageRequest &request, QWidget *parent = nullptr);
// The code (1 OK ... 7 No) of the button a dialog made by makeMessageBox was closed with;
// the Esc answer when none was clicked.
int messageBoxResult(const QMessageBox &box);

// The window a box opens over (and is centred on): the active modal dialog, else the active
// window, else the program's main window; nullptr before any window is shown.
QWidget *messageBoxOwner();

// The input box as a Qt dialog over the same owner, laid out right to left; Cancel and Esc
// answer an empty text.
class QtInputBoxes final : public os::InputBoxHandler {
public:
    QString ask(const os::InputRequest &request) override;
};

// Installs the Qt message and input boxes for the program (one instance each for the whole run).
void installQtMessageBoxes();

}  // namespace vemak::datalib
