// The lock keys of the status bar, read from the keyboards' lights.

#include "platform/os/KeyboardState.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vemak;

namespace {

void light(const QString &folder, const QString &name, const char *brightness)
{
    ASSERT_TRUE(QDir().mkpath(folder + u'/' + name));
    QFile file(folder + u'/' + name + QStringLiteral("/brightness"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(brightness);
}

}  // namespace

TEST(KeyboardLights, ALitLightOfAnyKeyboardIsOnAndNoLightIsUnknown)
{
    test::TempDir leds;
    const QByteArray folder = leds.path().toLocal8Bit();
    const os::LedKeyboardState state(folder.constData());
    EXPECT_EQ(state.numLock(), os::LockState::Unknown);
    EXPECT_EQ(state.capsLock(), os::LockState::Unknown);

    light(leds.path(), QStringLiteral("input3::numlock"), "0\n");
    light(leds.path(), QStringLiteral("input3::capslock"), "0\n");
    light(leds.path(), QStringLiteral("input3::scrolllock"), "1\n");
    EXPECT_EQ(state.numLock(), os::LockState::Off);
    EXPECT_EQ(state.capsLock(), os::LockState::Off);

    // A second keyboard whose Num Lock is lit.
    light(leds.path(), QStringLiteral("input7::numlock"), "1\n");
    EXPECT_EQ(state.numLock(), os::LockState::On);
    EXPECT_EQ(state.capsLock(), os::LockState::Off);
}
