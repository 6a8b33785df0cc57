// GoogleTest main with a QCoreApplication: the settings tests start checker programs
// (jq, python3) through QProcess but need no GUI platform.
#include "SkipExitCode.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return skipAwareExitCode(RUN_ALL_TESTS());
}
