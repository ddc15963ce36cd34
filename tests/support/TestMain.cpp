#include "platform/os/FileSizeLimit.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // As the program starts: a test's child program under a file-size limit is refused, not ended.
    vemak::os::keepRunningPastFileSizeLimit();
    vemak::test::prepareEnvironment();
    QCoreApplication app(argc, argv);
    if (const std::optional<int> code = vemak::test::runChildRole())
        return *code;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
