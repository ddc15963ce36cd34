#pragma once
// The one door every message box of the program goes through: the system object's
// MsgBox, TemplateMsgBox and the plain system boxes alike. The program installs the
// handler that shows Qt dialogs; a test installs ScriptedMessageBoxes, answers in
// advance and reads what was shown. Widget-free, so every library may show a message.

#include <QList>
#include <QString>
#include <QStringList>

namespace vemak::os {

// The platform's flags: buttons (low 4 bits), icon, default button and text direction.
enum MessageFlag : int {
    MbOkOnly = 0,
    MbOkCancel = 1,
    MbAbortRetryIgnore = 2,
    MbYesNoCancel = 3,
    MbYesNo = 4,
    MbRetryCancel = 5,
    MbCritical = 16,
    MbQuestion = 32,
    MbExclamation = 48,
    MbInformation = 64,
    MbDefaultButton2 = 256,
    MbDefaultButton3 = 512,
    MbRightAlign = 524288,
    MbRtlReading = 1048576,
};

// What a box returns: the button pressed.
enum MessageResult : int {
    MbResultOk = 1,
    MbResultCancel = 2,
    MbResultAbort = 3,
    MbResultRetry = 4,
    MbResultIgnore = 5,
    MbResultYes = 6,
    MbResultNo = 7,
};

struct MessageRequest {
    QString text;
    int flags = 0;
    QString title;
    bool systemBox = false;  // the plain system box, not the data library's
};

class MessageBoxHandler {
public:
    virtual ~MessageBoxHandler() = default;
    virtual int show(const MessageRequest &request) = 0;
};

// Shows a box through the installed handler and returns the button pressed. Without a
// handler (a program without a screen) it answers with the box's default button.
int messageBox(const QString &text, int flags = 0, const QString &title = {});
// The plain system message box (start-up, network, decryption and date-entry messages).
int systemMessageBox(const QString &text, int flags = 0, const QString &title = {});
int messageBox(const MessageRequest &request);

// The button a box's flags make its default (what Enter presses).
int defaultAnswer(int flags);

// Installs a handler (not owned); nullptr removes it.
void setMessageBoxHandler(MessageBoxHandler *handler);
MessageBoxHandler *messageBoxHandler();

// For tests: answers queued in advance (the default button once the queue is empty) and
// every request kept in order. Installs itself for its lifetime.
class ScriptedMessageBoxes final : public MessageBoxHandler {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    ScriptedMessageBoxes(const ScriptedMessageBoxes &) = delete;
    ScriptedMessageBoxes &operator=(const ScriptedMessageBoxes &) = delete;

    void answer(int result) { m_answers.append(result); }
    int show(const MessageRequest &request) override;

    const QList<MessageRequest> &shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); m_answers.clear(); }

private:
    QList<int> m_answers;
    QList<MessageRequest> m_shown;
    MessageBoxHandler *m_previous = nullptr;
};

// The input box: a prompt, a title and a line the user types. It answers with the text
// typed when the user presses OK and with an empty text when the user cancels, as the
// platform's input box does, so a caller treats both alike.
struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

class InputBoxHandler {
public:
    virtual ~InputBoxHandler() = default;
    virtual QString ask(const InputRequest &request) = 0;
};

// Asks through the installed handler; without one (a program without a screen) the answer
// is empty, as a cancelled box gives.
QString inputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {});
void setInputBoxHandler(InputBoxHandler *handler);
InputBoxHandler *inputBoxHandler();

// For tests: answers queued in advance (an empty one, a cancel, once the queue is empty) and
// every request kept in order. Installs itself for its lifetime.
class ScriptedInputBoxes final : public InputBoxHandler {
public:
    ScriptedInputBoxes();
    ~ScriptedInputBoxes() override;
    ScriptedInputBoxes(const ScriptedInputBoxes &) = delete;
    ScriptedInputBoxes &operator=(const ScriptedInputBoxes &) = delete;

    void answer(const QString &text) { m_answers.append(text); }
    QString ask(const InputRequest &request) override;
    const QList<InputRequest> &asked() const { return m_asked; }

private:
    QStringList m_answers;
    QList<InputRequest> m_asked;
    InputBoxHandler *m_previous = nullptr;
};

}  // namespace vemak::os
