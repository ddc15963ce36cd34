#pragma once
// The state of the Num Lock and Caps Lock keys for the main window's status bar. Qt has no
// call for it; the Linux kernel shows the keyboards' lock lights under /sys/class/leds. Where
// no light can be read (a remote or virtual display, the offscreen platform) the state is
// unknown and the panels stay blank. Tests install a state of their own.

namespace vemak::os {

enum class LockState { Unknown, Off, On };

class KeyboardState {
public:
    virtual ~KeyboardState() = default;
    virtual LockState numLock() const = 0;
    virtual LockState capsLock() const = 0;
};

// Reads the lock lights of the machine's keyboards: On when any keyboard's light is lit,
// Off when lights exist and none is lit, Unknown when there is none.
class LedKeyboardState final : public KeyboardState {
public:
    explicit LedKeyboardState(const char *ledFolder = "/sys/class/leds") : m_folder(ledFolder) {}
    LockState numLock() const override;
    LockState capsLock() const override;

private:
    const char *m_folder;
};

// A state set by hand (tests).
class FixedKeyboardState final : public KeyboardState {
public:
    FixedKeyboardState(LockState num, LockState caps) : m_num(num), m_caps(caps) {}
    LockState numLock() const override { return m_num; }
    LockState capsLock() const override { return m_caps; }

private:
    LockState m_num;
    LockState m_caps;
};

// The state in force: the machine's unless one was installed (not owned; nullptr restores).
const KeyboardState &keyboardState();
void setKeyboardState(const KeyboardState *state);

}  // namespace vemak::os
