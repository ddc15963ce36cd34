// The screens' shared base at unload: by default the frame fix is undone before the screen's
// own parts are released and the views end; a screen that closes in the other order ends its
// views first and undoes the fix last. The unload runs once, at the close.

#include "session/ScreenBase.h"

#include <QApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vemak;

namespace {

class UnloadOrderScreen : public session::ScreenBase {
public:
    explicit UnloadOrderScreen(bool viewsEndFirst) : ScreenBase("UnloadOrderScreen", QStringLiteral("ترتيب بستن"))
    {
        auto *frame = new QGroupBox(QStringLiteral("قاب"), this);
        new QRadioButton(QStringLiteral("گزينه"), frame);
        setViewsEndFirst(viewsEndFirst);
    }
    void Form_Load() override { tuneFrames(); }

    bool tuned() const { return findChild<QWidget *>(QStringLiteral("FrameTuning_pic1")) != nullptr; }

    QStringList steps;

protected:
    void unloadMore() override { steps << (tuned() ? QStringLiteral("more, frames tuned") : QStringLiteral("more")); }
    void unloadLast() override { steps << (tuned() ? QStringLiteral("last, frames tuned") : QStringLiteral("last")); }
};

TEST(ScreenBase, TheFrameFixIsUndoneBeforeOrAfterTheViewsEnd)
{
    const struct {
        bool viewsEndFirst;
        QStringList steps;
    } cases[] = {
        {false, {QStringLiteral("more"), QStringLiteral("last")}},
        {true, {QStringLiteral("more, frames tuned"), QStringLiteral("last")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.viewsEndFirst);
        UnloadOrderScreen screen(c.viewsEndFirst);
        screen.Form_Load();
        ASSERT_TRUE(screen.tuned());
        screen.close();
        screen.close();
        EXPECT_EQ(screen.steps, c.steps);
        EXPECT_TRUE(screen.isUnloaded());
        EXPECT_FALSE(screen.tuned());
    }
}

}  // namespace
