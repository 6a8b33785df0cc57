// GoogleTest main with a QCoreApplication: the channel's socket and thread need an
// application object, but no GUI platform.
#include "SkipExitCode.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return skipAwareExitCode(RUN_ALL_TESTS());
}
