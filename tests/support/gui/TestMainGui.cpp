#include "platform/datalib/ui/GuardedApplication.h"
#include "platform/os/FileSizeLimit.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // As the program starts: a test's child program under a file-size limit is refused, not ended.
    vemak::os::keepRunningPastFileSizeLimit();
    vemak::test::prepareEnvironment();
    // Screens are driven offscreen, as a user would, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object: its guard at the event boundary applies here too.
    vemak::datalib::GuardedApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    if (const std::optional<int> code = vemak::test::runChildRole())
        return *code;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
