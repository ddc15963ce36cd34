#include "platform/os/KeyboardState.h"

#include <QDir>
#include <QFile>

namespace vemak::os {

namespace {

const KeyboardState *g_state = nullptr;

// Every light whose name ends in "::<suffix>" (one per keyboard, "input3::numlock").
LockState readLights(const QString &folder, const QString &suffix)
{
    const QStringList lights = QDir(folder).entryList({QStringLiteral("*::") + suffix}, QDir::Dirs | QDir::System);
    LockState state = LockState::Unknown;
    for (const QString &light : lights) {
        QFile brightness(folder + u'/' + light + QStringLiteral("/brightness"));
        if (!brightness.open(QIODevice::ReadOnly))
            continue;
        if (brightness.readAll().trimmed().toInt() > 0)
            return LockState::On;
        state = LockState::Off;
    }
    return state;
}

}  // namespace

LockState LedKeyboardState::numLock() const
{
    return readLights(QString::fromLocal8Bit(m_folder), QStringLiteral("numlock"));
}

LockState LedKeyboardState::capsLock() const
{
    return readLights(QString::fromLocal8Bit(m_folder), QStringLiteral("capslock"));
}

const KeyboardState &keyboardState()
{
    static const LedKeyboardState machine;
    return g_state ? *g_state : machine;
}

void setKeyboardState(const KeyboardState *state)
{
    g_state = state;
}

}  // namespace vemak::os
