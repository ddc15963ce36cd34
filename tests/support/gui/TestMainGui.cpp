#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    vemak::test::prepareEnvironment();
    // Screens are driven offscreen, as a user would, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    if (const std::optional<int> code = vemak::test::runChildRole())
        return *code;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
