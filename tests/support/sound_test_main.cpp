// GoogleTest main of the alarm-sound test. Qt's sample cache goes on loading the sound on a
// thread of its own after the test is done; without a sound server Qt's own teardown at exit
// races that thread (a crash in the bearer plugins, or a wait that never ends). The results
// are written first, then the process ends without that teardown.
#include "SkipExitCode.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = skipAwareExitCode(RUN_ALL_TESTS());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(rc);
}
