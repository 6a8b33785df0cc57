// GoogleTest main for tests without a Qt application object.
#include "SkipExitCode.h"

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return skipAwareExitCode(RUN_ALL_TESTS());
}
