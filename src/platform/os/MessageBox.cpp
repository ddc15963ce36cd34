#include "platform/os/MessageBox.h"
#include "platform/os/ProgramTitle.h"

#include <QGuiApplication>
#include <QStringList>

namespace vemak::os {

namespace {
MessageBoxHandler *g_handler = nullptr;
InputBoxHandler *g_inputHandler = nullptr;
}

QString programTitle()
{
    // A display name the program sets wins; without one Qt gives the executable's name.
    const QString shown = QGuiApplication::applicationDisplayName();
    return shown.isEmpty() || shown == QCoreApplication::applicationName() ? QStringLiteral("سيستم وماک") : shown;
}

int defaultAnswer(int flags)
{
    const int buttons = flags & 0x0F;
    const int index = (flags & MbDefaultButton3) ? 2 : (flags & MbDefaultButton2) ? 1 : 0;
    static const QList<QList<int>> kButtons = {
        {MbResultOk},
        {MbResultOk, MbResultCancel},
        {MbResultAbort, MbResultRetry, MbResultIgnore},
        {MbResultYes, MbResultNo, MbResultCancel},
        {MbResultYes, MbResultNo},
        {MbResultRetry, MbResultCancel},
    };
    const QList<int> &set = buttons < kButtons.size() ? kButtons[buttons] : kButtons[0];
    return set.value(index, set.first());
}

int messageBox(const MessageRequest &request)
{
    return g_handler ? g_handler->show(request) : defaultAnswer(request.flags);
}

int messageBox(const QString &text, int flags, const QString &title)
{
    return messageBox(MessageRequest{text, flags, title, false});
}

int systemMessageBox(const QString &text, int flags, const QString &title)
{
    return messageBox(MessageRequest{text, flags, title, true});
}

void setMessageBoxHandler(MessageBoxHandler *handler)
{
    g_handler = handler;
}

MessageBoxHandler *messageBoxHandler()
{
    return g_handler;
}

ScriptedMessageBoxes::ScriptedMessageBoxes() : m_previous(g_handler)
{
    g_handler = this;
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    g_handler = m_previous;
}

int ScriptedMessageBoxes::show(const MessageRequest &request)
{
    m_shown.append(request);
    return m_answers.isEmpty() ? defaultAnswer(request.flags) : m_answers.takeFirst();
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList out;
    for (const MessageRequest &r : m_shown)
        out << r.text;
    return out;
}

QString inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return g_inputHandler ? g_inputHandler->ask(InputRequest{prompt, title, defaultText}) : QString();
}

void setInputBoxHandler(InputBoxHandler *handler)
{
    g_inputHandler = handler;
}

InputBoxHandler *inputBoxHandler()
{
    return g_inputHandler;
}

ScriptedInputBoxes::ScriptedInputBoxes() : m_previous(g_inputHandler)
{
    g_inputHandler = this;
}

ScriptedInputBoxes::~ScriptedInputBoxes()
{
    g_inputHandler = m_previous;
}

QString ScriptedInputBoxes::ask(const InputRequest &request)
{
    m_asked.append(request);
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}

}  // namespace vemak::os
