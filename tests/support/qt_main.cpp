// GoogleTest main for tests that need a Qt application object (widgets, event loops).
#include "SkipExitCode.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return skipAwareExitCode(RUN_ALL_TESTS());
}
